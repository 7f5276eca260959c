#pragma once
// Searches that find typed text anywhere in a column: the text bound as a
// LIKE pattern with its own "%" and "_" taken literally. Write the
// condition as  column LIKE ? ESCAPE '!'  (likeEscapeClause()).
#include <QString>

namespace morvian {

// "%" + the text with !, % and _ escaped by "!" + "%".
QString containsPattern(const QString& text);
// " ESCAPE '!'", the same on both engines.
QString likeEscapeClause();

} // namespace morvian
