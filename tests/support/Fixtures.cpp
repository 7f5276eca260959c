/*
 * Builds test rows as ordered column and value pairs and writes them with a generated INSERT. The
 * Fixtures methods fill in defaults through the same set() that callers use, so a later call
 * replaces a default instead of adding a second column. A row refers back to its Fixtures for the
 * database and the error text, so that object must outlive it.
 */
#include "Fixtures.h"
#include "core/Dialect.h"

#include <QStringList>

namespace morvian::test {

// Names match without regard to case, so "adi" replaces ADI in its place; a new column goes to the
// end in upper case.
FixtureRow& FixtureRow::set(const QString& column, const QVariant& value)
{
    for (auto& [name, v] : m_values)
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            v = value;
            return *this;
        }
    m_values.append({column.toUpper(), value});
    return *this;
}

// An invalid date becomes an empty QVariant, which lets a test clear a date column.
FixtureRow& FixtureRow::set(const QString& column, const QDate& day)
{
    return set(column, day.isValid() ? Dialect::toDb(day) : QVariant());
}

// The order is that of values(), so the two lists can be paired by index.
QStringList FixtureRow::columns() const
{
    QStringList out;
    for (const auto& [name, v] : m_values)
        out << name;
    return out;
}

QVariantList FixtureRow::values() const
{
    QVariantList out;
    for (const auto& [name, v] : m_values)
        out << v;
    return out;
}

qint64 FixtureRow::add()
{
    QStringList columns, marks;
    QVariantList binds;
    QVariant given;
    for (const auto& [name, v] : m_values) {
        if (name == m_key)
            given = v;
        columns << name;
        marks << QStringLiteral("?");
        binds << v;
    }
    // Table and column names are pasted into the text and only the values are bound, so names must
    // be plain identifiers. RETURNING gives the key back whether it was set or drawn: type(3) ends
    // in RETURNING UTIPID and yields 3.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                            .arg(m_table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), m_key);
    const SqlResult r = m_owner.m_db.exec(sql, binds);
    // An insert that returns no row counts as a failure too. The message stays in the owner until
    // another failure replaces it; a later success does not clear it.
    if (!r.ok() || r.isEmpty()) {
        m_owner.m_error = r.error.message + QStringLiteral(" : ") + sql;
        return 0;
    }
    return r.first().toLongLong();
}

FixtureRow Fixtures::member(qint64 id)
{
    FixtureRow r(*this, QStringLiteral("UYEKART"), QStringLiteral("UYEID"));
    r.set(QStringLiteral("UYEID"), id)
        .set(QStringLiteral("ADI"), "Ali")
        .set(QStringLiteral("SOYADI"), "Yılmaz")
        .set(QStringLiteral("KARTNO"), QVariant(QStringLiteral("K%1").arg(id)))
        .set(QStringLiteral("AKTIF"), "A");
    return r;
}

FixtureRow Fixtures::type(qint64 id)
{
    FixtureRow r(*this, QStringLiteral("UYELIKTIP"), QStringLiteral("UTIPID"));
    r.set(QStringLiteral("UTIPID"), id)
        .set(QStringLiteral("UYELIKTIPI"), QVariant(QStringLiteral("Tip %1").arg(id)))
        .set(QStringLiteral("SURESI"), 1)
        .set(QStringLiteral("SURETURU"), 2)
        .set(QStringLiteral("GIRISSAYISI"), 8);
    return r;
}

// Contract 10 gets SOZLESMENO "10010". The member is written to two columns, so a test that
// changes UYEID with set() must change FATURA_UYEID as well if both should follow.
FixtureRow Fixtures::contract(qint64 id, qint64 member, qint64 type)
{
    FixtureRow r(*this, QStringLiteral("KRUYEUYELIK"), QStringLiteral("UUYELIKID"));
    r.set(QStringLiteral("UUYELIKID"), id)
        .set(QStringLiteral("UYEID"), member)
        .set(QStringLiteral("FATURA_UYEID"), member)
        .set(QStringLiteral("UTIPID"), type)
        .set(QStringLiteral("SOZLESMENO"), QVariant(QString::number(10000 + id)))
        .set(QStringLiteral("BTARIH"), QDate(2026, 1, 1))
        .set(QStringLiteral("STARIH"), QDate(2026, 12, 31))
        .set(QStringLiteral("TUTAR"), Money::fromInt(1200))
        .set(QStringLiteral("DOVIZ"), "TL")
        .set(QStringLiteral("KUR"), 1)
        .set(QStringLiteral("AKTIF"), 1);
    return r;
}

// A contract of 0 is stored as null. SAAT carries the time on the codec's fixed date, while the
// real day is only in TARIH.
FixtureRow Fixtures::visit(qint64 member, qint64 contract, const QDateTime& at)
{
    FixtureRow r(*this, QStringLiteral("UYEGELIS"), QStringLiteral("UYEGELISID"));
    r.set(QStringLiteral("UYEID"), member)
        .set(QStringLiteral("UUYELIKID"), contract ? QVariant(contract) : QVariant())
        .set(QStringLiteral("TARIH"), at.date())
        .set(QStringLiteral("SAAT"), Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), at.time())))
        .set(QStringLiteral("TIP"), "GIRIS");
    return r;
}

// The kind is compared exactly: "Gelir" puts the amount in GELIR, "Fatura" in FATURALANAN, and any
// other text in TAHSILAT, even "gelir". An "Ödeme" of 50 thus has TAHSILAT 50 and the default
// Money in the other two.
FixtureRow Fixtures::account(qint64 member, const QDate& day, const QString& kind, const Money& amount)
{
    const bool accrual = kind == QLatin1String("Gelir"), invoice = kind == QLatin1String("Fatura");
    FixtureRow r(*this, QStringLiteral("UYEISLEM"), QStringLiteral("UYEISLEMID"));
    r.set(QStringLiteral("UYEID"), member)
        .set(QStringLiteral("TARIH"), day)
        .set(QStringLiteral("ISLEM"), QVariant(kind))
        .set(QStringLiteral("GELIR"), accrual ? amount : Money())
        .set(QStringLiteral("TAHSILAT"), !accrual && !invoice ? amount : Money())
        .set(QStringLiteral("FATURALANAN"), invoice ? amount : Money())
        .set(QStringLiteral("GERCEK"), 0)
        .set(QStringLiteral("KUR"), 1)
        .set(QStringLiteral("DOVIZ"), "TL");
    return r;
}

} // namespace morvian::test
