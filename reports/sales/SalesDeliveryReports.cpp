// The sales delivery detail, summary and per-customer summary as definitions, their windows,
// and the install routine of the sales delivery and performance reports.

#include "reports/DatedJoin.h"
#include "reports/sales/SalesDeliveryReports.h"

#include "foundation/common/DBSettings.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFrameCodeFilter.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/ReportParts.h"
#include "reports/ReportTargets.h"
#include "reports/TBatchPane.h"
#include "reports/sales/SalesPeriodReports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

using tarvik::data::TDataSet;

namespace {

// Builds the definitions behind three windows: the delivery lines, their sums per goods item and
// their sums per customer and goods item. In each definition BaseSQL selects and joins the
// deliveries, and Wrapped puts that statement in an outer one that adds goods and partner data, so
// columns, masks and filters further down rely on the names selected there. The line window
// narrows its rows after fetching them, while the goods summary puts department, customer and
// terminal into the statement through numbered conditions. Both summaries open the line window on
// a drill-down and hand their choices to it before it queries.
const QStringList kDateFields = {"OperatDate", "KeepingAccountDate", "SaleDate"};
// The rights test the line's warehouse: a delivery split over warehouses shows its readable lines.
const QString kRights = QStringLiteral("xsd.WarehouseCode in (%1)");

// A missing field and a null value both come back as an empty string, so the row filters can
// compare without testing first. A line whose posno is null reads as "" and fails against a chosen
// terminal such as "T1".
QString RowText(const TDataSet& ADataSet, const QString& AField) {
    const tarvik::data::TField* f = ADataSet.FindField(AField);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The amounts the delivery editor hides from an operator without the selling prices, and the
// cost the one without purchase prices may not see.
void AddSaleMasks(TReportDefinition& D, const QStringList& ASelling, const QStringList& ACost) {
    // An entry holds the address of the RecUSER member, not its present value. The definition is
    // built once and then shared, so a copied value would freeze the rights of whoever opened the
    // report first.
    for (const QString& f : ASelling) D.Money.push_back({f, &RecUSER::HideSellingPrice});
    for (const QString& f : ACost) D.Money.push_back({f, &RecUSER::HidePrice});
}

// AProfit is passed in because the detail selects the field as "profit" and the summaries as
// "Profit". The profit rate is left out on purpose: percentages do not add up, and rows at 20 and
// 30 percent do not make 50 percent.
QStringList SaleSumFields(const QString& AProfit) {
    return QStringList{"Quantity", "DA", "NoTaxAmount", "Tax", "ActualAmount", "CostAmount", AProfit} +
           SizeTotalFields();
}

// The summaries' quantity, amounts, cost, profit and rate columns.
void AddSummaryAmountColumns(std::vector<TReportColumn>& C, const QString& AProfitTitle) {
    // The columns are appended to what C already holds, so the place of this call among the other
    // Add calls decides where the amounts stand. The names must be those the summaries' statements
    // select.
    const std::vector<TReportColumn> amounts = {
        {"Quantity", "数量", 70},       {"QtyDesc", "数量描述", 80}, {"DA", "折扣额", 70},
        {"NoTaxAmount", "非含税金额", 80}, {"tax", "税额", 70},       {"ActualAmount", "价税合计", 80},
        {"CostAmount", "成本金额", 80}, {"Profit", AProfitTitle, 80}, {"ProfitRate", "利润率%", 60}};
    C.insert(C.end(), amounts.begin(), amounts.end());
}

// The cast is unchecked. It holds because this definition is handed to TFrmShowSaleMx; driving
// another window class with it would make the terminal filter read members that are not there.
TFrmShowSaleMx& DetailOf(TReportEngine& E) { return static_cast<TFrmShowSaleMx&>(E.Form()); }

// --- detail ------------------------------------------------------------------------------------

TReportDefinition DetailDefinition() {
    TReportDefinition D;
    D.Detail = true;
    D.HeaderTable = QStringLiteral("xsdhz");
    D.DepartmentRights = vtXSCKD;
    D.DateFields = kDateFields;
    // The slots number entries of the form's Conditions, so two parts of one definition must not
    // share a number. No reversal slot is set here: the detail fetches reversal pairs too and can
    // colour or hide them as rows.
    D.DateSlot = 1;
    D.RightsSlot = 3;
    D.RightsCondition = kRights;
    // The terminal column is selected too: its filter compares it.
    D.BaseSQL = [](TReportEngine& E) {
        // Profit and rate are worked out per line: an amount of 200 with a cost of 150 gives a
        // profit of 50 and a rate of 25. MySQL yields null for a division by zero, so a line with
        // a zero amount has no rate. The header's Memo is renamed to VoucherComment because this
        // statement becomes a derived table, where MySQL refuses two columns of one name.
        return QStringLiteral(
            "SELECT xsd.VoucherNO,xsd.NO,xsd.PartNumber,xsd.CostPrice,xsd.SalePrice,xsd.NoTaxSalePrice,xsd.Quantity,"
            "xsd.NoTaxAmount,xsd.DR,xsd.DA,xsd.Tax,xsd.ActualAmount,xsd.CostAmount,xsd.WarehouseCode,xsd.PositionCode,"
            "xsd.F_VoucherType,xsd.F_VoucherNO,xsd.F_No,xsd.Memo,xsd.TaxRate,xsd.FCNoTaxSalePrice,xsd.Promotioned,"
            "xsd.DRDesc,xsd.Reserved0,xsd.Reserved1,xsd.Reserved2,xsd.Reserved3,xsd.Reserved4,xsd.SO_VoucherNo,"
            "xsd.SO_No,xsdhz.SaleDate,\"\" as QtyDesc,xsdhz.Saler,xsdhz.Currency,xsdhz.ExchangeRate,"
            "(xsd.NoTaxAmount-xsd.CostAmount)/xsd.NoTaxAmount*100 as ProfitRate,xsd.NoTaxAmount-xsd.CostAmount as "
            "profit,xsdhz.Memo as VoucherComment,xsdhz.offsetedvoucherno,xsdhz.CustomerNO,xsdhz.WayOfSale,"
            "xsdhz.ShipType,xsdhz.Operator,xsdhz.OperatDate,xsdhz.KeepingAccountDate,xsdhz.posno ") +
               DatedJoin(E, kDateFields, QStringLiteral("xsd"), QStringLiteral("xsdhz"),
                         QStringLiteral("xsd.VoucherNO = xsdhz.VoucherNO"));
    };
    // The department is the salesman's present one; the supplier the goods' default one; the
    // royalty follows the goods' present royalty settings.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // Royalty is a basis times RoyaltyRate. RoyaltyType 0 takes the amount with tax, 1 the
        // quantity, 2 the profit, 3 the price above RoyaltyBase times the quantity; another type
        // gives null. For type 3 with price 12, base 10, quantity 5 and rate 0.1 it is 2 * 5 * 0.1
        // = 1. The left joins keep lines without a customer, salesman or supplier, while the inner
        // join drops lines whose goods item is gone. GoodsReservedColumns stands between two
        // commas, so it must return a non-empty list without outer commas.
        return QStringLiteral(
                   "SELECT v.*,bm.DepartmentNO, bm.DepartmentName,person.Name as employee,wz.Name as GoodsName,"
                   "wz.Specification,wz.description1,wz.description2,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,"
                   "wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,wz.GrossWeight*Quantity as tgrossweight,"
                   "wz.NetWeight*quantity as tnetweight,wz.description3,wz.ProducingArea,wz.Unit,customer.CropName as "
                   "customerName,customer.owner as c_owner,wz.SupplierNo,wz.QtyDescMode,wz.encrypt,wz.Photograph_md5,"
                   "wz.Photograph_url,wz.hasAtch,case wz.RoyaltyType when 0 then v.ActualAmount when 1 then v.Quantity "
                   "when 2 then v.NoTaxAmount-v.CostAmount when 3 then (v.SalePrice-wz.RoyaltyBase)*v.Quantity end * "
                   "wz.RoyaltyRate as Royalty,wz.I_CATG_ID,") +
               GoodsReservedColumns() +
               QStringLiteral(",customer.I_CATG_ID I_CUST_CATG,gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName as SupplierName,"
                              "gfdw.owner as s_owner from (") +
               AInner +
               QStringLiteral(") v LEFT JOIN customer ON v.CustomerNO = customer.CustomerNO "
                              "INNER JOIN wz ON v.PartNumber = wz.PartNumber "
                              "LEFT JOIN person ON v.Saler = person.WorkingNO "
                              "LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
                              "LEFT JOIN gfdw ON wz.SupplierNo = gfdw.SupplierNo");
    };
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Department, TReportFrame::Supplier, TReportFrame::Customer};
    // The supplier comes from wz.SupplierNo, so filtering by it is offered only while
    // itemssuppliers is 0. The test stands in a lambda because the definition is shared for the
    // whole run, while the setting is read whenever Show is called.
    D.Show = [](TReportEngine& E) { E.FrameSupplierFilter1->setVisible(itemssuppliers == 0); };
    D.Columns = {{"SO_VoucherNo", "订货单编号", 100}, {"SO_No", "序号", 40}, {"VoucherNO", "销售单编号", 100},
                 {"SaleDate", "销售日期", 80},        {"No", "序号", 40}};
    AddGoodsColumns(D.Columns, QStringLiteral("物品代码"), QStringLiteral("GoodsName"));
    // These names are looked up in the result of Wrapped, not in the tables. A column added here
    // needs its field in BaseSQL or in the outer select as well.
    const std::vector<TReportColumn> rest = {
        {"Quantity", "数量", 70},           {"QtyDesc", "数量描述", 80},        {"Currency", "币种", 50},
        {"ExchangeRate", "汇率", 60},       {"FCNoTaxSalePrice", "非含税单价(外币)", 90},
        {"SalePrice", "含税单价", 70},      {"NoTaxSalePrice", "非含税单价", 70}, {"DR", "折扣率%", 60},
        {"DA", "折扣额", 70},               {"NoTaxAmount", "非含税金额", 80},   {"TaxRate", "税率", 50},
        {"Tax", "税额", 70},                {"ActualAmount", "价税合计", 80},    {"CostPrice", "成本单价", 70},
        {"CostAmount", "成本金额", 80},     {"profit", "利润", 80},              {"ProfitRate", "利润率%", 60},
        {"WarehouseCode", "库房代码", 90},  {"PositionCode", "货位代码", 90},    {"SupplierNo", "供方编号", 70},
        {"SupplierName", "供方名称", 120},  {"CustomerNO", "客户编号", 70},      {"customerName", "客户名称", 120},
        {"employee", "销售员", 70},         {"DepartmentNO", "部门号", 60},      {"DepartmentName", "部门名", 80},
        {"WayOfSale", "销售方式", 70},      {"ShipType", "运输方式", 70},        {"Operator", "操作员", 70},
        {"OperatDate", "操作日期", 80},     {"KeepingAccountDate", "记帐日期", 80}, {"memo", "备注", 90},
        {"F_VoucherType", "FIFO取价单据类型", 90}, {"F_VoucherNO", "FIFO取价单据的编号", 90},
        {"F_NO", "FIFO取价单据的序号", 60}, {"VoucherComment", "单据备注", 90}, {"Royalty", "提成", 70}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    AddLineReservedColumns(D.Columns);
    AddGoodsReservedColumns(D.Columns);
    D.CountField = QStringLiteral("VoucherNO");
    D.SumFields = SaleSumFields(QStringLiteral("profit"));
    // The foreign-currency price is the selling price at the exchange rate: the delivery editor
    // hides it with the other prices, and so does the detail.
    AddSaleMasks(D, {"SalePrice", "NoTaxSalePrice", "FCNoTaxSalePrice", "Tax", "NoTaxAmount", "ActualAmount"},
                 {"CostPrice", "CostAmount", "profit", "ProfitRate"});
    D.DiscountRates = {"DR"};
    D.GoodsTexts = {"GoodsName", "Specification", "description1", "description2", "description3", "ProducingArea"};
    // An entry ties a partner's name to its owner and to the right that restricts it. That is why
    // Wrapped selects s_owner and c_owner although the column lists above do not show them.
    D.Partners = {{"SupplierName", "s_owner", "SupplierNO", &RecUSER::ViewSelfSupplier},
                  {"customerName", "c_owner", "CustomerNO", &RecUSER::ViewSelfCustomer}};
    // The filters test fields of rows already fetched, so changing a choice needs no new query.
    // Some of these fields, such as saler, posno and the category numbers, are selected for the
    // filters' sake and must stay in the statements even though the lists above give them no
    // column.
    D.Filters = {{TReportFilter::Department, "DepartmentNO"},  {TReportFilter::Employee, "saler"},
                 {TReportFilter::Warehouse, "WarehouseCode"},   {TReportFilter::Position, "PositionCode"},
                 {TReportFilter::CustomerCatg, "I_CUST_CATG"}, {TReportFilter::Customer, "CustomerNO"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},  {TReportFilter::Supplier, "SupplierNO"},
                 {TReportFilter::Extra1, "posno"}};
    // The cashier terminal: the row's terminal is the chosen item's whole text.
    D.Extra1.Active = [](TReportEngine& E) { return DetailOf(E).Terminal.Chosen(); };
    // The comparison is exact, including case, against the text shown in the box. Lines without a
    // terminal drop out as soon as one is chosen.
    D.Extra1.Accepts = [](TReportEngine& E, const TDataSet& ADataSet) {
        return RowText(ADataSet, QStringLiteral("posno")) == DetailOf(E).cboPOS->currentText();
    };
    DrillToDocument(D, vtXSCKD);
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"},
                   {"PositionCode", "lbPosition", "cboHw"},
                   {"DepartmentNo", "lbDepartment", "cboDepartment"},
                   {"Employee", "lbEmployee", "cboEmployee"}};
    return D;
}

