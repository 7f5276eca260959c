// The member card's tabs whose rows the other member folders keep: the
// contracts ("Genel" for the running ones, "Geçmiş" for all), the account
// ("Hesap") and the visits ("Geliş"), and the contract window for a new
// contract of the card's member.
#include "MembersWindows.h"

#include "members/account/AccountTab.h"
#include "members/card/TFUyeKart.h"
#include "members/contracts/MemberContractsTab.h"
#include "members/contracts/TFSpaUyeUyelik.h"
#include "members/door/VisitsTab.h"
#include "core/Messages.h"

namespace morvian {

static MemberCardTab* makeContractsTab(TFUyeKart& card, bool runningOnly, QWidget* parent)
{
    auto* contracts = new MemberContractsTab(card, runningOnly, parent);
    TFUyeKart* cardWindow = &card;
    contracts->onNewContract = [cardWindow] {
        // The card is saved first when it is being edited.
        if (cardWindow->tDBG->state() != DataSetState::Browse)
            cardWindow->AKaydetExecute();
        const QVariant id = cardWindow->memberId();
        if (id.isNull())
            return;
        if (TFUyeKart::newContractHook())
            TFUyeKart::newContractHook()(id.toInt(), cardWindow);
        else
            ShowMsg(QStringLiteral("Sözleşme penceresi bu kurulumda yok."));
    };
    return contracts;
}

void installMemberCardParts()
{
    TFUyeKart::tabFactory() = [](TFUyeKart& card, const QString& caption, QWidget* parent) -> MemberCardTab* {
        if (caption == QLatin1String("Genel") || caption == QStringLiteral("Geçmiş"))
            return makeContractsTab(card, caption == QLatin1String("Genel"), parent);
        if (caption == QLatin1String("Hesap"))
            return new AccountTab(card, parent);
        if (caption == QStringLiteral("Geliş"))
            return new VisitsTab(card, parent);
        return nullptr;
    };
    TFUyeKart::newContractHook() = [](int member, QWidget* opener) {
        TFSpaUyeUyelik::OpenNewContract(member, opener);
    };
}

} // namespace morvian
