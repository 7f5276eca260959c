#pragma once
// One measured value of a member over time, drawn from the measurement rows
// of the card's "Ölçümler" tab.
#include <QChartView>
#include <QPointF>

class QLineSeries;
class QDateTimeAxis;
class QValueAxis;

namespace morvian {

class TDDSet;

class MeasurementChart : public QChartView {
    Q_OBJECT
public:
    explicit MeasurementChart(TDDSet* measurements, QWidget* parent = nullptr);
    // The field drawn (a column of UYEOLCUM); draws again.
    void setField(const QString& field, const QString& word);
    QString field() const { return m_field; }
    // Draws the rows as they are now: a point per row with a date and a
    // value, by date.
    void redraw();
    // The points drawn: x in milliseconds since the epoch, y the value.
    QList<QPointF> points() const;

private:
    TDDSet* m_ds;
    QString m_field;
    QLineSeries* m_series;
    QDateTimeAxis* m_dates;
    QValueAxis* m_values;
};

} // namespace morvian
