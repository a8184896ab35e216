/*
 * Evaluates typed arithmetic by recursive descent and formats the result. Run starts at Sum, and
 * each level calls the next tighter one: Sum, Product, Unary, Power, Primary. They share the
 * position pos, and an empty optional from one level ends the whole parse. Division by zero leaves
 * its own message in err; other parse failures get one built from the position.
 */
#include "shell/ExpressionEval.h"

#include <cmath>

namespace {

class TParser {
public:
    TParser(const QString& text, QChar sep) : s(text), dec(sep) {}

    std::optional<double> Run(QString& error) {
        const auto v = Sum();
        Skip();
        // Text left over is an error too: in "2 3" the parser stops at index 2, reported as
        // position 3.
        if (!v || pos != s.size()) {
            error = err.isEmpty() ? QStringLiteral("syntax error at %1").arg(pos + 1) : err;
            return std::nullopt;
        }
        // Overflow such as 1e308*10 and undefined powers such as (-8)^0.5 end here.
        if (!std::isfinite(*v)) {
            error = QStringLiteral("result out of range");
            return std::nullopt;
        }
        return v;
    }

private:
    void Skip() {
        while (pos < s.size() && s.at(pos).isSpace()) ++pos;
    }
    bool Take(QChar c) {
        Skip();
        if (pos < s.size() && s.at(pos) == c) {
            ++pos;
            return true;
        }
        return false;
    }
    std::optional<double> Sum() {
        auto v = Product();
        // Looping instead of recursing groups the operators to the left: 10-4-3 is 3.
        while (v) {
            if (Take('+')) {
                auto r = Product();
                if (!r) return r;
                *v += *r;
            } else if (Take('-')) {
                auto r = Product();
                if (!r) return r;
                *v -= *r;
            } else break;
        }
        return v;
    }
    std::optional<double> Product() {
        auto v = Unary();
        while (v) {
            if (Take('*')) {
                auto r = Unary();
                if (!r) return r;
                *v *= *r;
            } else if (Take('/')) {
                auto r = Unary();
                if (!r) return r;
                if (*r == 0) {
                    err = QStringLiteral("division by zero");
                    return std::nullopt;
                }
                *v /= *r;
            } else break;
        }
        return v;
    }
    std::optional<double> Unary() {
        if (Take('-')) {
            // The sign covers the whole power, so -2^2 gives -4.
            auto v = Unary();
            if (v) *v = -*v;
            return v;
        }
        if (Take('+')) return Unary();
        return Power();
    }
    std::optional<double> Power() {
        auto base = Primary();
        if (base && Take('^')) {
            // Unary rather than Power, so that a signed exponent is accepted: 2^-1 is 0.5.
            auto exp = Unary();  // right-associative: 2^3^2 = 2^9
            if (!exp) return exp;
            return std::pow(*base, *exp);
        }
        return base;
    }
    std::optional<double> Primary() {
        if (Take('(')) {
            auto v = Sum();
            if (!v || !Take(')')) return std::nullopt;
            return v;
        }
        Skip();
        const int start = pos;
        while (pos < s.size() && (s.at(pos).isDigit() || s.at(pos) == dec)) ++pos;
        if (pos == start) return std::nullopt;
        if (pos < s.size() && (s.at(pos) == 'e' || s.at(pos) == 'E')) {
            // pos moves past the e only when a digit follows, so "2e" fails in Run at position 2.
            int p = pos + 1;
            if (p < s.size() && (s.at(p) == '+' || s.at(p) == '-')) ++p;
            if (p < s.size() && s.at(p).isDigit()) {
                while (p < s.size() && s.at(p).isDigit()) ++p;
                pos = p;
            }
        }
        QString number = s.mid(start, pos - start);
        number.replace(dec, QLatin1Char('.'));
        bool ok = false;
        const double v = number.toDouble(&ok);
        if (!ok) return std::nullopt;
        return v;
    }

    // A reference, so the text must outlive the parser.
    const QString& s;
    QChar dec;
    int pos = 0;
    QString err;
};

} // namespace

std::optional<double> EvaluateExpression(const QString& AText, QChar ADecimalSeparator, QString& AError) {
    TParser parser(AText, ADecimalSeparator);
    return parser.Run(AError);
}

QString ExpressionResultText(double AValue, QChar ADecimalSeparator) {
    QString text = QString::number(AValue, 'g', 15);
    if (text.contains(QLatin1Char('e')) && std::fabs(AValue) >= 1e-6 && std::fabs(AValue) < 1e15)
        text = QString::number(AValue, 'f', 6);
    // Without the exponent test 1.5e+20 would lose its last zero and read 1.5e+2.
    if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    // Done last, since the trimming above looks for a point.
    text.replace(QLatin1Char('.'), ADecimalSeparator);
    return text;
}
