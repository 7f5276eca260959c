// How the contract's fields follow one another while the clerk types, the
// lock of a contract with account rows, the delete right of another day's
// contract, the freezes and the totals under the page.
#include "ContractFreezePanel.h"
#include "ContractFreezes.h"
#include "ContractRules.h"
#include "TFSpaUyeUyelik.h"
#include "TFSpaUyeUyelikEditors.h"
#include "TypePrices.h"
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "framework/DDSetBinding.h"
#include "framework/DisplayFormat.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

namespace morvian {

namespace {

const QString kTotal = QStringLiteral("#,##0.00; -#,##0.00;''");

// Fields that stay as they are once the contract has account rows.
const QStringList& lockedFields()
{
    // validateField refuses a change to these with a warning. UTIPID is here but not in the
    // read-only list below, so its editor is not closed by this lock and the refusal is what
    // protects it.
    static const QStringList f = {QStringLiteral("UTIPID"), QStringLiteral("BTARIH"), QStringLiteral("STARIH"),
                                  QStringLiteral("SOZLESMETARIHI")};
    return f;
}

// ...and the editors that turn read-only on such a contract: the amount
// and the dates.
const QStringList& readOnlyWhenLocked()
{
    // TUTAR is only made read-only and is not in the list above, so validateField itself would not
    // refuse a change to it.
    static const QStringList f = {QStringLiteral("TUTAR"), QStringLiteral("SOZLESMETARIHI"), QStringLiteral("BTARIH"),
                                  QStringLiteral("STARIH")};
    return f;
}

// The time of day is dropped, and a null becomes an invalid date, which callers test with
// isValid().
QDate dayOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    return Dialect::dateTimeFromDb(v).date();
}

// The way back from dayOf: an invalid date is written as null, so an end that cannot be worked out
// empties its field.
QVariant dbDay(const QDate& d) { return d.isValid() ? Dialect::toDb(d) : QVariant(); }

// Values are compared as text, so the same value held in two types counts as equal when its text
// is the same. Null equals only null: a null and an empty text are different.
bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.isNull() == b.isNull() && valueAsText(a) == valueAsText(b);
}

} // namespace

// A clerk's change runs in two steps. OnValidate comes while the record still holds the old value
// and notes the field and that value in m_changing and m_before; rowChanged comes with the new
// value in the record and hands both to fieldChanged. The rules need this split because they read
// the new value from the record, and some of them need the old one too.
void TFSpaUyeUyelik::wireRules()
{
    tDBG->OnNewRecord = [this](TDDSet& ds) { newContractDefaults(ds); };
    tDBG->OnValidate = [this](TDDSet& ds, const QString& field, const QVariant& v) { validateField(ds, field, v); };
    connect(tDBG, &TDDSet::rowChanged, this, [this](int row) {
        // Passes over the window's own writes, changes to a row other than the current one, and
        // signals with no clerk's change noted before them.
        if (m_reacting || row != tDBG->recNo() || m_changing.isEmpty())
            return;
        // The noted field is emptied before the rule runs, so the rowChanged signals that the
        // rule's own writes cause cannot start it again.
        const QString field = std::exchange(m_changing, QString());
        IgnoreAbort([&] { fieldChanged(field, m_before); });
    });
    tDBG->BeforeDelete = [this](TDDSet& ds) { checkDelete(ds); };
    auto shown = [this] {
        // The record page's lookups run only while that page is in front; moving through the list
        // does not query rows, freezes and totals for each contract passed.
        if (PC->currentWidget() == TSR)
            IgnoreAbort([this] { contractShown(); });
    };
    connect(tDBG, &TDDSet::currentChanged, this, shown);
    connect(tDBG, &TDDSet::stateChanged, this, [this, shown](DataSetState s) {
        // Editing starts: the ends are worked out again (the type may have
        // changed since), without counting as the clerk's change.
        if (s == DataSetState::Edit)
            IgnoreAbort([this] { recomputeEnds(); });
        shown();
    });
    connect(CBDuble, &QCheckBox::toggled, this, [this](bool on) { IgnoreAbort([this, on] { dubleToggled(on); }); });
}

