// The classified summaries of purchase requisitions, purchase orders and receipts, sales
// orders and deliveries, production orders, out requests and job-assignment hours, as
// descriptions on the summary framework.

#include "reports/summaries/TradeSummaries.h"

#include "foundation/common/DBSettings.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/ReportParts.h"
#include "reports/ReportTargets.h"

namespace {

using TColumns = std::vector<TReportColumn>;
using tarvik::data::TField;

// Blocks are appended in call order, and that is the column order of the grid, so a column added
// to one block moves the place of those after it.
void Add(TColumns& AGrid, const TColumns& AMore) { AGrid.insert(AGrid.end(), AMore.begin(), AMore.end()); }

// This goods block is shared by seven of the eight members; the job assignments list their columns
// themselves. An entry begins with the field name, which the member's statement has to deliver,
// letter case aside. Its eight entries count in the place of the columns that follow.
const TColumns kGoodsGrid = {{"PartNumber", "物品代码", 90},  {"GoodsName", "名称", 120},  {"Specification", "规格", 90},
                             {"description1", "型号1", 70},   {"description2", "型号2", 70}, {"description3", "型号3", 70},
                             {"ProducingArea", "产地", 70},   {"Unit", "单位", 40}};
// The sales order does not take this block whole, because it puts its product quantity before
// TNetWeight.
const TColumns kSizeGrid = {{"TCSize", "体积", 60}, {"TBSize", "运输体积", 60}, {"TGrossWeight", "毛重", 60},
                            {"TNetWeight", "净重", 60}};
const QStringList kGoodsTexts = {"GoodsName", "Specification", "description1", "description2", "description3",
                                 "ProducingArea"};
// The first name of a pair is the alias that kSizes gives a line's product, the second the field
// name used in kSizeGrid, so the three have to change together.
const QList<QPair<QString, QString>> kSizeSums = {
    {"tcsize", "TCSize"}, {"tbsize", "TBSize"}, {"tgrossweight", "TGrossWeight"}, {"tnetweight", "TNetWeight"}};

// This text goes into the middle select, where the goods table is joined to the filtered lines.
// The bare quantity comes from the lines, so the innermost select has to deliver Quantity. A line
// of 3 pieces with csize 2 gives tcsize 6, and the sum string can then add these products up by
// group. The text ends in a comma, so another column has to follow it.
const char* const kSizes =
    "wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,"
    "wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,";

// The member's own sums come first and the four sizes last. The order matters because DefaultSums
// and SumOrder name sums by position. With the five trade sums the sizes take positions 5 to 8,
// and a sum added in front would shift them.
std::vector<TSummarySum> Sums(const QList<QPair<QString, QString>>& AFirst) {
    std::vector<TSummarySum> sums = SummarySums(AFirst);
    const std::vector<TSummarySum> sizes = SummarySums(kSizeSums);
    sums.insert(sums.end(), sizes.begin(), sizes.end());
    return sums;
}

// A member without reversal pairs whose lines are kept in no warehouse: the documents of the
// kind AType the operator may read by their departments, the header named AHeader in the
// statement (the view puts the condition in its own statement, in no slot).
void Plain(TSummaryMember& M, TVoucherType AType, const QString& AHeader) {
    // The receipt and the delivery do not call this: they set a header table, a reversal condition
    // and a warehouse condition of their own.
    M.Report.ReversalButton = false;
    M.ReversalCond.clear();
    // AHeader has to be the name the header goes by inside q.From: its alias where it has one
    // (pohz, b), else the table name (orderhz). The condition ends up in the innermost where, and
    // the database would not know another name there.
    KeepReadableDepartments(M.Report, AType, AHeader, -1);
}

void Money(TSummaryMember& M, const QStringList& AFields, quint8 RecUSER::*ARight) {
    // What is stored is a pointer to a member of RecUSER, not its value. The descriptions are
    // built once and kept, so a value copied here would stay that of the user at that moment.
    for (const QString& f : AFields) M.Report.Money.push_back({f, ARight});
}

// The three names are the partner's name, owner and number as the outer select delivers them. The
// purchase statements that use this mask select one partner, so its columns keep their plain
// names.
const TReportPartnerMask kSupplierMask{"CropName", "owner", "SupplierNO", &RecUSER::ViewSelfSupplier};
// The sales statements join both gfdw and customer, and each has a CropName and an owner column.
// They are renamed to keep the two apart: SupplierName and s_owner here, customerName and c_owner
// for the customer.
const TReportPartnerMask kGoodsSupplierMask{"SupplierName", "s_owner", "SupplierNO", &RecUSER::ViewSelfSupplier};
const TReportPartnerMask kCustomerMask{"customerName", "c_owner", "CustomerNO", &RecUSER::ViewSelfCustomer};

// --- purchases ---------------------------------------------------------------------------------

TSummaryMember RequisitionMember() {
    // The description is filled here and returned by value; the macro at the end keeps one copy of
    // it. ViewSection is the view class's name in lower case without its leading T, as in the
    // other members. The group and sum lists are used by position, so their order is part of the
    // description.
    TSummaryMember M;
    Plain(M, vtCGSQD, QStringLiteral("prhz"));
    M.GroupKey = QStringLiteral("prGroupFields");
    M.SumKey = QStringLiteral("prSumFields");
    M.ViewSection = QStringLiteral("frmshowprflhz");
    M.DefaultSums = {0};
    // The quantity is summed whatever is ticked: the statement takes no sum string.
    M.Sums = SummarySums({{"Quantity", "Quantity"}});
    // The view looks up the ticked positions in the language list named by GroupKey to build its
    // caption, so the groups have to stand in that list's order. VoucherNO is 0 and PRDate is 1,
    // and the goods groups follow from 2. The date groups are the ones made with SummaryDateCol.
    M.Groups = {SummaryCol("VoucherNO"), SummaryDateCol("PRDate")};
    AddSummaryGoodsGroups(M.Groups);
    // A second argument lists the columns that belong to the group. DepartmentNO brings the number
    // and the name, since the name follows from the number.
    for (const TSummaryGroup& g :
         {SummaryCol("TimeLimit"), SummaryCol("SupplierNo", {"SupplierNO", "SupplierName"}),
          SummaryCol("DepartmentNO", {"DepartmentNO", "DepartmentName"}), SummaryCol("Applicant", {"Applicant", "Employee"}),
          SummaryCol("PrType"), SummaryCol("Operator"), SummaryDateCol("OperatDate"), SummaryDateCol("KeepingAccountDate"),
          SummaryCol("Memo"), SummaryCol("VoucherComment")})
        M.Groups.push_back(g);
    TColumns& grid = M.Report.Columns;
    grid = {{"VoucherNO", "申请单编号", 100}, {"PRDate", "申请日期", 80}};
    Add(grid, kGoodsGrid);
    Add(grid, {{"TimeLimit", "时间要求", 80},    {"SupplierNO", "供应商编号", 70}, {"SupplierName", "供应商名称", 120},
               {"DepartmentNO", "申请部门号", 70}, {"DepartmentName", "申请部门名", 80}, {"Applicant", "申请人编号", 70},
               {"Employee", "申请人名", 70},      {"PrType", "申请方式", 70},       {"Operator", "操作员", 70},
               {"OperatDate", "操作日期", 80},    {"KeepingAccountDate", "审核日期", 80}, {"Memo", "备注", 90},
               {"VoucherComment", "单据备注", 90}, {"Quantity", "数量", 70}});
    // The order has to match the date choices the user sees, because GetBaseSQLStr picks from this
    // list by index. Index 1 makes KeepingAccountDate the DateKey, unless every date is chosen.
    M.Report.DateFields = {"OperatDate", "KeepingAccountDate", "PRDate"};
    M.Report.SumFields = {"Quantity"};
    M.Report.GoodsTexts = kGoodsTexts;
    M.Statement = [](const TSummaryQuery& q) {
        // The statement has three levels. The innermost select reads the lines with their header
        // and takes q.Cond, so rows are filtered before the name tables are joined. The middle one
        // adds names and goods data, and the outer one picks the columns. The closing "where 1=1"
        // gives text added later a where clause to continue. The LEFT JOINs keep a line whose
        // applicant, department or supplier is not on file; the INNER JOIN drops one whose
        // PartNumber is not in wz.
        return QStringLiteral("select VoucherNO,") + q.Date("PRDate") +
               ",PartNumber,GoodsName,Specification,unit,encrypt,description1,description2,description3,ProducingArea," +
               q.Date("TimeLimit") +
               ",SupplierNO,SupplierName,sum(Quantity) as Quantity,DepartmentNO,DepartmentName,Applicant,PrType,Employee," +
               q.Date("OperatDate") + ",Operator," + q.Date("KeepingAccountDate") + ",Memo,VoucherComment " +
               "from (SELECT tmppr.*,person.DepartmentNO,bm.DepartmentName,wz.QtyDescMode,wz.encrypt,"
               "person.Name AS Employee,wz.Name as GoodsName,wz.Specification,"
               "wz.description1,wz.description2,wz.description3,wz.ProducingArea,wz.unit,gfdw.CropName SupplierName "
               "FROM (select pr.VoucherNO,date(PRDate) as PRDate,prhz.Applicant,prhz.PrType,"
               "Operator,date(OperatDate) as OperatDate,date(KeepingAccountDate) as KeepingAccountDate,"
               "pr.NO,pr.PartNumber,pr.Quantity,pr.TimeLimit,pr.SupplierNo,pr.Memo,prhz.Memo as VoucherComment " +
               q.From("pr", "prhz", "pr.VoucherNO = prhz.VoucherNO") + " where " +
               q.Cond +
               ") as tmppr "
               "LEFT JOIN person ON tmppr.Applicant = person.WorkingNO LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
               "LEFT JOIN gfdw ON tmppr.SupplierNo = gfdw.SupplierNo INNER JOIN wz ON tmppr.PartNumber = wz.PartNumber) vpr "
               "where 1=1";
    };
    // The class made here has to be the one the macro pairs with this member's dialog, because the
    // view takes its description from that pairing and not from this function.
    M.CreateView = [](bool AOpen) -> TBaseDataViewForm* { return new TFrmShowPRFLHZ(nullptr, AOpen); };
    return M;
}

// These take positions 0 to 4 in the members that start from this list, which is why the defaults
// {2, 3, 4} tick NoTaxAmount, Tax and ActualAmount. kTradeGrid shows the same five fields in the
// same order.
const QList<QPair<QString, QString>> kTradeSums = {{"Quantity", "Quantity"},
                                                   {"DA", "DA"},
                                                   {"NoTaxAmount", "NoTaxAmount"},
                                                   {"Tax", "Tax"},
                                                   {"ActualAmount", "ActualAmount"}};
const TColumns kTradeGrid = {{"Quantity", "数量", 70}, {"DA", "折扣额", 70}, {"NoTaxAmount", "非含税金额", 80},
                             {"Tax", "税额", 70},      {"ActualAmount", "价税合计", 80}};

// The purchase order summary adds InQuantity and RemainingQuantity to the trade sums. Where its
// supplier comes from depends on a setting that is read each time the statement is built.
TSummaryMember PurchaseOrderMember() {
    TSummaryMember M;
    Plain(M, vtCGDHD, QStringLiteral("pohz"));
    M.GroupKey = QStringLiteral("poGroupFields");
    M.SumKey = QStringLiteral("poSumFields");
    M.ViewSection = QStringLiteral("frmshowpurchaseorderflhz");
    M.DefaultSums = {2, 3, 4};
    QList<QPair<QString, QString>> sums = kTradeSums;
    // These two take positions 5 and 6, so the sizes that Sums appends stand at 7 to 10. The
    // grid's last three blocks follow the same order.
    sums << QPair<QString, QString>{"InQuantity", "InQuantity"} << QPair<QString, QString>{"RemainingQuantity", "RemainingQuantity"};
    M.Sums = Sums(sums);
    // The department comes first in this member, so VoucherNO is 1, PODate is 2 and the goods
    // groups start at 3.
    M.Groups = {SummaryCol("DepartmentNO", {"DepartmentNO", "DepartmentName"}), SummaryCol("VoucherNO"),
                SummaryDateCol("PODate")};
    AddSummaryGoodsGroups(M.Groups);
    for (const TSummaryGroup& g :
         {SummaryDateCol("ArrivalsDate"), SummaryCol("ContractNo"), SummaryCol("POType"), SummaryCol("DispatchType"),
          SummaryCol("ArrivalsAddr"), SummaryCol("PayType"), SummaryCol("supplierno", {"SupplierNo", "CropName"}),
          SummaryCol("WorkingNO", {"WorkingNO", "Employee"}), SummaryCol("Operator"), SummaryDateCol("OperatDate"),
          SummaryDateCol("KeepingAccountDate"), SummaryCol("Memo"), SummaryCol("VoucherComment")})
        M.Groups.push_back(g);
    TColumns& grid = M.Report.Columns;
    grid = {{"DepartmentNO", "采购部门号", 70}, {"DepartmentName", "采购部门名", 80}, {"VoucherNO", "订货单编号", 100},
            {"PODate", "订货日期", 80}};
    Add(grid, kGoodsGrid);
    Add(grid, {{"ArrivalsDate", "到货日期", 80},  {"ContractNo", "合同编号", 80},   {"POType", "采购类型", 70},
               {"DispatchType", "发运方式", 70},  {"ArrivalsAddr", "到货地址", 90}, {"PayType", "支付方式", 70},
               {"SupplierNo", "供应商编号", 70},  {"CropName", "供应商名称", 120},  {"WorkingNO", "业务员编号", 70},
               {"Employee", "业务员名", 70},      {"Operator", "操作员", 70},       {"OperatDate", "操作日期", 80},
               {"KeepingAccountDate", "记帐日期", 80}, {"Memo", "备注", 90},     {"VoucherComment", "单据备注", 90}});
    Add(grid, kTradeGrid);
    Add(grid, {{"InQuantity", "到货数量", 70}, {"RemainingQuantity", "剩余数量", 70}});
    Add(grid, kSizeGrid);
    M.Report.DateFields = {"OperatDate", "KeepingAccountDate", "PODate", "ArrivalsDate"};
    M.Report.SumFields = {"Quantity", "DA", "NoTaxAmount", "Tax", "ActualAmount", "InQuantity", "RemainingQuantity"};
    M.Report.GoodsTexts = kGoodsTexts;
    M.Report.Partners = {kSupplierMask};
    // Purchase amounts depend on HidePrice, while the sales members tie the same three fields to
    // HideSellingPrice.
    Money(M, {"Tax", "NoTaxAmount", "ActualAmount"}, &RecUSER::HidePrice);
    M.Statement = [](const TSummaryQuery& q) {
        // With itemssuppliers 1 the supplier is the order's, else the goods'.
        const bool own = itemssuppliers == 1;
        // Just one of s1 and s2 is filled, because vpo is a derived table and may not hold two
        // columns named SupplierNo. With itemssuppliers 1, s2 takes pohz.SupplierNo, which reaches
        // vpo through tmppo.*, and s3 joins gfdw on tmppo. Otherwise s1 takes wz.SupplierNo and s3
        // joins on wz. The setting is read inside the lambda, so the description can be kept and
        // still follow it.
        const QString s1 = own ? QString() : QStringLiteral("wz.SupplierNo,");
        const QString s2 = own ? QStringLiteral("pohz.SupplierNo,") : QString();
        const QString s3 = own ? QStringLiteral("tmppo") : QStringLiteral("wz");
        // q.SumStr stands between two columns with no comma added after it, so it has to be empty
        // or end in one. The department comes from the order's PODepartment and not from the
        // person in REPS, so it need not be that person's own department.
        return QStringLiteral("select DepartmentNO,DepartmentName,VoucherNO,") + q.Date("PODate") +
               ",PartNumber,GoodsName,Specification,encrypt,description1,description2,description3,ProducingArea,unit," +
               q.Date("ArrivalsDate") + ",ContractNo,POType," + q.SumStr +
               "DispatchType,ArrivalsAddr,PayType,SupplierNo,CropName,owner,WorkingNO,Employee,Operator," +
               q.Date("OperatDate") + "," + q.Date("KeepingAccountDate") + ",Memo,VoucherComment " +
               "from (SELECT tmppo.*,bm.DepartmentNO,bm.DepartmentName," + s1 +
               "wz.QtyDescMode,wz.encrypt,"
               "gfdw.CropName,gfdw.owner,person.WorkingNO,person.Name AS Employee,wz.Name as GoodsName," +
               kSizes +
               "wz.Specification,wz.description1,wz.description2,wz.description3,wz.ProducingArea,wz.unit "
               "FROM (select po.VoucherNO,pohz.ContractNo,date(PODate) as PODate,date(ArrivalsDate) as ArrivalsDate,"
               "pohz.POType,pohz.DispatchType,pohz.ArrivalsAddr,pohz.PayType,pohz.REPS,"
               "Operator,date(OperatDate) as OperatDate,date(KeepingAccountDate) as KeepingAccountDate,"
               "pohz.PODepartment,po.NO,po.PartNumber," +
               s2 +
               "po.Quantity,po.DA,po.NoTaxAmount,po.Tax,"
               "po.ActualAmount,po.InQuantity,po.RemainingQuantity,po.Memo,pohz.Memo as VoucherComment " +
               q.From("purchaseorder as po", "purchaseorderhz as pohz", "po.VoucherNO = pohz.VoucherNO") + " where " +
               q.Cond +
               ") as tmppo "
               "LEFT JOIN person ON tmppo.REPS = person.WorkingNO LEFT JOIN bm ON tmppo.PODepartment = bm.DepartmentNO "
               "INNER JOIN wz ON tmppo.PartNumber = wz.PartNumber LEFT JOIN gfdw ON " +
               s3 + ".SupplierNo = gfdw.SupplierNo) vpo where 1=1";
    };
    M.CreateView = [](bool AOpen) -> TBaseDataViewForm* { return new TfrmShowPurchaseorderflhz(nullptr, AOpen); };
    return M;
}

TSummaryMember PurchaseReceiptMember() {
    TSummaryMember M;
    M.GroupKey = QStringLiteral("piGroupFields");
    M.SumKey = QStringLiteral("piSumFields");
    M.ViewSection = QStringLiteral("frmshowpur_inflhz");
    M.DefaultSums = {2, 3, 4};
    M.Sums = Sums(kTradeSums);
    // WarehouseInDate is the second group, while the grid shows its column further back, after
    // POType. The order of the groups and the order of the columns are independent.
    M.Groups = {SummaryCol("VoucherNO"), SummaryDateCol("WarehouseInDate"), SummaryCol("PO_VoucherNO")};
    AddSummaryGoodsGroups(M.Groups);
    // WorkingNO groups by the person's number but brings just the name, so two people of the same
    // name stay apart. The outer select leaves WorkingNO out; the group clause can still use it,
    // because vpi has the column.
    for (const TSummaryGroup& g :
         {SummaryCol("WarehouseCode"), SummaryCol("PositionCode"), SummaryCol("LotNO"), SummaryDateCol("ProductionDate"),
          SummaryCol("DepartmentNO", {"DepartmentNO", "DepartmentName"}), SummaryCol("WorkingNO", {"Employee"}),
          SummaryCol("supplierno", {"SupplierNo", "CropName"}), SummaryCol("POType"), SummaryDateCol("InvoiceDate"),
          SummaryCol("InvoiceNO"), SummaryCol("InvoiceType", {"invoicetype"}), SummaryCol("InvoiceMemo"),
          SummaryCol("Operator"), SummaryDateCol("OperatDate"), SummaryDateCol("KeepingAccountDate"), SummaryCol("Memo"),
          SummaryCol("VoucherComment")})
        M.Groups.push_back(g);
    TColumns& grid = M.Report.Columns;
    grid = {{"VoucherNO", "入库单编号", 100}, {"PO_VoucherNo", "订货单编号", 100}};
    Add(grid, kGoodsGrid);
    Add(grid, {{"WarehouseCode", "库房代码", 90},  {"PositionCode", "货位代码", 90},  {"LotNO", "批次", 80},
               {"ProductionDate", "生产日期", 80}, {"DepartmentNO", "采购部门号", 70}, {"DepartmentName", "采购部门名", 80},
               {"Employee", "业务员", 70},         {"SupplierNo", "供应商编号", 70},  {"CropName", "供应商名称", 120},
               {"POType", "采购类型", 70},         {"WarehouseInDate", "入库日期", 80}, {"InvoiceDate", "开票日期", 80},
               {"InvoiceNO", "票号", 80},          {"invoicetype", "发票类型", 70},   {"InvoiceMemo", "发票备注", 90},
               {"Operator", "操作员", 70},         {"OperatDate", "操作日期", 80},    {"KeepingAccountDate", "记帐日期", 80},
               {"Memo", "备注", 90},               {"VoucherComment", "单据备注", 90}});
    Add(grid, kTradeGrid);
    Add(grid, kSizeGrid);
    M.Report.HeaderTable = QStringLiteral("pur_inhz");
    M.Report.DateFields = {"OperatDate", "KeepingAccountDate", "WarehouseInDate", "ProductionDate"};
    M.Report.SumFields = {"Quantity", "DA", "NoTaxAmount", "Tax", "ActualAmount"};
    M.Report.GoodsTexts = kGoodsTexts;
    M.Report.Partners = {kSupplierMask};
    Money(M, {"Tax", "NoTaxAmount", "ActualAmount"}, &RecUSER::HidePrice);
    // HeaderTable, this condition and q.From all have to name the same header table, here
    // pur_inhz.
    M.ReversalCond = SummaryReversalCond(QStringLiteral("pur_inhz"));
    // The lines' warehouses, and the purchasing department and buyer of the receipt.
    M.Report.RightsCondition = QStringLiteral("pur_in.WarehouseCode in (%1)");
    // The %1 in the condition above is the place for the warehouse codes, and pur_in has to be the
    // name of the lines table in q.From. The view adds warehouses and departments as one text from
    // RowRightsCondition.
    M.Report.DepartmentRights = vtCGRKD;
    M.Statement = [](const TSummaryQuery& q) {
        // The choice works as in the purchase order: one of s1 and s2 delivers SupplierNo, and s3
        // names the side that gfdw is joined on.
        const bool own = itemssuppliers == 1;
        const QString s1 = own ? QString() : QStringLiteral("wz.SupplierNo,");
        const QString s2 = own ? QStringLiteral("pur_inhz.supplierno,") : QString();
        const QString s3 = own ? QStringLiteral("tmppur_in") : QStringLiteral("wz");
        // The last argument of q.From names ProductionDate, the one entry of DateFields that this
        // select reads with the pur_in prefix. Warehouse, position and lot also come from the
        // lines, so grouping by them can split one receipt into several rows.
        return QStringLiteral("select VoucherNO,PO_VoucherNO,PartNumber,GoodsName,Specification,description1,description2,"
                              "unit,encrypt,description3,ProducingArea,WarehouseCode,PositionCode,LotNO,") +
               q.Date("ProductionDate") + ",potype," + q.SumStr + "DepartmentNO,DepartmentName,Employee,SupplierNo,CropName,owner," +
               q.Date("InvoiceDate") + ",InvoiceType,InvoiceNO,InvoiceMemo,Operator,Memo,VoucherComment," +
               q.Date("WarehouseInDate") + "," + q.Date("OperatDate") + "," + q.Date("KeepingAccountDate") + " " +
               "from (SELECT tmppur_in.*,bm.DepartmentNO, bm.DepartmentName, person.WorkingNO,"
               "person.Name AS Employee,wz.Name as GoodsName, wz.Specification,wz.unit," +
               kSizes + "wz.description1,wz.description2,wz.description3,wz.encrypt," + s1 +
               "wz.ProducingArea,gfdw.CropName,gfdw.owner "
               "FROM (select pur_in.VoucherNO,pur_in.PO_VoucherNO,pur_in.LotNO,pur_in.ProductionDate,pur_inhz.potype,"
               "date(WarehouseInDate) as WarehouseInDate,pur_in.PartNumber,pur_in.Quantity," +
               s2 +
               "pur_in.DA,pur_in.NoTaxAmount, pur_in.Tax,pur_in.ActualAmount,"
               "pur_in.WarehouseCode, pur_in.PositionCode,pur_inhz.REPS,"
               "InvoiceDate,InvoiceType,InvoiceNO,InvoiceMemo,"
               "Operator,date(OperatDate) as OperatDate,date(KeepingAccountDate) as KeepingAccountDate,pur_inhz.PODepartment,"
               "pur_in.Memo,pur_inhz.Memo as VoucherComment " +
               q.From("pur_in", "pur_inhz", "pur_in.VoucherNO = pur_inhz.VoucherNO", {"ProductionDate"}) + " where " +
               q.Cond +
               ") as tmppur_in "
               "LEFT JOIN person ON tmppur_in.REPS = person.WorkingNO "
               "LEFT JOIN bm ON tmppur_in.PODepartment = bm.DepartmentNO "
               "INNER JOIN wz ON tmppur_in.PartNumber = wz.PartNumber LEFT JOIN gfdw ON " +
               s3 + ".SupplierNo = gfdw.SupplierNo) vpi where 1=1";
    };
    M.CreateView = [](bool AOpen) -> TBaseDataViewForm* { return new Tfrmshowpur_inflhz(nullptr, AOpen); };
    return M;
}

// --- sales -------------------------------------------------------------------------------------

TSummaryMember SalesOrderMember() {
    // The sales order summary does not look at itemssuppliers: its supplier is the one in wz, and
    // the partner on the document itself is the customer.
    TSummaryMember M;
    Plain(M, vtXSDHD, QStringLiteral("orderhz"));
    M.GroupKey = QStringLiteral("soGroupFields");
    M.SumKey = QStringLiteral("soSumFields");
    M.ViewSection = QStringLiteral("frmshoworderflhz");
    M.DefaultSums = {2, 3, 4};
    QList<QPair<QString, QString>> sums = kTradeSums;
    sums << QPair<QString, QString>{"OutQuantity", "OutQuantity"} << QPair<QString, QString>{"RemainingQuantity", "RemainingQuantity"};
    M.Sums = Sums(sums);
    // ProductQty is appended after Sums has added the sizes. Positions 0 to 4 are the trade sums,
    // 5 is OutQuantity, 6 is RemainingQuantity and 7 to 10 are the sizes, so it gets 11. SumOrder
    // then puts 11 ahead of 10 without changing the positions that ticks and defaults refer to.
    const std::vector<TSummarySum> product = SummarySums({{"ProductQty", "ProductQty"}});
    M.Sums.push_back(product.front());
    // The product quantity stands before the net weight in the sum string.
    M.SumOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10};
    M.Groups = {SummaryCol("VoucherNO"), SummaryDateCol("orderDate")};
    AddSummaryGoodsGroups(M.Groups);
    for (const TSummaryGroup& g :
         {SummaryCol("SupplierNo", {"SupplierNo", "SupplierName"}), SummaryCol("CustomerNO", {"CustomerNO", "customerName"}),
          SummaryCol("ContractNo"), SummaryCol("SaleType"), SummaryCol("DeliveryType"), SummaryCol("PayType"),
          SummaryCol("ShipType"), SummaryCol("ArrivalsAddr"), SummaryDateCol("DeliveryDate"),
          SummaryCol("WorkingNO", {"WorkingNO", "Employee"}), SummaryCol("DepartmentNO", {"DepartmentNO", "DepartmentName"}),
          SummaryCol("Operator"), SummaryDateCol("OperatDate"), SummaryDateCol("KeepingAccountDate"), SummaryCol("Memo"),
          SummaryCol("VoucherComment")})
        M.Groups.push_back(g);
    TColumns& grid = M.Report.Columns;
    grid = {{"VoucherNO", "订货单编号", 100}, {"orderDate", "订货日期", 80}};
    Add(grid, kGoodsGrid);
    Add(grid, {{"SupplierNo", "供方编号", 70},    {"SupplierName", "供方名称", 120}, {"CustomerNO", "客户编号", 70},
               {"customerName", "客户名称", 120}, {"ContractNo", "合同编号", 80},    {"SaleType", "销售类型", 70},
               {"DeliveryType", "提货方式", 70},  {"PayType", "付款方式", 70},       {"ShipType", "运输方式", 70},
               {"ArrivalsAddr", "到货地址", 90},  {"DeliveryDate", "交货日期", 80},  {"DepartmentNO", "销售部门号", 70},
               {"DepartmentName", "销售部门名", 80}, {"workingno", "销售员编号", 70}, {"employee", "销售员名", 70},
               {"Operator", "操作员", 70},        {"OperatDate", "操作日期", 80},    {"KeepingAccountDate", "记帐日期", 80},
               {"memo", "备注", 90},              {"VoucherComment", "单据备注", 90}});
    Add(grid, kTradeGrid);
    // The first 2 columns, 8 of the goods block, 20 after it, 5 trade columns and these 5 make 40,
    // so the next one is the 41st. A column added or removed before it would move it off that
    // place.
    Add(grid, {{"OutQuantity", "已提数量", 70}, {"RemainingQuantity", "剩余数量", 70}, {"TCSize", "体积", 60},
               {"TBSize", "运输体积", 60},      {"TGrossWeight", "毛重", 60}});
    // The product quantity takes the grid's 41st place, whose language title is its own.
    Add(grid, {{"ProductQty", "", 70}, {"TNetWeight", "净重", 60}});
    M.Report.DateFields = {"OperatDate", "KeepingAccountDate", "OrderDate"};
    M.Report.SumFields = {"Quantity", "DA", "NoTaxAmount", "Tax", "ActualAmount", "OutQuantity", "RemainingQuantity",
                          "ProductQty"};
    M.Report.GoodsTexts = kGoodsTexts;
    // The two partners depend on separate rights, ViewSelfSupplier and ViewSelfCustomer. The
    // statement selects s_owner and c_owner although the grid has no column for them, because
    // these masks name them.
    M.Report.Partners = {kGoodsSupplierMask, kCustomerMask};
    Money(M, {"Tax", "NoTaxAmount", "ActualAmount"}, &RecUSER::HideSellingPrice);
    M.Statement = [](const TSummaryQuery& q) {
        // The lines table is called order, a reserved word in SQL, hence the backquotes wherever
        // it is named. The department is reached through the salesman's person record, so it is
        // the one on that record and not one written on the order. An unknown customer or salesman
        // leaves the line in, but a PartNumber missing from wz drops it.
        return QStringLiteral("select VoucherNO,") + q.Date("orderDate") +
               ",PartNumber,GoodsName,Specification,description1,description2,unit,encrypt,"
               "description3,ProducingArea,SupplierNo,SupplierName,s_owner,CustomerNO,customerName,c_owner,ContractNo," +
               q.SumStr + "SaleType,DeliveryType,PayType,ShipType,ArrivalsAddr," + q.Date("DeliveryDate") +
               ",DepartmentNO,DepartmentName,WorkingNO,Employee,Operator," + q.Date("OperatDate") + "," +
               q.Date("KeepingAccountDate") + ",Memo,VoucherComment " +
               "from (SELECT tmporder.*,wz.Name as GoodsName,wz.Specification,wz.description1,wz.unit,wz.description2," +
               kSizes +
               "wz.description3,wz.ProducingArea,wz.encrypt,"
               "customer.CropName as customerName,customer.owner as c_owner,wz.SupplierNo,gfdw.CropName as SupplierName,"
               "gfdw.owner as s_owner,bm.DepartmentNO, bm.DepartmentName,person.WorkingNO,person.Name as employee "
               "FROM (select `order`.VoucherNO, date(orderDate) as orderDate ,SaleType,DeliveryType,"
               "PayType,ShipType,ArrivalsAddr,date(DeliveryDate) as DeliveryDate,TaxRate,"
               "`order`.PartNumber,`order`.Quantity,orderhz.REPS,`order`.DA,`order`.NoTaxAmount,`order`.ProductQty,"
               "`order`.Tax,`order`.ActualAmount,orderhz.CustomerNO,orderhz.ContractNo,"
               "`order`.memo,orderhz.Memo as VoucherComment,`order`.OutQuantity,Operator,"
               "date(OperatDate) as OperatDate,date(KeepingAccountDate) as KeepingAccountDate,`order`.RemainingQuantity " +
               q.From("`order`", "orderhz", "`order`.VoucherNO = orderhz.VoucherNO") + " where " +
               q.Cond +
               ") as tmporder "
               "LEFT JOIN customer ON tmporder.CustomerNO = customer.CustomerNO "
               "INNER JOIN wz ON tmporder.PartNumber = wz.PartNumber "
               "LEFT JOIN person ON tmporder.REPS = person.WorkingNO LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
               "LEFT JOIN gfdw ON wz.SupplierNo = gfdw.SupplierNo) vorder where 1=1";
    };
    M.CreateView = [](bool AOpen) -> TBaseDataViewForm* { return new Tfrmshoworderflhz(nullptr, AOpen); };
    return M;
}

