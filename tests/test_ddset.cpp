// The table dataset and the cached group on both engines.
#include "core/Messages.h"
#include "core/Money.h"
#include "framework/Desk.h"
#include "core/TDDSet.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace morvian;
using namespace morvian::test;
using schema::FieldKind;

// Drives TDDSet and TDDTransaction against a real test database and checks the outcome with plain
// SQL on the side. The tests name a table, set the dataset's options and usually declare its
// fields, then open it and go through append, setValue and post. A dataset on its own writes at
// post; once it belongs to a group, post only stores the row in the cache and the group's Post
// writes it. The fixture is built anew for each test and each data row, so tests may reuse table
// names and must create the extra tables they need.
class DDSetTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // The tests count on this being the connection behind FSDM->DB: they set eUserID, eUserCode or
    // eUserLang here and expect a dataset built on &FSDM->DB to obey them.
    TMorvianDB& db() { return t->db(); }
    // Takes the first value of the result as an integer, so it also serves to read one stored
    // number, such as a detail row's ANAID, and not just COUNT(*).
    int count(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first().toInt(); }
    // Counts LOG rows by their ISLEM code; the tests look for YENILE after a changed row and SIL
    // after a removed one.
    int logRows(const QString& op)
    {
        return count("SELECT COUNT(*) FROM LOG WHERE ISLEM = ?", {op});
    }
    // UYETEST: numbered integer key, a money field, a secret, an ID field
    void createMembers()
    {
        // Several tests lean on details of this declaration: ADI's limit of 25, the ID inside
        // KODID that exempts it from the null-to-zero rule, the two secret fields that must stay
        // out of the log, and the ADD_ and EDIT_ columns that post fills by itself.
        const schema::TableDecl decl{"UYETEST",
                                     {{"UYEID", FieldKind::Integer, 0, false, true, true},
                                      schema::textF("ADI", 25),
                                      schema::moneyF("TUTAR"),
                                      schema::intF("KODID"),
                                      schema::secretF(schema::textF("SIFRESI", 100)),
                                      schema::secretF(schema::textF("KARTNO", 30)),
                                      schema::intF("SUBEID"),
                                      schema::intF("ADD_USERID"),
                                      schema::dateF("ADD_DATE"),
                                      schema::intF("EDIT_USERID"),
                                      schema::dateF("EDIT_DATE")},
                                     {}};
        // The dialect writes the SQL from the declaration, so table and declared fields cannot
        // drift apart. QVERIFY leaves the function on failure, hence members is set only once the
        // table exists.
        QVERIFY(db().exec(db().dialect().createTableSql(decl)).ok());
        members = decl;
    }
    // Valid only after createMembers() in the same test; passed to declareFields so that the
    // dataset knows sizes, kinds and secrets.
    schema::TableDecl members;

