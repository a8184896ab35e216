// The stock-in list opened from the menu: lines of the current document, reversal pairs,
// warehouse rights, invoices over the selection, posting, deleting, opening, attachments, the
// header memo and the hidden prices.

#include "VoucherListFixture.h"
#include "tests/support/ShellTestSupport.h"

#include "documents/framework/TfrmAttachment_Voucher.h"
#include "foundation/lists/TFrameAttachs.h"
#include "foundation/common/LangFormat.h"
#include "posting/MonthTable.h"
#include "tests/support/WindowShot.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSplitter>

namespace listtest {
namespace stock_in_list_test {
namespace {

using StockInList = VoucherList;

TEST_F(StockInList, OpensFromTheMenuWithTheLinesOfTheCurrentDocument) {
    // One line is stored for each warehouse named, so IN1 has two lines, and IN2 with the default
    // has one.
    StoreIn("IN1", {"W1", "W2"});
    StoreIn("IN2");
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Shown(f), (QStringList{"IN1", "IN2"}));
    // Clicking a row makes it the current document, and QueryDetail then holds the lines of that
    // document only.
    ClickRow(f, "IN1");
    ASSERT_TRUE(f->QueryDetail.Active());
    EXPECT_EQ(f->QueryDetail.RecordCount(), 2);
    // The display text adds the name to the stored code, so both fields are compared as the grid
    // shows them.
    EXPECT_EQ(f->QueryDetail.FieldByName("WarehouseCode").DisplayText(), "W1 - Main");
    EXPECT_EQ(f->QueryDetail.FieldByName("PositionCode").DisplayText(), "P1 - Shelf");
    ClickRow(f, "IN2");
    EXPECT_EQ(f->QueryDetail.RecordCount(), 1);
    EXPECT_FALSE(f->btnInvoice->isHidden()) << "stock-ins take invoices";
    EXPECT_FALSE(f->BtnNew->isHidden()) << "the stock-in editor is registered";
    tarvik::test::SaveWindowShot(f, "StockInList");
}

TEST_F(StockInList, AReversalPairShowsItsPartnersInColourAndHidesTogether) {
    StoreIn("A");
    // B is stored with -10 and names A as the document it reverses.
    StoreIn("B", {"W1"}, -10, "A");
    StoreIn("C");
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    // Each half of the pair shows its partner in brackets, while RowOf and ClickRow still take the
    // plain number.
    EXPECT_EQ(Shown(f), (QStringList{"A(B)", "B(A)", "C"}));
    EXPECT_EQ(f->RowFontColor(RowOf(f, "A")), QColor(0, 128, 0));
    EXPECT_EQ(f->RowFontColor(RowOf(f, "B")), QColor(Qt::red));
    // An invalid colour means the row keeps the grid's normal font colour.
    EXPECT_FALSE(f->RowFontColor(RowOf(f, "C")).isValid());
    ASSERT_TRUE(f->chkHideOffset->isVisible());
    QTest::mouseClick(f->chkHideOffset, Qt::LeftButton);
    // Both halves disappear together; hiding just one would leave an amount without its
    // counterpart.
    EXPECT_EQ(Shown(f), QStringList{"C"});
    QTest::mouseClick(f->chkHideOffset, Qt::LeftButton);
    EXPECT_EQ(Shown(f).size(), 3);
}

TEST_F(StockInList, AnOperatorSeesTheStockInsWithALineInAWarehouseHeMayRead) {
    // W1 may be read and W2 may not. The column names are quoted with backticks because READ and
    // WRITE are reserved words in MySQL.
    db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1),(%1,'W2',0,0)")
                .arg(CurrentUser.ID));
    // Called after the insert, so that the rights just written are the ones in force.
    DM->LoadWarehouseRights();
    // BOTH has one line in the readable warehouse and that is enough to list it. COLD has lines in
    // W2 only and stays out.
    StoreIn("BOTH", {"W1", "W2"});
    StoreIn("COLD", {"W2"});
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Shown(f), QStringList{"BOTH"});
}

