/*
 * Lays out the frame shared by the edit dialogs and prepares it each time it is shown. showEvent
 * sets the band text, wires a descendant's own buttons, lets TFormML do its part, then applies the
 * rights and records the caption. Rights and caption both use the untranslated caption, so they do
 * not depend on the session's language. The rights check leaves dynamic properties on the controls
 * it changes, and a later check relies on them to restore just those controls. Saving and
 * cancelling end in accept and reject.
 */
#include "TFSimple.h"

#include "TFHelp.h"
#include "core/DataFolder.h"
#include "framework/Desk.h"
#include "core/TurkishText.h"
#include "core/Rights.h" // the digits of the rights only; the service comes through formHooks()

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvian {

namespace {

// Marks of what the rights check changed, so that a later check with the
// right given undoes exactly that.
const char* const kRightsOff = "morvianRightsOff";
// Holds a grid's original edit triggers as an int; its presence also means that the rights check
// has locked the grid.
const char* const kEditTriggers = "morvianEditTriggers";
// Set on a control of a dialog that the right to add does not govern (a
// search box, say).
const char* const kRightsFree = "morvianRightsFree";

constexpr int kTitleHeight = 44;
constexpr int kTitleMargin = 14;

// Tells whether an ancestor below the window already decides for this widget. The line edit inside
// a spin box is disabled along with its owner, so it needs no mark of its own. A free mark on an
// ancestor exempts everything inside it; a mark on the widget itself is tested by the caller.
bool insideComposite(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p) || p->property(kRightsFree).toBool())
            return true;
    return false;
}

bool isEditControl(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QCheckBox*>(w);
}

// The dialog's own rule for a window without a USERD row differs from the
// list windows' level table: any level above 0 may save.
bool hasUserdRow(const QString& group, const QString& formName)
{
    if (!FSDM)
        return false;
    const SqlResult r = FSDM->DB.exec(QStringLiteral("SELECT FORM FROM USERD WHERE KODU = ?"), {group});
    // Captions are compared here and not in the SQL, so that both sides go through normalizeText.
    const QString wanted = normalizeText(formName);
    for (const QVariantList& row : r.rows)
        if (normalizeText(row.value(0).toString()) == wanted)
            return true;
    return false;
}

} // namespace

TFSimple::TFSimple(QWidget* parent)
    : TFormML(parent)
{
    setWindowTitle(QStringLiteral("Dialog"));
    // CustomizeWindowHint drops the default title bar buttons; only the title and the close button
    // are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel2 = new QLabel(QStringLiteral("Adı"), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(kTitleHeight);
    QFont titleFont = Panel2->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(19);
    Panel2->setFont(titleFont);
    Panel2->setTextFormat(Qt::PlainText);
    Panel2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel2->setAutoFillBackground(true);
    Panel2->setBackgroundRole(QPalette::Midlight);
    Panel2->setFrameShape(QFrame::NoFrame);
    // The help button lies in the band without a layout, so eventFilter has to place it whenever
    // the band changes.
    Panel2->installEventFilter(this);

    SBHelp = new QToolButton(Panel2);
    SBHelp->setObjectName(QStringLiteral("SBHelp"));
    SBHelp->setText(QStringLiteral("&Help"));
    SBHelp->setAutoRaise(true);
    SBHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    SBHelp->setIconSize(QSize(16, 16));
    SBHelp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SBHelp->setFocusPolicy(Qt::NoFocus);
    QFont helpFont = SBHelp->font();
    helpFont.setBold(false);
    helpFont.setPixelSize(13);
    SBHelp->setFont(helpFont);
    connect(SBHelp, &QToolButton::clicked, this, &TFSimple::SBHelpClick);

    auto* titleLine = new QFrame(this);
    titleLine->setObjectName(QStringLiteral("Panel2Line"));
    titleLine->setFrameShape(QFrame::HLine);
    titleLine->setFrameShadow(QFrame::Sunken);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Midlight);
    auto* bottom = new QHBoxLayout(Panel1);
    bottom->setContentsMargins(10, 8, 10, 8);
    bottom->setSpacing(8);
    btnStartDesign = new QToolButton(Panel1);
    btnStartDesign->setObjectName(QStringLiteral("btnStartDesign"));
    btnStartDesign->hide();
    bottom->addWidget(btnStartDesign);
    bottom->addStretch(1);
    Panel44 = new QWidget(Panel1);
    Panel44->setObjectName(QStringLiteral("Panel44"));
    auto* buttons = new QHBoxLayout(Panel44);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    BtnPost = new QPushButton(QStringLiteral("&Kaydet"), Panel44);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), Panel44);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    for (QPushButton* b : {BtnPost, BtnVazgec}) {
        b->setMinimumWidth(96);
        // Enter moves between controls; a button answers Enter only while it
        // has the focus.
        b->setDefault(false);
        buttons->addWidget(b);
    }
    bottom->addWidget(Panel44);
    connect(BtnPost, &QPushButton::clicked, this, &TFSimple::BtnPostClick);
    connect(BtnVazgec, &QPushButton::clicked, this, &TFSimple::BtnVazgecClick);

    auto* bottomLine = new QFrame(this);
    bottomLine->setObjectName(QStringLiteral("Panel1Line"));
    bottomLine->setFrameShape(QFrame::HLine);
    bottomLine->setFrameShadow(QFrame::Sunken);

    outer->addWidget(Panel2);
    outer->addWidget(titleLine);
    outer->addWidget(Panel3, 1);
    outer->addWidget(bottomLine);
    outer->addWidget(Panel1);
}

