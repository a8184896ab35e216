#pragma once
// The calculator's arithmetic: numbers with the workstation's decimal separator (an exponent
// allowed), + - * / ^ and parentheses, unary signs; ^ binds tightest and to the right.
// Evaluated here, nothing typed reaches the database.

#include <QChar>
#include <QString>
#include <optional>

// The value, or nothing with the reason when the text is no expression (or divides by zero).
std::optional<double> EvaluateExpression(const QString& AText, QChar ADecimalSeparator, QString& AError);
// The result as the calculator shows it: up to 15 significant digits, no exponent for
// ordinary magnitudes, the workstation's decimal separator.
QString ExpressionResultText(double AValue, QChar ADecimalSeparator);
