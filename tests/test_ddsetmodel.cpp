// The grid model over the table dataset, the display formats and the binding
// of record-page controls, on both engines.
#include "core/Dialect.h"
#include "core/Formats.h"
#include "core/TDDSet.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "core/Money.h"
#include "framework/DisplayFormat.h"
#include "framework/Skins.h"
#include "support/TestDatabase.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;
using schema::FieldKind;

namespace {

// The blanks around the semicolons belong to the sections and come out in the text. 1234.5 gives
// "1.234,50 (B) " with a blank at the end, -1234.5 gives " 1.234,50 (A) " with one on both sides,
// and zero gives " -". The expected strings in the tests depend on these blanks, so tidying the
// format breaks them.
const QString kBalanceFormat = QStringLiteral("#,##0.00 (B) ; #,##0.00 (A) ; '-'");

// One table with a column for each case the tests need: an engine-numbered key, a length-limited
// text, money, float, date, two small integers with default 0, a secret, a memo and a computed
// column. Tests address columns by name, and several expected values depend on the field lengths
// given here.
const schema::TableDecl& gridTable()
{
    // Built once on first use by the lambda, so the reference handed out stays valid for the whole
    // run. The lambda is there because the computed field needs a second statement before it can
    // go into the list.
    static const schema::TableDecl t = [] {
        schema::FieldDecl twice = schema::moneyF("CIFT"); // computed by the engine
        // The database works this column out from TUTAR, so it is left out of the INSERT, has to
        // be refused as an edit target, and changes only when a row is read again after a post.
        twice.generatedSql = "TUTAR * 2";
        return schema::TableDecl{
            "GRIDTEST",
            {schema::idKey("KAYITID"), schema::textF("ADI", 20), schema::moneyF("TUTAR"), schema::floatF("BAKIYE"),
             schema::dateF("TARIH"), schema::smallF("AKTIF", "0"), schema::secretF(schema::textF("SIFRESI", 50)),
             schema::intF("SIRA"), schema::smallF("DURUM", "0"), schema::memoF("NOTLAR"), twice},
            {}};
    }();
    return t;
}

// A narrow table meant for many rows, where the chunked fetching can be seen. KAYITID and SIRA run
// in opposite directions once it is filled, so a sort by one cannot be mistaken for the other.
const schema::TableDecl& bigTable()
{
    static const schema::TableDecl t{"GRIDBIG", {schema::idKey("KAYITID"), schema::textF("ADI", 40), schema::intF("SIRA")}, {}};
    return t;
}

// Names whose order differs between byte order and Turkish order.
const QStringList kNames = {"Zeynep", "Şule", "Su", "Ömer", "Oya", "İsmail", "Irmak", "Çelik", "Cem", "Ulaş", "Ümit", "Gül"};

// Types text key by key, Turkish letters too (QTest::keyClicks takes ASCII only).
void typeText(QWidget* w, const QString& text)
{
    // Goes one UTF-16 unit at a time, which is enough for the Turkish letters because each fits in
    // a single unit. The key code is left unknown, as a line edit inserts the text carried by the
    // event.
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Creates the folder when needed and returns it with a closing slash, so callers append just the
// file name. mkpath also succeeds when the folder is already there.
QString shotsDir()
{
    QDir().mkpath(QStringLiteral("/tmp/morvian-shots"));
    return QStringLiteral("/tmp/morvian-shots/");
}

} // namespace

// Each database test builds its table, a dataset on it and then a model or a binding on the
// dataset. Qt Test calls init and cleanup around every test function and every data row, so no
// test sees rows left by another. The format tests run with t empty and must not call db().
// Expected values are worked out from the row index used in createGridTable, so a change to that
// formula reaches most tests here.
class DDSetModelTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    TMorvianDB& db() { return t->db(); }

    // Fills twelve rows whose values follow from the index i. KAYITID is not given, so the engine
    // numbers the rows in insertion order, and a dataset ordered by KAYITID shows row i as
    // kNames[i].
    void createGridTable()
    {
        QVERIFY(db().exec(db().dialect().createTableSql(gridTable())).ok());
        for (int i = 0; i < kNames.size(); ++i) {
            // Row i is dated 5 March 2024 plus i days, so the last one falls on 16 March. Row 3
            // gets no date, which gives the grid and the date control a null to show.
            const QVariant date = i == 3 ? QVariant() : Dialect::toDb(QDateTime(QDate(2024, 3, 5 + i), QTime(0, 0)));
            // For i = 4 this stores TUTAR 6172.5, BAKIYE 0, AKTIF 0, SIRA 96 and DURUM 1. BAKIYE
            // cycles through -250.75, 0 and 250.75, which reaches all three sections of
            // kBalanceFormat, and SIRA falls from 100 to 89 as the key rises.
            QVERIFY(db().exec("INSERT INTO GRIDTEST (ADI, TUTAR, BAKIYE, TARIH, AKTIF, SIFRESI, SIRA, DURUM, NOTLAR) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              {kNames[i], 1234.5 * (i + 1), (i % 3 - 1) * 250.75, date, i % 2, "gizli" + QString::number(i),
                               100 - i, i % 3, i == 0 ? QVariant("ilk satır\nikinci satır") : QVariant()})
                        .ok());
        }
    }

    void createBigTable()
    {
        QVERIFY(db().exec(db().dialect().createTableSql(bigTable())).ok());
        const SqlResult r = db().exec("INSERT INTO GRIDBIG (ADI, SIRA) WITH RECURSIVE N(I) AS "
                                      "(SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 5000) "
                                      "SELECT 'Kişi ' || I, 5001 - I FROM N");
        QVERIFY2(r.ok(), qPrintable(r.error.message));
        // The tests compare against the exact total, so the fill is checked here, where a short
        // count is easier to trace than in a later paging test.
        QCOMPARE(db().exec("SELECT COUNT(*) FROM GRIDBIG").first().toInt(), 5000);
    }

    // Returns a closed dataset, so a test can still change fields, the chunk size or the allowed
    // updates before it opens. SIRA gets no label here. The caller owns the dataset, and it must
    // go before the database that it points to.
    std::unique_ptr<TDDSet> gridSet()
    {
        auto ds = std::make_unique<TDDSet>(nullptr, &db());
        ds->eTableName = "GRIDTEST";
        ds->eOrder = "KAYITID";
        // The fields have to be declared before the lines below can reach them by name to set
        // labels and formats.
        ds->declareFields(gridTable());
        ds->fieldMutable("KAYITID")->label = "No";
        ds->fieldMutable("ADI")->label = "Adı";
        ds->fieldMutable("TUTAR")->label = "Tutar";
        ds->fieldMutable("TUTAR")->displayFormat = "#,##0.00";
        ds->fieldMutable("BAKIYE")->label = "Bakiye";
        ds->fieldMutable("BAKIYE")->displayFormat = kBalanceFormat;
        ds->fieldMutable("TARIH")->label = "Tarih";
        ds->fieldMutable("AKTIF")->label = "Aktif";
        ds->fieldMutable("SIFRESI")->label = "Şifresi";
        ds->fieldMutable("DURUM")->label = "Durum";
        ds->fieldMutable("NOTLAR")->label = "Notlar";
        ds->fieldMutable("CIFT")->label = "İki Katı";
        return ds;
    }

    // Reads only the rows the model holds at the moment. A test that wants the whole column has to
    // fetch everything first.
    QStringList columnTexts(const QAbstractItemModel& m, int column)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.index(r, column).data().toString();
        return out;
    }

    // Asks the database directly, past the dataset and the model, so a sort is compared with the
    // engine's own order. The argument is pasted into the SQL as it is and has to be a valid ORDER
    // BY list.
    QStringList serverNames(const QString& order)
    {
        QStringList out;
        for (const auto& row : db().exec("SELECT ADI FROM GRIDTEST ORDER BY " + order).rows)
            out << row.value(0).toString();
        return out;
    }

    // Does by hand what a scrolling view does. It has to be repeated after each sort or reopening,
    // because a new query starts again with the first chunk.
    void fetchEverything(DDSetModel& m)
    {
        while (m.canFetchMore({}))
            m.fetchMore({});
    }

