#pragma once
// The login windows. TFLogin asks for the user code, the password and the
// session language and signs in through the Session service; TFLogin2 adds
// the company (database) choice from SIRKETLER of the setup database.
//
// The window never ends the program itself: exec() returns Accepted when a
// user signed in and Rejected when the desk confirmed leaving the program,
// and the caller acts on it. A failed sign-in leaves the window open.
#include "framework/TFormML.h"

#include <QHash>
#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morvian {

class TFLogin : public TFormML {
    Q_OBJECT
public:
    explicit TFLogin(QWidget* parent = nullptr);

    QLabel* Panel2 = nullptr;     // title band
    QLabel* LblKodu = nullptr;
    QLineEdit* EUserKodu = nullptr;
    QLabel* LblSifre = nullptr;
    QLineEdit* ESifre = nullptr;  // masked
    QLabel* LblLang = nullptr;
    QComboBox* DBLLang = nullptr; // LANGCODE of the setup database, keyed by LANGCODE
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    // The sign-in before any work, over the main window: TFLogin2 when this
    // workstation has the company choice switched on and companies are
    // listed, else TFLogin. False when the desk chose to leave the program.
    static bool SignInAtStart(QWidget* mainWindow);

    // True once a user signed in through this window (and set a password
    // when one had to be set).
    bool signedIn() const { return m_signedIn; }
    // The language code the combo stands on, empty when none.
    QString chosenLanguage() const;

public slots:
    void BtnOkClick();
    // Asks before leaving the program; the answer Yes rejects the window.
    void BtnCancelClick();
    // Leaving the code field: the user's own language is preselected.
    void EUserKoduExit();
    void DBLLangChange();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Escape, the window's close button and Alt+F4 land here: without a
    // successful sign-in they mean leaving the program, so they ask too.
    void reject() override;

    // Runs just before signing in; false stops the sign-in (message given).
    virtual bool beforeSignIn() { return true; }
    // Show steps a descendant adds (after the base's).
    virtual void afterShow() {}

    QFormLayout* m_form = nullptr;
    QWidget* m_buttons = nullptr;

private:
    void FormShow();
    void fillLanguages();
    void selectLanguage(const QString& stored);
    void showFailure(const QString& text, QLineEdit* field);
    bool forcedPasswordChange(const QString& userCode, const QString& typed);
    // Before another user signs in: closes the session's windows; false
    // when one stayed open (message given).
    bool leavePreviousUser(const QString& code);
    void signOutAgain();

    bool m_signedIn = false;
    QString m_previousUser;   // signed in when the window showed
};

class TFLogin2 : public TFLogin {
    Q_OBJECT
public:
    explicit TFLogin2(QWidget* parent = nullptr);

    QLabel* LblSirket = nullptr;
    QComboBox* DBLSIRKET = nullptr; // SIRKETLER of the setup database, keyed by SIRKETID
    QPushButton* BtnTanimla = nullptr;

    // The company list window (TFSIRKETLER) comes with the companies'
    // windows; until it is installed "&Tanımla" says so.
    static std::function<void(QWidget* parent)>& companyListWindow();

    // Re-reads SIRKETLER into the combo, keeping the choice when it is still
    // listed.
    void fillCompanies();

public slots:
    void BtnTanimlaClick();

protected:
    bool beforeSignIn() override;
    void afterShow() override;

private:
    QHash<int, QString> m_connections; // SIRKETID -> SIRKETCS (sealed password)
};

} // namespace morvian
