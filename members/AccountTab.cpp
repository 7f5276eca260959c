/*
 * Lists and edits the account rows of the card's member, with the rules for new, posted and
 * deleted rows attached to the data set's events. The constructor builds the data set, its
 * handlers and the panel once; showMember then closes the rows, selects those of the member now on
 * the card and opens them again. The handlers ask the card for its member and currency when they
 * run, so they stay right when the card moves to another member. Pending edits are posted or
 * cancelled through the panel.
 */
#include "AccountTab.h"

#include "DetailListPanel.h"
#include "MemberAccount.h"
#include "MemberCardRows.h"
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

// An empty GERCEK converts to 0 and so counts as not realised.
bool realised(const TDDSet& ds) { return ds.value(QStringLiteral("GERCEK")).toInt() != 0; }

} // namespace

AccountTab::AccountTab(MemberCardContext& card, QWidget* parent) : MemberCardTab(card, parent)
{
    setObjectName(QStringLiteral("TSHesap"));
    m_rows = new TDDSet(this, card.database());
    m_rows->setObjectName(QStringLiteral("tHesap"));
    SelectMemberAccount(*m_rows, card.memberId());
    // For a table without a declaration, only the balance field below is declared.
    if (const schema::TableDecl* t = schema::findDeclaredTable(m_rows->eTableName))
        m_rows->declareFields(*t);
    TField balance;
    balance.name = kBalance;
    balance.kind = schema::FieldKind::Float;
    // Neither stored data nor editable: the figure in the list comes from the cellData hook
    // further down, not from this field.
    balance.isData = false;
    balance.readOnly = true;
    m_rows->declareField(balance);

    RequireSavedCardOnInsert(*m_rows, card);
    // Inside these handlers the card is reached through this->card(), because the constructor's
    // parameter of the same name hides the method and is not captured.
    m_rows->OnNewRecord = [this](TDDSet& ds) {
        ds.setValue(QStringLiteral("UYEID"), this->card().memberId());
        ds.setValue(QStringLiteral("TARIH"), Dialect::toDb(appClock().today()));
    };
    m_rows->BeforePost = [this](TDDSet& ds) {
        TMorvianDB* db = this->card().database();
        const QString currency = this->card().card()->value(QStringLiteral("UYEDOVIZ")).toString();
        // Set afresh at each post, so a flag left by a post that failed is overwritten. Without a
        // database no rate is looked up and none is reported missing.
        m_rateMissing = db && SetAccountRowRate(ds, *db, currency);
    };
    // The rate is told of once the row is written, which it is all the same.
    m_rows->AfterPost = [this](TDDSet&) {
        // The exchange clears the flag before the message appears, so one post reports it once.
        if (std::exchange(m_rateMissing, false))
            ShowMsg(kAccountRateMissing);
    };
    // Realised rows stay; the account's own window decides about them.
    m_rows->BeforeDelete = [](TDDSet& ds) {
        if (realised(ds))
            AbortFlow();
    };

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_panel = new DetailListPanel(m_rows, QStringLiteral("Hesap Hareketleri"), this);
    l->addWidget(m_panel);
    const QString day = QStringLiteral("dd.MM.yyyy");
    m_panel->setColumns({column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), day, 85),
                         column(QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), {}, 80),
                         column(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), {}, 200),
                         column(QStringLiteral("ISLEM"), QStringLiteral("İşlem"), {}, 70),
                         column(QStringLiteral("GELIR"), QStringLiteral("Tahakkuk Eden"), kAmount, 95),
                         column(QStringLiteral("TAHSILAT"), QStringLiteral("Ödenen"), kAmount, 90),
                         column(QStringLiteral("FATURALANAN"), QStringLiteral("Faturalanan"), kAmount, 90),
                         column(QStringLiteral("GERCEK"), QStringLiteral("Gerçekleşti"), {}, 75),
                         column(QStringLiteral("KUR"), QStringLiteral("Kur"), QStringLiteral("#,##0.0000"), 70),
                         column(QStringLiteral("SABITKUR"), QStringLiteral("S.Kur"), {}, 45),
                         column(kBalance, QStringLiteral("Bakiye"), kAmount, 90)});
    m_panel->model()->setFlagFields({QStringLiteral("GERCEK"), QStringLiteral("SABITKUR")});
    // The balance is the window's: worked out from the row as it stands.
    DDSetModel* model = m_panel->model();
    // Answers for the balance column alone. The row number is used directly as a row of the model.
    m_panel->proxy()->cellData = [model](int row, int column, int role) -> QVariant {
        if (model->columns().value(column) != kBalance)
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        auto at = [&](const char* field) {
            // EditRole gives the field's value instead of its formatted text, and looking the
            // column up by field name keeps this independent of the column order.
            return model->data(model->index(row, model->columnOfField(QLatin1String(field))), Qt::EditRole);
        };
        // Worked out from this row's payment and realised flag alone. It is no running total, so
        // the order of the rows does not affect it.
        return DisplayFormat::amount(AccountRowBalance(at("TAHSILAT"), at("GERCEK")), kAmount);
    };

    auto* date = new QDateEdit;
    date->setMaximumWidth(130);
    m_panel->addEditor(QStringLiteral("TARIH"), QStringLiteral("Tarih"), date);
    m_panel->addEditor(QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), new QLineEdit);
    m_panel->addEditor(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), new QLineEdit);
    auto* kind = new QComboBox;
    kind->setMaximumWidth(130);
    DDSetBinding::setValueList(kind, AccountRowKinds());
    m_panel->addEditor(QStringLiteral("ISLEM"), QStringLiteral("İşlem"), kind);
    // The labels hold Turkish letters and are decoded as UTF-8; the field names are plain ASCII,
    // for which Latin-1 is enough.
    for (const auto& [field, label] : {std::pair{"GELIR", "Tahakkuk Eden"}, std::pair{"TAHSILAT", "Ödenen"},
                                       std::pair{"FATURALANAN", "Faturalanan"}}) {
        auto* amount = new QLineEdit;
        amount->setMaximumWidth(160);
        m_panel->addEditor(QLatin1String(field), QString::fromUtf8(label), amount);
    }
    m_panel->addEditor(QStringLiteral("GERCEK"), QStringLiteral("Gerçekleşti"), new QCheckBox);
    auto* rate = new QLineEdit;
    rate->setMaximumWidth(160);
    m_panel->addEditor(QStringLiteral("KUR"), QStringLiteral("Kur"), rate);
    m_panel->addEditor(QStringLiteral("SABITKUR"), QStringLiteral("S.Kur"), new QCheckBox);

    // Connected after the panel was built: Qt calls slots in the order of connection, so where the
    // panel's constructor connected to the same signal, this runs after it and can still disable
    // the button.
    for (auto signal : {&TDDSet::currentChanged, &TDDSet::rowChanged})
        connect(m_rows, signal, this, [this] { updateDelete(); });
    connect(m_rows, &TDDSet::stateChanged, this, [this] { updateDelete(); });
}

void AccountTab::updateDelete()
{
    // Only ever disables the button; nothing in this class enables it again. The recNo check keeps
    // GERCEK from being read when there is no current row, as in an empty list.
    if (m_rows->isActive() && m_rows->recNo() >= 0 && realised(*m_rows))
        m_panel->deleteRow()->setEnabled(false);
}

void AccountTab::showMember()
{
    // The old rows are closed before the selection changes to the new member.
    leave();
    SelectMemberAccount(*m_rows, card().memberId());
    OpenCardRows(*m_panel, card());
    // Settles the button for the row that is current after opening, without relying on a signal.
    updateDelete();
}

void AccountTab::leave()
{
    // Does nothing when the rows are already closed, so showMember may follow an earlier leave.
    if (m_rows->isActive())
        CloseCardRows(*m_panel);
}

void AccountTab::postPending() { m_panel->postPending(); }

void AccountTab::cancelPending() { m_panel->cancelPending(); }

} // namespace morvian
