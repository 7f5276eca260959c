// The simple dialog base: its bands and buttons, the rights of dialogs,
// Enter moving between controls, caption saving into Users.Cfg and the help
// window. Pictures of a sample dialog in Turkish and English and of the help
// window go to /tmp/morvian-shots. Both engines.
#include "core/DataFolder.h"
#include "core/Dictionary.h"
#include "framework/Desk.h"
#include "core/UiHooks.h"
#include "framework/TFHelp.h"
#include "framework/TFSimple.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// File names are appended directly, so the slash at the end is needed. The folder is made in
// pictures().
const QString kShots = QStringLiteral("/tmp/morvian-shots/");

// Deferred deletes are sent by name because processEvents does not deliver them when no event loop
// is running. Tests call this before asking whether a dialog has freed itself.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A member dialog of the kind the module builds on the base.
class TFUyeOrnek : public TFSimple {
public:
    QLineEdit* edtAdi;
    QComboBox* cmbOdeme;
    QCheckBox* chkAktif;
    QDateEdit* edtTarih;
    QPlainTextEdit* mmoNot;
    QTableWidget* grid;
    QLineEdit* edtAra;
    QLineEdit* edtKod;

    // The controls are created as children of Panel3, the band the base leaves for a dialog's own
    // content. Their creation order matters as well, since it gives the tab order.
    explicit TFUyeOrnek(QWidget* parent = nullptr)
        : TFSimple(parent)
    {
        // The help name comes from this object name, so the manual of this dialog is
        // FUyeOrnek.html.
        setObjectName("FUyeOrnek");
        // Rights rows and the lines of Users.Cfg go by this Turkish caption, even when the window
        // shows a translation.
        setWindowTitle("Üye Kartı");
        auto* form = new QFormLayout(Panel3);
        form->setContentsMargins(16, 14, 16, 14);
        form->setHorizontalSpacing(12);
        edtKod = new QLineEdit("000125", Panel3);
        edtKod->setEnabled(false); // never editable, whatever the rights
        edtAdi = new QLineEdit("Ayşe Yılmaz", Panel3);
        cmbOdeme = new QComboBox(Panel3);
        cmbOdeme->addItems({"Nakit", "Kredi Kartı"});
        // Created before the date field although its row stands below it. Enter follows the
        // creation order, so the combo leads here and not to the date shown next.
        chkAktif = new QCheckBox("Aktif Üye", Panel3);
        chkAktif->setChecked(true);
        edtTarih = new QDateEdit(QDate(2024, 3, 1), Panel3);
        edtTarih->setDisplayFormat("dd.MM.yyyy");
        mmoNot = new QPlainTextEdit(Panel3);
        mmoNot->setFixedHeight(54);
        grid = new QTableWidget(2, 2, Panel3);
        grid->setHorizontalHeaderLabels({"Tarih", "Tutar"});
        grid->setItem(0, 0, new QTableWidgetItem("01.03.2024"));
        grid->setItem(0, 1, new QTableWidgetItem("1.250,00"));
        grid->setItem(1, 0, new QTableWidgetItem("01.04.2024"));
        grid->setItem(1, 1, new QTableWidgetItem("1.250,00"));
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setFixedHeight(86);
        edtAra = new QLineEdit(Panel3);
        edtAra->setPlaceholderText("Ara");
        // A search field changes no data, so it must stay usable when the rights refuse saving;
        // rights() checks that.
        ExemptFromRights(edtAra);
        const QList<QPair<QWidget*, const char*>> names = {{edtKod, "edtKod"},   {edtAdi, "edtAdi"},
                                                           {cmbOdeme, "cmbOdeme"}, {chkAktif, "chkAktif"},
                                                           {edtTarih, "edtTarih"}, {mmoNot, "mmoNot"},
                                                           {grid, "grid"},       {edtAra, "edtAra"}};
        // enterMovesFocus() finds its controls by these names, so a renamed control has to be
        // renamed in the data rows too.
        for (const auto& n : names)
            n.first->setObjectName(n.second);
        form->addRow("Üye No", edtKod);
        form->addRow("Adı Soyadı", edtAdi);
        form->addRow("Ödeme Tipi", cmbOdeme);
        form->addRow("Başlangıç", edtTarih);
        form->addRow("", chkAktif);
        form->addRow("Not", mmoNot);
        form->addRow("Taksitler", grid);
        form->addRow("Bul", edtAra);
        resize(460, 470);
    }
};

} // namespace

