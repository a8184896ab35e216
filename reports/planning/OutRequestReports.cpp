// The out request detail and summary as definitions. Under HidePrice the requests' price and
// amount read "*****", as the stock documents' prices and amounts do.

#include "reports/planning/PlanningReports.h"

#include "foundation/common/DBSettings.h"
#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFramePartnerFilter.h"
#include "reports/ReportParts.h"
#include "reports/planning/PlanningReportParts.h"

#include <QLabel>

namespace out_request_reports {

// States beyond all, posted and unposted: the line still open, the line fully issued, the
// whole request reserving stock and not yet fully issued (all its lines), and closed.
const QStringList kStates = {
    "outreqhz.KeepingAccountDate is not null and outreq.RemainingQuantity>0 and outreqhz.`offset`=0",
    "outreqhz.KeepingAccountDate is not null and outreq.RemainingQuantity<=0 and outreqhz.`offset`=0",
    "outreqhz.KeepingAccountDate is not null and outreqhz.TotalRemainingQty>0 and outreqhz.`offset`=0 and "
    "outreqhz.lockQOH=1",
    "outreqhz.`offset`=1"};

// Builds the line-by-line report. Slot 1 holds the state, slot 2 the date and slot 3 the
// department rights. BaseSQL gives the inner statement and Wrapped joins goods, customer and
// department to it; the columns, sums, masks and filters below go by the field names these two
// give out, so an alias changed in the SQL has to be changed in those lists too.
TReportDefinition DetailDefinition() {
    TReportDefinition D;
    SetPlanningSlots(D, {"OperatDate", "KeepingAccountDate", "OutReqDate", "TimeLimit"}, 2, vtCKSQD, "outreqhz", 3);
    // The window's own states count from 3: state 3 takes the first entry, lines still open, and
    // state 6 the fourth, closed requests. Adding or moving an entry shifts the states behind it.
    SetStateSlot(D, kStates);
    // The header's Memo is renamed VoucherComment because outreq.* already brings the line's own
    // Memo, and this statement becomes the derived table v, which may not hold two columns of one
    // name. TimeLimit is the only one of the four dates kept on the line, hence its place in the
    // last argument.
    D.BaseSQL = [](TReportEngine& E) {
        return QStringLiteral("SELECT outreq.*,outreqhz.Memo as VoucherComment,outreqhz.OutReqDept,"
                              "outreqhz.customerno,outreqhz.KAName,outreqhz.Operator,outreqhz.OutReqDate,"
                              "outreqhz.OperatDate,outreqhz.KeepingAccountDate ") +
               LinesThenHeaders(E, "outreq", "outreqhz", "outreq.VoucherNO = outreqhz.VoucherNO", {"TimeLimit"});
    };
    // The inner join drops a line whose PartNumber has no row in wz, while an unknown customer or
    // department only leaves its fields null. The bare quantity is the line's; a column of that
    // name in a joined table would make it ambiguous. With csize 2 and quantity 10, tcsize is 20.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        return QStringLiteral("SELECT v.*,\"\" as QtyDesc,bm.DepartmentName,wz.QtyDescMode,wz.encrypt,wz.Name as "
                              "GoodsName,wz.Specification,wz.description1,wz.Photograph_md5,wz.Photograph_url,"
                              "wz.hasAtch,wz.I_CATG_ID,wz.description2,wz.description3,wz.ProducingArea,wz.csize,"
                              "wz.bsize,wz.GrossWeight,wz.NetWeight,wz.csize*quantity as tcsize,wz.bsize*quantity as "
                              "tbsize,wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,"
                              "customer.I_CATG_ID I_CUST_CATG,customer.CropName as customerName,customer.owner as "
                              "c_owner,wz.unit from (") +
               AInner +
               QStringLiteral(") v LEFT JOIN customer ON v.CustomerNO = customer.CustomerNO "
                              "INNER JOIN wz ON v.PartNumber = wz.PartNumber "
                              "LEFT JOIN bm ON v.OutReqDept = bm.DepartmentNO");
    };
    D.Frames = {TReportFrame::Department, TReportFrame::Customer};
    // The department only: a request names no employee.
    D.Show = [](TReportEngine& E) {
        E.FrameDepartmentFilter1->lbEmployee->hide();
        E.FrameDepartmentFilter1->cboEmployee->hide();
    };
    D.Columns = {{"VoucherNO", "申请单编号", 100},  {"OutReqDate", "申请日期", 80},  {"OutReqDept", "申请部门编号", 70},
                 {"DepartmentName", "申请部门名", 90}, {"CustomerNO", "客户编号", 70}, {"customerName", "客户名称", 120},
                 {"TimeLimit", "时间要求", 80},      {"NO", "序号", 40}};
    AddGoodsColumns(D.Columns, QStringLiteral("物品代码"), QStringLiteral("GoodsName"));
    const std::vector<TReportColumn> rest = {
        {"Quantity", "数量", 70},          {"QtyDesc", "数量描述", 80},         {"UnitPrice", "单价", 70},
        {"Amount", "金额", 80},            {"OutQuantity", "已领数量", 70},     {"RemainingQuantity", "剩余数量", 70},
        {"MOVoucherNO", "生产订货编号", 90}, {"Operator", "操作员", 70},          {"OperatDate", "操作日期", 80},
        {"KeepingAccountDate", "审核日期", 80}, {"Memo", "备注", 90},           {"VoucherComment", "单据备注", 90}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    // Gives Reserved0 to Reserved4, titled 附加1 to 附加5; their values arrive through outreq.* in
    // BaseSQL.
    AddLineSpareColumns(D.Columns, 5);
    D.CountField = QStringLiteral("VoucherNO");
    D.SumFields = {"Quantity", "Amount", "OutQuantity", "RemainingQuantity"};
    // customerName and c_owner are aliases made in Wrapped for customer.CropName and
    // customer.owner.
    D.Partners = {{"customerName", "c_owner", "CustomerNO", &RecUSER::ViewSelfCustomer}};
    MaskGoods(D, QStringLiteral("GoodsName"));
    MaskMoney(D, {"UnitPrice", "Amount"});
    D.Filters = {{TReportFilter::Department, "OutReqDept"},
                 {TReportFilter::CustomerCatg, "I_CUST_CATG"},
                 {TReportFilter::Customer, "CustomerNO"}};
    DrillToDocument(D, vtCKSQD);
    D.Variables = {{"DepartmentNo", "lbDepartment", "cboDepartment"}};
    return D;
}

