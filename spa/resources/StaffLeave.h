#pragma once
// Staff leave: agenda rows (AJANDA) with OPTIONS 2, TYPE 0, LOCATION "Off",
// the person's name as CAPTION and GOREVLIID the person, blocking START to
// FINISH. The planner reads one week at a time and writes a block at once.
#include "core/SqlError.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

struct LeaveBlock {
    int id = 0;
    int staffId = 0;
    QString caption;
    QString location;
    QDateTime start, finish;
};

// The Monday of the date's week.
QDate weekMonday(const QDate& day);
// The leave rows that overlap the week from the Monday (seven days).
QList<LeaveBlock> leaveOfWeek(TMorvianDB& db, const QDate& monday, SqlError* error = nullptr);
// The staff with at least one block among these.
QSet<int> staffOnLeave(const QList<LeaveBlock>& blocks);
// The caption a block shows: its location, "Kapalı Zaman" when it has none.
QString leaveLocationText(const LeaveBlock& block);

// A new block of the person; its number, 0 on failure.
int addLeave(TMorvianDB& db, int staffId, const QString& name, const QDateTime& start, const QDateTime& finish,
             SqlError* error = nullptr);
// Moves or resizes a block (its person stays).
bool changeLeave(TMorvianDB& db, int id, const QDateTime& start, const QDateTime& finish, SqlError* error = nullptr);
bool removeLeave(TMorvianDB& db, int id, SqlError* error = nullptr);

} // namespace morvian::spa