// --- summaries ---------------------------------------------------------------------------------

// The date range, the reversal pairs left out and the warehouse and department rights (the
// salesman's), as both summaries put them.
void SetSummarySlots(TReportDefinition& D) {
    D.HeaderTable = QStringLiteral("xsdhz");
    D.DepartmentRights = vtXSCKD;
    D.DateFields = kDateFields;
    D.DateSlot = 1;
    // A summed row has no single line left to colour or hide, so the reversal pairs must be taken
    // out by the statement before it groups.
    D.ReversalSlot = 3;
    D.RightsSlot = 4;
    // The condition applies before the grouping, so the sums cover just the readable warehouses.
    // With 10 pieces delivered from A and 5 from B, an operator who may read A alone sees 10, not
    // 15.
    D.RightsCondition = kRights;
}

// KeyField is read from the summary's current row, and KeyColumn is the column it is compared with
// in the detail's statement. KeyColumn therefore has to use the alias xsd of the detail's own
// BaseSQL, and both summaries have to select PartNumber.
void DrillToDetail(TReportDefinition& D, const QString& ACaption) {
    D.Drill.Kind = TDrillKind::Detail;
    D.Drill.KeyField = QStringLiteral("partnumber");
    D.Drill.Right = &RecUSER::SellingDetail;
    D.Drill.KeyColumn = QStringLiteral("xsd.PartNumber");
    // The false keeps the new window from querying as soon as it is shown, so that the goods item
    // and the values set by HandOn are in place before its first query.
    D.Drill.CreateDetail = [] { return new TFrmShowSaleMx(nullptr, false); };
    D.DrillCaption = ACaption;
}

