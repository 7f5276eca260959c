#pragma once
// The password change dialog: user code, old password, new password twice.
// It shows the signed-in user's code; the rules (old password, repetition,
// the stored hash) are the Session service's ChangePassword.
#include "framework/TFSimple.h"

class QLabel;
class QLineEdit;

namespace morvian {

class TFSifreD : public TFSimple {
    Q_OBJECT
public:
    explicit TFSifreD(QWidget* parent = nullptr);

    QLabel* LblUser = nullptr;
    QLineEdit* EUser = nullptr;    // "Kullanıcı Kodu"
    QLabel* LblESifre = nullptr;
    QLineEdit* EESifre = nullptr;  // "Eski Şifre", masked
    QLabel* LblYSifre = nullptr;
    QLineEdit* EYSifre = nullptr;  // "Yeni Şifre", masked
    QLabel* LblYSifre2 = nullptr;
    QLineEdit* EYSifre2 = nullptr; // "Yeni Şifre (Tekrar)", masked

    // True once the new password was stored.
    bool changed() const { return m_changed; }

public slots:
    // "&Değiştir": changes the password; a refusal keeps the dialog open
    // with the focus on the field at fault.
    void BtnPostClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_changed = false;
};

} // namespace morvian
