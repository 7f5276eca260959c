// The agenda's rules, the planner's geometry and the booking service: two
// desks never book one therapist, room or piece of equipment twice.
#include "support/TestDatabase.h"

#include "core/Dialect.h"
#include "core/TMorvianDB.h"
#include "core/Rights.h"
#include "spa/agenda/AgendaBooking.h"
#include "spa/agenda/AgendaChanges.h"
#include "spa/agenda/AgendaLoad.h"
#include "spa/agenda/AgendaRules.h"
#include "spa/agenda/PlannerGeometry.h"

#include <QtTest>
#include <atomic>
#include <thread>

using namespace morvian;
using namespace morvian::spa;
using morvian::test::TestDatabase;

namespace {

// Builds agenda rows in a throwaway database and checks the spa agenda from pure rules up to
// concurrent booking. The early cases pass values straight to the rule functions and the geometry.
// The later ones insert rows through item(), call the booking, state, delete or load functions,
// and read the columns back with one(). The cases share one database and one signed-in session, so
// init() empties the agenda before each case and rows left in other tables are removed by the case
// that made them. Times come from at(), which fixes December 2026, and are judged against kNow.
QDateTime at(int day, int h, int m = 0) { return QDateTime(QDate(2026, 12, day), QTime(h, m)); }
// The clock is passed into the functions under test, so results don't depend on the day the tests
// run. The time rows are chosen around this value, 09:00 on the 18th; moving it changes which of
// them count as past.
const QDateTime kNow = at(18, 9);

} // namespace

class TestSpaAgenda : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

    // A rejected statement marks the running case as failed and prints the SQL beside the
    // database's message, so a broken setup row can be told from a broken rule.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = t->db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(sql + QStringLiteral(": ") + r.error.message));
    }
    // Inserts a row directly, bypassing the booking rules, so a case can set up states the service
    // itself would refuse. A therapist id of 0 is stored as NULL, which means ids in these cases
    // start at 1. Leaving out both times gives a sold item that has not been planned yet.
    void item(int id, int staff = 0, const QDateTime& from = {}, const QDateTime& to = {}, int second = 0,
              int state = 0, int options = 0)
    {
        exec(QStringLiteral("INSERT INTO AJANDA (ID, TYPE, GOREVLIID, GOREVLIID2, START, FINISH, DURUM, OPTIONS) "
                            "VALUES (?, 0, ?, ?, ?, ?, ?, ?)"),
             {id, staff ? QVariant(staff) : QVariant(), second ? QVariant(second) : QVariant(), Dialect::toDb(from),
              Dialect::toDb(to), state, options});
    }
    // Gives the first value of the result without checking for an error, so a mistyped query shows
    // up as a failed comparison in the caller rather than as an SQL message.
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return t->db().exec(sql, binds).first(); }

