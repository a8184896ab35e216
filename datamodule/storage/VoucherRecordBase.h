#pragma once
// What the header and line records of every document kind share: the sizes the reader
// derives from the lines, and the descriptive goods fields a line gets from the goods record
// when it is read (never stored with the line).

#include "foundation/common/StockRecords.h"

#include <QString>
#include <array>
#include <vector>

// Spare texts whose captions the user may rename (Reserved0 onward).
template <std::size_t N>
using TReserved = std::array<QString, N>;

// Lots compare field by field, so whole documents can be compared.
inline bool operator==(const TRecBatch& a, const TRecBatch& b) {
    return a.Idx == b.Idx && a.LotNO == b.LotNO && a.ProductionDate == b.ProductionDate && a.Quantity == b.Quantity;
}

// Header totals derived from the lines by the reader; not stored.
struct TVoucherHeaderSizes {
    double TotalCSize = 0, TotalBSize = 0, TotalGrossWeight = 0, TotalNetWeight = 0;
    bool operator==(const TVoucherHeaderSizes&) const = default;
};

// Goods fields of a line (reader only), the quantity text and the per-line totals.
struct TVoucherLineGoods {
    QString Name, Specification, description1, description2, description3;
    double CSize = 0, BSize = 0, GrossWeight = 0, NetWeight = 0;
    QString producingarea, sUnit;
    QString QtyDesc;
    double TCSize = 0, TBSize = 0, TGrossWeight = 0, TNetWeight = 0;  // per-unit value x Quantity
    bool operator==(const TVoucherLineGoods&) const = default;
};
