#pragma once
// Lot, balance and cost-layer records used by document lines and posting.

#include "foundation/common/VoucherType.h"

#include <QString>
#include <vector>

// One lot of a document line.
struct TRecBatch {
    int Idx = 0;  // position
    QString LotNO;
    QString ProductionDate;  // as written in the document
    double Quantity = 0;
};
using TRecBatchs = std::vector<TRecBatch>;

// A stock balance.
struct RecRemain {
    double RemainingQuantity = 0;
    double RemainingUnitPrice = 0;
    double RemainingAmount = 0;
};

// The earlier receipt line a first-in-first-out cost was drawn from.
struct TFIFOGetPrice {
    TVoucherType OVType = vtNoType;  // 1, 5, 13 or 19
    QString OVNO;     // that document's number
    int OVLNO = 0;    // its line number, or the "ID" of the opening-stock row
    double OVPrice = 0;  // the unit price taken
};
