#pragma once
// Reading numbers out of text typed by operators or read from grids and spreadsheets.

#include <QString>
#include <QVariant>

// Keeps only "+", "-", the digits, "E", "e" and the locale's decimal separator, in their
// order: thousands separators, currency signs, units and blanks vanish.
QString StringFloatSkipping(const QString& S);
// StringFloatSkipping converted with the locale's decimal separator; raises EConvertError
// when the kept text still is no number.
double StringToFloatSkipping(const QString& S);
// The same, giving `Default` instead of raising.
double StringToFloatDefSkipping(const QString& S, double Default);
// Not empty, only signs, digits and the locale's separators, and a number once skipped.
bool IsFloatStr(const QString& S);
// Not blank and only the digits 0-9 (a leading or trailing blank makes it false).
bool IsDigitStr(const QString& S);
// The number at the start of the trimmed text (its leading run of "-", "." and digits, read
// with FixedFormatSettings): 12.5kg gives 12.5; 0 when there is no such number.
double ExtractLeadingFloat(const QString& S);
// The value as trimmed text read as an integer; 0 when empty, null or not a whole number.
int VarToInt(const QVariant& V);
// The value as a number (text read with the locale's decimal separator); 0 when empty, null
// or not a number.
double VarToFloat(const QVariant& V);
