// Freezes through their windows: overlapping, accrued and back-to-front
// freezes refused in the freeze window with their messages, a trigger's
// refusal shown as its message alone, the contract page's freeze list with
// its type rules and end recomputed, the preview of a change as a table;
// the passivation review (who is listed, all rows selected, confirming
// with none selected, cancelling) and the period dialog running both
// monthly batches by its buttons, with a missing rate naming the currency.
// Both engines; windows offscreen.
#include "app/TFMain.h"
#include "core/Clock.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"
#include "framework/WindowOpener.h"
#include "members/contracts/ContractFreezePanel.h"
#include "members/contracts/ContractSchemaObjects.h"
#include "members/card/DetailListPanel.h"
#include "members/contracts/FreezeRows.h"
#include "members/MembersWindows.h"
#include "members/contracts/PassivationReview.h"
#include "members/contracts/TFSpaUyelikDondurma.h"
#include "members/contracts/TFUyelikIslemOlustur.h"
#include "members/contracts/TFUyelikOtoPasif.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

Session& s() { return FSDM->session; }
QDate d(const char* text) { return QDate::fromString(QLatin1String(text), Qt::ISODate); }
const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 30));
const QString kOverlap = QString::fromUtf8(kFreezeOverlapMessage);
const QString kClosed = QString::fromUtf8(kFreezeClosedMonthMessage);

using Months = QStringList;

} // namespace

class TestFreezeWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::shared_ptr<FixedClock> clock;
    int monthType = 0, dayType = 0, userId = 0;

    TMorvianDB& db() { return t->db(); }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first(); }
    void run(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    int addType(const QString& name, int kind)
    {
        run(QStringLiteral("INSERT INTO UYELIKTIP (UYELIKTIPI, SURESI, SURETURU) VALUES (?, 12, ?)"), {name, kind});
        return one(QStringLiteral("SELECT UTIPID FROM UYELIKTIP WHERE UYELIKTIPI = ?"), {name}).toInt();
    }
    void addCard(int id, const QString& name, const QVariant& active = QStringLiteral("A"))
    {
        run(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, AKTIF) VALUES (?, ?, ?, ?)"),
            {id, name, QStringLiteral("Yılmaz"), active});
    }
    int addContract(int id, int member, const QDate& start, const QDate& end, const QVariant& type,
                    const QVariant& second = {}, const QString& currency = QStringLiteral("TL"))
    {
        run(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, DOUBLE_UYEID, UTIPID, SOZLESMETARIHI, SOZLESMENO, "
                           "BTARIH, STARIH, FIILI_BTARIH, TUTAR, DOVIZ, KUR, TAKSIT, AKTIF) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 3650, ?, 1, 12, 1)"),
            {id, member, second, type, Dialect::toDb(start), QString::number(10000 + id), Dialect::toDb(start),
             Dialect::toDb(end), Dialect::toDb(end), currency});
        return id;
    }
    void addAccrual(int contract, const QDate& day)
    {
        run(QStringLiteral("INSERT INTO UYEISLEM (UYEID, UYELIKID, ISLEM, TARIH, GELIR, TAHSILAT, GERCEK) "
                           "VALUES (1, ?, 'Gelir', ?, 100, 0, 0)"),
            {contract, Dialect::toDb(day)});
    }
    QDate actualEnd(int contract)
    {
        return Dialect::dateTimeFromDb(one(QStringLiteral("SELECT FIILI_BTARIH FROM KRUYEUYELIK WHERE UUYELIKID = ?"),
                                           {contract}))
            .date();
    }
    int freezes(int contract)
    {
        return one(QStringLiteral("SELECT COUNT(*) FROM KRUYELIK_DONDURMA WHERE UYELIKID = ?"), {contract}).toInt();
    }
    QString lastMessage() { return t->prompt().messages.isEmpty() ? QString() : t->prompt().messages.last().originalText; }

    // A freeze typed into the freeze window's record page and saved.
    void typeFreeze(TFSpaUyelikDondurma& w, int contract, const QDate& from, const QDate& to)
    {
        auto* c = w.findChild<QComboBox*>(QStringLiteral("edUYELIKID"));
        auto* start = w.findChild<QDateEdit*>(QStringLiteral("edBASLAMA"));
        auto* end = w.findChild<QDateEdit*>(QStringLiteral("edBITIS"));
        QVERIFY(c && start && end);
        c->setCurrentIndex(c->findData(contract));
        start->setDate(from);
        end->setDate(to);
        IgnoreAbort([&] { w.AKaydetExecute(); });
    }

