/*
 * Draws one numeric field of a dataset against the date in TARIH as a line. setField picks the
 * field and the title; signals of the dataset and setField itself lead to redraw, which rebuilds
 * the series and both axis ranges from scratch. Nothing is kept between two drawings but the field
 * name, so the order in which the signals arrive doesn't matter.
 */
#include "MeasurementChart.h"

#include "core/Dictionary.h"
#include "core/Clock.h"
#include "core/TDDSet.h"
#include "framework/DisplayFormat.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace morvian {

MeasurementChart::MeasurementChart(TDDSet* measurements, QWidget* parent)
    : QChartView(parent), m_ds(measurements), m_series(new QLineSeries), m_dates(new QDateTimeAxis),
      m_values(new QValueAxis)
{
    setObjectName(QStringLiteral("OlcumGrafik"));
    setRenderHint(QPainter::Antialiasing);
    auto* c = new QChart;
    c->legend()->hide();
    // The chart takes over the series and, below, the axes, which are created without parents.
    // They have to be added to the chart before the series can be attached to them.
    c->addSeries(m_series);
    m_series->setPointsVisible(true);
    m_dates->setFormat(QStringLiteral("dd.MM"));
    m_dates->setTickCount(4);
    m_dates->setLabelsAngle(-45);
    c->addAxis(m_dates, Qt::AlignBottom);
    c->addAxis(m_values, Qt::AlignLeft);
    m_series->attachAxis(m_dates);
    m_series->attachAxis(m_values);
    setChart(c);
    for (auto signal : {&TDDSet::opened, &TDDSet::closed})
        connect(m_ds, signal, this, [this] { redraw(); });
    connect(m_ds, &TDDSet::rowChanged, this, [this] { redraw(); });
    connect(m_ds, &TDDSet::rowRemoved, this, [this] { redraw(); });
    connect(m_ds, &TDDSet::rowsFetched, this, [this] { redraw(); });
}

void MeasurementChart::setField(const QString& field, const QString& word)
{
    m_field = field;
    // Set after the tab's translation: the measurement's name in the session language.
    chart()->setTitle(TranslateText(word));
    redraw();
}

void MeasurementChart::redraw()
{
    QList<QPointF> points;
    const int date = m_ds->fieldIndex(QStringLiteral("TARIH"));
    // Without a chosen field the index is -1, which skips the loop and leads to the empty chart.
    const int value = m_field.isEmpty() ? -1 : m_ds->fieldIndex(m_field);
    if (m_ds->isActive() && date >= 0 && value >= 0) {
        for (int r = 0; r < m_ds->recordCount(); ++r) {
            const QVariant at = m_ds->value(r, date);
            const QVariant v = m_ds->value(r, value);
            // A row lacking the date or the value adds no point, so the line runs straight on to
            // the next measurement.
            if (at.isNull() || v.isNull())
                continue;
            const QDateTime when = DisplayFormat::toDateTime(at);
            if (when.isValid())
                points << QPointF(qreal(when.toMSecsSinceEpoch()), DisplayFormat::toDouble(v));
        }
    }
    // The rows come newest first; the line runs from the oldest.
    std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    m_series->replace(points);
    if (points.isEmpty()) {
        // With no points there is nothing to derive the ranges from, so the axes show the past
        // month and 0 to 1.
        m_dates->setRange(appClock().now().addMonths(-1), appClock().now());
        m_values->setRange(0, 1);
        return;
    }
    qreal low = points.first().y(), high = low;
    for (const QPointF& p : points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    // Values from 70 to 80 get a margin of 1 and the axis runs from 69 to 81. When all are equal
    // the spread is zero and a tenth of the value is used, but at least 1: 80 gives 72 to 88, 5
    // gives 4 to 6.
    const qreal pad = high > low ? (high - low) * 0.1 : std::max<qreal>(1, std::abs(high) * 0.1);
    m_values->setRange(low - pad, high + pad);
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(qint64(points.first().x()));
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(qint64(points.last().x()));
    // A day on either side keeps the end points off the border, and gives a single measurement an
    // axis two days wide.
    m_dates->setRange(first.addDays(-1), last.addDays(1));
}

QList<QPointF> MeasurementChart::points() const { return m_series->points(); }

} // namespace morvian
