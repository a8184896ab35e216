// The job assignment editor opened from the menu and its list: the worker list of the head
// department, hours with one decimal, wages at the workers' rates when saved, blocked workers
// refused, the received figures of a posted job assignment.

#include "ProductionFixture.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/VoucherGLForms.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TPopupListbox.h"

namespace stockintest {
namespace job_assignment_test {
namespace {

// Drives the job assignment editor and its list with simulated mouse and keyboard input, then
// compares the grid's cells with the rows read back from the database. SetUp adds workers, a third
// department and the operator's rights to the base fixture's data, and the tests lean on what sets
// those workers apart: resigned, blocked, or in a department closed to the operator. A worker cell
// holds a title made by Title while the table holds only the worker's number, so both sides are
// checked. Editors are reached through the menu, the picker or the list window.
class JobAssignment : public Production {
protected:
    // The base SetUp runs first because the inserts need its database. E1 and E2 are plain current
    // workers of D1, E3 has a resign date, E4 belongs to D2, E5 to the unreadable D3, and E6 is
    // blocked but has not resigned.
    void SetUp() override {
        Production::SetUp();
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D3','Hidden')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO,RegularHourWage,OverTimeHourWage,ResignDate,block) "
                "values ('E1','Ann','D1',20,30,NULL,0),('E2','Bob','D1',10,15,NULL,0),"
                "('E3','Cid','D1',10,15,'2024-01-01',0),('E4','Dan','D2',12,18,NULL,0),"
                "('E5','Eve','D3',12,18,NULL,0),('E6','Fay','D1',10,10,NULL,1)");
        // The operator may read and write D1 and D2, and only write D3.
        const QString id = QString::number(CurrentUser.ID);
        db.exec("insert into br (ID,DepartmentNO,`read`,`write`) values (" + id + ",'D1',1,1),(" + id +
                ",'D2',1,1),(" + id + ",'D3',0,1)");
        // Both loads come after the inserts, so that what they read includes the rows just written
        // by plain SQL.
        DM->LoadDept(true);
        DM->LoadEE(true);
    }
    // The worker list the drop-down of the row's worker cell shows.
    static QStringList WorkerList(TImpStringgrid* g, int row) {
        g->MoveTo(pgdcol::ProdEE, row);
        g->setFocus();
        QApplication::processEvents();
        TImpGridInplaceEdit* e = g->InplaceEditor();
        // The marker keeps a missing editor apart from an empty list; without it the tests that
        // expect no workers would pass although no drop-down was ever opened.
        if (!e || !e->isVisible()) return {"<no editor>"};
        QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier);
        TPopupListbox* list = e->PickListBox();
        QStringList items;
        if (list)
            for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        // Closed without a choice (Escape would be the editor's own exit key).
        e->CloseList(false);
        QApplication::processEvents();
        return items;
    }
    // Title("E1", "Ann", "Assembly") gives "E1 - Ann - Assembly", the text expected both in the
    // drop-down and in the worker cell.
    static QString Title(const QString& no, const QString& name, const QString& dept) {
        return no + " - " + name + " - " + dept;
    }
};

TEST_F(JobAssignment, TheWorkerListFollowsTheHeadDepartmentAndTheOperatorsRights) {
    TFrmScpgd* f = NewJob();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    ASSERT_EQ(g->ColCount(), 61);
    // The tests address cells by the pgdcol constants, so the column names must resolve to the
    // same indexes.
    EXPECT_EQ(g->ToColIndex("ManHours"), pgdcol::ManHours);
    EXPECT_EQ(g->ToColIndex("ManExtraHours"), pgdcol::ManExtraHours);
    EXPECT_EQ(g->ToColIndex("MO"), pgdcol::MO);
    EXPECT_TRUE(WorkerList(g, 1).isEmpty()) << "no department, no workers";

    f->edtDept->setText("D1 - Assembly");
    // E3 is left out by the resign date. E6 is still offered although blocked; the block takes
    // effect only on saving, as ABlockedWorkerIsRefused shows.
    EXPECT_EQ(WorkerList(g, 1), (QStringList{Title("E1", "Ann", "Assembly"), Title("E2", "Bob", "Assembly"),
                                             Title("E6", "Fay", "Assembly")}))
        << "the current employees";
    f->edtDept->setText("D2 - Paint");
    // The text was set by code, so the change handler is called by hand, and only if one is
    // assigned.
    if (f->edtDept->OnSetValue) f->edtDept->OnSetValue(f->edtDept);
    EXPECT_EQ(WorkerList(g, 1), (QStringList{Title("E4", "Dan", "Paint")}));
    f->edtDept->setText("D3 - Hidden");
    if (f->edtDept->OnSetValue) f->edtDept->OnSetValue(f->edtDept);
    // E5 is a current worker of D3, so the empty list comes from the operator's missing read
    // right; the write right alone does not help.
    EXPECT_TRUE(WorkerList(g, 1).isEmpty()) << "a department the operator may not read";
}

TEST_F(JobAssignment, HoursAndWagesAreStoredAtTheWorkersRates) {
    TFrmScpgd* f = NewJob();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    const QString no = f->EdtDjbh->text();
    f->edtDept->setText("D1 - Assembly");
    PickThroughEllipsis(g, 1);
    EXPECT_EQ(g->Cells(rkdcol::UnitPrice, 1), "3.50");
    Retype(g, rkdcol::Quantity, 1, "5");
    ChooseFromList(g, pgdcol::ProdEE, 1, Title("E1", "Ann", "Assembly"));
    Retype(g, pgdcol::ManHours, 1, "7.26");
    EXPECT_EQ(g->Cells(pgdcol::ManHours, 1), "7.3") << "one decimal on leaving";
    // Replaces the rounded 7.3, so that the wage below is reckoned from 7.5 hours.
    Retype(g, pgdcol::ManHours, 1, "7.5");
    Retype(g, pgdcol::ManExtraHours, 1, "2");
    EXPECT_EQ(g->Cells(pgdcol::ManExtraHours, 1), "2.0");
    // A second line without a worker.
    TypePart(g, 2, "Y");
    // Without a worker there is no rate: the 3 hours count in the document's total, but the wage
    // stays 0.
    Retype(g, pgdcol::ManHours, 2, "3");
    // The end date of the first line through the date control.
    QDateEdit* date = f->DateEditor()->Editor();
    EXPECT_EQ(date->objectName(), "dtpDate");
    PickDate(g, date, pgdcol::EndDate, 1, QDate(2026, 4, 2));
    EXPECT_EQ(g->Cells(pgdcol::EndDate, 1), "2026-04-02");
    // Leaves the date cell before saving.
    ClickCell(g, rkdcol::Quantity, 1);

    EXPECT_EQ(Save(f), "");
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    // The worker's rates are stored on the line beside the wages: 7.5 x 20 = 150.00 regular and 2
    // x 30 = 60.00 overtime. The second line has no end date, which ifnull turns into "-".
    EXPECT_EQ(db.rows("select NO,PartNumber,ProdEE,round(ManHours,2),round(RegularHourWage,2),round(RegularWage,2),"
                      "round(ManExtraHours,2),round(OverTimeHourWage,2),round(OverTimeWage,2),"
                      "ifnull(date_format(EndDate,'%Y-%m-%d'),'-') from scpgd where VoucherNO='" + no + "' order by NO"),
              (QList<QStringList>{{"1", "X", "E1", "7.50", "20.00", "150.00", "2.00", "30.00", "60.00", "2026-04-02"},
                                  {"2", "Y", "", "3.00", "0.00", "0.00", "0.00", "0.00", "0.00", "-"}}));
    // The head sums both lines: 7.5 + 3 = 10.50 hours, while the wages come from the first line
    // alone.
    EXPECT_EQ(db.rows("select PRODDept,round(TotalManHours,2),round(TotalManExtraHours,2),round(TotalRegularWage,2),"
                      "round(TotalOverTimeWage,2) from scpgdhz where VoucherNO='" + no + "'"),
              (QList<QStringList>{{"D1", "10.50", "2.00", "150.00", "60.00"}}));
    EXPECT_EQ(g->Cells(pgdcol::ProdEE, 1), Title("E1", "Ann", "Assembly")) << "shown again as a title";

    Post(f);
    EXPECT_NE(f->LbKADate->text(), GetLangString("notka"));
    // Posting by itself receives nothing, so the received quantity and amount are zero in the head
    // and, below, on the lines.
    EXPECT_EQ(db.rows("select round(TotalInQty,2),round(TotalInAmount,2) from scpgdhz where VoucherNO='" + no + "'"),
              (QList<QStringList>{{"0.00", "0.00"}}));
    EXPECT_EQ(Value("select round(sum(InQuantity)+sum(InAmount),2) from scpgd where VoucherNO='" + no + "'"), "0.00");
    EXPECT_FALSE(f->ToolButtonRed->isVisible());
    EXPECT_TRUE(f->ToolBtnCloseOrder->isVisible());
}

TEST_F(JobAssignment, ABlockedWorkerIsRefused) {
    TFrmScpgd* f = NewJob();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    f->edtDept->setText("D1 - Assembly");
    PickThroughEllipsis(g, 1);
    // Choosing the blocked worker succeeds; the refusal is expected from Save.
    ChooseFromList(g, pgdcol::ProdEE, 1, Title("E6", "Fay", "Assembly"));
    ClickCell(g, rkdcol::Quantity, 1);
    const QString shown = Save(f);
    // Only the start is compared, so the message may go on after the part that names E6.
    EXPECT_TRUE(shown.startsWith(FormatLangText(GetLangString("staffblocked"), {"E6"}))) << shown.toStdString();
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    // No head row exists, so the refused save left no document behind, and the editor is still
    // entering a new one.
    EXPECT_EQ(Value("select count(*) from scpgdhz"), "0");
}

TEST_F(JobAssignment, FindOpensTheJobAssignmentPickerAndShowsTheChoice) {
    for (const char* no : {"J1", "J2"}) {
        db.exec(QString("insert into scpgdhz (VoucherNO,AssignDate,PRODDept,Operator,OperatDate) values ('%1',"
                        "'2024-06-10 09:00:00','D1','Administrator','2024-06-10 09:00:00')")
                    .arg(no));
        db.exec(QString("insert into scpgd (VoucherNO,NO,PartNumber,Quantity,ProdEE) values ('%1',1,'X',1,'')").arg(no));
    }
    TFrmScpgd* f = OpenJob();
    ASSERT_NE(f, nullptr);
    // The editor opens on J2, so showing J1 afterwards can only come from the picker's choice.
    ASSERT_EQ(f->EdtDjbh->text(), "J2");
    EXPECT_EQ(FindThroughPicker(f, "J1"), "TFrmGetScpgdGL");
    EXPECT_EQ(f->EdtDjbh->text(), "J1");
}

TEST_F(JobAssignment, TheListOpensNewAndStoredJobAssignments) {
    db.exec("insert into scpgdhz (VoucherNO,AssignDate,PRODDept,TotalQuantity,Operator,OperatDate) values "
            "('J1','2024-06-10 09:00:00','D1',5,'Administrator','2024-06-10 09:00:00')");
    // The hours are written by SQL because the editor would round them on leaving the cell; the
    // stored 7.26 must then be shown as 7.3.
    db.exec("insert into scpgd (VoucherNO,NO,PartNumber,Quantity,ProdEE,ManHours) values ('J1',1,'X',5,'E1',7.26)");
    ClickMenuItem("crkgl", "scpgdgl");
    // Looks the list windows up afresh at each call, as WaitFor polls it until the menu's window
    // has appeared.
    const auto lists = [] {
        QList<TFrmSCPGDGL*> found;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* l = qobject_cast<TFrmSCPGDGL*>(sub->widget())) found << l;
        return found;
    };
    ASSERT_TRUE(WaitFor([&] { return !lists().isEmpty(); }, 10000));
    TFrmSCPGDGL* list = lists().front();
    ASSERT_FALSE(list->BtnNew->isHidden());
    QTest::mouseClick(list->BtnNew, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return EditorsOf<TFrmScpgd>().size() == 1; }, 10000));
    EXPECT_EQ(EditorsOf<TFrmScpgd>().front()->nowStatus, TEditStatus::desAdd);

    // The new editor has just opened, so the list is activated again before its grid is clicked.
    list->activateWindow();
    ASSERT_EQ(list->Query1.RecordCount(), 1);
    // Takes the column shown first, whatever its index in the model, so that the click falls on a
    // cell at the grid's left edge.
    const int col = list->DBGrid1->horizontalHeader()->logicalIndex(0);
    const QRect r = list->DBGrid1->visualRect(list->DBGrid1->model()->index(0, col));
    QTest::mouseClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    // The editor opened by New is still there, so the stored document makes the second one.
    ASSERT_TRUE(WaitFor([] { return EditorsOf<TFrmScpgd>().size() == 2; }, 10000));
    TFrmScpgd* shown = nullptr;
    // Picks the editor by its document number and so does not depend on the order in which
    // EditorsOf returns them.
    for (TFrmScpgd* e : EditorsOf<TFrmScpgd>())
        if (e->EdtDjbh->text() == "J1") shown = e;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->sgVoucherDetail->Cells(pgdcol::ManHours, 1), "7.3");
    EXPECT_EQ(shown->sgVoucherDetail->Cells(pgdcol::ProdEE, 1), Title("E1", "Ann", "Assembly"));
    for (TFrmScpgd* e : EditorsOf<TFrmScpgd>()) e->Discard();
}

} // namespace

} // namespace job_assignment_test
} // namespace stockintest
