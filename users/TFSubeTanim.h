#pragma once
// "Şube Tanımları": the branches of the company (SUBELER) with their
// addresses, officers, tax data, report logo, the connection strings of the
// suite's other databases and the e-invoice settings. The record page has
// the tabs "Genel", "Bağlantı" and "E-Fatura / E-Arşiv".
//
// Connection strings and e-invoice passwords are sealed before a row is
// written and never shown: a connection string appears without its
// password, and is changed only through the connection dialog.
#include "framework/TFStdDev.h"

#include <functional>

class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace morvian {

class TFSubeTanim : public TFStdDev {
    Q_OBJECT
public:
    explicit TFSubeTanim(QWidget* parent = nullptr);

    QTabWidget* PCKayit = nullptr;     // the record page's tabs
    QLabel* ImgLogo = nullptr;
    QPushButton* BtnSubeTest = nullptr;

    // "Tanımla" beside a connection string: edits it in the connection
    // dialog and stores what comes back (sealed).
    void DefineConnection(const QString& column);
    // "Şube Erişimini Test Et": whether the branch's address answers.
    bool TestBranchAccess();
    // The logo tools.
    void LogoCopy();
    void LogoPaste();
    void LogoFromFile();
    void LogoClear();

    // The file the logo is loaded from; a file dialog unless tests replace it.

protected:
    void AfterShowList() override;
    void BeforeListPost(TDDSet& ds) override;

private:
    void buildTabs();
    QWidget* buildGeneralTab(QFormLayout* form);
    QGroupBox* buildLogoBox(QWidget* parent);
    QWidget* buildConnectionTab(QFormLayout* form);
    QWidget* buildInvoiceTab(QFormLayout* form);
    void fillFirms();
    void showConnections();
    void showLogo();
    void putInEdit();
    QHash<QString, QLineEdit*> m_connectionBoxes;
};

} // namespace morvian
