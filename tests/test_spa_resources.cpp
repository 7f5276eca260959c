// Spa resources: weekday numbers, package lists, room capacity, closed
// periods, pairings, the product and stock views, deletes of used
// resources, and the hotel stand-in read through the gateway.
#include "support/TestDatabase.h"

#include "core/Dialect.h"
#include "core/Schema.h"
#include "core/TMorvianDB.h"
#include "spa/hotel/HotelGateway.h"
#include "spa/hotel/HotelStandin.h"
#include "spa/resources/ClosedPeriods.h"
#include "spa/resources/PackageContent.h"
#include "spa/resources/ResourceUse.h"
#include "spa/resources/RoomCapacity.h"
#include "spa/resources/SpaPairings.h"
#include "spa/resources/SpaProducts.h"
#include "spa/resources/SpaSchemaObjects.h"
#include "spa/resources/SpaWeekday.h"

#include <QTcpServer>
#include <QtTest>

using namespace morvian;
using namespace morvian::spa;
using morvian::test::TestDatabase;

namespace {

// A moment in December 2026, so that the tests below need to give just the day and the time.
QDateTime at(int day, int h, int m = 0) { return QDateTime(QDate(2026, 12, day), QTime(h, m)); }

// Runs a statement that has to succeed; a failure shows the SQL with the database's message.
// QVERIFY2 returns from this helper and not from its caller, so the test that called it still goes
// on to its next line.
void exec(TMorvianDB& db, const QString& sql, const QVariantList& binds = {})
{
    const SqlResult r = db.exec(sql, binds);
    QVERIFY2(r.ok(), qPrintable(sql + QStringLiteral(": ") + r.error.message));
}

// Writes an agenda row of TYPE 0 for a room. The times go through Dialect::toDb, as the other
// dates here do, so that they are stored in the form the queries compare with. State 0 is a live
// row, 9 a deleted one.
void addAppointment(TMorvianDB& db, int id, int room, const QDateTime& from, const QDateTime& to, int state = 0)
{
    exec(db, QStringLiteral("INSERT INTO AJANDA (ID, MEKANID, START, FINISH, DURUM, TYPE) VALUES (?, ?, ?, ?, ?, 0)"),
         {id, room, Dialect::toDb(from), Dialect::toDb(to), state});
}

} // namespace

// The rules on weekdays, lists and intervals are checked as plain functions, without a database.
// The tests that need SQL each make their own TestDatabase and insert the rows they rely on, so
// their ids can start at 1 again. A second desk is a second TMorvianDB opened on the same
// connection string.
class TestSpaResources : public QObject {
    Q_OBJECT

private slots:
    // Runs ahead of the tests, and so before the first TestDatabase is made; later tests query
    // VWHIZMET, FN_PAKETHIZMET and FN_HIZMETGOREVLI.
    void initTestCase() { RegisterSpaSchemaObjects(); }

