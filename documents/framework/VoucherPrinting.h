#pragma once
// What a document editor's print holds while its template runs: the three user data sets the
// template reads (the lines, one record per unit of quantity for labels, one per batch of a
// line), their places, the goods item and partners of the current line and head, and the
// running subtotals of the page footers.

#include "documents/framework/ReportFields.h"
#include "foundation/common/MasterRecords.h"
#include "foundation/common/StockRecords.h"
#include "platform/report/UserDataSet.h"

#include <utility>
#include <vector>

// The labels of a document, one per unit: a line of quantity q above 0 gives q rounded up
// labels of its goods item, a line of 0 or less none. Held as one entry per line (its grid row
// and the number of labels up to and including it), so a line of many units costs no more
// than a line of one.
class TLabelRecords {
public:
    // ARows: the grid row and quantity of every data row, in order.
    void Build(const std::vector<std::pair<int, double>>& ARows);
    void Clear();
    int Count() const { return FRuns.empty() ? 0 : FRuns.back().second; }
    // The grid row of label AIndex (0 to Count() - 1).
    int RowAt(int AIndex) const;

private:
    std::vector<std::pair<int, int>> FRuns;  // (grid row, labels through this line)
};

// The walk over the batch records of a document (stock-outs, sales deliveries, transfers): each
// step puts the line data set on the grid row of the batch's line.
class TBatchCursor {
public:
    explicit TBatchCursor(const TRecBatchs& ABatchs) : FBatchs(ABatchs) {}
    void First(int& fRow);
    void Next(int& fRow);
    void Prior(int& fRow);
    bool Eof() const { return Index >= static_cast<int>(FBatchs.size()); }
    const TRecBatch* Current() const { return Eof() || Index < 0 ? nullptr : &FBatchs[Index]; }
    int Index = 0;

private:
    void Follow(int& fRow) const;
    const TRecBatchs& FBatchs;
};

struct TVoucherPrint {
    TVoucherPrint() : Batchs(PrintedBatchs) {}
    TVoucherPrint(const TVoucherPrint&) = delete;
    TVoucherPrint& operator=(const TVoucherPrint&) = delete;

    tarvik::report::UserDataSet frxUserDataSet1{QStringLiteral("frxUserDataSet1")};
    tarvik::report::UserDataSet frxUserDataSetByQTY{QStringLiteral("frxUserDataSetByQTY")};
    tarvik::report::UserDataSet frxUserDataSetByBatchs{QStringLiteral("frxUserDataSetByBatchs")};
    int fRow = 1;
    // The grid row the line data set stands on; fRow follows the batch band too.
    int fLineRow = 1;
    int fRowByQTY = 0;
    TLabelRecords fItemArray;
    // The goods item of the label row last looked up (read once per line, not per label).
    int FLabelRow = -1;
    RecWZ FLabelGoods;
    // The label fields' captions, read once per alias list.
    TReportNameMatch FLabelNames;
    // The records of the batch band: the document's batch records without the lines of goods
    // whose lots are not traced, which have no batch to show.
    TRecBatchs PrintedBatchs;
    TBatchCursor Batchs;
    RecWZ GoodsInfo;
    RecSupplier Supplier_Item, Supplier;
    RecCustomer Customer;
    double SubTotalQty = 0, SubTotalNoTaxAmount = 0, SubTotalTaxAmount = 0;
    double TmpSubTotalQty = 0, TmpSubTotalNoTaxAmount = 0, TmpSubTotalTaxAmount = 0;
    // A template is loaded and running (the re-entry guard).
    bool Tag = false;
};
