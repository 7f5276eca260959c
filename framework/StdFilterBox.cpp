/*
 * Lets the user build nested filter conditions and reads them back as a FilterGroup. The widgets
 * themselves are the state: a group keeps its conditions and subgroups in the m_items layout, and
 * tree() walks that layout, skipping what is hidden or cannot be read. The box applies no filter
 * itself; it emits applyRequested, and the receiver can then call tree(). Its owner supplies the
 * columns and the fieldInfo and today callbacks, and the columns must be set before a condition is
 * added.
 */
#include "StdFilterBox.h"

#include "core/Prompt.h"
#include "core/TypedFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvian {

namespace {

// The order must match FilterBoxOp, because the list index is cast straight to it: index 8,
// "arasındadır", is Between. A caption moved or inserted here without the enum would select
// another comparison.
QStringList opCaptions()
{
    return {QStringLiteral("eşittir"),          QStringLiteral("eşit değildir"), QStringLiteral("küçüktür"),
            QStringLiteral("küçük veya eşittir"), QStringLiteral("büyüktür"),     QStringLiteral("büyük veya eşittir"),
            QStringLiteral("ile başlar"),       QStringLiteral("içerir"),        QStringLiteral("arasındadır"),
            QStringLiteral("boştur"),           QStringLiteral("boş değildir")};
}

QToolButton* textButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

// An empty text takes the mark, the tooltip and the colours off again.
void markMistake(QLineEdit* e, const QString& text)
{
    e->setToolTip(text);
    e->setProperty("mistake", text);
    e->setStyleSheet(text.isEmpty() ? QString() : QStringLiteral("QLineEdit { background: #ffd0d0; color: #8b0000; }"));
}

} // namespace

// ------------------------------------------------------------------ one condition

