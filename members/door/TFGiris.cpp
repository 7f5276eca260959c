/*
 * Shows a member's card by card number and records an entry with a locker key. Enter in the card
 * box runs Read, which finds the member's id and has readMember fill the window; the button, or
 * Enter in the key box, runs Tamamla, which hands the entry to the door service. m_uyeId, m_read
 * and m_balances carry the member from one step to the next, and Tamamla does nothing until m_read
 * is set. Both steps run inside IgnoreAbort, because ShowError abandons the action at the point
 * where it is called.
 */
#include "TFGiris.h"

#include "members/account/AccountChanges.h"
#include "members/card/MemberPhoto.h"
#include "members/card/MemberSearch.h"
#include "members/card/PictureView.h"
#include "TFGirisCikis.h"
#include "VisitRules.h"
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Messages.h"
#include "core/Prompt.h"
#include "core/Session.h"
#include "core/TMorvianDB.h"
#include "framework/Desk.h"
#include "framework/WindowOpener.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace morvian {

namespace {

QLabel* value(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setMinimumWidth(120);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // These labels show stored data such as names and messages, which form translation must not
    // alter.
    KeepUntranslated(l);
    return l;
}

// The contract the window shows: the first the door lets the member in on,
// else the first one the member is outside on, else the first.
const DoorTile* inspectedTile(const DoorState& s)
{
    // With tiles inside, refused and allowed, in that order, the third is returned; without the
    // third, the second. The result points into s.tiles, so the DoorState must outlive it, as the
    // local one in readMember does.
    const DoorTile* outside = nullptr;
    for (const DoorTile& t : s.tiles) {
        if (t.allowed && !t.inside())
            return &t;
        if (!outside && !t.inside())
            outside = &t;
    }
    return outside ? outside : s.tiles.isEmpty() ? nullptr : &s.tiles.first();
}

QString dayText(const QVariant& v)
{
    const QDateTime dt = Dialect::dateTimeFromDb(v);
    // A missing or unreadable date becomes an empty text, so a period can show with one side
    // blank.
    return dt.isValid() ? dt.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

// FSDM is dereferenced here, so it must exist before a window is made this way; the other
// constructor takes any connection.
TFGiris::TFGiris(QWidget* parent) : TFGiris(FSDM->DB, parent) {}

TFGiris::TFGiris(TMorvianDB& db, QWidget* parent) : TFSimple(parent), m_db(db)
{
    setObjectName(QStringLiteral("FGiris"));
    setWindowTitle(QStringLiteral("Giriş Çıkış Formu"));
    build();
}

void TFGiris::build()
{
    BtnPost->hide();
    BtnVazgec->setText(QStringLiteral("&Çık"));
    // BtnCik is a second name for the same button, not a button of its own.
    BtnCik = BtnVazgec;
    auto* v = new QVBoxLayout(Panel3);
    auto* read = new QGridLayout;
    EKartNo = new QLineEdit(Panel3);
    EKartNo->setObjectName(QStringLiteral("EKartNo"));
    CBUye = new QComboBox(Panel3);
    CBUye->setObjectName(QStringLiteral("CBUye"));
    CBUye->setMinimumWidth(260);
    KeepUntranslated(CBUye);
    read->addWidget(new QLabel(QStringLiteral("Kartı Okutunuz :"), Panel3), 0, 0);
    read->addWidget(EKartNo, 0, 1);
    read->addWidget(new QLabel(QStringLiteral("veya Listeden Seçiniz :"), Panel3), 1, 0);
    read->addWidget(CBUye, 1, 1);
    v->addLayout(read);

    auto* middle = new QHBoxLayout;
    imgFoto = new PictureView(Panel3);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(120, 150);
    middle->addWidget(imgFoto, 0, Qt::AlignTop);
    auto* card = new QGridLayout;
    int row = 0;
    // Each call fills the next grid row, so the order of the calls below is the order on screen.
    // The label is assigned to its member in the argument itself, before it is placed.
    auto add = [&](const QString& caption, QLabel* l) {
        card->addWidget(new QLabel(caption, Panel3), row, 0);
        card->addWidget(l, row++, 1);
    };
    add(QStringLiteral("Adı :"), lblAdi = value("lblAdi", Panel3));
    add(QStringLiteral("Soyadı :"), lblSoyadi = value("lblSoyadi", Panel3));
    add(QStringLiteral("Üyelik Tarih Aralığı"), lblTarihAraligi = value("lblTarihAraligi", Panel3));
    add(QStringLiteral("Üyelik"), lblUyelik = value("lblUyelik", Panel3));
    add(QStringLiteral("Üyelik Tipi"), lblUyeTipi = value("lblUyeTipi", Panel3));
    add(QStringLiteral("Saat Aralığı"), lblSaatAraligi = value("lblSaatAraligi", Panel3));
    add(QStringLiteral("Kişi Tip"), lblKisiTip = value("lblKisiTip", Panel3));
    add(QStringLiteral("Toplam Bakiyeniz :"), lblBakiye = value("lblBakiye", Panel3));
    add(QStringLiteral("Ekstra Bakiyeniz :"), lblEkstra = value("lblEkstra", Panel3));
    add(QStringLiteral("Toplam Kontür"), lblToplamKontur = value("lblToplamKontur", Panel3));
    add(QStringLiteral("Kullanılan Kontür"), lblKullanilanKontur = value("lblKullanilanKontur", Panel3));
    add(QStringLiteral("Mesajınız :"), lblMesaj = value("lblMesaj", Panel3));
    lblMesaj->setWordWrap(true);
    middle->addLayout(card, 1);
    auto* before = new QGroupBox(QStringLiteral("Önceki Geçiş Bilgileri"), Panel3);
    auto* bg = new QGridLayout(before);
    bg->addWidget(new QLabel(QStringLiteral("Tarih"), before), 0, 0);
    bg->addWidget(lblOncekiTarih = value("lblOncekiTarih", before), 0, 1);
    bg->addWidget(new QLabel(QStringLiteral("Saat"), before), 1, 0);
    bg->addWidget(lblOncekiSaat = value("lblOncekiSaat", before), 1, 1);
    bg->addWidget(new QLabel(QStringLiteral("Anahtar No"), before), 2, 0);
    bg->addWidget(lblOncekiAnahtar = value("lblOncekiAnahtar", before), 2, 1);
    bg->addWidget(lblOncekiTip = value("lblOncekiTip", before), 3, 0, 1, 2);
    middle->addWidget(before, 0, Qt::AlignTop);
    v->addLayout(middle, 1);

    // The direction page: this window only ever lets a member in.
    PCYon = new QTabWidget(Panel3);
    PCYon->setObjectName(QStringLiteral("PCYon"));
    auto* entryPage = new QWidget(PCYon);
    entryPage->setObjectName(QStringLiteral("TSGiris"));
    PCYon->addTab(entryPage, QStringLiteral("Giriş"));
    auto* done = new QHBoxLayout(entryPage);
    // These controls are made with Panel3 as parent, but adding them to the layout of entryPage
    // moves them to that page.
    done->addWidget(new QLabel(QStringLiteral("Anahtar No :"), Panel3));
    EAno = new QLineEdit(Panel3);
    EAno->setObjectName(QStringLiteral("EAno"));
    // The same 15 characters to which Tamamla cuts the key and which the door service stores and
    // compares.
    EAno->setMaxLength(15);
    done->addWidget(EAno);
    BtnTamamla = new QPushButton(QStringLiteral("Tamamla"), Panel3);
    BtnTamamla->setObjectName(QStringLiteral("BtnTamamla"));
    BtnIslemGir = new QPushButton(QStringLiteral("&İşlem Gir"), Panel3);
    BtnIslemGir->setObjectName(QStringLiteral("BtnIslemGir"));
    // In a dialog, Enter presses an auto-default button. Here Enter belongs to the card box and
    // the key box, which handle it in eventFilter.
    for (QPushButton* b : {BtnTamamla, BtnIslemGir})
        b->setAutoDefault(false);
    done->addWidget(BtnTamamla);
    done->addStretch(1);
    done->addWidget(BtnIslemGir);
    v->addWidget(PCYon);
    resize(780, 480);

    connect(BtnTamamla, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { Tamamla(); }); });
    connect(BtnIslemGir, &QPushButton::clicked, this, [this] {
        // The window class is looked up by name at the click; when none is registered, the click
        // does nothing.
        if (const WindowClass* cls = findWindowClass(QStringLiteral("TFISLEMGIR")))
            IgnoreAbort([&] { OpenWindowModal(*cls, [](QWidget*) {}, 0, this); });
    });
    EKartNo->installEventFilter(this);
    EAno->installEventFilter(this);
    // This has to follow the creation of the labels and the picture, since it clears each of them.
    clearMember();
    // Balances changed elsewhere are read again while a member is shown. Without the m_read test,
    // a change could fill the balance labels of an empty window.
    connect(&AccountChanges::instance(), &AccountChanges::changed, this, [this](int uyeId) {
        if (m_read && AccountChanges::concerns(uyeId, m_uyeId))
            showBalances();
    });
}

