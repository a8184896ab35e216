// The transfer editor opened from the menu: one source and one target in the head, goods typed
// and picked, the head checks, saving, posting and the question before a stored transfer along
// several paths is sent along the head's one.

#include "TransferFixture.h"

#include "datamodule/DMTitles.h"
#include "documents/inventory/StockColumns.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/language/Language.h"
#include "masterdata/TFrameSelector.h"

#include <QDateEdit>

namespace stockintest {
namespace transfer_editor_test {
namespace {

// Goods A and B typed, goods C picked through the part cell's ellipsis; saved, then posted:
// the stock leaves W1/P1 at its first-in cost and arrives at W2/P1 as a layer of its own, and
// C's batches go with it.
TEST_F(Transfer, ThreeLinesSavedAndPostedMoveStockLayersAndBatches) {
    PostStockIn("R1", "A", {{"RA", 5}}, 2);
    PostStockIn("R2", "B", {{"RB", 4}}, 1);
    PostStockIn("R3", "C", {{"L1", 3}, {"L2", 7}}, 2.5);
    TFrmMove* f = OpenNewTransfer();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->metaObject()->className(), QByteArray("TFrmMove"));
    EXPECT_EQ(f->sgVoucherDetail->ColCount(), 28);
    SetHead(f, "W1 - Main", "P1 - Shelf", "W2 - Cold", "P1 - Dock");
    TypePart(f, 1, "A");
    TypeQuantity(f, 1, "2");
    TypePart(f, 2, "B");
    TypeQuantity(f, 2, "3");

    RegisterSelectPartNumber([](QWidget*, bool multi, const QString&, QString& out) { out = multi ? "C," : "C"; });
    TImpStringgrid* g = f->sgVoucherDetail;
    PickThroughEllipsis(f, 3);
    ASSERT_EQ(g->Cells(f->Col(rkdcol::PartNumber), 3), "C");
    EXPECT_EQ(g->Cells(f->Col(rkdcol::Name), 3), "Cable");
    TypeQuantity(f, 3, "10");
    EXPECT_EQ(g->Cells(f->Col(rkdcol::QOH), 1), "5.00") << "the stock on hand at the source";
    EXPECT_EQ(g->Cells(f->Col(rkdcol::QOH), 3), "10.00");
    EXPECT_EQ(g->Cells(f->Col(rkdcol::Amount), 3), "25.00");

    EXPECT_EQ(Save(f), QStringList());
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    const QString no = f->EdtDjbh->text();
    EXPECT_EQ(no, "202406150001");
    // A's price is its last cost (2.00) since the stock-in.
    EXPECT_EQ(Value("select concat(round(TotalQuantity,2),'|',round(TotalAmount,2)) from dhdhz"), "15.00|32.00");
    EXPECT_EQ(Value("select group_concat(concat(NO,':',PartNumber,':',SourceWarehouse,'/',SourcePosition,'>',"
                    "TargetWarehouse,'/',TargetPosition,':',round(Quantity,2),':',round(SourceRemainingQuantity,2)) "
                    "order by NO) from dhd"),
              "1:A:W1/P1>W2/P1:2.00:5.00,2:B:W1/P1>W2/P1:3.00:4.00,3:C:W1/P1>W2/P1:10.00:10.00");

