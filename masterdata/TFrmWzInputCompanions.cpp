// The goods dialog's companion pages: units of measure, prices per customer and per way of
// sale, opening stock, sales promotions and special purchases. Each page is one description
// for the page engine plus the arithmetic between its cells; each is saved, when changed, as
// a step of the goods item's transaction.

#include "masterdata/TFrmWzInput.h"

#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/DiscountRate.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/Rounding.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/SqlValue.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TRadioGroup.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/TFrmDRInput.h"
#include "foundation/language/Language.h"
#include "masterdata/PickerRoutines.h"
#include "masterdata/TGoodsCompanionPage.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"
#include "posting/PeriodLock.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

using tarvik::mysql::TMyQuery;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace tfrm_wz_input_companions {

// The decimals of a column are given as the address of a setting, not as its value, so a setting
// filled in after these constants are built can still be read. The order by id matters here: the
// ids are the row numbers given by RenumberUOMRows, so it brings the units back in the order in
// which they were saved.
const TCompanionPageDesc kUOMPage{
    "TabSheetMUOM", "多计量单位信息", "sgUOMTrans", "uomtranscolumn", 5, 1,
    "delete from uomtrans where PartNumber=\"", "\"", {1},
    "select * from uomtrans where partnumber=\"%1\" order by id", {0, 2, 0, 0, 0}, {2}, {}, {2}};
// The select does not follow the order of the grid. GetCus_wzList fetches each field by name and
// fills column 1, the customer's name, from the customer record, so the result must not be mapped
// to the cells by position.
const TCompanionPageDesc kCusPricePage{
    "TabSheetCusPrice", "按客户差别定价", "sgCus_wz", "cus_wzcolumn", 6, 0,
    "delete from cus_wz where PartNumber=\"", "\"", {0},
    "select CustomerNO,FCSalePrice,NoTaxSalePrice,SalePrice,DR,DRDesc from cus_wz where partnumber=\"%1\"",
    {1, 0, 0, 0, 1, 0}, {2, 3, 4}, {{2, &FormatPriceFloat}, {3, &FormatPriceFloat}}};
const TCompanionPageDesc kSaleTypePricePage{
    "TabSheetSaleTypePrice", "按销售方式差别定价", "sgxsfs_wz", "xsfs_wzcolumn", 4, 0,
    "delete from xsfs_wz where PartNumber=\"", "\"", {0},
    "select * from xsfs_wz where partnumber=\"%1\"", {2, 0, 0, 0}, {1, 2, 3},
    {{1, &FormatPriceFloat}, {2, &FormatPriceFloat}}};
// The select ends in its where clause, without an order by, because GetInvList adds a warehouse
// condition beginning with " and ". The delete is narrowed in the same way by SaveInvList.
const TCompanionPageDesc kInvPage{
    "TabSheetInv", "*期初库存", "sgInv", "FirstInvColumn", 7, 0,
    "delete from qckc where PartNumber=\"", "\"", {0, 1, 4},
    "select WarehouseCode,PositionCode,LotNO,ProductionDate,OriginalQuantity,UnitPrice,OriginalAmount from qckc "
    "where partnumber=\"%1\"",
    {2, 2, 0, 0, 0, 0, 0}, {4, 5, 6},
    {{4, &FormatQtyFloat}, {5, &FormatPriceFloat}, {6, &FormatAmountFloat}}};
// Sales promotions and special purchases share the table promotion_wz and are told apart by issale
// alone. The condition has to stand in both the delete and the select: without it in the delete,
// saving one page would remove the rows of the other.
const TCompanionPageDesc kPromotionPage{
    "TabSheetPromotion", "特价促销", "sgPromotion", "promotion_wzcolumn", 7, 0,
    "delete from promotion_wz where PartNumber=\"", "\" and issale=1", {0},
    "select * from promotion_wz where partnumber=\"%1\" and issale=1", {0, 0, 0, 0, 0, 0, 2}, {0, 1, 2, 3},
    {{0, &FormatPriceFloat}, {1, &FormatPriceFloat}, {2, &FormatPriceFloat}, {3, &FormatPriceFloat}}};
// The columns must stay in the same order as those of kPromotionPage, since FillPromotionRow,
// PromotionCellLeft and SavePromotionList serve both grids by column number.
const TCompanionPageDesc kPurPromotionPage{
    "TabSheetPurPromotion", "特价采购", "sgPurPromotion", "purpromotion_wzcolumn", 7, 0,
    "delete from promotion_wz where PartNumber=\"", "\" and issale=0", {0},
    "select * from promotion_wz where partnumber=\"%1\" and issale=0", {0, 0, 0, 0, 0, 0, 2}, {0, 1, 2, 3},
    {{0, &FormatPriceFloat}, {1, &FormatPriceFloat}, {2, &FormatPriceFloat}, {3, &FormatPriceFloat}}};

// Stands in columns 3 and 4 of the units grid for a stored 1; an empty cell stands for anything
// else. SaveUOMList compares the cell with exactly this text to get back to 1 or 0.
const QString kMark = QStringLiteral("*");

QString Number(const TMyQuery& q, int rec, const char* field, int decimals) {
    return FormatFloatN(q.Value(rec, q.FieldByName(QLatin1String(field))).AsFloat(), decimals);
}
QString Text(const TMyQuery& q, int rec, const char* field) {
    return q.Value(rec, q.FieldByName(QLatin1String(field))).AsString();
}
// NULL becomes an empty cell, which SqlDate turns back into NULL, so a row without a date keeps
// none when it is loaded and saved again.
QString Date(const TMyQuery& q, int rec, const char* field) {
    const auto v = q.Value(rec, q.FieldByName(QLatin1String(field)));
    return v.IsNull() ? QString() : v.AsDateTime().toString(QStringLiteral("yyyy-MM-dd"));
}
// A date cell for a statement: quoted, or NULL when empty.
QString SqlDate(const QString& ACell) {
    // A cell holding only blanks counts as empty. It must not reach the statement as a quoted
    // empty text, which is no valid date for MySQL.
    const QString t = ACell.trimmed();
    return t.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("\"%1\"").arg(EscapeSQLStr(t));
}

void Error(QWidget* AParent, const QString& AText) {
    MessageBox(AParent, AText, TMsgCaption::Error, TMsgIcon::Error);
}

} // namespace tfrm_wz_input_companions

// --- creation -------------------------------------------------------------------------------

