// The production order detail and summary as definitions. Under HidePrice the processing
// price and cost read "*****", as the stock documents' prices and amounts do.

#include "reports/planning/PlanningReports.h"

#include "reports/ReportParts.h"
#include "reports/planning/PlanningReportParts.h"

namespace production_order_reports {

// States beyond all, posted and unposted: nothing produced yet, part produced, all produced
// (the line's figures; posting and closing are the order's), and closed.
const QStringList kStates = {
    "mohz.KeepingAccountDate is not null and mo.InQuantity=0 and mohz.`offset`=0",
    "mohz.KeepingAccountDate is not null and mo.InQuantity>0 and mo.RemainingQuantity>0 and mohz.`offset`=0",
    "mohz.KeepingAccountDate is not null and mo.RemainingQuantity<=0 and mohz.`offset`=0",
    "mohz.`offset`=1"};

// Builds the line-by-line report. "mohz" is the alias the header gets in BaseSQL, not its table
// name, and the rights condition in slot 3 is written on it. The state stands in slot 1 and the
// date in slot 2.
TReportDefinition DetailDefinition() {
    TReportDefinition D;
    SetPlanningSlots(D, {"OperatDate", "KeepingAccountDate", "OrderDate", "TimeLimit"}, 2, vtSCDHD, "mohz", 3);
    // State 3 takes the first entry. A line of 10 with 4 produced and 6 remaining falls under
    // state 4, and one with 10 produced and none remaining under state 5. State 6 tests only the
    // closing, so it also finds closed orders that were never posted.
    SetStateSlot(D, kStates);
    // The aliases mo and mohz travel inside the table arguments, and the states, the rights and
    // the summary's drill-down rely on them. The header's Memo becomes VoucherComment, since mo.*
    // brings the line's Memo and a derived table takes no duplicate names. Of the four dates only
    // TimeLimit belongs to the line.
    D.BaseSQL = [](TReportEngine& E) {
        return QStringLiteral("SELECT mo.*,mohz.WayOfProduction,mohz.PRODDept,mohz.OrderDate,mohz.KAName,"
                              "mohz.Operator,mohz.OperatDate,mohz.KeepingAccountDate,mohz.Memo as VoucherComment ") +
               LinesThenHeaders(E, "productionorder mo", "productionorderhz mohz", "mo.VoucherNO = mohz.VoucherNO",
                                {"TimeLimit"});
    };
    // The department is looked up by the order's PRODDept; an unknown one leaves the name null and
    // keeps the line, whereas a PartNumber missing from wz removes it. The size and weight totals
    // are worked out per line: GrossWeight 3 and quantity 4 give a tgrossweight of 12.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        return QStringLiteral("SELECT v.*,\"\" as QtyDesc,bm.DepartmentName,wz.QtyDescMode,wz.encrypt,wz.Name as "
                              "GoodsName,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,wz.Specification,"
                              "wz.description1,wz.description2,wz.description3,wz.csize,wz.bsize,wz.GrossWeight,"
                              "wz.NetWeight,wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,"
                              "wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,"
                              "wz.ProducingArea,wz.unit,wz.I_CATG_ID from (") +
               AInner +
               QStringLiteral(") v LEFT JOIN bm ON v.PRODDept = bm.DepartmentNO "
                              "INNER JOIN wz ON v.PartNumber = wz.PartNumber");
    };
    D.Frames = {TReportFrame::Dept, TReportFrame::Sclx};
    D.Columns = {{"VoucherNO", "生产订单编号", 100}, {"OrderDate", "订货日期", 80}, {"NO", "序号", 40}};
    AddGoodsColumns(D.Columns, QStringLiteral("物品代码"), QStringLiteral("GoodsName"));
    const std::vector<TReportColumn> rest = {
        {"Quantity", "数量", 70},          {"QtyDesc", "数量描述", 80},            {"UnitPrice", "加工单价", 70},
        {"Amount", "加工费用", 80},        {"InQuantity", "已生产数量", 70},       {"RemainingQuantity", "待生产数量", 70},
        {"WayOfProduction", "生产类型", 70}, {"DepartmentName", "生产部门", 90},     {"Operator", "操作员", 70},
        {"OperatDate", "操作日期", 80},    {"KeepingAccountDate", "审核日期", 80}, {"TimeLimit", "时间要求", 80},
        {"StartDate", "开始日期", 80},     {"Memo", "备注", 90},                   {"VoucherComment", "单据备注", 90}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    // Gives Reserved0 to Reserved69, titled 附加1 to 附加70, read through mo.* in BaseSQL.
    AddLineSpareColumns(D.Columns, 70);
    D.CountField = QStringLiteral("VoucherNO");
    // UnitPrice is left out because adding up prices of different lines means nothing.
    D.SumFields = QStringList{"Quantity", "Amount", "InQuantity", "RemainingQuantity"} + SizeTotalFields();
    MaskGoods(D, QStringLiteral("GoodsName"));
    // Price and amount are masked together, as either one gives the other away: an amount of 50
    // for a quantity of 10 shows a price of 5.
    MaskMoney(D, {"UnitPrice", "Amount"});
    // Both fields are the order header's, so all lines of one order pass or fail together.
    D.Filters = {{TReportFilter::Department, "PRODDept"}, {TReportFilter::Way, "WayOfProduction"}};
    DrillToDocument(D, vtSCDHD);
    return D;
}

