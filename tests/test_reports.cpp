// The report engine without a window or a database: amounts in words,
// groups and their sums, page numbers, labels, barcodes, charts, the design
// file and the outputs drawn from the page model.
#include "reports/Barcode.h"
#include "reports/ReportData.h"
#include "reports/ReportEngine.h"
#include "reports/ReportOutput.h"
#include "reports/Yaziyla.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace morvian;

namespace {

// Objects made here leave y at its default and are 5 high, so the bands built with them are at
// least 5 high. An omitted format stays empty and the value prints as the engine writes it by
// itself.
ReportObject textObject(const QString& name, double x, double w, const QString& text, const QString& format = {})
{
    ReportObject o;
    o.type = ObjectType::Text;
    o.name = name;
    o.x = x;
    o.w = w;
    o.h = 5;
    o.text = text;
    o.format = format;
    return o;
}

// Sets what the bands have in common. A data source, a group condition or label columns are set by
// the caller on the returned copy before it goes into a design.
ReportBand band(BandType type, const QString& name, double height, QList<ReportObject> objects = {})
{
    ReportBand b;
    b.type = type;
    b.name = name;
    b.height = height;
    b.objects = objects;
    return b;
}

// Stands in for a query result. The values of an inner list follow the order of the columns; the
// tests name the columns once and then fill the rows in that order.
SqlResult rows(const QStringList& columns, const QList<QVariantList>& data)
{
    SqlResult r;
    r.columns = columns;
    r.rows = data;
    return r;
}

// A list grouped by GRUP with group sums, a report total and page numbers.
ReportDesign groupedList()
{
    // The order of the bands matters to the callers: sumsAreExact reaches the summary as bands[4]
    // and its sum as objects[1]. A band put in before the summary, or an object before RS, means
    // changing those indexes too.
    ReportDesign d;
    // The bottom margin of 10 and the page footer's height of 6 come back as numbers in
    // groupSumsAndPageCount, where no other object may reach below page.height - 10 - 6. Change
    // them together.
    d.page.marginTop = d.page.marginBottom = 10;
    d.bands << band(BandType::PageHeader, "PageHeader1", 8, {textObject("Baslik", 0, 100, "Hareketler")});
    ReportBand gh = band(BandType::GroupHeader, "GroupHeader1", 6, {textObject("G", 0, 100, "Grup [GRUP]")});
    // The group breaks when the value of GRUP changes from one row to the next, so test rows come
    // with equal values next to each other.
    gh.condition = "GRUP";
    d.bands << gh;
    ReportBand m = band(BandType::MasterData, "MasterData1", 5,
                        {textObject("Ad", 0, 60, "[ADI]"), textObject("Tutar", 60, 40, "[TUTAR]", "#,##0.00")});
    // This name ties the band to its rows: the tests pass the same "frDB" to engine.bind before
    // they call prepare.
    m.dataSource = "frDB";
    d.bands << m;
    // The same expression [SUM(TUTAR)] stands in this footer, in the summary and in the page
    // footer. The band it sits in decides the range: the rows of the group, of the whole report or
    // of the page.
    d.bands << band(BandType::GroupFooter, "GroupFooter1", 6,
                    {textObject("GT", 0, 60, "Toplam [GRUP]"), textObject("GS", 60, 40, "[SUM(TUTAR)]", "#,##0.00"),
                     textObject("GC", 100, 20, "[COUNT()]")});
    d.bands << band(BandType::Summary, "Summary1", 6,
                    {textObject("RT", 0, 60, "Genel Toplam"), textObject("RS", 60, 40, "[SUM(TUTAR)]", "#,##0.00"),
                     textObject("RA", 100, 40, "[AVG(TUTAR)]", "#,##0.00"), textObject("RMIN", 140, 20, "[MIN(TUTAR)]"),
                     textObject("RMAX", 160, 20, "[MAX(TUTAR)]")});
    d.bands << band(BandType::PageFooter, "PageFooter1", 6,
                    {textObject("Sayfa", 0, 60, "Sayfa [Page#] / [TotalPages#]"),
                     textObject("SayfaToplam", 60, 40, "[SUM(TUTAR)]", "#,##0.00")});
    return d;
}

// Finds printed texts by the name of the design object that made them, in page order, one entry
// for each time the object was printed. The default page of -1 takes in the whole report; a page
// number counts from 0, and one past the end gives an empty list.
QStringList textsNamed(const PreparedReport& r, const QString& name, int page = -1)
{
    QStringList out;
    for (int p = 0; p < r.pages.size(); ++p) {
        if (page >= 0 && p != page)
            continue;
        for (const PagePrimitive& i : r.pages[p].items)
            if (i.objectName == name)
                out << i.text;
    }
    return out;
}

} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data feeds its rows to the slot
// of the same name. The slots share no fields: each builds its own design, rows and engine.
class TestReports : public QObject {
    Q_OBJECT
private slots:
    void yaziyla_data();
    void yaziyla();
    void groupSumsAndPageCount();
    void sumsAreExact();
    void pageFooterSumsPerPage();
    void labelsAcrossAndDown();
    void hiddenBandsAndFilledObjects();
    void moduleFunctions();
    void scriptIsNotRun();
    void barcodes();
    void charts_data();
    void charts();
    void designRoundTripAndOlderVersion();
    void outputs();
};

