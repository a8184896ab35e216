/*
 * Extends the goods list window into a picker: the operator chooses goods, and four panes under
 * the list show the current item's stock, batches, purchases and sales. An observer on the goods
 * set calls GoodsRowChanged, which lets RefreshPane query just the visible pane; HookPane then
 * sets how its values are displayed and ShowPaneColumns arranges its columns. RunSelectPartNumber
 * is the entry for callers and skips the window when a keyword matches exactly one item. The
 * constructor may switch off the global goods-cache setting, and the destructor puts it back, so
 * pickers must be destroyed in the reverse order of their creation.
 */
#include "masterdata/TFrmGetWZ.h"

#include <QScreen>

#include "datamodule/DM.h"
#include "datamodule/DMPeriodBounds.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "datamodule/VoucherReadRights.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/DiscountRate.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlValue.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/TCategorySidePanel.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/PickerChoice.h"
#include "platform/data/Field.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using tarvik::data::TDataSet;
using tarvik::data::TField;
using tarvik::data::TFieldType;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace tfrm_get_wz {

// The goods-cache setting as the picker found it, between the switch made before the goods
// list's construction and the picker's own fields.
bool gFoundAutoComplete = false;

// The goods list window (not a picker) among the open windows.
bool GoodsListOpen() {
    // The picker derives from TFrmwz and would pass the first cast, so the second one is needed to
    // leave pickers out.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName().compare(QLatin1String("FrmWz"), Qt::CaseInsensitive) == 0 && qobject_cast<TFrmwz*>(w) &&
            !qobject_cast<TFrmGetWZ*>(w))
            return true;
    return false;
}

// While the goods list window shows the shared goods set, the picker reads its own goods.
QWidget* SwitchGoodsCache(QWidget* AOwner) {
    // Runs as the argument of the base constructor, so the setting is already changed when TFrmwz
    // is built. The picker's own fields do not exist at that moment; the old value waits in the
    // global until the constructor body copies it.
    gFoundAutoComplete = bAutoCompletePartNumber;
    if (GoodsListOpen()) bAutoCompletePartNumber = false;
    return AOwner;
}

// Field is the column name in the pane's statement. Title is UTF-8 text and serves when the
// language file has no caption for the column.
struct TPaneColumn {
    const char* Field;
    const char* Title;
};

// The columns of the four panes in their order, with their built-in titles.
const std::vector<TPaneColumn>& PaneColumns(const QString& AGrid) {
    // The order here is both the display order and the number in the language key Columns[n], so
    // inserting an entry shifts the keys of those after it. A grid name that matches none of the
    // three tests gets the sales columns.
    static const std::vector<TPaneColumn> stock{
        {"WarehouseCode", "库房"}, {"PositionCode", "货位"}, {"FinalQuantity", "数量"}, {"FinalQtyDesc", "数量描述"}};
    static const std::vector<TPaneColumn> batch{{"LotNO", "批次"},          {"productiondate", "生产日期"},
                                                {"shelflife", "保质期(天)"}, {"EXPDate", "失效日期"},
                                                {"StockingDate", "入帐时间"}, {"WarehouseCode", "库房"},
                                                {"PositionCode", "货位"},     {"Quantity", "数量"},
                                                {"QtyDesc", "数量描述"}};
    static const std::vector<TPaneColumn> pur{
        {"SupplierNO", "供应商编号"}, {"CropName", "供应商名称"}, {"WarehouseInDate", "采购入库日期"},
        {"Quantity", "数量"},         {"QtyDesc", "数量描述"},     {"TaxRate", "税率"},
        {"TaxCostPrice", "含税单价"}, {"NoTaxCostPrice", "非含税单价"}, {"DR", "折扣率%"},
        {"DA", "折扣额"},             {"NoTaxAmount", "非含税金额"}, {"Tax", "税额"},
        {"ActualAmount", "价税合计"}};
    static const std::vector<TPaneColumn> sale{
        {"CustomerNO", "客户编号"}, {"CropName", "客户名称"}, {"SaleDate", "销售出库日期"},
        {"Quantity", "数量"},       {"QtyDesc", "数量描述"},   {"TaxRate", "税率"},
        {"SalePrice", "含税单价"},  {"NoTaxSalePrice", "非含税单价"}, {"DR", "折扣率%"},
        {"DA", "折扣额"},           {"NoTaxAmount", "非含税金额"}, {"Tax", "税额"},
        {"ActualAmount", "价税合计"}};
    if (AGrid == QLatin1String("DBGridQOH")) return stock;
    if (AGrid == QLatin1String("DBGridQOH_Batch")) return batch;
    if (AGrid == QLatin1String("DBGridPur")) return pur;
    return sale;
}

