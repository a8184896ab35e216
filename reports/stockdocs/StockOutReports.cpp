// The stock-out detail and summary as definitions, their windows and their actions.

#include "reports/stockdocs/StockDocReports.h"

#include "foundation/common/DBSettings.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/ReportTargets.h"
#include "reports/TBatchPane.h"
#include "reports/stockdocs/TFrmShowCkhz.h"
#include "reports/stockdocs/TFrmShowCkmx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The goods columns both windows print, after the document's own.
const std::vector<TReportColumn> kGoodsColumns = {
    {"Specification", "规格", 90}, {"description1", "型号1", 70}, {"description2", "型号2", 70},
    {"description3", "型号3", 70}, {"CSize", "体积", 60},         {"BSize", "运输体积", 60},
    {"GrossWeight", "毛重", 60},   {"NetWeight", "净重", 60},     {"ProducingArea", "产地", 70},
    {"Unit", "单位", 40}};

// Both definitions copy this list and the goods columns on first use. These are objects with
// start-up initialisation, so a Definition() must not be called while another source file's
// globals are still being built.
const QStringList kSums = {"Quantity", "Amount", "TCSize", "TBSize", "TGrossWeight", "TNetWeight"};

// Position 0 is the blank entry and -1 is a box without items; both mean that no usage is chosen.
// The cast holds because this definition belongs to TFrmShowCkmx alone, and cboStep exists only
// once that window's constructor has made it, so the base constructor must not get here.
bool UsageChosen(TReportEngine& E) {
    const int item = static_cast<TFrmShowCkmx&>(E.Form()).cboStep->currentIndex();
    return item == 1 || item == 2;
}