    Post(f);
    EXPECT_NE(Value("select KeepingAccountDate from dhdhz"), "NULL");
    EXPECT_EQ(f->lbKAName->text(), "Administrator");
    EXPECT_EQ(MonthRow("A", "W1", "P1"), "2.00|4.00|3.00|6.00");
    EXPECT_EQ(MonthRow("A", "W2", "P1"), "-2.00|-4.00|2.00|4.00");
    EXPECT_EQ(MonthRow("B", "W2", "P1"), "-3.00|-3.00|3.00|3.00");
    EXPECT_EQ(MonthRow("C", "W1", "P1"), "10.00|25.00|0.00|0.00");
    EXPECT_EQ(MonthRow("C", "W2", "P1"), "-10.00|-25.00|10.00|25.00");
    EXPECT_EQ(Value("select group_concat(concat(PartNumber,':',round(QuantityOut,2)) order by VoucherNO,NO) from rkd"),
              "A:2.00,B:3.00,C:3.00,C:7.00");
    // The posting gives each batch of C a line of its own.
    EXPECT_EQ(Value("select group_concat(concat(PartNumber,':',round(Quantity,2),':',round(QuantityOut,2),':',"
                    "LayerOpen) order by NO) from dhd"),
              "A:2.00:0.00:1,B:3.00:0.00:1,C:3.00:0.00:1,C:7.00:0.00:1");
    EXPECT_EQ(Value("select group_concat(concat(OutVoucherNO,'/',NO,'/',(select LotNo from kcmx where "
                    "kcmx.id=batchtrace.ID),':',round(Quantity,2),':',VoucherName) order by ID) from batchtrace"),
              no + "/3/L1:3.00:Move," + no + "/4/L2:7.00:Move");
}

struct HeadCase {
    const char *Src, *SrcPos, *Tgt, *TgtPos;
    const char* Refusal;  // the key shown, or none: saved
    const char* Focus;    // the head edit that takes the focus
};

// The head's checks in their order; only the first failing is shown. A position typed in
// another letter case is the same position.
TEST_F(Transfer, HeadChecksRefuseAnEmptyPlaceAndTheSamePlace) {
    const HeadCase cases[] = {
        {"", "P1 - Shelf", "W2 - Cold", "", "WarehouseNameEmpty", "edtSrcKF"},
        {"W1 - Main", "", "", "C1 - Rack", "PositionNameEmpty", "edtSrcHw"},
        {"W1 - Main", "P1 - Shelf", "W2 - Cold", "", "PositionNameEmpty", "edtTgtHW"},
        {"W1 - Main", "P1 - Shelf", "W1 - Main", "P1 - Shelf", "SamePositionNoTransfer", "edtSrcKF"},
        {"W1 - Main", "p1", "w1", "P1 - Shelf", "SamePositionNoTransfer", "edtSrcKF"},
        {"W1 - Main", "P1 - Shelf", "W1 - Main", "P2 - Bin", nullptr, nullptr},
    };
    for (const HeadCase& c : cases) {
        TFrmMove* f = OpenNewTransfer();
        ASSERT_NE(f, nullptr);
        TypePart(f, 1, "A");
        SetHead(f, c.Src, c.SrcPos, c.Tgt, c.TgtPos);
        const QStringList shown = Save(f);
        if (c.Refusal) {
            EXPECT_EQ(shown, QStringList{GetLangString(c.Refusal)}) << c.Src << c.SrcPos << c.Tgt << c.TgtPos;
            EXPECT_EQ(f->focusWidget() ? f->focusWidget()->objectName() : QString(), QLatin1String(c.Focus))
                << c.SrcPos;
            EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
            EXPECT_EQ(Value("select count(*) from dhd"), "0");
        } else {
            EXPECT_EQ(shown, QStringList());
            EXPECT_EQ(Value("select group_concat(concat(SourceWarehouse,'/',SourcePosition,'>',TargetWarehouse,'/',"
                            "TargetPosition)) from dhd"),
                      "W1/P1>W1/P2");
        }
        f->Discard();
        QApplication::processEvents();
    }
}

// A warehouse with one position fills its position; the source offers only the warehouses the
// operator may read, the target every warehouse.
TEST_F(Transfer, HeadSelectorsFillTheOnlyPositionAndTheSourceOffersReadableWarehouses) {
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W3','Spare')");
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W3','Q1','Corner')");
    db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1),(%1,'W2',0,0),"
                    "(%1,'W3',1,1)")
                .arg(CurrentUser.ID));
    DM->LoadWarehouse(true);
    DM->LoadPosition(true);
    DM->LoadWarehouseRights();
    TFrmMove* f = OpenNewTransfer();
    ASSERT_NE(f, nullptr);
    const std::pair<const char*, const char*> cases[] = {{"W3 - Spare", "Q1 - Corner"}, {"W1 - Main", ""}};
    for (const auto& [warehouse, position] : cases) {
        f->edtTgtHW->setText("old");
        f->edtTgtKF->setText(warehouse);
        f->edtTgtKF->OnSetValue(f->edtTgtKF);
        EXPECT_EQ(f->edtTgtHW->text(), QLatin1String(position)) << warehouse;
        f->edtSrcHw->setText("old");
        f->edtSrcKF->setText(warehouse);
        f->edtSrcKF->OnSetValue(f->edtSrcKF);
        EXPECT_EQ(f->edtSrcHw->text(), QLatin1String(position)) << warehouse;
    }

    const auto listed = [f](TSelectorEdit* edit) {
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, "W");
        QTest::qWait(700);
        QStringList codes;
        for (TFrameSelector* frame : f->findChildren<TFrameSelector*>()) {
            if (frame->FEdit != edit) continue;
            QAbstractItemModel* m = frame->DBGrid1->model();
            const int col = frame->DBGrid1->ToColumn("WarehouseCode")->Logical();
            for (int r = 0; m && r < m->rowCount(); ++r) codes << m->index(r, col).data().toString();
        }
        QTest::keyClick(edit, Qt::Key_Escape);
        return codes;
    };
    EXPECT_EQ(listed(f->edtSrcKF), (QStringList{"W1", "W3"}));
    EXPECT_EQ(listed(f->edtTgtKF), (QStringList{"W1", "W2", "W3"}));
    f->Discard();
}