TSummaryMember SalesDeliveryMember() {
    TSummaryMember M;
    M.GroupKey = QStringLiteral("sGroupFields");
    M.SumKey = QStringLiteral("sSumFields");
    M.ViewSection = QStringLiteral("frmshowsaleflhz");
    // Positions 2 to 4 are the trade amounts, 5 is CostAmount, 6 is profit and 7 is ProfitRate.
    // This holds because the rate is pushed before the sizes.
    M.DefaultSums = {2, 3, 4, 5, 6, 7};
    QList<QPair<QString, QString>> sums = kTradeSums;
    sums << QPair<QString, QString>{"CostAmount", "CostAmount"} << QPair<QString, QString>{"profit", "profit"};
    // SummarySums is called here and not Sums, which would put the sizes at 7 to 10 and the rate
    // after them. As it is, the sizes take 8 to 11.
    M.Sums = SummarySums(sums);
    // The group's rate from its sums: empty where the amount without tax sums to 0.
    M.Sums.push_back({"(sum(NoTaxAmount)-sum(CostAmount))/sum(NoTaxAmount)*100 as ProfitRate,", "0 as ProfitRate,",
                      "ProfitRate"});
    const std::vector<TSummarySum> sizes = SummarySums(kSizeSums);
    M.Sums.insert(M.Sums.end(), sizes.begin(), sizes.end());
    M.Groups = {SummaryCol("VoucherNO"), SummaryCol("SO_VoucherNO"), SummaryDateCol("SaleDate")};
    AddSummaryGoodsGroups(M.Groups);
    for (const TSummaryGroup& g :
         {SummaryCol("WarehouseCode"), SummaryCol("PositionCode"), SummaryCol("SupplierNo", {"SupplierNo", "SupplierName"}),
          SummaryCol("CustomerNO", {"CustomerNO", "customerName"}), SummaryCol("WorkingNO", {"employee"}),
          SummaryCol("DepartmentNO", {"DepartmentNO", "DepartmentName"}), SummaryCol("WayOfSale"), SummaryCol("ShipType"),
          SummaryDateCol("InvoiceDate"), SummaryCol("InvoiceNO"), SummaryCol("InvoiceType", {"invoicetype"}),
          SummaryCol("InvoiceMemo"), SummaryCol("Operator"), SummaryDateCol("OperatDate"),
          SummaryDateCol("KeepingAccountDate"), SummaryCol("Memo"), SummaryCol("VoucherComment")})
        M.Groups.push_back(g);
    TColumns& grid = M.Report.Columns;
    grid = {{"VoucherNO", "销售单编号", 100}, {"SO_VoucherNo", "订货单编号", 100}, {"SaleDate", "销售日期", 80}};
    Add(grid, kGoodsGrid);
    Add(grid, {{"WarehouseCode", "库房代码", 90},  {"PositionCode", "货位代码", 90},  {"SupplierNo", "供方编号", 70},
               {"SupplierName", "供方名称", 120},  {"CustomerNO", "客户编号", 70},    {"customerName", "客户名称", 120},
               {"employee", "销售员", 70},         {"DepartmentNO", "部门号", 70},    {"DepartmentName", "部门名", 80},
               {"WayOfSale", "销售方式", 70},      {"ShipType", "运输方式", 70},      {"InvoiceDate", "开票日期", 80},
               {"InvoiceNO", "票号", 80},          {"invoicetype", "发票类型", 70},   {"InvoiceMemo", "发票备注", 90},
               {"Operator", "操作员", 70},         {"OperatDate", "操作日期", 80},    {"KeepingAccountDate", "记帐日期", 80},
               {"memo", "备注", 90},               {"VoucherComment", "单据备注", 90}});
    Add(grid, kTradeGrid);
    Add(grid, {{"CostAmount", "成本金额", 80}, {"profit", "利润", 80}, {"ProfitRate", "利润率", 60}});
    Add(grid, kSizeGrid);
    M.Report.HeaderTable = QStringLiteral("xsdhz");
    M.Report.DateFields = {"OperatDate", "KeepingAccountDate", "SaleDate"};
    M.Report.SumFields = {"Quantity", "DA", "NoTaxAmount", "Tax", "ActualAmount", "CostAmount", "profit"};
    // A rate cannot be added up, so ProfitRate is left out of SumFields and the view hands
    // ShowTotals these three fields as well. Take lines of 100 with profit 50 and of 300 with
    // profit 30: their rates are 50 and 10 with a mean of 30, but the rate of the sums is 80 / 400
    // * 100 = 20.
    M.RateField = QStringLiteral("ProfitRate");
    M.ProfitField = QStringLiteral("profit");
    M.BaseField = QStringLiteral("NoTaxAmount");
    M.Report.GoodsTexts = kGoodsTexts;
    M.Report.Partners = {kGoodsSupplierMask, kCustomerMask};
    Money(M, {"Tax", "NoTaxAmount", "ActualAmount"}, &RecUSER::HideSellingPrice);
    // The rate with the amounts shown gives the cost back: it is hidden with cost and profit.
    Money(M, {"CostAmount", "profit", "ProfitRate"}, &RecUSER::HidePrice);
    M.ReversalCond = SummaryReversalCond(QStringLiteral("xsdhz"));
    // The lines' warehouses, and the salesman's department of the delivery.
    M.Report.RightsCondition = QStringLiteral("xsd.WarehouseCode in (%1)");
    M.Report.DepartmentRights = vtXSCKD;
    M.Statement = [](const TSummaryQuery& q) {
        // The profit is worked out for each line in the innermost select: 200 without tax and a
        // cost of 150 give 50. The rate is left to the sum string, where it divides the sums of a
        // group. As in the sales order, the supplier is the one in wz and the department is the
        // salesman's.
        return QStringLiteral("select VoucherNO,SO_VoucherNO,") + q.Date("SaleDate") +
               ",PartNumber,GoodsName,Specification,description1,description2,unit,encrypt,"
               "description3,ProducingArea,WarehouseCode,PositionCode,customerno,customerName,c_owner,supplierno,"
               "SupplierName,s_owner," +
               q.SumStr + "WorkingNO,Employee,DepartmentNO,DepartmentName,WayOfSale,ShipType," + q.Date("InvoiceDate") +
               ",InvoiceType,InvoiceNO,InvoiceMemo,Operator," + q.Date("OperatDate") + "," + q.Date("KeepingAccountDate") +
               ",Memo,VoucherComment " +
               "from (SELECT tmpxsd.*,bm.DepartmentNO, bm.DepartmentName,person.WorkingNO,person.Name as employee,"
               "wz.Name as GoodsName,wz.Specification,wz.description1,wz.description2,wz.unit,wz.encrypt," +
               kSizes +
               "wz.description3,wz.ProducingArea,customer.CropName as customerName,customer.owner as c_owner,"
               "wz.SupplierNo,gfdw.CropName as SupplierName,gfdw.owner as s_owner "
               "FROM (select xsd.VoucherNO, date(SaleDate) as SaleDate,xsd.No, xsd.PartNumber,"
               "xsd.Quantity,xsd.NoTaxAmount,xsd.Tax,xsd.ActualAmount,xsdhz.saler,"
               "xsd.DA,xsd.CostAmount,xsd.NoTaxAmount-xsd.CostAmount as profit,"
               "xsd.WarehouseCode,xsd.PositionCode,xsdhz.CustomerNO,xsdhz.WayOfSale,xsdhz.ShipType,"
               "xsd.SO_VoucherNO,Operator,date(OperatDate) as OperatDate,date(KeepingAccountDate) as KeepingAccountDate,"
               "xsd.memo,InvoiceDate,InvoiceType,InvoiceNO,InvoiceMemo,xsdhz.Memo as VoucherComment " +
               q.From("xsd", "xsdhz", "xsd.VoucherNO = xsdhz.VoucherNO") + " where " +
               q.Cond +
               ") as tmpxsd "
               "LEFT JOIN customer ON tmpxsd.CustomerNO = customer.CustomerNO "
               "INNER JOIN wz ON tmpxsd.PartNumber = wz.PartNumber "
               "LEFT JOIN person ON tmpxsd.Saler = person.WorkingNO LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
               "LEFT JOIN gfdw ON wz.SupplierNo = gfdw.SupplierNo) vxsd where 1=1";
    };
    M.CreateView = [](bool AOpen) -> TBaseDataViewForm* { return new Tfrmshowsaleflhz(nullptr, AOpen); };
    return M;
}