// The amounts are kept as text, so that 999999999999.99 and 0.995 reach Money::parse as written
// and do not pass through a double first.
void TestReports::yaziyla_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("words");
    // 1250 is bin (1000), ikiyüz (200) and elli (50), then the 50 cents follow "TL-" with their
    // own unit. The thousand is "Bin" without a leading "Bir", and the first letter alone is a
    // capital.
    QTest::newRow("1250.50") << "1250.50" << "Bin ikiyüz elli TL- elli KR";
    // Below one lira there are no words before the unit, so the text starts with "TL-" itself.
    QTest::newRow("0.75") << "0.75" << "TL- yetmiş beş KR";
    QTest::newRow("3000") << "3000" << "Üç bin TL";
    // The thousands after the millions keep their blank.
    QTest::newRow("1001000") << "1001000" << "Bir milyon bin TL";
    // 99.5 cents round to a whole lira.
    QTest::newRow("0.995") << "0.995" << "Bir TL";
    // The highest amount below a trillion, with each group of three digits filled. It fixes the
    // spelling: the hundreds are joined to their digit (dokuzyüz), tens and units stand apart.
    QTest::newRow("999999999999.99") << "999999999999.99"
                                     << "Dokuzyüz doksan dokuz milyar dokuzyüz doksan dokuz milyon dokuzyüz doksan dokuz "
                                        "bin dokuzyüz doksan dokuz TL- doksan dokuz KR";
    QTest::newRow("100") << "100" << "Yüz TL";
    QTest::newRow("1000") << "1000" << "Bin TL";
    // Turkish upper case of i is the dotted İ. An upper-casing that ignores the language would
    // give "Iki" and fail here.
    QTest::newRow("2000000000000") << "2000000000000" << "İki trilyon TL";
    // Zero has neither words nor cents; the bare unit is what remains.
    QTest::newRow("0") << "0" << "TL";
}

void TestReports::yaziyla()
{
    QFETCH(QString, amount);
    QFETCH(QString, words);
    // The parsed value is dereferenced without a check, so a new row in yaziyla_data needs an
    // amount that Money can parse.
    QCOMPARE(Yaziyla(*Money::parse(amount)), words);
}

