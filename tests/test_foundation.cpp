// Pieces every part shares, on both engines: the one writer of audit rows
// (the dataset's change log, WriteLog and the slow-statement log write the
// same row), the numbered upgrade steps of the schema, the columns declared
// for the branch database, and the catalog questions the dialect answers.
#include "core/AuditLog.h"
#include "core/Clock.h"
#include "framework/Desk.h"
#include "core/SchemaMigrations.h"
#include "core/TDDSet.h"
#include "support/TestDatabase.h"
#include "users/TFLogin.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QtTest>
#include <sqlite3.h>

using namespace morvian;
using namespace morvian::test;

class FoundationTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::shared_ptr<FixedClock> clock;

    TMorvianDB& db() { return t->db(); }

    struct LogRow {
        QDateTime date;
        QString time, user, operation, table, recordNo, change, contents;
        bool contentsNull = false;
    };
    QList<LogRow> logRows()
    {
        const Dialect& d = db().dialect();
        const SqlResult r = db().exec(QStringLiteral("SELECT TARIH, SAAT, %1, ISLEM, %2, KAYITNO, DEGISIKLIK, ICERIK1 "
                                                     "FROM LOG ORDER BY LOGID")
                                          .arg(d.id("USER"), d.id("TABLE")));
        QList<LogRow> out;
        for (const QVariantList& row : r.rows)
            out << LogRow{Dialect::dateTimeFromDb(row[0]), row[1].toString(), row[2].toString(), row[3].toString(),
                          row[4].toString(), row[5].toString(), row[6].toString(), row[7].toString(), row[7].isNull()};
        return out;
    }

