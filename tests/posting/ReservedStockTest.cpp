#include "OutboundTestSupport.h"

namespace reserved_stock_test {

using namespace postingtest;

namespace {

// A posted order (sales delivery) or request (stock-out) reserves 10 of G1. The goods have 8
// at A/P4 and 5 at B/P3; every line issues from A/P4. A line drawn from the reserving
// document is not held by it and takes its quantity off the reservation before any line is
// checked.
struct ReserveCase {
    const char* Name;
    bool Sales;
    std::vector<std::pair<double, bool>> Lines;  // quantity, drawn from the reserving document
    QVariantList Refusal;                        // "lockexceedor" arguments; empty: posted
};

class ReservedStock : public OutboundTest, public ::testing::WithParamInterface<ReserveCase> {
protected:
    void Reserve(bool sales) {
        QString err;
        if (sales) {
            db.exec("insert into orderhz (VoucherNO,lockQOH) values ('R1',1);"
                    "insert into `order` (VoucherNO,NO,PartNumber,Quantity) values ('R1',1,'G1',10)");
            ASSERT_TRUE(ws->Posting().KeepingAccount_XSDHD("R1", err)) << err.toStdString();
        } else {
            db.exec("insert into outreqhz (VoucherNO,lockQOH) values ('R1',1);"
                    "insert into outreq (VoucherNO,NO,PartNumber,Quantity) values ('R1',1,'G1',10)");
            ASSERT_TRUE(ws->Posting().KeepingAccount_CKSQD("R1", err)) << err.toStdString();
        }
    }
};

TEST_P(ReservedStock, LaterLinesCheckTheReservationLeftByTheDocumentsOwnDraws) {
    const auto& c = GetParam();
    SetBalance("G1", "A", "P4", 8, 8);
    SetBalance("G1", "B", "P3", 5, 5);
    Reserve(c.Sales);
    std::vector<Line> lines;
    double issued = 0;
    for (const auto& [qty, drawn] : c.Lines) {
        issued += qty;
        lines.push_back({"G1", "A", "P4", qty, 1.13,
                         drawn ? QString(c.Sales ? "SO_VoucherNo='R1',SO_NO=1" : "OR_VoucherNo='R1',OR_NO=1") : QString()});
    }
    QString err;
    bool ok = false;
    if (c.Sales) {
        AddXsd("D1", lines);
        ok = PostXsd("D1", err);
    } else {
        AddCkd("D1", lines);
        ok = PostCkd("D1", err);
    }
    const QString table = c.Sales ? "`order`" : "outreq";
    if (c.Refusal.isEmpty()) {
        EXPECT_TRUE(ok) << err.toStdString();
        EXPECT_EQ(OutRow("G1", "A", "P4", c.Sales ? "Sale" : "OutStocking").section('|', 1, 1), QString::number(8 - issued, 'f', 2));
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(err, FormatLang("lockexceedor", c.Refusal));
        EXPECT_EQ(OutRow("G1", "A", "P4", c.Sales ? "Sale" : "OutStocking"), "1.00|8.00|8.00|0.00|0.00");
        EXPECT_EQ(Value("select round(RemainingQuantity,2) from " + table), "10.00");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ReservedStock,
    ::testing::Values(
        ReserveCase{"DeliveryLineAfterADrawnLineUsesTheFreedStock", true, {{6, true}, {3, false}}, {}},
        ReserveCase{"DeliveryLineAfterADrawnLineCannotTakeTheRest", true, {{6, true}, {4, false}}, {2, "G1", "7.00", "4.00", "4.00"}},
        ReserveCase{"DeliveryLineBeforeADrawnLineSeesItsDraw", true, {{3, false}, {6, true}}, {}},
        ReserveCase{"DeliveryWithoutDrawsIsHeldByTheWholeReservation", true, {{2, false}, {2, false}}, {2, "G1", "11.00", "10.00", "2.00"}},
        ReserveCase{"StockOutLineAfterADrawnLineUsesTheFreedStock", false, {{6, true}, {3, false}}, {}},
        ReserveCase{"StockOutLineAfterADrawnLineCannotTakeTheRest", false, {{6, true}, {4, false}}, {2, "G1", "7.00", "4.00", "4.00"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Split pieces of a first-in-first-out line are checked against the same reservation, each
// after the pieces before it.
TEST_F(ReservedStock, EverySplitPieceIsCheckedWithTheBalanceAfterIt) {
    SetBalance("G1", "A", "P0", 6, 15);
    AddOpening("G1", "A", "P0", 3, 2);
    AddOpening("G1", "A", "P0", 3, 3);
    Reserve(true);
    SetBalance("G1", "B", "P3", 8, 8);
    AddXsd("D1", {{"G1", "A", "P0", 5, 11.3}});
    QString err;
    EXPECT_FALSE(PostXsd("D1", err));
    EXPECT_EQ(err, FormatLang("lockexceedor", {2, "G1", "11.00", "10.00", "2.00"}));
    db.exec("update xsd set Quantity=3");
    EXPECT_TRUE(PostXsd("D1", err)) << err.toStdString();
}

}  // namespace

} // namespace reserved_stock_test