// Builds a read-only grid that selects whole rows and fills the page. The page must not have a
// layout yet; as the parent it owns the grid.
TDBGridH* PaneGrid(QWidget* APage, const char* AName) {
    auto* grid = new TDBGridH(APage);
    grid->setObjectName(QLatin1String(AName));
    grid->SetDefaultRowHeight(20);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* layout = new QVBoxLayout(APage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return grid;
}

// A field that the statement did not return gives empty text, so the handlers can ask for columns
// that are present in some panes only.
QString FieldText(const TDataSet& ADataSet, const char* AName) {
    const TField* f = ADataSet.FindField(QLatin1String(AName));
    return f ? f->AsString() : QString();
}

} // namespace tfrm_get_wz

TFrmGetWZ::TFrmGetWZ(QWidget* AOwner) : TFrmwz(tfrm_get_wz::SwitchGoodsCache(AOwner)) {
    FSavedAutoCompletePartNumber = tfrm_get_wz::gFoundAutoComplete;
    FOwnerName = AOwner ? AOwner->objectName() : QString();
    setObjectName(QStringLiteral("FrmGetWZ"));
    setWindowTitle(QStringLiteral("请选择物品"));
    // The stock table is named after the year and month of the latest date: a date in May 2000
    // gives "200005". The name stays empty until the books are opened, and the two stock tabs are
    // hidden on that sign further down.
    if (DM && DM->IsMakedBill()) sStockTableName = GetMaxDate(*DM).toString(QStringLiteral("yyyyMM"));
    ClearPickedGoods();

    // --- the choice
    auto* choice = new TPickerChoice(*this, "BtnSelect", "N4");
    BtnSelect = choice->BtnSelect;
    S1 = choice->S1;

    // --- the panes under the list
    Splitter3 = new QSplitter(Qt::Vertical, PanelClient);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setChildrenCollapsible(false);
    // replaceWidget hands back the layout item of the old widget, which the caller must delete.
    // PanelData itself survives and moves into the splitter two lines below.
    delete PanelClient->layout()->replaceWidget(PanelData, Splitter3);
    static_cast<QBoxLayout*>(PanelClient->layout())->setStretchFactor(Splitter3, 1);
    Splitter3->addWidget(PanelData);
    PageControlQOH = new QTabWidget(Splitter3);
    PageControlQOH->setObjectName(QStringLiteral("PageControlQOH"));
    Splitter3->addWidget(PageControlQOH);
    // Extra height goes to the goods list, so the pane keeps its height when the window grows.
    Splitter3->setStretchFactor(0, 1);
    const auto page = [this](QWidget*& APage, const char* AName, const QString& ACaption) {
        APage = new QWidget;
        APage->setObjectName(QLatin1String(AName));
        PageControlQOH->addTab(APage, ACaption);
    };
    // The order of these calls fixes the tab indexes 0 to 3. RefreshPane uses the same indexes for
    // its queries, its grids and its choice of statement, so they must change together.
    page(TabSheet1, "TabSheet1", QStringLiteral("库存列表"));
    page(TabSheet2, "TabSheet2", QStringLiteral("分批次库存列表"));
    page(TabSheet3, "TabSheet3", QStringLiteral("采购记录"));
    page(TabSheet4, "TabSheet4", QStringLiteral("销售记录"));
    DBGridQOH = tfrm_get_wz::PaneGrid(TabSheet1, "DBGridQOH");
    DBGridQOH_Batch = tfrm_get_wz::PaneGrid(TabSheet2, "DBGridQOH_Batch");
    DBGridPur = tfrm_get_wz::PaneGrid(TabSheet3, "DBGridPur");
    DBGridSale = tfrm_get_wz::PaneGrid(TabSheet4, "DBGridSale");
    const std::pair<TDBGridH*, TListQuery*> panes[] = {
        {DBGridQOH, &QueryQOH}, {DBGridQOH_Batch, &QueryQOH_Batch}, {DBGridPur, &QueryPur}, {DBGridSale, &QuerySale}};
    for (const auto& [grid, query] : panes) {
        grid->SetDataSet(query);
        query->BeforeInsert = [this](TDataSet& d) { Query1BeforeInsert(d); };
    }
    // Before the books are opened there is no stock to show.
    if (sStockTableName.isEmpty()) {
        // This is done before currentChanged is connected, so moving to the purchase tab runs no
        // query yet.
        PageControlQOH->setTabVisible(0, false);
        PageControlQOH->setTabVisible(1, false);
        PageControlQOH->setCurrentIndex(2);
    }
    connect(PageControlQOH, &QTabWidget::currentChanged, this, [this] { RefreshPane(); });
    connect(DBGridQOH, &QAbstractItemView::doubleClicked, this, [this] { DBGridQOHDblClick(); });
    connect(DBGridQOH_Batch, &QAbstractItemView::doubleClicked, this, [this] { DBGridQOH_BatchDblClick(); });

    // --- hiding goods without stock, under the category tree
    PanelLeftBottom = new QWidget(Tree);
    PanelLeftBottom->setObjectName(QStringLiteral("PanelLeftBottom"));
    auto* bottom = new QHBoxLayout(PanelLeftBottom);
    bottom->setContentsMargins(2, 2, 2, 2);
    CheckBoxHideNOQOH = new QCheckBox(QStringLiteral("隐藏权限库房内无库存的物品"), PanelLeftBottom);
    CheckBoxHideNOQOH->setObjectName(QStringLiteral("CheckBoxHideNOQOH"));
    bottom->addWidget(CheckBoxHideNOQOH);
    if (auto* side = qobject_cast<QBoxLayout*>(Tree->layout())) side->addWidget(PanelLeftBottom);
    // The clicked signal answers the operator only; setting the box by code does not start a
    // search.
    connect(CheckBoxHideNOQOH, &QCheckBox::clicked, this, [this] { CheckBoxHideNOQOHClick(); });

    // The pane follows the goods row.
    FWatched = DataSource1();
    // The source is kept in FWatched so that the destructor detaches from the very set the
    // observer was added to. Events that arrive while the set's controls are disabled are ignored,
    // which spares a pane query for each step of a longer run through the rows.
    if (FWatched)
        FObserver = FWatched->AddObserver([this](tarvik::data::TDataEvent, int) {
            if (!FWatched->ControlsDisabled()) GoodsRowChanged();
        });
}

