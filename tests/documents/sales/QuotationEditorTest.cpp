// The quotation editor opened through the menu: the customer's contacts, a line priced and
// recomputed as an operator types, a promotion, save, the refusal of a stored number, posting
// and the list; the operator's rights over the grid.

#include "QuotationFixture.h"

#include "documents/framework/VoucherGLForms.h"

#include <QHeaderView>

namespace salestest {
namespace quotation_editor_test {
namespace {

// Each test drives the quotation editor the way an operator does, through clicks and typed cells,
// and compares the grid's displayed text, joined with "|", to amounts worked out by hand. A new
// quotation is opened first, then a part is entered on row 1, and only then are cells retyped,
// because every retype recalculates the row from what it already holds. The long promotion test
// goes on to the database, a reopened editor and the list. The last two tests set rights on
// CurrentUser before the editor opens and probe the grid column by column.
constexpr std::initializer_list<int> kLine = {quotcol::Quantity,    quotcol::TaxRate, quotcol::SalePrice,
                                              quotcol::NoTaxSalePrice, quotcol::DR,   quotcol::DA,
                                              quotcol::NoTaxAmount, quotcol::Tax,     quotcol::ActualAmount};

TEST_F(Quotation, TheCustomersContactsAreOfferedTheFirstChosen) {
    NewQuotation();
    ASSERT_EQ(f->EdtQuotationContact->count(), 3);
    EXPECT_EQ(f->EdtQuotationContact->currentIndex(), 0);
    EXPECT_EQ(f->EdtQuotationContact->currentText(), "Ann - 1 Main St - 555-1 - 555-2 - ann@buyer.test - 555-3");
    EXPECT_EQ(f->EdtQuotationContact->itemText(1), "Bob - 2 Side St - 555-4 - 555-5 - bob@buyer.test - 555-6");
}

// The tax-inclusive price leads: 113 at a rate of 0.13 gives 100 net and 13 tax. The discount
// amount is tax-inclusive too and stays fixed as the quantity changes, while the rate follows it.
// Two pieces less 20 make 206, which is 182.30 net, and 20 of 226 is 8.85 percent; three pieces
// make 319, and 20 of 339 is 5.90 percent.
TEST_F(Quotation, ALineIsPricedAndRecomputedAsTyped) {
    NewQuotation();
    EnterPart(1, "G");
    EXPECT_EQ(Cells(1, kLine), "1.00|0.13|113.00|100.00||0|100.00|13.00|113.00");
    EXPECT_EQ(g->RowCount(), 3) << "one empty row below";
    Retype(g, quotcol::Quantity, 1, "2");
    Retype(g, quotcol::DA, 1, "20");
    EXPECT_EQ(Cells(1, {quotcol::DR, quotcol::NoTaxAmount, quotcol::Tax, quotcol::ActualAmount}),
              "8.85|182.30|23.70|206.00");
    Retype(g, quotcol::Quantity, 1, "3");
    EXPECT_EQ(Cells(1, {quotcol::DR, quotcol::NoTaxAmount, quotcol::Tax, quotcol::ActualAmount}),
              "5.90|282.30|36.70|319.00");
    EXPECT_EQ(f->sgTotal->Cells(quotcol::ActualAmount, 0), "319.00");
}

// With CalcDiscountBy at 0 the typed rate is kept and the discount amount follows the quantity:
// 8.85 percent of 339 is 30.00, leaving 309.00, or 273.45 net and 35.55 tax.
TEST_F(Quotation, TheRateStaysWhenTheAmountFollowsIt) {
    CalcDiscountBy = 0;
    NewQuotation();
    EnterPart(1, "G");
    Retype(g, quotcol::Quantity, 1, "2");
    Retype(g, quotcol::DR, 1, "8.85");
    Retype(g, quotcol::Quantity, 1, "3");
    EXPECT_EQ(Cells(1, {quotcol::DR, quotcol::DA, quotcol::NoTaxAmount, quotcol::Tax, quotcol::ActualAmount}),
              "8.85|30.00|273.45|35.55|309.00");
}

// The calculation runs backwards here: 226 over 2 pieces gives a price of 113.00, and dividing by
// 1.13 gives 100.00 net, hence 200.00 and 26.00 tax.
TEST_F(Quotation, AnAmountTypedGivesThePrices) {
    NewQuotation();
    EnterPart(1, "G");
    Retype(g, quotcol::Quantity, 1, "2");
    Retype(g, quotcol::ActualAmount, 1, "226");
    EXPECT_EQ(Cells(1, {quotcol::SalePrice, quotcol::NoTaxSalePrice, quotcol::NoTaxAmount, quotcol::Tax}),
              "113.00|100.00|200.00|26.00");
}

TEST_F(Quotation, APromotionMarksTheLineSavesAndPosts) {
    NewQuotation();
    const QString no = f->EdtDjbh->text();
    EnterPart(1, "G2");
    Retype(g, quotcol::Quantity, 1, "5");
    EXPECT_EQ(g->Cells(quotcol::NO, 1), "*1");
    // The net amount comes from the rounded net price: 90 / 1.13 is 79.65, times 5 is 398.25,
    // whereas 450 / 1.13 would be 398.23. Tax is 0.13 of 398.25, or 51.77, and the total is 90
    // times 5.
    EXPECT_EQ(Cells(1, {quotcol::SalePrice, quotcol::NoTaxSalePrice, quotcol::NoTaxAmount, quotcol::Tax,
                        quotcol::ActualAmount}),
              "90.00|79.65|398.25|51.77|450.00");
    Retype(g, quotcol::Quantity, 1, "4");
    EXPECT_EQ(g->Cells(quotcol::NO, 1), "*1") << "no promotion at 4: mark and prices stay";
    EXPECT_EQ(Cells(1, {quotcol::NoTaxAmount, quotcol::Tax, quotcol::ActualAmount}), "318.60|41.42|360.00");
    // Back to 5, since the stored totals checked below are those of five pieces.
    Retype(g, quotcol::Quantity, 1, "5");

    f->edtDeliveryTerm->setEditText("Ex works");
    f->dtpDate->setDate(QDate(2024, 6, 14));
    f->dtpTime->setTime(QTime(0, 0));
    // Text that is no number is read as a rate of 0, both in the record and in the stored row.
    f->edtExchangeRate->setText("abc");
    {
        AQUOTATION doc;
        f->FormToRecord(doc);
        EXPECT_EQ(doc.QUOTATIONHZ.QuotationDate, "2024-06-14") << "midnight is the date alone";
        EXPECT_EQ(doc.QUOTATIONHZ.ExchangeRate, 0);
    }
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    // The date that left the form without a time comes back from the database with 00:00:00.
    EXPECT_EQ(Value("select concat_ws('|',CustomerNo,QuotationContact,DeliveryTerm,QuotationDate,round(ExchangeRate,2),"
                    "round(TotalQuantity,2),round(NoTaxTotalAmount,2),round(TotalTax,2),round(TotalAmount,2)) from "
                    "quotationhz where VoucherNO='" + no + "'"),
              "C1|Ann - 1 Main St - 555-1 - 555-2 - ann@buyer.test - 555-3|Ex works|2024-06-14 00:00:00|0.00|5.00|"
              "398.25|51.77|450.00");
    EXPECT_EQ(Value("select concat_ws('|',Promotioned,round(SalePrice,2),round(NoTaxSalePrice,2),round(NoTaxAmount,2),"
                    "round(Tax,2),round(ActualAmount,2)) from quotation where VoucherNO='" + no + "'"),
              "*|90.00|79.65|398.25|51.77|450.00");

    // A new quotation under the stored number is refused and stays in entry.
    Click(f->ToolBtnNew);
    // Overwrites the number of the new quotation with the stored one to provoke the clash.
    f->EdtDjbh->setText(no);
    f->edtCustomer->setText("C1 - Buyer");
    EnterPart(1, "G");
    const QStringList shown = Save();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(GetLangString("VoucherAlreadyExist"))) << shown[0].toStdString();
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    // The refused save must not have added a second head row.
    EXPECT_EQ(Value("select count(*) from quotationhz"), "1");
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Yes});
        Click(f->ToolBtnUndo);
    }

    // Shown again, posted, no longer to be changed.
    f->Discard();
    f = OpenQuotation();
    ASSERT_NE(f, nullptr);
    // g still points at the grid of the discarded editor, so it has to be fetched again along with
    // f.
    g = f->sgVoucherDetail;
    ASSERT_EQ(f->EdtDjbh->text(), no);
    // The mark is rebuilt from the stored Promotioned column, not from a new price lookup.
    EXPECT_EQ(g->Cells(quotcol::NO, 1), "*1");
    EXPECT_EQ(g->Cells(quotcol::QOH, 1), "") << "no stock shown for a stored quotation";
    EXPECT_EQ(f->EdtQuotationContact->currentText(), "Ann - 1 Main St - 555-1 - 555-2 - ann@buyer.test - 555-3");
    EXPECT_EQ(f->EdtQuotationContact->count(), 3);
    Post();
    EXPECT_EQ(Value("select concat_ws('|',KAName,KeepingAccountDate is not null) from quotationhz where VoucherNO='" +
                    no + "'"),
              "Administrator|1");
    {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolBtnEdit);
        ASSERT_GE(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, GetLangString("VoucherCannotBeModify"));
    }
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    // The wait after the double click ends as soon as EditorsOf<Q>() finds an editor, so the old
    // one must be gone before the list opens a new one.
    f->Discard();
    f = nullptr;
    QApplication::processEvents();

    // The list shows it; a double click opens it.
    ClickMenuItem("crkgl", "quotationgl");
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<TFrmQuotationgl>().isEmpty(); }, 10000));
    QApplication::processEvents();
    TFrmQuotationgl* list = EditorsOf<TFrmQuotationgl>().front();
    ASSERT_EQ(list->Query1.RecordCount(), 1);
    // Turns the first visible position into its model column, which differ once columns have been
    // moved.
    const int col = list->DBGrid1->horizontalHeader()->logicalIndex(0);
    const QRect r = list->DBGrid1->visualRect(list->DBGrid1->model()->index(0, col));
    QTest::mouseClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<Q>().isEmpty(); }, 10000));
    f = EditorsOf<Q>().front();
    EXPECT_EQ(f->EdtDjbh->text(), no);
}

