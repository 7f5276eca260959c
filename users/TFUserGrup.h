#pragma once
// "Grup Tanımları": the groups (USER rows with YGRUBU set), their module
// entry flags and levels, the accounting and hotel menu flags, and the
// group's per-window rights rows (USERD) as the record page's detail.
#include "framework/TFStdDev.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace morvian {

class TFUserGrup : public TFStdDev {
    Q_OBJECT
public:
    explicit TFUserGrup(QWidget* parent = nullptr);

    TDDSet* tUserD = nullptr;        // the group's USERD rows
    QGroupBox* GBQrvMenu = nullptr;
    QGroupBox* GBGirisIzin = nullptr;
    QGroupBox* CGOtelMenu = nullptr;
    QLabel* LGirisPasif = nullptr;
    QLabel* LSeviyePasif = nullptr;

    // "Seçili Satırdaki Tüm  Yetkileri Ver" / "...Kaldır": all nine flags of
    // the selected rights row, saved; then the next row.
    void SetRowRights(bool on);
    // "Tüm Modülleri Ekle".
    void AddAllModules();
    // "Başka Grubun Detaylarını Al".
    void CopyFromGroup();

protected:
    void AfterShowList() override;
    void BeforeListPost(TDDSet& ds) override;

private:
    void buildGroupBoxes();
    void applyModuleSettings();
    void showHotelMenu();
    void reopenRights();
    QString currentGroup() const;

    QList<QCheckBox*> m_hotelChecks;
    bool m_fillingHotelMenu = false;
};

} // namespace morvian
