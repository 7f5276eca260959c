#include "SqliteFunctions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include "Dialect.h"
#include "TurkishText.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>
#include <cctype>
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
//
// It runs once per row of the SELECT that calls it, so its statements are
// prepared once per connection and kept until the connection closes, and
// the local currency is read again only after the database changed.
namespace {

struct RateLookupStatements {
    sqlite3_stmt* local = nullptr;
    sqlite3_stmt* rate[4] = {};
    QString localCode;
    bool localRead = false;
    sqlite3_int64 changesSeen = -1;
    sqlite3_stmt* version = nullptr;
    sqlite3_int64 versionSeen = -1;

    ~RateLookupStatements()
    {
        sqlite3_finalize(local);
        sqlite3_finalize(version);
        for (sqlite3_stmt* st : rate)
            sqlite3_finalize(st);
    }
};

QMutex g_rateLookupMutex;
QHash<sqlite3*, RateLookupStatements*> g_rateLookups;

// A kept statement, prepared on first use; null (error on the context) when
// it cannot be prepared.
sqlite3_stmt* kept(sqlite3_context* ctx, sqlite3_stmt*& st, const char* sql)
{
    if (!st) {
        sqlite3* h = sqlite3_context_db_handle(ctx);
        if (sqlite3_prepare_v3(h, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            sqlite3_result_error(ctx, sqlite3_errmsg(h), -1);
            sqlite3_finalize(st);
            st = nullptr;
        }
    }
    return st;
}

QString localCurrency(sqlite3_context* ctx, RateLookupStatements& c)
{
    sqlite3* h = sqlite3_context_db_handle(ctx);
    // Writes of this connection move the change count; commits of others
    // move the data version.
    sqlite3_int64 version = -1;
    if (sqlite3_stmt* st = kept(ctx, c.version, "PRAGMA data_version")) {
        if (sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
    }
    const sqlite3_int64 changes = sqlite3_total_changes64(h);
    if (c.localRead && changes == c.changesSeen && version == c.versionSeen)
        return c.localCode;
    QString local = QStringLiteral("TL");
    // Without the settings table the default stands.
    if (sqlite3_stmt* st = kept(ctx, c.local,
                                "SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = 'SPA' AND KEYNAME = 'Yerel Para Birimi' "
                                "ORDER BY CONFIGID LIMIT 1")) {
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
            const QString v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                                sqlite3_column_bytes(st, 0));
            if (!v.isEmpty())
                local = v;
        }
        sqlite3_reset(st);
    }
    c.localCode = local;
    c.localRead = true;
    c.changesSeen = changes;
    c.versionSeen = version;
    return local;
}

} // namespace

// The day argument in the stored "yyyy-MM-dd HH:mm:ss" form.
static QByteArray dayKeyOf(sqlite3_value* v)
{
    const QByteArray raw(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    auto plain = [&](int length) {
        static const char pattern[] = "dddd-dd-dd dd:dd:dd";
        for (int i = 0; i < length; ++i)
            if (pattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(raw[i])) : raw[i] != pattern[i])
                return false;
        return true;
    };
    if (raw.size() == 19 && plain(19))
        return raw;
    if (raw.size() == 10 && plain(10))
        return raw + " 00:00:00";
    const QString text = QString::fromUtf8(raw);
    const QDateTime day = Dialect::dateTimeFromDb(text);
    return (day.isValid() ? Dialect::toDb(day).toString() : text).toUtf8();
}

static void rateOfDay(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* cache = static_cast<RateLookupStatements*>(sqlite3_user_data(ctx));
    if (argc != 3 || !cache) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString currency = textOf(argv[1]);
    if (currency.trimmed().isEmpty() || currency == localCurrency(ctx, *cache)) {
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
    // Stored days, the usual argument, are taken as they are: parsing a
    // date text costs more than the lookup itself.
    const QByteArray dayKey = dayKeyOf(argv[0]);
    const QByteArray code = currency.toUtf8();
    sqlite3_stmt* st = kept(ctx, cache->rate[kind - 1], queries[kind - 1]);
    if (!st)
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
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

// SPLIT_JSON(text, delimiter): the non-empty pieces as a JSON array of
// texts, for json_each; an empty or null text gives "[]".
static void splitJson(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const auto* delimiter = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    QJsonArray pieces;
    if (text && delimiter && *delimiter) {
        const QString sep = QString::fromUtf8(delimiter).left(1);
        for (const QString& piece : QString::fromUtf8(text).split(sep, Qt::SkipEmptyParts))
            pieces.append(piece);
    }
    const QByteArray json = QJsonDocument(pieces).toJson(QJsonDocument::Compact);
    sqlite3_result_text(ctx, json.constData(), json.size(), SQLITE_TRANSIENT);
}

QList<SqliteFunctionRegistrar>& sqliteFunctionRegistrars()
{
    static QList<SqliteFunctionRegistrar> list;
    return list;
}

static sqlite3* handleOf(QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

void releaseSqliteFunctions(QSqlDatabase& db)
{
    sqlite3* h = db.isValid() && db.isOpen() ? handleOf(db) : nullptr;
    if (!h)
        return;
    QMutexLocker lock(&g_rateLookupMutex);
    delete g_rateLookups.take(h);
}

bool registerSqliteFunctions(QSqlDatabase& db)
{
    sqlite3* h = handleOf(db);
    if (!h)
        return false;
    sqlite3_extended_result_codes(h, 1);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    bool ok = sqlite3_create_function_v2(h, "TRUPPER", 1, flags, nullptr, trUpper, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(h, "TRLOWER", 1, flags, nullptr, trLower, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(h, "FN_READEXEINI", 3, SQLITE_UTF8, nullptr, readExeIni, nullptr, nullptr, nullptr) == SQLITE_OK;
    auto* rates = new RateLookupStatements;
    {
        QMutexLocker lock(&g_rateLookupMutex);
        delete g_rateLookups.take(h);
        g_rateLookups.insert(h, rates);
    }
    ok = ok && sqlite3_create_function_v2(h, "FNGET_KUR", 3, SQLITE_UTF8, rates, rateOfDay, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_collation_v2(h, "TRNOCASE", SQLITE_UTF8, nullptr, trNoCase, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(h, "SPLIT_JSON", 2, flags, nullptr, splitJson, nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const SqliteFunctionRegistrar& more : sqliteFunctionRegistrars())
        ok = ok && more(h);
    return ok;
}

} // namespace morvian
