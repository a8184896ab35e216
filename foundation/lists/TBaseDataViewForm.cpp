/*
 * Extends the list window with a date and period search on top, a second grid to the left of the
 * data grid, card shortcuts in the row menu and a filter that hides vouchers cancelling each
 * other. ShowDataViewForm creates a window and shows it through the host or by itself. An error
 * raised during the show is caught in showEvent and kept, and ShowDataViewForm raises it again,
 * reports it and removes the window. Both grids share one dataset, and the left one is bound to it
 * only while its panel is wide enough.
 */
#include "foundation/lists/TBaseDataViewForm.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMTitles.h"
#include "datamodule/PositionWarehouse.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/WriteLog.h"
#include "foundation/controls/ComponentTag.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/forms/LangControls.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The error a window's show raised, said over the window.
void SayShowError(QWidget* AWindow, const std::exception_ptr& AError) {
    // The stored error is thrown again here because its type and text can be read only in a
    // handler. The log gets the raw text, while the operator sees the data module's wording when
    // there is one.
    try {
        std::rethrow_exception(AError);
    } catch (const std::exception& ex) {
        WriteLog(QString::fromUtf8(ex.what()));
        tarvik::ui::MessageBox(AWindow, DM ? DM->ShowDbError(ex) : QString::fromUtf8(ex.what()),
                               tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Error);
    } catch (...) {
        tarvik::ui::MessageBox(AWindow, GetLangString(QStringLiteral("unknownexception")),
                               tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Error);
    }
}

// Pairs a description field with the field holding its number. FormatStringText compares these
// names with regard to case, so they must match the dataset's spelling exactly, odd spellings
// included.
struct TQtyDescField {
    const char* Desc;
    const char* Quantity;
};
const TQtyDescField kQtyDescFields[] = {
    {"FirstQtyDesc", "FirstQuantity"},   {"InQtyDesc", "InStockingQuantity"},
    {"OutQtyDesc", "OutStockingQuantity"}, {"SaleQtyDesc", "SaleQuantity"},
    {"TranferQtyDesc", "TranferQuantity"}, {"ProfitAndLossQtyDesc", "ProfitAndLossQuantity"},
    {"FinalQtyDesc", "FinalQuantity"},   {"BillQtyDesc", "BillQuantity"},
    {"ActualQtyDesc", "ActualQuantity"}, {"QtyDesc", "quantity"},
};

// Tests for parts of a name, not whole names. The parts must be in upper case like the name,
// because the comparison regards case.
bool NameHasAny(const QString& AUpperName, std::initializer_list<const char*> AParts) {
    for (const char* part : AParts)
        if (AUpperName.contains(QLatin1String(part))) return true;
    return false;
}

// A field the dataset does not have reads as an empty text, so callers need no check of their own.
QString FieldText(tarvik::data::TDataSet& ADataSet, const char* AName) {
    const tarvik::data::TField* f = ADataSet.FindField(QLatin1String(AName));
    return f ? f->AsString() : QString();
}

} // namespace

// One shared set for the whole program, created on first use. Its routines may be unset;
// AddRowShortcuts checks for that before using one.
TRowCardRoutines& RowCardRoutines() {
    static TRowCardRoutines routines;
    return routines;
}

// One host shared by all these windows. While it is unset, ShowDataViewForm calls show on the
// window itself.
std::function<void(QWidget*)>& TBaseDataViewForm::MDIHost() {
    static std::function<void(QWidget*)> host;
    return host;
}

