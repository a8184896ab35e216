#pragma once
// The save protocol every writer follows, run from a kind's description:
//  1 no lines: "RowEmpty"; a blank number: "VoucherNOEmpty";
//  2/3 the number is taken (new document, or renumbering onto a number in use);
//  4 "InTransaction" when the writer owns its transaction and one is open;
//  5 the writeable warehouses, the goods and the positions of the lines are fetched once;
//  6 the own transaction starts;
//  7 an edited document must not be posted (the read locks its header row);
//  8 department rights; 9 the old version is deleted (attachments follow a new number);
//  10 partner checks; 11 header insert; 12 line checks; 13 one multi-row line insert;
//  14 commit. A database error gives the translated text and the line being handled (not for
//  a failure of the connection). A duplicate number at the header insert (a number another
//  workstation stored after step 2) is "VoucherAlreadyExist", as at step 2.
// A save in its own transaction whose COMMIT answer is lost looks, on the new session, whether
// the document is stored as this save was to store it (CommitOutcome.h): stored, it returns true
// with "commitstored" (also the storage's notice); not stored, false with "commitnotstored";
// not known, false with "commitunknown".
// A save in its own transaction that the server ends with 1213 (deadlock, or on a cluster a
// failed certification) is run again from step 5 (ConflictRetry.h); in the caller's
// transaction such an error goes on to the caller.

#include "datamodule/CommitOutcome.h"
#include "datamodule/ConflictRetry.h"
#include "datamodule/DMErrors.h"
#include "datamodule/DM.h"
#include "datamodule/storage/StorageMessages.h"
#include "datamodule/storage/StorageTransaction.h"
#include "datamodule/storage/TDMStorage.h"
#include "datamodule/storage/VoucherKind.h"
#include "foundation/common/SqlText.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

#include <exception>

namespace storage_detail {

constexpr int kDuplicateKey = 1062;  // ER_DUP_ENTRY

template <class Line>
QStringList PartNumbersOf(const std::vector<Line>& lines, QString Line::*partNumber) {
    QStringList parts;
    parts.reserve(static_cast<int>(lines.size()));
    for (const Line& l : lines)
        parts << l.*partNumber;
    return parts;
}

template <class Line>
std::vector<std::pair<QString, QString>> PositionsOf(const std::vector<Line>& lines,
                                                     const std::vector<std::pair<QString Line::*, QString Line::*>>& fields) {
    std::vector<std::pair<QString, QString>> positions;
    positions.reserve(lines.size() * fields.size());
    for (const Line& l : lines)
        for (const auto& [warehouse, position] : fields)
            positions.emplace_back(l.*warehouse, l.*position);
    return positions;
}

// Number of rows of `table` that equal, in every column the save writes, a row of `values`
// (tuples as the save inserts them), among the rows `where` selects. The server compares: the
// values go into a temporary copy of the table first, converted as the table converts them.
template <class Rec>
qint64 MatchingRows(TDM& dm, const QString& table, const TColumns<Rec>& columns, const QString& values,
                    const QString& where) {
    auto& conn = dm.Connection();
    const QString copy = QStringLiteral("tarvik_commit_check");
    conn.ExecSQL(QStringLiteral("drop temporary table if exists %1").arg(copy));
    conn.ExecSQL(QStringLiteral("create temporary table %1 like %2").arg(copy, table));
    conn.ExecSQL(InsertHead(copy, columns) + values);
    QString same;
    for (const auto& c : columns) {
        if (!c.Written())
            continue;
        if (!same.isEmpty())
            same += QStringLiteral(" and ");
        same += QStringLiteral("s.%1<=>c.%1").arg(c.Name);
    }
    tarvik::mysql::TMyQuery rows(conn);
    rows.Open(QStringLiteral("select count(*) from %1 s join %2 c on %3 where %4").arg(table, copy, same, where));
    const qint64 n = rows.Value(0, 0).AsInteger();
    conn.ExecSQL(QStringLiteral("drop temporary table %1").arg(copy));
    return n;
}

template <class Check, class... Args>
QString FirstFailure(const std::vector<Check>& checks, Args&&... args) {
    for (const auto& check : checks) {
        QString message = check(args...);
        if (!message.isEmpty())
            return message;
    }
    return QString();
}

} // namespace storage_detail

