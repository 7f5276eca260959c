/*
 * Runs the desk window in which a clerk picks a member, enters a sale, expense or payment, and
 * saves it or saves it and prints an invoice. Showing the window for the first time fills the
 * lists, starts an empty entry and loads the member; card number, key and member picker all lead
 * to setMember afterwards. The fields are gathered into one DeskEntry, which the desk rules check,
 * word for confirmation and write. Saving keeps the keys of the written rows in m_written, which
 * the invoice needs until startRow clears them. Changes announced for the shown member refresh the
 * balance and bonus.
 */
#include "TFISLEMGIR.h"
#include "framework/DateBoxes.h"

#include "AccountChanges.h"
#include "MemberBalances.h"
#include "members/card/MemberSearch.h"
#include "TFISLEMTANIM.h"
#include "members/card/TFUyeKart.h"
#include "core/Clock.h"
#include "core/Dictionary.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "framework/TabOrder.h"
#include "framework/WindowOpener.h"
#include "reports/ReportData.h"
#include "reports/ReportRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace morvian {

namespace {

// Each kind in the combo box carries its id, type and price under these roles, so choosing one
// needs no further query.
constexpr int kKindIdRole = Qt::UserRole;
constexpr int kKindTypeRole = Qt::UserRole + 1;
constexpr int kKindPriceRole = Qt::UserRole + 2;

const QString kBonusCaption = QStringLiteral("Bonus : ");

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

TFISLEMGIR::TFISLEMGIR(QWidget* parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FISLEMGIR"));
    setWindowTitle(QStringLiteral("İşlem Girişi"));
    BtnFatura = new QPushButton(QStringLiteral("Fatura Ya&z"), Panel44);
    BtnFatura->setObjectName(QStringLiteral("BtnFatura"));
    BtnFatura->setMinimumWidth(96);
    // Neither default nor auto-default, so pressing Enter in a field does not save and print.
    BtnFatura->setDefault(false);
    BtnFatura->setAutoDefault(false);
    // Puts the button ahead of the others in the panel, provided its layout is a horizontal one.
    if (auto* buttons = qobject_cast<QHBoxLayout*>(Panel44->layout()))
        buttons->insertWidget(0, BtnFatura);
    connect(BtnFatura, &QPushButton::clicked, this, &TFISLEMGIR::BtnFaturaClick);
    buildBody();
}

// The sections share one row counter by reference, each leaving it at the next free row, so their
// calls must stay in the order shown on screen. The signals are connected last, because the
// connections need the finished controls.
void TFISLEMGIR::buildBody()
{
    auto* grid = new QGridLayout(Panel3);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The rows top to bottom; the controls are made in this order, which is
    // also the order the tab key visits them.
    int row = 0;
    addDocumentRow(grid, row);
    addMemberRows(grid, row);
    QLabel* kindLabel = addKindRows(grid, row);
    addAmountRows(grid, row);
    addPaymentRow(grid, row);
    // The counter now points below the last section, and the empty row there takes up spare
    // height.
    grid->setRowStretch(row, 1);
    connectControls(kindLabel);
    setMinimumWidth(560);
}

// "Evrak No" and "Tarih".
void TFISLEMGIR::addDocumentRow(QGridLayout* grid, int& row)
{
    LEvrakNo = new QLabel(Panel3);
    LEvrakNo->setObjectName(QStringLiteral("LEvrakNo"));
    LEvrakNo->setFrameShape(QFrame::StyledPanel);
    ETarih = new DateBox(Panel3);
    ETarih->setObjectName(QStringLiteral("ETarih"));
    ETarih->setCalendarPopup(true);
    ETarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    grid->addWidget(caption(QStringLiteral("Evrak No"), Panel3), row, 0);
    grid->addWidget(LEvrakNo, row, 1);
    grid->addWidget(caption(QStringLiteral("Tarih"), Panel3), row, 2);
    // The counter moves on with the last widget of a line, so the widgets before it share that
    // line.
    grid->addWidget(ETarih, row++, 3);
}

// The member: card number and key, name, balance and bonus.
void TFISLEMGIR::addMemberRows(QGridLayout* grid, int& row)
{
    EKartNo = new QLineEdit(Panel3);
    EKartNo->setObjectName(QStringLiteral("EKartNo"));
    EAnahtar = new QLineEdit(Panel3);
    EAnahtar->setObjectName(QStringLiteral("EAnahtar"));
    ExemptFromRights(EKartNo);
    ExemptFromRights(EAnahtar);
    grid->addWidget(caption(QStringLiteral("Kart No"), Panel3), row, 0);
    grid->addWidget(EKartNo, row, 1);
    grid->addWidget(caption(QStringLiteral("Anahtar"), Panel3), row, 2);
    grid->addWidget(EAnahtar, row++, 3);

    BtnAdiSoyadi = new QPushButton(QStringLiteral("Adı Soyadı"), Panel3);
    BtnAdiSoyadi->setObjectName(QStringLiteral("BtnAdiSoyadi"));
    // Without this, Enter in the key field could press this button and open the member picker as
    // well as look up the key.
    BtnAdiSoyadi->setAutoDefault(false);
    EAdiSoyadi = new QLineEdit(Panel3);
    EAdiSoyadi->setObjectName(QStringLiteral("EAdiSoyadi"));
    // The name is output only: setMember fills it, and neither typing nor the tab key reaches it.
    EAdiSoyadi->setReadOnly(true);
    EAdiSoyadi->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(BtnAdiSoyadi, row, 0);
    grid->addWidget(EAdiSoyadi, row++, 1, 1, 3);

    // Starts with the caption for a zero balance; showMember later writes the caption and figure
    // together.
    LBakiye = new QLabel(BalanceCaption(Money()), Panel3);
    LBakiye->setObjectName(QStringLiteral("LBakiye"));
    QFont bold = LBakiye->font();
    bold.setBold(true);
    LBakiye->setFont(bold);
    LBonus = new QLabel(kBonusCaption, Panel3);
    LBonus->setObjectName(QStringLiteral("LBonus"));
    grid->addWidget(LBakiye, row, 1);
    grid->addWidget(LBonus, row++, 3);

    auto* line = new QFrame(Panel3);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 4);
}