// Builds the report per goods item. With no state slot, the date takes slot 1 and the rights slot
// 2. The three dates stand in the same order as the detail's first three, so a place in the date
// menu means the same date in both windows.
TReportDefinition SummaryDefinition() {
    TReportDefinition D;
    SetPlanningSlots(D, {"OperatDate", "KeepingAccountDate", "OutReqDate"}, 1, vtCKSQD, "outreqhz", 2);
    // The customer frame's conditions, rebuilt from the frame at every search.
    D.Slots = [](TReportEngine& E) {
        // The customer has to be tested inside the statement: after the grouping a row is one
        // goods item and carries no customer, so no entry in Filters could do it.
        E.Form().Conditions[7] = E.FrameCustomerFilter1->FRegionalKeyWord;
        E.Form().Conditions[8] = E.FrameCustomerFilter1->FCustomerKeyWord;
    };
    // The customer table is joined only for the category condition on customer.I_CATG_ID. The left
    // join keeps requests whose customer is unknown. A customerno must match at most one customer
    // row, or the sums grow: two matches would turn a quantity of 10 into 20.
    D.BaseSQL = [](TReportEngine& E) {
        return QStringLiteral("SELECT outreq.PartNumber,Sum(outreq.Quantity) AS Quantity,Sum(outreq.Amount) AS Amount,"
                              "Sum(outreq.OutQuantity) AS OutQuantity,Sum(outreq.RemainingQuantity) AS "
                              "RemainingQuantity ") +
               LinesThenHeaders(E, "outreq", "outreqhz", "outreq.VoucherNO = outreqhz.VoucherNO") +
               QStringLiteral(" left join customer on outreqhz.customerno=customer.customerno");
    };
    // Handed over apart from BaseSQL, since in SQL the conditions must stand between the joins and
    // the GROUP BY.
    D.Group = [](TReportEngine&) { return QStringLiteral("GROUP BY outreq.PartNumber"); };
    // The supplier is always the goods' own.
    D.Wrapped = [](TReportEngine&, const QString& AInner) { return SummaryWithGoods(AInner); };
    D.Frames = {TReportFrame::Supplier, TReportFrame::Customer};
    D.Show = [](TReportEngine& E) {
        E.FrameSupplierFilter1->setVisible(itemssuppliers == 0);
        // The names given here must be those BaseSQL uses, customer and outreqhz, because the
        // frame's conditions go into that statement.
        E.FrameCustomerFilter1->SetField(QStringLiteral("customer.I_CATG_ID"), QStringLiteral("outreqhz.CustomerNO"));
    };
    AddGoodsColumns(D.Columns, QStringLiteral("物资代码"), QStringLiteral("Name"));
    const std::vector<TReportColumn> rest = {
        {"Quantity", "数量", 70},      {"QtyDesc", "数量描述", 80},         {"Amount", "金额", 80},
        {"OutQuantity", "已领数量", 70}, {"RemainingQuantity", "剩余数量", 70}, {"supplierno", "供应商编号", 70},
        {"CropName", "供应商名称", 120}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    D.CountField = QStringLiteral("PartNumber");
    D.SumFields = QStringList{"Quantity", "Amount", "OutQuantity", "RemainingQuantity"} + SizeTotalFields();
    MaskGoods(D, QStringLiteral("Name"));
    MaskMoney(D, {"Amount"});
    // The inner statement selects only PartNumber and sums, so the supplier's fields used here and
    // in Filters have to come from SummaryWithGoods.
    D.Partners = {{"CropName", "owner", "supplierno", &RecUSER::ViewSelfSupplier}};
    D.Filters = {{TReportFilter::SupplierCatg, "I_SUP_CATG"}, {TReportFilter::Supplier, "SupplierNO"}};
    // The key column is put into the detail's statement, not this one, so it must carry the alias
    // outreq that the detail's BaseSQL uses.
    DrillToGoodsDetail<TFrmShowOutReqMX>(D, &RecUSER::OutReqDetail, QStringLiteral("outreq.PartNumber"),
                                         QStringLiteral("OutReqHZDrillDown"));
    // The customer typed in the summary filters the detail's rows by its key; a customer
    // category alone is not passed on.
    D.Drill.HandOn = [](TReportEngine& S, TReportEngine& Detail) {
        const QString customer = S.FrameCustomerFilter1->edtCustomer->text();
        // An empty box leaves the detail's customer box as it was created.
        if (!customer.isEmpty()) Detail.FrameCustomerFilter1->edtCustomer->setText(customer);
    };
    D.Variables = {{"Supplier", "lbSupplier", "edtGfdw"}, {"Customer", "lbCustoer", "edtCustomer"}};
    return D;
}

} // namespace out_request_reports

// Definition() is static, so it can be called here while the base class is still being built.
TFrmShowOutReqMX::TFrmShowOutReqMX(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

TFrmShowOutReqHZ::TFrmShowOutReqHZ(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

// The definition is built at the first call and then kept until the program ends, so every window
// of the class shares one constant object. What differs between windows must be read from the
// engine handed to the functions, never stored in the definition.
const TReportDefinition& TFrmShowOutReqMX::Definition() { static const auto d = out_request_reports::DetailDefinition(); return d; }
const TReportDefinition& TFrmShowOutReqHZ::Definition() { static const auto d = out_request_reports::SummaryDefinition(); return d; }
