#pragma once
// Keeping the company database up to date as a whole: checking the tables
// of the schema data modules, installing the program's database objects,
// the general maintenance ("Genel Bakım"), the start-up's share of it and
// new company databases.
#include "Schema.h"
#include "TableCheck.h"

#include <functional>

namespace morvian {


// ------------------------------------------------------- database objects

// An installer of one view, function, procedure, trigger, column or one-off
// statement. It reads its own once-only flag, so running it when nothing is
// due costs one cached flag read.
using SchemaObjectInstaller = std::function<void(TMorvianDB&)>;
struct SchemaObject {
    QString name;
    SchemaObjectInstaller install;
};
// The core's own objects: FN_READEXEINI, FNGET_KUR, the counter procedures,
// LOGLISTESI, QUYEADSOYAD, UYEISLEM.FATURALANAN and log_table_user_lenght.
QList<SchemaObject> CoreSchemaObjects();
// Adds an object after the core's ones (a registered name is replaced in
// place). Modules register theirs before the data module starts; objects
// that read others are registered after them.
void RegisterSchemaObject(const QString& name, SchemaObjectInstaller install);
QStringList SchemaObjectNames();
// Runs every installer in order; each does what its flag says is due.
void InstallSchemaObjects(TMorvianDB& conn);

// ------------------------------------------------------------ tables

// CheckTable of every table of a schema data module; with SAYACLAR comes the
// counter procedure SPREADID2 (version "2 " + connection name).
void CheckDataModule(const QList<schema::TableDecl>& tables, TMorvianDB& conn);
// UYE_AYSONU: the month ends from 30 November 1999 to 30 November 2100
// (1,213 rows), written in one transaction when the table is empty.
void FillMonthEnds(TMorvianDB& conn);

// ------------------------------------------------------------ maintenance

// "Genel Bakım" on the company database: every once-only flag of the program
// is cleared and everything runs again.
void GeneralMaintenance(TMorvianDB& db);
// The start-up's share: a database without CONFIG is new and gets every table
// and one full maintenance run; a known one only what its flags say is due
// (and the declared tables it lacks).
void MaintainDatabaseAtStart(TMorvianDB& conn);

} // namespace morvian
