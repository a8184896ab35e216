/*
 * Turns the text of an expression into a tree and works out its value against a context supplied
 * by the report. Expression::Parse runs a recursive-descent parser that pulls one token at a time
 * from the lexer; a fault becomes an error message and leaves the expression without a tree.
 * Evaluate walks the tree with Eval, which asks the context for fields, variables, functions and
 * kept aggregate values and reports faults as ExpressionError. Copies of an expression share one
 * tree, whose node addresses serve as aggregate keys. TextTemplate cuts a text into literal and
 * expression parts and joins their results in order.
 */
#include "platform/report/Expression.h"

#include "platform/report/FunctionRegistry.h"
#include "platform/report/ReportTexts.h"
#include "platform/report/Values.h"

#include <QDateTime>
#include <algorithm>

namespace tarvik::report {

// Nodes are held as const once built, which lets copies of an Expression share them. The arguments
// stand in source order: one for Unary, two for Binary. Word operators must be stored in lower
// case, because Eval compares operator names exactly.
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

// Raised while parsing and turned into a message by Expression::Parse, so callers of Parse never
// see it as an exception.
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

// The end of the characters from `i` on that `accept` takes.
int SkipWhile(const QString& s, int i, bool (*accept)(QChar))
{
    while (i < s.size() && accept(s[i]))
        ++i;
    return i;
}

// The scanners of a token at `i` return where it ends, or -1 when there is none there.

// <DataSet."Field">: a data-set name without < > . " and a field name without ".
int ScanQuotedField(const QString& s, int i, Token& t)
{
    int j = i + 1;
    // Stops at the first character a data-set name may not hold; that one must be the point before
    // the opening quote, and at least one character must precede it.
    while (j < s.size() && !QStringView(u"<>.\"").contains(s[j]))
        ++j;
    if (j == i + 1 || j + 1 >= s.size() || s[j] != QLatin1Char('.') || s[j + 1] != QLatin1Char('"'))
        return -1;
    const int field = j + 2;
    const int close = s.indexOf(QLatin1Char('"'), field);
    if (close < 0 || close + 1 >= s.size() || s[close + 1] != QLatin1Char('>'))
        return -1;
    // For <Lines."Qty"> at 0 the field name starts at 8 with length 3, the data set at 1 with
    // length 5, and the scan goes on at 13, behind the closing bracket.
    t = {Token::Kind::Field, field, close - field, i + 1, j - (i + 1)};
    return close + 2;
}

// <DataSet.Field>: a data-set name of letters, digits, underscores and spaces, a field name.
int ScanPlainField(const QString& s, int i, Token& t)
{
    if (i + 1 >= s.size() || !IsAsciiLetter(s[i + 1]))
        return -1;
    // Spaces are let through here, so a name may carry trailing ones; Primary trims them when it
    // builds the field node.
    const int dot = SkipWhile(s, i + 2, [](QChar c) { return IsWordChar(c) || c == QLatin1Char(' '); });
    if (dot + 1 >= s.size() || s[dot] != QLatin1Char('.') || !IsAsciiLetter(s[dot + 1]))
        return -1;
    const int close = SkipWhile(s, dot + 2, IsWordChar);
    if (close >= s.size() || s[close] != QLatin1Char('>'))
        return -1;
    // For <Lines.Qty> at 0 the point is at 6 and the closing bracket at 10: field 7 with length 3,
    // data set 1 with length 5, end 11.
    t = {Token::Kind::Field, dot + 1, close - (dot + 1), i + 1, dot - (i + 1)};
    return close + 1;
}

// Digits, an optional fraction (a point and digits) and an optional exponent.
int ScanNumber(const QString& s, int i)
{
    int j = SkipWhile(s, i, IsAsciiDigit);
    // The point belongs to the number only when a digit follows it.
    if (j + 1 < s.size() && s[j] == QLatin1Char('.') && IsAsciiDigit(s[j + 1]))
        j = SkipWhile(s, j + 1, IsAsciiDigit);
    if (j < s.size() && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
        int k = j + 1;
        if (k < s.size() && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
            ++k;
        // The exponent is taken only when it has a digit: "2e+3" is one number, while "2e" ends
        // after the 2 and leaves "e" to be read as a name.
        if (k < s.size() && IsAsciiDigit(s[k]))
            j = SkipWhile(s, k, IsAsciiDigit);
    }
    return j;
}

// A fault of the characters themselves (one that belongs to no token, a text left open): an
// expression holding one is refused for it, even when its tokens are out of order before it.
class LexicalError : public SyntaxError {
public:
    using SyntaxError::SyntaxError;
};

// Splits the source token by token as the parser asks for them: no list of tokens as long
// as the source is built, and a too deep expression is refused where the parser stands.
class Lexer {
public:
    explicit Lexer(const QString& source) : m_source(source) {}

    // At the end of the source the position stays put, so further calls keep returning End. The
    // parser and the skipping loop in ParseAll may therefore ask again without harm.
    Token Next()
    {
        const QString& s = m_source;
        int& i = m_pos;
        while (i < s.size() && s[i].isSpace())
            ++i;
        if (i >= s.size())
            return {Token::Kind::End, static_cast<int>(s.size()), 0};
        const QChar c = s[i];
        // A "<" opens a field only if a whole field reference matches from here. Otherwise, as in
        // "a < 5", it falls through to the symbols below and is a comparison sign.
        if (c == QLatin1Char('<')) {
            Token field;
            int end = ScanQuotedField(s, i, field);
            if (end < 0)
                end = ScanPlainField(s, i, field);
            if (end >= 0)
                return Emit(field, end);
        }
        if (IsAsciiDigit(c))
            return Emit({Token::Kind::Number, i, ScanNumber(s, i) - i});
        if (IsAsciiLetter(c))
            return Emit({Token::Kind::Name, i, SkipWhile(s, i + 1, IsWordChar) - i});
        if (c == QLatin1Char('\'')) {
            // Two quotes stand for one inside a text; the content is unquoted when it is used.
            int j = i + 1;
            // For 'it''s' at 0 the loop steps over the doubled quote and stops at 6: the content
            // starts at 1 with length 5, quotes still doubled, and scanning resumes at 7.
            for (;; ++j) {
                if (j >= s.size())
                    throw LexicalError("unterminated text");
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < s.size() && s[j + 1] == QLatin1Char('\'')) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            return Emit({Token::Kind::String, i + 1, j - (i + 1)}, j + 1);
        }
        // Two-character signs are tried first; otherwise "<=" would be split into "<" and "=".
        const QStringView two = QStringView(s).mid(i, 2);
        if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">="))
            return Emit({Token::Kind::Symbol, i, 2});
        if (QStringView(u"+-*/=<>(),").contains(c))
            return Emit({Token::Kind::Symbol, i, 1});
        throw LexicalError(QStringLiteral("unexpected character '%1'").arg(c).toStdString());
    }

private:
    // The token found; the next one is looked for from `end`, by default the token's own end.
    Token Emit(const Token& t, int end = -1)
    {
        // Fields and texts must pass their end, since their tokens leave out the closing
        // delimiters; for the others the token's own length is enough.
        m_pos = end >= 0 ? end : t.begin + t.length;
        return t;
    }