// The selected place, the grouping, the warehouse frame, the place columns and the drill-down
// depend on this one answer and must agree. Testing the choice in another way in one of them could
// group by place while showing none, or the reverse.
bool NoGroupWhse(TReportEngine& E) { return TPlaceSummaryReport::NoGroupWhse(E); }

TReportDefinition SummaryDefinition() {
    TReportDefinition D;
    SetSummarySlots(D);
    // Department, employee, customer and terminal have to be conditions of the statement: after
    // grouping by goods and place, a row no longer knows them. Slots 8 to 12 come on top of 1, 3
    // and 4 from SetSummarySlots; reusing one of those would overwrite a condition.
    D.Slots = [](TReportEngine& E) {
        TBaseDataViewForm& f = E.Form();
        f.Conditions[8] = E.FrameDepartmentFilter1->FDepartmentKeyWord;
        f.Conditions[9] = E.FrameDepartmentFilter1->FEmployeeKeyWord;
        f.Conditions[10] = E.FrameCustomerFilter1->FRegionalKeyWord;
        f.Conditions[11] = E.FrameCustomerFilter1->FCustomerKeyWord;
        // The column is qualified because the condition goes into the inner statement, where xsdhz
        // is the header's name. The cast holds as long as this definition drives a TFrmShowSaleHz
        // window.
        f.Conditions[12] = static_cast<TFrmShowSaleHz&>(f).Terminal.Condition(QStringLiteral("xsdhz.posno"));
    };
    // Merged places are selected as empty strings rather than left out, so that the columns and
    // filters find the same fields in both modes. Goods with 10 pieces in one warehouse and 5 in
    // another give two rows, or one row of 15 when merged. The customer join adds no column; it is
    // there because the customer category condition names customer.I_CATG_ID.
    D.BaseSQL = [](TReportEngine& E) {
        const bool merged = NoGroupWhse(E);
        const QString w = merged ? QStringLiteral("\"\"") : QStringLiteral("xsd.WarehouseCode");
        const QString p = merged ? QStringLiteral("\"\"") : QStringLiteral("xsd.PositionCode");
        return QStringLiteral("SELECT xsd.PartNumber, ") + w + QStringLiteral(" as WarehouseCode,") + p +
               QStringLiteral(" as PositionCode,Sum(xsd.Quantity) AS Quantity,Sum(xsd.NoTaxAmount) AS NoTaxAmount,"
                              "Sum(xsd.DA) AS DA,Sum(xsd.tax) AS tax, Sum(xsd.ActualAmount) AS ActualAmount,"
                              "sum(CostAmount) as CostAmount ") +
               DatedJoin(E, kDateFields, QStringLiteral("xsd"), QStringLiteral("xsdhz"),
                         QStringLiteral("xsd.VoucherNO = xsdhz.VoucherNO")) +
               QStringLiteral(" left join customer on xsdhz.customerno=customer.customerno");
    };
    // The grouping has to match the place columns chosen in BaseSQL. Grouping by goods alone while
    // selecting the warehouse code would show one arbitrary warehouse for the whole sum, or fail
    // under MySQL's strict grouping mode.
    D.Group = [](TReportEngine& E) {
        return NoGroupWhse(E) ? QStringLiteral("GROUP BY xsd.PartNumber")
                              : QStringLiteral("GROUP BY xsd.PartNumber,xsd.WarehouseCode,xsd.PositionCode");
    };
    // Profit and rate from the group's sums: the rate is the total profit over the total amount.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // Goods and supplier are joined after the grouping, so their columns need not appear in
        // GROUP BY. For sums of 100 with profit 10 and 300 with profit 90, the group's rate is 100
        // / 400, or 25 percent, not the average of 10 and 30. A group whose amount is zero has a
        // null rate.
        return QStringLiteral(
                   "SELECT v.*,wz.Name, wz.Specification,wz.description1,wz.description2,wz.description3,"
                   "wz.ProducingArea, wz.Unit,wz.QtyDescMode,wz.encrypt,wz.csize,wz.bsize,wz.GrossWeight,"
                   "wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,wz.NetWeight,wz.csize*v.Quantity as tcsize,"
                   "wz.bsize*v.Quantity as tbsize,wz.GrossWeight*v.Quantity as tgrossweight,wz.NetWeight*v.Quantity "
                   "as tnetweight,\"\" as QtyDesc,v.NoTaxAmount-v.CostAmount as Profit,(v.NoTaxAmount-v.CostAmount)/"
                   "v.NoTaxAmount*100 as ProfitRate,wz.supplierno,wz.I_CATG_ID,gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,"
                   "gfdw.owner from (") +
               AInner +
               QStringLiteral(") v inner join wz on v.partnumber=wz.partnumber "
                              "left join gfdw on wz.supplierno=gfdw.supplierno");
    };
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Supplier, TReportFrame::Department, TReportFrame::Customer};
    D.Show = [](TReportEngine& E) {
        E.FrameSupplierFilter1->setVisible(itemssuppliers == 0);
        // The frame's keywords, which Slots copies into conditions 10 and 11, are built on these
        // column names. They must therefore be names that BaseSQL joins.
        E.FrameCustomerFilter1->SetField(QStringLiteral("customer.I_CATG_ID"), QStringLiteral("xsdhz.CustomerNO"));
        // A chosen department keeps the deliveries of the salesmen who belong to it now.
        E.FrameDepartmentFilter1->SetField(QString(), QStringLiteral("xsdhz.Saler"));
        // With the places merged, WarehouseCode is empty in the rows, and a chosen warehouse would
        // match none of them.
        E.FrameWarehouseFilter1->setVisible(!NoGroupWhse(E));
    };
    AddGoodsColumns(D.Columns, QStringLiteral("物资代码"), QStringLiteral("Name"));
    AddSummaryAmountColumns(D.Columns, QStringLiteral("毛利"));
    const std::vector<TReportColumn> rest = {{"WarehouseCode", "库房代码", 90},
                                             {"PositionCode", "货位代码", 90},
                                             {"supplierno", "供应商编号", 70},
                                             {"CropName", "供应商名称", 120}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    D.CountField = QStringLiteral("PartNumber");
    D.SumFields = SaleSumFields(QStringLiteral("Profit"));
    AddSaleMasks(D, {"Tax", "NoTaxAmount", "ActualAmount"}, {"CostAmount", "Profit", "ProfitRate"});
    D.GoodsTexts = {"Name", "Specification", "description1", "description2", "description3", "ProducingArea"};
    D.Partners = {{"CropName", "owner", "SupplierNO", &RecUSER::ViewSelfSupplier}};
    D.NAColumns = {"WAREHOUSECODE", "POSITIONCODE"};
    D.NotApplicable = NoGroupWhse;
    // Filters on fetched rows are possible just for what the grouped row still carries: its place
    // and the goods' supplier. The other frames act through Slots.
    D.Filters = {{TReportFilter::Warehouse, "WarehouseCode"},
                 {TReportFilter::Position, "PositionCode"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},
                 {TReportFilter::Supplier, "SupplierNO"}};
    DrillToDetail(D, QStringLiteral("SaleHzDrillDown"));
    // The customer is handed on only when one was entered. HandOnPlace is told whether the places
    // are merged, since a merged row stands for no particular warehouse or position.
    D.Drill.HandOn = [](TReportEngine& S, TReportEngine& Detail) {
        const QString customer = S.FrameCustomerFilter1->edtCustomer->text();
        if (!customer.isEmpty()) Detail.FrameCustomerFilter1->edtCustomer->setText(customer);
        HandOnPlace(S, Detail, NoGroupWhse(S));
    };
    // "Supplier" answers the supplier edit's text, as "Customer" does the customer's.
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"},      {"PositionCode", "lbPosition", "cboHw"},
                   {"Supplier", "lbSupplier", "edtGfdw"},          {"Customer", "lbCustoer", "edtCustomer"},
                   {"DepartmentNo", "lbDepartment", "cboDepartment"}, {"Employee", "lbEmployee", "cboEmployee"},
                   {"POSNO", "lbPOS", "cboPOS"}};
    return D;
}

