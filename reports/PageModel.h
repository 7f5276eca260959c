#pragma once
// What a prepared report is: a list of pages, each a list of positioned
// primitives in millimetres. The preview, PDF, PNG, printer and the exports
// all draw from here, so they show the same thing.
#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace morvian {

struct PagePrimitive {
    enum Kind { Text, Line, Rect, Image, Bars, Chart };
    Kind kind = Text;
    QRectF rect;             // mm on the page; a line runs from topLeft to bottomRight
    QString text;            // Text: the text; Bars: the modules ("1" bar, "0" space); Chart: the title
    QString fontFamily;
    double fontSize = 9;     // points
    bool bold = false;
    bool italic = false;
    int align = 0;           // Qt::Alignment flags
    bool wrap = false;
    bool frame = false;
    double lineWidth = 0.2;  // mm
    QColor fill;
    QImage image;
    // Chart: "bar" or "pie", and the groups' names and values in the order
    // the rows brought them.
    QString chartKind;
    QStringList chartLabels;
    QList<double> chartValues;
    QString objectName;      // the design object it came from
    int row = -1;            // for exports: the data row (within the page) it belongs to, -1 for none
};

struct ReportPage {
    double width = 210, height = 297;   // mm
    QList<PagePrimitive> items;
};

struct PreparedReport {
    QString name;            // the design's file name
    QList<ReportPage> pages;
    QStringList notes;       // what the run could not do (shown once, not fatal)

    int pageCount() const { return pages.size(); }
    // The texts of a page from top to bottom, left to right, one line per
    // row of texts with tabs between them: what a reader of the page sees.
    QStringList pageLines(int page) const;
};

} // namespace morvian
