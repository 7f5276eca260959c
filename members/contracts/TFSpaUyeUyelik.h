#pragma once
// "Sözleşme Listesi": the membership contracts (KRUYEUYELIK). The list is
// coloured by each contract's actual end; the record page has the tabs
// "Sözleşme" (the contract's fields, which follow one another as the clerk
// types: type, start, contract date, currency, discount, plan, member) and
// "Dondurmalar" (the contract's freezes), and under them what has been paid
// and invoiced on the contract. A contract with account rows keeps its type
// and dates; one dated another day is deleted only with the right to.
// The rules themselves are ContractRules; the window calls them.
#include "framework/TFStdDev.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QTabWidget;

namespace morvian {

// Told when a chosen membership type has no price on the contract date.
inline const QString kTypeWithoutPrice =
    QStringLiteral("Seçilen üyelik tipinin sözleşme tarihinde geçerli bir fiyatı yok.");

class ContractFreezePanel;
class ContractMemberBox;

class TFSpaUyeUyelik : public TFStdDev {
    Q_OBJECT
public:
    explicit TFSpaUyeUyelik(QWidget* parent = nullptr);

    // The member the next new contract takes (the member card's "Yeni
    // Sözleşme Oluştur"); taken once, then 0 again.
    static int& PendingMemberId();
    // Opens the window on a new contract of the member.
    static void OpenNewContract(int memberId, QObject* opener);

    QTabWidget* PCKayit = nullptr;           // "Sözleşme", "Dondurmalar"
    ContractFreezePanel* Dondurmalar = nullptr;
    QCheckBox* CBDuble = nullptr;            // DOUBLE_UYEID may be set
    QLabel* LTipBilgi = nullptr;             // what the type is
    QLabel* LUyeBilgi = nullptr;             // how to reach the member
    // The totals: "Toplam Ödenen", "Faturalanan", "Kalan Ödeme" and the
    // local-currency forms, with the calculated instalment figures.
    QHash<QString, QLabel*> Toplamlar;
    ContractMemberBox* memberBox(const QString& field) const;

    void PCChange() override;
    void UpdateBatch_DigerDetayTablolar() override;
    void CancelBatch_DigerDetayTablolar() override;
    QColor RowColor(int row) const override;

protected:
    void AfterShowList() override;

private:
    QList<StdColumn> listColumns() const;
    void declareCalculatedFields();
    void showNamesInList();
    void buildRecordTabs();
    QWidget* buildFieldsPage(QWidget* parent);
    QWidget* buildTotals(QWidget* parent);
    void addEditor(QGridLayout* grid, int row, int column, const QString& field, const QString& label, QWidget* editor);
    void fillChoices();

    // The field rules (TFSpaUyeUyelikRules.cpp).
    void wireRules();
    void newContractDefaults(TDDSet& ds);
    void validateField(TDDSet& ds, const QString& field, const QVariant& value);
    void fieldChanged(const QString& field, const QVariant& before);
    void recomputeEnds();
    void recomputeAmount();
    // A type chosen: its price of the contract date fills the amount and
    // the currency, or the clerk is told it has none then.
    void takeTypePrice();
    void setIfDifferent(const QString& field, const QVariant& value);
    void refuseLockedChange(const QString& field);
    void checkDelete(TDDSet& ds);
    void contractShown();
    void applyLock();
    void applyChoiceLocks();
    void dubleToggled(bool on);
    void freezesChanged();
    void showTotals();
    void showFreezes();
    QWidget* editorOf(const QString& field) const;

    bool m_reacting = false;       // the window sets fields itself: no rule reacts
    QString m_changing;            // the field the clerk is changing, and its value before
    QVariant m_before;
    bool m_locked = false;         // the current contract has account rows
    int m_warnDays = 15;
    mutable QHash<int, QString> m_names;   // member names shown in the list
    mutable QHash<int, QString> m_cards;   // and their card numbers
    QHash<QString, QWidget*> m_editors;
};

} // namespace morvian