// --- production --------------------------------------------------------------------------------

// The production order and the out request: their groups after the first four, and the grid's
// tail from the operator on.
void AddPlanGroups(TSummaryMember& M) {
    // Both callers have set four groups before this call, so the goods groups start at position 4.
    // Calling it earlier would shift the positions by which the language list is read.
    AddSummaryGoodsGroups(M.Groups);
    for (const TSummaryGroup& g : {SummaryCol("TimeLimit"), SummaryCol("Operator"), SummaryDateCol("OperatDate"),
                                   SummaryDateCol("KeepingAccountDate"), SummaryCol("Memo"), SummaryCol("VoucherComment")})
        M.Groups.push_back(g);
}

TSummaryMember ProductionOrderMember() {
    TSummaryMember M;
    // b is the alias that q.From gives productionorderhz in the statement below, so the two have
    // to change together.
    Plain(M, vtSCDHD, QStringLiteral("b"));
    M.GroupKey = QStringLiteral("prodGroupFields");
    M.SumKey = QStringLiteral("prodSumFields");
    M.ViewSection = QStringLiteral("frmshowprodflhz");
    M.DefaultSums = {0};
    // The member's own sums stand at 0 to 3 and the sizes at 4 to 7, so the default {0} ticks
    // Quantity alone.
    M.Sums = Sums({{"Quantity", "Quantity"}, {"Amount", "Amount"}, {"InQuantity", "InQuantity"},
                   {"RemainingQuantity", "RemainingQuantity"}});
    // Rows are grouped by the department's number and shown with its name, so two departments of
    // the same name stay separate. PRODDept is not in the outer select; the group clause takes it
    // from vprod.
    M.Groups = {SummaryCol("VoucherNO"), SummaryDateCol("OrderDate"), SummaryCol("PRODDept", {"DepartmentName"}),
                SummaryCol("WayOfProduction")};
    AddPlanGroups(M);
    TColumns& grid = M.Report.Columns;
    grid = {{"VoucherNO", "生产订单编号", 100}, {"OrderDate", "订货日期", 80}, {"DepartmentName", "生产部门", 80},
            {"WayOfProduction", "生产类型", 70}};
    Add(grid, kGoodsGrid);
    Add(grid, {{"Operator", "操作员", 70},        {"OperatDate", "操作日期", 80},      {"KeepingAccountDate", "审核日期", 80},
               {"Memo", "备注", 90},              {"VoucherComment", "单据备注", 90},  {"Quantity", "数量", 70},
               {"Amount", "加工费用", 80},        {"InQuantity", "已生产数量", 70},    {"RemainingQuantity", "待生产数量", 70},
               {"TimeLimit", "时间要求", 80}});
    Add(grid, kSizeGrid);
    M.Report.DateFields = {"OperatDate", "KeepingAccountDate", "OrderDate"};
    // InQuantity and RemainingQuantity can be summed by group but are not in the list for the
    // totals row.
    M.Report.SumFields = {"Quantity", "Amount"};
    M.Report.GoodsTexts = kGoodsTexts;
    M.Statement = [](const TSummaryQuery& q) {
        // The lines have the alias a and the header b. Both have a Memo, so the header's is
        // renamed VoucherComment; under one name, tmpprod would hold the column twice. The LEFT
        // JOIN on bm keeps an order whose PRODDept is not on file, with an empty DepartmentName.
        return QStringLiteral("select VoucherNO,") + q.Date("OrderDate") +
               ",PartNumber,GoodsName,Specification,unit,encrypt,description1,description2,description3,ProducingArea,"
               "DepartmentName,WayOfProduction," +
               q.Date("TimeLimit") + "," + q.SumStr + "Operator," + q.Date("OperatDate") + "," +
               q.Date("KeepingAccountDate") + ",Memo,VoucherComment " +
               "from (SELECT tmpprod.*,bm.DepartmentName,wz.QtyDescMode,wz.encrypt,"
               "wz.Name as GoodsName,wz.Specification,wz.description1,wz.description2," +
               kSizes +
               "wz.description3,wz.ProducingArea,wz.unit "
               "FROM (select a.VoucherNO,date(b.OrderDate) as OrderDate,PRODDept,WayOfProduction,"
               "Operator,date(OperatDate) as OperatDate,date(KeepingAccountDate) as KeepingAccountDate,"
               "a.NO,a.PartNumber,a.Quantity,a.Amount,a.InQuantity,a.RemainingQuantity,a.TimeLimit,a.Memo,"
               "b.Memo as VoucherComment " +
               q.From("productionorder a", "productionorderhz b", "a.VoucherNO = b.VoucherNO") + " where " +
               q.Cond +
               ") as tmpprod "
               "LEFT JOIN bm ON tmpprod.PRODDept = bm.DepartmentNO "
               "INNER JOIN wz ON tmpprod.PartNumber = wz.PartNumber) vprod where 1=1";
    };
    M.CreateView = [](bool AOpen) -> TBaseDataViewForm* { return new TFrmShowPRODFLHZ(nullptr, AOpen); };
    return M;
}