void TFSpaUyeUyelik::newContractDefaults(TDDSet& ds)
{
    const QDate today = appClock().today();
    // With m_reacting set, these defaults pass neither validateField nor fieldChanged. Nothing is
    // derived from them here, so each field that needs a start value must be set by hand.
    QScopedValueRollback guard(m_reacting, true);
    ds.setValue(QStringLiteral("SOZLESMETARIHI"), Dialect::toDb(today));
    if (TMorvianDB* db = ds.connection())
        ds.setValue(QStringLiteral("SOZLESMENO"), NextContractNumber(*db));
    ds.setValue(QStringLiteral("KUR"), 1);
    ds.setValue(QStringLiteral("TAKSIT"), 1);
    ds.setValue(QStringLiteral("AKTIF"), 1);
    ds.setValue(QStringLiteral("IND"), 0);
    // The waiting member is read and reset to 0 in one step, so the next new contract does not
    // take it again. FATURA_UYEID is set as well because the rule that follows UYEID does not run
    // under the guard.
    if (const int member = std::exchange(PendingMemberId(), 0); member != 0) {
        ds.setValue(QStringLiteral("UYEID"), member);
        ds.setValue(QStringLiteral("FATURA_UYEID"), member);
    }
}

// Refuses a value by throwing, before it reaches the record. Only a value that differs and passes
// every check is noted for fieldChanged, so a refused or unchanged entry sets off no rule.
void TFSpaUyeUyelik::validateField(TDDSet& ds, const QString& field, const QVariant& value)
{
    if (m_reacting)
        return;
    const QVariant before = ds.value(field);
    if (sameValue(before, value))
        return;
    // The rate and the instalment count are never below 1.
    if ((field == QLatin1String("KUR") || field == QLatin1String("TAKSIT")) && !value.isNull()
        && value.toString().trimmed().size() > 0) {
        // Text that is not a number is refused like a number below 1: 0.5 and "abc" are turned
        // down, 1 passes. Null or blank is let through.
        bool ok = false;
        const double n = value.toDouble(&ok);
        if (!ok || n < 1)
            throw AbortFlowException();
    }
    if (m_locked && lockedFields().contains(field))
        refuseLockedChange(field);
    m_changing = field;
    m_before = before;
}

void TFSpaUyeUyelik::refuseLockedChange(const QString& field)
{
    const TField* f = tDBG->field(field);
    // The message names the field by its label, or by its column name when it has no label.
    ShowWarning(QStringLiteral("İşlem görmüş sözleşmelerde ") + (f && !f->label.isEmpty() ? f->label : field)
                + QStringLiteral(" değiştirilemez!"));
    throw AbortFlowException();
}

void TFSpaUyeUyelik::setIfDifferent(const QString& field, const QVariant& value)
{
    // Writing only real differences keeps a recalculation with the same result from touching the
    // record, for example when editing starts and the ends are already right.
    if (!sameValue(tDBG->value(field), value))
        tDBG->setValue(field, value);
}

