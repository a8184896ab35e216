// A production order draws the lines of a posted sales order chosen in its picker: merged by
// part number at the processing price, head memo and spares taken over, the sales order
// stamped; an order drawn before only on confirmation; a vanished order refused; a number
// with quotes and backslashes stamps exactly its own order.

#include "ProductionFixture.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/VoucherGLForms.h"
#include "foundation/lists/TFrameDateTimeSearch.h"

namespace stockintest {
namespace production_draw_test {
namespace {

class ProductionDraw : public Production {
protected:
    TFrmPROD* f = nullptr;
    TImpStringgrid* g = nullptr;

    void OpenNew() {
        f = NewOrder();
        ASSERT_NE(f, nullptr);
        f->edtDept->setText("D1 - Assembly");
        g = f->sgVoucherDetail;
    }
    // Draws through the button: the picker lists under the state (the editor's own when
    // negative), the number's row is clicked and Select taken; the boxes that come are answered
    // in turn. Returns the state the picker showed with.
    int DrawOrder(const QString& no, int state = -1, std::vector<QMessageBox::StandardButton> answers = {},
                  std::vector<TShownBox>* shown = nullptr, const std::function<void()>& beforeSelect = {}) {
        int shownState = -1;
        VoucherPickerCreated() = [&shownState, state](TBaseVoucherGLForm& p) {
            shownState = p.FrameDateTimeSearch1->StatIndex();
            p.FrameDateTimeSearch1->SetDateRangeIndex(4);
            if (state >= 0) p.FrameDateTimeSearch1->SetStatIndex(state);
        };
        OnNextModal([no, beforeSelect](QWidget* w) {
            auto* p = qobject_cast<TBaseVoucherGLForm*>(w);
            if (!p) return (void)w->close();
            int row = -1;
            for (int k = 0; k < p->Query1.RecordCount(); ++k) {
                const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
                if (p->Query1.FieldByName("VoucherNO").AsString() == no) row = k;
            }
            if (row < 0) return (void)p->reject();
            const int col = p->DBGrid1->horizontalHeader()->logicalIndex(0);
            const QRect r = p->DBGrid1->visualRect(p->DBGrid1->model()->index(row, col));
            QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
            if (beforeSelect) beforeSelect();
            QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
        });
        auto boxes = AnswerBoxes(std::move(answers));
        Click(f->btnMorePO);
        QTest::qWait(100);
        QApplication::processEvents();
        VoucherPickerCreated() = nullptr;
        if (shown) *shown = boxes->Shown;
        return shownState;
    }
    QString Stamp(const QString& no = "SO1") {
        return Value("select ifnull(date_format(mousedate,'%Y-%m-%d %H:%i:%s'),'NULL') from orderhz where VoucherNO='" +
                     no + "'");
    }
    void TearDown() override {
        if (f) f->Discard();
        Production::TearDown();
    }
};

TEST_F(ProductionDraw, TwoLinesOfOnePartBecomeOneLineAtTheProcessingPrice) {
    StoreSalesOrder("SO1", {{"X", 3}, {"X", 4}});
    OpenNew();
    std::vector<TShownBox> shown;
    EXPECT_EQ(DrawOrder("SO1", -1, {}, &shown), 7) << "undrawn posted orders";
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Lines(g), (QStringList{"X|7.00|24.50|7.00"}));
    EXPECT_EQ(g->Cells(rkdcol::UnitPrice, 1), "3.50");
    EXPECT_EQ(g->Cells(rkdcol::NO, 1), "1");
    EXPECT_EQ(g->RowCount(), 3) << "one empty row after the lines";
    EXPECT_EQ(f->EdtBZ->toPlainText(), "rush");
    EXPECT_EQ(f->edtReserved[0]->text(), "spare0");
    EXPECT_EQ(f->edtReserved[4]->text(), "spare4");
    EXPECT_NE(Stamp(), "NULL") << "stamped at once";
    EXPECT_EQ(Save(f), "");
    EXPECT_EQ(db.rows("select PartNumber,round(Quantity,2),round(Amount,2),round(RemainingQuantity,2) from "
                      "productionorder"),
              (QList<QStringList>{{"X", "7.00", "24.50", "7.00"}}));
}

TEST_F(ProductionDraw, ADrawnLineMergesIntoTheSamePartAndQuantitiesOfCodeAreCommitted) {
    StoreSalesOrder("SO1", {{"X", 3}, {"X", 4}});
    OpenNew();
    // A typed line of quantity 0 above, then X 2.
    TypePart(g, 1, "Y");
    Retype(g, rkdcol::Quantity, 1, "0");
    TypePart(g, 2, "X");
    Retype(g, rkdcol::Quantity, 2, "2");
    ASSERT_EQ(Lines(g), (QStringList{"Y|0.00|0.00|0.00", "X|2.00|7.00|2.00"}));
    DrawOrder("SO1");
    // The zero line is gone; the merged line's amount and remaining follow its quantity.
    EXPECT_EQ(Lines(g), (QStringList{"X|9.00|31.50|9.00"}));
    EXPECT_EQ(g->Cells(rkdcol::NO, 1), "1");
    EXPECT_EQ(Save(f), "");
    EXPECT_EQ(db.rows("select NO,PartNumber,round(Quantity,2),round(Amount,2),round(RemainingQuantity,2) from "
                      "productionorder"),
              (QList<QStringList>{{"1", "X", "9.00", "31.50", "9.00"}}));
}

TEST_F(ProductionDraw, AnOrderDrawnBeforeIsDrawnAgainOnlyOnYes) {
    StoreSalesOrder("SO1", {{"X", 3}, {"X", 4}});
    db.exec("update orderhz set mousedate='2024-06-06 10:00:00' where VoucherNO='SO1'");
    OpenNew();
    // Listed under the posted orders, drawn or not.
    std::vector<TShownBox> shown;
    DrawOrder("SO1", 3, {QMessageBox::No}, &shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, FormatLangText(GetLangString("askmouse"), {"SO1", "2024-06-06 10:00:00"}));
    EXPECT_EQ(shown[0].Caption, GetLangString("MTInformation"));
    EXPECT_EQ(shown[0].Default, QMessageBox::No);
    EXPECT_TRUE(Lines(g).isEmpty()) << "No draws nothing";
    EXPECT_EQ(Stamp(), "2024-06-06 10:00:00") << "and stamps nothing";

    DrawOrder("SO1", 3, {QMessageBox::Yes}, &shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Lines(g), (QStringList{"X|7.00|24.50|7.00"}));
    EXPECT_NE(Stamp(), "2024-06-06 10:00:00") << "stamped again";
    EXPECT_NE(Stamp(), "NULL");
}

TEST_F(ProductionDraw, AnOrderDeletedMeanwhileIsRefused) {
    StoreSalesOrder("SO1", {{"X", 3}});
    OpenNew();
    std::vector<TShownBox> shown;
    DrawOrder("SO1", -1, {}, &shown, [this] {
        db.exec("delete from `order` where VoucherNO='SO1'");
        db.exec("delete from orderhz where VoucherNO='SO1'");
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, GetLangString("VoucherNotExist"));
    EXPECT_EQ(shown[0].Caption, GetLangString("MTError"));
    EXPECT_EQ(shown[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(Lines(g).isEmpty());
}

// The draw stamp cannot be read (its column renamed on the server while the picker is open):
// the order is not drawn again without the question; the refusal says why.
TEST_F(ProductionDraw, AStampThatCannotBeReadDrawsNothing) {
    StoreSalesOrder("SO1", {{"X", 3}});
    db.exec("update orderhz set mousedate='2024-06-06 10:00:00' where VoucherNO='SO1'");
    OpenNew();
    std::vector<TShownBox> shown;
    DrawOrder("SO1", 3, {}, &shown, [this] { db.exec("alter table orderhz change mousedate mousedate_kept datetime"); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].Text.startsWith(GetLangString("CheckReadFailed").section("%s", 0, 0)))
        << shown[0].Text.toStdString();
    EXPECT_TRUE(Lines(g).isEmpty()) << "nothing drawn";
    db.exec("alter table orderhz change mousedate_kept mousedate datetime");
    EXPECT_EQ(Stamp(), "2024-06-06 10:00:00") << "nothing stamped";
}

TEST_F(ProductionDraw, ANumberWithQuotesAndBackslashesIsReadAndStampedAlone) {
    const QString hostile = "A\"1\\";
    StoreSalesOrder(hostile, {{"X", 3}});
    StoreSalesOrder("A", {{"Y", 1}});
    StoreSalesOrder("A1", {{"Y", 1}});
    db.exec("update orderhz set mousedate='2024-06-06 10:00:00' where VoucherNO<>'A'");
    OpenNew();
    std::vector<TShownBox> shown;
    DrawOrder(hostile, 3, {QMessageBox::Yes}, &shown);
    ASSERT_EQ(shown.size(), 1u) << "its own stamp was read";
    EXPECT_EQ(Lines(g), (QStringList{"X|3.00|10.50|3.00"}));
    EXPECT_EQ(db.rows("select VoucherNO,ifnull(mousedate='2024-06-06 10:00:00',0),mousedate is null from orderhz order by 1"),
              (QList<QStringList>{{"A", "0", "1"}, {"A\"1\\", "0", "0"}, {"A1", "1", "0"}}));
}

} // namespace

} // namespace production_draw_test
} // namespace stockintest
