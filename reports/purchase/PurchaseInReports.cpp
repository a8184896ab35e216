// The purchase receipt detail, summary and per-supplier summary as definitions, their windows,
// and the install routine of the purchase reports.

#include "reports/purchase/PurchaseReports.h"

#include "foundation/common/DBSettings.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/DatedJoin.h"
#include "reports/ReportParts.h"
#include "reports/ReportTargets.h"
#include "reports/purchase/PurchaseReportParts.h"
#include "reports/purchase/TFrmShowGfwzhz.h"
#include "reports/purchase/TFrmShowPur_inHz.h"
#include "reports/purchase/TFrmShowPur_inMx.h"

namespace {

// All three receipt reports hand this list both to DatedJoin and to D.DateFields, so the join and
// the date choice work from the same names. DetailInner reads the first three from pur_inhz;
// ProductionDate is not among the pur_inhz fields, and ReceiptLines names it to DatedJoin a second
// time for that reason.
const QStringList kDateFields = {"OperatDate", "KeepingAccountDate", "WarehouseInDate", "ProductionDate"};

// The receipt's supplier stands for its lines while itemssuppliers is 1 (a goods item may come
// from several suppliers); else the goods' default supplier does.
bool ReceiptSupplier() { return itemssuppliers == 1; }

// The lines of the receipts, joined through the key of the date basis.
QString ReceiptLines(TReportEngine& E) {
    // Supplies everything from FROM onward, so a caller's select list has to end in a space. The
    // tables keep their full names here, and select lists, groupings and drill keys must write
    // pur_in and pur_inhz, not aliases.
    return DatedJoin(E, kDateFields, QStringLiteral("pur_in"), QStringLiteral("pur_inhz"),
                     QStringLiteral("pur_in.VoucherNO = pur_inhz.VoucherNO"), {"ProductionDate"});
}

// One row per receipt line, with the receipt's fields beside it. The receipt's Memo is renamed
// VoucherComment because the report shows it next to a Memo column of its own.
QString DetailInner(TReportEngine& E) {
    // SupplierNo is selected here only while the receipt's supplier counts; otherwise
    // DetailWrapped adds the one from wz. Both branches end in the space that ReceiptLines needs.
    return QStringLiteral("SELECT pur_in.*,pur_inhz.offsetedvoucherno,pur_inhz.WarehouseInDate,pur_inhz.POType,"
                          "pur_inhz.Currency,pur_inhz.ExchangeRate,pur_inhz.REPS,pur_inhz.Memo as VoucherComment,"
                          "pur_inhz.Operator,pur_inhz.OperatDate,pur_inhz.KeepingAccountDate,pur_inhz.PODepartment") +
           (ReceiptSupplier() ? QStringLiteral(",pur_inhz.SupplierNo ") : QStringLiteral(" ")) + ReceiptLines(E);
}

// Puts the names to the rows of DetailInner, which become v. The left joins keep a line whose
// agent, department or supplier is not found, while the inner join drops a line whose goods are
// not in wz. Size and weight totals are computed per line: csize 2 with quantity 5 gives tcsize
// 10. I_SUP_CATG renames the supplier's category, since the goods' I_CATG_ID is in the same
// result.
QString DetailWrapped(TReportEngine&, const QString& AInner) {
    // Must follow the same setting as DetailInner: v has the receipt's SupplierNo only when that
    // query selected it. The flag decides both the extra select field, which brings its own comma,
    // and the side that gfdw is joined to.
    const bool own = ReceiptSupplier();
    return QStringLiteral(
               "SELECT v.*,\"\" as QtyDesc,bm.DepartmentNO, bm.DepartmentName, person.WorkingNO,wz.QtyDescMode,"
               "wz.encrypt,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,person.Name AS Employee,wz.Name as "
               "GoodsName, wz.Specification,wz.description1,wz.description2,wz.description3,wz.csize,wz.bsize,"
               "wz.GrossWeight,wz.NetWeight,wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,"
               "wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,wz.ProducingArea,"
               "wz.Unit,wz.I_CATG_ID,gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,gfdw.owner,") +
           GoodsReservedColumns() + (own ? QStringLiteral(" ") : QStringLiteral(",wz.SupplierNo ")) +
           QStringLiteral("from (") + AInner +
           QStringLiteral(") v LEFT JOIN person ON v.REPS = person.WorkingNO "
                          "LEFT JOIN bm ON v.PODepartment = bm.DepartmentNO "
                          "INNER JOIN wz ON v.PartNumber = wz.PartNumber LEFT JOIN gfdw ON ") +
           (own ? QStringLiteral("v") : QStringLiteral("wz")) + QStringLiteral(".SupplierNo = gfdw.SupplierNo");
}

// What the detail and the summary print beside the rows.
const std::vector<TReportVariable> kPlaceVariables = {{"WarehouseCode", "lbWarehouse", "cboKF"},
                                                      {"PositionCode", "lbPosition", "cboHw"},
                                                      {"DepartmentNo", "lbDepartment", "cboDepartment"},
                                                      {"Employee", "lbEmployee", "cboEmployee"}};

// The inner query comes from DetailInner and the outer one from DetailWrapped; column, sum, mask
// and filter names refer to fields of the outer result. Columns appear in the order they are
// appended, so moving one of the Add calls moves its block.
TReportDefinition DetailDefinition() {
    TReportDefinition D;
    D.Detail = true;
    D.HeaderTable = QStringLiteral("pur_inhz");
    D.DepartmentRights = vtCGRKD;
    D.DateFields = kDateFields;
    D.BaseSQL = DetailInner;
    D.Wrapped = DetailWrapped;
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Supplier, TReportFrame::Cglx, TReportFrame::Department};
    D.Columns = {{"PO_VoucherNo", "订货单编号", 100}, {"PO_NO", "序号", 40}, {"VoucherNO", "入库单编号", 100},
                 {"LotNO", "批次", 80},             {"ProductionDate", "生产日期", 80}, {"NO", "序号", 40}};
    // The name field is GoodsName, not Name, because the outer query reads Name from both person
    // and wz and gives each its own alias.
    AddGoodsColumns(D.Columns, QStringLiteral("物品代码"), QStringLiteral("GoodsName"));
    AddPriceColumns(D.Columns, true);
    const std::vector<TReportColumn> rest = {
        {"WarehouseCode", "库房代码", 90},  {"PositionCode", "货位代码", 90},  {"DepartmentNO", "采购部门号", 70},
        {"DepartmentName", "采购部门名", 90}, {"Employee", "业务员", 70},       {"SupplierNo", "供应商编号", 70},
        {"CropName", "供应商名称", 120},    {"POType", "采购类型", 70},       {"WarehouseInDate", "入库日期", 80},
        {"Operator", "操作员", 70},         {"OperatDate", "操作日期", 80},   {"KeepingAccountDate", "记帐日期", 80},
        {"Memo", "备注", 90},               {"VoucherComment", "单据备注", 90}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    AddLineReservedColumns(D.Columns);
    AddGoodsReservedColumns(D.Columns);
    D.CountField = QStringLiteral("VoucherNO");
    D.SumFields = PurchaseSumFields();
    // True also masks the unit prices and the discount rate, which exist per line and not in the
    // summaries.
    AddPurchaseMasks(D, QStringLiteral("GoodsName"), true);
    // I_SUP_CATG exists only as an alias in the outer select, so these filters name fields of the
    // finished result and not columns of the inner tables.
    D.Filters = {{TReportFilter::Department, "DepartmentNO"}, {TReportFilter::Employee, "REPS"},
                 {TReportFilter::Warehouse, "WarehouseCode"},  {TReportFilter::Position, "PositionCode"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},  {TReportFilter::Supplier, "SupplierNO"},
                 {TReportFilter::Way, "POType"}};
    DrillToDocument(D, vtCGRKD);
    D.Variables = kPlaceVariables;
    return D;
}

// The date range, the reversal pairs left out and the warehouse and department rights, as both
// summaries put them.
void SetSummarySlots(TReportDefinition& D) {
    D.DateFields = kDateFields;
    // The slots must stay distinct, or one condition would replace another. SummaryDefinition adds
    // its own in 6 and 7, and the drill key uses 20.
    D.DateSlot = 1;
    D.ReversalSlot = 3;
    D.RightsSlot = 4;
    D.HeaderTable = QStringLiteral("pur_inhz");
    D.DepartmentRights = vtCGRKD;
}

// The detail a summary opens: its goods in slot 20.
void DrillToDetail(TReportDefinition& D, const QString& ACaption) {
    // KeyField is read from the summary's row, KeyColumn is the column it limits in the detail.
    // KeyColumn carries the table name pur_in because that table is visible only in the detail's
    // inner query; outside it the rows are called v.
    D.Drill.Kind = TDrillKind::Detail;
    D.Drill.KeyField = QStringLiteral("partnumber");
    D.Drill.Right = &RecUSER::PurchaseInDetail;
    D.Drill.KeyColumn = QStringLiteral("pur_in.PartNumber");
    // Makes a new window at each call. It has no Qt parent that would delete it, so whoever
    // receives the pointer is responsible for it.
    D.Drill.CreateDetail = [] { return new TFrmShowPur_inMx(nullptr, false); };
    D.DrillCaption = ACaption;
}

// Lines are summed per goods, and per place unless places are merged; SummaryWithGoods then joins
// the goods to the sums. Settings and choices that may change between queries are read inside the
// lambdas, not while the definition is built.
TReportDefinition SummaryDefinition() {
    TReportDefinition D;
    SetSummarySlots(D);
    // Department and agent have to limit the lines before they are summed, because the grouped
    // rows no longer carry them. That is why they go into the inner conditions and are absent from
    // D.Filters below.
    D.Slots = [](TReportEngine& E) {
        E.Form().Conditions[6] = E.FrameDepartmentFilter1->FDepartmentKeyWord;
        E.Form().Conditions[7] = E.FrameDepartmentFilter1->FEmployeeKeyWord;
    };
    // The place codes are selected in both groupings. When places are merged they stand for no
    // single place, which NAColumns and NotApplicable account for.
    D.BaseSQL = [](TReportEngine& E) {
        return QStringLiteral("SELECT pur_in.PartNumber, Sum(pur_in.Quantity) AS Quantity,Sum(pur_in.NoTaxAmount) AS "
                              "NoTaxAmount,Sum(pur_in.DA) AS DA,Sum(pur_in.tax) AS tax, Sum(pur_in.ActualAmount) AS "
                              "ActualAmount,pur_in.WarehouseCode, pur_in.PositionCode ") +
               ReceiptLines(E);
    };
    // Goods received as 5 in one warehouse and 3 in another give two rows, 5 and 3, or one row of
    // 8 when NoGroupWhse holds.
    D.Group = [](TReportEngine& E) {
        return TPlaceSummaryReport::NoGroupWhse(E)
                   ? QStringLiteral("GROUP BY pur_in.PartNumber")
                   : QStringLiteral("GROUP BY pur_in.PartNumber, pur_in.WarehouseCode, pur_in.PositionCode");
    };
    D.Wrapped = [](TReportEngine&, const QString& AInner) { return SummaryWithGoods(AInner); };
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Supplier, TReportFrame::Department};
    D.Show = [](TReportEngine& E) {
        // The summary always shows the goods' default supplier.
        E.FrameSupplierFilter1->setVisible(!ReceiptSupplier());
        // Choosing a department keeps the receipts of that department's agents.
        E.FrameDepartmentFilter1->SetField(QString(), QStringLiteral("pur_inhz.REPS"));
        // A merged row has no place of its own to filter by, so the filter is hidden in that case.
        E.FrameWarehouseFilter1->setVisible(!TPlaceSummaryReport::NoGroupWhse(E));
    };
    AddGoodsSummaryRules(D,
                         {{"WarehouseCode", "库房代码", 90},
                          {"PositionCode", "货位代码", 90},
                          {"supplierno", "供应商编号", 70},
                          {"CropName", "供应商名称", 120}},
                         {});
    D.NAColumns = {"WAREHOUSECODE", "POSITIONCODE"};
    // The function itself is stored, not its result: the definition is built once, while the
    // grouping may differ from one window or query to the next.
    D.NotApplicable = TPlaceSummaryReport::NoGroupWhse;
    D.Filters = {{TReportFilter::Warehouse, "WarehouseCode"},
                 {TReportFilter::Position, "PositionCode"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},
                 {TReportFilter::Supplier, "SupplierNO"}};
    DrillToDetail(D, QStringLiteral("Pur_inHzDrillDown"));
    // A merged row sums every place: the detail then stays unlimited by place.
    D.Drill.HandOn = [](TReportEngine& S, TReportEngine& Detail) {
        // With the merged row of 8 from the example above, the detail has to show both the line of
        // 5 and the line of 3, or its total would not match the row.
        HandOnPlace(S, Detail, TPlaceSummaryReport::NoGroupWhse(S));
    };
    D.Variables = kPlaceVariables;
    return D;
}

