#pragma once
// What a person types into a cell of a list's filter row, read as one
// condition: an optional comparison in front (=, <>, <, <=, >, >=), a range
// "a..b", a number as it is written at the desk ("12", "1.234,5"), a date
// whole or in part ("2026", "12.2026", "2026-01", "15.12") standing for the
// days it covers, a time "09:30", yes/no as "Evet"/"Hayır". A lookup column
// is read as the text it shows. What cannot be read comes back as a mistake
// to show on the cell, never as a condition that finds nothing.
#include "ListFilter.h"
#include "TypedDate.h"

#include <QDate>
#include <QString>
#include <optional>

namespace morvian {

struct TypedFilter {
    // Empty: the cell is empty and adds nothing.
    std::optional<FilterCondition> condition;
    // Set when the text cannot be read; the condition is then left out.
    QString mistake;
    bool ok() const { return mistake.isEmpty(); }
};

// today: the year of a date typed without one ("15.12").
TypedFilter ParseTypedFilter(const QString& typed, const FilterFieldInfo& info, const QDate& today);

} // namespace morvian
