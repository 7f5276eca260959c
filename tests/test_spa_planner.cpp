// The planner's mouse as a state machine, and its day view driven by the
// mouse and keys: it only proposes.
#include "spa/agenda/PlannerInteraction.h"
#include "spa/agenda/PlannerView.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

using namespace morvian::spa;

// Lets a QVariant hold a PlannerProposal, which is how the signal spy keeps the argument of
// proposed(). The macro has to stand outside any namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(morvian::spa::PlannerProposal)

namespace {

// A day from 08:00 to 20:00 in steps of 15 minutes and 20 pixels: 12 hours are 48 steps, so the
// area is 48 * 20 = 960 pixels high and holds the whole day. It begins at (50, 20), which leaves
// points to its left and above it that lie in no column.
PlannerGeometry dayOf(int columns)
{
    PlannerGeometry g;
    g.setDay(QTime(8, 0), QTime(20, 0));
    g.setStep(15, 20);
    g.setArea(QRect(50, 20, 400, 48 * 20));
    g.setColumns(columns, columns);
    return g;
}

// dy moves the point off the line between two steps. The default of 2 puts it just inside the step
// that begins at t; a negative value puts it in the step before.
QPoint at(const PlannerGeometry& g, int column, QTime t, int dy = 2)
{
    return QPoint(g.columnRect(column).center().x(), g.yOf(t) + dy);
}

} // namespace

