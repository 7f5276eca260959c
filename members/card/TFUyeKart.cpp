/*
 * Builds the member card window on TFStdDev: a list with a group strip and name search, the rules
 * for saving a card, and a record page with a heading over tabs. The strip and the search box both
 * end in Filitrele, which sets TabFilitresi before the base class uses it. Tabs other than
 * identity and address are made by cardTab when first shown; showTab, leaveTabs and the two batch
 * methods then pass showing, leaving, posting and cancelling on to those already made. PCKayit and
 * m_photo can be null, so the methods test them.
 */
#include "TFUyeKart.h"
#include "framework/TabOrder.h"
#include "framework/TFormML.h"

#include "CardNumberRules.h"
#include "MemberCardForms.h"
#include "MemberSearch.h"
#include "members/contracts/SpaMembershipType.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/TDDSet.h"
#include "core/UiHooks.h"
#include "framework/DDSetBinding.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace morvian {

namespace {

// The list strip's groups: "Hepsi", then members, guests without a room,
// staying guests.
const char* const kStripTexts[] = {"Hepsi", "Üye", "Misafir", "Konaklayan"};

// The index is the position in kStripTexts, so the two have to be changed together. Index 0 and
// anything unknown, such as -1 for no tab, give no condition.
BoundFilter stripCondition(int index)
{
    switch (index) {
    case 1: return BoundFilter(QStringLiteral(" SPAUYE = 0 "));
    case 2: return BoundFilter(QStringLiteral(" SPAUYE = 1 AND ODANO IS NULL"));
    case 3: return BoundFilter(QStringLiteral(" SPAUYE = 1 AND ODANO IS NOT NULL"));
    default: return {};
    }
}

// The record page's tabs in order; the first three and "Geçmiş" are the
// card's own, the others keep their own rows.
const QStringList& tabCaptions()
{
    // The position of a caption is also its page index in PCKayit and the number the first-tab
    // settings hold, so reordering the list changes which tab a stored setting opens.
    static const QStringList t = {QStringLiteral("Genel"),     QStringLiteral("Kimlik"),  QStringLiteral("Adres"),
                                  QStringLiteral("Özgeçmiş"),  QStringLiteral("K.Kartı"), QStringLiteral("Ölçümler"),
                                  QStringLiteral("Hesap"),     QStringLiteral("Geliş"),   QStringLiteral("Geçmiş"),
                                  QStringLiteral("Program"),   QStringLiteral("Özel")};
    return t;
}

// Text of spaces alone counts as empty, while other text comes back untrimmed: "   " gives null
// and " Ali " keeps its spaces.
QString nullIfEmpty(const QString& s) { return s.trimmed().isEmpty() ? QString() : s; }

} // namespace

TFUyeKart::TFUyeKart(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUyeKart"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Üye Kartları");
    d.table = QStringLiteral("UYEKART");
    d.order = QStringLiteral("ADI, SOYADI");
    auto listed = [](const char* field, const char* label, const QString& format, int width) {
        StdColumn c = column(QLatin1String(field), QString::fromUtf8(label), format, width);
        // These columns serve the list alone; the record page gets its editors from
        // buildRecordPage.
        c.onRecordPage = false;
        return c;
    };
    const QString day = QStringLiteral("dd.MM.yyyy");
    d.columns = {listed("UYEID", "Üye ID", {}, 60),          listed("KARTNO", "Kart No", {}, 90),
                 listed("ADI", "Adı", {}, 120),              listed("SOYADI", "Soyadı", {}, 120),
                 listed("UYENO", "Üye No", {}, 70),          listed("TCKIMLIKNO", "T.C. Kimlik No", {}, 100),
                 listed("TEL", "Telefon", {}, 95),           listed("CEP", "Cep Tel", {}, 95),
                 listed("EMAIL", "E-Mail", {}, 150),         listed("DTARIHI", "Doğum Tarihi", day, 85),
                 listed("AKTIF", "Durumu", {}, 50),          listed("ODANO", "Oda No", {}, 55),
                 listed("UYEBITIS", "Üyelik Bitiş", day, 85), listed("ACIKLAMA", "Açıklama", {}, 150)};
    d.size = QSize(1060, 700);
    declare(d);
    KayitSayfasiAktif = true;
    // The membership the card kept before contracts carried it is shown,
    // not edited: its type, price and instalment fields have no consistent
    // rule on the card, and contracts are edited in their own window.
    for (const CardField& f : cardMembershipFields())
        if (TField* field = tDBG->fieldMutable(QLatin1String(f.field)))
            field->readOnly = true;
    if (TMorvianDB* db = database())
        EnsureSpaMembershipType(*db);
    buildListStrip();
    wireCardRules();
    // The card's editors are made in here, so the search for edKARTNO has to come after it.
    buildRecordPage();
    // A number is checked against the other cards once it is complete: the
    // first digits of a free number may be another card's.
    if (auto* number = findChild<QLineEdit*>(QStringLiteral("edKARTNO")))
        number->setProperty(kWritesWhenFinished, true);
    KeepTabOrderAsShown(this);
}