// Each test gets a new database, hooks and session from init(), then builds the sample dialog and
// looks at its public controls. Settings, USERD rows and dictionary entries are written before the
// dialog is shown, because rights, translation and caption saving take effect at that moment.
class DialogsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Texts sent to status panel 0 in the current test. An empty list shows that no rights were
    // applied.
    QStringList status;

    // LISTE is fixed at 1 and EKLE varies, so a refusal in these tests comes from EKLE. A failed
    // insert marks the test as failed but returns from this helper only.
    void addUserd(const QString& group, const QString& form, int ekle)
    {
        const SqlResult r = t->db().exec("INSERT INTO USERD (KODU, FORM, LISTE, EKLE) VALUES (?, ?, 1, ?)",
                                         {group, form, ekle});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }

    // Any code but "tr", in either case, counts as foreign: "TR" gives false and "EN" gives true.
    // The dictionary is loaded again here, so tests add their entries before calling this.
    void language(const QString& code)
    {
        t->fsdm().session.SessionLanguage = code;
        t->fsdm().session.IsForeignLanguage = code.compare("tr", Qt::CaseInsensitive) != 0;
        LoadLabelDictionary();
    }

    // The key is the caption folded to plain upper-case letters: "Üye Kartı" is stored as UYE
    // KARTI. Deleting first leaves a single row for the key.
    void addEntry(const QString& tr, const QString& en)
    {
        // The test's own wording in place of the shipped one.
        QVERIFY(t->fsdm().DBSetup.exec("DELETE FROM LANGDICT WHERE TR = ? AND TYPE = 0", {tr}).ok());
        QVERIFY(t->fsdm().DBSetup.exec("INSERT INTO LANGDICT (APPNAME, TYPE, TR, EN) VALUES ('', 0, ?, ?)", {tr, en}).ok());
    }

    QString usersCfg() const { return DataFolder::path("Users.Cfg"); }
    // A missing file and an empty one both give an empty list, so captionSaving() checks
    // separately whether the file exists.
    QStringList usersCfgLines() const
    {
        QFile f(usersCfg());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // The controls that must follow the right to save. edtKod, edtAra and the grid are left out
    // because each obeys a different rule.
    QList<QWidget*> editControls(TFUyeOrnek* d)
    {
        return {d->edtAdi, d->cmbOdeme, d->chkAktif, d->edtTarih, d->mmoNot};
    }

private slots:
    // Runs before every test and every data row, so rows written by one case never reach the next.
    // The database comes first, as the steps after it use it.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        PrepareDictionaryTables();
        if (!t->db().tableExists("USERD")) {
            const schema::TableDecl* userd = schema::findDeclaredTable("USERD");
            QVERIFY2(userd, "USERD is not declared yet");
            QVERIFY(CreateTableIfMissing(*userd, t->db()));
        }
        // The cache is shared by the whole process and outlives a test's database; answers kept
        // from the previous case would hide the rows written by this one.
        RightsCache::instance().clear();
        formHooks() = FormHooks();
        // HasRight is overloaded, and the cast picks the form with three arguments that returns a
        // bool.
        formHooks().hasRight = static_cast<bool (*)(const QString&, const QString&, QChar)>(HasRight);
        status.clear();
        uiHooks().statusText = [this](const QString& text, int panel) {
            if (panel == 0)
                status << text;
        };
        // The starting point for the rights tests: group KASA has no USERD row yet, and level 1 is
        // enough to save without one.
        t->fsdm().session.GroupCode = "KASA";
        t->fsdm().session.UserLevel = 1;
    }
    // The order matters: the language is reset and waiting dialogs are deleted while the database
    // is still there, and t goes last.
    void cleanup()
    {
        language("tr");
        formHooks() = FormHooks();
        flushDeletes();
        t.reset();
    }

    void bandsAndButtons()
    {
        auto* d = new TFUyeOrnek;
        // Until the dialog is shown the band holds a placeholder; show() replaces it with the
        // window's caption.
        QCOMPARE(d->Panel2->text(), QString("Adı"));
        d->show();
        QCOMPARE(d->Panel2->text(), QString("Üye Kartı"));
        QVERIFY(d->Panel2->font().bold());
        QCOMPARE(d->Panel2->font().pixelSize(), 19);
        QCOMPARE(d->BtnPost->text(), QString("&Kaydet"));
        QCOMPARE(d->BtnVazgec->text(), QString("&Vazgeç"));
        QCOMPARE(d->SBHelp->text(), QString("&Help"));
        QVERIFY(!d->btnStartDesign->isVisible());
        QVERIFY(d->Panel44->isAncestorOf(d->BtnPost));
        QVERIFY(d->Panel3->isAncestorOf(d->edtAdi));
        // the help button never covers the caption
        QVERIFY(d->SBHelp->geometry().left() >= d->Panel2->contentsRect().right());
        QCOMPARE(d->helpName(), QString("FUyeOrnek"));
        delete d;
    }

    // A row for the group and window decides alone, whatever the level: EKLE 0 refuses level 4,
    // and EKLE 1 admits level 0. Without a matching row, level 1 or higher may save. The row for
    // Kasa Raporu does not match, so level 1 decides and saving is allowed.
    void rights_data()
    {
        QTest::addColumn<QString>("rowForm");  // empty: no USERD row
        QTest::addColumn<int>("ekle");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("row refuses adding, high level") << "Üye Kartı" << 0 << 4 << false;
        QTest::newRow("row allows adding, level 0") << "Üye Kartı" << 1 << 0 << true;
        QTest::newRow("no row, level 0") << "" << 0 << 0 << false;
        QTest::newRow("no row, level 1") << "" << 0 << 1 << true;
        QTest::newRow("no row, level 3") << "" << 0 << 3 << true;
        QTest::newRow("row folded and upper-cased") << "UYE KARTI" << 0 << 4 << false;
        QTest::newRow("row of another window") << "Kasa Raporu" << 0 << 1 << true;
    }
    void rights()
    {
        QFETCH(QString, rowForm);
        QFETCH(int, ekle);
        QFETCH(int, level);
        QFETCH(bool, canSave);
        // Turns rights checking on; without this setting show() applies none. The section name
        // must keep exactly this spelling, as it is the key of the setting.
        WriteConfig("Sipmle Formlar", "Yetkilendirme", "1");
        t->fsdm().session.UserLevel = level;
        if (!rowForm.isEmpty())
            addUserd("KASA", rowForm, ekle);
        auto* d = new TFUyeOrnek;
        d->show();
        QCOMPARE(d->BtnPost->isEnabled(), canSave);
        for (QWidget* w : editControls(d))
            QVERIFY2(w->isEnabled() == canSave, qPrintable(w->metaObject()->className()));
        // The grid is not disabled like the other controls. It loses its edit triggers instead, so
        // its rows can still be read and scrolled.
        QCOMPARE(d->grid->editTriggers() == QAbstractItemView::NoEditTriggers, !canSave);
        QVERIFY(d->BtnVazgec->isEnabled());
        QVERIFY(d->edtAra->isEnabled());      // exempt
        QVERIFY(!d->edtKod->isEnabled());     // the dialog's own choice stays
        QVERIFY(d->grid->isEnabled());        // readable either way
        QCOMPARE(status.last(), QString("User : KASA    Form : Üye Kartı  ve  Üye Kartı Menu "));
        delete d;
    }

    // Level 0 and a refusing row would each be enough to block saving. With the setting off
    // neither is looked at, and no status text is sent.
    void rightsOffLeavesEverythingEnabled()
    {
        t->fsdm().session.UserLevel = 0;
        addUserd("KASA", "Üye Kartı", 0);
        auto* d = new TFUyeOrnek;
        d->show();
        QVERIFY(d->BtnPost->isEnabled());
        QVERIFY(d->edtAdi->isEnabled());
        QVERIFY(status.isEmpty());
        delete d;
    }

    // The two rows disagree on purpose. A lookup by the shown caption would find EKLE 1 and allow
    // saving; the source caption finds EKLE 0, so the disabled controls prove which one was used.
    void rightsUseTheUntranslatedCaption()
    {
        WriteConfig("Sipmle Formlar", "Yetkilendirme", "1");
        t->fsdm().session.UserLevel = 4;
        addUserd("KASA", "UYE KARTI", 0);
        addUserd("KASA", "Member Card", 1); // a row under the shown caption must not count
        addEntry("UYE KARTI", "Member Card");
        language("EN");
        auto* d = new TFUyeOrnek;
        d->show();
        QCOMPARE(d->windowTitle(), QString("Member Card"));
        QCOMPARE(d->Panel2->text(), QString("Member Card"));
        QVERIFY(!d->BtnPost->isEnabled());
        QVERIFY(!d->edtAdi->isEnabled());
        delete d;
    }

    // Calls Yetkilendirme directly, so neither the setting nor show() plays a part. There is no
    // row, so level 0 refuses and level 1 then allows on the same dialog.
    void rightsGivenAgainUndoOnlyTheirOwn()
    {
        auto* d = new TFUyeOrnek;
        // Kept from before the first refusal: giving the rights back must restore these very
        // triggers, not some default set.
        const auto triggers = d->grid->editTriggers();
        t->fsdm().session.UserLevel = 0;
        d->Yetkilendirme("KASA", "Üye Kartı");
        QVERIFY(!d->edtAdi->isEnabled());
        t->fsdm().session.UserLevel = 1;
        d->Yetkilendirme("KASA", "Üye Kartı");
        QVERIFY(d->BtnPost->isEnabled());
        QVERIFY(d->edtAdi->isEnabled());
        QVERIFY(!d->edtKod->isEnabled());
        QCOMPARE(d->grid->editTriggers(), triggers);
        delete d;
    }

    // The row would allow saving, but with no hook to ask, the answer counts as a refusal.
    void rightsWithoutTheServiceGiveNothing()
    {
        formHooks().hasRight = nullptr;
        addUserd("KASA", "Üye Kartı", 1);
        auto* d = new TFUyeOrnek;
        d->Yetkilendirme("KASA", "Üye Kartı");
        QVERIFY(!d->BtnPost->isEnabled());
        delete d;
    }

    // Both columns hold object names. The grid and the memo use Enter themselves, so focus must
    // stay there.
    void enterMovesFocus_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to"); // empty: stays
        QTest::newRow("edit to combo") << "edtAdi" << "cmbOdeme";
        QTest::newRow("combo to the next in tab order") << "cmbOdeme" << "chkAktif";
        QTest::newRow("check box to date") << "chkAktif" << "edtTarih";
        QTest::newRow("date to memo") << "edtTarih" << "mmoNot";
        QTest::newRow("grid keeps it") << "grid" << "";
        QTest::newRow("memo keeps it") << "mmoNot" << "";
    }
    void enterMovesFocus()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        auto* d = new TFUyeOrnek;
        d->show();
        d->activateWindow();
        // Focus is dependable only in an active window, so the test waits for that before it sets
        // the starting control.
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto* start = d->findChild<QWidget*>(from);
        start->setFocus();
        QCOMPARE(d->focusWidget(), start);
        QTest::keyClick(start, Qt::Key_Return);
        if (to.isEmpty())
            QCOMPARE(d->focusWidget(), start);
        else
            QCOMPARE(d->focusWidget(), d->findChild<QWidget*>(to));
        QVERIFY(d->isVisible()); // Enter never closes the dialog
        delete d;
    }

    // exec() blocks, so each key press or click is queued with a zero timer and runs inside the
    // dialog's own loop. One dialog is run three times, which also shows that closing it does not
    // use it up.
    void buttonsAndEscape()
    {
        QPointer<TFUyeOrnek> d = new TFUyeOrnek;
        d->Modal = true;
        QTimer::singleShot(0, d, [d] { QTest::keyClick(d->edtAdi, Qt::Key_Escape); });
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        QTimer::singleShot(0, d, [d] { d->BtnPost->click(); });
        QCOMPARE(d->exec(), int(QDialog::Accepted));
        QTimer::singleShot(0, d, [d] { d->BtnVazgec->click(); });
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        // If the dialog had asked for its own deletion, that would happen here and the QPointer
        // would be null.
        flushDeletes();
        QVERIFY(!d.isNull()); // a modal dialog is its opener's to free
        delete d;
    }

    // Nothing is connected here, and both buttons are added after the constructor has run. The
    // base must therefore pick them up when the dialog is run: btn2 accepts and btn3 rejects.
    void descendantButtonsShareTheHandlers()
    {
        auto* d = new TFUyeOrnek;
        auto* btn2 = new QPushButton("&Kaydet", d->Panel3);
        btn2->setObjectName("btn2");
        auto* btn3 = new QPushButton("&Kapat", d->Panel3);
        btn3->setObjectName("btn3");
        QTimer::singleShot(0, d, [btn2] { btn2->click(); });
        QCOMPARE(d->exec(), int(QDialog::Accepted));
        QTimer::singleShot(0, d, [btn3] { btn3->click(); });
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        delete d;
    }

    // Modal is left unset here, so closing the dialog also deletes it. The deletion is deferred,
    // which is why it is flushed before the pointer is checked.
    void nonModalFreesItself()
    {
        QPointer<TFUyeOrnek> d = new TFUyeOrnek;
        d->show();
        d->BtnPost->click();
        flushDeletes();
        QVERIFY(d.isNull());
    }

    // "-" stands for no file and "" for a file without content. For "Kasa" without a line end, the
    // new caption must start its own line, or the two would run together as "KasaÜye Kartı".
    void captionSaving_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("before"); // file content; "-" when missing
        QTest::addColumn<QStringList>("after");
        QTest::newRow("off: no file") << "0" << "-" << QStringList{};
        QTest::newRow("on: file created") << "1" << "-" << QStringList{"Üye Kartı"};
        QTest::newRow("on: empty file") << "1" << "" << QStringList{"Üye Kartı"};
        QTest::newRow("listed already") << "1" << "Kasa\nÜye Kartı\n" << QStringList{"Kasa", "Üye Kartı"};
        QTest::newRow("listed folded") << "1" << "UYE KARTI\n" << QStringList{"UYE KARTI"};
        QTest::newRow("last line without end") << "1" << "Kasa" << QStringList{"Kasa", "Üye Kartı"};
    }
    void captionSaving()
    {
        QFETCH(QString, mode);
        QFETCH(QString, before);
        QFETCH(QStringList, after);
        WriteConfig("Sistem", "Form Adı Kaydet Modu", mode);
        if (before != "-") {
            QFile f(usersCfg());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before.toUtf8());
        }
        for (int i = 0; i < 2; ++i) { // twice: never a second line
            auto* d = new TFUyeOrnek;
            d->show();
            delete d;
        }
        // The file is absent in one case alone: saving is off and there was none before. Switching
        // saving off must not create an empty one.
        QCOMPARE(QFile::exists(usersCfg()), mode != "0" || before != "-");
        QCOMPARE(usersCfgLines(), after);
    }

    // The window shows Member Card, yet the file must list the Turkish caption, so that one dialog
    // does not get a line for each language.
    void captionSavingUsesTheSourceCaption()
    {
        WriteConfig("Sistem", "Form Adı Kaydet Modu", "1");
        addEntry("UYE KARTI", "Member Card");
        language("EN");
        auto* d = new TFUyeOrnek;
        d->show();
        delete d;
        QCOMPARE(usersCfgLines(), QStringList{"Üye Kartı"});
    }

    // Follows the help window through its whole life: opened from the button, made writable, saved
    // once refused and once confirmed, then read back by a second window. The manual is
    // FUyeOrnek.html, and the user's notes go beside it with Ek added to the name.
    void helpWindow()
    {
        const QString folder = DataFolder::ensureFolder("Help");
        QFile manual(folder + "/FUyeOrnek.html");
        QVERIFY(manual.open(QIODevice::WriteOnly));
        manual.write("<html><body><h3>Üye Kartı</h3><p>Üyenin bilgileri.</p></body></html>");
        manual.close();

        auto* d = new TFUyeOrnek;
        d->show();
        d->SBHelp->click();
        // The help window is a child of the dialog that opened it, which is how it is found here.
        auto* help = d->findChild<TFHelp*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(d->isVisible()); // not blocking
        QCOMPARE(help->windowTitle(), QString("Help"));
        QCOMPARE(help->LDosya->text(), QString("FUyeOrnek"));
        QVERIFY(help->HelpText->toPlainText().contains("Üyenin bilgileri."));
        QVERIFY(help->HelpText->isReadOnly());
        QVERIFY(help->KullaniciText->toPlainText().isEmpty()); // missing notes are no error
        QCOMPARE(help->PageControl1->currentIndex(), 0);

        help->mnuYazilabilir->trigger();
        QVERIFY(!help->HelpText->isReadOnly());
        help->KullaniciText->setPlainText("Resepsiyon notu");

        // Saving asks first. After No, saveTexts() returns false and the notes file must not have
        // been created.
        t->prompt().answers = {PromptAnswer::No};
        QVERIFY(!help->saveTexts());
        QVERIFY(!QFile::exists(folder + "/FUyeOrnekEk.html"));

        t->prompt().answers = {PromptAnswer::Yes};
        help->mnuKaydet->trigger();
        QCOMPARE(t->prompt().texts().last(), QString("Değişiklikler Kaydedilecektir; Emin misiniz ?"));
        QVERIFY(QFile::exists(folder + "/FUyeOrnekEk.html"));

        // a new window reads both back
        QPointer<TFHelp> again = TFHelp::showFor(d, "FUyeOrnek");
        QVERIFY(again->KullaniciText->toPlainText().contains("Resepsiyon notu"));
        QVERIFY(again->HelpText->toPlainText().contains("Üyenin bilgileri."));
        // Escape closes the help window, and closing frees it, so the QPointer is null after the
        // flush.
        QTest::keyClick(again, Qt::Key_Escape);
        flushDeletes();
        QVERIFY(again.isNull());
        delete d;
    }

    void helpFileNamesAreSafe()
    {
        TFHelp help;
        // The file name is taken from this label, so path parts typed into it must not lead out of
        // the data folder.
        help.LDosya->setText("../../etc/passwd");
        QVERIFY(!help.manualPath().contains(".."));
        QVERIFY(help.manualPath().startsWith(DataFolder::home()));
        // found regardless of case
        const QString folder = DataFolder::ensureFolder("Help");
        // Both the name and the ending differ in case from what is asked for, so a plain open
        // would miss it where the file system tells case apart. The content has no tags, which
        // covers manuals kept as plain text.
        QFile f(folder + "/fuyeornek.HTML");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("düz metin\nikinci satır");
        f.close();
        help.LDosya->setText("FUyeOrnek");
        help.loadTexts();
        QVERIFY(help.HelpText->toPlainText().contains("ikinci satır"));
    }

    // Saves four pictures: the dialog in Turkish, the same without rights, the dialog in English,
    // and the help window. Beyond the saving itself, the one text checked is that of the English
    // save button.
    void pictures()
    {
        QDir().mkpath(kShots);
        addEntry("UYE KARTI", "Member Card");
        addEntry("UYE NO", "Member No");
        addEntry("ADI SOYADI", "Full Name");
        addEntry("ODEME TIPI", "Payment Type");
        addEntry("BASLANGIC", "Start Date");
        addEntry("AKTIF UYE", "Active Member");
        addEntry("NOT", "Note");
        addEntry("TAKSITLER", "Instalments");
        addEntry("BUL", "Find");
        addEntry("ARA", "Search");
        addEntry("TARIH", "Date");
        addEntry("TUTAR", "Amount");
        // The items of a list are translated together: the key is the folded items joined by
        // commas, and the English text must keep the same number and order. The tabs of the help
        // window use the same form.
        addEntry("NAKIT,KREDI KARTI", "Cash,Credit Card");
        addEntry("KAYDET", "&Save");
        addEntry("VAZGEC", "&Cancel");
        addEntry("HELP", "&Help");
        addEntry("MANUAL,USER NOTES", "Manual,User Notes");
        addEntry("CLOSE", "&Close");

        // Waits until the window is on screen, since a picture taken earlier could miss its final
        // layout. A failed check leaves this lambda but not the test.
        auto shoot = [](QWidget* w, const QString& name) {
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QVERIFY(w->grab().save(kShots + name));
        };
        auto* tr = new TFUyeOrnek;
        tr->show();
        shoot(tr, "dialog-tr.png");
        delete tr;

        WriteConfig("Sipmle Formlar", "Yetkilendirme", "1");
        // With checking on and no USERD row, level 0 is refused, which gives the picture with
        // disabled controls.
        t->fsdm().session.UserLevel = 0;
        auto* denied = new TFUyeOrnek;
        denied->show();
        shoot(denied, "dialog-tr-norights.png");
        delete denied;
        // Checking stays on for the rest of the test, so the level is raised again to have the
        // English dialog drawn with its controls enabled.
        t->fsdm().session.UserLevel = 1;

        language("EN");
        auto* en = new TFUyeOrnek;
        en->show();
        QCOMPARE(en->BtnPost->text(), QString("&Save"));
        shoot(en, "dialog-en.png");

        const QString folder = DataFolder::ensureFolder("Help");
        QFile manual(folder + "/FUyeOrnek.html");
        QVERIFY(manual.open(QIODevice::WriteOnly));
        manual.write("<html><body><h3>Üye Kartı</h3><p>Üyenin adı, ödeme tipi ve başlangıç tarihi bu pencereden "
                     "girilir. <b>Kaydet</b> yeni kaydı saklar, <b>Vazgeç</b> değişiklikleri bırakır.</p>"
                     "<ul><li>Enter bir sonraki alana geçer.</li><li>Taksitler listesinde Enter listede kalır.</li></ul>"
                     "</body></html>");
        manual.close();
        // Switched back before the help window is made, so that it is drawn in Turkish although
        // its owner was opened in English.
        language("TR");
        TFHelp* help = TFHelp::showFor(en, "FUyeOrnek");
        shoot(help, "help.png");
        delete en;
    }
};

QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