// The observer captures this picker, and the shared goods set lives on after it, so the observer
// must be removed first. The layout is written while the tab control still exists.
TFrmGetWZ::~TFrmGetWZ() {
    if (FWatched) {
        FWatched->RemoveObserver(FObserver);
        // The shared goods set serves every goods selector: the picker's keyword does not stay.
        if (DM && FWatched == &DM->WzCDataSet) FWatched->SetFiltered(false);
    }
    bAutoCompletePartNumber = FSavedAutoCompletePartNumber;
    WritePaneLayout();
    // The queries are destroyed before the QWidget base deletes the child grids. Detaching here
    // keeps the grids from holding pointers to queries that are gone.
    for (TDBGridH* grid : {DBGridQOH, DBGridQOH_Batch, DBGridPur, DBGridSale}) grid->SetDataSet(nullptr);
}

// --- showing --------------------------------------------------------------------------------

void TFrmGetWZ::FormShow() {
    // Multiple selection is read at this point, so the caller has to set it on the grid before the
    // window is shown.
    if (DBGrid1->MultiSelect()) {
        // Ctrl and Shift choose several rows.
        DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
        setWindowTitle(windowTitle() + QStringLiteral("  ") + GetLangString(QStringLiteral("ctrlshiftmultselect")));
    }
    // The saved tab is restored first and without signals; the RefreshPane call after the base has
    // been shown then loads that tab.
    ReadPaneLayout();
    TFrmwz::FormShow();
    RefreshPane();
    // Opened as a dialog, the picker lies on the screen with its Select button in reach: no
    // wider or higher than the screen's free area, whatever its lists and filters would take.
    if (const QScreen* screen = this->screen()) {
        // The window's frame comes on top of its own size.
        const QSize frame = (frameGeometry().size() - geometry().size()).expandedTo(QSize(0, 0));
        // For example, a free height of 1040 with a frame of 30 leaves 1010: a window 1200 high is
        // cut to 1010, while one 700 high keeps its size.
        const QSize area = screen->availableGeometry().size() - frame;
        // The minimum size has to be lowered first, because Qt does not resize a window below its
        // minimum.
        if (minimumWidth() > area.width() || minimumHeight() > area.height())
            setMinimumSize(minimumSize().boundedTo(area));
        if (width() > area.width() || height() > area.height()) resize(size().boundedTo(area));
    }
}

// The key starts with the owner's object name, so each calling window remembers its own tab. The
// pane height has no such prefix and is shared by the pickers within the section.
QString TFrmGetWZ::LayoutTabKey() const { return FOwnerName + QStringLiteral("_PageControlQOH.ActivePageIndex"); }

