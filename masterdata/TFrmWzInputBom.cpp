// The goods dialog's bill of materials: the component lines with their material and labour
// costs, the cost roll-up into the item's BOM costs, the stored structure as a tree and the
// assemblies that use the item. The lines are one companion page; saved, when changed, as the
// first step of the goods item's transaction, the cache following after the commit.

#include "masterdata/TFrmWzInput.h"

#include "datamodule/BOMTree.h"
#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMValidators.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/Rounding.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/SqlValue.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "foundation/forms/TImageList.h"
#include "foundation/lists/DataExchange.h"
#include "foundation/lists/TfrmSort.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/TBOMTreeWidget.h"
#include "masterdata/TFrmBomPriceHis.h"
#include "masterdata/TGoodsCompanionPage.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using tarvik::mysql::TMyQuery;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

// These are grid columns, not field positions of the query below. Column 0 holds the line number,
// 2 to 7 the component's name, specification, three descriptions and unit, and kReserved starts a
// run of ten, so the last one is 26, which fits the 27 columns of the page.
constexpr int kComponent = 1, kQuantity = 8, kQtyDesc = 9, kCostPrice = 10, kCostAmount = 11, kCostRate = 12,
              kProcessPrice = 13, kProcessAmount = 14, kProcessRate = 15, kMemo = 16, kReserved = 17;

// GetBomList reads this select by field position, so a field added or moved here must be moved
// there too. The rate comes before the amount for material (fields 9 and 10), but after it for
// labour (12 and 13). The join shows just the lines whose component has a row in wz, and the order
// follows the NO that SaveBomList writes from column 0.
const TCompanionPageDesc kBomPage{
    "TabSheetBOM", "物料清单b.o.m.", "sgBOM", "bomcolumn", 27, 1,
    "delete from bom where PartNumber=\"", "\"", {kComponent},
    "select bom.PartNumberList,wz.name,wz.Specification,wz.description1,wz.description2,wz.description3,wz.unit,"
    "bom.Quantity,bom.PartCostPrice,bom.PartCostRate,bom.PartCostAmount,bom.PartProcessPrice,bom.PartProcessAmount,"
    "bom.PartProcessRate,bom.memo,wz.encrypt,wz.QtyDescMode,bom.Reserved0,bom.Reserved1,bom.Reserved2,bom.Reserved3,"
    "bom.Reserved4,bom.Reserved5,bom.Reserved6,bom.Reserved7,bom.Reserved8,bom.Reserved9 from bom,wz "
    "where bom.PartNumberList=wz.partnumber and bom.partnumber=\"%1\" order by NO",
    {0, 1, 0, 0, 0, 0, 0, 0, 1}, {kQuantity}, {{kQuantity, &FormatQtyFloat}}, {kQuantity}};

void Error(QWidget* AParent, const QString& AText) { MessageBox(AParent, AText, TMsgCaption::Error, TMsgIcon::Error); }

// A quantity typed as a whole number other than 0 is kept when the component changes.
bool IsWholeNonZero(const QString& AText) {
    // toLongLong refuses a text with a decimal point, so "3" passes while "1.5", "0" and an empty
    // text do not. FillBomComponent then sets the quantity to 1.
    bool ok = false;
    const qlonglong v = AText.trimmed().toLongLong(&ok);
    return ok && v != 0;
}

