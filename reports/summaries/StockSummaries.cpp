// The stock-in, stock-out and transfer members of the classified summaries, as descriptions.

#include "reports/summaries/StockSummaries.h"
#include "reports/summaries/TradeSummaries.h"

#include "foundation/common/DBSettings.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/ReportTargets.h"

namespace stock_summaries {

// A group position of one column, or of a date column grouped by day, month or year.
TSummaryGroup Col(const QString& AExpr, const QStringList& AColumns = {}) {
    // The expression carries its own trailing comma so that chosen positions can be strung
    // together. Without AColumns the expression is also the grid column: Col("Memo") gives "Memo,"
    // and the column Memo, while Col("StockerNO", {"Employee"}) gives "StockerNO," and the column
    // Employee.
    return {{AExpr + QLatin1Char(',')}, AColumns.isEmpty() ? QStringList{AExpr} : AColumns};
}
TSummaryGroup DateCol(const QString& AField) {
    // The three texts stand in the order day, month, year. For 2024-05-17 they group by
    // 2024-05-17, by 2024-05 (the first seven characters) and by 2024. The grid column is the same
    // for all three.
    return {{QStringLiteral("date(%1),").arg(AField), QStringLiteral("left(%1,7),").arg(AField),
             QStringLiteral("year(%1),").arg(AField)},
            {AField}};
}

// Grouping by the goods code brings all of these columns along, since the code settles the other
// texts.
const QStringList kGoodsColumns = {"PartNumber",   "GoodsName",    "Specification", "description1",
                                   "description2", "description3", "ProducingArea", "Unit"};

// The goods code and the goods' own texts, positions 4 to 10 of a stock-in (2 to 8 of the others).
void AddGoodsGroups(std::vector<TSummaryGroup>& AGroups) {
    // The order of these calls fixes the positions, so a member has to add its own leading groups
    // before calling this and the rest afterwards.
    AGroups.push_back(Col("PartNumber", kGoodsColumns));
    // Each text is also a position of its own, so goods with different codes but the same
    // specification, for example, can be totalled together.
    for (const char* c : {"GoodsName", "Specification", "description1", "description2", "description3", "ProducingArea"})
        AGroups.push_back(Col(QLatin1String(c)));
}

// The sum positions all three members share.
std::vector<TSummarySum> StockSums() {
    // The list order gives the positions: counted from 0, Quantity is 0, Amount 1 and the four
    // size and weight totals 2 to 5.
    std::vector<TSummarySum> sums;
    const std::pair<const char*, const char*> columns[] = {{"Quantity", "Quantity"}, {"Amount", "Amount"},
                                                           {"tcsize", "TCSize"},     {"tbsize", "TBSize"},
                                                           {"tgrossweight", "TGrossWeight"},
                                                           {"tnetweight", "TNetWeight"}};
    // Both texts yield a field of the same name, for instance "sum(Quantity) as Quantity," and "0
    // as Quantity,", so the field is in the result whichever of them is used. Each ends in a comma
    // because the statements put a plain column straight after the sums.
    for (const auto& [expr, column] : columns)
        sums.push_back({QStringLiteral("sum(%1) as %1,").arg(QLatin1String(expr)),
                        QStringLiteral("0 as %1,").arg(QLatin1String(expr)), QLatin1String(column)});
    return sums;
}

// These come last in each member's grid. The keys match the column names in StockSums, so a sum
// added there needs its column here as well.
const std::vector<TReportColumn> kSumColumns = {{"Quantity", "数量", 70},   {"Amount", "金额", 80},
                                                {"TCSize", "体积", 60},     {"TBSize", "运输体积", 60},
                                                {"TGrossWeight", "毛重", 60}, {"TNetWeight", "净重", 60}};

// The goods columns stand in the same order in all three grids, with the same keys as
// kGoodsColumns. A key changed in one list has to be changed in the other.
const std::vector<TReportColumn> kGoodsGrid = {{"PartNumber", "物品代码", 90},  {"GoodsName", "名称", 120},
                                               {"Specification", "规格", 90},   {"description1", "型号1", 70},
                                               {"description2", "型号2", 70},   {"description3", "型号3", 70},
                                               {"ProducingArea", "产地", 70},   {"Unit", "单位", 40}};

QString ReversalCond(const char* AHeader) {
    // Leaves out both halves of a reversal. If B carries A's number in offsetedvoucherno, B fails
    // the first test and A is found by the subquery. The test inside the subquery also removes
    // nulls, and it has to: a single null in a NOT IN list would make the condition true for no
    // row. The text begins with "and", so it can only follow another condition.
    return QStringLiteral(" and (offsetedvoucherno is null or offsetedvoucherno=\"\") and %1.voucherno not in "
                          "(select offsetedvoucherno from %1 where offsetedvoucherno<>\"\")")
        .arg(QLatin1String(AHeader));
}

// What every member masks and totals; the department rights of the kind ATYPE on its header.
void AddStockRules(TSummaryMember& M, const char* AHeader, TVoucherType AType) {
    // A member calls this first and then sets or replaces what differs. Called later, it would
    // overwrite the member's own rights and reversal condition, as the transfers have.
    M.SumKey = QStringLiteral("stockinSumFields");
    // Counted from 0, place 1 in the StockSums list is Amount; keep this in mind when that list is
    // reordered.
    M.DefaultSums = {1};
    M.Sums = StockSums();
    M.Report.HeaderTable = QLatin1String(AHeader);
    M.Report.SumFields = {"Quantity", "Amount"};
    // Only the amount depends on the price right here; quantities, sizes and weights are not
    // listed as money.
    M.Report.Money = {{"Amount", &RecUSER::HidePrice}};
    M.Report.GoodsTexts = {"GoodsName", "Specification", "description1", "description2", "description3",
                           "ProducingArea"};
    // The condition names the header table itself, so it must be built from the same AHeader that
    // the member's statement reads.
    M.ReversalCond = ReversalCond(AHeader);
    // The lines' warehouses, and the departments of the document's stocker, drawer or
    // transferist, as the kind's list keeps its documents.
    M.Report.RightsCondition = QStringLiteral("WarehouseCode in (%1)");
    M.Report.DepartmentRights = AType;
}

// Appends at the end, so the order of the calls is the order of the columns on screen.
void AddColumns(std::vector<TReportColumn>& AGrid, const std::vector<TReportColumn>& AMore) {
    AGrid.insert(AGrid.end(), AMore.begin(), AMore.end());
}

TSummaryMember StockInMember() {
    TSummaryMember M;
    // Sets the shared rules before anything of this member's own, and ties the department rights
    // to the stock-in kind.
    AddStockRules(M, "rkdhz", vtRKD);
    M.GroupKey = QStringLiteral("stockinGroupFields");
    M.ViewSection = QStringLiteral("frmshowrkflhz");
    // Four positions come before the goods here, as only a stock-in has the lot and the production
    // date; the other two members have two.
    M.Groups = {Col("VoucherNO"), Col("LotNO"), DateCol("ProductionDate"), DateCol("WarehouseInDate")};
    AddGoodsGroups(M.Groups);
    // Where a number and a name belong together, the number is grouped and the name shown. Two
    // stockers with the same name therefore stay two rows. StockerNO is not in the outer select,
    // but tmprkd.* carries it into vrkd, where it can be grouped.
    for (const TSummaryGroup& g :
         {Col("WarehouseCode"), Col("PositionCode"), Col("DepartmentNO", {"DepartmentNO", "DepartmentName"}),
          Col("StockerNO", {"Employee"}), Col("WayOfStock"), Col("supplierno", {"supplierno", "CropName"}),
          DateCol("InvoiceDate"), Col("InvoiceNO"), Col("InvoiceType", {"invoicetype"}), Col("InvoiceMemo"),
          Col("Operator"), DateCol("OperatDate"), DateCol("KeepingAccountDate"), Col("Memo"), Col("VoucherComment")})
        M.Groups.push_back(g);
    std::vector<TReportColumn>& grid = M.Report.Columns;
    // The keys have to be spelled like the column names given in the groups above, as with
    // invoicetype in lower case.
    grid = {{"VoucherNO", "入库单编号", 100}, {"LotNO", "批次", 80}, {"ProductionDate", "生产日期", 80},
            {"WarehouseInDate", "入库日期", 80}};
    AddColumns(grid, kGoodsGrid);
    AddColumns(grid, {{"WarehouseCode", "库房代码", 90},    {"PositionCode", "货位代码", 90},
                      {"DepartmentNO", "部门号", 60},       {"DepartmentName", "部门名", 80},
                      {"Employee", "入库人", 70},           {"WayOfStock", "入库方式", 70},
                      {"supplierno", "供应商编号", 70},     {"CropName", "供应商名称", 120},
                      {"InvoiceDate", "开票日期", 80},      {"InvoiceNO", "票号", 80},
                      {"invoicetype", "发票类型", 70},      {"InvoiceMemo", "发票备注", 90},
                      {"Operator", "操作员", 70},           {"OperatDate", "操作日期", 80},
                      {"KeepingAccountDate", "记帐日期", 80}, {"Memo", "备注", 90},
                      {"VoucherComment", "单据备注", 90}});
    AddColumns(grid, kSumColumns);
    // The first two dates are common to the three members; the third is the document's own date.
    M.Report.DateFields = {"OperatDate", "KeepingAccountDate", "WarehouseInDate"};
    // The owner is in the select for this mask alone and has no grid column, so it must not be
    // dropped from the statement.
    M.Report.Partners = {{"CropName", "owner", "SupplierNO", &RecUSER::ViewSelfSupplier}};
    M.Statement = [](const TSummaryQuery& q) {
        // With itemssuppliers 1 the supplier is the stock-in document's, else the goods'.
        const bool own = itemssuppliers == 1;
        // Exactly one of s1 and s2 is filled, so vrkd has a single supplierno. With itemssuppliers
        // 1 the inner select takes rkdhz.supplierno and gfdw is joined on tmprkd; with 0 the
        // middle select takes wz.SupplierNo and gfdw is joined on wz. The three have to change
        // together: both filled would give the column twice, neither would leave it missing. The
        // setting is read when the statement is built, not when the member is cached.
        const QString s1 = own ? QString() : QStringLiteral("wz.SupplierNo,");
        const QString s2 = own ? QStringLiteral("rkdhz.supplierno,") : QString();
        const QString s3 = own ? QStringLiteral("tmprkd") : QStringLiteral("wz");
        // Three layers: the innermost reads the lines and headers under q.Cond, the middle one
        // adds names and the products per line, and the outer one picks the dates and sums. q.Cond
        // stands before the joins, so it can only use line and header columns, not a department or
        // goods text. SumStr has no comma after it and must end in its own. The closing "where
        // 1=1" lets further conditions or a grouping be appended.
        return QStringLiteral("select VoucherNO,LotNO,") + q.Date("ProductionDate") + "," + q.Date("WarehouseInDate") +
               ",PartNumber,GoodsName,Specification,description1,description2,description3,ProducingArea,Unit,encrypt," +
               q.SumStr + "WarehouseCode,PositionCode,DepartmentNO,DepartmentName,Employee,WayOfStock," +
               q.Date("InvoiceDate") + ",InvoiceType,InvoiceNO,InvoiceMemo,supplierno,CropName,owner,Operator," +
               q.Date("OperatDate") + "," + q.Date("KeepingAccountDate") + ",Memo,VoucherComment " +
               "from (SELECT tmprkd.*,bm.DepartmentNO, bm.DepartmentName,"
               "person.Name AS Employee,wz.Name as GoodsName, wz.Specification,wz.unit,"
               "wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,"
               "wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,"
               "wz.description1,wz.description2,wz.description3,wz.ProducingArea,wz.encrypt," +
               s1 + "gfdw.CropName,gfdw.owner " +
               "FROM (select rkd.VoucherNO, rkd.LotNO,ProductionDate,date(WarehouseInDate) as WarehouseInDate,"
               "rkdhz.WayOfStock, rkd.PartNumber,rkd.Quantity," +
               s2 +
               "rkd.PositionCode,rkd.Memo,rkdhz.StockerNO,rkd.Amount,rkd.WarehouseCode,"
               "InvoiceDate,InvoiceType,InvoiceNO,InvoiceMemo,"
               "Operator,date(OperatDate) as OperatDate,date(KeepingAccountDate) as KeepingAccountDate,"
               "rkdhz.Memo as VoucherComment " +
               q.From("rkd", "rkdhz", "rkd.VoucherNO = rkdhz.VoucherNO") + " where " +
               q.Cond +
               ") as tmprkd "
               "LEFT JOIN person ON tmprkd.StockerNO = person.WorkingNO "
               "LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
               "INNER JOIN wz ON tmprkd.PartNumber = wz.PartNumber LEFT JOIN gfdw ON " +
               s3 + ".SupplierNo = gfdw.SupplierNo) vrkd where 1=1";
    };
    // The view is made without a parent, so whoever calls this takes charge of it. The lambda runs
    // only after the member is complete; that matters because the view's constructor asks for the
    // same static member.
    M.CreateView = [](bool AOpen) -> TBaseDataViewForm* { return new Tfrmshowrkflhz(nullptr, AOpen); };
    return M;
}

TSummaryMember StockOutMember() {
    TSummaryMember M;
    // The stock-out kind goes with its header table: HeaderTable and the reversal subquery both
    // use ckdhz.
    AddStockRules(M, "ckdhz", vtCKD);
    M.GroupKey = QStringLiteral("stockoutGroupFields");
    M.ViewSection = QStringLiteral("frmshowckflhz");
    // With two leading groups the goods code is position 2, counted from 0, and not 4 as in the
    // stock-in.
    M.Groups = {Col("VoucherNO"), DateCol("WarehouseOutDate")};
    AddGoodsGroups(M.Groups);
    // DrawerNO and CustomerNO are grouped by number but shown with the name, so customers of the
    // same name are not merged. Both numbers reach vckd through tmpckd.*.
    for (const TSummaryGroup& g :
         {Col("WarehouseCode"), Col("PositionCode"), Col("DepartmentNO", {"DepartmentNO", "DepartmentName"}),
          Col("DrawerNO", {"Employee"}), Col("WayOfWarehouseOut"), Col("CustomerNO", {"CustomerNO", "customerName"}),
          Col("supplierno", {"supplierno", "SupplierName"}), DateCol("InvoiceDate"), Col("InvoiceNO"),
          Col("InvoiceType", {"invoicetype"}), Col("InvoiceMemo"), Col("Operator"), DateCol("OperatDate"),
          DateCol("KeepingAccountDate"), Col("Memo"), Col("VoucherComment")})
        M.Groups.push_back(g);
    std::vector<TReportColumn>& grid = M.Report.Columns;
    grid = {{"VoucherNO", "出库单编号", 100}, {"WarehouseOutDate", "出库日期", 80}};
    AddColumns(grid, kGoodsGrid);
    // Customer and supplier each have a number and a name column here; the names are the aliases
    // customerName and SupplierName, as both tables call theirs CropName.
    AddColumns(grid, {{"WarehouseCode", "库房代码", 90},    {"PositionCode", "货位代码", 90},
                      {"DepartmentNO", "部门号", 60},       {"DepartmentName", "部门名称", 80},
                      {"Employee", "出库人", 70},           {"WayOfWarehouseOut", "出库方式", 70},
                      {"CustomerNO", "客户编号", 70},       {"customerName", "客户名称", 120},
                      {"supplierno", "供应商编号", 70},     {"SupplierName", "供应商名称", 120},
                      {"InvoiceDate", "开票日期", 80},      {"InvoiceNO", "票号", 80},
                      {"invoicetype", "发票类型", 70},      {"InvoiceMemo", "发票备注", 90},
                      {"Operator", "操作员", 70},           {"OperatDate", "操作日期", 80},
                      {"KeepingAccountDate", "记帐日期", 80}, {"Memo", "备注", 90},
                      {"VoucherComment", "单据备注", 90}});
    AddColumns(grid, kSumColumns);
    M.Report.DateFields = {"OperatDate", "KeepingAccountDate", "WarehouseOutDate"};
    // Two partners are masked independently, each by its own right and its own owner field:
    // s_owner for the supplier and c_owner for the customer.
    M.Report.Partners = {{"SupplierName", "s_owner", "SupplierNO", &RecUSER::ViewSelfSupplier},
                         {"customerName", "c_owner", "CustomerNO", &RecUSER::ViewSelfCustomer}};
    M.Statement = [](const TSummaryQuery& q) {
        // Layered like the stock-in statement, but the supplier is the goods' whatever
        // itemssuppliers says. customer and gfdw both have CropName and owner, so each is renamed
        // in the middle select; without the aliases the names would collide. A stock-out without a
        // customer stays, thanks to the left join, while a line without a goods record drops out.
        // The header dates are cut to the day in the innermost select, so times of one day do not
        // split a group.
        return QStringLiteral("select VoucherNO,") + q.Date("WarehouseOutDate") +
               ",PartNumber,GoodsName,Specification,description1,description2,description3,ProducingArea,unit,encrypt," +
               q.SumStr +
               "WarehouseCode,PositionCode,DepartmentNO,DepartmentName,Employee,WayOfWarehouseOut,"
               "customerno,customerName,c_owner,supplierno,SupplierName,s_owner," +
               q.Date("InvoiceDate") + ",InvoiceType,InvoiceNO,InvoiceMemo,Operator," + q.Date("OperatDate") + "," +
               q.Date("KeepingAccountDate") + ",Memo,VoucherComment " +
               "from (SELECT tmpckd.*,bm.DepartmentNO, bm.DepartmentName,person.Name as employee,"
               "wz.Name as GoodsName,wz.Specification,wz.description1,wz.description2,wz.description3,wz.unit,wz.encrypt,"
               "wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,"
               "wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,"
               "wz.ProducingArea,customer.CropName as customerName,customer.owner as c_owner,"
               "wz.SupplierNo,gfdw.CropName as SupplierName,gfdw.owner as s_owner "
               "FROM (select ckd.VoucherNO, date(WarehouseOutDate) as WarehouseOutDate,ckdhz.WayOfWarehouseOut,"
               "ckd.PartNumber,"
               "ckd.Quantity,ckd.Amount, ckd.WarehouseCode, ckd.PositionCode,ckdhz.CustomerNO,"
               "ckdhz.DrawerNO,Operator,date(OperatDate) as OperatDate,date(KeepingAccountDate) as KeepingAccountDate,"
               "InvoiceDate,InvoiceType,InvoiceNO,InvoiceMemo,ckd.Memo,ckdhz.Memo as VoucherComment " +
               q.From("ckd", "ckdhz", "ckd.voucherno = ckdhz.voucherno") + " where " +
               q.Cond +
               ") as tmpckd "
               "LEFT JOIN customer ON tmpckd.CustomerNO = customer.CustomerNO "
               "INNER JOIN wz ON tmpckd.PartNumber = wz.PartNumber "
               "LEFT JOIN person ON tmpckd.DrawerNO = person.WorkingNO "
               "LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
               "LEFT JOIN gfdw ON wz.SupplierNo = gfdw.SupplierNo) vckd where 1=1";
    };
    // As with the stock-in, the window has no parent and belongs to the caller.
    M.CreateView = [](bool AOpen) -> TBaseDataViewForm* { return new Tfrmshowckflhz(nullptr, AOpen); };
    return M;
}

TSummaryMember TransferMember() {
    TSummaryMember M;
    // The rules are set first because two of them, the reversal condition and the warehouse
    // rights, are replaced further down.
    AddStockRules(M, "dhdhz", vtDHD);
    M.GroupKey = QStringLiteral("stockmoveGroupFields");
    M.ViewSection = QStringLiteral("frmshowdhflhz");
    M.Groups = {Col("VoucherNO"), DateCol("TransferDate")};
    AddGoodsGroups(M.Groups);
    // A transfer has two places, so warehouse and position appear once for each side. Grouping by
    // SourceWarehouse alone totals what left it, whatever the target.
    for (const TSummaryGroup& g :
         {Col("SourceWarehouse"), Col("SourcePosition"), Col("TargetWarehouse"), Col("TargetPosition"),
          Col("DepartmentNO", {"DepartmentNO", "DepartmentName"}), Col("TransferistNO", {"Employee"}),
          Col("WayOfTransfer"), Col("supplierno", {"supplierno", "SupplierName"}), Col("Operator"),
          DateCol("OperatDate"), DateCol("KeepingAccountDate"), Col("Memo"), Col("VoucherComment")})
        M.Groups.push_back(g);
    std::vector<TReportColumn>& grid = M.Report.Columns;
    grid = {{"VoucherNO", "调货单编号", 100}, {"TransferDate", "调货日期", 80}};
    AddColumns(grid, kGoodsGrid);
    // The supplier is shown as SupplierName, the name ExtraMask below tests for; renaming the
    // column would switch the mask off.
    AddColumns(grid, {{"SourceWarehouse", "源库房", 90},    {"SourcePosition", "源货位", 90},
                      {"TargetWarehouse", "调往库房", 90},  {"TargetPosition", "调往货位", 90},
                      {"DepartmentNO", "部门号", 60},       {"DepartmentName", "部门名称", 80},
                      {"Employee", "调货人", 70},           {"supplierno", "供应商编号", 70},
                      {"SupplierName", "供应商名称", 120},  {"WayOfTransfer", "调货方式", 70},
                      {"Operator", "操作员", 70},           {"OperatDate", "操作日期", 80},
                      {"KeepingAccountDate", "记帐日期", 80}, {"Memo", "备注", 90},
                      {"VoucherComment", "单据备注", 90}});
    AddColumns(grid, kSumColumns);
    M.Report.DateFields = {"OperatDate", "KeepingAccountDate", "TransferDate"};
    // The transfer window has no reversal button: both documents of a pair are counted.
    M.Report.ReversalButton = false;
    // AddStockRules has already filled this, so it has to be emptied here. A transfer of 5 and its
    // reversal therefore both enter the sums.
    M.ReversalCond.clear();
    // A transfer is seen when either of its warehouses may be read.
    M.Report.RightsCondition = QStringLiteral("((SourceWarehouse in (%1)) or (TargetWarehouse in (%1)))");
    // Replaces the supplier's text for users limited to their own suppliers. It returns true when
    // AText was changed and false when the text stays as it is.
    M.ExtraMask = [](const QString& AField, const tarvik::data::TDataSet& ARow, QString& AText) {
        if (!CurrentUser.ViewSelfSupplier || AField.compare(QLatin1String("SupplierName"), Qt::CaseInsensitive) != 0)
            return false;
        const tarvik::data::TField* owner = ARow.FindField(QStringLiteral("owner"));
        // A missing or null owner counts as empty text, so a supplier without an owner is masked
        // as well for any user who has a name. The statement must keep selecting owner, or such a
        // user would see no supplier name at all.
        const QString o = owner && !owner->IsNull() ? owner->AsString() : QString();
        // Letter case is ignored: owner "u1" matches user "U1" and the name stays, while owner
        // "u2" gives ***.
        if (o.compare(CurrentUser.UserName, Qt::CaseInsensitive) == 0) return false;
        AText = QStringLiteral("***");
        return true;
    };
    M.Statement = [](const TSummaryQuery& q) {
        // tmpdhd exposes SourceWarehouse and TargetWarehouse and no WarehouseCode, which is why
        // the shared rights condition is replaced above. Supplier and owner come from the goods'
        // record through gfdw; with no customer in this statement, owner needs no alias. Person,
        // department and supplier are left joins, so a transfer without them still counts.
        return QStringLiteral("select VoucherNO,") + q.Date("TransferDate") +
               ",PartNumber,GoodsName,Specification,unit,encrypt,description1,description2,description3,ProducingArea," +
               q.SumStr +
               "SourceWarehouse,SourcePosition,TargetWarehouse,TargetPosition,DepartmentNO,"
               "DepartmentName,Employee,WayOfTransfer,supplierno,SupplierName,owner,Operator," +
               q.Date("OperatDate") + "," + q.Date("KeepingAccountDate") + ",Memo,VoucherComment " +
               "from (SELECT tmpdhd.*,bm.DepartmentNO, bm.DepartmentName,person.Name as employee,"
               "wz.Name as GoodsName,wz.ProducingArea,wz.Specification,wz.description1,wz.unit,wz.encrypt,"
               "wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.csize*quantity as tcsize,wz.bsize*quantity as tbsize,"
               "wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity as tnetweight,"
               "wz.description2,wz.description3,wz.SupplierNo, gfdw.CropName as SupplierName,gfdw.owner "
               "FROM (SELECT dhd.VoucherNO, date(TransferDate) as TransferDate, dhdhz.WayOfTransfer, dhd.NO,"
               "dhd.PartNumber, dhd.Quantity,dhdhz.TransferistNO,"
               "dhd.Amount, dhd.SourceWarehouse, dhd.TargetWarehouse,"
               "dhd.SourcePosition, dhd.TargetPosition,Operator,date(OperatDate) as OperatDate,"
               "date(KeepingAccountDate) as KeepingAccountDate,"
               "dhd.Memo,dhdhz.Memo as VoucherComment " +
               q.From("dhd", "dhdhz", "dhd.VoucherNO = dhdhz.VoucherNO") + " where " +
               q.Cond +
               ") as tmpdhd "
               "INNER JOIN wz ON tmpdhd.PartNumber = wz.PartNumber "
               "LEFT JOIN person ON tmpdhd.TransferistNO = person.WorkingNO "
               "LEFT JOIN bm ON person.DepartmentNO = bm.DepartmentNO "
               "LEFT JOIN gfdw ON wz.SupplierNo = gfdw.SupplierNo) vdhd where 1=1";
    };
    M.CreateView = [](bool AOpen) -> TBaseDataViewForm* { return new Tfrmshowdhflhz(nullptr, AOpen); };
    return M;
}

} // namespace stock_summaries

