#include "DDSetBinding.h"

#include <QSignalBlocker>

#include "DDSetModel.h"
#include "DisplayFormat.h"
#include "core/Dialect.h"
#include "core/Formats.h"
#include "core/Money.h"
#include "core/Prompt.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QMetaProperty>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <limits>

namespace morvian {

namespace {

using schema::FieldKind;

// A spin box's number for its field: an amount goes through the
// fixed-point type (four places, from the number's decimal text).
QVariant spinBoxValue(const TField* f, double v)
{
    if (f && f->kind == FieldKind::Money)
        if (const std::optional<Money> amount = Money::fromDouble(v))
            return amount->toDbValue();
    return v;
}

// A field's value as a spin box shows it: an amount read as an amount.
double spinBoxNumber(const TField* f, const QVariant& v)
{
    if (f && f->kind == FieldKind::Money)
        if (const std::optional<Money> amount = Money::fromVariant(v))
            return amount->toDouble();
    return DisplayFormat::toDouble(v);
}

// A date edit cannot be empty; its lowest value stands for "no date" and
// shows as a blank. A day, not a moment: a date edit keeps its value in
// UTC, so a local midnight set as its date-time would show the day before
// east of Greenwich.
const QDate kNoDate(1900, 1, 1);

// The value a date, time or date-time edit holds, on the wall clock. Qt's
// date and time edits keep UTC, its date-time edit the local zone; neither
// is converted here, only the day and the time of day are read.
QDateTime editValue(const QDateTimeEdit* d)
{
    if (qobject_cast<const QTimeEdit*>(d))
        return Dialect::wallClock(DisplayFormat::timeOfDayDate(), d->time());
    if (qobject_cast<const QDateEdit*>(d))
        return Dialect::wallClock(d->date());
    return Dialect::wallClock(d->date(), d->time());
}

bool isEmptyEdit(const QDateTimeEdit* d)
{
    return !d->specialValueText().isEmpty() && d->date() == d->minimumDate() && !qobject_cast<const QTimeEdit*>(d);
}

// The user property of an editor whose class asks to be bound through it
// (Q_CLASSINFO("BindUserProperty", "yes")), with a notify signal; invalid
// otherwise. Qt's own controls keep their kinds.
QMetaProperty ownUserProperty(const QWidget* control)
{
    const QMetaObject* mo = control->metaObject();
    if (mo->indexOfClassInfo("BindUserProperty") < 0)
        return {};
    const QMetaProperty p = mo->userProperty();
    return p.isValid() && p.hasNotifySignal() ? p : QMetaProperty();
}

// The dataset model under a view's proxies, if any.
DDSetModel* sourceModelOf(const QAbstractItemView* view)
{
    QAbstractItemModel* m = view->model();
    while (auto* p = qobject_cast<QAbstractProxyModel*>(m))
        m = p->sourceModel();
    return qobject_cast<DDSetModel*>(m);
}

} // namespace

DDSetBinding::DDSetBinding(TDDSet* dataset, QObject* parent)
    : QObject(parent)
    , m_ds(dataset)
{
    Q_ASSERT(dataset);
    connect(dataset, &TDDSet::opened, this, &DDSetBinding::refresh);
    connect(dataset, &TDDSet::closed, this, &DDSetBinding::refresh);
    connect(dataset, &TDDSet::currentChanged, this, [this] {
        refresh();
        for (const auto& g : m_grids)
            syncGrid(g);
    });
    connect(dataset, &TDDSet::rowChanged, this, [this](int row) {
        if (m_ds && row == m_ds->recNo())
            refresh();
    });
    connect(dataset, &TDDSet::rowInserted, this, &DDSetBinding::refresh);
    connect(dataset, &TDDSet::rowRemoved, this, &DDSetBinding::refresh);
    // Edit and insert change what may be written; a cancel brings the old
    // values back.
    connect(dataset, &TDDSet::stateChanged, this, &DDSetBinding::refresh);
}

DDSetBinding::~DDSetBinding() = default;

DDSetBinding::Bound* DDSetBinding::find(const QObject* control)
{
    for (Bound& b : m_bound)
        if (b.widget == control)
            return &b;
    return nullptr;
}

QWidget* DDSetBinding::control(const QString& fieldName) const
{
    for (const Bound& b : m_bound)
        if (b.field.compare(fieldName, Qt::CaseInsensitive) == 0)
            return b.widget;
    return nullptr;
}

QString DDSetBinding::fieldOf(const QWidget* control) const
{
    for (const Bound& b : m_bound)
        if (b.widget == control)
            return b.field;
    return {};
}

// ---- binding

bool DDSetBinding::bind(QWidget* control, const QString& fieldName)
{
    if (!control || !m_ds)
        return false;
    Kind kind;
    if (ownUserProperty(control).isValid())
        kind = Kind::UserProperty;
    else if (qobject_cast<QLineEdit*>(control))
        kind = Kind::LineEdit;
    else if (qobject_cast<QPlainTextEdit*>(control))
        kind = Kind::PlainText;
    else if (qobject_cast<QSpinBox*>(control))
        kind = Kind::SpinBox;
    else if (qobject_cast<QDoubleSpinBox*>(control))
        kind = Kind::DoubleSpinBox;
    else if (qobject_cast<QCheckBox*>(control))
        kind = Kind::CheckBox;
    else if (qobject_cast<QDateTimeEdit*>(control))
        kind = Kind::DateTime;
    else if (qobject_cast<QComboBox*>(control))
        kind = Kind::Combo;
    else {
        qWarning() << "DDSetBinding: cannot bind a" << control->metaObject()->className() << "to" << fieldName;
        return false;
    }
    // Only a line edit can keep a secret out of sight while it is typed.
    if (const TField* f = m_ds->field(fieldName); f && f->secret && kind != Kind::LineEdit) {
        qWarning() << "DDSetBinding: the secret" << fieldName << "can only be bound to a QLineEdit";
        return false;
    }
    unbind(control);
    m_bound.append({control, fieldName.toUpper(), kind});
    connectControl(m_bound.last());
    load(m_bound.last());
    return true;
}

void DDSetBinding::unbind(QWidget* control)
{
    for (int i = m_bound.size() - 1; i >= 0; --i) {
        if (m_bound[i].widget == control) {
            disconnect(control, nullptr, this, nullptr);
            control->removeEventFilter(this);
            m_bound.removeAt(i);
        }
    }
}

void DDSetBinding::setValueList(QComboBox* combo, const QStringList& texts, const QVariantList& values)
{
    // Filled again under a bound field: the box emptied on the way must not
    // empty the field (the caller shows the field's value again afterwards).
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (int i = 0; i < texts.size(); ++i)
        combo->addItem(texts[i], i < values.size() ? values[i] : QVariant());
    combo->setCurrentIndex(-1);
}

void DDSetBinding::prepare(Bound& b)
{
    // Fields of a dataset without declarations are known only once it opened.
    const TField* f = m_ds ? m_ds->field(b.field) : nullptr;
    if (b.prepared || !f || !b.widget)
        return;
    b.prepared = true;
    switch (b.kind) {
    case Kind::LineEdit: {
        auto* e = static_cast<QLineEdit*>(b.widget.data());
        if (f->secret) {
            e->setEchoMode(QLineEdit::Password);
        } else if (f->kind == FieldKind::Text && f->size > 0) {
            // The dataset refuses longer texts at post; stop them at the key.
            e->setMaxLength(f->size);
        }
        if (f->isNumeric())
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    case Kind::SpinBox: {
        auto* s = static_cast<QSpinBox*>(b.widget.data());
        // Qt's 0..99 is no range of any column; one the page set stays.
        if (s->minimum() == 0 && s->maximum() == 99) {
            if (f->kind == FieldKind::SmallInt)
                s->setRange(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
            else
                s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        }
        break;
    }
    default:
        break;
    }
}

void DDSetBinding::connectControl(Bound& b)
{
    QWidget* w = b.widget;
    connect(w, &QObject::destroyed, this, [this, w] {
        m_bound.removeIf([w](const Bound& x) { return x.widget.isNull() || x.widget.data() == w; });
    });
    switch (b.kind) {
    case Kind::LineEdit: {
        auto* e = static_cast<QLineEdit*>(w);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString& text) {
            const Bound* b = find(e);
            const TField* f = b && m_ds ? m_ds->field(b->field) : nullptr;
            if (!f || e->property(kWritesWhenFinished).toBool())
                return;
            if (f->secret) {
                // Nothing typed means the secret stays as it was.
                write(e, text.isEmpty() ? m_ds->oldValue(f->name) : QVariant(text));
                return;
            }
            bool ok = false;
            const QVariant v = DisplayFormat::parse(*f, text, &ok);
            if (ok) // half-typed values wait for the end of the edit
                write(e, v);
        });
        connect(e, &QLineEdit::editingFinished, this, [this, e] { lineEditFinished(e); });
        break;
    }
    case Kind::PlainText: {
        auto* e = static_cast<QPlainTextEdit*>(w);
        connect(e, &QPlainTextEdit::textChanged, this, [this, e] { write(e, e->toPlainText()); });
        break;
    }
    case Kind::SpinBox: {
        auto* s = static_cast<QSpinBox*>(w);
        s->setLocale(processLocale());
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(s, &QSpinBox::valueChanged, this, [this, s](int v) { write(s, v); });
        break;
    }
    case Kind::DoubleSpinBox: {
        auto* s = static_cast<QDoubleSpinBox*>(w);
        if (s->minimum() == 0 && s->maximum() == 99.99)
            s->setRange(-1e12, 1e12);
        s->setLocale(processLocale());
        s->setGroupSeparatorShown(true);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, s](double v) {
            const Bound* b = find(s);
            write(s, spinBoxValue(b && m_ds ? m_ds->field(b->field) : nullptr, v));
        });
        break;
    }
    case Kind::CheckBox: {
        auto* c = static_cast<QCheckBox*>(w);
        connect(c, &QCheckBox::toggled, this, [this, c](bool on) { write(c, on ? 1 : 0); });
        break;
    }
    case Kind::DateTime: {
        auto* d = static_cast<QDateTimeEdit*>(w);
        d->setLocale(processLocale());
        if (qobject_cast<QTimeEdit*>(d)) {
            d->setDisplayFormat(QStringLiteral("HH:mm"));
        } else {
            d->setDisplayFormat(qobject_cast<QDateEdit*>(d)
                                    ? ProcessFormats::shortDateFormat()
                                    : ProcessFormats::shortDateFormat() + QStringLiteral(" HH:mm"));
            // The wall clock in UTC has no gaps: every stored time can be shown.
            if (!qobject_cast<QDateEdit*>(d))
                d->setTimeSpec(Qt::UTC);
            d->setCalendarPopup(true);
            d->setMinimumDate(kNoDate);
            d->setSpecialValueText(QStringLiteral(" "));
        }
        connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, d] {
            write(d, isEmptyEdit(d) ? QVariant() : QVariant(editValue(d)));
        });
        break;
    }
    case Kind::Combo: {
        auto* c = static_cast<QComboBox*>(w);
        connect(c, &QComboBox::currentIndexChanged, this, [this, c](int i) {
            if (i < 0) {
                write(c, QVariant());
                return;
            }
            const QVariant data = c->itemData(i);
            write(c, data.isValid() ? data : QVariant(c->itemText(i)));
        });
        if (c->isEditable()) {
            // A typed text that is no item's is taken as it is.
            connect(c, &QComboBox::editTextChanged, this, [this, c](const QString& text) {
                if (c->findText(text) < 0)
                    write(c, text);
            });
        }
        break;
    }
    case Kind::UserProperty: {
        const QMetaProperty p = ownUserProperty(w);
        const int slot = metaObject()->indexOfSlot("userPropertyChanged()");
        QMetaObject::connect(w, p.notifySignalIndex(), this, slot);
        break;
    }
    }
}

