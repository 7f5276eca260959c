// Query operations with the module's error handling, the audit log, the
// slow-statement and transaction logs, traces and messages. Both engines.
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/UiHooks.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

// Each test runs on its own TestDatabase holding three KISI rows. Statements go either through
// free functions such as OpenSql and SqlLookup, which apply the error handling settings, or
// straight through t->db(), which returns a result to inspect. The outcome is then read back from
// the recorded prompts, the two lists below, the log tables or the error log file.
class QueryOpsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Trace lines in the order they arrive, collected by the traceLine hook that init() installs.
    QStringList traced;
    // Status bar texts stored as "panel:text", so a check covers the panel number as well as the
    // wording.
    QStringList status;

    // Both switches are stored as text, "1" for on and "0" for off.
    void setErrorHandling(const QString& show, const QString& file)
    {
        WriteConfig("Error Handling", "Error Mesajlarini Goster", show);
        WriteConfig("Error Handling", "Error Mesajlarini Kaydet", file);
    }
    // Gives an empty string when the log cannot be opened, so a test expecting nothing filed also
    // passes when no log file was ever made.
    QString errorLogText()
    {
        QFile f(DataFolder::path("Errors/ErrorLog.Txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    // Runs before each test and each data row. The database has to be started first, because the
    // table and rows below are created through it.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        traced.clear();
        status.clear();
        uiHooks().traceOn = true;
        // The hooks capture this and write to the members, so the lists are emptied above before
        // new lines can arrive. The second argument is ignored.
        uiHooks().traceLine = [this](const QString& l, bool) { traced << l; };
        uiHooks().statusText = [this](const QString& s, int panel) { status << QString::number(panel) + ":" + s; };
        t->db().exec("CREATE TABLE KISI (KISIID INTEGER, ADI VARCHAR(40))");
        // The tests count on these values: two ids lie below 100, 150 is the highest id, and
        // O'Brien carries a quote that must survive both as a literal and as a bound value.
        t->db().exec("INSERT INTO KISI (KISIID, ADI) VALUES (1, 'Ali'), (2, 'O''Brien'), (150, 'Şule')");
    }
    // Qt Test calls this after a failed test too, so the database is released before init() makes
    // the next one.
    void cleanup() { t.reset(); }

    void resultsAndCommands()
    {
        SqlResult r = OpenSql("SELECT KISIID, ADI FROM KISI WHERE ADI = ?", {"O'Brien"});
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, "ADI").toString(), QStringLiteral("O'Brien"));
        QCOMPARE(r.columns, QStringList({"KISIID", "ADI"}));
        // OpenSql also accepts a command that returns no rows. Ids 1 and 2 are below 100, so the
        // count read afterwards is 2 and row 150 keeps its name.
        OpenSql("UPDATE KISI SET ADI = ? WHERE KISIID < ?", {"X", 100});
        QCOMPARE(lastRowsAffected(), 2);
        QCOMPARE(ExecSql("DELETE FROM KISI WHERE KISIID = ?", {150}), 1);
        QCOMPARE(SqlLookup("SELECT ADI FROM KISI WHERE KISIID = ?", {1}), QStringLiteral("X"));
        // No matching row gives an empty string, not an error.
        QCOMPARE(SqlLookup("SELECT ADI FROM KISI WHERE KISIID = ?", {99}), QString());
        QCOMPARE(SqlLookupInt("SELECT COUNT(*) FROM KISI"), 2);
        // MAX over no rows is one row holding NULL, which has to come back as 0.0.
        QCOMPARE(SqlLookupFloat("SELECT MAX(KISIID) FROM KISI WHERE KISIID > 1000"), 0.0);
        QVERIFY(SqlExists("SELECT 1 FROM KISI"));
        QVERIFY(!SqlExists("SELECT 1 FROM KISI WHERE 1 = 0"));
        SqlResult rep;
        QVERIFY(OpenReportSql(rep, "SELECT * FROM KISI ORDER BY KISIID"));
        QCOMPARE(rep.rows.size(), 2);
        QVERIFY2(t->prompt().messages.isEmpty(), qPrintable(t->prompt().texts().join("|")));
        QCOMPARE(t->prompt().busyDepth, 0); // the hourglass is always restored
    }

    // Showing wins over filing: with both switches on, the failure is shown and aborts the flow
    // but is not written to the file. With showing off the caller carries on, and the second
    // switch alone decides about the file.
    void failuresFollowErrorHandling_data()
    {
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("aborts");
        QTest::addColumn<bool>("filed");
        QTest::newRow("shown") << "1" << "1" << true << false;
        QTest::newRow("filed") << "0" << "1" << false << true;
        QTest::newRow("neither") << "0" << "0" << false << false;
    }
    void failuresFollowErrorHandling()
    {
        QFETCH(QString, show);
        QFETCH(QString, file);
        QFETCH(bool, aborts);
        QFETCH(bool, filed);
        setErrorHandling(show, file);
        using Op = std::function<void()>;
        // Every operation names a table that does not exist, so each must fail on both engines and
        // follow the same settings.
        const QList<QPair<QString, Op>> ops = {
            {"OpenSql result", [] { OpenSql("SELECT * FROM YOKTABLO"); }},
            {"OpenSql command", [] { OpenSql("UPDATE YOKTABLO SET A = 1"); }},
            {"ExecSql", [] { ExecSql("DELETE FROM YOKTABLO"); }},
            {"SqlLookup", [] { SqlLookup("SELECT A FROM YOKTABLO"); }},
            {"OpenReportSql", [] { SqlResult r; OpenReportSql(r, "SELECT A FROM YOKTABLO"); }},
            {"OpenSqlInto", [] { SqlResult r; OpenSqlInto(r, "SELECT A FROM YOKTABLO"); }},
        };
        for (const auto& [name, op] : ops) {
            // Cleared on each pass so that the count below belongs to this operation alone.
            t->prompt().messages.clear();
            bool aborted = false;
            try {
                op();
            } catch (const AbortFlowException&) {
                aborted = true;
            }
            QVERIFY2(aborted == aborts, qPrintable(name));
            QCOMPARE(t->prompt().messages.size(), aborts ? 1 : 0);
            if (aborts)
                QCOMPARE(t->prompt().messages[0].kind, MessageKind::Error);
            // The busy state must be undone even when the operation is left by an exception.
            QCOMPARE(t->prompt().busyDepth, 0);
        }
        QCOMPARE(errorLogText().contains("YOKTABLO"), filed);
        if (filed) {
            // The log is read as an INI file with one section per day. Six failing operations must
            // leave six different keys, since a repeated key would replace the earlier entry.
            IniFile log(DataFolder::path("Errors/ErrorLog.Txt"));
            QVERIFY(log.load());
            // one line per failure, none overwritten within the same second
            QCOMPARE(log.keys(QDate::currentDate().toString("dd.MM.yyyy")).size(), ops.size());
        }
    }

    // A quiet failure neither throws nor prompts, whatever the caller must know is in the returned
    // result. The trace still carries the error and the full statement.
    void quietStatementsOnlyTrace()
    {
        const SqlResult r = ExecSqlQuiet("DROP TABLE YOKTABLO");
        QVERIFY(!r.ok());
        QVERIFY(t->prompt().messages.isEmpty());
        QVERIFY(!traced.isEmpty());
        QVERIFY(traced.last().contains("Hata"));
        QVERIFY(traced.last().contains("DROP TABLE YOKTABLO"));
    }

    // The setting is checked even for a statement that would succeed, so a bad value aborts SELECT
    // 1. Once the value is numeric again the same statement works, so the failure must not stick.
    void nonNumericTimeoutFailsTheOperation()
    {
        WriteConfig("Raporlar", "Zaman Asimi Suresi", "beş dakika");
        bool aborted = false;
        try {
            OpenSql("SELECT 1");
        } catch (const AbortFlowException&) {
            aborted = true;
        }
        QVERIFY(aborted);
        WriteConfig("Raporlar", "Zaman Asimi Suresi", "30");
        QVERIFY(OpenSql("SELECT 1").ok());
    }

    void lostConnectionIsNotReported()
    {
        if (!isPostgresRun())
            QSKIP("a lost server connection exists only on PostgreSQL");
        // The server process id of the session under test, needed to end exactly that session from
        // outside.
        const int pid = t->db().exec("SELECT pg_backend_pid()").first().toInt();
        // A second connection does the terminating, so that its own session survives to return a
        // result.
        TMorvianDB admin("admin");
        admin.setConnectionString(t->connectionString());
        QVERIFY(admin.exec("SELECT pg_terminate_backend(?)", {pid}).ok());
        // The lookup returns an empty string, the same as for no row. Only lastError() tells the
        // two apart.
        QCOMPARE(SqlLookup("SELECT COUNT(*) FROM KISI"), QString());
        QCOMPARE(t->db().lastError().kind, SqlErrorClass::LostConnection);
        QVERIFY(t->prompt().messages.isEmpty());
        // the next statement reconnects
        QCOMPARE(OpenSql("SELECT COUNT(*) FROM KISI").first().toInt(), 3);
    }

    void writeLogRow()
    {
        t->fsdm().session.UserCode = QStringLiteral("ADMINISTRATOR");
        // Once the quotes are removed, the text starts with the 18 characters "2026-12-15 ONBURO
        // ", so 82 of the 200 x's fit before the cut at 100.
        WriteLog("PTARIH", "0", "SETPROGDATE", QStringLiteral("'2026-12-15' \"ONBURO\" ") + QString(200, 'x'));
        // TABLE and USER are SQL keywords, so the dialect has to quote them before they can serve
        // as column names.
        const SqlResult r = t->db().exec(QStringLiteral("SELECT %1, %2, ISLEM, KAYITNO, DEGISIKLIK, TARIH FROM LOG")
                                             .arg(t->db().dialect().id("TABLE"), t->db().dialect().id("USER")));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("PTARIH"));
        // The user code is cut to five characters, ADMINISTRATOR to ADMIN, and the computer name
        // to eight.
        QCOMPARE(r.value(0, 1).toString(), "ADMIN(" + ComputerName().left(8) + ")");
        QCOMPARE(r.value(0, 2).toString(), QStringLiteral("SETPROGDATE"));
        const QString change = r.value(0, 4).toString();
        QCOMPARE(change.size(), 100);
        QVERIFY(change.startsWith("2026-12-15 ONBURO "));
        QCOMPARE(Dialect::dateTimeFromDb(r.value(0, 5)).date(), QDate::currentDate());
        // and the audit view shows it under its own column names
        const SqlResult v = t->db().exec("SELECT KULLANICI, TABLOADI FROM LOGLISTESI");
        QCOMPARE(v.value(0, "TABLOADI").toString(), QStringLiteral("PTARIH"));
    }

    // The counter is rebuilt from the larger maximum of two tables. KISI ends at 150 and KISI2 at
    // 120, so 150 is reported in the status text, while 250 is stored, leaving a gap of 100. The
    // next number handed out is the stored 250 itself.
    void repairCounter()
    {
        t->db().exec("CREATE TABLE KISI2 (NO INTEGER)");
        t->db().exec("INSERT INTO KISI2 (NO) VALUES (120)");
        RepairCounter("KISI", "KISIID", "KISI2", "NO");
        QCOMPARE(t->db().exec("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'KISI'").first().toInt(), 250);
        QVERIFY(status.contains("0:KISI SAYAC BASARIYLA DUZELTILDI : 150"));
        QCOMPARE(NextCounter("KISI"), 250);
    }

    void slowStatementsAreLogged()
    {
        t->fsdm().session.SlowSqlLogOn = true;
        t->fsdm().session.SlowSqlLimit = 0;
        // The statement must take measurable time to exceed a limit of 0: PostgreSQL sleeps 50 ms,
        // SQLite counts through 300000 generated rows. The literal 'it''s' is there to check how
        // quotes are stored.
        const QString slow = isPostgresRun()
            ? QStringLiteral("SELECT pg_sleep(0.05), 'it''s'")
            : QStringLiteral("WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 300000) "
                             "SELECT COUNT(*), 'it''s' FROM N");
        QVERIFY(t->db().exec(slow).ok());
        // Switched off before LOG is read, so that the checking query is not measured too.
        t->fsdm().session.SlowSqlLogOn = false;
        const SqlResult r = t->db().exec(QStringLiteral("SELECT ISLEM, %1, ICERIK1, DEGISIKLIK FROM LOG")
                                             .arg(t->db().dialect().id("TABLE")));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("SQLTEST"));
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("UZUNZAMAN"));
        // Each single quote of the statement is stored as a double quote, so 'it''s' becomes
        // "it""s".
        QVERIFY(r.value(0, 2).toString().contains("\"it\"\"s\""));
        QVERIFY(r.value(0, 3).toString().startsWith("Sure (sn): "));
    }

    void transactionLog()
    {
        WriteConfig("TransLog", "Transaction Log Aktif", "1");
        TMorvianDB& db = t->db();
        {
            TransactionGuard tx(db);
            db.exec("UPDATE KISI SET ADI = ? WHERE KISIID = ?", {"Y", 1});
            QVERIFY(tx.commit());
        }
        {
            // The guard is left without commit(), so its destructor rolls back and all three rows
            // remain.
            TransactionGuard tx(db);
            db.exec("DELETE FROM KISI");
        } // rolled back
        QCOMPARE(db.exec("SELECT COUNT(*) FROM KISI").first().toInt(), 3);
        // The log is kept through DBSetup, not the connection being rolled back, so the entry for
        // the undone DELETE survives.
        TMorvianDB& setup = t->fsdm().DBSetup;
        const SqlResult logs = setup.exec("SELECT UUID, SONUC, BITIS FROM TRANSACTION_LOG ORDER BY BASLANGIC, SONUC");
        QCOMPARE(logs.rows.size(), 2);
        QStringList results;
        for (int i = 0; i < 2; ++i) {
            results << logs.value(i, 1).toString();
            QVERIFY(!logs.value(i, 2).isNull());
        }
        // Sorted by text because two short transactions may share a start time, which would leave
        // their order open.
        results.sort();
        QCOMPARE(results, QStringList({"Commit", "Rollback"}));
        const SqlResult sqls = setup.exec("SELECT SQL FROM TRANSACTION_SQLS");
        QStringList statements;
        for (const auto& row : sqls.rows)
            statements << row[0].toString();
        // Statements are logged with their placeholders, not with the bound values.
        QVERIFY(statements.contains("UPDATE KISI SET ADI = ? WHERE KISIID = ?"));
        QVERIFY(statements.contains("DELETE FROM KISI"));
    }

    // Covers both ways into the trace: a statement run on the database with the password inside a
    // literal, and a text given to TraceSql directly.
    void tracesNeverShowPasswords()
    {
        t->fsdm().session.UserLevel = 9;
        t->db().exec("SELECT 'driver=QPSQL;host=h;password=Gizli123' AS CS");
        TraceSql("password=Gizli123;user=x");
        // Without this check the loop below would pass on an empty list and prove nothing.
        QVERIFY(!traced.isEmpty());
        for (const QString& l : traced)
            QVERIFY2(!l.contains("Gizli123"), qPrintable(l));
        uiHooks().traceOn = false;
        const int n = traced.size();
        TraceSql("not traced");
        QCOMPARE(traced.size(), n);
    }

    // The which column picks the call in the switch of the test. For the calls that take a plain
    // text, the text column is both input and expected message; for the other two it is the
    // expected result only. Answering No is a normal answer, whereas Cancel abandons the action.
    void messagesAbandonTheAction_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("aborts");
        QTest::addColumn<QString>("text");
        QTest::newRow("ShowError") << 0 << int(PromptAnswer::Ok) << true << "hata";
        QTest::newRow("AbortFlow empty") << 1 << int(PromptAnswer::Ok) << true << "Program Akışı Durduruldu";
        QTest::newRow("Confirm yes") << 2 << int(PromptAnswer::Yes) << false << "emin misiniz";
        QTest::newRow("Confirm no") << 2 << int(PromptAnswer::No) << false << "emin misiniz";
        QTest::newRow("Confirm cancel") << 3 << int(PromptAnswer::Cancel) << true << "emin misiniz";
        QTest::newRow("ShowWarning") << 4 << int(PromptAnswer::Ok) << false << "dikkat";
        QTest::newRow("AbortFlowFmt") << 5 << int(PromptAnswer::Ok) << true << "3 kayıt silinemedi";
    }
    void messagesAbandonTheAction()
    {
        QFETCH(int, which);
        QFETCH(int, answer);
        QFETCH(bool, aborts);
        QFETCH(QString, text);
        // The answer is queued beforehand, because the prompt is answered from this list while the
        // call runs.
        t->prompt().answers = {PromptAnswer(answer)};
        bool aborted = false;
        try {
            switch (which) {
            case 0: ShowError(text); break;
            case 1: AbortFlow(); break;
            case 2: QCOMPARE(Confirm(text), answer == int(PromptAnswer::Yes)); break;
            case 3: Confirm(text, true); break;
            case 4: ShowWarning(text); break;
            // The argument is passed as text even for %d, giving "3 kayıt silinemedi".
            case 5: AbortFlowFmt("%d kayıt silinemedi", {"3"}); break;
            }
        } catch (const AbortFlowException&) {
            aborted = true;
        }
        QCOMPARE(aborted, aborts);
        QCOMPARE(t->prompt().messages.size(), 1);
        QCOMPARE(t->prompt().messages[0].originalText, text);
        QCOMPARE(t->prompt().messages[0].withCancel, which == 3);
    }

    // The translator knows only the text with %d in it. If the number were filled in first, "4
    // kayıt silinemedi" would find no translation and stay Turkish.
    void formattedMessagesTranslateTheFormat()
    {
        setMessageTranslator([](const QString& s) {
            return s == QStringLiteral("%d kayıt silinemedi") ? QStringLiteral("%d records could not be deleted") : s;
        });
        try {
            AbortFlowFmt("%d kayıt silinemedi", {"4"});
        } catch (const AbortFlowException&) {
        }
        // The translator is set globally, not per test, so it is removed before the checks, which
        // could otherwise return early and leave it active for later tests.
        setMessageTranslator({});
        QCOMPARE(t->prompt().messages.last().text, QStringLiteral("4 records could not be deleted"));
        // The original text has the number filled in too, but stays in the source language.
        QCOMPARE(t->prompt().messages.last().originalText, QStringLiteral("4 kayıt silinemedi"));
    }
};

// No GUI application is created. Messages end up in the test prompt, so no window is needed.
QTEST_GUILESS_MAIN(QueryOpsTest)
#include "test_queryops.moc"
