// The report job of the program: a design that carries its own query,
// rendered without a window into the file the command names.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The status starts at -1, which differs from the exit codes 0, 1 and 2 the tests expect.
struct Run {
    int status = -1;
    QString out, err;
};

// Starts the real program as a process of its own, so the tests see what a caller sees: the exit
// code and the two output streams. The folder passed as home keeps a run apart from other data.
Run runJob(const QString& home, const QStringList& options)
{
    QProcess p;
    // MORVIAN_EXE has to be a string literal, since QStringLiteral takes nothing else.
    p.start(QStringLiteral(MORVIAN_EXE), QStringList{"--home", home, "--job", "report"} + options);
    // Two minutes instead of the 30 seconds Qt waits by default.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestReportsJob : public QObject {
    Q_OBJECT
private slots:
    void rendersADesignWithItsOwnQuery()
    {
        QTemporaryDir home;
        // The job looks for designs in FR3 under the home folder. The command below says "Gunluk"
        // without the ending, and Gunluk.FR3 has to be found.
        QVERIFY(QDir(home.path()).mkpath("FR3"));
        QFile design(home.filePath("FR3/Gunluk.FR3"));
        QVERIFY(design.open(QIODevice::WriteOnly));
        // The query builds its rows from constants and needs no table. Group A gets 1.5 + 2.25 =
        // 3.75 and group B gets 4, the sums looked for in the CSV at the end.
        design.write(QJsonDocument(QJsonObject{
            {"version", 2},
            {"query", "SELECT 'A' AS GRUP, 1.5 AS TUTAR UNION ALL SELECT 'A', 2.25 UNION ALL SELECT 'B', 4"},
            {"bands", QJsonDocument::fromJson(
                          "[{\"type\": \"groupHeader\", \"name\": \"GH\", \"height\": 6, \"condition\": \"GRUP\", \"objects\": [{\"type\": \"text\", \"name\": \"G\", \"x\": 0, \"y\": 0, \"w\": 50, \"h\": 5, \"text\": \"Grup [GRUP]\"}]}"
                          ",{\"type\": \"masterData\", \"name\": \"M\", \"height\": 5, \"dataSource\": \"frDB\", \"objects\": [{\"type\": \"text\", \"name\": \"T\", \"x\": 0, \"y\": 0, \"w\": 50, \"h\": 5, \"text\": \"[TUTAR]\", \"format\": \"#,##0.00\"}]}"
                          ",{\"type\": \"groupFooter\", \"name\": \"GF\", \"height\": 6, \"objects\": [{\"type\": \"text\", \"name\": \"S\", \"x\": 0, \"y\": 0, \"w\": 50, \"h\": 5, \"text\": \"Toplam [SUM(TUTAR)]\", \"format\": \"#,##0.00\"}]}"
                          ",{\"type\": \"pageFooter\", \"name\": \"PF\", \"height\": 6, \"objects\": [{\"type\": \"text\", \"name\": \"P\", \"x\": 0, \"y\": 0, \"w\": 50, \"h\": 5, \"text\": \"Sayfa [Page#] / [TotalPages#]\"}]}]"
                          ).array()},
        }).toJson());
        // Closed before the job starts, so that the other process finds the whole text in the
        // file.
        design.close();
        // A fresh process for each ending; the kind of output follows from the name given with
        // --out.
        for (const QString& ext : {"pdf", "xlsx", "png", "csv"}) {
            const QString out = home.filePath("gunluk." + ext);
            const Run r = runJob(home.path(), {"--design", "Gunluk", "--out", out});
            QVERIFY2(r.status == 0, qPrintable(r.err));
            // Three rows in two groups fit on a single page.
            QVERIFY(r.out.contains("1 sayfa"));
            QVERIFY(QFileInfo(out).size() > 0);
        }
        QFile pdf(home.filePath("gunluk.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF"));
        QFile csv(home.filePath("gunluk.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(csv.readAll());
        QVERIFY2(text.contains("Toplam 3,75") && text.contains("Toplam 4,00") && text.contains("Sayfa 1 / 1"), qPrintable(text));
    }

    void refusesWhatItCannotRender()
    {
        QTemporaryDir home;
        // No such design; a design without a query; an unknown kind of file.
        Run r = runJob(home.path(), {"--design", "Yok.FR3", "--out", home.filePath("a.pdf")});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("Dosyası Bulunamadı"));
        // The test did not write this design, so the program puts it there itself. It lives from
        // the rows of a list window and has no query, which the job cannot supply.
        r = runJob(home.path(), {"--design", "Standart Liste.FR3", "--out", home.filePath("a.pdf")});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("kendi sorgusunu taşımıyor"));
        r = runJob(home.path(), {"--design", "Standart Liste.FR3", "--out", home.filePath("a.doc")});
        // The same design gave status 1 just before. Status 2 here means that the kind of file is
        // checked before the design.
        QCOMPARE(r.status, 2);
        // A refused run leaves no file behind, not even an empty one.
        QVERIFY(!QFile::exists(home.filePath("a.pdf")));
    }
};

QTEST_MAIN(TestReportsJob)
#include "test_reports_job.moc"
