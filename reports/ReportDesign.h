#pragma once
// A report design: pages, bands and the objects on them, kept as JSON text
// (diffable, one object per line group) with a version number. Designs of an
// older version are read and written back in the current one. Lengths are
// millimetres from the band's top-left corner.
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace morvian {

enum class BandType {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    MasterData,
    DetailData,
    GroupHeader,
    GroupFooter,
    Child,
    Summary,
    PageFooter,
};

enum class ObjectType { Text, Picture, Line, Rect, Barcode, FieldColumns, Chart };

struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name;
    double x = 0, y = 0, w = 20, h = 5;
    // Text: fixed text with [field] and [expression] parts. Barcode: the
    // value to encode (same notation). Picture: unused.
    QString text;
    QString format;          // display format of the values ("#,##0.00", "dd.mm.yyyy")
    QString align = QStringLiteral("left");   // left, center, right
    QString fontFamily;
    double fontSize = 9;
    bool bold = false;
    bool italic = false;
    bool frame = false;      // a rectangle around the text
    bool wrap = false;
    double lineWidth = 0.2;  // lines, rectangles and frames (mm)
    QColor fill;             // rectangles; invalid: none
    // Picture: from a file (below the data folder, or absolute), a blob
    // field of the data, or a named picture the module fills (LOGO...).
    QString pictureFile;
    QString pictureField;
    QString barcodeKind = QStringLiteral("code128");   // code128, ean13
    bool showBarcodeText = true;
    // Chart: bars or a pie over the rows a data band prints before the
    // chart does (a chart in the summary sees every row): the rows are
    // grouped by the category expression and the value expression summed
    // per group (empty: the rows counted). The text is the chart's title.
    QString chartKind = QStringLiteral("bar");   // bar, pie
    QString chartBand;       // the data band's name; empty: the first master band
    QString chartCategory;   // e.g. "[UYELIKTIPI]"
    QString chartValue;      // e.g. "[SAYI]"
};

struct ReportBand {
    BandType type = BandType::MasterData;
    QString name;
    double height = 6;
    bool visible = true;
    QString dataSource;      // data bands: frDB, frDB2 ... frDB6
    QString condition;       // group header: the expression whose change starts a group
    int columns = 1;         // data bands: labels across the page
    double columnWidth = 0;  // 0: the printable width divided by columns
    double columnGap = 0;
    bool startNewPage = false;
    QList<ReportObject> objects;
};

struct ReportPageSetup {
    QString paper = QStringLiteral("A4");    // A4, A5, A3, Letter, Custom
    double width = 210, height = 297;        // portrait size (Custom: as given)
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    // The page as printed (orientation applied).
    double pageWidth() const { return landscape ? height : width; }
    double pageHeight() const { return landscape ? width : height; }
};

struct ReportDesign {
    static constexpr int CurrentVersion = 2;
    int version = CurrentVersion;
    QString title;
    ReportPageSetup page;
    QList<ReportBand> bands;
    // Design variables: SQLD, MFIELD, DFIELD, SQLD2 and any others the
    // texts use by name.
    QHash<QString, QString> variables;
    // A design that carries its own data: one SELECT run read-only (scheduled reports).
    QString query;
    // Script text of the platform the designs came from; kept, never run.
    QString script;

    ReportBand* band(const QString& name);
    const ReportBand* band(const QString& name) const;

    QByteArray toJson() const;
    // Reads the current and older versions; false with the reason on a
    // design that cannot be read (or is newer than this program).
    static bool fromJson(const QByteArray& data, ReportDesign& out, QString* error = nullptr);
    static bool load(const QString& path, ReportDesign& out, QString* error = nullptr);
    bool save(const QString& path, QString* error = nullptr) const;
};

QString bandTypeName(BandType t);
bool bandTypeFromName(const QString& name, BandType& out);
QString objectTypeName(ObjectType t);
bool objectTypeFromName(const QString& name, ObjectType& out);
// Paper names and their portrait sizes in millimetres.
bool paperSize(const QString& paper, double& width, double& height);

} // namespace morvian
