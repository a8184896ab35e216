// The pickers: the editors' find through the stock-in picker, double click and select,
// cancel, an empty list, a kind without a picker, and what each picker hides.

#include "VoucherListFixture.h"

namespace listtest {
namespace voucher_picker_test {
namespace {

using VoucherPicker = VoucherList;

// Double-clicks the row of the number in a picker.
void DoubleClickRow(TBaseVoucherGLForm* p, const QString& no) {
    for (int i = 0; i < p->Query1.RecordCount(); ++i) {
        const tarvik::data::TDataSet::TRecordScope scope(p->Query1, i);
        if (p->Query1.FieldByName("VoucherNO").AsString() != no) continue;
        const int col = p->DBGrid1->horizontalHeader()->logicalIndex(0);
        const QPoint at = p->DBGrid1->visualRect(p->DBGrid1->model()->index(i, col)).center();
        QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(p->DBGrid1->viewport(), Qt::LeftButton, {}, at);
        return;
    }
    ADD_FAILURE() << "no row " << no.toStdString();
}

TEST_F(VoucherPicker, FindLoadsThePickedDocumentAndNextGoesOnFromTheOneShownBefore) {
    StoreIn("IN1");
    StoreIn("IN2");
    StoreIn("IN3");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "IN3");
    Click(f->ToolBtnPrior);
    ASSERT_EQ(f->EdtDjbh->text(), "IN2");
    bool invoiceShown = false;
    WhenModal<TBaseVoucherGLForm>([&](TBaseVoucherGLForm* p) {
        invoiceShown = p->btnInvoice->isVisible();
        EXPECT_TRUE(p->BtnNew->isHidden());
        EXPECT_TRUE(p->BtnKeepAccount->isHidden());
        EXPECT_FALSE(p->btnAttachment->isHidden());
        DoubleClickRow(p, "IN1");
    });
    Click(f->ToolBtnSearch);
    EXPECT_TRUE(invoiceShown) << "the stock-in picker offers invoices";
    EXPECT_EQ(f->EdtDjbh->text(), "IN1");
    Click(f->ToolBtnNext);
    EXPECT_EQ(f->EdtDjbh->text(), "IN3") << "the place in the navigation stayed at IN2";
}

TEST_F(VoucherPicker, CancelAndSelectOnAnEmptyListLoadNothingAndTheEmptyListSaysSo) {
    StoreIn("IN1");
    StoreIn("IN2");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "IN2");
    // The picker takes the keyboard once it is up; Escape in its grid cancels it.
    bool active = false;
    WhenModal<TBaseVoucherGLForm>([&active](TBaseVoucherGLForm* p) {
        active = QTest::qWaitForWindowActive(p) && p->DBGrid1->hasFocus();
        if (!active) p->reject();  // (the keys would reach the editor behind it)
        else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    Click(f->ToolBtnSearch);
    EXPECT_TRUE(active);
    EXPECT_EQ(f->EdtDjbh->text(), "IN2");
    EXPECT_TRUE(f->isVisible()) << "the editor behind the picker stays";
    // The invoiced stock-ins: none.
    VoucherPickerCreated() = [](TBaseVoucherGLForm& p) { p.FrameDateTimeSearch1->SetStatIndex(3); };
    bool empty = false, stayed = false;
    QString said;
    WhenModal<TBaseVoucherGLForm>([&](TBaseVoucherGLForm* p) {
        empty = p->Query1.IsEmpty();
        // Select on an empty list says there is nothing to choose and closes the picker.
        const std::unique_ptr<QTimer> box = AnswerBox(&said);
        QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
        stayed = p->isVisible();
        if (stayed) p->reject();
    });
    Click(f->ToolBtnSearch);
    EXPECT_TRUE(empty);
    EXPECT_FALSE(stayed);
    EXPECT_EQ(said, GetLangString("NoVoucherPicked"));
    EXPECT_EQ(f->EdtDjbh->text(), "IN2");
}

// A picker whose statement fails says the server's error once it is up and shows no rows: a
// list that could not be read never looks like a list of nothing.
TEST_F(VoucherPicker, APickerWhoseStatementFailsSaysTheError) {
    StoreIn("IN1");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    QString said;
    bool empty = false, saidWhileUp = false;
    db.exec("rename table rkdhz to rkdhz_kept");
    {
        const std::unique_ptr<QTimer> box = AnswerBox(&said);
        WhenModal<TBaseVoucherGLForm>([&](TBaseVoucherGLForm* p) {
            saidWhileUp = QTest::qWaitFor([&] { return !said.isEmpty(); }, 5000);
            empty = !p->Query1.Active() || p->Query1.IsEmpty();
            p->reject();
        });
        Click(f->ToolBtnSearch);
    }
    db.exec("rename table rkdhz_kept to rkdhz");
    EXPECT_TRUE(saidWhileUp);
    EXPECT_TRUE(said.contains(".rkdhz'")) << said.toStdString();
    EXPECT_TRUE(empty);
    EXPECT_EQ(f->EdtDjbh->text(), "IN1");
}

// Enter on the list answers the row the cursor stands on, without a click.
TEST_F(VoucherPicker, EnterOnTheListTakesTheFocusedRow) {
    StoreIn("IN1");
    StoreIn("IN2");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "IN2");
    QString focusedNo;
    WhenModal<TBaseVoucherGLForm>([&focusedNo](TBaseVoucherGLForm* p) {
        if (!QTest::qWaitForWindowActive(p) || !p->DBGrid1->hasFocus()) return p->reject();
        // The cursor goes one row down with the keys.
        const QString first = p->CurrentVoucherNO();
        QTest::keyClick(p->DBGrid1, Qt::Key_Down);
        focusedNo = p->CurrentVoucherNO();
        if (focusedNo == first) return p->reject();
        QTest::keyClick(p->DBGrid1, Qt::Key_Return);
        if (p->isVisible()) p->reject();
    });
    Click(f->ToolBtnSearch);
    ASSERT_FALSE(focusedNo.isEmpty());
    EXPECT_EQ(f->EdtDjbh->text(), focusedNo);
}

TEST_F(VoucherPicker, SelectVoucherNOAnswersTheRowsNumberOrKeepsItsValue) {
    StoreIn("IN1");
    int created = 0;
    VoucherPickerCreated() = [&created](TBaseVoucherGLForm&) { ++created; };
    QString no = "kept";
    SelectVoucherNO(vtQCKC, no);
    EXPECT_EQ(no, "kept") << "opening stock has no picker";
    EXPECT_EQ(created, 0);
    WhenModal<TBaseVoucherGLForm>([](TBaseVoucherGLForm* p) { QTest::mouseClick(p->BtnSelect, Qt::LeftButton); });
    SelectVoucherNO(vtRKD, no);
    EXPECT_EQ(no, "IN1");
    EXPECT_EQ(created, 1);
}

// Every picker is its kind's list as a dialog; the job-assignment picker hides no button.
TEST_F(VoucherPicker, EachKindHasItsPickerAndTheJobAssignmentPickerKeepsItsButtons) {
    for (const TVoucherGLDesc& d : VoucherGLDescs()) {
        SCOPED_TRACE(d.PickerClassName);
        std::unique_ptr<TBaseVoucherGLForm> p(CreateVoucherPicker(d.Type));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(QString(p->metaObject()->className()), QString(d.PickerClassName));
        EXPECT_EQ(p->Section(), QString(d.PickerClassName).mid(1));
        EXPECT_EQ(p->FrameDateTimeSearch1->Section(), p->Section());
        EXPECT_TRUE(p->IsPicker());
        EXPECT_EQ(p->BtnDelete->isHidden(), d.Type != vtSCPGD);
        EXPECT_FALSE(p->btnClose->isHidden());
    }
}

} // namespace

} // namespace voucher_picker_test
} // namespace listtest
