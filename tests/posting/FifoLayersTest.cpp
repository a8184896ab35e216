/*
 * Calls the cost layer functions directly on the workstation's connection, after receipts have
 * been posted the normal way. The first test walks the open layers in order, closing each so that
 * the next search moves on, then draws on one and gives a quantity back to another. The second
 * checks that a receipt marked as reversed is not offered as a layer.
 */
#include "PostingTestSupport.h"

#include "posting/FifoLayers.h"
#include "posting/PostingLookups.h"

namespace fifo_layers_test {

using namespace postingtest;

namespace {

TEST_F(PostingTest, LayersComeFromOpeningStockFirstThenByPostingDate) {
    QString err;
    AddPurIn("P1", {{"G1", "A", "P0", 4, 5}});
    AddRkd("R1", {{"G1", "A", "P0", 20, 3}});
    BusinessDateTime = QDateTime(QDate(2024, 5, 15), QTime(9, 0));
    ASSERT_TRUE(PostRkd("R1", err)) << err.toStdString();
    // P1 is posted after R1 but at an earlier business time, so the order of the calls and the
    // order by posting date disagree.
    BusinessDateTime = QDateTime(QDate(2024, 5, 15), QTime(8, 0));
    ASSERT_TRUE(PostPurIn("P1", err)) << err.toStdString();
    // Inserted last, yet it must be found first, because opening stock comes before any receipt.
    db.exec("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) values ('G1','A','P0',10,2,20)");

    auto& c = ws->Conn;
    c.StartTransaction();
    auto layer = posting::FindOpenLayer(c, "G1", "A", "P0");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->TableName, "qckc");
    EXPECT_DOUBLE_EQ(layer->Free(), 10);
    posting::CloseLayer(c, *layer);

    layer = posting::FindOpenLayer(c, "G1", "A", "P0");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->TableName + layer->VoucherNo, "pur_inP1");  // posted earlier than R1
    EXPECT_DOUBLE_EQ(layer->UnitPrice, 5);
    posting::CloseLayer(c, *layer);

    layer = posting::FindOpenLayer(c, "G1", "A", "P0");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->TableName + layer->VoucherNo, "rkdR1");
    posting::DrawFromLayer(c, *layer, 5, 2);
    c.Commit();
    EXPECT_EQ(Value("select round(QuantityOut,2) from rkd"), "5.00");

    TFIFOGetPrice back;
    back.OVType = vtQCKC;
    back.OVLNO = int(Value("select ID from qckc").toInt());
    EXPECT_TRUE(posting::IsValidFI(c, back));
    // The negative quantity undoes the draw: closing the layer had set its QuantityOut to 10, and
    // this brings it to 0.
    posting::ReturnToLayer(c, back, -10, 2);
    EXPECT_EQ(Value("select round(QuantityOut,2) from qckc"), "0.00");
    back.OVType = vtNoType;
    EXPECT_FALSE(posting::IsValidFI(c, back));
    EXPECT_DOUBLE_EQ(posting::GetQuantityOut(c, vtRKD, "R1", 1), 5);
    // A purchase order is not a layer, so the result is 0 although a receipt numbered R1 exists.
    EXPECT_DOUBLE_EQ(posting::GetQuantityOut(c, vtCGDHD, "R1", 1), 0);
}

TEST_F(PostingTest, ReversedReceiptIsNoLayer) {
    db.exec("update rkd set NoGettingPrice=1");
    AddRkd("R1", {{"G1", "A", "P0", 20, 3}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err));
    // The receipt is posted and its 20 are undrawn, so this flag alone must keep it out of the
    // search.
    db.exec("update rkd set NoGettingPrice=1");
    ws->Conn.StartTransaction();
    EXPECT_FALSE(posting::FindOpenLayer(ws->Conn, "G1", "A", "P0"));
    ws->Conn.Rollback();
}

}  // namespace

} // namespace fifo_layers_test