// The out request follows the pattern of the production order, with a customer as its fourth
// group. The customer brings two columns, so the goods block starts one place later in the grid.
TSummaryMember OutRequestMember() {
    TSummaryMember M;
    Plain(M, vtCKSQD, QStringLiteral("b"));
    M.GroupKey = QStringLiteral("outreqGroupFields");
    M.SumKey = QStringLiteral("outreqSumFields");
    M.ViewSection = QStringLiteral("frmshowoutreqflhz");
    M.DefaultSums = {0};
    M.Sums = Sums({{"Quantity", "Quantity"}, {"Amount", "Amount"}, {"OutQuantity", "OutQuantity"},
                   {"RemainingQuantity", "RemainingQuantity"}});
    M.Groups = {SummaryCol("VoucherNO"), SummaryDateCol("OutReqDate"), SummaryCol("OutReqDept", {"DepartmentName"}),
                SummaryCol("CustomerNO", {"CustomerNO", "customerName"})};
    AddPlanGroups(M);
    TColumns& grid = M.Report.Columns;
    grid = {{"VoucherNO", "出库申请单编号", 100}, {"OutReqDate", "申请日期", 80}, {"DepartmentName", "申请部门", 80},
            {"CustomerNO", "客户编号", 70},        {"customerName", "客户名称", 120}};
    Add(grid, kGoodsGrid);
    Add(grid, {{"Operator", "操作员", 70},        {"OperatDate", "操作日期", 80},     {"KeepingAccountDate", "审核日期", 80},
               {"Memo", "备注", 90},              {"VoucherComment", "单据备注", 90}, {"Quantity", "数量", 70},
               {"Amount", "金额", 80},            {"OutQuantity", "已领数量", 70},    {"RemainingQuantity", "剩余数量", 70},
               {"TimeLimit", "时间要求", 80}});
    Add(grid, kSizeGrid);
    M.Report.DateFields = {"OperatDate", "KeepingAccountDate", "OutReqDate"};
    M.Report.SumFields = {"Quantity"};
    M.Report.GoodsTexts = kGoodsTexts;
    M.Report.Partners = {kCustomerMask};
    M.Statement = [](const TSummaryQuery& q) {
        // c_owner is selected beside customerName because kCustomerMask names it, although the
        // grid does not show it. CustomerNO is read from the header b, so the lines of one request
        // share it. The LEFT JOIN keeps a request whose customer is not on file.
        return QStringLiteral("select VoucherNO,") + q.Date("OutReqDate") +
               ",PartNumber,GoodsName,Specification,unit,encrypt,description1,description2,description3,ProducingArea,"
               "DepartmentName,customerno,customerName,c_owner," +
               q.Date("TimeLimit") + "," + q.SumStr + "Operator," + q.Date("OperatDate") + "," +
               q.Date("KeepingAccountDate") + ",Memo,VoucherComment " +
               "from (SELECT tmpoutreq.*,bm.DepartmentName,wz.QtyDescMode,wz.encrypt,"
               "wz.Name as GoodsName,wz.Specification,wz.description1,wz.description2," +
               kSizes +
               "wz.description3,wz.ProducingArea,customer.CropName as customerName,customer.owner as c_owner,wz.unit "
               "FROM (select a.VoucherNO,date(b.OutReqDate) as OutReqDate,OutReqDept,b.CustomerNO,"
               "Operator,date(OperatDate) as OperatDate,date(KeepingAccountDate) as KeepingAccountDate,"
               "a.NO,a.PartNumber,a.Quantity,a.Amount,a.OutQuantity,a.RemainingQuantity,a.TimeLimit,a.Memo,"
               "b.Memo as VoucherComment " +
               q.From("outreq a", "outreqhz b", "a.VoucherNO = b.VoucherNO") + " where " +
               q.Cond +
               ") as tmpoutreq "
               "LEFT JOIN customer ON tmpoutreq.CustomerNO = customer.CustomerNO "
               "LEFT JOIN bm ON tmpoutreq.OutReqDept = bm.DepartmentNO "
               "INNER JOIN wz ON tmpoutreq.PartNumber = wz.PartNumber) voutreq where 1=1";
    };
    M.CreateView = [](bool AOpen) -> TBaseDataViewForm* { return new TFrmShowOutReqFLHZ(nullptr, AOpen); };
    return M;
}

