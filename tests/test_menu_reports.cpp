// The main menu's reports over one club: members with birthdays and
// wedding days around today, contracts ending, renewed and ended, a spa
// customer, a double membership, the day's visits and the account's
// planned payments. Each report is taken as a process (the report job, its
// PDF read back with pdftotext) and through the menu entry (the prepared
// pages), for today and for the day after; the list right refuses; an
// English session prints the English copy. Both engines.
#include "app/TFMain.h"
#include "core/Clock.h"
#include "core/ConnectionString.h"
#include "core/IniFile.h"
#include "core/Rights.h"
#include "core/Settings.h"
#include "members/contracts/ContractSchemaObjects.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "reports/MenuReportRun.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRunner.h"
#include "reports/TFPreview.h"
#include "reports/menu/MenuReports.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QBuffer>
#include <QPainter>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// The expected ages, days left and days overdue in cases() are worked out from this date. Moving
// it means recalculating those numbers and the dates in club().
const QDate kToday(2026, 12, 15);

// Dates go through Dialect, so the same fixture rows can be bound on either engine.
QVariant day(int y, int m, int d) { return Dialect::toDb(QDate(y, m, d)); }

// A report's text as lines of words (tabs and runs of blanks between).
QStringList wordsOf(const QString& line)
{
    // Skipping empty parts matters because column layout indents and pads the lines; without it
    // the padding would yield empty words.
    return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// What a report must show: "Name=word;word" rows (the line with the name
// holds each word), names it must not show, and texts anywhere in it.
struct Expect {
    // A row without "=" asks just for a line holding the name. The name is everything before the
    // first "=", and the words after it may stand in any order on the line.
    QStringList rows;
    QStringList absent;
    QStringList texts;
};

// Returns the first mismatch as a readable message, or an empty string when everything holds. Rows
// are tested first, then the absent names, then the free texts.
QString check(const QStringList& lines, const Expect& e)
{
    const QString all = lines.join(QLatin1Char('\n'));
    // Runs of blanks and line breaks become single blanks here, so an expected text such as "Üye
    // sayısı: 7" matches however wide the gaps between its words are.
    const QString flat = wordsOf(all).join(QLatin1Char(' '));
    for (const QString& row : e.rows) {
        const QString name = row.section(QLatin1Char('='), 0, 0);
        const QStringList words = row.section(QLatin1Char('='), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // The first line containing the name decides; a later line with the same name is not
        // looked at. A name that also occurs in a heading would therefore pick the wrong line.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(name); });
        if (line == lines.end())
            return QStringLiteral("no line with ") + name + QStringLiteral(" in:\n") + all;
        // Values are compared as whole words, so an expected "0" is not satisfied by "S-105" or
        // "150,00", and "16" is not found inside "2016".
        const QStringList have = wordsOf(*line);
        for (const QString& w : words)
            if (!have.contains(w))
                return QStringLiteral("the line of %1 lacks %2: %3").arg(name, w, *line);
    }
    // Absent names are plain substrings of the whole text, so "Cem" rules out "Cem Şahin" anywhere
    // in the report, headings included.
    for (const QString& name : e.absent)
        if (all.contains(name))
            return name + QStringLiteral(" should not be listed:\n") + all;
    for (const QString& text : e.texts)
        if (!flat.contains(text))
            return QStringLiteral("missing \"%1\" in:\n%2").arg(text, all);
    return QString();
}

} // namespace

// Lets Expect travel through the QVariant-based columns of addColumn and QFETCH. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Expect)

class TestMenuReports : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Filled by the preview hook. throughMenu() empties it before triggering an entry and leaves
    // the one report in it, so a test can go on to use previews[0].
    QList<PreparedReport> previews;

    // init() sets the group, user and level in this session again for every run, but not the
    // language. A test that changes the language has to put it back itself.
    Session& s() { return FSDM->session; }
    // A failing statement is recorded with its SQL text, but QVERIFY2 returns from this helper
    // alone, so the calling test runs on.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = t->db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message + QStringLiteral(" / ") + sql));
    }
    // The card number is 1000 plus the id, which is why the lists are expected to show 1001 for
    // Ayşe and 1008 for Hakan. The id also ends the phone number, padded to two digits: 7 gives
    // "07".
    void member(int id, const QString& first, const QString& last, const QVariant& born, const QVariant& wed,
                const QString& sex, int vip = 0, const QVariant& mid = {})
    {
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, KARTNO, ADI, SOYADI, DTARIHI, EVLILIKT, CINSIYETI, VIP, MID, CEP, "
                            "AKTIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
             {id, QString::number(1000 + id), first, last, born, wed, sex, vip, mid, QStringLiteral("0555 000 00 %1").arg(id, 2, 10, QLatin1Char('0'))});
    }
    // The start date is bound twice, as the contract date and as the start of the term. A null
    // actual leaves the planned end in force; a non-null second makes it a double membership. Note
    // that the second member is the last parameter but the third bind.
    void contract(int id, int member, int type, const QVariant& from, const QVariant& to, const QVariant& actual = {},
                  const QVariant& second = {})
    {
        exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, DOUBLE_UYEID, UTIPID, SOZLESMENO, SOZLESMETARIHI, "
                            "BTARIH, STARIH, FIILI_BTARIH, TUTAR, DOVIZ, AKTIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1200, 'TL', 1)"),
             {id, member, second, type, QStringLiteral("S-%1").arg(id), from, from, to, actual});
    }
    void types()
    {
        // The lengths 12 and 6 are what the duration statistics group by: contracts of type 1 are
        // expected under "12 Aylık" and those of type 2 under "6 Aylık".
        exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI, SURESI, SURETURU) VALUES (1, 'Fitness Yıllık', 12, 30)"));
        exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI, SURESI, SURETURU) VALUES (2, 'Havuz', 6, 30)"));
    }

    // The branch whose name and logo head every list.
    void branch()
    {
        QImage logo(240, 120, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so the background must be filled before anything
        // is drawn on it.
        logo.fill(Qt::white);
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x1d, 0x6f, 0xa5));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(10, 10, 100, 100));
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(44);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(10, 10, 100, 100), Qt::AlignCenter, QStringLiteral("MF"));
        p.setPen(QColor(0x1d, 0x6f, 0xa5));
        f.setPixelSize(30);
        p.setFont(f);
        p.drawText(QRectF(118, 10, 120, 100), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Moda"));
        // Painting is finished before the image is encoded below; the painter must not still be
        // active on it.
        p.end();
        QByteArray png;
        // The PNG is encoded into memory, so it can be bound as a blob without a temporary file.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        // The branch name is looked up again in the text of the members list, so changing it here
        // means changing that expectation too.
        exec(QStringLiteral("INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI, LOGO) VALUES (1, 'MODA', 'Morvian Fitness Moda', ?)"),
             {png});
    }

    // The club of the lists (today 15.12.2026).
    void club()
    {
        // The branch and the types go in first; the contracts below refer to type ids 1 and 2.
        branch();
        types();
        // Ayşe turns 36 today. Her tenth wedding anniversary is five days away, so the wedding
        // list must still say 9 completed years.
        member(1, QStringLiteral("Ayşe"), QStringLiteral("Demir"), day(1990, 12, 15), day(2016, 12, 20), QStringLiteral("K"), 1);
        // Burak's birthday is tomorrow: he is 40 on the 15th and 41 on the 16th, which shows that
        // age is counted in completed years to the report's day.
        member(2, QStringLiteral("Burak"), QStringLiteral("Kaya"), day(1985, 12, 16), {}, QStringLiteral("E"));
        // Cem's anniversary is today, giving 16 years, and 15 when the report is run the day
        // before. His birthday is in November, so he stays off the December list.
        member(3, QStringLiteral("Cem"), QStringLiteral("Şahin"), day(1992, 11, 30), day(2010, 12, 15), QStringLiteral("E"));
        member(4, QStringLiteral("Deniz"), QStringLiteral("Yıldız"), day(2000, 1, 5), {}, QStringLiteral("K"));
        // The last argument, MID 7, is what sets Elif apart from the others. She counts among the
        // 8 members and the birthdays, but the renewal, ending and ended lists must leave her out.
        member(5, QStringLiteral("Elif"), QStringLiteral("Öztürk"), day(1995, 12, 1), {}, QStringLiteral("K"), 0, 7);
        member(6, QStringLiteral("Fatma"), QStringLiteral("Koç"), day(1980, 10, 10), {}, QStringLiteral("K"));
        member(7, QStringLiteral("Gökhan"), QStringLiteral("Aydın"), {}, day(2000, 11, 1), QStringLiteral("E"));
        // Hakan has no dates and no contract of his own; he is reached through Gökhan's double
        // membership 108.
        member(8, QStringLiteral("Hakan"), QStringLiteral("Er"), {}, {}, QStringLiteral("E"));
        // Ayşe alone gets address data. The address list must still count 8, so members with empty
        // address columns may not drop out of it.
        exec(QStringLiteral("UPDATE UYEKART SET EVADRES = ?, EVILCE = ?, EVIL = ?, EVTEL = ?, CALFIRMA = ?, ISADRES = ?, "
                            "ISILCE = ?, ISIL = ?, EMAIL = ? WHERE UYEID = 1"),
             {QStringLiteral("Caferağa Mah. Moda Cad. No: 12 D: 4"), QStringLiteral("Kadıköy"), QStringLiteral("İstanbul"),
              QStringLiteral("0216 000 00 01"), QStringLiteral("Deniz Yazılım A.Ş."), QStringLiteral("Büyükdere Cad. No: 100"),
              QStringLiteral("Şişli"), QStringLiteral("İstanbul"), QStringLiteral("ayse@ornek.test")});
        contract(101, 1, 1, day(2026, 1, 1), day(2026, 12, 31));                        // 16 days left
        contract(102, 2, 1, day(2025, 1, 1), day(2025, 12, 31));                        // ended, renewed by
        contract(103, 2, 1, day(2026, 1, 1), day(2027, 6, 30));                         // 197 days left
        // The planned end is 1 December but the actual end is 30 November. The expected 15 days
        // come from the actual end; the planned one would give 14.
        contract(104, 3, 2, day(2025, 6, 1), day(2026, 12, 1), day(2026, 11, 30));      // ended 15 days ago
        // Zero days left counts as still ending, not as ended: this contract is in F201 today and
        // moves to F202 with 1 day tomorrow.
        contract(105, 4, 1, day(2026, 10, 1), day(2026, 12, 15));                       // ends today
        contract(106, 5, 2, day(2026, 6, 1), day(2026, 12, 20));                        // a spa customer
        // Together with 108 this marks the upper edge of the 0 to 30 day window: 30 days is
        // listed, 31 is not.
        contract(107, 6, 1, day(2026, 1, 15), day(2027, 1, 14));                        // 30 days left
        contract(108, 7, 2, day(2026, 1, 16), day(2027, 1, 15), {}, 8);                 // 31 days, with Hakan
        // The entry time sits on the dialect's fixed time-of-day date, while the exit time further
        // down carries the date of the visit. The visits report has to print both as plain times,
        // 09:05 and 10:35.
        const QVariant in = Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), QTime(9, 5)));
        const QVariant later = Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), QTime(11, 40)));
        exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, ANAHTARNO, CIKISSAAT) VALUES (1, ?, ?, 'GIRIS', 'A7', ?)"),
             {Dialect::toDb(kToday), in, Dialect::toDb(QDateTime(kToday, QTime(10, 35)))});
        // No exit time is stored, so Burak is the one visitor counted as still inside.
        exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, ANAHTARNO) VALUES (2, ?, ?, 'GIRIS', 'B3')"),
             {Dialect::toDb(kToday), later});
        // A visit of the day before, which the report for the 15th must leave out.
        exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, CIKISSAAT) VALUES (3, ?, ?, 'GIRIS', ?)"),
             {day(2026, 12, 14), in, Dialect::toDb(QDateTime(QDate(2026, 12, 14), QTime(10, 0)))});
        // Planned payments: unset GERCEK today, later today, due earlier;
        // paid; due tomorrow; a sale.
        const QString pay = QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, EVRAKNO, ISLEM, TAHSILAT, GELIR, GERCEK, ISLEMTIPI, DOVIZ) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, 1, 'TL')");
        // A null GERCEK must count as unpaid, just like the 0 in the next rows.
        exec(pay, {1, Dialect::toDb(kToday), QStringLiteral("E-1"), QStringLiteral("Ödeme"), 150, 0, QVariant()});
        // Due at 14:30 while the test's clock stands at 10:00. It must be listed as 0 days
        // overdue, so the due date is compared by day and not by time.
        exec(pay, {4, Dialect::toDb(QDateTime(kToday, QTime(14, 30))), QStringLiteral("E-4"), QStringLiteral("Ödeme"), 80, 0, 0});
        // 14 days overdue today and 15 tomorrow. The three open payments add up to 150 + 80 + 200
        // = 430.
        exec(pay, {2, day(2026, 12, 1), QStringLiteral("E-2"), QStringLiteral("Ödeme"), 200, 0, 0});
        exec(pay, {3, day(2026, 12, 10), QStringLiteral("E-3"), QStringLiteral("Ödeme"), 300, 0, 1});
        // Not due until tomorrow, when it raises the total from 430 to 550.
        exec(pay, {6, day(2026, 12, 16), QStringLiteral("E-6"), QStringLiteral("Ödeme"), 120, 0, 0});
        // Early enough and with GERCEK 0, but the amount is in GELIR and TAHSILAT is 0, so it must
        // not appear among the debtors.
        exec(pay, {7, day(2026, 12, 5), QStringLiteral("E-7"), QStringLiteral("Satış"), 0, 50, 0});
    }

    // The program started on the test's own database.
    void pointDataFolderAtTestDatabase()
    {
        // The report job is a separate process and cannot use the test's open connection. It finds
        // the database through this ini file, so the file must be written before the job starts.
        const ConnectionString cs = ConnectionString::parse(t->connectionString());
        IniFile::update(DatabaseIniPath(4096), [&](IniFile& ini) {
            // PostgreSQL settings go under the SQL Server keys: host and port are joined as
            // "host:port" in the server name. The database itself goes under "Kurulum Veritabanı",
            // while "Database Name" takes the schema; the two are easily swapped.
            if (cs.isPostgres()) {
                ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
                ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"),
                             cs.value(QStringLiteral("host")) + QLatin1Char(':') + cs.value(QStringLiteral("port")));
                ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), cs.value(QStringLiteral("user")));
                ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Kurulum Veritabanı"),
                             cs.value(QStringLiteral("dbname")));
                ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"),
                             cs.value(QStringLiteral("schema")));
            } else {
                ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
                ini.setValue(QStringLiteral("Fitness"), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/TEST.sqlite"));
            }
            return true;
        });
    }

    // The report job's PDF, read back; empty with the reason on failure.
    QStringList asProcess(const QString& design, const QDate& on, QString* failure)
    {
        const QString out = t->home() + QStringLiteral("/out-") + design + QStringLiteral(".pdf");
        QProcess p;
        // The fixed clock set in init() exists just in the test's own process, so the report's day
        // has to be handed over with --date.
        p.start(QStringLiteral(MORVIAN_EXE), {QStringLiteral("--home"), t->home(), QStringLiteral("--job"), QStringLiteral("report"),
                                              QStringLiteral("--design"), design, QStringLiteral("--out"), out,
                                              QStringLiteral("--date"), on.toString(Qt::ISODate)});
        p.waitForFinished(120000);
        if (p.exitCode() != 0) {
            *failure = QString::fromUtf8(p.readAllStandardError());
            return {};
        }
        // The PDF's first page as a picture, to look at.
        const QString pictures = qEnvironmentVariable("MORVIAN_REPORT_PNG");
        // The result of pdftoppm is ignored, so a failure to make the picture does not fail the
        // test.
        if (!pictures.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                           QStringLiteral("-singlefile"), out,
                                                           pictures + QStringLiteral("/pdf-") + design});
        QProcess text;
        // The -layout option keeps the columns of a table row on one text line, which check()
        // relies on to find a name and its values together. The final "-" sends the text to
        // standard output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out, QStringLiteral("-")});
        text.waitForFinished(60000);
        if (text.exitCode() != 0) {
            *failure = QStringLiteral("pdftotext: ") + QString::fromUtf8(text.readAllStandardError());
            return {};
        }
        return QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'));
    }

    // The menu entry's report: the pages the preview gets.
    QStringList throughMenu(TFMain& w, const QString& design, const QDate& on, QString* failure)
    {
        // The report takes its day from the application clock on this route, so the clock set in
        // init() is replaced for cases on another day.
        setAppClock(std::make_shared<FixedClock>(QDateTime(on, QTime(10, 0))));
        const MenuReport* entry = findMenuReport(design);
        QAction* a = entry ? w.menuAction(entry->menu + QLatin1Char('/') + entry->caption.trimmed()) : nullptr;
        // Triggering a disabled action does nothing, so that case is caught here with its own
        // message and does not end up as a missing preview.
        if (!a || !a->isEnabled()) {
            *failure = QStringLiteral("no enabled menu entry for ") + design;
            return {};
        }
        // The main window installs the desk's windows as the outputs: the
        // test's stand in for them.
        reportHooks().askChoice = [] { return ReportChoice::Screen; };
        reportHooks().preview = [this](const PreparedReport& r) { previews << r; };
        // Emptied first, so the count below belongs to this trigger alone. The action's handler
        // runs inside trigger(), so the report is there when the call returns.
        previews.clear();
        a->trigger();
        // Anything but exactly one preview is a failure. The prompt's texts are added because a
        // refusal or an error shows up there.
        if (previews.size() != 1) {
            *failure = QStringLiteral("no preview; messages: ") + t->prompt().texts().join(QLatin1Char('|'));
            return {};
        }
        // A design that names a field the data lacks says so in its notes.
        if (!previews[0].notes.isEmpty()) {
            *failure = design + QStringLiteral(": ") + previews[0].notes.join(QLatin1Char('|'));
            return {};
        }
        QStringList lines;
        for (int p = 0; p < previews[0].pageCount(); ++p)
            lines << previews[0].pageLines(p);
        return lines;
    }

    // One table serves both the process route and the menu route, so the two are held to the same
    // results. The values in a row follow the column order: design, day, expectation.
    static void cases()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QDate>("on");
        QTest::addColumn<Expect>("expect");
        const QDate tomorrow = kToday.addDays(1);
        // clang-format off
        QTest::newRow("members by type") << "F401.fr3" << kToday
            << Expect{{"Ayşe Demir=1001", "Hakan Er=1008"}, {}, {"Morvian Fitness Moda", "Fitness Yıllık", "Havuz", "Toplam üye sayısı: 8"}};
        QTest::newRow("addresses") << "F402.fr3" << kToday
            << Expect{{"Ayşe Demir=1001"}, {}, {"Moda Cad.", "Deniz Yazılım", "Toplam üye sayısı: 8"}};
        // The list covers the whole month: Elif's birthday on the 1st is past and still shown with
        // 31. The absent members were born in other months or have no birth date.
        QTest::newRow("birthdays, on Ayşe's and the day before Burak's") << "F403.fr3" << kToday
            << Expect{{"Ayşe Demir=15;36;VIP", "Burak Kaya=16;40", "Elif Öztürk=1;31"}, {"Cem", "Deniz", "Fatma", "Gökhan", "Hakan"},
                      {"Doğum Ayı: Aralık", "doğum günü olan üye sayısı: 3"}};
        QTest::newRow("birthdays, on Burak's") << "F403.fr3" << tomorrow
            << Expect{{"Ayşe Demir=36", "Burak Kaya=41"}, {"Cem"}, {"sayısı: 3"}};
        QTest::newRow("wedding days") << "F405.fr3" << kToday
            << Expect{{"Cem Şahin=15;16", "Ayşe Demir=20;9"}, {"Burak", "Gökhan", "Deniz"}, {"yıldönümü olan üye sayısı: 2"}};
        QTest::newRow("wedding days, the day before Cem's") << "F405.fr3" << kToday.addDays(-1)
            << Expect{{"Cem Şahin=15"}, {}, {}};
        // Burak appears once, with S-103, as his older S-102 is replaced by it. Gökhan and Hakan
        // share S-108 and both get a line. Eight members without Elif make 7.
        QTest::newRow("renewals, latest contract each") << "F406.fr3" << kToday
            << Expect{{"Cem Şahin=S-104;-15", "Deniz Yıldız=S-105;0", "Ayşe Demir=S-101;16", "Fatma Koç=S-107;30",
                       "Gökhan Aydın=S-108;31", "Hakan Er=S-108;31", "Burak Kaya=S-103;197"},
                      {"S-102", "Elif"}, {"Üye sayısı: 7"}};
        QTest::newRow("ending in 0 to 30 days") << "F201.fr3" << kToday
            << Expect{{"Deniz Yıldız=0", "Ayşe Demir=16", "Fatma Koç=30"}, {"Cem", "Burak", "Gökhan", "Hakan", "Elif"},
                      {"Üye sayısı: 3"}};
        // Days since the end are positive here: Cem shows 15, where the renewal list shows -15.
        // Burak's S-102 has ended too, but his running S-103 keeps him out.
        QTest::newRow("ended, the renewed member not") << "F202.fr3" << kToday
            << Expect{{"Cem Şahin=S-104;15"}, {"Burak", "Deniz", "Ayşe", "Elif"}, {"Üye sayısı: 1"}};
        QTest::newRow("ended, a day later") << "F202.fr3" << tomorrow
            << Expect{{"Cem Şahin=16", "Deniz Yıldız=1"}, {"Burak"}, {"Üye sayısı: 2"}};
        // This list works per contract, not per member, so both of Burak's appear and Elif's
        // counts as well, making 8. S-102 ended on 31.12.2025, 349 days before today.
        QTest::newRow("every contract") << "UyeTakip.fr3" << kToday
            << Expect{{"S-102=-349", "S-103=197"}, {}, {"Toplam sözleşme sayısı: 8", "Üyelik Tipi: Havuz"}};
        QTest::newRow("the day's visits") << "F-410.fr3" << kToday
            << Expect{{"Ayşe Demir=09:05;10:35;A7", "Burak Kaya=11:40;B3"}, {"Cem"}, {"Giriş sayısı: 2", "Hâlâ içeride: 1"}};
        QTest::newRow("debtors due today or earlier") << "F104.fr3" << kToday
            << Expect{{"Burak Kaya=01.12.2026;E-2;14;200,00", "Ayşe Demir=15.12.2026;E-1;0;150,00", "Deniz Yıldız=E-4;0;80,00"},
                      {"E-3", "E-6", "E-7"}, {"Ödenmemiş taksit sayısı: 3", "Toplam: 430,00"}};
        // Fatma's payment joins with 0 days, and the total becomes 200 + 150 + 80 + 120 = 550.
        QTest::newRow("debtors tomorrow") << "F104.fr3" << tomorrow
            << Expect{{"Fatma Koç=E-6;0", "Burak Kaya=15"}, {"E-3"}, {"Ödenmemiş taksit sayısı: 4", "Toplam: 550,00"}};
        // clang-format on
    }

    // The statistics view counts what runs by the engine's own day, so its
    // club's contracts run for years around any day the test may see.
    void statisticsClub()
    {
        branch();
        types();
        member(1, QStringLiteral("Ayşe"), QStringLiteral("Demir"), day(1990, 12, 15), {}, QStringLiteral("K"));
        // Burak is the one child among the members, so the "under 18" column holds a single 1, in
        // the group his contract falls into.
        member(2, QStringLiteral("Burak"), QStringLiteral("Kaya"), day(2015, 3, 1), {}, QStringLiteral("E"));
        member(3, QStringLiteral("Cem"), QStringLiteral("Şahin"), day(1992, 11, 30), {}, QStringLiteral("E"));
        // Deniz has no gender and is the one expected under "Belirtilmemiş".
        member(4, QStringLiteral("Deniz"), QStringLiteral("Yıldız"), day(2000, 1, 5), {}, QString());
        member(5, QStringLiteral("Elif"), QStringLiteral("Öztürk"), day(1995, 12, 1), {}, QStringLiteral("K"));
        contract(101, 1, 1, day(2020, 1, 1), day(2045, 12, 31));
        contract(102, 2, 1, day(2020, 1, 1), day(2045, 12, 31));
        // Both members count under Cem, the contract's first member: "Erkek" is Burak plus two for
        // this contract, 3 in all, though Elif is a woman.
        contract(103, 3, 2, day(2020, 1, 1), day(2045, 12, 31), {}, 5);   // counts two
        contract(104, 4, 2, day(2020, 1, 1), day(2045, 12, 31));
        // Ended in 2021, so it must not add to any group. Without it the running contracts give 1
        // + 1 + 2 + 1 = 5 members.
        contract(105, 5, 1, day(2019, 1, 1), day(2021, 12, 31));           // ended long ago
    }

