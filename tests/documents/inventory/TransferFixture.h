#pragma once
// The program signed in with the transfer editors registered and the books open in June 2024:
// warehouse W1 with positions P1 (first in, first out) and P2, warehouse W2 with positions C1,
// C2 and P1; goods A, B and C (C taken by batches); helpers that open the transfer from the
// menu, fill its head, post it and read the tables.

#include "BoxAnswers.h"
#include "StockInFixture.h"

#include "documents/inventory/TFrmMove.h"
#include "masterdata/GoodsRoutines.h"
#include "posting/Posting.h"
#include "posting/forms/WindowPostingContext.h"

namespace stockintest {

class Transfer : public StockIn {
protected:
    void SetUp() override {
        StockIn::SetUp();
        OpenBooks();
        // The stock on hand column shows the month's figures.
        ShowQOH = 1;
        AutoVoucherFormats["DHD"].AutoVoucherNO = 1;
        AutoVoucherFormats["DHD"].AutoVoucherSNLen = 4;
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P2','Bin'),('W2','P1','Dock')");
        db.exec("update hw set PriceMode=0");
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,PickMode) values ('C','Cable','m',2.5,1)");
        DM->LoadPosition(true);
        DM->LoadWz(true);
    }
    void TearDown() override {
        RegisterSelectPartNumber(nullptr);
        ClearPickedGoods();
        StockIn::TearDown();
    }

    static QList<TFrmMove*> Transfers() { return EditorsOf<TFrmMove>(); }
    TFrmMove* OpenTransfer() { return OpenThroughMenu<TFrmMove>("dhd"); }
    TFrmMove* OpenNewTransfer() {
        TFrmMove* f = OpenTransfer();
        if (f) Click(f->ToolBtnNew);
        return f;
    }
    static void SetHead(TFrmMove* f, const QString& src, const QString& srcPos, const QString& tgt,
                        const QString& tgtPos) {
        f->edtSrcKF->setText(src);
        f->edtSrcHw->setText(srcPos);
        f->edtTgtKF->setText(tgt);
        f->edtTgtHW->setText(tgtPos);
    }
    // Types the part into the row's part cell and leaves it by Enter.
    static void TypePart(TFrmMove* f, int row, const QString& part) {
        TypeInCell(f->sgVoucherDetail, f->Col(rkdcol::PartNumber), row, part);
        PressEnter(f->sgVoucherDetail);
    }
    // Clicks the part cell of the row and its ellipsis: the goods picker runs.
    static void PickThroughEllipsis(TFrmMove* f, int row) {
        TImpStringgrid* g = f->sgVoucherDetail;
        ClickCell(g, f->Col(rkdcol::PartNumber), row);
        TImpGridInplaceEdit* e = g->InplaceEditor();
        ASSERT_TRUE(e && e->isVisible());
        QTest::mouseClick(e, Qt::LeftButton, {}, e->ButtonRect().center());
        QApplication::processEvents();
    }
    // The goods picker hands over a stock row of goods A: W1/P2, quantity 7.
    static void PickStockRowOfA() {
        RegisterSelectPartNumber([](QWidget*, bool multi, const QString&, QString& out) {
            PickedPartNumber = "A";
            PickedWarehouseCode = "W1";
            PickedPositionCode = "P2";
            PickedQuantity = 7;
            out = multi ? "A," : "A";
        });
    }
    // Types the quantity over the row's quantity cell and leaves it by Enter.
    static void TypeQuantity(TFrmMove* f, int row, const QString& qty) {
        TImpStringgrid* g = f->sgVoucherDetail;
        g->MoveTo(f->Col(rkdcol::Quantity), row);
        g->setFocus();
        QApplication::processEvents();
        g->InplaceEditor()->selectAll();
        QTest::keyClicks(g->InplaceEditor(), qty);
        QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
    }
    // Saves; the texts of the boxes the save showed, answered in turn.
    static QStringList Save(TFrmMove* f, std::vector<QMessageBox::StandardButton> answers = {}) {
        const auto boxes = AnswerBoxes(std::move(answers));
        Click(f->ToolBtnSave);
        QStringList texts;
        for (const TShownBox& b : boxes->Shown) texts << b.Text;
        return texts;
    }
    // Posts the document shown, answering the confirmation with yes.
    static void Post(TBaseVoucherForm* f) {
        const auto boxes = AnswerBoxes({QMessageBox::Yes});
        Click(f->btnKeepAccount);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        ASSERT_EQ(boxes->Shown[0].Caption, GetLangString("MTWarn"));
    }
    // A posted stock-in at W1/P1: the part in lots of the quantities given, at the price.
    void PostStockIn(const QString& no, const QString& part, const QList<std::pair<QString, double>>& lots,
                     double price) {
        db.exec(QString("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,Operator) values "
                        "('%1','2024-06-01 08:00:00','2024-06-01 08:00:00','Administrator')")
                    .arg(no));
        int n = 1;
        for (const auto& [lot, qty] : lots)
            db.exec(QString("insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,"
                            "PositionCode,LotNO) values ('%1',%2,'%3',%4,%5,%6,'W1','P1','%7')")
                        .arg(no)
                        .arg(n++)
                        .arg(part)
                        .arg(price)
                        .arg(qty)
                        .arg(price * qty)
                        .arg(lot));
        TWindowPostingContext context(DM->Connection(), nullptr);
        QString error;
        ASSERT_TRUE(TPosting(context.Context()).KeepingAccount_RKD(no, error)) << error.toStdString();
    }
    QString Value(const QString& sql) { return db.scalar(sql).value_or("NULL"); }
    // Quantity|amount leaving (TranferQuantity is positive at the source) and the final stock of
    // the month row, 2 decimals.
    QString MonthRow(const QString& part, const QString& wh, const QString& pos) {
        return Value(QString("select concat_ws('|',round(TranferQuantity,2),round(TransferAmount,2),"
                             "round(FinalQuantity,2),round(FinalAmount,2)) from `202406` where PartNumber='%1' "
                             "and WarehouseCode='%2' and PositionCode='%3'")
                         .arg(part, wh, pos));
    }
};

} // namespace stockintest
