#pragma once
// The suite's stored procedures live in the program as C++ services: a body
// registered by name runs on the caller's connection. InstallProcedure
// (Schema.h) still keeps the once-only flag that marks a procedure's version.
#include "TMorvianDB.h"

#include <QVariant>
#include <QVariantList>
#include <functional>

namespace morvian {

// A procedure's body: its arguments in the order of the procedure's
// parameters; the result is its output value (null when it has none).
using ProcedureBody = std::function<QVariant(TMorvianDB&, const QVariantList& args)>;

// Registers (or replaces) a body. The counter procedures SPREADID2,
// SPREADID and SP_SAYAC_BUL are registered from the start.
void RegisterProcedure(const QString& name, ProcedureBody body);
bool ProcedureRegistered(const QString& name);
// Runs a registered procedure on the connection (the company database when
// none is given). An unknown name is reported and gives a null value.
QVariant CallProcedure(TMorvianDB& conn, const QString& name, const QVariantList& args = {});

} // namespace morvian
