#pragma once
// The costing pass of an outgoing posting over its line set: every line's warehouse must be
// writable; lines at first-in-first-out positions take their cost from the oldest open layers,
// a line that needs more than one layer being split into one line per layer; the lines of a
// reversing document give their quantity back to the layers the reversed lines drew on.

#include "foundation/common/CommonEnums.h"
#include "foundation/common/VoucherType.h"
#include "posting/OutLineSet.h"
#include "posting/PostingContext.h"

#include <QString>
#include <functional>

namespace posting {

struct TFifoPassColumns {
    TVoucherType Type;           // the outgoing document's kind (reversal lookups)
    QString WarehouseColumn;     // where the layers are searched
    QString PositionColumn;
    QString RightColumn;         // the warehouse the operator must be allowed to write
    QString PriceColumn;         // cost price and amount written by the pass
    QString AmountColumn;
    bool ReversalTakesLayerPrice = false;  // a reversing line is costed at the reversed line's price
    // Called for both pieces of a split line (the sales delivery recomputes its sale amounts).
    std::function<void(TOutLine&)> Resized;
};

// False with ErrorMessage on a refusal ("nowarehouseright", "FirstNotFount",
// "cannotfindoffsetedvoucherPrice"). `priceMode` answers the costing method of a position.
bool RunFifoPass(TPostingContext& ctx, const TFifoPassColumns& cols, TOutLineSet& lines,
                 const QString& writable, const QString& offseted,
                 const std::function<TPriceMode(const QString&, const QString&)>& priceMode,
                 QString& ErrorMessage);

}  // namespace posting
