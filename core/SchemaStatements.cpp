#include "SchemaStatements.h"
#include "Messages.h"
#include "QueryOps.h"
#include "Session.h"
#include "Settings.h"

#include <QRegularExpression>
#include <optional>

namespace morvian {

namespace {

bool configKeyIndexMade(TMorvianDB& db)
{
    return db.tableIndexes(QStringLiteral("CONFIG")).contains(QStringLiteral("CONFIG_KEY_UX"));
}

} // namespace

bool ShowSchemaFailures(TMorvianDB& conn)
{
    TMorvianDB& home = conn.settingsHome();
    if (!home.session())
        return false;
    const QString section = ComputerName() + QStringLiteral("-Database Islemleri");
    const QString key = QStringLiteral("Teknik Hata Mesajlarini Uyar");
    QString cached;
    if (home.settingsCache() && home.settingsCache()->on && ConfigCacheLookup(home, section, key, cached))
        return cached == QLatin1String("1");
    // The settings table itself may be what is being created. Until its key
    // index is made, reading the setting would store its default with an
    // insert that fails (and on PostgreSQL spoils the transaction the
    // schema statement runs in).
    if (!home.isOpen() || !home.tableExists(QStringLiteral("CONFIG")) || !configKeyIndexMade(home))
        return false;
    return ReadMachineConfigStr(home, QStringLiteral("Database Islemleri"), key, QStringLiteral("0"))
           == QLatin1String("1");
}

void ReportSchemaFailure(TMorvianDB& conn, const QString& text)
{
    if (!ShowSchemaFailures(conn)) {
        TraceSql(QStringLiteral("***********************          Hata : ") + text, true);
        return;
    }
    try {
        ReportError(conn.settingsHome(), text);
    } catch (const AbortFlowException&) {
    }
}

namespace {

// Column lists by connection string and table; the generation counts the
// schema statements, so that a list read across one is not kept.
struct ColumnCache {
    quint64 generation = 0;
    QHash<QString, QHash<QString, int>> byKey;
};

ColumnCache& columnCache()
{
    static ColumnCache cache;
    return cache;
}

} // namespace

void ForgetTableColumns()
{
    ColumnCache& c = columnCache();
    ++c.generation;
    c.byKey.clear();
}

bool RunSchemaStatement(const QString& sql, TMorvianDB& conn, bool reportFailures)
{
    // Whatever the statement changes, the kept column lists may be stale.
    struct Forget {
        ~Forget() { ForgetTableColumns(); }
    } forget;

    const bool show = reportFailures || ShowSchemaFailures(conn);
    // A failed statement must not spoil a transaction the caller holds.
    std::optional<TransactionGuard> savepoint;
    if (conn.inTransaction())
        savepoint.emplace(conn);
    bool ok = false;
    if (show) {
        try {
            ok = OpenSql(conn, sql).ok();
        } catch (const AbortFlowException&) {
            // Shown; the maintenance goes on with the next object.
            ok = false;
        }
    } else {
        ok = ExecSqlQuiet(conn, sql).ok();
    }
    if (savepoint) {
        if (ok)
            savepoint->commit();
        else
            savepoint->rollback();
    }
    return ok;
}

QHash<QString, int> TableColumns(const QString& table, TMorvianDB& conn)
{
    QHash<QString, int> out;
    const SqlResult r = conn.exec(conn.dialect().tableColumnsSql(), {table.toUpper()});
    if (!r.ok())
        return out;
    static const QRegularExpression sized(QStringLiteral("CHAR[A-Z ]*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const QVariantList& row : r.rows) {
        int size = 0;
        const QString type = row.value(1).toString();
        if (!row.value(2).isNull() && type.contains(QLatin1String("char"), Qt::CaseInsensitive)) {
            size = row.value(2).toInt();
        } else {
            const auto m = sized.match(type);
            if (m.hasMatch())
                size = m.captured(1).toInt();
        }
        out.insert(row.value(0).toString().toUpper(), size);
    }
    return out;
}

QHash<QString, int> CachedTableColumns(const QString& table, TMorvianDB& conn)
{
    const QString where = conn.connectionString().toMaskedString();
    if (where.isEmpty())
        return TableColumns(table, conn);
    ColumnCache& c = columnCache();
    const QString key = where + QLatin1Char('\n') + table.toUpper();
    if (const auto it = c.byKey.constFind(key); it != c.byKey.cend())
        return *it;
    const quint64 generation = c.generation;
    QHash<QString, int> columns = TableColumns(table, conn);
    // Kept only when the table exists and nothing changed the schema meanwhile.
    if (!columns.isEmpty() && generation == c.generation)
        c.byKey.insert(key, columns);
    return columns;
}

} // namespace morvian