// Builds on the base constructor, which must already have made the vertical layout, PanelData with
// DBGrid1 and PanelGridBand, as they are used here without a check.
TBaseDataViewForm::TBaseDataViewForm(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseDataForm(parent), FbOpenQueryWhenShowForm(AOpenQueryWhenShowForm) {
    auto* root = static_cast<QVBoxLayout*>(layout());
    FrameDateTimeSearch1 = new TFrameDateTimeSearch(this);
    FrameDateTimeSearch1->setObjectName(QStringLiteral("FrameDateTimeSearch1"));
    root->insertWidget(0, FrameDateTimeSearch1);
    PanelTop = new TFlowPanel(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    root->insertWidget(1, PanelTop);
    // The filter frames take the height they need; the rows take the rest.
    PanelTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    root->setStretchFactor(PanelClient, 1);

    // The left grid sits beside the data grid, resizable through SplitterGrid.
    SplitterGrid = new QSplitter(Qt::Horizontal, PanelData);
    SplitterGrid->setObjectName(QStringLiteral("SplitterGrid"));
    PanelGridLeft = new QWidget(SplitterGrid);
    PanelGridLeft->setObjectName(QStringLiteral("PanelGridLeft"));
    auto* left = new QVBoxLayout(PanelGridLeft);
    left->setContentsMargins(0, 0, 0, 0);
    DBGridLeft = new TDBGridH(PanelGridLeft);
    DBGridLeft->setObjectName(QStringLiteral("DBGridLeft"));
    DBGridLeft->SetDefaultRowHeight(20);
    DBGridLeft->SetSubTitle(DBGrid1->SubTitle());
    left->addWidget(DBGridLeft);
    // replaceWidget hands back the layout item that held the grid, and the caller owns it.
    // Deleting it does not delete DBGrid1, which moves into the splitter on the next line.
    delete PanelData->layout()->replaceWidget(DBGrid1, SplitterGrid);
    SplitterGrid->addWidget(DBGrid1);
    // Index 1 is the data grid, since the left panel joined the splitter first. The data grid
    // takes the extra width.
    SplitterGrid->setStretchFactor(1, 1);
    // The left panel starts with no width, so its grid begins without data.
    SplitterGrid->setSizes({0, 1});
    // The panel's resize events drive PanelGridLeftResize, which binds and unbinds the left grid.
    PanelGridLeft->installEventFilter(this);
    PopupMenuLeft = new QMenu(this);
    PopupMenuLeft->setObjectName(QStringLiteral("PopupMenuLeft"));
    DBGridLeft->setProperty("PopupMenu", QVariant::fromValue(PopupMenuLeft));
    DBGridLeft->OnTitleClick = DBGrid1->OnTitleClick;

    chkHideOffset = new QToolButton(PanelGridBand);
    chkHideOffset->setObjectName(QStringLiteral("chkHideOffset"));
    chkHideOffset->setAutoRaise(true);
    chkHideOffset->setCheckable(true);
    // Starts checked but hidden, so the choice is already on if the button is shown later.
    chkHideOffset->setChecked(true);
    SetLangString(chkHideOffset, QStringLiteral("HideOffsetHint"));
    SetLangString(chkHideOffset, QStringLiteral("HideOffsetHint"), TLangRole::Hint);
    chkHideOffset->hide();
    static_cast<QHBoxLayout*>(PanelGridBand->layout())->insertWidget(0, chkHideOffset);
    connect(chkHideOffset, &QToolButton::clicked, this, &TBaseDataViewForm::chkHideOffsetClick);
}

// The child widgets are still alive here, so the search settings can be saved. The event filter is
// removed and the left grid unbound before the base classes take the rest down.
TBaseDataViewForm::~TBaseDataViewForm() {
    FrameDateTimeSearch1->SaveParams();
    PanelGridLeft->removeEventFilter(this);
    DBGridLeft->SetDataSet(nullptr);
}

void TBaseDataViewForm::FormShow() {
    LoadGlyph(chkHideOffset, QStringLiteral("red"));
    AddRowShortcuts();
    FrameDateTimeSearch1->SetMoreFilterPanel(PanelTop);
    // The search runs before the base class's part of the show. If it throws, that part is not
    // reached.
    if (FbOpenQueryWhenShowForm) DoSearch();
    TBaseDataForm::FormShow();
}

void TBaseDataViewForm::DoSearch() {
    // A month-end undone since the window opened (here or at another workstation) removed the
    // month's stock table: the operator is told in his language instead of the server's
    // "table doesn't exist", and the window goes on with the periods that exist.
    if (FrameDateTimeSearch1->IsPeriod()) {
        // An empty result means that the chosen period still exists, and the search goes on
        // without a message.
        const QString missing = FrameDateTimeSearch1->FollowPeriods();
        if (!missing.isEmpty()) {
            tarvik::ui::MessageBox(this, FormatLangText(GetLangString(QStringLiteral("periodnolongerexists")), {missing}),
                                   tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Warning);
            // With no period left there is nothing to query, so the rows stay as they are.
            if (!FrameDateTimeSearch1->HasPeriods()) return;
        }
    }
    TBaseDataForm::DoSearch();
}

void TBaseDataViewForm::LanguageChanged(QObject* Sender) {
    TBaseDataForm::LanguageChanged(Sender);
    FrameDateTimeSearch1->RestLanguage();
}

// Qt calls this handler, and an exception must not travel through Qt's event code. It is therefore
// kept in FShowError, where ShowDataViewForm picks it up after the show.
void TBaseDataViewForm::showEvent(QShowEvent* e) {
    try {
        TBaseDataForm::showEvent(e);
    } catch (...) {
        FShowError = std::current_exception();
        // ShowDataViewForm says the error of a window it shows; a picker shown as a dialog
        // says it itself once it is up, and stays empty: a list that could not be read never
        // looks like a list of nothing.
        if (isModal()) QTimer::singleShot(0, this, [this, error = FShowError] { SayShowError(this, error); });
    }
}

bool TBaseDataViewForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PanelGridLeft && event->type() == QEvent::Resize) PanelGridLeftResize();
    // The base class still gets the event, as it watches other widgets through the same filter.
    return TBaseDataForm::eventFilter(watched, event);
}

