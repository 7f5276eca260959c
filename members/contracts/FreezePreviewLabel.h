#pragma once
// The preview under a freeze's editors: the new actual end and the months
// whose accruals move, or why the save will refuse the freeze. It keeps room
// for its longest text, so the editors around it never move while the text
// wraps, changes or empties as the clerk types.
#include <QLabel>
#include <QVariant>

namespace morvian {

class TDDSet;
class TMorvianDB;

class FreezePreviewLabel : public QLabel {
    Q_OBJECT
public:
    explicit FreezePreviewLabel(QWidget* parent);
    // The preview of the freeze row being edited (empty when none is);
    // `contract` stands for the row's contract while it has none yet.
    void showFor(TMorvianDB* db, const TDDSet& ds, const QVariant& contract = QVariant());

protected:
    void changeEvent(QEvent* e) override;

private:
    void keepRoom();
};

} // namespace morvian
