// The card inspection window (F4) through its keys: reading a card or a
// member from the list, the monthly visit days against the type's limit
// (several visits on one day count once), the key check, the completion
// that lets the member in through the door; the key rule; the guest list
// with its new rows; the visit list; the visit report view. Both engines.
#include "core/Clock.h"
#include "core/Settings.h"
#include "framework/Desk.h"
#include "framework/WindowOpener.h"
#include "members/door/DoorSchemaObjects.h"
#include "members/door/DoorService.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "members/MembersWindows.h"
#include "members/door/TFGiris.h"
#include "members/card/TFUYEMISAFIR.h"
#include "members/door/TFUyeGirisCikis.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

class TestDoorInspection : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::shared_ptr<FixedClock> clock;

    TMorvianDB& db() { return t->db(); }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first(); }
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    void addVisit(int member, const QDateTime& when, const QVariant& key, bool open)
    {
        exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, UUYELIKID, ANAHTARNO, CIKISSAAT) "
                            "VALUES (?, ?, ?, 'GIRIS', 101, ?, ?)"),
             {member, Dialect::toDb(when.date()), Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), when.time())), key,
              open ? QVariant(QMetaType(QMetaType::QString)) : Dialect::toDb(when.addSecs(3600))});
    }
    // Member 1 holds a type of 3 visit days a month.
    void data()
    {
        exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI, GIRISSAYISI) VALUES (1, 'Fitness', 3)"));
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, AKTIF, UTIPID, UYEBAS, UYEBITIS, BASSAAT, "
                            "BITISSAAT, GIRISMESAJ) VALUES (1, 'Ayşe', 'Işık', '1001', 'A', 1, ?, ?, '07:00', '22:00', 'Hoş geldiniz')"),
             {Dialect::toDb(QDate(2026, 1, 1)), Dialect::toDb(QDate(2026, 12, 31))});
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, AKTIF) VALUES (2, 'Ömer', 'Şahin', '1002', 'A')"));
        exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, UTIPID, BTARIH, STARIH, AKTIF) VALUES (101, 1, 2, ?, ?, 1)"),
             {Dialect::toDb(QDate(2026, 1, 1)), Dialect::toDb(QDate(2027, 1, 1))});
        exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI, GIRISSAYISI) VALUES (2, 'Havuz', 0)"));
        exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ISLEM, GELIR, TAHSILAT, ISLEMTIPI) VALUES (1, ?, ?, 50, 0, 0)"),
             {Dialect::toDb(QDate(2026, 12, 16)), QStringLiteral("Satış")});
    }

