/*
 * Builds the controls and list columns through which an entry permission row is edited and shown.
 * WeekdayCheckList and HourMinuteEdit turn the stored text into a control state and back, using
 * the helpers of PermissionText, and announce each change by the notify signal of their user
 * property. AddPermissionEditors attaches them to a record binding, while PermissionColumns and
 * ShowWeekdayNames serve the grid over the same fields.
 */
#include "PermissionEditors.h"
#include "framework/TFormML.h"

#include "members/card/DetailListPanel.h"
#include "PermissionText.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"
#include "core/TDDSet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace morvian {

WeekdayCheckList::WeekdayCheckList(QWidget* parent) : QWidget(parent)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    for (int i = 0; i < WeekdayNames().size(); ++i) {
        auto* box = new QCheckBox(WeekdayNames().at(i), this);
        box->setObjectName(QStringLiteral("cbGun%1").arg(i));
        // The summary follows every toggle, but daysChanged is held back while setDays runs.
        // Otherwise loading "0;2;4" into an empty list would announce "0" and "0;2" on the way,
        // and a binding could take those for the user's edits.
        connect(box, &QCheckBox::toggled, this, [this] {
            showSummary();
            if (!m_setting)
                emit daysChanged(days());
        });
        m_boxes << box;
        l->addWidget(box);
    }
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("LGunler"));
    m_summary->setStyleSheet(QStringLiteral("QLabel { color: palette(mid); }"));
    l->addWidget(m_summary);
    l->addStretch(1);
    showSummary();
}

QString WeekdayCheckList::days() const
{
    QList<int> checked;
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]->isChecked())
            checked << i;
    // The box's position in m_boxes is the stored index, so the boxes must stay in the order of
    // WeekdayNames, Monday first.
    return WeekdaysText(checked);
}

void WeekdayCheckList::setDays(const QString& stored)
{
    // Parsing drops whatever is not an index from 0 to 6, so such text leaves its boxes unchecked
    // and days() returns the cleaned form.
    const QList<int> wanted = ParseWeekdays(stored);
    m_setting = true;
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setChecked(wanted.contains(i));
    m_setting = false;
    showSummary();
}

QString WeekdayCheckList::shownText() const { return WeekdaysShown(days()); }

void WeekdayCheckList::showSummary()
{
    // Only an empty choice needs saying; checked days speak for themselves.
    m_summary->setText(days().isEmpty() ? NoWeekdaysText() : QString());
    TranslateForm(m_summary); // set after the window's translation
}

HourMinuteEdit::HourMinuteEdit(QWidget* parent) : TimeBox(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    connect(this, &QTimeEdit::timeChanged, this, [this] { emit hourMinuteChanged(hourMinute()); });
}

QString HourMinuteEdit::hourMinute() const { return HourMinuteText(time()); }

// An empty or unreadable text sets the control to 00:00.
void HourMinuteEdit::setHourMinute(const QString& stored) { setTime(ParseHourMinute(stored).value_or(QTime(0, 0))); }

void AddPermissionEditors(QFormLayout* form, QWidget* parent, DDSetBinding* binding)
{
    auto add = [&](const QString& field, const QString& label, QWidget* editor) {
        AddBoundEditor(form, parent, binding, field, label, editor);
    };
    add(QStringLiteral("GUNLER"), QStringLiteral("Günler"), new WeekdayCheckList(parent));
    auto* start = new HourMinuteEdit(parent);
    auto* end = new HourMinuteEdit(parent);
    for (HourMinuteEdit* e : {start, end})
        e->setMaximumWidth(90);
    add(QStringLiteral("BSAAT"), QStringLiteral("Baş.Saati"), start);
    add(QStringLiteral("SSAAT"), QStringLiteral("Bit.Saati"), end);
}

QList<StdColumn> PermissionColumns()
{
    QList<StdColumn> columns = {column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), QStringLiteral("dd.MM.yyyy"), 100),
                                column(QStringLiteral("GUNLER"), QStringLiteral("Günler"), {}, 330),
                                column(QStringLiteral("BSAAT"), QStringLiteral("Baş.Saati"), {}, 80),
                                column(QStringLiteral("SSAAT"), QStringLiteral("Bit.Saati"), {}, 80)};
    // The days and hours have editors of their own (AddPermissionEditors).
    for (int i = 1; i < columns.size(); ++i)
        columns[i].editor = StdEditor::None;
    return columns;
}

// GUNLER is left alone, and a row without weekdays applies on no day, so the new row permits
// nothing until a day is checked. The end of 23:59 still covers the whole last minute, because the
// hours are compared without seconds.
void StartPermissionRow(TDDSet& ds, const QDate& today)
{
    ds.setValue(QStringLiteral("TARIH"), today.startOfDay());
    ds.setValue(QStringLiteral("BSAAT"), HourMinuteText(QTime(0, 0)));
    ds.setValue(QStringLiteral("SSAAT"), HourMinuteText(QTime(23, 59)));
}

void ShowWeekdayNames(StdGridProxy* proxy, DDSetModel* model)
{
    // Only the displayed text of GUNLER is replaced; an empty QVariant is returned for other roles
    // and columns. The stored indices are read through EditRole, as WeekdaysShown needs them and
    // not a display text. The lambda keeps the bare model pointer, so the model must live as long
    // as the proxy may call it.
    proxy->cellData = [model](int row, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole || model->columns().value(column) != QLatin1String("GUNLER"))
            return {};
        return WeekdaysShown(model->data(model->index(row, column), Qt::EditRole).toString());
    };
}

} // namespace morvian
