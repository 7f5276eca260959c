#include "TFBekle.h"
#include "TFormML.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace morvian {

QPointer<TFBekle> FBekle;

namespace {
constexpr int kWidth = 380;
constexpr int kMinHeight = 110;

// A wait window that cannot be shown or updated is no reason to stop the
// step it belongs to.
template <typename F>
void quietly(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}
} // namespace

TFBekle::TFBekle(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FBekle"));
    setWindowTitle(QStringLiteral("Lütfen Bekleyiniz..."));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    Lmsg = new QLabel(this);
    Lmsg->setObjectName(QStringLiteral("Lmsg"));
    Lmsg->setTextFormat(Qt::PlainText);
    Lmsg->setAlignment(Qt::AlignCenter);
    Lmsg->setWordWrap(true);
    QFont f = Lmsg->font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    f.setBold(true);
    Lmsg->setFont(f);
    layout->addWidget(Lmsg);
    resize(kWidth, kMinHeight);
    // The note is no base window: its title is translated here, its text
    // comes translated from the one who shows it.
    TranslateForm(this);
    // The note belongs to the step that keeps the desk busy. Once the event
    // loop is about to wait for the user, that step is over, whether or not
    // it closed the note: a forgotten one would otherwise sit over the
    // windows that follow until the program ends.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TFBekle::closeWhenIdle);
}

void TFBekle::closeWhenIdle()
{
    if (FBekle != this)
        return;
    FBekle = nullptr;
    hide();
    // Called from the event dispatcher: freed once control is back in the loop.
    deleteLater();
}

void TFBekle::setText(const QString& text)
{
    Lmsg->setText(text);
    fitToText();
}

void TFBekle::fitToText()
{
    // Grows downwards for a long text; the width stays so the window does not
    // jump about while the text changes.
    QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect avail = scr ? scr->availableGeometry() : QRect(0, 0, 1024, 768);
    const QMargins m = layout()->contentsMargins();
    const int textH = Lmsg->heightForWidth(kWidth - m.left() - m.right());
    const int h = qBound(kMinHeight, textH + m.top() + m.bottom(), qMax(kMinHeight, avail.height() - 40));
    resize(kWidth, h);
    move(avail.x() + (avail.width() - kWidth) / 2, avail.y() + (avail.height() - h) / 2);
}

void TFBekle::ShowWait(const QString& text)
{
    quietly([&] {
        const bool created = !FBekle;
        if (created)
            FBekle = new TFBekle;
        FBekle->setText(text);
        FBekle->show();
        FBekle->raise();
        // The step that follows keeps the event loop from running; paint now
        // so the note is readable while it works.
        if (created)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (FBekle)
            FBekle->repaint();
    });
}

void TFBekle::SetWaitText(const QString& text)
{
    quietly([&] {
        if (!FBekle)
            return;
        FBekle->setText(text);
        FBekle->repaint();
    });
}

void TFBekle::CloseWait()
{
    quietly([] {
        if (!FBekle)
            return;
        TFBekle* w = FBekle;
        FBekle = nullptr;
        w->hide();
        delete w;
    });
}

} // namespace morvian
