#include "TFConfirmMsgForm.h"

#include "framework/Desk.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvian {

namespace {

// Designed geometry. The window is laid out by hand around these so that the
// size for a text can be worked out before the window is shown.
constexpr int kMinWidth = 450;     // narrowest window
constexpr int kScreenMargin = 100; // a wide window still leaves this much of the screen
constexpr int kFrameAllowance = 40; // title bar and frame the window manager adds
constexpr int kEdge = 6;           // red edge of error windows
constexpr int kMarginLeft = 16;
constexpr int kMarginTop = 17;     // the text never starts higher than this
constexpr int kMarginRight = 16;
constexpr int kMarginBottom = 12;
constexpr int kIcon = 48;
constexpr int kIconGap = 14;
constexpr int kRowGap = 14;

QString moduleCaption()
{
    const QString module = FSDM ? FSDM->session.ModuleName : QStringLiteral("Fitness");
    return module + QStringLiteral(" Message");
}

bool foreignSession() { return FSDM && FSDM->session.IsForeignLanguage; }

// Two overlapping sheets, drawn here so that the button looks the same on
// every platform and icon theme.
QIcon copyIcon(const QColor& ink)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5.5, 1.5, 9, 10), 1.5, 1.5);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(QRectF(1.5, 4.5, 9, 10), 1.5, 1.5);
    return QIcon(pm);
}

QFrame* edgePanel(QWidget* parent, const char* name, bool horizontal)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(0xc6, 0x28, 0x28));
    f->setPalette(pal);
    if (horizontal)
        f->setFixedHeight(kEdge);
    else
        f->setFixedWidth(kEdge);
    f->hide();
    return f;
}

QLabel* picture(QWidget* parent, const char* name, QStyle::StandardPixmap which)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(parent->style()->standardIcon(which, nullptr, parent).pixmap(kIcon, kIcon));
    l->setFixedSize(kIcon, kIcon);
    l->setAlignment(Qt::AlignCenter);
    l->hide();
    return l;
}

// The wait windows are short-lived; a message must not belong to one of them,
// or closing it would take the message along.
QWidget* ownerFor(QWidget* requested)
{
    if (requested)
        return requested;
    QWidget* w = QApplication::activeWindow();
    if (!w || w->windowType() == Qt::Tool || w->windowType() == Qt::SplashScreen
        || (w->windowFlags() & Qt::FramelessWindowHint))
        return nullptr;
    return w;
}

} // namespace

