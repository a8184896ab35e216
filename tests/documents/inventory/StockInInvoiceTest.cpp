// Invoice registration on a stored stock-in, from the editor's "登记发票" button: the dialog's
// prefill, keys and formatting, what OK stores or clears, the right, the masked amount, and
// the invoice-type picker behind the dialog's "..." button.

#include "StockInFixture.h"

#include "datamodule/forms/TFrmInvoiceInput.h"
#include "documents/framework/TFrmInvoiceType.h"
#include "foundation/controls/TDBDateTime.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TLabeledEdit.h"
#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"
#include "tests/support/WindowShot.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace stockintest {
namespace stock_in_invoice_test {
namespace {

// Tests that drive the invoice dialog of a stored stock-in through its widgets and then read the
// result back with SQL. The fixture inserts one posted document, IN1, and two invoice types;
// Register clicks the editor's button and hands the open dialog to a lambda that holds the test's
// steps. Windows opened from within the dialog get waiters of their own, set up inside that
// lambda. The dialogs are modal, so a waiter has to be in place before the click that opens its
// window, and its steps have to close that window for the test to go on.
class StockInInvoice : public StockIn {
protected:
    void SetUp() override {
        StockIn::SetUp();
        PrepareInvoices();
    }
    // Kept apart from SetUp so that the language fixture can run it after a different base setup.
    // It writes to the database and to CurrentUser, so one of the base setups has to come first.
    void PrepareInvoices() {
        InstallInvoiceRegistration();  // as the program's start-up does
        CurrentUser.Invoice = 1;
        db.exec("insert into invoicetype (invoicetype) values ('VAT'),('Receipt')");
        // A posted stock-in of 5 pieces worth 17.00.
        db.exec("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator,KAName,"
                "KeepingAccountDate) values ('IN1','2024-06-01 08:00:00','2024-06-01 08:00:00',5,17,'Administrator',"
                "'Administrator','2024-06-02 08:00:00')");
        // The lines add up to the header above: 2.5 × 2 = 5 and 4 × 3 = 12 give the amount 17, and
        // 2 + 3 pieces give the quantity 5. Change them together with the 17.00 the first test
        // expects.
        db.exec("insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode) values "
                "('IN1',1,'A',2.5,2,5,'W1','P1'),('IN1',2,'B',4,3,12,'W1','P1')");
    }
    // An empty result becomes the text <NULL>, so a column that was left NULL can be told from one
    // that was written as an empty string.
    QString Value(const QString& sql) { return db.scalar(sql).value_or("<NULL>"); }
    // Clicks the editor's invoice button; `act` works the dialog once it shows.
    void Register(TFrmIN* f, const std::function<void(TFrmInvoiceInput*)>& act) {
        bool shown = false;
        // Capturing by reference works because Click returns after the modal dialog has closed,
        // while shown and act are still in scope.
        WhenModal<TFrmInvoiceInput>([&](TFrmInvoiceInput* d) {
            shown = true;
            // Focus moves within the active window only.
            QApplication::setActiveWindow(d);
            act(d);
        });
        Click(f->btnInvoce);
        // Without this check, a click that opened no dialog would skip the expectations inside act
        // unnoticed.
        EXPECT_TRUE(shown);
    }
    // Replaces a field's content by real key events, so the widget's own filtering sees each
    // character. The old text is selected first, or the typed text would be added to the prefilled
    // one. Line edits and the memo are cast separately because QWidget, their common base, has no
    // selectAll.
    static void Type(QWidget* w, const QString& text) {
        w->setFocus();
        QTest::mouseClick(w, Qt::LeftButton);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->selectAll();
        QTest::keyClicks(w, text);
    }
};

TEST_F(StockInInvoice, OKStoresTheInvoiceAndAnUntickedDateClearsIt) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Register(f, [&](TFrmInvoiceInput* d) {
        EXPECT_EQ(d->lbeInvoiceAmount->text(), "17.00") << "the document's total is offered";
        EXPECT_TRUE(d->dtpInvoiceDate->Checked());
        EXPECT_EQ(d->cboInvoiceType->count(), 2);
        d->dtpInvoiceDate->setDate(QDate(2024, 3, 5));
        d->cboInvoiceType->setFocus();
        // Looked up by its text, so the order in which the combo lists the types does not matter.
        d->cboInvoiceType->setCurrentIndex(d->cboInvoiceType->findText("VAT"));
        Type(d->lbeInvoiceNO, "INV-1");
        Type(d->lbeInvoiceAmount, "1,234.5x");  // the comma and the letter are dropped
        EXPECT_EQ(d->lbeInvoiceAmount->text(), "1234.5");
        // Typing into the memo also takes the focus away from the amount, which turns 1234.5 into
        // 1,234.50 for the next check.
        Type(d->MemoInvoice, "Paid; net 30");
        EXPECT_EQ(d->lbeInvoiceAmount->text(), "1,234.50") << "formatted on leaving";
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    // The amount is compared as the column returns it, with eight decimals and no thousands
    // separator: the formatting of the edit must not reach the database.
    EXPECT_EQ(Value("select concat_ws('|',InvoiceDate,InvoiceType,InvoiceNO,InvoiceAmount,InvoiceMemo) from rkdhz"),
              "2024-03-05 00:00:00|VAT|INV-1|1234.50000000|Paid; net 30");
    EXPECT_EQ(f->edtInvoiceNO->text(), "INV-1") << "the document is shown again";

    Register(f, [&](TFrmInvoiceInput* d) {
        EXPECT_EQ(d->lbeInvoiceNO->text(), "INV-1");
        EXPECT_EQ(d->dtpInvoiceDate->date(), QDate(2024, 3, 5));
        EXPECT_EQ(d->lbeInvoiceAmount->text(), "1,234.50");
        QTest::mouseClick(d->dtpInvoiceDate->CheckBox(), Qt::LeftButton);
        EXPECT_FALSE(d->lbeInvoiceNO->isEnabled());
        EXPECT_FALSE(d->cboInvoiceType->isEnabled());
        EXPECT_FALSE(d->MemoInvoice->isEnabled());
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    // concat_ws leaves out NULL arguments together with their separator, so the date goes through
    // ifnull to stay visible. The four bars in the expected text therefore also prove that type,
    // number and memo are empty strings and not NULL; a NULL in one of them would cost a bar.
    EXPECT_EQ(Value("select concat_ws('|',InvoiceType,ifnull(InvoiceDate,'NULL'),InvoiceNO,round(InvoiceAmount,2),"
                    "InvoiceMemo) from rkdhz"),
              "|NULL||0.00|");
}

// The document is deleted on another workstation while the dialog is open: OK records
// nothing and says so instead of reporting the invoice registered.
TEST_F(StockInInvoice, ADocumentDeletedWhileTheDialogIsOpenIsReportedGone) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    QString text;
    {
        const auto box = AnswerBox(&text);
        Register(f, [&](TFrmInvoiceInput* d) {
            Type(d->lbeInvoiceNO, "INV-9");
            db.exec("delete from rkd where VoucherNO='IN1'");
            db.exec("delete from rkdhz where VoucherNO='IN1'");
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
        // Runs the event loop a little longer while the answerer is still in scope, so that a
        // message still pending is answered before the text is compared.
        QTest::qWait(50);
    }
    EXPECT_EQ(text, FormatLangText(GetLangString("VoucherNoLongerExists"), {QStringLiteral("IN1")}));
    // Confirming must not bring the deleted header back.
    EXPECT_EQ(Value("select count(*) from rkdhz"), "0");
}

TEST_F(StockInInvoice, RightAndMaskedAmount) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    CurrentUser.Invoice = 0;
    QString text;
    {
        const auto box = AnswerBox(&text);
        // Clicked directly and not through Register, which would fail the test because no dialog
        // opens without the right.
        Click(f->btnInvoce);
    }
    EXPECT_EQ(text, GetLangString("NoRightPlsContactAdmin"));
    CurrentUser.Invoice = 1;
    CurrentUser.HidePrice = 1;
    Register(f, [&](TFrmInvoiceInput* d) {
        EXPECT_EQ(d->lbeInvoiceAmount->echoMode(), QLineEdit::Password);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    CurrentUser.HidePrice = 0;
    // The setup insert names no invoice column, so InvoiceNO is still NULL here. An OK, even a
    // clearing one, would have left a string, as the first test shows.
    EXPECT_EQ(Value("select InvoiceNO from rkdhz"), "<NULL>") << "cancelled: nothing written";
}

// The picker behind "...": a type added in it reloads the dialog's combo also when the picker
// is closed without choosing; a double click on a row chooses that type.
TEST_F(StockInInvoice, APickedOrAddedTypeReachesTheCombo) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    bool asked = false, picked = false;
    Register(f, [&](TFrmInvoiceInput* d) {
        EXPECT_EQ(d->cboInvoiceType->count(), 2);
        // Three windows nest here: the invoice dialog, the picker and the name query. Each is
        // closed by its own handler, innermost first, and the checks after a click rely on the
        // window it opened being gone.
        WhenModal<TFrmGetInvoiceType>([&](TFrmGetInvoiceType* p) {
            QApplication::setActiveWindow(p);
            // The new type's name is asked in the input dialog.
            WhenModal<QDialog>(
                [&](QDialog* q) {
                    asked = true;
                    if (auto* edit = q->findChild<QLineEdit*>("Edit1")) {
                        QTest::keyClicks(edit, "Bill");
                        q->accept();
                    } else {
                        ADD_FAILURE() << "no name edit";
                        // Closes the query in the failing case too; otherwise the modal loop would
                        // keep the test waiting.
                        q->reject();
                    }
                },
                "FrmInputQuery");
            QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
            // The flag is set by the adding alone. The picker is rejected right after, and the
            // combo still has to grow from 2 to 3 entries.
            EXPECT_TRUE(p->bUpdate);
            p->reject();  // closed without choosing
        });
        QTest::mouseClick(d->sbtnMoreInvoiceType, Qt::LeftButton);
        EXPECT_TRUE(asked);
        EXPECT_EQ(d->cboInvoiceType->count(), 3) << "the combo holds the added type";
        EXPECT_NE(d->cboInvoiceType->findText("Bill"), -1);

        WhenModal<TFrmGetInvoiceType>([&](TFrmGetInvoiceType* p) {
            picked = true;
            QApplication::setActiveWindow(p);
            // Puts the picker's data on the Receipt row; the grid's current row, read below, is
            // expected to follow it once the events are processed.
            EXPECT_TRUE(p->DataSource1()->Locate("InvoiceType", {QVariant("Receipt")}, {}));
            TDBGridH* grid = p->DBGrid1;
            QApplication::processEvents();
            // Finds the first visible column, because a hidden one has no area on the screen that
            // a click could hit.
            int col = 0;
            while (col < grid->model()->columnCount() && grid->isColumnHidden(col)) ++col;
            const QModelIndex cell = grid->model()->index(grid->currentIndex().row(), col);
            // The row is made current by a click first, then double-clicked.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            QApplication::processEvents();
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            if (p->isVisible()) p->reject();  // the test goes on, and fails, if it did not choose
        });
        QTest::mouseClick(d->sbtnMoreInvoiceType, Qt::LeftButton);
        EXPECT_EQ(d->cboInvoiceType->currentText(), "Receipt") << "the double-clicked type is chosen";
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    EXPECT_TRUE(picked);
    // The added type was stored by the picker itself, so cancelling the invoice dialog with
    // BitBtn2 does not take it back.
    EXPECT_EQ(Value("select count(*) from invoicetype where invoicetype='Bill'"), "1");
}

// The dialog and the picker in each language (a screenshot when one is asked for).
class StockInInvoiceLook : public StockInInvoice, public ::testing::WithParamInterface<const char*> {
protected:
    // Calls SetUpInLanguage where the parent fixture calls StockIn::SetUp. Going through
    // StockInInvoice::SetUp as well would run a second base setup.
    void SetUp() override {
        SetUpInLanguage(GetParam());
        PrepareInvoices();
    }
};

TEST_P(StockInInvoiceLook, DialogAndPickerShowTheLanguage) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    bool picker = false;
    Register(f, [&](TFrmInvoiceInput* d) {
        // The expected title is read from the language texts. If the entry is missing, the default
        // "?" is expected and the real caption does not match it.
        EXPECT_EQ(d->windowTitle(), ReadLangString("FrmInvoiceInput", "Caption", "?"));
        tarvik::test::SaveWindowShot(d, QStringLiteral("TFrmInvoiceInput_") + GetParam());
        WhenModal<TFrmGetInvoiceType>([&](TFrmGetInvoiceType* p) {
            picker = true;
            EXPECT_EQ(p->windowTitle(), ReadLangString("FrmGetInvoiceType", "Caption", "?"));
            EXPECT_EQ(p->BtnSelect->text(), ReadLangString("FrmGetInvoiceType", "BtnSelect.Caption", "?"));
            tarvik::test::SaveWindowShot(p, QStringLiteral("TFrmGetInvoiceType_") + GetParam());
            p->reject();
        });
        QTest::mouseClick(d->sbtnMoreInvoiceType, Qt::LeftButton);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    // Shows that the inner handler ran, since its expectations count for nothing if the picker
    // does not open.
    EXPECT_TRUE(picker);
}

// Each value goes to SetUpInLanguage and also ends the screenshot names, so the pictures of the
// two languages do not overwrite each other.
INSTANTIATE_TEST_SUITE_P(Languages, StockInInvoiceLook, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace stock_in_invoice_test
} // namespace stockintest