// One row per stock-out line. The inner query joins lines and headers, and the outer one adds
// goods, drawer, department, customer and supplier.
TReportDefinition DetailDefinition() {
    TReportDefinition D;
    D.Detail = true;
    D.HeaderTable = QStringLiteral("ckdhz");
    // The drawer's department keeps the rows too, as it keeps the stock-outs in their list.
    D.DepartmentRights = vtCKD;
    D.DateFields = {"OperatDate", "KeepingAccountDate", "WarehouseOutDate"};
    D.BaseSQL = [](TReportEngine& E) {
        return QStringLiteral("SELECT ckd.*,ckdhz.offsetedvoucherno,ckdhz.WarehouseOutDate,ckdhz.WayOfWarehouseOut,"
                              "ckdhz.Memo as VoucherComment,ckdhz.CustomerNO,ckdhz.DrawerNO,ckdhz.Operator,"
                              "ckdhz.OperatDate,ckdhz.KeepingAccountDate FROM ckd inner join ckdhz") +
               E.HeaderDateKey() + QStringLiteral(" on ckd.voucherno=ckdhz.voucherno");
    };
    // The supplier is the goods'; department and employee are the drawer's.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // Customer and supplier tables share the column names CropName, owner and I_CATG_ID, so
        // each gets its own alias; D.Partners and D.Filters below rely on these aliases. wz.step
        // is selected for the usage filter, although it is not shown as a column. Goods are an
        // inner join, so a line with an unknown part number drops out, while the left joins keep
        // lines that have no customer, drawer, department or supplier.
        return QStringLiteral(
                   "SELECT v.*,\"\" as QtyDesc,bm.DepartmentNO, bm.DepartmentName,person.Name as employee,"
                   "wz.QtyDescMode,wz.encrypt,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,wz.csize,wz.bsize,"
                   "wz.GrossWeight,wz.NetWeight,wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,"
                   "wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,wz.Name as GoodsName,"
                   "wz.ProducingArea,wz.Specification,wz.description1,wz.description2,wz.description3, wz.Unit,"
                   "customer.I_CATG_ID I_CUST_CATG,customer.CropName as customerName,customer.owner as c_owner,"
                   "wz.SupplierNo,wz.step,wz.I_CATG_ID,gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName as SupplierName,"
                   "gfdw.owner as s_owner from (") +
               AInner +
               QStringLiteral(") v LEFT JOIN customer ON v.CustomerNO = customer.CustomerNO "
                              "INNER JOIN wz ON v.PartNumber = wz.PartNumber "
                              "LEFT JOIN person ON v.DrawerNO = person.WorkingNO "
                              "LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
                              "LEFT JOIN gfdw ON wz.SupplierNo = gfdw.SupplierNo");
    };
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Supplier, TReportFrame::Customer, TReportFrame::Department,
                TReportFrame::Ckfs};
    // The supplier here is looked up through the goods, so its frame is shown only when
    // itemssuppliers is 0. The value is read when the hook runs.
    D.Show = [](TReportEngine& E) { E.FrameSupplierFilter1->setVisible(itemssuppliers == 0); };
    D.Columns = {{"MOVoucherNO", "生产订单编号", 90}, {"VoucherNO", "出库单编号", 100}, {"No", "序号", 40},
                 {"PartNumber", "物品代码", 90},      {"GoodsName", "名称", 120}};
    // The shared goods columns go between the document's own columns and the remaining ones; the
    // order of these inserts is the order of the list.
    D.Columns.insert(D.Columns.end(), kGoodsColumns.begin(), kGoodsColumns.end());
    const std::vector<TReportColumn> rest = {
        {"UnitPrice", "单价", 70},          {"Quantity", "数量", 70},           {"QtyDesc", "数量描述", 80},
        {"Amount", "金额", 80},             {"WarehouseCode", "库房代码", 90},  {"PositionCode", "货位代码", 90},
        {"DepartmentNO", "部门号", 60},     {"DepartmentName", "部门名", 80},   {"employee", "出库人", 70},
        {"WarehouseOutDate", "出库日期", 80}, {"WayOfWarehouseOut", "出库方式", 70}, {"CustomerNO", "客户编号", 70},
        {"customerName", "客户名称", 120},  {"SupplierNo", "供应商编号", 70}, {"SupplierName", "供应商名称", 120},
        {"Operator", "操作员", 70},         {"OperatDate", "操作日期", 80},     {"KeepingAccountDate", "记帐日期", 80},
        {"memo", "备注", 90},               {"F_VoucherType", "FIFO取价单据类型", 90},
        {"F_VoucherNO", "FIFO取价单据的编号", 90}, {"F_NO", "FIFO取价单据的序号", 60},
        {"OR_VoucherNO", "申请单编号", 90}, {"OR_No", "申请单序号", 60},     {"VoucherComment", "单据备注", 90},
        {"TCSize", "总体积", 60},           {"TBSize", "总运输体积", 60},       {"TGrossWeight", "总毛重", 60},
        {"TNetWeight", "总净重", 60}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    // The field names count from 0 and the headings from 1: i = 0 gives Reserved0 under 附加1, and i
    // = 4 gives Reserved4 under 附加5. The fields themselves come with ckd.* from the inner query.
    for (int i = 0; i <= 4; ++i) D.Columns.push_back({QStringLiteral("Reserved%1").arg(i), QStringLiteral("附加%1").arg(i + 1), 70});
    D.CountField = QStringLiteral("VoucherNO");
    D.SumFields = kSums;
    D.Money = {{"UnitPrice", &RecUSER::HidePrice}, {"Amount", &RecUSER::HidePrice}};
    D.GoodsTexts = {"GoodsName", "Specification", "description1", "description2", "description3", "ProducingArea"};
    D.Partners = {{"SupplierName", "s_owner", "SupplierNO", &RecUSER::ViewSelfSupplier},
                  {"customerName", "c_owner", "CustomerNO", &RecUSER::ViewSelfCustomer}};
    // The fields are those of the wrapped query. Extra1 has no field name because D.Extra1 below
    // decides on the row by code.
    D.Filters = {{TReportFilter::Department, "DepartmentNO"},   {TReportFilter::Employee, "DrawerNO"},
                 {TReportFilter::Warehouse, "WarehouseCode"},    {TReportFilter::Position, "PositionCode"},
                 {TReportFilter::CustomerCatg, "I_CUST_CATG"},  {TReportFilter::Customer, "CustomerNO"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},   {TReportFilter::Supplier, "SupplierNO"},
                 {TReportFilter::Way, "WayOfWarehouseOut"},     {TReportFilter::Extra1, QString()}};
    // The usage: the goods' step as an integer equals the chosen item.
    D.Extra1.Active = UsageChosen;
    D.Extra1.Accepts = [](TReportEngine& E, const tarvik::data::TDataSet& ADataSet) {
        const tarvik::data::TField* step = ADataSet.FindField(QStringLiteral("step"));
        const int item = static_cast<TFrmShowCkmx&>(E.Form()).cboStep->currentIndex();
        // The position in the box is itself the value compared: position 2 accepts the rows whose
        // step is 2. A NULL step is rejected as soon as a usage is chosen.
        return step && !step->IsNull() && step->AsInteger() == item;
    };
    // The drill opens the stock-out that the line belongs to, with the voucher number as key.
    D.Drill.Kind = TDrillKind::Document;
    D.Drill.KeyField = QStringLiteral("VoucherNO");
    D.Drill.DocType = vtCKD;
    D.DrillCaption = QStringLiteral("OpenVoucher");
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"},
                   {"PositionCode", "lbPosition", "cboHw"},
                   {"DepartmentNo", "lbDepartment", "cboDepartment"},
                   {"Employee", "lbEmployee", "cboEmployee"}};
    return D;
}