void TFrmWzInput::CreateCompanionPages() {
    // Taken once, before the first insertion. Every inserted page pushes the attachment tab one
    // place to the right, so the offsets 0 to 5 count from the old place and must be used in
    // rising order to keep the pages in sequence.
    const int at = PageControl1->indexOf(TabSheetAttach);
    const auto page = [&](const TCompanionPageDesc& d, int AOffset) {
        auto* p = new TGoodsCompanionPage(d, PageControl1);
        PageControl1->insertTab(at + AOffset, p, QString::fromUtf8(d.Caption));
        return p;
    };
    TabSheetMUOM = page(tfrm_wz_input_companions::kUOMPage, 0);
    TabSheetCusPrice = page(tfrm_wz_input_companions::kCusPricePage, 1);
    TabSheetSaleTypePrice = page(tfrm_wz_input_companions::kSaleTypePricePage, 2);
    TabSheetInv = page(tfrm_wz_input_companions::kInvPage, 3);
    TabSheetPromotion = page(tfrm_wz_input_companions::kPromotionPage, 4);
    TabSheetPurPromotion = page(tfrm_wz_input_companions::kPurPromotionPage, 5);
    // The grid members are only shortcuts to the grids the pages hold. They have to be set before
    // the column setup and the handlers below use them.
    sgUOMTrans = TabSheetMUOM->Grid;
    sgCus_wz = TabSheetCusPrice->Grid;
    sgxsfs_wz = TabSheetSaleTypePrice->Grid;
    sgInv = TabSheetInv->Grid;
    sgPromotion = TabSheetPromotion->Grid;
    sgPurPromotion = TabSheetPurPromotion->Grid;
    lbInvInfo = new QLabel(TabSheetInv);
    lbInvInfo->setObjectName(QStringLiteral("lbInvInfo"));
    lbInvInfo->setWordWrap(true);
    // The cast requires the page's top layout to be a QVBoxLayout; whoever changes the layout in
    // TGoodsCompanionPage must change this line too. Index 0 puts the notice above everything else
    // on the page.
    static_cast<QVBoxLayout*>(TabSheetInv->layout())->insertWidget(0, lbInvInfo);

    // Pick lists and read-only columns.
    QStringList units;
    // Without a data module the pick lists simply stay empty and the pages are still built.
    if (DM) GetUnitList(*DM, units);
    sgUOMTrans->Columns()->Items(1)->SetPickList(units);
    sgUOMTrans->SetColumnReadOnly({3, 4}, false);
    // The customer's name and the discount description are filled by code: the name from the
    // customer number, the description from the discount dialog.
    sgCus_wz->SetColumnReadOnly({1, 5}, true);
    QStringList ways;
    if (DM) DM->GetXsfsList(ways);
    // The first entry is not a way of sale but the command that opens the picker. SaleTypePicked
    // and SaleTypeCellLeft recognise it by comparing the cell with the same language text, so all
    // three places must use the same key.
    sgxsfs_wz->Columns()->Items(0)->SetPickList(QStringList{GetLangString(QStringLiteral("zdy"))} + ways);
    sgPromotion->Columns()->Items(6)->SetPickList(ways);
    QStringList purchaseTypes;
    if (DM) DM->GetCglxList(purchaseTypes);
    sgPurPromotion->Columns()->Items(6)->SetPickList(purchaseTypes);
    // Money the operator may not see.
    if (CurrentUser.HideSellingPrice) {
        sgCus_wz->HideMoneyColumn({2, 3});
        sgxsfs_wz->HideMoneyColumn({1, 2, 3});
        sgPromotion->HideMoneyColumn({1, 2, 3});
    }
    // The profit rate is hidden together with the purchase prices because the cost can be worked
    // out from it: a price of 113 with tax 0.13 is 100 net, and a rate of 20 then gives a cost of
    // 80.
    if (CurrentUser.HidePrice) {
        sgxsfs_wz->HideMoneyColumn({3});
        sgInv->HideMoneyColumn({5, 6});
        sgPurPromotion->HideMoneyColumn({1, 2, 3});
    }
    // The tab is hidden, not removed, so the page and its grid still exist and the code below may
    // use them for every operator.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetInv), CurrentUser.FirstStock != 0);

    // Units.
    TabSheetMUOM->OnCellLeft = [this](int c, int r, const QString& old) { UOMCellLeft(c, r, old); };
    TabSheetMUOM->OnSelecting = [this](int c, int r, bool&) { UOMSelecting(c, r); };
    // Adding or deleting a row can leave a gap in the numbers or take away the row with the main
    // mark, so both are worked out again over the whole grid.
    for (QPushButton* b : {TabSheetMUOM->btnAddRow, TabSheetMUOM->btnDeleteRow})
        connect(b, &QPushButton::clicked, this, [this] {
            MarkMainUnit();
            RenumberUOMRows();
        });
    // The main unit typed on the first page is the one the grid marks.
    connect(edtUnit, &QLineEdit::textChanged, this, [this] { MarkMainUnit(); });
    // The column of the display unit is of use only with the second choice of the radio group;
    // otherwise the width -1 hides it. The direct call below sets the first state, before any
    // click has come.
    const auto showDisplayUnit = [this] {
        sgUOMTrans->SetColWidths(4, DBRadioGroup1->ItemIndex() == 1 ? sgUOMTrans->DefaultColWidth() * 3 / 2 : -1);
    };
    connect(DBRadioGroup1, &TRadioGroup::Click, this, showDisplayUnit);
    showDisplayUnit();

    // Customer prices.
    TabSheetCusPrice->OnCellLeft = [this](int c, int r, const QString& old) { CusPriceCellLeft(c, r, old); };
    TabSheetCusPrice->OnSelecting = [](int c, int, bool& can) {
        if (c == 1 || c == 5) can = false;
    };
    sgCus_wz->OnEditButtonClick = [this](QObject*) { CusPriceEllipsis(); };

    // Sale-way prices.
    TabSheetSaleTypePrice->OnCellLeft = [this](int c, int r, const QString& old) { SaleTypeCellLeft(c, r, old); };
    sgxsfs_wz->OnPickListSelect = [this](QObject*) { SaleTypePicked(); };

    // Opening stock.
    TabSheetInv->OnCellLeft = [this](int c, int r, const QString& old) { InvCellLeft(c, r, old); };
    // Both lists are read when they drop down: a warehouse or position saved meanwhile on this
    // workstation is offered at once.
    sgInv->OnPicklistDropdown = [this](QObject*, int c, int r, QStringList& list) {
        if (!DM) return;
        // The positions offered depend on the warehouse in the same row, so the list cannot be
        // shared by the whole column.
        if (c == 0) GetWarehouseList(*DM, list, TFilter::fFilter);
        else if (c == 1) GetPositionList(*DM, list, CodeOfTitle(sgInv->Cells(0, r)));
    };
    // Once a warehouse is picked, the position is filled in when a single title is returned for
    // it. Otherwise the position cell keeps its text, and CanSaveInvList later checks warehouse
    // and position as a pair.
    sgInv->OnPickListSelect = [this](QObject*) {
        const int r = sgInv->Row();
        if (sgInv->Col() != 0 || !DM) return;
        const QString one = GetOnePositionTitlByWarehouse(*DM, CodeOfTitle(sgInv->Cells(0, r)));
        if (!one.isEmpty()) sgInv->SetCells(1, r, one);
    };
    // FIsMakedBill must be known before this method runs, because the page is closed to changes
    // here, once. The save steps test the flag again for themselves and do not rely on the
    // disabled controls.
    if (FIsMakedBill) {
        sgInv->SetColumnReadOnly({0, 1, 2, 3, 4, 5, 6}, false);
        TabSheetInv->OnSelecting = [](int, int, bool& can) { can = false; };
        for (QPushButton* b : {TabSheetInv->btnAddRow, TabSheetInv->btnDeleteRow, TabSheetInv->btnImport})
            b->setEnabled(false);
        lbInvInfo->setText(ReadLangString(QStringLiteral("FrmWzInput"), QStringLiteral("lbInvInfo.Caption"),
                                          QStringLiteral("已经开账，期初库存不能再修改。")));
    }
    lbInvInfo->setVisible(FIsMakedBill);

    // Promotions.
    TabSheetPromotion->OnCellLeft = [this](int c, int r, const QString& old) {
        PromotionCellLeft(sgPromotion, true, c, r, old);
    };
    TabSheetPurPromotion->OnCellLeft = [this](int c, int r, const QString& old) {
        PromotionCellLeft(sgPurPromotion, false, c, r, old);
    };

    // Save steps. A page is written only when its grid changed (the units of a copied item
    // always); the opening stock takes the period lock before the goods row is written, as
    // every period-dependent write does, and finds the books still closed under it.
    const auto changed = [](TGoodsCompanionPage* p) { return p->Loaded && p->Changed(); };
    AddSaveStep({QStringLiteral("LockPeriodForInv"),
                 [this] {
                     // These are the conditions of the SaveInvList step turned round, so the lock
                     // is taken exactly when that step is going to write. A change to one of the
                     // two must be made in the other.
                     if (!TabSheetInv->Loaded || !CurrentUser.FirstStock || FIsMakedBill || !TabSheetInv->Changed())
                         return true;
                     // FIsMakedBill tells only what was known when the dialog was set up. A
                     // current period found under the lock means that the books have been opened
                     // since, so the step fails with a message and the opening stock is not
                     // written.
                     if (!posting::LockCurrentPeriod(DM->dmglobal).Exists) return true;
                     tfrm_wz_input_companions::Error(this, GetLangString(QStringLiteral("InvBooksOpened")));
                     return false;
                 },
                 false, true});
    AddSaveStep({QStringLiteral("SaveUOMList"), [this, changed] {
                     // The units of a copied item were read from the source item and may not have
                     // been touched, so the test for changes alone would leave the new item
                     // without them.
                     const bool copied = !FCopiedPartNumber.isEmpty() && TabSheetMUOM->Loaded;
                     return !(changed(TabSheetMUOM) || copied) || SaveUOMList();
                 }});
    AddSaveStep({QStringLiteral("SaveCus_wzList"), [this, changed] { return !changed(TabSheetCusPrice) || SaveCus_wzList(); }});
    AddSaveStep({QStringLiteral("SaveWayOfSalePriceList"),
                 [this, changed] { return !changed(TabSheetSaleTypePrice) || SaveWayOfSalePriceList(); }});
    AddSaveStep({QStringLiteral("SaveSalePromotionList"),
                 [this, changed] { return !changed(TabSheetPromotion) || SaveSalePromotionList(); }});
    AddSaveStep({QStringLiteral("SavePurPromotionList"),
                 [this, changed] { return !changed(TabSheetPurPromotion) || SavePurPromotionList(); }});
    AddSaveStep({QStringLiteral("SaveInvList"), [this, changed] {
                     return !(changed(TabSheetInv) && CurrentUser.FirstStock && !FIsMakedBill) || SaveInvList();
                 }});
    // The unit cache follows what was committed.
    AddSaveStep({QStringLiteral("UOMCache"), [this] {
                     UpdateUOMCache();
                     return true;
                 },
                 true});
}

