#pragma once
// Reads of posting on the posting's own connection. Database errors propagate (EMyError):
// a failed guard never reads as "not posted" or "no rows". Inside the posting's transaction
// the reads that decide a write lock what they read.

#include "foundation/common/CommonEnums.h"
#include "foundation/common/StockRecords.h"
#include "foundation/common/VoucherType.h"
#include "platform/mysql/MyConnection.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace posting {

using tarvik::mysql::TMyConnection;

// First value of the first row; nullopt when there is no row or the value is NULL.
std::optional<QString> Scalar(TMyConnection& conn, const QString& sql);

// A header row with that number exists.
bool IsVoucherExist(TMyConnection& conn, TVoucherType type, const QString& voucherNO);
// The header carries a posting date; read "for update", so inside a transaction the header row
// stays locked until it ends. A type without a header table answers false.
bool IsVoucherKeepedAccount(TMyConnection& conn, TVoucherType type, const QString& voucherNO);
// What a posting reads of its own header, locked as IsVoucherKeepedAccount locks it: whether it
// carries a posting date, and the number of the document it reverses (empty for kinds without one).
struct TPostingHeader {
    bool Posted = false;
    QString OffsetedVoucherNO;
    QString DocDate;  // the document's own date as an SQL text (NULL when it has none); empty for other kinds
};
TPostingHeader LockPostingHeader(TMyConnection& conn, TVoucherType type, const QString& voucherNO);
// QuantityOut of one inbound line (purchase receipt, stock-in, transfer), locked; 0 otherwise.
double GetQuantityOut(TMyConnection& conn, TVoucherType type, const QString& voucherNO, int lineNO);
// The layer line `lineNO` of an outgoing document was costed from (stock-out, sales delivery,
// transfer); cleared (type 20, line -1) when unknown.
void GetFIFOGetPriceInfo(TMyConnection& conn, TVoucherType type, const QString& voucherNO,
                         TFIFOGetPrice& info, int lineNO);
// The layer named by the record still exists.
bool IsValidFI(TMyConnection& conn, const TFIFOGetPrice& info);
// Some document of the same kind reverses this one.
bool IsOffsetVoucherExist(TMyConnection& conn, TVoucherType type, const QString& voucherNO);
// The costing method of a position, read from the database so that a position created or
// re-costed on another workstation counts at once; a missing position is FIFO.
TPriceMode ReadPriceMode(TMyConnection& conn, const QString& warehouseCode,
                         const QString& positionCode);
// The warehouses the operator may write, each escaped in double quotes, comma-joined; all
// warehouses when the operator has no warehouse rights recorded; "\"\"" when none. A code
// is writable when IsCodeInSQLList finds it in the list.
QString GetWriteableWarehouseList(TMyConnection& conn, int userID);

// The figures of one order line a receipt or issue is drawn from.
struct TOrderLineFigures {
    double UnitPrice = 0;
    double DoneQuantity = 0;  // InQuantity or OutQuantity
    double RemainingQuantity = 0;
};
// Reads line `lineNO` of an order or request, locked "for update" so that two postings
// drawing on the same line take its remainder one after the other. False with the message
// ("noorderinpo", "nowzinpo") when the line is missing or holds other goods.
bool GetInOutRemainQuantityLocked(TMyConnection& conn, TVoucherType type, const QString& voucherNO,
                                  QString& ErrorMessage, TOrderLineFigures& figures,
                                  const QString& partNumber, int lineNO);

// The document's date (the kind's date column) lies after the business date.
bool IsKATimeBeforeVoucherTime(TMyConnection& conn, TVoucherType type, const QString& voucherNO,
                               const QDateTime& businessDate, QDateTime& voucherDate);

}  // namespace posting
