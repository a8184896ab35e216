#pragma once
// Expressions of report texts: numbers, 'texts', True/False, + - * / div mod, comparisons
// (= <> < > <= >=), and/or/not, parentheses, data-set fields <DataSet."Field">, variables
// answered by the report and calls of registered functions; IIF evaluates only the branch
// it returns.

#include <QString>
#include <QVariant>
#include <memory>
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

    // Empty on a syntax error, with the message set.
    static Expression Parse(const QString& source, QString& errorMessage);

    bool IsValid() const { return m_root != nullptr; }
    QString Source() const { return m_source; }
    QVariant Evaluate(ExpressionContext& context) const;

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

private:
    struct Part {
        QString literal;
        Expression expression;  // valid for an expression part
    };
    std::vector<Part> m_parts;
};

} // namespace tarvik::report
