/*
 * Draws prepared pages onto paged devices and images, and exports their texts to spreadsheet, CSV
 * and plain text. Page coordinates are millimetres, and paintReportPage multiplies them by a
 * dots-per-millimetre factor, so PDF, printer and PNG output share one drawing routine and differ
 * only in that factor. CSV and xlsx take their cells from textRows, while plain text places the
 * page's text items itself. writeReportFile picks the writer by file extension. The writers return
 * false on failure, and their error pointer may be null.
 */
#include "ReportOutput.h"
#include "ReportChart.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <xlsxwriter.h>

#include <cmath>

namespace morvian {

namespace {

// Both the drawing and printedTextWidth fall back to this family, so a width measured for a text
// without a family agrees with the font it is drawn in.
const QString kDefaultFamily = QStringLiteral("DejaVu Sans");

// The last font set on the painter with its metrics, so that a run of texts in one style builds
// them once. The empty initial key matches no real key, because fontKey puts a slash in each one;
// the first setFont therefore fills the metrics, and they may be dereferenced after it.
struct FontCache {
    QString key;
    QFont font;
    std::optional<QFontMetricsF> metrics;
};

// Holds each attribute that setFont reads. A new font attribute has to be added here too, or two
// texts differing only in it would share one font.
QString fontKey(const PagePrimitive& p)
{
    return p.fontFamily + QLatin1Char('/') + QString::number(p.fontSize) + (p.bold ? u'B' : u'-') + (p.italic ? u'I' : u'-');
}

void setFont(QPainter& painter, FontCache& cache, const PagePrimitive& p)
{
    const QString key = fontKey(p);
    if (key == cache.key)
        return;
    cache.key = key;
    cache.font = QFont(p.fontFamily.isEmpty() ? kDefaultFamily : p.fontFamily);
    cache.font.setPointSizeF(p.fontSize > 0 ? p.fontSize : 9);
    cache.font.setBold(p.bold);
    cache.font.setItalic(p.italic);
    painter.setFont(cache.font);
    // Metrics are taken for the painter's device, because a point size covers a different number
    // of dots on a 96 dpi image than on a 300 dpi PDF.
    cache.metrics.emplace(cache.font, painter.device());
}

} // namespace

double printedTextWidth(const QString& text, const QString& fontFamily, double fontSize, bool bold)
{
    // Measured at a large pixel size so that hinting does not round it.
    constexpr int kPixels = 200;
    QFont font(fontFamily.isEmpty() ? kDefaultFamily : fontFamily);
    font.setPixelSize(kPixels);
    font.setBold(bold);
    const double pt = fontSize > 0 ? fontSize : 9;
    // The advance divided by the pixel size is the width in ems, which times the point size gives
    // points, and 72 points are 25.4 mm. An advance of 1000 is 5 em; at 9 pt that is 45 pt, or
    // 15.875 mm.
    return QFontMetricsF(font).horizontalAdvance(text) / kPixels * pt * 25.4 / 72;
}

namespace {

QPageSize pageSizeOf(const ReportPage& page)
{
    // An exact match keeps the given millimetres; a fuzzy one could replace a nearly standard size
    // by the standard one.
    return QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// Every page onto a paged device (PDF writer, printer), each in its own size.
bool paintPages(const PreparedReport& report, QPagedPaintDevice& device, int resolution, const QString& failure,
                QString* error)
{
    // The first page's size must be set before the painter begins, since beginning opens that
    // page. Later pages set theirs just before newPage for the same reason.
    if (!report.pages.isEmpty())
        device.setPageSize(pageSizeOf(report.pages.first()));
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = failure;
        return false;
    }
    // Dots per millimetre: 300 dpi gives about 11.81, so a 10 mm line is about 118 dots long.
    const double k = resolution / 25.4;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            device.setPageSize(pageSizeOf(report.pages[i]));
            device.newPage();
        }
        paintReportPage(painter, report.pages[i], k);
    }
    // Ended here, while the caller's device still exists, so that the output is finished before
    // success is returned.
    painter.end();
    return true;
}

// The texts of every page as lines of cells (left to right).
QList<QStringList> textRows(const PreparedReport& report)
{
    QList<QStringList> rows;
    // pageLines separates the cells of a line by tabs. Pages follow one another without a
    // separator row, so CSV and xlsx get one continuous table.
    for (int p = 0; p < report.pages.size(); ++p)
        for (const QString& line : report.pageLines(p))
            rows << line.split(QLatin1Char('\t'));
    return rows;
}

} // namespace

