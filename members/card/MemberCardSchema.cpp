#include "MemberCardSchema.h"
#include "CardNumberIndex.h"
#include "MemberSearchColumns.h"

#include "core/Schema.h"
#include "core/SchemaMaintenance.h"
#include "core/Settings.h"

#include <functional>

namespace morvian {

namespace {

// Runs the step while its flag is due and the card table exists; marks it
// done when the step says its objects are in place, so a failed step is
// tried again at the next start.
void dueStep(TMorvianDB& db, const QString& name, const QString& version, const std::function<bool(TMorvianDB&)>& step)
{
    if (!ObjectDue(db, name, version) || !db.tableExists(QStringLiteral("UYEKART")))
        return;
    if (step(db))
        WriteConfig(db.settingsHome(), QStringLiteral("Guncelleme"), ObjectFlagKey(name, version), QStringLiteral("1"));
}

} // namespace

void InstallCardNumberIndex(TMorvianDB& db)
{
    dueStep(db, QStringLiteral("UYEKART_KARTNO_UX"), QStringLiteral("1"), EnsureCardNumberIndex);
}

void InstallMemberSearchColumns(TMorvianDB& db)
{
    dueStep(db, QStringLiteral("UYEKART_SEARCH"), QStringLiteral("1"), EnsureMemberSearchColumns);
}


} // namespace morvian
