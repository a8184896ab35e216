// The stock-in detail and summary as definitions, and the install routine of the
// stock-document reports.

#include "reports/stockdocs/StockDocReports.h"

#include "foundation/common/DBSettings.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/ReportParts.h"
#include "reports/ReportTargets.h"
#include "reports/stockdocs/TFrmShowDhmx.h"
#include "reports/stockdocs/TFrmShowGrlyhz.h"
#include "reports/stockdocs/TFrmShowRkhz.h"
#include "reports/stockdocs/TFrmShowRkmx.h"

#include <QCheckBox>

namespace stock_in_reports {

// What both windows mask and print beside the rows; their rows are those of the warehouses and
// of the departments (the stocker's) the operator may read.
void AddStockInRules(TReportDefinition& D) {
    D.HeaderTable = QStringLiteral("rkdhz");
    D.DepartmentRights = vtRKD;
    // D.Detail is read here and again for the goods' name below, so a caller must set it before
    // calling. Detail rows are counted by voucher number, summary rows by part number.
    D.CountField = D.Detail ? QStringLiteral("VoucherNO") : QStringLiteral("PartNumber");
    D.SumFields = {"Quantity", "Amount", "TCSize", "TBSize", "TGrossWeight", "TNetWeight"};
    // The detail's query renames the goods' name to GoodsName, while the summary shows it as Name.
    // The list must use the name that the window's own query yields.
    D.GoodsTexts = {D.Detail ? "GoodsName" : "Name", "Specification", "description1", "description2", "description3",
                    "ProducingArea"};
    D.Partners = {{"CropName", "owner", "SupplierNO", &RecUSER::ViewSelfSupplier}};
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"},
                   {"PositionCode", "lbPosition", "cboHw"},
                   {"DepartmentNo", "lbDepartment", "cboDepartment"},
                   {"Employee", "lbEmployee", "cboEmployee"}};
}

