#pragma once
// --job hotel-standin [--guests N] [--target CONNECTION]: makes and fills a
// stand-in of the hotel's databases (in-house guests in their rooms, the
// cash folio's room, payment and revenue departments, the program date and
// some stock) and points the session's branch at it. Without --target it is
// a file DB/HOTEL.sqlite beside an embedded company database, or the schema
// hotel_standin on the company's PostgreSQL server.
#include <QDate>
#include <QString>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

struct StandinResult {
    QString connectionString;   // as written to HOTELCONNSTR
    int guests = 0;
    bool madeBranch = false;    // the desk had no branch: "MRK" was made
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The default target for the company connection.
QString defaultStandinTarget(TMorvianDB& company);
// Creates the tables when missing, refills their rows (the stand-in is ours
// to rewrite) and writes the connection string to the branches.
StandinResult BuildHotelStandin(TMorvianDB& company, const QString& target, int guests, const QDate& today);

void RegisterHotelStandinJob();

} // namespace morvian::spa
