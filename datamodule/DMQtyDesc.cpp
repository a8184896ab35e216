/*
 * Writes a quantity as text in one of three forms chosen by the mode: plain, converted to one
 * unit, or broken down over several. The rates lead from a unit to the one with the next higher
 * ID, and the breakdown relies on the list running from the largest unit to the smallest in
 * ascending ID order. A negative quantity is worked on as its absolute value and gets its sign
 * back in the text.
 */
#include "datamodule/DMQtyDesc.h"

#include "datamodule/DMCategory.h"
#include "datamodule/DMValidators.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatCompare.h"
#include "foundation/common/Rounding.h"

#include <cmath>

namespace {

QString Number(double value) { return FormatFloatFixed(value, FormatQTYDESCFloat); }

// Converts the quantity in the main unit into the display unit.
double ToDisplayUnit(const TUomTransList& units, double r, int mainID, int dispID) {
    // Towards a lower ID the units get larger, so the rates divide: with box (ID 1, rate 12) and
    // pcs (ID 2) as main unit, 24 pcs shown in boxes is 24 / 12 = 2.
    if (dispID < mainID) {
        for (auto it = units.rbegin(); it != units.rend(); ++it)
            if (it->ID >= dispID && it->ID < mainID) r /= it->TransRate;
    } else if (dispID > mainID) {
        for (const RecUomTrans& u : units)
            if (u.ID >= mainID && u.ID < dispID) r *= u.TransRate;
    }
    return r;
}

// The quantity broken down from the smallest unit upwards, the largest unit written first.
QString Breakdown(const TUomTransList& units, double r, int firstID, int mainID, int lastID, const QString& sign) {
    // First everything goes into the smallest unit. With box (rate 12) as main unit and pcs below
    // it, 2.25 boxes become 27 pcs; 27 mod 12 leaves 3 pcs, and (27 - 3) / 12 = 2 boxes go in
    // front: "2.00box3.00pcs" at two decimals.
    for (const RecUomTrans& u : units)
        if (u.ID >= mainID && u.ID < lastID) r *= u.TransRate;
    QString text;
    for (int i = static_cast<int>(units.size()) - 1; i >= 0; --i) {
        const RecUomTrans& unit = units[size_t(i)];
        if (unit.ID == firstID || i == 0) {
            if (IsPositiveFloat(FormatQtyFloat, r)) text = sign + Number(r) + unit.UOMDescribe + text;
            break;
        }
        // The rate is stored with the next larger unit and tells how many of the current unit fill
        // it.
        const double rate = units[size_t(i - 1)].TransRate;
        const double rest = FloatMod(r, rate, FormatQtyFloat);
        // The sign goes before every part written, so -27 pcs reads "-2.00box-3.00pcs".
        if (IsPositiveFloat(8, rest)) text = sign + Number(rest) + unit.UOMDescribe + text;
        r = (r - rest) / rate;
    }
    return text;
}

} // namespace

QString GetQtyDesc(TDM& dm, const QString& APartNumber, double AMainQty, const QString& AMainUnit,
                   int AQtyDescMode) {
    // Anything closer to zero than 1E-12 counts as zero, so a residue of float arithmetic writes
    // nothing.
    if (std::fabs(AMainQty) < 1E-12) return QString();
    const QString plain = Number(AMainQty) + AMainUnit;
    if (AQtyDescMode == -1) return plain;
    LoadUomTrans(dm, false);
    const TUomTransList* units = dm.UomTransCache->Get(APartNumber);
    if (!units || units->empty()) return plain;

    const int firstID = units->front().ID;
    const int lastID = units->back().ID;
    int mainID = 0, dispID = 0;
    QString dispName;
    for (const RecUomTrans& u : *units) {
        if (u.MainUOM == 1) mainID = u.ID;
        if (u.MainDescUOM == 1) {
            dispID = u.ID;
            dispName = u.UOMDescribe;
        }
    }
    const bool negative = IsNegativeFloat(FormatQtyFloat, AMainQty);
    const double r = negative ? -AMainQty : AMainQty;
    const QString sign = negative ? QStringLiteral("-") : QString();
    if (AQtyDescMode == 1) {
        if (dispID == mainID) return Number(AMainQty) + dispName;
        return sign + Number(ToDisplayUnit(*units, r, mainID, dispID)) + dispName;
    }
    return Breakdown(*units, r, firstID, mainID, lastID, sign);
}

QString GetQtyDesc(TDM& dm, const QString& APartNumber, double AMainQty) {
    RecWZ goods;
    IsValidPartNumber(dm, APartNumber, goods);
    return GetQtyDesc(dm, APartNumber, AMainQty, goods.sUnit, goods.QtyDescMode);
}
