/*
 * Shows one process-wide waiting note while the caller's own work may be blocking the event loop.
 * ShowWait creates or reuses the window and paints it at once; closing goes through closeNow,
 * whether from CloseWait, a double-click or the idle timer. s_instance and s_count are the shared
 * state, and closeNow resets both before the window is really deleted, so a new ShowWait can start
 * afresh right away.
 */
#include "TFLoadingForm.h"

#include "core/Prompt.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace morvian {

namespace {

QPointer<TFLoadingForm> s_instance;
int s_count = 0;

// Twelve spokes, the brightest one going round. Drawn rather than loaded so
// the window needs no picture files.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("aniIndicator"));
        setFixedSize(40, 40);
        // Twelve steps of 80 ms make one turn in 0.96 s.
        m_timer.setInterval(80);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % kSpokes;
            update();
        });
    }

protected:
    // The timer runs only while the indicator is visible, so a hidden one causes no repaints.
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        const QColor ink = palette().color(QPalette::Highlight);
        const qreal outer = qMin(width(), height()) / 2.0 - 2;
        for (int i = 0; i < kSpokes; ++i) {
            // The spoke at the current step is solid; the ones behind it fade.
            const int age = (m_step - i + kSpokes) % kSpokes;
            QColor c = ink;
            // Opacity falls evenly from 1.0 at age 0 to 0.2 at age 11. With m_step 2, spoke 2 has
            // age 0 and spoke 3 has age (2 - 3 + 12) % 12 = 11, the faintest.
            c.setAlphaF(1.0 - 0.8 * age / (kSpokes - 1));
            p.save();
            p.rotate(360.0 * i / kSpokes);
            p.setPen(QPen(c, 3.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -outer * 0.5), QPointF(0, -outer));
            p.restore();
        }
    }

private:
    static constexpr int kSpokes = 12;
    QTimer m_timer;
    int m_step = 0;
};

} // namespace

TFLoadingForm::TFLoadingForm()
    : QFrame(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("TFLoadingForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Dark));
    setPalette(pal);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 16, 24, 16);
    layout->setSpacing(16);
    aniIndicator = new Spinner(this);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The frame's ink is for the border only; the text keeps the skin's.
    lblMessage->setPalette(QApplication::palette(lblMessage));
    QFont f = lblMessage->font();
    f.setPointSizeF(f.pointSizeF() * 1.1);
    lblMessage->setFont(f);
    layout->addWidget(aniIndicator, 0, Qt::AlignVCenter);
    layout->addWidget(lblMessage, 1);
    // With the width fixed and the text wrapping, a longer message makes the window taller, not
    // wider.
    setFixedWidth(340);
    setMinimumHeight(80);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [] { closeNow(); });
    // Idle means the event loop is about to wait: the work that wanted the
    // window is over, so it goes after a grace period unless shown again.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TFLoadingForm::onIdle);
}

TFLoadingForm::~TFLoadingForm() = default;

TFLoadingForm* TFLoadingForm::instance() { return s_instance; }
int TFLoadingForm::count() { return s_instance ? s_count : 0; }

void TFLoadingForm::ShowWait(const QString& text, bool counted)
{
    const bool created = !s_instance;
    if (created) {
        s_instance = new TFLoadingForm;
        s_count = 0;
    }
    TFLoadingForm* w = s_instance;
    w->lblMessage->setText(translateMessage(text));
    // A show cancels a running idle countdown, which could otherwise close the window under the
    // new message.
    w->Timer1->stop();
    if (counted)
        ++s_count;
    w->adjustSize();
    QScreen* scr = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (scr) {
        const QRect avail = scr->availableGeometry();
        w->move(avail.x() + (avail.width() - w->width()) / 2, avail.y() + (avail.height() - w->height()) / 2);
    }
    w->show();
    w->raise();
    // The first paint needs events to be handled, but user input is held back so that no click
    // runs code in the middle of the caller's work. Those events can still close the window, hence
    // s_instance is tested again below instead of using w.
    if (created)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (s_instance)
        s_instance->repaint();
}

void TFLoadingForm::CloseWait()
{
    // Two counted shows need two calls: 2 to 1 keeps the window, 1 to 0 closes it. After an
    // uncounted show the count is already 0, so the first call closes.
    if (s_count > 0)
        --s_count;
    if (s_count == 0)
        closeNow();
}

void TFLoadingForm::closeNow()
{
    s_count = 0;
    if (!s_instance)
        return;
    TFLoadingForm* w = s_instance;
    // The pointer is cleared before the deferred deletion, so instance() stops returning this
    // window and its onIdle no longer starts the timer.
    s_instance = nullptr;
    w->Timer1->stop();
    w->hide();
    // Often called from the window's own events (a double-click, the timer).
    w->deleteLater();
}

void TFLoadingForm::onIdle()
{
    // The dispatcher signals each time it is about to wait. Starting only an inactive timer keeps
    // repeated signals from pushing the 2 s deadline back. The timeout closes the window even when
    // the count is above 0.
    if (s_instance == this && isVisible() && !Timer1->isActive())
        Timer1->start();
}

void TFLoadingForm::mouseDoubleClickEvent(QMouseEvent*)
{
    closeNow();
}

} // namespace morvian
