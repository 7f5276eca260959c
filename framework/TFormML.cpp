#include "TFormML.h"
#include "framework/Desk.h"

#include "TFConfirmMsgForm.h"
#include "core/Dictionary.h"
#include "core/Messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace morvian {

namespace {

// Dynamic properties: the Turkish source of a text, what the last
// translation put on screen, and the marks set on windows and controls.
QByteArray sourceProperty(const QByteArray& slot) { return "morvianSource." + slot; }
QByteArray shownProperty(const QByteArray& slot) { return "morvianShown." + slot; }
const char* const kComboData = "morvianSource.itemData";
const char* const kHasHelper = "morvianFormML";
const char* const kTranslated = "morvianTranslated";
// Set on a widget whose texts are data, not captions (a combo box filled
// from a table, say); its subtree is left alone.
const char* const kNoTranslate = "morvianNoTranslate";
const char* const kDictionaryText = "morvianDictionaryText";

bool foreignSession() { return FSDM && FSDM->session.IsForeignLanguage; }

// One translatable text (or list of texts) of an object.
struct TextSlot {
    enum Kind {
        Single, // a caption
        Joined, // an item list looked up as one comma-joined key
        Each    // column titles, each looked up on its own
    };
    Kind kind = Single;
    QObject* owner = nullptr;
    QByteArray name;
    std::function<QStringList()> get;
    std::function<void(const QStringList&)> set;
    std::function<void()> sourceTaken; // a new source was taken from the screen
};

// A tool button that shows an action is captioned through the action.
QObject* captionOwner(QObject* o)
{
    if (auto* t = qobject_cast<QToolButton*>(o); t && t->defaultAction())
        return t->defaultAction();
    return o;
}

bool captionOf(const QObject* o, QString& out)
{
    if (auto* l = qobject_cast<const QLabel*>(o))
        out = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(o))
        out = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(o))
        out = g->title();
    else if (auto* a = qobject_cast<const QAction*>(o))
        out = a->text();
    else
        return false;
    return true;
}

void setCaptionOf(QObject* o, const QString& text)
{
    if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setText(text);
}

// The stored source when the screen still shows what the last translation
// put there; otherwise the screen's text is the source.
QStringList resolvedSource(const QObject* o, const QByteArray& slot, const QStringList& current)
{
    const QVariant src = o->property(sourceProperty(slot).constData());
    if (!src.isValid())
        return current;
    const QVariant shown = o->property(shownProperty(slot).constData());
    if (shown.isValid() && shown.toStringList() != current)
        return current;
    return src.toStringList();
}

bool isHelperWindow(const QObject* o) { return o->property(kHasHelper).toBool(); }

// Whether an object belongs to the tree being translated and is a text of
// ours: not inside another window or window helper, not a part of a
// composite control, not marked as data.
bool translatable(const QObject* o, const QObject* root)
{
    // Qt's own parts of a control carry "qt_" names; a tab widget's bar is
    // one of them and holds the tab titles.
    if (o->objectName().startsWith(QLatin1String("qt_")) && !qobject_cast<const QTabBar*>(o))
        return false;
    if (o->property(kNoTranslate).toBool())
        return false;
    for (const QObject* p = o->parent(); p && p != root; p = p->parent()) {
        if (p->property(kNoTranslate).toBool())
            return false;
        if (auto* w = qobject_cast<const QWidget*>(p)) {
            if (isHelperWindow(w) || (w->isWindow() && !qobject_cast<const QMenu*>(w)))
                return false;
            if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
                || qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QLineEdit*>(w)
                || qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractItemView*>(w))
                return false;
        }
    }
    return true;
}

QStringList headerTexts(QAbstractItemView* view)
{
    QStringList out;
    if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
        for (int i = 0; i < tree->columnCount(); ++i)
            out << tree->headerItem()->text(i);
    } else if (auto* table = qobject_cast<QTableWidget*>(view)) {
        for (int i = 0; i < table->columnCount(); ++i)
            out << (table->horizontalHeaderItem(i) ? table->horizontalHeaderItem(i)->text() : QString());
    } else if (auto* model = qobject_cast<QStandardItemModel*>(view->model())) {
        for (int i = 0; i < model->columnCount(); ++i)
            out << (model->horizontalHeaderItem(i) ? model->horizontalHeaderItem(i)->text() : QString());
    }
    return out;
}

