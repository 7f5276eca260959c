/*
 * Carries records of a table window through adding, editing, copying, saving, cancelling, deleting
 * and picking. add, change and copy leave a dataset in an insert or edit state and show the place
 * to work on it; save posts the list, then the child dataset, then the other detail tables, and
 * afterSave chooses where the window goes. A refusal through AbortFlow leaves the action by an
 * exception, so the steps after it do not run. deleteRows and postErrorText share m_deleting,
 * which tells a refused delete from a refused save.
 */
#include "StdRecordFlows.h"

#include "DDSetBinding.h"
#include "StdActionControl.h"
#include "StdGridHeader.h"
#include "StdWindowParts.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QDialog>
#include <QTabWidget>
#include <QTableView>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }

bool editing(const TDDSet& ds)
{
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

// The first column's value of the current row, empty without one: what a
// picked or saved record hands to whoever opened the window.
QVariant currentKey(const TDDSet& ds)
{
    return ds.isEmpty() || ds.recNo() < 0 ? QVariant(QString()) : ds.value(ds.recNo(), 0);
}

} // namespace

// ------------------------------------------------------------------ checks and texts

void StdRecordFlows::checkRequired()
{
    if (!m_window.form().isVisible())
        return;
    TDDSet* list = m_window.listDataSet();
    // Names are separated by commas, with spaces allowed around them; one that matches no field is
    // passed over. The first empty field ends the flow, so one is reported at a time. Text of only
    // spaces counts as empty, a number 0 does not.
    for (const QString& name : m_window.requiredFields().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const TField* f = list->field(name.trimmed());
        if (!f)
            continue;
        const QVariant v = list->value(f->name);
        if (v.isNull() || v.toString().trimmed().isEmpty())
            AbortFlowFmt(QStringLiteral("%s Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"),
                         {f->label.isEmpty() ? f->name : f->label});
    }
}

// A foreign key failure gets the delete text only while m_deleting is set; at a save the same kind
// falls through to the dataset's text. For a taken key, offerCounterRepair does not return once
// the user accepts the repair, because it ends in AbortFlow; otherwise the empty result below is
// used.
QString StdRecordFlows::postErrorText(TDDSet& ds, const SqlError& e)
{
    if (m_deleting && e.kind == SqlErrorClass::ForeignKey)
        return foreignKeyText(ds);
    if (e.kind == SqlErrorClass::Unique)
        offerCounterRepair(ds);
    if (e.kind == SqlErrorClass::NotNull)
        return missingValueText(ds, e);
    return {};   // the dataset's own text: the kind of failure and the engine's words
}

QString StdRecordFlows::foreignKeyText(TDDSet& ds) const
{
    const QStringList tables = ReferencingTables(*ds.connection(), ds.TableNameFind());
    return FormatMessage(QStringLiteral("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: %s"),
                         {tables.join(QStringLiteral(", "))});
}

void StdRecordFlows::offerCounterRepair(TDDSet& ds)
{
    // A numeric ID key that is taken: the counter fell behind the keys.
    if (ds.fields().isEmpty())
        return;
    const TField& first = ds.fields().first();
    // The question is the last test, so it is asked only for a numeric first field whose name ends
    // in ID.
    if (!first.isNumeric() || !first.name.endsWith(QLatin1String("ID"))
        || !Confirm(QStringLiteral("Sayaç Otomatik Düzeltilsin mi ?")))
        return;
    // Raise the counter past the keys in use; never move it back, or
    // another desk would be handed a number already issued.
    SqlError raiseError;
    if (!RaiseCounterToKeys(*ds.connection(), ds.TableNameFind(), {{ds.TableNameFind(), first.name}}, 1, nullptr,
                            raiseError))
        ShowError(raiseError.message);
    // The number is drawn after the raise: with keys up to 120 and the counter at 100, drawing
    // first could give 101, which is taken. The refused post is not repeated here; AbortFlow
    // leaves it, and the user saves again with the new key.
    ds.setValue(first.name, ds.SayacBul());
    AbortFlow();
}

QString StdRecordFlows::missingValueText(TDDSet& ds, const SqlError& e) const
{
    // The engine names the column last in its message; a required field
    // left empty names itself.
    const QString named = e.message.section(QLatin1Char('.'), -1).trimmed().toUpper();
    // A message ending in "STOK.ADI" makes named ADI. The first empty field that is required or
    // has that name is reported, in field order. Identity fields are passed over because the
    // engine fills them.
    for (const TField& f : ds.fields())
        if ((f.required || f.name == named) && !f.identity && ds.value(f.name).isNull())
            return QLatin1Char('\'') + (f.label.isEmpty() ? f.name : f.label) + QStringLiteral("' ")
                + translateMessage(QStringLiteral("alanını doldurmak zorundasınız!"));
    return {};
}

