/*
 * Reads and writes the rights data behind the user, group and rights windows: USER, USERD, the
 * report rights and the hotel menu text. The functions that add rows one by one follow one path:
 * open a transaction, collect what is already listed, insert each missing row under its own
 * savepoint, then commit. Rows already there keep their flags. Changes to USERD also leave one
 * summary audit row and clear the rights cache, so that the next lookup reads the new state. The
 * callers pass the connection, and their own transaction may already be open on it.
 */
#include "UserAdmin.h"
#include "core/AuditLog.h"
#include "core/Rights.h"
#include "core/Settings.h"
#include "core/DataFolder.h"
#include "core/TMorvianDB.h"
#include "core/TurkishText.h"

#include <QFile>
#include <QSet>

namespace morvian {

namespace {

const QString kYetki = QStringLiteral("Yetkilendirme");

QString insertRightsSql()
{
    // Eleven placeholders: the code, the window and the nine right columns. A change in
    // rightColumns() has to be followed here and in rightsRow().
    return QStringLiteral("INSERT INTO USERD (KODU, FORM, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .arg(rightColumns().join(QStringLiteral(", ")));
}

// Binds for insertRightsSql(): the code, the window and the nine flags in
// column order (LISTE .. DETAY), each set when its digit is in `digits`.
QVariantList rightsRow(const QString& code, const QString& form, const QString& digits)
{
    QVariantList v{code, form};
    // Digit 1 stands for the first column and 9 for the last: "56789" binds 0, 0, 0, 0, 1, 1, 1,
    // 1, 1.
    for (int i = 0; i < 9; ++i)
        v << (digits.contains(QChar(u'1' + i)) ? 1 : 0);
    return v;
}

// The normalized window names that already have a row of the code.
QSet<QString> formsOf(TMorvianDB& db, const QString& code)
{
    QSet<QString> out;
    const SqlResult r = db.exec(QStringLiteral("SELECT FORM FROM USERD WHERE KODU = ?"), {code});
    // Lookups in this set have to pass their name through normalizeText as well.
    for (const QVariantList& row : r.rows)
        out.insert(normalizeText(row.value(0).toString()));
    return out;
}

// Runs one insert under a savepoint, so that a refused row leaves the
// others of the transaction standing.
bool insertOne(TMorvianDB& db, const QVariantList& binds)
{
    // Leaving without a commit undoes this insert alone.
    TransactionGuard row(db);
    if (!db.exec(insertRightsSql(), binds).ok())
        return false;
    return row.commit();
}

} // namespace

// USER is a reserved word in several database engines, so the name goes through the dialect's
// identifier form.
QString userTableSql(TMorvianDB& db) { return db.dialect().id(QStringLiteral("USER")); }

// A blank code is no group, and a failed query also answers false.
bool IsGroupCode(TMorvianDB& db, const QString& code)
{
    if (code.trimmed().isEmpty())
        return false;
    const SqlResult r = db.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE YGRUBU = 1 AND KODU = ?").arg(userTableSql(db)),
                                {code.trimmed()});
    return r.ok() && r.first().toInt() > 0;
}

// A failed query gives level 0, the lowest, at which AddModuleRows withholds flags 1 to 4.
int GroupLevel(TMorvianDB& db, const QString& code)
{
    const SqlResult r = db.exec(QStringLiteral("SELECT YETKISI FROM %1 WHERE YGRUBU = 1 AND KODU = ?").arg(userTableSql(db)),
                                {code});
    return r.ok() ? r.first().toInt() : 0;
}

// `found` tells a file that could not be opened from one with no usable lines, as both return an
// empty list. The names keep the file's order.
QStringList ReadUsersCfg(bool* found)
{
    QFile file(DataFolder::findCaseInsensitive(DataFolder::home(), QStringLiteral("Users.Cfg")));
    if (!file.open(QIODevice::ReadOnly)) {
        if (found)
            *found = false;
        return {};
    }
    if (found)
        *found = true;
    QStringList out;
    QSet<QString> seen;
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Removing the carriage return lets files with Windows and Unix line ends read alike. Of
        // names that normalize to the same text, the first spelling stays.
        line = line.remove(QLatin1Char('\r')).trimmed();
        if (!line.isEmpty() && !seen.contains(normalizeText(line))) {
            seen.insert(normalizeText(line));
            out << line;
        }
    }
    return out;
}

