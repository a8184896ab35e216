#include "platform/report/Expression.h"

#include "platform/report/FunctionRegistry.h"
#include "platform/report/ReportTexts.h"
#include "platform/report/Values.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

namespace tarvik::report {

struct Expression::Node {
    enum class Kind { Literal, Variable, Field, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    QVariant value;
    QString name;  // variable, field, function or operator
    QString dataSet;
    std::vector<std::shared_ptr<const Node>> args;
    bool aggregate = false;  // a call of the form of an aggregate (Expression::AggregateCall)
    int height = 1;  // levels of the tree below and including this node
};

namespace {

using Node = Expression::Node;
using NodePtr = std::shared_ptr<const Node>;

struct Token {
    enum class Kind { Number, String, Name, Field, Symbol, End };
    Kind kind = Kind::End;
    QString text;
    QString dataSet;  // fields
    QVariant number;
};

class SyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<Token> Tokenize(const QString& s)
{
    static const QRegularExpression quotedField(QStringLiteral(R"re(\G<([^<>."]+)\."([^"]*)">)re"));
    static const QRegularExpression plainField(QStringLiteral(R"(\G<([A-Za-z_][\w ]*)\.([A-Za-z_]\w*)>)"));
    static const QRegularExpression number(QStringLiteral(R"(\G\d+(\.\d+)?([eE][+-]?\d+)?)"));
    static const QRegularExpression name(QStringLiteral(R"(\G[A-Za-z_]\w*)"));
    std::vector<Token> out;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        QRegularExpressionMatch m;
        if (c == QLatin1Char('<') && ((m = quotedField.match(s, i)).hasMatch() || (m = plainField.match(s, i)).hasMatch())) {
            out.push_back({Token::Kind::Field, m.captured(2), m.captured(1).trimmed(), {}});
            i += static_cast<int>(m.capturedLength());
        } else if ((m = number.match(s, i)).hasMatch()) {
            const QString t = m.captured();
            QVariant v = t.contains(QRegularExpression(QStringLiteral("[.eE]"))) ? QVariant(t.toDouble())
                                                                                  : QVariant(t.toLongLong());
            out.push_back({Token::Kind::Number, t, {}, v});
            i += static_cast<int>(t.size());
        } else if ((m = name.match(s, i)).hasMatch()) {
            out.push_back({Token::Kind::Name, m.captured(), {}, {}});
            i += static_cast<int>(m.capturedLength());
        } else if (c == QLatin1Char('\'')) {
            QString text;
            int j = i + 1;
            for (;; ++j) {
                if (j >= s.size())
                    throw SyntaxError("unterminated text");
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < s.size() && s[j + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        ++j;
                        continue;
                    }
                    break;
                }
                text += s[j];
            }
            out.push_back({Token::Kind::String, text, {}, {}});
            i = j + 1;
        } else {
            const QString two = s.mid(i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")) {
                out.push_back({Token::Kind::Symbol, two, {}, {}});
                i += 2;
            } else if (QStringLiteral("+-*/=<>(),").contains(c)) {
                out.push_back({Token::Kind::Symbol, QString(c), {}, {}});
                ++i;
            } else {
                throw SyntaxError(QStringLiteral("unexpected character '%1'").arg(c).toStdString());
            }
        }
    }
    out.push_back({});
    return out;
}

// The deepest nesting an expression may have, in parentheses, calls, "not" and signs as in
// the levels of the tree it builds (a long chain "a + b + ..." is as deep as it is long).
// Parsing, evaluating and freeing recurse once per level; a damaged or hostile template
// must be refused as an expression error, never exhaust the stack.
constexpr int MaxExpressionDepth = 256;

SyntaxError TooDeep()
{
    return SyntaxError(Text(QStringLiteral("ReportNestedTooDeeply"), QStringLiteral("nested more than %1 levels deep"))
                           .arg(MaxExpressionDepth)
                           .toStdString());
}

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    NodePtr ParseAll()
    {
        NodePtr root = Or();
        if (Peek().kind != Token::Kind::End)
            throw SyntaxError(QStringLiteral("unexpected '%1'").arg(Peek().text).toStdString());
        return root;
    }