// The operator's rights cannot be read (their table renamed on the server): the list does not
// open and says why, instead of listing the documents of every warehouse.
TEST_F(StockInList, RightsThatCannotBeReadRefuseTheList) {
    db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1),(%1,'W2',0,0)")
                .arg(CurrentUser.ID));
    DM->LoadWarehouseRights();
    StoreIn("BOTH", {"W1", "W2"});
    StoreIn("COLD", {"W2"});
    MessageAnswerer answers;  // every box answered with OK, its text kept
    // Renamed only after the rights were loaded once, so the failure arises when the list is
    // opened.
    db.exec("rename table wr to wr_kept");
    // The menu entry is clicked directly, without OpenList, since no list is expected to appear.
    ClickMenuItem("crkgl", "rkdgl");
    const bool said = WaitFor([&] { return !answers.Texts.isEmpty(); }, 10000);
    // The table is restored before the first ASSERT, so a failed check cannot leave the database
    // without it for the tests that follow.
    db.exec("rename table wr_kept to wr");
    ASSERT_TRUE(said);
    ASSERT_EQ(answers.Texts.size(), 1);
    // The language text has a %s for the server's error. Only the part in front of it is fixed, so
    // only that part is compared.
    EXPECT_TRUE(answers.Texts[0].startsWith(GetLangString("RightsReadFailed").section("%s", 0, 0)))
        << answers.Texts[0].toStdString();
    // The server names the table with its database in front and a closing quote after it, so this
    // matches wr and not wr_kept.
    EXPECT_TRUE(answers.Texts[0].contains(".wr'")) << answers.Texts[0].toStdString();
    QApplication::processEvents();
    // The refused list must not stay behind as an empty window. With the table back, the next
    // opening works and applies the same rights.
    EXPECT_TRUE(Lists<TFrmRkdgl>().isEmpty());
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Shown(f), QStringList{"BOTH"});
}

TEST_F(StockInList, InvoiceOverTwoRowsGivesEachItsOwnTotalAndUntickedClearsAllFive) {
    CurrentUser.Invoice = 1;
    StoreIn("IN1", {"W1"}, 10);
    StoreIn("IN2", {"W1"}, 20);
    StoreIn("IN3", {"W1"}, 30);
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    bool dated = true;
    // The handler stands in for the dialog in both rounds. It reads dated by reference, so
    // changing that variable below switches the second round to clearing.
    InvoiceDialog() = [&dated](TInvoiceInput& in) {
        in.bDated = dated;
        in.InvoiceDate = QDate(2024, 6, 20);
        in.InvoiceType = "VAT \"special\\";  // types come from a table operators edit
        in.InvoiceNO = "N-1";
        in.InvoiceMemo = "memo";
        // An empty amount means that no single figure is given for the selection, so each document
        // gets its own total: 10 for IN1 and 20 for IN2.
        in.AmountText.clear();
        return true;
    };
    ClickRow(f, "IN1");
    // A plain click starts a new selection and the control key adds to it.
    ClickRow(f, "IN2", Qt::ControlModifier);
    ASSERT_EQ(f->SelectedVoucherNOs(), (QStringList{"IN1", "IN2"}));
    QTest::mouseClick(f->btnInvoice, Qt::LeftButton);
    // The rows are joined in number order into one text, so a wrong value, a missing row or an
    // extra row such as IN3 all fail the same comparison.
    EXPECT_EQ(Value("select group_concat(concat_ws('|',VoucherNO,InvoiceDate,InvoiceType,InvoiceNO,InvoiceAmount,"
                    "InvoiceMemo) order by VoucherNO separator ';') from rkdhz where InvoiceDate is not null"),
              "IN1|2024-06-20 00:00:00|VAT \"special\\|N-1|10.00000000|memo;"
              "IN2|2024-06-20 00:00:00|VAT \"special\\|N-1|20.00000000|memo");
    dated = false;
    ClickRow(f, "IN1");
    ClickRow(f, "IN2", Qt::ControlModifier);
    QTest::mouseClick(f->btnInvoice, Qt::LeftButton);
    // The count is 2 for IN1 and IN2. IN3 does not match although it never had an invoice, because
    // its stored amount is 0 and not null, which the last check confirms.
    EXPECT_EQ(Value("select count(*) from rkdhz where InvoiceDate is null and InvoiceType is null and InvoiceNO is "
                    "null and InvoiceAmount is null and InvoiceMemo is null"),
              "2");
    EXPECT_EQ(Value("select InvoiceAmount from rkdhz where VoucherNO='IN3'"), "0.00000000");
}

