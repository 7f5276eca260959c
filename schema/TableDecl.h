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
inline FieldDecl fieldOf(const QString& n, FieldKind kind, int size = 0)
{
    FieldDecl f;
    f.name = n;
    f.kind = kind;
    f.size = size;
    return f;
}
inline FieldDecl idKey(const QString& n)
{
    FieldDecl f = fieldOf(n, FieldKind::Integer);
    f.identity = f.primaryKey = f.notNull = true;
    return f;
}
inline FieldDecl intF(const QString& n) { return fieldOf(n, FieldKind::Integer); }
inline FieldDecl smallF(const QString& n, const QString& def = {})
{
    FieldDecl f = fieldOf(n, FieldKind::SmallInt);
    f.defaultSql = def;
    return f;
}
inline FieldDecl bigF(const QString& n) { return fieldOf(n, FieldKind::BigInt); }
inline FieldDecl floatF(const QString& n) { return fieldOf(n, FieldKind::Float); }
inline FieldDecl moneyF(const QString& n) { return fieldOf(n, FieldKind::Money); }
inline FieldDecl textF(const QString& n, int size) { return fieldOf(n, FieldKind::Text, size); }
inline FieldDecl memoF(const QString& n) { return fieldOf(n, FieldKind::LongText); }
inline FieldDecl dateF(const QString& n) { return fieldOf(n, FieldKind::DateTime); }
inline FieldDecl blobF(const QString& n) { return fieldOf(n, FieldKind::Blob); }
inline FieldDecl guidF(const QString& n) { return fieldOf(n, FieldKind::Guid); }
inline FieldDecl secretF(FieldDecl f) { f.secret = true; return f; }
inline FieldDecl notNullF(FieldDecl f) { f.notNull = true; return f; }
// An integer key the table dataset numbers from the counter table.
inline FieldDecl numberedKey(const QString& n)
{
    FieldDecl f = intF(n);
    f.primaryKey = f.notNull = true;
    return f;
}
inline FieldDecl defaultF(FieldDecl f, const QString& def) { f.defaultSql = def; return f; }
// A computed column: VIRTUAL on SQLite, STORED on PostgreSQL; never written.
inline FieldDecl generatedF(FieldDecl f, const QString& expr) { f.generatedSql = expr; return f; }

// The schema data modules. Each is the list of tables one data module of the
// suite declares; the maintenance creates, extends and widens them from here.
// TFDMSTDTABLO: the suite's standard tables of the company database.
const QList<TableDecl>& stdTables();
// Users and groups, their rights and the program date (part of the standard module).
const QList<TableDecl>& userTables();
// Branches and their firms (part of the standard module).
const QList<TableDecl>& branchTables();
// TFdmSPATable: the spa and fitness tables of the company database.
const QList<TableDecl>& spaTables();
// Membership types, prices, entry permissions, discount reasons and
// instalment plans (part of the spa module).
const QList<TableDecl>& membershipTables();
// Member cards and what hangs on a card: photos, health history, cards on
// file, measurements, exercise programs, notes (part of the spa module).
const QList<TableDecl>& memberCardTables();
// Membership contracts and their freezes (part of the spa module).
const QList<TableDecl>& contractTables();
// Visits at the door (part of the spa module).
const QList<TableDecl>& visitTables();
// The member account and its row kinds (part of the spa module).
const QList<TableDecl>& accountTables();
// Spa resources: outlets, rooms, staff, items sold, equipment, their closed
// periods and pairings, and the retail stock (part of the spa module).
const QList<TableDecl>& spaResourceTables();
// The agenda and its log (part of the spa module).
const QList<TableDecl>& agendaTables();
// The stand-in of the hotel front-office and point-of-sale databases: only
// the tables and columns the spa reads and writes there. Not part of the
// company database.
const QList<TableDecl>& hotelStandinTables();
// TFDMSETUPTABLO: the tables of the setup database.
const QList<TableDecl>& setupTables();
// The company database's tables the core uses: the standard module.
inline const QList<TableDecl>& coreTables() { return stdTables(); }

// A column the program adds to a table it does not create.
struct ColumnDecl {
    QString table;
    FieldDecl field;
};
// Columns of the branch's suite database (the hotel's own tables), added
// when missing.
const QList<ColumnDecl>& branchDatabaseColumns();

const TableDecl* findTable(const QList<TableDecl>& tables, const QString& name);
// A table of any schema data module (company modules first, then setup).
const TableDecl* findDeclaredTable(const QString& name);

} // namespace morvian::schema
