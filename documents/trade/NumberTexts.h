#pragma once
// The texts of the numbers a document's lines show, each formatted once while the lines are
// filled: the lines of a stored document repeat many of their numbers (sizes and weights of 0,
// the full discount rate, no discount amount), and finding a text again costs less than
// grouping and formatting the number anew.

#include "foundation/common/DBSettings.h"
#include "foundation/common/FormatFloatN.h"

#include <QHash>
#include <QString>

#include <cstring>
#include <utility>

class TNumberTexts {
public:
    // FormatFloatN(AValue, ADecimals), formatted once per value (by its bits: 0 and -0 apart)
    // and number of decimals.
    QString Text(double AValue, int ADecimals) {
        quint64 bits = 0;
        std::memcpy(&bits, &AValue, sizeof bits);
        const std::pair<quint64, int> key{bits, ADecimals};
        auto it = FTexts.constFind(key);
        if (it == FTexts.constEnd()) it = FTexts.insert(key, FormatFloatN(AValue, ADecimals));
        return *it;
    }

    // The same by the kind of number, at the decimals the settings give it.
    QString Qty(double AValue) { return Text(AValue, FormatQtyFloat); }
    QString Price(double AValue) { return Text(AValue, FormatPriceFloat); }
    QString Amount(double AValue) { return Text(AValue, FormatAmountFloat); }
    QString Size(double AValue) { return Text(AValue, FormatSizeFloat); }
    QString Weight(double AValue) { return Text(AValue, FormatWeightFloat); }
    QString DR(double AValue) { return Text(AValue, FormatDRFloat); }

private:
    QHash<std::pair<quint64, int>, QString> FTexts;
};
