/*
 * Builds the common window of the bank rate readers and runs their handlers. Both buttons and the
 * automatic first read go through guarded(), which calls the read or transfer handler of the
 * derived class. The first show loads the settings, lets the derived class prepare and then queues
 * the read. Derived classes use showBulletin, confirmTransfer and showTransferred to report back
 * to the user.
 */
#include "BankRateWindow.h"
#include "framework/DateBoxes.h"
#include "framework/Desk.h"

#include "BulletinReader.h"
#include "core/Clock.h"
#include "core/Messages.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace morvian {

BankRateWindow::BankRateWindow(const QString& caption, QWidget* parent) : TFormML(parent)
{
    setWindowTitle(caption);
    auto* top = new QHBoxLayout;
    dtp1 = new DateBox(appClock().today(), this);
    dtp1->setObjectName(QStringLiteral("dtp1"));
    dtp1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtp1->setCalendarPopup(true);
    BtnKuroku = new QPushButton(QStringLiteral("Tarihli Kurları &Oku"), this);
    BtnKuroku->setObjectName(QStringLiteral("BtnKuroku"));
    BtnKurAktar = new QPushButton(QStringLiteral("Kurları Programa Aktar"), this);
    BtnKurAktar->setObjectName(QStringLiteral("BtnKurAktar"));
    // In a dialog, an auto-default button would react to Enter pressed in the date box.
    BtnKurAktar->setAutoDefault(false);
    BtnKuroku->setAutoDefault(false);
    PBBekle = new QProgressBar(this);
    PBBekle->setObjectName(QStringLiteral("PBBekle"));
    PBBekle->setRange(0, 0);   // busy: no known end
    PBBekle->setMaximumWidth(120);
    PBBekle->hide();
    LMesaj = new QLabel(this);
    LMesaj->setObjectName(QStringLiteral("LMesaj"));
    LMesaj->setWordWrap(true);
    top->addWidget(dtp1);
    top->addWidget(BtnKuroku);
    top->addWidget(BtnKurAktar);
    top->addWidget(PBBekle);
    top->addWidget(LMesaj, 1);

    auto* body = new QHBoxLayout;
    // Stays empty here; a derived class fills it through figureArea().
    m_figures = new QVBoxLayout;
    body->addLayout(m_figures);
    Web = new QTextBrowser(this);
    Web->setObjectName(QStringLiteral("Web"));
    // A click on a link in the bank's page must not replace the bulletin in the pane.
    Web->setOpenLinks(false);
    body->addWidget(Web, 1);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(body, 1);
    resize(1000, 520);

    // The member pointer names a pure virtual method, so the call reaches the override of the
    // derived class.
    connect(BtnKuroku, &QPushButton::clicked, this, [this] { guarded(&BankRateWindow::BtnKurokuClick); });
    connect(BtnKurAktar, &QPushButton::clicked, this, [this] { guarded(&BankRateWindow::BtnKurAktarClick); });
    // Each call with true needs a later one with false, or the bar and the busy cursor remain.
    m_http.onWait = [this](bool waiting) {
        PBBekle->setVisible(waiting);
        if (waiting)
            setCursor(Qt::BusyCursor);
        else
            unsetCursor();
    };
}

void BankRateWindow::guarded(void (BankRateWindow::*handler)())
{
    IgnoreAbort([&] { (this->*handler)(); });
}

void BankRateWindow::showEvent(QShowEvent* e)
{
    TFormML::showEvent(e);
    if (m_started)
        return;
    // Set before the work starts, so that showing the window again, even while prepare() runs,
    // does not begin a second read.
    m_started = true;
    // Has to precede prepare(), which may already use settings().
    m_settings = ReadRateSettings(FSDM->DB);
    prepare();
    // The zero timer lets this event finish before the read begins. With the window as context it
    // does not fire once the window is gone, and the visibility test covers one hidden in the
    // meantime.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            guarded(&BankRateWindow::BtnKurokuClick);
    });
}

QString BankRateWindow::dayText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

void BankRateWindow::showBulletin(const BulletinRead& r, bool asTable)
{
    // Without an answer there is no page to show, only the message. Other failures fall through to
    // the page text as received, even when a table was asked for.
    if (r.failure == ReadFailure::Unreachable) {
        Web->setPlainText(r.message);
        return;
    }
    if (!asTable || !r.ok()) {
        Web->setPlainText(QString::fromUtf8(r.page));
        return;
    }
    // All values go into one arg() call, which fills the places in a single pass; with chained
    // calls, a "%20" in the address could be taken for a place marker.
    QString html = QStringLiteral("<p><b>%1</b> &mdash; %2</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                                  "<tr><th></th><th></th><th>%3</th><th>%4</th><th>%5</th><th>%6</th></tr>")
                       .arg(dayText(r.bulletin.date), r.address.toHtmlEscaped(),
                            translateMessage(QStringLiteral("Döviz Alış")), translateMessage(QStringLiteral("Döviz Satış")),
                            translateMessage(QStringLiteral("Efektif Alış")),
                            translateMessage(QStringLiteral("Efektif Satış")));
    // Figures appear as the text the bulletin gave, not reformatted. The bank's texts are escaped
    // because the pane reads this string as HTML.
    for (const CurrencyFigures& c : r.bulletin.currencies)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td><td align=\"right\">%4</td>"
                               "<td align=\"right\">%5</td><td align=\"right\">%6</td></tr>")
                    .arg(c.code.toHtmlEscaped(), c.name.toHtmlEscaped(), c.forexBuying.toHtmlEscaped(),
                         c.forexSelling.toHtmlEscaped(), c.banknoteBuying.toHtmlEscaped(),
                         c.banknoteSelling.toHtmlEscaped());
    Web->setHtml(html + QStringLiteral("</table>"));
}

bool BankRateWindow::confirmTransfer() const
{
    // The day named is the one in the date box now, not the date of the bulletin in the pane.
    return AskYesNoCancel(dayText(dtp1->date())
                          + translateMessage(QStringLiteral(" Tarihli Kurlar Aktarılacaktır; Onaylayınız.")));
}

void BankRateWindow::showTransferred()
{
    LMesaj->setText(dayText(dtp1->date()) + translateMessage(QStringLiteral(" Tarihli Kurlar Aktarıldı.")));
}

} // namespace morvian
