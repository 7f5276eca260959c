// The member card's tabs for cards on file, health history, notes,
// measurements and the exercise program, each over a small stand-in of the
// card: a card number typed into the tab is stored sealed with only its
// last four digits in clear and reads back whole only in the edit box; the
// masked view; one default card per member; the health row made once and
// saved with its button; no row added while the card is being inserted;
// the measurement chart following its column box; a program row's defaults
// and the exercise's counts; the measurement report. Both engines,
// offscreen.
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Messages.h"
#include "core/SchemaMaintenance.h"
#include "core/Secrets.h"
#include "core/TDDSet.h"
#include "framework/DDSetModel.h"
#include "framework/DisplayFormat.h"
#include "members/card/CardNumberEdit.h"
#include "members/card/CardOnFile.h"
#include "members/card/CreditCardsTab.h"
#include "members/card/DetailListPanel.h"
#include "members/card/ExerciseProgramTab.h"
#include "members/card/HealthHistoryTab.h"
#include "members/card/MeasurementChart.h"
#include "members/card/MeasurementsTab.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "members/card/MemberNotesTab.h"
#include "members/card/PhysicalProgressReport.h"
#include "reports/ReportFolders.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRunner.h"
#include "support/FakeMemberCard.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <tuple>

using namespace morvian;
using namespace morvian::test;

namespace {

Session& s() { return FSDM->session; }

const QDate kToday(2026, 12, 17);
const QString kGuard = FakeMemberCard::guardMessage();
const QString kNumber = QStringLiteral("4111111111111111");   // a test number whose check digit holds

// What the tab's grid shows in a row and column named by its field.
QString shown(DetailListPanel* panel, int row, const QString& field)
{
    return panel->grid()->model()->index(row, panel->model()->columns().indexOf(field)).data().toString();
}

// Types a text key by key; letters beyond ASCII (ı, ş, ö) come as the
// keyboard sends them, with their text.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

class TestMemberCardTabs : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<FakeMemberCard> card;
    QList<PreparedReport> previews;

    TMorvianDB& db() { return t->db(); }
    int count(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first().toInt(); }
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    template <class Tab>
    std::unique_ptr<Tab> shownTab()
    {
        auto tab = std::make_unique<Tab>(*card);
        tab->resize(900, 560);
        tab->show();
        tab->showMember();
        QCoreApplication::processEvents();
        return tab;
    }
    // Clicks into the number box, types as a clerk would and leaves it with Enter.
    void typeCardNumber(CreditCardsTab& tab, const QString& typed)
    {
        CardNumberEdit* edit = tab.numberEdit();
        tab.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tab));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void addCard(CreditCardsTab& tab, const QString& number, const QString& holder)
    {
        tab.panel()->addRow()->trigger();
        typeCardNumber(tab, number);
        auto* name = tab.findChild<QLineEdit*>(QStringLiteral("edKARTSAHIBI"));
        name->setFocus();
        QTest::keyClicks(name, holder);
        tab.postPending();
    }
    void savePng(QWidget& w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("MORVIAN_TAB_PNG");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        QVERIFY(w.grab().save(folder + QLatin1Char('/') + name + QLatin1Char('_') + testEngine() + QStringLiteral(".png")));
    }