// The summary of job-assignment hours and wages uses neither the shared goods columns nor the size
// sums. Its five groups are listed in full, and VoucherNO is not among them, so rows go by
// production type, date, department, worker or item.
TSummaryMember JobAssignmentMember() {
    TSummaryMember M;
    Plain(M, vtSCPGD, QStringLiteral("b"));
    M.GroupKey = QStringLiteral("scpgGroupFields");
    M.SumKey = QStringLiteral("scpgSumFields");
    M.ViewSection = QStringLiteral("frmshowscpgflhz");
    M.DefaultSums = {0, 1, 2, 3, 4, 5, 6};
    M.Sums = SummarySums({{"InAmount", "InAmount"},
                          {"ManHours", "ManHours"},
                          {"RegularWage", "RegularWage"},
                          {"ManExtraHours", "ManExtraHours"},
                          {"OverTimeWage", "OverTimeWage"},
                          {"quantity", "Quantity"},
                          {"amount", "amount"}});
    M.Groups = {SummaryCol("WayOfProduction"), SummaryDateCol("AssignDate"),
                SummaryCol("DepartmentNO", {"DepartmentNO", "DepartmentName"}), SummaryCol("ProdEE", {"ProdEE", "employee"}),
                SummaryCol("PartNumber", {"PartNumber", "GoodsName", "Specification"})};
    // The totals and shares the presets show, as the ticked sums decide.
    M.MorePresets = [](const QList<int>& ASums) {
        QStringList shown;
        if (ASums.contains(1) || ASums.contains(2)) shown << "SubTotalHours" << "HoursRate";
        if (ASums.contains(2) || ASums.contains(3)) shown << "SubTotalWage" << "WageRate";
        return shown;
    };
    // SubTotalHours, SubTotalWage, HoursRate and WageRate have no entry in M.Sums and so cannot be
    // ticked themselves. The statement delivers them as fixed columns.
    M.Report.Columns = {{"WayOfProduction", "生产方式", 70}, {"AssignDate", "生产日期", 80},
                        {"DepartmentNO", "部门号", 70},      {"DepartmentName", "部门名称", 80},
                        {"ProdEE", "工号", 70},              {"employee", "姓名", 70},
                        {"PartNumber", "物品/工序", 90},     {"GoodsName", "名称", 120},
                        {"Specification", "规格", 90},       {"InAmount", "计件工资", 80},
                        {"ManHours", "正常工时(小时)", 80},  {"RegularWage", "正常工资", 80},
                        {"ManExtraHours", "加班工时(小时)", 80}, {"OverTimeWage", "加班工资", 80},
                        {"SubTotalHours", "总工时(小时)", 80},   {"SubTotalWage", "总工资", 80},
                        {"HoursRate", "工时占比", 70},       {"WageRate", "工资占比", 70},
                        {"Quantity", "加工数量", 70},        {"amount", "加工费用", 80}};
    M.Report.DateFields = {"OperatDate", "KeepingAccountDate", "AssignDate", "StartDate", "EndDate"};
    // The two subtotals have to be listed, because the shares divide by what TotalOf reads under
    // these columns in the totals row. The shares themselves are not added up.
    M.Report.SumFields = {"InAmount", "ManHours",      "RegularWage",  "ManExtraHours", "OverTimeWage",
                          "SubTotalHours", "SubTotalWage", "Quantity", "Amount"};
    M.Report.GoodsTexts = {"GoodsName", "Specification"};
    // The totals of hours and wages hold both their components whatever is ticked (the
    // statement sums them); the shares are worked out against the totals row.
    M.FloatText = [](TSummaryView& AView, const TField& AField, QString& AText) {
        // The wage check comes first and returns at once, so with HideWage set a WageRate is
        // masked and not worked out. It looks for Wage anywhere in the name, which covers
        // RegularWage, OverTimeWage, SubTotalWage and WageRate.
        const QString name = AField.FieldName();
        if (CurrentUser.HideWage && name.contains(QLatin1String("Wage"), Qt::CaseInsensitive)) {
            AText = TBaseDataForm::MaskText;
            return;
        }
        const bool hours = name.compare(QLatin1String("HoursRate"), Qt::CaseInsensitive) == 0;
        if (!hours && name.compare(QLatin1String("WageRate"), Qt::CaseInsensitive) != 0) return;
        const QString part = hours ? QStringLiteral("SubTotalHours") : QStringLiteral("SubTotalWage");
        const double total = AView.TotalOf(part);
        const TField* value = AField.DataSet().FindField(part);
        // TotalOf also gives 0 while the totals row is hidden. In that case the text from the base
        // formatting stays, and nothing is divided by zero.
        if (total == 0 || !value) return;
        // A row of 30 hours under a total of 120 gives 30 / 120 * 100, shown as 25.00.
        AText = QString::asprintf("%.2f", value->AsFloat() / total * 100);
    };
    M.Statement = [](const TSummaryQuery& q) {
        // The shares leave the statement as 0.00 so that the dataset has fields for them, and
        // FloatText replaces the text on display. A line with 8 ManHours and 2 ManExtraHours adds
        // 10 to SubTotalHours. q.From is given StartDate and EndDate, the two dates read from the
        // lines a; the other three come from the header b. Unlike in the other members wz is LEFT
        // joined, so a line whose PartNumber is not in wz stays, with an empty GoodsName.
        return QStringLiteral("select WayOfProduction,") + q.Date("AssignDate") +
               ",ProdEE,employee,DepartmentNO,DepartmentName,PartNumber,GoodsName,Specification,encrypt," + q.SumStr +
               "sum(ManHours+ManExtraHours) as SubTotalHours,sum(RegularWage+OverTimeWage) as SubTotalWage,"
               "Operator," +
               q.Date("OperatDate") + "," + q.Date("KeepingAccountDate") + ",0.00 HoursRate,0.00 WageRate " +
               "from (SELECT tmp.*,person.name as employee,person.DepartmentNO,bm.DepartmentName,"
               "wz.Name as GoodsName,wz.Specification,wz.encrypt "
               "FROM (select b.WayOfProduction,date(b.AssignDate) as AssignDate,a.ProdEE,"
               "b.Operator,date(b.OperatDate) as OperatDate,date(b.KeepingAccountDate) as KeepingAccountDate,"
               "a.PartNumber,a.InAmount,a.ManHours,a.RegularWage,a.ManExtraHours,"
               "a.OverTimeWage,a.quantity,a.amount,a.StartDate,a.EndDate " +
               q.From("scpgd a", "scpgdhz b", "a.VoucherNO = b.VoucherNO", {"StartDate", "EndDate"}) + " where " +
               q.Cond +
               ") as tmp "
               "LEFT JOIN person ON tmp.ProdEE = person.workingno LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
               "LEFT JOIN wz ON tmp.PartNumber = wz.PartNumber) v where 1=1";
    };
    M.CreateView = [](bool AOpen) -> TBaseDataViewForm* { return new TFrmShowSCPGFLHZ(nullptr, AOpen); };
    return M;
}

}  // namespace

