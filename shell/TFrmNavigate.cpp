/*
 * Shows the program's actions as shortcuts on tabs, with a clickable flow diagram of the documents
 * and a tab of counts read from the database. Static tables tie each shortcut, flow button and
 * reminder row to an action name; FillTab turns the shortcuts into list entries that carry a code,
 * and RunItem leads the code back to the action, which the main window executes. FFilled marks the
 * list tabs already filled, so a change of rights, operator or language must go through
 * LanguageChanged, which clears it. The reminder counts are computed when their tab comes into
 * view and are kept until their cells are emptied.
 */
#include "shell/TFrmNavigate.h"

#include "datamodule/DM.h"
#include "datamodule/DMPeriodBounds.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TMdArrow.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/forms/LangControls.h"
#include "foundation/forms/ThemeIcons.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"
#include "posting/MonthTable.h"
#include "shell/ActionRegistry.h"
#include "shell/TFrmMain.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using tarvik::mysql::TMyQuery;

namespace {

using Right = quint8 RecUSER::*;

// The lists of the tabs: object name, tab, group keys (group 2, where there is one, holds the
// items from kSecondGroupFrom on).
struct TNavList {
    const char* Name;
    int Tab;
    const char* Group1;
    const char* Group2;
    // Compared with the item codes in ApplyTileLayout: the second header goes before the first
    // listed item whose code is at least this. In the stock list with 5110 that is item 5119 when
    // it is listed, because it stands before 5110 in the table.
    int SecondGroupFrom;
    bool Wide;  // tiles as wide as the tab less 60, else a third of it less 20
};
// An entry's position is the number used in TNavItem::List and in Lists. Positions 1 and 2, the
// two document lists, are also written as plain numbers in the constructor, the layout storage and
// ApplyTileLayout, so entries cannot be reordered freely.
const TNavList kListDescs[TFrmNavigate::kLists] = {
    {"ListView_InitData", 0, "jczlsz", nullptr, 0, true},
    {"ListViewDJBZ", 1, "djbz", nullptr, 0, false},
    {"ListViewDJGL", 1, "djgl", nullptr, 0, false},
    {"ListViewPur", 2, "cgsjfx", nullptr, 0, false},
    {"ListViewPROD", 3, "scsjfx", nullptr, 0, true},
    {"ListViewInv", 4, "kczfx", "mxhhz", 5110, false},
    {"ListViewSale", 5, "xssjfx", nullptr, 0, false},
    {"ListViewStockTaking", 6, "ympd", "ymjz", 8100, true},
};

// One shortcut: its code, the action it runs, the rights that admit it (any of them; none for
// an item always listed and run without a check), its picture and its list.
struct TNavItem {
    // Has to be unique, since FindItem returns the first match. FillTab also picks the entries
    // 1100 to 1104 by code to append their record counts.
    int Code;
    const char* Action;
    // Pointers to members of RecUSER, not values: each check reads CurrentUser afresh, so a
    // changed right counts without rebuilding the table.
    std::vector<Right> Rights;
    // A position in the main window's ImageListNavBas; FillTab leaves the picture out if the list
    // is shorter.
    int Picture;
    int List;
};

// The order of the rows is the order on screen, which need not follow the codes: 5119 stands
// between 5107 and 5110. The table is built at the first call and shared afterwards.
const std::vector<TNavItem>& NavItems() {
    using R = RecUSER;
    static const std::vector<TNavItem> items = {
        {1100, "Gfdw", {&R::SupplierInfo, &R::SupplierInfoRead}, 0, 0},
        {1101, "customer", {&R::CustomerInfo, &R::CustomerInfoRead}, 0, 0},
        {1102, "bmyg", {&R::DeptEEInfo, &R::DeptEEInfoRead}, 1, 0},
        {1103, "kfwf", {&R::WarehouseMaintenance, &R::WarehouseMaintenanceRead}, 2, 0},
        {1104, "wzwf", {&R::GoodsInfo, &R::GoodsInfoRead}, 3, 0},
        {1107, "jxcxtkz", {&R::OpenAccount}, 4, 0},
        {1108, "optinfo", {}, 5, 0},
        {1109, "setup", {&R::SystemSetup}, 6, 0},
        {2100, "cgsqd", {&R::PRBill}, 39, 1},
        {2101, "cgdhd", {&R::POBill}, 7, 1},
        {2102, "cgrkd", {&R::PIBill}, 8, 1},
        {2109, "scdhd", {&R::PRODBill}, 42, 1},
        {2111, "scpgd", {&R::JobAssignBill}, 42, 1},
        {2103, "rkd", {&R::DraftInBill}, 9, 1},
        {2110, "cksqd", {&R::OutReqBill}, 10, 1},
        {2104, "ckd", {&R::DraftOutBill}, 10, 1},
        {2105, "dhd", {&R::DraftTransferBill}, 11, 1},
        {2106, "quotation", {&R::Quotation}, 12, 1},
        {2107, "xsdhd", {&R::SOBill}, 13, 1},
        {2108, "xsckd", {&R::DraftSellingBill}, 14, 1},
        {2200, "cgsqdgl", {&R::PRManagement}, 39, 2},
        {2201, "cgdhdgl", {&R::POManagement}, 7, 2},
        {2202, "cgrkdgl", {&R::PIManagement}, 8, 2},
        {2209, "scdhdgl", {&R::PRODManagement}, 42, 2},
        {2211, "scpgdgl", {&R::JobAssignManagement}, 42, 2},
        {2203, "rkdgl", {&R::InBillManagement}, 9, 2},
        {2210, "cksqdgl", {&R::OutReqManagement}, 10, 2},
        {2204, "ckdgl", {&R::OutBillManagement}, 10, 2},
        {2205, "dhdgl", {&R::TransferBillManagement}, 11, 2},
        {2206, "quotationgl", {&R::QuotationManagement}, 12, 2},
        {2207, "xsdhdgl", {&R::SOManagement}, 13, 2},
        {2208, "xsckdgl", {&R::SellingBillManagement}, 14, 2},
        {4100, "cgsqmx", {&R::PRDetail}, 40, 3},
        {4101, "cgsqhz", {&R::PRTotal}, 41, 3},
        {4102, "cgsqflhz", {&R::cgsqflhz}, 41, 3},
        {4103, "cgdhmx", {&R::PurchaseOrderDetail}, 15, 3},
        {4104, "cgdhhz", {&R::PurchaseOrderTotal}, 16, 3},
        {4105, "cgdhflhz", {&R::cgdhflhz}, 16, 3},
        {4106, "cgrkmx", {&R::PurchaseInDetail}, 24, 3},
        {4107, "cgrkhz", {&R::PurchaseInTotal}, 21, 3},
        {4108, "cggfwzhz", {&R::PurchaseInGFWZTotal}, 21, 3},
        {4109, "cgrkflhz", {&R::cgrkflhz}, 21, 3},
        {4200, "scdhmx", {&R::PRODDetail}, 43, 4},
        {4201, "scdhhz", {&R::PRODTotal}, 21, 4},
        {4202, "scdhflhz", {&R::scdhflhz}, 21, 4},
        {4204, "scpgmx", {&R::JobAssignDetail}, 33, 4},
        {4203, "scpggstj", {&R::JobAssignTotal}, 33, 4},
        {4205, "scpgflhz", {&R::scpgflhz}, 27, 4},
        {5100, "diykcmx", {&R::StockDetail}, 17, 5},
        {5102, "kcmx", {&R::StockDetail}, 17, 5},
        {5103, "shpmx", {&R::InOutDetail}, 18, 5},
        {5105, "sskc", {&R::RealtimeStorage}, 19, 5},
        {5106, "kcslmx", {&R::StockQuantityDetail}, 17, 5},
        {5107, "klfx", {&R::AgeOfStock}, 20, 5},
        {5119, "rkmx", {&R::InStockingDetail}, 24, 5},
        {5110, "rkhz", {&R::InStockingSummary}, 21, 5},
        {5111, "rkflhz", {&R::rkflhz}, 21, 5},
        {5123, "cksqmx", {&R::OutReqDetail}, 25, 5},
        {5124, "cksqhz", {&R::OutReqTotal}, 22, 5},
        {5125, "cksqflhz", {&R::OutReqflhz}, 22, 5},
        {5120, "ckmx", {&R::OutStockingDetail}, 25, 5},
        {5112, "ckhz", {&R::OutStockingSummary}, 22, 5},
        {5113, "grlyhz", {&R::IndividualDrawingSummary}, 22, 5},
        {5114, "bmwzhz", {&R::DivDrawingSummary}, 22, 5},
        {5115, "bmflhz", {&R::DivClassificationSummary}, 22, 5},
        {5116, "ckflhz", {&R::ckflhz}, 22, 5},
        {5121, "dhmx", {&R::TransferStockingDetail}, 26, 5},
        {5117, "dhhz", {&R::TransferStockingSummary}, 16, 5},
        {5122, "drhz", {&R::TransferStockingSummary}, 16, 5},
        {5118, "dhflhz", {&R::dhflhz}, 23, 5},
        {6100, "xsbjmx", {&R::QuotationDetail}, 29, 6},
        {6101, "xsdhmx", {&R::OrderDetail}, 29, 6},
        {6102, "xsdhhz", {&R::OrderTotal}, 30, 6},
        {6103, "xsdhflhz", {&R::xsdhflhz}, 30, 6},
        {6104, "xsckmx", {&R::SellingDetail}, 31, 6},
        {6105, "xsckhz", {&R::SellingSummary}, 32, 6},
        {6106, "xskfwzhz", {&R::CusSaleTotal}, 32, 6},
        {6107, "ygxsyj", {&R::SaleAchievement}, 33, 6},
        {6108, "monthsaleroom", {&R::MonthSaleroom}, 33, 6},
        {6109, "xsckflhz", {&R::xsckflhz}, 32, 6},
        {6110, "points", {&R::PointsStatement}, 32, 6},
        {7100, "genpdb", {&R::StocktakingBillGenerating}, 34, 7},
        {7102, "pdblr", {&R::StocktakingBillInput}, 35, 7},
        {7103, "yqmx", {&R::DetailedProfitAndLossBill}, 36, 7},
        {7104, "yqjz", {&R::ProfitAndLossJournal}, 37, 7},
        {8100, "jzxy", {&R::GoToNextMonth}, 38, 7},
    };
    return items;
}

// Returns null for an unknown code, which RunItem takes as nothing to run.
const TNavItem* FindItem(int ACode) {
    for (const TNavItem& i : NavItems())
        if (i.Code == ACode) return &i;
    return nullptr;
}

// One right with the value 1 is enough, and other values do not count. With SupplierInfo 0 and
// SupplierInfoRead 1, item 1100 is admitted; optinfo has no rights listed and is admitted for
// everybody.
bool Granted(const TNavItem& AItem) {
    if (AItem.Rights.empty()) return true;
    for (Right r : AItem.Rights)
        if (CurrentUser.*r == 1) return true;
    return false;
}

// The action's caption cut before its first "(", without "..." and "&".
QString CleanCaption(QString ACaption) {
    // Turns a caption such as "Setup...(&S)" into "Setup". Only the half-width bracket is looked
    // for, and a space before it would remain.
    const int bracket = ACaption.indexOf(QLatin1Char('('));
    if (bracket >= 0) ACaption.truncate(bracket);
    ACaption.remove(QStringLiteral("..."));
    ACaption.remove(QLatin1Char('&'));
    return ACaption;
}

constexpr int kCodeRole = Qt::UserRole;
// Set only on the bold header entries that ApplyTileLayout inserts among the items. Code walking a
// list has to test it, because a header has no code and its kCodeRole reads as 0.
constexpr int kGroupHeaderRole = Qt::UserRole + 1;

// The document reminder rows: language key, header table, list action, how the row is counted,
// and the column of its further count (0: none).
enum class TCount { Counts, Sums };
struct TBillRow {
    const char* Title;
    const char* Table;
    const char* ListAction;
    Right ListRight;
    // Counts rows ask DM for each number separately; Sums rows get their three numbers from one
    // query.
    TCount Kind;
    // For Sums rows it must not be 0: FillBillCounts writes there without a test, and column 0
    // holds the row's title.
    int Further;
    // SQL text placed into the query of a Sums row. Counts rows never read it, so null is fine
    // there.
    const char* Remaining;  // the sums' open condition
};
// Entry i fills grid row i + 1, below the titles. For "purchaseorder" the further count goes to
// column 3; for "pur_in" column 6 counts the records without an InvoiceDate; "pr" fills columns 1
// and 2 and nothing more.
const TBillRow kBillRows[] = {
    {"pr", "prhz", "cgsqdgl", &RecUSER::PRManagement, TCount::Counts, 0, nullptr},
    {"purchaseorder", "purchaseorderhz", "cgdhdgl", &RecUSER::POManagement, TCount::Sums, 3, "TotalRemainingQty>0"},
    {"pur_in", "pur_inhz", "cgrkdgl", &RecUSER::PIManagement, TCount::Counts, 6, nullptr},
    {"scdhd", "productionorderhz", "scdhdgl", &RecUSER::PRODManagement, TCount::Sums, 5, "TotalRemainingQty>0"},
    {"scpgd", "scpgdhz", "scpgdgl", &RecUSER::JobAssignManagement, TCount::Sums, 5, "TotalQuantity-TotalInQty>0"},
    {"rkd", "rkdhz", "rkdgl", &RecUSER::InBillManagement, TCount::Counts, 6, nullptr},
    {"cksqd", "outreqhz", "cksqdgl", &RecUSER::OutReqManagement, TCount::Sums, 7, "TotalRemainingQty>0"},
    {"ckd", "ckdhz", "ckdgl", &RecUSER::OutBillManagement, TCount::Counts, 6, nullptr},
    {"dhd", "dhdhz", "dhdgl", &RecUSER::TransferBillManagement, TCount::Counts, 0, nullptr},
    {"quotation", "quotationhz", "quotationgl", &RecUSER::QuotationManagement, TCount::Counts, 0, nullptr},
    {"order", "orderhz", "xsdhdgl", &RecUSER::SOManagement, TCount::Sums, 4, "TotalRemainingQty>0"},
    {"xsd", "xsdhz", "xsckdgl", &RecUSER::SellingBillManagement, TCount::Counts, 6, nullptr},
};
constexpr int kBillColumns = 8;

// The document-flow diagram: buttons bound to actions and arrows, at fixed places.
struct TFlowButton {
    const char* Action;
    QRect Geometry;
};
// Places are in pixels inside the panel that CreateFlowDiagram fixes at 650 x 300. The lowest
// button, kcmx, ends at 188 + 25 = 213, exactly where the note below it begins.
const TFlowButton kFlowButtons[] = {
    {"cgsqd", {24, 2, 145, 25}},   {"cgdhd", {24, 50, 145, 25}},  {"cgrkd", {20, 108, 145, 25}},
    {"scdhd", {240, 2, 138, 25}},  {"scpgd", {240, 29, 138, 25}}, {"cksqd", {290, 67, 120, 25}},
    {"rkd", {178, 108, 145, 25}},  {"ckd", {330, 108, 145, 25}},  {"quotation", {494, 2, 145, 25}},
    {"xsdhd", {488, 49, 145, 25}}, {"xsckd", {488, 108, 145, 25}}, {"kcmx", {252, 188, 189, 25}},
};
struct TFlowArrow {
    TMdArrowDir Direction;
    QRect Geometry;
    bool DashDot;
    // The actions of the buttons it joins: hidden while either button is.
    const char* From;
    // Null where the arrow leads to or from the stock bar instead of a second button. From and To
    // decide only whether the arrow shows; where it points comes from Direction alone.
    const char* To;
};
const TFlowArrow kFlowArrows[] = {
    {TMdArrowDir::adDown, {72, 29, 41, 19}, false, "cgsqd", "cgdhd"},
    {TMdArrowDir::adDown, {72, 75, 41, 33}, false, "cgdhd", "cgrkd"},
    {TMdArrowDir::adDown, {72, 134, 41, 28}, false, "cgrkd", nullptr},
    {TMdArrowDir::adDown, {204, 6, 41, 103}, false, "scdhd", "rkd"},
    {TMdArrowDir::adDown, {248, 56, 41, 53}, false, "scpgd", "rkd"},
    {TMdArrowDir::adDown, {294, 48, 41, 21}, false, "scpgd", "cksqd"},
    {TMdArrowDir::adDown, {338, 92, 41, 17}, false, "cksqd", "ckd"},
    {TMdArrowDir::adDown, {232, 134, 41, 28}, false, "rkd", nullptr},
    {TMdArrowDir::adDown, {296, 165, 41, 23}, false, "kcmx", nullptr},
    {TMdArrowDir::adUp, {344, 165, 41, 23}, false, "kcmx", nullptr},
    {TMdArrowDir::adUp, {384, 6, 41, 102}, false, "ckd", "scdhd"},
    {TMdArrowDir::adUp, {384, 134, 41, 28}, false, "ckd", nullptr},
    {TMdArrowDir::adUp, {536, 30, 41, 19}, false, "xsdhd", "quotation"},
    {TMdArrowDir::adUp, {536, 75, 41, 33}, false, "xsckd", "xsdhd"},
    {TMdArrowDir::adUp, {536, 134, 41, 28}, false, "xsckd", nullptr},
    {TMdArrowDir::adLeft, {169, 40, 320, 33}, true, "xsdhd", "cgdhd"},
    {TMdArrowDir::adLeft, {431, 33, 57, 33}, true, "xsdhd", "scdhd"},
};

// Follows the page without owning it and turns null by itself when the page is deleted, so
// Instance() cannot return a dangling pointer.
QPointer<TFrmNavigate> g_instance;

const QString kSection = QStringLiteral("FrmNavigate");

// Holds the sizes of the side panel and the document lists. The start-up choice and the last tab
// go through StockIniFileName() instead.
QString LayoutFile() { return GetExePath() + QStringLiteral("ColWidth.ini"); }

// The grid's titles from a comma list: the custom text first, the file's own when the custom
// text has another number of items than the grid has columns.
QStringList GridTitles(const QString& AKey, int AColumns) {
    // For the document grid a custom text with 7 items is dropped, since 8 columns need 8 titles.
    // The file's text is not counted again, so callers read it with value(), which gives an empty
    // title for a missing item.
    QStringList titles = FromCommaText(GetLangString(AKey));
    if (titles.size() != AColumns) titles = FromCommaText(GetLangFileString(AKey));
    return titles;
}

} // namespace

