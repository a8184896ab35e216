/*
 * Breaks a production order down into its bill of materials and works out how much of each
 * component that is itself assembled still has to be made. ShowMOBOM builds the node tree from the
 * order's lines, mirrors it in the tree view and starts the calculation, which fills the grid with
 * one row per part. The operator can then choose a department per row and export the net figures
 * spread over department columns. FTree owns the data; the view and FNodeOf only mirror it, so
 * they are emptied before it is freed.
 */
#include "documents/inventory/TFrmMOSPLIT.h"

#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "datamodule/DMPeriodBounds.h"
#include "datamodule/DMTitles.h"
#include "datamodule/VoucherReadRights.h"
#include "foundation/common/CommonEnums.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/Rounding.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/THashMap.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"
#include "posting/forms/BOMTreeView.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/DataExchange.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

#include <algorithm>

namespace tfrm_mosplit {

const QString kTreeWidthKey = QStringLiteral("TreeViewBOM.Width");
constexpr int kDefaultTreeWidth = 260;

QString LayoutFile() { return GetExePath() + QStringLiteral("ColWidth.ini"); }

QPushButton* NewButton(QWidget* AParent, const char* AName, const QString& ACaption) {
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QLatin1String(AName));
    b->setAutoDefault(false);
    return b;
}

} // namespace tfrm_mosplit

// The data module is held by reference and must outlive the dialog.
TFrmMOSPLIT::TFrmMOSPLIT(TDM& dm, QWidget* parent) : TBaseModalInputForm(parent), FDM(dm) {
    setObjectName(QStringLiteral("FrmMOSPLIT"));
    setWindowTitle(QStringLiteral("将自产配件按生产部门生成生产子订单"));
    resize(960, 540);
    auto* layout = new QHBoxLayout(PanelClient);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, PanelClient);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1);
    TreeViewBOM = new QTreeWidget(Splitter1);
    TreeViewBOM->setObjectName(QStringLiteral("TreeViewBOM"));
    TreeViewBOM->setHeaderHidden(true);
    sgBOM = new TImpStringgrid(Splitter1);
    sgBOM->setObjectName(QStringLiteral("sgBOM"));
    sgBOM->SGColumnCommaTextIdent = QStringLiteral("mosplitcolumn");
    sgBOM->SetColCount(mosplitcol::Count);
    sgBOM->SetFixedCols(1);
    sgBOM->SetRowCount(2);
    sgBOM->SetOptions(TImpStringgrid::goEditing | TImpStringgrid::goTabs);
    QVector<TAlignment> align(mosplitcol::Count, taLeftJustify);
    align[0] = taCenter;
    // These loops rely on the order of the mosplitcol columns: one inserted between Needed and
    // OpenPurchase is right-aligned and read-only as well.
    for (int c = mosplitcol::Needed; c <= mosplitcol::OpenPurchase; ++c) align[c] = taRightJustify;
    align[mosplitcol::Net] = taRightJustify;
    QVector<int> buttons(mosplitcol::Count, 0);
    buttons[mosplitcol::Department] = 2;
    sgBOM->InitGrid(LangColumnTitles(sgBOM->SGColumnCommaTextIdent, mosplitcol::Count), buttons, align);
    QVector<int> readOnly;
    for (int c = mosplitcol::PartNumber; c <= mosplitcol::OpenPurchase; ++c) readOnly << c;
    sgBOM->SetColumnReadOnly(readOnly, true);
    // Every department may be chosen, whatever the operator's department rights.
    QStringList departments;
    GetDepartmentList(FDM, departments, TFilter::fNoFilter);
    sgBOM->Columns()->Items(mosplitcol::Department)->SetPickList(departments);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({tfrm_mosplit::kDefaultTreeWidth, 700});

    auto* row = new QHBoxLayout;
    btnExpandFirst = tfrm_mosplit::NewButton(PanelBottom, "btnExpandFirst", QStringLiteral("展开一级"));
    btnExpandALL = tfrm_mosplit::NewButton(PanelBottom, "btnExpandALL", QStringLiteral("全部展开"));
    btnCollapseALL = tfrm_mosplit::NewButton(PanelBottom, "btnCollapseALL", QStringLiteral("全部合上"));
    btnExport = tfrm_mosplit::NewButton(PanelBottom, "btnExport", QStringLiteral("Excel"));
    for (QPushButton* b : {btnExpandFirst, btnExpandALL, btnCollapseALL, btnExport}) row->addWidget(b);
    static_cast<QBoxLayout*>(PanelBottom->layout())->insertLayout(0, row);
    // The export needs the data-exchange service; without it the button is not offered.
    btnExport->setVisible(bool(DataExchange().ExportGridsToFile));
    connect(btnExpandFirst, &QPushButton::clicked, this, [this] { btnExpandFirstClick(); });
    connect(btnExpandALL, &QPushButton::clicked, this, [this] { btnExpandALLClick(); });
    connect(btnCollapseALL, &QPushButton::clicked, this, [this] { btnCollapseALLClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });

    LoadBomCache(FDM, false);
    FormCreate();
}

