#pragma once
// Automatic unpacking: before a stock-out, a sales delivery or a transfer takes more of a goods
// item than its position (a transfer's source) holds, the shortage is covered from the same position by converting stock
// between package levels. Parent packages are broken into their units (a carton into its
// bottles), or loose units are packed into the package the line asks for. Each conversion is a
// pair of ordinary documents, a stock-out of what is consumed and a stock-in of what is
// produced at the cost of what was consumed, saved through the document storage and posted by
// the stock postings.
//
// It runs inside the posting's transaction, after the posting's own entry checks, so a
// posting that is refused later leaves no conversion behind. Every conversion has a savepoint
// of its own: a conversion that fails is undone alone, and the posting goes on to meet the
// shortage in its own checks.

#include "foundation/common/VoucherType.h"
#include "posting/PostingContext.h"

#include <QString>

class TDM;

namespace posting {

// Unpacks for the lines of a stock-out (vtCKD), a sales delivery (vtXSCKD) or, at each line's
// source, a transfer (vtDHD). `dm` is the data module whose connection the posting runs on; its
// storage saves the generated documents.
// True when every conversion that was needed succeeded; false with the reason in ErrorMessage
// at the first that failed (it is undone; the ones before it stay in the transaction). A
// database error that ends the transaction propagates.
bool UnPack(TPostingContext& ctx, TDM& dm, TVoucherType AVoucherType, const QString& AVoucherNO,
            QString& ErrorMessage);

}  // namespace posting
