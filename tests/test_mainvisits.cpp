// The main window around the visit list and the session: the filter row and
// the pop-up menu of the visits, the tool buttons to the door and the
// exercise program, who signed in and when, the maximised start, and the
// second data module's member names and hotel connection. Offscreen, both
// engines. The windows of other parts are stand-ins registered by name.
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/TDDSet.h"
#include "app/TFDM.h"
#include "framework/Desk.h"
#include "framework/StdGridHeader.h"
#include "framework/WindowOpener.h"
#include "app/TFMain.h"
#include "support/TestDatabase.h"
#include "users/BranchService.h"
#include "users/Session.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// What the stand-ins saw.
int g_cardsOpened = 0;
int g_salesOpened = 0;
int g_programsOpened = 0;
QString g_programCard;
QPointer<QWidget> g_lastStandIn;

QWidget* standIn(QWidget* parent, int* counter)
{
    ++*counter;
    auto* w = new QWidget(parent, Qt::Window);
    w->resize(200, 100);
    g_lastStandIn = w;
    return w;
}

// The exercise program: a dialog with a card box that closes itself once
// it runs, noting the card it was given.
QWidget* exerciseProgram(QWidget* parent)
{
    ++g_programsOpened;
    auto* d = new QDialog(parent);
    auto* box = new QLineEdit(d);
    box->setObjectName(QStringLiteral("EKartNo"));
    QTimer::singleShot(0, d, [d, box] {
        g_programCard = box->text();
        d->accept();
    });
    return d;
}

} // namespace