// The sums can be followed by hand: group g holds 40 rows of g + 1.25. That gives 40 x 1.25 = 50,
// 40 x 2.25 = 90 and 40 x 3.25 = 130, together 270 over 120 rows, so the average is 2.25.
void TestReports::groupSumsAndPageCount()
{
    QList<QVariantList> data;
    // 3 groups; 40 rows each: more than one page.
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 40; ++i)
            data << QVariantList{QStringLiteral("G%1").arg(g), QStringLiteral("Üye %1").arg(i), QStringLiteral("%1.25").arg(g + 1)};
    ResultDataSource src(rows({"GRUP", "ADI", "TUTAR"}, data));
    ReportEngine engine(groupedList(), {});
    engine.bind("frDB", &src);
    const PreparedReport r = engine.prepare("Liste");
    // The engine reports trouble as notes and carries on, so an empty list is part of the result.
    // On failure the notes themselves are printed.
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
    // The 120 rows alone take 120 x 5 = 600 in height, before headers and footers. The page checks
    // below need a report that breaks over several pages.
    QVERIFY(r.pageCount() >= 3);
    // The amounts went in as text with a point ("1.25"); the format #,##0.00 prints them with a
    // decimal comma.
    QCOMPARE(textsNamed(r, "GS"), QStringList({"50,00", "90,00", "130,00"}));
    QCOMPARE(textsNamed(r, "GC"), QStringList({"40", "40", "40"}));
    QCOMPARE(textsNamed(r, "GT"), QStringList({"Toplam G0", "Toplam G1", "Toplam G2"}));
    QCOMPARE(textsNamed(r, "RS"), QStringList({"270,00"}));
    QCOMPARE(textsNamed(r, "RA"), QStringList({"2,25"}));
    // RMIN and RMAX have no format in the design, yet the decimal comma is expected here as well.
    QCOMPARE(textsNamed(r, "RMIN"), QStringList({"1,25"}));
    QCOMPARE(textsNamed(r, "RMAX"), QStringList({"3,25"}));
    // The total is known once the last page is laid out, while page 1 already has to show it. The
    // loop below therefore compares both numbers on each page.
    const QString n = QString::number(r.pageCount());
    const QStringList pages = textsNamed(r, "Sayfa");
    // Comes before the loop because a failed QCOMPARE leaves the test, which keeps pages[p] within
    // the list.
    QCOMPARE(pages.size(), r.pageCount());
    for (int p = 0; p < r.pageCount(); ++p)
        QCOMPARE(pages[p], QStringLiteral("Sayfa %1 / %2").arg(p + 1).arg(n));
    // The page header on every page; the group header before each group.
    QCOMPARE(textsNamed(r, "Baslik").size(), r.pageCount());
    // Three entries and no more: a group that runs on to the next page does not print its header a
    // second time.
    QCOMPARE(textsNamed(r, "G"), QStringList({"Grup G0", "Grup G1", "Grup G2"}));
    // Nothing runs into the page footer.
    for (const ReportPage& page : r.pages)
        for (const PagePrimitive& i : page.items)
            if (i.objectName != "Sayfa" && i.objectName != "SayfaToplam")
                QVERIFY(i.rect.bottom() <= page.height - 10 - 6 + 1e-6);
}

// The amounts go in as doubles here, not as text, so the engine has to turn 0.1 into an exact
// decimal before it adds.
void TestReports::sumsAreExact()
{
    // Ten thousand times 0.1 is 1000 exactly; a double sum is not.
    QList<QVariantList> data;
    for (int i = 0; i < 10000; ++i)
        data << QVariantList{"A", "x", 0.1};
    ResultDataSource src(rows({"GRUP", "ADI", "TUTAR"}, data));
    ReportDesign d = groupedList();
    // bands[4] is the summary and objects[1] its sum RS. Ten decimals bring out a drift that the
    // usual two decimals would round away.
    d.bands[4].objects[1].format = "0.0000000000";
    ReportEngine engine(d, {});
    engine.bind("frDB", &src);
    const PreparedReport r = engine.prepare();
    QCOMPARE(textsNamed(r, "RS"), QStringList({"1000,0000000000"}));
}

