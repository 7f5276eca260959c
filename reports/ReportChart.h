#pragma once
// Draws a chart object of a prepared page (bars or a pie over grouped
// values) with Qt Charts into any painter: the screen, a PDF (as vectors),
// a PNG or a printer. Qt Charts draws through a graphics scene, which wants
// the widgets' application; without one only the frame and title are drawn.
#include "PageModel.h"

class QPainter;

namespace morvian {

// target: the chart's rectangle in the painter's units.
void paintReportChart(QPainter& painter, const PagePrimitive& chart, const QRectF& target);

} // namespace morvian
