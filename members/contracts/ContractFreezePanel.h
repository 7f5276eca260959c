#pragma once
// "Dondurma Listesi": the freezes of one contract on the contract window's
// tab "Dondurmalar". The freeze rules (a monthly type, an end after the
// start, no overlap, no change in a month already accrued) are checked
// before a row is posted, with the database trigger behind them.
#include "FreezePreviewLabel.h"

#include <QVariant>
#include <QWidget>

class QLabel;

namespace morvian {

class DetailListPanel;
class TDDSet;
class TMorvianDB;

class ContractFreezePanel : public QWidget {
    Q_OBJECT
public:
    ContractFreezePanel(TMorvianDB* db, QWidget* parent = nullptr);

    // The contract whose freezes are listed (null: a contract not saved yet,
    // nothing listed) and its membership type, which decides whether a
    // freeze may be added.
    void setContract(const QVariant& contractId, const QVariant& typeId);
    // Whether rows may be added, changed and deleted (the window's rights,
    // and whether the contract is only being looked at).
    void setEditable(bool insert, bool modify, bool remove);
    // The row being edited is posted or dropped with the contract.
    void postPending();
    void cancelPending();

signals:
    // A freeze was saved or deleted: the contract's end dates move.
    void freezesChanged();

public:
    // The freeze rows, the list with its bar and editors, and the preview
    // of the row being edited (the new actual end and the months it moves).
    TDDSet* dataset() const { return m_ds; }
    DetailListPanel* list() const { return m_list; }
    QLabel* preview() const;

private:
    void showPreview();
    TMorvianDB* m_db;
    TDDSet* m_ds = nullptr;
    DetailListPanel* m_list = nullptr;
    FreezePreviewLabel* m_preview = nullptr;
    QVariant m_contractId;
    QVariant m_typeId;
};

} // namespace morvian
