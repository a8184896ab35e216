// The sales order detail and summary, the quotation detail and the customer points statement
// as definitions, their windows and their actions. Orders are closed rather than reversed,
// quotations are neither, and none of them is kept in a warehouse: no window here has a
// reversal button or a warehouse-rights condition. The orders and quotations listed are those
// whose salesman's department the operator may read.

#include "reports/DatedJoin.h"
#include "reports/sales/SalesOrderReports.h"

#include "datamodule/DM.h"
#include "datamodule/VoucherReadRights.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFramePartnerFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/ReportParts.h"
#include "reports/ReportTargets.h"
#include "reports/sales/TFrmShowOrderHz.h"
#include "reports/sales/TFrmShowOrderMx.h"
#include "reports/sales/TFrmShowPointStatement.h"
#include "reports/sales/TFrmShowQuotationMx.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <vector>

namespace {

// Describes four windows as definitions: order lines, order sums per goods item, quotation lines
// and the changes of customers' points. Their statements select from the document tables, limit
// the rows through numbered conditions set by Slots and the rights helpers, and, except for the
// points, are wrapped in an outer select that adds goods and partner data. The two line windows
// share a promotion box that their definitions find by object name, because a definition outlives
// its windows. The order summary opens the order lines on a drill-down, while the points statement
// fixes its state, date basis and row order.
const QStringList kOrderDateFields = {"OperatDate", "KeepingAccountDate", "OrderDate", "DeliveryDate"};
const QStringList kQuotationDateFields = {"OperatDate", "KeepingAccountDate", "QuotationDate"};
const QStringList kPointDateFields = {"OperatDate", "KeepingAccountDate"};

// The order detail's states beyond all, posted and unposted, all decided by the order's header:
// open (posted, something of the order still to deliver, not closed), completed (posted,
// nothing left, not closed), closed (whatever its posting) and open reserving stock. A fully
// delivered line of an open order is listed as open.
QString OrderStateCondition(int AStatIndex) {
    // The remainder is the header's total over its lines. An order with 0 left on one line and 5
    // on another has 5 in total, so it is open and both its lines are listed. The text is kept in
    // a variable because state 6 narrows the same condition.
    const QString open =
        QStringLiteral("sohz.KeepingAccountDate is not null and sohz.TotalRemainingQty>0 and sohz.`offset`=0");
    switch (AStatIndex) {
    case 3: return open;
    // The test is "not above zero" rather than "equal to zero", so an order delivered beyond its
    // quantity, with a remainder of -2 for example, counts as completed and does not fall between
    // the states.
    case 4:
        return QStringLiteral("sohz.KeepingAccountDate is not null and sohz.TotalRemainingQty<=0 and sohz.`offset`=0");
    case 5: return QStringLiteral("sohz.`offset`=1");
    // Orders reserving stock are a part of the open ones: an order listed here is listed under
    // state 3 too.
    case 6: return open + QStringLiteral(" and sohz.lockQOH=1");
    // The remaining states need no condition from here. The empty result still matters, because it
    // replaces the condition that a previously chosen state left in the slot.
    default: return {};
    }
}

// The slot number is a parameter because the order detail needs slot 1 for its state condition and
// puts the dates in slot 2, while the other definitions put them in slot 1. The value -1 stands
// for no slot.
void SetUnreversedSlots(TReportDefinition& D, const QStringList& ADateFields, int ADateSlot) {
    D.DateFields = ADateFields;
    D.DateSlot = ADateSlot;
    D.RightsSlot = -1;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
}

// The selling prices and amounts under HideSellingPrice. The foreign-currency price is the
// selling price at the exchange rate: the sales editors mask it with the others, and so do the
// details. Discount and tax rate stay shown.
void MaskSellingPrices(TReportDefinition& D, const QStringList& AFields) {
    // None of these reports lists a cost or profit column, so HideSellingPrice is the one price
    // right needed here. An entry holds the address of the RecUSER member and not its value, as
    // the definition is shared between windows.
    for (const QString& field : AFields) D.Money.push_back({field, &RecUSER::HideSellingPrice});
}

// A details' promotion box: ticked, only the lines sold at a promotion price ("*") stay.
QCheckBox* PromotionBox(const TReportEngine& E) { return E.Form().findChild<QCheckBox*>(QStringLiteral("chkPromotion")); }

// The first function tells whether the filter is on, the second whether a row passes. The box is
// looked up at every call instead of being captured, because the definition is built before a
// window's box exists and serves several windows.
TReportExtraFilter PromotionFilter() {
    return {[](TReportEngine& E) {
                const QCheckBox* box = PromotionBox(E);
                // The box is created after the base constructor has run, so it may not be found
                // yet. The filter then counts as off.
                return box && box->isChecked();
            },
            [](TReportEngine&, const tarvik::data::TDataSet& ds) {
                // A missing field rejects the row instead of failing. Blanks around the mark are
                // ignored, so " *" passes like "*", while an empty mark does not.
                const tarvik::data::TField* f = ds.FindField(QStringLiteral("Promotioned"));
                return f && f->AsString().trimmed() == QLatin1String("*");
            }};
}

// The box in its own panel of the filter line, unticked; a click re-filters the fetched rows.
template <class Form>
void AddPromotionBox(Form& AForm, QWidget*& APanel, const char* APanelName) {
    // A template because the two windows have chkPromotion, PanelTop and chkPromotionClick but
    // share no base that declares the box. APanel is a reference to the window's own pointer,
    // which this assignment sets.
    APanel = new QWidget;
    APanel->setObjectName(QLatin1String(APanelName));
    auto* layout = new QHBoxLayout(APanel);
    layout->setContentsMargins(4, 0, 4, 0);
    AForm.chkPromotion = new QCheckBox(QStringLiteral("特价促销"), APanel);
    // PromotionBox searches for exactly this name. With another one the box would still show, but
    // ticking it would filter nothing.
    AForm.chkPromotion->setObjectName(QStringLiteral("chkPromotion"));
    layout->addWidget(AForm.chkPromotion);
    AForm.PanelTop->AddControl(APanel);
    // The window is the connection's context object, so Qt drops the connection when the window is
    // destroyed and the captured reference is not used after that.
    QObject::connect(AForm.chkPromotion, &QCheckBox::clicked, &AForm, [&AForm] { AForm.chkPromotionClick(); });
}

// The details' price columns from the quantity on; APrice is the price with tax.
void AddSalePriceColumns(std::vector<TReportColumn>& AColumns, const QString& APrice) {
    // The price with tax is a parameter because the order calls it SaleUnitPrice and the quotation
    // SalePrice. The tax rate is not in this list: both details place it among their own later
    // columns.
    const std::vector<TReportColumn> columns = {
        {"Quantity", "数量", 70},         {"QtyDesc", "数量描述", 80},  {"Currency", "币种", 50},
        {"ExchangeRate", "汇率", 60},     {"FCNoTaxSalePrice", "非含税单价(外币)", 90},
        {APrice, "含税单价", 70},          {"NoTaxSalePrice", "非含税单价", 70}, {"DR", "折扣率%", 60},
        {"DA", "折扣额", 70},             {"NoTaxAmount", "非含税金额", 80}, {"Tax", "税额", 70},
        {"ActualAmount", "价税合计", 80}};
    AColumns.insert(AColumns.end(), columns.begin(), columns.end());
}

// The goods name is missing on purpose, since it is selected as GoodsName in the details and as
// Name in the summary. Each definition puts its own name in front of this list.
const QStringList kGoodsTexts = {"Specification", "description1", "description2", "description3", "ProducingArea"};

// --- sales order detail --------------------------------------------------------------------------

TReportDefinition OrderDetailDefinition() {
    TReportDefinition D;
    // The slots of this definition are 1 for the state condition, 2 for the dates and 3 for the
    // readable departments. They must stay distinct, or one condition would replace another and
    // the list would show too many orders.
    SetUnreversedSlots(D, kOrderDateFields, 2);
    KeepReadableDepartments(D, vtXSDHD, QStringLiteral("sohz"), 3);
    // The state is read from the menu when the conditions are put together, so the definition
    // itself holds no choice.
    D.Slots = [](TReportEngine& E) {
        E.Form().Conditions[1] = OrderStateCondition(E.Form().FrameDateTimeSearch1->StatIndex());
    };
    D.BaseSQL = [](TReportEngine& E) {
        // The table is quoted and given an alias because order is a reserved word in SQL. so.*
        // brings in the line fields that later parts use by name, such as Promotioned, OutQuantity
        // and RemainingQuantity. This statement becomes a derived table, in which MySQL refuses
        // two columns of one name, so a header field added here must not repeat a line field; the
        // header's Memo is renamed for that reason.
        return QStringLiteral(
            "SELECT so.*,sohz.orderDate,sohz.SaleType,sohz.DeliveryType,sohz.REPS,sohz.PayType,sohz.ShipType,"
            "sohz.ArrivalsAddr,sohz.DeliveryDate,sohz.Currency,sohz.ExchangeRate,sohz.CustomerNO,sohz.ContractNo,"
            "sohz.Memo as VoucherComment,sohz.Operator,sohz.OperatDate,sohz.KeepingAccountDate ") +
               DatedJoin(E, kOrderDateFields, QStringLiteral("`order` so"), QStringLiteral("orderhz sohz"),
                         QStringLiteral("so.VoucherNO = sohz.VoucherNO"));
    };
    // The department is the salesman's present one; the supplier the goods' default one.
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // Sizes and weights are the goods' unit values times the line's quantity: 30 pieces at a
        // gross weight of 2 give 60. The department is reached through the salesman, so person has
        // to be joined before bm. Orders without a known customer, salesman or supplier stay in
        // the list, while a line whose goods item is missing drops out through the inner join.
        // GoodsReservedColumns stands between two commas and must return a non-empty list without
        // outer commas.
        return QStringLiteral(
                   "SELECT v.*,\"\" as QtyDesc,wz.Name as GoodsName,wz.Specification,wz.description1,"
                   "wz.description2,wz.description3,wz.ProducingArea,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,"
                   "wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,wz.GrossWeight*Quantity as "
                   "tgrossweight,wz.NetWeight*quantity as tnetweight,wz.Unit,customer.I_CATG_ID I_CUST_CATG,"
                   "customer.CropName as customerName,customer.owner as c_owner,gfdw.I_CATG_ID I_SUP_CATG,"
                   "wz.SupplierNo,gfdw.CropName as SupplierName,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,"
                   "wz.I_CATG_ID,") +
               GoodsReservedColumns() +
               QStringLiteral(",gfdw.owner as s_owner,wz.QtyDescMode,wz.encrypt,bm.DepartmentNO, bm.DepartmentName,"
                              "person.WorkingNO,person.Name as employee from (") +
               AInner +
               QStringLiteral(") v LEFT JOIN customer ON v.CustomerNO = customer.CustomerNO "
                              "INNER JOIN wz ON v.PartNumber = wz.PartNumber "
                              "LEFT JOIN person ON v.REPS = person.WorkingNO "
                              "LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
                              "LEFT JOIN gfdw ON wz.SupplierNo = gfdw.SupplierNo");
    };
    D.Frames = {TReportFrame::Supplier, TReportFrame::Customer, TReportFrame::Department, TReportFrame::Xsfs};
    // The supplier here is the one in wz.SupplierNo and not one stored with the order, so the
    // filter is hidden while itemssuppliers is 1. The supplier columns stay listed in either case.
    D.Show = [](TReportEngine& E) { E.FrameSupplierFilter1->setVisible(itemssuppliers != 1); };
    D.Columns = {{"VoucherNO", "订货单编号", 100}, {"orderDate", "订货日期", 80}, {"No", "序号", 40}};
    AddGoodsColumns(D.Columns, QStringLiteral("物资代码"), QStringLiteral("GoodsName"));
    AddSalePriceColumns(D.Columns, QStringLiteral("SaleUnitPrice"));
    // The names must occur in the outer select or in the fields carried up by v.*. The quantities
    // delivered and remaining come from the order line itself and are not computed here.
    const std::vector<TReportColumn> rest = {
        {"SupplierNo", "供方编号", 70},     {"SupplierName", "供方名称", 120}, {"CustomerNO", "客户编号", 70},
        {"customerName", "客户名称", 120},  {"ContractNo", "合同编号", 90},    {"SaleType", "销售类型", 70},
        {"DeliveryType", "提货方式", 70},   {"PayType", "付款方式", 70},       {"ShipType", "运输方式", 70},
        {"ArrivalsAddr", "到货地址", 120},  {"DeliveryDate", "交货日期", 80},  {"TaxRate", "税率", 50},
        {"OutQuantity", "已提数量", 70},    {"RemainingQuantity", "剩余数量", 70},
        {"DepartmentNO", "销售部门号", 70}, {"DepartmentName", "销售部门名", 90}, {"employee", "销售员", 70},
        {"Operator", "操作员", 70},         {"OperatDate", "操作日期", 80},    {"KeepingAccountDate", "记帐日期", 80},
        {"memo", "备注", 90},               {"VoucherComment", "单据备注", 90}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    AddLineReservedColumns(D.Columns);
    AddGoodsReservedColumns(D.Columns);
    D.CountField = QStringLiteral("VoucherNO");
    D.SumFields = QStringList{"Quantity", "DA", "NoTaxAmount", "Tax", "ActualAmount", "OutQuantity",
                              "RemainingQuantity"} +
                  SizeTotalFields();
    MaskSellingPrices(D, {"SaleUnitPrice", "NoTaxSalePrice", "FCNoTaxSalePrice", "Tax", "NoTaxAmount", "ActualAmount"});
    D.DiscountRates = {"DR"};
    D.GoodsTexts = QStringList{"GoodsName"} + kGoodsTexts;
    D.Partners = {{"SupplierName", "s_owner", "SupplierNO", &RecUSER::ViewSelfSupplier},
                  {"customerName", "c_owner", "CustomerNO", &RecUSER::ViewSelfCustomer}};
    // These test the fetched rows, so a changed choice needs no new query. REPS and the category
    // numbers have no column in the lists above but must stay selected for this. Extra1 names no
    // field because PromotionFilter reads Promotioned by itself.
    D.Filters = {{TReportFilter::Department, "DepartmentNO"}, {TReportFilter::Employee, "REPS"},
                 {TReportFilter::CustomerCatg, "I_CUST_CATG"}, {TReportFilter::Customer, "CustomerNO"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},  {TReportFilter::Supplier, "SupplierNO"},
                 {TReportFilter::Way, "SaleType"},             {TReportFilter::Extra1, {}}};
    D.Extra1 = PromotionFilter();
    DrillToDocument(D, vtXSDHD);
    D.Variables = {{"DepartmentNo", "lbDepartment", "cboDepartment"}, {"Employee", "lbEmployee", "cboEmployee"}};
    return D;
}

// --- sales order summary -------------------------------------------------------------------------

TReportDefinition OrderSummaryDefinition() {
    TReportDefinition D;
    // Slot 1 holds the dates, 2 the departments, and 3 and 4 the customer's choices set below.
    // This definition puts no condition on sohz.offset, so unlike the detail's states it does not
    // tell closed orders from open ones.
    SetUnreversedSlots(D, kOrderDateFields, 1);
    KeepReadableDepartments(D, vtXSDHD, QStringLiteral("sohz"), 2);
    // The customer frame names its columns: its choices are conditions of the statement.
    D.Slots = [](TReportEngine& E) {
        E.Form().Conditions[3] = E.FrameCustomerFilter1->FRegionalKeyWord;
        E.Form().Conditions[4] = E.FrameCustomerFilter1->FCustomerKeyWord;
    };
    D.BaseSQL = [](TReportEngine& E) {
        // Two lines of 10 and 5 pieces, with 4 and 5 delivered and stored remainders of 6 and 0,
        // give the sums 15, 9 and 6. The customer table adds no column; it is joined because the
        // category condition names customer.I_CATG_ID. It is a left join, so orders without a
        // customer record still count.
        return QStringLiteral(
            "SELECT so.PartNumber,Sum(so.Quantity) AS Quantity,Sum(so.OutQuantity) AS OutQuantity,"
            "Sum(so.RemainingQuantity) AS RemainingQuantity,Sum(so.NoTaxAmount) AS NoTaxAmount,Sum(so.DA) as DA,"
            "Sum(so.tax) as tax, Sum(so.ActualAmount) as ActualAmount ") +
               DatedJoin(E, kOrderDateFields, QStringLiteral("`order` so"), QStringLiteral("orderhz sohz"),
                         QStringLiteral("so.VoucherNO = sohz.VoucherNO")) +
               QStringLiteral(" left join customer on sohz.customerno=customer.customerno");
    };
    D.Group = [](TReportEngine&) { return QStringLiteral("GROUP BY so.PartNumber"); };
    // BaseSQL yields sums and the goods number alone. The fields Name, supplierno, CropName, owner
    // and I_SUP_CATG used further down have to come from this wrapper.
    D.Wrapped = [](TReportEngine&, const QString& AInner) { return SummaryWithGoods(AInner); };
    D.Frames = {TReportFrame::Supplier, TReportFrame::Customer};
    D.Show = [](TReportEngine& E) {
        E.FrameSupplierFilter1->setVisible(itemssuppliers != 1);
        // The conditions in slots 3 and 4 are built on these names, so they must be columns of the
        // tables BaseSQL joins, written with its alias sohz.
        E.FrameCustomerFilter1->SetField(QStringLiteral("customer.I_CATG_ID"), QStringLiteral("sohz.CustomerNO"));
    };
    AddGoodsColumns(D.Columns, QStringLiteral("物资代码"), QStringLiteral("Name"));
    const std::vector<TReportColumn> rest = {
        {"Quantity", "数量", 70},          {"QtyDesc", "数量描述", 80},       {"DA", "折扣额", 70},
        {"NoTaxAmount", "非含税金额", 80}, {"Tax", "税额", 70},               {"ActualAmount", "价税合计", 80},
        {"supplierno", "供应商编号", 70},  {"CropName", "供应商名称", 120},   {"OutQuantity", "已提出数量", 70},
        {"RemainingQuantity", "剩余数量", 70}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    AddGoodsReservedColumns(D.Columns);
    D.CountField = QStringLiteral("PartNumber");
    D.SumFields = QStringList{"Quantity", "DA", "NoTaxAmount", "Tax", "ActualAmount"} + SizeTotalFields() +
                  QStringList{"OutQuantity", "RemainingQuantity"};
    MaskSellingPrices(D, {"Tax", "NoTaxAmount", "ActualAmount"});
    D.GoodsTexts = QStringList{"Name"} + kGoodsTexts;
    D.Partners = {{"CropName", "owner", "SupplierNO", &RecUSER::ViewSelfSupplier}};
    // The customer is not repeated here, since the summed row has no customer field to test. The
    // supplier can be tested because it follows from the row's goods item.
    D.Filters = {{TReportFilter::SupplierCatg, "I_SUP_CATG"}, {TReportFilter::Supplier, "SupplierNO"}};
    D.Drill.Kind = TDrillKind::Detail;
    // KeyField is read from the summary's row, and KeyColumn below is the column it is compared
    // with in the detail's statement. If the alias so in the detail's BaseSQL changes, KeyColumn
    // has to change with it.
    D.Drill.KeyField = QStringLiteral("partnumber");
    D.Drill.Right = &RecUSER::OrderDetail;
    D.Drill.KeyColumn = QStringLiteral("so.PartNumber");
    // Created with false so that the window does not query on being shown: the goods item and the
    // customer from HandOn must be set first, or it would fetch lines for other goods as well.
    D.Drill.CreateDetail = [] { return new TFrmShowOrderMx(nullptr, false); };
    // The detail keeps the summary's customer; a category alone, or the supplier, is not
    // carried over.
    D.Drill.HandOn = [](TReportEngine& S, TReportEngine& Detail) {
        const QString customer = S.FrameCustomerFilter1->edtCustomer->text();
        if (!customer.isEmpty()) Detail.FrameCustomerFilter1->edtCustomer->setText(customer);
    };
    D.DrillCaption = QStringLiteral("OrderHzDrillDown");
    D.Variables = {{"Customer", "FrameCustomerFilter1.lbCustoer", "FrameCustomerFilter1.edtCustomer"}};
    return D;
}

// --- quotation detail ----------------------------------------------------------------------------

TReportDefinition QuotationDetailDefinition() {
    TReportDefinition D;
    SetUnreversedSlots(D, kQuotationDateFields, 1);
    // The rights test the quotation header under its table name, as BaseSQL gives it no alias.
    // Slot 2 follows the dates in slot 1.
    KeepReadableDepartments(D, vtQUOTATION, QStringLiteral("quotationhz"), 2);
    D.BaseSQL = [](TReportEngine& E) {
        // customer is joined here for its category number, which is renamed so that it stays apart
        // from the goods' I_CATG_ID added outside. The inner join with wz already drops lines
        // whose goods item is missing. As in the order detail, the header's Memo is renamed beside
        // the line's own fields.
        return QStringLiteral(
            "SELECT quotation.*,quotationhz.quotationDate,quotationhz.Currency,quotationhz.ExchangeRate,"
            "customer.I_CATG_ID I_CUST_CATG,quotationhz.CustomerNO,quotationhz.Memo as VoucherComment,"
            "quotationhz.Operator,quotationhz.OperatDate,quotationhz.KeepingAccountDate,quotationhz.WayOfSale,"
            "quotationhz.ShipType,quotationhz.PayType,quotationhz.DeliveryTerm ") +
               DatedJoin(E, kQuotationDateFields, QStringLiteral("quotation"), QStringLiteral("quotationhz"),
                         QStringLiteral("quotation.VoucherNO = quotationhz.VoucherNO")) +
               QStringLiteral(" LEFT JOIN customer ON quotationhz.CustomerNO = customer.CustomerNO INNER JOIN wz ON "
                              "quotation.PartNumber = wz.PartNumber");
    };
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // Goods and customer are joined again because the inner statement passes on none of their
        // names. Supplier, salesman and department are not selected, which is why the customer
        // frame is the one frame this window has.
        return QStringLiteral(
                   "SELECT v.*,\"\" as QtyDesc,wz.Name as GoodsName,wz.Specification,wz.description1,"
                   "wz.description2,wz.description3,wz.ProducingArea,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,"
                   "wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,wz.GrossWeight*Quantity as "
                   "tgrossweight,wz.NetWeight*quantity as tnetweight,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,"
                   "wz.I_CATG_ID,wz.Unit,customer.CropName as customerName,customer.owner,wz.QtyDescMode,wz.encrypt "
                   "from (") +
               AInner +
               QStringLiteral(") v inner join wz on v.partnumber=wz.partnumber "
                              "LEFT JOIN customer ON v.CustomerNO = customer.CustomerNO");
    };
    D.Frames = {TReportFrame::Customer};
    D.Columns = {{"VoucherNO", "报价单编号", 100}, {"quotationDate", "报价日期", 80}, {"No", "序号", 40}};
    AddGoodsColumns(D.Columns, QStringLiteral("物品代码"), QStringLiteral("GoodsName"));
    AddSalePriceColumns(D.Columns, QStringLiteral("SalePrice"));
    const std::vector<TReportColumn> rest = {
        {"WayOfSale", "销售方式", 70},   {"ShipType", "运输方式", 70},       {"PayType", "付款方式", 70},
        {"DeliveryTerm", "发货条件", 90}, {"CustomerNO", "客户编号", 70},     {"customerName", "客户名称", 120},
        {"TaxRate", "税率", 50},          {"Operator", "操作员", 70},         {"OperatDate", "操作日期", 80},
        {"KeepingAccountDate", "记帐日期", 80}, {"memo", "备注", 90},        {"VoucherComment", "单据备注", 90}};
    D.Columns.insert(D.Columns.end(), rest.begin(), rest.end());
    AddSizeTotalColumns(D.Columns);
    AddLineReservedColumns(D.Columns);
    D.CountField = QStringLiteral("VoucherNO");
    D.SumFields = QStringList{"Quantity", "DA", "NoTaxAmount", "Tax", "ActualAmount"} + SizeTotalFields();
    // The discount rate keeps the list's own formatting: the stored rate, blank for 0.
    MaskSellingPrices(D, {"SalePrice", "NoTaxSalePrice", "FCNoTaxSalePrice", "Tax", "NoTaxAmount", "ActualAmount"});
    D.GoodsTexts = QStringList{"GoodsName"} + kGoodsTexts;
    // Masked whenever another operator owns the row's customer, also where there is none.
    D.Partners = {{"customerName", "owner", {}, &RecUSER::ViewSelfCustomer}};
    // The category and the customer are tested on the fetched rows through the fields that BaseSQL
    // selects, and the third entry switches in the promotion box, which needs no field name.
    D.Filters = {{TReportFilter::CustomerCatg, "I_CUST_CATG"},
                 {TReportFilter::Customer, "CustomerNO"},
                 {TReportFilter::Extra1, {}}};
    D.Extra1 = PromotionFilter();
    DrillToDocument(D, vtQUOTATION);
    return D;
}

// --- customer points statement ---------------------------------------------------------------------

TReportDefinition PointStatementDefinition() {
    TReportDefinition D;
    SetUnreversedSlots(D, kPointDateFields, 1);
    // The posting time keeps each customer's postings in the order they changed his points.
    // The rows are deliveries: those the operator may read, as the deliveries' list keeps them
    // (a line in a readable warehouse, the salesman of a readable department). Rights that
    // cannot be read raise their refusal: the statement is never run without them.
    D.Slots = [](TReportEngine& E) {
        E.Form().OrderStr = QStringLiteral("ORDER BY xsdhz.customerno,xsdhz.ServerTimeOfKA");
        E.Form().Conditions[2] = DM ? VoucherReadCondition(*DM, vtXSCKD, QStringLiteral("xsdhz")) : QString();
    };
    D.BaseSQL = [](TReportEngine& E) {
        // The signed change is split into two columns without signs: +30 gives 30 and 0, and -20
        // gives 0 and 20. Deliveries that changed no points are left out. RemainPoints is the
        // balance stored with the delivery, not one computed over the listed rows, so it does not
        // depend on the date range. In MySQL straight_join is an inner join that reads the left
        // table first, so deliveries without a customer record do not appear.
        return QStringLiteral(
            "select customer.I_CATG_ID I_CUST_CATG,xsdhz.customerno,customer.cropname,customer.owner,"
            "xsdhz.voucherno,xsdhz.KeepingAccountDate,if(xsdhz.IncPoints > 0,xsdhz.IncPoints,0) IncPoints,"
            "if(xsdhz.IncPoints < 0,abs(xsdhz.IncPoints),0) DecPoints,xsdhz.RemainPoints ") +
               DatedTable(E, kPointDateFields, QStringLiteral("xsdhz")) +
               QStringLiteral(" straight_join customer on xsdhz.customerno=customer.customerno where xsdhz.IncPoints <> 0");
    };
    // The state and date basis are fixed at every opening, whatever the layout stored.
    D.Show = [](TReportEngine& E) {
        TFrameDateTimeSearch* dates = E.Form().FrameDateTimeSearch1;
        dates->SetStatIndex(1);
        // Setting the index alone would let the operator pick another state afterwards, so the
        // button is disabled as well. The date basis below is treated in the same way.
        dates->btnStatFilter->setEnabled(false);
        dates->SetDateByIndex(1);
        dates->btnDateByFilter->setEnabled(false);
    };
    D.Columns = {{"CustomerNO", "客户编号", 70},      {"CropName", "客户名称", 120},
                 {"voucherno", "单据编号", 100},      {"KeepingAccountDate", "记帐日期", 120},
                 {"IncPoints", "积分增加", 70},       {"DecPoints", "积分减少", 70},
                 {"RemainPoints", "积分结余", 70}};
    D.Partners = {{"CropName", "owner", "CustomerNO", &RecUSER::ViewSelfCustomer}};
    D.Filters = {{TReportFilter::CustomerCatg, "I_CUST_CATG"}, {TReportFilter::Customer, "CustomerNO"}};
    DrillToDocument(D, vtXSCKD);
    // The drill-down reads the delivery's number from this field of the row. It is assigned after
    // DrillToDocument so that this name has the last word.
    D.Drill.KeyField = QStringLiteral("voucherno");
    D.Variables = {{"Customer", "FrameCustomerFilter1.lbCustoer", "FrameCustomerFilter1.edtCustomer"}};
    return D;
}

}  // namespace