// With an amount of 1 in each row the sum of a page equals its number of rows. Counting the
// printed "Tutar" objects then gives the expected footer without knowing how many rows fit.
void TestReports::pageFooterSumsPerPage()
{
    QList<QVariantList> data;
    for (int i = 0; i < 100; ++i)
        data << QVariantList{"A", "x", 1};
    ResultDataSource src(rows({"GRUP", "ADI", "TUTAR"}, data));
    ReportEngine engine(groupedList(), {});
    engine.bind("frDB", &src);
    const PreparedReport r = engine.prepare();
    // Each page's footer sums the rows printed on that page.
    int total = 0;
    for (int p = 0; p < r.pageCount(); ++p) {
        int rowsOnPage = 0;
        for (const PagePrimitive& i : r.pages[p].items)
            if (i.objectName == "Tutar")
                ++rowsOnPage;
        // A page with 40 rows has to show "40,00", and exactly once. A sum that ran on over the
        // pages would fail from the second page with rows.
        QCOMPARE(textsNamed(r, "SayfaToplam", p), QStringList({QStringLiteral("%1,00").arg(rowsOnPage)}));
        total += rowsOnPage;
    }
    // The pages together hold the 100 rows, so none was lost or printed twice at a page break.
    QCOMPARE(total, 100);
}

// The numbers behind the checks: 3 x 70 = 210 fills the width, and 297 / 37 leaves room for 8
// rows. That makes 24 labels on a page, and 26 labels need a second one.
void TestReports::labelsAcrossAndDown()
{
    // A label sheet: 3 across, 70 x 37 mm, no margins.
    ReportDesign d;
    d.page.paper = "Custom";
    d.page.width = 210;
    d.page.height = 297;
    d.page.marginLeft = d.page.marginTop = d.page.marginRight = d.page.marginBottom = 0;
    // The object sits at x = 2 inside its label, and each column adds 70 to that. The band is as
    // high as one label.
    ReportBand m = band(BandType::MasterData, "MasterData1", 37, {textObject("Ad", 2, 60, "[ADI]")});
    m.columns = 3;
    m.columnWidth = 70;
    m.dataSource = "frDB";
    d.bands << m;
    QList<QVariantList> data;
    for (int i = 0; i < 26; ++i)
        data << QVariantList{QStringLiteral("Üye %1").arg(i)};
    ResultDataSource src(rows({"ADI"}, data));
    ReportEngine engine(d, {});
    engine.bind("frDB", &src);
    const PreparedReport r = engine.prepare();
    QCOMPARE(r.pageCount(), 2);   // 8 rows of 3 fit on a page: 24 labels
    // The pointers lead into the pages of r, which is const and lives to the end of the test, so
    // they stay valid.
    QList<const PagePrimitive*> labels;
    for (const ReportPage& p : r.pages)
        for (const PagePrimitive& i : p.items)
            labels << &i;
    QCOMPARE(labels.size(), 26);
    for (int i = 0; i < 26; ++i) {
        // The place on the sheet starts again on each page and runs across before it goes down.
        // Label 7 is column 1 of row 2, at left 72 and top 74; label 25 has place 1 on the second
        // page, at left 72 and top 0.
        const int onPage = i % 24;
        QCOMPARE(labels[i]->text, QStringLiteral("Üye %1").arg(i));
        QCOMPARE(labels[i]->rect.left(), 2 + (onPage % 3) * 70.0);
        // An integer division on purpose of the row number: places 0 to 2 give row 0, 3 to 5 give
        // row 1.
        QCOMPARE(labels[i]->rect.top(), (onPage / 3) * 37.0);
    }
}

