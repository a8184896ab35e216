/*
 * Describes the operators' rights as fixed tables and builds from them the SQL text that reads,
 * adds and changes rows of the table `user`. The box table is the common thread: the list query,
 * the insert and the update walk it in the same order, so a right is identified by its position
 * there. RowValues turns a row into column and value pairs, which the insert and the update then
 * arrange in their own syntax. The query for a single operator's rights takes its columns from
 * UserRightColumns instead. Nothing here runs a statement; the functions return text or references
 * to the tables.
 */
#include "shell/UserRights.h"

#include "datamodule/RecUSER.h"
#include "foundation/common/SqlText.h"

namespace {

using P = TRightPlace;

// Backticks are needed because some column names, such as No-Profit and No-INV, contain a hyphen,
// which MySQL would otherwise read as a subtraction. A backtick inside the name is not doubled, so
// pass only fixed column names, not typed text.
QString Quoted(const QString& AColumn) { return QLatin1Char('`') + AColumn + QLatin1Char('`'); }

// Seventeen significant digits let any finite double be read back unchanged, at the price of
// visible rounding digits: 1500 gives 1500, but 0.1 gives 0.10000000000000001. QString::number
// ignores the locale, so the decimal sign is a point and cannot be mistaken for the comma between
// SQL values.
QString Number(double AValue) { return QString::number(AValue, 'g', 17); }

} // namespace

// The order is part of the data: the number in each entry of UserRightBoxes is an index into this
// list, counted from 0. The purchase analysis boxes carry 3 and so belong to gbcgfx, the posting
// rights carry 8 and belong to gbKeepingAccounts. Inserting or moving a group means renumbering
// the boxes.
const std::vector<TUserRightGroup>& UserRightGroups() {
    static const std::vector<TUserRightGroup> groups = {
        {"gbjczl", "基础资料设置(&D)", 0},
        {"gbLimits", "", 0},
        {"gbVoucher", "单据录入管理(&I)", 1},
        {"gbcgfx", "采购数据分析", 2},
        {"gbxsfx", "销售数据分析", 2},
        {"gbscfx", "生产分析", 2},
        {"gbkcfx", "库存数据分析(&K)", 3},
        {"gbympd", "月末处理(&P)", 4},
        {"gbKeepingAccounts", "", 4},
    };
    return groups;
}