TFrmShowOrderMx::TFrmShowOrderMx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    // The box can be added only now, because the base constructor makes PanelTop. Until this call
    // the promotion filter finds no box and stays off.
    AddPromotionBox(*this, PanelCheckBox, "PanelCheckBox");
}

TFrmShowOrderHz::TFrmShowOrderHz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

TFrmShowQuotationMx::TFrmShowQuotationMx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    AddPromotionBox(*this, Panel1, "Panel1");
}

TFrmShowPointStatement::TFrmShowPointStatement(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    // The customer frame sits in the grid's band, where the sort controls were.
    FrameCustomerFilter1 = new TFrameCustomerFilter(this, PanelGridBand);
    FrameCustomerFilter1->setObjectName(QStringLiteral("FrameCustomerFilter1"));
    // The frame goes directly behind btnMoreSort. If that button were not in the layout, indexOf
    // would return -1 and the frame would land at position 0. The cast relies on the band having a
    // QHBoxLayout.
    auto* band = static_cast<QHBoxLayout*>(PanelGridBand->layout());
    band->insertWidget(band->indexOf(btnMoreSort) + 1, FrameCustomerFilter1);
    // The definition lists no frames, so the engine has to be told of this one. The customer
    // filters work through the engine's pointer, not through the window's member.
    Engine().FrameCustomerFilter1 = FrameCustomerFilter1;
    // N1 is the engine's own menu entry under another name, not a second entry. It is renamed
    // before the separator below takes the name N2.
    N1 = Engine().N2;
    N1->setObjectName(QStringLiteral("N1"));
    // The separator goes in front of the second entry, that is, behind the first. With fewer than
    // two entries value(1) gives a null pointer, and Qt then appends the separator at the end.
    QAction* separator = PopupMenuEdit->insertSeparator(PopupMenuEdit->actions().value(1));
    separator->setObjectName(QStringLiteral("N2"));
    PopupMenuEdit->setDefaultAction(N1);
}