// Hidden bands are matched by the name of the band, filled texts by the name of the object. The
// design has title bands alone, so no data source is bound.
void TestReports::hiddenBandsAndFilledObjects()
{
    ReportDesign d;
    d.bands << band(BandType::ReportTitle, "SubeHeader", 5, {textObject("SH", 0, 50, "Şube")});
    d.bands << band(BandType::ReportTitle, "Title", 5, {textObject("Unvan2", 0, 50, "tasarımdaki"), textObject("Kosullar", 50, 50, "x")});
    ReportEnvironment env;
    env.hiddenBands = {"SubeHeader"};
    // The given text takes the place of the designed one, "tasarımdaki", which must not show.
    env.filledTexts.insert("Unvan2", "Merkez Spa");
    ReportEngine engine(d, env);
    const PreparedReport r = engine.prepare();
    QVERIFY(textsNamed(r, "SH").isEmpty());
    QCOMPARE(textsNamed(r, "Unvan2"), QStringList({"Merkez Spa"}));
    // An object the module does not fill stays as designed.
    QCOMPARE(textsNamed(r, "Kosullar"), QStringList({"x"}));
}

// One row and one band, with an object for each kind of expression. Several objects lie over each
// other on the page, which does no harm since the results are read by object name.
void TestReports::moduleFunctions()
{
    ReportDesign d;
    // A variable of the design is written in a text like a column: [ACIKLAMA] is no column of the
    // bound rows and still has to resolve.
    d.variables.insert("ACIKLAMA", "Tahsilat");
    ReportBand m = band(BandType::MasterData, "MasterData1", 5,
                        {textObject("Y", 0, 150, "[Yaziyla(TUTAR)]"), textObject("U", 0, 20, "[USER]/[AktifUserID()]/[AktifSubeID()]"),
                         textObject("R", 0, 20, "[GetRecordId()] [AktifDonemYil()] [AktifDonemAy()] [AktifDonemFirmaID()]"),
                         textObject("M", 0, 20, "[SetMailExportInfo('a@b.c','Konu','Metin','')]"),
                         textObject("V", 0, 40, "[ACIKLAMA] [frDB.\"ADI\"] [<frDB.\"ADI\">]"),
                         textObject("D", 0, 40, "[TARIH]", "dd.mm.yyyy"), textObject("E", 0, 40, "[TUTAR * 2 - 1]", "#,##0.00")});
    m.dataSource = "frDB";
    d.bands << m;
    // The amount serves two objects: in words it is 1250 lira and 50 cents, and in the expression
    // 1250.5 x 2 - 1 = 2500.
    ResultDataSource src(rows({"ADI", "TUTAR", "TARIH"}, {{"Ayşe", 1250.5, QDate(2026, 3, 4)}}));
    QStringList mail;
    ReportEnvironment env;
    env.userCode = "ADMIN";
    env.userId = 7;
    env.branchId = "3";
    env.recordId = 42;
    // Captures the list by reference, so mail has to live as long as the engine can call the hook.
    // The design passes four arguments and the hook receives the first three.
    env.setMailInfo = [&](const QString& a, const QString& b, const QString& c) { mail << a << b << c; };
    ReportEngine engine(d, env);
    engine.bind("frDB", &src);
    const PreparedReport r = engine.prepare();
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
    QCOMPARE(textsNamed(r, "Y"), QStringList({"Bin ikiyüz elli TL- elli KR"}));
    QCOMPARE(textsNamed(r, "U"), QStringList({"ADMIN/7/3"}));
    // The record id comes from the environment. The three period values were not set there and
    // print as 0.
    QCOMPARE(textsNamed(r, "R"), QStringList({"42 0 0 0"}));
    QCOMPARE(textsNamed(r, "M"), QStringList({""}));
    // The call prints nothing, as the check above shows, but has to reach the hook. Exactly three
    // entries also mean that it is evaluated once for the one row.
    QCOMPARE(mail, QStringList({"a@b.c", "Konu", "Metin"}));
    // The variable, then the same column in two spellings: source with quoted field, and the same
    // in angle brackets.
    QCOMPARE(textsNamed(r, "V"), QStringList({"Tahsilat Ayşe Ayşe"}));
    QCOMPARE(textsNamed(r, "D"), QStringList({"04.03.2026"}));
    QCOMPARE(textsNamed(r, "E"), QStringList({"2.500,00"}));
}