void TFGiris::showEvent(QShowEvent* e)
{
    TFSimple::showEvent(e);
    BtnIslemGir->setEnabled(findWindowClass(QStringLiteral("TFISLEMGIR")) != nullptr);
    // The list is filled at the first showing only: the blank item alone makes the count 1, so
    // later showings skip the search.
    if (CBUye->count() == 0) {
        // The blank item keeps index 0 free to mean that nobody is chosen, which is how Read tests
        // the list.
        CBUye->addItem(QString(), 0);
        bool ok = false;
        const int limit = SessionOf(m_db).StdListRecordCount.toInt(&ok);
        // A setting that is not a number, or is 0 or less, falls back to 1000 names.
        for (const DoorMatch& m : SearchDoorMembers(m_db, QString(), ok && limit > 0 ? limit : 1000))
            CBUye->addItem(m.firstName + QLatin1Char(' ') + m.lastName, m.cardNumber);
    }
    EAno->setFocus();
}

bool TFGiris::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == EKartNo) {
            // Enter is consumed even when the box is empty, so it does not go on to the dialog.
            if (enter) {
                if (!EKartNo->text().trimmed().isEmpty())
                    IgnoreAbort([this] { Read(); });
                return true;
            }
            // Any other key starts a new card: the shown member goes.
            if (m_read)
                clearMember();
        } else if (watched == EAno && enter) {
            // Enter with an empty key does nothing, whereas the button still calls Tamamla, where
            // the setting decides whether a key is required.
            if (!EAno->text().isEmpty())
                IgnoreAbort([this] { Tamamla(); });
            return true;
        }
    }
    return TFSimple::eventFilter(watched, e);
}