// The base runs first because it may show these controls itself. Hiding them afterwards, at each
// showing, makes sure they stay out of sight.
void TFrmShowPointStatement::FormShow() {
    TDefinedReport<TBaseDataViewForm>::FormShow();
    // A sort would break the posting order; the statement has no totals.
    for (QWidget* w : std::vector<QWidget*>{sbtnasc, sbtndesc, cboFields1, btnMoreSort, sbtnTotal, sgTotal}) w->hide();
}

// A function-local static is built at the first call, when the date lists above are already
// initialised, and is then shared by the class's windows. The lambdas inside must therefore rely
// on the engine passed to them and keep no window state.
const TReportDefinition& TFrmShowOrderMx::Definition() { static const auto d = OrderDetailDefinition(); return d; }
const TReportDefinition& TFrmShowOrderHz::Definition() { static const auto d = OrderSummaryDefinition(); return d; }
const TReportDefinition& TFrmShowQuotationMx::Definition() {
    static const auto d = QuotationDetailDefinition();
    return d;
}
const TReportDefinition& TFrmShowPointStatement::Definition() {
    static const auto d = PointStatementDefinition();
    return d;
}

// The strings must match the names of the main window's actions. They are separate from the object
// names and drill captions used above, so a change to one does not carry over to the others.
void InstallSalesOrderReports() {
    RegisterReportWindow<TFrmShowOrderMx>(QStringLiteral("xsdhmx"));
    RegisterReportWindow<TFrmShowOrderHz>(QStringLiteral("xsdhhz"));
    RegisterReportWindow<TFrmShowQuotationMx>(QStringLiteral("xsbjmx"));
    RegisterReportWindow<TFrmShowPointStatement>(QStringLiteral("points"));
}
