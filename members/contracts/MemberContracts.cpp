/*
 * Builds the one statement behind the member card's contract lists and turns a freeze end into the
 * sentence shown to the desk. MemberContractsQuery returns the text together with its bound
 * values, and the caller must hand both to the dataset unchanged. The DONDURMA_BITIS value each
 * row then carries is what FreezeNotice takes.
 */
#include "MemberContracts.h"

#include "core/Dialect.h"

namespace morvian {

namespace {

QString nameOf(const QString& alias)
{
    // A null name part would make the whole concatenation null, so each is replaced by ''. A LEFT
    // JOIN that finds no member gives a single blank, not null.
    return QStringLiteral("COALESCE(%1.ADI, '') || ' ' || COALESCE(%1.SOYADI, '')").arg(alias);
}

} // namespace

BoundQuery MemberContractsQuery(const QVariant& memberId, const QDate& today, bool activeOnly)
{
    const QVariant day = Dialect::toDb(today);
    const QVariant nextDay = Dialect::toDb(today.addDays(1));
    BoundQuery q;
    // Days are compared half-open, so that a day stored with a time of day
    // still counts for the whole day.
    q.sql = QStringLiteral(
                "SELECT U.UUYELIKID, U.SOZLESMENO, U.SOZLESMETARIHI, U.BTARIH, U.STARIH, U.FIILI_BTARIH, "
                "T.UYELIKTIPI, U.TUTAR, U.DOVIZ, U.KUR, U.IND, I.ACIKLAMA AS INDIRIM, U.TAKSIT, U.GIRISSAYISI, "
                "U.AKTIF, %1 AS UYEADI, %2 AS DUBLEADI, %3 AS FATURAADI, %4 AS REFERANSADI, "
                "U.SATISPERSONEL, U.ACIKLAMA, U.GIRISCIKISACK, U.UYEID, U.DOUBLE_UYEID, U.FATURA_UYEID, "
                "U.REFERANS_UYEID, U.UTIPID, "
                "(SELECT MAX(D.BITIS) FROM KRUYELIK_DONDURMA D WHERE D.UYELIKID = U.UUYELIKID "
                "AND D.BASLAMA < ? AND D.BITIS >= ?) AS DONDURMA_BITIS "
                "FROM KRUYEUYELIK U "
                "LEFT JOIN UYELIKTIP T ON T.UTIPID = U.UTIPID "
                "LEFT JOIN KRUYEINDIRIM I ON I.ID = U.UYEINDID "
                "LEFT JOIN UYEKART M ON M.UYEID = U.UYEID "
                "LEFT JOIN UYEKART DM ON DM.UYEID = U.DOUBLE_UYEID "
                "LEFT JOIN UYEKART FM ON FM.UYEID = U.FATURA_UYEID "
                "LEFT JOIN UYEKART RM ON RM.UYEID = U.REFERANS_UYEID "
                "WHERE (U.UYEID = ? OR U.DOUBLE_UYEID = ?)%5 "
                "ORDER BY CASE WHEN COALESCE(U.FIILI_BTARIH, U.STARIH) >= ? THEN 0 ELSE 1 END, U.BTARIH, U.UUYELIKID")
                .arg(nameOf(QStringLiteral("M")), nameOf(QStringLiteral("DM")), nameOf(QStringLiteral("FM")),
                     nameOf(QStringLiteral("RM")), activeOnly ? QStringLiteral(" AND U.AKTIF = 1") : QString());
    // The values follow the question marks in text order, the freeze subquery coming before the
    // WHERE. For 10 May the freeze must start before 11 May and end on 10 May or later. The last
    // value sorts running contracts first; one without an end date falls to ELSE 1, among the
    // ended.
    q.params = {nextDay, day, memberId, memberId, day};
    return q;
}

QString FreezeNotice(const QVariant& freezeEnd)
{
    if (freezeEnd.isNull() || !freezeEnd.isValid())
        return {};
    // A value that does not convert to a date gives an empty notice, just like null.
    const QDate end = Dialect::dateTimeFromDb(freezeEnd).date();
    if (!end.isValid())
        return {};
    return end.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" tarihine kadar donduruldu.");
}

} // namespace morvian