// Has no warehouse or department frame and does not group by place. Its two levels are the inner
// sums and an outer query that adds the texts and sorts by supplier.
TReportDefinition PerSupplierDefinition() {
    TReportDefinition D;
    SetSummarySlots(D);
    // Unlike the goods summaries, this one groups by the receipt's own supplier while
    // itemssuppliers is 1, and keeps its supplier filter in both settings. The lines are
    // summed per goods (and receipt supplier) first; the goods and the supplier join the sums,
    // so each line is not joined to them and grouped with their texts.
    D.BaseSQL = [](TReportEngine& E) {
        // SupplierNo is selected under the same condition that D.Group groups by it; the two have
        // to change together. If goods came as 10 from one supplier and 4 from another,
        // itemssuppliers 1 gives rows of 10 and 4, and any other setting gives one row of 14 under
        // the goods' default supplier.
        return QStringLiteral("SELECT pur_in.PartNumber,") +
               (ReceiptSupplier() ? QStringLiteral("pur_inhz.SupplierNo,") : QString()) +
               QStringLiteral("Sum(pur_in.Quantity) AS Quantity,Sum(pur_in.NoTaxAmount) AS NoTaxAmount,Sum(pur_in.DA) "
                              "AS DA,Sum(pur_in.tax) AS tax, Sum(pur_in.ActualAmount) AS ActualAmount ") +
               ReceiptLines(E);
    };
    D.Group = [](TReportEngine&) {
        return ReceiptSupplier() ? QStringLiteral("GROUP BY pur_inhz.SupplierNO,pur_in.PartNumber")
                                 : QStringLiteral("GROUP BY pur_in.PartNumber");
    };
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // v has a SupplierNo only while the receipt's supplier counts. The same owner serves the
        // select field, the gfdw join and the sort, so the number shown and the name beside it
        // belong to one supplier.
        const QString owner = ReceiptSupplier() ? QStringLiteral("v") : QStringLiteral("wz");
        // The size and weight totals multiply the summed quantity, which equals the sum over the
        // lines: csize 2 with 10 and 4 pieces gives 28 either way. Sorting by supplier first keeps
        // each supplier's goods together.
        return QStringLiteral(
                   "SELECT v.PartNumber, wz.Name as goodsname, wz.Specification,wz.description1,wz.description2,"
                   "wz.description3,wz.ProducingArea, wz.Unit,v.Quantity,wz.QtyDescMode,wz.encrypt,wz.csize,wz.bsize,"
                   "wz.GrossWeight,wz.NetWeight,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,wz.I_CATG_ID,"
                   "wz.csize*v.Quantity as tcsize,wz.bsize*v.Quantity as tbsize,wz.GrossWeight*v.Quantity as "
                   "tgrossweight,wz.NetWeight*v.Quantity as tnetweight,\"\" as QtyDesc,v.NoTaxAmount,v.DA,v.tax,"
                   "v.ActualAmount,") +
               owner +
               QStringLiteral(".supplierno,gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,gfdw.owner from (") + AInner +
               QStringLiteral(") v INNER JOIN wz ON v.PartNumber = wz.PartNumber LEFT JOIN gfdw ON ") + owner +
               QStringLiteral(".SupplierNo = gfdw.SupplierNo order by ") + owner +
               QStringLiteral(".SupplierNo,v.PartNumber");
    };
    D.Frames = {TReportFrame::Supplier};
    D.Columns = {{"supplierno", "供应商编号", 70}, {"CropName", "供应商名称", 120}};
    AddGoodsColumns(D.Columns, QStringLiteral("物资代码"), QStringLiteral("goodsname"));
    AddSummedColumns(D.Columns, true);
    AddSizeTotalColumns(D.Columns);
    D.CountField = QStringLiteral("CropName");
    D.SumFields = PurchaseSumFields();
    // False, because the sums carry no unit prices and no discount rate to mask.
    AddPurchaseMasks(D, QStringLiteral("GoodsName"), false);
    D.Filters = {{TReportFilter::SupplierCatg, "I_SUP_CATG"}, {TReportFilter::Supplier, "SupplierNO"}};
    DrillToDetail(D, QStringLiteral("GfwzhzDrillDown"));
    D.Drill.TotalField = QStringLiteral("CropName");
    // The detail keeps the row's supplier in its supplier filter.
    D.Drill.HandOn = [](TReportEngine& S, TReportEngine& Detail) {
        tarvik::data::TDataSet& row = *S.Form().DataSource1();
        // Writes number and name as one text, for example "S7 - Name". Summary and detail choose
        // the supplier by the same itemssuppliers rule, so the filter means the same supplier in
        // both.
        Detail.FrameSupplierFilter1->edtGfdw->setText(row.FieldByName(QStringLiteral("supplierno")).AsString() +
                                                      QStringLiteral(" - ") +
                                                      row.FieldByName(QStringLiteral("CropName")).AsString());
    };
    return D;
}

}  // namespace