namespace {

// One audit row for a change of rights made in one go (rows added or
// removed by a service rather than typed one by one), naming who made it.
void auditRights(TMorvianDB& db, const QString& operation, const QString& code, const QString& change)
{
    // With no user code on the connection there is nobody to name, so no row is written.
    if (db.eUserCode.isEmpty())
        return;
    WriteAuditRow(db, {db.eUserCode.left(15), operation, QStringLiteral("USERD"), code.left(25), change, QString()});
}

} // namespace

// Gives a group two rows for each form: the window itself, with flags by level, and its " Menu"
// entry, with all nine. Level 2 makes the digits "5678912", so flags 3 and 4 stay off. With
// levelRightsOn false the window's row is still added, but with every flag 0.
RowsAdded AddModuleRows(TMorvianDB& db, const QString& group, int level, const QStringList& forms, bool levelRightsOn)
{
    RowsAdded result;
    TransactionGuard tx(db);
    QSet<QString> have = formsOf(db, group);
    // Every right but the ones the level withholds; deleting needs level 4.
    QString digits;
    if (levelRightsOn) {
        digits = QStringLiteral("56789");
        if (level > 0)
            digits += QLatin1Char('1');
        if (level > 1)
            digits += QLatin1Char('2');
        if (level > 2)
            digits += QLatin1Char('3');
        if (level > 3)
            digits += QLatin1Char('4');
    }
    for (const QString& raw : forms) {
        const QString form = raw.trimmed();
        if (form.isEmpty())
            continue;
        const QString menu = form + QStringLiteral(" Menu");
        for (const auto& [name, rights] : {std::pair{form, digits}, std::pair{menu, QStringLiteral("123456789")}}) {
            const QString key = normalizeText(name);
            // Names inserted in this run join the set too, so a form listed twice is added once.
            if (have.contains(key))
                continue;
            if (insertOne(db, rightsRow(group, name, rights))) {
                have.insert(key);
                ++result.added;
            } else {
                ++result.failed;
            }
        }
    }
    // Written before the commit, so the audit row belongs to the same transaction as the rows it
    // counts.
    if (result.added > 0)
        auditRights(db, QStringLiteral("EKLE"), group,
                    QStringLiteral("Tüm Modülleri Ekle: %1 satır").arg(result.added));
    tx.commit();
    RightsCache::instance().clear();
    return result;
}

// Adds to `to` the rows of `from` whose window it lacks, and returns how many, or -1 when a step
// fails. The number is the difference of two counts: 12 rows before and 20 after give 8.
int CopyGroupRights(TMorvianDB& db, const QString& from, const QString& to)
{
    const QString cols = rightColumns().join(QStringLiteral(", "));
    QStringList sourceCols;
    for (const QString& c : rightColumns())
        sourceCols << QStringLiteral("S.") + c;
    TransactionGuard tx(db);
    const SqlResult before = db.exec(QStringLiteral("SELECT COUNT(*) FROM USERD WHERE KODU = ?"), {to});
    // The binds follow the placeholders: the code for the new rows, the group copied from, then
    // the target again for the check of existing rows.
    const SqlResult r = db.exec(QStringLiteral("INSERT INTO USERD (KODU, FORM, %1) SELECT ?, S.FORM, %2 FROM USERD S "
                                               "WHERE S.KODU = ? AND NOT EXISTS (SELECT 1 FROM USERD D "
                                               "WHERE D.KODU = ? AND D.FORM = S.FORM)")
                                    .arg(cols, sourceCols.join(QStringLiteral(", "))),
                                {to, from, to});
    const SqlResult after = db.exec(QStringLiteral("SELECT COUNT(*) FROM USERD WHERE KODU = ?"), {to});
    // Returning before the commit leaves the transaction to be undone by its guard.
    if (!before.ok() || !r.ok() || !after.ok())
        return -1;
    const int added = after.first().toInt() - before.first().toInt();
    if (added > 0)
        auditRights(db, QStringLiteral("EKLE"), to,
                    QStringLiteral("Başka Grubun Detayları: %1 -> %2, %3 satır").arg(from, to).arg(added));
    if (!tx.commit())
        return -1;
    RightsCache::instance().clear();
    return added;
}