// ---------------------------------------------------------------- context

TMorvianDB* TFUyeKart::database() const { return tDBG->connection(); }

// Gives null while a card is being inserted, even if the new row already has a UYEID, so nothing
// is attached to a card that is not saved yet.
QVariant TFUyeKart::memberId() const
{
    if (!tDBG->isActive() || tDBG->recNo() < 0 || tDBG->state() == DataSetState::Insert)
        return {};
    const QVariant id = tDBG->value(QStringLiteral("UYEID"));
    return id.isNull() ? QVariant() : QVariant(id.toInt());
}

// Warns and returns false instead of throwing, so the caller has to stop by itself.
bool TFUyeKart::requireSavedCard()
{
    if (tDBG->state() == DataSetState::Insert || memberId().isNull()) {
        ShowWarning(QStringLiteral("Üye Kartını Kaydetmeden İşlem Yapamazsınız"));
        return false;
    }
    return true;
}

// A binding with automatic editing off marks a card opened for viewing. With no binding yet the
// window does not count as view-only.
static bool viewingOnly(const TFStdDev& w)
{
    return w.recordBinding() && !w.recordBinding()->autoEdit();
}

// The user's right and the viewing mode both have to allow the action; a user with full rights
// still changes nothing in a window opened for viewing.
bool TFUyeKart::canInsert() const { return rights().ekle && !viewingOnly(*this); }
bool TFUyeKart::canModify() const { return rights().yenile && !viewingOnly(*this); }
bool TFUyeKart::canDelete() const { return rights().sil && !viewingOnly(*this); }

// ---------------------------------------------------------------- list

void TFUyeKart::buildListStrip()
{
    TCUye = new QTabBar(TSG);
    TCUye->setObjectName(QStringLiteral("TCUye"));
    for (const char* t : kStripTexts)
        TCUye->addTab(QString::fromUtf8(t));
    TCUye->setDrawBase(false);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("StripRow"));
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(TCUye);
    row->addStretch(1);
    // A name typed here narrows the list to the cards whose surname or
    // "first last" starts with it, in Turkish letters either case.
    auto* searchLabel = new QLabel(QStringLiteral("Ad Soyad Ara:"), TSG);
    EAra = new QLineEdit(TSG);
    EAra->setObjectName(QStringLiteral("EAra"));
    EAra->setClearButtonEnabled(true);
    EAra->setMinimumWidth(220);
    searchLabel->setBuddy(EAra);
    row->addWidget(searchLabel);
    row->addWidget(EAra);
    // The search waits for Enter, so the list is not queried again for every letter typed.
    connect(EAra, &QLineEdit::returnPressed, this, [this] { IgnoreAbort([this] { Filitrele(); }); });
    // A box emptied (its clear button, or the last letter deleted) looks
    // like no search: the list shows every card again.
    connect(EAra, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            IgnoreAbort([this] { Filitrele(); });
    });
    if (auto* l = qobject_cast<QBoxLayout*>(TSG->layout()))
        l->insertLayout(0, row);
    // Connected after the tabs are added, because the first addTab makes a tab current and would
    // run Filitrele while the window is still being built.
    connect(TCUye, &QTabBar::currentChanged, this, [this] { IgnoreAbort([this] { Filitrele(); }); });
}

