/*
 * Shows a help window with two HTML texts for one named window: a manual that opens read-only and
 * a notes page that can be edited at once. showFor puts the name into LDosya first, because both
 * file paths are worked out from that label each time texts are loaded or saved. Loading fills the
 * two editors from disk; the context menu unlocks the manual or writes both editors back after a
 * confirmation.
 */
#include "TFHelp.h"

#include "core/DataFolder.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace morvian {

namespace {

// A file that cannot be opened, such as one not yet written, reads as an empty text, so its page
// simply starts blank.
QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void showText(QTextEdit* edit, const QString& text)
{
    // A file written by hand may be plain text; it keeps its lines.
    if (Qt::mightBeRichText(text))
        edit->setHtml(text);
    else
        edit->setPlainText(text);
}

// Opening with Truncate drops the old content before the new text is written. A failed open is
// traced and returns false, leaving the message to the log.
bool writeFile(const QString& path, const QString& html)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        TraceSql(QStringLiteral("Yardım dosyası yazılamadı : ") + path, true);
        return false;
    }
    return f.write(html.toUtf8()) >= 0;
}

} // namespace

TFHelp::TFHelp(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FHelp"));
    setWindowTitle(QStringLiteral("Help"));
    // Reachable while the dialog that opened it runs modally.
    setWindowFlags(Qt::Window);
    resize(640, 480);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    LDosya = new QLabel(this);
    LDosya->setObjectName(QStringLiteral("LDosya"));
    QFont f = LDosya->font();
    f.setBold(true);
    LDosya->setFont(f);
    // The label text is also the base of the file names, so a translated label would lead to other
    // files.
    KeepUntranslated(LDosya); // a window name, not a caption
    layout->addWidget(LDosya);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    HelpText = new QTextEdit(PageControl1);
    HelpText->setObjectName(QStringLiteral("HelpText"));
    HelpText->setReadOnly(true);
    KullaniciText = new QTextEdit(PageControl1);
    KullaniciText->setObjectName(QStringLiteral("KullaniciText"));
    PageControl1->addTab(HelpText, QStringLiteral("Manual"));
    PageControl1->addTab(KullaniciText, QStringLiteral("User Notes"));
    layout->addWidget(PageControl1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BtnClose = new QPushButton(QStringLiteral("&Close"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setMinimumWidth(96);
    bottom->addWidget(BtnClose);
    layout->addLayout(bottom);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mnuKaydet = PopupMenu1->addAction(QStringLiteral("Kaydet"));
    mnuKaydet->setObjectName(QStringLiteral("mnuKaydet"));
    mnuYazilabilir = PopupMenu1->addAction(QStringLiteral("Yazılabilir Yap"));
    mnuYazilabilir->setObjectName(QStringLiteral("mnuYazilabilir"));
    connect(mnuKaydet, &QAction::triggered, this, [this] { saveTexts(); });
    connect(mnuYazilabilir, &QAction::triggered, this, &TFHelp::makeWritable);
    for (QTextEdit* edit : {HelpText, KullaniciText}) {
        // Replaces the editor's built-in context menu with PopupMenu1, shared by both pages.
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint& pos) { PopupMenu1->popup(edit->mapToGlobal(pos)); });
    }
}

TFHelp* TFHelp::showFor(QWidget* window, const QString& name)
{
    auto* help = new TFHelp(window);
    help->LDosya->setText(name);
    help->loadTexts();
    help->show();
    return help;
}

// An empty name gives an empty path, which callers take as no file. Otherwise the Help folder is
// created if needed, even when only reading. If safeName leaves "Kasa" unchanged, the manual is
// Kasa.html and the notes, with suffix "Ek", are KasaEk.html.
QString TFHelp::helpFile(const QString& suffix) const
{
    const QString name = safeName(LDosya->text().trimmed());
    if (name.isEmpty())
        return QString();
    const QString folder = DataFolder::findCaseInsensitive(DataFolder::home(), QStringLiteral("Help"));
    QDir().mkpath(folder);
    return DataFolder::findCaseInsensitive(folder, name + suffix + QStringLiteral(".html"));
}

QString TFHelp::manualPath() const { return helpFile(QString()); }

QString TFHelp::notesPath() const { return helpFile(QStringLiteral("Ek")); }

void TFHelp::loadTexts()
{
    const QString manual = manualPath();
    const QString notes = notesPath();
    showText(HelpText, manual.isEmpty() ? QString() : readFile(manual));
    showText(KullaniciText, notes.isEmpty() ? QString() : readFile(notes));
    // Every load locks the manual again, so makeWritable lasts only until the next one.
    HelpText->setReadOnly(true);
    PageControl1->setCurrentIndex(0);
}

void TFHelp::makeWritable() { HelpText->setReadOnly(false); }

// Returns false without writing when there is no name or the user declines. Both editors are saved
// as HTML whether or not they changed, so a plain text file becomes HTML on its first save.
bool TFHelp::saveTexts()
{
    const QString manual = manualPath();
    const QString notes = notesPath();
    if (manual.isEmpty() || notes.isEmpty())
        return false;
    if (!Confirm(QStringLiteral("Değişiklikler Kaydedilecektir; Emin misiniz ?")))
        return false;
    const bool a = writeFile(manual, HelpText->toHtml());
    // Runs even if the manual failed to write, so one bad file does not cost the user the notes.
    const bool b = writeFile(notes, KullaniciText->toHtml());
    return a && b;
}

} // namespace morvian
