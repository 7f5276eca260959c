/*
 * Fills and clears the personal fields of the session, builds the branch part of its status text,
 * and prepares the module rights columns when the settings ask for it. The entry flag preparation
 * leaves a done marker in the settings, so later sign-ins skip it.
 */
#include "SessionDetails.h"
#include "UserAdmin.h"

#include "core/Clock.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SqlResult.h"
#include "core/TMorvianDB.h"

namespace morvian {

namespace {
const QString kYetki = QStringLiteral("Yetkilendirme");

bool settingOn(TMorvianDB& db, const QString& key)
{
    return ReadConfigStr(db, kYetki, key, QStringLiteral("0")) == QLatin1String("1");
}

void prepareEntryFlags(TMorvianDB& db)
{
    const QString done = QStringLiteral("Modul Bazinda Giris Yetkisi On Hazirlik Yapildi v2");
    if (ReadConfigStr(db, kYetki, done, QStringLiteral("0")) == QLatin1String("1"))
        return;
    const QString users = userTableSql(db);
    TransactionGuard tx(db);
    bool ok = tx.active();
    // Fixed column names of the suite's modules.
    for (const char* name : {"QRV", "ONBURO", "POS", "PRAVINDO", "PERSONEL"}) {
        const QString column = QString::fromLatin1(name);
        const SqlResult anyone = db.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 <> 0").arg(users, column));
        ok = ok && anyone.ok();
        if (!ok)
            break;
        // NULL and 0 both count as no entry here. If two rows hold 1 in POS, only its NULL rows
        // become 1 and an explicit 0 stays; if no row has a non-zero value, the condition is
        // dropped and the zeros become 1 too.
        const QString where = anyone.first().toInt() > 0 ? QStringLiteral(" WHERE %1 IS NULL").arg(column) : QString();
        ok = db.exec(QStringLiteral("UPDATE %1 SET %2 = 1").arg(users, column) + where).ok();
    }
    // The marker is written only after the commit succeeded, so a failed run leaves it unset and
    // the next call tries again.
    if (ok && tx.commit())
        WriteConfig(db, kYetki, done, QStringLiteral("1"));
}

} // namespace

void ClearUserDetails(Session& s)
{
    s.UserName.clear();
    s.UserRole.clear();
    s.CostCentres.clear();
    s.MUHONAY = 0;
    s.SignedInAt = QDateTime();
}

void FillUserDetails(Session& s, const SqlResult& user)
{
    s.UserName = user.value(0, "ADI").toString().trimmed();
    s.UserRole = user.value(0, "GOREVI").toString().trimmed();
    s.CostCentres = user.value(0, "MASRAFMERKEZLERI").toString().trimmed();
    s.MUHONAY = user.value(0, "MUHONAY").toInt();
    s.SignedInAt = appClock().now();
}

void PrepareModuleRights(TMorvianDB& db)
{
    if (settingOn(db, QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede")))
        prepareEntryFlags(db);
    if (settingOn(db, QStringLiteral("Modul Bazinda Yetki Seviyeleri Devrede")))
        PrepareModuleLevels(db);
}

QString SessionBranchText(const Session& s)
{
    QString text;
    if (s.BranchId.isEmpty())
        text = QStringLiteral(" All Branches ");
    else
        text = QStringLiteral(" Branch : ") + (s.BranchCode.isEmpty() ? s.BranchId : s.BranchCode) + QLatin1Char(' ');
    // The session keeps the list comma-enclosed, so ",A,B," would split with empty ends; skipping
    // them gives back "A,B".
    QStringList codes = s.BranchCodes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!codes.isEmpty())
        text += QStringLiteral(" Branches : ") + codes.join(QLatin1Char(',')) + QLatin1Char(' ');
    return text;
}

} // namespace morvian
