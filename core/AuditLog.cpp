/*
 * Writes audit rows to table LOG. WriteLog composes the user text from the connection's session
 * and the computer name, then hands an AuditRow to WriteAuditRow, which masks and cuts the texts
 * and runs the insert prepared for that engine. The two differ on failure: WriteAuditRow returns
 * the error, while WriteLog shows it and its caller learns nothing.
 */
#include "AuditLog.h"
#include "Clock.h"
#include "Messages.h"
#include "QueryOps.h"
#include "Secrets.h"
#include "Settings.h"
#include "Session.h"

#include <optional>

namespace morvian {

namespace {

// A secret is written as key=value; a text without "=" has none to hide.
QString withoutSecrets(const QString& text)
{
    return text.contains(QLatin1Char('=')) ? maskSecrets(text) : text;
}

// The statement for a connection's engine, made once per engine.
const QString& insertSql(const Dialect& d)
{
    // USER and TABLE are reserved words in SQL, so these two column names go through the dialect's
    // id().
    static const auto make = [](const Dialect& e) {
        return QStringLiteral("INSERT INTO LOG (TARIH,SAAT,%1,ISLEM,%2,KAYITNO,DEGISIKLIK,ICERIK1) VALUES (?,?,?,?,?,?,?,?)")
            .arg(e.id(QStringLiteral("USER")), e.id(QStringLiteral("TABLE")));
    };
    static const QString sqlite = make(Dialect::of(Engine::Sqlite));
    static const QString postgres = make(Dialect::of(Engine::Postgres));
    return d.isSqlite() ? sqlite : postgres;
}

QVariant textOrNull(const QString& text)
{
    // The null keeps the string type, so the bind is still a text value.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

} // namespace

SqlError WriteAuditRow(TMorvianDB& db, const AuditRow& row)
{
    const QDateTime now = appClock().now();
    const QString& sql = insertSql(db.dialect());
    // The cut to 100 follows the masking, so the bound text keeps to its limit whatever length the
    // masking gives it.
    const QVariantList binds{Dialect::toDb(now.date()),
                             now.time().toString(QStringLiteral("HH:mm:ss")),
                             row.user.left(50),
                             row.operation.left(50),
                             row.table.left(50),
                             row.recordNo.left(25),
                             withoutSecrets(row.change).left(100),
                             textOrNull(withoutSecrets(row.contents))};
    // Stays empty outside a transaction. Inside one, PostgreSQL would refuse every later statement
    // after a failed insert until a rollback, so the guard must exist before the insert runs.
    std::optional<TransactionGuard> savepoint;
    if (db.inTransaction())
        savepoint.emplace(db);
    const SqlResult r = db.exec(sql, binds);
    if (savepoint) {
        if (r.ok())
            savepoint->commit();
        else
            savepoint->rollback();
    }
    return r.error;
}

void WriteLog(TMorvianDB& db, const QString& table, const QString& recordNo, const QString& operation,
              const QString& change)
{
    QString c = change;
    c.remove(QLatin1Char('\''));
    c.remove(QLatin1Char('"'));
    // At most 15 characters: code MANAGER on computer FRONTDESK01 gives "MANAG(FRONTDES)".
    const QString user =
        SessionOf(db).UserCode.left(5) + QLatin1Char('(') + ComputerName().left(8) + QLatin1Char(')');
    const SqlError e = WriteAuditRow(db, {user, operation.left(25), table, recordNo, c.left(100), QString()});
    if (e.isError())
        ShowMsg(e.message);
}

} // namespace morvian