// Applies what follows from one changed field. Its own writes do not come back as new changes, so
// each branch must itself call every step that depends on what it sets: a currency set by
// takeTypePrice, for instance, does not run the DOVIZ branch.
void TFSpaUyeUyelik::fieldChanged(const QString& field, const QVariant& before)
{
    TMorvianDB* db = tDBG->connection();
    if (!db)
        return;
    QScopedValueRollback guard(m_reacting, true);
    if (field == QLatin1String("UTIPID")) {
        const std::optional<ContractType> type = ContractTypeOf(*db, tDBG->value(field));
        setIfDifferent(QStringLiteral("GIRISSAYISI"), type ? type->entries : QVariant());
        // A double type ticks the box, which runs dubleToggled at once and opens the second
        // member's field. A type that is not double leaves the box as it is, so a second member
        // already entered is not lost.
        if (type && type->isDouble && !CBDuble->isChecked())
            CBDuble->setChecked(true);
        recomputeEnds();
        takeTypePrice();
        showFreezes();
    } else if (field == QLatin1String("BTARIH")) {
        recomputeEnds();
    } else if (field == QLatin1String("SOZLESMETARIHI")) {
        const QDate date = dayOf(tDBG->value(field));
        // The old date is passed along with the new one, so the payment day can be judged against
        // the date it was set under.
        setIfDifferent(QStringLiteral("ODEME_GUNU"),
                       PaymentDayAfter(tDBG->value(QStringLiteral("ODEME_GUNU")), dayOf(before), date));
        recomputeAmount();
    } else if (field == QLatin1String("DOVIZ")) {
        const QDate date = dayOf(tDBG->value(QStringLiteral("SOZLESMETARIHI")));
        if (!date.isValid()) {
            ShowWarning(QStringLiteral("Lütfen daha önce sözleşme tarihini girin."));
            // Focus moves only after the present event is done, so that the editor being left does
            // not interfere. The editor is also the timer's context, so nothing runs if it is
            // destroyed first.
            if (QWidget* e = editorOf(QStringLiteral("SOZLESMETARIHI")))
                QTimer::singleShot(0, e, [e] { e->setFocus(); });
            return;
        }
        const Rate rate = ContractRateOn(*db, tDBG->value(field).toString(), date);
        setIfDifferent(QStringLiteral("KUR"), rate.toDouble());
        recomputeAmount();
    } else if (field == QLatin1String("UYEINDID")) {
        const QVariant rate = DiscountRateOf(*db, tDBG->value(field));
        // Taking the reason away keeps the percent last set and only opens it for typing; a chosen
        // reason without a rate gives 0. The percent must be set before recomputeAmount, which
        // reads it from the record.
        if (!tDBG->value(field).isNull())
            setIfDifferent(QStringLiteral("IND"), rate.isNull() ? QVariant(0) : rate);
        applyChoiceLocks();
        recomputeAmount();
    } else if (field == QLatin1String("IND")) {
        recomputeAmount();
    } else if (field == QLatin1String("UYETAKSITID")) {
        const QVariant count = PlanCountOf(*db, tDBG->value(field));
        // A plan without a usable count leaves TAKSIT alone, which keeps the count from falling
        // below 1.
        if (!count.isNull() && count.toInt() >= 1)
            setIfDifferent(QStringLiteral("TAKSIT"), count.toInt());
        applyChoiceLocks();
    } else if (field == QLatin1String("UYEID")) {
        setIfDifferent(QStringLiteral("FATURA_UYEID"),
                       InvoicedMemberAfter(tDBG->value(QStringLiteral("FATURA_UYEID")), before, tDBG->value(field),
                                           tDBG->value(QStringLiteral("DOUBLE_UYEID"))));
    }
    // Fields without a branch of their own, such as KUR, TAKSIT and TUTAR, arrive here directly:
    // only the totals follow them, and the amount is not worked out again.
    showTotals();
    // applyChoiceLocks also rewrites the member and type lines on the page, which depend on these
    // three fields.
    if (field == QLatin1String("UTIPID") || field == QLatin1String("SOZLESMETARIHI") || field == QLatin1String("UYEID"))
        applyChoiceLocks();
}

void TFSpaUyeUyelik::recomputeEnds()
{
    TMorvianDB* db = tDBG->connection();
    // The ends are written only while the contract is being edited or inserted; in Browse a write
    // here would change a record the clerk is only looking at.
    if (!db || !tDBG->isActive() || tDBG->recNo() < 0 || tDBG->state() == DataSetState::Browse)
        return;
    QScopedValueRollback guard(m_reacting, true);
    const ContractEnds ends = ContractEndsOf(*db, tDBG->value(QStringLiteral("UTIPID")),
                                             dayOf(tDBG->value(QStringLiteral("BTARIH"))),
                                             tDBG->value(QStringLiteral("UUYELIKID")));
    // The planned end comes from the type and the start. The actual end is written beside it and
    // may differ, as the contract's id is passed in too.
    setIfDifferent(QStringLiteral("STARIH"), dbDay(ends.planned));
    setIfDifferent(QStringLiteral("FIILI_BTARIH"), dbDay(ends.actual));
}

void TFSpaUyeUyelik::recomputeAmount()
{
    TMorvianDB* db = tDBG->connection();
    if (!db)
        return;
    const QVariant type = tDBG->value(QStringLiteral("UTIPID"));
    const QDate date = dayOf(tDBG->value(QStringLiteral("SOZLESMETARIHI")));
    ContractAmount a = ContractAmountOf(*db, type, date, tDBG->value(QStringLiteral("DOVIZ")).toString(),
                                        tDBG->value(QStringLiteral("KUR")), tDBG->value(QStringLiteral("IND")));
    // Without a price for this type and date the amount already in the record stays.
    if (!a.priced)
        return;
    // A contract without a currency takes the price's, with its rate.
    if (tDBG->value(QStringLiteral("DOVIZ")).toString().trimmed().isEmpty()) {
        setIfDifferent(QStringLiteral("DOVIZ"), a.priceCurrency);
        setIfDifferent(QStringLiteral("KUR"), ContractRateOn(*db, a.priceCurrency, date).toDouble());
        // The first result was worked out with an empty currency and the old rate, so it is
        // calculated again now that both have been set.
        a = ContractAmountOf(*db, type, date, a.priceCurrency, tDBG->value(QStringLiteral("KUR")),
                             tDBG->value(QStringLiteral("IND")));
    }
    setIfDifferent(QStringLiteral("TUTAR"), a.amount.toDouble());
}

