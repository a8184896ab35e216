// The purchase requisition detail and summary as definitions.

#include "reports/planning/PlanningReports.h"

#include "foundation/lists/TFrameDateTimeSearch.h"
#include "reports/ReportParts.h"
#include "reports/planning/PlanningReportParts.h"

namespace requisition_reports {

// Builds the line-by-line report. Unlike the other two details it has no state slot, so the date
// stands in slot 1 and the rights in slot 2. BaseSQL joins the supplier, Wrapped the goods, the
// applicant and his department, and the lists below use the names both give out.
TReportDefinition DetailDefinition() {
    TReportDefinition D;
    SetPlanningSlots(D, {"OperatDate", "KeepingAccountDate", "PRDate", "TimeLimit"}, 1, vtCGSQD, "prhz", 2);
    // The supplier is the one named on the requisition line.
    D.BaseSQL = [](TReportEngine& E) {
        // The left join to gfdw keeps lines that name no supplier. SupplierName, owner and
        // I_SUP_CATG leave the inner statement here and reach the outer one through v.*, where
        // Partners and Filters pick them up. The header's Memo is renamed so as not to clash with
        // the line's Memo in pr.*.
        return QStringLiteral("SELECT pr.*,gfdw.CropName SupplierName,gfdw.owner,gfdw.I_CATG_ID I_SUP_CATG,"
                              "prhz.Memo as VoucherComment,prhz.Applicant,prhz.PrType,prhz.KAName,prhz.Operator,"
                              "prhz.PRDate,prhz.OperatDate,prhz.KeepingAccountDate ") +
               LinesThenHeaders(E, "pr", "prhz", "pr.VoucherNO = prhz.VoucherNO", {"TimeLimit"}) +
               QStringLiteral(" left join gfdw on pr.supplierno=gfdw.supplierno");
    };
    // The department of a line is its applicant's.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // The order of the joins matters: person is found by the applicant's WorkingNO, and only
        // then can bm be joined on person.DepartmentNO. An applicant missing from person keeps his
        // line but leaves Employee, DepartmentNO and DepartmentName null. A line whose goods are
        // missing from wz is dropped.
        return QStringLiteral("SELECT v.*,\"\" as QtyDesc,person.DepartmentNO,bm.DepartmentName,person.Name as "
                              "Employee,wz.QtyDescMode,wz.encrypt,wz.Name as GoodsName,wz.Specification,"
                              "wz.description1,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,wz.description2,"
                              "wz.description3,wz.ProducingArea,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,"
                              "wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,wz.GrossWeight*Quantity as "
                              "tgrossweight,wz.NetWeight*quantity as tnetweight,wz.unit,wz.I_CATG_ID,") +
               GoodsReservedColumns() + QStringLiteral(" from (") + AInner +
               QStringLiteral(") v INNER JOIN wz ON v.PartNumber = wz.PartNumber "
                              "LEFT JOIN person ON v.Applicant = person.WorkingNO "
                              "LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO");
    };
    D.Frames = {TReportFrame::Department, TReportFrame::Supplier, TReportFrame::Sqlx};
    D.Columns = {{"VoucherNO", "申请单编号", 100}, {"PRDate", "申请日期", 80}, {"NO", "序号", 40}};
    AddGoodsColumns(D.Columns, QStringLiteral("物品代码"), QStringLiteral("GoodsName"));
    const std::vector<TReportColumn> rest = {
        {"Quantity", "数量", 70},           {"QtyDesc", "数量描述", 80},     {"DepartmentNO", "申请部门编号", 70},
        {"DepartmentName", "申请部门名", 90}, {"SupplierNO", "供应商编号", 70}, {"SupplierName", "供应商名称", 120},
        {"Applicant", "申请人编号", 70},    {"Employee", "申请人名", 70},    {"PrType", "申请方式", 70},
        {"Operator", "操作员", 70},         {"OperatDate", "操作日期", 80},  {"KeepingAccountDate", "审核日期", 80},
        {"InCharge", "负责人", 70},         {"TimeLimit", "时间要求", 80},   {"Memo", "备注", 90},
        {"VoucherComment", "单据备注", 90}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    // Gives the line's Reserved0 to Reserved34, titled 附加1 to 附加35.
    AddLineSpareColumns(D.Columns, 35);
    // Goes with GoodsReservedColumns() in Wrapped, which selects the goods' own spare fields; take
    // out or add both together.
    AddGoodsReservedColumns(D.Columns);
    D.CountField = QStringLiteral("VoucherNO");
    D.SumFields = {"Quantity"};
    MaskGoods(D, QStringLiteral("GoodsName"));
    D.Partners = {{"SupplierName", "owner", "SupplierNO", &RecUSER::ViewSelfSupplier}};
    // Department tests the applicant's department from person, and Employee the applicant's number
    // from the requisition header. Way tests the header's PrType.
    D.Filters = {{TReportFilter::Department, "DepartmentNO"},
                 {TReportFilter::Employee, "Applicant"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},
                 {TReportFilter::Supplier, "SupplierNO"},
                 {TReportFilter::Way, "PrType"}};
    DrillToDocument(D, vtCGSQD);
    D.Variables = {{"DepartmentNo", "lbDepartment", "cboDepartment"}, {"Applicant", "lbEmployee", "cboEmployee"}};
    return D;
}

// Builds the report per goods item. Only the quantity is summed, so there is no money field to
// mask. The dates are the detail's first three, in the same order and all from the header.
TReportDefinition SummaryDefinition() {
    TReportDefinition D;
    SetPlanningSlots(D, {"OperatDate", "KeepingAccountDate", "PRDate"}, 1, vtCGSQD, "prhz", 2);
    D.BaseSQL = [](TReportEngine& E) {
        return QStringLiteral("SELECT pr.PartNumber,Sum(pr.Quantity) AS Quantity ") +
               LinesThenHeaders(E, "pr", "prhz", "pr.VoucherNO = prhz.VoucherNO");
    };
    // Any field added to BaseSQL must be a sum or another aggregate, or be fixed by PartNumber,
    // since each group yields a single row.
    D.Group = [](TReportEngine&) { return QStringLiteral("GROUP BY pr.PartNumber"); };
    // Here the quantity is written v.Quantity, which stays clear even if wz had a column of that
    // name. A weight of 2 and a summed quantity of 15 give a total of 30. Goods missing from wz
    // drop out of the summary, as their lines do from the detail.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        return QStringLiteral("SELECT v.*, wz.Name, wz.Specification,wz.description1,wz.description2,"
                              "wz.description3,wz.ProducingArea, wz.Unit,wz.QtyDescMode,wz.encrypt,wz.csize,wz.bsize,"
                              "wz.GrossWeight,wz.NetWeight,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,"
                              "wz.csize*v.Quantity as tcsize,wz.bsize*v.Quantity as tbsize,wz.GrossWeight*v.Quantity "
                              "as tgrossweight,wz.NetWeight*v.Quantity as tnetweight,\"\" as QtyDesc,wz.I_CATG_ID "
                              "from (") +
               AInner + QStringLiteral(") v inner join wz on v.partnumber=wz.partnumber");
    };
    AddGoodsColumns(D.Columns, QStringLiteral("物资代码"), QStringLiteral("Name"));
    D.Columns.push_back({"Quantity", "数量", 70});
    D.Columns.push_back({"QtyDesc", "数量描述", 80});
    AddSizeTotalColumns(D.Columns);
    D.CountField = QStringLiteral("PartNumber");
    // SizeTotalFields() names the totals that Wrapped computes, so the aliases there must stay as
    // they are.
    D.SumFields = QStringList{"Quantity"} + SizeTotalFields();
    MaskGoods(D, QStringLiteral("Name"));
    // The key is tested as pr.PartNumber in the detail's inner statement, where pr is the
    // requisition line, so the detail reads only the lines of the chosen goods.
    DrillToGoodsDetail<TFrmShowPRMX>(D, &RecUSER::PRDetail, QStringLiteral("pr.PartNumber"),
                                     QStringLiteral("PRHZDrillDown"));
    return D;
}

} // namespace requisition_reports

TFrmShowPRMX::TFrmShowPRMX(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

TFrmShowPRHZ::TFrmShowPRHZ(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

// Each class keeps its own static object, made at the first call, and returns a reference that
// stays valid for every window opened later.
const TReportDefinition& TFrmShowPRMX::Definition() { static const auto d = requisition_reports::DetailDefinition(); return d; }
const TReportDefinition& TFrmShowPRHZ::Definition() { static const auto d = requisition_reports::SummaryDefinition(); return d; }
