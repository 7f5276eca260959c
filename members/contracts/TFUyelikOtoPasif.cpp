/*
 * Shows the members proposed for passivation and sets the selected ones passive.
 * UyelikSozlesmeKontrol is the entry: it checks the list right, calls Load and decides from the
 * row count whether to open the dialog. Load fills m_model and selects all rows, so the user
 * removes the exceptions instead of picking the members. BtnPostClick turns the remaining
 * selection into ids and passes them to PassivateCards.
 */
#include "TFUyelikOtoPasif.h"

#include "members/card/MemberRights.h"
#include "PassivationReview.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "framework/WindowOpener.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace morvian {

namespace {

struct ReviewColumn {
    // Holds UTF-8, because names such as "Adı" have letters outside Latin-1; Load converts it with
    // fromUtf8.
    const char* label;
    int width;
};
// After UYEID, in the order the service gives them.
const ReviewColumn kColumns[] = {{"Adı", 110},    {"Soyadı", 110}, {"TC Kimlik No", 105},
                                 {"Kart No", 90}, {"Telefon", 100}, {"GSM", 100},
                                 {"Cinsiyet", 60}, {"Meslek", 100}, {"E-Mail", 160}};

} // namespace

TFUyelikOtoPasif::TFUyelikOtoPasif(QWidget* parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FUyelikOtoPasif"));
    setWindowTitle(QStringLiteral("Üyelik Otomatik Pasife Alma"));
    auto* l = new QVBoxLayout(Panel3);
    l->setContentsMargins(10, 10, 10, 10);
    l->setSpacing(6);
    Label1 = new QLabel(QStringLiteral("Aşağıdaki üyelerin durumu otomatik olarak pasife alınacak."), Panel3);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel(QStringLiteral("Aktif sözleşmesi olmayan üyelerin kayıtları otomatik olarak pasife alınmalıdır. "
                                       "Lütfen aşağıdaki üye kartlarını onaylayınız."),
                        Panel3);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    l->addWidget(Label1);
    l->addWidget(Label2);

    m_model = new QStandardItemModel(this);
    DBG = new QTableView(Panel3);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setModel(m_model);
    DBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click selects or deselects a row without touching the others.
    DBG->setSelectionMode(QAbstractItemView::MultiSelection);
    DBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG->setAlternatingRowColors(true);
    DBG->verticalHeader()->hide();
    DBG->verticalHeader()->setDefaultSectionSize(22);
    DBG->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(DBG, 1);

    // The base class's own connection is removed first; otherwise one click would start the post
    // twice, once outside IgnoreAbort.
    disconnect(BtnPost, &QPushButton::clicked, this, &TFSimple::BtnPostClick);
    connect(BtnPost, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { BtnPostClick(); }); });
    resize(1020, 520);
}

std::function<void(TFUyelikOtoPasif*)>& TFUyelikOtoPasif::shownHook()
{
    static std::function<void(TFUyelikOtoPasif*)> hook;
    return hook;
}

// Rebuilds the list from the start. Without a database the headers are still set and the list
// stays empty, so rowCount gives 0.
void TFUyelikOtoPasif::Load()
{
    m_model->clear();
    QStringList headers{QStringLiteral("UYEID")};
    for (const ReviewColumn& c : kColumns)
        headers << QString::fromUtf8(c.label);
    m_model->setHorizontalHeaderLabels(headers);
    if (!FSDM)
        return;
    const SqlResult r = PassivationCandidates(FSDM->DB, appClock().today());
    if (!r.ok())
        ShowError(r.error.message);
    for (const QVariantList& row : r.rows) {
        QList<QStandardItem*> items;
        for (const QVariant& v : row)
            items << new QStandardItem(v.toString());
        m_model->appendRow(items);
    }
    // Column 0 carries the UYEID that SelectedIds reads back, so it is hidden, not left out. The
    // visible columns therefore sit one place to the right of kColumns: entry 0, "Adı", is model
    // column 1 with width 110. This has to follow the header labels, as clear removed the columns.
    DBG->setColumnHidden(0, true);
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        DBG->setColumnWidth(i + 1, kColumns[i].width);
    DBG->selectAll();
}

int TFUyelikOtoPasif::rowCount() const
{
    return m_model->rowCount();
}

// Takes the ids from the hidden first column of the selected rows. The selection's order depends
// on how the rows were clicked, so the ids are sorted: 12, 5, 9 comes back as 5, 9, 12.
QList<int> TFUyelikOtoPasif::SelectedIds() const
{
    QList<int> ids;
    for (const QModelIndex& i : DBG->selectionModel()->selectedRows(0))
        ids << m_model->item(i.row(), 0)->text().toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The selection is read at the click, so members deselected by then are left as they are. Without
// a database, or without the change right, the method returns and the dialog stays open.
void TFUyelikOtoPasif::BtnPostClick()
{
    const QList<int> ids = SelectedIds();
    if (ids.isEmpty())
        ShowError(QStringLiteral("Lütfen pasife alınacak üye kartlarını seçin!"));
    if (!FSDM)
        return;
    // Setting cards passive is a change of the member cards.
    if (!CheckWindowRight(memberCardsCaption(), QLatin1Char(RightChange)))
        return;
    const CardsPassivated done = PassivateCards(FSDM->DB, ids);
    if (!done.ok())
        ShowError(done.error);
    accept();
}

void TFUyelikOtoPasif::showEvent(QShowEvent* event)
{
    TFSimple::showEvent(event);
    if (shownHook()) {
        QPointer<TFUyelikOtoPasif> self(this);
        // The hook waits for the next turn of the event loop, when showing is finished and exec is
        // running, so it can operate or close the dialog. Both tests are repeated then, as the
        // dialog may be gone or the hook cleared.
        QTimer::singleShot(0, this, [self] {
            if (self && shownHook())
                shownHook()(self);
        });
    }
}

// Returns true when the dialog was shown, whether it was confirmed or cancelled, and false when it
// was not. With ShowForm false and no candidates nothing appears; with three candidates the dialog
// opens all the same. With ShowForm true it opens even on an empty list.
bool TFUyelikOtoPasif::UyelikSozlesmeKontrol(bool ShowForm, QWidget* parent)
{
    // The list shows the member cards' data: it follows their list right
    // (silently at start-up, where nobody asked for it).
    if (!CheckWindowRight(memberCardsCaption(), QLatin1Char(RightList), !ShowForm))
        return false;
    TFUyelikOtoPasif w(parent);
    w.Load();
    if (w.rowCount() == 0 && !ShowForm)
        return false;
    w.Modal = true;
    // Seeing the list takes the list right, confirming it the edit right: a group with only the
    // first can read the proposals but not carry them out.
    w.BtnPost->setEnabled(HasEditRight(FSDM->session.GroupCode, memberCardsCaption()));
    w.exec();
    return true;
}

} // namespace morvian
