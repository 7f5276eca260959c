/*
 * Supplies the fixed Turkish locale behind the number and date texts and holds the process-wide
 * currency string, which applyProcessFormats() empties, so a currency has to be set after that
 * call.
 */
#include "Formats.h"

namespace morvian {

static QString& currency()
{
    static QString c;
    return c;
}

QLocale processLocale()
{
    // Turkish already uses ',' and '.'; dates are formatted explicitly.
    QLocale l(QLocale::Turkish, QLocale::Turkey);
    // Without options the thousands separator stays in: 1234.56 is written "1.234,56".
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    return l;
}

void applyProcessFormats()
{
    QLocale::setDefault(processLocale());
    currency().clear();
}

QString formatShortDate(const QDate& d) { return d.toString(ProcessFormats::shortDateFormat()); }

QString formatLongDate(const QDate& d) { return processLocale().toString(d, ProcessFormats::longDateFormat()); }

QString formatAmount(double value, int decimals) { return processLocale().toString(value, 'f', decimals); }

QString currencyString() { return currency(); }
void setCurrencyString(const QString& s) { currency() = s; }

} // namespace morvian