// A script in a design and a function the engine does not know are both no reason to stop: the
// report is still prepared, and the notes say what was left out.
void TestReports::scriptIsNotRun()
{
    ReportDesign d;
    d.script = "procedure OnAfterPrint; begin end;";
    d.bands << band(BandType::ReportTitle, "T", 5, {textObject("X", 0, 20, "[Bilinmez(1)]")});
    ReportEngine engine(d, {});
    const PreparedReport r = engine.prepare();
    QVERIFY(r.notes.join('\n').contains("OnAfterPrint"));
    QVERIFY(r.notes.join('\n').contains("Bilinmeyen işlev: Bilinmez"));
}

void TestReports::barcodes()
{
    QString full;
    const QString ean = ean13Pattern("400638133393", &full);
    // Twelve digits get their check digit added. The digits in odd places sum to 20, those in even
    // places to 23, and 20 + 3 x 23 = 89 needs 1 to reach 90.
    QCOMPARE(full, QString("4006381333931"));
    // 95 modules: 3 for the left guard, 6 x 7 digits, 5 for the middle guard, 6 x 7 digits and 3
    // for the right guard.
    QCOMPARE(ean.size(), 95);
    QVERIFY(ean.startsWith("101") && ean.endsWith("101"));
    QVERIFY(ean13Pattern("4006381333932").isEmpty());   // wrong check digit
    // Thirteen digits are accepted when the last one is the right check digit.
    QVERIFY(!ean13Pattern("4006381333931").isEmpty());
    // Code 128 B: start, one symbol per character, check, stop (13 modules).
    const QString c = code128Pattern("UYE-0042");
    // "UYE-0042" has 8 characters, so 10 symbols of 11 modules and the stop give 110 + 13 = 123.
    QCOMPARE(c.size(), 11 * (1 + 8 + 1) + 13);
    QVERIFY(c.startsWith("11010010000"));                 // start B
    QVERIFY(c.endsWith("1100011101011"));                 // stop
    // The letter is outside the characters of Code 128 B. The answer is an empty pattern, not a
    // code with a letter replaced.
    QVERIFY(code128Pattern("ğ").isEmpty());
}

void TestReports::charts_data()
{
    QTest::addColumn<QString>("value");       // the chart's value expression
    QTest::addColumn<QString>("placedIn");    // the band the chart sits in
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("values");
    // The two rows of B add up to 1.25 + 2.5 = 3.75. B stays in front of A because it came first;
    // the labels are not sorted.
    QTest::newRow("sums per group, in the order they came") << "[TUTAR]" << "Summary1" << QStringList{"B", "A", "C"}
                                                            << QList<double>{3.75, 4.5, 0.1};
    // An empty value expression turns the chart into a count of rows: 2 for B, 1 each for A and C.
    QTest::newRow("rows counted without a value") << "" << "Summary1" << QStringList{"B", "A", "C"} << QList<double>{2, 1, 1};
    // Before the rows it has seen none; a group footer has seen the rows so far.
    QTest::newRow("in the title: nothing yet") << "" << "ReportTitle1" << QStringList{} << QList<double>{};
    // The first footer closes group B after its two rows, so its chart knows neither A nor C yet.
    QTest::newRow("in a group footer: the rows so far") << "" << "GroupFooter1" << QStringList{"B"} << QList<double>{2};
}

