/*
 * Lets the user pick a year and month and runs one of two batch services for it. Both buttons end
 * in run, which differs only by the function and the closing message it is given. It locks the
 * controls, calls the batch on the interface thread, unlocks them and reports the counts.
 * IslemOlustur is the entry for callers and gives way to openHook when that is set.
 */
#include "TFUyelikIslemOlustur.h"

#include "members/account/AccountChanges.h"
#include "ContractAccruals.h"
#include "ContractClaims.h"
#include "FreezeRows.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvian {

TFUyelikIslemOlustur::TFUyelikIslemOlustur(QWidget* parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FUyelikIslemOlustur"));
    setWindowTitle(QStringLiteral("Oluşturulacak Dönem"));
    auto* l = new QVBoxLayout(Panel3);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(8);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EYil = new QSpinBox(Panel3);
    EYil->setObjectName(QStringLiteral("EYil"));
    // The spin box clamps to this range, so a year given to SetPeriod outside it lands on the
    // nearer end: 1999 becomes 2000.
    EYil->setRange(2000, 2100);
    EYil->setMinimumWidth(90);
    CBAy = new QComboBox(Panel3);
    CBAy->setObjectName(QStringLiteral("CBAy"));
    CBAy->addItems(TurkishMonthNames());
    CBAy->setMinimumWidth(120);
    form->addRow(QStringLiteral("Yıl :"), EYil);
    form->addRow(QStringLiteral("Ay :"), CBAy);
    l->addLayout(form);

    BtnTahakkuk = new QPushButton(QStringLiteral("Tahakkukları Oluştur"), Panel3);
    BtnTahakkuk->setObjectName(QStringLiteral("BtnTahakkuk"));
    BtnOdeme = new QPushButton(QStringLiteral("Ödeme Kayıtlarını Oluştur"), Panel3);
    BtnOdeme->setObjectName(QStringLiteral("BtnOdeme"));
    for (QPushButton* b : {BtnTahakkuk, BtnOdeme}) {
        b->setMinimumHeight(32);
        // Otherwise pressing Enter in the year box could press one of the batch buttons and start
        // a run.
        b->setAutoDefault(false);
        l->addWidget(b);
    }
    LDurum = new QLabel(Panel3);
    LDurum->setObjectName(QStringLiteral("LDurum"));
    LDurum->setWordWrap(true);
    PBar = new QProgressBar(Panel3);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setRange(0, 0);   // no figure to show: it only turns
    PBar->setTextVisible(false);
    PBar->hide();
    l->addWidget(LDurum);
    l->addWidget(PBar);
    l->addStretch(1);

    // The batches are the dialog's work; there is nothing to save.
    BtnPost->hide();
    BtnVazgec->setText(QStringLiteral("&Kapat"));
    connect(BtnTahakkuk, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { BtnTahakkukClick(); }); });
    connect(BtnOdeme, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { BtnOdemeClick(); }); });

    const QDate today = appClock().today();
    // The default is the current month; IslemOlustur replaces it with the caller's period before
    // showing the dialog.
    SetPeriod(today.year(), today.month());
    resize(380, 300);
}

// Returns a reference to one function object shared by the whole program, so assigning to the
// result sets the hook. Left empty it tests false and the dialog is shown.
std::function<void(int, int, QWidget*)>& TFUyelikIslemOlustur::openHook()
{
    static std::function<void(int, int, QWidget*)> hook;
    return hook;
}

void TFUyelikIslemOlustur::IslemOlustur(int year, int month, QWidget* parent)
{
    if (openHook()) {
        openHook()(year, month, parent);
        return;
    }
    // The dialog lives on the stack: exec blocks until it closes, and it is destroyed on return.
    TFUyelikIslemOlustur dialog(parent);
    dialog.SetPeriod(year, month);
    dialog.Modal = true;
    dialog.exec();
}

// Each part is checked by itself and an unusable one leaves its control alone. SetPeriod(2024, 13)
// changes the year and keeps the month; SetPeriod(0, 3) keeps the year and selects index 2, the
// third month.
void TFUyelikIslemOlustur::SetPeriod(int year, int month)
{
    if (year > 0)
        EYil->setValue(year);
    if (month >= 1 && month <= 12)
        CBAy->setCurrentIndex(month - 1);
}

int TFUyelikIslemOlustur::year() const { return EYil->value(); }
// The combo counts from 0 and the batches from 1, the reverse of the step in SetPeriod.
int TFUyelikIslemOlustur::month() const { return CBAy->currentIndex() + 1; }

void TFUyelikIslemOlustur::BtnTahakkukClick()
{
    run(CreateAccruals, QStringLiteral("%s-%s Tahakkuklar oluşturuldu"));
}

void TFUyelikIslemOlustur::BtnOdemeClick()
{
    run(CreateClaims, QStringLiteral("%s-%s Tahsilatlar oluşturuldu"));
}

void TFUyelikIslemOlustur::run(Batch batch, const QString& done)
{
    if (!FSDM)
        return;
    // The period is read once, so the batch and the closing message name the same month.
    const int y = year(), m = month();
    // The batch holds the desk until it is done; the bar and the text are
    // painted before it starts, and the buttons wait meanwhile.
    LDurum->setText(translateMessage(QStringLiteral("Oluşturuluyor...")));
    PBar->show();
    for (QWidget* w : {static_cast<QWidget*>(BtnTahakkuk), static_cast<QWidget*>(BtnOdeme),
                       static_cast<QWidget*>(BtnVazgec), static_cast<QWidget*>(EYil), static_cast<QWidget*>(CBAy)})
        w->setEnabled(false);
    // Lets the text, the bar and the disabled buttons be painted, since nothing else is handled
    // until the batch returns. User input is excluded so that a click already waiting cannot start
    // a second run from inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    prompt().setBusy(true);
    const ContractBatchResult r = batch(FSDM->DB, y, m);
    prompt().setBusy(false);
    PBar->hide();
    // The controls come back before the result is examined, so they are usable after a failed
    // batch as well as after a successful one.
    for (QWidget* w : {static_cast<QWidget*>(BtnTahakkuk), static_cast<QWidget*>(BtnOdeme),
                       static_cast<QWidget*>(BtnVazgec), static_cast<QWidget*>(EYil), static_cast<QWidget*>(CBAy)})
        w->setEnabled(true);
    if (!r.ok()) {
        LDurum->setText(r.error);
        ShowError(r.error);
    }
    AccountChanges::announce(0);
    // The outcome in the session language: the month done, then the counts.
    const QString text = FormatMessage(translateMessage(done), {QString::number(y), QString::number(m)});
    LDurum->setText(text);
    ShowMsg(text + QLatin1Char('\n')
            + FormatMessage(translateMessage(QStringLiteral(
                                "Eklenen: %s, güncellenen: %s, silinen: %s, gerçekleşmiş olduğu için atlanan: %s")),
                            {QString::number(r.inserted), QString::number(r.updated), QString::number(r.deleted),
                             QString::number(r.skipped)}));
}

} // namespace morvian
