/*
 * Turns a banded design and its bound data sources into pages of primitives positioned in
 * millimetres. The engine's prepare() creates a Run, which loads first rows, opens a page, walks
 * the sections row by row and finishes with the summary and the last footer. Rows are copied into
 * m_rows before their band prints, since group conditions and group footers are evaluated against
 * that copy. printBand() decides where a band goes and when a page ends, while render() turns its
 * objects into primitives at a given origin. Both rely on m_page, m_y and m_footerTop, which
 * newPage() sets, so a page must be open before a band prints.
 */
#include "ReportEngine.h"
#include "ReportRun.h"

#include "Barcode.h"
#include "ReportOutput.h"
#include "ReportData.h"
#include "ReportExpression.h"
#include "Yaziyla.h"
#include "core/Money.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <numeric>
#include <optional>

namespace morvian {

const QStringList& reportSourceNames()
{
    static const QStringList names = {QStringLiteral("frDB"),  QStringLiteral("frDB2"), QStringLiteral("frDB3"),
                                      QStringLiteral("frDB4"), QStringLiteral("frDB5"), QStringLiteral("frDB6")};
    return names;
}

namespace report_run {

namespace {
// Between the columns of a list, so that a long value never runs into the next.
constexpr double kColumnGap = 1.5;
} // namespace

// Tries three origins in a fixed order: a picture the environment holds under the object's name,
// then the data field, then the file. The first one that applies decides, even if it yields a null
// image, so an empty field does not fall back to the file.
QImage Run::pictureFor(const ReportObject& o)
{
    if (m_env.pictures.contains(o.name))
        return m_env.pictures.value(o.name);
    if (!o.pictureField.isEmpty()) {
        // "frDB6.LOGO" names the source; a bare field is looked up in every
        // one. A record without a picture prints none.
        const int dot = o.pictureField.indexOf(QLatin1Char('.'));
        bool found = false;
        // The dot must have something before it to count as a source prefix: "frDB6.LOGO" splits
        // into "frDB6" and "LOGO", while "LOGO" is passed whole with an empty source name.
        const QVariant v = dot > 0 ? name(o.pictureField.left(dot), o.pictureField.mid(dot + 1), found)
                                   : name(QString(), o.pictureField, found);
        const QByteArray bytes = v.toByteArray();
        return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    }
    if (!o.pictureFile.isEmpty()) {
        QString path = o.pictureFile;
        if (QFileInfo(path).isRelative() && !m_env.pictureFolder.isEmpty())
            path = QDir(m_env.pictureFolder).filePath(path);
        // The cache is keyed by the resolved path, so a logo repeated on many pages is read once.
        // A file that fails to load is cached as a null image and not tried again during this run.
        auto it = m_fileImages.find(path);
        if (it == m_fileImages.end())
            it = m_fileImages.insert(path, QImage(path));
        return *it;
    }
    return {};
}

// Widths are cached per source, not per object, so a heading row and the value rows below it line
// up. The first object to ask sets the font and total width used for that source in the rest of
// the run.
const QList<double>& Run::fieldColumnWidths(const QString& srcName, ReportDataSource* src, const ReportObject& o)
{
    const QString key = srcName.toLower();
    auto found = m_fieldColumnWidths.constFind(key);
    if (found != m_fieldColumnWidths.constEnd())
        return *found;
    // Each column gets room for its longest text (headings are bold), the
    // spare width shared out; columns that do not fit are left out from the
    // right. A source that cannot tell its texts shares the width alike,
    // down to columns that could still be read.
    const int n = int(src->columns().size());
    QList<double> need;
    bool measured = true;
    for (int c = 0; c < n && measured; ++c) {
        const QString widest = src->widestText(c);
        // One column without a known text ends the measuring for the whole list; the widths
        // gathered so far are then replaced by equal ones.
        measured = !widest.isEmpty();
        // Small print on a screen or a low resolution rounds each letter
        // wider than the outline: a tenth more and a millimetre of padding.
        need << printedTextWidth(widest, o.fontFamily, o.fontSize, true) * 1.12 + kColumnGap + 1.5;
    }
    if (!measured) {
        const double minWidth = 18;
        // With 20 columns in 190 mm, int(190 / 18) allows 10 columns of 19 mm; with 4 columns each
        // gets 47.5 mm. The lower bound of 1 keeps the division below valid for an object narrower
        // than 18 mm.
        const int k = qMax(1, qMin(n, int(o.w / minWidth)));
        need = QList<double>(k, o.w / k);
    }
    int fit = 0;
    double used = 0;
    // The small tolerance keeps the last of several equal widths from being dropped when their
    // rounded sum lands just above o.w.
    while (fit < need.size() && used + need[fit] <= o.w + 1e-9)
        used += need[fit++];
    // A first column wider than the object is still kept. The stretch below then falls under 1: a
    // need of 40 mm in a 30 mm object gives 0.75 and a width of exactly 30.
    if (fit == 0 && n > 0) {
        fit = 1;
        used = need[0];
    }
    QList<double> widths;
    // Spare room is shared in proportion to need. Two columns of 25.4 mm in a 60 mm object use
    // 50.8, so both are stretched by about 1.18 to 30 mm.
    const double stretch = measured && used > 0 ? o.w / used : 1.0;
    for (int c = 0; c < fit; ++c)
        widths << (measured ? need[c] * stretch : o.w / fit);
    // The reference points into the cache, so callers should finish with it before widths for
    // another source are inserted.
    return *m_fieldColumnWidths.insert(key, widths);
}

// Prints one text primitive per fitting column. Master and detail bands get the row's values,
// other bands the column captions, so the same object type serves for both the heading and the
// list.
void Run::renderFieldColumns(const CompiledBand& b, const ReportObject& o, double x0, double y0)
{
    const QString srcName = o.text.isEmpty() ? sourceNameOf(*b.band) : o.text;
    ReportDataSource* src = sourceOf(srcName);
    if (!src)
        return;
    const QStringList cols = src->columns();
    if (cols.isEmpty())
        return;
    const QList<double>& widths = fieldColumnWidths(srcName, src, o);
    const int fit = int(widths.size());
    if (fit < cols.size())
        note(QStringLiteral("Sayfaya sığmayan %1 kolon basılmadı.").arg(cols.size() - fit));
    const bool values = b.band->type == BandType::MasterData || b.band->type == BandType::DetailData;
    double x = x0 + o.x;
    for (int c = 0; c < fit; ++c) {
        const double w = widths[c];
        PagePrimitive p;
        p.kind = PagePrimitive::Text;
        // Half the gap is taken from each side while x advances by the full width: a 30 mm column
        // has 28.5 mm for text, and neighbouring texts stay 1.5 mm apart.
        p.rect = QRectF(x + kColumnGap / 2, y0 + o.y, w - kColumnGap, o.h);
        x += w;
        // Values are asked of the source itself, not of m_rows, so the source must still stand on
        // the row being printed.
        p.text = values ? src->displayText(c) : src->caption(c);
        const bool number = values && src->isNumeric(c);
        p.align = number ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        p.fontFamily = o.fontFamily;
        p.fontSize = o.fontSize;
        p.bold = o.bold;
        p.frame = o.frame;
        p.lineWidth = o.lineWidth;
        p.objectName = o.name;
        p.row = values ? m_line : -1;
        m_page->items << p;
    }
}

// Appends the band's objects to the current page in design order, with x0 and y0 as the band's
// top-left corner. It neither moves m_y nor checks for room; the caller has done that.
void Run::render(CompiledBand& b, double x0, double y0)
{
    for (CompiledObject& co : b.objects) {
        const ReportObject& o = *co.object;
        PagePrimitive p;
        p.rect = QRectF(x0 + o.x, y0 + o.y, o.w, o.h);
        p.objectName = o.name;
        p.lineWidth = o.lineWidth;
        switch (o.type) {
        case ObjectType::Text: {
            p.kind = PagePrimitive::Text;
            // A text supplied by the environment under the object's name replaces the design's
            // expression, which is then not evaluated.
            p.text = m_env.filledTexts.contains(o.name) ? m_env.filledTexts.value(o.name)
                                                         : co.text.evaluate(*this, o.format);
            p.fontFamily = o.fontFamily;
            p.fontSize = o.fontSize;
            p.bold = o.bold;
            p.italic = o.italic;
            p.align = co.align;
            p.wrap = o.wrap;
            p.frame = o.frame;
            p.fill = o.fill;
            const bool isData = b.band->type == BandType::MasterData || b.band->type == BandType::DetailData;
            p.row = isData ? m_line : -1;
            // The page count is unknown until the layout ends, so the item's place is recorded for
            // prepare() to fill in. Indexes are used because the lists may still move in memory,
            // and the item index is its list size before the append, so this must come first.
            if (p.text.contains(kTotalPagesToken))
                m_deferred << qMakePair(int(m_report.pages.size() - 1), int(m_page->items.size()));
            m_page->items << p;
            break;
        }
        case ObjectType::Line:
            p.kind = PagePrimitive::Line;
            p.rect = QRectF(QPointF(x0 + o.x, y0 + o.y), QPointF(x0 + o.x + o.w, y0 + o.y + o.h));
            m_page->items << p;
            break;
        case ObjectType::Rect:
            p.kind = PagePrimitive::Rect;
            p.fill = o.fill;
            p.frame = true;
            m_page->items << p;
            break;
        case ObjectType::Picture:
            p.kind = PagePrimitive::Image;
            p.image = pictureFor(o);
            if (!p.image.isNull())
                m_page->items << p;
            break;
        case ObjectType::Barcode: {
            const QString value = co.text.evaluate(*this).trimmed();
            QString shown = value;
            const bool ean = o.barcodeKind.compare(QLatin1String("ean13"), Qt::CaseInsensitive) == 0;
            // An empty pattern means the value could not be encoded. A blank value is skipped
            // quietly, since a record may simply have no code, while any other value leaves a
            // note. For EAN-13 the encoder can also replace the text shown under the bars.
            const QString bars = ean ? ean13Pattern(value, &shown) : code128Pattern(value);
            if (bars.isEmpty()) {
                if (!value.isEmpty())
                    note(QStringLiteral("Barkod yazılamadı: ") + value);
                break;
            }
            p.kind = PagePrimitive::Bars;
            p.text = bars;
            // The caption takes at most 4 mm and at most a third of the height: a 15 mm barcode
            // keeps 11 mm of bars, a 9 mm one keeps 6.
            const double textH = o.showBarcodeText ? qMin(4.0, o.h / 3) : 0;
            p.rect = QRectF(x0 + o.x, y0 + o.y, o.w, o.h - textH);
            m_page->items << p;
            if (o.showBarcodeText) {
                PagePrimitive t;
                t.kind = PagePrimitive::Text;
                t.rect = QRectF(x0 + o.x, y0 + o.y + o.h - textH, o.w, textH);
                t.text = shown;
                t.fontSize = qMax(6.0, o.fontSize);
                t.align = Qt::AlignHCenter | Qt::AlignVCenter;
                t.objectName = o.name;
                m_page->items << t;
            }
            break;
        }
        case ObjectType::FieldColumns:
            renderFieldColumns(b, o, x0, y0);
            break;
        case ObjectType::Chart: {
            p.kind = PagePrimitive::Chart;
            p.text = co.text.evaluate(*this);
            p.chartKind = o.chartKind;
            // The groups are copied as they stand now, so rows accumulated after this band prints
            // do not appear in the chart. The key list fixes the order of labels and values.
            const ChartGroups& g = m_charts[co.chart];
            for (const QString& key : g.keys) {
                p.chartLabels << key;
                p.chartValues << g.sums.value(key).toDouble();
            }
            m_page->items << p;
            break;
        }
        }
    }
}

// Opens a page and prints its top bands: the title on the first page only, then the page header
// and the column header. Page-scope totals are reset before these print.
void Run::newPage()
{
    ++m_pageNo;
    ReportPage page;
    page.width = m_design.page.pageWidth();
    page.height = m_design.page.pageHeight();
    m_report.pages << page;
    // Appending a page can move the list's elements, so the pointer is taken again here and must
    // not be kept from an earlier page.
    m_page = &m_report.pages.last();
    m_y = m_design.page.marginTop;
    // The body ends where the footer starts. On portrait A4 with a 10 mm bottom margin and a 6 mm
    // footer that is 297 - 10 - 6 = 281; a hidden footer leaves the limit at 287.
    m_footerTop = page.height - m_design.page.marginBottom;
    if (m_pageFooter >= 0 && m_bands[m_pageFooter].band->visible
        && !m_env.hiddenBands.contains(m_bands[m_pageFooter].band->name))
        m_footerTop -= m_bands[m_pageFooter].band->height;
    resetScope(Scope::Page);
    for (CompiledBand& b : m_bands)
        b.column = 0;
    if (m_pageNo == 1 && m_title >= 0)
        printBand(m_title);
    if (m_pageHeader >= 0)
        printBand(m_pageHeader);
    if (m_columnHeader >= 0)
        printBand(m_columnHeader);
}

// Prints the footer in the space newPage() reserved. It calls render() directly because
// printBand() would test for a page break and could call endPage() again.
void Run::endPage()
{
    if (m_pageFooter < 0)
        return;
    const ReportBand& b = *m_bands[m_pageFooter].band;
    if (!b.visible || m_env.hiddenBands.contains(b.name))
        return;
    m_inPageFooter = true;
    render(m_bands[m_pageFooter], m_design.page.marginLeft, m_footerTop);
    m_inPageFooter = false;
}

// Places one band at m_y, breaking the page first if it does not fit. A hidden band returns before
// anything else, so its row is not accumulated here and its child is not printed.
void Run::printBand(int index, bool accumulate)
{
    CompiledBand& cb = m_bands[index];
    const ReportBand& b = *cb.band;
    if (!b.visible || m_env.hiddenBands.contains(b.name))
        return;
    const double printable = m_design.page.pageWidth() - m_design.page.marginLeft - m_design.page.marginRight;
    double x0 = m_design.page.marginLeft;
    // These bands are printed by newPage() itself, so they skip the page-break test below; a break
    // there would open another page from inside newPage().
    const bool pageBand = b.type == BandType::PageHeader || b.type == BandType::ColumnHeader
                          || b.type == BandType::ReportTitle;
    if (!pageBand) {
        // Any other band ends a run of labels.
        for (CompiledBand& other : m_bands)
            if (other.index != index && other.column > 0) {
                // m_y has not yet moved past a partly filled row of labels, so its height is added
                // before the next band is placed.
                m_y += other.band->height;
                other.column = 0;
            }
    }
    if (b.columns > 1) {
        // With 190 mm printable, 3 columns and a 5 mm gap, each label is (190 - 10) / 3 = 60 mm
        // wide, and with a 10 mm margin they start at 10, 75 and 140.
        const double w = b.columnWidth > 0 ? b.columnWidth : (printable - b.columnGap * (b.columns - 1)) / b.columns;
        // Room is tested only at the first label of a row, because the others share its m_y.
        // newPage() also sets the column back to 0.
        if (cb.column == 0 && m_y + b.height > m_footerTop + 1e-9) {
            endPage();
            newPage();
        }
        x0 += cb.column * (w + b.columnGap);
        if (accumulate)
            accumulateRow(index);
        render(cb, x0, m_y);
        if (++cb.column >= b.columns) {
            cb.column = 0;
            m_y += b.height;
        }
        return;
    }
    if (!pageBand) {
        const bool pageHasBody = !m_page || m_page->items.size() > 0;
        // A requested new page is skipped while m_y is still at the top margin, which avoids an
        // empty page. The fit is tested once, so a band taller than a page is printed over the
        // limit rather than breaking pages forever.
        if ((b.startNewPage && pageHasBody && m_y > m_design.page.marginTop + 0.01)
            || m_y + b.height > m_footerTop + 1e-9) {
            endPage();
            newPage();
        }
    }
    // Accumulating after the break keeps this row out of the old page's footer and lets it count
    // towards the page it is printed on.
    if (accumulate)
        accumulateRow(index);
    render(cb, x0, m_y);
    m_y += b.height;
    if (cb.child >= 0)
        printBand(cb.child);
}

// Maps column names to positions in the row stored under the same lower-case source key. Names are
// kept in upper case, and of two equal names the later column wins.
void Run::bindColumns(const QString& srcName, const QStringList& names)
{
    QHash<QString, int> cols;
    for (int c = 0; c < names.size(); ++c)
        cols.insert(names[c].toUpper(), c);
    m_columns.insert(srcName.toLower(), cols);
}

// Copies the next row into m_rows. When there is none, the previous row stays there, so bands
// printed after the loop still see the last record.
bool Run::readRow(ReportDataSource* src, const QString& name)
{
    if (!src->next())
        return false;
    const int n = src->columns().size();
    QVariantList row;
    row.reserve(n);
    for (int c = 0; c < n; ++c)
        row << src->value(c);
    m_rows.insert(name.toLower(), row);
    return true;
}

// Hands a detail query the values of its master fields, looked up by bare name in the current
// rows. Call it after the master row is stored and before the rewind; other sources are left
// alone.
void Run::moveToMaster(ReportDataSource* src)
{
    auto* dq = dynamic_cast<DetailQuerySource*>(src);
    if (!dq)
        return;
    QVariantList master;
    for (const QString& f : dq->masterFields()) {
        bool found = false;
        master << name(QString(), f, found);
    }
    dq->masterMoved(master);
}

// Runs the detail bands once for every master row, rewinding their source each time. A source that
// cannot be rewound leaves a note and the remaining detail bands still print.
void Run::printDetails(const Section& s)
{
    for (int d : s.details) {
        const ReportBand& b = *m_bands[d].band;
        if (!b.visible || m_env.hiddenBands.contains(b.name))
            continue;
        const QString srcName = sourceNameOf(b);
        ReportDataSource* src = sourceOf(srcName);
        if (!src)
            continue;
        moveToMaster(src);
        if (!src->rewind()) {
            note(src->error());
            continue;
        }
        bindColumns(srcName, src->columns());
        while (readRow(src, srcName))
            printBand(d, true);
    }
}

// Walks one master band with its groups and details. Each row is stored first, then group changes
// are handled, then the master band and its details print.
void Run::runSection(const Section& s)
{
    const ReportBand& master = *m_bands[s.master].band;
    if (!master.visible || m_env.hiddenBands.contains(master.name))
        return;
    const QString srcName = sourceNameOf(master);
    ReportDataSource* src = sourceOf(srcName);
    if (!src) {
        // A band without data prints once (a form over the bound values).
        resetScope(Scope::MasterRow);
        ++m_line;
        printBand(s.master, true);
        printDetails(s);
        return;
    }
    // A master band over a detail query (the contract's members under its
    // title) reads the rows of the record the title prints.
    moveToMaster(src);
    // prepare() may already have rewound this source for the title. Removing the mark makes that
    // count once, so a second section over the same source rewinds it and reads from the start.
    if (!m_fresh.remove(src) && !src->rewind()) {
        note(src->error().isEmpty() ? QStringLiteral("Veri okunamadı: ") + srcName : src->error());
        return;
    }
    const QStringList names = src->columns();
    bindColumns(srcName, names);
    const QString key = srcName.toLower();
    // The first row may have been read already for the title.
    bool peeked = m_peeked.remove(src);
    QList<QString> keys;
    bool first = true;
    QVariantList previous;
    auto footers = [&](int fromLevel) {
        // Innermost first, down to fromLevel; shown with the group's last row.
        const int levels = s.groupHeaders.size();
        for (int level = levels - 1; level >= fromLevel; --level) {
            // Footers are stored innermost first, headers outermost first. With two levels, level
            // 1 uses footer 0 and level 0 uses footer 1; a level without a footer is passed over.
            const int k = levels - 1 - level;
            if (k < s.groupFooters.size())
                printBand(s.groupFooters[k]);
        }
    };
    while (peeked || src->next()) {
        QVariantList row;
        if (peeked) {
            row = m_rows.value(key);
            peeked = false;
        } else {
            row.reserve(names.size());
            for (int c = 0; c < names.size(); ++c)
                row << src->value(c);
            m_rows.insert(key, row);
        }
        QList<QString> newKeys;
        for (int h : s.groupHeaders)
            newKeys << m_bands[h].condition.evaluate(*this);
        // The outermost changed level decides. If the keys go from {A, 1} to {B, 1}, changed is 0
        // and the inner group restarts too, although its own key is the same. The first row opens
        // every level.
        int changed = first ? 0 : -1;
        if (!first)
            for (int level = 0; level < newKeys.size(); ++level)
                if (newKeys[level] != keys[level]) {
                    changed = level;
                    break;
                }
        if (changed >= 0) {
            if (!first) {
                // The new row had to be stored for its keys to be evaluated, so the previous one
                // is put back while the footers of the closing groups print.
                m_rows.insert(key, previous);
                footers(changed);
                m_rows.insert(key, row);
            }
            for (int level = changed; level < s.groupHeaders.size(); ++level) {
                // The group's totals are cleared only after its footer has printed them and before
                // the new header and rows.
                resetScope(Scope::Group, s.groupHeaders[level]);
                printBand(s.groupHeaders[level]);
            }
        }
        keys = newKeys;
        resetScope(Scope::MasterRow);
        ++m_line;
        printBand(s.master, true);
        printDetails(s);
        previous = row;
        first = false;
    }
    if (!src->error().isEmpty())
        note(src->error());
    // The last groups have no following row to close them. Without any rows, no header was printed
    // and no footer is due.
    if (!first)
        footers(0);
}

// Performs the whole layout once; the result is moved out at the end, so a Run is not meant to be
// prepared twice.
PreparedReport Run::prepare(const QString& reportName)
{
    m_report.name = reportName;
    compile();
    for (Accumulator& a : m_accs)
        a.reset();
    // Sources no data band walks show their current (first) row wherever
    // the design names their fields: a form over one record.
    QSet<QString> walked;
    for (const CompiledBand& b : m_bands)
        if (b.band->type == BandType::MasterData || b.band->type == BandType::DetailData)
            walked.insert(sourceNameOf(*b.band).toLower());
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
        // A detail query needs its master's values before it can be read, so it waits for
        // moveToMaster().
        if (dynamic_cast<DetailQuerySource*>(it.value()))
            continue;
        if (walked.contains(it.key().toLower())) {
            // The title and the headings of the first page show the first
            // row, as a form over the list's current record does; its band
            // then starts from that row without reading the data again.
            if (it.value()->rewind()) {
                m_fresh.insert(it.value());
                bindColumns(it.key(), it.value()->columns());
                if (readRow(it.value(), it.key()))
                    m_peeked.insert(it.value());
            }
            continue;
        }
        if (it.value()->rewind()) {
            bindColumns(it.key(), it.value()->columns());
            readRow(it.value(), it.key());
        }
    }
    // This must follow the loading of first rows, because it prints the title and headings. It
    // also means a report without data still has one page.
    newPage();
    for (const Section& s : m_sections)
        runSection(s);
    if (m_summary >= 0)
        printBand(m_summary);
    // A run of labels ends with the report.
    for (CompiledBand& b : m_bands)
        if (b.column > 0)
            b.column = 0;
    endPage();
    // The second pass: the page count is known now.
    const QString total = QString::number(m_report.pages.size());
    for (const auto& [page, item] : m_deferred)
        m_report.pages[page].items[item].text.replace(kTotalPagesToken, total);
    return std::move(m_report);
}

} // namespace report_run

using report_run::Run;

ReportEngine::ReportEngine(ReportDesign design, ReportEnvironment env) : m_design(std::move(design)), m_env(std::move(env))
{
}

ReportEngine::~ReportEngine() = default;

// Binding the same name again replaces the source, and a null pointer unbinds it, so source() then
// returns null.
void ReportEngine::bind(const QString& name, ReportDataSource* source)
{
    if (source)
        m_sources.insert(name, source);
    else
        m_sources.remove(name);
}

ReportDataSource* ReportEngine::source(const QString& name) const
{
    return m_sources.value(name);
}

PreparedReport ReportEngine::prepare(const QString& reportName)
{
    // The time is fixed before the layout so one report shows a single moment throughout. It stays
    // in the environment, so a later prepare() on this engine reuses it unless it is changed.
    if (!m_env.now.isValid())
        m_env.now = QDateTime::currentDateTime();
    Run run(m_design, m_env, m_sources);
    return run.prepare(reportName);
}

} // namespace morvian
