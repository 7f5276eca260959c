// The standard table window's record page shown, its record actions handed
// to StdRecordFlows, navigating, closing and its keys.
#include "TFStdDev.h"

#include "WindowOpener.h"

#include "DDSetBinding.h"
#include "StdActionControl.h"
#include "StdRecordFlows.h"
#include "TFStdDevParts.h"
#include "DDSetModel.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "framework/Desk.h"
#include "core/Dialect.h"
#include "core/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }

} // namespace

bool stddev::keepInMemory()
{
    // The setting is compared as text, so any value other than exactly "1" makes Kapat close the
    // window instead of hiding it.
    return ReadConfigStr(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"),
                         QStringLiteral("1"))
        == QLatin1String("1");
}

void AddMissingColumnsFor(TDDSet* ds)
{
    // Does nothing for a null set, a set without a connection or a table the schema does not
    // declare.
    if (!ds || !ds->connection())
        return;
    if (const schema::TableDecl* t = schema::findDeclaredTable(ds->eTableName))
        AddMissingColumns(*t, *ds->connection());
}

// ------------------------------------------------------------------ record page

QWidget* TFStdDev::firstEditor() const
{
    // The search goes through all levels, so the test for LC as parent is what leaves out inner
    // parts, such as the line edit inside an editable combo box. Disabled editors are passed over,
    // and callers must expect null.
    const QList<QWidget*> editors = TSR->findChildren<QWidget*>();
    for (QWidget* w : editors)
        if (w->focusPolicy() != Qt::NoFocus && w->parentWidget() == LC && w->isEnabled())
            return w;
    return nullptr;
}

void TFStdDev::RecordShow()
{
    if (hasRecordPage()) {
        // The page has to exist before it can be made current, and its editors before firstEditor
        // can find one.
        ensureRecordPage();
        PC->setCurrentWidget(TSR);
        PCChange();
        if (QWidget* w = firstEditor())
            w->setFocus();
    } else {
        DBG->setFocus();
        const int row = tGrid->recNo();
        if (row >= 0)
            DBG->setCurrentIndex(m_proxy->index(row, 0));
    }
}

void TFStdDev::RecordNoShow()
{
    // "current / read so far"
    mnuRecInfo->setText(QStringLiteral("%1 / %2").arg(tGrid->recNo() + 1).arg(tGrid->recordCount()));
    // The detail rows belong to the current record, so an open detail page reads its list again
    // after a move.
    if (currentPage() == 2 && TDBD->isActive())
        TDBD->CloseOpen();
    if (currentPage() != 0)
        setPageTitle();
}

// ------------------------------------------------------------------ the record actions

void TFStdDev::AEkleExecute()
{
    // Nothing is caught in these record slots, so an AbortFlowException raised in a flow reaches
    // the caller. The key handling in eventFilter and reject() catch it themselves.
    m_flows->add();
}

void TFStdDev::AYenileExecute()
{
    m_flows->change();
}

void TFStdDev::AGorExecute()
{
    m_flows->show();
}

void TFStdDev::AKaydetExecute()
{
    m_flows->save();
}

void TFStdDev::BtnVazgecClick()
{
    m_flows->cancel();
}

void TFStdDev::ASilExecute()
{
    m_flows->remove();
}

void TFStdDev::ACogaltExecute()
{
    m_flows->copy();
}

void TFStdDev::ASecExecute()
{
    m_flows->pick();
}

void TFStdDev::HandOverFocusedEditor()
{
    // Moving the focus away and back makes the editor lose it once, so whatever it does on leaving
    // happens while the user stays in the same place. Focus outside this window is left alone.
    QWidget* f = QApplication::focusWidget();
    if (f && isAncestorOf(f)) {
        focusNextChild();
        f->setFocus();
    }
}

