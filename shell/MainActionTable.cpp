// The action vocabulary of the main program in menu order: what each action is called, where
// it sits, and which right of the operator enables it.

#include "shell/ActionRegistry.h"

#include <algorithm>

namespace {

using U = RecUSER;
using G = TMenuGroup;
using C = TPeriodCheck;

// One action written as plain literals, which Build turns into a TActionDesc. The last three
// fields have defaults, so a row states them only when it needs them. As the values are
// positional, a row with a shortcut must also write out Sep and Check, as the F12 row does with
// false and C::None.
struct TRow {
    const char* Name;
    const char* Caption;
    G Menu;
    // These are pointers to members of RecUSER, not values: the table names the rights, and an
    // operator's record is needed to read them. A misspelt right therefore fails to compile.
    std::vector<quint8 RecUSER::*> Rights;  // empty: always
    bool Sep = false;
    C Check = C::None;
    const char* Shortcut = nullptr;
};

// Makes the whole table in two passes: first the rows, in the order written here, then the eight
// navigation entries behind them. Nothing is sorted, so moving a row moves its action in the
// result.
std::vector<TActionDesc> Build() {
    // Several rows may hang on one right: dhhz and drhz both name TransferStockingSummary, and
    // monthsaleroom and dailysale both name MonthSaleroom. A row whose rights are {} is open to
    // every operator unless the loop below singles out its name.
    const std::vector<TRow> rows = {
        // &1 基础资料
        {"Gfdw", "供应商信息", G::jczlsz, {&U::SupplierInfo, &U::SupplierInfoRead}},
        {"customer", "客户信息", G::jczlsz, {&U::CustomerInfo, &U::CustomerInfoRead}},
        {"bmyg", "部门及员工信息", G::jczlsz, {&U::DeptEEInfo, &U::DeptEEInfoRead}, true},
        {"kfwf", "库房及货位信息", G::jczlsz, {&U::WarehouseMaintenance, &U::WarehouseMaintenanceRead}},
        {"wzwf", "物品信息", G::jczlsz, {&U::GoodsInfo, &U::GoodsInfoRead}},
        {"first", "期初库存", G::jczlsz, {&U::FirstStock}, true},
        {"jxcxtkz", "系统开帐(&O)", G::jczlsz, {&U::OpenAccount}},
        {"optinfo", "操作员及权限设置", G::jczlsz, {}, true},
        {"setup", "系统设置", G::jczlsz, {&U::SystemSetup}, true},
        {"AdjustDateTime", "调整业务日期", G::jczlsz, {}, false, C::None, "F12"},
        {"PeriodInfo", "进销存业务期间信息", G::jczlsz, {}, false, C::None, "F11"},
        {"Logout", "重新登录", G::jczlsz, {}, true},
        {"usermanagement", "在线用户管理", G::jczlsz, {}},
        {"exitsystem", "退出(&X)", G::jczlsz, {}, true, C::None, "Alt+X"},
        // &2 单据录入
        {"cgsqd", "采购申请单", G::crkgl, {&U::PRBill}},
        {"cgdhd", "采购订货单", G::crkgl, {&U::POBill}},
        {"cgrkd", "采购入库单", G::crkgl, {&U::PIBill}},
        {"scdhd", "生产订货单", G::crkgl, {&U::PRODBill}},
        {"scpgd", "生产派工单", G::crkgl, {&U::JobAssignBill}},
        {"rkd", "其它入库单", G::crkgl, {&U::DraftInBill}},
        {"cksqd", "其它出库申请单", G::crkgl, {&U::OutReqBill}},
        {"ckd", "其它出库单", G::crkgl, {&U::DraftOutBill}},
        {"quotation", "销售报价单", G::crkgl, {&U::Quotation}},
        {"xsdhd", "销售订货单", G::crkgl, {&U::SOBill}},
        {"xsckd", "销售出库单", G::crkgl, {&U::DraftSellingBill}},
        {"dhd", "调拔单", G::crkgl, {&U::DraftTransferBill}},
        {"cgsqdgl", "采购申请单列表", G::crkgl, {&U::PRManagement}, true},
        {"cgdhdgl", "采购订货单列表", G::crkgl, {&U::POManagement}},
        {"cgrkdgl", "采购入库单列表", G::crkgl, {&U::PIManagement}},
        {"scdhdgl", "生产订货单列表", G::crkgl, {&U::PRODManagement}},
        {"scpgdgl", "生产派工单列表", G::crkgl, {&U::JobAssignManagement}},
        {"rkdgl", "其它入库单列表", G::crkgl, {&U::InBillManagement}},
        {"cksqdgl", "出库申请单列表", G::crkgl, {&U::OutReqManagement}},
        {"ckdgl", "其它出库单列表", G::crkgl, {&U::OutBillManagement}},
        {"quotationgl", "销售报价单列表", G::crkgl, {&U::QuotationManagement}},
        {"xsdhdgl", "销售订货单列表", G::crkgl, {&U::SOManagement}},
        {"xsckdgl", "销售出库单列表", G::crkgl, {&U::SellingBillManagement}},
        {"dhdgl", "调拔单列表", G::crkgl, {&U::TransferBillManagement}},
        // &3 采购分析
        {"cgsqmx", "采购申请明细...", G::cgfx, {&U::PRDetail}},
        {"cgsqhz", "采购申请汇总...", G::cgfx, {&U::PRTotal}},
        {"cgsqflhz", "采购申请自定义分类汇总...", G::cgfx, {&U::cgsqflhz}},
        {"cgdhmx", "采购订货明细", G::cgfx, {&U::PurchaseOrderDetail}, true},
        {"cgdhhz", "采购订货汇总", G::cgfx, {&U::PurchaseOrderTotal}},
        {"cgdhflhz", "采购订货自定义分类汇总...", G::cgfx, {&U::cgdhflhz}},
        {"cgrkmx", "采购入库明细", G::cgfx, {&U::PurchaseInDetail}, true},
        {"cgrkhz", "采购入库汇总", G::cgfx, {&U::PurchaseInTotal}},
        {"cggfwzhz", "采购入库按供应商物品汇总", G::cgfx, {&U::PurchaseInGFWZTotal}},
        {"cgrkflhz", "采购入库自定义分类汇总...", G::cgfx, {&U::cgrkflhz}},
        // &4 生产分析
        {"scdhmx", "生产订货明细", G::scfx, {&U::PRODDetail}},
        {"scdhhz", "生产订货汇总", G::scfx, {&U::PRODTotal}},
        {"scdhflhz", "生产订货自定义分类汇总...", G::scfx, {&U::scdhflhz}},
        {"scpgmx", "生产派工明细", G::scfx, {&U::JobAssignDetail}, true},
        {"scpggstj", "生产派工工时汇总", G::scfx, {&U::JobAssignTotal}},
        {"scpgflhz", "生产派工自定义分类汇总...", G::scfx, {&U::scpgflhz}},
        // &5 库存分析
        {"diykcmx", "移动库存明细帐...", G::kcsjfx, {&U::StockDetail}, false, C::BooksOpened},
        {"kcmx", "库存明细帐...", G::kcsjfx, {&U::StockDetail}, false, C::BooksOpened},
        {"kcfl", "库存分类帐...", G::kcsjfx, {&U::StockBillByClass}, false, C::BooksOpened},
        {"shpmx", "收发明细帐(单物品)...", G::kcsjfx, {&U::InOutDetail}},
        {"shpmx_mult", "收发明细帐(多物品)...", G::kcsjfx, {&U::InOutDetail}, false, C::BooksOpened},
        {"sskc", "实时库存(&A)...", G::kcsjfx, {&U::RealtimeStorage}},
        {"kcslmx", "库存批次数量明细帐...", G::kcsjfx, {&U::StockQuantityDetail}},
        {"klfx", "库存物品库龄分析...", G::kcsjfx, {&U::AgeOfStock}},
        {"rkmx", "入库明细...", G::kcsjfx, {&U::InStockingDetail}, true},
        {"rkhz", "入库按物品汇总...", G::kcsjfx, {&U::InStockingSummary}},
        {"rkflhz", "入库自定义分类汇总...", G::kcsjfx, {&U::rkflhz}},
        {"cksqmx", "出库申请明细...", G::kcsjfx, {&U::OutReqDetail}, true},
        {"cksqhz", "出库申请汇总...", G::kcsjfx, {&U::OutReqTotal}},
        {"cksqflhz", "出库申请分类汇总...", G::kcsjfx, {&U::OutReqflhz}},
        {"ckmx", "出库明细...", G::kcsjfx, {&U::OutStockingDetail}, true},
        {"ckhz", "出库按物品汇总...", G::kcsjfx, {&U::OutStockingSummary}},
        {"grlyhz", "出库按人员汇总(&H)...", G::kcsjfx, {&U::IndividualDrawingSummary}},
        {"bmwzhz", "出库按部门及物品汇总(&J)...", G::kcsjfx, {&U::DivDrawingSummary}},
        {"bmflhz", "出库按类别及部门汇总(&I)...", G::kcsjfx, {&U::DivClassificationSummary}},
        {"ckflhz", "出库自定义分类汇总...", G::kcsjfx, {&U::ckflhz}},
        {"dhhz", "调出汇总...", G::kcsjfx, {&U::TransferStockingSummary}, true},
        {"drhz", "调入汇总...", G::kcsjfx, {&U::TransferStockingSummary}},
        {"dhflhz", "调拔自定义分类汇总...", G::kcsjfx, {&U::dhflhz}},
        {"dhmx", "调拔明细...", G::kcsjfx, {&U::TransferStockingDetail}},
        // &6 销售分析
        {"xsbjmx", "销售报价明细...", G::xsfx, {&U::QuotationDetail}},
        {"xsdhmx", "销售订货明细", G::xsfx, {&U::OrderDetail}, true},
        {"xsdhhz", "销售订货汇总", G::xsfx, {&U::OrderTotal}},
        {"xsdhflhz", "销售订货自定义分类汇总...", G::xsfx, {&U::xsdhflhz}},
        {"xsckmx", "销售出库明细...", G::xsfx, {&U::SellingDetail}, true},
        {"xsckhz", "销售出库汇总...", G::xsfx, {&U::SellingSummary}},
        {"xskfwzhz", "销售出库按客户物品汇总...", G::xsfx, {&U::CusSaleTotal}},
        {"ygxsyj", "员工销售业绩", G::xsfx, {&U::SaleAchievement}},
        {"xsckflhz", "销售出库自定义分类汇总...", G::xsfx, {&U::xsckflhz}},
        {"monthsaleroom", "每月销售额", G::xsfx, {&U::MonthSaleroom}},
        {"dailysale", "每日销售额", G::xsfx, {&U::MonthSaleroom}},
        {"points", "积分明细", G::xsfx, {&U::PointsStatement}},
        // &7 月末处理
        {"genpdb", "盘点表生成...", G::pdgl, {&U::StocktakingBillGenerating}},
        {"pdblr", "盘点表打印及录入", G::pdgl, {&U::StocktakingBillInput}, false, C::StockTakeOpen},
        {"yqmx", "盈亏明细表", G::pdgl, {&U::DetailedProfitAndLossBill}, false, C::StockTakeExists},
        {"yqjz", "盘赢/亏记帐", G::pdgl, {&U::ProfitAndLossJournal}, false, C::StockTakeOpen},
        {"jzxy", "库存结转下月", G::pdgl, {&U::GoToNextMonth}, true, C::CarryOver},
        // 帮助(&H)
        {"About", "关于本系统(&A)", G::help, {}},
        {"LocalHelp", "本地帮助", G::help, {}, true, C::None, "F1"},
        {"update", "在线更新(&U)", G::help, {}, true},
        {"datamanager", "后台数据管理系统", G::help, {}},
        {"uncarryover", "环境恢复", G::help, {}},
        {"exp", "表达式计算器", G::help, {}, false, C::None, "F9"},
        // Outside the main menu
        {"Navigation", "业务导航", G::None, {}},
        {"qqsuport", "在线咨询", G::None, {}},
        {"skypesupport", "在线咨询", G::None, {}},
        {"homepage", "主页", G::None, {}},
        {"email", "邮件反馈", G::None, {}},
        {"EditUndo1", "撤消(&U)", G::None, {}, false, C::None, "Ctrl+Z"},
        {"EditCut1", "剪切(&T)", G::None, {}, false, C::None, "Ctrl+X"},
        {"EditCopy1", "复制(&C)", G::None, {}, false, C::None, "Ctrl+C"},
        {"EditPaste1", "粘贴(&P)", G::None, {}, false, C::None, "Ctrl+V"},
        {"EditSelectAll1", "全部选定(&L)", G::None, {}, false, C::None, "Ctrl+A"},
    };
    std::vector<TActionDesc> table;
    for (const TRow& r : rows) {
        TActionDesc d;
        d.Name = QString::fromLatin1(r.Name);
        // Captions hold Chinese text and must be read as UTF-8, while names and shortcuts are
        // plain ASCII, for which Latin-1 is enough.
        d.Caption = QString::fromUtf8(r.Caption);
        d.Menu = r.Menu;
        d.SeparatorBefore = r.Sep;
        d.Rights = r.Rights;
        // The rule follows from the rights list, so a row cannot state one that contradicts it:
        // Gfdw with its two rights gets Right, Logout with none gets Always.
        d.Rule = r.Rights.empty() ? TRightRule::Always : TRightRule::Right;
        d.Check = r.Check;
        // Without a shortcut the descriptor keeps its default; the test also keeps a null pointer
        // away from the conversion.
        if (r.Shortcut) d.Shortcut = QKeySequence(QString::fromLatin1(r.Shortcut));
        // Both rows have an empty rights list and have just been given Always, so this must stay
        // after the general assignment. A renamed row has to be renamed here too, or it would
        // quietly become open to every operator.
        if (d.Name == QLatin1String("usermanagement") || d.Name == QLatin1String("uncarryover"))
            d.Rule = TRightRule::AdminOnly;
        table.push_back(std::move(d));
    }
    // The navigation page's eight pages, Ctrl+1 … Ctrl+8 in the order of their pages.
    const struct {
        const char* name;
        const char* caption;
        // Chooses the rule of the page: None leaves it open to all, any other group ties it to
        // that group.
        G group;
    } nav[] = {{"nav_jczl", "&1 基础资料", G::None},  {"nav_djlr", "&2 单据录入", G::crkgl},
               {"nav_cgfx", "&3 采购分析", G::cgfx},  {"nav_scfx", "&4 生产分析", G::scfx},
               {"nav_kcfx", "&5 库存分析", G::kcsjfx}, {"nav_xsfx", "&6 销售分析", G::xsfx},
               {"nav_ympd", "&7 月末处理", G::pdgl},   {"nav_xttx", "&8 系统提醒", G::None}};
    // Counts the pages for their shortcuts and starts at 0, because it is raised before use.
    int tag = 0;
    for (const auto& n : nav) {
        TActionDesc d;
        d.Name = QString::fromLatin1(n.name);
        d.Caption = QString::fromUtf8(n.caption);
        // The first and last page carry None and get Always; the six between them get NavGroup.
        // The page nav_jczl is thus open although a top menu jczlsz exists. Menu is not set for
        // these entries, as they belong to the navigation page and not to a menu.
        d.Rule = n.group == G::None ? TRightRule::Always : TRightRule::NavGroup;
        d.NavGroup = n.group;
        // The number comes from the position alone: nav_kcfx is fifth and gets Ctrl+5, which
        // agrees with the "&5" in its caption. An entry put in the middle would shift all later
        // shortcuts, while the captions would keep their old digits.
        d.Shortcut = QKeySequence(QStringLiteral("Ctrl+%1").arg(++tag));
        table.push_back(std::move(d));
    }
    return table;
}

} // namespace

