/*
 * Draws a cell as its text with a small "..." button at the right end, and turns a left-button
 * release on that button into a call of the clicked handler with the row. Painting and hit testing
 * both ask buttonRect for the place, so the square the user sees is the square that reacts.
 */
#include "TFUYEFATURAMemberButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace morvian {

QRect MemberButtonDelegate::buttonRect(const QRect& cell)
{
    // The square leaves a pixel free above and below: a 20 pixel high cell gives a side of 18,
    // starting at top + 1. Below 14 pixels the side stays at 12.
    const int side = qMax(12, cell.height() - 2);
    return QRect(cell.right() - side, cell.top() + (cell.height() - side) / 2, side, side);
}

void MemberButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem text = option;
    // The text gets a narrower rectangle, so a long name ends two pixels before the button instead
    // of running under it.
    text.rect.setRight(buttonRect(option.rect).left() - 2);
    QStyledItemDelegate::paint(painter, text, index);
    if (!index.data().isValid() || index.data().toString().isEmpty())
        return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* owner = option.widget;
    QStyle* style = owner ? owner->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, owner);
}

bool MemberButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    // An unset handler is skipped here, since calling an empty std::function throws.
    if (event->type() == QEvent::MouseButtonRelease && clicked) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            clicked(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace morvian