// Handed out by reference so that an opener can be assigned from outside. While it is empty,
// FillStockCounts adds no buttons to the two stock limit cells; otherwise it is called with 2 for
// the lower limit and 3 for the upper.
TFrmNavigate::TOpenStockLimit& TFrmNavigate::OpenStockLimit() {
    static TOpenStockLimit open;
    return open;
}

// Works like OpenStockLimit for the two expiry cells: called with false for goods about to expire
// and true for goods already expired.
TFrmNavigate::TOpenExpiry& TFrmNavigate::OpenExpiry() {
    static TOpenExpiry open;
    return open;
}

// Called with the list's action name, a state, a date type and a fixed 4. While it is empty, only
// the column of all documents can have an opener.
TFrmNavigate::TOpenDocumentList& TFrmNavigate::OpenDocumentList() {
    static TOpenDocumentList open;
    return open;
}

TFrmNavigate* TFrmNavigate::Instance() { return g_instance.data(); }

// The main window should have its actions by now: the exit button and the flow buttons bind to
// them here, once. Without a main window the page is still built, but those buttons stay unbound.
TFrmNavigate::TFrmNavigate(QWidget* parent) : TBaseMDIChildForm(parent) {
    setWindowTitle(QStringLiteral("业务导航"));
    g_instance = this;
    auto* layout = new QHBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    layout->addWidget(splitter);

    // Side panel: picture, title, the eight tab buttons, exit and the start-up box.
    Panel1 = new QWidget(splitter);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* side = new QVBoxLayout(Panel1);
    ImageStar = new QLabel(Panel1);
    ImageStar->setObjectName(QStringLiteral("ImageStar"));
    ImageStar->setPixmap(ThemeIcon(QStringLiteral("star")).pixmap(48, 48));
    ImageStar->setAlignment(Qt::AlignCenter);
    lblTitle = new QLabel(QStringLiteral("业务导航"), Panel1);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont title = lblTitle->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.4);
    lblTitle->setFont(title);
    side->addWidget(ImageStar);
    side->addWidget(lblTitle);
    const char* const sideCaptions[kTabs] = {"&1 基础资料", "&2 单据录入", "&3 采购分析", "&4 生产分析",
                                             "&5 库存分析", "&6 销售分析", "&7 月末处理", "&8 系统提醒"};
    for (int i = 0; i < kTabs; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(sideCaptions[i]), Panel1);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        b->setProperty("tag", i);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { SelectTab(i); });
        SideButtons[size_t(i)] = b;
        side->addWidget(b);
    }
    side->addSpacing(12);
    btnExit = new QPushButton(Panel1);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);
    // Text and picture are copied once, while the click triggers the action itself, so a disabled
    // exit action also blocks this button.
    if (QAction* exit = FrmMain ? FrmMain->Action(QStringLiteral("exitsystem")) : nullptr) {
        btnExit->setText(exit->text());
        btnExit->setIcon(exit->icon());
        connect(btnExit, &QPushButton::clicked, exit, &QAction::trigger);
    }
    side->addWidget(btnExit);
    side->addStretch();
    chkShowNav = new QCheckBox(QStringLiteral("启动时显示业务导航"), Panel1);
    chkShowNav->setObjectName(QStringLiteral("chkShowNav"));
    // Connected to clicked rather than toggled, because FormShow sets the box from the stored
    // value and that must not count as the operator's choice and be written back.
    connect(chkShowNav, &QCheckBox::clicked, this,
            [this] { IniWriteInteger(StockIniFileName(), QStringLiteral("style"), QStringLiteral("Navigation"), chkShowNav->isChecked() ? 1 : 0); });
    side->addWidget(chkShowNav);

    // The tabs.
    PageControl1 = new QTabWidget(splitter);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const char* const tabCaptions[kTabs] = {"基础资料", "单据录入", "采购分析", "生产分析", "库存分析", "销售分析", "月末处理", "系统提醒"};
    std::array<QWidget*, kTabs> pages{};
    for (int i = 0; i < kTabs; ++i) {
        pages[size_t(i)] = new QWidget(PageControl1);
        pages[size_t(i)]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl1->addTab(pages[size_t(i)], QString::fromUtf8(tabCaptions[i]));
    }
    for (int l = 0; l < kLists; ++l) {
        auto* list = new QListWidget(pages[size_t(kListDescs[l].Tab)]);
        list->setObjectName(QLatin1String(kListDescs[l].Name));
        list->setIconSize(QSize(32, 32));
        list->setSpacing(2);
        list->installEventFilter(this);
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { RunItem(item); });
        Lists[size_t(l)] = list;
    }
    // Lists 1 and 2 are missing here because they share tab 1 with the flow diagram, inside
    // SplitterDJ below.
    for (int l : {0, 3, 4, 5, 6, 7}) {
        auto* page = new QVBoxLayout(pages[size_t(kListDescs[l].Tab)]);
        page->addWidget(Lists[size_t(l)]);
    }
    auto* documents = new QVBoxLayout(pages[1]);
    SplitterDJ = new QSplitter(Qt::Vertical, pages[1]);
    SplitterDJ->setObjectName(QStringLiteral("SplitterDJ"));
    SplitterDJ->addWidget(Lists[1]);
    SplitterDJ->addWidget(Lists[2]);
    SplitterDJ->addWidget(CreateFlowDiagram(SplitterDJ));
    documents->addWidget(SplitterDJ);
    CreateReminderTab(pages[kReminderTab]);
    splitter->setStretchFactor(1, 1);

    // Entering the reminder tab is what starts the queries. Coming back to it later does not
    // repeat them, since ComputeReminders without force stops when the counts are already there.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == kReminderTab) {
            TitleReminderGrids();
            ComputeReminders();
        }
    });
    // A new operator has other rights, so the lists are rebuilt by the same path as for a new
    // language.
    if (FrmMain) connect(FrmMain, &TFrmMain::OperatorSignedIn, this, [this] { LanguageChanged(this); });
    FormCreate();
    // Documents and master data entered in other windows meanwhile count when the page is
    // active again.
    if (FrmMain)
        connect(FrmMain->MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // The area reports null when no child window is active, for instance when the program
            // loses the focus; that does not count as having been away.
            if (!sub) return;
            if (sub->widget() != this) {
                FAway = true;
            } else if (FAway) {
                // The flag limits the work to one refresh per return, so activating the page again
                // without visiting another window reads nothing.
                FAway = false;
                // Before the first filling there are no counts to renew; FormShow will read them.
                if (FFilled[0]) RefreshCounts();
            }
        });
}

