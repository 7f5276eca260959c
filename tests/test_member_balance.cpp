// One balance of a member, wherever the desk looks at it: the rule itself
// (claims due, the desk's membership and extra rows, what accruals,
// invoices and realised claims leave out), and a payment taken at the desk
// through the entry dialog that the open door window, the visit list of the
// main window and the card's account tab show at once, each with the same
// amount and the caption of its mark, while the claims stay claims until the
// tracking window realises them. Both engines; windows offscreen.
#include "app/TFDM.h"
#include "app/TFMain.h"
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/TDDSet.h"
#include "framework/DDSetModel.h"
#include "framework/Desk.h"
#include "members/MembersWindows.h"
#include "members/account/AccountRealise.h"
#include "members/account/AccountTab.h"
#include "members/account/MemberBalances.h"
#include "members/account/TFISLEMGIR.h"
#include "members/card/DetailListPanel.h"
#include "members/door/TFGirisCikis.h"
#include "members/door/VisitRules.h"
#include "support/FakeMemberCard.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

const QDate kToday(2026, 12, 17);
const int kMember = 1;
const int kClaimDue = 501, kClaimLater = 502;

QString shown(DetailListPanel* panel, int row, const QString& field)
{
    return panel->grid()->model()->index(row, panel->model()->columnOfField(field)).data().toString();
}

} // namespace

class TestMemberBalance : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    TMorvianDB& db() { return t->db(); }
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    void row(int id, const QString& kind, const QDate& day, const char* charged, const char* paid, int realised,
             const QVariant& type)
    {
        exec(QStringLiteral("INSERT INTO UYEISLEM (UYEISLEMID, UYEID, ISLEM, TARIH, GELIR, TAHSILAT, GERCEK, ISLEMTIPI) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, kMember, kind, Dialect::toDb(day), Money::parse(QString::fromLatin1(charged))->toDbValue(),
              Money::parse(QString::fromLatin1(paid))->toDbValue(), realised, type});
    }
    // A member inside on a fitness contract, with December's accrual of a
    // 1200 contract (31 days of 1200/365) and two claims of 100: December's
    // due, January's not yet.
    void memberInside()
    {
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, AKTIF) VALUES (?, 'Ayşe', 'Işık', '1001', 'A')"),
             {kMember});
        exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI, GIRISSAYISI) VALUES (1, 'Fitness', 0)"));
        exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, UTIPID, BTARIH, STARIH, AKTIF) VALUES (101, ?, 1, ?, ?, 1)"),
             {kMember, Dialect::toDb(QDate(2026, 12, 1)), Dialect::toDb(QDate(2027, 11, 30))});
        exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, UUYELIKID, ANAHTARNO) VALUES (?, ?, ?, 'GIRIS', 101, '7')"),
             {kMember, Dialect::toDb(kToday), Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), QTime(9, 0)))});
        row(500, QStringLiteral("Gelir"), QDate(2026, 12, 31), "101.92", "0", 0, 1);
        row(kClaimDue, QStringLiteral("Ödeme"), QDate(2026, 12, 1), "0", "100", 0, 1);
        row(kClaimLater, QStringLiteral("Ödeme"), QDate(2027, 1, 1), "0", "100", 0, 1);
    }
    // A payment only, taken at the desk on the membership, through the dialog.
    void payAtTheDesk(TFISLEMGIR& w, const QString& amount)
    {
        if (!w.CBSadeceOdeme->isChecked())
            QTest::mouseClick(w.CBSadeceOdeme, Qt::LeftButton, {}, QPoint(4, w.CBSadeceOdeme->height() / 2));
        QTest::mouseClick(w.RBUyelik, Qt::LeftButton, {}, QPoint(4, w.RBUyelik->height() / 2));
        w.ETutar->setFocus();
        w.ETutar->selectAll();
        QTest::keyClick(w.ETutar, Qt::Key_Delete);
        QTest::keyClicks(w.ETutar, amount);
        w.CBOdeme->setCurrentIndex(w.CBOdeme->findText(QStringLiteral("NAKIT")));
        QTest::mouseClick(w.BtnPost, Qt::LeftButton);
    }
    QString visitListBalance(TFMain& m)
    {
        const int column = m.DBGGiris->model()->columnCount() > 0 ? 7 : -1;   // "Bakiye"
        return m.DBGGiris->model()->index(0, column).data().toString();
    }
    void save(QWidget* w, const QString& name)
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/morvian-balance");
        QDir().mkpath(dir);
        QVERIFY(w->grab().save(dir + QLatin1Char('/') + name + QLatin1Char('_') + testEngine() + QStringLiteral(".png")));
    }