// The left grid shows the rows only while its panel is wide enough to be seen.
void TBaseDataViewForm::PanelGridLeftResize() {
    // A width of 0 or 1 counts as closed. The dataset is then taken off the left grid, which
    // spares it from following the rows unseen.
    const bool bound = PanelGridLeft->width() >= 2;
    DBGridLeft->SetSubTitle(DBGrid1->SubTitle());
    if (bound && DBGridLeft->DataSet() != DataSource1()) DBGridLeft->SetDataSet(DataSource1());
    else if (!bound && DBGridLeft->DataSet()) DBGridLeft->SetDataSet(nullptr);
}

// Adds a menu item for each known number column of the grid that has a routine to open its card.
// The Tag identifies an item, so calling this again on a later show does not add it twice.
void TBaseDataViewForm::AddRowShortcuts() {
    struct TShortcut {
        const char* Field;
        const char* Caption;
        int Tag;
        // A pointer to the member, not a routine: it is looked up anew at the click, so a routine
        // replaced in the meantime is the one used.
        std::function<void(const QString&)> TRowCardRoutines::*Routine;
    };
    static const TShortcut kShortcuts[] = {{"PartNumber", "ItemProperty", 12, &TRowCardRoutines::EditGoods},
                                           {"CustomerNO", "CustomerProperty", 13, &TRowCardRoutines::EditCustomer},
                                           {"SupplierNO", "SupplierProperty", 14, &TRowCardRoutines::EditSupplier}};
    bool separated = false;
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i) {
        const QString name = DBGrid1->Columns(i)->FieldName();
        for (const TShortcut& s : kShortcuts) {
            if (name.compare(QLatin1String(s.Field), Qt::CaseInsensitive) != 0) continue;
            if (!(RowCardRoutines().*s.Routine)) continue;
            bool present = false;
            for (QAction* a : PopupMenuEdit->actions()) present = present || GetTag(a) == s.Tag;
            if (present) continue;
            // One separator stands before the first item added in this call; no new item means no
            // separator.
            if (!separated) {
                PopupMenuEdit->addSeparator();
                separated = true;
            }
            QAction* item = PopupMenuEdit->addAction(GetLangString(QLatin1String(s.Caption)));
            item->setObjectName(QStringLiteral("MenuItem_") + QLatin1String(s.Field));
            SetTag(item, s.Tag);
            const QString field = QLatin1String(s.Field);
            const auto routine = s.Routine;
            // Field name and routine are captured by value because the loop variables are gone at
            // the click. The dataset is checked again then, since it may have been closed or
            // emptied after the menu was built.
            connect(item, &QAction::triggered, this, [this, field, routine] {
                TDataSet* ds = DataSource1();
                if (!ds || !ds->Active() || ds->IsEmpty()) return;
                const TField* f = ds->FindField(field);
                if (f && RowCardRoutines().*routine) (RowCardRoutines().*routine)(f->AsString());
            });
        }
    }
}

// Collects the vouchers to hide. If voucher B2 offsets A1, the map gets the key A1 from the query
// and the key _B2 from the loop, so both sides can be found by key. The underscore marks the
// offsetting side.
void TBaseDataViewForm::LoadOffsetMap(const QString& ATable) {
    // Cleared before the check for DM, so pairs from an earlier load do not stay when there is no
    // data module.
    VoucherNO_NEGNO.Clear();
    if (!DM) return;
    DM->GetHasMap(VoucherNO_NEGNO,
                  QStringLiteral("select OffsetedVoucherNO,VoucherNo from %1 where OffsetedVoucherNO is not NULL and "
                                 "OffsetedVoucherNO<>\"\"")
                      .arg(ATable));
    for (const QVariant& reversing : VoucherNO_NEGNO.Values())
        VoucherNO_NEGNO.Put(QStringLiteral("_") + reversing.toString(), QString());
}

