// The dictionary (keys, lookups, writes, the language column) and the
// translation of windows: captions, lists, column titles, the translator's
// in-place editing and the base window's keys. Both engines.
#include "core/Dictionary.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/UiHooks.h"
#include "framework/TFConfirmMsgForm.h"
#include "framework/TFormML.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// Records what the input box was asked with.
class RecordingPrompt : public ScriptedPrompt {
public:
    // The three lists grow together, one entry per askText call, so last() on each of them speaks
    // of the same question.
    QStringList captions;
    QStringList labels;
    QStringList values;
    bool askText(const QString& caption, const QString& label, QString& value, bool secret) override
    {
        captions << caption;
        labels << label;
        // value is passed in and out. It has to be recorded before the base class puts the
        // scripted answer into it, so that the list holds the text the box was opened with.
        values << value;
        return ScriptedPrompt::askText(caption, label, value, secret);
    }
};

// Objects released with deleteLater() wait for the event loop, and processEvents() alone does not
// free them here. Sending the DeferredDelete events by hand does it at once, and the second call
// handles whatever that has queued.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A window with one control of every kind that carries a caption.
class SampleWindow : public TFormML {
public:
    // The controls are public so that the tests can read and click them. The Qt parent chain owns
    // them, so these pointers are dead once the window is deleted.
    QLabel* lblAdi;
    QPushButton* btnKaydet;
    QCheckBox* chkAktif;
    QGroupBox* grpBilgi;
    QTabWidget* tabs;
    QComboBox* cmbOdeme;
    QLineEdit* edtAra;
    QTableView* grid;
    QStandardItemModel* model;
    QTreeWidget* tree;
    QPushButton* btnMenu;
    QMenu* menu;
    QAction* actSil;
    QLabel* lblVeri;

    // Builds the window with Turkish texts, as the program's own windows are written. No
    // translation happens here: the tests get it by showing the window or calling TranslateForm.
    explicit SampleWindow(QWidget* parent = nullptr)
        : TFormML(parent)
    {
        // The collecting test expects this name in the text of the wait window.
        setObjectName("FSample");
        setWindowTitle("Üye Kartı");
        auto* l = new QVBoxLayout(this);
        lblAdi = new QLabel("Üye Adı", this);
        btnKaydet = new QPushButton("&Kaydet", this);
        btnKaydet->setToolTip("Kaydı saklar");
        chkAktif = new QCheckBox("Aktif", this);
        grpBilgi = new QGroupBox("Bilgiler", this);
        tabs = new QTabWidget(this);
        tabs->addTab(new QWidget, "Genel");
        tabs->addTab(new QWidget, "Ödemeler");
        // The second tab is chosen, not the default first, so that a translation which rebuilds
        // the tabs and loses the selection is noticed. The combo box below does the same.
        tabs->setCurrentIndex(1);
        cmbOdeme = new QComboBox(this);
        // The item data are the stored values. They must stay with their items when the visible
        // texts change.
        cmbOdeme->addItem("Nakit", 0);
        cmbOdeme->addItem("Kredi Kartı", 1);
        cmbOdeme->setCurrentIndex(1);
        edtAra = new QLineEdit(this);
        edtAra->setPlaceholderText("Ara");
        grid = new QTableView(this);
        model = new QStandardItemModel(0, 2, this);
        model->setHorizontalHeaderLabels({"Tarih", "Tutar"});
        grid->setModel(model);
        tree = new QTreeWidget(this);
        tree->setHeaderLabels({"Adı", "Soyadı"});
        btnMenu = new QPushButton("İşlemler", this);
        // setMenu() does not take ownership, so the button is made the parent of the menu and
        // frees it.
        menu = new QMenu(btnMenu);
        actSil = menu->addAction("Sil");
        btnMenu->setMenu(menu);
        lblVeri = new QLabel("Kredi Kartı", this);
        // The text has a dictionary entry of its own, KREDI KARTI, so this mark is the one thing
        // that keeps the label from being translated.
        KeepUntranslated(lblVeri);
        for (QWidget* w : std::initializer_list<QWidget*>{lblAdi, btnKaydet, chkAktif, grpBilgi, tabs, cmbOdeme,
                                                          edtAra, grid, tree, btnMenu, lblVeri})
            l->addWidget(w);
    }
};

} // namespace

// Every test function, and every data row, gets its own database, prompt and small dictionary from
// init(). A test then usually calls language() to start a session, runs one step, and looks at the
// widgets, the LANGDICT rows, the recorded statements or what the prompt was asked. The session,
// the dictionaries in memory and the hooks live outside this object, so cleanup() puts them back.
class TranslationTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Shared with the prompt service: the tests put answers into it beforehand and read the
    // recorded questions and messages afterwards.
    std::shared_ptr<RecordingPrompt> prompt_;
    QStringList trace;
    // SQL texts about to run on the setup connection, in order. The filling in init() lands here
    // too, so a test clears the list just before the step it wants to measure.
    QStringList setupStatements;

    TMorvianDB& setup() { return t->fsdm().DBSetup; }

    // Entries of this module have APPNAME ''; a null one is shared by the suite.
    void addEntry(int type, const QString& tr, const QString& en, const QVariant& app = QString(""))
    {
        // The TR column holds the normalized key, not the caption: an entry for "Üye Kartı" has to
        // be written as UYE KARTI to be found.
        const SqlResult r = setup().exec("INSERT INTO LANGDICT (APPNAME, TYPE, TR, EN) VALUES (?, ?, ?, ?)",
                                         {app, type, tr, en});
        // On failure this records the error and returns from the helper only, so the calling test
        // goes on.
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }

    // Stands for the start of a session: sets the code, marks every language but Turkish as
    // foreign whatever the case of the code, and loads the labels again. Calling it with the same
    // code rereads the table, which is how tests tell stored translations from remembered ones.
    void language(const QString& code)
    {
        t->fsdm().session.SessionLanguage = code;
        t->fsdm().session.IsForeignLanguage = code.compare("tr", Qt::CaseInsensitive) != 0;
        LoadLabelDictionary();
    }

    // Returns the first value of the result as a number, so it also serves to fetch an id.
    int count(const QString& sql, const QVariantList& binds = {})
    {
        return setup().exec(sql, binds).first().toInt();
    }