// The description is a function-local static, built on the first call and kept until the program
// ends, which the references held by dialogs and views rely on. It reads the constants above, so
// no initialiser of a global in another file may call Member. FormCreate is called in the derived
// constructor, when FMember and ComboBox1 are already set; from a base constructor the virtual
// call would not reach TSummaryDialog's override. The view sets its bare caption here, and
// SetGrouping adds the suffix later.
#define TARVIK_SUMMARY_MEMBER(DIALOG, VIEW, BUILD, DIALOG_CAPTION, VIEW_CAPTION)                   \
    const TSummaryMember& DIALOG::Member() {                                                      \
        static const TSummaryMember member = BUILD();                                             \
        return member;                                                                            \
    }                                                                                             \
    DIALOG::DIALOG(QWidget* parent) : TSummaryDialog(Member(), parent) {                          \
        setWindowTitle(QStringLiteral(DIALOG_CAPTION));                                           \
        FormCreate();                                                                             \
    }                                                                                             \
    VIEW::VIEW(QWidget* parent, bool AOpen) : TSummaryView(DIALOG::Member(), parent, AOpen) {     \
        setWindowTitle(QStringLiteral(VIEW_CAPTION));                                             \
    }

// The dialog class comes first and its view second, and both use the description the named builder
// returns. The builder's CreateView has to make the view class given in the same use. The job
// assignments are the one pair whose dialog and view have different captions.
TARVIK_SUMMARY_MEMBER(TFrmPRFLHZ, TFrmShowPRFLHZ, RequisitionMember, "采购申请自定义分类汇总", "采购申请自定义分类汇总")
TARVIK_SUMMARY_MEMBER(TfrmPurchaseorderflhz, TfrmShowPurchaseorderflhz, PurchaseOrderMember, "采购订货自定义分类汇总",
                      "采购订货自定义分类汇总")
