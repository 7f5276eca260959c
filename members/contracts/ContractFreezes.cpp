/*
 * Keeps the freezes of a contract from overlapping and from touching months with accruals, and
 * moves the contract's actual end by the frozen days. The two rules exist twice: as SQL conditions
 * inside a database trigger, and in FreezeRefusal, which asks the same questions before a row is
 * saved. A change to one needs the same change in the other. Both give the same two texts, by
 * which RefusalText recognises the trigger's answer. UpdateActualEnds sums the stored freezes, so
 * it has to run after the freeze rows are written.
 */
#include "ContractFreezes.h"

#include "ContractSql.h"
#include "core/Schema.h"
#include "core/SchemaStatements.h"

#include <QSet>

namespace morvian {

// An installed trigger carries its own copy of these texts and RefusalText looks for them word for
// word, so after a rewording the answer of a trigger installed earlier is no longer recognised as
// a known text.
const char* const kFreezeOverlapMessage = "iç içe dondurma kaydı giremezsiniz!";
const char* const kFreezeClosedMonthMessage =
    "Geçerli tarihlere ait dönemin tahakkuk işlemleri var! Dondurma kaydını değiştirimez/silemezsiniz.";

namespace {

const QString kTrigger = QStringLiteral("TR_KRUYELIK_DONDURMA_INS_UPD");

QString overlapMessage() { return QString::fromUtf8(kFreezeOverlapMessage); }
QString closedMessage() { return QString::fromUtf8(kFreezeClosedMonthMessage); }

// Another freeze of the contract sharing a day with the row R (an inserted
// row may have no key yet).
QString overlapCondition(const QString& r)
{
    // Two periods share a day when each starts no later than the other ends: a stored 1-10 March
    // meets a new 10-15 March (1 <= 15 and 10 >= 10), while 1-9 March does not. The ID test keeps
    // an updated row from colliding with itself; with a null key the <> alone would be neither
    // true nor false and no overlap would be found.
    return QStringLiteral("EXISTS (SELECT 1 FROM KRUYELIK_DONDURMA D WHERE D.UYELIKID = %1.UYELIKID "
                          "AND (%1.ID IS NULL OR D.ID <> %1.ID) AND D.BASLAMA <= %1.BITIS AND D.BITIS >= %1.BASLAMA)")
        .arg(r);
}

// An accrual of the contract dated in the month of the row's start or end.
QString closedCondition(const Dialect& d, const QString& r)
{
    // For a freeze from 20 January to 10 February the IN list holds the month index of January and
    // that of February.
    return QStringLiteral("EXISTS (SELECT 1 FROM UYEISLEM I WHERE I.UYELIKID = %1.UYELIKID AND I.ISLEM = 'Gelir' "
                          "AND %2 IN (%3, %4))")
        .arg(r, d.monthIndexExpr(QStringLiteral("I.TARIH")), d.monthIndexExpr(r + QStringLiteral(".BASLAMA")),
             d.monthIndexExpr(r + QStringLiteral(".BITIS")));
}

// A freeze overlaps no other of its contract and leaves the months whose
// accruals are written alone, whichever desk writes it.
schema::TriggerDecl freezeTrigger(const Dialect& d)
{
    const schema::TriggerGuard overlap{overlapCondition(QStringLiteral("NEW")), overlapMessage()};
    // An insert has just the new row and a delete just the old one, but an update is tested with
    // both: moving a freeze from an accrued March to an open May is refused because of its old
    // dates.
    const QString closedNew = closedCondition(d, QStringLiteral("NEW"));
    const QString closedOld = closedCondition(d, QStringLiteral("OLD"));
    return {kTrigger,
            QStringLiteral("KRUYELIK_DONDURMA"),
            QStringLiteral("BEFORE"),
            // The contract row is locked first: a second desk adding a freeze
            // to the same contract waits there and then sees the first one's.
            {{QStringLiteral("KRUYEUYELIK"), QStringLiteral("UUYELIKID"), QStringLiteral("UYELIKID")}},
            {{QStringLiteral("INSERT"), {overlap, {closedNew, closedMessage()}}, {}},
             {QStringLiteral("UPDATE"), {overlap, {closedNew + QStringLiteral(" OR ") + closedOld, closedMessage()}}, {}},
             {QStringLiteral("DELETE"), {{closedOld, closedMessage()}}, {}}}};
}

bool accrualInMonths(TMorvianDB& db, int contractId, const QList<QDate>& days)
{
    // The accrued months are read once, however many days are tested against them.
    const QSet<QPair<int, int>> accrued = AccruedMonths(db, contractId);
    for (const QDate& d : days)
        if (d.isValid() && accrued.contains({d.year(), d.month()}))
            return true;
    return false;
}

} // namespace

void InstallFreezeTrigger(TMorvianDB& db)
{
    RunOnce(QStringLiteral("1"), kTrigger,
            [](TMorvianDB& c) { InstallDeclaredTrigger(freezeTrigger(c.dialect()), c, QString(), true); },
            db);
}

QString FreezeRefusal(TMorvianDB& db, const FreezeChange& change, bool deleting)
{
    // A delete cannot create an overlap, so it goes straight to the month test. For a save the
    // overlap comes first and is the message shown when both rules are broken.
    if (!deleting) {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM KRUYELIK_DONDURMA WHERE UYELIKID = ? "
                                     "AND BASLAMA <= ? AND BITIS >= ?");
        QVariantList binds{change.contractId, Dialect::toDb(change.end), Dialect::toDb(change.start)};
        // A new row has no stored copy to leave out. The condition is added just for an existing
        // id, since ID <> NULL matches no row and would hide each overlap.
        if (!change.id.isNull()) {
            sql += QStringLiteral(" AND ID <> ?");
            binds << change.id;
        }
        const SqlResult r = db.exec(sql, binds);
        if (r.first().toInt() > 0)
            return overlapMessage();
    }
    // The stored dates of a changed row are tested along with the new ones, so a freeze can be
    // moved neither into an accrued month nor out of one.
    QList<QDate> days{change.start, change.end};
    if (change.previous)
        days << change.previous->first << change.previous->second;
    return accrualInMonths(db, change.contractId, days) ? closedMessage() : QString();
}

