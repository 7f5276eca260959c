#pragma once
// The member card's visit tab ("Geliş"): the member's visits newest first,
// coloured by kind; an entry or an exit added by hand; earlier days' rows
// locked; and the attendance between two days.
#include "MemberCardTab.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace morvian {

class DetailListPanel;
class TDDSet;

class VisitsTab : public MemberCardTab {
    Q_OBJECT
public:
    explicit VisitsTab(MemberCardContext& card, QWidget* parent = nullptr);

    void showMember() override;
    void leave() override;
    void postPending() override;
    void cancelPending() override;

    TDDSet* rows() const { return m_rows; }
    DetailListPanel* panel() const { return m_panel; }

    // "Giriş Ekle" / "Çıkış Ekle".
    void addVisit(const QString& kind);
    // "Hesapla": the attendance between the two days.
    void calculate();

private:
    TDDSet* m_rows = nullptr;
    DetailListPanel* m_panel = nullptr;
    QPushButton* m_entry = nullptr;
    QPushButton* m_exit = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_average = nullptr;
};

} // namespace morvian