// "Sadece Ödeme" and the kind of sale with its picker; returns the kind's
// caption, which hides with it.
QLabel* TFISLEMGIR::addKindRows(QGridLayout* grid, int& row)
{
    CBSadeceOdeme = new QCheckBox(QStringLiteral("Sadece Ödeme"), Panel3);
    CBSadeceOdeme->setObjectName(QStringLiteral("CBSadeceOdeme"));
    grid->addWidget(CBSadeceOdeme, row++, 1);

    // The combo box and its picker sit in one container, so "Sadece Ödeme" can hide both at once.
    PIslem = new QWidget(Panel3);
    PIslem->setObjectName(QStringLiteral("PIslem"));
    auto* kindRow = new QHBoxLayout(PIslem);
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->setSpacing(8);
    CBIslem = new QComboBox(PIslem);
    CBIslem->setObjectName(QStringLiteral("CBIslem"));
    CBIslem->setMinimumWidth(220);
    BtnIslemSec = new QToolButton(PIslem);
    BtnIslemSec->setObjectName(QStringLiteral("BtnIslemSec"));
    BtnIslemSec->setText(QStringLiteral("..."));
    kindRow->addWidget(CBIslem, 1);
    kindRow->addWidget(BtnIslemSec);
    auto* kindLabel = caption(QStringLiteral("Satış"), Panel3);
    kindLabel->setObjectName(QStringLiteral("LIslem"));
    grid->addWidget(kindLabel, row, 0);
    grid->addWidget(PIslem, row++, 1, 1, 3);
    return kindLabel;
}