private slots:
    // The order matters: the prompt has to be in place before the tables are prepared, since a
    // failure there is reported through it, and the shipped entries can be deleted only after the
    // preparation has written them.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        prompt_ = std::make_shared<RecordingPrompt>();
        setPrompt(prompt_);
        PrepareDictionaryTables();
        // The machinery is tested on this test's own entries, not on the
        // dictionary the program ships (written once per version, so it does
        // not come back when the tables are prepared again).
        for (const char* table : {"LANGDICT", "LANGSENTD", "LANGSENT"})
            QVERIFY(setup().exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)).ok());
        trace.clear();
        setupStatements.clear();
        uiHooks().traceOn = true;
        uiHooks().traceLine = [this](const QString& line, bool) { trace << line; };
        TMorvianDB::Listener l;
        // Called before a statement runs, so even one that fails is recorded.
        l.willExecute = [this](TMorvianDB&, const QString& sql) { setupStatements << sql; };
        setup().addListener(l);
        // Tests set hooks that capture their own local variables. Resetting to defaults here and
        // in cleanup() keeps such a hook from outliving its test.
        formHooks() = FormHooks();
        addEntry(LabelEntry, "KAYDET", "&Save");
        addEntry(LabelEntry, "UYE KARTI", "Member Card");
        addEntry(LabelEntry, "UYE ADI", "Member Name");
        addEntry(LabelEntry, "AKTIF", "Active");
        addEntry(LabelEntry, "BILGILER", "Details");
        // Tab titles and combo items are looked up as one comma-joined key for the whole list, not
        // item by item.
        addEntry(LabelEntry, "GENEL,ODEMELER", "General,Payments");
        addEntry(LabelEntry, "NAKIT,KREDI KARTI", "Cash,Credit Card");
        addEntry(LabelEntry, "ARA", "Search");
        addEntry(LabelEntry, "TARIH", "Date");
        addEntry(LabelEntry, "TUTAR", "Amount");
        // There is an entry for ADI but none for SOYADI. Several tests rely on that gap: the
        // second tree column stays Turkish, and the collecting test expects the missing row to be
        // added.
        addEntry(LabelEntry, "ADI", "Name");
        addEntry(LabelEntry, "ISLEMLER", "Actions");
        addEntry(LabelEntry, "SIL", "Delete");
        addEntry(LabelEntry, "KAYDI SAKLAR", "Stores the record");
        addEntry(LabelEntry, "KREDI KARTI", "Credit Card");
        // The null APPNAME makes this a shared row, so the message lookups also show that shared
        // entries are found.
        addEntry(MessageEntry, "KAYIT BULUNAMADI", "Record not found", QVariant());
        language("tr");
    }
    // language() uses the database, and windows waiting for deletion may still reach it, so both
    // steps come before t.reset().
    void cleanup()
    {
        language("tr");
        formHooks() = FormHooks();
        flushDeletes();
        t.reset();
        prompt_.reset();
    }

    // ------------------------------------------------------------- keys

    void normalizeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("ampersand") << "&Kaydet" << "KAYDET";
        QTest::newRow("already a key") << "KAYDET" << "KAYDET";
        QTest::newRow("blanks round") << "  Kaydet \t" << "KAYDET";
        // Blanks are trimmed at the ends only. The two in the middle stay, so this key differs
        // from the one with a single blank.
        QTest::newRow("blanks inside stay") << "Üye  Kartı" << "UYE  KARTI";
        // All four forms of i end up as plain I, so a key does not depend on how a caption was
        // typed or upper-cased.
        QTest::newRow("dotted and dotless i") << "ıİiI" << "IIII";
        QTest::newRow("all Turkish letters") << "çÇşŞıİğĞüÜöÖ" << "CCSSIIGGUUOO";
        QTest::newRow("caption") << "Üye Kartı" << "UYE KARTI";
        QTest::newRow("list") << "Nakit,Kredi Kartı" << "NAKIT,KREDI KARTI";
        // Every ampersand goes, a doubled one too: "&&A&b" gives AB.
        QTest::newRow("several ampersands") << "&&A&b" << "AB";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only blanks") << "   " << "";
    }
    void normalizeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(NormalizeText(text), key);
    }

    void turkishSessionLeavesTextsAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isMessage");
        QTest::newRow("label with a translation") << "&Kaydet" << false;
        QTest::newRow("label without") << "Bilinmeyen" << false;
        QTest::newRow("message with a translation") << "Kayıt bulunamadı" << true;
        QTest::newRow("empty") << "" << false;
    }
    void turkishSessionLeavesTextsAlone()
    {
        QFETCH(QString, text);
        QFETCH(bool, isMessage);
        // init() ends in a Turkish session, so no label is loaded. The text must come back
        // untouched, ampersand included, without a single statement being sent.
        setupStatements.clear();
        QCOMPARE(TranslateText(text, isMessage), text);
        QVERIFY(setupStatements.isEmpty());
        QVERIFY(LabelDictionary().isEmpty());
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isMessage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("label by its key") << "&Kaydet" << false << "&Save";
        QTest::newRow("label written as the key") << "KAYDET" << false << "&Save";
        QTest::newRow("label with Turkish letters") << "Üye Kartı" << false << "Member Card";
        // When nothing is found the text comes back exactly as given, not as its normalized key.
        QTest::newRow("label missing") << "Bilinmeyen Alan" << false << "Bilinmeyen Alan";
        QTest::newRow("comma list") << "Nakit,Kredi Kartı" << false << "Cash,Credit Card";
        QTest::newRow("message from the table") << "Kayıt bulunamadı" << true << "Record not found";
        QTest::newRow("message missing") << "Hiç olmayan mesaj" << true << "Hiç olmayan mesaj";
        // The entry type is part of the lookup, so the same key in the other type does not count.
        QTest::newRow("a label is not a message") << "Üye Kartı" << true << "Üye Kartı";
        QTest::newRow("a message is not a label") << "Kayıt bulunamadı" << false << "Kayıt bulunamadı";
    }
    void lookups()
    {
        QFETCH(QString, text);
        QFETCH(bool, isMessage);
        QFETCH(QString, expected);
        language("EN");
        QCOMPARE(TranslateText(text, isMessage), expected);
    }

    // Labels are read in one go when the language is loaded. A message costs one query at its
    // first use and is kept in memory from then on, so the statement count stays at 1 after the
    // second call.
    void labelsAreLoadedMessagesFetched()
    {
        language("EN");
        QCOMPARE(LabelDictionary().value("KAYDET"), QString("&Save"));
        QVERIFY(!LabelDictionary().contains("KAYIT BULUNAMADI"));
        QVERIFY(MessageDictionary().isEmpty());
        setupStatements.clear();
        QCOMPARE(TranslateText("Kayıt bulunamadı", true), QString("Record not found"));
        QCOMPARE(setupStatements.size(), 1);
        QCOMPARE(MessageDictionary().value("KAYIT BULUNAMADI"), QString("Record not found"));
        TranslateText("Kayıt bulunamadı", true);
        QCOMPARE(setupStatements.size(), 1); // from memory now
    }

    void missingLabelIsTraced()
    {
        language("EN");
        trace.clear();
        TranslateText("Bilinmeyen Alan");
        // The trace names the normalized key, which is the form a new row has to be entered under.
        QVERIFY(trace.join('\n').contains("\"BILINMEYEN ALAN\" no in dictionary !"));
    }

    void moduleRowWinsOverSharedRow()
    {
        // Both rows have the key VAZGEC. One has a null APPNAME and the other an empty one, and
        // the lookup has to prefer the module's own.
        addEntry(LabelEntry, "VAZGEC", "Abandon", QVariant()); // shared, older
        addEntry(LabelEntry, "VAZGEC", "Cancel");              // this module's
        language("EN");
        QCOMPARE(TranslateText("&Vazgeç"), QString("Cancel"));
    }

    void messageWindowsAreTranslated()
    {
        language("EN");
        ShowMsg("Kayıt bulunamadı");
        QCOMPARE(prompt_->messages.last().text, QString("Record not found"));
        // The window request keeps the Turkish text beside the shown one. Editing a message in
        // place depends on it to find the right entry.
        QCOMPARE(prompt_->messages.last().originalText, QString("Kayıt bulunamadı"));
        language("TR");
        ShowMsg("Kayıt bulunamadı");
        QCOMPARE(prompt_->messages.last().text, QString("Kayıt bulunamadı"));
    }

    // ------------------------------------------------- language column

    void badLanguageCodeRefusedBeforeSql_data()
    {
        QTest::addColumn<QString>("code");
        // The language code names a column of LANGDICT, and a column name cannot be bound as a
        // value. It has to be checked before it is put into a statement. The XX row is well formed
        // and is refused just because LANGCODE does not list it.
        QTest::newRow("statement inside") << "EN FROM LANGDICT; DROP TABLE LANGDICT; --";
        QTest::newRow("quote") << "E'N";
        QTest::newRow("blank inside") << "E N";
        QTest::newRow("too long") << "ENGLISH";
        QTest::newRow("not in LANGCODE") << "XX";
        QTest::newRow("starts with a digit") << "1E";
    }
    void badLanguageCodeRefusedBeforeSql()
    {
        QFETCH(QString, code);
        const int columns = TableColumnsCount();
        // Set by hand and not through language(), because the result of LoadLabelDictionary() is
        // itself under test.
        t->fsdm().session.SessionLanguage = code;
        t->fsdm().session.IsForeignLanguage = true;
        setupStatements.clear();
        QVERIFY(!LoadLabelDictionary());
        // Codes are upper-cased before use, so the search is made in that form. A lookup that
        // binds the code does not show it in the SQL text.
        const QString upper = code.toUpper();
        for (const QString& sql : setupStatements)
            QVERIFY2(!sql.contains(upper), qPrintable(sql));
        QVERIFY(DictionaryLanguageColumn().isEmpty());
        QCOMPARE(TableColumnsCount(), columns);
        QVERIFY(setup().tableExists("LANGDICT"));
        // Without a valid column the session still works, with the texts left in Turkish, and the
        // user gets a message about the undefined code.
        QCOMPARE(TranslateText("&Kaydet"), QString("&Kaydet"));
        QVERIFY(prompt_->texts().last().startsWith("Dil kodu tanımlı değil"));
    }

    // A language listed in LANGCODE that has no column in LANGDICT yet gets one when its labels
    // are loaded. SetTranslation then writes to that column, and loading again reads the value
    // back from it.
    void newLanguageGetsItsColumn()
    {
        QVERIFY(setup().exec("INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES ('ES', 'SPANISH')").ok());
        QVERIFY(!columnNames().contains("ES"));
        language("es"); // codes are compared in ASCII upper case
        QCOMPARE(DictionaryLanguageColumn(), QString("ES"));
        QVERIFY(columnNames().contains("ES"));
        SetTranslation("Kaydet", LabelEntry, "&Guardar");
        language("ES");
        QCOMPARE(TranslateText("&Kaydet"), QString("&Guardar"));
    }

    void languageCodeTableIsFilledOnce()
    {
        QCOMPARE(count("SELECT COUNT(*) FROM LANGCODE"), 9);
        PrepareDictionaryTables();
        // Preparing the tables a second time must not add the nine codes again.
        QCOMPARE(count("SELECT COUNT(*) FROM LANGCODE"), 9);
        QCOMPARE(count("SELECT COUNT(*) FROM LANGCODE WHERE LANGCODE = 'TH' AND LANGNAME = 'THAI'"), 1);
    }

    void missingLanguageCodeTableStopsStartup()
    {
        // The missing table is not created on the spot: the user is told to run the general
        // maintenance, and AbortFlowException leaves the startup. Catching it here lets the test
        // go on to the message.
        QVERIFY(setup().exec("DROP TABLE LANGCODE").ok());
        bool stopped = false;
        try {
            PrepareDictionaryTables();
        } catch (const AbortFlowException&) {
            stopped = true;
        }
        QVERIFY(stopped);
        QCOMPARE(prompt_->texts().last(), QString("Tablo bulunamadı önce genel bakımı çalıştırınız."));
    }

    // ---------------------------------------------------------- writes

    void addTranslationKeepsOneRow()
    {
        language("EN");
        AddTranslation("Yeni Alan", LabelEntry, "New Field");
        // The text gives the same key as the line before, YENI ALAN, so nothing is written and the
        // first translation stays. Replacing is the job of SetTranslation.
        AddTranslation("yeni alan", LabelEntry, "Other");
        QCOMPARE(count("SELECT COUNT(*) FROM LANGDICT WHERE TR = 'YENI ALAN' AND TYPE = 0 AND APPNAME = ''"), 1);
        QCOMPARE(setup().exec("SELECT EN FROM LANGDICT WHERE TR = 'YENI ALAN'").first().toString(), QString("New Field"));
        QCOMPARE(TranslateText("Yeni Alan"), QString("New Field"));
        // a message already known by its translation is not entered again
        AddTranslation("Record not found", MessageEntry, "Record not found");
        // The one message row is the entry from init(), so the call above has added none.
        QCOMPARE(count("SELECT COUNT(*) FROM LANGDICT WHERE TYPE = 1"), 1);
    }

    void setTranslationReplaces()
    {
        language("EN");
        // Changes the row already there and the dictionary in memory, so the next lookup shows the
        // new text without a reload and the table still has one row for the key.
        SetTranslation("&Kaydet", LabelEntry, "Save it");
        QCOMPARE(TranslateText("Kaydet"), QString("Save it"));
        QCOMPARE(count("SELECT COUNT(*) FROM LANGDICT WHERE TR = 'KAYDET' AND TYPE = 0"), 1);
        SetTranslation("Kayıt bulunamadı", MessageEntry, "No such record");
        QCOMPARE(TranslateText("Kayıt bulunamadı", true), QString("No such record"));
        language("EN"); // a new session reads the table
        QCOMPARE(TranslateText("Kaydet"), QString("Save it"));
        QCOMPARE(TranslateText("Kayıt bulunamadı", true), QString("No such record"));
        // values are bound: quotes are just text
        SetTranslation("Üye'nin Adı", LabelEntry, "Member's name");
        language("EN");
        QCOMPARE(TranslateText("Üye'nin Adı"), QString("Member's name"));
    }

    // A Turkish session has no column to write to, so both calls leave the table as it is.
    void nothingIsWrittenInATurkishSession()
    {
        const int before = count("SELECT COUNT(*) FROM LANGDICT");
        AddTranslation("Yeni Alan", LabelEntry, "New Field");
        SetTranslation("Kaydet", LabelEntry, "x");
        QCOMPARE(count("SELECT COUNT(*) FROM LANGDICT"), before);
    }

    void findSourceText()
    {
        language("EN");
        // The way back from a translation gives the normalized key, UYE KARTI, since the table
        // does not hold the original spelling. An unknown text is returned unchanged.
        QCOMPARE(FindSourceText("Member Card"), QString("UYE KARTI"));
        QCOMPARE(FindSourceText("Nothing like it"), QString("Nothing like it"));
    }

    void translateSentence()
    {
        // Whole sentences have tables of their own: LANGSENT holds the source as written, and
        // LANGSENTD one translation per language, tied to it by LANGSENTID.
        QVERIFY(setup().exec("INSERT INTO LANGSENT (FORMNAME, COMPNAME, LANGSENT) VALUES ('', '', 'Kayıt silinsin mi?')").ok());
        const int id = count("SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT = 'Kayıt silinsin mi?'");
        QVERIFY(setup().exec("INSERT INTO LANGSENTD (LANGSENTID, LANGCODE, TRANSLATION) VALUES (?, 'EN', 'Delete the record?')",
                             {id}).ok());
        // The language is a parameter, so this works although the session is Turkish. A language
        // without a row, or an unknown sentence, gives the source back.
        QCOMPARE(TranslateSentence("Kayıt silinsin mi?", "EN"), QString("Delete the record?"));
        QCOMPARE(TranslateSentence("Kayıt silinsin mi?", "DE"), QString("Kayıt silinsin mi?"));
        QCOMPARE(TranslateSentence("Başka", "EN"), QString("Başka"));
    }

    // --------------------------------------------------------- windows

    void windowToEnglishAndBack()
    {
        auto* w = new SampleWindow;
        language("EN");
        // Showing the window is what translates it. There is no explicit call to TranslateForm
        // before the first checks.
        w->show();
        QCOMPARE(w->windowTitle(), QString("Member Card"));
        QCOMPARE(w->lblAdi->text(), QString("Member Name"));
        QCOMPARE(w->btnKaydet->text(), QString("&Save"));
        QCOMPARE(w->btnKaydet->toolTip(), QString("Stores the record"));
        QCOMPARE(w->chkAktif->text(), QString("Active"));
        QCOMPARE(w->grpBilgi->title(), QString("Details"));
        QCOMPARE(w->tabs->tabText(0), QString("General"));
        QCOMPARE(w->tabs->tabText(1), QString("Payments"));
        QCOMPARE(w->tabs->currentIndex(), 1);
        QCOMPARE(w->cmbOdeme->itemText(1), QString("Credit Card"));
        // Just the visible text may change. The stored value and the selection have to survive, or
        // a translated window would save the wrong choice.
        QCOMPARE(w->cmbOdeme->itemData(1).toInt(), 1);
        QCOMPARE(w->cmbOdeme->currentIndex(), 1);
        QCOMPARE(w->edtAra->placeholderText(), QString("Search"));
        QCOMPARE(w->model->headerData(0, Qt::Horizontal).toString(), QString("Date"));
        QCOMPARE(w->model->headerData(1, Qt::Horizontal).toString(), QString("Amount"));
        QCOMPARE(w->tree->headerItem()->text(0), QString("Name"));
        QCOMPARE(w->tree->headerItem()->text(1), QString("Soyadı")); // no translation: stays
        QCOMPARE(w->btnMenu->text(), QString("Actions"));
        QCOMPARE(w->actSil->text(), QString("Delete"));
        QCOMPARE(w->lblVeri->text(), QString("Kredi Kartı")); // data, not a caption
        // the sources are kept
        QCOMPARE(SourceCaption(w), QString("Üye Kartı"));
        QCOMPARE(SourceText(w->btnKaydet), QString("&Kaydet"));
        QCOMPARE(SourceText(w->actSil), QString("Sil"));

        // showing again does not translate the translation
        w->hide();
        w->show();
        QCOMPARE(w->lblAdi->text(), QString("Member Name"));
        QCOMPARE(SourceText(w->lblAdi), QString("Üye Adı"));

        language("TR");
        // Turkish is restored from the kept sources. It could not be worked out from the shown
        // texts, as the dictionary holds keys without Turkish letters or ampersands.
        TranslateForm(w);
        QCOMPARE(w->windowTitle(), QString("Üye Kartı"));
        QCOMPARE(w->lblAdi->text(), QString("Üye Adı"));
        QCOMPARE(w->btnKaydet->text(), QString("&Kaydet"));
        QCOMPARE(w->btnKaydet->toolTip(), QString("Kaydı saklar"));
        QCOMPARE(w->tabs->tabText(1), QString("Ödemeler"));
        QCOMPARE(w->cmbOdeme->itemText(0), QString("Nakit"));
        QCOMPARE(w->model->headerData(0, Qt::Horizontal).toString(), QString("Tarih"));
        QCOMPARE(w->actSil->text(), QString("Sil"));

        language("EN");
        TranslateForm(w);
        QCOMPARE(w->grpBilgi->title(), QString("Details"));
        QCOMPARE(w->cmbOdeme->itemText(0), QString("Cash"));
        delete w;
    }

    void textSetByTheProgramBecomesTheSource()
    {
        auto* w = new SampleWindow;
        language("EN");
        w->show();
        // The shown text is now no longer the translation last put there, so it counts as a new
        // source. Falling back to the old one would bring "Member Name" back over the program's
        // own text.
        w->lblAdi->setText("Aktif");
        TranslateForm(w);
        QCOMPARE(w->lblAdi->text(), QString("Active"));
        QCOMPARE(SourceText(w->lblAdi), QString("Aktif"));
        delete w;
    }

    void commaListsAndPartCounts_data()
    {
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("same count") << "Cash,Credit Card" << QStringList{"Cash", "Credit Card"};
        // The translation decides the number of items: three parts give three items although the
        // source list has two. With one part a single item is left.
        QTest::newRow("more parts") << "Cash,Card,Other" << QStringList{"Cash", "Card", "Other"};
        QTest::newRow("fewer parts") << "Cash only" << QStringList{"Cash only"};
    }
    void commaListsAndPartCounts()
    {
        QFETCH(QString, translation);
        QFETCH(QStringList, items);
        // Has to come before language(), which reads the labels into memory.
        QVERIFY(setup().exec("UPDATE LANGDICT SET EN = ? WHERE TR = 'NAKIT,KREDI KARTI'", {translation}).ok());
        language("EN");
        // A lone combo box outside any window of the framework: TranslateForm takes it as well.
        QComboBox combo;
        combo.addItem("Nakit", "N");
        combo.addItem("Kredi Kartı", "K");
        combo.setCurrentIndex(1);
        TranslateForm(&combo);
        QStringList shown;
        for (int i = 0; i < combo.count(); ++i)
            shown << combo.itemText(i);
        QCOMPARE(shown, items);
        QCOMPARE(combo.itemData(0).toString(), QString("N"));
        // back to Turkish: the list and its values return whole
        language("TR");
        // In the row with fewer parts the second item was gone, and its value K with it. Both must
        // come back, so the original list has to be kept whole beside the shown one.
        TranslateForm(&combo);
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(1), QString("Kredi Kartı"));
        QCOMPARE(combo.itemData(1).toString(), QString("K"));
    }

    void mainWindowsCarryTheHelperToo()
    {
        auto* w = new QMainWindow;
        w->setWindowTitle("Üye Kartı");
        // A QMainWindow does not derive from TFormML, so the helper is attached from outside.
        // Starting from a control inside the window, FormML::of() finds the same helper.
        FormML::attach(w);
        QCOMPARE(FormML::attach(w), FormML::of(w)); // once per window
        QMenu* m = w->menuBar()->addMenu("İşlemler");
        m->addAction("Sil");
        auto* l = new QLabel("Üye Adı");
        w->setCentralWidget(l);
        QCOMPARE(FormML::of(l), FormML::of(w));
        language("EN");
        w->show();
        QCOMPARE(w->windowTitle(), QString("Member Card"));
        QCOMPARE(m->title(), QString("Actions"));
        QCOMPARE(l->text(), QString("Member Name"));
        delete w;
    }

    // ------------------------------------------------ translator's edit

    void etiketOkuWritesAndShowsAtOnce()
    {
        auto* w = new SampleWindow;
        language("EN");
        w->show();
        // The click below needs a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The answer has to be queued before the click, because the question may be asked while
        // the click is being handled.
        prompt_->textAnswers = QStringList{"Name of member"};
        QTest::mouseClick(w->lblAdi, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
        // Keeps handling events until the text changes or the time runs out, so it does not matter
        // whether the edit ends within the click or later.
        QTRY_COMPARE(w->lblAdi->text(), QString("Name of member"));
        QCOMPARE(prompt_->labels.last(), QString("Üye Adı")); // the source is shown
        // The box opens with the current translation, so the translator corrects it rather than
        // starting from nothing.
        QCOMPARE(prompt_->values.last(), QString("Member Name"));
        QCOMPARE(prompt_->captions.last(), QString("Yeni Etiket"));
        // The frames marking the edited control must be hidden again when the edit is over.
        for (QFrame* node : FormML::of(w)->FNodes)
            QVERIFY(!node->isVisible());
        QCOMPARE(setup().exec("SELECT EN FROM LANGDICT WHERE TR = 'UYE ADI' AND TYPE = 0").first().toString(),
                 QString("Name of member"));
        // the source stays, so showing again keeps the new text
        QCOMPARE(SourceText(w->lblAdi), QString("Üye Adı"));
        TranslateForm(w);
        QCOMPARE(w->lblAdi->text(), QString("Name of member"));
        // and the next session reads it
        language("EN");
        QCOMPARE(TranslateText("Üye Adı"), QString("Name of member"));
        delete w;
    }

    void etiketOkuOnAControlNeverTranslated()
    {
        auto* w = new SampleWindow;
        language("EN");
        w->show();
        // No source was recorded for this label, so its present text has to serve as the source,
        // and a new entry is made under SOYADI.
        auto* late = new QLabel("Soyadı", w); // created after the translation
        late->show();
        prompt_->textAnswers = QStringList{"Surname"};
        QTest::mouseClick(late, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(late->text(), QString("Surname"));
        QCOMPARE(prompt_->labels.last(), QString("Soyadı"));
        QCOMPARE(TranslateText("Soyadı"), QString("Surname"));
        delete w;
    }

    void etiketOkuOnlyWhenWanted_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("asked");
        QTest::newRow("foreign, on") << "EN" << "1" << true;
        QTest::newRow("foreign, off") << "EN" << "0" << false;
        QTest::newRow("Turkish") << "TR" << "1" << false;
    }
    void etiketOkuOnlyWhenWanted()
    {
        QFETCH(QString, lang);
        QFETCH(QString, setting);
        QFETCH(bool, asked);
        // This setting switches the in-place editing on. The rows show that it takes both the
        // setting and a foreign session.
        WriteConfig("Language", "Etikete DblClick Ile Translation Gir", setting);
        language(lang);
        auto* w = new SampleWindow;
        w->show();
        prompt_->textAnswers = QStringList{"Whatever"};
        QTest::mouseClick(w->chkAktif, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
        // Two of the rows expect nothing to happen, so there is no change to wait for. Pending
        // events are handled instead, to give a late question the chance to appear.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // A label is recorded whenever the box is opened, so an empty list means that no question
        // was asked.
        QCOMPARE(!prompt_->labels.isEmpty(), asked);
        QCOMPARE(w->chkAktif->text() == "Whatever", asked);
        delete w;
    }

    // A control that rights disabled is translated where it stands: the
    // translator's keys never enable it, not even for a moment.
    void etiketOkuOnADisabledControlKeepsItDisabled()
    {
        auto* w = new SampleWindow;
        language("EN");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->btnKaydet->setEnabled(false);
        int enabledOnTheWay = 0;
        // Counts changes of the enabled state and returns false, so the button still receives its
        // events. It is installed after setEnabled(false), and therefore that change is not
        // counted.
        struct Watch : QObject {
            int* count;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::EnabledChange)
                    ++*count;
                return false;
            }
        } watch;
        watch.count = &enabledOnTheWay;
        w->btnKaydet->installEventFilter(&watch);
        QTest::keyPress(w, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
        prompt_->textAnswers = QStringList{"Store"};
        // A disabled widget does not act on mouse events itself, so the click has to be picked up
        // on the way to it, without enabling the button first.
        QTest::mouseClick(w->btnKaydet, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(w->btnKaydet->text(), QString("Store"));
        QTest::keyRelease(w, Qt::Key_Shift, Qt::ControlModifier);
        QCOMPARE(prompt_->labels.last(), QString("&Kaydet"));
        QVERIFY(!w->btnKaydet->isEnabled());
        QCOMPARE(enabledOnTheWay, 0);
        delete w;
    }

    void etiketOkuCancelledOrUnchanged()
    {
        auto* w = new SampleWindow;
        language("EN");
        w->show();
        const int before = count("SELECT COUNT(*) FROM LANGDICT");
        // Three answers that must change nothing: the box cancelled, the Turkish source typed
        // again, and an empty text. Neither the label, the table nor the dictionary in memory may
        // differ afterwards.
        prompt_->textAnswers.clear(); // cancelled
        EtiketOku(w->lblAdi);
        prompt_->textAnswers = QStringList{"Üye Adı"}; // same as the source
        EtiketOku(w->lblAdi);
        prompt_->textAnswers = QStringList{""};
        EtiketOku(w->lblAdi);
        QCOMPARE(w->lblAdi->text(), QString("Member Name"));
        QCOMPARE(count("SELECT COUNT(*) FROM LANGDICT"), before);
        QCOMPARE(TranslateText("Üye Adı"), QString("Member Name"));
        delete w;
    }

    void etiketOkuOnAMessageWindow()
    {
        language("EN");
        MessageRequest r;
        r.kind = MessageKind::Info;
        r.originalText = "Kayıt bulunamadı";
        // The window gets the finished translation and the original side by side, as ShowMsg
        // provides them.
        r.text = TranslateText(r.originalText, true);
        auto* m = new TFConfirmMsgForm;
        m->setMessage(r);
        prompt_->textAnswers = QStringList{"There is no such record"};
        // The label is part of a message window, so the edit has to go to the message entry of the
        // original text, type 1, and not create a label entry of type 0.
        EtiketOku(m->lblmsg);
        QCOMPARE(m->lblmsg->text(), QString("There is no such record"));
        QCOMPARE(prompt_->labels.last(), QString("Kayıt bulunamadı"));
        QCOMPARE(setup().exec("SELECT EN FROM LANGDICT WHERE TR = 'KAYIT BULUNAMADI' AND TYPE = 1").first().toString(),
                 QString("There is no such record"));
        QCOMPARE(TranslateText("Kayıt bulunamadı", true), QString("There is no such record"));
        delete m;
    }

    void collectFormWords()
    {
        auto* w = new SampleWindow;
        bool stopped = false;
        try {
            // In a Turkish session there is no language to collect for. The user is asked to
            // choose one, and the exception ends the action.
            CollectFormWords(w);
        } catch (const AbortFlowException&) {
            stopped = true;
        }
        QVERIFY(stopped);
        QCOMPARE(prompt_->texts().last(), QString("Lütfen Önce Bir Dil Seçiniz."));

        language("EN");
        w->show(); // translated: the sources are still what is collected
        CollectFormWords(w);
        QVERIFY(!prompt_->waitOpen);
        QVERIFY(prompt_->waitTexts.contains("FSample is translated now..."));
        // SOYADI had no entry and gets one. UYE ADI was there already and is not doubled, and
        // MEMBER NAME would appear if the shown text were collected in place of the source.
        QCOMPARE(count("SELECT COUNT(*) FROM LANGDICT WHERE TR = 'SOYADI' AND TYPE = 0"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM LANGDICT WHERE TR = 'UYE ADI' AND TYPE = 0"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM LANGDICT WHERE TR = 'MEMBER NAME'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM LANGDICT WHERE TR = 'KREDI KARTI' AND TYPE = 0"), 1);
        delete w;
    }

    // ------------------------------------------------- keys and opener

    void dictionaryKey()
    {
        auto* w = new SampleWindow;
        w->show();
        w->activateWindow();
        // Key presses belong to the active window, so the test waits until this one is.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->lblAdi, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier); // nothing set: nothing
        QWidget* asked = nullptr;
        formHooks().openDictionary = [&](QWidget* from) { asked = from; };
        QTest::keyClick(w->btnKaydet, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        // The key was pressed on a button, but the hook receives the window that holds it.
        QCOMPARE(asked, static_cast<QWidget*>(w));
        delete w;
    }

    void rightsKeyWithoutPasswordServiceOpensNothing()
    {
        auto* w = new SampleWindow;
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        bool opened = false;
        // The opener is set while askSystemPassword is left empty. With nobody to check the
        // password, the rights window must stay closed.
        formHooks().openRights = [&](QWidget*, const QString&) { opened = true; };
        QTest::keyClick(w->btnKaydet, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!opened);
        delete w;
    }

    void rightsKey_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("opened");
        QTest::newRow("right password") << "gizli" << true;
        QTest::newRow("wrong password") << "yanlis" << false;
    }
    void rightsKey()
    {
        QFETCH(QString, entry);
        QFETCH(bool, opened);
        // Stores the password that the rows are measured against: "gizli" matches it and "yanlis"
        // does not.
        SetStoredPassword("Sistem", "Sistem Şifresi", "gizli");
        language("EN");
        auto* w = new SampleWindow;
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The cast picks the version of AskSystemPassword without arguments, the type the hook
        // expects.
        formHooks().askSystemPassword = static_cast<bool (*)()>(AskSystemPassword);
        QString form;
        formHooks().openRights = [&](QWidget*, const QString& name) { form = name; };
        prompt_->textAnswers = QStringList{entry};
        QTest::keyClick(w->btnKaydet, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
        // rights are looked up by the Turkish caption, never the shown one
        QCOMPARE(form, opened ? QString("Üye Kartı") : QString());
        if (opened)
            QCOMPARE(CurrentFormName(), QString("Üye Kartı"));
        delete w;
    }

    void openerHearsShowAndDestroy()
    {
        auto* opener = new SampleWindow;
        QList<QWidget*> shown;
        QStringList destroyed;
        // The callbacks are set on the opener, not on the window they report about.
        opener->ml().FStdFormOnShow = [&](QWidget* w) { shown << w; };
        opener->ml().FStdFormOnDestroy = [&](QWidget* w) { destroyed << w->objectName(); };
        QList<QWidget*> listed;
        formHooks().removeFromWindowList = [&](QWidget* w) { listed << w; };

        auto* child = new SampleWindow;
        child->setObjectName("FChild");
        // The child knows the button it was opened from, and through it reaches the opener's
        // callbacks.
        child->ml().FCSRSender = opener->btnKaydet;
        child->show();
        QCOMPARE(shown, QList<QWidget*>{child});
        delete child;
        // The name can still be read in the callback, so it is called while the window is far
        // enough alive to be asked.
        QCOMPARE(destroyed, QStringList{"FChild"});
        QCOMPARE(listed.size(), 1);

        auto* quiet = new SampleWindow;
        // A window that was kept out of the window list is not reported for removal, so the count
        // stays at 1.
        quiet->ml().NoShowInWindowList = true;
        delete quiet;
        QCOMPARE(listed.size(), 1);
        delete opener;
    }

    void menuCaptionBecomesTheTitle()
    {
        language("EN");
        auto* w = new SampleWindow;
        auto* mnu = new QAction("Üye Kartı", w);
        // An action with this name supplies the window's title: "Dialog" is replaced by the
        // action's Turkish text, which also becomes the source, and then the translation is shown.
        mnu->setObjectName("mnuFormCaption");
        w->setWindowTitle("Dialog");
        w->show();
        QCOMPARE(w->windowTitle(), QString("Member Card"));
        QCOMPARE(SourceCaption(w), QString("Üye Kartı"));
        delete w;
    }

    void freedOnClose()
    {
        // A QPointer turns null when its object is deleted, so it can be tested after the window
        // is gone.
        QPointer<SampleWindow> w = new SampleWindow;
        w->show();
        w->close();
        // Closing only schedules the deletion. Without this step the window would still exist at
        // the check.
        flushDeletes();
        QVERIFY(w.isNull());

        // a modal window is its opener's to free
        QPointer<SampleWindow> m = new SampleWindow;
        // exec() does not return until the dialog ends, so the accept has to be queued beforehand
        // and runs inside its loop.
        QTimer::singleShot(0, m, [m] { m->accept(); });
        m->exec();
        flushDeletes();
        QVERIFY(!m.isNull());
        // The caller still reads results from a modal window after exec(), so it frees the window
        // itself.
        delete m;
    }

private:
    int TableColumnsCount() { return columnNames().size(); }
    // Asks the database for the present columns of LANGDICT, so a column added during a test is
    // seen. The names are upper-cased so that comparisons hold for both engines.
    QStringList columnNames()
    {
        QStringList out;
        const SqlResult r = setup().exec(setup().dialect().tableColumnsSql(), {QString("LANGDICT")});
        for (const auto& row : r.rows)
            out << row.value(0).toString().toUpper();
        return out;
    }
};

// Starts a QApplication, which the widgets in these tests cannot do without.
QTEST_MAIN(TranslationTest)
#include "test_translation.moc"