QList<int> TFStdDev::SelectedRows() const
{
    QList<int> rows;
    // The grid counts rows as the proxy shows them, while callers get rows of the source model,
    // hence the mapping.
    if (QItemSelectionModel* sel = DBG->selectionModel())
        for (const QModelIndex& i : sel->selectedRows())
            rows << m_proxy->mapToSource(i).row();
    // With nothing selected the current record stands in; the list is empty only when there is no
    // current record either.
    if (rows.isEmpty() && tGrid->recNo() >= 0)
        rows << tGrid->recNo();
    std::sort(rows.begin(), rows.end());
    // unique drops only neighbouring duplicates, so the sort has to come first. Rows 4, 2, 4 come
    // back as 2, 4.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// ------------------------------------------------------------------ detail page

void TFStdDev::ADetayExecute()
{
    // The right is checked before anything is made or shown, so a refusal leaves the window on the
    // page it was on.
    if (!m_actions->rights().detay)
        AbortFlow(QStringLiteral("Yetkiniz Yok"));
    // A detail grid given a model of its own by the window shows without a
    // detail table.
    if (DETAYTABLO.isEmpty() && DBD.ifMade() && !DBD->model())
        return;
    ensureDetailPage();
    PC->setCurrentWidget(TSD);
    PCChange();
}

// ------------------------------------------------------------------ navigation

void TFStdDev::Navigate(int how)
{
    // A pending edit is saved before the move. If the save aborts, the exception leaves here and
    // the record stays current; Reset clears Browser on that path too.
    if (tGrid->state() == DataSetState::Edit || tGrid->state() == DataSetState::Insert) {
        Browser = true;
        struct Reset {
            bool& b;
            ~Reset() { b = false; }
        } reset{Browser};
        AKaydetExecute();
    }
    // 0 is first, 1 prior, 2 next and any other value last; the Home and End keys pass 0 and 3.
    switch (how) {
    case 0: tGrid->first(); break;
    case 1: tGrid->prior(); break;
    case 2: tGrid->next(); break;
    default: tGrid->last(); break;
    }
    // The old selection goes first, so SelectedRows does not return the record just left. The new
    // row is mapped through the proxy, because a sorted grid may show source row 0 elsewhere.
    DBG->clearSelection();
    if (tGrid->recNo() >= 0)
        DBG->selectRow(m_proxy->mapFromSource(m_model->index(tGrid->recNo(), 0)).row());
    if (how == 2 && currentPage() == 1 && m_tRec)
        m_tRec->CloseOpen();
    setPageTitle();
    RecordNoShow();
}

// ------------------------------------------------------------------ closing

void TFStdDev::KapatExecute()
{
    // Kapat steps back one level: from the list it leaves the window, from the record page it
    // cancels, and from any other page it triggers ADgeri, or does nothing if the window has no
    // such action.
    switch (currentPage()) {
    case 0:
        // A modal run waits for a dialog result, so it ends through done() whatever the
        // keep-in-memory setting says.
        if (Modal)
            done(QDialog::Rejected);
        else if (stddev::keepInMemory())
            HideToKeep();
        else
            close();
        break;
    case 1:
        // A record being inserted in m_tRec is cancelled by itself; BtnVazgecClick is then not
        // run.
        if (m_tRec && m_tRec->state() == DataSetState::Insert)
            m_tRec->cancel();
        else
            BtnVazgecClick();
        break;
    default:
        if (QAction* back = findChild<QAction*>(QStringLiteral("ADgeri")))
            back->trigger();
        break;
    }
}

void TFStdDev::reject()
{
    // Esc is Kapat.
    try {
        // An abort on the way only means the window stays as it is. It is stopped here because Qt
        // does not support exceptions passing through its event handling.
        KapatExecute();
    } catch (const AbortFlowException&) {
    }
}

bool TFStdDev::SettlePendingEdits()
{
    try {
        // False comes back only from this question, when the user declines to lose changes on the
        // record page; both callers then leave the window open.
        if (currentPage() == 1 && tDBG->isModified()) {
            if (!Confirm(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?")))
                return false;
            tDBG->cancel();
        }
        // An edit still open, for instance a row changed in the list, is offered for saving. A
        // failed post is reported but does not stop the closing.
        if (tDBG->isActive() && tDBG->state() != DataSetState::Browse
            && Confirm(QStringLiteral("Yaptığınız değişiklik kaydedilecektir emin misiniz?"))) {
            try {
                tDBG->post();
            } catch (const AbortFlowException&) {
                ShowMsg(tDBG->lastError().message + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
            }
        }
        // Reached with an edit still open when the user declined to save or the post failed; the
        // edit is dropped so that the set is left browsing.
        if (tDBG->isActive() && tDBG->state() != DataSetState::Browse)
            tDBG->cancel();
    } catch (const AbortFlowException&) {
    }
    return true;
}

void TFStdDev::ForgetTypedSecrets()
{
    // Covers the line edits on all pages made so far; any echo mode other than Normal counts as
    // secret.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->echoMode() != QLineEdit::Normal)
            e->clear();
}

void TFStdDev::HideToKeep()
{
    // Kept in memory, the window holds nothing a later opening (by this
    // user or, through the rights checked again then, another) must not
    // find: no pending edit, no typed password. Its tab goes until it is
    // opened again.
    if (!SettlePendingEdits())
        return;
    // Comes after the settling, so a user who chose to stay keeps what was typed. Unlike
    // closeEvent, hiding leaves the data sets open.
    ForgetTypedSecrets();
    SecModu = false;
    ShowStatusText(QString());
    RemoveWindowTab(this);
    hide();
}

void TFStdDev::closeEvent(QCloseEvent* e)
{
    // The dialog's own close event would run reject(), which is Kapat, which
    // closes again: the nested close is refused and the window never goes.
    if (m_closing) {
        QWidget::closeEvent(e);
        return;
    }
    // Ignoring the event keeps the window open, and nothing has been closed or cleared by then.
    if (!SettlePendingEdits()) {
        e->ignore();
        return;
    }
    ForgetTypedSecrets();
    m_closing = true;
    tDBG->close();
    if (TDBD->isActive()) {
        // An edit in the detail set is dropped without a question; SettlePendingEdits looks only
        // at the list's set.
        if (TDBD->state() != DataSetState::Browse)
            TDBD->cancel();
        TDBD->close();
    }
    SecModu = false;
    ShowStatusText(QString());
    QWidget::closeEvent(e);
    // Reset because a window that is not freed can be shown and closed again. Qt looks at
    // WA_DeleteOnClose after this handler returns, so setting it below still counts for this
    // close.
    m_closing = false;
    // A window of the window tabs that really closes (Kapat without the
    // keep-in-memory setting, or its tab's close button) is freed, and its
    // tab goes with it; a modal run is freed by whoever runs it.
    if (e->isAccepted() && !Modal && session().MdiDefault && FindWindow(objectName()) == this)
        setAttribute(Qt::WA_DeleteOnClose, true);
}

// ------------------------------------------------------------------ keyboard

void TFStdDev::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_Delete)
        return;   // swallowed
    // Ctrl+Insert on the record page saves the record and starts the next one. If the post aborts,
    // append is not reached and the record stays on the page.
    if (ctrl && e->key() == Qt::Key_Insert && currentPage() == 1) {
        try {
            if (tDBG->state() == DataSetState::Browse)
                tDBG->edit();
            tDBG->post();
            tDBG->append();
            if (QWidget* w = firstEditor())
                w->setFocus();
        } catch (const AbortFlowException&) {
        }
        return;
    }
    // Enter moves to the next control and Shift+Enter to the previous one. Lists and multi-line
    // editors are left out because Enter has a meaning of its own there; elsewhere the return
    // keeps the dialog from pressing its default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & Qt::AltModifier)) {
        QWidget* f = QApplication::focusWidget();
        if (!qobject_cast<QAbstractItemView*>(f) && !qobject_cast<QPlainTextEdit*>(f) && !qobject_cast<QTextEdit*>(f)) {
            focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
            return;
        }
    }
    TFormML::keyPressEvent(e);
}

namespace {

// Keys a standard window takes before its combo boxes see them, whichever
// page made them and whenever.
class ComboKeyRouter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application, this filter sees the events of all its widgets, so
        // everything but key presses leaves at once.
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo) {
            // An editable combo box hands its keys to its line edit first.
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                combo = qobject_cast<QComboBox*>(edit->parentWidget());
        }
        if (!combo)
            return false;
        // Combo boxes in other kinds of window give null here and keep their keys. In a standard
        // window, true from ComboKey means the combo box never gets the key.
        auto* window = qobject_cast<TFStdDev*>(combo->window());
        return window && window->ComboKey(combo, static_cast<QKeyEvent*>(event));
    }
};

} // namespace