TFConfirmMsgForm::TFConfirmMsgForm(QWidget* parent)
    : QDialog(ownerFor(parent))
{
    setObjectName(QStringLiteral("TFConfirmMsgForm"));
    // Attached to a window it is a plain dialog; on its own it is a tool
    // window, which keeps it off the task list as well.
    Qt::WindowFlags flags = parentWidget() ? Qt::Dialog : Qt::Tool;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setWindowTitle(moduleCaption());

    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    pTop = edgePanel(this, "pTop", true);
    pBottom = edgePanel(this, "pBottom", true);
    pLeft = edgePanel(this, "pLeft", false);
    pRight = edgePanel(this, "pRight", false);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom);
    bodyLayout->setSpacing(kRowGap);

    outer->addWidget(pTop, 0, 0, 1, 3);
    outer->addWidget(pLeft, 1, 0);
    outer->addWidget(body, 1, 1);
    outer->addWidget(pRight, 1, 2);
    outer->addWidget(pBottom, 2, 0, 1, 3);

    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(kIconGap);
    Image1 = picture(body, "Image1", QStyle::SP_MessageBoxQuestion);
    Image2 = picture(body, "Image2", QStyle::SP_MessageBoxInformation);
    Image3 = picture(body, "Image3", QStyle::SP_MessageBoxCritical);
    Image4 = picture(body, "Image4", QStyle::SP_MessageBoxWarning);
    for (QLabel* img : {Image1, Image2, Image3, Image4})
        textRow->addWidget(img, 0, Qt::AlignTop);

    sbMsg = new QScrollArea(body);
    sbMsg->setObjectName(QStringLiteral("sbMsg"));
    sbMsg->setFrameShape(QFrame::NoFrame);
    sbMsg->setWidgetResizable(true);
    sbMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sbMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sbMsg->viewport()->setAutoFillBackground(false);
    // The label sits in a holder with a layout so that a wrapped text gets
    // the height it needs for the width it is given.
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    lblmsg = new QLabel(holder);
    lblmsg->setObjectName(QStringLiteral("lblmsg"));
    lblmsg->setTextFormat(Qt::PlainText); // messages carry data; "<" is not markup
    lblmsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblmsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    holderLayout->addWidget(lblmsg);
    sbMsg->setWidget(holder);
    textRow->addWidget(sbMsg, 1);
    bodyLayout->addLayout(textRow, 1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(8);
    btnCopy = new QToolButton(body);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setIcon(copyIcon(palette().color(QPalette::WindowText)));
    btnCopy->setAutoRaise(true);
    btnCopy->setFocusPolicy(Qt::NoFocus);
    btnCopy->setToolTip(QStringLiteral("Mesajı panoya kopyala"));
    BtnPost = new QPushButton(QStringLiteral("&Evet"), body);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnPost->setDefault(true);
    btnNo = new QPushButton(QStringLiteral("&Hayır"), body);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    btnCancel = new QPushButton(QStringLiteral("&Vazgeç"), body);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->hide();
    for (QPushButton* b : {BtnPost, btnNo, btnCancel})
        b->setMinimumWidth(88);
    buttonRow->addWidget(btnCopy);
    buttonRow->addStretch(1);
    buttonRow->addWidget(BtnPost);
    buttonRow->addWidget(btnNo);
    buttonRow->addWidget(btnCancel);
    buttonRow->addStretch(1);
    // Balances the copy button so that the answer buttons sit in the middle.
    buttonRow->addSpacing(btnCopy->sizeHint().width());
    bodyLayout->addLayout(buttonRow);

    connect(BtnPost, &QPushButton::clicked, this, [this] {
        finish(m_kind == MessageKind::Question ? PromptAnswer::Yes : PromptAnswer::Ok);
    });
    connect(btnNo, &QPushButton::clicked, this, [this] { finish(PromptAnswer::No); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { finish(PromptAnswer::Cancel); });
    connect(btnCopy, &QToolButton::clicked, this, [this] { copyToClipboard(); });

    setMessage(MessageRequest{});
}

void TFConfirmMsgForm::setMessage(const MessageRequest& request)
{
    m_kind = request.kind;
    const QString shown = request.text.isEmpty() ? request.originalText : request.text;
    OrgMsg = request.originalText.isEmpty() ? shown : request.originalText;
    lblmsg->setText(shown);

    const bool question = request.kind == MessageKind::Question;
    const bool error = request.kind == MessageKind::Error;
    Image1->setVisible(question);
    Image2->setVisible(request.kind == MessageKind::Info);
    Image3->setVisible(error);
    Image4->setVisible(request.kind == MessageKind::Warning);
    for (QFrame* edge : {pLeft, pRight, pTop, pBottom})
        edge->setVisible(error);

    BtnPost->setText(question ? QStringLiteral("&Evet") : QStringLiteral("&Tamam"));
    btnNo->setText(QStringLiteral("&Hayır"));
    btnNo->setVisible(question || request.withNo);
    btnCancel->setVisible(request.withCancel);
    m_prepared = false;
}

void TFConfirmMsgForm::copyToClipboard() const
{
    QString text = OrgMsg;
    const QString shown = lblmsg->text();
    if (shown != OrgMsg)
        text += QStringLiteral("\n\n") + shown;
    if (QClipboard* cb = QGuiApplication::clipboard())
        cb->setText(text);
}

void TFConfirmMsgForm::finish(PromptAnswer answer)
{
    m_answer = answer;
    done(answer == PromptAnswer::Cancel ? QDialog::Rejected : QDialog::Accepted);
}

void TFConfirmMsgForm::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        m_answer = PromptAnswer::Cancel;
        if (!m_prepared)
            prepareToShow();
    }
    QDialog::setVisible(visible);
    if (visible)
        BtnPost->setFocus();
}

