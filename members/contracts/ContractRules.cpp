/*
 * Works out the dates, amounts and totals of a contract from the values passed in and a few
 * database reads, keeping no state between calls. Small helpers first turn null or unreadable
 * values into an empty date, zero money or a divisor of 1, so the calculations need few checks of
 * their own. ContractEndsOf joins the type row and the frozen days and leaves the date arithmetic
 * to EndsOf. ContractAmountOf joins the price row of the day with the rate chosen by a setting.
 */
#include "ContractRules.h"

#include "TypePrices.h"
#include "core/Dialect.h"
#include "core/QueryOps.h"
#include "core/RateLookup.h"
#include "core/Rights.h"
#include "core/Settings.h"
#include "core/TMorvianDB.h"

namespace morvian {

const char* const kPastContractDeleteRight = "Gecmis Tarihli Uyelik Silme";

namespace {

// A QDate passes through unchanged; a value of another type is read as the database's date form
// and loses its time of day. Null gives an invalid date, which callers test for.
QDate dayOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return Dialect::dateTimeFromDb(v).date();
}

// Null and unreadable amounts both count as zero.
Money moneyOf(const QVariant& v) { return v.isNull() ? Money() : Money::fromVariant(v).value_or(Money()); }

// A rate the contract divides by: a missing or zero one counts as 1.
Rate divisorRate(const QVariant& v)
{
    const Rate r = v.isNull() ? Rate() : Rate::fromVariant(v).value_or(Rate());
    return r.isZero() ? Rate::parse(u"1").value() : r;
}

} // namespace

ContractEnds EndsOf(const QDate& start, int duration, int kind, int frozenDays)
{
    ContractEnds e;
    if (!start.isValid() || duration <= 0)
        return e;
    if (kind == kDayTypeKind) {
        // The start day is the first day used: 10 days from 5 March end on 14 March. Frozen days
        // are ignored for this kind.
        e.planned = start.addDays(duration - 1);
        e.actual = e.planned;
    } else {
        // The months are added before the day is taken off, and the order matters at month ends:
        // one month from 31 January 2025 clamps to 28 February and ends on the 27th, while the
        // other order would give the 28th. Three months from 15 January end on 14 April, or on 21
        // April with 7 frozen days.
        e.planned = start.addMonths(duration).addDays(-1);
        e.actual = e.planned.addDays(frozenDays);
    }
    return e;
}

int FrozenDaysOf(TMorvianDB& db, const QVariant& contractId)
{
    if (contractId.isNull() || !contractId.isValid())
        return 0;
    const SqlResult r =
        db.exec(QStringLiteral("SELECT BASLAMA, BITIS FROM KRUYELIK_DONDURMA WHERE UYELIKID = ?"), {contractId});
    int days = 0;
    for (const QVariantList& row : r.rows) {
        const QDate from = dayOf(row.value(0)), to = dayOf(row.value(1));
        // A freeze with a missing date or an end before its start adds nothing, so the sum cannot
        // go down.
        if (from.isValid() && to.isValid() && to >= from)
            days += int(from.daysTo(to)) + 1;
    }
    return days;
}

std::optional<ContractType> ContractTypeOf(TMorvianDB& db, const QVariant& typeId)
{
    if (typeId.isNull() || !typeId.isValid())
        return std::nullopt;
    // DOUBLE is also an SQL type name, so the dialect writes this column name.
    const SqlResult r = db.exec(QStringLiteral("SELECT UTIPID, UYELIKTIPI, SURESI, SURETURU, GIRISSAYISI, %1 "
                                               "FROM UYELIKTIP WHERE UTIPID = ?")
                                    .arg(db.dialect().id(QStringLiteral("DOUBLE"))),
                                {typeId});
    if (r.rows.isEmpty())
        return std::nullopt;
    const QVariantList& row = r.rows.first();
    ContractType t;
    t.id = row.value(0).toInt();
    t.name = row.value(1).toString();
    t.duration = row.value(2).toInt();
    // A type without SURETURU gets 30, which is not kDayTypeKind, so its duration counts months.
    t.kind = row.value(3).isNull() ? 30 : row.value(3).toInt();
    t.entries = row.value(4);
    t.isDouble = row.value(5).toInt() != 0;
    return t;
}

