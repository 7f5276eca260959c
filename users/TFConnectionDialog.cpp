/*
 * Lets the user edit one database connection string through separate boxes and test it before
 * accepting. Edit loads the stored string into the boxes, runs the dialog and builds a new string
 * from them, or returns nothing when the dialog is not accepted. The engine choice decides which
 * boxes are enabled and which keys are written. A stored password is never shown: it is held
 * sealed in m_keptPassword and goes back into the result unless a new one is typed.
 */
#include "TFConnectionDialog.h"

#include "BranchService.h"
#include "core/Messages.h"
#include "core/Secrets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace morvian {

TFConnectionDialog::TFConnectionDialog(QWidget* parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FConnectionDialog"));
    setWindowTitle(QStringLiteral("Veri Baglantisi"));

    auto* form = new QFormLayout(Panel3);
    form->setContentsMargins(22, 18, 22, 16);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(8);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    CBEngine = new QComboBox(Panel3);
    CBEngine->setObjectName(QStringLiteral("CBEngine"));
    CBEngine->addItem(QStringLiteral("SQLite"), QStringLiteral("QSQLITE"));
    CBEngine->addItem(QStringLiteral("PostgreSQL"), QStringLiteral("QPSQL"));
    KeepUntranslated(CBEngine);
    form->addRow(QStringLiteral("Veritabanı Türü"), CBEngine);

    // Takes the member pointer by reference, so each call both creates the box and sets the
    // member. engineChanged uses these members, which is why it first runs at the end of the
    // constructor.
    auto line = [this, form](QLineEdit*& edit, const char* name, const QString& caption) {
        edit = new QLineEdit(Panel3);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumWidth(300);
        form->addRow(caption, edit);
    };
    line(EHost, "EHost", QStringLiteral("Sunucu"));
    line(EPort, "EPort", QStringLiteral("Port"));
    EPort->setValidator(new QIntValidator(1, 65535, EPort));
    line(EDatabase, "EDatabase", QStringLiteral("Veritabanı"));
    line(ESchema, "ESchema", QStringLiteral("Şema"));
    line(EUser, "EUser", QStringLiteral("Kullanıcı"));
    line(EPassword, "EPassword", QStringLiteral("Şifre"));
    EPassword->setEchoMode(QLineEdit::Password);

    auto* testRow = new QHBoxLayout;
    BtnTest = new QPushButton(QStringLiteral("Test"), Panel3);
    BtnTest->setObjectName(QStringLiteral("BtnTest"));
    ExemptFromRights(BtnTest);
    LTest = new QLabel(Panel3);
    LTest->setObjectName(QStringLiteral("LTest"));
    LTest->setWordWrap(true);
    KeepUntranslated(LTest);
    testRow->addWidget(BtnTest);
    testRow->addWidget(LTest, 1);
    form->addRow(QString(), testRow);

    connect(CBEngine, &QComboBox::currentIndexChanged, this, [this] { engineChanged(); });
    // Qt does not support exceptions that leave a slot, so an aborted flow ends here quietly.
    connect(BtnTest, &QPushButton::clicked, this, [this] {
        try {
            BtnTestClick();
        } catch (const AbortFlowException&) {
        }
    });
    engineChanged();
}

void TFConnectionDialog::engineChanged()
{
    const bool server = CBEngine->currentData().toString() == QLatin1String("QPSQL");
    // Disabled boxes keep their text, so switching to SQLite and back loses nothing that was
    // typed.
    for (QLineEdit* e : {EHost, EPort, ESchema, EUser, EPassword})
        e->setEnabled(server);
    EDatabase->setPlaceholderText(server ? QString() : QStringLiteral("DB/dosya.sqlite"));
    if (server && EPort->text().isEmpty())
        EPort->setText(QStringLiteral("5432"));
}

