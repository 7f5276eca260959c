/*
 * Lets the user pick a report design from a folder, run it over the rows of a list window, and
 * manage the design files. The constructor settles the folder and fills the list; the output
 * buttons all go through produce(), which loads the chosen design into a fresh engine, binds the
 * window's data and delivers one report per row. The management buttons work on the files and then
 * call refreshFiles(), so the list follows the disk. Loading and producing also use the shared
 * reportSession() for the report name, title and condition text.
 */
#include "TFRaporSec.h"

#include "ReportData.h"
#include "ReportFolders.h"
#include "core/DataFolder.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "framework/Desk.h"
#include "core/TDDSet.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridHeader.h"
#include "framework/TFStdDev.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvian {

namespace {

// The fields of the list's shown columns, in the order they are shown.
QStringList shownFields(TFStdDev* w)
{
    // The visual index is the first half of the pair, so sorting puts the names in the order the
    // user has dragged the columns to. A column at model position 0 but shown third comes third.
    // Hidden columns and columns without a field are left out.
    QList<QPair<int, QString>> shown;
    for (int c = 0; c < w->listModel()->columnCount(); ++c)
        if (!w->listHeader()->isSectionHidden(c))
            if (const TField* f = w->listModel()->fieldOf(c))
                shown << qMakePair(w->listHeader()->visualIndex(c), f->name);
    std::sort(shown.begin(), shown.end());
    QStringList names;
    for (const auto& s : shown)
        names << s.second;
    return names;
}

} // namespace

TFRaporSec::TFRaporSec(TFStdDev* window, QWidget* parent, const QString& folderRelative)
    : TFSimple(parent ? parent : window), m_window(window)
{
    setObjectName(QStringLiteral("FRaporSec"));
    setWindowTitle(QStringLiteral("Rapor Seç"));
    // An explicit folder wins, then the folder derived from the window's object name, and with
    // neither the general one. m_relative is also the key under which printers are remembered, so
    // it must name the same folder as m_folder.
    m_relative = !folderRelative.isEmpty() ? folderRelative
                 : window                  ? windowReportFolderRelative(window->objectName())
                                           : QStringLiteral("RPRTSR/Genel");
    m_folder = window && folderRelative.isEmpty() ? windowReportFolder(window->objectName())
                                                  : DataFolder::ensureFolder(m_relative);
    BtnPost->hide();
    auto* body = new QHBoxLayout(Panel3);
    auto* left = new QVBoxLayout;
    body->addLayout(left, 1);
    RFLB = new QListWidget(Panel3);
    RFLB->setObjectName(QStringLiteral("RFLB"));
    left->addWidget(RFLB, 1);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Yazıcı"), Panel3));
    CBPrinter = new QComboBox(Panel3);
    CBPrinter->setObjectName(QStringLiteral("CBPrinter"));
    CBPrinter->setEditable(true);
    CBPrinter->addItems(QPrinterInfo::availablePrinterNames());
    ExemptFromRights(CBPrinter);
    printerRow->addWidget(CBPrinter, 1);
    left->addLayout(printerRow);

    auto* right = new QVBoxLayout;
    body->addLayout(right);
    auto button = [&](QWidget* parentWidget, QLayout* layout, const char* name, const QString& text, void (TFRaporSec::*fn)()) {
        auto* b = new QPushButton(text, parentWidget);
        b->setObjectName(QLatin1String(name));
        layout->addWidget(b);
        // The member pointer is captured by value, as the click comes long after the constructor
        // has returned. The handler runs inside IgnoreAbort, so the slots can be written without
        // handling an abort themselves.
        connect(b, &QPushButton::clicked, this, [this, fn] { IgnoreAbort([&] { (this->*fn)(); }); });
        ExemptFromRights(b);
        return b;
    };
    BtnEkran = button(Panel3, right, "BtnEkran", QStringLiteral("&Ekran"), &TFRaporSec::Ekran);
    BtnYazici = button(Panel3, right, "BtnYazici", QStringLiteral("&Yazıcı"), &TFRaporSec::Yazici);
    BtnMail = button(Panel3, right, "BtnMail", QStringLiteral("E-&Mail"), &TFRaporSec::Mail);
    BtnSabitle = button(Panel3, right, "BtnSabitle", QStringLiteral("Seçilen Yazıcıyı Sabitle"), &TFRaporSec::Sabitle);
    PYonetim = new QWidget(Panel3);
    PYonetim->setObjectName(QStringLiteral("PYonetim"));
    auto* manage = new QVBoxLayout(PYonetim);
    manage->setContentsMargins(0, 8, 0, 0);
    BtnGuncelle = button(PYonetim, manage, "BtnGuncelle", QStringLiteral("Güncelle"), &TFRaporSec::Guncelle);
    BtnKopyala = button(PYonetim, manage, "BtnKopyala", QStringLiteral("Kopyala"), &TFRaporSec::Kopyala);
    BtnAdDegistir = button(PYonetim, manage, "BtnAdDegistir", QStringLiteral("Ad Değiştir"), &TFRaporSec::AdDegistir);
    BtnSil = button(PYonetim, manage, "BtnSil", QStringLiteral("Rapor Sil"), &TFRaporSec::RaporSil);
    BtnTasarla = button(PYonetim, manage, "BtnTasarla", QStringLiteral("Tasarla"), &TFRaporSec::Tasarla);
    BtnYeni = button(PYonetim, manage, "BtnYeni", QStringLiteral("Yeni Rapor"), &TFRaporSec::YeniRapor);
    BtnGuncelle->setToolTip(m_relative + translateMessage(QStringLiteral(" Dizinindeki dosyalar gunceller.")));
    right->addWidget(PYonetim);
    right->addStretch(1);
    // Hiding the panel is what keeps the management actions from users below level 5; the slots do
    // not test the level again.
    PYonetim->setVisible(CurrentSession().UserLevel >= 5);
    connect(RFLB, &QListWidget::currentRowChanged, this, [this] { fileChanged(); });
    connect(RFLB, &QListWidget::itemDoubleClicked, this, [this] { IgnoreAbort([this] { Ekran(); }); });
    resize(560, 380);
    refreshFiles();
    // Set here whatever the configuration says, because fileChanged() touches the printer only
    // when the per-file setting is on.
    CBPrinter->setCurrentText(rememberedPrinter(m_relative, chosenFile()));
}

