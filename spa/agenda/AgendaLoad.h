#pragma once
// What the planner shows: the agenda rows that start in the days shown,
// with their local amount, the member's running number of the item, the
// member's stay dates and the names of what they use; and the window's
// settings with their defaults. Loading never writes.
#include "AgendaRules.h"
#include "PlannerInteraction.h"
#include "core/Money.h"
#include "core/SqlError.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

struct AgendaSettings {
    QTime dayStart{7, 0};            // "Ajanda"/"Başlama Saati"
    QTime dayEnd{22, 0};             // "Ajanda"/"Bitiş Saati"
    TimeRules time{4, true};         // "Degistirilemeyecek saat periodu", "Gecmis Gunlere Planlama Yapilamaz"
    bool loginBeforeSale = false;    // "Siparis eklemeden once kullanici girisi"
    bool loginBeforePlanning = false; // "Rezervasyon yapmadan once kullanici girisi"
    bool toFolio = false;            // "SPA"/"Islemleri Folyoya Gonder" not "0"
    bool posBills = false;           // "SPA"/"Tahsilat pos programından yapılır" not "0"
    QStringList closedKinds{QStringLiteral("Yemek"), QStringLiteral("Maazeret"), QStringLiteral("Off")};
    int columnsPerPage = 5;          // "Sayfada Gösterilecek Görevli Sayısı"
    int rateKind = 3;                // "Dovizli Fiyatta Kur Tipi"
    bool autoCaption = true;         // "Rezervasyon"/"Bilgiyi Otomatik Olustur"
    CaptionParts caption;
};
AgendaSettings readAgendaSettings(TMorvianDB& db);

struct AgendaRow {
    int id = 0;
    QDateTime start, finish;
    int state = 0;
    bool closed = false;
    QString location, caption, message;
    int staff = 0, secondStaff = 0, room = 0, equipment = 0, service = 0, member = 0;
    QString serviceName, staffName, roomName, equipmentName;
    QString memberName, cardNo;
    bool vip = false;
    Money foreignAmount;
    QString currency;
    Money localAmount;               // TL_TUTAR
    int runningNumber = 0;           // ISLEMADET
    QDate stayIn, stayOut;           // the member card's CIN, COUT
    QString billNumber;              // EVRAKNO
    bool billed = false;             // STATE_: ADSTARIH set
    int folio = 0;
};

// The rows starting in [first, last + 1 day) (a half-open range), all
// states but deleted; without the private ones (OPS 1) when asked.
QList<AgendaRow> loadAgenda(TMorvianDB& db, const QDate& first, const QDate& last, bool withoutPrivate, int rateKind,
                            SqlError* error = nullptr);

// The colour of a row by its state; closed blocks have their own.
QColor stateColour(const AgendaRow& row);
// The display text: member name - card number, then the note and caption.
QString displayText(const AgendaRow& row);
// The planner items of the rows for the columns of a grouping (the ids of
// the resources in column order); a two-therapist row stands in both
// therapists' columns.
QList<PlannerItem> plannerItems(const QList<AgendaRow>& rows, const QDate& day, Grouping g,
                                const QList<int>& columnIds);

} // namespace morvian::spa