// The table is built on the first call and then kept until the program ends, so callers may hold
// references to its entries. The language guarantees a single construction even if two threads
// make the first call together.
const std::vector<TActionDesc>& MainActionTable() {
    static const std::vector<TActionDesc> table = Build();
    return table;
}

namespace {

// The rights named for a top menu, as the operators know them.
std::vector<quint8 RecUSER::*> NamedTopMenuRights(TMenuGroup AGroup) {
    // These lists are only the starting point; TopMenuRights adds what the rows of the same menu
    // need beyond them. A new action therefore needs no entry here to make its menu appear.
    switch (AGroup) {
    case G::crkgl:
        // Sixteen rights are named. The rows add eight more, the entry and list rights of PR,
        // PROD, JobAssign and OutReq, so TopMenuRights returns 24.
        return {&U::POBill, &U::PIBill, &U::DraftInBill, &U::DraftOutBill, &U::DraftTransferBill, &U::Quotation,
                &U::SOBill, &U::DraftSellingBill, &U::POManagement, &U::PIManagement, &U::InBillManagement,
                &U::OutBillManagement, &U::TransferBillManagement, &U::QuotationManagement, &U::SOManagement,
                &U::SellingBillManagement};
    case G::cgfx:
        // The rows add PRDetail, PRTotal and cgsqflhz, which makes ten.
        return {&U::PurchaseOrderDetail, &U::PurchaseOrderTotal, &U::cgdhflhz, &U::PurchaseInDetail,
                &U::PurchaseInTotal, &U::PurchaseInGFWZTotal, &U::cgrkflhz};
    // The three job-assignment rights come from the rows, which makes six.
    case G::scfx: return {&U::PRODDetail, &U::PRODTotal, &U::scdhflhz};
    case G::kcsjfx:
        // StockBillByClass and the three OutReq rights come from the rows and raise the 17 named
        // here to 21.
        return {&U::StockDetail, &U::InOutDetail, &U::RealtimeStorage, &U::StockQuantityDetail, &U::AgeOfStock,
                &U::InStockingSummary, &U::rkflhz, &U::OutStockingSummary, &U::IndividualDrawingSummary,
                &U::DivDrawingSummary, &U::DivClassificationSummary, &U::ckflhz, &U::TransferStockingSummary,
                &U::dhflhz, &U::InStockingDetail, &U::OutStockingDetail, &U::TransferStockingDetail};
    case G::xsfx:
        // Only PointsStatement is added by the rows.
        return {&U::QuotationDetail, &U::OrderDetail, &U::OrderTotal, &U::xsdhflhz, &U::SellingDetail,
                &U::SellingSummary, &U::CusSaleTotal, &U::SaleAchievement, &U::MonthSaleroom, &U::xsckflhz};
    case G::pdgl:
        // Here the list already covers each row of the menu, so nothing is added.
        return {&U::StocktakingBillGenerating, &U::StocktakingBillInput, &U::DetailedProfitAndLossBill,
                &U::ProfitAndLossJournal, &U::GoToNextMonth};
    case G::None:
    case G::jczlsz:
    case G::help: break;
    }
    // An empty list means that no rights are named for the group, not that nobody may see it.
    return {};
}

} // namespace

