// The trade line rules on one line's cells, without a window: tables of lines, the cell left
// with its new text, and every cell of the line afterwards.

#include "documents/trade/lines/TTradeLineEngine.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <map>
#include <vector>

#include "tests/support/QtPrinters.h"

namespace trade_line_engine_test {

namespace {

using F = TTradeField;

// The lookups as a test answers them: quantity texts "<n>u", one purchase promotion of part P
// under the type "Local" from 5 pieces at 90 (foreign currency 12), places W1/P1, W2/C1, W2/C2.
class TLookups : public ITradeLineLookups {
public:
    // Formats the number without trailing zeros, so 10.00 pieces give 10u; a quantity of 0 gives
    // an empty text.
    QString GetQtyDesc(const QString&, double AQty) override {
        ++Calls;
        return AQty == 0 ? QString() : QString::number(AQty) + QLatin1Char('u');
    }
    bool GetPromotionPrice(const QString& APartNumber, const QString& AType, double AQty, double& AFC,
                           double& APrice, int AIsSale) override {
        ++Calls;
        // The two prices are written just when a promotion is found; otherwise the caller's
        // variables stay as they were. A sale asks with another AIsSale and so gets no promotion,
        // which the case of the other side relies on.
        if (APartNumber != "P" || AType != "Local" || AIsSale != 0 || AQty < 5) return false;
        AFC = 12;
        APrice = 90;
        return true;
    }
    double GetDocQOH(const QString& APartNumber, const QString& AWarehouse, const QString& APosition) override {
        ++Calls;
        // The arguments are recorded as passed and W2 is compared exactly, so a test can see from
        // the 7 or 3 whether the bare warehouse code arrived.
        QOHAsked = APartNumber + "/" + AWarehouse + "/" + APosition;
        return AWarehouse == "W2" ? 7 : 3;
    }
    bool IsPositionOfWarehouse(const QString& AWarehouse, const QString& APosition) override {
        // W1 owns P1 alone and W2 owns codes beginning with C. Other pairs are foreign, which is
        // what empties a position after a change of warehouse.
        return (AWarehouse == "W1" && APosition == "P1") || (AWarehouse == "W2" && APosition.startsWith("C"));
    }
    int Calls = 0;
    // Holds the arguments of the latest stock read as part/warehouse/position; it stays empty
    // until one is made.
    QString QOHAsked;
};

using TCells = std::vector<std::pair<F, const char*>>;

// One visit to a cell: entered, typed over and left. The steps of a case share the row, so a later
// one starts from what the earlier ones wrote.
struct TStep {
    F Field;
    const char* Typed;
};

// Expect is measured against the start and not against the step before. In the case below the
// promotion, the second step types 4 pieces, yet the mark and the prices from the first step have
// to be listed too.
struct TCase {
    const char* Name;
    const char* Member;
    bool bdrat;
    int CalcDiscountBy;
    TCells Start;     // cells other than the standard line's
    std::vector<TStep> Steps;
    TCells Expect;    // cells that differ from the start after the last step; all others stay
    TCellLeft Last;   // the outcome of the last step
};

// The standard line: Q 1, r 0.13, P 11.30, N 10.00, no discount, amounts to match.
TCells StandardLine(bool bdrat) {
    // No discount is 0.00 when the rate is the percentage taken off and 100.00 when it is the
    // percentage left. The total sizes and weights start at 0.00, which is what empty unit sizes
    // and weights come to, so a quantity rule adds no difference there.
    return {{F::NO, "1"},          {F::PartNumber, "A"},   {F::Quantity, "1.00"},    {F::QtyDesc, "1u"},
            {F::TaxRate, "0.13"},  {F::FCPrice, "0.00"},   {F::Price, "11.30"},      {F::NoTaxPrice, "10.00"},
            {F::DR, bdrat ? "0.00" : "100.00"},            {F::DA, "0.00"},          {F::NoTaxAmount, "10.00"},
            {F::Tax, "1.30"},      {F::ActualAmount, "11.30"}, {F::TCSize, "0.00"},  {F::TBSize, "0.00"},
            {F::TGrossWeight, "0.00"}, {F::TNetWeight, "0.00"}};
}

// The default locale is shared by the whole process and the engine's texts depend on it, so it is
// set before each test and restored after it; the tests that switch to German rely on that.
// Lookups is a member, so each test starts with fresh records.
class TradeLine : public ::testing::Test {
protected:
    void SetUp() override {
        FLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(FLocale); }

