#pragma once
// The figures of a central bank's daily bulletin, as texts: a window shows
// them in its boxes (where the desk may correct them) before the transfer
// reads them as numbers.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace morvian {

struct RateSettings;

struct CurrencyFigures {
    QString code;             // the bank's code (USD, EUR, ...)
    QString name;
    QString forexBuying;      // FB
    QString forexSelling;     // FS
    QString banknoteBuying;   // BB, may be empty
    QString banknoteSelling;  // BS, may be empty
};

struct ParsedBulletin {
    QDate date;               // the bulletin's own publication day
    QList<CurrencyFigures> currencies;
    QString error;            // set when the text is no bulletin
    bool ok() const { return error.isEmpty(); }
};

// The currencies the TCMB reader takes, in the order it writes them.
const QStringList& TcmbCurrencyCodes();

// The TCMB XML bulletin: Currency elements under the document element, their
// CurrencyCode attribute and ForexBuying, ForexSelling, BanknoteBuying and
// BanknoteSelling children; the day from the document element's Tarih.
ParsedBulletin ParseTcmbXml(const QByteArray& xml);
// The TCMB page text: per currency (RUB not read) the line beginning at the
// first "<code>/TRY", the figures at the configured character positions; the
// day is the first dd.MM.yyyy date of the page.
ParsedBulletin ParseTcmbPageText(const QString& page, const RateSettings& s);
// The Northern Cyprus bank's XML bulletin: each element with a Sembol child
// is a currency (Sembol, Isim, Doviz_Alis, Doviz_Satis, Efektif_Alis,
// Efektif_Satis); the day from a Tarih attribute or a *Tarih* element.
ParsedBulletin ParseKktcXml(const QByteArray& xml);

// A day written dd.MM.yyyy, dd/MM/yyyy or yyyy-MM-dd.
QDate BulletinDay(const QString& text);

} // namespace morvian
