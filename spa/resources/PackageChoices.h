#pragma once
// The lines the package editor offers: every item that is not itself a
// package (services and stock items alike), as "number name".
#include <QStringList>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

QStringList packageChoiceLines(TMorvianDB& db);

} // namespace morvian::spa
