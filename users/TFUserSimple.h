#pragma once
// "Kullanıcı Tanımları": the users (USER rows that are not groups). The
// stored password hash is never read into the window: a new password is
// typed into a write-only box and stored as its hash when the row is saved.
// A user's rights rows go with the user in the same transaction.
#include "framework/TFStdDev.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace morvian {

class TransactionGuard;

class TFUserSimple : public TFStdDev {
    Q_OBJECT
public:
    explicit TFUserSimple(QWidget* parent = nullptr);
    ~TFUserSimple() override;

    QLineEdit* EYeniSifre = nullptr;   // write-only: typed, hashed at save, cleared
    QPushButton* BtnGrup = nullptr;    // "Grup Kartı"

    // "Grup": the user's group for editing, or a group to pick when the
    // user has none.
    void GrupClick();
    // Deletes the selected users with their rights rows (the standard
    // delete, wrapped in one transaction).
    void DeleteUsers();

protected:
    void BeforeListPost(TDDSet& ds) override;

private:
    std::unique_ptr<TransactionGuard> m_deleteTx;
};

} // namespace morvian
