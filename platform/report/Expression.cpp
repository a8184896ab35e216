#include "platform/report/Expression.h"

#include "platform/report/FunctionRegistry.h"
#include "platform/report/ReportTexts.h"
#include "platform/report/Values.h"

#include <QDateTime>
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

// A token is a stretch of the source: its text is taken only when the parser needs it, so
// splitting a long source costs no copies and no allocations per token.
struct Token {
    enum class Kind { Number, String, Name, Field, Symbol, End };
    Kind kind = Kind::End;
    int begin = 0;  // the token as written; a field's name, a text's content between the quotes
    int length = 0;
    int dataSetBegin = 0;  // fields
    int dataSetLength = 0;
};

class SyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Letters, digits and the underscore of the ASCII range: names, numbers and plain fields are
// written in these alone.
bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || c == QLatin1Char('_');
}
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsWordChar(QChar c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }

// Each scanner reads from `i` onwards, never past the token it finds; all return the end of
// the token, or -1 when there is none at `i`.
int SkipWhile(const QString& s, int i, bool (*accept)(QChar))
{
    while (i < s.size() && accept(s[i]))
        ++i;
    return i;
}

// <DataSet."Field">: a data-set name without < > . " and a field name without ".
int ScanQuotedField(const QString& s, int i, Token& t)
{
    int j = i + 1;
    while (j < s.size() && !QStringView(u"<>.\"").contains(s[j]))
        ++j;
    if (j == i + 1 || j + 1 >= s.size() || s[j] != QLatin1Char('.') || s[j + 1] != QLatin1Char('"'))
        return -1;
    const int field = j + 2;
    const int close = s.indexOf(QLatin1Char('"'), field);
    if (close < 0 || close + 1 >= s.size() || s[close + 1] != QLatin1Char('>'))
        return -1;
    t = {Token::Kind::Field, field, close - field, i + 1, j - (i + 1)};
    return close + 2;
}

// <DataSet.Field>: a data-set name of letters, digits, underscores and spaces, a field name.
int ScanPlainField(const QString& s, int i, Token& t)
{
    if (i + 1 >= s.size() || !IsAsciiLetter(s[i + 1]))
        return -1;
    const int dot = SkipWhile(s, i + 2, [](QChar c) { return IsWordChar(c) || c == QLatin1Char(' '); });
    if (dot + 1 >= s.size() || s[dot] != QLatin1Char('.') || !IsAsciiLetter(s[dot + 1]))
        return -1;
    const int close = SkipWhile(s, dot + 2, IsWordChar);
    if (close >= s.size() || s[close] != QLatin1Char('>'))
        return -1;
    t = {Token::Kind::Field, dot + 1, close - (dot + 1), i + 1, dot - (i + 1)};
    return close + 1;
}

// Digits, an optional fraction (a point and digits) and an optional exponent.
int ScanNumber(const QString& s, int i)
{
    int j = SkipWhile(s, i, IsAsciiDigit);
    if (j + 1 < s.size() && s[j] == QLatin1Char('.') && IsAsciiDigit(s[j + 1]))
        j = SkipWhile(s, j + 1, IsAsciiDigit);
    if (j < s.size() && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
        int k = j + 1;
        if (k < s.size() && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
            ++k;
        if (k < s.size() && IsAsciiDigit(s[k]))
            j = SkipWhile(s, k, IsAsciiDigit);
    }
    return j;
}

std::vector<Token> Tokenize(const QString& s)
{
    std::vector<Token> out;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        int end = -1;
        if (c == QLatin1Char('<') && ((end = ScanQuotedField(s, i, t)) >= 0 || (end = ScanPlainField(s, i, t)) >= 0)) {
            out.push_back(t);
        } else if (IsAsciiDigit(c)) {
            end = ScanNumber(s, i);
            out.push_back({Token::Kind::Number, i, end - i});
        } else if (IsAsciiLetter(c)) {
            end = SkipWhile(s, i + 1, IsWordChar);
            out.push_back({Token::Kind::Name, i, end - i});
        } else if (c == QLatin1Char('\'')) {
            // Two quotes stand for one inside a text; the content is unquoted when it is used.
            int j = i + 1;
            for (;; ++j) {
                if (j >= s.size())
                    throw SyntaxError("unterminated text");
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < s.size() && s[j + 1] == QLatin1Char('\'')) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            out.push_back({Token::Kind::String, i + 1, j - (i + 1)});
            end = j + 1;
        } else {
            const QStringView two = QStringView(s).mid(i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")) {
                out.push_back({Token::Kind::Symbol, i, 2});
                end = i + 2;
            } else if (QStringView(u"+-*/=<>(),").contains(c)) {
                out.push_back({Token::Kind::Symbol, i, 1});
                end = i + 1;
            } else {
                throw SyntaxError(QStringLiteral("unexpected character '%1'").arg(c).toStdString());
            }
        }
        i = end;
    }
    out.push_back({Token::Kind::End, static_cast<int>(s.size()), 0});
    return out;
}