const std::vector<TUserRightBox>& UserRightBoxes() {
    static const std::vector<TUserRightBox> boxes = {
        // Master data: read box left, write box right.
        {"SupplierInfoRead", "读", 0, P::PairRead},
        {"SupplierInfo", "写 供应商信息", 0, P::PairWrite},
        {"CustomerInfoRead", "读", 0, P::PairRead},
        {"CustomerInfo", "写 客户信息", 0, P::PairWrite},
        {"DeptEEInfoRead", "读", 0, P::PairRead},
        {"DeptEEInfo", "写 部门及员工信息", 0, P::PairWrite},
        {"WarehouseMaintenanceRead", "读", 0, P::PairRead},
        {"WarehouseMaintenance", "写 库房及货位信息", 0, P::PairWrite},
        {"GoodsInfoRead", "读", 0, P::PairRead},
        {"GoodsInfo", "写 物品信息", 0, P::PairWrite},
        {"FirstStock", "期初库存", 0, P::Line},
        {"OpenAccount", "进销存系统开帐", 0, P::Line},
        {"SystemSetup", "系统设置", 0, P::Line},
        // Restrictions and special permissions.
        {"HideEncryptGoods", "隐藏加密物品", 1, P::Line},
        {"HidePrice", "隐藏进价", 1, P::Line},
        {"HideSellingPrice", "隐藏售价", 1, P::Line},
        {"NoReportDesign", "禁止报表设计", 1, P::Line},
        {"CannotPrint", "禁止打印", 1, P::Line},
        {"NoEditAfterPrint", "打印后禁止修改", 1, P::Line},
        {"NoDuplicatePrint", "禁止重复打印单据", 1, P::Line},
        {"NoImporting", "禁止导入", 1, P::Line},
        {"NoExporting", "禁止导出", 1, P::Line},
        {"PrintAfterKA", "记帐后才能打印", 1, P::Line},
        {"No-Profit", "禁止产生负利润", 1, P::Line},
        {"MoreThanOrder", "允许超额引用销售/采购/生产订单", 1, P::Line},
        {"NoLessLowerLimt", "禁止低于库存下限", 1, P::Line},
        {"No-INV", "禁止产生负库存", 1, P::Line},
        {"EditSelf", "只能查看/编辑自己录入的单据", 1, P::Line},
        {"ViewSelfSupplier", "只能查看/编辑自己录入的供应商", 1, P::Line},
        {"ViewSelfCustomer", "只能查看/编辑自己录入的客户", 1, P::Line},
        {"NoOffSet", "禁止红冲", 1, P::Line},
        {"NoDelVoucher", "禁止删除单据", 1, P::Line},
        {"Invoice", "开票", 1, P::Line},
        {"NoEditSalePrice", "禁止修改销售价", 1, P::Line},
        {"NoEditCostPrice", "禁止修改进价", 1, P::Line},
        {"NoEditDR", "禁止修改折扣", 1, P::Line},
        {"HideWage", "隐藏工资", 1, P::Line},
        // Drafting, then list (management) rights.
        {"PRBill", "采购申请单编制", 2, P::Line},
        {"POBill", "采购订货单编制", 2, P::Line},
        {"PIBill", "采购入库单编制", 2, P::Line},
        {"PRODBill", "生产订货单编制", 2, P::Line},
        {"JobAssignBill", "生产派工单编制", 2, P::Line},
        {"DraftInBill", "其它入库单编制", 2, P::Line},
        {"OutReqBill", "出库申请单编制", 2, P::Line},
        {"DraftOutBill", "其它出库单编制", 2, P::Line},
        {"Quotation", "销售报价单编制", 2, P::Line},
        {"SOBill", "销售订货单编制", 2, P::Line},
        {"DraftSellingBill", "销售出库单编制", 2, P::Line},
        {"DraftTransferBill", "调拔单编制", 2, P::Line},
        {"PRManagement", "采购申请单管理", 2, P::Line},
        {"POManagement", "采购订货单管理", 2, P::Line},
        {"PIManagement", "采购入库单管理", 2, P::Line},
        {"PRODManagement", "生产订货单管理", 2, P::Line},
        {"JobAssignManagement", "生产派工单管理", 2, P::Line},
        {"InBillManagement", "其它入库单管理", 2, P::Line},
        {"OutReqManagement", "出库申请单管理", 2, P::Line},
        {"OutBillManagement", "其它出库单管理", 2, P::Line},
        {"QuotationManagement", "销售报价单管理", 2, P::Line},
        {"SOManagement", "销售订货单管理", 2, P::Line},
        {"SellingBillManagement", "销售出库单管理", 2, P::Line},
        {"TransferBillManagement", "调拔单管理", 2, P::Line},
        // Purchase analysis.
        {"PRDetail", "采购申请明细", 3, P::Line},
        {"PRTotal", "采购申请汇总", 3, P::Line},
        {"cgsqflhz", "采购申请分类汇总", 3, P::Line},
        {"PurchaseOrderDetail", "采购订货明细", 3, P::Line},
        {"PurchaseOrderTotal", "采购订货汇总", 3, P::Line},
        {"cgdhflhz", "采购订货分类汇总", 3, P::Line},
        {"PurchaseInDetail", "采购入库明细", 3, P::Line},
        {"PurchaseInTotal", "采购入库汇总", 3, P::Line},
        {"PurchaseInGFWZTotal", "采购入库按供方物品汇总", 3, P::Line},
        {"cgrkflhz", "采购入库分类汇总", 3, P::Line},
        // Sales analysis.
        {"QuotationDetail", "销售报价明细", 4, P::Line},
        {"OrderDetail", "销售订货明细", 4, P::Line},
        {"OrderTotal", "销售订货汇总", 4, P::Line},
        {"xsdhflhz", "销售订货分类汇总", 4, P::Line},
        {"SellingDetail", "销售出库明细", 4, P::Line},
        {"SellingSummary", "销售出库汇总", 4, P::Line},
        {"CusSaleTotal", "客户销售汇总", 4, P::Line},
        {"SaleAchievement", "员工销售业绩", 4, P::Line},
        {"MonthSaleroom", "每月销售额 ", 4, P::Line},
        {"xsckflhz", "销售出库分类汇总", 4, P::Line},
        {"PointsStatement", "积分明细", 4, P::Line},
        // Production analysis.
        {"PRODDetail", "生产订货明细", 5, P::Line},
        {"PRODTotal", "生产订货汇总", 5, P::Line},
        {"scdhflhz", "生产订货分类汇总", 5, P::Line},
        {"JobAssignDetail", "生产派工明细", 5, P::Line},
        {"JobAssignTotal", "生产派工工时汇总", 5, P::Line},
        {"scpgflhz", "生产派工分类汇总", 5, P::Line},
        // Stock analysis.
        {"StockDetail", "库存明细帐", 6, P::Line},
        {"StockBillByClass", "库存分类帐", 6, P::Line},
        {"InOutDetail", "收发明细帐", 6, P::Line},
        {"RealtimeStorage", "实时库存", 6, P::Line},
        {"StockQuantityDetail", "库存批次数量明细帐", 6, P::Line},
        {"AgeOfStock", "库存物品库龄分析", 6, P::Line},
        {"InStockingSummary", "入库汇总", 6, P::Line},
        {"rkflhz", "入库分类汇总", 6, P::Line},
        {"OutReqTotal", "出库申请汇总", 6, P::Line},
        {"OutReqflhz", "出库申请分类汇总", 6, P::Line},
        {"OutStockingSummary", "出库汇总", 6, P::Line},
        {"IndividualDrawingSummary", "出库按人员汇总", 6, P::Line},
        {"DivDrawingSummary", "出库按部门及物资汇总", 6, P::Line},
        {"DivClassificationSummary", "出库按部门及类别汇总", 6, P::Line},
        {"ckflhz", "出库分类汇总", 6, P::Line},
        {"TransferStockingSummary", "调拔汇总", 6, P::Line},
        {"dhflhz", "调拔分类汇总", 6, P::Line},
        {"OutReqDetail", "出库申请明细", 6, P::Line},
        {"OutStockingDetail", "出库明细", 6, P::Line},
        {"InStockingDetail", "入库明细", 6, P::Line},
        {"TransferStockingDetail", "调拔明细", 6, P::Line},
        // Month end.
        {"StocktakingBillGenerating", "盘点表生成", 7, P::Line},
        {"StocktakingBillInput", "盘点表打印及录入", 7, P::Line},
        {"DetailedProfitAndLossBill", "盈亏明细表", 7, P::Line},
        {"ProfitAndLossJournal", "盘盈(亏)记帐", 7, P::Line},
        {"GoToNextMonth", "结转下月", 7, P::Line},
        // Posting rights.
        {"KeepingAccountsOfPRBill", "采购申请单记帐", 8, P::Line},
        {"KeepingAccountsOfPOBill", "采购订货单记帐", 8, P::Line},
        {"KeepingAccountsOfPIBill", "采购入库单记帐", 8, P::Line},
        {"KeepingAccountsOfPRODBill", "生产订货单记帐", 8, P::Line},
        {"KeepingAccountsOfJobAssignBill", "生产派工单记帐", 8, P::Line},
        {"KeepingAccountsOfInBill", "入库单记帐", 8, P::Line},
        {"KeepingAccountsOfOutReqBill", "出库申请单记帐", 8, P::Line},
        {"KeepingAccountsOfOutBill", "出库单记帐", 8, P::Line},
        {"KeepingAccountsOfQuotation", "销售报价单记帐", 8, P::Line},
        {"KeepingAccountsOfSOBill", "销售订货单记帐", 8, P::Line},
        {"KeepingAccountsOfSBill", "销售出库单记帐", 8, P::Line},
        {"KeepingAccountsOfTransferBill", "调拔单记帐", 8, P::Line},
    };
    return boxes;
}