void TFSpaUyeUyelik::takeTypePrice()
{
    TMorvianDB* db = tDBG->connection();
    const QVariant type = tDBG->value(QStringLiteral("UTIPID"));
    const QDate date = dayOf(tDBG->value(QStringLiteral("SOZLESMETARIHI")));
    if (!db || type.isNull() || !date.isValid())
        return;
    // The type chosen brings its price of the contract date, in its own
    // currency; the clerk may change the currency afterwards.
    const TypePriceLookup lookup = PriceOfTypeOn(*db, type.toInt(), date);
    if (!lookup.error.isEmpty())
        ShowError(lookup.error);
    // Currency, rate and amount keep their values when the type has no price on that day; the
    // clerk is only told.
    if (!lookup.found()) {
        ShowWarning(kTypeWithoutPrice);
        return;
    }
    // Currency and rate must be in the record before recomputeAmount, which reads both from there.
    setIfDifferent(QStringLiteral("DOVIZ"), lookup.price->currency);
    setIfDifferent(QStringLiteral("KUR"), ContractRateOn(*db, lookup.price->currency, date).toDouble());
    recomputeAmount();
}

void TFSpaUyeUyelik::checkDelete(TDDSet& ds)
{
    TMorvianDB* db = ds.connection();
    if (!db)
        return;
    const QDate date = dayOf(ds.value(QStringLiteral("SOZLESMETARIHI")));
    // The decision rests on the session's user group, the contract's own date and today. Throwing
    // from BeforeDelete is what stops the deletion, so the warning alone would not be enough.
    if (!MayDeleteContract(*db, SessionOf(*db).GroupCode, date, appClock().today())) {
        ShowWarning(QStringLiteral("Gecmis Tarihli Uyelik Silme Yetkiniz Yok!"));
        throw AbortFlowException();
    }
}

// The record page shows a contract: its lock, its choices, the freezes and
// the totals.
void TFSpaUyeUyelik::contractShown()
{
    // The order matters: applyLock sets m_locked and the read-only flags, then the box is set from
    // the record, and applyChoiceLocks reads the box to decide on DOUBLE_UYEID and refreshes the
    // binding after all flags are in place.
    applyLock();
    {
        QScopedValueRollback guard(m_reacting, true);
        // Without the blocker, setting the box would count as a toggle and run dubleToggled, with
        // its lookups, one more time for each contract shown.
        const QSignalBlocker block(CBDuble);
        CBDuble->setChecked(tDBG->recNo() >= 0 && !tDBG->value(QStringLiteral("DOUBLE_UYEID")).isNull());
    }
    applyChoiceLocks();
    showFreezes();
    showTotals();
}

void TFSpaUyeUyelik::applyLock()
{
    TMorvianDB* db = tDBG->connection();
    // A contract still being inserted is asked about with a null id, as its account rows could
    // only belong to a saved contract.
    const QVariant id = tDBG->isActive() && tDBG->recNo() >= 0 && tDBG->state() != DataSetState::Insert
                            ? tDBG->value(QStringLiteral("UUYELIKID"))
                            : QVariant();
    m_locked = db && ContractHasRows(*db, id);
    for (const QString& field : readOnlyWhenLocked())
        if (TField* f = tDBG->fieldMutable(field))
            f->readOnly = m_locked;
}

void TFSpaUyeUyelik::applyChoiceLocks()
{
    const bool hasRow = tDBG->isActive() && tDBG->recNo() >= 0;
    auto lock = [this](const char* field, bool on) {
        if (TField* f = tDBG->fieldMutable(QLatin1String(field)))
            f->readOnly = on;
    };
    // The percent follows a chosen reason, the count a chosen plan; the
    // second member is there only for a double contract.
    lock("IND", hasRow && !tDBG->value(QStringLiteral("UYEINDID")).isNull());
    lock("TAKSIT", hasRow && !tDBG->value(QStringLiteral("UYETAKSITID")).isNull());
    // This lock follows the box and not the stored value, so the field opens as soon as the box is
    // ticked, before a second member is chosen.
    lock("DOUBLE_UYEID", !CBDuble->isChecked());
    // In Browse the box can be used only if the binding starts editing by itself; otherwise the
    // contract must already be in edit or insert.
    CBDuble->setEnabled(hasRow && (tDBG->state() != DataSetState::Browse || recordBinding()->autoEdit()));
    recordBinding()->refresh();
    if (LUyeBilgi && tDBG->connection())
        LUyeBilgi->setText(hasRow ? MemberContactOf(*tDBG->connection(), tDBG->value(QStringLiteral("UYEID")))
                                  : QString());
    if (LTipBilgi && tDBG->connection())
        LTipBilgi->setText(hasRow ? TypeSummary(*tDBG->connection(), tDBG->value(QStringLiteral("UTIPID")),
                                                dayOf(tDBG->value(QStringLiteral("SOZLESMETARIHI"))))
                                  : QString());
}

