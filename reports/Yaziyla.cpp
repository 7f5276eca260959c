/*
 * Spells a money amount in Turkish words by cutting the lira into groups of three digits, wording
 * each group and adding its scale word. Cents are rounded first, since they can carry into the
 * lira.
 */
#include "Yaziyla.h"

#include "core/TurkishText.h"

namespace morvian {

namespace {

// Each word brings its own leading space, so pieces join without separators and a zero digit adds
// nothing.
const char* const kOnes[] = {"", " bir", " iki", " üç", " dört", " beş", " altı", " yedi", " sekiz", " dokuz"};
const char* const kTens[] = {"", " on", " yirmi", " otuz", " kırk", " elli", " altmış", " yetmiş", " seksen", " doksan"};

// Words 0 to 999: 250 gives " ikiyüz elli", while 100 is plain " yüz" without a "bir".
QString group(int n)
{
    QString out;
    const int h = n / 100, t = n / 10 % 10, u = n % 10;
    if (h == 1)
        out += QStringLiteral(" yüz");
    else if (h > 1)
        out += QString::fromUtf8(kOnes[h]) + QStringLiteral("yüz");
    out += QString::fromUtf8(kTens[t]);
    out += QString::fromUtf8(kOnes[u]);
    return out;
}

QString words(qint64 n)
{
    if (n <= 0)
        return QString();
    static const char* const kScale[] = {" trilyon", " milyar", " milyon", " bin", ""};
    qint64 div = 1000000000000LL;
    QString out;
    for (int i = 0; i < 5; ++i, div /= 1000) {
        const int g = int(n / div % 1000);
        if (g == 0)
            continue;
        // One thousand is "bin", never "bir bin"; it is written as a word of
        // its own, so that it never runs into the millions before it.
        if (i == 3 && g == 1)
            out += QStringLiteral(" bin");
        else
            out += group(g) + QString::fromUtf8(kScale[i]);
    }
    return out;
}

} // namespace

QString Yaziyla(Money amount)
{
    const qint64 units = amount.abs().units();
    qint64 whole = units / Money::Scale;
    const qint64 fraction = units % Money::Scale;          // ten-thousandths
    // A fraction of 9950 gives 100 here, which the next step carries into the lira.
    qint64 cents = (fraction + 50) / 100;                  // half up
    if (cents >= 100) {
        ++whole;
        cents = 0;
    }
    QString text = words(whole) + QStringLiteral(" TL");
    if (cents > 0)
        text += QLatin1Char('-') + words(cents) + QStringLiteral(" KR");
    // Drops the front space, which left(1) would otherwise pick instead of the first letter.
    text = text.trimmed();
    if (!text.isEmpty())
        text = turkishUpper(text.left(1)) + text.mid(1);
    return text;
}

QString Yaziyla(double amount)
{
    // An amount that fails to convert is worded as a default Money.
    return Yaziyla(Money::fromDouble(amount).value_or(Money()));
}

} // namespace morvian