void TFrmGetWZ::ReadPaneLayout() {
    // Marks that the saved layout has been applied. Without it, a picker destroyed before it was
    // shown would write its initial tab and height over the operator's.
    FLayoutRead = true;
    bool anyTab = false;
    for (int i = 0; i < PageControlQOH->count(); ++i) anyTab = anyTab || PageControlQOH->isTabVisible(i);
    // With no visible tab the whole control is hidden, and RefreshPane and WritePaneLayout both
    // stop on that state.
    PageControlQOH->setVisible(anyTab);
    if (!anyTab) return;
    const TMemIniFile ini(GetExePath() + QStringLiteral("ColWidth.ini"));
    if (ini.ValueExists(Section(), LayoutTabKey())) {
        const int tab = ini.ReadInteger(Section(), LayoutTabKey(), 0);
        // The saved index may point to a tab that is hidden now, such as stock before the books
        // are opened. The current tab then stays.
        if (tab >= 0 && tab < PageControlQOH->count() && PageControlQOH->isTabVisible(tab)) {
            // A tab change would otherwise call RefreshPane here, before the base form has been
            // shown, and the pane would be queried twice.
            const QSignalBlocker block(PageControlQOH);
            PageControlQOH->setCurrentIndex(tab);
        }
    }
    if (ini.ValueExists(Section(), QStringLiteral("PageControlQOH.Height"))) {
        const int height = std::max(1, ini.ReadInteger(Section(), QStringLiteral("PageControlQOH.Height"), 1));
        // The list is given a share of at least 100: a splitter 600 high with a saved height of
        // 200 gets 400 and 200, while one only 250 high gets the proportions 100 to 200, which the
        // splitter scales to its real height.
        const int total = std::max(Splitter3->height(), height + 100);
        Splitter3->setSizes({total - height, height});
    }
}

void TFrmGetWZ::WritePaneLayout() {
    // isHidden tells whether the control itself was hidden. It still answers correctly from the
    // destructor, when the closed window makes its children invisible.
    if (!FLayoutRead || PageControlQOH->isHidden()) return;
    TMemIniFile ini(GetExePath() + QStringLiteral("ColWidth.ini"));
    bool changed = false;
    const int tab = PageControlQOH->currentIndex();
    // The default of 0 means a first tab is not written when no key exists; the next showing then
    // simply keeps the constructor's tab.
    if (ini.ReadInteger(Section(), LayoutTabKey(), 0) != tab) {
        ini.WriteInteger(Section(), LayoutTabKey(), tab);
        changed = true;
    }
    const int height = PageControlQOH->height();
    // No real height equals the default of -1, so the height is written when the key is absent.
    // The file is touched only if one of the two values changed.
    if (ini.ReadInteger(Section(), QStringLiteral("PageControlQOH.Height"), -1) != height) {
        ini.WriteInteger(Section(), QStringLiteral("PageControlQOH.Height"), height);
        changed = true;
    }
    if (changed) ini.UpdateFile();
}

// --- the choice -----------------------------------------------------------------------------

QString TFrmGetWZ::ChosenPartNumbers() const {
    // The result has two forms. With multiple selection and selected rows, each number is followed
    // by a comma, as in "A01,B02,", and a single selected row still gives "A01,". Otherwise it is
    // the trimmed number of the current row without a comma. No open or filled goods set gives
    // empty text.
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return {};
    const TField& part = ds->FieldByName(QStringLiteral("PartNumber"));
    const QList<int> rows = DBGrid1->SelectedRows();
    if (DBGrid1->MultiSelect() && !rows.isEmpty()) {
        QString chosen;
        for (int row : rows) {
            if (row < 0 || row >= ds->RecordCount()) continue;
            // The scope puts the set on the selected row for this pass, so the one field reference
            // reads a different row each time.
            const TDataSet::TRecordScope at(*ds, row);
            chosen += part.AsString() + QLatin1Char(',');
        }
        return chosen;
    }
    return part.AsString().trimmed();
}

// Reads a field of the current goods row. A missing, closed or empty set and an unknown field all
// give empty text, so callers need no checks of their own.
QString TFrmGetWZ::GoodsField(const QString& AName) const {
    TDataSet* ds = DataSource1();
    const TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(AName) : nullptr;
    return f ? f->AsString() : QString();
}

// The warehouse, position and quantity come from the double-clicked pane row. The part number
// comes from the goods row, since neither stock statement selects it. The picked values are set
// before the click, because the click completes the choice and they must be ready by then.
void TFrmGetWZ::ChooseFromPane(TListQuery& AQuery, const QString& AQtyField) {
    if (!AQuery.Active() || AQuery.IsEmpty()) return;
    PickedPartNumber = GoodsField(QStringLiteral("PartNumber"));
    PickedWarehouseCode = tfrm_get_wz::FieldText(AQuery, "WarehouseCode");
    PickedPositionCode = tfrm_get_wz::FieldText(AQuery, "PositionCode");
    PickedQuantity = AQuery.FieldByName(AQtyField).AsFloat();
    BtnSelect->click();
}

