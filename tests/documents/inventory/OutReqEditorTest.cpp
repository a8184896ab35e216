// The out-request editor opened from the menu and from the out-request list: a department's
// request with required dates and the stock lock, entered, saved, posted and closed; the lock
// holding stock against an undrawn stock-out until the request is closed; the lines made for
// production orders; the stock on hand of all warehouses.

#include "OutReqFixture.h"

#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/VoucherGLForms.h"
#include "foundation/controls/TGridDateEditor.h"
#include "posting/CurrentPostingContext.h"
#include "posting/Posting.h"
#include "posting/PostingText.h"

#include <QDateEdit>
#include <QDialog>
#include <QPlainTextEdit>

#include <tuple>

namespace stockintest {
namespace out_req_editor_test {
namespace {

// The tests work the editors of the running main window by clicks and keystrokes, then compare the
// grid, the edit status and the rows in the database. An editor comes from the fixture's OpenNew,
// NewWithGoodsA or OpenRequest, or from the request list, and a document passes from desAdd
// through a save to desBrow before it is posted, and is posted before it is closed. The lock test
// also posts a stock-out directly through storage and posting, so the request's effect on another
// document shows. The production-order test puts a recording editor in place of the real one and
// reads back what it was asked for.
TEST_F(OutReq, ANewRequestIsEnteredSavedAndPosted) {
    TFrmOutReq* f = OpenNew();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nowStatus, TEditStatus::desAdd);
    TImpStringgrid* g = f->sgVoucherDetail;
    EXPECT_EQ(g->ColCount(), 32);
    // The tests address cells by the oqcol constants, so these must agree with the positions the
    // grid itself gives for the field names.
    EXPECT_EQ(g->ToColIndex("OutQuantity"), oqcol::OutQuantity);
    EXPECT_EQ(g->ToColIndex("RemainingQuantity"), oqcol::RemainingQuantity);
    EXPECT_EQ(g->ToColIndex("OUTMONO"), oqcol::MO);
    const QString no = f->EdtDjbh->text();
    f->edtDept->setText("D1 - Stores");
    ClickLockBox(f);
    ASSERT_TRUE(f->CheckBoxLockQOH->isChecked());

    // The fixture's picker answers A, and the picked line starts with quantity 1. Retyping gives
    // 10 x 2 = 20.00 for the amount, while the remaining quantity moves from 1 to 10.00 because
    // nothing has been drawn yet.
    PickThroughEllipsis(g, 1);
    EXPECT_EQ(g->Cells(rkdcol::PartNumber, 1), "A");
    EXPECT_EQ(g->Cells(rkdcol::Quantity, 1), "1.00");
    EXPECT_EQ(g->Cells(oqcol::RemainingQuantity, 1), "1");
    Retype(g, rkdcol::Quantity, 1, "10");
    Retype(g, rkdcol::UnitPrice, 1, "2");
    EXPECT_EQ(g->Cells(oqcol::RemainingQuantity, 1), "10.00") << "the remaining quantity follows the quantity";
    EXPECT_EQ(g->Cells(rkdcol::Amount, 1), "20.00");

    // The required date through the date control over its cell.
    QDateEdit* date = f->LimitDateEditor()->Editor();
    EXPECT_EQ(date->objectName(), "dtpLimitDate");
    ClickCell(g, oqcol::TimeLimit, 1);
    ASSERT_TRUE(WaitFor([date] { return date->isVisible(); }, 2000));
    EXPECT_EQ(date->date(), QDate::currentDate()) << "an empty cell shows today";
    EXPECT_EQ(g->Cells(oqcol::TimeLimit, 1), "") << "and stays empty";
    date->setFocus();
    // Each section is selected before its digits are typed, so the result does not depend on the
    // order in which the display format shows year, month and day.
    const std::pair<QDateTimeEdit::Section, const char*> typed[] = {
        {QDateTimeEdit::YearSection, "2026"}, {QDateTimeEdit::MonthSection, "03"}, {QDateTimeEdit::DaySection, "03"}};
    for (const auto& [section, text] : typed) {
        date->setSelectedSection(section);
        QTest::keyClicks(date, text);
    }
    EXPECT_EQ(g->Cells(oqcol::TimeLimit, 1), "2026-03-03");
    EXPECT_EQ(g->Col(), oqcol::TimeLimit) << "focus in the date control leaves the cursor on its cell";
    ClickCell(g, rkdcol::Memo, 1);
    // The wait runs the event loop, so hiding that is queued by the change of cell has happened
    // before the check.
    QTest::qWait(50);
    EXPECT_FALSE(date->isVisible()) << "hidden on the memo";