private:
    // One level of the parser's own recursion.
    class Level {
    public:
        explicit Level(int& depth) : m_depth(depth)
        {
            if (m_depth >= MaxExpressionDepth)
                throw TooDeep();
            ++m_depth;
        }
        ~Level() { --m_depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        int& m_depth;
    };

    const Token& Peek() const { return m_tokens[m_pos]; }
    bool IsSymbol(const char* s) const { return Peek().kind == Token::Kind::Symbol && Peek().text == QLatin1String(s); }
    bool IsWord(const char* w) const
    {
        return Peek().kind == Token::Kind::Name && Peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    void Expect(const char* s)
    {
        if (!IsSymbol(s))
            throw SyntaxError(QStringLiteral("'%1' expected").arg(QLatin1String(s)).toStdString());
        ++m_pos;
    }

    // The node's height, from those of its arguments; a tree deeper than the limit is refused.
    static NodePtr Measured(std::shared_ptr<Node> n)
    {
        for (const NodePtr& arg : n->args)
            n->height = std::max(n->height, arg->height + 1);
        if (n->height > MaxExpressionDepth)
            throw TooDeep();
        return n;
    }

    static NodePtr Make(Node::Kind kind, const QString& name, std::vector<NodePtr> args, QVariant value = {})
    {
        auto n = std::make_shared<Node>();
        n->kind = kind;
        n->name = name;
        n->args = std::move(args);
        n->value = std::move(value);
        return Measured(std::move(n));
    }

    NodePtr Or()
    {
        const Level level(m_depth);
        NodePtr left = And();
        while (IsWord("or")) {
            ++m_pos;
            left = Make(Node::Kind::Binary, QStringLiteral("or"), {left, And()});
        }
        return left;
    }
    NodePtr And()
    {
        NodePtr left = Not();
        while (IsWord("and")) {
            ++m_pos;
            left = Make(Node::Kind::Binary, QStringLiteral("and"), {left, Not()});
        }
        return left;
    }
    NodePtr Not()
    {
        if (IsWord("not")) {
            const Level level(m_depth);
            ++m_pos;
            return Make(Node::Kind::Unary, QStringLiteral("not"), {Not()});
        }
        return Comparison();
    }
    NodePtr Comparison()
    {
        NodePtr left = Additive();
        for (const char* op : {"=", "<>", "<", ">", "<=", ">="})
            if (IsSymbol(op)) {
                ++m_pos;
                return Make(Node::Kind::Binary, QLatin1String(op), {left, Additive()});
            }
        return left;
    }
    NodePtr Additive()
    {
        NodePtr left = Multiplicative();
        while (IsSymbol("+") || IsSymbol("-")) {
            const QString op = m_tokens[m_pos++].text;
            left = Make(Node::Kind::Binary, op, {left, Multiplicative()});
        }
        return left;
    }
    NodePtr Multiplicative()
    {
        NodePtr left = Unary();
        while (IsSymbol("*") || IsSymbol("/") || IsWord("div") || IsWord("mod")) {
            const QString op = m_tokens[m_pos++].text.toLower();
            left = Make(Node::Kind::Binary, op, {left, Unary()});
        }
        return left;
    }
    NodePtr Unary()
    {
        if (IsSymbol("-") || IsSymbol("+")) {
            const Level level(m_depth);
            const QString op = m_tokens[m_pos++].text;
            return Make(Node::Kind::Unary, op, {Unary()});
        }
        return Primary();
    }
    NodePtr Primary()
    {
        const Token t = Peek();
        switch (t.kind) {
        case Token::Kind::Number: ++m_pos; return Make(Node::Kind::Literal, {}, {}, t.number);
        case Token::Kind::String: ++m_pos; return Make(Node::Kind::Literal, {}, {}, t.text);
        case Token::Kind::Field: {
            ++m_pos;
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Field;
            n->name = t.text;
            n->dataSet = t.dataSet;
            return n;
        }
        case Token::Kind::Name: {
            ++m_pos;
            if (t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return Make(Node::Kind::Literal, {}, {}, true);
            if (t.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return Make(Node::Kind::Literal, {}, {}, false);
            if (!IsSymbol("("))
                return Make(Node::Kind::Variable, t.text, {});
            ++m_pos;
            std::vector<NodePtr> args;
            if (!IsSymbol(")")) {
                args.push_back(Or());
                while (IsSymbol(",")) {
                    ++m_pos;
                    args.push_back(Or());
                }
            }
            Expect(")");
            return MakeCall(t.text, std::move(args));
        }
        case Token::Kind::Symbol:
            if (t.text == QLatin1String("(")) {
                ++m_pos;
                NodePtr inner = Or();
                Expect(")");
                return inner;
            }
            break;
        case Token::Kind::End: throw SyntaxError("unexpected end");
        }
        throw SyntaxError(QStringLiteral("unexpected '%1'").arg(t.text).toStdString());
    }

    // SUM, AVG, MIN, MAX (argument, optional band name) and COUNT (optional band name) are
    // marked as aggregates; the running report decides whether it keeps them.
    static NodePtr MakeCall(const QString& name, std::vector<NodePtr> args)
    {
        const auto is = [&name](const char* f) { return name.compare(QLatin1String(f), Qt::CaseInsensitive) == 0; };
        const auto bandName = [](const NodePtr& a) { return a->kind == Node::Kind::Variable; };
        const bool count = is("COUNT");
        const bool valued = is("SUM") || is("AVG") || is("MIN") || is("MAX");
        const size_t valueArgs = valued ? 1 : 0;
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Call;
        n->name = name;
        n->aggregate = (count || valued) && args.size() >= valueArgs && args.size() <= valueArgs + 1
                       && (args.size() == valueArgs || bandName(args.back()));
        n->args = std::move(args);
        return Measured(std::move(n));
    }

    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
};

bool IsAggregateOf(const Node& n, const char* function)
{
    return n.name.compare(QLatin1String(function), Qt::CaseInsensitive) == 0;
}

bool SameNode(const Node* a, const Node* b)
{
    if (!a || !b)
        return a == b;
    if (a->kind != b->kind || a->value != b->value || a->name.compare(b->name, Qt::CaseInsensitive) != 0
        || a->dataSet.compare(b->dataSet, Qt::CaseInsensitive) != 0 || a->args.size() != b->args.size())
        return false;
    for (size_t i = 0; i < a->args.size(); ++i)
        if (!SameNode(a->args[i].get(), b->args[i].get()))
            return false;
    return true;
}

void CollectAggregates(const NodePtr& n, std::vector<Expression::AggregateCall>& out)
{
    if (n->kind == Node::Kind::Call && n->aggregate) {
        Expression::AggregateCall call;
        call.call = n.get();
        call.function = n->name;
        const bool count = IsAggregateOf(*n, "COUNT");
        if (!count)
            call.argument = n->args.front();
        const size_t bandIndex = count ? 0 : 1;
        if (n->args.size() > bandIndex) {
            call.band = n->args[bandIndex]->name;
            call.bandNamed = true;
        }
        out.push_back(std::move(call));
        return;
    }
    for (const NodePtr& a : n->args)
        CollectAggregates(a, out);
}

QVariant Call(const ReportFunction& f, const QVariantList& args)
{
    if (args.size() < f.minArguments || (f.maxArguments >= 0 && args.size() > f.maxArguments))
        throw ExpressionError(Text(QStringLiteral("ReportWrongArguments"), QStringLiteral("Wrong number of arguments for %1"))
                                  .arg(f.name));
    return f.call(args);
}

QVariant Arithmetic(const QString& op, const QVariant& a, const QVariant& b)
{
    if (op == QLatin1String("+") && (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString))
        return ToText(a) + ToText(b);
    if (IsDateTime(a) && IsNumber(b) && (op == QLatin1String("+") || op == QLatin1String("-"))) {
        const qint64 seconds = static_cast<qint64>(ToNumber(b) * 86400.0);
        return ToDateTime(a).addSecs(op == QLatin1String("+") ? seconds : -seconds);
    }
    const bool integers = IsInteger(a) && IsInteger(b);
    if (op == QLatin1String("div") || op == QLatin1String("mod")) {
        const qlonglong y = static_cast<qlonglong>(ToNumber(b));
        if (y == 0)
            throw ExpressionError(Text(QStringLiteral("ReportDivisionByZero"), QStringLiteral("Division by zero")));
        const qlonglong x = static_cast<qlonglong>(ToNumber(a));
        return op == QLatin1String("div") ? x / y : x % y;
    }
    if (op == QLatin1String("/")) {
        if (ToNumber(b) == 0)
            throw ExpressionError(Text(QStringLiteral("ReportDivisionByZero"), QStringLiteral("Division by zero")));
        return ToNumber(a) / ToNumber(b);
    }
    if (integers) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return op == QLatin1String("+") ? x + y : (op == QLatin1String("-") ? x - y : x * y);
    }
    const double x = ToNumber(a), y = ToNumber(b);
    return op == QLatin1String("+") ? x + y : (op == QLatin1String("-") ? x - y : x * y);
}

QVariant Eval(const Node& n, ExpressionContext& ctx)
{
    switch (n.kind) {
    case Node::Kind::Literal: return n.value;
    case Node::Kind::Field: return ctx.Field(n.dataSet, n.name);
    case Node::Kind::Variable: {
        const ReportFunction* f = ctx.Functions().Find(n.name);
        if (f && f->minArguments == 0)
            return Call(*f, {});
        return ctx.Variable(n.name);
    }
    case Node::Kind::Unary: {
        const QVariant v = Eval(*n.args[0], ctx);
        if (n.name == QLatin1String("not"))
            return !ToBool(v);
        if (n.name == QLatin1String("-"))
            return IsInteger(v) ? QVariant(-v.toLongLong()) : QVariant(-ToNumber(v));
        return v;
    }
    case Node::Kind::Binary: {
        if (n.name == QLatin1String("and"))
            return ToBool(Eval(*n.args[0], ctx)) && ToBool(Eval(*n.args[1], ctx));
        if (n.name == QLatin1String("or"))
            return ToBool(Eval(*n.args[0], ctx)) || ToBool(Eval(*n.args[1], ctx));
        const QVariant a = Eval(*n.args[0], ctx);
        const QVariant b = Eval(*n.args[1], ctx);
        const QString& op = n.name;
        if (op == QLatin1String("="))
            return CompareValues(a, b) == 0;
        if (op == QLatin1String("<>"))
            return CompareValues(a, b) != 0;
        if (op == QLatin1String("<"))
            return CompareValues(a, b) < 0;
        if (op == QLatin1String(">"))
            return CompareValues(a, b) > 0;
        if (op == QLatin1String("<="))
            return CompareValues(a, b) <= 0;
        if (op == QLatin1String(">="))
            return CompareValues(a, b) >= 0;
        return Arithmetic(op, a, b);
    }
    case Node::Kind::Call: {
        if (n.aggregate)
            if (std::optional<QVariant> kept = ctx.AggregateValue(&n))
                return *kept;
        if (n.name.compare(QLatin1String("IIF"), Qt::CaseInsensitive) == 0) {
            if (n.args.size() != 3)
                throw ExpressionError(Text(QStringLiteral("ReportWrongArguments"),
                                           QStringLiteral("Wrong number of arguments for %1"))
                                          .arg(n.name));
            return Eval(*n.args[ToBool(Eval(*n.args[0], ctx)) ? 1 : 2], ctx);
        }
        const ReportFunction* f = ctx.Functions().Find(n.name);
        if (!f)
            throw ExpressionError(
                Text(QStringLiteral("ReportUnknownFunction"), QStringLiteral("Unknown function %1")).arg(n.name));
        QVariantList args;
        for (const NodePtr& a : n.args)
            args << Eval(*a, ctx);
        return Call(*f, args);
    }
    }
    return {};
}

} // namespace

Expression Expression::Parse(const QString& source, QString& errorMessage)
{
    Expression e;
    e.m_source = source;
    try {
        e.m_root = Parser(Tokenize(source)).ParseAll();
        errorMessage.clear();
    } catch (const SyntaxError& error) {
        errorMessage = Text(QStringLiteral("ReportExpressionError"), QStringLiteral("Error in expression \"%1\": %2"))
                           .arg(source, QString::fromStdString(error.what()));
    }
    return e;
}

QVariant Expression::Evaluate(ExpressionContext& context) const
{
    return m_root ? Eval(*m_root, context) : QVariant();
}

QString Expression::VariableName() const
{
    return m_root && m_root->kind == Node::Kind::Variable ? m_root->name : QString();
}

std::vector<Expression::AggregateCall> Expression::AggregateCalls() const
{
    std::vector<AggregateCall> out;
    if (m_root)
        CollectAggregates(m_root, out);
    return out;
}

QVariant Expression::EvaluateArgument(const AggregateCall& call, ExpressionContext& context)
{
    return call.argument ? Eval(*call.argument, context) : QVariant();
}

bool Expression::SameArgument(const AggregateCall& a, const AggregateCall& b)
{
    return SameNode(a.argument.get(), b.argument.get());
}

TextTemplate TextTemplate::Parse(const QString& text, QString& errorMessage)
{
    TextTemplate t;
    errorMessage.clear();
    QString literal;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('[')) {
            literal += text[i];
            continue;
        }
        int depth = 1;
        QChar quote;
        int j = i + 1;
        for (; j < text.size() && depth > 0; ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                ++depth;
            } else if (c == QLatin1Char(']')) {
                --depth;
            }
        }
        if (depth > 0) {
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty())
            t.m_parts.push_back({literal, {}});
        literal.clear();
        Part part;
        part.expression = Expression::Parse(text.mid(i + 1, j - i - 2), errorMessage);
        if (!errorMessage.isEmpty())
            return {};
        t.m_parts.push_back(std::move(part));
        i = j - 1;
    }
    if (!literal.isEmpty())
        t.m_parts.push_back({literal, {}});
    return t;
}