// The width is read while the splitter still exists. The view and the node map go before the tree
// they were filled from, so neither is left referring to freed nodes.
TFrmMOSPLIT::~TFrmMOSPLIT() {
    StoreTreeWidth();
    TreeViewBOM->clear();
    FNodeOf.clear();
    FreeBOMTree(FTree);
}

void TFrmMOSPLIT::FormShow() {
    TBaseModalInputForm::FormShow();
    const std::pair<QPushButton*, const char*> glyphs[] = {
        {btnExpandFirst, "Expand"}, {btnExpandALL, "Expand"}, {btnCollapseALL, "CollSpace"}, {btnExport, "Export"}};
    // A button whose bitmap is not found keeps its caption alone.
    for (const auto& [button, name] : glyphs)
        if (const auto p = LoadResourceBitmap(QLatin1String(name))) button->setIcon(QIcon(*p));
    const TMemIniFile ini(tfrm_mosplit::LayoutFile());
    const int width = ini.ReadInteger(Section(), tfrm_mosplit::kTreeWidthKey, -1);
    // The default of -1 means no width was stored, and the constructor's sizes stay.
    if (width > 0) {
        const int total = Splitter1->sizes().value(0) + Splitter1->sizes().value(1);
        // The grid takes what the tree leaves: of 960 in total, a stored 300 leaves 660. The floor
        // of 1 covers a stored width larger than the present window.
        Splitter1->setSizes({width, std::max(1, total - width)});
    }
    // Set last, so that StoreTreeWidth ignores a dialog that was never shown and has no width
    // chosen by the operator.
    FShown = true;
}

void TFrmMOSPLIT::StoreTreeWidth() {
    if (!FShown) return;
    const int width = Splitter1->sizes().value(0);
    TMemIniFile ini(tfrm_mosplit::LayoutFile());
    // An unchanged width does not cause the file to be written again.
    if (ini.ReadInteger(Section(), tfrm_mosplit::kTreeWidthKey, -1) == width) return;
    ini.WriteInteger(Section(), tfrm_mosplit::kTreeWidthKey, width);
    ini.UpdateFile();
}

// Can be called again for another order, since everything from the previous one is dropped first.
// Each line is exploded by its remaining quantity, not the ordered one: with 100 ordered and 40
// finished, the components are needed for 60.
void TFrmMOSPLIT::ShowMOBOM(const ASCDHD& AASCDHD) {
    TreeViewBOM->clear();
    FNodeOf.clear();
    FreeBOMTree(FTree);
    const TBOMSource source = BOMSourceOf(FDM);
    QStringList loops;
    for (const RecPROD& line : AASCDHD.SCDHDS) {
        QString loop;
        // A failed build supplies a message text, which is collected so that the other lines are
        // still built and the tree is filled before the first message box opens.
        if (!BuildBOMTree(FTree, source, line.PartNumber, line.RemainingQuantity, loop)) loops << loop;
    }
    FVoucherNo = AASCDHD.SCDHDHZ.VoucherNo;
    FillBOMTreeView(*TreeViewBOM, FTree, FNodeOf);
    for (const QString& loop : loops)
        tarvik::ui::MessageBox(this, loop, tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Information);
    CalcNetRequirement();
}

// The expansion state lives in the nodes; the three buttons change it there and then carry it over
// to the view through FNodeOf.
void TFrmMOSPLIT::btnExpandFirstClick() {
    ExpandFirstBOMLevel(FTree);
    SyncBOMTreeView(FNodeOf);
}

void TFrmMOSPLIT::btnExpandALLClick() {
    ExpandAllBOMNodes(FTree);
    SyncBOMTreeView(FNodeOf);
}

void TFrmMOSPLIT::btnCollapseALLClick() {
    CollapseAllBOMNodes(FTree);
    SyncBOMTreeView(FNodeOf);
}

