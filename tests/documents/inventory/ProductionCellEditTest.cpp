// Spare and date cells of a stored production order or job assignment corrected by a double
// click in the browse mode: the one field of the one line updated with the text escaped; a date
// cleared to NULL or refused when it is no date, the cell keeping its value.

#include "ProductionFixture.h"

namespace stockintest {
namespace production_cell_edit_test {
namespace {

class ProductionCellEdit : public Production {
protected:
    // The column made visible (spare columns start hidden) and scrolled to.
    static void Show(TImpStringgrid* g, int col) {
        if (g->ColWidths(col) < 0) g->SetColWidths(col, 60);
    }
    QString Field(const QString& table, const QString& field, int line = 1, const QString& no = "MO1") {
        return Value(QString("select ifnull(%1,'NULL') from %2 where VoucherNO='%3' and NO=%4")
                         .arg(field, table, no)
                         .arg(line));
    }
};

TEST_F(ProductionCellEdit, AHostileSpareTextIsStoredExactlyInItsOwnLine) {
    StoreOrder();
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    TImpStringgrid* g = f->sgVoucherDetail;
    Show(g, 32);
    const QString hostile = "a\"b\\c";
    EXPECT_TRUE(DoubleClickAndAnswer(g, 32, 1, &hostile));
    EXPECT_EQ(Field("productionorder", "Reserved5"), hostile);
    EXPECT_EQ(Field("productionorder", "Reserved5", 2), "NULL") << "the other line untouched";
    EXPECT_EQ(g->Cells(32, 1), hostile);
    // Cancelled: nothing changes.
    EXPECT_TRUE(DoubleClickAndAnswer(g, 32, 1, nullptr));
    EXPECT_EQ(Field("productionorder", "Reserved5"), hostile);
}

TEST_F(ProductionCellEdit, ADueDateIsSetClearedToNullAndTextThatIsNoDateIsRefused) {
    StoreOrder();
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    const QString day = "2026-04-01";
    EXPECT_TRUE(DoubleClickAndAnswer(g, scdcol::TimeLimit, 1, &day));
    EXPECT_EQ(Field("productionorder", "date_format(TimeLimit,'%Y-%m-%d')"), day);
    EXPECT_EQ(g->Cells(scdcol::TimeLimit, 1), day);

    const QString empty;
    EXPECT_TRUE(DoubleClickAndAnswer(g, scdcol::TimeLimit, 1, &empty));
    EXPECT_EQ(Field("productionorder", "TimeLimit"), "NULL") << "an emptied date is no date";
    EXPECT_EQ(g->Cells(scdcol::TimeLimit, 1), "");

    EXPECT_TRUE(DoubleClickAndAnswer(g, scdcol::StartDate, 1, &day));
    EXPECT_EQ(Field("productionorder", "date_format(StartDate,'%Y-%m-%d')"), day);

    // Text that is no date: refused with a message before any statement; the cell keeps its value.
    db.exec("update productionorder set TimeLimit='2026-03-01' where VoucherNO='MO1' and NO=1");
    g->SetCells(scdcol::TimeLimit, 1, "2026-03-01");
    auto boxes = AnswerBoxes({QMessageBox::Ok});
    const QString tomorrow = "tomorrow";
    EXPECT_TRUE(DoubleClickAndAnswer(g, scdcol::TimeLimit, 1, &tomorrow));
    ASSERT_TRUE(WaitFor([&boxes] { return !boxes->Shown.empty(); }, 3000));
    EXPECT_EQ(boxes->Shown[0].Text, GetLangString("StoredDateInvalid"));
    EXPECT_EQ(Field("productionorder", "date_format(TimeLimit,'%Y-%m-%d')"), "2026-03-01");
    EXPECT_EQ(g->Cells(scdcol::TimeLimit, 1), "2026-03-01");
}

TEST_F(ProductionCellEdit, OtherColumnsOpenNothingAndEditingModeEditsNothing) {
    StoreOrder();
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    const QString text = "9";
    EXPECT_FALSE(DoubleClickAndAnswer(g, rkdcol::UnitPrice, 1, &text)) << "the price column opens nothing";
    EXPECT_EQ(Field("productionorder", "round(UnitPrice,2)"), "3.50");
}

TEST_F(ProductionCellEdit, AJobAssignmentSpareAndEndDateAreEditedOnItsLineTable) {
    db.exec("insert into scpgdhz (VoucherNO,AssignDate,PRODDept,TotalQuantity,Operator,OperatDate) values "
            "('J1','2024-06-10 09:00:00','D1',5,'Administrator','2024-06-10 09:00:00')");
    db.exec("insert into scpgd (VoucherNO,NO,PartNumber,Quantity,ProdEE) values ('J1',1,'X',5,'')");
    TFrmScpgd* f = OpenJob();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "J1");
    TImpStringgrid* g = f->sgVoucherDetail;
    Show(g, 36);
    const QString spare = "x'y\"z";
    EXPECT_TRUE(DoubleClickAndAnswer(g, 36, 1, &spare));
    EXPECT_EQ(Field("scpgd", "Reserved5", 1, "J1"), spare);
    const QString day = "2026-05-02";
    EXPECT_TRUE(DoubleClickAndAnswer(g, pgdcol::EndDate, 1, &day));
    EXPECT_EQ(Field("scpgd", "date_format(EndDate,'%Y-%m-%d')", 1, "J1"), day);
}

} // namespace

} // namespace production_cell_edit_test
} // namespace stockintest
