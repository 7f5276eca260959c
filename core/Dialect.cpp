/*
 * Turns shared table, index and trigger declarations, catalog questions and values into SQL text
 * for SQLite or PostgreSQL, and turns driver errors and stored date texts back. What differs
 * widely is answered by two stateless subclasses, reached through Dialect::of; smaller differences
 * are chosen by engine inside the base methods. Nothing here runs a statement: callers get text in
 * which ? marks a bound value, and an empty text or list means there is nothing to run on that
 * engine. Dates are written by toDb in one text form, which dateTimeFromDb reads first before it
 * tries looser ones.
 */
#include "Dialect.h"

#include <QRegularExpression>
#include <QSet>

namespace morvian {

using schema::FieldKind;

namespace {

// Some expressions call TRUPPER and SPLIT_JSON, which SQLite does not have itself, so the
// connection has to register them before such SQL runs. The questions on sqlite_master compare
// upper(name), so the bound name must be in upper case.
class SqliteDialect : public Dialect {
public:
    Engine engine() const override { return Engine::Sqlite; }
    QString columnType(const schema::FieldDecl& f) const override
    {
        switch (f.kind) {
        case FieldKind::Integer: return QStringLiteral("INTEGER");
        case FieldKind::SmallInt: return QStringLiteral("SMALLINT");
        case FieldKind::BigInt: return QStringLiteral("BIGINT");
        case FieldKind::Float: return QStringLiteral("DOUBLE PRECISION");
        case FieldKind::Money: return QStringLiteral("NUMERIC(19,4)");
        // A size of zero or less becomes 255. SQLite reads the declared length but does not
        // enforce it, while PostgreSQL refuses longer text.
        case FieldKind::Text: return QStringLiteral("VARCHAR(%1)").arg(f.size > 0 ? f.size : 255);
        case FieldKind::LongText: return QStringLiteral("TEXT");
        // SQLite gives this type numeric affinity, yet a date text with dashes is no number and so
        // stays stored as text.
        case FieldKind::DateTime: return QStringLiteral("DATETIME");
        case FieldKind::Blob: return QStringLiteral("BLOB");
        case FieldKind::Guid: return QStringLiteral("VARCHAR(38)");
        }
        return QStringLiteral("TEXT");
    }
    QString tableExistsSql() const override
    {
        // Views count as tables here; viewExistsSql tells them apart.
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND upper(name) = ?");
    }
    QString viewExistsSql() const override
    {
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' AND upper(name) = ?");
    }
    // The third column is NULL to keep the shape of the PostgreSQL answer, which has the length
    // there. In SQLite the length stands inside the type text, as in VARCHAR(40).
    QString tableColumnsSql() const override
    {
        // table_xinfo also lists computed columns, which table_info hides.
        return QStringLiteral("SELECT upper(name), type, NULL FROM pragma_table_xinfo(?)");
    }
    QString listTablesSql() const override
    {
        return QStringLiteral("SELECT upper(name) FROM sqlite_master WHERE type IN ('table','view')");
    }
    QString referencingTablesSql() const override
    {
        return QStringLiteral("SELECT DISTINCT upper(m.name) FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                              "WHERE m.type = 'table' AND upper(f.\"table\") = ?");
    }
    QString tableIndexesSql() const override
    {
        return QStringLiteral("SELECT upper(name) FROM sqlite_master WHERE type = 'index' AND upper(tbl_name) = ?");
    }
    QString triggerExistsSql() const override
    {
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND upper(name) = ?");
    }
    // ---- catalog questions about columns, views, functions and schemas
    QString columnDefaultsSql() const override
    {
        return QStringLiteral("SELECT upper(name), dflt_value FROM pragma_table_info(?)");
    }
    QString columnKeysSql() const override
    {
        // pk is 0 for a column outside the primary key and otherwise its place in the key, counted
        // from 1.
        return QStringLiteral("SELECT upper(name), type, pk FROM pragma_table_info(?)");
    }
    // SQLite's catalog records no dependencies between views, so there is no question to ask;
    // viewTextsSql supplies the texts that can be searched instead.
    QString dependentViewsSql() const override { return QString(); }
    QString viewTextsSql() const override
    {
        return QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view'");
    }
    QString functionExistsSql() const override { return QString(); }
    QString schemaExistsSql() const override { return QString(); }
    QString companySchemasSql() const override { return QString(); }
    QString currentSchemaExistsSql() const override { return QString(); }
    QString catalogSql() const override
    {
        // Each row holds a kind, a name and, for an index, its table. The CASE without ELSE leaves
        // the third column NULL for tables and views. The fixed S row answers for the schema,
        // which SQLite does not have.
        return QStringLiteral("SELECT 'S', 'MAIN', NULL UNION ALL "
                              "SELECT CASE type WHEN 'view' THEN 'V' WHEN 'index' THEN 'I' ELSE 'T' END, upper(name), "
                              "CASE type WHEN 'index' THEN upper(tbl_name) END FROM sqlite_master "
                              "WHERE type IN ('table','view','index')");
    }

    // IMMEDIATE takes the write lock at the start. A plain BEGIN would take it at the first write,
    // where a transaction that has already read can fail because another writer got in.
    QString beginWriteSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    // query_only stays on for the connection until it is switched off, so here the off statement
    // is needed as well.
    bool readOnlyLastsOneTransaction() const override { return false; }
    QString readOnlyOnSql() const override { return QStringLiteral("PRAGMA query_only = ON"); }
    QString readOnlyOffSql() const override { return QStringLiteral("PRAGMA query_only = OFF"); }
    QString statementTimeoutSql(int) const override { return QString(); }
    // SQLite's own upper() folds ASCII letters only, hence the registered function.
    QString upperExpr(const QString& expr) const override { return QStringLiteral("TRUPPER(%1)").arg(expr); }
    QString stringAgg(const QString& expr, const QString& sep) const override
    {
        return QStringLiteral("group_concat(%1, %2)").arg(expr, sep);
    }
    // time() gives "HH:MM:SS" of a stored "yyyy-MM-dd HH:mm:ss" text.
    QString monthDayExpr(const QString& expr) const override
    {
        // Month times 100 plus day: 5 March gives 305 and 31 December gives 1231, so days compare
        // within a year without the year itself.
        return QStringLiteral("(CAST(substr(date(%1), 6, 2) AS INTEGER) * 100 + CAST(substr(date(%1), 9, 2) AS INTEGER))")
            .arg(expr);
    }
    QString timeOfDayExpr(const QString& expr) const override
    {
        return QStringLiteral("substr(time(%1), 1, 5)").arg(expr);
    }
    QString turkishKeyExpr(const QString& expr) const override { return QStringLiteral("TRUPPER(%1)").arg(expr); }
    // BINARY, SQLite's default, compares UTF-8 bytes: code-point order.
    QString codePointOrder(const QString& column) const override { return column; }
    QString digitsOnlyExpr(const QString& column) const override
    {
        // The test for empty text is needed because an empty text contains no non-digit either and
        // would pass the GLOB part.
        return QStringLiteral("(%1 <> '' AND %1 NOT GLOB '*[^0-9]*')").arg(column);
    }
    // A SQLite trigger cannot assign to NEW, so the row is updated again after it has been
    // written. It is found by rowid, which a table made WITHOUT ROWID does not have.
    DerivedColumnsTrigger derivedColumnsTrigger(const QString& table,
                                                const QList<QPair<QString, QString>>& assignments) const override
    {
        QStringList sets;
        for (const auto& a : assignments)
            sets << id(a.first.toUpper()) + QStringLiteral(" = ") + a.second;
        return {QStringLiteral("AFTER"), QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;")
                                             .arg(id(table.toUpper()), sets.join(QStringLiteral(", ")))};
    }
    SqlErrorClass classify(const QSqlError& e, int ext) const override
    {
        if (e.type() == QSqlError::NoError)
            return SqlErrorClass::None;
        // Qt's SQLite driver marks failed steps as connection errors; only
        // the codes tell what happened.
        // Qt reports the extended code when the connection has them on; the
        // handle's code is the fallback.
        int code = e.nativeErrorCode().toInt();
        // Code 19 says only that some constraint failed, so the handle's extended code replaces
        // it: 19 with 2067 becomes Unique, while 19 with 0 stays 19 and ends as Other.
        if (code == 0 || code == 19)
            code = ext ? ext : code;
        switch (code) {
        case 2067: case 1555: return SqlErrorClass::Unique;        // SQLITE_CONSTRAINT_UNIQUE / PRIMARYKEY
        case 787: return SqlErrorClass::ForeignKey;                // SQLITE_CONSTRAINT_FOREIGNKEY
        case 1299: return SqlErrorClass::NotNull;                  // SQLITE_CONSTRAINT_NOTNULL
        case 1811: return SqlErrorClass::Trigger;                  // SQLITE_CONSTRAINT_TRIGGER
        default: break;
        }
        // The low byte of an extended code is its primary code: 517 is 2 * 256 + 5 and so counts
        // as Busy. The exact constraint codes must be tested before this, since they all reduce to
        // 19.
        switch (code & 0xff) {
        case 5: case 6: return SqlErrorClass::Busy;                // SQLITE_BUSY / SQLITE_LOCKED
        case 9: return SqlErrorClass::Timeout;                     // SQLITE_INTERRUPT
        case 19: return SqlErrorClass::Other;                      // some other constraint
        // read-only, I/O, damaged, cannot open, not a database
        case 8: case 10: case 11: case 14: case 26: return SqlErrorClass::DatabaseFile;
        default: return SqlErrorClass::Other;
        }
    }
};

// Most catalog questions are limited to current_schema(), so the connection's search path decides
// which tables they see. Unquoted names are stored in lower case on this engine, which is why
// names are compared through upper().
class PostgresDialect : public Dialect {
public:
    Engine engine() const override { return Engine::Postgres; }
    QString columnType(const schema::FieldDecl& f) const override
    {
        switch (f.kind) {
        case FieldKind::Integer: return QStringLiteral("INTEGER");
        case FieldKind::SmallInt: return QStringLiteral("SMALLINT");
        case FieldKind::BigInt: return QStringLiteral("BIGINT");
        case FieldKind::Float: return QStringLiteral("DOUBLE PRECISION");
        case FieldKind::Money: return QStringLiteral("NUMERIC(19,4)");
        case FieldKind::Text: return QStringLiteral("VARCHAR(%1)").arg(f.size > 0 ? f.size : 255);
        case FieldKind::LongText: return QStringLiteral("TEXT");
        // TIMESTAMP has no time zone, so it keeps the wall-clock digits as toDb wrote them.
        case FieldKind::DateTime: return QStringLiteral("TIMESTAMP");
        case FieldKind::Blob: return QStringLiteral("BYTEA");
        case FieldKind::Guid: return QStringLiteral("UUID");
        }
        return QStringLiteral("TEXT");
    }
    QString tableExistsSql() const override
    {
        return QStringLiteral("SELECT table_name FROM information_schema.tables "
                              "WHERE table_schema = current_schema() AND upper(table_name) = ?");
    }
    QString viewExistsSql() const override
    {
        return QStringLiteral("SELECT table_name FROM information_schema.views "
                              "WHERE table_schema = current_schema() AND upper(table_name) = ?");
    }
    QString referencingTablesSql() const override
    {
        return QStringLiteral("SELECT DISTINCT upper(c.conrelid::regclass::text) FROM pg_constraint c "
                              "JOIN pg_namespace n ON n.oid = c.connamespace "
                              "WHERE c.contype = 'f' AND n.nspname = current_schema() "
                              "AND upper(c.confrelid::regclass::text) = ?");
    }
    QString tableColumnsSql() const override
    {
        return QStringLiteral("SELECT upper(column_name), data_type, character_maximum_length "
                              "FROM information_schema.columns "
                              "WHERE table_schema = current_schema() AND upper(table_name) = ? "
                              "ORDER BY ordinal_position");
    }
    QString listTablesSql() const override
    {
        return QStringLiteral("SELECT upper(table_name) FROM information_schema.tables "
                              "WHERE table_schema = current_schema()");
    }
    QString tableIndexesSql() const override
    {
        return QStringLiteral("SELECT upper(indexname) FROM pg_indexes "
                              "WHERE schemaname = current_schema() AND upper(tablename) = ?");
    }
    QString triggerExistsSql() const override
    {
        // PostgreSQL makes internal triggers of its own for foreign keys; tgisinternal leaves
        // those out.
        return QStringLiteral("SELECT t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                              "JOIN pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE n.nspname = current_schema() AND NOT t.tgisinternal AND upper(t.tgname) = ?");
    }
    // ---- catalog questions about columns, views, functions and schemas
    QString columnDefaultsSql() const override
    {
        return QStringLiteral("SELECT upper(column_name), column_default FROM information_schema.columns "
                              "WHERE table_schema = current_schema() AND upper(table_name) = ?");
    }
    QString columnKeysSql() const override
    {
        // The LEFT JOINs keep columns outside the key, and COALESCE gives them 0, which matches
        // what SQLite's pk says.
        return QStringLiteral("SELECT upper(c.column_name), c.data_type, COALESCE(k.ordinal_position, 0) "
                              "FROM information_schema.columns c "
                              "LEFT JOIN information_schema.table_constraints t ON t.table_schema = c.table_schema "
                              "AND t.table_name = c.table_name AND t.constraint_type = 'PRIMARY KEY' "
                              "LEFT JOIN information_schema.key_column_usage k ON k.constraint_schema = t.constraint_schema "
                              "AND k.constraint_name = t.constraint_name AND k.column_name = c.column_name "
                              "WHERE c.table_schema = current_schema() AND upper(c.table_name) = ? "
                              "ORDER BY c.ordinal_position");
    }
    // A view reads its sources through a rewrite rule, so each step goes from a relation to the
    // rules depending on it and on to the view owning the rule. A view that reads the target
    // directly and also through another view is found at depths 1 and 2; max() keeps 2, so that
    // dropping deepest first never meets a view still in use. The limit of 32 ends the recursion
    // if views refer to each other in a circle.
    QString dependentViewsSql() const override
    {
        // Rewrite rules of views depend on what they read; follow them upwards.
        return QStringLiteral(
            "WITH RECURSIVE target AS ("
            " SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
            " WHERE n.nspname = current_schema() AND upper(c.relname) = ?),"
            " dep(oid, depth) AS ("
            " SELECT r.ev_class, 1 FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid"
            " WHERE d.classid = CAST('pg_rewrite' AS regclass) AND d.refclassid = CAST('pg_class' AS regclass)"
            " AND d.refobjid IN (SELECT oid FROM target) AND r.ev_class NOT IN (SELECT oid FROM target)"
            " UNION"
            " SELECT r.ev_class, dep.depth + 1 FROM dep"
            " JOIN pg_depend d ON d.refobjid = dep.oid AND d.classid = CAST('pg_rewrite' AS regclass)"
            " AND d.refclassid = CAST('pg_class' AS regclass)"
            " JOIN pg_rewrite r ON r.oid = d.objid"
            " WHERE r.ev_class <> dep.oid AND dep.depth < 32)"
            " SELECT n.nspname, c.relname, c.relkind, max(dep.depth), pg_get_viewdef(c.oid),"
            " obj_description(c.oid, 'pg_class')"
            " FROM dep JOIN pg_class c ON c.oid = dep.oid JOIN pg_namespace n ON n.oid = c.relnamespace"
            " WHERE c.relkind IN ('v', 'm')"
            " GROUP BY n.nspname, c.relname, c.relkind, c.oid");
    }
    // view_definition is NULL for a view that another role owns, and the joined text is then NULL
    // too.
    QString viewTextsSql() const override
    {
        return QStringLiteral("SELECT table_name, 'CREATE VIEW ' || quote_ident(table_schema) || '.' "
                              "|| quote_ident(table_name) || ' AS ' || view_definition "
                              "FROM information_schema.views WHERE table_schema = current_schema()");
    }
    QString functionExistsSql() const override
    {
        return QStringLiteral("SELECT p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                              "WHERE n.nspname = current_schema() AND upper(p.proname) = ?");
    }
    // Unlike the table questions, this one compares in lower case, so the bound name must be
    // lowered.
    QString schemaExistsSql() const override
    {
        return QStringLiteral("SELECT schema_name FROM information_schema.schemata WHERE lower(schema_name) = ?");
    }
    QString currentSchemaExistsSql() const override
    {
        // current_schema() is null when no schema of the search path exists.
        return QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = current_schema()");
    }
    // The index join matches index rows only, so the third column is the owning table for an index
    // and NULL for the rest. Where the current schema does not exist there is no S row.
    QString catalogSql() const override
    {
        // pg_class rather than information_schema: one pass over the
        // schema's relations instead of a view per question.
        return QStringLiteral(
            "SELECT 'S', upper(nspname), NULL FROM pg_namespace WHERE nspname = current_schema() UNION ALL "
            "SELECT CASE WHEN c.relkind = 'v' THEN 'V' WHEN c.relkind IN ('i', 'I') THEN 'I' ELSE 'T' END, "
            "upper(c.relname), upper(t.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "LEFT JOIN pg_index x ON x.indexrelid = c.oid LEFT JOIN pg_class t ON t.oid = x.indrelid "
            "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'f', 'i', 'I')");
    }
    // The bound value is a schema to leave out of the list, given in lower case.
    QString companySchemasSql() const override
    {
        // A company schema is one that holds a settings table.
        return QStringLiteral("SELECT DISTINCT table_schema FROM information_schema.tables "
                              "WHERE lower(table_name) = 'config' AND lower(table_schema) <> ? "
                              "AND table_schema NOT IN ('pg_catalog', 'information_schema') "
                              "ORDER BY table_schema");
    }

    // PostgreSQL locks rows as they are written, so a writing transaction needs no special start.
    QString beginWriteSql() const override { return QStringLiteral("BEGIN"); }
    // Allowed at any point of a transaction or savepoint, and undone when it
    // is rolled back.
    bool readOnlyLastsOneTransaction() const override { return true; }
    QString readOnlyOnSql() const override { return QStringLiteral("SET TRANSACTION READ ONLY"); }
    QString readOnlyOffSql() const override { return QString(); }
    QString statementTimeoutSql(int seconds) const override
    {
        // The setting is in milliseconds: 30 seconds become 30000. A negative number becomes 0,
        // which switches the limit off.
        return QStringLiteral("SET statement_timeout = %1").arg(qMax(0, seconds) * 1000);
    }
    QString upperExpr(const QString& expr) const override { return QStringLiteral("upper(%1)").arg(expr); }
    QString stringAgg(const QString& expr, const QString& sep) const override
    {
        // string_agg accepts no plain number, so a numeric expression has to be cast to text by
        // the caller; SQLite's group_concat converts by itself.
        return QStringLiteral("string_agg(%1, %2)").arg(expr, sep);
    }
    // A time cast to VARCHAR(5) keeps "HH:MM".
    QString monthDayExpr(const QString& expr) const override
    {
        return QStringLiteral("(CAST(EXTRACT(MONTH FROM %1) AS INTEGER) * 100 + CAST(EXTRACT(DAY FROM %1) AS INTEGER))")
            .arg(expr);
    }
    QString timeOfDayExpr(const QString& expr) const override
    {
        return QStringLiteral("CAST(CAST(%1 AS TIME) AS VARCHAR(5))").arg(expr);
    }
    QString turkishKeyExpr(const QString& expr) const override
    {
        // Under Turkish rules i becomes a dotted capital and the dotless letter becomes I, which
        // the default collation may not do. The collation name has dashes and capitals and so
        // needs its quotes.
        return QStringLiteral("upper((%1) COLLATE \"tr-TR-x-icu\")").arg(expr);
    }
    QString codePointOrder(const QString& column) const override
    {
        // The C collation compares bytes, which for UTF-8 is code-point order.
        // createCodePointIndexSql uses the same expression, because an index serves a sort only
        // when their collations agree.
        return column + QStringLiteral(" COLLATE \"C\"");
    }
    QString digitsOnlyExpr(const QString& column) const override
    {
        return QStringLiteral("(%1 ~ '^[0-9]+$')").arg(column);
    }
    // A BEFORE trigger can still set columns of NEW, so no second update is needed and the table
    // name goes unused. RETURN NEW is required: a null result would make PostgreSQL skip the row.
    DerivedColumnsTrigger derivedColumnsTrigger(const QString&,
                                                const QList<QPair<QString, QString>>& assignments) const override
    {
        QString body;
        for (const auto& a : assignments)
            body += QStringLiteral("NEW.%1 := %2;\n").arg(id(a.first.toUpper()), a.second);
        return {QStringLiteral("BEFORE"), body + QStringLiteral("RETURN NEW;")};
    }
    SqlErrorClass classify(const QSqlError& e, int extendedCode) const override
    {
        if (e.type() == QSqlError::NoError)
            return SqlErrorClass::None;
        // The caller can pass this mark in place of an extended code when it knows the connection
        // is gone; it takes precedence over whatever state the error carries.
        if (extendedCode == kServerConnectionGone)
            return SqlErrorClass::LostConnection;
        const QString state = e.nativeErrorCode();
        if (state == QLatin1String("23505")) return SqlErrorClass::Unique;
        if (state == QLatin1String("23503")) return SqlErrorClass::ForeignKey;
        if (state == QLatin1String("23502")) return SqlErrorClass::NotNull;
        // The state of a plain RAISE EXCEPTION, which is what the guards written by triggerSql
        // raise.
        if (state == QLatin1String("P0001")) return SqlErrorClass::Trigger;
        // Deadlock, lock not available and serialization failure share one class: the statement
        // may succeed when the transaction is tried again.
        if (state == QLatin1String("40P01") || state == QLatin1String("55P03") || state == QLatin1String("40001"))
            return SqlErrorClass::Busy;
        if (state == QLatin1String("57014")) return SqlErrorClass::Timeout;
        // Class 08 holds the connection failures; the three others mean the server is shutting
        // down, has crashed or is not accepting connections yet.
        if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
            || state == QLatin1String("57P02") || state == QLatin1String("57P03"))
            return SqlErrorClass::LostConnection;
        // An error that arose before the server could answer carries no state, so the driver's own
        // error type decides.
        if (e.type() == QSqlError::ConnectionError && state.isEmpty())
            return SqlErrorClass::LostConnection;
        return SqlErrorClass::Other;
    }
};

} // namespace

// Both objects are made on first use and live until the program ends, so callers may keep the
// reference. They hold no data and can be shared.
const Dialect& Dialect::of(Engine e)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    return e == Engine::Sqlite ? static_cast<const Dialect&>(sqlite) : postgres;
}

// One list serves both engines, so a name is quoted on both even if just one of them reserves it.
// The words are in upper case, and so is the name when it is looked up.
bool Dialect::isReservedWord(const QString& name)
{
    // Words reserved by either engine that the shared tables use as names.
    static const QSet<QString> words = {
        "USER", "TABLE", "NOT", "DOUBLE", "ORDER", "GROUP", "SELECT", "FROM", "WHERE", "KEY", "INDEX",
        "CHECK", "DEFAULT", "DESC", "ASC", "LIMIT", "OFFSET", "END", "CASE", "WHEN", "THEN", "ELSE", "AND",
        "OR", "IN", "IS", "NULL", "ON", "TO", "AS", "BY", "ALL", "ANY", "UNION", "PRIMARY", "FOREIGN",
        "REFERENCES", "UNIQUE", "COLUMN", "CONSTRAINT", "CREATE", "DROP", "ALTER", "GRANT", "CURRENT_DATE",
        "CURRENT_TIME", "CURRENT_USER", "SESSION_USER", "TRANSACTION", "ANALYSE", "ANALYZE", "ARRAY",
        "BOTH", "CAST", "COLLATE", "DEFERRABLE", "DISTINCT", "DO", "FETCH", "FOR", "INTO", "JOIN",
        "LEADING", "TRAILING", "LOCALTIME", "ONLY", "PLACING", "RETURNING", "SOME", "SYMMETRIC",
        "TRUE", "FALSE", "USING", "VARIADIC", "WINDOW", "WITH", "HAVING", "INTERSECT", "EXCEPT"};
    return words.contains(name.toUpper());
}

bool Dialect::isPlainIdentifier(const QString& name)
{
    // A leading digit fails: 2A is turned down and A2 passes. The empty name fails because the
    // first class needs a character.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

QString Dialect::id(const QString& name) const
{
    // A reserved name is quoted in upper case, so PostgreSQL keeps USER as written, while an
    // unquoted KASA is folded to kasa. Creating and using statements must both go through here, or
    // they would mean different names.
    if (isReservedWord(name))
        return QLatin1Char('"') + name.toUpper() + QLatin1Char('"');
    return name;
}

QString Dialect::columnDefinition(const schema::FieldDecl& f) const
{
    QString def = id(f.name.toUpper()) + QLatin1Char(' ');
    // Returns before the type, NOT NULL and default are looked at. SQLite accepts AUTOINCREMENT
    // only on exactly INTEGER PRIMARY KEY. BY DEFAULT lets a PostgreSQL insert bring its own
    // number, as rows copied from elsewhere do.
    if (f.identity) {
        def += isSqlite() ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                          : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        return def;
    }
    def += columnType(f);
    // A computed column takes no default, so the rest is skipped. SQLite can add a VIRTUAL column
    // to an existing table but not a STORED one.
    if (!f.generatedSql.isEmpty())
        return def + QStringLiteral(" GENERATED ALWAYS AS (%1) %2")
                         .arg(f.generatedSql, isSqlite() ? QStringLiteral("VIRTUAL") : QStringLiteral("STORED"));
    // The key is part of the column's own text, so a table may have just one field marked this
    // way; two would give two primary keys, which both engines refuse.
    if (f.primaryKey)
        def += QStringLiteral(" PRIMARY KEY");
    if (f.notNull)
        def += QStringLiteral(" NOT NULL");
    if (!f.defaultSql.isEmpty())
        def += QStringLiteral(" DEFAULT ") + f.defaultSql;
    return def;
}

QString Dialect::createTableSql(const schema::TableDecl& t) const
{
    QStringList cols;
    for (const auto& f : t.fields)
        cols << columnDefinition(f);
    // There is no IF NOT EXISTS, so the statement fails on a table that is already there; the
    // caller has to ask first.
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(id(t.name.toUpper()), cols.join(QStringLiteral(", ")));
}

QString Dialect::createIndexSql(const QString& table, const schema::IndexDecl& i) const
{
    QStringList cols;
    for (const QString& c : i.columns)
        cols << id(c.toUpper());
    // All five parts go in with a single arg call, so a percent sign inside the WHERE text is not
    // taken for a marker.
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)%5")
        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), i.name.toUpper(), id(table.toUpper()),
             cols.join(QLatin1Char(',')), i.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.where);
}

