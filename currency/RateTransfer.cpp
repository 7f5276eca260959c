/*
 * Turns the text figures of a bulletin into rows of DOVIZISL with the commission worked in.
 * TransferRates picks the path by the northernCyprus setting. Both paths read and calculate their
 * rows in memory first and then write currencies and rates in one transaction, so an unreadable
 * figure is refused before anything is written. On a day that already has rates the TCMB path
 * refuses the whole day, while the other skips just the currencies present. The TransferResult
 * carries back either a failure with its message or the rows written.
 */
#include "RateTransfer.h"

#include "CurrencyList.h"
#include "DecimalFigure.h"
#include "RateSettings.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/TMorvianDB.h"
#include "core/TMorvianDB.h"

namespace morvian {

namespace {

constexpr qint64 kHundredPercent = 100 * Money::Scale;   // c/100 in ten-thousandths of a percent

// A code serves both as the list's own code and as the bank code when the currency is added.
struct TcmbCurrency {
    const char* code;
    const char* name;
};

// The currencies the TCMB transfer makes sure of (the euro apart).
const TcmbCurrency kTcmbNames[] = {{"USD", "AMERIKAN DOLARI"},   {"GBP", "INGILIZ STERLINI"},
                                   {"CHF", "ISVICRE FRANGI"},    {"DKK", "DANIMARKA KRONU"},
                                   {"SEK", "ISVEC KRONU"},       {"NOK", "NORVEC KRONU"},
                                   {"SAR", "SUUDI ARABISTAN RIYALI"}, {"RUB", "RUS RUBLESI"}};

// The rate columns a transfer may copy into KUR3.
const QStringList& copyableColumns()
{
    // KUR3 is left out as the target; the names are upper case, as the setting is made before the
    // comparison.
    static const QStringList c = {QStringLiteral("KUR1"),       QStringLiteral("KUR2"),     QStringLiteral("KUR4"),
                                  QStringLiteral("MBDOVSATIS"), QStringLiteral("MBEFALIS"), QStringLiteral("MBEFSATIS")};
    return c;
}

QString localCurrency(const TMorvianDB& db) { return SessionOf(db).LocalCurrencyCode; }

// The two binds of a half-open range: from the day itself up to, but not including, the next day.
// Queries that add a third value append it after these.
QVariantList dayRange(const QDate& day) { return {Dialect::toDb(day), Dialect::toDb(day.addDays(1))}; }

// A missing banknote figure becomes an empty QVariant and not 0, so no rate stays distinct from a
// rate of zero.
QVariant dbValue(const std::optional<Money>& m) { return m ? m->toDbValue() : QVariant(); }

TransferResult failed(TransferFailure f, const QString& message)
{
    TransferResult r;
    r.failure = f;
    r.message = message;
    return r;
}

TransferResult badFigure(const QString& code, const QString& text)
{
    return failed(TransferFailure::Malformed,
                  FormatMessage(translateMessage(QStringLiteral("%s kuru okunamadı: '%s'. Hiçbir kur aktarılmadı.")),
                                {code, text}));
}

// One currency's figures as numbers; false (with the refusal) when one is
// not a number. Empty banknote figures stay empty.
bool readFigures(const CurrencyFigures& f, int decimals, WrittenRate& w, TransferResult& refusal)
{
    const auto fb = ReadFigure(f.forexBuying, decimals);
    const auto fs = ReadFigure(f.forexSelling, decimals);
    // Both forex figures are required. The message shows the first bad one, buying before selling.
    if (!fb || !fs) {
        refusal = badFigure(f.code, !fb ? f.forexBuying : f.forexSelling);
        return false;
    }
    w.forexBuying = *fb;
    w.forexSelling = *fs;
    for (auto [text, out] : {std::pair{&f.banknoteBuying, &w.banknoteBuying}, std::pair{&f.banknoteSelling, &w.banknoteSelling}}) {
        if (text->trimmed().isEmpty())
            continue;
        *out = ReadFigure(*text, decimals);
        if (!*out) {
            refusal = badFigure(f.code, *text);
            return false;
        }
    }
    return true;
}

// The commission on a pair: c in ten-thousandths of a percent.
bool applyCommission(WrittenRate& w, Money buying, Money selling, qint64 c, bool included, int decimals)
{
    // With 3 percent, c is 30000 and kHundredPercent 1000000. A buying rate of 10 gives 10 *
    // 1000000 / 1030000 = 9.7087 when the commission is included, and 10 * 970000 / 1000000 = 9.7
    // when it is not.
    const auto kur1 = included ? ScaledFigure(buying, kHundredPercent, kHundredPercent + c, decimals)
                               : ScaledFigure(buying, kHundredPercent - c, kHundredPercent, decimals);
    // Selling has one form for both settings: 10 becomes 10.3 at 3 percent.
    const auto kur2 = ScaledFigure(selling, kHundredPercent + c, kHundredPercent, decimals);
    if (!kur1 || !kur2)
        return false;
    w.kur1 = *kur1;
    w.kur2 = *kur2;
    return true;
}

bool hasRowOfDay(TMorvianDB& db, const QDate& day, const QString& code, bool& has)
{
    const SqlResult r = db.exec(QStringLiteral("SELECT COUNT(*) FROM DOVIZISL WHERE TARIH >= ? AND TARIH < ? AND KODU = ?"),
                                dayRange(day) << code);
    // The value of has counts only when the function returns true; a failed query must be told
    // apart from a day without a row.
    has = r.first().toInt() > 0;
    return r.ok();
}

bool insertRate(TMorvianDB& db, const QDate& day, const WrittenRate& w)
{
    // KUR1 and KUR2 carry the commission; KUR3 and KUR4 both start as the plain forex buying rate,
    // and KUR3 may be replaced later by the TCMB transfer.
    return db.exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR2, KUR3, KUR4, MBDOVSATIS, MBEFALIS, "
                                  "MBEFSATIS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {Dialect::toDb(day), w.code, w.kur1.toDbValue(), w.kur2.toDbValue(), w.forexBuying.toDbValue(),
                    w.forexBuying.toDbValue(), w.forexSelling.toDbValue(), dbValue(w.banknoteBuying),
                    dbValue(w.banknoteSelling)})
        .ok();
}