StdFilterCondition::StdFilterCondition(StdFilterBox* box, QWidget* parent) : QWidget(parent), m_box(box)
{
    setObjectName(QStringLiteral("FiltreKosul"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    fieldBox = new QComboBox(this);
    fieldBox->setObjectName(QStringLiteral("cbAlan"));
    // The caption is shown but the column name is stored as item data, and condition() reads only
    // the data, so two columns may share a caption.
    for (const auto& [name, caption] : box->fields())
        fieldBox->addItem(caption.isEmpty() ? name : caption, name);
    opBox = new QComboBox(this);
    opBox->setObjectName(QStringLiteral("cbIslec"));
    opBox->addItems(opCaptions());
    valueEdit = new QLineEdit(this);
    valueEdit->setObjectName(QStringLiteral("edDeger"));
    value2Edit = new QLineEdit(this);
    value2Edit->setObjectName(QStringLiteral("edDeger2"));
    // The list starts on Equal and opChanged is connected only further down, so the second value
    // has to be hidden by hand here.
    value2Edit->hide();
    removeButton = textButton(QStringLiteral("btnKosulSil"), QStringLiteral("Kaldır"), this);
    l->addWidget(fieldBox);
    l->addWidget(opBox);
    l->addWidget(valueEdit, 1);
    l->addWidget(value2Edit, 1);
    l->addWidget(removeButton);
    connect(opBox, &QComboBox::currentIndexChanged, this, [this] { opChanged(); });
    // The click comes from a child of this widget, so deleting it at once would destroy the sender
    // while its signal is still running. Hiding it makes items() leave it out until the deletion
    // happens.
    connect(removeButton, &QToolButton::clicked, this, [this] { deleteLater(); hide(); });
    connect(valueEdit, &QLineEdit::returnPressed, box, &StdFilterBox::applyRequested);
    connect(value2Edit, &QLineEdit::returnPressed, box, &StdFilterBox::applyRequested);
}

// Between shows both value boxes, Empty and Filled show none, and the others show the first. Only
// visibility changes, so a typed value is still there when the user switches back.
void StdFilterCondition::opChanged()
{
    const auto op = FilterBoxOp(opBox->currentIndex());
    value2Edit->setVisible(op == FilterBoxOp::Between);
    valueEdit->setVisible(op != FilterBoxOp::Empty && op != FilterBoxOp::Filled);
}

void StdFilterCondition::set(const QString& field, FilterBoxOp op, const QString& value, const QString& value2)
{
    // findData gives -1 for an unknown column, which qMax turns into the first one.
    fieldBox->setCurrentIndex(qMax(0, fieldBox->findData(field)));
    // A changed index runs opChanged through its signal, so the value boxes follow without a call
    // here.
    opBox->setCurrentIndex(int(op));
    valueEdit->setText(value);
    value2Edit->setText(value2);
}

std::optional<FilterCondition> StdFilterCondition::condition()
{
    // The old mark goes first, so it is gone on every way out, including the early returns for an
    // unknown column or an unfinished value.
    markMistake(valueEdit, QString());
    const QString field = fieldBox->currentData().toString();
    // Without the callback, or when it does not know the column, the condition is left out and
    // nothing is marked.
    const auto info = m_box->fieldInfo ? m_box->fieldInfo(field) : std::nullopt;
    if (!info)
        return std::nullopt;
    const auto op = FilterBoxOp(opBox->currentIndex());
    const QString v = valueEdit->text().trimmed(), v2 = value2Edit->text().trimmed();
    // The box's choice written the way the filter row reads it.
    QString typed;
    // For example, Contains with "ab" gives "%ab", and Between with 5 and 9 gives "5..9". Empty
    // and Filled send the bare sign and ignore any text left in the hidden box.
    switch (op) {
    case FilterBoxOp::Equal: typed = QStringLiteral("=") + v; break;
    case FilterBoxOp::NotEqual: typed = QStringLiteral("<>") + v; break;
    case FilterBoxOp::Less: typed = QStringLiteral("<") + v; break;
    case FilterBoxOp::LessEqual: typed = QStringLiteral("<=") + v; break;
    case FilterBoxOp::Greater: typed = QStringLiteral(">") + v; break;
    case FilterBoxOp::GreaterEqual: typed = QStringLiteral(">=") + v; break;
    case FilterBoxOp::Begins: typed = v; break;
    case FilterBoxOp::Contains: typed = QStringLiteral("%") + v; break;
    case FilterBoxOp::Between: typed = v + QStringLiteral("..") + v2; break;
    case FilterBoxOp::Empty: typed = QStringLiteral("="); break;
    case FilterBoxOp::Filled: typed = QStringLiteral("<>"); break;
    }
    // A value left empty is a condition not finished yet, not a test for
    // empty cells (that has its own choice).
    if (op != FilterBoxOp::Empty && op != FilterBoxOp::Filled && v.isEmpty() && (op != FilterBoxOp::Between || v2.isEmpty()))
        return std::nullopt;
    // A range with one end missing does get here, as "5.." or "..9", and the parser decides on it.
    // Without a today callback the system date is used.
    const TypedFilter read = ParseTypedFilter(typed, *info, m_box->today ? m_box->today() : QDate::currentDate());
    if (!read.ok()) {
        markMistake(valueEdit, translateMessage(read.mistake));
        return std::nullopt;
    }
    return read.condition;
}

// ------------------------------------------------------------------ a group

StdFilterGroup::StdFilterGroup(StdFilterBox* box, QWidget* parent, bool root) : QFrame(parent), m_box(box)
{
    // The outermost group differs from a nested one in its object name, and has no frame and no
    // remove button, so removeButton stays null on it.
    setObjectName(root ? QStringLiteral("FiltreKok") : QStringLiteral("FiltreGrup"));
    if (!root)
        setFrameShape(QFrame::StyledPanel);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(root ? 0 : 4, root ? 0 : 2, 2, 2);
    l->setSpacing(2);
    auto* head = new QHBoxLayout;
    joinBox = new QComboBox(this);
    joinBox->setObjectName(QStringLiteral("cbBaglac"));
    joinBox->addItems({QStringLiteral("Ve"), QStringLiteral("Veya")});
    notBox = new QCheckBox(QStringLiteral("Değil"), this);
    notBox->setObjectName(QStringLiteral("chkDegil"));
    addConditionButton = textButton(QStringLiteral("btnKosulEkle"), QStringLiteral("+ Koşul"), this);
    addGroupButton = textButton(QStringLiteral("btnGrupEkle"), QStringLiteral("+ Grup"), this);
    head->addWidget(joinBox);
    head->addWidget(notBox);
    head->addWidget(addConditionButton);
    head->addWidget(addGroupButton);
    if (!root) {
        removeButton = textButton(QStringLiteral("btnGrupSil"), QStringLiteral("Kaldır"), this);
        head->addWidget(removeButton);
        connect(removeButton, &QToolButton::clicked, this, [this] { deleteLater(); hide(); });
    }
    head->addStretch(1);
    l->addLayout(head);
    m_items = new QVBoxLayout;
    m_items->setContentsMargins(18, 0, 0, 0);
    m_items->setSpacing(2);
    l->addLayout(m_items);
    connect(addConditionButton, &QToolButton::clicked, this, [this] { addCondition(); });
    connect(addGroupButton, &QToolButton::clicked, this, [this] { addGroup(); });
}

// Adds a condition below the others, built with the columns the box has at this moment, and
// returns it so that the caller can fill it through set().
StdFilterCondition* StdFilterGroup::addCondition()
{
    auto* c = new StdFilterCondition(m_box, this);
    m_items->addWidget(c);
    // A new child widget starts out hidden, and items() counts by that flag, so the condition
    // would be left out of the tree without this.
    c->show();
    c->valueEdit->setFocus();
    return c;
}

StdFilterGroup* StdFilterGroup::addGroup()
{
    auto* g = new StdFilterGroup(m_box, this, false);
    m_items->addWidget(g);
    g->show();
    // A new group starts with one condition, which also takes the focus. If the user removes it
    // the group stays, but tree() passes over it.
    g->addCondition();
    return g;
}

// Lists the items in layout order. isHidden looks at the widget's own flag, whereas isVisible
// would also fail for each item while the whole box is not on screen.
QList<QWidget*> StdFilterGroup::items() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_items->count(); ++i)
        if (QWidget* w = m_items->itemAt(i)->widget(); w && !w->isHidden())
            out << w;
    return out;
}