private slots:
    void initTestCase()
    {
        registerMemberCardSchemaObjects();
        RegisterDoorSchemaObjects();
        registerMembersWindows();
    }
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        CurrentSession().GroupCode = QStringLiteral("ADMIN");
        CurrentSession().UserLevel = 7;
        clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        setAppClock(clock);
        data();
    }
    void cleanup()
    {
        TFUYEMISAFIR::PendingMemberId().clear();
        t.reset();
        setAppClock(nullptr);
    }

    void readingAndTheMonthlyLimit()
    {
        // The membership is the contract's: a type of three entries a
        // month, while the card names no type of its own.
        exec(QStringLiteral("UPDATE KRUYEUYELIK SET UTIPID = 1, SOZLESMENO = '10001' WHERE UUYELIKID = 101"));
        exec(QStringLiteral("UPDATE UYEKART SET UTIPID = NULL WHERE UYEID = 1"));
        // Two entries on one day and one last month: two this month, as the
        // door counts them.
        addVisit(1, QDateTime(QDate(2026, 12, 2), QTime(9, 0)), "5", false);
        addVisit(1, QDateTime(QDate(2026, 12, 2), QTime(18, 0)), "6", false);
        addVisit(1, QDateTime(QDate(2026, 11, 30), QTime(9, 0)), "7", false);
        TFGiris w(db());
        w.show();
        QTest::keyClicks(w.EKartNo, QStringLiteral("1001"));
        QTest::keyClick(w.EKartNo, Qt::Key_Return);
        QVERIFY(w.readDone());
        QCOMPARE(w.lblAdi->text(), QStringLiteral("Ayşe"));
        QCOMPARE(w.lblUyelik->text(), QStringLiteral("10001"));
        QCOMPARE(w.lblUyeTipi->text(), QStringLiteral("Fitness"));
        QCOMPARE(w.lblTarihAraligi->text(), QStringLiteral("01.01.2026 - 01.01.2027"));
        QCOMPARE(w.PCYon->tabText(0), QStringLiteral("Giriş"));
        QCOMPARE(w.PCYon->currentIndex(), 0);
        QCOMPARE(w.lblSaatAraligi->text(), QStringLiteral("07:00 - 22:00"));
        QCOMPARE(w.lblToplamKontur->text(), QStringLiteral("3"));
        QCOMPARE(w.lblKullanilanKontur->text(), QStringLiteral("2"));
        const DoorState door = ReadDoorState(db(), 1, clock->now());
        QCOMPARE(door.tiles.size(), 1);
        QCOMPARE(w.lblKullanilanKontur->text(), QString::number(door.tiles.first().entriesThisMonth));
        QCOMPARE(w.lblOncekiAnahtar->text(), QStringLiteral("6"));
        QVERIFY(w.lblEkstra->text().contains(QStringLiteral("50,00")));
        QVERIFY(w.grab().save(QStringLiteral("/tmp/door-inspection.png")));
        // A key pressed in the card box starts a new card.
        QTest::keyClick(w.EKartNo, Qt::Key_Backspace);
        QVERIFY(!w.readDone());
        QVERIFY(w.lblAdi->text().isEmpty());
        // One more entry: the limit of three is used up.
        addVisit(1, QDateTime(QDate(2026, 12, 5), QTime(9, 0)), "8", false);
        w.EKartNo->setText(QStringLiteral("1001"));
        QTest::keyClick(w.EKartNo, Qt::Key_Return);
        QVERIFY(!w.readDone());
        QCOMPARE(t->prompt().texts().last(), QStringLiteral("Üyelik Süresi İçerisinde Geliş Sayınız Tükenmiştir !"));
        QVERIFY(w.EKartNo->isEnabled());
        // An unknown card: nothing, no message.
        const int shown = t->prompt().messages.size();
        w.EKartNo->setText(QStringLiteral("9999"));
        w.Read();
        QVERIFY(!w.readDone());
        QCOMPARE(t->prompt().messages.size(), shown);
    }

    void keyCheckAndCompletion()
    {
        // Member 2 is inside with key 41.
        addVisit(2, QDateTime(QDate(2026, 12, 16), QTime(9, 0)), "41", true);
        QVERIFY(DoorKeyInUse(db(), QStringLiteral("41")));
        QVERIFY(!DoorKeyInUse(db(), QStringLiteral("42")));
        QVERIFY(!DoorKeyInUse(db(), QString()));
        TFGiris w(db());
        w.show();
        // Picked from the list, the card box takes the member's number.
        w.CBUye->setCurrentIndex(w.CBUye->findText(QStringLiteral("Ayşe Işık")));
        w.Read();
        QCOMPARE(w.EKartNo->text(), QStringLiteral("1001"));
        QVERIFY(w.readDone());
        // The key is needed by default: the key box gets the focus.
        QTest::mouseClick(w.BtnTamamla, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QTest::keyClicks(w.EAno, QStringLiteral("41"));
        QTest::keyClick(w.EAno, Qt::Key_Return);
        QCOMPARE(t->prompt().texts().last(), QStringLiteral("Bu Anahtar Kullanılmakta "));
        QVERIFY(w.isVisible());
        // After member 2's exit the key is free; the only contract lets her in.
        QVERIFY(RecordDoorPass(db(), {2, 101, DoorDirection::Any, {}}, clock->now()).kind == DoorPassKind::Refused);
        exec(QStringLiteral("UPDATE UYEGELIS SET CIKISSAAT = ? WHERE UYEID = 2"), {Dialect::toDb(clock->now())});
        QTest::keyClick(w.EAno, Qt::Key_Return);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(one(QStringLiteral("SELECT ANAHTARNO FROM UYEGELIS WHERE UYEID = 1 AND CIKISSAAT IS NULL AND UUYELIKID = 101"))
                     .toString(),
                 QStringLiteral("41"));
        // Without the key rule an empty key completes.
        WriteConfig(QStringLiteral("Giris"), QStringLiteral("Giriste Anahtar Nosu Zorunlu"), QStringLiteral("0"));
        exec(QStringLiteral("UPDATE UYEGELIS SET CIKISSAAT = ? WHERE UYEID = 1"), {Dialect::toDb(clock->now())});
        TFGiris again(db());
        again.show();
        again.EKartNo->setText(QStringLiteral("1001"));
        again.Read();
        again.Tamamla();
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE UYEID = 1 AND CIKISSAAT IS NULL")).toInt(), 1);
    }

    void guestsAndVisitLists()
    {
        // From a member's guest list a new guest belongs to that member and today.
        TFUYEMISAFIR::PendingMemberId() = QStringLiteral("1");
        {
            auto w = shownWindow<TFUYEMISAFIR>();
            w->tDBG->append();
            w->tDBG->setValue(QStringLiteral("ADISOYADI"), QStringLiteral("Misafir Bir"));
            w->tDBG->post();
        }
        TFUYEMISAFIR::PendingMemberId().clear();
        {
            auto w = shownWindow<TFUYEMISAFIR>();
            w->tDBG->append();
            w->tDBG->setValue(QStringLiteral("ADISOYADI"), QStringLiteral("Misafir İki"));
            w->tDBG->post();
        }
        const SqlResult g = db().exec(QStringLiteral("SELECT ADISOYADI, UYEID, TARIH FROM UYEMISAFIR ORDER BY ID"));
        QCOMPARE(g.rows.size(), 2);
        QCOMPARE(g.value(0, 1).toInt(), 1);
        QCOMPARE(Dialect::dateTimeFromDb(g.value(0, 2)).date(), QDate(2026, 12, 16));
        QVERIFY(g.value(1, 1).isNull());

        addVisit(1, QDateTime(QDate(2026, 12, 16), QTime(9, 0)), "5", false);
        auto visits = shownWindow<TFUyeGirisCikis>();
        QCOMPARE(visits->tDBG->recordCount(), 1);
        for (const char* name : {"TFGiris", "TFUyeGirisCikis", "TFUYEMISAFIR"})
            QVERIFY2(findWindowClass(QLatin1String(name)), name);
        // The report view: the day's sales beside the visit.
        const SqlResult v = db().exec(QStringLiteral("SELECT ADISOYADI, UYELIKTIPI, SATIS, TAHSILAT FROM VW_KRUYEGIRISCIKIS"));
        QVERIFY2(v.ok(), qPrintable(v.error.message));
        QCOMPARE(v.rows.size(), 1);
        QCOMPARE(v.value(0, 0).toString(), QStringLiteral("Ayşe Işık"));
        QCOMPARE(v.value(0, 1).toString(), QStringLiteral("Havuz"));
        QCOMPARE(v.value(0, 2).toDouble(), 50.0);
    }
};

QTEST_MAIN(TestDoorInspection)
#include "test_door_inspection.moc"
