/*
 * Compiles report texts into parts, fixed text or expression trees, and works the trees out
 * against values from an ExpressionContext. CompiledText::compile cuts out each bracketed piece
 * for a Parser, which builds ExprNode trees and adds aggregate calls to the caller's list. Later
 * evaluate or value walks the trees through eval, and formatReportValue turns results into print
 * text. An aggregate node keeps only its position in that list, so entries must not be reordered
 * or removed after compiling.
 */
#include "ReportExpression.h"

#include "core/Money.h"
#include "framework/DisplayFormat.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace morvian {

// The header only forward-declares this type, so callers can hold nodes but not look inside. It
// stays outside the unnamed namespace because AggregateCall and evaluateNode refer to it. A
// default node is a Literal without a value, which the parser can also hand back after an error.
struct ExprNode {
    enum Kind { Literal, Name, Call, Aggregate, Binary, Negate };
    Kind kind = Literal;
    QVariant value;          // Literal
    QString source, name;    // Name; Call: name
    QList<std::shared_ptr<ExprNode>> args;   // Call; Binary: two
    QChar op;                // Binary
    // Position in the AggregateCall list, passed to ctx.aggregate; -1 for other kinds.
    int aggregate = -1;
};

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return v.canConvert<Money>() && v.userType() == qMetaTypeId<Money>();
    }
}

// A value that cannot be read as Money becomes a default Money, so arithmetic carries on instead
// of failing.
Money asMoney(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    return Money::fromVariant(v).value_or(Money());
}

QString plainText(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().toString(2);
    return v.toString();
}

