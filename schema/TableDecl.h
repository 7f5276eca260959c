#pragma once
// Tables are declared once, as data; creating, widening and checking tables
// all read these declarations.
#include <QList>
#include <QString>
#include <QStringList>

namespace morvian::schema {

enum class FieldKind {
    Integer,   // 32-bit
    SmallInt,  // also yes/no flags (0/1)
    BigInt,
    Float,     // double precision
    Money,     // fixed four decimals
    Text,      // size = declared length
    LongText,  // memo
    DateTime,  // date and time; date-only columns too
    Blob,
    Guid
};

struct FieldDecl {
    QString name;
    FieldKind kind = FieldKind::Integer;
    int size = 0;            // Text: declared length
    bool identity = false;   // engine-numbered key
    bool primaryKey = false;
    bool notNull = false;
    QString defaultSql;      // portable default expression, e.g. "0" or "''"
    bool secret = false;     // never logged, shown or exported in clear
    QString generatedSql;    // computed column expression (never written)
};

struct IndexDecl {
    QString name;
    QStringList columns;
    bool unique = false;
};

struct TableDecl {
    QString name;
    QList<FieldDecl> fields;
    QList<IndexDecl> indexes;

    const FieldDecl* field(const QString& n) const
    {
        for (const FieldDecl& f : fields)
            if (f.name.compare(n, Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }
};

// Small helpers that keep declarations one line per column.
inline FieldDecl idKey(const QString& n) { return {n, FieldKind::Integer, 0, true, true, true, {}, false, {}}; }
inline FieldDecl intF(const QString& n) { return {n, FieldKind::Integer}; }
inline FieldDecl smallF(const QString& n, const QString& def = {}) { return {n, FieldKind::SmallInt, 0, false, false, false, def}; }
inline FieldDecl bigF(const QString& n) { return {n, FieldKind::BigInt}; }
inline FieldDecl floatF(const QString& n) { return {n, FieldKind::Float}; }
inline FieldDecl moneyF(const QString& n) { return {n, FieldKind::Money}; }
inline FieldDecl textF(const QString& n, int size) { return {n, FieldKind::Text, size}; }
inline FieldDecl memoF(const QString& n) { return {n, FieldKind::LongText}; }
inline FieldDecl dateF(const QString& n) { return {n, FieldKind::DateTime}; }
inline FieldDecl blobF(const QString& n) { return {n, FieldKind::Blob}; }
inline FieldDecl guidF(const QString& n) { return {n, FieldKind::Guid}; }
inline FieldDecl secretF(FieldDecl f) { f.secret = true; return f; }
inline FieldDecl notNullF(FieldDecl f) { f.notNull = true; return f; }

// The company database's tables of the core, and the setup database's.
const QList<TableDecl>& coreTables();
const QList<TableDecl>& setupTables();
const TableDecl* findTable(const QList<TableDecl>& tables, const QString& name);

} // namespace morvian::schema
