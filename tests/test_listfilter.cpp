// List filters: the grid's condition tree as bound SQL, run against real rows
// on both engines; sorting, periods, group tabs, branch filters and the
// branch check list.
#include "core/BranchFilter.h"
#include "core/ListFilter.h"
#include "core/TypedFilter.h"
#include "framework/BranchPicker.h"
#include "framework/TFLCSecim.h"
#include "support/TestDatabase.h"

#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;
using schema::FieldKind;

// Checks that what a user types, picks or ticks to narrow a list becomes the expected condition
// text and bound values, and that the database then returns the expected rows. initTestCase()
// fills one small set of tables, which the later tests only read, so the row ids in the
// expectations hold in any order of tests. fieldInfo() describes the columns to the filter code,
// forEngine() completes expected SQL that differs between engines, and ids() runs a finished
// filter. Date and text functions are tested without the database, and the check list dialog is
// driven through shownHook().
Q_DECLARE_METATYPE(FilterGroup)
Q_DECLARE_METATYPE(DatePeriod)

namespace {

using Op = FilterOperator;

// A tree with a single condition. v2 is the upper bound of a range; the other operators leave it
// as an invalid QVariant.
FilterGroup one(const QString& field, Op op, const QVariant& v, const QVariant& v2 = {})
{
    FilterGroup g;
    g.add(field, op, v, v2);
    return g;
}

// Expected dates go through the same conversion as the stored ones, so the tests do not depend on
// how a date is written in the database.
QVariant dbDate(int y, int m, int d) { return Dialect::toDb(QDate(y, m, d)); }

// The columns of the test list.
std::optional<FilterFieldInfo> fieldInfo(const QString& name)
{
    // Each branch below sets just what makes its column special; whatever it leaves alone keeps
    // the default of FilterFieldInfo.
    FilterFieldInfo i;
    i.field = name;
    if (name == "ADI" || name == "MADI1")
        i.kind = FieldKind::Text;
    else if (name == "AKTIF") {
        // A number used as yes or no. The flag makes the filter test against zero instead of
        // comparing with the typed number.
        i.kind = FieldKind::SmallInt;
        i.flag = true;
    } else if (name == "TARIH")
        i.kind = FieldKind::DateTime;
    else if (name == "SAAT") {
        // The same kind as TARIH; the display format is what makes this a time-of-day column,
        // compared without its date.
        i.kind = FieldKind::DateTime;
        i.displayFormat = "HH:MM";
    } else if (name == "TUTAR")
        i.kind = FieldKind::Money;
    else if (name == "TIPID")
        i.kind = FieldKind::Integer;
    else if (name == "TIPADI") {
        // A lookup column: the list's own table holds the key TIPID, and the text the user sees
        // and searches is ADI in LF_TIP.
        i.keyFields = "TIPID";
        i.lookupTable = "LF_TIP";
        i.lookupKeyFields = "TIPID";
        i.lookupResultField = "ADI";
    } else if (name == "BAD")
        i.field = "ADI;DROP";
    else if (name == "TIPKEY") {
        // As a window declares it: the key's own type, the text to search.
        i.field = "TIPID";
        i.kind = FieldKind::Integer;
        i.keyFields = "TIPID";
        i.lookupTable = "LF_TIP";
        i.lookupKeyFields = "TIPID";
        i.lookupResultField = "ADI";
    } else if (name == "BADLOOKUP") {
        // The key and result names are proper identifiers here, so the table name alone has to
        // make the filter drop the condition.
        i.keyFields = "TIPID";
        i.lookupTable = "LF_TIP WHERE 1=1";
        i.lookupKeyFields = "TIPID";
        i.lookupResultField = "ADI";
    } else
        return std::nullopt;
    // Reached for known names; an unknown one such as NOPE has already returned nothing, which
    // makes the filter skip its condition.
    return i;
}

// "U(X)" and "T(X)" in an expected text stand for the engine's upper-casing
// and time-of-day expressions.
QString forEngine(QString text, const Dialect& d)
{
    // The look-behind stops a match on the last letter of a longer name. Inside the brackets
    // stands one column name or a question mark, so "(U(ADI) LIKE U(?))" gives two matches, ADI
    // and ?, and the outer brackets stay as they are.
    static const QRegularExpression re(QStringLiteral("(?<![A-Z_])([UT])\\(([A-Z0-9_]+|\\?)\\)"));
    QString out;
    qsizetype last = 0;
    // Text between two matches is copied unchanged, and last remembers where the previous match
    // ended; the return adds the tail, so a text without a match comes back whole.
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += m.captured(1) == "U" ? d.upperExpr(m.captured(2)) : d.timeOfDayExpr(m.captured(2));
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

} // namespace

// The database exists from initTestCase() to cleanupTestCase(); t is null outside that span, so
// db() must not be called there.
class ListFilterTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    TMorvianDB& db() { return t->db(); }

