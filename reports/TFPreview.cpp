/*
 * Shows a prepared report one page at a time and lets the user move, zoom, search, print and
 * export. The window keeps its own copy of the report, and the actions change the page, zoom or
 * search hit and then call refresh(). refresh() alone turns that state into the page label, the
 * enabled buttons and the painted image, so code that changes the state has to call it afterwards.
 */
#include "TFPreview.h"

#include "ReportOutput.h"
#include "ReportRunner.h"
#include "core/Dictionary.h"
#include "core/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace morvian {

namespace {

// Only the printer's name is handed back. When the dialog is rejected, printer stays unchanged and
// the caller gives up printing.
std::function<bool(QWidget*, QString&)> g_choosePrinter = [](QWidget* parent, QString& printer) {
    QPrinter p;
    QPrintDialog dialog(&p, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printer = p.printerName();
    return true;
};

} // namespace

// A reference to the function above, so assigning to it replaces the dialog for every preview.
std::function<bool(QWidget*, QString&)>& TFPreview::choosePrinter = g_choosePrinter;

TFPreview::TFPreview(PreparedReport report, QWidget* parent) : TFormML(parent), m_report(std::move(report))
{
    setObjectName(QStringLiteral("FPreview"));
    setWindowTitle(QStringLiteral("Önizleme - ") + m_report.name);
    resize(900, 760);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    auto act = [&](const char* name, const QString& text, auto fn, const QKeySequence& key = {}) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        // fn is captured by value because the action fires long after this constructor's locals
        // are gone.
        connect(a, &QAction::triggered, this, [fn] { IgnoreAbort(fn); });
        return a;
    };
    AIlk = act("AIlk", QStringLiteral("|<"), [this] { showPage(0); }, QKeySequence(Qt::Key_Home));
    AOnceki = act("AOnceki", QStringLiteral("<"), [this] { showPage(m_page - 1); }, QKeySequence(Qt::Key_PageUp));
    LSayfa = new QLabel(this);
    LSayfa->setObjectName(QStringLiteral("LSayfa"));
    LSayfa->setMinimumWidth(90);
    LSayfa->setAlignment(Qt::AlignCenter);
    bar->addWidget(LSayfa);
    ASonraki = act("ASonraki", QStringLiteral(">"), [this] { showPage(m_page + 1); }, QKeySequence(Qt::Key_PageDown));
    ASon = act("ASon", QStringLiteral(">|"), [this] { showPage(m_report.pageCount() - 1); }, QKeySequence(Qt::Key_End));
    bar->addSeparator();
    CBZoom = new QComboBox(this);
    CBZoom->setObjectName(QStringLiteral("CBZoom"));
    // The first percent sign is literal, so 50 is listed as %50; the plain number is kept as item
    // data for setZoom().
    for (int z : {50, 75, 100, 125, 150, 200})
        CBZoom->addItem(QStringLiteral("%%1").arg(z), z);
    // Index 2 is 100. It is set before the connect, so setZoom() does not run refresh() while
    // m_view is still missing.
    CBZoom->setCurrentIndex(2);
    connect(CBZoom, &QComboBox::currentIndexChanged, this, [this](int i) { setZoom(CBZoom->itemData(i).toInt()); });
    bar->addWidget(CBZoom);
    bar->addSeparator();
    EBul = new QLineEdit(this);
    EBul->setObjectName(QStringLiteral("EBul"));
    EBul->setPlaceholderText(QStringLiteral("Bul"));
    EBul->setMaximumWidth(160);
    connect(EBul, &QLineEdit::returnPressed, this, [this] {
        if (!findNext(EBul->text()))
            ShowMsg(FormatMessage(QStringLiteral("%s bulunamadı."), {EBul->text()}));
    });
    bar->addWidget(EBul);
    bar->addSeparator();
    AYazdir = act("AYazdir", QStringLiteral("Yazdır"), [this] {
        // A printer chosen for the session skips the dialog. One picked in the dialog is not
        // stored, so the next print asks again.
        QString printer = reportSession().chosenPrinter;
        if (printer.isEmpty() && !choosePrinter(this, printer))
            return;
        QString error;
        if (!printReport(m_report, printer, &error))
            ShowMsg(error);
    }, QKeySequence::Print);
    ADisaAktar = act("ADisaAktar", QStringLiteral("Dışa Aktar"), [this] {
        QString path;
        if (prompt().chooseFile({FileChoiceKind::Save, TranslateText(QStringLiteral("Dışa Aktar")),
                                 QStringLiteral("PDF (*.pdf);;Excel (*.xlsx);;PNG (*.png);;CSV (*.csv);;Metin (*.txt)"),
                                 QString()},
                                path))
            exportTo(path);
    });
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new QLabel(m_scroll);
    m_view->setObjectName(QStringLiteral("PageView"));
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);
    // Has to come last, since it uses the label, the actions and the view created above.
    refresh();
}

