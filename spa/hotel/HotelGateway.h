#pragma once
// The one way to the hotel's front-office and point-of-sale databases,
// which belong to another program. The connection comes from the branch's
// sealed connection string (the session's branch first, else the greatest
// of all branches); every read and write the spa makes there is named here,
// and each says plainly when the hotel is not configured, cannot be reached
// (within five seconds) or refuses. No window or other service writes hotel
// SQL.
#include "core/Money.h"
#include "core/SqlResult.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

enum class HotelStatus { Ok, NotConfigured, Unreachable, Refused };

struct HotelResult {
    HotelStatus status = HotelStatus::Ok;
    QString message;   // for the desk; empty when Ok
    bool ok() const { return status == HotelStatus::Ok; }
};

// A charge or payment line of a guest's folio (FOLYOISL).
struct FolioLine {
    QString revenueGroup;   // GELIRGRUBU
    int folio = 0;          // FOLYONO: the stay
    int firstStay = 0;      // ILKKNO
    QString department;     // DEPT
    Money debit;            // BORC
    Money foreignAmount;    // DOVIZTUTAR
    QString currency;       // DOVIZKODU
    Money discount;         // INDTUTAR
    QString refund;         // IADE: "E" or empty
    QDate date;             // TARIH: the hotel's program date
    int agendaId = 0;       // ADISYON: the spa row the line was written for
    int persons = 1;        // KISINO
    QString time;           // SAAT "HH:MM:SS"
    QString user;           // YETKILI
    QString billNumber;     // ENO
    QString note;           // NOTE, at most 50 characters
};

// A point-of-sale bill (ADISYON) and its lines (ADSSATIR).
struct PosBill {
    int number = 0;          // FISCOUNTER
    QString department;      // DEPKODU
    QDate date;
    QDateTime openedAt;
    QString customer;        // MUSTERIADI / MODAADI
    int stay = 0;            // MKNO: the stay number
    QString room;            // MODANO
};
struct PosBillLine {
    int bill = 0;
    int stockId = 0;
    int quantity = 1;
    Money unitPrice;
};

class HotelGateway {
public:
    // The hotel of the company connection's session.
    explicit HotelGateway(TMorvianDB& company);
    // A hotel named by its connection string (sealed password inside).
    HotelGateway(TMorvianDB& company, const QString& connectionString);
    ~HotelGateway();
    HotelGateway(const HotelGateway&) = delete;
    HotelGateway& operator=(const HotelGateway&) = delete;

    // The session branch's HOTELCONNSTR, else the greatest of all
    // branches; empty when none is set. Unsealed.
    static QString connectionStringOf(TMorvianDB& company);
    static QString notConfiguredMessage();

    // Connects (once); the result says why not.
    HotelResult open();
    const HotelResult& lastResult() const { return m_last; }
    // The connection itself, for a write that spans both databases.
    TMorvianDB* connection();

    // ---- reads
    // The point of sale's finished goods: STOKID, GRUP, KODU, ADI by name.
    SqlResult stockList();
    // In-house guests (QFO4_REZKISI, DURUM 'I') by room and name; a search
    // text finds the room number or a part of the name or surname.
    SqlResult guestsInHouse(const QString& search = QString());
    // The stay (CIN.KNO) of a room, e.g. the cash folio's room "T9999".
    std::optional<int> stayOfRoom(const QString& room);
    // Whether a stay is in house (RES.DURUM 'I').
    std::optional<bool> stayInHouse(int stay);
    // Whether the stay a folio line belongs to is in house.
    std::optional<bool> folioStayInHouse(int folioCounter);
    // The hotel's program date (PTARIH).
    std::optional<QDate> programDate();
    // Departments of a kind ('A' payments, 'B' revenues): KODU, ADI.
    SqlResult departments(const QString& kind);
    // Folio lines (QFO4_FOLYOISL) by their counters.
    SqlResult folioLines(const QList<int>& counters);
    // The counter of the line already written for a spa row on a stay.
    std::optional<int> folioLineOf(int stay, int agendaId);

    // ---- writes (each one statement; a caller that writes several opens a
    // transaction on connection())
    std::optional<int> insertFolioLine(const FolioLine& line);
    // Deletes the line written for the spa row; true when one was deleted.
    bool deleteFolioLine(int folioCounter, int agendaId);
    // The next point-of-sale bill number: the hotel's counter "ADISYON"
    // plus 1000000.
    std::optional<int> nextBillNumber();
    bool insertBill(const PosBill& bill);
    bool insertBillLine(const PosBillLine& line);

private:
    SqlResult read(const QString& sql, const QVariantList& binds = {});
    bool write(const QString& sql, const QVariantList& binds);
    void refused(const SqlError& e);

    TMorvianDB& m_company;
    QString m_cs;
    std::unique_ptr<TMorvianDB> m_db;
    HotelResult m_last;
    bool m_opened = false;
};

} // namespace morvian::spa