void setHeaderTexts(QAbstractItemModel* model, const QStringList& texts)
{
    for (int i = 0; i < texts.size() && i < model->columnCount(); ++i)
        if (model->headerData(i, Qt::Horizontal).toString() != texts[i] && !texts[i].isEmpty())
            model->setHeaderData(i, Qt::Horizontal, texts[i]);
}

// A translation with another number of parts than the source still replaces
// the list: the first items keep their values, items beyond the translation
// go, items beyond the source come without a value. Restoring the source
// brings the values back.
void setComboItems(QComboBox* c, const QStringList& texts)
{
    const QVariantList data = c->property(kComboData).toList();
    const QSignalBlocker block(c);
    int current = c->currentIndex();
    for (int i = 0; i < texts.size() && i < c->count(); ++i)
        c->setItemText(i, texts[i]);
    while (c->count() > texts.size())
        c->removeItem(c->count() - 1);
    for (int i = c->count(); i < texts.size(); ++i)
        c->addItem(texts[i], i < data.size() ? data[i] : QVariant());
    if (current >= c->count())
        current = c->count() - 1;
    c->setCurrentIndex(current);
}

QList<TextSlot> textSlots(QObject* root)
{
    QList<TextSlot> out;
    auto single = [&out](QObject* owner, const char* name, std::function<QString()> get,
                         std::function<void(const QString&)> set) {
        TextSlot s;
        s.owner = owner;
        s.name = name;
        s.get = [get] { return QStringList{get()}; };
        s.set = [set](const QStringList& l) { set(l.value(0)); };
        out << s;
    };

    if (auto* w = qobject_cast<QWidget*>(root); w && w->isWindow())
        single(w, "title", [w] { return w->windowTitle(); }, [w](const QString& t) { w->setWindowTitle(t); });

    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    if (auto* w = qobject_cast<QWidget*>(root))
        widgets.prepend(w);
    for (QWidget* w : widgets) {
        if (w != root && !translatable(w, root))
            continue;
        if (w == root && w->property(kNoTranslate).toBool())
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            single(l, "text", [l] { return l->text(); }, [l](const QString& t) { l->setText(t); });
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (captionOwner(b) == b)
                single(b, "text", [b] { return b->text(); }, [b](const QString& t) { b->setText(t); });
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            single(g, "text", [g] { return g->title(); }, [g](const QString& t) { g->setTitle(t); });
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            single(e, "placeholder", [e] { return e->placeholderText(); },
                   [e](const QString& t) { e->setPlaceholderText(t); });
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            TextSlot s;
            s.kind = TextSlot::Joined;
            s.owner = bar;
            s.name = "items";
            s.get = [bar] {
                QStringList l;
                for (int i = 0; i < bar->count(); ++i)
                    l << bar->tabText(i);
                return l;
            };
            // Tabs are pages: a translation can rename them, not add or remove them.
            s.set = [bar](const QStringList& l) {
                for (int i = 0; i < l.size() && i < bar->count(); ++i)
                    bar->setTabText(i, l[i]);
            };
            out << s;
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            TextSlot s;
            s.kind = TextSlot::Joined;
            s.owner = c;
            s.name = "items";
            s.get = [c] {
                QStringList l;
                for (int i = 0; i < c->count(); ++i)
                    l << c->itemText(i);
                return l;
            };
            s.set = [c](const QStringList& l) { setComboItems(c, l); };
            s.sourceTaken = [c] {
                QVariantList data;
                for (int i = 0; i < c->count(); ++i)
                    data << c->itemData(i);
                c->setProperty(kComboData, data);
            };
            out << s;
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && !qobject_cast<QHeaderView*>(w) && v->model()) {
            const bool known = qobject_cast<QTreeWidget*>(v) || qobject_cast<QTableWidget*>(v)
                || qobject_cast<QStandardItemModel*>(v->model());
            if (known) {
                TextSlot s;
                s.kind = TextSlot::Each;
                s.owner = v->model();
                s.name = "headers";
                s.get = [v] { return headerTexts(v); };
                QAbstractItemModel* m = v->model();
                s.set = [m](const QStringList& l) { setHeaderTexts(m, l); };
                out << s;
            }
        }
        if (!w->toolTip().isEmpty() || w->property(sourceProperty("tip").constData()).isValid())
            single(w, "tip", [w] { return w->toolTip(); }, [w](const QString& t) { w->setToolTip(t); });
    }

    for (QAction* a : root->findChildren<QAction*>()) {
        if (a->isSeparator() || !translatable(a, root))
            continue;
        single(a, "text", [a] { return a->text(); }, [a](const QString& t) { a->setText(t); });
    }
    return out;
}