// Replaces the hyphen, which is not allowed in a C++ identifier: No-INV gives chkNo_INV. The
// result is a name for the box only; SQL needs the unchanged Column.
QString RightBoxName(const TUserRightBox& ABox) {
    return QStringLiteral("chk") + QString::fromLatin1(ABox.Column).replace(QLatin1Char('-'), QLatin1Char('_'));
}

// The names are spelled as in UserRightBoxes, hyphen included, so they compare with Column and not
// with the result of RightBoxName. LogManage is the exception without a box; RowValues handles it
// through ClearLogManage.
const QStringList& SelectAllClearedColumns() {
    static const QStringList columns = {
        "HidePrice",        "HideSellingPrice", "NoDelVoucher",     "EditSelf",        "CannotPrint",
        "NoImporting",      "NoExporting",      "PrintAfterKA",     "NoEditAfterPrint", "ViewSelfSupplier",
        "ViewSelfCustomer", "HideEncryptGoods", "LogManage",        "No-Profit",       "NoLessLowerLimt",
        "MoreThanOrder",    "NoReportDesign",   "NoEditSalePrice",  "NoEditCostPrice", "NoEditDR",
    };
    return columns;
}

// The result has five leading columns, then one per box in table order, so box i is found at
// column 5 + i: SupplierInfoRead at 5, SupplierInfo at 6. A new leading column shifts that offset
// for a reader that goes by position.
QString UserListSQL() {
    // The password is only compared on the server, so the list learns whether one is set without
    // fetching the stored value.
    QStringList columns = {Quoted("UserName"), Quoted("ID"), QStringLiteral("`PassWord`<>\"\" as `HasPassWord`"),
                           Quoted("POLimit"), Quoted("HideProhibited")};
    for (const TUserRightBox& box : UserRightBoxes()) columns << Quoted(QString::fromLatin1(box.Column));
    return QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from `user` order by `ID`");
}