// The one test behind the grouping, the warehouse frame, the columns that do not apply and the
// drill-down. Replacing it in just one of these places would let the rows and their columns
// contradict each other.
bool NoGroupWhse(TReportEngine& E) { return TPlaceSummaryReport::NoGroupWhse(E); }

TReportDefinition SummaryDefinition() {
    TReportDefinition D;
    D.HeaderTable = QStringLiteral("ckdhz");
    // The drawer's department keeps the rows too, as it keeps the stock-outs in their list.
    D.DepartmentRights = vtCKD;
    D.DateFields = {"OperatDate", "KeepingAccountDate", "WarehouseOutDate"};
    // The summed rows keep neither drawer nor customer, so these four conditions have to work
    // before the grouping, inside the inner query. That is why D.Filters below lists only place
    // and supplier.
    D.Slots = [](TReportEngine& E) {
        E.Form().Conditions[5] = E.FrameDepartmentFilter1->FDepartmentKeyWord;
        E.Form().Conditions[6] = E.FrameDepartmentFilter1->FEmployeeKeyWord;
        E.Form().Conditions[7] = E.FrameCustomerFilter1->FRegionalKeyWord;
        E.Form().Conditions[8] = E.FrameCustomerFilter1->FCustomerKeyWord;
    };
    D.BaseSQL = [](TReportEngine& E) {
        // The customer table is joined for the condition on customer.I_CATG_ID that the Show hook
        // sets up; none of its columns are selected. The left join leaves stock-outs without a
        // customer in the sums.
        return QStringLiteral("SELECT ckd.PartNumber,Sum(ckd.Quantity) AS Quantity,Sum(ckd.Amount) AS Amount,"
                              "ckd.WarehouseCode,ckd.PositionCode from ckd inner join ckdhz") +
               E.HeaderDateKey() + QStringLiteral(" on ckd.VoucherNO = ckdhz.VoucherNO left join customer on ckdhz.customerno=customer.customerno");
    };
    D.Group = [](TReportEngine& E) {
        // Three lines of one part, 2 and 3 from one position and 5 from another, become one row of
        // 10 in the first form, and rows of 5 and 5 in the second.
        return NoGroupWhse(E) ? QStringLiteral("GROUP BY ckd.PartNumber")
                              : QStringLiteral("GROUP BY ckd.PartNumber, ckd.WarehouseCode, ckd.PositionCode");
    };
    D.Wrapped = [](TReportEngine&, const QString& AInner) { return SummaryWithGoods(AInner); };
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Supplier, TReportFrame::Customer, TReportFrame::Department};
    D.Show = [](TReportEngine& E) {
        E.FrameSupplierFilter1->setVisible(itemssuppliers == 0);
        // The fields are qualified names from the inner query, because these conditions are placed
        // there. The customer frame gets a column for the category and one for the customer
        // number.
        E.FrameCustomerFilter1->SetField(QStringLiteral("customer.I_CATG_ID"), QStringLiteral("ckdhz.CustomerNO"));
        // Choosing a department keeps the lines drawn by that department's people.
        E.FrameDepartmentFilter1->SetField(QString(), QStringLiteral("ckdhz.DrawerNO"));
        E.FrameWarehouseFilter1->setVisible(!NoGroupWhse(E));
    };
    D.Columns = {{"PartNumber", "物资代码", 90}, {"Name", "名称", 120}};
    D.Columns.insert(D.Columns.end(), kGoodsColumns.begin(), kGoodsColumns.end());
    const std::vector<TReportColumn> rest = {
        {"Quantity", "数量", 70},          {"QtyDesc", "数量描述", 80},       {"Amount", "金额", 80},
        {"WarehouseCode", "库房代码", 90}, {"PositionCode", "货位代码", 90}, {"supplierno", "供应商编号", 70},
        {"CropName", "供应商名称", 120},   {"TCSize", "总体积", 60},          {"TBSize", "总运输体积", 60},
        {"TGrossWeight", "总毛重", 60},    {"TNetWeight", "总净重", 60}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    D.CountField = QStringLiteral("PartNumber");
    D.SumFields = kSums;
    D.Money = {{"Amount", &RecUSER::HidePrice}};
    D.GoodsTexts = {"Name", "Specification", "description1", "description2", "description3", "ProducingArea"};
    D.Partners = {{"CropName", "owner", "supplierno", &RecUSER::ViewSelfSupplier}};
    // When rows are not split by place, the warehouse and position that come back belong to an
    // arbitrary line of the group, so NotApplicable marks both columns.
    D.NAColumns = {"WAREHOUSECODE", "POSITIONCODE"};
    D.NotApplicable = NoGroupWhse;
    D.Filters = {{TReportFilter::Warehouse, "WarehouseCode"},
                 {TReportFilter::Position, "PositionCode"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},
                 {TReportFilter::Supplier, "SupplierNO"}};
    D.Drill.Kind = TDrillKind::Detail;
    D.Drill.KeyField = QStringLiteral("partnumber");
    D.Drill.Right = &RecUSER::OutStockingDetail;
    // The part number of the clicked row is compared with this column, which the detail's inner
    // query also knows as ckd.PartNumber.
    D.Drill.KeyColumn = QStringLiteral("ckd.PartNumber");
    D.Drill.CreateDetail = [] { return new TFrmShowCkmx(nullptr, false); };
    D.Drill.HandOn = [](TReportEngine& S, TReportEngine& Detail) {
        // The customer typed in the summary filters the detail's rows by its key.
        const QString customer = S.FrameCustomerFilter1->edtCustomer->text();
        // An empty selector is not handed on, so the detail's own customer selector keeps its
        // initial state.
        if (!customer.isEmpty()) Detail.FrameCustomerFilter1->edtCustomer->setText(customer);
        // The place comes from the summary's row and is meaningful only if the summary is grouped
        // by place, so the test is made on S and not on the detail.
        HandOnPlace(S, Detail, NoGroupWhse(S));
    };
    D.DrillCaption = QStringLiteral("CkhzDrillDown");
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"},  {"PositionCode", "lbPosition", "cboHw"},
                   {"Supplier", "lbSupplier", "edtGfdw"},      {"Customer", "lbCustoer", "edtCustomer"},
                   {"DepartmentNo", "lbDepartment", "cboDepartment"}, {"Employee", "lbEmployee", "cboEmployee"}};
    return D;
}

}  // namespace

