// Which tab of the member card keeps which rows.
#include "AccountTab.h"
#include "CreditCardsTab.h"
#include "ExerciseProgramTab.h"
#include "HealthHistoryTab.h"
#include "MeasurementsTab.h"
#include "MemberNotesTab.h"
#include "PhysicalProgressReport.h"
#include "MemberContractsTab.h"
#include "MemberPhotoPanel.h"
#include "TFSpaUyeUyelik.h"
#include "TFUyeKart.h"
#include "VisitsTab.h"
#include "core/Messages.h"


namespace morvian {

// Chooses the tab by its exact caption, so a caption changed elsewhere has to change here as well.
// An unknown caption gives a null pointer, which the caller must expect.
MemberCardTab* TFUyeKart::makeTab(const QString& caption, QWidget* parent)
{
    MemberCardTab* tab = nullptr;
    if (caption == QLatin1String("Genel") || caption == QStringLiteral("Geçmiş")) {
        // Both captions share one class; the flag is true for Genel alone and limits the list to
        // running contracts.
        auto* contracts = new MemberContractsTab(*this, caption == QLatin1String("Genel"), parent);
        contracts->onNewContract = [this] {
            // The card is saved first when it is being edited.
            if (tDBG->state() != DataSetState::Browse)
                AKaydetExecute();
            // Read after the save, so that a card stored just now already has its id. If it is
            // still null there is no member to attach a contract to, and nothing opens.
            const QVariant id = memberId();
            if (id.isNull())
                return;
            // The hook can be replaced by an empty function, and calling an empty std::function
            // throws, hence the test.
            if (newContractHook())
                newContractHook()(id.toInt(), this);
            else
                ShowMsg(QStringLiteral("Sözleşme penceresi bu kurulumda yok."));
        };
        tab = contracts;
    } else if (caption == QLatin1String("Hesap")) {
        tab = new AccountTab(*this, parent);
    } else if (caption == QStringLiteral("Geliş")) {
        tab = new VisitsTab(*this, parent);
    } else if (caption == QStringLiteral("Özgeçmiş")) {
        tab = new HealthHistoryTab(*this, parent);
    } else if (caption == QStringLiteral("K.Kartı")) {
        tab = new CreditCardsTab(*this, parent);
    } else if (caption == QStringLiteral("Ölçümler")) {
        tab = new MeasurementsTab(*this, parent);
    } else if (caption == QLatin1String("Program")) {
        tab = new ExerciseProgramTab(*this, parent);
    } else if (caption == QStringLiteral("Özel")) {
        tab = new MemberNotesTab(*this, parent);
    }
    return tab;
}

MemberCardTab* TFUyeKart::makePhoto(QWidget* parent)
{
    return new MemberPhotoPanel(*this, parent);
}

void TFUyeKart::PrintMeasurements()
{
    const QVariant id = memberId();
    // Without an id there are no measurements to look up, so the request ends at the card's own
    // check for a saved card.
    if (id.isNull()) {
        requireSavedCard();
        return;
    }
    if (TMorvianDB* db = database())
        PrintPhysicalProgress(*db, id);
}

// Hands out a reference to one static function shared by all cards: assigning to it changes what
// each card opens from then on. The default is set on the first call.
std::function<void(int, QWidget*)>& TFUyeKart::newContractHook()
{
    // The contract window in new-record mode, the member handed over once.
    static std::function<void(int, QWidget*)> hook = [](int member, QWidget* opener) {
        TFSpaUyeUyelik::OpenNewContract(member, opener);
    };
    return hook;
}

} // namespace morvian
