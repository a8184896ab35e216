/*
 * Sets up document storage, supplies helpers for goods data and totals on lines, and checks for or
 * deletes a document of a given kind. A document is a header row in one table and lines in
 * another, both found by voucher number. DeleteVoucher first makes its checks, then removes lines,
 * header and attachment rows in one transaction, its own or the caller's. Stored files are removed
 * by hooks that run after the commit. Database errors become message texts, except when the server
 * has aborted the caller's transaction.
 */
#include "datamodule/storage/TDMStorage.h"

#include "datamodule/CommitOutcome.h"
#include "datamodule/ConflictRetry.h"
#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/storage/StorageMessages.h"
#include "datamodule/storage/StorageTransaction.h"
#include "datamodule/storage/VoucherRead.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/WriteLog.h"
#include "platform/mysql/MyQuery.h"

#include <exception>

using tarvik::mysql::TMyQuery;

// Both default functions keep a reference to dm, so the data module must outlive this object, and
// its connection must be obtainable when the constructor runs.
TDMStorage::TDMStorage(TDM& dm)
    : GetQtyDesc([&dm](const QString& part, double quantity, const QString& unit, int mode) {
          // The leading :: picks the free function; without it the name would mean the member
          // being initialised.
          return ::GetQtyDesc(dm, part, quantity, unit, mode);
      }),
      GetBatchs([&dm](const QString& voucherNO, const QString& voucherName) {
          return GetDocumentBatchs(dm, voucherNO, voucherName);
      }),
      m_dm(dm),
      m_lookups(dm.Connection()) {}

bool TSaveContext::IsWarehouseWriteable(const QString& code) const {
    return IsCodeInSQLList(WriteableWarehouses, code);
}

namespace storage_detail {

// The text starts with a blank, so it can follow a table name directly. The number is escaped
// because it stands between double quotes.
QString WhereVoucherNO(const QString& voucherNO) {
    return QStringLiteral(" where VoucherNO=\"") + EscapeSQLStr(voucherNO) + QLatin1Char('"');
}

// Without goods the line keeps its texts and unit sizes, and the totals are computed from those.
// Masking hides the texts only; unit, sizes and weights stay visible. A CSize of 0.5 and a
// quantity of 12 give a TCSize of 6.
void FillLineGoods(TDMStorage& storage, TVoucherLineGoods& line, const QString& partNumber, double quantity,
                   const TStorageGoods* goods, bool maskEncrypt) {
    if (goods) {
        const RecWZ& w = goods->Wz;
        const bool hide = maskEncrypt && goods->Encrypt;
        const QString masked = QStringLiteral("***");
        line.Name = hide ? masked : w.Name;
        line.Specification = hide ? masked : w.Specification;
        line.description1 = hide ? masked : w.description1;
        line.description2 = hide ? masked : w.description2;
        line.description3 = hide ? masked : w.description3;
        line.producingarea = hide ? masked : w.ProducingArea;
        line.CSize = w.CSize;
        line.BSize = w.BSize;
        line.GrossWeight = w.GrossWeight;
        line.NetWeight = w.NetWeight;
        line.sUnit = w.sUnit;
        // An unset function would throw when called, so the line then keeps the QtyDesc it had.
        if (storage.GetQtyDesc)
            line.QtyDesc = storage.GetQtyDesc(partNumber, quantity, w.sUnit, w.QtyDescMode);
    }
    line.TCSize = line.CSize * quantity;
    line.TBSize = line.BSize * quantity;
    line.TGrossWeight = line.GrossWeight * quantity;
    line.TNetWeight = line.NetWeight * quantity;
}

// Adds to what the header already holds, so the totals must start at zero and each line must have
// gone through FillLineGoods first.
void AddLineSizes(TVoucherHeaderSizes& header, const TVoucherLineGoods& line) {
    header.TotalCSize += line.TCSize;
    header.TotalBSize += line.TBSize;
    header.TotalGrossWeight += line.TGrossWeight;
    header.TotalNetWeight += line.TNetWeight;
}

} // namespace storage_detail