void TFUyeKart::Filitrele()
{
    // An opener's filter (a member's id, say) stays as it is; the relatives'
    // filter comes next; the strip decides otherwise.
    const bool openerFilter = !tDBG->eFilter.trimmed().isEmpty()
                              && !tDBG->eFilter.contains(QLatin1String("SPAUYE"), Qt::CaseInsensitive);
    // Example: an opener's "UYEID=42" leaves TabFilitresi empty. A filter that mentions SPAUYE is
    // about the strip's own groups, so it does not count as an opener's filter and the strip keeps
    // control.
    if (openerFilter)
        TabFilitresi = {};
    else if (!eFilter.isEmpty())
        TabFilitresi = eFilter;
    else
        TabFilitresi = stripCondition(TCUye ? TCUye->currentIndex() : 0);
    // The strip is switched off while another filter decides, since changing its tab would have no
    // effect.
    if (TCUye)
        TCUye->setEnabled(!openerFilter && eFilter.isEmpty());
    // The search narrows the strip's or the relatives' filter and does not replace it: with "Üye"
    // chosen, both SPAUYE = 0 and the name have to match. An opener's filter is not narrowed.
    if (EAra && !openerFilter && database())
        TabFilitresi = TabFilitresi.andAlso(MemberNameFilter(database()->dialect(), EAra->text()));
    // Comes last because TabFilitresi has to be complete by then.
    TFStdDev::Filitrele();
}

void TFUyeKart::AfterShowList()
{
    FillOccupationLists();
}

// An event filter sees the press before the box does, so a box carrying the listFile property is
// filled before it opens.
bool TFUyeKart::eventFilter(QObject* watched, QEvent* event)
{
    // An occupation list is read again each time it drops down.
    if (event->type() == QEvent::MouseButtonPress && watched->property("listFile").isValid())
        if (auto* box = qobject_cast<QComboBox*>(watched))
            fillOccupationList(box);
    return TFStdDev::eventFilter(watched, event);
}

// ---------------------------------------------------------------- card rules

void TFUyeKart::wireCardRules()
{
    tDBG->OnNewRecord = [this](TDDSet& ds) { newCardDefaults(ds); };
    tDBG->AfterInsert = [this](TDDSet& ds) {
        // Set here and not with the other defaults because the number is made from UYEID, which
        // the new row has to have by now.
        ds.setValue(QStringLiteral("KARTNO"), NewCardNumber(ds.value(QStringLiteral("UYEID")).toInt()));
        // The clerk types the name first; the number is preset (or read by
        // the card reader later).
        QTimer::singleShot(0, this, [this] {
            // Runs on the next turn of the event loop, when the insert has finished; the
            // visibility test leaves the focus alone if the editor is not on the screen.
            if (auto* name = findChild<QLineEdit*>(QStringLiteral("edADI")); name && name->isVisible())
                name->setFocus();
        });
    };
    tDBG->OnValidate = [](TDDSet& ds, const QString& field, const QVariant& v) {
        // An empty number passes here; ApplyCardNumberBeforePost deals with the number when the
        // card is posted.
        if (field != QLatin1String("KARTNO") || v.toString().trimmed().isEmpty() || !ds.connection())
            return;
        const QString refusal = CardNumberRefusal(*ds.connection(), v.toString(), ds.value(QStringLiteral("UYEID")));
        if (!refusal.isEmpty()) {
            ShowWarning(refusal);
            // The clerk has already been told the reason, so the exception carries no text and
            // only ends the flow.
            throw AbortFlowException();
        }
    };
    tDBG->BeforePost = [this](TDDSet& ds) { checkBeforePost(ds); };
    // Two desks saving the same number at once: the unique index refuses the
    // later one, which is told so in the desk's words.
    auto framework = tDBG->OnPostError;
    // The handler that was there before is captured and still answers for errors that are not
    // about the card number. This has to be wired once, after that handler is set; wiring it
    // earlier would lose the handler.
    tDBG->OnPostError = [framework](TDDSet& ds, const SqlError& e) {
        const QString own = CardNumberPostError(ds, e);
        if (!own.isEmpty())
            return own;
        return framework ? framework(ds, e) : QString();
    };
    auto namesChanged = [](TDDSet&) {
        if (uiHooks().memberNamesChanged)
            uiHooks().memberNamesChanged();
    };
    // Told after every post, whether or not the name changed, and after a delete. The hook may be
    // unset, hence the test in the lambda.
    tDBG->AfterPost = namesChanged;
    tDBG->AfterDelete = namesChanged;
    // Moving to another card while the record page is open reloads the visible tab; on the list
    // page nothing is read.
    connect(tDBG, &TDDSet::currentChanged, this, [this] {
        if (PC->currentWidget() == TSR && PCKayit)
            IgnoreAbort([this] { showTab(PCKayit->currentIndex()); });
    });
    // While inserting, memberId was null for the tabs; once the state is Browse it gives the saved
    // card's id. Cancelling an edit also ends in Browse and reloads the tab.
    connect(tDBG, &TDDSet::stateChanged, this, [this](DataSetState s) {
        // A new card just saved: its tabs may now read their rows.
        if (s == DataSetState::Browse && PC->currentWidget() == TSR && PCKayit)
            IgnoreAbort([this] { showTab(PCKayit->currentIndex()); });
    });
}