bool TFSimple::eventFilter(QObject* watched, QEvent* event)
{
    // The help button sits at the band's right end; the caption keeps clear of it.
    if (watched == Panel2 && (event->type() == QEvent::Resize || event->type() == QEvent::Show
                              || event->type() == QEvent::LayoutRequest)) {
        // For a button hint of 90 x 28 in a band 400 wide and 44 high, the button goes to x = 302,
        // y = 8. The right margin becomes 106: the button, the 8 pixels beside it and 8 more
        // before the caption.
        const QSize hint = SBHelp->sizeHint();
        SBHelp->resize(hint);
        SBHelp->move(Panel2->width() - hint.width() - 8, (Panel2->height() - hint.height()) / 2);
        Panel2->setContentsMargins(kTitleMargin, 0, hint.width() + 16, 0);
    }
    return TFormML::eventFilter(watched, event);
}

void TFSimple::showEvent(QShowEvent* event)
{
    // The band repeats the untranslated caption; the translation that
    // follows turns both into the session's language.
    Panel2->setText(SourceCaption(this));
    // Modal is read at this point, so an opener has to set it before showing the dialog.
    ml().freeOnClose = !Modal;
    connectDescendantButtons();
    // Only a dialog without a parent is centred here, and only once, so a later show keeps the
    // place the user moved it to.
    if (!m_centred && !parentWidget()) {
        m_centred = true;
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    TFormML::showEvent(event);
    // The check comes after the base class's show handling and runs only for the exact value "1";
    // a missing entry counts as "0".
    if (ReadConfigStr(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("0"))
        == QLatin1String("1"))
        Yetkilendirme(FSDM ? FSDM->session.GroupCode : QString(), SourceCaption(this));
    CaptionKaydet();
}

void TFSimple::connectDescendantButtons()
{
    // Each further show would otherwise add another connection, and one click would then run the
    // slot several times. The search waits for the first show because a descendant's controls do
    // not exist yet in this constructor.
    if (property("morvianButtonsConnected").toBool())
        return;
    setProperty("morvianButtonsConnected", true);
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("btn2")))
        connect(b, &QAbstractButton::clicked, this, &TFSimple::BtnPostClick);
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("btn3")))
        connect(b, &QAbstractButton::clicked, this, &TFSimple::BtnVazgecClick);
}

