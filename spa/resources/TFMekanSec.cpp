/*
 * Keeps a single picker window alive behind a static guarded pointer and loads it from the agenda
 * context at each ShowForm. Hiding keeps the window with its cards, while CloseForm destroys it,
 * so the next ShowForm builds a new one. The context is stored as a plain pointer for later double
 * clicks, so it must live as long as the window can be used.
 */
#include "TFMekanSec.h"

#include "RoomCardList.h"
#include "RoomCapacity.h"
#include "core/Messages.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace morvian {

using namespace spa;

namespace {

// QPointer turns null by itself when the widget is destroyed, also when its parent does it.
// ShowForm then makes a new window instead of using a dead address.
QPointer<TFMekanSec>& theForm()
{
    static QPointer<TFMekanSec> form;
    return form;
}

} // namespace

TFMekanSec::TFMekanSec(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FMekanSec"));
    setWindowTitle(QStringLiteral("Mekan Seç"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    // Closing the window only hides it, so the instance and the rooms already read are there for
    // the next ShowForm.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(260, 420);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 6);
    LUye = new QLabel(this);
    LUye->setObjectName(QStringLiteral("LUye"));
    LHizmet = new QLabel(this);
    LHizmet->setObjectName(QStringLiteral("LHizmet"));
    for (QLabel* l : {LUye, LHizmet}) {
        KeepUntranslated(l);   // a member's and a service's names
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        top->addWidget(l);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; border: none; }"));
    Cards = new RoomCardList(scroll);
    scroll->setWidget(Cards);
    top->addWidget(scroll, 1);
    connect(Cards, &RoomCardList::roomActivated, this, [this](int room) { IgnoreAbort([&] { AssignRoom(room); }); });
    connect(Cards, &RoomCardList::dragWindow, this, [this](const QPoint& delta) { move(pos() + delta); });
    setTranslucent(true);
}

TFMekanSec* TFMekanSec::instance() { return theForm().data(); }

TFMekanSec* TFMekanSec::ShowForm(SpaAgendaContext& context, QWidget* parent)
{
    // The parent counts only for the call that creates the window; later calls leave the existing
    // one where it is.
    if (!theForm())
        theForm() = new TFMekanSec(parent);
    TFMekanSec* form = theForm();
    form->refresh(context);
    form->show();
    return form;
}

void TFMekanSec::HideForm()
{
    if (theForm())
        theForm()->hide();
}

void TFMekanSec::CloseForm()
{
    if (theForm())
        delete theForm().data();
}

void TFMekanSec::refresh(SpaAgendaContext& context)
{
    m_context = &context;
    const AgendaItem item = context.currentItem();
    LUye->setText(item.memberName);
    LHizmet->setText(item.serviceName);
    const int staff = context.staffUnderMouse();
    // The rooms are read again only for another service or therapist.
    if (item.serviceId != m_service || staff != m_staff) {
        m_service = item.serviceId;
        m_staff = staff;
        SqlError e;
        Cards->setRooms(roomsFor(context.db(), m_service, m_staff, &e));
        if (e.isError())
            ShowError(e.message);
    }
    // Done at each refresh, even when the cards were kept: two appointments with the same service
    // and therapist can be in different rooms.
    Cards->setAssigned(item.roomId);
    Cards->locate(item.roomId);
}

void TFMekanSec::AssignRoom(int roomId)
{
    if (!m_context)
        return;
    // The item is asked for again, as the agenda's focus may have moved since the last refresh. An
    // item without an appointment, or one already in this room, needs no write.
    const AgendaItem item = m_context->currentItem();
    if (item.appointmentId <= 0 || item.roomId == roomId)
        return;
    // Asked before anything is written; a false answer leaves the appointment in its old room and
    // the mark on its old card.
    if (!KapasiteKontrol(m_context->db(), roomId, item.start, item.finish, item.appointmentId))
        return;
    SqlError e;
    if (!m_context->setRoom(item.appointmentId, roomId, &e))
        ShowError(e.message);
    Cards->setAssigned(roomId);
}

void TFMekanSec::MoveToCellLeft(int globalX) { move(globalX, y()); }

void TFMekanSec::setTranslucent(bool on)
{
    m_translucent = on;
    // 100 / 255.0 gives an opacity of about 0.39. The divisor has to be a floating-point number:
    // as integers the division would give 0 and the window would be invisible.
    setWindowOpacity(on ? kOutsideAlpha / 255.0 : 1.0);
}

void TFMekanSec::enterEvent(QEnterEvent* e)
{
    setTranslucent(false);
    TFormML::enterEvent(e);
}

void TFMekanSec::leaveEvent(QEvent* e)
{
    setTranslucent(true);
    TFormML::leaveEvent(e);
}

} // namespace morvian