// Recursive descent with one method per precedence level: expr joins terms with + - &, term joins
// factors with * /, and factor reads one operand. 2+3*4 therefore becomes +(2, *(3, 4)). An
// instance serves one parse, since m_pos and error are not reset.
class Parser {
public:
    Parser(const QString& s, QList<AggregateCall>* aggs) : m_s(s), m_aggs(aggs) {}
    // Gives back a node even when parsing fails, so the caller must look at error before using it.
    // Text left after a complete expression is an error: in A B the tree for A is finished and B
    // is refused.
    std::shared_ptr<ExprNode> parse()
    {
        auto n = expr();
        skip();
        if (m_pos < m_s.size())
            fail(QStringLiteral("Beklenmeyen karakter: ") + m_s.mid(m_pos, 10));
        return n;
    }
    QString error;

private:
    // Keeps the first message, as later ones may merely follow from it. Moving m_pos to the end
    // makes the surrounding loops and eat calls stop, so the parsing methods need not test for an
    // error.
    void fail(const QString& e)
    {
        if (error.isEmpty())
            error = e;
        m_pos = m_s.size();
    }
    void skip()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
    }
    bool eat(QChar c)
    {
        skip();
        if (m_pos < m_s.size() && m_s[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    std::shared_ptr<ExprNode> binary(QChar op, std::shared_ptr<ExprNode> l, std::shared_ptr<ExprNode> r)
    {
        auto n = std::make_shared<ExprNode>();
        n->kind = ExprNode::Binary;
        n->op = op;
        n->args = {l, r};
        return n;
    }
    std::shared_ptr<ExprNode> expr()
    {
        auto l = term();
        for (;;) {
            skip();
            if (m_pos >= m_s.size())
                return l;
            const QChar c = m_s[m_pos];
            if (c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('&'))
                return l;
            ++m_pos;
            // The tree so far becomes the left operand, which groups from the left: 10-4-3 is
            // (10-4)-3 = 3, not 10-(4-3) = 9.
            l = binary(c, l, term());
        }
    }
    std::shared_ptr<ExprNode> term()
    {
        auto l = factor();
        for (;;) {
            skip();
            if (m_pos >= m_s.size())
                return l;
            const QChar c = m_s[m_pos];
            if (c != QLatin1Char('*') && c != QLatin1Char('/'))
                return l;
            ++m_pos;
            l = binary(c, l, factor());
        }
    }
    QString identifier()
    {
        skip();
        const int start = m_pos;
        while (m_pos < m_s.size() && (m_s[m_pos].isLetterOrNumber() || m_s[m_pos] == QLatin1Char('_')
                                      || m_s[m_pos] == QLatin1Char('#')))
            ++m_pos;
        return m_s.mid(start, m_pos - start);
    }
    // Expects the opening quote to be consumed already. A doubled quote stands for one: 'A''B'
    // gives A'B.
    QString quoted(QChar q)
    {
        QString out;
        while (m_pos < m_s.size()) {
            const QChar c = m_s[m_pos++];
            if (c == q) {
                if (m_pos < m_s.size() && m_s[m_pos] == q) {
                    out += q;
                    ++m_pos;
                    continue;
                }
                return out;
            }
            out += c;
        }
        fail(QStringLiteral("Kapanmayan tırnak"));
        return out;
    }
    std::shared_ptr<ExprNode> factor()
    {
        skip();
        auto n = std::make_shared<ExprNode>();
        if (m_pos >= m_s.size()) {
            fail(QStringLiteral("İfade eksik"));
            return n;
        }
        const QChar c = m_s[m_pos];
        if (c == QLatin1Char('(')) {
            ++m_pos;
            n = expr();
            if (!eat(QLatin1Char(')')))
                fail(QStringLiteral("')' eksik"));
            return n;
        }
        // The minus takes one factor, so it binds tighter than * and /: -2*3 is (-2)*3.
        if (c == QLatin1Char('-')) {
            ++m_pos;
            n->kind = ExprNode::Negate;
            n->args = {factor()};
            return n;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++m_pos;
            n->value = quoted(c);
            return n;
        }
        if (c == QLatin1Char('[') || c == QLatin1Char('<')) {
            // [NAME] and <frDB."NAME"> inside an expression.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('>');
            ++m_pos;
            // Just one factor is read between nested brackets; a sum inside them needs
            // parentheses, as in [(A+B)].
            n = factor();
            if (!eat(close))
                fail(QStringLiteral("Kapanmayan parantez"));
            return n;
        }
        if (c.isDigit()) {
            const int start = m_pos;
            while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == QLatin1Char('.')))
                ++m_pos;
            const QString digits = m_s.mid(start, m_pos - start);
            if (digits.contains(QLatin1Char('.')))
                n->value = QVariant::fromValue(Money::parse(digits).value_or(Money()));
            else
                n->value = digits.toLongLong();
            return n;
        }
        QString id = identifier();
        if (id.isEmpty()) {
            fail(QStringLiteral("Beklenmeyen karakter: ") + QString(c));
            return n;
        }
        if (eat(QLatin1Char('('))) {
            QList<std::shared_ptr<ExprNode>> args;
            skip();
            if (!eat(QLatin1Char(')'))) {
                do
                    args << expr();
                while (eat(QLatin1Char(',')));
                if (!eat(QLatin1Char(')')))
                    fail(QStringLiteral("')' eksik"));
            }
            // QString::toUpper ignores the locale, so min becomes MIN under a Turkish one too, not
            // a word with a dotted capital.
            const QString upper = id.toUpper();
            if (upper == QLatin1String("SUM") || upper == QLatin1String("COUNT") || upper == QLatin1String("AVG")
                || upper == QLatin1String("MIN") || upper == QLatin1String("MAX")) {
                if (!m_aggs) {
                    fail(QStringLiteral("Toplam burada kullanılamaz"));
                    return n;
                }
                AggregateCall a;
                a.function = upper;
                // Counts the arguments that remain values once a band name is taken off.
                // COUNT('MasterData1') and SUM(X, 'MasterData1') both name a band; in SUM('X') the
                // single text stays the value, as SUM needs one.
                int argc = args.size();
                // A last text argument names the data band.
                if (argc > 0 && args.last()->kind == ExprNode::Literal && args.last()->value.typeId() == QMetaType::QString
                    && (upper == QLatin1String("COUNT") || argc > 1)) {
                    a.dataBand = args.last()->value.toString();
                    --argc;
                }
                if (upper != QLatin1String("COUNT")) {
                    if (argc < 1) {
                        fail(upper + QStringLiteral(" için değer eksik"));
                        return n;
                    }
                    a.argument = args.first();
                }
                n->kind = ExprNode::Aggregate;
                // The index is taken before the append, so it points at this call. Arguments are
                // parsed earlier: in SUM(MAX(X)) on an empty list, MAX gets 0 and SUM gets 1.
                n->aggregate = m_aggs->size();
                m_aggs->append(a);
                return n;
            }
            n->kind = ExprNode::Call;
            n->name = id;
            n->args = args;
            return n;
        }
        n->kind = ExprNode::Name;
        skip();
        if (m_pos < m_s.size() && m_s[m_pos] == QLatin1Char('.')) {
            ++m_pos;
            skip();
            n->source = id;
            // After a source and a point, double quotes enclose a field name, which may then hold
            // spaces. Without that prefix they would make a text literal.
            if (m_pos < m_s.size() && m_s[m_pos] == QLatin1Char('"')) {
                ++m_pos;
                n->name = quoted(QLatin1Char('"'));
            } else {
                n->name = identifier();
            }
        } else {
            n->name = id;
        }
        return n;
    }

    QString m_s;
    int m_pos = 0;
    QList<AggregateCall>* m_aggs;
};

