// SQLite database files that cannot serve: cut short, not a database at
// all, or made read-only by their owner. Each is refused when opened, named
// with the engine's reason, at start-up, at sign-in and in a query, and the
// file is left exactly as it was.
#include "core/DataFolder.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "support/TestDatabase.h"
#include "users/Session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

class DbFilesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    static QByteArray digest(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
    // A real company database of the program, to damage.
    QString goodCopy(const QString& name)
    {
        const QString source = t->db().qdb().databaseName();
        t->db().exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const QString target = t->home() + "/DB/" + name;
        QFile::remove(target);
        return QFile::copy(source, target) ? target : QString();
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
    }
    void cleanup() { t.reset(); }

    void unusableFilesAreRefusedAndLeftAlone_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated") << "truncated" << "database disk image is malformed";
        QTest::newRow("not a database") << "junk" << "file is not a database";
        QTest::newRow("read-only") << "readonly" << "attempt to write a readonly database";
    }
    void unusableFilesAreRefusedAndLeftAlone()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        // A folder with a space and Turkish letters in its name.
        QVERIFY(QDir().mkpath(t->home() + "/DB/Şube Ğ"));
        const QString file = goodCopy("Şube Ğ/" + damage + ".sqlite");
        QVERIFY(!file.isEmpty());
        if (damage == "truncated") {
            QFile f(file);
            QVERIFY(f.resize(f.size() / 2));
        } else if (damage == "junk") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("Bu bir veritabanı değil, bir mektup.\n").repeated(200));
        } else {
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        const QByteArray before = digest(file);
        const QString cs = "driver=QSQLITE;file=" + file;

        // The connection.
        TMorvianDB db("damaged");
        db.setConnectionString(cs);
        QVERIFY(!db.open());
        QCOMPARE(db.lastError().kind, SqlErrorClass::DatabaseFile);
        QVERIFY2(db.lastError().message.contains(file), qPrintable(db.lastError().message));
        QVERIFY2(db.lastError().message.contains(reason), qPrintable(db.lastError().message));

        // A query on it is reported, not taken for a lost connection.
        t->fsdm().explicitConnectionString = cs;
        t->db().close();
        t->prompt().messages.clear();
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, OpenSql("SELECT COUNT(*) FROM KISI"));
        QVERIFY(t->prompt().texts().join('|').contains(reason));

        // The sign-in stops with the file's name and the reason, instead of
        // "Wrong User Code !".
        const LoginResult r = SignIn(*FSDM, {"S", "", {}});
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(file) && r.message.contains(reason), qPrintable(r.message));

        // The start-up stops with it.
        t->fsdm().DB.close();
        t->prompt().messages.clear();
        QVERIFY(!t->fsdm().DataModuleCreate());
        QVERIFY(t->prompt().texts().join('|').contains(file));

        // Nothing was written to it, nor beside it.
        QCOMPARE(digest(file), before);
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QVERIFY2(!QFile::exists(file + suffix), suffix);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

QTEST_MAIN(DbFilesTest)
#include "test_dbfiles.moc"