void TFSimple::Yetkilendirme(const QString& group, const QString& formName)
{
    ShowStatusText(QStringLiteral("User : ") + group + QStringLiteral("    Form : ") + formName + QStringLiteral("  ve  ")
                       + formName + QStringLiteral(" Menu "),
                   0);
    bool allowed;
    // A row hands the decision to the rights service, and without that service the answer is no,
    // whatever the level. Without a row, level 1 may save and level 0 may not; a missing FSDM also
    // means no.
    if (hasUserdRow(group, formName)) {
        const auto& hasRight = formHooks().hasRight;
        allowed = hasRight && hasRight(group, formName, QLatin1Char(RightAdd));
        if (!hasRight)
            TraceSql(QStringLiteral("Yetki servisi kurulmamış"), true);
    }
    else
        allowed = FSDM && FSDM->session.UserLevel > 0;
    // The save button simply follows the result and carries no mark, so a state set earlier by a
    // descendant is overwritten.
    BtnPost->setEnabled(allowed);

    for (QWidget* w : findChildren<QWidget*>()) {
        // Widgets in another window, such as a child dialog, are also found by findChildren and
        // are left alone here.
        if (w == BtnPost || w == BtnVazgec || w->window() != this || w->property(kRightsFree).toBool()
            || insideComposite(w, this))
            continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !qobject_cast<QHeaderView*>(w)) {
            // A grid stays usable for reading; only its editing follows the right.
            if (!allowed && !view->property(kEditTriggers).isValid()) {
                // The triggers are stored only on the first refusal. A second refused check would
                // otherwise store NoEditTriggers over the originals, and the grid could never be
                // unlocked.
                view->setProperty(kEditTriggers, int(view->editTriggers()));
                view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            } else if (allowed && view->property(kEditTriggers).isValid()) {
                view->setEditTriggers(QAbstractItemView::EditTriggers(view->property(kEditTriggers).toInt()));
                // Setting an invalid QVariant removes the dynamic property, so the next refusal
                // stores the triggers anew.
                view->setProperty(kEditTriggers, QVariant());
            }
            continue;
        }
        if (!isEditControl(w))
            continue;
        // Only a control that is enabled now gets the mark. One that the descendant had disabled
        // itself stays disabled when the right is given later.
        if (!allowed && w->isEnabled()) {
            w->setEnabled(false);
            w->setProperty(kRightsOff, true);
        } else if (allowed && w->property(kRightsOff).toBool()) {
            w->setEnabled(true);
            w->setProperty(kRightsOff, QVariant());
        }
    }
    // Leaving without saving stays possible whatever the right.
    BtnVazgec->setEnabled(true);
}

void TFSimple::CaptionKaydet()
{
    // Any value other than "0" switches the mode on, unlike the rights setting, which needs "1".
    if (ReadConfigStr(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0"))
        == QLatin1String("0"))
        return;
    AddCaptionToUsersCfg(SourceCaption(this));
}

QString TFSimple::helpName() const
{
    // The component name of the window (FSifreD for TFSifreD) unless the
    // descendant gave itself another.
    if (!objectName().isEmpty())
        return objectName();
    // "morvian::TFSifreD" is cut to "TFSifreD" and then to "FSifreD". The meta object names the
    // nearest class with Q_OBJECT, so a descendant lacking that macro would get its base's help
    // name.
    const QString cls = QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1);
    return cls.startsWith(QLatin1Char('T')) ? cls.mid(1) : cls;
}

void TFSimple::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier and still counts as plain Enter, while
    // Shift+Enter or Ctrl+Enter goes to the base class.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        TFormML::keyPressEvent(event);
        return;
    }
    // A grid keeps Enter for itself (and it saves nothing by pressing it).
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w)) {
            // Returning here also keeps the key from QDialog, which would press a default button.
            event->accept();
            return;
        }
    focusNextChild();
    event->accept();
}

void TFSimple::BtnPostClick() { accept(); }

void TFSimple::BtnVazgecClick() { reject(); }

void TFSimple::SBHelpClick() { TFHelp::showFor(this, helpName()); }

// The mark covers the control and all its children. Set it before the first rights check: a
// control already disabled by one is skipped by later checks and stays disabled.
void ExemptFromRights(QWidget* control)
{
    if (control)
        control->setProperty(kRightsFree, true);
}

void AddCaptionToUsersCfg(const QString& caption)
{
    const QString path = DataFolder::findCaseInsensitive(DataFolder::home(), QStringLiteral("Users.Cfg"));
    QFile file(path);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly)) {
        content = file.readAll();
        file.close();
    }
    const QString wanted = normalizeText(caption);
    // A blank caption counts as listed, so no empty line is written, though the file is still
    // created.
    bool listed = wanted.isEmpty();
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    // Lines ending in CR LF keep their CR after the split, so it is removed before comparing.
    for (const QString& line : lines)
        if (normalizeText(QString(line).remove(QLatin1Char('\r'))) == wanted)
            listed = true;
    // Opening for appending also creates the file, which the rights window
    // looks for, when it is missing.
    if (!file.open(QIODevice::Append)) {
        TraceSql(QStringLiteral("Users.Cfg yazılamadı : ") + path, true);
        return;
    }
    if (listed)
        return;
    QByteArray line;
    // If the last line has no line end, "Cari" added after "Stok" would read "StokCari"; the extra
    // newline keeps them apart.
    if (!content.isEmpty() && !content.endsWith('\n'))
        line += '\n';
    line += caption.trimmed().toUtf8() + '\n';
    file.write(line);
}

} // namespace morvian
