/*
 * Builds the table that describes, for twelve kinds of stored document, their management window:
 * names and captions, head and line tables, select statements, state conditions, date fields,
 * frames, columns and totals. Build assembles the entries with the helpers above it, LineSQL for
 * the line statement and Lines and Spare for the column names, and VoucherGLDescs keeps the result
 * unchanged for the life of the program. VoucherGLDescOf finds an entry in that table by its
 * voucher type. HasReversalDocuments answers from its own switch and does not read the table, so a
 * new kind needs a decision in both places.
 */
#include "documents/framework/VoucherGLDesc.h"

namespace voucher_gl_desc {

using F = TGLFrame;
using P = TGLPartner;
using S = TGLSource;

// ALast is the last index, not a count: Spare(4) gives the five names Reserved0 to Reserved4, and
// a negative value gives an empty list. The statements never name these columns, so they can only
// arrive through the .* of the head or line table.
QStringList Spare(int ALast) {
    QStringList fields;
    for (int i = 0; i <= ALast; ++i) fields << QStringLiteral("Reserved%1").arg(i);
    return fields;
}

// Only the production order appends these four to its head columns. Its statement selects each as
// the constant -0.00, so the query supplies the columns but not their sums. Like kOpen, kDone and
// kInvoiceStates, this list is built during static initialisation and read by Build, so
// VoucherGLDescs must not be called from a static initialiser in another source file, where these
// constants may not exist yet.
const QStringList kHiddenTotals = {"TotalCSize", "TotalBSize", "TotalGrossWeight", "TotalNetWeight"};

// Every line statement: the line table's columns, the goods columns of its part number and the
// line totals of size and weight. Lines whose goods row is missing are not listed.
QString LineSQL(const QString& ATable, const QString& AExtra = {}, const QString& AJoin = {}) {
    // Every %1 becomes the table name, which serves as column prefix, source and join side; the
    // sales order passes it in back-quotes because order is an SQL keyword. AExtra stands before
    // the goods columns and must end in a comma; AJoin follows the join condition and must begin
    // with a space. For pr the text starts "select pr.*,gfdw.CropName SupplierName,wz.Name" and
    // ends with the left join to gfdw, which keeps lines without a supplier. The three-argument
    // arg fills the places in one pass, so a percent sign inside an argument is not taken for a
    // place.
    return QStringLiteral("select %1.*,%2wz.Name,wz.Specification,wz.description1,wz.description2,wz.description3,"
                          "wz.ProducingArea,\n"
                          "  wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.csize*quantity as tcsize,"
                          "wz.bsize*quantity as tbsize,\n"
                          "  wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,wz.Unit,"
                          "wz.encrypt\n"
                          "from %1 inner join wz on %1.PartNumber=wz.PartNumber%3")
        .arg(ATable, AExtra, AJoin);
}

// No, the goods columns, quantity, the kind's own columns, memo, the line totals and the
// spare fields.
QStringList Lines(const QStringList& ABeforeNo, const QStringList& ABeforePart, const QStringList& AOwn,
                  const QStringList& AAfterMemo, int ALastSpare) {
    // The positions depend on the arguments. For stock-in four names come before NO, which lands
    // at index 4; lotNO and ProductionDate are at 5 and 6, PartNumber at 7, Quantity at 19, the
    // kind's own columns at 20 to 23, Memo at 24, the line totals at 25 to 28 and the spare fields
    // at 29 to 33. With both leading lists empty, as for stock-out, NO is at 0 and Quantity at 13.
    // A fixed index therefore does not mean the same column in two kinds.
    QStringList c = ABeforeNo;
    // Stock-in alone passes ABeforeNo. Stock-in and the purchase receipt pass lotNO and
    // ProductionDate as ABeforePart, so these stand beside the part number and not among the
    // kind's own columns.
    c << QStringLiteral("NO") << ABeforePart;
    // PartNumber and Quantity come with the line table's own columns; the names between them are
    // the goods columns LineSQL takes from wz. A goods column added here must be added to LineSQL
    // too, or the list names a field the statement does not return. The reverse is not needed:
    // encrypt is selected but has no place in this list.
    c << QStringList{"PartNumber", "Name", "Specification", "description1", "description2", "description3", "CSize",
                     "BSize", "GrossWeight", "NetWeight", "ProducingArea", "Unit", "Quantity"};
    // The sales order is the one kind with columns after the memo, OutQuantity and
    // RemainingQuantity; the purchase order, for one, puts its InQuantity and RemainingQuantity in
    // AOwn, before the memo. The sales order also adds ProductQty outside this function, so its
    // list does not end with the spare fields.
    c << AOwn << QStringLiteral("Memo") << AAfterMemo;
    // The four totals are the products LineSQL computes, unit size or weight times quantity: a
    // csize of 0.5 and a quantity of 4 give a tcsize of 2. A null size in the goods row gives a
    // null product, not zero. The two places differ in letter case, TCSize here and tcsize in the
    // statement. The last spare index is 34 for the requisition, 69 for the production order, 29
    // for the job assignment and 4 for the other kinds.
    c << QStringList{"TCSize", "TBSize", "TGrossWeight", "TNetWeight"} << Spare(ALastSpare);
    return c;
}

// "offset" is a word the server reserves: it stands in back-quotes.
const QString kOpen = QStringLiteral("KeepingAccountDate is not null and TotalRemainingQty>0 and `offset`=0");
// kOpen and kDone split the documents that have a KeepingAccountDate and `offset` 0 by their
// remaining quantity: 5 is open, 0 and -2 are done. The <= keeps a document with a negative
// remainder from dropping out of both. One without the date, or with a null remainder, matches
// neither. The column names carry no table prefix, so they must be unique among the tables a
// statement joins; in return the same text also fits the production order, whose head table is
// called phz. The job assignment compares TotalQuantity with TotalInQty instead.
const QString kDone = QStringLiteral("KeepingAccountDate is not null and TotalRemainingQty<=0 and `offset`=0");
// The two conditions exclude each other and together cover every document, unposted ones too,
// since only InvoiceDate is tested. Stock-in, stock-out, the purchase receipt and the sales
// delivery use them, the last with UsePoints=1 as a third state that can overlap either. The same
// four entries are the ones that list InvoiceDate among their date fields.
const QStringList kInvoiceStates = {"InvoiceDate is not null", "InvoiceDate is null"};

// An entry's values are matched to TVoucherGLDesc by position, so two neighbours of the same type
// can be swapped without a compile error; check a new entry value by value against an existing
// one. Three flags follow the two table names: the first is true for the five kinds here that have
// reversal documents, the second for the four that use kInvoiceStates. The date lists begin with
// OperatDate and KeepingAccountDate in every entry. The closing value phz is given only by the
// production order and the job assignment, whose statements use that alias for the head table.
std::vector<TVoucherGLDesc> Build() {
    // The head statements use left joins, so a document whose person, department, customer or
    // supplier row is missing is still listed, unlike a line without its goods row. Nine end in
    // "where 1=1", to which a condition can be joined with "and"; those of the requisition,
    // production order and out request have no where, so code that adds a condition must handle
    // both endings. Where TotalCSize and its three companions are selected, they are constants,
    // not sums. The sales delivery computes its profit: 200 without tax and 150 cost give a profit
    // of 50 and a ProfitRate of 25.
    std::vector<TVoucherGLDesc> d;

    // --- stock-in
    d.push_back({vtRKD, "TFrmRkdgl", "TFrmGetRkdgl", "rkdgl", "入库单管理", "请选择入库单", "rkdhz", "rkd", true, true,
                 false,
                 "SELECT rkdhz.*,gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,gfdw.owner,person.DepartmentNO,person.Name,"
                 "0 TotalCSize,0 TotalBSize,0 TotalGrossWeight,0 TotalNetWeight from rkdhz LEFT JOIN person ON "
                 "rkdhz.StockerNO=person.WorkingNO LEFT JOIN gfdw ON rkdhz.SupplierNO=gfdw.SupplierNo where 1=1",
                 LineSQL("rkd"), kInvoiceStates,
                 {"OperatDate", "KeepingAccountDate", "WarehouseInDate", "InvoiceDate"}, 2, 4,
                 {F::Supplier, F::DepartmentEmployee, F::Rkfs}, "DepartmentNO", "StockerNO", "WayOfStock", {},
                 F::Rkfs, F::Rkfs, P::Supplier, P::Supplier, false, P::Supplier,
                 {"TotalQuantity", "TotalAmount", "InvoiceAmount", "TotalCSize", "TotalBSize", "TotalGrossWeight",
                  "TotalNetWeight"},
                 QStringList{"VoucherNO", "WarehouseInDate", "SupplierNO", "CropName", "name", "WayOfStock",
                             "TotalQuantity", "TotalAmount", "Operator", "OperatDate", "KeepingAccountDate", "KAName",
                             "InvoiceDate", "invoicetype", "InvoiceNO", "InvoiceAmount", "InvoiceMemo", "Memo"} +
                     Spare(4),
                 Lines({"MO_VoucherNo", "MO_NO", "JA_VoucherNo", "JA_NO"}, {"lotNO", "ProductionDate"},
                       {"UnitPrice", "Amount", "WarehouseCode", "PositionCode"}, {}, 4),
                 {{"DepartmentNO", S::Department}, {"StockerNO", S::Employee}}, false, false, false, false});

    // --- stock-out
    d.push_back({vtCKD, "TFrmCkdgl", "TFrmGetCkdgl", "ckdgl", "出库单管理", "请选择出库单", "ckdhz", "ckd", true, true,
                 false,
                 "select ckdhz.*,customer.I_CATG_ID I_CUST_CATG,customer.CropName,customer.owner,person.DepartmentNo,"
                 "person.name,0 TotalCSize,0 TotalBSize,0 TotalGrossWeight,0 TotalNetWeight from ckdhz LEFT JOIN "
                 "person ON ckdhz.DrawerNO=person.WorkingNO LEFT JOIN customer ON ckdhz.CustomerNO = "
                 "customer.CustomerNO where 1=1",
                 LineSQL("ckd"), kInvoiceStates,
                 {"OperatDate", "KeepingAccountDate", "WarehouseOutDate", "InvoiceDate"}, 2, 4,
                 {F::Customer, F::DepartmentEmployee, F::Ckfs}, "DepartmentNO", "DrawerNO", "WayOfWarehouseOut", {},
                 F::Ckfs, F::Ckfs, P::Customer, P::Customer, false, P::Customer,
                 {"TotalQuantity", "TotalAmount", "InvoiceAmount", "TotalCSize", "TotalBSize", "TotalGrossWeight",
                  "TotalNetWeight"},
                 QStringList{"VoucherNO", "WarehouseOutDate", "CustomerNO", "CropName", "name", "WayOfWarehouseOut",
                             "TotalQuantity", "TotalAmount", "Operator", "OperatDate", "KeepingAccountDate", "KAName",
                             "InvoiceDate", "invoicetype", "InvoiceNO", "InvoiceAmount", "InvoiceMemo", "Memo"} +
                     Spare(4),
                 Lines({}, {}, {"UnitPrice", "Amount", "WarehouseCode", "PositionCode", "MOVoucherNO"}, {}, 4),
                 {{"DepartmentNO", S::Department}, {"DrawerNO", S::Employee}}, false, false, false, false});

    // --- transfer
    d.push_back({vtDHD, "TFrmDhdgl", "TFrmGetDhdgl", "dhdgl", "调拔单管理", "请选择调货单", "dhdhz", "dhd", true, false,
                 false,
                 "select dhdhz.*,person.name,0 TotalCSize,0 TotalBSize,0 TotalGrossWeight,0 TotalNetWeight from dhdhz "
                 "left join person on dhdhz.TransferistNO=person.WorkingNO where 1=1",
                 LineSQL("dhd"), {}, {"OperatDate", "KeepingAccountDate", "TransferDate"}, 1, 3,
                 {F::Dhfs}, {}, {}, "WayOfTransfer", {}, F::Dhfs, F::Dhfs, P::None, P::None, false, P::None,
                 {"TotalQuantity", "TotalAmount", "TotalCSize", "TotalBSize", "TotalGrossWeight", "TotalNetWeight"},
                 QStringList{"VoucherNO", "TransferDate", "name", "WayOfTransfer", "TotalQuantity", "TotalAmount",
                             "Operator", "OperatDate", "KeepingAccountDate", "KAName", "Memo"} +
                     Spare(4),
                 Lines({}, {}, {"UnitPrice", "Amount", "SourceWarehouse", "SourcePosition", "TargetWarehouse",
                                "TargetPosition"},
                       {}, 4),
                 {}, false, false, false, false});

    // --- purchase order
    d.push_back({vtCGDHD, "TFrmPurchaseOrderGL", "TFrmGetPurchaseOrderGL", "cgdhdgl", "采购订货单管理",
                 "请选择采购订货单", "purchaseorderhz", "purchaseorder", false, false, false,
                 "SELECT purchaseorderhz.*,gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,gfdw.owner,person.Name,"
                 "bm.DepartmentName,0 TotalCSize,0 TotalBSize,0 TotalGrossWeight,0 TotalNetWeight from "
                 "purchaseorderhz LEFT JOIN person ON purchaseorderhz.REPS=person.WorkingNO LEFT JOIN bm ON "
                 "purchaseorderhz.PODepartment = bm.DepartmentNO LEFT JOIN gfdw ON "
                 "purchaseorderhz.SupplierNO=gfdw.SupplierNo where 1=1",
                 LineSQL("purchaseorder"), {kOpen, kDone, "`offset`=1"},
                 {"OperatDate", "KeepingAccountDate", "PODate", "ArrivalsDate"}, 2, 3,
                 {F::Supplier, F::Cglx, F::Dept}, "PODepartment", {}, "POType", {}, F::Cglx, F::Cglx, P::Supplier,
                 P::Supplier, false, P::Supplier,
                 {"TotalQuantity", "TotalInQty", "TotalDA", "TotalRemainingQty", "NoTaxTotalAmount", "TotalTax",
                  "TotalAmount", "TotalCSize", "TotalBSize", "TotalGrossWeight", "TotalNetWeight"},
                 QStringList{"VoucherNo", "ContractNo", "PODate", "ArrivalsDate", "supplierno", "CropName", "Name",
                             "PODepartment", "DepartmentName", "POType", "TotalQuantity", "TotalInQty",
                             "TotalRemainingQty", "Currency", "ExchangeRate", "TotalDA", "NoTaxTotalAmount", "TotalTax",
                             "TotalAmount", "PayType", "DispatchType", "ArrivalsAddr", "KeepingAccountDate", "KAName",
                             "OperatDate", "Operator", "Memo"} +
                     Spare(4),
                 Lines({}, {}, {"TaxRate", "FCNoTaxCostPrice", "TaxCostPrice", "NoTaxCostPrice", "DR", "DA",
                                "NoTaxAmount", "Tax", "ActualAmount", "InQuantity", "RemainingQuantity"},
                       {}, 4),
                 {}, false, false, false, false});

    // --- purchase receipt
    d.push_back({vtCGRKD, "TFrmPur_inGL", "TFrmGetPur_inGL", "cgrkdgl", "采购入库单管理", "请选择采购入库单",
                 "pur_inhz", "pur_in", true, true, true,
                 "SELECT pur_inhz.*,gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,gfdw.owner,Name,DepartmentName,"
                 "0 TotalCSize,0 TotalBSize,0 TotalGrossWeight,0 TotalNetWeight from pur_inhz LEFT JOIN person ON "
                 "pur_inhz.REPS=person.WorkingNO LEFT JOIN bm ON pur_inhz.PODepartment=bm.DepartmentNO LEFT JOIN "
                 "gfdw ON pur_inhz.SupplierNO=gfdw.SupplierNo where 1=1",
                 LineSQL("pur_in"), kInvoiceStates,
                 {"OperatDate", "KeepingAccountDate", "WarehouseInDate", "InvoiceDate"}, 2, 4,
                 {F::Supplier, F::DepartmentEmployee, F::Cglx}, "PODepartment", "REPS",
                 "POType", {}, F::Cglx, F::Cglx, P::Supplier, P::Supplier, false, P::Supplier,
                 {"TotalQuantity", "TotalDA", "NoTaxTotalAmount", "TotalTax", "TotalAmount", "InvoiceAmount",
                  "TotalCSize", "TotalBSize", "TotalGrossWeight", "TotalNetWeight"},
                 QStringList{"VoucherNo", "WarehouseInDate", "SupplierNO", "CropName", "POType", "DepartmentName",
                             "Name", "TotalQuantity", "Currency", "ExchangeRate", "TotalDA", "NoTaxTotalAmount",
                             "TotalTax", "TotalAmount", "KeepingAccountDate", "KAName", "OperatDate", "Operator",
                             "InvoiceDate", "invoicetype", "InvoiceNO", "InvoiceAmount", "InvoiceMemo", "Memo"} +
                     Spare(4),
                 Lines({}, {"lotNO", "ProductionDate"},
                       {"TaxRate", "FCNoTaxCostPrice", "TaxCostPrice", "NoTaxCostPrice", "DR", "DA", "NoTaxAmount",
                        "Tax", "ActualAmount", "WarehouseCode", "PositionCode", "PO_VoucherNo", "PO_NO"},
                       {}, 4),
                 {{"Supplier", S::Supplier}, {"DepartmentNO", S::Department}, {"Buyer", S::Employee},
                  {"POType", S::PurchaseType}},
                 false, false, false, false});

    // --- quotation
    d.push_back({vtQUOTATION, "TFrmQuotationgl", "TFrmGetQuotationgl", "quotationgl", "销售报价单管理",
                 "请选择销售报价单", "quotationhz", "quotation", false, false, false,
                 "select quotationhz.*,customer.I_CATG_ID I_CUST_CATG,customer.CropName,customer.owner,0 TotalCSize,"
                 "0 TotalBSize,0 TotalGrossWeight,0 TotalNetWeight from quotationhz LEFT JOIN customer ON "
                 "quotationhz.CustomerNO = customer.CustomerNO where 1=1",
                 LineSQL("quotation"), {}, {"OperatDate", "KeepingAccountDate", "QuotationDate"}, 1, 2,
                 {F::Customer}, {}, {}, {}, {}, F::Xsfs, F::Xsfs, P::Customer, P::Customer, false, P::None,
                 {"TotalQuantity", "TotalDA", "NoTaxTotalAmount", "TotalTax", "TotalAmount", "TotalCSize",
                  "TotalBSize", "TotalGrossWeight", "TotalNetWeight"},
                 QStringList{"VoucherNo", "QuotationDate", "WayOfSale", "ShipType", "PayType", "DeliveryTerm",
                             "customerno", "CropName", "QuotationContact", "TotalQuantity", "TotalDA",
                             "NoTaxTotalAmount", "TotalTax", "TotalAmount", "Operator", "OperatDate",
                             "KeepingAccountDate", "KAName", "memo"} +
                     Spare(4),
                 Lines({}, {}, {"TaxRate", "SalePrice", "NoTaxSalePrice", "DR", "DA", "NoTaxAmount", "Tax",
                                "ActualAmount"},
                       {}, 4),
                 {}, false, false, false, false});

    // --- sales order
    d.push_back({vtXSDHD, "TFrmOrderGL", "TFrmGetOrderGL", "xsdhdgl", "销售订货单管理", "请选择销售订货单", "orderhz",
                 "`order`", false, false, false,
                 "select orderhz.*,customer.I_CATG_ID I_CUST_CATG,customer.CropName,customer.owner,person.name,"
                 "0 TotalCSize,0 TotalBSize,0 TotalGrossWeight,0 TotalNetWeight from orderhz LEFT JOIN person ON "
                 "orderhz.REPS=person.WorkingNO LEFT JOIN customer ON orderhz.CustomerNO = customer.CustomerNO "
                 "where 1=1",
                 LineSQL("`order`"),
                 {kOpen, kDone,
                  "KeepingAccountDate is not null and TotalRemainingQty>0 and pousedate is null and mousedate is null "
                  "and `offset`=0",
                  "KeepingAccountDate is not null and pousedate is not null and `offset`=0",
                  "KeepingAccountDate is not null and TotalRemainingQty>0 and mousedate is null and pousedate is null "
                  "and `offset`=0",
                  "KeepingAccountDate is not null and mousedate is not null and `offset`=0",
                  "KeepingAccountDate is not null and TotalRemainingQty>0 and `offset`=0 and lockQOH=1", "`offset`=1"},
                 {"OperatDate", "KeepingAccountDate", "OrderDate", "DeliveryDate"}, 2, 3,
                 {F::Customer, F::Xsfs}, {}, {}, "SaleType", {}, F::Xsfs, F::Xsfs, P::Customer, P::Customer, false,
                 P::Customer,
                 {"TotalQuantity", "TotalOutQty", "TotalDA", "TotalRemainingQty", "NoTaxTotalAmount", "TotalTax",
                  "TotalAmount", "TotalCSize", "TotalBSize", "TotalGrossWeight", "TotalNetWeight"},
                 QStringList{"VoucherNo", "ContractNo", "OrderDate", "DeliveryDate", "CustomerNO", "CropName", "name",
                             "SaleType", "TotalQuantity", "TotalOutQty", "TotalRemainingQty", "Currency",
                             "ExchangeRate", "TotalDA", "NoTaxTotalAmount", "TotalTax", "TotalAmount", "DeliveryType",
                             "PayType", "ShipType", "ArrivalsAddr", "Operator", "OperatDate", "KeepingAccountDate",
                             "KAName", "memo"} +
                     Spare(4),
                 Lines({}, {}, {"TaxRate", "FCNoTaxSalePrice", "SaleUnitPrice", "NoTaxSalePrice", "DR", "DA",
                                "NoTaxAmount", "Tax", "ActualAmount"},
                       {"OutQuantity", "RemainingQuantity"}, 4) +
                     QStringList{"ProductQty"},
                 {}, false, true, false, false});

    // --- sales delivery
    d.push_back({vtXSCKD, "TFrmXsdgl", "TFrmGetXsdgl", "xsckdgl", "销售单管理", "请选择销售出库单", "xsdhz", "xsd", true,
                 true, true,
                 "select xsdhz.*,customer.I_CATG_ID I_CUST_CATG,customer.CropName,customer.owner,person.DepartmentNO,"
                 "person.name,(xsdhz.NoTaxTotalAmount-xsdhz.TotalCostAmount)/xsdhz.NoTaxTotalAmount*100 as "
                 "ProfitRate,xsdhz.NoTaxTotalAmount-xsdhz.TotalCostAmount as profit,0 TotalCSize,0 TotalBSize,"
                 "0 TotalGrossWeight,0 TotalNetWeight from xsdhz LEFT JOIN person ON xsdhz.Saler=person.WorkingNO "
                 "LEFT JOIN customer ON xsdhz.CustomerNO = customer.CustomerNO where 1=1",
                 LineSQL("xsd",
                         "(xsd.NoTaxAmount-xsd.CostAmount)/xsd.NoTaxAmount*100 as ProfitRate,"
                         "xsd.NoTaxAmount-xsd.CostAmount as profit,"),
                 kInvoiceStates + QStringList{"xsdhz.UsePoints=1"},
                 {"OperatDate", "KeepingAccountDate", "SaleDate", "InvoiceDate"}, 2, 4,
                 {F::Customer, F::DepartmentEmployee, F::Xsfs, F::Fyfs}, "DepartmentNO", "saler", "WayOfSale",
                 "ShipType", F::Xsfs, F::Fyfs, P::Customer, P::Customer, true, P::Customer,
                 {"TotalQuantity", "TotalDA", "TotalCostAmount", "NoTaxTotalAmount", "profit", "TotalTax",
                  "TotalAmount", "InvoiceAmount"},
                 QStringList{"VoucherNo", "SaleDate", "CustomerNO", "CropName", "name", "WayOfSale", "ShipType",
                             "ArrivalsAddr", "TotalQuantity", "Currency", "ExchangeRate", "TotalDA",
                             "TotalCostAmount", "NoTaxTotalAmount", "profit", "ProfitRate", "TotalTax", "TotalAmount",
                             "Operator", "OperatDate", "KeepingAccountDate", "KAName", "InvoiceDate", "InvoiceType",
                             "InvoiceNO", "InvoiceAmount", "InvoiceMemo", "memo"} +
                     Spare(4),
                 Lines({}, {}, {"TaxRate", "FCNoTaxSalePrice", "SalePrice", "NoTaxSalePrice", "DR", "DA",
                                "NoTaxAmount", "Tax", "ActualAmount", "CostPrice", "CostAmount", "profit", "ProfitRate",
                                "WarehouseCode", "PositionCode", "SO_VoucherNo", "SO_NO"},
                       {}, 4),
                 {{"DepartmentNO", S::Department}, {"saler", S::Employee}}, false, false, false, false});

    // --- purchase requisition
    d.push_back({vtCGSQD, "TFrmPRGL", "TFrmGetPRGL", "cgsqdgl", "采购申请单管理", "请选择采购申请单", "prhz", "pr",
                 false, false, false,
                 "SELECT prhz.*,person.DepartmentNO,person.Name from prhz LEFT JOIN person ON "
                 "prhz.Applicant=person.WorkingNO",
                 LineSQL("pr", "gfdw.CropName SupplierName,", " left join gfdw on pr.SupplierNO=gfdw.SupplierNO"),
                 {"KeepingAccountDate is not null and usedate is null and `offset`=0",
                  "KeepingAccountDate is not null and usedate is not null and `offset`=0", "`offset`=1"},
                 {"OperatDate", "KeepingAccountDate", "PRDate"}, 2, 3, {F::DepartmentEmployee, F::Sqlx},
                 "DepartmentNO", "Applicant", "PrType", {}, F::Sqlx, F::Sqlx, P::None, P::None, false, P::None,
                 {"TotalQuantity"},
                 QStringList{"VoucherNo", "PRDate", "Name", "PrType", "TotalQuantity", "KeepingAccountDate", "KAName",
                             "OperatDate", "Operator", "Memo"} +
                     Spare(4),
                 Lines({}, {}, {"InCharge", "TimeLimit", "SupplierNO", "SupplierName"}, {}, 34),
                 {{"DepartmentNO", S::Department}, {"Applicant", S::Employee}}, false, false, false, false});

    // --- production order
    d.push_back({vtSCDHD, "TFrmPRODGL", "TFrmGetPRODGL", "scdhdgl", "生产订单管理", "请选择生产订单",
                 "productionorderhz", "productionorder", false, false, false,
                 "SELECT phz.*,bm.DepartmentName,-0.00 TotalCSize,-0.00 TotalBSize,-0.00 TotalGrossWeight,"
                 "-0.00 TotalNetWeight from productionorderhz phz LEFT JOIN bm ON phz.PRODDept=bm.DepartmentNO",
                 LineSQL("productionorder"),
                 {"KeepingAccountDate is not null and TotalInQty=0 and `offset`=0",
                  "KeepingAccountDate is not null and TotalInQty>0 and TotalRemainingQty>0 and `offset`=0", kDone,
                  "`offset`=1"},
                 {"OperatDate", "KeepingAccountDate", "OrderDate"}, 2, 3, {F::Dept, F::Sclx}, "PRODDept", {},
                 "WayOfProduction", {}, F::Sclx, F::Sclx, P::None, P::None, false, P::None,
                 {"TotalQuantity", "TotalManHours", "TotalRegularWage", "TotalManExtraHours", "TotalOverTimeWage",
                  "SubTotalHours", "SubTotalWage", "TotalInQty", "TotalAmount", "TotalRemainingQty", "TotalCSize",
                  "TotalBSize", "TotalGrossWeight", "TotalNetWeight"},
                 QStringList{"VoucherNo", "PVoucherNo", "OrderDate", "WayOfProduction", "DepartmentName",
                             "TotalQuantity", "TotalAmount", "TotalManHours", "TotalRegularWage", "TotalManExtraHours",
                             "TotalOverTimeWage", "SubTotalHours", "SubTotalWage", "TotalInQty", "TotalRemainingQty",
                             "KeepingAccountDate", "KAName", "OperatDate", "Operator", "Memo"} +
                     kHiddenTotals + Spare(4),
                 Lines({}, {}, {"UnitPrice", "Amount", "InQuantity", "RemainingQuantity", "TimeLimit", "StartDate"}, {},
                       69),
                 {}, true, false, false, false, "phz"});

    // --- out request
    d.push_back({vtCKSQD, "TFrmOutReqGL", "TFrmGetOutReqGL", "cksqdgl", "领料申请单管理", "请选择领料申请单",
                 "outreqhz", "outreq", false, false, false,
                 "SELECT outreqhz.*,customer.I_CATG_ID I_CUST_CATG,customer.CropName,customer.owner,"
                 "bm.DepartmentName from outreqhz LEFT JOIN bm ON outreqhz.OutReqDept=bm.DepartmentNO LEFT JOIN "
                 "customer ON outreqhz.CustomerNO = customer.CustomerNO",
                 LineSQL("outreq"),
                 {kOpen, kDone, "KeepingAccountDate is not null and TotalRemainingQty>0 and `offset`=0 and lockQOH=1",
                  "`offset`=1"},
                 {"OperatDate", "KeepingAccountDate", "OutReqDate"}, 2, 3, {F::DepartmentOnly, F::Customer},
                 "OutReqDept", {}, {}, {}, F::Sclx, F::Sclx, P::Customer, P::Customer, false, P::Customer,
                 {"TotalQuantity", "TotalOutQty", "TotalAmount", "TotalRemainingQty"},
                 QStringList{"VoucherNo", "OutReqDate", "DepartmentName", "CustomerNO", "CropName", "TotalQuantity",
                             "TotalAmount", "TotalOutQty", "TotalRemainingQty", "KeepingAccountDate", "KAName",
                             "OperatDate", "Operator", "Memo"} +
                     Spare(4),
                 Lines({}, {}, {"UnitPrice", "Amount", "TimeLimit", "OutQuantity", "RemainingQuantity", "MO_VoucherNo"},
                       {}, 4),
                 {{"DepartmentNO", S::Department, false}}, false, false, false, true});

    // --- job assignment
    d.push_back({vtSCPGD, "TFrmSCPGDGL", "TFrmGetScpgdGL", "scpgdgl", "生产派工单管理", "请选择生产派工单",
                 "scpgdhz", "scpgd", false, false, false,
                 "SELECT phz.*,bm.DepartmentName,phz.TotalManHours+phz.TotalManExtraHours as SubTotalHours,"
                 "phz.TotalRegularWage+phz.TotalOverTimeWage as SubTotalWage,0 TotalCSize,0 TotalBSize,"
                 "0 TotalGrossWeight,0 TotalNetWeight from scpgdhz phz LEFT JOIN bm ON phz.PRODDept=bm.DepartmentNO "
                 "where 1=1",
                 LineSQL("scpgd"),
                 {"KeepingAccountDate is not null and TotalInQty=0 and `offset`=0",
                  "KeepingAccountDate is not null and TotalInQty>0 and TotalQuantity>TotalInQty and `offset`=0",
                  "KeepingAccountDate is not null and TotalQuantity<=TotalInQty and `offset`=0", "`offset`=1"},
                 {"OperatDate", "KeepingAccountDate", "AssignDate"}, 2, 3, {F::Dept, F::Sclx}, "PRODDept", {},
                 "WayOfProduction", {}, F::Sclx, F::Sclx, P::None, P::None, false, P::None,
                 {"TotalInAmount", "TotalInQty", "TotalQuantity", "TotalManHours", "TotalRegularWage",
                  "TotalManExtraHours", "TotalOverTimeWage", "SubTotalHours", "SubTotalWage", "TotalAmount",
                  "TotalCSize", "TotalBSize", "TotalGrossWeight", "TotalNetWeight"},
                 QStringList{"VoucherNo", "AssignDate", "WayOfProduction", "DepartmentName", "TotalQuantity",
                             "TotalAmount", "TotalInQty", "TotalInAmount", "TotalManHours", "TotalRegularWage",
                             "TotalManExtraHours", "TotalOverTimeWage", "SubTotalHours", "SubTotalWage",
                             "KeepingAccountDate", "KAName", "OperatDate", "Operator", "Memo"} +
                     Spare(4),
                 Lines({}, {}, {"UnitPrice", "Amount", "StartDate", "EndDate", "InQuantity", "InAmount", "ProdEE",
                                "ManHours", "RegularHourWage", "RegularWage", "ManExtraHours", "OverTimeHourWage",
                                "OverTimeWage"},
                       {}, 29),
                 {}, false, false, true, false, "phz"});
    // Each type stands in the list once; a second entry for a type would never be found, as
    // VoucherGLDescOf stops at the first match. State conditions within an entry need not exclude
    // each other: the sales order's lockQOH=1 state is a part of kOpen, and its third and fifth
    // states hold the same tests in another order, each followed by the state where pousedate or
    // mousedate is set. The job assignment's statement adds up SubTotalHours and SubTotalWage
    // itself: 40 normal and 8 extra hours give 48, and a null part makes the sum null.
    return d;
}

} // namespace voucher_gl_desc

