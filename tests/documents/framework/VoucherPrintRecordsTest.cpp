// The records behind label and batch templates, without a window: one label per unit of a
// line's quantity (rounded up, none for 0 or less), and the batch records of a stock-out whose
// walk puts the line data set on each batch's line.

#include "documents/framework/VoucherPrinting.h"
#include "documents/framework/VoucherRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelRecords, OneLabelPerUnitRoundedUpAndNoneForZeroOrLess) {
    struct Case {
        std::vector<std::pair<int, double>> rows;
        std::vector<int> labelRows;
    };
    const Case cases[] = {
        {{{1, 2.5}, {2, 0}, {3, -1}}, {1, 1, 1}},
        {{{1, 1}, {2, 2}}, {1, 2, 2}},
        {{{1, 0.01}, {2, -3}, {3, 1}}, {1, 3}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        TLabelRecords labels;
        labels.Build(c.rows);
        ASSERT_EQ(labels.Count(), static_cast<int>(c.labelRows.size()));
        for (int i = 0; i < labels.Count(); ++i) EXPECT_EQ(labels.RowAt(i), c.labelRows[i]) << i;
        EXPECT_EQ(labels.RowAt(labels.Count()), -1);
    }
}

TEST(LabelRecords, ALineOfManyUnitsHoldsOneEntry) {
    TLabelRecords labels;
    labels.Build({{1, 10000}, {2, 3}});
    EXPECT_EQ(labels.Count(), 10003);
    EXPECT_EQ(labels.RowAt(9999), 1);
    EXPECT_EQ(labels.RowAt(10000), 2);
    labels.Clear();
    EXPECT_EQ(labels.Count(), 0);
}

TEST(BatchRecords, ALineInTwoBatchesAndOneWithoutGiveThreeRecordsOnRowsOneOneTwo) {
    TVoucherRecords records;
    RecCKD first;
    first.Quantity = 5;
    TRecBatch a, b;
    a.LotNO = "L1";
    a.Quantity = 2;
    b.LotNO = "L2";
    b.Quantity = 3;
    first.Batchs = {a, b};
    RecCKD second;
    second.Quantity = 4;
    records.ckd.CKDS = {first, second};
    const TRecBatchs all = AllBatchsOf(records, vtCKD, 1);
    ASSERT_EQ(all.size(), 3u);
    TBatchCursor cursor(all);
    int fRow = 0;
    std::vector<int> rows;
    std::vector<double> qty;
    for (cursor.First(fRow); !cursor.Eof(); cursor.Next(fRow)) {
        rows.push_back(fRow);
        qty.push_back(cursor.Current()->Quantity);
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(qty, (std::vector<double>{2, 3, 4}));
    cursor.Prior(fRow);
    EXPECT_EQ(fRow, 2);
    EXPECT_EQ(cursor.Current()->LotNO, "");
}

} // namespace
