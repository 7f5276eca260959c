#pragma once
// The contract page's own editors: a member shown by name and picked from
// the member cards (the club has too many cards for a drop-down), and the
// choice lists of types, discount reasons and instalment plans with what
// the desk needs to see of each.
#include <QVariant>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace morvian {

class TMorvianDB;

class ContractMemberBox : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("BindUserProperty", "yes")
    Q_PROPERTY(QVariant member READ member WRITE setMember NOTIFY memberChanged USER true)
public:
    ContractMemberBox(TMorvianDB* db, QWidget* parent = nullptr);
    QVariant member() const { return m_member; }
    // Shows the member's name. Only a pick or a clear made here is
    // signalled (the binding sets the value it shows).
    void setMember(const QVariant& id);
    QLineEdit* nameBox() const { return m_name; }
    QToolButton* pickButton() const { return m_pick; }
    QToolButton* clearButton() const { return m_clear; }
    // Picks a member card: its UYEID, null when nothing was picked. The
    // default opens the member cards in selection mode.
    static std::function<QVariant(QWidget* opener)>& pickHook();

signals:
    void memberChanged(const QVariant& id);

protected:
    void changeEvent(QEvent* e) override;

private:
    void pick();
    TMorvianDB* m_db;
    QVariant m_member;
    QLineEdit* m_name;
    QToolButton* m_pick;
    QToolButton* m_clear;
};

// The member's name ("ADI SOYADI"), empty when there is no such card.
QString MemberNameOf(TMorvianDB& db, const QVariant& id);

// What the desk needs to reach the member: card number, phone, mobile,
// e-mail and the VIP mark, in one line.
QString MemberContactOf(TMorvianDB& db, const QVariant& id);

// The types (without the spa customers' type 0) as "NAME (12 Ay)", each
// storing its UTIPID, after an empty choice.
void FillContractTypes(QComboBox* combo, TMorvianDB& db);
// What the page shows of a type: duration and kind, entries a month, the
// price on the day with its currency, and whether it is a double type.
QString TypeSummary(TMorvianDB& db, const QVariant& typeId, const QDate& day);
// Discount reasons as "REASON (%RATE)" storing their ID; plans as
// "PLAN (N)" storing their TAKSITID; each after an empty choice.
void FillDiscountReasons(QComboBox* combo, TMorvianDB& db);
void FillInstalmentPlans(QComboBox* combo, TMorvianDB& db);
// The reason's rate, the plan's count (null when there is none).
QVariant DiscountRateOf(TMorvianDB& db, const QVariant& reasonId);
QVariant PlanCountOf(TMorvianDB& db, const QVariant& planId);

} // namespace morvian
