// The employee sales performance and the sales per month and per day as definitions and their
// windows.

#include "reports/DatedJoin.h"
#include "reports/sales/SalesPeriodReports.h"

#include "datamodule/DM.h"
#include "datamodule/VoucherReadRights.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFramePartnerFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/sales/SalesDeliveryReports.h"

#include <QComboBox>

using tarvik::data::TDataSet;

namespace sales_period_reports {

// The order matters: PeriodColumn takes the date choice of the search frame as an index into this
// list, so 0 is OperatDate, 1 KeepingAccountDate and 2 SaleDate. Reordering the list would make
// the periods group by another column than the one chosen.
const QStringList kDateFields = {"OperatDate", "KeepingAccountDate", "SaleDate"};
// The condition names the alias xsd, so every BaseSQL used with it has to join the delivery lines
// under that alias.
const QString kRights = QStringLiteral("xsd.WarehouseCode in (%1)");

// A missing field and a null value both come back as an empty string, so callers need a single
// isEmpty test before they use the text.
QString RowText(const TDataSet& ADataSet, const QString& AField) {
    const tarvik::data::TField* f = ADataSet.FindField(AField);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The deliveries whose salesman's department the operator may read, as the delivery lists and
// reports keep them: empty with all department rights. Sales without a salesman, which those
// keep, drop out here too then: the periods and the performance count a salesman's sales.
// Rights that cannot be read raise their refusal: the statement is never built without its
// condition.
QString DepartmentRightsCondition() {
    if (!DM) return {};
    const QString departments = VoucherDepartmentReadCondition(*DM, vtXSCKD, QStringLiteral("xsdhz"));
    if (departments.isEmpty()) return {};
    // ifnull turns a null salesman into an empty one, so a single comparison drops both kinds. The
    // leading "and" relies on the department condition standing before it, which the return above
    // ensures.
    return departments + QStringLiteral(" and ifnull(xsdhz.Saler,\"\")<>\"\"");
}

// --- performance -------------------------------------------------------------------------------

TReportDefinition PerformanceDefinition() {
    // Each slot number belongs to one condition: 1 the date, 2 the reversal, 3 the department
    // rights, 4 the warehouses. PeriodDefinition numbers them differently, so a number can't be
    // carried over from one definition to the other.
    TReportDefinition D;
    D.HeaderTable = QStringLiteral("xsdhz");
    D.DateFields = kDateFields;
    D.DateSlot = 1;
    D.ReversalSlot = 2;
    // Like the detail it opens and the period windows, the performance counts only the lines
    // of the warehouses the operator may read.
    D.RightsSlot = 4;
    D.RightsCondition = kRights;
    // The department rights are read when this function runs, not when the definition is built.
    // The definition is built once and shared, so a condition stored in it directly would stay
    // that of the first operator.
    D.Slots = [](TReportEngine& E) { E.Form().Conditions[3] = DepartmentRightsCondition(); };
    D.BaseSQL = [](TReportEngine& E) {
        // Royalty takes its base per line from the goods' RoyaltyType and multiplies it by
        // RoyaltyRate. With type 2, an untaxed amount of 1000, a cost of 700 and a rate of 0.1 it
        // is 300 * 0.1 = 30; with type 3, a price of 50, a base of 40 and a quantity of 10 it is
        // 100 * 0.1 = 10. Another type yields null, which Sum skips. The inner join on wz leaves
        // out lines whose goods have no record there, while the left joins keep sales whose
        // salesman has no person record.
        return QStringLiteral(
            "SELECT person.departmentno,bm.departmentname,person.workingno,person.name as employee,"
            "person.Photograph_md5,person.Photograph_url,Sum(NoTaxAmount) AS NoTaxAmount,Sum(tax) AS tax,"
            "Sum(ActualAmount) AS ActualAmount,sum(CostAmount) as CostAmount,sum(NoTaxAmount-CostAmount) as profit,"
            "sum(NoTaxAmount-CostAmount)/sum(NoTaxAmount)*100 as ProfitRate,Sum(case wz.RoyaltyType when 0 then "
            "ActualAmount when 1 then Quantity when 2 then NoTaxAmount-CostAmount when 3 then "
            "(xsd.SalePrice-wz.RoyaltyBase)*xsd.Quantity end * wz.RoyaltyRate) as Royalty ") +
               DatedJoin(E, kDateFields, QStringLiteral("xsd"), QStringLiteral("xsdhz"),
                         QStringLiteral("xsd.VoucherNO = xsdhz.VoucherNO")) +
               QStringLiteral(" left JOIN person ON xsdhz.saler = person.workingno left JOIN bm on "
                              "person.departmentno=bm.departmentno INNER JOIN wz on xsd.partnumber=wz.partnumber");
    };
    // Grouping is by the salesman's number, not the name, so two employees with the same name keep
    // separate rows.
    D.Group = [](TReportEngine&) { return QStringLiteral("GROUP BY xsdhz.saler"); };
    D.Columns = {{"workingno", "工号", 80},         {"employee", "姓名", 90},         {"NoTaxAmount", "非含税总金额", 110},
                 {"tax", "总税额", 80},             {"ActualAmount", "总价税合计", 110}, {"CostAmount", "总成本", 80},
                 {"profit", "总利润", 80},          {"ProfitRate", "利润率%", 80},    {"Royalty", "提成", 70}};
    D.CountField = QStringLiteral("employee");
    // ProfitRate is left out because percentages of different salesmen can't be added up.
    D.SumFields = {"NoTaxAmount", "Tax", "ActualAmount", "CostAmount", "profit", "Royalty"};
    for (const char* f : {"CostAmount", "profit", "ProfitRate"}) D.Money.push_back({f, &RecUSER::HidePrice});
    for (const char* f : {"NoTaxAmount", "Tax", "ActualAmount"}) D.Money.push_back({f, &RecUSER::HideSellingPrice});
    D.Drill.Kind = TDrillKind::Detail;
    D.Drill.KeyField = QStringLiteral("employee");
    D.Drill.Right = &RecUSER::SellingDetail;
    // The window is created without a parent, so no Qt parent will delete it.
    D.Drill.CreateDetail = [] { return new TFrmShowSaleMx(nullptr, false); };
    // The detail keeps the salesman's present department and the salesman; no goods condition.
    D.Drill.HandOn = [](TReportEngine& S, TReportEngine& Detail) {
        const TDataSet& row = *S.Form().DataSource1();
        TFrameDepartmentFilter* frame = Detail.FrameDepartmentFilter1;
        const QString department = RowText(row, QStringLiteral("DepartmentNO"));
        if (!department.isEmpty()) {
            // The text has to be in the box before cboDepartmentSetValue is called: the call gets
            // only nullptr and so carries no department itself.
            frame->cboDepartment->setText(department + QStringLiteral(" - ") +
                                          RowText(row, QStringLiteral("DepartmentName")));
            frame->cboDepartmentSetValue(nullptr);
        }
        // Where the joined person is missing, the number is null, RowText gives an empty string
        // and the employee box stays as it is.
        const QString salesman = RowText(row, QStringLiteral("workingno"));
        if (!salesman.isEmpty())
            frame->cboEmployee->setText(salesman + QStringLiteral(" - ") + RowText(row, QStringLiteral("employee")));
    };
    D.DrillCaption = QStringLiteral("XsyjDrillDown");
    return D;
}

// --- periods -----------------------------------------------------------------------------------

// The date column of the periods: the one the range is on.
QString PeriodColumn(TReportEngine& E) {
    // BaseSQL and Group both ask here, which keeps the selected period and the grouping on the
    // same column. An index outside the list, such as -1 for no choice, falls back to OperatDate.
    const int by = E.Form().FrameDateTimeSearch1->DateByIndex();
    return kDateFields.value(by >= 0 && by < kDateFields.size() ? by : 0);
}

// Builds the definition of both the daily and the monthly window; they differ in the period
// expression, its alias and the column caption. The lambdas capture ADaily by value because they
// outlive this call.
TReportDefinition PeriodDefinition(bool ADaily) {
    TReportDefinition D;
    D.HeaderTable = QStringLiteral("xsdhz");
    D.DateFields = kDateFields;
    D.DateSlot = 1;
    D.RightsSlot = 2;
    D.RightsCondition = kRights;
    D.ReversalSlot = 3;
    D.Slots = [](TReportEngine& E) {
        TBaseDataViewForm& f = E.Form();
        // Slots 1 to 3 are taken by the date, the warehouse rights and the reversal set above, so
        // the window's own conditions start at 4.
        f.Conditions[4] = DepartmentRightsCondition();
        f.Conditions[6] = E.FrameDepartmentFilter1->FDepartmentKeyWord;
        f.Conditions[7] = E.FrameDepartmentFilter1->FEmployeeKeyWord;
        f.Conditions[8] = E.FrameCustomerFilter1->FRegionalKeyWord;
        f.Conditions[9] = E.FrameCustomerFilter1->FCustomerKeyWord;
        // The cast is unchecked: this definition may only be given to windows derived from
        // TSalePeriodReport, as the month and day windows are. Any other form would be undefined
        // behaviour.
        f.Conditions[10] = static_cast<TSalePeriodReport&>(f).Terminal.Condition(QStringLiteral("xsdhz.posno"));
    };
    // This is the alias the SQL gives the period, and it also names the first column and the count
    // field, so all of them have to change together.
    const QString period = ADaily ? QStringLiteral("day") : QStringLiteral("month");
    D.BaseSQL = [ADaily](TReportEngine& E) {
        const QString column = PeriodColumn(E);
        // The join repeats a voucher's head for each of its lines, so the sums take line columns
        // only; the lowest and highest voucher number are not affected by the repetition. A date
        // of 2024-03-15 10:20:00 becomes 2024-03-15 per day and 2024-03 per month.
        return QStringLiteral(
                   "select sum(xsd.NoTaxAmount) as NoTaxTotalAmount,sum(xsd.Tax) as TotalTax,sum(xsd.DA) as TotalDA,"
                   "sum(xsd.ActualAmount) as TotalAmount,sum(xsd.CostAmount) as TotalCostAmount,"
                   "sum(xsd.NoTaxAmount-xsd.CostAmount) as TotalProfit,sum(xsd.NoTaxAmount-xsd.CostAmount)/"
                   "sum(xsd.NoTaxAmount)*100 as ProfitRate,min(xsdhz.voucherno) as BeginVoucherNO,max(xsdhz.voucherno) "
                   "as EndVoucherNO,") +
               (ADaily ? QStringLiteral("date(") + column + QStringLiteral(") as day ")
                       : QStringLiteral("left(") + column + QStringLiteral(",7) as month ")) +
               DatedJoin(E, kDateFields, QStringLiteral("xsd"), QStringLiteral("xsdhz"),
                         QStringLiteral("xsdhz.voucherno=xsd.voucherno")) +
               QStringLiteral(" left join customer on xsdhz.customerno=customer.customerno "
                              "left join person on xsdhz.Saler = person.WorkingNO "
                              "left join bm on person.DepartmentNO = bm.DepartmentNO");
    };
    D.Group = [ADaily](TReportEngine& E) {
        // The expression must stay the same as the one selected in BaseSQL, or rows would be
        // grouped by something other than the period they show.
        const QString column = PeriodColumn(E);
        return ADaily ? QStringLiteral("group by date(") + column + QStringLiteral(")")
                      : QStringLiteral("group by left(") + column + QStringLiteral(",7)");
    };
    D.Frames = {TReportFrame::Department, TReportFrame::Customer};
    D.Show = [](TReportEngine& E) {
        // The fields given to the frames use the aliases person, customer and xsdhz, so the joins
        // in BaseSQL are needed for filtering even though no column of customer or person is
        // selected.
        E.FrameDepartmentFilter1->SetField(QStringLiteral("person.DepartmentNO"), QStringLiteral("xsdhz.Saler"));
        E.FrameCustomerFilter1->SetField(QStringLiteral("customer.I_CATG_ID"), QStringLiteral("xsdhz.CustomerNO"));
    };
    D.Columns = {{period, ADaily ? QStringLiteral("日期") : QStringLiteral("月份"), 80},
                 {"NoTaxTotalAmount", "非含税金额", 90},
                 {"TotalCostAmount", "成本", 80},
                 {"TotalProfit", "利润", 80},
                 {"ProfitRate", "利润率%", 60},
                 {"TotalDA", "总折扣", 70},
                 {"TotalTax", "税额", 80},
                 {"TotalAmount", "价税合计", 90},
                 {"BeginVoucherNO", "开始单号", 100},
                 {"EndVoucherNO", "结束单号", 100}};
    D.CountField = period;
    D.SumFields = {"NoTaxTotalAmount", "TotalDA", "TotalTax", "TotalAmount", "TotalCostAmount", "TotalProfit"};
    // The rate is profit over the selling amount: both rights hide it.
    for (const char* f : {"TotalProfit", "TotalCostAmount", "ProfitRate"}) D.Money.push_back({f, &RecUSER::HidePrice});
    for (const char* f : {"NoTaxTotalAmount", "TotalDA", "TotalTax", "TotalAmount", "ProfitRate"})
        D.Money.push_back({f, &RecUSER::HideSellingPrice});
    D.Variables = {{"Customer", "lbCustoer", "edtCustomer"},
                   {"DepartmentNo", "lbDepartment", "cboDepartment"},
                   {"Employee", "lbEmployee", "cboEmployee"},
                   {"POSNO", "lbPOS", "cboPOS"}};
    return D;
}

} // namespace sales_period_reports

// Definition() runs before the base class is constructed, so it must not depend on the window.
TFrmShowXsyj::TFrmShowXsyj(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TDeptTreeFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

TSalePeriodReport::TSalePeriodReport(const TReportDefinition& ADefinition, bool APOSShown, QWidget* parent,
                                     bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataViewForm>(ADefinition, parent, AOpenQueryWhenShowForm), Terminal(*this, APOSShown) {
    // Connected only after the base and Terminal are constructed, so index changes made during
    // their construction don't start a search.
    connect(cboPOS, &QComboBox::currentIndexChanged, this, [this] { cboPOSChange(); });
}

void TSalePeriodReport::FormShow() {
    // The terminal is reset before the base shows the form, so a query started from there already
    // finds the reset choice in condition 10.
    Terminal.ChooseNoneAtFirstShow();
    TDefinedReport<TBaseDataViewForm>::FormShow();
}

void TSalePeriodReport::RefreshTotals() {
    const TReportDefinition& d = Engine().Definition();
    // The rate is handed over together with its profit and amount because it can't be summed:
    // profits of 20 on 100 and 90 on 300 are 20% and 30%, but together 110 on 400, which is 27.5%.
    ShowTotals({d.CountField}, d.SumFields, QStringLiteral("ProfitRate"), QStringLiteral("TotalProfit"),
               QStringLiteral("NoTaxTotalAmount"));
}

// The new terminal takes effect through condition 10, which the Slots function of the definition
// fills from Terminal.
void TSalePeriodReport::cboPOSChange() { DoSearch(); }

TFrmShowMonthSaleroom::TFrmShowMonthSaleroom(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TSalePeriodReport(Definition(), false, parent, AOpenQueryWhenShowForm) {}

TFrmShowDailySale::TFrmShowDailySale(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TSalePeriodReport(Definition(), true, parent, AOpenQueryWhenShowForm) {}

// The static is built at the first call and then shared by all windows of the class for the rest
// of the run. Whatever depends on the operator or on a window therefore belongs in the
// definition's lambdas, not in its plain fields.
const TReportDefinition& TFrmShowXsyj::Definition() { static const auto d = sales_period_reports::PerformanceDefinition(); return d; }
const TReportDefinition& TFrmShowMonthSaleroom::Definition() { static const auto d = sales_period_reports::PeriodDefinition(false); return d; }
const TReportDefinition& TFrmShowDailySale::Definition() { static const auto d = sales_period_reports::PeriodDefinition(true); return d; }