ContractEnds ContractEndsOf(TMorvianDB& db, const QVariant& typeId, const QDate& start, const QVariant& contractId)
{
    const std::optional<ContractType> type = ContractTypeOf(db, typeId);
    if (!type || !start.isValid())
        return {};
    // EndsOf ignores frozen days for a day type, so the query is saved.
    const int frozen = type->isDayType() ? 0 : FrozenDaysOf(db, contractId);
    return EndsOf(start, type->duration, type->kind, frozen);
}

QString ContractRateKind(TMorvianDB& db)
{
    const QString setting =
        ReadConfigStr(db, QStringLiteral("SPA"), QStringLiteral("Dovizli Fiyatta Kur Tipi"), QStringLiteral("KUR3"));
    // "KUR2" gives the digit 2. A setting too short to have a fourth character, or with something
    // other than a digit there, falls back to KUR3; the size test also keeps at(3) inside the
    // string.
    const QChar digit = setting.size() >= 4 ? setting.at(3) : QLatin1Char('3');
    return QStringLiteral("KUR") + (digit.isDigit() ? digit : QLatin1Char('3'));
}

Rate ContractRateOn(TMorvianDB& db, const QString& currency, const QDate& day, bool* found)
{
    return LatestRate(db, currency.trimmed(), ContractRateKind(db), day, found);
}

ContractAmount ContractAmountOf(TMorvianDB& db, const QVariant& typeId, const QDate& contractDate,
                                const QString& contractCurrency, const QVariant& contractRate, const QVariant& discount)
{
    ContractAmount out;
    if (typeId.isNull() || !contractDate.isValid())
        return out;
    const TypePriceLookup lookup = PriceOfTypeOn(db, typeId.toInt(), contractDate);
    // Without a price row the result keeps priced false and a zero amount, so a caller can tell
    // "no price" from a price of zero.
    if (!lookup.found())
        return out;
    const TypePrice& price = *lookup.price;
    out.priced = true;
    out.priceCurrency = price.currency;
    // An empty contract currency becomes the price's own, so the comparison below finds them equal
    // and no conversion takes place.
    const QString currency = contractCurrency.trimmed().isEmpty() ? price.currency : contractCurrency.trimmed();
    Money base = price.amount;
    if (currency.compare(price.currency, Qt::CaseInsensitive) != 0) {
        const Rate priceRate = ContractRateOn(db, price.currency, contractDate);
        // The price goes to local currency and from there to the contract's: 100 at a price rate
        // of 40 and a contract rate of 50 is 4000 / 50 = 80. The contract's rate is the one passed
        // in, not one looked up for the day.
        base = price.amount.times(priceRate).dividedBy(divisorRate(contractRate)).value_or(Money());
    }
    const Rate percent = discount.isNull() ? Rate() : Rate::fromVariant(discount).value_or(Rate());
    // The discount comes off the converted price: 10 percent of 80 is 8, which leaves 72. A
    // missing or unreadable discount is zero and changes nothing.
    if (!percent.isZero())
        base -= base.times(percent).dividedBy(100).value_or(Money());
    // Rounded once, at the end, so the discount is taken from the unrounded conversion.
    out.amount = base.roundedToCents();
    return out;
}

QVariant PaymentDayAfter(const QVariant& paymentDay, const QDate& previous, const QDate& date)
{
    if (!date.isValid())
        return paymentDay;
    const bool empty = paymentDay.isNull() || !paymentDay.isValid() || paymentDay.toString().trimmed().isEmpty();
    const int day = empty ? 0 : paymentDay.toInt();
    // A payment day equal to the old date's day counts as having followed it. When 5 March becomes
    // 12 April, a payment day of 5 turns into 12, but a 20 set by the clerk stays.
    if (day == 0 || (previous.isValid() && day == previous.day()))
        return date.day();
    return paymentDay;
}

QVariant InvoicedMemberAfter(const QVariant& invoiced, const QVariant& previous, const QVariant& member,
                             const QVariant& doubleMember)
{
    // Two nulls are not the same member, so an empty invoiced member never matches an empty double
    // member or an empty previous one.
    auto same = [](const QVariant& a, const QVariant& b) {
        return !a.isNull() && !b.isNull() && a.toInt() == b.toInt();
    };
    // Tested first, so an invoiced double member stays even when it is also the previous member.
    if (same(invoiced, doubleMember))
        return invoiced;
    // With previous member 7 and new member 9, an invoiced 8 was chosen on purpose and stays,
    // while an invoiced 7, 0 or null becomes 9.
    if (!invoiced.isNull() && invoiced.toInt() != 0 && !same(invoiced, previous))
        return invoiced;
    return member;
}