class TestMainVisits : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<TFDM> fdm;

    QStringList visitNames(TFMain& w)
    {
        QStringList names;
        for (int r = 0; r < w.tDBG->recordCount(); ++r)
            names << w.tDBG->value(r, w.tDBG->fieldIndex(QStringLiteral("ADISOYADI"))).toString();
        return names;
    }
    void typeFilter(TFMain& w, int column, const QString& text)
    {
        QLineEdit* e = w.DBGGirisHeader->filterEditor(column);
        QVERIFY(e);
        e->setFocus();
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            for (const QChar c : text) {
                // Typed as a keyboard sends it: Turkish letters carry only their text.
                QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0, Qt::NoModifier,
                                QString(c));
                QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
                QApplication::sendEvent(e, &press);
                QApplication::sendEvent(e, &release);
            }
        QTest::keyClick(e, Qt::Key_Return);
    }
    QAction* popupEntry(TFMain& w, const char* name)
    {
        emit w.PMGiris->aboutToShow();
        return w.PMGiris->findChild<QAction*>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        // A window that a later part builds; none of these exists yet.
        QVERIFY(!findWindowClass(QStringLiteral("TFUyeKart")));
        QVERIFY(!findWindowClass(QStringLiteral("TFEgzProg")));
    }
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        fdm = std::make_unique<TFDM>();
        setAppClock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(11, 0))));
        const QStringList names{"Ayşe", "Burak", "Cem", "Deniz"};
        for (int i = 1; i <= 4; ++i)
            QVERIFY(t->db().exec("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, TCKIMLIKNO) VALUES (?, ?, ?, ?, ?)",
                                 {i, names[i - 1], QStringLiteral("Yılmaz"), QStringLiteral("K%1").arg(i),
                                  i == 2 ? QVariant() : QVariant(QStringLiteral("1000000000%1").arg(i))})
                        .ok());
        for (int i = 1; i <= 4; ++i) {
            const QVariant at = Dialect::toDb(QDateTime(QDate(2026, 12, 15), QTime(8 + i, 0)));
            QVERIFY(t->db().exec("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, ANAHTARNO, CIKISSAAT) "
                                 "VALUES (?, ?, ?, 'GIRIS', ?, ?)",
                                 {i, at, at, QString::number(100 + i), i == 4 ? at : QVariant()})
                        .ok());
        }
        QVERIFY(t->db().exec("INSERT INTO UYEISLEM (UYEID, ISLEM, GERCEK, TARIH, TAHSILAT, ISLEMTIPI) "
                             "VALUES (2, ?, 0, ?, 250, 1)",
                             {QStringLiteral("Ödeme"), Dialect::toDb(QDate(2026, 12, 10))})
                    .ok());
    }
    void cleanup()
    {
        TFMain::checkInWindow() = nullptr;
        fdm.reset();
        t.reset();
        setAppClock(nullptr);
    }

    void filterRowNarrowsTheVisits_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("unreadable");
        const QStringList all{"Cem Yılmaz", "Burak Yılmaz", "Ayşe Yılmaz"};
        QTest::newRow("name, any case") << 3 << "bur" << QStringList{"Burak Yılmaz"} << false;
        QTest::newRow("Turkish letters") << 3 << "AYŞE" << QStringList{"Ayşe Yılmaz"} << false;
        QTest::newRow("key number") << 5 << "102" << QStringList{"Burak Yılmaz"} << false;
        QTest::newRow("a balance above") << 7 << ">100" << QStringList{"Burak Yılmaz"} << false;
        QTest::newRow("the day") << 0 << "15.12.2026" << all << false;
        QTest::newRow("the month") << 0 << "12.2026" << all << false;
        QTest::newRow("another month") << 0 << "11.2026" << QStringList{} << false;
        QTest::newRow("the year") << 0 << "2026" << all << false;
        QTest::newRow("came before half past ten") << 1 << "<10:30" << QStringList{"Burak Yılmaz", "Ayşe Yılmaz"} << false;
        // What cannot be read is marked and left out, never an empty list.
        QTest::newRow("words under a balance") << 7 << "çok" << all << true;
        QTest::newRow("words under a date") << 0 << "dün" << all << true;
    }
    void filterRowNarrowsTheVisits()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        QFETCH(bool, unreadable);
        TFMain w;
        w.show();
        w.PCMain->setCurrentWidget(w.TSGirisCikis);
        QCOMPARE(w.tDBG->recordCount(), 3);
        QVERIFY(w.DBGGirisHeader && w.DBGGirisHeader->filterRowVisible());
        QCOMPARE(w.DBGGiris->horizontalHeader(), w.DBGGirisHeader);
        typeFilter(w, column, typed);
        QCOMPARE(visitNames(w), listed);
        QLineEdit* e = w.DBGGirisHeader->filterEditor(column);
        QCOMPARE(!e->toolTip().isEmpty(), unreadable);
        // Cleared, the list is whole again and the mark is gone.
        typeFilter(w, column, QString());
        QCOMPARE(w.tDBG->recordCount(), 3);
        QVERIFY(e->toolTip().isEmpty());
    }

    void popupMenuTakesTheMemberOn()
    {
        QVERIFY(SignIn(*FSDM, {QStringLiteral("S"), QString(), QString()}).ok);
        TFMain w;
        w.show();
        w.PCMain->setCurrentWidget(w.TSGirisCikis);
        QVERIFY(w.PMGiris);
        QStringList captions;
        for (QAction* a : w.PMGiris->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"Üyenin Kartına Geçiş", "Üyeye Satış", "Üye Egzersiz Programı",
                                        "Üye İşlemleri", "Üye Giriş Çıkış"}));
        // The windows not built yet leave their entries disabled.
        w.DBGGiris->setCurrentIndex(w.DBGGiris->model()->index(1, 0));
        for (const char* name : {"pmEgzProg", "pmUyeRez", "pmGirisCikis"})
            QVERIFY2(!popupEntry(w, name)->isEnabled(), name);

        RegisterWindowClass(QStringLiteral("TFUyeKart"), [](QWidget* p) { return standIn(p, &g_cardsOpened); });
        RegisterWindowClass(QStringLiteral("TFISLEMGIR"), [](QWidget* p) { return standIn(p, &g_salesOpened); });
        RegisterWindowClass(QStringLiteral("TFEgzProg"), exerciseProgram);
        // Without a row there is no member to take on.
        w.DBGGiris->setCurrentIndex(QModelIndex());
        QVERIFY(!popupEntry(w, "pmUyeKart")->isEnabled());
        // The second row is Burak (newest first: Cem, Burak, Ayşe).
        w.DBGGiris->setCurrentIndex(w.DBGGiris->model()->index(1, 0));
        QAction* card = popupEntry(w, "pmUyeKart");
        QVERIFY(card->isEnabled());
        QVERIFY(!popupEntry(w, "pmUyeRez")->isEnabled());       // reservations: not built
        QVERIFY(!popupEntry(w, "pmGirisCikis")->isEnabled());   // no action of its own
        card->trigger();
        QCOMPARE(g_cardsOpened, 1);
        QVERIFY(g_lastStandIn && g_lastStandIn->isVisible());
        g_lastStandIn->close();

        QAction* sale = popupEntry(w, "pmUyeSatis");
        QVERIFY(sale->isEnabled());
        sale->trigger();
        QCOMPARE(g_salesOpened, 1);
        QCOMPARE(TFMain::SelectedMemberId(), QStringLiteral("2"));
        QVERIFY(g_lastStandIn && g_lastStandIn->isVisible());
        g_lastStandIn->close();

        QAction* program = popupEntry(w, "pmEgzProg");
        QVERIFY(program->isEnabled());
        program->trigger();
        QCOMPARE(g_programsOpened, 1);
        QCOMPARE(g_programCard, QStringLiteral("K2"));
    }

    void toolButtonsOpenTheRightWindows()
    {
        // Registered by the test above when it ran first; either way now.
        RegisterWindowClass(QStringLiteral("TFEgzProg"), exerciseProgram);
        QVERIFY(SignIn(*FSDM, {QStringLiteral("S"), QString(), QString()}).ok);
        TFMain w;
        QString searched = QStringLiteral("-");
        int member = -1;
        TFMain::checkInWindow() = [&](const QString& text, int uyeId) {
            searched = text;
            member = uyeId;
        };
        // The door starts on an empty search, not on some member.
        w.findChild<QAction*>(QStringLiteral("tbGirisCikis"))->trigger();
        QVERIFY(searched.isEmpty());
        QCOMPARE(member, 0);
        // "Egz. Programı" is the members' exercise program.
        QAction* exercise = w.findChild<QAction*>(QStringLiteral("tbEgz"));
        QVERIFY(exercise->isEnabled());
        const int before = g_programsOpened;
        g_programCard = QStringLiteral("-");
        exercise->trigger();
        QCOMPARE(g_programsOpened, before + 1);
        QTRY_VERIFY(g_programCard.isEmpty());   // it ran, on no card
    }

    void signedInUserAndTimeAreShown()
    {
        setAppClock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(8, 5, 9))));
        TFMain w;
        QVERIFY(w.LBLGirisKullanici && w.LBLLoginSaati);
        QVERIFY(w.LBLGirisKullanici->text().isEmpty());
        QVERIFY(SignIn(*FSDM, {QStringLiteral("S"), QString(), QString()}).ok);
        // The first start on a machine that is not Turkish signs in in English.
        const bool english = FSDM->session.IsForeignLanguage;
        QCOMPARE(w.LBLGirisKullanici->text(), english ? QStringLiteral("User: S") : QStringLiteral("Kullanıcı : S"));
        QCOMPARE(w.LBLLoginSaati->text(),
                 english ? QStringLiteral("Signed in at: 08:05:09") : QStringLiteral("Login Saati : 08:05:09"));
        w.StartUp();
        QVERIFY2(w.windowState() & Qt::WindowMaximized, "the main window opens maximised");
    }

    void memberNamesAndHotelConnection()
    {
        InstallSchemaObjects(t->db());
        FDM->TUYE->open();
        QVERIFY2(FDM->TUYE->isActive(), qPrintable(FDM->TUYE->lastError().message));
        QCOMPARE(FDM->TUYE->recordCount(), 4);
        QCOMPARE(FDM->TUYE->value(0, FDM->TUYE->fieldIndex(QStringLiteral("UYEADSOYAD"))).toString(),
                 QStringLiteral("Ayşe Yılmaz (10000000001)"));
        // A member without a national id is told apart by the id.
        QCOMPARE(FDM->TUYE->value(1, FDM->TUYE->fieldIndex(QStringLiteral("UYEADSOYAD"))).toString(),
                 QStringLiteral("Burak Yılmaz (2)"));

        // The hotel database is the one the branches name; here, for the
        // test, the company database itself.
        TFMain w;
        QVERIFY(t->db().exec("INSERT INTO SUBELER (SUBEKODU, SUBEADI, HOTELCONNSTR) VALUES ('OTL', 'Otel', ?)",
                             {SealConnectionString(t->connectionString())})
                    .ok());
        QVERIFY2(FDM->MorvianDB1.open(), qPrintable(FDM->MorvianDB1.lastError().message));
        QCOMPARE(FDM->MorvianDB1.exec("SELECT COUNT(*) FROM UYEKART").first().toInt(), 4);
    }
};

QTEST_MAIN(TestMainVisits)
#include "test_mainvisits.moc"
