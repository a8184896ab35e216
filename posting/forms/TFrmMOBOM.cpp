/*
 * Previews the materials a production document needs, with the parts tree on the left and the
 * material list on the right. ShowMOBOM turns the document's lines into roots, SetRoots builds the
 * tree and its widget items, and RefreshMaterialGrid computes the list. The Expanded flags of the
 * nodes are the shared state: the buttons change them and copy them to the widget, while a click
 * in the widget is copied back to the node. FTreeEventsOff keeps these two directions apart.
 */
#include "posting/forms/TFrmMOBOM.h"

#include "posting/forms/BOMTreeView.h"

#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/Rounding.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/DataExchange.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

namespace {

// The column titles, the alignments and the cells array in RefreshMaterialGrid all depend on this
// count and on one common order.
constexpr int kColumns = 11;
const QString kTreeWidthKey = QStringLiteral("TreeViewBOM.Width");

QString LayoutFile() { return GetExePath() + QStringLiteral("ColWidth.ini"); }

QPushButton* ToolButton(QWidget* parent, const QString& name, const QString& caption, const QString& glyph) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (const auto p = LoadResourceBitmap(glyph)) b->setIcon(QIcon(*p));
    return b;
}

// One root per document line, with the quantity the line asks for.
template <class TLine>
std::vector<TMOBOMLine> RootsOf(const std::vector<TLine>& Lines, double TLine::*Quantity) {
    // The member pointer names the field to read, so two line types whose quantities have
    // different names share this code.
    std::vector<TMOBOMLine> roots;
    for (const auto& l : Lines) roots.push_back({l.PartNumber, l.*Quantity});
    return roots;
}

}  // namespace

TFrmMOBOM::TFrmMOBOM(TDM& dm, QWidget* parent) : TBaseModalInputForm(parent), FDM(dm) {
    setObjectName(QStringLiteral("FrmMOBOM"));
    setWindowTitle(QStringLiteral("生产订单用料预览"));
    resize(900, 520);
    auto* layout = new QHBoxLayout(PanelClient);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter = new QSplitter(Qt::Horizontal, PanelClient);
    Splitter->setObjectName(QStringLiteral("Splitter1"));
    // Keeps a pane from being dragged to zero width, a value LoadTreeWidth would take as nothing
    // stored.
    Splitter->setChildrenCollapsible(false);
    layout->addWidget(Splitter);
    TreeViewBOM = new QTreeWidget(Splitter);
    TreeViewBOM->setObjectName(QStringLiteral("TreeViewBOM"));
    TreeViewBOM->setHeaderHidden(true);
    sgBOM = new TImpStringgrid(Splitter);
    sgBOM->setObjectName(QStringLiteral("sgBOM"));
    sgBOM->SGColumnCommaTextIdent = QStringLiteral("mobomcolumn");
    sgBOM->SetColCount(kColumns);
    sgBOM->SetFixedCols(1);
    sgBOM->SetRowCount(2);
    QVector<TAlignment> align(kColumns, taLeftJustify);
    align[0] = taCenter;
    align[8] = align[9] = align[10] = taRightJustify;
    sgBOM->InitGrid(LangColumnTitles(QStringLiteral("mobomcolumn"), kColumns), {}, align);
    QVector<int> all;
    for (int i = 0; i < kColumns; ++i) all << i;
    sgBOM->SetColumnReadOnly(all, false);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({260, 640});

    auto* buttons = new QHBoxLayout;
    btnExpandLevel1 = ToolButton(PanelBottom, QStringLiteral("btnExpandLevel1"), QStringLiteral("展开一级"), QStringLiteral("Expand"));
    btnExpandAll = ToolButton(PanelBottom, QStringLiteral("btnExpandAll"), QStringLiteral("全部展开"), QStringLiteral("Expand"));
    btnCollapseAll = ToolButton(PanelBottom, QStringLiteral("btnCollapseAll"), QStringLiteral("全部合上"), QStringLiteral("CollSpace"));
    btnExcel = ToolButton(PanelBottom, QStringLiteral("btnExcel"), QStringLiteral("Excel"), QStringLiteral("Export"));
    // Offered where the program installed the grid export.
    btnExcel->setVisible(static_cast<bool>(DataExchange().ExportGridsToFile));
    for (auto* b : {btnExpandLevel1, btnExpandAll, btnCollapseAll, btnExcel}) buttons->addWidget(b);
    // Index 0 puts these buttons ahead of what the bottom panel already holds. The cast is
    // unchecked and relies on that panel having a box layout.
    static_cast<QBoxLayout*>(PanelBottom->layout())->insertLayout(0, buttons);

    connect(btnExpandLevel1, &QPushButton::clicked, this, [this] { ApplyToTree(ExpandFirstBOMLevel); });
    connect(btnExpandAll, &QPushButton::clicked, this, [this] { ApplyToTree(ExpandAllBOMNodes); });
    connect(btnCollapseAll, &QPushButton::clicked, this, [this] { ApplyToTree(CollapseAllBOMNodes); });
    connect(btnExcel, &QPushButton::clicked, this, [this] {
        if (DataExchange().ExportGridsToFile) DataExchange().ExportGridsToFile({sgBOM}, nullptr);
    });
    // Both signals are also sent when code opens or closes an item; NodeToggled tells the cases
    // apart by FTreeEventsOff.
    connect(TreeViewBOM, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { NodeToggled(i, true); });
    connect(TreeViewBOM, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) { NodeToggled(i, false); });

    LoadBomCache(FDM, false);
    FormCreate();
}