void TFrmNavigate::RefreshCounts() {
    // Tab 0 is the one whose captions carry counts. FillTab would return at once with the flag
    // still set, and since it clears the list, the headers and tile sizes have to be laid out
    // again afterwards.
    FFilled[0] = false;
    FillTab(0);
    ApplyTileLayout();
    // The reminders are read again now when they are in view, else when their tab is shown.
    for (int r = 1; r < sgBillCount->rowCount(); ++r)
        for (int c = 1; c < kBillColumns; ++c) SetCell(sgBillCount, r, c, QString());
    if (PageControl1->currentIndex() == kReminderTab) ComputeReminders(true);
}

TFrmNavigate::~TFrmNavigate() {
    // Clears the pointer only if it still means this page, so that a newer page registered
    // meanwhile is not forgotten.
    if (g_instance == this) g_instance = nullptr;
}

QWidget* TFrmNavigate::CreateFlowDiagram(QWidget* AParent) {
    ScrollBoxFlow = new QScrollArea(AParent);
    ScrollBoxFlow->setObjectName(QStringLiteral("ScrollBoxFlow"));
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("PanelFlow"));
    box->setAutoFillBackground(true);
    QPalette white = box->palette();
    white.setColor(QPalette::Window, Qt::white);
    box->setPalette(white);
    box->setFixedSize(650, 300);
    for (const TFlowButton& f : kFlowButtons) {
        auto* b = new QToolButton(box);
        b->setObjectName(QStringLiteral("btnFlow_%1").arg(QLatin1String(f.Action)));
        b->setProperty("flowAction", QLatin1String(f.Action));
        b->setGeometry(f.Geometry);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The button takes text, picture and enabled state from the action and triggers it when
        // clicked. A button left without an action is hidden further down, and its arrows with it.
        if (QAction* a = FrmMain ? FrmMain->Action(QLatin1String(f.Action)) : nullptr) b->setDefaultAction(a);
        FlowButtons.push_back(b);
    }
    for (const TFlowArrow& f : kFlowArrows) {
        auto* a = new TMdArrow(box);
        a->setGeometry(f.Geometry);
        a->SetDirection(f.Direction);
        QPen pen(Qt::black);
        if (f.DashDot) pen.setStyle(Qt::DashDotLine);
        a->SetPen(pen);
        a->setProperty("flowFrom", QLatin1String(f.From));
        // A null end becomes an empty text, which UpdateFlowArrows reads as having no second
        // button to wait for.
        a->setProperty("flowTo", f.To ? QString::fromLatin1(f.To) : QString());
        // Keeps the arrows behind the buttons, as some overlap: the arrow from scdhd to rkd covers
        // x 204 to 245, while the scdhd button starts at 240.
        a->lower();
        FlowArrows.push_back(a);
    }
    // An arrow shows while the buttons it joins show.
    for (QToolButton* b : FlowButtons)
        if (QAction* a = b->defaultAction()) connect(a, &QAction::changed, this, [this] { UpdateFlowArrows(); });
        else b->hide();
    auto* bar = new QFrame(box);
    bar->setObjectName(QStringLiteral("ShapeStock"));
    // The tables are measured to fit this bar: arrows from the documents end at 134 + 28 = 162,
    // its upper edge, and those to kcmx start at 162 + 3 = 165, its lower edge. Moving it means
    // changing them too.
    bar->setGeometry(21, 162, 607, 3);
    bar->setStyleSheet(QStringLiteral("background:black"));
    for (const QPoint& at : {QPoint(181, 45), QPoint(408, 146)}) {
        auto* bom = new QLabel(QStringLiteral("BOM"), box);
        bom->move(at);
    }
    auto* note = new QLabel(box);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    note->setText(QStringLiteral("注：其它入库为除采购入库以外的入库，如：生产完工入库等，具体何种入库可以在[其它入库单编制]中单击\"入库方式\"后面的\"...\"自定义。"
                                 "其它出库为除销售出库以外的出库，如：生产领用出库、报费出库等，具体何种出库请在[其它出库单]中单击\"出库方式\"后面的\"...\"自定义。"));
    note->setGeometry(8, 213, 608, 80);
    ScrollBoxFlow->setWidget(box);
    // The changed signals report later changes only, so the first state has to be worked out here.
    UpdateFlowArrows();
    return ScrollBoxFlow;
}