// Hides both halves of a pair: in the example, A1 is found as it stands and B2 through _B2. A
// voucher in neither role stays.
void TBaseDataViewForm::RGVFilterRecord(TDataSet& DataSet, bool& Accept) {
    const QString number = FieldText(DataSet, "VoucherNO");
    Accept = !VoucherNO_NEGNO.ContainsKey(number) && !VoucherNO_NEGNO.ContainsKey(QStringLiteral("_") + number);
}

void TBaseDataViewForm::chkHideOffsetClick() { DoFilter(); }

// Turns stored codes into the text shown in the grid. The first matching rule wins, and a field
// without a rule shows its own text. A null field is empty, and without DM the stored value is
// shown.
void TBaseDataViewForm::FormatStringText(TField& Sender, QString& Text, bool) {
    if (Sender.IsNull() || !DM) {
        Text = Sender.IsNull() ? QString() : Sender.AsString();
        return;
    }
    const QString name = Sender.FieldName();
    const QString upper = name.toUpper();
    TDataSet& ds = Sender.DataSet();
    // Matched by part of the name, so a field with a prefix or suffix around WAREHOUSECODE is
    // covered too.
    if (NameHasAny(upper, {"WAREHOUSECODE", "SOURCEWAREHOUSE", "TARGETWAREHOUSE"})) {
        Text = GetWarehouseTitl(*DM, Sender.AsString());
        return;
    }
    if (NameHasAny(upper, {"POSITIONCODE", "SOURCEPOSITION", "TARGETPOSITION"})) {
        // Each position under its own warehouse: a transfer's target position is not one of
        // the source warehouse's.
        Text = GetPositionTitl(*DM, PositionWarehouseCode(ds, Sender.FieldName()), Sender.AsString());
        return;
    }
    if (name == QLatin1String("F_VoucherType")) {
        // The stored value serves as the key of a language text, so the shown type follows the
        // current language.
        Text = GetLangString(Sender.AsString());
        return;
    }
    for (const TQtyDescField& q : kQtyDescFields) {
        if (name != QLatin1String(q.Desc)) continue;
        const tarvik::data::TField* qty = ds.FindField(QLatin1String(q.Quantity));
        const tarvik::data::TField* mode = ds.FindField(QStringLiteral("QtyDescMode"));
        // The text is worked out from the paired number, not from the field's own content:
        // SaleQtyDesc takes SaleQuantity. A missing number or mode field counts as 0.
        Text = GetQtyDesc(*DM, FieldText(ds, "partnumber"), qty ? qty->AsFloat() : 0, FieldText(ds, "unit"),
                          mode ? int(mode->AsInteger()) : 0);
        return;
    }
    Text = Sender.AsString();
}

// Supplies the search frame's values to a report. Returning false means that the name is not known
// here and Value is unchanged.
bool TBaseDataViewForm::frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) {
    if (ReportVarNames(VarName, QStringLiteral("VchrStat"), AAliases)) {
        Value = FrameDateTimeSearch1->btnStatFilter->text();
        return true;
    }
    if (ReportVarNames(VarName, QStringLiteral("DateTimeFrom"), AAliases)) {
        Value = FrameDateTimeSearch1->sDateTimeFrom();
        return true;
    }
    if (ReportVarNames(VarName, QStringLiteral("DateTimeTo"), AAliases)) {
        Value = FrameDateTimeSearch1->sDateTimeTo();
        return true;
    }
    return false;
}

// Creates the window, shows it and leaves it in AForm; after a failure it leaves AForm null and
// the window destroyed.
void ShowDataViewForm(const std::function<TBaseDataViewForm*(bool)>& ACreate, QPointer<TBaseDataViewForm>& AForm,
                      bool AOpenQueryWhenShowForm) {
    TBaseDataViewForm* form = ACreate(AOpenQueryWhenShowForm);
    // Set before the show, so code that runs while the window opens can already find it.
    AForm = form;
    try {
        if (TBaseDataViewForm::MDIHost()) TBaseDataViewForm::MDIHost()(form);
        else form->show();
        // showEvent has caught the error by now, so it is thrown again here to reach the same
        // handler as an error raised directly by the host.
        if (form->ShowError()) std::rethrow_exception(form->ShowError());
    } catch (const std::exception& e) {
        const QString message = DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what());
        WriteLog(QString::fromUtf8(e.what()));
        tarvik::ui::MessageBox(nullptr, message, tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Error);
        // Emptied before the deletion, so the caller's pointer does not refer to a window being
        // destroyed.
        AForm = nullptr;
        // A window placed in the main window's area goes with its frame.
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        // The frame owns the form as its child, so deleting the frame deletes both. Deleting the
        // form as well would free it twice.
        if (sub) delete sub;
        else delete form;
    }
}