TransferResult fault(TMorvianDB& db)
{
    // The message is built before the caller's TransactionGuard is destroyed, so it is taken ahead
    // of whatever the guard does on leaving.
    return failed(TransferFailure::Fault, db.lastError().message);
}

} // namespace

bool DayHasForeignRates(TMorvianDB& db, const QDate& day)
{
    // Rows of the local currency do not count, so a day holding only those is still open for a
    // transfer.
    return db.exec(QStringLiteral("SELECT COUNT(*) FROM DOVIZISL WHERE TARIH >= ? AND TARIH < ? AND KODU <> ?"),
                   dayRange(day) << localCurrency(db))
               .first()
               .toInt()
           > 0;
}

TransferResult TransferTcmbRates(TMorvianDB& db, const QDate& day, const QList<CurrencyFigures>& figures,
                                 const RateSettings& s)
{
    if (DayHasForeignRates(db, day))
        return failed(TransferFailure::AlreadyThere,
                      translateMessage(QStringLiteral("Bu Tarihte Kur Zaten Var Öncelikle Bu Kayıtları Siliniz!")));
    // Read to four places, so 2.5 percent arrives as 25000 units, the scale applyCommission
    // expects.
    const auto commission = ReadFigure(s.commission, Money::Decimals);
    if (!commission)
        return badFigure(QStringLiteral("%"), s.commission);

    // Every figure first.
    TransferResult result;
    QList<WrittenRate> rows;
    for (const CurrencyFigures& f : figures) {
        // A currency without a forex buying figure is left out quietly; one with a buying but no
        // selling figure refuses the whole bulletin.
        if (f.forexBuying.trimmed().isEmpty())
            continue;
        WrittenRate w;
        w.code = f.code;
        if (!readFigures(f, s.decimals, w, result))
            return result;
        // Without banknote figures the commission stays on the forex pair.
        const bool onBanknotes = s.commissionOnBanknotes && w.banknoteBuying && w.banknoteSelling;
        if (!applyCommission(w, onBanknotes ? *w.banknoteBuying : w.forexBuying,
                             onBanknotes ? *w.banknoteSelling : w.forexSelling, commission->units(),
                             s.commissionIncluded, s.decimals))
            return badFigure(QStringLiteral("%"), s.commission);
        rows << w;
    }

    TransactionGuard tx(db);
    if (!tx.active())
        return fault(db);
    // These currencies are ensured whether or not the bulletin quotes them, and within the same
    // transaction as the rates.
    for (const TcmbCurrency& c : kTcmbNames)
        if (!EnsureCurrency(db, QString::fromLatin1(c.code), QString::fromLatin1(c.name), QString::fromLatin1(c.code)))
            return fault(db);
    const QString euro = EnsureEuro(db);
    if (euro.isEmpty())
        return fault(db);
    for (WrittenRate& w : rows) {
        // The bank writes EUR, but the rates go under the list's own euro code. The loop changes
        // rows in place, so result.written also shows the stored code.
        if (w.code == u"EUR")
            w.code = euro;
        if (!insertRate(db, day, w))
            return fault(db);
    }
    // A column name cannot be bound as a value, so the setting enters the statement only after it
    // was found among the copyable columns. An empty or unknown setting leaves KUR3 as inserted.
    // The update covers all rows of the day.
    const QString kur3 = s.kur3Source.toUpper();
    if (copyableColumns().contains(kur3)
        && !db.exec(QStringLiteral("UPDATE DOVIZISL SET KUR3 = %1 WHERE TARIH >= ? AND TARIH < ?").arg(kur3), dayRange(day))
                .ok())
        return fault(db);
    if (!tx.commit())
        return fault(db);
    result.written = rows;
    return result;
}

