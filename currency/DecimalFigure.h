#pragma once
// Figures as the central banks write them, read and rounded on their decimal
// text: a rate never passes through a binary float on its way in.
#include "core/Money.h"

#include <QString>
#include <optional>

namespace morvian {

// The decimals a rate keeps: the setting's whole number, 4 when it is none,
// and within 0..4 (rates are kept to four places).
int RateDecimals(const QString& setting);

// Reads a figure: blanks removed, '.' or ',' as the one decimal mark, an
// optional sign; rounded half to even to `decimals` places on the digits
// themselves. Nothing for an empty text, more than one mark, or anything
// that is not a number.
std::optional<Money> ReadFigure(const QString& text, int decimals);

// value * num / den, rounded half to even to `decimals` places (0..4);
// nothing when den is zero.
std::optional<Money> ScaledFigure(Money value, qint64 num, qint64 den, int decimals);

} // namespace morvian
