/*
 * Adds a typing mode to Qt's date and time edits. The first digit creates m_typing, and from then
 * on the line edit shows that object's text while the box keeps its old value. A last digit,
 * another key, lost focus, a click, the wheel or hiding ends typing through finishTyping(), which
 * sets the typed value, empties the box or restores the old value. Separately, an event filter
 * prepares the calendar as it is shown.
 */
#include "DateBoxes.h"

#include "Desk.h"
#include "core/Clock.h"
#include "core/DateTyping.h"
#include "core/Formats.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace morvian {

// An empty language counts as Turkish. Qt gives the C locale for a name it does not know, and
// British English replaces that: "de" gives German names, "xx" English ones.
QLocale calendarLocale()
{
    const QString language = CurrentSession().SessionLanguage.trimmed().toLower();
    if (language.isEmpty() || language == QLatin1String("tr"))
        return QLocale(QLocale::Turkish, QLocale::Turkey);
    const QLocale l(language);
    return l.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedKingdom) : l;
}

template <class Edit>
TypedBox<Edit>::TypedBox(QWidget* parent) : Edit(parent)
{
}

template <class Edit>
TypedBox<Edit>::~TypedBox() = default;

template <class Edit>
bool TypedBox<Edit>::mayBeEmpty() const
{
    // Qt shows the special value text at the lowest value, so that date means "empty"; a box
    // without date sections cannot be emptied.
    return !this->specialValueText().isEmpty() && (this->displayedSections() & QDateTimeEdit::DateSections_Mask);
}

template <class Edit>
void TypedBox<Edit>::show()
{
    QLineEdit* line = this->lineEdit();
    line->setText(m_typing->text());
    line->setCursorPosition(int(line->text().size()));
}

template <class Edit>
void TypedBox<Edit>::stopTyping()
{
    m_typing.reset();
    this->lineEdit()->blockSignals(m_wasBlocked);
}

template <class Edit>
void TypedBox<Edit>::finishTyping()
{
    if (!m_typing)
        return;
    // Both answers must be read before stopTyping() destroys the typing object.
    const bool nothing = m_typing->isEmpty();
    const auto typed = m_typing->value(appClock().today());
    stopTyping();
    if (typed) {
        const bool hasDate = this->displayedSections() & QDateTimeEdit::DateSections_Mask;
        // A part that was not typed keeps the box's value: "0930" in a time box changes only the
        // time.
        const QDateTime at(hasDate ? typed->date : this->date(), typed->time.isValid() ? typed->time : this->time(),
                           this->timeSpec());
        // A value outside the range is refused, and so is the lowest date where it stands for
        // empty; both fall through to the beep and the old value.
        if (at >= this->minimumDateTime() && at <= this->maximumDateTime()
            && (!mayBeEmpty() || typed->date > this->minimumDate())) {
            this->setDateTime(at);
            return;
        }
    } else if (nothing && mayBeEmpty()) {
        this->setDate(this->minimumDate());
        return;
    }
    // No date: the box shows its value again.
    if (!nothing)
        QApplication::beep();
    this->setDateTime(this->dateTime());
}

