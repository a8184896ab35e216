/*
 * Runs the lookup selectors from one table: a row names a member's data set, its loader, the kind
 * of title, the picker routine and the index and code fields, and TFrameLookupSelector acts on
 * that row. The data sets belong to the global DM and can serve several members, so the frames
 * look them up at each use and do nothing while DM is null. Goods have a subclass that adds its
 * own columns, masks texts, formats prices and widens the list as cells are drawn. CreateSelector
 * chooses between the two classes.
 */
#include "masterdata/SelectorMembers.h"

#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/Rounding.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/language/Language.h"
#include "masterdata/SelectorPickers.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QFontMetrics>
#include <algorithm>
#include <QHeaderView>
#include <QLocale>
#include <QTimer>

using tarvik::data::TDataSet;
using tarvik::data::TField;

namespace {

using M = TSelectorMember;
using T = TSelectorTitle;

// A row is found by its position, so the order must be that of TSelectorMember: Dept stands fourth
// here and must have the value 3. The picker, index and code texts are tested by their first
// character, so they may be empty but not null.
const std::vector<TSelectorMemberDesc> kMembers = {
    {M::Customer, "TFrameCustomerSelector", &TDM::CustomerCDataSet, &TDM::LoadCustomer, T::Customer, "PickCustomer", 418, "CustomerNO", "CustomerNO"},
    {M::Supplier, "TFrameSupplierSelector", &TDM::SupplierCDataSet, &TDM::LoadSupplier, T::Supplier, "PickSupplier", 418, "SupplierNO", "SupplierNO"},
    {M::EE, "TFrameEESelector", &TDM::EECDataSet, &TDM::LoadEE, T::Employee, "PickEmployee", 418, "", ""},
    {M::Dept, "TFrameDeptSelector", &TDM::DeptCDataSet, &TDM::LoadDept, T::Dept, "", 291, "", ""},
    {M::Warehouse, "TFrameWarehouseSelector", &TDM::WarehouseCDataSet, &TDM::LoadWarehouse, T::Warehouse, "ShowPositionList", 291, "", ""},
    {M::TgtWarehouse, "TFrameTgtWarehouseSelector", &TDM::WarehouseCDataSet, &TDM::LoadWarehouse, T::Warehouse, "ShowPositionList", 291, "", ""},
    {M::Position, "TFramePositionSelector", &TDM::PositionCDataSet, &TDM::LoadPosition, T::Position, "ShowPositionList", 418, "", ""},
    {M::TgtPosition, "TFrameTgtPositionSelector", &TDM::PositionCDataSet, &TDM::LoadPosition, T::Position, "ShowPositionList", 418, "", ""},
    {M::Wz, "TFrameWzSelector", &TDM::WzCDataSet, &TDM::LoadWz, T::None, "", 255, "PartNumber", "PartNumber"},
    {M::Unit, "TFrameUnitSelector", &TDM::UnitCDataSet, &TDM::LoadUnit, T::None, "PickUnit", 94, "", ""},
    {M::TaxRate, "TFrameTaxRateSelector", &TDM::TaxRateCDataSet, &TDM::LoadTaxrate, T::None, "PickTaxRate", 100, "", ""},
    {M::Currency, "TFrameCurrencySelector", &TDM::CurrencyCDataSet, &TDM::LoadCurrency, T::None, "PickCurrency", 291, "", ""},
    {M::Xsfs, "TFrameXsfsSelector", &TDM::xsfsCDataSet, &TDM::LoadXsfs, T::None, "PickWayOfSale", 291, "", ""},
    {M::Cglx, "TFrameCglxSelector", &TDM::cglxCDataSet, &TDM::LoadCglx, T::None, "PickWayOfPurchase", 291, "", ""},
    {M::Sclx, "TFrameSclxSelector", &TDM::sclxCDataSet, &TDM::Loadsclx, T::None, "PickProdType", 291, "", ""},
    {M::Sqlx, "TFrameSqlxSelector", &TDM::sqlxCDataSet, &TDM::Loadsqlx, T::None, "PickPrType", 291, "", ""},
    {M::Rkfs, "TFrameRkfsSelector", &TDM::rkfsCDataSet, &TDM::LoadRkfs, T::None, "PickWayOfWarehouseIn", 291, "", ""},
    {M::Ckfs, "TFrameCkfsSelector", &TDM::ckfsCDataSet, &TDM::LoadCkfs, T::None, "PickWayOfWarehouseOut", 291, "", ""},
    {M::Dhfs, "TFrameDhfsSelector", &TDM::dhfsCDataSet, &TDM::LoadDhfs, T::None, "PickWayOfWarehouseTransfer", 291, "", ""},
    {M::Fyfs, "TFrameFyfsSelector", &TDM::fyfsCDataSet, &TDM::LoadFyfs, T::None, "PickWayOfDispatch", 291, "", ""},
    {M::Zffs, "TFrameZffsSelector", &TDM::zffsCDataSet, &TDM::Loadzffs, T::None, "PickWayOfPayment", 291, "", ""},
    {M::Thfs, "TFrameThfsSelector", &TDM::thfsCDataSet, &TDM::Loadthfs, T::None, "PickThfs", 291, "", ""},
};

// The title of a code that exists; nothing for one that does not.
QString TitleOf(TSelectorTitle ATitle, const QString& AKey, TDataSet* ADataSet) {
    if (!DM || AKey.isEmpty()) return {};
    QString name;
    switch (ATitle) {
    case T::Customer: return GetCustomerTitl(*DM, AKey);
    case T::Supplier: return GetSupplierTitl(*DM, AKey);
    case T::Employee: return GetEmployeeTitl(*DM, AKey);
    case T::Dept: return GetDeptTitl(*DM, AKey);
    // Warehouses and positions are checked for existence before their title is asked for; the
    // other kinds rely on the title function alone.
    case T::Warehouse: return IsValidWarehouse(*DM, AKey, name) ? GetWarehouseTitl(*DM, AKey) : QString();
    case T::Position: {
        // The position belongs to the warehouse of the row the list stands on.
        TField* wh = ADataSet && ADataSet->Active() && !ADataSet->IsEmpty() ? ADataSet->FindField("WarehouseCode") : nullptr;
        // Without an active, non-empty set that has a WarehouseCode field the warehouse stays
        // empty, and the position is checked against that.
        const QString code = wh ? wh->AsString() : QString();
        return IsValidPosition(*DM, code, AKey, name) ? GetPositionTitl(*DM, code, AKey) : QString();
    }
    case T::None: break;
    }
    return {};
}

} // namespace

