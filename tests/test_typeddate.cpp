// The one reader of typed dates and times, and the windows' field parser
// that goes through it.
#include "core/Dialect.h"
#include "core/TypedDate.h"
#include "framework/DisplayFormat.h"

#include <QtTest>

using namespace morvian;

// Runs one table of typed strings through ParseTypedDateTime, ParseTypedDate and
// DisplayFormat::parse, and expects the same moment or the same refusal from the three. parse_data
// fills the table and parse runs once per row, so a new spelling needs only a new row. The rows
// with a time alone and storedCodec both lean on Dialect::timeOfDayDate(), the day under which a
// bare time is kept.
class TypedDates : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("expected"); // invalid: not a date
        QTest::addColumn<bool>("hasDate");
        QTest::addColumn<bool>("hasTime");
        // The time parts default to zero, so a row with a date alone expects midnight: at(2024, 3,
        // 15) is 2024-03-15 00:00:00.000.
        const auto at = [](int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms));
        };
        const QDate tod = Dialect::timeOfDayDate();
        QTest::newRow("day first") << "15.03.2024" << at(2024, 3, 15) << true << false;
        QTest::newRow("single digits") << "5.3.2024" << at(2024, 3, 5) << true << false;
        QTest::newRow("slashes") << "15/03/2024" << at(2024, 3, 15) << true << false;
        QTest::newRow("blanks around") << "  15.03.2024 " << at(2024, 3, 15) << true << false;
        QTest::newRow("year first") << "2024-03-15" << at(2024, 3, 15) << true << false;
        QTest::newRow("stored form") << "2024-03-15 14:30:15" << at(2024, 3, 15, 14, 30, 15) << true << true;
        QTest::newRow("ISO T") << "2024-03-15T14:30:15" << at(2024, 3, 15, 14, 30, 15) << true << true;
        QTest::newRow("milliseconds") << "2024-03-15 14:30:15.250" << at(2024, 3, 15, 14, 30, 15, 250) << true << true;
        QTest::newRow("with minutes") << "15.03.2024 14:30" << at(2024, 3, 15, 14, 30) << true << true;
        QTest::newRow("with seconds") << "15.3.2024 9:05:07" << at(2024, 3, 15, 9, 5, 7) << true << true;
        // The moment equals that of a date typed alone; only hasTime tells a typed midnight from a
        // missing time.
        QTest::newRow("midnight typed") << "15.03.2024 00:00" << at(2024, 3, 15) << true << true;
        QTest::newRow("two blanks") << "15.03.2024  14:30" << at(2024, 3, 15, 14, 30) << true << true;
        // Two-digit years: 00-49 this century, 50-99 the last one.
        QTest::newRow("yy 00") << "01.01.00" << at(2000, 1, 1) << true << false;
        QTest::newRow("yy 24") << "15.3.24" << at(2024, 3, 15) << true << false;
        QTest::newRow("yy 49") << "31.12.49" << at(2049, 12, 31) << true << false;
        QTest::newRow("yy 50") << "01.01.50" << at(1950, 1, 1) << true << false;
        QTest::newRow("yy 99") << "31.12.99" << at(1999, 12, 31) << true << false;
        QTest::newRow("yy with time") << "15.03.24 08:00" << at(2024, 3, 15, 8) << true << true;
        QTest::newRow("29 February 24") << "29.02.24" << at(2024, 2, 29) << true << false;
        // A time alone sits on the time-of-day date.
        QTest::newRow("time") << "14:30" << QDateTime(tod, QTime(14, 30)) << false << true;
        QTest::newRow("short hour") << "9:30" << QDateTime(tod, QTime(9, 30)) << false << true;
        QTest::newRow("time with seconds") << "09:30:15" << QDateTime(tod, QTime(9, 30, 15)) << false << true;
        // Not dates.
        QTest::newRow("empty") << "" << QDateTime() << false << false;
        QTest::newRow("word") << "bugün" << QDateTime() << false << false;
        QTest::newRow("no year") << "15.03" << QDateTime() << false << false;
        QTest::newRow("three-digit year") << "15.03.202" << QDateTime() << false << false;
        QTest::newRow("31 April") << "31.04.2024" << QDateTime() << false << false;
        // 23 expands to 2023, which has no 29 February, while 24 in the row further up gives a
        // leap year.
        QTest::newRow("29 February 23") << "29.02.23" << QDateTime() << false << false;
        QTest::newRow("month 13") << "01.13.2024" << QDateTime() << false << false;
        // A dot and a slash each work when used twice, but the two separators of one date have to
        // match.
        QTest::newRow("mixed separators") << "15.03/2024" << QDateTime() << false << false;
        QTest::newRow("hour 24") << "15.03.2024 24:00" << QDateTime() << false << false;
        QTest::newRow("minute 60") << "12:60" << QDateTime() << false << false;
        // An hour may have one digit, as in 9:30, but minutes need two.
        QTest::newRow("one-digit minute") << "12:5" << QDateTime() << false << false;
        QTest::newRow("time first") << "14:30 15.03.2024" << QDateTime() << false << false;
        QTest::newRow("trailing word") << "15.03.2024 saat" << QDateTime() << false << false;
        QTest::newRow("number") << "20240315" << QDateTime() << false << false;
        // Year first is taken with four digits only; 24-03-15 is refused rather than read as 2024.
        QTest::newRow("year-first two-digit") << "24-03-15" << QDateTime() << false << false;
    }

    void parse()
    {
        QFETCH(QString, typed);
        QFETCH(QDateTime, expected);
        QFETCH(bool, hasDate);
        QFETCH(bool, hasTime);
        const auto got = ParseTypedDateTime(typed);
        // An invalid expected value stands for a refusal, so this one line checks both the
        // accepted and the refused rows.
        QCOMPARE(got.has_value(), expected.isValid());
        // The shorter call has no optional: on a refusal it must give an invalid QDateTime, which
        // compares equal to the QDateTime() of the row. When a time was typed, it is kept in the
        // result.
        QCOMPARE(ParseTypedDate(typed), expected);
        if (got) {
            QCOMPARE(got->at, expected);
            QCOMPARE(got->hasDate, hasDate);
            QCOMPARE(got->hasTime, hasTime);
        }
        // A date field of a window reads what is typed into it the same way.
        TField field;
        field.name = QStringLiteral("TARIH");
        field.kind = schema::FieldKind::DateTime;
        bool ok = false;
        const QVariant v = DisplayFormat::parse(field, typed, &ok);
        // Clearing a field is not an error of the same kind as a bad date: blank input must give a
        // null value, and ok is left unchecked for it.
        if (typed.trimmed().isEmpty()) {
            QVERIFY(v.isNull());
        } else {
            QCOMPARE(ok, expected.isValid());
            if (ok)
                QCOMPARE(v.toDateTime(), expected);
        }
    }

    // The stored form of a time of day and of dates, bound and as literals.
    void storedCodec()
    {
        // A time is stored as a full timestamp on 1899-12-30, with each part padded to two digits.
        QCOMPARE(Dialect::toDb(QTime(9, 5, 7)).toString(), QStringLiteral("1899-12-30 09:05:07"));
        QCOMPARE(Dialect::toDb(QDate(2024, 3, 5)).toString(), QStringLiteral("2024-03-05 00:00:00"));
        // A year below 1000 is padded to four digits, which keeps the stored text at a fixed
        // width.
        QCOMPARE(Dialect::toDb(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5))).toString(), QStringLiteral("0987-01-02 03:04:05"));
        QVERIFY(Dialect::toDb(QTime()).isNull());
        QVERIFY(Dialect::toDb(QDate()).isNull());
        QVERIFY(Dialect::toDb(QDateTime()).isNull());
        // Round trip: the text bound for a time must read back as that time on timeOfDayDate(),
        // the date the parser also uses for a time typed alone.
        QCOMPARE(Dialect::dateTimeFromDb(Dialect::toDb(QTime(23, 59, 59))), QDateTime(Dialect::timeOfDayDate(), QTime(23, 59, 59)));
        QCOMPARE(Dialect::of(Engine::Postgres).timeLiteral(QTime(13, 45)), QStringLiteral("'1899-12-30 13:45:00'"));
        // 49 and 50 are the two sides of the century split, so a shift by one year in either
        // direction fails here.
        QCOMPARE(ExpandTwoDigitYear(49), 2049);
        QCOMPARE(ExpandTwoDigitYear(50), 1950);
    }
};

// The guiless main creates a QCoreApplication, which is enough because no widget is built.
QTEST_GUILESS_MAIN(TypedDates)
#include "test_typeddate.moc"
