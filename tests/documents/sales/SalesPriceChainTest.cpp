// The sales price chain and the new-line fill, without a window: each case a customer, a way
// of sale and goods against the agreements, way-of-sale prices, promotions and general
// discounts stored in the account set, with discounts shown both ways.

#include "QuotationFixture.h"

#include "datamodule/DMValidators.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/sales/SalesColumns.h"
#include "documents/trade/TDMTradeLineLookups.h"

namespace salestest {
namespace sales_price_chain_test {
namespace {

// One row of the table: the customer, way of sale and goods to fill a line for, and the cells
// expected afterwards. DR has two expectations because it is the one compared cell that depends on
// how discounts are shown; with no discount it is empty as a percentage taken off and "100" as a
// percentage paid.
struct TChainCase {
    const char* Name;
    const char* Customer;
    const char* WayOfSale;
    const char* Part;
    // Pairs of column index and text. The cases use column 13, the quantity, because a promotion
    // depends on it.
    std::vector<std::pair<int, const char*>> Before;  // cells of the line before the fill
    const char* TaxRateAbove;                        // the line above's tax rate; nullptr: first line
    // Cells joined by "|" in the order FillsTheLine collects them. A promoted line carries a "*"
    // before its number.
    const char* Expected;  // NO|Q|R|F|P|N|DA|NA|T|AA|DRDesc
    const char* DRTakenOff;  // the DR cell with bdrat 1
    const char* DRPaid;      // the DR cell with bdrat 0
};

// The fullest case is the promotion for CB: 5 x 80 = 400, the general rate of 95 paid leaves
// 380.00 and a DA of 20.00; 380 / 1.13 = 336.28 without tax, leaving 43.72 tax. The plain
// way-of-sale case gives 120 / 1.13 = 106.19 and 13.81 tax. For G0 the rate above matters: with
// 0.13 there, 100 becomes 88.50 plus 11.50, while as a first line it keeps tax 0.
const TChainCase kChainCases[] = {
    {"WayOfSalePrice", "C9", "Retail", "G", {}, nullptr,
     "1|1.00|0.13|0.00|120.00|106.19|0|106.19|13.81|120.00|", "", "100"},
    {"ForeignCurrencyOnlyAgreementLeavesThePriceZero", "CF", "", "G", {}, nullptr,
     "1|1.00|0.13|15.00|0.00|0.00|0|0.00|0.00|0.00|", "", "100"},
    {"AnAgreedPriceDoesNotBringItsRate", "CP", "", "G", {}, nullptr,
     "1|1.00|0.13|0.00|100.00|88.50|0|88.50|11.50|100.00|", "", "100"},
    {"ARateOnlyAgreementPricesAtZeroWithItsRate", "CR", "", "G", {}, nullptr,
     "1|1.00|0.13|0.00|0.00|0.00|0.00|0.00|0.00|0.00|agreed", "10.00", "90.00"},
    {"TheGeneralDiscountOnGoodsWithoutTax", "CD", "", "G0", {}, nullptr,
     "1|1.00|0|0.00|100.00|100.00|5.00|95.00|0.00|95.00|vip", "5.00", "95.00"},
    {"TheGeneralRateReplacesAnAgreementsRate", "CB", "", "G", {}, nullptr,
     "1|1.00|0.13|0.00|0.00|0.00|0.00|0.00|0.00|0.00|vip", "5.00", "95.00"},
    {"APromotionSkipsWayOfSaleAndAgreementButNotTheGeneralDiscount", "CB", "Retail", "G", {{13, "5.00"}}, nullptr,
     "*1|5.00|0.13|0.00|80.00|70.80|20.00|336.28|43.72|380.00|vip", "5.00", "95.00"},
    {"GoodsWithoutTaxTakeTheRateAbove", "C9", "", "G0", {}, "0.13",
     "1|1.00|0.13|0.00|100.00|88.50|0|88.50|11.50|100.00|", "", "100"},
    {"AQuantityOfFiveStays", "C9", "", "G", {{13, "5.00"}}, nullptr,
     "1|5.00|0.13|0.00|113.00|100.00|0|500.00|65.00|565.00|", "", "100"},
};

// Each case runs twice, once for each value of bdrat, which comes as the second part of the
// parameter.
class SalesChain : public Quotation, public ::testing::WithParamInterface<std::tuple<TChainCase, bool>> {
protected:
    // Customer rates are stored as the percentage paid: 95 means 5 off, and 0 means no general
    // discount, as C9 shows. CB has both a general rate and an agreement, so that one can be seen
    // to replace the other.
    void StoreAgreements() {
        db.exec("insert into customer (CustomerNO,CropName,DR,DRDesc) values ('C9','Walk-in',0,''),"
                "('CF','Foreign',0,''),('CP','Priced',0,''),('CR','Rated',0,''),('CD','Vip',95,'vip'),"
                "('CB','Both',95,'vip')");
        // The agreements differ in what they fill in: CF only a foreign-currency price, CP a price
        // and a rate, CR and CB only a rate. A zero price in an agreement still counts, so the
        // line is priced at 0 and not at the goods' 113.
        db.exec("insert into cus_wz (CustomerNO,PartNumber,FCSalePrice,SalePrice,DR,DRDesc) values "
                "('CF','G',15,0,0,''),('CP','G',0,100,90,'agreed'),('CR','G',0,0,90,'agreed'),"
                "('CB','G',0,0,90,'agreed')");
        db.exec("insert into xsfs_wz (PartNumber,WayOfSale,FCSalePrice,SalePrice) values ('G','Retail',0,120)");
        // The second row has issale 0 and would sell G at 1 from a quantity of 1. It must be
        // passed over: the way-of-sale case, with quantity 1 and "Retail", expects 120.
        db.exec("insert into promotion_wz (PartNumber,issale,qty,fcprice,price,promotionfrom,promotionend,"
                "promotiontype) values ('G',1,5,0,80,'2000-01-01','2099-12-31','Retail'),"
                "('G',0,1,0,1,'2000-01-01','2099-12-31','Retail')");
    }
};

TEST_P(SalesChain, FillsTheLine) {
    const auto& [c, takenOff] = GetParam();
    StoreAgreements();
    // Set before the settings are taken and the line is filled, so that both work with this case's
    // display. The fixture sets it to true again for the next test.
    bdrat = takenOff;
    TDMTradeLineLookups lookups(*DM);
    const TTradeLineEngine engine(QuotationLineMember(), TTradeLineSettings::Current(), lookups);
    QStringList row;
    // Every column needs a cell before the fill, since cells are addressed by index and a
    // QStringList does not grow on access.
    for (int i = 0; i < quotcol::Count; ++i) row << QString();
    row[quotcol::NO] = "1";
    row[quotcol::PartNumber] = c.Part;
    for (const auto& [col, text] : c.Before) row[col] = text;
    QStringList above;
    // A first line has nothing above it and passes a null pointer instead of an empty row.
    if (c.TaxRateAbove) {
        for (int i = 0; i < quotcol::Count; ++i) above << QString();
        above[quotcol::TaxRate] = c.TaxRateAbove;
    }
    RecWZ goods;
    ASSERT_TRUE(IsValidPartNumber(*DM, c.Part, goods));
    // The goods' own values are what the line falls back on: G for C9 without a way of sale stays
    // at 113 even with a quantity of 5, as the promotion is for "Retail".
    TSalesGoodsValues values;
    values.PartNumber = goods.PartNumber;
    values.TaxRate = goods.TaxRate;
    values.FCPrice = goods.FCPrice;
    values.SellingPrice = goods.SellingPrice;
    FillSalesLine(engine, lookups, row, c.TaxRateAbove ? &above : nullptr, values, true, c.WayOfSale, c.Customer);

    QStringList shown;
    for (int col : {quotcol::NO, quotcol::Quantity, quotcol::TaxRate, quotcol::FCNoTaxSalePrice, quotcol::SalePrice,
                    quotcol::NoTaxSalePrice, quotcol::DA, quotcol::NoTaxAmount, quotcol::Tax, quotcol::ActualAmount,
                    quotcol::DRDesc})
        shown << row[col];
    // The columns above must stay in the order of TChainCase::Expected, because only the joined
    // text is compared.
    EXPECT_EQ(shown.join('|'), c.Expected);
    EXPECT_EQ(row[quotcol::DR], takenOff ? c.DRTakenOff : c.DRPaid);
}

INSTANTIATE_TEST_SUITE_P(Cases, SalesChain,
                         ::testing::Combine(::testing::ValuesIn(kChainCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<TChainCase, bool>>& i) {
                             // Gives names such as WayOfSalePrice_PercentOff. GoogleTest wants
                             // them unique and made of letters, digits and underscores, so a new
                             // case needs a Name of that kind.
                             return std::string(std::get<0>(i.param).Name) +
                                    (std::get<1>(i.param) ? "_PercentOff" : "_PercentPaid");
                         });

// The chain alone: what each step returns, and that the general discount's empty text keeps
// an agreement's.
TEST_F(Quotation, TheChainReturnsPriceRateTextAndMark) {
    // CX pays 80 percent in general but has no text for it, while its agreement has both a rate of
    // 90 and a text. The chain takes the general rate, 100 - 80 = 20 taken off, and keeps
    // "agreed".
    db.exec("insert into customer (CustomerNO,CropName,DR,DRDesc) values ('CX','Mixed',80,'')");
    db.exec("insert into cus_wz (CustomerNO,PartNumber,FCSalePrice,SalePrice,DR,DRDesc) values "
            "('CX','G',0,0,90,'agreed')");
    TDMTradeLineLookups lookups(*DM);
    // The last three arguments are the quantity, the goods' foreign-currency price and their
    // selling price. The agreement's zero price wins over the 113.
    TSalesLinePrice p = SalesPriceChain(lookups, "G", "", "CX", 1, 2, 113);
    EXPECT_EQ(p.Price, 0);
    EXPECT_TRUE(p.HasDR);
    EXPECT_DOUBLE_EQ(p.DR, 20) << "the general rate, shown as taken off";
    EXPECT_EQ(p.DRDesc, "agreed");
    EXPECT_FALSE(p.Promotion);
    // Without a customer only the promotion can act: G2 costs 90 from a quantity of 5. The same
    // call with 4 is below the limit and returns the goods' own 113 and 2.
    p = SalesPriceChain(lookups, "G2", "Retail", "", 5, 2, 113);
    EXPECT_TRUE(p.Promotion);
    EXPECT_EQ(p.Price, 90);
    EXPECT_FALSE(p.HasDR);
    p = SalesPriceChain(lookups, "G2", "Retail", "", 4, 2, 113);
    EXPECT_FALSE(p.Promotion);
    EXPECT_EQ(p.Price, 113);
    EXPECT_EQ(p.FCPrice, 2) << "the goods' own foreign-currency price";
}

// The general discount's line stored: the writer keeps the rate paid whatever the display.
TEST_F(Quotation, TheGeneralDiscountIsStoredAsTheRatePaid) {
    db.exec("insert into customer (CustomerNO,CropName,DR,DRDesc) values ('CD','Vip',95,'vip')");
    // The same line is filled and saved under both displays. Its DR cell reads 5.00 in the first
    // pass and 95.00 in the second, yet both must be stored as 95.00.
    for (const bool takenOff : {true, false}) {
        bdrat = takenOff;
        TDMTradeLineLookups lookups(*DM);
        const TTradeLineEngine engine(QuotationLineMember(), TTradeLineSettings::Current(), lookups);
        QStringList row;
        for (int i = 0; i < quotcol::Count; ++i) row << QString();
        row[quotcol::NO] = "1";
        row[quotcol::PartNumber] = "G0";
        TSalesGoodsValues values;
        values.PartNumber = "G0";
        values.SellingPrice = 100;
        FillSalesLine(engine, lookups, row, nullptr, values, true, "", "CD");
        AQUOTATION doc;
        // Each pass has its own number, so both quotations remain and each query reads its own.
        const QString no = takenOff ? "QOFF" : "QPAID";
        doc.QUOTATIONHZ.VoucherNo = no;
        doc.QUOTATIONHZ.CustomerNo = "CD";
        doc.QUOTATIONHZ.QuotationDate = "2024-06-15";
        doc.QUOTATIONHZ.OperatDate = "2024-06-15 10:00:00";
        RecQUOTATION l;
        l.VoucherNO = no;
        l.NO = 1;
        l.PartNumber = "G0";
        l.Quantity = row[quotcol::Quantity].toDouble();
        l.SalePrice = row[quotcol::SalePrice].toDouble();
        l.NoTaxSalePrice = row[quotcol::NoTaxSalePrice].toDouble();
        // Passed on just as the cell shows it; turning it into the rate paid is left to the
        // writer, so bdrat must still have the value used for the fill.
        l.DR = row[quotcol::DR].toDouble();
        l.DA = row[quotcol::DA].toDouble();
        l.NoTaxAmount = row[quotcol::NoTaxAmount].toDouble();
        l.ActualAmount = row[quotcol::ActualAmount].toDouble();
        doc.QUOTATIONS.push_back(l);
        QString error;
        ASSERT_TRUE(TDMStorage(*DM).SaveQUOTATION(doc, true, error)) << error.toStdString();
        EXPECT_EQ(Value("select round(DR,2) from quotation where VoucherNO='" + no + "'"), "95.00");
        EXPECT_EQ(Value("select round(ActualAmount,2) from quotation where VoucherNO='" + no + "'"), "95.00");
    }
}

} // namespace

} // namespace sales_price_chain_test
} // namespace salestest

namespace salestest {
namespace sales_price_chain_test {
namespace {

// The two sales grids as members of the line engine: their columns from 25 on, a memo that
// locks nothing, and the column tables with the selling-price mask.
TEST_F(Quotation, TheSalesMembersAddressTheirOwnColumns) {
    // Both members are asked for the same fields and must answer with the column of their own
    // grid, which is why the order's numbers are checked separately.
    const TTradeLineMember& q = QuotationLineMember();
    const TTradeLineMember& o = SalesOrderLineMember();
    using F = TTradeField;
    EXPECT_EQ(q.Col(F::QOH), quotcol::QOH);
    // -1 says that the quotation grid has no such column. That is why the memo filled in below
    // does not lock the line.
    EXPECT_EQ(q.Col(F::Source), -1);
    EXPECT_EQ(q.Col(F::TCSize), quotcol::TCSize);
    EXPECT_EQ(q.Col(F::TNetWeight), quotcol::TNetWeight);
    EXPECT_EQ(o.Col(F::QOH), ordercol::QOH);
    EXPECT_EQ(o.Col(F::TCSize), ordercol::TCSize);
    EXPECT_EQ(o.Col(F::TNetWeight), ordercol::TNetWeight);
    EXPECT_EQ(q.PriceFieldName(F::Price), "SalePrice");
    EXPECT_STREQ(q.PriceRight(), "NoEditSalePrice");

    TDMTradeLineLookups lookups(*DM);
    const TTradeLineEngine engine(q, TTradeLineSettings::Current(), lookups);
    QStringList row;
    for (int i = 0; i < quotcol::Count; ++i) row << QString();
    row[quotcol::NO] = "1";
    row[quotcol::PartNumber] = "G";
    row[quotcol::CSize] = "1.50";
    row[quotcol::TaxRate] = "0.13";
    row[quotcol::SalePrice] = "113.00";
    row[quotcol::NoTaxSalePrice] = "100.00";
    row[quotcol::DA] = "0";
    row[quotcol::Memo] = "note";
    EXPECT_TRUE(engine.IsRowEditable(row)) << "a memo is no source document";
    row[quotcol::Quantity] = "2";
    // Leaving the quantity recomputes what depends on it: 2 x 1.50 = 3.00 for the total size and 2
    // x 113.00 = 226.00 for the amount, while the memo stays untouched.
    engine.LeaveCell(row, quotcol::Quantity, "1.00", "");
    EXPECT_EQ(row[quotcol::TCSize], "3.00");
    EXPECT_EQ(row[quotcol::ActualAmount], "226.00");
    EXPECT_EQ(row[quotcol::Memo], "note");

    ASSERT_EQ(QuotationColumns().size(), 36u);
    ASSERT_EQ(SalesOrderColumns().size(), 39u);
    // Checks the flag in both directions: columns 16 to 18 and 22 to 24 must have it and all
    // others must not. A column inserted before these would shift them and fail here.
    for (const auto* columns : {&QuotationColumns(), &SalesOrderColumns()})
        for (int c = 0; c < static_cast<int>(columns->size()); ++c)
            EXPECT_EQ((*columns)[static_cast<std::size_t>(c)].Money, (c >= 16 && c <= 18) || (c >= 22 && c <= 24))
                << c;
    EXPECT_STREQ(SalesOrderColumns()[ordercol::ProductQty].Field, "ProductQty");
    EXPECT_FALSE(SalesOrderColumns()[ordercol::ProductQty].ReadOnly);
    EXPECT_STREQ(QuotationColumns()[quotcol::Memo].Field, "Memo");
}

} // namespace

} // namespace sales_price_chain_test
} // namespace salestest