private slots:
    void init()
    {
        // QtTest calls init before every data row as well as every test function. Without a new
        // database here, the second row of a data-driven test would meet the tables and records of
        // the first.
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
    }
    // Destroys the database before the next init builds another, so two of them never exist at
    // once.
    void cleanup() { t.reset(); }

    // The setup column is a small language of its own: parts separated by semicolons, each a key,
    // an equals sign and a value. A value may hold further equals signs but no semicolon.
    void builtSelect_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "UYEKART" << "" << "SELECT * FROM UYEKART";
        QTest::newRow("reserved name") << "USER" << "" << "SELECT * FROM \"USER\"";
        QTest::newRow("distinct and columns") << "T" << "distinct;columns=A,B" << "SELECT DISTINCT A,B FROM T";
        // Each condition gets its own parentheses inside an outer pair, so an OR within one filter
        // cannot change the meaning of the others.
        QTest::newRow("filter") << "T" << "filter=A=?" << "SELECT * FROM T WHERE ( (A=?) )";
        QTest::newRow("all conditions") << "T" << "filter=F;user=U;sube=S"
                                        << "SELECT * FROM T WHERE ( (F)  AND  (U)  AND  (S) )";
        // With options 5 the general filter and the sube filter drop out while the user filter
        // stays, although all three are set.
        QTest::newRow("switched off") << "T" << "filter=F;user=U;sube=S;options=5" << "SELECT * FROM T WHERE ( (U) )";
        QTest::newRow("order and limit") << "T" << "order=ADI DESC;top=50"
                                         << "SELECT * FROM T ORDER BY ADI DESC  LIMIT 50";
        // The text is exactly 31 characters long and must reach the FROM clause unquoted, unlike
        // USER above. Keep the length when editing it, or the row no longer tests what its name
        // says.
        QTest::newRow("31 characters as written") << "(SELECT A FROM T WHERE B = 1) X" << ""
                                                  << "SELECT * FROM (SELECT A FROM T WHERE B = 1) X";
        // eTop is text that ends up in the statement, so anything but a plain number must leave
        // the LIMIT out altogether instead of being copied in.
        QTest::newRow("non-numeric limit ignored") << "T" << "top=10 OR 1=1" << "SELECT * FROM T";
    }
    void builtSelect()
    {
        QFETCH(QString, table);
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = table;
        for (const QString& part : setup.split(';', Qt::SkipEmptyParts)) {
            // Only the first equals sign separates key from value: "filter=A=?" gives the key
            // "filter" and the value "A=?".
            const QString k = part.section('=', 0, 0);
            const QString v = part.section('=', 1);
            if (k == "distinct") ds.eDistinct = true;
            else if (k == "columns") ds.eColumns = v;
            else if (k == "filter") ds.eFilter = v;
            else if (k == "user") ds.eFilterUser = v;
            else if (k == "sube") ds.eFilterSube = v;
            else if (k == "options") ds.eFilterOptions = v.toInt();
            else if (k == "order") ds.eOrder = v;
            else if (k == "top") ds.eTop = v;
        }
        // buildSelect only composes text, so the tables named in the data need not exist. Trimming
        // removes blanks at the ends only; the doubled blanks inside the expected strings are
        // compared as they are.
        QCOMPARE(ds.buildSelect().trimmed(), expected);
    }

    // The detail's rows must satisfy the master link and its own filter together. Under master 1
    // are amounts 5 and 50, and "TUTAR > 6" leaves only record 11; under master 2 both 70 and 7
    // pass.
    void masterAndFilterBothApply()
    {
        db().exec("CREATE TABLE ANA (ANAID INTEGER, ADI VARCHAR(20))");
        db().exec("CREATE TABLE DETAY (DETAYID INTEGER, ANAID INTEGER, TUTAR NUMERIC(19,4))");
        db().exec("INSERT INTO ANA VALUES (1, 'Bir'), (2, 'İki')");
        db().exec("INSERT INTO DETAY VALUES (10, 1, 5), (11, 1, 50), (12, 2, 70), (13, 2, 7)");
        TDDSet master(nullptr, &FSDM->DB), detail(nullptr, &FSDM->DB);
        master.eTableName = "ANA";
        master.eOrder = "ANAID";
        detail.eTableName = "DETAY";
        // :ANAID is filled from the master's current row, while the ? in eFilter takes its value
        // from eFilterParams; the two kinds of parameter must not get mixed up in one statement.
        detail.eMasterDetayFilter = "ANAID=:ANAID";
        detail.eFilter = "TUTAR > ?";
        detail.eFilterParams = {6};
        detail.eOrder = "DETAYID";
        detail.setMaster(&master);
        QVERIFY(master.open());
        QVERIFY(detail.open());
        QCOMPARE(detail.recordCount(), 1);
        QCOMPARE(detail.value("DETAYID").toInt(), 11);
        // the detail follows the master's row
        master.next();
        // No call on the detail comes between: moving the master is enough to read its rows again.
        QCOMPARE(detail.recordCount(), 2);
        // and takes the master's key on post
        detail.append();
        // ANAID is left unset on purpose. The master stands on its second row, so the stored
        // record must carry 2.
        detail.setValue("DETAYID", 14);
        detail.setValue("TUTAR", 99);
        detail.post();
        QCOMPARE(count("SELECT ANAID FROM DETAY WHERE DETAYID = 14"), 2);
    }

    // Two conditions decide whether a key is numbered: the field is of kind Integer and its name
    // ends in ID. IDNO holds ID but does not end in it, KODU lacks it, and TIPID fails by its kind
    // alone.
    void keyNumbering_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("numbered");
        QTest::newRow("UYEID") << "UYEID" << int(FieldKind::Integer) << true;
        QTest::newRow("UUYELIKID") << "UUYELIKID" << int(FieldKind::Integer) << true;
        QTest::newRow("IDNO") << "IDNO" << int(FieldKind::Integer) << false;
        QTest::newRow("small integer key") << "TIPID" << int(FieldKind::SmallInt) << false;
        QTest::newRow("KODU") << "KODU" << int(FieldKind::Integer) << false;
    }
    void keyNumbering()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(bool, numbered);
        const schema::TableDecl decl{"NUMARA", {{key, FieldKind(kind)}, schema::textF("ADI", 10)}, {}};
        db().exec(db().dialect().createTableSql(decl));
        // An old record at 57 shows where numbering starts: the next key is the highest plus one,
        // 58, and not 1.
        db().exec(QString("INSERT INTO NUMARA (%1, ADI) VALUES (57, 'eski')").arg(key));
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "NUMARA";
        ds.declareFields(decl);
        QVERIFY(ds.open());
        ds.append();
        // The number is there straight after append, before any post, so a form can show it and
        // detail rows can refer to it.
        QCOMPARE(ds.value(key).isNull(), !numbered);
        if (numbered)
            QCOMPARE(ds.value(key).toInt(), 58); // seeded from the highest key
        ds.cancel();
    }

    // No key is set and no fields are declared here; after post the row must nevertheless hold the
    // OTELID under which the table stored it, or later edits could not find the record.
    void identityKeyComesBack()
    {
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "OTEL";
        QVERIFY(ds.open());
        ds.append();
        ds.setValue("ADI", "Deniz Otel");
        ds.post();
        QVERIFY(ds.value("OTELID").toInt() > 0);
        QCOMPARE(count("SELECT COUNT(*) FROM OTEL WHERE OTELID = ?", {ds.value("OTELID")}), 1);
    }

    // After an insert the row holds what the table stores, as a read of it
    // would give it (kinds included), posted alone or with a cached group.
    void insertedRowHoldsTheStoredValues_data()
    {
        // The column field names the one value to replace in the standard row. An empty name keeps
        // the row as it is, and an invalid QVariant stands for null.
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        for (bool cached : {false, true}) {
            const QByteArray tag = cached ? "cached, " : "alone, ";
            QTest::newRow(tag + "every column written") << cached << "" << QVariant();
            // Whole amounts are tried apart from fractional ones because SQLite may keep 100.0 in
            // a numeric column as an integer, and the row in memory must then have the same kind
            // as a fresh read.
            QTest::newRow(tag + "whole amount") << cached << "TUTAR" << QVariant(100.0);
            QTest::newRow(tag + "fractional amount") << cached << "TUTAR" << QVariant(12.5);
            QTest::newRow(tag + "whole double") << cached << "ORAN" << QVariant(3.0);
            // Text put into an integer column must not stay text in the dataset once the row is
            // posted.
            QTest::newRow(tag + "number typed as text") << cached << "ADET" << QVariant(QStringLiteral("42"));
            QTest::newRow(tag + "flag") << cached << "AKTIF" << QVariant(true);
            QTest::newRow(tag + "date and time") << cached << "TARIH" << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
            QTest::newRow(tag + "left to its default") << cached << "ADET" << QVariant();
        }
    }
    void insertedRowHoldsTheStoredValues()
    {
        QFETCH(bool, cached);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        schema::FieldDecl adet = schema::intF("ADET");
        adet.defaultSql = "7";
        const schema::TableDecl decl{"KAYITDEGER",
                                     {schema::idKey("ID"), schema::textF("ADI", 20), adet, schema::moneyF("TUTAR"),
                                      schema::floatF("ORAN"), schema::dateF("TARIH"), schema::smallF("AKTIF")},
                                     {}};
        QVERIFY(db().exec(db().dialect().createTableSql(decl)).ok());
        TDDTransaction group;
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = decl.name;
        ds.declareFields(decl);
        // By default post turns a null number into 0, which would be written and hide the column's
        // default of 7.
        ds.eNotSetNumFZero = true; // a null stays null, for the default
        if (cached)
            group.AddDataSet(&ds);
        QVERIFY(ds.open());
        ds.append();
        const QVariantMap values{{"ADI", QStringLiteral("Gülşen")}, {"ADET", 5},
                                 {"TUTAR", 1234.5}, {"ORAN", 0.25},
                                 {"TARIH", QDate(1990, 5, 6)}, {"AKTIF", 1}};
        // Only the column under test gets the special value; the rest keep ordinary ones, so a
        // mismatch points to a single cause.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ds.setValue(it.key(), it.key() == column ? value : it.value());
        ds.post();
        if (cached)
            group.Post();
        // The key is taken from the dataset after the write, so in the cached case this also
        // proves that the row's key is the one in the table.
        const SqlResult stored = db().exec("SELECT * FROM KAYITDEGER WHERE ID = ?", {ds.value("ID")});
        QCOMPARE(stored.rows.size(), 1);
        for (const TField& f : ds.fields()) {
            const QVariant held = ds.value(f.name), read = stored.value(0, f.name);
            // The kinds are compared as well as the values, because QVariant treats numbers of
            // different types as equal: an integer 100 and a double 100.0 would pass on value
            // alone.
            QVERIFY2(held.metaType() == read.metaType() && held == read,
                     qPrintable(f.name + ": " + held.toString() + " (" + held.metaType().name() + ") / " + read.toString()
                                + " (" + read.metaType().name() + ")"));
        }
        if (!column.isEmpty() && !value.isValid())
            QCOMPARE(ds.value(column).toInt(), 7);
    }

    // One row goes through an insert by user 7 and an update by user 9. The different numbers show
    // which audit column each post fills: ADD_ on insert, EDIT_ only on a later change.
    void nullRulesAuditAndBranch()
    {
        createMembers();
        db().eUserID = 7;
        db().eSUBEID = "3";
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "UYETEST";
        ds.declareFields(members);
        // With this set, an empty SUBEID is filled from the connection's eSUBEID, here 3.
        ds.eSubeZorunlu = true;
        QVERIFY(ds.open());
        ds.append();
        ds.setValue("ADI", "Ayşe");
        ds.post();
        QCOMPARE(ds.value("TUTAR").toDouble(), 0.0);  // numeric null becomes 0
        QVERIFY(ds.value("KODID").isNull());           // ...unless its name holds ID
        QCOMPARE(ds.value("SUBEID").toInt(), 3);
        QCOMPARE(ds.value("ADD_USERID").toInt(), 7);
        QVERIFY(!ds.value("ADD_DATE").isNull());
        QVERIFY(ds.value("EDIT_USERID").isNull());
        db().eUserID = 9;
        // No edit() is called first: setting a value on a posted row starts the edit by itself.
        ds.setValue("ADI", "");
        ds.post();
        QVERIFY(ds.value("ADI").isNull()); // empty text stored as null
        QCOMPARE(ds.value("EDIT_USERID").toInt(), 9);
        QCOMPARE(count("SELECT COUNT(*) FROM UYETEST WHERE ADI IS NULL AND EDIT_USERID = 9"), 1);
        db().eUserID = 0;
    }

    // Inserts and posts without a change leave no log entry, a real change leaves one YENILE entry
    // and a removal one SIL entry.
    void changeLog()
    {
        createMembers();
        db().eUserCode = "S (DESK1)";
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "UYETEST";
        ds.declareFields(members);
        QVERIFY(ds.open());
        ds.append();
        ds.setValue("ADI", "Ali");
        ds.setValue("SIFRESI", "gizli-sifre");
        ds.setValue("KARTNO", "4111111111111111");
        ds.post();
        QCOMPARE(logRows("YENILE"), 0); // inserts are not logged
        ds.edit();
        ds.post();
        QCOMPARE(logRows("YENILE"), 0); // nothing changed, nothing logged
        ds.setValue("ADI", "Ali'nin");
        ds.setValue("SIFRESI", "yeni-gizli");
        ds.post();
        QCOMPARE(logRows("YENILE"), 1);
        const SqlResult log = db().exec("SELECT DEGISIKLIK, ICERIK1, KAYITNO FROM LOG WHERE ISLEM = 'YENILE'");
        const QString change = log.value(0, 0).toString();
        const QString contents = log.value(0, 1).toString();
        // The apostrophe in "Ali'nin" is logged as a blank. DEGISIKLIK is the short form on one
        // line, ICERIK1 the long form with padded field names.
        QVERIFY2(change.startsWith("BP : ADI:Ali->Ali nin / "), qPrintable(change));
        QVERIFY(contents.contains("ADI         : Ali\t--> Ali nin"));
        QCOMPARE(log.value(0, 2).toString(), ds.value("UYEID").toString());
        ds.remove();
        QCOMPARE(logRows("SIL"), 1);
        // Gathers the delete entry and both update texts, so a single search covers every place
        // where a secret could show up.
        const QString all = db().exec("SELECT ICERIK1 FROM LOG WHERE ISLEM = 'SIL'").first().toString()
            + contents + change;
        // "gizli" occurs in the old password and in the new one, so one probe covers both sides of
        // the change. The names of the secret fields must be absent too, not just their contents.
        for (const char* secret : {"gizli", "4111", "SIFRESI", "KARTNO"})
            QVERIFY2(!all.contains(secret), secret);
        db().eUserCode.clear();
    }

    void declaredSizesAndKindsAreChecked_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("named");
        // One character over the limit: 26 against the declared 25. The message uses the label
        // "Adı" given in the test, while the other rows show the bare field name because they have
        // no label.
        QTest::newRow("too long") << "ADI" << QVariant(QString(26, 'x')) << "\"Adı\" alanı en fazla 25 karakter";
        QTest::newRow("not a number") << "TUTAR" << QVariant("on iki") << "\"TUTAR\" alanına sayı";
        QTest::newRow("amount too large") << "TUTAR" << QVariant("1000000000000000") << "\"TUTAR\" alanındaki tutar çok büyük";
        // "3,5" is a proper number with a Turkish decimal comma, so only the integer rule can
        // refuse it.
        QTest::newRow("not an integer") << "KODID" << QVariant("3,5") << "\"KODID\" alanına tam sayı";
        QTest::newRow("not a date") << "ADD_DATE" << QVariant("31.02.2026x") << "\"ADD_DATE\" alanına geçerli bir tarih";
    }
    void declaredSizesAndKindsAreChecked()
    {
        QFETCH(QString, fieldName);
        QFETCH(QVariant, value);
        QFETCH(QString, named);
        createMembers();
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "UYETEST";
        ds.declareFields(members);
        ds.fieldMutable("ADI")->label = "Adı";
        QVERIFY(ds.open());
        ds.append();
        ds.setValue(fieldName, value);
        bool refused = false;
        try {
            ds.post();
        } catch (const AbortFlowException&) {
            // post tells the user first and then throws, so the prompt's last message belongs to
            // this refusal.
            refused = true;
        }
        QVERIFY(refused);
        QVERIFY2(t->prompt().messages.last().originalText.contains(named),
                 qPrintable(t->prompt().messages.last().originalText));
        // The row must stay in insert state with what was typed; falling back to browsing would
        // cost the clerk the whole entry.
        QCOMPARE(ds.state(), DataSetState::Insert); // still there to be corrected
        QCOMPARE(count("SELECT COUNT(*) FROM UYETEST"), 0);
    }

    // A money field keeps four places, read from the value's decimal text
    // (a text typed with Turkish marks, a double's shortest text).
    void moneyFieldsKeepFourPlaces_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");
        for (const bool cached : {false, true}) {
            const QByteArray tag = cached ? "cached, " : "";
            QTest::newRow(tag + "turkish text") << cached << QVariant("1.234,56") << "1234.5600";
            QTest::newRow(tag + "comma mark") << cached << QVariant("12,5") << "12.5000";
            // A double cannot hold 12.34565 exactly. Rounding starts from its shortest decimal
            // text, where the fifth place is a clear 5, and gives 12.3457.
            QTest::newRow(tag + "fifth place rounds up") << cached << QVariant(12.34565) << "12.3457";
            // The sum's shortest text is 0.30000000000000004; cut to four places it must be stored
            // as 0.3000.
            QTest::newRow(tag + "0.1 + 0.2") << cached << QVariant(0.1 + 0.2) << "0.3000";
            // Halves round away from zero, so -0.00005 becomes -0.0001 and not zero.
            QTest::newRow(tag + "negative half") << cached << QVariant("-0.00005") << "-0.0001";
        }
    }
    void moneyFieldsKeepFourPlaces()
    {
        QFETCH(bool, cached);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        createMembers();
        TDDTransaction group;
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "UYETEST";
        ds.declareFields(members);
        if (cached)
            group.AddDataSet(&ds);
        QVERIFY(ds.open());
        ds.append();
        ds.setValue("TUTAR", value);
        ds.post();
        if (cached)
            group.Post();
        const QVariant read = db().exec("SELECT TUTAR FROM UYETEST").first();
        QCOMPARE(Money::fromVariant(read)->toString(), stored);
        // The dataset's own row has to show the rounded amount as well, or the screen would differ
        // from the table until the next read.
        QCOMPARE(Money::fromVariant(ds.value("TUTAR"))->toString(), stored);
    }

    void refusedKindsAreSilent()
    {
        createMembers();
        db().exec("INSERT INTO UYETEST (UYEID, ADI) VALUES (1, 'A')");
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "UYETEST";
        // Zero permits no kind of change. Each call must stop with AbortFlowException but show no
        // message, unlike the refusals of post.
        ds.eAllowedUpdateKinds = 0;
        QVERIFY(ds.open());
        // Every lambda has a type of its own; wrapping them in std::function gives the list one
        // element type to loop over.
        for (auto op : {std::function<void()>([&] { ds.append(); }), std::function<void()>([&] { ds.edit(); }),
                        std::function<void()>([&] { ds.remove(); })}) {
            bool aborted = false;
            try {
                op();
            } catch (const AbortFlowException&) {
                aborted = true;
            }
            QVERIFY(aborted);
        }
        QVERIFY(t->prompt().messages.isEmpty());
        QCOMPARE(count("SELECT COUNT(*) FROM UYETEST"), 1);
    }

    // Here the refusal comes from the database's unique index and not from the dataset's own
    // checks. The same row is then corrected and posted again without a second append, which ends
    // in two records.
    void engineRefusalKeepsTheRowForCorrection()
    {
        db().exec("CREATE TABLE TEKIL (TEKILID INTEGER PRIMARY KEY, KODU VARCHAR(10))");
        db().exec("CREATE UNIQUE INDEX TEKIL_KODU ON TEKIL (KODU)");
        db().exec("INSERT INTO TEKIL VALUES (1, 'A')");
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "TEKIL";
        QVERIFY(ds.open());
        ds.append();
        ds.setValue("KODU", "A");
        bool refused = false;
        try {
            ds.post();
        } catch (const AbortFlowException&) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(ds.lastError().kind, SqlErrorClass::Unique);
        QVERIFY(t->prompt().messages.last().text.contains("zaten var"));
        ds.setValue("KODU", "B");
        ds.post();
        QCOMPARE(count("SELECT COUNT(*) FROM TEKIL"), 2);
    }

    void generatedColumnsAreNeverWritten()
    {
        // ADISOYADI's last member is the expression the engine computes it from; its size 41 is 20
        // + 1 + 20, both names and the blank between them.
        schema::TableDecl decl{"HESAP",
                               {schema::idKey("HESAPID"), schema::textF("ADI", 20), schema::textF("SOYADI", 20),
                                {"ADISOYADI", FieldKind::Text, 41, false, false, false, {}, false,
                                 "COALESCE(ADI,'') || ' ' || COALESCE(SOYADI,'')"}},
                               {}};
        QVERIFY2(db().exec(db().dialect().createTableSql(decl)).ok(), qPrintable(db().lastError().message));
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "HESAP";
        ds.declareFields(decl);
        QVERIFY(ds.open());
        ds.append();
        ds.setValue("ADI", "Şule");
        ds.setValue("SOYADI", "Işık");
        ds.post();
        // An engine refuses a write to a generated column, so post must leave it out of INSERT and
        // UPDATE and read the computed value back afterwards.
        QCOMPARE(ds.value("ADISOYADI").toString(), QStringLiteral("Şule Işık"));
        ds.setValue("ADI", "Can");
        ds.post();
        QCOMPARE(ds.value("ADISOYADI").toString(), QStringLiteral("Can Işık"));
    }

    void cachedGroup()
    {
        createMembers();
        // The index makes the clash appear only when the group writes; posting "Var" into the
        // cache still succeeds.
        db().exec("CREATE UNIQUE INDEX UYETEST_ADI ON UYETEST (ADI)");
        db().exec("INSERT INTO UYETEST (UYEID, ADI) VALUES (1, 'Var')");
        TDDTransaction group;
        TDDSet ds(nullptr, &FSDM->DB);
        ds.setObjectName("tUye");
        ds.eTableName = "UYETEST";
        ds.declareFields(members);
        ds.setETransaction(&group);
        // Datasets are found by object name regardless of case: "tUye" answers to "TUYE".
        QCOMPARE(group.FindDataSet("TUYE"), &ds);
        QVERIFY(ds.open());
        // inserted then deleted before Post: never inserted
        ds.append();
        ds.setValue("ADI", "Geçici");
        ds.post();
        // Kept to prove later that the dropped row was never written and that neither of the
        // following rows was given its number.
        const int tempKey = ds.value("UYEID").toInt();
        ds.remove();
        // a good row, then one the unique index refuses
        ds.append();
        ds.setValue("ADI", "Yeni");
        ds.post();
        ds.append();
        ds.setValue("ADI", "Var");
        ds.post();
        QVERIFY(group.HasUncommittedChanges());
        QCOMPARE(count("SELECT COUNT(*) FROM UYETEST"), 1); // nothing written yet
        bool failed = false;
        try {
            group.Post();
        } catch (const AbortFlowException&) {
            failed = true;
        }
        QVERIFY(failed);
        // "Yeni" is valid and comes before the refused row, so a count of 1 shows that the group
        // writes all of its rows or none.
        QCOMPARE(count("SELECT COUNT(*) FROM UYETEST"), 1); // rolled back, "Yeni" too
        QVERIFY(group.HasUncommittedChanges());              // everything still pending
        // correct and post again
        ds.last();
        // The failed Post must keep the refused row in the cache, still the last one, where it can
        // be corrected.
        QCOMPARE(ds.value("ADI").toString(), QStringLiteral("Var"));
        ds.setValue("ADI", "Başka");
        ds.post();
        group.Post();
        QVERIFY(!group.HasChanges());
        // The original record plus "Yeni" and "Başka" make three; the row removed before Post adds
        // nothing.
        QCOMPARE(count("SELECT COUNT(*) FROM UYETEST"), 3);
        QCOMPARE(count("SELECT COUNT(*) FROM UYETEST WHERE UYEID = ?", {tempKey}), 0);
        // an edit in the group writes only the changed field
        ds.first();
        ds.setValue("TUTAR", 12.5);
        ds.post();
        QCOMPARE(count("SELECT COUNT(*) FROM UYETEST WHERE TUTAR = 12.5"), 0);
        group.Post();
        QCOMPARE(count("SELECT COUNT(*) FROM UYETEST WHERE TUTAR = 12.5"), 1);
        // filtering is refused while in a group
        ds.setFiltered(true);
        // The refusal shows a message but throws nothing, so the flag itself has to be checked.
        QVERIFY(!ds.filtered());
        QCOMPARE(t->prompt().messages.last().originalText,
                 QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
        // Cancel returns the rows to what the database holds
        ds.first();
        ds.remove();
        QCOMPARE(ds.recordCount(), 2);
        // The removal lived only in the cache, so Cancel brings the row back in memory while the
        // table stays at three throughout.
        group.Cancel();
        QCOMPARE(ds.recordCount(), 3);
        QCOMPARE(count("SELECT COUNT(*) FROM UYETEST"), 3);
    }

    // DETAY2 refers to ANA2, so its row can only be inserted once the master exists. The write
    // order must come from the setMaster link and not from the order in which the datasets joined
    // the group.
    void mastersFirstInTheGroup()
    {
        db().exec("CREATE TABLE ANA2 (ANAID INTEGER PRIMARY KEY, ADI VARCHAR(20))");
        db().exec("CREATE TABLE DETAY2 (DETAYID INTEGER PRIMARY KEY, ANAID INTEGER NOT NULL REFERENCES ANA2(ANAID))");
        TDDTransaction group;
        TDDSet master(nullptr, &FSDM->DB), detail(nullptr, &FSDM->DB);
        master.eTableName = "ANA2";
        detail.eTableName = "DETAY2";
        detail.eMasterDetayFilter = "ANAID=:ANAID";
        detail.setMaster(&master);
        // detail added first: the group still writes the master first
        detail.setETransaction(&group);
        master.setETransaction(&group);
        group.Open();
        QVERIFY(master.isActive() && detail.isActive());
        master.append();
        master.setValue("ANAID", 5);
        master.setValue("ADI", "Ana");
        detail.append(); // posts the master into the cache first
        detail.setValue("DETAYID", 50);
        detail.post();
        group.Post();
        // ANAID was never set on the detail; the 5 comes from the master's row, which was itself
        // only in the cache at that moment.
        QCOMPARE(count("SELECT COUNT(*) FROM DETAY2 WHERE ANAID = 5"), 1);
    }

    void cloneLeavesKeysOut()
    {
        createMembers();
        db().exec("INSERT INTO UYETEST (UYEID, ADI, TUTAR, KODID) VALUES (1, 'Ali', 10, 4)");
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "UYETEST";
        ds.declareFields(members);
        QVERIFY(ds.open());
        // Clone leaves an unposted copy of the current row, which can still be changed; the table
        // gains a record only at post.
        QVERIFY(ds.Clone());
        QCOMPARE(ds.value("ADI").toString(), QStringLiteral("Ali"));
        QCOMPARE(ds.value("KODID").toInt(), 4);
        QCOMPARE(ds.value("UYEID").toInt(), 2); // numbered anew, not copied
        ds.setValue("ADI", "Ali 2");
        ds.post();
        QCOMPARE(count("SELECT COUNT(*) FROM UYETEST"), 2);
    }

    void fetchesInChunks()
    {
        db().exec("CREATE TABLE COK (NO INTEGER)");
        {
            // One transaction spares a commit for each of the 1000 inserts, and the inner block
            // ends the guard before the dataset opens.
            TransactionGuard tx(db());
            for (int i = 0; i < 1000; ++i)
                db().exec("INSERT INTO COK (NO) VALUES (?)", {i});
            tx.commit();
        }
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "COK";
        ds.eOrder = "NO";
        // Must be set before open, which reads the first chunk.
        ds.fetchChunk = 100;
        QVERIFY(ds.open());
        QCOMPARE(ds.recordCount(), 100);
        QVERIFY(ds.canFetchMore());
        // The value lies beyond the first 100 rows, so locate has to fetch further chunks until it
        // turns up. NO starts at 0 and recNo counts from 0, so value and position are both 450.
        QVERIFY(ds.locate("NO", 450));
        QCOMPARE(ds.recNo(), 450);
        // At least 451 rows are needed to reach position 450; staying below 1000 shows that locate
        // stops reading once it has found the row.
        QVERIFY(ds.recordCount() >= 451 && ds.recordCount() < 1000);
        ds.last();
        QCOMPARE(ds.recordCount(), 1000);
        QVERIFY(!ds.canFetchMore());
        QVERIFY(ds.rowSerial(0) != ds.rowSerial(999));
        // A serial leads back to its row's position, so callers can hold on to a row by serial.
        QCOMPARE(ds.rowOfSerial(ds.rowSerial(999)), 999);
    }

    void otherStatementsDoNotCutTheFetch()
    {
        db().exec("CREATE TABLE UZUN (NO INTEGER)");
        {
            TransactionGuard tx(db());
            for (int i = 0; i < 600; ++i)
                db().exec("INSERT INTO UZUN (NO) VALUES (?)", {i});
            tx.commit();
        }
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "UZUN";
        ds.fetchChunk = 100;
        QVERIFY(ds.open());
        QCOMPARE(ds.recordCount(), 100);
        // the desk does other work on the same connection meanwhile
        QCOMPARE(db().exec("SELECT COUNT(*) FROM UZUN").first().toInt(), 600);
        // Sets the column to itself: a real write to the table being read, with contents
        // unchanged, so the remaining 500 rows must still arrive.
        db().exec("UPDATE UZUN SET NO = NO WHERE NO = 1");
        ds.fetchAll();
        QCOMPARE(ds.recordCount(), 600);
    }

    // A table no form declares takes its fields from the result, empty or not.
    void undeclaredColumnsTakeTheirKinds_data()
    {
        // With an empty table there is no value to judge by, so the kind must come from the
        // column's declared type, and it must be the same once a row exists.
        QTest::addColumn<bool>("withRow");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("kind");
        for (bool withRow : {false, true}) {
            const QByteArray tag = withRow ? "with a row, " : "empty, ";
            QTest::newRow(tag + "integer") << withRow << "ADET" << int(FieldKind::Integer);
            QTest::newRow(tag + "numeric") << withRow << "ORAN" << int(FieldKind::Float);
            QTest::newRow(tag + "text") << withRow << "ADI" << int(FieldKind::Text);
        }
    }
    void undeclaredColumnsTakeTheirKinds()
    {
        QFETCH(bool, withRow);
        QFETCH(QString, column);
        QFETCH(int, kind);
        QVERIFY(db().exec("CREATE TABLE SERBEST (ADET INTEGER, ORAN NUMERIC(18,4), ADI VARCHAR(20))").ok());
        if (withRow)
            QVERIFY(db().exec("INSERT INTO SERBEST (ADET, ORAN, ADI) VALUES (?, ?, ?)", {3, 1.5, "Şule"}).ok());
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "SERBEST";
        QVERIFY(ds.open());
        QCOMPARE(ds.fields().size(), 3);
        QVERIFY(ds.field(column));
        QCOMPARE(int(ds.field(column)->kind), kind);
        QCOMPARE(ds.recordCount(), withRow ? 1 : 0);
        if (withRow)
            QCOMPARE(ds.value("ADI").toString(), QStringLiteral("Şule"));
    }

    void cursorFailuresAndEnds()
    {
        db().exec("CREATE TABLE SATIR (NO INTEGER, AD VARCHAR(10))");
        {
            TransactionGuard tx(db());
            for (int i = 0; i < 300; ++i)
                db().exec("INSERT INTO SATIR (NO, AD) VALUES (?, ?)", {i, i % 2 ? "tek" : "çift"});
            tx.commit();
        }
        // a statement the engine refuses does not open
        TDDSet bad(nullptr, &FSDM->DB);
        // An unknown column makes open() return false and fill lastError(); the dataset must not
        // count as active afterwards.
        bad.setSqlText("SELECT NOPE FROM SATIR");
        QVERIFY(!bad.open());
        QVERIFY(bad.lastError().isError());
        QVERIFY(!bad.isActive());
        // a bound text; the dataset's own text and values change before
        // the rest of the rows are read
        TDDSet filtered(nullptr, &FSDM->DB);
        filtered.eTableName = "SATIR";
        filtered.fetchChunk = 10;
        filtered.setSqlText("SELECT * FROM SATIR WHERE AD = ? ORDER BY NO", {QStringLiteral("çift")});
        QVERIFY(filtered.open());
        // Only 10 rows have been read at this point. The rest must still follow the text and value
        // the dataset was opened with: 150 even numbers, the last being 298.
        filtered.setSqlText("SELECT * FROM SATIR", {QStringLiteral("başka")});
        filtered.fetchAll();
        QCOMPARE(filtered.recordCount(), 150);
        QCOMPARE(filtered.value(149, 0).toInt(), 298);
        // the connection closing under a dataset still reading
        TDDSet open(nullptr, &FSDM->DB);
        open.eTableName = "SATIR";
        open.fetchChunk = 10;
        QVERIFY(open.open());
        db().close();
        open.fetchAll();
        // How many rows arrive after the connection closes is left open: at least the first chunk
        // of 10, at most all 300. What matters is that fetchAll returns and reports nothing more
        // to fetch.
        QVERIFY(open.recordCount() >= 10 && open.recordCount() <= 300);
        QVERIFY(!open.canFetchMore());
        open.close();
        QVERIFY(db().open());
        QCOMPARE(count("SELECT COUNT(*) FROM SATIR"), 300);
    }

    void defaultsFromTheCatalog()
    {
        db().exec("CREATE TABLE VARSAY (VARSAYID INTEGER, AKTIF SMALLINT DEFAULT 1, DURUM VARCHAR(5) DEFAULT 'YENI', ADET INTEGER)");
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "VARSAY";
        // Asks open() to read the defaults from the database's catalog, since no fields are
        // declared here. The flag then clears itself, so a later open does not repeat the work.
        ds.eInitDefaultValues = true;
        QVERIFY(ds.open());
        QVERIFY(!ds.eInitDefaultValues); // runs once
        QCOMPARE(ds.field("AKTIF")->defaultExpr, QStringLiteral("1"));
        // The catalog's quotes around 'YENI' must be removed, or a new row would hold them as part
        // of its text.
        QCOMPARE(ds.field("DURUM")->defaultExpr, QStringLiteral("YENI"));
        ds.append();
        QCOMPARE(ds.value("DURUM").toString(), QStringLiteral("YENI"));
        QCOMPARE(ds.value("AKTIF").toInt(), 1);
    }

    // A sentence passes through three stages: returned as written in a Turkish session,
    // upper-cased and entered in the dictionary when no translation is known, and translated once
    // the dictionary has one.
    void messagesInTheSessionLanguage()
    {
        TDDSet ds(nullptr, &FSDM->DB);
        QCOMPARE(ds.DDSetExcStr("Kayıt bulunamadı"), QStringLiteral("Kayıt bulunamadı")); // Turkish session
        db().eUserLang = "EN";
        // unknown: entered into the sentence dictionary, shown upper-cased
        QCOMPARE(ds.DDSetExcStr("Kayıt bulunamadı"), QStringLiteral("KAYIT BULUNAMADI"));
        TMorvianDB& setup = t->fsdm().DBSetup;
        QCOMPARE(setup.exec("SELECT COUNT(*) FROM LANGSENT WHERE LANGSENT = 'KAYIT BULUNAMADI'").first().toInt(), 1);
        // The dictionary is keyed by the upper-cased sentence; LANGSENTD holds its translations by
        // language code.
        const QString entry = QStringLiteral("LANGSENTID = (SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT = 'KAYIT BULUNAMADI')");
        setup.exec("UPDATE LANGSENTD SET TRANSLATION = 'Record not found' WHERE LANGCODE = 'EN' AND " + entry);
        // The translation was changed behind the dataset's back, so seeing it here shows that the
        // earlier untranslated answer is not held on to.
        QCOMPARE(ds.DDSetExcStr("Kayıt bulunamadı"), QStringLiteral("Record not found"));
        QCOMPARE(setup.exec("SELECT COUNT(*) FROM LANGSENTD WHERE " + entry).first().toInt(), 1);
        // A refusal the program ships in English needs no entry of the club's.
        QCOMPARE(ds.DDSetExcStr("Kayıt seçilmedi."), QStringLiteral("No record selected."));
        db().eUserLang.clear();
    }

    void refreshKeepsThePlace()
    {
        createMembers();
        db().exec("INSERT INTO UYETEST (UYEID, ADI) VALUES (1, 'A'), (2, 'B'), (3, 'C')");
        TDDSet ds(nullptr, &FSDM->DB);
        ds.eTableName = "UYETEST";
        ds.eOrder = "UYEID";
        QVERIFY(ds.open());
        ds.moveTo(1);
        db().exec("UPDATE UYETEST SET ADI = 'B2' WHERE UYEID = 2");
        ds.RefreshRecord();
        QCOMPARE(ds.value("ADI").toString(), QStringLiteral("B2"));
        // Key 0 sorts before the others and pushes the current record from position 1 to position
        // 2. Only a refresh that remembers the record, and not its position, still stands on UYEID
        // 2.
        db().exec("INSERT INTO UYETEST (UYEID, ADI) VALUES (0, 'Z')");
        ds.RefreshWithoutBlink();
        QCOMPARE(ds.value("UYEID").toInt(), 2);
        QCOMPARE(ds.recordCount(), 4);
    }
};

// Runs with a core application only, without a display, so tests that need widgets do not belong
// in this class.
QTEST_GUILESS_MAIN(DDSetTest)
#include "test_ddset.moc"
