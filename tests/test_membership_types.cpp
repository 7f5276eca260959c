// Membership types, their dated prices and entry permissions: the spa
// customers' type seeded and kept out of the type list, the price of a day
// at both ends of a validity and outside it, a permission row typed into
// both windows and read back, and today's permission decided by weekday and
// hour. Both engines; windows offscreen.
#include "core/Clock.h"
#include "core/SchemaMaintenance.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"
#include "framework/WindowOpener.h"
#include "members/card/DetailListPanel.h"
#include "members/door/EntryPermission.h"
#include "members/MembersWindows.h"
#include "members/door/PermissionEditors.h"
#include "members/contracts/SpaMembershipType.h"
#include "members/contracts/TFSpaTaksit.h"
#include "members/contracts/TFUYEINDIRIM.h"
#include "members/contracts/TFUYELIKTIP.h"
#include "members/door/TFUyeGirisIzin.h"
#include "members/contracts/TypePrices.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// The session is fetched through FSDM at each call and not kept, so a write always lands in the
// session FSDM holds at that moment.
Session& s() { return FSDM->session; }

// The entry cases lean on this weekday. In the stored day numbers, where 0 is Monday, it is day 3,
// which neither the "0;2;4" row nor the "0" row contains.
const QDate kToday(2026, 12, 17);   // a Thursday

// What a window's grid shows in a row and column named by its field.
QString shown(QTableView* grid, DDSetModel* model, int row, const QString& field)
{
    // The column position comes from model while the cell is read from the grid's own model, so
    // both must keep the same column order.
    return grid->model()->index(row, model->columns().indexOf(field)).data().toString();
}

} // namespace

