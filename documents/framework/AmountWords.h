#pragma once
// Amounts and dates written out for printed documents: English and Thai amounts in words,
// single digits of an amount for the boxed amount fields of Chinese bills, and bill dates in
// Chinese capital figures. The amount routines first round to cents (half away from zero),
// so the words, the digits and the Chinese capital amount on one document always agree.

#include <QDate>
#include <QString>

// "SAY ONE HUNDRED FIVE DOLLARS AND FIFTY CENTS ONLY"; "SAY MINUS …" below zero.
QString MoneyToENCapital(double nDigits);
// The same with the given currency word and without "SAY": "ONE HUNDRED FIVE EURO AND …".
QString MoneyToENCapitalEx(double nDigits, const QString& CurrencyUnit);
// The amount in words of the interface language, as documents print it ("RMBDX"): English
// words and dollars under the English interface, else the Chinese capital figures built from
// the language's texts.
QString AmountInInterfaceWords(double nDigits);
// Baht and satang in Thai words; raises EConvertError for a negative amount.
QString BAHTTEXT(double nDigits);
// The capital figure of a text holding one digit 0-9; empty for anything else.
QString DigitToCN(const QString& strDigits);
// The digit of the amount nIdx places left of the decimal point (1 the ones) or, for -1 and
// -2, the tenths and hundredths; empty where the amount has no such digit.
QString MoneyDigit(double nDigits, int nIdx);
QString MoneyDigitToCN(double nDigits, int nIdx);
// Bill dates: 贰零贰肆年零贰月零玖日.
QString CYearOf(const QDate& ADateTime);
QString CMonthOf(const QDate& ADateTime);
QString CDayOf(const QDate& ADateTime);
QString DateToCStr(const QDate& ADateTime);
// Every delimiter (any letter case) replaced by a line feed and a carriage return.
QString StringWrap(const QString& s, const QString& delimiter);