    // Held by reference, as in Parser, and the views from Parser::Written point into it as well:
    // the source must outlive both objects.
    const QString& m_source;
    int m_pos = 0;
};

// The token's text: as written, a field's name, a text's content with its doubled quotes
// made single; empty at the end.
QString TokenText(const QString& s, const Token& t)
{
    QString text = s.mid(t.begin, t.length);
    if (t.kind == Token::Kind::String && text.contains(QLatin1Char('\'')))
        text.replace(QLatin1String("''"), QLatin1String("'"));
    return text;
}

QVariant NumberValue(QStringView text)
{
    // "12" becomes a 64-bit integer, "12.0" and "1e3" become doubles. The difference carries on
    // into Arithmetic, which stays with integers only when both operands are integers.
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
    // The first token is read here already, so a bad first character throws from the constructor
    // and not from ParseAll; Expression::Parse has both inside its try block.
    explicit Parser(const QString& source) : m_source(source), m_lexer(source), m_current(m_lexer.Next()) {}

    NodePtr ParseAll()
    {
        try {
            NodePtr root = Or();
            // The grammar stops at the first token it cannot use, so whatever is left over, such
            // as the "2" in "1 2", must be refused here.
            if (Peek().kind != Token::Kind::End)
                throw SyntaxError(QStringLiteral("unexpected '%1'").arg(TextOf(Peek())).toStdString());
            return root;
        } catch (const LexicalError&) {
            // Must come before the handler for the base class: a fault of the characters is
            // already the one to report, and the rest needs no scan.
            throw;
        } catch (const SyntaxError&) {
            // A fault of the characters is the one reported, wherever it stands: the rest is
            // only split into tokens (raising that fault), never parsed.
            while (m_lexer.Next().kind != Token::Kind::End) {
            }
            throw;
        }
    }

private:
    // One level of the parser's own recursion.
    class Level {
    public:
        explicit Level(int& depth) : m_depth(depth)
        {
            // Checked before counting: when the constructor throws, the destructor does not run,
            // so the depth must not have been raised yet.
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

    const Token& Peek() const { return m_current; }
    void Advance() { m_current = m_lexer.Next(); }
    Token Take()
    {
        // Copied before Advance, which overwrites the current token.
        const Token t = m_current;
        Advance();
        return t;
    }
    QStringView Written(const Token& t) const { return QStringView(m_source).mid(t.begin, t.length); }
    QString TextOf(const Token& t) const { return TokenText(m_source, t); }
    // The operator's name in lower case; the arithmetic ones are kept once, so that the nodes
    // of a long chain share their names.
    QString TakeOperator()
    {
        static const QString names[] = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                        QStringLiteral("/"), QStringLiteral("div"), QStringLiteral("mod")};
        // The view stays valid although Take has moved on, because it points into the source and
        // not into the token.
        const QStringView written = Written(Take());
        for (const QString& name : names)
            if (written.compare(name, Qt::CaseInsensitive) == 0)
                return name;
        return written.toString().toLower();
    }
    bool IsSymbol(const char* s) const
    {
        return Peek().kind == Token::Kind::Symbol && Written(Peek()) == QLatin1String(s);
    }
    bool IsWord(const char* w) const
    {
        return Peek().kind == Token::Kind::Name && Written(Peek()).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    void Expect(const char* s)
    {
        if (!IsSymbol(s))
            throw SyntaxError(QStringLiteral("'%1' expected").arg(QLatin1String(s)).toStdString());
        Advance();
    }

    // The node's height, from those of its arguments; a tree deeper than the limit is refused.
    static NodePtr Measured(std::shared_ptr<Node> n)
    {
        // Catches long chains, which the parser reads in a loop without recursing. A plain
        // "1+1+..." with 255 operators has height 256 and passes; one more operator is refused.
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
        // Entered for the whole expression, each parenthesis and each call argument. Parentheses
        // leave no node, so the tree's height cannot limit them; this count does. The outermost
        // call uses one level, so 255 nested parentheses around a plain value pass and the 256th
        // is refused.
        const Level level(m_depth);
        NodePtr left = And();
        while (IsWord("or")) {
            Advance();
            left = Make(Node::Kind::Binary, QStringLiteral("or"), {left, And()});
        }
        return left;
    }
    NodePtr And()
    {
        // And sits below Or, so "a or b and c" is read as a or (b and c).
        NodePtr left = Not();
        while (IsWord("and")) {
            Advance();
            left = Make(Node::Kind::Binary, QStringLiteral("and"), {left, Not()});
        }
        return left;
    }
    NodePtr Not()
    {
        // Stands above the comparisons, so "not a = b" negates the result of a = b. Repeated "not"
        // recurses here without passing through Or, hence a level of its own.
        if (IsWord("not")) {
            const Level level(m_depth);
            Advance();
            return Make(Node::Kind::Unary, QStringLiteral("not"), {Not()});
        }
        return Comparison();
    }
    NodePtr Comparison()
    {
        NodePtr left = Additive();
        // The lexer has already joined "<=" and its like into one token, so the order of this list
        // does not matter. At most one comparison is taken: in "a < b < c" the second sign is left
        // over and ParseAll refuses it.
        for (const char* op : {"=", "<>", "<", ">", "<=", ">="})
            if (IsSymbol(op)) {
                Advance();
                return Make(Node::Kind::Binary, QLatin1String(op), {left, Additive()});
            }
        return left;
    }
    NodePtr Additive()
    {
        // The loop makes the finished part the left operand of the next operator, so "10 - 4 - 3"
        // is (10 - 4) - 3 = 3.
        NodePtr left = Multiplicative();
        while (IsSymbol("+") || IsSymbol("-")) {
            const QString op = TakeOperator();
            left = Make(Node::Kind::Binary, op, {left, Multiplicative()});
        }
        return left;
    }
    NodePtr Multiplicative()
    {
        NodePtr left = Unary();
        while (IsSymbol("*") || IsSymbol("/") || IsWord("div") || IsWord("mod")) {
            const QString op = TakeOperator();
            left = Make(Node::Kind::Binary, op, {left, Unary()});
        }
        return left;
    }
    NodePtr Unary()
    {
        // A sign binds tighter than the operators of Multiplicative: "-2 * 3" is (-2) * 3. Each
        // further sign recurses and so counts as a level.
        if (IsSymbol("-") || IsSymbol("+")) {
            const Level level(m_depth);
            const QString op = TakeOperator();
            return Make(Node::Kind::Unary, op, {Unary()});
        }
        return Primary();
    }
    NodePtr Primary()
    {
        // A copy, because the branches call Advance first and still need this token's text
        // afterwards.
        const Token t = Peek();
        switch (t.kind) {
        case Token::Kind::Number: Advance(); return Make(Node::Kind::Literal, {}, {}, NumberValue(Written(t)));
        case Token::Kind::String: Advance(); return Make(Node::Kind::Literal, {}, {}, TextOf(t));
        case Token::Kind::Field: {
            Advance();
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Field;
            n->name = TextOf(t);
            n->dataSet = m_source.mid(t.dataSetBegin, t.dataSetLength).trimmed();
            return n;
        }
        case Token::Kind::Name: {
            Advance();
            if (Written(t).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return Make(Node::Kind::Literal, {}, {}, true);
            if (Written(t).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return Make(Node::Kind::Literal, {}, {}, false);
            // A bare name is kept as a variable even if it may mean a function without arguments;
            // Eval settles that, since only the context knows the functions.
            if (!IsSymbol("("))
                return Make(Node::Kind::Variable, TextOf(t), {});
            Advance();
            std::vector<NodePtr> args;
            // An empty argument list is allowed; after a comma an argument must follow, or Or
            // fails on the closing parenthesis.
            if (!IsSymbol(")")) {
                args.push_back(Or());
                while (IsSymbol(",")) {
                    Advance();
                    args.push_back(Or());
                }
            }
            Expect(")");
            return MakeCall(TextOf(t), std::move(args));
        }
        case Token::Kind::Symbol:
            if (Written(t) == QLatin1String("(")) {
                Advance();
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
        // SUM takes one or two arguments and COUNT none or one; the optional last one must be a
        // bare name to count as a band. SUM(x, Band1) is marked, SUM(x, 1 + 2) is not and stays an
        // ordinary call.
        n->aggregate = (count || valued) && args.size() >= valueArgs && args.size() <= valueArgs + 1
                       && (args.size() == valueArgs || bandName(args.back()));
        n->args = std::move(args);
        return Measured(std::move(n));
    }

    const QString& m_source;
    Lexer m_lexer;
    Token m_current;
    int m_depth = 0;
};

bool IsAggregateOf(const Node& n, const char* function)
{
    return n.name.compare(QLatin1String(function), Qt::CaseInsensitive) == 0;
}

bool SameNode(const Node* a, const Node* b)
{
    // Two missing arguments count as equal, which makes the arguments of two COUNT calls the same.
    if (!a || !b)
        return a == b;
    // Names are compared without regard to case, but literal texts sit in the value and must match
    // exactly. The comparison is by structure: a + b and b + a differ.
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
        // The node's address is the key that Eval later hands to AggregateValue. It is valid only
        // while some copy of the expression holds the tree; the shared argument below keeps just
        // the argument alive.
        call.call = n.get();
        call.function = n->name;
        const bool count = IsAggregateOf(*n, "COUNT");
        if (!count)
            call.argument = n->args.front();
        // The band comes first in COUNT and second in the others. Reading its name is sound
        // because MakeCall marks a call only when that argument is a bare name.
        const size_t bandIndex = count ? 0 : 1;
        if (n->args.size() > bandIndex) {
            call.band = n->args[bandIndex]->name;
            call.bandNamed = true;
        }
        out.push_back(std::move(call));
        // Stops here, so an aggregate inside another one's argument is not collected.
        return;
    }
    for (const NodePtr& a : n->args)
        CollectAggregates(a, out);
}

QVariant Call(const ReportFunction& f, const QVariantList& args)
{
    // A negative maximum means there is no upper limit.
    if (args.size() < f.minArguments || (f.maxArguments >= 0 && args.size() > f.maxArguments))
        throw ExpressionError(Text(QStringLiteral("ReportWrongArguments"), QStringLiteral("Wrong number of arguments for %1"))
                                  .arg(f.name));
    return f.call(args);
}

QVariant Arithmetic(const QString& op, const QVariant& a, const QVariant& b)
{
    // Tested before the numeric cases, so one text operand is enough to make "+" join: 'A' + 1 is
    // never added as numbers.
    if (op == QLatin1String("+") && (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString))
        return ToText(a) + ToText(b);
    // The number counts days: adding 0.5 moves the time by 43200 seconds. Fractions of a second
    // are cut off.
    if (IsDateTime(a) && IsNumber(b) && (op == QLatin1String("+") || op == QLatin1String("-"))) {
        const qint64 seconds = static_cast<qint64>(ToNumber(b) * 86400.0);
        return ToDateTime(a).addSecs(op == QLatin1String("+") ? seconds : -seconds);
    }
    const bool integers = IsInteger(a) && IsInteger(b);
    if (op == QLatin1String("div") || op == QLatin1String("mod")) {
        // Both operands are cut to integers before dividing: 7.9 div 2 is 3. The zero test
        // therefore looks at the cut divisor, and 5 div 0.5 is refused as a division by zero.
        // Signs follow C++: -7 div 2 is -3 and -7 mod 2 is -1.
        const qlonglong y = static_cast<qlonglong>(ToNumber(b));
        if (y == 0)
            throw ExpressionError(Text(QStringLiteral("ReportDivisionByZero"), QStringLiteral("Division by zero")));
        const qlonglong x = static_cast<qlonglong>(ToNumber(a));
        return op == QLatin1String("div") ? x / y : x % y;
    }
    if (op == QLatin1String("/")) {
        if (ToNumber(b) == 0)
            throw ExpressionError(Text(QStringLiteral("ReportDivisionByZero"), QStringLiteral("Division by zero")));
        // Always a real division, even for two integers: 7 / 2 is 3.5.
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
        // A registered function that needs no arguments may be written without parentheses, and it
        // wins over a variable of the same name.
        const ReportFunction* f = ctx.Functions().Find(n.name);
        if (f && f->minArguments == 0)
            return Call(*f, {});
        return ctx.Variable(n.name);
    }
    case Node::Kind::Unary: {
        const QVariant v = Eval(*n.args[0], ctx);
        if (n.name == QLatin1String("not"))
            return !ToBool(v);
        // An integer stays an integer, so a negated whole number still takes the integer path in
        // Arithmetic.
        if (n.name == QLatin1String("-"))
            return IsInteger(v) ? QVariant(-v.toLongLong()) : QVariant(-ToNumber(v));
        return v;
    }
    case Node::Kind::Binary: {
        // The right operand is evaluated only when the left one is true, and for "or" only when it
        // is false. A condition on the left can thus keep a failing operand, such as a division by
        // zero, from running.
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
        // Asked before any argument is evaluated. When the context keeps no value for this node,
        // the call goes on as an ordinary one and its name must be a registered function.
        if (n.aggregate)
            if (std::optional<QVariant> kept = ctx.AggregateValue(&n))
                return *kept;
        // Handled ahead of the registry because a registered function gets all its arguments
        // already evaluated. Here only the chosen branch runs: IIF(<L.Q> = 0, 0, 1 / <L.Q>) does
        // not divide when the field is 0.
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
        // The root is set only when the whole source has been parsed; on a fault it stays null,
        // IsValid is false and the source text is still kept.
        e.m_root = Parser(source).ParseAll();
        errorMessage.clear();
    } catch (const SyntaxError& error) {
        // Both texts go in through one arg call, so a "%2" inside the source is not mistaken for a
        // placeholder.
        errorMessage = Text(QStringLiteral("ReportExpressionError"), QStringLiteral("Error in expression \"%1\": %2"))
                           .arg(source, QString::fromStdString(error.what()));
    }
    return e;
}

QVariant Expression::Evaluate(ExpressionContext& context) const
{
    // Without a tree the result is an invalid QVariant; faults of evaluation leave as
    // ExpressionError.
    return m_root ? Eval(*m_root, context) : QVariant();
}

QString Expression::VariableName() const
{
    // "(Page)" counts as well, since parentheses leave no node. So does the bare name of a
    // function without arguments, which the tree does not tell from a variable.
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
    // Function and band are not compared, so SUM(x) and AVG(x, Band1) take the same argument.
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
        // Brackets inside quotes do not count, so ['a]b'] is one expression. Both kinds of quote
        // matter: the single one for texts, the double one for field names. A doubled quote closes
        // and reopens at once, which leaves the state right.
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
        // With no matching bracket the whole rest, the opening bracket included, is literal text
        // and not an error; later brackets in it are not tried again.
        if (depth > 0) {
            literal += text.mid(i);
            break;
        }
        // Empty literals are not stored: "[a][b]" gives just two parts.
        if (!literal.isEmpty())
            t.m_parts.push_back({literal, {}});
        literal.clear();
        Part part;
        // The loop leaves j one past the closing bracket. In "a[x]b" the opening one is at 1 and j
        // ends at 4, so the source is one character from 2, "x", and scanning resumes at 4.
        part.expression = Expression::Parse(text.mid(i + 1, j - i - 2), errorMessage);
        // One faulty expression discards the whole template, literals included. The result then
        // looks like that of an empty text; only the message tells them apart.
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
    // The display format applies to expression values only; literal parts go out as they stand.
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
        // Null and empty differ here: an empty but non-null text from `late` takes the part's
        // place and adds nothing, while a null one means the part is evaluated as usual.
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
        // A literal part has no tree and yields no calls. The keys in the result point into the
        // trees of the parts, so this template or a copy of it must live as long as they are used.
        std::vector<Expression::AggregateCall> calls = p.expression.AggregateCalls();
        out.insert(out.end(), std::make_move_iterator(calls.begin()), std::make_move_iterator(calls.end()));
    }
    return out;
}

} // namespace tarvik::report
