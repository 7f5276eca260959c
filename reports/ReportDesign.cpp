/*
 * Converts report designs between their in-memory form and JSON files. Writing goes from the
 * design to its bands to their objects, leaving out many settings that equal their defaults;
 * reading walks the same tree and fills the gaps with those defaults. Two name tables tie the band
 * and object types to the words used in the files, in both directions. Reading accepts the older
 * version 1 layout and converts it on the way in, so the rest of the program sees one shape, and
 * writing uses the current version. Failures return false, with a message when the caller passed
 * an error string.
 */
#include "ReportDesign.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace morvian {

namespace {

// One entry of a table that pairs a word in the design file with an enum value, held as int so
// that both enums can share the lookups below.
struct Named {
    const char* name;
    int value;
};

// These words are stored in design files: renaming one makes existing files unreadable, as an
// unknown band type refuses the whole file. A new BandType needs an entry here, or it is written
// with an empty type that cannot be read back.
const Named kBandNames[] = {
    {"reportTitle", int(BandType::ReportTitle)}, {"pageHeader", int(BandType::PageHeader)},
    {"columnHeader", int(BandType::ColumnHeader)}, {"masterData", int(BandType::MasterData)},
    {"detailData", int(BandType::DetailData)}, {"groupHeader", int(BandType::GroupHeader)},
    {"groupFooter", int(BandType::GroupFooter)}, {"child", int(BandType::Child)},
    {"summary", int(BandType::Summary)}, {"pageFooter", int(BandType::PageFooter)},
};
const Named kObjectNames[] = {
    {"text", int(ObjectType::Text)}, {"picture", int(ObjectType::Picture)}, {"line", int(ObjectType::Line)},
    {"rect", int(ObjectType::Rect)}, {"barcode", int(ObjectType::Barcode)},
    {"fieldColumns", int(ObjectType::FieldColumns)}, {"chart", int(ObjectType::Chart)},
};

// An empty string means that the value has no entry in the table.
template <size_t N>
QString nameOf(const Named (&table)[N], int v)
{
    for (const Named& n : table)
        if (n.value == v)
            return QString::fromLatin1(n.name);
    return QString();
}

// Letter case is ignored, so "MasterData" finds masterData. out is left alone when nothing
// matches.
template <size_t N>
bool valueOf(const Named (&table)[N], const QString& name, int& out)
{
    for (const Named& n : table)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            out = n.value;
            return true;
        }
    return false;
}

// The box is written in full; most other settings appear only when they differ from a default
// object. objectFromJson must fall back on the same defaults, so changing a default in
// ReportObject also changes what existing files without that key mean.
QJsonObject objectToJson(const ReportObject& o)
{
    QJsonObject j;
    j[QStringLiteral("type")] = objectTypeName(o.type);
    j[QStringLiteral("name")] = o.name;
    j[QStringLiteral("x")] = o.x;
    j[QStringLiteral("y")] = o.y;
    j[QStringLiteral("w")] = o.w;
    j[QStringLiteral("h")] = o.h;
    const ReportObject d;
    if (!o.text.isEmpty())
        j[QStringLiteral("text")] = o.text;
    if (!o.format.isEmpty())
        j[QStringLiteral("format")] = o.format;
    if (o.align != d.align)
        j[QStringLiteral("align")] = o.align;
    if (!o.fontFamily.isEmpty())
        j[QStringLiteral("font")] = o.fontFamily;
    if (o.fontSize != d.fontSize)
        j[QStringLiteral("fontSize")] = o.fontSize;
    if (o.bold)
        j[QStringLiteral("bold")] = true;
    if (o.italic)
        j[QStringLiteral("italic")] = true;
    if (o.frame)
        j[QStringLiteral("frame")] = true;
    if (o.wrap)
        j[QStringLiteral("wrap")] = true;
    if (o.lineWidth != d.lineWidth)
        j[QStringLiteral("lineWidth")] = o.lineWidth;
    if (o.fill.isValid())
        j[QStringLiteral("fill")] = o.fill.name();
    if (!o.pictureFile.isEmpty())
        j[QStringLiteral("file")] = o.pictureFile;
    if (!o.pictureField.isEmpty())
        j[QStringLiteral("field")] = o.pictureField;
    // Barcode settings are written for barcodes alone, even at their defaults; other objects read
    // back with the default kind and showText on.
    if (o.type == ObjectType::Barcode) {
        j[QStringLiteral("barcode")] = o.barcodeKind;
        j[QStringLiteral("showText")] = o.showBarcodeText;
    }
    if (o.type == ObjectType::Chart) {
        j[QStringLiteral("chart")] = o.chartKind;
        if (!o.chartBand.isEmpty())
            j[QStringLiteral("band")] = o.chartBand;
        j[QStringLiteral("category")] = o.chartCategory;
        if (!o.chartValue.isEmpty())
            j[QStringLiteral("value")] = o.chartValue;
    }
    return j;
}

