#pragma once
// Upgrades of a database's data and shape that must happen once, as numbered
// steps. The table SCHEMA_VERSION holds one row per step the database has
// had; a start runs the steps it lacks, in order, each in one transaction
// with its row, so that a step is done once on each database even when
// several desks start together. Steps are written so that running one again
// changes nothing (databases from before the steps may have had their work).
#include "TMorvianDB.h"

#include <QList>
#include <functional>

namespace morvian {

struct SchemaMigration {
    int version;
    QString description;  // one line: what the step does
    // False when the step failed: it stays due and later steps wait.
    std::function<bool(TMorvianDB&)> run;
};

// The program's steps, numbered from 1 without gaps.
const QList<SchemaMigration>& SchemaMigrations();
// The highest step the database has had (0 for none).
int SchemaVersion(TMorvianDB& conn);
// Runs the steps the database lacks; returns the version it then has.
int RunSchemaMigrations(TMorvianDB& conn, const QList<SchemaMigration>& steps = SchemaMigrations());

// Adds the declared columns whose table exists and lacks them. Each database
// (by its connection string) is looked at once in a run of the program.
void EnsureDeclaredColumns(const QList<schema::ColumnDecl>& columns, TMorvianDB& conn);

} // namespace morvian
