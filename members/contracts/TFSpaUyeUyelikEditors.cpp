/*
 * Backs the contract page's member box and choice lists. A pick or a clear goes through setMember,
 * which normalises the id and looks up the name, and only then emits memberChanged; a value set
 * from outside takes the same path without the signal. The free functions keep no state of their
 * own. The list fillers share one helper that holds each text and its stored id at the same
 * position, while the lookups by member, reason or plan return an empty text or a null for a null
 * id.
 */
#include "TFSpaUyeUyelikEditors.h"

#include "ContractRules.h"
#include "SpaMembershipType.h"
#include "members/card/TFUyeKart.h"
#include "TypePrices.h"
#include "core/Messages.h"
#include "core/Prompt.h"
#include "core/Dictionary.h"
#include "framework/Desk.h"
#include "core/TMorvianDB.h"
#include "framework/DDSetBinding.h"
#include "framework/DisplayFormat.h"
#include "framework/TFormML.h"
#include "framework/WindowOpener.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace morvian {

ContractMemberBox::ContractMemberBox(TMorvianDB* db, QWidget* parent) : QWidget(parent), m_db(db)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setReadOnly(true);
    // Keeps the read-only name out of the tab order, while a click still lets the clerk select and
    // copy the text.
    m_name->setFocusPolicy(Qt::ClickFocus);
    l->addWidget(m_name, 1);
    m_pick = new QToolButton(this);
    m_pick->setObjectName(QStringLiteral("pick"));
    m_pick->setText(QStringLiteral("..."));
    l->addWidget(m_pick);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("clear"));
    m_clear->setText(QStringLiteral("X"));
    l->addWidget(m_clear);
    connect(m_pick, &QToolButton::clicked, this, [this] { IgnoreAbort([this] { pick(); }); });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        // Clearing an empty box signals nothing, so it does not count as a change. The value is
        // reset before the signal goes out, so a listener that reads the member property already
        // sees null.
        if (!m_member.isNull()) {
            setMember(QVariant());
            emit memberChanged(m_member);
        }
    });
}

void ContractMemberBox::setMember(const QVariant& id)
{
    // Null, invalid and 0 all become one null, so a stored 0 shows as "no member" and never leads
    // to a name lookup. Other values are kept as int, so the text "15" is held as 15.
    const QVariant v = (id.isNull() || !id.isValid() || id.toInt() == 0) ? QVariant() : QVariant(id.toInt());
    m_member = v;
    m_name->setText(m_db && !v.isNull() ? MemberNameOf(*m_db, v) : QString());
}

void ContractMemberBox::pick()
{
    // An empty hook counts as nothing picked. A null result leaves the present member in place, so
    // closing the cards without choosing does not clear the box; only the clear button does that.
    const QVariant picked = pickHook() ? pickHook()(this) : QVariant();
    if (picked.isNull() || !picked.isValid())
        return;
    setMember(picked);
    emit memberChanged(m_member);
}

void ContractMemberBox::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
        // one here.
        m_pick->setEnabled(isEnabled());
        m_clear->setEnabled(isEnabled());
    }
    QWidget::changeEvent(e);
}

std::function<QVariant(QWidget*)>& ContractMemberBox::pickHook()
{
    // One function object serves every box in the process, and it is returned by reference, so
    // assigning to it replaces the way all boxes pick a member.
    static std::function<QVariant(QWidget*)> hook = [](QWidget*) -> QVariant {
        QPointer<TFUyeKart> cards;
        // Any result other than 99 is taken as no choice; the session's PickedValue is read only
        // after 99.
        if (OpenFilteredWindowModal(cards) != 99)
            return {};
        const QVariant picked = CurrentSession().PickedValue;
        return picked.toString().trimmed().isEmpty() ? QVariant() : QVariant(picked.toInt());
    };
    return hook;
}

QString MemberNameOf(TMorvianDB& db, const QVariant& id)
{
    if (id.isNull() || !id.isValid())
        return {};
    return db.exec(QStringLiteral("SELECT ADISOYADI FROM UYEKART WHERE UYEID = ?"), {id}).first().toString().trimmed();
}

QString MemberContactOf(TMorvianDB& db, const QVariant& id)
{
    if (id.isNull() || !id.isValid())
        return {};
    const SqlResult r =
        db.exec(QStringLiteral("SELECT KARTNO, TEL, CEP, EMAIL, VIP FROM UYEKART WHERE UYEID = ?"), {id});
    if (r.rows.isEmpty())
        return {};
    const QVariantList& row = r.rows.first();
    QStringList parts;
    // The numbers are column positions in the SELECT above, so a change to its column order must
    // be made here too; VIP is read as column 4 below. Blank columns are left out with their
    // caption: a card with only the number 15 and the VIP mark gives "Kart No: 15  ·  VIP".
    const QList<QPair<QString, int>> shown = {{QStringLiteral("Kart No"), 0}, {QStringLiteral("Tel"), 1},
                                              {QStringLiteral("GSM"), 2}, {QStringLiteral("E-Mail"), 3}};
    for (const auto& [caption, column] : shown)
        if (!row.value(column).toString().trimmed().isEmpty())
            parts << TranslateText(caption) + QStringLiteral(": ") + row.value(column).toString().trimmed();
    if (row.value(4).toInt() != 0)
        parts << QStringLiteral("VIP");
    return parts.join(QStringLiteral("  ·  "));
}