void paintReportPage(QPainter& painter, const ReportPage& page, double k, const QRectF& mark)
{
    FontCache fonts;
    auto px = [k](const QRectF& r) { return QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k); };
    painter.fillRect(QRectF(0, 0, page.width * k, page.height * k), Qt::white);
    QPen pen(Qt::black);
    for (const PagePrimitive& p : page.items) {
        // At least one dot wide, so thin lines do not fade at low resolution. At 96 dpi a 0.1 mm
        // line would be only about 0.38 dots.
        pen.setWidthF(qMax(1.0, p.lineWidth * k));
        switch (p.kind) {
        case PagePrimitive::Text: {
            const QRectF r = px(p.rect);
            // The order is fill, frame, text: each is drawn over the one before it, and a box
            // without text still gets its fill and frame.
            if (p.fill.isValid())
                painter.fillRect(r, p.fill);
            if (p.frame) {
                painter.setPen(pen);
                painter.drawRect(r);
            }
            if (p.text.isEmpty())
                break;
            setFont(painter, fonts, p);
            painter.setPen(Qt::black);
            const double pad = 0.5 * k;
            // Texts that may take several lines go to Qt's layout, which follows the whole of
            // p.align, vertical part included. The one-line path below reads only the horizontal
            // flags and centres vertically.
            if (p.wrap || p.text.contains(QLatin1Char('\n'))) {
                painter.drawText(r.adjusted(pad, 0, -pad, 0), p.align | Qt::TextWordWrap, p.text);
                break;
            }
            // One line: placed by its metrics, which is what a list has
            // thousands of; drawText with a rectangle lays out every time.
            const QFontMetricsF& fm = *fonts.metrics;
            // Half a millimetre is kept free on both sides. With 10 dots per mm, a 20 mm box is
            // 200 dots wide, the pad is 5 and the room is 190.
            const double room = r.width() - 2 * pad;
            double w = fm.horizontalAdvance(p.text);
            // A text never runs into its neighbour: cut with an ellipsis.
            const QString shown = w > room ? fm.elidedText(p.text, Qt::ElideRight, room) : p.text;
            // Measured again because right and centre placement need the width of the shortened
            // text, not of the full one.
            if (w > room)
                w = fm.horizontalAdvance(shown);
            double x = r.left() + pad;
            // In a box from 0 to 200 with a pad of 5, a text 50 wide starts at 145 when
            // right-aligned, at 75 when centred and at 5 otherwise.
            if (p.align & Qt::AlignRight)
                x = r.right() - pad - w;
            else if (p.align & Qt::AlignHCenter)
                x = r.left() + (r.width() - w) / 2;
            // drawText with a point takes the baseline, not the top. In a box 40 high with ascent
            // 15 and descent 5, the baseline is at 25 and the text spans 10 to 30, which is
            // centred.
            const double y = r.top() + (r.height() + fm.ascent() - fm.descent()) / 2;
            painter.drawText(QPointF(x, y), shown);
            break;
        }
        case PagePrimitive::Line:
            painter.setPen(pen);
            // The rectangle's top-left and bottom-right corners are the end points, so a height of
            // zero makes a horizontal line and a width of zero a vertical one.
            painter.drawLine(QPointF(p.rect.left() * k, p.rect.top() * k), QPointF(p.rect.right() * k, p.rect.bottom() * k));
            break;
        case PagePrimitive::Rect:
            if (p.fill.isValid())
                painter.fillRect(px(p.rect), p.fill);
            painter.setPen(pen);
            painter.drawRect(px(p.rect));
            break;
        case PagePrimitive::Chart:
            paintReportChart(painter, p, px(p.rect));
            break;
        case PagePrimitive::Image: {
            const QRectF r = px(p.rect);
            // The picture is fitted without distortion and kept at the top left: one of 400 by 200
            // in a 100 by 100 box is drawn 100 by 50, leaving the lower half empty.
            QSizeF s = QSizeF(p.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(r.topLeft(), s), p.image);
            break;
        }
        case PagePrimitive::Bars: {
            const QRectF r = px(p.rect);
            // The text is a row of equally wide modules, one character each, where '1' is dark and
            // anything else is a gap. An empty text has to leave here, before the width is divided
            // by n.
            const int n = p.text.size();
            if (n == 0)
                break;
            const double module = r.width() / n;
            for (int i = 0; i < n;) {
                if (p.text[i] != QLatin1Char('1')) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < n && p.text[j] == QLatin1Char('1'))
                    ++j;
                // Adjacent dark modules are filled as one rectangle, so rounding or antialiasing
                // cannot leave light seams inside a bar. "1101" gives a bar two modules wide at 0
                // and one module wide at 3.
                painter.fillRect(QRectF(r.left() + i * module, r.top(), (j - i) * module, r.height()), Qt::black);
                i = j;
            }
            break;
        }
        }
    }
    // The default empty rectangle is not valid, so ordinary output draws no mark. It comes last
    // and its fill is translucent, which leaves the text below readable.
    if (mark.isValid()) {
        QPen markPen(QColor(220, 40, 40));
        markPen.setWidthF(qMax(2.0, 0.4 * k));
        painter.setPen(markPen);
        painter.setBrush(QColor(255, 230, 0, 80));
        painter.drawRect(px(mark));
        // Rectangles and text frames are drawn with the painter's current brush, so a brush left
        // set would fill them on the next page painted with this painter.
        painter.setBrush(Qt::NoBrush);
    }
}

