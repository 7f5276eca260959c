// Growing from one desk to several: a desk that started on its own SQLite
// database makes a company on a fresh PostgreSQL server through the
// database window and works on it at once; takes its data along to an
// empty schema of the server (every declared table, compared row by row);
// and takes a consistent copy of its databases while another desk writes.
#include "core/ConnectionString.h"
#include "core/DataFolder.h"
#include "core/Secrets.h"
#include "core/UiHooks.h"
#include "framework/Desk.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"
#include "core/DeskMove.h"
#include "core/SqliteBackup.h"
#include "schema/TableDecl.h"
#include "users/Session.h"
#include "users/TFDYSec.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <thread>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// Id128 writes the UUID as bare hex digits without braces or hyphens, so ten of them behind a
// letter prefix make a name PostgreSQL takes unquoted. A new tag for each name keeps two runs on
// the same server apart.
QString uniqueTag() { return QUuid::createUuid().toString(QUuid::Id128).left(10); }
// The server is read from the environment at every call and returned by value, so a caller may
// change its copy freely.
ConnectionString testServer() { return ConnectionString::parse(qEnvironmentVariable("MORVIAN_TEST_PG")); }

// A new database on the test server, owned by a role that is not a
// superuser and made with the Turkish ICU collation, as the README tells a
// club to make it. Dropped with its role at the end.
class FreshServerDatabase {
public:
    // A failed statement does not throw; it only leaves ok false, so a test has to check ok before
    // it uses the database.
    FreshServerDatabase()
        : name(QStringLiteral("club_") + uniqueTag()), role(QStringLiteral("desk_") + uniqueTag()),
          password(QStringLiteral("pw-") + uniqueTag())
    {
        admin.setConnectionString(testServer());
        // CREATE ROLE takes no bound parameters, so the values are pasted into the text. That
        // works without escaping because they are built here from fixed prefixes and hex digits.
        ok = admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, password)).ok();
        // The role has to exist before it can own a database, hence the short circuit when the
        // first statement failed. A server that does not take the ICU options refuses the first
        // CREATE DATABASE, and the plain UTF8 one is tried instead. The template is template0
        // because template1 may not be copied with another encoding or locale.
        ok = ok
            && (admin.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE template0 ENCODING 'UTF8' "
                                          "LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR' LOCALE 'C.UTF-8'")
                               .arg(name, role))
                    .ok()
                || admin.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE template0 ENCODING 'UTF8'")
                                  .arg(name, role))
                       .ok());
    }
    ~FreshServerDatabase()
    {
        // The database goes before the role, since PostgreSQL will not drop a role that still owns
        // one. FORCE ends sessions that are still connected, and IF EXISTS lets this run after a
        // constructor that got only halfway.
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    }
    TMorvianDB admin{QStringLiteral("fresh-admin")};
    QString name, role, password;
    bool ok = false;
};

// A desk as a new club starts it: a fresh data folder on the embedded
// database, nothing chosen on the command line.
class NewDesk {
public:
    // Home folder, key file, prompt and hooks belong to the whole process, so they are pointed at
    // this desk before DataModuleCreate runs. A second NewDesk takes them over from the first; two
    // at a time would not be independent.
    NewDesk()
    {
        DataFolder::setHome(dir.path());
        Secrets::setKeyFile(dir.path() + QStringLiteral("/morvian.key"));
        scripted = std::make_shared<ScriptedPrompt>();
        setPrompt(scripted);
        // Puts back empty hooks, so a handler left by an earlier test is not called.
        uiHooks() = UiHooks();
        fsdm = std::make_unique<TFSDM>();
        // The global only points at the module; fsdm owns it.
        FSDM = fsdm.get();
        started = fsdm->DataModuleCreate();
    }
    ~NewDesk()
    {
        // The module is destroyed here in the body, before the members, so it is gone by the time
        // dir deletes the folder it worked in. The global is cleared after that, so it does not
        // dangle into the next test.
        fsdm.reset();
        FSDM = nullptr;
    }
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPrompt> scripted;
    std::unique_ptr<TFSDM> fsdm;
    // What DataModuleCreate returned; the tests verify it before they touch the databases.
    bool started = false;
};

