/*
 * Reads the hotel's guests, stays and folios from its own database and posts spa charges and bills
 * there. The connection is opened at the first call that needs it and kept for the next ones.
 * Queries run through read, which calls open, executes the SQL and hands a failure to refused;
 * nextBillNumber does the same steps itself around NextCounter. The outcome is left in m_last,
 * which tells an empty answer from a failed one when a method returns no value.
 */
#include "HotelGateway.h"

#include "core/DataFolder.h"
#include "core/Dialect.h"
#include "core/LikePattern.h"
#include "core/QueryOps.h"
#include "core/Secrets.h"
#include "core/SqlText.h"
#include "core/Session.h"
#include "core/TMorvianDB.h"
#include "core/TurkishText.h"

#include <QFileInfo>
#include <QStringList>
#include <QUuid>

namespace morvian::spa {

namespace {

// A desk must hear soon that the hotel cannot be reached.
constexpr int kConnectSeconds = 5;

// Text that cannot be unsealed comes back empty, which the callers treat the same as no connection
// string.
QString unsealed(const QVariant& stored)
{
    return Secrets::unseal(stored.toString()).value_or(QString()).trimmed();
}

} // namespace

// The branch's string is looked up once, here; open works from that copy.
HotelGateway::HotelGateway(TMorvianDB& company) : HotelGateway(company, connectionStringOf(company)) {}

HotelGateway::HotelGateway(TMorvianDB& company, const QString& connectionString)
    : m_company(company), m_cs(connectionString.trimmed())
{
}

HotelGateway::~HotelGateway() = default;

QString HotelGateway::notConfiguredMessage()
{
    return QStringLiteral("Lütfen daha önce Kurulum menüsünden Otel Veritabanınızı seçin!");
}

// The session's own branch comes first, and the other branches count only if it has no usable
// string. An empty result later makes open report NotConfigured.
QString HotelGateway::connectionStringOf(TMorvianDB& company)
{
    if (!company.tableExists(QStringLiteral("SUBELER")))
        return {};
    const Session* session = company.session();
    if (session && !session->BranchId.isEmpty()) {
        const SqlResult own = company.exec(QStringLiteral("SELECT HOTELCONNSTR FROM SUBELER WHERE SUBEID = ?"),
                                           {session->BranchId.toInt()});
        const QString cs = unsealed(own.first());
        if (!cs.isEmpty())
            return cs;
    }
    // A branch without its own: the greatest of all branches, as the desk
    // has always done.
    const SqlResult all = company.exec(QStringLiteral("SELECT HOTELCONNSTR FROM SUBELER WHERE HOTELCONNSTR IS NOT NULL "
                                                      "AND HOTELCONNSTR <> ''"));
    QString best;
    for (const QVariantList& row : all.rows) {
        const QString cs = unsealed(row.value(0));
        // Compared here and not in the query because the column holds sealed text, whose order
        // says nothing about the strings inside. best starts empty, so a row that does not unseal
        // can never win.
        if (cs > best)
            best = cs;
    }
    return best;
}

// Makes sure there is a live connection and records the result in m_last. Calling it again is
// cheap while the connection holds. Success clears m_last, so an earlier failure does not linger.
HotelResult HotelGateway::open()
{
    // refused clears m_opened after a lost connection, so the next call goes past this test and
    // connects anew even if the old object still counts as open.
    if (m_opened && m_db && m_db->isOpen()) {
        m_last = {};
        return m_last;
    }
    if (m_cs.isEmpty()) {
        m_last = {HotelStatus::NotConfigured, notConfiguredMessage()};
        return m_last;
    }
    ConnectionString cs = ConnectionString::parse(m_cs);
    if (cs.isSqlite()) {
        // A hotel file that is not there is a hotel that cannot be reached,
        // not one to create empty.
        const QString file = cs.value(QStringLiteral("file"));
        // A relative file name is looked for in the data folder.
        const QString path = QFileInfo(file).isAbsolute() ? file : DataFolder::path(file);
        if (!QFileInfo::exists(path)) {
            m_last = {HotelStatus::Unreachable, QStringLiteral("Otel veritabanına ulaşılamıyor: %1").arg(path)};
            return m_last;
        }
    } else {
        // Replaces any timeout in the configured string, but only in this local copy.
        cs.set(QStringLiteral("timeout"), QString::number(kConnectSeconds));
    }
    // A fresh name for each attempt: on a reconnect the new object is built before the assignment
    // destroys the old one, so for a moment both exist and a fixed name would be in use twice.
    m_db = std::make_unique<TMorvianDB>(QStringLiteral("HOTEL-") + QUuid::createUuid().toString(QUuid::Id128));
    m_db->bindDesk(m_company.session(), m_company.settingsCache(), &m_company.settingsHome());
    m_db->setConnectionString(cs);
    if (!m_db->open()) {
        // The message is taken before the reset, which destroys the object that holds it.
        m_last = {HotelStatus::Unreachable,
                  QStringLiteral("Otel veritabanına ulaşılamıyor: %1").arg(m_db->lastError().message)};
        m_db.reset();
        return m_last;
    }
    m_opened = true;
    m_last = {};
    return m_last;
}

// The gateway keeps ownership. A reconnect replaces the object, so ask for the pointer each time
// instead of storing it.
TMorvianDB* HotelGateway::connection()
{
    return open().ok() ? m_db.get() : nullptr;
}

// Sorts an error into hotel gone or statement refused. Only a lost connection or a timeout forces
// a reconnect; after a refused statement the connection stays in use. m_db itself is left in place
// until the next open replaces it.
void HotelGateway::refused(const SqlError& e)
{
    if (e.kind == SqlErrorClass::LostConnection || e.kind == SqlErrorClass::Timeout) {
        m_last = {HotelStatus::Unreachable, QStringLiteral("Otel veritabanına ulaşılamıyor: %1").arg(e.message)};
        m_opened = false;
    } else {
        m_last = {HotelStatus::Refused, QStringLiteral("Otel veritabanı işlemi reddetti: %1").arg(e.message)};
    }
}

SqlResult HotelGateway::read(const QString& sql, const QVariantList& binds)
{
    SqlResult r;
    if (!open().ok()) {
        // Every failure to open becomes LostConnection in the result, a missing configuration
        // included; the status in m_last keeps them apart.
        r.error = {SqlErrorClass::LostConnection, {}, m_last.message};
        return r;
    }
    r = m_db->exec(sql, binds);
    if (!r.ok())
        refused(r.error);
    return r;
}

// True means that the statement ran, not that it changed a row.
bool HotelGateway::write(const QString& sql, const QVariantList& binds)
{
    const SqlResult r = read(sql, binds);
    return r.ok();
}

SqlResult HotelGateway::stockList()
{
    return read(QStringLiteral("SELECT STOKID, GRUP, KODU, ADI FROM STOK WHERE TURU = 'MAMUL' ORDER BY ADI"));
}

// The search finds a room by its exact number, or a guest by a part of the first name or surname.
// A blank search lists everyone in house.
SqlResult HotelGateway::guestsInHouse(const QString& search)
{
    QString sql = QStringLiteral("SELECT KNO, MID, KISI, ODANO, AD, SOYAD, SIRA, CITARIHI, COUTTARIHI, KODU AS ACENTA, "
                                 "UYRUK, CINSIYETI, GRUP, VNO FROM QFO4_REZKISI WHERE DURUM = 'I'");
    QVariantList binds;
    if (!search.trimmed().isEmpty()) {
        // The dialect belongs to the connection, and m_db can be null until open has succeeded.
        if (!open().ok())
            return read(sql);
        const Dialect& d = m_db->dialect();
        // Pattern and columns are both put in upper case, so the case typed does not matter.
        const QString pattern = containsPattern(turkishUpper(search.trimmed()));
        sql += QStringLiteral(" AND (ODANO = ? OR %1 LIKE ?%3 OR %2 LIKE ?%3)")
                   .arg(d.upperExpr(QStringLiteral("AD")), d.upperExpr(QStringLiteral("SOYAD")), likeEscapeClause());
        binds << search.trimmed() << pattern << pattern;
    }
    return read(sql + QStringLiteral(" ORDER BY ODANO, AD, SOYAD"), binds);
}

// When several rows carry the room, the highest KNO is taken. No value means either no row or a
// failed query.
std::optional<int> HotelGateway::stayOfRoom(const QString& room)
{
    const SqlResult r = read(QStringLiteral("SELECT KNO FROM CIN WHERE ODANO = ? ORDER BY KNO DESC LIMIT 1"), {room});
    if (!r.ok() || r.isEmpty())
        return std::nullopt;
    return r.first().toInt();
}

// No value means that the hotel could not answer, which must not be read as "not in house". An
// unknown stay gives false.
std::optional<bool> HotelGateway::stayInHouse(int stay)
{
    const SqlResult r = read(QStringLiteral("SELECT DURUM FROM RES WHERE KNO = ?"), {stay});
    if (!r.ok())
        return std::nullopt;
    return !r.isEmpty() && r.first().toString() == QLatin1String("I");
}

// Goes from the folio line to its stay through FOLYONO; a line that no longer exists gives false,
// as an unknown stay does.
std::optional<bool> HotelGateway::folioStayInHouse(int folioCounter)
{
    const SqlResult r = read(
        QStringLiteral("SELECT DURUM FROM RES WHERE KNO IN (SELECT FOLYONO FROM FOLYOISL WHERE COUNTER = ?)"),
        {folioCounter});
    if (!r.ok())
        return std::nullopt;
    return !r.isEmpty() && r.first().toString() == QLatin1String("I");
}

std::optional<QDate> HotelGateway::programDate()
{
    const SqlResult r = read(QStringLiteral("SELECT TARIH FROM PTARIH"));
    if (!r.ok() || r.isEmpty())
        return std::nullopt;
    return Dialect::dateTimeFromDb(r.first()).date();
}

SqlResult HotelGateway::departments(const QString& kind)
{
    return read(QStringLiteral("SELECT KODU, ADI FROM DEPART WHERE TUR = ? ORDER BY KODU"), {kind});
}

SqlResult HotelGateway::folioLines(const QList<int>& counters)
{
    // An IN list cannot be portably empty, so a query that matches nothing stands in. It still
    // goes through read, so the caller learns whether the hotel can be reached.
    if (counters.isEmpty())
        return read(QStringLiteral("SELECT * FROM QFO4_FOLYOISL WHERE 1 = 0"));
    QVariantList binds;
    for (int c : counters)
        binds << c;
    return read(QStringLiteral("SELECT * FROM QFO4_FOLYOISL WHERE COUNTER IN (%1) ORDER BY COUNTER")
                    .arg(placeholders(counters.size())),
                binds);
}

// Finds a posted charge again by the agenda id that insertFolioLine stores in ADISYON.
std::optional<int> HotelGateway::folioLineOf(int stay, int agendaId)
{
    const SqlResult r =
        read(QStringLiteral("SELECT COUNTER FROM FOLYOISL WHERE FOLYONO = ? AND ADISYON = ?"), {stay, agendaId});
    if (!r.ok() || r.isEmpty())
        return std::nullopt;
    return r.first().toInt();
}

std::optional<int> HotelGateway::insertFolioLine(const FolioLine& l)
{
    if (!open().ok())
        return std::nullopt;
    const QString sql = QStringLiteral(
        "INSERT INTO FOLYOISL (GELIRGRUBU, FOLYONO, ILKKNO, DEPT, BORC, DOVIZTUTAR, DOVIZKODU, INDTUTAR, IADE, TARIH, "
        "ADISYON, KISINO, SAAT, YIYECEK, ICECEK, YETKILI, ENO, NOTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, "
        "?, ?, ?) RETURNING COUNTER");
    // The binds follow the column order. YIYECEK and ICECEK are literal zeros in the SQL, so
    // nothing is bound for them between time and user. An empty currency is posted as TL, and the
    // note is cut to 50 characters. The returned COUNTER is the key that folioLines and
    // deleteFolioLine take.
    const SqlResult r =
        read(sql, {l.revenueGroup, l.folio, l.firstStay, l.department, l.debit.toDbValue(), l.foreignAmount.toDbValue(),
                   l.currency.isEmpty() ? QStringLiteral("TL") : l.currency, l.discount.toDbValue(), l.refund, Dialect::toDb(l.date),
                   l.agendaId, l.persons, l.time, l.user, l.billNumber, l.note.left(50)});
    if (!r.ok() || r.isEmpty())
        return std::nullopt;
    return r.first().toInt();
}

bool HotelGateway::deleteFolioLine(int folioCounter, int agendaId)
{
    if (!open().ok())
        return false;
    // Both keys must match, so a counter belonging to another agenda item deletes nothing. That
    // case returns false just as an error does.
    const SqlResult r =
        read(QStringLiteral("DELETE FROM FOLYOISL WHERE COUNTER = ? AND ADISYON = ?"), {folioCounter, agendaId});
    return r.ok() && r.rowsAffected > 0;
}

std::optional<int> HotelGateway::nextBillNumber()
{
    if (!open().ok())
        return std::nullopt;
    const int n = NextCounter(*m_db, QStringLiteral("ADISYON"));
    // NextCounter does not run through read, so its failure is passed to refused by hand. A
    // counter of 42 gives bill number 1000042.
    if (n <= 0) {
        refused(m_db->lastError());
        return std::nullopt;
    }
    return n + 1000000;
}

bool HotelGateway::insertBill(const PosBill& b)
{
    const QVariant at = Dialect::toDb(b.openedAt);
    // Opening and closing time are bound to the same moment, and the customer's name goes into
    // both MUSTERIADI and MODAADI. Neither this nor insertBillLine starts a transaction, so a
    // caller that wants the bill and its lines together or not at all has to hold one.
    return write(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, KSAATI, GARSONKODU, "
                                "YETKILIKODU, TUR, MUSTERIADI, MKNO, MODANO, MODAADI) VALUES (?, ?, 'SPA', ?, ?, ?, "
                                "'SPA', 'SPA', 'SATIS', ?, ?, ?, ?)"),
                 {b.number, b.department.trimmed(), Dialect::toDb(b.date), at, at, b.customer, b.stay, b.room,
                  b.customer});
}

bool HotelGateway::insertBillLine(const PosBillLine& l)
{
    // FISCOUNTER ties the line to its bill, so l.bill has to be the number given to insertBill.
    return write(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, GARSONKODU) "
                                "VALUES (?, ?, ?, ?, 'SPA')"),
                 {l.bill, l.stockId, l.quantity, l.unitPrice.toDbValue()});
}

} // namespace morvian::spa
