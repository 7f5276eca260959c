#pragma once
// The list's filter box (Ek Filitre): conditions the user puts together,
// joined by AND or OR in groups that may be nested and negated. Each
// condition names a column, a comparison and what is typed as its value,
// read the way the filter row reads it (partial dates, numbers as typed);
// the whole becomes the same condition tree as the filter row, so it ends as
// bound SQL like every other list filter. A value that cannot be read is
// marked on its box and left out.
#include "core/ListFilter.h"

#include <QDate>
#include <QFrame>
#include <QList>
#include <QPair>
#include <QPointer>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace morvian {

class StdFilterBox;

// The comparisons offered, in the order of the box's list.
enum class FilterBoxOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Begins, Contains, Between, Empty, Filled };

class StdFilterCondition : public QWidget {
    Q_OBJECT
public:
    StdFilterCondition(StdFilterBox* box, QWidget* parent);
    QComboBox* fieldBox = nullptr;
    QComboBox* opBox = nullptr;
    QLineEdit* valueEdit = nullptr;
    QLineEdit* value2Edit = nullptr;   // the second end of a range
    QToolButton* removeButton = nullptr;
    void set(const QString& field, FilterBoxOp op, const QString& value, const QString& value2 = {});
    // The condition as it reads; a value that cannot be read is marked.
    std::optional<FilterCondition> condition();

private:
    void opChanged();
    StdFilterBox* m_box;
};

class StdFilterGroup : public QFrame {
    Q_OBJECT
public:
    StdFilterGroup(StdFilterBox* box, QWidget* parent, bool root);
    QComboBox* joinBox = nullptr;      // "Ve" / "Veya"
    QCheckBox* notBox = nullptr;       // "Değil"
    QToolButton* addConditionButton = nullptr;
    QToolButton* addGroupButton = nullptr;
    QToolButton* removeButton = nullptr;   // not on the outermost group
    StdFilterCondition* addCondition();
    StdFilterGroup* addGroup();
    QList<QWidget*> items() const;
    FilterGroup tree();
    void clear();

private:
    StdFilterBox* m_box;
    QVBoxLayout* m_items = nullptr;
};

class StdFilterBox : public QFrame {
    Q_OBJECT
public:
    explicit StdFilterBox(QWidget* parent = nullptr);
    // The columns one may filter on: name and caption.
    void setFields(const QList<QPair<QString, QString>>& fields);
    const QList<QPair<QString, QString>>& fields() const { return m_fields; }
    std::function<std::optional<FilterFieldInfo>(const QString& field)> fieldInfo;
    std::function<QDate()> today;

    StdFilterGroup* root() const { return m_root; }
    QToolButton* applyButton = nullptr;
    QToolButton* clearButton = nullptr;
    // The conditions that read, as a tree; empty when there are none.
    FilterGroup tree();
    bool isEmpty() const;
    void clear();

signals:
    void applyRequested();

private:
    StdFilterGroup* m_root = nullptr;
    QList<QPair<QString, QString>> m_fields;
};

} // namespace morvian
