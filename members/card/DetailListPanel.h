#pragma once
// Rows that belong to the record being edited, on a tab of its record page:
// the list's title, a small bar to add and delete rows, the grid, and under
// it the editors of the current row. The rows are written as they are
// posted; the dataset follows its master (eMasterDetayFilter).
#include "framework/StdListDeclaration.h"

#include <QStringList>
#include <QWidget>

class QAction;
class QFormLayout;
class QLabel;
class QTableView;
class QToolBar;

namespace morvian {

class DDSetBinding;
class DDSetModel;
class StdGridProxy;
class TDDSet;

// A captioned row of a record form ("label:" and the editor, named "ed" +
// field and "lbl" + field) whose editor is bound to the field.
void AddBoundEditor(QFormLayout* form, QWidget* parent, DDSetBinding* binding, const QString& field,
                    const QString& label, QWidget* editor);

class DetailListPanel : public QWidget {
    Q_OBJECT
public:
    DetailListPanel(TDDSet* dataset, const QString& title, QWidget* parent);

    TDDSet* dataset() const { return m_ds; }
    QTableView* grid() const { return m_grid; }
    DDSetModel* model() const { return m_model; }
    StdGridProxy* proxy() const { return m_proxy; }
    DDSetBinding* binding() const { return m_binding; }
    QFormLayout* form() const { return m_form; }
    QWidget* editorParent() const { return m_editors; }
    QAction* addRow() const { return m_add; }
    QAction* deleteRow() const { return m_delete; }

    // The grid's columns: field, caption, display format and width (0:
    // sized by the grid); the captions and formats are the dataset's too.
    void setColumns(const QList<StdColumn>& columns);
    // Adds a line edit, date edit or other control for a field to the form.
    void addEditor(const QString& field, const QString& label, QWidget* editor);
    // Whether rows may be added, changed and deleted (the window's rights
    // and whether the record is only being looked at).
    void setEditable(bool insert, bool modify, bool remove);

    // Posts the row being edited (before the record is saved).
    void postPending();
    void cancelPending();

private:
    void updateActions();
    TDDSet* m_ds;
    QLabel* m_title = nullptr;
    QToolBar* m_bar = nullptr;
    QTableView* m_grid = nullptr;
    DDSetModel* m_model = nullptr;
    StdGridProxy* m_proxy = nullptr;
    DDSetBinding* m_binding = nullptr;
    QWidget* m_editors = nullptr;
    QFormLayout* m_form = nullptr;
    QAction* m_add = nullptr;
    QAction* m_delete = nullptr;
    bool m_canInsert = true, m_canModify = true, m_canDelete = true;
};

} // namespace morvian
