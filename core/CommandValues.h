#pragma once
// The values a job's or command's options carry, read exactly: a text that
// is not wholly the form asked for is refused, never read up to where it
// stops making sense. Years outside what the desk's dates can hold are
// refused too.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace morvian {

// The years an option may name.
constexpr int kFirstOptionYear = 1900;
constexpr int kLastOptionYear = 2999;

// "yyyy-MM" (month 01-12): the month's first day; invalid otherwise.
QDate MonthOption(const QString& text);
// "yyyy-MM-dd", a day that exists; invalid otherwise.
QDate DateOption(const QString& text);
// "yyyy-MM-dd HH:mm"; invalid otherwise.
QDateTime MomentOption(const QString& text);
// A value as a refusal may quote it: whole when short, else its start and
// its length, so that a pasted card dump or a long text is never echoed.
QString QuotedOption(const QString& text, int shown = 24);

} // namespace morvian
