/*
 * Converts case and builds lookup keys one character at a time. The Turkish pair settles the
 * dotted and dotless i first and leaves other letters to Qt's mapping, which ignores the locale;
 * the key functions keep clear of the Turkish rules.
 */
#include "TurkishText.h"

namespace morvian {

QString turkishUpper(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == QChar(u'i'))
            out += QChar(0x0130); // İ
        else if (c == QChar(0x0131)) // ı
            out += QChar(u'I');
        else
            out += c.toUpper();
    }
    return out;
}

QString turkishLower(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == QChar(u'I'))
            out += QChar(0x0131); // ı
        else if (c == QChar(0x0130)) // İ
            out += QChar(u'i');
        else
            out += c.toLower();
    }
    return out;
}

bool turkishEqualsCi(const QString& a, const QString& b)
{
    // "ılık" equals "ILIK" here, while "ilik" does not.
    return turkishUpper(a) == turkishUpper(b);
}

QString asciiUpperKey(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c.unicode() < 128)
            c = c.toUpper();
    return out;
}

} // namespace morvian

namespace morvian {

QString normalizeText(const QString& s)
{
    static const QString from = QStringLiteral("çÇşŞıİğĞüÜöÖ");
    static const QString to = QStringLiteral("cCsSiIgGuUoO");
    QString out;
    const QString t = s.trimmed();
    out.reserve(t.size());
    for (QChar c : t) {
        if (c == QLatin1Char('&'))
            continue;
        // The two tables run in parallel, so a letter added to one needs its partner at the same
        // position in the other.
        const int i = from.indexOf(c);
        out += i >= 0 ? to[i] : c;
    }
    return out.toUpper();
}

} // namespace morvian
