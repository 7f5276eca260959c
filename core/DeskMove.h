#pragma once
// A desk that started on its own SQLite databases moves them to a
// PostgreSQL server: the company database into the target's schema, the
// setup database into the setup schema beside it, both committed together,
// and Database.ini pointed at the server afterwards.
#include "ConnectionString.h"
#include "DatabaseMove.h"

namespace morvian {

class TFSDM;

struct DeskMoveResult {
    MoveResult company;
    MoveResult setup;
    QString error;          // set when nothing was moved
    bool refused = false;   // the rules refused (not a server, a target in use)
    bool ok() const { return error.isEmpty(); }
};

// `target`: driver=QPSQL;host=;port=;dbname=;schema=;user=, its password
// set (in clear or sealed). The desk's own connections stay where they
// are; the next start (or the database window) opens the server.
DeskMoveResult MoveDeskToServer(TFSDM& desk, const ConnectionString& target, const MoveProgress& progress);

} // namespace morvian
