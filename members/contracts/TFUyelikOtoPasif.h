#pragma once
// "Üyelik Otomatik Pasife Alma": the active member cards without a running
// contract, all selected at first; the clerk deselects the ones to keep and
// confirms, and the selected cards are set passive ('P').
#include "framework/TFSimple.h"

#include <functional>

class QLabel;
class QStandardItemModel;
class QTableView;

namespace morvian {

class TFUyelikOtoPasif : public TFSimple {
    Q_OBJECT
public:
    explicit TFUyelikOtoPasif(QWidget* parent = nullptr);

    // Builds the list and shows the window (modal) when the list is not
    // empty or ShowForm is set. True when the window was shown.
    static bool UyelikSozlesmeKontrol(bool ShowForm, QWidget* parent = nullptr);
    // Tests act on the window once it is shown.
    static std::function<void(TFUyelikOtoPasif*)>& shownHook();

    // Reads the list again, every row selected.
    void Load();
    int rowCount() const;
    // The keys (UYEID) of the selected rows.
    QList<int> SelectedIds() const;
    // Kaydet: the selected cards passive, then the window closes.
    void BtnPostClick();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableView* DBG = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStandardItemModel* m_model = nullptr;
};

} // namespace morvian
