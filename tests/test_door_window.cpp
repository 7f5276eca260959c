// The card check-in window through its keys and clicks: the search with one
// and several matches, tiles by mouse, by digit and by Enter, the empty-key
// question, the quota message, the minute timer, the keypad, the exit, and
// a picture of three tiles (allowed, outside the hours, at the limit).
#include "core/Clock.h"
#include "members/card/MemberPhoto.h"
#include "members/card/PictureView.h"
#include "members/door/TFGirisCikis.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

// Each test runs on its own database with the clock held at 14:00. The helper methods write
// members, contracts and visits, then the test drives a TFGirisCikis by keys, clicks or direct
// calls. Results are read from three places: the window's state(), the rows in UYEGELIS and LOG,
// and the messages the database's prompt has collected. Rows must be written before the search or
// ShowMember that is to find them. Steps that open a modal window are queued on a zero timer
// first, because the opening call blocks until that window closes.
class TestDoorWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Shared with the application through setAppClock, so a later clock->set() in a test changes
    // the time the windows see.
    std::shared_ptr<FixedClock> clock;

    // Valid only between init() and cleanup(), which create and destroy the database behind it.
    TMorvianDB& db() { return t->db(); }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first(); }
    // A failed QVERIFY2 marks the test as failed but returns only from this helper, so the calling
    // test still runs its next lines.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // The national id is ten fixed digits followed by the member id: member 1 gets 12345678901.
    // Ids of one digit therefore give eleven digits, different for each member.
    void addMember(int id, const QString& card, const QString& first, const QString& last)
    {
        Fixtures rows(db());
        QVERIFY2(rows.member(id)
                     .set("ADI", first)
                     .set("SOYADI", last)
                     .set("KARTNO", card)
                     .set("TCKIMLIKNO", QStringLiteral("1234567890%1").arg(id))
                     .set("GIRISMESAJ", "Dolap 12 arızalı, başka dolap verin.")
                     .add(),
                 qPrintable(rows.error()));
    }
    // The end date lies after every time the tests set on the clock, so a refused tile is refused
    // for its hours or its limit, not for an expired contract.
    void addContract(int id, int member, int type, const QString& note)
    {
        Fixtures rows(db());
        QVERIFY2(rows.contract(id, member, type).set("STARIH", QDate(2027, 6, 30)).set("GIRISCIKISACK", note).add(),
                 qPrintable(rows.error()));
    }
    // An open visit gets a null CIKISSAAT, which is what openVisits() counts; a closed one ends
    // one hour after its entry.
    void addEntry(int member, int contract, const QDateTime& when, bool open)
    {
        Fixtures rows(db());
        QVERIFY2(rows.visit(member, contract, when)
                     .set("ANAHTARNO", "41")
                     .set("CIKISSAAT", open ? QVariant(QMetaType(QMetaType::QString)) : Dialect::toDb(when.addSecs(3600)))
                     .add(),
                 qPrintable(rows.error()));
    }
    // Fitness (any time, unlimited), the morning pool (09:00-12:00 every
    // day) and pilates (4 a month, used up).
    void threeContracts()
    {
        addMember(1, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Işık"));
        exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI, ACIKLAMA, GIRISSAYISI) VALUES "
                            "(1, 'Fitness', 'Salon ve kardiyo', 0), (2, 'Sabah Havuzu', 'Kapalı havuz', 0), "
                            "(3, 'Pilates', 'Grup dersi', 4)"));
        // The permission row names type 2 only, so the hours bind contract 102 and leave the other
        // two free. At the clock's 14:00 the window of 09:00 to 12:00 has passed.
        exec(QStringLiteral("INSERT INTO KRUYEGIRIS_IZIN (ID, TARIH, UTIPIID, GUNLER, BSAAT, SSAAT) "
                            "VALUES (1, ?, 2, '0;1;2;3;4;5;6', '09:00', '12:00')"),
             {Dialect::toDb(QDate(2026, 1, 1))});
        addContract(101, 1, 1, QStringLiteral("Havlu dahil"));
        addContract(102, 1, 2, QStringLiteral("Bone zorunlu"));
        addContract(103, 1, 3, QString());
        // Four entries, on the 2nd to the 5th of the clock's month, meet the limit of 4 exactly.
        // All are closed, so openVisits() still starts at 0.
        for (int i = 0; i < 4; ++i)
            addEntry(1, 103, QDateTime(QDate(2026, 12, 2 + i), QTime(18, 0)), false);
        // Income 95 less collection 20 leaves a debt of 75, the figure expected later in the
        // balance label and in the visit's EXTRABORCU.
        exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ISLEM, GELIR, TAHSILAT, ISLEMTIPI) VALUES (1, ?, ?, 95, 20, 0)"),
             {Dialect::toDb(QDate(2026, 12, 1)), QStringLiteral("Satış")});
    }
    int openVisits() { return one(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE CIKISSAAT IS NULL")).toInt(); }
    // The index counts from 0 while the digit keys count from 1: clickTile(w, 0) and Key_1 mean
    // the same tile. The point is in pBox's own coordinates, so the click must be sent to pBox and
    // not to the window.
    void clickTile(TFGirisCikis& w, int index)
    {
        QTest::mouseClick(w.pBox, Qt::LeftButton, {}, w.pBox->tileRect(index).center());
    }

private slots:
    void initTestCase() { RegisterMemberCardSchemaObjects(); }
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(14, 0)));
        setAppClock(clock);
        // A receptionist whose group may list the member cards.
        t->fsdm().session.GroupCode = QStringLiteral("RESEPSIYON");
        t->fsdm().session.UserLevel = 2;
        // The rights cache outlives a single test's database. Without this, rights read in one
        // test could decide the next, such as the refusal that
        // pickerFollowsTheMemberCardsListRight writes.
        RightsCache::instance().clear();
    }
    void cleanup()
    {
        t.reset();
        setAppClock(nullptr);
    }

    void threeTilesAtAGlance()
    {
        threeContracts();
        QImage face(300, 360, QImage::Format_RGB32);
        face.fill(QColor(170, 190, 215));
        QPainter p(&face);
        p.setBrush(QColor(235, 200, 170));
        p.drawEllipse(QPoint(150, 150), 80, 100);
        // The painter has to let go of the image before it is stored.
        p.end();
        QVERIFY(MemberPhoto(db()).store(1, face));
        TFGirisCikis w(db());
        w.txtArama->setFocus();
        QTest::keyClicks(w.txtArama, QStringLiteral("1001"));
        QTest::keyClick(w.txtArama, Qt::Key_Return);
        // The tiles follow the contracts in order: index 0 is 101, 1 is 102 and 2 is 103. The
        // checks below rely on it.
        QCOMPARE(w.state().tiles.size(), 3);
        QVERIFY(w.state().tiles[0].allowed);
        QCOMPARE(w.state().tiles[1].reason, DoorReason::OutsideHours);
        QCOMPARE(w.state().tiles[2].reason, DoorReason::MonthlyLimit);
        QVERIFY(w.lblBakiye->text().contains(QStringLiteral("75,00 (B)")));
        // The window has not been shown yet, so isVisible() would be false here whatever the photo
        // did; isVisibleTo asks whether it would appear together with its window.
        QVERIFY(w.imgFoto->isVisibleTo(&w));
        w.show();
        QVERIFY(w.grab().save(QStringLiteral("/tmp/door-checkin.png")));

        // Digit 2: outside the hours, nothing happens but the refusal's
        // trace, as a reader's refused read leaves it; digit 3: the limit.
        QTest::keyClick(&w, Qt::Key_2);
        QVERIFY(t->prompt().texts().isEmpty());
        QCOMPARE(openVisits(), 0);
        // The refusal is found by its contract id, held as text in KAYITNO, so the traces of tiles
        // 2 and 3 cannot be confused.
        const QString outside = one(QStringLiteral("SELECT DEGISIKLIK FROM LOG WHERE ISLEM = 'GIRIS RED' AND KAYITNO = ?"),
                                    {QString::number(w.state().tiles[1].contractId)})
                                    .toString();
        QVERIFY2(outside.contains(QStringLiteral("outside-hours ") + w.state().tiles[1].text), qPrintable(outside));
        // The digit 2 was sent to the window itself; this one goes to the focused tile box, so
        // both routes are covered.
        w.pBox->setFocus();
        QTest::keyClick(w.pBox, Qt::Key_3);
        // The whole list is compared, which also shows that the refusal for the hours has still
        // put up no message.
        QCOMPARE(t->prompt().texts(), QStringList{QStringLiteral("Toplam giriş sayınız dolmuş.")});
        QCOMPARE(openVisits(), 0);
        QVERIFY(one(QStringLiteral("SELECT DEGISIKLIK FROM LOG WHERE ISLEM = 'GIRIS RED' AND KAYITNO = ?"),
                    {QString::number(w.state().tiles[2].contractId)})
                    .toString()
                    .contains("monthly-limit"));
        QVERIFY(w.isVisible());

        // Two tiles may be clicked (one only to hear the limit): Enter waits.
        QTest::keyClick(w.txtAnahtar, Qt::Key_Return);
        QCOMPARE(openVisits(), 0);

        // The morning pool opens at 09:00: the minute timer, no new search.
        clock->set(QDateTime(QDate(2026, 12, 17), QTime(8, 59)));
        // Tick is called by hand with the time to use, so the test need not wait for the real
        // timer. One minute before opening the tile must still be refused.
        w.Tick(clock->now());
        QCOMPARE(w.state().tiles[1].reason, DoorReason::OutsideHours);
        clock->set(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 1)));
        w.Tick(clock->now());
        // The tile turned allowed on the result of the first search: only the clock moved between
        // the two ticks.
        QVERIFY(w.state().tiles[1].allowed);
        QCOMPARE(w.lblSaat->text(), QStringLiteral("09:00:01"));
    }

    // Follows one visit through its life: a declined entry, an entry with a key, then the exit
    // from a second window.
    void entryByMouseAsksForTheKey()
    {
        threeContracts();
        TFGirisCikis w(db());
        w.ShowMember(1);
        w.show();
        // No key: the question; "no" writes nothing and keeps the window.
        t->prompt().answers = {PromptAnswer::No};
        // The answer has to be in place before the click, since the question is asked and answered
        // while the click is handled.
        clickTile(w, 0);
        QCOMPARE(t->prompt().texts().last(), QStringLiteral("Anahtar no girmediniz! Devam edilsin mi?"));
        QCOMPARE(openVisits(), 0);
        QVERIFY(w.isVisible());
        // The keypad writes the key.
        QTest::mouseClick(w.btnAnahtarTus, Qt::LeftButton);
        QVERIFY(w.keypad->isVisible());
        // Sil takes away the last digit: 7, then 75, then 7 again, then 73.
        for (const char* key : {"key_7", "key_5", "key_Sil", "key_3"})
            QTest::mouseClick(w.keypad->findChild<QPushButton*>(QLatin1String(key)), Qt::LeftButton);
        QTest::mouseClick(w.keypad->findChild<QPushButton*>(QStringLiteral("key_Kapat")), Qt::LeftButton);
        QVERIFY(!w.keypad->isVisible());
        QCOMPARE(w.txtAnahtar->text(), QStringLiteral("73"));
        const int asked = t->prompt().messages.size();
        clickTile(w, 0);
        // With a key in the box the question is skipped, so the message count stays as it was.
        QCOMPARE(t->prompt().messages.size(), asked);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(one(QStringLiteral("SELECT ANAHTARNO FROM UYEGELIS WHERE CIKISSAAT IS NULL AND UUYELIKID = 101")).toString(),
                 QStringLiteral("73"));
        // The debt of 75 is written on the visit at entry. It is compared as an amount, so the
        // database's way of writing the number does not matter.
        QCOMPARE(amountOf(one(QStringLiteral("SELECT EXTRABORCU FROM UYEGELIS WHERE CIKISSAAT IS NULL"))), amount("75"));

        // Again: the key of the open visit is in the box, the tile is the exit.
        TFGirisCikis again(db());
        again.ShowMember(1);
        QCOMPARE(again.txtAnahtar->text(), QStringLiteral("73"));
        QCOMPARE(again.state().tiles[0].text, QStringLiteral("Çıkış"));
        again.show();
        // The clock moves on after the window has loaded the member. The exit must therefore be
        // stamped at the key press, 15:00, and not at the 14:00 when the window was filled.
        clock->set(clock->now().addSecs(3600));
        QTest::keyClick(&again, Qt::Key_1);
        QCOMPARE(openVisits(), 0);
        QCOMPARE(Dialect::dateTimeFromDb(one(QStringLiteral("SELECT CIKISSAAT FROM UYEGELIS WHERE UUYELIKID = 101"))),
                 QDateTime(QDate(2026, 12, 16), QTime(15, 0)));
    }

    // With a single allowed tile, Enter in the key box makes the entry without a tile being
    // chosen; in threeTilesAtAGlance the same key did nothing.
    void enterOnTheOnlyTile()
    {
        addMember(1, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Işık"));
        exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI, GIRISSAYISI) VALUES (1, 'Fitness', 0)"));
        addContract(101, 1, 1, QString());
        TFGirisCikis w(db());
        w.show();
        QTest::keyClicks(w.txtArama, QStringLiteral("1001"));
        QTest::keyClick(w.txtArama, Qt::Key_Enter);
        w.txtAnahtar->setFocus();
        QTest::keyClicks(w.txtAnahtar, QStringLiteral("12"));
        QTest::keyClick(w.txtAnahtar, Qt::Key_Return);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(one(QStringLiteral("SELECT ANAHTARNO FROM UYEGELIS WHERE UYEID = 1")).toString(), QStringLiteral("12"));
        // Nobody found: no tile, and the clerk is told so.
        TFGirisCikis none(db());
        QVERIFY(!none.Search(QStringLiteral("yok böyle biri")));
        QVERIFY(none.state().tiles.isEmpty());
        // The list holds everything prompted in this test, so it also proves that the entry with
        // key 12 asked no question.
        QCOMPARE(t->prompt().texts(), QStringList{QStringLiteral("Bu kartla kayıtlı üye yok: yok böyle biri")});
        // From the card box, an unknown card opens no empty window.
        t->prompt().messages.clear();
        // ShowForm returns at once here. Had it opened a window, the call would block, as nothing
        // is queued to close it.
        QCOMPARE(TFGirisCikis::ShowForm(db(), QStringLiteral("9999")), int(QDialog::Rejected));
        QCOMPARE(t->prompt().texts(), QStringList{QStringLiteral("Bu kartla kayıtlı üye yok: 9999")});
    }

    // As the main window's card box opens it: modal, on the typed number,
    // the one window of the process while shown; Esc closes it unchanged.
    void shownForTheCardBox()
    {
        threeContracts();
        int tiles = -1;
        bool same = false;
        // Queued before ShowForm because that call does not return while the window is open; the
        // lambda runs inside its modal loop. If no window exists, tiles stays -1 and same stays
        // false, and the checks after the call fail.
        QTimer::singleShot(0, [&] {
            TFGirisCikis* w = TFGirisCikis::FGirisCikis();
            if (!w)
                return;
            same = QApplication::activeModalWidget() == w && w->txtArama->text() == QStringLiteral("1001");
            tiles = int(w->state().tiles.size());
            // The search field's keypad types and searches again.
            w->txtArama->clear();
            QTest::mouseClick(w->btnAramaTus, Qt::LeftButton);
            for (const char* key : {"key_1", "key_0", "key_0", "key_1", "key_Kapat"})
                QTest::mouseClick(w->keypad->findChild<QPushButton*>(QLatin1String(key)), Qt::LeftButton);
            // Three tiles from the opening search and three after the keypad search add up to the
            // 6 checked below.
            tiles += int(w->state().tiles.size());
            // Ends the modal loop; without it ShowForm would never return.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(TFGirisCikis::ShowForm(db(), QStringLiteral("1001")), int(QDialog::Rejected));
        QVERIFY(same);
        QCOMPARE(tiles, 6);
        QVERIFY(!TFGirisCikis::FGirisCikis());
        QCOMPARE(openVisits(), 0);
    }

    void severalMatchesAreChosen()
    {
        addMember(1, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Işık"));
        addMember(2, QStringLiteral("1002"), QStringLiteral("Ayşe"), QStringLiteral("Işıklı"));
        TFGirisCikis w(db());
        bool seen = false;
        // Has to be called before Search, which blocks while the picker is open. The row and
        // button name are captured by value because pick has returned by the time the timer fires.
        auto pick = [&](int row, const char* buttonName) {
            QTimer::singleShot(0, [&, row, buttonName] {
                auto* d = qobject_cast<TFGirisCikisUyeSec*>(QApplication::activeModalWidget());
                if (!d)
                    return;
                seen = d->grid->rowCount() == 2 && d->grid->horizontalHeaderItem(2)->text() == QStringLiteral("TC.Kimlik No");
                d->grid->selectRow(row);
                QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(buttonName)), Qt::LeftButton);
            });
        };
        // Both members match, as Işıklı begins with Işık. Row 1 is the second row, member 2.
        pick(1, "btnTamam");
        w.Search(QStringLiteral("ayşe ışık"));
        QVERIFY(seen);
        QCOMPARE(w.state().member.uyeId, 2);
        // Cancel keeps the first found.
        pick(1, "btnVazgec");
        // The same search in capitals must find both members again. Row 1 is selected before the
        // cancel, yet member 1 is kept, so a selection without confirmation counts for nothing.
        w.Search(QStringLiteral("AYŞE IŞIK"));
        QCOMPARE(w.state().member.uyeId, 1);
        QCOMPARE(w.lblAdiSoyadi->text(), QStringLiteral("Ayşe Işık"));
    }

    // The picker lists national ids and card numbers: a group the member
    // cards' list refuses gets the refusal, no picker and no member.
    void pickerFollowsTheMemberCardsListRight()
    {
        addMember(1, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Işık"));
        addMember(2, QStringLiteral("1002"), QStringLiteral("Ayşe"), QStringLiteral("Işıklı"));
        // The row must carry the group code set in init() and the form name of the member cards'
        // list; every right in it is 0.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, "
                                         "RAPOR, DETAY) VALUES ('RESEPSIYON', 'Üye Kartları', 0, 0, 0, 0, 0, 0, 0, 0, 0)"))
                    .ok());
        // Needed after the insert, so that rights cached earlier do not hide the new row.
        RightsCache::instance().clear();
        TFGirisCikis w(db());
        bool picker = false;
        // A guard for the failing case: if the picker does open, it is noted and rejected, so the
        // click below returns instead of hanging the test.
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<TFGirisCikisUyeSec*>(QApplication::activeModalWidget())) {
                picker = true;
                d->reject();
            }
        });
        w.txtArama->setText(QStringLiteral("ayşe"));
        QTest::mouseClick(w.btnBul, Qt::LeftButton);
        // No modal loop is expected to run, so the zero timer may still be waiting. It is fired
        // here, before picker is checked and while the locals it refers to still exist.
        QCoreApplication::processEvents();
        QVERIFY(!picker);
        QVERIFY(!w.state().found);
        QCOMPARE(w.lblAdiSoyadi->text(), QString());
        QVERIFY2(t->prompt().texts().join('\n').contains(QStringLiteral("Üye Kartları Formunu Açma Yetkisi Yok")),
                 qPrintable(t->prompt().texts().join('\n')));
        // A card read at the door still finds its one member.
        w.Search(QStringLiteral("1002"));
        // One match needs no picker, so the missing list right does not matter.
        QCOMPARE(w.state().member.uyeId, 2);
    }
};

// Supplies main() with the application object that widgets need, and runs the private slots with
// init() and cleanup() around each test.
QTEST_MAIN(TestDoorWindow)
#include "test_door_window.moc"
