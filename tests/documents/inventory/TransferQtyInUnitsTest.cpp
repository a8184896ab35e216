// The quantity in units of a transfer line: the goods come in boxes of 100 pieces, pieces being
// the unit the quantity is kept in; the text names the largest unit the quantity fills, with the
// line's sign, on a typed line, on a stored transfer and on its reversal.

#include "TransferFixture.h"

namespace stockintest {
namespace transfer_qty_in_units_test {
namespace {

class TransferQtyInUnits : public Transfer {
protected:
    void SetUp() override {
        Transfer::SetUp();
        // Entered in the goods' units page: a box holds 100 pieces.
        db.exec("insert into uomtrans (PartNumber,ID,MainUOM,MainDescUOM,UOMDescribe,TransRate) values "
                "('A',1,0,0,'box',100),('A',2,1,1,'pcs',1)");
    }
};

TEST_F(TransferQtyInUnits, TypedStoredAndReversedLinesNameTheBoxes) {
    PostStockIn("R1", "A", {{"RA", 600}}, 2);
    TFrmMove* f = OpenNewTransfer();
    ASSERT_NE(f, nullptr);
    SetHead(f, "W1 - Main", "P1 - Shelf", "W2 - Cold", "P1 - Dock");
    TypePart(f, 1, "A");
    TypeQuantity(f, 1, "500");
    QApplication::processEvents();
    TImpStringgrid* g = f->sgVoucherDetail;
    EXPECT_EQ(g->Cells(f->Col(rkdcol::QtyDesc), 1), "5.00box");
    TypeQuantity(f, 1, "512");
    QApplication::processEvents();
    EXPECT_EQ(g->Cells(f->Col(rkdcol::QtyDesc), 1), "5.00box12.00pcs");
    TypeQuantity(f, 1, "500");
    QApplication::processEvents();
    const QStringList shown = Save(f);
    ASSERT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    const QString no = f->EdtDjbh->text();
    EXPECT_EQ(g->Cells(f->Col(rkdcol::QtyDesc), 1), "5.00box");

    Post(f);
    EXPECT_EQ(g->Cells(f->Col(rkdcol::QtyDesc), 1), "5.00box");
    {
        const auto boxes = AnswerBoxes({});
        Click(f->ToolButtonRed);
        ASSERT_TRUE(boxes->Shown.empty()) << boxes->Shown.front().Text.toStdString();
    }
    ASSERT_NE(f->EdtDjbh->text(), no);
    EXPECT_EQ(g->Cells(f->Col(rkdcol::Quantity), 1), "-500.00");
    EXPECT_EQ(g->Cells(f->Col(rkdcol::QtyDesc), 1), "-5.00box") << "the reversal line keeps its sign";
}

} // namespace

} // namespace transfer_qty_in_units_test
} // namespace stockintest
