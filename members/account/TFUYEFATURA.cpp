/*
 * Shows members' account rows in one list whose tab decides the filter, the visible columns and
 * the kind a new row gets. A tab change runs applyTab, which sets the dataset's filter, and then
 * Filitrele, which reloads the list. Handlers on tDBG keep the realised mark, the payment date and
 * the member consistent while rows are edited, and a proxy callback works out the amounts in local
 * currency. The strip's buttons run batch work in the database and reload the list afterwards.
 */
#include "TFUYEFATURA.h"

#include "AccountChanges.h"
#include "AccountInvoice.h"
#include "AccountRealise.h"
#include "AccountRowGuard.h"
#include "TFUYEFATURAMemberButton.h"
#include "members/card/TFUyeKart.h"
#include "members/contracts/TFUyelikIslemOlustur.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/DisplayFormat.h"
#include "framework/StdGridProxy.h"
#include "framework/WindowOpener.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace morvian {

namespace {

const QString kAmount = QStringLiteral("#,##0.00");
const QString kDay = QStringLiteral("dd.MM.yyyy");
// These three fields are computed in the proxy callback. declareList spells their names out again
// when it marks them as not data, so a rename has to be made in both places.
const QString kInvoicedTl = QStringLiteral("FATURALANANTL");
const QString kPaidTl = QStringLiteral("TAHSILAT_TL");
const QString kPrinted = QStringLiteral("YAZDIRILDI");

// The kinds of row of each tab (none: every row).
QString kindOf(TFUYEFATURA::Tab tab)
{
    // The same text serves as the tab's filter value and as ISLEM of a row added there, so a new
    // row belongs to the tab it was added on. Tahakkuk, for example, lists and writes "Gelir".
    switch (tab) {
    case TFUYEFATURA::Tahakkuk: return QStringLiteral("Gelir");
    case TFUYEFATURA::Fatura: return QStringLiteral("Fatura");
    case TFUYEFATURA::Odeme: return QStringLiteral("Ödeme");
    case TFUYEFATURA::Hepsi: break;
    }
    return {};
}

// The contract as the list names it: "Söz:" number " - " type " (" member
// ") " and, for a double contract, " (" second member ") ".
const QString kColumns = QStringLiteral(
    "*, (SELECT M.ADISOYADI FROM UYEKART M WHERE M.UYEID = UYEISLEM.UYEID) AS ADISOYADI, "
    "(SELECT 'Söz:' || COALESCE(K.SOZLESMENO, '') || ' - ' || COALESCE(T.UYELIKTIPI, '') || ' (' || "
    "COALESCE(M.ADISOYADI, '') || ') ' || CASE WHEN K.DOUBLE_UYEID IS NULL THEN '' ELSE ' (' || "
    "COALESCE(D.ADISOYADI, '') || ') ' END FROM KRUYEUYELIK K LEFT JOIN UYELIKTIP T ON T.UTIPID = K.UTIPID "
    "LEFT JOIN UYEKART M ON M.UYEID = K.UYEID LEFT JOIN UYEKART D ON D.UYEID = K.DOUBLE_UYEID "
    "WHERE K.UUYELIKID = UYEISLEM.UYELIKID) AS SOZLESME");

// For columns with no field of their own to write: worked out by the proxy callback or joined in
// by kColumns. They cannot be edited and do not appear on the record page.
StdColumn calculated(const QString& field, const QString& label, const QString& format, int width)
{
    StdColumn c = column(field, label, format, width);
    c.readOnly = true;
    c.onRecordPage = false;
    return c;
}

// A null GERCEK counts as not realised; any value other than 0 counts as realised.
bool realisedAt(const TDDSet& ds, int row)
{
    const QVariant v = ds.value(row, ds.fieldIndex(QStringLiteral("GERCEK")));
    return !v.isNull() && v.toInt() != 0;
}

// Which columns each tab shows; the others show on every tab.
bool shownOn(const QString& field, TFUYEFATURA::Tab tab)
{
    using T = TFUYEFATURA;
    if (field == QLatin1String("GELIR"))
        return tab == T::Hepsi || tab == T::Tahakkuk;
    if (field == QLatin1String("TAHSILAT") || field == kPaidTl)
        return tab == T::Hepsi || tab == T::Odeme;
    static const QStringList invoice = {QStringLiteral("FATURALANAN"), kInvoicedTl, QStringLiteral("FATNO"),
                                        QStringLiteral("YAZDIRMA_TARIHI"), kPrinted};
    if (invoice.contains(field))
        return tab == T::Hepsi || tab == T::Fatura;
    return true;
}

} // namespace

