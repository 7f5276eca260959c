#pragma once
// The database choice: which company database this workstation opens at
// start. The first page lists the SQLite files of the data folder's DB/,
// the second reaches a PostgreSQL server and lists the company schemas of
// its installation database. A new company is created on either engine.
// The choice is written to Database.ini and the main connection follows it.
#include "framework/TFormML.h"

#include <functional>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace morvian {

class ConnectionString;
class TFSDM;

class TFDYSec : public TFormML {
    Q_OBJECT
public:
    explicit TFDYSec(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    // SQLite page
    QWidget* TSFile = nullptr;
    QLabel* LblFolder = nullptr;
    QListWidget* FileList = nullptr;
    // PostgreSQL page
    QWidget* TSServer = nullptr;
    QLineEdit* EServer = nullptr;    // host, host:port or a socket folder
    QLineEdit* EUser = nullptr;
    QLineEdit* EPassword = nullptr;  // masked
    QLineEdit* EInstall = nullptr;   // the installation database holding the company schemas
    QPushButton* BtnShowDBs = nullptr;
    // Takes this desk's SQLite data to the server, into the company named
    // in the box below (a schema that must not exist yet or be empty).
    QPushButton* BtnMove = nullptr;
    QTableWidget* DBGrid = nullptr;
    // New company, on the engine of the page shown
    QGroupBox* GBCreate = nullptr;
    QLabel* LblName = nullptr;
    QLineEdit* ENewName = nullptr;
    QPushButton* BtnCreate = nullptr;
    QPushButton* BtnSelect = nullptr;
    QPushButton* BtnCancel = nullptr;

    // While the data module is still connecting (the choice opened because
    // the main connection had no target) the window only writes the choice
    // and the caller points the connection; otherwise it reconnects itself.
    void setReconnect(bool on) { m_reconnect = on; }
    // True when a user was signed in before the change: the new database
    // asks for a new sign-in (the typed password is not kept in memory).
    bool needsSignIn() const { return m_needsSignIn; }
    // What the desk does when a user must sign in again after the database
    // changed under a signed-in session (the main window brings its login).
    static std::function<void()>& signInAgainHook();

    // The data module's openDatabaseChoice: runs the window while the main
    // connection is being made and points the connection at the choice.
    static void chooseWhileConnecting(TFSDM& fsdm);
    // The window as the menu opens it: only after the system password, since
    // it repoints the desk; null when the password is refused.
    static QWidget* createAfterSystemPassword(QWidget* parent);
    // Registers the window for openers by name or type with that guard.
    static void RegisterWindowClass();

    bool serverPageShown() const;
    // The file and schema names listed now.
    QStringList listedFiles() const;
    QStringList listedDatabases() const;

public slots:
    void FormShow();
    void BtnShowDBsClick();
    void BtnSelectClick();
    void BtnCreateClick();
    void BtnMoveClick();
    void fillFiles();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFilePage(bool turkish);
    void buildServerPage(bool turkish);
    void buildCreateBox(bool turkish);
    QHBoxLayout* buildButtons(bool turkish);
    bool listDatabases(bool quiet);
    ConnectionString serverConnection() const;
    void requireServerAndUser();
    void writeChoice(bool server, const QString& name);
    bool followChoice();
    QString confirmText(const QString& name) const;

    bool m_reconnect = true;
    void signInAgainIfNeeded();
    bool m_needsSignIn = false;
    bool m_shown = false;
};

} // namespace morvian