TEST_F(StockInList, InvoiceOfOneRowWritesTheEditedRowUnderItsNumber) {
    CurrentUser.Invoice = 1;
    StoreIn("Q\"1\\", {"W1"}, 10);
    StoreIn("IN2", {"W1"}, 20);
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    TInvoiceInput shown;
    InvoiceDialog() = [&shown](TInvoiceInput& in) {
        // Copied before the values are changed, so it keeps what the dialog was offered.
        shown = in;
        in.InvoiceType = "Receipt";
        in.InvoiceNO = "R\"7";
        in.AmountText = "12.5";
        return true;
    };
    ClickRow(f, "Q\"1\\");
    QTest::mouseClick(f->btnInvoice, Qt::LeftButton);
    // The offered amount has two decimals. The edited 12.5 is what gets stored, so with one row
    // the entry wins over the document's total.
    EXPECT_EQ(shown.AmountText, "10.00") << "the document's total is offered";
    // The backslash is escaped twice, once for C++ and once for SQL, so the server looks for the
    // number with a single one.
    EXPECT_EQ(Value("select concat_ws('|',InvoiceType,InvoiceNO,InvoiceAmount) from rkdhz where VoucherNO='Q\"1\\\\'"),
              "Receipt|R\"7|12.50000000");
    // Value gives <NULL> for a null column, so IN2, which was not selected, has stayed without an
    // invoice.
    EXPECT_EQ(Value("select InvoiceNO from rkdhz where VoucherNO='IN2'"), "<NULL>");
}

// The purchase-receipt and sales-delivery lists register invoices by their own handler; it
// asks for the invoice right first, as every other path does.
TEST_F(StockInList, ThePurchaseReceiptAndSalesDeliveryListsAskForTheInvoiceRight) {
    // The right is withdrawn before either list opens, yet the button is still visible; the
    // refusal comes on the click.
    CurrentUser.Invoice = 0;
    // The headers are inserted directly, because both lists read other tables than the stock-in.
    db.exec("insert into pur_inhz (VoucherNO,WarehouseInDate,OperatDate,TotalAmount) values "
            "('PI1','2024-06-10','2024-06-10',5)");
    db.exec("insert into xsdhz (VoucherNO,SaleDate,OperatDate,TotalAmount) values ('SD1','2024-06-10','2024-06-10',7)");
    struct Case {
        const char* action;
        const char* number;
    };
    for (const Case& c : {Case{"cgrkdgl", "PI1"}, Case{"xsckdgl", "SD1"}}) {
        SCOPED_TRACE(c.action);
        bool asked = false;
        // Records the call and accepts the dialog in one expression, so a missing right check
        // would lead on to a stored invoice and be caught twice.
        InvoiceDialog() = [&asked](TInvoiceInput&) { return asked = true; };
        auto* f = OpenList<TBaseVoucherGLForm>(c.action);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Query1.RecordCount(), 1);
        ClickRow(f, c.number);
        ASSERT_TRUE(f->btnInvoice->isVisible());
        QString text;
        {
            // The answerer has to exist before the click, because the box blocks the click until
            // it is answered. Its scope ends with the block.
            const auto box = AnswerBox(&text);
            QTest::mouseClick(f->btnInvoice, Qt::LeftButton);
        }
        EXPECT_EQ(text, GetLangString("NoRightPlsContactAdmin"));
        EXPECT_FALSE(asked);
        // The list is closed and its events are handled before the next one opens, so the two
        // passes do not meet.
        f->close();
        QApplication::processEvents();
    }
    EXPECT_EQ(Value("select count(*) from pur_inhz where InvoiceNO is not null or InvoiceDate is not null"), "0");
    EXPECT_EQ(Value("select count(*) from xsdhz where InvoiceNO is not null or InvoiceDate is not null"), "0");
}

TEST_F(StockInList, PostPostsTheSelectedRowsSkipsATotalRowAndReturnsToTheRow) {
    // The documents can be posted only into an open month, so the system month is set to June 2024
    // and its table is created.
    db.exec("insert into pdate (System_Year,System_Month) values (2024,6)");
    posting::CreateMonthTable(DM->Connection(), "202406", 255);
    bReminderKATime = false;
    // A number that begins with the language's word for a total looks like a totals row, and
    // posting has to pass over it even though it is a stored document.
    const QString total = GetLangString("Total") + "9";
    for (const QString& no : {QString("IN1"), QString("IN2"), QString("IN3"), total}) StoreIn(no);
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    ClickRow(f, "IN1");
    ClickRow(f, total, Qt::ControlModifier);
    ClickRow(f, "IN3", Qt::ControlModifier);
    // IN2 is clicked last and is therefore the current row, though it is neither the first nor the
    // last of the selection. That makes the return to it after posting recognisable.
    ClickRow(f, "IN2", Qt::ControlModifier);
    ASSERT_EQ(f->SelectedVoucherNOs().size(), 4);
    QString message;
    const auto box = AnswerBox(&message);
    QTest::mouseClick(f->BtnKeepAccount, Qt::LeftButton);
    // The text stays empty only if no box appeared, so the total row was skipped without a
    // message.
    EXPECT_EQ(message, QString()) << "no failure to show";
    EXPECT_EQ(Value("select group_concat(VoucherNO order by VoucherNO) from rkdhz where KeepingAccountDate is not null"),
              "IN1,IN2,IN3");
    EXPECT_EQ(f->CurrentVoucherNO(), "IN2") << "back on the row after the new query";
    // Reads the name from the list's own query, which shows that the rows were read again after
    // posting.
    EXPECT_EQ(f->Query1.FieldByName("KAName").AsString(), "Administrator");
}