// "Tutar" and "Bonus", "Açıklama", and the kind of row ("İşlem Tipi").
void TFISLEMGIR::addAmountRows(QGridLayout* grid, int& row)
{
    ETutar = new QLineEdit(Panel3);
    ETutar->setObjectName(QStringLiteral("ETutar"));
    ETutar->setAlignment(Qt::AlignRight);
    EBonus = new QLineEdit(Panel3);
    EBonus->setObjectName(QStringLiteral("EBonus"));
    EBonus->setAlignment(Qt::AlignRight);
    grid->addWidget(caption(QStringLiteral("Tutar"), Panel3), row, 0);
    grid->addWidget(ETutar, row, 1);
    grid->addWidget(caption(QStringLiteral("Bonus"), Panel3), row, 2);
    grid->addWidget(EBonus, row++, 3);

    EAciklama = new QLineEdit(Panel3);
    EAciklama->setObjectName(QStringLiteral("EAciklama"));
    EAciklama->setMaxLength(100);
    grid->addWidget(caption(QStringLiteral("Açıklama"), Panel3), row, 0);
    grid->addWidget(EAciklama, row++, 1, 1, 3);

    auto* kindType = new QGroupBox(QStringLiteral("İşlem Tipi"), Panel3);
    kindType->setObjectName(QStringLiteral("RGIslemTipi"));
    auto* types = new QHBoxLayout(kindType);
    // The two buttons exclude each other through their shared parent. entry() reads only RBUyelik:
    // 1 when it is checked, otherwise 0.
    RBExtra = new QRadioButton(QStringLiteral("0 : Extra"), kindType);
    RBExtra->setObjectName(QStringLiteral("RBExtra"));
    RBUyelik = new QRadioButton(QStringLiteral("1 : Üyelik"), kindType);
    RBUyelik->setObjectName(QStringLiteral("RBUyelik"));
    types->addWidget(RBExtra);
    types->addWidget(RBUyelik);
    types->addStretch(1);
    grid->addWidget(kindType, row++, 1, 1, 3);
}

// "Ödeme" and "Gerçekleşti".
void TFISLEMGIR::addPaymentRow(QGridLayout* grid, int& row)
{
    CBOdeme = new QComboBox(Panel3);
    CBOdeme->setObjectName(QStringLiteral("CBOdeme"));
    CBGercek = new QCheckBox(QStringLiteral("Gerçekleşti"), Panel3);
    CBGercek->setObjectName(QStringLiteral("CBGercek"));
    grid->addWidget(caption(QStringLiteral("Ödeme"), Panel3), row, 0);
    grid->addWidget(CBOdeme, row, 1);
    grid->addWidget(CBGercek, row++, 3);
}

// Wires the controls to their handlers. The caption is passed in because it lies in the grid
// outside PIslem and has to be hidden separately.
void TFISLEMGIR::connectControls(QLabel* kindLabel)
{
    // textEdited fires only for the user's typing, so the setText calls in setMember do not start
    // another lookup. Each edit looks the number up, and one that matches nobody clears the
    // member.
    connect(EKartNo, &QLineEdit::textEdited, this, [this](const QString& text) {
        IgnoreAbort([&] {
            const QVariant id = MemberIdOfCardNumber(db(), text.trimmed());
            // setMember replaces the field with the stored card number, or empties it when nobody
            // matches. The typed text is kept and put back so the clerk can go on typing.
            const QString typed = EKartNo->text();
            setMember(id);
            EKartNo->setText(typed);
        });
    });
    connect(EAnahtar, &QLineEdit::returnPressed, this, [this] { IgnoreAbort([this] { findByKey(); }); });
    connect(BtnAdiSoyadi, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { pickMember(); }); });
    connect(BtnIslemSec, &QToolButton::clicked, this, [this] { IgnoreAbort([this] { pickKind(); }); });
    connect(CBIslem, &QComboBox::currentIndexChanged, this, [this] { kindChosen(); });
    // textChanged also fires when code sets the amount, so a price filled in by kindChosen updates
    // the bonus too.
    connect(ETutar, &QLineEdit::textChanged, this, [this] { amountChanged(); });
    connect(CBSadeceOdeme, &QCheckBox::toggled, this, [this, kindLabel](bool on) {
        PIslem->setVisible(!on);
        kindLabel->setVisible(!on);
    });
    // This window's own saves arrive here as well, through WriteDeskEntry. With this window as the
    // receiver, the connection ends when it is destroyed.
    connect(&AccountChanges::instance(), &AccountChanges::changed, this, [this](int uyeId) {
        if (!m_uyeId.isNull() && AccountChanges::concerns(uyeId, m_uyeId.toInt()))
            showMember();
    });
}

TMorvianDB& TFISLEMGIR::db() const { return FSDM->DB; }