TransferResult TransferKktcRates(TMorvianDB& db, const QDate& day, const QList<CurrencyFigures>& figures,
                                 const RateSettings& s)
{
    bool whole = false;
    qint64 percent = s.commission.trimmed().toLongLong(&whole);
    // Only a whole percent is taken here: 2.5 or an empty text falls back to 3, where the TCMB
    // path would use 2.5 or refuse.
    if (!whole)
        percent = 3;
    TransferResult result;
    QList<WrittenRate> rows;
    // Runs parallel to rows, index for index, to reach the names when writing. The pointers refer
    // into figures, which must not change meanwhile.
    QList<const CurrencyFigures*> sources;
    for (const CurrencyFigures& f : figures) {
        if (f.code.isEmpty() || f.code.compare(localCurrency(db), Qt::CaseInsensitive) == 0)
            continue;
        bool has = false;
        if (!hasRowOfDay(db, day, f.code, has))
            return fault(db);
        if (has) {
            result.skipped << f.code;
            continue;
        }
        WrittenRate w;
        w.code = f.code;
        if (!readFigures(f, s.decimals, w, result))
            return result;
        // The whole percent is scaled to ten-thousandths, 3 to 30000. This path uses the included
        // form on the forex pair whatever the commission settings say.
        if (!applyCommission(w, w.forexBuying, w.forexSelling, percent * Money::Scale, true, s.decimals))
            return badFigure(QStringLiteral("%"), s.commission);
        rows << w;
        sources << &f;
    }
    // Nothing new because all were present is a refusal; no rows and none skipped goes on and
    // succeeds with an empty list.
    if (rows.isEmpty() && !result.skipped.isEmpty())
        return failed(TransferFailure::AlreadyThere,
                      translateMessage(QStringLiteral("Bu Tarihte Kur Zaten Var Öncelikle Bu Kayıtları Siliniz!")));

    TransactionGuard tx(db);
    if (!tx.active())
        return fault(db);
    for (int i = 0; i < rows.size(); ++i) {
        // The currency is ensured before its rate is inserted, with the bulletin's name cut to 25
        // characters.
        if (!EnsureCurrency(db, rows[i].code, sources[i]->name.left(25), rows[i].code) || !insertRate(db, day, rows[i]))
            return fault(db);
    }
    if (!tx.commit())
        return fault(db);
    result.written = rows;
    return result;
}

TransferResult TransferRates(TMorvianDB& db, const QDate& day, const QList<CurrencyFigures>& figures,
                             const RateSettings& s)
{
    return s.northernCyprus ? TransferKktcRates(db, day, figures, s) : TransferTcmbRates(db, day, figures, s);
}

QString RateLine(const QDate& day, const WrittenRate& w)
{
    // The multi-argument arg() replaces all places in one pass, so a percent sign inside a value
    // is not taken for a placeholder.
    return QStringLiteral("%1 %2 KUR1=%3 KUR2=%4 KUR3=%5 MBDOVSATIS=%6")
        .arg(w.code, day.toString(Qt::ISODate), w.kur1.toString(), w.kur2.toString(), w.forexBuying.toString(),
             w.forexSelling.toString());
}

} // namespace morvian
