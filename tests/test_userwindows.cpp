// The user, group and rights windows: adding and copying rights rows only
// adds what is missing, a user's rights go with the user, the password box
// stores a hash that verifies and is never shown or logged, all or none on
// a rights row, and the report rights of groups. Offscreen, both engines.
#include "core/DataFolder.h"
#include "core/Secrets.h"
#include "framework/Desk.h"
#include "framework/DDSetModel.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"
#include "users/TFReportUserRights.h"
#include "users/TFUserGrup.h"
#include "users/TFUserSimple.h"
#include "users/TFYetkiTDev.h"
#include "users/UserAdmin.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// Returns a reference, so what init writes here lands in the shared session itself and not in a
// copy.
Session& s() { return FSDM->session; }

} // namespace

// Drives the real windows against a fresh database for each test and then reads the tables back
// with plain SQL, so a check does not depend on what a window believes it saved. init builds the
// database with one group, ADMIN; the helpers add users and rights rows directly, and a test then
// opens a window and calls its actions. Questions are answered through the prompt of the test
// database, whose answers must be queued before the action that asks. The rights cache, the
// session and CurrentFormName() outlive a single test, so they are set where they matter.
class TestUserWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // Dereferences t, so it may be used only between init and cleanup.
    TMorvianDB& db() { return t->db(); }
    // USER is a reserved word in PostgreSQL, so the table name goes through the dialect and is put
    // into the SQL text with arg().
    QString user() { return db().dialect().id(QStringLiteral("USER")); }

    // Groups and users share one table and differ in YGRUBU, 1 for a group and 0 for a user. An
    // empty groupCode is bound as null. A failing QVERIFY2 leaves only this helper: the test is
    // marked as failed, but its next lines still run.
    void addUser(const QString& code, bool group, int level = 7, const QString& groupCode = {})
    {
        const SqlResult r = db().exec(
            QStringLiteral("INSERT INTO %1 (KODU, ADI, YGRUBU, YETKISI, GRUBU) VALUES (?, ?, ?, ?, ?)").arg(user()),
            {code, code + QStringLiteral(" adı"), group ? 1 : 0, level, groupCode.isEmpty() ? QVariant() : groupCode});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // Each character 1 to 9 in digits switches on the right column of that position, and the
    // others are written as 0. For example "12" sets the first two of the nine columns to 1 and
    // the remaining seven to 0; an empty string adds a row without rights.
    void addRights(const QString& code, const QString& form, const QString& digits)
    {
        QStringList cols = {"KODU", "FORM"};
        QVariantList values = {code, form};
        for (int i = 0; i < 9; ++i) {
            cols << rightColumns()[i];
            values << (digits.contains(QChar(u'1' + i)) ? 1 : 0);
        }
        // The placeholders are counted from cols, here 2 + 9 = 11, so they stay in step with the
        // bound values.
        const SqlResult r = db().exec(QStringLiteral("INSERT INTO USERD (%1) VALUES (%2)")
                                          .arg(cols.join(','), QStringList(cols.size(), "?").join(',')),
                                      values);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // The rights text of a row ("" when none), and the number of rows.
    QString rowRights(const QString& code, const QString& form)
    {
        const SqlResult r = db().exec(QStringLiteral("SELECT %1 FROM USERD WHERE KODU = ? AND FORM = ?")
                                          .arg(rightColumns().join(',')),
                                      {code, form});
        // A missing row gives "-", while a row with all nine columns at 0 gives an empty string.
        // The tests rely on this difference to tell "not added" from "added without rights".
        if (r.isEmpty())
            return QStringLiteral("-");
        QString d;
        // Turns the columns back into the digits addRights takes, in rising order. Only the first
        // matching row is read, so duplicates show up in rightsRows and not here.
        for (int i = 0; i < 9; ++i)
            if (r.value(0, i).toInt())
                d += QChar(u'1' + i);
        return d;
    }
    // The statement must yield one number in its first column; the tests use it for COUNT(*).
    int count(const QString& sql, const QVariantList& binds = {})
    {
        return db().exec(sql, binds).first().toInt();
    }
    int rightsRows(const QString& code) { return count("SELECT COUNT(*) FROM USERD WHERE KODU = ?", {code}); }
    void writeUsersCfg(const QStringList& names)
    {
        // Opening with WriteOnly empties an existing file, so names from an earlier test do not
        // linger. The text is written as UTF-8 with one name per line, and the file is closed when
        // f goes out of scope, before a window reads it.
        QFile f(DataFolder::path(QStringLiteral("Users.Cfg")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write((names.join('\n') + '\n').toUtf8());
    }
    // The group window on a group's record page, its rights rows open.
    std::unique_ptr<TFUserGrup> groupWindowOn(const QString& code)
    {
        auto w = test::shownWindow<TFUserGrup>();
        w->tDBG->fetchAll();
        // A null result means the group is not in the list, so callers check the pointer before
        // they use the window.
        if (!w->tDBG->locate(QStringLiteral("KODU"), code))
            return nullptr;
        w->AGorExecute();
        // Lets events queued by opening the record page run before the caller touches the rights
        // rows.
        QCoreApplication::processEvents();
        return w;
    }

private slots:
    // Qt Test calls this before each test function and, for data-driven ones, before each row, so
    // rows cannot see each other's data.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserLevel = 7;
        s().StdListRecordCount = QStringLiteral("1000");
        // The cache is one instance for the whole process and would otherwise answer with rights
        // from the previous test's database.
        RightsCache::instance().clear();
        // This group exists in every test, so the expected counts of groups include it.
        addUser(QStringLiteral("ADMIN"), true, 7);
    }
    // Runs after a failed test too. The windows are locals of the test functions, so they are gone
    // before the database is.
    void cleanup() { t.reset(); }

    // The levels build on each other: level 1 lacks the rights 2, 3 and 4, level 2 gains 2, level
    // 3 gains 3, and level 7 has all nine.
    void addAllModulesFollowsTheLevelAndAddsOnlyOnce_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("levelSetting");
        QTest::addColumn<QString>("expected");   // digits of the window row
        QTest::newRow("level 1") << 1 << "1" << "156789";
        QTest::newRow("level 2") << 2 << "1" << "1256789";
        QTest::newRow("level 3") << 3 << "1" << "12356789";
        QTest::newRow("level 7") << 7 << "1" << "123456789";
        // An empty string, not "-": with the setting at 0 the row is still added, only with no
        // right switched on.
        QTest::newRow("setting off") << 7 << "0" << "";
    }
    void addAllModulesFollowsTheLevelAndAddsOnlyOnce()
    {
        QFETCH(int, level);
        QFETCH(QString, levelSetting);
        QFETCH(QString, expected);
        addUser(QStringLiteral("KASA"), true, level);
        // One window already has a row: it stays as it was.
        addRights(QStringLiteral("KASA"), QStringLiteral("Kasa Defteri"), QStringLiteral("1"));
        WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Hakların Sil haric hepsi TRUE gelsin"), levelSetting);
        // The apostrophe in the last name would break a statement that pasted the name into its
        // text.
        writeUsersCfg({QStringLiteral("Üye Kartı"), QStringLiteral("Kasa Defteri"), QStringLiteral("O'Neil Listesi")});
        auto w = groupWindowOn(QStringLiteral("KASA"));
        QVERIFY(w);
        w->AddAllModules();
        // Three names give two rows each, the window and its " Menu" row, so 3 x 2 = 6. One of
        // them was there before, which means five were added.
        QCOMPARE(rightsRows("KASA"), 6);
        QCOMPARE(rowRights("KASA", QStringLiteral("Üye Kartı")), expected);
        QCOMPARE(rowRights("KASA", QStringLiteral("O'Neil Listesi")), expected);
        // The " Menu" row gets all nine rights whatever the level, even when the setting is off.
        QCOMPARE(rowRights("KASA", QStringLiteral("Üye Kartı Menu")), QStringLiteral("123456789"));
        QCOMPARE(rowRights("KASA", QStringLiteral("Kasa Defteri")), QStringLiteral("1"));
        // The open rights list must show the new rows as well, not just the table.
        QCOMPARE(w->tUserD->recordCount(), 6);
        // A second run finds all six rows present and must add none.
        w->AddAllModules();
        QCOMPARE(rightsRows("KASA"), 6);
        QCOMPARE(rightsRows("ADMIN"), 0);
    }

    void addAllModulesWithoutUsersCfgAddsNothing()
    {
        addUser(QStringLiteral("KASA"), true, 2);
        QFile::remove(DataFolder::path(QStringLiteral("Users.Cfg")));
        auto w = groupWindowOn(QStringLiteral("KASA"));
        QVERIFY(w);
        // The missing file is reported through the prompt first, and the action then ends by
        // exception, so nothing after it in the flow can add a row.
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->AddAllModules());
        QVERIFY(t->prompt().texts().last().startsWith(QStringLiteral("Modül Tanımlama Dosyası Users.Cfg Bulunamıyor")));
        QCOMPARE(rightsRows("KASA"), 0);
    }

    void copyingAnotherGroupsRows_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QString>("message");
        // Three rows: the target's own one plus the two windows it lacked. The refused sources
        // leave the target with its single row.
        QTest::newRow("a group") << "ADMIN" << 3 << "ADMIN Kodlu Grubun Detayları Kopyalandı!";
        QTest::newRow("a user's code") << "ALI" << 1 << "ALI Kodlu Grup Sistemde Kayıtlı değil!";
        // Pasted into a quoted comparison, this text would make the condition true for each row;
        // it must be treated as an unknown code.
        QTest::newRow("unknown, quoted") << "X' OR '1'='1" << 1 << "X' OR '1'='1 Kodlu Grup Sistemde Kayıtlı değil!";
    }
    void copyingAnotherGroupsRows()
    {
        QFETCH(QString, source);
        QFETCH(int, rowsAfter);
        QFETCH(QString, message);
        addUser(QStringLiteral("KASA"), true, 2);
        addUser(QStringLiteral("ALI"), false, 7);
        addRights(QStringLiteral("ADMIN"), QStringLiteral("Üye Kartı"), QStringLiteral("123"));
        addRights(QStringLiteral("ADMIN"), QStringLiteral("Kasa Defteri"), QStringLiteral("1234"));
        addRights(QStringLiteral("ADMIN"), QStringLiteral("Kasa Defteri Menu"), QStringLiteral("123456789"));
        addRights(QStringLiteral("ALI"), QStringLiteral("Üye Kartı"), QStringLiteral("1"));
        // The target keeps its own row for a window both have.
        addRights(QStringLiteral("KASA"), QStringLiteral("Üye Kartı"), QStringLiteral("1"));
        auto w = groupWindowOn(QStringLiteral("KASA"));
        QVERIFY(w);
        // The second pass shows that copying twice adds nothing more. Messages are cleared and the
        // answer is set again each time, so the last text belongs to the current pass.
        for (int run = 0; run < 2; ++run) {
            t->prompt().messages.clear();
            t->prompt().textAnswers = {source};
            // A refused source may leave by AbortFlowException; it is caught here so that the row
            // count and the message can still be checked.
            try {
                w->CopyFromGroup();
            } catch (const AbortFlowException&) {
            }
            QCOMPARE(rightsRows("KASA"), rowsAfter);
            QCOMPARE(t->prompt().texts().last(), message);
        }
        QCOMPARE(rowRights("KASA", QStringLiteral("Üye Kartı")), QStringLiteral("1"));
        // Copying must not move or change the source: ADMIN keeps its three rows.
        QCOMPARE(rightsRows("ADMIN"), 3);
        if (rowsAfter == 3)
            QCOMPARE(rowRights("KASA", QStringLiteral("Kasa Defteri")), QStringLiteral("1234"));
    }

    void allOrNoneOnARow()
    {
        addUser(QStringLiteral("KASA"), true, 2);
        addRights(QStringLiteral("KASA"), QStringLiteral("A Penceresi"), QStringLiteral("1"));
        addRights(QStringLiteral("KASA"), QStringLiteral("B Penceresi"), QStringLiteral("123456789"));
        RightsCache::instance().clear();
        // Besides checking the start, this call lets the cache take in the old answer. Without it,
        // the same question after SetRowRights could pass even if the cache were never dropped.
        QVERIFY(!HasRight(QStringLiteral("KASA"), QStringLiteral("A Penceresi"), QLatin1Char(RightDelete)));
        {
            auto w = groupWindowOn(QStringLiteral("KASA"));
            QVERIFY(w);
            QVERIFY(w->tUserD->locate(QStringLiteral("FORM"), QStringLiteral("A Penceresi")));
            w->SetRowRights(true);
            QCOMPARE(rowRights("KASA", QStringLiteral("A Penceresi")), QStringLiteral("123456789"));
            // SetRowRights moves on to the next row after it has written, so the next call,
            // without another locate, works on B Penceresi.
            QCOMPARE(w->tUserD->value(QStringLiteral("FORM")).toString(), QStringLiteral("B Penceresi"));
            w->SetRowRights(false);
            // The empty string says that the row is still there with all nine rights off; a
            // deleted row would give "-".
            QCOMPARE(rowRights("KASA", QStringLiteral("B Penceresi")), QString());
            // The cache was dropped: the new rights count at once.
            QVERIFY(HasRight(QStringLiteral("KASA"), QStringLiteral("A Penceresi"), QLatin1Char(RightDelete)));
        }
        // The rights window of one window does the same on its rows.
        CurrentFormName() = QStringLiteral("A Penceresi");
        // The window takes its form name from CurrentFormName(), so that has to be set before the
        // window is created.
        auto r = test::shownWindow<TFYetkiTDev>();
        QCOMPARE(r->formName(), QStringLiteral("A Penceresi"));
        QCOMPARE(r->CTSG, QStringLiteral("A Penceresi Yetkileri"));
        r->tDBG->fetchAll();
        QVERIFY(r->tDBG->locate(QStringLiteral("FORM"), QStringLiteral("A Penceresi")));
        r->SetRowRights(false);
        QCOMPARE(rowRights("KASA", QStringLiteral("A Penceresi")), QString());
    }

    void rightsWindowAddsUsersOrGroupsWithoutARow()
    {
        addUser(QStringLiteral("KASA"), true, 2);
        addUser(QStringLiteral("ALI"), false, 7, QStringLiteral("KASA"));
        addUser(QStringLiteral("VELI"), false, 7);
        const QString form = QStringLiteral("Üye Kartı");
        addRights(QStringLiteral("VELI"), QStringLiteral("ÜYE KARTI"), QStringLiteral("1"));   // case folded: has one
        CurrentFormName() = form;
        auto w = test::shownWindow<TFYetkiTDev>();
        QVERIFY(w->tDBG->eFilter.isEmpty() || !w->tDBG->eFilter.contains(form));   // bound, never pasted
        w->tDBG->fetchAll();
        // The one row is VELI's. It is found although its form name is written in capitals, so the
        // match ignores case.
        QCOMPARE(w->tDBG->recordCount(), 1);
        // Only ALI lacks a row, so the first pass adds one and the second none: VELI's row plus
        // ALI's makes 2.
        for (int run = 0; run < 2; ++run) {
            w->AddUsers();
            QCOMPARE(rowRights("ALI", form), QStringLiteral("123456789"));
            // rowRights compares the name exactly, so "-" means that no second row in the other
            // spelling was added for VELI. KASA is a group and is left to AddGroups.
            QCOMPARE(rowRights("VELI", form), QStringLiteral("-"));
            QCOMPARE(rowRights("KASA", form), QStringLiteral("-"));
            QCOMPARE(count("SELECT COUNT(*) FROM USERD"), 2);
        }
        w->AddGroups();
        w->AddGroups();
        QCOMPARE(rowRights("KASA", form), QStringLiteral("123456789"));
        QCOMPARE(rowRights("ADMIN", form), QStringLiteral("123456789"));
        // The two groups, KASA and ADMIN, join the two user rows: 2 + 2 = 4, even after the
        // repeated call.
        QCOMPARE(count("SELECT COUNT(*) FROM USERD"), 4);
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 4);
        // An empty list has no row to change.
        CurrentFormName() = QStringLiteral("Boş Pencere");
        auto empty = test::shownWindow<TFYetkiTDev>();
        // With no row to stand on, the action must tell the user to add groups and users first and
        // then abort.
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, empty->SetRowRights(true));
        QCOMPARE(t->prompt().texts().last(), QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz..."));
    }

    void deletingAUserDeletesItsRights_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("usersAfter");
        QTest::addColumn<int>("rowsAfter");
        // ALI and VELI are the two users at the start. A confirmed delete leaves VELI and none of
        // ALI's two rights rows; a refused one leaves both users and both rows.
        QTest::newRow("confirmed") << true << 1 << 0;
        QTest::newRow("refused") << false << 2 << 2;
    }
    void deletingAUserDeletesItsRights()
    {
        QFETCH(bool, answer);
        QFETCH(int, usersAfter);
        QFETCH(int, rowsAfter);
        addUser(QStringLiteral("ALI"), false);
        addUser(QStringLiteral("VELI"), false);
        addRights(QStringLiteral("ALI"), QStringLiteral("Üye Kartı"), QStringLiteral("1"));
        addRights(QStringLiteral("ALI"), QStringLiteral("Kasa"), QStringLiteral("12"));
        addRights(QStringLiteral("VELI"), QStringLiteral("Kasa"), QStringLiteral("12"));
        addRights(QStringLiteral("ADMIN"), QStringLiteral("Kasa"), QStringLiteral("12"));
        auto w = test::shownWindow<TFUserSimple>();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 2);   // groups are not listed
        QVERIFY(w->tDBG->locate(QStringLiteral("KODU"), QStringLiteral("ALI")));
        // The standard question, then the one about the rights.
        t->prompt().answers = {PromptAnswer::Yes, answer ? PromptAnswer::Yes : PromptAnswer::No};
        w->ASil->trigger();
        // YGRUBU = 0 leaves ADMIN out of the count.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE YGRUBU = 0").arg(user())), usersAfter);
        QCOMPARE(rightsRows("ALI"), rowsAfter);
        // VELI and ADMIN have rights on the same window as ALI, so a delete by form name instead
        // of user code would show here.
        QCOMPARE(rightsRows("VELI"), 1);
        QCOMPARE(rightsRows("ADMIN"), 1);
        // Both ways out, confirmed and refused, must have closed their transaction.
        QVERIFY(!db().inTransaction());
        if (!answer)
            QCOMPARE(t->prompt().texts().last(), QStringLiteral("İşlem iptal Edildi"));
    }

    void passwordIsStoredAsAHashAndNeverShown()
    {
        db().eUserCode = QStringLiteral("S");   // the change log on
        db().eUserID = 1;
        addUser(QStringLiteral("ALI"), false);
        const QString password = QStringLiteral("Gizli7Sifre");
        auto w = test::shownWindow<TFUserSimple>();
        w->tDBG->fetchAll();
        QVERIFY(w->tDBG->locate(QStringLiteral("KODU"), QStringLiteral("ALI")));
        // The list never reads the stored value.
        QVERIFY(!QRegularExpression(QStringLiteral("\\bSIFRESI\\b")).match(w->tDBG->buildSelect()).hasMatch());
        QVERIFY(w->tDBG->value(QStringLiteral("SIFRESI")).isNull());
        w->AGorExecute();
        QCOMPARE(w->EYeniSifre->echoMode(), QLineEdit::Password);
        // Real key presses are sent because typing is what must put the record into Edit; the next
        // line depends on it.
        QTest::keyClicks(w->EYeniSifre, password);
        QCOMPARE(w->tDBG->state(), DataSetState::Edit);
        w->AKaydetExecute();
        QCOMPARE(w->tDBG->state(), DataSetState::Browse);
        // The box is emptied after saving, so the plain password does not stay in the window and a
        // later save does not take it for a new one.
        QVERIFY(w->EYeniSifre->text().isEmpty());
        const QString stored
            = db().exec(QStringLiteral("SELECT SIFRESI FROM %1 WHERE KODU = ?").arg(user()), {QStringLiteral("ALI")}).first().toString();
        // Three checks on the stored text: it has the form of a hash, it accepts the typed
        // password, and it rejects a different one.
        QVERIFY(Secrets::isPasswordHash(stored));
        QVERIFY(Secrets::verifyPassword(stored, password));
        QVERIFY(!Secrets::verifyPassword(stored, QStringLiteral("başka")));
        // The window never holds the hash, so no grid cell can show it.
        const QAbstractItemModel* m = w->DBG->model();
        // Looks through each cell of the grid for the hash, known by the word argon2 in it, and
        // for the plain password.
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString cell = m->data(m->index(r, c)).toString();
                QVERIFY(!cell.contains(QStringLiteral("argon2")) && !cell.contains(password));
            }
        for (int c = 0; c < m->columnCount(); ++c)
            QVERIFY(m->headerData(c, Qt::Horizontal).toString() != QStringLiteral("SIFRESI"));
        // The change was logged, without the secret.
        const SqlResult log = db().exec(QStringLiteral("SELECT * FROM LOG"));
        // An empty log would let the loop below pass without checking anything.
        QVERIFY(!log.isEmpty());
        for (const QVariantList& row : log.rows)
            for (const QVariant& v : row)
                QVERIFY2(!v.toString().contains(QStringLiteral("argon2")) && !v.toString().contains(password),
                         qPrintable(v.toString()));
        // Saving again without typing keeps the password.
        w->tDBG->setValue(QStringLiteral("ADI"), QStringLiteral("Ali Veli"));
        // The password box is empty this time. The stored text must be identical, since hashing
        // the same password again with a new salt would give different text.
        w->AKaydetExecute();
        QCOMPARE(db().exec(QStringLiteral("SELECT SIFRESI FROM %1 WHERE KODU = ?").arg(user()), {QStringLiteral("ALI")}).first().toString(),
                 stored);
        // Printing the users is refused.
        w->AYazdir->trigger();
        QCOMPARE(t->prompt().texts().last(), QStringLiteral("Güvenlik Açısından Bu Bilgiler Yazdırılamaz"));
    }

    void reportRightsAddGroupsOnce()
    {
        addUser(QStringLiteral("KASA"), true, 2);
        addUser(QStringLiteral("ALI"), false);
        TMorvianDB& setup = FSDM->DBSetup;
        QVERIFY(setup.exec(QStringLiteral("INSERT INTO RT_REPORTS (TITLE) VALUES ('Günlük Kasa')")).ok());
        // The report just inserted has the highest id, so MAX(REPORTID) finds it.
        const int report = setup.exec(QStringLiteral("SELECT MAX(REPORTID) FROM RT_REPORTS")).first().toInt();
        auto w = std::make_unique<TFReportUserRights>();
        // The report is chosen before the window is shown, and AddGroups then adds its rows under
        // that id.
        w->setReportId(report);
        w->show();
        QCoreApplication::processEvents();
        for (int run = 0; run < 2; ++run) {
            w->AddGroups();
            // KASA and ADMIN give 2 rows, and the second pass must not add to them.
            QCOMPARE(setup.exec(QStringLiteral("SELECT COUNT(*) FROM RT_USERRIGHTS WHERE REPORTID = ?"), {report}).first().toInt(), 2);
        }
        // ALI is a user and not a group, so no report right may appear under that code.
        QCOMPARE(setup.exec(QStringLiteral("SELECT COUNT(*) FROM RT_USERRIGHTS WHERE USERCODE = 'ALI'")).first().toInt(), 0);
    }

    // Checks little by itself: it fills the windows with sample data and saves pictures for a
    // person to look at. It is skipped unless MORVIAN_SHOT_DIR names a folder to write to.
    void renderPictures()
    {
        const QString dir = qEnvironmentVariable("MORVIAN_SHOT_DIR");
        if (dir.isEmpty())
            QSKIP("MORVIAN_SHOT_DIR not set");
        addUser(QStringLiteral("RESEPSIYON"), true, 3);
        addUser(QStringLiteral("MUHASEBE"), true, 2);
        QVERIFY(db().exec(QStringLiteral("UPDATE %1 SET OTELMENU = ?, ONBURO = 1, STOK = 1, YETKISIOTEL = 3 WHERE KODU = ?").arg(user()),
                          {QStringLiteral("Rezervasyon,Resepsiyon,Gün Sonu"), QStringLiteral("RESEPSIYON")})
                    .ok());
        writeUsersCfg({QStringLiteral("Üye Kartı"), QStringLiteral("Spa Ajandası"), QStringLiteral("Kasa Defteri")});
        auto w = groupWindowOn(QStringLiteral("RESEPSIYON"));
        QVERIFY(w);
        w->AddAllModules();
        // Pending layout and paint events are handled before each grab, so the picture shows the
        // finished state.
        QCoreApplication::processEvents();
        w->grab().save(dir + QStringLiteral("/usergrup-record.png"));
        // Page 0 is the list, so the same window gives both the record picture and the list
        // picture.
        w->PC->setCurrentIndex(0);
        QCoreApplication::processEvents();
        w->grab().save(dir + QStringLiteral("/usergrup-list.png"));
        addUser(QStringLiteral("ALI"), false, 7, QStringLiteral("RESEPSIYON"));
        auto u = test::shownWindow<TFUserSimple>();
        u->tDBG->fetchAll();
        u->tDBG->first();
        u->AGorExecute();
        QCoreApplication::processEvents();
        u->grab().save(dir + QStringLiteral("/usersimple-record.png"));
        CurrentFormName() = QStringLiteral("Üye Kartı");
        auto r = test::shownWindow<TFYetkiTDev>();
        r->AddGroups();
        QCoreApplication::processEvents();
        r->grab().save(dir + QStringLiteral("/yetki.png"));
    }
};

// These tests create widgets, so a full application object is needed and the guiless main would
// not do.
QTEST_MAIN(TestUserWindows)
#include "test_userwindows.moc"
