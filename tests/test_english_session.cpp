// An English session shows English: every window the program can open, the
// main window with its menus and tool bar and the login are shown offscreen
// in English, and each caption whose Turkish source has no English entry is
// named with its window, in the dictionary file's own line format so that
// it can be pasted into translations/en.tsv and translated. The program's
// dictionary is written once per version and leaves a club's own wording.
// Both engines.
#include "core/Dialect.h"
#include "core/TDDSet.h"
#include "core/TMorvianDB.h"
#include "core/Dictionary.h"
#include "core/Formats.h"
#include "core/ShippedDictionary.h"
#include "core/TurkishText.h"
#include "framework/DDSetModel.h"
#include "framework/OpenerWindows.h"
#include "framework/StdTools.h"
#include "framework/TFBekle.h"
#include "framework/TFConfirmMsgForm.h"
#include "framework/TFHelp.h"
#include "framework/TFLCSecim.h"
#include "framework/TFormML.h"
#include "framework/WindowOpener.h"
#include "app/TFMain.h"
#include "members/contracts/TFUyelikIslemOlustur.h"
#include "members/card/TFUyeKart.h"
#include "members/contracts/TFUyelikOtoPasif.h"
#include "members/door/TFGirisCikis.h"
#include "reports/TFRSor.h"
#include "reports/TFRaporSec.h"
#include "users/TFDYSec.h"
#include "users/TFConnectionDialog.h"
#include "users/TFLogin.h"
#include "users/TFReportUserRights.h"
#include "users/TFSIRKETLER.h"
#include "users/TFYetkiTDev.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// A text worth translating has a letter; numbers, dates and codes have none
// or are marked as data by their windows.
bool isCaption(const QString& text)
{
    // A web address shown with its outcome is the address's, not a caption.
    if (text.contains(QLatin1String("://")))
        return false;
    // So is a text led by a folder of the data folder ("RPRTSR/FUyeKart ...").
    static const QRegularExpression folder(QStringLiteral("^[A-Z0-9]{2,}/\\S+ "));
    if (folder.match(text).hasMatch())
        return false;
    for (QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

} // namespace

class TestEnglishSession : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    Session& s() { return t->fsdm().session; }
    // Missing source text -> the windows it was seen in.
    QMap<QString, QSet<QString>> missing;

    void english()
    {
        s().SessionLanguage = QStringLiteral("EN");
        s().IsForeignLanguage = true;
        s().UserLevel = 4;
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserCode = QStringLiteral("ADMIN");
        QVERIFY(LoadLabelDictionary());
    }

    // Texts whose entry exists but that the window shows untranslated: the
    // window set them after its translation (a routing fault, not a missing
    // entry). Text -> windows.
    QMap<QString, QSet<QString>> untranslated;

    void note(const QString& text, const QString& shown, const QString& window)
    {
        if (!isCaption(text))
            return;
        const auto entry = LabelDictionary().constFind(NormalizeText(text));
        if (entry == LabelDictionary().constEnd())
            missing[text].insert(window);
        else if (shown == text && NormalizeText(entry.value()) != entry.key())
            untranslated[text].insert(window);
    }

    void collect(QWidget* w, const QString& window)
    {
        QCoreApplication::processEvents();
        for (const FormText& text : FormTexts(w))
            note(text.source, text.shown, window);
        // Grid columns show their field captions.
        for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* m = v->model();
            if (!m)
                continue;
            for (int c = 0; c < m->columnCount(); ++c)
                note(m->headerData(c, Qt::Horizontal, DDSetModel::SourceHeaderRole).toString(),
                     m->headerData(c, Qt::Horizontal).toString(), window);
        }
    }

    // Shows a window and each of its pages; a question it asks on the way is
    // answered as scripted, a window it opens modally is closed.
    void visit(QWidget* w, const QString& window)
    {
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, this, [w, window, this] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != w && m->isVisible()) {
                collect(m, window + QStringLiteral(" > ") + QString::fromLatin1(m->metaObject()->className()));
                m->close();
            }
        });
        closer.start();
        try {
            w->show();
            collect(w, window);
            // Pictures of the English windows, for a look by eye.
            if (const QString dir = qEnvironmentVariable("MORVIAN_ENGLISH_PNG"); !dir.isEmpty())
                w->grab().save(dir + QLatin1Char('/') + window + QStringLiteral(".png"));
            QList<QTabWidget*> pages = w->findChildren<QTabWidget*>();
            for (QTabWidget* pc : pages)
                for (int i = 0; i < pc->count(); ++i) {
                    pc->setCurrentIndex(i);
                    collect(w, window);
                    if (const QString dir = qEnvironmentVariable("MORVIAN_ENGLISH_PNG"); !dir.isEmpty() && pc == pages.first())
                        w->grab().save(QStringLiteral("%1/%2-%3.png").arg(dir, window).arg(i));
                }
        } catch (const AbortFlowException&) {
            collect(w, window);
        } catch (const std::exception& e) {
            qWarning("%s: %s", qPrintable(window), e.what());
        }
        closer.stop();
        w->hide();
    }

    template <class W>
    void visitNew(const QString& window)
    {
        try {
            auto w = std::make_unique<W>();
            visit(w.get(), window);
        } catch (const AbortFlowException&) {
        }
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        missing.clear();
        untranslated.clear();
    }
    void cleanup()
    {
        TFMain::checkInWindow() = nullptr;
        t.reset();
    }

    void everyWindowShowsEnglish()
    {
        english();
        // The start wrote the program's dictionary.
        QCOMPARE(TranslateText(QStringLiteral("&Kaydet")), QStringLiteral("Save"));
        QCOMPARE(TranslateText(QStringLiteral("Emin misiniz?"), true), QStringLiteral("Are you sure?"));
        {
            TFMain main;
            main.show();
            main.StartUp();
            TranslateForm(&main); // as the login does once the language is known
            visit(&main, QStringLiteral("TFMain"));
            for (const QString& name : registeredWindowClasses()) {
                const WindowClass* cls = findWindowClass(name);
                QWidget* w = nullptr;
                try {
                    w = cls->create(nullptr);
                } catch (const AbortFlowException&) {
                    continue;
                }
                if (!w)
                    continue;
                visit(w, name);
                delete w;
            }
            main.hide();
        }
        visitNew<TFLogin>(QStringLiteral("TFLogin"));
        visitNew<TFConnectionDialog>(QStringLiteral("TFConnectionDialog"));
        visitNew<TFSIRKETLER>(QStringLiteral("TFSIRKETLER"));
        visitNew<TFYetkiTDev>(QStringLiteral("TFYetkiTDev"));
        visitNew<TFReportUserRights>(QStringLiteral("TFReportUserRights"));
        visitNew<TFHelp>(QStringLiteral("TFHelp"));
        visitNew<TFLCSecim>(QStringLiteral("TFLCSecim"));
        visitNew<TFConfig>(QStringLiteral("TFConfig"));
        visitNew<TFSabitler>(QStringLiteral("TFSabitler"));
        visitNew<TFUyelikIslemOlustur>(QStringLiteral("TFUyelikIslemOlustur"));
        visitNew<TFRSor>(QStringLiteral("TFRSor"));
        visitNew<TFBekle>(QStringLiteral("TFBekle"));
        visitNew<TFConfirmMsgForm>(QStringLiteral("TFConfirmMsgForm"));
        visitNew<TFDYSec>(QStringLiteral("TFDYSec")); // registered behind the system password
        {
            // Opened by the card box and by the start's contract check, not the menu.
            TFGirisCikis door(t->db());
            visit(&door, QStringLiteral("TFGirisCikis"));
            TFUyelikOtoPasif passivation;
            passivation.Load();
            visit(&passivation, QStringLiteral("TFUyelikOtoPasif"));
        }
        {
            TFUyeKart list;
            TFRaporSec reports(&list);
            visit(&reports, QStringLiteral("TFRaporSec"));
        }

        // A text the window set from a translation already is English.
        QSet<QString> translations;
        for (const QHash<QString, QString>* map : {&LabelDictionary(), &MessageDictionary()})
            for (const QString& v : *map)
                translations.insert(v.trimmed());
        for (auto it = missing.begin(); it != missing.end();)
            it = translations.contains(it.key().trimmed()) ? missing.erase(it) : std::next(it);

        QStringList shownTurkish;
        for (auto it = untranslated.constBegin(); it != untranslated.constEnd(); ++it)
            shownTurkish << QStringList(it.value().values()).join(QStringLiteral(", ")) + QStringLiteral(": ") + it.key();
        for (const QString& line : shownTurkish)
            qWarning("shown untranslated: %s", qPrintable(line));
        QVERIFY2(shownTurkish.isEmpty(), qPrintable(QStringLiteral("shown untranslated although the dictionary has them:\n")
                                                    + shownTurkish.join(QLatin1Char('\n'))));

        if (!missing.isEmpty()) {
            QStringList lines;
            QMap<QString, QStringList> byWindow;
            for (auto it = missing.constBegin(); it != missing.constEnd(); ++it) {
                QStringList windows = it.value().values();
                windows.sort();
                byWindow[windows.join(QStringLiteral(", "))] << it.key();
            }
            for (auto it = byWindow.constBegin(); it != byWindow.constEnd(); ++it) {
                lines << QStringLiteral("# ") + it.key();
                for (const QString& text : it.value())
                    lines << ShippedLine(ShippedKind::Label, text);
            }
            const QString out = lines.join(QLatin1Char('\n'));
            if (const QByteArray file = qgetenv("MORVIAN_MISSING_TRANSLATIONS"); !file.isEmpty()) {
                QFile f(QString::fromLocal8Bit(file));
                if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    f.write(out.toUtf8() + '\n');
            }
            QFAIL(qPrintable(QStringLiteral("%1 texts have no English entry; translate these lines into "
                                            "translations/en.tsv:\n")
                                 .arg(missing.size())
                             + out));
        }
    }

    // A message or question written whole in the source (not built from
    // pieces of data) has its English entry. Every folder of the program is
    // read, so a new one is checked without being named here.
    void everyFixedMessageHasAnEntry()
    {
        english();
        static const QRegularExpression call(
            QStringLiteral("\\b(?:ShowMsg|ShowWarning|ShowError|Confirm|AbortFlow|AbortFlowFmt|AskYesNoCancel|ShowWait|"
                           "SetWaitText|translateMessage)\\(\\s*QStringLiteral\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*\\)\\s*[,)?:]"));
        const QDir tree(QStringLiteral(MORVIAN_SOURCE_TREE));
        const QStringList skipped{QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("scripts"),
                                  QStringLiteral("packaging"), QStringLiteral("translations")};
        QMap<QString, QString> missingMessages; // text -> file
        int seen = 0;
        for (const QString& folder : tree.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (skipped.contains(folder) || folder.startsWith(QLatin1String("build")) || folder.startsWith(QLatin1Char('.')))
                continue;
            QDirIterator it(tree.filePath(folder), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                const QString code = QString::fromUtf8(f.readAll());
                for (auto m = call.globalMatch(code); m.hasNext();) {
                    QString text = m.next().captured(1);
                    text.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\t"), QLatin1String("\t"));
                    text.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
                    if (!isCaption(text))
                        continue;
                    ++seen;
                    if (LookupMessage(NormalizeText(text)).isEmpty())
                        missingMessages.insert(text, tree.relativeFilePath(f.fileName()));
                }
            }
        }
        QVERIFY(seen > 50);
        QStringList lines;
        for (auto it = missingMessages.constBegin(); it != missingMessages.constEnd(); ++it)
            lines << QStringLiteral("# ") + it.value() << ShippedLine(ShippedKind::Message, it.key());
        QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("%1 messages have no English entry; translate these lines into "
                                                            "translations/en.tsv:\n")
                                                 .arg(missingMessages.size())
                                             + lines.join(QLatin1Char('\n'))));
    }

    // A message a function hands back (a rule's refusal, a check's text, a
    // message constant) reaches the message window as a value, not as a
    // literal in the call: every such text the program returns has its
    // English entry too, as a message or, for a caption, as a label.
    void everyReturnedMessageHasAnEntry()
    {
        english();
        // A return statement (its literals, a choice of two included).
        static const QRegularExpression returnStatement(QStringLiteral("\\breturn\\s+([^;]*QStringLiteral[^;]*);"));
        static const QRegularExpression returned(QStringLiteral(
            "(?:^|[?:(]\\s*)(?:QStringLiteral|QString::fromUtf8)\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*\\)\\s*(?=$|[:)])"));
        static const QRegularExpression constant(QStringLiteral(
            "\\bk[A-Za-z0-9]*(?:Message|Refusal|Text)\\w*(?:\\[\\])?\\s*=\\s*(?:QStringLiteral\\(\\s*)?\"((?:[^\"\\\\]|\\\\.)*)\""));
        // Statements, paths, formats and keys are no messages.
        static const QRegularExpression notMessage(QStringLiteral(
            "^\\s*(?:SELECT|INSERT|UPDATE|DELETE|CREATE|DROP|ALTER|WITH|SET|PRAGMA|BEGIN|COMMIT)\\b|\\bFROM\\b|\\bWHERE\\b|"
            "%\\d|^[A-Za-z0-9_./\\\\:-]*$|^[^ ]*[/\\\\][^ ]*$|[{}<>=]"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression dateFormat(QStringLiteral("^[dMyHhmsz .:/-]+$|\\(['?]"));
        // Returned words that are keys of the settings files or the command
        // line's own English, never shown as a message.
        static const QSet<QString> notShown{QStringLiteral("Database Name"), QStringLiteral("Login Name"),
                                            QStringLiteral("Server Name"), QStringLiteral("Veri Tabanı Dosyası"),
                                            QStringLiteral("none yet"), QStringLiteral("No Database Selected")};
        const QDir tree(QStringLiteral(MORVIAN_SOURCE_TREE));
        const QStringList skipped{QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("scripts"),
                                  QStringLiteral("packaging"), QStringLiteral("translations"), QStringLiteral("schema")};
        QMap<QString, QString> missingMessages; // text -> file
        int seen = 0;
        for (const QString& folder : tree.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (skipped.contains(folder) || folder.startsWith(QLatin1String("build")) || folder.startsWith(QLatin1Char('.')))
                continue;
            QDirIterator it(tree.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                const QString code = QString::fromUtf8(f.readAll());
                QStringList found;
                for (auto r = returnStatement.globalMatch(code); r.hasNext();) {
                    const QString statement = r.next().captured(1).trimmed();
                    for (auto m = returned.globalMatch(statement); m.hasNext();)
                        found << m.next().captured(1);
                }
                for (auto m = constant.globalMatch(code); m.hasNext();)
                    found << m.next().captured(1);
                for (QString text : found) {
                    text.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\t"), QLatin1String("\t"));
                    text.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
                    // A message says something: words, not a code or a name.
                    if (!isCaption(text) || notMessage.match(text).hasMatch() || !text.trimmed().contains(QLatin1Char(' '))
                        || text == text.toUpper() || dateFormat.match(text).hasMatch() || notShown.contains(text))
                        continue;
                    ++seen;
                    const QString key = NormalizeText(text);
                    if (LookupMessage(key).isEmpty() && !LabelDictionary().contains(key))
                        missingMessages.insert(text, tree.relativeFilePath(f.fileName()));
                }
            }
        }
        QVERIFY(seen > 20);
        QStringList lines;
        for (auto it = missingMessages.constBegin(); it != missingMessages.constEnd(); ++it)
            lines << QStringLiteral("# ") + it.value() << ShippedLine(ShippedKind::Message, it.key());
        if (const QByteArray file = qgetenv("MORVIAN_MISSING_TRANSLATIONS"); !file.isEmpty()) {
            QFile f(QString::fromLocal8Bit(file) + QStringLiteral(".returned"));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
        }
        QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("%1 returned messages have no English entry; translate these "
                                                            "lines into translations/en.tsv:\n")
                                                 .arg(missingMessages.size())
                                             + lines.join(QLatin1Char('\n'))));
    }

    void formatsStayTheDesksInEnglish()
    {
        // The process's formats are set once at start, whatever the language
        // of the session: a desk reads the same dates and amounts in English.
        english();
        QCOMPARE(formatShortDate(QDate(2026, 12, 17)), QStringLiteral("17.12.2026"));
        QCOMPARE(formatAmount(1234.5), QStringLiteral("1.234,50"));
        QCOMPARE(processLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    }

    void shippedFileIsWellFormed()
    {
        const ShippedDictionary d = ShippedDictionaryOf(QStringLiteral("en"));
        QCOMPARE(d.language, QStringLiteral("EN"));
        QVERIFY(ShippedLanguages().contains(QStringLiteral("EN")));
        QVERIFY(d.entries.size() > 500);
        QHash<QString, QString> seen;
        for (const ShippedEntry& e : d.entries) {
            const QString line = ShippedLine(e.kind, e.source, e.translation);
            QVERIFY2(!e.translation.trimmed().isEmpty(), qPrintable(QStringLiteral("untranslated: ") + line));
            const QString key = ShippedKindName(e.kind) + QLatin1Char('|')
                + (e.kind == ShippedKind::Sentence ? turkishUpper(e.source) : NormalizeText(e.source));
            QVERIFY2(!seen.contains(key), qPrintable(QStringLiteral("twice: ") + line));
            seen.insert(key, e.translation);
            // A list keeps its items: the values behind them follow the positions.
            if (e.kind == ShippedKind::Label && e.source.contains(QLatin1Char(',')) && !e.source.contains(QLatin1Char('(')))
                QVERIFY2(e.source.count(QLatin1Char(',')) == e.translation.count(QLatin1Char(',')), qPrintable(line));
        }
    }

    void linesRoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("translation");
        QTest::newRow("label") << int(ShippedKind::Label) << QStringLiteral("Üye Kartları") << QStringLiteral("Member Cards");
        QTest::newRow("list") << int(ShippedKind::Label) << QStringLiteral("Nakit,Kredi Kartı") << QStringLiteral("Cash,Credit Card");
        QTest::newRow("breaks") << int(ShippedKind::Message) << QStringLiteral("Satır 1\nSatır\t2\\")
                                << QStringLiteral("Line 1\nLine\t2\\");
        QTest::newRow("spaces") << int(ShippedKind::Message) << QStringLiteral(" Kodlu Grup ") << QStringLiteral(" group ");
        QTest::newRow("sentence") << int(ShippedKind::Sentence) << QStringLiteral("Kayıt seçilmedi.") << QStringLiteral("No record selected.");
    }
    void linesRoundTrip()
    {
        QFETCH(int, kind);
        QFETCH(QString, source);
        QFETCH(QString, translation);
        ShippedEntry e;
        const QString line = ShippedLine(ShippedKind(kind), source, translation);
        QCOMPARE(line.count(QLatin1Char('\t')), 2);
        QVERIFY(!line.contains(QLatin1Char('\n')));
        QVERIFY(ParseShippedLine(line, e));
        QCOMPARE(int(e.kind), kind);
        QCOMPARE(e.source, source);
        QCOMPARE(e.translation, translation);
        QVERIFY(!ParseShippedLine(QStringLiteral("# label\tX\tY"), e));
        QVERIFY(!ParseShippedLine(QStringLiteral("caption\tX\tY"), e));
    }

    void aClubsWordingSurvivesTheNextVersion()
    {
        TMorvianDB& setup = t->fsdm().DBSetup;
        const QByteArray v1 = "# first\n"
                              "label\tDeneme Kartı\tTrial Card\n"
                              "label\tDeneme Listesi\tTrial List\n"
                              "message\tDeneme yapılsın mı?\tRun a trial?\n"
                              "sentence\tDeneme reddedildi.\tTrial refused.\n"
                              "label\tDeneme Sabit\tTrial Fixed\n"
                              "label\tDeneme Boş\t\n";
        ShippedFillResult r = FillShippedDictionary(setup, ParseShippedDictionary(QStringLiteral("EN"), v1));
        QVERIFY2(r.ran, qPrintable(r.error));
        QCOMPARE(r.inserted, 5); // the untranslated line is not written
        // The same version again does nothing.
        r = FillShippedDictionary(setup, ParseShippedDictionary(QStringLiteral("EN"), v1));
        QVERIFY(!r.ran);
        QVERIFY(r.error.isEmpty());

        // The translator re-words one caption in place; a caption collected
        // without a translation and a refusal the dataset layer met are entered.
        english();
        SetTranslation(QStringLiteral("Deneme Listesi"), LabelEntry, QStringLiteral("Our Trial List"));
        AddTranslation(QStringLiteral("Deneme Boş"), LabelEntry, QString());
        t->db().eUserLang = QStringLiteral("EN");
        TDDSet ds(nullptr, &t->db());
        QCOMPARE(ds.DDSetExcStr(QStringLiteral("Deneme bilinmiyor.")), QStringLiteral("DENEME BİLİNMİYOR."));

        const QByteArray v2 = "label\tDeneme Kartı\tTrial Membership Card\n"
                              "label\tDeneme Listesi\tList of Trials\n"
                              "message\tDeneme yapılsın mı?\tStart a trial?\n"
                              "sentence\tDeneme reddedildi.\tThe trial was refused.\n"
                              "label\tDeneme Sabit\tTrial Fixed\n"
                              "label\tDeneme Boş\tTrial Empty\n"
                              "sentence\tDeneme bilinmiyor.\tUnknown trial.\n"
                              "label\t&Deneme Yeni\tNew Trial\n";
        r = FillShippedDictionary(setup, ParseShippedDictionary(QStringLiteral("EN"), v2));
        QVERIFY2(r.ran, qPrintable(r.error));
        QCOMPARE(r.inserted, 1);
        QCOMPARE(r.updated, 5);
        QCOMPARE(r.kept, 1);
        r = FillShippedDictionary(setup, ParseShippedDictionary(QStringLiteral("EN"), v2));
        QVERIFY(!r.ran);

        QVERIFY(LoadLabelDictionary());
        QCOMPARE(TranslateText(QStringLiteral("Deneme Kartı")), QStringLiteral("Trial Membership Card"));
        QCOMPARE(TranslateText(QStringLiteral("Deneme Listesi")), QStringLiteral("Our Trial List"));
        QCOMPARE(TranslateText(QStringLiteral("Deneme Boş")), QStringLiteral("Trial Empty"));
        QCOMPARE(TranslateText(QStringLiteral("Deneme Yeni")), QStringLiteral("New Trial"));
        QCOMPARE(TranslateText(QStringLiteral("Deneme yapılsın mı?"), true), QStringLiteral("Start a trial?"));
        QCOMPARE(ds.DDSetExcStr(QStringLiteral("Deneme reddedildi.")), QStringLiteral("The trial was refused."));
        QCOMPARE(ds.DDSetExcStr(QStringLiteral("Deneme bilinmiyor.")), QStringLiteral("Unknown trial."));
        QCOMPARE(setup.exec("SELECT COUNT(*) FROM LANGDICT WHERE TR = ?", {QStringLiteral("DENEME LISTESI")}).first().toInt(), 1);

        // A club's wording also survives a re-worded file after that, and a
        // restart (the start's fill of the program's own file) keeps it.
        PrepareDictionaryTables();
        QVERIFY(LoadLabelDictionary());
        QCOMPARE(TranslateText(QStringLiteral("Deneme Listesi")), QStringLiteral("Our Trial List"));
        QCOMPARE(TranslateText(QStringLiteral("&Vazgeç")), QStringLiteral("Cancel"));
        t->db().eUserLang.clear();
    }

    void aFailedFillWritesNothing()
    {
        TMorvianDB& setup = t->fsdm().DBSetup;
        const int before = setup.exec("SELECT COUNT(*) FROM LANGDICT").first().toInt();
        // Without the table of what was shipped the fill cannot tell a
        // club's text from its own: it stops, and the dictionary is as it was.
        QVERIFY(setup.exec("DROP TABLE LANGSHIPPED").ok());
        const ShippedFillResult r = FillShippedDictionary(
            setup, ParseShippedDictionary(QStringLiteral("EN"), "label\tDeneme Hata\tTrial Fault\n"));
        QVERIFY(!r.ran);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(setup.exec("SELECT COUNT(*) FROM LANGDICT").first().toInt(), before);
    }
};

QTEST_MAIN(TestEnglishSession)
#include "test_english_session.moc"
