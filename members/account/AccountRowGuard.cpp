/*
 * Decides whether a dataset's current account row is realised and hooks that test into deletes.
 * The values in memory are asked first, then the database.
 */
#include "AccountRowGuard.h"

#include "core/Messages.h"
#include "core/TDDSet.h"

namespace morvian {

const char* const kRealisedRowDeleteRefusal = "Gerçekleşmiş işlemleri silemezsiniz!";

namespace {

const QString kKey = QStringLiteral("UYEISLEMID");
const QString kRealised = QStringLiteral("GERCEK");

bool set(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

} // namespace

bool IsRealisedAccountRow(const TDDSet& ds)
{
    if (!ds.isActive() || ds.recNo() < 0)
        return false;
    // The old value counts too, so clearing the flag in an unsaved edit does not open the row to
    // deletion.
    if (set(ds.value(kRealised)) || set(ds.oldValue(kRealised)))
        return true;
    // The key as read finds the stored row even if an edit changed it; without a key there is
    // nothing to look up.
    const QVariant key = ds.oldValue(kKey).isNull() ? ds.value(kKey) : ds.oldValue(kKey);
    TMorvianDB* db = ds.connection();
    if (key.isNull() || !db)
        return false;
    const SqlResult stored =
        db->exec(QStringLiteral("SELECT GERCEK FROM UYEISLEM WHERE UYEISLEMID = ?"), {key});
    // A row the database cannot tell about is not deleted either.
    if (!stored.ok())
        return true;
    return !stored.isEmpty() && set(stored.first());
}

void InstallRealisedRowGuard(TDDSet& ds)
{
    // Copied, since the assignment below replaces it.
    auto before = ds.BeforeDelete;
    ds.BeforeDelete = [before](TDDSet& row) {
        if (before)
            before(row);
        if (IsRealisedAccountRow(row))
            AbortFlow(QString::fromUtf8(kRealisedRowDeleteRefusal));
    };
}

} // namespace morvian
