/*
 * Shows a member's contracts in a read-only grid, built either for the active ones or for the
 * whole history. The constructor lays out the grid and, for the active variant, a notice label and
 * a button; showMember then runs the query for the card's member and refreshes everything that
 * depends on the rows. A move to another row updates the notice, and leave closes the dataset
 * until the next showMember. The label and button stay null on the history tab, so shared code has
 * to test them.
 */
#include "MemberContractsTab.h"

#include "members/card/DetailListPanel.h"
#include "MemberContracts.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/TDDSet.h"
#include "framework/StdGridProxy.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace morvian {

namespace {

QList<StdColumn> contractColumns(bool activeOnly)
{
    const QString day = QStringLiteral("dd.MM.yyyy");
    QList<StdColumn> c = {column(QStringLiteral("SOZLESMENO"), QStringLiteral("Söz.No"), {}, 70),
                          column(QStringLiteral("UYELIKTIPI"), QStringLiteral("Üyelik Tipi"), {}, 150),
                          column(QStringLiteral("BTARIH"), QStringLiteral("Baş.Tarihi"), day, 90),
                          column(QStringLiteral("STARIH"), QStringLiteral("Bit.Tarihi"), day, 90),
                          column(QStringLiteral("FIILI_BTARIH"), QStringLiteral("Fiili Bit.Tarihi"), day, 100),
                          column(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), QStringLiteral("#,##0.00"), 90),
                          column(QStringLiteral("DOVIZ"), QStringLiteral("Döviz"), {}, 50),
                          column(QStringLiteral("TAKSIT"), QStringLiteral("Taksit Sayısı"), {}, 80),
                          column(QStringLiteral("INDIRIM"), QStringLiteral("İndirim"), {}, 100),
                          column(QStringLiteral("DUBLEADI"), QStringLiteral("Duble Üye Adı Soyadı"), {}, 140),
                          column(QStringLiteral("FATURAADI"), QStringLiteral("Fatura Üye Adı Soyadı"), {}, 140),
                          column(QStringLiteral("REFERANSADI"), QStringLiteral("Referans"), {}, 120),
                          column(QStringLiteral("ACIKLAMA"), QStringLiteral("Sözleşme Ack."), {}, 150)};
    // Both variants put their extra column at index 5, right after FIILI_BTARIH at index 4. The
    // constructor's freezeColumn holds the same 5, so a column added before it means changing both
    // places.
    if (activeOnly)
        c.insert(5, column(QStringLiteral("DONDURMA_BITIS"), QStringLiteral("Dondurma"), {}, 230));
    else
        c.insert(5, column(QStringLiteral("AKTIF"), QStringLiteral("Aktif"), {}, 45));
    return c;
}

} // namespace

