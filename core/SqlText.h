#pragma once
// Tests on SQL texts that come from data (design rows, report files, the
// table list): whether a text is a SELECT, and whether it only reads; and
// the marks of bound values in texts the program writes.
#include <QString>

namespace morvian {

bool IsSelectText(const QString& text);
// One SELECT that writes and locks nothing: no second statement, no
// comment, no word that writes; quoted literals are ignored when looking, so
// a value that spells one does not count.
bool IsReadOnlySelect(const QString& text);

// n marks for bound values, comma-separated ("?,?,?"); empty for n <= 0.
QString placeholders(qsizetype n);

} // namespace morvian