// Works in two passes: the tree gives the rows and needed quantities, then the database gives the
// figures that reduce or raise them. The part list collected in the first pass limits every query
// of the second.
void TFrmMOSPLIT::CalcNetRequirement() {
    using namespace mosplitcol;
    // Shrinking to the header drops the rows of an earlier run; the one row added back is blanked
    // and takes the first part.
    sgBOM->SetRowCount(1);
    sgBOM->SetRowCount(2);
    for (int c = 0; c < sgBOM->ColCount(); ++c) sgBOM->SetCells(c, 1, QString());
    // The needed quantity per row, summed unrounded and written once.
    QHash<QString, int> rowOf;
    // Element i belongs to grid row i + 1, so the part in row 3 is summed in needed[2].
    std::vector<double> needed;
    QString parts;
    ForEachBOMNode(FTree, [&](TBOMNode& node) {
        // Top nodes are the ordered goods themselves and nodes without children have nothing to
        // assemble; neither gets a row.
        if (!node.Parent || node.Children.empty()) return;
        const Goods& g = node.Data;
        // A part used in several places gets one row: 10 in one branch and 5 in another give 15.
        // Its scrap rate, department and texts come from the first node met.
        if (const auto it = rowOf.constFind(g.PartNumber); it != rowOf.cend()) {
            needed[static_cast<std::size_t>(*it - 1)] += g.Quantity;
            return;
        }
        const int r = sgBOM->RowCount() - 1;
        const QString cells[] = {g.PartNumber, g.Name, g.Specification, g.description1, g.description2,
                                 g.description3, g.sUnit};
        // The seven texts must stand in the same order as the grid columns that start at
        // PartNumber.
        for (int c = 0; c < 7; ++c) sgBOM->SetCells(PartNumber + c, r, cells[c]);
        sgBOM->SetCells(ScrapRate, r, BOMNumberText(g.ScrapRate));
        sgBOM->SetCells(Department, r, g.ProdDept);
        rowOf.insert(g.PartNumber, r);
        needed.push_back(g.Quantity);
        sgBOM->AppendRow();
        // Builds the quoted list for the SQL in clauses; each entry ends with a comma, and the
        // last one is chopped off below.
        parts += QLatin1Char('"') + EscapeSQLStr(g.PartNumber) + QStringLiteral("\",");
    });
    // Rounding only the finished sum keeps the rounding errors of single nodes from adding up.
    for (std::size_t i = 0; i < needed.size(); ++i)
        sgBOM->SetCells(Needed, static_cast<int>(i) + 1, FormatFloatFixed(needed[i], FormatQtyFloat));
    // Takes away the empty row left after the last part. With no part at all the count is 2, and
    // the blank row stays.
    if (sgBOM->RowCount() > 2) sgBOM->SetRowCount(sgBOM->RowCount() - 1);
    // An empty list would make the in clauses invalid SQL.
    if (parts.isEmpty()) return;
    parts.chop(1);
    const QString month = GetMaxDate(FDM).toString(QStringLiteral("yyyyMM"));
    // Stock balances are read from a table named after the year and month. Without that table the
    // grid keeps the needed quantities, with the other figures and the net left blank.
    if (!FDM.IsTableExist(month)) return;

    // The figures of the warehouses and documents the operator may read only.
    const auto also = [](const QString& ACondition) {
        // No condition adds nothing to the query, so the placeholder simply vanishes.
        return ACondition.isEmpty() ? QString() : QStringLiteral(" and ") + ACondition;
    };
    const QString stockRights = also(WarehouseReadCondition(FDM, QStringLiteral("WarehouseCode")));
    const QString lockedRights = also(VoucherReadCondition(FDM, vtCKSQD, QStringLiteral("b")));
    const QString productionRights = also(VoucherReadCondition(FDM, vtSCDHD, QStringLiteral("b")));
    const QString purchaseRights = also(VoucherReadCondition(FDM, vtCGDHD, QStringLiteral("b")));
    THashMap stock(1024), locked(1024), production(1024), purchase(1024);
    FDM.GetHasMap(stock, QStringLiteral("select PartNumber,sum(FinalQuantity) from `%1` where PartNumber in (%2)%3 "
                                        "group by partnumber")
                             .arg(month, parts, stockRights));
    // Only requests that lock stock, have a KeepingAccountDate, are not offset and still have a
    // quantity open are counted. Production and purchase orders below are filtered alike, apart
    // from the lock.
    FDM.GetHasMap(locked, QStringLiteral("select a.PartNumber,sum(a.RemainingQuantity) from outreq a,outreqhz b where "
                                         "a.voucherno=b.voucherno and b.KeepingAccountDate is not null and b.lockQOH=1 "
                                         "and a.RemainingQuantity>0 and b.offset=0 and a.PartNumber in (%1)%2 group by "
                                         "a.partnumber")
                              .arg(parts, lockedRights));
    FDM.GetHasMap(production,
                  QStringLiteral("select a.PartNumber,sum(a.RemainingQuantity) from productionorder a,productionorderhz b "
                                 "where a.voucherno=b.voucherno and b.KeepingAccountDate is not null and "
                                 "a.RemainingQuantity>0 and b.offset=0 and a.PartNumber in (%1)%2 group by a.partnumber")
                      .arg(parts, productionRights));
    FDM.GetHasMap(purchase,
                  QStringLiteral("select a.PartNumber,sum(a.RemainingQuantity) from purchaseorder a,purchaseorderhz b "
                                 "where a.voucherno=b.voucherno and b.KeepingAccountDate is not null and "
                                 "a.RemainingQuantity>0 and b.offset=0 and a.PartNumber in (%1)%2 group by a.partnumber")
                      .arg(parts, purchaseRights));
    const std::pair<int, THashMap*> figures[] = {
        {Stock, &stock}, {LockedOutReq, &locked}, {OpenProduction, &production}, {OpenPurchase, &purchase}};
    // The maps are keyed by part number, and a part without an entry keeps an empty cell.
    for (int r = sgBOM->FixedRows(); r < sgBOM->RowCount(); ++r) {
        sgBOM->SetCells(0, r, QString::number(r));
        const QString part = sgBOM->Cells(PartNumber, r);
        for (const auto& [col, map] : figures)
            if (map->ContainsKey(part)) sgBOM->SetCells(col, r, map->Get(part).toString());
        // Locked requests are stock this order cannot use; all else covers the requirement.
        const double net = sgBOM->GetFloatValue(Needed, r) - sgBOM->GetFloatValue(Stock, r) -
                           sgBOM->GetFloatValue(OpenProduction, r) - sgBOM->GetFloatValue(OpenPurchase, r) +
                           sgBOM->GetFloatValue(LockedOutReq, r);
        // With 100 needed, 30 in stock, 20 in production, 10 on purchase and 5 locked, the net is
        // 100 - 30 - 20 - 10 + 5 = 45. A surplus gives 0 rather than a negative requirement.
        sgBOM->SetCells(Net, r, BOMNumberText(std::max(0.0, net)));
    }
}