// Definition() runs before the base class is constructed, so it must not use anything of the
// window.
TFrmShowPur_inMx::TFrmShowPur_inMx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

// Derives from TPlaceSummaryReport because its definition asks NoGroupWhse whether places are
// merged.
TFrmShowPur_inHz::TFrmShowPur_inHz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TPlaceSummaryReport(Definition(), parent, AOpenQueryWhenShowForm) {}

TFrmShowGfwzhz::TFrmShowGfwzhz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

// Built at the first call and then shared by all windows of the class until the program ends. A
// setting read directly in DetailDefinition would stay frozen at that first value; this is why
// itemssuppliers is read only in the functions that the definition stores.
const TReportDefinition& TFrmShowPur_inMx::Definition() { static const auto d = DetailDefinition(); return d; }
const TReportDefinition& TFrmShowPur_inHz::Definition() { static const auto d = SummaryDefinition(); return d; }
const TReportDefinition& TFrmShowGfwzhz::Definition() { static const auto d = PerSupplierDefinition(); return d; }

// Also installs the purchase order reports, so one call covers both groups and
// InstallPurchaseOrderReports need not be called beside it.
void InstallPurchaseReports() {
    InstallPurchaseOrderReports();
    RegisterReportWindow<TFrmShowPur_inMx>(QStringLiteral("cgrkmx"));
    RegisterReportWindow<TFrmShowPur_inHz>(QStringLiteral("cgrkhz"));
    RegisterReportWindow<TFrmShowGfwzhz>(QStringLiteral("cggfwzhz"));
}