// The table is built on the first call, and the language guarantees that simultaneous first calls
// build it only once. It is const and does not grow afterwards, so references to it, and the
// pointers VoucherGLDescOf returns, stay valid while the program runs.
const std::vector<TVoucherGLDesc>& VoucherGLDescs() {
    static const std::vector<TVoucherGLDesc> descs = voucher_gl_desc::Build();
    return descs;
}

// Searches the table from the front. The result points into the shared table, so the caller must
// not delete it. It is null for a type that has no entry, which the caller has to test before use.
const TVoucherGLDesc* VoucherGLDescOf(TVoucherType AType) {
    // The loop variable has to be a reference: the address returned is then that of the stored
    // entry, while a copy would be gone once the function returns.
    for (const TVoucherGLDesc& d : VoucherGLDescs())
        if (d.Type == AType) return &d;
    return nullptr;
}

// Seven types answer false: the orders, the requests, the quotation and the job assignment. Of the
// kinds in the table this leaves stock-in, stock-out, transfer, purchase receipt and sales
// delivery with true, the same five whose entries have true as the first flag after the table
// names. The two are written separately, so a change to one does not reach the other.
bool HasReversalDocuments(TVoucherType AType) {
    switch (AType) {
    case vtCGDHD: case vtXSDHD: case vtQUOTATION: case vtCKSQD: case vtCGSQD: case vtSCDHD: case vtSCPGD:
        return false;
    // A type not named above counts as having reversal documents, even if the table has no entry
    // for it. A new kind without them must be added to the cases above.
    default:
        return true;
    }
}
