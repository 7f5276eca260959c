#pragma once
// The process's one desk, for windows and the program shell: the running
// data module (FSDM) and the short forms of the core services that windows
// call without naming a connection. Each short form runs the core service on
// the desk's company connection (or the one given) and its session. Code
// below the framework never uses these: it is handed its connection.
#include "core/Counters.h"
#include "core/Passwords.h"
#include "core/Procedures.h"
#include "core/QueryOps.h"
#include "core/Rights.h"
#include "core/Schema.h"
#include "core/CompanyDatabase.h"
#include "core/SchemaMaintenance.h"
#include "core/Settings.h"
#include "core/TFSDM.h"

namespace morvian {

class TDDSet;

// The process's data module; null before start-up and after shut-down.
extern TFSDM* FSDM;

// Makes a data module the process's desk for the holder's lifetime.
class CurrentDesk {
public:
    explicit CurrentDesk(TFSDM& desk);
    ~CurrentDesk();
    CurrentDesk(const CurrentDesk&) = delete;
    CurrentDesk& operator=(const CurrentDesk&) = delete;

private:
    TFSDM* m_previous;
};

// The session of the running data module; defaults before it starts
// (windows may be made before, e.g. at start-up or in tests).
Session& CurrentSession();

// ------------------------------------------------------------ settings
void ReadConfig(const QString& section, const QString& key, const QString& def, QString& value,
                const QString& program = QString());
QString ReadConfigStr(const QString& section, const QString& key, const QString& def = QString(),
                      const QString& program = QString());
bool ReadConfigOn(const QString& section, const QString& key, bool def);
int ReadConfigInt(const QString& section, const QString& key, int def);
void WriteConfig(const QString& section, const QString& key, const QString& value, const QString& program = QString());
QString ReadMachineConfigStr(const QString& section, const QString& key, const QString& def = QString());
void WriteMachineConfig(const QString& section, const QString& key, const QString& value);
QString ReadDatabaseIniStr(const QString& section, const QString& key, const QString& def = QString());
bool WriteDatabaseIni(const QString& section, const QString& key, const QString& value);
QString DatabaseIniPath();
bool ConfigCacheLookup(const QString& section, const QString& key, QString& value);
void ConfigCacheClear();

// ------------------------------------------------------------ queries
SqlResult OpenSql(const QString& text, const QVariantList& binds = {}, TMorvianDB* conn = nullptr);
int ExecSql(const QString& text, const QVariantList& binds = {});
SqlResult ExecSqlQuiet(const QString& text, const QVariantList& binds = {}, TMorvianDB* conn = nullptr);
bool OpenReportSql(SqlResult& out, const QString& text, const QVariantList& binds = {});
bool SqlExists(const QString& text, const QVariantList& binds = {});
bool OpenSqlInto(SqlResult& out, const QString& text, const QVariantList& binds = {}, TMorvianDB* conn = nullptr);
QString SqlLookup(const QString& text, const QVariantList& binds = {}, TMorvianDB* conn = nullptr);
double SqlLookupFloat(const QString& text, const QVariantList& binds = {});
int SqlLookupInt(const QString& text, const QVariantList& binds = {});
void ReportError(const QString& text);
void WriteErrorLog(const QString& text);

// ------------------------------------------------------------ counters and audit
int NextCounter(const QString& name, TMorvianDB* conn = nullptr);
int SPREADID2(const QString& tableName, const QString& fieldName = QString(), TMorvianDB* conn = nullptr);
void RepairCounter(const QString& table, const QString& field, const QString& table2 = QString(),
                   const QString& field2 = QString());
void WriteLog(const QString& table, const QString& recordNo, const QString& operation, const QString& change);
QVariant CallProcedure(const QString& name, const QVariantList& args = {}, TMorvianDB* conn = nullptr);

// ------------------------------------------------------------ schema
QString VersionComment(const QString& version, bool procedure = false);
void GeneralMaintenance();
bool CreateCompanyDatabase(const QString& name = QString());

// ------------------------------------------------------------ rights and passwords
bool HasRight(const QString& group, const QString& form, QChar digit);
QString RightsText(const QString& group, const QString& form);
inline bool HasListRight(const QString& g, const QString& f) { return HasRight(g, f, QLatin1Char(RightList)); }
inline bool HasEditRight(const QString& g, const QString& f) { return HasRight(g, f, QLatin1Char(RightChange)); }
inline bool HasDeleteRight(const QString& g, const QString& f) { return HasRight(g, f, QLatin1Char(RightDelete)); }
inline bool HasSelectRight(const QString& g, const QString& f) { return HasRight(g, f, QLatin1Char(RightSelect)); }
bool AskSystemPassword();
bool AskNamedPassword(const QString& name, const QString& def = QString());
void SetStoredPassword(const QString& section, const QString& key, const QString& password);

// ------------------------------------------------------------ balances
// The debit and credit totals of a dataset's rows: every row its conditions
// give (fetched or not), summed by the engine and rounded once to cents,
// never by walking the rows. Fields are the dataset's own data fields; a
// field it does not have, or a failed sum, gives false (BorcHesapla: 0).
// The debit total over rows whose DEPTTUR is not "A" (when the dataset has
// that field), minus the credit total when a credit field is given.
Money BorcHesapla(TDDSet& ds, const QString& debitField, const QString& creditField = QString());
// "Bakiye : " + debit - credit, in the currency format with two decimals.
bool BorcHesapla2(TDDSet& ds, const QString& debitField, QString& text, const QString& creditField = QString());
// "Borç :" + debit + "  Alacak :" + credit + "  Bakiye :" + the difference.
bool BABHesapla(TDDSet& ds, const QString& debitField, QString& text, const QString& creditField = QString());

// ------------------------------------------------------------ selected member
// The member (UYEID as text) the main window chose for the account entry;
// the entry dialog reads it when it opens and clears it when it closes.
QString& SelectedMemberId();

} // namespace morvian