TARVIK_SUMMARY_MEMBER(Tfrmpur_inflhz, Tfrmshowpur_inflhz, PurchaseReceiptMember, "采购入库自定义分类汇总",
                      "采购入库自定义分类汇总")
TARVIK_SUMMARY_MEMBER(Tfrmorderflhz, Tfrmshoworderflhz, SalesOrderMember, "销售订货自定义分类汇总", "销售订货自定义分类汇总")
TARVIK_SUMMARY_MEMBER(Tfrmsaleflhz, Tfrmshowsaleflhz, SalesDeliveryMember, "销售出库自定义分类汇总", "销售出库自定义分类汇总")
TARVIK_SUMMARY_MEMBER(TFrmPRODFLHZ, TFrmShowPRODFLHZ, ProductionOrderMember, "生产订货自定义分类汇总",
                      "生产订货自定义分类汇总")
TARVIK_SUMMARY_MEMBER(TFrmOutReqFLHZ, TFrmShowOutReqFLHZ, OutRequestMember, "出库申请分类汇总", "出库申请分类汇总")
TARVIK_SUMMARY_MEMBER(TFrmSCPGFLHZ, TFrmShowSCPGFLHZ, JobAssignmentMember, "生产派工自定义分类汇总", "生产订单工时分类汇总")