TEST_F(StockInList, DeleteNeedsTheRightAndAsksFirst) {
    StoreIn("IN1");
    StoreIn("IN2");
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    ClickRow(f, "IN2");
    // Changed while the list is already open, so the right has to be checked at the click and not
    // only on opening.
    CurrentUser.NoDelVoucher = 1;
    QString text;
    {
        // Each answerer lives in a block of its own, so the one for the refusal is gone before the
        // question that needs Yes.
        const auto box = AnswerBox(&text);
        QTest::mouseClick(f->BtnDelete, Qt::LeftButton);
    }
    EXPECT_EQ(text, GetLangString("NoRightPlsContactAdmin"));
    EXPECT_EQ(Value("select count(*) from rkdhz"), "2");
    CurrentUser.NoDelVoucher = 0;
    {
        const auto box = AnswerBox(&text, QMessageBox::Yes);
        QTest::mouseClick(f->BtnDelete, Qt::LeftButton);
    }
    EXPECT_EQ(text, GetLangString("SureDelete"));
    EXPECT_EQ(Value("select group_concat(VoucherNO) from rkdhz"), "IN1");
    // The header is in rkdhz and the lines are in rkd; deleting has to remove both, or lines
    // without a document would remain.
    EXPECT_EQ(Value("select count(*) from rkd where VoucherNO='IN2'"), "0");
    EXPECT_EQ(Shown(f), QStringList{"IN1"});
}

TEST_F(StockInList, EditOpensAnotherEditorShowingTheDocument) {
    StoreIn("IN1");
    StoreIn("IN2");
    // One editor is already open. Editing from the list has to add a second one and leave this one
    // alone, so two are awaited below.
    TFrmIN* first = OpenFromMenu();
    ASSERT_NE(first, nullptr);
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    ClickRow(f, "IN1");
    QTest::mouseClick(f->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return Editors().size() == 2; }, 10000));
    QStringList shown;
    // The numbers of both editors are collected, because the order in which Editors returns them
    // is not relied on.
    for (TFrmIN* e : Editors()) shown << e->EdtDjbh->text();
    EXPECT_TRUE(shown.contains("IN1")) << shown.join(',').toStdString();
}

TEST_F(StockInList, AttachmentsOfAStoredRowAreCountedAndListed) {
    StoreIn("IN1");
    StoreIn("A\"2\\");
    // The number with the quote and the backslash gets one attachment and IN1 gets two, so a count
    // mixing the documents would show.
    db.exec("insert into attachments_voucher (TableName,VoucherNO,FileName,FileBody) values "
            "('rkdhz','IN1','a.txt','a'),('rkdhz','IN1','b.txt','b'),('rkdhz','A\"2\\\\','c.txt','c')");
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    const QString two = FormatLangText(GetLangString("attach"), {2});
    const QString one = FormatLangText(GetLangString("attach"), {1});
    ClickRow(f, "A\"2\\");
    EXPECT_EQ(f->btnAttachment->text(), one) << "a number with a quote and a backslash is counted";
    ClickRow(f, "IN1");
    EXPECT_EQ(f->btnAttachment->text(), two);
    // Starts at -1, so a dialog that never opened cannot be taken for an empty list.
    int listed = -1;
    // Registered before the click, since the dialog is modal. Rejecting it lets the click return,
    // and the count on the button must then be unchanged.
    WhenModal<TfrmAttachment_Voucher>([&listed](TfrmAttachment_Voucher* d) {
        listed = d->FrameAttachs1->Count();
        d->reject();
    });
    QTest::mouseClick(f->btnAttachment, Qt::LeftButton);
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(f->btnAttachment->text(), two);
}

