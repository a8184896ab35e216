// The stock-in editor opened from the menu: paging through the stored stock-ins, entering a
// new one by keys and saving it.

#include "StockInFixture.h"
#include "tests/support/HangWatchdog.h"

#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"

#include "documents/inventory/StockColumns.h"
#include "platform/ui/BalloonTip.h"

#include <QAction>
#include <QLabel>

#include <QLineEdit>

namespace stockintest {
namespace stock_in_editor_test {
namespace {

TEST_F(StockIn, MenuShowsTheNewestAndNavigationFollowsTheTable) {
    StoreStockIn("IN1", "2024-01-01 08:00:00");
    StoreStockIn("IN2", "2024-01-02 08:00:00");
    StoreStockIn("IN3", "2024-01-03 08:00:00");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EdtDjbh->text(), "IN3");
    EXPECT_TRUE(f->Action_Top->isEnabled());
    EXPECT_TRUE(f->Action_Prior->isEnabled());
    EXPECT_FALSE(f->Action_Next->isEnabled());
    EXPECT_FALSE(f->Action_Bottom->isEnabled());

    struct Step {
        QToolButton* button;
        const char* shown;
        bool top, prior, next, bottom;
    };
    const Step steps[] = {
        {f->ToolBtnPrior, "IN2", true, true, true, true},
        {f->ToolBtnTop, "IN1", false, false, true, true},
        {f->ToolBtnNext, "IN2", true, true, true, true},
        {f->ToolBtnNext, "IN3", true, true, false, false},
        {f->ToolBtnTop, "IN1", false, false, true, true},
    };
    for (const Step& s : steps) {
        Click(s.button);
        EXPECT_EQ(f->EdtDjbh->text(), QLatin1String(s.shown));
        EXPECT_EQ(f->Action_Top->isEnabled(), s.top) << s.shown;
        EXPECT_EQ(f->Action_Prior->isEnabled(), s.prior) << s.shown;
        EXPECT_EQ(f->Action_Next->isEnabled(), s.next) << s.shown;
        EXPECT_EQ(f->Action_Bottom->isEnabled(), s.bottom) << s.shown;
    }
    // Prior on the first reloads it: a line changed meanwhile on another workstation shows.
    db.exec("update rkd set Memo='changed' where VoucherNO='IN1'");
    f->Action_Prior->setEnabled(true);
    Click(f->ToolBtnPrior);
    EXPECT_EQ(f->EdtDjbh->text(), "IN1");
    EXPECT_EQ(f->sgVoucherDetail->GetValue("Memo", 1), "changed");
}

// A stock-in has no order closing: its button is not on the tool bar at all (neither grey nor
// a gap), while the reversal it has stays; switching an action shows or hides its button.
TEST_F(StockIn, CommandsTheKindLacksLeaveNoButton) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(f->ToolBtnCloseOrder->isVisible());
    EXPECT_TRUE(f->ToolButtonRed->isVisible());
    EXPECT_TRUE(f->ToolBtnNew->isVisible());
    f->Action_red->setVisible(false);
    QApplication::processEvents();
    EXPECT_FALSE(f->ToolButtonRed->isVisible());
    f->Action_CloseOrder->setVisible(true);
    QApplication::processEvents();
    EXPECT_TRUE(f->ToolBtnCloseOrder->isVisible());
}

TEST_F(StockIn, AnEmptyKindLeavesTopAndPriorEnabled) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EdtDjbh->text(), "");
    EXPECT_TRUE(f->Action_Top->isEnabled());
    EXPECT_TRUE(f->Action_Prior->isEnabled());
    EXPECT_FALSE(f->Action_Next->isEnabled());
    EXPECT_FALSE(f->Action_Bottom->isEnabled());
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
}

// A document deleted meanwhile elsewhere: the load finds nothing and the editor keeps the
// record of what it shows, so the commands still act on that number.
TEST_F(StockIn, ALoadThatFindsNothingKeepsTheShownDocument) {
    StoreStockIn("IN1", "2024-01-01 08:00:00");
    StoreStockIn("IN2", "2024-01-02 08:00:00");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->GetVoucherNO(), "IN2");
    db.exec("delete from rkd");
    db.exec("delete from rkdhz");
    Click(f->ToolBtnTop);
    EXPECT_EQ(f->EdtDjbh->text(), "IN2");
    EXPECT_EQ(f->GetVoucherNO(), "IN2");
    EXPECT_EQ(f->Records.rkd.RKDS.size(), 1u);
}