QSet<QPair<int, int>> AccruedMonths(TMorvianDB& db, int contractId)
{
    QSet<QPair<int, int>> months;
    const SqlResult r = db.exec(QStringLiteral("SELECT TARIH FROM UYEISLEM WHERE UYELIKID = ? AND ISLEM = 'Gelir'"),
                                {contractId});
    for (const QVariantList& row : r.rows) {
        const QDate d = Dialect::dateTimeFromDb(row.value(0)).date();
        // Several accruals in one month become one entry, and a row without a readable date adds
        // none.
        if (d.isValid())
            months.insert({d.year(), d.month()});
    }
    return months;
}

QString RefusalText(const SqlError& error)
{
    if (error.kind != SqlErrorClass::Trigger)
        return error.message;
    // The engine puts its severity before the text (PostgreSQL: "ERROR:  ")
    // and context lines after it; the driver adds its own words at the end.
    for (const QString& known : {overlapMessage(), closedMessage()})
        if (error.message.contains(known))
            return known;
    // For a trigger text other than the two known ones the decorations are cut off step by step:
    // "ERROR:  kayıt kapalı Unable to execute statement" loses its first 6 characters, then the
    // driver's tail, and leaves "kayıt kapalı".
    QString text = error.message.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (text.startsWith(QStringLiteral("ERROR:")))
        text = text.mid(6).trimmed();
    for (const char* tail : {" Unable to execute statement", " Unable to fetch row", " QPSQL: Unable to create query"}) {
        const int at = text.lastIndexOf(QLatin1String(tail));
        if (at > 0)
            text = text.left(at).trimmed();
    }
    return text;
}

SqlResult UpdateActualEnds(TMorvianDB& db, int contractId)
{
    // SUM over no freezes is null, and a null would make the whole date null; COALESCE turns it
    // into 0, so a contract without freezes ends on STARIH.
    const QString frozen = QStringLiteral("(SELECT COALESCE(SUM(%1 - %2 + 1), 0) FROM KRUYELIK_DONDURMA D "
                                          "WHERE D.UYELIKID = KRUYEUYELIK.UUYELIKID)")
                               .arg(contracts::dayNumber(db, QStringLiteral("D.BITIS")),
                                    contracts::dayNumber(db, QStringLiteral("D.BASLAMA")));
    const QString actual = contracts::plusDays(db, QStringLiteral("STARIH"), frozen);
    // Contracts whose end is already right are left out, so they are not rewritten. The IS NULL
    // test stands apart because <> never matches an empty FIILI_BTARIH.
    QString sql = QStringLiteral("UPDATE KRUYEUYELIK SET FIILI_BTARIH = %1 WHERE STARIH IS NOT NULL "
                                 "AND (FIILI_BTARIH IS NULL OR FIILI_BTARIH <> %1)")
                      .arg(actual);
    QVariantList binds;
    if (contractId != 0) {
        sql += QStringLiteral(" AND UUYELIKID = ?");
        binds << contractId;
    }
    return db.exec(sql, binds);
}

} // namespace morvian
