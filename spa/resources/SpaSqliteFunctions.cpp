/*
 * Lets SQL on a SQLite connection call functions that turn a service number into a list of names.
 * One C callback serves every function: registration hands it the function's query as user data,
 * and each call prepares that query on the calling connection, binds the single argument and joins
 * the rows. An argument that matches nothing, NULL included, gives an empty string.
 */
#include "SpaSqliteFunctions.h"

#include <sqlite3.h>

#include <memory>

namespace morvian::spa {

namespace {

struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Each function is one query over the service number; its first column's
// values are joined with ", ".
void joinedNames(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* sql = static_cast<const char*>(sqlite3_user_data(ctx));
    // SQLite leaves this null when preparing fails, and finalizing null does nothing.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx), sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
        return;
    }
    Statement st(raw);
    sqlite3_bind_value(st.get(), 1, argv[0]);
    std::string out;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        // A NULL name is skipped, so it leaves no stray separator.
        if (!text)
            continue;
        if (!out.empty())
            out += ", ";
        out += text;
    }
    if (rc != SQLITE_DONE) {
        sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
        return;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, because out is destroyed on return.
    sqlite3_result_text(ctx, out.c_str(), int(out.size()), SQLITE_TRANSIENT);
}

struct Function {
    const char* name;
    const char* sql;
};

// In FN_PAKETHIZMET J.key is the position in PAKETICERIK, so a package "12, 7" names service 12
// before 7. SPLIT_JSON is not built into SQLite and must exist on the connection when the function
// runs.
const Function kFunctions[] = {
    {"FN_HIZMETGOREVLI", "SELECT R.GOREVLIADI FROM KRHIZMETGOREVLI P JOIN KRGOREVLI R ON R.GOREVLIID = P.GOREVLIID "
                         "WHERE P.HIZMETID = ? AND R.AKTIF = 1 ORDER BY P.RECID"},
    {"FN_HIZMETMEKAN", "SELECT R.MEKANADI FROM KRMEKANHIZMET P JOIN KRMEKAN R ON R.MEKANID = P.MEKANID "
                       "WHERE P.HIZMETID = ? AND R.AKTIF = 1 ORDER BY P.RECID"},
    {"FN_HIZMETALET", "SELECT R.ALETADI FROM KRHIZMETALET P JOIN KRALET R ON R.ALETID = P.ALETID "
                      "WHERE P.HIZMETID = ? AND R.AKTIF = 1 ORDER BY P.RECID"},
    {"FN_PAKETHIZMET", "SELECT K.HIZMETADI FROM KRHIZMET H, json_each(SPLIT_JSON(REPLACE(H.PAKETICERIK, ' ', ''), ',')) J "
                       "JOIN KRHIZMET K ON CAST(K.HIZMETID AS TEXT) = J.value WHERE H.HIZMETID = ? ORDER BY J.key"},
};

} // namespace

bool registerSpaSqliteFunctions(sqlite3* handle)
{
    bool ok = true;
    // After the first failure, ok stays false and the remaining functions are not registered.
    for (const Function& f : kFunctions)
        ok = ok && sqlite3_create_function_v2(handle, f.name, 1, SQLITE_UTF8, const_cast<char*>(f.sql), joinedNames,
                                              nullptr, nullptr, nullptr) == SQLITE_OK;
    return ok;
}

} // namespace morvian::spa
