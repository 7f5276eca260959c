// The main window as a desk sees it: the open visits on the check-in page,
// the card box and the double-click exit handing over to the check-in
// window, the menu with the entries not built yet disabled, the start-up
// seeds. Offscreen, both engines.
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/TDDSet.h"
#include "members/TFMain.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

class TestMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        setAppClock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(11, 0))));
        for (int i = 1; i <= 4; ++i)
            QVERIFY(t->db().exec("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, DTARIHI) VALUES (?, ?, ?, ?, ?)",
                                 {i, QStringList{"Ayşe", "Burak", "Cem", "Deniz"}[i - 1], QStringLiteral("Yılmaz"),
                                  QStringLiteral("K%1").arg(i),
                                  Dialect::toDb(QDate(1990, 12, i == 3 ? 15 : 1))}).ok());
        for (int i = 1; i <= 4; ++i) {
            const QVariant at = Dialect::toDb(QDateTime(QDate(2026, 12, 15), QTime(8 + i, 0)));
            QVERIFY(t->db().exec("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, ANAHTARNO, CIKISSAAT) VALUES (?, ?, ?, 'GIRIS', ?, ?)",
                                 {i, at, at, QString::number(100 + i), i == 4 ? at : QVariant()}).ok());
        }
        QVERIFY(t->db().exec("INSERT INTO UYEISLEM (UYEID, ISLEM, GERCEK, TARIH, TAHSILAT, ISLEMTIPI) VALUES (2, ?, 0, ?, 250, 1)",
                             {QStringLiteral("Ödeme"), Dialect::toDb(QDate(2026, 12, 10))}).ok());
    }
    void cleanup()
    {
        TFMain::checkInWindow() = nullptr;
        t.reset();
        setAppClock(nullptr);
    }

    void checkInPageListsOpenVisitsAndHandsOverToTheDoor()
    {
        TFMain w;
        w.show();
        w.StartUp();
        w.PCMain->setCurrentWidget(w.TSGirisCikis);
        QCoreApplication::processEvents();
        QCOMPARE(w.tDBG->recordCount(), 3);   // the one who left is not listed
        const QAbstractItemModel* m = w.DBGGiris->model();
        QStringList names;
        QString burakBalance;
        for (int r = 0; r < m->rowCount(); ++r) {
            names << m->index(r, 3).data().toString();
            if (names.last().startsWith(QStringLiteral("Burak")))
                burakBalance = m->index(r, 7).data().toString();
        }
        QCOMPARE(names.first(), QStringLiteral("Cem Yılmaz"));   // newest first
        QCOMPARE(burakBalance, QStringLiteral("250,00 (B)"));
        QVERIFY(m->index(names.indexOf(QStringLiteral("Burak Yılmaz")), 0).data(Qt::BackgroundRole).isValid());

        // Without the door's window the card box says so.
        w.EKartNo->setText(QStringLiteral("K1"));
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, w.CardBoxEnter());
        QVERIFY(t->prompt().texts().last().contains(QStringLiteral("bu kurulumda yok")));
        QString searched;
        int member = -1;
        TFMain::checkInWindow() = [&](const QString& text, int uyeId) {
            searched = text;
            member = uyeId;
        };
        w.CardBoxEnter();
        QCOMPARE(searched, QStringLiteral("K1"));
        // The exit passes the member, not a card number typed again.
        const int row = w.tDBG->locate("UYEID", 2) ? w.tDBG->recNo() : -1;
        t->prompt().answers = {PromptAnswer::Yes};
        w.VisitExit(row);
        QCOMPARE(member, 2);
        QVERIFY(searched.isEmpty());

        if (!qEnvironmentVariable("MORVIAN_SHOT_DIR").isEmpty())
            w.grab().save(qEnvironmentVariable("MORVIAN_SHOT_DIR") + QStringLiteral("/main.png"));
    }

    void menuListsEveryEntryAndDisablesWhatIsNotBuilt()
    {
        TFMain w;
        QAction* log = w.menuAction(QStringLiteral("Sistem/Log Listesi"));
        QVERIFY(log && log->isEnabled());
        QAction* members = w.menuAction(QStringLiteral("Üye İşlem/Üye Kimlik Kartları"));
        QVERIFY(members && !members->isEnabled());
        QCOMPARE(members->shortcut(), QKeySequence(Qt::Key_F3));
        QVERIFY(w.menuAction(QStringLiteral("Sistem/Kuruluş İşlemleri/Genel Bakım"))->isEnabled());
        QVERIFY(w.menuAction(QStringLiteral("Raporlar/Özel Rapor 3")));
    }

    void importantDaysSayWhenTheContractsAreMissing()
    {
        TFMain w;
        w.show();
        w.PCMain->setCurrentWidget(w.TSOnemliGunler);
        w.CBOnemli->setCurrentIndex(3);   // birthdays
        QCOMPARE(w.tDBG2->recordCount(), 1);
        QVERIFY(!w.LOnemliNot->text().isEmpty());
    }

    void startUpSeedsOnce()
    {
        TFMain w;
        w.StartUp();
        w.StartUp();
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM KRGUN").first().toInt(), 8);
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM ISLEMTIP").first().toInt(), 16);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
