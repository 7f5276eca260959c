#pragma once
// The preview of a prepared report: pages one at a time, zoom, find,
// printing and the exports. Prepared pages are shown as made; they are not
// edited here.
#include "PageModel.h"
#include "framework/TFormML.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolBar;
class QAction;

namespace morvian {

class TFPreview : public TFormML {
    Q_OBJECT
public:
    explicit TFPreview(PreparedReport report, QWidget* parent = nullptr);

    int currentPage() const { return m_page; }
    void showPage(int page);
    // Zoom in percent of the page at 96 dots per inch.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // Finds the next text containing what is typed, from the found one on;
    // false when there is none.
    bool findNext(const QString& text);
    QRectF foundRect() const { return m_found; }
    const PreparedReport& report() const { return m_report; }
    // Writes the report by the file's extension (.pdf .png .xlsx .csv .txt).
    bool exportTo(const QString& path);

    QAction *AIlk, *AOnceki, *ASonraki, *ASon, *AYazdir, *ADisaAktar;
    QComboBox* CBZoom = nullptr;
    QLineEdit* EBul = nullptr;
    QLabel* LSayfa = nullptr;

    // The printer a print goes to (tests answer it); default: a print dialog.
    static std::function<bool(QWidget*, QString& printer)>& choosePrinter;

private:
    void refresh();
    PreparedReport m_report;
    int m_page = 0;
    int m_zoom = 100;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
    int m_foundPage = -1, m_foundItem = -1;
    QRectF m_found;
};

} // namespace morvian