TEST_F(Quotation, HiddenSellingPricesAreMasked) {
    CurrentUser.HideSellingPrice = 1;
    NewQuotation();
    EnterPart(1, "G");
    for (int c = 0; c < quotcol::Count; ++c) {
        // These are raw grid column indexes, so inserting or reordering columns means updating
        // them here and in the rights test below.
        const bool masked = (c >= 16 && c <= 18) || (c >= 22 && c <= 24);
        const QString shown = g->GetDisplayValue(c, 1);
        if (masked) {
            EXPECT_TRUE(g->Columns()->Items(c)->ReadOnly()) << c;
            // Builds as many asterisks as there are characters shown; an empty cell passes as
            // well.
            EXPECT_EQ(shown, QString(shown.size(), '*')) << c;
        } else {
            // Empty cells are let through first, because an empty string equals zero asterisks and
            // would count as masked.
            EXPECT_FALSE(!shown.isEmpty() && shown == QString(shown.size(), '*')) << c;
        }
    }
}

// The rights keep the cursor out: a click on a refused cell leaves it where it was.
TEST_F(Quotation, TheRightsKeepTheCursorOutOfPricesAndDiscounts) {
    struct TRightCase {
        // A pointer to member lets one loop switch a different right on and off for each case.
        quint8 RecUSER::*Right;
        std::vector<int> Refused;
        std::vector<int> Allowed;
    };
    const TRightCase cases[] = {
        {&RecUSER::NoEditSalePrice, {16, 17, 18, 22, 24}, {19, 21}},
        {&RecUSER::NoEditDR, {19, 20, 21}, {17, 22}},
    };
    for (const TRightCase& rc : cases) {
        CurrentUser.*rc.Right = 1;
        NewQuotation();
        EnterPart(1, "G");
        for (int c : rc.Refused) {
            // Starts from a cell that accepts the cursor, so a refused click shows as no movement
            // and an allowed one as a move.
            ClickCell(g, quotcol::Quantity, 1);
            ClickCell(g, c, 1);
            EXPECT_EQ(g->Col(), quotcol::Quantity) << c;
        }
        for (int c : rc.Allowed) {
            ClickCell(g, quotcol::Quantity, 1);
            ClickCell(g, c, 1);
            EXPECT_EQ(g->Col(), c) << c;
        }
        {
            const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Yes});
            Click(f->ToolBtnUndo);
        }
        f->Discard();
        f = nullptr;
        QApplication::processEvents();
        // Cleared so that the next case runs under its own right alone.
        CurrentUser.*rc.Right = 0;
    }
}

} // namespace

} // namespace quotation_editor_test
} // namespace salestest