TFRaporSec::~TFRaporSec() = default;

void TFRaporSec::showEvent(QShowEvent* e)
{
    TFSimple::showEvent(e);
    RFLB->setFocus();
}

QString TFRaporSec::chosenFile() const
{
    return RFLB->currentItem() ? RFLB->currentItem()->text() : QString();
}

void TFRaporSec::chooseFile(const QString& name)
{
    // MatchFixedString compares the whole text without regard to case. When nothing matches, the
    // selection stays as it is.
    const auto found = RFLB->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty())
        RFLB->setCurrentItem(found.first());
}

void TFRaporSec::refreshFiles(const QString& select)
{
    // The name has to be read before clear(), which removes the current item. If that name is no
    // longer in the folder, the first row is chosen instead; an empty folder leaves nothing
    // chosen.
    const QString keep = select.isEmpty() ? chosenFile() : select;
    RFLB->clear();
    RFLB->addItems(reportFiles(m_folder));
    if (!keep.isEmpty())
        chooseFile(keep);
    if (!RFLB->currentItem() && RFLB->count() > 0)
        RFLB->setCurrentRow(0);
}

void TFRaporSec::fileChanged()
{
    // With the setting at "1" the printer follows the chosen file. Otherwise the printer in the
    // box stays while the user moves through the list.
    if (ReadConfigStr(QStringLiteral("Rapor Seç"), QStringLiteral("Form Adı bazinda Yazici Sabitlensin"), QStringLiteral("0"))
        == QLatin1String("1"))
        CBPrinter->setCurrentText(rememberedPrinter(m_relative, chosenFile()));
}

void TFRaporSec::Sabitle()
{
    if (chosenFile().isEmpty())
        return;
    rememberPrinter(m_relative, chosenFile(), CBPrinter->currentText().trimmed());
}

bool TFRaporSec::loadChosen()
{
    const QString file = chosenFile();
    if (file.isEmpty())
        return false;
    // A new engine for each load, so no bindings or design of the previous report carry over. It
    // is replaced before load() is tried, so after a failure m_engine no longer holds the earlier
    // report.
    m_engine = std::make_unique<TFFastReport3>();
    if (!m_engine->load(m_folder + QLatin1Char('/') + file))
        return false;
    reportSession().currentReportName = file;
    // A title already put into the session is kept. Otherwise the window's list title is used, or
    // its window title when the list title is empty.
    if (reportSession().titleText.isEmpty() && m_window)
        reportSession().titleText = m_window->ListTitle().isEmpty() ? m_window->windowTitle() : m_window->ListTitle();
    return true;
}