void TFrmWzInput::LoadCompanionPages() {
    if (DM) {
        QStringList warehouses;
        GetWarehouseList(*DM, warehouses, TFilter::fFilter);
        sgInv->Columns()->Items(0)->SetPickList(warehouses);
    }
    // The foreign-currency prices are not shown.
    for (TImpStringgrid* g : {sgCus_wz, sgPromotion, sgPurPromotion}) g->SetColWidths(g == sgCus_wz ? 2 : 1, -1);
    sgxsfs_wz->SetColWidths(1, -1);
    // Lot number and production date are shown only when a pick mode other than the first is
    // chosen. Values already in the hidden cells are still saved.
    const bool batches = cboPickMode->currentIndex() > 0;
    sgInv->SetColWidths(2, batches ? sgInv->DefaultColWidth() * 3 / 2 : -1);
    sgInv->SetColWidths(3, batches ? sgInv->DefaultColWidth() * 3 / 2 : -1);
    // An empty FSavePartNumber means a new item. When it is a copy, only the bill of materials and
    // the units come from the source; prices, promotions and opening stock belong to the source
    // item and are not taken over.
    if (FSavePartNumber.isEmpty()) {
        if (!FCopiedPartNumber.isEmpty()) {
            GetBomList(FCopiedPartNumber);
            GetUOMList(FCopiedPartNumber);
        }
        for (TGoodsCompanionPage* p : {TabSheetBOM, TabSheetMUOM, TabSheetCusPrice, TabSheetSaleTypePrice, TabSheetInv,
                                       TabSheetPromotion, TabSheetPurPromotion})
            p->StartEmpty();
        return;
    }
    GetBomList(FSavePartNumber);
    GetUOMList(FSavePartNumber);
    GetCus_wzList(FSavePartNumber);
    GetWayOfSalePriceList(FSavePartNumber);
    GetSalePromotionList(FSavePartNumber);
    GetPurPromotionList(FSavePartNumber);
    GetInvList(FSavePartNumber);
}

