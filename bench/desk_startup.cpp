// Whole-process start-up of a desk, on SQLite and (with MORVIAN_TEST_PG) on
// PostgreSQL:
//   - from starting the process to the login window painted, on a database
//     whose once-only schema work is done;
//   - from pressing "Tamam" in the login to the main window's check-in page
//     painted with 1,000 open visits listed;
// each with the number of SQL statements the path sent.
//
// Without --child the program prepares a data folder and a database per
// engine, then starts itself again as a child for every measured run: the
// child runs the desk exactly as the program does (RunDesk) and a small
// driver signs in as S and opens the check-in page, printing time stamps.
// Arguments of Google Benchmark (from scripts/bench.sh) are ignored.
#include "Desk.h"
#include "DeskScript.h"

#include "core/DataFolder.h"
#include "core/Dialect.h"
#include "core/Secrets.h"
#include "framework/Desk.h"
#include "core/TDDSet.h"
#include "core/TMorvianDB.h"
#include "app/TFMain.h"
#include "users/Session.h"
#include "users/TFLogin.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace morvian;

namespace {

constexpr int kVisits = 1000;
const char* kPassword = "Bench-2026";

qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void mark(const char* what, qint64 extra = -1)
{
    std::printf("%s %lld %llu %lld\n", what, static_cast<long long>(nowUs()),
                static_cast<unsigned long long>(TMorvianDB::statementsRun()), static_cast<long long>(extra));
    std::fflush(stdout);
}

// ---------------------------------------------------------------- child

// Signs in as S when the login has painted, opens the check-in page after
// the start-up, and ends the process when the visits have painted.
void scriptTheDesk()
{
    DeskScript script;
    script.login = [](TFLogin* login) {
        mark("LOGIN");
        login->EUserKodu->setText(QStringLiteral("S"));
        login->ESifre->setText(QString::fromLatin1(kPassword));
        login->ESifre->setFocus();
        mark("SIGNIN");
        QTimer::singleShot(5000, qApp, [] {
            // A question or message the run did not expect: say what it was
            // rather than wait for ever.
            if (QWidget* m = QApplication::activeModalWidget()) {
                std::fprintf(stderr, "stuck at %s:", m->metaObject()->className());
                for (QLabel* l : m->findChildren<QLabel*>())
                    std::fprintf(stderr, " [%s]", l->text().toLocal8Bit().constData());
                std::fprintf(stderr, "\n");
                std::exit(3);
            }
        });
        login->BtnOk->click();
    };
    static TFMain* main = nullptr;
    script.signedIn = [](TFMain* m) {
        main = m;
        if (main)
            main->PCMain->setCurrentWidget(main->TSGirisCikis);
    };
    script.paintedAfterSignIn = [](QObject* painted) {
        static bool done = false;
        if (!done && main && painted == main->DBGGiris->viewport() && main->tDBG->recordCount() > 0) {
            done = true;
            mark("VISITS", main->tDBG->recordCount());
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
    };
    InstallDeskScript(std::move(script));
}

// The data a measured desk finds: S with a password, members, their open
// visits, and payments that give some of them a balance.
int seed(int& argc, char** argv, const DeskOptions& o)
{
    QApplication app(argc, argv);
    DataFolder::resolve(o.home);
    TFSDM fsdm;
    CurrentDesk currentDesk(fsdm);
    fsdm.explicitConnectionString = o.connectionString;
    if (!fsdm.DataModuleCreate())
        return 1;
    TMorvianDB& db = fsdm.DB;
    // The first sign-in makes S (without a password); the seed gives it one.
    SignIn(*FSDM, {QStringLiteral("S"), QString(), QString()});
    if (!db.exec(QStringLiteral("UPDATE \"USER\" SET SIFRESI = ?, SIFRESIFRELI = 1, SIFREDEGISMELI = 0 WHERE KODU = 'S'"),
                 {Secrets::hashPassword(QString::fromLatin1(kPassword))})
             .ok())
        return 1;
    if (db.exec(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS")).first().toInt() >= kVisits)
        return 0;
    static const char* names[] = {"Ayşe", "Burak", "Cem", "Deniz", "Elif", "Fırat", "Gül", "Hakan"};
    static const char* surnames[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Öztürk"};
    db.beginTransaction();
    const QDate today = QDate::currentDate();
    for (int i = 1; i <= kVisits; ++i) {
        db.exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, DTARIHI) VALUES (?, ?, ?, ?, ?)"),
                {i, QString::fromUtf8(names[i % 8]), QString::fromUtf8(surnames[i % 6]), QStringLiteral("K%1").arg(i),
                 Dialect::toDb(QDate(1970 + i % 40, 1 + i % 12, 1 + i % 28))});
        const QVariant at = Dialect::toDb(QDateTime(today, QTime(6, 0).addSecs(i * 30)));
        db.exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, ANAHTARNO, KARTNO, ADISOYADI) "
                               "VALUES (?, ?, ?, 'GIRIS', ?, ?, ?)"),
                {i, at, at, QString::number(i), QStringLiteral("K%1").arg(i),
                 QString::fromUtf8(names[i % 8]) + QLatin1Char(' ') + QString::fromUtf8(surnames[i % 6])});
        // Three payment rows a member: one due, one paid, one not due yet.
        for (int k = 0; k < 3; ++k)
            db.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID, ISLEM, GERCEK, TARIH, TAHSILAT, GELIR, ISLEMTIPI) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {i, QStringLiteral("Ödeme"), k == 1 ? 1 : 0, Dialect::toDb(today.addDays(k == 2 ? 20 : -5)),
                     100.0 * (1 + i % 5), i % 4 == 0 ? 80.0 : 0.0, i % 3});
    }
    return db.commit() ? 0 : 1;
}