// Resets the member and what is displayed, but not m_balances, the card number or the key. The old
// balances do no harm because Tamamla, which uses them, returns while m_read is false.
void TFGiris::clearMember()
{
    m_uyeId = 0;
    m_read = false;
    for (QLabel* l : {lblAdi, lblSoyadi, lblTarihAraligi, lblUyelik, lblUyeTipi, lblSaatAraligi, lblBakiye, lblEkstra, lblMesaj,
                      lblToplamKontur, lblKullanilanKontur, lblKisiTip, lblOncekiTarih, lblOncekiSaat, lblOncekiAnahtar,
                      lblOncekiTip})
        l->clear();
    imgFoto->setPicture(QImage());
    imgFoto->hide();
}

void TFGiris::Read()
{
    if (EKartNo->text().trimmed().isEmpty() && CBUye->currentIndex() > 0)
        EKartNo->setText(CBUye->currentData().toString());
    const QString number = EKartNo->text().trimmed();
    if (number.isEmpty())
        return;
    EKartNo->setEnabled(false);
    // The destructor enables the box again on every way out, including an unknown card and an
    // error thrown from readMember.
    struct Enable {
        QLineEdit* box;
        ~Enable() { box->setEnabled(true); }
    } enableAgain{EKartNo};
    // Clearing comes before the lookup, so an unknown card leaves an empty window and not the
    // previous member, for whom an entry could then be recorded.
    clearMember();
    const QVariant id = MemberIdOfCardNumber(m_db, number);
    if (id.isNull())
        return;
    readMember(id.toInt());
}

