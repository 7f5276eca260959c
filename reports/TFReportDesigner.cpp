/*
 * Edits a report design on screen: bands and objects in a tree, on a drawn page and in a property
 * table, with a small rendered preview. Edits go into m_design, a working copy, and pass through
 * changed(), which refills the three views at once and starts a timer for the slower preview. The
 * selection is shared as m_band and m_object, where -1 for the band means the page and -1 for the
 * object means the band itself. m_filling keeps the views' own signals from being taken for user
 * input while they are refilled. Only save() carries the copy to the file and the engine.
 */
#include "TFReportDesigner.h"

#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportOutput.h"
#include "ReportRunner.h"
#include "core/Messages.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace morvian {

namespace {

// Indexed by the numeric value of BandType, so the order here must follow the enum, and a new band
// type needs its caption at the same position. The object captions below depend on ObjectType in
// the same way.
const char* const kBandCaptions[] = {"Rapor Başlığı", "Sayfa Başlığı", "Kolon Başlığı", "Ana Veri", "Detay Veri",
                                     "Grup Başlığı", "Grup Sonu", "Alt Bant", "Özet", "Sayfa Sonu"};
const char* const kObjectCaptions[] = {"Metin", "Resim", "Çizgi", "Dikdörtgen", "Barkod", "Alan Kolonları", "Grafik"};

QString bandCaption(BandType t) { return QString::fromUtf8(kBandCaptions[int(t)]); }
QString objectCaption(ObjectType t) { return QString::fromUtf8(kObjectCaptions[int(t)]); }

// Rounds to the nearest half millimetre: 12.3 becomes 24.6, rounds to 25 and gives 12.5, while
// 12.2 gives 12.0.
double snap(double mm) { return qRound(mm * 2) / 2.0; }

// An object on the design page: dragged to move, its bottom-right corner
// dragged to resize; the designer is told when the mouse is let go.
class ObjectItem : public QGraphicsRectItem {
public:
    // The rectangle is given in scene coordinates and the item's position stays at 0,0 until it is
    // dragged. Moving then changes pos() and resizing changes rect(), which is why the release
    // handler has to combine the two.
    ObjectItem(const QRectF& r, std::function<void(const QRectF&)> done) : QGraphicsRectItem(r), m_done(std::move(done))
    {
        setFlags(ItemIsMovable | ItemIsSelectable);
        setAcceptHoverEvents(true);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override
    {
        const QRectF r = rect();
        // Decided once per press: within 8 units of the bottom-right corner the drag resizes,
        // anywhere else it moves. The rest of the drag keeps that mode however far the pointer
        // goes.
        m_resizing = QLineF(e->pos(), r.bottomRight()).length() < 8;
        QGraphicsRectItem::mousePressEvent(e);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override
    {
        if (!m_resizing) {
            QGraphicsRectItem::mouseMoveEvent(e);
            return;
        }
        QRectF r = rect();
        // The size stays at 3 units or more in both directions, so dragging past the top-left
        // corner cannot turn the rectangle inside out.
        r.setBottomRight(QPointF(qMax(r.left() + 3, e->pos().x()), qMax(r.top() + 3, e->pos().y())));
        setRect(r);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override
    {
        QGraphicsRectItem::mouseReleaseEvent(e);
        // A plain click also comes through here with an unchanged rectangle. That is how clicking
        // an object on the page selects it, since placeObject() sets the selection.
        const QRectF r = rect().translated(pos());
        // Finished after the event: the scene is rebuilt by the designer.
        QTimer::singleShot(0, [done = m_done, r] { done(r); });
    }

private:
    std::function<void(const QRectF&)> m_done;
    bool m_resizing = false;
};

} // namespace

TFReportDesigner::TFReportDesigner(const QString& path, TFFastReport3* engine, QWidget* parent)
    : TFormML(parent), m_path(path), m_engine(engine)
{
    setObjectName(QStringLiteral("FReportDesigner"));
    setWindowTitle(QStringLiteral("Rapor Tasarımı - ") + path.section(QLatin1Char('/'), -1));
    resize(1200, 800);
    // An engine that already holds bands is preferred over the file, so the designer starts from
    // the design the caller has loaded. The engine is borrowed, not owned, and may be null.
    if (engine && !engine->design.bands.isEmpty())
        m_design = engine->design;
    else
        ReportDesign::load(path, m_design);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    auto* bandMenu = new QMenu(this);
    // PageFooter must remain the last value of BandType, or later types would be missing from the
    // menu. The counter is captured by value so that each action keeps its own type; the object
    // menu below does the same with Chart.
    for (int t = 0; t <= int(BandType::PageFooter); ++t)
        bandMenu->addAction(bandCaption(BandType(t)), this, [this, t] { addBand(BandType(t)); });
    auto* bandButton = new QToolButton(this);
    bandButton->setText(QStringLiteral("Bant Ekle"));
    bandButton->setObjectName(QStringLiteral("BtnBantEkle"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    auto* objectMenu = new QMenu(this);
    for (int t = 0; t <= int(ObjectType::Chart); ++t)
        objectMenu->addAction(objectCaption(ObjectType(t)), this, [this, t] { addObject(ObjectType(t)); });
    auto* objectButton = new QToolButton(this);
    objectButton->setText(QStringLiteral("Nesne Ekle"));
    objectButton->setObjectName(QStringLiteral("BtnNesneEkle"));
    objectButton->setMenu(objectMenu);
    objectButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(objectButton);
    bar->addAction(QStringLiteral("Sil"), this, [this] { removeSelected(); })->setObjectName(QStringLiteral("ASil"));
    bar->addSeparator();
    bar->addAction(QStringLiteral("Önizle"), this, [this] { refreshPreview(); })->setObjectName(QStringLiteral("AOnizle"));
    bar->addAction(QStringLiteral("Kaydet"), this, [this] {
        if (save())
            ShowMsg(QStringLiteral("Dizayn kaydedildi."));
    })->setObjectName(QStringLiteral("AKaydet"));
    // Closing does not save. Edits made since the last Kaydet stay in m_design and disappear with
    // the window.
    bar->addAction(QStringLiteral("Kapat"), this, [this] { reject(); })->setObjectName(QStringLiteral("AKapat"));

    auto* split = new QSplitter(this);
    layout->addWidget(split, 1);
    auto* left = new QSplitter(Qt::Vertical, split);
    TVBantlar = new QTreeWidget(left);
    TVBantlar->setObjectName(QStringLiteral("TVBantlar"));
    TVBantlar->setHeaderLabels({QStringLiteral("Bantlar ve nesneler")});
    LBAlanlar = new QListWidget(left);
    LBAlanlar->setObjectName(QStringLiteral("LBAlanlar"));
    LBAlanlar->setToolTip(QStringLiteral("Çift tıklanan alan seçili banda eklenir."));
    m_scene = new QGraphicsScene(this);
    GVSayfa = new QGraphicsView(m_scene, split);
    GVSayfa->setObjectName(QStringLiteral("GVSayfa"));
    GVSayfa->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* right = new QSplitter(Qt::Vertical, split);
    TBOzellik = new QTableWidget(0, 2, right);
    TBOzellik->setObjectName(QStringLiteral("TBOzellik"));
    TBOzellik->setHorizontalHeaderLabels({QStringLiteral("Özellik"), QStringLiteral("Değer")});
    TBOzellik->horizontalHeader()->setStretchLastSection(true);
    TBOzellik->verticalHeader()->hide();
    LOnizleme = new QLabel(right);
    LOnizleme->setObjectName(QStringLiteral("LOnizleme"));
    LOnizleme->setAlignment(Qt::AlignCenter);
    LOnizleme->setMinimumHeight(260);
    split->setSizes({230, 640, 330});

    // Each tree item carries its band index in UserRole and its object index in the role after it,
    // as written by fillTree(). Signals raised while the tree is being refilled are skipped, as
    // they do not come from the user.
    connect(TVBantlar, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_filling || !item)
            return;
        select(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toInt());
    });
    // Only the value column is an edit. The property name is taken from the text of column 0, so
    // the labels of fillProperties() double as keys.
    connect(TBOzellik, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (m_filling || column != 1)
            return;
        setDesignProperty(TBOzellik->item(row, 0)->text(), TBOzellik->item(row, 1)->text());
    });
    connect(LBAlanlar, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { addField(item->text()); });
    m_previewTimer = new QTimer(this);
    // Single shot with an interval of 400 ms: each new change restarts the wait, so a run of quick
    // edits leads to one preview after the last of them.
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(400);
    connect(m_previewTimer, &QTimer::timeout, this, [this] { refreshPreview(); });
    fillFields();
    rebuild();
    refreshPreview();
}

bool TFReportDesigner::save()
{
    QString error;
    if (!m_design.save(m_path, &error)) {
        ShowMsg(error);
        return false;
    }
    // The engine takes over the design only after the file has been written. When saving fails it
    // keeps its earlier design, and the window keeps the edits for another try.
    if (m_engine)
        m_engine->design = m_design;
    return true;
}

// Turns out-of-range indexes into -1, which the fill methods rely on, as they index the lists
// without checking. The object is looked at only once the band is known to be valid. The tree is
// not refilled here, because this runs from the tree's own selection signal and clearing it would
// delete the item being handled.
void TFReportDesigner::select(int band, int object)
{
    m_band = band >= 0 && band < m_design.bands.size() ? band : -1;
    m_object = m_band >= 0 && object >= 0 && object < m_design.bands[m_band].objects.size() ? object : -1;
    fillProperties();
    fillScene();
}

void TFReportDesigner::addBand(BandType type)
{
    ReportBand b;
    b.type = type;
    int n = 1;
    const QString base = bandTypeName(type);
    // Takes the first free number, so if the names ending in 1 and 3 are in use, the new band gets
    // 2. A freed number is used again.
    while (m_design.band(base.left(1).toUpper() + base.mid(1) + QString::number(n)))
        ++n;
    b.name = base.left(1).toUpper() + base.mid(1) + QString::number(n);
    b.height = type == BandType::MasterData || type == BandType::DetailData ? 5 : 8;
    if (type == BandType::MasterData)
        b.dataSource = QStringLiteral("frDB");
    // Bands are kept in the order they print.
    int at = m_design.bands.size();
    // A page footer or summary goes to the end. Another type goes right after the selected band,
    // so with band 1 of four selected the new one gets index 2, or to the end when the page is
    // selected.
    if (type == BandType::PageFooter || type == BandType::Summary)
        at = m_design.bands.size();
    else if (m_band >= 0)
        at = m_band + 1;
    m_design.bands.insert(at, b);
    // The new band becomes the selection, so the next object added goes into it.
    m_band = at;
    m_object = -1;
    changed();
}

void TFReportDesigner::addObject(ObjectType type, const QString& text)
{
    if (m_band < 0) {
        ShowMsg(QStringLiteral("Önce bir bant seçiniz."));
        return;
    }
    ReportBand& b = m_design.bands[m_band];
    ReportObject o;
    o.type = type;
    int n = b.objects.size() + 1;
    o.name = objectTypeName(type) + QString::number(n);
    // Next to the last object, so that added fields line up.
    if (!b.objects.isEmpty()) {
        const ReportObject& last = b.objects.last();
        // One millimetre to the right of the last object: with x 10 and width 30 the new one
        // starts at 41, on the same y. The last object is the last in the list, not necessarily
        // the rightmost.
        o.x = last.x + last.w + 1;
        o.y = last.y;
    }
    // Heights are capped by the band, so a barcode put into a band 8 mm high is 8 mm high instead
    // of 15. A line gets height 0, which makes it horizontal.
    o.h = qMin(5.0, b.height);
    o.text = text;
    if (type == ObjectType::Line)
        o.h = 0;
    if (type == ObjectType::Barcode)
        o.h = qMin(15.0, b.height), o.w = 40;
    if (type == ObjectType::Chart)
        o.h = qMin(60.0, b.height), o.w = 90;
    b.objects << o;
    m_object = b.objects.size() - 1;
    changed();
}

void TFReportDesigner::addField(const QString& field)
{
    // Splits at the first dot. A field of frDB is written without its source, so "frDB.Ad" becomes
    // "[Ad]", while "frDB2.Tutar" keeps it as "[frDB2.Tutar]".
    const QString source = field.section(QLatin1Char('.'), 0, 0);
    const QString name = field.section(QLatin1Char('.'), 1);
    addObject(ObjectType::Text, source == QLatin1String("frDB") ? QLatin1Char('[') + name + QLatin1Char(']')
                                                                 : QLatin1Char('[') + field + QLatin1Char(']'));
}

void TFReportDesigner::removeSelected()
{
    if (m_band < 0)
        return;
    // With an object selected only that object goes; otherwise the whole band goes together with
    // its objects.
    if (m_object >= 0)
        m_design.bands[m_band].objects.removeAt(m_object);
    else
        m_design.bands.removeAt(m_band);
    m_object = -1;
    // The index stays where it was, so the following band becomes selected. Removing the last of
    // three bands moves it from 2 to 1, and removing the only band gives -1, which is the page.
    if (m_band >= m_design.bands.size())
        m_band = m_design.bands.size() - 1;
    changed();
}

// Takes the rectangle in millimetres, measured from the band's top-left corner. The indexes are
// checked because the call arrives by timer after the mouse event, and the design may have changed
// in between.
void TFReportDesigner::placeObject(int band, int object, const QRectF& r)
{
    if (band < 0 || band >= m_design.bands.size() || object < 0 || object >= m_design.bands[band].objects.size())
        return;
    ReportObject& o = m_design.bands[band].objects[object];
    o.x = qMax(0.0, snap(r.x()));
    o.y = qMax(0.0, snap(r.y()));
    o.w = qMax(1.0, snap(r.width()));
    // A line is drawn with a height it does not have, so the height reported back for it is
    // ignored.
    if (o.type != ObjectType::Line)
        o.h = qMax(1.0, snap(r.height()));
    m_band = band;
    m_object = object;
    changed();
}

bool TFReportDesigner::setDesignProperty(const QString& name, const QString& value)
{
    auto number = [&](double& out) {
        bool ok = false;
        // A decimal comma is accepted: "12,5" is read as 12.5. A negative number parses and so
        // reports success, but the old value is kept, and the refill that follows shows it again.
        const double v = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && v >= 0)
            out = v;
        return ok;
    };
    auto flag = [&](bool& out) {
        // "1" and "evet" in any letter case mean true and other text means false, so a flag is
        // never refused. fillProperties() writes "1" and "0", which read back unchanged.
        out = value == QLatin1String("1") || value.compare(QLatin1String("evet"), Qt::CaseInsensitive) == 0;
        return true;
    };
    bool ok = true;
    if (m_band < 0) {
        // Choosing a paper passes the page's width and height to paperSize(), while typing either
        // size by hand sets the paper to "Custom", so that the name does not contradict the
        // numbers.
        ReportPageSetup& p = m_design.page;
        if (name == QStringLiteral("Kağıt")) {
            p.paper = value;
            paperSize(value, p.width, p.height);
        } else if (name == QStringLiteral("Genişlik")) ok = number(p.width), p.paper = QStringLiteral("Custom");
        else if (name == QStringLiteral("Yükseklik")) ok = number(p.height), p.paper = QStringLiteral("Custom");
        else if (name == QStringLiteral("Yatay")) ok = flag(p.landscape);
        else if (name == QStringLiteral("Sol Kenar")) ok = number(p.marginLeft);
        else if (name == QStringLiteral("Üst Kenar")) ok = number(p.marginTop);
        else if (name == QStringLiteral("Sağ Kenar")) ok = number(p.marginRight);
        else if (name == QStringLiteral("Alt Kenar")) ok = number(p.marginBottom);
        else if (name == QStringLiteral("Başlık")) m_design.title = value;
        else if (name == QStringLiteral("Sorgu")) m_design.query = value;
        else if (QStringList{"SQLD", "MFIELD", "DFIELD", "SQLD2", "MFIELD2", "DFIELD2"}.contains(name)) {
            // Emptying the cell removes the variable instead of storing an empty one.
            if (value.isEmpty())
                m_design.variables.remove(name);
            else
                m_design.variables.insert(name, value);
        } else ok = false;
    } else if (m_object < 0) {
        ReportBand& b = m_design.bands[m_band];
        if (name == QStringLiteral("Ad")) b.name = value;
        else if (name == QStringLiteral("Yükseklik")) ok = number(b.height);
        else if (name == QStringLiteral("Veri")) b.dataSource = value;
        else if (name == QStringLiteral("Koşul")) b.condition = value;
        else if (name == QStringLiteral("Kolon Sayısı")) b.columns = qMax(1, value.toInt());
        else if (name == QStringLiteral("Kolon Genişliği")) ok = number(b.columnWidth);
        else if (name == QStringLiteral("Kolon Arası")) ok = number(b.columnGap);
        else if (name == QStringLiteral("Görünür")) ok = flag(b.visible);
        else if (name == QStringLiteral("Yeni Sayfada")) ok = flag(b.startNewPage);
        else ok = false;
    } else {
        ReportObject& o = m_design.bands[m_band].objects[m_object];
        if (name == QStringLiteral("Ad")) o.name = value;
        else if (name == QStringLiteral("X")) ok = number(o.x);
        else if (name == QStringLiteral("Y")) ok = number(o.y);
        else if (name == QStringLiteral("Genişlik")) ok = number(o.w);
        else if (name == QStringLiteral("Yükseklik")) ok = number(o.h);
        else if (name == QStringLiteral("Metin")) o.text = value;
        else if (name == QStringLiteral("Biçim")) o.format = value;
        else if (name == QStringLiteral("Hizalama")) o.align = value;
        else if (name == QStringLiteral("Yazı Boyu")) ok = number(o.fontSize);
        else if (name == QStringLiteral("Kalın")) ok = flag(o.bold);
        else if (name == QStringLiteral("Çerçeve")) ok = flag(o.frame);
        else if (name == QStringLiteral("Dosya")) o.pictureFile = value;
        else if (name == QStringLiteral("Alan")) o.pictureField = value;
        else if (name == QStringLiteral("Barkod")) o.barcodeKind = value;
        else if (name == QStringLiteral("Grafik Türü")) o.chartKind = value;
        else if (name == QStringLiteral("Grafik Bandı")) o.chartBand = value;
        else if (name == QStringLiteral("Kategori")) o.chartCategory = value;
        else if (name == QStringLiteral("Değer")) o.chartValue = value;
        else ok = false;
    }
    // An unknown name or unreadable number returns false without refilling the views or starting
    // the preview.
    if (ok)
        changed();
    return ok;
}

void TFReportDesigner::changed()
{
    // The tree, page and table follow at once, while the preview waits for the timer because it
    // prepares the whole report again.
    rebuild();
    m_previewTimer->start();
}

void TFReportDesigner::rebuild()
{
    fillTree();
    fillScene();
    fillProperties();
}

void TFReportDesigner::fillTree()
{
    // clear() and setCurrentItem() both raise currentItemChanged. Without the flag that would call
    // select() halfway through and overwrite the selection being restored.
    m_filling = true;
    TVBantlar->clear();
    QTreeWidgetItem* page = new QTreeWidgetItem(TVBantlar, {QStringLiteral("Sayfa")});
    page->setData(0, Qt::UserRole, -1);
    page->setData(0, Qt::UserRole + 1, -1);
    // The page is the fallback, so something is current even when no band is selected.
    QTreeWidgetItem* current = page;
    for (int b = 0; b < m_design.bands.size(); ++b) {
        const ReportBand& band = m_design.bands[b];
        auto* bi = new QTreeWidgetItem(TVBantlar, {band.name + QStringLiteral(" (") + bandCaption(band.type) + QLatin1Char(')')});
        bi->setData(0, Qt::UserRole, b);
        bi->setData(0, Qt::UserRole + 1, -1);
        if (b == m_band && m_object < 0)
            current = bi;
        for (int o = 0; o < band.objects.size(); ++o) {
            const ReportObject& obj = band.objects[o];
            auto* oi = new QTreeWidgetItem(bi, {obj.name + QStringLiteral(": ") + (obj.text.isEmpty() ? objectCaption(obj.type) : obj.text)});
            oi->setData(0, Qt::UserRole, b);
            oi->setData(0, Qt::UserRole + 1, o);
            if (b == m_band && o == m_object)
                current = oi;
        }
        bi->setExpanded(true);
    }
    TVBantlar->setCurrentItem(current);
    m_filling = false;
}

// Draws the bands one below the other, multiplying millimetres by k to get scene units. For each
// band y moves on by a caption strip of 14 units, the band's height and a gap of 4. The scene is
// built anew each time, so pointers to its items must not be kept across a call.
void TFReportDesigner::fillScene()
{
    m_scene->clear();
    const double k = Scale;
    const double width = m_design.page.pageWidth() - m_design.page.marginLeft - m_design.page.marginRight;
    double y = 0;
    QFont small;
    small.setPointSizeF(7);
    for (int b = 0; b < m_design.bands.size(); ++b) {
        const ReportBand& band = m_design.bands[b];
        auto* caption = m_scene->addRect(0, y, width * k, 14, QPen(Qt::NoPen),
                                         b == m_band && m_object < 0 ? QColor(255, 210, 120) : QColor(215, 225, 240));
        auto* label = m_scene->addSimpleText(band.name + QStringLiteral(" - ") + bandCaption(band.type)
                                                 + (band.dataSource.isEmpty() ? QString() : QStringLiteral(" [") + band.dataSource + QLatin1Char(']')),
                                             small);
        label->setPos(3, y + 1);
        Q_UNUSED(caption)
        y += 14;
        const double bandWidth = band.columns > 1 && band.columnWidth > 0 ? band.columnWidth : width;
        m_scene->addRect(0, y, width * k, band.height * k, QPen(QColor(160, 160, 160)), Qt::white);
        // Marks where the first column ends in a band printed in several columns. Without a column
        // width of its own the band counts as full width, and the mark falls on the right edge.
        if (band.columns > 1)
            m_scene->addLine(bandWidth * k, y, bandWidth * k, y + band.height * k, QPen(Qt::DashLine));
        for (int o = 0; o < band.objects.size(); ++o) {
            const ReportObject& obj = band.objects[o];
            // A line has no height of its own, so it is drawn 1 mm high to give the mouse
            // something to hold.
            const double h = obj.type == ObjectType::Line ? 1.0 : obj.h;
            const double top = y;
            // The callback undoes the drawing: it takes off the band's top and divides by k. If k
            // were 4 and the top 14, an object at y 2 would be drawn at 22, and (22 - 14) / 4
            // gives 2 again. The values are captured by copy because the loop has moved on by the
            // time of the drag.
            auto* item = new ObjectItem(QRectF(obj.x * k, top + obj.y * k, obj.w * k, h * k),
                                        [this, b, o, top, k](const QRectF& r) {
                                            placeObject(b, o, QRectF(r.x() / k, (r.y() - top) / k, r.width() / k,
                                                                     r.height() / k));
                                        });
            const bool chosen = b == m_band && o == m_object;
            item->setPen(QPen(chosen ? QColor(220, 60, 20) : QColor(90, 120, 200), chosen ? 2 : 1));
            item->setBrush(chosen ? QColor(255, 240, 220) : QColor(235, 242, 255));
            m_scene->addItem(item);
            // The text is a child of the item, so it moves along with the rectangle during a drag
            // and is deleted with it.
            auto* text = new QGraphicsSimpleTextItem(obj.text.isEmpty() ? obj.name : obj.text, item);
            text->setFont(small);
            text->setPos(obj.x * k + 2, top + obj.y * k + 1);
        }
        y += band.height * k + 4;
    }
    m_scene->setSceneRect(0, 0, width * k + 10, y + 10);
}

void TFReportDesigner::fillProperties()
{
    // Filling the cells raises cellChanged, which would otherwise write each value straight back
    // into the design as an edit.
    m_filling = true;
    // The labels must match the names compared in setDesignProperty() letter for letter, since the
    // table hands them back as keys. A row added here needs its branch there, and otherwise typing
    // into it changes nothing.
    QList<QPair<QString, QString>> rows;
    auto num = [](double v) { return QString::number(v); };
    auto yes = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    if (m_band < 0) {
        const ReportPageSetup& p = m_design.page;
        rows = {{"Başlık", m_design.title}, {"Kağıt", p.paper}, {"Genişlik", num(p.width)}, {"Yükseklik", num(p.height)},
                {"Yatay", yes(p.landscape)}, {"Sol Kenar", num(p.marginLeft)}, {"Üst Kenar", num(p.marginTop)},
                {"Sağ Kenar", num(p.marginRight)}, {"Alt Kenar", num(p.marginBottom)}, {"Sorgu", m_design.query}};
        for (const char* v : {"SQLD", "MFIELD", "DFIELD", "SQLD2", "MFIELD2", "DFIELD2"})
            rows << qMakePair(QString::fromLatin1(v), m_design.variables.value(QLatin1String(v)));
    } else if (m_object < 0) {
        const ReportBand& b = m_design.bands[m_band];
        rows = {{"Ad", b.name}, {"Yükseklik", num(b.height)}, {"Veri", b.dataSource}, {"Koşul", b.condition},
                {"Kolon Sayısı", QString::number(b.columns)}, {"Kolon Genişliği", num(b.columnWidth)},
                {"Kolon Arası", num(b.columnGap)}, {"Görünür", yes(b.visible)}, {"Yeni Sayfada", yes(b.startNewPage)}};
    } else {
        const ReportObject& o = m_design.bands[m_band].objects[m_object];
        rows = {{"Ad", o.name}, {"X", num(o.x)}, {"Y", num(o.y)}, {"Genişlik", num(o.w)}, {"Yükseklik", num(o.h)},
                {"Metin", o.text}, {"Biçim", o.format}, {"Hizalama", o.align}, {"Yazı Boyu", num(o.fontSize)},
                {"Kalın", yes(o.bold)}, {"Çerçeve", yes(o.frame)}};
        // Rows that matter to one object type are added only for that type, although
        // setDesignProperty() accepts their names for any object.
        if (o.type == ObjectType::Picture)
            rows << qMakePair(QStringLiteral("Dosya"), o.pictureFile) << qMakePair(QStringLiteral("Alan"), o.pictureField);
        if (o.type == ObjectType::Barcode)
            rows << qMakePair(QStringLiteral("Barkod"), o.barcodeKind);
        if (o.type == ObjectType::Chart)
            rows << qMakePair(QStringLiteral("Grafik Türü"), o.chartKind) << qMakePair(QStringLiteral("Grafik Bandı"), o.chartBand)
                 << qMakePair(QStringLiteral("Kategori"), o.chartCategory) << qMakePair(QStringLiteral("Değer"), o.chartValue);
    }
    TBOzellik->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        auto* key = new QTableWidgetItem(rows[r].first);
        // The name cell is locked because its text is what identifies the property.
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        TBOzellik->setItem(r, 0, key);
        TBOzellik->setItem(r, 1, new QTableWidgetItem(rows[r].second));
    }
    m_filling = false;
}

