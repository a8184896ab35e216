// The job assignment detail and the summary by employee as definitions. Wages are hidden
// under HideWage: every column whose name holds "Wage"; the piecework wage InAmount, hours
// and quantities stay shown, and so do the processing price and cost.

#include "reports/planning/PlanningReports.h"

#include "datamodule/DM.h"
#include "datamodule/DMValidators.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/ReportParts.h"
#include "reports/planning/PlanningReportParts.h"

#include <QAction>

namespace {

// Builds two reports on job assignments, one row per assignment line and one row per employee,
// from the same pair of line and header tables. Each builder fills a definition with SQL-producing
// lambdas, columns, sums and filters, and the window classes hand that definition to their base
// class. The lambdas capture nothing and take the engine as a parameter, because one static
// definition serves all windows of its class. The summary leaves the department name empty in SQL
// and looks it up when a cell is formatted.
const QStringList kDateFields = {"OperatDate", "KeepingAccountDate", "AssignDate", "StartDate", "EndDate"};
// These two dates reach the detail statement through pg.*, while the other three of kDateFields
// are selected from the header.
const QStringList kLineDates = {"StartDate", "EndDate"};

// States beyond all, posted and unposted, on the assignment's totals: nothing stocked in yet,
// part stocked in, all stocked in, and closed.
const QStringList kStates = {
    "pghz.KeepingAccountDate is not null and pghz.TotalInQty=0 and pghz.`offset`=0",
    "pghz.KeepingAccountDate is not null and pghz.TotalInQty>0 and pghz.TotalQuantity>pghz.TotalInQty and "
    "pghz.`offset`=0",
    "pghz.KeepingAccountDate is not null and pghz.TotalQuantity<=pghz.TotalInQty and pghz.`offset`=0",
    "pghz.`offset`=1"};

// Both reports total these names. SubTotalHours and SubTotalWage are aliases computed in both
// statements, so renaming one there means renaming it here.
const QStringList kWageSums = {"InAmount",    "ManHours",      "ManExtraHours", "RegularWage",
                               "OverTimeWage", "SubTotalHours", "SubTotalWage"};

// One row per assignment line. The inner statement joins line and header, and Wrapped then adds
// employee, department and goods around it.
TReportDefinition DetailDefinition() {
    TReportDefinition D;
    SetPlanningSlots(D, kDateFields, 2, vtSCPGD, "pghz", 3);
    // The conditions are written for the alias pghz, so they fit only a statement that names the
    // header so. A posted assignment of 100 with 40 stocked in and offset 0 matches the second
    // condition; with 100 stocked in it matches the third.
    SetStateSlot(D, kStates);
    D.BaseSQL = [](TReportEngine& E) {
        // Wrapped needs ProdEE, PartNumber and Quantity from this result, and they come through
        // pg.*. The subtotals are per line: 8 normal and 2 extra hours give SubTotalHours 10.
        return QStringLiteral("SELECT pg.*,pghz.WayOfProduction,pghz.AssignDate,pg.ManHours+pg.ManExtraHours "
                              "SubTotalHours,pg.RegularWage+pg.OverTimeWage SubTotalWage,pghz.KAName,pghz.Operator,"
                              "pghz.OperatDate,pghz.KeepingAccountDate,pghz.Memo as VoucherComment ") +
               LinesThenHeaders(E, "scpgd pg", "scpgdhz pghz", "pg.VoucherNO = pghz.VoucherNO", kLineDates);
    };
    // The department of a line is its employee's.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // The left joins keep a line whose employee or department is not found, with those columns
        // null; the inner join drops a line whose part number is not in wz. The size and weight
        // totals are per unit values times the line's quantity, so csize 2 and quantity 5 give
        // tcsize 10.
        return QStringLiteral("SELECT v.*,\"\" as QtyDesc,bm.DepartmentNO,bm.DepartmentName,person.name as employee,"
                              "wz.QtyDescMode,wz.encrypt,wz.Name as GoodsName,wz.Photograph_md5,wz.Photograph_url,"
                              "wz.hasAtch,wz.Specification,wz.description1,wz.description2,wz.description3,wz.csize,"
                              "wz.bsize,wz.GrossWeight,wz.NetWeight,wz.csize*quantity as tcsize,wz.bsize*quantity as "
                              "tbsize,wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,"
                              "wz.ProducingArea,wz.unit,wz.I_CATG_ID from (") +
               AInner +
               QStringLiteral(") v LEFT JOIN person ON v.ProdEE = person.WorkingNO "
                              "LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
                              "INNER JOIN wz ON v.PartNumber = wz.PartNumber");
    };
    D.Frames = {TReportFrame::Sclx, TReportFrame::Department};
    D.Columns = {{"MO_VoucherNo", "生产订货编号", 90}, {"VoucherNO", "派工单号", 100}, {"WayOfProduction", "生产类型", 70},
                 {"AssignDate", "生产日期", 80},       {"NO", "序号", 40}};
    AddGoodsColumns(D.Columns, QStringLiteral("物品代码"), QStringLiteral("GoodsName"));
    const std::vector<TReportColumn> rest = {
        {"Quantity", "数量", 70},               {"QtyDesc", "数量描述", 80},
        {"UnitPrice", "加工单价", 70},          {"Amount", "加工费用", 80},
        {"StartDate", "开始日期", 80},          {"EndDate", "结束日期", 80},
        {"InQuantity", "入库数量", 70},         {"InAmount", "计件工资", 80},
        {"departmentno", "部门号", 60},         {"departmentname", "部门名", 90},
        {"ProdEE", "工号", 60},                 {"employee", "姓名", 70},
        {"ManHours", "正常工时(小时)", 70},     {"RegularHourWage", "正常时薪", 70},
        {"RegularWage", "正常工资", 80},        {"ManExtraHours", "加班工时(小时)", 70},
        {"OverTimeHourWage", "加班时薪", 70},   {"OverTimeWage", "加班工资", 80},
        {"SubTotalHours", "总工时(小时)", 70},  {"SubTotalWage", "总工资", 80},
        {"Memo", "备注", 90},                   {"VoucherComment", "单据备注", 90}};
    // Appended after the goods columns, so those stand between the line number and the quantity.
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    AddLineSpareColumns(D.Columns, 30);
    D.CountField = QStringLiteral("VoucherNO");
    // The rates UnitPrice, RegularHourWage and OverTimeHourWage are left out, since a sum of rates
    // means nothing.
    D.SumFields = QStringList{"InQuantity"} + kWageSums + QStringList{"Quantity", "Amount"};
    // Comes after the columns and sums are filled; keep new wage columns above this call.
    MaskWages(D);
    // Encrypted goods are masked here as in every other goods report.
    MaskGoods(D, QStringLiteral("GoodsName"));
    // DepartmentNO is bm's column from the outer statement, while ProdEE and WayOfProduction
    // already exist in the inner one.
    D.Filters = {{TReportFilter::Department, "DepartmentNO"},
                 {TReportFilter::Employee, "ProdEE"},
                 {TReportFilter::Way, "WayOfProduction"}};
    DrillToDocument(D, vtSCPGD);
    return D;
}

