// Where the leave planner puts things: the day and staff column under a
// point, the moment of a height, the working day a dropped name covers, and
// a block's parts on each day, clipped to the working day.
#include "spa/resources/LeaveWeekGeometry.h"

#include <QtTest>

using namespace morvian::spa;

namespace {

const QDate kMonday(2026, 12, 14);
// 46 px of hours, then 7 days of 140 px with 4 staff of 35 px; a header of
// 44 px and 9 hours (09:00-18:00) over 540 px: one minute a pixel.
LeaveWeekGeometry geometry()
{
    return LeaveWeekGeometry(kMonday, 4, QTime(9, 0), QTime(18, 0),
                             QSizeF(LeaveWeekGeometry::kTimeWidth + 7 * 140, LeaveWeekGeometry::kHeaderHeight + 540));
}

QDateTime at(int day, int h, int m = 0) { return QDateTime(QDate(2026, 12, day), QTime(h, m)); }

} // namespace

class TestLeaveGeometry : public QObject {
    Q_OBJECT

private slots:
    void cellUnderAPoint_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("staff");
        const double x0 = LeaveWeekGeometry::kTimeWidth;
        const double y = LeaveWeekGeometry::kHeaderHeight + 10;
        QTest::newRow("Monday, first staff") << QPointF(x0 + 1, y) << 0 << 0;
        QTest::newRow("Monday, last staff") << QPointF(x0 + 139, y) << 0 << 3;
        QTest::newRow("Wednesday, second staff") << QPointF(x0 + 2 * 140 + 40, y) << 2 << 1;
        QTest::newRow("Sunday, last staff") << QPointF(x0 + 7 * 140 - 1, y) << 6 << 3;
        QTest::newRow("the hour scale") << QPointF(10, y) << -1 << -1;
        QTest::newRow("the header") << QPointF(x0 + 10, 5) << -1 << -1;
        QTest::newRow("past Sunday") << QPointF(x0 + 7 * 140 + 5, y) << -1 << -1;
    }
    void cellUnderAPoint()
    {
        QFETCH(QPointF, point);
        QFETCH(int, day);
        QFETCH(int, staff);
        const LeaveCell c = geometry().cellAt(point);
        QCOMPARE(c.day, day);
        QCOMPARE(c.staff, staff);
    }

    void momentOfAHeight_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<QTime>("time");
        const double top = LeaveWeekGeometry::kHeaderHeight;
        QTest::newRow("the working day's start") << top << QTime(9, 0);
        QTest::newRow("an hour in") << top + 60 << QTime(10, 0);
        QTest::newRow("rounded to the quarter") << top + 68 << QTime(10, 15);
        QTest::newRow("above the day") << 0.0 << QTime(9, 0);
        QTest::newRow("below the day") << top + 900 << QTime(18, 0);
    }
    void momentOfAHeight()
    {
        QFETCH(double, y);
        QFETCH(QTime, time);
        const QDateTime t = geometry().timeAt(QPointF(LeaveWeekGeometry::kTimeWidth + 3 * 140 + 5, y));
        QCOMPARE(t, QDateTime(QDate(2026, 12, 17), time));
        // ...and back: the time's height is one pixel a minute below the header.
        QCOMPARE(geometry().yOf(time), LeaveWeekGeometry::kHeaderHeight + QTime(9, 0).secsTo(time) / 60.0);
    }

    void droppedNameCoversTheWorkingDay()
    {
        const auto [from, to] = geometry().workingDay(QDate(2026, 12, 16));
        QCOMPARE(from, at(16, 9));
        QCOMPARE(to, at(16, 18));
    }

    void blockParts_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("finish");
        QTest::addColumn<QList<int>>("days");
        QTest::newRow("inside one day") << at(15, 10) << at(15, 12) << QList<int>{1};
        QTest::newRow("over midnight") << at(15, 17) << at(16, 10) << QList<int>{1, 2};
        QTest::newRow("three whole days") << at(15, 0) << at(18, 0) << QList<int>{1, 2, 3};
        QTest::newRow("outside the working day") << at(15, 19) << at(15, 23) << QList<int>{};
        QTest::newRow("from the week before") << at(12, 9) << at(14, 12) << QList<int>{0};
        QTest::newRow("ends before it starts") << at(15, 12) << at(15, 10) << QList<int>{};
    }
    void blockParts()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, finish);
        QFETCH(QList<int>, days);
        const LeaveWeekGeometry g = geometry();
        const QList<QRectF> parts = g.blockRects(2, start, finish);
        QCOMPARE(parts.size(), days.size());
        for (int i = 0; i < parts.size(); ++i) {
            // Each part lies in staff column 2 of its day, within the working day.
            const QRectF column = g.columnRect(days[i], 2);
            QVERIFY(column.contains(parts[i].center()));
            QVERIFY(parts[i].top() >= column.top() && parts[i].bottom() <= column.bottom() + 0.001);
            QCOMPARE(g.cellAt(parts[i].center()).staff, 2);
        }
        QVERIFY(g.blockRects(4, start, finish).isEmpty());   // no such column
    }

    void badWorkingDayShowsTheWholeDay()
    {
        const LeaveWeekGeometry g(kMonday, 1, QTime(18, 0), QTime(9, 0), QSizeF(500, 500));
        QCOMPARE(g.dayStart(), QTime(0, 0));
        QVERIFY(g.dayEnd() > QTime(23, 0));
    }
};

QTEST_MAIN(TestLeaveGeometry)
#include "test_leave_geometry.moc"