// One hook shared by all windows of this class, returned by reference so that callers can assign
// it. While it is empty, OpenMemberCard opens the standard card window.
std::function<void(int, QWidget*)>& TFUYEFATURA::memberCardHook()
{
    static std::function<void(int, QWidget*)> hook;
    return hook;
}

// The order matters: declareList comes first because later steps look up the list model's columns,
// and buildStrip comes before applyTab, which reads the chosen tab from the bar.
TFUYEFATURA::TFUYEFATURA(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUYEFATURA"));
    declareList();
    showAmountsInLocalCurrency();
    addMemberButton();
    setRowRules();
    buildCardPage();
    buildStrip();
    guardDelete();
    applyTab();
    followFirstDate();
}

// The list: the account rows of the tab, their amounts, dates and marks.
void TFUYEFATURA::declareList()
{
    StdListDeclaration d;
    d.caption = QStringLiteral("Üye Fatura Ödeme Takip");
    d.table = QStringLiteral("UYEISLEM");
    d.order = QStringLiteral("TARIH, UYEISLEMID");
    d.columnsSql = kColumns;
    d.dateColumn = QStringLiteral("TARIH");
    d.datePeriod = 2;
    StdColumn realised = column(QStringLiteral("GERCEK"), QStringLiteral("Gerçekleşti"), {}, 80);
    realised.editor = StdEditor::Check;
    // UYELIKID stays out of the list, where the joined SOZLESME text stands for it; its combo on
    // the record page is filled by AfterShowList.
    StdColumn contract = column(QStringLiteral("UYELIKID"), QStringLiteral("Sözleşme"), {}, 0);
    contract.visible = false;
    contract.editor = StdEditor::Combo;
    StdColumn kind = column(QStringLiteral("ISLEM"), QStringLiteral("İşlem"), {}, 60);
    // The kind comes from the tab through OnNewRecord, so it is not typed in.
    kind.readOnly = true;
    d.columns = {hiddenColumn(QStringLiteral("UYEISLEMID")),
                 column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), kDay, 88),
                 column(QStringLiteral("EVRAKNO"), QStringLiteral("Sözleşme No"), {}, 85),
                 column(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), {}, 170),
                 kind,
                 column(QStringLiteral("GELIR"), QStringLiteral("Gelir"), kAmount, 90),
                 column(QStringLiteral("TAHSILAT"), QStringLiteral("Tahsilat"), kAmount, 90),
                 calculated(kPaidTl, QStringLiteral("Tahsilat(TL)"), kAmount, 95),
                 column(QStringLiteral("TAHSILAT_TARIHI"), QStringLiteral("Tah.Tarihi"), kDay, 88),
                 column(QStringLiteral("FATURALANAN"), QStringLiteral("Faturalanan"), kAmount, 90),
                 calculated(kInvoicedTl, QStringLiteral("Faturalanan(TL)"), kAmount, 105),
                 column(QStringLiteral("FATNO"), QStringLiteral("Fatura No"), {}, 80),
                 column(QStringLiteral("YAZDIRMA_TARIHI"), QStringLiteral("Yaz.Tarihi"), kDay, 88),
                 calculated(kPrinted, QStringLiteral("Yazdırıldı"), {}, 75),
                 realised,
                 column(QStringLiteral("KUR"), QStringLiteral("Kur"), QStringLiteral("#,##0.0000"), 70),
                 column(QStringLiteral("DOVIZ"), QStringLiteral("Döviz"), {}, 50),
                 calculated(QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı"), {}, 150),
                 calculated(QStringLiteral("SOZLESME"), QStringLiteral("Sözleşme"), {}, 260),
                 contract,
                 hiddenColumn(QStringLiteral("UYEID"))};
    d.size = QSize(1180, 640);
    d.maximized = true;
    declare(d);
    // Calculated and joined columns are the window's: never written.
    for (const char* name : {"FATURALANANTL", "TAHSILAT_TL", "YAZDIRILDI", "ADISOYADI", "SOZLESME"})
        if (TField* f = tDBG->fieldMutable(QLatin1String(name))) {
            f->isData = false;
            f->readOnly = true;
        }
    listModel()->setFlagFields({QStringLiteral("GERCEK"), kPrinted});
}

