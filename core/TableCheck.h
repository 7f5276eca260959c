#pragma once
// Bringing one declared table up to its declaration.
#include "TMorvianDB.h"
#include "schema/TableDecl.h"

namespace morvian {

// Creates the table when missing, restarts an integer key's counter from the
// highest key in use, makes sure of its indexes, adds missing columns and
// widens short ones. False when a statement failed.
bool CheckTable(const schema::TableDecl& table, TMorvianDB& conn);

} // namespace morvian