TReportDefinition PerCustomerDefinition() {
    TReportDefinition D;
    SetSummarySlots(D);
    // The customer stays in the grouped row, so this summary needs no Slots and no customer join
    // here. The customer and supplier frames filter the finished rows instead.
    D.BaseSQL = [](TReportEngine& E) {
        return QStringLiteral("SELECT xsd.PartNumber,xsdhz.customerno,Sum(xsd.Quantity) AS Quantity,Sum(xsd.NoTaxAmount) "
                              "AS NoTaxAmount,Sum(xsd.DA) AS DA,Sum(xsd.tax) AS tax, Sum(xsd.ActualAmount) AS "
                              "ActualAmount,sum(CostAmount) as CostAmount ") +
               DatedJoin(E, kDateFields, QStringLiteral("xsd"), QStringLiteral("xsdhz"),
                         QStringLiteral("xsd.VoucherNO = xsdhz.VoucherNO"));
    };
    // A customer who took the same goods in three deliveries gets one row, and a second customer
    // taking them gets another. Deliveries without a customer number fall together, because GROUP
    // BY treats nulls as equal.
    D.Group = [](TReportEngine&) { return QStringLiteral("GROUP BY xsdhz.customerno,xsd.PartNumber"); };
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // The names are aliased because customer and gfdw both have CropName, owner and I_CATG_ID,
        // and wz has an I_CATG_ID too. The customer is joined with a left join, so sums stay
        // listed when the customer record is missing.
        return QStringLiteral(
                   "SELECT v.*,wz.Name as goodsname, wz.Specification,wz.description1,wz.description2,"
                   "wz.description3,wz.ProducingArea, wz.Unit,wz.QtyDescMode,wz.encrypt,wz.csize,wz.bsize,"
                   "wz.GrossWeight,wz.NetWeight,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,wz.csize*v.Quantity as "
                   "tcsize,wz.bsize*v.Quantity as tbsize,wz.GrossWeight*v.Quantity as tgrossweight,"
                   "wz.NetWeight*v.Quantity as tnetweight,\"\" as QtyDesc,v.NoTaxAmount-v.CostAmount as Profit,"
                   "(v.NoTaxAmount-v.CostAmount)/v.NoTaxAmount*100 as ProfitRate,customer.I_CATG_ID I_CUST_CATG,"
                   "customer.CropName as CustomerName,customer.owner as c_owner,wz.supplierno,wz.I_CATG_ID,"
                   "gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName as SupplierName,gfdw.owner as s_owner from (") +
               AInner +
               QStringLiteral(") v inner join wz on v.partnumber=wz.partnumber "
                              "LEFT JOIN customer ON v.customerno = customer.customerno "
                              "left join gfdw on wz.supplierno=gfdw.supplierno");
    };
    D.Frames = {TReportFrame::Supplier, TReportFrame::Customer};
    D.Show = [](TReportEngine& E) { E.FrameSupplierFilter1->setVisible(itemssuppliers == 0); };
    D.Columns = {{"customerno", "客户编号", 70}, {"CustomerName", "客户名称", 120}};
    AddGoodsColumns(D.Columns, QStringLiteral("物资代码"), QStringLiteral("goodsname"));
    AddSummaryAmountColumns(D.Columns, QStringLiteral("利润"));
    D.Columns.push_back({"supplierno", "供方编号", 70});
    D.Columns.push_back({"SupplierName", "供方名称", 120});
    AddSizeTotalColumns(D.Columns);
    D.CountField = QStringLiteral("CustomerName");
    D.SumFields = SaleSumFields(QStringLiteral("Profit"));
    AddSaleMasks(D, {"Tax", "NoTaxAmount", "ActualAmount"}, {"CostAmount", "Profit", "ProfitRate"});
    D.GoodsTexts = {"goodsname", "Specification", "description1", "description2", "description3", "ProducingArea"};
    D.Partners = {{"SupplierName", "s_owner", "SupplierNO", &RecUSER::ViewSelfSupplier},
                  {"CustomerName", "c_owner", "CustomerNO", &RecUSER::ViewSelfCustomer}};
    D.Filters = {{TReportFilter::CustomerCatg, "I_CUST_CATG"},
                 {TReportFilter::Customer, "customerno"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},
                 {TReportFilter::Supplier, "SupplierNO"}};
    DrillToDetail(D, QStringLiteral("xskhwzhzDrillDown"));
    D.Drill.TotalField = QStringLiteral("CustomerName");
    // The detail keeps the row's goods (slot 20) and customer ("code - name").
    D.Drill.HandOn = [](TReportEngine& S, TReportEngine& Detail) {
        // The customer comes from the current row and not from the summary's filter, since a row
        // belongs to one customer even when none was chosen. A row with customerno C001 and the
        // name North hands on "C001 - North".
        const TDataSet& row = *S.Form().DataSource1();
        Detail.FrameCustomerFilter1->edtCustomer->setText(RowText(row, QStringLiteral("customerno")) +
                                                          QStringLiteral(" - ") +
                                                          RowText(row, QStringLiteral("CustomerName")));
    };
    return D;
}