    // An empty text from Save means that no box appeared; the status and the stored rows then show
    // that the save really took place. With one line of 10 the head's totals equal the line's own
    // figures: 10 in all, 10 remaining, 0 out.
    EXPECT_EQ(Save(f), "");
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(db.rows("select OutReqDept,lockQOH,round(TotalQuantity,2),round(TotalRemainingQty,2),round(TotalOutQty,2) "
                      "from outreqhz where VoucherNO='" + no + "'"),
              (QList<QStringList>{{"D1", "1", "10.00", "10.00", "0.00"}}));
    EXPECT_EQ(db.rows("select PartNumber,round(Quantity,2),round(OutQuantity,2),round(RemainingQuantity,2),"
                      "date_format(TimeLimit,'%Y-%m-%d') from outreq where VoucherNO='" + no + "'"),
              (QList<QStringList>{{"A", "10.00", "0.00", "10.00", "2026-03-03"}}));

    EXPECT_FALSE(f->ToolButtonRed->isVisible()) << "a request is not reversed";
    Post(f);
    EXPECT_NE(f->LbKADate->text(), GetLangString("notka"));
    EXPECT_EQ(Value("select KeepingAccountDate is not null from outreqhz where VoucherNO='" + no + "'"), "1");
    EXPECT_FALSE(f->ToolButtonRed->isVisible());
    EXPECT_TRUE(f->ToolBtnCloseOrder->isVisible());
    EXPECT_TRUE(f->ToolBtnCloseOrder->isEnabled()) << "a posted request can be closed";
}

// One document is saved twice with opposite gaps: first a customer without a department, then a
// department without a customer. The second save also shows that the refusal left the document
// editable. The customer left empty is stored as NULL, and lockQOH is 0 because the box was not
// ticked.
TEST_F(OutReq, TheDepartmentIsRequiredAndTheCustomerIsNot) {
    TFrmOutReq* f = NewWithGoodsA("");
    ASSERT_NE(f, nullptr);
    f->edtCustomer->setText("C1 - Buyer");
    EXPECT_EQ(Save(f), GetLangString("DepartmentNOEmpty"));
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    // The form's own focusWidget is asked, which remembers the field even when the window is not
    // the active one.
    EXPECT_TRUE(WaitFor([f] { return f->focusWidget() == f->edtDept; }, 2000));
    EXPECT_EQ(Value("select count(*) from outreqhz"), "0");

    f->edtDept->setText("D1 - Stores");
    f->edtCustomer->clear();
    EXPECT_EQ(Save(f), "");
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(db.rows("select OutReqDept,CustomerNO is null,lockQOH from outreqhz"), (QList<QStringList>{{"D1", "1", "0"}}));
}

TEST_F(OutReq, ARequiredDateThatIsNoDateIsRefusedByItsLine) {
    TFrmOutReq* f = NewWithGoodsA("D1 - Stores");
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    TypeInCell(g, rkdcol::PartNumber, 2, "A");
    PressEnter(g);
    TypeInCell(g, oqcol::TimeLimit, 2, "soon");
    PressEnter(g);
    ASSERT_EQ(g->Cells(oqcol::TimeLimit, 2), "soon");
    EXPECT_EQ(Save(f), GetLangString("TimeLimitInvalid") + " Line NO: 2");
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(Value("select count(*) from outreqhz"), "0");
}

TEST_F(OutReq, TheStockOnHandIsThatOfAllWarehousesAlsoWhenShownAgain) {
    ShowQOH = 1;
    // The two positions lie in different warehouses, so 5 + 7 = 12.00 appears only if the sum is
    // not limited to one of them.
    SetStock("W1", "P1", 5);
    SetStock("W2", "C1", 7);
    TFrmOutReq* f = NewWithGoodsA("D1 - Stores");
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    EXPECT_EQ(g->Cells(rkdcol::QOH, 1), "12.00");
    const QString no = f->EdtDjbh->text();
    EXPECT_EQ(Save(f), "");
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    // The stock changes after the save, so the reload must add it up anew: 5 + 7 + 1 = 13.00,
    // where a figure kept from before would still read 12.00.
    SetStock("W2", "C2", 1);
    f->LoadVoucher(no);
    EXPECT_EQ(g->Cells(rkdcol::QOH, 1), "13.00") << "computed again when shown";
}

// A stock-out of 5 A typed from W1/P1 (drawn from no request), stored and posted as the
// stock-out editor does.
bool PostTypedStockOut(QString& error) {
    ACKD doc;
    doc.CKDHZ.VoucherNO = "O1";
    doc.CKDHZ.WarehouseOutDate = doc.CKDHZ.OperatDate = "2024-06-15 10:00:00";
    doc.CKDHZ._Operator = "Administrator";
    RecCKD line;
    std::tie(line.VoucherNO, line.No, line.PartNumber) = std::make_tuple(QString("O1"), 1, QString("A"));
    std::tie(line.Quantity, line.UnitPrice, line.Amount) = std::make_tuple(5.0, 1.0, 5.0);
    std::tie(line.WarehouseCode, line.PositionCode) = std::make_tuple(QString("W1"), QString("P1"));
    doc.CKDS.push_back(line);
    TDMStorage storage(*DM);
    QString saved;
    // The lock test calls this twice. The first call stores O1 and its posting is refused; the
    // second finds O1 present, skips the save and only posts it. When a save fails, its text is
    // handed on as the error.
    if (storage.IsVoucherExist(vtCKD, "O1", saved) != true && !storage.SaveCKD(doc, true, saved, false)) {
        error = saved;
        return false;
    }
    // The context is built anew on each call from the settings then in force, and the data module
    // is added to it before the posting object is made.
    TPostingContext context = PostingContextFromCurrentSettings(DM->Connection());
    context.DataModule = DM;
    TPosting posting(context);
    return posting.KeepingAccount_CKD("O1", error);
}

// With 12 on hand and 10 locked, 2 are free, so a stock-out of 5 is refused. Once the request is
// closed, the same stock-out posts against the full 12.
TEST_F(OutReq, ALockedRequestHoldsItsStockUntilItIsClosed) {
    // A position costed from its balance (no cost layers needed).
    db.exec("update hw set PriceMode=4 where WarehouseCode='W1' and PositionCode='P1'");
    SetStock("W1", "P1", 12);
    TFrmOutReq* f = NewWithGoodsA("D1 - Stores");
    ASSERT_NE(f, nullptr);
    const QString no = f->EdtDjbh->text();
    ClickLockBox(f);
    Retype(f->sgVoucherDetail, rkdcol::Quantity, 1, "10");
    ASSERT_EQ(Save(f), "");
    Post(f);
    ASSERT_NE(f->LbKADate->text(), GetLangString("notka"));

    QString error;
    EXPECT_FALSE(PostTypedStockOut(error));
    // The arguments are the line, the part, the stock on hand, the locked quantity and the
    // quantity asked for.
    EXPECT_EQ(error, FormatLang("lockexceedor", {1, "A", "12.00", "10.00", "5.00"}));

    bool asked = false;
    // The answer is arranged before the click, because the modal dialog runs its own event loop
    // and the click may not return until it is closed.
    WhenModal<QDialog>(
        [&asked](QDialog* d) {
            asked = true;
            auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            ASSERT_NE(memo, nullptr);
            memo->setFocus();
            QTest::keyClicks(memo, "issued elsewhere");
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        },
        QStringLiteral("FrmInputQuery"));
    Click(f->ToolBtnCloseOrder);
    // Waiting for the flag alone would not be enough: it is set before the memo is typed, while
    // the dialog is still open.
    ASSERT_TRUE(WaitFor([&asked] { return asked && !QApplication::activeModalWidget(); }, 5000));
    EXPECT_TRUE(f->ToolBtnCloseOrder->isChecked());
    EXPECT_EQ(db.rows("select `offset`,Memo from outreqhz where VoucherNO='" + no + "'"),
              (QList<QStringList>{{"1", "issued elsewhere"}}));
    EXPECT_TRUE(PostTypedStockOut(error)) << error.toStdString();
}

// A production-order editor until the production-order editor is built: it only tells how it
// was asked for.
struct TOpened {
    CMD Command = CMD::cmdNONE;
    QString VoucherNO;
    int Count = 0;
};
TOpened& Opened() {
    static TOpened opened;
    return opened;
}
class TProductionOrderStandIn : public TBaseVoucherForm {
public:
    TProductionOrderStandIn(CMD ACMD, const QString& ANO) : TBaseVoucherForm(vtSCDHD, ACMD, ANO) {
        // The new record is built in full before it is assigned, so the old Count is still read: 0
        // becomes 1 on the first opening.
        Opened() = {ACMD, ANO, Opened().Count + 1};
    }
    // Stores nothing and reports success.
    bool SaveVoucher() override { return true; }
};

TEST_F(OutReq, ALineForAProductionOrderKeepsItsGoodsAndOpensItsOrder) {
    StoreRequest("MO1");
    db.exec("insert into outreq (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity) values ('R1',2,'A',2,2)");
    TFrmOutReq* f = OpenRequest();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    ASSERT_EQ(f->EdtDjbh->text(), "R1");
    ASSERT_EQ(g->Cells(oqcol::MO, 1), "MO1");

    RegisterVoucherEditor("TFrmPROD", [](CMD c, const QString& no) { return new TProductionOrderStandIn(c, no); });
    Opened() = {};
    ClickCell(g, oqcol::MO, 1);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(oqcol::MO, 1).center());
    ASSERT_TRUE(WaitFor([] { return Opened().Count == 1; }, 5000));
    EXPECT_EQ(Opened().Command, CMD::cmdVIEW);
    EXPECT_EQ(Opened().VoucherNO, "MO1");
    for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
        if (auto* order = dynamic_cast<TProductionOrderStandIn*>(sub->widget())) order->Discard();
    RegisterVoucherEditor("TFrmPROD", nullptr);