// Calls itself for nested groups. Each condition() call also renews the mark on its value box, so
// reading the tree is what shows the user the mistakes. With "Veya" and two conditions of which
// one is unfinished, the result is an OR group holding just the other.
FilterGroup StdFilterGroup::tree()
{
    FilterGroup g;
    g.orJoin = joinBox->currentIndex() == 1;
    g.negated = notBox->isChecked();
    for (QWidget* w : items()) {
        if (auto* c = qobject_cast<StdFilterCondition*>(w)) {
            if (const auto cond = c->condition())
                g.add(*cond);
        } else if (auto* sub = qobject_cast<StdFilterGroup*>(w)) {
            const FilterGroup inner = sub->tree();
            // A subgroup in which nothing could be read is dropped, even when "Değil" is checked,
            // so no negated empty group gets into the tree.
            if (!inner.isEmpty())
                g.addGroup(inner);
        }
    }
    return g;
}

void StdFilterGroup::clear()
{
    for (QWidget* w : items()) {
        // Hidden before the delayed deletion, because the clear button emits applyRequested right
        // after this, and a tree() call at that moment must already find the group empty. Nested
        // groups go together with their children.
        w->hide();
        w->deleteLater();
    }
    joinBox->setCurrentIndex(0);
    notBox->setChecked(false);
}

// ------------------------------------------------------------------ the box

StdFilterBox::StdFilterBox(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(2);
    // The box grows with its conditions; the list above gives way.
    m_root = new StdFilterGroup(this, this, true);
    l->addWidget(m_root);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    applyButton = textButton(QStringLiteral("btnFiltreUygula"), QStringLiteral("Uygula"), this);
    clearButton = textButton(QStringLiteral("btnFiltreTemizle"), QStringLiteral("Temizle"), this);
    buttons->addWidget(applyButton);
    buttons->addWidget(clearButton);
    l->addLayout(buttons);
    connect(applyButton, &QToolButton::clicked, this, &StdFilterBox::applyRequested);
    // Clears first and then emits, so a receiver that reads tree() gets an empty one and can drop
    // the filter.
    connect(clearButton, &QToolButton::clicked, this, [this] {
        clear();
        emit applyRequested();
    });
}

// Only stores the list; conditions already on screen keep the columns they were built with.
void StdFilterBox::setFields(const QList<QPair<QString, QString>>& fields) { m_fields = fields; }

FilterGroup StdFilterBox::tree() { return m_root->tree(); }

// Counts what is shown, not what can be read: with one unfinished condition this is false although
// tree() comes back empty.
bool StdFilterBox::isEmpty() const { return m_root->items().isEmpty(); }

void StdFilterBox::clear() { m_root->clear(); }

} // namespace morvian