void DDSetBinding::userPropertyChanged()
{
    auto* w = qobject_cast<QWidget*>(sender());
    if (w)
        write(w, ownUserProperty(w).read(w));
}

// ---- showing

void DDSetBinding::refresh()
{
    for (int i = 0; i < m_bound.size(); ++i) {
        Bound& b = m_bound[i];
        if (!b.widget)
            continue;
        if (b.widget == m_writing)
            applyAccess(b); // the control is where the value came from
        else
            load(b);
    }
}

void DDSetBinding::load(Bound& b)
{
    QWidget* w = b.widget;
    if (!w)
        return;
    prepare(b);
    const TField* f = m_ds ? m_ds->field(b.field) : nullptr;
    const bool hasRow = f && m_ds->isActive() && m_ds->recNo() >= 0;
    const QVariant v = hasRow ? m_ds->value(b.field) : QVariant();
    const bool isNull = !v.isValid() || v.isNull();
    const bool wasLoading = m_loading;
    m_loading = true;
    switch (b.kind) {
    case Kind::LineEdit: {
        auto* e = static_cast<QLineEdit*>(w);
        QString text;
        if (f && f->secret) {
            e->setPlaceholderText(isNull ? QString() : DisplayFormat::secretMask());
        } else if (f) {
            // Formatted while looking, plain while typing.
            text = e->hasFocus() ? DisplayFormat::editText(*f, v) : DisplayFormat::text(*f, v);
        }
        if (e->text() != text)
            e->setText(text);
        break;
    }
    case Kind::PlainText: {
        auto* e = static_cast<QPlainTextEdit*>(w);
        const QString text = f && !f->secret ? v.toString() : QString();
        if (e->toPlainText() != text)
            e->setPlainText(text);
        break;
    }
    case Kind::SpinBox:
        static_cast<QSpinBox*>(w)->setValue(isNull || (f && f->secret) ? 0 : v.toInt());
        break;
    case Kind::DoubleSpinBox:
        static_cast<QDoubleSpinBox*>(w)->setValue(isNull || (f && f->secret) ? 0.0 : spinBoxNumber(f, v));
        break;
    case Kind::CheckBox:
        static_cast<QCheckBox*>(w)->setChecked(!isNull && DisplayFormat::toDouble(v) != 0);
        break;
    case Kind::DateTime: {
        auto* d = static_cast<QDateTimeEdit*>(w);
        const QDateTime dt = isNull ? QDateTime() : DisplayFormat::toDateTime(v);
        if (qobject_cast<QTimeEdit*>(d))
            d->setTime(dt.isValid() ? dt.time() : QTime(0, 0));
        else if (!dt.isValid() || dt.date() < d->minimumDate())
            d->setDate(d->minimumDate());
        else if (qobject_cast<QDateEdit*>(d))
            d->setDate(dt.date());
        else
            d->setDateTime(QDateTime(dt.date(), dt.time(), d->timeSpec()));
        break;
    }
    case Kind::Combo: {
        auto* c = static_cast<QComboBox*>(w);
        int found = -1;
        if (f && !isNull) {
            for (int i = 0; i < c->count() && found < 0; ++i) {
                const QVariant data = c->itemData(i);
                if (DisplayFormat::sameValue(*f, data.isValid() ? data : QVariant(c->itemText(i)), v))
                    found = i;
            }
        }
        c->setCurrentIndex(found);
        if (c->isEditable() && found < 0)
            c->setEditText(isNull || !f ? QString() : DisplayFormat::text(*f, v));
        break;
    }
    case Kind::UserProperty: {
        const QMetaProperty p = ownUserProperty(w);
        p.write(w, isNull || (f && f->secret) ? QVariant(p.metaType()) : v);
        break;
    }
    }
    m_loading = wasLoading;
    applyAccess(b);
}