void TFrmNavigate::UpdateFlowArrows() {
    // Asks isHidden rather than isVisible: a button on a tab that is not in view is not visible,
    // yet has not been hidden, and its arrows must not disappear for that. An action without a
    // button counts as not shown.
    const auto shown = [this](const QString& AAction) {
        for (QToolButton* b : FlowButtons)
            if (b->property("flowAction").toString() == AAction) return !b->isHidden();
        return false;
    };
    for (TMdArrow* a : FlowArrows) {
        const QString to = a->property("flowTo").toString();
        a->setVisible(shown(a->property("flowFrom").toString()) && (to.isEmpty() || shown(to)));
    }
}

// The upper grid has a title row and one row per entry of kBillRows, 13 in all; the lower one has
// titles and a single row of four numbers. Counts are not read here, so building the page costs no
// reminder query.
void TFrmNavigate::CreateReminderTab(QWidget* APage) {
    auto* layout = new QVBoxLayout(APage);
    sgBillCount = new QTableWidget(int(std::size(kBillRows)) + 1, kBillColumns, APage);
    sgBillCount->setObjectName(QStringLiteral("sgBillCount"));
    sgInfo = new QTableWidget(2, 4, APage);
    sgInfo->setObjectName(QStringLiteral("sgInfo"));
    for (QTableWidget* g : {sgBillCount, sgInfo}) {
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // Set after the loop, which made every column stretch; the title column takes the width of its
    // texts and the others share the rest.
    sgBillCount->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    sgBillCount->setMinimumHeight(sgBillCount->rowHeight(0) * sgBillCount->rowCount() + 4);
    sgInfo->setMaximumHeight(sgInfo->rowHeight(0) * 2 + 4);
    btnRefresh = new QPushButton(QStringLiteral("刷新(&R)"), APage);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setAutoDefault(false);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
    layout->addWidget(sgBillCount, 3);
    layout->addWidget(sgInfo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRefresh);
    layout->addLayout(buttons);
}

// Texts are looked up at each call, so a changed language shows up without rebuilding the grids;
// the counts in the other cells are not touched.
void TFrmNavigate::TitleReminderGrids() {
    const QStringList bill = GridTitles(QStringLiteral("billcountcolumn"), kBillColumns);
    for (int c = 0; c < kBillColumns; ++c) SetCell(sgBillCount, 0, c, bill.value(c));
    for (int r = 0; r < int(std::size(kBillRows)); ++r) SetCell(sgBillCount, r + 1, 0, GetLangString(QLatin1String(kBillRows[r].Title)));
    const QStringList info = GridTitles(QStringLiteral("sysinfocolumn"), 4);
    for (int c = 0; c < 4; ++c) SetCell(sgInfo, 0, c, info.value(c));
}

// A cell gets its item, and as a title its bold font and shade, at the first call; later calls
// replace the text alone. Titles are row 0 of either grid and column 0 of the document grid.
void TFrmNavigate::SetCell(QTableWidget* AGrid, int ARow, int AColumn, const QString& AText) {
    QTableWidgetItem* item = AGrid->item(ARow, AColumn);
    if (!item) {
        item = new QTableWidgetItem;
        if (ARow == 0 || (AGrid == sgBillCount && AColumn == 0)) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            item->setBackground(AGrid->palette().button());
        }
        AGrid->setItem(ARow, AColumn, item);
    }
    item->setText(AText);
}

