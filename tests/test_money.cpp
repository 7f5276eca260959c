// The money type: exact sums, rounding modes, rates, zero guards, decimal
// text in and out, and refusal of what does not fit.
#include "core/Money.h"

#include <QtTest>

using namespace morvian;

// Runs the money type through tables of text cases. Each row names an operation, up to two
// operands, a rounding mode and the expected text; cases() passes them to outcome(), which does
// the arithmetic and turns an amount, an empty result or an overflow into one string to compare.
// Two smaller tables check the zero test and the way amounts pass through QVariant. The metatype
// declaration serves the Rounding column of the first table.
Q_DECLARE_METATYPE(morvian::Rounding)

namespace {

// The outcome of one case as text: the amount with four places, or
// "refused" when the type gave nothing or threw.
QString outcome(const QString& op, const QString& a, const QString& b, Rounding mode)
{
    // An operand that does not parse throws std::invalid_argument, which the MoneyOverflow handler
    // below does not catch. A mistyped amount in the table therefore breaks the run instead of
    // passing as "refused".
    const auto m = [](const QString& t) {
        const auto v = Money::parse(t);
        if (!v)
            throw std::invalid_argument("bad test amount");
        return *v;
    };
    // The zero-rate row relies on "0.0000" parsing here as a Rate: its "refused" has to come from
    // dividedBy, not from reading the operand.
    const auto r = [](const QString& t) {
        const auto v = Rate::parse(t);
        if (!v)
            throw std::invalid_argument("bad test rate");
        return *v;
    };
    const auto text = [](const std::optional<Money>& v) { return v ? v->toString() : QStringLiteral("refused"); };
    try {
        if (op == "parse")
            return text(Money::parse(a, mode));
        if (op == "double")
            return text(Money::fromDouble(a.toDouble(), mode));
        if (op == "sum") {
            // b times the amount a, one by one.
            Money total;
            // Adding one by one lets any error of a single step pile up, which one multiplication
            // would hide: 1000 steps of 0.1 have to land on 100.0000 exactly.
            for (int i = 0; i < b.toInt(); ++i)
                total += m(a);
            return total.toString();
        }
        if (op == "add")
            return (m(a) + m(b)).toString();
        if (op == "sub")
            return (m(a) - m(b)).toString();
        if (op == "count")
            return (m(a) * b.toLongLong()).toString();
        // Here b is the number of decimals to keep, so 2 rounds to cents and 0 to whole units.
        // toString still prints four places: 2.5 to 0 decimals under HalfEven reads "2.0000".
        if (op == "round")
            return m(a).rounded(b.toInt(), mode).toString();
        if (op == "times")
            return m(a).times(r(b), mode).toString();
        if (op == "byRate")
            return text(m(a).dividedBy(r(b), mode));
        if (op == "byCount")
            return text(m(a).dividedBy(b.toLongLong(), mode));
        if (op == "splitBack") {
            // a / b, then times b: the four places lose a remainder, cents do not.
            const Money part = *m(a).dividedBy(b.toLongLong(), mode);
            // The text holds both results. 1000 / 6 gives 166.6667, times 6 gives 1000.0002, and
            // rounding that to cents gives 1000.00. The quotient is dereferenced unchecked, so a
            // splitBack row needs a count other than zero.
            return (part * b.toLongLong()).toString() + " " + (part * b.toLongLong()).roundedToCents().toString(2);
        }
        if (op == "format")
            return m(a).format(b.toInt());
    } catch (const MoneyOverflow&) {
        return QStringLiteral("refused");
    }
    // No row expects this text, so a misspelt operation name fails its row.
    return QStringLiteral("unknown op");
}

} // namespace