private slots:
    void initTestCase()
    {
        // Registered once, ahead of the first init(), which creates the test database.
        registerMemberCardSchemaObjects();
        RegisterContractSchemaObjects();
    }
    // Qt Test runs this before every test function and every data row, so each row starts with a
    // fresh database and may insert the same ids again.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        s().GroupCode = QStringLiteral("GENEL");
        s().UserCode = QStringLiteral("ADMIN");
        s().UserLevel = 9;
        // The rights cache is a single instance that outlives the test database, so entries from
        // an earlier run are dropped here.
        RightsCache::instance().clear();
        setAppClock(std::make_shared<FixedClock>(QDateTime(kToday, QTime(10, 0))));
        previews.clear();
        reportHooks().askChoice = [] { return ReportChoice::Screen; };
        reportHooks().preview = [this](const PreparedReport& r) { previews << r; };
        pointDataFolderAtTestDatabase();
    }
    void cleanup()
    {
        // The hooks are shared by the whole process and one of them captures this object, so they
        // are replaced with empty defaults before the next run.
        reportHooks() = ReportHooks();
        t.reset();
        setAppClock(nullptr);
    }

    // Qt Test pairs this with asAProcess() by the _data suffix and calls the test once for each
    // row.
    void asAProcess_data() { cases(); }
    void asAProcess()
    {
        QFETCH(QString, design);
        QFETCH(QDate, on);
        QFETCH(Expect, expect);
        club();
        QString failure;
        const QStringList lines = asProcess(design, on, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString wrong = check(lines, expect);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void throughTheMenu_data() { cases(); }
    void throughTheMenu()
    {
        QFETCH(QString, design);
        QFETCH(QDate, on);
        QFETCH(Expect, expect);
        club();
        // The window is created once the session and the club's data are in place, and before
        // throughMenu() puts its hooks in.
        TFMain w;
        QString failure;
        const QStringList lines = throughMenu(w, design, on, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString wrong = check(lines, expect);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The first page as a picture, to look at.
        const QString dir = qEnvironmentVariable("MORVIAN_REPORT_PNG");
        // The file is named after the data row, with blanks turned into underscores and commas
        // dropped: "wedding days, the day before Cem's" becomes
        // "wedding_days_the_day_before_Cem's.png".
        if (!dir.isEmpty())
            renderReportPage(previews[0], 0, 110).save(dir + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag())
                                                           .replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char(','), QString())
                                                       + QStringLiteral(".png"));
    }

    void statistics_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QStringList>("rows");   // group=members,single,double,under 18,adults
        // clang-format off
        QTest::newRow("by duration") << "I100.fr3" << QStringList{"6 Aylık=3,1,1,0,3", "12 Aylık=2,2,0,1,1", "Toplam=5,3,1,1,4"};
        QTest::newRow("by type") << "I101.fr3" << QStringList{"Havuz=3,1,1,0,3", "Fitness Yıllık=2,2,0,1,1", "Toplam=5"};
        QTest::newRow("by gender") << "I102.fr3" << QStringList{"Erkek=3,1,1,1,2", "Kadın=1,1,0,0,1", "Belirtilmemiş=1,1,0,0,1", "Toplam=5"};
        // clang-format on
    }
    // Takes the same club through both routes in one test and holds both texts to the same rows.
    // The chart checks need the prepared pages, so they look at the menu's report alone.
    void statistics()
    {
        QFETCH(QString, design);
        QFETCH(QStringList, rows);
        statisticsClub();
        QString failure;
        const QStringList printed = asProcess(design, kToday, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        TFMain w;
        const QStringList shown = throughMenu(w, design, kToday, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        for (const QStringList& lines : {printed, shown}) {
            // The group's line: its name first, then the counts.
            for (const QString& row : rows) {
                const QString name = row.section(QLatin1Char('='), 0, 0);
                const QString counts = row.section(QLatin1Char('='), 1).replace(QLatin1Char(','), QLatin1Char(' '));
                const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
                    // Unlike check(), this wants the counts directly after the name and in order:
                    // "Havuz=3,1,1,0,3" is searched as "Havuz 3 1 1 0 3". "Toplam=5" tests just
                    // the first count.
                    return wordsOf(l).join(QLatin1Char(' ')).contains(name + QLatin1Char(' ') + counts);
                });
                QVERIFY2(found, qPrintable(row + QStringLiteral(" in:\n") + lines.join(QLatin1Char('\n'))));
            }
        }
        // The menu's pages carry the two charts over the groups.
        int charts = 0;
        for (const PagePrimitive& p : previews[0].pages[0].items)
            if (p.kind == PagePrimitive::Chart) {
                ++charts;
                // The expected rows end with the "Toplam" line, which is no group and has no place
                // in a chart. By gender, 4 rows mean 3 labels.
                QCOMPARE(p.chartLabels.size(), rows.size() - 1);
                double sum = 0;
                for (double v : p.chartValues)
                    sum += v;
                // The charted values are member counts, so they add up to the total of 5 and the
                // double contract weighs two.
                QCOMPARE(sum, 5.0);
            }
        QCOMPARE(charts, 2);
        const QString dir = qEnvironmentVariable("MORVIAN_REPORT_PNG");
        if (!dir.isEmpty()) {
            renderReportPage(previews[0], 0, 110).save(dir + QLatin1Char('/') + design + QStringLiteral(".png"));
            // And as the desk's preview shows it.
            TFPreview preview(previews[0]);
            preview.resize(1000, 800);
            preview.show();
            // Lets the new window handle its pending layout and paint events before it is
            // captured.
            QCoreApplication::processEvents();
            preview.grab().save(dir + QStringLiteral("/preview-") + design + QStringLiteral(".png"));
        }
    }

    void theMenuReportGoesToEveryOutput()
    {
        club();
        TFMain w;
        QString failure;
        // The returned lines are not needed; the call is made to fill previews[0], from which the
        // preview window is built.
        throughMenu(w, QStringLiteral("F104.fr3"), kToday, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        TFPreview preview(previews[0]);
        // exportTo() gets nothing but the path, so the file's ending has to select the format.
        for (const char* kind : {"pdf", "xlsx", "csv"}) {
            const QString path = t->home() + QStringLiteral("/borclu.") + QLatin1String(kind);
            QVERIFY2(preview.exportTo(path), kind);
            QVERIFY(QFileInfo(path).size() > 0);
        }
        QFile csv(t->home() + QStringLiteral("/borclu.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("Toplam: 430,00")));
        // Printing goes to the printer chosen in the preview (here one this
        // machine lacks, which the refusal names).
        const auto defaultChoice = TFPreview::choosePrinter;
        // Replaces the printer dialog, which would otherwise wait for a user. The chooser is
        // static and so shared by all previews.
        TFPreview::choosePrinter = [](QWidget*, QString& printer) {
            printer = QStringLiteral("Resepsiyon Yazıcısı");
            return true;
        };
        preview.AYazdir->trigger();
        TFPreview::choosePrinter = defaultChoice;
        QVERIFY2(t->prompt().texts().join(QLatin1Char('|')).contains(QStringLiteral("Resepsiyon Yazıcısı")),
                 qPrintable(t->prompt().texts().join(QLatin1Char('|'))));
    }

    void refusedWithoutTheListRight()
    {
        club();
        // Switches on the setting that makes menu reports depend on the list right. The
        // configuration cache is cleared afterwards so that the new value is read.
        WriteConfig(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"), QStringLiteral("1"));
        ConfigCacheClear();
        QStringList cols = {QStringLiteral("KODU"), QStringLiteral("FORM")};
        QVariantList values = {s().GroupCode, QStringLiteral("F403.fr3")};
        // The nine right columns are all set to 0, so the user's group has a row for this design
        // that grants nothing. The placeholders are built from the column count, keeping names and
        // values in step.
        for (int i = 0; i < 9; ++i) {
            cols << rightColumns()[i];
            values << 0;
        }
        exec(QStringLiteral("INSERT INTO USERD (%1) VALUES (%2)").arg(cols.join(','), QStringList(cols.size(), "?").join(',')),
             values);
        // Cleared after the insert, so the new row is read and not an earlier cached answer.
        RightsCache::instance().clear();
        TFMain w;
        reportHooks().askChoice = [] { return ReportChoice::Screen; };
        reportHooks().preview = [this](const PreparedReport& r) { previews << r; };
        // Triggered directly, since throughMenu() would report the missing preview as a failure,
        // and here a missing preview is the expected result.
        w.menuAction(QStringLiteral("Raporlar/Üye Yaş Günü Listesi"))->trigger();
        QVERIFY2(t->prompt().texts().contains(QStringLiteral("F403.fr3 raporunu almaya yetkili degilsiniz.")),
                 qPrintable(t->prompt().texts().join('|')));
        QVERIFY(previews.isEmpty());
        // Another report of the menu is not held back by this one's row.
        QString failure;
        // F401 has no row of its own in USERD, and a design without one must still print with the
        // setting on.
        throughMenu(w, QStringLiteral("F401.fr3"), kToday, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void englishSessionPrintsTheEnglishCopy()
    {
        club();
        // Both session fields are switched together, and before the window is created, so window
        // and report work in the same language.
        s().SessionLanguage = QStringLiteral("EN");
        s().IsForeignLanguage = true;
        TFMain w;
        QString failure;
        const QStringList lines = throughMenu(w, QStringLiteral("F401.fr3"), kToday, &failure);
        // Restored before the first check: a failing QVERIFY2 would return early and leave later
        // tests in English.
        s().SessionLanguage = QStringLiteral("TR");
        s().IsForeignLanguage = false;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The labels are translated but the data is not: "Havuz" is the stored type name and stays
        // as it is.
        const QString wrong = check(lines, Expect{{"Ayşe Demir=1001"}, {}, {"Member List", "Membership Type: Havuz", "Members in all: 8"}});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(QFile::exists(t->home() + QStringLiteral("/FR3_en/F401.FR3")));
        // Every English copy runs over the menu's data without a missing field.
        s().SessionLanguage = QStringLiteral("EN");
        s().IsForeignLanguage = true;
        // Stops at the first failing report and does not return, so the language is still restored
        // below and the message names that design.
        for (const MenuReport& r : menuReports()) {
            throughMenu(w, r.design, kToday, &failure);
            if (!failure.isEmpty())
                break;
        }
        s().SessionLanguage = QStringLiteral("TR");
        s().IsForeignLanguage = false;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Needs no club: what is enabled is decided by the list of menu reports. Entries outside that
    // list must stay disabled, and every one in it must be enabled.
    void theRestOfTheMenuStaysDisabled()
    {
        TFMain w;
        for (const char* entry : {"Raporlar/SPA Paket Satış Raporu", "Raporlar/Özel Rapor 1",
                                  "Raporlar/Üye Devam İstatistikleri/Üye Günlük Geliş Sayıları"})
            QVERIFY2(!w.menuAction(QString::fromUtf8(entry))->isEnabled(), entry);
        for (const MenuReport& r : menuReports())
            QVERIFY2(w.menuAction(r.menu + QLatin1Char('/') + r.caption.trimmed())->isEnabled(), qPrintable(r.caption));
    }
};

// The tests create widgets and draw text, so they need the application object this main sets up.
// The class is defined in this source file, which is why its moc output is included after it.
QTEST_MAIN(TestMenuReports)
#include "test_menu_reports.moc"