// A push button in a Qt dialog is auto-default unless told otherwise, and Enter pressed in an edit
// could then trigger it. Turning this off keeps Enter from sorting or moving lines by accident.
QPushButton* Button(QWidget* AParent, const char* AName, const QString& AText) {
    auto* b = new QPushButton(AText, AParent);
    b->setObjectName(QLatin1String(AName));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The three pages go in directly behind the package page, at the positions at, at + 1 and at + 2.
// TabSheetBox must therefore already be a page of PageControl1, and the insertions must stay in
// this order.
void TFrmWzInput::CreateBomPages() {
    const int at = PageControl1->indexOf(TabSheetBox) + 1;
    TabSheetBOM = new TGoodsCompanionPage(kBomPage, PageControl1);
    PageControl1->insertTab(at, TabSheetBOM, QString::fromUtf8(kBomPage.Caption));
    sgBOM = TabSheetBOM->Grid;
    QHBoxLayout* buttons = TabSheetBOM->Buttons;
    sbtnUp = Button(TabSheetBOM, "sbtnUp", QStringLiteral("上移行"));
    sbtnDown = Button(TabSheetBOM, "sbtnDown", QStringLiteral("下移行"));
    btnSort = Button(TabSheetBOM, "btnSort", QStringLiteral("排序"));
    // The fixed positions count on two widgets standing at the front of the page's button row.
    buttons->insertWidget(2, sbtnUp);
    buttons->insertWidget(3, sbtnDown);
    buttons->insertWidget(4, btnSort);

    // The costs of the item under the lines.
    auto* costs = new QHBoxLayout;
    // Builds a caption and its edit in the costs row and returns the edit. The caption's object
    // name is the edit's name with "Label" added, so the two can be found as a pair.
    const auto edit = [&](const char* AName, const QString& ACaption) {
        auto* label = new QLabel(ACaption, TabSheetBOM);
        label->setObjectName(QString::fromLatin1(AName) + QStringLiteral("Label"));
        auto* e = new QLineEdit(TabSheetBOM);
        e->setObjectName(QLatin1String(AName));
        label->setBuddy(e);
        costs->addWidget(label);
        costs->addWidget(e);
        return e;
    };
    dbeBOMVersion = edit("dbeBOMVersion", QStringLiteral("版本"));
    dbeBOMCostPrice = edit("dbeBOMCostPrice", QStringLiteral("材料成本"));
    btnBomPriceHis = new QToolButton(TabSheetBOM);
    btnBomPriceHis->setObjectName(QStringLiteral("btnBomPriceHis"));
    btnBomPriceHis->setText(QStringLiteral("..."));
    // The production-cost history of a stored item (shown by FormShow for one).
    btnBomPriceHis->hide();
    connect(btnBomPriceHis, &QToolButton::clicked, this, [this] { btnBomPriceHisClick(); });
    costs->addWidget(btnBomPriceHis);
    btnGetPartPrice = Button(TabSheetBOM, "btnGetPartPrice", QStringLiteral("获取"));
    costs->addWidget(btnGetPartPrice);
    dbeBOMProcessPrice = edit("dbeBOMProcessPrice", QStringLiteral("人工成本"));
    costs->addStretch(1);
    CreatePrintButtons(costs);
    // The cast is unchecked: the companion page has to keep a QVBoxLayout as its layout for the
    // costs row to be added under the grid.
    static_cast<QVBoxLayout*>(TabSheetBOM->layout())->addLayout(costs);
    // Version and costs are fields of the goods row, not of the bom table. They are bound like the
    // other edits of the dialog, and SaveBomList does not write them.
    FBound.push_back({dbeBOMVersion, QStringLiteral("b_version")});
    FBound.push_back({dbeBOMCostPrice, QStringLiteral("BOMCostPrice")});
    FBound.push_back({dbeBOMProcessPrice, QStringLiteral("BOMProcessPrice")});
    // The item's costs are number edits like those of the first page: never below 0.
    for (QLineEdit* e : {dbeBOMCostPrice, dbeBOMProcessPrice}) {
        FNumberEdits.push_back({e, TNumberRule::NotNegative});
        BindNumberEdit(e);
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // A masked edit holds the mask instead of a number, so it must be left out of the
            // number check or leaving it would be refused.
            if (!IsMasked(e)) RefuseEditNumber(e, TNumberRule::NotNegative, false, TypedScale(e));
        });
    }

    // The stored structure and the assemblies using the item.
    TabSheetBOMPreview = new QWidget(PageControl1);
    TabSheetBOMPreview->setObjectName(QStringLiteral("TabSheetBOMPreview"));
    auto* preview = new QVBoxLayout(TabSheetBOMPreview);
    auto* treeButtons = new QHBoxLayout;
    btnExpandALL = Button(TabSheetBOMPreview, "btnExpandALL", QStringLiteral("全部展开"));
    btnCollapseALL = Button(TabSheetBOMPreview, "btnCollapseALL", QStringLiteral("全部合上"));
    btnExportBOMPreview = Button(TabSheetBOMPreview, "btnExportBOMPreview", QStringLiteral("导出"));
    if (const auto glyph = LoadResourceBitmap(QStringLiteral("Export"))) btnExportBOMPreview->setIcon(QIcon(*glyph));
    // Visibility is decided once, here, so an export function has to be registered before the
    // dialog is built for the button to appear. The click handler tests it again because calling
    // an empty std::function throws.
    btnExportBOMPreview->setVisible(static_cast<bool>(DataExchange().ExportGridsToFile));
    treeButtons->addWidget(btnExportBOMPreview);
    treeButtons->addWidget(btnExpandALL);
    treeButtons->addWidget(btnCollapseALL);
    treeButtons->addStretch(1);
    preview->addLayout(treeButtons);
    TreeViewBOMPreview = new TBOMTreeWidget(TabSheetBOMPreview);
    TreeViewBOMPreview->setObjectName(QStringLiteral("TreeViewBOMPreview"));
    preview->addWidget(TreeViewBOMPreview, 1);
    // The node's goods card from the tree's popup menu.
    PopupMenuBOMPreview = new QMenu(TreeViewBOMPreview);
    PopupMenuBOMPreview->setObjectName(QStringLiteral("PopupMenuBOMPreview"));
    MenuItem_ItemProperty = PopupMenuBOMPreview->addAction(GetLangString(QStringLiteral("ItemProperty")));
    MenuItem_ItemProperty->setObjectName(QStringLiteral("MenuItem_ItemProperty"));
    // Without this policy Qt does not emit customContextMenuRequested, and the popup menu
    // connected further down would not open.
    TreeViewBOMPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    PageControl1->insertTab(at + 1, TabSheetBOMPreview, QStringLiteral("b.o.m.预览"));
    TabSheetBOMRela = new QWidget(PageControl1);
    TabSheetBOMRela->setObjectName(QStringLiteral("TabSheetBOMRela"));
    auto* rela = new QVBoxLayout(TabSheetBOMRela);
    TreeViewBOMRela = new QTreeWidget(TabSheetBOMRela);
    TreeViewBOMRela->setObjectName(QStringLiteral("TreeViewBOMRela"));
    TreeViewBOMRela->setHeaderHidden(true);
    rela->addWidget(TreeViewBOMRela);
    PageControl1->insertTab(at + 2, TabSheetBOMRela, QStringLiteral("b.o.m.引用关系"));

    // These columns come from the component's goods record or are calculated. That leaves the
    // component, quantity, memo and reserved columns for typing.
    sgBOM->SetColumnReadOnly({2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}, true);
    // The same right stops btnGetPartPriceClick, so hidden costs are neither shown in these
    // columns nor recalculated.
    if (CurrentUser.HidePrice) sgBOM->HideMoneyColumn({10, 11, 12, 13, 14, 15});
    // Uses the read-only flags set above, so the cursor cannot be placed in a column that takes no
    // input. A column made editable later needs no change here.
    TabSheetBOM->OnSelecting = [this](int c, int, bool& can) {
        if (sgBOM->Columns()->Items(c)->ReadOnly()) can = false;
    };
    TabSheetBOM->OnCellLeft = [this](int c, int r, const QString& old) { BomCellLeft(c, r, old); };
    sgBOM->OnEditButtonClick = [this](QObject*) { BomEllipsis(); };
    // Both buttons shift the lines, and the numbers in column 0 are stored as NO, which decides
    // the order at the next load.
    for (QPushButton* b : {TabSheetBOM->btnAddRow, TabSheetBOM->btnDeleteRow})
        connect(b, &QPushButton::clicked, this, [this] { RenumberBOMRows(); });
    connect(sbtnUp, &QPushButton::clicked, this, [this] { MoveBomRow(-1); });
    connect(sbtnDown, &QPushButton::clicked, this, [this] { MoveBomRow(1); });
    connect(btnSort, &QPushButton::clicked, this, [this] { Action_SortExecute(); });
    connect(btnGetPartPrice, &QPushButton::clicked, this, [this] { btnGetPartPriceClick(); });
    connect(btnExpandALL, &QPushButton::clicked, this, [this] {
        TreeViewBOMPreview->expandAll();
    });
    connect(btnCollapseALL, &QPushButton::clicked, this, [this] { TreeViewBOMPreview->collapseAll(); });
    connect(btnExportBOMPreview, &QPushButton::clicked, this, [this] {
        if (DataExchange().ExportGridsToFile) DataExchange().ExportGridsToFile({TreeViewBOMPreview}, nullptr);
    });
    connect(TreeViewBOMPreview, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        // A right click on an empty tree has no current node, so the menu still opens but its
        // entry is disabled.
        MenuItem_ItemProperty->setEnabled(TreeViewBOMPreview->currentItem() != nullptr);
        PopupMenuBOMPreview->popup(TreeViewBOMPreview->viewport()->mapToGlobal(APos));
    });
    connect(MenuItem_ItemProperty, &QAction::triggered, this, [this] {
        // A node may come without a goods record or with an empty part number. Both are tested
        // before the card is opened.
        const Goods* goods = TreeViewBOMPreview->NodeGoods(TreeViewBOMPreview->currentItem());
        if (goods && !goods->PartNumber.isEmpty()) EditGoods(goods->PartNumber);
    });
    // Both trees are rebuilt each time their page comes to the front, so the database and tree
    // work is not spent on a dialog where nobody looks at them.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl1->currentWidget() == TabSheetBOMPreview) ShowBOMPreview();
        else if (PageControl1->currentWidget() == TabSheetBOMRela) ShowBOMWhereUsed();
    });

    // Answers true without writing when the page was not loaded or nothing changed, since false
    // would roll back the whole item. A bill copied from another item is the exception: its lines
    // may be untouched, so Changed() alone would skip them, yet they must still be stored under
    // the new part number.
    AddSaveStep({QStringLiteral("SaveBomList"), [this] {
                     const bool copied = !FCopiedPartNumber.isEmpty() && TabSheetBOM->Loaded;
                     return !((TabSheetBOM->Loaded && TabSheetBOM->Changed()) || copied) || SaveBomList();
                 }});
    // The closing true is AfterCommit: the cache must not show lines that a rollback could still
    // take back. The step itself reports success in every case.
    AddSaveStep({QStringLiteral("BomCache"), [this] {
                     UpdateBomCache();
                     return true;
                 },
                 true});
}

