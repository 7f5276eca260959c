#pragma once
// Binds the edit controls of a record page to the fields of a table dataset:
// each control shows its field on the current row, follows scrolling, state
// changes and posts, and writes what the user changes back through the
// dataset (which then goes into edit by its own rules). Controls turn
// read-only where the dataset would refuse the change anyway. A secret is
// never put into a control: the control shows a mask, and the secret is
// written only when the user types a new one.
//
// Controls: QLineEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QCheckBox
// (0/1), QDateEdit, QTimeEdit, QDateTimeEdit, QComboBox (a value list: item
// data are the values, or the texts when items have none), and an editor of
// the program's own whose class declares Q_CLASSINFO("BindUserProperty",
// "yes") and a user property with a notify signal (the field's value goes in
// and out through that property). A grid
// can be bound too, so that its current row and the dataset's stay together.
//
// A line edit writes on every key by default. One whose value is checked
// only as a whole (a number another row may already hold, where the first
// keys of a free number could be someone's) carries the property
// kWritesWhenFinished: it writes when the edit ends (Enter, which a card
// reader sends at the end of its line, or leaving the box).
#include "core/TDDSet.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QComboBox;
class QWidget;

namespace morvian {

inline constexpr const char* kWritesWhenFinished = "writesWhenFinished";

class DDSetBinding : public QObject {
    Q_OBJECT
public:
    explicit DDSetBinding(TDDSet* dataset, QObject* parent = nullptr);
    ~DDSetBinding() override;

    TDDSet* dataset() const { return m_ds; }

    // False (with a warning) for a control kind or field that is not known.
    bool bind(QWidget* control, const QString& fieldName);
    void unbind(QWidget* control);
    QWidget* control(const QString& fieldName) const;
    QString fieldOf(const QWidget* control) const;

    // Fills a combo box with a value list: texts shown, values stored.
    static void setValueList(QComboBox* combo, const QStringList& texts, const QVariantList& values = {});

    // The grid's current row follows the dataset's and moves it in turn;
    // a move the dataset refuses (its post failed) puts the grid back.
    // The view's model must be set first; proxies over the model are fine.
    void bindGrid(QAbstractItemView* view);

    // Shows the current row in every control again.
    void refresh();
    // Whether the dataset would take a change of the field on the current row.
    bool canWrite(const QString& fieldName) const;
    // Off: a row being browsed is only shown; typing does not start an edit
    // (the row must be put into edit first). On by default.
    void setAutoEdit(bool on);
    bool autoEdit() const { return m_autoEdit; }

signals:
    // The dataset refused what was typed into a control (after its message).
    void refused(QWidget* control, const QString& fieldName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void userPropertyChanged();

private:
    enum class Kind { LineEdit, PlainText, SpinBox, DoubleSpinBox, CheckBox, DateTime, Combo, UserProperty };
    struct Bound {
        QPointer<QWidget> widget;
        QString field;
        Kind kind;
        bool prepared = false;  // set up for its field (size, alignment, echo)
    };

    Bound* find(const QObject* control);
    void connectControl(Bound& b);
    void prepare(Bound& b);
    void load(Bound& b);
    void applyAccess(Bound& b);
    bool writableBy(const Bound& b) const;
    void write(QWidget* control, const QVariant& value);
    void lineEditFinished(QWidget* control);
    void syncGrid(QAbstractItemView* view);
    int gridRowToDataset(const QModelIndex& index) const;
    QModelIndex datasetRowToGrid(QAbstractItemView* view, int row) const;

    QPointer<TDDSet> m_ds;
    QList<Bound> m_bound;
    QList<QPointer<QAbstractItemView>> m_grids;
    bool m_loading = false;
    QWidget* m_writing = nullptr;   // the control whose change is being written
    bool m_syncingGrid = false;
    bool m_autoEdit = true;
};

} // namespace morvian
