/*
 * Paints one chart primitive by building a throwaway Qt Charts chart and rendering its scene into
 * the caller's painter. The primitive's kind picks a pie or bars, and both builders read the
 * labels and values as parallel lists matched by index. The chart is laid out at a size taken from
 * its millimetres and only then scaled to the target, so the target's units do not affect the
 * layout.
 */
#include "ReportChart.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <cmath>

namespace morvian {

namespace {

// A count shows whole; an amount with two decimals and the desk's comma.
QString valueText(double v)
{
    // The margin is where two decimals would show ,00 anyway: 12.004 gives 12, while 12.5 gives
    // 12,50.
    if (std::abs(v - std::round(v)) < 0.005)
        return QString::number(qint64(std::llround(v)));
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A blank group name becomes a dash, so its slice or bar still has something to be called by.
QString labelOf(const QString& label) { return label.trimmed().isEmpty() ? QStringLiteral("-") : label; }

void addPie(QChart* chart, const PagePrimitive& p)
{
    auto* series = new QPieSeries;
    double total = 0;
    for (double v : p.chartValues)
        total += v;
    // The labels set the number of slices; value(i) gives 0 for a label without a value, and a
    // slice of 0 keeps its label hidden. With values 1 and 3 the first slice reads %25.
    for (int i = 0; i < p.chartLabels.size(); ++i) {
        const double v = p.chartValues.value(i);
        QPieSlice* slice = series->append(labelOf(p.chartLabels[i]) + QStringLiteral(" (") + valueText(v) + QLatin1Char(')'), v);
        // The share on the slice itself, where it never runs off the chart.
        slice->setLabel(total > 0 ? QStringLiteral("%%1").arg(qRound(v * 100 / total)) : QString());
        slice->setLabelVisible(v > 0);
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        slice->setLabelColor(Qt::white);
        QFont f = slice->labelFont();
        f.setBold(true);
        slice->setLabelFont(f);
        slice->setBorderColor(Qt::white);
    }
    series->setPieSize(0.85);
    chart->addSeries(series);
    // Each slice's name stays in the legend, its share on the slice.
    const QList<QPieSlice*> slices = series->slices();
    // The legend has markers for the slices only once the series is in the chart, and they take
    // the slices' labels, which are now shares. So the names are put back here, after addSeries.
    for (int i = 0; i < slices.size(); ++i)
        chart->legend()->markers(series).value(i)->setLabel(labelOf(p.chartLabels[i]) + QStringLiteral(" (")
                                                            + valueText(p.chartValues.value(i)) + QLatin1Char(')'));
    chart->legend()->setAlignment(Qt::AlignBottom);
}

void addBars(QChart* chart, const PagePrimitive& p)
{
    auto* set = new QBarSet(p.text);
    double high = 0;
    for (double v : p.chartValues) {
        set->append(v);
        high = std::max(high, v);
    }
    set->setLabelColor(Qt::black);
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    QStringList labels;
    for (const QString& l : p.chartLabels)
        labels << labelOf(l);
    categories->append(labels);
    QFont small = categories->labelsFont();
    small.setPointSizeF(7);
    categories->setLabelsFont(small);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    // Room above the tallest bar for its label.
    values->setRange(0, high > 0 ? high * 1.15 : 1);
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->applyNiceNumbers();
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    // There is a single bar set, whose name is already the chart's title, so a legend would add
    // nothing.
    chart->legend()->hide();
}

} // namespace

void paintReportChart(QPainter& painter, const PagePrimitive& p, const QRectF& target)
{
    if (target.isEmpty())
        return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        painter.setPen(Qt::black);
        painter.drawRect(target);
        painter.drawText(target, Qt::AlignCenter, p.text);
        return;
    }
    // The chart is laid out at screen size for its millimetres, then drawn
    // scaled into the target, so its fonts keep their size on the page.
    const QSizeF size = p.rect.size() * (96.0 / 25.4);
    // A chart 127 mm wide is laid out 480 units wide (127 * 96 / 25.4).
    QGraphicsScene scene;
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setMargins(QMargins(2, 2, 2, 2));
    QFont title = chart->titleFont();
    title.setPointSizeF(10);
    title.setBold(true);
    chart->setTitleFont(title);
    chart->setTitle(p.text);
    if (p.chartKind.compare(QLatin1String("pie"), Qt::CaseInsensitive) == 0)
        addPie(chart, p);
    else
        addBars(chart, p);
    // The scene takes ownership of the chart here and deletes it when it goes out of scope.
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    painter.save();
    scene.render(&painter, target, scene.sceneRect(), Qt::IgnoreAspectRatio);
    painter.restore();
}

} // namespace morvian