// Realised rows in bold; the local-currency amounts and the printed mark
// worked out from the row.
void TFUYEFATURA::showAmountsInLocalCurrency()
{
    DDSetModel* model = listModel();
    // Handles the font role for any column, so a realised row is bold across its whole width.
    // After that only the three computed fields are answered; other cells get an invalid QVariant.
    listProxy()->cellData = [this, model](int row, int column, int role) -> QVariant {
        const QString field = model->columns().value(column);
        if (role == Qt::FontRole) {
            if (!realisedAt(*tDBG, row))
                return {};
            QFont bold = DBG->font();
            bold.setBold(true);
            return bold;
        }
        if (field != kInvoicedTl && field != kPaidTl && field != kPrinted)
            return {};
        auto at = [&](const char* name) { return tDBG->value(row, tDBG->fieldIndex(QLatin1String(name))); };
        if (field == kPrinted) {
            if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole)
                return {};
            // The mark has no field of its own: a row counts as printed once YAZDIRMA_TARIHI holds
            // a date.
            const bool printed = !at("YAZDIRMA_TARIHI").isNull();
            // The text is blank so that only the check mark shows; the edit role gives the same
            // state as 1 or 0.
            if (role == Qt::DisplayRole)
                return QString();
            return role == Qt::CheckStateRole ? QVariant(printed ? Qt::Checked : Qt::Unchecked) : QVariant(printed ? 1 : 0);
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        const QVariant amount = at(field == kInvoicedTl ? "FATURALANAN" : "TAHSILAT");
        // A missing amount shows as an empty cell, not as zero.
        if (amount.isNull())
            return QString();
        // A row without a rate is in the local currency.
        const QVariant stored = at("KUR");
        // TAHSILAT 100 with KUR 30.5 shows 3050; with no KUR the rate is one and the cell shows
        // 100.
        const Rate rate = stored.isNull() ? Rate::fromUnits(Money::Scale) : Rate::fromVariant(stored).value_or(Rate());
        return DisplayFormat::amount(Money::fromVariant(amount).value_or(Money()).times(rate), kAmount);
    };
}

void TFUYEFATURA::addMemberButton()
{
    DDSetModel* model = listModel();
    // The name column's button opens the member's card.
    auto* button = new MemberButtonDelegate(DBG);
    // IgnoreAbort ends an aborted action here, so the abort does not travel on into Qt's event
    // handling.
    button->clicked = [this](int row) { IgnoreAbort([&] { OpenMemberCard(row); }); };
    // The view does not take ownership of a column delegate; having DBG as its parent keeps the
    // button alive as long as the grid.
    DBG->setItemDelegateForColumn(model->columnOfField(QStringLiteral("ADISOYADI")), button);
}