private slots:
    // One database for the class (making one costs seconds on PostgreSQL);
    // each case starts from an empty agenda.
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
    }
    // Qt Test runs this before each test function and before each data row. Both tables must be
    // emptied because the cases reuse the same small ids.
    void init()
    {
        exec(QStringLiteral("DELETE FROM AJANDA"));
        exec(QStringLiteral("DELETE FROM KRMEKAN"));
    }
    // Destroys the database here, at the end of the run, instead of leaving it to the destructor
    // of the test object.
    void cleanupTestCase() { t.reset(); }

    // Qt Test finds this by its _data suffix and runs timeRules() once for each row. The column
    // types must match the QFETCH types there, and the values in a row follow the order of the
    // addColumn calls.
    void timeRules_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("locked");
        // True means that past days are refused, not that they are permitted: the same start on
        // the 17th is refused with true and accepted with false.
        QTest::addColumn<bool>("past");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("later today") << at(18, 10) << 0 << true << true;
        QTest::newRow("yesterday refused") << at(17, 10) << 0 << true << false;
        QTest::newRow("yesterday when the past is allowed") << at(17, 10) << 0 << false << true;
        // With a limit of 3 hours and the clock at 09:00, a 07:00 start lies 2 hours back and may
        // still be changed. The 05:00 start in the next row lies 4 hours back and is locked.
        QTest::newRow("started 2 h ago, limit 3") << at(18, 7) << 3 << true << true;
        QTest::newRow("started 4 h ago, limit 3") << at(18, 5) << 3 << true << false;
    }
    void timeRules()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, locked);
        QFETCH(bool, past);
        QFETCH(bool, allowed);
        // The appointment lasts one hour. The braces fill TimeRules in order: locked hours first,
        // then whether the past is refused.
        QCOMPARE(islemZamaniUygun(start, start.addSecs(3600), kNow, {locked, past}), allowed);
    }

    void collisions_data()
    {
        QTest::addColumn<QList<Booked>>("rows");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("free");
        // The slot being tested is 10:00 to 11:00. One row ends exactly when it starts and the
        // other starts exactly when it ends, so touching times must not count as overlap.
        QTest::newRow("back to back") << QList<Booked>{{1, at(18, 9), at(18, 10)}, {2, at(18, 11), at(18, 12)}} << 1
                                      << true;
        QTest::newRow("overlap") << QList<Booked>{{1, at(18, 10, 30), at(18, 11, 30)}} << 1 << false;
        QTest::newRow("a room of two") << QList<Booked>{{1, at(18, 10, 30), at(18, 11, 30)}} << 2 << true;
        // Both rows overlap the tested slot, which uses up the capacity of 2. In the row above, a
        // single overlap still left one place.
        QTest::newRow("full room of two")
            << QList<Booked>{{1, at(18, 10), at(18, 11)}, {2, at(18, 10, 30), at(18, 12)}} << 2 << false;
        // The fourth field marks closed time. One such row blocks the slot even though four of the
        // five places would be free.
        QTest::newRow("closed block whatever the capacity")
            << QList<Booked>{{1, at(18, 10), at(18, 11), true}} << 5 << false;
        // The row carries id 7, the id collisions() passes as the appointment being placed.
        // Without that exclusion an appointment could not be moved to a time overlapping its
        // present one.
        QTest::newRow("itself") << QList<Booked>{{7, at(18, 10), at(18, 11)}} << 1 << true;
    }
    void collisions()
    {
        QFETCH(QList<Booked>, rows);
        QFETCH(int, capacity);
        QFETCH(bool, free);
        QCOMPARE(collision(rows, 7, at(18, 10), at(18, 11), capacity).free, free);
    }

    void textsAndStates()
    {
        // A duration of 0 falls back to a quarter of an hour, so an item without a length still
        // takes up visible time.
        QCOMPARE(finishOf(at(18, 10), 0), at(18, 10, 15));
        QCOMPARE(finishOf(at(18, 10), 50), at(18, 10, 50));
        QCOMPARE(autoCaption({}, QStringLiteral("Ali"), QString(), QStringLiteral("Masaj"), QStringLiteral("Oda 1"),
                             QStringLiteral("Ayşe")),
                 QStringLiteral("Ali / Masaj / Oda 1 / Ayşe"));
        // Empty parts later in the caption are dropped together with their separator, but an empty
        // guest name keeps its place, hence the leading slash.
        QCOMPARE(autoCaption({}, QString(), QString(), QStringLiteral("Masaj"), QString(), QString()),
                 QStringLiteral(" / Masaj"));
        // The caption is cut at 250 characters; the 400 given here must not come back whole.
        QCOMPARE(autoCaption({}, QString(400, QLatin1Char('x')), {}, {}, {}, {}).size(), 250);
        QCOMPARE(stateCommandCaption(Finished, Started), QStringLiteral("Bitti"));
        // From Confirmed, finishing also passes over the started state, so the caption names both
        // steps. From Started, as in the line above, it names the last one alone.
        QCOMPARE(stateCommandCaption(Finished, Confirmed), QStringLiteral("Başladı/Bitti"));
        // A finished row is not set back to tentative; a posted one is not cancelled.
        QVERIFY(!stateChangeRefusal(Finished, Tentative, false).isEmpty());
        QVERIFY(stateChangeRefusal(Finished, Started, false).isEmpty());
        QCOMPARE(stateChangeRefusal(Confirmed, Cancelled, true), QStringLiteral("Folyoya İşlenmiş Kayıt Değiştirilemez."));
        QCOMPARE(resourceList(3, 7), QStringLiteral("3,7"));
        // A second therapist of 0 means there is none and adds neither a comma nor a zero.
        QCOMPARE(resourceList(3, 0), QStringLiteral("3"));
    }

    // Twelve hours in 15-minute steps make 48 rows of 20 pixels, beginning at y 30. So 09:00 is
    // four rows down, at 30 + 4 * 20 = 110. The 600 pixels are shared by three visible columns of
    // 200 each, beginning at x 50.
    void geometry()
    {
        PlannerGeometry g;
        g.setDay(QTime(8, 0), QTime(20, 0));
        g.setStep(15, 20);
        g.setArea(QRect(50, 30, 600, 2000));
        // Five columns exist, three fit on the page, and the page begins with column 1. Columns 1
        // to 3 therefore have a rectangle, while 0 and 4 give an empty one.
        g.setColumns(5, 3, 1);
        QCOMPARE(g.rows(), 48);
        QCOMPARE(g.yOf(QTime(8, 0)), 30);
        QCOMPARE(g.yOf(QTime(9, 0)), 110);
        QCOMPARE(g.timeAt(110), QTime(9, 0));
        QCOMPARE(g.timeAt(125), QTime(9, 0));   // snapped down
        // y 135 lies 105 pixels below the top, which is 5.25 rows. Rounding down gives row 5, or
        // 09:15.
        QCOMPARE(g.timeAt(135), QTime(9, 15));
        QCOMPARE(g.snap(QTime(9, 29)), QTime(9, 15));
        QCOMPARE(g.visibleColumns(), 3);
        QVERIFY(g.columnRect(0).isEmpty());      // before the page
        QCOMPARE(g.columnRect(1).left(), 50);
        QCOMPARE(g.columnRect(3).left(), 450);
        QVERIFY(g.columnRect(4).isEmpty());      // after it
        // x 260 is 210 pixels into the area, inside the second visible column. Adding the page's
        // first column, 1, gives column 2: the result is an index into all the columns, not into
        // the page.
        const auto cell = g.cellAt(QPoint(260, 115));
        QVERIFY(cell);
        QCOMPARE(cell->column, 2);
        QCOMPARE(cell->time, QTime(9, 0));
        // x 20 lies left of the area, so there is no cell and the optional comes back empty.
        QVERIFY(!g.cellAt(QPoint(20, 115)));
        // The last two arguments are the lane and the number of lanes. Lane 1 of 2 takes the right
        // half of the 200-pixel column, so it starts at 50 + 100 and is 100 wide; one hour is four
        // rows, or 80 pixels.
        QCOMPARE(g.itemRect(1, QTime(9, 0), QTime(10, 0), 1, 2), QRect(150, 110, 100, 80));
        // Lanes: two overlapping share the width, a touching third reuses
        // the first lane, a lone one has the column.
        const QList<QPair<QDateTime, QDateTime>> items = {
            {at(18, 9), at(18, 10)}, {at(18, 9, 30), at(18, 10, 30)}, {at(18, 10), at(18, 11)}, {at(18, 12), at(18, 13)}};
        const QList<PlannerGeometry::Lane> lanes = PlannerGeometry::lanes(items);
        QCOMPARE(lanes[0].lane, 0);
        QCOMPARE(lanes[1].lane, 1);
        QCOMPARE(lanes[2].lane, 0);
        QCOMPARE(lanes[0].of, 2);
        QCOMPARE(lanes[3].lane, 0);
        // The 12:00 item overlaps nothing, so it starts a new group. The two lanes needed earlier
        // in the day must not narrow it.
        QCOMPARE(lanes[3].of, 1);
    }

    void planAndMove()
    {
        item(1);                                            // sold, not planned
        // The finish at 11:00 matters: the refused drop at 10:30 cuts into this row, while the
        // accepted one at 11:00 merely touches it.
        item(2, 5, at(18, 10), at(18, 11));                 // therapist 5 busy 10-11
        item(3, 6, at(18, 12), at(18, 13), 7);              // two therapists
        const TimeRules rules{0, true};
        // Onto the busy therapist: refused; back to back: written.
        QVERIFY(!applyChange(t->db(), {1, Grouping::Staff, 5, at(18, 10, 30), at(18, 11, 30)}, kNow, rules).ok());
        // The change carries no earlier times, which says that the planner saw this row as
        // unplanned. That matches the stored row here. The same form is refused further down,
        // because by then the row has a time.
        const BookingResult planned = applyChange(t->db(), {1, Grouping::Staff, 5, at(18, 11), at(18, 12)}, kNow, rules);
        QVERIFY2(planned.ok(), qPrintable(planned.refusal + planned.error.message));
        QCOMPARE(one(QStringLiteral("SELECT GOREVLIID FROM AJANDA WHERE ID = 1")).toInt(), 5);
        // RESOURCESID repeats the therapist ids as text, so it has to be written together with
        // GOREVLIID and GOREVLIID2.
        QCOMPARE(one(QStringLiteral("SELECT RESOURCESID FROM AJANDA WHERE ID = 1")).toString(), QStringLiteral("5"));
        // A planner that loaded row 1 before it was planned is refused.
        QVERIFY(!applyChange(t->db(), {1, Grouping::Staff, 8, at(18, 14), at(18, 15)}, kNow, rules).ok());
        // Dragging the second therapist's copy to therapist 8 keeps the first.
        const BookingResult moved = applyChange(
            t->db(), {3, Grouping::Staff, 8, at(18, 12), at(18, 13), at(18, 12), at(18, 13)}, kNow, rules, 7);
        // The last two times in the change are those the planner had loaded, and the final
        // argument, 7, is the column the copy was dragged from. That column decides which of the
        // two therapist fields is replaced: 7 is the second, so 8 goes there and 6 stays.
        QVERIFY2(moved.ok(), qPrintable(moved.refusal));
        QCOMPARE(one(QStringLiteral("SELECT GOREVLIID FROM AJANDA WHERE ID = 3")).toInt(), 6);
        QCOMPARE(one(QStringLiteral("SELECT GOREVLIID2 FROM AJANDA WHERE ID = 3")).toInt(), 8);
        QCOMPARE(one(QStringLiteral("SELECT RESOURCESID FROM AJANDA WHERE ID = 3")).toString(), QStringLiteral("6,8"));
        // Onto its other therapist's own column: refused.
        QVERIFY(!applyChange(t->db(), {3, Grouping::Staff, 6, at(18, 12), at(18, 13), at(18, 12), at(18, 13)}, kNow,
                             rules, 8)
                     .ok());
        // The second therapist's other appointment collides too.
        item(4, 8, at(18, 15), at(18, 16));
        // The copy of therapist 6 is dragged and 6 is free at 15:00, but therapist 8 comes along
        // on the same row and is busy then. Checking the target column alone would book 8 twice.
        QVERIFY(!applyChange(t->db(), {3, Grouping::Staff, 6, at(18, 15), at(18, 16), at(18, 12), at(18, 13)}, kNow,
                             rules, 6)
                     .ok());
        // Closed time and deleted rows.
        QVERIFY(addClosedTime(t->db(), Grouping::Staff, 10, at(18, 14), at(18, 18), QStringLiteral("Off"),
                              QStringLiteral("İzin"), 50)
                    .ok());
        item(5);
        // Therapist 10 is closed from 14:00 to 18:00, so the refusal names closed time and not
        // another appointment. Item 5 stays unplanned, which the last call relies on when it sends
        // no earlier times.
        QCOMPARE(applyChange(t->db(), {5, Grouping::Staff, 10, at(18, 15), at(18, 16)}, kNow, rules).refusal,
                 QStringLiteral("Bu zaman aralığı kullanıma kapalı."));
        // Same therapist and hour as the drop that follows. A deleted row remains in the table but
        // no longer occupies anybody.
        item(6, 11, at(18, 15), at(18, 16), 0, Deleted);
        QVERIFY(applyChange(t->db(), {5, Grouping::Staff, 11, at(18, 15), at(18, 16)}, kNow, rules).ok());
    }

    void rooms()
    {
        // KAPASITE is 2, so two bookings for 10:00 to 11:00 fit and the third, which overlaps
        // both, is refused.
        exec(QStringLiteral("INSERT INTO KRMEKAN (MEKANID, MEKANADI, KAPASITE, AKTIF) VALUES (1, 'Hamam', 2, 1)"));
        for (int id : {1, 2, 3})
            item(id);
        const TimeRules rules{0, true};
        QVERIFY(applyChange(t->db(), {1, Grouping::Room, 1, at(18, 10), at(18, 11)}, kNow, rules).ok());
        QVERIFY(applyChange(t->db(), {2, Grouping::Room, 1, at(18, 10), at(18, 11)}, kNow, rules).ok());
        QVERIFY(!applyChange(t->db(), {3, Grouping::Room, 1, at(18, 10, 30), at(18, 11)}, kNow, rules).ok());
        QCOMPARE(one(QStringLiteral("SELECT MEKANID FROM AJANDA WHERE ID = 2")).toInt(), 1);
    }

    void states()
    {
        item(1, 5, at(18, 10), at(18, 11), 0, Confirmed);
        item(2, 5, at(18, 12), at(18, 13), 0, Finished);
        item(3, 5, at(18, 14), at(18, 15), 0, Confirmed, kClosedBlock);
        // A folio number marks the row as posted. It can still go back to tentative or be started,
        // but not be cancelled.
        exec(QStringLiteral("UPDATE AJANDA SET FOLYOCOUNTER = 44 WHERE ID = 1"));
        // Each row is judged on its own: the finished one stays finished,
        // the posted one is not cancelled, the closed block has no state.
        StateChangeResult r = changeStates(t->db(), {1, 2, 3, 99}, Tentative, kNow);
        QVERIFY(r.ok());
        QCOMPARE(r.changed, QList<int>{1});
        // The skipped three are the finished row, the closed block and id 99, which does not
        // exist. An unknown id is reported as skipped and does not fail the whole call.
        QCOMPARE(r.skipped.size(), 3);
        r = changeStates(t->db(), {1, 2}, Cancelled, kNow);
        // Nothing changes: row 1 is posted and row 2 is finished.
        QCOMPARE(r.changed, QList<int>{});
        r = changeStates(t->db(), {1}, Started, kNow);
        QCOMPARE(r.changed, QList<int>{1});
        // Starting a row also stamps the time it was started, taken from the clock passed in.
        QCOMPARE(Dialect::dateTimeFromDb(one(QStringLiteral("SELECT ISLEMSAAT FROM AJANDA WHERE ID = 1"))), kNow);
    }

    void unplanAndDelete()
    {
        item(1, 5, at(18, 10), at(18, 11), 0, Confirmed);
        item(2, 5, at(18, 12), at(18, 13), 0, Started);
        item(3);
        item(4);
        exec(QStringLiteral("UPDATE AJANDA SET EVRAKNO = 'A1' WHERE ID = 4"));
        t->fsdm().session.GroupCode = QStringLiteral("SPA");
        t->fsdm().session.UserID = 7;
        t->fsdm().session.UserLevel = 3;
        // Rights are cached, so the cache must be cleared after the session changes. Otherwise
        // answers worked out for an earlier level could still be used.
        RightsCache::instance().clear();
        QCOMPARE(unplan(t->db(), 1, QStringLiteral("müşteri gelmedi"), kNow).refusal,
                 QStringLiteral("Rezervasyon silme yetkiniz yok!"));
        QCOMPARE(deleteSoldItem(t->db(), 3, QStringLiteral("yanlış"), kNow).refusal,
                 QStringLiteral("Hizmet silme yetkiniz yok!"));
        t->fsdm().session.UserLevel = 4;
        RightsCache::instance().clear();
        // With the right granted, an empty reason is still refused.
        QVERIFY(!unplan(t->db(), 1, QString(), kNow).ok());
        QVERIFY(unplan(t->db(), 1, QStringLiteral("müşteri gelmedi"), kNow).ok());
        // Unplanning takes the time away and keeps the sale: START becomes NULL while the state
        // remains Confirmed.
        QVERIFY(one(QStringLiteral("SELECT START FROM AJANDA WHERE ID = 1")).isNull());
        QCOMPARE(one(QStringLiteral("SELECT DURUM FROM AJANDA WHERE ID = 1")).toInt(), int(Confirmed));
        // The log keeps the reason and the user. TUR is 0 for an unplanned row and 1 for a deleted
        // item.
        QCOMPARE(one(QStringLiteral("SELECT NEDEN FROM AJANDA_LOG WHERE AJANDAID = 1 AND TUR = 0 AND USERID = 7")).toString(),
                 QStringLiteral("müşteri gelmedi"));
        QCOMPARE(unplan(t->db(), 2, QStringLiteral("x"), kNow).refusal,
                 QStringLiteral("\"Başlamış\" veya \"Bitmiş\" olan rezervasyonları silemezsiniz!"));
        QVERIFY(deleteSoldItem(t->db(), 3, QStringLiteral("yanlış"), kNow).ok());
        // Deleting sets a state and leaves the row in the table, so queries over the agenda have
        // to leave such rows out themselves.
        QCOMPARE(one(QStringLiteral("SELECT DURUM FROM AJANDA WHERE ID = 3")).toInt(), int(Deleted));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM AJANDA_LOG WHERE AJANDAID = 3 AND TUR = 1")).toInt(), 1);
        // A billed item, and one deleted already.
        QVERIFY(!deleteSoldItem(t->db(), 4, QStringLiteral("yanlış"), kNow).ok());
        QVERIFY(!deleteSoldItem(t->db(), 3, QStringLiteral("yine"), kNow).ok());
        // init() does not empty the log, so this case removes its own entries.
        exec(QStringLiteral("DELETE FROM AJANDA_LOG"));
    }

    void loading()
    {
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, VIP) VALUES (1, 'Ayşe', 'Kaya', '1001', 1)"));
        item(1, 5, at(18, 10), at(18, 11), 6);
        item(2, 5, at(18, 12), at(18, 13));
        item(3, 5, at(18, 14), at(18, 15), 0, Deleted);
        // Midnight of the 19th is the first moment outside the requested day. A range that
        // included its upper end would load this row too.
        item(4, 5, at(19, 0), at(19, 1));                      // the next day's midnight
        item(5, 7, at(18, 16), at(18, 17), 0, Confirmed, kClosedBlock);
        exec(QStringLiteral("UPDATE AJANDA SET UYEID = 1, DOVIZTUTAR = 100, DOVIZKODU = 'TL' WHERE ID IN (1, 2)"));
        exec(QStringLiteral("UPDATE AJANDA SET OPS = 1 WHERE ID = 2"));
        SqlError error;
        QList<AgendaRow> rows = loadAgenda(t->db(), QDate(2026, 12, 18), QDate(2026, 12, 18), false, 3, &error);
        QVERIFY2(!error.isError(), qPrintable(error.message));
        // Rows 1, 2 and 5 remain; row 3 is deleted and row 4 belongs to the next day. They are
        // expected in order of start, and the index checks below depend on that.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].memberName, QStringLiteral("Ayşe Kaya"));
        QCOMPARE(rows[0].localAmount, Money::fromInt(100));
        QCOMPARE(rows[1].runningNumber, 2);
        QCOMPARE(displayText(rows[0]), QStringLiteral("Ayşe Kaya - 1001"));
        QCOMPARE(displayText(rows[2]), QStringLiteral("Kapalı Zaman"));
        QCOMPARE(loadAgenda(t->db(), QDate(2026, 12, 18), QDate(2026, 12, 18), true, 3).size(), 2);
        // A two-therapist row stands in both columns.
        const QList<PlannerItem> items = plannerItems(rows, QDate(2026, 12, 18), Grouping::Staff, {5, 6, 7});
        // Columns follow the order of the list {5, 6, 7}. Row 1 gives an item in columns 0 and 1,
        // row 2 one in column 0, and the closed block one in column 2, four in all.
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0].column, 0);
        QCOMPARE(items[1].column, 1);
        QVERIFY(items[3].closed);
        // Settings and their defaults.
        const AgendaSettings settings = readAgendaSettings(t->db());
        QCOMPARE(settings.dayStart, QTime(7, 0));
        QCOMPARE(settings.dayEnd, QTime(22, 0));
        QCOMPARE(settings.time.lockedHours, 4);
        QCOMPARE(settings.closedKinds.size(), 3);
        QCOMPARE(settings.columnsPerPage, 5);
        exec(QStringLiteral("DELETE FROM UYEKART"));
    }

    // Two desks dropping two items onto the same therapist and time: one
    // booking and one refusal.
    void twoDesksOneBooking()
    {
        item(1);
        item(2);
        std::atomic<int> ready{0};
        BookingResult results[2];
        // Runs in its own thread with its own connection, as two workstations would. Each thread
        // writes to its own element of results, so the array needs no lock.
        auto desk = [&](int i) {
            TMorvianDB conn(QStringLiteral("desk_%1").arg(i));
            conn.setConnectionString(t->connectionString());
            if (!conn.open()) {
                results[i].refusal = conn.lastError().message;
                return;
            }
            // Holds both threads until the two connections are open, so that the bookings start as
            // close together as possible. Otherwise one desk could finish before the other had
            // connected.
            ++ready;
            while (ready < 2)
                std::this_thread::yield();
            results[i] = applyChange(conn, {1 + i, Grouping::Staff, 5, at(18, 10), at(18, 11)}, kNow, {0, true});
            conn.close();
        };
        std::thread a(desk, 0), b(desk, 1);
        // The lambda refers to ready and results on this stack frame, so both threads must end
        // before the results are read or the function returns.
        a.join();
        b.join();
        // Exactly one must succeed. Comparing with != fails both when the two bookings go through
        // and when neither does; the message then shows what each desk was told.
        QVERIFY2(results[0].ok() != results[1].ok(),
                 qPrintable(results[0].refusal + results[0].error.message + QStringLiteral(" / ") + results[1].refusal
                            + results[1].error.message));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE GOREVLIID = 5")).toInt(), 1);
    }
};

QTEST_MAIN(TestSpaAgenda)
#include "test_spa_agenda.moc"