template <class Edit>
void TypedBox<Edit>::keyPressEvent(QKeyEvent* e)
{
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = e->text();
    if (this->isReadOnly() || !plain) {
        finishTyping();
        Edit::keyPressEvent(e);
        return;
    }
    // Only a digit starts typing, but after that any printable character goes in, so the dot of
    // "18.12" gets there too.
    if (text.size() == 1 && text[0].isPrint() && (m_typing || text[0].isDigit())) {
        if (!m_typing) {
            m_typing = std::make_unique<DateTyping>(this->displayFormat());
            // Qt's edit would read every key as it comes and put its own
            // value back over a half-typed one.
            m_wasBlocked = this->lineEdit()->blockSignals(true);
        }
        m_typing->type(text[0]);
        show();
        // A value typed to its last digit is taken at once.
        if (m_typing->isComplete())
            finishTyping();
        e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Removing the last character does not end typing; finishTyping() later finds the text
        // empty and empties a box that may be empty.
        if (m_typing) {
            m_typing->backspace();
            show();
            e->accept();
            return;
        }
        if (mayBeEmpty()) {
            this->setDate(this->minimumDate());
            e->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (m_typing) {
            stopTyping();
            this->setDateTime(this->dateTime());
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    finishTyping();
    Edit::keyPressEvent(e);
}

template <class Edit>
void TypedBox<Edit>::focusOutEvent(QFocusEvent* e)
{
    // The typed value is set before Qt's handling emits editingFinished(), so listeners read the
    // new value. After a Tab typing is already over and this returns at once.
    finishTyping();
    Edit::focusOutEvent(e);
}

template <class Edit>
bool TypedBox<Edit>::focusNextPrevChild(bool next)
{
    finishTyping();
    // Tab goes to the next control, not to the box's next section.
    return QWidget::focusNextPrevChild(next);
}

template <class Edit>
void TypedBox<Edit>::mousePressEvent(QMouseEvent* e)
{
    // The press may open the calendar, so the typed date must be set and the filter installed
    // before Qt's edit sees the click.
    finishTyping();
    watchCalendar();
    Edit::mousePressEvent(e);
}

template <class Edit>
void TypedBox<Edit>::wheelEvent(QWheelEvent* e)
{
    finishTyping();
    Edit::wheelEvent(e);
}

template <class Edit>
void TypedBox<Edit>::hideEvent(QHideEvent* e)
{
    finishTyping();
    Edit::hideEvent(e);
}

template <class Edit>
QValidator::State TypedBox<Edit>::validate(QString& text, int& pos) const
{
    if (m_typing)
        return QValidator::Intermediate;
    return Edit::validate(text, pos);
}

template <class Edit>
void TypedBox<Edit>::watchCalendar()
{
    // The calendar is made when it is first wanted: a click on the arrow
    // opens it.
    if (QCalendarWidget* c = this->calendarPopup() ? this->calendarWidget() : nullptr) {
        c->removeEventFilter(this);
        c->installEventFilter(this);
    }
}

template <class Edit>
bool TypedBox<Edit>::eventFilter(QObject* watched, QEvent* e)
{
    auto* calendar = qobject_cast<QCalendarWidget*>(watched);
    if (calendar && e->type() == QEvent::Show) {
        // Done at each showing, so a changed session language takes effect at the next one. Monday
        // is set after the locale, which has a first weekday of its own.
        calendar->setLocale(calendarLocale());
        calendar->setFirstDayOfWeek(Qt::Monday);
        const QDate today = appClock().today();
        if (mayBeEmpty() && this->date() == this->minimumDate())
            calendar->setCurrentPage(today.year(), today.month());
    }
    return Edit::eventFilter(watched, e);
}

// The member bodies are in this source file, so other sources can link only against these three; a
// box over another edit needs its own line here.
template class TypedBox<QDateEdit>;
template class TypedBox<QTimeEdit>;
template class TypedBox<QDateTimeEdit>;

DateBox::DateBox(QWidget* parent) : TypedBox<QDateEdit>(parent)
{
    setDisplayFormat(ProcessFormats::shortDateFormat());
    setCalendarPopup(true);
}

DateBox::DateBox(const QDate& date, QWidget* parent) : DateBox(parent)
{
    setDate(date);
}

TimeBox::TimeBox(QWidget* parent) : TypedBox<QTimeEdit>(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
}

DateTimeBox::DateTimeBox(QWidget* parent) : TypedBox<QDateTimeEdit>(parent)
{
    setDisplayFormat(ProcessFormats::shortDateFormat() + QStringLiteral(" HH:mm"));
    setCalendarPopup(true);
    // A wall-clock time in UTC never falls into a gap of summer time.
    setTimeSpec(Qt::UTC);
}

} // namespace morvian