// Test the optional before its value: an optional holding false, meaning no such document, still
// counts as true in a plain condition.
std::optional<bool> TDMStorage::IsVoucherExist(TVoucherType AVoucherType, const QString& AVoucherNO, QString& AError) {
    const std::optional<quint32> count = m_dm.CheckedRecCount(
        GetVoucherHzTable(AVoucherType), QStringLiteral("VoucherNO=\"%1\"").arg(EscapeSQLStr(AVoucherNO)), AError);
    if (!count) return std::nullopt;
    return *count != 0;
}

namespace {

// The line column that names the warehouse a deletion takes goods back from, for the kinds
// whose stored lines carry one; empty for the others.
QString DeleteWarehouseColumn(TVoucherType type) {
    switch (type) {
    case vtCGRKD:
    case vtRKD:
    case vtCKD:
    case vtXSCKD: return QStringLiteral("WarehouseCode");
    case vtDHD: return QStringLiteral("SourceWarehouse");
    default: return QString();
    }
}

// A value that does not convert to a valid date is shown as the text the server gave.
QString PrintDateText(const tarvik::mysql::TMyValue& v) {
    const QDateTime dt = v.AsDateTime();
    return dt.isValid() ? DateTimeToStr(dt, FixedFormatSettings) : v.AsString();
}

} // namespace