private slots:
    void initTestCase() { RegisterContractSchemaObjects(); RegisterMembersWindows(); }
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserLevel = 7;
        s().StdListRecordCount = QStringLiteral("1000");
        clock = std::make_shared<FixedClock>(kNow);
        setAppClock(clock);
        const QString users = db().dialect().id(QStringLiteral("USER"));
        run(QStringLiteral("INSERT INTO %1 (KODU, ADI) VALUES ('AYSE', 'Ayşe')").arg(users));
        userId = one(QStringLiteral("SELECT USERID FROM %1 WHERE KODU = 'AYSE'").arg(users)).toInt();
        db().eUserID = userId;
        monthType = addType(QStringLiteral("Aylık Fitness"), 30);
        dayType = addType(QStringLiteral("Günlük Giriş"), 1);
        addCard(1, QStringLiteral("Ali"));
        addCard(2, QStringLiteral("Veli"));
    }
    void cleanup()
    {
        t.reset();
        setAppClock(std::make_shared<SystemClock>());
    }

    void windowsAreRegistered()
    {
        for (const char* name : {"TFSpaUyelikDondurma", "TFUyelikIslemOlustur"})
            QVERIFY2(findWindowClass(QLatin1String(name)), name);
    }

    // 1-10 March saved; 5-15 March refused as overlapping and kept in
    // editing; moved to 11-20 March it is saved; an end before the start is
    // refused as it is typed. The contract's actual end follows each save.
    void freezeWindowRefusesOverlapsAndBackwardDates()
    {
        const int c = addContract(1, 1, d("2026-01-01"), d("2026-12-31"), monthType, 2);
        auto w = shownWindow<TFSpaUyelikDondurma>();
        // The contract is named with both members.
        auto* box = w->findChild<QComboBox*>(QStringLiteral("edUYELIKID"));
        QVERIFY(box);
        QCOMPARE(box->itemText(box->findData(c)), QStringLiteral("Söz:10001 - Aylık Fitness (Ali Yılmaz)  (Veli Yılmaz) "));

        w->AEkleExecute();
        typeFreeze(*w, c, d("2026-03-01"), d("2026-03-10"));
        QCOMPARE(w->tDBG->state(), DataSetState::Browse);
        QCOMPARE(freezes(c), 1);
        QCOMPARE(actualEnd(c), d("2027-01-10"));
        QCOMPARE(w->tDBG->value(QStringLiteral("KAYDEDEN")).toInt(), userId);
        QCOMPARE(Dialect::dateTimeFromDb(w->tDBG->value(QStringLiteral("TARIH"))), kNow);
        // The list shows the contract's text and the user's code.
        const int userColumn = w->listModel()->columns().indexOf(QStringLiteral("KAYDEDEN"));
        const int contractColumn = w->listModel()->columns().indexOf(QStringLiteral("UYELIKID"));
        QCOMPARE(w->DBG->model()->index(0, userColumn).data().toString(), QStringLiteral("AYSE"));
        QVERIFY(w->DBG->model()->index(0, contractColumn).data().toString().startsWith(QStringLiteral("Söz:10001 - ")));

        w->AEkleExecute();
        typeFreeze(*w, c, d("2026-03-05"), d("2026-03-15"));
        QCOMPARE(lastMessage(), kOverlap);
        QCOMPARE(w->tDBG->state(), DataSetState::Insert);
        QCOMPARE(freezes(c), 1);
        // The preview says what the save said, not an end it will not reach.
        QVERIFY(w->LOnizleme->isVisibleTo(w.get()));
        QCOMPARE(w->LOnizleme->text(), kOverlap);

        typeFreeze(*w, c, d("2026-03-11"), d("2026-03-20"));
        QCOMPARE(w->tDBG->state(), DataSetState::Browse);
        QCOMPARE(freezes(c), 2);
        QCOMPARE(actualEnd(c), d("2027-01-20"));

        // Back to front: the end typed before the start is refused.
        w->AEkleExecute();
        auto* start = w->findChild<QDateEdit*>(QStringLiteral("edBASLAMA"));
        auto* end = w->findChild<QDateEdit*>(QStringLiteral("edBITIS"));
        start->setDate(d("2026-06-10"));
        const int before = t->prompt().messages.size();
        end->setDate(d("2026-06-05"));
        QCOMPARE(t->prompt().messages.size(), before + 1);
        QCOMPARE(lastMessage(), QString::fromUtf8(kFreezeEndBeforeStartMessage));
        QVERIFY(Dialect::dateTimeFromDb(w->tDBG->value(QStringLiteral("BITIS"))).date() != d("2026-06-05"));
        w->BtnVazgecClick();
        QCOMPARE(freezes(c), 2);
    }

    // A month whose accrual row exists takes no freeze, and a freeze in it
    // cannot be deleted; the row stays.
    void freezeWindowRefusesAccruedMonths()
    {
        const int c = addContract(1, 1, d("2026-01-01"), d("2026-12-31"), monthType);
        run(QStringLiteral("INSERT INTO KRUYELIK_DONDURMA (UYELIKID, BASLAMA, BITIS, TARIH, KAYDEDEN) VALUES (?, ?, ?, ?, ?)"),
            {c, Dialect::toDb(d("2026-05-01")), Dialect::toDb(d("2026-05-05")), Dialect::toDb(kNow), userId});
        addAccrual(c, d("2026-04-30"));
        addAccrual(c, d("2026-05-31"));
        auto w = shownWindow<TFSpaUyelikDondurma>();
        w->AEkleExecute();
        typeFreeze(*w, c, d("2026-04-05"), d("2026-04-10"));
        QCOMPARE(lastMessage(), kClosed);
        QCOMPARE(w->tDBG->state(), DataSetState::Insert);
        w->BtnVazgecClick();
        QCOMPARE(freezes(c), 1);

        QVERIFY(w->tDBG->locate(QStringLiteral("UYELIKID"), c));
        t->prompt().messages.clear();
        IgnoreAbort([&] { w->ASilExecute(); });
        QCOMPARE(lastMessage(), kClosed);
        QCOMPARE(freezes(c), 1);
        QCOMPARE(w->tDBG->recordCount(), 1);
    }

    // The preview says what the save then does: the refusal it will give,
    // or the end it writes and only months whose accruals are still to be
    // written. The editors stay where they were while the preview fills.
    void previewAgreesWithTheSave_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("refusal");       // empty: the save goes through
        QTest::addColumn<QStringList>("offered");   // months the preview names
        QTest::addColumn<QStringList>("notOffered");
        QTest::newRow("after the written months") << d("2026-06-05") << d("2026-06-10") << QString()
                                                  << QStringList{"Haziran 2026", "Ocak 2027"}
                                                  << QStringList{"Mayıs 2026", "Temmuz 2026"};
        QTest::newRow("in a written month") << d("2026-05-10") << d("2026-05-12") << QString::fromUtf8(kFreezeClosedMonthMessage)
                                            << QStringList() << QStringList();
        QTest::newRow("over another freeze") << d("2026-08-03") << d("2026-08-09") << QString::fromUtf8(kFreezeOverlapMessage)
                                             << QStringList() << QStringList();
    }
    void previewAgreesWithTheSave()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, refusal);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, notOffered);
        const int c = addContract(1, 1, d("2026-01-01"), d("2026-12-31"), monthType);
        run(QStringLiteral("INSERT INTO KRUYELIK_DONDURMA (UYELIKID, BASLAMA, BITIS, TARIH, KAYDEDEN) VALUES (?, ?, ?, ?, ?)"),
            {c, Dialect::toDb(d("2026-08-01")), Dialect::toDb(d("2026-08-05")), Dialect::toDb(kNow), userId});
        QVERIFY(UpdateActualEnds(db(), c).ok());
        for (int month = 1; month <= 5; ++month)
            addAccrual(c, QDate(2026, month, 1).addMonths(1).addDays(-1));
        // A month written ahead keeps its figures too.
        addAccrual(c, d("2026-07-31"));
        auto w = shownWindow<TFSpaUyelikDondurma>();
        w->resize(900, 600);
        w->AEkleExecute();
        QCoreApplication::processEvents();
        auto* end = w->findChild<QDateEdit*>(QStringLiteral("edBITIS"));
        auto* start = w->findChild<QDateEdit*>(QStringLiteral("edBASLAMA"));
        auto* box = w->findChild<QComboBox*>(QStringLiteral("edUYELIKID"));
        QVERIFY(end && start && box);
        const QPoint endAt = end->mapTo(w.get(), QPoint());
        box->setCurrentIndex(box->findData(c));
        start->setDate(from);
        end->setDate(to);
        QCoreApplication::processEvents();
        const QString preview = w->LOnizleme->text();
        QVERIFY(!preview.isEmpty());
        QCOMPARE(end->mapTo(w.get(), QPoint()), endAt);
        t->prompt().messages.clear();
        IgnoreAbort([&] { w->AKaydetExecute(); });
        if (!refusal.isEmpty()) {
            QCOMPARE(preview, refusal);
            QCOMPARE(lastMessage(), refusal);
            QCOMPARE(w->tDBG->state(), DataSetState::Insert);
            w->BtnVazgecClick();
            return;
        }
        QVERIFY2(t->prompt().texts().isEmpty(), qPrintable(t->prompt().texts().join('\n')));
        for (const QString& m : offered)
            QVERIFY2(preview.contains(m), qPrintable(preview));
        for (const QString& m : notOffered)
            QVERIFY2(!preview.contains(m), qPrintable(preview));
        QVERIFY2(preview.contains(actualEnd(c).toString(QStringLiteral("dd.MM.yyyy"))), qPrintable(preview));
    }

    // What the trigger itself sends back is shown as its message alone.
    void triggerRefusalIsTheMessageAlone()
    {
        const int c = addContract(1, 1, d("2026-01-01"), d("2026-12-31"), monthType);
        const QString insert =
            QStringLiteral("INSERT INTO KRUYELIK_DONDURMA (UYELIKID, BASLAMA, BITIS) VALUES (?, ?, ?)");
        run(insert, {c, Dialect::toDb(d("2026-03-01")), Dialect::toDb(d("2026-03-10"))});
        const SqlResult refused = db().exec(insert, {c, Dialect::toDb(d("2026-03-05")), Dialect::toDb(d("2026-03-15"))});
        QVERIFY(!refused.ok());
        QCOMPARE(FreezePostErrorText(refused.error), kOverlap);

        // Another desk's overlapping row lands between the window's check
        // and its write: the trigger refuses, the clerk reads its message
        // alone and the row stays in editing.
        auto w = shownWindow<TFSpaUyelikDondurma>();
        auto check = w->tDBG->BeforePost;
        w->tDBG->BeforePost = [&](TDDSet& ds) {
            check(ds);
            run(insert, {c, Dialect::toDb(d("2026-06-01")), Dialect::toDb(d("2026-06-10"))});
        };
        w->AEkleExecute();
        typeFreeze(*w, c, d("2026-06-05"), d("2026-06-15"));
        QCOMPARE(lastMessage(), kOverlap);
        QCOMPARE(w->tDBG->state(), DataSetState::Insert);
        QCOMPARE(freezes(c), 2);
        w->tDBG->BeforePost = check;
        w->BtnVazgecClick();

        SqlError other;
        other.kind = SqlErrorClass::Unique;
        other.message = QStringLiteral("duplicate");
        QVERIFY(FreezePostErrorText(other).isEmpty());
    }

    // The contract page's list: a type is needed that is not a day type; a
    // row takes the contract, shows its days, moves the contract's end and
    // says so.
    void contractPageFreezeList()
    {
        const int c = addContract(1, 1, d("2026-01-01"), d("2026-12-31"), monthType);
        ContractFreezePanel panel(&db());
        panel.setContract(c, QVariant());
        IgnoreAbort([&] { panel.list()->addRow()->trigger(); });
        QCOMPARE(lastMessage(), QString::fromUtf8(kFreezeNeedsTypeMessage));
        QCOMPARE(panel.dataset()->state(), DataSetState::Browse);
        panel.setContract(c, dayType);
        IgnoreAbort([&] { panel.list()->addRow()->trigger(); });
        QCOMPARE(lastMessage(), QString::fromUtf8(kFreezeDayTypeMessage));

        panel.setContract(c, monthType);
        QSignalSpy changed(&panel, &ContractFreezePanel::freezesChanged);
        panel.list()->addRow()->trigger();
        QCOMPARE(panel.dataset()->state(), DataSetState::Insert);
        panel.list()->editorParent()->findChild<QDateEdit*>(QStringLiteral("edBASLAMA"))->setDate(d("2026-03-01"));
        panel.list()->editorParent()->findChild<QDateEdit*>(QStringLiteral("edBITIS"))->setDate(d("2026-03-10"));
        QVERIFY2(panel.preview()->text().contains(QStringLiteral("10.01.2027")), qPrintable(panel.preview()->text()));
        QVERIFY(panel.preview()->text().contains(QStringLiteral("Mart 2026, Ocak 2027")));
        IgnoreAbort([&] { panel.postPending(); });
        QCOMPARE(panel.dataset()->state(), DataSetState::Browse);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(one(QStringLiteral("SELECT UYELIKID FROM KRUYELIK_DONDURMA")).toInt(), c);
        QCOMPARE(actualEnd(c), d("2027-01-10"));
        const int days = panel.list()->model()->columns().indexOf(QStringLiteral("GUN"));
        QCOMPARE(panel.list()->grid()->model()->index(0, days).data().toString(), QStringLiteral("10 gün gelmeyecek"));

        // Deleting it puts the end back.
        IgnoreAbort([&] { panel.list()->deleteRow()->trigger(); });
        QCOMPARE(freezes(c), 0);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(actualEnd(c), d("2026-12-31"));
        // A contract not saved yet lists nothing and takes no row.
        panel.setContract(QVariant(), monthType);
        QVERIFY(!panel.list()->addRow()->isEnabled());
    }

    // Each row: the change of a 2026 contract of 3650 (10 a day) and what
    // the preview says: the new actual end and the months whose accrual
    // changes.
    void preview_data()
    {
        QTest::addColumn<QString>("others");     // "from..to" separated by ';'
        QTest::addColumn<QString>("before");     // the row as stored, empty for a new one
        QTest::addColumn<QString>("after");      // the row as it will be, empty for a delete
        QTest::addColumn<QDate>("end");
        QTest::addColumn<Months>("months");
        QTest::newRow("new freeze in March") << "" << "" << "2026-03-01..2026-03-10" << d("2027-01-10")
                                             << Months{"2026-03", "2027-01"};
        QTest::newRow("moved to April") << "" << "2026-03-01..2026-03-10" << "2026-04-01..2026-04-10" << d("2027-01-10")
                                        << Months{"2026-03", "2026-04"};
        QTest::newRow("deleted") << "" << "2026-03-01..2026-03-10" << "" << d("2026-12-31")
                                 << Months{"2026-03", "2027-01"};
        QTest::newRow("across a month end") << "" << "" << "2026-06-25..2026-07-05" << d("2027-01-11")
                                            << Months{"2026-06", "2026-07", "2027-01"};
        QTest::newRow("beside another freeze") << "2026-02-01..2026-02-05" << "" << "2026-09-01..2026-09-05"
                                               << d("2027-01-10") << Months{"2026-09", "2027-01"};
        QTest::newRow("unchanged dates") << "" << "2026-03-01..2026-03-10" << "2026-03-01..2026-03-10" << d("2027-01-10")
                                         << Months{};
    }
    void preview()
    {
        QFETCH(QString, others);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QDate, end);
        QFETCH(Months, months);
        auto span = [](const QString& text) -> std::optional<DaySpan> {
            if (text.isEmpty())
                return std::nullopt;
            const QStringList p = text.split(QStringLiteral(".."));
            return DaySpan{QDate::fromString(p[0], Qt::ISODate), QDate::fromString(p[1], Qt::ISODate)};
        };
        QList<DaySpan> rest;
        for (const QString& o : others.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            rest << *span(o);
        const ContractTerm term{d("2026-01-01"), d("2026-12-31"), Money::fromInt(3650)};
        const FreezePreview p = PreviewFreeze(term, rest, span(before), span(after));
        QVERIFY(p.valid);
        QCOMPARE(p.actualEnd, end);
        QStringList got;
        for (const auto& m : p.months)
            got << QStringLiteral("%1-%2").arg(m.first).arg(m.second, 2, 10, QLatin1Char('0'));
        QCOMPARE(got, months);
        // A contract without its planned end has nothing to preview.
        QVERIFY(!PreviewFreeze({d("2026-01-01"), QDate(), Money()}, rest, span(before), span(after)).valid);
    }

    // Who the review lists: the contract ended yesterday, spa customers
    // without any contract; not a running contract's members (main or
    // second), not one ending today, not a passive card.
    void reviewList()
    {
        addCard(3, QStringLiteral("Ayla"));
        addCard(4, QStringLiteral("Can"), QVariant());   // a spa customer, no mark, no contract
        addCard(5, QStringLiteral("Deniz"), QStringLiteral("P"));
        addCard(6, QStringLiteral("Ece"));
        const QDate today = kNow.date();
        addContract(1, 1, d("2025-03-01"), today.addDays(-1), monthType);   // Ali: ended yesterday
        addContract(2, 2, d("2026-01-01"), d("2026-12-31"), monthType, 3);  // Veli and Ayla: running
        addContract(3, 6, d("2025-03-02"), today, monthType);               // Ece: its last day
        const SqlResult r = PassivationCandidates(db(), today);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
        QStringList names;
        for (const QVariantList& row : r.rows)
            names << row[1].toString();
        QCOMPARE(names, (QStringList{QStringLiteral("Ali"), QStringLiteral("Can")}));
        QCOMPARE(r.columns.size(), 10);
    }

    // The window opens with every row selected; confirming with none is
    // refused and the window stays; the rows left selected turn passive.
    void reviewWindowConfirms()
    {
        addCard(4, QStringLiteral("Can"), QVariant());
        addContract(1, 1, d("2025-03-01"), kNow.date().addDays(-1), monthType);   // Ali
        addContract(2, 2, d("2026-01-01"), d("2026-12-31"), monthType);          // Veli runs
        bool checked = false;
        TFUyelikOtoPasif::shownHook() = [&](TFUyelikOtoPasif* w) {
            checked = true;
            QCOMPARE(w->rowCount(), 2);
            QCOMPARE(w->SelectedIds(), (QList<int>{1, 4}));
            QCOMPARE(w->Label1->text(), QStringLiteral("Aşağıdaki üyelerin durumu otomatik olarak pasife alınacak."));
            QVERIFY(w->Label2->text().startsWith(QStringLiteral("Aktif sözleşmesi olmayan üyelerin kayıtları")));
            QCOMPARE(w->DBG->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Adı"));
            QCOMPARE(w->DBG->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("E-Mail"));
            QVERIFY(w->grab().save(QStringLiteral("/tmp/freeze-review.png")));
            w->DBG->clearSelection();
            QTest::mouseClick(w->BtnPost, Qt::LeftButton);
            QCOMPARE(lastMessage(), QStringLiteral("Lütfen pasife alınacak üye kartlarını seçin!"));
            QVERIFY(w->isVisible());
            // A click selects one row (Ali's, first by name).
            const QRect cell = w->DBG->visualRect(w->DBG->model()->index(0, 1));
            QTest::mouseClick(w->DBG->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(w->SelectedIds(), QList<int>{1});
            QTest::mouseClick(w->BtnPost, Qt::LeftButton);
        };
        QVERIFY(TFUyelikOtoPasif::UyelikSozlesmeKontrol(false));
        TFUyelikOtoPasif::shownHook() = nullptr;
        QVERIFY(checked);
        QCOMPARE(one(QStringLiteral("SELECT AKTIF FROM UYEKART WHERE UYEID = 1")).toString(), QStringLiteral("P"));
        QVERIFY(one(QStringLiteral("SELECT AKTIF FROM UYEKART WHERE UYEID = 4")).isNull());
        QCOMPARE(one(QStringLiteral("SELECT AKTIF FROM UYEKART WHERE UYEID = 2")).toString(), QStringLiteral("A"));
    }

    // Cancelling changes nothing; with nobody to passivate the quiet call
    // shows no window, the menu's call shows it anyway.
    void reviewWindowCancelsAndStaysQuiet()
    {
        int shown = 0;
        TFUyelikOtoPasif::shownHook() = [&](TFUyelikOtoPasif* w) {
            ++shown;
            QTest::mouseClick(w->BtnVazgec, Qt::LeftButton);
        };
        QVERIFY(TFUyelikOtoPasif::UyelikSozlesmeKontrol(false));   // Ali and Veli have no contract
        QCOMPARE(shown, 1);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE AKTIF = 'P'")).toInt(), 0);
        addContract(1, 1, d("2026-01-01"), d("2026-12-31"), monthType, 2);
        QVERIFY(!TFUyelikOtoPasif::UyelikSozlesmeKontrol(false));
        QCOMPARE(shown, 1);
        QVERIFY(TFUyelikOtoPasif::UyelikSozlesmeKontrol(true));
        QCOMPARE(shown, 2);
        TFUyelikOtoPasif::shownHook() = nullptr;
    }

    // The review shows and changes the member cards' data: without their
    // list right it is not shown (a word only when asked for from the
    // menu), without their change right nothing can be set passive; a card
    // set passive is in the audit log as any card change. "Üyeliği
    // Bitenleri Pasife Al" needs the change right too.
    void reviewFollowsTheMemberCardsRights_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("changes");
        QTest::newRow("no list right") << "" << false << false;
        QTest::newRow("list only") << "1" << true << false;
        QTest::newRow("list and change") << "13" << true << true;
    }
    void reviewFollowsTheMemberCardsRights()
    {
        QFETCH(QString, rights);
        QFETCH(bool, shown);
        QFETCH(bool, changes);
        QStringList cols = {"KODU", "FORM"};
        QVariantList values = {QStringLiteral("ADMIN"), QStringLiteral("Üye Kartları")};
        for (int i = 0; i < 9; ++i) {
            cols << rightColumns()[i];
            values << (rights.contains(QChar(u'1' + i)) ? 1 : 0);
        }
        run(QStringLiteral("INSERT INTO USERD (%1) VALUES (%2)").arg(cols.join(','), QStringList(cols.size(), "?").join(',')),
            values);
        RightsCache::instance().clear();
        db().eUserCode = QStringLiteral("AYSE");
        run(QStringLiteral("DELETE FROM LOG"));
        int seen = 0;
        TFUyelikOtoPasif::shownHook() = [&](TFUyelikOtoPasif* w) {
            ++seen;
            QCOMPARE(w->rowCount(), 2);
            QCOMPARE(w->BtnPost->isEnabled(), changes);
            w->BtnPostClick();
            if (w->isVisible())
                w->reject();
        };
        t->prompt().messages.clear();
        QCOMPARE(TFUyelikOtoPasif::UyelikSozlesmeKontrol(false), shown);
        QCOMPARE(seen, shown ? 1 : 0);
        if (!shown) {
            QVERIFY(t->prompt().messages.isEmpty());
            QVERIFY(!TFUyelikOtoPasif::UyelikSozlesmeKontrol(true));
            QVERIFY2(lastMessage().contains(QStringLiteral("Üye Kartları Formunu Açma Yetkisi Yok")), qPrintable(lastMessage()));
        }
        TFUyelikOtoPasif::shownHook() = nullptr;
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE AKTIF = 'P'")).toInt(), changes ? 2 : 0);
        const SqlResult log = db().exec(QStringLiteral("SELECT %1, ISLEM, KAYITNO, DEGISIKLIK FROM LOG WHERE %2 = 'UYEKART' "
                                                       "ORDER BY KAYITNO")
                                            .arg(db().dialect().id(QStringLiteral("USER")),
                                                 db().dialect().id(QStringLiteral("TABLE"))));
        QStringList rows;
        for (const QVariantList& row : log.rows)
            rows << QStringList{row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString()}.join('|');
        const QStringList audited = {"AYSE|YENILE|1|BP : AKTIF:A->P / ", "AYSE|YENILE|2|BP : AKTIF:A->P / "};
        QCOMPARE(rows, changes ? audited : QStringList());
        // The passivation by end date is a change of the cards as well.
        run(QStringLiteral("UPDATE UYEKART SET AKTIF = 'A'"));
        addContract(1, 1, d("2025-01-01"), d("2025-12-31"), monthType);
        t->prompt().messages.clear();
        PassivateEndedMemberships();
        QCOMPARE(one(QStringLiteral("SELECT AKTIF FROM UYEKART WHERE UYEID = 1")).toString(),
                 changes ? QStringLiteral("P") : QStringLiteral("A"));
        if (!changes)
            QVERIFY2(lastMessage().contains(QStringLiteral("Üye Kartları Formunu Açma Yetkisi Yok")), qPrintable(lastMessage()));
    }

    // "Üyeliği Bitenleri Pasife Al" tells its counts after the commit.
    void passivationByEndDateTellsCounts()
    {
        addContract(1, 1, d("2025-01-01"), d("2025-12-31"), monthType);
        addContract(2, 2, d("2026-01-01"), d("2026-12-31"), monthType);
        PassivateEndedMemberships();
        QCOMPARE(lastMessage(), QStringLiteral("Üyelik bitiş tarihlerine göre 0 kart aktife, 1 kart pasife alındı."));
        QCOMPARE(one(QStringLiteral("SELECT AKTIF FROM UYEKART WHERE UYEID = 1")).toString(), QStringLiteral("P"));
    }

    // The main window's entries reach the freeze window, the review (shown
    // even when nobody is listed) and the passivation by end date; its
    // start-up call is the quiet review.
    void mainWindowReachesThem()
    {
        addContract(1, 1, d("2026-01-01"), d("2026-12-31"), monthType, 2);
        TFMain w;
        for (const char* path : {"Üye İşlem/Üyelik Dondurma", "Üye İşlem/Sözleşmesi Bitmiş Aktif Üye Kartları",
                                 "Üye İşlem/Üyeliği Bitenleri Pasife Al"}) {
            QAction* a = w.menuAction(QString::fromUtf8(path));
            QVERIFY2(a && a->isEnabled(), path);
        }
        int shown = 0;
        TFUyelikOtoPasif::shownHook() = [&](TFUyelikOtoPasif* review) {
            ++shown;
            QCOMPARE(review->rowCount(), 0);
            review->reject();
        };
        QVERIFY(TFMain::contractCheck());
        TFMain::contractCheck()(true);
        QCOMPARE(shown, 0);
        w.menuAction(QStringLiteral("Üye İşlem/Sözleşmesi Bitmiş Aktif Üye Kartları"))->trigger();
        QCOMPARE(shown, 1);
        TFUyelikOtoPasif::shownHook() = nullptr;
        w.menuAction(QStringLiteral("Üye İşlem/Üyeliği Bitenleri Pasife Al"))->trigger();
        QCOMPARE(lastMessage(), QStringLiteral("Üyelik bitiş tarihlerine göre 0 kart aktife, 0 kart pasife alındı."));
    }

    // The period dialog: preset to the month it is given (the current one
    // by default); its buttons run both batches and tell the outcome after
    // the commit; a currency without a rate names itself and writes nothing.
    void periodDialogRunsBothBatches()
    {
        addContract(1, 1, d("2026-01-01"), d("2026-12-31"), monthType);
        {
            TFUyelikIslemOlustur fresh;
            QCOMPARE(fresh.year(), 2026);
            QCOMPARE(fresh.CBAy->currentText(), QStringLiteral("Mart"));
        }
        bool preset = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TFUyelikIslemOlustur*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            preset = dlg->year() == 2025 && dlg->CBAy->currentText() == QStringLiteral("Temmuz");
            dlg->reject();
        });
        TFUyelikIslemOlustur::IslemOlustur(2025, 7);
        QVERIFY(preset);

        TFUyelikIslemOlustur w;
        w.show();
        w.EYil->setValue(2026);
        w.CBAy->setCurrentIndex(3);   // Nisan
        QTest::mouseClick(w.BtnTahakkuk, Qt::LeftButton);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("2026-4 Tahakkuklar oluşturuldu\nEklenen: 1,")),
                 qPrintable(lastMessage()));
        QCOMPARE(w.LDurum->text(), QStringLiteral("2026-4 Tahakkuklar oluşturuldu"));
        QVERIFY(!w.PBar->isVisible());
        QCOMPARE(t->prompt().busyDepth, 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE ISLEM = 'Gelir'")).toInt(), 1);
        QTest::mouseClick(w.BtnOdeme, Qt::LeftButton);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("2026-4 Tahsilatlar oluşturuldu")), qPrintable(lastMessage()));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE ISLEM = 'Ödeme'")).toInt(), 1);
        QVERIFY(w.grab().save(QStringLiteral("/tmp/freeze-period.png")));

        // A dollar contract without a rate for the month: nothing is written.
        addContract(2, 2, d("2026-01-01"), d("2026-12-31"), monthType, QVariant(), QStringLiteral("USD"));
        const int rows = one(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toInt();
        w.CBAy->setCurrentIndex(4);
        QTest::mouseClick(w.BtnTahakkuk, Qt::LeftButton);
        QVERIFY2(lastMessage().contains(QStringLiteral("USD para birimi için kur bilgisi yok")), qPrintable(lastMessage()));
        QCOMPARE(t->prompt().messages.last().kind, MessageKind::Error);
        QTest::mouseClick(w.BtnOdeme, Qt::LeftButton);
        QVERIFY2(lastMessage().contains(QStringLiteral("USD para birimi için kur bilgisi yok")), qPrintable(lastMessage()));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toInt(), rows);
        QVERIFY(w.BtnTahakkuk->isEnabled());
    }

    // While a batch runs the dialog says so, its bar turns and its buttons
    // wait; afterwards they are back.
    void periodDialogShowsItIsBusy()
    {
        struct BusyWatch : ScriptedPrompt {
            std::function<void()> onBusy;
            void setBusy(bool on) override
            {
                if (on && onBusy)
                    onBusy();
                ScriptedPrompt::setBusy(on);
            }
        };
        auto watch = std::make_shared<BusyWatch>();
        setPrompt(watch);
        addContract(1, 1, d("2026-01-01"), d("2026-12-31"), monthType);
        TFUyelikIslemOlustur w;
        w.show();
        bool busyShown = false;
        watch->onBusy = [&] {
            busyShown = busyShown
                || (w.LDurum->text() == QStringLiteral("Oluşturuluyor...") && w.PBar->isVisible()
                    && !w.BtnTahakkuk->isEnabled() && !w.BtnVazgec->isEnabled());
        };
        QTest::mouseClick(w.BtnTahakkuk, Qt::LeftButton);
        watch->onBusy = nullptr;
        QVERIFY(busyShown);
        QVERIFY(!w.PBar->isVisible());
        QVERIFY(w.BtnVazgec->isEnabled());
        QCOMPARE(watch->texts().size(), 1);
        QVERIFY(watch->texts().first().startsWith(QStringLiteral("2026-3 Tahakkuklar oluşturuldu")));
    }

    // The freeze window with rows, for looking at.
    void renderFreezeWindow()
    {
        const int c = addContract(1, 1, d("2026-01-01"), d("2026-12-31"), monthType, 2);
        const int e = addContract(2, 2, d("2026-02-01"), d("2027-01-31"), monthType);
        const QString insert = QStringLiteral(
            "INSERT INTO KRUYELIK_DONDURMA (UYELIKID, BASLAMA, BITIS, TARIH, KAYDEDEN) VALUES (?, ?, ?, ?, ?)");
        run(insert, {c, Dialect::toDb(d("2026-03-01")), Dialect::toDb(d("2026-03-10")), Dialect::toDb(kNow), userId});
        run(insert, {e, Dialect::toDb(d("2026-06-25")), Dialect::toDb(d("2026-07-05")), Dialect::toDb(kNow), userId});
        auto w = shownWindow<TFSpaUyelikDondurma>();
        w->resize(1000, 500);
        QCoreApplication::processEvents();
        QVERIFY(w->grab().save(QStringLiteral("/tmp/freeze-window.png")));
        w->AEkleExecute();
        auto* box = w->findChild<QComboBox*>(QStringLiteral("edUYELIKID"));
        box->setCurrentIndex(box->findData(c));
        w->findChild<QDateEdit*>(QStringLiteral("edBASLAMA"))->setDate(d("2026-04-01"));
        w->findChild<QDateEdit*>(QStringLiteral("edBITIS"))->setDate(d("2026-04-15"));
        QCoreApplication::processEvents();
        QVERIFY(w->grab().save(QStringLiteral("/tmp/freeze-window-record.png")));
        w->BtnVazgecClick();

        ContractFreezePanel panel(&db());
        panel.setContract(c, monthType);
        panel.resize(620, 360);
        panel.show();
        QCoreApplication::processEvents();
        QVERIFY(panel.grab().save(QStringLiteral("/tmp/freeze-panel.png")));
    }
};

QTEST_MAIN(TestFreezeWindows)
#include "test_freeze_windows.moc"