// Fills the grid from the stored bill of APartNumber, turning each query field into its grid
// column. The two numberings differ: the quantity, for example, is field 7 but column 8.
void TFrmWzInput::GetBomList(const QString& APartNumber) {
    const bool hideEncrypted = CurrentUser.HideEncryptGoods != 0;
    const int n = TabSheetBOM->Load(APartNumber, [this, hideEncrypted](const TMyQuery& q, int rec, int r) {
        const auto text = [&](int c) { return q.Value(rec, c).AsString(); };
        const auto number = [&](int c) { return q.Value(rec, c).AsFloat(); };
        const bool masked = hideEncrypted && q.Value(rec, 15).AsInteger() != 0;
        sgBOM->SetCells(kComponent, r, text(0));
        // Only name, specification and descriptions are masked, while part number, unit and
        // quantity stay readable. The mask cannot reach the database from here, because
        // SaveBomList does not write columns 2 to 6.
        for (int c = 2; c <= 6; ++c) sgBOM->SetCells(c, r, masked ? QStringLiteral("***") : text(c - 1));
        sgBOM->SetCells(7, r, text(6));
        sgBOM->SetCells(kQuantity, r, FormatFloatN(number(7), FormatQtyFloat));
        if (DM)
            sgBOM->SetCells(kQtyDesc, r, GetQtyDesc(*DM, text(0), number(7), text(6), int(q.Value(rec, 16).AsInteger())));
        sgBOM->SetCells(kCostPrice, r, FormatFloatN(number(8), FormatPriceFloat));
        // Fields 9 and 10 are rate and amount, while the grid has the amount in column 11 and the
        // rate in 12. The crossing is intended by the select's field order.
        sgBOM->SetCells(kCostRate, r, FormatFloatN(number(9), FormatAmountFloat));
        sgBOM->SetCells(kCostAmount, r, FormatFloatN(number(10), FormatAmountFloat));
        sgBOM->SetCells(kProcessPrice, r, FormatFloatN(number(11), FormatPriceFloat));
        sgBOM->SetCells(kProcessAmount, r, FormatFloatN(number(12), FormatAmountFloat));
        sgBOM->SetCells(kProcessRate, r, FormatFloatN(number(13), FormatAmountFloat));
        sgBOM->SetCells(kMemo, r, text(14));
        for (int i = 0; i < 10; ++i) sgBOM->SetCells(kReserved + i, r, text(17 + i));
    });
    RenumberBOMRows();
    if (n > 0) {
        const int i = PageControl1->indexOf(TabSheetBOM);
        // The count is added to whatever caption the tab has at that moment, so the method counts
        // on being called once per dialog. A second call would add a second count.
        PageControl1->setTabText(i, QStringLiteral("%1(%2)").arg(PageControl1->tabText(i), QString::number(n)));
    }
}

