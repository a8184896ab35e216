// The arithmetic of a stock-in line, without a window.

#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockLine.h"
#include "foundation/common/DBSettings.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace stock_line_test {

namespace {

// Checks the calculations behind a stock-in line on plain string lists, with no window or
// database. Row builds a line of goods "A" with the given quantity, price and amount and a fixed
// unit volume of 0.50 and unit weight of 2.00, leaving all other cells empty. The tests pass such
// a row to the functions that react to a changed cell or to chosen goods, which alter it in place,
// and compare single cells as text. Number texts depend on the global precisions and the default
// locale, so the fixture sets both before each of its tests. The last test pins the column table
// whose indexes the editors use.
QStringList Row(const QString& qty, const QString& price, const QString& amount) {
    QStringList r;
    for (int i = 0; i < rkdcol::Count; ++i) r << QString();
    r[rkdcol::PartNumber] = QStringLiteral("A");
    r[rkdcol::Quantity] = qty;
    r[rkdcol::UnitPrice] = price;
    r[rkdcol::Amount] = amount;
    r[rkdcol::CSize] = QStringLiteral("0.50");
    r[rkdcol::NetWeight] = QStringLiteral("2.00");
    return r;
}

// Takes the place of the real description lookup and spells out its arguments: part A at quantity
// 3 gives "A:3", which shows what the line code passed in.
QString Desc(const QString& part, double qty) { return part + QLatin1Char(':') + QString::number(qty); }

class StockLine : public ::testing::Test {
protected:
    // The C locale fixes the decimal point and the thousands comma. The precisions are globals
    // that a test may change, so each test starts again from 2.
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = FormatSizeFloat = FormatWeightFloat = 2;
    }
};

TEST_F(StockLine, ChangedCellsRecomputeTheirDependants) {
    // col is the cell reported as changed, checkCol the dependent cell that is compared
    // afterwards.
    struct Case {
        const char* name;
        int col;
        QStringList row;
        int checkCol;
        const char* expected;
    };
    // Worked values: 30 / 4 = 7.50 and 3 x 2.50 = 7.50; the volume is 3 x 0.50 = 1.50 and the
    // weight 3 x 2.00 = 6.00. "1,250.5" must be read with its thousands comma, so 4 x 1250.5 =
    // 5,002.00. At quantity 0 there is nothing to divide by, so the price stays.
    const Case cases[] = {
        {"amount 30 at quantity 4 gives price 7.50", rkdcol::Amount, Row("4", "1.00", "30"), rkdcol::UnitPrice, "7.50"},
        {"amount at quantity 0 keeps the price", rkdcol::Amount, Row("0", "2.00", "30"), rkdcol::UnitPrice, "2.00"},
        {"quantity gives the amount", rkdcol::Quantity, Row("3", "2.50", ""), rkdcol::Amount, "7.50"},
        {"quantity gives its description", rkdcol::Quantity, Row("3", "2.50", ""), rkdcol::QtyDesc, "A:3"},
        {"quantity gives the line volume", rkdcol::Quantity, Row("3", "2.50", ""), rkdcol::TCSize, "1.50"},
        {"quantity gives the line net weight", rkdcol::Quantity, Row("3", "2.50", ""), rkdcol::TNetWeight, "6.00"},
        {"price gives the amount", rkdcol::UnitPrice, Row("4", "1,250.5", ""), rkdcol::Amount, "5,002.00"},
        {"price leaves the description", rkdcol::UnitPrice, Row("4", "2", ""), rkdcol::QtyDesc, ""},
        {"1.5E2 is a number", rkdcol::Quantity, Row("1.5E2", "2", ""), rkdcol::Amount, "300.00"},
    };
    for (const Case& c : cases) {
        QStringList row = c.row;
        StockLineCellChanged(row, c.col, Desc);
        EXPECT_EQ(row[c.checkCol], QLatin1String(c.expected)) << c.name;
    }
}

