#pragma once
// "Personel İzin Tanımları": the staff's leave, a week at a time from
// Monday. A name dragged from the staff list onto a day makes a leave block
// of that person over the agenda's working day; blocks are moved, resized
// and deleted on the planner. Names with leave in the shown week are bold.
#include "SpaAgendaContext.h"
#include "framework/TFormML.h"

#include <QDate>
#include <memory>

class QLabel;
class QListWidget;
class QToolButton;

namespace morvian {

class LeavePlannerView;

class TFSpaShiftTanim : public TFormML {
    Q_OBJECT
public:
    // The agenda's context; without one the desk's own.
    explicit TFSpaShiftTanim(QWidget* parent = nullptr, spa::SpaAgendaContext* context = nullptr);
    ~TFSpaShiftTanim() override;

    QToolButton* BtnOnceki = nullptr;   // "<<"
    QToolButton* BtnSonraki = nullptr;  // ">>"
    QLabel* LHafta = nullptr;           // the week number
    QListWidget* LBPersonel = nullptr;  // the staff, dragged onto a day
    LeavePlannerView* Planner = nullptr;

    QDate monday() const { return m_monday; }
    void SetWeek(const QDate& anyDay);
    void PreviousWeek() { SetWeek(m_monday.addDays(-7)); }
    void NextWeek() { SetWeek(m_monday.addDays(7)); }
    // A leave block of the person over the working day of the date.
    void AddLeave(int staffId, const QDate& day);
    void ChangeLeave(int id, const QDateTime& start, const QDateTime& finish);
    void DeleteLeave(int id);
    // Reads the shown week's leave again and marks the names.
    void Reload();

private:
    std::unique_ptr<spa::SpaAgendaContext> m_own;
    spa::SpaAgendaContext* m_context = nullptr;
    QList<spa::StaffMember> m_staff;
    QDate m_monday;
};

} // namespace morvian