// QTest runs the private slots: initTestCase once, then init and cleanup around every test and
// every data row of a test. The helpers stand outside the slots section so that they are not run
// as tests.
class TestMembershipTypes : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Shared with setAppClock, and made anew by init, so each test starts from the same moment.
    std::shared_ptr<FixedClock> clock;

    TMorvianDB& db() { return t->db(); }
    int count(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first().toInt(); }
    // The new id is found by reading the name back, so a name may be used only once within a test.
    // A failed insert is only warned about here, because QVERIFY returns without a value and
    // cannot stand in a function that returns int.
    int addType(const QString& name)
    {
        const SqlResult r = db().exec(QStringLiteral("INSERT INTO UYELIKTIP (UYELIKTIPI, SURESI, SURETURU) VALUES (?, 12, 30)"),
                                      {name});
        if (!r.ok())
            qWarning() << r.error.message;
        return db().exec(QStringLiteral("SELECT UTIPID FROM UYELIKTIP WHERE UYELIKTIPI = ?"), {name}).first().toInt();
    }
    // The amount must be a text that Money::parse accepts, as its result is used unchecked. Both
    // ends take a time of day so that a validity can start or end in mid-day, and the currency is
    // a QVariant so that it can be stored as NULL.
    void addPrice(int id, int type, const QDateTime& from, const QDateTime& to, const QString& amount, const QVariant& currency)
    {
        const SqlResult r = db().exec(QStringLiteral("INSERT INTO KRUTIP_FIYAT (FIYATID, UTIPID, BASLAMA_TARIHI, BITIS_TARIHI, "
                                                     "TUTAR, DOVIZ) VALUES (?, ?, ?, ?, ?, ?)"),
                                      {id, type, Dialect::toDb(from), Dialect::toDb(to),
                                       Money::parse(amount)->toDbValue(), currency});
        // A failure here is recorded and leaves only this helper; the calling test goes on to its
        // next statement.
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // The days are day numbers joined by semicolons, 0 for Monday to 6 for Sunday, so "0;2;4" is
    // Monday, Wednesday and Friday. The hours are HH:mm texts. No window takes part, so the stored
    // form is exactly what the test passes.
    void addPermission(int id, int type, const QDate& from, const QString& days, const QString& start, const QString& end)
    {
        const SqlResult r = db().exec(QStringLiteral("INSERT INTO KRUYEGIRIS_IZIN (ID, UTIPIID, TARIH, GUNLER, BSAAT, SSAAT) "
                                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                                      {id, type, Dialect::toDb(from), days, start, end});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // The editors of a permission row, wherever they sit, set as a clerk
    // would: a click per day, the hours typed.
    void typePermission(QWidget* editors, const QDate& from, const QList<int>& days, const QString& start,
                        const QString& end)
    {
        // findChild searches the whole tree below editors, so the same names are found in the type
        // window's tab and in the permission window, however deep they sit.
        auto* date = editors->findChild<QDateEdit*>(QStringLiteral("edTARIH"));
        auto* list = editors->findChild<WeekdayCheckList*>(QStringLiteral("edGUNLER"));
        auto* first = editors->findChild<HourMinuteEdit*>(QStringLiteral("edBSAAT"));
        auto* last = editors->findChild<HourMinuteEdit*>(QStringLiteral("edSSAAT"));
        QVERIFY(date && list && first && last);
        date->setDate(from);
        // A click toggles, so only boxes whose state differs from the wanted one are clicked. The
        // click is aimed at the left edge because a check box ignores clicks beyond its indicator
        // and label, and the middle of a wide box may lie there.
        for (int d = 0; d < 7; ++d)
            if (list->dayBox(d)->isChecked() != days.contains(d))
                QTest::mouseClick(list->dayBox(d), Qt::LeftButton, {}, QPoint(4, list->dayBox(d)->height() / 2));
        // Hours and minutes are typed section by section.
        for (const auto& [edit, text] : {std::pair{first, start}, std::pair{last, end}}) {
            edit->setFocus();
            edit->setSelectedSection(QDateTimeEdit::HourSection);
            QTest::keyClicks(edit, text.left(2));
            edit->setSelectedSection(QDateTimeEdit::MinuteSection);
            QTest::keyClicks(edit, text.mid(3, 2));
            QCOMPARE(edit->hourMinute(), text);
        }
    }

private slots:
    // Windows are registered once for the whole run; windowsAreRegistered looks them up by class
    // name.
    void initTestCase() { registerMembersWindows(); }
    void init()
    {
        // Each test and each data row gets its own database, so counts may start from zero and
        // fixed ids such as 1 to 5 can be inserted again without clashing.
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserLevel = 7;
        s().StdListRecordCount = QStringLiteral("1000");
        // Ten in the morning on kToday. Tests that need another moment pass it to the function
        // they call and leave this clock alone.
        clock = std::make_shared<FixedClock>(QDateTime(kToday, QTime(10, 0)));
        setAppClock(clock);
    }
    void cleanup()
    {
        // The database is taken down while the fixed clock is still set; only then does the
        // application go back to real time, so no fixed date outlives the test.
        t.reset();
        setAppClock(std::make_shared<SystemClock>());
    }

    // The menu's entries are enabled by the four window classes.
    void windowsAreRegistered()
    {
        // The class name doubles as the failure message, so a missing registration names itself.
        for (const char* name : {"TFUYELIKTIP", "TFUyeGirisIzin", "TFUYEINDIRIM", "TFSpaTaksit"})
            QVERIFY2(findWindowClass(QLatin1String(name)), name);
    }

    // Type 0 is put in once, and the type window never lists it.
    void spaTypeIsSeededAndHidden()
    {
        // The table starts empty and only one type is added by hand, so a row with id 0 found
        // after the window is shown must come from opening that window.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYELIKTIP")), 0);
        const int gold = addType(QStringLiteral("Altın"));
        QVERIFY(gold > 0);
        auto w = test::shownWindow<TFUYELIKTIP>();
        const SqlResult spa = db().exec(QStringLiteral("SELECT UYELIKTIPI, ACIKLAMA FROM UYELIKTIP WHERE UTIPID = 0"));
        QCOMPARE(spa.rows.size(), 1);
        QCOMPARE(spa.value(0, 0).toString(), QStringLiteral("SPA"));
        QCOMPARE(spa.value(0, 1).toString(), QStringLiteral("Spa"));
        // Two rows are in the table by now, the seeded one and the one added above, yet the list
        // counts one.
        QCOMPARE(w->tDBG->recordCount(), 1);
        QCOMPARE(w->tDBG->value(QStringLiteral("UTIPID")).toInt(), gold);
        // A new type runs in months until told otherwise.
        w->AEkleExecute();
        QCOMPARE(w->findChild<QComboBox*>(QStringLiteral("edSURETURU"))->currentText(), QStringLiteral("Ay"));
        w->BtnVazgecClick();
        // A second window, or a second desk, adds nothing.
        auto again = test::shownWindow<TFUYELIKTIP>();
        // Seeding is tried twice more, by the second window and by this direct call. The call must
        // report success even though the row is already there.
        QVERIFY(EnsureSpaMembershipType(db()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYELIKTIP WHERE UTIPID = 0")), 1);
        // A type added after it is numbered past it.
        QVERIFY(addType(QStringLiteral("Gümüş")) > gold);
    }

    void priceOfADay_data()
    {
        // Each row names a day and what the prices inserted in priceOfADay should give for it.
        // Amounts are expected with four decimals, as the money type writes them: 1500.50 comes
        // back as 1500.5000.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("amount");     // empty: no price
        QTest::addColumn<QString>("currency");
        const QDate jan1(2026, 1, 1), jun30(2026, 6, 30);
        QTest::newRow("day before the first validity") << jan1.addDays(-1) << "" << "";
        // This price is stored as starting at 08:30 on 1 January, yet the whole day counts.
        // Comparing the day's midnight with the stored time would miss it.
        QTest::newRow("first day of a validity, stored with a time") << jan1 << "1500.5000" << "TL";
        QTest::newRow("last day of a validity") << jun30 << "1500.5000" << "TL";
        QTest::newRow("first day of the next validity") << jun30.addDays(1) << "1800.0000" << "USD";
        // 15 March lies in two validities, January to June at 1500.50 TL and March alone at
        // 1650.25 EUR. The one that starts later wins.
        QTest::newRow("inside a shorter, later validity") << QDate(2026, 3, 15) << "1650.2500" << "EUR";
        QTest::newRow("its last day, stored with a time") << QDate(2026, 3, 31) << "1650.2500" << "EUR";
        // The 2026 prices end on 31 December and the next starts on 1 February 2027, so a day
        // between them has no price; the last known one is not carried on.
        QTest::newRow("gap after the last validity") << QDate(2027, 1, 1) << "" << "";
        // The price for February 2027 is stored with a NULL currency.
        QTest::newRow("no currency reads TL") << QDate(2027, 2, 1) << "99.9900" << "TL";
    }
    void priceOfADay()
    {
        QFETCH(QDate, day);
        QFETCH(QString, amount);
        QFETCH(QString, currency);
        const int type = addType(QStringLiteral("Altın"));
        const int other = addType(QStringLiteral("Gümüş"));
        auto at = [](int y, int m, int d, QTime time = QTime(0, 0)) { return QDateTime(QDate(y, m, d), time); };
        addPrice(1, type, at(2026, 1, 1, QTime(8, 30)), at(2026, 6, 30), QStringLiteral("1500.50"), QStringLiteral("TL"));
        addPrice(2, type, at(2026, 7, 1), at(2026, 12, 31), QStringLiteral("1800"), QStringLiteral("USD"));
        addPrice(3, type, at(2026, 3, 1), at(2026, 3, 31, QTime(18, 0)), QStringLiteral("1650.25"), QStringLiteral("EUR"));
        addPrice(4, type, at(2027, 2, 1), at(2027, 2, 28), QStringLiteral("99.99"), QVariant());
        // The other type has a price of 1 TL over all the days tested. If the lookup did not
        // filter by type, the days expected to have no price would return this one.
        addPrice(5, other, at(2020, 1, 1), at(2030, 12, 31), QStringLiteral("1"), QStringLiteral("TL"));
        const TypePriceLookup found = PriceOfTypeOn(db(), type, day);
        // A failed query is told apart from a day without a price. Without this check, an error
        // would pass in the rows that expect nothing.
        QVERIFY2(found.error.isEmpty(), qPrintable(found.error));
        QCOMPARE(found.found(), !amount.isEmpty());
        if (found.found()) {
            QCOMPARE(found.price->amount.toString(), amount);
            QCOMPARE(found.price->currency, currency);
            // Both ends belong to the validity, so on 30 June the price that ends that day still
            // holds.
            QVERIFY(found.price->from <= day && day <= found.price->to);
        }
        // The spa customers' type has no price at all.
        QVERIFY(!PriceOfTypeOn(db(), kSpaMembershipTypeId, day).found());
    }

    // The maintenance starts an empty price list from the types' list
    // prices, once; types without a price are left out.
    void emptyPriceListStartsFromListPrices()
    {
        const int plain = addType(QStringLiteral("Altın"));
        const int free = addType(QStringLiteral("Deneme"));
        const int dollars = addType(QStringLiteral("Yabancı"));
        // The three types cover the cases: a price without a currency, a price of zero, and a
        // price in another currency. Only the zero one is expected to get no row.
        const QString set = QStringLiteral("UPDATE UYELIKTIP SET BEDELI = ?, DOVIZ = ? WHERE UTIPID = ?");
        QVERIFY(db().exec(set, {1200, QVariant(), plain}).ok());
        QVERIFY(db().exec(set, {0, QStringLiteral("TL"), free}).ok());
        QVERIFY(db().exec(set, {500, QStringLiteral("USD"), dollars}).ok());
        GeneralMaintenance(db());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRUTIP_FIYAT")), 2);
        // The copied prices are expected to run from 1 January 2000 to this day. The loop checks
        // that the last day is covered and the day after is not.
        const QDate last(2014, 12, 31);
        for (const auto& [type, amount, currency] :
             {std::tuple{plain, "1200.0000", "TL"}, std::tuple{dollars, "500.0000", "USD"}}) {
            const TypePriceLookup p = PriceOfTypeOn(db(), type, last);
            QVERIFY(p.found());
            QCOMPARE(p.price->amount.toString(), QLatin1String(amount));
            QCOMPARE(p.price->currency, QLatin1String(currency));
            QCOMPARE(p.price->from, QDate(2000, 1, 1));
            QVERIFY(!PriceOfTypeOn(db(), type, last.addDays(1)).found());
        }
        QVERIFY(!PriceOfTypeOn(db(), free, last).found());
        // The price list is no longer empty, so the second run must leave it at two rows.
        GeneralMaintenance(db());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRUTIP_FIYAT")), 2);
    }

    // A permission row typed into either window is stored as the check-in
    // reads it and shown again as typed.
    void permissionRowRoundTrip_data()
    {
        QTest::addColumn<bool>("inTypeWindow");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("listed");
        for (bool inType : {false, true}) {
            const char* where = inType ? "type window" : "permission window";
            QTest::addRow("%s: three days", where) << inType << QList<int>{0, 2, 4} << "0;2;4" << "Pzt;Çar;Cum";
            // The days are given as 6, 5, but typePermission walks the boxes from 0 to 6, so the
            // order in this list has no effect. The stored text and the shown names both follow
            // the week.
            QTest::addRow("%s: weekend", where) << inType << QList<int>{6, 5} << "5;6" << "C.Tesi;Paz";
            // With no box ticked an empty text is stored, and the list shows a word in its place
            // instead of a blank cell.
            QTest::addRow("%s: no day", where) << inType << QList<int>{} << "" << "Seçilmedi";
        }
    }
    void permissionRowRoundTrip()
    {
        QFETCH(bool, inTypeWindow);
        QFETCH(QList<int>, days);
        QFETCH(QString, stored);
        QFETCH(QString, listed);
        // Another type is added first, so a window that simply took the first type would store the
        // wrong id.
        addType(QStringLiteral("Altın"));
        const int type = addType(QStringLiteral("Sabah"));
        // Not the fixed clock's day, so a date editor left at today would fail the comparison
        // below.
        const QDate from(2026, 12, 21);
        if (inTypeWindow) {
            auto w = test::shownWindow<TFUYELIKTIP>();
            // The type must be the current row before its record is opened, as the permission row
            // added on the tab takes its type from there.
            QVERIFY(w->tDBG->locate(QStringLiteral("UTIPID"), type));
            w->AYenileExecute();
            w->PCKayit->setCurrentIndex(2);
            // The tab's data set has to be open before a row can be added to it; here it is
            // checked right after the tab is chosen.
            QVERIFY(w->tIzin->isActive());
            w->Izinler->addRow()->trigger();
            typePermission(w->Izinler->editorParent(), from, days, QStringLiteral("09:30"), QStringLiteral("12:00"));
            w->AKaydetExecute();
        } else {
            auto w = test::shownWindow<TFUyeGirisIzin>();
            w->AEkleExecute();
            auto* typeBox = w->findChild<QComboBox*>(QStringLiteral("edUTIPIID"));
            QVERIFY(typeBox);
            // The box is searched by the shown name, while the table is later expected to hold the
            // type's id.
            typeBox->setCurrentIndex(typeBox->findText(QStringLiteral("Sabah")));
            typePermission(w->findChild<QWidget*>(QStringLiteral("LC")), from, days, QStringLiteral("09:30"),
                           QStringLiteral("12:00"));
            w->AKaydetExecute();
        }
        // Anything the windows prompted during the save fails the test, with the collected texts
        // as its message.
        QVERIFY2(t->prompt().texts().isEmpty(), qPrintable(t->prompt().texts().join(QLatin1Char('\n'))));
        // The table is read directly, past the windows, so an error made alike in writing and in
        // reading cannot hide itself.
        const SqlResult r = db().exec(QStringLiteral("SELECT UTIPIID, TARIH, GUNLER, BSAAT, SSAAT FROM KRUYEGIRIS_IZIN"));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, 0).toInt(), type);
        QCOMPARE(Dialect::dateTimeFromDb(r.value(0, 1)).date(), from);
        QCOMPARE(r.value(0, 2).toString(), stored);
        QCOMPARE(r.value(0, 3).toString(), QStringLiteral("09:30"));
        QCOMPARE(r.value(0, 4).toString(), QStringLiteral("12:00"));

        // Read back: the list names the days, the editors hold what was typed.
        auto w = test::shownWindow<TFUyeGirisIzin>();
        QCOMPARE(w->tDBG->recordCount(), 1);
        QCOMPARE(shown(w->DBG, w->listModel(), 0, QStringLiteral("GUNLER")), listed);
        QCOMPARE(shown(w->DBG, w->listModel(), 0, QStringLiteral("UTIPIID")), QStringLiteral("Sabah"));
        w->AGorExecute();
        auto* list = w->findChild<WeekdayCheckList*>(QStringLiteral("edGUNLER"));
        QCOMPARE(list->days(), stored);
        QCOMPARE(list->shownText(), listed);
        // The label carries text only when no day is ticked. With days ticked it is empty,
        // although shownText still names them.
        QCOMPARE(list->findChild<QLabel*>(QStringLiteral("LGunler"))->text(),
                 stored.isEmpty() ? QStringLiteral("Seçilmedi") : QString());
        QCOMPARE(w->findChild<HourMinuteEdit*>(QStringLiteral("edBSAAT"))->hourMinute(), QStringLiteral("09:30"));
        QCOMPARE(w->findChild<HourMinuteEdit*>(QStringLiteral("edSSAAT"))->hourMinute(), QStringLiteral("12:00"));
    }

    // A price added on the type's tab belongs to the type being edited.
    void priceTabWritesTheTypesPrice()
    {
        addType(QStringLiteral("Altın"));
        const int type = addType(QStringLiteral("Gümüş"));
        auto w = test::shownWindow<TFUYELIKTIP>();
        QVERIFY(w->tDBG->locate(QStringLiteral("UTIPID"), type));
        w->AYenileExecute();
        w->PCKayit->setCurrentIndex(1);
        QVERIFY(w->tFiyat->isActive());
        w->Fiyatlar->addRow()->trigger();
        QWidget* editors = w->Fiyatlar->editorParent();
        // The validity must contain kToday, since the stored price is looked up for that day
        // further down.
        editors->findChild<QDateEdit*>(QStringLiteral("edBASLAMA_TARIHI"))->setDate(QDate(2026, 12, 1));
        editors->findChild<QDateEdit*>(QStringLiteral("edBITIS_TARIHI"))->setDate(QDate(2027, 11, 30));
        auto* amount = editors->findChild<QLineEdit*>(QStringLiteral("edTUTAR"));
        amount->setFocus();
        // The amount is typed with a decimal comma, and 2450,75 must be stored as 2450.7500.
        QTest::keyClicks(amount, QStringLiteral("2450,75"));
        // A code the currency list lacks is typed.
        auto* currency = editors->findChild<QComboBox*>(QStringLiteral("edDOVIZ"));
        // Checked first, because if EUR were in the list this would no longer test a typed code.
        // The selection that follows lets the typing replace whatever the box holds.
        QCOMPARE(currency->findText(QStringLiteral("EUR")), -1);
        currency->lineEdit()->selectAll();
        QTest::keyClicks(currency->lineEdit(), QStringLiteral("EUR"));
        w->AKaydetExecute();
        QVERIFY2(t->prompt().texts().isEmpty(), qPrintable(t->prompt().texts().join(QLatin1Char('\n'))));
        QCOMPARE(w->tFiyat->isActive(), false);   // closed with the record page
        const TypePriceLookup p = PriceOfTypeOn(db(), type, kToday);
        QVERIFY(p.found());
        QCOMPARE(p.price->amount.toString(), QStringLiteral("2450.7500"));
        QCOMPARE(p.price->currency, QStringLiteral("EUR"));
        // No price may have gone to another type, such as the one added first.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRUTIP_FIYAT WHERE UTIPID <> ?"), {type}), 0);
    }

    void entryPermission_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("hours");     // today's row, "" when none
        const QDate mon(2026, 12, 14), tue(2026, 12, 15), wed(2026, 12, 16);
        auto at = [](QDate d, int h, int m, int sec = 0) { return QDateTime(d, QTime(h, m, sec)); };
        // Verdicts travel as int, so the enum needs no registration for the test's data columns.
        const int allowed = int(EntryVerdict::Allowed), outside = int(EntryVerdict::OutsideHours),
                  notToday = int(EntryVerdict::NotToday);
        QTest::newRow("Monday before the hours") << true << at(mon, 8, 59, 59) << outside << "09:00-12:00";
        QTest::newRow("Monday, first minute") << true << at(mon, 9, 0) << allowed << "09:00-12:00";
        // Hours count by whole minutes: 12:00:59 is still within a row that ends at 12:00, and
        // 12:01 is the first moment outside.
        QTest::newRow("Monday, last minute") << true << at(mon, 12, 0, 59) << allowed << "09:00-12:00";
        // Between the two Monday rows, 09:00-12:00 and 14:00-18:00, the row reported is the one
        // that has passed, not the one still to come.
        QTest::newRow("Monday after the hours") << true << at(mon, 12, 1) << outside << "09:00-12:00";
        QTest::newRow("Monday, first minute of the later row") << true << at(mon, 14, 0) << allowed << "14:00-18:00";
        // Row 2, 14:00-18:00, is for Mondays only. On Wednesday just row 1 applies, so 15:00 is
        // outside its hours.
        QTest::newRow("Wednesday, hours of a Monday row") << true << at(wed, 15, 0) << outside << "09:00-12:00";
        QTest::newRow("Tuesday, no row of the day") << true << at(tue, 10, 0) << notToday << "";
        // Row 3 holds every weekday but starts on 18 December. On Thursday the 17th it does not
        // count yet, and the other rows do not include Thursdays.
        QTest::newRow("row dated tomorrow, not yet") << true << at(kToday, 20, 0) << notToday << "";
        // On Friday the 18th two rows fit the day. Row 1 ended at noon, so at 20:00 it is row 3
        // that allows the entry and is reported.
        QTest::newRow("row dated today, from its day") << true << at(kToday.addDays(1), 20, 0) << allowed
                                                      << "00:00-23:59";
        // 30 November is a Monday, so by weekday rows 1 and 2 would fit; only their start date of
        // 1 December keeps them out. The type still has rows, hence NotToday and not Unlimited.
        QTest::newRow("before every row's date") << true << at(QDate(2026, 11, 30), 10, 0) << notToday << "";
        // A type with no permission rows at all is not restricted, even at three in the morning.
        QTest::newRow("type without rows") << false << at(tue, 3, 0) << int(EntryVerdict::Unlimited) << "";
    }
    void entryPermission()
    {
        QFETCH(bool, withRows);
        QFETCH(QDateTime, now);
        QFETCH(int, verdict);
        QFETCH(QString, hours);
        const int type = addType(QStringLiteral("Sabah"));
        const int other = addType(QStringLiteral("Akşam"));
        const QDate dec1(2026, 12, 1);
        // Monday, Wednesday, Friday mornings; Monday afternoons; from
        // tomorrow every day; and another type's row for every day.
        addPermission(1, type, dec1, QStringLiteral("0;2;4"), QStringLiteral("09:00"), QStringLiteral("12:00"));
        addPermission(2, type, dec1, QStringLiteral("0"), QStringLiteral("14:00"), QStringLiteral("18:00"));
        addPermission(3, type, kToday.addDays(1), QStringLiteral("0;1;2;3;4;5;6"), QStringLiteral("00:00"),
                      QStringLiteral("23:59"));
        // Were the type ignored, this row would allow entry in cases such as Tuesday at 10:00,
        // where none is expected.
        addPermission(4, other, dec1, QStringLiteral("0;1;2;3;4;5;6"), QStringLiteral("00:00"), QStringLiteral("23:59"));
        // When no rows are wanted, a third type is made on the spot. The table is then still full
        // of other types' rows, so the result depends on the type asked for and not on an empty
        // table.
        const EntryPermission p = EntryPermissionAt(db(), withRows ? type : addType(QStringLiteral("Serbest")), now);
        QCOMPARE(int(p.verdict), verdict);
        QCOMPARE(p.hasRows, withRows);
        QCOMPARE(p.allowed(), verdict == int(EntryVerdict::Allowed) || verdict == int(EntryVerdict::Unlimited));
        // When no row fits the day, today is unset and the text stays empty, which matches the ""
        // in the data.
        const QString got = p.today ? HourMinuteTextOf(*p.today) : QString();
        QCOMPARE(got, hours);
    }

    // The discount reasons and instalment plans are plain lists; an
    // instalment plan's number comes from the counter table.
    void plainListsStoreTheirRows()
    {
        {
            auto w = test::shownWindow<TFSpaTaksit>();
            w->AEkleExecute();
            // The values are set on the data set itself, not typed into editors; only the adding
            // and saving go through the window.
            w->tDBG->setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("Üç Taksit"));
            w->tDBG->setValue(QStringLiteral("TAKSITSAYI"), 3);
            w->AKaydetExecute();
        }
        {
            auto w = test::shownWindow<TFUYEINDIRIM>();
            w->AEkleExecute();
            w->tDBG->setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("Öğrenci"));
            w->tDBG->setValue(QStringLiteral("INDORAN"), 12.5);
            w->tDBG->setValue(QStringLiteral("YETKISEVIYE"), 3);
            w->AKaydetExecute();
        }
        QVERIFY2(t->prompt().texts().isEmpty(), qPrintable(t->prompt().texts().join(QLatin1Char('\n'))));
        // The test never gave this row a number, so a value above zero shows that one was assigned
        // on saving.
        QVERIFY(count(QStringLiteral("SELECT TAKSITID FROM UYETAKSIT WHERE TAKSITSAYI = 3")) > 0);
        QCOMPARE(count(QStringLiteral("SELECT YETKISEVIYE FROM KRUYEINDIRIM WHERE ACIKLAMA = ?"), {QStringLiteral("Öğrenci")}), 3);
    }

    // The type window's list and its two tabs, and the permission window.
    void pictures()
    {
        const int type = addType(QStringLiteral("Sabah Fitness 12 Ay"));
        addType(QStringLiteral("Tam Gün Fitness + Havuz"));
        // There is no WHERE, so both types get the same description, price and counts.
        QVERIFY(db().exec(QStringLiteral("UPDATE UYELIKTIP SET ACIKLAMA = ?, BEDELI = ?, DOVIZ = ?, GIRISSAYISI = ?, "
                                         "TAKSITSAYISI = ?"),
                          {QStringLiteral("Hafta içi sabahları"), 18000, QStringLiteral("TL"), 12, 6})
                    .ok());
        // An empty time with a valid date gives midnight, so these validities start and end at the
        // beginning of a day.
        addPrice(1, type, QDateTime(QDate(2026, 1, 1), {}), QDateTime(QDate(2026, 12, 31), {}), "18000", "TL");
        addPrice(2, type, QDateTime(QDate(2027, 1, 1), {}), QDateTime(QDate(2027, 12, 31), {}), "21500.50", "TL");
        addPermission(1, type, QDate(2026, 12, 1), QStringLiteral("0;1;2;3;4"), QStringLiteral("07:00"), QStringLiteral("12:00"));
        addPermission(2, type, QDate(2026, 12, 1), QStringLiteral("5;6"), QStringLiteral("09:00"), QStringLiteral("14:00"));
        // A row without any day, so that the pictures include this case too.
        addPermission(3, type, QDate(2027, 1, 1), QString(), QStringLiteral("00:00"), QStringLiteral("23:59"));
        const QString engine = testEngine();
        // Pending events are handled first so that the window is laid out and painted before it is
        // grabbed. The engine is part of the file name, so pictures from one engine do not
        // overwrite the other's.
        auto save = [&](QWidget* w, const QString& name) {
            QCoreApplication::processEvents();
            const QString file = QDir::temp().filePath(QStringLiteral("types-%1-%2.png").arg(name, engine));
            QVERIFY(w->grab().save(file));
            qInfo() << "picture:" << file;
        };
        {
            auto w = test::shownWindow<TFUYELIKTIP>();
            save(w.get(), QStringLiteral("list"));
            QVERIFY(w->tDBG->locate(QStringLiteral("UTIPID"), type));
            w->AYenileExecute();
            save(w.get(), QStringLiteral("general"));
            w->PCKayit->setCurrentIndex(1);
            save(w.get(), QStringLiteral("prices"));
            w->PCKayit->setCurrentIndex(2);
            save(w.get(), QStringLiteral("permissions"));
        }
        auto w = test::shownWindow<TFUyeGirisIzin>();
        save(w.get(), QStringLiteral("permission-list"));
        w->AGorExecute();
        save(w.get(), QStringLiteral("permission-record"));
    }

private:
    // Written as HH:mm-HH:mm without seconds, the form the hours column of entryPermission_data
    // uses, for example 09:00-12:00.
    static QString HourMinuteTextOf(const PermissionRow& r)
    {
        return r.startOrMidnight().toString(QStringLiteral("HH:mm")) + QLatin1Char('-')
            + r.endOrLastMinute().toString(QStringLiteral("HH:mm"));
    }
};

// Supplies main with the application object that the widgets need. The moc output is included
// after it because a class with Q_OBJECT declared in a .cpp file needs it compiled in the same
// place.
QTEST_MAIN(TestMembershipTypes)
#include "test_membership_types.moc"