// In its own transaction a lost COMMIT answer is looked into: deleted, true with
// "commitdeleted" (also the notice, TakeNotice) and the attachment files go; not deleted, false
// with "commitnotdeleted"; not known, false with "commitdeleteunknown" and the files stay.
bool TDMStorage::DeleteVoucher(TVoucherType AVoucherType, const QString& AVoucherNO, const QString& ANewVoucherNO,
                               bool bTransactionOutSide, QString& ErrorMessage) {
    auto& connection = m_dm.Connection();
    const QString hzTable = GetVoucherHzTable(AVoucherType);
    const QString no = EscapeSQLStr(AVoucherNO);
    if (!bTransactionOutSide)
        SetNotice(QString());
    try {
        // A print date that is not null means refusal. This is checked before a transaction is
        // begun, so an error here has nothing to roll back.
        if (CurrentUser.NoEditAfterPrint != 0) {
            TMyQuery q(connection);
            q.Open(QStringLiteral("select printdate from %1 where voucherno=\"%2\"").arg(hzTable, no));
            if (q.RecordCount() > 0 && !q.Value(0, 0).IsNull()) {
                ErrorMessage = MsgFormatted("NoEditAfterPrint", {PrintDateText(q.Value(0, 0))});
                return false;
            }
        }
    } catch (const std::exception& e) {
        ErrorMessage = m_dm.ShowDbError(e);
        return false;
    }
    if (!bTransactionOutSide && connection.InTransaction()) {
        ErrorMessage = MsgPlain("InTransaction");
        return false;
    }
    // One run of the whole transaction; a run the server ends with 1213 is made again from here.
    const auto run = [&]() -> bool {
        // The guard lives inside the run, so a refusal or an exception rolls back before the run
        // is left. In the caller's transaction the guard does nothing, and undoing is up to the
        // caller.
        TStorageTransaction transaction(connection, !bTransactionOutSide);
        transaction.Start();
        if (m_dm.IsVoucherKeepedAccount(AVoucherType, AVoucherNO)) {
            ErrorMessage = MsgPlain("VoucherCannotBeDelete");
            return false;
        }
        // An empty column name skips the warehouse check for that kind.
        const QString warehouseColumn = DeleteWarehouseColumn(AVoucherType);
        if (!warehouseColumn.isEmpty()) {
            TSaveContext rights{m_dm, m_lookups, m_dm.GetWriteableWarehouseList(false), QString(), {}};
            TMyQuery q(connection);
            q.Open(QStringLiteral("select %1 from %2 where VoucherNO=\"%3\"")
                       .arg(warehouseColumn, GetVoucherTable(AVoucherType), no));
            // One line in a warehouse the operator may not write to refuses the whole deletion,
            // and at this point no row has been removed.
            for (int r = 0; r < q.RecordCount(); ++r) {
                const QString code = q.Value(r, 0).AsString();
                if (!rights.IsWarehouseWriteable(code)) {
                    ErrorMessage = MsgFormatted("nowarehouseright", {code});
                    return false;
                }
            }
        }
        connection.ExecSQL(QStringLiteral("delete from %1 where VoucherNO=\"%2\"").arg(GetVoucherTable(AVoucherType), no));
        connection.ExecSQL(QStringLiteral("delete from %1 where VoucherNO=\"%2\"").arg(hzTable, no));
        // Select and delete share this tail, so the addresses collected are those of the rows
        // removed. It starts with a blank because it is appended right after "from".
        const QString attachments = QStringLiteral(" attachments_voucher where TableName=\"%1\" and VoucherNO=\"%2\"")
                                        .arg(EscapeSQLStr(hzTable), no);
        // An empty new number means a real deletion, so the attachments go too. A different one,
        // say "A1" replaced by "A2", moves the attachment rows to "A2" and leaves the files alone.
        // The same number leaves the rows untouched.
        if (ANewVoucherNO.isEmpty()) {
            TMyQuery q(connection);
            // The addresses must be read before the rows are deleted, as they are stored nowhere
            // else in this method.
            q.Open(QStringLiteral("select FileURL from") + attachments);
            QStringList urls;
            for (int r = 0; r < q.RecordCount(); ++r)
                if (!q.Value(r, 0).IsNull())
                    urls << q.Value(r, 0).AsString();
            connection.ExecSQL(QStringLiteral("delete from") + attachments);
            // The stored files go only once the rows are gone for good: after the commit of
            // this transaction or of the caller's. A rollback keeps rows and files together.
            if (DeleteUploadedFile) {
                // The hook gets its own copies of the function and the address, since it runs
                // after these locals are gone and the member may have been replaced.
                const auto deleteFile = DeleteUploadedFile;
                for (const QString& url : urls)
                    connection.AddAfterCommitHook([deleteFile, url] {
                        // The rows are already committed when this runs, so a file that cannot be
                        // deleted is logged and does not turn the deletion into a failure.
                        try {
                            deleteFile(url);
                        } catch (const std::exception& e) {
                            WriteLog(QStringLiteral("Attachment file not deleted: ") + url + QStringLiteral(": ") +
                                     QString::fromUtf8(e.what()));
                        }
                    });
            }
        } else if (ANewVoucherNO != AVoucherNO) {
            connection.ExecSQL(QStringLiteral("update attachments_voucher set VoucherNO=\"%1\" where TableName=\"%2\" "
                                              "and VoucherNO=\"%3\"")
                                   .arg(EscapeSQLStr(ANewVoucherNO), EscapeSQLStr(hzTable), no));
        }
        // In the caller's transaction this does nothing: true then means the rows are removed but
        // still await the caller's commit.
        transaction.Commit();
        return true;
    };
    try {
        // In the caller's transaction only the caller can run its work again.
        if (bTransactionOutSide)
            return run();
        return conflict_retry::RetryConflicts(connection, run);
    } catch (const std::exception& e) {
        // The server ended the caller's transaction: the error goes on to the caller, who runs
        // its transaction again.
        if (bTransactionOutSide && connection.Aborted())
            throw;
        if (!bTransactionOutSide && commit_outcome::IsInDoubt(e)) {
            // Deleted when its header is gone; the attachment files go with it only then.
            const auto deleted = [&] {
                // Lines, header and attachment rows share one transaction, so the header alone
                // shows whether the whole deletion took effect.
                TMyQuery q(connection);
                q.Open(QStringLiteral("select count(*) from %1 where VoucherNO=\"%2\"").arg(hzTable, no));
                return q.Value(0, 0).AsInteger() == 0;
            };
            const bool made = commit_outcome::ResolveSaying(
                connection, deleted, {"commitdeleted", "commitnotdeleted", "commitdeleteunknown"}, AVoucherNO, ErrorMessage);
            // ErrorMessage is filled on success as well here, so a caller must go by the returned
            // value and not by whether the text is empty.
            if (made)
                SetNotice(ErrorMessage);
            return made;
        }
        ErrorMessage = m_dm.ShowDbError(e);
        return false;
    }
}