// A cell's ellipsis: a small button at its right edge; a cell without an opener has none.
void TFrmNavigate::SetCellOpener(QTableWidget* AGrid, int ARow, int AColumn, std::function<void()> AOpen) {
    // A cell widget is stretched over the whole cell. The holder keeps the button at the right
    // edge and leaves the count of the item below readable at the left.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    auto* button = new QToolButton(holder);
    button->setObjectName(QStringLiteral("btnOpen_%1_%2").arg(QString::number(ARow), QString::number(AColumn)));
    button->setText(QStringLiteral("..."));
    button->setFixedWidth(22);
    row->addWidget(button);
    connect(button, &QToolButton::clicked, this, [AOpen] { AOpen(); });
    // The grid owns the holder and deletes the previous one of the same cell, so repeated
    // refreshes do not pile up buttons.
    AGrid->setCellWidget(ARow, AColumn, holder);
}

void TFrmNavigate::FormShow() {
    TBaseMDIChildForm::FormShow();
    chkShowNav->setChecked(IniReadInteger(StockIniFileName(), QStringLiteral("style"), QStringLiteral("Navigation"), 1) != 0);
    RestoreLayout();
    // Every list tab is filled at once, not on first view, because only filling shows which tabs
    // are empty and must be hidden with their side buttons.
    for (int t = 0; t < kReminderTab; ++t) FillTab(t);
    TitleReminderGrids();
    ApplyTileLayout();
    // Comes last, as it needs to know which tabs are hidden. A stored index out of range leads to
    // tab 0, and one of a hidden tab leaves the current tab in place.
    SelectTab(IniReadInteger(StockIniFileName(), QStringLiteral("style"), QStringLiteral("NavigationPageIndex"), 0));
}

