#pragma once
// "Yetki Tanımlama": the rights rows (USERD) of one window and of its
// " Menu" entry, opened from any window by Ctrl+Alt+Y or the standard
// window's "Form Yetki Tanımları".
#include "framework/TFStdDev.h"

namespace morvian {

class TFYetkiTDev : public TFStdDev {
    Q_OBJECT
public:
    // The window being authorised is the current form name at creation.
    explicit TFYetkiTDev(QWidget* parent = nullptr);

    // The rows of a window and of its " Menu" entry, as a bound condition.
    static BoundFilter filterFor(const QString& form);
    QString formName() const { return m_form; }
    void setFormName(const QString& form);

    // "Kullanıcıları Ekle" / "Grupları Ekle" (after the confirmation).
    void AddUsers();
    void AddGroups();
    // "Kullanıcıya Tüm Yetkileri Ver" / "Kullanıcıdan Tüm Yetkileri Al".
    void SetRowRights(bool on);

protected:
    void AfterShowList() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void addAll(bool groups);
    QString m_form;
};

// Opens the rights window for a window caption, modally, on its rows and
// those of its " Menu" entry; the cached rights are dropped afterwards. The
// program installs it as the framework's rights hook.
void OpenRightsWindow(QWidget* from, const QString& formName);

} // namespace morvian
