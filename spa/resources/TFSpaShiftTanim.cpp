/*
 * Shows one week of leave and turns planner gestures into database changes. SetWeek is the one
 * place that moves m_monday; it gives the planner its days, staff and hours and then calls Reload
 * for the blocks. AddLeave, ChangeLeave and DeleteLeave write through the context's connection and
 * then reload, so the planner shows what is stored and not what was dragged. The staff is read
 * once in the constructor and shared by the list, the planner and AddLeave.
 */
#include "TFSpaShiftTanim.h"

#include "LeavePlannerView.h"
#include "StaffLeave.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvian {

using namespace spa;

namespace {

// The staff list hands the dragged person's number to the planner.
class StaffList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // The number travels as decimal text next to the list's own drag data: person 42 becomes the
    // two bytes "42". Only the first dragged item counts, and an empty selection adds nothing.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        auto* mime = QListWidget::mimeData(items);
        if (!items.isEmpty())
            mime->setData(LeavePlannerView::kStaffMime, QByteArray::number(items.first()->data(Qt::UserRole).toInt()));
        return mime;
    }
};

} // namespace

TFSpaShiftTanim::TFSpaShiftTanim(QWidget* parent, SpaAgendaContext* context) : TFormML(parent)
{
    setObjectName(QStringLiteral("FSpaShiftTanim"));
    setWindowTitle(QStringLiteral("Personel İzin Tanımları"));
    resize(1180, 640);
    // m_own holds the desk's context for the life of the window and stays empty when the caller
    // passed one. A passed context is not owned and has to outlive the window; the rest of the
    // code uses m_context in both cases.
    if (!context) {
        m_own = std::make_unique<DeskAgendaContext>(FSDM->DB);
        context = m_own.get();
    }
    m_context = context;

    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    BtnOnceki = new QToolButton(this);
    BtnOnceki->setObjectName(QStringLiteral("BtnOnceki"));
    BtnOnceki->setText(QStringLiteral("<<"));
    BtnOnceki->setToolTip(QStringLiteral("Önceki Hafta"));
    BtnSonraki = new QToolButton(this);
    BtnSonraki->setObjectName(QStringLiteral("BtnSonraki"));
    BtnSonraki->setText(QStringLiteral(">>"));
    BtnSonraki->setToolTip(QStringLiteral("Sonraki Hafta"));
    LHafta = new QLabel(this);
    LHafta->setObjectName(QStringLiteral("LHafta"));
    KeepUntranslated(LHafta);   // a number and dates
    QFont bold = LHafta->font();
    bold.setBold(true);
    LHafta->setFont(bold);
    bar->addWidget(BtnOnceki);
    bar->addWidget(LHafta);
    bar->addWidget(BtnSonraki);
    bar->addStretch(1);
    top->addLayout(bar);

    auto* body = new QHBoxLayout;
    LBPersonel = new StaffList(this);
    LBPersonel->setObjectName(QStringLiteral("LBPersonel"));
    KeepUntranslated(LBPersonel);   // names
    LBPersonel->setDragEnabled(true);
    LBPersonel->setDragDropMode(QAbstractItemView::DragOnly);
    LBPersonel->setMaximumWidth(190);
    body->addWidget(LBPersonel);
    Planner = new LeavePlannerView(this);
    body->addWidget(Planner, 1);
    top->addLayout(body, 1);

    connect(BtnOnceki, &QToolButton::clicked, this, [this] { IgnoreAbort([this] { PreviousWeek(); }); });
    connect(BtnSonraki, &QToolButton::clicked, this, [this] { IgnoreAbort([this] { NextWeek(); }); });
    connect(Planner, &LeavePlannerView::staffDropped, this,
            [this](int staff, const QDate& day) { IgnoreAbort([&] { AddLeave(staff, day); }); });
    connect(Planner, &LeavePlannerView::changeRequested, this,
            [this](int id, const QDateTime& a, const QDateTime& b) { IgnoreAbort([&] { ChangeLeave(id, a, b); }); });
    connect(Planner, &LeavePlannerView::deleteRequested, this,
            [this](int id) { IgnoreAbort([&] { DeleteLeave(id); }); });

    // Has to come before SetWeek, which passes m_staff on to the planner.
    m_staff = m_context->outletStaff();
    for (const StaffMember& s : m_staff) {
        auto* item = new QListWidgetItem(s.name, LBPersonel);
        // The number behind the name; mimeData sends it with a drag and Reload looks it up among
        // those on leave.
        item->setData(Qt::UserRole, s.id);
    }
    SetWeek(appClock().today());
}