// Gives every user, or every group, without a row for the window one with all nine flags on;
// rights are then taken away in the list. Unlike AddModuleRows it adds no " Menu" row.
RowsAdded AddWindowRowsForAll(TMorvianDB& db, const QString& form, bool groups)
{
    RowsAdded result;
    // The names are compared here after normalizeText rather than in SQL, which is why the query
    // reads the windows of all rows.
    const QString wanted = normalizeText(form);
    TransactionGuard tx(db);
    QSet<QString> listed;
    const SqlResult have = db.exec(QStringLiteral("SELECT KODU, FORM FROM USERD"));
    for (const QVariantList& row : have.rows)
        if (normalizeText(row.value(1).toString()) == wanted)
            listed.insert(row.value(0).toString());
    const QString which = groups ? QStringLiteral("YGRUBU <> 0") : QStringLiteral("(YGRUBU = 0 OR YGRUBU IS NULL)");
    const SqlResult codes = db.exec(
        QStringLiteral("SELECT KODU FROM %1 WHERE %2 AND KODU IS NOT NULL ORDER BY KODU").arg(userTableSql(db), which));
    for (const QVariantList& row : codes.rows) {
        const QString code = row.value(0).toString();
        if (code.trimmed().isEmpty() || listed.contains(code))
            continue;
        // Marked before the insert, so a code that occurs twice in USER is tried only once, even
        // if it is refused.
        listed.insert(code);
        if (insertOne(db, rightsRow(code, form, QStringLiteral("123456789"))))
            ++result.added;
        else
            ++result.failed;
    }
    // Here the audit row names the window, not a user or group code.
    if (result.added > 0)
        auditRights(db, QStringLiteral("EKLE"), form,
                    (groups ? QStringLiteral("Grupları Ekle: %1 satır") : QStringLiteral("Kullanıcıları Ekle: %1 satır"))
                        .arg(result.added));
    tx.commit();
    RightsCache::instance().clear();
    return result;
}

// A code without rights rows counts as success and leaves no audit row. When DeleteUsers has its
// transaction open, the commit here ends only the inner level, and the outer one decides whether
// the deletion stays.
bool DeleteRightsOf(TMorvianDB& db, const QString& code)
{
    TransactionGuard tx(db);
    const SqlResult r = db.exec(QStringLiteral("DELETE FROM USERD WHERE KODU = ?"), {code});
    if (r.ok() && r.rowsAffected > 0)
        auditRights(db, QStringLiteral("SIL"), code, QStringLiteral("Yetki satırları silindi: %1").arg(r.rowsAffected));
    const bool ok = r.ok() && tx.commit();
    RightsCache::instance().clear();
    return ok;
}

QList<QPair<QString, QString>> GroupList(TMorvianDB& db)
{
    QList<QPair<QString, QString>> out;
    const SqlResult r = db.exec(
        QStringLiteral("SELECT KODU, ADI FROM %1 WHERE YGRUBU = 1 AND KODU IS NOT NULL ORDER BY KODU").arg(userTableSql(db)));
    for (const QVariantList& row : r.rows)
        out.append({row.value(0).toString(), row.value(1).toString()});
    return out;
}