void TFReportDesigner::fillFields()
{
    LBAlanlar->clear();
    // The fields come from the sources bound to the engine, so without an engine the list stays
    // empty. A source name with nothing bound to it is skipped.
    if (!m_engine)
        return;
    for (const QString& name : reportSourceNames()) {
        ReportDataSource* src = m_engine->source(name);
        if (!src)
            continue;
        src->rewind();
        for (const QString& c : src->columns())
            LBAlanlar->addItem(name + QLatin1Char('.') + c);
    }
}

void TFReportDesigner::refreshPreview()
{
    PreparedReport report;
    if (m_engine) {
        // The engine prepares the working copy and then gets its own design back, so a preview
        // does not leak unsaved edits into it. The bound data sources remain in place, and the
        // preview therefore shows real rows.
        const ReportDesign kept = m_engine->design;
        m_engine->design = m_design;
        report = m_engine->prepare();
        m_engine->design = kept;
    } else {
        // Without a caller's engine a temporary one prepares the design; this method binds no data
        // source to it.
        ReportEngine engine(m_design, sessionReportEnvironment(0));
        report = engine.prepare();
    }
    m_preview = renderReportPage(report, 0, 40);
    LOnizleme->setPixmap(QPixmap::fromImage(m_preview));
}

} // namespace morvian