// The cell holds code and name joined by " - ": "D1 - Assembly" gives "D1". A text without the
// separator is returned whole, an empty cell as an empty code.
QString TFrmMOSPLIT::DepartmentCode(int ARow) const {
    return sgBOM->Cells(mosplitcol::Department, ARow).section(QStringLiteral(" - "), 0, 0).trimmed();
}

// Spreads the net column over one temporary column per department text, exports the grid and puts
// it back. Two rows for D1 and one for D2 give two extra columns, with each row's net under its
// own department.
void TFrmMOSPLIT::btnExportClick() {
    using namespace mosplitcol;
    if (!DataExchange().ExportGridsToFile) return;
    for (int r = sgBOM->FixedRows(); r < sgBOM->RowCount(); ++r) {
        const QString title = sgBOM->Cells(Department, r);
        int col = -1;
        // The search starts behind the regular columns, so a department text equal to a regular
        // title cannot overwrite that column.
        for (int c = Count; c < sgBOM->ColCount() && col < 0; ++c)
            if (sgBOM->Columns()->Items(c)->Title()->Caption() == title) col = c;
        if (col < 0) {
            col = sgBOM->ColCount();
            sgBOM->SetColCount(col + 1);
            sgBOM->Columns()->Items(col)->Title()->SetCaption(title);
            sgBOM->Columns()->Items(col)->SetAlignment(taRightJustify);
            sgBOM->Columns()->Items(col)->SetReadOnly(true);
        }
        sgBOM->SetCells(col, r, sgBOM->Cells(Net, r));
    }
    // The widths must be read before they are set to -1, or there would be nothing to restore.
    const int deptWidth = sgBOM->ColWidths(Department), netWidth = sgBOM->ColWidths(Net);
    sgBOM->SetColWidths(Department, -1);
    sgBOM->SetColWidths(Net, -1);
    // The grid is put back whatever the export does.
    struct TRestore {
        // The destructor does the restoring, so it also runs when the export throws. Inside the
        // struct, Net is the saved width, which is why the column is written with its namespace.
        TImpStringgrid* Grid;
        int Dept, Net;
        ~TRestore() {
            Grid->SetColWidths(Department, Dept);
            Grid->SetColWidths(mosplitcol::Net, Net);
            // Cutting back to the regular count removes the department columns, so the next export
            // builds them afresh from the current choices.
            Grid->SetColCount(Count);
        }
    } restore{sgBOM, deptWidth, netWidth};
    DataExchange().ExportGridsToFile({sgBOM}, nullptr);
}
