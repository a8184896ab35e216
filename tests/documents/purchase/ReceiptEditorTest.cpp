// The purchase receipt editor opened through the menu: a receipt typed, computed, saved and
// shown again; the head's checks; posting and reversal; a stored receipt whose lines lie in
// places the head cannot hold; prices hidden from the operator.

#include "ReceiptFixture.h"

#include "documents/framework/VoucherGLForms.h"
#include "documents/framework/VoucherOpener.h"
#include "posting/FifoLayers.h"

#include <QAction>

namespace purchasetest {
namespace receipt_editor_test {
namespace {

TEST_F(Receipt, ATypedReceiptIsComputedSavedAndShownAgain) {
    NewReceipt();
    // The number is kept because the later queries and the reopened form are checked against it.
    const QString no = f->EdtDjbh->text();
    EXPECT_FALSE(no.isEmpty());
    EXPECT_EQ(f->EdtPc->text(), no) << "the lot of a new receipt is its number";
    EXPECT_FALSE(f->chkProDate->isChecked());
    EXPECT_EQ(f->edtHw->text(), "P1 - Shelf") << "the warehouse's one position";

    // Lower case still finds the item, as the name Bolt shows. The line starts with quantity 1,
    // and its net price follows from the taxed one: 11.30 / 1.13 = 10.00, leaving 1.30 tax.
    EnterPart(1, "g1");
    const std::initializer_list<int> shown = {pincol::Quantity, pincol::TaxRate, pincol::TaxCostPrice,
                                              pincol::NoTaxCostPrice, pincol::DR, pincol::DA, pincol::NoTaxAmount,
                                              pincol::Tax, pincol::ActualAmount};
    EXPECT_EQ(Cells(1, shown), "1.00|0.13|11.30|10.00|100|0|10.00|1.30|11.30");
    EXPECT_EQ(g->Cells(pincol::Name, 1), "Bolt");
    EXPECT_EQ(g->RowCount(), 3) << "one empty row below";

    // The discount amount goes in while the quantity is still 1, so the next step shows that a
    // changed quantity keeps the amount and works out the rate again.
    Retype(g, pincol::DA, 1, "5");
    Retype(g, pincol::Quantity, 1, "10");
    // 10 x 11.30 = 113.00, less 5.00 gives 108.00. The rate paid is 108 / 113 = 95.58 percent, the
    // net amount 108 / 1.13 = 95.58 and the tax 108.00 - 95.58 = 12.42.
    EXPECT_EQ(Cells(1, shown), "10.00|0.13|11.30|10.00|95.58|5.00|95.58|12.42|108.00");
    QStringList totals;
    for (int c : {pincol::Quantity, pincol::DA, pincol::NoTaxAmount, pincol::Tax, pincol::ActualAmount})
        totals << f->sgTotal->Cells(c, 0);
    EXPECT_EQ(totals.join('|'), "10.00|5.00|95.58|12.42|108.00");

    // A fixed date and time, seconds included, lets the stored head be compared as exact text.
    f->dtpDate->setDate(QDate(2024, 6, 14));
    f->dtpTime->setTime(QTime(9, 30, 15));
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Value("select concat(SupplierNO,'|',round(TotalAmount,2),'|',WarehouseInDate) from pur_inhz where "
                    "VoucherNO='" + no + "'"),
              "S1|108.00|2024-06-14 09:30:15");
    // concat_ws leaves out nulls, so the production date goes through ifnull to stay visible in
    // the result. It is null because its check box was left off, and the lot equals the receipt
    // number.
    EXPECT_EQ(Value("select concat_ws('|',round(Quantity,2),round(TaxCostPrice,2),round(NoTaxCostPrice,2),round(DR,2),"
                    "round(DA,2),round(NoTaxAmount,2),round(Tax,2),round(ActualAmount,2),WarehouseCode,PositionCode,"
                    "LotNO,ifnull(ProductionDate,'NULL')) from pur_in where VoucherNO='" + no + "'"),
              "10.00|11.30|10.00|95.58|5.00|95.58|12.42|108.00|W1|P1|" + no + "|NULL");

