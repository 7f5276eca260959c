// The Araçlar menu of the standard table window: record history, the
// window's rights, column layouts, the design-row tools, selection and the
// clipboard, and the SQL display.
#include "TFStdDev.h"

#include "DDSetModel.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "StdColumnLayouts.h"
#include "StdDesignRow.h"
#include "StdTools.h"
#include "TFLCSecim.h"
#include "WindowOpener.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace morvian {

namespace {

// Fills the tools menu and carries out its commands on the list, its column layout, the design row
// and the required fields. Each menu entry runs through one wrapper that ends an aborted command
// quietly, so the commands can stop at any point by raising the abort. Layout work is passed to
// m_layouts and design storage to m_designRow. Printing and list output go through hooks shared by
// all windows, which must be filled before those actions can work.
Session& session() { return CurrentSession(); }

} // namespace

QString TFStdDev::ColumnLayoutFile() const
{
    return m_layouts->file();
}

void TFStdDev::SaveColumnLayout()
{
    m_layouts->save();
}

void TFStdDev::RestoreColumnLayout()
{
    m_layouts->restore();
}

void TFStdDev::buildToolsMenu()
{
    QMenu* m = AAraclar->menu();
    // Adds one entry and connects its command. The command is captured by value, because the
    // connection lives on after this method has returned.
    auto item = [&](const char* name, const QString& text, auto fn, const QKeySequence& key = {}) {
        QAction* a = m->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        // Also added to the window, so that a shortcut such as Ctrl+A works while the menu is
        // closed.
        addAction(a);
        // An abort ends the command here; an exception must not travel on into Qt's event loop.
        connect(a, &QAction::triggered, this, [this, fn] {
            try {
                fn();
            } catch (const AbortFlowException&) {
            }
        });
        return a;
    };
    item("AKayitGecmisi", QStringLiteral("Kayıt Geçmişi"), [this] {
        // A negative record number means there is no current row, and so no key to look up.
        if (tGrid->recNo() < 0)
            AbortFlow(QStringLiteral("Kayıt Yok!"));
        QPointer<TFLog> log;
        // The log is narrowed to this record by the value in column 0 and the table name, both
        // passed apart from the filter text.
        OpenStdWindow(log, 0,
                      BoundFilter(QStringLiteral("KAYITNO = ? AND TABLOADI = ?"),
                                  {valueAsText(tGrid->value(tGrid->recNo(), 0)), tGrid->TableNameFind()}));
    });
    item("AYetkiler", QStringLiteral("Form Yetki Tanımları"), [this] {
        if (!AskSystemPassword())
            return;
        CurrentFormName() = sourceCaption();
        if (formHooks().openRights)
            formHooks().openRights(this, sourceCaption());
        // The cache is emptied first, so that ApplyRights() works with the rights as they now are.
        // Both steps run even when no rights hook is set.
        RightsCache::instance().clear();
        ApplyRights();
    });
    m->addSeparator();
    item("AFormTasKaydet", QStringLiteral("Kolon Tasarımını Kaydet"), [this] { SaveColumnLayout(); });
    item("AKolonTasSifirla", QStringLiteral("Kolon Tasarımını Sil"), [this] { m_layouts->remove(); });
    item("AOtoKolonGenis", QStringLiteral("Otomatik Kolon Genişliği Ver"), [this] { DBG->resizeColumnsToContents(); });
    item("AEkranaSig", QStringLiteral("Tüm Kolonları Ekrana Sığdır"), [this] {
        QHeaderView* h = DBG->horizontalHeader();
        // The first column's mode speaks for all of them: the entry stretches the columns once and
        // makes them adjustable again the next time.
        const bool fit = h->sectionResizeMode(0) != QHeaderView::Stretch;
        h->setSectionResizeMode(fit ? QHeaderView::Stretch : QHeaderView::Interactive);
        // The column widths have just changed, so the header's editors must be moved to match.
        m_header->placeEditors();
    });
    m->addSeparator();
    item("AFormSil", QStringLiteral("Form Tasarımını Sil"), [this] {
        if (!Confirm(QStringLiteral("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?")))
            return;
        m_designRow->remove();
        // A separate question: answering no keeps the column layouts although the form design is
        // already removed.
        if (Confirm(QStringLiteral("Kolon Tasarımları da Silinsin mi ?")))
            m_layouts->remove();
        ShowMsg(QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız"));
    });
    item("AZorunlu", QStringLiteral("Zorunlu Alanları Seç"), [this] { ChooseRequiredFields(); });
    item("btnFormBoyutlariniKaydet", QStringLiteral("Form Boyutlarını Kaydet"), [this] {
        if (!Confirm(QStringLiteral("Form Boyutları Değiştirilecektir; Emin misiniz ?")) || !FSDM)
            return;
        // 2 is maximized, 1 minimized, 0 normal. Maximized is tested first, so a maximized window
        // that was then minimized still gives 2.
        const int state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
        m_designRow->saveSize(state, width(), height());
    });
    item("btnFormCalismaParametreleri", QStringLiteral("Form Çalışma Parametreleri"), [this] {
        if (!AskSystemPassword())
            return;
        QPointer<TFConfig> config;
        // The caption is used as a prefix: for "Stok", sections such as "Stok" and "Stok Liste"
        // both match.
        OpenStdWindow(config, 0,
                      BoundFilter(QStringLiteral("PROGNAME = ? AND SECTIONSTR LIKE ?"),
                                  {session().ModuleName, sourceCaption() + QLatin1Char('%')}));
        ConfigCacheClear();
    });
    m->addSeparator();
    item("ATumunuSec", QStringLiteral("Listedeki Tüm Kayıtları Seç"), [this] { DBG->selectAll(); },
         QKeySequence(Qt::CTRL | Qt::Key_A));
    item("ATumBirak", QStringLiteral("Tüm Seçimleri Kaldır"), [this] { DBG->clearSelection(); });
    item("ACopyClip", QStringLiteral("Seçili Olanları Clipboarda Kopyala"), [this] {
        // Column titles are included on every page but the one numbered 0.
        QApplication::clipboard()->setText(SelectedRowsText(currentPage() != 0));
    });
    item("AShowSQL", QStringLiteral("SQL Göster"), [this] {
        // Shows the query built from the dataset's properties when it has one of that kind,
        // otherwise its SQL text.
        QString text = tGrid->sqlFromProperties() ? tGrid->buildSelect() : tGrid->sqlText();
        if (!DETAYTABLO.isEmpty())
            text += QStringLiteral("\n") + (TDBD->isActive() ? QStringLiteral("Detay : (Acık) ") : QStringLiteral("Detay : (Kapalı) "))
                + TDBD->buildSelect();
        if (tGrid->connection())
            text += QStringLiteral("\nDB: ") + tGrid->connection()->databaseName();
        text += QStringLiteral("\nFormName ") + objectName();
        ShowMsg(text);
    });
}

std::function<void(TFStdDev*)>& TFStdDev::printHook()
{
    // One hook for the whole program, empty until someone assigns to the returned reference.
    static std::function<void(TFStdDev*)> hook;
    return hook;
}

std::function<void(TFStdDev*)>& TFStdDev::listOutputHook()
{
    static std::function<void(TFStdDev*)> hook;
    return hook;
}

void TFStdDev::AYazdirExecute()
{
    // AbortFlow() must leave the method here, because calling an empty std::function throws
    // std::bad_function_call.
    if (!printHook())
        AbortFlow(QStringLiteral("Rapor seçme penceresi bu kurulumda yok."));
    printHook()(this);
}

void TFStdDev::AListeleExecute()
{
    if (!listOutputHook())
        AbortFlow(QStringLiteral("Liste çıktısı bu kurulumda yok."));
    listOutputHook()(this);
}

QString TFStdDev::SelectedRowsText(bool withHeaders) const
{
    QStringList lines;
    QList<int> visible;
    // Collects logical column numbers, so the text follows the model's order even if columns were
    // dragged elsewhere. With column 1 of three hidden, each line holds columns 0 and 2 with one
    // tab between.
    for (int c = 0; c < m_proxy->columnCount(); ++c)
        if (!m_header->isSectionHidden(c))
            visible << c;
    if (withHeaders) {
        QStringList h;
        for (int c : visible)
            h << m_proxy->headerData(c, Qt::Horizontal).toString();
        lines << h.join(QLatin1Char('\t'));
    }
    for (int row : SelectedRows()) {
        QStringList cells;
        for (int c : visible)
            cells << m_proxy->index(row, c).data().toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    // Lines are joined without a closing line break; with no rows selected and no headers the
    // result is empty.
    return lines.join(QLatin1Char('\n'));
}

void TFStdDev::ChooseRequiredFields()
{
    if (session().UserLevel < 5)
        AbortFlow(QStringLiteral("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz."));
    TFLCSecim dialog(this);
    QStringList names;
    // Only data fields are offered for choice.
    for (const TField& f : tDBG->fields())
        if (f.isData)
            names << f.name;
    // Every name ends up between two commas, so a whole name can be told from part of a longer
    // one: "adi, KODU" becomes ",ADI,KODU,".
    QString current = QStringLiteral(",");
    for (const QString& r : ZorunluAlan.split(QLatin1Char(','), Qt::SkipEmptyParts))
        current += r.trimmed().toUpper() + QLatin1Char(',');
    dialog.setItems(names, current);
    // Cancelling leaves the fields and the stored list untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.checkedCodes();
    // Writes false as well as true, so that an unticked field stops being required at once,
    // without reopening the window.
    for (const TField& f : tDBG->fields())
        if (TField* m = tDBG->fieldMutable(f.name))
            m->required = chosen.contains(f.name);
    // The list is rebuilt with a trailing comma, as in "ADI,KODU,"; the split above skips the
    // empty part this leaves.
    ZorunluAlan.clear();
    for (const QString& c : chosen)
        ZorunluAlan += c + QLatin1Char(',');
    m_designRow->saveRequired(chosen);
}

} // namespace morvian