// Returns the drops, the creates and the names of the triggers made. The drops have to run first,
// because CREATE TRIGGER here fails on an existing name.
Dialect::TriggerSql Dialect::triggerSql(const schema::TriggerDecl& t, const QString& comment) const
{
    TriggerSql out;
    const QString table = id(t.table.toUpper());
    // Takes the first word of the event: "update of PRICE" gives UPDATE.
    auto verb = [](const QString& event) { return event.trimmed().section(QLatin1Char(' '), 0, 0).toUpper(); };
    if (isSqlite()) {
        // A SQLite trigger answers one event; several events get one each.
        out.drop << QStringLiteral("DROP TRIGGER IF EXISTS ") + t.name;
        for (const schema::TriggerEventDecl& e : t.events) {
            // A trigger TR for insert and update becomes TR_INS and TR_UPD. Two events with the
            // same verb would get the same name, so a declaration may hold each verb once.
            const QString each = t.events.size() == 1 ? t.name : t.name + QLatin1Char('_') + verb(e.event).left(3);
            QString body;
            // RAISE runs only when the WHERE condition lets the row through. Guards stand before
            // the statements, so a refused change has done nothing yet.
            for (const schema::TriggerGuard& g : e.guards)
                body += QStringLiteral("SELECT RAISE(ABORT, %1) WHERE %2;\n").arg(quote(g.message), g.condition);
            body += e.statements;
            // The plain name is dropped already, so a drop is added only for names with an ending.
            // Dropping the plain one too keeps it from staying beside the split triggers.
            if (each != t.name)
                out.drop << QStringLiteral("DROP TRIGGER IF EXISTS ") + each;
            out.create << QStringLiteral("CREATE TRIGGER %1 %2 %3 ON %4 FOR EACH ROW BEGIN\n%5%6\nEND")
                              .arg(each, t.timing, e.event.trimmed().toUpper(), table, body, comment);
            out.names << each;
        }
        return out;
    }
    QString body;
    // Row locks are written for PostgreSQL alone; in SQLite a writer holds the whole database.
    for (const schema::RowLockDecl& l : t.rowLocks) {
        // Only the first two markers are filled here; the row name and the column follow below. An
        // update runs both blocks, so moving a row from one parent to another locks both parents;
        // an insert has no OLD and a delete no NEW.
        const QString lock = QStringLiteral("  PERFORM 1 FROM %1 WHERE %2 = %3.%4 FOR UPDATE;\n")
                                 .arg(id(l.table.toUpper()), id(l.keyColumn.toUpper()));
        body += QStringLiteral("IF TG_OP <> 'DELETE' THEN\n%1END IF;\n").arg(lock.arg(QStringLiteral("NEW"), l.column));
        body += QStringLiteral("IF TG_OP <> 'INSERT' THEN\n%1END IF;\n").arg(lock.arg(QStringLiteral("OLD"), l.column));
    }
    QStringList events;
    bool returns = false;
    for (const schema::TriggerEventDecl& e : t.events) {
        events << e.event.trimmed().toUpper();
        QString part;
        // USING MESSAGE takes the text as a value, so a percent sign in it is not read as a
        // placeholder, as it would be in RAISE's format text.
        for (const schema::TriggerGuard& g : e.guards)
            part += QStringLiteral("  IF %1 THEN\n    RAISE EXCEPTION USING MESSAGE = %2;\n  END IF;\n")
                        .arg(g.condition, quote(g.message));
        // Declared statements have to bring their own RETURN: as soon as one event has statements
        // the closing one below is left out, and a plpgsql trigger function that reaches its end
        // without RETURN fails.
        if (!e.statements.isEmpty()) {
            part += e.statements + QLatin1Char('\n');
            returns = true;
        }
        // TG_OP holds the bare verb, so an event such as UPDATE OF PRICE must be compared by its
        // first word. A single event needs no test.
        body += t.events.size() == 1 ? part
                                     : QStringLiteral("IF TG_OP = '%1' THEN\n%2END IF;\n").arg(verb(e.event), part);
    }
    // A delete has no NEW row, and returning null from a BEFORE trigger would cancel the delete,
    // so OLD is returned there.
    if (!returns)
        body += QStringLiteral("IF TG_OP = 'DELETE' THEN\n  RETURN OLD;\nEND IF;\nRETURN NEW;\n");
    const QString function = t.name + QStringLiteral("_FN");
    out.drop << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(t.name, table);
    // The function comes first because the trigger refers to it. The body is enclosed in $$, so
    // neither the statements nor the comment may contain that mark.
    out.create << QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n%2END;%3\n$$")
                      .arg(function, body, comment)
               << QStringLiteral("CREATE TRIGGER %1 %2 %3 ON %4 FOR EACH ROW EXECUTE FUNCTION %5()")
                      .arg(t.name, t.timing, events.join(QStringLiteral(" OR ")), table, function);
    out.names << t.name;
    return out;
}