// The base is built first from the shared definition; the usage box and the batch pane are added
// to the finished window afterwards.
TFrmShowCkmx::TFrmShowCkmx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    // Created without a parent and placed in the top panel further down. The label, the box and
    // the layout belong to this widget, so Qt deletes them together with it.
    PanelUsage = new QWidget;
    PanelUsage->setObjectName(QStringLiteral("PanelUsage"));
    auto* layout = new QHBoxLayout(PanelUsage);
    layout->setContentsMargins(4, 0, 4, 0);
    lbUsage = new QLabel(QStringLiteral("用途"), PanelUsage);
    lbUsage->setObjectName(QStringLiteral("lbUsage"));
    cboStep = new QComboBox(PanelUsage);
    cboStep->setObjectName(QStringLiteral("cboStep"));
    lbUsage->setBuddy(cboStep);
    layout->addWidget(lbUsage);
    layout->addWidget(cboStep);
    PanelTop->AddControl(PanelUsage);
    // Connected while the box is still empty, so filling it later would already trigger the
    // filter; FormShow blocks the signal for that reason.
    connect(cboStep, &QComboBox::currentIndexChanged, this, [this] { cboStepChange(); });
    // Made last, when the base and the window's own controls exist. It is handed this window by
    // reference and must not outlive it.
    Batches = new TBatchPane(*this, QStringLiteral("Out"));
}

