#pragma once
// The member card's visit tab ("Geliş"): the member's visits newest first,
// coloured by kind; an entry or an exit added by hand; earlier days' rows
// locked; and the attendance between two days.
#include "members/card/MemberCardRows.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace morvian {

class VisitsTab : public MemberRowsTab {
    Q_OBJECT
public:
    explicit VisitsTab(MemberCardContext& card, QWidget* parent = nullptr);

    void showMember() override;

    // "Giriş Ekle" / "Çıkış Ekle".
    void addVisit(const QString& kind);
    // "Hesapla": the attendance between the two days.
    void calculate();

protected:
    void selectRows(TDDSet& rows, const QVariant& uyeId) override;

private:
    QPushButton* m_entry = nullptr;
    QPushButton* m_exit = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_average = nullptr;
};

} // namespace morvian
