/*
 * Posts stock-outs of goods kept in batches and checks which batches each line draws on and how
 * far. A test seeds the batches, adds a document, posts it, then compares the remaining quantities
 * and the withdrawal traces as text. The parameterised test runs one set of batches through oldest
 * first, newest first and operator's choice, with the refusals of each. The other two cover lines
 * sharing batches within one document and a reversal that restores them.
 */
#include "OutboundTestSupport.h"

namespace batch_withdrawal_test {

using namespace postingtest;

namespace {

// Answers the batch picker with fixed batch numbers, in the order given.
class TPickLots : public TLotPicker {
public:
    QStringList Answer;
    int Asked = 0;
    std::vector<int> SelectLots(const QString&, const QString&, const QString&, const std::vector<TLotRow>& lots) override {
        ++Asked;
        // The ids follow the order of Answer, not the order of the offered batches. A number that
        // is not on offer adds no id, and an empty Answer returns an empty choice, which the
        // posting treats as a cancelled pick.
        std::vector<int> ids;
        for (const QString& lot : Answer)
            for (const auto& l : lots)
                if (l.LotNO == lot) ids.push_back(l.id);
        return ids;
    }
};

struct PickCase {
    const char* Name;
    int PickMode;
    double LineQty;
    QStringList Picked;  // mode 3
    const char* Lots;    // after the posting (unchanged when refused)
    const char* Traces;
    // Key of the expected message; an empty key means the posting must succeed.
    const char* RefusalKey;
};

class BatchPick : public OutboundTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(BatchPick, LineTakesItsQuantityFromTheBatchesByPickMode) {
    const auto& c = GetParam();
    db.exec(QString("update wz set PickMode=%1 where PartNumber='G2'").arg(c.PickMode));
    AddLot("L1", "G2", "A", "P4", 4, "2024-05-01");
    AddLot("L2", "G2", "A", "P4", 10, "2024-05-03");
    AddLot("L3", "G2", "A", "P4", 1, "2024-05-02");
    // The oldest batch is empty, so oldest first must pass over it without writing a trace of
    // zero.
    AddLot("L0", "G2", "A", "P4", 0, "2024-04-01");
    TPickLots picker;
    picker.Answer = c.Picked;
    ws->Ctx->LotPicker = &picker;
    AddCkd("C1", {{"G2", "A", "P4", c.LineQty, 1}});
    QString err;
    const bool ok = PostCkd("C1", err);
    if (QString(c.RefusalKey).isEmpty()) {
        EXPECT_TRUE(ok) << err.toStdString();
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(err, FormatLang(c.RefusalKey, {"G2"}));
    }
    EXPECT_EQ(Lots(), c.Lots);
    EXPECT_EQ(Traces(), c.Traces);
}

// The batches hold 15 in all, so 16 is refused in modes 1 and 2. Oldest first for 6 takes 4 from
// L1, 1 from L3 and 1 from L2; the expected traces list them by batch number, not in the order
// drawn. Picking L3, L1, L2 for 5 stops after 1 + 4 and leaves L2 alone, while L1 by itself covers
// only 4 of 5.
INSTANTIATE_TEST_SUITE_P(
    Modes, BatchPick,
    ::testing::Values(
        PickCase{"OldestFirst", 1, 6, {}, "L1:0.00,L2:9.00,L3:0.00,L0:0.00", "C1/1/L1:4.00:Out,C1/1/L2:1.00:Out,C1/1/L3:1.00:Out", ""},
        PickCase{"OldestFirstShort", 1, 16, {}, "L1:4.00,L2:10.00,L3:1.00,L0:0.00", "", "nofi"},
        PickCase{"NewestFirstShort", 2, 16, {}, "L1:4.00,L2:10.00,L3:1.00,L0:0.00", "", "noli"},
        PickCase{"OldestFirstCovered", 1, 5.5, {}, "L1:0.00,L2:9.50,L3:0.00,L0:0.00", "C1/1/L1:4.00:Out,C1/1/L2:0.50:Out,C1/1/L3:1.00:Out", ""},
        PickCase{"NewestFirst", 2, 6, {}, "L1:4.00,L2:4.00,L3:1.00,L0:0.00", "C1/1/L2:6.00:Out", ""},
        PickCase{"ExactBatchEndsTheVisit", 2, 10, {}, "L1:4.00,L2:0.00,L3:1.00,L0:0.00", "C1/1/L2:10.00:Out", ""},
        PickCase{"PickedFirstTwoCover", 3, 5, {"L3", "L1", "L2"}, "L1:0.00,L2:10.00,L3:0.00,L0:0.00", "C1/1/L1:4.00:Out,C1/1/L3:1.00:Out", ""},
        PickCase{"PickedTooLittle", 3, 5, {"L1"}, "L1:4.00,L2:10.00,L3:1.00,L0:0.00", "", "SelLotLack"},
        PickCase{"PickerCancelled", 3, 5, {}, "L1:4.00,L2:10.00,L3:1.00,L0:0.00", "", "NotSelLot"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The withdrawals of one line are written before the next line reads the batches.
TEST_F(OutboundTest, LinesOfOneGoodsTakeTheBatchesOneAfterTheOther) {
    AddLot("L1", "G2", "A", "P4", 4, "2024-05-01");
    AddLot("L2", "G2", "A", "P4", 10, "2024-05-03");
    AddLot("L3", "G2", "A", "P4", 1, "2024-05-02");
    // One call of arg() for the number: it holds a percent sign.
    db.exec(QString("insert into ckdhz (VoucherNO,WarehouseOutDate) values ('%1','2024-05-15');"
                    "insert into ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount) values "
                    "('%1',1,'G2','A','P4',3,1,3),('%1',2,'G2','A','P4',3,1,3)").arg("C%1"));
    QString err;
    ASSERT_TRUE(PostCkd("C%1", err)) << err.toStdString();
    EXPECT_EQ(Lots(), "L1:0.00,L2:9.00,L3:0.00");
    EXPECT_EQ(Traces(), "C%1/1/L1:3.00:Out,C%1/2/L1:1.00:Out,C%1/2/L2:1.00:Out,C%1/2/L3:1.00:Out");
}

TEST_F(OutboundTest, ReversingAStockOutGivesItsBatchesBack) {
    AddLot("L1", "G2", "A", "P4", 4, "2024-05-01");
    AddLot("L2", "G2", "A", "P4", 10, "2024-05-03");
    AddCkd("C1", {{"G2", "A", "P4", 6, 1}});
    QString err;
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    // The negative quantity together with the number of the first document makes this a reversal
    // of C1.
    AddCkd("C2", {{"G2", "A", "P4", -6, 1}}, "C1");
    ASSERT_TRUE(PostCkd("C2", err)) << err.toStdString();
    EXPECT_EQ(Lots(), "L1:4.00,L2:10.00");
    EXPECT_EQ(Traces(), "");
}

}  // namespace

} // namespace batch_withdrawal_test