// A quote in a document number cannot break the attachment count: the stored document's
// attachment is counted.
TEST_F(StockIn, TheAttachmentCountTakesANumberWithAQuote) {
    StoreStockIn("IN\"1", "2024-01-01 08:00:00");
    db.exec("insert into attachments_voucher (TableName,VoucherNO,FileName,FileBody,FileMd5) values "
            "('rkdhz','IN\"1','note.pdf','note',md5('note'))");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EdtDjbh->text(), "IN\"1");
    EXPECT_EQ(f->Action_Attachment->text(), FormatLangText(GetLangString("attach"), {1}));
}

TEST_F(StockIn, NewProposesTheNumberAndSavesTheTypedLines) {
    AutoVoucherFormats["RKD"].AutoVoucherNO = 1;
    AutoVoucherFormats["RKD"].AutoVoucherSNLen = 4;
    DateFollowsClock = false;
    BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(f->EdtDjbh->text(), "202406150001");
    EXPECT_EQ(f->EdtPc->text(), "202406150001");
    EXPECT_EQ(f->lbKAName->text(), GetLangString("notka"));
    EXPECT_EQ(f->LbKADate->text(), GetLangString("notka"));
    EXPECT_EQ(f->sgTotal->Cells(1, 0), GetLangString("Total") + "(1)");

    f->edtKF->setText("W1 - Main");
    f->edtHw->setText("P1 - Shelf");
    TImpStringgrid* g = f->sgVoucherDetail;
    TypeInCell(g, 1, 1, "A");
    PressEnter(g);
    EXPECT_EQ(g->Cells(2, 1), "Bolt");
    EXPECT_EQ(g->Cells(15, 1), "2.50");
    TypeInCell(g, 1, 2, "B");
    PressEnter(g);
    EXPECT_EQ(g->Col(), 13) << "Enter goes on to the quantity";
    g->InplaceEditor()->selectAll();
    QTest::keyClicks(g->InplaceEditor(), "3");
    PressEnter(g);
    EXPECT_EQ(g->RowCount(), 4) << "the grid ends with an empty row";
    QString refusal;
    const auto answerRefusal = AnswerBox(&refusal);
    Click(f->ToolBtnSave);
    EXPECT_EQ(refusal, "");

    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(g->RowCount(), 3) << "the trailing empty row is dropped";
    tarvik::mysql::TMyQuery hz(DM->dmglobal);
    hz.Open("select TotalQuantity, LotNO from rkdhz join rkd using (VoucherNO) where VoucherNO='202406150001' "
            "order by NO");
    ASSERT_EQ(hz.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(hz.Value(0, 0).AsFloat(), 4);
    EXPECT_EQ(hz.Value(0, 1).AsString(), "202406150001");
    tarvik::mysql::TMyQuery lines(DM->dmglobal);
    lines.Open("select NO, PartNumber, Quantity, UnitPrice from rkd where VoucherNO='202406150001' order by NO");
    ASSERT_EQ(lines.RecordCount(), 2);
    EXPECT_EQ(lines.Value(0, 1).AsString(), "A");
    EXPECT_DOUBLE_EQ(lines.Value(0, 2).AsFloat(), 1);
    EXPECT_DOUBLE_EQ(lines.Value(0, 3).AsFloat(), 2.5);
    EXPECT_EQ(lines.Value(1, 0).AsInteger(), 2);
    EXPECT_EQ(lines.Value(1, 1).AsString(), "B");
    EXPECT_DOUBLE_EQ(lines.Value(1, 2).AsFloat(), 3);
}

// A quantity typed with more decimal places than the editor shows is not refused: leaving the
// cell writes it with the places the editor shows, so the operator sees before saving the
// number that is stored, and the line stores exactly that.
TEST_F(StockIn, AQuantityWithMorePlacesThanShownIsStoredAsTheCellShowsIt) {
    const char* const typed[] = {"1.23456789", "3.333333333333", "0.125", "2.5e-1", "7"};
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    ASSERT_EQ(f->nowStatus, TEditStatus::desAdd);
    f->edtKF->setText("W1 - Main");
    f->edtHw->setText("P1 - Shelf");
    TImpStringgrid* g = f->sgVoucherDetail;
    QStringList shown;
    for (int i = 0; i < int(std::size(typed)); ++i) {
        const int row = i + 1;
        TypeInCell(g, 1, row, "A");
        PressEnter(g);
        ASSERT_EQ(g->Col(), 13) << typed[i];
        g->InplaceEditor()->selectAll();
        QTest::keyClicks(g->InplaceEditor(), typed[i]);
        PressEnter(g);
        shown << FormatFloatN(StringToFloatSkipping(typed[i]), FormatQtyFloat);
        EXPECT_EQ(g->Cells(13, row), shown.last()) << typed[i];
    }
    QString refusal;
    const auto answerRefusal = AnswerBox(&refusal);
    Click(f->ToolBtnSave);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    tarvik::mysql::TMyQuery lines(DM->dmglobal);
    lines.Open("select Quantity from rkd order by NO");
    ASSERT_EQ(lines.RecordCount(), int(std::size(typed)));
    for (int i = 0; i < int(std::size(typed)); ++i)
        EXPECT_DOUBLE_EQ(lines.Value(i, 0).AsFloat(), StringToFloatSkipping(shown[i])) << typed[i];
}

TEST_F(StockIn, SaveRefusesAnEmptyNumberAndADocumentWithoutGoods) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    f->edtKF->setText("W1 - Main");
    f->edtHw->setText("P1 - Shelf");
    f->EdtDjbh->clear();
    TImpStringgrid* g = f->sgVoucherDetail;
    TypeInCell(g, 1, 1, "A");
    PressEnter(g);
    Click(f->ToolBtnSave);
    EXPECT_EQ(BalloonTextOn(f->EdtDjbh), GetLangString("VoucherNOEmpty"));
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(DM->GetRecCount("rkd"), 0u);

    f->EdtDjbh->setText("IN9");
    g->SetCells(1, 1, QString());
    QString text;
    const auto answerText = AnswerBox(&text);
    Click(f->ToolBtnSave);
    EXPECT_EQ(text, GetLangString("RowEmpty"));
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(DM->GetRecCount("rkdhz"), 0u);
}

} // namespace

} // namespace stock_in_editor_test
} // namespace stockintest