// Numbers the lines from 1 whatever the first grid row is. It has to run after every step that
// adds, removes or moves lines, and before saving, because column 0 is what becomes NO.
void TFrmWzInput::RenumberBOMRows() {
    for (int r = TabSheetBOM->FirstRow(), n = 1; r <= TabSheetBOM->LastRow(); ++r, ++n)
        sgBOM->SetCells(0, r, QString::number(n));
}

// Takes over the goods record into the line once a component was accepted by BomCellLeft. The cost
// columns are not touched here; btnGetPartPriceClick fills them.
void TFrmWzInput::FillBomComponent(int ARow, const RecWZ& AGoods) {
    sgBOM->SetCells(kComponent, ARow, AGoods.PartNumber);
    sgBOM->SetCells(2, ARow, AGoods.Name);
    sgBOM->SetCells(3, ARow, AGoods.Specification);
    sgBOM->SetCells(4, ARow, AGoods.description1);
    sgBOM->SetCells(5, ARow, AGoods.description2);
    sgBOM->SetCells(6, ARow, AGoods.description3);
    sgBOM->SetCells(7, ARow, AGoods.sUnit);
    if (!IsWholeNonZero(StringFloatSkipping(sgBOM->Cells(kQuantity, ARow))))
        sgBOM->SetCells(kQuantity, ARow, FormatFloatN(1, FormatQtyFloat));
    if (DM)
        sgBOM->SetCells(kQtyDesc, ARow,
                        GetQtyDesc(*DM, AGoods.PartNumber, CellNumber(sgBOM, kQuantity, ARow), AGoods.sUnit,
                                   AGoods.QtyDescMode));
    // Filling the last line opens a blank one below it, so the next component can be typed at
    // once. Such blank lines are dropped again before sorting and saving.
    if (ARow == TabSheetBOM->LastRow()) sgBOM->AppendRow();
    RenumberBOMRows();
}

