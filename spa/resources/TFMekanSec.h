#pragma once
// "Mekan Seç": the floating room picker of the agenda. One window, made on
// first use: the rooms paired with the current item's service and with the
// therapist of the column under the mouse, as cards. A double click puts
// the appointment into the room, asking first when the room is full.
// Translucent while the mouse is outside it.
#include "SpaAgendaContext.h"
#include "framework/TFormML.h"

class QLabel;

namespace morvian {

class RoomCardList;

class TFMekanSec : public TFormML {
    Q_OBJECT
public:
    static constexpr int kOutsideAlpha = 100;   // of 255, while the mouse is outside

    // Shows the picker for the agenda's current item (made when missing).
    static TFMekanSec* ShowForm(spa::SpaAgendaContext& context, QWidget* parent = nullptr);
    static void HideForm();
    static void CloseForm();
    static TFMekanSec* instance();

    QLabel* LUye = nullptr;       // the member
    QLabel* LHizmet = nullptr;    // the service
    RoomCardList* Cards = nullptr;

    // Puts the focused appointment into the room.
    void AssignRoom(int roomId);
    // Follows a sale dragged over the agenda: to the left edge of its cell.
    void MoveToCellLeft(int globalX);
    bool translucent() const { return m_translucent; }
    int serviceParam() const { return m_service; }
    int staffParam() const { return m_staff; }

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    explicit TFMekanSec(QWidget* parent);
    void refresh(spa::SpaAgendaContext& context);
    void setTranslucent(bool on);

    spa::SpaAgendaContext* m_context = nullptr;
    int m_service = -1;
    int m_staff = -1;
    bool m_translucent = false;
};

} // namespace morvian