// What a new, ticked or posted row gets.
void TFUYEFATURA::setRowRules()
{
    // ISLEMTIPI 1 keeps the new row out of the list in TFTIslem, which takes only rows with 0. The
    // row starts unrealised and dated today.
    tDBG->OnNewRecord = [this](TDDSet& row) {
        row.setValue(QStringLiteral("ISLEM"), kindOf(currentTab()));
        row.setValue(QStringLiteral("GERCEK"), 0);
        row.setValue(QStringLiteral("ISLEMTIPI"), 1);
        row.setValue(QStringLiteral("TARIH"), Dialect::toDb(appClock().today()));
    };
    // Hepsi has no kind to give a new row, so the insert is stopped without a message. applyTab
    // also takes the insert right away there; this handler covers inserts that reach the dataset
    // by another way.
    tDBG->BeforeInsert = [this](TDDSet&) {
        if (currentTab() == Hepsi)
            AbortFlow();
    };
    // Ticking "Gerçekleşti" dates the payment today.
    tDBG->OnValidate = [](TDDSet& row, const QString& field, const QVariant& value) {
        // Fills the date only when it is empty, so a payment date already entered survives the
        // tick. Clearing the tick changes nothing here; BeforePost removes the date then.
        if (field == QLatin1String("GERCEK") && !value.isNull() && value.toInt() != 0
            && row.value(QStringLiteral("TAHSILAT_TARIHI")).isNull())
            row.setValue(QStringLiteral("TAHSILAT_TARIHI"), Dialect::toDb(appClock().today()));
    };
    tDBG->BeforePost = [this](TDDSet& row) {
        // A chosen contract decides the member and overwrites UYEID. Without a contract, or when
        // the lookup finds no member, UYEID stays as it was.
        const QVariant member = contractMember(row.value(QStringLiteral("UYELIKID")));
        if (!member.isNull())
            row.setValue(QStringLiteral("UYEID"), member);
        const QVariant realised = row.value(QStringLiteral("GERCEK"));
        // On posting, a payment date goes together with GERCEK: an unrealised row loses its date,
        // and a realised row whose date is empty, for instance cleared after the tick, gets
        // today's.
        if (realised.isNull() || realised.toInt() == 0) {
            if (!row.value(QStringLiteral("TAHSILAT_TARIHI")).isNull())
                row.setValue(QStringLiteral("TAHSILAT_TARIHI"), QVariant());
        } else if (row.value(QStringLiteral("TAHSILAT_TARIHI")).isNull()) {
            row.setValue(QStringLiteral("TAHSILAT_TARIHI"), Dialect::toDb(appClock().today()));
        }
    };
    InstallRealisedRowGuard(*tDBG);
    tDBG->AfterPost = tDBG->AfterDelete = [](TDDSet&) { AccountChanges::announce(0); };
}

void TFUYEFATURA::buildCardPage()
{
    // The record page lists the member's cards on file, the default first.
    tKart = new TDDSet(this, tDBG->connection());
    tKart->setObjectName(QStringLiteral("tKart"));
    tKart->eTableName = QStringLiteral("VW_SPA_UYEKREDIKARTI");
    tKart->eColumns = QStringLiteral("KARTNO, KARTSAHIBI, KARTSONKULLANMA, BANKAADI, VARSAYILAN");
    // Ties the cards to the UYEID of the account row, so moving to another member's row shows that
    // member's cards.
    tKart->eMasterDetayFilter = QStringLiteral("UYEID=:UYEID");
    tKart->eOrder = QStringLiteral("VARSAYILAN DESC, ID");
    // No update kind is allowed, so the cards can only be looked at here.
    tKart->eAllowedUpdateKinds = 0;
    setTRec(tKart);
    RDBD->setMaximumHeight(140);
    // Amounts, rates and numbers need no more room than they take.
    ensureRecordPage();
    // Editors are found by name, "ed" plus the field, and names without an editor are skipped.
    // ensureRecordPage has to run first, so that the editors are there to be found.
    for (const char* name : {"edGELIR", "edTAHSILAT", "edFATURALANAN", "edKUR", "edDOVIZ", "edEVRAKNO", "edFATNO",
                             "edISLEM"})
        if (auto* editor = TSR->findChild<QWidget*>(QLatin1String(name)))
            editor->setMaximumWidth(180);
}