// A stock row double-clicked in the goods picker gives the whole document its source and the
// line its quantity; the target stays as the operator set it.
TEST_F(Transfer, APickedStockRowSetsTheHeadSourceAndTheQuantity) {
    TFrmMove* f = OpenNewTransfer();
    ASSERT_NE(f, nullptr);
    SetHead(f, "", "", "W2 - Cold", "C1 - Rack");
    PickStockRowOfA();
    PickThroughEllipsis(f, 1);
    TImpStringgrid* g = f->sgVoucherDetail;
    EXPECT_EQ(f->edtSrcKF->text(), "W1 - Main");
    EXPECT_EQ(f->edtSrcHw->text(), "P2 - Bin");
    EXPECT_EQ(g->Cells(f->Col(rkdcol::Quantity), 1), "7.00");
    EXPECT_EQ(f->edtTgtKF->text(), "W2 - Cold");
    EXPECT_EQ(f->edtTgtHW->text(), "C1 - Rack");
    EXPECT_EQ(PickedPartNumber, "");
    f->Discard();
}

// Enter in a head edit goes on to the next control, never into the grid.
TEST_F(Transfer, EnterInAHeadEditMovesToTheNextControl) {
    TFrmMove* f = OpenNewTransfer();
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    (void)QTest::qWaitForWindowActive(f->window(), 1000);
    for (QWidget* w : std::initializer_list<QWidget*>{f->edtSrcKF, f->edtTgtHW, f->edtEE, f->dtpDate}) {
        w->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        EXPECT_NE(now, w) << w->objectName().toStdString();
        EXPECT_FALSE(now == f->sgVoucherDetail || f->sgVoucherDetail->isAncestorOf(now)) << w->objectName().toStdString();
    }
    f->Discard();
}

// The person who transfers is chosen in the head as the operator chooses: the name typed, the
// row the list then stands on taken with Enter, which goes on to the next head edit. The title
// stays and the number is stored with the transfer.
TEST_F(Transfer, TheTransferrerChosenWithEnterIsKeptAndStored) {
    db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D7','Yard')");
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E7','Kim','D7'),('E8','Lou','D7')");
    DM->LoadEE(true);
    TFrmMove* f = OpenNewTransfer();
    ASSERT_NE(f, nullptr);
    SetHead(f, "W1 - Main", "P1 - Shelf", "W2 - Cold", "P1 - Dock");
    TypePart(f, 1, "A");
    TypeQuantity(f, 1, "1");
    f->activateWindow();
    (void)QTest::qWaitForWindowActive(f->window(), 1000);
    QTest::mouseClick(f->edtEE, Qt::LeftButton);
    QTest::keyClicks(f->edtEE, "Lou");
    ASSERT_TRUE(QTest::qWaitFor([&] { return DM->EECDataSet.Filtered() && DM->EECDataSet.RecordCount() == 1; }, 3000));
    QTest::keyClick(f->edtEE, Qt::Key_Return);
    QApplication::processEvents();
    const QString lou = GetEmployeeTitl(*DM, "E8");
    EXPECT_EQ(f->edtEE->text(), lou);
    EXPECT_NE(QApplication::focusWidget(), f->edtEE);
    // Enter again goes on through the head; the title stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f->edtEE->text(), lou);
    const QString no = f->EdtDjbh->text();
    EXPECT_EQ(Save(f), QStringList());
    EXPECT_EQ(Value("select TransferistNO from dhdhz where VoucherNO='" + no + "'"), "E8");
    f->Discard();
}

