#include "MenuReports.h"

#include "core/Dictionary.h"

namespace morvian {

namespace {

// Days since 2000-01-01, the day number the dialect's expressions count in.
int dayNumberOf(const QDate& d) { return int(QDate(2000, 1, 1).daysTo(d)); }

// A contract's end: its actual end, else the planned one.
QString endOf(const QString& c) { return QStringLiteral("COALESCE(%1.FIILI_BTARIH, %1.STARIH)").arg(c); }

// Whole years from a date column to the day whose year and month*100+day
// are bound after it: an age, or the years of a marriage. The year is
// counted down until the day of the year is reached.
QString yearsUntil(const Dialect& d, const QString& column)
{
    return QStringLiteral("(? - %1 / 12 - CASE WHEN %2 > ? THEN 1 ELSE 0 END)")
        .arg(d.monthIndexExpr(column), d.monthDayExpr(column));
}

QVariantList yearsBinds(const QDate& today) { return {today.year(), today.month() * 100 + today.day()}; }

// The cards whose day of a date column falls in this month, ordered by the
// day of the month (the year does not matter for a birthday), with the
// years up to today under the given name.
MenuReportQuery monthList(const Dialect& d, const QDate& today, const QString& column, const QString& years)
{
    MenuReportQuery q;
    q.sql = QStringLiteral("SELECT U.UYEID, U.KARTNO, U.ADI, U.SOYADI, U.CEP, U.TEL, U.EMAIL, U.%1, "
                           "%2 AS GUN, %3 AS AY, %4 AS %5, U.VIP, CASE WHEN U.VIP = 1 THEN 'VIP' ELSE '' END AS VIPDURUM, "
                           "U.VIPNOTU, U.AKTIF FROM UYEKART U "
                           "WHERE U.%1 IS NOT NULL AND %6 BETWEEN ? AND ? ORDER BY %2, U.ADI, U.SOYADI, U.UYEID")
                .arg(column, d.dayOfMonthExpr(QStringLiteral("U.") + column),
                     QStringLiteral("(%1 / 100)").arg(d.monthDayExpr(QStringLiteral("U.") + column)),
                     yearsUntil(d, QStringLiteral("U.") + column), years,
                     d.monthDayExpr(QStringLiteral("U.") + column));
    q.binds = yearsBinds(today);
    q.binds << today.month() * 100 + 1 << today.month() * 100 + 31;
    return q;
}

enum class Window { All, Expiring, Expired };

// Fitness members (not spa customers) with their latest contract, as main
// or second member, taken by its actual end: a member who renewed shows
// the new contract only. GUN is the days left (negative once ended).
MenuReportQuery renewals(const Dialect& d, const QDate& today, Window window)
{
    const QString end = endOf(QStringLiteral("K"));
    const QString endDay = d.dayNumberExpr(end);
    MenuReportQuery q;
    q.sql = QStringLiteral("SELECT U.UYEID, U.KARTNO, U.ADI, U.SOYADI, U.CEP, U.TEL, U.EMAIL, K.UUYELIKID, K.SOZLESMENO, "
                           "K.SOZLESMETARIHI, K.BTARIH, %1 AS BITIS, %2 - ? AS GUN, K.UTIPID, T.UYELIKTIPI "
                           "FROM UYEKART U JOIN KRUYEUYELIK K ON K.UUYELIKID = (SELECT C.UUYELIKID FROM KRUYEUYELIK C "
                           "WHERE C.UYEID = U.UYEID OR C.DOUBLE_UYEID = U.UYEID ORDER BY %3 DESC, C.UUYELIKID DESC LIMIT 1) "
                           "LEFT JOIN UYELIKTIP T ON T.UTIPID = K.UTIPID WHERE U.SPAUYE = 0")
                .arg(end, endDay, endOf(QStringLiteral("C")));
    q.binds << dayNumberOf(today);
    switch (window) {
    case Window::All:
        break;
    case Window::Expiring:
        q.sql += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(endDay);
        q.binds << dayNumberOf(today) << dayNumberOf(today) + 30;
        break;
    case Window::Expired:
        q.sql += QStringLiteral(" AND %1 < ?").arg(endDay);
        q.binds << dayNumberOf(today);
        break;
    }
    // A contract without any end sorts last on both engines.
    q.sql += QStringLiteral(" ORDER BY CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, %1, U.ADI, U.SOYADI, U.UYEID").arg(end);
    return q;
}

MenuReportQuery memberList()
{
    // Grouped by the membership type of the member's latest contract;
    // members without a contract come first, under an empty type.
    return {QStringLiteral("SELECT U.UYEID, U.KARTNO, U.UYENO, U.ADI, U.SOYADI, U.TCKIMLIKNO, U.CEP, U.TEL, U.EMAIL, "
                           "U.DTARIHI, U.AKTIF, U.VIP, COALESCE(T.UYELIKTIPI, '') AS UYELIKTIPI FROM UYEKART U "
                           "LEFT JOIN KRUYEUYELIK K ON K.UUYELIKID = (SELECT C.UUYELIKID FROM KRUYEUYELIK C "
                           "WHERE C.UYEID = U.UYEID OR C.DOUBLE_UYEID = U.UYEID ORDER BY %1 DESC, C.UUYELIKID DESC LIMIT 1) "
                           "LEFT JOIN UYELIKTIP T ON T.UTIPID = K.UTIPID "
                           "ORDER BY COALESCE(T.UYELIKTIPI, ''), U.ADI, U.SOYADI, U.UYEID")
                .arg(endOf(QStringLiteral("C"))),
            {}};
}

MenuReportQuery addressList()
{
    return {QStringLiteral("SELECT U.UYEID, U.ADI, U.SOYADI, U.TCKIMLIKNO, U.KARTNO, U.EVADRES, U.EVPKODU, U.EVILCE, "
                           "U.EVIL, U.EVULKE, U.CALFIRMA, U.ISADRES, U.ISPKODU, U.ISILCE, U.ISIL, U.EVTEL, U.ISTEL1, "
                           "U.ISTEL2, U.EMAIL, U.CEP FROM UYEKART U ORDER BY U.ADI, U.SOYADI, U.UYEID"),
            {}};
}

// Every contract with its member: how long it has run and how long it has left.
MenuReportQuery contractTracking(const Dialect& d, const QDate& today)
{
    const QString end = endOf(QStringLiteral("K"));
    return {QStringLiteral("SELECT K.UUYELIKID, K.SOZLESMENO, K.SOZLESMETARIHI, K.BTARIH, %1 AS BITIS, K.AKTIF, "
                           "K.TUTAR, K.DOVIZ, COALESCE(T.UYELIKTIPI, '') AS UYELIKTIPI, U.UYEID, U.KARTNO, U.ADI, "
                           "U.SOYADI, ? - %2 AS GECENGUN, %3 - ? AS GUN FROM KRUYEUYELIK K "
                           "JOIN UYEKART U ON U.UYEID = K.UYEID LEFT JOIN UYELIKTIP T ON T.UTIPID = K.UTIPID "
                           "ORDER BY COALESCE(T.UYELIKTIPI, ''), U.ADI, U.SOYADI, K.BTARIH, K.UUYELIKID")
                .arg(end, d.dayNumberExpr(QStringLiteral("K.BTARIH")), d.dayNumberExpr(end)),
            {dayNumberOf(today), dayNumberOf(today)}};
}

// The day's visits in the order the members came.
MenuReportQuery visits(const QDate& today)
{
    return {QStringLiteral("SELECT G.UYEGELISID, G.UYEID, G.TARIH, G.SAAT, G.CIKISSAAT, G.TIP, G.ANAHTARNO, "
                           "COALESCE(U.KARTNO, G.KARTNO) AS KARTNO, COALESCE(U.ADI, '') AS ADI, "
                           "COALESCE(U.SOYADI, '') AS SOYADI, CASE WHEN G.CIKISSAAT IS NULL THEN 1 ELSE 0 END AS ICERIDE "
                           "FROM UYEGELIS G LEFT JOIN UYEKART U ON U.UYEID = G.UYEID "
                           "WHERE G.TARIH >= ? AND G.TARIH < ? ORDER BY G.SAAT, G.UYEGELISID"),
            {Dialect::toDb(today), Dialect::toDb(today.addDays(1))}};
}

// Planned payments not made (GERCEK is not 1, an unset one included) that
// fell due today or earlier: dated before tomorrow, whatever their time.
MenuReportQuery debtors(const Dialect& d, const QDate& today)
{
    return {QStringLiteral("SELECT I.UYEISLEMID, I.UYEID, U.KARTNO, U.ADI, U.SOYADI, U.CEP, U.TEL, I.EVRAKNO, I.TARIH, "
                           "I.ISLEM, I.ACIKLAMA, I.TAHSILAT, I.DOVIZ, ? - %1 AS GECTIGUN FROM UYEISLEM I "
                           "JOIN UYEKART U ON U.UYEID = I.UYEID WHERE I.TAHSILAT > 0 AND COALESCE(I.GERCEK, 0) <> 1 "
                           "AND I.TARIH < ? ORDER BY I.TARIH, U.ADI, U.SOYADI, I.UYEISLEMID")
                .arg(d.dayNumberExpr(QStringLiteral("I.TARIH"))),
            {dayNumberOf(today), Dialect::toDb(today.addDays(1))}};
}

// The running contracts of the statistics view, sorted by what a report
// groups them by, with the group's words in the session's language.
MenuReportQuery statistics(const QString& order)
{
    return {QStringLiteral("SELECT V.*, CAST(V.SURESI AS VARCHAR(10)) || ' ' || CASE WHEN V.SURETURU = 'Günlük' THEN ? "
                           "ELSE ? END AS SURE, CASE WHEN V.CINSIYETI = 'E' THEN ? WHEN V.CINSIYETI = 'K' THEN ? "
                           "ELSE ? END AS CINSIYET FROM VW_SPA_UYE_ISTATISTIK V ORDER BY %1")
                .arg(order),
            {TranslateText(QStringLiteral("Günlük")), TranslateText(QStringLiteral("Aylık")),
             TranslateText(QStringLiteral("Erkek")), TranslateText(QStringLiteral("Kadın")),
             TranslateText(QStringLiteral("Belirtilmemiş"))}};
}

} // namespace

const QList<MenuReport>& menuReports()
{
    static const QString r = QStringLiteral("Raporlar");
    static const QString s = QStringLiteral("Raporlar/Üyelik İstatistikleri");
    static const QList<MenuReport> reports = {
        {r, QStringLiteral("Üye Listesi"), QStringLiteral("F401.fr3")},
        {r, QStringLiteral("Üye Adres Listesi"), QStringLiteral("F402.fr3")},
        {r, QStringLiteral("Üye Yaş Günü Listesi"), QStringLiteral("F403.fr3")},
        {r, QStringLiteral("Üye Evlilik Yıldönümü Listesi"), QStringLiteral("F405.fr3")},
        {r, QStringLiteral("Üyelik Yenileme Tarihleri"), QStringLiteral("F406.fr3")},
        {r, QStringLiteral("Üye Süre Takip "), QStringLiteral("UyeTakip.fr3")},
        {r, QStringLiteral("Üye Giriş ÇıkışRaporu"), QStringLiteral("F-410.fr3")},
        {r, QStringLiteral("Borçlu Üye Listesi"), QStringLiteral("F104.fr3")},
        {r, QStringLiteral("Üyeliği Dolacak Olanlar"), QStringLiteral("F201.fr3")},
        {r, QStringLiteral("Üyeliği Dolmuş Olanlar"), QStringLiteral("F202.fr3")},
        {s, QStringLiteral("Sürelerine Göre Üyelerin Dağılımları"), QStringLiteral("I100.fr3")},
        {s, QStringLiteral("Üyelik Tiplerine Göre Dağılımları"), QStringLiteral("I101.fr3")},
        {s, QStringLiteral("Cinsiyete Göre Dağılımları"), QStringLiteral("I102.fr3")},
    };
    return reports;
}

const MenuReport* findMenuReport(const QString& design)
{
    for (const MenuReport& m : menuReports())
        if (m.design.compare(design.trimmed(), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

MenuReportQuery menuReportQuery(const QString& design, const Dialect& d, const QDate& today)
{
    const MenuReport* m = findMenuReport(design);
    if (!m)
        return {};
    const QString name = m->design.section(QLatin1Char('.'), 0, 0).toUpper();
    if (name == QLatin1String("F401"))
        return memberList();
    if (name == QLatin1String("F402"))
        return addressList();
    if (name == QLatin1String("F403"))
        return monthList(d, today, QStringLiteral("DTARIHI"), QStringLiteral("YAS"));
    if (name == QLatin1String("F405"))
        return monthList(d, today, QStringLiteral("EVLILIKT"), QStringLiteral("SENE"));
    if (name == QLatin1String("F406"))
        return renewals(d, today, Window::All);
    if (name == QLatin1String("F201"))
        return renewals(d, today, Window::Expiring);
    if (name == QLatin1String("F202"))
        return renewals(d, today, Window::Expired);
    if (name == QLatin1String("UYETAKIP"))
        return contractTracking(d, today);
    if (name == QLatin1String("F-410"))
        return visits(today);
    if (name == QLatin1String("F104"))
        return debtors(d, today);
    if (name == QLatin1String("I100"))
        return statistics(QStringLiteral("V.SURETURU, V.SURESI, V.UUYELIKID"));
    if (name == QLatin1String("I101"))
        return statistics(QStringLiteral("V.UYELIKTIPI, V.UUYELIKID"));
    if (name == QLatin1String("I102"))
        return statistics(QStringLiteral("CINSIYET, V.UUYELIKID"));
    return {};
}

} // namespace morvian
