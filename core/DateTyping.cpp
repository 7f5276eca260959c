#include "DateTyping.h"
#include "TypedDate.h"

namespace morvian {

DateTyping::DateTyping(const QString& format)
{
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        int n = 1;
        while (i + n < format.size() && format[i + n] == c)
            ++n;
        if (QStringLiteral("dMyHhms").contains(c)) {
            const QChar letter = c == u'h' ? QChar(u'H') : c;
            m_sections.append({letter, letter == u'y' ? (n <= 2 ? 2 : 4) : 2, QString()});
        } else if (!m_sections.isEmpty()) {
            m_sections.last().separator += format.mid(i, n);
        }
        i += n;
    }
    clear();
}

void DateTyping::clear()
{
    m_typed = QStringList{QString()};
    m_closed = false;
}

bool DateTyping::isEmpty() const
{
    return m_typed.size() == 1 && m_typed.first().isEmpty();
}

namespace {

// The highest number of a section a first digit can begin; one above its
// tens is a number of one digit ("4" of a day is the 4th, "9" of an hour
// is nine o'clock). Minutes are always typed with two digits.
int highest(QChar letter)
{
    switch (letter.unicode()) {
    case u'd': return 31;
    case u'M': return 12;
    case u'H': return 23;
    default: return 99;
    }
}

} // namespace

bool DateTyping::type(QChar key)
{
    if (m_sections.isEmpty())
        return false;
    const int at = current();
    if (key.isDigit() && key.unicode() < 128) {
        if (m_closed || m_typed[at].size() >= m_sections[at].digits) {
            if (at + 1 >= m_sections.size())
                return false; // the last section is full
            m_typed.append(QString());
            m_closed = false;
        }
        QString& typed = m_typed.last();
        const Section& section = m_sections[current()];
        if (typed.isEmpty() && section.digits == 2 && (key.unicode() - u'0') * 10 > highest(section.letter))
            typed += u'0';
        typed += key;
        // A full section is left at once: its separator shows, and the next
        // digit goes on.
        if (typed.size() == section.digits && current() + 1 < m_sections.size())
            m_closed = true;
        return true;
    }
    if (key.isSpace() || key.isPunct() || key.isSymbol()) {
        // A separator closes a section that has digits; one the box has
        // just placed is taken as typed.
        if (m_typed[at].isEmpty() || at + 1 >= m_sections.size())
            return false;
        m_closed = true;
        return true;
    }
    return false;
}

void DateTyping::backspace()
{
    // A separator typed after a short section goes alone; one the box
    // placed after a full section goes with the digit before it.
    if (m_closed && m_typed.last().size() < m_sections[current()].digits) {
        m_closed = false;
        return;
    }
    m_closed = false;
    if (m_typed.last().isEmpty())
        return;
    m_typed.last().chop(1);
    if (m_typed.last().isEmpty() && m_typed.size() > 1) {
        m_typed.removeLast();
        m_closed = true;
    }
}

bool DateTyping::isComplete() const
{
    return !m_sections.isEmpty() && m_typed.size() == m_sections.size()
        && m_typed.last().size() == m_sections.last().digits;
}

QString DateTyping::text() const
{
    QString out;
    for (int i = 0; i < m_typed.size(); ++i) {
        out += m_typed[i];
        const bool done = i < current() || m_closed;
        if (done && i + 1 < m_sections.size())
            out += m_sections[i].separator;
    }
    return out;
}

std::optional<DateTyping::Value> DateTyping::value(const QDate& today) const
{
    if (isEmpty())
        return std::nullopt;
    int day = -1, month = -1, year = -1, hour = -1, minute = -1, second = -1;
    bool hasDate = false, hasTime = false;
    for (int i = 0; i < m_sections.size(); ++i) {
        const QString typed = i < m_typed.size() ? m_typed[i] : QString();
        const QChar letter = m_sections[i].letter;
        const bool dateSection = letter == u'd' || letter == u'M' || letter == u'y';
        (dateSection ? hasDate : hasTime) = true;
        if (typed.isEmpty())
            continue;
        const int n = typed.toInt();
        switch (letter.unicode()) {
        case u'd': day = n; break;
        case u'M': month = n; break;
        case u'y':
            if (typed.size() == 2)
                year = ExpandTwoDigitYear(n);
            else if (typed.size() == 4)
                year = n;
            else
                return std::nullopt;
            break;
        case u'H': hour = n; break;
        case u'm': minute = n; break;
        case u's': second = n; break;
        default: break;
        }
    }
    Value v;
    if (hasDate) {
        // The day must be typed; what is left off is today's.
        if (day < 0)
            return std::nullopt;
        v.date = QDate(year < 0 ? today.year() : year, month < 0 ? today.month() : month, day);
        if (!v.date.isValid())
            return std::nullopt;
    }
    if (hasTime) {
        if (hour < 0 && hasDate)
            hour = 0; // a date-time box typed with its day only
        if (hour < 0)
            return std::nullopt;
        v.time = QTime(hour, minute < 0 ? 0 : minute, second < 0 ? 0 : second);
        if (!v.time.isValid())
            return std::nullopt;
    }
    return v;
}

} // namespace morvian