private slots:
    void initTestCase() { registerMemberCardSchemaObjects(); }
    void init()
    {
        setAppClock(std::make_shared<FixedClock>(QDateTime(kToday, QTime(10, 0))));
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserCode = QStringLiteral("AYSE");
        s().UserLevel = 9;
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI) VALUES (?, ?, ?)"),
             {7, QStringLiteral("Zeynep"), QStringLiteral("Şahin")});
        card = std::make_unique<FakeMemberCard>(db());
        card->show(7);
        previews.clear();
        reportHooks().askChoice = [] { return ReportChoice::Screen; };
        reportHooks().preview = [this](const PreparedReport& r) { previews << r; };
    }
    void cleanup()
    {
        card.reset();
        t.reset();
        reportHooks() = ReportHooks();
        setAppClock(std::make_shared<SystemClock>());
    }

    // The number typed is stored sealed: no column holds more of it than
    // the last four digits, and the security code column stays empty. The
    // edit box shows the whole number only while it is being edited.
    void cardNumberIsSealedAndReadBack()
    {
        auto tab = shownTab<CreditCardsTab>();
        addCard(*tab, QStringLiteral("4111 1111 1111 1111"), QStringLiteral("ZEYNEP SAHIN"));
        QVERIFY2(t->prompt().texts().isEmpty(), qPrintable(t->prompt().texts().join('\n')));
        const SqlResult row = db().exec(QStringLiteral("SELECT * FROM UYEKREDIKARTI WHERE UYEID = 7"));
        QCOMPARE(row.rows.size(), 1);
        const QString stored = row.value(0, row.columns.indexOf(QStringLiteral("KARTNO"))).toString();
        QVERIFY(stored.startsWith(QLatin1String("enc1:")));
        QCOMPARE(Secrets::unseal(stored).value_or(QString()), kNumber);
        QCOMPARE(row.value(0, row.columns.indexOf(QStringLiteral("KARTSONDORT"))).toString(), QStringLiteral("1111"));
        QVERIFY(row.value(0, row.columns.indexOf(QStringLiteral("KARTCVV2"))).isNull());
        QCOMPARE(row.value(0, row.columns.indexOf(QStringLiteral("VISA_MASTER"))).toString(), QStringLiteral("Visa"));
        for (const QVariant& v : row.rows[0])
            QVERIFY2(!v.toString().contains(QLatin1String("11111")), qPrintable(v.toString()));
        // Nor did the audit log keep it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE DEGISIKLIK LIKE ? OR ICERIK1 LIKE ?"),
                       {QStringLiteral("%1111111%"), QStringLiteral("%1111111%")}),
                 0);

        // Read again: masked in the list and the box, whole while editing.
        tab->leave();
        tab->showMember();
        QCOMPARE(shown(tab->panel(), 0, QStringLiteral("KARTNO")), QStringLiteral("•••• 1111"));
        QCOMPARE(shown(tab->panel(), 0, QStringLiteral("KARTCVV2")), QString());
        QCOMPARE(tab->numberEdit()->text(), QStringLiteral("•••• 1111"));
        QVERIFY(!tab->findChild<QWidget*>(QStringLiteral("edKARTCVV2")));
        tab->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tab.get()));
        tab->numberEdit()->setFocus();
        QTRY_COMPARE(tab->numberEdit()->text(), kNumber);
        // Leaving the box unchanged masks it again and changes nothing.
        tab->findChild<QLineEdit*>(QStringLiteral("edBANKAADI"))->setFocus();
        QTRY_COMPARE(tab->numberEdit()->text(), QStringLiteral("•••• 1111"));
        QCOMPARE(tab->dataset()->state(), DataSetState::Browse);
        savePng(*tab, QStringLiteral("kkarti"));
    }

    void cardNumberInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");    // digits stored; empty: refused
        QTest::addColumn<QString>("message");   // empty: none
        QTest::newRow("spaces between groups") << "5555 5555 5555 4444" << "5555555555554444" << "";
        QTest::newRow("dashes refused") << "4111-1111-1111-1111" << ""
                                        << "Kart numarası yalnızca rakamlardan oluşmalıdır.";
        QTest::newRow("letters refused") << "4111 1111 1111 111O" << ""
                                         << "Kart numarası yalnızca rakamlardan oluşmalıdır.";
        QTest::newRow("too short") << "41111111111" << "" << "Kart numarası 12 ile 19 hane arasında olmalıdır.";
        QTest::newRow("too long") << "41111111111111111111" << ""
                                  << "Kart numarası 12 ile 19 hane arasında olmalıdır.";
        QTest::newRow("wrong check digit is only a warning")
            << "4111111111111112" << "4111111111111112"
            << "Kart numarasının kontrol hanesi tutmuyor; lütfen numarayı kontrol ediniz.";
    }
    void cardNumberInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        auto tab = shownTab<CreditCardsTab>();
        tab->panel()->addRow()->trigger();
        typeCardNumber(*tab, typed);
        QCOMPARE(t->prompt().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(OpenedCardNumber(*tab->dataset()), stored);
        QCOMPARE(tab->dataset()->value(QStringLiteral("KARTSONDORT")).toString(), stored.right(4));
    }

    // The view lists what a desk may see: the last four digits behind a
    // mask, no sealed text, no security code.
    void viewShowsTheMaskedForm()
    {
        auto tab = shownTab<CreditCardsTab>();
        addCard(*tab, kNumber, QStringLiteral("ZEYNEP SAHIN"));
        exec(QStringLiteral("UPDATE UYEKREDIKARTI SET BANKAADI = ?"), {QStringLiteral("Ziraat")});
        const SqlResult v = db().exec(QStringLiteral("SELECT * FROM VW_SPA_UYEKREDIKARTI WHERE UYEID = ?"), {7});
        QVERIFY2(v.ok(), qPrintable(v.error.message));
        QCOMPARE(v.rows.size(), 1);
        QCOMPARE(v.value(0, v.columns.indexOf(QStringLiteral("KARTNO"))).toString(), QStringLiteral("•••• 1111"));
        QVERIFY(v.value(0, v.columns.indexOf(QStringLiteral("KARTCVV2"))).isNull());
        QCOMPARE(v.value(0, v.columns.indexOf(QStringLiteral("KARTSAHIBI"))).toString(), QStringLiteral("ZEYNEP SAHIN"));
        QCOMPARE(v.value(0, v.columns.indexOf(QStringLiteral("BANKAADI"))).toString(), QStringLiteral("Ziraat"));
        for (const QVariant& value : v.rows[0]) {
            QVERIFY(!value.toString().startsWith(QLatin1String("enc1:")));
            QVERIFY(!value.toString().contains(QLatin1String("41111")));
        }
    }

    // The member's first card is the default; a second is not, until it is
    // marked, and then it is the only one.
    void firstCardBecomesDefault()
    {
        auto tab = shownTab<CreditCardsTab>();
        addCard(*tab, kNumber, QStringLiteral("BIR"));
        addCard(*tab, QStringLiteral("5555555555554444"), QStringLiteral("IKI"));
        auto defaults = [this] {
            QStringList out;
            const SqlResult r = db().exec(QStringLiteral("SELECT KARTSAHIBI FROM UYEKREDIKARTI WHERE UYEID = 7 "
                                                         "AND VARSAYILAN = 1 ORDER BY ID"));
            for (const QVariantList& row : r.rows)
                out << row.value(0).toString();
            return out;
        };
        QCOMPARE(defaults(), QStringList{QStringLiteral("BIR")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEKREDIKARTI WHERE UYEID = 7")), 2);
        // Marking the second takes the mark from the first, in the list too.
        auto* mark = tab->findChild<QCheckBox*>(QStringLiteral("edVARSAYILAN"));
        QVERIFY(tab->dataset()->locate(QStringLiteral("KARTSAHIBI"), QStringLiteral("IKI")));
        QVERIFY(!mark->isChecked());
        QTest::mouseClick(mark, Qt::LeftButton, {}, QPoint(4, mark->height() / 2));
        tab->postPending();
        QCOMPARE(defaults(), QStringList{QStringLiteral("IKI")});
        QTRY_COMPARE(shown(tab->panel(), 0, QStringLiteral("KARTSAHIBI")), QStringLiteral("BIR"));
        QTRY_COMPARE(tab->panel()->model()->index(0, tab->panel()->model()->columnOfField(QStringLiteral("VARSAYILAN")))
                         .data(Qt::CheckStateRole)
                         .toInt(),
                     int(Qt::Unchecked));
        // Another member's first card is again a default.
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI) VALUES (8, 'Ali', 'Kaya')"));
        card->show(8);
        tab->showMember();
        addCard(*tab, kNumber, QStringLiteral("UC"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEKREDIKARTI WHERE VARSAYILAN = 1")), 2);
    }

    // A saved card without a health row gets one started when the tab
    // shows; only the button writes it, once.
    void healthRowCreatedOnceAndSavedWithItsButton()
    {
        auto tab = shownTab<HealthHistoryTab>();
        QCOMPARE(tab->dataset()->state(), DataSetState::Insert);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYESAGLIK")), 0);
        auto* illness = tab->findChild<QLineEdit*>(QStringLiteral("edKRONIKHASTALIK"));
        illness->setFocus();
        typeText(illness, QStringLiteral("Astım"));
        QTest::keyClick(illness, Qt::Key_Tab);
        auto* dm = tab->findChild<QCheckBox*>(QStringLiteral("edDM"));
        QTest::mouseClick(dm, Qt::LeftButton, {}, QPoint(4, dm->height() / 2));
        auto* smoking = tab->findChild<QCheckBox*>(QStringLiteral("edSIGARA"));
        QTest::mouseClick(smoking, Qt::LeftButton, {}, QPoint(4, smoking->height() / 2));
        auto* much = tab->findChild<QLineEdit*>(QStringLiteral("edSIGARAMIKTAR"));
        much->setFocus();
        QTest::keyClicks(much, QStringLiteral("1 paket"));
        QTest::keyClick(much, Qt::Key_Tab);
        savePng(*tab, QStringLiteral("ozgecmis"));
        QCOMPARE(tab->saveButton()->text(), QStringLiteral("&Medikal Özgeçmişi Kaydet"));
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        const SqlResult r = db().exec(
            QStringLiteral("SELECT UYEID, KRONIKHASTALIK, DM, HT, SIGARA, SIGARAMIKTAR, KTARIHI FROM UYESAGLIK"));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, 0).toInt(), 7);
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("Astım"));
        QCOMPARE(r.value(0, 2).toInt(), 1);
        QCOMPARE(r.value(0, 3).toInt(), 0);
        QCOMPARE(r.value(0, 4).toInt(), 1);
        QCOMPARE(r.value(0, 5).toString(), QStringLiteral("1 paket"));
        QCOMPARE(Dialect::dateTimeFromDb(r.value(0, 6)).date(), kToday);
        // Shown again, the row is there and nothing new is started.
        tab->leave();
        tab->showMember();
        QCOMPARE(tab->dataset()->state(), DataSetState::Browse);
        QCOMPARE(illness->text(), QStringLiteral("Astım"));
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYESAGLIK")), 1);
        // Leaving without the button drops what was typed.
        illness->setFocus();
        illness->selectAll();
        QTest::keyClicks(illness, QStringLiteral("Yok"));
        QTest::keyClick(illness, Qt::Key_Tab);
        tab->leave();
        QCOMPARE(db().exec(QStringLiteral("SELECT KRONIKHASTALIK FROM UYESAGLIK")).first().toString(), QStringLiteral("Astım"));
    }

    void guardBlocksAddingRows_data()
    {
        // Rows named by the tab's caption.
        QTest::addColumn<QString>("table");
        QTest::newRow("K.Kartı") << "UYEKREDIKARTI";
        QTest::newRow("Özgeçmiş") << "UYESAGLIK";
        QTest::newRow("Özel") << "UYENOTLAR";
        QTest::newRow("Ölçümler") << "UYEOLCUM";
        QTest::newRow("Program") << "UYEEGZERSIZ";
    }
    // While the card itself is being inserted no tab adds a row.
    void guardBlocksAddingRows()
    {
        QFETCH(QString, table);
        card->show(QVariant());
        std::unique_ptr<MemberDetailTab> shownOne;
        QAbstractButton* healthSave = nullptr;
        QAction* add = nullptr;
        if (table == QLatin1String("UYEKREDIKARTI")) {
            auto w = shownTab<CreditCardsTab>();
            add = w->panel()->addRow();
            shownOne = std::move(w);
        } else if (table == QLatin1String("UYESAGLIK")) {
            auto w = shownTab<HealthHistoryTab>();
            healthSave = w->saveButton();
            shownOne = std::move(w);
        } else if (table == QLatin1String("UYENOTLAR")) {
            auto w = shownTab<MemberNotesTab>();
            add = w->panel()->addRow();
            shownOne = std::move(w);
        } else if (table == QLatin1String("UYEOLCUM")) {
            auto w = shownTab<MeasurementsTab>();
            add = w->panel()->addRow();
            shownOne = std::move(w);
        } else {
            auto w = shownTab<ExerciseProgramTab>();
            add = w->panel()->addRow();
            shownOne = std::move(w);
        }
        QCOMPARE(shownOne->dataset()->eTableName, table);
        // Showing the tab starts nothing.
        QCOMPARE(shownOne->dataset()->state(), DataSetState::Browse);
        QVERIFY(t->prompt().texts().isEmpty());
        if (add) {
            QVERIFY(add->isEnabled());
            add->trigger();
        } else {
            QTest::mouseClick(healthSave, Qt::LeftButton);
        }
        QCOMPARE(t->prompt().texts(), QStringList{kGuard});
        QCOMPARE(shownOne->dataset()->state(), DataSetState::Browse);
        QCOMPARE(shownOne->dataset()->recordCount(), 0);
        shownOne->postPending();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0);
    }

    // A note is dated today and signed by the user; the newest comes first.
    void noteRowDefaults()
    {
        exec(QStringLiteral("INSERT INTO UYENOTLAR (UYEID, TARIH, KONU) VALUES (7, ?, ?)"),
             {Dialect::toDb(QDateTime(kToday.addDays(-3), QTime(0, 0))), QStringLiteral("Eski")});
        auto tab = shownTab<MemberNotesTab>();
        tab->panel()->addRow()->trigger();
        auto* subject = tab->findChild<QLineEdit*>(QStringLiteral("edKONU"));
        typeText(subject, QStringLiteral("Ödeme sözü"));
        QTest::keyClick(subject, Qt::Key_Tab);
        tab->postPending();
        tab->leave();
        tab->showMember();
        QCOMPARE(shown(tab->panel(), 0, QStringLiteral("KONU")), QStringLiteral("Ödeme sözü"));
        QCOMPARE(shown(tab->panel(), 0, QStringLiteral("TARIH")), QStringLiteral("17.12.2026"));
        QCOMPARE(shown(tab->panel(), 0, QStringLiteral("YETKILI")), QStringLiteral("AYSE"));
        QCOMPARE(shown(tab->panel(), 1, QStringLiteral("KONU")), QStringLiteral("Eski"));
        savePng(*tab, QStringLiteral("ozel"));
    }

    // The chart draws the column chosen in its box, from the oldest
    // measurement on; the list shows the newest first.
    void measurementChartFollowsTheColumnBox()
    {
        const QList<std::tuple<QDate, double, double>> rows = {
            {QDate(2026, 10, 1), 82.5, 95}, {QDate(2026, 12, 1), 78.0, 90}, {QDate(2026, 11, 1), 80.0, 92.5}};
        for (const auto& [day, weight, waist] : rows)
            exec(QStringLiteral("INSERT INTO UYEOLCUM (UYEID, TARIH, AGIRLIK, BEL) VALUES (7, ?, ?, ?)"),
                 {Dialect::toDb(day.startOfDay()), weight, waist});
        exec(QStringLiteral("INSERT INTO UYEOLCUM (UYEID, TARIH, AGIRLIK) VALUES (8, ?, 200)"),
             {Dialect::toDb(kToday.startOfDay())});
        auto tab = shownTab<MeasurementsTab>();
        QCOMPARE(shown(tab->panel(), 0, QStringLiteral("TARIH")), QStringLiteral("01.12.2026"));
        QCOMPARE(tab->chartColumnBox()->currentText(), QStringLiteral("AGIRLIK"));
        auto ys = [&] {
            QList<double> out;
            for (const QPointF& p : tab->chart()->points())
                out << p.y();
            return out;
        };
        QCOMPARE(ys(), (QList<double>{82.5, 80.0, 78.0}));
        QCOMPARE(qint64(tab->chart()->points().first().x()), QDate(2026, 10, 1).startOfDay().toMSecsSinceEpoch());
        // The box lists the column words.
        QVERIFY(tab->chartColumnBox()->findText(QStringLiteral("IC ORG YAGY")) >= 0);
        QVERIFY(tab->findChild<QWidget*>(QStringLiteral("lblSIVIORANIY")));
        tab->chartColumnBox()->setFocus();
        tab->chartColumnBox()->setCurrentIndex(tab->chartColumnBox()->findText(QStringLiteral("BEL")));
        QCOMPARE(tab->chart()->field(), QStringLiteral("BEL"));
        QCOMPARE(ys(), (QList<double>{95, 92.5, 90}));
        // A new measurement of today joins the line once it is saved.
        tab->panel()->addRow()->trigger();
        QCOMPARE(tab->dataset()->value(QStringLiteral("UYEID")).toInt(), 7);
        QCOMPARE(DisplayFormat::toDateTime(tab->dataset()->value(QStringLiteral("TARIH"))).date(), kToday);
        auto* waist = tab->findChild<QLineEdit*>(QStringLiteral("edBEL"));
        waist->setFocus();
        QTest::keyClicks(waist, QStringLiteral("88"));
        QTest::keyClick(waist, Qt::Key_Tab);
        tab->postPending();
        QCOMPARE(ys(), (QList<double>{95, 92.5, 90, 88}));
        // What was not measured that day stays empty, off the other lines.
        QVERIFY(tab->dataset()->value(QStringLiteral("AGIRLIK")).isNull());
        tab->chartColumnBox()->setCurrentIndex(tab->chartColumnBox()->findText(QStringLiteral("AGIRLIK")));
        QCOMPARE(ys(), (QList<double>{82.5, 80.0, 78.0}));
        savePng(*tab, QStringLiteral("olcumler"));
    }

    // A new program row runs from today for fifteen days; choosing its
    // exercise copies the counts and the machine (0 for missing numbers).
    void programRowDefaultsAndExerciseCopy()
    {
        exec(QStringLiteral("INSERT INTO EGZERSIZ (GRUBU, ADI, STDADET, TEKRARSAYISI, MAKINE) VALUES (?, ?, ?, ?, ?)"),
             {QStringLiteral("Göğüs"), QStringLiteral("Bench Press"), 12, 3, QStringLiteral("Sehpa")});
        exec(QStringLiteral("INSERT INTO EGZERSIZ (GRUBU, ADI) VALUES (?, ?)"),
             {QStringLiteral("Karın"), QStringLiteral("Plank")});
        auto tab = shownTab<ExerciseProgramTab>();
        tab->panel()->addRow()->trigger();
        TDDSet* ds = tab->dataset();
        QCOMPARE(ds->value(QStringLiteral("UYEID")).toInt(), 7);
        QCOMPARE(DisplayFormat::toDateTime(ds->value(QStringLiteral("BASLA"))).date(), kToday);
        QCOMPARE(DisplayFormat::toDateTime(ds->value(QStringLiteral("BITIR"))).date(), kToday.addDays(15));
        QComboBox* box = tab->exerciseBox();
        QCOMPARE(box->count(), 2);
        auto choose = [box](const QString& name) {
            const int i = box->findText(name);
            QVERIFY(i >= 0);
            box->setCurrentIndex(i);
            emit box->activated(i);
        };
        choose(QStringLiteral("Bench Press"));
        QCOMPARE(ds->value(QStringLiteral("ADET")).toInt(), 12);
        QCOMPARE(ds->value(QStringLiteral("SEFER")).toInt(), 3);
        QCOMPARE(ds->value(QStringLiteral("MAKINE")).toString(), QStringLiteral("Sehpa"));
        choose(QStringLiteral("Plank"));
        QCOMPARE(ds->value(QStringLiteral("ADET")).toInt(), 0);
        QVERIFY(!ds->value(QStringLiteral("ADET")).isNull());
        QCOMPARE(ds->value(QStringLiteral("SEFER")).toInt(), 0);
        QVERIFY(ds->value(QStringLiteral("MAKINE")).isNull());
        tab->postPending();
        const SqlResult r = db().exec(QStringLiteral("SELECT P.UYEID, E.ADI, P.ADET, P.SEFER, P.BASLA, P.BITIR "
                                                     "FROM UYEEGZERSIZ P JOIN EGZERSIZ E ON E.EGZERSIZID = P.EGZERSIZID"));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("Plank"));
        QCOMPARE(r.value(0, 2).toInt(), 0);
        QCOMPARE(Dialect::dateTimeFromDb(r.value(0, 5)).date(), kToday.addDays(15));
        // The list names the exercise.
        QCOMPARE(shown(tab->panel(), 0, QStringLiteral("EGZERSIZID")), QStringLiteral("Plank"));
        savePng(*tab, QStringLiteral("program"));
    }

    // "Fiziksel Gelişim Grafikleri" runs the shipped design over the card
    // and its measurements.
    void measurementReportRuns()
    {
        for (int i = 0; i < 3; ++i)
            exec(QStringLiteral("INSERT INTO UYEOLCUM (UYEID, TARIH, AGIRLIK, BEL) VALUES (7, ?, ?, ?)"),
                 {Dialect::toDb(QDate(2026, 10 + i, 1).startOfDay()), 82.5 - i, 95 - i});
        PrintPhysicalProgress(db(), 7);
        QVERIFY2(t->prompt().texts().isEmpty(), qPrintable(t->prompt().texts().join('\n')));
        QCOMPARE(previews.size(), 1);
        const PreparedReport& r = previews[0];
        QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
        QVERIFY(r.pageCount() >= 1);
        const QString page = r.pageLines(0).join('\n');
        QVERIFY2(page.contains(QStringLiteral("Fiziksel Gelişim Grafikleri")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("Zeynep Şahin")), qPrintable(page));
        QVERIFY2(page.contains(QLatin1String("KEMIK KUTLESI")), qPrintable(page));
        QVERIFY2(page.contains(QLatin1String("01.10.2026")) && page.contains(QLatin1String("01.12.2026")),
                 qPrintable(page));
        QVERIFY2(page.contains(QLatin1String("82,50")) && page.contains(QLatin1String("93,00")), qPrintable(page));
        if (const QString folder = qEnvironmentVariable("MORVIAN_TAB_PNG"); !folder.isEmpty())
            QVERIFY(renderReportPage(r, 0).save(folder + QStringLiteral("/UYEolcum_") + testEngine() + QStringLiteral(".png")));
        // The design was shipped into the design folder.
        QVERIFY(QFileInfo::exists(fr3Folder() + QStringLiteral("/UYEolcum.FR3")));
    }
};

QTEST_MAIN(TestMemberCardTabs)
#include "test_member_card_tabs.moc"