// Two of the tests hand points straight to PlannerInteraction, without a window. viewProposes
// sends real mouse, key and drop events to a shown PlannerView and reads the answers from its
// signals.
class TestSpaPlanner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<PlannerProposal>(); }

    void gestures_data()
    {
        QTest::addColumn<int>("pressColumn");
        QTest::addColumn<QTime>("pressTime");
        QTest::addColumn<int>("pressDy");
        QTest::addColumn<int>("releaseColumn");
        QTest::addColumn<QTime>("releaseTime");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("finish");
        // The item runs 10:00-11:00 in column 0.
        QTest::newRow("move to another column and an hour later")
            << 0 << QTime(10, 30) << 2 << 2 << QTime(11, 30) << int(PlannerProposal::Move) << 2 << QTime(11, 0)
            << QTime(12, 0);
        // The press is 2 pixels above 11:00, at the item's lower edge. The release lies in the
        // step from 11:30 to 11:45 and the finish takes the end of that step, so 11:45 is
        // expected, not 11:30.
        QTest::newRow("resize the bottom") << 0 << QTime(11, 0) << -2 << 0 << QTime(11, 30)
                                           << int(PlannerProposal::Move) << 0 << QTime(10, 0) << QTime(11, 45);
        // The press is 1 pixel below 10:00, at the upper edge. The start takes the beginning of
        // the step under the pointer, 09:15, and the finish stays.
        QTest::newRow("resize the top") << 0 << QTime(10, 0) << 1 << 0 << QTime(9, 15) << int(PlannerProposal::Move)
                                        << 0 << QTime(9, 15) << QTime(11, 0);
        // The -1 and the null times just fill the row: gestures() returns before it compares them,
        // as a proposal of kind None has no place or times to check.
        QTest::newRow("released where it was") << 0 << QTime(10, 30) << 2 << 0 << QTime(10, 30)
                                               << int(PlannerProposal::None) << -1 << QTime() << QTime();
        // Column 1 has no item, so the press starts a selection. The cell under the release
        // belongs to it: the step at 09:30 runs to 09:45.
        QTest::newRow("cells selected") << 1 << QTime(9, 0) << 2 << 1 << QTime(9, 30)
                                        << int(PlannerProposal::SelectCells) << 1 << QTime(9, 0) << QTime(9, 45);
    }
    void gestures()
    {
        QFETCH(int, pressColumn);
        QFETCH(QTime, pressTime);
        QFETCH(int, pressDy);
        QFETCH(int, releaseColumn);
        QFETCH(QTime, releaseTime);
        QFETCH(int, kind);
        QFETCH(int, column);
        QFETCH(QTime, start);
        QFETCH(QTime, finish);
        const PlannerGeometry g = dayOf(3);
        PlannerInteraction m(g);
        m.setItems({{7, 0, QTime(10, 0), QTime(11, 0), QStringLiteral("Masaj")}});
        m.press(at(g, pressColumn, pressTime, pressDy));
        m.move(at(g, releaseColumn, releaseTime));
        const PlannerProposal p = m.release(at(g, releaseColumn, releaseTime));
        QCOMPARE(int(p.kind), kind);
        if (kind == PlannerProposal::None)
            return;
        QCOMPARE(p.column, column);
        QCOMPARE(p.start, start);
        QCOMPARE(p.finish, finish);
        QCOMPARE(m.mode(), PlannerMode::Idle);
    }

    void lockedAndDraggedIn()
    {
        const PlannerGeometry g = dayOf(3);
        PlannerInteraction m(g);
        // The last flag locks the item: the press on it leaves the machine idle, so the release in
        // another column has nothing to propose.
        m.setItems({{7, 0, QTime(10, 0), QTime(11, 0), QString(), false, true}});
        m.press(at(g, 0, QTime(10, 30)));
        QCOMPARE(m.mode(), PlannerMode::Idle);
        QCOMPARE(int(m.release(at(g, 1, QTime(12, 0))).kind), int(PlannerProposal::None));
        // A sold item of 0 minutes is planned for 15.
        m.dragIn(42, 0, at(g, 2, QTime(14, 0)));
        m.dragInMove(at(g, 1, QTime(15, 0)));
        // The preview follows the pointer before the drop: it now starts at 15:00 and ends one
        // step later.
        QCOMPARE(m.preview().finish, QTime(15, 15));
        const PlannerProposal p = m.drop(at(g, 1, QTime(15, 0)));
        QCOMPARE(int(p.kind), int(PlannerProposal::Plan));
        QCOMPARE(p.id, 42);
        QCOMPARE(p.column, 1);
        QCOMPARE(p.start, QTime(15, 0));
        // Dropped outside the columns: nothing.
        m.dragIn(42, 30, QPoint(10, 10));
        // (10, 10) is left of the area's x of 50 and above its y of 20.
        QCOMPARE(int(m.drop(QPoint(10, 10)).kind), int(PlannerProposal::None));
    }

    void viewProposes()
    {
        PlannerView view;
        view.resize(700, 1100);
        view.setDay(QDate(2026, 12, 18), QTime(8, 0), QTime(20, 0));
        view.setColumns({QStringLiteral("Ayşe"), QStringLiteral("Ali"), QStringLiteral("Can")}, 3);
        view.setItems({{7, 0, QTime(10, 0), QTime(11, 0), QStringLiteral("Masaj")},
                       {8, 1, QTime(9, 0), QTime(9, 30), QStringLiteral("Hamam")},
                       {9, 2, QTime(12, 0), QTime(13, 0), QStringLiteral("İzin"), true}});
        view.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 40)));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy proposed(&view, &PlannerView::proposed);
        QSignalSpy activated(&view, &PlannerView::activated);
        QSignalSpy deleted(&view, &PlannerView::deleteRequested);
        QSignalSpy days(&view, &PlannerView::dayStepRequested);
        // Drag the massage to Can at 11:30.
        QTest::mousePress(&view, Qt::LeftButton, {}, view.pointOf(0, QTime(10, 30)));
        QTest::mouseMove(&view, view.pointOf(2, QTime(11, 30)));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, view.pointOf(2, QTime(11, 30)));
        QCOMPARE(proposed.size(), 1);
        // The spy keeps a list of arguments per emission: the outer first() picks the emission,
        // the inner one its argument.
        const PlannerProposal p = proposed.first().first().value<PlannerProposal>();
        QCOMPARE(p.id, 7);
        QCOMPARE(p.column, 2);
        // The press was half an hour into the item and that offset is kept, so a release at 11:30
        // gives a start of 11:00.
        QCOMPARE(p.start, QTime(11, 0));
        QCOMPARE(view.selectedItem(), 7);
        // The keys: down to the next item, Enter opens it, Delete asks to
        // un-plan, Ctrl+Right goes to the next day.
        QTest::keyClick(&view, Qt::Key_Down);
        // Item 8 begins at 09:00, before item 7, so Down does not go by time alone; by time, item
        // 9 would be next.
        QCOMPARE(view.selectedItem(), 8);
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toInt(), 8);
        QTest::keyClick(&view, Qt::Key_Delete);
        QCOMPARE(deleted.size(), 1);
        QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(days.first().first().toInt(), 1);
        // A closed block opens nothing on a double click.
        QTest::mouseDClick(&view, Qt::LeftButton, {}, view.pointOf(2, QTime(12, 30)));
        QCOMPARE(activated.size(), 1);
        // A sold item dropped from outside.
        auto* mime = new QMimeData;
        // The payload is the id and the minutes, split by a semicolon. The two events do not own
        // the mime data, so it has to outlive both and is deleted by hand afterwards.
        mime->setData(PlannerView::itemMimeType(), "42;50");
        QDragEnterEvent enter(view.pointOf(1, QTime(14, 0)), Qt::MoveAction, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&view, &enter);
        QDropEvent drop(QPointF(view.pointOf(1, QTime(14, 0))), Qt::MoveAction, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&view, &drop);
        // The second emission of the whole test, after the drag: the keys and the double click in
        // between proposed nothing.
        QCOMPARE(proposed.size(), 2);
        const PlannerProposal plan = proposed.last().first().value<PlannerProposal>();
        QCOMPARE(int(plan.kind), int(PlannerProposal::Plan));
        QCOMPARE(plan.id, 42);
        // 14:00 plus the 50 minutes of the payload; the length is not rounded to a quarter of an
        // hour.
        QCOMPARE(plan.finish, QTime(14, 50));
        delete mime;
        // The picture is taken on request, when the variable names a directory. save() does not
        // create that directory.
        if (!qEnvironmentVariableIsEmpty("MORVIAN_SHOTS"))
            view.grab().save(qEnvironmentVariable("MORVIAN_SHOTS") + QStringLiteral("/planner.png"));
    }
};

QTEST_MAIN(TestSpaPlanner)
#include "test_spa_planner.moc"
