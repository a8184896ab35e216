// The records behind label and batch templates, without a window: one label per unit of a
// line's quantity (rounded up, none for 0 or less), and the batch records of a stock-out whose
// walk puts the line data set on each batch's line.

#include "documents/framework/ReportFields.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/framework/VoucherRecords.h"

#include <gtest/gtest.h>

namespace voucher_print_records_test {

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

// A label field is named by its name or its caption, without regard to case; the captions kept
// follow a replaced alias list, as the uncached match does.
TEST(LabelRecords, FieldNamesMatchByNameOrCaptionAndFollowAReplacedList) {
    QStringList aliases{QStringLiteral("PartNumber=Part no."), QStringLiteral("UnitPrice=Cost")};
    TReportNameMatch match;
    struct Case {
        const char* var;
        const char* field;
        bool is;
    };
    const Case cases[] = {
        {"partnumber", "PartNumber", true}, {"PART NO.", "PartNumber", true}, {"cost", "UnitPrice", true},
        {"Cost", "PartNumber", false},      {"Name", "Name", true},           {"Part no.", "Name", false},
    };
    for (const Case& c : cases) {
        const QString var = QString::fromUtf8(c.var);
        EXPECT_EQ(match.Is(aliases, var, QLatin1String(c.field)), c.is) << c.var << " " << c.field;
        EXPECT_EQ(ReportNameIs(aliases, var, QString::fromLatin1(c.field)), c.is) << c.var << " " << c.field;
    }
    aliases[1] = QStringLiteral("UnitPrice=Price");
    EXPECT_FALSE(match.Is(aliases, QStringLiteral("Cost"), QLatin1String("UnitPrice")));
    EXPECT_TRUE(match.Is(aliases, QStringLiteral("price"), QLatin1String("UnitPrice")));
    aliases.removeLast();
    EXPECT_FALSE(match.Is(aliases, QStringLiteral("Price"), QLatin1String("UnitPrice")));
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

} // namespace voucher_print_records_test
