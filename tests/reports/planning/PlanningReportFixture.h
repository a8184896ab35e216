#pragma once
// The program signed in on a fresh account set with goods A (volume 0.1) and Q"1, departments
// D1 Works and D2 Paint (under D1), employees E1 Ann (D1) and E2 Bob (D2), suppliers S1 (the
// Administrator's) and S2, customers C"1 (another owner's) and C2 (the Administrator's), both
// in the customer category Retail. The planning documents are saved by the writers and posted
// by the posting dispatcher; production and stocked-in quantities come from posted stock-ins
// drawn from the orders and assignments, issues from posted stock-outs drawn from the
// requests, and closing from the close-order command of the document the detail opens.

#include "tests/reports/stockdocs/StockInReportFixture.h"

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/LocalSettings.h"
#include "reports/planning/PlanningReports.h"
#include "tests/masterdata/PickerTestSupport.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace planningreports {

using namespace stockinreports;

// The document editor as far as the close-order command needs it: it shows the stored
// document's number, memo and posting.
class TStoredOrder : public TBaseVoucherForm {
public:
    TStoredOrder(TVoucherType AType, CMD ACMD, const QString& ANO) : TBaseVoucherForm(AType, ACMD, ANO) {}
    bool SaveVoucher() override { return false; }
    void ShowVoucher() override {
        switch (nowVoucherType) {
        case vtSCDHD: Show(Records.scdhd.SCDHDHZ); break;
        case vtSCPGD: Show(Records.scpgd.SCPGDHZ); break;
        case vtCKSQD: Show(Records.cksqd.CKSQDHZ); break;
        default: Show(Records.cgsqd.CGSQDHZ); break;
        }
        TBaseVoucherForm::ShowVoucher();
    }
    template <class Hdr>
    void Show(const Hdr& h) {
        EdtDjbh->setText(GetVoucherNO());
        EdtBZ->setPlainText(h.Memo);
        lbKAName->setText(h.KAName);
        LbKADate->setText(h.KeepingAccountDate);
    }
};

// A requisition, order or request line: goods, quantity, price, the date it is needed by
// (days after the first of this month; none when negative) and the line's supplier.
struct TPlanLine {
    QString Part;
    double Qty = 0, Price = 2;
    int NeededIn = -1;
    QString Supplier = {};
};

// A job assignment line: goods, quantity at the processing price 2, the employee, regular
// hours at their hourly wage, overtime hours at theirs, start and end days of this month.
struct TWorkLine {
    QString Part;
    double Qty = 0;
    QString Employee;
    double Hours = 0, HourWage = 0, ExtraHours = 0, ExtraWage = 0;
    int StartDay = 1, EndDay = 2;
};