bool TextTemplate::HasExpressions() const
{
    return std::any_of(m_parts.begin(), m_parts.end(), [](const Part& p) { return p.expression.IsValid(); });
}

QString TextTemplate::Evaluate(ExpressionContext& context, const QString& format) const
{
    QString out;
    for (const Part& p : m_parts)
        out += p.expression.IsValid() ? FormatValue(p.expression.Evaluate(context), format) : p.literal;
    return out;
}

QString TextTemplate::Evaluate(ExpressionContext& context, const QString& format,
                               const std::function<QString(const QString& variable)>& late,
                               const std::function<QString(const QString& value)>& escape) const
{
    QString out;
    for (const Part& p : m_parts) {
        if (!p.expression.IsValid()) {
            out += p.literal;
            continue;
        }
        const QString variable = p.expression.VariableName();
        const QString stand = variable.isEmpty() ? QString() : late(variable);
        if (!stand.isNull())
            out += stand;
        else if (escape)
            out += escape(FormatValue(p.expression.Evaluate(context), format));
        else
            out += FormatValue(p.expression.Evaluate(context), format);
    }
    return out;
}

std::vector<Expression::AggregateCall> TextTemplate::AggregateCalls() const
{
    std::vector<Expression::AggregateCall> out;
    for (const Part& p : m_parts) {
        std::vector<Expression::AggregateCall> calls = p.expression.AggregateCalls();
        out.insert(out.end(), std::make_move_iterator(calls.begin()), std::make_move_iterator(calls.end()));
    }
    return out;
}

} // namespace tarvik::report
