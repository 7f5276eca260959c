// Adding, editing, saving, cancelling, deleting, copying, selecting,
// navigating and closing in the standard table window.
#include "TFStdDev.h"

#include "WindowOpener.h"

#include "DDSetBinding.h"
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

bool keepInMemory()
{
    return ReadConfigStr(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"),
                         QStringLiteral("1"))
        == QLatin1String("1");
}

bool deleting = false;

} // namespace

void AddMissingColumnsFor(TDDSet* ds)
{
    if (!ds || !ds->connection())
        return;
    if (const schema::TableDecl* t = schema::findDeclaredTable(ds->eTableName))
        AddMissingColumns(*t, *ds->connection());
}

// ------------------------------------------------------------------ record page

QWidget* TFStdDev::firstEditor() const
{
    const QList<QWidget*> editors = TSR->findChildren<QWidget*>();
    for (QWidget* w : editors)
        if (w->focusPolicy() != Qt::NoFocus && w->parentWidget() == LC && w->isEnabled())
            return w;
    return nullptr;
}

void TFStdDev::RecordShow()
{
    if (hasRecordPage()) {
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
    const int count = tGrid->recordCount() + (tGrid->state() == DataSetState::Insert ? 0 : 0);
    const int no = tGrid->recNo() + 1;
    mnuRecInfo->setText(QStringLiteral("%1 / %2").arg(no).arg(count + (tGrid->canFetchMore() ? 0 : 0)));
    if (currentPage() == 2 && TDBD->isActive())
        TDBD->CloseOpen();
    if (currentPage() != 0)
        setPageTitle();
}

void TFStdDev::checkRequired()
{
    if (!isVisible())
        return;
    for (const QString& name : ZorunluAlan.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const TField* f = tDBG->field(name.trimmed());
        if (!f)
            continue;
        const QVariant v = tDBG->value(f->name);
        if (v.isNull() || v.toString().trimmed().isEmpty())
            AbortFlowFmt(QStringLiteral("%s Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"),
                         {f->label.isEmpty() ? f->name : f->label});
    }
}

QString TFStdDev::postErrorText(TDDSet& ds, const SqlError& e)
{
    if (deleting && e.kind == SqlErrorClass::ForeignKey) {
        const QStringList tables = ReferencingTables(*ds.connection(), ds.TableNameFind());
        return FormatMessage(QStringLiteral("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: %s"),
                             {tables.join(QStringLiteral(", "))});
    }
    if (e.kind == SqlErrorClass::Unique && !ds.fields().isEmpty()) {
        const TField& first = ds.fields().first();
        if (first.isNumeric() && first.name.endsWith(QLatin1String("ID"))
            && Confirm(QStringLiteral("Sayaç Otomatik Düzeltilsin mi ?"))) {
            // Raise the counter past the keys in use; never move it back,
            // or another desk would be handed a number already issued.
            SqlError raiseError;
            if (!RaiseCounterToKeys(*ds.connection(), ds.TableNameFind(), {{ds.TableNameFind(), first.name}}, 1,
                                    nullptr, raiseError))
                ShowError(raiseError.message);
            ds.setValue(first.name, ds.SayacBul());
            AbortFlow();
        }
    }
    if (e.kind == SqlErrorClass::NotNull) {
        QString name;
        for (const TField& f : ds.fields())
            if ((f.required || f.name == e.message.section(QLatin1Char('.'), -1).trimmed().toUpper())
                && !f.identity && ds.value(f.name).isNull()) {
                name = f.label.isEmpty() ? f.name : f.label;
                break;
            }
        if (!name.isEmpty())
            return QLatin1Char('\'') + name + QStringLiteral("' ")
                + translateMessage(QStringLiteral("alanını doldurmak zorundasınız!"));
    }
    return {};   // the dataset's own text: the kind of failure and the engine's words
}

// ------------------------------------------------------------------ add, edit, save, cancel

void TFStdDev::AEkleExecute()
{
    if (currentPage() == 1 && m_tRec) {
        RDBD->setFocus();
        m_tRec->append();
        return;
    }
    Browser = false;
    if (!tGrid->isActive())
        Filitrele();
    if (!(tGrid->eAllowedUpdateKinds & ukInsert) || !m_rights.ekle) {
        if (!(m_baseUpdateKinds & ukInsert)) {
            ShowMsg(QStringLiteral("Sadece Okuma Modu Aktif"));
            return;
        }
        AbortFlow(QStringLiteral("Yetkiniz Yok"));
    }
    tGrid->append();
    RecordShow();
}

void TFStdDev::AYenileExecute()
{
    Browser = false;
    if (!m_rights.yenile)
        AbortFlow(QStringLiteral("Yetkiniz Yok"));
    if ((tGrid->isEmpty() || tGrid->recNo() < 0) && tGrid->state() != DataSetState::Insert)
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    if (!(tGrid->eAllowedUpdateKinds & ukModify)) {
        ShowMsg(QStringLiteral("Sadece Okuma Modu"));
        return;
    }
    if (tGrid->state() == DataSetState::Browse)
        tGrid->edit();
    RecordShow();
}

void TFStdDev::AGorExecute()
{
    if (tGrid->isEmpty() || tGrid->recNo() < 0)
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    // Shown, not edited: typing on the page does not start an edit.
    if (hasRecordPage())
        recordBinding()->setAutoEdit(false);
    RecordShow();
}

void TFStdDev::AKaydetExecute()
{
    // An open cell or field editor hands its value over first.
    if (QWidget* f = QApplication::focusWidget()) {
        if (isAncestorOf(f)) {
            focusNextChild();
            f->setFocus();
        }
    }
    checkRequired();
    if (tDBG->state() == DataSetState::Edit || tDBG->state() == DataSetState::Insert) {
        try {
            tDBG->post();
        } catch (const AbortFlowException&) {
            throw;
        }
    }
    if (tDBG->eTransaction())
        tDBG->eTransaction()->Post();
    if (m_tRec && m_tRec->isActive()) {
        if (m_tRec->state() != DataSetState::Browse)
            m_tRec->post();
        if (m_tRec->eTransaction())
            m_tRec->eTransaction()->Post();
        if (!KaydettenSonraKapatma)
            m_tRec->close();
    }
    UpdateBatch_DigerDetayTablolar();
    afterSave();
}

void TFStdDev::afterSave()
{
    const bool keep = KaydettenSonraKapatma;
    KaydettenSonraKapatma = false;
    if (keep)
        return;
    if (AP == 1 || Browser) {
        session().PickedValue = tDBG->isEmpty() || tDBG->recNo() < 0 ? QVariant(QString()) : tDBG->value(tDBG->recNo(), 0);
        if (!Browser) {
            if (Modal) {
                ModalResult = QDialog::Accepted;
                done(QDialog::Accepted);
            } else {
                close();
            }
        }
        return;
    }
    PC->setCurrentWidget(TSG);
    PCChange();
    DBG->setFocus();
}

void TFStdDev::BtnVazgecClick()
{
    if (QWidget* f = QApplication::focusWidget()) {
        if (isAncestorOf(f)) {
            focusNextChild();
            f->setFocus();
        }
    }
    if (tDBG->isModified()
        && !Confirm(QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")))
        return;
    if (m_tRec && m_tRec->isActive()) {
        if (m_tRec->eTransaction())
            m_tRec->eTransaction()->Cancel();
        else
            m_tRec->cancel();
        m_tRec->close();
    }
    if (tDBG->eTransaction())
        tDBG->eTransaction()->Cancel();
    else if (tDBG->state() != DataSetState::Browse && tDBG->state() != DataSetState::Inactive)
        tDBG->cancel();
    if (AP == 1) {
        close();
        return;
    }
    PC->setCurrentWidget(TSG);
    PCChange();
}

// ------------------------------------------------------------------ delete

QList<int> TFStdDev::SelectedRows() const
{
    QList<int> rows;
    if (QItemSelectionModel* sel = DBG->selectionModel())
        for (const QModelIndex& i : sel->selectedRows())
            rows << m_proxy->mapToSource(i).row();
    if (rows.isEmpty() && tGrid->recNo() >= 0)
        rows << tGrid->recNo();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TFStdDev::ASilExecute()
{
    if (currentPage() == 1 && m_tRec) {
        if (m_tRec->recNo() >= 0 && Confirm(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?")))
            m_tRec->remove();
        return;
    }
    if (currentPage() != 0)
        return;
    if (!m_rights.sil)
        AbortFlow(QStringLiteral("Yetkiniz Yok"));
    if (!(tGrid->eAllowedUpdateKinds & ukDelete))
        return;
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    const QString question = QString::number(rows.size()) + QLatin1Char(' ')
        + translateMessage(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    if (!AskYesNoCancel(question))
        return;
    deleteRows(rows);
}

void TFStdDev::deleteRows(const QList<int>& rows)
{
    // Rows are held by their serials: deleting one moves the others up.
    QList<quint64> serials;
    for (int r : rows)
        serials << tGrid->rowSerial(r);
    deleting = true;
    struct Reset {
        ~Reset() { deleting = false; }
    } reset;
    for (quint64 s : serials) {
        const int row = tGrid->rowOfSerial(s);
        if (row < 0 || !tGrid->moveTo(row))
            continue;
        tGrid->remove();
    }
    if (tGrid->eTransaction())
        tGrid->eTransaction()->Post();
    DBG->clearSelection();
    RecordNoShow();
    if (m_footer->isVisible())
        RefreshFooters();
}

// ------------------------------------------------------------------ copy, select

void TFStdDev::ACogaltExecute()
{
    TDDSet* source = nullptr;
    if (currentPage() == 0)
        source = tGrid;
    else if (currentPage() == 1 && m_tRec && !m_tRec->isEmpty())
        source = m_tRec;
    if (!source || source->recNo() < 0)
        return;
    if (source == tGrid && !m_rights.cogalt)
        AbortFlow(QStringLiteral("Yetkiniz Yok"));
    const QList<TField> fields = source->fields();
    QVariantList values;
    for (const TField& f : fields)
        values << source->value(f.name);
    source->append();
    for (int i = 0; i < fields.size() && i < 256; ++i) {
        const TField& f = fields[i];
        const QString upper = f.name.toUpper();
        if (!f.isData || f.generated || f.identity || values[i].isNull() || FIgnoreList.contains(upper)
            || upper == QLatin1String("ID") || upper.contains(QLatin1String("OTOID"))
            || (i == 0 && upper.contains(QLatin1String("ID"))))
            continue;
        source->setValue(f.name, values[i]);
    }
    if (source == tGrid)
        RecordShow();
    else
        RDBD->setFocus();
}

void TFStdDev::ASecExecute()
{
    if (!SecModu) {
        RecordShow();
        return;
    }
    const int row = tGrid->recNo();
    session().PickedValue = tGrid->isEmpty() || row < 0 ? QVariant(QString()) : tGrid->value(row, 0);
    SecModu = false;
    Secildi = true;
    ModalResult = 99;
    done(99);
}

void TFStdDev::ADetayExecute()
{
    if (!m_rights.detay)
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
    if (tGrid->state() == DataSetState::Edit || tGrid->state() == DataSetState::Insert) {
        Browser = true;
        struct Reset {
            bool& b;
            ~Reset() { b = false; }
        } reset{Browser};
        AKaydetExecute();
    }
    switch (how) {
    case 0: tGrid->first(); break;
    case 1: tGrid->prior(); break;
    case 2: tGrid->next(); break;
    default: tGrid->last(); break;
    }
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
    switch (currentPage()) {
    case 0:
        if (Modal)
            done(QDialog::Rejected);
        else if (keepInMemory())
            hide();
        else
            close();
        break;
    case 1:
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
        KapatExecute();
    } catch (const AbortFlowException&) {
    }
}

void TFStdDev::closeEvent(QCloseEvent* e)
{
    // The dialog's own close event would run reject(), which is Kapat, which
    // closes again: the nested close is refused and the window never goes.
    if (m_closing) {
        QWidget::closeEvent(e);
        return;
    }
    try {
        if (currentPage() == 1 && tDBG->isModified()) {
            if (!Confirm(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?"))) {
                e->ignore();
                return;
            }
            tDBG->cancel();
        }
        if (tDBG->isActive() && tDBG->state() != DataSetState::Browse
            && Confirm(QStringLiteral("Yaptığınız değişiklik kaydedilecektir emin misiniz?"))) {
            try {
                tDBG->post();
            } catch (const AbortFlowException&) {
                ShowMsg(tDBG->lastError().message + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
            }
        }
        if (tDBG->isActive() && tDBG->state() != DataSetState::Browse)
            tDBG->cancel();
    } catch (const AbortFlowException&) {
    }
    m_closing = true;
    tDBG->close();
    if (TDBD->isActive()) {
        if (TDBD->state() != DataSetState::Browse)
            TDBD->cancel();
        TDBD->close();
    }
    SecModu = false;
    ShowStatusText(QString());
    QWidget::closeEvent(e);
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
        auto* window = qobject_cast<TFStdDev*>(combo->window());
        return window && window->ComboKey(combo, static_cast<QKeyEvent*>(event));
    }
};

} // namespace

void RouteStdComboKeys()
{
    static QPointer<ComboKeyRouter> router;
    if (!router && QCoreApplication::instance()) {
        router = new ComboKeyRouter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(router);
    }
}

bool TFStdDev::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == static_cast<QObject*>(m_islemler) && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved))
        m_islemlerButton->setVisible(!m_islemler->actions().isEmpty());
    // The wheel over the list moves record by record, as Down and Up do.
    if (watched == DBG->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int dy = wheel->angleDelta().y();
        if (dy != 0) {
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
            if (k->key() == Qt::Key_End && !(k->modifiers() & Qt::ShiftModifier)) {
                Navigate(3);
                return true;
            }
            if (k->key() == Qt::Key_Home && !(k->modifiers() & Qt::ShiftModifier)) {
                Navigate(0);
                return true;
            }
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !DBG->isPersistentEditorOpen(DBG->currentIndex()) && !DBG->indexWidget(DBG->currentIndex())) {
                // Enter in the last column starts a new record.
                if (DBG->currentIndex().column() == m_proxy->columnCount() - 1 && AEkle->isEnabled())
                    AEkleExecute();
                else
                    RecordNoShow();
                return true;
            }
            if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier && ASil->isEnabled()) {
                ASilExecute();
                return true;
            }
        } catch (const AbortFlowException&) {
            return true;
        }
    }
    return TFormML::eventFilter(watched, event);
}

} // namespace morvian