// One row per employee, grouped directly in the base statement without a wrapper.
TReportDefinition SummaryDefinition() {
    TReportDefinition D;
    // The header has no alias in this statement, so its full table name is passed and must match
    // the one in BaseSQL.
    SetPlanningSlots(D, kDateFields, 1, vtSCPGD, "scpgdhz", 2);
    // Lines whose employee is missing from the staff list are not counted.
    D.BaseSQL = [](TReportEngine& E) {
        // The person columns are not grouped, which relies on workingno being unique: a second
        // staff row with the same number would double the sums. Lines of 8+0 and 8+2 hours give
        // ManHours 16, ManExtraHours 2 and SubTotalHours 18.
        return QStringLiteral("SELECT person.DepartmentNO,\"\" DepartmentName,ProdEE,person.name employee,"
                              "person.Photograph_md5,person.Photograph_url,sum(InAmount) InAmount,Sum(ManHours) "
                              "ManHours,sum(RegularWage) RegularWage,Sum(ManExtraHours) ManExtraHours,"
                              "sum(OverTimeWage) OverTimeWage,Sum(ManHours)+Sum(ManExtraHours) SubTotalHours,"
                              "sum(RegularWage)+sum(OverTimeWage) SubTotalWage ") +
               LinesThenHeaders(E, "scpgd", "scpgdhz", "scpgd.VoucherNO = scpgdhz.VoucherNO", kLineDates) +
               QStringLiteral(" join person ON scpgd.ProdEE = person.workingno");
    };
    // Kept out of BaseSQL because SQL wants any WHERE condition before GROUP BY.
    D.Group = [](TReportEngine&) { return QStringLiteral("GROUP BY ProdEE"); };
    D.Columns = {{"departmentno", "部门号", 60},           {"departmentname", "部门名", 100},
                 {"ProdEE", "工号", 60},                   {"employee", "姓名", 80},
                 {"InAmount", "计件工资", 80},             {"ManHours", "正常工时(小时)", 80},
                 {"RegularWage", "正常工资", 80},          {"ManExtraHours", "加班工时(小时)", 80},
                 {"OverTimeWage", "加班工资", 80},         {"SubTotalHours", "总工时(小时)", 80},
                 {"SubTotalWage", "总工资", 80}};
    D.CountField = QStringLiteral("employee");
    D.SumFields = kWageSums;
    MaskWages(D);
    return D;
}

}  // namespace

TFrmShowScpgMX::TFrmShowScpgMX(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    // This window's popup item that opens the document is N1.
    Engine().N2->setObjectName(QStringLiteral("N1"));
}

TFrmShowScpgEEHz::TFrmShowScpgEEHz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TDeptTreeFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

// Fills the department name from the code in the same row. Other fields, and this one while there
// is no data module, go to the base class.
void TFrmShowScpgEEHz::FormatStringText(TField& Sender, QString& Text, bool DisplayText) {
    // The statement leaves the department's name empty: it is the data module's.
    if (Sender.FieldName().compare(QLatin1String("DepartmentName"), Qt::CaseInsensitive) == 0 && DM) {
        const TField* dept = Sender.DataSet().FindField(QStringLiteral("DepartmentNO"));
        const QString code = dept && !dept->IsNull() ? dept->AsString() : QString();
        // A missing field, a null or an empty code shows as blank without a lookup.
        Text = code.isEmpty() ? QString() : GetDept(*DM, code).DepartmentName;
        return;
    }
    TDefinedReport<TDeptTreeFLViewForm>::FormatStringText(Sender, Text, DisplayText);
}

// Built on the first call and then shared read-only. What the builder reads is fixed from then on,
// so anything that must vary belongs in the lambdas.
const TReportDefinition& TFrmShowScpgMX::Definition() { static const auto d = DetailDefinition(); return d; }
const TReportDefinition& TFrmShowScpgEEHz::Definition() { static const auto d = SummaryDefinition(); return d; }
