/*
 * Edits who may do what in one window, as a list of USERD rows with nine check columns.
 * OpenRightsWindow puts the caption into the shared current form name before the window is built,
 * and the constructor takes its filter, title and new-row value from it. The menu commands either
 * change the current row through the dataset or add rows for all users or groups through
 * AddWindowRowsForAll, which writes past the dataset and so needs a reload. Changes to the rows
 * end in clearing the rights cache.
 */
#include "TFYetkiTDev.h"
#include "framework/Desk.h"
#include "UserAdmin.h"
#include "core/Messages.h"
#include "core/Prompt.h"
#include "core/TurkishText.h"
#include "framework/DDSetModel.h"
#include "framework/WindowOpener.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTableView>

namespace morvian {

namespace {


} // namespace

TFYetkiTDev::TFYetkiTDev(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FYetkiTDev"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Yetki Tanımlama");
    d.table = QStringLiteral("USERD");
    d.order = QStringLiteral("FORM, KODU");
    d.listEditing = true;
    d.columns = {column(QStringLiteral("KODU"), QStringLiteral("Kodu"), {}, 110),
                 column(QStringLiteral("FORM"), QStringLiteral("Form"), {}, 240)};
    // Paired by position with rightColumns(): the caption at index 3, "Sil", heads
    // rightColumns()[3]. A change of order there has to be made here too.
    const QStringList captions = {"Liste", "Ekle", "Yenile", "Sil", "Seç", "Çoğalt", "Yazdır", "Listele", "Detay"};
    for (int i = 0; i < 9; ++i) {
        StdColumn c = column(rightColumns()[i], captions[i], {}, 58);
        c.editor = StdEditor::Check;
        d.columns << c;
    }
    d.size = QSize(940, 560);
    // Opened for a window, the list holds that window's rows and its menu
    // entry's; the opener's filter narrows the same way.
    const QString form = CurrentFormName().trimmed();
    // With no form name the declaration sets no filter.
    if (!form.isEmpty()) {
        const BoundFilter f = filterFor(form);
        d.filter = f.condition;
        d.filterParams = f.params;
    }
    declare(d);
    // Reads m_form when the row is made, so a later setFormName counts. A row added by hand
    // belongs to the window itself, not to its " Menu" entry.
    tDBG->OnNewRecord = [this](TDDSet& ds) { ds.setValue(QStringLiteral("FORM"), m_form); };
    tDBG->eLogInserts = true;
    tDBG->AfterPost = [](TDDSet&) { RightsCache::instance().clear(); };
    tDBG->AfterDelete = [](TDDSet&) { RightsCache::instance().clear(); };

    QMenu* menu = StdMenu->addMenu(QStringLiteral("İş&lemler"));
    auto add = [this, menu](const char* name, const QString& text, auto handler) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [handler] { IgnoreAbort(handler); });
    };
    add("mnuKullaniciEkle", QStringLiteral("Kullanıcıları Ekle"), [this] {
        if (Confirm(QStringLiteral("Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?")))
            AddUsers();
    });
    add("mnuGrupEkle", QStringLiteral("Grupları Ekle"), [this] {
        if (Confirm(QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?")))
            AddGroups();
    });
    menu->addSeparator();
    add("mnuTumYetkiVer", QStringLiteral("Kullanıcıya Tüm Yetkileri Ver"), [this] { SetRowRights(true); });
    add("mnuTumYetkiAl", QStringLiteral("Kullanıcıdan Tüm Yetkileri Al"), [this] { SetRowRights(false); });
    StdMenu->show();
    setFormName(CurrentFormName());
}

// "Kasa " gives the two names "KASA" and "KASA MENU". The column is uppercased by the database and
// the name by turkishUpper, so both have to follow the same rules. Without FSDM the SQLite dialect
// supplies the expression.
BoundFilter TFYetkiTDev::filterFor(const QString& form)
{
    // Captions are matched as the rights are looked up: regardless of case,
    // by Turkish rules.
    const Dialect& d = FSDM ? FSDM->DB.dialect() : Dialect::of(Engine::Sqlite);
    const QString upper = d.upperExpr(QStringLiteral("FORM"));
    const QString name = turkishUpper(form.trimmed());
    return BoundFilter(QStringLiteral("(%1 = ? OR %1 = ?)").arg(upper), {name, name + QStringLiteral(" MENU")});
}

// Changes the title and the form of rows added later; the list's filter stays as the constructor
// set it.
void TFYetkiTDev::setFormName(const QString& form)
{
    m_form = form.trimmed();
    // The title band names the window whose rights these are.
    CTSG = CTSR = m_form + QLatin1Char(' ') + translateMessage(QStringLiteral("Yetkileri"));
    mnuFormCaption->setText(CTSG);
}

void TFYetkiTDev::AfterShowList()
{
    mnuFormCaption->setText(CTSG);
}

// The base class decides first; a refused close leaves the window open and the cache alone.
void TFYetkiTDev::closeEvent(QCloseEvent* e)
{
    TFStdDev::closeEvent(e);
    if (e->isAccepted())
        RightsCache::instance().clear();
}

void TFYetkiTDev::addAll(bool groups)
{
    // Without a form name the new rows would belong to no window.
    if (m_form.isEmpty())
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    // A pending edit is saved before the rows are added, because the CloseOpen below reads the
    // list anew.
    if (tDBG->state() != DataSetState::Browse)
        tDBG->post();
    AddWindowRowsForAll(*tDBG->connection(), m_form, groups);
    tDBG->CloseOpen();
}

void TFYetkiTDev::AddUsers() { addAll(false); }
void TFYetkiTDev::AddGroups() { addAll(true); }

void TFYetkiTDev::SetRowRights(bool on)
{
    if (!tDBG->isActive() || tDBG->isEmpty() || tDBG->recNo() < 0)
        AbortFlow(QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz..."));
    // All nine flags are set before the single post, so the row is saved once.
    for (const QString& c : rightColumns())
        tDBG->setValue(c, on ? 1 : 0);
    tDBG->post();
    RightsCache::instance().clear();
}

void OpenRightsWindow(QWidget* /*from*/, const QString& formName)
{
    const QString form = formName.trimmed();
    // Has to come before the opening: the window's constructor reads this shared name.
    CurrentFormName() = form;
    QPointer<TFYetkiTDev> w;
    // An abort inside the window ends here, so the cache is still cleared below.
    try {
        OpenStdWindow(w, 0, TFYetkiTDev::filterFor(form), true);
    } catch (const AbortFlowException&) {
    }
    RightsCache::instance().clear();
}

} // namespace morvian