// The token's text: as written, a field's name, a text's content with its doubled quotes
// made single; empty at the end.
QString TokenText(const QString& s, const Token& t)
{
    const QString written = s.mid(t.begin, t.length);
    return t.kind == Token::Kind::String ? QString(written).replace(QLatin1String("''"), QLatin1String("'")) : written;
}

QVariant NumberValue(const QString& text)
{
    const bool real = text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('e'), Qt::CaseInsensitive);
    return real ? QVariant(text.toDouble()) : QVariant(text.toLongLong());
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
    explicit Parser(const QString& source) : m_source(source), m_tokens(Tokenize(source)) {}

    NodePtr ParseAll()
    {
        NodePtr root = Or();
        if (Peek().kind != Token::Kind::End)
            throw SyntaxError(QStringLiteral("unexpected '%1'").arg(TextOf(Peek())).toStdString());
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
    QStringView Written(const Token& t) const { return QStringView(m_source).mid(t.begin, t.length); }
    QString TextOf(const Token& t) const { return TokenText(m_source, t); }
    bool IsSymbol(const char* s) const { return Peek().kind == Token::Kind::Symbol && Written(Peek()) == QLatin1String(s); }
    bool IsWord(const char* w) const
    {
        return Peek().kind == Token::Kind::Name && Written(Peek()).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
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
            const QString op = TextOf(m_tokens[m_pos++]);
            left = Make(Node::Kind::Binary, op, {left, Multiplicative()});
        }
        return left;
    }
    NodePtr Multiplicative()
    {
        NodePtr left = Unary();
        while (IsSymbol("*") || IsSymbol("/") || IsWord("div") || IsWord("mod")) {
            const QString op = TextOf(m_tokens[m_pos++]).toLower();
            left = Make(Node::Kind::Binary, op, {left, Unary()});
        }
        return left;
    }
    NodePtr Unary()
    {
        if (IsSymbol("-") || IsSymbol("+")) {
            const Level level(m_depth);
            const QString op = TextOf(m_tokens[m_pos++]);
            return Make(Node::Kind::Unary, op, {Unary()});
        }
        return Primary();
    }
    NodePtr Primary()
    {
        const Token t = Peek();
        switch (t.kind) {
        case Token::Kind::Number: ++m_pos; return Make(Node::Kind::Literal, {}, {}, NumberValue(TextOf(t)));
        case Token::Kind::String: ++m_pos; return Make(Node::Kind::Literal, {}, {}, TextOf(t));
        case Token::Kind::Field: {
            ++m_pos;
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Field;
            n->name = TextOf(t);
            n->dataSet = m_source.mid(t.dataSetBegin, t.dataSetLength).trimmed();
            return n;
        }
        case Token::Kind::Name: {
            ++m_pos;
            if (Written(t).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return Make(Node::Kind::Literal, {}, {}, true);
            if (Written(t).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return Make(Node::Kind::Literal, {}, {}, false);
            if (!IsSymbol("("))
                return Make(Node::Kind::Variable, TextOf(t), {});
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
            return MakeCall(TextOf(t), std::move(args));
        }
        case Token::Kind::Symbol:
            if (Written(t) == QLatin1String("(")) {
                ++m_pos;
                NodePtr inner = Or();
                Expect(")");
                return inner;
            }
            break;
        case Token::Kind::End: throw SyntaxError("unexpected end");
        }
        throw SyntaxError(QStringLiteral("unexpected '%1'").arg(TextOf(t)).toStdString());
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

    const QString& m_source;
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
        e.m_root = Parser(source).ParseAll();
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
    int i = 0;
    while (i < text.size()) {
        // The literal text up to the next expression is taken whole.
        const int open = text.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            literal += QStringView(text).mid(i);
            break;
        }
        literal += QStringView(text).mid(i, open - i);
        i = open;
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
        i = j;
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