const TSummaryMember& Tfrmrkflhz::Member() {
    // One description serves both the dialog and the view. It is built on the first call, from
    // lists in this file that must already exist, so it must not be requested during another
    // file's static initialisation.
    static const TSummaryMember member = stock_summaries::StockInMember();
    return member;
}
const TSummaryMember& Tfrmckflhz::Member() {
    // Shared in the same way by Tfrmckflhz and Tfrmshowckflhz; being const, neither can alter it
    // for the other.
    static const TSummaryMember member = stock_summaries::StockOutMember();
    return member;
}
const TSummaryMember& Tfrmdhflhz::Member() {
    static const TSummaryMember member = stock_summaries::TransferMember();
    return member;
}

Tfrmrkflhz::Tfrmrkflhz(QWidget* parent) : TSummaryDialog(Member(), parent) {
    setWindowTitle(QStringLiteral("入库自定义分类汇总"));
    // FormCreate is called from this constructor's body, after the base has received its member
    // and the title is set.
    FormCreate();
}
Tfrmckflhz::Tfrmckflhz(QWidget* parent) : TSummaryDialog(Member(), parent) {
    setWindowTitle(QStringLiteral("出库自定义分类汇总"));
    FormCreate();
}
Tfrmdhflhz::Tfrmdhflhz(QWidget* parent) : TSummaryDialog(Member(), parent) {
    setWindowTitle(QStringLiteral("调拔自定义分类汇总"));
    FormCreate();
}