// The page caption carries the count of its rows.
static void ShowCount(QTabWidget* ATabs, TGoodsCompanionPage* APage, int ACount) {
    // An empty page keeps its plain caption. The count is added to the text the tab has at that
    // moment, so three rows turn "特价促销" into "特价促销(3)", and the function is meant to run once for
    // each filling of the tabs.
    if (ACount <= 0) return;
    const int i = ATabs->indexOf(APage);
    ATabs->setTabText(i, QStringLiteral("%1(%2)").arg(ATabs->tabText(i), QString::number(ACount)));
}

// --- units ----------------------------------------------------------------------------------

void TFrmWzInput::GetUOMList(const QString& APartNumber) {
    // Rows arrive in the order of their ids. The numbering afterwards replaces the stored ids by
    // the row position, so stored ids 1, 3 and 4 are shown as 1, 2 and 3.
    const int n = TabSheetMUOM->Load(APartNumber, [this](const TMyQuery& q, int rec, int r) {
        sgUOMTrans->SetCells(0, r, tfrm_wz_input_companions::Text(q, rec, "ID"));
        sgUOMTrans->SetCells(1, r, tfrm_wz_input_companions::Text(q, rec, "UOMDescribe"));
        sgUOMTrans->SetCells(2, r, FormatFloatN(q.Value(rec, q.FieldByName(QStringLiteral("TransRate"))).AsFloat(),
                                                FormatQtyFloat));
        sgUOMTrans->SetCells(3, r, tfrm_wz_input_companions::Text(q, rec, "MainUOM").toInt() == 1 ? tfrm_wz_input_companions::kMark : QString());
        sgUOMTrans->SetCells(4, r, tfrm_wz_input_companions::Text(q, rec, "MainDescUOM").toInt() == 1 ? tfrm_wz_input_companions::kMark : QString());
    });
    RenumberUOMRows();
    ShowCount(PageControl1, TabSheetMUOM, n);
}

void TFrmWzInput::RenumberUOMRows() {
    // The numbers in column 0 are more than a display: SaveUOMList stores them as the ids, and the
    // next load sorts by them.
    for (int r = TabSheetMUOM->FirstRow(), n = 1; r <= TabSheetMUOM->LastRow(); ++r, ++n)
        sgUOMTrans->SetCells(0, r, QString::number(n));
}

// A unit named on a row: without a main unit typed on the first page, the first unit named
// becomes it there, where the operator sees it; a main unit typed is never replaced from the
// grid. The main mark then follows the main unit.
void TFrmWzInput::UOMCellLeft(int ACol, int ARow, const QString&) {
    if (ACol == 1 && !sgUOMTrans->Cells(1, ARow).trimmed().isEmpty()) {
        // Naming a unit in the last row adds a blank one below it, so there is a row ready for the
        // next unit.
        if (ARow == TabSheetMUOM->LastRow()) sgUOMTrans->AppendRow();
        // With an empty grid and no main unit, entering "box" in the first row sets the edit to
        // "box", and its textChanged handler marks the row. Entering "pcs" in the second row then
        // changes nothing here, because the edit is no longer empty.
        if (edtUnit->text().trimmed().isEmpty() && sgUOMTrans->Occurs(3, tfrm_wz_input_companions::kMark) == 0)
            edtUnit->setText(sgUOMTrans->Cells(1, ARow).trimmed());
        // The display unit has no edit of its own on this path, so the first unit named while no
        // row carries the mark takes it.
        if (sgUOMTrans->Occurs(4, tfrm_wz_input_companions::kMark) == 0) sgUOMTrans->SetCells(4, ARow, tfrm_wz_input_companions::kMark);
    }
    // Done on leaving any column, because a renamed unit may have stopped or started matching the
    // main unit.
    MarkMainUnit();
    RenumberUOMRows();
}

// The main mark stands on the first row named as the main unit, on no other row (on none when
// no row names it yet).
void TFrmWzInput::MarkMainUnit() {
    // The main unit may change before the grid has been filled; until then there are no rows to
    // mark.
    if (!TabSheetMUOM->Loaded) return;
    const QString main = edtUnit->text().trimmed();
    bool marked = false;
    for (int r = TabSheetMUOM->FirstRow(); r <= TabSheetMUOM->LastRow(); ++r) {
        // Names are compared without outer blanks but with case. If two rows carry the same name,
        // the flag lets only the upper one take the mark, and an empty main unit matches no row,
        // not even a blank one.
        const bool mark = !marked && !main.isEmpty() && sgUOMTrans->Cells(1, r).trimmed() == main;
        marked = marked || mark;
        const QString cell = mark ? tfrm_wz_input_companions::kMark : QString();
        if (sgUOMTrans->Cells(3, r) != cell) sgUOMTrans->SetCells(3, r, cell);
    }
}

// Choosing the mark column of a unit makes that unit the main (or display) unit.
void TFrmWzInput::UOMSelecting(int ACol, int ARow) {
    // A row without a unit name cannot be chosen. Otherwise the loop clears the column in every
    // other row, so exactly one mark is left.
    if ((ACol != 3 && ACol != 4) || sgUOMTrans->Cells(1, ARow).trimmed().isEmpty()) return;
    for (int r = TabSheetMUOM->FirstRow(); r <= TabSheetMUOM->LastRow(); ++r)
        sgUOMTrans->SetCells(ACol, r, r == ARow ? tfrm_wz_input_companions::kMark : QString());
    // A changed text runs MarkMainUnit through the textChanged handler, so the edit on the first
    // page and the mark in the grid agree again.
    if (ACol == 3) edtUnit->setText(sgUOMTrans->Cells(1, ARow).trimmed());
}