// Runs after the operator leaves a cell, with the text it held before. A changed quantity only
// needs its description rebuilt, whereas a changed component is checked and then refills the line.
// Other columns need nothing.
void TFrmWzInput::BomCellLeft(int ACol, int ARow, const QString& AOld) {
    if (ACol == kQuantity) {
        RecWZ goods;
        const QString part = sgBOM->Cells(kComponent, ARow).trimmed();
        if (DM && !part.isEmpty() && IsValidPartNumber(*DM, part, goods))
            sgBOM->SetCells(kQtyDesc, ARow,
                            GetQtyDesc(*DM, part, CellNumber(sgBOM, kQuantity, ARow), goods.sUnit, goods.QtyDescMode));
        return;
    }
    if (ACol != kComponent) return;
    QString part = sgBOM->Cells(kComponent, ARow).trimmed();
    // An unchanged component must not refill the line, or merely passing through the cell would
    // reset a quantity such as 1.5 to 1.
    if (part == AOld.trimmed()) return;
    // A bill may not list its own item. Case is ignored, so "ab1" is refused in the bill of "AB1",
    // and the previous component is put back.
    if (!part.isEmpty() && part.compare(FNewPartNumber, Qt::CaseInsensitive) == 0) {
        Error(this, GetLangString(QStringLiteral("self")));
        sgBOM->SetCells(kComponent, ARow, AOld);
        return;
    }
    RecWZ goods;
    // An unknown text becomes the starting text of the goods selection. Its answer may be empty or
    // the item itself, which is why the next condition tests everything again.
    if (!part.isEmpty() && DM && !IsValidPartNumber(*DM, part, goods)) part = SelectPartNumber(this, false, part);
    if (!part.isEmpty() && DM && part.compare(FNewPartNumber, Qt::CaseInsensitive) != 0 &&
        IsValidPartNumber(*DM, part, goods))
        FillBomComponent(ARow, goods);
    else
        sgBOM->SetCells(kComponent, ARow, QString());
}

void TFrmWzInput::BomEllipsis() {
    const int r = sgBOM->Row();
    if (sgBOM->Col() == kComponent) {
        const QString old = sgBOM->Cells(kComponent, r);
        const QString part = SelectPartNumber(this, false, QString());
        if (part.isEmpty()) return;
        sgBOM->SetCells(kComponent, r, part);
        // The picked part goes through the same checks as a typed one. The old text was read
        // before the cell was overwritten, because BomCellLeft needs it to see the change and to
        // restore it.
        BomCellLeft(kComponent, r, old);
        sgBOM->SetCol(kQuantity);
    } else if (sgBOM->Col() == kQuantity) {
        double qty = 0;
        QString desc;
        // When the quantity input is not confirmed, both the quantity and its description stay as
        // they were.
        if (!InputQtyByUOM(sgBOM->Cells(kComponent, r).trimmed(), qty, desc)) return;
        sgBOM->SetCells(kQuantity, r, FormatFloatN(qty, FormatQtyFloat));
        sgBOM->SetCells(kQtyDesc, r, desc);
    }
}

// Up and down swap the current line with its neighbour; the line numbers stay in order.
void TFrmWzInput::MoveBomRow(int ADelta) {
    const int r = sgBOM->Row(), to = r + ADelta;
    // The first line cannot go up and the last cannot go down.
    if (to < TabSheetBOM->FirstRow() || to > TabSheetBOM->LastRow()) return;
    // Starts at column 1, since the number belongs to the position and not to the line that moves.
    for (int c = 1; c < sgBOM->ColCount(); ++c) {
        const QString t = sgBOM->Cells(c, r);
        sgBOM->SetCells(c, r, sgBOM->Cells(c, to));
        sgBOM->SetCells(c, to, t);
    }
    RenumberBOMRows();
    // The cursor follows the moved line, so repeated clicks carry the same line further.
    sgBOM->SetRow(to);
}