// A top menu also shows for the right of any of its own items (the requisition, job-assignment,
// out-request and points entries have rights of their own): an operator who may use an item
// always finds the menu that holds it.
std::vector<quint8 RecUSER::*> TopMenuRights(TMenuGroup AGroup) {
    // Works on its own copy, with the named rights first and the added ones behind them in row
    // order.
    std::vector<quint8 RecUSER::*> rights = NamedTopMenuRights(AGroup);
    // A group without named rights stays empty and the rows are not consulted. Otherwise jczlsz
    // would collect SupplierInfo and others, although it also holds rows that need no right, such
    // as Logout.
    if (rights.empty()) return rights;
    for (const TActionDesc& d : MainActionTable()) {
        if (d.Menu != AGroup) continue;
        // Rows without rights add nothing. The search keeps each right single, also when two rows
        // share it: StockDetail is named already and stands in both diykcmx and kcmx, yet appears
        // once.
        for (quint8 RecUSER::* r : d.Rights)
            if (std::find(rights.begin(), rights.end(), r) == rights.end()) rights.push_back(r);
    }
    return rights;
}

// Gives the fixed identifier of a menu, which unlike the caption holds no display text. None has
// no menu and gives an empty string.
QString TopMenuName(TMenuGroup AGroup) {
    switch (AGroup) {
    case G::jczlsz: return QStringLiteral("jczlsz");
    case G::crkgl: return QStringLiteral("crkgl");
    case G::cgfx: return QStringLiteral("cgfx");
    case G::scfx: return QStringLiteral("scfx");
    case G::kcsjfx: return QStringLiteral("kcsjfx");
    case G::xsfx: return QStringLiteral("xsfx");
    case G::pdgl: return QStringLiteral("pdgl");
    case G::help: return QStringLiteral("help");
    case G::None: break;
    }
    return QString();
}

// The captions of menus 1 to 7 are also written in the navigation entries of Build. A change of
// wording or number must be made in both places to keep menu and page alike.
QString TopMenuCaption(TMenuGroup AGroup) {
    switch (AGroup) {
    case G::jczlsz: return QStringLiteral("&1 基础资料");
    case G::crkgl: return QStringLiteral("&2 单据录入");
    case G::cgfx: return QStringLiteral("&3 采购分析");
    case G::scfx: return QStringLiteral("&4 生产分析");
    case G::kcsjfx: return QStringLiteral("&5 库存分析");
    case G::xsfx: return QStringLiteral("&6 销售分析");
    case G::pdgl: return QStringLiteral("&7 月末处理");
    case G::help: return QStringLiteral("帮助(&H)");
    case G::None: break;
    }
    return QString();
}
