#pragma once
// Issues from batches: an outgoing line takes its quantity from the batches of its goods at
// its position by the goods' pick mode (1 oldest first, 2 newest first, 3 the operator's
// choice) and records every withdrawal in batchtrace under the withdrawal name ("Out",
// "Sale", "Move"); a reversing line gives back what the reversed line took.

#include "posting/PostingContext.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace posting {

struct TBatchIssue {
    QString VoucherNO;
    int NO = 0;
    QString PartNumber, WarehouseCode, PositionCode;
    double Quantity = 0;
    int PickMode = 0;
};

// Draws the line's quantity. The batch rows are read "for update" in one order (stocking
// date, then id), so two postings of the same goods take them one after the other and never
// the same quantity twice. `taken` is told of every withdrawal (the transfer creates the moved
// batch with it). False with "nofi", "noli", "NotSelLot" or "SelLotLack".
bool WithdrawBatches(TPostingContext& ctx, const TBatchIssue& line, const QString& voucherName,
                     QString& ErrorMessage,
                     const std::function<void(const TLotRow&, double)>& taken = {});

// The batches of every goods and position a document's lines draw on, read "for update" in
// one statement in key order (goods, warehouse, position, then stocking date and id) before
// the first line draws. The rows are kept here and follow the document's own withdrawals, so
// every line sees what a read of its own would find; the withdrawals are held until Write,
// which the posting calls once its line pass is done.
class TDocumentLots {
public:
    void Lock(TPostingContext& ctx, const std::vector<TBatchIssue>& lines);
    // The batches of the line's goods at its position that still hold a quantity, oldest first.
    std::vector<TLotRow> At(const TBatchIssue& line) const;
    // One relative update of the batches and one insert of the withdrawal records.
    void Write(TPostingContext& ctx);

private:
    friend bool WithdrawBatches(TPostingContext&, TDocumentLots&, const TBatchIssue&, const QString&, QString&);
    void Take(int id, double quantity);

    std::map<int, TLotRow> byId;
    std::map<QString, std::vector<int>> idsByKey;
    std::map<int, double> pendingByLot;
    QStringList pendingTraces;
};

// As above, from the rows the document locked; the withdrawals wait for the document's Write.
bool WithdrawBatches(TPostingContext& ctx, TDocumentLots& lots, const TBatchIssue& line, const QString& voucherName,
                     QString& ErrorMessage);

// The batches taken by line `NO` of the reversed document regain their quantities and its
// withdrawal records go.
void GiveBackBatches(TPostingContext& ctx, const QString& reversedNO, int NO, const QString& voucherName);

}  // namespace posting