template <class Doc, class Hdr, class Line>
bool SaveVoucher(TDMStorage& storage, const TVoucherKind<Doc, Hdr, Line>& kind, const Doc& doc, bool bFailIfExists,
                 QString& ErrorMessage, bool bTransactionOutSide) {
    using namespace storage_detail;
    const Hdr& hdr = doc.*kind.Header;
    const std::vector<Line>& lines = doc.*kind.Lines;
    const QString voucherNO = hdr.*kind.VoucherNO;
    TDM& dm = storage.DM();
    storage.SetNotice(QString());

    if (lines.empty()) {
        ErrorMessage = MsgPlain("RowEmpty");
        return false;
    }
    if (voucherNO.trimmed().isEmpty()) {
        ErrorMessage = MsgPlain("VoucherNOEmpty");
        return false;
    }
    if (bFailIfExists || doc.OldVoucherNO != voucherNO) {
        QString error;
        const std::optional<bool> exists = storage.IsVoucherExist(kind.Type, voucherNO, error);
        if (!exists) {
            ErrorMessage = error;
            return false;
        }
        if (*exists) {
            ErrorMessage = MsgPlain("VoucherAlreadyExist");
            return false;
        }
    }
    if (!bTransactionOutSide && dm.Connection().InTransaction()) {
        ErrorMessage = MsgPlain("InTransaction");
        return false;
    }

    int handledNO = lines.front().*kind.NO;  // the line a database error is reported on; -1 none
    QString headTuple, lineTuples;           // the values the last run inserted
    // One run of the whole transaction; a run the server ends with 1213 is made again from here.
    const auto run = [&]() -> bool {
        ErrorMessage.clear();
        handledNO = lines.front().*kind.NO;
        storage.Lookups().Forget();
        TSaveContext ctx{dm, storage.Lookups(), QString(), QString(), {}};
        TStorageTransaction transaction(dm.Connection(), !bTransactionOutSide);
        if (kind.bWarehouses)
            ctx.WriteableWarehouses = dm.GetWriteableWarehouseList(false);
        ctx.lookups.PrefetchGoods(PartNumbersOf(lines, kind.PartNumber));
        if (!kind.Positions.empty())
            ctx.lookups.PrefetchPositions(PositionsOf(lines, kind.Positions));
        transaction.Start();

        // A reversal: the reversed document's header row is locked first, so that two
        // workstations reversing one document store one after the other, and the second
        // finds the first one's reversal. The read after the lock is the transaction's first
        // plain read, so its snapshot already holds what the first one committed.
        if (kind.OffsetedVoucherNO && !(hdr.*kind.OffsetedVoucherNO).isEmpty()) {
            const QString reversed = EscapeSQLStr(hdr.*kind.OffsetedVoucherNO);
            dm.DataFrom(QStringLiteral("select VoucherNO from %1 where VoucherNO=\"%2\" for update")
                            .arg(kind.HeaderTable, reversed));
            if (!dm.DataFrom(QStringLiteral("select VoucherNO from %1 where OffsetedVoucherNO=\"%2\" and "
                                            "VoucherNO<>\"%3\" and VoucherNO<>\"%4\" limit 1")
                                 .arg(kind.HeaderTable, reversed, EscapeSQLStr(voucherNO),
                                      EscapeSQLStr(doc.OldVoucherNO)))
                     ->IsEmpty()) {
                ErrorMessage = MsgPlain("offsetexists");
                return false;
            }
        }

        if (!bFailIfExists && dm.IsVoucherKeepedAccount(kind.Type, doc.OldVoucherNO)) {
            ErrorMessage = MsgQuoted(doc.OldVoucherNO, "VoucherKeepedAccount");
            return false;
        }
        ErrorMessage = FirstFailure(kind.DepartmentChecks, ctx, hdr);
        if (!ErrorMessage.isEmpty())
            return false;
        if (!bFailIfExists && !storage.DeleteVoucher(kind.Type, doc.OldVoucherNO, voucherNO, true, ErrorMessage))
            return false;
        ErrorMessage = FirstFailure(kind.PartnerChecks, ctx, hdr);
        if (!ErrorMessage.isEmpty())
            return false;

        headTuple.clear();
        AppendTuple(headTuple, hdr, kind.HeaderColumns, true);
        try {
            dm.Connection().ExecSQL(InsertHead(kind.HeaderTable, kind.HeaderColumns) + headTuple);
        } catch (const tarvik::mysql::EMyError& e) {
            // Another workstation stored the number since it was looked at (on a cluster its
            // commit may reach this node only now): the same refusal as before the transaction.
            if (e.ErrorCode() != kDuplicateKey)
                throw;
            ErrorMessage = MsgPlain("VoucherAlreadyExist");
            handledNO = -1;
            return false;
        }

        if (kind.BeforeLines)
            kind.BeforeLines(ctx, doc);
        lineTuples.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            handledNO = lines[i].*kind.NO;
            ErrorMessage = FirstFailure(kind.LineChecks, ctx, hdr, lines, i);
            if (!ErrorMessage.isEmpty())
                return false;
            if (i > 0)
                lineTuples += QLatin1Char(',');
            AppendTuple(lineTuples, lines[i], kind.LineColumns, kind.bLineNullWord);
        }
        handledNO = -1;  // every line has been handled
        dm.Connection().ExecSQL(InsertHead(kind.LineTable, kind.LineColumns) + lineTuples);
        transaction.Commit();
        ErrorMessage.clear();
        return true;
    };
    try {
        // In the caller's transaction only the caller can run its work again.
        if (bTransactionOutSide)
            return run();
        return conflict_retry::RetryConflicts(dm.Connection(), run);
    } catch (const std::exception& e) {
        // The server ended the caller's transaction: the error goes on to the caller, who runs
        // its transaction again.
        if (bTransactionOutSide && dm.Connection().Aborted())
            throw;
        if (!bTransactionOutSide && commit_outcome::IsInDoubt(e)) {
            // Stored as this save was to store it: the header and exactly its lines.
            const QString where = QStringLiteral("s.VoucherNO=\"%1\"").arg(EscapeSQLStr(voucherNO));
            const auto stored = [&] {
                tarvik::mysql::TMyQuery count(dm.Connection());
                count.Open(QStringLiteral("select count(*) from %1 s where %2").arg(kind.LineTable, where));
                return count.Value(0, 0).AsInteger() == qint64(lines.size()) &&
                       MatchingRows(dm, kind.HeaderTable, kind.HeaderColumns, headTuple, where) == 1 &&
                       MatchingRows(dm, kind.LineTable, kind.LineColumns, lineTuples, where) == qint64(lines.size());
            };
            const bool made = commit_outcome::ResolveSaying(
                dm.Connection(), stored, {"commitstored", "commitnotstored", "commitunknown"}, voucherNO, ErrorMessage);
            if (made)
                storage.SetNotice(ErrorMessage);
            return made;
        }
        ErrorMessage = dm.ShowDbError(e);
        // A lost or unreachable server is no fault of the line being handled.
        if (handledNO >= 0 && !IsConnectionFailure(e))
            ErrorMessage += LineSuffix(handledNO);
        return false;
    }
}
