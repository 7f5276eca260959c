#include "KeyIndexes.h"
#include "Messages.h"
#include "QueryOps.h"
#include "Schema.h"
#include "Settings.h"
#include "TMorvianDB.h"

#include <QSet>

namespace morvian {

namespace {

// Duplicate settings: every row of a key but the first one written.
SqlError mergeConfig(TMorvianDB& db)
{
    const SqlResult keys = db.exec(QStringLiteral(
        "SELECT PROGNAME, SECTIONSTR, KEYNAME, MIN(CONFIGID) FROM CONFIG "
        "WHERE PROGNAME IS NOT NULL AND SECTIONSTR IS NOT NULL AND KEYNAME IS NOT NULL "
        "GROUP BY PROGNAME, SECTIONSTR, KEYNAME HAVING COUNT(*) > 1"));
    if (!keys.ok())
        return keys.error;
    for (const QVariantList& k : keys.rows) {
        if (k.value(3).isNull())
            continue; // no row to keep by: the index will say so
        const SqlResult r = db.exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ? AND KEYNAME = ? "
                                                   "AND (CONFIGID IS NULL OR CONFIGID <> ?)"),
                                    {k.value(0), k.value(1), k.value(2), k.value(3)});
        if (!r.ok())
            return r.error;
    }
    return {};
}

// Duplicate counters: one row with the highest number, so that no number
// already handed out comes again.
SqlError mergeCounters(TMorvianDB& db)
{
    const SqlResult names = db.exec(QStringLiteral("SELECT TABLENAME, MAX(SIRANO) FROM SAYACLAR WHERE TABLENAME IS NOT NULL "
                                                   "GROUP BY TABLENAME HAVING COUNT(*) > 1"));
    if (!names.ok())
        return names.error;
    for (const QVariantList& n : names.rows) {
        SqlResult r = db.exec(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME = ?"), {n.value(0)});
        if (r.ok())
            r = db.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, ?)"), {n.value(0), n.value(1)});
        if (!r.ok())
            return r.error;
    }
    return {};
}

// True when the table was merged and indexed now.
bool ensureTable(TMorvianDB& db, const QString& name, SqlError (*merge)(TMorvianDB&))
{
    const schema::TableDecl* decl = schema::findTable(schema::stdTables(), name);
    if (!decl)
        return false;
    // One catalog question on a start that finds the indexes in place.
    const QSet<QString> present = db.tableIndexes(name);
    QList<schema::IndexDecl> missing;
    for (const schema::IndexDecl& i : decl->indexes)
        if (i.unique && !present.contains(i.name.toUpper()))
            missing << i;
    if (missing.isEmpty() || !db.tableExists(name))
        return false;
    SqlError failure;
    // A desk writing a duplicate between the merge and the index makes the
    // index fail; the whole step is then done again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        TransactionGuard tx(db);
        failure = tx.active() ? merge(db) : db.lastError();
        for (const schema::IndexDecl& i : missing) {
            if (failure.isError())
                break;
            failure = db.exec(db.dialect().createIndexSql(name, i)).error;
        }
        if (!failure.isError() && tx.commit())
            return true;
        if (!failure.isError())
            failure = db.lastError();
    }
    const QString text = name + QStringLiteral(": ") + failure.message;
    if (ShowSchemaFailures(db)) {
        try {
            ReportError(db.settingsHome(), text);
        } catch (const AbortFlowException&) {
        }
    } else {
        TraceSql(QStringLiteral("***********************          Hata : ") + text, true);
    }
    return false;
}

} // namespace

void EnsureKeyIndexes(TMorvianDB& conn)
{
    const bool settingsMerged = ensureTable(conn, QStringLiteral("CONFIG"), mergeConfig);
    ensureTable(conn, QStringLiteral("SAYACLAR"), mergeCounters);
    // Settings read before may belong to rows that are gone.
    if (settingsMerged)
        ConfigCacheClear(conn);
}

} // namespace morvian