// The current document's attachments or lines cannot be read (their table renamed on the
// server): the list says so once in a box with the server's error and keeps saying it above the
// lines, instead of a count of 0 or no lines; with the table back the next row is read again.
TEST_F(StockInList, AttachmentsOrLinesThatCannotBeReadAreSaid) {
    StoreIn("IN1", {"W1", "W2"});
    StoreIn("IN2");
    StoreIn("IN3");
    db.exec("insert into attachments_voucher (TableName,VoucherNO,FileName,FileBody) values "
            "('rkdhz','IN1','a.txt','a')");
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    const QString one = FormatLangText(GetLangString("attach"), {1});
    // Fixes the good state first: one attachment and two lines. Each pass of the loop has to come
    // back to it.
    ClickRow(f, "IN1");
    ASSERT_EQ(f->btnAttachment->text(), one);
    ASSERT_EQ(f->QueryDetail.RecordCount(), 2);
    MessageAnswerer answers;  // every box answered with OK, its text kept
    QStringList& boxes = answers.Texts;
    const struct {
        const char* Table;
        const char* Key;
    } cases[] = {{"attachments_voucher", "AttachCountReadFailed"}, {"rkd", "VoucherLinesReadFailed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Table);
        // The texts are cleared for each table, so the count of one box below belongs to this pass
        // alone.
        boxes.clear();
        // Both %1 are replaced, giving for example "rename table rkd to rkd_kept".
        db.exec(QString("rename table %1 to %1_kept").arg(c.Table));
        ClickRow(f, "IN2");
        ClickRow(f, "IN3");  // the same failure on the next row: said above the lines, no second box
        // Restored before the checks, so a failing ASSERT leaves the database whole.
        db.exec(QString("rename table %1_kept to %1").arg(c.Table));
        ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
        EXPECT_TRUE(boxes[0].startsWith(GetLangString(c.Key).section("%s", 0, 0))) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(c.Table)) << "the server's error names the table\n" << boxes[0].toStdString();
        EXPECT_TRUE(f->lblDetailError->isVisible());
        EXPECT_EQ(f->lblDetailError->text(), boxes[0]);
        // The two failures leave different traces. Unreadable lines close QueryDetail, while an
        // unreadable count puts a question mark in the place of the number on the button.
        if (QString(c.Table) == "rkd")
            EXPECT_FALSE(f->QueryDetail.Active()) << "no lines of another document are left shown";
        else
            EXPECT_EQ(f->btnAttachment->text(), GetLangString("attach").replace("%d", "?")) << "no count of 0";
        // The table is back, so selecting another row reads again, hides the error text and shows
        // the real count and lines without a further box.
        ClickRow(f, "IN1");
        EXPECT_FALSE(f->lblDetailError->isVisible());
        EXPECT_EQ(f->btnAttachment->text(), one);
        EXPECT_EQ(f->QueryDetail.RecordCount(), 2);
        EXPECT_EQ(boxes.size(), 1);
    }
}

TEST_F(StockInList, TheMemoEllipsisStoresTheHeaderMemo) {
    StoreIn("IN1");
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    ClickRow(f, "IN1");
    // The ellipsis button sits in the grid's viewport at the memo cell, so the column is scrolled
    // into view and pending events are handled before the button is looked up.
    f->DBGrid1->scrollTo(f->DBGrid1->model()->index(0, f->DBGrid1->ToColumn("Memo")->Logical()));
    QApplication::processEvents();
    auto* button = f->DBGrid1->viewport()->findChild<QToolButton*>("btnMemoEllipsis");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    // Set up for the dialog named FrmInputQuery before the click that opens it. Selecting all
    // first makes the typed text replace the old memo.
    WhenModal<QDialog>(
        [](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>("Edit1");
            edit->selectAll();
            QTest::keyClicks(edit, "it's \"ok\"\\");
            QTest::mouseClick(d->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        },
        "FrmInputQuery");
    QTest::mouseClick(button, Qt::LeftButton);
    // The single quote, double quotes and backslash have to reach the table unchanged.
    EXPECT_EQ(Value("select Memo from rkdhz where VoucherNO='IN1'"), "it's \"ok\"\\");
    EXPECT_EQ(f->Query1.FieldByName("Memo").AsString(), "it's \"ok\"\\");
    // The new memo is in the database and in the grid's row, and no unsaved change is left behind
    // in the query.
    EXPECT_FALSE(f->Query1.UpdatesPending());
}

TEST_F(StockInList, HiddenPricesShowTheMaskInTheStockInList) {
    // Set before the list opens, so its header rows and its lines are both shown with hidden
    // prices.
    CurrentUser.HidePrice = 1;
    StoreIn("IN1", {"W1"}, 10);
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    ClickRow(f, "IN1");
    EXPECT_EQ(f->Query1.FieldByName("TotalAmount").DisplayText(), "*****");
    EXPECT_EQ(f->QueryDetail.FieldByName("Amount").DisplayText(), "*****");
    // Quantities are not prices and must stay readable, so a mask laid over each number would fail
    // here.
    EXPECT_NE(f->Query1.FieldByName("TotalQuantity").DisplayText(), "*****");
}

} // namespace

} // namespace stock_in_list_test
} // namespace listtest
