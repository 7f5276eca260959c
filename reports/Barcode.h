#pragma once
// Bar patterns of the codes member cards carry: Code 128 (set B, any
// printable ASCII) and EAN-13. A pattern is a run of modules, "1" a bar and
// "0" a space, quiet zones not included.
#include <QString>

namespace morvian {

// Empty when the text cannot be encoded (a character outside set B).
QString code128Pattern(const QString& text);
// 12 digits (the check digit is added) or 13 digits with a right check
// digit; empty otherwise. fullDigits receives the 13 digits.
QString ean13Pattern(const QString& digits, QString* fullDigits = nullptr);

} // namespace morvian
