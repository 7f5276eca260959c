#pragma once
// How a field's value is shown and typed: the display formats the forms
// declare on their fields, written in the notation of the original forms,
// turned into the process's formats (decimal ',', thousands '.', dates
// "dd.MM.yyyy"). Grids, record pages and reports all show values through
// here, so that a value looks the same wherever it appears.
#include "core/Money.h"
#include "core/TDDSet.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace morvian {

class DisplayFormat {
public:
    // A number by a format such as "#,##0.00" or "###,###.00":
    //   '0' a digit that is always shown, '#' a digit shown when significant,
    //   the first '.' the decimal point, ',' anywhere groups thousands,
    //   text in single or double quotes and any other character kept as written,
    //   up to three sections "positive;negative;zero". A negative section
    //   shows the value without its sign; the zero section is used when the
    //   value rounds to zero by the section it would otherwise take.
    // An empty format gives the shortest exact text ("1234,5").
    static QString number(double value, const QString& format);
    // An amount by the same formats, from its exact digits (rounded half-up).
    static QString amount(const Money& value, const QString& format);

    // A date and time by a format of the forms: d dd ddd dddd ddddd, m mm mmm
    // mmmm (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz,
    // t tt, c, am/pm, '/' the date separator, ':' the time separator, quoted
    // literal text. Letters are read regardless of case, so "dd.MM.yyyy HH:mm"
    // means what it says too.
    static QString dateTime(const QDateTime& value, const QString& format);

    // A field's value as grids, record pages and reports show it. Secrets are
    // masked. A date-time at midnight shows as a date, one on the time-of-day
    // date as a time, unless the field declares its format.
    static QString text(const TField& field, const QVariant& value);
    // A yes/no value in words, for reports and exports (grids show a check).
    static QString flagText(const QVariant& value);
    // A field's value as an edit box shows it: numbers without thousands or
    // literal text, dates and times in the process's formats.
    static QString editText(const TField& field, const QVariant& value);
    // Text typed for a field, as a value of the field's kind. Texts stay as
    // typed (the dataset's rules decide about empty ones); for other kinds
    // empty text is null. ok (when given) is false when the text is no value
    // of the kind.
    static QVariant parse(const TField& field, const QString& text, bool* ok = nullptr);
    // A value coming from an editor (text, number, date) as a value of the
    // field's kind.
    static QVariant toFieldValue(const TField& field, const QVariant& value, bool* ok = nullptr);

    // Whether two values are the same value of the field's kind (1 and 1.0,
    // a date as text and as a date, null and null).
    static bool sameValue(const TField& field, const QVariant& a, const QVariant& b);

    // What stands in for a secret that has a value. Always the same length, so
    // that the length of the secret does not show either.
    static QString secretMask();
    // The default format of a field that declares none ("" = shortest exact).
    static QString defaultNumberFormat(const TField& field);
    // A time of day kept in a date-time column sits on this date.
    static QDate timeOfDayDate() { return Dialect::timeOfDayDate(); }
    static bool isTimeOfDay(const QDateTime& dt) { return dt.isValid() && dt.date() == timeOfDayDate(); }
    static bool isDateKind(const TField& field) { return field.kind == schema::FieldKind::DateTime; }
    // Values from the engines: QPSQL gives NUMERIC as text, SQLite gives dates as text.
    static double toDouble(const QVariant& value, bool* ok = nullptr);
    static QDateTime toDateTime(const QVariant& value);

private:
    // The shortest exact text of a number, with the process's decimal mark ("1234,5").
    static QString generalNumber(double value);
};

} // namespace morvian
