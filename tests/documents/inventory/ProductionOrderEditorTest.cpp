// The production order editor opened from the menu and from its list: goods at their
// processing price, the remaining quantity following the quantity, due dates through the date
// control, save and post, the parent order opened for viewing.

#include "ProductionFixture.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/VoucherGLForms.h"

namespace stockintest {
namespace production_order_editor_test {
namespace {

TEST_F(Production, ANewOrderIsEnteredSavedAndPosted) {
    // Set before the editor opens, to show that this grid displays prices regardless.
    // Production::TearDown sets it back to 0 for the tests that follow.
    CurrentUser.HidePrice = 1;
    TFrmPROD* f = NewOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nowStatus, TEditStatus::desAdd);
    TImpStringgrid* g = f->sgVoucherDetail;
    ASSERT_EQ(g->ColCount(), 97);
    // The cells below are addressed by the scdcol constants, so these must agree with the grid's
    // own column names.
    EXPECT_EQ(g->ToColIndex("InQuantity"), scdcol::InQuantity);
    EXPECT_EQ(g->ToColIndex("RemainingQuantity"), scdcol::RemainingQuantity);
    EXPECT_TRUE(f->btnMorePO->isVisible());
    // The generators of a stored order are on the title panel too.
    for (QToolButton* b : {f->btnMRP, f->btnMOSPLIT, f->btnJobAssign}) EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(f->ToolButtonRed->isVisible()) << "a production order is not reversed";
    const QString no = f->EdtDjbh->text();
    f->edtDept->setText("D1 - Assembly");

    // Goods through the ellipsis take the processing price; prices are not masked here.
    PickThroughEllipsis(g, 1);
    EXPECT_EQ(g->Cells(rkdcol::PartNumber, 1), "X");
    EXPECT_EQ(g->Cells(rkdcol::UnitPrice, 1), "3.50");
    EXPECT_EQ(g->GetDisplayValue(rkdcol::UnitPrice, 1), "3.50") << "HidePrice masks nothing in this grid";
    EXPECT_EQ(g->GetDisplayValue(rkdcol::Amount, 1), "3.50");
    EXPECT_EQ(g->Cells(rkdcol::Quantity, 1), "1.00");
    EXPECT_EQ(g->Cells(scdcol::RemainingQuantity, 1), "") << "the automatic quantity is not copied";
    Retype(g, rkdcol::Quantity, 1, "8");
    EXPECT_EQ(g->Cells(scdcol::RemainingQuantity, 1), "8.00") << "the remaining quantity follows on leaving";
    // 8 at the processing price of 3.50 gives 28.00; the purchase price of 2.50 would have given
    // 20.00.
    EXPECT_EQ(g->Cells(rkdcol::Amount, 1), "28.00");

    // A second line with only the automatic quantity 1.
    Picked() = "Y";
    TypePart(g, 2, "Y");
    EXPECT_EQ(g->Cells(rkdcol::Quantity, 2), "1.00");
    EXPECT_EQ(g->Cells(rkdcol::UnitPrice, 2), "1.25");

    // The due date of the first line through the date control over its cell.
    QDateEdit* date = f->LimitDateEditor()->Editor();
    EXPECT_EQ(date->objectName(), "dtpLimitDate");
    PickDate(g, date, scdcol::TimeLimit, 1, QDate(2026, 4, 1));
    EXPECT_EQ(g->Cells(scdcol::TimeLimit, 1), "2026-04-01");
    // Moving to another cell takes the floating control off the grid; the short wait lets that
    // happen.
    ClickCell(g, scdcol::Memo, 1);
    QTest::qWait(50);
    EXPECT_FALSE(date->isVisible());

    EXPECT_EQ(Save(f), "");
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    // The totals are 8 + 1 = 9 pieces and 28.00 + 1.25 = 29.25. KeepingAccountDate is still null,
    // since saving does not post.
    EXPECT_EQ(db.rows("select PRODDept,round(TotalQuantity,2),round(TotalAmount,2),KeepingAccountDate is null "
                      "from productionorderhz where VoucherNO='" + no + "'"),
              (QList<QStringList>{{"D1", "9.00", "29.25", "1"}}));
    EXPECT_EQ(db.rows("select NO,PartNumber,round(Quantity,2),round(UnitPrice,2),round(RemainingQuantity,2),"
                      "ifnull(date_format(TimeLimit,'%Y-%m-%d'),'-') from productionorder where VoucherNO='" + no +
                      "' order by NO"),
              (QList<QStringList>{{"1", "X", "8.00", "3.50", "8.00", "2026-04-01"}, {"2", "Y", "1.00", "1.25", "0.00", "-"}}));

