#pragma once
// What the user, group and rights windows change in USER and USERD, as
// services the windows call: adding the rights rows of the collected window
// names, copying a group's rows, adding a window's rows for every user or
// group, a user's rows going with the user, and the groups' rights on the
// reports of the setup database. Each runs in one transaction; operations
// that add rows add only what is missing, so running one again changes
// nothing. The rights cache is dropped after every change.
#include <QString>
#include <QStringList>

namespace morvian {

class TMorvianDB;

// The USER table as it must appear in SQL on the connection's engine.
QString userTableSql(TMorvianDB& db);

// Whether the code names a group (a USER row with YGRUBU set).
bool IsGroupCode(TMorvianDB& db, const QString& code);
// The group's authority level (0 when the group is unknown).
int GroupLevel(TMorvianDB& db, const QString& code);

// The window names collected in Users.Cfg of the data folder; found is
// false when the file is missing.
QStringList ReadUsersCfg(bool* found);

struct RowsAdded {
    int added = 0;
    int failed = 0;   // rows the engine refused; the others are still added
};

// "Tüm Modülleri Ekle": for every window name the group has no row for, a
// row for it (with the level's rights, when levelRightsOn, else none) and a
// row for its " Menu" entry with every right.
RowsAdded AddModuleRows(TMorvianDB& db, const QString& group, int level, const QStringList& forms,
                        bool levelRightsOn);

// Copies the rows of group `from` to `to`, skipping the windows `to`
// already has. The number of rows added; -1 when the engine refused.
int CopyGroupRights(TMorvianDB& db, const QString& from, const QString& to);

// "Kullanıcıları Ekle" / "Grupları Ekle": a row with every right for the
// window for each user (or group) that has none for it yet.
RowsAdded AddWindowRowsForAll(TMorvianDB& db, const QString& form, bool groups);

// Deletes the rights rows of a user or group code; false when refused.
bool DeleteRightsOf(TMorvianDB& db, const QString& code);

// Gives every group of the company database that has no row for the report
// a row with the right set, in RT_USERRIGHTS of the setup database.
RowsAdded AddReportGroupRights(TMorvianDB& setup, TMorvianDB& company, int reportId);

// The group codes and names of the company database, ordered by code.
QList<QPair<QString, QString>> GroupList(TMorvianDB& db);

// Sets the per-module levels of groups that have none from their general
// level, once (a setting remembers that it was done).
void PrepareModuleLevels(TMorvianDB& db);

// The hotel program's menu items, in order, and the OTELMENU text of the
// ticked ones (their captions joined by ",", in the items' order).
const QStringList& hotelMenuItems();
QString hotelMenuText(const QStringList& ticked);
QStringList hotelMenuTicked(const QString& text);

} // namespace morvian
