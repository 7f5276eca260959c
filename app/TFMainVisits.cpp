// The main window's visit list beyond its rows: the filter row under the
// column captions and the pop-up menu that takes the current row's member
// to the other windows of the desk.
#include "TFMain.h"
#include "members/door/VisitRules.h"

#include "core/Clock.h"
#include "core/FieldFilterInfo.h"
#include "core/Messages.h"
#include "core/TDDSet.h"
#include "framework/Desk.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridHeader.h"
#include "framework/WindowOpener.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>

namespace morvian {

namespace {

// The pop-up menu: caption and the window each entry opens ("" for none).
struct VisitMenuEntry {
    // Doubles as the action's object name, which is the key UpdateVisitMenu uses to find the
    // action again, so each entry needs a distinct one.
    const char* name;
    const char* caption;
    // Looked up through findWindowClass when the menu opens and again when the entry is chosen, so
    // an unregistered name leaves its entry disabled.
    const char* windowClass;
};
// Entries appear in the menu in this order. The captions hold Turkish letters and are read as
// UTF-8, while names and window classes must stay plain Latin-1.
const VisitMenuEntry kVisitMenu[] = {
    {"pmUyeKart", "Üyenin Kartına Geçiş", "TFUyeKart"},
    {"pmUyeSatis", "Üyeye Satış", "TFISLEMGIR"},
    {"pmEgzProg", "Üye Egzersiz Programı", "TFEgzProg"},
    {"pmUyeRez", "Üye İşlemleri", "TFUyeRez"},
    {"pmGirisCikis", "Üye Giriş Çıkış", ""},
};

const QString kUnreadable = QStringLiteral("Bu yazı bu sütunda okunamıyor; listeye uygulanmadı.");

} // namespace

// The desk's one selected member, which the account entry reads.
QString& TFMain::SelectedMemberId() { return ::morvian::SelectedMemberId(); }

// Puts the filter header and the pop-up menu on DBGGiris. Both are created with the grid as
// parent, so Qt deletes them with it.
void TFMain::buildVisitGrid()
{
    DBGGirisHeader = new StdGridHeader(DBGGiris);
    DBGGirisHeader->setObjectName(QStringLiteral("DBGGirisHeader"));
    DBGGirisHeader->setPlaceholder(QStringLiteral("Filtrelemek için burayi kullaniniz"));
    DBGGirisHeader->setStretchLastSection(true);
    DBGGiris->setHorizontalHeader(DBGGirisHeader);
    connect(DBGGirisHeader, &StdGridHeader::filterChanged, this, [this] { IgnoreAbort([this] { OpenVisits(); }); });
    // The filter editors are separate widgets laid over the header, so they must be placed again
    // when the grid scrolls sideways or they would stand over the wrong columns.
    connect(DBGGiris->horizontalScrollBar(), &QScrollBar::valueChanged, DBGGirisHeader, &StdGridHeader::placeEditors);

    PMGiris = new QMenu(DBGGiris);
    PMGiris->setObjectName(QStringLiteral("PMGiris"));
    for (const VisitMenuEntry& e : kVisitMenu) {
        QAction* a = PMGiris->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QLatin1String(e.name));
        const QString cls = QString::fromLatin1(e.windowClass);
        // These two windows are opened with a filter on the member's UYEID; the other entries that
        // have a class go without one.
        if (cls == QLatin1String("TFUyeKart") || cls == QLatin1String("TFUyeRez"))
            connect(a, &QAction::triggered, this, [this, cls] { IgnoreAbort([&] { openMemberWindow(cls, true); }); });
        else if (!cls.isEmpty())
            connect(a, &QAction::triggered, this, [this, cls] { IgnoreAbort([&] { openMemberWindow(cls, false); }); });
    }
    connect(PMGiris, &QMenu::aboutToShow, this, &TFMain::UpdateVisitMenu);
    DBGGiris->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click does not by itself settle which row the menu acts on, so the row under the
    // pointer is made current before the menu opens. A click below the last row leaves the current
    // row as it was.
    connect(DBGGiris, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex i = DBGGiris->indexAt(at);
        if (i.isValid())
            DBGGiris->setCurrentIndex(i);
        PMGiris->popup(DBGGiris->viewport()->mapToGlobal(at));
    });
}

// Gives the record number in tDBG of the grid's current row, or -1 when the set is closed, no row
// is current or the row lies outside the records.
int TFMain::CurrentVisitRow() const
{
    if (!tDBG->isActive())
        return -1;
    const QModelIndex current = DBGGiris->currentIndex();
    if (!current.isValid())
        return -1;
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(DBGGiris->model());
    // The view's row numbers are the proxy's. If sorting shows record 7 at the top, the current
    // row is 0 here and mapToSource turns it back into 7, the number tDBG->value needs.
    const int row = proxy ? proxy->mapToSource(current).row() : current.row();
    return row >= 0 && row < tDBG->recordCount() ? row : -1;
}

