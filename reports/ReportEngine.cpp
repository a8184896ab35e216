/*
 * Turns a report definition into the behaviour of one report window. The constructor builds the
 * filter frames the definition lists and wires the drill-down; the pointers of frames it does not
 * list stay null, and the later filter tests rely on that. A search asks GetBaseSQLStr for its
 * statement, which fills the form's numbered condition slots before the definition's callback
 * composes the text. IsFilterActive and FilterAccepts then decide on fetched rows, and the two
 * text formatters mask values. Reversal pairs are left out in SQL for a summary, but handled on
 * the client for a detail. Form and definition are held by reference, so both must outlive the
 * engine.
 */
#include "reports/ReportEngine.h"

#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "datamodule/VoucherReadRights.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/DiscountRate.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/language/Language.h"
#include "foundation/language/LanguageFiles.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "foundation/lists/DateRange.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFrameCodeFilter.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ini/TMemIniFile.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

using tarvik::data::TDataSet;
using tarvik::data::TField;

namespace {

const QString kNotApplicable = QStringLiteral("N/A");
const QString kHiddenText = QStringLiteral("***");
// A category frame that stands on this id restricts nothing, so the category filters treat it like
// no choice.
const QString kRootCatg = QStringLiteral("1");

// A column the result lacks and a null value both read as empty, so callers need no check of their
// own but cannot tell the two apart.
QString FieldText(const TDataSet& ADataSet, const QString& AName) {
    const TField* f = ADataSet.FindField(AName);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Codes and field names are compared without regard to case, so "ab1" from a row matches "AB1"
// from a frame.
bool Same(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

bool Listed(const QStringList& AList, const QString& AName) { return AList.contains(AName, Qt::CaseInsensitive); }

// A frame the window hid filters nothing.
bool Shown(const QWidget* AFrame) { return AFrame && !AFrame->isHidden(); }

// The key of a chosen combo box item; empty while none is chosen.
QString ChosenKey(const TKeyComboBox* ABox) { return ABox && ABox->currentIndex() >= 0 ? ABox->KeyText() : QString(); }

QString EditKey(const TSelectorEdit* AEdit) { return AEdit ? AEdit->KeyText() : QString(); }

// The row's category lies in the chosen one or below it; a row without a category is in none.
bool InCategory(const QString& ACatgTable, const QString& AChosen, const QString& ARowCatg) {
    // Without a data module there is no category tree to ask, and the row is rejected rather than
    // let through.
    if (ARowCatg.isEmpty() || !DM) return false;
    LoadCatg(*DM, ACatgTable, false);
    const TCatgCache* cache = CatgCacheOf(*DM, ACatgTable);
    const TCatg* chosen = cache ? getCatg(*cache, AChosen) : nullptr;
    const TCatg* row = cache ? getCatg(*cache, ARowCatg) : nullptr;
    // A category belongs to the chosen one when its path begins with the chosen path; the chosen
    // category itself matches too, since a path begins with itself. An id that the cache does not
    // hold, on either side, gives false.
    return chosen && row && row->FPath.startsWith(chosen->FPath);
}

// Paints whole rows of a detail in the colour of their reversal state; other rows as the grid
// paints them.
class TRowColourDelegate : public QStyledItemDelegate {
public:
    // The grid's present delegate is remembered as the inner one, so this object must be built
    // before it is installed on the grid; afterwards itemDelegate() would return this object and
    // paint would call itself. The view does not own its delegates, so replacing the old one does
    // not delete it. The engine is kept by reference and must live as long as the grid paints.
    TRowColourDelegate(TDBGridH* AGrid, const TReportEngine& AEngine)
        : QStyledItemDelegate(AGrid), FGrid(AGrid), FInner(AGrid->itemDelegate()), FEngine(AEngine) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QColor colour;
        // The view's row number is used directly as the record's position. Rows without a reversal
        // state go to the inner delegate untouched.
        if (!FEngine.RowTextColor(index.row(), colour)) {
            FInner->paint(p, option, index);
            return;
        }
        // The index carries the model's column, while Columns and FireAfterDraw are given the
        // place on screen. The two differ once a column is moved: model column 3 dragged to the
        // front has visual index 0.
        const int visual = FGrid->horizontalHeader()->visualIndex(index.column());
        QStyleOptionViewItem o(option);
        if (const TDBGridColumn* c = FGrid->Columns(visual)) {
            o.font = c->Font().Font;
            o.displayAlignment = c->Alignment() == taRightJustify ? Qt::AlignRight | Qt::AlignVCenter
                                 : c->Alignment() == taCenter     ? Qt::AlignCenter
                                                                  : Qt::AlignLeft | Qt::AlignVCenter;
        }
        // Both palette roles are set because selected cells draw their text with HighlightedText;
        // with Text alone the reversal colour would vanish on the selected row.
        o.palette.setColor(QPalette::Text, colour);
        o.palette.setColor(QPalette::HighlightedText, colour);
        // The base paint calls initStyleOption again on its own copy of the option, which is why
        // the override below has to protect the font and alignment chosen above.
        QStyledItemDelegate::paint(p, o, index);
        // The inner delegate does not run for these cells, so the after-draw hook is fired here,
        // with the original cell rectangle.
        FGrid->FireAfterDraw(p, option.rect, visual, false, option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return FInner->sizeHint(option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
        // The base version replaces font and alignment with what the model supplies for the cell.
        // The column's own settings are saved before the call and put back after it.
        const QFont f = o->font;
        const Qt::Alignment a = o->displayAlignment;
        QStyledItemDelegate::initStyleOption(o, index);
        o->font = f;
        o->displayAlignment = a;
    }

private:
    TDBGridH* FGrid;
    QAbstractItemDelegate* FInner;
    const TReportEngine& FEngine;
};

}  // namespace

TReportEngine::TReportEngine(TBaseDataViewForm& AForm, const TReportDefinition& ADefinition)
    : FForm(AForm), FDef(ADefinition) {
    // A report's frames wrap into more rows: the panel takes the height of all its rows at the
    // window's width (its one-row ceiling would cut off every frame after the first row).
    FForm.PanelTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The order of the definition's list is the order of the frames in the panel. Each case stores
    // the frame in its member for the filters and gives it the object name by which FindControl
    // and the template variables reach it.
    for (const TReportFrame frame : FDef.Frames) {
        QWidget* placed = nullptr;
        switch (frame) {
        case TReportFrame::Department:
            placed = FrameDepartmentFilter1 = new TFrameDepartmentFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameDepartmentFilter1"));
            break;
        case TReportFrame::Warehouse:
            placed = FrameWarehouseFilter1 = new TFrameWarehouseFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameWarehouseFilter1"));
            break;
        case TReportFrame::Supplier:
            placed = FrameSupplierFilter1 = new TFrameSupplierFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameSupplierFilter1"));
            break;
        // The second warehouse frame is of the same class as the first; only the member and the
        // object name tell them apart. It serves the target warehouse and target position filters.
        case TReportFrame::Warehouse2:
            placed = FrameWarehouseFilter2 = new TFrameWarehouseFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameWarehouseFilter2"));
            break;
        case TReportFrame::Customer:
            placed = FrameCustomerFilter1 = new TFrameCustomerFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameCustomerFilter1"));
            break;
        case TReportFrame::Rkfs:
            placed = FrameRkfsFilter1 = new TFrameRkfsFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameRkfsFilter1"));
            break;
        case TReportFrame::Ckfs:
            placed = FrameCkfsFilter1 = new TFrameCkfsFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameCkfsFilter1"));
            break;
        case TReportFrame::Dhfs:
            placed = FrameDhfsFilter1 = new TFrameDhfsFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameDhfsFilter1"));
            break;
        case TReportFrame::Cglx:
            placed = FrameCglxFilter1 = new TFrameCglxFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameCglxFilter1"));
            break;
        case TReportFrame::Dept:
            placed = FrameDeptFilter1 = new TFrameDeptFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameDeptFilter1"));
            break;
        case TReportFrame::Sqlx:
            placed = FrameSqlxFilter1 = new TFrameSqlxFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameSqlxFilter1"));
            break;
        case TReportFrame::Sclx:
            placed = FrameSclxFilter1 = new TFrameSclxFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameSclxFilter1"));
            break;
        case TReportFrame::Xsfs:
            placed = FrameXsfsFilter1 = new TFrameXsfsFilter(&FForm);
            placed->setObjectName(QStringLiteral("FrameXsfsFilter1"));
            break;
        }
        FForm.PanelTop->AddControl(placed);
    }
    // Without a drill-down N2 stays null and the double-click is not connected.
    if (FDef.Drill.Kind != TDrillKind::None) {
        N2 = new QAction(GetLangString(FDef.DrillCaption), &FForm);
        N2->setObjectName(QStringLiteral("N2"));
        // The item goes to the top of the menu. In an empty menu value(0) yields null, and
        // insertAction then appends.
        FForm.PopupMenuEdit->insertAction(FForm.PopupMenuEdit->actions().value(0), N2);
        // The form is the context object, so the connection ends with the form; the lambda holds
        // the engine's bare pointer, which therefore has to stay valid until then.
        QObject::connect(N2, &QAction::triggered, &FForm, [this] { DBGrid1DblClick(); });
        QObject::connect(FForm.DBGrid1, &QAbstractItemView::doubleClicked, &FForm, [this] { DBGrid1DblClick(); });
    }
    // Only details are coloured by reversal state. The delegate's constructor runs before
    // setItemDelegate and so still finds the grid's former delegate.
    if (FDef.Detail) FForm.DBGrid1->setItemDelegate(new TRowColourDelegate(FForm.DBGrid1, *this));
}

QWidget* TReportEngine::FindControl(const QString& AName) const {
    if (AName.isEmpty()) return nullptr;
    // Only the first dot splits the name: "A.b" looks for b inside A. This matters because two
    // frames of one class hold children with the same object names. An unknown frame gives null,
    // with no search in the rest of the window.
    const qsizetype dot = AName.indexOf(QLatin1Char('.'));
    if (dot < 0) return FForm.findChild<QWidget*>(AName);
    const QWidget* frame = FForm.findChild<QWidget*>(AName.left(dot));
    return frame ? frame->findChild<QWidget*>(AName.mid(dot + 1)) : nullptr;
}

// Returns the first of these frames that was built, hidden or not; callers that care about
// visibility test Shown themselves. A definition that lists two of them gets only the earlier one
// in this order.
TFrameCodeFilter* TReportEngine::WayFrame() const {
    for (TFrameCodeFilter* frame :
         {FrameRkfsFilter1, FrameCkfsFilter1, FrameDhfsFilter1, FrameCglxFilter1, FrameSqlxFilter1, FrameSclxFilter1,
          FrameXsfsFilter1})
        if (frame) return frame;
    return nullptr;
}

// --- statement -------------------------------------------------------------------------------

// Rights that cannot be read raise their refusal here: the statement is never built without
// its condition.
QString TReportEngine::WarehouseRightsCondition(const QString& ACondition) {
    // An empty result means no restriction. Otherwise every "%1" receives the same list, so "a in
    // (%1) and b in (%1)" limits both columns.
    if (!DM || DM->HasAllWarehouseRights()) return {};
    return QString(ACondition).replace(QStringLiteral("%1"), DM->GetReadableWarehouseList(false));
}

QString TReportEngine::RowRightsCondition() const {
    QStringList parts;
    // Rows kept in no warehouse have no warehouse condition (RightsCondition empty).
    const QString warehouses =
        FDef.RightsCondition.isEmpty() ? QString() : WarehouseRightsCondition(FDef.RightsCondition);
    if (!warehouses.isEmpty()) parts << warehouses;
    if (DM && FDef.DepartmentRights != vtNoType) {
        const QString departments = VoucherDepartmentReadCondition(*DM, FDef.DepartmentRights, FDef.HeaderTable);
        if (!departments.isEmpty()) parts << departments;
    }
    // The parts are joined bare. Since "and" binds tighter than "or" in SQL, a condition that
    // contains "or" has to bring its own brackets.
    return parts.join(QStringLiteral(" and "));
}

QString TReportEngine::ReversalCondition(const QString& AHeaderTable) {
    // Example: document B has offsetedvoucherno A, and C stands alone. B fails the first half
    // because it names another document, A fails the second because B names it, and C remains. The
    // inner test for a non-empty number also drops nulls; a single null in the list would make
    // "not in" unknown and remove rows such as C.
    return QStringLiteral("(offsetedvoucherno is null or offsetedvoucherno=\"\") and %1.voucherno not in "
                          "(select offsetedvoucherno from %1 where offsetedvoucherno<>\"\")")
        .arg(AHeaderTable);
}

QString TReportEngine::GetBaseSQLStr() {
    // The slots are written anew for each statement, so the current date choice and rights apply
    // to every search.
    FForm.Conditions[FDef.DateSlot] = FForm.FrameDateTimeSearch1->GetDateBetween(FDef.DateFields);
    // A negative slot number means the report has no such slot.
    if (FDef.RightsSlot >= 0) FForm.Conditions[FDef.RightsSlot] = RowRightsCondition();
    // An unticked box leaves the pairs out and a ticked one brings them back. Details skip this
    // step, because IsHideOffsetActive has the fetched rows filtered instead.
    if (!FDef.Detail && FDef.ReversalSlot >= 0)
        FForm.Conditions[FDef.ReversalSlot] =
            FForm.chkHideOffset->isChecked() ? QString() : ReversalCondition(FDef.HeaderTable);
    // The definition's own slots come after the standard ones, so they can read or replace them.
    // The group text follows, and BaseSQL runs last, when all of these are in place.
    if (FDef.Slots) FDef.Slots(*this);
    FForm.GroupStr = FDef.Group ? FDef.Group(*this) : QString();
    return FDef.BaseSQL ? FDef.BaseSQL(*this) : QString();
}

QString TReportEngine::HeaderDateKey() const {
    const TFrameDateTimeSearch* dates = FForm.FrameDateTimeSearch1;
    if (dates->DateRangeIndex() == drAll) return {};
    const int by = dates->DateByIndex();
    // An index outside the list falls back to the first field: with two fields, -1 or 5 both give
    // field 0. An empty list gives an empty name, which the next test turns into no hint.
    const QString field = FDef.DateFields.value(by >= 0 && by < FDef.DateFields.size() ? by : 0);
    // The hint names a key of the header table, so a date kept on the lines cannot use it.
    if (field.isEmpty() || Listed(FDef.LineDateFields, field)) return {};
    return QStringLiteral(" force index (") + field + QLatin1Char(')');
}

void TReportEngine::WrappedSQL(QString& ASQL) {
    if (FDef.Wrapped) ASQL = FDef.Wrapped(*this, ASQL);
}

void TReportEngine::RefreshTotals() { FForm.ShowTotals({FDef.CountField}, FDef.SumFields); }

std::vector<TListColumn> TReportEngine::ListColumns() const {
    // Every search binds the columns: their titles are read from the language files once per
    // language, not once per column and search.
    const QString language = GetLanguageFileName() + QLatin1Char('|') + GetCustomLanguageFileName();
    if (FColumnsLanguage == language) return FColumns;
    const auto custom = ParsedLanguageFile(GetCustomLanguageFileName());
    const auto file = ParsedLanguageFile(GetLanguageFileName());
    const QString section = FForm.Section();
    FColumns.clear();
    for (std::size_t i = 0; i < FDef.Columns.size(); ++i) {
        const TReportColumn& c = FDef.Columns[i];
        // Titles are found by the column's position in the definition, counted from 0, as in
        // "DBGrid1.Columns[0].Title.Caption". Inserting or moving a column in the definition
        // shifts the keys of those after it, and the language files must follow.
        const QString key = QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(i);
        // The custom file wins over the standard one, and the definition's title is the last
        // resort; an empty entry counts as missing.
        QString title = custom->ReadString(section, key, {});
        if (title.isEmpty()) title = file->ReadString(section, key, {});
        if (title.isEmpty()) title = c.Title;
        FColumns.push_back({c.Field, title, c.Width});
    }
    // Set only after the list is complete, since this value declares the cache valid.
    FColumnsLanguage = language;
    return FColumns;
}

// --- masking ---------------------------------------------------------------------------------

bool TReportEngine::FormatFloatText(TField& Sender, QString& Text) {
    // Money comes before discount rates, so a field in both lists is masked when its flag is set.
    // A field may be listed several times with different flags; one set flag is enough to mask it.
    for (const TReportMoney& m : FDef.Money) {
        if (!Same(Sender.FieldName(), m.Field) || !(CurrentUser.*m.Hidden)) continue;
        Text = TBaseDataForm::MaskText;
        return true;
    }
    if (!Listed(FDef.DiscountRates, Sender.FieldName())) return false;
    // FormatDRFloat is the number of decimals: with 2, a converted rate of 0.9 shows as "0.90".
    // The conversion is for display only and the field keeps its value.
    Text = QString::asprintf("%.*f", FormatDRFloat, ConvertDiscountRate(Sender.AsFloat()));
    return true;
}

bool TReportEngine::FormatStringText(TField& Sender, QString& Text) {
    const QString name = Sender.FieldName();
    TDataSet& ds = Sender.DataSet();
    // The checks run from the widest to the narrowest: "N/A" for the whole report, then encrypted
    // goods, then partners. The first that applies decides the text.
    if (FDef.NotApplicable && FDef.NotApplicable(*this)) {
        const QString upper = name.toUpper();
        for (const QString& part : FDef.NAColumns) {
            // The field name is upper-cased and searched for each part, so the definition has to
            // list the parts in upper case. A part matches anywhere in the name: "QTY" would cover
            // both "InQty" and "QtyLeft".
            if (!upper.contains(part)) continue;
            Text = kNotApplicable;
            return true;
        }
    }
    if (CurrentUser.HideEncryptGoods && Listed(FDef.GoodsTexts, name)) {
        // The decision is made per row from its encrypt column; a missing column, a null or a 0
        // leaves the goods text readable.
        const TField* encrypt = ds.FindField(QStringLiteral("encrypt"));
        if (encrypt && !encrypt->IsNull() && encrypt->AsInteger() != 0) {
            Text = kHiddenText;
            return true;
        }
    }
    for (const TReportPartnerMask& p : FDef.Partners) {
        // Here a set flag means that the operator is subject to the mask, not that reading is
        // allowed.
        if (!Same(name, p.NameField) || !(CurrentUser.*p.Right)) continue;
        // A row that names no partner keeps its text. A mask without a code field skips this test.
        if (!p.CodeField.isEmpty() && FieldText(ds, p.CodeField).trimmed().isEmpty()) continue;
        // Operators see the partners they own themselves; a row whose owner is empty or someone
        // else goes on to be masked.
        if (Same(FieldText(ds, p.OwnerField), CurrentUser.UserName)) continue;
        Text = kHiddenText;
        return true;
    }
    return false;
}

// --- client filters --------------------------------------------------------------------------

bool TReportEngine::IsFilterActive(TReportFilter AFilter) const {
    bool listed = false;
    // A choice in a frame counts only if the definition ties that filter to a column.
    for (const TReportFilterColumn& f : FDef.Filters) listed = listed || f.Filter == AFilter;
    if (!listed) return false;
    switch (AFilter) {
    case TReportFilter::Department:
        return !DepartmentKey().isEmpty();
    case TReportFilter::Employee:
        return Shown(FrameDepartmentFilter1) && !EditKey(FrameDepartmentFilter1->cboEmployee).isEmpty();
    case TReportFilter::Warehouse:
        return Shown(FrameWarehouseFilter1) && !ChosenKey(FrameWarehouseFilter1->cboKF).isEmpty();
    case TReportFilter::Position:
        return Shown(FrameWarehouseFilter1) && !ChosenKey(FrameWarehouseFilter1->cboHw).isEmpty();
    case TReportFilter::TargetWarehouse:
        return Shown(FrameWarehouseFilter2) && !ChosenKey(FrameWarehouseFilter2->cboKF).isEmpty();
    case TReportFilter::TargetPosition:
        return Shown(FrameWarehouseFilter2) && !ChosenKey(FrameWarehouseFilter2->cboHw).isEmpty();
    case TReportFilter::CustomerCatg: {
        // A chosen customer replaces the category, so the two customer filters are never active
        // together. The supplier pair below follows the same rule.
        if (!Shown(FrameCustomerFilter1) || !EditKey(FrameCustomerFilter1->edtCustomer).isEmpty()) return false;
        const QString id = FrameCustomerFilter1->CatgID();
        return !id.isEmpty() && id != kRootCatg;
    }
    case TReportFilter::Customer:
        return Shown(FrameCustomerFilter1) && !EditKey(FrameCustomerFilter1->edtCustomer).isEmpty();
    case TReportFilter::Extra1:
        // The definition's callbacks take a non-const engine, hence the cast in this const method.
        return FDef.Extra1.Active && FDef.Extra1.Active(const_cast<TReportEngine&>(*this));
    case TReportFilter::SupplierCatg: {
        if (!Shown(FrameSupplierFilter1) || !EditKey(FrameSupplierFilter1->edtGfdw).isEmpty()) return false;
        const QString id = FrameSupplierFilter1->CatgID();
        return !id.isEmpty() && id != kRootCatg;
    }
    case TReportFilter::Supplier:
        return Shown(FrameSupplierFilter1) && !EditKey(FrameSupplierFilter1->edtGfdw).isEmpty();
    case TReportFilter::Way:
        return Shown(WayFrame()) && !EditKey(WayFrame()->edtCode).isEmpty();
    }
    return false;
}

// Call this only for a filter that IsFilterActive has just reported active: the frames are used
// here without null checks.
bool TReportEngine::FilterAccepts(TReportFilter AFilter, TDataSet& ADataSet) const {
    QString column;
    for (const TReportFilterColumn& f : FDef.Filters)
        if (f.Filter == AFilter) column = f.Column;
    // A row whose column is null or absent yields an empty text, which does not match a chosen key
    // and is rejected.
    const QString value = FieldText(ADataSet, column);
    switch (AFilter) {
    case TReportFilter::Department:
        return Same(value, DepartmentKey());
    case TReportFilter::Employee:
        return Same(value, EditKey(FrameDepartmentFilter1->cboEmployee));
    case TReportFilter::Warehouse:
        return Same(value, ChosenKey(FrameWarehouseFilter1->cboKF));
    case TReportFilter::Position:
        return Same(value, ChosenKey(FrameWarehouseFilter1->cboHw));
    case TReportFilter::TargetWarehouse:
        return Same(value, ChosenKey(FrameWarehouseFilter2->cboKF));
    case TReportFilter::TargetPosition:
        return Same(value, ChosenKey(FrameWarehouseFilter2->cboHw));
    case TReportFilter::CustomerCatg:
        return InCategory(QStringLiteral("cust_catg"), FrameCustomerFilter1->CatgID(), value);
    case TReportFilter::Customer:
        return Same(value, EditKey(FrameCustomerFilter1->edtCustomer));
    case TReportFilter::SupplierCatg:
        return InCategory(QStringLiteral("gfdw_catg"), FrameSupplierFilter1->CatgID(), value);
    case TReportFilter::Supplier:
        return Same(value, EditKey(FrameSupplierFilter1->edtGfdw));
    case TReportFilter::Way:
        return Same(value, EditKey(WayFrame()->edtCode));
    case TReportFilter::Extra1:
        // An extra filter without an Accepts callback lets the row pass.
        return !FDef.Extra1.Accepts || FDef.Extra1.Accepts(const_cast<TReportEngine&>(*this), ADataSet);
    }
    return true;
}

QString TReportEngine::DepartmentKey() const {
    // A visible frame with employee settles the question even when its department is empty; the
    // plain department frame is then not asked.
    if (Shown(FrameDepartmentFilter1)) return EditKey(FrameDepartmentFilter1->cboDepartment);
    if (Shown(FrameDeptFilter1)) return EditKey(FrameDeptFilter1->cboDept);
    return {};
}

// False for a summary, whose statement already carries the reversal condition.
bool TReportEngine::IsHideOffsetActive() const { return FDef.Detail && !FForm.chkHideOffset->isChecked(); }

// --- showing, colours, drill-down --------------------------------------------------------------

void TReportEngine::FormShow() {
    // The date frame was built in the base's constructor and took the base's section; each
    // report keeps its own state and date-basis lists and its own remembered choices.
    FForm.FrameDateTimeSearch1->SetSection(FForm.Section());
    FForm.chkHideOffset->setVisible(FDef.ReversalButton);
    if (FDef.Detail) FForm.LoadOffsetMap(FDef.HeaderTable);
    // The definition's hook runs last, so it can change what was set above, such as the visibility
    // of the reversal button.
    if (FDef.Show) FDef.Show(*this);
}

bool TReportEngine::RowTextColor(int ARow, QColor& AColor) const {
    TDataSet* ds = FForm.DataSource1();
    // The grid may ask for a row while the data is closed or has shrunk. Rows count from 0, so
    // with 10 records row 10 is already out of range.
    if (!ds || !ds->Active() || ARow < 0 || ARow >= ds->RecordCount()) return false;
    // The fields below are read for ARow while this scope lives, so it has to stay ahead of them.
    const TDataSet::TRecordScope scope(*ds, ARow);
    // Tested first, so a document that reverses another and is itself in the map shows red, not
    // green.
    if (!FieldText(*ds, QStringLiteral("OffsetedVoucherNO")).isEmpty()) {
        AColor = Qt::red;
        return true;
    }
    if (FForm.VoucherNO_NEGNO.ContainsKey(FieldText(*ds, QStringLiteral("VoucherNO")))) {
        AColor = Qt::darkGreen;
        return true;
    }
    return false;
}

void TReportEngine::DBGrid1DblClick() {
    if (FDef.Drill.Kind == TDrillKind::Document) OpenDocument();
    else if (FDef.Drill.Kind == TDrillKind::Detail) OpenDetail();
}

void TReportEngine::OpenDocument() {
    TDataSet* ds = FForm.DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // Summary rows carry the translated word "Total" in this column, so the text is checked before
    // it is used as a document number.
    const QString number = FieldText(*ds, FDef.Drill.KeyField).trimmed();
    // "/" stands for no document.
    if (number.isEmpty() || number == QLatin1String("/") || number.startsWith(GetLangString(QStringLiteral("Total"))))
        return;
    // Only kinds that have an editor open; the opener tests the document right.
    if (!HasVoucherEditor(FDef.Drill.DocType)) return;
    OpenVoucherForm(FDef.Drill.DocType, CMD::cmdVIEW, number, false);
}

void TReportEngine::OpenDetail() {
    const TReportDrill& drill = FDef.Drill;
    // The right is checked before any data is touched. A drill that names no right passes false,
    // just like an operator who lacks it.
    if (!CheckRight(drill.Right && CurrentUser.*drill.Right)) return;
    TDataSet* ds = FForm.DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const QString key = FieldText(*ds, drill.KeyField);
    // TotalField is for reports whose total row shows its label in another column than the key;
    // without it the key column itself is checked.
    const QString named = drill.TotalField.isEmpty() ? key : FieldText(*ds, drill.TotalField);
    if (named.startsWith(GetLangString(QStringLiteral("Total")))) return;
    // Opening the detail moves the focus away from this grid and may show this window again
    // (its tree and filter rebuilt): the row is kept by its bookmark, not by its place.
    const auto mark = ds->GetBookmark();
    // The guarded pointer turns null if the window is destroyed, and it stays null if none was
    // opened; the test after the call covers both.
    QPointer<TBaseDataViewForm> opened;
    ShowDataViewForm([&drill](bool) { return drill.CreateDetail(); }, opened, false);
    if (!opened) return;
    TFrameDateTimeSearch* from = FForm.FrameDateTimeSearch1;
    TFrameDateTimeSearch* to = opened->FrameDateTimeSearch1;
    // The explicit bounds last, so that a custom range survives the preset.
    to->SetStatIndex(from->StatIndex());
    to->SetDateByIndex(from->DateByIndex());
    to->SetDateRangeIndex(from->DateRangeIndex());
    to->SetdtDateTimeFrom(from->dtDateTimeFrom());
    to->SetdtDateTimeTo(from->dtDateTimeTo());
    // Example: KeyColumn "b.Code" with key A7 gives b.Code="A7"; the key is escaped because it
    // stands between quotes. GetBaseSQLStr rewrites its date, rights and reversal slots on each
    // search, so the definition of the opened report must not use 20 for any of them.
    if (!drill.KeyColumn.isEmpty())
        opened->Conditions[20] = drill.KeyColumn + QStringLiteral("=\"") + EscapeSQLStr(key) + QLatin1Char('"');
    if (drill.HandOn) {
        // The opened window is known only by its base class; the cast gives null for a window not
        // run by an engine, and nothing more is handed on.
        auto* owner = dynamic_cast<TReportEngineOwner*>(opened.data());
        // If the row can no longer be found, HandOn is skipped and the detail still opens with the
        // dates and key set above.
        if (owner && ds->GotoBookmark(mark)) {
            // RecNo counts from 1 and the scope from 0, so record 1 becomes row 0.
            const TDataSet::TRecordScope scope(*ds, ds->RecNo() - 1);
            drill.HandOn(*this, owner->Engine());
        }
    }
    // The search comes last because it reads the dates, the key condition and whatever HandOn set.
    opened->DoSearch();
}

// --- template values ---------------------------------------------------------------------------

void TReportEngine::DefineReportFields(QStringList& AList) const {
    for (const TReportVariable& v : FDef.Variables) {
        const auto* label = qobject_cast<QLabel*>(FindControl(v.Label));
        // Each entry reads "name=label text". A variable whose label is not found still gets an
        // entry with nothing after the equals sign.
        AList << QStringLiteral("%1=%2").arg(v.Name, label ? label->text() : QString());
    }
}

bool TReportEngine::frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) const {
    for (const TReportVariable& v : FDef.Variables) {
        // The first variable that matches answers, so the order of the definition decides between
        // overlapping names.
        if (!TBaseDataForm::ReportVarNames(VarName, v.Name, AAliases)) continue;
        QWidget* control = FindControl(v.Control);
        // A combo box gives its displayed text, not its key. A control that is absent or of
        // another kind gives an empty string, and the variable still counts as answered.
        if (auto* box = qobject_cast<QComboBox*>(control)) Value = box->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(control)) Value = edit->text();
        else Value = QString();
        return true;
    }
    // False tells the caller that the name is not one of the definition's variables, and Value is
    // left as it was.
    return false;
}
