// Currencies and rates: the exact-day lookup and the database function, the
// bulletin choice by the clock, reading the central banks' bulletins from a
// local server, the transfer with its commission and half-even rounding,
// the refusals that write nothing, copying days, the lira converter and the
// rates job. Both engines; windows offscreen.
#include "core/Clock.h"
#include "core/Commands.h"
#include "framework/Desk.h"
#include "currency/BulletinChoice.h"
#include "currency/BulletinParser.h"
#include "currency/BulletinReader.h"
#include "currency/CurrencyWindows.h"
#include "currency/CurrencyList.h"
#include "currency/DecimalFigure.h"
#include "currency/HttpClient.h"
#include "core/RateLookup.h"
#include "currency/RateSettings.h"
#include "currency/RateTransfer.h"
#include "currency/RatesJob.h"
#include "currency/TFKurGir2.h"
#include "currency/TFWebKurOku.h"
#include "currency/TFWebKurOkuKKTC.h"
#include "currency/TFYTLCevir.h"
#include "framework/WindowOpener.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// Serves fixed answers by path on 127.0.0.1, one request per connection.
class FixtureServer : public QObject {
public:
    // The path must match the request exactly, so a test picks success or failure by inserting or
    // removing one entry before the window or job runs.
    QHash<QString, QByteArray> pages;   // path -> body (200); others 404
    // Paths in the order they were requested, with those answered 404 included. A test that
    // compares the whole list therefore also proves that no further address was tried.
    QStringList asked;

