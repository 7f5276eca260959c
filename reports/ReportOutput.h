#pragma once
// Every output of a prepared report draws from its page model: the screen,
// PDF, PNG pages, a printer by name, and the exports to xlsx, CSV and plain
// text (which read the page's texts line by line).
#include "PageModel.h"

#include <QImage>
#include <QString>

class QPainter;

namespace morvian {

// Paints one page; dotsPerMm is the device's resolution. A found text's
// rectangle (mm) is marked when given.
void paintReportPage(QPainter& painter, const ReportPage& page, double dotsPerMm, const QRectF& mark = QRectF());
QImage renderReportPage(const PreparedReport& report, int page, double dpi = 96);

// The width in mm a one-line text takes when printed (the outputs' fonts).
double printedTextWidth(const QString& text, const QString& fontFamily, double fontSize, bool bold);

bool writeReportPdf(const PreparedReport& report, const QString& path, QString* error = nullptr);
// FILE.png holds the first page; further pages are FILE-2.png, FILE-3.png ...
bool writeReportPng(const PreparedReport& report, const QString& path, double dpi = 150, QStringList* written = nullptr,
                    QString* error = nullptr);
// Prints on the named printer (empty: the system's default); false with the
// reason when it is unknown or refuses.
bool printReport(const PreparedReport& report, const QString& printerName, QString* error = nullptr);
bool writeReportCsv(const PreparedReport& report, const QString& path, QString* error = nullptr);
bool writeReportText(const PreparedReport& report, const QString& path, QString* error = nullptr);
bool writeReportXlsx(const PreparedReport& report, const QString& path, QString* error = nullptr);
// By the file's extension: .pdf .png .xlsx .csv .txt.
bool writeReportFile(const PreparedReport& report, const QString& path, QString* error = nullptr);
QStringList reportFileExtensions();

} // namespace morvian