// Gives each group that has no row for the report one with RIGHTS 1. The company database is only
// read; the transaction and the savepoints are on the setup connection.
RowsAdded AddReportGroupRights(TMorvianDB& setup, TMorvianDB& company, int reportId)
{
    RowsAdded result;
    // The groups live in the company database, the rights in the setup
    // database: the missing ones are found here and inserted one by one.
    const QList<QPair<QString, QString>> groups = GroupList(company);
    TransactionGuard tx(setup);
    QSet<QString> listed;
    const SqlResult have = setup.exec(QStringLiteral("SELECT USERCODE FROM RT_USERRIGHTS WHERE REPORTID = ?"), {reportId});
    for (const QVariantList& row : have.rows)
        listed.insert(row.value(0).toString());
    for (const auto& g : groups) {
        if (listed.contains(g.first))
            continue;
        TransactionGuard row(setup);
        // A row counts as added only if both its insert and its savepoint's commit succeed.
        if (setup.exec(QStringLiteral("INSERT INTO RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) VALUES (?, 1, ?)"),
                       {g.first, reportId})
                .ok()
            && row.commit())
            ++result.added;
        else
            ++result.failed;
    }
    tx.commit();
    return result;
}

// Fills the five module levels from the general level once, then sets a configuration flag so that
// later calls return at once. With YETKISI 3, an empty YETKISIPOS becomes 3, while one already
// holding 1 stays 1.
void PrepareModuleLevels(TMorvianDB& db)
{
    const QString flag = QStringLiteral("Modul Bazinda Yetki Seviyesi On Hazirlik Yapildi v1");
    if (ReadConfigStr(db, kYetki, flag, QStringLiteral("0")) == QLatin1String("1"))
        return;
    TransactionGuard tx(db);
    bool ok = true;
    for (const char* col : {"YETKISIOTEL", "YETKISIQRV", "YETKISIPERSONEL", "YETKISIPOS", "YETKISIPRAVINDO"}) {
        const QString c = QString::fromLatin1(col);
        // After the first failure the remaining columns are skipped.
        ok = ok && db.exec(QStringLiteral("UPDATE %1 SET %2 = YETKISI WHERE %2 IS NULL").arg(userTableSql(db), c)).ok();
    }
    // The flag is written only after the commit, so a failed run is tried again at the next call.
    // Repeating is harmless, since only NULL levels are filled.
    if (ok && tx.commit())
        WriteConfig(db, kYetki, flag, QStringLiteral("1"));
}

// These texts are themselves the stored values, joined by commas: an item must not contain a
// comma, and a renamed one is no longer recognised in rows saved before.
const QStringList& hotelMenuItems()
{
    static const QStringList items = {
        QStringLiteral("Rezervasyon"),  QStringLiteral("Resepsiyon"),   QStringLiteral("Ön Kasa"),
        QStringLiteral("Kat Hizmetleri"), QStringLiteral("Misafir İlişkileri"), QStringLiteral("Satış Pazarlama"),
        QStringLiteral("Banket"),       QStringLiteral("Arkabüro"),     QStringLiteral("Raporlar"),
        QStringLiteral("Sistem"),       QStringLiteral("Gün Sonu"),     QStringLiteral("Kurulum"),
        QStringLiteral("Servis"),       QStringLiteral("Rapor Tasarım"), QStringLiteral("Forecast"),
    };
    return items;
}

// Walks the fixed list rather than the ticks, so the order is always the menu's: "Banket" and
// "Rezervasyon" ticked give "Rezervasyon,Banket". Names outside the list are dropped.
QString hotelMenuText(const QStringList& ticked)
{
    QStringList out;
    for (const QString& item : hotelMenuItems())
        if (ticked.contains(item))
            out << item;
    return out.join(QLatin1Char(','));
}

// The way back from hotelMenuText: parts are trimmed, and empty or unknown ones are passed over,
// so "Banket, X,,Sistem" gives Banket and Sistem.
QStringList hotelMenuTicked(const QString& text)
{
    QStringList out;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& p : parts)
        if (hotelMenuItems().contains(p.trimmed()))
            out << p.trimmed();
    return out;
}

} // namespace morvian
