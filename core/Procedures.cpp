/*
 * Keeps one table of procedure bodies for the whole process and runs them on the caller's
 * connection. The table is built with the three counter bodies on first use; RegisterProcedure
 * adds to it and CallProcedure looks a body up and runs it. The public functions all upper-case
 * the name, so its case does not matter.
 */
#include "Procedures.h"
#include "QueryOps.h"

#include <QHash>

namespace morvian {

namespace {

// An argument left out reads as an empty string, so SPREADID2 can be called with the table name
// alone.
QString arg(const QVariantList& args, int i) { return i < args.size() ? args[i].toString() : QString(); }

QHash<QString, ProcedureBody>& registry()
{
    static QHash<QString, ProcedureBody> procedures = [] {
        QHash<QString, ProcedureBody> p;
        // @TNAME, @FIELDNAME: seeded from the table's highest key.
        p.insert(QStringLiteral("SPREADID2"), [](TMorvianDB& db, const QVariantList& a) -> QVariant {
            return SPREADID2(db, arg(a, 0), arg(a, 1));
        });
        // @TNAME / @TABLENAME: 1 for a new counter, then the stored number,
        // read and advanced in one step.
        p.insert(QStringLiteral("SPREADID"), [](TMorvianDB& db, const QVariantList& a) -> QVariant {
            return NextCounter(db, arg(a, 0));
        });
        p.insert(QStringLiteral("SP_SAYAC_BUL"), [](TMorvianDB& db, const QVariantList& a) -> QVariant {
            return NextCounter(db, arg(a, 0));
        });
        return p;
    }();
    return procedures;
}

} // namespace

// insert overwrites, so registering "spreadid" later replaces the built-in SPREADID.
void RegisterProcedure(const QString& name, ProcedureBody body) { registry().insert(name.toUpper(), std::move(body)); }

bool ProcedureRegistered(const QString& name) { return registry().contains(name.toUpper()); }

QVariant CallProcedure(TMorvianDB& conn, const QString& name, const QVariantList& args)
{
    const auto it = registry().constFind(name.toUpper());
    if (it == registry().constEnd()) {
        ReportError(conn.settingsHome(), QStringLiteral("Prosedür bulunamadı: ") + name);
        return {};
    }
    return it.value()(conn, args);
}

} // namespace morvian