ContractFigures FiguresOf(const QVariant& amount, const QVariant& instalments, const QVariant& rate)
{
    ContractFigures f;
    const Money total = moneyOf(amount);
    const int count = instalments.isNull() ? 0 : instalments.toInt();
    const Rate r = rate.isNull() ? Rate() : Rate::fromVariant(rate).value_or(Rate());
    f.local = total.times(r);
    // Without a count both instalments stay zero. 1200 in 12 instalments at rate 2 gives 100 each,
    // 2400 local and 200 local each; the local instalment is divided from the local total, not
    // multiplied up from the other instalment.
    if (count != 0) {
        f.instalment = total.dividedBy(count).value_or(Money());
        f.localInstalment = f.local.dividedBy(count).value_or(Money());
    }
    return f;
}

ContractTotals ContractTotalsOf(TMorvianDB& db, const QVariant& contractId, const QVariant& amount,
                                const QVariant& rate)
{
    ContractTotals t;
    // A contract not saved yet has no rows to read, so paid stays zero and the whole amount
    // remains.
    if (!contractId.isNull() && contractId.isValid()) {
        // The sums take realised rows alone, but COUNT(*) also counts those not yet realised. The
        // outer COALESCE covers a contract without rows, where SUM is null.
        const SqlResult r = db.exec(
            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN COALESCE(GERCEK, 0) <> 0 THEN TAHSILAT ELSE 0 END), 0), "
                           "COALESCE(SUM(CASE WHEN COALESCE(GERCEK, 0) <> 0 THEN FATURALANAN ELSE 0 END), 0), "
                           "COUNT(*) FROM UYEISLEM WHERE UYELIKID = ?"),
            {contractId});
        if (!r.rows.isEmpty()) {
            t.paid = moneyOf(r.rows.first().value(0));
            t.invoiced = moneyOf(r.rows.first().value(1));
            t.rows = r.rows.first().value(2).toInt();
        }
    }
    const Rate r = rate.isNull() ? Rate() : Rate::fromVariant(rate).value_or(Rate());
    const Money total = moneyOf(amount);
    t.remaining = total - t.paid;
    t.localPaid = t.paid.times(r);
    t.localInvoiced = t.invoiced.times(r);
    // With 1200 agreed, 300 paid and a rate of 2, this is 2400 - 600 = 1800.
    t.localRemaining = total.times(r) - t.localPaid;
    return t;
}

bool ContractHasRows(TMorvianDB& db, const QVariant& contractId)
{
    if (contractId.isNull() || !contractId.isValid())
        return false;
    return db.exec(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE UYELIKID = ?"), {contractId}).first().toInt() > 0;
}

EndColour EndColourOf(const QVariant& actualEnd, const QDate& today, int warnDays)
{
    const QDate end = dayOf(actualEnd);
    if (!end.isValid())
        return EndColour::None;
    // A contract that ends today still lets the member in today.
    if (end >= today)
        return EndColour::Running;
    // With 15 days and today 20 March, ends from 5 to 19 March are recent and 4 March is earlier.
    // A negative setting counts as 0, and then no end is recent, because today's was handled
    // above.
    if (end >= today.addDays(-qMax(0, warnDays)))
        return EndColour::EndedRecently;
    return EndColour::EndedEarlier;
}

int EndWarnDays(TMorvianDB& db)
{
    bool ok = false;
    const int days = ReadConfigStr(db, QStringLiteral("SPA"), QStringLiteral("Bitiş Tarihine \"X\" Gün Kala Renklendir"),
                                   QStringLiteral("15"))
                         .trimmed()
                         .toInt(&ok);
    // A setting that is not a whole number gives the same 15 as a missing one.
    return ok ? days : 15;
}

bool MayDeleteContract(TMorvianDB& db, const QString& group, const QDate& contractDate, const QDate& today)
{
    // A contract of today needs no special right; one without a valid date goes on to the rights
    // check like a past one.
    if (contractDate.isValid() && contractDate == today)
        return true;
    return HasRight(db, group, QString::fromUtf8(kPastContractDeleteRight), QLatin1Char(RightDelete));
}

QString NextContractNumber(TMorvianDB& db)
{
    // A counter value of 1 gives "10001". The sum is made in 64 bits, so adding the offset cannot
    // overflow a 32-bit counter.
    return QString::number(qint64(NextCounter(db, QStringLiteral("KRUYEUYELIK_SOZNO"))) + 10000);
}

} // namespace morvian
