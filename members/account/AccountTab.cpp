/*
 * Builds the member card's account tab: the rows of UYEISLEM in a grid with editors, two columns
 * worked out for display, and the balance below. Edits pass through the dataset's hooks, which
 * fill new rows, set the rate before a post, refuse deletes of realised rows and announce what was
 * written. The tab listens to the same announcements and reloads through showMember, which opens
 * the rows, reads the balance and open claims, then adjusts the delete button. The grid takes
 * colours and amounts from the open claims kept by showBalance.
 */
#include "AccountTab.h"
#include "framework/DateBoxes.h"

#include "AccountChanges.h"
#include "members/card/DetailListPanel.h"
#include "MemberAccount.h"
#include "MemberBalances.h"
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Dictionary.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

namespace morvian {

namespace {

const QString kAmount = QStringLiteral("#,##0.00");
const QString kBalance = QStringLiteral("BAKIYE");
const QString kOpen = QStringLiteral("KALAN");

// A NULL GERCEK reads 0 and so counts as not realised.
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
    // Neither this field nor the next is read from UYEISLEM; both are declared so that the grid
    // can show them, and their text comes from cellData below.
    balance.isData = false;
    balance.readOnly = true;
    ds->declareField(balance);
    balance.name = kOpen;
    ds->declareField(balance);

    ds->OnNewRecord = [this](TDDSet& row) {
        // Ties the new row to the member shown.
        row.setValue(QStringLiteral("UYEID"), this->card().memberId());
        row.setValue(QStringLiteral("TARIH"), Dialect::toDb(appClock().today()));
    };
    ds->BeforePost = [this](TDDSet& row) {
        TMorvianDB* db = this->card().database();
        const QString currency = this->card().card()->value(QStringLiteral("UYEDOVIZ")).toString();
        // True when a database is there and no rate was found; kept until AfterPost, which tells
        // the clerk.
        m_rateMissing = db && SetAccountRowRate(row, *db, currency);
    };
    // The rate is told of once the row is written, which it is all the same.
    ds->AfterPost = [this](TDDSet&) {
        // Announced first, so that the listening windows are told before the message waits for the
        // clerk.
        AccountChanges::announce(this->card().memberId().toInt());
        // Takes the flag and clears it, so that one missing rate is told once.
        if (std::exchange(m_rateMissing, false))
            ShowMsg(kAccountRateMissing);
    };
    ds->AfterDelete = [this](TDDSet&) { AccountChanges::announce(this->card().memberId().toInt()); };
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
                      column(kBalance, QStringLiteral("Bakiye"), kAmount, 85),
                      column(kOpen, QStringLiteral("Kalan"), kAmount, 85)});
    list->model()->setFlagFields({QStringLiteral("GERCEK"), QStringLiteral("SABITKUR")});
    // The balance is the window's: worked out from the row as it stands.
    // "Kalan" is what a claim still asks for once the desk's payments
    // cover the oldest claims first; a claim still open is drawn red.
    DDSetModel* model = list->model();
    list->proxy()->cellData = [this, model, ds](int row, int column, int role) -> QVariant {
        const auto claim = m_openClaims.constFind(ds->value(row, ds->fieldIndex(QStringLiteral("UYEISLEMID"))).toLongLong());
        // No entry means no open amount is known for the row, and Kalan stays blank. An entry of
        // zero shows as a zero amount without the red; one of 50 shows 50 in red.
        const std::optional<Money> open = claim == m_openClaims.constEnd() ? std::nullopt : std::optional(*claim);
        // The colour test comes before the column test, so an open claim is red across its whole
        // row.
        if (role == Qt::ForegroundRole && open && !open->isZero())
            return QColor(Qt::darkRed);
        const QString field = model->columns().value(column);
        if (field != kBalance && field != kOpen)
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        if (field == kOpen)
            return open ? DisplayFormat::amount(*open, kAmount) : QString();
        // Reads the model's edit value, not its formatted text. Fields are found through the
        // grid's columns, so TAHSILAT and GERCEK must stay among those set above.
        auto at = [&](const char* f) {
            return model->data(model->index(row, model->columnOfField(QLatin1String(f))), Qt::EditRole);
        };
        return DisplayFormat::amount(AccountRowBalance(at("TAHSILAT"), at("GERCEK")), kAmount);
    };
    LBakiye = new QLabel(this);
    LBakiye->setObjectName(QStringLiteral("LBakiye"));
    QFont bold = LBakiye->font();
    bold.setBold(true);
    LBakiye->setFont(bold);
    l->addWidget(LBakiye);

    auto* date = new DateBox;
    date->setMaximumWidth(130);
    list->addEditor(QStringLiteral("TARIH"), QStringLiteral("Tarih"), date);
    list->addEditor(QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), new QLineEdit);
    list->addEditor(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), new QLineEdit);
    auto* kind = new QComboBox;
    kind->setMaximumWidth(130);
    DDSetBinding::setValueList(kind, AccountRowKinds());
    list->addEditor(QStringLiteral("ISLEM"), QStringLiteral("İşlem"), kind);
    // The field names are plain ASCII; the labels are not, hence fromUtf8.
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

    // Moving to another row, changing a value or changing the state can each alter whether the
    // current row counts as realised.
    for (auto signal : {&TDDSet::currentChanged, &TDDSet::rowChanged})
        connect(ds, signal, this, [this] { updateDelete(); });
    connect(ds, &TDDSet::stateChanged, this, [this] { updateDelete(); });
    // A payment at the desk or a realised claim shows here at once, unless
    // the clerk is editing a row of this account.
    connect(&AccountChanges::instance(), &AccountChanges::changed, this, [this](int uyeId) {
        const QVariant member = this->card().memberId();
        // A hidden tab does nothing here; an announcement of 0 passes, as it concerns whichever
        // member is shown.
        if (!isVisible() || member.isNull() || !AccountChanges::concerns(uyeId, member.toInt()))
            return;
        // Reloading would reopen the rows under an unfinished edit.
        if (rows()->isActive() && rows()->state() != DataSetState::Browse)
            return;
        showMember();
    });
}

void AccountTab::showBalance()
{
    const QVariant member = card().memberId();
    TMorvianDB* db = card().database();
    // Cleared first, so that without a member or database no row keeps the previous member's
    // colours and amounts.
    m_openClaims.clear();
    if (member.isNull() || !db) {
        LBakiye->clear();
        return;
    }
    const MemberBalances b = BalancesOf(*db, member.toInt(), appClock().today());
    LBakiye->setText(TranslateText(BalanceCaption(b.total())) + FormatBalance(b.total()));
    // A failed read leaves the map empty: Kalan is then blank and no row is red.
    m_openClaims = OpenClaims(*db, member.toInt()).value_or(QHash<qint64, Money>());
}

void AccountTab::selectRows(TDDSet& rows, const QVariant& uyeId) { SelectMemberAccount(rows, uyeId); }

void AccountTab::updateDelete()
{
    // This method only disables the button and never enables it. The recNo test keeps an empty
    // list from being read; the BeforeDelete hook refuses a realised row even when the delete does
    // not come from the button.
    if (rows()->isActive() && rows()->recNo() >= 0 && realised(*rows()))
        panel()->deleteRow()->setEnabled(false);
}

void AccountTab::showMember()
{
    // The order matters: updateDelete looks at the current row of the rows just opened.
    openRows();
    showBalance();
    updateDelete();
}

} // namespace morvian
