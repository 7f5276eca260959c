/*
 * Answers whether a group holds a right on a window, keeping one string of digits from '1' to '9'
 * per group and caption. RightsText looks in the program-wide cache first and calls LoadRights on
 * a miss; HasRight then only tests the string for a digit. LoadRights starts from what the
 * session's user level gives and lets the group's USERD rows replace it. The cache key holds
 * neither level nor connection, so a changed row or level shows only after the cache is cleared or
 * LoadRights runs again.
 */
#include "Rights.h"
#include "core/QueryOps.h"
#include "core/Session.h"
#include "core/TMorvianDB.h"
#include "core/TurkishText.h"

#include <algorithm>

namespace morvian {

const QStringList& rightColumns()
{
    static const QStringList cols = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY"};
    return cols;
}

// Levels add up: 2 gives "1256789", 3 gives "12356789", 4 and above all nine digits, 0 and below
// nothing.
QString levelRights(int level)
{
    QString r;
    if (level > 0)
        r += QStringLiteral("1");
    if (level > 1)
        r += QStringLiteral("256789");
    if (level > 2)
        r += QStringLiteral("3");
    if (level > 3)
        r += QStringLiteral("4");
    std::sort(r.begin(), r.end());
    return r;
}

QString levelMenuRights(int level) { return level > 0 ? QStringLiteral("123456789") : QString(); }

RightsCache& RightsCache::instance()
{
    static RightsCache c;
    return c;
}

void RightsCache::clear() { m_map.clear(); }

bool RightsCache::lookup(const QString& key, QString& rights) const
{
    const auto it = m_map.constFind(key);
    if (it == m_map.constEnd())
        return false;
    rights = it.value();
    return true;
}

void RightsCache::store(const QString& key, const QString& rights) { m_map.insert(key, rights); }

static QString cacheKey(const QString& group, const QString& form) { return group + QLatin1Char('-') + normalizeText(form); }

void LoadRights(TMorvianDB& db, const QString& group, const QString& form)
{
    const int level = SessionOf(db).UserLevel;
    const QString wanted = normalizeText(form);
    const QString wantedMenu = normalizeText(form + QStringLiteral(" Menu"));
    QString rights = levelRights(level);
    QString menu = levelMenuRights(level);
    if (db.session()) {
        // The group's rows are few; captions are matched here so that Turkish
        // letters and case fold the same way on both engines.
        const SqlResult r = db.exec(QStringLiteral("SELECT FORM, %1 FROM USERD WHERE KODU = ?")
                                        .arg(rightColumns().join(QLatin1Char(','))),
                                    {group});
        // When the read fails, the level's rights stand and are cached like others.
        if (r.ok()) {
            for (const QVariantList& row : r.rows) {
                const QString f = normalizeText(row.value(0).toString());
                if (f != wanted && f != wantedMenu)
                    continue;
                // A row replaces the level's text whole: flags set in LISTE and YENILE alone give
                // "13", and a row of zeros leaves no right.
                QString digits;
                for (int i = 0; i < 9; ++i)
                    if (row.value(i + 1).toInt() != 0)
                        digits += QChar(u'1' + i);
                (f == wanted ? rights : menu) = digits;
            }
        }
    }
    RightsCache::instance().store(cacheKey(group, form), rights);
    RightsCache::instance().store(cacheKey(group, form) + QStringLiteral(" MENU"), menu);
}

QString RightsText(TMorvianDB& db, const QString& group, const QString& form)
{
    QString rights;
    const QString key = cacheKey(group, form);
    if (!RightsCache::instance().lookup(key, rights)) {
        // The menu row of a window is loaded with the window.
        const QString n = normalizeText(form);
        // Five characters are " Menu"; LoadRights then stores both entries, so the second lookup
        // finds this key.
        LoadRights(db, group, n.endsWith(QLatin1String(" MENU")) ? form.trimmed().chopped(5) : form);
        RightsCache::instance().lookup(key, rights);
    }
    return rights;
}

bool HasRight(TMorvianDB& db, const QString& group, const QString& form, QChar digit)
{
    // A " Menu" caption asks for the menu row.
    return RightsText(db, group, form).contains(digit);
}

} // namespace morvian