// The sort compares the cells as texts without regard to case, so "10" comes before "9".
void TFrmWzInput::Action_SortExecute() {
    // An empty text sorts before any other, so blank lines would otherwise gather at the top of an
    // ascending sort.
    sgBOM->DeleteEmptyRow({kComponent});
    TfrmSort dialog(this);
    QStringList titles;
    for (int c = sgBOM->FixedCols(); c < sgBOM->ColCount(); ++c) titles << sgBOM->Columns()->Items(c)->Title()->Caption();
    for (int level = 0; level < 3; ++level) {
        dialog.cboFields(level)->clear();
        // The empty first entry means that the level is not used. It shifts the titles by one, so
        // entry i stands for column i - 1 + FixedCols(): with one fixed column, entry 8 is column
        // 8.
        dialog.cboFields(level)->addItem(QString());
        dialog.cboFields(level)->addItems(titles);
    }
    // Without a first field nothing is sorted. The second and third levels are optional and
    // independent: a third field counts even when the second is empty.
    if (dialog.exec() == QDialog::Accepted && dialog.cboFields(0)->currentIndex() > 0) {
        struct TKey {
            int Col;
            bool Desc;
        };
        std::vector<TKey> keys;
        for (int level = 0; level < 3; ++level)
            if (dialog.cboFields(level)->currentIndex() > 0)
                keys.push_back({dialog.cboFields(level)->currentIndex() - 1 + sgBOM->FixedCols(),
                                dialog.rbDesc(level)->isChecked()});
        // True only when line a must stand strictly before line b. The first key that differs
        // decides, and lines equal in all keys give false, so they cause no swap by themselves.
        const auto before = [&](int a, int b) {
            for (const TKey& k : keys) {
                const int cmp = sgBOM->Cells(k.Col, a).compare(sgBOM->Cells(k.Col, b), Qt::CaseInsensitive);
                if (cmp != 0) return k.Desc ? cmp > 0 : cmp < 0;
            }
            return false;
        };
        // Selection sort with whole lines swapped in place. Lines with equal keys may change their
        // order: B1, B2, A sorted by letter becomes A, B2, B1, because A trades places with B1.
        for (int r = TabSheetBOM->FirstRow(); r < TabSheetBOM->LastRow(); ++r) {
            int best = r;
            for (int o = r + 1; o <= TabSheetBOM->LastRow(); ++o)
                if (before(o, best)) best = o;
            if (best == r) continue;
            for (int c = 1; c < sgBOM->ColCount(); ++c) {
                const QString t = sgBOM->Cells(c, r);
                sgBOM->SetCells(c, r, sgBOM->Cells(c, best));
                sgBOM->SetCells(c, best, t);
            }
        }
    }
    RenumberBOMRows();
    // Puts back the blank line for typing that was removed above, also when the sort was
    // cancelled, and then numbers it too.
    sgBOM->AppendRow();
    RenumberBOMRows();
}

// The material and labour costs of the lines from their components' costs, rolled up into the
// item's costs, with each line's share.
void TFrmWzInput::btnGetPartPriceClick() {
    if (CurrentUser.HidePrice || !DM) return;
    double material = 0, labour = 0;
    for (int r = TabSheetBOM->FirstRow(); r <= TabSheetBOM->LastRow(); ++r) {
        RecWZ goods;
        const QString part = sgBOM->Cells(kComponent, r).trimmed();
        // Blank lines and parts that are not found add nothing to the totals, and their cost cells
        // stay as they are.
        if (part.isEmpty() || !IsValidPartNumber(*DM, part, goods)) continue;
        const double qty = CellNumber(sgBOM, kQuantity, r);
        // Each line is rounded before it is added, so that the total equals the sum of the amounts
        // shown. With 2 decimals, two lines of 3 x 1.125 give 3.38 each and 6.76 in total, where
        // adding first would give 6.75.
        const double costAmount = RoundHalfAway(qty * goods.UnitPrice, FormatAmountFloat);
        const double processAmount = RoundHalfAway(qty * goods.ProcessingPrice, FormatAmountFloat);
        sgBOM->SetCells(kCostPrice, r, FormatFloatN(goods.UnitPrice, FormatPriceFloat));
        sgBOM->SetCells(kCostAmount, r, FormatFloatN(costAmount, FormatAmountFloat));
        sgBOM->SetCells(kProcessPrice, r, FormatFloatN(goods.ProcessingPrice, FormatPriceFloat));
        sgBOM->SetCells(kProcessAmount, r, FormatFloatN(processAmount, FormatAmountFloat));
        material += costAmount;
        labour += processAmount;
    }
    // The totals are written even when they are 0, replacing what was typed there before.
    dbeBOMCostPrice->setText(FormatFloatFixed(material, FormatPriceFloat));
    dbeBOMProcessPrice->setText(FormatFloatFixed(labour, FormatPriceFloat));
    // The shares need the finished totals, hence a second pass. Each total is tested for itself,
    // so a bill without labour costs still gets its material shares and nothing is divided by 0.
    // Amounts of 30 and 10 make a total of 40 and shares of 75 and 25.
    if (material <= 0 && labour <= 0) return;
    for (int r = TabSheetBOM->FirstRow(); r <= TabSheetBOM->LastRow(); ++r) {
        if (sgBOM->Cells(kComponent, r).trimmed().isEmpty()) continue;
        if (material > 0)
            sgBOM->SetCells(kCostRate, r,
                            FormatFloatN(CellNumber(sgBOM, kCostAmount, r) / material * 100, FormatAmountFloat));
        if (labour > 0)
            sgBOM->SetCells(kProcessRate, r,
                            FormatFloatN(CellNumber(sgBOM, kProcessAmount, r) / labour * 100, FormatAmountFloat));
    }
}

