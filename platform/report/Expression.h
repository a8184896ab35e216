#pragma once
// Expressions of report texts: numbers, 'texts', True/False, + - * / div mod, comparisons
// (= <> < > <= >=), and/or/not, parentheses, data-set fields <DataSet."Field">, variables
// answered by the report and calls of registered functions; IIF evaluates only the branch
// it returns.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tarvik::report {

class FunctionRegistry;

class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    virtual QVariant Variable(const QString& name) = 0;
    virtual QVariant Field(const QString& dataSet, const QString& field) = 0;
    virtual const FunctionRegistry& Functions() const = 0;
    // The value a running report keeps for an aggregate call (Expression::AggregateCalls);
    // nothing when the call is not one of its aggregates: it is then an ordinary call.
    virtual std::optional<QVariant> AggregateValue(const void* call)
    {
        Q_UNUSED(call);
        return std::nullopt;
    }
};

// Raised by evaluation (unknown function, wrong argument count, division by zero).
class ExpressionError : public std::runtime_error {
public:
    explicit ExpressionError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

class Expression {
public:
    struct Node;

    // A call of SUM, AVG, MIN or MAX (one argument and an optional band name) or of COUNT
    // (an optional band name): SUM(<Lines."Quantity">, MasterData1).
    struct AggregateCall {
        const void* call = nullptr;  // the key of ExpressionContext::AggregateValue
        QString function;            // as written
        std::shared_ptr<const Node> argument;  // none for COUNT
        QString band;                // empty when not named
        bool bandNamed = false;
    };

    // Empty on a syntax error, with the message set.
    static Expression Parse(const QString& source, QString& errorMessage);

    bool IsValid() const { return m_root != nullptr; }
    QString Source() const { return m_source; }
    QVariant Evaluate(ExpressionContext& context) const;

    // The expression is nothing but a variable: its name; otherwise empty.
    QString VariableName() const;
    // The aggregate calls, leaving out those inside another one's argument.
    std::vector<AggregateCall> AggregateCalls() const;
    // The value of an aggregate call's argument for the current record.
    static QVariant EvaluateArgument(const AggregateCall& call, ExpressionContext& context);
    // The two calls take the same argument (the same expression; none for both).
    static bool SameArgument(const AggregateCall& a, const AggregateCall& b);

private:
    QString m_source;
    std::shared_ptr<const Node> m_root;
};

// A text with [expression] parts, split once and evaluated part by part.
class TextTemplate {
public:
    static TextTemplate Parse(const QString& text, QString& errorMessage);
    bool HasExpressions() const;
    // Each expression part's value passes through the display format.
    QString Evaluate(ExpressionContext& context, const QString& format) const;
    // As above; a part that is nothing but a variable for which `late` gives a text (not a
    // null one) is not evaluated: that text stands in its place. `escape`, when given, passes
    // each formatted value before it joins the literal parts (markup of rich texts).
    QString Evaluate(ExpressionContext& context, const QString& format,
                     const std::function<QString(const QString& variable)>& late,
                     const std::function<QString(const QString& value)>& escape = {}) const;
    // The aggregate calls of all parts.
    std::vector<Expression::AggregateCall> AggregateCalls() const;

private:
    struct Part {
        QString literal;
        Expression expression;  // valid for an expression part
    };
    std::vector<Part> m_parts;
};

} // namespace tarvik::report
