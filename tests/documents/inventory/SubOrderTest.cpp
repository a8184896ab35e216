// Production sub-orders from a production order opened from the menu: the sub-order dialog's
// net requirement of every self-made sub-assembly, from stock, locked requests and open
// production and purchase read in one statement each, the orders it saves per production
// department, the export spread by department and the tree width kept between openings.

#include "ProductionFixture.h"

#include "documents/inventory/TFrmMOSPLIT.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/DataExchange.h"
#include "platform/ini/TMemIniFile.h"

#include <QSplitter>
#include <QSplitterHandle>
#include <QTreeWidget>

namespace stockintest {
namespace sub_order_test {
namespace {

// Presses the sub-order button of a production order, hands the open dialog to a function of the
// test, and compares the grid's rows, the orders stored with a parent number and the editors left
// open. SetUp gives S its stock, open production and locked request; the tests then vary the
// stock, the order or the export service. The net is needed − stock − production − purchase +
// locked and stops at 0. Editors made by a run stay open until discarded, and TearDown clears the
// export hook because it refers to locals of a test.
class SubOrders : public Production {
protected:
    void SetUp() override {
        Production::SetUp();
        // F (finished) = 2 S; S (sub-assembly of D2) = 1 Y; G = 1 S; H = T (D1), U (none), S.
        db.exec("insert into wz (PartNumber,Name,Unit,ScrapRate,ProdDept) values ('F','Frame set','pcs',0,'D1'),"
                "('S','Shaft','pcs',2.5,'D2'),('G','Gear','pcs',0,'D1'),('H','Hub','pcs',0,'D1'),"
                "('T','Tube','pcs',0,'D1'),('U','Unit','pcs',0,NULL)");
        // S, T and U each have a bom line of their own; Y has none here and is in no expected row,
        // although all three are made of it.
        db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,'F','S',2),(1,'S','Y',1),"
                "(1,'G','S',1),(1,'H','T',1),(2,'H','U',1),(3,'H','S',1),(1,'T','Y',1),(1,'U','Y',1)");
        DM->LoadWz(true);
        // S: 5 in stock, 3 in open production, 4 in a locked request; open purchase of other goods only.
        db.exec("insert into `202406` (PartNumber,WarehouseCode,PositionCode,FinalQuantity) values ('S','W1','P1',5)");
        StorePosted("PO0", "S", 3);
        db.exec("insert into outreqhz (VoucherNO,OutReqDate,OutReqDept,lockQOH,Operator,OperatDate,KeepingAccountDate) "
                "values ('R1','2024-06-10 09:00:00','D1',1,'Administrator','2024-06-10 09:00:00','2024-06-10 09:30:00')");
        db.exec("insert into outreq (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity) values ('R1',1,'S',4,4)");
        // 10 F need 10 × 2 = 20 S. PO4 is stored last and has the highest number here; the tests
        // expect the editor to open on it, and on PO7 once that is added.
        StorePosted("PO4", "F", 10);
    }
    void TearDown() override {
        DataExchange().ExportGridsToFile = nullptr;
        Production::TearDown();
    }
    // A posted production order of the lines (part, remaining quantity).
    void StorePosted(const QString& no, const QString& part, double qty, const QString& part2 = {}, double qty2 = 0) {
        // %2 fills the total and the remaining total alike, so the whole quantity is still open. F
        // 3 with G 4 gives a header of 7 over lines of 3 and 4.
        db.exec(QString("insert into productionorderhz (VoucherNO,OrderDate,PRODDept,TotalQuantity,TotalRemainingQty,"
                        "Operator,OperatDate,KeepingAccountDate,KAName) values ('%1','2024-06-10 09:00:00','D1',%2,%2,"
                        "'Administrator','2024-06-10 09:00:00','2024-06-10 09:30:00','Administrator')")
                    .arg(no)
                    .arg(qty + qty2));
        db.exec(QString("insert into productionorder (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity) values "
                        "('%1',1,'%2',%3,%3)")
                    .arg(no, part)
                    .arg(qty));
        if (!part2.isEmpty())
            db.exec(QString("insert into productionorder (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity) values "
                            "('%1',2,'%2',%3,%3)")
                        .arg(no, part2)
                        .arg(qty2));
    }
    // Runs the sub-orders through the button; the dialog is handed to AInDialog (which reads
    // or changes it) and closed with OK or Cancel. The boxes shown are answered and returned.
    QStringList MakeSubOrders(TFrmPROD* f, std::function<void(TFrmMOSPLIT*)> AInDialog, bool AOK = true) {
        bool shown = false;
        // Registered before the click, which does not return while the modal dialog is up. A modal
        // window of another kind is closed and leaves shown false, so the expectation below fails
        // instead of the test hanging.
        OnNextModal([&shown, AInDialog, AOK](QWidget* w) {
            auto* d = qobject_cast<TFrmMOSPLIT*>(w);
            if (!d) return (void)w->close();
            shown = true;
            if (AInDialog) AInDialog(d);
            QTest::mouseClick(AOK ? d->BitBtn1 : d->BitBtn2, Qt::LeftButton);
        });
        const auto boxes = AnswerBoxes({});
        Click(f->btnMOSPLIT);
        QApplication::processEvents();
        EXPECT_TRUE(shown);
        QStringList texts;
        for (const TShownBox& b : boxes->Shown) texts << b.Text;
        return texts;
    }
    // The dialog's rows: part, needed, stock, locked, production, purchase, department, net
    // (numbers as numbers, empty cells as "-").
    static QList<QStringList> Rows(TFrmMOSPLIT* d) {
        QList<QStringList> rows;
        TImpStringgrid* g = d->sgBOM;
        for (int r = 1; r < g->RowCount(); ++r) {
            if (g->Cells(1, r).isEmpty()) continue;
            QStringList row{g->Cells(1, r)};
            // Column 9, the scrap rate, is left out. An empty cell becomes "-" to keep a missing
            // figure apart from a computed 0, such as a net that stops at 0.
            for (int c : {8, 10, 11, 12, 13}) row << (g->Cells(c, r).isEmpty() ? "-" : QString::number(g->GetFloatValue(c, r)));
            row << g->Cells(14, r) << (g->Cells(15, r).isEmpty() ? "-" : QString::number(g->GetFloatValue(15, r)));
            rows << row;
        }
        return rows;
    }
    // The saved sub-orders: "department|parent|part quantity, ..." in the order they were saved.
    QStringList SavedSubOrders() {
        QStringList orders;
        // StorePosted leaves PVoucherNO unset, and this comparison drops both NULL and empty
        // values, so only sub-orders come back. Sorting by VoucherNO stands for the order of
        // saving, which holds as long as numbers are given out ascending.
        for (const QStringList& h : db.rows("select VoucherNO,PRODDept,PVoucherNO from productionorderhz where "
                                            "PVoucherNO<>'' order by VoucherNO")) {
            QStringList lines;
            for (const QStringList& l : db.rows("select concat(PartNumber,' ',round(Quantity,2)) from productionorder "
                                                "where VoucherNO='" + h[0] + "' order by NO"))
                lines << l.value(0);
            orders << h[1] + "|" + h[2] + "|" + lines.join(", ");
        }
        return orders;
    }
    // Takes the editors open besides source, so one left over from an earlier run would be counted
    // too; the tests discard them.
    static QList<TFrmPROD*> NewOrders(TFrmPROD* source) {
        QList<TFrmPROD*> made;
        for (TFrmPROD* e : EditorsOf<TFrmPROD>())
            if (e != source) made << e;
        return made;
    }
};

TEST_F(SubOrders, TheNetRequirementOfASubAssemblyBecomesASavedSubOrderOfItsDepartment) {
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "PO4");
    EXPECT_TRUE(f->btnMOSPLIT->isVisible());
    QList<QStringList> rows;
    QStringList picks;
    bool exportShown = true;
    const QStringList shown = MakeSubOrders(f, [&](TFrmMOSPLIT* d) {
        rows = Rows(d);
        picks = d->sgBOM->Columns()->Items(14)->PickList();
        exportShown = d->btnExport->isVisible();
        EXPECT_EQ(d->sgBOM->ColCount(), 16);
        EXPECT_EQ(d->sgBOM->Cells(0, 1), "1");
        EXPECT_EQ(d->sgBOM->Cells(9, 1), "2.5") << "the scrap rate, shown only";
    });
    EXPECT_EQ(shown, QStringList{});
    // 20 needed − 5 in stock − 3 in production − 0 purchased + 4 locked by a request.
    EXPECT_EQ(rows, (QList<QStringList>{{"S", "20", "5", "4", "3", "-", "D2 - Paint", "16"}}));
    EXPECT_EQ(picks, (QStringList{"D1 - Assembly", "D2 - Paint"}));
    EXPECT_FALSE(exportShown) << "no data-exchange service";
    EXPECT_EQ(SavedSubOrders(), QStringList{"D2|PO4|S 16.00"});
    const QList<TFrmPROD*> made = NewOrders(f);
    ASSERT_EQ(made.size(), 1);
    // Browse state shows that the order was saved before its editor was left open.
    EXPECT_EQ(made[0]->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(made[0]->edtDept->text(), "D2 - Paint");
    EXPECT_EQ(made[0]->edtPDjbh->text(), "PO4");
    made[0]->Discard();
    f->Discard();
}

TEST_F(SubOrders, ANetRequirementOfNothingIsEnteredAndRefusedAndTheSubOrderStaysOpen) {
    // 20 − 30 − 3 + 4 = −9, which the dialog shows as a net of 0. The row still goes into a
    // sub-order with quantity 0, and that order is refused when it is saved.
    db.exec("update `202406` set FinalQuantity=30 where PartNumber='S'");
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    QList<QStringList> rows;
    const QStringList shown = MakeSubOrders(f, [&rows](TFrmMOSPLIT* d) { rows = Rows(d); });
    EXPECT_EQ(rows, (QList<QStringList>{{"S", "20", "30", "4", "3", "-", "D2 - Paint", "0"}}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(GetLangString("plsinputqty"))) << shown[0].toStdString();
    EXPECT_EQ(Value("select count(*) from productionorderhz where PVoucherNO='PO4'"), "0");
    const QList<TFrmPROD*> made = NewOrders(f);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->nowStatus, TEditStatus::desAdd) << "left open with its unsaved order";
    EXPECT_EQ(Lines(made[0]->sgVoucherDetail), QStringList{"S|0.00|0.00|0.00"});
    made[0]->Discard();
    f->Discard();
}

TEST_F(SubOrders, APartUnderTwoLinesIsOneRowAndEachDepartmentGetsOneOrderInRowOrder) {
    StorePosted("PO5", "F", 3, "G", 4);
    StorePosted("PO6", "H", 2);
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    QList<QStringList> rows;
    struct Case {
        const char* Name;
        const char* Order;
        QList<QStringList> Rows;
        QStringList Saved;
    };
    // PO5 needs 3 × 2 + 4 × 1 = 10 S, net 10 − 5 − 3 + 4 = 6. PO6 needs 2 S, net 2 − 5 − 3 + 4 =
    // −2, shown as 0. U has no department and so goes into no order, though its net is 2.
    const Case cases[] = {
        {"S under F (2 × 3) and G (1 × 4)", "PO5",
         {{"S", "10", "5", "4", "3", "-", "D2 - Paint", "6"}},
         {"D2|PO5|S 6.00"}},
        {"T of D1, U of none, S of D2", "PO6",
         {{"T", "2", "-", "-", "-", "-", "D1 - Assembly", "2"},
          {"U", "2", "-", "-", "-", "-", "", "2"},
          {"S", "2", "5", "4", "3", "-", "D2 - Paint", "0"}},
         {"D1|PO6|T 2.00", "D2|PO6|S 1.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the sub-orders of the case before, or SavedSubOrders would list them again. The
        // lines go first because they are found through their headers.
        db.exec("delete from productionorder where VoucherNO in (select VoucherNO from productionorderhz where "
                "PVoucherNO<>'')");
        db.exec("delete from productionorderhz where PVoucherNO<>''");
        FindThroughPicker(f, c.Order);
        ASSERT_EQ(f->EdtDjbh->text(), c.Order);
        // S of PO6 is typed as 1 (its net is 0); the others are taken as computed.
        MakeSubOrders(f, [&rows](TFrmMOSPLIT* d) {
            // Read before the typing below, so the expected rows hold the computed net of 0 while
            // the saved order holds the typed 1.00.
            rows = Rows(d);
            for (int r = 1; r < d->sgBOM->RowCount(); ++r)
                if (d->sgBOM->Cells(1, r) == "S" && d->sgBOM->GetFloatValue(15, r) == 0) {
                    // Reached for PO6 only, as the net of S in PO5 is 6. The cell is emptied so
                    // that the typed 1 stands alone, and the move to column 14 leaves the edited
                    // cell before OK is pressed.
                    d->sgBOM->SetCells(15, r, "");
                    TypeInCell(d->sgBOM, 15, r, "1");
                    PressEnter(d->sgBOM);
                    d->sgBOM->MoveTo(14, r);
                }
        });
        EXPECT_EQ(rows, c.Rows);
        EXPECT_EQ(SavedSubOrders(), c.Saved);
        for (TFrmPROD* made : NewOrders(f)) made->Discard();
        QApplication::processEvents();
    }
    f->Discard();
}

TEST_F(SubOrders, WithoutTheMonthTableOnlyTheNeedsAreShown) {
    // The needs come from the order and the bom, so 10 × 2 = 20 and the department stay, while the
    // stock, locked, production, purchase and net cells are empty, not 0.
    db.exec("drop table `202406`");
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    QList<QStringList> rows;
    QString number;
    MakeSubOrders(f, [&](TFrmMOSPLIT* d) {
        rows = Rows(d);
        number = d->sgBOM->Cells(0, 1);
    }, false);
    EXPECT_EQ(rows, (QList<QStringList>{{"S", "20", "-", "-", "-", "-", "D2 - Paint", "-"}}));
    EXPECT_EQ(number, "");
    EXPECT_TRUE(NewOrders(f).isEmpty()) << "cancelled";
    f->Discard();
}

TEST_F(SubOrders, TheExportSpreadsTheNetRequirementByDepartmentAndTheGridComesBack) {
    StorePosted("PO7", "H", 2);
    QStringList titles;
    QList<QStringList> cells;
    int hidden = 0;
    QList<QWidget*> handed;
    // Setting the service is also what makes the export button visible. It is called during the
    // click, while the grid carries the extra department columns from 16 on; these are gone when
    // the click returns, so titles and cells are copied here.
    DataExchange().ExportGridsToFile = [&](const QList<QWidget*>& AGrids, TImpStringgrid* ATotals) {
        handed = AGrids;
        EXPECT_EQ(ATotals, nullptr);
        auto* g = qobject_cast<TImpStringgrid*>(AGrids.value(0));
        if (!g) return;
        for (int c = 16; c < g->ColCount(); ++c) titles << g->Columns()->Items(c)->Title()->Caption();
        for (int r = 1; r < g->RowCount(); ++r) {
            QStringList row;
            for (int c = 16; c < g->ColCount(); ++c) row << g->Cells(c, r);
            cells << row;
        }
        // A negative width marks a hidden column; each comparison adds 1, so 2 means both are
        // hidden.
        hidden = (g->ColWidths(14) < 0) + (g->ColWidths(15) < 0);
    };
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "PO7");
    int after = 0;
    MakeSubOrders(f, [&](TFrmMOSPLIT* d) {
        // A failed assertion leaves only this function; MakeSubOrders still cancels the dialog,
        // and the check on handed then reports the missing export.
        ASSERT_TRUE(d->btnExport->isVisible());
        // Rows of departments A, B, A: T and U of D1, S of D2.
        d->sgBOM->SetCells(14, 2, "D1 - Assembly");
        QTest::mouseClick(d->btnExport, Qt::LeftButton);
        after = d->sgBOM->ColCount();
        EXPECT_GT(d->sgBOM->ColWidths(14), 0);
        EXPECT_GT(d->sgBOM->ColWidths(15), 0);
    }, false);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(titles, (QStringList{"D1 - Assembly", "D2 - Paint"}));
    // T and U share the D1 column with 2 each, since U was given D1 above; S shows its computed 0
    // under D2, not a blank.
    EXPECT_EQ(cells, (QList<QStringList>{{"2", ""}, {"2", ""}, {"", "0"}}));
    EXPECT_EQ(hidden, 2) << "department and net requirement hidden in the export";
    EXPECT_EQ(after, 16);
    f->Discard();
}

TEST_F(SubOrders, TheTreeWidthIsKeptBetweenOpenings) {
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    int dragged = 0, reopened = 0;
    MakeSubOrders(f, [&dragged](TFrmMOSPLIT* d) {
        // The splitter's handle dragged 80 pixels to the right.
        QSplitterHandle* h = d->Splitter1->handle(1);
        const QPoint at = h->rect().center();
        const int before = d->TreeViewBOM->width();
        QTest::mousePress(h, Qt::LeftButton, {}, at);
        // Built by hand to carry the left button as held, because a splitter handle ignores moves
        // without it. The global position matters as well, since the handle works out its new
        // place from it.
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(80, 0)), h->mapToGlobal(QPointF(at + QPoint(80, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(h, &move);
        QTest::mouseRelease(h, Qt::LeftButton, {}, at + QPoint(80, 0));
        dragged = d->Splitter1->sizes().value(0);
        EXPECT_GT(dragged, before);
        // The tree buttons change the tree only.
        const QList<QStringList> rows = Rows(d);
        QTest::mouseClick(d->btnExpandALL, Qt::LeftButton);
        // The child is S, which itself holds Y, so its being expanded shows that the opening went
        // below the first level.
        EXPECT_TRUE(d->TreeViewBOM->topLevelItem(0)->child(0)->isExpanded());
        QTest::mouseClick(d->btnCollapseALL, Qt::LeftButton);
        EXPECT_FALSE(d->TreeViewBOM->topLevelItem(0)->isExpanded());
        QTest::mouseClick(d->btnExpandFirst, Qt::LeftButton);
        EXPECT_TRUE(d->TreeViewBOM->topLevelItem(0)->isExpanded());
        EXPECT_EQ(Rows(d), rows);
    }, false);
    // The width is stored although the dialog was cancelled. The default −1 can equal no real
    // width, so a missing entry fails the check.
    EXPECT_EQ(TMemIniFile(GetExePath() + "ColWidth.ini").ReadInteger("FrmMOSPLIT", "TreeViewBOM.Width", -1), dragged);
    MakeSubOrders(f, [&reopened](TFrmMOSPLIT* d) { reopened = d->Splitter1->sizes().value(0); }, false);
    EXPECT_EQ(reopened, dragged);
    f->Discard();
}

} // namespace

} // namespace sub_order_test
} // namespace stockintest
