/*
 * Creates the hotel-side tables, fills them with made-up rows that come out the same for the same
 * date and guest count, and stores the way to them in the company's SUBELER. BuildHotelStandin
 * opens a connection of its own, prepares schema, tables and view, refills the rows in one
 * transaction and points the branches at the result after the commit. ensureSchema and fill work
 * on that new connection, pointBranches on the company's. The helpers share one StandinResult: a
 * failure leaves its text in error, and an empty error is what success means.
 */
#include "HotelStandin.h"

#include "core/Commands.h"
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Schema.h"
#include "core/Secrets.h"
#include "core/Session.h"
#include "core/TFSDM.h"
#include "core/TMorvianDB.h"
#include "schema/TableDecl.h"

#include <QStringList>
#include <QUuid>

namespace morvian::spa {

namespace {

const QString kStandinSchema = QStringLiteral("hotel_standin");

// The same index picks first name, nationality and sex, so Hans at 7 is ALM. fill writes CINSIYETI
// K for even places and E for odd ones, so a name put in must keep that alternation. Each list
// needs ten entries because fill indexes it modulo 10.
const char* const kFirstNames[] = {"Ayşe", "Mehmet", "Elif", "Can", "Zeynep", "Emre", "Selin", "Hans", "Anna", "John"};
const char* const kSurnames[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Öztürk", "Arslan", "Müller", "Smith", "Ivanova"};
const char* const kNationalities[] = {"TC", "TC", "TC", "TC", "TC", "TC", "TC", "ALM", "ING", "RUS"};

QString fail(StandinResult& r, const QString& what, const SqlError& e)
{
    r.error = what + QStringLiteral(": ") + e.message;
    return r.error;
}

// Turns a failed statement into r.error, headed by the first 40 characters of its SQL. Callers
// chain calls with || and stop at the first false.
bool run(TMorvianDB& db, StandinResult& r, const QString& sql, const QVariantList& binds = {})
{
    const SqlResult x = db.exec(sql, binds);
    if (!x.ok()) {
        fail(r, sql.left(40), x.error);
        return false;
    }
    return true;
}

// Makes the schema if it is missing and sets it as this connection's search path, so the
// unqualified table names used later land there. An identifier cannot be bound, so the name is
// joined into the SQL; BuildHotelStandin lets only plain identifiers through on PostgreSQL.
bool ensureSchema(TMorvianDB& db, const QString& schema, StandinResult& r)
{
    // Only a server has schemas to make (its dialect can ask for one).
    const QString exists = db.dialect().schemaExistsSql();
    if (exists.isEmpty() || schema.isEmpty())
        return true;
    // PostgreSQL folds unquoted names to lower case, so the lookup must use the spelling CREATE
    // SCHEMA will store: Hotel becomes hotel.
    const SqlResult has = db.exec(exists, {schema.toLower()});
    if (!has.ok()) {
        fail(r, QStringLiteral("schema"), has.error);
        return false;
    }
    if (has.isEmpty() && !run(db, r, QStringLiteral("CREATE SCHEMA ") + schema.toLower()))
        return false;
    return run(db, r, QStringLiteral("SET search_path TO ") + schema.toLower());
}

// Empties the tables of whatever database db is connected to, so the target must be one whose rows
// may go. Run it inside a transaction: on a failure midway the deletes have already run, and only
// leaving out the commit keeps the old rows.
bool fill(TMorvianDB& db, int guests, const QDate& today, StandinResult& r)
{
    // Bills, bill lines and folio lines are emptied too, and nothing below refills them.
    for (const char* t : {"ADSSATIR", "ADISYON", "FOLYOISL", "QFO4_REZKISI", "RES", "CIN", "DEPART", "PTARIH", "STOK"})
        if (!run(db, r, QStringLiteral("DELETE FROM ") + QLatin1String(t)))
            return false;
    if (!run(db, r, QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (?)"), {Dialect::toDb(today)}))
        return false;
    const QList<QStringList> departments = {
        {"NAKIT", "Nakit", "A"}, {"KK", "Kredi Kartı", "A"}, {"HAV", "Havale", "A"}, {"CL", "City Ledger", "A"},
        {"SPA", "SPA Gelirleri", "B"}, {"MINI", "Minibar", "B"}, {"REST", "Restoran", "B"}};
    for (const QStringList& d : departments)
        if (!run(db, r, QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR) VALUES (?, ?, ?)"), {d[0], d[1], d[2]}))
            return false;
    const QList<QStringList> stock = {{"1", "SPA", "S001", "Masaj Yağı 100 ml"}, {"2", "SPA", "S002", "Vücut Losyonu"},
                                      {"3", "SPA", "S003", "Bornoz"}, {"4", "SPA", "S004", "Terlik"},
                                      {"5", "BAR", "B001", "Maden Suyu"}};
    for (const QStringList& s : stock)
        if (!run(db, r, QStringLiteral("INSERT INTO STOK (STOKID, GRUP, KODU, ADI, TURU) VALUES (?, ?, ?, ?, 'MAMUL')"),
                 {s[0].toInt(), s[1], s[2], s[3]}))
            return false;
    // The cash folio's room has a stay of its own, always in house.
    int stay = 1;
    if (!run(db, r, QStringLiteral("INSERT INTO CIN (KNO, ODANO) VALUES (?, 'T9999')"), {stay})
        || !run(db, r, QStringLiteral("INSERT INTO RES (KNO, DURUM) VALUES (?, 'I')"), {stay}))
        return false;
    for (int g = 0; g < guests; ++g) {
        ++stay;
        // Two guests share a room, and each twenty guests fill ten rooms: g 0 to 19 gives 101 to
        // 110, g 20 gives 101 + 10 + 80 = 191.
        const QString room = QString::number(101 + g / 2 + (g / 20) * 80);
        const int i = g % 10;
        const QString first = QString::fromUtf8(kFirstNames[i]);
        // 3 and 10 share no factor, so ten guests in a row get ten different surnames. Full names
        // repeat after that: g 1 and g 11 are both Mehmet Şahin, told apart by KNO, MID and VNO.
        const QString last = QString::fromUtf8(kSurnames[(g * 3) % 10]);
        // Arrival lies 0 to 3 days back and departure 1 to 6 days ahead, so every stay covers
        // today; g 5 came yesterday and leaves in six days.
        const QDate in = today.addDays(-(g % 4));
        const QDate out = today.addDays(1 + g % 6);
        // The three tables must agree on the stay number, because the gateway finds a room's stay
        // in CIN, its status in RES and the guest list in QFO4_REZKISI.
        if (!run(db, r, QStringLiteral("INSERT INTO CIN (KNO, ODANO) VALUES (?, ?)"), {stay, room})
            || !run(db, r, QStringLiteral("INSERT INTO RES (KNO, DURUM) VALUES (?, 'I')"), {stay})
            || !run(db, r,
                    QStringLiteral("INSERT INTO QFO4_REZKISI (SIRA, KNO, MID, KLIMITI, KCIN, KCO, BAKIYE, MKARTNO, DURUM, "
                                   "KISI, ODANO, KODU, CITARIHI, COUTTARIHI, GELDI, AYRILDI, ADI, AD, SOYAD, GRUP, VNO, "
                                   "UYRUK, CINSIYETI) VALUES (?, ?, ?, 0, ?, ?, 0, ?, 'I', ?, ?, ?, ?, ?, 1, 0, ?, ?, ?, "
                                   "'', ?, ?, ?)"),
                    {g + 1, stay, 5000 + g, Dialect::toDb(in), Dialect::toDb(out), QString(), 1 + g % 2, room,
                     g % 3 == 0 ? QStringLiteral("WALK IN") : QStringLiteral("TUI"), Dialect::toDb(in),
                     Dialect::toDb(out), first + QLatin1Char(' ') + last, first, last,
                     QStringLiteral("V%1").arg(1000 + g), QString::fromLatin1(kNationalities[i]),
                     i % 2 ? QStringLiteral("E") : QStringLiteral("K")}))
            return false;
    }
    r.guests = guests;
    return true;
}

// Changes the session's branch alone when there is one, else all branches. A company database
// without SUBELER counts as done.
bool pointBranches(TMorvianDB& company, const QString& cs, StandinResult& r)
{
    if (!company.tableExists(QStringLiteral("SUBELER")))
        return true;
    const QString sealed = Secrets::seal(cs);
    // A desk without branches gets one, so that the hotel has a place.
    const SqlResult any = company.exec(QStringLiteral("SELECT COUNT(*) FROM SUBELER"));
    if (any.ok() && any.first().toInt() == 0) {
        r.madeBranch = true;
        return run(company, r, QStringLiteral("INSERT INTO SUBELER (SUBEKODU, SUBEADI, HOTELCONNSTR) VALUES ('MRK', "
                                              "'Merkez', ?)"),
                   {sealed});
    }
    const Session* s = company.session();
    if (s && !s->BranchId.isEmpty())
        return run(company, r, QStringLiteral("UPDATE SUBELER SET HOTELCONNSTR = ? WHERE SUBEID = ?"),
                   {sealed, s->BranchId.toInt()});
    return run(company, r, QStringLiteral("UPDATE SUBELER SET HOTELCONNSTR = ?"), {sealed});
}

} // namespace

QString defaultStandinTarget(TMorvianDB& company)
{
    ConnectionString cs = company.connectionString();
    if (cs.isPostgres()) {
        cs.set(QStringLiteral("schema"), kStandinSchema);
        return cs.toString();
    }
    return QStringLiteral("driver=QSQLITE;file=DB/HOTEL.sqlite");
}

// The order matters: schema before tables, tables before the view, rows committed before a branch
// points at them. A failure before the commit returns with the branches untouched.
StandinResult BuildHotelStandin(TMorvianDB& company, const QString& target, int guests, const QDate& today)
{
    StandinResult r;
    ConnectionString cs = ConnectionString::parse(target);
    const QString schema = cs.value(QStringLiteral("schema"));
    if (cs.isPostgres() && !schema.isEmpty() && !Dialect::isPlainIdentifier(schema)) {
        r.error = QStringLiteral("Geçersiz şema adı: %1").arg(schema);
        return r;
    }
    TMorvianDB db(QStringLiteral("HOTELSTANDIN-") + QUuid::createUuid().toString(QUuid::Id128));
    db.bindDesk(company.session(), company.settingsCache(), &company.settingsHome());
    db.setConnectionString(cs);
    if (!db.open()) {
        fail(r, QStringLiteral("connect"), db.lastError());
        return r;
    }
    if (!ensureSchema(db, schema, r))
        return r;
    for (const schema::TableDecl& t : schema::hotelStandinTables())
        if (!CreateTableIfMissing(t, db)) {
            r.error = QStringLiteral("table %1: %2").arg(t.name, db.lastError().message);
            return r;
        }
    // The gateway's folioLines() reads FOLYOISL under this name. PostgreSQL settles the * when the
    // view is made, and an existing view is kept, so a column added to the table later does not
    // show through it.
    if (!db.viewExists(QStringLiteral("QFO4_FOLYOISL"))
        && !run(db, r, QStringLiteral("CREATE VIEW QFO4_FOLYOISL AS SELECT * FROM FOLYOISL")))
        return r;
    {
        TransactionGuard tx(db);
        if (!tx.active()) {
            fail(r, QStringLiteral("begin"), db.lastError());
            return r;
        }
        if (!fill(db, guests, today, r))
            return r;
        if (!tx.commit()) {
            fail(r, QStringLiteral("commit"), db.lastError());
            return r;
        }
    }
    r.connectionString = cs.toString();
    // The return value may be dropped: a failure is in r.error, and the rows are committed by then
    // and stay.
    pointBranches(company, r.connectionString, r);
    return r;
}

void RegisterHotelStandinJob()
{
    CommandSpec spec;
    spec.kind = CommandKind::Job;
    spec.name = QStringLiteral("hotel-standin");
    spec.description = QStringLiteral("makes a stand-in of the hotel's databases and points the branch at it");
    spec.options = {QCommandLineOption(QStringLiteral("guests"), QStringLiteral("in-house guests to make (default 20)"),
                                       QStringLiteral("N"), QStringLiteral("20")),
                    QCommandLineOption(QStringLiteral("target"),
                                       QStringLiteral("the connection string of the stand-in (default: beside the "
                                                      "company database)"),
                                       QStringLiteral("CONNECTION"))};
    spec.run = [](CommandContext& ctx) {
        bool ok = false;
        const int guests = ctx.option(QStringLiteral("guests")).toInt(&ok);
        // toInt gives 0 for text that is no number, hence the check of ok; a real 0 is allowed and
        // leaves just the stay of room T9999.
        if (!ok || guests < 0 || guests > 10000) {
            ctx.progress(QStringLiteral("hotel-standin: --guests wants a number from 0 to 10000"));
            return int(CommandFault);
        }
        TMorvianDB& company = ctx.fsdm()->DB;
        const QString target = ctx.isSet(QStringLiteral("target")) ? ctx.option(QStringLiteral("target"))
                                                                     : defaultStandinTarget(company);
        const StandinResult r = BuildHotelStandin(company, target, guests, appClock().today());
        if (!r.ok()) {
            ctx.progress(QStringLiteral("hotel-standin: ") + r.error);
            return int(CommandFault);
        }
        ctx.result(QStringLiteral("guests %1").arg(r.guests));
        if (r.madeBranch)
            ctx.result(QStringLiteral("branch MRK made"));
        ctx.result(QStringLiteral("HOTELCONNSTR written"));
        return int(CommandDone);
    };
    RegisterCommand(spec);
}

} // namespace morvian::spa
