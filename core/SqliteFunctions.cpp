#include "SqliteFunctions.h"
#include "Dialect.h"
#include "TurkishText.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>
#include <cmath>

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

// Runs a one-row query on the function's own connection; false when it
// could not be prepared (the error is left on the context).
static bool firstRow(sqlite3_context* ctx, sqlite3_stmt*& st, const char* sql)
{
    sqlite3* h = sqlite3_context_db_handle(ctx);
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(h), -1);
        sqlite3_finalize(st);
        st = nullptr;
        return false;
    }
    return true;
}

static QString textOf(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// FNGET_KUR(day, currency, rate number 1..4): 1 for the local currency
// ("SPA"/"Yerel Para Birimi" of any program, 'TL' by default) and for an
// empty one; else that rate of the currency's latest DOVIZISL row on or
// before the day, to four decimals; null when there is none.
static void rateOfDay(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 3) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString currency = textOf(argv[1]);
    if (currency.isEmpty()) {
        sqlite3_result_double(ctx, 1.0);
        return;
    }
    sqlite3_stmt* st = nullptr;
    QString local = QStringLiteral("TL");
    // Without the settings table the default stands.
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx),
                           "SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = 'SPA' AND KEYNAME = 'Yerel Para Birimi' "
                           "ORDER BY CONFIGID LIMIT 1",
                           -1, &st, nullptr)
        == SQLITE_OK) {
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
            const QString v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                                sqlite3_column_bytes(st, 0));
            if (!v.isEmpty())
                local = v;
        }
    }
    sqlite3_finalize(st);
    st = nullptr;
    if (currency == local) {
        sqlite3_result_double(ctx, 1.0);
        return;
    }
    const int kind = sqlite3_value_type(argv[2]) == SQLITE_NULL ? 0 : sqlite3_value_int(argv[2]);
    static const char* const queries[] = {
        "SELECT KUR1 FROM DOVIZISL WHERE KODU = ?1 AND TARIH <= ?2 ORDER BY TARIH DESC, ID DESC LIMIT 1",
        "SELECT KUR2 FROM DOVIZISL WHERE KODU = ?1 AND TARIH <= ?2 ORDER BY TARIH DESC, ID DESC LIMIT 1",
        "SELECT KUR3 FROM DOVIZISL WHERE KODU = ?1 AND TARIH <= ?2 ORDER BY TARIH DESC, ID DESC LIMIT 1",
        "SELECT KUR4 FROM DOVIZISL WHERE KODU = ?1 AND TARIH <= ?2 ORDER BY TARIH DESC, ID DESC LIMIT 1"};
    if (kind < 1 || kind > 4) {
        sqlite3_result_null(ctx);
        return;
    }
    // Days are stored as "yyyy-MM-dd HH:mm:ss" text; the argument is brought
    // to the same form so that a plain date compares as midnight.
    const QString dayText = textOf(argv[0]);
    const QDateTime day = Dialect::dateTimeFromDb(dayText);
    const QByteArray dayKey = (day.isValid() ? Dialect::toDb(day).toString() : dayText).toUtf8();
    const QByteArray code = currency.toUtf8();
    if (!firstRow(ctx, st, queries[kind - 1]))
        return;
    sqlite3_bind_text(st, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, dayKey.constData(), dayKey.size(), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        sqlite3_result_double(ctx, std::round(sqlite3_column_double(st, 0) * 10000.0) / 10000.0);
    else if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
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
    ok = ok && sqlite3_create_function_v2(h, "FNGET_KUR", 3, SQLITE_UTF8, nullptr, rateOfDay, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_collation_v2(h, "TRNOCASE", SQLITE_UTF8, nullptr, trNoCase, nullptr) == SQLITE_OK;
    return ok;
}

} // namespace morvian