    // The dialect writes the CREATE TABLE, so one declaration serves both engines. A failing
    // QVERIFY2 leaves just this helper: the failure is recorded, the caller goes on, and QtTest
    // runs no test function after a failed initTestCase().
    void createTable(const schema::TableDecl& decl)
    {
        const SqlResult r = db().exec(db().dialect().createTableSql(decl));
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // Values are bound, not pasted into the text, so Turkish letters and nulls need no quoting. On
    // failure the statement is shown beside the engine's message.
    void insert(const QString& sql, const QVariantList& binds)
    {
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message + " / " + sql));
    }
    // The ids of the rows of a table that pass a filter, "1,3".
    QString ids(const QString& table, const BoundFilter& f)
    {
        // An empty filter gets no WHERE at all and therefore returns each row of the table, which
        // is how the tests recognise a condition that was dropped.
        QString sql = "SELECT ID FROM " + table;
        if (!f.isEmpty())
            sql += " WHERE " + f.condition;
        // Without the ORDER BY the engine could return the rows in another order, and the joined
        // text would no longer compare.
        const SqlResult r = db().exec(sql + " ORDER BY ID", f.params);
        // The error comes back in place of the ids, so the caller's QCOMPARE fails and prints the
        // engine's message.
        if (!r.ok())
            return "error: " + r.error.message;
        QStringList out;
        for (const QVariantList& row : r.rows)
            out << row.value(0).toString();
        return out.join(',');
    }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        // Nothing below can work without a running database; a failure here ends the set-up and
        // keeps the tests from running.
        QVERIFY(t->started());
        using namespace schema;
        createTable({"LF_T",
                     {intF("ID"), textF("ADI", 50), textF("MADI1", 50), smallF("AKTIF"), dateF("TARIH"),
                      dateF("SAAT"), moneyF("TUTAR"), intF("TIPID")},
                     {}});
        createTable({"LF_TIP", {intF("TIPID"), textF("ADI", 50)}, {}});
        createTable({"LF_K", {intF("ID"), textF("SKODU", 50), intF("SUBEID")}, {}});
        const QString row = "INSERT INTO LF_T (ID, ADI, MADI1, AKTIF, TARIH, SAAT, TUTAR, TIPID) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
        // Nulls that still know their type: isNull() is true for both, but one is a text and the
        // other an integer.
        const QVariant nullText(QMetaType(QMetaType::QString)), nullInt(QMetaType(QMetaType::Int));
        const auto at = [](const QString& s) { return Dialect::toDb(QDateTime::fromString(s, "yyyy-MM-dd HH:mm")); };
        const auto time = [](const QString& hhmm) { return Dialect::toDb(QTime::fromString(hhmm, "HH:mm")); };
        // Rows 1 and 2 lie on either side of a midnight, 23:30 on 31 March and 00:00 on 1 April,
        // which shows whether a day's end is cut correctly. Their names begin with the same
        // letters in different case, and both rows 1 and 3 have the time 09:15.
        insert(row, {1, "ŞAHİN KAYA", "AHMET ŞAHİN", 1, at("2024-03-31 23:30"), time("09:15"), 1.5, 1});
        insert(row, {2, "şahinoğlu", "Can", 0, at("2024-04-01 00:00"), time("10:30"), 2, 2});
        // İNCE here and ISPANAK in row 5 differ in the dotted and the dotless capital I, which
        // Turkish treats as two letters.
        insert(row, {3, "İNCE", "Irmak İnce", 1, at("2024-03-30 12:00"), time("09:15"), 10.25, 2});
        // Nulls in the columns after ADI, apart from AKTIF, for the searches for nothing. The name
        // begins like the word False, so a text mistaken for a yes or no value would show.
        insert(row, {4, "Falsetto", nullText, 0, nullText, nullText, nullInt, nullInt});
        insert(row, {5, "ISPANAK", "Veli", 0, at("2024-05-02 08:00"), time("08:00"), 0, 1});
        insert("INSERT INTO LF_TIP (TIPID, ADI) VALUES (?, ?)", {1, "Üyelik"});
        insert("INSERT INTO LF_TIP (TIPID, ADI) VALUES (?, ?)", {2, "Spa"});
        // Branches A, B, AB and C; rows listing branch codes.
        for (const QString code : {"A", "B", "AB", "C"})
            insert("INSERT INTO SUBELER (SUBEKODU, SUBEADI) VALUES (?, ?)", {code, code + " Şubesi"});
        // The insert into SUBELER gives no SUBEID, so the id is looked up by the branch code
        // instead of being assumed.
        const QString k = "INSERT INTO LF_K (ID, SKODU, SUBEID) VALUES (?, ?, "
                          "(SELECT SUBEID FROM SUBELER WHERE SUBEKODU = ?))";
        insert(k, {1, ",A,C,", "A"});
        // An empty list of codes here and a null one in row 3: the code filter has to treat both
        // as belonging to any branch.
        insert(k, {2, "", "B"});
        insert(k, {3, nullText, "AB"});
        // AB contains the letter A but is another branch; a search for A must not find this row.
        insert(k, {4, ",AB,", "C"});
        insert(k, {5, ",B,", "B"});
    }
    void cleanupTestCase()
    {
        // The hook is shared and outlives a test, so it is emptied before the database goes.
        TFLCSecim::shownHook() = {};
        t.reset();
    }

    // ------------------------------------------------------- grid filter

    void gridFilter_data()
    {
        // The first two columns are the input. The condition is written in the shorthand of
        // forEngine(), params follow the order of the question marks, and rows are the ids left in
        // LF_T.
        QTest::addColumn<FilterGroup>("tree");
        QTest::addColumn<bool>("containsSearch");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("rows");

        // Both sides are upper-cased by the engine, so column and typed text follow the same rules
        // for letters.
        const QString like = "(U(ADI) LIKE U(?))";
        // "şahin%" becomes "ŞAHİN%" and so meets both "ŞAHİN KAYA" and "şahinoğlu".
        QTest::newRow("text is a beginning, Turkish case")
            << one("ADI", Op::Like, "şahin") << true << like << QVariantList{"şahin%"} << "1,2";
        // Upper-cased the Turkish way i is İ, so İNCE is found and ISPANAK is not. Equal on a text
        // also searches for a beginning.
        QTest::newRow("i finds İ, not I") << one("ADI", Op::Equal, "i") << true << like << QVariantList{"i%"} << "3";
        // A % typed in front is kept and another is added behind, which turns the search for a
        // beginning into a search anywhere in the text.
        QTest::newRow("leading % kept") << one("ADI", Op::Equal, "%kaya") << true << like
                                        << QVariantList{"%kaya%"} << "1";
        QTest::newRow("any operator on text becomes LIKE")
            << one("ADI", Op::Greater, "fal") << true << like << QVariantList{"fal%"} << "4";
        // No % is added here: "İnce" leaves out row 3 because its whole name matches, not just its
        // beginning.
        QTest::newRow("<> compares the whole text") << one("ADI", Op::NotEqual, "İnce") << true
                                                    << "(U(ADI) <> U(?))" << QVariantList{"İnce"} << "1,2,4,5";
        QTest::newRow("NOT LIKE") << one("ADI", Op::NotLike, "Ş") << true << "(U(ADI) NOT LIKE U(?))"
                                  << QVariantList{"Ş%"} << "3,4,5";
        QTest::newRow("Falsetto stays a text") << one("ADI", Op::Equal, "Falsetto") << true << like
                                               << QVariantList{"Falsetto%"} << "4";
        // With containsSearch on, MADI1 gets a % in front as well, so the surname in "AHMET ŞAHİN"
        // is found.
        QTest::newRow("guest name contains") << one("MADI1", Op::Like, "şahin") << true << "(U(MADI1) LIKE U(?))"
                                             << QVariantList{"%şahin%"} << "1";
        // The same search with the setting off finds nothing, because that name begins with AHMET.
        QTest::newRow("guest name begins when switched off")
            << one("MADI1", Op::Like, "şahin") << false << "(U(MADI1) LIKE U(?))" << QVariantList{"şahin%"} << "";
        // An empty value asks for IS NULL, since a comparison with null is never true in SQL. Row
        // 4 is the one without a guest name.
        QTest::newRow("= nothing is null") << one("MADI1", Op::Equal, "") << true << "(MADI1 IS NULL)"
                                           << QVariantList{} << "4";
        QTest::newRow("<> nothing is not null") << one("MADI1", Op::NotEqual, QVariant()) << true
                                                << "(MADI1 IS NOT NULL)" << QVariantList{} << "1,2,3,5";
        // Blanks count as nothing too, and "greater than nothing" has no meaning, so the condition
        // is dropped instead of hiding the list.
        QTest::newRow("> nothing adds nothing") << one("MADI1", Op::Greater, " ") << true << "" << QVariantList{}
                                                << "1,2,3,4,5";
        // Tested as "not zero" rather than "= 1", so another non-zero number in the column would
        // also count as yes.
        QTest::newRow("flag true") << one("AKTIF", Op::Equal, true) << true << "(AKTIF <> 0)" << QVariantList{}
                                   << "1,3";
        // The text False is understood as no. Row 4 belongs to the result because its AKTIF is 0,
        // not null.
        QTest::newRow("flag typed False") << one("AKTIF", Op::Equal, "False") << true << "(AKTIF = 0)"
                                          << QVariantList{} << "2,4,5";
        // "Not yes" is turned into "= 0", so a flag ends in one of two conditions whatever the
        // operator.
        QTest::newRow("flag <> 1") << one("AKTIF", Op::NotEqual, "1") << true << "(AKTIF = 0)" << QVariantList{}
                                   << "2,4,5";
        QTest::newRow("flag other text ignored") << one("AKTIF", Op::Equal, "Falsetto") << true << ""
                                                 << QVariantList{} << "1,2,3,4,5";
        // A day runs from its own midnight up to, but not including, the next one. For 31 March
        // that takes in 23:30 and leaves out 00:00 on 1 April.
        const QString day = "(TARIH >= ? AND TARIH < ?)";
        QTest::newRow("date keeps the whole day")
            << one("TARIH", Op::Equal, QDate(2024, 3, 31)) << true << day
            << QVariantList{dbDate(2024, 3, 31), dbDate(2024, 4, 1)} << "1";
        // The upper bound moves on by one day, from 31 March to 1 April, and is compared with "<";
        // row 2, at exactly that midnight, stays out.
        QTest::newRow("date range keeps the last day")
            << one("TARIH", Op::Between, "30.03.2024", "31.03.2024") << true << day
            << QVariantList{dbDate(2024, 3, 30), dbDate(2024, 4, 1)} << "1,3";
        // The opposite of the range: before 31 March, or from 2 April on. Row 4 is missing because
        // its null date meets neither half.
        QTest::newRow("date outside a range")
            << one("TARIH", Op::NotBetween, "2024-03-31", "2024-04-01") << true << "(TARIH < ? OR TARIH >= ?)"
            << QVariantList{dbDate(2024, 3, 31), dbDate(2024, 4, 2)} << "3,5";
        // "Up to the 31st" means before the 1st; comparing with the 31st itself would lose row 1,
        // which is at 23:30 that day.
        QTest::newRow("date <=") << one("TARIH", Op::LessEqual, QDate(2024, 3, 31)) << true << "(TARIH < ?)"
                                 << QVariantList{dbDate(2024, 4, 1)} << "1,3";
        // "After the 31st" starts at the next midnight, so row 1 at 23:30 does not count as later
        // than its own day.
        QTest::newRow("date >") << one("TARIH", Op::Greater, QDate(2024, 3, 31)) << true << "(TARIH >= ?)"
                                << QVariantList{dbDate(2024, 4, 1)} << "2,5";
        // With no upper value just the lower bound remains, and the range is open towards the
        // future.
        QTest::newRow("range with its end open")
            << one("TARIH", Op::Between, "31.03.2024", "") << true << "(TARIH >= ?)"
            << QVariantList{dbDate(2024, 3, 31)} << "1,2,5";
        // A value that carries a time is compared as it stands and not widened to its day, so
        // 23:30 itself is included and nothing earlier.
        QTest::newRow("date with a time is exact")
            << one("TARIH", Op::GreaterEqual, QDateTime(QDate(2024, 3, 31), QTime(23, 30))) << true
            << "(TARIH >= ?)" << QVariantList{"2024-03-31 23:30:00"} << "1,2,5";
        // A word that cannot be read as a date adds no condition; the list stays whole instead of
        // becoming empty.
        QTest::newRow("not a date is ignored") << one("TARIH", Op::Equal, "yarın") << true << "" << QVariantList{}
                                               << "1,2,3,4,5";
        // Times are compared as texts of the form HH:MM. Two digits for the hour keep the order of
        // the texts the same as that of the times.
        QTest::newRow("time of day") << one("SAAT", Op::Equal, "09:15") << true << "(T(SAAT) = ?)"
                                     << QVariantList{"09:15"} << "1,3";
        QTest::newRow("time of day later") << one("SAAT", Op::Greater, QTime(9, 15)) << true << "(T(SAAT) > ?)"
                                           << QVariantList{"09:15"} << "2";
        // 00:00 is taken as no time entered, so it adds no condition.
        QTest::newRow("midnight adds nothing") << one("SAAT", Op::Equal, "00:00") << true << "" << QVariantList{}
                                               << "1,2,3,4,5";
        // The comma is the decimal sign; the bound value is the number 1.5, not the typed text.
        QTest::newRow("decimal comma") << one("TUTAR", Op::Equal, "1,5") << true << "(TUTAR = ?)"
                                       << QVariantList{1.5} << "1";
        // BETWEEN includes both ends, so 2 in row 2 and 10.25 in row 3 are found. Numbers need no
        // move of the upper bound as dates do.
        QTest::newRow("number range") << one("TUTAR", Op::Between, 2, "10,25") << true
                                      << "(TUTAR BETWEEN ? AND ?)" << QVariantList{2.0, 10.25} << "2,3";
        // LIKE on a whole-number column becomes a plain "=", with the value bound as a 64-bit
        // integer.
        QTest::newRow("whole number") << one("TIPID", Op::Like, "2") << true << "(TIPID = ?)"
                                      << QVariantList{qlonglong(2)} << "2,3";
        QTest::newRow("not a number is ignored") << one("TUTAR", Op::Equal, "bir") << true << "" << QVariantList{}
                                                 << "1,2,3,4,5";
        // The text is searched in the lookup table and the list is limited by the keys found:
        // "üye%" meets "Üyelik", key 1, which rows 1 and 5 carry.
        QTest::newRow("lookup column") << one("TIPADI", Op::Equal, "üye") << true
                                       << "(TIPID IN (SELECT TIPID FROM LF_TIP WHERE (U(ADI) LIKE U(?))))"
                                       << QVariantList{"üye%"} << "1,5";
        // The column itself is a number, but its lookup decides: the typed text is searched in
        // LF_TIP and not read as a number.
        QTest::newRow("lookup over a number key") << one("TIPKEY", Op::Like, "ÜYE") << true
                                                  << "(TIPID IN (SELECT TIPID FROM LF_TIP WHERE (U(ADI) LIKE U(?))))"
                                                  << QVariantList{"ÜYE%"} << "1,5";
        // Nothing is looked for in the key column itself, without a subquery; row 4 has no TIPID.
        QTest::newRow("lookup = nothing") << one("TIPADI", Op::Equal, "") << true << "(TIPID IS NULL)"
                                          << QVariantList{} << "4";
        QTest::newRow("unknown field") << one("NOPE", Op::Equal, "x") << true << "" << QVariantList{}
                                       << "1,2,3,4,5";
        // A column name cannot be bound like a value; it becomes part of the SQL text. One that is
        // no plain identifier therefore takes its whole condition with it.
        QTest::newRow("name that is no identifier") << one("BAD", Op::Equal, "x") << true << "" << QVariantList{}
                                                    << "1,2,3,4,5";
        QTest::newRow("lookup table that is no identifier")
            << one("BADLOOKUP", Op::Equal, "x") << true << "" << QVariantList{} << "1,2,3,4,5";
        QTest::newRow("empty tree") << FilterGroup() << true << "" << QVariantList{} << "1,2,3,4,5";

        // In an OR group the row needs one match: "ş" brings rows 1 and 2, the amount 10,25 brings
        // row 3. The joined text has no brackets around the whole, so adding a further AND to it
        // needs them.
        FilterGroup orGroup;
        orGroup.orJoin = true;
        orGroup.add("ADI", Op::Like, "ş").add("TUTAR", Op::Equal, "10,25");
        QTest::newRow("OR") << orGroup << true << "(U(ADI) LIKE U(?)) OR (TUTAR = ?)" << QVariantList{"ş%", 10.25}
                            << "1,2,3";

        // A nested group gets brackets of its own. Rows 1 and 3 are active and begin with ş or i,
        // so the negated root leaves 2, 4 and 5.
        FilterGroup letters;
        letters.orJoin = true;
        letters.add("ADI", Op::Like, "ş").add("ADI", Op::Like, "i");
        FilterGroup notAnd;
        notAnd.negated = true;
        notAnd.add("AKTIF", Op::Equal, true).addGroup(letters);
        QTest::newRow("negated root, nested group")
            << notAnd << true << "NOT ((AKTIF <> 0) AND ((U(ADI) LIKE U(?)) OR (U(ADI) LIKE U(?))))"
            << QVariantList{"ş%", "i%"} << "2,4,5";

        // The unknown field NOPE drops out of the group, and NOT then applies to what remains. An
        // amount above 1 gives rows 1, 2 and 3; taking away the names with ş leaves 3.
        FilterGroup notOr;
        notOr.negated = true;
        notOr.orJoin = true;
        notOr.add("ADI", Op::Like, "ş").add("NOPE", Op::Equal, 1);
        FilterGroup withNegated;
        withNegated.add("TUTAR", Op::Greater, 1).addGroup(notOr);
        QTest::newRow("negated nested group")
            << withNegated << true << "(TUTAR > ?) AND NOT ((U(ADI) LIKE U(?)))" << QVariantList{1.0, "ş%"} << "3";
    }
    void gridFilter()
    {
        QFETCH(FilterGroup, tree);
        QFETCH(bool, containsSearch);
        QFETCH(QString, condition);
        QFETCH(QVariantList, params);
        QFETCH(QString, rows);
        // The context carries what the tree does not know: the engine's dialect, the description
        // of a field by name, and the setting for searching inside guest names.
        GridFilterContext ctx;
        ctx.dialect = &db().dialect();
        ctx.fieldInfo = fieldInfo;
        ctx.containsSearch = containsSearch;
        const BoundFilter f = BuildGridFilter(tree, ctx);
        // The text is compared first and the rows last, so a failure tells a wrongly built
        // condition from one the engine reads differently.
        QCOMPARE(f.condition, forEngine(condition, db().dialect()));
        QCOMPARE(f.params, params);
        QVERIFY(f.isWellFormed());
        QCOMPARE(ids("LF_T", f), rows);
    }

    // -------------------------------------------------------------- typed filter texts

    void typedFilter_data()
    {
        // The operator travels as an int so that -1 can stand for "no condition", which
        // FilterOperator is not asked to express.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("op");   // -1: no condition
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("value2");
        QTest::addColumn<bool>("mistake");
        const QVariant none;
        // Blanks give no condition and are no mistake; that differs from "12a" below, which gives
        // no condition because it could not be read.
        QTest::newRow("empty") << "ADI" << "  " << -1 << none << none << false;
        QTest::newRow("text") << "ADI" << "şah" << int(Op::Like) << QVariant("şah") << none << false;
        QTest::newRow("text not equal") << "ADI" << "<>şah" << int(Op::NotEqual) << QVariant("şah") << none << false;
        QTest::newRow("lookup text") << "TIPKEY" << "üye" << int(Op::Like) << QVariant("üye") << none << false;
        // "=" alone is a complete input: a condition with an invalid value, which
        // BuildGridFilter() turns into IS NULL.
        QTest::newRow("equals nothing") << "TUTAR" << "=" << int(Op::Equal) << none << none << false;
        QTest::newRow("number") << "TUTAR" << "12" << int(Op::Equal) << QVariant(12.0) << none << false;
        // The dot groups thousands and the comma marks decimals, so "1.234,5" is 1234.5.
        QTest::newRow("number with thousands") << "TUTAR" << "1.234,5" << int(Op::Equal) << QVariant(1234.5) << none << false;
        // Input that stops right after the comma is read as 12, so a number still being typed is
        // not reported as a mistake.
        QTest::newRow("number being typed") << "TUTAR" << "12," << int(Op::Equal) << QVariant(12.0) << none << false;
        QTest::newRow("greater") << "TUTAR" << "> 100" << int(Op::Greater) << QVariant(100.0) << none << false;
        // Two dots separate the ends of a range. If the second is left out, value2 stays invalid
        // and the range is open.
        QTest::newRow("number range") << "TUTAR" << "5..10" << int(Op::Between) << QVariant(5.0) << QVariant(10.0) << false;
        QTest::newRow("open range") << "TUTAR" << "5.." << int(Op::Between) << QVariant(5.0) << none << false;
        QTest::newRow("no number") << "TUTAR" << "12a" << -1 << none << none << true;
        // Unlike "=", a ">" with nothing behind it has no meaning and is a mistake.
        QTest::newRow("operator alone") << "TUTAR" << ">" << -1 << none << none << true;
        // A single day is a range from the day to itself. The grid filter later stretches its end
        // to the next midnight.
        QTest::newRow("day") << "TARIH" << "15.12.2026" << int(Op::Between) << QVariant(QDate(2026, 12, 15))
                             << QVariant(QDate(2026, 12, 15)) << false;
        QTest::newRow("day, two-digit year") << "TARIH" << "15.12.26" << int(Op::Between) << QVariant(QDate(2026, 12, 15))
                                             << QVariant(QDate(2026, 12, 15)) << false;
        // The missing year comes from the date handed to the parser, 15 December 2026, so "1.2" is
        // 1 February 2026.
        QTest::newRow("day of this year") << "TARIH" << "1.2" << int(Op::Between) << QVariant(QDate(2026, 2, 1))
                                          << QVariant(QDate(2026, 2, 1)) << false;
        // A month runs to its real last day, the 29th in the leap year 2028.
        QTest::newRow("month") << "TARIH" << "02.2028" << int(Op::Between) << QVariant(QDate(2028, 2, 1))
                               << QVariant(QDate(2028, 2, 29)) << false;
        QTest::newRow("month, year first") << "TARIH" << "2026-01" << int(Op::Between) << QVariant(QDate(2026, 1, 1))
                                           << QVariant(QDate(2026, 1, 31)) << false;
        QTest::newRow("year") << "TARIH" << "2026" << int(Op::Between) << QVariant(QDate(2026, 1, 1))
                              << QVariant(QDate(2026, 12, 31)) << false;
        // For a whole month the operator decides which end counts: "<=" and ">" compare with the
        // last day, 31 January, while "<" compares with the first.
        QTest::newRow("up to a month") << "TARIH" << "<=2026-01" << int(Op::LessEqual) << QVariant(QDate(2026, 1, 31))
                                       << none << false;
        QTest::newRow("after a month") << "TARIH" << ">2026-01" << int(Op::Greater) << QVariant(QDate(2026, 1, 31))
                                       << none << false;
        QTest::newRow("before a month") << "TARIH" << "<2026-01" << int(Op::Less) << QVariant(QDate(2026, 1, 1))
                                        << none << false;
        // "Not in this month" needs both ends, so it becomes NotBetween and not NotEqual.
        QTest::newRow("outside a month") << "TARIH" << "<>2026-01" << int(Op::NotBetween) << QVariant(QDate(2026, 1, 1))
                                         << QVariant(QDate(2026, 1, 31)) << false;
        // The range takes the first day of its first month and the last day of its second, 1
        // January to 31 March.
        QTest::newRow("months as a range") << "TARIH" << "2026-01..2026-03" << int(Op::Between)
                                           << QVariant(QDate(2026, 1, 1)) << QVariant(QDate(2026, 3, 31)) << false;
        // 30 February is refused and not carried over into March.
        QTest::newRow("no such day") << "TARIH" << "30.02.2026" << -1 << none << none << true;
        QTest::newRow("no date") << "TARIH" << "dün" << -1 << none << none << true;
        QTest::newRow("time") << "SAAT" << ">=9:30" << int(Op::GreaterEqual) << QVariant(QTime(9, 30)) << none << false;
        QTest::newRow("yes") << "AKTIF" << "Evet" << int(Op::Equal) << QVariant(true) << none << false;
        // The operator and the value are kept apart: "not no" stays NotEqual with false and is not
        // rewritten to "yes" here.
        QTest::newRow("not no") << "AKTIF" << "<>hayır" << int(Op::NotEqual) << QVariant(false) << none << false;
        QTest::newRow("maybe") << "AKTIF" << "belki" << -1 << none << none << true;
    }
    void typedFilter()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, op);
        QFETCH(QVariant, value);
        QFETCH(QVariant, value2);
        QFETCH(bool, mistake);
        // A fixed date replaces today, so results for inputs without a year never change.
        // fieldInfo() is dereferenced without a check; the field names in the data must be ones it
        // knows. This t hides the database member, which parsing does not need.
        const TypedFilter t = ParseTypedFilter(typed, *fieldInfo(field), QDate(2026, 12, 15));
        // A mistake and a missing condition are checked separately, because blank input has no
        // condition and yet is no mistake.
        QCOMPARE(!t.ok(), mistake);
        QCOMPARE(t.condition.has_value(), op >= 0);
        // Without a condition there is nothing more to compare, and reading through the empty
        // optional would be undefined.
        if (!t.condition)
            return;
        QCOMPARE(int(t.condition->op), op);
        QCOMPARE(t.condition->value, value);
        QCOMPARE(t.condition->value2, value2);
    }

    // -------------------------------------------------------------- sort

    void sortText_data()
    {
        QTest::addColumn<QList<SortColumn>>("columns");
        QTest::addColumn<QString>("text");
        QTest::newRow("order and direction") << QList<SortColumn>{{"ADI"}, {"TARIH", true}} << "ADI,TARIH DESC";
        // The third member set to false marks a column that cannot be sorted in SQL; it is left
        // out and the rest keep their order.
        QTest::newRow("calculated columns skipped")
            << QList<SortColumn>{{"BAKIYE", false, false}, {"ADI", true}} << "ADI DESC";
        // Sort columns are part of the SQL text as well: a name that is no identifier is dropped,
        // and KODU after it still sorts.
        QTest::newRow("names only") << QList<SortColumn>{{"ADI; DROP TABLE X"}, {"KODU"}} << "KODU";
        // USER is a reserved word in SQL and would not be read as a column without the quotes.
        QTest::newRow("reserved word quoted") << QList<SortColumn>{{"USER"}} << "\"USER\"";
        QTest::newRow("no sorting") << QList<SortColumn>{} << "";
    }
    void sortText()
    {
        QFETCH(QList<SortColumn>, columns);
        QFETCH(QString, text);
        QCOMPARE(BuildSortText(columns), text);
    }

    // ----------------------------------------------------------- periods

    void periods_data()
    {
        QTest::addColumn<DatePeriod>("period");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("today, year end") << DatePeriod::Today << QDate(2024, 12, 31) << QDate(2024, 12, 31)
                                         << QDate(2024, 12, 31);
        // Weeks run from Monday to Sunday, so Sunday 29 December closes the week that began on the
        // 23rd.
        QTest::newRow("week on a Sunday") << DatePeriod::ThisWeek << QDate(2024, 12, 29) << QDate(2024, 12, 23)
                                          << QDate(2024, 12, 29);
        QTest::newRow("week on a Monday, across the year")
            << DatePeriod::ThisWeek << QDate(2024, 12, 30) << QDate(2024, 12, 30) << QDate(2025, 1, 5);
        // 1 January 2025 is a Wednesday; its week began in the old year, on 30 December.
        QTest::newRow("week on 1 January") << DatePeriod::ThisWeek << QDate(2025, 1, 1) << QDate(2024, 12, 30)
                                           << QDate(2025, 1, 5);
        QTest::newRow("month on 29 February") << DatePeriod::ThisMonth << QDate(2024, 2, 29) << QDate(2024, 2, 1)
                                              << QDate(2024, 2, 29);
        // The month before January lies in the previous year, so the year has to go back together
        // with the month.
        QTest::newRow("last month on 1 January") << DatePeriod::LastMonth << QDate(2025, 1, 1)
                                                 << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        // February has no 31st, so the range must come from the month and not from the same day a
        // month earlier.
        QTest::newRow("last month on 31 March") << DatePeriod::LastMonth << QDate(2024, 3, 31) << QDate(2024, 2, 1)
                                                << QDate(2024, 2, 29);
        QTest::newRow("year on 29 February") << DatePeriod::ThisYear << QDate(2024, 2, 29) << QDate(2024, 1, 1)
                                             << QDate(2024, 12, 31);
    }
    void periods()
    {
        QFETCH(DatePeriod, period);
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QCOMPARE(PeriodRange(period, today), qMakePair(first, last));
    }

    void periodCaptions()
    {
        const QStringList captions = DatePeriodCaptions();
        QCOMPARE(captions, QStringList({"Bugün", "Bu Hafta", "Bu Ay", "Geçen Ay", "Bu Yıl"}));
        // The position of a caption is the number of its period, so the captions and the
        // DatePeriod values must stay in the same order.
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(DatePeriodFromCaption(captions[i]), std::optional<DatePeriod>(DatePeriod(i)));
        QVERIFY(!DatePeriodFromCaption("Dün").has_value());
    }

    void defaultPeriods_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("1 today") << 1 << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("2 this month") << 2 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("3 this year") << 3 << QDate(2024, 1, 1) << QDate(2024, 12, 31);
        // Today is already the last day of February 2024, so both ends are equal; the extra check
        // on tag 4 shows the end really moves.
        QTest::newRow("4 to the month's end") << 4 << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        // Invalid dates in the data mean that no range is expected at all.
        QTest::newRow("0 no dates") << 0 << QDate() << QDate();
        QTest::newRow("5 no dates") << 5 << QDate() << QDate();
    }
    void defaultPeriods()
    {
        QFETCH(int, tag);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const auto range = DefaultPeriodRange(tag, QDate(2024, 2, 29));
        QCOMPARE(range.has_value(), first.isValid());
        if (range)
            QCOMPARE(*range, qMakePair(first, last));
        // From 3 December the range has to reach the 31st, which the shared date of 29 February
        // cannot show.
        if (tag == 4)
            QCOMPARE(DefaultPeriodRange(4, QDate(2024, 12, 3))->second, QDate(2024, 12, 31));
    }

    void firstDateAfterLastMovesLast()
    {
        // The last date is pulled along only when the first has passed it: 5 March moves 3 March
        // to the 5th. An earlier or equal first date leaves it alone.
        QCOMPARE(LastDateAfterFirstChanged(QDate(2024, 3, 5), QDate(2024, 3, 3)), QDate(2024, 3, 5));
        QCOMPARE(LastDateAfterFirstChanged(QDate(2024, 3, 1), QDate(2024, 3, 3)), QDate(2024, 3, 3));
        QCOMPARE(LastDateAfterFirstChanged(QDate(2024, 3, 3), QDate(2024, 3, 3)), QDate(2024, 3, 3));
    }

    void dateBarKeepsTheLastDay()
    {
        const BoundFilter f = DateRangeCondition("TARIH", QDate(2024, 3, 31), QDate(2024, 3, 31));
        QCOMPARE(f, BoundFilter("(TARIH >= ? AND TARIH < ?)", {dbDate(2024, 3, 31), dbDate(2024, 4, 1)}));
        QCOMPARE(ids("LF_T", f), QString("1")); // 23:30 on the last day
        // The last day, 1 April, is included to its end, so row 2 at 00:00 belongs to the result.
        QCOMPARE(ids("LF_T", DateRangeCondition("TARIH", QDate(2024, 3, 30), QDate(2024, 4, 1))), QString("1,2,3"));
        QVERIFY(DateRangeCondition("TARIH)--", QDate(2024, 3, 1), QDate(2024, 3, 2)).isEmpty());
        // One missing date drops the whole condition, whereas a grid range keeps the end it has.
        QVERIFY(DateRangeCondition("TARIH", QDate(), QDate(2024, 3, 2)).isEmpty());
    }

    // -------------------------------------------------------- group tabs

    void tabs_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("rows");
        // The "&3 " in front is the tab's shortcut, and the text from the colon on is a
        // description; what remains is compared with "=", and no ADI is exactly "Spa".
        QTest::newRow("description cut off") << "&3 Spa: masaj ve bakım" << "ADI" << "Spa"
                                             << "ADI = ?" << QVariantList{"Spa"} << "";
        QTest::newRow("text value") << "&1 Falsetto" << "ADI" << "Falsetto" << "ADI = ?" << QVariantList{"Falsetto"}
                                    << "4";
        // HEPSI, like a caption beginning with All, stands for the whole list and adds no
        // condition.
        QTest::newRow("first tab: all") << "&0 HEPSI" << "ADI" << "HEPSI" << "" << QVariantList{} << "1,2,3,4,5";
        QTest::newRow("ALL") << "&0 All Records" << "ADI" << "All Records" << "" << QVariantList{} << "1,2,3,4,5";
        // Before "::" stands the key, behind it the text for the user. The key 2 is bound as a
        // number to suit TIPID.
        QTest::newRow("number after ::") << "&2 2:: Spa" << "TIPID" << "2" << "TIPID = ?"
                                         << QVariantList{qlonglong(2)} << "2,3";
        // A date on a tab means the whole day, with the same open upper bound as in the grid
        // filter.
        QTest::newRow("date column") << "&4 31.03.2024" << "TARIH" << "31.03.2024" << "(TARIH >= ? AND TARIH < ?)"
                                     << QVariantList{dbDate(2024, 3, 31), dbDate(2024, 4, 1)} << "1";
        QTest::newRow("column that is no name") << "&1 X" << "ADI OR 1=1" << "X" << "" << QVariantList{}
                                                << "1,2,3,4,5";
    }
    void tabs()
    {
        QFETCH(QString, caption);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, condition);
        QFETCH(QVariantList, params);
        QFETCH(QString, rows);
        // The value is checked on its own first, so a wrong cut of the caption is not mistaken for
        // a wrong condition.
        QCOMPARE(TabValueOfCaption(caption), value);
        const BoundFilter f = TabCondition(caption, column);
        QCOMPARE(f.condition, condition);
        QCOMPARE(f.params, params);
        QCOMPARE(ids("LF_T", f), rows);
    }

    // ---------------------------------------------------------- branches

    void branchCodeLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("joined");
        QTest::newRow("enclosed") << ",A,C," << QStringList{"A", "C"} << ",A,C,";
        // Blanks around a code are trimmed, empty entries vanish and a repeated code counts once,
        // in the order of first appearance.
        QTest::newRow("blanks, empties, duplicates") << ",A,,B , A" << QStringList{"A", "B"} << ",A,B,";
        QTest::newRow("empty") << "" << QStringList{} << "";
        QTest::newRow("only commas") << ",," << QStringList{} << "";
    }
    void branchCodeLists()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        QFETCH(QString, joined);
        QCOMPARE(SplitBranchCodes(text), codes);
        // Joining puts a comma at both ends, which the search for ",A," depends on, yet an empty
        // list gives an empty text and not a lone comma.
        QCOMPARE(JoinBranchCodes(codes), joined);
    }

    void branchFilters_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("idCondition");
        QTest::addColumn<QString>("idRows");
        QTest::addColumn<QString>("codeCondition");
        QTest::addColumn<QString>("codeRows");
        // The codes are bound, one question mark each, and the subquery turns them into the ids
        // the rows carry.
        const QString in = "(SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN (%1)))";
        // LF_K: 1 ",A,C," in A; 2 "" in B; 3 null in AB; 4 ",AB," in C; 5 ",B," in B.
        QTest::newRow("A") << ",A," << in.arg("?") << "1" << "(SKODU LIKE ? OR SKODU IS NULL OR SKODU = ?)"
                           << "1,2,3";
        // By id these are the rows of A (1) and of B (2 and 5). By code they are 1 and 5, which
        // list A or B, and 2 and 3, which name no branch.
        QTest::newRow("A and B") << ",A,B," << in.arg("?,?") << "1,2,5"
                                 << "(SKODU LIKE ? OR SKODU LIKE ? OR SKODU IS NULL OR SKODU = ?)" << "1,2,3,5";
        // By code row 4 is found although its own branch is C: the two filters read different
        // columns and need not agree.
        QTest::newRow("AB") << ",AB," << in.arg("?") << "3" << "(SKODU LIKE ? OR SKODU IS NULL OR SKODU = ?)"
                            << "2,3,4";
        // No codes means no limit: the id filter writes it as 1=1, the code filter as an empty
        // condition, and both keep the five rows.
        QTest::newRow("none") << " " << "1=1" << "1,2,3,4,5" << "" << "1,2,3,4,5";
    }
    void branchFilters()
    {
        QFETCH(QString, codes);
        QFETCH(QString, idCondition);
        QFETCH(QString, idRows);
        QFETCH(QString, codeCondition);
        QFETCH(QString, codeRows);
        const QStringList list = SplitBranchCodes(codes);
        const BoundFilter byId = BranchIdFilter(list);
        QCOMPARE(byId.condition, idCondition);
        QCOMPARE(byId.params, QVariantList(list.begin(), list.end()));
        QCOMPARE(ids("LF_K", byId), idRows);
        const BoundFilter byCode = BranchCodeFilter(list, "SKODU");
        QCOMPARE(byCode.condition, codeCondition);
        QVERIFY(byCode.isWellFormed());
        QCOMPARE(ids("LF_K", byCode), codeRows);
        if (!list.isEmpty()) {
            // The commas belong to the pattern: "%,A,%" meets ",A,C," but not ",AB,".
            QCOMPARE(byCode.params.first().toString(), "%," + list.first() + ",%");
            // The last value must be an empty text and not null, because "SKODU = null" is never
            // true and row 2 would be lost.
            QVERIFY(!byCode.params.last().isNull());
            QCOMPARE(byCode.params.last().toString(), QString(""));
        }
    }

    void branchCodeFilterRefusesAStrangeColumn()
    {
        // With a column that is no name this filter lets no row through, while the tab filter
        // drops its condition. A branch limit that fell away would show other branches' rows.
        QCOMPARE(BranchCodeFilter({"A"}, "SKODU OR 1=1").condition, QString("1=0"));
    }

    void checkedBranchCodes()
    {
        // X is no code in SUBELER and is dropped. In the next call the second list narrows the
        // result further, leaving B; an empty second list sets no limit.
        QCOMPARE(CheckedBranchCodes(db(), ",A,X,B,", ""), QStringList({"A", "B"}));
        QCOMPARE(CheckedBranchCodes(db(), ",A,X,B,", ",B,C,"), QStringList({"B"}));
        QCOMPARE(CheckedBranchCodes(db(), "", ""), QStringList());
    }

    // ------------------------------------------------- branch check list

    void pickCodes_data()
    {
        // current is the list handed in; tick and untick are what the user does before closing,
        // and ticked is what the dialog must show before that.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("tick");
        QTest::addColumn<QStringList>("untick");
        QTest::addColumn<QString>("close");  // "ok", "cancel", "escape"
        QTest::addColumn<QStringList>("ticked");  // ticked when shown
        QTest::addColumn<QString>("result");
        QTest::newRow("ticks kept and added") << ",A," << QStringList{"C"} << QStringList{} << "ok"
                                              << QStringList{"A"} << ",A,C,";
        // Codes are compared as a whole: ",AB," ticks AB and not A or B. Unticking it leaves an
        // empty text.
        QTest::newRow("AB is not A") << ",AB," << QStringList{} << QStringList{"AB"} << "ok" << QStringList{"AB"}
                                     << "";
        QTest::newRow("cancel keeps the list") << ",A," << QStringList{"B"} << QStringList{} << "cancel"
                                               << QStringList{"A"} << ",A,";
        // X matches no entry and cannot be ticked, yet leaving by Escape returns the old text
        // untouched, X included.
        QTest::newRow("escape keeps the list") << ",A,X," << QStringList{"B"} << QStringList{} << "escape"
                                               << QStringList{"A"} << ",A,X,";
    }
    void pickCodes()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, tick);
        QFETCH(QStringList, untick);
        QFETCH(QString, close);
        QFETCH(QStringList, ticked);
        QFETCH(QString, result);
        QStringList shownTicks;
        QString title;
        // Plays the user: the dialog is handed over once shown, and PickCodes() returns after it
        // has been closed. The ticks are read before any are changed, to see what the current list
        // had set.
        TFLCSecim::shownHook() = [&](TFLCSecim* d) {
            title = d->windowTitle();
            shownTicks = d->checkedCodes();
            for (const QString& c : tick)
                QVERIFY(d->setChecked(c, true));
            for (const QString& c : untick)
                QVERIFY(d->setChecked(c, false));
            if (close == "ok")
                d->BtnPost->click();
            else if (close == "cancel")
                d->BtnVazgec->click();
            else
                QTest::keyClick(d->CLB, Qt::Key_Escape);
        };
        // Each entry is the code, a blank and the name; the dialog works with the code in front,
        // so "A A Şubesi" answers to A.
        const QString picked = PickCodes(
            "SELECT SUBEKODU || ' ' || SUBEADI FROM SUBELER ORDER BY SUBEKODU", {}, current);
        // The lambda refers to local variables, so it must be gone before this function returns,
        // also by a failing check below.
        TFLCSecim::shownHook() = {};
        QCOMPARE(title, QString("Liste"));
        QCOMPARE(shownTicks, ticked);
        QCOMPARE(picked, result);
    }

    void pickBranchesShowsTheUsersBranchesOnly()
    {
        QStringList items;
        TFLCSecim::shownHook() = [&](TFLCSecim* d) {
            for (int i = 0; i < d->CLB->count(); ++i)
                items << d->CLB->item(i)->text();
            d->BtnPost->click();
        };
        // The session's own branches limit what is offered: A and C must not appear although they
        // exist in SUBELER.
        t->fsdm().session.BranchCodes = ",B,AB,";
        const QString picked = PickBranches(",B,");
        // Cleared before the comparisons, because a failing one returns at once and would leave
        // the limit in the shared session.
        t->fsdm().session.BranchCodes.clear();
        QCOMPARE(items, QStringList({"AB AB Şubesi", "B B Şubesi"}));
        QCOMPARE(picked, QString(",B,"));
        // The hook is still set and appends, so the two earlier entries have to go before the
        // second dialog.
        items.clear();
        PickBranches("");
        TFLCSecim::shownHook() = {};
        // With no branch codes in the session there is no limit, and the four branches are
        // offered.
        QCOMPARE(items.size(), 4);
    }
};

QTEST_MAIN(ListFilterTest)
#include "test_listfilter.moc"
