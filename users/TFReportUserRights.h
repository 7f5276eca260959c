#pragma once
// "Rapor Yetkileri": the groups' rights on one report of the suite's ad-hoc
// report tool (RT_USERRIGHTS of the setup database).
#include "framework/TFStdDev.h"

namespace morvian {

class TFReportUserRights : public TFStdDev {
    Q_OBJECT
public:
    explicit TFReportUserRights(QWidget* parent = nullptr);

    // The report the window was opened for (from its "REPORTID = ?" filter).
    int reportId() const { return m_reportId; }
    void setReportId(int id) { m_reportId = id; }
    // "Kullanıcı Gruplarını Ekle": a row for every group not yet listed.
    void AddGroups();

protected:
    void AfterShowList() override;

private:
    void fillGroupList();
    int m_reportId = 0;
};

} // namespace morvian