void TFRaporSec::produce(ReportChoice choice)
{
    if (!loadChosen())
        return;
    const QString printer = CBPrinter->currentText().trimmed();
    TDDSet* list = m_window ? m_window->tGrid : nullptr;
    QList<int> rows;
    if (list && list->recordCount() > 0)
        rows = m_window->SelectedRows();
    // The row -1 stands for "no record": the loop then runs once with frDB unbound and record id
    // 0, so a design still prints without a list or a selection. Selected rows 2 and 5 give two
    // separate reports.
    if (rows.isEmpty())
        rows << -1;
    // The whole list and the detail page's rows stay bound; frDB is each
    // selected row in turn.
    DDSetDataSource all(list, {}, m_window ? shownFields(m_window) : QStringList());
    std::unique_ptr<DDSetDataSource> detail;
    if (m_window && m_window->TDBD && m_window->TDBD->isActive())
        detail = std::make_unique<DDSetDataSource>(m_window->TDBD);
    m_engine->bind(QStringLiteral("frDB2"), list ? &all : nullptr);
    m_engine->bind(QStringLiteral("frDB3"), detail.get());
    // A design's own detail queries (SQLD, SQLD2) take the place of the
    // window's frDB2 and frDB3, read for each printed row.
    m_engine->bindDetailQueries();
    for (int row : rows) {
        std::unique_ptr<DDSetDataSource> one;
        // The list is moved to the row as well as wrapped, so the window's current record and frDB
        // agree while the report is prepared. The record id below is the row's first field read as
        // an integer.
        if (list && row >= 0) {
            list->moveTo(row);
            one = std::make_unique<DDSetDataSource>(list, QList<int>{row});
        }
        m_engine->bind(QStringLiteral("frDB"), one.get());
        m_engine->FCurrentRecordId = row >= 0 && list ? list->value(row, 0).toInt() : 0;
        const PreparedReport report = m_engine->prepare();
        DeliverReport(report, choice, printer);
        // The engine was given a plain pointer to one, which is destroyed at the end of this pass,
        // so it is unbound first.
        m_engine->bind(QStringLiteral("frDB"), nullptr);
    }
    // Cleared for the next run: loadChosen() fills the title only when it is empty, so a leftover
    // would appear on another report.
    reportSession().titleText.clear();
    reportSession().conditionText.clear();
}

void TFRaporSec::Kopyala()
{
    if (chosenFile().isEmpty())
        return;
    QString error;
    const QString name = copyReport(m_folder, chosenFile(), &error);
    if (name.isEmpty())
        ShowMsg(error);
    // After a failed copy the name is empty, and refreshFiles() then keeps the current selection.
    refreshFiles(name);
}

void TFRaporSec::AdDegistir()
{
    const QString file = chosenFile();
    if (file.isEmpty())
        return;
    QString value = file;
    if (!prompt().askText(QStringLiteral("Morvian"), QStringLiteral("Yeni adı"), value, false))
        return;
    QString error;
    const QString name = renameReport(m_folder, file, value, &error);
    if (name.isEmpty()) {
        ShowMsg(error);
        return;
    }
    refreshFiles(name);
}

void TFRaporSec::RaporSil()
{
    const QString file = chosenFile();
    if (file.isEmpty())
        return;
    if (!AskYesNoCancel(m_folder + QLatin1Char('/') + file + QStringLiteral(" Silinecektir; Emin misiniz?")))
        return;
    QString error;
    if (deleteReport(m_folder, file, &error).isEmpty())
        ShowMsg(error);
    // The deleted name is still the current one here but is not found after the reload, so the
    // selection falls to the first row.
    refreshFiles();
}

void TFRaporSec::Tasarla()
{
    // The order matters: the password is asked only when a file is chosen, and the design is
    // loaded only after the password is accepted.
    if (chosenFile().isEmpty() || !AskDesignPassword() || !loadChosen())
        return;
    if (reportHooks().openDesigner)
        reportHooks().openDesigner(m_engine->designPath, m_engine.get());
    refreshFiles();
}

void TFRaporSec::YeniRapor()
{
    if (!AskDesignPassword())
        return;
    QString value = QStringLiteral("Yeni Rapor.FR3");
    if (!prompt().askText(QStringLiteral("Morvian"), QStringLiteral("Yeni adı"), value, false))
        return;
    QString reason;
    QString name = checkedReportName(value, &reason);
    if (name.isEmpty()) {
        ShowMsg(reason);
        return;
    }
    // "Aylik" becomes "Aylik.FR3", while a name typed with an extension is kept as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".FR3");
    const QString path = m_folder + QLatin1Char('/') + name;
    // Tested after the extension is added, so that the name compared is the one save() would
    // write.
    if (QFileInfo::exists(path)) {
        ShowMsg(FormatMessage(QStringLiteral("%s adında bir rapor zaten var."), {name}));
        return;
    }
    QString error;
    if (!NewReportDesign().save(path, &error)) {
        ShowMsg(error);
        return;
    }
    refreshFiles(name);
    // The new file is read back into a fresh engine, and the designer gets a plain pointer; this
    // window remains the engine's owner.
    m_engine = std::make_unique<TFFastReport3>();
    if (m_engine->load(path) && reportHooks().openDesigner)
        reportHooks().openDesigner(path, m_engine.get());
}

void TFRaporSec::Guncelle()
{
    // The remote update service is not part of this program: the folder's
    // own files are what there is.
    refreshFiles();
    ShowMsg(QStringLiteral("Uzaktan rapor güncelleme bu kurulumda yok; dizindeki dosyalar listelendi."));
}

void OpenReportSelection(TFStdDev* window)
{
    TFRaporSec dialog(window);
    dialog.exec();
}

} // namespace morvian