private slots:
    // Runs once before all tests, the four without a database included, because their expected
    // texts use the formats set here.
    void initTestCase() { applyProcessFormats(); }

    void init()
    {
        // The format tables need no database; a fresh one per row would
        // cost half a second each.
        static const QSet<QByteArray> noDatabase = {"numberFormats", "dateFormats", "fieldTexts", "typedValues"};
        // currentTestFunction gives the function name without the data row, so one entry covers a
        // whole table. A new test that needs no database has to be added to the set above, or it
        // pays for a fresh one on each row.
        if (noDatabase.contains(QTest::currentTestFunction()))
            return;
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
    }
    // Runs after the test function has returned. The datasets, models and bindings are locals
    // there, so they are already gone when the database they point to is dropped. After a format
    // test t is empty and the reset does nothing.
    void cleanup() { t.reset(); }

    // ---- formats

    void numberFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("thousands") << "#,##0.00" << 1234567.891 << "1.234.567,89";
        QTest::newRow("negative, one section") << "#,##0.00" << -1234.5 << "-1.234,50";
        QTest::newRow("zero, one section") << "#,##0.00" << 0.0 << "0,00";
        // -0.001 rounds to zero at two places, so the sign must be decided after rounding, or the
        // text would be "-0,00".
        QTest::newRow("tiny negative is no -0") << "#,##0.00" << -0.001 << "0,00";
        QTest::newRow("billions") << "#,##0.00" << 1e9 << "1.000.000.000,00";
        // A # prints nothing for a missing digit, so 0.5 has no zero before the comma. The format
        // "#,##0.00" would give "0,50".
        QTest::newRow("optional integer digits") << "###,###.00" << 0.5 << ",50";
        QTest::newRow("optional integer, grouped") << "###,###.00" << 1234.0 << "1.234,00";
        // As a double 2.675 lies slightly below its decimal value, so rounding the binary number
        // would give 2,67. The expected 2,68 holds the formatter to the decimal digits.
        QTest::newRow("half away from zero") << "0.00" << 2.675 << "2,68";
        QTest::newRow("half away, negative") << "0.00" << -2.675 << "-2,68";
        // Rounding carries through all the nines and adds an integer digit, so grouping has to be
        // done on the rounded number: 999.999 becomes 1.000,00.
        QTest::newRow("carry into integer") << "#,##0.00" << 999.999 << "1.000,00";
        QTest::newRow("optional decimals") << "0.###" << 2.5 << "2,5";
        QTest::newRow("optional decimals, whole") << "0.###" << 3.0 << "3";
        // Tells rounding half away from zero apart from rounding half to even, which would give
        // 1.234.
        QTest::newRow("rounded to integer") << "#,##0" << 1234.5 << "1.235";
        QTest::newRow("leading zeros") << "0000" << 42.0 << "0042";
        QTest::newRow("quoted literal") << "'TL' #,##0.00" << 5.0 << "TL 5,00";
        QTest::newRow("double-quoted literal") << "#,##0 \"adet\"" << 1500.0 << "1.500 adet";
        QTest::newRow("currency, positive") << ProcessFormats::currencyFormat() << 5.0 << "5,00 ";
        QTest::newRow("currency, negative") << ProcessFormats::currencyFormat() << -5.0 << "-5,00 ";
        // A negative section of its own supplies the mark for negative values, here the brackets,
        // so no minus is added.
        QTest::newRow("negative section drops the sign") << "#,##0.00;(#,##0.00)" << -3.0 << "(3,00)";
        // An empty negative section falls back on the first one and the minus returns. The empty
        // part still counts as a section, which keeps 'yok' in third place, for zero.
        QTest::newRow("empty negative section") << "#,##0.00;;'yok'" << -2.0 << "-2,00";
        QTest::newRow("zero section") << "#,##0.00;;'yok'" << 0.0 << "yok";
        QTest::newRow("balance, positive") << kBalanceFormat << 1234.5 << "1.234,50 (B) ";
        QTest::newRow("balance, negative") << kBalanceFormat << -1234.5 << " 1.234,50 (A) ";
        QTest::newRow("balance, zero") << kBalanceFormat << 0.0 << " -";
        // The section is chosen by the rounded value. 0.004 is positive but shows as zero at two
        // places, so it takes the zero section, while 0.005 in the next row rounds to 0,01 and
        // stays in the positive one.
        QTest::newRow("balance, rounds to zero") << kBalanceFormat << 0.004 << " -";
        QTest::newRow("balance, just above zero") << kBalanceFormat << 0.005 << "0,01 (B) ";
        // Digits fill the places from the right and step over the literal: 12345 puts 345 after
        // the dash and 012 before it, with a zero for the missing sixth digit.
        QTest::newRow("literal digits in the middle") << "000-000" << 12345.0 << "012-345";
        QTest::newRow("semicolon in quotes") << "0 'a;b'" << 7.0 << "7 a;b";
        QTest::newRow("no format") << "" << 1234.5 << "1234,5";
        QTest::newRow("no format, negative") << "" << -0.25 << "-0,25";
        // The percent sign is plain text here. The value is not multiplied by 100, so 12.34 gives
        // 12,3%.
        QTest::newRow("percent as text") << "0.0%" << 12.34 << "12,3%";
    }
    void numberFormats()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(DisplayFormat::number(value, format), expected);
        // An amount of four places or fewer shows the same text from its exact digits.
        const std::optional<Money> amount = Money::fromDouble(value);
        // fromDouble returns an optional, so this must hold before the line below may read it. The
        // same expected text is then used for both paths, which keeps the double and the exact
        // amount formatting alike.
        QVERIFY(amount);
        QCOMPARE(DisplayFormat::amount(*amount, format), expected);
    }

    void dateFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("expected");
        const QDateTime dt(QDate(2024, 3, 5), QTime(14, 7, 9));
        // mm means the month here, but the minutes when it follows the hours, as in "hh:mm:ss" two
        // rows below. The same time value, 14:07:09 on 5 March, makes a mix-up visible as 07 in
        // place of 03.
        QTest::newRow("forms' date") << "dd.mm.yyyy" << dt << "05.03.2024";
        QTest::newRow("Qt-looking date and time") << "dd.MM.yyyy HH:mm" << dt << "05.03.2024 14:07";
        QTest::newRow("minutes after hours") << "hh:mm:ss" << dt << "14:07:09";
        QTest::newRow("n for minutes") << "hh:nn" << dt << "14:07";
        // The slash stands for the date separator and is not printed as typed, so the text has
        // points.
        QTest::newRow("date separator") << "dd/mm/yy" << dt << "05.03.24";
        QTest::newRow("names") << "d mmmm yyyy dddd" << dt << "5 Mart 2024 Salı";
        // Without an am/pm mark h counts to 24 and gives 14. With one, in the next row, the same
        // hour becomes 2 and PM is added.
        QTest::newRow("literal text") << "yyyy-mm-dd 'saat' h" << dt << "2024-03-05 saat 14";
        QTest::newRow("twelve hours") << "h:nn am/pm" << dt << "2:07 PM";
        QTest::newRow("short date token") << "ddddd" << dt << "05.03.2024";
        QTest::newRow("no format, midnight") << "" << QDateTime(QDate(2024, 3, 5), QTime(0, 0)) << "05.03.2024";
        QTest::newRow("no format, with time") << "" << dt << "05.03.2024 14:07";
        // A value dated 30 December 1899 counts as a bare time of day, so the date part is
        // dropped. typedValues checks the other direction, where "09:30" is read as that date with
        // the time.
        QTest::newRow("no format, time of day") << "" << QDateTime(QDate(1899, 12, 30), QTime(9, 30)) << "09:30";
        QTest::newRow("invalid") << "dd.mm.yyyy" << QDateTime() << "";
    }
    void dateFormats()
    {
        QFETCH(QString, format);
        QFETCH(QDateTime, value);
        QFETCH(QString, expected);
        QCOMPARE(DisplayFormat::dateTime(value, format), expected);
    }

    void fieldTexts_data()
    {
        // The kind travels through the data table as a plain int and is cast back to FieldKind in
        // the test function.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edited");
        const int money = int(FieldKind::Money);
        QTest::newRow("integer, no grouping") << int(FieldKind::Integer) << "" << false << QVariant(123456) << "123456" << "123456";
        // With no format set, money shows at least two decimals with grouping. The editing text
        // leaves the grouping out, so the user does not have to type around the points.
        QTest::newRow("money, default") << money << "" << false << QVariant(1234.5) << "1.234,50" << "1234,50";
        QTest::newRow("money, four decimals") << money << "" << false << QVariant(1.2345) << "1,2345" << "1,2345";
        // The value comes as text with a decimal point. That point must not be taken for Turkish
        // grouping, which would turn 1234.5 into a far larger number.
        QTest::newRow("money as PostgreSQL text") << money << "#,##0.00" << false << QVariant("1234.5000") << "1.234,50" << "1234,50";
        // Sixteen digits: more than a double carries.
        QTest::newRow("money beyond a double's digits") << money << "#,##0.0000" << false << QVariant("123456789012.3456")
                                                        << "123.456.789.012,3456" << "123456789012,3456";
        QTest::newRow("float") << int(FieldKind::Float) << "" << false << QVariant(0.125) << "0,125" << "0,125";
        QTest::newRow("null") << money << "#,##0.00" << false << QVariant() << "" << "";
        // The stored text has a midnight time, and midnight is left out when the field has no
        // format, so only the date shows.
        QTest::newRow("date as SQLite text") << int(FieldKind::DateTime) << "" << false << QVariant("2024-03-05 00:00:00")
                                            << "05.03.2024" << "05.03.2024";
        QTest::newRow("date-time") << int(FieldKind::DateTime) << "" << false
                                   << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7))) << "05.03.2024 14:07"
                                   << "05.03.2024 14:07";
        // The mask tells the user that a secret is set, while the text for editing is empty, so
        // the stored value does not reach an editor. The null secret in the next row shows
        // nothing, which keeps the two cases apart.
        QTest::newRow("secret") << int(FieldKind::Text) << "" << true << QVariant("parola") << DisplayFormat::secretMask() << "";
        QTest::newRow("null secret") << int(FieldKind::Text) << "" << true << QVariant() << "" << "";
        // A grid row has room for one line, so the first line is shown with a mark that more
        // follows. The editing text keeps both lines, otherwise opening an editor and saving would
        // cut the memo.
        QTest::newRow("memo, first line") << int(FieldKind::LongText) << "" << false << QVariant("bir\niki") << "bir …" << "bir\niki";
    }
    void fieldTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, format);
        QFETCH(bool, secret);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(QString, edited);
        TField f;
        f.name = "ALAN";
        f.kind = FieldKind(kind);
        f.displayFormat = format;
        f.secret = secret;
        QCOMPARE(DisplayFormat::text(f, value), shown);
        QCOMPARE(DisplayFormat::editText(f, value), edited);
    }

    void typedValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVariant>("expected");
        const int money = int(FieldKind::Money);
        QTest::newRow("decimal comma with grouping") << money << "1.234,5" << true << QVariant(1234.5);
        // Three digits after the point make it a grouping point, so this is 1234. In the next row
        // only one digit follows, which cannot be a group, so "12.5" is read as twelve and a half.
        QTest::newRow("grouping only") << money << "1.234" << true << QVariant(1234.0);
        QTest::newRow("a point that cannot be grouping") << money << "12.5" << true << QVariant(12.5);
        QTest::newRow("negative") << money << "-7,25" << true << QVariant(-7.25);
        // Blank input is a successful parse that yields null, unlike "abc" below, where the parse
        // fails. Both return an invalid QVariant, so the ok flag is what tells them apart.
        QTest::newRow("empty is null") << money << "  " << true << QVariant();
        QTest::newRow("not a number") << money << "abc" << false << QVariant();
        QTest::newRow("integer") << int(FieldKind::Integer) << "1.500" << true << QVariant(1500);
        QTest::newRow("date") << int(FieldKind::DateTime) << "05.03.2024" << true
                              << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QTest::newRow("short date") << int(FieldKind::DateTime) << "5.3.24" << true
                                    << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QTest::newRow("date and time") << int(FieldKind::DateTime) << "05.03.2024 14:07" << true
                                       << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
        QTest::newRow("time of day") << int(FieldKind::DateTime) << "09:30" << true
                                     << QVariant(QDateTime(QDate(1899, 12, 30), QTime(9, 30)));
        QTest::newRow("no date") << int(FieldKind::DateTime) << "31.02.2024" << false << QVariant();
        // For text the blanks belong to the value and are kept, whereas blanks alone in a money
        // field count as empty.
        QTest::newRow("text stays as typed") << int(FieldKind::Text) << " a " << true << QVariant(" a ");
    }
    void typedValues()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QVariant, expected);
        TField f;
        f.name = "ALAN";
        f.kind = FieldKind(kind);
        // Starts as the opposite of the expected result, so a parse that forgets to set the flag
        // fails the next comparison.
        bool good = !ok;
        const QVariant v = DisplayFormat::parse(f, typed, &good);
        QCOMPARE(good, ok);
        // Null is settled here by validity. Only real values go on to sameValue, which also gets
        // the field, so the comparison can depend on its kind.
        QCOMPARE(v.isValid(), expected.isValid());
        if (expected.isValid())
            QVERIFY2(DisplayFormat::sameValue(f, v, expected), qPrintable(v.toString()));
    }

    // ---- the model

    void columnsHeadersAndCells()
    {
        createGridTable();
        auto ds = gridSet();
        DDSetModel m(ds.get());
        m.setFlagFields({"AKTIF"});
        QVERIFY(ds->open());
        QCOMPARE(m.columnCount(), gridTable().fields.size());
        QCOMPARE(m.rowCount(), kNames.size());
        const int adi = m.columnOfField("ADI"), tutar = m.columnOfField("TUTAR"), bakiye = m.columnOfField("BAKIYE"),
                  tarih = m.columnOfField("TARIH"), aktif = m.columnOfField("AKTIF"), sifre = m.columnOfField("SIFRESI"),
                  sira = m.columnOfField("SIRA");
        QCOMPARE(m.headerData(adi, Qt::Horizontal).toString(), QStringLiteral("Adı"));
        // Cleared while the dataset is open and the model is attached, which shows that the header
        // is read from the field at each request and not kept from the start.
        ds->fieldMutable("SIRA")->label.clear();
        QCOMPARE(m.headerData(sira, Qt::Horizontal).toString(), QStringLiteral("SIRA")); // no label: the name
        QCOMPARE(m.index(0, adi).data().toString(), QStringLiteral("Zeynep"));
        // Row 1 holds 1234.5 * 2 = 2469. The display text is formatted, while the edit role in the
        // next line gives the plain number.
        QCOMPARE(m.index(1, tutar).data().toString(), QStringLiteral("2.469,00"));
        QCOMPARE(m.index(1, tutar).data(Qt::EditRole).toDouble(), 2469.0);
        // Rows 0 to 2 hold -250.75, 0 and 250.75, so these three lines walk through the negative,
        // zero and positive sections, blanks included.
        QCOMPARE(m.index(0, bakiye).data().toString(), QStringLiteral(" 250,75 (A) "));
        QCOMPARE(m.index(1, bakiye).data().toString(), QStringLiteral(" -"));
        QCOMPARE(m.index(2, bakiye).data().toString(), QStringLiteral("250,75 (B) "));
        QCOMPARE(m.index(0, tarih).data().toString(), QStringLiteral("05.03.2024"));
        QCOMPARE(m.index(3, tarih).data().toString(), QString());
        QCOMPARE(m.index(0, tarih).data(Qt::EditRole).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QCOMPARE(m.index(0, aktif).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(m.index(1, aktif).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(m.index(1, aktif).data().toString(), QString()); // the check says it
        QCOMPARE(m.index(0, sifre).data().toString(), DisplayFormat::secretMask());
        QCOMPARE(m.index(0, sifre).data(Qt::EditRole).toString(), QString()); // never to an editor
        QCOMPARE(m.index(0, tutar).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(m.index(0, adi).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(m.index(0, aktif).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(m.index(0, m.columnOfField("NOTLAR")).data().toString(), QStringLiteral("ilk satır …"));

        // A chosen column list, in its own order; unknown names are left out.
        m.setColumns({"ADI", "TUTAR", "YOKALAN", "KAYITID"});
        // Four names were given and one of them is no field, so three columns remain and KAYITID
        // moves up to index 2. Column numbers taken before setColumns no longer apply.
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Adı"));
        QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("No"));
        QCOMPARE(m.fieldOf(1)->name, QStringLiteral("TUTAR"));
        ds->close();
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(m.columnCount(), 3); // declared fields stay for the headers
    }

    void modelTesterThroughEverything()
    {
        createGridTable();
        auto ds = gridSet();
        // Twelve rows now need more than one fetch, so the testers see rows being inserted and not
        // only a reset.
        ds->fetchChunk = 5;
        DDSetModel m(ds.get());
        m.setFlagFields({"AKTIF"});
        // The testers are attached before the dataset opens, so they check each reset, insertion
        // and removal from the start. Fatal mode stops the run at the first broken rule.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QIdentityProxyModel identity;
        identity.setSourceModel(&m);
        // The proxies keep their own row mapping, built from the model's signals. A missing or
        // wrongly placed signal shows up here even when the model's own row count looks right.
        QAbstractItemModelTester identityTester(&identity, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSortFilterProxyModel filter;
        filter.setSourceModel(&m);
        filter.setFilterKeyColumn(m.columnOfField("ADI"));
        QAbstractItemModelTester filterTester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);

        QVERIFY(ds->open());
        fetchEverything(m);
        QCOMPARE(m.rowCount(), kNames.size());
        QCOMPARE(identity.rowCount(), kNames.size());

        const int adi = m.columnOfField("ADI");
        // Sorting runs a new query and puts the model back to its first chunk, which is why
        // everything is fetched again before counting.
        m.sort(adi, Qt::DescendingOrder);
        fetchEverything(m);
        QCOMPARE(m.rowCount(), kNames.size());

        QVERIFY(m.setData(m.index(2, adi), "Değişti"));
        QVERIFY(m.submit());
        QVERIFY(m.setData(m.index(1, m.columnOfField("AKTIF")), int(Qt::Checked), Qt::CheckStateRole));
        QVERIFY(m.submit());

        ds->append();
        // The new row is there before it is posted, and it is the last one, at index
        // kNames.size(). The filter proxy has no pattern yet, so it has to grow by the same one
        // row.
        QCOMPARE(m.rowCount(), kNames.size() + 1);
        QCOMPARE(filter.rowCount(), kNames.size() + 1);
        QVERIFY(m.setData(m.index(kNames.size(), adi), "Yeni"));
        QVERIFY(m.submit());
        QCOMPARE(m.index(kNames.size(), adi).data().toString(), QStringLiteral("Yeni"));
        QVERIFY(!m.index(kNames.size(), m.columnOfField("KAYITID")).data().toString().isEmpty()); // the engine's key

        ds->append(); // and cancelled again
        QCOMPARE(m.rowCount(), kNames.size() + 2);
        m.revert();
        QCOMPARE(m.rowCount(), kNames.size() + 1);

        // There are 13 rows now. A middle, the first and the last row are removed in turn, leaving
        // 12, 11 and 10, since wrong removal ranges tend to show at the two ends.
        QVERIFY(ds->moveTo(4));
        ds->remove();
        QCOMPARE(m.rowCount(), kNames.size());
        QVERIFY(ds->moveTo(0));
        ds->remove(); // the first row
        QCOMPARE(m.rowCount(), kNames.size() - 1);
        QVERIFY(ds->moveTo(m.rowCount() - 1));
        ds->remove(); // the last row
        QCOMPARE(m.rowCount(), kNames.size() - 2);

        // The filter stays on for the rest of the test, so reopening, refreshing and closing also
        // pass through a proxy that hides some of the rows.
        filter.setFilterFixedString("e");
        QVERIFY(filter.rowCount() < m.rowCount());
        QVERIFY(ds->CloseOpen());
        fetchEverything(m);
        QCOMPARE(m.rowCount(), kNames.size() - 2);
        ds->RefreshWithoutBlink();
        ds->RefreshRecord();
        // Column -1 drops the user's sort, and the query goes back to the order set in gridSet.
        m.sort(-1);
        QVERIFY(ds->sqlText().contains("ORDER BY KAYITID"));
        ds->close();
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(identity.rowCount(), 0);
        QCOMPARE(filter.rowCount(), 0);
    }

    void fetchesInChunks()
    {
        createBigTable();
        TDDSet ds(nullptr, &db());
        ds.eTableName = "GRIDBIG";
        ds.eOrder = "KAYITID";
        DDSetModel m(&ds);
        QVERIFY(ds.open());
        // Opening reads just one chunk, and each fetchMore adds one more. The test compares with
        // ds.fetchChunk, so it holds for other chunk sizes that are small against 5000.
        QCOMPARE(m.rowCount(), ds.fetchChunk);
        QVERIFY(m.canFetchMore({}));
        m.fetchMore({});
        QCOMPARE(m.rowCount(), 2 * ds.fetchChunk);
        QCOMPARE(m.index(2 * ds.fetchChunk - 1, 1).data().toString(), QStringLiteral("Kişi %1").arg(2 * ds.fetchChunk));

        // A view asks for rows only as far as it shows them.
        QTableView view;
        view.resize(600, 400);
        view.setModel(&m);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Lets the view do its pending layout work, which may ask for more rows, before the count
        // is taken.
        QCoreApplication::processEvents();
        QVERIFY2(m.rowCount() < 5000, qPrintable(QString::number(m.rowCount())));
        // The bottom is that of the rows loaded so far, so scrolling there may fetch another chunk
        // but must not pull in the whole table.
        view.scrollToBottom();
        QCoreApplication::processEvents();
        QVERIFY2(m.rowCount() < 5000, qPrintable(QString::number(m.rowCount())));
        QVERIFY(m.rowCount() >= 2 * ds.fetchChunk);

        // Moving the dataset far down fetches up to there, not beyond.
        QVERIFY(ds.moveTo(1500));
        // Rows count from zero, so standing on row 1500 needs at least 1501 loaded rows, and row
        // 1500 is "Kişi 1501". The upper bound allows the last chunk to run past the target, but
        // by no more than one chunk.
        QVERIFY(m.rowCount() > 1500);
        QVERIFY(m.rowCount() <= 1500 + ds.fetchChunk);
        QCOMPARE(m.index(1500, 1).data().toString(), QStringLiteral("Kişi 1501"));

        fetchEverything(m);
        QCOMPARE(m.rowCount(), 5000);
        QVERIFY(!m.canFetchMore({}));
    }

    void sortIsTheServersOrder()
    {
        createGridTable();
        auto ds = gridSet();
        DDSetModel m(ds.get());
        QVERIFY(ds->open());
        const int adi = m.columnOfField("ADI");
        const int sira = m.columnOfField("SIRA");

        m.sort(adi, Qt::AscendingOrder);
        QCOMPARE(m.sortColumn(), adi);
        // The key follows the chosen column as a tie-breaker, so rows with equal names keep a
        // fixed order from one query to the next. It stays ascending when the name is sorted
        // downwards.
        QCOMPARE(ds->eOrder, QStringLiteral("ADI, KAYITID"));
        QVERIFY2(ds->sqlText().contains("ORDER BY ADI, KAYITID"), qPrintable(ds->sqlText()));
        fetchEverything(m);
        QCOMPARE(columnTexts(m, adi), serverNames("ADI, KAYITID"));
        // The fixed list is checked on PostgreSQL only, where the database sorts in Turkish order:
        // Çelik after Cem, Irmak before İsmail, Şule after Su. On the other engine the comparison
        // with its own order above has to do.
        if (isPostgresRun()) {
            // The database's Turkish collation, not byte order.
            QCOMPARE(columnTexts(m, adi), QStringList({"Cem", "Çelik", "Gül", "Irmak", "İsmail", "Oya", "Ömer", "Su",
                                                       "Şule", "Ulaş", "Ümit", "Zeynep"}));
        }

        m.sort(adi, Qt::DescendingOrder);
        QVERIFY2(ds->sqlText().contains("ORDER BY ADI DESC, KAYITID"), qPrintable(ds->sqlText()));
        QCOMPARE(columnTexts(m, adi), serverNames("ADI DESC, KAYITID"));

        m.sort(sira, Qt::AscendingOrder);
        // SIRA is 100 - i with i up to 11, so the smallest value is 89.
        QCOMPARE(m.index(0, sira).data().toString(), QStringLiteral("89"));

        // A secret is not sorted by: nothing changes.
        const QString before = ds->sqlText();
        m.sort(m.columnOfField("SIFRESI"), Qt::AscendingOrder);
        QCOMPARE(ds->sqlText(), before);
        // The refused sort must also leave the reported sort column alone, or the header would
        // mark a column the rows are not ordered by.
        QCOMPARE(m.sortColumn(), sira);

        // An edit in progress is posted before the new query.
        QVERIFY(m.setData(m.index(0, adi), "Aaa"));
        QCOMPARE(ds->state(), DataSetState::Edit);
        // Without the post the new query would drop the typed name. It is saved first and then
        // takes part in the sort, so "Aaa" comes out at the top.
        m.sort(adi, Qt::AscendingOrder);
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(m.index(0, adi).data().toString(), QStringLiteral("Aaa"));

        // Back to the order the window gave.
        m.sort(-1);
        QCOMPARE(ds->eOrder, QStringLiteral("KAYITID"));
        // The renamed row was the one with SIRA 89, which has the last key, so by key Zeynep is
        // still first.
        QCOMPARE(m.index(0, adi).data().toString(), QStringLiteral("Zeynep"));
    }

    void sortOfACallersText()
    {
        createGridTable();
        TDDSet ds(nullptr, &db());
        // SIRA runs from 89 to 100, so the condition leaves 92 to 100, which is nine rows. The
        // bound parameter has to survive each rewriting of the text, or the count would change.
        ds.setSqlText("SELECT KAYITID, ADI FROM GRIDTEST WHERE SIRA > ?", {91});
        DDSetModel m(&ds);
        QVERIFY(ds.open());
        QCOMPARE(m.rowCount(), 9);
        m.sort(1, Qt::AscendingOrder);
        // A caller's text may have any shape, so it is wrapped as a subquery and the order is
        // added outside. The text inside stays exactly as the caller wrote it.
        QVERIFY2(ds.sqlText().startsWith("SELECT * FROM (SELECT KAYITID, ADI FROM GRIDTEST WHERE SIRA > ?)"),
                 qPrintable(ds.sqlText()));
        QVERIFY(ds.sqlText().endsWith("ORDER BY ADI, KAYITID"));
        QCOMPARE(m.rowCount(), 9);
        QStringList expected;
        for (const auto& row : db().exec("SELECT ADI FROM GRIDTEST WHERE SIRA > 91 ORDER BY ADI, KAYITID").rows)
            expected << row.value(0).toString();
        QCOMPARE(columnTexts(m, 1), expected);
        m.sort(1, Qt::DescendingOrder); // sorted again from the caller's text, not nested
        // One SELECT is the caller's and one the wrapper's. Wrapping the already sorted text again
        // would give three.
        QCOMPARE(ds.sqlText().count("SELECT"), 2);
        m.sort(-1);
        QCOMPARE(ds.sqlText(), QStringLiteral("SELECT KAYITID, ADI FROM GRIDTEST WHERE SIRA > ?"));
        QCOMPARE(m.rowCount(), 9);
    }

    void chunkedSortStaysChunked()
    {
        createBigTable();
        TDDSet ds(nullptr, &db());
        ds.eTableName = "GRIDBIG";
        DDSetModel m(&ds);
        QVERIFY(ds.open());
        m.sort(2, Qt::AscendingOrder); // SIRA: 5000 down to 1 by key
        QCOMPARE(m.rowCount(), ds.fetchChunk);
        // SIRA 1 belongs to the row inserted last, "Kişi 5000", which a first chunk in key order
        // does not hold. Seeing it on top proves that the server sorted the table and not the
        // model its loaded rows.
        QCOMPARE(m.index(0, 2).data().toString(), QStringLiteral("1"));
        QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("Kişi 5000"));
    }

    void editsGoThroughTheDataset()
    {
        createGridTable();
        auto ds = gridSet();
        DDSetModel m(ds.get());
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QVERIFY(ds->open());
        const int adi = m.columnOfField("ADI"), tutar = m.columnOfField("TUTAR"), tarih = m.columnOfField("TARIH");
        // Reads straight from the table, so it shows what has really been written, while the model
        // may be showing an edit that is still pending.
        auto dbName = [&](int key) {
            return db().exec("SELECT ADI FROM GRIDTEST WHERE KAYITID = ?", {key}).first().toString();
        };
        // Kept as keys, so the later checks find the same records whatever the model shows by
        // then.
        const int key0 = m.index(0, 0).data().toInt(), key1 = m.index(1, 0).data().toInt();

        // Not written before the row is left or submitted.
        QVERIFY(m.setData(m.index(0, adi), "Zerrin"));
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(m.index(0, adi).data().toString(), QStringLiteral("Zerrin"));
        QCOMPARE(dbName(key0), QStringLiteral("Zeynep"));
        QVERIFY(m.setData(m.index(0, tutar), "1.500,25")); // typed the desk's way
        QVERIFY(m.setData(m.index(0, tarih), QDateTime(QDate(2025, 1, 31), QTime(0, 0))));
        // Leaving the row posts it.
        QVERIFY(m.setData(m.index(1, adi), "Şükrü"));
        // Setting a cell in row 1 moves the dataset there, and that move posts the three pending
        // changes of row 0 together.
        QCOMPARE(dbName(key0), QStringLiteral("Zerrin"));
        QCOMPARE(db().exec("SELECT TUTAR FROM GRIDTEST WHERE KAYITID = ?", {key0}).first().toDouble(), 1500.25);
        QCOMPARE(Dialect::dateTimeFromDb(db().exec("SELECT TARIH FROM GRIDTEST WHERE KAYITID = ?", {key0}).first()).date(),
                 QDate(2025, 1, 31));
        QVERIFY(m.submit());
        QCOMPARE(dbName(key1), QStringLiteral("Şükrü"));
        // The model never set this cell. It reads 1500.25 * 2 = 3000.50 because the row is read
        // back from the engine after the post.
        QCOMPARE(m.index(0, m.columnOfField("CIFT")).data().toString(), QStringLiteral("3.000,50")); // re-read after post

        // The same value again does not put the row into edit.
        QVERIFY(m.setData(m.index(1, adi), "Şükrü"));
        // Without this check, leaving an editor unchanged would start an edit and cause a needless
        // write.
        QCOMPARE(ds->state(), DataSetState::Browse);
        // Text that is no value of the column is refused at once.
        QVERIFY(!m.setData(m.index(1, tutar), "on iki"));
        QCOMPARE(ds->state(), DataSetState::Browse);

        // A refused post: the text is longer than the column.
        t->prompt().messages.clear();
        // ADI is declared with 20 characters, so 25 are refused at the post. setData itself still
        // accepts the text, because the length is not checked until then.
        const QString tooLong = QString(25, QChar(u'x'));
        QVERIFY(m.setData(m.index(1, adi), tooLong));
        QVERIFY(!m.submit());
        QCOMPARE(t->prompt().messages.size(), 1);
        QVERIFY(t->prompt().messages.first().originalText.contains("20"));
        // A refused submit leaves the row in edit with the typed text, so the user can correct it.
        // It ends with a good post or with revert.
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(m.rowCount(), kNames.size());
        // Going to another row is refused too, and that edit is not made.
        QVERIFY(!m.setData(m.index(2, adi), "Başka"));
        // The dataset could not leave row 1, so the new value for row 2 must not land in the row
        // it still stands on.
        QCOMPARE(ds->recNo(), 1);
        QCOMPARE(m.index(2, adi).data().toString(), kNames[2]);
        m.revert();
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(m.index(1, adi).data().toString(), QStringLiteral("Şükrü"));
        QCOMPARE(dbName(key1), QStringLiteral("Şükrü"));

        // Posting at each cell: a refusal goes back at once and says false.
        m.setEditStrategy(DDSetModel::OnFieldChange);
        QVERIFY(!m.setData(m.index(2, adi), tooLong));
        // With this strategy each cell is posted by itself, and a refusal cancels the edit, unlike
        // the submit above, which kept it open.
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(m.index(2, adi).data().toString(), kNames[2]);
        QVERIFY(m.setData(m.index(2, adi), "Sude"));
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(dbName(m.index(2, 0).data().toInt()), QStringLiteral("Sude"));

        // The yes/no flag and the secret.
        const int aktif = m.columnOfField("AKTIF"), sifre = m.columnOfField("SIFRESI");
        m.setFlagFields({"AKTIF"});
        QVERIFY(m.setData(m.index(2, aktif), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(db().exec("SELECT AKTIF FROM GRIDTEST WHERE KAYITID = ?", {m.index(2, 0).data(Qt::EditRole)}).first().toInt(), 1);
        // An editor for a secret opens empty, so an empty result means nobody typed anything.
        // Taking it as a value would wipe the stored secret.
        QVERIFY(!m.setData(m.index(2, sifre), QString())); // nothing typed: kept
        QVERIFY(m.setData(m.index(2, sifre), "yeni-parola"));
        QCOMPARE(db().exec("SELECT SIFRESI FROM GRIDTEST WHERE KAYITID = ?", {m.index(2, 0).data(Qt::EditRole)}).first().toString(),
                 QStringLiteral("yeni-parola"));
        QCOMPARE(m.index(2, sifre).data().toString(), DisplayFormat::secretMask());
    }

    void readOnlyFlags()
    {
        createGridTable();
        auto ds = gridSet();
        ds->fieldMutable("SIRA")->readOnly = true;
        DDSetModel m(ds.get());
        m.setFlagFields({"AKTIF"});
        QVERIFY(ds->open());
        // Counts a cell as editable when it has either flag, because a yes/no column is changed by
        // its check box and has no text editor.
        auto editable = [&](int row, const char* field) {
            return bool(m.flags(m.index(row, m.columnOfField(field))) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
        };
        QVERIFY(editable(0, "ADI"));
        QVERIFY(editable(0, "SIFRESI")); // a new one may be typed
        QVERIFY(m.flags(m.index(0, m.columnOfField("AKTIF"))) & Qt::ItemIsUserCheckable);
        QVERIFY(!(m.flags(m.index(0, m.columnOfField("AKTIF"))) & Qt::ItemIsEditable));
        QVERIFY(!editable(0, "KAYITID"));  // the engine numbers it
        QVERIFY(!editable(0, "CIFT"));     // computed by the engine
        QVERIFY(!editable(0, "SIRA"));     // the window made it read-only
        // The flags only tell the views what to offer. setData is called directly here and has to
        // refuse by itself, without putting the row into edit.
        QVERIFY(!m.setData(m.index(0, m.columnOfField("CIFT")), 5));
        QVERIFY(!m.setData(m.index(0, m.columnOfField("KAYITID")), 5));
        QCOMPARE(ds->state(), DataSetState::Browse);

        // Without modify, existing rows are read-only; a new row is not.
        ds->eAllowedUpdateKinds = ukInsert | ukDelete;
        QVERIFY(!editable(0, "ADI"));
        QVERIFY(!m.setData(m.index(0, m.columnOfField("ADI")), "Yok"));
        ds->append();
        // append puts the new row last. Until it is posted it falls under the insert permission,
        // even though changing existing rows is not allowed.
        const int newRow = m.rowCount() - 1;
        QVERIFY(editable(newRow, "ADI"));
        QVERIFY(!editable(0, "ADI"));
        QVERIFY(m.setData(m.index(newRow, m.columnOfField("ADI")), "Yeni"));
        QVERIFY(m.submit());
        // Once posted the row is an existing one, so the same cell becomes read-only without any
        // further call.
        QVERIFY(!editable(newRow, "ADI"));

        ds->eAllowedUpdateKinds = ukModify | ukInsert | ukDelete;
        m.setReadOnly(true);
        QVERIFY(!editable(0, "ADI"));
        m.setReadOnly(false);
        QVERIFY(editable(0, "ADI"));
        ds->close();
        // A closed dataset has no rows, so there is no row 0 left that could carry an editing
        // flag.
        QVERIFY(!editable(0, "ADI"));
    }

    // ---- the binding

    void bindingFollowsAndWritesBack()
    {
        createGridTable();
        auto ds = gridSet();
        QVERIFY(ds->open());
        QWidget page;
        auto* edKey = new QLineEdit(&page);
        auto* edAdi = new QLineEdit(&page);
        auto* edTutar = new QLineEdit(&page);
        auto* spBakiye = new QDoubleSpinBox(&page);
        auto* dtTarih = new QDateEdit(&page);
        auto* chAktif = new QCheckBox(&page);
        auto* edSifre = new QLineEdit(&page);
        auto* spSira = new QSpinBox(&page);
        auto* cbDurum = new QComboBox(&page);
        auto* mmNotlar = new QPlainTextEdit(&page);
        // Pairs each shown text with the stored number at the same position, so DURUM 1 shows as
        // "Üye" and choosing the third entry stores 2.
        DDSetBinding::setValueList(cbDurum, {"Aday", "Üye", "Ayrıldı"}, {0, 1, 2});
        // Declared after the dataset and the page, so it is destroyed before both and does not
        // outlive the controls it is bound to.
        DDSetBinding b(ds.get());
        QVERIFY(b.bind(edKey, "KAYITID"));
        QVERIFY(b.bind(edAdi, "ADI"));
        QVERIFY(b.bind(edTutar, "TUTAR"));
        QVERIFY(b.bind(spBakiye, "BAKIYE"));
        QVERIFY(b.bind(dtTarih, "TARIH"));
        QVERIFY(b.bind(chAktif, "AKTIF"));
        QVERIFY(b.bind(edSifre, "SIFRESI"));
        QVERIFY(b.bind(spSira, "SIRA"));
        QVERIFY(b.bind(cbDurum, "DURUM"));
        QVERIFY(b.bind(mmNotlar, "NOTLAR"));
        // A label cannot take input, so bind returns false. Callers learn of an unsuitable control
        // from the result.
        QVERIFY(!b.bind(new QLabel(&page), "ADI"));
        page.show();

        // The current row.
        QCOMPARE(edAdi->text(), QStringLiteral("Zeynep"));
        QCOMPARE(edTutar->text(), QStringLiteral("1.234,50"));
        // The spin box works on the plain number, so the balance keeps its minus here, while the
        // grid shows it through the (A) section.
        QCOMPARE(spBakiye->value(), -250.75);
        QCOMPARE(dtTarih->date(), QDate(2024, 3, 5));
        QVERIFY(!chAktif->isChecked());
        // The field stays empty and the mask appears only as placeholder text, so it cannot be
        // posted back as if it were the secret.
        QCOMPARE(edSifre->text(), QString());
        QCOMPARE(edSifre->placeholderText(), DisplayFormat::secretMask());
        QCOMPARE(edSifre->echoMode(), QLineEdit::Password);
        QCOMPARE(spSira->value(), 100);
        QCOMPARE(cbDurum->currentText(), QStringLiteral("Aday"));
        QCOMPARE(mmNotlar->toPlainText(), QStringLiteral("ilk satır\nikinci satır"));
        // The limit comes from the declared length of ADI, so the control stops at 20 characters
        // and the user does not run into a refused post.
        QCOMPARE(edAdi->maxLength(), 20);
        QVERIFY(edKey->isReadOnly());
        QVERIFY(!edAdi->isReadOnly());

        // Scrolling.
        ds->next();
        QCOMPARE(edAdi->text(), QStringLiteral("Şule"));
        QVERIFY(chAktif->isChecked());
        QCOMPARE(cbDurum->currentText(), QStringLiteral("Üye"));
        QCOMPARE(mmNotlar->toPlainText(), QString());
        QVERIFY(ds->moveTo(3));
        // A date control cannot be empty, so its minimum stands for null and shows as blank text.
        QCOMPARE(dtTarih->dateTime(), dtTarih->minimumDateTime()); // no date: the blank
        QCOMPARE(dtTarih->text().trimmed(), QString());
        // Filling the controls fires their change signals. Those must not be taken for user input,
        // or scrolling alone would put rows into edit.
        QCOMPARE(ds->state(), DataSetState::Browse); // showing a row changes nothing

        // Typing writes back and puts the row into edit.
        edAdi->setFocus();
        // The first typed key replaces the old name instead of being added to it.
        edAdi->selectAll();
        typeText(edAdi, "Ömür");
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(ds->value("ADI").toString(), QStringLiteral("Ömür"));
        // The value is written at each key, and the control must not be refilled from the dataset
        // meanwhile, as that would disturb the text and the cursor.
        QCOMPARE(edAdi->text(), QStringLiteral("Ömür"));
        chAktif->click();
        QCOMPARE(ds->value("AKTIF").toInt(), chAktif->isChecked() ? 1 : 0);
        cbDurum->setCurrentIndex(2);
        QCOMPARE(ds->value("DURUM").toInt(), 2);
        spSira->setValue(7);
        dtTarih->setDate(QDate(2024, 12, 31));
        mmNotlar->setPlainText("not");
        edTutar->setText("99,5");
        // setText does not emit textEdited, which Qt keeps for user input, so the test sends it by
        // hand to stand in for typing.
        emit edTutar->textEdited(edTutar->text());
        edSifre->setText("s3cret");
        emit edSifre->textEdited(edSifre->text());
        ds->post();
        const SqlResult row = db().exec("SELECT ADI, AKTIF, DURUM, SIRA, TARIH, NOTLAR, TUTAR, SIFRESI FROM GRIDTEST WHERE KAYITID = ?",
                                        {ds->value("KAYITID")});
        QCOMPARE(row.value(0, 0).toString(), QStringLiteral("Ömür"));
        QCOMPARE(row.value(0, 2).toInt(), 2);
        QCOMPARE(row.value(0, 3).toInt(), 7);
        QCOMPARE(Dialect::dateTimeFromDb(row.value(0, 4)), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
        QCOMPARE(row.value(0, 5).toString(), QStringLiteral("not"));
        QCOMPARE(row.value(0, 6).toDouble(), 99.5);
        QCOMPARE(row.value(0, 7).toString(), QStringLiteral("s3cret"));
        QCOMPARE(edSifre->placeholderText(), DisplayFormat::secretMask());

        // A secret nobody typed stays as it was.
        ds->next();
        // The secret's field is empty on this row too. Posting another field must not carry that
        // empty text along, so the value from the fill is still there afterwards.
        spSira->setValue(8);
        ds->post();
        QCOMPARE(db().exec("SELECT SIFRESI FROM GRIDTEST WHERE KAYITID = ?", {ds->value("KAYITID")}).first().toString(),
                 QStringLiteral("gizli4"));

        // A value the kind does not take is put back, with a message.
        t->prompt().messages.clear();
        edTutar->setText("on iki");
        emit edTutar->textEdited(edTutar->text());
        // The bad text is judged when the user leaves the field, not at each key, as half-typed
        // numbers are normal. Row 4 holds 1234.5 * 5, so "6.172,50" comes back.
        emit edTutar->editingFinished();
        QCOMPARE(t->prompt().messages.size(), 1);
        QCOMPARE(edTutar->text(), QStringLiteral("6.172,50"));

        // Cancelling shows the old values again.
        typeText(edAdi, "xyz");
        QCOMPARE(ds->state(), DataSetState::Edit);
        ds->cancel();
        QCOMPARE(edAdi->text(), QStringLiteral("Oya"));

        // Read-only where the dataset would refuse.
        ds->eAllowedUpdateKinds = ukInsert;
        // The controls are brought in line with the new permissions by this call. The append and
        // cancel below need none, because the binding follows the dataset there.
        b.refresh();
        QVERIFY(edAdi->isReadOnly());
        QVERIFY(spSira->isReadOnly());
        // Check boxes and combo boxes have no read-only mode, so they are disabled, while the
        // edits and spin boxes stay selectable.
        QVERIFY(!chAktif->isEnabled());
        QVERIFY(!cbDurum->isEnabled());
        ds->append();
        QVERIFY(!edAdi->isReadOnly());
        QVERIFY(chAktif->isEnabled());
        QCOMPARE(edAdi->text(), QString());
        ds->cancel();
        QVERIFY(edAdi->isReadOnly());
        ds->eAllowedUpdateKinds = ukModify | ukInsert | ukDelete;
        b.refresh();

        // A closed dataset leaves nothing to edit.
        ds->close();
        QVERIFY(!edAdi->isEnabled());
        QCOMPARE(edAdi->text(), QString());
        // The binding outlives the close. Reopening fills the same controls again from the first
        // row, with no new bind calls.
        QVERIFY(ds->open());
        QVERIFY(edAdi->isEnabled());
        QCOMPARE(edAdi->text(), QStringLiteral("Zeynep"));
    }

    void bindingBeforeTheFieldsAreKnown()
    {
        createGridTable();
        TDDSet ds(nullptr, &db()); // no declarations: the fields come with the result
        ds.setSqlText("SELECT KAYITID, ADI, SIRA FROM GRIDTEST ORDER BY KAYITID");
        QWidget page;
        auto* edAdi = new QLineEdit(&page);
        auto* edSira = new QLineEdit(&page);
        DDSetBinding b(&ds);
        // The field is not known yet, so bind accepts the name and finishes the setup when the
        // dataset opens. Until then the control is disabled.
        QVERIFY(b.bind(edAdi, "ADI"));
        QVERIFY(b.bind(edSira, "SIRA"));
        QVERIFY(!edAdi->isEnabled());
        QVERIFY(ds.open());
        QVERIFY(edAdi->isEnabled());
        QCOMPARE(edAdi->text(), QStringLiteral("Zeynep"));
        QCOMPARE(edSira->text(), QStringLiteral("100"));
        QVERIFY(edSira->alignment() & Qt::AlignRight); // set up once the kind was known

        // A secret never goes into a control that would show it.
        auto declared = gridSet();
        DDSetBinding d(declared.get());
        // A plain text editor and a combo box have no password display, so both are refused. This
        // dataset was never opened, so its declarations alone are enough for the decision.
        QVERIFY(!d.bind(new QPlainTextEdit(&page), "SIFRESI"));
        QVERIFY(!d.bind(new QComboBox(&page), "SIFRESI"));
        QVERIFY(d.bind(new QLineEdit(&page), "SIFRESI"));
    }

    void gridAndDatasetKeepTheSameRow()
    {
        createGridTable();
        auto ds = gridSet();
        DDSetModel m(ds.get());
        QSortFilterProxyModel proxy; // views may sit on proxies
        proxy.setSourceModel(&m);
        QTableView view;
        view.setModel(&proxy);
        DDSetBinding b(ds.get());
        QVERIFY(ds->open());
        b.bindGrid(&view);
        QCOMPARE(view.currentIndex().row(), 0);
        QVERIFY(ds->moveTo(3));
        QCOMPARE(view.currentIndex().row(), 3);
        // The other direction: choosing a cell in the view moves the dataset. The index belongs to
        // the proxy and has to be mapped to the model's row.
        view.setCurrentIndex(proxy.index(5, 1));
        QCOMPARE(ds->recNo(), 5);

        // A move the dataset refuses puts the grid back.
        ds->setValue("ADI", QString(30, QChar(u'x')));
        view.setCurrentIndex(proxy.index(6, 1));
        QCOMPARE(ds->recNo(), 5);
        // The view may be put back a little later than the refused move, so the check is repeated
        // for a while instead of being made once.
        QTRY_COMPARE(view.currentIndex().row(), 5);
        ds->cancel();

        // A new query puts the grid on the dataset's row again.
        QVERIFY(ds->CloseOpen());
        QCOMPARE(view.currentIndex().row(), 0);
        const int rows = ds->recordCount();
        ds->append();
        // The view follows to the new last row. That changes its current cell, which must not be
        // read as the user leaving the row, or the empty record would be posted.
        QCOMPARE(view.currentIndex().row(), m.rowCount() - 1);
        // Following the dataset to its new row posts nothing, and the
        // cancel's removal moves no row of the dataset.
        QCOMPARE(ds->state(), DataSetState::Insert);
        ds->cancel();
        QCOMPARE(ds->recordCount(), rows);
        // Removing the last row makes the view choose another current cell by itself. Both sides
        // still have to agree on one row afterwards.
        QCOMPARE(view.currentIndex().row(), ds->recNo());
    }

    // ---- pictures

    void pictures()
    {
        // The skin is applied before any widget exists, so all of them are built and measured with
        // it. The test checks that both pictures can be saved; how they look is for a person to
        // judge.
        applySkin(QStringLiteral("Lilian"), false);
        createGridTable();
        auto ds = gridSet();
        DDSetModel m(ds.get());
        m.setFlagFields({"AKTIF"});
        m.setColumns({"KAYITID", "ADI", "TUTAR", "BAKIYE", "TARIH", "AKTIF", "SIFRESI", "CIFT"});
        QVERIFY(ds->open());

        QTableView view;
        view.setModel(&m);
        view.setAlternatingRowColors(true);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.verticalHeader()->setDefaultSectionSize(22);
        view.verticalHeader()->hide();
        view.resizeColumnsToContents();
        // Adds 14 pixels to each fitted width, which gives the pictures some air between the
        // columns.
        for (int c = 0; c < m.columnCount(); ++c)
            view.setColumnWidth(c, view.columnWidth(c) + 14);
        view.resize(720, 300);
        DDSetBinding grid(ds.get());
        grid.bindGrid(&view);
        QVERIFY(ds->moveTo(2));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.grab().save(shotsDir() + "ddset-grid.png"));

        QWidget page;
        page.setWindowTitle("Kayıt");
        auto* form = new QFormLayout(&page);
        // addRow makes the page the parent of each control, so those created without a parent
        // below are freed with the page.
        auto add = [&](const QString& label, QWidget* w) { form->addRow(label, w); };
        auto* edKey = new QLineEdit;
        auto* edAdi = new QLineEdit;
        auto* edTutar = new QLineEdit;
        auto* spBakiye = new QDoubleSpinBox;
        auto* dtTarih = new QDateEdit;
        auto* chAktif = new QCheckBox("Aktif");
        auto* edSifre = new QLineEdit;
        auto* cbDurum = new QComboBox;
        auto* mmNotlar = new QPlainTextEdit;
        mmNotlar->setFixedHeight(60);
        DDSetBinding::setValueList(cbDurum, {"Aday", "Üye", "Ayrıldı"}, {0, 1, 2});
        add("No", edKey);
        add("Adı", edAdi);
        add("Tutar", edTutar);
        add("Bakiye", spBakiye);
        add("Tarih", dtTarih);
        add("", chAktif);
        add("Şifresi", edSifre);
        add("Durum", cbDurum);
        add("Notlar", mmNotlar);
        DDSetBinding b(ds.get());
        b.bind(edKey, "KAYITID");
        b.bind(edAdi, "ADI");
        b.bind(edTutar, "TUTAR");
        b.bind(spBakiye, "BAKIYE");
        b.bind(dtTarih, "TARIH");
        b.bind(chAktif, "AKTIF");
        b.bind(edSifre, "SIFRESI");
        b.bind(cbDurum, "DURUM");
        b.bind(mmNotlar, "NOTLAR");
        // The grid part left the dataset on row 2. The first row is the one with a memo, so the
        // picture shows that field filled.
        QVERIFY(ds->moveTo(0));
        page.resize(420, 360);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.grab().save(shotsDir() + "ddset-record.png"));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because a class with Q_OBJECT that is declared in a .cpp file needs its generated code in the
// same unit.
QTEST_MAIN(DDSetModelTest)
#include "test_ddsetmodel.moc"