// The pane watches the lines' query, which the base destroys: it goes first.
TFrmShowCkmx::~TFrmShowCkmx() { delete Batches; }

// Fills the usage box on the first show and then lets the base continue. The count test keeps a
// window that is shown again from getting the entries twice.
void TFrmShowCkmx::FormShow() {
    if (cboStep->count() == 0) {
        // Adding the first item moves an empty box from position -1 to 0, which would emit
        // currentIndexChanged and run DoFilter before the base has handled the show. The blocker
        // ends with this block, so later choices are signalled normally.
        const QSignalBlocker quiet(cboStep);
        // The order is fixed: UsageChosen and the filter use the position as the step value, so
        // blank must stay at 0, step at 1 and tool at 2. New entries can only go at the end, and
        // UsageChosen would have to accept them.
        cboStep->addItems({QString(), ReadLangString(QStringLiteral("FrmWzInput"), QStringLiteral("step"), {}),
                           ReadLangString(QStringLiteral("FrmWzInput"), QStringLiteral("tool"), {})});
    }
    // Called after the box is filled, so whatever the base does on showing finds a valid choice in
    // it.
    TDefinedReport<TBaseDataFLViewForm>::FormShow();
}

// The rows already carry the goods' step, so a change of usage only filters them again and needs
// no new query.
void TFrmShowCkmx::cboStepChange() { DoFilter(); }

// Built on TPlaceSummaryReport, the class whose NoGroupWhse the summary's definition asks about
// each window.
TFrmShowCkhz::TFrmShowCkhz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TPlaceSummaryReport(Definition(), parent, AOpenQueryWhenShowForm) {}

const TReportDefinition& TFrmShowCkmx::Definition() {
    // Built once, on the first call, and the same object afterwards. Its hooks reach the window
    // through the engine they are given, so several open details can share it.
    static const TReportDefinition definition = DetailDefinition();
    return definition;
}

const TReportDefinition& TFrmShowCkhz::Definition() {
    static const TReportDefinition definition = SummaryDefinition();
    return definition;
}

// Called first by InstallStockDocReports. The detail is also opened without this action, by the
// drill-downs that create a TFrmShowCkmx directly.
void InstallStockOutReports() {
    RegisterReportTarget(QStringLiteral("ckmx"), [] {
        // A fresh null pointer on each run, so the action itself holds on to no window between
        // runs.
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm<TFrmShowCkmx>(form);
    });
    RegisterReportTarget(QStringLiteral("ckhz"), [] {
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm<TFrmShowCkhz>(form);
    });
}