TReportDefinition DetailDefinition() {
    TReportDefinition D;
    // This has to come before AddStockInRules, which would otherwise choose the summary's count
    // field and goods' name.
    D.Detail = true;
    AddStockInRules(D);
    // The order matters: BaseSQL below compares the chosen position with 3, which is
    // ProductionDate when counting from 0. Inserting or moving a date here means changing that
    // number too.
    D.DateFields = {"OperatDate", "KeepingAccountDate", "WarehouseInDate", "ProductionDate"};
    // The production date is a column of the lines (rkd), unlike the other three dates, which
    // BaseSQL takes from the header.
    D.LineDateFields = {"ProductionDate"};
    D.BaseSQL = [](TReportEngine& E) {
        // By the lines' production date the optimizer reads every header and then their lines;
        // the lines' own key finds the range's lines directly.
        const bool byProduction = E.Form().FrameDateTimeSearch1->DateByIndex() == 3;
        // straight_join makes the server read rkd before rkdhz, and force index names the index to
        // enter by; MySQL rejects the statement if rkd has no index called ProductionDate. The
        // header's date key is left out of this branch because the range is not on the header.
        // Both supplier variants end in a space, which separates them from FROM.
        return QStringLiteral("SELECT rkd.*,rkdhz.offsetedvoucherno, rkdhz.WarehouseInDate,rkdhz.WayOfStock,"
                              "rkdhz.StockerNO,rkdhz.Operator,rkdhz.OperatDate,rkdhz.KeepingAccountDate,"
                              "rkdhz.Memo as VoucherComment") +
               (itemssuppliers == 1 ? QStringLiteral(",rkdhz.SupplierNo ") : QStringLiteral(" ")) +
               (byProduction ? QStringLiteral("FROM rkd force index (ProductionDate) straight_join rkdhz on "
                                              "rkd.VoucherNO = rkdhz.VoucherNO")
                             : QStringLiteral("FROM rkd inner join rkdhz") + E.HeaderDateKey() +
                                   QStringLiteral(" on rkd.VoucherNO = rkdhz.VoucherNO"));
    };
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // This must agree with the same test in BaseSQL. With 1 the supplier is the stock-in
        // header's and arrives through v.*; otherwise it is the goods'. The flag decides both
        // whether wz.SupplierNo is selected and which side gfdw is joined to, so the rows carry
        // one SupplierNo and the partner's name matches it.
        const bool own = itemssuppliers == 1;
        // Totals are worked out per line: csize 2 with quantity 5 gives tcsize 10. A line whose
        // part number is not in wz drops out through the inner join, while a missing stocker,
        // department or supplier only leaves its columns NULL. The supplier's category is renamed
        // I_SUP_CATG because I_CATG_ID is already the goods' category.
        return QStringLiteral(
                   "SELECT v.*,\"\" as QtyDesc,bm.DepartmentNO, bm.DepartmentName, person.WorkingNO,person.Name AS "
                   "Employee,wz.Name as GoodsName, wz.Specification,wz.description1,wz.csize,wz.bsize,"
                   "wz.GrossWeight,wz.NetWeight,wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,"
                   "wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,wz.description2,"
                   "wz.description3,wz.ProducingArea,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,wz.Unit,"
                   "wz.QtyDescMode,wz.encrypt,wz.I_CATG_ID,") +
               GoodsReservedColumns() + QStringLiteral(",gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,gfdw.owner") +
               (own ? QStringLiteral(" ") : QStringLiteral(",wz.SupplierNo ")) + QStringLiteral("from (") + AInner +
               QStringLiteral(") v LEFT JOIN person ON v.StockerNO = person.WorkingNO "
                              "LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
                              "INNER JOIN wz ON v.PartNumber = wz.PartNumber LEFT JOIN gfdw ON ") +
               (own ? QStringLiteral("v") : QStringLiteral("wz")) + QStringLiteral(".SupplierNo = gfdw.SupplierNo");
    };
    D.Frames = {TReportFrame::Department, TReportFrame::Warehouse, TReportFrame::Supplier, TReportFrame::Rkfs};
    D.Columns = {{"MO_VoucherNo", "生产订单编号", 90}, {"MO_NO", "生产订单序号", 50}, {"JA_VoucherNo", "派工单编号", 90},
                 {"JA_NO", "派工单序号", 50},         {"VoucherNO", "入库单编号", 100}, {"LotNO", "批次", 80},
                 {"ProductionDate", "生产日期", 80},  {"WarehouseInDate", "入库日期", 80}, {"NO", "序号", 40},
                 {"PartNumber", "物资代码", 90},      {"GoodsName", "名称", 120},      {"Specification", "规格", 90},
                 {"description1", "型号1", 70},       {"description2", "型号2", 70},   {"description3", "型号3", 70},
                 {"CSize", "体积", 60},               {"BSize", "运输体积", 60},       {"GrossWeight", "毛重", 60},
                 {"NetWeight", "净重", 60},           {"ProducingArea", "产地", 70},   {"Unit", "单位", 40},
                 {"UnitPrice", "单价", 70},           {"Quantity", "数量", 70},        {"QtyDesc", "数量描述", 80},
                 {"Amount", "金额", 80},              {"WarehouseCode", "库房代码", 90}, {"PositionCode", "货位代码", 90},
                 {"DepartmentNO", "部门号", 60},      {"DepartmentName", "部门名", 80}, {"Employee", "入库人", 70},
                 {"WayOfStock", "入库方式", 70},      {"SupplierNo", "供应商编号", 70}, {"CropName", "供应商名称", 120},
                 {"Operator", "操作员", 70},          {"OperatDate", "操作日期", 80},  {"KeepingAccountDate", "记帐日期", 80},
                 {"Memo", "备注", 90},                {"VoucherComment", "单据备注", 90}, {"TCSize", "总体积", 60},
                 {"TBSize", "总运输体积", 60},        {"TGrossWeight", "总毛重", 60},  {"TNetWeight", "总净重", 60}};
    // The reserved columns are added to the finished list. Assigning D.Columns after these calls
    // would discard them.
    AddLineReservedColumns(D.Columns);
    AddGoodsReservedColumns(D.Columns);
    D.Money = {{"UnitPrice", &RecUSER::HidePrice}, {"Amount", &RecUSER::HidePrice}};
    // The names on the right are columns of the wrapped query, so the supplier's category goes by
    // its alias I_SUP_CATG.
    D.Filters = {{TReportFilter::Department, "DepartmentNO"}, {TReportFilter::Employee, "StockerNO"},
                 {TReportFilter::Warehouse, "WarehouseCode"},  {TReportFilter::Position, "PositionCode"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},  {TReportFilter::Supplier, "SupplierNO"},
                 {TReportFilter::Way, "WayOfStock"}};
    // A detail row already stands for one document line, so the drill opens the stock-in itself,
    // found by its voucher number.
    D.Drill.Kind = TDrillKind::Document;
    D.Drill.KeyField = QStringLiteral("VoucherNO");
    D.Drill.DocType = vtRKD;
    D.DrillCaption = QStringLiteral("OpenVoucher");
    return D;
}

// The grouping, the warehouse frame, the columns that do not apply and the drill-down all ask this
// one function, so they cannot disagree about whether rows are split by place.
bool NoGroupWhse(TReportEngine& E) { return TPlaceSummaryReport::NoGroupWhse(E); }