void TFConnectionDialog::setConnectionString(const QString& stored)
{
    const ConnectionString cs = OpenStoredConnectionString(stored);
    // The indexes follow the order of the addItem calls in the constructor: 0 is SQLite, 1 is
    // PostgreSQL.
    CBEngine->setCurrentIndex(cs.isPostgres() ? 1 : 0);
    EHost->setText(cs.value(QStringLiteral("host")));
    EPort->setText(cs.value(QStringLiteral("port")));
    EDatabase->setText(cs.isPostgres() ? cs.value(QStringLiteral("dbname")) : cs.value(QStringLiteral("file")));
    ESchema->setText(cs.value(QStringLiteral("schema")));
    EUser->setText(cs.value(QStringLiteral("user")));
    // The password stays out of the box; a mask tells that there is one.
    const QString pw = cs.value(QStringLiteral("password"));
    // A password stored plain is sealed here, so the member holds either nothing or a sealed
    // value, and build can write it out unchanged.
    m_keptPassword = pw.isEmpty() || Secrets::isSealed(pw) ? pw : Secrets::seal(pw);
    EPassword->clear();
    // The mask has six dots whatever the password's length. As a placeholder it is not part of
    // text(), so build does not take it for a typed password.
    EPassword->setPlaceholderText(pw.isEmpty() ? QString() : QString(6, QChar(0x25CF)));
    // Needed although setCurrentIndex may already have triggered it: no signal comes when the
    // index stays the same, and a string without a port has since emptied EPort, which this call
    // fills with 5432 again.
    engineChanged();
}

ConnectionString TFConnectionDialog::build(bool sealed) const
{
    ConnectionString cs;
    const QString driver = CBEngine->currentData().toString();
    cs.set(QStringLiteral("driver"), driver);
    auto put = [&cs](const char* key, const QLineEdit* e) {
        const QString v = e->text().trimmed();
        if (!v.isEmpty())
            cs.set(QString::fromLatin1(key), v);
    };
    // A SQLite string carries only the driver and the file; whatever the disabled server boxes
    // still hold, and the kept password, is left out.
    if (driver == QLatin1String("QSQLITE")) {
        put("file", EDatabase);
        return cs;
    }
    put("host", EHost);
    put("port", EPort);
    put("dbname", EDatabase);
    put("schema", ESchema);
    put("user", EUser);
    const QString typed = EPassword->text();
    // A typed password wins over the kept one, and an empty box means keep the old one. It is not
    // trimmed like the other fields, since spaces may belong to it.
    if (!typed.isEmpty())
        cs.set(QStringLiteral("password"), sealed ? Secrets::seal(typed) : typed);
    else if (!m_keptPassword.isEmpty())
        cs.set(QStringLiteral("password"), m_keptPassword);
    return cs;
}

QString TFConnectionDialog::connectionString() const { return build(true).toString(); }

bool TFConnectionDialog::BtnTestClick()
{
    // A newly typed password goes into the test string as typed, while a kept one stays sealed;
    // the connection opens it when connecting.
    const QString failure = TestConnectionString(build(false));
    const bool ok = failure.isEmpty();
    LTest->setText(ok ? translateMessage(QStringLiteral("Bağlantı Başarılı"))
                      : translateMessage(QStringLiteral("Bağlantı Kurulamadı : ")) + failure);
    QPalette p = LTest->palette();
    p.setColor(QPalette::WindowText, ok ? QColor(0, 128, 0) : QColor(192, 0, 0));
    LTest->setPalette(p);
    if (ok)
        ShowMsg(QStringLiteral("Bağlantı Başarılı"));
    else
        ShowMsg(translateMessage(QStringLiteral("Bağlantı Kurulamadı : ")) + failure);
    return ok;
}

TFConnectionDialog::EditFunction& TFConnectionDialog::editHook()
{
    static EditFunction hook;
    return hook;
}

std::optional<QString> TFConnectionDialog::Edit(QWidget* parent, const QString& stored)
{
    // A set hook replaces the whole dialog, so callers get its answer without a window being
    // opened.
    if (editHook())
        return editHook()(parent, stored);
    TFConnectionDialog dialog(parent);
    dialog.Modal = true;
    dialog.setConnectionString(stored);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.connectionString();
}

} // namespace morvian