QImage renderReportPage(const PreparedReport& report, int page, double dpi)
{
    // An index out of range gives a null image, which callers can test with isNull.
    if (page < 0 || page >= report.pages.size())
        return {};
    const ReportPage& p = report.pages[page];
    const double k = dpi / 25.4;
    // Rounded up so that a fraction of a dot at the edge is not cut off: 210 by 297 mm at 96 dpi
    // becomes 794 by 1123 pixels.
    QImage image(QSize(int(std::ceil(p.width * k)), int(std::ceil(p.height * k))), QImage::Format_RGB32);
    // Must be set before the painter starts: fonts have point sizes, and the image's dots per
    // metre decide how many pixels those take. Otherwise text would not scale with the boxes at
    // other resolutions.
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintReportPage(painter, p, k);
    return image;
}

bool writeReportPdf(const PreparedReport& report, const QString& path, QString* error)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(report.name);
    writer.setCreator(QStringLiteral("Morvian SPA"));
    // Page coordinates count from the paper's edge, so a margin would shift everything drawn.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    return paintPages(report, writer, writer.resolution(), QStringLiteral("%1 yazılamadı.").arg(path), error);
}

bool writeReportPng(const PreparedReport& report, const QString& path, double dpi, QStringList* written, QString* error)
{
    const QFileInfo fi(path);
    for (int i = 0; i < report.pages.size(); ++i) {
        // For "out/list.png" the third page goes to "out/list-3.png". completeBaseName cuts only
        // the last suffix, so "a.b.png" continues as "a.b-2.png".
        const QString file = i == 0 ? path
                                    : fi.path() + QLatin1Char('/') + fi.completeBaseName() + QLatin1Char('-')
                                          + QString::number(i + 1) + QLatin1Char('.') + fi.suffix();
        // A failure stops at this page; files of earlier pages stay on disk and in the written
        // list. A report without pages writes nothing and succeeds.
        if (!renderReportPage(report, i, dpi).save(file, "PNG")) {
            if (error)
                *error = QStringLiteral("%1 yazılamadı.").arg(file);
            return false;
        }
        if (written)
            *written << file;
    }
    return true;
}

bool printReport(const PreparedReport& report, const QString& printerName, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
        // Looked up first so that an unknown name is reported instead of being handed to QPrinter.
        if (info.isNull()) {
            if (error)
                *error = QStringLiteral("Yazıcı bulunamadı: %1").arg(printerName);
            return false;
        }
        printer.setPrinterName(printerName);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        if (error)
            *error = QStringLiteral("Tanımlı yazıcı yok.");
        return false;
    }
    printer.setDocName(report.name);
    // Puts the origin at the paper's corner rather than at the printable area, as the page
    // coordinates expect.
    printer.setFullPage(true);
    return paintPages(report, printer, printer.resolution(), QStringLiteral("Yazıcı açılamadı: %1").arg(printerName), error);
}