// Called from the constructor's initialiser list: the base has already made PanelTop, and the
// frame enters it before Terminal is constructed. Moving the call into the constructor's body
// could change the order of the panels.
TFrameCodeFilter* PlaceWayFrame(TBaseDataViewForm& AForm) {
    auto* frame = new TFrameXsfsFilter(&AForm);
    frame->setObjectName(QStringLiteral("FrameXsfsFilter1"));
    AForm.PanelTop->AddControl(frame);
    return frame;
}

}  // namespace

// --- windows -----------------------------------------------------------------------------------

TFrmShowSaleMx::TFrmShowSaleMx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm),
      FrameXsfsFilter1(PlaceWayFrame(*this)),
      Terminal(*this, false) {
    // PanelPOS is a reference into Terminal, which is constructed by now, so its panel and layout
    // can be extended. The cast relies on that layout being a QHBoxLayout.
    auto* layout = static_cast<QHBoxLayout*>(PanelPOS->layout());
    sbtnClear = new QToolButton(PanelPOS);
    sbtnClear->setObjectName(QStringLiteral("sbtnClear"));
    sbtnClear->setText(QStringLiteral("x"));
    layout->addWidget(sbtnClear);
    chkPromotion = new QCheckBox(QStringLiteral("特价促销"), PanelPOS);
    chkPromotion->setObjectName(QStringLiteral("chkPromotion"));
    layout->addWidget(chkPromotion);
    connect(cboPOS, &QComboBox::currentIndexChanged, this, [this] { cboPOSChange(); });
    connect(sbtnClear, &QToolButton::clicked, this, [this] { sbtnClearClick(); });
    connect(chkPromotion, &QCheckBox::clicked, this, [this] { chkPromotionClick(); });
    // PanelTop's resize events do not reach this window by themselves; eventFilter sees them
    // because of this registration.
    PanelTop->installEventFilter(this);
    Batches = new TBatchPane(*this, QStringLiteral("Sale"), true);
}