bool TFrmWzInput::SaveUOMList() {
    // Reset before anything can fail, so that UpdateUOMCache never takes over units gathered by an
    // earlier attempt.
    FSavedUnits.clear();
    FUOMSaved = false;
    // An item without units cannot describe its quantity in several units, so its mode is set to
    // -1 along with the removal of the rows. A failure of either statement fails the whole step.
    if (TabSheetMUOM->AllRowsEmpty()) {
        if (!DM->ExecSQL(QStringLiteral("update wz set qtydescmode=-1 where PartNumber=%1").arg(QuotedSQLStr(FNewPartNumber)),
                         true))
            return false;
        // The row the list keeps holds what is stored: a later edit that gives the item units
        // again then writes its text mode back, instead of finding it unchanged.
        using tarvik::data::TDataSetState;
        if (FDataSet && (FDataSet->State() == TDataSetState::Edit || FDataSet->State() == TDataSetState::Insert))
            if (tarvik::data::TField* mode = FDataSet->FindField(QStringLiteral("QtyDescMode"))) mode->SetAsInteger(-1);
        // There is nothing to insert, so no statement head and no row builder are passed; only the
        // deletion of the stored units is wanted.
        if (!TabSheetMUOM->Write(FNewPartNumber, QString(), {})) return false;
        FUOMSaved = true;
        return true;
    }
    // Rows without a unit name go first and the rest are numbered again, both before Write,
    // because the row builder takes the ids from column 0. Otherwise the blank last row would
    // leave its trace in the ids or the statement.
    sgUOMTrans->DeleteEmptyRow({1});
    RenumberUOMRows();
    const bool ok = TabSheetMUOM->Write(
        FNewPartNumber, QStringLiteral("insert into uomtrans (PartNumber,ID,MainUOM,MainDescUOM,UOMDescribe,TransRate) values "),
        [this](int r) {
            // Building a row also records it in FSavedUnits, so the cache later gets the very
            // values of the statement without another query. For this the builder must run once
            // for each written row.
            RecUomTrans u;
            u.ID = sgUOMTrans->Cells(0, r).toInt();
            u.MainUOM = sgUOMTrans->Cells(3, r) == tfrm_wz_input_companions::kMark ? 1 : 0;
            u.MainDescUOM = sgUOMTrans->Cells(4, r) == tfrm_wz_input_companions::kMark ? 1 : 0;
            u.UOMDescribe = sgUOMTrans->Cells(1, r).trimmed();
            u.TransRate = CellNumber(sgUOMTrans, 2, r);
            FSavedUnits.push_back(u);
            return QStringLiteral("(%1,%2,%3,%4,%5,%6)")
                .arg(QuotedSQLStr(FNewPartNumber), QString::number(u.ID), QString::number(u.MainUOM),
                     QString::number(u.MainDescUOM), QuotedSQLStr(u.UOMDescribe), SqlNumber(u.TransRate, 6));
        });
    FUOMSaved = ok;
    return ok;
}

void TFrmWzInput::UpdateUOMCache() {
    // Runs after the commit, so a save that was rolled back leaves the cache as it was. Old and
    // new part number are both passed because the save may have renamed the item; an empty
    // FSavedUnits stands for an item that has lost its units.
    if (FUOMSaved && DM && DM->UomTransCache)
        ReplaceCacheEntry(*DM->UomTransCache, FSavePartNumber, FNewPartNumber, FSavedUnits);
}

// --- customer prices ------------------------------------------------------------------------

void TFrmWzInput::GetCus_wzList(const QString& APartNumber) {
    const int n = TabSheetCusPrice->Load(APartNumber, [this](const TMyQuery& q, int rec, int r) {
        const QString customer = tfrm_wz_input_companions::Text(q, rec, "CustomerNO");
        sgCus_wz->SetCells(0, r, customer);
        if (DM) sgCus_wz->SetCells(1, r, GetCustomer(*DM, customer).CropName);
        sgCus_wz->SetCells(2, r, tfrm_wz_input_companions::Number(q, rec, "FCSalePrice", FormatPriceFloat));
        sgCus_wz->SetCells(3, r, tfrm_wz_input_companions::Number(q, rec, "SalePrice", FormatPriceFloat));
        const double dr = q.Value(rec, q.FieldByName(QStringLiteral("DR"))).AsFloat();
        // A stored rate of 0 means that no discount was given and is shown as a blank cell.
        // SaveCus_wzList applies the same conversion on the way back, so using ConvertDiscountRate
        // twice must return the original rate.
        sgCus_wz->SetCells(4, r, dr > 0 ? FormatFloatFixed(ConvertDiscountRate(dr), FormatDRFloat) : QString());
        sgCus_wz->SetCells(5, r, tfrm_wz_input_companions::Text(q, rec, "DRDesc"));
    });
    // Added, not assigned: the customer prices, the prices by way of sale and both promotion lists
    // all count towards this sum. Units and opening stock do not.
    FDiffPriceCount += n;
    ShowCount(PageControl1, TabSheetCusPrice, n);
}

void TFrmWzInput::CusPriceCellLeft(int ACol, int ARow, const QString& AOld) {
    if (ACol != 0) return;
    const QString code = sgCus_wz->Cells(0, ARow).trimmed();
    // The grid reports every leaving of the cell. Without a changed code there is nothing to look
    // up, and no search should open just because the operator passes through.
    if (code == AOld.trimmed()) return;
    // The row itself is excluded, since its cell already holds the new code and would otherwise
    // always be found as a duplicate. A real duplicate restores the old code, which still matches
    // the name beside it.
    if (!code.isEmpty() && sgCus_wz->IndexOfRow(0, code, {ARow}) >= 0) {
        tfrm_wz_input_companions::Error(this, GetLangString(QStringLiteral("incus_wzlist")));
        sgCus_wz->SetCells(0, ARow, AOld);
        return;
    }
    QString found = code;
    if (!code.isEmpty() && DM && !IsCustomerExists(*DM, code)) {
        // Cleared before the search, so that a search without a result ends in the last branch,
        // which empties number and name together. Thus a number that does not exist is not left in
        // the grid.
        found.clear();
        FindCustomerNO(code, found);
    }
    if (!found.isEmpty() && DM && IsCustomerExists(*DM, found)) {
        sgCus_wz->SetCells(0, ARow, found);
        sgCus_wz->SetCells(1, ARow, GetCustomer(*DM, found).CropName);
        if (ARow == TabSheetCusPrice->LastRow()) sgCus_wz->AppendRow();
    } else {
        sgCus_wz->SetCells(0, ARow, QString());
        sgCus_wz->SetCells(1, ARow, QString());
    }
}

void TFrmWzInput::CusPriceEllipsis() {
    const int r = sgCus_wz->Row();
    if (sgCus_wz->Col() == 0) {
        const QString old = sgCus_wz->Cells(0, r);
        // The old code is passed in, so a picker closed without a choice gives it back and the
        // method ends without a change.
        QString code = old;
        FindCustomerNO(QString(), code);
        if (code == old) return;
        // The new code has to be in the cell before the call, because CusPriceCellLeft reads it
        // from there and uses its argument only as the value to go back to. This way a picked
        // customer passes the same duplicate check as a typed one.
        sgCus_wz->SetCells(0, r, code);
        CusPriceCellLeft(0, r, old);
        // Goes straight to the sale price, past the name, which cannot be edited, and the hidden
        // foreign-currency price.
        sgCus_wz->SetCol(3);
    } else if (sgCus_wz->Col() == 4) {
        // The dialog starts from the stored description, and rate and description are replaced
        // together, so that the text always explains the rate beside it. Cancelling changes
        // neither.
        TFrmDRInput dialog(this);
        dialog.SetDRS(sgCus_wz->Cells(5, r));
        if (dialog.exec() != QDialog::Accepted) return;
        sgCus_wz->SetCells(5, r, dialog.DRS());
        sgCus_wz->SetCells(4, r, FormatFloatFixed(dialog.GetDR(), FormatDRFloat));
    }
}

