#pragma once
// The designer of report designs: the bands and their objects as a tree,
// the bands drawn one under the other with their objects to drag and
// resize, a property editor for the page, a band or an object, the fields
// of the bound data to drop onto a band, and a live preview of the first
// page with the run's data.
#include "ReportDesign.h"
#include "framework/TFormML.h"

#include <QPointer>

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QListWidget;
class QTableWidget;
class QTimer;
class QTreeWidget;

namespace morvian {

class TFFastReport3;

class TFReportDesigner : public TFormML {
    Q_OBJECT
public:
    TFReportDesigner(const QString& path, TFFastReport3* engine, QWidget* parent = nullptr);

    ReportDesign& design() { return m_design; }
    bool save();
    // Selection: a band (object -1), an object, or the page (band -1).
    void select(int band, int object = -1);
    int selectedBand() const { return m_band; }
    int selectedObject() const { return m_object; }
    void addBand(BandType type);
    void addObject(ObjectType type, const QString& text = QString());
    void addField(const QString& field);
    void removeSelected();
    // Sets a property of the selection by its name in the editor.
    bool setDesignProperty(const QString& name, const QString& value);
    // Moves and sizes an object (mm), as dragging does.
    void placeObject(int band, int object, const QRectF& rect);
    void refreshPreview();
    QImage previewImage() const { return m_preview; }

    QTreeWidget* TVBantlar = nullptr;
    QGraphicsView* GVSayfa = nullptr;
    QTableWidget* TBOzellik = nullptr;
    QListWidget* LBAlanlar = nullptr;
    QLabel* LOnizleme = nullptr;

    static constexpr double Scale = 3.0;   // pixels per millimetre on the design page

private:
    void rebuild();
    void fillTree();
    void fillScene();
    void fillProperties();
    void fillFields();
    void changed();
    QString m_path;
    ReportDesign m_design;
    QPointer<TFFastReport3> m_engine;
    QGraphicsScene* m_scene = nullptr;
    QTimer* m_previewTimer = nullptr;
    int m_band = -1, m_object = -1;
    bool m_filling = false;
    QImage m_preview;
};

} // namespace morvian