bool writeReportCsv(const PreparedReport& report, const QString& path, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const QStringList& row : textRows(report)) {
        QStringList cells;
        for (QString c : row) {
            // A cell holding the separator, a quote or a line break is quoted, with inner quotes
            // doubled: a;"b" becomes "a;""b""".
            if (c.contains(QLatin1Char(';')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n')))
                c = QLatin1Char('"') + c.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            cells << c;
        }
        out << cells.join(QLatin1Char(';')) << "\r\n";
    }
    // The stream has its own buffer, which must reach the file before commit closes it.
    out.flush();
    return f.commit();
}

bool writeReportText(const PreparedReport& report, const QString& path, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (int p = 0; p < report.pages.size(); ++p) {
        // A form feed stands between pages, not after the last one.
        if (p > 0)
            out << "\f";
        // Texts placed on a grid of 2 mm columns, so that lists keep their columns.
        QList<const PagePrimitive*> texts;
        for (const PagePrimitive& item : report.pages[p].items)
            if (item.kind == PagePrimitive::Text && !item.text.isEmpty())
                texts << &item;
        std::stable_sort(texts.begin(), texts.end(), [](auto a, auto b) {
            if (qAbs(a->rect.top() - b->rect.top()) > 0.5)
                return a->rect.top() < b->rect.top();
            return a->rect.left() < b->rect.left();
        });
        QString line;
        // The value -1000 means that no line has been started, so neither the first text nor a
        // page without texts writes an empty line.
        double top = -1000;
        for (const PagePrimitive* t : texts) {
            // Texts within 0.5 mm of the line's first text share its line, which absorbs small
            // differences in placement.
            if (qAbs(t->rect.top() - top) > 0.5) {
                if (top > -1000)
                    out << line.trimmed() << "\n";
                line.clear();
                top = t->rect.top();
            }
            // A text at 20 mm belongs in column 10, so after "ABC" seven spaces are added. If the
            // line already reaches that column, a single space keeps the two texts apart.
            const int col = int(t->rect.left() / 2);
            if (line.size() < col)
                line += QString(col - line.size(), QLatin1Char(' '));
            else if (!line.isEmpty())
                line += QLatin1Char(' ');
            line += t->text;
        }
        if (top > -1000)
            out << line.trimmed() << "\n";
    }
    out.flush();
    return f.commit();
}

bool writeReportXlsx(const PreparedReport& report, const QString& path, QString* error)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("%1 yazılamadı.").arg(path);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // Matches numbers with a decimal comma and optional dots between thousands, such as 1.234,56
    // or -1234. "12.5" does not match, since a dot must be followed by three digits.
    static const QRegularExpression number(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})*|\\d+)(,\\d+)?$"));
    int r = 0;
    for (const QStringList& row : textRows(report)) {
        for (int c = 0; c < row.size(); ++c) {
            const QString& cell = row[c];
            // A leading zero keeps the cell as text, so a code such as 00123 does not lose its
            // zeros. The length limit does the same for long digit strings, because a double holds
            // only about 15 digits exactly.
            const bool looksNumeric = number.match(cell).hasMatch() && !cell.startsWith(QLatin1Char('0'))
                                      && cell.size() < 16;
            if (looksNumeric) {
                QString plain = cell;
                // Dots go first, then the comma becomes the decimal point: 1.234,56 turns into
                // 1234.56. In the other order the new decimal point would be removed as well.
                plain.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), plain.toDouble(), nullptr);
            } else {
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cell.toUtf8().constData(), nullptr);
            }
        }
        ++r;
    }
    // The file is written at this point, so most write errors show up only here. The call also
    // frees the workbook, and wb must not be used afterwards.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(e));
        return false;
    }
    return true;
}

QStringList reportFileExtensions()
{
    // Kept in step with the branches of writeReportFile and with the list in its error message.
    return {QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("xlsx"), QStringLiteral("csv"), QStringLiteral("txt")};
}

bool writeReportFile(const PreparedReport& report, const QString& path, QString* error)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return writeReportPdf(report, path, error);
    if (ext == QLatin1String("png"))
        return writeReportPng(report, path, 150, nullptr, error);
    if (ext == QLatin1String("xlsx"))
        return writeReportXlsx(report, path, error);
    if (ext == QLatin1String("csv"))
        return writeReportCsv(report, path, error);
    if (ext == QLatin1String("txt"))
        return writeReportText(report, path, error);
    if (error)
        *error = QStringLiteral("Bilinmeyen çıktı türü: %1 (pdf, png, xlsx, csv, txt)").arg(path);
    return false;
}

} // namespace morvian