void TFUYEFATURA::followFirstDate()
{
    // A first date in another month than the last one takes the last date
    // to the end of the first date's month (instead of the usual rule).
    QDateEdit* first = SDTP1.get();
    // Drops the base window's rule for this signal. It must come before the connect below, since
    // it removes all connections from the signal to this window.
    disconnect(first, &QDateEdit::dateChanged, this, nullptr);
    connect(first, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        const QDate last = SDTP2->date();
        // The minimum date stands for "no date"; when either end is unset, the other is left
        // alone.
        if (day == SDTP1->minimumDate() || last == SDTP2->minimumDate())
            return;
        // The year is compared too, so March of two different years counts as a change of month.
        // With the last date at 15.03.2024, a first date of 10.02.2024 gives 01.02.2024 plus one
        // month less one day, 29.02.2024. A first date of 20.03.2024 is in the same month but
        // later, so the last date just becomes 20.03.2024.
        if (day.year() != last.year() || day.month() != last.month())
            SDTP2->setDate(QDate(day.year(), day.month(), 1).addMonths(1).addDays(-1));
        else if (day > last)
            SDTP2->setDate(day);
    });
}

void TFUYEFATURA::buildStrip()
{
    auto* strip = new QWidget(TSG);
    strip->setObjectName(QStringLiteral("PIslem"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    TabIslem = new QTabBar(strip);
    TabIslem->setObjectName(QStringLiteral("TabIslem"));
    // The captions must stand in the order of the Tab values, because currentTab and SelectTab use
    // the bar's index as the Tab itself.
    for (const char* caption : {"Hepsi", "Tahakkuk", "Fatura", "Ödeme"})
        TabIslem->addTab(QString::fromUtf8(caption));
    TabIslem->setExpanding(false);
    {
        const QSignalBlocker block(TabIslem);
        TabIslem->setCurrentIndex(Odeme);
    }
    row->addWidget(TabIslem);
    row->addStretch(1);
    // Each button calls a member function inside IgnoreAbort, so an abort within the handler ends
    // the click quietly.
    auto make = [&](const char* name, const char* text, void (TFUYEFATURA::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), strip);
        b->setObjectName(QLatin1String(name));
        // Keeps Enter in a dialog from pressing one of these buttons, which start batch work.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { IgnoreAbort([&] { (this->*handler)(); }); });
        row->addWidget(b);
        return b;
    };
    BtnGerceklestir = make("BtnGerceklestir", "Gerçekleştir", &TFUYEFATURA::Gerceklestir);
    BtnFaturalandir = make("BtnFaturalandir", "Faturalandır", &TFUYEFATURA::Faturalandir);
    BtnIslemEkle = make("BtnIslemEkle", "İşlemleri Ekle", &TFUYEFATURA::IslemleriEkle);
    // The cast relies on the list page having a QVBoxLayout; the strip goes in directly above the
    // grid.
    auto* page = static_cast<QVBoxLayout*>(TSG->layout());
    page->insertWidget(page->indexOf(DBG), strip);
    // Connected after the tabs are added and the first one is chosen, so building the strip starts
    // no reload. applyTab must run before Filitrele, or the reload would use the previous tab's
    // filter.
    connect(TabIslem, &QTabBar::currentChanged, this, [this] {
        IgnoreAbort([this] {
            applyTab();
            Filitrele();
        });
    });
}

TFUYEFATURA::Tab TFUYEFATURA::currentTab() const
{
    // Until buildStrip has made the bar, the answer is Odeme, the tab the bar starts on.
    return TabIslem ? Tab(TabIslem->currentIndex()) : Odeme;
}

void TFUYEFATURA::SelectTab(Tab tab)
{
    // The change signal does the rest, so the list is filtered and reloaded as after a click.
    // Selecting the tab already shown emits nothing and reloads nothing.
    TabIslem->setCurrentIndex(tab);
}

// Sets up the dataset and grid for the current tab but does not reload the rows; a caller that
// changes the tab must call Filitrele afterwards. Leaving Hepsi gives back the right to insert
// only when the user's own rights include adding.
void TFUYEFATURA::applyTab()
{
    const Tab tab = currentTab();
    const QString kind = kindOf(tab);
    // An empty kind means no filter, and the parameter list has to be empty with it. On Fatura the
    // filter is ISLEM = ? with "Fatura" bound.
    tDBG->eFilter = kind.isEmpty() ? QString() : QStringLiteral("ISLEM = ?");
    tDBG->eFilterParams = kind.isEmpty() ? QVariantList() : QVariantList{kind};
    const QStringList columns = listModel()->columns();
    for (int i = 0; i < columns.size(); ++i) {
        const StdColumn* c = nullptr;
        // Field names are compared without regard to case, because the model's column names may
        // differ in case from the declared ones.
        for (const StdColumn& d : declaration().columns)
            if (d.field.compare(columns[i], Qt::CaseInsensitive) == 0)
                c = &d;
        // A column shows only if it is declared visible and belongs to the tab. One with no
        // declaration is hidden, and UYELIKID stays hidden on every tab.
        DBG->setColumnHidden(i, !(c && c->visible) || !shownOn(columns[i], tab));
    }
    // Nothing is added to every kind at once; only payments are shown alone.
    if (tab == Hepsi)
        tDBG->eAllowedUpdateKinds &= ~ukInsert;
    else if (rights().ekle)
        tDBG->eAllowedUpdateKinds |= ukInsert;
    AGor->setVisible(tab == Odeme);
    // Comes last, so that the actions are updated from the insert right just set.
    UpdateActions();
}

void TFUYEFATURA::AfterShowList()
{
    applyTab();
    // The contracts a row may belong to, by their number.
    TMorvianDB* db = tDBG->connection();
    auto* contracts = TSR->findChild<QComboBox*>(QStringLiteral("edUYELIKID"));
    if (!db || !contracts)
        return;
    QStringList texts;
    QVariantList keys;
    // Only contracts with AKTIF 1 are offered. The key and the text are added in the same pass, so
    // both lists keep the same index for a contract.
    for (const QVariantList& row :
         db->exec(QStringLiteral("SELECT K.UUYELIKID, K.SOZLESMENO, M.ADISOYADI FROM KRUYEUYELIK K LEFT JOIN UYEKART M "
                                 "ON M.UYEID = K.UYEID WHERE K.AKTIF = ? ORDER BY K.SOZLESMENO"),
                  {1})
             .rows) {
        keys << row.value(0);
        texts << row.value(1).toString() + QStringLiteral(" - ") + row.value(2).toString();
    }
    DDSetBinding::setValueList(contracts, texts, keys);
    // The combo has just received a new list, so the current row is shown again to select its
    // contract in it.
    recordBinding()->refresh();
}

QVariant TFUYEFATURA::contractMember(const QVariant& contract) const
{
    TMorvianDB* db = tDBG->connection();
    if (contract.isNull() || !db)
        return {};
    // The member named for invoicing goes before the contract's own: with UYEID 12 and
    // FATURA_UYEID 40 the result is 40, and with FATURA_UYEID null it is 12. A failed query gives
    // null, which BeforePost takes as "leave the member alone".
    const SqlResult r = db->exec(
        QStringLiteral("SELECT COALESCE(FATURA_UYEID, UYEID) FROM KRUYEUYELIK WHERE UUYELIKID = ?"), {contract});
    return r.ok() ? r.first() : QVariant();
}

// Sil and the Delete key look at every chosen row before the first goes:
// a selection holding a realised row deletes nothing. The dataset's guard
// stands behind them for every other path.
void TFUYEFATURA::guardDelete()
{
    // Aborts with the refusal text at the first realised row, before anything has been deleted.
    auto check = [this] {
        for (int row : SelectedRows())
            if (realisedAt(*tDBG, row))
                AbortFlow(QString::fromUtf8(kRealisedRowDeleteRefusal));
    };
    // Takes the base handler off the action first; otherwise it would still delete without this
    // check, beside the new handler.
    disconnect(ASil, &QAction::triggered, this, nullptr);
    connect(ASil, &QAction::triggered, this, [this, check] {
        IgnoreAbort([&] {
            // The selection counts only on the list page; from another page ASilExecute is called
            // directly.
            if (currentPage() == 0)
                check();
            ASilExecute();
        });
    });
    struct KeyGuard : QObject {
        std::function<void()> check;
        TFUYEFATURA* window = nullptr;
        using QObject::QObject;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() != QEvent::KeyPress)
                return false;
            auto* k = static_cast<QKeyEvent*>(e);
            // Only a plain Delete while the action is enabled is checked; other keys and
            // combinations pass through untouched.
            if (k->key() != Qt::Key_Delete || k->modifiers() != Qt::NoModifier || !window->ASil->isEnabled())
                return false;
            // Starts as true because an abort leaves the lambda before the assignment. Returning
            // true then swallows the key, while a passed check lets it go on to the usual
            // handling.
            bool refused = true;
            IgnoreAbort([&] {
                check();
                refused = false;
            });
            return refused;
        }
    };
    auto* keys = new KeyGuard(DBG);
    keys->check = check;
    keys->window = this;
    // Qt runs the filter installed last first, so this check sees the key before the grid and any
    // filter added earlier.
    DBG->installEventFilter(keys);
}