MemberContractsTab::MemberContractsTab(MemberCardContext& card, bool activeOnly, QWidget* parent)
    : MemberCardTab(card, parent), m_activeOnly(activeOnly)
{
    setObjectName(activeOnly ? QStringLiteral("TSGenel") : QStringLiteral("TSGecmis"));
    m_ds = new TDDSet(this, card.database());
    m_ds->setObjectName(activeOnly ? QStringLiteral("QAktifUyelik") : QStringLiteral("QUyelikGecmis"));
    m_ds->eAllowedUpdateKinds = 0;
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_list = new DetailListPanel(m_ds, activeOnly ? QStringLiteral("Aktif Sözleşmeler")
                                                  : QStringLiteral("Sözleşme Geçmişi"), this);
    // Adding, changing and deleting are all switched off here, and the add and delete buttons and
    // the editor area are hidden to match.
    m_list->setEditable(false, false, false);
    m_list->addRow()->setVisible(false);
    m_list->deleteRow()->setVisible(false);
    m_list->editorParent()->hide();
    l->addWidget(m_list, 1);
    // The freeze column reads as the notice the desk knows.
    const int freezeColumn = activeOnly ? 5 : -1;
    // On the history tab freezeColumn is -1, which matches no column, so AKTIF at index 5 is never
    // turned into a notice there.
    m_list->proxy()->cellData = [this, freezeColumn](int row, int column, int role) -> QVariant {
        if (column != freezeColumn || role != Qt::DisplayRole)
            return {};
        // The row number goes straight to the dataset, so the notice belongs to the row being
        // drawn, not to the current one.
        return FreezeNotice(m_ds->value(row, m_ds->fieldIndex(QStringLiteral("DONDURMA_BITIS"))));
    };
    // From here on only the active tab is built; m_notice and m_new keep their nullptr on the
    // history tab.
    if (!activeOnly)
        return;
    auto* bottom = new QHBoxLayout;
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("LDondurma"));
    m_notice->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    m_notice->hide();
    bottom->addWidget(m_notice, 1);
    m_new = new QPushButton(QStringLiteral("Yeni Sözleşme Oluştur"), this);
    m_new->setObjectName(QStringLiteral("BtnYeniSozlesme"));
    m_new->hide();
    m_new->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bottom->addWidget(m_new);
    l->addLayout(bottom);
    // Connected only after m_notice exists, and only on this tab.
    connect(m_ds, &TDDSet::currentChanged, this, [this] { showNotice(); });
    connect(m_new, &QPushButton::clicked, this, [this] {
        IgnoreAbort([this] {
            // Calling an empty std::function throws, so a card window that sets no handler just
            // gets its rows read again. If the handler itself throws, showMember and the focus
            // change below are skipped.
            if (onNewContract)
                onNewContract();
            showMember();
            // Back on the card, at the contract just made.
            window()->activateWindow();
            m_list->grid()->setFocus(Qt::OtherFocusReason);
        });
    });
}

void MemberContractsTab::showMember()
{
    // The old rows are closed before the new text and values are set, so the dataset is never open
    // on one member while described for another.
    m_ds->close();
    const QVariant id = card().memberId();
    // A card without an id is asked for as member 0. The day comes from the program's clock, so
    // freezes and the running-first order follow that clock.
    const BoundQuery q = MemberContractsQuery(id.isNull() ? QVariant(0) : id, appClock().today(), m_activeOnly);
    m_ds->setSqlText(q.sql, q.params);
    m_ds->open();
    // A joined query's columns carry no declared kind on every engine: the
    // dates and amounts are told so, for their display formats.
    for (const char* f : {"BTARIH", "STARIH", "FIILI_BTARIH", "SOZLESMETARIHI", "DONDURMA_BITIS"})
        if (TField* field = m_ds->fieldMutable(QLatin1String(f)))
            field->kind = schema::FieldKind::DateTime;
    // The field is tested because a name the result does not carry yields no field to change.
    for (const char* f : {"TUTAR", "KUR", "IND"})
        if (TField* field = m_ds->fieldMutable(QLatin1String(f)))
            field->kind = schema::FieldKind::Float;
    // Set after the field kinds, which the display formats of these columns depend on.
    m_list->setColumns(contractColumns(m_activeOnly));
    showNotice();
    // The button shows only when the query opened and returned no row. A dataset that is not
    // active keeps it hidden, since nothing is then known about the member's contracts.
    if (m_new)
        m_new->setVisible(m_ds->isActive() && m_ds->isEmpty());
}

void MemberContractsTab::leave()
{
    m_ds->close();
}

void MemberContractsTab::showNotice()
{
    // showMember calls this on both tabs, and the history tab has no label.
    if (!m_notice)
        return;
    // The current row is read only when the dataset is open and stands on a row; otherwise the
    // text is empty and the label is hidden, so no notice of an earlier member remains.
    const QString text = m_ds->isActive() && m_ds->recNo() >= 0
                             ? FreezeNotice(m_ds->value(QStringLiteral("DONDURMA_BITIS")))
                             : QString();
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

} // namespace morvian