// Writes the bill under FNewPartNumber inside the item's transaction and keeps two results for
// UpdateBomCache: whether it was written and the lines in the cache's text form. False makes the
// caller roll back.
bool TFrmWzInput::SaveBomList() {
    // Both are reset first, so that a second attempt after a failed save neither doubles the lines
    // nor passes on an old success.
    FBomSaved = false;
    FSavedBomLines.clear();
    // With no line left there is nothing to insert, so Write gets neither an insert head nor a row
    // function. FSavedBomLines stays empty, and the cache entry then becomes empty as well.
    if (TabSheetBOM->AllRowsEmpty()) {
        FBomSaved = TabSheetBOM->Write(FNewPartNumber, QString(), {});
        return FBomSaved;
    }
    // Blank lines have to go before the numbering, so that NO runs without gaps.
    sgBOM->DeleteEmptyRow({kComponent});
    RenumberBOMRows();
    const QString head = QStringLiteral(
        "insert into bom (NO,PartNumber,PartNumberList,Quantity,PartCostPrice,PartCostAmount,PartCostRate,"
        "PartProcessPrice,PartProcessAmount,PartProcessRate,Memo,Reserved0,Reserved1,Reserved2,Reserved3,Reserved4,"
        "Reserved5,Reserved6,Reserved7,Reserved8,Reserved9) values ");
    FBomSaved = TabSheetBOM->Write(FNewPartNumber, head, [this](int r) {
        const QString part = sgBOM->Cells(kComponent, r).trimmed();
        const double qty = CellNumber(sgBOM, kQuantity, r);
        // The text must keep the form that CheckBomList also builds, part, " = " and quantity,
        // since both stand in for lines of the bill cache.
        FSavedBomLines << part + QStringLiteral(" = ") + FormatFloatFixed(qty, FormatQtyFloat);
        // The values follow the column list of the insert above one by one, with the amount before
        // the rate, unlike the select. The line number goes in unquoted as the text of column 0,
        // so the rows must be numbered by now.
        QStringList values{sgBOM->Cells(0, r), QuotedSQLStr(FNewPartNumber), QuotedSQLStr(part), SqlNumber(qty, FormatQtyFloat),
                           SqlNumber(CellNumber(sgBOM, kCostPrice, r), FormatPriceFloat),
                           SqlNumber(CellNumber(sgBOM, kCostAmount, r), FormatAmountFloat),
                           SqlNumber(CellNumber(sgBOM, kCostRate, r), FormatAmountFloat),
                           SqlNumber(CellNumber(sgBOM, kProcessPrice, r), FormatPriceFloat),
                           SqlNumber(CellNumber(sgBOM, kProcessAmount, r), FormatAmountFloat),
                           SqlNumber(CellNumber(sgBOM, kProcessRate, r), FormatAmountFloat),
                           QuotedSQLStr(sgBOM->Cells(kMemo, r))};
        for (int i = 0; i < 10; ++i) values << QuotedSQLStr(sgBOM->Cells(kReserved + i, r));
        return QStringLiteral("(") + values.join(QLatin1Char(',')) + QStringLiteral(")");
    });
    return FBomSaved;
}

void TFrmWzInput::UpdateBomCache() {
    // Does nothing unless the bill was written. Both part numbers are passed because the item may
    // have been renamed in the same save, so the entry has to move from the old number to the new
    // one.
    if (FBomSaved && DM && DM->BomCache) ReplaceCacheEntry(*DM->BomCache, FSavePartNumber, FNewPartNumber, FSavedBomLines);
}