// A value for every kind of column, different per row; texts carry
// Turkish letters, money four decimals, blobs every byte value.
QVariant sampleValue(const schema::FieldDecl& f, int row)
{
    using schema::FieldKind;
    switch (f.kind) {
    case FieldKind::Integer:
    case FieldKind::BigInt:
        // Keys are 1000 and 1001 for the two rows, which stay unique and lie well above a
        // counter's start; other whole numbers are 3 and 10.
        return f.identity || f.primaryKey ? QVariant(1000 + row) : QVariant(7 * row + 3);
    case FieldKind::SmallInt:
        return row % 2;
    case FieldKind::Float:
    case FieldKind::Money:
        // Gives 1234.5678 and 1235.5678; rowsOf compares at four decimals, so a copy that rounds
        // to two would show.
        return 1234.5678 + row;
    case FieldKind::Text: {
        // The row number stands first so that it survives the cut to the column's size: a column
        // of size 1 still gets "0" and "1". A size of 0 or less means no cut.
        const QString text = QStringLiteral("%1ĞÜŞİÖÇığüşöç-%2").arg(row).arg(f.name);
        return f.size > 0 ? text.left(f.size) : text;
    }
    case FieldKind::LongText:
        return QStringLiteral("Şırınga ile İğdır %1\nikinci satır").arg(row);
    case FieldKind::DateTime:
        // The second row falls on 1 March, as 2026 is no leap year, so the pair crosses a month's
        // end. Whole seconds are used because rowsOf prints no smaller part.
        return QDateTime(QDate(2026, 2, 28).addDays(row), QTime(13, 45, 10));
    case FieldKind::Blob: {
        QByteArray bytes;
        // Row 0 runs from 0 to 255, row 1 from 1 to 255 and then 0. Both hold a zero byte, so a
        // copy that treats the blob as text would cut or change it.
        for (int i = 0; i < 256; ++i)
            bytes.append(char((i + row) & 0xff));
        return bytes;
    }
    case FieldKind::Guid:
        // Random at every call, so no fixed value can be expected; the move test compares the
        // source's rows with the target's instead.
        return QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    return {};
}

// Two rows in every declared table of the list that the database has.
int fillEveryTable(TMorvianDB& db, const QList<schema::TableDecl>& tables)
{
    int filled = 0;
    for (const schema::TableDecl& t : tables) {
        if (!db.tableExists(t.name))
            continue;
        // Rows put in at the desk's start are removed first, so the sample keys cannot clash with
        // them and the table holds sample rows only.
        db.exec(QStringLiteral("DELETE FROM ") + db.dialect().id(t.name));
        for (int row = 0; row < 2; ++row) {
            QStringList columns, marks;
            QVariantList values;
            for (const schema::FieldDecl& f : t.fields) {
                // The engine computes such a column itself and refuses an INSERT that names it.
                if (!f.generatedSql.isEmpty())
                    continue;
                // The three lists grow together, which keeps the nth question mark on the nth
                // column and value.
                columns << db.dialect().id(f.name.toUpper());
                marks << QStringLiteral("?");
                values << sampleValue(f, row);
            }
            const SqlResult r = db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(db.dialect().id(t.name), columns.join(','), marks.join(',')),
                                        values);
            if (!r.ok())
                qWarning() << t.name << r.error.message;
            else
                ++filled;
        }
    }
    return filled;
}