// The design goes through JSON before it is run, and the engine gets the copy read back. A chart
// property lost in saving would therefore show in the drawn chart too.
void TestReports::charts()
{
    QFETCH(QString, value);
    QFETCH(QString, placedIn);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, values);
    ReportDesign d = groupedList();
    // The title band is put in front in each case, also when the chart sits elsewhere. That shifts
    // the indexes, so the bands are looked up by name from here on.
    d.bands.prepend(band(BandType::ReportTitle, "ReportTitle1", 40));
    ReportObject chart;
    chart.type = ObjectType::Chart;
    chart.name = "Grafik";
    chart.w = 90;
    chart.h = 35;
    chart.text = "Gruplar";
    chart.chartKind = "pie";
    chart.chartCategory = "[GRUP]";
    chart.chartValue = value;
    // The chart is 35 high and the bands of groupedList are at most 8, hence the new height.
    d.band(placedIn)->height = 40;
    d.band(placedIn)->objects << chart;
    ReportDesign back;
    QVERIFY(ReportDesign::fromJson(d.toJson(), back));
    QCOMPARE(back.band(placedIn)->objects.last().chartCategory, QStringLiteral("[GRUP]"));
    QCOMPARE(back.band(placedIn)->objects.last().chartKind, QStringLiteral("pie"));
    ResultDataSource src(rows({"GRUP", "ADI", "TUTAR"}, {{"B", "x", 1.25}, {"B", "y", 2.5}, {"A", "z", 4.5}, {"C", "w", 0.1}}));
    ReportEngine engine(back, {});
    engine.bind("frDB", &src);
    const PreparedReport r = engine.prepare("Grafik");
    // A chart in the group footer is printed once per group, each with more rows behind it. The
    // expected values belong to the first one, charts[0].
    QList<const PagePrimitive*> charts;
    for (const PagePrimitive& p : r.pages[0].items)
        if (p.kind == PagePrimitive::Chart)
            charts << &p;
    QVERIFY(!charts.isEmpty());
    QCOMPARE(charts[0]->text, QStringLiteral("Gruplar"));
    QCOMPARE(charts[0]->chartLabels, labels);
    QCOMPARE(charts[0]->chartValues, values);
    // Drawn into the page: the chart's pixels are not all white.
    const QImage page = renderReportPage(r, 0, 60);
    // The chart's rectangle is in millimetres and the page was drawn at 60 dots per inch, hence 60
    // / 25.4. A width of 90 becomes 212 pixels.
    const QRect at(int(charts[0]->rect.x() * 60 / 25.4), int(charts[0]->rect.y() * 60 / 25.4),
                   int(charts[0]->rect.width() * 60 / 25.4), int(charts[0]->rect.height() * 60 / 25.4));
    // Looks at every second pixel in both directions. The chart in the title has no values and
    // must pass as well, so a chart without data still leaves some ink.
    int inked = 0;
    for (int y = at.top(); y < at.bottom(); y += 2)
        for (int x = at.left(); x < at.right(); x += 2)
            inked += page.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY(inked > 10);
}

// Checks both directions of the file format: what is written now reads back the same, and an older
// file is brought up to the current form while it is read.
void TestReports::designRoundTripAndOlderVersion()
{
    const ReportDesign d = groupedList();
    ReportDesign back;
    QString error;
    QVERIFY2(ReportDesign::fromJson(d.toJson(), back, &error), qPrintable(error));
    // Compares the two texts, so whatever toJson writes has to be read back to the same value.
    QCOMPARE(back.toJson(), d.toJson());
    QVERIFY(d.toJson().contains("\"version\": 2"));
    // Version 1: the page at the top level, objects by left/top/width/height.
    const QByteArray v1 = R"({"version": 1, "paper": "A5", "orientation": "landscape", "margin": 5,
        "bands": [{"type": "masterData", "name": "M", "height": 9,
                   "objects": [{"type": "text", "name": "T", "left": 3, "top": 2, "width": 40, "height": 6, "text": "[ADI]"}]}]})";
    ReportDesign old;
    QVERIFY2(ReportDesign::fromJson(v1, old, &error), qPrintable(error));
    // A5 is 148 x 210 upright. Landscape swaps the sides, so the page functions give 210 x 148.
    QCOMPARE(old.page.pageWidth(), 210.0);
    QCOMPARE(old.page.pageHeight(), 148.0);
    QCOMPARE(old.page.marginLeft, 5.0);
    // The old keys left and width end up in x and w.
    QCOMPARE(old.bands[0].objects[0].x, 3.0);
    QCOMPARE(old.bands[0].objects[0].w, 40.0);
    // After reading, the design counts as current; nothing else has to deal with the older layout.
    QCOMPARE(old.version, ReportDesign::CurrentVersion);
    // A file from a later version is refused instead of being read in part.
    QVERIFY(!ReportDesign::fromJson(R"({"version": 99, "bands": []})", old, &error));
    QVERIFY(!ReportDesign::fromJson("not json", old, &error));
}