bool hasContent(const TextSlot& s, const QStringList& current)
{
    if (s.owner->property(sourceProperty(s.name).constData()).isValid())
        return true;
    for (const QString& t : current)
        if (!t.trimmed().isEmpty())
            return true;
    return false;
}

void translateSlot(const TextSlot& s, bool foreign)
{
    const QStringList current = s.get();
    if (!hasContent(s, current))
        return;
    const QByteArray srcName = sourceProperty(s.name);
    const QVariant stored = s.owner->property(srcName.constData());
    if (!stored.isValid() && !foreign)
        return; // never translated: a Turkish session has nothing to restore
    const QStringList source = resolvedSource(s.owner, s.name, current);
    if (!stored.isValid() || stored.toStringList() != source) {
        s.owner->setProperty(srcName.constData(), source);
        if (s.sourceTaken)
            s.sourceTaken();
    }
    QStringList out = source;
    if (foreign) {
        switch (s.kind) {
        case TextSlot::Single: {
            // A word that means another thing elsewhere is looked up under
            // the text that names its meaning here.
            const QString key = s.owner->property(kDictionaryText).toString();
            const QString byKey = key.isEmpty() ? key : TranslateText(key);
            out = QStringList{byKey.isEmpty() || byKey == key ? TranslateText(source.value(0)) : byKey};
            break;
        }
        case TextSlot::Joined: {
            const QString joined = source.join(QLatin1Char(','));
            const QString t = TranslateText(joined);
            if (t != joined)
                out = t.split(QLatin1Char(','));
            break;
        }
        case TextSlot::Each:
            for (QString& t : out)
                if (!t.isEmpty())
                    t = TranslateText(t);
            break;
        }
    }
    if (out != current)
        s.set(out);
    s.owner->setProperty(shownProperty(s.name).constData(), out);
}

// Keeps the source and the shown text of a caption set directly.
void recordCaption(QObject* o, const QByteArray& slot, const QString& source, const QString& shown)
{
    o->setProperty(sourceProperty(slot).constData(), QStringList{source});
    o->setProperty(shownProperty(slot).constData(), QStringList{shown});
}

// The label-like control under the mouse: the widget itself or the nearest
// of its parents inside the window that has a caption.
QObject* captionedControl(QWidget* w, const QWidget* window)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p == window)
            break;
        QString text;
        QObject* owner = captionOwner(p);
        if (captionOf(owner, text) && !text.isEmpty())
            return owner;
    }
    return nullptr;
}

bool isMessageWindow(const QWidget* window)
{
    return qobject_cast<const TFConfirmMsgForm*>(window) || window->property("OrgMsg").isValid();
}

// Ctrl+Shift+mouse-down anywhere in a window of ours: one filter for the
// process, so that controls created later need nothing of their own.
class TranslatorPick : public QObject {
public:
    using QObject::QObject;