void TFrmNavigate::FormCloseQuery(bool& CanClose) {
    TBaseMDIChildForm::FormCloseQuery(CanClose);
    // A refused close stores nothing; the tab and the sizes are saved only when the page really
    // goes.
    if (!CanClose) return;
    IniWriteInteger(StockIniFileName(), QStringLiteral("style"), QStringLiteral("NavigationPageIndex"), PageControl1->currentIndex());
    StoreLayout();
}

void TFrmNavigate::RestoreLayout() {
    const QString file = LayoutFile();
    // The default -1 stands for "never stored", and then the width is worked out from the screen.
    // A stored 0 becomes 1, so the panel cannot vanish altogether.
    const int width = IniReadInteger(file, kSection, QStringLiteral("Panel1.Width"), -1);
    if (width >= 0) Panel1->setFixedWidth(std::max(width, 1));
    else SidePanelResize();
    QList<int> sizes = SplitterDJ->sizes();
    const int djbz = IniReadInteger(file, kSection, QStringLiteral("ListViewDJBZ.Height"), -1);
    const int djgl = IniReadInteger(file, kSection, QStringLiteral("ListViewDJGL.Height"), -1);
    if (djbz >= 0 || djgl >= 0) {
        // The three parts are the two document lists and the diagram. Only stored heights are
        // replaced: with 120 stored for the first list and nothing for the second, the first gets
        // 120 and the others keep their sizes.
        if (sizes.size() == 3) {
            if (djbz >= 0) sizes[0] = std::max(djbz, 1);
            if (djgl >= 0) sizes[1] = std::max(djgl, 1);
            SplitterDJ->setSizes(sizes);
        }
    }
}

// Each value is written only when it differs from the stored one (the ini layer saves the
// file only when something changed).
void TFrmNavigate::StoreLayout() {
    const QString file = LayoutFile();
    const std::pair<const char*, int> values[] = {{"Panel1.Width", Panel1->width()},
                                                  {"ListViewDJBZ.Height", Lists[1]->height()},
                                                  {"ListViewDJGL.Height", Lists[2]->height()}};
    for (const auto& [key, value] : values)
        if (IniReadInteger(file, kSection, QLatin1String(key), -1) != value)
            IniWriteInteger(file, kSection, QLatin1String(key), value);
}

// On a screen up to 1024 wide, or while the panel is under 153, the width becomes the larger of
// 153 and what the contents ask for; otherwise it stays. The buttons are then 20 narrower, so a
// panel of 153 gives buttons of 133.
void TFrmNavigate::SidePanelResize() {
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    // Never narrower than its texts need.
    if (screenWidth <= 1024 || Panel1->width() < 153) Panel1->setFixedWidth(std::max(153, Panel1->sizeHint().width()));
    for (QPushButton* b : SideButtons) b->setFixedWidth(Panel1->width() - 20);
    btnExit->setFixedWidth(Panel1->width() - 20);
}

void TFrmNavigate::resizeEvent(QResizeEvent* e) {
    TBaseMDIChildForm::resizeEvent(e);
    // Tile widths are derived from the width of the tabs and have to follow it. ApplyTileLayout
    // can be repeated freely, since it removes its own headers first.
    ApplyTileLayout();
}

void TFrmNavigate::SelectTab(int AIndex) {
    if (AIndex < 0 || AIndex >= kTabs) AIndex = 0;
    // Checked before filling and switching, so a tab hidden for lack of items cannot be reached
    // through a navigation action either.
    if (!PageControl1->isTabVisible(AIndex)) return;
    if (AIndex < kReminderTab) FillTab(AIndex);
    PageControl1->setCurrentIndex(AIndex);
}

void TFrmNavigate::FillTab(int AIndex) {
    // The reminder tab is refused here, as it has no lists. A tab already filled is left alone, so
    // whoever wants fresh contents must clear its flag first.
    if (AIndex < 0 || AIndex >= kReminderTab || FFilled[size_t(AIndex)]) return;
    FFilled[size_t(AIndex)] = true;
    for (int l = 0; l < kLists; ++l) {
        if (kListDescs[l].Tab != AIndex) continue;
        QListWidget* list = Lists[size_t(l)];
        list->clear();
        for (const TNavItem& item : NavItems()) {
            if (item.List != l || !HasActionTarget(QLatin1String(item.Action))) continue;
            // An item the operator may not use stays listed unless HideProhibited is set; RunItem
            // then stops it at the click.
            if (!Granted(item) && CurrentUser.HideProhibited != 0) continue;
            QAction* action = FrmMain ? FrmMain->Action(QLatin1String(item.Action)) : nullptr;
            QString caption = CleanCaption(action ? action->text() : QLatin1String(item.Action));
            // An action without a hint of its own answers its caption, without "&" and "...",
            // as its tool tip: that is no hint.
            const QString plain = action ? QString(action->text()).remove(QLatin1Char('&')) : QString();
            // With the action text "&Open..." both "Open..." and "Open" are recognised as the
            // caption answering for itself, and the entry gets no hint line.
            const QString hint = action && action->toolTip() != plain &&
                                         action->toolTip() != QString(plain).remove(QStringLiteral("..."))
                                     ? action->toolTip()
                                     : QString();
            // The base-data items carry their counts.
            switch (item.Code) {
            case 1100: caption += QStringLiteral(" %1").arg(DM->QuickGetRecCount(QStringLiteral("gfdw"))); break;
            case 1101: caption += QStringLiteral(" %1").arg(DM->QuickGetRecCount(QStringLiteral("customer"))); break;
            case 1104: caption += QStringLiteral(" %1").arg(DM->QuickGetRecCount(QStringLiteral("wz"))); break;
            case 1102:
                caption +=
                    QStringLiteral(" %1/%2").arg(QString::number(DM->QuickGetRecCount(QStringLiteral("bm"))),
                                                 QString::number(DM->QuickGetRecCount(QStringLiteral("person"))));
                break;
            case 1103:
                // These two numbers come from DM's own data sets, while the other base-data counts
                // ask QuickGetRecCount for a table.
                caption += QStringLiteral(" %1/%2").arg(QString::number(DM->WarehouseCDataSet.RecordCount()),
                                                        QString::number(DM->PositionCDataSet.RecordCount()));
                break;
            default: break;
            }
            // Constructed with the list as parent, the entry is appended to it and owned by it;
            // the next clear() deletes it.
            auto* entry = new QListWidgetItem(caption, list);
            entry->setData(kCodeRole, item.Code);
            entry->setToolTip(hint);
            if (FrmMain && item.Picture < FrmMain->ImageListNavBas.Count()) entry->setIcon(FrmMain->ImageListNavBas.Icon(item.Picture));
        }
    }
    // What is empty is hidden: in tab 1 each list, and a tab whose lists are all empty.
    bool any = false;
    for (int l = 0; l < kLists; ++l)
        if (kListDescs[l].Tab == AIndex) {
            const bool filled = Lists[size_t(l)]->count() > 0;
            if (AIndex == 1) Lists[size_t(l)]->setVisible(filled);
            any = any || filled;
        }
    // Tab 0 is never hidden, even when empty, so SelectTab always has a tab to fall back on.
    if (AIndex > 0) {
        PageControl1->setTabVisible(AIndex, any);
        SideButtons[size_t(AIndex)]->setVisible(any);
    }
}

