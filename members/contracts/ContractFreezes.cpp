#include "ContractFreezes.h"

#include "ContractSql.h"
#include "core/Schema.h"
#include "core/SchemaStatements.h"

#include <QSet>

namespace morvian {

const char* const kFreezeOverlapMessage = "iç içe dondurma kaydı giremezsiniz!";
const char* const kFreezeClosedMonthMessage =
    "Geçerli tarihlere ait dönemin tahakkuk işlemleri var! Dondurma kaydını değiştirimez/silemezsiniz.";

namespace {

const QString kTrigger = QStringLiteral("TR_KRUYELIK_DONDURMA_INS_UPD");

QString overlapMessage() { return QString::fromUtf8(kFreezeOverlapMessage); }
QString closedMessage() { return QString::fromUtf8(kFreezeClosedMonthMessage); }

// Another freeze of the contract sharing a day with the row R.
QString overlapCondition(const QString& r, const QString& notSame)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM KRUYELIK_DONDURMA D WHERE D.UYELIKID = %1.UYELIKID AND %2 "
                          "AND D.BASLAMA <= %1.BITIS AND D.BITIS >= %1.BASLAMA)")
        .arg(r, notSame);
}

// An accrual of the contract dated in the month of the row's start or end.
QString closedCondition(const QString& r, bool pg)
{
    const QString month = pg ? QStringLiteral("date_trunc('month', %1)") : QStringLiteral("strftime('%Y-%m', %1)");
    return QStringLiteral("EXISTS (SELECT 1 FROM UYEISLEM I WHERE I.UYELIKID = %1.UYELIKID AND I.ISLEM = 'Gelir' "
                          "AND %2 IN (%3, %4))")
        .arg(r, month.arg(QStringLiteral("I.TARIH")), month.arg(r + QStringLiteral(".BASLAMA")),
             month.arg(r + QStringLiteral(".BITIS")));
}

QString sqliteRaise(const QString& message, const QString& condition)
{
    return QStringLiteral("SELECT RAISE(ABORT, %1) WHERE %2;\n").arg(Dialect::quote(message), condition);
}

void installSqlite(TMorvianDB& db)
{
    const QString notSame = QStringLiteral("D.ID IS NOT NEW.ID");
    struct Each {
        const char* event;
        QString body;
    };
    const QList<Each> triggers = {
        {"INSERT", sqliteRaise(overlapMessage(), overlapCondition("NEW", notSame))
                       + sqliteRaise(closedMessage(), closedCondition("NEW", false))},
        {"UPDATE", sqliteRaise(overlapMessage(), overlapCondition("NEW", notSame))
                       + sqliteRaise(closedMessage(), closedCondition("NEW", false) + QStringLiteral(" OR ")
                                                          + closedCondition("OLD", false))},
        {"DELETE", sqliteRaise(closedMessage(), closedCondition("OLD", false))},
    };
    for (const Each& t : triggers) {
        const QString name = kTrigger + QLatin1Char('_') + QString::fromLatin1(t.event).left(3);
        RunSchemaStatement(QStringLiteral("DROP TRIGGER IF EXISTS ") + name, db, false);
        RunSchemaStatement(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON KRUYELIK_DONDURMA FOR EACH ROW BEGIN\n%3END")
                               .arg(name, QLatin1String(t.event), t.body),
                           db, true);
    }
}

void installPostgres(TMorvianDB& db)
{
    const QString raise = QStringLiteral("  RAISE EXCEPTION USING MESSAGE = %1;\n");
    const QString body =
        QStringLiteral("BEGIN\n"
                       // The contract row is locked first: a second desk adding a freeze to the
                       // same contract waits here and then sees the first desk's row.
                       "IF TG_OP <> 'DELETE' THEN\n"
                       "  PERFORM 1 FROM KRUYEUYELIK WHERE UUYELIKID = NEW.UYELIKID FOR UPDATE;\n"
                       "END IF;\n"
                       "IF TG_OP <> 'INSERT' THEN\n"
                       "  PERFORM 1 FROM KRUYEUYELIK WHERE UUYELIKID = OLD.UYELIKID FOR UPDATE;\n"
                       "END IF;\n"
                       "IF TG_OP <> 'DELETE' AND %1 THEN\n%2END IF;\n"
                       "IF TG_OP <> 'DELETE' AND %3 THEN\n%4END IF;\n"
                       "IF TG_OP <> 'INSERT' AND %5 THEN\n%4END IF;\n"
                       "IF TG_OP = 'DELETE' THEN\n  RETURN OLD;\nEND IF;\n"
                       "RETURN NEW;\nEND;")
            .arg(overlapCondition(QStringLiteral("NEW"), QStringLiteral("D.ID IS DISTINCT FROM NEW.ID")),
                 raise.arg(Dialect::quote(overlapMessage())), closedCondition(QStringLiteral("NEW"), true),
                 raise.arg(Dialect::quote(closedMessage())), closedCondition(QStringLiteral("OLD"), true));
    const QString function = kTrigger + QStringLiteral("_FN");
    RunSchemaStatement(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON KRUYELIK_DONDURMA").arg(kTrigger), db, false);
    RunSchemaStatement(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\n%2\n$$")
                           .arg(function, body),
                       db, true);
    RunSchemaStatement(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT OR UPDATE OR DELETE ON KRUYELIK_DONDURMA "
                                      "FOR EACH ROW EXECUTE FUNCTION %2()")
                           .arg(kTrigger, function),
                       db, true);
}

bool accrualInMonths(TMorvianDB& db, int contractId, const QList<QDate>& days)
{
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
            [](TMorvianDB& c) {
                if (contracts::onPostgres(c))
                    installPostgres(c);
                else
                    installSqlite(c);
            },
            db);
}

QString FreezeRefusal(TMorvianDB& db, const FreezeChange& change, bool deleting)
{
    if (!deleting) {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM KRUYELIK_DONDURMA WHERE UYELIKID = ? "
                                     "AND BASLAMA <= ? AND BITIS >= ?");
        QVariantList binds{change.contractId, Dialect::toDb(change.end), Dialect::toDb(change.start)};
        if (!change.id.isNull()) {
            sql += QStringLiteral(" AND ID <> ?");
            binds << change.id;
        }
        const SqlResult r = db.exec(sql, binds);
        if (r.first().toInt() > 0)
            return overlapMessage();
    }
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
    const QString frozen = QStringLiteral("(SELECT COALESCE(SUM(%1 - %2 + 1), 0) FROM KRUYELIK_DONDURMA D "
                                          "WHERE D.UYELIKID = KRUYEUYELIK.UUYELIKID)")
                               .arg(contracts::dayNumber(db, QStringLiteral("D.BITIS")),
                                    contracts::dayNumber(db, QStringLiteral("D.BASLAMA")));
    const QString actual = contracts::plusDays(db, QStringLiteral("STARIH"), frozen);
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