// The person who transfers typed quickly and taken with Enter at once, before the list had
// narrowed: Enter takes the row the typed name or code stands for, and that employee is stored.
// A text that names nobody is refused with a message and stays in the edit, which keeps the
// focus.
TEST_F(Transfer, TheTransferrerTypedAndTakenAtOnceWithEnterIsTheOneStored) {
    db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D7','Yard')");
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E7','Kim','D7'),('E8','Lou','D7')");
    DM->LoadEE(true);
    const auto typeAndEnter = [](TFrmMove* f, const QString& typed) {
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f->window(), 1000);
        QTest::mouseClick(f->edtEE, Qt::LeftButton);
        QTest::keyClicks(f->edtEE, typed);
        QTest::keyClick(f->edtEE, Qt::Key_Return);
        QApplication::processEvents();
    };
    const std::pair<const char*, const char*> cases[] = {{"Lou", "E8"}, {"kim", "E7"}, {"e8", "E8"}};
    for (const auto& [typed, code] : cases) {
        TFrmMove* f = OpenNewTransfer();
        ASSERT_NE(f, nullptr);
        SetHead(f, "W1 - Main", "P1 - Shelf", "W2 - Cold", "P1 - Dock");
        TypePart(f, 1, "A");
        TypeQuantity(f, 1, "1");
        typeAndEnter(f, typed);
        EXPECT_EQ(f->edtEE->text(), GetEmployeeTitl(*DM, code)) << typed;
        EXPECT_NE(QApplication::focusWidget(), f->edtEE) << typed;
        const QString no = f->EdtDjbh->text();
        EXPECT_EQ(Save(f), QStringList()) << typed;
        EXPECT_EQ(Value("select TransferistNO from dhdhz where VoucherNO='" + no + "'"), code) << typed;
        f->Discard();
    }

    TFrmMove* f = OpenNewTransfer();
    ASSERT_NE(f, nullptr);
    const auto boxes = AnswerBoxes({QMessageBox::Ok});
    typeAndEnter(f, "Zed");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes->Shown.empty(); }, 3000));
    QApplication::processEvents();
    EXPECT_EQ(boxes->Shown[0].Text, FormatLangText(GetLangString("SelectorNoMatch"), {"Zed"}));
    EXPECT_EQ(f->edtEE->text(), "Zed");
    EXPECT_EQ(f->edtEE->window()->focusWidget(), f->edtEE);
    f->Discard();
}

// A stored transfer along two paths, kept in this editor after No to the style question: a
// save would send every line along the head's path, so it asks, and No changes nothing.
TEST_F(Transfer, SavingAMultiPathTransferInTheHeadEditorAsksFirst) {
    db.exec("insert into dhdhz (VoucherNO,TransferDate,OperatDate,Operator,TotalQuantity) values "
            "('T1','2024-06-10 08:00:00','2024-06-10 08:00:00','Administrator',3)");
    db.exec("insert into dhd (VoucherNO,NO,PartNumber,Quantity,SourceWarehouse,SourcePosition,TargetWarehouse,"
            "TargetPosition) values ('T1',1,'A',1,'W1','P1','W2','C1'),('T1',2,'B',2,'W1','P2','W2','C1')");
    const QString path = "select group_concat(concat(SourceWarehouse,'/',SourcePosition,'>',TargetWarehouse,'/',"
                         "TargetPosition) order by NO) from dhd";
    TFrmMove* f = nullptr;
    {
        const auto boxes = AnswerBoxes({QMessageBox::No, QMessageBox::No});
        f = OpenTransfer();
        ASSERT_NE(f, nullptr);
        Click(f->ToolBtnEdit);
        ASSERT_GE(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, GetLangString("djysct1"));
    }
    ASSERT_EQ(f->nowStatus, TEditStatus::desEdit);
    EXPECT_EQ(f->edtSrcHw->text(), "P1 - Shelf") << "the head shows the first line's path";
    EXPECT_EQ(Save(f, {QMessageBox::No}), QStringList{GetLangString("SaveHeadPathToLines")});
    EXPECT_EQ(f->nowStatus, TEditStatus::desEdit);
    EXPECT_EQ(Value(path), "W1/P1>W2/C1,W1/P2>W2/C1");
    EXPECT_EQ(Save(f, {QMessageBox::Yes}), QStringList{GetLangString("SaveHeadPathToLines")});
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Value(path), "W1/P1>W2/C1,W1/P1>W2/C1");
    f->Discard();
}

} // namespace

} // namespace transfer_editor_test
} // namespace stockintest