// ---------------------------------------------------------------- parent

struct Run {
    double toLoginMs = 0, toVisitsMs = 0;
    quint64 loginStatements = 0, visitStatements = 0;
    qint64 rows = 0;
};

bool runChild(const QString& self, const QStringList& args, Run* out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 start = nowUs();
    p.start(self, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "child failed (%d): %s\n", p.exitCode(), p.readAllStandardError().constData());
        return false;
    }
    if (!out)
        return true;
    qint64 login = 0, signin = 0, visits = 0;
    quint64 sLogin = 0, sSignin = 0, sVisits = 0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 4)
            continue;
        if (f[0] == "LOGIN")
            login = f[1].toLongLong(), sLogin = f[2].toULongLong();
        else if (f[0] == "SIGNIN")
            signin = f[1].toLongLong(), sSignin = f[2].toULongLong();
        else if (f[0] == "VISITS")
            visits = f[1].toLongLong(), sVisits = f[2].toULongLong(), out->rows = f[3].toLongLong();
    }
    if (!login || !visits) {
        std::fprintf(stderr, "child did not reach the visits: %s\n", p.readAllStandardError().constData());
        return false;
    }
    out->toLoginMs = (login - start) / 1000.0;
    out->toVisitsMs = (visits - signin) / 1000.0;
    out->loginStatements = sLogin;
    out->visitStatements = sVisits - sSignin;
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int measure(const QString& self, const QString& engine, const QString& connection, int runs)
{
    QTemporaryDir home;
    QStringList base{QStringLiteral("--home"), home.path()};
    if (!connection.isEmpty())
        base << QStringLiteral("--connection") << connection;
    // The first start does the once-only schema work, the seed gives the
    // data, one unmeasured run writes what a first window writes.
    if (!runChild(self, QStringList{QStringLiteral("--seed")} + base, nullptr))
        return 1;
    Run warm;
    if (!runChild(self, QStringList{QStringLiteral("--child")} + base, &warm))
        return 1;
    std::vector<double> login, visits;
    Run last;
    for (int i = 0; i < runs; ++i) {
        if (!runChild(self, QStringList{QStringLiteral("--child")} + base, &last))
            return 1;
        login.push_back(last.toLoginMs);
        visits.push_back(last.toVisitsMs);
    }
    const auto [lmin, lmax] = std::minmax_element(login.begin(), login.end());
    const auto [vmin, vmax] = std::minmax_element(visits.begin(), visits.end());
    std::printf("%-8s  start-up to login   median %7.1f ms  (min %7.1f, max %7.1f)  %4llu statements\n",
                engine.toLatin1().constData(), median(login), *lmin, *lmax,
                static_cast<unsigned long long>(last.loginStatements));
    std::printf("%-8s  login to visits     median %7.1f ms  (min %7.1f, max %7.1f)  %4llu statements, %lld rows read\n",
                engine.toLatin1().constData(), median(visits), *vmin, *vmax,
                static_cast<unsigned long long>(last.visitStatements), static_cast<long long>(last.rows));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    DeskOptions options;
    bool child = false, seeding = false;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--child"))
            child = true;
        else if (!std::strcmp(argv[i], "--seed"))
            seeding = true;
        else if (!std::strcmp(argv[i], "--home") && i + 1 < argc)
            options.home = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--connection") && i + 1 < argc)
            options.connectionString = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strncmp(argv[i], "--benchmark_filter=", 19)
                 && !QRegularExpression(QString::fromLocal8Bit(argv[i] + 19)).match(QStringLiteral("DeskStartup")).hasMatch())
            return 0;   // scripts/bench.sh asked for another topic
    }
    if (seeding)
        return seed(argc, argv, options);
    if (child) {
        scriptTheDesk();
        return RunDesk(argc, argv, options);
    }

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("Desk start-up, whole process, %d runs after one unmeasured run, %d open visits\n", runs, kVisits);
    int rc = measure(self, QStringLiteral("sqlite"), QString(), runs);
    const QString pg = qEnvironmentVariable("MORVIAN_TEST_PG");
    if (!pg.isEmpty() && rc == 0) {
        // A company schema of its own, new at every run of the measurement.
        TMorvianDB admin(QStringLiteral("deskbench-admin"));
        admin.setConnectionString(ConnectionString::parse(pg));
        if (admin.open()) {
            admin.exec(QStringLiteral("SET client_min_messages TO WARNING"));
            admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS deskbench CASCADE"));
        }
        admin.close();
        rc = measure(self, QStringLiteral("pg"), pg + QStringLiteral(";schema=deskbench"), runs);
    }
    return rc;
}
