#pragma once
// The date, time and date-time boxes of the desk. Over Qt's own edits they
// can be typed into the way a clerk types: "18122026" or "18.12.2026" key by
// key into an empty box, the dots placed as the digits come (core/
// DateTyping.h); "0930" or "09:30" into a time box without first picking a
// section. What was typed is taken once its last digit is in, or when the
// box is left by Tab, Enter or a click elsewhere; a text that is no date
// puts the value back. Tab leaves
// the box instead of walking its sections. Backspace or Delete empties a
// box that may be empty (a special value text over its lowest date).
//
// The calendar opens at the box's date, or at today's month when the box is
// empty (never at the lowest date that stands for "empty"), with the month
// and day names of the session's language.
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QTimeEdit>
#include <memory>

namespace morvian {

class DateTyping;

template <class Edit>
class TypedBox : public Edit {
public:
    explicit TypedBox(QWidget* parent);
    ~TypedBox() override;

    // Whether the box is being typed into (what it shows is not its value yet).
    bool isTyping() const { return bool(m_typing); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    QValidator::State validate(QString& text, int& pos) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool mayBeEmpty() const;
    void show();
    void finishTyping();
    void stopTyping();
    void watchCalendar();

    std::unique_ptr<DateTyping> m_typing;
    bool m_wasBlocked = false;
};

class DateBox : public TypedBox<QDateEdit> {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    DateBox(const QDate& date, QWidget* parent = nullptr);
};

class TimeBox : public TypedBox<QTimeEdit> {
    Q_OBJECT
public:
    explicit TimeBox(QWidget* parent = nullptr);
};

class DateTimeBox : public TypedBox<QDateTimeEdit> {
    Q_OBJECT
public:
    explicit DateTimeBox(QWidget* parent = nullptr);
};

// The locale of a calendar's month and day names in the session's language.
QLocale calendarLocale();

} // namespace morvian