void TFPreview::showPage(int page)
{
    if (m_report.pages.isEmpty())
        return;
    // Clamping lets the actions pass m_page - 1 or m_page + 1 unchecked: on the last of 5 pages, 5
    // is brought back to 4.
    m_page = qBound(0, page, m_report.pageCount() - 1);
    refresh();
}

void TFPreview::setZoom(int percent)
{
    // The limits are wider than the list's 50 to 200 and keep the image from becoming empty or
    // huge.
    m_zoom = qBound(10, percent, 400);
    refresh();
}

bool TFPreview::findNext(const QString& text)
{
    if (text.isEmpty())
        return false;
    // After a hit the search resumes behind it, even if another page is shown meanwhile; without
    // one it starts at the top of the shown page.
    int page = m_foundPage < 0 ? m_page : m_foundPage;
    int item = m_foundPage < 0 ? -1 : m_foundItem;
    const int pages = m_report.pageCount();
    // One step more than there are pages, so the starting page is visited again from its first
    // item. With 3 pages and a start on page 1 the order is 1, 2, 0, 1, and a sole match is found
    // again.
    for (int step = 0; step <= pages; ++step) {
        const QList<PagePrimitive>& items = m_report.pages[page].items;
        for (int i = item + 1; i < items.size(); ++i)
            if (items[i].kind == PagePrimitive::Text && items[i].text.contains(text, Qt::CaseInsensitive)) {
                m_foundPage = page;
                m_foundItem = i;
                m_found = items[i].rect;
                m_page = page;
                refresh();
                return true;
            }
        page = (page + 1) % pages;
        item = -1;
    }
    // Forgetting the hit removes the highlight and makes the next search start from the shown
    // page.
    m_foundPage = -1;
    m_found = QRectF();
    refresh();
    return false;
}

bool TFPreview::exportTo(const QString& path)
{
    QString error;
    if (!writeReportFile(m_report, path, &error)) {
        ShowMsg(error);
        return false;
    }
    return true;
}

void TFPreview::refresh()
{
    const int pages = m_report.pageCount();
    // Pages count from 0 inside and from 1 on screen; an empty report shows 0 / 0.
    LSayfa->setText(QStringLiteral("%1 / %2").arg(pages ? m_page + 1 : 0).arg(pages));
    AIlk->setEnabled(m_page > 0);
    AOnceki->setEnabled(m_page > 0);
    ASonraki->setEnabled(m_page + 1 < pages);
    ASon->setEnabled(m_page + 1 < pages);
    if (!pages) {
        m_view->setText(QStringLiteral("Raporda sayfa yok."));
        return;
    }
    const ReportPage& page = m_report.pages[m_page];
    // Pixels per millimetre at 96 dpi, times the zoom. At 100 percent k is about 3.78, so a page
    // 210 wide gives 793 + 1 = 794 pixels.
    const double k = 96.0 / 25.4 * m_zoom / 100.0;
    QImage image(QSize(int(page.width * k) + 1, int(page.height * k) + 1), QImage::Format_RGB32);
    // The image's resolution follows the zoom, so sizes given in points scale along with k: 3779
    // dots per metre at 100 percent, 7559 at 200.
    image.setDotsPerMeterX(int(96.0 * m_zoom / 100.0 / 0.0254));
    image.setDotsPerMeterY(int(96.0 * m_zoom / 100.0 / 0.0254));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hit's rectangle is passed only when the shown page is the one it was found on.
    paintReportPage(painter, page, k, m_foundPage == m_page ? m_found : QRectF());
    painter.end();
    m_view->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget by default, so the label must take the image's
    // size for the scroll bars to fit.
    m_view->resize(image.size());
}

} // namespace morvian