// The pane watches the lines' query, which the base destroys: it goes first.
TFrmShowSaleMx::~TFrmShowSaleMx() { delete Batches; }

// The terminal choice is cleared before the base shows the window, so that whatever the base
// queries or filters while showing starts without a terminal.
void TFrmShowSaleMx::FormShow() {
    Terminal.ChooseNoneAtFirstShow();
    TDefinedReport<TBaseDataFLViewForm>::FormShow();
}

// isHidden tells whether the frame itself was hidden, whereas isVisible would also be false while
// the window is not yet on screen. A frame taken out of view no longer filters, even if a code is
// still entered in it.
bool TFrmShowSaleMx::IsWayFilterActive() {
    return !FrameXsfsFilter1->isHidden() && !FrameXsfsFilter1->edtCode->KeyText().isEmpty();
}

// The whole code must match but its case does not matter: "a1" keeps a line with "A1" and drops
// one with "A10". A line without a way of sale is dropped, since the filter runs with a non-empty
// code.
void TFrmShowSaleMx::WayFilterRecord(TDataSet& D, bool& Accept) {
    Accept = RowText(D, QStringLiteral("WayOfSale")).compare(FrameXsfsFilter1->edtCode->KeyText(), Qt::CaseInsensitive) == 0;
}

bool TFrmShowSaleMx::IsExtra2FilterActive() { return chkPromotion->isChecked(); }