namespace {

// The period's unit in the session language ("12 Ay", "12 Months").
QString kindWord(int kind)
{
    return translateMessage(kind == kDayTypeKind ? QStringLiteral("Gün") : QStringLiteral("Ay"));
}

// The query must return the id as its first column, and its ORDER BY is the order of the list.
// Both lists start with an empty entry, so index 0 stores null and lets the clerk take a choice
// back.
void fill(QComboBox* combo, TMorvianDB& db, const QString& sql, const QVariantList& binds,
          const std::function<QString(const QVariantList&)>& text)
{
    QStringList names = {QString()};
    QVariantList ids = {QVariant()};
    for (const QVariantList& row : db.exec(sql, binds).rows) {
        ids << row.value(0).toInt();
        names << text(row);
    }
    KeepUntranslated(combo);
    DDSetBinding::setValueList(combo, names, ids);
}

} // namespace

void FillContractTypes(QComboBox* combo, TMorvianDB& db)
{
    fill(combo, db,
         QStringLiteral("SELECT UTIPID, UYELIKTIPI, SURESI, SURETURU FROM UYELIKTIP WHERE UTIPID > ? "
                        "ORDER BY UYELIKTIPI, UTIPID"),
         {kSpaMembershipTypeId}, [](const QVariantList& row) {
             // The strings go to a single arg() call, which replaces them in one pass, so a
             // percent sign in a type's name is not mistaken for a placeholder.
             return QStringLiteral("%1 (%2 %3)")
                 .arg(row.value(1).toString().trimmed(), row.value(2).toString(), kindWord(row.value(3).toInt()));
         });
}

QString TypeSummary(TMorvianDB& db, const QVariant& typeId, const QDate& day)
{
    // An unknown type gives an empty summary. Entries, price and the double mark are each added
    // only when they apply, so an invalid day or a day without a price just drops the price:
    // "Süresi: 12 Ay  ·  Giriş: 8".
    const std::optional<ContractType> type = ContractTypeOf(db, typeId);
    if (!type)
        return {};
    QStringList parts;
    // The summary under the type box, in the session language.
    parts << FormatMessage(translateMessage(QStringLiteral("Süresi: %s %s")),
                           {QString::number(type->duration), kindWord(type->kind)});
    if (!type->entries.isNull())
        parts << FormatMessage(translateMessage(QStringLiteral("Giriş: %s")), {QString::number(type->entries.toInt())});
    if (day.isValid()) {
        const TypePriceLookup price = PriceOfTypeOn(db, type->id, day);
        if (price.found())
            parts << FormatMessage(translateMessage(QStringLiteral("Fiyat: %s %s")),
                                   {DisplayFormat::amount(price.price->amount, QStringLiteral("#,##0.00")),
                                    price.price->currency});
    }
    if (type->isDouble)
        parts << translateMessage(QStringLiteral("Duble"));
    return parts.join(QStringLiteral("  ·  "));
}

void FillDiscountReasons(QComboBox* combo, TMorvianDB& db)
{
    fill(combo, db, QStringLiteral("SELECT ID, ACIKLAMA, INDORAN FROM KRUYEINDIRIM ORDER BY ACIKLAMA, ID"), {},
         [](const QVariantList& row) {
             // The first percent sign is printed as it is and %2 is the rate, so a rate of 10
             // reads "(%10)".
             return QStringLiteral("%1 (%%2)")
                 .arg(row.value(1).toString().trimmed(), DisplayFormat::number(row.value(2).toDouble(), {}));
         });
}

void FillInstalmentPlans(QComboBox* combo, TMorvianDB& db)
{
    fill(combo, db, QStringLiteral("SELECT TAKSITID, ACIKLAMA, TAKSITSAYI FROM UYETAKSIT ORDER BY ACIKLAMA, TAKSITID"),
         {}, [](const QVariantList& row) {
             return QStringLiteral("%1 (%2)").arg(row.value(1).toString().trimmed(), row.value(2).toString());
         });
}

QVariant DiscountRateOf(TMorvianDB& db, const QVariant& reasonId)
{
    if (reasonId.isNull() || !reasonId.isValid())
        return {};
    // Null can mean no reason, no such row or a row without a rate. The contract's rules turn it
    // into 0 when a reason is chosen.
    const SqlResult r = db.exec(QStringLiteral("SELECT INDORAN FROM KRUYEINDIRIM WHERE ID = ?"), {reasonId});
    return r.rows.isEmpty() ? QVariant() : r.rows.first().value(0);
}

QVariant PlanCountOf(TMorvianDB& db, const QVariant& planId)
{
    if (planId.isNull() || !planId.isValid())
        return {};
    // A null count tells the caller to leave the contract's instalment count alone.
    const SqlResult r = db.exec(QStringLiteral("SELECT TAKSITSAYI FROM UYETAKSIT WHERE TAKSITID = ?"), {planId});
    return r.rows.isEmpty() ? QVariant() : r.rows.first().value(0);
}

} // namespace morvian