bool DDSetBinding::canWrite(const QString& fieldName) const
{
    if (!m_ds || !m_ds->isActive())
        return false;
    const TField* f = m_ds->field(fieldName);
    if (!f || f->readOnly || f->generated || f->identity || !f->isData || f->kind == FieldKind::Blob)
        return false;
    if (m_ds->eTransaction() && m_ds->eTransaction()->ReadOnly)
        return false;
    if (m_ds->state() == DataSetState::Insert)
        return m_ds->eAllowedUpdateKinds & ukInsert;
    if (!m_autoEdit && m_ds->state() == DataSetState::Browse)
        return false;
    if (m_ds->recNo() < 0)
        return false; // nothing to edit: a new row is the page's "new" button's
    return m_ds->eAllowedUpdateKinds & ukModify;
}

void DDSetBinding::setAutoEdit(bool on)
{
    if (m_autoEdit == on)
        return;
    m_autoEdit = on;
    refresh();
}

bool DDSetBinding::writableBy(const Bound& b) const
{
    // A secret learnt of only at open may sit in a control that would show it.
    const TField* f = m_ds ? m_ds->field(b.field) : nullptr;
    return canWrite(b.field) && f && (!f->secret || b.kind == Kind::LineEdit);
}

void DDSetBinding::applyAccess(Bound& b)
{
    QWidget* w = b.widget;
    if (!w)
        return;
    const TField* f = m_ds ? m_ds->field(b.field) : nullptr;
    const bool active = f && m_ds->isActive();
    const bool writable = writableBy(b);
    switch (b.kind) {
    case Kind::LineEdit:
        w->setEnabled(active);
        static_cast<QLineEdit*>(w)->setReadOnly(!writable);
        break;
    case Kind::PlainText:
        w->setEnabled(active);
        static_cast<QPlainTextEdit*>(w)->setReadOnly(!writable);
        break;
    case Kind::SpinBox:
    case Kind::DoubleSpinBox:
    case Kind::DateTime:
        w->setEnabled(active);
        static_cast<QAbstractSpinBox*>(w)->setReadOnly(!writable);
        break;
    case Kind::CheckBox:
    case Kind::Combo:
    case Kind::UserProperty:
        w->setEnabled(active && writable);
        break;
    }
}

