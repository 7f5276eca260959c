#pragma once
// A list column with a small button at the right end of its cells: the
// member's name with the way to the member's card.
#include <QStyledItemDelegate>
#include <functional>

namespace morvian {

class MemberButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::function<void(int row)> clicked;
    // The button's place within a cell.
    static QRect buttonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

} // namespace morvian