class PlanningReports : public StockInReports {
protected:
    void SetUp() override {
        StockInReports::SetUp();
        Common();
    }
    void TearDown() override {
        CurrentUser.HidePrice = 0;
        CurrentUser.HideWage = 0;
        CurrentUser.ViewSelfCustomer = 0;
        CurrentUser.ViewSelfSupplier = 0;
        StockInReports::TearDown();
    }
    void Common() {
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,csize) values ('Q\"1','Quoted bolt','pcs',5,0.1)");
        db.exec("insert into bm (DepartmentNO,DepartmentName,DepartmentPNO) values ('D1','Works',''),('D2','Paint','D1')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1'),('E2','Bob','D2')");
        db.exec("insert into gfdw (SupplierNo,CropName,owner) values ('S1','Own works','Administrator'),"
                "('S2','Rival works','someone')");
        db.exec("insert ignore into cust_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values "
                "(2,1,'Retail','/1/2/')");
        db.exec("insert into customer (CustomerNO,CropName,owner,I_CATG_ID) values "
                "('C\"1','Quote works','someone',2),('C2','Own works','Administrator',2)");
        DM->LoadSupplier(true);
        OpenMonth(thisMonth);
    }
    void OpenMonth(const QDate& AMonth) {
        db.exec(QString("insert ignore into pdate (System_Year,System_Month) values (%1,%2)")
                    .arg(AMonth.year())
                    .arg(AMonth.month()));
        posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(AMonth), 50);
    }
    QString Day(int ADays) const { return thisMonth.addDays(ADays).toString("yyyy-MM-dd"); }
    QString Entered() const { return thisMonth.toString("yyyy-MM-dd") + " 08:00:00"; }
    void PostNow(const QString& no, TVoucherType type) { Post(no, QDateTime(thisMonth, QTime(9, 0)), type); }

    void SaveRequisition(const QString& no, const QString& applicant, const std::vector<TPlanLine>& lines) {
        ACGSQD d;
        auto& h = d.CGSQDHZ;
        h.VoucherNo = no;
        h.PRDate = Day(0);
        h.Applicant = applicant;
        h.OperatDate = Entered();
        h._Operator = "Administrator";
        int n = 0;
        for (const TPlanLine& line : lines) {
            RecPR l;
            l.VoucherNo = no;
            l.No = ++n;
            l.PartNumber = line.Part;
            l.Quantity = line.Qty;
            l.SupplierNO = line.Supplier;
            if (line.NeededIn >= 0) l.TimeLimit = Day(line.NeededIn);
            h.TotalQuantity += line.Qty;
            d.CGSQDS.push_back(l);
        }
        QString error;
        ASSERT_TRUE(TDMStorage(*DM).SaveCGSQD(d, true, error)) << error.toStdString();
    }
    void SaveProductionOrder(const QString& no, const QString& dept, const std::vector<TPlanLine>& lines) {
        ASCDHD d;
        auto& h = d.SCDHDHZ;
        h.VoucherNo = no;
        h.OrderDate = Day(0);
        h.PRODDept = dept;
        h.OperatDate = Entered();
        h._Operator = "Administrator";
        int n = 0;
        for (const TPlanLine& line : lines) {
            RecPROD l;
            l.VoucherNo = no;
            l.No = ++n;
            l.PartNumber = line.Part;
            l.Quantity = line.Qty;
            l.UnitPrice = line.Price;
            l.Amount = line.Qty * line.Price;
            l.RemainingQuantity = line.Qty;
            if (line.NeededIn >= 0) l.TimeLimit = Day(line.NeededIn);
            h.TotalQuantity += line.Qty;
            h.TotalAmount += l.Amount;
            h.TotalRemainingQty += line.Qty;
            d.SCDHDS.push_back(l);
        }
        QString error;
        ASSERT_TRUE(TDMStorage(*DM).SaveSCDHD(d, true, error)) << error.toStdString();
    }
    // A job assignment saved by the writer, of the production department when given.
    void SaveJobAssignment(const QString& no, const std::vector<TWorkLine>& lines, const QString& dept = {}) {
        ASCPGD d;
        auto& h = d.SCPGDHZ;
        h.VoucherNo = no;
        h.PRODDept = dept;
        h.AssignDate = Day(0);
        h.OperatDate = Entered();
        h._Operator = "Administrator";
        int n = 0;
        for (const TWorkLine& line : lines) {
            RecSCPGD l;
            l.VoucherNo = no;
            l.No = ++n;
            l.PartNumber = line.Part;
            l.Quantity = line.Qty;
            l.UnitPrice = 2;
            l.Amount = line.Qty * 2;
            l.ProdEE = line.Employee;
            l.ManHours = line.Hours;
            l.RegularHourWage = line.HourWage;
            l.RegularWage = line.Hours * line.HourWage;
            l.ManExtraHours = line.ExtraHours;
            l.OverTimeHourWage = line.ExtraWage;
            l.OverTimeWage = line.ExtraHours * line.ExtraWage;
            l.StartDate = Day(line.StartDay);
            l.EndDate = Day(line.EndDay);
            h.TotalQuantity += l.Quantity;
            h.TotalAmount += l.Amount;
            h.TotalManHours += l.ManHours;
            h.TotalRegularWage += l.RegularWage;
            h.TotalManExtraHours += l.ManExtraHours;
            h.TotalOverTimeWage += l.OverTimeWage;
            d.SCPGDS.push_back(l);
        }
        QString error;
        ASSERT_TRUE(TDMStorage(*DM).SaveSCPGD(d, true, error)) << error.toStdString();
    }
    void SaveOutRequest(const QString& no, const QString& dept, const QString& customer, bool lockQOH,
                        const std::vector<TPlanLine>& lines) {
        ACKSQD d;
        auto& h = d.CKSQDHZ;
        h.VoucherNo = no;
        h.OutReqDate = Day(0);
        h.OutReqDept = dept;
        h.CustomerNO = customer;
        h.lockQOH = lockQOH ? 1 : 0;
        h.OperatDate = Entered();
        h._Operator = "Administrator";
        int n = 0;
        for (const TPlanLine& line : lines) {
            RecOutReq l;
            l.VoucherNo = no;
            l.No = ++n;
            l.PartNumber = line.Part;
            l.Quantity = line.Qty;
            l.UnitPrice = line.Price;
            l.Amount = line.Qty * line.Price;
            l.RemainingQuantity = line.Qty;
            if (line.NeededIn >= 0) l.TimeLimit = Day(line.NeededIn);
            h.TotalQuantity += line.Qty;
            h.TotalAmount += l.Amount;
            h.TotalRemainingQty += line.Qty;
            d.CKSQDS.push_back(l);
        }
        QString error;
        ASSERT_TRUE(TDMStorage(*DM).SaveCKSQD(d, true, error)) << error.toStdString();
    }
    // A posted stock-in of A into W1/P1 drawn from a production order line or a job
    // assignment line (AForAssignment).
    void StockInFrom(const QString& no, const QString& source, int sourceLine, double qty, bool AForAssignment) {
        ARKD d;
        d.RKDHZ.VoucherNO = no;
        d.RKDHZ.WarehouseInDate = Day(0);
        d.RKDHZ.OperatDate = Entered();
        d.RKDHZ._Operator = "Administrator";
        d.RKDHZ.TotalQuantity = qty;
        d.RKDHZ.TotalAmount = qty * 5;
        RecRKD l;
        l.VoucherNO = no;
        l.NO = 1;
        l.PartNumber = "A";
        l.UnitPrice = 5;
        l.Quantity = qty;
        l.Amount = qty * 5;
        l.WarehouseCode = "W1";
        l.PositionCode = "P1";
        if (AForAssignment) {
            l.JA_VoucherNo = source;
            l.JA_NO = sourceLine;
        } else {
            l.MO_VoucherNo = source;
            l.MO_NO = sourceLine;
        }
        d.RKDS.push_back(l);
        QString error;
        ASSERT_TRUE(TDMStorage(*DM).SaveRKD(d, true, error, false)) << error.toStdString();
        PostNow(no, vtRKD);
    }
    // A posted stock-out of A from W1/P1 issuing an out request line.
    void IssueFor(const QString& no, const QString& request, int requestLine, double qty) {
        ACKD d;
        d.CKDHZ.VoucherNO = no;
        d.CKDHZ.WarehouseOutDate = Day(0);
        d.CKDHZ.OperatDate = Entered();
        d.CKDHZ._Operator = "Administrator";
        d.CKDHZ.DrawerNO = "E1";  // of the requesting department D1
        d.CKDHZ.TotalQuantity = qty;
        d.CKDHZ.TotalAmount = qty * 5;
        RecCKD l;
        l.VoucherNO = no;
        l.No = 1;
        l.PartNumber = "A";
        l.UnitPrice = 5;
        l.Quantity = qty;
        l.Amount = qty * 5;
        l.WarehouseCode = "W1";
        l.PositionCode = "P1";
        l.OR_VoucherNo = request;
        l.OR_NO = requestLine;
        d.CKDS.push_back(l);
        QString error;
        ASSERT_TRUE(TDMStorage(*DM).SaveCKD(d, true, error, false)) << error.toStdString();
        PostNow(no, vtCKD);
    }

    // Opens the row's document from the detail with the mouse and closes it with the editor's
    // close-order command, giving a reason.
    void CloseFromDetail(TBaseDataViewForm* f, TVoucherType type, const QString& no) {
        const QString editor = QString::fromLatin1(VoucherClassFor(type, bmultwpinvoucher, bmultbatch)->ClassName);
        RegisterVoucherEditor(editor, [type](CMD cmd, const QString& n) { return new TStoredOrder(type, cmd, n); });
        DoubleClickRow(f, RowOf(f, "VoucherNO", no));
        const bool opened = WaitFor([] { return Windows<TBaseVoucherForm>().size() == 1; }, 10000);
        RegisterVoucherEditor(editor, {});
        ASSERT_TRUE(opened);
        TBaseVoucherForm* e = Windows<TBaseVoucherForm>().front();
        EXPECT_EQ(e->GetVoucherNO(), no);
        EXPECT_EQ(e->nowStatus, TEditStatus::desBrow);
        EXPECT_TRUE(e->ToolBtnCloseOrder->isVisible());
        EXPECT_TRUE(e->Action_CloseOrder->isEnabled());
        // The reason goes into the memo of the input dialog.
        mdtest::WhenModalNamed(QStringLiteral("FrmInputQuery"), [](QWidget* d) {
            auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            memo->setFocus();
            memo->selectAll();
            QTest::keyClicks(memo, "done");
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        QTest::mouseClick(e->ToolBtnCloseOrder, Qt::LeftButton);
        EXPECT_TRUE(e->ToolBtnCloseOrder->isChecked());
        EXPECT_EQ(db.rows(QString("select concat(`offset`,'|',Memo) from %1 where VoucherNO='%2'")
                              .arg(GetVoucherHzTable(type), no))
                      .value(0)
                      .value(0),
                  "1|done");
        e->Discard();
        QApplication::processEvents();
    }

    // Production orders: MO1 nothing produced, MO2 part produced, MO3 all produced, MO4
    // posted and later closed (by the test), MO5 unposted.
    void SeedProductionOrders() {
        SaveProductionOrder("MO1", "D1", {{"A", 10, 2, 3}});
        SaveProductionOrder("MO2", "D1", {{"A", 10, 2, 4}});
        SaveProductionOrder("MO3", "D2", {{"A", 5, 2, 40}});
        SaveProductionOrder("MO4", "D2", {{"A", 3, 2, 4}});
        SaveProductionOrder("MO5", "D2", {{"A", 1, 2, 4}});
        for (const char* no : {"MO1", "MO2", "MO3", "MO4"}) PostNow(no, vtSCDHD);
        StockInFrom("RK001", "MO2", 1, 4, false);
        StockInFrom("RK002", "MO3", 1, 5, false);
    }
    // Job assignments: JA1 nothing stocked in (E1 8 h at 10 and 2 h overtime at 15; E2 4 h at
    // 10), JA2 part stocked in, JA3 all, JA4 posted and later closed, JA5 for an employee
    // missing from the staff list.
    void SeedJobAssignments() {
        SaveJobAssignment("JA1", {{"A", 5, "E1", 8, 10, 2, 15, 3, 4}, {"A", 1, "E2", 4, 10, 0, 0, 40, 41}});
        SaveJobAssignment("JA2", {{"A", 4, "E1", 1, 10, 0, 0, 5, 6}});
        SaveJobAssignment("JA3", {{"A", 3, "E1", 0, 0, 0, 0, 5, 6}});
        SaveJobAssignment("JA4", {{"A", 2, "E2", 2, 10, 0, 0, 5, 6}});
        // E9 left the staff list after his assignment was saved.
        db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E9','Cy','D1')");
        SaveJobAssignment("JA5", {{"A", 1, "E9", 5, 10, 0, 0, 5, 6}});
        for (const char* no : {"JA1", "JA2", "JA3", "JA4", "JA5"}) PostNow(no, vtSCPGD);
        db.exec("delete from person where WorkingNO='E9'");
        StockInFrom("RK011", "JA2", 1, 2, true);
        StockInFrom("RK012", "JA3", 1, 3, true);
    }
    // Out requests: R1 reserving stock for C"1 (line 1 fully, line 2 not issued), R2 for C2,
    // R3 without customer posted and later closed, R4 unposted; 20 of A in stock first.
    void SeedOutRequests() {
        StockInFrom("RK020", {}, 0, 20, false);
        SaveOutRequest("R1", "D1", "C\"1", true, {{"A", 5, 3, 2}, {"A", 3, 3, 40}});
        SaveOutRequest("R2", "D2", "C2", false, {{"A", 2, 3, 4}});
        SaveOutRequest("R3", "D2", {}, false, {{"A", 1, 3, 4}});
        SaveOutRequest("R4", "D2", "C2", false, {{"A", 4, 3, 4}});
        for (const char* no : {"R1", "R2", "R3"}) PostNow(no, vtCKSQD);
        IssueFor("CK001", "R1", 1, 5);
    }
    // Requisitions: PR1 by E1 (A 3 from S1 needed next month, A 2 without supplier needed this
    // month), PR2 by E2 (Q"1 4 from S2), PR3 unposted.
    void SeedRequisitions() {
        SaveRequisition("PR1", "E1", {{"A", 3, 0, 40, "S1"}, {"A", 2, 0, 5}});
        SaveRequisition("PR2", "E2", {{"Q\"1", 4, 0, 6, "S2"}});
        SaveRequisition("PR3", "E2", {{"A", 1, 0, 6}});
        for (const char* no : {"PR1", "PR2"}) PostNow(no, vtCGSQD);
    }

    template <class T>
    T* OpenPlanning(const QString& AAction) {
        const QString menu = AAction.startsWith("cgsq") ? "cgfx" : AAction.startsWith("cksq") ? "kcsjfx" : "scfx";
        return OpenFromMenu<T>(AAction, menu);
    }
    // The rows' values after a search in the state.
    static QStringList InState(TBaseDataViewForm* f, int AState, const QStringList& AFields) {
        f->FrameDateTimeSearch1->SetStatIndex(AState);
        QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
        return Rows(f, AFields);
    }
};

}  // namespace planningreports