// o must come in freshly constructed: its own values are the fallbacks for size, alignment, font
// size, line width and the barcode and chart kinds. An unknown type fails before o is touched.
bool objectFromJson(const QJsonObject& j, int version, ReportObject& o, QString* error)
{
    int t = 0;
    if (!valueOf(kObjectNames, j.value(QStringLiteral("type")).toString(), t)) {
        if (error)
            *error = QStringLiteral("Bilinmeyen nesne türü: ") + j.value(QStringLiteral("type")).toString();
        return false;
    }
    o.type = ObjectType(t);
    o.name = j.value(QStringLiteral("name")).toString();
    // Version 1 named the box left/top/width/height.
    const bool v1 = version < 2;
    // A missing position reads as 0, while a missing size keeps the object's default, so such an
    // object does not shrink to nothing.
    o.x = j.value(v1 ? QStringLiteral("left") : QStringLiteral("x")).toDouble();
    o.y = j.value(v1 ? QStringLiteral("top") : QStringLiteral("y")).toDouble();
    o.w = j.value(v1 ? QStringLiteral("width") : QStringLiteral("w")).toDouble(o.w);
    o.h = j.value(v1 ? QStringLiteral("height") : QStringLiteral("h")).toDouble(o.h);
    o.text = j.value(QStringLiteral("text")).toString();
    o.format = j.value(QStringLiteral("format")).toString();
    o.align = j.value(QStringLiteral("align")).toString(o.align);
    o.fontFamily = j.value(QStringLiteral("font")).toString();
    o.fontSize = j.value(QStringLiteral("fontSize")).toDouble(o.fontSize);
    o.bold = j.value(QStringLiteral("bold")).toBool();
    o.italic = j.value(QStringLiteral("italic")).toBool();
    o.frame = j.value(QStringLiteral("frame")).toBool();
    o.wrap = j.value(QStringLiteral("wrap")).toBool();
    o.lineWidth = j.value(QStringLiteral("lineWidth")).toDouble(o.lineWidth);
    // Without the key the colour is left as constructed; objectToJson in turn writes it only when
    // it is valid.
    if (j.contains(QStringLiteral("fill")))
        o.fill = QColor(j.value(QStringLiteral("fill")).toString());
    o.pictureFile = j.value(QStringLiteral("file")).toString();
    o.pictureField = j.value(QStringLiteral("field")).toString();
    o.barcodeKind = j.value(QStringLiteral("barcode")).toString(o.barcodeKind);
    o.showBarcodeText = j.value(QStringLiteral("showText")).toBool(true);
    o.chartKind = j.value(QStringLiteral("chart")).toString(o.chartKind);
    o.chartBand = j.value(QStringLiteral("band")).toString();
    o.chartCategory = j.value(QStringLiteral("category")).toString();
    o.chartValue = j.value(QStringLiteral("value")).toString();
    return true;
}

} // namespace

QString bandTypeName(BandType t) { return nameOf(kBandNames, int(t)); }
bool bandTypeFromName(const QString& name, BandType& out)
{
    int v = 0;
    if (!valueOf(kBandNames, name, v))
        return false;
    out = BandType(v);
    return true;
}
QString objectTypeName(ObjectType t) { return nameOf(kObjectNames, int(t)); }
bool objectTypeFromName(const QString& name, ObjectType& out)
{
    int v = 0;
    if (!valueOf(kObjectNames, name, v))
        return false;
    out = ObjectType(v);
    return true;
}