void RouteStdComboKeys()
{
    // Repeated calls install one router. It belongs to the application, and the QPointer turns
    // null when that is destroyed, so a later application gets a new one.
    static QPointer<ComboKeyRouter> router;
    if (!router && QCoreApplication::instance()) {
        router = new ComboKeyRouter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(router);
    }
}

bool TFStdDev::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends these events after the menu's action list has changed, so the button shows exactly
    // while the menu has entries.
    if (watched == static_cast<QObject*>(m_islemler) && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved))
        m_islemlerButton->setVisible(!m_islemler->actions().isEmpty());
    // The wheel over the list moves record by record, as Down and Up do.
    if (watched == DBG->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int dy = wheel->angleDelta().y();
        // Each wheel event moves one record however large its delta: 120 and 240 both go one up. A
        // purely sideways turn has dy 0 and is passed on.
        if (dy != 0) {
            // The key comes back through this filter as a key press on DBG, matches none of the
            // cases below and so reaches the grid.
            QKeyEvent key(QEvent::KeyPress, dy < 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
            QCoreApplication::sendEvent(DBG, &key);
            return true;
        }
    }
    if (event->type() == QEvent::Shortcut && qobject_cast<QShortcut*>(watched))
        ensurePages();   // the translator collects the words of every page
    if (watched == DBG && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        try {
            // With Shift held, End and Home go on to the grid, which extends its selection with
            // them.
            if (k->key() == Qt::Key_End && !(k->modifiers() & Qt::ShiftModifier)) {
                Navigate(3);
                return true;
            }
            if (k->key() == Qt::Key_Home && !(k->modifiers() & Qt::ShiftModifier)) {
                Navigate(0);
                return true;
            }
            // An open cell editor keeps its Enter. Otherwise, with five columns, Enter in column 4
            // adds a record if AEkle is enabled; in columns 0 to 3 it refreshes the record
            // display.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !DBG->isPersistentEditorOpen(DBG->currentIndex()) && !DBG->indexWidget(DBG->currentIndex())) {
                // Enter in the last column starts a new record.
                if (DBG->currentIndex().column() == m_proxy->columnCount() - 1 && AEkle->isEnabled())
                    AEkleExecute();
                else
                    RecordNoShow();
                return true;
            }
            // When ASil is disabled, or a modifier is held, the key goes on as an ordinary one.
            if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier && ASil->isEnabled()) {
                ASilExecute();
                return true;
            }
        } catch (const AbortFlowException&) {
            // An aborted action still counts as handled, so the grid does not act on the same key
            // as well.
            return true;
        }
    }
    return TFormML::eventFilter(watched, event);
}

} // namespace morvian