void InstallTradeSummaryReports() {
    // Only factories are handed over here. A dialog is built when its factory is called, and the
    // member's description comes into being with the first dialog or view that needs it. The
    // parent passed to the factory goes on to the dialog's constructor.
    RegisterReportDialog(QStringLiteral("cgsqflhz"), [](QWidget* p) -> QDialog* { return new TFrmPRFLHZ(p); });
    RegisterReportDialog(QStringLiteral("cgdhflhz"), [](QWidget* p) -> QDialog* { return new TfrmPurchaseorderflhz(p); });
    RegisterReportDialog(QStringLiteral("cgrkflhz"), [](QWidget* p) -> QDialog* { return new Tfrmpur_inflhz(p); });
    RegisterReportDialog(QStringLiteral("xsdhflhz"), [](QWidget* p) -> QDialog* { return new Tfrmorderflhz(p); });
    RegisterReportDialog(QStringLiteral("xsckflhz"), [](QWidget* p) -> QDialog* { return new Tfrmsaleflhz(p); });
    RegisterReportDialog(QStringLiteral("scdhflhz"), [](QWidget* p) -> QDialog* { return new TFrmPRODFLHZ(p); });
    RegisterReportDialog(QStringLiteral("scpgflhz"), [](QWidget* p) -> QDialog* { return new TFrmSCPGFLHZ(p); });
    RegisterReportDialog(QStringLiteral("cksqflhz"), [](QWidget* p) -> QDialog* { return new TFrmOutReqFLHZ(p); });
}