void TFUyeKart::newCardDefaults(TDDSet& ds)
{
    TMorvianDB* db = ds.connection();
    const QDate today = appClock().today();
    // Without a connection the built-in default is used, so a new card gets the same set of fields
    // either way.
    auto setting = [db](const char* key, const char* def) {
        return db ? ReadConfigStr(*db, QStringLiteral("Uye Kart"), QString::fromUtf8(key), QString::fromUtf8(def))
                  : QString::fromUtf8(def);
    };
    ds.setValue(QStringLiteral("AKTIF"), QStringLiteral("A"));
    ds.setValue(QStringLiteral("UYEBAS"), QDateTime(today, QTime(0, 0)));
    // The end is 30 days after the start and not a calendar month: a card begun on 1 March ends on
    // 31 March.
    ds.setValue(QStringLiteral("UYEBITIS"), QDateTime(today.addDays(30), QTime(0, 0)));
    ds.setValue(QStringLiteral("BASSAAT"), setting("Standart Başlama Saati", "08:00"));
    ds.setValue(QStringLiteral("BITISSAAT"), setting("Standart Bitiş Saati", "22:00"));
    ds.setValue(QStringLiteral("SOZLESMETARIHI"), QDateTime(today, QTime(0, 0)));
    // The three mailing choices fall back to "H", so a new card is left out of automatic messages
    // unless the settings say otherwise.
    ds.setValue(QStringLiteral("EMAILAT"), setting("Otomatik Emaillere Dahil Et (E/H)", "H"));
    ds.setValue(QStringLiteral("SMSCEK"), setting("Otomatik SMSlere Dahil Et (E/H)", "H"));
    ds.setValue(QStringLiteral("MEKTUPAT"), setting("Otomatik Mektuplara Dahil Et (E/H)", "H"));
}

void TFUyeKart::checkBeforePost(TDDSet& ds)
{
    // The names are checked before the card number is applied, so a card refused for a missing
    // name never gets as far as the number.
    if (nullIfEmpty(ds.value(QStringLiteral("ADI")).toString()).isNull())
        AbortFlow(QStringLiteral("Üye Adı Boş Bırakılamaz"));
    if (nullIfEmpty(ds.value(QStringLiteral("SOYADI")).toString()).isNull())
        AbortFlow(QStringLiteral("Üye SoyAdı Boş Bırakılamaz"));
    ApplyCardNumberBeforePost(ds);
}

// ---------------------------------------------------------------- record page