const std::vector<TSelectorMemberDesc>& SelectorMemberDescs() { return kMembers; }

// The index is not checked, so AMember must be a value that has a row in the table.
const TSelectorMemberDesc& SelectorMemberDesc(TSelectorMember AMember) {
    return kMembers[static_cast<size_t>(AMember)];
}

TFrameLookupSelector::TFrameLookupSelector(TSelectorMember AMember, QWidget* AOwner)
    : TFrameSelector(AOwner), FDesc(SelectorMemberDesc(AMember)) {
    // Drops the leading T, so "TFrameWzSelector" becomes "FrameWzSelector", the same text WzTitle
    // uses as its language section.
    setObjectName(QString::fromLatin1(FDesc.ClassName).mid(1));
}

// The pointer is borrowed from DM. Warehouse and TgtWarehouse get the same data set, as do
// Position and TgtPosition, so a change of record or index by one is seen by the other.
TDataSet* TFrameLookupSelector::DataSource1() const { return DM ? &(DM->*FDesc.DataSet) : nullptr; }

void TFrameLookupSelector::LoadData() {
    if (DM) (DM->*FDesc.Loader)(false);
}

void TFrameLookupSelector::ValueSelected() {
    // The title goes in before the inherited step, which therefore runs with the final text in the
    // edit. A code without a title empties the edit; an equal text is not set again.
    if (FDesc.Title != T::None && FEdit) {
        const QString title = TitleOf(FDesc.Title, GetEditKey(), DataSource1());
        if (title != FEdit->text()) FEdit->setText(title);
    }
    TFrameSelector::ValueSelected();
}

// A titled member puts the title of the code into the edit after a close, and nothing for a
// code it does not know.
bool TFrameLookupSelector::DropsEditText() const {
    if (FDesc.Title == T::None || !FEdit) return false;
    // Asks the same TitleOf as ValueSelected, so the answer agrees with what that method will put
    // into the edit. An empty code returns false, since there is nothing unknown about it.
    const QString key = GetEditKey();
    return !key.isEmpty() && TitleOf(FDesc.Title, key, DataSource1()).isEmpty();
}

bool TFrameLookupSelector::HasEditButton() const {
    // The routine is looked up at each call, so one registered after the frame was made still
    // brings the button.
    return *FDesc.Picker && FindPickerRoutine(QLatin1String(FDesc.Picker));
}

