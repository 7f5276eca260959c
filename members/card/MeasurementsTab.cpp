/*
 * Places the measurement list and its editors on the left of a splitter and a chart on the right.
 * measurementColumns drives the grid, the editors and the chart's combo box, so a column added
 * there shows up in all three. The list and the chart share the tab's dataset: a value posted on
 * the left reaches the chart through the dataset's signals. The combo box passes its choice on to
 * the chart as field name and caption.
 */
#include "MeasurementsTab.h"
#include "framework/DateBoxes.h"

#include "DetailListPanel.h"
#include "MeasurementChart.h"
#include "MeasurementColumns.h"
#include "core/TDDSet.h"
#include "framework/DDSetBinding.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace morvian {

MeasurementsTab::MeasurementsTab(MemberCardContext& card, QWidget* parent)
    : MemberDetailTab(card, QStringLiteral("UYEOLCUM"), QStringLiteral("TARIH DESC, UYEOLCUMID DESC"),
                      QStringLiteral("TARIH"), parent)
{
    setObjectName(QStringLiteral("TSOlcum"));
    // A value not measured stays empty: a zero would be drawn as one.
    dataset()->eNotSetNumFZero = true;
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(split);

    // The panel is built here, not by makeListPanel, because its parent must be the splitter;
    // setPanel then hands it to the base class.
    m_panel = new DetailListPanel(dataset(), QStringLiteral("Ölçümler"), split);
    setPanel(m_panel);
    QList<StdColumn> columns{column(QStringLiteral("TARIH"), QStringLiteral("TARIH"), QStringLiteral("dd.MM.yyyy"), 80)};
    for (const MeasurementColumn& c : measurementColumns())
        columns << column(c.field, c.word, QStringLiteral("#,##0.##"), 70);
    m_panel->setColumns(columns);

    auto* date = new DateBox;
    date->setMaximumWidth(130);
    // The date is the form's first row, so it gets the focus when a row is added.
    m_panel->addEditor(QStringLiteral("TARIH"), QStringLiteral("TARIH"), date);
    // The measured values sit two pairs to a line under the date.
    auto* values = new QWidget(m_panel->editorParent());
    auto* grid = new QGridLayout(values);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < measurementColumns().size(); ++i) {
        const MeasurementColumn& c = measurementColumns()[i];
        auto* edit = new QLineEdit(values);
        // Name, caption and binding are done by hand as AddBoundEditor does them, since that
        // function would give each value a form row of its own.
        edit->setObjectName(QStringLiteral("ed") + c.field);
        edit->setMaximumWidth(90);
        auto* caption = new QLabel(c.word + QLatin1Char(':'), values);
        caption->setObjectName(QStringLiteral("lbl") + c.field);
        caption->setBuddy(edit);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A line has four grid columns, caption and edit twice. i = 5 goes to row 2 with its
        // caption in column 2 and its edit in column 3.
        grid->addWidget(caption, i / 2, (i % 2) * 2);
        grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        m_panel->binding()->bind(edit, c.field);
    }
    // The whole grid of values takes one form row across both columns.
    m_panel->form()->addRow(values);

    auto* right = new QWidget(split);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Grafik:"), right);
    caption->setObjectName(QStringLiteral("lblGrafik"));
    m_column = new QComboBox(right);
    m_column->setObjectName(QStringLiteral("cbGrafikAlan"));
    // The caption is the visible text and the field name the item data, so the chart can be set
    // without searching the column list.
    for (const MeasurementColumn& c : measurementColumns())
        m_column->addItem(c.word, c.field);
    caption->setBuddy(m_column);
    top->addWidget(caption);
    top->addWidget(m_column, 1);
    rl->addLayout(top);
    m_chart = new MeasurementChart(dataset(), right);
    m_chart->setMinimumSize(280, 220);
    rl->addWidget(m_chart, 1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    connect(m_column, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index is -1 when the box has no current item, and the chart then keeps its field.
        if (i >= 0)
            m_chart->setField(m_column->itemData(i).toString(), m_column->itemText(i));
    });
    m_column->setCurrentIndex(m_column->findData(QStringLiteral("AGIRLIK")));
    // The box already stood on its first item, AGIRLIK, before the signal was connected, so
    // setCurrentIndex changes nothing and sends no signal. This call gives the chart its first
    // field.
    m_chart->setField(QStringLiteral("AGIRLIK"), m_column->currentText());
}

} // namespace morvian
