/*
 * Reads the agenda's settings and rows from the database and turns the rows into items for the
 * planner. loadAgenda fetches a span of days together with names and amounts; plannerItems then
 * picks one day from those rows and puts each into the column of its resource, without another
 * query. displayText and stateColour also need nothing but a loaded row. Settings are stored as
 * text, so they are parsed here, and what happens to unreadable text differs from one setting to
 * the next.
 */
#include "AgendaLoad.h"

#include "core/Dialect.h"
#include "core/Settings.h"
#include "core/TMorvianDB.h"
#include "spa/resources/SpaProducts.h"

namespace morvian::spa {

namespace {

// Tries the form with seconds, then the one without, and finally the default. The default is cut
// to five characters first, so "07:00:00" parses as 07:00; a stored "25:00" fails both forms and
// gives that same 07:00.
QTime timeSetting(TMorvianDB& db, const QString& key, const QString& def)
{
    const QString v = ReadConfigStr(db, QStringLiteral("Ajanda"), key, def).trimmed();
    QTime t = QTime::fromString(v, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(v, QStringLiteral("HH:mm"));
    return t.isValid() ? t : QTime::fromString(def.left(5), QStringLiteral("HH:mm"));
}

// Only the text "1" switches a flag on; an empty text or "2" counts as off.
bool flag(TMorvianDB& db, const QString& section, const QString& key, const QString& def)
{
    return ReadConfigStr(db, section, key, def).trimmed() == QLatin1String("1");
}

} // namespace

AgendaSettings readAgendaSettings(TMorvianDB& db)
{
    AgendaSettings s;
    s.dayStart = timeSetting(db, QStringLiteral("Başlama Saati"), QStringLiteral("07:00:00"));
    s.dayEnd = timeSetting(db, QStringLiteral("Bitiş Saati"), QStringLiteral("22:00"));
    // Text that is not a whole number becomes 0 here, not the default of 4.
    s.time.lockedHours =
        ReadConfigStr(db, QStringLiteral("Ajanda"), QStringLiteral("Degistirilemeyecek saat periodu"), QStringLiteral("4"))
            .trimmed()
            .toInt();
    // Compared with "0" and not read through flag(), so anything else, even an empty text, leaves
    // the ban on past days in force. toFolio and posBills below follow the same rule.
    s.time.pastForbidden =
        ReadConfigStr(db, QStringLiteral("Ajanda"), QStringLiteral("Gecmis Gunlere Planlama Yapilamaz"), QStringLiteral("1"))
            .trimmed()
        != QLatin1String("0");
    s.loginBeforeSale = flag(db, QStringLiteral("Ajanda"), QStringLiteral("Siparis eklemeden once kullanici girisi"),
                             QStringLiteral("0"));
    s.loginBeforePlanning = flag(db, QStringLiteral("Ajanda"),
                                 QStringLiteral("Rezervasyon yapmadan once kullanici girisi"), QStringLiteral("0"));
    s.toFolio = ReadConfigStr(db, QStringLiteral("SPA"), QStringLiteral("Islemleri Folyoya Gonder"), QStringLiteral("0"))
                    .trimmed()
                != QLatin1String("0");
    s.posBills = ReadConfigStr(db, QStringLiteral("SPA"), QStringLiteral("Tahsilat pos programından yapılır"),
                               QStringLiteral("0"))
                     .trimmed()
                 != QLatin1String("0");
    const QString kinds = ReadConfigStr(db, QStringLiteral("SPA"), QStringLiteral("Kapalı Zaman Türleri"),
                                        QStringLiteral("Yemek;Maazeret;Off"));
    // Empty parts are dropped, so "Yemek;;Off" gives two kinds. The parts are not trimmed, so a
    // space after a semicolon stays in the name.
    s.closedKinds = kinds.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const int perPage = ReadConfigStr(db, QStringLiteral("SPA"), QStringLiteral("Sayfada Gösterilecek Görevli Sayısı"),
                                      QStringLiteral("5"))
                            .trimmed()
                            .toInt();
    // Zero, a negative number and unreadable text all end up as 5, so a page has at least one
    // column.
    s.columnsPerPage = perPage > 0 ? perPage : 5;
    s.rateKind = priceRateKind(db);
    s.autoCaption = flag(db, QStringLiteral("Rezervasyon"), QStringLiteral("Bilgiyi Otomatik Olustur"), QStringLiteral("1"));
    s.caption.name = flag(db, QStringLiteral("Rezervasyon"), QStringLiteral("AdiSoyadi Goster"), QStringLiteral("1"));
    s.caption.message = flag(db, QStringLiteral("Rezervasyon"), QStringLiteral("Mesajı Goster"), QStringLiteral("1"));
    s.caption.service = flag(db, QStringLiteral("Rezervasyon"), QStringLiteral("Hizmeti Goster"), QStringLiteral("1"));
    s.caption.room = flag(db, QStringLiteral("Rezervasyon"), QStringLiteral("Yeri Goster"), QStringLiteral("1"));
    s.caption.staff = flag(db, QStringLiteral("Rezervasyon"), QStringLiteral("Gorevliyi Goster"), QStringLiteral("1"));
    return s;
}

// Rows are chosen by START alone. Unplanned items have none and stay out, and so does an item that
// began before first, even if it runs into the span. withoutPrivate also drops rows whose OPS is
// not 0. Left joins keep rows that have no member, service or room, such as closed blocks; their
// names come back empty.
QList<AgendaRow> loadAgenda(TMorvianDB& db, const QDate& first, const QDate& last, bool withoutPrivate, int rateKind,
                            SqlError* error)
{
    const Dialect& d = db.dialect();
    // The local amount at the rate of the sale's day; the running number
    // counts the member's rows up to this one.
    const QString sql = QStringLiteral(
        "SELECT A.ID, A.START, A.FINISH, A.DURUM, A.OPTIONS, A.LOCATION, A.CAPTION, A.MESSAGE, A.GOREVLIID, "
        "A.GOREVLIID2, A.MEKANID, A.ALETID, A.HIZMETID, A.UYEID, H.HIZMETADI, G.GOREVLIADI, M.MEKANADI, L.ALETADI, "
        "U.ADI || ' ' || U.SOYADI, U.KARTNO, U.VIP, A.DOVIZTUTAR, A.DOVIZKODU, "
        "COALESCE(A.DOVIZTUTAR * FNGET_KUR(COALESCE(A.ISLEMTARIH, A.START), A.DOVIZKODU, %1), 0), "
        "(SELECT COUNT(*) FROM AJANDA N WHERE N.UYEID = A.UYEID AND N.ID <= A.ID), U.CIN, U.COUT, A.EVRAKNO, "
        "A.ADSTARIH, A.FOLYOCOUNTER "
        "FROM AJANDA A LEFT JOIN KRHIZMET H ON H.HIZMETID = A.HIZMETID LEFT JOIN KRGOREVLI G ON G.GOREVLIID = A.GOREVLIID "
        "LEFT JOIN KRMEKAN M ON M.MEKANID = A.MEKANID LEFT JOIN KRALET L ON L.ALETID = A.ALETID "
        "LEFT JOIN UYEKART U ON U.UYEID = A.UYEID "
        "WHERE A.START >= ? AND A.START < ? AND COALESCE(A.DURUM, 0) <> 9%2 ORDER BY A.ID")
                            .arg(rateKind)
                            .arg(withoutPrivate ? QStringLiteral(" AND COALESCE(A.OPS, 0) = 0") : QString());
    Q_UNUSED(d);
    // The upper bound is the day after last and is exclusive, so the whole of last is included: a
    // span from the 1st to the 7th binds the 1st and the 8th.
    const SqlResult r = db.exec(sql, {Dialect::toDb(first), Dialect::toDb(last.addDays(1))});
    if (error)
        *error = r.error;
    QList<AgendaRow> rows;
    // Values are taken by position, so the indexes below must follow the SELECT list; a column
    // added in its middle shifts all those after it.
    for (const QVariantList& v : r.rows) {
        AgendaRow a;
        a.id = v.value(0).toInt();
        a.start = Dialect::dateTimeFromDb(v.value(1));
        a.finish = Dialect::dateTimeFromDb(v.value(2));
        a.state = v.value(3).toInt();
        a.closed = v.value(4).toInt() == kClosedBlock;
        a.location = v.value(5).toString();
        a.caption = v.value(6).toString();
        a.message = v.value(7).toString();
        a.staff = v.value(8).toInt();
        a.secondStaff = v.value(9).toInt();
        a.room = v.value(10).toInt();
        a.equipment = v.value(11).toInt();
        a.service = v.value(12).toInt();
        a.member = v.value(13).toInt();
        a.serviceName = v.value(14).toString();
        a.staffName = v.value(15).toString();
        a.roomName = v.value(16).toString();
        a.equipmentName = v.value(17).toString();
        // The query joins first name and surname with a space, which is left at the edge when one
        // of them is empty.
        a.memberName = v.value(18).toString().trimmed();
        a.cardNo = v.value(19).toString();
        a.vip = v.value(20).toInt() == 1;
        a.foreignAmount = Money::fromVariant(v.value(21)).value_or(Money());
        a.currency = v.value(22).toString();
        // Rounded only after the amount has been multiplied by the rate. A missing amount or rate
        // gives zero through the COALESCE in the query.
        a.localAmount = Money::fromVariant(v.value(23)).value_or(Money()).roundedToCents();
        // For a member with rows 3, 8 and 12, row 8 gets number 2. The count has no state filter,
        // so deleting an item does not renumber the later ones. A row without a member gets 0.
        a.runningNumber = v.value(24).toInt();
        a.stayIn = Dialect::dateTimeFromDb(v.value(25)).date();
        a.stayOut = Dialect::dateTimeFromDb(v.value(26)).date();
        a.billNumber = v.value(27).toString();
        a.billed = !v.value(28).isNull();
        a.folio = v.value(29).toInt();
        rows << a;
    }
    return rows;
}

// closed is tested first because a block is stored with a state too. An unlisted state gives a
// default QColor, whose isValid() is false.
QColor stateColour(const AgendaRow& row)
{
    if (row.closed)
        return QColor(145, 182, 173);
    switch (row.state) {
    case Tentative: return QColor(255, 0, 0);
    case Confirmed: return QColor(0, 0, 255);
    case Cancelled: return QColor(0, 128, 0);
    case Started: return QColor(128, 128, 128);
    case Finished: return QColor(128, 0, 128);
    default: return QColor();
    }
}

// A closed block has no member to name, so it shows the kind that addClosedTime put into LOCATION,
// or a general label when that is empty.
QString displayText(const AgendaRow& row)
{
    if (row.closed)
        return row.location.isEmpty() ? QStringLiteral("Kapalı Zaman") : row.location;
    return row.memberName + QStringLiteral(" - ") + row.cardNo + row.message + row.caption;
}

// The position of an id in columnIds is its column number. With columns {3, 5}, a row with staff 3
// and second therapist 5 yields two items of the same id, in columns 0 and 1. A row whose
// resources are not among the columns yields none.
QList<PlannerItem> plannerItems(const QList<AgendaRow>& rows, const QDate& day, Grouping g, const QList<int>& columnIds)
{
    QList<PlannerItem> items;
    for (const AgendaRow& a : rows) {
        // An item belongs to the day it starts on; one that runs past midnight is not repeated on
        // the next day.
        if (a.start.date() != day)
            continue;
        QList<int> resources;
        switch (g) {
        case Grouping::Staff: resources = {a.staff, a.secondStaff}; break;
        case Grouping::Room: resources = {a.room}; break;
        case Grouping::Equipment: resources = {a.equipment}; break;
        }
        // Items carry a time without a date, so an end on a later day is cut to 23:59:59.
        // Otherwise a booking from 23:00 to 01:00 would end before it starts.
        const QTime finish = a.finish.date() > day ? QTime(23, 59, 59) : a.finish.time();
        for (int r : resources) {
            // An unset resource is 0 and is ruled out before the search; indexOf gives -1 for one
            // that has no column here.
            const int column = r > 0 ? int(columnIds.indexOf(r)) : -1;
            if (column < 0)
                continue;
            PlannerItem it;
            it.id = a.id;
            it.column = column;
            it.start = a.start.time();
            it.finish = finish;
            it.text = displayText(a);
            it.closed = a.closed;
            // The same test by which applyChange refuses a row, so the two have to be changed
            // together.
            it.locked = a.state >= Started || a.folio != 0;
            items << it;
        }
    }
    return items;
}

} // namespace morvian::spa