void TFSpaUyeUyelik::dubleToggled(bool on)
{
    // Unticking removes the second member, but only when there is one and the binding allows the
    // write. This must come before applyChoiceLocks, which makes DOUBLE_UYEID read-only once the
    // box is off.
    if (!on && tDBG->isActive() && tDBG->recNo() >= 0 && !tDBG->value(QStringLiteral("DOUBLE_UYEID")).isNull()
        && recordBinding()->canWrite(QStringLiteral("DOUBLE_UYEID"))) {
        QScopedValueRollback guard(m_reacting, true);
        tDBG->setValue(QStringLiteral("DOUBLE_UYEID"), QVariant());
    }
    applyChoiceLocks();
}

void TFSpaUyeUyelik::showFreezes()
{
    if (!Dondurmalar)
        return;
    const bool hasRow = tDBG->isActive() && tDBG->recNo() >= 0;
    const bool saved = hasRow && tDBG->state() != DataSetState::Insert;
    // An unsaved contract passes a null id, since there is nothing yet for a freeze to belong to,
    // but its type is given so that the panel can follow the choice.
    Dondurmalar->setContract(saved ? tDBG->value(QStringLiteral("UUYELIKID")) : QVariant(),
                             hasRow ? tDBG->value(QStringLiteral("UTIPID")) : QVariant());
    // Freezes can be changed while the contract is edited, or in Browse when the binding edits by
    // itself. Even then adding, changing and deleting each need the window's matching right.
    const bool viewing = !recordBinding()->autoEdit() && tDBG->state() == DataSetState::Browse;
    Dondurmalar->setEditable(!viewing && rights().ekle, !viewing && rights().yenile, !viewing && rights().sil);
}

void TFSpaUyeUyelik::freezesChanged()
{
    TMorvianDB* db = tDBG->connection();
    if (!db || !tDBG->isActive() || tDBG->recNo() < 0)
        return;
    const QVariant id = tDBG->value(QStringLiteral("UUYELIKID"));
    if (id.isNull())
        return;
    // A contract that is only shown has its actual end updated in the database, and the record is
    // then read again to show it. While the contract is edited the new ends go into the record
    // instead, so that a reread does not discard what the clerk has typed.
    if (tDBG->state() == DataSetState::Browse) {
        UpdateActualEnds(*db, id.toInt());
        tDBG->RefreshRecord();
    } else {
        // The clerk is editing the contract: its ends move in the record and
        // are written with it.
        recomputeEnds();
    }
}

void TFSpaUyeUyelik::showTotals()
{
    TMorvianDB* db = tDBG->connection();
    const bool hasRow = db && tDBG->isActive() && tDBG->recNo() >= 0;
    const QVariant amount = hasRow ? tDBG->value(QStringLiteral("TUTAR")) : QVariant();
    const QVariant rate = hasRow ? tDBG->value(QStringLiteral("KUR")) : QVariant();
    // An unsaved contract has no id to find payments or invoices by, so its totals come from the
    // amount and rate in the record alone.
    const QVariant id = hasRow && tDBG->state() != DataSetState::Insert ? tDBG->value(QStringLiteral("UUYELIKID"))
                                                                         : QVariant();
    const ContractTotals t = hasRow ? ContractTotalsOf(*db, id, amount, rate) : ContractTotals();
    const ContractFigures f = FiguresOf(amount, hasRow ? tDBG->value(QStringLiteral("TAKSIT")) : QVariant(), rate);
    const QList<QPair<QString, Money>> shown = {
        {QStringLiteral("TAHSILAT"), t.paid},           {QStringLiteral("FATURA"), t.invoiced},
        {QStringLiteral("KALAN"), t.remaining},         {QStringLiteral("TAKSIT_TUTAR"), f.instalment},
        {QStringLiteral("TL_TAHSILAT"), t.localPaid},   {QStringLiteral("TL_FATURA"), t.localInvoiced},
        {QStringLiteral("TL_KALAN"), t.localRemaining}, {QStringLiteral("TL_TAKSIT_TUTAR"), f.localInstalment},
    };
    for (const auto& [key, value] : shown)
        if (QLabel* l = Toplamlar.value(key))
            l->setText(hasRow ? DisplayFormat::amount(value, kTotal) : QString());
}

} // namespace morvian
