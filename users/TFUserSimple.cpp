/*
 * Runs the user window over the USER rows that are not groups. The constructor declares the list
 * and hangs the password box, the group button and the dataset hooks on it; saving a row then
 * passes through BeforeListPost, where typed text becomes a hash. Deleting goes from the Sil
 * action to DeleteUsers, which runs the standard delete, whose BeforeDelete hook removes the
 * rights rows. Hook and method share m_deleteTx, so they have to be changed together.
 */
#include "TFUserSimple.h"
#include "framework/Desk.h"
#include "TFUserGrup.h"
#include "UserAdmin.h"
#include "core/Messages.h"
#include "core/Secrets.h"
#include "core/TMorvianDB.h"
#include "framework/WindowOpener.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace morvian {

namespace {


// Every column of USER but the password hash: the window never holds it.
QString columnsWithoutPassword()
{
    QStringList cols;
    // The schema decides: a field marked secret there drops out of the select without a change
    // here.
    if (const schema::TableDecl* t = schema::findDeclaredTable(QStringLiteral("USER")))
        for (const schema::FieldDecl& f : t->fields)
            if (!f.secret)
                cols << f.name;
    return cols.join(QStringLiteral(", "));
}

} // namespace

TFUserSimple::TFUserSimple(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUserSimple"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Kullanıcı Tanımları");
    d.table = QStringLiteral("USER");
    // NULL and 0 both mean an ordinary user; the group queries look for 1.
    d.filter = QStringLiteral("(YGRUBU IS NULL OR YGRUBU = 0)");
    d.order = QStringLiteral("KODU");
    d.columnsSql = columnsWithoutPassword();
    d.columns = {column(QStringLiteral("KODU"), QStringLiteral("Kodu"), {}, 100),
                 column(QStringLiteral("ADI"), QStringLiteral("Adı"), {}, 200),
                 column(QStringLiteral("GOREVI"), QStringLiteral("Görevi"), {}, 120),
                 column(QStringLiteral("GRUBU"), QStringLiteral("Yetki Grubu"), {}, 110),
                 column(QStringLiteral("DEPT"), QStringLiteral("Departman"), {}, 110)};
    d.size = QSize(860, 560);
    declare(d);

    // Who added, changed or removed a user is in the audit log.
    tDBG->eLogInserts = true;
    // YGRUBU 0 keeps a new row inside the list's filter.
    tDBG->OnNewRecord = [](TDDSet& ds) {
        ds.setValue(QStringLiteral("YGRUBU"), 0);
        ds.setValue(QStringLiteral("YETKISI"), 7);
    };

    auto* form = qobject_cast<QFormLayout*>(findChild<QWidget*>(QStringLiteral("LC"))->layout());
    EYeniSifre = new QLineEdit(TSR);
    EYeniSifre->setObjectName(QStringLiteral("EYeniSifre"));
    EYeniSifre->setEchoMode(QLineEdit::Password);
    EYeniSifre->setPlaceholderText(QStringLiteral("Değiştirmek için yeni şifreyi yazınız"));
    auto* lbl = new QLabel(QStringLiteral("Yeni Şifre:"), TSR);
    lbl->setObjectName(QStringLiteral("lblYeniSifre"));
    lbl->setBuddy(EYeniSifre);
    form->insertRow(1, lbl, EYeniSifre);
    // The box is bound to no field, so typing has to put the row into edit mode itself, or there
    // would be nothing to save. textEdited fires for the user's typing only, so the clear() calls
    // below do not start an edit.
    connect(EYeniSifre, &QLineEdit::textEdited, this, [this] {
        IgnoreAbort([this] {
            if (tDBG->state() == DataSetState::Browse && tDBG->recNo() >= 0)
                tDBG->edit();
        });
    });
    // A password typed for one user must not be saved on the next one.
    connect(tDBG, &TDDSet::currentChanged, EYeniSifre, &QLineEdit::clear);
    auto clearIfBrowsing = [this] {
        // While the row is being edited the text has to stay, because BeforeListPost reads it at
        // the save.
        if (tDBG->state() == DataSetState::Browse)
            EYeniSifre->clear();
    };
    connect(tDBG, &TDDSet::stateChanged, this, clearIfBrowsing);

    BtnGrup = new QPushButton(QStringLiteral("Grup Kartı"), TSR);
    BtnGrup->setObjectName(QStringLiteral("BtnGrup"));
    connect(BtnGrup, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { GrupClick(); }); });
    form->addRow(QString(), BtnGrup);

    // Printing the users is refused; deleting takes their rights along.
    disconnect(AYazdir, &QAction::triggered, this, nullptr);
    connect(AYazdir, &QAction::triggered, this,
            [] { ShowWarning(QStringLiteral("Güvenlik Açısından Bu Bilgiler Yazdırılamaz")); });
    // Drops this window's own handler of the action first, so that one click does not run the
    // standard delete beside DeleteUsers.
    disconnect(ASil, &QAction::triggered, this, nullptr);
    connect(ASil, &QAction::triggered, this, [this] { IgnoreAbort([this] { DeleteUsers(); }); });

    tDBG->BeforeDelete = [this](TDDSet& ds) {
        if (!Confirm(QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")))
            AbortFlow(QStringLiteral("İşlem iptal Edildi"));
        TMorvianDB& db = *ds.connection();
        // Opened after the confirmation and only when none is open, so later rows of the same run
        // join the first row's transaction.
        if (!m_deleteTx)
            m_deleteTx = std::make_unique<TransactionGuard>(db);
        if (!DeleteRightsOf(db, ds.value(QStringLiteral("KODU")).toString()))
            AbortFlow(db.lastError().message);
    };
}

TFUserSimple::~TFUserSimple() = default;

void TFUserSimple::DeleteUsers()
{
    // The user rows and their rights rows commit together: the first
    // deletion opens the transaction, the standard delete runs inside it.
    m_deleteTx.reset();
    // Dropping the uncommitted guard undoes the rights rows already deleted; the rethrow leaves
    // the abort to the caller's IgnoreAbort.
    try {
        ASilExecute();
    } catch (...) {
        m_deleteTx.reset();
        throw;
    }
    // The guard is still null when no row got as far as BeforeDelete. After a failed commit the
    // list is read again, since the rows still exist.
    if (m_deleteTx && !m_deleteTx->commit()) {
        m_deleteTx.reset();
        tDBG->CloseOpen();
        AbortFlow(tDBG->connection()->lastError().message);
    }
    m_deleteTx.reset();
    // DeleteRightsOf clears the cache too, but at a time when the outer transaction is still open.
    RightsCache::instance().clear();
}

void TFUserSimple::BeforeListPost(TDDSet& ds)
{
    if (ds.state() == DataSetState::Insert && ds.value(QStringLiteral("YGRUBU")).isNull())
        ds.setValue(QStringLiteral("YGRUBU"), 0);
    // An empty box leaves the stored password as it is. The text is not trimmed, so spaces count
    // as part of the password.
    const QString typed = EYeniSifre->text();
    if (!typed.isEmpty()) {
        ds.setValue(QStringLiteral("SIFRESI"), Secrets::hashPassword(typed));
        ds.setValue(QStringLiteral("SIFRESIFRELI"), 1);
    }
}

void TFUserSimple::GrupClick()
{
    if (tDBG->recNo() < 0)
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    const QString group = tDBG->value(QStringLiteral("GRUBU")).toString().trimmed();
    QPointer<TFUserGrup> w;
    if (!group.isEmpty()) {
        OpenStdWindow(w, 1, BoundFilter(QStringLiteral("YGRUBU = ? AND KODU = ?"), {1, group}), true);
        RightsCache::instance().clear();
        return;
    }
    // Emptied first, so that a value left by an earlier pick cannot be taken for this one.
    FSDM->session.PickedValue = QVariant();
    if (OpenFilteredWindowModal(w) != 99)
        return;
    // The pick hands back a USERID while GRUBU holds a KODU, so it is translated here. An id that
    // belongs to no group finds no row and changes nothing.
    const SqlResult r = tDBG->connection()->exec(
        QStringLiteral("SELECT KODU FROM %1 WHERE USERID = ? AND YGRUBU = 1").arg(userTableSql(*tDBG->connection())),
        {FSDM->session.PickedValue});
    if (r.ok() && !r.isEmpty()) {
        tDBG->setValue(QStringLiteral("GRUBU"), r.first().toString());
        RightsCache::instance().clear();
    }
}

} // namespace morvian