// A table's rows as comparable texts, by the declared kinds.
QStringList rowsOf(TMorvianDB& db, const schema::TableDecl& t)
{
    QStringList columns;
    QList<schema::FieldKind> kinds;
    for (const schema::FieldDecl& f : t.fields) {
        // The columns are named in declaration order, not fetched with *, so that kinds.at(c)
        // below belongs to cell c. Generated columns are included here, though fillEveryTable
        // leaves them out.
        columns << db.dialect().id(f.name.toUpper());
        kinds << f.kind;
    }
    const SqlResult r = db.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(','), db.dialect().id(t.name)));
    QStringList rows;
    for (const QVariantList& row : r.rows) {
        QStringList cells;
        for (int c = 0; c < row.size(); ++c) {
            const QVariant v = row.at(c);
            if (v.isNull()) {
                // Marked apart from an empty text, so a NULL that became '' in the move counts as
                // a difference.
                cells << QStringLiteral("<null>");
                continue;
            }
            switch (kinds.at(c)) {
            case schema::FieldKind::DateTime:
                cells << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                break;
            case schema::FieldKind::Float:
            case schema::FieldKind::Money:
                // Four fixed decimals match the sample amounts and hide binary noise further down.
                cells << QString::number(v.toDouble(), 'f', 4);
                break;
            case schema::FieldKind::Blob:
                cells << QString::fromLatin1(v.toByteArray().toHex());
                break;
            case schema::FieldKind::Guid:
                // Braces and letter case are only a matter of spelling, so they are taken out
                // before comparing.
                cells << v.toString().remove('{').remove('}').toLower();
                break;
            default:
                cells << v.toString();
            }
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    // The SELECT has no ORDER BY and the engines may answer in different orders. Sorting makes the
    // comparison independent of that, and since duplicates stay, a doubled or lost row still
    // shows.
    rows.sort();
    return rows;
}

// The database window shown on its server page, filled as a clerk types
// the fresh database's server, login and the company's name.
void typeServer(TFDYSec& dlg, const FreshServerDatabase& server, const QString& company)
{
    const ConnectionString test = testServer();
    dlg.show();
    dlg.PageControl1->setCurrentWidget(dlg.TSServer);
    // Host and port go into one field, joined by a colon.
    dlg.EServer->setText(test.value("host") + ":" + test.value("port"));
    dlg.EUser->setText(server.role);
    dlg.EPassword->setText(server.password);
    // EInstall gets the name of the database, ENewName the company's; the tests later find the
    // company's name as the schema of the open connection.
    dlg.EInstall->setText(server.name);
    dlg.ENewName->setText(company);
}

// Only database, user and schema are replaced. A password in the test server's string stays in the
// copy, so a caller that connects as the new role has to set server.password itself.
ConnectionString targetOf(const FreshServerDatabase& server, const QString& schemaName)
{
    ConnectionString cs = testServer();
    cs.set(QStringLiteral("dbname"), server.name);
    cs.set(QStringLiteral("user"), server.role);
    cs.set(QStringLiteral("schema"), schemaName);
    return cs;
}

} // namespace