class MoneyTest : public QObject {
    Q_OBJECT

private slots:
    void cases_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<Rounding>("mode");
        QTest::addColumn<QString>("expected");
        // HalfUp sends a half away from zero, also below zero (-2.345 becomes -2.35); HalfEven
        // sends it to the even neighbour (-2.345 becomes -2.34).
        const Rounding up = Rounding::HalfUp, even = Rounding::HalfEven;
        // Sums of many small amounts stay exact (a double gives 99.9999999999986).
        QTest::newRow("1000 x 0.1") << "sum" << "0.1" << "1000" << up << "100.0000";
        QTest::newRow("10000 x 0.01") << "sum" << "0.01" << "10000" << up << "100.0000";
        // The missing 0.0001 has to stay visible: a sum is not tidied up to 100.
        QTest::newRow("3 x 33.3333") << "sum" << "33.3333" << "3" << up << "99.9999";
        // Division by a count, and back.
        QTest::newRow("1000 / 6") << "byCount" << "1000" << "6" << up << "166.6667";
        QTest::newRow("1000 / 6 x 6") << "splitBack" << "1000" << "6" << up << "1000.0002 1000.00";
        QTest::newRow("-250.55 / 3") << "byCount" << "-250.55" << "3" << up << "-83.5167";
        QTest::newRow("by zero count") << "byCount" << "10" << "0" << up << "refused";
        // Rates with four decimals.
        QTest::newRow("100 x 34.5678") << "times" << "100" << "34.5678" << up << "3456.7800";
        QTest::newRow("12.3456 x 1.2345") << "times" << "12.3456" << "1.2345" << up << "15.2406";
        // The product 0.00625 lies exactly between 0.0062 and 0.0063, so this row and the next
        // differ only by the mode.
        QTest::newRow("0.0125 x 0.5 up") << "times" << "0.0125" << "0.5" << up << "0.0063";
        QTest::newRow("0.0125 x 0.5 even") << "times" << "0.0125" << "0.5" << even << "0.0062";
        QTest::newRow("1000 / 34.5678") << "byRate" << "1000" << "34.5678" << up << "28.9287";
        QTest::newRow("by zero rate") << "byRate" << "1000" << "0.0000" << up << "refused";
        // Negative amounts.
        QTest::newRow("-10.5 + 3.25") << "add" << "-10.5" << "3.25" << up << "-7.2500";
        QTest::newRow("3.25 - 10.5") << "sub" << "3.25" << "10.5" << up << "-7.2500";
        QTest::newRow("-2.345 to cents up") << "round" << "-2.345" << "2" << up << "-2.3500";
        QTest::newRow("-2.345 to cents even") << "round" << "-2.345" << "2" << even << "-2.3400";
        QTest::newRow("-5 x 0.3333") << "times" << "-5" << "0.3333" << up << "-1.6665";
        // Half-way cases.
        QTest::newRow("2.345 up") << "round" << "2.345" << "2" << up << "2.3500";
        QTest::newRow("2.345 even") << "round" << "2.345" << "2" << even << "2.3400";
        // 2.355 goes up to 2.36 because 5 is odd, while 2.345 above stays at 2.34 because 4 is
        // even. The pair shows that HalfEven looks at the digit kept and does not simply cut.
        QTest::newRow("2.355 even") << "round" << "2.355" << "2" << even << "2.3600";
        QTest::newRow("0.125 to cents even") << "round" << "0.125" << "2" << even << "0.1200";
        QTest::newRow("2.5 to whole even") << "round" << "2.5" << "0" << even << "2.0000";
        QTest::newRow("fifth place 5 up") << "parse" << "0.00005" << "" << up << "0.0001";
        QTest::newRow("fifth place 5 even") << "parse" << "0.00005" << "" << even << "0.0000";
        // 0.000051 is past the half, so it rounds up even under HalfEven. A parser that looked at
        // the fifth place alone would take it for a tie and give 0.0000.
        QTest::newRow("fifth place 5 then more, even") << "parse" << "0.000051" << "" << even << "0.0001";
        QTest::newRow("0.00015 even") << "parse" << "0.00015" << "" << even << "0.0002";
        // A double is read through its shortest text, not its binary value.
        QTest::newRow("0.1 + 0.2 as double") << "double" << "0.30000000000000004" << "" << up << "0.3000";
        QTest::newRow("2.675 as double") << "double" << "2.675" << "" << up << "2.6750";
        QTest::newRow("1e20 as double") << "double" << "1e20" << "" << up << "refused";
        // Decimal text.
        QTest::newRow("turkish") << "parse" << "-1.234,56" << "" << up << "-1234.5600";
        // When both marks occur, the last one is the decimal mark. A mark that repeats, as in
        // 1.234.567, can only be grouping.
        QTest::newRow("english") << "parse" << "1,234.56" << "" << up << "1234.5600";
        QTest::newRow("comma mark") << "parse" << "12,5" << "" << up << "12.5000";
        QTest::newRow("grouped") << "parse" << "1.234.567" << "" << up << "1234567.0000";
        QTest::newRow("junk") << "parse" << "12a" << "" << up << "refused";
        QTest::newRow("sign alone") << "parse" << "-" << "" << up << "refused";
        QTest::newRow("two decimal marks") << "parse" << "1.234,5,6" << "" << up << "refused";
        QTest::newRow("format") << "format" << "1234567.891" << "2" << up << "1.234.567,89";
        QTest::newRow("format half cent") << "format" << "-0.005" << "2" << up << "-0,01";
        // Overflow refused.
        QTest::newRow("largest") << "parse" << "922337203685477.5807" << "" << up << "922337203685477.5807";
        // Amounts count ten-thousandths, and the largest is 9223372036854775807 of them, the top
        // of a signed 64-bit integer. One more has to be refused, not wrapped to a negative
        // amount.
        QTest::newRow("past the largest") << "parse" << "922337203685477.5808" << "" << up << "refused";
        // The digits kept would still fit; it is rounding .58075 up to .5808 that passes the
        // limit, so the range has to hold after rounding as well.
        QTest::newRow("rounding past the largest") << "parse" << "922337203685477.58075" << "" << up << "refused";
        QTest::newRow("sum past the largest") << "add" << "922337203685477.5807" << "0.0001" << up << "refused";
        QTest::newRow("count past the largest") << "count" << "100000000000000" << "10" << up << "refused";
        QTest::newRow("rate past the largest") << "times" << "900000000000000" << "2" << up << "refused";
        // Dividing by a small rate enlarges: 900000000000000 / 0.0001 is 9 followed by 18 zeros,
        // far past the largest amount.
        QTest::newRow("tiny rate") << "byRate" << "900000000000000" << "0.0001" << up << "refused";
    }
    void cases()
    {
        QFETCH(QString, op);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(Rounding, mode);
        QFETCH(QString, expected);
        QCOMPARE(outcome(op, a, b, mode), expected);
    }

    void zeroMeansBelowHalfACent_data()
    {
        // The limit is half a cent on either side and does not itself count as zero: 0.0049 is
        // zero, 0.005 is not.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("zero");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("0.0049") << "0.0049" << true;
        QTest::newRow("-0.0049") << "-0.0049" << true;
        QTest::newRow("0.005") << "0.005" << false;
        QTest::newRow("-0.005") << "-0.005" << false;
    }
    void zeroMeansBelowHalfACent()
    {
        QFETCH(QString, amount);
        QFETCH(bool, zero);
        QCOMPARE(Money::parse(amount)->isZero(), zero);
    }

    void valuesOfTheEngines_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << QVariant(42) << "42.0000";
        QTest::newRow("long") << QVariant(qlonglong(-7)) << "-7.0000";
        QTest::newRow("double") << QVariant(1234.5) << "1234.5000";
        QTest::newRow("numeric text") << QVariant(QStringLiteral("1234.5000")) << "1234.5000";
        // fromUnits takes ten-thousandths, so 5 units read 0.0005.
        QTest::newRow("money") << QVariant::fromValue(Money::fromUnits(5)) << "0.0005";
        QTest::newRow("null") << QVariant() << "none";
        // This variant holds a null string and so is not the invalid variant of the row above;
        // both have to give no amount rather than zero.
        QTest::newRow("empty text") << QVariant(QString()) << "none";
    }
    void valuesOfTheEngines()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        const auto m = Money::fromVariant(value);
        QCOMPARE(m ? m->toString() : QStringLiteral("none"), expected);
        // What the engine is given reads back as the same amount.
        if (m)
            QCOMPARE(Money::fromVariant(m->toDbValue()), m);
    }
};

// No widgets are used, so a core application is enough. The moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(MoneyTest)
#include "test_money.moc"
