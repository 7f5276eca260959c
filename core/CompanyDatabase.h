#pragma once
// Making a new company database from the database window.
#include <QString>

namespace morvian {

class TFSDM;

// A new company database: a SQLite file DB/<name>.sqlite, or a schema of the
// installation database on PostgreSQL, with every table and object, listed
// in SIRKETLER of the setup database. Without a name the user is asked.
// True when it was made.
bool CreateCompanyDatabase(TFSDM& desk, const QString& name = QString());

} // namespace morvian