// ---- writing

void DDSetBinding::write(QWidget* control, const QVariant& value)
{
    if (m_loading || !m_ds)
        return;
    Bound* b = find(control);
    if (!b)
        return;
    const QString field = b->field;
    if (!writableBy(*b)) {
        load(*b);
        return;
    }
    // An unchanged value must not put the row into edit.
    if (const TField* f = m_ds->field(field); f && m_ds->recNo() >= 0 && DisplayFormat::sameValue(*f, m_ds->value(field), value))
        return;
    m_writing = control;
    try {
        m_ds->setValue(field, value);
    } catch (const AbortFlowException&) {
        // The dataset has shown why (or abandoned silently): show its value.
        m_writing = nullptr;
        if (Bound* again = find(control))
            load(*again);
        emit refused(control, field);
        return;
    }
    m_writing = nullptr;
    // Other controls on the same field follow.
    for (Bound& o : m_bound)
        if (o.field == field && o.widget != control)
            load(o);
}

void DDSetBinding::lineEditFinished(QWidget* control)
{
    Bound* b = find(control);
    auto* e = qobject_cast<QLineEdit*>(control);
    const TField* f = b && m_ds ? m_ds->field(b->field) : nullptr;
    // The write under way asks (its message takes the focus away, which
    // ends the edit again): the same text is not written, nor refused, twice.
    if (!b || !e || !f || f->secret || e->isReadOnly() || m_writing == control)
        return;
    const QString typed = e->text();
    bool ok = false;
    const QVariant v = DisplayFormat::parse(*f, typed, &ok);
    if (ok) {
        if (!DisplayFormat::sameValue(*f, v, m_ds->value(f->name)))
            write(e, v);
        return;
    }
    // Put the field's value back before the message takes the focus away,
    // so that losing the focus does not report the same text twice.
    load(*b);
    MessageRequest r;
    r.kind = MessageKind::Warning;
    r.originalText = QStringLiteral("'%1' %2 alanı için geçerli bir değer değil.")
                         .arg(typed, f->label.isEmpty() ? f->name : f->label);
    r.text = translateMessage(r.originalText);
    prompt().message(r);
    emit refused(control, f->name);
}

