/*
 * Turns text into bar patterns for Code 128 (set B) and EAN-13. A pattern is a string with one
 * character per module, 1 for a bar and 0 for a space, without the light margins a printed code
 * needs at its sides. Input that cannot be encoded gives an empty string, which callers must check
 * for.
 */
#include "Barcode.h"

namespace morvian {

namespace {

// Bar and space widths of the 107 symbols of Code 128 (103-105 start A/B/C,
// 106 stop).
const char* const kCode128[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// Expands widths into modules, starting with a bar and alternating: "212222" becomes 11011001100.
// Each symbol but the stop has six widths and so ends in a space, which lets the next one start
// with a bar again.
void appendWidths(QString& out, const char* widths)
{
    bool bar = true;
    for (const char* p = widths; *p; ++p, bar = !bar)
        out += QString(*p - '0', bar ? QLatin1Char('1') : QLatin1Char('0'));
}

const char* const kEanL[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                             "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const kEanG[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                             "0111001", "0000101", "0010001", "0001001", "0010111"};
const char* const kEanR[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                             "1001110", "1010000", "1000100", "1001000", "1110100"};
const char* const kEanParity[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                  "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

} // namespace

// One character outside 32 to 127, such as Ş, empties the whole result rather than being dropped,
// so a code never stands for a shortened text.
QString code128Pattern(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString out;
    // The checksum starts from the start symbol's value, 104, and adds each character's value
    // times its position from 1. For "AB" that is 104 + 33 * 1 + 34 * 2 = 205, and 205 % 103 = 102
    // picks the check symbol.
    int sum = 104;
    appendWidths(out, kCode128[104]);
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text[i].unicode();
        if (c < 32 || c > 127)
            return {};
        const int v = c - 32;
        sum += v * (i + 1);
        appendWidths(out, kCode128[v]);
    }
    appendWidths(out, kCode128[sum % 103]);
    appendWidths(out, kCode128[106]);
    return out;
}

// Accepts 12 digits and appends the check digit, or 13 and verifies it. fullDigits may be null and
// is written only on success.
QString ean13Pattern(const QString& digitsIn, QString* fullDigits)
{
    QString digits = digitsIn.trimmed();
    // isDigit also accepts digits of other scripts; the second test rejects them, as they would
    // index outside the tables below.
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() > '9')
            return {};
    if (digits.size() != 12 && digits.size() != 13)
        return {};
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i].unicode() - '0') * (i % 2 ? 3 : 1);
    // For 123456789012 the weighted sum is 92, so the check digit is 8. The outer % 10 turns 10
    // into 0 when the sum ends in 0.
    const int check = (10 - sum % 10) % 10;
    if (digits.size() == 13 && digits[12].unicode() - '0' != check)
        return {};
    if (digits.size() == 12)
        digits += QChar('0' + check);
    if (fullDigits)
        *fullDigits = digits;
    // The first digit gets no bars of its own: it chooses which of the next six are drawn from
    // kEanL and which from kEanG. With a leading 1 the row is LLGLGG, so the third, fifth and
    // sixth of them use kEanG.
    const char* parity = kEanParity[digits[0].unicode() - '0'];
    QString out = QStringLiteral("101");
    for (int i = 1; i <= 6; ++i) {
        const int d = digits[i].unicode() - '0';
        out += QLatin1String(parity[i - 1] == 'L' ? kEanL[d] : kEanG[d]);
    }
    out += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i)
        out += QLatin1String(kEanR[digits[i].unicode() - '0']);
    out += QStringLiteral("101");
    return out;
}

} // namespace morvian