QString Dialect::createCodePointIndexSql(const QString& table, const QString& index, const QString& column) const
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(index.toUpper(), id(table.toUpper()), codePointOrder(id(column.toUpper())));
}

// When the table already has rows, a NOT NULL field needs a default, since the existing rows would
// otherwise hold null. SQLite also refuses to add a primary key column.
QString Dialect::addColumnSql(const QString& table, const schema::FieldDecl& f) const
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(id(table.toUpper()), columnDefinition(f));
}

QString Dialect::plainDefault(const QString& catalogDefault) const
{
    QString def = catalogDefault.trimmed();
    // The default of a serial column draws from a sequence and is no fixed value, so it is
    // reported as none.
    if (def.startsWith(QLatin1String("nextval("), Qt::CaseInsensitive))
        return QString();
    // 'text'::character varying, ('x'), (0) -> plain values
    static const QRegularExpression cast(QStringLiteral("::[a-z ]+(\\(\\d+\\))?$"));
    def.remove(cast);
    // Brackets are peeled one pair at a time: ((0)) becomes (0) and then 0.
    while (def.startsWith(QLatin1Char('(')) && def.endsWith(QLatin1Char(')')))
        def = def.mid(1, def.size() - 2);
    // The size test keeps a lone quote, which both starts and ends with one, from being cut to a
    // negative length.
    if (def.startsWith(QLatin1Char('\'')) && def.endsWith(QLatin1Char('\'')) && def.size() >= 2)
        def = def.mid(1, def.size() - 2);
    return def;
}

