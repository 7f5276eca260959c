/*
 * Builds the SQL of the visit and important-days lists, picks their row colours and writes the
 * first rows of two lookup tables. The query functions return text and parameters together and
 * leave running them to the caller, so the order of the parameters must follow the order of the
 * question marks in the text. Dates and times come in as arguments, never from the clock, so the
 * same input gives the same query or colour. SeedStartTables is the one function here that writes.
 */
#include "VisitRules.h"
#include "members/account/MemberBalances.h"
#include "core/TypedFilter.h"

#include "core/Dialect.h"
#include "core/Formats.h"
#include "core/TMorvianDB.h"

#include <QLocale>

namespace morvian {

namespace {

// Day and month as text, such as "05.03" for 5 March of whatever year. A null or unreadable date
// gives an empty string, which equals no real day, so members without the date get no colour. This
// relies on the callers' today being a valid date.
QString dayMonth(const QVariant& v)
{
    const QDateTime dt = Dialect::dateTimeFromDb(v);
    return dt.isValid() ? dt.date().toString(QStringLiteral("dd.MM")) : QString();
}

} // namespace

// Starts from the visits and joins the card with LEFT JOIN, so a visit whose member row is absent
// still appears. The COALESCE calls keep ADISOYADI from turning null when only one of the two
// names is filled.
BoundFilter VisitListQuery(const QDate& today, const BoundFilter& rowFilter)
{
    const BoundFilter balances = MemberBalanceColumns(QStringLiteral("G.UYEID"), today);
    const QString withBalance = QStringLiteral(
        "SELECT G.UYEGELISID, G.UYEID, G.TARIH, G.SAAT, G.CIKISSAAT, G.TIP, G.ANAHTARNO, G.ODANO, G.VIPSTATU, "
        "G.MESAJ, G.UUYELIKID, K.KARTNO, K.TEL, K.CEP, K.DTARIHI, K.EVLILIKT, "
        "COALESCE(K.ADI, '') || ' ' || COALESCE(K.SOYADI, '') AS ADISOYADI, %1 "
        "FROM UYEGELIS G LEFT JOIN UYEKART K ON K.UYEID = G.UYEID WHERE G.CIKISSAAT IS NULL")
                                    .arg(balances.condition);
    if (rowFilter.isEmpty())
        return {withBalance + QStringLiteral(" ORDER BY G.TARIH DESC, G.SAAT DESC, G.UYEGELISID DESC"), balances.params};
    // The filter may name ADISOYADI or a balance column, which are computed in the inner SELECT
    // and cannot be used in its own WHERE; wrapping it as W makes them ordinary columns. The
    // balance parameters go first because their question marks stand in the inner text, ahead of
    // the filter's.
    return {QStringLiteral("SELECT W.* FROM (") + withBalance + QStringLiteral(") W WHERE ") + rowFilter.condition
                + QStringLiteral(" ORDER BY W.TARIH DESC, W.SAAT DESC, W.UYEGELISID DESC"),
            balances.params + rowFilter.params};
}

std::optional<FilterCondition> TypedVisitCondition(const FilterFieldInfo& column, const QString& typed,
                                                   const QDate& today)
{
    // Read as every list's filter row reads a cell; what cannot be read adds
    // no condition.
    return ParseTypedFilter(typed, column, today).condition;
}

VisitColour VisitRowColour(const QVariant& balance, const QVariant& weddingDate, const QVariant& birthDate,
                           const QDate& today)
{
    if (!balance.isNull()) {
        // A balance that Money can read is compared exactly; other values fall back to a double.
        // The test is for not zero, so -20 takes the Debt colour just as 20 does, while null or 0
        // goes on to the date rules.
        const auto m = Money::fromVariant(balance);
        if (m ? !m->isZero() : balance.toDouble() != 0)
            return VisitColour::Debt;
    }
    const QString now = today.toString(QStringLiteral("dd.MM"));
    if (dayMonth(weddingDate) == now)
        return VisitColour::Wedding;
    if (dayMonth(birthDate) == now)
        return VisitColour::Birthday;
    return VisitColour::None;
}

VisitColour ImportantDayColour(const QVariant& weddingDate, const QVariant& birthDate, const QVariant& endDate,
                               const QDate& today)
{
    const QString now = today.toString(QStringLiteral("dd.MM"));
    if (dayMonth(weddingDate) == now)
        return VisitColour::Wedding;
    if (dayMonth(birthDate) == now)
        return VisitColour::Birthday;
    if (dayMonth(endDate) == now)
        return VisitColour::MembershipEnd;
    return VisitColour::None;
}

QStringList ImportantDaysCaptions()
{
    return {QStringLiteral("Üyeliği Bitenler"), QStringLiteral("Üyeliği Bitmek Üzere Olanlar"),
            QStringLiteral("Bugün Yaş Günü Olanlar"), QStringLiteral("Bugün Evlilik Yıldonümü Olanlar")};
}

// Picks a base SELECT by whether VWUYEUYELIK exists, then appends the WHERE of the chosen line.
// Both bases yield UYEBASLAMA and UYEBITIS, as nulls without the view, so readers of the result
// find the same columns either way. The lines that depend on the end date then use 1 = 0, a valid
// query with no rows. missingView may be null.
BoundFilter ImportantDaysQuery(TMorvianDB& db, ImportantDays line, const QDateTime& now, bool* missingView)
{
    const bool hasView = db.viewExists(QStringLiteral("VWUYEUYELIK")) || db.tableExists(QStringLiteral("VWUYEUYELIK"));
    if (missingView)
        *missingView = !hasView;
    const Dialect& d = db.dialect();
    BoundFilter q;
    q.condition = hasView ? QStringLiteral("SELECT U.*, Y.UYEBASLAMA, Y.UYEBITIS FROM UYEKART U "
                                           "LEFT JOIN VWUYEUYELIK Y ON Y.UYEID = U.UYEID")
                          : QStringLiteral("SELECT U.*, NULL AS UYEBASLAMA, NULL AS UYEBITIS FROM UYEKART U");
    // Month and day as one number, compared with what monthDayExpr yields: 5 March is 3 * 100 + 5
    // = 305, 29 October is 1029. The year plays no part.
    const int today = now.date().month() * 100 + now.date().day();
    switch (line) {
    case ImportantDays::All: break;
    case ImportantDays::MembershipEnded:
        q.condition += hasView ? QStringLiteral(" WHERE Y.UYEBITIS IS NULL ORDER BY Y.UYEBITIS") : QStringLiteral(" WHERE 1 = 0");
        break;
    case ImportantDays::MembershipEnding:
        if (hasView) {
            // The window is half open: an end exactly at now is in, one exactly seven days later
            // is out.
            q.condition += QStringLiteral(" WHERE Y.UYEBITIS >= ? AND Y.UYEBITIS < ? ORDER BY Y.UYEBITIS DESC");
            q.params = {Dialect::toDb(now), Dialect::toDb(now.addDays(7))};
        } else {
            q.condition += QStringLiteral(" WHERE 1 = 0");
        }
        break;
    case ImportantDays::Birthdays:
        q.condition += QStringLiteral(" WHERE ") + d.monthDayExpr(QStringLiteral("U.DTARIHI")) + QStringLiteral(" = ?");
        q.params = {today};
        break;
    case ImportantDays::WeddingDays:
        q.condition += QStringLiteral(" WHERE ") + d.monthDayExpr(QStringLiteral("U.EVLILIKT")) + QStringLiteral(" = ?");
        q.params = {today};
        break;
    }
    return q;
}

// Each table is checked by itself, so rows in KRGUN do not keep ISLEMTIP from being filled. ok()
// adds 1 for an insert that worked and 0 for one that failed, and the loop goes on after a
// failure; with both tables empty the result is at most 8 + 16 = 24.
int SeedStartTables(TMorvianDB& db)
{
    int written = 0;
    TransactionGuard tx(db);
    if (db.exec(QStringLiteral("SELECT COUNT(*) FROM KRGUN")).first().toInt() == 0) {
        // The position in this list becomes GUNID: 0 is "Tatil Yok", 1 is Pazar and 7 is
        // Cumartesi. Reordering it would give the days other ids.
        const QStringList days{QStringLiteral("Tatil Yok"), QStringLiteral("Pazar"),    QStringLiteral("Pazartesi"),
                               QStringLiteral("Salı"),      QStringLiteral("Çarşamba"), QStringLiteral("Perşembe"),
                               QStringLiteral("Cuma"),      QStringLiteral("Cumartesi")};
        for (int i = 0; i < days.size(); ++i)
            written += db.exec(QStringLiteral("INSERT INTO KRGUN (GUNID, GUN) VALUES (?, ?)"), {i, days[i]}).ok();
    }
    if (db.exec(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP")).first().toInt() == 0) {
        const QList<QPair<QString, QStringList>> kinds{
            {QStringLiteral("GELIR"),
             {"EGITIM", "HAVUZ", "UYELIK", "FITNESS", "AEROBIK", "MASAJ", "SAUNA", "HAMAM"}},
            {QStringLiteral("GIDER"), {"KIRA", "ISLETME", "TEMIZLIK", "PERSONEL"}},
            {QStringLiteral("TAHSILAT"), {"NAKIT", "KK", "CEK"}},
            {QStringLiteral("PARA IADE"), {"PARAIADE"}}};
        for (const auto& [type, names] : kinds)
            for (const QString& name : names)
                written += db.exec(QStringLiteral("INSERT INTO ISLEMTIP (ISLEMADI, TIPI) VALUES (?, ?)"), {name, type}).ok();
    }
    tx.commit();
    return written;
}

} // namespace morvian
