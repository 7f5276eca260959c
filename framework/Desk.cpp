/*
 * Gives callers short forms that work on the current desk, FSDM, without being handed a
 * connection. Most only pick the desk's connection, session or module code and pass it to the
 * overload of the same name that takes it as first argument. Without a desk they differ: settings
 * reads and writes have a fallback here, rights and version comments run on a bare connection, and
 * forms that use desk() directly need a desk to be set. The balance functions at the end use the
 * dataset's own connection instead and let the database do the adding.
 */
#include "Desk.h"

#include "ListTotals.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messages.h"
#include "core/TDDSet.h"

namespace morvian {

TFSDM* FSDM = nullptr;

// Makes a desk current for the guard's lifetime and then brings back the one before, so guards can
// be nested. They must end in reverse order of creation, or FSDM is left on the wrong desk. The
// desk is not owned and must outlive its guard.
CurrentDesk::CurrentDesk(TFSDM& desk) : m_previous(FSDM) { FSDM = &desk; }

CurrentDesk::~CurrentDesk() { FSDM = m_previous; }

Session& CurrentSession()
{
    // Without a desk, callers share this one session. What is written to it stays there and does
    // not pass to a desk set later.
    static Session none;
    return FSDM ? FSDM->session : none;
}

namespace {

// Needs a desk: FSDM is not checked here, so callers either test it first or may run only while a
// desk is current.
TMorvianDB& desk() { return FSDM->DB; }

// A connection given by the caller wins, and then no desk is needed; null means the desk's own.
TMorvianDB& on(TMorvianDB* conn) { return conn ? *conn : FSDM->DB; }

// What the short forms fall back to before a data module runs: a connection
// of no desk (no session, the SQLite dialect), never opened.
TMorvianDB& deskOrBare()
{
    static TMorvianDB bare(QStringLiteral("NoDesk"));
    return FSDM ? FSDM->DB : bare;
}

int moduleCode() { return CurrentSession().ModuleCode; }

} // namespace

// ------------------------------------------------------------ settings

void ReadConfig(const QString& section, const QString& key, const QString& def, QString& value, const QString& program)
{
    // Without a desk, value keeps what the caller put in it; def is not assigned. The returning
    // forms below hand back def instead.
    if (FSDM)
        ReadConfig(desk(), section, key, def, value, program);
}

QString ReadConfigStr(const QString& section, const QString& key, const QString& def, const QString& program)
{
    return FSDM ? ReadConfigStr(desk(), section, key, def, program) : def;
}

bool ReadConfigOn(const QString& section, const QString& key, bool def)
{
    return FSDM ? ReadConfigOn(desk(), section, key, def) : def;
}

int ReadConfigInt(const QString& section, const QString& key, int def)
{
    return FSDM ? ReadConfigInt(desk(), section, key, def) : def;
}

void WriteConfig(const QString& section, const QString& key, const QString& value, const QString& program)
{
    // Without a desk the setting is dropped silently.
    if (FSDM)
        WriteConfig(desk(), section, key, value, program);
}

QString ReadMachineConfigStr(const QString& section, const QString& key, const QString& def)
{
    return FSDM ? ReadMachineConfigStr(desk(), section, key, def) : def;
}

void WriteMachineConfig(const QString& section, const QString& key, const QString& value)
{
    if (FSDM)
        WriteMachineConfig(desk(), section, key, value);
}

QString ReadDatabaseIniStr(const QString& section, const QString& key, const QString& def)
{
    // The ini forms go by module code rather than connection, so they can be called before a desk
    // is set, with the code of the empty session.
    return ReadDatabaseIniStr(moduleCode(), section, key, def);
}

bool WriteDatabaseIni(const QString& section, const QString& key, const QString& value)
{
    return WriteDatabaseIni(moduleCode(), section, key, value);
}

QString DatabaseIniPath() { return DatabaseIniPath(moduleCode()); }

bool ConfigCacheLookup(const QString& section, const QString& key, QString& value)
{
    // False without a desk, and value is then left alone.
    return FSDM && ConfigCacheLookup(desk(), section, key, value);
}

void ConfigCacheClear()
{
    if (FSDM)
        ConfigCacheClear(desk());
}

// ------------------------------------------------------------ queries

SqlResult OpenSql(const QString& text, const QVariantList& binds, TMorvianDB* conn)
{
    return OpenSql(on(conn), text, binds);
}

int ExecSql(const QString& text, const QVariantList& binds) { return ExecSql(desk(), text, binds); }

SqlResult ExecSqlQuiet(const QString& text, const QVariantList& binds, TMorvianDB* conn)
{
    return ExecSqlQuiet(on(conn), text, binds);
}

bool OpenReportSql(SqlResult& out, const QString& text, const QVariantList& binds)
{
    return OpenReportSql(desk(), out, text, binds);
}

bool SqlExists(const QString& text, const QVariantList& binds) { return SqlExists(desk(), text, binds); }

bool OpenSqlInto(SqlResult& out, const QString& text, const QVariantList& binds, TMorvianDB* conn)
{
    return OpenSqlInto(on(conn), out, text, binds);
}

QString SqlLookup(const QString& text, const QVariantList& binds, TMorvianDB* conn)
{
    return SqlLookup(on(conn), text, binds);
}

double SqlLookupFloat(const QString& text, const QVariantList& binds) { return SqlLookupFloat(desk(), text, binds); }

int SqlLookupInt(const QString& text, const QVariantList& binds) { return SqlLookupInt(desk(), text, binds); }

void ReportError(const QString& text)
{
    // Before a desk is set the error is still shown and logged, with an empty user code.
    if (FSDM) {
        ReportError(desk(), text);
    } else {
        ShowError(text);
        WriteErrorLog(text, QString());
    }
}

void WriteErrorLog(const QString& text) { WriteErrorLog(text, CurrentSession().UserCode); }

// ------------------------------------------------------------ counters and audit

int NextCounter(const QString& name, TMorvianDB* conn) { return NextCounter(on(conn), name); }

int SPREADID2(const QString& tableName, const QString& fieldName, TMorvianDB* conn)
{
    return SPREADID2(on(conn), tableName, fieldName);
}

void RepairCounter(const QString& table, const QString& field, const QString& table2, const QString& field2)
{
    RepairCounter(desk(), table, field, table2, field2);
}

void WriteLog(const QString& table, const QString& recordNo, const QString& operation, const QString& change)
{
    WriteLog(desk(), table, recordNo, operation, change);
}

QVariant CallProcedure(const QString& name, const QVariantList& args, TMorvianDB* conn)
{
    return CallProcedure(on(conn), name, args);
}

// ------------------------------------------------------------ schema

QString VersionComment(const QString& version, bool procedure)
{
    return VersionComment(deskOrBare(), version, procedure);
}

void GeneralMaintenance() { GeneralMaintenance(desk()); }

// Takes the whole desk, not just its connection, so one must be current.
bool CreateCompanyDatabase(const QString& name) { return CreateCompanyDatabase(*FSDM, name); }

// ------------------------------------------------------------ rights and passwords

bool HasRight(const QString& group, const QString& form, QChar digit)
{
    // The rights and password forms have no default of their own: without a desk the overload
    // still runs, on the bare connection, and its answer is returned.
    return HasRight(deskOrBare(), group, form, digit);
}

QString RightsText(const QString& group, const QString& form) { return RightsText(deskOrBare(), group, form); }

bool AskSystemPassword() { return AskSystemPassword(deskOrBare()); }

bool AskNamedPassword(const QString& name, const QString& def) { return AskNamedPassword(deskOrBare(), name, def); }

void SetStoredPassword(const QString& section, const QString& key, const QString& password)
{
    SetStoredPassword(deskOrBare(), section, key, password);
}

// ------------------------------------------------------------ balances

namespace {

// Debit and credit totals of the dataset's rows; nothing when a field is
// not one of its data fields or the sum fails.
std::optional<QPair<Money, Money>> debitCredit(TDDSet& ds, const QString& debitField, const QString& creditField,
                                               bool skipCreditRows)
{
    TMorvianDB* db = ds.connection();
    // The names go into the SQL text, so each must be a data field of the dataset and a plain
    // identifier. An empty credit field is allowed and means debit only.
    auto dataField = [&ds](const QString& name) {
        const TField* f = ds.field(name);
        return f && f->isData && Dialect::isPlainIdentifier(name);
    };
    if (!db || !dataField(debitField) || (!creditField.isEmpty() && !dataField(creditField)))
        return std::nullopt;
    const Dialect& d = db->dialect();
    // The order of the terms is the order of the sums: debit first, credit second if asked for.
    QList<BalanceTerm> terms{{d.id(debitField), {}, {}, {}}};
    // Rows of the suite's datasets that carry a debit/credit mark count only
    // as debit when they are not marked credit.
    if (skipCreditRows && ds.field(QStringLiteral("DEPTTUR")))
        terms[0].condition = QStringLiteral("COALESCE(R.DEPTTUR, '') <> 'A'");
    if (!creditField.isEmpty())
        terms << BalanceTerm{d.id(creditField), {}, {}, {}};
    QVariantList params;
    // This call fills params, so it must come before BalanceSums() is given them.
    const QString rows = UnlimitedSelectOf(ds, params);
    const std::optional<QList<Money>> sums =
        BalanceSums(*db, QStringLiteral("(") + rows + QStringLiteral(") R"), params, terms);
    if (!sums)
        return std::nullopt;
    return QPair<Money, Money>{sums->at(0), creditField.isEmpty() ? Money() : sums->at(1)};
}

// An amount in the currency format with two decimals ("1.234,56 TL").
QString currencyText(Money amount)
{
    const QString currency = currencyString();
    // Without a currency no trailing space is left.
    return amount.format(2) + (currency.isEmpty() ? QString() : QLatin1Char(' ') + currency);
}

} // namespace

Money BorcHesapla(TDDSet& ds, const QString& debitField, const QString& creditField)
{
    // Debit minus credit, with rows marked credit left out of the debit. Zero can mean a balanced
    // account or a failed sum; the two forms below tell these apart by their result.
    const auto t = debitCredit(ds, debitField, creditField, true);
    return t ? t->first - t->second : Money();
}

bool BorcHesapla2(TDDSet& ds, const QString& debitField, QString& text, const QString& creditField)
{
    // Rows marked credit count here too, unlike in BorcHesapla(). On failure text is left as it
    // was. Debit 1500 and credit 265,44 give a balance of 1.234,56.
    const auto t = debitCredit(ds, debitField, creditField, false);
    if (!t)
        return false;
    text = QStringLiteral("Bakiye : ") + currencyText(t->first - t->second);
    return true;
}

bool BABHesapla(TDDSet& ds, const QString& debitField, QString& text, const QString& creditField)
{
    const auto t = debitCredit(ds, debitField, creditField, false);
    if (!t)
        return false;
    // Without a credit field the credit shows as zero and the balance equals the debit.
    text = QStringLiteral("Borç :") + currencyText(t->first) + QStringLiteral("  Alacak :") + currencyText(t->second)
        + QStringLiteral("  Bakiye :") + currencyText(t->first - t->second);
    return true;
}

// ------------------------------------------------------------ selected member

QString& SelectedMemberId()
{
    // One value for the whole process, empty until a caller assigns through the reference. It does
    // not belong to a desk, so changing the current desk leaves it as it is.
    static QString id;
    return id;
}

} // namespace morvian
