/*
 * Shows the freezes of one contract as an editable list with two date editors and a preview below
 * it. The constructor wires the dataset, list, rule hooks and signals once, with no rows loaded.
 * setContract then opens the dataset for a contract, and postPending or cancelPending ends the
 * edit of the current row. The hooks read m_contractId and m_typeId when they run, so they follow
 * the contract set last.
 */
#include "ContractFreezePanel.h"
#include "framework/DateBoxes.h"

#include "FreezePreviewLabel.h"
#include "members/card/DetailListPanel.h"
#include "FreezeRows.h"
#include "core/Dialect.h"
#include "core/Messages.h"
#include "core/TDDSet.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"
#include "schema/TableDecl.h"

#include <QDateEdit>
#include <QLabel>
#include <QVBoxLayout>

namespace morvian {

namespace {

const QString kDays = QStringLiteral("GUN");

QDateEdit* dateEditor()
{
    auto* d = new DateBox;
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setMaximumWidth(140);
    return d;
}

} // namespace

ContractFreezePanel::ContractFreezePanel(TMorvianDB* db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TSDondurma"));
    m_ds = new TDDSet(this, db);
    m_ds->setObjectName(QStringLiteral("tDondurma"));
    m_ds->eTableName = QStringLiteral("KRUYELIK_DONDURMA");
    m_ds->eFilter = QStringLiteral("UYELIKID = ?");
    m_ds->eOrder = QStringLiteral("BASLAMA, ID");
    if (const schema::TableDecl* t = schema::findDeclaredTable(m_ds->eTableName))
        m_ds->declareFields(*t);
    // The frozen days of a row, worked out for the list only.
    TField days;
    days.name = kDays;
    days.isData = false;
    days.readOnly = true;
    days.kind = schema::FieldKind::Text;
    m_ds->declareField(days);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_list = new DetailListPanel(m_ds, QStringLiteral("Dondurma Listesi"), this);
    l->addWidget(m_list, 1);
    StdColumn start = column(QStringLiteral("BASLAMA"), QStringLiteral("Başlangıç"), QStringLiteral("dd.MM.yyyy"), 100);
    StdColumn end = column(QStringLiteral("BITIS"), QStringLiteral("Bitiş"), QStringLiteral("dd.MM.yyyy"), 100);
    m_list->setColumns({start, end, column(kDays, QStringLiteral("Süre"), {}, 130),
                        column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), QStringLiteral("dd.MM.yyyy HH:mm"), 130),
                        column(QStringLiteral("KAYDEDEN"), QStringLiteral("Oluşturan"), {}, 90)});
    // The 4 is the position of KAYDEDEN in the setColumns list above, counted from 0. A column
    // inserted before it has to move this number too, or the user lookup lands on another column.
    if (db)
        m_list->proxy()->setLookup(4, *db, QStringLiteral("USER"), QStringLiteral("USERID"), QStringLiteral("KODU"));
    DDSetModel* model = m_list->model();
    TDDSet* ds = m_ds;
    m_list->proxy()->cellData = [ds, model](int row, int col, int role) -> QVariant {
        if (role != Qt::DisplayRole || model->columns().value(col) != kDays)
            return {};
        const QDate from = Dialect::dateTimeFromDb(ds->value(row, ds->fieldIndex(QStringLiteral("BASLAMA")))).date();
        const QDate to = Dialect::dateTimeFromDb(ds->value(row, ds->fieldIndex(QStringLiteral("BITIS")))).date();
        // A row still being filled in may lack one of its dates; it shows an empty cell until both
        // are there.
        if (!from.isValid() || !to.isValid())
            return QString();
        // Both the first and the last day count, so 1 to 7 March is daysTo 6 plus 1 and reads "7
        // gün gelmeyecek".
        return QString::number(from.daysTo(to) + 1) + QStringLiteral(" gün gelmeyecek");
    };
    m_list->addEditor(QStringLiteral("BASLAMA"), QStringLiteral("Başlangıç"), dateEditor());
    m_list->addEditor(QStringLiteral("BITIS"), QStringLiteral("Bitiş"), dateEditor());

    m_preview = new FreezePreviewLabel(this);
    l->addWidget(m_preview);

    if (db) {
        FreezeRowHooks hooks;
        hooks.contract = [this] { return m_contractId; };
        hooks.beforeInsert = [this] {
            const QString refusal = FreezeTypeRefusal(*m_db, m_typeId);
            if (!refusal.isEmpty())
                ShowError(refusal);
        };
        hooks.changed = [this](int) { emit freezesChanged(); };
        AttachFreezeRules(*m_ds, *db, hooks);
    }
    connect(m_ds, &TDDSet::rowChanged, this, [this] { showPreview(); });
    connect(m_ds, &TDDSet::stateChanged, this, [this] { showPreview(); });
    connect(m_ds, &TDDSet::currentChanged, this, [this] { showPreview(); });
    // No dataset signal has come yet, so the label gets its first content here.
    showPreview();
}

void ContractFreezePanel::setContract(const QVariant& contractId, const QVariant& typeId)
{
    // The type is stored before the early return below, so a type changed on the same contract
    // still reaches the beforeInsert hook.
    m_typeId = typeId;
    // Compared before m_contractId is overwritten. The same contract keeps its open dataset, and
    // with it a row being edited; a null id never counts as the same, so an unsaved contract
    // closes the list.
    const bool same = m_ds->isActive() && contractId == m_contractId && !contractId.isNull();
    // An id of 0 is treated like null: both mean a contract without a key, for which nothing is
    // opened.
    m_contractId = contractId.isNull() || contractId.toInt() == 0 ? QVariant() : QVariant(contractId.toInt());
    if (same)
        return;
    if (m_ds->isActive())
        m_ds->close();
    if (m_contractId.isNull() || !m_db)
        return;
    // Fills the single ? of eFilter, so it has to be set before open() runs the query.
    m_ds->eFilterParams = {m_contractId};
    if (!m_ds->open())
        ShowWarning(m_ds->lastError().message);
}

void ContractFreezePanel::setEditable(bool insert, bool modify, bool remove)
{
    m_list->setEditable(insert, modify, remove);
}

void ContractFreezePanel::postPending()
{
    m_list->postPending();
}

void ContractFreezePanel::cancelPending()
{
    m_list->cancelPending();
}

QLabel* ContractFreezePanel::preview() const { return m_preview; }

void ContractFreezePanel::showPreview()
{
    m_preview->showFor(m_db, *m_ds, m_contractId);
}

} // namespace morvian