void TFISLEMGIR::OpenFor(int uyeId, QWidget* parent)
{
    // The member is only noted here; showEvent loads it once the lists and the empty entry are
    // ready.
    OpenWindowModal(windowClass<TFISLEMGIR>(), [uyeId](QWidget* w) {
        if (auto* dialog = qobject_cast<TFISLEMGIR*>(w))
            dialog->m_forMember = uyeId;
    }, 0, parent);
}

void TFISLEMGIR::showEvent(QShowEvent* event)
{
    // A window can receive several show events. Only the first prepares the entry; otherwise a
    // later one would wipe what was typed and take another document number.
    if (!m_started) {
        m_started = true;
        IgnoreAbort([this] {
            fillLists();
            startRow();
            // The member the caller gave, else the one the main window chose.
            const QString selected = SelectedMemberId();
            // startRow does not touch the member, so one of these branches has to set it or show
            // the empty state.
            if (m_forMember.isValid())
                setMember(m_forMember);
            else if (!selected.isEmpty())
                setMember(selected.toInt());
            else
                showMember();
        });
        // Comes after the lists are filled and before the focus is placed in the card number.
        KeepTabOrderAsShown(this);
        // A card is read first: the next swipe goes into the card number.
        EKartNo->setFocus(Qt::OtherFocusReason);
        EKartNo->selectAll();
    }
    TFSimple::showEvent(event);
}

void TFISLEMGIR::fillLists()
{
    fillKinds();
    // Held until the function ends, so refilling the list sends no change signals.
    QSignalBlocker quiet(CBOdeme);
    CBOdeme->clear();
    // "No payment" comes first, so index 0 is the default here and in startRow.
    CBOdeme->addItem(kNoPayment);
    const SqlResult r = db().exec(QStringLiteral("SELECT ISLEMADI FROM ISLEMTIP WHERE TIPI = ? ORDER BY ISLEMADI"),
                                  {kKindPayment});
    // Kinds without a name are left out, since a blank choice would be taken as no payment.
    for (const QVariantList& row : r.rows)
        if (!row.value(0).toString().trimmed().isEmpty())
            CBOdeme->addItem(row.value(0).toString());
    CBOdeme->setCurrentIndex(0);
}

void TFISLEMGIR::fillKinds()
{
    // Clearing and refilling would otherwise call kindChosen, which would overwrite an amount
    // already typed.
    QSignalBlocker quiet(CBIslem);
    // Remembered by id, because the position may shift when the list is read again.
    const QVariant chosen = CBIslem->currentData(kKindIdRole);
    CBIslem->clear();
    // The blank first item means that no kind is chosen; kindChosen and entry() both test for
    // index 0.
    CBIslem->addItem(QString());
    const SqlResult r = db().exec(QStringLiteral("SELECT ID, ISLEMADI, TIPI, FIYAT FROM ISLEMTIP WHERE TIPI IN (?, ?) "
                                                 "ORDER BY ISLEMADI"),
                                  {kKindIncome, kKindExpense});
    for (const QVariantList& row : r.rows) {
        CBIslem->addItem(row.value(1).toString());
        const int at = CBIslem->count() - 1;
        CBIslem->setItemData(at, row.value(0), kKindIdRole);
        CBIslem->setItemData(at, row.value(2), kKindTypeRole);
        CBIslem->setItemData(at, row.value(3), kKindPriceRole);
    }
    // A kind no longer in the list gives -1, which qMax turns into the blank item.
    const int again = chosen.isValid() ? CBIslem->findData(chosen, kKindIdRole) : -1;
    CBIslem->setCurrentIndex(qMax(0, again));
}

// Prepares an empty entry with a fresh document number and today's date. The chosen member stays,
// so after an invoice the clerk can enter another item for the same person.
void TFISLEMGIR::startRow()
{
    LEvrakNo->setText(QString::number(NextCounter(db(), QStringLiteral("UYEISLEMENO"))));
    ETarih->setDate(appClock().today());
    CBGercek->setChecked(true);
    RBExtra->setChecked(true);
    CBSadeceOdeme->setChecked(false);
    CBIslem->setCurrentIndex(0);
    CBOdeme->setCurrentIndex(0);
    // Clearing the amount also clears the bonus through amountChanged.
    ETutar->clear();
    EBonus->clear();
    EAciklama->clear();
    // Forgets the keys of the last saved rows, so an invoice has to be printed before this runs.
    m_written = DeskEntryWritten();
}

