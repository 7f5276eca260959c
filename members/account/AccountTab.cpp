#include "AccountTab.h"

#include "members/card/DetailListPanel.h"
#include "MemberAccount.h"
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Messages.h"
#include "core/TDDSet.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/DisplayFormat.h"
#include "framework/StdGridProxy.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

namespace morvian {

namespace {

const QString kAmount = QStringLiteral("#,##0.00");
const QString kBalance = QStringLiteral("BAKIYE");

bool realised(const TDDSet& ds) { return ds.value(QStringLiteral("GERCEK")).toInt() != 0; }

} // namespace

AccountTab::AccountTab(MemberCardContext& card, QWidget* parent)
    : MemberRowsTab(card, QStringLiteral("UYEISLEM"), parent)
{
    setObjectName(QStringLiteral("TSHesap"));
    TDDSet* ds = rows();
    ds->setObjectName(QStringLiteral("tHesap"));
    TField balance;
    balance.name = kBalance;
    balance.kind = schema::FieldKind::Float;
    balance.isData = false;
    balance.readOnly = true;
    ds->declareField(balance);

    ds->OnNewRecord = [this](TDDSet& row) {
        row.setValue(QStringLiteral("UYEID"), this->card().memberId());
        row.setValue(QStringLiteral("TARIH"), Dialect::toDb(appClock().today()));
    };
    ds->BeforePost = [this](TDDSet& row) {
        TMorvianDB* db = this->card().database();
        const QString currency = this->card().card()->value(QStringLiteral("UYEDOVIZ")).toString();
        m_rateMissing = db && SetAccountRowRate(row, *db, currency);
    };
    // The rate is told of once the row is written, which it is all the same.
    ds->AfterPost = [this](TDDSet&) {
        if (std::exchange(m_rateMissing, false))
            ShowMsg(kAccountRateMissing);
    };
    // Realised rows stay; the account's own window decides about them.
    ds->BeforeDelete = [](TDDSet& row) {
        if (realised(row))
            AbortFlow();
    };

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    DetailListPanel* list = makePanel(QStringLiteral("Hesap Hareketleri"));
    l->addWidget(list);
    const QString day = QStringLiteral("dd.MM.yyyy");
    list->setColumns({column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), day, 80),
                      column(QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), {}, 65),
                      column(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), {}, 130),
                      column(QStringLiteral("ISLEM"), QStringLiteral("İşlem"), {}, 60),
                      column(QStringLiteral("GELIR"), QStringLiteral("Tahakkuk Eden"), kAmount, 105),
                      column(QStringLiteral("TAHSILAT"), QStringLiteral("Ödenen"), kAmount, 80),
                      column(QStringLiteral("FATURALANAN"), QStringLiteral("Faturalanan"), kAmount, 85),
                      column(QStringLiteral("GERCEK"), QStringLiteral("Gerçekleşti"), {}, 80),
                      column(QStringLiteral("KUR"), QStringLiteral("Kur"), QStringLiteral("#,##0.0000"), 60),
                      column(QStringLiteral("SABITKUR"), QStringLiteral("S.Kur"), {}, 45),
                      column(kBalance, QStringLiteral("Bakiye"), kAmount, 85)});
    list->model()->setFlagFields({QStringLiteral("GERCEK"), QStringLiteral("SABITKUR")});
    // The balance is the window's: worked out from the row as it stands.
    DDSetModel* model = list->model();
    list->proxy()->cellData = [model](int row, int column, int role) -> QVariant {
        if (model->columns().value(column) != kBalance)
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        auto at = [&](const char* field) {
            return model->data(model->index(row, model->columnOfField(QLatin1String(field))), Qt::EditRole);
        };
        return DisplayFormat::amount(AccountRowBalance(at("TAHSILAT"), at("GERCEK")), kAmount);
    };

    auto* date = new QDateEdit;
    date->setMaximumWidth(130);
    list->addEditor(QStringLiteral("TARIH"), QStringLiteral("Tarih"), date);
    list->addEditor(QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), new QLineEdit);
    list->addEditor(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), new QLineEdit);
    auto* kind = new QComboBox;
    kind->setMaximumWidth(130);
    DDSetBinding::setValueList(kind, AccountRowKinds());
    list->addEditor(QStringLiteral("ISLEM"), QStringLiteral("İşlem"), kind);
    for (const auto& [field, label] : {std::pair{"GELIR", "Tahakkuk Eden"}, std::pair{"TAHSILAT", "Ödenen"},
                                       std::pair{"FATURALANAN", "Faturalanan"}}) {
        auto* amount = new QLineEdit;
        amount->setMaximumWidth(160);
        list->addEditor(QLatin1String(field), QString::fromUtf8(label), amount);
    }
    list->addEditor(QStringLiteral("GERCEK"), QStringLiteral("Gerçekleşti"), new QCheckBox);
    auto* rate = new QLineEdit;
    rate->setMaximumWidth(160);
    list->addEditor(QStringLiteral("KUR"), QStringLiteral("Kur"), rate);
    list->addEditor(QStringLiteral("SABITKUR"), QStringLiteral("S.Kur"), new QCheckBox);

    for (auto signal : {&TDDSet::currentChanged, &TDDSet::rowChanged})
        connect(ds, signal, this, [this] { updateDelete(); });
    connect(ds, &TDDSet::stateChanged, this, [this] { updateDelete(); });
}

void AccountTab::selectRows(TDDSet& rows, const QVariant& uyeId) { SelectMemberAccount(rows, uyeId); }

void AccountTab::updateDelete()
{
    if (rows()->isActive() && rows()->recNo() >= 0 && realised(*rows()))
        panel()->deleteRow()->setEnabled(false);
}

void AccountTab::showMember()
{
    openRows();
    updateDelete();
}

} // namespace morvian
