#pragma once
// The settings window, the audit list and the constants window: standard
// list windows made from declarations, with the little each adds.
#include "TFStdDev.h"

namespace morvian {

// "Konfigürasyon Tablosu" over CONFIG. Values of secret settings are masked
// in the list; the settings cache is dropped when the window closes.
class TFConfig : public TFStdDev {
    Q_OBJECT
public:
    explicit TFConfig(QWidget* parent = nullptr);
    QLabel* LDB = nullptr;      // the database the window edits
    // Whether a settings row holds a secret (sealed, or a password key).
    static bool isSecretSetting(const QString& key, const QString& value);

protected:
    void closeEvent(QCloseEvent* e) override;
    void AfterShowList() override;
};

// "Log Listesi" over LOGLISTESI: read only; a row opens on the record page.
class TFLog : public TFStdDev {
    Q_OBJECT
public:
    explicit TFLog(QWidget* parent = nullptr);
    // "Silinen Kayıdı Geri Al": inserts the row a "SIL" entry recorded.
    void RestoreDeleted();
};

// "Sabitler" over OPTIONS on the setup connection.
class TFSabitler : public TFStdDev {
    Q_OBJECT
public:
    explicit TFSabitler(QWidget* parent = nullptr);

protected:
    void BeforeListPost(TDDSet& ds) override;
};

// Asks the system password and opens the settings window on the module's
// settings, or on this workstation's only; the cache is dropped afterwards.
void ShowConfigWindow(bool thisWorkstation);

} // namespace morvian