    // Discounts shown as the percentage taken off: the stored rate paid stays.
    bdrat = true;
    // The form is discarded and opened again, so what is checked next was read back from the
    // database. The flag is set before the opening so that the new form shows its rates that way.
    f->Discard();
    f = OpenReceipt();
    ASSERT_NE(f, nullptr);
    g = f->sgVoucherDetail;
    EXPECT_EQ(f->EdtDjbh->text(), no);
    // 100 - 95.58 = 4.42 is taken off. Only the display turns round, and the query below still
    // finds 95.58.
    EXPECT_EQ(g->Cells(pincol::DR, 1), "4.42");
    EXPECT_EQ(f->edtGfdw->text(), "S1 - Acme");
    EXPECT_EQ(f->dtpTime->time(), QTime(9, 30, 15));
    EXPECT_EQ(Value("select round(DR,2) from pur_in"), "95.58");
    bdrat = false;
}

TEST_F(Receipt, TheHeadChecksAndTheWritersRefusalStoreNothingAndKeepTheRows) {
    NewReceipt();
    // The exchange rate takes number keys only.
    QTest::keyClicks(f->edtExchangeRate, "7a.5");
    // The letter is dropped with a single beep, while the digits and the point pass.
    EXPECT_EQ(f->edtExchangeRate->text(), "7.5");
    EXPECT_EQ(beeps, 1);
    EnterPart(1, "G1");
    // Blanks name no supplier.
    f->edtGfdw->setText("   ");
    // An empty list alone does not prove a refusal, since a successful save gives one too. The
    // supplier complaint comes as a balloon on the field, and the status still being desAdd shows
    // that nothing was saved.
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(BalloonTextOn(f->edtGfdw), GetLangString("SupplierNoEmpty"));
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);

    f->edtGfdw->setText("S1 - Acme");
    f->edtKF->setText(" ");
    // Unlike the supplier, a missing warehouse or position is reported in a box. Each field is put
    // right before the next is blanked, so one check answers at a time.
    EXPECT_EQ(Save(), QStringList{GetLangString("WarehouseNameEmpty")});
    f->edtKF->setText("W1 - Main");
    f->edtHw->clear();
    EXPECT_EQ(Save(), QStringList{GetLangString("PositionNameEmpty")});
    f->edtHw->setText("P1 - Shelf");

    // The goods item is blocked meanwhile: the writer's refusal in a box.
    db.exec("update wz set block=1 where PartNumber='G1'");
    // The update went straight to the table, so the goods are loaded again before the save.
    DM->LoadWz(true);
    const QStringList refused = Save();
    ASSERT_EQ(refused.size(), 1);
    // Only the text before the placeholder is compared. The part number is looked for separately.
    EXPECT_TRUE(refused[0].startsWith(GetLangString("itemblocked").section("%s", 0, 0))) << refused[0].toStdString();
    EXPECT_TRUE(refused[0].contains("G1")) << refused[0].toStdString();
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(g->Cells(pincol::PartNumber, 1), "G1");
    // Three rows are the heading, the typed line and the empty one.
    EXPECT_EQ(g->RowCount(), 3) << "the rows stay, an empty row appended";
    // Head and lines are both counted, so a save that stopped halfway would show up.
    EXPECT_EQ(Value("select count(*) from pur_inhz"), "0");
    EXPECT_EQ(Value("select count(*) from pur_in"), "0");
}

TEST_F(Receipt, WithoutTheEntryRightTheOpenerRefuses) {
    CurrentUser.PIBill = 0;
    QString text;
    // The answer is prepared before the opener runs, because the refusal box appears during that
    // call. The right is given back before the checks.
    const auto answer = AnswerBox(&text);
    OpenVoucherForm(vtCGRKD, CMD::cmdNONE, QString(), true);
    CurrentUser.PIBill = 1;
    EXPECT_EQ(text, GetLangString("NoRightPlsContactAdmin"));
    EXPECT_TRUE(EditorsOf<R>().isEmpty());
}

TEST_F(Receipt, PostingStocksTheLineAndTheReversalTakesItBack) {
    StoreR1();
    db.exec("update wz set PickMode=1 where PartNumber='G1'");
    DM->LoadWz(true);
    f = OpenReceipt();
    ASSERT_NE(f, nullptr);
    g = f->sgVoucherDetail;
    ASSERT_EQ(f->EdtDjbh->text(), "R1");
    Post();
    EXPECT_NE(Value("select ifnull(KAName,'') from pur_inhz where VoucherNO='R1'"), "");
    // The query text is kept because it is read twice, after the posting and after the reversal's
    // posting. The table is the one for the receipt's month, June 2024.
    const QString month = "select concat_ws('|',round(InStockingQuantity,2),round(InStockingAmount,2),"
                          "round(FinalQuantity,2)) from `202406` where PartNumber='G1' and WarehouseCode='W1' and "
                          "PositionCode='P1'";
    EXPECT_EQ(Value(month), "10.00|95.58|10.00");
    {
        auto& c = DM->Connection();
        c.StartTransaction();
        const auto layer = posting::FindOpenLayer(c, "G1", "W1", "P1");
        // The rollback comes before the assertion, which would leave the test at once and the
        // transaction open.
        c.Rollback();
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->TableName + layer->VoucherNo, "pur_inR1");
        // The layer costs the net amount after discount over the quantity, 95.58 / 10 = 9.558, and
        // not the line's net price of 10.00.
        EXPECT_NEAR(layer->UnitPrice, 9.558, 1e-9);
    }
    EXPECT_EQ(Value("select concat(LotNo,'|',round(Quantity,2)) from kcmx"), "L1|10.00");

