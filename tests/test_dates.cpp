// Dates and times through the desk's editors: a stored day shows as that day
// in the club's time zone (and in another one), and is written back as the
// same day; dates and times typed key by key into the real boxes.
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/TDDSet.h"
#include "framework/DDSetBinding.h"
#include "framework/DateBoxes.h"
#include "framework/DisplayFormat.h"
#include "support/TestDatabase.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

const QDate kToday(2026, 12, 18);

const schema::TableDecl& datesTable()
{
    static const schema::TableDecl t{"DATETEST", {schema::idKey("KAYITID"), schema::dateF("TARIH")}, {}};
    return t;
}

// A form of one bound editor and a line edit to leave it for.
struct Form {
    QWidget page;
    QDateTimeEdit* box = nullptr;
    QLineEdit* next = nullptr;

    explicit Form(QDateTimeEdit* editor) : box(editor)
    {
        auto* l = new QVBoxLayout(&page);
        box->setParent(&page);
        box->setObjectName(QStringLiteral("box"));
        next = new QLineEdit(&page);
        l->addWidget(box);
        l->addWidget(next);
        page.show();
        page.activateWindow();
        QTest::qWaitForWindowActive(&page);
    }
};

QDateTimeEdit* makeEditor(const QString& kind)
{
    if (kind == QLatin1String("date"))
        return new DateBox;
    if (kind == QLatin1String("time"))
        return new TimeBox;
    if (kind == QLatin1String("datetime"))
        return new DateTimeBox;
    return new QDateEdit; // Qt's own, as a window that made one would bind it
}

} // namespace

class DatesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    TMorvianDB& db() { return t->db(); }

    QDateTime stored(int id)
    {
        return Dialect::dateTimeFromDb(db().exec(QStringLiteral("SELECT TARIH FROM DATETEST WHERE KAYITID = ?"), {id}).first());
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        setAppClock(std::make_shared<FixedClock>(QDateTime(kToday, QTime(10, 0))));
        CurrentSession().SessionLanguage = QStringLiteral("tr");
    }
    void cleanup()
    {
        t.reset();
        setAppClock(std::make_shared<SystemClock>());
    }

    // A stored value shows as stored in every editor kind, and what the
    // clerk types back is stored as typed: no day moves with the zone.
    void storedValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("date") << "date" << "2026-12-18 00:00:00" << "18.12.2026" << "19122026" << "2026-12-19 00:00:00";
        QTest::newRow("Qt's date edit") << "qt" << "2026-12-18 00:00:00" << "18.12.2026" << "" << "2026-12-18 00:00:00";
        // Istanbul's summer time of 1964 began at midnight: the day had no 00:00.
        QTest::newRow("a birth day without its midnight")
            << "date" << "1964-05-15 00:00:00" << "15.05.1964" << "15051964" << "1964-05-15 00:00:00";
        QTest::newRow("typed onto a day without its midnight")
            << "date" << "1964-05-14 00:00:00" << "14.05.1964" << "15.05.1964" << "1964-05-15 00:00:00";
        QTest::newRow("New York's spring gap") << "date" << "2026-03-08 00:00:00" << "08.03.2026" << "8.3.26"
                                               << "2026-03-08 00:00:00";
        QTest::newRow("time") << "time" << "1899-12-30 09:30:00" << "09:30" << "1745" << "1899-12-30 17:45:00";
        QTest::newRow("date and time") << "datetime" << "2026-12-18 09:30:00" << "18.12.2026 09:30" << "311220262359"
                                       << "2026-12-31 23:59:00";
        QTest::newRow("a time in New York's gap")
            << "datetime" << "2026-03-08 02:30:00" << "08.03.2026 02:30" << "" << "2026-03-08 02:30:00";
    }
    void storedValuesRoundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QVERIFY(db().exec(db().dialect().createTableSql(datesTable())).ok());
        QVERIFY(db().exec(QStringLiteral("INSERT INTO DATETEST (KAYITID, TARIH) VALUES (1, ?)"), {stored}).ok());
        TDDSet ds(nullptr, &db());
        ds.eTableName = QStringLiteral("DATETEST");
        ds.declareFields(datesTable());
        QVERIFY(ds.open());
        Form f(makeEditor(kind));
        DDSetBinding b(&ds);
        QVERIFY(b.bind(f.box, QStringLiteral("TARIH")));
        QCOMPARE(f.box->text(), shown);
        f.box->setFocus();
        QTest::keyClicks(f.box, typed);
        QTest::keyClick(f.box, Qt::Key_Tab);
        if (typed.isEmpty()) {
            // Re-picked as shown, through the editor's own value.
            f.box->setDateTime(f.box->dateTime().addDays(1));
            f.box->setDateTime(f.box->dateTime().addDays(-1));
        }
        ds.post();
        QCOMPARE(Dialect::toDb(this->stored(1)).toString(), written);
        // Read again, it shows what was written.
        ds.close();
        QVERIFY(ds.open());
        QCOMPARE(Dialect::toDb(DisplayFormat::toDateTime(ds.value(QStringLiteral("TARIH")))).toString(), written);
    }

    // Dates typed key by key into an empty box, the dots placed as the
    // digits come; left by Tab, by a click elsewhere, or not at all (a date
    // typed to its last digit is taken at once, and shows formatted).
    void typedDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownWhileTyping");
        QTest::addColumn<QString>("leave");   // tab, click, enter, none
        QTest::addColumn<QDate>("value");     // invalid: the box stays empty
        QTest::newRow("with dots") << "18.12.2026" << "18.12.2026" << "none" << QDate(2026, 12, 18);
        QTest::newRow("without dots") << "18122026" << "18.12.2026" << "none" << QDate(2026, 12, 18);
        QTest::newRow("a short day and month") << "1.3.2027" << "01.03.2027" << "tab" << QDate(2027, 3, 1);
        QTest::newRow("a day above three") << "4122026" << "04.12.2026" << "none" << QDate(2026, 12, 4);
        QTest::newRow("two-digit year") << "181226" << "18.12.26" << "tab" << QDate(2026, 12, 18);
        QTest::newRow("day and month: this year") << "0103" << "01.03." << "tab" << QDate(2026, 3, 1);
        QTest::newRow("the day alone: this month") << "25" << "25." << "click" << QDate(2026, 12, 25);
        QTest::newRow("kept by a click") << "18.12.2026" << "18.12.2026" << "click" << QDate(2026, 12, 18);
        QTest::newRow("taken by Enter") << "1812" << "18.12." << "enter" << QDate(2026, 12, 18);
        QTest::newRow("no 31st of February") << "31022026" << " " << "tab" << QDate();
        QTest::newRow("no 13th month") << "0113" << "01.13." << "tab" << QDate();
        QTest::newRow("a three-digit year") << "01.01.202" << "01.01.202" << "tab" << QDate();
        QTest::newRow("letters are not taken") << "1a8x.1b2.2c026" << "18.12.2026" << "none" << QDate(2026, 12, 18);
        QTest::newRow("nothing typed") << "" << " " << "tab" << QDate();
    }
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shownWhileTyping);
        QFETCH(QString, leave);
        QFETCH(QDate, value);
        QVERIFY(db().exec(db().dialect().createTableSql(datesTable())).ok());
        QVERIFY(db().exec(QStringLiteral("INSERT INTO DATETEST (KAYITID) VALUES (1)")).ok());
        TDDSet ds(nullptr, &db());
        ds.eTableName = QStringLiteral("DATETEST");
        ds.declareFields(datesTable());
        QVERIFY(ds.open());
        Form f(new DateBox);
        DDSetBinding b(&ds);
        QVERIFY(b.bind(f.box, QStringLiteral("TARIH")));
        QCOMPARE(f.box->text(), QStringLiteral(" "));   // empty
        f.box->setFocus();
        QTest::keyClicks(f.box, typed);
        QCOMPARE(f.box->text(), shownWhileTyping);
        if (leave == QLatin1String("tab")) {
            QTest::keyClick(f.box, Qt::Key_Tab);
            QVERIFY(f.next->hasFocus());   // out of the box, not into its next section
        } else if (leave == QLatin1String("click")) {
            QTest::mouseClick(f.next, Qt::LeftButton);
            QVERIFY(f.next->hasFocus());
        } else if (leave == QLatin1String("enter")) {
            QTest::keyClick(f.box, Qt::Key_Return);
        }
        QCOMPARE(f.box->date() == f.box->minimumDate() ? QDate() : f.box->date(), value);
        const QDateTime dt = Dialect::dateTimeFromDb(ds.value(QStringLiteral("TARIH")));
        QCOMPARE(dt.isValid() ? dt.date() : QDate(), value);
        if (value.isValid())
            QCOMPARE(f.box->text(), value.toString(QStringLiteral("dd.MM.yyyy")));
        else
            QCOMPARE(f.box->text(), QStringLiteral(" "));
    }

    // Times typed without picking a section first, into a box that shows a
    // time already; a date and time typed as one.
    void typedTimes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("four digits") << "time" << "0930" << "09:30";
        QTest::newRow("with a colon") << "time" << "09:30" << "09:30";
        QTest::newRow("an hour of one digit") << "time" << "930" << "09:30";
        QTest::newRow("the hour alone") << "time" << "17" << "17:00";
        QTest::newRow("no 25th hour") << "time" << "2530" << "08:15";
        QTest::newRow("no 61st minute") << "time" << "0961" << "08:15";
        QTest::newRow("date and time") << "datetime" << "181220260930" << "18.12.2026 09:30";
        QTest::newRow("date and time with marks") << "datetime" << "18.12.2026 9:30" << "18.12.2026 09:30";
        QTest::newRow("a date-time box given its day") << "datetime" << "1812" << "18.12.2026 00:00";
    }
    void typedTimes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Form f(makeEditor(kind));
        f.box->setDateTime(QDateTime(QDate(2026, 1, 2), QTime(8, 15), f.box->timeSpec()));
        // Clicked into the middle of the text, as a clerk would.
        f.box->setFocus();
        QTest::mouseClick(f.box, Qt::LeftButton, {}, QPoint(f.box->width() / 3, f.box->height() / 2));
        QTest::keyClicks(f.box, typed);
        QTest::keyClick(f.box, Qt::Key_Tab);
        QCOMPARE(f.box->text(), shown);
    }

    // Backspace takes back what was typed, the box's own dots with it;
    // Escape gives the value back; Delete empties a box that may be empty.
    void correctingWhileTyping()
    {
        Form f(new DateBox);
        f.box->setMinimumDate(QDate(1900, 1, 1));
        f.box->setSpecialValueText(QStringLiteral(" "));
        f.box->setDate(QDate(2026, 5, 1));
        f.box->setFocus();
        QTest::keyClicks(f.box, QStringLiteral("181"));
        QCOMPARE(f.box->text(), QStringLiteral("18.1"));
        QTest::keyClick(f.box, Qt::Key_Backspace);
        QCOMPARE(f.box->text(), QStringLiteral("18."));
        QTest::keyClick(f.box, Qt::Key_Backspace);
        QCOMPARE(f.box->text(), QStringLiteral("1"));
        QTest::keyClicks(f.box, QStringLiteral("."));
        QCOMPARE(f.box->text(), QStringLiteral("1."));
        QTest::keyClick(f.box, Qt::Key_Backspace);
        QCOMPARE(f.box->text(), QStringLiteral("1"));
        QTest::keyClick(f.box, Qt::Key_Escape);
        QCOMPARE(f.box->text(), QStringLiteral("01.05.2026"));
        QTest::keyClick(f.box, Qt::Key_Delete);
        QCOMPARE(f.box->text(), QStringLiteral(" "));
        QCOMPARE(f.box->date(), f.box->minimumDate());
    }

    // The calendar opens at the box's month, or at today's when the box is
    // empty, with the month and day names of the session's language.
    void calendarOpensWhereTheWorkIs_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDate>("date");        // invalid: the box is empty
        QTest::addColumn<QDate>("page");
        QTest::addColumn<QString>("monthName");
        QTest::newRow("empty, Turkish") << "tr" << QDate() << kToday << "Aralık";
        QTest::newRow("a date, Turkish") << "tr" << QDate(2027, 3, 5) << QDate(2027, 3, 1) << "Mart";
        QTest::newRow("empty, English") << "en" << QDate() << kToday << "December";
    }
    void calendarOpensWhereTheWorkIs()
    {
        QFETCH(QString, language);
        QFETCH(QDate, date);
        QFETCH(QDate, page);
        QFETCH(QString, monthName);
        CurrentSession().SessionLanguage = language;
        Form f(new DateBox);
        // As the binding and the list's date bar make an empty box.
        f.box->setMinimumDate(QDate(1899, 12, 30));
        f.box->setSpecialValueText(QStringLiteral(" "));
        f.box->setDate(date.isValid() ? date : f.box->minimumDate());
        f.box->setFocus();
        // A click on the arrow at the box's right end.
        QTest::mouseClick(f.box, Qt::LeftButton, {}, QPoint(f.box->width() - 6, f.box->height() / 2));
        QCalendarWidget* c = f.box->calendarWidget();
        QVERIFY(c);
        QTRY_VERIFY(c->isVisible());
        QCOMPARE(c->yearShown(), page.year());
        QCOMPARE(c->monthShown(), page.month());
        QCOMPARE(c->locale().standaloneMonthName(page.month()), monthName);
        QCOMPARE(c->firstDayOfWeek(), Qt::Monday);
        c->window()->hide();
        // Opening it changed nothing.
        QCOMPARE(f.box->date(), date.isValid() ? date : f.box->minimumDate());
        CurrentSession().SessionLanguage = QStringLiteral("tr");
    }
};

QTEST_MAIN(DatesTest)
#include "test_dates.moc"