bool TFrmWzInput::SaveCus_wzList() {
    return TabSheetCusPrice->Write(
        FNewPartNumber,
        QStringLiteral("insert into cus_wz (PartNumber,CustomerNO,FCSalePrice,SalePrice,DR,DRDesc) values "),
        [this](int r) {
            // A blank rate is stored as 0 without being converted, which is the value
            // GetCus_wzList shows as blank again.
            const QString dr = sgCus_wz->Cells(4, r).trimmed();
            // All values go into one arg call, which replaces the placeholders in a single pass.
            // Chained calls would take a "%1" typed by the operator in the description for a
            // placeholder.
            return QStringLiteral("(%1,%2,%3,%4,%5,%6)")
                .arg(QuotedSQLStr(FNewPartNumber), QuotedSQLStr(sgCus_wz->Cells(0, r).trimmed()),
                     SqlNumber(CellNumber(sgCus_wz, 2, r), FormatPriceFloat),
                     SqlNumber(CellNumber(sgCus_wz, 3, r), FormatPriceFloat),
                     SqlNumber(dr.isEmpty() ? 0 : ConvertDiscountRate(CellNumber(sgCus_wz, 4, r)), FormatDRFloat),
                     QuotedSQLStr(sgCus_wz->Cells(5, r)));
        });
}

// --- prices by way of sale ------------------------------------------------------------------

void TFrmWzInput::GetWayOfSalePriceList(const QString& APartNumber) {
    const int n = TabSheetSaleTypePrice->Load(APartNumber, [this](const TMyQuery& q, int rec, int r) {
        sgxsfs_wz->SetCells(0, r, tfrm_wz_input_companions::Text(q, rec, "WayOfSale"));
        sgxsfs_wz->SetCells(1, r, tfrm_wz_input_companions::Number(q, rec, "FCSalePrice", FormatPriceFloat));
        sgxsfs_wz->SetCells(2, r, tfrm_wz_input_companions::Number(q, rec, "SalePrice", FormatPriceFloat));
        sgxsfs_wz->SetCells(3, r, tfrm_wz_input_companions::Number(q, rec, "ProfitRate", 2));
    });
    FDiffPriceCount += n;
    ShowCount(PageControl1, TabSheetSaleTypePrice, n);
}

// "Custom..." of the pick list opens the picker of the ways of sale.
void TFrmWzInput::SaleTypePicked() {
    const int r = sgxsfs_wz->Row();
    if (sgxsfs_wz->Col() != 0 || sgxsfs_wz->Cells(0, r) != GetLangString(QStringLiteral("zdy"))) return;
    // This edit is never shown; it only receives the picker's result. If it stays empty the cell
    // is emptied, so the command text does not remain as a way of sale.
    QLineEdit chosen;
    PickWayOfSale(&chosen);
    sgxsfs_wz->SetCells(0, r, chosen.text());
}

void TFrmWzInput::SaleTypeCellLeft(int ACol, int ARow, const QString& AOld) {
    const QString text = sgxsfs_wz->Cells(ACol, ARow).trimmed();
    if (text == AOld.trimmed()) return;
    const double cost = FieldValue("UnitPrice");
    if (ACol == 0) {
        // An empty name needs no check. The command text is not a name and gives way to the old
        // value.
        if (text.isEmpty() || text == GetLangString(QStringLiteral("zdy"))) {
            if (!text.isEmpty()) sgxsfs_wz->SetCells(0, ARow, AOld);
            return;
        }
        for (int r = TabSheetSaleTypePrice->FirstRow(); r <= TabSheetSaleTypePrice->LastRow(); ++r)
            if (r != ARow && sgxsfs_wz->Cells(0, r).trimmed().compare(text, Qt::CaseInsensitive) == 0) {
                tfrm_wz_input_companions::Error(this, FormatLangText(GetLangString(QStringLiteral("inxsfs_wzlist")), {text}));
                sgxsfs_wz->SetCells(0, ARow, AOld);
                return;
            }
        if (ARow == TabSheetSaleTypePrice->LastRow()) sgxsfs_wz->AppendRow();
    } else if (ACol == 2 && cost != 0) {
        // The rate is the margin on the price without tax. With cost 80, tax 0.13 and price 113
        // the net price is 100 and the rate (1 - 80 / 100) * 100 = 20. A price of 0 divides by
        // zero and gives an infinite result, which the next line keeps out of the cell.
        const double rate = (1 - cost / (CellNumber(sgxsfs_wz, 2, ARow) / (1 + TaxValue()))) * 100;
        if (std::isfinite(rate)) sgxsfs_wz->SetCells(3, ARow, FormatFloatFixed(rate, 2));
    } else if (ACol == 3) {
        const double price = cost * (CellNumber(sgxsfs_wz, 3, ARow) / 100 + 1);
        if (std::isfinite(price)) sgxsfs_wz->SetCells(2, ARow, FormatFloatFixed(price, 2));
    }
}

void TFrmWzInput::RecalcSaleTypeProfitRates() {
    // The cost is read once for all rows; price and tax enter as in SaleTypeCellLeft. Rows without
    // a price are passed over and keep their rate, and a cost of 0 gives every priced row a rate
    // of 100.
    const double cost = FieldValue("UnitPrice");
    for (int r = TabSheetSaleTypePrice->FirstRow(); r <= TabSheetSaleTypePrice->LastRow(); ++r) {
        const double price = CellNumber(sgxsfs_wz, 2, r);
        if (price == 0) continue;
        const double rate = (1 - cost / (price / (1 + TaxValue()))) * 100;
        if (std::isfinite(rate)) sgxsfs_wz->SetCells(3, r, FormatFloatFixed(rate, 2));
    }
}

bool TFrmWzInput::SaveWayOfSalePriceList() {
    return TabSheetSaleTypePrice->Write(
        FNewPartNumber,
        QStringLiteral("insert into xsfs_wz (PartNumber,WayOfSale,FCSalePrice,SalePrice,ProfitRate) values "),
        [this](int r) {
            return QStringLiteral("(%1,%2,%3,%4,%5)")
                .arg(QuotedSQLStr(FNewPartNumber), QuotedSQLStr(sgxsfs_wz->Cells(0, r).trimmed()),
                     SqlNumber(CellNumber(sgxsfs_wz, 1, r), FormatPriceFloat),
                     SqlNumber(CellNumber(sgxsfs_wz, 2, r), FormatPriceFloat),
                     SqlNumber(CellNumber(sgxsfs_wz, 3, r), 6));
        });
}

