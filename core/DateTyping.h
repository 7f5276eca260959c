#pragma once
// A date or a time typed key by key into a box with a display format such
// as "dd.MM.yyyy", "HH:mm" or "dd.MM.yyyy HH:mm". Digits fill the format's
// sections in turn and the separator is placed as soon as a section is full,
// so "18122026" and "18.12.2026" give the same "18.12.2026"; a separator
// typed after one digit closes the section early ("1.3.26"). Once typing
// ends the text is read as the box's value: a day without its month or year
// takes today's, a two-digit year is read as a date typed whole is, a time
// without its minutes is on the hour.
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace morvian {

class DateTyping {
public:
    explicit DateTyping(const QString& displayFormat);

    // False when the key is no digit or separator, or the box is full.
    bool type(QChar key);
    // Takes back the last key typed (a separator the box placed goes with
    // the digit before it).
    void backspace();
    void clear();

    bool isEmpty() const;
    // Every section typed to its full width: nothing more can be typed.
    bool isComplete() const;
    QString text() const;

    struct Value {
        QDate date;   // invalid for a time box
        QTime time;   // invalid for a date box
    };
    // The value typed; nullopt when it is no date or time (or nothing was typed).
    std::optional<Value> value(const QDate& today) const;

private:
    struct Section {
        QChar letter;      // d M y H m s
        int digits;        // the most it takes
        QString separator; // what the format writes after it
    };
    QList<Section> m_sections;
    QStringList m_typed;   // digits typed per section, up to the current one
    bool m_closed = false; // the current section was closed by a separator

    int current() const { return int(m_typed.size()) - 1; }
};

} // namespace morvian