// Makes this member the current one, or none. The old member is dropped first, so a null id, an
// unknown id and a failed query all end with empty fields and a null m_uyeId.
void TFISLEMGIR::setMember(const QVariant& uyeId)
{
    m_uyeId = QVariant();
    m_memberName.clear();
    QString card;
    if (!uyeId.isNull() && uyeId.isValid()) {
        const SqlResult r = db().exec(QStringLiteral("SELECT UYEID, ADI, SOYADI, KARTNO FROM UYEKART WHERE UYEID = ?"),
                                      {uyeId});
        if (r.ok() && !r.isEmpty()) {
            m_uyeId = r.value(0, 0).toInt();
            m_memberName = (r.value(0, 1).toString() + QLatin1Char(' ') + r.value(0, 2).toString()).trimmed();
            card = r.value(0, 3).toString();
        }
    }
    // Written for the no-member case too, which empties the card number and name.
    EKartNo->setText(card);
    EAdiSoyadi->setText(m_memberName);
    showMember();
}

void TFISLEMGIR::showMember()
{
    // The balance the door and the visit list show, captioned by its mark
    // in the session's language.
    const std::optional<MemberBalances> b =
        m_uyeId.isNull() ? std::nullopt : MemberBalancesOf(db(), m_uyeId.toInt(), appClock().today());
    const Money balance = b ? b->total() : Money();
    // Without a member, or when the account cannot be read, the caption stands alone; a dash would
    // mean a balance of zero.
    LBakiye->setText(TranslateText(BalanceCaption(balance)) + (b ? FormatBalance(balance) : QString()));
    LBonus->setText(TranslateText(kBonusCaption) + (b ? b->bonus.format(2) : QString()));
}

void TFISLEMGIR::findByKey()
{
    const QString key = EAnahtar->text().trimmed();
    // An empty key leaves the current member in place, while a key that finds nobody clears it.
    if (key.isEmpty())
        return;
    // If several members hold the same key number, the one with the lowest UYEID is taken.
    const SqlResult r = db().exec(QStringLiteral("SELECT UYEID FROM UYEKART WHERE ANAHTARNO = ? ORDER BY UYEID LIMIT 1"),
                                  {key});
    setMember(r.ok() ? r.first() : QVariant());
}

void TFISLEMGIR::pickMember()
{
    QPointer<TFUyeKart> cards;
    // Any result other than 99 keeps the present member; on 99 the choice is read from the
    // session's PickedValue.
    if (OpenFilteredWindowModal(cards) == 99)
        setMember(CurrentSession().PickedValue);
}

void TFISLEMGIR::pickKind()
{
    QPointer<TFISLEMTANIM> kinds;
    // The picker is limited to the same two types that fillKinds loads, so what is picked there
    // can be found in the combo box.
    if (OpenFilteredWindowModal(kinds, BoundFilter(QStringLiteral("TIPI IN (?, ?)"), {kKindIncome, kKindExpense}))
        != 99)
        return;
    const QVariant picked = CurrentSession().PickedValue;
    // Reads the kinds again before looking for the picked id, so one not yet in the combo box can
    // be found.
    fillKinds();
    const int at = CBIslem->findData(picked, kKindIdRole);
    // The signal block of fillKinds has ended, so a new choice fires kindChosen and fills in its
    // price. Picking the kind already selected changes no index and leaves the amount alone.
    if (at >= 0)
        CBIslem->setCurrentIndex(at);
}

// Replaces the amount with the kind's price, and empties it when the price does not read as an
// amount. The blank item returns early and leaves the amount as typed.
void TFISLEMGIR::kindChosen()
{
    const QVariant price = CBIslem->currentData(kKindPriceRole);
    if (CBIslem->currentIndex() <= 0)
        return;
    const std::optional<Money> m = Money::fromVariant(price);
    ETutar->setText(m ? m->format(2) : QString());
}

