// A 20,000-row list design (page header, master band, group footers with
// sums, page N of M) rendered to PDF by the report engine, beside the bare
// limit: the same text lines painted straight onto a QPdfWriter page by
// page, with no engine. The two sides run in turns in one loop and must
// come to the same number of pages. The rows are generated as they are read, so the
// engine's memory is its page model; the counters report its size and the
// process's resident growth.
#include "BenchDatabase.h"
#include "core/Money.h"
#include "reports/ReportData.h"
#include "reports/ReportEngine.h"
#include "reports/ReportOutput.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <chrono>

#include <benchmark/benchmark.h>

using namespace morvian;

namespace {

constexpr int kRows = 20000;
constexpr int kGroupSize = 250;

QString groupOf(int row) { return QStringLiteral("Grup %1").arg(row / kGroupSize, 3, 10, QLatin1Char('0')); }
QString nameOf(int row) { return QStringLiteral("Üye Adı Soyadı %1").arg(row); }
QString cardOf(int row) { return QStringLiteral("K%1").arg(100000 + row); }
// Amounts in cents: exact, as the engine sums them.
qint64 centsOf(int row) { return 1000 + (row * 37) % 90000; }

// Rows made as they are read: nothing of the data is kept.
class GeneratedRows : public ReportDataSource {
public:
    QStringList columns() const override { return {"GRUP", "KARTNO", "ADI", "TUTAR"}; }
    bool rewind() override { m_row = -1; return true; }
    bool next() override { return ++m_row < kRows; }
    QVariant value(int c) const override
    {
        switch (c) {
        case 0: return groupOf(m_row);
        case 1: return cardOf(m_row);
        case 2: return nameOf(m_row);
        default: return QVariant::fromValue(Money::fromUnits(centsOf(m_row) * 100));
        }
    }

private:
    int m_row = -1;
};

ReportObject text(const QString& name, double x, double w, const QString& t, const QString& align = "left",
                  const QString& format = {})
{
    ReportObject o;
    o.name = name;
    o.x = x;
    o.w = w;
    o.h = 4.5;
    o.text = t;
    o.align = align;
    o.format = format;
    o.fontSize = 8;
    return o;
}

ReportDesign listDesign()
{
    ReportDesign d;
    ReportBand ph;
    ph.type = BandType::PageHeader;
    ph.name = "PageHeader1";
    ph.height = 10;
    ph.objects << text("Baslik", 0, 120, "Üye Hareket Listesi") << text("Sayfa", 130, 60, "Sayfa [Page#] / [TotalPages#]", "right");
    ReportBand gh;
    gh.type = BandType::GroupHeader;
    gh.name = "GroupHeader1";
    gh.condition = "GRUP";
    gh.height = 6;
    gh.objects << text("Grup", 0, 100, "[GRUP]");
    ReportBand m;
    m.type = BandType::MasterData;
    m.name = "MasterData1";
    m.dataSource = "frDB";
    m.height = 4.5;
    m.objects << text("Kart", 0, 30, "[KARTNO]") << text("Ad", 32, 100, "[ADI]")
              << text("Tutar", 140, 50, "[TUTAR]", "right", "#,##0.00");
    ReportBand gf;
    gf.type = BandType::GroupFooter;
    gf.name = "GroupFooter1";
    gf.height = 6;
    gf.objects << text("GrupToplam", 0, 100, "[GRUP] toplamı ([COUNT()] satır)")
               << text("GrupTutar", 140, 50, "[SUM(TUTAR)]", "right", "#,##0.00");
    ReportBand sum;
    sum.type = BandType::Summary;
    sum.name = "Summary1";
    sum.height = 6;
    sum.objects << text("Genel", 0, 100, "Genel toplam") << text("GenelTutar", 140, 50, "[SUM(TUTAR)]", "right", "#,##0.00");
    ReportBand pf;
    pf.type = BandType::PageFooter;
    pf.name = "PageFooter1";
    pf.height = 6;
    pf.objects << text("SayfaAlt", 0, 190, "Morvian SPA", "center");
    d.bands << ph << gh << m << gf << sum << pf;
    return d;
}

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

struct EngineRun {
    int pages = 0;
    qint64 primitives = 0;
    long modelKb = 0;
};

// The report engine: the design's pages prepared from the rows, then written.
bool engineToPdf(const ReportDesign& design, const QString& file, EngineRun& run)
{
    const long before = residentKb();
    GeneratedRows rows;
    ReportEngine engine(design, {});
    engine.bind("frDB", &rows);
    const PreparedReport report = engine.prepare("Liste");
    run.modelKb = residentKb() - before;
    if (!writeReportPdf(report, file))
        return false;
    run.pages = report.pageCount();
    run.primitives = 0;
    for (const ReportPage& p : report.pages)
        run.primitives += p.items.size();
    return true;
}

// The bare limit: the same lines, formatted and painted one by one onto a
// QPdfWriter, breaking pages where the engine does; returns the pages.
int bareToPdf(const QString& file)
{
    QPdfWriter writer(file);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const double k = 300 / 25.4;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    painter.setFont(font);
    const QFontMetricsF fm(font, &writer);
    const double bottom = 297 - 10 - 6;
    double y = 0;
    int page = 0;
    auto line = [&](double x, double w, const QString& s, bool right) {
        const double px = right ? (x + w) * k - fm.horizontalAdvance(s) : x * k;
        painter.drawText(QPointF((10 + 0) * k + px, (y + 3.5) * k), s);
    };
    auto newPage = [&] {
        if (page > 0) {
            line(0, 190, QStringLiteral("Morvian SPA"), false);
            writer.newPage();
        }
        ++page;
        y = 10;
        line(0, 120, QStringLiteral("Üye Hareket Listesi"), false);
        line(130, 60, QStringLiteral("Sayfa %1 / %2").arg(page).arg(page), true);
        y += 10;
    };
    auto amount = [](qint64 cents) { return QLocale(QLocale::Turkish).toString(double(cents) / 100, 'f', 2); };
    newPage();
    qint64 groupSum = 0, total = 0;
    for (int r = 0; r < kRows; ++r) {
        if (r % kGroupSize == 0) {
            if (y + 6 > bottom)
                newPage();
            line(0, 100, groupOf(r), false);
            y += 6;
        }
        if (y + 4.5 > bottom)
            newPage();
        line(0, 30, cardOf(r), false);
        line(32, 100, nameOf(r), false);
        line(140, 50, amount(centsOf(r)), true);
        groupSum += centsOf(r);
        total += centsOf(r);
        y += 4.5;
        if ((r + 1) % kGroupSize == 0) {
            if (y + 6 > bottom)
                newPage();
            line(0, 100, groupOf(r) + QStringLiteral(" toplamı"), false);
            line(140, 50, amount(groupSum), true);
            groupSum = 0;
            y += 6;
        }
    }
    line(0, 100, QStringLiteral("Genel toplam"), false);
    line(140, 50, amount(total), true);
    painter.end();
    return page;
}

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Both sides in one loop, in turns (the bare one first on odd passes), so
// that they see the same machine; the two must come to the same pages.
void BM_ReportListToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const ReportDesign design = listDesign();
    EngineRun run;
    int barePages = 0;
    Clock::duration core{}, bare{};
    for (auto _ : state) {
        bool ok = true;
        auto coreSide = [&] {
            const auto t0 = Clock::now();
            ok = engineToPdf(design, dir.filePath("engine.pdf"), run) && ok;
            core += Clock::now() - t0;
        };
        auto bareSide = [&] {
            const auto t0 = Clock::now();
            barePages = bareToPdf(dir.filePath("bare.pdf"));
            bare += Clock::now() - t0;
        };
        bench::inAlternatingOrder(state, coreSide, bareSide);
        if (!ok) {
            state.SkipWithError("the engine's PDF was not written");
            return;
        }
        if (run.pages != barePages || run.pages == 0) {
            state.SkipWithError(QStringLiteral("the engine made %1 pages, the bare side %2")
                                    .arg(run.pages)
                                    .arg(barePages)
                                    .toStdString()
                                    .c_str());
            return;
        }
    }
    const double passes = double(state.iterations());
    state.counters["core_ms"] = ms(core) / passes;
    state.counters["bare_ms"] = ms(bare) / passes;
    state.counters["ratio"] = ms(bare) > 0 ? ms(core) / ms(bare) : 0;
    state.counters["rows"] = kRows;
    state.counters["pages"] = run.pages;
    state.counters["primitives"] = double(run.primitives);
    state.counters["model_kb"] = double(run.modelKb);
}

} // namespace

BENCHMARK(BM_ReportListToPdf)->Name("Report/listToPdf/pair")->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