// Headers are left out, so the result is the same before and after ApplyTileLayout has inserted
// them.
QList<int> TFrmNavigate::ItemCodes(int AList) const {
    QList<int> codes;
    const QListWidget* list = Lists[size_t(AList)];
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->data(kGroupHeaderRole).toBool()) codes << list->item(i)->data(kCodeRole).toInt();
    return codes;
}

void TFrmNavigate::RunItem(QListWidgetItem* AItem) {
    if (!AItem || AItem->data(kGroupHeaderRole).toBool()) return;
    const TNavItem* item = FindItem(AItem->data(kCodeRole).toInt());
    if (!item) return;
    // The right is tested at the click, with the rights of that moment, because prohibited items
    // may be listed. Items without rights skip the check; the action's own enabled state and
    // period check still apply in ExecuteAction.
    if (!item->Rights.empty() && !CheckRight(Granted(*item))) return;
    if (FrmMain) FrmMain->ExecuteAction(QLatin1String(item->Action));
}

// Tiles with caption and hint, in groups, on a screen larger than 1023 x 767.
void TFrmNavigate::ApplyTileLayout() {
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    // Both measures must be exceeded: 1024 x 768 gets tiles, while 1366 x 767 keeps plain lists
    // without headers.
    if (!screen || screen->geometry().width() <= 1023 || screen->geometry().height() <= 767) return;
    const int width = PageControl1->width();
    for (int l = 0; l < kLists; ++l) {
        QListWidget* list = Lists[size_t(l)];
        list->setContextMenuPolicy(Qt::NoContextMenu);
        // Groups: remove the old headers, then one before each group's first item.
        for (int i = list->count() - 1; i >= 0; --i)
            if (list->item(i)->data(kGroupHeaderRole).toBool()) delete list->takeItem(i);
        const TNavList& d = kListDescs[l];
        // A header can be neither selected nor run. Its size hint nearly fills the line, so in the
        // wrapping flow the tiles start below it: with tabs 1000 wide it asks for 960.
        const auto header = [&](int AAt, const char* AKey) {
            auto* h = new QListWidgetItem(GetLangString(QLatin1String(AKey)));
            h->setData(kGroupHeaderRole, true);
            h->setFlags(Qt::ItemIsEnabled);
            QFont f = h->font();
            f.setBold(true);
            h->setFont(f);
            h->setSizeHint(QSize(std::max(width - 40, 100), 24));
            list->insertItem(AAt, h);
        };
        if (list->count() > 0) {
            if (d.Group2) {
                // The second header goes in before the first one. Inserting at 0 first would shift
                // the items, and the position found here would be one too small.
                int at = -1;
                for (int i = 0; i < list->count(); ++i) {
                    const int code = list->item(i)->data(kCodeRole).toInt();
                    if (at < 0 && code >= d.SecondGroupFrom) at = i;
                }
                if (at >= 0) header(at, d.Group2);
            }
            header(0, d.Group1);
        }
        if (l == 1 || l == 2) continue;  // the document lists keep their list view
        // With tabs 900 wide, a wide tile takes 840 and a narrow one 280, which lets three narrow
        // tiles stand side by side.
        const int tile = d.Wide ? width - 60 : width / 3 - 20;
        list->setFlow(QListView::LeftToRight);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            if (item->data(kGroupHeaderRole).toBool()) continue;
            // An earlier run may have put the hint on a second line. Keeping only the first line
            // stops the hint from being appended again at every resize.
            const QString text = item->text().section(QLatin1Char('\n'), 0, 0);
            item->setText(item->toolTip().isEmpty() ? text : text + QLatin1Char('\n') + item->toolTip());
            item->setSizeHint(QSize(std::max(tile, 80), 44));
        }
    }
}

void TFrmNavigate::LanguageChanged(QObject* Sender) {
    TBaseMDIChildForm::LanguageChanged(Sender);
    // Also called after a sign-in and after a change of rights, so everything that depends on
    // CurrentUser has to be rebuilt here, not just texts.
    FFilled.fill(false);
    // All tabs and side buttons come back first, since the new rights may admit what was hidden;
    // the filling below hides the empty ones again.
    for (int t = 0; t < kTabs; ++t) {
        PageControl1->setTabVisible(t, true);
        SideButtons[size_t(t)]->setVisible(true);
    }
    for (int t = 0; t < kReminderTab; ++t) FillTab(t);
    ApplyTileLayout();
    TitleReminderGrids();
}

void TFrmNavigate::btnRefreshClick() {
    // Row 0 and column 0 hold titles and stay. The old numbers go first, so the rows visibly fill
    // again one by one.
    for (int r = 1; r < sgBillCount->rowCount(); ++r)
        for (int c = 1; c < kBillColumns; ++c) SetCell(sgBillCount, r, c, QString());
    ComputeReminders(true);
}

void TFrmNavigate::ComputeReminders(bool AForce) {
    // FillBillCounts lets events through between rows, and one of them could lead here again; the
    // flag makes that inner call return at once.
    if (FComputing) return;
    // The first count cell stands for the whole grid: as long as it holds text the counts are
    // taken as read. Emptying the cells, as RefreshCounts does, is therefore enough to have them
    // read at the next visit.
    if (!AForce && sgBillCount->item(1, 1) && !sgBillCount->item(1, 1)->text().isEmpty()) return;
    FComputing = true;
    btnRefresh->setEnabled(false);
    try {
        FillBillCounts();
        FillStockCounts();
    } catch (const std::exception& e) {
        // An error in the document counts also skips the stock counts. It is caught here so that
        // the button and the flag below are restored in either case.
        tarvik::ui::MessageBox(this, DM->ShowDbError(e), tarvik::ui::TMsgCaption::Error, tarvik::ui::TMsgIcon::Error);
    }
    btnRefresh->setEnabled(true);
    FComputing = false;
}

