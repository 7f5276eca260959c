/*
 * Reads central bank bulletins from XML or page text into one shared form: a day, a list of
 * currency figures kept as text, and an error. The TCMB readers keep to a fixed list of codes and
 * return them in its order, while the KKTC reader walks a tree of any depth and takes each
 * currency it meets. A bulletin without a readable day is an error in all three, so callers should
 * check the error before using the figures.
 */
#include "BulletinParser.h"

#include "RateSettings.h"
#include "core/Prompt.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace morvian {

namespace {

QString malformed() { return translateMessage(QStringLiteral("Kur bülteni okunamadı.")); }

// The children of one element as name -> text (direct children only).
QHash<QString, QString> childTexts(QXmlStreamReader& x)
{
    // Leaves the reader on the end of the parent element, so the caller must not skip that element
    // again. If a name repeats, the last text wins.
    QHash<QString, QString> out;
    while (x.readNextStartElement()) {
        const QString name = x.name().toString();
        // Nested elements inside a figure are not expected; their text is read flat.
        out.insert(name, x.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
    }
    return out;
}

// Reads the element the reader stands on, and what it holds: a currency
// is an element with a Sembol child, the day a Tarih attribute or the text
// of an element whose name holds "Tarih". Returns the element's own text;
// `leaf` tells whether it held no element.
QString readKktcNode(QXmlStreamReader& x, ParsedBulletin& b, bool& leaf)
{
    const QString name = x.name().toString();
    // The first readable day wins. An element's attribute is looked at before its children, so a
    // day on the root takes precedence over those further in.
    if (!b.date.isValid() && x.attributes().hasAttribute(QStringLiteral("Tarih")))
        b.date = BulletinDay(x.attributes().value(QStringLiteral("Tarih")).toString());
    QHash<QString, QString> leaves;
    QString text;
    leaf = true;
    // Each nested call consumes its child's end tag, so the end tag seen here is this element's
    // own. The atEnd() test also stops the loop on broken XML.
    while (!x.atEnd() && x.readNext() != QXmlStreamReader::EndElement) {
        if (x.isCharacters()) {
            text += x.text();
        } else if (x.isStartElement()) {
            leaf = false;
            const QString child = x.name().toString();
            bool childLeaf = false;
            const QString childText = readKktcNode(x, b, childLeaf);
            // Only children without elements of their own can be figures; a child that holds
            // others has already been handled in its own call.
            if (childLeaf)
                leaves.insert(child, childText.trimmed());
        }
    }
    // Has to wait for the loop, since only then is the text complete and known to belong to a
    // leaf.
    if (leaf && !b.date.isValid() && name.contains(QStringLiteral("Tarih"), Qt::CaseInsensitive))
        b.date = BulletinDay(text);
    // Without a Sembol the element is a mere container and adds nothing. Currencies are not
    // checked against the TCMB codes.
    if (const QString symbol = leaves.value(QStringLiteral("Sembol")); !symbol.isEmpty())
        b.currencies << CurrencyFigures{symbol.toUpper(), leaves.value(QStringLiteral("Isim")),
                                        leaves.value(QStringLiteral("Doviz_Alis")),
                                        leaves.value(QStringLiteral("Doviz_Satis")),
                                        leaves.value(QStringLiteral("Efektif_Alis")),
                                        leaves.value(QStringLiteral("Efektif_Satis"))};
    return text;
}

} // namespace

const QStringList& TcmbCurrencyCodes()
{
    static const QStringList codes = {QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP"),
                                      QStringLiteral("CHF"), QStringLiteral("DKK"), QStringLiteral("NOK"),
                                      QStringLiteral("SEK"), QStringLiteral("SAR"), QStringLiteral("RUB")};
    return codes;
}

QDate BulletinDay(const QString& text)
{
    const QString t = text.trimmed();
    // The formats are tried in turn, and the last accepts days and months without a leading zero,
    // such as "5.3.2024". Text that fits none gives an invalid date.
    for (const char* f : {"dd.MM.yyyy", "dd/MM/yyyy", "yyyy-MM-dd", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

ParsedBulletin ParseTcmbXml(const QByteArray& xml)
{
    ParsedBulletin b;
    QXmlStreamReader x(xml);
    if (!x.readNextStartElement()) {
        b.error = malformed();
        return b;
    }
    b.date = BulletinDay(x.attributes().value(QStringLiteral("Tarih")).toString());
    // Gathered by code first, because the hash has no order of its own; the list is put in order
    // at the end.
    QHash<QString, CurrencyFigures> found;
    while (x.readNextStartElement()) {
        if (x.name() != u"Currency") {
            x.skipCurrentElement();
            continue;
        }
        const QString code = x.attributes().value(QStringLiteral("CurrencyCode")).toString().trimmed().toUpper();
        // Must run even for a currency that is then passed over, because it moves the reader past
        // the element. Otherwise the next step of the loop would enter this currency's children.
        const QHash<QString, QString> c = childTexts(x);
        // Of a code that appears twice, the first entry is kept.
        if (!TcmbCurrencyCodes().contains(code) || found.contains(code))
            continue;
        found.insert(code, {code, c.value(QStringLiteral("Isim")), c.value(QStringLiteral("ForexBuying")),
                            c.value(QStringLiteral("ForexSelling")), c.value(QStringLiteral("BanknoteBuying")),
                            c.value(QStringLiteral("BanknoteSelling"))});
    }
    // The loop ends in the same way at the end of the root and at an XML error, so the error has
    // to be asked for here. Nothing read before it is handed out.
    if (x.hasError() || !b.date.isValid()) {
        b.error = malformed();
        return b;
    }
    for (const QString& code : TcmbCurrencyCodes())
        if (found.contains(code))
            b.currencies << found.value(code);
    return b;
}

ParsedBulletin ParseTcmbPageText(const QString& page, const RateSettings& s)
{
    ParsedBulletin b;
    // The inner text of the body when the page has one.
    QString body = page;
    static const QRegularExpression bodyRe(QStringLiteral("<body[^>]*>(.*)</body>"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch m = bodyRe.match(page); m.hasMatch())
        body = m.captured(1);
    // The first date in the body is taken as the bulletin's day; without a match the captured text
    // is empty and the day invalid.
    static const QRegularExpression dayRe(QStringLiteral("\\b(\\d{2}\\.\\d{2}\\.\\d{4})\\b"));
    b.date = BulletinDay(dayRe.match(body).captured(1));
    if (!b.date.isValid()) {
        b.error = malformed();
        return b;
    }
    for (const QString& code : TcmbCurrencyCodes()) {
        if (code == u"RUB")
            continue;
        const int at = body.indexOf(code + QStringLiteral("/TRY"));
        if (at < 0)
            continue;
        // The row is cut at the first line break, or after 100 characters when none follows within
        // 200. It starts at the code itself, so the column positions below count from there.
        QString piece = body.mid(at, 200).trimmed();
        const int lf = piece.indexOf(u'\n');
        piece = lf >= 0 ? piece.left(lf) : piece.left(100);
        QString figures[4];
        // Start positions count from 1: a start of 11 with a length of 10 takes the 11th to the
        // 20th character. A start below 1 leaves that figure empty.
        for (int k = 0; k < 4; ++k)
            figures[k] = s.figureStart[k] >= 1 ? piece.mid(s.figureStart[k] - 1, s.figureLength).trimmed() : QString();
        b.currencies << CurrencyFigures{code, QString(), figures[0], figures[1], figures[2], figures[3]};
    }
    return b;
}

ParsedBulletin ParseKktcXml(const QByteArray& xml)
{
    ParsedBulletin b;
    QXmlStreamReader x(xml);
    if (x.readNextStartElement()) {
        bool leaf = false;
        readKktcNode(x, b, leaf);
    }
    // Here a bulletin without currencies is an error too. This also covers empty input, where no
    // root element is found.
    if (x.hasError() || !b.date.isValid() || b.currencies.isEmpty())
        b.error = malformed();
    return b;
}

} // namespace morvian