    static QStringList Row(const TTradeLineMember& m, const TCells& cells) {
        QStringList row;
        // The row is wider than the highest column named in these tests, 30, and as wide as the
        // column loops further down.
        for (int i = 0; i < 40; ++i) row << QString();
        // Cells are written in order, so a later pair for the same field wins. Fields the member
        // lacks have column -1 and are skipped, which lets one standard line serve members of
        // different shapes.
        for (const auto& [f, text] : cells)
            if (m.Col(f) >= 0) row[m.Col(f)] = QString::fromUtf8(text);
        return row;
    }
    static TTradeLineSettings Settings(bool bdrat, int calcBy) {
        TTradeLineSettings s;
        // Settings not passed in keep the defaults of TTradeLineSettings.
        s.bdrat = bdrat;
        s.CalcDiscountBy = calcBy;
        return s;
    }
    // The operator enters the cell (its text is remembered), types over it and leaves it.
    static TCellLeft Type(const TTradeLineEngine& e, QStringList& row, F f, const QString& typed,
                          const QString& type = "Local") {
        // The field must exist in the member, since a column of -1 is not skipped here as it is in
        // Row. The old text is taken before the new one is written because LeaveCell needs both to
        // tell whether a rule is due.
        const int c = e.Col(f);
        const QString old = row[c];
        row[c] = typed;
        return e.LeaveCell(row, c, old, type);
    }