// Builds the report per goods item. There is no state slot, so the date stands in slot 1 and the
// rights in slot 2. TimeLimit is missing from the dates, which leaves header dates only, and
// LinesThenHeaders is therefore called without line dates.
TReportDefinition SummaryDefinition() {
    TReportDefinition D;
    SetPlanningSlots(D, {"OperatDate", "KeepingAccountDate", "OrderDate"}, 1, vtSCDHD, "mohz", 2);
    D.BaseSQL = [](TReportEngine& E) {
        return QStringLiteral("SELECT mo.PartNumber,Sum(mo.Quantity) AS Quantity,Sum(mo.Amount) AS Amount,"
                              "sum(mo.InQuantity) as InQuantity,sum(mo.RemainingQuantity) as RemainingQuantity ") +
               LinesThenHeaders(E, "productionorder mo", "productionorderhz mohz", "mo.VoucherNO = mohz.VoucherNO");
    };
    D.Group = [](TReportEngine&) { return QStringLiteral("GROUP BY mo.PartNumber"); };
    // The goods are joined after the grouping, so the totals use the summed quantity. Lines of 4
    // and 6 with csize 3 give 10 * 3 = 30, the same as 12 + 18 line by line. The PartNumber must
    // be unique in wz, or a goods item would appear twice.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        return QStringLiteral("SELECT v.*,\"\" as QtyDesc,wz.Name, wz.Specification,wz.description1,"
                              "wz.description2,wz.description3,wz.ProducingArea, wz.Unit,wz.QtyDescMode,wz.encrypt,"
                              "wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.Photograph_md5,wz.Photograph_url,"
                              "wz.hasAtch,wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,"
                              "wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,"
                              "wz.I_CATG_ID from (") +
               AInner + QStringLiteral(") v INNER JOIN wz ON v.PartNumber = wz.PartNumber");
    };
    AddGoodsColumns(D.Columns, QStringLiteral("物资代码"), QStringLiteral("Name"));
    const std::vector<TReportColumn> rest = {{"Quantity", "数量", 70},
                                             {"QtyDesc", "数量描述", 80},
                                             {"Amount", "加工费用", 80},
                                             {"InQuantity", "已生产数量", 70},
                                             {"RemainingQuantity", "待生产数量", 70}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    D.CountField = QStringLiteral("PartNumber");
    D.SumFields = QStringList{"Quantity", "Amount"} + SizeTotalFields();
    MaskGoods(D, QStringLiteral("Name"));
    // The grouped statement has no UnitPrice, so Amount is the only money field to mask.
    MaskMoney(D, {"Amount"});
    // A double-click takes the PartNumber of the row and tests it against mo.PartNumber in the
    // detail's statement. The detail is created without a parent and told not to query on its own.
    DrillToGoodsDetail<TFrmShowPRODMX>(D, &RecUSER::PRODDetail, QStringLiteral("mo.PartNumber"),
                                       QStringLiteral("PRODHzDrillDown"));
    return D;
}

} // namespace production_order_reports

TFrmShowPRODMX::TFrmShowPRODMX(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

TFrmShowPRODHz::TFrmShowPRODHz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

// Built at the first call, by which time kStates must be initialised, because SetStateSlot copies
// the list into the definition. Calling this from another file's static initialiser could copy an
// empty list.
const TReportDefinition& TFrmShowPRODMX::Definition() { static const auto d = production_order_reports::DetailDefinition(); return d; }
const TReportDefinition& TFrmShowPRODHz::Definition() { static const auto d = production_order_reports::SummaryDefinition(); return d; }