// ------------------------------------------------------------------ add, edit, show

void StdRecordFlows::add()
{
    StdPartsHost& w = m_window;
    if (w.currentPage() == 1 && w.tRec()) {
        w.recordChildGrid()->setFocus();
        w.tRec()->append();
        return;
    }
    // Cleared so that the save following this add leaves the record page; with the flag set,
    // afterSave would stay there.
    w.savesWhileMoving() = false;
    TDDSet* grid = w.gridDataSet();
    if (!grid->isActive())
        w.Filitrele();
    if (!(grid->eAllowedUpdateKinds & ukInsert) || !m_actions.rights().ekle) {
        // Tells two refusals apart: if the base kinds already lack insert, the window itself is
        // read only; otherwise inserting is possible here in general and the refusal is put down
        // to the user's rights.
        if (!(m_actions.baseUpdateKinds() & ukInsert)) {
            ShowMsg(QStringLiteral("Sadece Okuma Modu Aktif"));
            return;
        }
        AbortFlow(QStringLiteral("Yetkiniz Yok"));
    }
    grid->append();
    w.RecordShow();
}

void StdRecordFlows::change()
{
    StdPartsHost& w = m_window;
    TDDSet* grid = w.gridDataSet();
    w.savesWhileMoving() = false;
    if (!m_actions.rights().yenile)
        AbortFlow(QStringLiteral("Yetkiniz Yok"));
    // A row being inserted counts as a record even without a current row, so an unfinished add can
    // be continued.
    if ((grid->isEmpty() || grid->recNo() < 0) && grid->state() != DataSetState::Insert)
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    if (!(grid->eAllowedUpdateKinds & ukModify)) {
        ShowMsg(QStringLiteral("Sadece Okuma Modu"));
        return;
    }
    if (grid->state() == DataSetState::Browse)
        grid->edit();
    w.RecordShow();
}

void StdRecordFlows::show()
{
    StdPartsHost& w = m_window;
    if (w.gridDataSet()->isEmpty() || w.gridDataSet()->recNo() < 0)
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    // Shown, not edited: typing on the page does not start an edit.
    if (w.hasRecordPage())
        w.recordBinding()->setAutoEdit(false);
    w.RecordShow();
}

// ------------------------------------------------------------------ save, cancel

void StdRecordFlows::save()
{
    StdPartsHost& w = m_window;
    // The order matters: text still in the focused editor has to reach the dataset before the
    // required fields are checked, and the check has to pass before anything is posted.
    m_window.HandOverFocusedEditor();
    checkRequired();
    if (editing(*w.listDataSet()))
        w.listDataSet()->post();
    if (w.listDataSet()->eTransaction())
        w.listDataSet()->eTransaction()->Post();
    saveRecordChild();
    w.UpdateBatch_DigerDetayTablolar();
    afterSave();
}

void StdRecordFlows::saveRecordChild()
{
    TDDSet* child = m_window.tRec();
    if (!child || !child->isActive())
        return;
    if (child->state() != DataSetState::Browse)
        child->post();
    if (child->eTransaction())
        child->eTransaction()->Post();
    // afterSave clears this flag, so the child has to be saved before it runs; otherwise the child
    // would be closed under a record that stays on screen.
    if (!m_window.keepsRecordAfterSave())
        child->close();
}

void StdRecordFlows::afterSave()
{
    StdPartsHost& w = m_window;
    const bool keep = w.keepsRecordAfterSave();
    // The request holds for one save and is cleared before the early return, or later saves would
    // stay on the record too.
    w.keepsRecordAfterSave() = false;
    if (keep)
        return;
    if (w.AP == 1 || w.savesWhileMoving()) {
        // Set before the window closes, so that the key is ready when done() lets a modal caller
        // go on.
        session().PickedValue = currentKey(*w.listDataSet());
        // Opened on its record page for another window: saving is done.
        if (!w.savesWhileMoving()) {
            if (w.Modal) {
                w.ModalResult = QDialog::Accepted;
                w.form().done(QDialog::Accepted);
            } else {
                w.form().close();
            }
        }
        return;
    }
    w.pageControl()->setCurrentWidget(w.listPage());
    w.PCChange();
    w.listGrid()->setFocus();
}

