/*
 * Brings the search key columns of UYEKART into being and keeps them filled.
 * EnsureMemberSearchColumns runs the steps in a fixed order, columns, trigger, keys of existing
 * rows, indexes, and stops at the first step that fails. Columns and indexes already present are
 * skipped, so it can be called again. The trigger and the filling statement take their expressions
 * from one function and so give the same keys.
 */
#include "MemberSearchColumns.h"

#include "core/Schema.h"
#include "core/SchemaStatements.h"
#include "core/Settings.h"
#include "core/TMorvianDB.h"
#include "schema/TableDecl.h"

#include <QSet>

namespace morvian {

namespace {

const QString kTable = QStringLiteral("UYEKART");
// Part of the settings flag's key that installTrigger checks, so a new version is looked up under
// a flag of its own.
const QString kTriggerVersion = QStringLiteral("1");
const QString kTrigger = QStringLiteral("SEARCH");

// The keys as expressions over the row's names; `row` is "NEW." inside the
// trigger and empty for the statement that fills rows written before.
QList<QPair<QString, QString>> keyExpressions(const Dialect& d, const QString& row)
{
    const QString first = row + QStringLiteral("ADI");
    const QString last = row + QStringLiteral("SOYADI");
    // Names "Ayşe" and "Kaya" give "KAYA" and "AYŞE KAYA". COALESCE is needed in the joined key
    // because || with a null name would make the whole key null.
    return {{MemberSearchColumns::surname(), d.turkishKeyExpr(QStringLiteral("TRIM(%1)").arg(last))},
            {MemberSearchColumns::fullName(),
             d.turkishKeyExpr(QStringLiteral("TRIM(COALESCE(%1, '')) || ' ' || TRIM(COALESCE(%2, ''))").arg(first, last))}};
}

QString indexName(const QString& column) { return kTable + QLatin1Char('_') + column + QStringLiteral("_IX"); }

bool addColumns(TMorvianDB& db)
{
    const schema::TableDecl* decl = schema::findDeclaredTable(kTable);
    if (!decl)
        return false;
    const QHash<QString, int> present = TableColumns(kTable, db);
    bool ok = true;
    for (const QString& name : {MemberSearchColumns::surname(), MemberSearchColumns::fullName()}) {
        const schema::FieldDecl* f = decl->field(name);
        if (!f)
            return false;
        // The statement stands before "&& ok" so that the second column is still tried when the
        // first fails; makeIndexes does the same.
        if (!present.contains(name))
            ok = RunSchemaStatement(db.dialect().addColumnSql(kTable, *f), db, false) && ok;
    }
    return ok;
}

bool installTrigger(TMorvianDB& db)
{
    const Dialect& d = db.dialect();
    const Dialect::DerivedColumnsTrigger t = d.derivedColumnsTrigger(kTable, keyExpressions(d, QStringLiteral("NEW.")));
    TriggerDef def;
    def.timing = t.timing;
    // The key columns are listed among the update events too, so writing a key directly also fires
    // the trigger.
    def.events = {QStringLiteral("INSERT"),
                  QStringLiteral("UPDATE OF ADI, SOYADI, %1, %2")
                      .arg(MemberSearchColumns::surname(), MemberSearchColumns::fullName())};
    // The body was already made by the dialect of this connection, so the same text serves in both
    // places.
    def.sqliteBody = def.pgBody = t.body;
    InstallTrigger(kTriggerVersion, kTrigger, kTable, def, db);
    // The flag is set only when the catalog found the trigger.
    return ReadConfigStr(db.settingsHome(), QStringLiteral("Guncelleme"),
                         TriggerFlagKey(kTable, kTrigger, kTriggerVersion), QStringLiteral("0"))
        == QLatin1String("1");
}

bool fillKeys(TMorvianDB& db)
{
    QStringList sets;
    for (const auto& k : keyExpressions(db.dialect(), QString()))
        sets << k.first + QStringLiteral(" = ") + k.second;
    // There is no WHERE: each call computes the keys of all rows anew, including those already
    // filled.
    return RunSchemaStatement(QStringLiteral("UPDATE UYEKART SET ") + sets.join(QStringLiteral(", ")), db, false);
}

bool makeIndexes(TMorvianDB& db)
{
    QSet<QString> present;
    // Names are compared in upper case because PostgreSQL folds unquoted names to lower case,
    // while indexName gives UYEKART_SOYADI_SEARCH_IX.
    for (const QVariantList& row : db.exec(db.dialect().tableIndexesSql(), {kTable}).rows)
        present.insert(row.value(0).toString().toUpper());
    bool ok = true;
    for (const QString& column : {MemberSearchColumns::surname(), MemberSearchColumns::fullName()})
        if (!present.contains(indexName(column)))
            ok = RunSchemaStatement(db.dialect().createCodePointIndexSql(kTable, indexName(column), column), db, false)
                && ok;
    return ok;
}

} // namespace

bool EnsureMemberSearchColumns(TMorvianDB& db)
{
    if (!db.tableExists(kTable) || !addColumns(db))
        return false;
    // The trigger before the keys of older rows: a row written meanwhile
    // gets its keys from the trigger.
    if (!installTrigger(db) || !fillKeys(db))
        return false;
    return makeIndexes(db);
}

} // namespace morvian