    FixtureServer()
    {
        // No port is given, so the system picks a free one; base() can tell the address only after
        // this call.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // drained until it returns null.
            while (QTcpSocket* s = server.nextPendingConnection()) {
                // The socket is the context object of this connection, so the lambda goes away
                // together with the socket it captured.
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in pieces. The bytes are collected per socket, and
                    // nothing is answered until the blank line that ends the HTTP headers is
                    // there.
                    buffers[s] += s->readAll();
                    if (!buffers[s].contains("\r\n\r\n"))
                        return;
                    // The request line has the form "GET /kurlar/today.xml HTTP/1.1", so the
                    // second word is the path. value(1) gives an empty array for a line without
                    // blanks, which then ends in a 404 instead of an index error.
                    const QList<QByteArray> line = buffers[s].left(buffers[s].indexOf("\r\n")).split(' ');
                    const QString path = QString::fromLatin1(line.value(1));
                    asked << path;
                    const bool found = pages.contains(path);
                    const QByteArray body = found ? pages.value(path) : QByteArray("not here");
                    // Content-Length is counted from the body in bytes, so pages with Turkish
                    // letters in UTF-8 are announced with their true length.
                    s->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                             + QByteArray("Content-Type: text/xml\r\nConnection: close\r\nContent-Length: ")
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closing this way first sends what is still waiting to be written; an abort
                    // here could cut off the answer.
                    s->disconnectFromHost();
                    // The map is keyed by the socket's address in memory. Without the removal, a
                    // later socket created at the same address would start with an old request in
                    // its buffer.
                    buffers.remove(s);
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // There is no slash at the end, so the callers add paths that begin with one.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

private:
    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> buffers;
};

// A port on which nothing listens.
quint16 closedPort()
{
    // Listening for a moment makes the system hand out a free port number. Once closed, a
    // connection to it is refused at once, so the "unreachable" case needs no waiting for a
    // timeout.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// A file that can't be opened gives an empty array. The tests then fail at parsing or at the
// comparison of the rates, not here.
QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(MORVIAN_TEST_DATA "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Turns a database value into text for comparison. A value that is no amount becomes "null", which
// keeps a missing rate apart from a stored zero, shown as "0.0000".
QString money(const QVariant& v)
{
    const auto m = Money::fromVariant(v);
    return m ? m->toString() : QStringLiteral("null");
}

// One line of the TCMB page as the page-text reader expects it: the four
// figures at characters 45, 58, 76 and 87 (from 1), eleven wide.
QString pageLine(const QString& code, const QStringList& figures)
{
    // The padding only fills up and never cuts. "USD/TRY  1 " has 11 characters and is filled to
    // 44, so the first figure begins at character 45 and ends at 55; the line is then filled to 57
    // for the second figure at 58.
    QString line = (code + QStringLiteral("/TRY  1 ")).leftJustified(44, u' ');
    const int starts[4] = {45, 58, 76, 87};
    for (int k = 0; k < 4; ++k) {
        line = line.leftJustified(starts[k] - 1, u' ');
        // A missing or empty figure still takes its eleven blanks, so the figures after it keep
        // their places.
        line += figures.value(k).leftJustified(11, u' ');
    }
    return line;
}

Session& s() { return FSDM->session; }

// A dialog as the opener runs it: modal, so that closing does not free it.
template <class W>
std::unique_ptr<W> modalWindow()
{
    // The caller's unique_ptr stays the owner, so the tests can still read the result and the
    // labels of a window that has closed itself.
    auto w = std::make_unique<W>();
    w->setWindowModality(Qt::ApplicationModal);
    return w;
}

// The day of both bulletin fixtures, and the working day before kTuesday, which the tests use as
// today. The rates stored for Tuesday come from Monday's bulletin.
const QDate kMonday(2026, 12, 14);
const QDate kTuesday(2026, 12, 15);

} // namespace

// Qt Test calls init() and cleanup() around each test function and each of its data rows, so every
// case starts with its own database, server and clock setting. No test may count on rows or
// settings left by another.
class TestCurrency : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<FixtureServer> server;
    // Shared with the application through setAppClock, so that the tested code reads this fixed
    // time and not the time of the machine.
    std::shared_ptr<FixedClock> clock;

    TMorvianDB& db() { return t->db(); }
    int count(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first().toInt(); }
    // Counts over all days and currencies, so an unchanged number shows that nothing was written
    // under another date either.
    int rateRows() { return count(QStringLiteral("SELECT COUNT(*) FROM DOVIZISL")); }
    // The two bank rates are stored as NULL unless given, and MBEFALIS is never filled here. A
    // failed insert leaves only this helper, as QVERIFY2 returns from the function it stands in;
    // the test itself goes on, already marked as failed.
    void addRate(const QDate& day, const QString& code, double k1, double k2, double k3, double k4,
                 const QVariant& bankSelling = {}, const QVariant& banknoteSelling = {})
    {
        const SqlResult r = db().exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR2, KUR3, KUR4, "
                                                     "MBDOVSATIS, MBEFSATIS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                      {Dialect::toDb(day), code, k1, k2, k3, k4, bankSelling, banknoteSelling});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // The stored rates of a day and currency: KUR1..KUR4, MBDOVSATIS,
    // MBEFALIS, MBEFSATIS as four-decimal texts.
    QStringList storedRates(const QDate& day, const QString& code)
    {
        // The range runs from the day to just before the next one, so a row is found whatever time
        // of day its TARIH may carry.
        const SqlResult r = db().exec(QStringLiteral("SELECT KUR1, KUR2, KUR3, KUR4, MBDOVSATIS, MBEFALIS, MBEFSATIS "
                                                     "FROM DOVIZISL WHERE TARIH >= ? AND TARIH < ? AND KODU = ?"),
                                      {Dialect::toDb(day), Dialect::toDb(day.addDays(1)), code});
        // Anything but exactly one row gives a text such as "rows: 2". The comparison in the test
        // then fails with the cause in its message, and a missing or doubled row can't pass for
        // rates.
        if (r.rows.size() != 1)
            return {QStringLiteral("rows: %1").arg(r.rows.size())};
        QStringList out;
        for (const QVariant& v : r.rows[0])
            out << money(v);
        return out;
    }
    // Writes the addresses into the settings table, so that windows, job and direct reader calls,
    // which take them from there, stay on the local machine. Must run after the database and the
    // server exist, and again when a test wants another base.
    void pointBanksAtServer(const QString& base)
    {
        WriteConfig(QStringLiteral("Kur Oku"), QStringLiteral("TCMB Gunluk Kur Web Sayfasi"), base + QStringLiteral("/kurlar/today.html"));
        WriteConfig(QStringLiteral("Kur Oku"), QStringLiteral("TCMB Gunluk Kur Ana Url"), base + QStringLiteral("/kurlar/"));
        WriteConfig(QStringLiteral("Kur Oku"), QStringLiteral("KKTCTCMB Gunluk Kur Web Sayfa"), base + QStringLiteral("/kur/gunluk.xml"));
        WriteConfig(QStringLiteral("Kur Oku"), QStringLiteral("KKTCTCMB Gunluk Kur Web Sayfasi"), base);
    }
    void setNow(const QDate& d, const QTime& time) { clock->set(QDateTime(d, time)); }
    // Runs the job through the command table, as the command line would, and returns its exit
    // status. In these tests 0 means written, 1 refused because of the day or existing rows, and 2
    // an unusable source or date; -1 tells that the job isn't registered.
    int runJob(const QStringList& options)
    {
        const CommandSpec* spec = FindCommand(CommandKind::Job, QStringLiteral("rates"));
        if (!spec)
            return -1;
        QCommandLineParser parser;
        parser.addOptions(spec->options);
        // parse() takes the first string as the program name, so one must be given. Unlike
        // process(), it doesn't end the program on a wrong option, which would stop the whole test
        // run.
        parser.parse(QStringList{QStringLiteral("morvian-spa")} + options);
        CommandContext ctx(parser, {}, &t->fsdm());
        return spec->run(ctx);
    }

private slots:
    // Registered once for the whole run; runJob() finds the job by its name only after this.
    void initTestCase() { RegisterRatesJob(); }
    void init()
    {
        // The database comes first, since the session and the settings written below are reached
        // through it.
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserLevel = 7;
        s().StdListRecordCount = QStringLiteral("1000");
        // 16:00 lies after 15:30, so for Tuesday the dated bulletin of Monday is chosen, not the
        // current page. That is why the pages below carry Monday's date in their paths.
        clock = std::make_shared<FixedClock>(QDateTime(kTuesday, QTime(16, 0)));
        setAppClock(clock);
        s().ProgramDate = kTuesday;
        server = std::make_unique<FixtureServer>();
        // The paths must be just what the address functions build for 14.12.2026. No current page
        // is served, so a reader that falls back to it gets a 404 unless the test adds one.
        server->pages.insert(QStringLiteral("/kurlar/202612/14122026.xml"), fixture(QStringLiteral("tcmb-20261214.xml")));
        server->pages.insert(QStringLiteral("/kur2026/kur14122026.xml"), fixture(QStringLiteral("kktc-20261214.xml")));
        pointBanksAtServer(server->base());
    }
    void cleanup()
    {
        // The clock is global and outlives the test object, so the system clock is put back for
        // whatever runs next.
        server.reset();
        t.reset();
        setAppClock(std::make_shared<SystemClock>());
    }

    // ------------------------------------------------------------ lookups

    void rateLookups_data()
    {
        // Each row asks three ways for a rate: GetRate, CheckedRate and the database function. The
        // first two use the kind, the function uses the number, so the kind and the number of a
        // row need not mean the same column.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("getRate");     // GetRate
        QTest::addColumn<QString>("checked");     // CheckedRate, "none" when it refuses
        QTest::addColumn<int>("number");          // FNGET_KUR's rate number
        QTest::addColumn<QString>("function");    // FNGET_KUR, "null" for none
        const QDate d2(2026, 1, 2), d3(2026, 1, 3), d5(2026, 1, 5);
        QTest::newRow("exact day") << "USD" << "KUR1" << d2 << "30.1000" << "30.1000" << 1 << "30.1000";
        QTest::newRow("empty kind reads KUR3") << "USD" << "" << d2 << "30.3000" << "30.3000" << 3 << "30.3000";
        QTest::newRow("KUR5 reads MBDOVSATIS") << "USD" << "KUR5" << d2 << "30.5000" << "30.5000" << 2 << "30.2000";
        // The kind is written in small letters here, which pins that the case of the letters
        // doesn't matter.
        QTest::newRow("KUR7 reads MBEFSATIS") << "USD" << "kur7" << d2 << "30.7000" << "30.7000" << 4 << "30.4000";
        // ALIS is no column. It stands for the setting "Standart Kur Tipi", which the test sets to
        // KUR2, hence 30.2000.
        QTest::newRow("ALIS reads the standard kind") << "USD" << "ALIS" << d2 << "30.2000" << "30.2000" << 1 << "30.1000";
        // The three part ways on a day without a row: GetRate answers 1, CheckedRate refuses, and
        // the function goes back to the latest earlier day, here from 3 January to 2 January.
        QTest::newRow("day after: 1, latest before") << "USD" << "KUR1" << d3 << "1.0000" << "none" << 1 << "30.1000";
        QTest::newRow("later row") << "USD" << "KUR2" << d5 << "31.2000" << "31.2000" << 2 << "31.2000";
        // The local currency is worth 1 on any day asked here, though no row is stored for it, and
        // CheckedRate accepts that as a real answer.
        QTest::newRow("local currency") << "TL" << "KUR1" << d3 << "1.0000" << "1.0000" << 1 << "1.0000";
        QTest::newRow("empty code") << "" << "KUR1" << d3 << "1.0000" << "1.0000" << 1 << "1.0000";
        // With no earlier row to go back to, the function gives NULL and not 1.
        QTest::newRow("before any rate") << "USD" << "KUR1" << QDate(2025, 12, 31) << "1.0000" << "none" << 1 << "null";
        // A stored zero counts as no rate for GetRate and CheckedRate, while the function returns
        // the zero as it stands. Code that divides by the function's result has to expect it.
        QTest::newRow("zero rate") << "GBP" << "KUR1" << d2 << "1.0000" << "none" << 1 << "0.0000";
        // The function knows the numbers 1 to 4 for KUR1 to KUR4; here 5 gives NULL, although the
        // kind KUR5 has a meaning in the lookups above.
        QTest::newRow("rate number 5") << "USD" << "KUR1" << d2 << "30.1000" << "30.1000" << 5 << "null";
    }
    void rateLookups()
    {
        QFETCH(QString, code);
        QFETCH(QString, kind);
        QFETCH(QDate, day);
        QFETCH(QString, getRate);
        QFETCH(QString, checked);
        QFETCH(int, number);
        QFETCH(QString, function);
        WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Standart Kur Tipi"), QStringLiteral("KUR2"));
        addRate(QDate(2026, 1, 2), QStringLiteral("USD"), 30.1, 30.2, 30.3, 30.4, 30.5, 30.7);
        // No bank rates on this day, and none at all on 3 and 4 January, which gives the rows
        // above their gap.
        addRate(QDate(2026, 1, 5), QStringLiteral("USD"), 31.1, 31.2, 31.3, 31.4);
        addRate(QDate(2026, 1, 2), QStringLiteral("GBP"), 0, 0, 0, 0);
        QCOMPARE(GetRate(db(), code, kind, day).toString(), getRate);
        const RateAnswer answer = CheckedRate(db(), code, kind, day);
        QCOMPARE(answer.rate ? answer.rate->toString() : QStringLiteral("none"), checked);
        // A refusal must name the currency and the day, so that the user can tell which rate to
        // enter.
        if (!answer.rate)
            QVERIFY2(answer.message.contains(code) && answer.message.contains(day.toString("dd.MM.yyyy")),
                     qPrintable(answer.message));
        const SqlResult r = db().exec(QStringLiteral("SELECT FNGET_KUR(?, ?, ?)"),
                                      {Dialect::toDb(day), code.isEmpty() ? QVariant(QString("")) : code, number});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
        QCOMPARE(r.first().isNull() ? QStringLiteral("null") : money(r.first()), function);
    }

    // The function keeps the local currency while a statement runs; a
    // change of the setting counts from the next statement on.
    void theFunctionSeesANewLocalCurrency()
    {
        addRate(QDate(2026, 1, 2), QStringLiteral("USD"), 30.1, 30.2, 30.3, 30.4);
        const QString sql = QStringLiteral("SELECT FNGET_KUR(?, ?, 1)");
        const QVariantList binds = {Dialect::toDb(QDate(2026, 1, 2)), QStringLiteral("USD")};
        // This first call lets the function read the local currency, so the calls below would show
        // an old value if it were kept longer than one statement.
        QCOMPARE(money(db().exec(sql, binds).first()), QStringLiteral("30.1000"));
        // With USD as the local currency the same call gives 1, and the stored 30.1000 is no
        // longer looked at.
        WriteConfig(QStringLiteral("SPA"), QStringLiteral("Yerel Para Birimi"), QStringLiteral("USD"));
        QCOMPARE(money(db().exec(sql, binds).first()), QStringLiteral("1.0000"));
        // Another connection's change is seen too.
        TMorvianDB other(QStringLiteral("other"));
        other.setConnectionString(t->connectionString());
        // Written past WriteConfig and over a second connection, so nothing in this connection is
        // told of the change; the function can learn of it only from the table.
        QVERIFY(other.exec(QStringLiteral("UPDATE CONFIG SET VALUESTR = 'TL' WHERE SECTIONSTR = 'SPA' AND KEYNAME = 'Yerel Para Birimi'")).ok());
        QCOMPARE(money(db().exec(sql, binds).first()), QStringLiteral("30.1000"));
    }

    // The kind is used to pick a column, so it has to be one of the known names as a whole. The
    // second row begins with a valid name and must still be refused; in the third the kind is fine
    // and the setting behind it is not.
    void aKindThatNamesNoRateIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("standard");
        QTest::newRow("no such column") << "KUR9" << "KUR3";
        QTest::newRow("SQL in the kind") << "KUR1 FROM USER --" << "KUR3";
        QTest::newRow("SQL in the setting") << "ALIS" << "ID FROM DOVIZ; DROP TABLE DOVIZ";
    }
    void aKindThatNamesNoRateIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, standard);
        WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Standart Kur Tipi"), standard);
        addRate(QDate(2026, 1, 2), QStringLiteral("USD"), 30.1, 30.2, 30.3, 30.4);
        // The two lookups refuse in different ways: CheckedRate returns an answer without a rate,
        // GetRate shows a message and ends the running action with AbortFlowException.
        QVERIFY(!CheckedRate(db(), QStringLiteral("USD"), kind, QDate(2026, 1, 2)).rate);
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, GetRate(db(), QStringLiteral("USD"), kind, QDate(2026, 1, 2)));
        QVERIFY(t->prompt().texts().last().startsWith(QStringLiteral("Geçersiz kur tipi")));
        // The last data row carries a DROP TABLE for this table in the setting; the table still
        // being there shows that the text was not run.
        QVERIFY(db().tableExists(QStringLiteral("DOVIZ")));
    }

    // ------------------------------------------------------------ bulletin choice and figures

    void bulletinChoice_data()
    {
        // "current" tells whether the bank's current page is read instead of a dated one. It is
        // expected only when the wanted day is today, a working day, and the clock stands before
        // 15:30.
        QTest::addColumn<QDate>("wanted");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("bulletin");
        QTest::addColumn<bool>("current");
        const QDate fri(2026, 12, 11), sat(2026, 12, 12), sun(2026, 12, 13);
        // The three rows around 15:30 give three different answers: before it, Monday's bulletin
        // from the current page; at 15:30 itself, the dated one of the same day; after it,
        // Monday's dated one. A change to the comparison with the time will show here.
        QTest::newRow("today before 15:30") << kTuesday << QDateTime(kTuesday, QTime(15, 29)) << kMonday << true;
        QTest::newRow("today at 15:30") << kTuesday << QDateTime(kTuesday, QTime(15, 30)) << kTuesday << false;
        QTest::newRow("today after 15:30") << kTuesday << QDateTime(kTuesday, QTime(15, 31)) << kMonday << false;
        // The day before a Monday is the Friday, so the weekend is skipped: 14 December leads to
        // 11 December.
        QTest::newRow("Monday before 15:30") << kMonday << QDateTime(kMonday, QTime(9, 0)) << fri << true;
        QTest::newRow("Monday after 15:30") << kMonday << QDateTime(kMonday, QTime(15, 31)) << fri << false;
        // On a weekend the dated bulletin of Friday is taken even before 15:30, so the time has no
        // say.
        QTest::newRow("Saturday") << sat << QDateTime(sat, QTime(10, 0)) << fri << false;
        QTest::newRow("Sunday") << sun << QDateTime(sun, QTime(10, 0)) << fri << false;
        // The wanted day isn't today, so the clock at 10:00 doesn't lead to the current page.
        QTest::newRow("a past Monday") << QDate(2026, 12, 7) << QDateTime(kTuesday, QTime(10, 0)) << QDate(2026, 12, 4) << false;
        QTest::newRow("a past Wednesday") << QDate(2026, 12, 9) << QDateTime(kTuesday, QTime(10, 0)) << QDate(2026, 12, 8) << false;
    }
    void bulletinChoice()
    {
        QFETCH(QDate, wanted);
        QFETCH(QDateTime, now);
        QFETCH(QDate, bulletin);
        QFETCH(bool, current);
        const BulletinChoice c = ChooseBulletin(wanted, now);
        QCOMPARE(c.day, bulletin);
        QCOMPARE(c.current, current);
        RateSettings st = ReadRateSettings(FSDM->DB);
        if (!current) {
            // For 14.12.2026 the addresses end in /kurlar/202612/14122026.xml and
            // /kur2026/kur14122026.xml: one bank's folder is year and month, the other's the year
            // alone.
            QCOMPARE(TcmbAddress(st, c), server->base() + "/kurlar/" + bulletin.toString("yyyyMM") + "/"
                                             + bulletin.toString("ddMMyyyy") + ".xml");
            QCOMPARE(KktcAddress(st, c), server->base() + "/kur" + bulletin.toString("yyyy") + "/kur"
                                             + bulletin.toString("ddMMyyyy") + ".xml");
        } else {
            // The setting written in init() ends in today.html, yet the address expected for
            // reading ends in today.xml.
            QCOMPARE(TcmbAddress(st, c), server->base() + "/kurlar/today.xml");
        }
    }

    // The rounding works on the digits of the text. 9.99305 has no exact binary form, so a double
    // would lie a little beside the half and the rule for exact halves could not be kept.
    void figuresRoundHalfEvenOnTheirText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("value");
        // The digit before the 5 is 0 and even, so it stays: 9.9930. In the next row it is 1 and
        // odd, so 10.11515 goes up to 10.1152.
        QTest::newRow("exact half to even (down)") << "9.99305" << 4 << "9.9930";
        QTest::newRow("exact half to even (up)") << "10.11515" << 4 << "10.1152";
        // The digits after the 5 count: 1.2345001 is more than half, so it goes up to 1.235
        // although the 4 is even.
        QTest::newRow("just over half") << "1.2345001" << 3 << "1.2350";
        // The value is rounded to the wanted places but printed with four, so 2.34 appears as
        // 2.3400.
        QTest::newRow("two places") << "2.345" << 2 << "2.3400";
        QTest::newRow("two places up") << "2.355" << 2 << "2.3600";
        // The last kept digit is an odd 9, so it goes up and the carry runs through all places to
        // 10.0000.
        QTest::newRow("carry") << "9.99995" << 4 << "10.0000";
        // Comma and point both serve as the decimal mark, and blanks are dropped even between the
        // digits.
        QTest::newRow("comma mark, blanks") << " 34, 56 " << 4 << "34.5600";
        QTest::newRow("whole") << "12.5" << 0 << "12.0000";
        // A setting that is no number falls back to a usable count of places; 1.23456 then gives
        // 1.2346.
        QTest::newRow("no decimals setting") << "1.23456" << RateDecimals("x") << "1.2346";
        // Two marks are refused rather than read as a thousands mark and a decimal mark, since a
        // wrong guess would store a rate a thousand times off.
        QTest::newRow("two marks") << "1.234,5" << 4 << "none";
        QTest::newRow("letters") << "12a" << 4 << "none";
        QTest::newRow("empty") << "" << 4 << "none";
    }
    void figuresRoundHalfEvenOnTheirText()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(QString, value);
        const auto m = ReadFigure(text, decimals);
        // An unreadable figure gives no value at all, never a zero that could be stored as a rate.
        QCOMPARE(m ? m->toString() : QStringLiteral("none"), value);
    }

    // The three parsers give the same structure. Figures stay as the text found in the bulletin;
    // rounding and refusing a bad figure come later, so an empty figure here isn't an error.
    void xmlAndPageTextParse()
    {
        const ParsedBulletin xml = ParseTcmbXml(fixture(QStringLiteral("tcmb-20261214.xml")));
        QVERIFY(xml.ok());
        QCOMPARE(xml.date, kMonday);
        QStringList codes;
        for (const CurrencyFigures& c : xml.currencies)
            codes << c.code;
        QCOMPARE(codes, QStringList({"USD", "EUR", "SAR"}));   // JPY is not read
        // All five decimals are still there; the rounding to four belongs to the transfer.
        QCOMPARE(xml.currencies[0].banknoteSelling, QStringLiteral("10.11515"));
        QVERIFY(xml.currencies[2].banknoteBuying.isEmpty());

        RateSettings st = ReadRateSettings(FSDM->DB);
        const QString page = QStringLiteral("<html><head><title>Kurlar</title></head><body><pre>\n"
                                            "Tarih: 14.12.2026  Bülten No: 2026/236\n")
                             + pageLine("USD", {"10.0000", "10.1000", "9.9930", "10.1152"}) + "\n"
                             + pageLine("EUR", {"36.5012", "36.5670", "", ""}) + "\n"
                             + pageLine("RUB", {"0.3500", "0.3600", "", ""}) + "\n</pre></body></html>";
        // The EUR line has blanks in place of its banknote figures. They must come out empty and
        // must not pull in text from a neighbouring column.
        const ParsedBulletin text = ParseTcmbPageText(page, st);
        QVERIFY(text.ok());
        QCOMPARE(text.date, kMonday);
        QCOMPARE(text.currencies.size(), 2);   // RUB is not read from the page
        QCOMPARE(text.currencies[0].forexBuying, QStringLiteral("10.0000"));
        QCOMPARE(text.currencies[0].banknoteSelling, QStringLiteral("10.1152"));
        QCOMPARE(text.currencies[1].forexSelling, QStringLiteral("36.5670"));
        QVERIFY(text.currencies[1].banknoteBuying.isEmpty());

        const ParsedBulletin kktc = ParseKktcXml(fixture(QStringLiteral("kktc-20261214.xml")));
        QVERIFY(kktc.ok());
        QCOMPARE(kktc.date, kMonday);
        QCOMPARE(kktc.currencies.size(), 2);
        QCOMPARE(kktc.currencies[1].code, QStringLiteral("GBP"));
        // The Northern Cyprus bulletin writes a decimal comma, which the parser leaves in place
        // and ReadFigure accepts.
        QCOMPARE(kktc.currencies[1].forexBuying, QStringLiteral("43,1000"));

        // A parser must report what is no bulletin, and one without its day too, because the day
        // is what guards against storing the wrong bulletin.
        QVERIFY(!ParseTcmbXml("<html>not a bulletin").ok());
        QVERIFY(!ParseKktcXml("<KURLAR><Resmi_Kur><Sembol>USD</Sembol></Resmi_Kur></KURLAR>").ok());   // no day
    }

    // ------------------------------------------------------------ transfer

    void commission_data()
    {
        QTest::addColumn<QString>("commission");
        QTest::addColumn<bool>("included");
        QTest::addColumn<bool>("onBanknotes");
        QTest::addColumn<QStringList>("banknotes");   // BB, BS
        QTest::addColumn<QString>("kur1");
        QTest::addColumn<QString>("kur2");
        // Included means that the buying rate is divided: 10.0000 / 1.03 = 9.7087. The selling
        // rate is multiplied: 10.1000 * 1.03 = 10.4030.
        QTest::newRow("included") << "3" << true << false << QStringList{"9.9", "10.2"} << "9.7087" << "10.4030";
        // Deducted takes the percentage off the buying rate: 10.0000 * 0.97 = 9.7000. The selling
        // rate is the same as in the row above.
        QTest::newRow("deducted") << "3" << false << false << QStringList{"9.9", "10.2"} << "9.7000" << "10.4030";
        QTest::newRow("decimal percentage") << "2.5" << true << false << QStringList{"", ""} << "9.7561" << "10.3525";
        // The base is now the banknote pair: 9.9 / 1.03 = 9.6117 and 10.2 * 1.03 = 10.5060.
        QTest::newRow("on banknotes") << "3" << true << true << QStringList{"9.9", "10.2"} << "9.6117" << "10.5060";
        // Without banknote figures the calculation falls back to the forex pair, so a currency
        // such as SAR still gets its KUR1 and KUR2.
        QTest::newRow("on banknotes, none given") << "3" << true << true << QStringList{"", ""} << "9.7087" << "10.4030";
        QTest::newRow("no commission") << "0" << true << false << QStringList{"", ""} << "10.0000" << "10.1000";
    }
    void commission()
    {
        QFETCH(QString, commission);
        QFETCH(bool, included);
        QFETCH(bool, onBanknotes);
        QFETCH(QStringList, banknotes);
        QFETCH(QString, kur1);
        QFETCH(QString, kur2);
        // The settings are changed in this copy alone and handed to the transfer; the table of
        // settings stays as it is.
        RateSettings st = ReadRateSettings(FSDM->DB);
        st.commission = commission;
        st.commissionIncluded = included;
        st.commissionOnBanknotes = onBanknotes;
        const TransferResult r = TransferTcmbRates(
            db(), kTuesday, {{"USD", "", "10.0000", "10.1000", banknotes[0], banknotes[1]}}, st);
        QVERIFY2(r.ok(), qPrintable(r.message));
        const QStringList rates = storedRates(kTuesday, QStringLiteral("USD"));
        QCOMPARE(rates.mid(0, 2), QStringList({kur1, kur2}));
        // KUR3, KUR4 and MBDOVSATIS hold the bank's own figures, whatever the commission: buying,
        // buying and selling.
        QCOMPARE(rates.mid(2, 3), QStringList({"10.0000", "10.0000", "10.1000"}));

        // The Northern Cyprus reader: a whole percentage, always included.
        QVERIFY(db().exec("DELETE FROM DOVIZISL").ok());
        // The rows are deleted first because this transfer leaves a currency alone that the day
        // already has; the check would otherwise read the rates of the TCMB transfer.
        const TransferResult k = TransferKktcRates(db(), kTuesday, {{"USD", "ABD DOLARI", "10.0000", "10.1000", "", ""}}, st);
        QVERIFY2(k.ok(), qPrintable(k.message));
        const bool whole = commission == u"3" || commission == u"0";
        const QString expectedKur1 = commission == u"0" ? "10.0000" : "9.7087";
        // 2.5 gives 9.7087 here, the same as 3, so the percentage is rounded to a whole one before
        // use. The "deducted" row gives 9.7087 too, as this transfer doesn't look at that setting.
        QCOMPARE(storedRates(kTuesday, QStringLiteral("USD")).first(), whole ? expectedKur1 : QStringLiteral("9.7087"));
    }

    // The TCMB window reads the dated bulletin of the day before and writes
    // it, with the boxes, the rounding and the KUR3 copy.
    void bankWindowWritesTheFixtureDay()
    {
        WriteConfig(QStringLiteral("Kur"), QStringLiteral("KUR3 Yerine Kullanılacak Kur Tipi"), QStringLiteral("MBDOVSATIS"));
        addRate(kTuesday, QStringLiteral("TL"), 1, 1, 1, 1);   // the local currency's row does not count
        auto w = modalWindow<TFWebKurOku>();
        QCOMPARE(w->dtp1->date(), kTuesday);
        w->show();
        // Reading goes over the network, so the test waits. The window starts on its own when
        // shown and closes itself with Accepted once the rates are written.
        QTRY_COMPARE(w->result(), int(QDialog::Accepted));
        // One request in all: the dated bulletin was found, so the current page was not asked for.
        QCOMPARE(server->asked, QStringList({"/kurlar/202612/14122026.xml"}));
        // Box 3 is the banknote buying rate. It shows the bank's text with five decimals, while
        // the row below holds the rounded 9.9930.
        QCOMPARE(w->box("USD", 3)->text(), QStringLiteral("9.99305"));
        QCOMPARE(w->LMesaj->text(), QStringLiteral("15.12.2026 Tarihli Kurlar Aktarıldı."));
        QCOMPARE(t->prompt().texts(), QStringList({"15.12.2026 Tarihli Kurlar Aktarılacaktır; Onaylayınız."}));
        // USD, the euro under the list's euro code, SAR without banknotes; the
        // KUR3 of the day (the local row too) became MBDOVSATIS.
        QCOMPARE(storedRates(kTuesday, "USD"),
                 QStringList({"9.7087", "10.4030", "10.1000", "10.0000", "10.1000", "9.9930", "10.1152"}));
        // The bulletin's EUR is stored as EURO, the code of the currency list. 36.5012 / 1.03 =
        // 35.4381 and 36.5670 * 1.03 = 37.6640.
        QCOMPARE(storedRates(kTuesday, "EURO"),
                 QStringList({"35.4381", "37.6640", "36.5670", "36.5012", "36.5670", "36.4756", "36.6218"}));
        // Missing banknote figures are stored as NULL and not as zero.
        QCOMPARE(storedRates(kTuesday, "SAR"),
                 QStringList({"8.9886", "9.5532", "9.2750", "9.2583", "9.2750", "null", "null"}));
        // Three currencies of the bulletin and the row of the local currency added above.
        QCOMPARE(rateRows(), 4);
        // The currency list holds all eight codes after the run, though the bulletin gave rates
        // for just two of them.
        QCOMPARE(count("SELECT COUNT(*) FROM DOVIZ WHERE KODU IN ('USD','GBP','CHF','DKK','SEK','NOK','SAR','RUB')"), 8);
        QCOMPARE(db().exec("SELECT ADI FROM DOVIZ WHERE KODU = 'SAR'").first().toString(), QStringLiteral("SUUDI ARABISTAN RIYALI"));
        QVERIFY(w->Web->toPlainText().contains(QStringLiteral("36.5670")));

        // A second transfer onto the day is refused.
        auto again = modalWindow<TFWebKurOku>();
        again->show();
        // Now rows of foreign currencies are there, so the day counts as filled, unlike before
        // with the local currency's row alone.
        QTRY_VERIFY(t->prompt().texts().contains(QStringLiteral("Bu Tarihte Kur Zaten Var Öncelikle Bu Kayıtları Siliniz!")));
        QCOMPARE(rateRows(), 4);
    }

    // Render the bank window with its boxes filled (the transfer declined).
    void bankWindowPicture()
    {
        // Declining keeps the window open with its boxes filled, which the picture and the second
        // half of the test need.
        t->prompt().answers = {PromptAnswer::No};
        auto w = modalWindow<TFWebKurOku>();
        w->show();
        // A filled box is the sign that the reading has ended, as the window doesn't close in this
        // case.
        QTRY_COMPARE(w->box("EUR", 1)->text(), QStringLiteral("36.5012"));
        QVERIFY(w->isVisible());
        QCOMPARE(rateRows(), 0);
        QVERIFY(!w->PBBekle->isVisible());
        // The engine is part of the name, so the runs on the two engines don't overwrite each
        // other's picture.
        const QString file = QDir::temp().filePath(QStringLiteral("TFWebKurOku-%1.png").arg(testEngine()));
        QVERIFY(w->grab().save(file));
        qInfo() << "picture:" << file;
        // The date changed after reading: the boxes are not written under it.
        w->dtp1->setDate(kTuesday.addDays(1));
        // The prepared No is taken away, so that the refusal below comes from the check of the
        // date and not from a declined question.
        t->prompt().answers = {};
        w->BtnKurAktar->click();
        QVERIFY(t->prompt().texts().last().contains(QStringLiteral("15.12.2026 tarihi için okundu")));
        QCOMPARE(rateRows(), 0);
    }

    // Status 1 stands for a sound source that doesn't fit the day, status 2 for a source that
    // can't be reached or read. Whoever schedules the job can tell by it whether the rates were
    // there already.
    void failuresWriteNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("written") << "" << 0 << "";
        QTest::newRow("unreachable") << "closed port" << 2 << "Sayfa Açılamadı";
        QTest::newRow("bulletin of another day") << "other day" << 1 << "14.12.2026 tarihli bülten gerekiyor";
        QTest::newRow("malformed bulletin") << "malformed" << 2 << "Kur bülteni okunamadı";
        QTest::newRow("malformed figure") << "bad figure" << 2 << "EUR kuru okunamadı";
        QTest::newRow("already there") << "already" << 1 << "Bu Tarihte Kur Zaten Var";
        QTest::newRow("Northern Cyprus") << "kktc" << 0 << "";
        QTest::newRow("Northern Cyprus, other day") << "kktc other day" << 1 << "tarihli bülten gerekiyor";
    }
    // The rates job, and the same refusals in the readers.
    void failuresWriteNothing()
    {
        QFETCH(QString, setup);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QByteArray tcmb = fixture(QStringLiteral("tcmb-20261214.xml"));
        const QString dated = QStringLiteral("/kurlar/202612/14122026.xml");
        if (setup == u"closed port")
            pointBanksAtServer(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        // With the dated page gone the reader gets a 404 and turns to the current page. That one
        // is dated 15.12. while the 14th is needed, so it is refused by the date inside it.
        if (setup == u"other day") {
            // No dated bulletin: the current page answers with another day's.
            server->pages.remove(dated);
            server->pages.insert(QStringLiteral("/kurlar/today.xml"), QByteArray(tcmb).replace("14.12.2026", "15.12.2026"));
        }
        if (setup == u"malformed")
            server->pages.insert(dated, "<html><body>Bakım çalışması</body></html>");
        // One bad figure of the euro refuses the whole bulletin. The USD figures are readable, yet
        // the row count must stay as it was, so no half-filled day arises.
        if (setup == u"bad figure")
            server->pages.insert(dated, QByteArray(tcmb).replace("36.5670", "36,56.70"));
        // One currency is enough to make the day count as filled, even one that the TCMB fixture
        // doesn't bring.
        if (setup == u"already")
            addRate(kTuesday, QStringLiteral("GBP"), 40, 41, 42, 43);
        if (setup.startsWith(u"kktc"))
            WriteConfig(QStringLiteral("Kur Oku"), QStringLiteral("Kurlar KKTC Merkez Bankasina Gore"), QStringLiteral("1"));
        // The address is the right one here and the date inside the bulletin is not, so the reader
        // must trust the content and not the file name.
        if (setup == u"kktc other day")
            server->pages.insert(QStringLiteral("/kur2026/kur14122026.xml"),
                                 fixture(QStringLiteral("kktc-20261214.xml")).replace("14.12.2026", "11.12.2026"));
        // Counted after the setup, so the row of the "already" case is part of it.
        const int before = rateRows();
        const QDateTime now(kTuesday, QTime(16, 0));
        NetworkHttpClient http;
        // Reads without writing. It uses the same moment as the fixed clock, so the job below
        // chooses the same bulletin.
        const BulletinRead read = ReadBulletin(http, ReadRateSettings(FSDM->DB), kTuesday, now);
        // In the "already" case the reading succeeds and the refusal comes later from the job, so
        // there is no message to compare here.
        if (!reason.isEmpty() && !read.ok())
            QVERIFY2(read.message.contains(reason), qPrintable(read.message));

        QCOMPARE(runJob({QStringLiteral("--date"), QStringLiteral("2026-12-15")}), status);
        if (status == 0) {
            // USD, EUR and SAR from the one bank, USD and GBP from the other.
            QCOMPARE(rateRows(), setup.startsWith(u"kktc") ? 2 : 3);
            QCOMPARE(storedRates(kTuesday, "USD").mid(0, 2), QStringList({"9.7087", "10.4030"}));
            // Run again: already there.
            QCOMPARE(runJob({QStringLiteral("--date"), QStringLiteral("2026-12-15")}), 1);
        } else {
            QCOMPARE(rateRows(), before);
        }
        // The job takes its date as 2026-12-15; the Turkish form ends with status 2, whatever the
        // source would have given.
        QCOMPARE(runJob({QStringLiteral("--date"), QStringLiteral("15.12.2026")}), 2);
    }

    void northernCyprusWindowAddsWhatIsMissing()
    {
        WriteConfig(QStringLiteral("Kur Oku"), QStringLiteral("Kurlar KKTC Merkez Bankasina Gore"), QStringLiteral("1"));
        // Four plainly different rates, so that an overwritten row would be noticed at once.
        addRate(kTuesday, QStringLiteral("USD"), 1, 2, 3, 4);
        auto w = modalWindow<TFWebKurOkuKKTC>();
        w->show();
        QTRY_COMPARE(w->DBGrid->rowCount(), 2);
        // The grid shows the figure as the bulletin has it, with its comma and before any
        // rounding.
        QCOMPARE(w->DBGrid->item(1, 2)->text(), QStringLiteral("43,1000"));
        // Unlike the TCMB window, this one waits for the button and stays open afterwards, and a
        // day that has some rows is completed rather than refused.
        w->BtnKurAktar->click();
        QVERIFY(w->isVisible());
        QCOMPARE(storedRates(kTuesday, "USD").first(), QStringLiteral("1.0000"));   // left alone
        // 43.1000 / 1.03 = 41.8447 and 43.3000 * 1.03 = 44.5990. KUR3 is the buying rate here, as
        // no other kind is set for it.
        QCOMPARE(storedRates(kTuesday, "GBP"),
                 QStringList({"41.8447", "44.5990", "43.1000", "43.1000", "43.3000", "43.0000", "43.4000"}));
        QCOMPARE(db().exec("SELECT ADI FROM DOVIZ WHERE KODU = 'GBP'").first().toString(), QStringLiteral("INGILIZ STERLINI"));
        QCOMPARE(w->LMesaj->text(), QStringLiteral("15.12.2026 Tarihli Kurlar Aktarıldı."));
    }

    // ------------------------------------------------------------ daily rate window

    void dailyRateWindowCopiesAndShowsAWeek()
    {
        // A week of rates: USD every day, EURO on the last day only.
        for (int i = 0; i < 7; ++i)
            addRate(QDate(2026, 12, 8).addDays(i), "USD", 34 + i * 0.1, 35 + i * 0.1, 34.5 + i * 0.1, 34.5 + i * 0.1,
                    34.6 + i * 0.1);
        // Stored for Monday alone, so finding EURO in the list later leads straight to Monday's
        // row.
        addRate(kMonday, "EURO", 36.1, 37.2, 36.5, 36.5, 36.6);
        addRate(kTuesday, "USD", 40, 41, 42, 43);   // today has USD already
        auto w = std::make_unique<TFKurGir2>();
        w->show();
        QCoreApplication::processEvents();
        QCOMPARE(w->SDTP1->date(), kTuesday);
        // The window opens on today alone, which has one row; the week is in the table but not in
        // the list.
        QCOMPARE(w->tDBG->recordCount(), 1);
        QVERIFY(count("SELECT COUNT(*) FROM DOVIZ WHERE KODU IN ('TL', 'USD', 'EURO', 'GBP')") == 4);

        // F2 on today's row: refused.
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(t->prompt().texts().last(), QStringLiteral("Kurları almak istediğiniz güne gidiniz!"));

        // The week, newest first; F2 on Monday's row copies only EURO to today.
        w->SDTP1->setDate(QDate(2026, 12, 8));
        // Setting the date is followed by this call before the list is checked. The end of the
        // range still stands on Tuesday.
        w->Filitrele();
        // The list loads its rows in parts, so all are fetched before they are counted: seven of
        // USD, one of EURO and Tuesday's USD make nine.
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 9);
        QVERIFY(w->tDBG->locate(QStringLiteral("KODU"), QStringLiteral("EURO")));
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(t->prompt().texts().last(), QStringLiteral("14.12.2026 Tarihli Kurları Bugüne Kopyalamak İstiyor musunuz ?"));
        QCOMPARE(storedRates(kTuesday, "USD").first(), QStringLiteral("40.0000"));
        // F2 carries over KUR1 to KUR4. Monday's EURO row has 36.6 in MBDOVSATIS, and the copy has
        // none.
        QCOMPARE(storedRates(kTuesday, "EURO"), QStringList({"36.1000", "37.2000", "36.5000", "36.5000", "null", "null", "null"}));

        // F4 from the bar's first day (8.12) to the 9th: USD is there already.
        QTest::keyClick(w.get(), Qt::Key_F4);
        QCOMPARE(t->prompt().texts().last(), QStringLiteral("Kurlar Kopyalanacak. 08.12.2026 >> 09.12.2026 Emin misiniz?"));
        // Still one row: a currency that the target day has already is skipped, so a repeated F4
        // makes no doubles.
        QCOMPARE(count("SELECT COUNT(*) FROM DOVIZISL WHERE TARIH >= ? AND TARIH < ?",
                       {Dialect::toDb(QDate(2026, 12, 9)), Dialect::toDb(QDate(2026, 12, 10))}), 1);
        // ...and from the 14th to the 15th: only EURO would be new, and it is there now.
        w->SDTP1->setDate(kMonday);
        QTest::keyClick(w.get(), Qt::Key_F4);
        // USD from the setup and EURO from the F2 above.
        QCOMPARE(count("SELECT COUNT(*) FROM DOVIZISL WHERE TARIH >= ? AND TARIH < ?",
                       {Dialect::toDb(kTuesday), Dialect::toDb(kTuesday.addDays(1))}), 2);
        // A next day without rows gets all seven rates.
        w->SDTP1->setDate(kTuesday);
        QTest::keyClick(w.get(), Qt::Key_F4);
        // The last three are empty because Tuesday's USD row has no bank rates itself.
        QCOMPARE(storedRates(kTuesday.addDays(1), "USD"), QStringList({"40.0000", "41.0000", "42.0000", "43.0000", "null", "null", "null"}));

        w->SDTP1->setDate(QDate(2026, 12, 8));
        w->SDTP2->setDate(kTuesday);
        w->Filitrele();
        w->resize(1100, 520);
        QCoreApplication::processEvents();
        const QString file = QDir::temp().filePath(QStringLiteral("TFKurGir2-%1.png").arg(testEngine()));
        QVERIFY(w->grab().save(file));
        qInfo() << "picture:" << file;
    }

    // F3 opens the reader of the bank the settings name, which reads and
    // writes the day's rates; the list then shows them.
    void readFromTheBank_data()
    {
        // The expected codes are in alphabetical order, to match the sorted list at the end.
        QTest::addColumn<QString>("northernCyprus");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("TCMB") << "0" << QStringList({"EURO", "SAR", "USD"});
        QTest::newRow("KKTC") << "1" << QStringList({"GBP", "USD"});
    }
    void readFromTheBank()
    {
        QFETCH(QString, northernCyprus);
        QFETCH(QStringList, codes);
        // F3 opens the reader by its class, so the windows must be registered before the key is
        // pressed.
        RegisterCurrencyWindows();
        for (const char* cls : {"TFDoviz", "TFKurGir2", "TFWebKurOku", "TFWebKurOkuKKTC", "TFYTLCevir"})
            QVERIFY(findWindowClass(QString::fromLatin1(cls)));
        // Grants all rights, so that opening a window doesn't depend on the rows of a rights
        // table. The hook is global and is taken back after F3.
        formHooks().hasRight = [](const QString&, const QString&, QChar) { return true; };
        WriteConfig(QStringLiteral("Kur Oku"), QStringLiteral("Kurlar KKTC Merkez Bankasina Gore"), northernCyprus);
        auto w = std::make_unique<TFKurGir2>();
        w->show();
        QCoreApplication::processEvents();
        // This must be queued before the key press. F3 runs the reader as a modal dialog and
        // doesn't return until it closes, so the lambda works inside the dialog's own event loop;
        // without it the test would hang.
        if (northernCyprus == u"1") {
            // The Northern Cyprus reader stays open until closed.
            QTimer::singleShot(0, [] {
                QTRY_VERIFY(qobject_cast<TFWebKurOkuKKTC*>(QApplication::activeModalWidget()));
                auto* reader = qobject_cast<TFWebKurOkuKKTC*>(QApplication::activeModalWidget());
                QTRY_COMPARE(reader->DBGrid->rowCount(), 2);
                reader->BtnKurAktar->click();
                // Ends the modal loop and lets the key press below return. The TCMB reader needs
                // no such help, as it closes itself after writing.
                reader->close();
            });
        }
        QTest::keyClick(w.get(), Qt::Key_F3);
        formHooks().hasRight = nullptr;
        QStringList listed;
        w->tDBG->fetchAll();
        for (int i = 0; i < w->tDBG->recordCount(); ++i)
            listed << w->tDBG->value(i, w->tDBG->fieldIndex(QStringLiteral("KODU"))).toString();
        // The order in the list isn't what this test is about, so it is taken out of the
        // comparison.
        listed.sort();
        QCOMPARE(listed, codes);
    }

    void liraConverter_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("other");
        // A million old lira make one new: 1234567 is 1.234567 and rounds to 1,23. In the next row
        // 1235000 is the exact half 1.235 and gives 1,24.
        QTest::newRow("below half") << "ETL" << "1234567" << "1,23";
        QTest::newRow("half") << "ETL" << "1235000" << "1,24";
        // The way back multiplies by a million and writes points between the thousands, with a
        // comma as the decimal mark on input.
        QTest::newRow("to old") << "EYTL" << "1,5" << "1.500.000";
        // Text that is no number leaves the other box empty instead of showing a zero.
        QTest::newRow("not a number") << "ETL" << "abc" << "";
    }
    void liraConverter()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, other);
        const int before = rateRows();
        TFYTLCevir w;
        w.setWindowModality(Qt::ApplicationModal);
        w.show();
        QLineEdit* source = box == u"ETL" ? w.ETL : w.EYTL;
        QLineEdit* target = box == u"ETL" ? w.EYTL : w.ETL;
        source->setFocus();
        QTest::keyClicks(source, typed);
        // The Return key starts the conversion; typing alone isn't relied on here.
        QTest::keyClick(source, Qt::Key_Return);
        QCOMPARE(target->text(), other);
        // The typed text is selected afterwards, so the next amount can be typed over it.
        QVERIFY(source->hasSelectedText() || typed.isEmpty());
        QCOMPARE(rateRows(), before);   // converted in memory
    }
};

// Creates the QApplication that the windows need. The moc file is included below because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestCurrency)
#include "test_currency.moc"
