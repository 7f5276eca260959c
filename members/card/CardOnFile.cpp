/*
 * Checks typed payment card numbers and puts them on the dataset row as a sealed number, the last
 * four digits and a brand. Typed text passes AcceptTypedCardNumber first and SetCardNumber after
 * it; PrepareCardRow is the last step before a post and also catches numbers that came in another
 * way. Refusals go through ShowError, which abandons the running action.
 */
#include "CardOnFile.h"

#include "core/Messages.h"
#include "core/Secrets.h"
#include "core/TDDSet.h"

namespace morvian {

QString MaskedCardNumber(const QString& lastFour)
{
    return lastFour.trimmed().isEmpty() ? QString() : kCardMaskPrefix + lastFour.trimmed();
}

// "4111 1111" gives "41111111", while "4111-1111" gives nothing. Empty input gives an empty
// string, not nothing, so a caller can tell no digits from bad characters. The plain range test
// keeps out the digits of other scripts, which Unicode also classes as digits.
std::optional<QString> CardNumberDigits(const QString& typed)
{
    QString digits;
    for (const QChar c : typed) {
        if (c == QLatin1Char(' '))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        digits += c;
    }
    return digits;
}

bool PlausibleCardLength(const QString& digits) { return digits.size() >= 12 && digits.size() <= 19; }

// Every second digit from the right is doubled, less 9 when that passes 9, and the sum must end in
// 0. "59" is valid: 9 stays, 5 becomes 10 and then 1, and the sum is 10.
bool LuhnValid(const QString& digits)
{
    if (digits.isEmpty())
        return false;
    int sum = 0;
    bool twice = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits[i].digitValue();
        if (d < 0)
            return false;
        if (twice) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

QString CardBrand(const QString& digits)
{
    if (digits.startsWith(QLatin1Char('4')))
        return QStringLiteral("Visa");
    const int two = digits.left(2).toInt();
    const int four = digits.left(4).toInt();
    // Two ranges count as Master: 51 to 55 on the first two digits, and 2221 to 2720 on the first
    // four. "2221" falls in the second one, "2220" gets no brand.
    if (digits.size() >= 2 && ((two >= 51 && two <= 55) || (digits.size() >= 4 && four >= 2221 && four <= 2720)))
        return QStringLiteral("Master");
    return QString();
}

QString AcceptTypedCardNumber(const QString& typed)
{
    // The digits are read below without another test because ShowError does not return. The
    // warning does return, so a number with a wrong check digit is still accepted.
    const std::optional<QString> digits = CardNumberDigits(typed);
    if (!digits)
        ShowError(QStringLiteral("Kart numarası yalnızca rakamlardan oluşmalıdır."));
    if (!PlausibleCardLength(*digits))
        ShowError(QStringLiteral("Kart numarası 12 ile 19 hane arasında olmalıdır."));
    if (!LuhnValid(*digits))
        ShowWarning(QStringLiteral("Kart numarasının kontrol hanesi tutmuyor; lütfen numarayı kontrol ediniz."));
    return *digits;
}

// The sealed number and its last four digits are set together, so the mask always belongs to the
// stored number; empty digits clear both. A brand already on the row is kept.
void SetCardNumber(TDDSet& cards, const QString& digits)
{
    cards.setValue(QStringLiteral("KARTNO"), digits.isEmpty() ? QVariant() : QVariant(Secrets::seal(digits)));
    cards.setValue(QStringLiteral("KARTSONDORT"), digits.isEmpty() ? QVariant() : QVariant(digits.right(4)));
    if (cards.value(QStringLiteral("VISA_MASTER")).toString().trimmed().isEmpty()) {
        const QString brand = CardBrand(digits);
        if (!brand.isEmpty())
            cards.setValue(QStringLiteral("VISA_MASTER"), brand);
    }
}

QString OpenedCardNumber(const TDDSet& cards)
{
    const QString stored = cards.value(QStringLiteral("KARTNO")).toString();
    if (stored.isEmpty())
        return QString();
    return Secrets::unseal(stored).value_or(QString());
}

void PrepareCardRow(TDDSet& cards, TMorvianDB& db)
{
    // A number that reached the row in clear (an import, an older row) is
    // sealed before it is written.
    const QString stored = cards.value(QStringLiteral("KARTNO")).toString();
    // Testing for the seal keeps a number from being sealed twice. Text with other characters,
    // such as "1234-5678", has no digit form and is sealed as it stands, so it too does not stay
    // in clear.
    if (!stored.isEmpty() && !Secrets::isSealed(stored)) {
        const std::optional<QString> digits = CardNumberDigits(stored);
        SetCardNumber(cards, digits.value_or(stored));
    }
    // The field is written only when it holds something, so other rows are not changed for
    // nothing.
    if (!cards.value(QStringLiteral("KARTCVV2")).isNull())
        cards.setValue(QStringLiteral("KARTCVV2"), QVariant());
    if (cards.state() != DataSetState::Insert)
        return;
    // This runs before the new row is stored, so a count of 0 means it is the member's first card.
    // If the count cannot be read, the post is abandoned.
    const SqlResult others = db.exec(QStringLiteral("SELECT COUNT(*) FROM UYEKREDIKARTI WHERE UYEID = ?"),
                                     {cards.value(QStringLiteral("UYEID"))});
    if (!others.ok())
        ShowError(others.error.message);
    if (others.first().toInt() == 0)
        cards.setValue(QStringLiteral("VARSAYILAN"), 1);
}

} // namespace morvian