TEST_F(StockLine, GoodsFillTheLineAndAZeroQuantityBecomesOne) {
    RecWZ goods;
    goods.PartNumber = QStringLiteral("A");
    goods.Name = QStringLiteral("Bolt");
    goods.sUnit = QStringLiteral("pcs");
    goods.UnitPrice = 2.5;
    goods.NetWeight = 0.25;
    struct Case {
        const char* qty;
        const char* expectedQty;
        const char* expectedAmount;
        const char* expectedDesc;
    };
    // An empty or zero quantity turns into 1.00, so the amount is 2.50 and the description is made
    // anew. A quantity of 5 keeps its typed text and its description; only the amount follows, 5 x
    // 2.50 = 12.50.
    const Case cases[] = {{"", "1.00", "2.50", "A:1"}, {"0", "1.00", "2.50", "A:1"}, {"5", "5", "12.50", "kept"}};
    for (const Case& c : cases) {
        // The old price 9.99 differs from the goods price, so a price left in place would show.
        QStringList row = Row(c.qty, "9.99", "");
        row[rkdcol::QtyDesc] = QStringLiteral("kept");
        FillStockLineFromGoods(row, goods, Desc);
        EXPECT_EQ(row[rkdcol::Quantity], QLatin1String(c.expectedQty)) << c.qty;
        EXPECT_EQ(row[rkdcol::UnitPrice], QStringLiteral("2.50")) << "the goods price every time";
        EXPECT_EQ(row[rkdcol::Amount], QLatin1String(c.expectedAmount)) << c.qty;
        EXPECT_EQ(row[rkdcol::QtyDesc], QLatin1String(c.expectedDesc)) << c.qty;
        EXPECT_EQ(row[rkdcol::Name], QStringLiteral("Bolt"));
        EXPECT_EQ(row[rkdcol::Unit], QStringLiteral("pcs"));
    }
}

TEST_F(StockLine, LeftNumberCellsAreWrittenAtTheirPrecision) {
    // Price gets a precision different from quantity and amount, which proves that each column
    // uses its own.
    FormatPriceFloat = 4;
    EXPECT_EQ(ReformatStockCell(rkdcol::Quantity, QStringLiteral("1234.5")), QStringLiteral("1,234.50"));
    EXPECT_EQ(ReformatStockCell(rkdcol::UnitPrice, QStringLiteral("7.5")), QStringLiteral("7.5000"));
    // Text that is no number becomes zero in a number column, while the memo passes through
    // unchanged.
    EXPECT_EQ(ReformatStockCell(rkdcol::Amount, QStringLiteral("abc")), QStringLiteral("0.00"));
    EXPECT_EQ(ReformatStockCell(rkdcol::Memo, QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST(StockColumnsTable, DescribesThe32ColumnsWithTheFieldsTheEditorRelyOn) {
    const auto& cols = RKDColumns();
    ASSERT_EQ(cols.size(), 32u);
    // Cells are addressed by these indexes, so inserting or moving a column breaks code that still
    // compiles.
    const std::pair<int, const char*> relied[] = {
        {1, "PartNumber"}, {13, "Quantity"}, {14, "QtyDesc"}, {16, "Amount"},     {22, "Memo"},
        {23, "TCSize"},    {26, "TNetWeight"}, {27, "Additional1"}, {31, "Additional5"}};
    for (const auto& [i, field] : relied) EXPECT_STREQ(cols[static_cast<std::size_t>(i)].Field, field);
    for (int i : {2, 3, 12, 14, 17, 18, 21, 23, 26}) EXPECT_TRUE(cols[static_cast<std::size_t>(i)].ReadOnly) << i;
    for (int i : {1, 13, 15, 16, 22, 27}) EXPECT_FALSE(cols[static_cast<std::size_t>(i)].ReadOnly) << i;
    EXPECT_TRUE(cols[15].Money);
    EXPECT_TRUE(cols[16].Money);
}

} // namespace

} // namespace stock_line_test