TFSpaShiftTanim::~TFSpaShiftTanim() = default;

void TFSpaShiftTanim::SetWeek(const QDate& anyDay)
{
    // Any day will do, as the week is kept by its Monday: Wednesday the 15th leads to Monday the
    // 13th, and the label runs to Sunday the 19th.
    m_monday = weekMonday(anyDay);
    // weekNumber follows the ISO rule, so a week beginning on Monday, 30 December already counts
    // as week 1. The number is therefore not tied to the year of the first date shown.
    LHafta->setText(QStringLiteral("%1 (%2 - %3)")
                        .arg(m_monday.weekNumber())
                        .arg(m_monday.toString(QStringLiteral("dd.MM.yyyy")),
                             m_monday.addDays(6).toString(QStringLiteral("dd.MM.yyyy"))));
    // The planner gets its week before Reload hands it the blocks of that week.
    Planner->setWeek(m_monday, m_staff, m_context->dayStart(), m_context->dayEnd());
    Reload();
}

void TFSpaShiftTanim::Reload()
{
    SqlError e;
    const QList<LeaveBlock> blocks = leaveOfWeek(m_context->db(), m_monday, &e);
    if (e.isError())
        ShowError(e.message);
    Planner->setBlocks(blocks);
    const QSet<int> onLeave = staffOnLeave(blocks);
    for (int i = 0; i < LBPersonel->count(); ++i) {
        QListWidgetItem* item = LBPersonel->item(i);
        QFont f = LBPersonel->font();
        // Set both ways for each name, so that one whose last leave was deleted, or who has none
        // in the newly chosen week, goes back to normal type.
        f.setBold(onLeave.contains(item->data(Qt::UserRole).toInt()));
        item->setFont(f);
    }
}

void TFSpaShiftTanim::AddLeave(int staffId, const QDate& day)
{
    // A dropped number must belong to the staff read at the start; any other is ignored. The entry
    // also supplies the name that is stored with the leave.
    const auto person = std::find_if(m_staff.begin(), m_staff.end(), [&](const StaffMember& s) { return s.id == staffId; });
    if (person == m_staff.end())
        return;
    // The hours come from the planner's current geometry, which SetWeek set up from the context's
    // dayStart and dayEnd, so a dropped name covers the working day and not midnight to midnight.
    const auto [start, finish] = Planner->geometryNow().workingDay(day);
    SqlError e;
    if (!addLeave(m_context->db(), staffId, person->name, start, finish, &e))
        ShowError(e.message);
    Reload();
}

// The planner only asks for a move or a new length; the times are written here, and Reload then
// draws the block from the stored row.
void TFSpaShiftTanim::ChangeLeave(int id, const QDateTime& start, const QDateTime& finish)
{
    SqlError e;
    if (!changeLeave(m_context->db(), id, start, finish, &e))
        ShowError(e.message);
    Reload();
}

void TFSpaShiftTanim::DeleteLeave(int id)
{
    // Asked before the delete; a refusal leaves both the stored leave and the planner as they are.
    if (!Confirm(QStringLiteral("Seçili izin silinecektir. Emin misiniz ?")))
        return;
    SqlError e;
    if (!removeLeave(m_context->db(), id, &e))
        ShowError(e.message);
    Reload();
}

} // namespace morvian