void TFrameLookupSelector::EditButtonStep() {
    if (!*FDesc.Picker) return;
    if (const TPickerRoutine routine = FindPickerRoutine(QLatin1String(FDesc.Picker))) routine(FEdit);
}

void TFrameLookupSelector::DataSetBorrowed() {
    TDataSet* ds = DataSource1();
    // Another user of the shared set may have left a different index, so it is compared at each
    // borrowing and set only when it differs.
    if (ds && *FDesc.IndexName && ds->IndexName() != QLatin1String(FDesc.IndexName))
        ds->SetIndexName(QLatin1String(FDesc.IndexName));
}

void TFrameLookupSelector::AfterFilter() {
    if (*FDesc.CodeField) FindEditText(QLatin1String(FDesc.CodeField));
}

// --- goods

namespace {

struct TWzColumn {
    const char* Field;
    const char* Key;  // title in the frame's language section
    int Width;
};

// Positions matter here: kWzTextColumns, kWzPriceColumns, FWidths and the 7 and 8 in Init all
// count from this order, so a column inserted in the middle shifts them. A width of 1 is only a
// start that grows once cells are drawn.
const TWzColumn kWzColumns[] = {
    {"PartNumber", "PartNumber", 73}, {"Name", "Name", 1},       {"Specification", "Specification", 1},
    {"description1", "description1", 1}, {"description2", "description2", 1}, {"description3", "description3", 1},
    {"Unit", "Unit", 1},             {"UnitPrice", "UnitPrice", 1}, {"SellingPrice", "SellingPrice", 1},
};
// Name, Specification and the three descriptions, which can be masked; PartNumber is not among
// them, so the code stays readable.
constexpr int kWzTextColumns[] = {1, 2, 3, 4, 5};
constexpr int kWzPriceColumns[] = {7, 8};
constexpr int kWzMaxWidth = 400;

QString WzTitle(const char* key) {
    return ReadLangString(QStringLiteral("FrameWzSelector"), QLatin1String(key) + QStringLiteral(".Title"), QString());
}

} // namespace

TFrameWzSelector::TFrameWzSelector(QWidget* AOwner) : TFrameLookupSelector(TSelectorMember::Wz, AOwner) {
    // Qt ignores widths set from code on sections in the stretch or fit-to-contents modes, so
    // ApplyWantedWidth needs the interactive one.
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Each frame has its own copy of the widths, so what it has grown to is still there when
    // GridColumns is asked again.
    for (const TWzColumn& c : kWzColumns) FWidths.push_back(c.Width);
    DBGrid1->AfterDrawColumnCell = [this](QObject*, QPainter*, const QRect& r, int dataCol, TDBGridColumn*, bool) {
        DrawColumnCell(r, dataCol);
    };
}

void TFrameWzSelector::Init(TSelectorEdit* AEdit) {
    TFrameLookupSelector::Init(AEdit);
    // The goods' search key already holds the pinyin initials of its texts.
    FUsePY = false;
    AEdit->FUsePY = false;
    // GridColumns hands out whatever FWidths holds, so the -1 must be in place before the columns
    // are built. DrawColumnCell leaves invisible columns alone and so does not overwrite it.
    if (CurrentUser.HidePrice) FWidths[7] = -1;
    if (CurrentUser.HideSellingPrice) FWidths[8] = -1;
}

std::vector<TFrameSelector::TSelectorColumn> TFrameWzSelector::GridColumns() const {
    std::vector<TSelectorColumn> columns;
    for (size_t i = 0; i < std::size(kWzColumns); ++i)
        columns.push_back({QLatin1String(kWzColumns[i].Field), WzTitle(kWzColumns[i].Key), FWidths[i],
                           std::find(std::begin(kWzPriceColumns), std::end(kWzPriceColumns), static_cast<int>(i)) !=
                               std::end(kWzPriceColumns)});
    // The last value of an entry is true for the price columns only: 7 and 8 are found in
    // kWzPriceColumns, 6 (Unit) is not.
    return columns;
}

// For goods the handler set on the edit decides, not the picker name in the table.
bool TFrameWzSelector::HasEditButton() const { return FEdit && FEdit->OnEditButtonClick; }