void TFrmGetWZ::DBGridQOHDblClick() { ChooseFromPane(QueryQOH, QStringLiteral("FinalQuantity")); }
void TFrmGetWZ::DBGridQOH_BatchDblClick() { ChooseFromPane(QueryQOH_Batch, QStringLiteral("Quantity")); }

// --- hiding goods without stock -------------------------------------------------------------

void TFrmGetWZ::CheckBoxHideNOQOHClick() {
    // The condition takes slot 1 and is cleared when the box is unticked. Only stock in readable
    // warehouses counts, so goods whose whole stock lies in other warehouses are hidden as well.
    if (!CheckBoxHideNOQOH->isChecked()) Conditions[1].clear();
    else if (DM && DM->IsMakedBill())
        Conditions[1] = QStringLiteral("PartNumber in (select PartNumber from `%1` where FinalQuantity>0 and WarehouseCode in (%2))")
                            .arg(GetMaxDate(*DM).toString(QStringLiteral("yyyyMM")), DM->GetReadableWarehouseList(false));
    // No goods have stock before the books are opened.
    else Conditions[1] = QStringLiteral("PartNumber is NULL");
    // On the shared cached goods set no statement runs: the condition changes nothing there.
    DoSearch();
}

// --- the panes ------------------------------------------------------------------------------

QString TFrmGetWZ::StockSQL(const QString& APartNumber) const {
    // Needs a stock table name, which is why the tab is hidden without one. Negative stock is
    // listed too, as the test is for non-zero. FinalQtyDesc is returned blank and gets its text
    // from HookPane. The three values are filled in by one arg call, so a percent sign in a part
    // number is not taken for a placeholder.
    return QStringLiteral("select Warehousecode,positioncode,FinalQuantity,\"\" as FinalQtyDesc from `%1` jxc where "
                          "partnumber=\"%2\" and ifnull(jxc.FinalQuantity,0)<>0 and Warehousecode in (%3)")
        .arg(sStockTableName, EscapeSQLStr(APartNumber), DM ? DM->GetReadableWarehouseList(false) : QStringLiteral("\"\""));
}

QString TFrmGetWZ::BatchSQL(const QString& APartNumber) const {
    // The expiry date is the production date plus the shelf life in days: goods made on 1 January
    // with 30 days expire on 31 January. If either value is null, the date is null. QtyDesc is
    // blank here and filled by HookPane.
    return QStringLiteral("select LotNo,productiondate,wz.shelflife,date_add(productiondate,INTERVAL wz.shelflife DAY) as "
                          "EXPDate,StockingDate,Quantity,\"\" as QtyDesc,WarehouseCode,PositionCode from kcmx,wz where "
                          "kcmx.partnumber=wz.partnumber and kcmx.partnumber=\"%1\" and Quantity<>0 and Warehousecode "
                          "in (%2)")
        .arg(EscapeSQLStr(APartNumber), DM ? DM->GetReadableWarehouseList(false) : QStringLiteral("\"\""));
}

// The history panes show the lines the operator may read: of documents he may read and in
// warehouses he may read (" and ..." conditions, empty when he reads all).
QString TFrmGetWZ::ReadRights(TVoucherType AType, const QString& AHeader, const QString& ALines) {
    // Without a data module the rights cannot be determined, so the condition lets no row through.
    if (!DM) return QStringLiteral(" and false");
    QString rights;
    for (const QString& c : {VoucherReadCondition(*DM, AType, AHeader),
                             WarehouseReadCondition(*DM, ALines + QStringLiteral(".WarehouseCode"))})
        if (!c.isEmpty()) rights += QStringLiteral(" and ") + c;
    // Each part brings its own leading " and ", so the text can be appended directly after an
    // existing where condition. Two restrictions give " and A and B".
    return rights;
}

