#pragma once
// The process's number and date formats: decimal ',', thousands '.',
// dates "dd.MM.yyyy", whatever the machine's own locale says.
#include <QDate>
#include <QLocale>
#include <QString>

namespace morvian {

struct ProcessFormats {
    static constexpr QChar DecimalSeparator = u',';
    static constexpr QChar ThousandsSeparator = u'.';
    static constexpr QChar DateSeparator = u'.';
    static QString shortDateFormat() { return QStringLiteral("dd.MM.yyyy"); }
    static QString longDateFormat() { return QStringLiteral("dd MMMM yyyy"); }
    // The grid controls' currency format.
    static QString currencyFormat() { return QStringLiteral("#,##0.00 ;-#,##0.00 "); }
};

// Applies the formats as the process's default locale.
void applyProcessFormats();
QLocale processLocale();
QString formatShortDate(const QDate& d);
QString formatLongDate(const QDate& d);
// "1.234,56"
QString formatAmount(double value, int decimals = 2);
// The currency string of the process ("TL" unless the settings say otherwise).
QString currencyString();
void setCurrencyString(const QString& s);

} // namespace morvian