void TFrameWzSelector::DataSetBorrowed() {
    TFrameLookupSelector::DataSetBorrowed();
    TDataSet* ds = DataSource1();
    if (!ds) return;
    // The handlers below keep this pointer, so they are good only as long as the set's fields
    // live; each borrowing installs them afresh. They sit on the shared fields and thus shape the
    // display text for other users of the set too.
    TField* encrypt = ds->FindField(QStringLiteral("encrypt"));
    for (int i : kWzTextColumns)
        if (TField* f = ds->FindField(QLatin1String(kWzColumns[i].Field)))
            f->OnGetText = [encrypt](TField& Sender, QString& Text, bool) {
                // The right and the flag are read for each text, so the mask follows the current
                // record and a change of user. Only the display text is replaced, not the field's
                // value.
                Text = CurrentUser.HideEncryptGoods && encrypt && encrypt->AsInteger() != 0 ? QStringLiteral("***")
                                                                                          : Sender.AsString();
            };
    for (int i : kWzPriceColumns)
        if (TField* f = ds->FindField(QLatin1String(kWzColumns[i].Field)))
            f->OnGetText = [](TField& Sender, QString& Text, bool) {
                // The same digit count serves rounding and formatting, so the shared rounding rule
                // decides the last digit and the formatter only writes it. With two digits, 1234.5
                // shows as 1,234.50 in an English locale.
                Text = QLocale().toString(RoundHalfAway(Sender.AsFloat(), FormatPriceFloat), 'f', FormatPriceFloat);
            };
}

// A column grows to the longer of its title and the text of a cell being drawn (plus two
// blanks, at most 400 pixels); the list grows with its columns.
void TFrameWzSelector::DrawColumnCell(const QRect& ARect, int ADataCol) {
    TDBGridColumn* column = DBGrid1->Columns(ADataCol);
    if (!column || !column->Visible() || !DBGrid1->model()) return;
    // The draw event gives no row number, so the row is found from the middle of the cell's
    // rectangle.
    const int row = DBGrid1->rowAt(ARect.center().y());
    if (row < 0) return;
    const QString text = DBGrid1->model()->index(row, column->Logical()).data().toString();
    // Wider by what it shows, not by its number of characters (a Chinese title of two is
    // wider than a code of two).
    const QFontMetrics fm(DBGrid1->font());
    const QString blanks = QStringLiteral("  ");
    // A text of 120 pixels under a title of 90, blanks included, asks for 120; one of 900 is held
    // to 400.
    const int wanted = std::min(kWzMaxWidth, std::max(fm.horizontalAdvance(text + blanks),
                                                      fm.horizontalAdvance(column->TitleCaption() + blanks)));
    // This ends the growth: once the column has its new width, repainting the same cells queues
    // nothing more.
    if (column->Width() >= wanted) return;
    // The 16 pixels come on top of the limit, so a wanted 400 is stored as 416. The width is only
    // noted here; the grid changes later.
    for (size_t i = 0; i < std::size(kWzColumns); ++i)
        if (column->FieldName().compare(QLatin1String(kWzColumns[i].Field), Qt::CaseInsensitive) == 0 &&
            FWidths[i] < wanted + 16)
            FWidths[i] = wanted + 16;
    // Not while the grid paints: the new width takes effect right after.
    QTimer::singleShot(0, this, [this, ADataCol] { ApplyWantedWidth(ADataCol); });
}

// Runs from the event loop, when the list may have closed or its columns changed, so both are
// checked again. If it has closed, the noted width waits in FWidths for the next GridColumns.
// Several cells may queue a call for one column; the later ones find it wide enough.
void TFrameWzSelector::ApplyWantedWidth(int ADataCol) {
    TDBGridColumn* column = DBGrid1->Columns(ADataCol);
    if (!column || !DroppedDown()) return;
    for (size_t i = 0; i < std::size(kWzColumns); ++i)
        if (column->FieldName().compare(QLatin1String(kWzColumns[i].Field), Qt::CaseInsensitive) == 0 &&
            FWidths[i] > column->Width())
            column->SetWidth(FWidths[i]);
    int sum = 0;
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        if (DBGrid1->Columns(i)->Visible()) sum += DBGrid1->Columns(i)->Width();
    // The list is held to the parent's right edge: columns of 520 want 560, but at x 300 in a
    // parent 800 wide it gets 500. The lower bound of 1 keeps the width positive when the list
    // starts beyond that edge.
    if (width() < sum + 40 && parentWidget())
        resize(std::min(sum + 40, std::max(1, parentWidget()->width() - x())), height());
}

// The new frame belongs to AOwner as its Qt parent; with a null owner the caller must delete it.
// Goods must come from here, since the plain class with the Wz row would lack the masking and the
// price columns' handling.
TFrameSelector* CreateSelector(TSelectorMember AMember, QWidget* AOwner) {
    if (AMember == TSelectorMember::Wz) return new TFrameWzSelector(AOwner);
    return new TFrameLookupSelector(AMember, AOwner);
}
