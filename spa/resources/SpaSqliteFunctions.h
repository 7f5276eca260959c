#pragma once
// The spa's functions for report designs on SQLite, registered on every
// connection: FN_HIZMETGOREVLI, FN_HIZMETMEKAN, FN_HIZMETALET and
// FN_PAKETHIZMET, each taking a service number and giving names joined
// with ", ". (PostgreSQL has them as SQL functions.)
struct sqlite3;

namespace morvian::spa {

bool registerSpaSqliteFunctions(sqlite3* handle);

} // namespace morvian::spa
