// The purchase order detail and summary as definitions, their windows and their actions.
// Orders are closed rather than reversed and are kept in no warehouse: neither window has a
// reversal button or a warehouse-rights condition; both keep the orders of the departments the
// operator may read.

#include "reports/purchase/PurchaseReports.h"

#include "foundation/common/DBSettings.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFramePartnerFilter.h"
#include "reports/DatedJoin.h"
#include "reports/ReportParts.h"
#include "reports/ReportTargets.h"
#include "reports/purchase/PurchaseReportParts.h"
#include "reports/purchase/TFrmShowPurchaseorderHz.h"
#include "reports/purchase/TFrmShowPurchaseorderMx.h"

namespace purchase_order_reports {

// All four are fields of the order, pohz, so DatedJoin gets no extra list of line dates as it does
// for the receipts.
const QStringList kDateFields = {"OperatDate", "KeepingAccountDate", "PODate", "ArrivalsDate"};

// The detail's states beyond all, posted and unposted: open (posted, the line still awaits
// goods), completed (posted, the line fully received) and closed (whatever its posting). The
// remaining quantity is the line's; posting and closing are the order's.
QString OrderStateCondition(int AStatIndex) {
    // Indexes without a case give an empty text, which adds no limit here. A posted, unclosed line
    // with 6 remaining falls under 3; with 0 or -2 remaining it falls under 4. An unposted order
    // that is not closed matches none of the three. The column name offset is quoted because it is
    // also an SQL keyword.
    switch (AStatIndex) {
    case 3: return QStringLiteral("pohz.KeepingAccountDate is not null and po.RemainingQuantity>0 and pohz.`offset`=0");
    case 4: return QStringLiteral("pohz.KeepingAccountDate is not null and po.RemainingQuantity<=0 and pohz.`offset`=0");
    case 5: return QStringLiteral("pohz.`offset`=1");
    default: return {};
    }
}

// No reversal pairs, no warehouses; the order's department and its buyer's in slot 3.
void SetOrderSlots(TReportDefinition& D, int ADateSlot) {
    // The date slot is a parameter because the detail needs slot 1 for the order state and moves
    // the date to 2, while the summary has no state and uses 1. Slot 3 is taken in both.
    D.DateFields = kDateFields;
    D.DateSlot = ADateSlot;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
    // The condition is written for the alias pohz, so each query that uses these slots must give
    // purchaseorderhz that alias.
    KeepReadableDepartments(D, vtCGDHD, QStringLiteral("pohz"), 3);
}

// Names the side of the detail's outer query that holds the supplier number: the order's own in v
// while itemssuppliers is 1, else the goods' default in wz. It has to agree with the SupplierNo
// choices in BaseSQL and Wrapped.
QString OrderSupplierOwner() { return itemssuppliers == 1 ? QStringLiteral("v") : QStringLiteral("wz"); }

// One row per order line. The state is put in by Slots, the inner query joins line and order, and
// the outer query adds the goods, department, buyer and supplier texts.
TReportDefinition DetailDefinition() {
    TReportDefinition D;
    SetOrderSlots(D, 2);
    D.Slots = [](TReportEngine& E) {
        // Assigned even when the text is empty, so going back to a choice without a state also
        // removes the earlier condition.
        E.Form().Conditions[1] = OrderStateCondition(E.Form().FrameDateTimeSearch1->StatIndex());
    };
    // The aliases po and pohz are passed as part of the table names; the state conditions, the
    // department condition and the summary's drill key all rely on them.
    D.BaseSQL = [](TReportEngine& E) {
        return QStringLiteral("SELECT po.*,pohz.ContractNo,pohz.PODate,pohz.ArrivalsDate,pohz.Currency,"
                              "pohz.ExchangeRate,pohz.POType,pohz.DispatchType,pohz.ArrivalsAddr,pohz.PayType,"
                              "pohz.REPS,pohz.KAName,pohz.Operator,pohz.OperatDate,pohz.PODepartment,"
                              "pohz.KeepingAccountDate,pohz.Memo as VoucherComment") +
               (itemssuppliers == 1 ? QStringLiteral(",pohz.SupplierNo ") : QStringLiteral(" ")) +
               DatedJoin(E, kDateFields, QStringLiteral("purchaseorder po"), QStringLiteral("purchaseorderhz pohz"),
                         QStringLiteral("po.VoucherNO = pohz.VoucherNO"));
    };
    // Order lines without a known buyer, department or supplier stay in the list through the left
    // joins; a line whose goods are not in wz drops out. With itemssuppliers 1, SupplierNo already
    // comes in through v.*, so it is not selected again.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        return QStringLiteral(
                   "SELECT v.*,\"\" as QtyDesc,bm.DepartmentName,wz.QtyDescMode,wz.encrypt,wz.Photograph_md5,"
                   "wz.Photograph_url,wz.hasAtch,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.csize*quantity as "
                   "tcsize,wz.bsize*quantity as tbsize,wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity "
                   "as tnetweight,gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,gfdw.owner,person.WorkingNO,person.Name as "
                   "Employee,wz.Name as GoodsName,wz.Specification,wz.description1,wz.description2,wz.description3,"
                   "wz.ProducingArea,wz.I_CATG_ID,wz.unit,") +
               GoodsReservedColumns() + (itemssuppliers == 1 ? QStringLiteral(" ") : QStringLiteral(",wz.SupplierNo ")) +
               QStringLiteral("from (") + AInner +
               QStringLiteral(") v LEFT JOIN person ON v.REPS = person.WorkingNO "
                              "LEFT JOIN bm ON v.PODepartment = bm.DepartmentNO "
                              "INNER JOIN wz ON v.PartNumber = wz.PartNumber LEFT JOIN gfdw ON ") +
               OrderSupplierOwner() + QStringLiteral(".SupplierNo = gfdw.SupplierNo");
    };
    D.Frames = {TReportFrame::Supplier, TReportFrame::Cglx, TReportFrame::Dept};
    D.Columns = {{"PODepartment", "采购部门号", 70}, {"DepartmentName", "采购部门名", 90},
                 {"VoucherNO", "订货单编号", 100},   {"PODate", "订货日期", 80},
                 {"NO", "序号", 40}};
    AddGoodsColumns(D.Columns, QStringLiteral("物品代码"), QStringLiteral("GoodsName"));
    // False keeps the tax rate out of the price block, because this report lists TaxRate further
    // back, among the columns below.
    AddPriceColumns(D.Columns, false);
    const std::vector<TReportColumn> rest = {
        {"InQuantity", "到货数量", 70},   {"RemainingQuantity", "剩余数量", 70}, {"ArrivalsDate", "到货日期", 80},
        {"ContractNo", "合同编号", 90},   {"POType", "采购类型", 70},          {"DispatchType", "发运方式", 70},
        {"ArrivalsAddr", "到货地址", 120}, {"PayType", "支付方式", 70},         {"SupplierNo", "供应商编号", 70},
        {"CropName", "供应商名称", 120},  {"WorkingNO", "业务员编号", 70},      {"Employee", "业务员名", 70},
        {"TaxRate", "税率", 50},          {"Operator", "操作员", 70},           {"OperatDate", "操作日期", 80},
        {"KeepingAccountDate", "记帐日期", 80}, {"Memo", "备注", 90},          {"VoucherComment", "单据备注", 90}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    AddLineReservedColumns(D.Columns);
    AddGoodsReservedColumns(D.Columns);
    D.CountField = QStringLiteral("VoucherNO");
    D.SumFields = PurchaseSumFields();
    // PurchaseSumFields begins with five quantity and amount fields at 0 to 4, so 5 and 6 place
    // these two directly before the size totals. If that leading group changes, both positions
    // have to change too.
    D.SumFields.insert(5, QStringLiteral("InQuantity"));
    D.SumFields.insert(6, QStringLiteral("RemainingQuantity"));
    AddPurchaseMasks(D, QStringLiteral("GoodsName"), true);
    D.Filters = {{TReportFilter::Department, "PODepartment"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},
                 {TReportFilter::Supplier, "SupplierNO"},
                 {TReportFilter::Way, "POType"}};
    DrillToDocument(D, vtCGDHD);
    D.Variables = {{"PODepartment", "lbDept", "cboDept"}};
    return D;
}