void TFrmShowSaleMx::Extra2FilterRecord(TDataSet& D, bool& Accept) {
    Accept = RowText(D, QStringLiteral("Promotioned")) == QStringLiteral("*");
}

// The terminal is a row filter in this window, so filtering the fetched rows again is enough. The
// summary has to search anew for the same choice.
void TFrmShowSaleMx::cboPOSChange() { DoFilter(); }

void TFrmShowSaleMx::sbtnClearClick() {
    // Changing the index emits currentIndexChanged, and that filters already. With nothing chosen
    // the index does not change and no signal comes, so the call below makes the button filter in
    // that case too.
    cboPOS->setCurrentIndex(-1);
    DoFilter();
}

void TFrmShowSaleMx::chkPromotionClick() { DoFilter(); }

void TFrmShowSaleMx::PanelTopResize() {
    // The filter line's height follows the rows of panels it now needs.
    PanelTop->updateGeometry();
}

// The resize is observed but not consumed: the base's answer is returned, so the panel still
// handles its own event.
bool TFrmShowSaleMx::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PanelTop && event->type() == QEvent::Resize) PanelTopResize();
    return TDefinedReport<TBaseDataFLViewForm>::eventFilter(watched, event);
}

TFrmShowSaleHz::TFrmShowSaleHz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TPlaceSummaryReport(Definition(), parent, AOpenQueryWhenShowForm), Terminal(*this, false) {
    // Connected after Terminal is constructed, so index changes made while the box is being set up
    // start no search.
    connect(cboPOS, &QComboBox::currentIndexChanged, this, [this] { cboPOSChange(); });
}