    {
        // No answers are prepared because no box is expected. The failure message reads the first
        // box only when the check fails, so the list then has one.
        const auto boxes = AnswerBoxes({});
        Click(f->ToolButtonRed);
        EXPECT_TRUE(boxes->Shown.empty()) << boxes->Shown.front().Text.toStdString();
    }
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    const QString b = f->EdtDjbh->text();
    ASSERT_NE(b, "R1");
    EXPECT_EQ(f->TitleFontColor(), QColor(Qt::red));
    EXPECT_EQ(Value("select concat_ws('|',OffsetedVoucherNO,Memo,left(WarehouseInDate,16),round(TotalAmount,2)) from "
                    "pur_inhz where VoucherNO='" + b + "'"),
              "R1|R1|2024-06-15 10:00|-108.00");
    // Quantity and amounts change sign while the unit prices stay positive: -10 x 11.30 + 5.00 =
    // -108.00.
    EXPECT_EQ(Value("select concat_ws('|',round(Quantity,2),round(DA,2),round(NoTaxAmount,2),round(Tax,2),"
                    "round(ActualAmount,2),round(TaxCostPrice,2),round(NoTaxCostPrice,2)) from pur_in where "
                    "VoucherNO='" + b + "'"),
              "-10.00|-5.00|-95.58|-12.42|-108.00|11.30|10.00");
    // The form now shows the reversal, so this posts the new voucher and not R1. Its negative
    // quantity lowers the month's receipts themselves, which is why all three figures return to
    // zero.
    Post();
    EXPECT_EQ(Value(month), "0.00|0.00|0.00") << "the reversal's posting returns the month row to zero";

    // Going back to R1 allows a second reversal to be tried. It is refused because one exists, and
    // the count stays at two vouchers.
    Click(f->ToolBtnPrior);
    ASSERT_EQ(f->EdtDjbh->text(), "R1");
    {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolButtonRed);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, GetLangString("offsetexists"));
    }
    EXPECT_EQ(Value("select count(*) from pur_inhz"), "2");
}

TEST_F(Receipt, ARefusedReversalIsUndoneAndTheOriginalShown) {
    StoreR1();
    f = OpenReceipt();
    ASSERT_NE(f, nullptr);
    // R1 is posted while the item is still free. The block comes afterwards, so it is the reversal
    // that meets it.
    Post();
    db.exec("update wz set block=1 where PartNumber='G1'");
    DM->LoadWz(true);
    {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolButtonRed);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_TRUE(boxes->Shown[0].Text.contains("G1")) << boxes->Shown[0].Text.toStdString();
    }
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(f->EdtDjbh->text(), "R1");
    EXPECT_EQ(f->sgVoucherDetail->Cells(pincol::Quantity, 1), "10.00");
    // One head means the refused reversal left no voucher behind.
    EXPECT_EQ(Value("select count(*) from pur_inhz"), "1");
}

