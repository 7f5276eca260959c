/*
 * Shows the company rows of SIRKETLER as a standard list window and adds a menu command that
 * replaces the connection string of the current row. The constructor declares SIRKETCS read-only,
 * so DefineConnection lifts that flag for a single write and then posts the row. BeforeListPost
 * seals whatever string the row holds.
 */
#include "TFSIRKETLER.h"

#include "BranchService.h"
#include "TFConnectionDialog.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "framework/WindowOpener.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace morvian {

TFSIRKETLER::TFSIRKETLER(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FSIRKETLER"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Şirket Tanımları");
    d.table = QStringLiteral("SIRKETLER");
    // FSDM is tested before its DBSetup is used; without it the declaration carries a null
    // connection.
    d.connection = FSDM ? &FSDM->DBSetup : nullptr;
    d.order = QStringLiteral("SIRKETADI");
    StdColumn id = column(QStringLiteral("SIRKETID"), QStringLiteral("Şirket Id"));
    id.visible = false;
    id.onRecordPage = false;
    StdColumn cs = column(QStringLiteral("SIRKETCS"), QStringLiteral("Bağlantı Dizesi"), {}, 200);
    // Changed only through the connection dialog, never typed in clear.
    cs.readOnly = true;
    d.columns = {id, column(QStringLiteral("SIRKETADI"), QStringLiteral("Şirket Adı"), {}, 320), cs};
    d.size = QSize(720, 480);
    declare(d);

    QMenu* menu = StdMenu->addMenu(QStringLiteral("İş&lemler"));
    QAction* define = menu->addAction(QStringLiteral("Bağlantı Sözdizesi Tanımla"));
    define->setObjectName(QStringLiteral("mnuBaglantiTanimla"));
    connect(define, &QAction::triggered, this, [this] {
        // AbortFlow leaves by exception. It has to end here, because Qt does not support
        // exceptions that travel out through signal delivery.
        try {
            DefineConnection();
        } catch (const AbortFlowException&) {
        }
    });
    StdMenu->show();
}

void TFSIRKETLER::DefineConnection()
{
    if (tDBG->isEmpty() || tDBG->recNo() < 0)
        AbortFlow(QStringLiteral("Önce Şirket Kaydı Oluşturunuz"));
    const std::optional<QString> chosen
        = TFConnectionDialog::Edit(this, tDBG->value(QStringLiteral("SIRKETCS")).toString());
    // No value means the dialog gave nothing to store. An empty string is a real answer and clears
    // the column further down.
    if (!chosen)
        return;
    const QString name = tDBG->value(QStringLiteral("SIRKETADI")).toString().trimmed();
    if (!Confirm(name + translateMessage(QStringLiteral(" Adlı Şirketin Bağlantı Bilgisi Kaydedilsin mi ?"))))
        return;
    // The column is read-only for the editors; the program writes it.
    TField* f = tDBG->fieldMutable(QStringLiteral("SIRKETCS"));
    const bool wasReadOnly = f && f->readOnly;
    if (f)
        f->readOnly = false;
    // The destructor puts the read-only flag back on every way out, also when edit, setValue or
    // post throws.
    struct Restore {
        TField* f;
        bool ro;
        ~Restore()
        {
            if (f)
                f->readOnly = ro;
        }
    } restore{f, wasReadOnly};
    // A row already being edited or inserted keeps its pending changes, and the post below saves
    // them together with the string.
    if (tDBG->state() == DataSetState::Browse)
        tDBG->edit();
    tDBG->setValue(QStringLiteral("SIRKETCS"), chosen->isEmpty() ? QVariant() : QVariant(SealConnectionString(*chosen)));
    tDBG->post();
}

void TFSIRKETLER::BeforeListPost(TDDSet& ds)
{
    const QVariant v = ds.value(QStringLiteral("SIRKETCS"));
    if (v.isNull())
        return;
    // Writes back only when sealing alters the text, so a string that comes back unchanged leaves
    // the field untouched.
    const QString sealed = SealConnectionString(v.toString());
    if (sealed != v.toString())
        ds.setValue(QStringLiteral("SIRKETCS"), sealed);
}

} // namespace morvian
