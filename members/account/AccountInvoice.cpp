/*
 * Writes invoices as new UYEISLEM rows with a single INSERT ... SELECT. groupSums totals the rows
 * per member and contract, invoiceInsert turns each group's totals into an amount and a rate, and
 * InvoiceRealisedRows binds the values and runs the statement under the locks of RunInvoiceBatch.
 * Since the written rows are counted by the next run, the same accruals and payments are not
 * invoiced again. The remaining functions supply texts for the window.
 */
#include "AccountInvoice.h"

#include "AccountInvoiceLock.h"
#include "members/contracts/ContractSql.h"
#include "core/Settings.h"

namespace morvian {

using namespace contracts;

namespace {

// Per contract and member: the realised accruals and payments dated before
// the day after `upTo`, and every invoice written for them so far, each
// summed as stored and weighted by its rate (a missing rate reads 1).
// Binds: the day after (four times), the three kinds.
QString groupSums(const TMorvianDB& db)
{
    const QString rate = QStringLiteral("COALESCE(I.KUR, 1)");
    // Builds one sum; `dated` adds a bind for the cut-off day, so the four dated sums take the
    // first binds of this query. The FATURALANAN sums are undated: an invoice dated later still
    // counts as already written.
    auto sumOf = [&](const QString& column, bool dated, bool weighted) {
        QString value = exact(db, QStringLiteral("COALESCE(I.%1, 0)").arg(column));
        if (weighted)
            value += QStringLiteral(" * ") + exact(db, rate);
        if (dated)
            value = QStringLiteral("CASE WHEN I.TARIH < ? THEN %1 ELSE 0 END").arg(value);
        return QStringLiteral("COALESCE(SUM(%1), 0)").arg(value);
    };
    return QStringLiteral("SELECT I.UYEID, I.UYELIKID, MAX(I.DOVIZ) AS DOVIZ, %1 AS G, %2 AS T, %3 AS F, "
                          "%4 AS GK, %5 AS TK, %6 AS FK FROM UYEISLEM I WHERE I.UYELIKID IS NOT NULL "
                          "AND I.GERCEK <> 0 AND I.ISLEM IN (?, ?, ?) AND NOT EXISTS (SELECT 1 FROM UYEKART C "
                          "WHERE C.UYEID = I.UYEID AND C.AKTIF = ?) GROUP BY I.UYEID, I.UYELIKID")
        .arg(sumOf(QStringLiteral("GELIR"), true, false), sumOf(QStringLiteral("TAHSILAT"), true, false),
             sumOf(QStringLiteral("FATURALANAN"), false, false), sumOf(QStringLiteral("GELIR"), true, true),
             sumOf(QStringLiteral("TAHSILAT"), true, true), sumOf(QStringLiteral("FATURALANAN"), false, true));
}

// The invoice of each group: amount and rate-weighted amount rounded to
// cents, groups whose amounts are not above zero left out.
QString invoiceInsert(const TMorvianDB& db)
{
    // Example: accruals 300, payments 200 and invoices 50 give 200 - 50 = 150. If the weighted
    // figures come to 300, the rate written is 300 / 150 = 2.
    const QString amount = cents(db, least(QStringLiteral("S.G"), QStringLiteral("S.T")) + QStringLiteral(" - S.F"));
    const QString weighted = cents(db, least(QStringLiteral("S.GK"), QStringLiteral("S.TK")) + QStringLiteral(" - S.FK"));
    const QString text = QStringLiteral("CAST(? AS VARCHAR(100))");
    // The placeholders are filled in text order: day, description, kind, user, then those of
    // groupSums. The outer WHERE also keeps the division by AMOUNT from meeting zero.
    return QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, EVRAKNO, ACIKLAMA, ISLEM, GELIR, TAHSILAT, FATURALANAN, "
                          "GERCEK, KUR, UYELIKID, DOVIZ, ISLEMTIPI, YETKILI) "
                          "SELECT A.UYEID, %1, CAST(A.UYEID AS VARCHAR(15)), %2, CAST(? AS VARCHAR(15)), 0, 0, A.AMOUNT, "
                          "1, A.WEIGHTED / A.AMOUNT, A.UYELIKID, A.DOVIZ, 1, CAST(? AS VARCHAR(15)) FROM "
                          "(SELECT S.UYEID, S.UYELIKID, S.DOVIZ, %3 AS AMOUNT, %4 AS WEIGHTED FROM (%5) S) A "
                          "WHERE A.AMOUNT > 0 AND A.WEIGHTED > 0")
        .arg(dateParam(db), text, amount, weighted, groupSums(db));
}

} // namespace

ContractBatchResult InvoiceRealisedRows(TMorvianDB& db, const QDate& upTo, const QString& description)
{
    return RunInvoiceBatch(db, [&](ContractBatchResult& r) {
        // The sums compare with < the following day, so rows carrying a time on `upTo` itself are
        // included.
        const QVariant next = Dialect::toDb(upTo.addDays(1));
        const QString invoice = QStringLiteral("Fatura");
        // An empty user code is stored as NULL; a long one is cut to the 15 characters of the
        // cast.
        const QVariant user = db.eUserCode.isEmpty() ? QVariant() : QVariant(db.eUserCode.left(15));
        SqlResult res;
        if (!Exec(db, r, invoiceInsert(db),
                  {Dialect::toDb(upTo), description.left(100), invoice, user, next, next, next, next,
                   QStringLiteral("Gelir"), QStringLiteral("Ödeme"), invoice, QStringLiteral("P")},
                  &res))
            return;
        // One row per invoice; RunInvoiceBatch adds this count to the result it returns.
        r.inserted = res.rowsAffected;
    });
}

QString DefaultInvoiceDescription(TMorvianDB& db)
{
    return ReadConfigStr(db, QStringLiteral("Uyelik"), QStringLiteral("Fatura Aciklamasi"),
                         QStringLiteral("Aylık Üyelik Bedeli"));
}

QString InvoiceQuestionText(const QDate& upTo)
{
    return upTo.toString(QStringLiteral("dd.MM.yyyy"))
        + QStringLiteral(" Tarihi itibarıyla ödemesi yapılmış tüm tahakkuklar faturalanacaktır ; Emin misiniz ?");
}

QString InvoiceOutcomeText(int invoices)
{
    if (invoices <= 0)
        return QStringLiteral("Faturalanacak Kayıt Bulunamadı.");
    return QString::number(invoices) + QStringLiteral(" Adet Fatura Hazırladı Faturanosunu Vererek yazdırabilirsiniz.");
}

} // namespace morvian
