/*
 * Converts between Windows-1254 bytes and QString text, one byte to one UTF-16 unit. toUnicode()
 * defines the mapping and reverse() is derived from it, so a change there reaches both directions.
 */
#include "Cp1254.h"

#include <QHash>

namespace morvian::cp1254 {

namespace {

// Bytes 0x80-0x9F; the unused ones map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

char16_t toUnicode(uchar b)
{
    if (b >= 0x80 && b < 0xA0)
        return kHigh[b - 0x80];
    switch (b) { // where the code page differs from Latin-1
    case 0xD0: return 0x011E; // Ğ
    case 0xDD: return 0x0130; // İ
    case 0xDE: return 0x015E; // Ş
    case 0xF0: return 0x011F; // ğ
    case 0xFD: return 0x0131; // ı
    case 0xFE: return 0x015F; // ş
    default: return b;
    }
}

// Built once, on first use. Bytes below 0x80 are left out because encode() copies them directly.
const QHash<char16_t, uchar>& reverse()
{
    static const QHash<char16_t, uchar> table = [] {
        QHash<char16_t, uchar> t;
        // The counter is an int because a uchar could never reach 0x100 and the loop would not
        // end.
        for (int b = 0x80; b < 0x100; ++b)
            t.insert(toUnicode(uchar(b)), uchar(b));
        return t;
    }();
    return table;
}

} // namespace

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    // The cast matters where char is signed: byte 0xFE would otherwise be negative.
    for (char c : bytes)
        out += QChar(toUnicode(uchar(c)));
    return out;
}

// One character without a byte fails the whole text. U+00D0 is such a case, since byte 0xD0 stands
// for Ğ.
std::optional<QByteArray> encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        const auto it = reverse().constFind(u);
        if (it == reverse().constEnd())
            return std::nullopt;
        out += char(it.value());
    }
    return out;
}

} // namespace morvian::cp1254
