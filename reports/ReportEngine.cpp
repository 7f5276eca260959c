#include "ReportEngine.h"

#include "Barcode.h"
#include "ReportData.h"
#include "ReportExpression.h"
#include "Yaziyla.h"
#include "core/Money.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace morvian {

const QStringList& reportSourceNames()
{
    static const QStringList names = {QStringLiteral("frDB"),  QStringLiteral("frDB2"), QStringLiteral("frDB3"),
                                      QStringLiteral("frDB4"), QStringLiteral("frDB5"), QStringLiteral("frDB6")};
    return names;
}

namespace {

// Stands for the page count until the last page is known.
const QString kTotalPagesToken = QStringLiteral("\x01TP\x01");

enum class Scope { Report, Page, Group, MasterRow };

struct CompiledObject {
    const ReportObject* object = nullptr;
    CompiledText text;
    int align = 0;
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
    void accumulateRow(int bandIndex);
    void resetScope(Scope s, int group = -1);
    void runSection(const Section& s);
    void printDetails(const Section& s);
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
    ReportPage* m_page = nullptr;
};

int alignmentOf(const QString& a)
{
    if (a.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        return Qt::AlignRight | Qt::AlignVCenter;
    if (a.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

Money moneyOf(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    return Money::fromVariant(v).value_or(Money());
}

void Run::compile()
{
    QString err;
    int pendingParent = -1;
    QList<int> pendingHeaders;
    Section* current = nullptr;
    for (int i = 0; i < m_design.bands.size(); ++i) {
        const ReportBand& b = m_design.bands[i];
        CompiledBand cb;
        cb.band = &b;
        cb.index = i;
        if (b.type == BandType::GroupHeader) {
            cb.condition = CompiledText::compile(QLatin1Char('[') + b.condition + QLatin1Char(']'), nullptr, &err);
            if (b.condition.isEmpty())
                note(QStringLiteral("Grup bandının koşulu yok: ") + b.name);
        }
        const int firstCall = m_calls.size();
        for (const ReportObject& o : b.objects) {
            CompiledObject co;
            co.object = &o;
            co.align = alignmentOf(o.align);
            if (o.type == ObjectType::Text || o.type == ObjectType::Barcode)
                co.text = CompiledText::compile(o.text, &m_calls, &err);
            cb.objects << co;
        }
        // Where each new aggregate is reset, by the band it sits in.
        const ReportBand* scopeBand = &b;
        if (b.type == BandType::Child && pendingParent >= 0)
            scopeBand = &m_design.bands[pendingParent];
        for (int c = firstCall; c < m_calls.size(); ++c) {
            Accumulator a;
            a.function = m_calls[c].function;
            a.argument = m_calls[c].argument;
            a.dataBand = -1;
            if (!m_calls[c].dataBand.isEmpty()) {
                for (int k = 0; k < m_design.bands.size(); ++k)
                    if (m_design.bands[k].name.compare(m_calls[c].dataBand, Qt::CaseInsensitive) == 0)
                        a.dataBand = k;
                if (a.dataBand < 0)
                    note(QStringLiteral("Toplamın bandı bulunamadı: ") + m_calls[c].dataBand);
            }
            switch (scopeBand->type) {
            case BandType::GroupHeader:
                a.scope = Scope::Group;
                a.group = i;
                break;
            case BandType::GroupFooter:
                a.scope = Scope::Group;
                break;   // paired below
            case BandType::PageHeader: case BandType::PageFooter:
                a.scope = Scope::Page;
                break;
            case BandType::MasterData:
                a.scope = Scope::MasterRow;
                break;
            default:
                a.scope = Scope::Report;
            }
            a.group = scopeBand->type == BandType::GroupFooter ? -(i + 2) : a.group;   // resolved below
            m_accs << a;
        }
        switch (b.type) {
        case BandType::ReportTitle: m_title = i; break;
        case BandType::PageHeader: m_pageHeader = i; break;
        case BandType::ColumnHeader: m_columnHeader = i; break;
        case BandType::PageFooter: m_pageFooter = i; break;
        case BandType::Summary: m_summary = i; break;
        case BandType::GroupHeader: pendingHeaders << i; break;
        case BandType::MasterData:
            m_sections.append(Section());
            current = &m_sections.last();
            current->master = i;
            current->groupHeaders = pendingHeaders;
            pendingHeaders.clear();
            break;
        case BandType::DetailData:
            if (current)
                current->details << i;
            break;
        case BandType::GroupFooter:
            if (current)
                current->groupFooters << i;
            break;
        case BandType::Child:
            if (pendingParent >= 0)
                m_bands[pendingParent].child = i;
            break;
        }
        if (b.type != BandType::Child)
            pendingParent = i;
        else
            pendingParent = i;   // a child may have a child of its own
        m_bands << cb;
    }
    if (!err.isEmpty())
        note(err);
    // Group footers pair with headers from the inside out; aggregates take
    // their data band and group.
    for (const Section& s : m_sections) {
        for (int k = 0; k < s.groupFooters.size(); ++k) {
            const int footer = s.groupFooters[k];
            const int header = k < s.groupHeaders.size() ? s.groupHeaders[s.groupHeaders.size() - 1 - k] : -1;
            for (Accumulator& a : m_accs)
                if (a.group == -(footer + 2))
                    a.group = header;
        }
    }
    // Accumulators' default data band: the master of their section, else the first master.
    for (int ai = 0; ai < m_accs.size(); ++ai) {
        Accumulator& a = m_accs[ai];
        if (a.group < -1)
            a.group = -1;
        if (a.dataBand >= 0)
            continue;
        if (!m_sections.isEmpty())
            a.dataBand = m_sections.first().master;
    }
    if (m_design.script.contains(QLatin1String("OnAfterPrint"), Qt::CaseInsensitive))
        note(QStringLiteral("Bu dizayndaki OnAfterPrint betiği çalıştırılmadı: raporlarda betik dili yok."));
}

QVariant Run::name(const QString& source, const QString& n, bool& found)
{
    found = true;
    auto fieldOf = [&](const QString& src, const QString& field, bool& ok) -> QVariant {
        const QString key = src.toLower();
        const auto cols = m_columns.constFind(key);
        if (cols == m_columns.constEnd()) {
            ok = false;
            return {};
        }
        const auto idx = cols->constFind(field.toUpper());
        if (idx == cols->constEnd()) {
            ok = false;
            return {};
        }
        ok = true;
        return m_rows.value(key).value(*idx);
    };
    if (!source.isEmpty()) {
        bool ok = false;
        QVariant v = fieldOf(source, n, ok);
        if (!ok)
            note(QStringLiteral("Alan bulunamadı: ") + source + QLatin1Char('.') + n);
        return v;
    }
    const QString upper = n.toUpper();
    if (upper == QLatin1String("PAGE") || upper == QLatin1String("PAGE#"))
        return m_pageNo;
    if (upper == QLatin1String("TOTALPAGES") || upper == QLatin1String("TOTALPAGES#"))
        return kTotalPagesToken;
    if (upper == QLatin1String("DATE"))
        return m_env.now.date();
    if (upper == QLatin1String("TIME"))
        return m_env.now.time().toString(QStringLiteral("HH:mm"));
    if (upper == QLatin1String("LINE") || upper == QLatin1String("LINE#"))
        return m_line;
    if (upper == QLatin1String("USER"))
        return m_env.userCode;
    for (const QString& s : reportSourceNames()) {
        bool ok = false;
        QVariant v = fieldOf(s, n, ok);
        if (ok)
            return v;
    }
    if (m_design.variables.contains(upper))
        return m_design.variables.value(upper);
    found = false;
    note(QStringLiteral("Alan bulunamadı: ") + n);
    return {};
}

QVariant Run::call(const QString& n, const QList<QVariant>& args, bool& found)
{
    found = true;
    const QString f = n.toUpper();
    if (f == QLatin1String("YAZIYLA"))
        return Yaziyla(moneyOf(args.value(0)));
    if (f == QLatin1String("GETRECORDID"))
        return m_env.recordId;
    if (f == QLatin1String("AKTIFDONEMYIL") || f == QLatin1String("AKTIFDONEMAY") || f == QLatin1String("AKTIFDONEMFIRMAID"))
        return 0;   // personnel periods of the suite; none in this module
    if (f == QLatin1String("AKTIFUSERID"))
        return m_env.userId;
    if (f == QLatin1String("AKTIFSUBEID"))
        return m_env.branchId;
    if (f == QLatin1String("SETMAILEXPORTINFO")) {
        if (m_env.setMailInfo)
            m_env.setMailInfo(args.value(0).toString(), args.value(1).toString(), args.value(2).toString());
        return QString();
    }
    if (f == QLatin1String("FORMATFLOAT"))
        return formatReportValue(QVariant::fromValue(moneyOf(args.value(1))), args.value(0).toString());
    if (f == QLatin1String("FORMATDATETIME"))
        return formatReportValue(args.value(1), args.value(0).toString());
    if (f == QLatin1String("UPPERCASE"))
        return args.value(0).toString().toUpper();
    found = false;
    note(QStringLiteral("Bilinmeyen işlev: ") + n);
    return {};
}

QVariant Run::aggregate(int id)
{
    if (id < 0 || id >= m_accs.size())
        return {};
    const Accumulator& a = m_accs[id];
    if (a.function == QLatin1String("COUNT"))
        return a.count;
    if (a.function == QLatin1String("SUM"))
        return QVariant::fromValue(a.sum);
    if (a.function == QLatin1String("AVG"))
        return QVariant::fromValue(a.count ? a.sum.dividedBy(a.count).value_or(Money()) : Money());
    if (a.function == QLatin1String("MIN"))
        return a.any ? QVariant::fromValue(a.min) : QVariant();
    if (a.function == QLatin1String("MAX"))
        return a.any ? QVariant::fromValue(a.max) : QVariant();
    return {};
}

void Run::accumulateRow(int bandIndex)
{
    for (Accumulator& a : m_accs) {
        if (a.dataBand != bandIndex)
            continue;
        ++a.count;
        if (!a.argument)
            continue;
        const QVariant v = evaluateNode(*a.argument, *this);
        if (v.isNull() || !v.isValid())
            continue;
        const Money m = moneyOf(v);
        try {
            a.sum += m;
        } catch (const MoneyOverflow&) {
            note(QStringLiteral("Toplam sığmadı."));
        }
        if (!a.any || m < a.min)
            a.min = m;
        if (!a.any || m > a.max)
            a.max = m;
        a.any = true;
    }
}

void Run::resetScope(Scope s, int group)
{
    for (Accumulator& a : m_accs)
        if (a.scope == s && (s != Scope::Group || a.group == group))
            a.reset();
}

QImage Run::pictureFor(const ReportObject& o)
{
    if (m_env.pictures.contains(o.name))
        return m_env.pictures.value(o.name);
    if (!o.pictureField.isEmpty()) {
        bool found = false;
        const QVariant v = name(QString(), o.pictureField, found);
        return QImage::fromData(v.toByteArray());
    }
    if (!o.pictureFile.isEmpty()) {
        QString path = o.pictureFile;
        if (QFileInfo(path).isRelative() && !m_env.pictureFolder.isEmpty())
            path = QDir(m_env.pictureFolder).filePath(path);
        auto it = m_fileImages.find(path);
        if (it == m_fileImages.end())
            it = m_fileImages.insert(path, QImage(path));
        return *it;
    }
    return {};
}

void Run::renderFieldColumns(const CompiledBand& b, const ReportObject& o, double x0, double y0)
{
    const QString srcName = o.text.isEmpty() ? sourceNameOf(*b.band) : o.text;
    ReportDataSource* src = sourceOf(srcName);
    if (!src)
        return;
    QStringList cols = src->columns();
    if (cols.isEmpty())
        return;
    // Columns narrower than this could not be read: those that do not fit are left out.
    const double minWidth = 18;
    const int fit = qMax(1, int(o.w / minWidth));
    if (cols.size() > fit) {
        note(QStringLiteral("Sayfaya sığmayan %1 kolon basılmadı.").arg(cols.size() - fit));
        cols = cols.mid(0, fit);
    }
    const bool values = b.band->type == BandType::MasterData || b.band->type == BandType::DetailData;
    const double w = o.w / cols.size();
    for (int c = 0; c < cols.size(); ++c) {
        PagePrimitive p;
        p.kind = PagePrimitive::Text;
        p.rect = QRectF(x0 + o.x + c * w, y0 + o.y, w, o.h);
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
            const QString bars = ean ? ean13Pattern(value, &shown) : code128Pattern(value);
            if (bars.isEmpty()) {
                if (!value.isEmpty())
                    note(QStringLiteral("Barkod yazılamadı: ") + value);
                break;
            }
            p.kind = PagePrimitive::Bars;
            p.text = bars;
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
        }
    }
}

void Run::newPage()
{
    ++m_pageNo;
    ReportPage page;
    page.width = m_design.page.pageWidth();
    page.height = m_design.page.pageHeight();
    m_report.pages << page;
    m_page = &m_report.pages.last();
    m_y = m_design.page.marginTop;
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

void Run::printBand(int index, bool accumulate)
{
    CompiledBand& cb = m_bands[index];
    const ReportBand& b = *cb.band;
    if (!b.visible || m_env.hiddenBands.contains(b.name))
        return;
    const double printable = m_design.page.pageWidth() - m_design.page.marginLeft - m_design.page.marginRight;
    double x0 = m_design.page.marginLeft;
    const bool pageBand = b.type == BandType::PageHeader || b.type == BandType::ColumnHeader
                          || b.type == BandType::ReportTitle;
    if (!pageBand) {
        // Any other band ends a run of labels.
        for (CompiledBand& other : m_bands)
            if (other.index != index && other.column > 0) {
                m_y += other.band->height;
                other.column = 0;
            }
    }
    if (b.columns > 1) {
        const double w = b.columnWidth > 0 ? b.columnWidth : (printable - b.columnGap * (b.columns - 1)) / b.columns;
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
        if ((b.startNewPage && pageHasBody && m_y > m_design.page.marginTop + 0.01)
            || m_y + b.height > m_footerTop + 1e-9) {
            endPage();
            newPage();
        }
    }
    if (accumulate)
        accumulateRow(index);
    render(cb, x0, m_y);
    m_y += b.height;
    if (cb.child >= 0)
        printBand(cb.child);
}

void Run::bindColumns(const QString& srcName, const QStringList& names)
{
    QHash<QString, int> cols;
    for (int c = 0; c < names.size(); ++c)
        cols.insert(names[c].toUpper(), c);
    m_columns.insert(srcName.toLower(), cols);
}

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
        if (auto* dq = dynamic_cast<DetailQuerySource*>(src)) {
            QVariantList master;
            for (const QString& f : dq->masterFields()) {
                bool found = false;
                master << name(QString(), f, found);
            }
            dq->masterMoved(master);
        }
        if (!src->rewind()) {
            note(src->error());
            continue;
        }
        bindColumns(srcName, src->columns());
        while (readRow(src, srcName))
            printBand(d, true);
    }
}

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
    if (!m_fresh.remove(src) && !src->rewind()) {
        note(src->error().isEmpty() ? QStringLiteral("Veri okunamadı: ") + srcName : src->error());
        return;
    }
    const QStringList names = src->columns();
    bindColumns(srcName, names);
    const QString key = srcName.toLower();
    QList<QString> keys;
    bool first = true;
    QVariantList previous;
    auto footers = [&](int fromLevel) {
        // Innermost first, down to fromLevel; shown with the group's last row.
        const int levels = s.groupHeaders.size();
        for (int level = levels - 1; level >= fromLevel; --level) {
            const int k = levels - 1 - level;
            if (k < s.groupFooters.size())
                printBand(s.groupFooters[k]);
        }
    };
    while (src->next()) {
        QVariantList row;
        row.reserve(names.size());
        for (int c = 0; c < names.size(); ++c)
            row << src->value(c);
        m_rows.insert(key, row);
        QList<QString> newKeys;
        for (int h : s.groupHeaders)
            newKeys << m_bands[h].condition.evaluate(*this);
        int changed = first ? 0 : -1;
        if (!first)
            for (int level = 0; level < newKeys.size(); ++level)
                if (newKeys[level] != keys[level]) {
                    changed = level;
                    break;
                }
        if (changed >= 0) {
            if (!first) {
                m_rows.insert(key, previous);
                footers(changed);
                m_rows.insert(key, row);
            }
            for (int level = changed; level < s.groupHeaders.size(); ++level) {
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
    if (!first)
        footers(0);
}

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
        if (dynamic_cast<DetailQuerySource*>(it.value()))
            continue;
        if (walked.contains(it.key().toLower())) {
            // A query names its columns once it runs; headings on the first
            // page need them before the first row.
            if (it.value()->columns().isEmpty() && it.value()->rewind())
                m_fresh.insert(it.value());
            continue;
        }
        if (it.value()->rewind()) {
            bindColumns(it.key(), it.value()->columns());
            readRow(it.value(), it.key());
        }
    }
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

} // namespace

ReportEngine::ReportEngine(ReportDesign design, ReportEnvironment env) : m_design(std::move(design)), m_env(std::move(env))
{
}

ReportEngine::~ReportEngine() = default;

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
    if (!m_env.now.isValid())
        m_env.now = QDateTime::currentDateTime();
    Run run(m_design, m_env, m_sources);
    return run.prepare(reportName);
}

} // namespace morvian
