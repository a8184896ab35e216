/*
 * Looks up one source line by voucher number and line number and reports how much of it is still
 * open. Both public functions go through ReadRemain and differ in whether the row is locked. A
 * missing line, different goods or a database exception all come back as false with a text.
 */
#include "datamodule/storage/InOutRemain.h"

#include "datamodule/DM.h"
#include "datamodule/storage/StorageMessages.h"
#include "foundation/common/SqlText.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

using tarvik::mysql::EMyException;
using tarvik::mysql::TMyQuery;

namespace {

bool ReadRemain(TDM& dm, TVoucherType type, const QString& no, int lineNO, const QString& part,
                RecInOutRemain& remain, QString& error, bool forUpdate) {
    try {
        TMyQuery q(dm.Connection());
        q.Open(QStringLiteral("select * from %1 where VoucherNO=\"%2\" and NO=%3%4")
                   .arg(GetVoucherTable(type), EscapeSQLStr(no), QString::number(lineNO),
                        forUpdate ? QStringLiteral(" for update") : QString()));
        if (q.RecordCount() == 0) {
            error = MsgFormatted("noorderinpo", {no, QString::number(lineNO)});
            return false;
        }
        const auto col = [&q](const char* name) { return q.Value(0, q.FieldByName(QString::fromLatin1(name))); };
        const QString storedPart = col("PartNumber").AsString();
        // remain is written after this check, so a missing line or a goods mismatch leaves the
        // caller's figures untouched.
        if (storedPart.compare(part, Qt::CaseInsensitive) != 0) {
            error = MsgFormatted("nowzinpo", {no, QString::number(lineNO), storedPart, part});
            return false;
        }
        if (type == vtSCPGD) {
            remain.UnitPrice = col("UnitPrice").AsFloat();
            // Job lines get their remainder by subtraction: 100 assigned with 40 received gives
            // 60. Other kinds read it from a stored column.
            remain.RemainingQuantity = col("Quantity").AsFloat() - col("InQuantity").AsFloat();
        } else {
            remain.RemainingQuantity = col("RemainingQuantity").AsFloat();
        }
        // Receiving kinds fill InQuantity and issuing kinds OutQuantity; the other field keeps its
        // earlier value, so callers should not reuse a record across kinds without resetting it.
        if (type == vtCGDHD || type == vtSCDHD || type == vtSCPGD)
            remain.InQuantity = col("InQuantity").AsFloat();
        else if (type == vtXSDHD || type == vtCKSQD)
            remain.OutQuantity = col("OutQuantity").AsFloat();
        return true;
    } catch (const EMyException& e) {
        // Turns the exception into text, so an EMyException does not reach the caller.
        error = dm.ShowDbError(e);
        return false;
    }
}

} // namespace

bool GetInOutRemainQuantity(TDM& dm, TVoucherType AVoucherType, const QString& AVoucherNO, int ANO,
                            const QString& APartNumber, RecInOutRemain& ARemain, QString& ErrorMessage) {
    return ReadRemain(dm, AVoucherType, AVoucherNO, ANO, APartNumber, ARemain, ErrorMessage, false);
}

bool GetInOutRemainQuantityForUpdate(TDM& dm, TVoucherType AVoucherType, const QString& AVoucherNO,
                                     int ANO, const QString& APartNumber, RecInOutRemain& ARemain,
                                     QString& ErrorMessage) {
    return ReadRemain(dm, AVoucherType, AVoucherNO, ANO, APartNumber, ARemain, ErrorMessage, true);
}
