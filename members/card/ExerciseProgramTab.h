#pragma once
// "Program": the member's exercise program (UYEEGZERSIZ) with each row's
// exercise shown by its name (EGZERSIZ). A new row runs from today for
// fifteen days; choosing its exercise copies the exercise's standard count,
// repetitions and machine.
#include "MemberDetailTab.h"

class QComboBox;

namespace morvian {

// Sets the row's exercise and copies ADET := STDADET, SEFER := TEKRARSAYISI
// and MAKINE from it (0 for a missing number).
void ChooseExercise(TDDSet& program, TMorvianDB& db, const QVariant& exerciseId);

class ExerciseProgramTab : public MemberDetailTab {
    Q_OBJECT
public:
    explicit ExerciseProgramTab(MemberCardContext& card, QWidget* parent = nullptr);
    DetailListPanel* panel() const { return m_panel; }
    QComboBox* exerciseBox() const { return m_exercise; }

protected:
    void memberShown() override;
    void startRow(TDDSet& program) override;

private:
    DetailListPanel* m_panel;
    QComboBox* m_exercise;
};

} // namespace morvian