void TFUyeKart::buildRecordPage()
{
    // The framework's page has to exist first: its scroll area is looked up below and replaced by
    // the card's own body.
    ensureRecordPage();
    auto* scroll = TSR->findChild<QScrollArea*>();
    QLayout* page = scroll ? scroll->parentWidget()->layout() : nullptr;
    // Without that layout the framework's page stays as it is and PCKayit stays null, which the
    // other methods allow for.
    if (!page)
        return;
    auto* body = new QWidget(scroll->parentWidget());
    body->setObjectName(QStringLiteral("PKart"));
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(buildHeading(body));
    PCKayit = new QTabWidget(body);
    PCKayit->setObjectName(QStringLiteral("PCKayit"));
    l->addWidget(PCKayit, 1);
    // replaceWidget hands back the layout item of the old widget, which the caller owns. Only that
    // item is deleted; the scroll area itself lives on under its parent.
    delete page->replaceWidget(scroll, body);
    // Out of the layout but still a child of the page, it would otherwise be drawn over the new
    // body.
    scroll->hide();
    for (const QString& caption : tabCaptions()) {
        QWidget* tab = nullptr;
        if (caption == QLatin1String("Kimlik"))
            tab = buildFormTab(cardIdentityFields() + cardMembershipFields(), QStringLiteral("TSKimlik"), 3);
        else if (caption == QLatin1String("Adres"))
            tab = buildFormTab(cardAddressFields(), QStringLiteral("TSAdres"), 3);
        else {
            // Made when first shown.
            tab = new QWidget(PCKayit);
            // The count is taken before the tab is added, so it equals the tab's index: "Genel"
            // becomes TS0 and "Özgeçmiş" TS3.
            tab->setObjectName(QStringLiteral("TS") + QString::number(PCKayit->count()));
            // cardTab adds the real content through this layout, so an empty page needs one too.
            auto* tl = new QVBoxLayout(tab);
            tl->setContentsMargins(0, 0, 0, 0);
        }
        PCKayit->addTab(tab, caption);
    }
    wireCardButtons();
    // Connected after the loop, because adding the first tab changes the current index and would
    // make and load its content during construction.
    connect(PCKayit, &QTabWidget::currentChanged, this, [this](int index) {
        IgnoreAbort([this, index] { showTab(index); });
    });
}

QWidget* TFUyeKart::buildHeading(QWidget* parent)
{
    auto* heading = new QWidget(parent);
    heading->setObjectName(QStringLiteral("PBaslik"));
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 4);
    auto* fields = new QWidget(heading);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    AddCardFields(grid, fields, recordBinding(), cardHeadingFields(), 3);
    row->addWidget(fields, 1, Qt::AlignTop);
    m_photo = makePhoto(heading);
    // The photo panel is optional; without it the fields take the whole heading.
    if (m_photo) {
        // A passport-sized picture with its buttons; the tabs keep the room.
        m_photo->setFixedSize(300, 190);
        row->addWidget(m_photo, 0, Qt::AlignTop);
    }
    return heading;
}

QWidget* TFUyeKart::buildFormTab(const QList<CardField>& fields, const QString& name, int columns)
{
    auto* scroll = new QScrollArea(PCKayit);
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    auto* grid = new QGridLayout(inner);
    const int next = AddCardFields(grid, inner, recordBinding(), fields, columns);
    // AddCardFields returns the next free row; giving that row the spare height keeps the fields
    // together at the top.
    grid->setRowStretch(next, 1);
    // Each field column takes two grid columns, and the second one stretches: with 3 columns these
    // are grid columns 1, 3 and 5.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
    scroll->setWidget(inner);
    return scroll;
}

