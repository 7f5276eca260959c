#pragma once
// What the files of the standard table window share among themselves.
#include <QDate>
#include <QToolBar>

namespace morvian::stddev {

// The lowest date of the date bar's boxes, which stands for an empty box.
inline const QDate kNoDate(1899, 12, 30);

// Kapat and Geri hide the window rather than close it (a setting, on by default).
bool keepInMemory();

// A tool bar of the window: text buttons only.
inline QToolBar* makeBar(const QString& name, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setIconSize(QSize(16, 16));
    return bar;
}

} // namespace morvian::stddev