// Fills the window for one member and sets m_read only at its end. When it is called from Read,
// which has just cleared the flag, an error on the way leaves it false and Tamamla refuses to go
// on.
void TFGiris::readMember(int uyeId)
{
    // The LEFT JOIN keeps a card whose UTIPID matches no type; its type name is then empty. The
    // values are taken by position below, so a change to the column list must be carried through
    // to the v[...] indices.
    const SqlResult r = m_db.exec(
        QStringLiteral("SELECT K.ADI, K.SOYADI, K.UYEBAS, K.UYEBITIS, T.UYELIKTIPI, T.GIRISSAYISI, K.BASSAAT, K.BITISSAAT, "
                       "K.GIRISMESAJ, K.UYEKISITIPI FROM UYEKART K LEFT JOIN UYELIKTIP T ON T.UTIPID = K.UTIPID "
                       "WHERE K.UYEID = ?"),
        {uyeId});
    if (!r.ok())
        ShowError(r.error.message);
    if (r.isEmpty())
        return;
    const QVariantList& v = r.rows.first();
    const QDate today = appClock().today();
    // The id has to be set before showBalances, which reads the balances of m_uyeId.
    m_uyeId = uyeId;
    lblAdi->setText(v[0].toString());
    lblSoyadi->setText(v[1].toString());
    // Five characters keep hours and minutes: "08:00:00" becomes "08:00".
    lblSaatAraligi->setText(v[6].toString().left(5) + QStringLiteral(" - ") + v[7].toString().left(5));
    lblMesaj->setText(v[8].toString());
    lblKisiTip->setText(v[9].toString());
    showBalances();
    // The membership is the contract the door would let the member in on,
    // with the door's count of this month's entries against its type's
    // limit; without a contract valid today the card's own type and period.
    const DoorState door = ReadDoorState(m_db, uyeId, appClock().now());
    if (!door.ok())
        ShowError(door.error);
    const DoorTile* tile = inspectedTile(door);
    // The card's own period stands unless the contract is found below and replaces both dates.
    QVariant start = v[2], end = v[3];
    lblUyeTipi->setText(tile ? tile->typeName : v[4].toString());
    lblUyelik->clear();
    if (tile) {
        // The period ends at FIILI_BTARIH when that is filled, otherwise at STARIH.
        const SqlResult c = m_db.exec(QStringLiteral("SELECT SOZLESMENO, BTARIH, COALESCE(FIILI_BTARIH, STARIH) "
                                                     "FROM KRUYEUYELIK WHERE UUYELIKID = ?"),
                                      {tile->contractId});
        if (!c.ok())
            ShowError(c.error.message);
        if (!c.isEmpty()) {
            lblUyelik->setText(c.value(0, 0).toString());
            start = c.value(0, 1);
            end = c.value(0, 2);
        }
        lblToplamKontur->setText(tile->unlimited() ? QStringLiteral("Sınırsız") : QString::number(tile->monthlyLimit));
        lblKullanilanKontur->setText(QString::number(tile->entriesThisMonth));
    }
    lblTarihAraligi->setText(dayText(start) + QStringLiteral(" - ") + dayText(end));
    // A missing end reads as 01.01.2000, so that the warning is given.
    const QDateTime endAt = Dialect::dateTimeFromDb(end);
    const QDate periodEnd = endAt.isValid() ? endAt.date() : QDate(2000, 1, 1);
    // The last day still belongs to the period: with an end of 14 March the warning first appears
    // on 15 March. It is off unless the setting turns it on, and it does not stop the reading.
    if (ReadConfigOn(QStringLiteral("Giris"), QStringLiteral("Üyeligi Bitmisse Uyar"), false) && today > periodEnd)
        ShowMsg(QStringLiteral("Üyeliğiniz Bitmiştir ; Lütfen Yeniletiniz."));
    const QImage photo = MemberPhoto(m_db).read(uyeId);
    imgFoto->setPicture(photo);
    imgFoto->setVisible(!photo.isNull());
    const SqlResult last = m_db.exec(QStringLiteral("SELECT TARIH, SAAT, ANAHTARNO, TIP FROM UYEGELIS WHERE UYEID = ? "
                                                    "ORDER BY TARIH DESC, SAAT DESC, UYEGELISID DESC LIMIT 1"),
                                     {uyeId});
    // Unlike the reads above, a failure here is passed over: the previous visit is information
    // only and does not hold up the entry.
    if (last.ok() && !last.isEmpty()) {
        lblOncekiTarih->setText(dayText(last.value(0, 0)));
        lblOncekiSaat->setText(Dialect::dateTimeFromDb(last.value(0, 1)).time().toString(QStringLiteral("HH:mm")));
        lblOncekiAnahtar->setText(last.value(0, 2).toString());
        lblOncekiTip->setText(last.value(0, 3).toString());
    }
    // The limit counts this month's entries on the contract, as the door
    // does; 0 or less is unlimited.
    if (tile && !tile->inside() && tile->limitReached())
        ShowError(QStringLiteral("Üyelik Süresi İçerisinde Geliş Sayınız Tükenmiştir !"));
    m_read = true;
}