// --- opening stock --------------------------------------------------------------------------

// Only the rows of warehouses the operator may read are shown; the others are neither shown
// nor touched by the save.
void TFrmWzInput::GetInvList(const QString& APartNumber) {
    // Without the right to opening stock the page is left unloaded, and the save steps pass over a
    // page that is not loaded.
    if (!CurrentUser.FirstStock || !DM) return;
    const QString readable = DM->GetReadableWarehouseList(false);
    // Must be set before Load, which builds its query from it. The list is inserted as it stands,
    // so it has to consist of quoted codes separated by commas.
    TabSheetInv->LoadCondition = QStringLiteral(" and WarehouseCode in (%1)").arg(readable);
    TabSheetInv->Load(APartNumber, [this](const TMyQuery& q, int rec, int r) {
        const QString w = tfrm_wz_input_companions::Text(q, rec, "WarehouseCode"), p = tfrm_wz_input_companions::Text(q, rec, "PositionCode");
        // The cells hold titles, not codes, and CodeOfTitle gets the code back when the row is
        // checked and saved. A position is looked up with its warehouse, because its code alone
        // does not identify it.
        sgInv->SetCells(0, r, GetWarehouseTitl(*DM, w));
        sgInv->SetCells(1, r, GetPositionTitl(*DM, w, p));
        sgInv->SetCells(2, r, tfrm_wz_input_companions::Text(q, rec, "LotNO"));
        sgInv->SetCells(3, r, tfrm_wz_input_companions::Date(q, rec, "ProductionDate"));
        sgInv->SetCells(4, r, tfrm_wz_input_companions::Number(q, rec, "OriginalQuantity", FormatQtyFloat));
        sgInv->SetCells(5, r, tfrm_wz_input_companions::Number(q, rec, "UnitPrice", FormatPriceFloat));
        sgInv->SetCells(6, r, tfrm_wz_input_companions::Number(q, rec, "OriginalAmount", FormatAmountFloat));
    });
}

void TFrmWzInput::InvCellLeft(int ACol, int ARow, const QString&) {
    if (ACol < 4) return;
    const double cost = FieldValue("UnitPrice");
    double qty = CellNumber(sgInv, 4, ARow), price = CellNumber(sgInv, 5, ARow);
    if (ACol == 4 || ACol == 5) {
        // A missing price is taken from the item's cost. With cost 2.5, entering quantity 10 sets
        // the price to 2.5 and the amount to 25. A price typed as 0 is replaced in the same way,
        // and a blank quantity does not bring in the cost unless the price cell itself is left.
        if (price == 0 && (ACol == 5 || !sgInv->Cells(4, ARow).trimmed().isEmpty())) {
            price = cost;
            sgInv->SetCells(5, ARow, FormatFloatN(price, FormatPriceFloat));
        }
        sgInv->SetCells(6, ARow, FormatFloatN(qty * price, FormatAmountFloat));
        // Only a quantity opens the next row, so passing through an empty last row does not make
        // the grid grow.
        if (ACol == 4 && qty != 0 && ARow == TabSheetInv->LastRow()) sgInv->AppendRow();
    } else if (ACol == 6 && qty != 0) {
        // A typed amount is kept and the price follows from it: 30 for a quantity of 10 gives 3.
        // The amount is not multiplied out again, so rounding the price cannot change it; quantity
        // 0 is excluded because of the division.
        sgInv->SetCells(5, ARow, FormatFloatN(CellNumber(sgInv, 6, ARow) / qty, FormatPriceFloat));
    }
}

bool TFrmWzInput::CanSaveInvList() {
    // The check also tidies the grid: rows with neither warehouse nor position are removed, even
    // if a later row is refused. One row is put back if none is left, so the operator still has a
    // place to type.
    sgInv->DeleteEmptyRow({0, 1});
    if (sgInv->RowCount() <= sgInv->FixedRows()) sgInv->AppendRow();
    const QString writable = DM ? DM->GetWriteableWarehouseList(false) : QString();
    const QStringList writableCodes = writable.split(QLatin1Char(','));
    const auto refuse = [this](const QString& AText) {
        MessageBox(this, AText, GetLangString(QStringLiteral("qckc")), TMsgIcon::Warning);
        return false;
    };
    // Stops at the first row that fails, going from the existence of the position to the right to
    // write and then to the blocks, so the message names the most basic cause.
    for (int r = TabSheetInv->FirstRow(); r <= TabSheetInv->LastRow(); ++r) {
        if (TabSheetInv->IsRowEmpty(r)) continue;
        const QString w = CodeOfTitle(sgInv->Cells(0, r)), p = CodeOfTitle(sgInv->Cells(1, r));
        // Counts the data rows from 1, without the heading, as the operator sees them.
        const int line = r - TabSheetInv->FirstRow() + 1;
        if (!DM || !IsPositionExists(*DM, w, p))
            return refuse(FormatLangText(GetLangString(QStringLiteral("WarehouseNotExists")), {line}));
        // The codes in the list are quoted for use in a statement and stay so after the split, so
        // the code from the cell has to be quoted before it is compared.
        if (!writableCodes.contains(QuotedSQLStr(w)))
            return refuse(FormatLangText(GetLangString(QStringLiteral("nowarehouseright")), {w}));
        if (IsWarehouseBlocked(*DM, w))
            return refuse(FormatLangText(GetLangString(QStringLiteral("warehouseblocked")), {w}));
        if (IsPositionBlocked(*DM, w, p))
            return refuse(FormatLangText(GetLangString(QStringLiteral("positionblocked")), {w, p}));
    }
    return true;
}

// Rows of warehouses the operator may not write are neither deleted nor inserted: they were
// not shown (not readable) or were refused by CanSaveInvList.
bool TFrmWzInput::SaveInvList() {
    const QString writable = DM->GetWriteableWarehouseList(false);
    // The delete reaches just the warehouses that CanSaveInvList allows in the rows. Only with
    // that check passed do delete and insert cover the same warehouses; otherwise a row could be
    // inserted beside its old version.
    TabSheetInv->DeleteCondition = QStringLiteral(" and WarehouseCode in (%1)").arg(writable);
    return TabSheetInv->Write(
        FNewPartNumber,
        QStringLiteral("insert into qckc (PartNumber,WarehouseCode,PositionCode,LotNO,ProductionDate,OriginalQuantity,"
                       "UnitPrice,OriginalAmount) values "),
        [this](int r) {
            // Warehouse and position are reduced to their codes again. The amount comes from its
            // own cell and is not worked out from the rounded price, so an amount typed by the
            // operator is stored as typed, to 6 decimals.
            return QStringLiteral("(%1,%2,%3,%4,%5,%6,%7,%8)")
                .arg(QuotedSQLStr(FNewPartNumber), QuotedSQLStr(CodeOfTitle(sgInv->Cells(0, r))),
                     QuotedSQLStr(CodeOfTitle(sgInv->Cells(1, r))), QuotedSQLStr(sgInv->Cells(2, r).trimmed()),
                     tfrm_wz_input_companions::SqlDate(sgInv->Cells(3, r)), SqlNumber(CellNumber(sgInv, 4, r), FormatQtyFloat),
                     SqlNumber(CellNumber(sgInv, 5, r), FormatPriceFloat), SqlNumber(CellNumber(sgInv, 6, r), 6));
        });
}

