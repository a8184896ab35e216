// The reversal of a stored stock-in in each editor that keeps lots or places per line: the
// reversal negates every line at its own lot and place, and its posting gives the month rows
// and the batches back what the stock-in's posting added.

#include "StockInFixture.h"
#include "BoxAnswers.h"

#include "foundation/language/Language.h"

namespace stockintest {
namespace stock_in_variant_reversal_test {
namespace {

struct ReversalCase {
    const char* Name;
    bool wp, batch;
    const char* cls;
    // The two lines' places and lots: A 2 at 2.50, B 3 at 4.00.
    const char *placeA, *placeB, *lotA, *lotB;
};

class StockInVariantReversal : public StockIn, public ::testing::WithParamInterface<ReversalCase> {
protected:
    void SetUp() override {
        StockIn::SetUp();
        OpenBooks();
        // Goods picked by batch: their posting keeps a batch row per lot and place.
        db.exec("update wz set PickMode=1");
    }
    QString Value(const QString& sql) { return db.scalar(sql).value_or("<NULL>"); }
    // The month row of the goods at the place "W/P".
    QString MonthRow(const QString& part, const QString& place) {
        const QStringList wp = place.split('/');
        return Value(QString("select concat(round(FinalQuantity,2),'|',round(FinalAmount,2)) from `202406` "
                             "where PartNumber='%1' and WarehouseCode='%2' and PositionCode='%3'")
                         .arg(part, wp[0], wp[1]));
    }
    // The batch quantity of the goods under the lot at the place.
    QString Batch(const QString& part, const QString& lot, const QString& place) {
        const QStringList wp = place.split('/');
        return Value(QString("select round(sum(Quantity),2) from kcmx where PartNumber='%1' and LotNo='%2' and "
                             "WarehouseCode='%3' and PositionCode='%4'")
                         .arg(part, lot, wp[0], wp[1]));
    }
    void Post(TFrmIN* f) {
        const auto boxes = AnswerBoxes({QMessageBox::Yes});
        Click(f->btnKeepAccount);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        ASSERT_EQ(boxes->Shown[0].Caption, GetLangString("MTWarn"));
    }
};

TEST_P(StockInVariantReversal, TheReversalsPostingGivesBackEveryLinesMonthRowAndBatch) {
    const ReversalCase& c = GetParam();
    const QStringList a = QString(c.placeA).split('/'), b = QString(c.placeB).split('/');
    db.exec("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator) values "
            "('IN1','2024-06-01 08:00:00','2024-06-01 08:00:00',5,17,'Administrator')");
    db.exec(QString("insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode,LotNO,"
                    "ProductionDate) values ('IN1',1,'A',2.5,2,5,'%1','%2','%3','2024-05-01'),"
                    "('IN1',2,'B',4,3,12,'%4','%5','%6','2024-05-02')")
                .arg(a[0], a[1], c.lotA, b[0], b[1], c.lotB));
    bmultwpinvoucher = c.wp;
    bmultbatch = c.batch;
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QString(f->metaObject()->className()), QString(c.cls));
    ASSERT_EQ(f->EdtDjbh->text(), "IN1");
    Post(f);
    EXPECT_EQ(MonthRow("A", c.placeA), "2.00|5.00");
    EXPECT_EQ(MonthRow("B", c.placeB), "3.00|12.00");
    EXPECT_EQ(Batch("A", c.lotA, c.placeA), "2.00");
    EXPECT_EQ(Batch("B", c.lotB, c.placeB), "3.00");

    {
        const auto boxes = AnswerBoxes({});
        Click(f->ToolButtonRed);
        EXPECT_TRUE(boxes->Shown.empty()) << boxes->Shown.front().Text.toStdString();
    }
    const QString reversal = f->EdtDjbh->text();
    ASSERT_NE(reversal, "IN1");
    // Every line negated at its own lot and place.
    EXPECT_EQ(Value("select group_concat(concat(PartNumber,' ',round(Quantity,2),' ',WarehouseCode,'/',PositionCode,' ',"
                    "LotNO) order by NO) from rkd where VoucherNO='" + reversal + "'"),
              QString("A -2.00 %1 %2,B -3.00 %3 %4").arg(c.placeA, c.lotA, c.placeB, c.lotB));
    Post(f);
    EXPECT_EQ(MonthRow("A", c.placeA), "0.00|0.00");
    EXPECT_EQ(MonthRow("B", c.placeB), "0.00|0.00");
    EXPECT_EQ(Batch("A", c.lotA, c.placeA), "0.00");
    EXPECT_EQ(Batch("B", c.lotB, c.placeB), "0.00");
}

INSTANTIATE_TEST_SUITE_P(
    Variants, StockInVariantReversal,
    ::testing::Values(ReversalCase{"LotPerLine", false, true, "TFrmIN_multbatch", "W1/P1", "W1/P1", "L1", "L2"},
                      ReversalCase{"PlacePerLine", true, false, "TFrmMultIN", "W1/P1", "W2/C1", "IN1", "IN1"},
                      ReversalCase{"LotAndPlacePerLine", true, true, "TFrmMultIN_multbatch", "W1/P1", "W2/C2", "L1",
                                   "L2"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace stock_in_variant_reversal_test
} // namespace stockintest