// Returns the content of a tab and makes it on the first call; later calls find the same object
// again, so its unsaved state survives a change of tab. Null means there is nothing to show beyond
// the page itself.
MemberCardTab* TFUyeKart::cardTab(const QString& caption)
{
    const int index = tabCaptions().indexOf(caption);
    // Identity and address are the card's own editors.
    if (index < 0 || !PCKayit || caption == QLatin1String("Kimlik") || caption == QLatin1String("Adres"))
        return nullptr;
    QWidget* page = PCKayit->widget(index);
    // Only direct children count, so a MemberCardTab nested deeper inside the content is not taken
    // for the page's own.
    if (auto* made = page->findChild<MemberCardTab*>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    MemberCardTab* tab = makeTab(caption, page);
    if (tab) {
        // Made after the window's translation: translated as it comes.
        TranslateForm(tab);
        page->layout()->addWidget(tab);
        // A child added to a page that is already on the screen stays hidden until it is shown
        // explicitly.
        tab->setVisible(page->isVisible());
    }
    return tab;
}

// Collects the tabs without making new ones, so leaving, posting or cancelling never creates or
// loads a tab the user has not opened.
QList<MemberCardTab*> TFUyeKart::madeTabs() const
{
    QList<MemberCardTab*> out;
    if (!PCKayit)
        return out;
    for (int i = 0; i < PCKayit->count(); ++i)
        if (auto* t = PCKayit->widget(i)->findChild<MemberCardTab*>(QString(), Qt::FindDirectChildrenOnly))
            out << t;
    return out;
}

void TFUyeKart::showTab(int index)
{
    // The photo sits in the heading above the tabs, so it is refreshed whichever tab is chosen,
    // even when the index is out of range.
    if (m_photo)
        m_photo->showMember();
    if (index < 0 || index >= tabCaptions().size())
        return;
    // The other tabs are left before the chosen one loads its member; the chosen one is skipped,
    // so reloading it for another card does not count as leaving it.
    for (MemberCardTab* t : madeTabs())
        if (t->parentWidget() != PCKayit->widget(index))
            t->leave();
    if (MemberCardTab* tab = cardTab(tabCaptions().at(index)))
        tab->showMember();
}

void TFUyeKart::leaveTabs()
{
    for (MemberCardTab* t : madeTabs())
        t->leave();
    if (m_photo)
        m_photo->leave();
}

void TFUyeKart::PCChange()
{
    // Read before it is overwritten below. On the first call the property does not exist yet and
    // reads as false, which counts as coming from the list.
    const bool wasOnRecord = property("onRecord").toBool();
    TFStdDev::PCChange();
    const bool onRecord = PC->currentWidget() == TSR;
    setProperty("onRecord", onRecord);
    if (!onRecord) {
        leaveTabs();
        return;
    }
    // The setting applies only on arrival from the list; while the user stays on the record page
    // the chosen tab is kept.
    if (!wasOnRecord && PCKayit) {
        // The first tab: for a new card and for one opened, each its setting.
        TMorvianDB* db = database();
        const bool inserting = tDBG->state() == DataSetState::Insert;
        const QString key = inserting ? QStringLiteral("Uye Kartı Acildiginda Ilk Sayfa")
                                      : QStringLiteral("Uye kartında Acılıstan Gelen Sayfa");
        const int first = db ? ReadConfigInt(*db, QStringLiteral("Gorunum"), key, 0) : 0;
        // A setting of 3 with tab 0 open switches the tab, and the signal calls showTab(3). A
        // setting of 15 with 11 tabs is ignored. One equal to the current tab would raise no
        // signal, so it falls through to the direct call below.
        if (first >= 0 && first < PCKayit->count() && first != PCKayit->currentIndex()) {
            PCKayit->setCurrentIndex(first);
            // Going on would show the same tab a second time.
            return;   // currentChanged shows it
        }
    }
    if (PCKayit)
        showTab(PCKayit->currentIndex());
}

// Posts what the card's detail tabs and photo still hold. A tab that was never opened was never
// made, so it has nothing to post.
void TFUyeKart::UpdateBatch_DigerDetayTablolar()
{
    for (MemberCardTab* t : madeTabs())
        t->postPending();
    if (m_photo)
        m_photo->postPending();
}

// The counterpart for giving up the changes: it reaches the same tabs and the photo, so a new
// holder of unsaved rows has to be added to both methods.
void TFUyeKart::CancelBatch_DigerDetayTablolar()
{
    for (MemberCardTab* t : madeTabs())
        t->cancelPending();
    if (m_photo)
        m_photo->cancelPending();
}

} // namespace morvian
