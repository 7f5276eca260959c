/*
 * Lays out one dataset as a titled grid with add and delete actions above it and a form of editors
 * for the current row below it. One DDSetBinding is shared by the grid and the editors, so both
 * work on the same current record. The owner builds the panel, then describes it with setColumns
 * and addEditor, and sets the rights with setEditable. Signals of the dataset lead back to
 * updateActions, which decides whether the two actions can be used. The dataset is held through a
 * plain pointer and has to outlive the panel.
 */
#include "DetailListPanel.h"

#include "core/Messages.h"
#include "core/Prompt.h"
#include "core/TDDSet.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"
#include "framework/TFormML.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace morvian {

DetailListPanel::DetailListPanel(TDDSet* dataset, const QString& title, QWidget* parent)
    : QWidget(parent), m_ds(dataset)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->setSpacing(4);
    auto* top = new QHBoxLayout;
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("LListe"));
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);
    top->addWidget(m_title);
    top->addStretch(1);
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("BarDetay"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_add = m_bar->addAction(QStringLiteral("&Ekle "));
    m_add->setObjectName(QStringLiteral("ADetayEkle"));
    m_delete = m_bar->addAction(QStringLiteral("&Sil"));
    m_delete->setObjectName(QStringLiteral("ADetaySil"));
    top->addWidget(m_bar);
    l->addLayout(top);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBDetay"));
    m_model = new DDSetModel(dataset, m_grid);
    // The grid shows the proxy, so indexes taken from the grid belong to the proxy and must be
    // mapped to the source before they are used on m_model.
    m_proxy = new StdGridProxy(m_grid);
    m_proxy->setSourceModel(m_model);
    m_grid->setModel(m_proxy);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells can't be opened for typing; a row's values are changed through the editors under the
    // grid.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    KeepUntranslated(m_grid);
    l->addWidget(m_grid, 1);
    m_binding = new DDSetBinding(dataset, this);
    m_binding->bindGrid(m_grid);

    m_editors = new QWidget(this);
    m_editors->setObjectName(QStringLiteral("LCDetay"));
    m_form = new QFormLayout(m_editors);
    m_form->setContentsMargins(0, 4, 0, 0);
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    l->addWidget(m_editors);

    connect(m_add, &QAction::triggered, this, [this] {
        IgnoreAbort([this] {
            if (!m_ds->isActive())
                return;
            m_ds->append();
            // The focus goes to the editor that was added first, so the order of the addEditor
            // calls decides where typing starts. The rowCount test covers a form without rows,
            // where itemAt would give null.
            if (QWidget* first = m_form->rowCount() ? m_form->itemAt(0, QFormLayout::FieldRole)->widget() : nullptr)
                first->setFocus();
        });
    });
    connect(m_delete, &QAction::triggered, this, [this] {
        IgnoreAbort([this] {
            if (!m_ds->isActive() || m_ds->recNo() < 0)
                return;
            // A row still in Insert state has not been posted, so it is dropped by cancel without
            // a question. The question and remove are for rows that exist already.
            if (m_ds->state() == DataSetState::Insert) {
                m_ds->cancel();
                return;
            }
            if (Confirm(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?")))
                m_ds->remove();
        });
    });
    // The actions depend on the dataset being open and on its current row, and both can change
    // without the panel's doing, so these signals all recompute them.
    connect(dataset, &TDDSet::opened, this, [this] { updateActions(); });
    connect(dataset, &TDDSet::closed, this, [this] { updateActions(); });
    connect(dataset, &TDDSet::currentChanged, this, [this] { updateActions(); });
    connect(dataset, &TDDSet::stateChanged, this, [this] { updateActions(); });
    updateActions();
}

void DetailListPanel::setColumns(const QList<StdColumn>& columns)
{
    QStringList fields;
    for (const StdColumn& c : columns) {
        fields << c.field.toUpper();
        // An empty label or format leaves what the dataset's field already has. A name the dataset
        // doesn't know is skipped here but still goes into the model's list.
        if (TField* f = m_ds->fieldMutable(c.field)) {
            if (!c.label.isEmpty())
                f->label = c.label;
            if (!c.format.isEmpty())
                f->displayFormat = c.format;
        }
    }
    // The model takes its columns in the order of the list; the widths below are set by the same
    // index, so the columns must be in place first.
    m_model->setColumns(fields);
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            m_grid->setColumnWidth(i, columns[i].width);
}

void AddBoundEditor(QFormLayout* form, QWidget* parent, DDSetBinding* binding, const QString& field,
                    const QString& label, QWidget* editor)
{
    // An editor may be created without a parent; from here on it belongs to the given one. Its
    // object name is "ed" + field, the pattern by which card code finds an editor again with
    // findChild.
    editor->setParent(parent);
    editor->setObjectName(QStringLiteral("ed") + field);
    auto* caption = new QLabel(label + QLatin1Char(':'), parent);
    caption->setObjectName(QStringLiteral("lbl") + field);
    caption->setBuddy(editor);
    form->addRow(caption, editor);
    binding->bind(editor, field);
}

void DetailListPanel::addEditor(const QString& field, const QString& label, QWidget* editor)
{
    AddBoundEditor(m_form, m_editors, m_binding, field, label, editor);
}

void DetailListPanel::setEditable(bool insert, bool modify, bool remove)
{
    m_canInsert = insert;
    m_canModify = modify;
    m_canDelete = remove;
    int kinds = 0;
    kinds |= insert ? ukInsert : 0;
    kinds |= modify ? ukModify : 0;
    kinds |= remove ? ukDelete : 0;
    // The rights become a bit mask on the dataset: insert and modify without remove gives ukInsert
    // | ukModify. The mask is set before the refresh so that the binding meets the new rights, not
    // the old ones.
    m_ds->eAllowedUpdateKinds = kinds;
    m_binding->refresh();
    updateActions();
}

void DetailListPanel::postPending()
{
    // With no edit under way there is nothing to write, so the call does nothing and can be made
    // at any time.
    if (m_ds->isActive() && (m_ds->state() == DataSetState::Edit || m_ds->state() == DataSetState::Insert))
        m_ds->post();
}

void DetailListPanel::cancelPending()
{
    if (m_ds->isActive() && (m_ds->state() == DataSetState::Edit || m_ds->state() == DataSetState::Insert))
        m_ds->cancel();
}

void DetailListPanel::updateActions()
{
    const bool active = m_ds->isActive();
    m_add->setEnabled(active && m_canInsert);
    // Deleting needs a current row as well as the right; recNo is negative when there is none, as
    // in an empty list.
    m_delete->setEnabled(active && m_canDelete && m_ds->recNo() >= 0);
}

} // namespace morvian
