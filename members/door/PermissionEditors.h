#pragma once
// The editors of an entry permission row: the weekdays as a check list
// stored "0;2;4" ("Seçilmedi" when none is checked) and the first and last
// hour of entry stored "HH:MM". Both carry their stored text in a user
// property, so that a record binding writes it to the field as it is.
#include "framework/DateBoxes.h"
#include "framework/StdListDeclaration.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTimeEdit>
#include <QWidget>

class QCheckBox;
class QFormLayout;
class QLabel;

namespace morvian {

class DDSetBinding;
class StdGridProxy;
class DDSetModel;
class TDDSet;

class WeekdayCheckList : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("BindUserProperty", "yes")
    Q_PROPERTY(QString days READ days WRITE setDays NOTIFY daysChanged USER true)
public:
    explicit WeekdayCheckList(QWidget* parent = nullptr);
    QString days() const;                 // "0;2;4"; empty when none is checked
    void setDays(const QString& stored);
    QCheckBox* dayBox(int index) const { return m_boxes.value(index); }
    QString shownText() const;            // "Pzt;Çar;Cum" or "Seçilmedi"

signals:
    void daysChanged(const QString& days);

private:
    void showSummary();
    QList<QCheckBox*> m_boxes;
    QLabel* m_summary = nullptr;
    bool m_setting = false;
};

class HourMinuteEdit : public TimeBox {
    Q_OBJECT
    Q_CLASSINFO("BindUserProperty", "yes")
    Q_PROPERTY(QString hourMinute READ hourMinute WRITE setHourMinute NOTIFY hourMinuteChanged USER true)
public:
    explicit HourMinuteEdit(QWidget* parent = nullptr);
    QString hourMinute() const;           // "HH:MM"
    void setHourMinute(const QString& stored);

signals:
    void hourMinuteChanged(const QString& hourMinute);
};

// GUNLER, BSAAT and SSAAT as rows of a record form ("Günler", "Baş.Saati",
// "Bit.Saati"; editors edGUNLER, edBSAAT, edSSAAT), bound to the binding's
// dataset.
void AddPermissionEditors(QFormLayout* form, QWidget* parent, DDSetBinding* binding);

// The columns of a permission list: "Tarih", "Günler", "Baş.Saati",
// "Bit.Saati" (the days with no editor of the standard kind).
QList<StdColumn> PermissionColumns();

// A new permission row applies from the day it is written, on no weekday
// yet, for the whole day.
void StartPermissionRow(TDDSet& ds, const QDate& today);

// A grid over permission rows shows GUNLER by the days' short names.
void ShowWeekdayNames(StdGridProxy* proxy, DDSetModel* model);

} // namespace morvian