bool DDSetBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (Bound* b = find(watched); b && b->kind == Kind::LineEdit) {
            // Switch between the formatted and the typing text. On leaving,
            // editingFinished has already written what was typed.
            if (event->type() == QEvent::FocusOut)
                lineEditFinished(b->widget);
            if (Bound* again = find(watched))
                load(*again);
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- grids

void DDSetBinding::bindGrid(QAbstractItemView* view)
{
    if (!view || !view->selectionModel())
        return;
    m_grids.append(view);
    QPointer<QAbstractItemView> v(view);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, v](const QModelIndex& current, const QModelIndex&) {
                if (m_syncingGrid || !m_ds || !v)
                    return;
                if (const DDSetModel* model = sourceModelOf(v); model && model->changingRows())
                    return;
                const int row = gridRowToDataset(current);
                if (row < 0 || row == m_ds->recNo())
                    return;
                bool moved = false;
                try {
                    // Leaving an edited row posts it.
                    moved = m_ds->moveTo(row);
                } catch (const AbortFlowException&) {
                }
                if (!moved) // back to the row the dataset stayed on, once the view is done
                    QMetaObject::invokeMethod(this, [this, v] { syncGrid(v); }, Qt::QueuedConnection);
            });
    // After a new query or a new row the view's current row is the dataset's.
    QAbstractItemModel* m = view->model();
    while (auto* p = qobject_cast<QAbstractProxyModel*>(m))
        m = p->sourceModel();
    if (m) {
        connect(m, &QAbstractItemModel::modelReset, this, [this, v] { syncGrid(v); });
        connect(m, &QAbstractItemModel::rowsInserted, this, [this, v] { syncGrid(v); });
    }
    syncGrid(view);
}

