// Rights on every path: a sign-in as another user leaves nothing of the
// previous one (windows closed, rights read again), and the changes of
// users, groups and their rights are audited. Through the main window and
// the user windows, offscreen, both engines.
#include "app/TFMain.h"
#include "core/Secrets.h"
#include "framework/Desk.h"
#include "framework/TFStdDev.h"
#include "framework/WindowOpener.h"
#include "support/TestDatabase.h"
#include "users/Session.h"
#include "users/TFLogin.h"
#include "support/ShownWindow.h"
#include "users/TFUserGrup.h"
#include "users/TFUserSimple.h"
#include "users/UserAdmin.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

// Drives the main window and the user windows against a new database for each test, and checks
// what a change of the signed-in user and changes to users, groups and rights leave behind. A test
// signs in as S, works through menu actions and window methods, and reads the outcome from the
// session, the open windows, the recorded prompts or the tables. The rights cache is a single
// shared instance that outlives a test's database, so init empties it. Windows are deleted through
// posted events, so settle has to run before a test asks whether one is gone, and before cleanup
// drops the database.
class RightsPathsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    TMorvianDB& db() { return t->db(); }
    Session& s() { return t->fsdm().session; }
    // The user table's name as SQL text. A table name cannot be bound as a parameter, so the
    // statements below take it through %1.
    QString user() { return userTableSql(db()); }
    int count(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first().toInt(); }
    // processEvents alone leaves deferred deletes waiting when no event loop is running, so they
    // are sent by hand, to whatever object they were posted for. Without the second call a window
    // closed with deleteLater would still look alive to a QPointer.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // On failure QVERIFY2 records the error and returns from this helper only; the calling test
    // goes on with its next line.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // Writes one USERD row for a group and a form. Digit n in digits grants the right in
    // rightColumns()[n-1]: "1" sets the first right to 1 and the other eight to 0, and an empty
    // string gives a row that grants nothing.
    void addRights(const QString& code, const QString& form, const QString& digits)
    {
        QStringList cols = {"KODU", "FORM"};
        QVariantList values = {code, form};
        for (int i = 0; i < 9; ++i) {
            cols << rightColumns()[i];
            values << (digits.contains(QChar(u'1' + i)) ? 1 : 0);
        }
        // The question marks are counted from cols, so they stay in step with the values: two
        // fixed columns and nine rights make eleven.
        exec(QStringLiteral("INSERT INTO USERD (%1) VALUES (%2)").arg(cols.join(','), QStringList(cols.size(), "?").join(',')),
             values);
    }
    // The group KASA (level 2) and its clerk AYSE, password "gizli".
    void addCashier()
    {
        // Groups and users share one table; YGRUBU is 1 in the group's row and 0 in the clerk's,
        // and the clerk points to her group through GRUBU.
        exec(QStringLiteral("INSERT INTO %1 (KODU, ADI, YGRUBU, YETKISI) VALUES ('KASA', 'Kasa', 1, 2)").arg(user()));
        // SIFRESI gets the hash and not the text, so signing in with "gizli" has to pass through
        // the hash check.
        exec(QStringLiteral("INSERT INTO %1 (KODU, ADI, YGRUBU, YETKISI, GRUBU, SIFRESI, SIFRESIFRELI, SIFREDEGISMELI) "
                            "VALUES ('AYSE', 'Ayşe', 0, 2, 'KASA', ?, 1, 0)")
                 .arg(user()),
             {Secrets::hashPassword(QStringLiteral("gizli"))});
    }
    // Callers trigger the result at once, so the path has to exist in the menu; the warning is
    // what names a missing entry.
    QAction* menu(TFMain& w, const QString& path)
    {
        QAction* a = w.menuAction(path);
        if (!a)
            qWarning("no menu entry %s", qPrintable(path));
        return a;
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        s().MdiDefault = true;
        // Otherwise rights read for a group code in an earlier test could answer for the same code
        // in this one.
        RightsCache::instance().clear();
    }
    void cleanup()
    {
        // Windows waiting for deletion go while the database they were opened on still exists.
        settle();
        t.reset();
    }

    // S opens the users window (and hides the groups window with Kapat),
    // then a level-2 clerk whose group may not open the users window signs
    // in from "Sisteme Giriş": both windows are gone, and the menu refuses
    // the users window to her.
    void signingInAsAnotherUserClosesEveryWindow()
    {
        // With this setting Kapat hides a window and keeps it in memory, which gives the test a
        // hidden window as well as a visible one.
        WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"), QStringLiteral("1"));
        QVERIFY(SignIn(t->fsdm(), {QStringLiteral("S"), QString(), QString()}).ok);
        addCashier();
        // No digits, so both rows refuse every right, opening included.
        addRights(QStringLiteral("KASA"), QStringLiteral("Kullanıcı Tanımları"), QString());
        addRights(QStringLiteral("KASA"), QStringLiteral("Grup Tanımları"), QString());
        // Taken after the group and the clerk are added, for the comparison at the end that the
        // refused openings changed no user rows.
        const int users = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(user()));
        TFMain w;
        w.show();
        menu(w, QStringLiteral("Sistem/Kullanıcı Tanımları"))->trigger();
        // QPointer becomes null when the widget is destroyed, which is how the checks after the
        // sign-in tell a destroyed window from a hidden one.
        QPointer<QWidget> usersWindow = FindWindow(QStringLiteral("FUSERSIMPLE"));
        QVERIFY(usersWindow && usersWindow->isVisible());
        menu(w, QStringLiteral("Sistem/Kullanıcı Grupları ve Yetkileri"))->trigger();
        QPointer<QWidget> groupsWindow = FindWindow(QStringLiteral("FUSERGRUP"));
        QVERIFY(groupsWindow);
        qobject_cast<TFStdDev*>(groupsWindow.data())->AKapat->trigger();
        // Still alive but off the screen. Such a window is easy to miss at a change of user, and
        // would come back with what S was allowed to do.
        QVERIFY(groupsWindow && !groupsWindow->isVisible());

        menu(w, QStringLiteral("Sistem/Sisteme Giriş"))->trigger();
        // The login may be running as a modal window or stand among the opened ones; either is
        // accepted.
        auto* login = qobject_cast<TFLogin*>(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                                 : FindWindow(QStringLiteral("FLOGIN2")));
        QVERIFY(login);
        login->EUserKodu->clear();
        login->EUserKodu->setFocus();
        QTest::keyClicks(login->EUserKodu, QStringLiteral("AYSE"));
        // The first Return ends the user code, the second one submits the password.
        QTest::keyClick(login, Qt::Key_Return);
        QTest::keyClicks(login->ESifre, QStringLiteral("gizli"));
        QTest::keyClick(login, Qt::Key_Return);
        QVERIFY2(login->signedIn(), qPrintable(t->prompt().texts().join('\n')));
        // signedIn is read before this, since settling may delete the login window that the plain
        // pointer refers to.
        settle();
        QCOMPARE(s().UserCode, QStringLiteral("AYSE"));
        QVERIFY(!usersWindow);
        QVERIFY(!groupsWindow);
        QVERIFY(!FindWindow(QStringLiteral("FUSERSIMPLE")));

        // Every later opening asks for the new user's rights.
        t->prompt().messages.clear();
        menu(w, QStringLiteral("Sistem/Kullanıcı Tanımları"))->trigger();
        settle();
        QVERIFY(!FindWindow(QStringLiteral("FUSERSIMPLE")));
        QVERIFY2(t->prompt().texts().join('\n').contains(QStringLiteral("Kullanıcı Tanımları Formunu Açma Yetkisi Yok")),
                 qPrintable(t->prompt().texts().join('\n')));
        // The menu caption differs from the form name the right is stored under, which is "Grup
        // Tanımları" in the row added above.
        menu(w, QStringLiteral("Sistem/Kullanıcı Grupları ve Yetkileri"))->trigger();
        settle();
        QVERIFY(!FindWindow(QStringLiteral("FUSERGRUP")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(user())), users);
    }

    // A pending edit is asked about first; kept by the clerk, it stops the
    // other user's sign-in, and the window stays as it was.
    void aKeptEditStopsTheOtherSignIn()
    {
        QVERIFY(SignIn(t->fsdm(), {QStringLiteral("S"), QString(), QString()}).ok);
        addCashier();
        TFMain w;
        w.show();
        menu(w, QStringLiteral("Sistem/Kullanıcı Tanımları"))->trigger();
        QPointer<TFStdDev> users = qobject_cast<TFStdDev*>(FindWindow(QStringLiteral("FUSERSIMPLE")));
        QVERIFY(users);
        // Puts the window into insert state; the value set next makes it an edit that would be
        // lost on closing.
        users->AEkleExecute();
        users->tDBG->setValue(QStringLiteral("KODU"), QStringLiteral("YENI"));
        menu(w, QStringLiteral("Sistem/Sisteme Giriş"))->trigger();
        auto* login = qobject_cast<TFLogin*>(FindWindow(QStringLiteral("FLOGIN2")));
        QVERIFY(login);
        // Code and password are both right, so the sign-in can only fail because of the pending
        // edit.
        login->EUserKodu->setText(QStringLiteral("AYSE"));
        login->ESifre->setText(QStringLiteral("gizli"));
        login->ESifre->setFocus();
        t->prompt().answers = {PromptAnswer::No};   // "Kaydetmeden kapatıyorsunuz. Emin misiniz?"
        t->prompt().messages.clear();
        login->BtnOkClick();
        // The refusal has to be complete: no new session user, the window still visible, and the
        // new record still in insert state.
        QVERIFY(!login->signedIn());
        QVERIFY(s().UserCode != QLatin1String("AYSE"));
        QVERIFY(users && users->isVisible());
        QCOMPARE(users->tDBG->state(), DataSetState::Insert);
        QVERIFY(t->prompt().texts().contains(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?")));
        login->close();
        // Drops the unsaved record, so that no pending edit is left when the windows and the
        // database go.
        users->tDBG->cancel();
    }

    // Adding, changing and removing a user, a group and a group's rights
    // each leave an audit row naming who did it; the password is in none.
    void userAndGroupChangesAreAudited()
    {
        QVERIFY(SignIn(t->fsdm(), {QStringLiteral("S"), QString(), QString()}).ok);
        const Dialect& d = db().dialect();
        // Gives "user operation" for each audit row of one table, in the order written. A row that
        // holds the password adds an extra "SECRET LEAKED" entry, so the exact comparison with the
        // expected list fails.
        auto logRows = [&](const QString& table) {
            QStringList out;
            // USER and TABLE are reserved words, so the dialect quotes them as column names.
            const SqlResult r = db().exec(QStringLiteral("SELECT %1, ISLEM, KAYITNO, DEGISIKLIK, ICERIK1 FROM LOG WHERE %2 = ? "
                                                         "ORDER BY LOGID")
                                              .arg(d.id(QStringLiteral("USER")), d.id(QStringLiteral("TABLE"))),
                                          {table});
            for (const QVariantList& row : r.rows) {
                const QString all = row.value(3).toString() + row.value(4).toString();
                // The blank after SIFRESI matters: without it the harmless column SIFRESIFRELI
                // would match too. The other two look for the start of the hash and for the plain
                // password.
                if (all.contains(QStringLiteral("SIFRESI ")) || all.contains(QStringLiteral("$argon2"))
                    || all.contains(QStringLiteral("Parola9")))
                    out << QStringLiteral("SECRET LEAKED");
                // The user's code, then the desk it worked at.
                out << row.value(0).toString().section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + row.value(1).toString();
            }
            return out;
        };
        // Clears what signing in and the set-up may have logged, so the lists below hold only the
        // window's own work.
        exec(QStringLiteral("DELETE FROM LOG"));
        {
            auto w = test::shownWindow<TFUserSimple>();
            w->AEkleExecute();
            w->tDBG->setValue(QStringLiteral("KODU"), QStringLiteral("MEHMET"));
            w->tDBG->setValue(QStringLiteral("ADI"), QStringLiteral("Mehmet"));
            QTest::keyClicks(w->EYeniSifre, QStringLiteral("Parola9"));
            w->AKaydetExecute();
            QCOMPARE(w->tDBG->state(), DataSetState::Browse);
            // The record is looked up again after each save instead of trusting that the cursor
            // still stands on it; edit and DeleteUsers would otherwise risk another user's row.
            QVERIFY(w->tDBG->locate(QStringLiteral("KODU"), QStringLiteral("MEHMET")));
            w->tDBG->edit();
            w->tDBG->setValue(QStringLiteral("GOREVI"), QStringLiteral("Resepsiyon"));
            w->tDBG->post();
            QVERIFY(w->tDBG->locate(QStringLiteral("KODU"), QStringLiteral("MEHMET")));
            w->DeleteUsers();
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KODU = 'MEHMET'").arg(user())), 0);
        QCOMPARE(logRows(QStringLiteral("USER")), (QStringList{"S EKLE", "S YENILE", "S SIL"}));
        exec(QStringLiteral("DELETE FROM LOG"));
        {
            // A group is a row of the user table, so its audit entry is looked for under USER.
            auto w = test::shownWindow<TFUserGrup>();
            w->AEkleExecute();
            w->tDBG->setValue(QStringLiteral("KODU"), QStringLiteral("RESEPSIYON"));
            w->tDBG->setValue(QStringLiteral("ADI"), QStringLiteral("Resepsiyon"));
            w->AKaydetExecute();
            QCOMPARE(w->tDBG->state(), DataSetState::Browse);
        }
        // Written with plain SQL, so it leaves no audit row; the counts below come from the four
        // calls that follow.
        addRights(QStringLiteral("GENEL"), QStringLiteral("Üye Kartı"), QStringLiteral("1"));
        QCOMPARE(CopyGroupRights(db(), QStringLiteral("GENEL"), QStringLiteral("RESEPSIYON")),
                 count(QStringLiteral("SELECT COUNT(*) FROM USERD WHERE KODU = 'GENEL'")));
        QCOMPARE(AddModuleRows(db(), QStringLiteral("RESEPSIYON"), 2, {QStringLiteral("Kasa Defteri")}, true).added, 2);
        QCOMPARE(AddWindowRowsForAll(db(), QStringLiteral("Ajanda"), true).added, 2);
        QVERIFY(DeleteRightsOf(db(), QStringLiteral("RESEPSIYON")));
        QCOMPARE(logRows(QStringLiteral("USER")), (QStringList{"S EKLE"}));
        // One audit row for each call, not for each right written: AddModuleRows adds two rows and
        // logs one EKLE. Copy, module and window rows give three EKLE, the removal one SIL.
        QCOMPARE(logRows(QStringLiteral("USERD")), (QStringList{"S EKLE", "S EKLE", "S EKLE", "S SIL"}));
    }

    // A window keeps the size it was given (or the clerk gave it) between
    // its list and record pages, both ways.
    void windowKeepsItsSizeBetweenPages()
    {
        QVERIFY(SignIn(t->fsdm(), {QStringLiteral("S"), QString(), QString()}).ok);
        auto w = test::shownWindow<TFUserGrup>();
        w->resize(520, 320);
        QCoreApplication::processEvents();
        // The size the window really took is the measure, not 520 by 320, since a layout's minimum
        // may enlarge it.
        const QSize size = w->size();
        // The record page needs a record to show.
        w->tDBG->fetchAll();
        QVERIFY(w->tDBG->recordCount() > 0);
        w->AGorExecute();
        QCoreApplication::processEvents();
        QCOMPARE(w->size(), size);
        // On the record page Kapat leads back to the list, which gives the second direction.
        w->AKapat->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(w->size(), size);
    }
};

QTEST_MAIN(RightsPathsTest)
#include "test_rights_paths.moc"
