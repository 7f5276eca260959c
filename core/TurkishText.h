#pragma once
// Case folding by Turkish rules (i/İ, ı/I), done in C++ so both engines agree.
#include <QString>

namespace morvian {

QString turkishUpper(const QString& s);
QString turkishLower(const QString& s);
// Case-insensitive equality under Turkish rules.
bool turkishEqualsCi(const QString& a, const QString& b);
// Upper-casing to an ASCII-rules key (dictionary keys); never the Turkish locale.
QString asciiUpperKey(const QString& s);

} // namespace morvian

namespace morvian {
// Dictionary and rights keys: trimmed, Turkish letters folded to their
// plain Latin forms, "&" removed, upper-cased ("&Kaydet" and "KAYDET" meet;
// "Üye Kartı" and "UYE KARTI" meet).
QString normalizeText(const QString& s);
}