QString TFrmGetWZ::PurchaseSQL(const QString& APartNumber, const QString& ASupplierNO) const {
    // Goods bought from several suppliers show each receipt's own supplier; otherwise every
    // receipt shows the goods' supplier.
    const bool several = itemssuppliers != 0;
    // The supplier number comes from one of two places: as a constant column in the outer select,
    // or from the receipt header in the inner one. Exactly one of the two fragments is filled, so
    // the result has a single supplier column, which HookPane needs to look up the blank CropName.
    const QString a = several ? QString() : QStringLiteral(",%1 as SupplierNo ").arg(QuotedSQLStr(ASupplierNO));
    const QString b = several ? QStringLiteral("pur_inhz.supplierno,") : QString();
    // Sorted by receipt date, newest first, and cut to 99 rows.
    return QStringLiteral("SELECT tmppur_in.*,\"\" CropName ") + a +
           QStringLiteral("FROM (select pur_inhz.WarehouseInDate,pur_in.TaxRate,pur_in.TaxCostPrice,pur_in.NoTaxCostPrice,"
                          "pur_in.Quantity,\"\" as QtyDesc,") +
           b +
           QStringLiteral("pur_in.DR, pur_in.DA, pur_in.NoTaxAmount, pur_in.Tax,pur_in.ActualAmount from pur_in,pur_inhz "
                          "where pur_in.VoucherNO = pur_inhz.VoucherNO and partnumber=\"") +
           EscapeSQLStr(APartNumber) + QStringLiteral("\"") + ReadRights(vtCGRKD, QStringLiteral("pur_inhz"), QStringLiteral("pur_in")) +
           QStringLiteral(") as tmppur_in order by WarehouseInDate desc limit 0,99");
}

QString TFrmGetWZ::SaleSQL(const QString& APartNumber) const {
    // The left join keeps sales whose customer has no record. The owner column is not meant for
    // display: HookPane reads it to decide whether the customer name may be shown. As with
    // purchases, the 99 newest rows are returned.
    return QStringLiteral("select xsdhz.customerno,customer.cropname,customer.owner,xsdhz.SaleDate,xsd.SalePrice,"
                          "xsd.NoTaxSalePrice,xsd.Quantity,\"\" as QtyDesc,xsd.TaxRate,xsd.DR,xsd.DA,xsd.NoTaxAmount,"
                          "xsd.Tax,xsd.ActualAmount from xsd inner join xsdhz on xsd.voucherno=xsdhz.voucherno left join "
                          "customer on xsdhz.customerno=customer.customerno where xsd.partnumber=\"") +
           EscapeSQLStr(APartNumber) + QStringLiteral("\"") + ReadRights(vtXSCKD, QStringLiteral("xsdhz"), QStringLiteral("xsd")) +
           QStringLiteral(" order by SaleDate desc limit 0,99");
}

void TFrmGetWZ::GoodsRowChanged() {
    const QString part = GoodsField(QStringLiteral("PartNumber"));
    // The goods set reports more events than row changes. The pane is queried again only if the
    // part number or the tab differs from what RefreshPane last noted.
    if (part == FPaneGoods && PageControlQOH->currentIndex() == FPaneTab) return;
    RefreshPane();
}