QVariant eval(const ExprNode& n, ExpressionContext& ctx)
{
    switch (n.kind) {
    case ExprNode::Literal:
        return n.value;
    case ExprNode::Name: {
        bool found = false;
        QVariant v = ctx.name(n.source, n.name, found);
        return v;
    }
    case ExprNode::Aggregate:
        // The argument is not evaluated here; the context must number its totals as the compile
        // list does.
        return ctx.aggregate(n.aggregate);
    case ExprNode::Negate: {
        const QVariant v = eval(*n.args[0], ctx);
        return QVariant::fromValue(-asMoney(v));
    }
    case ExprNode::Call: {
        QList<QVariant> args;
        // Arguments are worked out before the call, so a function that picks between two values
        // gets both already evaluated.
        for (const auto& a : n.args)
            args << eval(*a, ctx);
        bool found = false;
        QVariant v = ctx.call(n.name, args, found);
        return v;
    }
    case ExprNode::Binary: {
        const QVariant a = eval(*n.args[0], ctx), b = eval(*n.args[1], ctx);
        const QChar op = n.op;
        // One operand that is not a number is enough for + to join, and numeric text is not a
        // number here: '5' + 3 gives 53. The & joins even two numbers.
        if (op == QLatin1Char('&') || (op == QLatin1Char('+') && (!isNumber(a) || !isNumber(b))))
            return plainText(a) + plainText(b);
        const Money x = asMoney(a), y = asMoney(b);
        try {
            if (op == QLatin1Char('+'))
                return QVariant::fromValue(x + y);
            if (op == QLatin1Char('-'))
                return QVariant::fromValue(x - y);
            // Products and quotients are not sums: they go through a
            // decimal of four places, rounded once.
            if (op == QLatin1Char('*'))
                return QVariant::fromValue(Money::fromDouble(x.toDouble() * y.toDouble()).value_or(Money()));
            if (y.units() == 0)
                return QVariant::fromValue(Money());
            return QVariant::fromValue(Money::fromDouble(x.toDouble() / y.toDouble()).value_or(Money()));
        } catch (const MoneyOverflow&) {
            // An overflowing sum becomes an invalid value, which formatReportValue prints as empty
            // text.
            return QVariant();
        }
    }
    }
    return {};
}

// Ignores case and matches only names without a source, so frDB.NAME is no mention of NAME. An
// aggregate keeps its argument in the AggregateCall, not in args, so this walk does not reach
// names inside SUM(...).
bool mentionsName(const ExprNode& n, const QString& name)
{
    if (n.kind == ExprNode::Name && n.source.isEmpty() && n.name.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    for (const auto& a : n.args)
        if (a && mentionsName(*a, name))
            return true;
    return false;
}

} // namespace

// Gives other units access to eval for AggregateCall::argument. That pointer is null for COUNT and
// must be tested before it is dereferenced for this call.
QVariant evaluateNode(const ExprNode& node, ExpressionContext& ctx)
{
    return eval(node, ctx);
}