void TFUYEFATURA::Gerceklestir()
{
    const Tab tab = currentTab();
    // On a tab of one kind, a current row with a TAHSILAT above zero ends the action with a
    // refresh: no question is asked and no row is marked. Otherwise the selected rows are taken.
    if (tab != Hepsi && tDBG->isActive() && tDBG->recNo() >= 0) {
        const Money paid = Money::fromVariant(tDBG->value(QStringLiteral("TAHSILAT"))).value_or(Money());
        if (!paid.isZero() && !paid.isNegative()) {
            AYenileExecute();
            return;
        }
    }
    if (!Confirm(QStringLiteral("Seçilmiş kayıtlar gerçekleşti olarak işsaretlenecektir  Emin misiniz ?")))
        return;
    QList<qint64> keys;
    const int key = tDBG->fieldIndex(QStringLiteral("UYEISLEMID"));
    // Rows already realised are left out, so a mixed selection passes on only the keys still open.
    for (int row : SelectedRows())
        if (!realisedAt(*tDBG, row))
            keys << tDBG->value(row, key).toLongLong();
    const RealiseResult r = RealiseAccountRows(*tDBG->connection(), keys, appClock().today());
    if (!r.ok())
        ShowError(r.error);
    Filitrele();
    ShowMsg(RealiseOutcomeText(r));
}