void TFConfirmMsgForm::prepareToShow()
{
    m_prepared = true;
    setWindowTitle(moduleCaption());
    if (foreignSession()) {
        if (BtnPost->text() == QLatin1String("&Evet"))
            BtnPost->setText(QStringLiteral("&Yes"));
        else if (BtnPost->text() == QLatin1String("&Tamam"))
            BtnPost->setText(QStringLiteral("&OK"));
        if (btnNo->text() == QStringLiteral("&Hayır"))
            btnNo->setText(QStringLiteral("&No"));
        if (btnCancel->text() == QStringLiteral("&Vazgeç"))
            btnCancel->setText(QStringLiteral("&Cancel"));
        btnCopy->setToolTip(QStringLiteral("Copy the message"));
    }
    fitToText();
}

void TFConfirmMsgForm::fitToText()
{
    ensurePolished();
    lblmsg->ensurePolished();
    QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect avail = scr ? scr->availableGeometry() : QRect(0, 0, 1024, 768);
    const int maxW = qMax(kMinWidth, avail.width() - kScreenMargin);
    const int maxH = qMax(200, avail.height() - kFrameAllowance);

    const bool error = m_kind == MessageKind::Error;
    const int edges = error ? 2 * kEdge : 0;
    const int frame = 2 * sbMsg->frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sbMsg);
    const int chromeW = edges + kMarginLeft + kIcon + kIconGap + frame + kMarginRight;

    int buttonsH = btnCopy->sizeHint().height();
    for (QPushButton* b : {BtnPost, btnNo, btnCancel})
        buttonsH = qMax(buttonsH, b->sizeHint().height());
    const int chromeH = edges + kMarginTop + frame + kRowGap + buttonsH + kMarginBottom;

    const QFontMetrics fm(lblmsg->font());
    const QStringList lines = lblmsg->text().split(QLatin1Char('\n'));
    int natural = 0;
    for (const QString& line : lines)
        natural = qMax(natural, fm.horizontalAdvance(line));
    natural += 4; // the label's own rounding; a line that just fits must not wrap

    int width = 0;
    int textH = 0;
    if (chromeW + natural <= maxW) {
        lblmsg->setWordWrap(false);
        width = qMax(kMinWidth, chromeW + natural);
        textH = lblmsg->sizeHint().height();
    } else {
        // Wider than the screen allows: the lines wrap at the widest window.
        width = maxW;
        lblmsg->setWordWrap(true);
        int textW = width - chromeW;
        textH = lblmsg->heightForWidth(textW);
        if (chromeH + textH + 2 > maxH) {
            // It will scroll: wrap for the width left beside the scroll bar.
            textW -= bar;
            textH = lblmsg->heightForWidth(textW);
        }
        // The narrowest the text can be laid out is its longest piece without
        // a break opportunity; a piece wider than the window (a long path
        // without separators) is scrolled sideways, not cut.
        const int narrowest = lblmsg->minimumSizeHint().width();
        if (narrowest > textW)
            textH = lblmsg->heightForWidth(narrowest) + bar;
    }
    const int height = qMin(maxH, chromeH + qMax(kIcon, textH) + 2);

    // The scroll box may shrink below the text; then it scrolls.
    sbMsg->setMinimumSize(40, kIcon);
    setMinimumSize(qMin(width, kMinWidth), qMin(height, chromeH + kIcon));
    resize(width, height);
    move(avail.x() + (avail.width() - width) / 2, avail.y() + (avail.height() - height) / 2);
}

PromptAnswer TFConfirmMsgForm::execute(const MessageRequest& request, QWidget* parent)
{
    // Held by a guard: a window closing underneath (the owner, a shut-down)
    // takes the message along, and the answer is then Cancel.
    QPointer<TFConfirmMsgForm> form = new TFConfirmMsgForm(parent);
    form->setMessage(request);
    form->exec();
    if (!form)
        return PromptAnswer::Cancel;
    const PromptAnswer a = form->answer();
    delete form;
    return a;
}

} // namespace morvian
