#pragma once
// The list grid's header with a filter row under the column captions (one
// editor per column, aligned with its section as columns are resized, moved
// and scrolled), and the footer strip under the grid that shows the column
// totals at the same positions.
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;

namespace morvian {

class StdGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit StdGridHeader(QWidget* parent = nullptr);

    void setFilterRowVisible(bool on);
    bool filterRowVisible() const { return m_filterRow; }
    void setPlaceholder(const QString& text);
    // The text typed under a column (logical index), trimmed.
    QString filterText(int logical) const;
    void setFilterText(int logical, const QString& text);
    void clearFilters();
    QLineEdit* filterEditor(int logical) const;
    // A text that cannot be read: the cell turns red and tells why (its
    // tool tip); an empty text clears the mark.
    void setFilterMistake(int logical, const QString& text);
    QString filterMistake(int logical) const;
    // Columns holding dates: Up and Down in their cell step the date a day
    // back or on (from today when empty) and filter at once.
    std::function<bool(int logical)> isDateColumn;
    std::function<QDate()> today;
    // Puts the editors where their sections are now.
    void placeEditors();

    // While one is alive, resizing, hiding or moving sections leaves the
    // editors where they are; they are placed once when the last one goes.
    // For sizes applied in a row (the declared widths, a saved layout): each
    // placement asks the caption height, which Qt works out again from every
    // caption after each resize.
    class PlacementHold {
    public:
        explicit PlacementHold(StdGridHeader* header);
        ~PlacementHold();
        PlacementHold(const PlacementHold&) = delete;
        PlacementHold& operator=(const PlacementHold&) = delete;

    private:
        QPointer<StdGridHeader> m_header;
    };

signals:
    // Enter in an editor, or an editor left with a changed text.
    void filterChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* e) override;

private:
    int captionHeight() const;
    void rebuildEditors();
    void applyIfChanged();
    bool stepDate(int logical, int days);

    bool m_filterRow = true;
    int m_hold = 0;
    bool m_placePending = false;
    QString m_placeholder;
    QList<QLineEdit*> m_editors;
    QHash<int, QString> m_applied;   // texts of the last filterChanged
};

// Texts under the columns of a grid, at the header's section positions.
class StdFooterBar : public QWidget {
    Q_OBJECT
public:
    explicit StdFooterBar(QHeaderView* header, QWidget* parent = nullptr);
    void setTexts(const QHash<int, QString>& byLogicalColumn);
    QString text(int logical) const { return m_texts.value(logical); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QHeaderView> m_header;
    QHash<int, QString> m_texts;
};

} // namespace morvian