    f->activateWindow();
    Click(f->ToolBtnEdit);
    ASSERT_EQ(f->nowStatus, TEditStatus::desEdit);
    // The cursor passes over the locked line's part cell, and stops on the other's.
    ClickCell(g, rkdcol::PartNumber, 1);
    EXPECT_NE(g->Col(), rkdcol::PartNumber);
    ClickCell(g, rkdcol::PartNumber, 2);
    EXPECT_EQ(g->Col(), rkdcol::PartNumber);
    // Merging leaves the locked line alone.
    f->Action_MergeDuplicateItem->trigger();
    // Rows without a part are skipped, so blank lines do not count. Had the two lines merged, a
    // single line of 10 + 2 = 12 would remain.
    QStringList lines;
    for (int r = 1; r < g->RowCount(); ++r)
        if (!g->Cells(rkdcol::PartNumber, r).isEmpty())
            lines << g->Cells(rkdcol::PartNumber, r) + "|" + g->Cells(rkdcol::Quantity, r) + "|" + g->Cells(oqcol::MO, r);
    EXPECT_EQ(lines, (QStringList{"A|10.00|MO1", "A|2.00|"}));
}

TEST_F(OutReq, TheListOpensNewAndStoredRequests) {
    StoreRequest();
    ClickMenuItem("crkgl", "cksqdgl");
    const auto lists = [] {
        QList<TFrmOutReqGL*> found;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* l = qobject_cast<TFrmOutReqGL*>(sub->widget())) found << l;
        return found;
    };
    ASSERT_TRUE(WaitFor([&] { return !lists().isEmpty(); }, 10000));
    TFrmOutReqGL* list = lists().front();
    // isHidden tells whether the button itself was hidden, regardless of whether its window is on
    // screen.
    ASSERT_FALSE(list->BtnNew->isHidden()) << "the editor is registered";
    QTest::mouseClick(list->BtnNew, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return Requests().size() == 1; }, 10000));
    EXPECT_EQ(Requests().front()->nowStatus, TEditStatus::desAdd);

    list->activateWindow();
    ASSERT_EQ(list->Query1.RecordCount(), 1);
    // The first column on screen is translated to its model index, so the click finds it even if
    // the columns have been reordered.
    const int col = list->DBGrid1->horizontalHeader()->logicalIndex(0);
    const QRect r = list->DBGrid1->visualRect(list->DBGrid1->model()->index(0, col));
    QTest::mouseClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    // The new, unsaved request stays open, so opening R1 must add a second editor instead of
    // reusing the first.
    ASSERT_TRUE(WaitFor([] { return Requests().size() == 2; }, 10000));
    QStringList shown;
    for (TFrmOutReq* e : Requests()) shown << e->EdtDjbh->text();
    EXPECT_TRUE(shown.contains("R1")) << shown.join(',').toStdString();
    for (TFrmOutReq* e : Requests()) e->Discard();
}

} // namespace

} // namespace out_req_editor_test
} // namespace stockintest