private slots:
    void initTestCase() { registerMembersWindows(); }
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        CurrentSession().GroupCode = QStringLiteral("ADMIN");
        CurrentSession().UserLevel = 7;
        CurrentSession().UserCode = QStringLiteral("AYSE");
        setAppClock(std::make_shared<FixedClock>(QDateTime(kToday, QTime(10, 25))));
        QVERIFY(SeedStartTables(db()) > 0);
        SelectedMemberId().clear();
    }
    void cleanup()
    {
        t.reset();
        setAppClock(nullptr);
    }

    // The rule, row by row: what each kind of row adds to the membership's
    // part (due) and to the extras, in cents.
    void eachRowOfTheAccount_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<QString>("charged");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<int>("realised");
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("extra");
        const QVariant one = 1, zero = 0, none;
        QTest::newRow("claim due") << "Ödeme" << 0 << "0" << "100" << 0 << one << "100.0000" << "0.0000";
        QTest::newRow("claim not due yet") << "Ödeme" << 1 << "0" << "100" << 0 << one << "0.0000" << "0.0000";
        QTest::newRow("claim realised: paid") << "Ödeme" << 0 << "0" << "100" << 1 << one << "0.0000" << "0.0000";
        QTest::newRow("accrual owes nothing") << "Gelir" << 0 << "101.92" << "0" << 0 << one << "0.0000" << "0.0000";
        QTest::newRow("invoice owes nothing") << "Fatura" << 0 << "0" << "0" << 1 << one << "0.0000" << "0.0000";
        QTest::newRow("membership payment at the desk") << "NAKIT" << 0 << "0" << "100" << 1 << one << "-100.0000"
                                                        << "0.0000";
        QTest::newRow("membership sale at the desk") << "UYELIK" << 0 << "250.5" << "0" << 1 << one << "250.5000"
                                                     << "0.0000";
        QTest::newRow("extra sale") << "MASAJ" << 0 << "80" << "0" << 1 << zero << "0.0000" << "80.0000";
        QTest::newRow("extra payment") << "KK" << 0 << "0" << "30" << 1 << zero << "0.0000" << "-30.0000";
        QTest::newRow("a claim marked extra is still a claim") << "Ödeme" << 0 << "0" << "40" << 0 << zero
                                                               << "40.0000" << "0.0000";
        QTest::newRow("a row of no type counts nowhere") << "HAVUZ" << 0 << "5" << "0" << 1 << none << "0.0000"
                                                         << "0.0000";
    }
    void eachRowOfTheAccount()
    {
        QFETCH(QString, kind);
        QFETCH(int, dayOffset);
        QFETCH(QString, charged);
        QFETCH(QString, paid);
        QFETCH(int, realised);
        QFETCH(QVariant, type);
        QFETCH(QString, due);
        QFETCH(QString, extra);
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO) VALUES (?, 'Ayşe', 'Işık', '1001')"), {kMember});
        row(1, kind, kToday.addDays(dayOffset), qPrintable(charged), qPrintable(paid), realised, type);
        SqlError error;
        const std::optional<MemberBalances> b = MemberBalancesOf(db(), kMember, kToday, &error);
        QVERIFY2(b, qPrintable(error.message));
        QCOMPARE(b->due.toString(), due);
        QCOMPARE(b->extra.toString(), extra);
        // The list's columns are the same rule, to the cent.
        exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP) VALUES (?, ?, ?, 'GIRIS')"),
             {kMember, Dialect::toDb(kToday), Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), QTime(9, 0)))});
        const BoundFilter q = VisitListQuery(kToday);
        const SqlResult r = db().exec(q.condition, q.params);
        QVERIFY2(r.ok() && r.rows.size() == 1, qPrintable(r.error.message));
        auto column = [&](const char* name) { return *Money::fromVariant(r.value(0, QString::fromLatin1(name))); };
        QCOMPARE(column("TOPLAMBORCU"), b->due);
        QCOMPARE(column("EXTRABORCU"), b->extra);
        QCOMPARE(column("BAKIYE"), b->total());
    }

    // Half cents round away from zero, in the list as in the program.
    void halfCentsRoundTheSameWay()
    {
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO) VALUES (?, 'Ayşe', 'Işık', '1001')"), {kMember});
        exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP) VALUES (?, ?, ?, 'GIRIS')"),
             {kMember, Dialect::toDb(kToday), Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), QTime(9, 0)))});
        row(1, QStringLiteral("MASAJ"), kToday, "0.0050", "0", 1, 0);
        row(2, QStringLiteral("KK"), kToday, "0", "1.0050", 1, 1);
        const MemberBalances b = BalancesOf(db(), kMember, kToday);
        QCOMPARE(b.extra.toString(), QStringLiteral("0.0100"));
        QCOMPARE(b.due.toString(), QStringLiteral("-1.0100"));
        const BoundFilter q = VisitListQuery(kToday);
        const SqlResult r = db().exec(q.condition, q.params);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
        QCOMPARE(*Money::fromVariant(r.value(0, QStringLiteral("EXTRABORCU"))), b.extra);
        QCOMPARE(*Money::fromVariant(r.value(0, QStringLiteral("TOPLAMBORCU"))), b.due);
        QCOMPARE(*Money::fromVariant(r.value(0, QStringLiteral("BAKIYE"))), b.total());
    }

    // The claims a desk payment covers, oldest first; a realised claim is
    // none of them.
    void openClaimsAfterDeskPayments()
    {
        memberInside();
        row(503, QStringLiteral("Ödeme"), QDate(2027, 2, 1), "0", "100", 0, 1);
        row(504, QStringLiteral("NAKIT"), kToday, "0", "150", 1, 1);
        row(505, QStringLiteral("MASAJ"), kToday, "0", "500", 1, 0);   // an extra payment covers no claim
        const std::optional<QHash<qint64, Money>> open = OpenClaims(db(), kMember);
        QVERIFY(open);
        QCOMPARE(open->size(), 3);
        QCOMPARE(open->value(kClaimDue).toString(), QStringLiteral("0.0000"));
        QCOMPARE(open->value(kClaimLater).toString(), QStringLiteral("50.0000"));
        QCOMPARE(open->value(503).toString(), QStringLiteral("100.0000"));
        QVERIFY(RealiseAccountRows(db(), {kClaimDue}, kToday).ok());
        const std::optional<QHash<qint64, Money>> after = OpenClaims(db(), kMember);
        QVERIFY(after && !after->contains(kClaimDue));
        QCOMPARE(after->value(kClaimLater).toString(), QStringLiteral("0.0000"));
        QCOMPARE(after->value(503).toString(), QStringLiteral("50.0000"));
    }

    // A payment at the desk: the entry dialog, the door window that is open,
    // the main window's visit list and the card's account tab show the same
    // balance, each with the caption of its mark, at once.
    void onePaymentEveryWindowAgrees()
    {
        memberInside();
        TFDM fdm;
        TFMain main;
        main.show();
        main.PCMain->setCurrentWidget(main.TSGirisCikis);
        QCOMPARE(main.tDBG->recordCount(), 1);
        TFGirisCikis door(db());
        door.show();
        door.ShowMember(kMember);
        FakeMemberCard card(db(), kMember);
        AccountTab account(card);
        account.resize(1000, 420);
        account.show();
        account.showMember();
        auto entry = std::make_unique<TFISLEMGIR>();
        entry->Modal = true;
        SelectedMemberId() = QString::number(kMember);
        entry->show();
        QCoreApplication::processEvents();

        // Before: the claim due, whatever the accrual says.
        QCOMPARE(entry->LBakiye->text(), QStringLiteral("Bakiye Borç : 100,00 (B)"));
        QCOMPARE(door.lblBakiye->text(), QStringLiteral("100,00 (B)"));
        QCOMPARE(visitListBalance(main), QStringLiteral("100,00 (B)"));
        QCOMPARE(account.LBakiye->text(), QStringLiteral("Bakiye Borç : 100,00 (B)"));
        DetailListPanel* list = account.panel();
        QCOMPARE(list->dataset()->recordCount(), 2);
        QCOMPARE(shown(list, 0, QStringLiteral("KALAN")), QStringLiteral("100,00"));

        // A payment of 98,08 on the membership, then one of 30.
        payAtTheDesk(*entry, QStringLiteral("98,08"));
        QCOMPARE(entry->lastWritten().paymentId.isNull(), false);
        QCOMPARE(entry->LBakiye->text(), QStringLiteral("Bakiye Borç : 1,92 (B)"));
        QCOMPARE(door.lblBakiye->text(), QStringLiteral("1,92 (B)"));
        QCOMPARE(visitListBalance(main), QStringLiteral("1,92 (B)"));
        QCOMPARE(account.LBakiye->text(), QStringLiteral("Bakiye Borç : 1,92 (B)"));
        entry = std::make_unique<TFISLEMGIR>();
        entry->Modal = true;
        SelectedMemberId() = QString::number(kMember);
        entry->show();
        QCoreApplication::processEvents();
        payAtTheDesk(*entry, QStringLiteral("30"));
        QCOMPARE(entry->LBakiye->text(), QStringLiteral("Bakiye Alacak : 28,08 (A)"));
        QCOMPARE(door.lblBakiye->text(), QStringLiteral("28,08 (A)"));
        QCOMPARE(visitListBalance(main), QStringLiteral("28,08 (A)"));
        QCOMPARE(account.LBakiye->text(), QStringLiteral("Bakiye Alacak : 28,08 (A)"));

        // The claims are still claims; the tab tells which are still open.
        QCOMPARE(db().exec(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE ISLEM = ? AND GERCEK = 0"),
                           {QStringLiteral("Ödeme")})
                     .first()
                     .toInt(),
                 2);
        QCOMPARE(list->dataset()->recordCount(), 4);
        QCOMPARE(shown(list, 0, QStringLiteral("KALAN")), QStringLiteral("0,00"));
        QCOMPARE(shown(list, 3, QStringLiteral("KALAN")), QStringLiteral("71,92"));
        QCOMPARE(shown(list, 1, QStringLiteral("KALAN")), QString());
        save(&account, QStringLiteral("account"));
        save(&door, QStringLiteral("door"));
        save(entry.get(), QStringLiteral("entry"));
        save(&main, QStringLiteral("visits"));

        // Realising the covered claim in the tracking window is a payment too.
        QVERIFY(RealiseAccountRows(db(), {kClaimDue}, kToday).ok());
        QCOMPARE(door.lblBakiye->text(), QStringLiteral("128,08 (A)"));
        QCOMPARE(account.LBakiye->text(), QStringLiteral("Bakiye Alacak : 128,08 (A)"));
    }
};

QTEST_MAIN(TestMemberBalance)
#include "test_member_balance.moc"