void TFUYEFATURA::Faturalandir()
{
    TMorvianDB* db = tDBG->connection();
    const QDate last = SDTP2->date();
    // The last date on the strip is the limit; when it is unset, today is.
    const QDate upTo = last.isValid() && last != SDTP2->minimumDate() ? last : appClock().today();
    QString text = DefaultInvoiceDescription(*db);
    if (!Confirm(InvoiceQuestionText(upTo)))
        return;
    // The default description is offered for editing and comes back in text; cancelling here
    // leaves before anything is written.
    if (!prompt().askText(QStringLiteral("Fatura Açiklamasını Giriniz"), QStringLiteral("Fatura Açiklamasi"), text,
                          false))
        return;
    // Receives the date limit and the description but no row keys, so the selection in the list
    // plays no part.
    const ContractBatchResult r = InvoiceRealisedRows(*db, upTo, text);
    if (!r.ok())
        ShowError(r.error);
    Filitrele();
    ShowMsg(InvoiceOutcomeText(r.inserted));
}

void TFUYEFATURA::IslemleriEkle()
{
    const QDate first = SDTP1->date();
    // Only the year and month are passed on: a first date of 17.05.2024 gives 2024 and 5. Without
    // a first date the current month is used.
    const QDate month = first.isValid() && first != SDTP1->minimumDate() ? first : appClock().today();
    TFUyelikIslemOlustur::IslemOlustur(month.year(), month.month(), this);
    Filitrele();
}

void TFUYEFATURA::OpenMemberCard(int row)
{
    const QVariant member = tDBG->value(row, tDBG->fieldIndex(QStringLiteral("UYEID")));
    // A row without a member has no card to open.
    if (member.isNull())
        return;
    // A hook that is set replaces the standard window entirely.
    if (memberCardHook()) {
        memberCardHook()(member.toInt(), this);
        return;
    }
    // A new, empty pointer on each call, so no card opened earlier is remembered here; the bound
    // filter limits the window to this one member.
    QPointer<TFUyeKart> card;
    OpenStdWindow(card, 0, BoundFilter(QStringLiteral("UYEID=?"), {member.toInt()}), false, this);
}

} // namespace morvian