namespace stockintest {
namespace stock_in_editor_test {
namespace {

// The quantity cell refuses what is no number, in the cell and with a word in the balloon at
// its editor: the cursor stays until the number is mended. A refusal that came back on every
// focus change would hang the window: the watchdog fails the test then.
TEST_F(StockInNew, TheQuantityCellRefusesWhatIsNoNumberWithAMessage) {
    const HangWatchdog watchdog("the refusing cell hangs the window");
    OpenNew();
    TypeInCell(g, rkdcol::PartNumber, 1, "A");
    PressEnter(g);
    QApplication::processEvents();
    ASSERT_EQ(g->Cells(rkdcol::Name, 1), "Bolt");
    const auto balloon = [] {
        QWidget* b = tarvik::ui::ActiveBalloonTip();
        auto* text = b ? b->findChild<QLabel*>(QStringLiteral("Text")) : nullptr;
        return text ? text->text() : QString();
    };
    ClickCell(g, rkdcol::Quantity, 1);
    TImpGridInplaceEdit* e = g->InplaceEditor();
    ASSERT_TRUE(e && e->isVisible());
    e->selectAll();
    QTest::keyClicks(e, "2.5.5");
    QTest::keyClick(e, Qt::Key_Tab);
    QTest::qWait(200);
    EXPECT_EQ(g->Col(), rkdcol::Quantity) << "the cursor stays";
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(g->Cells(rkdcol::Quantity, 1), "2.5.5");
    EXPECT_EQ(balloon(), GetLangString("InvalidNumber").arg("2.5.5"));
    QTest::keyClick(e, Qt::Key_X);
    EXPECT_EQ(e->text(), "2.5.5");
    EXPECT_EQ(balloon(), GetLangString("InvalidNumber").arg("2.5.5x"));

    e->selectAll();
    QTest::keyClicks(e, "3");
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(g->Col(), rkdcol::Quantity);
    EXPECT_EQ(g->Cells(rkdcol::Quantity, 1), "3.00");
    EXPECT_EQ(g->Cells(rkdcol::Amount, 1), "7.50");
}

} // namespace

} // namespace stock_in_editor_test
} // namespace stockintest