// This is PostgreSQL's form; SQLite has no such statement. Without a USING clause it works only
// between types that PostgreSQL converts on assignment.
QString Dialect::alterColumnTypeSql(const QString& table, const schema::FieldDecl& f) const
{
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
        .arg(id(table.toUpper()), id(f.name.toUpper()), columnType(f));
}

// A quote inside the text is doubled: it's becomes 'it''s'.
QString Dialect::quote(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// On SQLite the literal carries 00:00:00, because dates are compared there as text and a bare day
// would not equal the stored midnight.
QString Dialect::dateLiteral(const QDate& d) const
{
    // Both engines read an ISO text; SQLite stores dates as this text.
    return isSqlite() ? quote(toDb(d).toString()) : quote(d.toString(QStringLiteral("yyyy-MM-dd")));
}

QString Dialect::dateTimeLiteral(const QDateTime& dt) const
{
    return quote(toDb(dt).toString());
}

QString Dialect::timeLiteral(const QTime& t) const
{
    return quote(toDb(t).toString());
}

namespace {

// "yyyy-MM-dd HH:mm:ss" written digit by digit: the dataset binds thousands
// of dates, and Qt's formatting reads its pattern every time. Years outside
// four digits go through Qt.
QString codecText(const QDate& d, const QTime& t)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // The digit arithmetic is right for four-digit years only; year 999 takes the slower way.
    if (y < 1000 || y > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
    const int h = t.hour(), mi = t.minute(), sec = t.second();
    // For 2031 the four year digits come from 2031/1000 = 2, 20%10 = 0, 203%10 = 3 and 2031%10 =
    // 1. The array has no end mark, so its length of 19 is passed on. Milliseconds are dropped.
    const QChar text[19] = {QChar(u'0' + y / 1000), QChar(u'0' + y / 100 % 10), QChar(u'0' + y / 10 % 10), QChar(u'0' + y % 10),
                            QChar(u'-'), QChar(u'0' + m / 10), QChar(u'0' + m % 10), QChar(u'-'),
                            QChar(u'0' + day / 10), QChar(u'0' + day % 10), QChar(u' '),
                            QChar(u'0' + h / 10), QChar(u'0' + h % 10), QChar(u':'), QChar(u'0' + mi / 10), QChar(u'0' + mi % 10),
                            QChar(u':'), QChar(u'0' + sec / 10), QChar(u'0' + sec % 10)};
    return QString(text, 19);
}

} // namespace

QVariant Dialect::toDb(const QDateTime& dt)
{
    // An invalid value becomes a null of text type, so NULL is bound and not an empty text. The
    // two overloads below do the same.
    if (!dt.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return codecText(dt.date(), dt.time());
}

QVariant Dialect::toDb(const QDate& d)
{
    if (!d.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    // A day is stored as its midnight, so day and date-time columns share one form and sort
    // together as text.
    return codecText(d, QTime(0, 0));
}

QVariant Dialect::toDb(const QTime& t)
{
    if (!t.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    // A time needs some day to fit the common form; using one fixed day makes stored times
    // comparable with each other.
    return codecText(timeOfDayDate(), t);
}

namespace {

// Reads n ASCII digits from position at, or returns -1 when one of them is something else. The
// caller must have checked that the text is long enough.
int digitsAt(QStringView s, int at, int n)
{
    int v = 0;
    for (int i = at; i < at + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

} // namespace

bool Dialect::splitDbText(QStringView s, QDate& d, QTime& t)
{
    // The length is tested first, so the fixed positions below lie inside the text.
    if ((s.size() != 19 && s.size() != 10) || s[4] != u'-' || s[7] != u'-')
        return false;
    const int y = digitsAt(s, 0, 4), mo = digitsAt(s, 5, 2), da = digitsAt(s, 8, 2);
    if (y < 0 || mo < 0 || da < 0)
        return false;
    // Digits alone are not enough: 30 February reads well but is no day. After a false return d
    // and t may already have been changed, so the caller must not use them.
    d = QDate(y, mo, da);
    if (!d.isValid())
        return false;
    if (s.size() == 10) {
        t = QTime(0, 0);
        return true;
    }
    if (s[10] != u' ' || s[13] != u':' || s[16] != u':')
        return false;
    const int h = digitsAt(s, 11, 2), mi = digitsAt(s, 14, 2), se = digitsAt(s, 17, 2);
    if (h < 0 || mi < 0 || se < 0)
        return false;
    t = QTime(h, mi, se);
    return t.isValid();
}

QDateTime Dialect::wallClock(const QDate& d, const QTime& t)
{
    // Builds a date-time that shows exactly this day and time.
    if (!d.isValid() || !t.isValid())
        return {};
    // When clocks go forward an hour is missing: 02:30 may not exist that night, and Qt then gives
    // an invalid or shifted value. The comparison notices either.
    const QDateTime local(d, t);
    if (local.isValid() && local.date() == d && local.time() == t)
        return local;
    // UTC has no missing hours, so the digits survive. Such a value names another instant than
    // local time would, which matters when it is compared with local ones.
    return QDateTime(d, t, Qt::UTC);
}

QDateTime Dialect::dateTimeFromDb(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return wallClock(v.toDate());
    // The day and the time are read apart and put together on the wall
    // clock: a stored day is the same day whatever the zone says of it.
    const QString s = v.toString().trimmed();
    QDate day;
    QTime time;
    // The form toDb writes is read here without Qt's pattern parser; what follows is for other
    // spellings.
    if (splitDbText(s, day, time))
        return wallClock(day, time);
    // Set afresh, since the failed split may have left a value in day.
    day = s.size() >= 10 ? QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")) : QDate();
    if (day.isValid()) {
        if (s.size() == 10)
            return wallClock(day);
        // The text is longer than ten characters here, so position 10 exists. Both the space and
        // the ISO letter T are accepted.
        if (s[10] == u' ' || s[10] == u'T') {
            const QString rest = s.mid(11);
            for (const char* f : {"HH:mm:ss", "HH:mm:ss.zzz", "HH:mm"}) {
                const QTime t = QTime::fromString(rest, QLatin1String(f));
                if (t.isValid())
                    return wallClock(day, t);
            }
        }
    }
    // Takes what fitted nothing above, such as a text with a zone offset. A text that is no date
    // gives an invalid value.
    return QDateTime::fromString(s, Qt::ISODateWithMs);
}

// Counts whole days, with the time of day cut off first. 1 January 1900 gives 2: its Julian day
// 2415020.5 less 2415018.5.
QString Dialect::dayNumberExpr(const QString& expr) const
{
    // Julian day 2415018.5 is the start of 30 December 1899.
    return isPostgres() ? QStringLiteral("(CAST(%1 AS DATE) - DATE '1899-12-30')").arg(expr)
                        : QStringLiteral("CAST(julianday(date(%1)) - 2415018.5 AS INTEGER)").arg(expr);
}

QString Dialect::plusDaysExpr(const QString& dateExpr, const QString& daysExpr) const
{
    // Pass a plain day and a count from zero up: PostgreSQL cuts off the time of day where SQLite
    // keeps it, and the SQLite text already has its plus sign.
    return isPostgres() ? QStringLiteral("(CAST(%1 AS DATE) + CAST(%2 AS INTEGER))::timestamp").arg(dateExpr, daysExpr)
                        : QStringLiteral("datetime(%1, '+' || CAST(%2 AS INTEGER) || ' days')").arg(dateExpr, daysExpr);
}

QString Dialect::monthIndexExpr(const QString& expr) const
{
    // Numbers months without a break: December 2000 is 2000 * 12 + 11 = 24011 and January 2001 is
    // 24012, so a difference counts months across a year's end.
    return isPostgres()
        ? QStringLiteral("(CAST(EXTRACT(YEAR FROM %1) AS INTEGER) * 12 + CAST(EXTRACT(MONTH FROM %1) AS INTEGER) - 1)").arg(expr)
        : QStringLiteral("(CAST(strftime('%Y', %1) AS INTEGER) * 12 + CAST(strftime('%m', %1) AS INTEGER) - 1)").arg(expr);
}

QString Dialect::dayOfMonthExpr(const QString& expr) const
{
    return isPostgres() ? QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(expr)
                        : QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(expr);
}

QString Dialect::dateParam() const
{
    // A bound text has no type of its own in PostgreSQL, and the cast settles it; SQLite compares
    // the text as it is.
    return isPostgres() ? QStringLiteral("CAST(? AS TIMESTAMP)") : QStringLiteral("?");
}

QString Dialect::exactAmountExpr(const QString& expr) const
{
    return isPostgres() ? QStringLiteral("CAST(%1 AS NUMERIC)").arg(expr) : expr;
}

QString Dialect::centsExpr(const QString& expr) const
{
    // PostgreSQL rounds to a number of places for NUMERIC only, hence the inner cast. The outer
    // one returns a floating number, as SQLite's ROUND does.
    return isPostgres() ? QStringLiteral("CAST(ROUND(CAST(%1 AS NUMERIC), 2) AS DOUBLE PRECISION)").arg(expr)
                        : QStringLiteral("ROUND(%1, 2)").arg(expr);
}

QString Dialect::digitsAsIntegerExpr(const QString& expr) const
{
    // At most nine digits are accepted, since 999999999 fits an INTEGER and ten digits might not.
    // The CASE keeps the cast away from other texts and gives NULL for them; 007 gives 7.
    return isPostgres()
               ? QStringLiteral("(CASE WHEN %1 ~ '^[0-9]{1,9}$' THEN CAST(%1 AS INTEGER) END)").arg(expr)
               : QStringLiteral("(CASE WHEN %1 <> '' AND %1 NOT GLOB '*[^0-9]*' AND length(%1) <= 9 THEN CAST(%1 AS INTEGER) END)")
                     .arg(expr);
}

QString Dialect::dateOnlyExpr(const QString& expr) const
{
    // The result keeps the date-time form with midnight in it, so it can be compared with stored
    // values.
    return isPostgres() ? QStringLiteral("CAST(CAST(%1 AS DATE) AS TIMESTAMP)").arg(expr)
                        : QStringLiteral("datetime(date(%1))").arg(expr);
}

QString Dialect::splitRowsSql(const QString& textExpr, const QString& delimiterLiteral) const
{
    // Positions are numbered before empty items are left out: a,,b gives a with ID 1 and b with ID
    // 3. An item is cut to 100 characters.
    if (isPostgres())
        return QStringLiteral("SELECT CAST(P.N AS INTEGER) AS ID, CAST(P.ITEMS AS VARCHAR(100)) AS ITEMS "
                              "FROM unnest(string_to_array(%1, %2)) WITH ORDINALITY AS P(ITEMS, N) WHERE P.ITEMS <> ''")
            .arg(textExpr, delimiterLiteral);
    // JSON array keys start at 0, so one is added to match PostgreSQL's numbering from 1.
    return QStringLiteral("SELECT CAST(J.key AS INTEGER) + 1 AS ID, J.value AS ITEMS FROM json_each(SPLIT_JSON(%1, %2)) J")
        .arg(textExpr, delimiterLiteral);
}

QString Dialect::todayExpr() const
{
    // SQLite's 'now' is in UTC; without 'localtime' the day would change at the wrong hour.
    return isPostgres() ? QStringLiteral("CAST(CURRENT_DATE AS TIMESTAMP)")
                        : QStringLiteral("datetime(date('now', 'localtime'))");
}

QString Dialect::yearsUntilTodayExpr(const QString& dateExpr) const
{
    if (isPostgres())
        return QStringLiteral("CAST(EXTRACT(YEAR FROM age(CURRENT_DATE, CAST(%1 AS DATE))) AS INTEGER)").arg(dateExpr);
    // The comparison yields 1 while this year's anniversary is still ahead: for 15 June 2000, on
    // 14 June 2020 the result is 20 - 1 = 19, and a day later 20.
    return QStringLiteral("(CAST(strftime('%Y', 'now', 'localtime') AS INTEGER) - CAST(strftime('%Y', %1) AS INTEGER) "
                          "- (strftime('%m-%d', 'now', 'localtime') < strftime('%m-%d', %1)))")
        .arg(dateExpr);
}

QStringList Dialect::createWorkTableSql(const QString& name, const QString& columns) const
{
    // The table goes at commit, so it must be created inside the transaction that uses it; outside
    // one it would vanish at once.
    if (isPostgres())
        return {QStringLiteral("CREATE TEMP TABLE %1 (%2) ON COMMIT DROP").arg(name, columns)};
    // A SQLite temporary table lasts as long as the connection, so one left from an earlier run is
    // dropped first.
    return {QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(name),
            QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, columns)};
}

QStringList Dialect::analyzeWorkTableSql(const QString& name) const
{
    // PostgreSQL's background analyze does not reach temporary tables, so the planner knows their
    // size only after this. Run it once the table is filled.
    if (isPostgres())
        return {QStringLiteral("ANALYZE %1").arg(name)};
    return {};
}

QStringList Dialect::dropWorkTableSql(const QString& name) const
{
    if (isPostgres())
        return {};
    return {QStringLiteral("DROP TABLE temp.%1").arg(name)};
}

QStringList Dialect::bulkTransactionSettingsSql() const
{
    // SET LOCAL lasts until the transaction ends, so this has to run after BEGIN.
    if (isPostgres())
        return {QStringLiteral("SET LOCAL jit = off")};
    return {};
}

QStringList Dialect::numbersFirstOrder(const QString& column) const
{
    const QString digits = digitsOnlyExpr(column);
    // Three sort keys: digits before other texts, then digits by value, then the text itself. 10,
    // 9 and A1 come out as 9, 10, A1, where plain text order would put 10 before 9. The last key
    // also settles ties such as 7 and 007.
    return {QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END").arg(digits),
            QStringLiteral("CASE WHEN %1 THEN CAST(%2 AS NUMERIC) END").arg(digits, column), column};
}

QString Dialect::transactionLockSql() const
{
    // The lock is released when the transaction ends, by commit or rollback, so there is no
    // statement to free it. In SQLite the single writer allowed by beginWriteSql serves the
    // purpose.
    return isPostgres() ? QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))") : QString();
}

// The most ? values one statement may carry. PostgreSQL's protocol counts them in 16 bits; the
// other is SQLite's default limit. With ten columns a row, one insert can hold 6553 or 3276 rows.
int Dialect::maxBoundValues() const { return isPostgres() ? 65535 : 32766; }

} // namespace morvian
