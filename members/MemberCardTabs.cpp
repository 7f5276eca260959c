// Which tab of the member card keeps which rows.
#include "AccountTab.h"
#include "MemberContractsTab.h"
#include "MemberPhotoPanel.h"
#include "TFUyeKart.h"
#include "VisitsTab.h"
#include "core/Messages.h"

#include <QLabel>
#include <QVBoxLayout>

namespace morvian {

namespace {

// A tab whose rows come with a later part of the program.
class NotInstalledTab : public MemberCardTab {
public:
    NotInstalledTab(MemberCardContext& card, const QString& caption, QWidget* parent) : MemberCardTab(card, parent)
    {
        auto* l = new QVBoxLayout(this);
        auto* text = new QLabel(caption + QStringLiteral(" bu kurulumda yok."), this);
        text->setAlignment(Qt::AlignCenter);
        l->addWidget(text);
    }
    void showMember() override {}
};

} // namespace

MemberCardTab* TFUyeKart::makeTab(const QString& caption, QWidget* parent)
{
    MemberCardTab* tab = nullptr;
    if (caption == QLatin1String("Genel") || caption == QStringLiteral("Geçmiş")) {
        auto* contracts = new MemberContractsTab(*this, caption == QLatin1String("Genel"), parent);
        contracts->onNewContract = [this] {
            // The card is saved first when it is being edited.
            if (tDBG->state() != DataSetState::Browse)
                AKaydetExecute();
            const QVariant id = memberId();
            if (id.isNull())
                return;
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
    } else {
        tab = new NotInstalledTab(*this, caption, parent);
    }
    return tab;
}

MemberCardTab* TFUyeKart::makePhoto(QWidget* parent)
{
    return new MemberPhotoPanel(*this, parent);
}

void TFUyeKart::PrintMeasurements()
{
    ShowMsg(QStringLiteral("Ölçüm raporu bu kurulumda yok."));
}

std::function<void(int, QWidget*)>& TFUyeKart::newContractHook()
{
    static std::function<void(int, QWidget*)> hook;
    return hook;
}

} // namespace morvian