int DDSetBinding::gridRowToDataset(const QModelIndex& index) const
{
    QModelIndex i = index;
    while (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model()))
        i = p->mapToSource(i);
    auto* model = qobject_cast<const DDSetModel*>(i.model());
    if (!model || model->dataset() != m_ds)
        return -1;
    return i.row();
}

QModelIndex DDSetBinding::datasetRowToGrid(QAbstractItemView* view, int row) const
{
    QList<QAbstractProxyModel*> chain; // nearest the dataset first
    QAbstractItemModel* m = view->model();
    while (auto* p = qobject_cast<QAbstractProxyModel*>(m)) {
        chain.prepend(p);
        m = p->sourceModel();
    }
    auto* model = qobject_cast<DDSetModel*>(m);
    if (!model || model->dataset() != m_ds || row < 0 || row >= model->rowCount() || model->columnCount() == 0)
        return {};
    // Keep the column the user is in.
    QModelIndex cur = view->currentIndex();
    for (int i = chain.size() - 1; i >= 0 && cur.isValid(); --i)
        cur = chain[i]->mapToSource(cur);
    QModelIndex i = model->index(row, cur.isValid() ? cur.column() : 0);
    for (QAbstractProxyModel* p : chain)
        i = p->mapFromSource(i);
    return i;
}

void DDSetBinding::syncGrid(QAbstractItemView* view)
{
    if (!view || !m_ds || m_syncingGrid)
        return;
    const QModelIndex target = datasetRowToGrid(view, m_ds->recNo());
    if (!target.isValid() || view->currentIndex().row() == target.row())
        return;
    // The view's row change would submit (post) the row the dataset has
    // just moved to; the dataset moved itself, so nothing is left behind.
    DDSetModel* model = sourceModelOf(view);
    m_syncingGrid = true;
    if (model)
        model->holdSubmit(true);
    view->setCurrentIndex(target);
    view->scrollTo(target);
    if (model)
        model->holdSubmit(false);
    m_syncingGrid = false;
}

} // namespace morvian