// Runs before each showing of the menu, because the current row and the state of the set may have
// changed since the last one.
void TFMain::UpdateVisitMenu()
{
    const bool onRow = CurrentVisitRow() >= 0;
    for (const VisitMenuEntry& e : kVisitMenu) {
        QAction* a = PMGiris->findChild<QAction*>(QLatin1String(e.name));
        if (!a)
            continue;
        const QString cls = QString::fromLatin1(e.windowClass);
        // Windows not built yet stay disabled; the others need a member.
        a->setEnabled(!cls.isEmpty() && findWindowClass(cls) && onRow);
    }
}

// Looks up the row and the class afresh when an entry is chosen, and does nothing if either is
// gone.
void TFMain::openMemberWindow(const QString& className, bool withFilter)
{
    const int row = CurrentVisitRow();
    const WindowClass* cls = findWindowClass(className);
    if (row < 0 || !cls)
        return;
    const int uyeId = tDBG->value(row, tDBG->fieldIndex(QStringLiteral("UYEID"))).toInt();
    if (className == QLatin1String("TFEgzProg")) {
        // The exercise program opens on the member's card number.
        const QString card = tDBG->value(row, tDBG->fieldIndex(QStringLiteral("KARTNO"))).toString();
        // The card number is captured by value, since the callback receives the window and must
        // not depend on the row still being current. A null window or one without an EKartNo box
        // is passed over.
        OpenWindowModal(*cls, [card](QWidget* w) {
            if (QLineEdit* box = w ? w->findChild<QLineEdit*>(QStringLiteral("EKartNo")) : nullptr)
                box->setText(card);
        }, 0, this);
        return;
    }
    // This window gets no filter, so the member is handed over through the shared selection, which
    // must be set before the window opens.
    if (className == QLatin1String("TFISLEMGIR"))
        SelectedMemberId() = QString::number(uyeId);
    QPointer<QWidget> w;
    OpenStdWindow(cls->className, w, 0, withFilter ? BoundFilter(QStringLiteral("UYEID=?"), {uyeId}) : BoundFilter(),
                  false, this);
}

// Builds the list's condition from the texts in the filter row, and as a side effect marks the
// boxes that can't be read. It requires the grid's model to be a proxy directly over a DDSetModel,
// as the casts are not checked.
BoundFilter TFMain::VisitFilter()
{
    FilterGroup tree;
    const QStringList names = static_cast<const DDSetModel*>(
                                  qobject_cast<const QAbstractProxyModel*>(DBGGiris->model())->sourceModel())
                                  ->columns();
    TMorvianDB* db = tDBG->connection();
    GridFilterContext ctx;
    // The dialect shapes the SQL that is built; without a connection SQLite's is used, so the
    // context still has one.
    ctx.dialect = db ? &db->dialect() : &Dialect::of(Engine::Sqlite);
    ctx.fieldInfo = [this](const QString& name) -> std::optional<FilterFieldInfo> {
        if (const TField* f = tDBG->field(name))
            return FilterInfoOf(*f);
        return std::nullopt;
    };
    // Names and editors are paired by logical index, which stays with a column when the user drags
    // it elsewhere.
    for (int logical = 0; logical < names.size(); ++logical) {
        QLineEdit* editor = DBGGirisHeader->filterEditor(logical);
        if (!editor)
            continue;
        const QString typed = editor->text().trimmed();
        const std::optional<FilterFieldInfo> info = ctx.fieldInfo(names[logical]);
        const std::optional<FilterCondition> c = info ? TypedVisitCondition(*info, typed, appClock().today()) : std::nullopt;
        // Each condition is first built alone, so one that yields no SQL is caught here and not
        // lost among the others. The test for a missing condition comes first and guards the
        // dereference. An empty box is never marked.
        const bool unreadable = !typed.isEmpty() && (!c || BuildGridFilter(FilterGroup().add(*c), ctx).isEmpty());
        // Set on every pass, so a box that was marked loses its colour and hint once its text is
        // readable or cleared.
        editor->setStyleSheet(unreadable ? QStringLiteral("background: #ffd6d6;") : QString());
        editor->setToolTip(unreadable ? translateMessage(kUnreadable) : QString());
        if (c && !unreadable)
            tree.add(*c);
    }
    return BuildGridFilter(tree, ctx);
}

} // namespace morvian
