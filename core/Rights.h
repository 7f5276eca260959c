#pragma once
// Per-group, per-window rights: nine yes/no rights from a USERD row, or,
// without a row, what the group's authority level implies. Windows are
// identified by their untranslated caption, compared after folding Turkish
// letters and case.
#include <QHash>
#include <QString>

namespace morvian {

enum RightDigit : char {
    RightList = '1', RightAdd = '2', RightChange = '3', RightDelete = '4', RightSelect = '5',
    RightCopy = '6', RightPrint = '7', RightReport = '8', RightDetail = '9'
};

// The flag columns of USERD in digit order 1..9.
const QStringList& rightColumns();

// Rights text a level gives a window without a USERD row.
QString levelRights(int level);
// ...and its menu entry.
QString levelMenuRights(int level);

class RightsCache {
public:
    static RightsCache& instance();
    void clear();
    bool lookup(const QString& key, QString& rights) const;
    void store(const QString& key, const QString& rights);
    int size() const { return int(m_map.size()); }

private:
    QHash<QString, QString> m_map;
};

class TMorvianDB;

// Fills the cache for the window and its " MENU" row from the group's rows
// on the connection (the level's rights alone for a connection of no desk);
// the user level is the connection's session's.
void LoadRights(TMorvianDB& db, const QString& group, const QString& form);
bool HasRight(TMorvianDB& db, const QString& group, const QString& form, QChar digit);
QString RightsText(TMorvianDB& db, const QString& group, const QString& form);

} // namespace morvian