    QLocale FLocale;
    TLookups Lookups;
};

// A discount amount of 5 on 1 × 11.30 leaves 6.30 with tax, 6.30 / 1.13 = 5.58 without, 0.72 tax
// and a rate of 6.30 / 11.30 = 55.75%. At 10 pieces the 5 stays and 113.00 − 5 = 108.00, so the
// rate becomes 95.58, or 4.42 when bdrat counts what is taken off. With CalcDiscountBy 0 the rate
// stays instead: 20 × 10.00 at 95.58% is 191.16, and the discount amount becomes 226.00 − 216.01 =
// 9.99.
const TCase kCases[] = {
    {"DiscountAmountGivesRateAndAmounts", "TFrmPur_in_multtaxrate", false, 1, {}, {{F::DA, "5"}},
     {{F::DA, "5.00"}, {F::DR, "55.75"}, {F::NoTaxAmount, "5.58"}, {F::Tax, "0.72"}, {F::ActualAmount, "6.30"}},
     TCellLeft::Recomputed},
    {"QuantityKeepsTheDiscountAmount", "TFrmPur_in_multtaxrate", false, 1, {}, {{F::DA, "5"}, {F::Quantity, "10"}},
     {{F::DA, "5.00"}, {F::Quantity, "10.00"}, {F::QtyDesc, "10u"}, {F::DR, "95.58"}, {F::NoTaxAmount, "95.58"},
      {F::Tax, "12.42"}, {F::ActualAmount, "108.00"}},
     TCellLeft::Recomputed},
    {"RateAsPercentageTakenOff", "TFrmPur_in_multtaxrate", true, 1, {}, {{F::DA, "5"}, {F::Quantity, "10"}},
     {{F::DA, "5.00"}, {F::Quantity, "10.00"}, {F::QtyDesc, "10u"}, {F::DR, "4.42"}, {F::NoTaxAmount, "95.58"},
      {F::Tax, "12.42"}, {F::ActualAmount, "108.00"}},
     TCellLeft::Recomputed},
    {"AmountFollowsTheRate", "TFrmPur_in_multtaxrate", false, 0, {{F::DR, "95.58"}}, {{F::Quantity, "20"}},
     {{F::Quantity, "20.00"}, {F::QtyDesc, "20u"}, {F::DA, "9.99"}, {F::NoTaxAmount, "191.16"}, {F::Tax, "24.85"},
      {F::ActualAmount, "216.01"}},
     TCellLeft::Recomputed},
    {"PromotionReachedMarksTheRowAndTakesItsPrices", "TFrmPur_in_multtaxrate", false, 1, {{F::PartNumber, "P"}},
     {{F::Quantity, "5"}},
     {{F::Quantity, "5.00"}, {F::QtyDesc, "5u"}, {F::NO, "*1"}, {F::FCPrice, "12.00"}, {F::Price, "90.00"},
      {F::NoTaxPrice, "79.65"}, {F::NoTaxAmount, "398.25"}, {F::Tax, "51.77"}, {F::ActualAmount, "450.00"}},
     TCellLeft::Recomputed},
    {"BelowThePromotionTheMarkAndPricesStay", "TFrmPur_in_multtaxrate", false, 1, {{F::PartNumber, "P"}},
     {{F::Quantity, "5"}, {F::Quantity, "4"}},
     {{F::Quantity, "4.00"}, {F::QtyDesc, "4u"}, {F::NO, "*1"}, {F::FCPrice, "12.00"}, {F::Price, "90.00"},
      {F::NoTaxPrice, "79.65"}, {F::NoTaxAmount, "318.60"}, {F::Tax, "41.42"}, {F::ActualAmount, "360.00"}},
     TCellLeft::Recomputed},
    {"MarkIsNeverDoubled", "TFrmPur_in_multtaxrate", false, 1, {{F::NO, "*1"}, {F::PartNumber, "P"}},
     {{F::Quantity, "6"}},
     {{F::Quantity, "6.00"}, {F::QtyDesc, "6u"}, {F::FCPrice, "12.00"}, {F::Price, "90.00"},
      {F::NoTaxPrice, "79.65"}, {F::NoTaxAmount, "477.90"}, {F::Tax, "62.13"}, {F::ActualAmount, "540.00"}},
     TCellLeft::Recomputed},
    {"PromotionOfAnotherSideIsNotTaken", "TFrmSale_multtaxrate", false, 1, {{F::PartNumber, "P"}},
     {{F::Quantity, "5"}},
     {{F::Quantity, "5.00"}, {F::QtyDesc, "5u"}, {F::NoTaxAmount, "50.00"}, {F::Tax, "6.50"},
      {F::ActualAmount, "56.50"}},
     TCellLeft::Recomputed},
    {"ZeroPriceStopsAfterTheQuantityText", "TFrmPur_in_multtaxrate", false, 1, {{F::Price, "0.00"}},
     {{F::Quantity, "10"}}, {{F::Quantity, "10.00"}, {F::QtyDesc, "10u"}}, TCellLeft::Stopped},
    {"ZeroAmountWithoutDiscountZeroesThePriceOnly", "TFrmPur_in_multtaxrate", false, 1, {},
     {{F::NoTaxAmount, "0"}}, {{F::NoTaxAmount, "0.00"}, {F::Price, "0.00"}}, TCellLeft::Stopped},
    {"AmountAtZeroQuantityGivesTaxAndTotalOnly", "TFrmPur_in_multtaxrate", false, 1, {{F::Quantity, "0.00"}},
     {{F::NoTaxAmount, "20"}}, {{F::NoTaxAmount, "20.00"}, {F::Tax, "2.60"}, {F::ActualAmount, "22.60"}},
     TCellLeft::Recomputed},
    {"DiscountAmountAtZeroPriceChangesNothingElse", "TFrmPur_in_multtaxrate", false, 1, {{F::Price, "0.00"}},
     {{F::DA, "5"}}, {{F::DA, "5.00"}}, TCellLeft::Recomputed},
    {"DiscountAmountAtZeroQuantityChangesNothingElse", "TFrmPur_in_multtaxrate", false, 1, {{F::Quantity, "0.00"}},
     {{F::DA, "5"}}, {{F::DA, "5.00"}}, TCellLeft::Recomputed},
    {"TaxRateMovesThePriceWithTax", "TFrmPur_in_multtaxrate", false, 1, {},
     {{F::DA, "5"}, {F::Quantity, "10"}, {F::TaxRate, "0.17"}},
     {{F::DA, "5.00"}, {F::Quantity, "10.00"}, {F::QtyDesc, "10u"}, {F::TaxRate, "0.17"}, {F::Price, "11.70"},
      {F::DR, "95.73"}, {F::NoTaxAmount, "95.73"}, {F::Tax, "16.27"}, {F::ActualAmount, "112.00"}},
     TCellLeft::Recomputed},
    {"ReceiptPriceAtRateMinusOneStopsAtOnce", "TFrmPur_in_multtaxrate", false, 1,
     {{F::TaxRate, "-1"}, {F::DA, "5.00"}}, {{F::Price, "22.60"}}, {{F::Price, "22.60"}}, TCellLeft::Stopped},
    {"OrderPriceAtRateMinusOneWritesTheRateFirst", "TFrmPurchaseOrder_multtaxrate", false, 1,
     {{F::TaxRate, "-1"}, {F::DA, "5.00"}}, {{F::Price, "22.60"}}, {{F::Price, "22.60"}, {F::DR, "77.88"}},
     TCellLeft::Stopped},
    {"AmountWithTaxSolvesRoundedPrices", "TFrmPur_in_multtaxrate", false, 1, {{F::Quantity, "1,000.00"}},
     {{F::ActualAmount, "12345.67"}},
     {{F::ActualAmount, "12,345.67"}, {F::Price, "12.35"}, {F::NoTaxPrice, "10.93"}, {F::Tax, "1,420.30"},
      {F::NoTaxAmount, "10,925.37"}},
     TCellLeft::Recomputed},
    {"PriceWithTaxGivesPriceWithoutTax", "TFrmPur_in_multtaxrate", false, 1, {{F::DA, "1.00"}},
     {{F::Price, "22.6"}},
     {{F::Price, "22.60"}, {F::NoTaxPrice, "20.00"}, {F::DR, "95.58"}, {F::NoTaxAmount, "19.12"}, {F::Tax, "2.48"},
      {F::ActualAmount, "21.60"}},
     TCellLeft::Recomputed},
    {"PriceWithoutTaxGivesPriceWithTax", "TFrmSale_multtaxrate", false, 1, {}, {{F::NoTaxPrice, "20"}},
     {{F::NoTaxPrice, "20.00"}, {F::Price, "22.60"}, {F::NoTaxAmount, "20.00"}, {F::Tax, "2.60"},
      {F::ActualAmount, "22.60"}},
     TCellLeft::Recomputed},
    {"RateGivesTheDiscountAmountWhateverTheSetting", "TFrmPur_in_multtaxrate", false, 1, {}, {{F::DR, "90"}},
     {{F::DR, "90"}, {F::DA, "1.13"}, {F::NoTaxAmount, "9.00"}, {F::Tax, "1.17"}, {F::ActualAmount, "10.17"}},
     TCellLeft::Recomputed},
    {"LeavingTheSameNumberRunsNoRule", "TFrmPur_in_multtaxrate", false, 1, {}, {{F::Quantity, "1"}}, {},
     TCellLeft::Unchanged},
    {"QuantityIsRoundedBeforeTheComparison", "TFrmPur_in_multtaxrate", false, 1, {}, {{F::Quantity, "1.004"}}, {},
     TCellLeft::Unchanged},
    {"OrderQuantityIsTheRemainingQuantity", "TFrmPurchaseOrder_multtaxrate", false, 1, {}, {{F::Quantity, "10"}},
     {{F::Quantity, "10.00"}, {F::Source, "10.00"}, {F::QtyDesc, "10u"}, {F::NoTaxAmount, "100.00"},
      {F::Tax, "13.00"}, {F::ActualAmount, "113.00"}},
     TCellLeft::Recomputed},
    {"ClearedPartNumberComesBack", "TFrmPur_in_multtaxrate", false, 1, {}, {{F::PartNumber, "  "}}, {},
     TCellLeft::Recomputed},
    {"TypedPartNumberIsForTheEditor", "TFrmPur_in_multtaxrate", false, 1, {}, {{F::PartNumber, "B"}},
     {{F::PartNumber, "B"}}, TCellLeft::PartNumberEntered},
    {"QuantityWritesLineSizesAndWeights", "TFrmMultSale_multtaxrate", false, 1,
     {{F::CSize, "0.5"}, {F::BSize, "2"}, {F::GrossWeight, "1.25"}, {F::NetWeight, "1"}}, {{F::Quantity, "3"}},
     {{F::Quantity, "3.00"}, {F::QtyDesc, "3u"}, {F::NoTaxAmount, "30.00"}, {F::Tax, "3.90"},
      {F::ActualAmount, "33.90"}, {F::TCSize, "1.50"}, {F::TBSize, "6.00"}, {F::TGrossWeight, "3.75"},
      {F::TNetWeight, "3.00"}},
     TCellLeft::Recomputed},
    {"ChangedWarehouseEmptiesAForeignPosition", "TFrmMultPur_in_multtaxrate", false, 1,
     {{F::Warehouse, "W1 - Main"}, {F::Position, "P1 - Shelf"}}, {{F::Warehouse, "W2 - Cold"}},
     {{F::Warehouse, "W2 - Cold"}, {F::Position, ""}}, TCellLeft::Recomputed},
    {"ChangedPositionReadsTheStock", "TFrmMultPur_in_multbatch_multtaxrate", false, 1,
     {{F::Warehouse, "W2 - Cold"}, {F::Position, "C1 - Rack"}}, {{F::Position, "C2 - Floor"}},
     {{F::Position, "C2 - Floor"}, {F::QOH, "7.00"}}, TCellLeft::Recomputed},
};

TEST_F(TradeLine, CasesOfTheLineRules) {
    for (const TCase& c : kCases) {
        const TTradeLineMember* m = TradeLineMemberOf(QString::fromLatin1(c.Member));
        if (!m) continue;  // a case that needs its own test below
        SCOPED_TRACE(c.Name);
        const TTradeLineEngine e(*m, Settings(c.bdrat, c.CalcDiscountBy), Lookups);
        TCells start = StandardLine(c.bdrat);
        // The case's own cells follow the standard ones and so win over them in Row.
        for (const auto& s : c.Start) start.push_back(s);
        QStringList row = Row(*m, start);
        // Copied from the start, so a cell that a rule changes without being listed in Expect
        // fails the case.
        QStringList expected = row;
        for (const auto& [f, text] : c.Expect) expected[m->Col(f)] = QString::fromUtf8(text);
        TCellLeft last = TCellLeft::Unchanged;
        // In the tax rate case three steps build on each other: 5 off, then 10 pieces, then a rate
        // of 0.17, which lifts the price to 11.70 and gives a total of 117.00 − 5 = 112.00.
        for (const TStep& s : c.Steps) last = Type(e, row, s.Field, QString::fromUtf8(s.Typed));
        // Stopped can still go with written cells: at a tax rate of -1 the order writes its
        // discount rate, (22.60 − 5.00) / 22.60 = 77.88%, before it stops, while the receipt
        // writes nothing beyond the typed price.
        EXPECT_EQ(last, c.Last);
        // Rounded prices are not always the base of the amounts. With 12,345.67 typed for 1,000
        // pieces, the price without tax shows 10.93, but the amount without tax is 12,345.67 /
        // 1.13 = 10,925.37 and not 10,930.00.
        for (int col = 0; col < row.size(); ++col) {
            // The amounts are compared as written and need not add up: 5 pieces at the promotion
            // price of 90.00 total 450.00, while 5 × 79.65 = 398.25 without tax and 51.77 tax make
            // 450.02.
            EXPECT_EQ(row[col], expected[col]) << "column " << col;
            // Zero quantities, zero prices and a tax rate of -1 can all lead to a divisor of 0,
            // whose result would be written as nan or inf.
            EXPECT_FALSE(row[col].contains("nan", Qt::CaseInsensitive) || row[col].contains("inf", Qt::CaseInsensitive));
        }
    }
}

TEST_F(TradeLine, ChangedWarehouseKeepsAPositionOfItsOwnAndShowsItsStock) {
    const TTradeLineEngine e(*TradeLineMemberOf("TFrmMultSale_multtaxrate"), Settings(false, 1), Lookups);
    QStringList row = Row(e.Member(), StandardLine(false));
    row[1] = "W1 - Main";
    row[2] = "C1 - Rack";  // filled in when W2 was chosen from the list
    const QString old = row[1];
    row[1] = "W2 - Cold";
    // The position has to be checked against the new warehouse, not the old one: C1 is foreign to
    // W1 but belongs to W2, so it stays and the stock of 7 is read for it.
    EXPECT_EQ(e.LeaveCell(row, 1, old, QString()), TCellLeft::Recomputed);
    EXPECT_EQ(row[2], "C1 - Rack");
    EXPECT_EQ(row[e.Col(F::QOH)], "7.00");
    // The lookup gets bare codes, cut from the titles W2 - Cold and C1 - Rack.
    EXPECT_EQ(Lookups.QOHAsked, "A/W2/C1");
}

TEST_F(TradeLine, ChangedPositionAsksForTheStockOfTheCodes) {
    const TTradeLineEngine e(*TradeLineMemberOf("TFrmMultPur_in_multtaxrate"), Settings(false, 1), Lookups);
    QStringList row = Row(e.Member(), StandardLine(false));
    // The blanks around A and all that follows the first separator of the position must be gone
    // when the lookup is asked; a warehouse given as a bare code passes unchanged.
    row[e.Col(F::PartNumber)] = " A ";
    row[1] = "W1";
    row[2] = "P1 - Shelf - upper";
    // The empty old text makes the position count as changed, so that its rule runs.
    e.LeaveCell(row, 2, "", QString());
    EXPECT_EQ(Lookups.QOHAsked, "A/W1/P1");
    EXPECT_EQ(row[e.Col(F::QOH)], "3.00");
}

// A lookup that fails ends the rule silently, keeping what was written before it.
TEST_F(TradeLine, AFailedLookupEndsTheRuleKeepingEarlierCells) {
    struct TFailing : TLookups {
        // Just the promotion read fails; the quantity text still comes from TLookups. The
        // exception must not get out of LeaveCell, which reports Stopped instead.
        bool GetPromotionPrice(const QString&, const QString&, double, double&, double&, int) override {
            throw std::runtime_error("connection lost");
        }
    } failing;
    const TTradeLineEngine e(*TradeLineMemberOf("TFrmPurchaseOrder_multtaxrate"), Settings(false, 1), failing);
    QStringList row = Row(e.Member(), StandardLine(false));
    EXPECT_EQ(Type(e, row, F::Quantity, "3"), TCellLeft::Stopped);
    // These cells show the order within the rule: the remaining quantity and the quantity text are
    // written before the promotion is read and the amounts after it, so 10.00 stays although 3
    // pieces would give 30.00.
    EXPECT_EQ(row[e.Col(F::Source)], "3.00");
    EXPECT_EQ(row[e.Col(F::QtyDesc)], "3u");
    EXPECT_EQ(row[e.Col(F::NoTaxAmount)], "10.00");
}

TEST_F(TradeLine, ForeignCurrencyButtonOnALine) {
    const TTradeLineEngine e(*TradeLineMemberOf("TFrmPur_in_multtaxrate"), Settings(false, 1), Lookups);
    QStringList row = Row(e.Member(), StandardLine(false));
    row[e.Col(F::FCPrice)] = "10.00";
    row[e.Col(F::Quantity)] = "2.00";
    // A discount rate other than 100 shows that the button leaves it out of the amounts: 2 × 72.00
    // = 144.00, not 88% of it.
    row[e.Col(F::DR)] = "88.00";
    QStringList expected = row;
    for (const auto& [f, t] : TCells{{F::NoTaxPrice, "72.00"}, {F::Price, "81.36"}, {F::NoTaxAmount, "144.00"},
                                     {F::Tax, "18.72"}, {F::ActualAmount, "162.72"}})
        expected[e.Col(f)] = t;
    EXPECT_TRUE(e.CalcFc(row, 7.2));
    EXPECT_EQ(row, expected);  // the discount rate and amount stay
    // A rate of 0, a price of 0 and an empty price each mean that there is nothing to convert:
    // false comes back and the line is untouched.
    for (const auto& [fc, rate] : std::vector<std::pair<const char*, double>>{{"10.00", 0}, {"0.00", 7.2}, {"", 7.2}}) {
        QStringList skipped = Row(e.Member(), StandardLine(false));
        skipped[e.Col(F::FCPrice)] = fc;
        const QStringList before = skipped;
        EXPECT_FALSE(e.CalcFc(skipped, rate));
        EXPECT_EQ(skipped, before);
    }
    // A rate of -1 writes the prices and stops before any division by 0.
    QStringList minus = Row(e.Member(), StandardLine(false));
    minus[e.Col(F::FCPrice)] = "10";
    minus[e.Col(F::TaxRate)] = "-1";
    // False does not mean an untouched line here: 10 × 2 = 20.00 and 20.00 × (1 − 1) = 0.00 are
    // already written, while the amount without tax keeps its old text.
    EXPECT_FALSE(e.CalcFc(minus, 2));
    EXPECT_EQ(minus[e.Col(F::NoTaxPrice)], "20.00");
    EXPECT_EQ(minus[e.Col(F::Price)], "0.00");
    EXPECT_EQ(minus[e.Col(F::NoTaxAmount)], "10.00");
}

TEST_F(TradeLine, NumbersAreWrittenRoundedHalfAwayWithGrouping) {
    const TTradeLineEngine e(*TradeLineMemberOf("TFrmPur_in_multtaxrate"), Settings(false, 1), Lookups);
    // 2.675 and 1.005 have no exact binary form and lie slightly below the written number, so
    // rounding the bare double would give 2.67 and 1.00. A tiny negative must not come out as
    // -0.00, and text that is no number counts as 0.
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {{"2.675", "2.68"}, {"-2.675", "-2.68"}, {"1.005", "1.01"}, {"1234.5", "1,234.50"},
                 {"abc", "0.00"},   {"-0.001", "0.00"},  {"1,234,567.891", "1,234,567.89"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.In);
        for (F f : {F::Quantity, F::Price, F::DA, F::ActualAmount}) EXPECT_EQ(e.Reformat(e.Col(f), c.In), c.Out);
        QStringList row = Row(e.Member(), StandardLine(false));
        row[e.Col(F::FCPrice)] = c.In;
        // A rate of 1 passes the foreign price straight into the price without tax, so the same
        // rounding can be checked on a cell that the engine itself writes.
        e.CalcFc(row, 1);
        // A foreign price of 0 makes CalcFc leave the line alone, so the price without tax need
        // not hold 0.00 afterwards.
        if (QString(c.Out) != "0.00") {
            EXPECT_EQ(row[e.Col(F::NoTaxPrice)], c.Out);
        }
    }
    EXPECT_EQ(e.Reformat(e.Col(F::TaxRate), "0.170"), "0.170");  // the tax rate is never reformatted
    // The discount rate is left as typed too; with two decimals it would read 95.50.
    EXPECT_EQ(e.Reformat(e.Col(F::DR), "95.5"), "95.5");
}

TEST_F(TradeLine, KeyFilterColumnsAndKeys) {
    struct TMemberKeys {
        const char* Member;
        std::vector<int> Filtered;
        int TaxRateCol;
    };
    // The lot pair and the warehouse pair each push the columns right by two: the tax rate stands
    // at 15 without either, at 17 with one and at 19 with both, and the filtered columns move
    // along. The purchase order is the one member here that also filters its tax rate column.
    const TMemberKeys members[] = {
        {"TFrmPur_in_multtaxrate", {13, 16, 17, 18, 19, 21, 22, 23, 24}, 15},
        {"TFrmPur_in_multbatch_multtaxrate", {15, 18, 19, 20, 21, 23, 24, 25, 26}, 17},
        {"TFrmMultPur_in_multtaxrate", {15, 18, 19, 20, 21, 23, 24, 25, 26}, 17},
        {"TFrmMultPur_in_multbatch_multtaxrate", {17, 20, 21, 22, 23, 25, 26, 27, 28}, 19},
        {"TFrmPurchaseOrder_multtaxrate", {13, 15, 16, 17, 18, 19, 21, 22, 23, 24}, 15},
        {"TFrmSale_multtaxrate", {13, 16, 17, 18, 19, 21, 22, 23, 24}, 15},
        {"TFrmMultSale_multtaxrate", {15, 18, 19, 20, 21, 23, 24, 25, 26}, 17},
    };
    for (const auto& m : members) {
        SCOPED_TRACE(m.Member);
        const TTradeLineEngine e(*TradeLineMemberOf(m.Member), Settings(false, 1), Lookups);
        EXPECT_EQ(e.Col(F::TaxRate), m.TaxRateCol);
        std::vector<int> filtered;
        // The whole width is asked, not just the expected columns, so a filter on an extra column
        // fails as well.
        for (int c = 0; c < 40; ++c)
            if (e.FiltersKeys(c)) filtered.push_back(c);
        EXPECT_EQ(filtered, m.Filtered);
    }
    // Backspace and Enter are characters to this filter, so it has to let them through together
    // with digits, signs, the exponent and the decimal point.
    for (QChar k : QStringLiteral("0123456789+-eE.\b\r")) EXPECT_TRUE(TTradeLineEngine::IsNumberKey(k)) << int(k.unicode());
    for (QChar k : QStringLiteral("aXz ,/%\t税")) EXPECT_FALSE(TTradeLineEngine::IsNumberKey(k)) << int(k.unicode());
    EXPECT_FALSE(TTradeLineEngine::IsNumberKey(QChar(0x2212)));  // a character above 255
    // The decimal separator is taken from the default locale, so under German the comma passes and
    // the full stop is refused.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(TTradeLineEngine::IsNumberKey(QLatin1Char(',')));
    EXPECT_FALSE(TTradeLineEngine::IsNumberKey(QLatin1Char('.')));
}

TEST_F(TradeLine, PlacesSourcesAndLockedRowsOfEachMember) {
    struct TPlaces {
        const char* Member;
        int Warehouse, Position, Source, LotNo, Date;
    };
    // A column of -1 stands for a place the member does not have. Where lot and warehouse columns
    // are both present, lot number and date keep 1 and 2 and push warehouse and position to 3 and
    // 4.
    const TPlaces members[] = {
        {"TFrmPur_in_multtaxrate", -1, -1, 26, -1, -1},       {"TFrmPur_in_multbatch_multtaxrate", -1, -1, 28, 1, 2},
        {"TFrmMultPur_in_multtaxrate", 1, 2, 28, -1, -1},     {"TFrmMultPur_in_multbatch_multtaxrate", 3, 4, 30, 1, 2},
        {"TFrmPurchaseOrder_multtaxrate", -1, -1, 26, -1, -1}, {"TFrmSale_multtaxrate", -1, -1, 26, -1, -1},
        {"TFrmMultSale_multtaxrate", 1, 2, 28, -1, -1},
    };
    for (const auto& p : members) {
        SCOPED_TRACE(p.Member);
        const TTradeLineMember& m = *TradeLineMemberOf(p.Member);
        EXPECT_EQ(m.Col(F::Warehouse), p.Warehouse);
        EXPECT_EQ(m.Col(F::Position), p.Position);
        EXPECT_EQ(m.Col(F::Source), p.Source);
        EXPECT_EQ(m.Col(F::LotNo), p.LotNo);
        EXPECT_EQ(m.Col(F::ProductionDate), p.Date);
        const TTradeLineEngine e(m, Settings(false, 1), Lookups);
        QStringList row = Row(m, StandardLine(false));
        EXPECT_TRUE(e.IsRowEditable(row));
        // On a receipt or a sale a source number locks the row, even with blanks around it. The
        // order keeps its remaining quantity in this column, so text there must not lock anything.
        row[m.Col(F::Source)] = " PO001 ";
        EXPECT_EQ(e.IsRowEditable(row), m.IsPurchaseOrder);  // the order locks no row
    }
    // An unknown name gives null and not some default member, so a caller must be sure of the name
    // before it dereferences the result.
    EXPECT_EQ(TradeLineMemberOf("TFrmIN"), nullptr);
    EXPECT_EQ(TradeLineMemberOf("TFrmSale_multtaxrate")->PriceFieldName(F::Price), "SalePrice");
    EXPECT_EQ(TradeLineMemberOf("TFrmPur_in_multtaxrate")->PriceFieldName(F::FCPrice), "FCNoTaxCostPrice");
    EXPECT_STREQ(TradeLineMemberOf("TFrmMultSale_multtaxrate")->PriceRight(), "NoEditSalePrice");
}

TEST_F(TradeLine, RightsKeepTheCursorOutOfPriceAndDiscountCells) {
    const TTradeLineEngine e(*TradeLineMemberOf("TFrmMultPur_in_multtaxrate"), Settings(false, 1), Lookups);
    // Collects the refused fields in column order, which is the order the expected lists must
    // have. Columns that carry no field are dropped, as FieldAt returns false for them.
    const auto refused = [&](TTradeLineRights r) {
        std::vector<F> fields;
        for (int c = 0; c < 40; ++c) {
            TTradeField f;
            if (e.IsRefused(c, r) && e.Member().FieldAt(c, f)) fields.push_back(f);
        }
        return fields;
    };
    EXPECT_EQ(refused({false, false}), std::vector<F>{});
    // The first flag withdraws the prices and the second the discounts. The price right also
    // covers the amounts with and without tax, while the tax amount is in neither list.
    EXPECT_EQ(refused({true, false}),
              (std::vector<F>{F::FCPrice, F::Price, F::NoTaxPrice, F::NoTaxAmount, F::ActualAmount}));
    EXPECT_EQ(refused({false, true}), (std::vector<F>{F::DR, F::DRDesc, F::DA}));
}

TEST_F(TradeLine, TaxRateTextIsTheShortestPlainNumber) {
    // The text must be free of exponents and of a signed zero: 0.00001 and not 1e-05, 0 and not
    // -0.
    const struct {
        double Rate;
        const char* Text;
    } cases[] = {{0.17, "0.17"}, {0.13, "0.13"}, {0.1, "0.1"}, {0, "0"}, {-0.0, "0"}, {0.065, "0.065"},
                 {1, "1"},       {0.00001, "0.00001"}};
    for (const auto& c : cases) EXPECT_EQ(TTradeLineEngine::TaxRateText(c.Rate), c.Text);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The text uses the locale's own decimal separator, the one the key filter accepts under that
    // locale.
    EXPECT_EQ(TTradeLineEngine::TaxRateText(0.17), "0,17");
    // The code ends at the first separator, so a name that contains another one does no harm; a
    // text without any separator is the code itself.
    EXPECT_EQ(TTradeLineEngine::TitleCode("W1 - Main - North"), "W1");
    EXPECT_EQ(TTradeLineEngine::TitleCode("W1"), "W1");
    EXPECT_EQ(TTradeLineEngine::TitleCode(""), "");
}

} // namespace

// A line drawn with the open part of a source line: the amounts follow the open quantity, the
// source's whole discount amount comes off it, sizes and weights follow the quantity; the
// shifted members address their own columns.
TEST_F(TradeLine, DrawnLineTakesItsAmountsFromTheOpenQuantityWithTheWholeDiscount) {
    // In the first row 6 × 10.00 × 1.13 = 67.80, less 5.00 is 62.80; divided by 1.13 that is
    // 55.58, which leaves 7.22 tax. The amounts build on the price without tax and the line's own
    // rate, not on the price cell, which still says 11.30: 2.50 × 10.00 × 1.06 − 1.00 = 25.50. A
    // negative quantity carries its sign into all three amounts.
    const struct {
        const char* Member;
        const char* Qty;
        const char* DA;
        const char* Rate;
        const char* NoTax;
        const char* Tax;
        const char* Amount;
    } cases[] = {
        {"TFrmPur_in_multtaxrate", "6.00", "5.00", "0.13", "55.58", "7.22", "62.80"},
        {"TFrmPur_in_multtaxrate", "4.00", "0.00", "0.13", "40.00", "5.20", "45.20"},
        {"TFrmMultPur_in_multbatch_multtaxrate", "6.00", "0.00", "0.13", "60.00", "7.80", "67.80"},
        {"TFrmPur_in_multbatch_multtaxrate", "-2.00", "0.00", "0.1", "-20.00", "-2.00", "-22.00"},
        {"TFrmMultSale_multtaxrate", "2.50", "1.00", "0.06", "24.06", "1.44", "25.50"},
    };
    for (const auto& c : cases) {
        const TTradeLineEngine e(*TradeLineMemberOf(c.Member), Settings(false, 1), Lookups);
        QStringList row = Row(e.Member(), StandardLine(false));
        row[e.Col(F::Quantity)] = c.Qty;
        row[e.Col(F::DA)] = c.DA;
        row[e.Col(F::TaxRate)] = c.Rate;
        row[e.Col(F::CSize)] = "0.50";
        row[e.Col(F::NetWeight)] = "2.00";
        // Price and discount rate are not among the cells replaced below, so the rate has to stay
        // at 100.00 even beside a discount amount of 5.00.
        QStringList expected = row;
        const double q = QString(c.Qty).toDouble();
        for (const auto& [f, t] : TCells{{F::NoTaxAmount, c.NoTax}, {F::Tax, c.Tax}, {F::ActualAmount, c.Amount}})
            expected[e.Col(f)] = t;
        expected[e.Col(F::TCSize)] = QLocale().toString(0.5 * q, 'f', 2);
        // The unit size and weight left empty count as 0, so their totals are 0.00 and not blank.
        expected[e.Col(F::TBSize)] = "0.00";
        expected[e.Col(F::TGrossWeight)] = "0.00";
        expected[e.Col(F::TNetWeight)] = QLocale().toString(2 * q, 'f', 2);
        EXPECT_TRUE(e.RecalcDrawnLine(row)) << c.Member << " " << c.Qty;
        EXPECT_EQ(row, expected) << c.Member << " " << c.Qty;
    }
    // A rate of -1 stops before the division; nothing is written.
    QStringList minus = Row(*TradeLineMemberOf("TFrmPur_in_multtaxrate"), StandardLine(false));
    // The divisor is 1 + rate, so -1 makes it 0. Unlike CalcFc, which has written its prices by
    // the time it stops, this rule has to return false with the whole row as it was.
    minus[TradeLineMemberOf("TFrmPur_in_multtaxrate")->Col(F::TaxRate)] = "-1";
    const QStringList before = minus;
    EXPECT_FALSE(TTradeLineEngine(*TradeLineMemberOf("TFrmPur_in_multtaxrate"), Settings(false, 1), Lookups)
                     .RecalcDrawnLine(minus));
    EXPECT_EQ(minus, before);
}

} // namespace trade_line_engine_test