    static void install()
    {
        static QPointer<TranslatorPick> filter;
        if (!filter && qApp) {
            filter = new TranslatorPick(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const auto* me = static_cast<QMouseEvent*>(event);
        constexpr auto both = Qt::ControlModifier | Qt::ShiftModifier;
        if ((me->modifiers() & both) != both)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !TranslatorEditingOn())
            return false;
        QPointer<QWidget> target = w;
        if (isMessageWindow(w->window())) {
            // The input box must not open inside the mouse handling.
            QMetaObject::invokeMethod(this, [target] { if (target) EtiketOku(target); }, Qt::QueuedConnection);
            return true;
        }
        FormML* ml = FormML::of(w);
        if (!ml)
            return false;
        QObject* control = captionedControl(w, ml->form());
        if (!control)
            return false;
        QPointer<QObject> c = control;
        QPointer<FormML> helper = ml;
        QMetaObject::invokeMethod(
            this,
            [helper, c, target] {
                if (!helper || !c)
                    return;
                // An action has no place on screen: the handles go round the
                // control that was clicked.
                auto* asWidget = qobject_cast<QWidget*>(c.data());
                helper->showNodes(asWidget ? asWidget : target.data());
                EtiketOku(asWidget ? asWidget : target.data());
                if (helper)
                    helper->hideNodes();
            },
            Qt::QueuedConnection);
        return true;
    }
};

} // namespace

FormHooks& formHooks()
{
    // The rights and the system password come from the users' services;
    // tests may replace them.
    static FormHooks h = [] {
        FormHooks f;
        f.hasRight = [](const QString& g, const QString& form, QChar d) { return HasRight(g, form, d); };
        f.askSystemPassword = [] { return AskSystemPassword(); };
        return f;
    }();
    return h;
}

QString& CurrentFormName()
{
    static QString name;
    return name;
}

bool TranslatorEditingOn()
{
    return foreignSession()
        && ReadConfigStr(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"),
                         QStringLiteral("1"))
        == QLatin1String("1");
}

QString SourceText(const QObject* control)
{
    if (!control)
        return QString();
    const QObject* owner = captionOwner(const_cast<QObject*>(control));
    QString current;
    if (!captionOf(owner, current))
        return QString();
    return resolvedSource(owner, "text", {current}).value(0);
}

QString SourceCaption(const QWidget* window)
{
    if (!window)
        return QString();
    return resolvedSource(window, "title", {window->windowTitle()}).value(0);
}

void TranslateAs(QObject* object, const QString& dictionaryText)
{
    if (object)
        object->setProperty(kDictionaryText, dictionaryText);
}

void KeepUntranslated(QObject* object)
{
    if (object)
        object->setProperty(kNoTranslate, true);
}

void TranslateForm(QObject* root)
{
    if (!root)
        return;
    const bool foreign = foreignSession();
    // A window that was never translated has nothing to restore.
    if (!foreign && !root->property(kTranslated).toBool())
        return;
    if (foreign)
        TraceSql(QStringLiteral("Translate Start  "));
    for (const TextSlot& s : textSlots(root))
        translateSlot(s, foreign);
    root->setProperty(kTranslated, foreign);
    if (foreign)
        TraceSql(QStringLiteral("Translate End  "));
}

QList<FormText> FormTexts(QObject* root)
{
    QList<FormText> out;
    if (!root)
        return out;
    for (const TextSlot& s : textSlots(root)) {
        const QStringList current = s.get();
        if (!hasContent(s, current))
            continue;
        const QStringList source = resolvedSource(s.owner, s.name, current);
        if (s.kind == TextSlot::Joined) {
            out << FormText{source.join(QLatin1Char(',')), current.join(QLatin1Char(','))};
        } else {
            for (int i = 0; i < source.size(); ++i)
                if (!NormalizeText(source[i]).isEmpty())
                    out << FormText{source[i], current.value(i)};
        }
    }
    return out;
}