void TFrmNavigate::FillBillCounts() {
    // A sum over a table without rows is NULL in SQL and becomes an empty cell, whereas the rows
    // counted through GetRecCount show a number.
    const auto text = [](const tarvik::mysql::TMyValue& v) { return v.IsNull() ? QString() : v.AsString(); };
    for (int i = 0; i < int(std::size(kBillRows)); ++i) {
        const TBillRow& k = kBillRows[i];
        const int row = i + 1;
        const QString table = QLatin1String(k.Table);
        if (k.Kind == TCount::Counts) {
            SetCell(sgBillCount, row, 1, QString::number(DM->GetRecCount(table)));
            SetCell(sgBillCount, row, 2, QString::number(DM->GetRecCount(table, QStringLiteral("KeepingAccountDate is null"))));
            if (k.Further == 6) SetCell(sgBillCount, row, 6, QString::number(DM->GetRecCount(table, QStringLiteral("InvoiceDate is null"))));
        } else {
            TMyQuery q(DM->dmglobal);
            // One pass gives all records, those without a KeepingAccountDate, and the dated ones
            // still open and with offset 0. Take three orders with offset 0: one undated, one
            // dated with 5 remaining, one dated with 0 remaining. The cells read 3, 1 and 1.
            q.Open(QStringLiteral("select sum(1),sum(if(KeepingAccountDate is null,1,0)),sum(if(KeepingAccountDate is not null and %1 and `offset`=0,1,0)) from %2")
                       .arg(QLatin1String(k.Remaining), table));
            SetCell(sgBillCount, row, 1, text(q.Value(0, 0)));
            SetCell(sgBillCount, row, 2, text(q.Value(0, 1)));
            SetCell(sgBillCount, row, k.Further, text(q.Value(0, 2)));
        }
        // The cells that open a list: all and unposted of every kind, the further count.
        const QString action = QLatin1String(k.ListAction);
        const Right right = k.ListRight;
        // The cell of all documents opens the list through the main window, so the enabled state
        // and period check apply. The right is read from CurrentUser at the click, not when the
        // button is made.
        if (HasActionTarget(action))
            SetCellOpener(sgBillCount, row, 1, [right, action] {
                if (CheckRight(CurrentUser.*right == 1) && FrmMain) FrmMain->ExecuteAction(action);
            });
        if (OpenDocumentList()) {
            // Builds the click handler for a state and date type. It tests the opener again when
            // clicked, as it may have been emptied since. Column 2 passes state 2, column 6 state
            // 4, and the other further counts state 3.
            const auto open = [right, action](int AState, int ADateType) {
                return [right, action, AState, ADateType] {
                    if (CheckRight(CurrentUser.*right == 1) && OpenDocumentList()) OpenDocumentList()(action, AState, ADateType, 4);
                };
            };
            SetCellOpener(sgBillCount, row, 2, open(2, 0));
            if (k.Further == 6) SetCellOpener(sgBillCount, row, 6, open(4, -1));
            else if (k.Further == 7) SetCellOpener(sgBillCount, row, 7, open(3, 0));
            else if (k.Further > 0) SetCellOpener(sgBillCount, row, k.Further, open(3, -1));
        }
        // Shows each finished row while the next query waits. Clicks and keys are held back until
        // the counting is over, but other events still run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TFrmNavigate::FillStockCounts() {
    const QDateTime latest = GetMaxDate(*DM);
    // Before the books are opened there is no month table: the counts read 0.
    const QString month = latest.isValid() ? posting::MonthTableName(latest.date()) : QStringLiteral("000000");
    // Relies on GetRecCount putting back quotes around the table name: the text closes the quote
    // after the month table, gives it the alias jxc, and opens another before wz, so that one name
    // becomes two joined tables.
    const QString jxc = month + QStringLiteral("` jxc,`wz");
    // Both limits are compared strictly, so a stock exactly at its lower or upper limit is counted
    // in neither cell.
    SetCell(sgInfo, 1, 0, QString::number(DM->GetRecCount(jxc, QStringLiteral("jxc.partnumber=wz.partnumber and jxc.FinalQuantity<wz.LowerLimit"))));
    SetCell(sgInfo, 1, 1, QString::number(DM->GetRecCount(jxc, QStringLiteral("jxc.partnumber=wz.partnumber and jxc.FinalQuantity>wz.UpperLimit"))));
    if (OpenStockLimit())
        for (int column = 0; column < 2; ++column)
            SetCellOpener(sgInfo, 1, column, [column] {
                if (CheckRight(CurrentUser.StockDetail == 1) && OpenStockLimit()) OpenStockLimit()(column + 2);
            });
    const QString batches = QStringLiteral("kcmx`,`wz");
    // Counts stock whose production date plus shelf life falls between today and today plus
    // DaysNoticeExpired, both included. Produced on 1 January with a shelf life of 30 days, it
    // runs out on 31 January; with 10 days' notice it is counted from 21 to 31 January. Quantities
    // that round to 0 at the set number of decimals are left out.
    SetCell(sgInfo, 1, 2,
            QString::number(DM->GetRecCount(
                batches, QStringLiteral("kcmx.partnumber=wz.partnumber and round(kcmx.Quantity,%1)<>0 and "
                                        "date_add(productiondate,INTERVAL wz.shelflife DAY) between date(now()) and "
                                        "date_add(date(now()),INTERVAL %2 DAY)")
                             .arg(QString::number(FormatQtyFloat), QString::number(DaysNoticeExpired)))));
    // Takes over where the previous cell ends: the goods of that example are counted here from 1
    // February. Without a production date the sum is NULL, and the stock appears in neither cell.
    SetCell(sgInfo, 1, 3,
            QString::number(DM->GetRecCount(batches, QStringLiteral("kcmx.partnumber=wz.partnumber and round(kcmx.Quantity,%1)<>0 and "
                                                                    "date_add(productiondate,INTERVAL wz.shelflife DAY)<date(now())")
                                                          .arg(FormatQtyFloat))));
    if (OpenExpiry())
        for (int column = 2; column < 4; ++column)
            SetCellOpener(sgInfo, 1, column, [column] {
                if (CheckRight(CurrentUser.StockQuantityDetail == 1) && OpenExpiry()) OpenExpiry()(column == 3);
            });
}

// Enter on the selected item runs it, as a click does.
bool TFrmNavigate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            if (auto* list = qobject_cast<QListWidget*>(watched); list && std::find(Lists.begin(), Lists.end(), list) != Lists.end()) {
                // The current item may be missing or a group header; RunItem ignores both.
                // Returning true keeps the key from being handled a second time by the list.
                RunItem(list->currentItem());
                return true;
            }
    }
    return TBaseMDIChildForm::eventFilter(watched, event);
}

// Has to run before the main window's CreateActions, which skips every name that has no target
// yet.
void RegisterNavigationActions() {
    const auto open = [](int ATab) {
        if (!FrmMain) return;
        // Creates the page or brings the open one to the front. If it could not be created,
        // Instance() is null and no tab is chosen.
        FrmMain->ShowMDIChild(&TFrmNavigate::staticMetaObject, [](QWidget* p) { return new TFrmNavigate(p); });
        if (TFrmNavigate* page = TFrmNavigate::Instance(); page && ATab >= 0) page->SelectTab(ATab);
    };
    // The value -1 asks for no particular tab: an open page keeps its tab, and a new one uses the
    // stored index.
    RegisterActionTarget("Navigation", [open] { open(-1); });
    // The position in this array is the tab index handed to SelectTab, so the order must match the
    // tabs; nav_ympd at 6 opens the tab of the stock-taking list.
    const char* const tabs[TFrmNavigate::kTabs] = {"nav_jczl", "nav_djlr", "nav_cgfx", "nav_scfx", "nav_kcfx", "nav_xsfx", "nav_ympd", "nav_xttx"};
    for (int i = 0; i < TFrmNavigate::kTabs; ++i) RegisterActionTarget(QLatin1String(tabs[i]), [open, i] { open(i); });
}