// One row per goods over all orders that meet the conditions, with no state choice and no place.
TReportDefinition SummaryDefinition() {
    TReportDefinition D;
    SetOrderSlots(D, 1);
    // The join is written out here instead of coming from DatedJoin. Ordered, received and
    // remaining quantities are each summed over the lines: remaining 6 and 0 on two orders give 6.
    D.BaseSQL = [](TReportEngine&) {
        return QStringLiteral("SELECT po.PartNumber, Sum(po.Quantity) AS Quantity,Sum(po.InQuantity) AS InQuantity,"
                              "Sum(po.RemainingQuantity) AS RemainingQuantity,Sum(po.NoTaxAmount) AS NoTaxAmount,"
                              "Sum(po.DA) AS DA,Sum(po.tax) AS tax,Sum(po.ActualAmount) AS ActualAmount FROM "
                              "purchaseorder po inner join purchaseorderhz pohz on po.VoucherNO = pohz.VoucherNO");
    };
    D.Group = [](TReportEngine&) { return QStringLiteral("GROUP BY po.PartNumber"); };
    D.Wrapped = [](TReportEngine&, const QString& AInner) { return SummaryWithGoods(AInner); };
    D.Frames = {TReportFrame::Supplier};
    // The summary shows the goods' default supplier in both settings.
    D.Show = [](TReportEngine& E) { E.FrameSupplierFilter1->setVisible(itemssuppliers != 1); };
    // The received and remaining quantities are passed twice: as columns to show them, and as sum
    // fields to total them.
    AddGoodsSummaryRules(D,
                         {{"supplierno", "供应商编号", 70},
                          {"CropName", "供应商名称", 120},
                          {"InQuantity", "到货数量", 70},
                          {"RemainingQuantity", "剩余数量", 70}},
                         {"InQuantity", "RemainingQuantity"});
    D.Filters = {{TReportFilter::SupplierCatg, "I_SUP_CATG"}, {TReportFilter::Supplier, "SupplierNO"}};
    // Only the goods are handed to the detail, since the row is grouped by nothing else. The key
    // names po because the detail's inner query uses that alias.
    D.Drill.Kind = TDrillKind::Detail;
    D.Drill.KeyField = QStringLiteral("partnumber");
    D.Drill.Right = &RecUSER::PurchaseOrderDetail;
    D.Drill.KeyColumn = QStringLiteral("po.PartNumber");
    D.Drill.CreateDetail = [] { return new TFrmShowPurchaseorderMx(nullptr, false); };
    D.DrillCaption = QStringLiteral("PurchaseorderHzDrillDown");
    return D;
}

} // namespace purchase_order_reports

// The definition is fetched before the base class exists, so it cannot depend on this window.
TFrmShowPurchaseorderMx::TFrmShowPurchaseorderMx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

TFrmShowPurchaseorderHz::TFrmShowPurchaseorderHz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

// Built once and shared like the receipt definitions. The namespace has to be written out because
// the receipt reports use the same function names for their own definitions.
const TReportDefinition& TFrmShowPurchaseorderMx::Definition() { static const auto d = purchase_order_reports::DetailDefinition(); return d; }
const TReportDefinition& TFrmShowPurchaseorderHz::Definition() { static const auto d = purchase_order_reports::SummaryDefinition(); return d; }

// InstallPurchaseReports calls this; a further direct call would register both windows again.
void InstallPurchaseOrderReports() {
    RegisterReportWindow<TFrmShowPurchaseorderMx>(QStringLiteral("cgdhmx"));
    RegisterReportWindow<TFrmShowPurchaseorderHz>(QStringLiteral("cgdhhz"));
}
