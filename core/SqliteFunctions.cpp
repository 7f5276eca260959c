#include "SqliteFunctions.h"
#include "TurkishText.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace morvian {

static void caseFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool upper)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QString s = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    const QByteArray out = (upper ? turkishUpper(s) : turkishLower(s)).toUtf8();
    sqlite3_result_text(ctx, out.constData(), out.size(), SQLITE_TRANSIENT);
}

static void trUpper(sqlite3_context* c, int n, sqlite3_value** v) { caseFunction(c, n, v, true); }
static void trLower(sqlite3_context* c, int n, sqlite3_value** v) { caseFunction(c, n, v, false); }

static int trNoCase(void*, int n1, const void* s1, int n2, const void* s2)
{
    const QString a = turkishUpper(QString::fromUtf8(static_cast<const char*>(s1), n1));
    const QString b = turkishUpper(QString::fromUtf8(static_cast<const char*>(s2), n2));
    return QString::compare(a, b);
}

// FN_READEXEINI(program, section, key): the first CONFIG value, empty for a
// null value, null when there is no row. Never inserts a default.
static void readExeIni(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3* h = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* st = nullptr;
    if (argc != 3
        || sqlite3_prepare_v2(h,
                              "SELECT VALUESTR FROM CONFIG WHERE PROGNAME=?1 AND SECTIONSTR=?2 AND KEYNAME=?3 "
                              "ORDER BY CONFIGID LIMIT 1",
                              -1, &st, nullptr)
            != SQLITE_OK) {
        sqlite3_finalize(st);
        sqlite3_result_null(ctx);
        return;
    }
    for (int i = 0; i < 3; ++i)
        sqlite3_bind_value(st, i + 1, argv[i]);
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_result_text(ctx, t ? t : "", t ? sqlite3_column_bytes(st, 0) : 0, SQLITE_TRANSIENT);
    } else {
        sqlite3_result_null(ctx);
    }
    sqlite3_finalize(st);
}

bool registerSqliteFunctions(QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return false;
    auto* h = *static_cast<sqlite3* const*>(v.data());
    if (!h)
        return false;
    sqlite3_extended_result_codes(h, 1);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    bool ok = sqlite3_create_function_v2(h, "TRUPPER", 1, flags, nullptr, trUpper, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(h, "TRLOWER", 1, flags, nullptr, trLower, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(h, "FN_READEXEINI", 3, SQLITE_UTF8, nullptr, readExeIni, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_collation_v2(h, "TRNOCASE", SQLITE_UTF8, nullptr, trNoCase, nullptr) == SQLITE_OK;
    return ok;
}

} // namespace morvian