// Sizes are portrait, in millimetres, with landscape kept as a separate flag. For an unknown name
// width and height stay as they were, which both callers use to keep values set beforehand.
bool paperSize(const QString& paper, double& width, double& height)
{
    static const struct {
        const char* name;
        double w, h;
    } kPapers[] = {{"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"A6", 105, 148},
                   {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}, {"DL", 110, 220}, {"C5", 162, 229}};
    for (const auto& p : kPapers)
        if (paper.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            width = p.w;
            height = p.h;
            return true;
        }
    return false;
}

// Ignores case and returns the first band of that name, or null. The pointer leads into bands, so
// adding or removing bands can leave it dangling.
ReportBand* ReportDesign::band(const QString& name)
{
    for (ReportBand& b : bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

const ReportBand* ReportDesign::band(const QString& name) const
{
    return const_cast<ReportDesign*>(this)->band(name);
}

QByteArray ReportDesign::toJson() const
{
    QJsonObject root;
    root[QStringLiteral("version")] = CurrentVersion;
    if (!title.isEmpty())
        root[QStringLiteral("title")] = title;
    QJsonObject p;
    // The measures are written even for a named paper, but fromJson uses them only when
    // paperSize() does not know the name.
    p[QStringLiteral("paper")] = page.paper;
    p[QStringLiteral("width")] = page.width;
    p[QStringLiteral("height")] = page.height;
    p[QStringLiteral("orientation")] = page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    // Left, top, right, bottom: fromJson reads the four by position, so the order must match
    // there.
    p[QStringLiteral("margins")] = QJsonArray{page.marginLeft, page.marginTop, page.marginRight, page.marginBottom};
    root[QStringLiteral("page")] = p;
    if (!variables.isEmpty()) {
        QJsonObject v;
        for (auto it = variables.begin(); it != variables.end(); ++it)
            v[it.key()] = it.value();
        root[QStringLiteral("variables")] = v;
    }
    if (!query.isEmpty())
        root[QStringLiteral("query")] = query;
    if (!script.isEmpty())
        root[QStringLiteral("script")] = script;
    QJsonArray bs;
    for (const ReportBand& b : bands) {
        QJsonObject jb;
        jb[QStringLiteral("type")] = bandTypeName(b.type);
        jb[QStringLiteral("name")] = b.name;
        jb[QStringLiteral("height")] = b.height;
        if (!b.visible)
            jb[QStringLiteral("visible")] = false;
        if (!b.dataSource.isEmpty())
            jb[QStringLiteral("dataSource")] = b.dataSource;
        if (!b.condition.isEmpty())
            jb[QStringLiteral("condition")] = b.condition;
        // A band with one column leaves out its column width and gap, which then read back as 0.
        if (b.columns > 1) {
            jb[QStringLiteral("columns")] = b.columns;
            jb[QStringLiteral("columnWidth")] = b.columnWidth;
            jb[QStringLiteral("columnGap")] = b.columnGap;
        }
        if (b.startNewPage)
            jb[QStringLiteral("startNewPage")] = true;
        QJsonArray os;
        for (const ReportObject& o : b.objects)
            os.append(objectToJson(o));
        jb[QStringLiteral("objects")] = os;
        bs.append(jb);
    }
    root[QStringLiteral("bands")] = bs;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Everything is read into a local design and copied to out at the very end, so a file that fails
// halfway leaves the caller's design as it was.
bool ReportDesign::fromJson(const QByteArray& data, ReportDesign& out, QString* error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &pe);
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("Dizayn dosyası okunamadı: ") + pe.errorString();
        return false;
    }
    const QJsonObject root = doc.object();
    ReportDesign d;
    // A file without a version number counts as version 1 and is read with the old layout.
    d.version = root.value(QStringLiteral("version")).toInt(1);
    // A newer file is refused rather than read in part, since saving it again would drop whatever
    // this code does not know.
    if (d.version > CurrentVersion) {
        if (error)
            *error = QStringLiteral("Dizayn dosyası bu programdan yeni bir sürümle yazılmış (sürüm %1).").arg(d.version);
        return false;
    }
    d.title = root.value(QStringLiteral("title")).toString();
    if (d.version < 2) {
        // Version 1 kept the page at the top level and one margin for all sides.
        d.page.paper = root.value(QStringLiteral("paper")).toString(QStringLiteral("A4"));
        // The result is not checked: for an unknown paper name the page keeps the size it was
        // constructed with.
        paperSize(d.page.paper, d.page.width, d.page.height);
        d.page.landscape = root.value(QStringLiteral("orientation")).toString() == QLatin1String("landscape");
        const double m = root.value(QStringLiteral("margin")).toDouble(10);
        d.page.marginLeft = d.page.marginTop = d.page.marginRight = d.page.marginBottom = m;
    } else {
        const QJsonObject p = root.value(QStringLiteral("page")).toObject();
        d.page.paper = p.value(QStringLiteral("paper")).toString(QStringLiteral("A4"));
        double w = 210, h = 297;
        // A known name wins over stored measures: "A4" with a width of 100 still gives 210 x 297.
        // A name not in the table, stored with 80 x 200, gives 80 x 200, and a measure missing
        // there falls back to that of A4.
        if (!paperSize(d.page.paper, w, h)) {
            w = p.value(QStringLiteral("width")).toDouble(210);
            h = p.value(QStringLiteral("height")).toDouble(297);
        }
        d.page.width = w;
        d.page.height = h;
        d.page.landscape = p.value(QStringLiteral("orientation")).toString() == QLatin1String("landscape");
        const QJsonArray m = p.value(QStringLiteral("margins")).toArray();
        // A list that is missing or does not have exactly four entries leaves the default margins
        // in place.
        if (m.size() == 4) {
            d.page.marginLeft = m[0].toDouble();
            d.page.marginTop = m[1].toDouble();
            d.page.marginRight = m[2].toDouble();
            d.page.marginBottom = m[3].toDouble();
        }
    }
    // Custom measures come straight from the file, so a zero or negative one is stopped here,
    // before a page without area gets into a design.
    if (d.page.width <= 0 || d.page.height <= 0) {
        if (error)
            *error = QStringLiteral("Sayfa boyutu geçersiz.");
        return false;
    }
    const QJsonObject vars = root.value(QStringLiteral("variables")).toObject();
    // Names are stored in upper case, so those that differ only in case become one variable.
    // Values are expected as JSON strings; a bare number reads as empty text.
    for (auto it = vars.begin(); it != vars.end(); ++it)
        d.variables.insert(it.key().toUpper(), it.value().toString());
    d.query = root.value(QStringLiteral("query")).toString();
    d.script = root.value(QStringLiteral("script")).toString();
    for (const QJsonValue& vb : root.value(QStringLiteral("bands")).toArray()) {
        const QJsonObject jb = vb.toObject();
        ReportBand b;
        // One unknown band type fails the whole file; skipping the band would lose it for good at
        // the next save.
        if (!bandTypeFromName(jb.value(QStringLiteral("type")).toString(), b.type)) {
            if (error)
                *error = QStringLiteral("Bilinmeyen bant türü: ") + jb.value(QStringLiteral("type")).toString();
            return false;
        }
        b.name = jb.value(QStringLiteral("name")).toString();
        b.height = jb.value(QStringLiteral("height")).toDouble(b.height);
        b.visible = jb.value(QStringLiteral("visible")).toBool(true);
        b.dataSource = jb.value(QStringLiteral("dataSource")).toString();
        b.condition = jb.value(QStringLiteral("condition")).toString();
        // At least one column: a 0 or -3 in the file becomes 1, so code that divides by the count
        // or loops over it has something to work with.
        b.columns = qMax(1, jb.value(QStringLiteral("columns")).toInt(1));
        b.columnWidth = jb.value(QStringLiteral("columnWidth")).toDouble();
        b.columnGap = jb.value(QStringLiteral("columnGap")).toDouble();
        b.startNewPage = jb.value(QStringLiteral("startNewPage")).toBool();
        for (const QJsonValue& vo : jb.value(QStringLiteral("objects")).toArray()) {
            ReportObject o;
            // The file's own version is passed down because version 1 objects use other names for
            // their box. error already holds the object's message when this fails.
            if (!objectFromJson(vo.toObject(), d.version, o, error))
                return false;
            b.objects << o;
        }
        d.bands << b;
    }
    // The old layout has been converted by now, so the design is marked current; this must come
    // after the band loop, which still needs the version read from the file.
    d.version = CurrentVersion;
    out = d;
    return true;
}

bool ReportDesign::load(const QString& path, ReportDesign& out, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 Dosyası Bulunamadı").arg(path);
        return false;
    }
    return fromJson(f.readAll(), out, error);
}

bool ReportDesign::save(const QString& path, QString* error) const
{
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and commit() puts it in place of the old one, so a
    // failed write leaves the previous design intact. The conditions run in order, and commit() is
    // reached only after the file was opened and written.
    if (!f.open(QIODevice::WriteOnly) || f.write(toJson()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace morvian