void CollectFormWords(QObject* root)
{
    if (!foreignSession() || DictionaryLanguageColumn().isEmpty())
        AbortFlow(QStringLiteral("Lütfen Önce Bir Dil Seçiniz."));
    if (!root)
        return;
    struct WaitCloser {
        ~WaitCloser() { CloseWait(); }
    } closer;
    ShowWait(root->objectName() + QStringLiteral(" is translated now..."));
    for (const FormText& t : FormTexts(root))
        AddTranslation(t.source, LabelEntry, QString());
}

void EtiketOku(QWidget* control)
{
    if (!control || !TranslatorEditingOn())
        return;
    QWidget* window = control->window();
    QString orgMsg;
    QObject* target = nullptr;
    if (auto* m = qobject_cast<TFConfirmMsgForm*>(window)) {
        orgMsg = m->OrgMsg;
        target = m->lblmsg;
    } else if (window->property("OrgMsg").isValid()) {
        orgMsg = window->property("OrgMsg").toString();
        target = window->findChild<QLabel*>(QStringLiteral("lblmsg"));
    }
    const bool isMessage = target && !orgMsg.isEmpty();
    if (!isMessage)
        target = captionOwner(control);
    QString current;
    if (!captionOf(target, current))
        return;
    QString source;
    if (isMessage)
        source = orgMsg;
    else if (target->property(sourceProperty("text").constData()).isValid())
        source = SourceText(target);
    else
        source = FindSourceText(current);

    QString value = current;
    if (!prompt().askText(TranslateText(QStringLiteral("Yeni Etiket")), source, value, false))
        return;
    if (value.isEmpty() || value == source)
        return;
    if (isMessage) {
        SetTranslation(orgMsg, MessageEntry, value);
        setCaptionOf(target, value);
        return;
    }
    SetTranslation(source, LabelEntry, value);
    setCaptionOf(target, value);
    recordCaption(target, "text", source, value);
}

// ------------------------------------------------------------------ FormML

FormML* FormML::attach(QWidget* window)
{
    if (auto* existing = window->findChild<FormML*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new FormML(window);
}

FormML* FormML::of(const QWidget* widget)
{
    // A window shown as a tab of the main window is not a top-level widget,
    // so the helper is looked for up the parents.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (isHelperWindow(w))
            return w->findChild<FormML*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

FormML::FormML(QWidget* window)
    : QObject(window), m_form(window)
{
    setObjectName(QStringLiteral("FormML"));
    window->setProperty(kHasHelper, true);
    window->installEventFilter(this);
    createNodes();
    TranslatorPick::install();
    // A window shown inside another (a tab of the main window) answers its
    // keys while the focus is inside it.
    const Qt::ShortcutContext context = window->isWindow() ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut;
    auto* dict = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L), window);
    dict->setContext(context);
    connect(dict, &QShortcut::activated, this, &FormML::dictionaryKey);
    auto* rights = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), window);
    rights->setContext(context);
    connect(rights, &QShortcut::activated, this, &FormML::rightsKey);
}

FormML::~FormML() { FormDestroy(); }

void FormML::createNodes()
{
    for (int i = 0; i < 8; ++i) {
        auto* node = new QFrame(m_form);
        node->setObjectName(QStringLiteral("Node%1").arg(i));
        node->setFrameShape(QFrame::NoFrame);
        node->setFixedSize(5, 5);
        node->setAutoFillBackground(true);
        QPalette pal = node->palette();
        pal.setColor(QPalette::Window, Qt::black);
        node->setPalette(pal);
        static const Qt::CursorShape cursors[4] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                   Qt::SizeHorCursor};
        node->setCursor(cursors[i % 4]);
        node->hide();
        FNodes << node;
    }
}

void FormML::showNodes(QWidget* control)
{
    if (!control || control == m_form || !m_form->isAncestorOf(control))
        return;
    FCurrentNodeControl = control;
    const QRect r(control->mapTo(m_form, QPoint(0, 0)), control->size());
    const int cx = r.left() + r.width() / 2;
    const int cy = r.top() + r.height() / 2;
    // Corners and edge midpoints, clockwise from the top left.
    const QPoint at[8] = {r.topLeft(),     {cx, r.top()},  r.topRight(),   {r.right(), cy},
                          r.bottomRight(), {cx, r.bottom()}, r.bottomLeft(), {r.left(), cy}};
    for (int i = 0; i < FNodes.size(); ++i) {
        FNodes[i]->move(at[i] - QPoint(2, 2));
        FNodes[i]->raise();
        FNodes[i]->show();
    }
}