// Works the bonus out again on each change of the amount, replacing one typed by hand. At the
// default setting of 1 percent, 250.00 earns 2.50. Text that is not yet an amount clears the
// bonus.
void TFISLEMGIR::amountChanged()
{
    const std::optional<Money> amount = Money::parse(ETutar->text().trimmed());
    if (!amount) {
        EBonus->clear();
        return;
    }
    const QString setting = ReadConfigStr(QStringLiteral("Bonus"), QStringLiteral("Bonus Kazanma Yuzdesi"),
                                          QStringLiteral("1"));
    const Rate percent = Rate::parse(setting.trimmed()).value_or(Rate());
    EBonus->setText(DeskEntryBonus(*amount, percent).format(2));
}

// Takes the fields as they stand into a plain value, without judging them.
DeskEntry TFISLEMGIR::entry() const
{
    DeskEntry e;
    e.uyeId = m_uyeId;
    e.day = ETarih->date();
    e.documentNo = LEvrakNo->text();
    e.description = EAciklama->text().trimmed();
    // With the blank item selected, the kind and its type stay empty, which is what the refusal
    // check looks for.
    if (CBIslem->currentIndex() > 0) {
        e.kind = CBIslem->currentText();
        // Trimmed and in capitals, so that the type compares equal to constants such as
        // kKindExpense.
        e.kindType = CBIslem->currentData(kKindTypeRole).toString().trimmed().toUpper();
    }
    // An unreadable amount stays unset and is refused later, whereas an unreadable bonus simply
    // becomes zero.
    e.amount = Money::parse(ETutar->text().trimmed());
    e.bonus = Money::parse(EBonus->text().trimmed()).value_or(Money());
    e.entryType = RBUyelik->isChecked() ? 1 : 0;
    e.paymentOnly = CBSadeceOdeme->isChecked();
    e.payment = CBOdeme->currentText();
    e.realised = CBGercek->isChecked();
    e.user = CurrentSession().UserCode;
    return e;
}

// Checks, confirms and writes the entry, returning true only once it is committed. A refusal, a
// "no" from the clerk or a database error returns false with the fields untouched, so the entry
// can be corrected and tried again.
bool TFISLEMGIR::saveEntry()
{
    // Read once, so the values checked and confirmed are the ones written.
    const DeskEntry e = entry();
    const QString refusal = DeskEntryRefusal(e);
    if (!refusal.isEmpty()) {
        ShowMsg(refusal);
        return false;
    }
    if (!Confirm(DeskEntryConfirmation(e, m_memberName)))
        return false;
    const DeskEntryWritten written = WriteDeskEntry(db(), e);
    if (!written.ok()) {
        ReportError(written.error.message);
        return false;
    }
    // Kept for printInvoice, which finds the row to print by these keys.
    m_written = written;
    // The main window's choice served this entry.
    SelectedMemberId().clear();
    return true;
}

void TFISLEMGIR::accept()
{
    // The window closes only after a successful save; otherwise it stays open with the entry in
    // it.
    IgnoreAbort([this] {
        if (!saveEntry())
            return;
        EKartNo->clear();
        TFSimple::accept();
    });
}

void TFISLEMGIR::reject()
{
    // Cancelling also drops the main window's choice, so the next entry does not start with that
    // member.
    SelectedMemberId().clear();
    TFSimple::reject();
}

// Saves like accept but keeps the window open for the next entry. Printing has to precede
// startRow, which clears the saved keys and replaces the document number.
void TFISLEMGIR::BtnFaturaClick()
{
    IgnoreAbort([this] {
        if (!saveEntry())
            return;
        printInvoice();
        startRow();
        showMember();
    });
}

void TFISLEMGIR::printInvoice()
{
    // The entry's own row: the sale, or the payment of a payment only.
    const QVariant rowId = m_written.saleId.isNull() ? m_written.paymentId : m_written.saleId;
    // Both results are local and handed over by address, so they last until the report call
    // returns.
    ResultDataSource row(db().exec(QStringLiteral("SELECT * FROM UYEISLEM WHERE UYEISLEMID = ?"), {rowId}));
    // For a club expense without a member the id is null; the comparison then matches no row and
    // the report gets an empty card.
    ResultDataSource card(db().exec(QStringLiteral("SELECT * FROM UYEKART WHERE UYEID = ?"), {m_uyeId}));
    RunReportWithData(kMemberInvoiceReport, &row, &card);
}

} // namespace morvian