TReportDefinition SummaryDefinition() {
    TReportDefinition D;
    AddStockInRules(D);
    D.DateFields = {"OperatDate", "KeepingAccountDate", "WarehouseInDate"};
    // Department and employee must act inside the inner query: the rows are summed by goods and
    // place and no longer tell who stocked them in. Their conditions therefore go into the form's
    // slots 5 and 6 and are absent from D.Filters below.
    D.Slots = [](TReportEngine& E) {
        E.Form().Conditions[5] = E.FrameDepartmentFilter1->FDepartmentKeyWord;
        E.Form().Conditions[6] = E.FrameDepartmentFilter1->FEmployeeKeyWord;
    };
    D.BaseSQL = [](TReportEngine& E) {
        return QStringLiteral("SELECT rkd.PartNumber, Sum(rkd.Quantity) AS Quantity,Sum(rkd.Amount) AS Amount,"
                              "rkd.WarehouseCode,rkd.PositionCode from rkd inner join rkdhz") +
               E.HeaderDateKey() + QStringLiteral(" on rkd.VoucherNO = rkdhz.VoucherNO");
    };
    D.Group = [](TReportEngine& E) {
        // With 4 pieces of a part in one warehouse and 6 in another, the first form gives one row
        // of 10 and the second gives two rows, 4 and 6.
        return NoGroupWhse(E) ? QStringLiteral("GROUP BY rkd.PartNumber")
                              : QStringLiteral("GROUP BY rkd.PartNumber,rkd.WarehouseCode,rkd.PositionCode");
    };
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // GoodsReservedColumns() returns a list without a comma at either end, so the comma that
        // joins it to the columns before it is added here.
        return SummaryWithGoods(AInner, QLatin1Char(',') + GoodsReservedColumns());
    };
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Supplier, TReportFrame::Department};
    D.Show = [](TReportEngine& E) {
        // The summed rows do not take the header's supplier along, so the supplier frame is
        // offered only in the mode where the supplier is not the document's own. The flag is read
        // when the hook runs, not when the definition is built.
        E.FrameSupplierFilter1->setVisible(itemssuppliers == 0);
        // Choosing a department keeps the lines stocked in by that department's people.
        E.FrameDepartmentFilter1->SetField(QString(), QStringLiteral("rkdhz.StockerNO"));
        // Without grouping by place a row may cover several warehouses, so there is nothing
        // sensible to filter by.
        E.FrameWarehouseFilter1->setVisible(!NoGroupWhse(E));
    };
    D.Columns = {{"PartNumber", "物资代码", 90},     {"Name", "名称", 120},           {"Specification", "规格", 90},
                 {"description1", "型号1", 70},      {"description2", "型号2", 70},   {"description3", "型号3", 70},
                 {"CSize", "体积", 60},              {"BSize", "运输体积", 60},       {"GrossWeight", "毛重", 60},
                 {"NetWeight", "净重", 60},          {"ProducingArea", "产地", 70},   {"Unit", "单位", 40},
                 {"Quantity", "数量", 70},           {"QtyDesc", "数量描述", 80},     {"Amount", "金额", 80},
                 {"WarehouseCode", "库房代码", 90},  {"PositionCode", "货位代码", 90}, {"supplierno", "供应商编号", 70},
                 {"CropName", "供应商名称", 120},    {"TCSize", "总体积", 60},        {"TBSize", "总运输体积", 60},
                 {"TGrossWeight", "总毛重", 60},     {"TNetWeight", "总净重", 60}};
    AddGoodsReservedColumns(D.Columns);
    D.Money = {{"Amount", &RecUSER::HidePrice}};
    // BaseSQL selects both codes even when it does not group by them, and the value then comes
    // from an arbitrary line of the group. They are marked as not applicable in that case.
    D.NAColumns = {"WAREHOUSECODE", "POSITIONCODE"};
    D.NotApplicable = NoGroupWhse;
    D.Filters = {{TReportFilter::Warehouse, "WarehouseCode"},
                 {TReportFilter::Position, "PositionCode"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},
                 {TReportFilter::Supplier, "SupplierNO"}};
    D.Drill.Kind = TDrillKind::Detail;
    D.Drill.KeyField = QStringLiteral("partnumber");
    D.Drill.Right = &RecUSER::InStockingDetail;
    D.Drill.KeyColumn = QStringLiteral("rkd.PartNumber");
    D.Drill.CreateDetail = [] { return new TFrmShowRkmx(nullptr, false); };
    D.Drill.HandOn = [](TReportEngine& S, TReportEngine& Detail) {
        // The flag is taken from the summary (S), since it tells whether the clicked row has a
        // place of its own to hand on.
        HandOnPlace(S, Detail, NoGroupWhse(S));
    };
    D.DrillCaption = QStringLiteral("RkhzDrillDown");
    return D;
}

} // namespace stock_in_reports

const TReportDefinition& TFrmShowRkmx::Definition() {
    // A function-local static, built on the first call: AddStockInRules and the column helpers run
    // once, however many windows are opened.
    static const TReportDefinition definition = stock_in_reports::DetailDefinition();
    return definition;
}

const TReportDefinition& TFrmShowRkhz::Definition() {
    static const TReportDefinition definition = stock_in_reports::SummaryDefinition();
    return definition;
}

// The start-up entry for the whole group. It runs the installers of the stock-out, transfer and
// drawer reports and then registers the two stock-in windows itself; a new group of stock-document
// reports is hooked in here.
void InstallStockDocReports() {
    InstallStockOutReports();
    InstallTransferReports();
    InstallDrawerReports();
    RegisterReportTarget(QStringLiteral("rkmx"), [] {
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm<TFrmShowRkmx>(form);
    });
    RegisterReportTarget(QStringLiteral("rkhz"), [] {
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm<TFrmShowRkhz>(form);
    });
}