void TFrmGetWZ::RefreshPane() {
    TListQuery* queries[] = {&QueryQOH, &QueryQOH_Batch, &QueryPur, &QuerySale};
    TDBGridH* grids[] = {DBGridQOH, DBGridQOH_Batch, DBGridPur, DBGridSale};
    const int tab = PageControlQOH->currentIndex();
    TDataSet* goods = DataSource1();
    // Noted before any early return and before the query runs. After a failed query, further
    // events on the same row therefore do not repeat the error message; another row or tab tries
    // again.
    FPaneTab = tab;
    FPaneGoods = GoodsField(QStringLiteral("PartNumber"));
    if (tab < 0 || !DM || PageControlQOH->isHidden() || !PageControlQOH->isTabVisible(tab)) return;
    TListQuery& query = *queries[tab];
    // Closing comes before the check for a goods row, so that an emptied goods list does not leave
    // the previous item's figures on view.
    query.Close();
    // Without a current goods row the pane stays empty.
    if (!goods || !goods->Active() || goods->IsEmpty()) return;
    switch (tab) {
    case 0: query.SQL = StockSQL(FPaneGoods); break;
    case 1: query.SQL = BatchSQL(FPaneGoods); break;
    case 2: query.SQL = PurchaseSQL(FPaneGoods, GoodsField(QStringLiteral("SupplierNO"))); break;
    default: query.SQL = SaleSQL(FPaneGoods); break;
    }
    try {
        query.Open(DM->dmglobal);
    } catch (const std::exception& e) {
        // The goods list stays usable; the operator reads what the database refused.
        MessageBox(this, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    // The fields exist only once the query is open, so the handlers are attached after Open and
    // before the columns are arranged.
    HookPane(query);
    ShowPaneColumns(grids[tab], grids[tab]->objectName());
}

void TFrmGetWZ::ShowPaneColumns(TDBGridH* AGrid, const QString& AGridName) {
    // The grid is bound afresh to the newly opened query before its columns are looked up.
    AGrid->SetDataSet(nullptr);
    AGrid->SetDataSet(AGrid == DBGridQOH ? &QueryQOH
                      : AGrid == DBGridQOH_Batch ? &QueryQOH_Batch
                      : AGrid == DBGridPur       ? &QueryPur
                                                 : &QuerySale);
    const std::vector<tfrm_get_wz::TPaneColumn>& columns = tfrm_get_wz::PaneColumns(AGridName);
    QSet<TDBGridColumn*> shown;
    int position = 0;
    // Two counters are needed: i follows the built-in list and names the language key, while
    // position counts the columns actually found. If the second field is missing, the third moves
    // to position 1 but still reads the key Columns[2].
    for (std::size_t i = 0; i < columns.size(); ++i) {
        TDBGridColumn* column = AGrid->ToColumn(QLatin1String(columns[i].Field));
        if (!column) continue;
        column->SetTitleCaption(
            ReadLangString(Section(), QStringLiteral("%1.Columns[%2].Title.Caption").arg(AGridName, QString::number(i)),
                           QString::fromUtf8(columns[i].Title)));
        column->SetIndex(position++);
        shown.insert(column);
    }
    // Columns outside the list, such as the owner in the sales pane, get no title or place, just
    // the width -1.
    for (int i = 0; i < AGrid->ColumnCount(); ++i)
        if (TDBGridColumn* column = AGrid->Columns(i); !shown.contains(column)) column->SetWidth(-1);
}

void TFrmGetWZ::HookPane(TListQuery& AQuery) {
    // The part number, unit and mode are copied into the handlers. These run later, when cells are
    // drawn, and the goods row may have moved on by then.
    const QString part = FPaneGoods;
    const QString unit = GoodsField(QStringLiteral("unit"));
    const int mode = GoodsField(QStringLiteral("QtyDescMode")).toInt();
    const bool purchase = &AQuery == &QueryPur, sale = &AQuery == &QuerySale;
    // Purchase prices and sales prices are hidden by separate user settings, and each applies to
    // its own pane only.
    const bool hidden = (purchase && CurrentUser.HidePrice != 0) || (sale && CurrentUser.HideSellingPrice != 0);
    // These names must be in lower case, because they are compared with the lowered field name.
    static const QStringList priced{"taxcostprice", "notaxcostprice", "saleprice", "notaxsaleprice",
                                    "tax",          "notaxamount",    "actualamount"};
    for (int i = 0; i < AQuery.FieldCount(); ++i) {
        TField& f = AQuery.Fields(i);
        const QString n = f.FieldName().toLower();
        if (f.DataType() == TFieldType::Float) {
            if (hidden && priced.contains(n)) f.OnGetText = [](TField&, QString& t, bool) { t = MaskText; };
            else if ((purchase || sale) && n == QLatin1String("dr"))
                f.OnGetText = [](TField& s, QString& t, bool) {
                    // FormatDRFloat gives the number of decimals: with 2, a converted rate of 95
                    // is shown as 95.00.
                    t = QString::asprintf("%.*f", FormatDRFloat, ConvertDiscountRate(s.AsFloat()));
                };
            else f.OnGetText = [this](TField& s, QString& t, bool d) { TBaseDataForm::FormatFloatText(s, t, d); };
        } else if (f.DataType() == TFieldType::String) {
            // The statements return these description columns blank. Their text is worked out from
            // the quantity field of the same row, which has a different name in the stock pane
            // than in the others.
            const QString qtyField = n == QLatin1String("finalqtydesc") ? QStringLiteral("FinalQuantity")
                                     : n == QLatin1String("qtydesc")    ? QStringLiteral("Quantity")
                                                                         : QString();
            if (!qtyField.isEmpty())
                f.OnGetText = [part, unit, mode, qtyField](TField& s, QString& t, bool) {
                    t = GetQtyDesc(*DM, part, s.DataSet().FieldByName(qtyField).AsFloat(), unit, mode);
                };
            else if (!purchase && !sale && n.toUpper().contains(QLatin1String("WAREHOUSECODE")))
                f.OnGetText = [](TField& s, QString& t, bool) {
                    t = s.IsNull() ? QString() : GetWarehouseTitl(*DM, s.AsString());
                };
            else if (!purchase && !sale && n.toUpper().contains(QLatin1String("POSITIONCODE")))
                f.OnGetText = [](TField& s, QString& t, bool) {
                    // A position is looked up together with its warehouse, so the handler reads
                    // the warehouse code of the same row as well.
                    t = s.IsNull() ? QString()
                                   : GetPositionTitl(*DM, tfrm_get_wz::FieldText(s.DataSet(), "warehousecode"), s.AsString());
                };
            else if (purchase && n == QLatin1String("cropname"))
                f.OnGetText = [](TField& s, QString& t, bool) {
                    // The purchase statement supplies no name, so it is looked up by the row's
                    // supplier number; without a number the cell stays empty.
                    const QString no = tfrm_get_wz::FieldText(s.DataSet(), "SupplierNO");
                    t = no.isEmpty() ? QString() : GetSupplier(*DM, no).CropName;
                };
            else if (sale && n == QLatin1String("cropname"))
                f.OnGetText = [](TField& s, QString& t, bool) {
                    // An operator who sees only his own customers reads no one else's name.
                    const QString owner = tfrm_get_wz::FieldText(s.DataSet(), "owner");
                    // The name is masked when the setting is on, the sale has a customer number
                    // and the owner is another user. Case is ignored, so owner "ANN" matches user
                    // "ann".
                    if (CurrentUser.ViewSelfCustomer != 0 && !tfrm_get_wz::FieldText(s.DataSet(), "customerno").isEmpty() &&
                        owner.compare(CurrentUser.UserName, Qt::CaseInsensitive) != 0)
                        t = QStringLiteral("***");
                    else t = s.AsString();
                };
        }
    }
}

// --- the routine ----------------------------------------------------------------------------

QStringList PartNumbersMatching(const QString& AKeyword, int ALimit) {
    // Returns at most ALimit part numbers whose number, name, specification, descriptions or
    // PYCode contain the keyword. An empty keyword gives an empty list instead of matching
    // everything. Database errors are passed on to the caller.
    QStringList parts;
    if (!DM || AKeyword.isEmpty()) return parts;
    // The outer percent signs are SQL wildcards and %1 is the placeholder, so the keyword abc
    // becomes like "%abc%".
    const QString k = QStringLiteral("like \"%%1%\"").arg(EscapeSQLLike(AKeyword));
    QString texts = QStringLiteral("(wz.Name %1) or (wz.Specification %1) or (wz.description1 %1) or "
                                   "(wz.description2 %1) or (wz.description3 %1) or (wz.PYCode %1)")
                        .arg(k);
    // The texts of encrypted goods are not the operator's to search: he finds them by number.
    if (CurrentUser.HideEncryptGoods != 0) texts = QStringLiteral("(ifnull(wz.encrypt,0)=0 and (%1))").arg(texts);
    // The part number test stands outside the text conditions, so the restriction on encrypted
    // goods does not affect it. All three values go in with one arg call, which leaves percent
    // signs inside the keyword condition alone.
    const auto rows = DM->DataFrom(QStringLiteral("select wz.PartNumber from wz LEFT JOIN gfdw ON wz.SupplierNo = "
                                                  "gfdw.SupplierNo where (wz.PartNumber %1) or %2 limit %3")
                                       .arg(k, texts, QString::number(ALimit)));
    for (rows->First(); !rows->Eof(); rows->Next()) parts << rows->Fields(0).AsString();
    return parts;
}

void RunSelectPartNumber(QWidget* AOwner, bool AMultiSelect, const QString& AKeyword, QString& APartNumbers) {
    // Cleared at the start, so a cancelled picker and a failed search both return empty text.
    APartNumbers.clear();
    if (!AKeyword.isEmpty()) {
        QStringList found;
        try {
            // Two rows are enough to tell a unique match from an ambiguous one. One hit is
            // returned at once, without a trailing comma even under multiple selection; none or
            // two open the picker.
            found = PartNumbersMatching(AKeyword, 2);
        } catch (const std::exception& e) {
            // DM is set at this point: without it PartNumbersMatching returns before it runs a
            // statement. After the message the picker is not opened.
            MessageBox(AOwner, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
            return;
        }
        if (found.size() == 1) {
            APartNumbers = found.first();
            return;
        }
    }
    // The picker lives on the stack, so on return its destructor saves the pane layout and
    // restores the goods-cache setting.
    TFrmGetWZ picker(AOwner);
    if (!AKeyword.isEmpty()) {
        // The keyword box keeps its history from the layout file: it is filled first.
        picker.FormCreate();
        picker.edtKeyWord->setEditText(AKeyword);
        picker.ApplyKeyWord();
    }
    // Must come before exec, because FormShow reads the flag to set the selection mode and extend
    // the caption.
    picker.DBGrid1->SetMultiSelect(AMultiSelect);
    if (picker.exec() == QDialog::Accepted) APartNumbers = picker.ChosenPartNumbers();
}