// Slot 12 takes the terminal from this box, so the choice has to be cleared before the base can
// run the statement.
void TFrmShowSaleHz::FormShow() {
    Terminal.ChooseNoneAtFirstShow();
    TPlaceSummaryReport::FormShow();
}

// The terminal is part of this summary's statement, and the summed rows no longer hold it, so a
// change needs a new query.
void TFrmShowSaleHz::cboPOSChange() { DoSearch(); }

TFrmShowxskhwzhz::TFrmShowxskhwzhz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

// Static because the constructor passes it to the base before the window itself exists. The
// definition is built at the first call and shared by later windows, so its lambdas must take
// window state from the engine they are given and capture none.
const TReportDefinition& TFrmShowSaleMx::Definition() { static const auto d = DetailDefinition(); return d; }
const TReportDefinition& TFrmShowSaleHz::Definition() { static const auto d = SummaryDefinition(); return d; }
const TReportDefinition& TFrmShowxskhwzhz::Definition() { static const auto d = PerCustomerDefinition(); return d; }

// The strings must be spelt as the main window names its actions. They are independent of the
// class names, so renaming a window class does not touch them, while changing a string breaks the
// link to its action.
void InstallSalesDeliveryReports() {
    RegisterReportWindow<TFrmShowSaleMx>(QStringLiteral("xsckmx"));
    RegisterReportWindow<TFrmShowSaleHz>(QStringLiteral("xsckhz"));
    RegisterReportWindow<TFrmShowxskhwzhz>(QStringLiteral("xskfwzhz"));
    RegisterReportWindow<TFrmShowXsyj>(QStringLiteral("ygxsyj"));
    RegisterReportWindow<TFrmShowMonthSaleroom>(QStringLiteral("monthsaleroom"));
    RegisterReportWindow<TFrmShowDailySale>(QStringLiteral("dailysale"));
}
