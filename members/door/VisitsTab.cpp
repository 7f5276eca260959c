/*
 * Builds the visit tab of the member card: two buttons that add an entry or exit, the list of
 * visits with its editors, and a box that counts entries between two days. The rows live in the
 * data set of MemberRowsTab, which the panel shows and addVisit writes to. The attendance figures
 * are counted from the database instead, so calculate runs again after a visit is added and
 * whenever a member is shown.
 */
#include "VisitsTab.h"
#include "framework/DateBoxes.h"

#include "members/card/DetailListPanel.h"
#include "MemberVisits.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/TDDSet.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvian {

VisitsTab::VisitsTab(MemberCardContext& card, QWidget* parent)
    : MemberRowsTab(card, QStringLiteral("UYEGELIS"), parent)
{
    setObjectName(QStringLiteral("TSGelis"));
    rows()->setObjectName(QStringLiteral("tGelis"));
    LockPastVisits(*rows());

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 0);
    m_entry = new QPushButton(QStringLiteral("Giriş Ekle"), this);
    m_entry->setObjectName(QStringLiteral("BtnGirisEkle"));
    m_exit = new QPushButton(QStringLiteral("Çıkış Ekle"), this);
    m_exit->setObjectName(QStringLiteral("BtnCikisEkle"));
    bar->addWidget(m_entry);
    bar->addWidget(m_exit);
    bar->addStretch(1);
    l->addLayout(bar);
    connect(m_entry, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { addVisit(kVisitEntry); }); });
    connect(m_exit, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { addVisit(kVisitExit); }); });

    DetailListPanel* list = makePanel(QStringLiteral("Geliş Listesi"));
    l->addWidget(list, 1);
    // Rows come only from the two buttons.
    list->addRow()->setVisible(false);
    const QString day = QStringLiteral("dd.MM.yyyy");
    list->setColumns({column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), day, 85),
                      column(QStringLiteral("SAAT"), QStringLiteral("Saat"), QStringLiteral("HH:mm"), 55),
                      column(QStringLiteral("TIP"), QStringLiteral("Tip"), {}, 60),
                      column(QStringLiteral("CIKISSAAT"), QStringLiteral("Çıkış"), QStringLiteral("dd.MM.yyyy HH:mm"), 120),
                      column(QStringLiteral("ANAHTARNO"), QStringLiteral("Anahtar No"), {}, 80),
                      column(QStringLiteral("MESAJ"), QStringLiteral("Mesaj"), {}, 250)});
    // This is the VisitRowColour that takes the kind of visit alone, not the one in VisitRules
    // that weighs balance and dates. The column is looked up by field name on each call, so the
    // columns above can be reordered freely; row is used as a row of the model itself.
    DDSetModel* model = list->model();
    list->proxy()->rowColor = [model](int row) {
        return VisitRowColour(model->data(model->index(row, model->columnOfField(QStringLiteral("TIP"))), Qt::EditRole));
    };
    auto* key = new QLineEdit;
    key->setMaximumWidth(160);
    list->addEditor(QStringLiteral("ANAHTARNO"), QStringLiteral("Anahtar No"), key);
    list->addEditor(QStringLiteral("MESAJ"), QStringLiteral("Mesaj"), new QLineEdit);

    auto* attendance = new QGroupBox(QStringLiteral("Geliş Sıklığı"), this);
    attendance->setObjectName(QStringLiteral("GBSiklik"));
    auto* al = new QHBoxLayout(attendance);
    m_from = new DateBox(attendance);
    m_from->setObjectName(QStringLiteral("dtBaslangic"));
    m_to = new DateBox(attendance);
    m_to->setObjectName(QStringLiteral("dtBitis"));
    // Both days start at today, so the first figures cover the current day alone. Nothing resets
    // them later: a range the user picks stays in force when another member is shown.
    for (QDateEdit* d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setDate(appClock().today());
    }
    auto* run = new QPushButton(QStringLiteral("Hesapla"), attendance);
    run->setObjectName(QStringLiteral("BtnHesapla"));
    m_count = new QLabel(attendance);
    m_count->setObjectName(QStringLiteral("LGirisSayisi"));
    m_average = new QLabel(attendance);
    m_average->setObjectName(QStringLiteral("LOrtalama"));
    QFont bold = m_average->font();
    bold.setBold(true);
    m_count->setFont(bold);
    m_average->setFont(bold);
    al->addWidget(m_from);
    al->addWidget(new QLabel(QStringLiteral("-"), attendance));
    al->addWidget(m_to);
    al->addWidget(run);
    al->addSpacing(12);
    al->addWidget(new QLabel(QStringLiteral("Giriş Sayısı :"), attendance));
    al->addWidget(m_count);
    al->addSpacing(12);
    al->addWidget(new QLabel(QStringLiteral("Ortalama :"), attendance));
    al->addWidget(m_average);
    al->addStretch(1);
    l->addWidget(attendance);
    connect(run, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { calculate(); }); });
}

// Takes kVisitEntry or kVisitExit and does nothing while the row set is closed. The card's
// GIRISMESAJ is passed along for the new visit, and the attendance is counted again afterwards
// because the new row may fall within the chosen days.
void VisitsTab::addVisit(const QString& kind)
{
    if (!rows()->isActive())
        return;
    AddVisit(*rows(), card().memberId(), kind, card().card()->value(QStringLiteral("GIRISMESAJ")), appClock().now());
    calculate();
}

// With no member or no database the count is 0 and the labels are still written, so figures of the
// member shown before do not linger. The average's text is made from the same count and the same
// two days.
void VisitsTab::calculate()
{
    const QVariant member = card().memberId();
    const int n = member.isNull() || !card().database() ? 0
                                                         : CountEntries(*card().database(), member, m_from->date(),
                                                                        m_to->date());
    m_count->setText(QString::number(n));
    m_average->setText(AttendanceText(n, m_from->date(), m_to->date()));
}

void VisitsTab::selectRows(TDDSet& rows, const QVariant& uyeId) { SelectMemberVisits(rows, uyeId); }

void VisitsTab::showMember()
{
    // openRows must stay on the left: it loads the member's rows, and && would skip it for a user
    // without the insert right if the operands were swapped. Such a user sees the visits with both
    // buttons disabled.
    const bool adding = openRows() && card().canInsert();
    m_entry->setEnabled(adding);
    m_exit->setEnabled(adding);
    // Runs whether or not the rows opened, since calculate copes with a missing member by itself.
    IgnoreAbort([this] { calculate(); });
}

} // namespace morvian
