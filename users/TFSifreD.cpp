/*
 * Builds the password change form in code and drives one change through ChangePassword. The
 * constructor makes the four fields, rewires the base's save button to this class and fills in the
 * session's user code. BtnPostClick hands the entries over and, by the result, either closes the
 * dialog with changed() true or puts the focus on the field the refusal is about.
 */
#include "TFSifreD.h"

#include "Session.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace morvian {

TFSifreD::TFSifreD(QWidget* parent)
    : TFSimple(parent)
{
    setObjectName(QStringLiteral("FSifreD"));
    setWindowTitle(QStringLiteral("Şifre Değiştirme"));

    auto* form = new QFormLayout(Panel3);
    form->setContentsMargins(22, 18, 22, 16);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    // Label and edit come in by reference, so the call fills the members themselves. The masked
    // flag also picks the length limit: 15 characters for the user code, 64 for each of the three
    // passwords.
    auto field = [this, form](QLabel*& label, QLineEdit*& edit, const QString& caption, const char* name, bool masked) {
        label = new QLabel(caption, Panel3);
        edit = new QLineEdit(Panel3);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumWidth(220);
        if (masked) {
            edit->setEchoMode(QLineEdit::Password);
            edit->setMaxLength(64);
        } else {
            edit->setMaxLength(15);
        }
        label->setBuddy(edit);
        form->addRow(label, edit);
    };
    field(LblUser, EUser, QStringLiteral("Kullanıcı Kodu"), "EUser", false);
    field(LblESifre, EESifre, QStringLiteral("Eski Şifre"), "EESifre", true);
    field(LblYSifre, EYSifre, QStringLiteral("Yeni Şifre"), "EYSifre", true);
    field(LblYSifre2, EYSifre2, QStringLiteral("Yeni Şifre (Tekrar)"), "EYSifre2", true);

    BtnPost->setText(QStringLiteral("&Değiştir"));
    // The base's save button only closes the dialog; this one changes the
    // password first.
    disconnect(BtnPost, &QPushButton::clicked, this, &TFSimple::BtnPostClick);
    connect(BtnPost, &QPushButton::clicked, this, &TFSifreD::BtnPostClick);

    // Without FSDM the user code starts empty and has to be typed.
    if (FSDM)
        EUser->setText(FSDM->session.UserCode);
    setTabOrder(EUser, EESifre);
    setTabOrder(EESifre, EYSifre);
    setTabOrder(EYSifre, EYSifre2);
    setTabOrder(EYSifre2, BtnPost);
    setTabOrder(BtnPost, BtnVazgec);
}

void TFSifreD::BtnPostClick()
{
    // A code of blanks counts as empty. The focus moves there without a message and ChangePassword
    // is not called.
    if (EUser->text().trimmed().isEmpty()) {
        EUser->setFocus();
        return;
    }
    try {
        // Only the user code is trimmed; blanks in a password count as typed.
        const PasswordChangeResult r
            = ChangePassword(*FSDM, {EUser->text().trimmed(), EESifre->text(), EYSifre->text(), EYSifre2->text()});
        // The flag is set before accept(), so whoever waits for the dialog to close already reads
        // changed() as true. The typed passwords are cleared first, so they do not stay in the
        // closed dialog's fields.
        if (r.changed) {
            m_changed = true;
            EESifre->clear();
            EYSifre->clear();
            EYSifre2->clear();
            accept();
            ShowMsg(QStringLiteral("Şifreniz başarı ile değiştirildi."));
            return;
        }
        if (r.message.isEmpty()) // the confirmation was declined
            return;
        // The result names no field, so the start of its message decides. "Eski şifreniz..." leads
        // to EESifre, for example. A text that matches none of these starts is still shown but
        // moves no focus, so rewording a message in ChangePassword means changing its start here
        // too.
        QLineEdit* at = nullptr;
        if (r.message.startsWith(QStringLiteral("Girdiğiniz yeni şifre")))
            at = EYSifre2;
        else if (r.message.startsWith(QStringLiteral("Eski şifreniz")))
            at = EESifre;
        else if (r.message.startsWith(QStringLiteral("Kullanıcı kodu")))
            at = EUser->isReadOnly() ? nullptr : EUser;
        else if (r.message.startsWith(QStringLiteral("Yeni şifre")))
            at = EYSifre;
        if (at) {
            at->setFocus();
            at->selectAll();
        }
        ShowError(r.message);
    } catch (const AbortFlowException&) {
    }
}

void TFSifreD::keyPressEvent(QKeyEvent* event)
{
    // Shift+Enter goes back a field (Enter forward is the base's).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, which is masked out so that both Enter keys work.
    // Ctrl+Shift+Enter does not match and goes to the base.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        focusPreviousChild();
        event->accept();
        return;
    }
    TFSimple::keyPressEvent(event);
}

} // namespace morvian
