// An English session shows English: every window the program can open, the
// main window with its menus and tool bar and the login are shown offscreen
// in English, and each caption whose Turkish source has no English entry is
// named with its window, in the dictionary file's own line format so that
// it can be pasted into translations/en.tsv and translated. The program's
// dictionary is written once per version and leaves a club's own wording.
// Both engines.
#include "core/Dialect.h"
#include "core/Dictionary.h"
#include "core/ShippedDictionary.h"
#include "core/TurkishText.h"
#include "framework/DDSetModel.h"
#include "framework/OpenerWindows.h"
#include "framework/StdTools.h"
#include "framework/TFHelp.h"
#include "framework/TFLCSecim.h"
#include "framework/TFormML.h"
#include "framework/WindowOpener.h"
#include "app/TFMain.h"
#include "members/TFUyelikIslemOlustur.h"
#include "reports/TFRSor.h"
#include "users/TFConnectionDialog.h"
#include "users/TFLogin.h"
#include "users/TFReportUserRights.h"
#include "users/TFSIRKETLER.h"
#include "users/TFYetkiTDev.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QMap>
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

    void note(const QString& text, const QString& window)
    {
        if (!isCaption(text) || LabelDictionary().contains(NormalizeText(text)))
            return;
        missing[text].insert(window);
    }

    void collect(QWidget* w, const QString& window)
    {
        QCoreApplication::processEvents();
        for (const QString& text : FormSourceTexts(w))
            note(text, window);
        // Grid columns show their field captions.
        for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* m = v->model();
            if (!m)
                continue;
            for (int c = 0; c < m->columnCount(); ++c)
                note(m->headerData(c, Qt::Horizontal, DDSetModel::SourceHeaderRole).toString(), window);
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
            QList<QTabWidget*> pages = w->findChildren<QTabWidget*>();
            for (QTabWidget* pc : pages)
                for (int i = 0; i < pc->count(); ++i) {
                    pc->setCurrentIndex(i);
                    collect(w, window);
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
    }
    void cleanup()
    {
        TFMain::checkInWindow() = nullptr;
        t.reset();
    }

    void everyWindowShowsEnglish()
    {
        english();
        {
            TFMain main;
            main.show();
            main.StartUp();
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

        // A text the window set from a translation already is English.
        QSet<QString> translations;
        for (const QHash<QString, QString>* map : {&LabelDictionary(), &MessageDictionary()})
            for (const QString& v : *map)
                translations.insert(v.trimmed());
        for (auto it = missing.begin(); it != missing.end();)
            it = translations.contains(it.key().trimmed()) ? missing.erase(it) : std::next(it);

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
};

QTEST_MAIN(TestEnglishSession)
#include "test_english_session.moc"