namespace {

// "dd.mm.yyyy", "hh:nn" and the like; not a number's "#,##0.00".
bool isDateFormat(const QString& format)
{
    if (format.isEmpty() || format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#')))
        return false;
    const QString f = format.toLower();
    return f.contains(QLatin1String("dd")) || f.contains(QLatin1String("yy")) || f.contains(QLatin1String("hh"))
           || f.contains(QLatin1String("nn")) || f.contains(QLatin1String("mm"));
}

} // namespace

// Typed values are handled first; text is then tried as a date, after that as a number, and prints
// unchanged if neither fits.
QString formatReportValue(const QVariant& v, const QString& format)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.userType() == qMetaTypeId<Money>()) {
        const Money m = v.value<Money>();
        if (!format.isEmpty())
            return DisplayFormat::number(m.toDouble(), format);
        // units counts in steps of 1/Scale, so a remainder of 0 means a whole amount: 12 prints as
        // 12, while 12.5 goes on to two decimals.
        if (m.units() % Money::Scale == 0)
            return QString::number(m.units() / Money::Scale);
        return m.format(2);
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        if (!format.isEmpty())
            return DisplayFormat::number(v.toDouble(), format);
        return Money::fromVariant(v).value_or(Money()).format(2);
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        if (!format.isEmpty())
            return DisplayFormat::number(v.toDouble(), format);
        return v.toString();
    case QMetaType::QDate:
        return format.isEmpty() ? v.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                : DisplayFormat::dateTime(QDateTime(v.toDate(), QTime(0, 0)), format);
    case QMetaType::QDateTime:
        return format.isEmpty() ? v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                                : DisplayFormat::dateTime(v.toDateTime(), format);
    case QMetaType::Bool:
        return DisplayFormat::flagText(v);
    case QMetaType::QByteArray:
        return QString();
    default:
        break;
    }
    if (v.typeId() == QMetaType::QString && isDateFormat(format)) {
        // A date kept as text (SQLite): formatted as the date it is.
        const QDateTime dt = DisplayFormat::toDateTime(v);
        if (dt.isValid())
            return DisplayFormat::dateTime(dt, format);
    }
    if (v.typeId() == QMetaType::QString) {
        // Without a date format (a list's columns), a date in its stored
        // form ("2026-12-01 00:00:00") still prints in the desk's form.
        static const QRegularExpression stored(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
        const QString text = v.toString();
        if (stored.match(text).hasMatch()) {
            // Midnight is taken as no time of day: without a format, 2026-12-01 00:00:00 prints as
            // 01.12.2026 and 2026-12-01 14:30 as 01.12.2026 14:30. The recursion ends after one
            // step because it passes a QDate or QDateTime, not text.
            const QDateTime dt = DisplayFormat::toDateTime(text);
            if (dt.isValid())
                return formatReportValue(dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt), format);
        }
    }
    if (!format.isEmpty() && format.contains(QLatin1Char('0'))) {
        // A number kept as text (SQLite, decimals): formatted as a number.
        if (const auto m = Money::fromVariant(v))
            return DisplayFormat::number(m->toDouble(), format);
    }
    return v.toString();
}

// For Toplam: [SUM([TUTAR])] TL the depth runs 1, 2, 1, 0, so the parser gets SUM([TUTAR]) and the
// tree stands between two fixed parts. Texts that share one aggregates list get distinct indexes.
CompiledText CompiledText::compile(const QString& text, QList<AggregateCall>* aggregates, QString* error)
{
    CompiledText out;
    out.m_source = text;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // The matching ']' (expressions may hold [NAME] themselves).
        int depth = 0, j = i;
        for (; j < text.size(); ++j) {
            if (text[j] == QLatin1Char('['))
                ++depth;
            else if (text[j] == QLatin1Char(']') && --depth == 0)
                break;
        }
        // Without a closing bracket the rest is kept as fixed text and no error is set.
        if (j >= text.size()) {
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty()) {
            out.m_parts.append({literal, nullptr});
            literal.clear();
        }
        Parser p(text.mid(i + 1, j - i - 1), aggregates);
        auto node = p.parse();
        // A faulty expression does not stop the compile: it prints as its own source with the
        // brackets. A message already in error is kept, so the first one survives, also across
        // calls that share the string.
        if (!p.error.isEmpty()) {
            if (error && error->isEmpty())
                *error = p.error + QStringLiteral(" (") + text.mid(i, j - i + 1) + QLatin1Char(')');
            out.m_parts.append({text.mid(i, j - i + 1), nullptr});
        } else {
            out.m_parts.append({QString(), node});
        }
        i = j + 1;
    }
    if (!literal.isEmpty())
        out.m_parts.append({literal, nullptr});
    return out;
}

QString CompiledText::evaluate(ExpressionContext& ctx, const QString& format) const
{
    if (m_parts.size() == 1 && !m_parts[0].expr)
        return m_parts[0].literal;
    QString out;
    for (const Part& p : m_parts)
        out += p.expr ? formatReportValue(eval(*p.expr, ctx), format) : p.literal;
    return out;
}

// Only a lone expression keeps its type, such as a picture or a number. Even a space beside the
// brackets makes a second part, and the result is then text.
QVariant CompiledText::value(ExpressionContext& ctx) const
{
    if (m_parts.size() == 1 && m_parts[0].expr)
        return eval(*m_parts[0].expr, ctx);
    return evaluate(ctx);
}

bool CompiledText::isConstant() const
{
    for (const Part& p : m_parts)
        if (p.expr)
            return false;
    return true;
}

bool CompiledText::mentions(const QString& name) const
{
    for (const Part& p : m_parts)
        if (p.expr && mentionsName(*p.expr, name))
            return true;
    return false;
}

} // namespace morvian