void TFGiris::showBalances()
{
    // The balances are kept as well as shown, because Tamamla decides from them whether to ask
    // about a debt.
    m_balances = BalancesOf(m_db, m_uyeId, appClock().today());
    lblBakiye->setText(FormatBalance(m_balances.total()));
    lblEkstra->setText(FormatBalance(m_balances.extra, true));
}

void TFGiris::Tamamla()
{
    if (!m_read)
        return;
    // The conditions run in order, so the clerk is asked only when the setting is on and the extra
    // balance is above 0.01: a balance of 0.01 passes silently, 0.02 brings the question.
    if (ReadConfigOn(QStringLiteral("Giris"), QStringLiteral("Borcu Varsa Odeme Sor"), false)
        && m_balances.extra > Money::parse(u"0.01").value_or(Money())
        && Confirm(QStringLiteral("Uyenin ") + FormatBalance(m_balances.extra, true)
                   + QStringLiteral(" Borcu Var Şimdi Ödeme Alınacak mı ?"))) {
        if (const WindowClass* cls = findWindowClass(QStringLiteral("TFISLEMGIR")))
            OpenWindowModal(*cls, [](QWidget*) {}, 0, this);
        // A payment may have changed the figures, so the member is read again, with the same
        // warnings and the same stop at the limit. Nothing tests the debt a second time: the entry
        // goes on whatever is still owed.
        readMember(m_uyeId);
    }
    const QString key = EAno->text().left(15);
    // A key is required unless the setting is turned off. The window stays open with the cursor in
    // the key box.
    if (key.isEmpty() && ReadConfigOn(QStringLiteral("Giris"), QStringLiteral("Giriste Anahtar Nosu Zorunlu"), true)) {
        EAno->setFocus();
        return;
    }
    QString error;
    // The yes-or-no result cannot tell a free key from a failed read, so the error text is checked
    // as well before going on.
    if (DoorKeyInUse(m_db, key, &error))
        ShowError(DoorKeyInUseMessage());
    if (!error.isEmpty())
        ShowError(error);
    // The entry itself is the door's: the only contract that lets the member
    // in takes it; with a choice, the check-in window asks.
    const DoorState s = ReadDoorState(m_db, m_uyeId, appClock().now());
    if (!s.ok())
        ShowError(s.error);
    // `entry` ends at the last tile that allows an entry, so it is meaningful only when `allowed`
    // is 1. With tiles refused, allowed, allowed the count is 2 and the index goes unused.
    int entry = -1, allowed = 0;
    for (int i = 0; i < s.tiles.size(); ++i)
        if (s.tiles[i].allowed && !s.tiles[i].inside()) {
            entry = i;
            ++allowed;
        }
    if (allowed == 1) {
        // Asking for Entry, not Any, keeps this from turning into an exit when another desk has
        // let the member in meanwhile; the pass is then refused.
        const DoorPass p = RecordDoorPass(m_db, {m_uyeId, s.tiles[entry].contractId, DoorDirection::Entry, key},
                                          appClock().now());
        // Only a refusal for the monthly limit gets the quota sentence; other refusals and faults
        // show the door's own message. ShowError leaves before accept(), so the window stays open.
        if (!p.ok())
            ShowError(p.kind == DoorPassKind::Refused && p.reason == DoorReason::MonthlyLimit ? DoorQuotaMessage() : p.message);
    } else if (!s.tiles.isEmpty()) {
        // Either no contract or more than one would take the entry, so the check-in window opens
        // on this member and the clerk decides there.
        TFGirisCikis::ShowForm(m_db, QString(), m_uyeId);
    }
    accept();
}

} // namespace morvian
