#pragma once
// "Ölçümler": the member's body measurements (UYEOLCUM), newest first, with
// a chart of one measured value over time chosen by its column name.
#include "MemberDetailTab.h"

class QComboBox;

namespace morvian {

class MeasurementChart;

class MeasurementsTab : public MemberDetailTab {
    Q_OBJECT
public:
    explicit MeasurementsTab(MemberCardContext& card, QWidget* parent = nullptr);
    DetailListPanel* panel() const { return m_panel; }
    QComboBox* chartColumnBox() const { return m_column; }
    MeasurementChart* chart() const { return m_chart; }

private:
    DetailListPanel* m_panel;
    QComboBox* m_column;
    MeasurementChart* m_chart;
};

} // namespace morvian
