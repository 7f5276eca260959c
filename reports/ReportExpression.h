#pragma once
// The texts of report objects: fixed text with [expression] parts. An
// expression is a field (NAME, frDB2.NAME, frDB."NAME"), a variable, a
// number or a quoted text, a function call, or these joined by + - * /.
// There is no script language: what a design may call is the fixed list of
// functions the engine answers. Texts are compiled once per run.
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace morvian {

struct ExprNode;

class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    // A name: a field of a source (source empty: the bound sources in
    // order), a variable; found false when nothing answers it.
    virtual QVariant name(const QString& source, const QString& name, bool& found) = 0;
    // A function the engine answers; found false when unknown.
    virtual QVariant call(const QString& name, const QList<QVariant>& args, bool& found) = 0;
    virtual QVariant aggregate(int id) = 0;
};

// Aggregate calls found while compiling: SUM(x), COUNT(), AVG(x), MIN(x),
// MAX(x), with an optional band name as last argument ('MasterData1').
struct AggregateCall {
    QString function;        // upper case
    std::shared_ptr<ExprNode> argument;   // null for COUNT()
    QString dataBand;        // the band whose rows are counted; empty: the main data band
};

class CompiledText {
public:
    // aggregates: receives the aggregate calls; null refuses them.
    static CompiledText compile(const QString& text, QList<AggregateCall>* aggregates, QString* error = nullptr);
    // Evaluates; format applies to each expression's value.
    QString evaluate(ExpressionContext& ctx, const QString& format = QString()) const;
    // The value of a text that is a single expression (barcodes, pictures).
    QVariant value(ExpressionContext& ctx) const;
    bool isConstant() const;
    bool mentions(const QString& name) const;   // the text refers to this variable
    bool isEmpty() const { return m_parts.isEmpty(); }

private:
    struct Part {
        QString literal;
        std::shared_ptr<ExprNode> expr;
    };
    QList<Part> m_parts;
    QString m_source;
};

// The value of one compiled expression (an aggregate's argument).
QVariant evaluateNode(const ExprNode& node, ExpressionContext& ctx);

// A value as a report shows it, by a display format (numbers "#,##0.00",
// dates "dd.mm.yyyy"); without one, numbers in the process's format.
QString formatReportValue(const QVariant& v, const QString& format);

} // namespace morvian
