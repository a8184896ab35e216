// The transfer detail and the transfer-in and transfer-out summaries as definitions.

#include "reports/stockdocs/TFrmShowDhmx.h"

#include "foundation/common/DBSettings.h"
#include "foundation/language/Language.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "reports/ReportTargets.h"

#include <QLabel>

namespace transfer_reports {

// The detail and both summaries total these fields. The statements alias the last four in lower
// case (tcsize, tbsize, tgrossweight, tnetweight), so finding a field by these keys has to ignore
// case.
const QStringList kSums = {"Quantity", "Amount", "TCSize", "TBSize", "TGrossWeight", "TNetWeight"};
const QStringList kGoodsTexts = {"Specification", "description1", "description2", "description3", "ProducingArea"};

// Both definitions insert this block right after the goods' code and name, so a column added here
// shifts the later columns of all three reports.
const std::vector<TReportColumn> kGoodsColumns = {
    {"Specification", "规格", 90}, {"description1", "型号1", 70}, {"description2", "型号2", 70},
    {"description3", "型号3", 70}, {"CSize", "体积", 60},         {"BSize", "运输体积", 60},
    {"GrossWeight", "毛重", 60},   {"NetWeight", "净重", 60},     {"ProducingArea", "产地", 70},
    {"Unit", "单位", 40}};

// The setting is read each time this runs, not when the cached definition is built, so the
// supplier filter follows a later change of itemssuppliers.
void ShowSupplierFrame(TReportEngine& E) { E.FrameSupplierFilter1->setVisible(itemssuppliers == 0); }

TReportDefinition DetailDefinition() {
    // The rows are built in two layers: BaseSQL reads the transfer lines with their header, and
    // Wrapped joins goods, person, department and supplier to that result. A field named in the
    // columns, filters, masks or sums below has to come out of one of the two.
    TReportDefinition D;
    D.Detail = true;
    D.HeaderTable = QStringLiteral("dhdhz");
    // The transferist's department keeps the rows too, as it keeps the transfers in their list.
    D.DepartmentRights = vtDHD;
    D.DateFields = {"OperatDate", "KeepingAccountDate", "TransferDate"};
    // A transfer is listed while either of its sides is readable.
    D.RightsCondition = QStringLiteral("(SourceWarehouse in (%1) or TargetWarehouse in (%1))");
    // HeaderDateKey lands directly behind the table name dhdhz and before the on clause, so any
    // text it returns has to bring its own leading space.
    D.BaseSQL = [](TReportEngine& E) {
        return QStringLiteral("SELECT dhd.*,dhdhz.offsetedvoucherno,dhdhz.TransferDate, dhdhz.WayOfTransfer,"
                              "dhdhz.Memo as VoucherComment,dhdhz.TransferistNO,\"\" as QtyDesc,dhdhz.Operator,"
                              "dhdhz.OperatDate,dhdhz.KeepingAccountDate FROM dhd inner join dhdhz") +
               E.HeaderDateKey() + QStringLiteral(" on dhd.VoucherNO = dhdhz.VoucherNO");
    };
    // Department and employee are those of the person who transferred; the supplier is the
    // goods'.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // The inner join on wz drops a line whose part number has no goods record; the left joins
        // keep a line without employee, department or supplier and leave those fields null. Totals
        // are per line: csize 0.5 and quantity 4 give tcsize 2, and a null csize gives null.
        // AInner is concatenated, so a percent sign in it is not taken for an arg marker.
        return QStringLiteral(
                   "SELECT v.*,bm.DepartmentNO, bm.DepartmentName,person.Name as employee,wz.QtyDescMode,wz.encrypt,"
                   "wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,wz.Name as GoodsName,wz.ProducingArea,"
                   "wz.Specification,wz.description1,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,"
                   "wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,wz.GrossWeight*Quantity as tgrossweight,"
                   "wz.NetWeight*quantity as tnetweight,wz.description2,wz.description3, wz.Unit,wz.SupplierNo,"
                   "wz.I_CATG_ID, gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,gfdw.owner from (") +
               AInner +
               QStringLiteral(") v INNER JOIN wz ON v.PartNumber = wz.PartNumber "
                              "LEFT JOIN person ON v.TransferistNO = person.WorkingNO "
                              "LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
                              "LEFT JOIN gfdw ON wz.SupplierNo = gfdw.SupplierNo");
    };
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Warehouse2, TReportFrame::Department, TReportFrame::Supplier,
                TReportFrame::Dhfs};
    // Frame 1 is the source side and frame 2 the target side. The variables below rely on the same
    // order, so swapping the captions here alone would mislabel what is filtered.
    D.Show = [](TReportEngine& E) {
        ShowSupplierFrame(E);
        E.FrameWarehouseFilter1->lbWarehouse->setText(GetLangString(QStringLiteral("SourceWarehouse")));
        E.FrameWarehouseFilter2->lbWarehouse->setText(GetLangString(QStringLiteral("TargetWarehouse")));
    };
    D.Columns = {{"VoucherNO", "调货单编号", 100}, {"TransferDate", "调货日期", 80}, {"NO", "序号", 40},
                 {"PartNumber", "物资代码", 90},   {"GoodsName", "名称", 120}};
    D.Columns.insert(D.Columns.end(), kGoodsColumns.begin(), kGoodsColumns.end());
    // VoucherComment is the header's memo, renamed in BaseSQL so that it does not collide with the
    // line's own Memo, which arrives through dhd.*.
    const std::vector<TReportColumn> rest = {
        {"UnitPrice", "单价", 70},            {"Quantity", "数量", 70},            {"QtyDesc", "数量描述", 80},
        {"Amount", "金额", 80},               {"SourceWarehouse", "源库房", 90},   {"SourcePosition", "源货位", 90},
        {"TargetWarehouse", "调住库房", 90},  {"TargetPosition", "调往货位", 90},  {"DepartmentNO", "部门号", 60},
        {"DepartmentName", "部门名称", 80},   {"employee", "调货人", 70},          {"SupplierNo", "供应商编号", 70},
        {"CropName", "供应商名称", 120},      {"WayOfTransfer", "调货方式", 70},   {"Operator", "操作员", 70},
        {"OperatDate", "操作日期", 80},       {"KeepingAccountDate", "记帐日期", 80}, {"Memo", "备注", 90},
        {"F_VoucherType", "FIFO取价单据类型", 90}, {"F_VoucherNO", "FIFO取价单据的编号", 90},
        {"F_NO", "FIFO取价单据的序号", 60},   {"VoucherComment", "单据备注", 90},  {"TCSize", "总体积", 60},
        {"TBSize", "总运输体积", 60},         {"TGrossWeight", "总毛重", 60},      {"TNetWeight", "总净重", 60}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    // Field numbers start at 0 and captions at 1: Reserved0 is shown as 附加1 and Reserved4 as 附加5.
    // The fields arrive through dhd.* and then v.*.
    for (int i = 0; i <= 4; ++i) D.Columns.push_back({QStringLiteral("Reserved%1").arg(i), QStringLiteral("附加%1").arg(i + 1), 70});
    D.CountField = QStringLiteral("VoucherNO");
    D.SumFields = kSums;
    D.Money = {{"UnitPrice", &RecUSER::HidePrice}, {"Amount", &RecUSER::HidePrice}};
    // Wrapped renames the goods' name to GoodsName, while the summaries keep it as Name, so each
    // definition puts its own key before the shared list.
    D.GoodsTexts = QStringList{"GoodsName"} + kGoodsTexts;
    // The owner field has no grid column but is named here for the mask, so gfdw.owner must stay
    // in the Wrapped select.
    D.Partners = {{"CropName", "owner", "SupplierNO", &RecUSER::ViewSelfSupplier}};
    // DepartmentNO is taken from the transferist's person record, not from the transfer. When that
    // person moves to another department, his earlier transfers move with him in this filter.
    D.Filters = {{TReportFilter::Department, "DepartmentNO"},     {TReportFilter::Employee, "TransferistNO"},
                 {TReportFilter::Warehouse, "SourceWarehouse"},    {TReportFilter::Position, "SourcePosition"},
                 {TReportFilter::TargetWarehouse, "TargetWarehouse"}, {TReportFilter::TargetPosition, "TargetPosition"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},     {TReportFilter::Supplier, "SupplierNO"},
                 {TReportFilter::Way, "WayOfTransfer"}};
    D.Drill.Kind = TDrillKind::Document;
    D.Drill.KeyField = QStringLiteral("VoucherNO");
    D.Drill.DocType = vtDHD;
    D.DrillCaption = QStringLiteral("OpenVoucher");
    // Both warehouse frames hold controls of the same names, so the paths begin with the frame.
    // The summaries have one warehouse frame and use the bare names.
    D.Variables = {{"SourceWarehouse", "FrameWarehouseFilter1.lbWarehouse", "FrameWarehouseFilter1.cboKF"},
                   {"SourcePosition", "FrameWarehouseFilter1.lbPosition", "FrameWarehouseFilter1.cboHw"},
                   {"TargetWarehouse", "FrameWarehouseFilter2.lbWarehouse", "FrameWarehouseFilter2.cboKF"},
                   {"TargetPosition", "FrameWarehouseFilter2.lbPosition", "FrameWarehouseFilter2.cboHw"},
                   {"DepartmentNo", "lbDepartment", "cboDepartment"},
                   {"Employee", "lbEmployee", "cboEmployee"}};
    return D;
}