// The first component that occurs twice, and a bill that would contain the item itself at any
// depth (the stored bills with the edited lines in place of the item's own), keep the dialog
// open.
bool TFrmWzInput::CheckBomList() {
    // The first pass looks for repeated components and skips blank lines, which would otherwise
    // count as repeats of each other.
    for (int r = TabSheetBOM->FirstRow(); r <= TabSheetBOM->LastRow(); ++r) {
        const QString part = sgBOM->Cells(kComponent, r).trimmed();
        if (!part.isEmpty() && sgBOM->Occurs(kComponent, part) > 1) {
            PageControl1->setCurrentWidget(TabSheetBOM);
            Error(this, GetLangString(QStringLiteral("inbomlist")) +
                            FormatLangText(GetLangString(QStringLiteral("lineno")), {r}));
            return false;
        }
    }
    if (!DM || TabSheetBOM->AllRowsEmpty()) return true;
    // The list is shared because BomLines hands out a bare pointer to it. The copy held by the
    // lambda keeps it alive as long as the source can be asked.
    auto edited = std::make_shared<QStringList>();
    for (int r = TabSheetBOM->FirstRow(); r <= TabSheetBOM->LastRow(); ++r) {
        const QString part = sgBOM->Cells(kComponent, r).trimmed();
        if (!part.isEmpty())
            *edited << part + QStringLiteral(" = ") + FormatFloatFixed(CellNumber(sgBOM, kQuantity, r), FormatQtyFloat);
    }
    TBOMSource stored = BOMSourceOf(*DM);
    TBOMSource source;
    const QString self = FNewPartNumber, saved = FSavePartNumber;
    // Answers with the edited lines for the new and for the stored part number. If A is renamed to
    // B and a component's stored bill still names A, the walk then meets the edited lines and not
    // the old ones. A new item has no stored number, so an empty one is not compared.
    source.BomLines = [stored, edited, self, saved](const QString& APart) -> const QStringList* {
        if (APart.compare(self, Qt::CaseInsensitive) == 0 || (!saved.isEmpty() && APart.compare(saved, Qt::CaseInsensitive) == 0))
            return edited.get();
        return stored.BomLines(APart);
    };
    const QString name = cboName->currentText();
    // A new or renamed item is not yet known under its number, so its record is made up from the
    // number and the name typed in the dialog. Other parts are looked up as usual.
    source.GoodsOf = [stored, self, name](const QString& APart, Goods& ARecord) {
        if (APart.compare(self, Qt::CaseInsensitive) == 0) {
            ARecord = Goods{};
            ARecord.PartNumber = self;
            ARecord.Name = name;
            return true;
        }
        return stored.GoodsOf(APart, ARecord);
    };
    TBOMTree tree;
    QString loop;
    const bool ok = BuildBOMTree(tree, source, self, 1, loop);
    // The tree was built only to learn whether there is a loop. It is freed in both cases, and the
    // text in loop is kept for the message.
    FreeBOMTree(tree);
    if (ok) return true;
    PageControl1->setCurrentWidget(TabSheetBOM);
    Error(this, loop);
    return false;
}

void TFrmWzInput::ShowBOMPreview() {
    // The old nodes go first, so a new item, which has no stored bill, shows an empty tree. Lines
    // edited but not yet saved do not appear, as only the stored number is passed on.
    FreeBOMTree(TreeViewBOMPreview);
    if (!FSavePartNumber.isEmpty()) BuildBOMTree(TreeViewBOMPreview, FSavePartNumber, 2, 1, 3, 4);
}

// The assemblies whose bills name the item: a root with their count, one chain per assembly.
void TFrmWzInput::ShowBOMWhereUsed() {
    TreeViewBOMRela->clear();
    if (FSavePartNumber.isEmpty() || !DM) return;
    TMyQuery q(DM->dmglobal);
    // "distinct" makes an assembly count once even if several of its lines name the item, so the
    // record count can serve as the number in the root's text.
    q.Open(QStringLiteral("select distinct partnumber from bom where partnumberlist=%1").arg(QuotedSQLStr(FSavePartNumber)));
    auto* root = new QTreeWidgetItem(TreeViewBOMRela);
    root->setText(0, FormatLangText(GetLangString(QStringLiteral("dep")), {q.RecordCount()}));
    const auto node = [](const QString& APart, const QString& AName, const QString& ASpec, const QString& A1,
                         const QString& A2, const QString& A3) {
        // The single arg call replaces all six places at once, so a "%1" inside a goods name stays
        // plain text. Chained calls would fill it in.
        return QStringLiteral("[%1]%2,%3,%4,%5,%6").arg(APart, AName, ASpec, A1, A2, A3);
    };
    for (int i = 0; i < q.RecordCount(); ++i) {
        // A fresh record for each assembly keeps the names of the previous one out when this one
        // is not found. Such a node shows its number with empty parts, as in "[X1],,,,".
        RecWZ goods;
        const QString part = q.Value(i, 0).AsString();
        IsValidPartNumber(*DM, part, goods);
        auto* assembly = new QTreeWidgetItem(root);
        assembly->setText(0, node(part, goods.Name, goods.Specification, goods.description1, goods.description2,
                                  goods.description3));
        auto* self = new QTreeWidgetItem(assembly);
        // The item's own node uses what the dialog shows now, including changes not yet saved,
        // while the search above used the stored number.
        self->setText(0, node(FNewPartNumber, cboName->currentText(), cboSpecification->currentText(),
                              cboDescription1->currentText(), cboDescription2->currentText(),
                              cboDescription3->currentText()));
    }
    TreeViewBOMRela->expandAll();
}

// What the stored item cost in past production.
void TFrmWzInput::btnBomPriceHisClick() {
    // A new item has no stored number to look up a history for.
    if (FSavePartNumber.isEmpty()) return;
    TFrmBomPriceHis history(this);
    history.Open(FSavePartNumber);
    history.CaptionSuffix = QStringLiteral(" ") + FSavePartNumber + QStringLiteral("-") + cboName->currentText();
    history.exec();
}