// One prepared report is written by each output, so the file checks below all refer to the same
// pages and sums.
void TestReports::outputs()
{
    QList<QVariantList> data;
    // 90 rows of height 5 take 450, more than one page. The check for a second picture further
    // down depends on it.
    for (int i = 0; i < 90; ++i)
        data << QVariantList{"G", QStringLiteral("Üye %1").arg(i), 2};
    ResultDataSource src(rows({"GRUP", "ADI", "TUTAR"}, data));
    ReportEngine engine(groupedList(), {});
    engine.bind("frDB", &src);
    const PreparedReport r = engine.prepare("Liste");
    QTemporaryDir dir;
    QString error;
    // The list of kinds comes from the program, so a newly added one is tried here without a
    // change. The checks after the loop read the files it left in the folder.
    for (const QString& ext : reportFileExtensions()) {
        const QString path = dir.filePath("out." + ext);
        QVERIFY2(writeReportFile(r, path, &error), qPrintable(error));
        QVERIFY(QFileInfo(path).size() > 0);
    }
    QFile pdf(dir.filePath("out.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray pdfBytes = pdf.readAll();
    QVERIFY(pdfBytes.startsWith("%PDF"));
    // The text "/Type /Page" is also found inside "/Type /Pages", the node of the page tree. With
    // 3 pages and one such node the count is 4 - 1 = 3.
    QCOMPARE(int(pdfBytes.count("/Type /Page") - pdfBytes.count("/Type /Pages")), r.pageCount());
    // A picture holds one page, so the pages after the first get their number in the file name.
    QVERIFY(QFile::exists(dir.filePath("out-2.png")));
    const QImage png(dir.filePath("out.png"));
    // The page is 210 mm wide and drawn at 150 dots per inch: 210 x 150 / 25.4 = 1240.2, rounded
    // up to 1241.
    QCOMPARE(png.width(), int(std::ceil(210 * 150 / 25.4)));
    QFile csv(dir.filePath("out.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString csvText = QString::fromUtf8(csv.readAll());
    // The fields are parted by a semicolon because the comma is taken by the decimals.
    QVERIFY(csvText.contains("Üye 5;2,00"));
    // 90 rows of 2 give 180.
    QVERIFY(csvText.contains(QStringLiteral("Genel Toplam;180,00")));
    QFile txt(dir.filePath("out.txt"));
    QVERIFY(txt.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(txt.readAll()).contains(QStringLiteral("Sayfa 1 / %1").arg(r.pageCount())));
    // A kind that is not offered is refused, not written in some other format.
    QVERIFY(!writeReportFile(r, dir.filePath("out.doc"), &error));
    // A printer nobody has. The call must fail and name it, and not fall back to another printer.
    QVERIFY(!printReport(r, "Böyle Bir Yazıcı Yok", &error));
    QVERIFY(error.contains("Böyle Bir Yazıcı Yok"));
}

// Supplies main for this test program. The moc file is included below it because the class with
// Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestReports)
#include "test_reports.moc"