// A summary of one side: ASide "Target" (what came in) or "Source" (what left).
TReportDefinition SummaryDefinition(const QString& ASide) {
    // ASide becomes part of column names in the rights, the statement, the grouping, the grid and
    // the filters: Target gives TargetWarehouse and TargetPosition. Only the spellings that exist
    // in dhd work.
    TReportDefinition D;
    D.HeaderTable = QStringLiteral("dhdhz");
    // The transferist's department keeps the rows too, as it keeps the transfers in their list.
    D.DepartmentRights = vtDHD;
    D.DateFields = {"OperatDate", "KeepingAccountDate", "TransferDate"};
    // Only the summarised side counts here, unlike in the detail: by this condition a transfer
    // from a readable to an unreadable warehouse is in the transfer-out summary but not in the
    // transfer-in one.
    D.RightsCondition = ASide + QStringLiteral("Warehouse in (%1)");
    // SQL keywords ignore case, so both texts are the same join and the choice has no effect on
    // the rows.
    const QString join = ASide == QLatin1String("Target") ? QStringLiteral("INNER JOIN") : QStringLiteral("inner join");
    // The captures are copies because the lambda is kept in the static definition and runs long
    // after this function has returned; references would dangle.
    D.BaseSQL = [ASide, join](TReportEngine&) {
        return QStringLiteral(
                   "SELECT dhd.PartNumber, wz.Name, wz.Specification,wz.description1,wz.description2,wz.description3,"
                   "wz.ProducingArea, wz.Unit,Sum(dhd.Quantity) AS Quantity,wz.QtyDescMode,wz.encrypt,wz.csize,"
                   "wz.bsize,wz.GrossWeight,wz.NetWeight,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,"
                   "Sum(wz.csize*Quantity) as tcsize,Sum(wz.bsize*Quantity) as tbsize,Sum(wz.GrossWeight*Quantity) as "
                   "tgrossweight,Sum(wz.NetWeight*Quantity) as tnetweight,\"\" as QtyDesc,Sum(dhd.Amount) AS Amount,"
                   "dhd.%1Warehouse,dhd.%1Position,wz.supplierno,wz.I_CATG_ID,gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,"
                   "gfdw.owner from dhd %2 dhdhz on dhd.VoucherNO = dhdhz.VoucherNO INNER JOIN wz ON dhd.PartNumber = "
                   "wz.PartNumber LEFT JOIN gfdw ON wz.SupplierNo = gfdw.SupplierNo")
            .arg(ASide, join);
    };
    D.Group = [ASide](TReportEngine&) {
        // One row per goods item, warehouse and position: lines of 3 and 5 in one position give 8,
        // and a line of 2 in another position gives a second row. The goods and supplier columns
        // are selected without being grouped, so this relies on one goods record per part number
        // and on a server mode that permits it.
        return QStringLiteral("GROUP BY dhd.PartNumber, dhd.%1Warehouse, dhd.%1Position").arg(ASide);
    };
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Supplier};
    D.Show = ShowSupplierFrame;
    D.Columns = {{"PartNumber", "物资代码", 90}, {"Name", "名称", 120}};
    D.Columns.insert(D.Columns.end(), kGoodsColumns.begin(), kGoodsColumns.end());
    // The two place keys are built from ASide so that they match the dhd.%1Warehouse and
    // dhd.%1Position columns of the statement.
    const std::vector<TReportColumn> rest = {
        {"Quantity", "数量", 70},          {"QtyDesc", "数量描述", 80},          {"Amount", "金额", 80},
        {ASide + "Warehouse", "库房代码", 90}, {ASide + "Position", "货位代码", 90}, {"TCSize", "总体积", 60},
        {"TBSize", "总运输体积", 60},      {"TGrossWeight", "总毛重", 60},       {"TNetWeight", "总净重", 60}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    D.CountField = QStringLiteral("PartNumber");
    D.SumFields = kSums;
    D.Money = {{"Amount", &RecUSER::HidePrice}};
    D.GoodsTexts = QStringList{"Name"} + kGoodsTexts;
    // Both summaries mask the supplier of another owner (the column is hidden at the start).
    D.Partners = {{"CropName", "owner", "supplierno", &RecUSER::ViewSelfSupplier}};
    D.Filters = {{TReportFilter::Warehouse, ASide + "Warehouse"},
                 {TReportFilter::Position, ASide + "Position"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},
                 {TReportFilter::Supplier, "SupplierNO"}};
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"}, {"PositionCode", "lbPosition", "cboHw"}};
    return D;
}

} // namespace transfer_reports

