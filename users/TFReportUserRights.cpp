/*
 * Lists the report rights in RT_USERRIGHTS and lets a desk edit them in place. The constructor
 * declares the columns and fills the drop-down with the groups of the company database, while the
 * rights themselves sit in the setup database. AfterShowList picks the report number out of the
 * window's filter; new rows and AddGroups then work for that report.
 */
#include "TFReportUserRights.h"
#include "UserAdmin.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "framework/DDSetBinding.h"
#include "framework/StdWindow.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>

namespace morvian {

TFReportUserRights::TFReportUserRights(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FReportUserRights"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Rapor Yetkileri");
    d.table = QStringLiteral("RT_USERRIGHTS");
    d.order = QStringLiteral("USERCODE");
    d.connection = FSDM ? &FSDM->DBSetup : nullptr;
    d.listEditing = true;
    d.columns = {column(QStringLiteral("USERCODE"), QStringLiteral("Kullanıcı Grubu"), {}, 140),
                 column(QStringLiteral("RIGHTS"), QStringLiteral("Yetki"), {}, 70),
                 column(QStringLiteral("REPORTID"), QStringLiteral("Rapor"), {}, 260)};
    d.columns[0].editor = StdEditor::Combo;
    d.columns[1].editor = StdEditor::Check;
    d.columns[2].readOnly = true;
    d.columns[2].lookupTable = QStringLiteral("RT_REPORTS");
    d.columns[2].lookupKey = QStringLiteral("REPORTID");
    d.columns[2].lookupResult = QStringLiteral("TITLE");
    d.size = QSize(640, 480);
    declare(d);
    // m_reportId is read when a row is created, not now, so the value AfterShowList sets later is
    // used.
    tDBG->OnNewRecord = [this](TDDSet& ds) {
        if (m_reportId > 0)
            ds.setValue(QStringLiteral("REPORTID"), m_reportId);
        ds.setValue(QStringLiteral("RIGHTS"), 1);
    };

    QMenu* menu = StdMenu->addMenu(QStringLiteral("İş&lemler"));
    QAction* add = menu->addAction(QStringLiteral("Kullanıcı Gruplarını Ekle"));
    add->setObjectName(QStringLiteral("mnuGrupEkle"));
    connect(add, &QAction::triggered, this, [this] {
        try {
            AddGroups();
        } catch (const AbortFlowException&) {
        }
    });
    StdMenu->show();
    fillGroupList();
}

void TFReportUserRights::fillGroupList()
{
    // The drop-down offers groups only; they live in the company database.
    auto* cb = findChild<QComboBox*>(QStringLiteral("edUSERCODE"));
    if (!FSDM)
        return;
    QStringList texts;
    QVariantList values;
    for (const auto& g : GroupList(FSDM->DB)) {
        // Group "A1" named "Sales" shows as "A1 - Sales", but the value stored is "A1".
        texts << (g.second.isEmpty() ? g.first : g.first + QStringLiteral(" - ") + g.second);
        values << g.first;
    }
    if (cb)
        DDSetBinding::setValueList(cb, texts, values);
}

void TFReportUserRights::AfterShowList()
{
    // Opened with "REPORTID = ?": the report is remembered for new rows.
    auto* std = static_cast<IStdWindow*>(this);
    const BoundFilter& f = std->FCSRFilitre;
    // Spaces and case are ignored, so "ReportId = ?" matches too. A combined filter does not, and
    // leaves m_reportId unchanged.
    if (f.condition.simplified().remove(QLatin1Char(' ')).toUpper() == QLatin1String("REPORTID=?") && f.params.size() == 1)
        m_reportId = f.params.first().toInt();
}

void TFReportUserRights::AddGroups()
{
    if (m_reportId <= 0)
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    // A row still being edited is posted first, so it is stored before the groups are added and
    // the list is reopened.
    if (tDBG->state() != DataSetState::Browse)
        tDBG->post();
    AddReportGroupRights(*tDBG->connection(), FSDM->DB, m_reportId);
    tDBG->CloseOpen();
}

} // namespace morvian