// A stored receipt with lines in two places, kept here after No to the style question: a
// save would move every line to the head's place, so it asks first (No preselected).
TEST_F(Receipt, SavingLinesOfSeveralPlacesThroughTheHeadAsksFirst) {
    // The second line, G3, lies at W2/P2, while the head can name only one place.
    StoreR1(true);
    const QString lines = "select group_concat(concat_ws('/',PartNumber,WarehouseCode,PositionCode,round(Quantity,2)) "
                          "order by NO) from pur_in";
    const QString before = Value(lines);
    ASSERT_EQ(before, "G1/W1/P1/10.00,G3/W2/P2/1.00");
    {
        const auto boxes = AnswerBoxes({QMessageBox::No, QMessageBox::No, QMessageBox::No});
        f = OpenReceipt();
        ASSERT_NE(f, nullptr);
        g = f->sgVoucherDetail;
        Click(f->ToolBtnEdit);
    }
    ASSERT_EQ(f->nowStatus, TEditStatus::desEdit);
    EXPECT_EQ(f->edtKF->text(), "W1 - Main") << "the first line's place in the head";
    Retype(g, pincol::Quantity, 1, "12");
    TShownBox question;
    {
        const auto boxes = AnswerBoxes({QMessageBox::No, QMessageBox::No});
        Click(f->ToolBtnSave);
        ASSERT_FALSE(boxes->Shown.empty());
        // The last box shown is the one examined, in case another comes before it. It is copied
        // out because the recorder ends with this block.
        question = boxes->Shown.back();
    }
    EXPECT_EQ(question.Text, GetLangString("SaveHeadPlaceToLines"));
    EXPECT_EQ(question.Default, QMessageBox::No);
    EXPECT_EQ(f->nowStatus, TEditStatus::desEdit);
    EXPECT_EQ(Value(lines), before) << "No stores nothing";

    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes});
        Click(f->ToolBtnSave);
    }
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    // G3 moves from W2/P2 to W1/P1, and the quantity of 12 typed before the refused save is stored
    // as well, so No had kept the edit in the form.
    EXPECT_EQ(Value(lines), "G1/W1/P1/12.00,G3/W1/P1/1.00") << "Yes stores every line at the head's place";
}

TEST_F(Receipt, HiddenPricesShowStarsAndCannotBeTyped) {
    StoreR1();
    // The setting is made before the form opens, and every column of the line is then checked for
    // being masked or not.
    CurrentUser.HidePrice = 1;
    f = OpenReceipt();
    ASSERT_NE(f, nullptr);
    g = f->sgVoucherDetail;
    for (int c = 0; c < pincol::Count; ++c) {
        const bool masked = (c >= 16 && c <= 18) || (c >= 22 && c <= 24);
        const QString shown = g->GetDisplayValue(c, 1);
        if (masked) {
            EXPECT_TRUE(g->Columns()->Items(c)->ReadOnly()) << c;
            // An empty text would equal a string of zero stars, so emptiness is ruled out first.
            // The other branch excludes empty cells for the same reason.
            EXPECT_FALSE(shown.isEmpty()) << c;
            EXPECT_EQ(shown, QString(shown.size(), '*')) << c;
        } else {
            EXPECT_FALSE(!shown.isEmpty() && shown == QString(shown.size(), '*')) << c;
        }
    }
    EXPECT_EQ(f->lbRemainAmount->echoMode(), QLineEdit::Password);
}

} // namespace

} // namespace receipt_editor_test
} // namespace purchasetest

namespace purchasetest {
namespace receipt_editor_test {
namespace {

// The list's New and Edit open the receipt editor.
TEST_F(Receipt, TheListsNewAndEditOpenTheEditor) {
    StoreR1();
    ClickMenuItem("crkgl", "cgrkdgl");
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<TFrmPur_inGL>().isEmpty(); }, 10000));
    QApplication::processEvents();
    TFrmPur_inGL* list = EditorsOf<TFrmPur_inGL>().front();
    QTest::mouseClick(list->BtnNew, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<R>().isEmpty(); }, 10000));
    f = EditorsOf<R>().front();
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(f->EdtPc->text(), f->EdtDjbh->text());
    f->Discard();
    // The first editor must be gone before Edit is clicked, or the wait below could be satisfied
    // by the old form. Clearing the pointer keeps it from being used after the discard.
    f = nullptr;
    QApplication::processEvents();

    list->activateWindow();
    QTest::mouseClick(list->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<R>().isEmpty(); }, 10000));
    f = EditorsOf<R>().front();
    // Edit opens the stored receipt, where New had started one with its own number as the lot.
    EXPECT_EQ(f->EdtDjbh->text(), "R1");
    EXPECT_EQ(f->sgVoucherDetail->Cells(pincol::ActualAmount, 1), "108.00");
}

} // namespace

} // namespace receipt_editor_test
} // namespace purchasetest