void StdRecordFlows::cancel()
{
    StdPartsHost& w = m_window;
    // Text still in the focused editor must reach the dataset first, or isModified could miss it
    // and the user would lose it without being asked.
    m_window.HandOverFocusedEditor();
    if (w.listDataSet()->isModified()
        && !Confirm(QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")))
        return;
    cancelRecordChild();
    if (w.listDataSet()->eTransaction())
        w.listDataSet()->eTransaction()->Cancel();
    else if (w.listDataSet()->state() != DataSetState::Browse && w.listDataSet()->state() != DataSetState::Inactive)
        w.listDataSet()->cancel();
    if (w.AP == 1) {
        w.form().close();
        return;
    }
    w.pageControl()->setCurrentWidget(w.listPage());
    w.PCChange();
}

void StdRecordFlows::cancelRecordChild()
{
    TDDSet* child = m_window.tRec();
    if (!child || !child->isActive())
        return;
    if (child->eTransaction())
        child->eTransaction()->Cancel();
    else
        child->cancel();
    child->close();
}

// ------------------------------------------------------------------ delete

void StdRecordFlows::remove()
{
    StdPartsHost& w = m_window;
    if (w.currentPage() == 1 && w.tRec()) {
        if (w.tRec()->recNo() >= 0 && Confirm(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?")))
            w.tRec()->remove();
        return;
    }
    if (w.currentPage() != 0)
        return;
    if (!m_actions.rights().sil)
        AbortFlow(QStringLiteral("Yetkiniz Yok"));
    if (!(w.gridDataSet()->eAllowedUpdateKinds & ukDelete))
        return;
    const QList<int> rows = w.SelectedRows();
    if (rows.isEmpty())
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    const QString question = QString::number(rows.size()) + QLatin1Char(' ')
        + translateMessage(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    if (!AskYesNoCancel(question))
        return;
    deleteRows(rows);
}

void StdRecordFlows::deleteRows(const QList<int>& rows)
{
    StdPartsHost& w = m_window;
    TDDSet* grid = w.gridDataSet();
    // Rows are held by their serials: deleting one moves the others up.
    QList<quint64> serials;
    // With rows 2 and 5 selected, deleting 2 makes the old row 5 row 4; its serial still finds it.
    for (int r : rows)
        serials << grid->rowSerial(r);
    // The flag stays set through the transaction's Post below, where a refused delete may surface
    // as well. The guard's destructor clears it on an exception too; left set, a later save
    // refused by a foreign key would be reported as a delete.
    m_deleting = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_deleting};
    for (quint64 s : serials) {
        const int row = grid->rowOfSerial(s);
        if (row < 0 || !grid->moveTo(row))
            continue;
        grid->remove();
    }
    if (grid->eTransaction())
        grid->eTransaction()->Post();
    w.listGrid()->clearSelection();
    w.RecordNoShow();
    if (w.footerBar()->isVisible())
        w.RefreshFooters();
}

// ------------------------------------------------------------------ copy, pick

namespace {

// Çoğalt leaves out keys, counters, computed columns, empty values and the
// fields the window names; at most the first 256 fields are copied.
bool copiedField(const TField& f, int index, const QVariant& value, const QStringList& ignored)
{
    // A first field STOKID is left out as the key, whereas a CARIID further on is copied. The
    // ignore list is searched for the name in capitals, so its entries must be in capitals.
    const QString upper = f.name.toUpper();
    return index < 256 && f.isData && !f.generated && !f.identity && !value.isNull() && !ignored.contains(upper)
        && upper != QLatin1String("ID") && !upper.contains(QLatin1String("OTOID"))
        && !(index == 0 && upper.contains(QLatin1String("ID")));
}

} // namespace

void StdRecordFlows::copy()
{
    StdPartsHost& w = m_window;
    TDDSet* source = nullptr;
    if (w.currentPage() == 0)
        source = w.gridDataSet();
    else if (w.currentPage() == 1 && w.tRec() && !w.tRec()->isEmpty())
        source = w.tRec();
    if (!source || source->recNo() < 0)
        return;
    if (source == w.gridDataSet() && !m_actions.rights().cogalt)
        AbortFlow(QStringLiteral("Yetkiniz Yok"));
    // Fields and values are read before append, because append moves the dataset to the new row.
    const QList<TField> fields = source->fields();
    QVariantList values;
    for (const TField& f : fields)
        values << source->value(f.name);
    source->append();
    for (int i = 0; i < fields.size(); ++i)
        if (copiedField(fields[i], i, values[i], w.copyIgnoreList()))
            source->setValue(fields[i].name, values[i]);
    if (source == w.gridDataSet())
        w.RecordShow();
    else
        w.recordChildGrid()->setFocus();
}

// Outside selection mode this just opens the record. In selection mode the key goes into the
// session before the dialog ends, and the mode is switched off, so it has to be set again for
// another selection.
void StdRecordFlows::pick()
{
    StdPartsHost& w = m_window;
    if (!w.SecModu) {
        w.RecordShow();
        return;
    }
    session().PickedValue = currentKey(*w.gridDataSet());
    w.SecModu = false;
    w.Secildi = true;
    w.ModalResult = 99;
    w.form().done(99);
}

} // namespace morvian