TFrmShowDhmx::TFrmShowDhmx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

TFrmShowDrhz::TFrmShowDrhz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

TFrmShowdchz::TFrmShowdchz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

const TReportDefinition& TFrmShowDhmx::Definition() {
    // Built on the first call and kept until the program ends. It must not be requested from
    // another file's static initialiser, because kSums and the column lists above may not be
    // constructed by then.
    static const TReportDefinition definition = transfer_reports::DetailDefinition();
    return definition;
}

const TReportDefinition& TFrmShowDrhz::Definition() {
    static const TReportDefinition definition = transfer_reports::SummaryDefinition(QStringLiteral("Target"));
    return definition;
}

const TReportDefinition& TFrmShowdchz::Definition() {
    static const TReportDefinition definition = transfer_reports::SummaryDefinition(QStringLiteral("Source"));
    return definition;
}

void InstallTransferReports() {
    // The pointer is local to the action, so each run starts with a null form and remembers no
    // window opened earlier.
    RegisterReportTarget(QStringLiteral("dhmx"), [] {
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm<TFrmShowDhmx>(form);
    });
    RegisterReportTarget(QStringLiteral("drhz"), [] {
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm<TFrmShowDrhz>(form);
    });
    // The transfer-out summary is registered as dhhz, which differs from its class name; callers
    // have to use this key.
    RegisterReportTarget(QStringLiteral("dhhz"), [] {
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm<TFrmShowdchz>(form);
    });
}