// Each slot ending in _data supplies the rows for the test of the same name. Tests of the server
// skip on the SQLite run and the backup tests skip on the PostgreSQL run; the command line test
// runs on both.
class TestSeveralDesks : public QObject {
    Q_OBJECT
private slots:
    void createsACompanyOnAFreshServer_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("before anyone signed in") << false;
        QTest::newRow("a signed-in desk") << true;
    }
    void createsACompanyOnAFreshServer()
    {
        QFETCH(bool, signedIn);
        if (!isPostgresRun())
            QSKIP("needs the PostgreSQL server of the test run");
        FreshServerDatabase server;
        QVERIFY(server.ok);
        NewDesk desk;
        QVERIFY(desk.started);
        // The desk must begin on its own file, otherwise arriving on the server would prove
        // nothing.
        QVERIFY(desk.fsdm->DB.connectionString().isSqlite());
        if (signedIn)
            desk.fsdm->session.UserCode = QStringLiteral("ADMIN");

        TFDYSec dlg;
        typeServer(dlg, server, QStringLiteral("merkez"));
        dlg.BtnShowDBsClick();
        // Drops what was said while the databases were listed, so the count of two below covers
        // the creation alone.
        desk.scripted->messages.clear();
        bool signInAsked = false;
        // The hook is static and the lambda refers to a local variable, so it has to be taken off
        // again before this function ends. The events are processed first, so that a queued call
        // still reaches it.
        TFDYSec::signInAgainHook() = [&] { signInAsked = true; };
        dlg.BtnCreateClick();
        QCoreApplication::processEvents();
        TFDYSec::signInAgainHook() = nullptr;
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // One question (the company opened at start), then what was done:
        // no engine error on the way.
        QStringList said;
        for (const auto& m : desk.scripted->messages)
            said << m.text;
        QCOMPARE(said.size(), 2);
        QVERIFY2(said.last().contains(QStringLiteral("merkez")), qPrintable(said.join('|')));
        QVERIFY(!said.join('|').contains(QStringLiteral("ERROR")));
        TMorvianDB& db = desk.fsdm->DB;
        QVERIFY(db.isOpen());
        QVERIFY(!db.connectionString().isSqlite());
        QCOMPARE(db.connectionString().value("schema"), QStringLiteral("merkez"));
        QVERIFY(db.tableExists("CONFIG"));
        // The companies of the server's setup schema list it.
        QCOMPARE(desk.fsdm->DBSetup.exec("SELECT COUNT(*) FROM SIRKETLER WHERE SIRKETADI = ?", {QStringLiteral("merkez")})
                     .first()
                     .toInt(),
                 1);
        // A signed-in user's rights belonged to the old company: the login
        // comes back once the window has gone, and the message says so.
        QCOMPARE(signInAsked, signedIn);
        // Compared in both directions: with nobody signed in, the sentence must be absent.
        QCOMPARE(said.last().contains(IsTurkishLocale() ? QStringLiteral("tekrar giriş") : QStringLiteral("sign in again")),
                 signedIn);
    }

    void movesEveryTableRowByRow()
    {
        if (!isPostgresRun())
            QSKIP("needs the PostgreSQL server of the test run");
        FreshServerDatabase server;
        QVERIFY(server.ok);
        NewDesk desk;
        QVERIFY(desk.started);
        const QList<schema::TableDecl> company = schema::stdTables() + schema::spaTables();
        // Two rows a table, so more than 40 rows means that over 20 tables were filled; without
        // this floor an empty desk would pass as moved.
        QVERIFY(fillEveryTable(desk.fsdm->DB, company) > 40);
        QVERIFY(fillEveryTable(desk.fsdm->DBSetup, schema::setupTables()) > 10);

        ConnectionString target = targetOf(server, QStringLiteral("kulup"));
        target.set(QStringLiteral("password"), server.password);
        QStringList progress;
        const DeskMoveResult moved = MoveDeskToServer(*desk.fsdm, target, [&](const QString& l) { progress << l; });
        QVERIFY2(moved.ok(), qPrintable(moved.error));
        // An empty list would let the loop below pass without comparing anything.
        QVERIFY(!moved.company.tables.isEmpty());
        for (const MovedTable& t : moved.company.tables + moved.setup.tables)
            QCOMPARE(t.targetRows, t.sourceRows);

        // Connections of their own read the target as the new role, so the check does not depend
        // on the desk's connection or on the counts the move reports.
        TMorvianDB check(QStringLiteral("moved-company"));
        check.setConnectionString(target);
        TMorvianDB checkSetup(QStringLiteral("moved-setup"));
        ConnectionString setupCs = target;
        setupCs.set(QStringLiteral("schema"), desk.fsdm->setupSchema);
        checkSetup.setConnectionString(setupCs);
        int compared = 0;
        // Inside the loop, moved names the target's connection and hides the move's result of the
        // same name.
        for (const auto& [source, moved, tables] : {std::tuple<TMorvianDB*, TMorvianDB*, QList<schema::TableDecl>>(
                                                        &desk.fsdm->DB, &check, company),
                                                    {&desk.fsdm->DBSetup, &checkSetup, schema::setupTables()}}) {
            for (const schema::TableDecl& t : tables) {
                if (!source->tableExists(t.name))
                    continue;
                const QStringList before = rowsOf(*source, t);
                QCOMPARE(rowsOf(*moved, t), before);
                // Two empty tables compare equal, so only tables with rows are counted. The limit
                // of 40 below is therefore in tables, while the one after filling was in rows.
                compared += before.isEmpty() ? 0 : 1;
            }
        }
        QVERIFY2(compared > 40, qPrintable(QString::number(compared)));
        // Keys go on after the copied ones.
        const SqlResult next = check.exec(QStringLiteral("INSERT INTO LOG (TABLENAME) VALUES ('X') RETURNING LOGID"));
        // The sample keys were 1000 and 1001, so a counter that was not advanced past them would
        // give a low number here and run into the copied rows later.
        if (next.ok())
            QVERIFY(next.first().toInt() > 1001);
        // The desk starts on the server next time.
        QCOMPARE(ReadDatabaseIniStr(desk.fsdm->session.ModuleCode, "Database", "SQL Server 2000"), QStringLiteral("1"));
        QCOMPARE(ReadDatabaseIniStr(desk.fsdm->session.ModuleCode, "SQL Server Params", "Database Name"), QStringLiteral("kulup"));
        QCOMPARE(ReadDatabaseIniStr(desk.fsdm->session.ModuleCode, "SQL Server Params", "Login Name"), server.role);
        // Only the form is checked: the password must be stored sealed, not as it was typed.
        QVERIFY(Secrets::isSealed(ReadDatabaseIniStr(desk.fsdm->session.ModuleCode, "SQL Server Params", "Pswd Encrypted")));

        // Once more into the same schema: refused, nothing touched.
        const int logRows = check.exec(QStringLiteral("SELECT COUNT(*) FROM LOG")).first().toInt();
        const DeskMoveResult again = MoveDeskToServer(*desk.fsdm, target, {});
        QVERIFY(!again.ok());
        // The refusal is told apart from a move that began and failed. The count of LOG is then
        // the same as just before the attempt.
        QVERIFY(again.refused);
        QCOMPARE(check.exec(QStringLiteral("SELECT COUNT(*) FROM LOG")).first().toInt(), logRows);
    }

    void movesFromTheDatabaseWindow()
    {
        if (!isPostgresRun())
            QSKIP("needs the PostgreSQL server of the test run");
        FreshServerDatabase server;
        QVERIFY(server.ok);
        NewDesk desk;
        QVERIFY(desk.started);
        // One row with a known text, which is looked up again after the move through the desk's
        // own connection.
        QVERIFY(desk.fsdm->DB.exec(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('EUR', 'Avro')")).ok());
        TFDYSec dlg;
        typeServer(dlg, server, QStringLiteral("subem"));
        // The picture is for looking at; neither call's result is checked, so a folder that cannot
        // be written does not fail the test.
        QDir().mkpath(QStringLiteral("/tmp/morvian-shots"));
        dlg.grab().save(QStringLiteral("/tmp/morvian-shots/dysec-move.png"));
        // Cleared so that the last message read below comes from the move.
        desk.scripted->messages.clear();
        QTest::mouseClick(dlg.BtnMove, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        TMorvianDB& db = desk.fsdm->DB;
        QVERIFY(!db.connectionString().isSqlite());
        QCOMPARE(db.connectionString().value("schema"), QStringLiteral("subem"));
        QCOMPARE(db.exec(QStringLiteral("SELECT ADI FROM DOVIZ WHERE KODU = 'EUR'")).first().toString(),
                 QStringLiteral("Avro"));
        QVERIFY2(desk.scripted->messages.last().text.contains(IsTurkishLocale() ? QStringLiteral("satır taşındı")
                                                                                : QStringLiteral("rows were moved")),
                 qPrintable(desk.scripted->messages.last().text));
    }

    // The values in asterisks are markers for the test body, which picks the arguments by them;
    // any other text is appended to the target. A missing target must end with status 2, a refused
    // one with 1.
    void moveJobTakesNoPasswordOnTheCommandLine_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("password in the target") << ";password=geheim" << 1 << "no password on the command line";
        QTest::newRow("no target") << "*none*" << 2 << "--target";
        QTest::newRow("not a server") << "*sqlite*" << 1 << "PostgreSQL";
    }
    void moveJobTakesNoPasswordOnTheCommandLine()
    {
        QFETCH(QString, extra);
        QFETCH(int, status);
        QFETCH(QString, said);
        QTemporaryDir home;
        QStringList args = {QStringLiteral("--home"), home.path(), QStringLiteral("--job"), QStringLiteral("move-to")};
        if (extra == QLatin1String("*sqlite*"))
            args << QStringLiteral("--target") << QStringLiteral("driver=QSQLITE;file=x.sqlite;schema=a");
        else if (extra != QLatin1String("*none*"))
            args << QStringLiteral("--target") << testServer().toString() + QStringLiteral(";schema=x") + extra;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Overrides a password the tester's own environment may carry, which the child process
        // would otherwise inherit.
        env.insert(QStringLiteral("MORVIAN_TARGET_PASSWORD"), QString());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MORVIAN_EXE), args);
        // A timeout fails here, before the exit code of a process that is still running could be
        // read.
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), status);
        QVERIFY2(err.contains(said), qPrintable(err));
        // Checked for all rows: an error message must not repeat the password it complains about.
        QVERIFY(!err.contains(QStringLiteral("geheim")));
    }

    void backupWhileAnotherDeskWrites()
    {
        if (isPostgresRun())
            QSKIP("the server's own tool copies a PostgreSQL database");
        NewDesk desk;
        QVERIFY(desk.started);
        TMorvianDB& db = desk.fsdm->DB;
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE YEDEK_DENEME (ID INTEGER PRIMARY KEY, METIN TEXT)")).ok());
        // Each text takes 800 bytes in UTF-8, as ş needs two, so the table holds about 1.6 MB and
        // the copy has some work to do while the writer goes on.
        for (int i = 0; i < 2000; ++i)
            db.exec(QStringLiteral("INSERT INTO YEDEK_DENEME (METIN) VALUES (?)"), {QString(400, QChar(u'ş'))});
        // A second desk on the same file writes throughout the copy.
        const QString file = db.connectionString().value(QStringLiteral("file"));
        // Both are shared between the threads: stop goes to the writer, written comes back from
        // it.
        std::atomic<bool> stop{false};
        std::atomic<int> written{0};
        // The connection is opened, used and closed inside the thread, because Qt allows an SQL
        // connection only in the thread that made it. The lambda refers to locals, so the thread
        // must be joined before they go.
        std::thread writer([&] {
            TMorvianDB other(QStringLiteral("writer-desk"));
            other.setConnectionString(QStringLiteral("driver=QSQLITE;file=") + DataFolder::path(file));
            while (!stop) {
                // Only inserts that went through are counted; one refused because the file is
                // locked is simply tried again.
                if (other.exec(QStringLiteral("INSERT INTO YEDEK_DENEME (METIN) VALUES (?)"), {QStringLiteral("yazan masa")}).ok())
                    ++written;
            }
            other.close();
        });
        // The copy starts only after 20 inserts, when the writer is certain to be at work.
        while (written < 20)
            QThread::msleep(5);
        // The folder yedek is not made by the test.
        const QString out = desk.dir.path() + QStringLiteral("/yedek/kopya.sqlite");
        int steps = 0;
        const BackupResult r = BackupSqliteDatabase(db, out, [&](int, int) { ++steps; });
        // The writer is stopped and joined before the first check, because a failing QVERIFY
        // returns at once and destroying a thread that was not joined ends the whole program.
        stop = true;
        writer.join();
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(written > 20);
        QVERIFY(steps >= 1);
        TMorvianDB copy(QStringLiteral("backup-copy"));
        copy.setConnectionString(QStringLiteral("driver=QSQLITE;file=") + out);
        QCOMPARE(copy.exec(QStringLiteral("PRAGMA integrity_check")).first().toString(), QStringLiteral("ok"));
        // At least, not exactly: the copy may also hold some of the writer's rows.
        QVERIFY(copy.exec(QStringLiteral("SELECT COUNT(*) FROM YEDEK_DENEME")).first().toInt() >= 2000);
        QVERIFY(copy.tableExists(QStringLiteral("CONFIG")));
        // A second copy to the same file is refused, the first left whole.
        QVERIFY(!BackupSqliteDatabase(db, out).ok());
        QCOMPARE(copy.exec(QStringLiteral("PRAGMA integrity_check")).first().toString(), QStringLiteral("ok"));
    }

    void backupJobWritesBothDatabases()
    {
        if (isPostgresRun())
            QSKIP("covered by the SQLite run");
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(env);
        // Only the company's file is named; the setup database is expected beside it, club.sqlite
        // giving club-setup.sqlite.
        const QString out = home.path() + QStringLiteral("/copy/club.sqlite");
        p.start(QStringLiteral(MORVIAN_EXE), {QStringLiteral("--home"), home.path(), QStringLiteral("--job"), QStringLiteral("backup"),
                                              QStringLiteral("--out"), out});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString said = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(said.contains(QStringLiteral("company ") + out), qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("club-setup.sqlite")));
        QVERIFY(QFileInfo::exists(out));
        QVERIFY(QFileInfo::exists(home.path() + QStringLiteral("/copy/club-setup.sqlite")));
        // Again: the files exist, refused, left as they are.
        p.start(QStringLiteral(MORVIAN_EXE), {QStringLiteral("--home"), home.path(), QStringLiteral("--job"), QStringLiteral("backup"),
                                              QStringLiteral("--out"), out});
        // The same QProcess may be started again because its first run has finished.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
    }
};

QTEST_MAIN(TestSeveralDesks)
#include "test_several_desks.moc"