namespace {

// Column and value pairs of a row, in one fixed order.
std::vector<std::pair<QString, QString>> RowValues(const TUserRow& ARow) {
    // Insert and update share these pairs, so a column added here reaches both statements.
    // UserName, POLimit, HideProhibited and the boxes are present in every case; PassWord and
    // LogManage depend on the row. The ID is not among them.
    std::vector<std::pair<QString, QString>> values;
    values.emplace_back(Quoted("UserName"), QLatin1Char('"') + EscapeSQLStr(ARow.UserName) + QLatin1Char('"'));
    // An unset hash leaves the column out altogether, so an update keeps the stored password
    // instead of overwriting it.
    if (ARow.PassWordHash)
        values.emplace_back(Quoted("PassWord"), QLatin1Char('"') + EscapeSQLStr(*ARow.PassWordHash) + QLatin1Char('"'));
    values.emplace_back(Quoted("POLimit"), Number(ARow.POLimit));
    values.emplace_back(Quoted("HideProhibited"), QString::number(ARow.HideProhibited ? 1 : 0));
    const auto& boxes = UserRightBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Rights may be shorter than the box table; positions beyond its end count as not granted.
        // With Rights holding true and false, SupplierInfoRead becomes 1, SupplierInfo 0 and the
        // remaining boxes 0. On an update this also withdraws rights the row had before, so fill
        // the whole vector to keep them.
        const int value = i < ARow.Rights.size() && ARow.Rights[i] ? 1 : 0;
        values.emplace_back(Quoted(QString::fromLatin1(boxes[i].Column)), QString::number(value));
    }
    // LogManage is only ever written as 0. Without the flag the column is not mentioned, and an
    // update leaves its value alone.
    if (ARow.ClearLogManage) values.emplace_back(Quoted("LogManage"), QStringLiteral("0"));
    return values;
}

} // namespace

// The ID is not named in the statement, so the database has to supply it.
QString UserInsertSQL(const TUserRow& ARow) {
    QStringList names, values;
    // Both lists grow in the same pass, which keeps the n-th value under the n-th name.
    for (const auto& [name, value] : RowValues(ARow)) {
        names << name;
        values << value;
    }
    return QStringLiteral("insert into `user` (") + names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
           values.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Rewrites the name, the limit and all box columns, not just what changed, so ARow must describe
// the complete operator. The ID only selects the row; when no row has it, the statement changes
// nothing.
QString UserUpdateSQL(int AID, const TUserRow& ARow) {
    QStringList sets;
    for (const auto& [name, value] : RowValues(ARow)) sets << name + QLatin1Char('=') + value;
    return QStringLiteral("update `user` set ") + sets.join(QLatin1Char(',')) + QStringLiteral(" where `ID`=") +
           QString::number(AID);
}

// Reads one operator's row: POLimit at column 0, then the entries of UserRightColumns from column
// 1 on. That is a different table from UserRightBoxes, so positions from UserListSQL do not apply
// here. An unknown ID yields an empty result, not an error.
QString UserRightRowSQL(int AID) {
    QStringList columns = {Quoted("POLimit")};
    for (const TUserRightColumn& c : UserRightColumns()) columns << Quoted(QString::fromLatin1(c.Column));
    return QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from `user` where `ID`=") +
           QString::number(AID);
}