    // The stored number counts from Sunday as 1 to Saturday as 7, while Qt counts from Monday as 1
    // to Sunday as 7. Sunday the 20th is thus 7 in Qt and 1 in the table, and Saturday the 19th is
    // 6 and 7.
    void weekdays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("stored");
        QTest::newRow("Sunday is 1") << QDate(2026, 12, 20) << 1;
        QTest::newRow("Monday is 2") << QDate(2026, 12, 21) << 2;
        QTest::newRow("Saturday is 7") << QDate(2026, 12, 19) << 7;
    }
    void weekdays()
    {
        QFETCH(QDate, date);
        QFETCH(int, stored);
        QCOMPARE(storedWeekday(date), stored);
        QCOMPARE(qtWeekday(stored), date.dayOfWeek());
        QVERIFY(isDayOff(stored, date));
        // A stored 0 stands for no day off, so it matches none of the dates.
        QVERIFY(!isDayOff(0, date));
    }

    void packageLists_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<QString>("normalised");
        // The normalised form has no spaces and a comma on both sides of every number, so that an
        // id can be looked up together with its commas.
        QTest::newRow("as the editor writes it") << "12 ,15 ," << QList<int>{12, 15} << ",12,15,";
        QTest::newRow("without the final comma") << "12,15" << QList<int>{12, 15} << ",12,15,";
        // Pieces that are blank or not a number give no item, but normalising keeps them: the x
        // and the double comma are still in the text.
        QTest::newRow("spaces and empty pieces") << " , 7 ,, x ,8," << QList<int>{7, 8} << ",7,,x,8,";
        // An empty list stays empty and does not become a lone comma.
        QTest::newRow("empty") << "" << QList<int>{} << "";
    }
    void packageLists()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, items);
        QFETCH(QString, normalised);
        QCOMPARE(packageItems(stored), items);
        QCOMPARE(normalisedList(stored), normalised);
    }

    void pickList()
    {
        // The last item of a list without its final comma stays ticked; 1
        // is not taken for 12.
        const QString list = normalisedList(QStringLiteral("12 ,15"));
        // The id is the part of the label before the space. It is found as ",15," in ",12,15,",
        // which works for the last item because normalising added the final comma.
        QVERIFY(startsTicked(list, QStringLiteral("15 Hamam")));
        QVERIFY(startsTicked(list, QStringLiteral("12 Masaj")));
        QVERIFY(!startsTicked(list, QStringLiteral("1 Sauna")));
        QVERIFY(!startsTicked(normalisedList(QString()), QStringLiteral("1 Sauna")));
        // The way back writes the editor's own form, with a space and a comma after each id, and
        // not the normalised one.
        QCOMPARE(listOfTicked({QStringLiteral("12 Masaj"), QStringLiteral("15 Hamam")}), QStringLiteral("12 ,15 ,"));
        // With nothing ticked the result is a single comma, not a null string, so it can be told
        // from the refusal below.
        QCOMPARE(listOfTicked({}), QStringLiteral(","));
        // A result longer than the column is refused rather than cut.
        QStringList many;
        // A hundred ids of four digits, each followed by a space and a comma, come to 600
        // characters, well over the limit of 250.
        for (int i = 1000; i < 1100; ++i)
            many << QStringLiteral("%1 X").arg(i);
        QVERIFY(listOfTicked(many, 250).isNull());
    }

    // The rows are measured against the window from 10:00 to 12:00 that peaks() passes. The peak
    // is the largest number of intervals open at one moment, which can be less than the number
    // that touch the window.
    void peaks_data()
    {
        QTest::addColumn<QList<Interval>>("busy");
        QTest::addColumn<int>("peak");
        const QDateTime from = at(1, 10), to = at(1, 12);
        QTest::newRow("none") << QList<Interval>{} << 0;
        QTest::newRow("touching ends do not overlap")
            << QList<Interval>{{at(1, 9), at(1, 10)}, {at(1, 12), at(1, 13)}} << 0;
        // The first ends at 11:00 as the second begins. An end does not count as busy, so there is
        // one at a time.
        QTest::newRow("back to back inside") << QList<Interval>{{at(1, 10), at(1, 11)}, {at(1, 11), at(1, 12)}} << 1;
        // From 11:00 to 11:15 the first three are open together. The fourth, from 11:45, meets
        // just the long one, so four intervals give a peak of 3.
        QTest::newRow("three at once in a long interval")
            << QList<Interval>{{at(1, 9), at(1, 13)}, {at(1, 10, 30), at(1, 11, 30)}, {at(1, 11), at(1, 11, 15)},
                               {at(1, 11, 45), at(1, 12)}}
            << 3;
        // Both lie in the window, and counting them would give 2; they are never open together, so
        // the peak is 1.
        QTest::newRow("two that never meet")
            << QList<Interval>{{at(1, 10), at(1, 10, 30)}, {at(1, 11), at(1, 11, 30)}} << 1;
        Q_UNUSED(from);
        Q_UNUSED(to);
    }
    void peaks()
    {
        QFETCH(QList<Interval>, busy);
        QFETCH(int, peak);
        QCOMPARE(peakOverlap(busy, at(1, 10), at(1, 12)), peak);
    }

    void closedPeriods()
    {
        // Date and time of day are separate values. A time is stored as a moment on the fixed date
        // timeOfDayDate(), and closedPeriodOf joins its clock part to the real date. noon holds
        // 22:00 here.
        const QVariant noon = Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), QTime(22, 0)));
        const QVariant six = Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), QTime(6, 0)));
        // Over midnight: 22:00 to 06:00 of the next day.
        const auto night = closedPeriodOf(Dialect::toDb(QDate(2026, 12, 1)), noon, Dialect::toDb(QDate(2026, 12, 2)), six);
        QVERIFY(night);
        // 05:00 to 07:00 is partly closed, as the period lasts until 06:00; an overlap of one hour
        // is enough.
        QVERIFY(night->closes(at(2, 5), at(2, 7)));
        // Starting at 06:00 exactly is allowed: the end of the period is already open.
        QVERIFY(!night->closes(at(2, 6), at(2, 7)));
        QVERIFY(night->closes(at(1, 23), at(1, 23, 30)));
        // An empty text means that the period can be stored; anything else is the message for the
        // user.
        QVERIFY(closedPeriodProblem(Dialect::toDb(QDate(2026, 12, 1)), noon, Dialect::toDb(QDate(2026, 12, 2)), six)
                    .isEmpty());
        // The same times on one day: the end before the start.
        QVERIFY(!closedPeriodProblem(Dialect::toDb(QDate(2026, 12, 1)), noon, Dialect::toDb(QDate(2026, 12, 1)), six)
                     .isEmpty());
        // Without a start date there is no period to build, which is also a problem to report.
        QVERIFY(!closedPeriodProblem(QVariant(), noon, Dialect::toDb(QDate(2026, 12, 1)), six).isEmpty());
    }

    void roomCapacity_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("asks");
        QTest::newRow("capacity 1 with one overlapping") << 1 << true;
        QTest::newRow("capacity 2 with one overlapping") << 2 << false;
    }
    void roomCapacity()
    {
        QFETCH(int, capacity);
        QFETCH(bool, asks);
        TestDatabase t;
        QVERIFY(t.started());
        exec(t.db(), QStringLiteral("INSERT INTO KRMEKAN (MEKANID, MEKANADI, KAPASITE, AKTIF) VALUES (1, 'Oda 1', ?, 1)"),
             {capacity});
        // The one row that overlaps the new appointment of 10:30 to 11:00.
        addAppointment(t.db(), 1, 1, at(1, 10), at(1, 11));
        addAppointment(t.db(), 2, 1, at(1, 11), at(1, 12));      // touches the new one's start
        addAppointment(t.db(), 3, 1, at(1, 11), at(1, 12), 9);   // deleted
        const RoomLoad load = roomLoad(t.db(), 1, at(1, 10, 30), at(1, 11));
        QCOMPARE(load.peak, 1);
        // The new appointment counts too: the peak of 1 plus itself makes 2, which is over a
        // capacity of 1 but fits a capacity of 2.
        QCOMPARE(!load.allows(), asks);
        // The answer is set for both rows, but it is used just where the room is full. There, No
        // makes KapasiteKontrol return false; with room left it returns true without asking.
        t.prompt().answers = {PromptAnswer::No};
        QCOMPARE(KapasiteKontrol(t.db(), 1, at(1, 10, 30), at(1, 11)), !asks);
        // Counting the messages proves that the user was not disturbed when the room had space.
        QCOMPARE(t.prompt().messages.size(), asks ? 1 : 0);
        if (asks)
            QVERIFY(t.prompt().texts().first().contains(QStringLiteral("Oda 1 isimli mekanın kapasitesi : 1")));
        // A room without rows in the interval, or no such room: no question.
        QVERIFY(roomLoad(t.db(), 1, at(2, 10), at(2, 11)).allows());
        QVERIFY(roomLoad(t.db(), 99, at(1, 10), at(1, 11)).allows());
    }

    void pairingsTable()
    {
        QCOMPARE(pairings().size(), 6);
        QVERIFY(findPairing(QStringLiteral("MEKAN"), QStringLiteral("HIZMET")));
        // The table name is taken from the pairing that was found, not put together from the two
        // arguments.
        QCOMPARE(findPairing(QStringLiteral("ALET"), QStringLiteral("GOREVLI"))->table(), QStringLiteral("KRALETGOREVLI"));
        // A seventh combination names no table.
        QVERIFY(!findPairing(QStringLiteral("ALET"), QStringLiteral("HIZMET")));
        // A kind has to match a listed name in full; text that merely begins with one finds
        // nothing.
        QVERIFY(!findPairing(QStringLiteral("MEKAN; DROP TABLE KRMEKAN"), QStringLiteral("HIZMET")));
    }

    void pairingRows()
    {
        TestDatabase t;
        QVERIFY(t.started());
        TMorvianDB& db = t.db();
        exec(db, QStringLiteral("INSERT INTO KRHIZMET (HIZMETID, HIZMETADI, TIPI, AKTIF) VALUES (1, 'Masaj', 0, 1), "
                                "(2, 'Hamam', 0, 1)"));
        // Veli is not active. He can still be paired, as the counts of 3 below show, but the
        // product list leaves him out.
        exec(db, QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID, GOREVLIADI, AKTIF) VALUES (1, 'Ali', 1), "
                                "(2, 'Ayşe', 1), (3, 'Veli', 0)"));
        const Pairing p = *findPairing(QStringLiteral("HIZMET"), QStringLiteral("GOREVLI"));
        QCOMPARE(unpairedWith(db, p, 1).size(), 3);
        QVERIFY(pair(db, p, 1, {1, 2, 3}).ok());
        QCOMPARE(unpairedWith(db, p, 1).size(), 0);
        QCOMPARE(pairedWith(db, p, 1).size(), 3);
        // The same pair again, from a second desk: refused, nothing written.
        TMorvianDB other(QStringLiteral("second desk"));
        other.setConnectionString(t.connectionString());
        QVERIFY(other.open());
        // The pair of service 1 and staff 2 is already there. The unique key in the database
        // refuses it, so the rule holds across connections, whatever the second desk had on its
        // screen.
        const PairingChange again = pair(other, p, 1, {2});
        QVERIFY(!again.ok());
        QCOMPARE(again.error.kind, SqlErrorClass::Unique);
        QCOMPARE(pairedWith(db, p, 1).size(), 3);
        // The product list names only the active staff.
        const SqlResult products = productList(db, QDate(2026, 12, 18));
        QVERIFY2(products.ok(), qPrintable(products.error.message));
        // There are two services, so the last and the first row are the whole list. Joining their
        // staff texts keeps the check free of the order in which the rows come.
        const QString staff = products.value(products.rows.size() - 1, QStringLiteral("HIZMET_ADAMI")).toString()
                              + products.value(0, QStringLiteral("HIZMET_ADAMI")).toString();
        QVERIFY(staff.contains(QStringLiteral("Ali")) && staff.contains(QStringLiteral("Ayşe")));
        QVERIFY(!staff.contains(QStringLiteral("Veli")));
        // Service 2 has no staff. A null and an empty text both compare equal to QString().
        QCOMPARE(db.exec(QStringLiteral("SELECT FN_HIZMETGOREVLI(2)")).first().toString(), QString());
        // This has to come before the delete checks: staff 3 can be deleted because the last
        // pairing that used him is gone, while staff 1 is still paired with service 1.
        QVERIFY(unpair(db, p, 1, {3}).ok());
        QCOMPARE(pairedWith(db, p, 1).size(), 2);
        // A used staff member is not deleted.
        QVERIFY(!deleteRefusal(db, QStringLiteral("KRGOREVLI"), 1).isEmpty());
        QVERIFY(deleteRefusal(db, QStringLiteral("KRGOREVLI"), 3).isEmpty());
    }

    void productsAndStock()
    {
        TestDatabase t;
        QVERIFY(t.started());
        TMorvianDB& db = t.db();
        // The package's list ends in a blank piece, which must not show up among the names. Its
        // price of 130 is its own and not the sum of its items, 100 + 50 = 150.
        exec(db, QStringLiteral("INSERT INTO KRHIZMET (HIZMETID, HIZMETADI, TIPI, AKTIF, FIYAT, DOVIZ, PAKETMI, "
                                "PAKETICERIK) VALUES (1, 'Masaj', 0, 1, 100, 'TL', 0, NULL), (2, 'Hamam', 0, 1, 50, "
                                "'TL', 0, NULL), (3, 'Paket', 0, 1, 130, 'TL', 1, '1 ,2 , ,'), "
                                "(10, 'Bornoz', 1, 1, 20, 'TL', 0, NULL)"));
        // No exchange rates have been inserted in this test, so prices in TL can be given but not
        // converted.
        const SqlResult products = productList(db, QDate(2026, 12, 18));
        QVERIFY2(products.ok(), qPrintable(products.error.message));
        for (int r = 0; r < products.rows.size(); ++r)
            if (products.value(r, QStringLiteral("HIZMETID")).toInt() == 3) {
                QCOMPARE(products.value(r, QStringLiteral("PAKET_HIZMET")).toString(), QStringLiteral("Masaj, Hamam"));
                QCOMPARE(products.value(r, QStringLiteral("TL_FIYAT")).toDouble(), 130.0);
                // No USD rate on the day: an empty amount, not an error.
                QVERIFY(products.value(r, QStringLiteral("USD_FIYAT")).isNull());
            }
        // The function and the view below have to give the same text as the product list.
        QCOMPARE(db.exec(QStringLiteral("SELECT FN_PAKETHIZMET(3)")).first().toString(), QStringLiteral("Masaj, Hamam"));
        const SqlResult view = db.exec(QStringLiteral("SELECT PAKET_HIZMET FROM VWHIZMET WHERE HIZMETID = 3"));
        QVERIFY2(view.ok(), qPrintable(view.error.message));
        QCOMPARE(view.first().toString(), QStringLiteral("Masaj, Hamam"));
        // Stock: 5 in, 1 out, two sales and a deleted one.
        exec(db, QStringLiteral("INSERT INTO KRSTOKISLEM (ID, TIP, TARIH) VALUES (1, 1, ?), (2, -1, ?)"),
             {Dialect::toDb(QDate(2026, 12, 1)), Dialect::toDb(QDate(2026, 12, 2))});
        // MIKTAR is positive in both rows; the direction comes from TIP of the parent row, 1 for
        // in and -1 for out. STOKID is the HIZMETID of the item, here 10.
        exec(db, QStringLiteral("INSERT INTO KRSTOKHAREKET (ID, STOKISLID, STOKID, MIKTAR) VALUES (1, 1, 10, 5), "
                                "(2, 2, 10, 1)"));
        exec(db, QStringLiteral("INSERT INTO AJANDA (ID, HIZMETID, DURUM, TYPE) VALUES (1, 10, 0, 0), (2, 10, 1, 0), "
                                "(3, 10, 9, 0)"));
        // The second desk's sale counts the same as this desk's.
        TMorvianDB other(QStringLiteral("second desk"));
        other.setConnectionString(t.connectionString());
        QVERIFY(other.open());
        exec(other, QStringLiteral("INSERT INTO AJANDA (ID, HIZMETID, DURUM, TYPE) VALUES (4, 10, 0, 0)"));
        // 5 in, less 1 out, less the sales with ids 1, 2 and 4, leaves 1. The row in state 9 does
        // not count; if it did, the balance would be 0.
        QCOMPARE(stockBalance(db, 10), Money::fromInt(1));
        QCOMPARE(stockBalance(other, 10), Money::fromInt(1));
        QVERIFY(!deleteRefusal(db, QStringLiteral("KRSTOKISLEM"), 1).isEmpty());
        // Item 10 has sales and stock movements. Item 2 has neither, and being named in the list
        // of package 3 does not count as use here.
        QVERIFY(!deleteRefusal(db, QStringLiteral("KRHIZMET"), 10).isEmpty());
        QVERIFY(deleteRefusal(db, QStringLiteral("KRHIZMET"), 2).isEmpty());
        // Split gives the non-empty pieces.
        const SqlResult split = db.exec(QStringLiteral("SELECT ITEMS FROM (%1) S ORDER BY ID")
                                            .arg(db.dialect().splitRowsSql(QStringLiteral("'a,,b,'"), QStringLiteral("','"))));
        // The text and the separator are passed as SQL expressions, hence the quotes inside the
        // strings. 'a,,b,' has an empty piece in the middle and one at the end; both are dropped
        // and two rows remain.
        QVERIFY2(split.ok(), qPrintable(split.error.message));
        QCOMPARE(split.rows.size(), 2);
        QCOMPARE(split.value(1, 0).toString(), QStringLiteral("b"));
    }

    void hotelStandin()
    {
        TestDatabase t;
        QVERIFY(t.started());
        TMorvianDB& db = t.db();
        QString target = defaultStandinTarget(db);
        if (test::isPostgresRun()) {
            ConnectionString cs = ConnectionString::parse(t.connectionString());
            cs.set(QStringLiteral("schema"), cs.value(QStringLiteral("schema")) + QStringLiteral("_hotel"));
            target = cs.toString();
        }
        const StandinResult made = BuildHotelStandin(db, target, 6, QDate(2026, 12, 18));
        QVERIFY2(made.ok(), qPrintable(made.error));
        // Twice is the same stand-in.
        QVERIFY(BuildHotelStandin(db, target, 6, QDate(2026, 12, 18)).ok());
        // No connection string is passed here, unlike in hotelMessages; the gateway has just the
        // spa database to go by.
        HotelGateway hotel(db);
        QVERIFY2(hotel.open().ok(), qPrintable(hotel.lastResult().message));
        QCOMPARE(hotel.programDate(), std::optional<QDate>(QDate(2026, 12, 18)));
        const SqlResult guests = hotel.guestsInHouse();
        QCOMPARE(guests.rows.size(), 6);
        const QString room = guests.value(0, QStringLiteral("ODANO")).toString();
        QVERIFY(hotel.guestsInHouse(room).rows.size() >= 1);
        QVERIFY(hotel.guestsInHouse(QStringLiteral("yılmaz")).rows.size() >= 1);
        // The percent sign is looked for as a character. Taken as a wildcard it would return all
        // the guests.
        QCOMPARE(hotel.guestsInHouse(QStringLiteral("%")).rows.size(), 0);
        const std::optional<int> cash = hotel.stayOfRoom(QStringLiteral("T9999"));
        QVERIFY(cash);
        // Compared as an optional, so that an empty answer fails the test just as false does.
        QCOMPARE(hotel.stayInHouse(*cash), std::optional<bool>(true));
        QVERIFY(hotel.departments(QStringLiteral("A")).rows.size() >= 2);
        QVERIFY(hotel.stockList().rows.size() >= 1);
        FolioLine line;
        // The folio and the first stay are the same stay here. The line carries agenda id 77, by
        // which the spa finds its own charge again.
        line.folio = line.firstStay = *cash;
        line.department = QStringLiteral("SPA");
        line.debit = Money::fromInt(150);
        line.date = *hotel.programDate();
        line.agendaId = 77;
        line.note = QStringLiteral("Masaj");
        const std::optional<int> counter = hotel.insertFolioLine(line);
        QVERIFY2(counter, qPrintable(hotel.lastResult().message));
        // Finds the line by stay and agenda id and has to return the same counter that the insert
        // gave.
        QCOMPARE(hotel.folioLineOf(*cash, 77), counter);
        QCOMPARE(hotel.folioLines({*counter}).rows.size(), 1);
        QCOMPARE(hotel.folioStayInHouse(*counter), std::optional<bool>(true));
        const std::optional<int> bill = hotel.nextBillNumber();
        QVERIFY(bill && *bill > 1000000);
        // Deleting takes the agenda id along with the counter. Afterwards the lookup that
        // succeeded above finds nothing, which shows that the row is gone.
        QVERIFY(hotel.deleteFolioLine(*counter, 77));
        QVERIFY(!hotel.folioLineOf(*cash, 77));
    }

    void hotelMessages()
    {
        TestDatabase t;
        QVERIFY(t.started());
        HotelGateway none(t.db(), QString());
        QCOMPARE(none.open().status, HotelStatus::NotConfigured);
        QCOMPARE(none.lastResult().message, HotelGateway::notConfiguredMessage());
        // A gateway that is not open answers a query with no rows, so callers can show an empty
        // list.
        QVERIFY(none.guestsInHouse().rows.isEmpty());
        // A closed local port, and a file that is not there.
        QTcpServer probe;
        // The system picks a free port. Its number has to be read before close(), as a closed
        // server reports 0; after that nothing listens there and the connection is turned away at
        // once.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        HotelGateway closed(t.db(),
                            QStringLiteral("driver=QPSQL;host=127.0.0.1;port=%1;dbname=x;user=x").arg(port));
        QCOMPARE(closed.open().status, HotelStatus::Unreachable);
        HotelGateway missing(t.db(), QStringLiteral("driver=QSQLITE;file=DB/NOHOTEL.sqlite"));
        QCOMPARE(missing.open().status, HotelStatus::Unreachable);
        // SQLite creates a missing file when it opens one, so a mistyped path could leave an empty
        // hotel database behind. The gateway must report the failure without doing that.
        QVERIFY(!QFile::exists(t.home() + QStringLiteral("/DB/NOHOTEL.sqlite")));
    }
};

QTEST_MAIN(TestSpaResources)
#include "test_spa_resources.moc"
