#pragma once
// The stock posting frame on the inbound side, run from one description per document kind
// (stock-in, purchase receipt): entry checks, one transaction, the header locked, balances
// preloaded and carried line by line, the member's line work, and three closing statements.

#include "foundation/common/VoucherType.h"
#include "posting/PostingContext.h"
#include "posting/PostingLookups.h"

#include <QString>
#include <functional>
#include <vector>

namespace posting {

// An order or request that an inbound line may be received for.
struct TInboundOrderLink {
    QString VoucherColumn;  // line column naming the order ("MO_VoucherNO")
    QString LineColumn;     // its line number ("MO_NO")
    TVoucherType OrderType;
    QString NotPostedKey;   // "monotka"
    QString ShockKey;       // "ShockOfRelatedOrder"
    // Moves the order line and header by the received quantity (relative statements).
    std::function<void(TMyConnection&, const QString& orderNO, int orderLine, double quantity,
                       const TOrderLineFigures&, const TPostingSettings&)>
        Receive;
};

struct TInboundMember {
    TVoucherType Type;
    quint8 RecUSER::*Right;
    QString AmountColumn;      // line amount booked into the balance
    QString CostPriceColumn;   // line price the goods take as their cost price
    QString BatchVoucherName;  // kcmx.VoucherName of batches it brings
    std::vector<TInboundOrderLink> Links;
};

const TInboundMember& StockInMember();
const TInboundMember& PurchaseReceiptMember();

// Runs the frame; with bTransactionOutSide it neither opens, commits nor rolls back. A
// posting that the server ends with a deadlock is rolled back and run again from the start, a
// few times (only in a transaction of its own; PostingTransaction.h).
bool PostInbound(TPostingContext& ctx, const TInboundMember& member, const QString& voucherNO,
                 QString& ErrorMessage, bool bInStockTaking, bool bTransactionOutSide);

// The posting right and the document's existence, the first two checks of every member.
bool CheckRightAndExistence(TPostingContext& ctx, bool allowed, TVoucherType type,
                            const QString& voucherNO, QString& ErrorMessage);

// The text shown for a database failure.
QString DbErrorText(const std::exception& e);

}  // namespace posting