// The width is read while the splitter still exists, as child widgets are deleted only later by
// the base destructor. The items and the map go before the tree, so neither is left pointing at
// freed nodes.
TFrmMOBOM::~TFrmMOBOM() {
    StoreTreeWidth();
    TreeViewBOM->clear();
    FNodeOf.clear();
    FreeBOMTree(FTree);
}

void TFrmMOBOM::FormShow() {
    TBaseModalInputForm::FormShow();
    LoadTreeWidth();
    // Set after the stored width is applied; StoreTreeWidth writes nothing for a form that never
    // got this far.
    FShown = true;
}

void TFrmMOBOM::LoadTreeWidth() {
    const TMemIniFile ini(LayoutFile());
    FTreeWidth = ini.ReadInteger(Section(), kTreeWidthKey, -1);
    if (FTreeWidth <= 0) {
        // With no usable stored width, the present one becomes the value StoreTreeWidth compares
        // with.
        FTreeWidth = Splitter->sizes().value(0);
        return;
    }
    // The sum of the panes is kept: from 260 and 640, a stored 300 gives 300 and 600. The max
    // keeps the second size positive when the stored width exceeds the sum.
    const int total = Splitter->sizes().value(0) + Splitter->sizes().value(1);
    Splitter->setSizes({FTreeWidth, std::max(1, total - FTreeWidth)});
}

void TFrmMOBOM::StoreTreeWidth() {
    if (!FShown) return;
    const int width = Splitter->sizes().value(0);
    // The file is written only if the width differs from the one LoadTreeWidth settled on.
    if (width == FTreeWidth) return;
    TMemIniFile ini(LayoutFile());
    ini.WriteInteger(Section(), kTreeWidthKey, width);
    // The ini object holds changes in memory until this call writes them to the file.
    ini.UpdateFile();
}

// An order counts with what remains of each line. ApplyToTree also refreshes the list, so no
// separate call is needed.
void TFrmMOBOM::ShowMOBOM(const ASCDHD& AASCDHD, quint8 AVoucherType) {
    SetRoots(RootsOf(AASCDHD.SCDHDS, &RecPROD::RemainingQuantity), AASCDHD.SCDHDHZ.VoucherNo, AVoucherType);
    ApplyToTree(ExpandFirstBOMLevel);
}

// Uses the full quantity of each line and opens no level, so the list has to be refreshed here
// directly.
void TFrmMOBOM::ShowMOBOM(const ASCPGD& AASCPGD, quint8 AVoucherType) {
    SetRoots(RootsOf(AASCPGD.SCPGDS, &RecSCPGD::Quantity), AASCPGD.SCPGDHZ.VoucherNo, AVoucherType);
    RefreshMaterialGrid();
}

void TFrmMOBOM::SetRoots(const std::vector<TMOBOMLine>& Lines, const QString& AVoucherNo, quint8 AVoucherType) {
    FVoucherNo = AVoucherNo;
    FVoucherType = AVoucherType;
    // Events stay off while items, map and nodes are replaced, so no handler meets a half-built
    // state. The items and the map are emptied before FreeBOMTree because the map points at the
    // nodes.
    FTreeEventsOff = true;
    TreeViewBOM->clear();
    FNodeOf.clear();
    FreeBOMTree(FTree);
    QStringList loops;
    BuildMOBOMTree(FTree, BOMSourceOf(FDM), Lines, loops);
    FillBOMTreeView(*TreeViewBOM, FTree, FNodeOf);
    FTreeEventsOff = false;
    // Reported only once the tree is complete and events are on again, since each message box runs
    // an event loop of its own. A loop does not stop the preview.
    for (const QString& loop : loops)
        tarvik::ui::MessageBox(this, loop, tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Information);
}

// Changes the nodes first and then brings the widget in line. Without the flag every item that
// opens or closes would call NodeToggled and compute the list again; this way it is computed once,
// at the end.
void TFrmMOBOM::ApplyToTree(void (*Change)(TBOMTree&)) {
    Change(FTree);
    FTreeEventsOff = true;
    SyncBOMTreeView(FNodeOf);
    FTreeEventsOff = false;
    RefreshMaterialGrid();
}

void TFrmMOBOM::NodeToggled(QTreeWidgetItem* Item, bool Expanded) {
    if (FTreeEventsOff) return;
    // The list is computed from FTree and not from the widget, so the click has to reach the node
    // before the refresh.
    if (TBOMNode* node = FNodeOf.value(Item)) node->Expanded = Expanded;
    RefreshMaterialGrid();
}

void TFrmMOBOM::RefreshMaterialGrid() {
    const std::vector<TMaterialRow> rows = MaterialList(FDM.dmglobal, FTree, FVoucherNo);
    sgBOM->SetRowCount(1);
    // One row for the titles and one for each material, but at least two: no materials give 2
    // rows, five give 6.
    sgBOM->SetRowCount(std::max<int>(2, int(rows.size()) + 1));
    // With no materials row 1 still exists and must not show text from an earlier list.
    for (int c = 0; c < kColumns; ++c) sgBOM->SetCells(c, 1, QString());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        const Goods& g = rows[i].Data;
        // The order must match the titles loaded in the constructor. Quantity, scrap rate and
        // issued amount are columns 8 to 10, the ones aligned right there.
        const QString cells[kColumns] = {QString::number(r), g.PartNumber, g.Name, g.Specification, g.description1,
                                         g.description2, g.description3, g.sUnit,
                                         FormatFloatFixed(g.Quantity, FormatQtyFloat), BOMNumberText(g.ScrapRate),
                                         rows[i].Issued};
        for (int c = 0; c < kColumns; ++c) sgBOM->SetCells(c, r, cells[c]);
    }
}