// The view takes the dialog's member instead of building its own, so the groups chosen and the
// columns shown rest on the same lists.
Tfrmshowrkflhz::Tfrmshowrkflhz(QWidget* parent, bool AOpen) : TSummaryView(Tfrmrkflhz::Member(), parent, AOpen) {
    setWindowTitle(QStringLiteral("入库自定义分类汇总"));
}
Tfrmshowckflhz::Tfrmshowckflhz(QWidget* parent, bool AOpen) : TSummaryView(Tfrmckflhz::Member(), parent, AOpen) {
    setWindowTitle(QStringLiteral("出库自定义分类汇总"));
}
Tfrmshowdhflhz::Tfrmshowdhflhz(QWidget* parent, bool AOpen) : TSummaryView(Tfrmdhflhz::Member(), parent, AOpen) {
    setWindowTitle(QStringLiteral("调拔自定义分类汇总"));
}

void InstallSummaryReports() {
    // The trade summaries are registered from here too, so one call to this function installs both
    // sets.
    InstallTradeSummaryReports();
    // Each call creates a new dialog under the given parent and returns it without showing it. The
    // key has to match the one used to open the report.
    RegisterReportDialog(QStringLiteral("rkflhz"), [](QWidget* p) -> QDialog* { return new Tfrmrkflhz(p); });
    RegisterReportDialog(QStringLiteral("ckflhz"), [](QWidget* p) -> QDialog* { return new Tfrmckflhz(p); });
    RegisterReportDialog(QStringLiteral("dhflhz"), [](QWidget* p) -> QDialog* { return new Tfrmdhflhz(p); });
}