    Post(f);
    EXPECT_NE(f->LbKADate->text(), GetLangString("notka"));
    // Posting brings the remaining quantity of Y from 0.00 up to its quantity 1.00, while X keeps
    // 8.00, so the head's remaining total is 8 + 1 = 9.
    EXPECT_EQ(db.rows("select PartNumber,round(InQuantity,2),round(RemainingQuantity,2) from productionorder "
                      "where VoucherNO='" + no + "' order by NO"),
              (QList<QStringList>{{"X", "0.00", "8.00"}, {"Y", "0.00", "1.00"}}));
    EXPECT_EQ(Value("select round(TotalRemainingQty,2) from productionorderhz where VoucherNO='" + no + "'"), "9.00");
    EXPECT_TRUE(f->ToolBtnCloseOrder->isVisible());
    EXPECT_FALSE(f->ToolButtonRed->isVisible());
}

// The bad date is put on the second line so that the number in the message proves which line was
// meant; the first line has an empty date and is not complained of.
TEST_F(Production, ADateCellThatIsNoDateIsRefusedByItsLine) {
    TFrmPROD* f = NewOrder();
    ASSERT_NE(f, nullptr);
    f->edtDept->setText("D1 - Assembly");
    TImpStringgrid* g = f->sgVoucherDetail;
    TypePart(g, 1, "X");
    TypePart(g, 2, "Y");
    TypeInCell(g, scdcol::StartDate, 2, "soon");
    PressEnter(g);
    // The grid accepts the text as typed and the refusal comes only on saving. If the cell had
    // dropped it, the save below would prove nothing.
    ASSERT_EQ(g->Cells(scdcol::StartDate, 2), "soon");
    EXPECT_EQ(Save(f), GetLangString("StoredDateInvalid") + " Line NO: 2");
    // A refused save leaves the editor in add mode with the entry intact, and no head row is
    // written.
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(Value("select count(*) from productionorderhz"), "0");
}

// MO0 and MO1 carry the same dates and lines and differ in number and parent, so the test first
// asserts that MO1 is the one shown.
TEST_F(Production, TheParentButtonOpensTheParentForViewingAndNewClearsIt) {
    StoreOrder("MO0");
    StoreOrder("MO1", "MO0");
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "MO1");
    EXPECT_EQ(f->edtPDjbh->text(), "MO0");
    EXPECT_EQ(f->sgVoucherDetail->Cells(scdcol::TimeLimit, 1), "2026-03-01");
    QTest::mouseClick(f->btnOpenPMO, Qt::LeftButton);
    // The parent comes up in a second editor beside the first, which is told apart by its pointer.
    ASSERT_TRUE(WaitFor([] { return EditorsOf<TFrmPROD>().size() == 2; }, 10000));
    TFrmPROD* parent = nullptr;
    for (TFrmPROD* e : EditorsOf<TFrmPROD>())
        if (e != f) parent = e;
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->EdtDjbh->text(), "MO0");
    EXPECT_EQ(parent->nowStatus, TEditStatus::desBrow);
    // Closed here so that the count at the end can be exactly one.
    parent->Discard();

    f->activateWindow();
    Click(f->ToolBtnNew);
    EXPECT_EQ(f->edtPDjbh->text(), "") << "a new order has no parent";
    QTest::mouseClick(f->btnOpenPMO, Qt::LeftButton);
    // That nothing opens cannot be waited for as a condition, so an editor is given 200 ms to
    // appear before the count.
    QTest::qWait(200);
    EXPECT_EQ(EditorsOf<TFrmPROD>().size(), 1) << "nothing opens without a parent";
}

// MO0 is looked for because the editor already shows MO1: the number changes only if the choice
// made in the picker is really loaded.
TEST_F(Production, FindOpensTheOrderPickerAndShowsTheChoice) {
    StoreOrder("MO0");
    StoreOrder("MO1");
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "MO1");
    EXPECT_EQ(FindThroughPicker(f, "MO0"), "TFrmGetPRODGL");
    EXPECT_EQ(f->EdtDjbh->text(), "MO0");
}

TEST_F(Production, TheListOpensNewAndStoredOrders) {
    StoreOrder();
    ClickMenuItem("crkgl", "scdhdgl");
    // Looks the windows up afresh on each call, since the list appears some time after the menu
    // click.
    const auto lists = [] {
        QList<TFrmPRODGL*> found;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* l = qobject_cast<TFrmPRODGL*>(sub->widget())) found << l;
        return found;
    };
    ASSERT_TRUE(WaitFor([&] { return !lists().isEmpty(); }, 10000));
    TFrmPRODGL* list = lists().front();
    // isHidden() tells whether the button itself was hidden, whatever the state of the windows
    // around it.
    ASSERT_FALSE(list->BtnNew->isHidden()) << "the editor is registered";
    QTest::mouseClick(list->BtnNew, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return EditorsOf<TFrmPROD>().size() == 1; }, 10000));
    EXPECT_EQ(EditorsOf<TFrmPROD>().front()->nowStatus, TEditStatus::desAdd);

    list->activateWindow();
    // The new order opened above is not saved, so MO1 is still the only record and row 0 is
    // certain to be it.
    ASSERT_EQ(list->Query1.RecordCount(), 1);
    // The leftmost column on screen, which need not be column 0 of the model if the header has
    // been rearranged.
    const int col = list->DBGrid1->horizontalHeader()->logicalIndex(0);
    const QRect r = list->DBGrid1->visualRect(list->DBGrid1->model()->index(0, col));
    QTest::mouseClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    // The stored order gets an editor of its own and does not replace the unsaved one. The order
    // of the editors is not relied on, hence the search through all their numbers.
    ASSERT_TRUE(WaitFor([] { return EditorsOf<TFrmPROD>().size() == 2; }, 10000));
    QStringList shown;
    for (TFrmPROD* e : EditorsOf<TFrmPROD>()) shown << e->EdtDjbh->text();
    EXPECT_TRUE(shown.contains("MO1")) << shown.join(',').toStdString();
    for (TFrmPROD* e : EditorsOf<TFrmPROD>()) e->Discard();
}

} // namespace

} // namespace production_order_editor_test
} // namespace stockintest