void FormML::hideNodes()
{
    for (QFrame* node : FNodes)
        node->hide();
    FCurrentNodeControl = nullptr;
    inReposition = false;
}

void FormML::EtiketOku(QWidget* control)
{
    if (!TranslatorEditingOn())
        return;
    showNodes(control);
    struct Hide {
        FormML* ml;
        ~Hide() { ml->hideNodes(); }
    } hide{this};
    morvian::EtiketOku(control);
}

bool FormML::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form && event->type() == QEvent::Show && !showHandledByWindow)
        FormShow();
    return false;
}

void FormML::FormShow()
{
    if (auto* sender = qobject_cast<QWidget*>(FCSRSender.data())) {
        FormML* opener = FormML::of(sender);
        if (opener && opener != this && opener->FStdFormOnShow)
            opener->FStdFormOnShow(m_form);
    }
    TranslateForm(m_form);
    if (!NoShowInWindowList) {
        if (QObject* mnu = m_form->findChild<QObject*>(QStringLiteral("mnuFormCaption"))) {
            const QString text = mnu->property("text").toString();
            if (!text.isEmpty() && text != m_form->windowTitle()) {
                // The menu's own source stays the window's source, so that
                // rights still see the Turkish caption.
                const QString source = resolvedSource(mnu, "text", {text}).value(0);
                m_form->setWindowTitle(text);
                recordCaption(m_form, "title", source, text);
            }
        }
    }
    // A modal window is freed by whoever runs it; the standard table windows
    // decide for themselves.
    const bool modal = m_form->windowModality() != Qt::NonModal;
    if (m_form->isWindow())
        m_form->setAttribute(Qt::WA_DeleteOnClose, freeOnClose && !modal && !m_form->inherits("morvian::TFStdDev"));
}

void FormML::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    if (auto* sender = qobject_cast<QWidget*>(FCSRSender.data())) {
        FormML* opener = FormML::of(sender);
        if (opener && opener != this && opener->FStdFormOnDestroy)
            opener->FStdFormOnDestroy(m_form);
    }
    if (!NoShowInWindowList && formHooks().removeFromWindowList)
        formHooks().removeFromWindowList(m_form);
}

void FormML::dictionaryKey()
{
    if (formHooks().openDictionary)
        formHooks().openDictionary(m_form);
}

void FormML::rightsKey()
{
    if (!formHooks().askSystemPassword || !formHooks().askSystemPassword())
        return;
    CurrentFormName() = SourceCaption(m_form);
    if (formHooks().openRights)
        formHooks().openRights(m_form, CurrentFormName());
}

// ----------------------------------------------------------------- TFormML

TFormML::TFormML(QWidget* parent)
    : QDialog(parent), m_ml(FormML::attach(this))
{
    m_ml->showHandledByWindow = true;
}

TFormML::~TFormML()
{
    // While the dialog is still whole.
    m_ml->FormDestroy();
}

void TFormML::setVisible(bool visible)
{
    // Qt sizes such a window only after creating its native window, and the
    // show step runs the event loop (translation, table checks, the wait
    // window). On X without a window manager the native window then kept its
    // first size, 100 x 30, and never painted: sized first, it is created
    // at its size.
    if (visible && isWindow() && !testAttribute(Qt::WA_Resized) && !isVisible()) {
        const Qt::WindowStates state = windowState();
        adjustSize();
        if (windowState() != state)
            setWindowState(state);
        // Still a size Qt chose: it fits the window again at the next show.
        setAttribute(Qt::WA_Resized, false);
    }
    QDialog::setVisible(visible);
}

void TFormML::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_ml->FormShow();
}

} // namespace morvian
