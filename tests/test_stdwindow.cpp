// The standard table window: the design row, the row limit, required
// fields, copying, selecting, deleting, rights reaching the dataset, the
// filter row and sorting as SQL, periods, footers by SQL, and the settings,
// audit and constants windows. Offscreen, scripted prompts, both engines.
#include "core/Clock.h"
#include "core/QueryOps.h"
#include "core/Schema.h"
#include "core/Settings.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/StdActions.h"
#include "framework/StdGridHeader.h"
#include "framework/StdGridProxy.h"
#include "framework/StdTools.h"
#include "support/TestDatabase.h"
#include "core/Rights.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

schema::TableDecl testTable()
{
    using namespace schema;
    return {QStringLiteral("STDTEST"),
            {fieldOf(QStringLiteral("KAYITID"), FieldKind::Integer), textF(QStringLiteral("ADI"), 40),
             textF(QStringLiteral("SOYADI"), 40), moneyF(QStringLiteral("TUTAR")), smallF(QStringLiteral("AKTIF"), "0"),
             dateF(QStringLiteral("TARIH")), intF(QStringLiteral("OTOID")), textF(QStringLiteral("NOTU"), 60)},
            {}};
}

// A list window made from a declaration only.
class TFDeneme : public TFStdDev {
    Q_OBJECT
public:
    explicit TFDeneme(QWidget* parent = nullptr) : TFStdDev(parent)
    {
        StdListDeclaration d;
        d.caption = QStringLiteral("Deneme Listesi");
        d.table = QStringLiteral("STDTEST");
        d.order = QStringLiteral("KAYITID");
        d.fields = testTable();
        d.columns = {column(QStringLiteral("KAYITID"), QStringLiteral("No")),
                     column(QStringLiteral("ADI"), QStringLiteral("Adı")),
                     column(QStringLiteral("SOYADI"), QStringLiteral("Soyadı")),
                     column(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), QStringLiteral("#,##0.00")),
                     column(QStringLiteral("AKTIF"), QStringLiteral("Aktif")),
                     column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), QStringLiteral("dd.MM.yyyy")),
                     column(QStringLiteral("OTOID"), QStringLiteral("Oto")),
                     column(QStringLiteral("NOTU"), QStringLiteral("Not"))};
        d.columns[4].editor = StdEditor::Check;
        d.dateColumn = QStringLiteral("TARIH");
        declare(d);
    }
};

Session& s() { return FSDM->session; }

} // namespace

class TestStdWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    void seed(int n)
    {
        for (int i = 1; i <= n; ++i) {
            const SqlResult r = t->db().exec(
                QStringLiteral("INSERT INTO STDTEST (KAYITID, ADI, SOYADI, TUTAR, AKTIF, TARIH, OTOID) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {i, i % 3 == 0 ? QStringLiteral("ŞAHİN %1").arg(i) : QStringLiteral("Ali %1").arg(i),
                 QStringLiteral("Soy%1").arg(i), 10.5 * i, i % 2, Dialect::toDb(QDateTime(QDate(2026, 12, 1 + i % 28), QTime(10, 0))), 100 + i});
            QVERIFY2(r.ok(), qPrintable(r.error.message));
        }
    }
    std::unique_ptr<TFDeneme> open()
    {
        auto w = std::make_unique<TFDeneme>();
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    void setRights(const QString& form, const QString& digits)
    {
        QStringList cols = {"KODU", "FORM"};
        QVariantList values = {s().GroupCode, form};
        for (int i = 0; i < 9; ++i) {
            cols << rightColumns()[i];
            values << (digits.contains(QChar(u'1' + i)) ? 1 : 0);
        }
        QVERIFY(t->db().exec(QStringLiteral("INSERT INTO USERD (%1) VALUES (%2)")
                                 .arg(cols.join(','), QStringList(cols.size(), "?").join(',')),
                             values)
                    .ok());
        RightsCache::instance().clear();
    }
    int count(const QString& table)
    {
        return t->db().exec(QStringLiteral("SELECT COUNT(*) FROM ") + table).first().toInt();
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        QVERIFY(CreateTableIfMissing(testTable(), t->db()));
        s().GroupCode = QStringLiteral("GENEL");
        s().UserLevel = 4;
        s().StdListRecordCount = QStringLiteral("1000");
        RightsCache::instance().clear();
        setAppClock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 0))));
    }
    void cleanup()
    {
        t.reset();
        setAppClock(nullptr);
    }

    void firstOpenCreatesTheDesignRowSecondReadsIt()
    {
        seed(3);
        QCOMPARE(count("FORMLAR"), 0);
        {
            auto w = open();
            const SqlResult r = t->db().exec("SELECT MAXKAYIT, LBASLIK, ETABLENAME, TARIHALANI FROM FORMLAR WHERE FORMADI = 'FDENEME'");
            QCOMPARE(r.rows.size(), 1);
            QCOMPARE(r.value(0, 0).toInt(), 1000);
            QCOMPARE(r.value(0, 1).toString(), QStringLiteral("Deneme Listesi"));
            QCOMPARE(r.value(0, 2).toString(), QStringLiteral("STDTEST"));
            QCOMPARE(r.value(0, 3).toString(), QStringLiteral("TARIH"));
            QCOMPARE(w->FormMaxKayitSayisi, QStringLiteral("1000"));
        }
        QVERIFY(t->db().exec("UPDATE FORMLAR SET MAXKAYIT = 2, LBASLIK = 'Başka Başlık', ZORUNLUALAN = 'SOYADI,' WHERE FORMADI = 'FDENEME'").ok());
        auto w = open();
        QCOMPARE(count("FORMLAR"), 1);
        QCOMPARE(w->FormMaxKayitSayisi, QStringLiteral("2"));
        QCOMPARE(w->CTSG, QStringLiteral("Başka Başlık"));
        QCOMPARE(w->tDBG->recordCount(), 2);
    }

    void designRowNamesAreCheckedAgainstTheCatalog()
    {
        QVERIFY(t->db().exec("INSERT INTO FORMLAR (FORMADI, TARIHALANI, TABALAN, TABSQL, DETAYTABLO, DETAYKEY, MASTERKEY) "
                             "VALUES ('FDENEME', 'YOKALAN', 'ADI', 'DELETE FROM STDTEST', 'LOG', 'KAYITNO', 'KAYITID')").ok());
        seed(2);
        auto w = open();
        QVERIFY(w->TarihFilitrelemeAlani.isEmpty());
        QVERIFY(!w->TarihFiltresiAktif);
        QVERIFY(w->design().tabSql.isEmpty());
        QCOMPARE(w->DETAYTABLO, QStringLiteral("LOG"));
        QCOMPARE(count("STDTEST"), 2);
    }

    void rowLimitComesAndGoesWithFilters()
    {
        seed(30);
        QVERIFY(t->db().exec("INSERT INTO FORMLAR (FORMADI, MAXKAYIT) VALUES ('FDENEME', 10)").ok());
        auto w = open();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 10);
        w->listHeader()->setFilterText(1, QStringLiteral("ali"));
        w->ApplyGridFilter();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 20);   // every "Ali", no limit
        QVERIFY(w->tDBG->eTop.isEmpty());
        w->listHeader()->setFilterText(1, QString());
        w->ApplyGridFilter();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 10);
    }

    void filterRowMatchesTurkishTextAndSortsBySql()
    {
        seed(9);
        auto w = open();
        w->listHeader()->setFilterText(1, QStringLiteral("şahin"));
        w->ApplyGridFilter();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 3);
        QVERIFY(!w->tDBG->eFilterUser.contains(QStringLiteral("ahin")));   // bound, not pasted
        w->SortBy({{QStringLiteral("KAYITID"), true}});
        QCOMPARE(w->tDBG->eOrder, QStringLiteral("KAYITID DESC"));
        QCOMPARE(w->tDBG->value(0, 0).toInt(), 9);
        w->SortBy({});
        QCOMPARE(w->tDBG->eOrder, QStringLiteral("KAYITID DESC"));   // removing all sorting keeps the order
        // A range on a number column.
        w->listHeader()->setFilterText(1, QString());
        w->listHeader()->setFilterText(3, QStringLiteral("20..40"));
        w->ApplyGridFilter();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 2);   // 21.0 and 31.5
    }

    // The record page is made on first use; whichever way it is first
    // reached, its editors are there, bound to the current row, and shown
    // and laid out when the page is.
    void recordPageWhenFirstReached_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("shown");
        QTest::newRow("editor looked up by name") << 0 << false;
        QTest::newRow("binding asked for") << 1 << false;
        QTest::newRow("Göster") << 2 << true;
        QTest::newRow("page switched from outside") << 3 << true;
        QTest::newRow("Ekle") << 4 << true;
    }
    void recordPageWhenFirstReached()
    {
        QFETCH(int, way);
        QFETCH(bool, shown);
        seed(3);
        auto w = open();
        QVERIFY(w->tDBG->moveTo(1));
        switch (way) {
        case 1: QVERIFY(w->recordBinding()->control(QStringLiteral("ADI"))); break;
        case 2: w->AGorExecute(); break;
        case 3: w->PC->setCurrentWidget(w->TSR); break;
        case 4: w->AEkleExecute(); break;
        default: break;
        }
        QCoreApplication::processEvents();
        auto* editor = w->findChild<QLineEdit*>(QStringLiteral("edADI"));
        QVERIFY(editor);
        QCOMPARE(editor->text(), way == 4 ? QString() : QStringLiteral("Ali 2"));
        QCOMPARE(editor->isVisible(), shown);
        QCOMPARE(w->PC->currentWidget() == w->TSR, shown);
        if (shown) {
            QVERIFY(editor->width() > 50);
            QVERIFY(w->findChild<QWidget*>(QStringLiteral("BtnKaydet"))->isVisible());
        }
        // Typing goes to the dataset.
        editor->setText(QStringLiteral("Veli"));
        emit editor->editingFinished();
        QCOMPARE(w->tDBG->value(QStringLiteral("ADI")).toString(), QStringLiteral("Veli"));
    }

    void periodsFollowTheClock_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("month at year end") << QDate(2026, 12, 31) << int(DatePeriod::ThisMonth) << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        QTest::newRow("last month in january") << QDate(2027, 1, 10) << int(DatePeriod::LastMonth) << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        QTest::newRow("week over the year") << QDate(2026, 12, 31) << int(DatePeriod::ThisWeek) << QDate(2026, 12, 28) << QDate(2027, 1, 3);
        QTest::newRow("february of a leap year") << QDate(2028, 2, 29) << int(DatePeriod::ThisMonth) << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    }
    void periodsFollowTheClock()
    {
        QFETCH(QDate, today);
        QFETCH(int, period);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        setAppClock(std::make_shared<FixedClock>(QDateTime(today, QTime(12, 0))));
        auto w = open();
        w->SetDatePeriod(DatePeriod(period));
        QCOMPARE(w->SDTP1->date(), first);
        QCOMPARE(w->SDTP2->date(), last);
        QCOMPARE(w->TarihFilitresi.params.size(), 2);
        // A first date after the last moves the last.
        w->SDTP1->setDate(last.addDays(3));
        QCOMPARE(w->SDTP2->date(), last.addDays(3));
    }

    void dateBarFiltersTheList()
    {
        seed(28);
        auto w = open();
        w->SDTP1->setDate(QDate(2026, 12, 5));
        w->SDTP2->setDate(QDate(2026, 12, 6));
        w->Filitrele();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 2);   // days 5 and 6, 10:00 on the last day included
    }

    void requiredFieldsNameTheFirstEmptyOne()
    {
        QVERIFY(t->db().exec("INSERT INTO FORMLAR (FORMADI, ZORUNLUALAN) VALUES ('FDENEME', 'ADI,SOYADI,')").ok());
        auto w = open();
        w->AEkleExecute();
        w->tDBG->setValue("ADI", "Veli");
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->AKaydetExecute());
        QVERIFY(t->prompt().messages.last().text.contains(QStringLiteral("Soyadı Alanı Doldurulması Zorunludur")));
        QCOMPARE(count("STDTEST"), 0);
        w->tDBG->setValue("SOYADI", "Kaya");
        w->AKaydetExecute();
        QCOMPARE(count("STDTEST"), 1);
        // A window that is not shown skips its own check; the fields the
        // design row requires are still refused by the dataset.
        TFDeneme hidden;
        hidden.tDBG->open();
        hidden.tDBG->append();
        hidden.tDBG->setValue("KAYITID", 77);
        hidden.tDBG->setValue("ADI", "Veli");
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, hidden.tDBG->post());
        QVERIFY(!t->prompt().messages.last().text.contains(QStringLiteral("Zorunludur")));
        QVERIFY(t->prompt().messages.last().text.contains(QStringLiteral("Soyadı")));
        QCOMPARE(count("STDTEST"), 1);
    }

    void copyLeavesOutKeysAndIgnoredFields()
    {
        seed(1);
        QVERIFY(t->db().exec("UPDATE STDTEST SET NOTU = 'kopya' WHERE KAYITID = 1").ok());
        auto w = open();
        w->AddCloneIgnore(QStringLiteral("soyadi"));
        w->ACogaltExecute();
        QCOMPARE(w->tDBG->state(), DataSetState::Insert);
        QCOMPARE(w->tDBG->value("ADI").toString(), QStringLiteral("Ali 1"));
        QCOMPARE(w->tDBG->value("NOTU").toString(), QStringLiteral("kopya"));
        QVERIFY(w->tDBG->value("SOYADI").isNull());   // ignored
        QVERIFY(w->tDBG->value("OTOID").isNull());    // contains OTOID
        QVERIFY(w->tDBG->value("KAYITID").toInt() != 1);   // first field with ID: a new number
        w->AKaydetExecute();
        QCOMPARE(count("STDTEST"), 2);
    }

    void selectModeReturnsTheFirstField()
    {
        {
            auto w = open();
            w->SecModu = true;
            w->ASecExecute();
            QCOMPARE(w->ModalResult, 99);
            QVERIFY(w->Secildi);
            QCOMPARE(s().PickedValue.toString(), QString());
        }
        seed(3);
        auto w = open();
        w->SecModu = true;
        w->tDBG->moveTo(1);
        w->ASecExecute();
        QCOMPARE(w->result(), 99);
        QCOMPARE(s().PickedValue.toInt(), 2);
        QVERIFY(!w->SecModu);
    }

    // The row the user clicks is the one the window acts on, and a move of
    // the dataset shows in the list.
    void clickedRowIsTheCurrentRecord()
    {
        seed(3);
        auto w = open();
        QAbstractItemModel* m = w->DBG->model();
        QTest::mouseClick(w->DBG->viewport(), Qt::LeftButton, {}, w->DBG->visualRect(m->index(2, 1)).center());
        QCOMPARE(w->tDBG->recNo(), 2);
        w->SecModu = true;
        w->ASecExecute();
        QCOMPARE(s().PickedValue.toInt(), 3);
        w->tDBG->moveTo(0);
        QCOMPARE(w->DBG->currentIndex().row(), 0);
    }

    void deletingSelectedRowsAsksWithTheCount()
    {
        seed(5);
        auto w = open();
        w->DBG->selectRow(0);
        w->DBG->selectionModel()->select(w->listProxy()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w->DBG->selectionModel()->select(w->listProxy()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        t->prompt().answers = {PromptAnswer::No};
        w->ASilExecute();
        QVERIFY(t->prompt().messages.last().text.startsWith(QStringLiteral("3 Adet Seçili Kayıt Silinecektir")));
        QCOMPARE(count("STDTEST"), 5);
        t->prompt().answers = {PromptAnswer::Yes};
        w->ASilExecute();
        QCOMPARE(count("STDTEST"), 2);
        QCOMPARE(t->db().exec("SELECT KAYITID FROM STDTEST ORDER BY KAYITID").rows,
                 (QList<QVariantList>{{3}, {5}}));
    }

    void deleteBlockedByAForeignKeyNamesTheTable()
    {
        seed(2);
        QVERIFY(t->db().exec("CREATE UNIQUE INDEX STDTEST_UX ON STDTEST (KAYITID)").ok());
        QVERIFY(t->db().exec("CREATE TABLE STDCOCUK (COCUKID INTEGER PRIMARY KEY, "
                             "KAYITID INTEGER REFERENCES STDTEST(KAYITID))").ok());
        QVERIFY(t->db().exec("INSERT INTO STDCOCUK (COCUKID, KAYITID) VALUES (1, 1)").ok());
        auto w = open();
        w->tDBG->moveTo(0);
        t->prompt().answers = {PromptAnswer::Yes};
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->ASilExecute());
        QVERIFY2(t->prompt().messages.last().text.contains(QStringLiteral("İlişkili tablo: STDCOCUK")),
                 qPrintable(t->prompt().messages.last().text));
        QCOMPARE(count("STDTEST"), 2);
    }

    void actionStatesFollowRights_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("ekle");
        QTest::addColumn<bool>("yenile");
        QTest::addColumn<bool>("sil");
        QTest::addColumn<bool>("cogalt");
        QTest::newRow("all") << "123456789" << true << true << true << true;
        QTest::newRow("list only") << "1" << false << false << false << false;
        QTest::newRow("add and copy") << "126" << true << false << false << true;
        QTest::newRow("change and delete") << "134" << false << true << true << false;
    }
    void actionStatesFollowRights()
    {
        QFETCH(QString, digits);
        QFETCH(bool, ekle);
        QFETCH(bool, yenile);
        QFETCH(bool, sil);
        QFETCH(bool, cogalt);
        seed(2);
        setRights(QStringLiteral("Deneme Listesi"), digits);
        auto w = open();
        QCOMPARE(w->AEkle->isEnabled(), ekle);
        QCOMPARE(w->AYenile->isEnabled(), yenile);
        QCOMPARE(w->ASil->isEnabled(), sil);
        QCOMPARE(w->ACogalt->isEnabled(), cogalt);
        // What the buttons forbid, the dataset refuses too.
        w->tDBG->moveTo(0);
        if (!yenile) {
            QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->tDBG->setValue("ADI", "X"));
        }
        if (!sil) {
            QTest::keyClick(w->DBG, Qt::Key_Delete);
            QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->tDBG->remove());
            QCOMPARE(count("STDTEST"), 2);
        }
        if (!ekle)
            QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->tDBG->append());
    }

    void footersAreComputedOverEveryRow()
    {
        seed(30);
        QVERIFY(t->db().exec("INSERT INTO FORMLAR (FORMADI, MAXKAYIT) VALUES ('FDENEME', 5)").ok());
        auto w = open();
        w->AAltBilgi->setChecked(true);
        QCOMPARE(w->FooterSums().value("COUNT").toInt(), 30);
        QCOMPARE(w->FooterSums().value("TUTAR").toDouble(), 10.5 * 465);
        QCOMPARE(w->tDBG->recordCount(), 5);
        w->SetGroupColumn(QStringLiteral("AKTIF"));
        QCOMPARE(w->GroupFooterRows().size(), 2);
        QCOMPARE(w->GroupFooterRows().at(1).value(1).toInt(), 15);
    }

    void duplicateKeyOffersToRepairTheCounter()
    {
        seed(3);
        QVERIFY(t->db().exec("CREATE UNIQUE INDEX STDTEST_KAYITID_UX ON STDTEST (KAYITID)").ok());
        auto w = open();
        w->AEkleExecute();
        w->tDBG->setValue("KAYITID", 2);
        w->tDBG->setValue("ADI", "Veli");
        w->tDBG->setValue("SOYADI", "Kaya");
        t->prompt().answers = {PromptAnswer::Yes};
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->AKaydetExecute());
        QVERIFY(t->prompt().texts().contains(QStringLiteral("Sayaç Otomatik Düzeltilsin mi ?")));
        QCOMPARE(w->tDBG->state(), DataSetState::Insert);   // the record stays for correction
        QCOMPARE(w->tDBG->value("KAYITID").toInt(), 4);     // the next number after the highest key
        w->AKaydetExecute();
        QCOMPARE(count("STDTEST"), 4);
    }

    void settingsWindowMasksSecrets()
    {
        WriteConfig(QStringLiteral("SMTP"), QStringLiteral("Sifre"), QStringLiteral("gizli"));
        WriteConfig(QStringLiteral("SMTP"), QStringLiteral("Sunucu"), QStringLiteral("posta.ornek"));
        TFConfig w;
        w.show();
        QCoreApplication::processEvents();
        w.tDBG->fetchAll();
        QVERIFY(w.tDBG->recordCount() >= 2);
        QVERIFY(w.tDBG->locate("KEYNAME", "Sifre"));
        const QModelIndex secret = w.listProxy()->index(w.tDBG->recNo(), 2);
        QCOMPARE(secret.data().toString(), QStringLiteral("********"));
        QVERIFY(w.tDBG->locate("KEYNAME", "Sunucu"));
        QCOMPARE(w.listProxy()->index(w.tDBG->recNo(), 2).data().toString(), QStringLiteral("posta.ornek"));
        QVERIFY(!w.LDB->text().isEmpty());
    }

    void constantsWindowStampsRows()
    {
        s().ConstantSection = QStringLiteral("uyekart.meslek");
        TFSabitler w;
        w.show();
        QCoreApplication::processEvents();
        w.AEkleExecute();
        w.tDBG->setValue("NAME", "Öğretmen");
        w.AKaydetExecute();
        const SqlResult r = FSDM->DBSetup.exec("SELECT SECTION, VALUE, ACTIVE, DELETED, CREATED FROM OPTIONS WHERE NAME = ?", {QStringLiteral("Öğretmen")});
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("UYEKART.MESLEK"));
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("Öğretmen"));
        QCOMPARE(r.value(0, 2).toInt(), 1);
        QCOMPARE(r.value(0, 3).toInt(), 0);
        QVERIFY(!r.value(0, 4).isNull());
    }

    void auditListRestoresADeletedRow()
    {
        seed(2);
        t->db().eUserID = 1;
        t->db().eUserCode = QStringLiteral("S");
        {
            auto w = open();
            w->tDBG->moveTo(0);
            t->prompt().answers = {PromptAnswer::Yes};
            w->ASilExecute();
        }
        QCOMPARE(count("STDTEST"), 1);
        TFLog log;
        log.show();
        QCoreApplication::processEvents();
        QVERIFY(!log.AEkle->isEnabled());
        QVERIFY(!log.ASil->isEnabled());
        QVERIFY(log.tDBG->locate("ISLEM", "SIL"));
        // The contents hold a line a field; the one-line cell keeps them apart.
        const QAbstractItemModel* m = log.DBG->model();
        int column = 0;
        while (column < m->columnCount() && m->headerData(column, Qt::Horizontal).toString() != QStringLiteral("İçerik"))
            ++column;
        const QString shown = m->index(log.tDBG->recNo(), column).data().toString();
        QVERIFY2(shown.startsWith(QStringLiteral("KAYITID")) && shown.contains(QStringLiteral("  ·  ADI")), qPrintable(shown));
        QVERIFY(m->index(log.tDBG->recNo(), column).data(Qt::ToolTipRole).toString().contains(QLatin1Char('\n')));
        t->prompt().textAnswers = {QString()};
        FSDM->session.UserLevel = 9;
        log.RestoreDeleted();
        QCOMPARE(count("STDTEST"), 2);
        QCOMPARE(t->db().exec("SELECT ADI FROM STDTEST WHERE KAYITID = 1").first().toString(), QStringLiteral("Ali 1"));
    }

    // Pictures of the settings window and the audit list with real rows, for
    // looking at (MORVIAN_SHOT_DIR names the folder; nothing is written without it).
    void renderPictures()
    {
        const QString dir = qEnvironmentVariable("MORVIAN_SHOT_DIR");
        if (dir.isEmpty())
            QSKIP("MORVIAN_SHOT_DIR not set");
        seed(6);
        t->db().eUserID = 1;
        t->db().eUserCode = QStringLiteral("S (masa-1)");
        {
            auto w = open();
            w->tDBG->moveTo(1);
            w->tDBG->setValue("ADI", "Ayşe");
            w->tDBG->post();
            w->tDBG->moveTo(2);
            t->prompt().answers = {PromptAnswer::Yes};
            w->ASilExecute();
            w->AAltBilgi->setChecked(true);
            w->grab().save(dir + QStringLiteral("/list.png"));
        }
        WriteConfig(QStringLiteral("SMTP"), QStringLiteral("Sifre"), QStringLiteral("gizli"));
        TFConfig config;
        config.show();
        QCoreApplication::processEvents();
        config.grab().save(dir + QStringLiteral("/config.png"));
        TFLog log;
        log.show();
        QCoreApplication::processEvents();
        log.grab().save(dir + QStringLiteral("/log.png"));
        log.tDBG->first();
        log.AGorExecute();
        QCoreApplication::processEvents();
        log.grab().save(dir + QStringLiteral("/log-record.png"));
    }

    void actionTable_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("browsing");
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("enabled");   // letters: e ekle, y yenile, s sil, k kaydet
        QTest::newRow("list browsing") << 0 << true << true << false << "eys";
        QTest::newRow("list empty") << 0 << true << false << false << "e";
        QTest::newRow("record editing") << 1 << false << true << false << "k";
        QTest::newRow("read only") << 0 << true << true << true << "";
    }
    void actionTable()
    {
        QFETCH(int, page);
        QFETCH(bool, browsing);
        QFETCH(bool, hasRecord);
        QFETCH(bool, readOnly);
        QFETCH(QString, enabled);
        StdActionInput in;
        in.page = page;
        in.browsing = browsing;
        in.hasRecord = hasRecord;
        in.readOnly = readOnly;
        const StdActionStates st = ComputeActionStates(in);
        QCOMPARE(st.ekle, enabled.contains('e'));
        QCOMPARE(st.yenile, enabled.contains('y'));
        QCOMPARE(st.sil, enabled.contains('s'));
        QCOMPARE(st.kaydet, enabled.contains('k'));
    }
};

QTEST_MAIN(TestStdWindow)
#include "test_stdwindow.moc"