private slots:
    void init()
    {
        clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        setAppClock(clock);
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
    }
    void cleanup()
    {
        t.reset();
        setAppClock(std::make_shared<SystemClock>());
    }

    // ------------------------------------------------------------ audit rows

    void everyAuditPathWritesTheSameRow()
    {
        TFSDM& f = t->fsdm();
        f.session.UserCode = QStringLiteral("ADMINISTRATOR");
        db().eUserCode = QStringLiteral("ADMIN (masa-1)");
        db().exec("DELETE FROM LOG");
        const QString secret = QStringLiteral("driver=QPSQL;host=otel;pwd=gizli99");
        QVERIFY(db().exec("INSERT INTO SUBELER (SUBEKODU, SUBEADI, HOTELCONNSTR) VALUES ('A', 'Merkez', ?)", {secret}).ok());

        // 1. the dataset's change log: an edit and a deletion
        {
            TDDSet s(nullptr, &db());
            s.eTableName = QStringLiteral("SUBELER");
            QVERIFY(s.open());
            QVERIFY(s.locate("SUBEKODU", "A"));
            s.setValue("SUBEADI", "Merkez Şube");
            s.setValue("HOTELCONNSTR", QStringLiteral("driver=QPSQL;host=otel2;pwd=yeni77"));
            s.post();
            s.remove();
        }
        // 2. the audit service
        WriteLog("PTARIH", "0", "SETPROGDATE", QStringLiteral("'2026-12-15' ONBURO pwd=gizli99"));
        // 3. the data module's slow-statement log
        f.session.SlowSqlLogOn = true;
        f.session.SlowSqlLimit = 0;
        const SqlResult slow = db().exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
                                                        "WHERE n < 400000) SELECT COUNT(*), 'pwd=gizli99' FROM c"));
        f.session.SlowSqlLogOn = false;
        QVERIFY(slow.ok());

        const QList<LogRow> rows = logRows();
        QStringList ops;
        for (const LogRow& r : rows)
            ops << r.operation;
        QCOMPARE(ops.mid(0, 3), (QStringList{"YENILE", "SIL", "SETPROGDATE"}));
        QVERIFY2(ops.contains("SQLTEST"), qPrintable(ops.join(',')));
        static const QRegularExpression hhmmss(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
        for (const LogRow& r : rows) {
            // the same date, time and quoting on every path
            QCOMPARE(r.date, QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
            QVERIFY2(hhmmss.match(r.time).hasMatch(), qPrintable(r.time));
            QVERIFY(!r.user.isEmpty());
            // no secret in any text
            for (const QString& text : {r.change, r.contents}) {
                QVERIFY2(!text.contains("gizli99") && !text.contains("yeni77"), qPrintable(text));
                QVERIFY2(!text.contains("HOTELCONNSTR"), qPrintable(text));
            }
        }
        QCOMPARE(rows[0].user, QStringLiteral("ADMIN (masa-1)"));
        QCOMPARE(rows[0].table, QStringLiteral("SUBELER"));
        QVERIFY(rows[0].change.startsWith("BP : SUBEADI:Merkez->Merkez Şube / "));
        QVERIFY(rows[0].contents.contains("SUBEADI     : Merkez\t--> Merkez Şube"));
        QCOMPARE(rows[1].change, QStringLiteral("BD"));
        QVERIFY(rows[1].contents.contains("SUBEKODU    : A"));
        QCOMPARE(rows[2].user, "ADMIN(" + ComputerName().left(8) + ")");
        QCOMPARE(rows[2].table, QStringLiteral("PTARIH"));
        QCOMPARE(rows[2].recordNo, QStringLiteral("0"));
        QVERIFY(rows[2].contentsNull);
        QVERIFY2(rows[2].change.startsWith("2026-12-15 ONBURO pwd=***"), qPrintable(rows[2].change));
        const LogRow& s = rows[ops.indexOf("SQLTEST")];
        QCOMPARE(s.table, QStringLiteral("UZUNZAMAN"));
        QVERIFY(s.change.startsWith("Sure (sn): "));
        QVERIFY2(s.contents.contains("pwd=***"), qPrintable(s.contents));
        // and the audit view lists them all
        QCOMPARE(db().exec("SELECT COUNT(*) FROM LOGLISTESI").first().toInt(), rows.size());
    }

    // A failed audit row inside a transaction leaves the transaction's work.
    void failedAuditRowKeepsTheTransaction()
    {
        TransactionGuard tx(db());
        QVERIFY(db().exec("INSERT INTO OTEL (KODU, ADI) VALUES ('O1', 'Otel')").ok());
        db().exec("ALTER TABLE LOG RENAME TO LOG_ASIDE");
        const SqlError e = WriteAuditRow(db(), {"U", "YENILE", "OTEL", "1", "BP", "x"});
        QVERIFY(e.isError());
        db().exec("ALTER TABLE LOG_ASIDE RENAME TO LOG");
        QVERIFY(tx.commit());
        QCOMPARE(db().exec("SELECT COUNT(*) FROM OTEL WHERE KODU = 'O1'").first().toInt(), 1);
    }

    // ------------------------------------------------------------ upgrade steps

    void stepsRunOnceInOrder()
    {
        // A new database has had every step.
        QCOMPARE(SchemaVersion(db()), SchemaMigrations().last().version);
        for (int i = 0; i < SchemaMigrations().size(); ++i)
            QCOMPARE(SchemaMigrations()[i].version, i + 1);
        QStringList ran;
        int failing = 2;
        const QList<SchemaMigration> steps = {
            {101, "first", [&](TMorvianDB& c) { ran << "101"; return c.exec("CREATE TABLE ADIM_T (ID INTEGER)").ok(); }},
            {102, "fails until told", [&](TMorvianDB& c) {
                 ran << "102";
                 c.exec("INSERT INTO ADIM_T (ID) VALUES (2)");
                 return failing-- <= 0;
             }},
            {103, "third", [&](TMorvianDB&) { ran << "103"; return true; }},
        };
        QCOMPARE(RunSchemaMigrations(db(), steps), 101);
        // A failed step leaves nothing behind and stops the later ones.
        QCOMPARE(db().exec("SELECT COUNT(*) FROM ADIM_T").first().toInt(), 0);
        QCOMPARE(RunSchemaMigrations(db(), steps), 101);
        QCOMPARE(RunSchemaMigrations(db(), steps), 103);
        QCOMPARE(RunSchemaMigrations(db(), steps), 103);
        QCOMPARE(ran, (QStringList{"101", "102", "102", "102", "103"}));
        QCOMPARE(db().exec("SELECT COUNT(*) FROM ADIM_T").first().toInt(), 1);
        const SqlResult r = db().exec("SELECT DESCRIPTION, APPLIED FROM SCHEMA_VERSION WHERE VERSION = 103");
        QCOMPARE(r.first().toString(), QStringLiteral("third"));
        QCOMPARE(Dialect::dateTimeFromDb(r.value(0, 1)), clock->now());
    }

    // A step another desk has done (its row is there) is not run again.
    void stepDoneElsewhereIsSkipped()
    {
        bool ran = false;
        const QList<SchemaMigration> steps = {{201, "elsewhere", [&](TMorvianDB&) { return ran = true; }}};
        db().exec("INSERT INTO SCHEMA_VERSION (VERSION, DESCRIPTION) VALUES (201, 'x')");
        QCOMPARE(RunSchemaMigrations(db(), steps), 201);
        QVERIFY(!ran);
    }

    // Users from older programs get the values their new columns stand for,
    // once, at start-up; the login window no longer changes the table.
    void olderUserRowsAreCompletedOnceAtStart()
    {
        const QString users = db().dialect().id("USER");
        db().exec(QStringLiteral("INSERT INTO %1 (KODU, SIFRESI, YETKISI) VALUES ('ESKI', 'e', 2)").arg(users));
        db().exec(QStringLiteral("UPDATE %1 SET QRV = NULL, ONBURO = NULL, PERSONEL = NULL, MUHASEBE = NULL, "
                                 "COKLUCALISMA = NULL").arg(users));
        {
            TFLogin login;
            login.show();
        }
        QVERIFY(db().exec(QStringLiteral("SELECT ONBURO FROM %1 WHERE KODU = 'ESKI'").arg(users)).first().isNull());
        // An older database: the steps are due again at its next start.
        db().exec("DELETE FROM SCHEMA_VERSION");
        ConfigCacheClear();
        QVERIFY(t->fsdm().DataModuleCreate());
        const SqlResult r = db().exec(QStringLiteral("SELECT QRV, ONBURO, PERSONEL, MUHASEBE, COKLUCALISMA FROM %1 "
                                                     "WHERE KODU = 'ESKI'").arg(users));
        for (int c = 0; c < 5; ++c)
            QCOMPARE(r.value(0, c).toInt(), 1);
        QCOMPARE(SchemaVersion(db()), SchemaMigrations().last().version);
        // Once: a later start leaves the rows as they are.
        db().exec(QStringLiteral("UPDATE %1 SET ONBURO = NULL").arg(users));
        ConfigCacheClear();
        QVERIFY(t->fsdm().DataModuleCreate());
        QVERIFY(db().exec(QStringLiteral("SELECT ONBURO FROM %1 WHERE KODU = 'ESKI'").arg(users)).first().isNull());
    }

    // The hotel's own tables get their declared columns when they lack them,
    // looked at once per database in a run.
    void branchDatabaseColumnsAddedWhenMissing()
    {
        db().exec("CREATE TABLE DEPGGMUH (ID INTEGER)");
        db().exec("CREATE TABLE FATISL (ID INTEGER, MASMERID INTEGER)");
        QVERIFY(db().exec("INSERT INTO SUBELER (SUBEKODU, SUBEADI, HOTELCONNSTR) VALUES ('H', 'Otel', ?)",
                          {t->connectionString()})
                    .ok());
        TFSDM& f = t->fsdm();
        f.session.BranchId = db().exec("SELECT SUBEID FROM SUBELER WHERE SUBEKODU = 'H'").first().toString();
        QVERIFY(f.DBEnt.open());
        QVERIFY(TableColumns("DEPGGMUH", db()).contains("FHESAPID"));
        QVERIFY(TableColumns("FATISL", db()).contains("MASMERID"));
        QVERIFY(!db().tableExists("PANDEPTGG"));
        QVERIFY(t->prompt().messages.isEmpty());
        // A later connect in the same run does not look again.
        f.DBEnt.close();
        int alters = 0;
        TMorvianDB::Listener l;
        l.willExecute = [&](TMorvianDB&, const QString& sql) { alters += sql.contains("ALTER TABLE") ? 1 : 0; };
        const int id = f.DBEnt.addListener(l);
        QVERIFY(f.DBEnt.open());
        f.DBEnt.removeListener(id);
        QCOMPARE(alters, 0);
        f.DBEnt.close();
    }

    // ------------------------------------------------------------ catalog

    void catalogQuestions()
    {
        db().exec("CREATE TABLE KAT_T (ID INTEGER PRIMARY KEY, ADI VARCHAR(20) DEFAULT 'yok', ADET INTEGER DEFAULT 0)");
        db().exec("CREATE VIEW KAT_V AS SELECT ID, ADI FROM KAT_T");
        db().exec("CREATE VIEW KAT_V2 AS SELECT ID FROM KAT_V");
        const Dialect& d = db().dialect();
        QHash<QString, QString> defaults;
        for (const QVariantList& row : db().exec(d.columnDefaultsSql(), {"KAT_T"}).rows)
            defaults.insert(row[0].toString(), d.plainDefault(row[1].toString()));
        QCOMPARE(defaults.value("ADI"), QStringLiteral("yok"));
        QCOMPARE(defaults.value("ADET"), QStringLiteral("0"));
        QCOMPARE(defaults.value("ID"), QString());
        QHash<QString, int> keys;
        for (const QVariantList& row : db().exec(d.columnKeysSql(), {"KAT_T"}).rows)
            keys.insert(row[0].toString(), row[2].toInt());
        QCOMPARE(keys.value("ID"), 1);
        QCOMPARE(keys.value("ADI"), 0);
        QCOMPARE(keys.size(), 3);
        // Views that stand on the table, directly and through another view.
        QHash<QString, int> depth;
        if (!d.dependentViewsSql().isEmpty())
            for (const QVariantList& row : db().exec(d.dependentViewsSql(), {"KAT_T"}).rows)
                depth.insert(row[1].toString().toUpper(), row[3].toInt());
        else
            for (const QVariantList& row : db().exec(d.viewTextsSql()).rows)
                depth.insert(row[0].toString().toUpper(), row[1].toString().startsWith("CREATE VIEW") ? 1 : 0);
        QVERIFY(depth.contains("KAT_V") && depth.contains("KAT_V2"));
        if (db().engine() == Engine::Postgres) {
            QCOMPARE(depth.value("KAT_V"), 1);
            QCOMPARE(depth.value("KAT_V2"), 2);
            QVERIFY(!db().exec(d.functionExistsSql(), {"FNGET_KUR"}).isEmpty());
        } else {
            QVERIFY(d.functionExistsSql().isEmpty());
        }
    }

    // Held for work that asks many questions, a snapshot answers them as the
    // catalog would, from one query, and sees what the connection itself
    // changes (and rolls back).
    void catalogSnapshotAnswersFromOneQuery()
    {
        QVERIFY(db().exec("CREATE TABLE SNAP_T (ID INTEGER PRIMARY KEY, ADI VARCHAR(20))").ok());
        QVERIFY(db().exec("CREATE INDEX SNAP_T_ADI_IX ON SNAP_T (ADI)").ok());
        QVERIFY(db().exec("CREATE VIEW SNAP_V AS SELECT ID FROM SNAP_T").ok());
        QSet<QString> plainNames;
        QVERIFY(db().tableNames(plainNames));
        const QSet<QString> plainIndexes = db().tableIndexes("snap_t");
        QVERIFY(plainIndexes.contains("SNAP_T_ADI_IX"));
        const QString catalog = db().dialect().catalogSql();
        int catalogReads = 0, others = 0;
        TMorvianDB::setStatementTap([&](const QString& sql, const QVariantList&) {
            ++(sql == catalog ? catalogReads : others);
        });
        {
            const CatalogSnapshot snapshot(db());
            QSet<QString> names;
            QVERIFY(db().tableNames(names));
            QCOMPARE(names, plainNames);
            QCOMPARE(db().tableIndexes("SNAP_T"), plainIndexes);
            QVERIFY(db().tableExists("snap_t") && db().tableExists("SNAP_V") && !db().tableExists("SNAP_YOK"));
            QVERIFY(db().viewExists("SNAP_V") && !db().viewExists("SNAP_T"));
            QVERIFY(db().schemaExists());
            QCOMPARE(catalogReads, 1);
            QCOMPARE(others, 0);
            // What the connection makes is seen; what it rolls back is gone.
            QVERIFY(db().beginTransaction());
            QVERIFY(db().exec("CREATE TABLE SNAP_T2 (ID INTEGER)").ok());
            QVERIFY(db().tableExists("SNAP_T2"));
            QVERIFY(db().rollback());
            QVERIFY(!db().tableExists("SNAP_T2"));
        }
        TMorvianDB::setStatementTap({});
        QCOMPARE(catalogReads, 3);
        // Let go, the connection asks the engine again.
        QVERIFY(db().exec("CREATE TABLE SNAP_T3 (ID INTEGER)").ok());
        QVERIFY(db().tableExists("SNAP_T3"));
    }

    // The engine's prepared statements of a connection outlive its
    // transactions: a commit (or a rollback) does not make the next
    // statements prepare again.
    void commitKeepsPreparedStatements_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("commit") << true;
        QTest::newRow("rollback") << false;
    }
    void commitKeepsPreparedStatements()
    {
        QFETCH(bool, commit);
        QVERIFY(db().exec("CREATE TABLE PREP_T (ID INTEGER PRIMARY KEY, ADI VARCHAR(20))").ok());
        const QStringList statements = {"INSERT INTO PREP_T (ID, ADI) VALUES (?, ?)", "SELECT ADI FROM PREP_T WHERE ID = ?",
                                        "UPDATE PREP_T SET ADI = ? WHERE ID = ?"};
        QVERIFY(db().exec(statements[1], {0}).ok());
        const int before = preparedStatements();
        QVERIFY(db().beginTransaction());
        QVERIFY(db().exec(statements[0], {1, "bir"}).ok());
        QVERIFY(db().exec(statements[2], {"iki", 1}).ok());
        QVERIFY(commit ? db().commit() : db().rollback());
        QCOMPARE(preparedStatements(), before + 2);
        // Run again, they are not prepared anew.
        QVERIFY(db().exec(statements[0], {2, "üç"}).ok());
        QVERIFY(db().exec(statements[1], {2}).ok());
        QCOMPARE(db().exec(statements[1], {2}).first().toString(), QStringLiteral("üç"));
        QCOMPARE(preparedStatements(), before + 2);
    }

    // The engine's count of statements prepared on the test's connection.
    int preparedStatements()
    {
        if (db().engine() == Engine::Postgres)
            return db().exec("SELECT COUNT(*) FROM pg_prepared_statements").first().toInt();
        const QVariant h = db().qdb().driver()->handle();
        sqlite3* handle = *static_cast<sqlite3* const*>(h.data());
        int n = 0;
        for (sqlite3_stmt* st = sqlite3_next_stmt(handle, nullptr); st; st = sqlite3_next_stmt(handle, st))
            ++n;
        return n;
    }
};

QTEST_MAIN(FoundationTest)
#include "test_foundation.moc"
