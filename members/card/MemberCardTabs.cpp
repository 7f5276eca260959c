// Which tab of the member card keeps which rows.
#include "CreditCardsTab.h"
#include "ExerciseProgramTab.h"
#include "HealthHistoryTab.h"
#include "MeasurementsTab.h"
#include "MemberNotesTab.h"
#include "PhysicalProgressReport.h"
#include "MemberPhotoPanel.h"
#include "TFUyeKart.h"
#include "core/Messages.h"


namespace morvian {

// Captions are compared exactly, so a renamed tab caption must be changed here too. The new tab
// belongs to parent.
MemberCardTab* TFUyeKart::makeTab(const QString& caption, QWidget* parent)
{
    if (caption == QStringLiteral("Özgeçmiş"))
        return new HealthHistoryTab(*this, parent);
    if (caption == QStringLiteral("K.Kartı"))
        return new CreditCardsTab(*this, parent);
    if (caption == QStringLiteral("Ölçümler"))
        return new MeasurementsTab(*this, parent);
    if (caption == QLatin1String("Program"))
        return new ExerciseProgramTab(*this, parent);
    if (caption == QStringLiteral("Özel"))
        return new MemberNotesTab(*this, parent);
    // Any other caption goes to the installed factory; without one the result is null, which the
    // caller must expect.
    return tabFactory() ? tabFactory()(*this, caption, parent) : nullptr;
}

TFUyeKart::TabFactory& TFUyeKart::tabFactory()
{
    // One factory shared by all card windows; callers install theirs by assigning through the
    // returned reference.
    static TabFactory factory;
    return factory;
}

MemberCardTab* TFUyeKart::makePhoto(QWidget* parent)
{
    return new MemberPhotoPanel(*this, parent);
}

void TFUyeKart::PrintMeasurements()
{
    const QVariant id = memberId();
    // A card still being inserted has no id to print for. requireSavedCard is called just for its
    // message, so its result is ignored.
    if (id.isNull()) {
        requireSavedCard();
        return;
    }
    if (TMorvianDB* db = database())
        PrintPhysicalProgress(*db, id);
}

std::function<void(int, QWidget*)>& TFUyeKart::newContractHook()
{
    static std::function<void(int, QWidget*)> hook;
    return hook;
}

} // namespace morvian
