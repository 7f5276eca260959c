#pragma once
// One run of a report design: the design compiled (bands, texts, sums), the
// data sources read band by band and the pages drawn. Used only by the
// engine's own files.
#include "PageModel.h"
#include "ReportDesign.h"
#include "ReportEnvironment.h"
#include "ReportExpression.h"
#include "core/Money.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <memory>

namespace morvian {
class ReportDataSource;
}

namespace morvian::report_run {

// Stands for the page count until the last page is known.
inline const QString kTotalPagesToken = QStringLiteral("\x01TP\x01");

enum class Scope { Report, Page, Group, MasterRow };

struct CompiledObject {
    const ReportObject* object = nullptr;
    CompiledText text;
    int align = 0;
    int chart = -1;           // charts: its groups in Run::m_charts
};

// A chart's groups: the rows of its data band, grouped by the category
// and summed (or counted) exactly, in the order the groups first came.
struct ChartGroups {
    int dataBand = -1;
    CompiledText category;
    CompiledText value;       // empty: each row counts one
    QStringList keys;
    QHash<QString, Money> sums;
    void add(const QString& key, const Money& v)
    {
        auto it = sums.find(key);
        if (it == sums.end()) {
            keys << key;
            sums.insert(key, v);
        } else {
            *it += v;
        }
    }
};

struct CompiledBand {
    const ReportBand* band = nullptr;
    int index = -1;
    QList<CompiledObject> objects;
    CompiledText condition;   // group headers
    int child = -1;           // the child band printed after it
    int column = 0;           // multi-column bands: the next column
};

struct Accumulator {
    QString function;
    std::shared_ptr<ExprNode> argument;
    int dataBand = -1;        // compiled band index whose rows it takes
    Scope scope = Scope::Report;
    int group = -1;           // Scope::Group: the group header's band index
    Money sum, min, max;
    qint64 count = 0;
    bool any = false;
    void reset()
    {
        sum = min = max = Money();
        count = 0;
        any = false;
    }
};

struct Section {
    int master = -1;
    QList<int> groupHeaders;  // outer first
    QList<int> groupFooters;  // inner first (as listed after the master)
    QList<int> details;
};

class Run : public ExpressionContext {
public:
    Run(const ReportDesign& d, ReportEnvironment& env, const QHash<QString, ReportDataSource*>& sources)
        : m_design(d), m_env(env), m_sources(sources)
    {
    }

    PreparedReport prepare(const QString& name);

    // ---- ExpressionContext
    QVariant name(const QString& source, const QString& name, bool& found) override;
    QVariant call(const QString& name, const QList<QVariant>& args, bool& found) override;
    QVariant aggregate(int id) override;

private:
    void compile();
    void note(const QString& text)
    {
        if (!m_report.notes.contains(text))
            m_report.notes << text;
    }
    void newPage();
    void endPage();
    void printBand(int index, bool accumulate = false);
    void render(CompiledBand& b, double x0, double y0);
    void renderFieldColumns(const CompiledBand& b, const ReportObject& o, double x0, double y0);
    // The widths of a list's columns over a source, the same for its
    // headings and its rows; as many as fit.
    const QList<double>& fieldColumnWidths(const QString& srcName, ReportDataSource* src, const ReportObject& o);
    void accumulateRow(int bandIndex);
    void resetScope(Scope s, int group = -1);
    void runSection(const Section& s);
    void printDetails(const Section& s);
    // A design's detail query reads the rows of the master's current values.
    void moveToMaster(ReportDataSource* src);
    bool readRow(ReportDataSource* src, const QString& name);
    void bindColumns(const QString& srcName, const QStringList& names);
    QString sourceNameOf(const ReportBand& b) const
    {
        return b.dataSource.isEmpty() ? QStringLiteral("frDB") : b.dataSource;
    }
    ReportDataSource* sourceOf(const QString& name) const
    {
        for (auto it = m_sources.begin(); it != m_sources.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        return nullptr;
    }
    QImage pictureFor(const ReportObject& o);

    const ReportDesign& m_design;
    ReportEnvironment& m_env;
    const QHash<QString, ReportDataSource*>& m_sources;
    PreparedReport m_report;
    QList<CompiledBand> m_bands;
    QList<AggregateCall> m_calls;
    QList<Accumulator> m_accs;
    QList<ChartGroups> m_charts;
    QList<Section> m_sections;
    int m_title = -1, m_pageHeader = -1, m_columnHeader = -1, m_pageFooter = -1, m_summary = -1;
    // The current row of each source, by lower-case source name.
    QHash<QString, QVariantList> m_rows;
    QHash<QString, QHash<QString, int>> m_columns;
    int m_pageNo = 0;
    double m_y = 0, m_footerTop = 0;
    int m_line = 0;
    bool m_inPageFooter = false;
    QList<QPair<int, int>> m_deferred;   // (page, item) texts waiting for the page count
    QHash<QString, QImage> m_fileImages;
    QSet<ReportDataSource*> m_fresh;     // rewound before the first page, not read yet
    QHash<QString, QList<double>> m_fieldColumnWidths;
    QSet<ReportDataSource*> m_peeked;   // first row read for the title, not yet printed
    ReportPage* m_page = nullptr;
};

int alignmentOf(const QString& a);
Money moneyOf(const QVariant& v);

} // namespace morvian::report_run
