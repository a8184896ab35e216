#pragma once
// The stock posting frame on the outgoing side, run from one description per document kind
// (stock-out, sales delivery): entry checks, one transaction, the header locked, shortages
// covered by unpacking other package levels, the balance rows of the document's goods locked
// and carried line by line, the order remainders, the costing pass over the cost layers,
// batches, the closing statements and, for stock-outs, the production orders' quota.

#include "foundation/common/VoucherType.h"
#include "posting/PostingContext.h"

#include <QString>
#include <vector>

namespace posting {

// How a value of a line is written back.
enum class TLineValue { Text, Int, Qty, Price, Amount, Rate, DR };

struct TLineColumn {
    QString Name;
    TLineValue Kind;
    bool Updated;  // an existing line takes it; otherwise only new (split) lines are given it
};

struct TOutboundMember {
    TVoucherType Type;
    quint8 RecUSER::*Right;
    QString LinesSql;         // %1: the escaped, quoted number; ordered by NO
    QString PriceColumn, AmountColumn;  // the line's cost
    QString BatchVoucherName;
    // The order or request a line is drawn from.
    QString OrderVoucherColumn, OrderLineColumn;
    TVoucherType OrderType;
    QString OrderNotPostedKey, OrderShockKey;
    QString ReserveLineTable, ReserveHzTable;  // documents that reserve stock
    bool Sales;               // cost by the balance at average positions; points; customer prices
    std::vector<TLineColumn> LineColumns;
};

const TOutboundMember& StockOutMember();
const TOutboundMember& SalesDeliveryMember();

bool PostOutbound(TPostingContext& ctx, const TOutboundMember& member, const QString& voucherNO,
                  QString& ErrorMessage, bool bInStockTaking, bool bTransactionOutSide);

}  // namespace posting