// --- promotions -----------------------------------------------------------------------------

// The stored promotion rows: the rate shown as the operator enters it.
static void FillPromotionRow(TImpStringgrid* g, const TMyQuery& q, int rec, int r) {
    g->SetCells(0, r, tfrm_wz_input_companions::Number(q, rec, "qty", FormatQtyFloat));
    g->SetCells(1, r, tfrm_wz_input_companions::Number(q, rec, "fcprice", FormatPriceFloat));
    g->SetCells(2, r, tfrm_wz_input_companions::Number(q, rec, "price", FormatPriceFloat));
    // SavePromotionList converts the rate back with the same function, so what the operator sees
    // and what is stored may differ while the round trip keeps the value.
    g->SetCells(3, r, FormatFloatFixed(ConvertDiscountRate(q.Value(rec, q.FieldByName(QStringLiteral("DR"))).AsFloat()),
                                       FormatDRFloat));
    g->SetCells(4, r, tfrm_wz_input_companions::Date(q, rec, "promotionfrom"));
    g->SetCells(5, r, tfrm_wz_input_companions::Date(q, rec, "promotionend"));
    g->SetCells(6, r, tfrm_wz_input_companions::Text(q, rec, "promotiontype"));
}

void TFrmWzInput::GetSalePromotionList(const QString& APartNumber) {
    const int n = TabSheetPromotion->Load(
        APartNumber, [this](const TMyQuery& q, int rec, int r) { FillPromotionRow(sgPromotion, q, rec, r); });
    FDiffPriceCount += n;
    ShowCount(PageControl1, TabSheetPromotion, n);
}

void TFrmWzInput::GetPurPromotionList(const QString& APartNumber) {
    const int n = TabSheetPurPromotion->Load(
        APartNumber, [this](const TMyQuery& q, int rec, int r) { FillPromotionRow(sgPurPromotion, q, rec, r); });
    FDiffPriceCount += n;
    ShowCount(PageControl1, TabSheetPurPromotion, n);
}

void TFrmWzInput::PromotionCellLeft(TImpStringgrid* AGrid, bool ASale, int ACol, int ARow, const QString& AOld) {
    // Price and rate determine each other, so only a changed text may start the calculation.
    // Otherwise merely passing through one cell would overwrite the other with a rounded value.
    if ((ACol != 2 && ACol != 3) || AGrid->Cells(ACol, ARow).trimmed() == AOld.trimmed()) return;
    // Sales are measured against the selling price, purchases against the purchase price.
    const double reference = FieldValue(ASale ? "SellingPrice" : "UnitPrice");
    if (ACol == 2 && reference != 0) {
        // A price of 80 against a reference of 100 is a share of 80. With bdrat the cell shows the
        // reduction, 20; without it, the share itself. A reference of 0 leaves the rate alone, as
        // there is nothing to divide by.
        const double share = CellNumber(AGrid, 2, ARow) / reference * 100;
        AGrid->SetCells(3, ARow, FormatFloatFixed(bdrat ? 100 - share : share, 2));
    } else if (ACol == 3) {
        const double d = CellNumber(AGrid, 3, ARow);
        // The reverse of the calculation above: for a reference of 100, a rate of 20 with bdrat
        // and a rate of 80 without it both give 80.
        const auto priceOf = [d](double ref) { return bdrat ? ref * (1 - d / 100) : d * ref / 100; };
        AGrid->SetCells(2, ARow, FormatFloatFixed(priceOf(reference), 2));
        // The same rate is applied to the item's foreign-currency price, although that column is
        // hidden, because it is saved with the row. Purchases have no such reference and keep the
        // cell as it is.
        if (ASale) AGrid->SetCells(1, ARow, FormatFloatFixed(priceOf(FieldValue("FCPrice")), 2));
    }
}

bool TFrmWzInput::SavePromotionList(TGoodsCompanionPage* APage, bool ASale) {
    TImpStringgrid* g = APage->Grid;
    // A row of quantity 0 counts as empty and is dropped.
    for (int r = APage->FirstRow(); r <= APage->LastRow(); ++r)
        if (!g->Cells(0, r).trimmed().isEmpty() && CellNumber(g, 0, r) == 0) g->SetCells(0, r, QString());
    // Sale rows leave issale to the default of the column, which has to be 1 for kPromotionPage to
    // find them again. Purchase rows name the column and set it to 0.
    const QString head = ASale ? QStringLiteral("insert into promotion_wz (PartNumber,qty,fcprice,price,DR,promotionfrom,"
                                                "promotionend,promotiontype) values ")
                               : QStringLiteral("insert into promotion_wz (PartNumber,qty,fcprice,price,DR,issale,"
                                                "promotionfrom,promotionend,promotiontype) values ");
    return APage->Write(FNewPartNumber, head, [this, g, ASale](int r) {
        // The sixth value brings its own comma: it is "0," for purchases and nothing for sales. So
        // one pattern yields nine values or eight, matching the two column lists above.
        return QStringLiteral("(%1,%2,%3,%4,%5,%6%7,%8,%9)")
            .arg(QuotedSQLStr(FNewPartNumber), SqlNumber(CellNumber(g, 0, r), FormatQtyFloat),
                 SqlNumber(CellNumber(g, 1, r), FormatPriceFloat), SqlNumber(CellNumber(g, 2, r), FormatPriceFloat),
                 SqlNumber(ConvertDiscountRate(CellNumber(g, 3, r)), 6), ASale ? QString() : QStringLiteral("0,"),
                 tfrm_wz_input_companions::SqlDate(g->Cells(4, r)), tfrm_wz_input_companions::SqlDate(g->Cells(5, r)), QuotedSQLStr(g->Cells(6, r).trimmed()));
    });
}

bool TFrmWzInput::SaveSalePromotionList() { return SavePromotionList(TabSheetPromotion, true); }
bool TFrmWzInput::SavePurPromotionList() { return SavePromotionList(TabSheetPurPromotion, false); }
