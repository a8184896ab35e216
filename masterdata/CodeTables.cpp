/*
 * Serves thirteen small code tables with one form class, both as an editing list and as a picker
 * dialog. A row of kTables describes each table, and the list and picker classes at the end only
 * choose the row and the mode. The rows shown are those of a data set owned by the data module, so
 * reloading or editing here works directly on that shared set. New and edit ask for the value
 * first, then write it through WriteValue, SetValue and PostRecord. A picker ends with accept or
 * reject, and CurrentValue gives the value of the row it stands on.
 */
#include "masterdata/CodeTables.h"

#include "foundation/common/LangFormat.h"
#include "foundation/controls/TDBGridH.h"
#include "masterdata/ColumnLimits.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/forms/InputQueryEx.h"
#include "foundation/language/Language.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

using tarvik::data::TDataSetState;

namespace {

using C = TCodeTable;

// The rows must stand in the order of the TCodeTable values, because CodeTableDesc uses the
// enumerator as the index. Names of classes, tables and fields are read as Latin-1 and have to
// stay plain ASCII; captions and titles are read as UTF-8.
const std::vector<TCodeTableDesc> kTables = {
    {C::Xsfs, "TFrmXsfs", "TFrmGetxsfs", "xsfs", "WayOfSale", "销售方式", "请选择销售方式", "FrmXsfs",
     &TDM::xsfsCDataSet, &TDM::LoadXsfs, "销售方式", 200, "PickWayOfSale", false, false, false},
    {C::Rkfs, "TFrmRKFS", "TFrmGetRKFS", "rkfs", "WayOfWarehouseIn", "入库方式", "请选择入库方式", "FrmRKFS",
     &TDM::rkfsCDataSet, &TDM::LoadRkfs, "入库方式", 369, "PickWayOfWarehouseIn", false, false, false},
    {C::Ckfs, "TFrmckfs", "TFrmGetCkfs", "ckfs", "WayOfWarehouseOut", "出库方式", "请选择出库方式", "FrmCKFS",
     &TDM::ckfsCDataSet, &TDM::LoadCkfs, "出库方式", 263, "PickWayOfWarehouseOut", false, false, false},
    {C::Dhfs, "TFrmDhfs", "TFrmGetDhfs", "dhfs", "WayOfWarehouseTransfer", "调货方式", "请选择调货方式", "FrmDhfs",
     &TDM::dhfsCDataSet, &TDM::LoadDhfs, "调货方式", 258, "PickWayOfWarehouseTransfer", false, false, false},
    {C::Sclx, "TfrmSCLX", "TfrmGetSCLX", "prodtype", "ProdType", "生产方式", "请选择生产方式", "frmSCLX",
     &TDM::sclxCDataSet, &TDM::Loadsclx, "生产方式", 369, "PickProdType", false, false, false},
    {C::Sqlx, "TfrmSQLX", "TfrmGetSQLX", "prtype", "PrType", "申请方式", "请选择申请方式", "frmSQLX",
     &TDM::sqlxCDataSet, &TDM::Loadsqlx, "申请方式", 369, "PickPrType", false, false, false},
    {C::TaxRate, "TFrmTaxRate", "TFrmGetTaxRate", "taxrate", "TaxRate", "税率设置", "选择税率", "FrmTaxRate",
     &TDM::TaxRateCDataSet, &TDM::LoadTaxrate, "税率", 100, "PickTaxRate", true, false, false},
    {C::Cgfs, "TFrmCgfs", "TFrmGetCgfs", "purchasetype", "WayOfPurchase", "采购类型", "选择采购类型", "FrmCgfs",
     &TDM::cglxCDataSet, &TDM::LoadCglx, "采购类型", 400, "PickWayOfPurchase", false, false, false},
    {C::Thfs, "TFrmThfs", "TFrmGetThfs", "thfs", "thfs", "提货方式", "选择提货方式", "FrmThfs", &TDM::thfsCDataSet,
     &TDM::Loadthfs, "提货方式", 253, "PickThfs", false, false, false},
    {C::Currency, "TFrmCurrency", "TFrmGetCurrency", "currency", "Currency", "币种", "请选择币种", "FrmCurrency",
     &TDM::CurrencyCDataSet, &TDM::LoadCurrency, "币种", 155, "PickCurrency", false, true, true},
    {C::Fyfs, "TFrmFyfs", "TFrmGetFyfs", "fyfs", "WayOfDispatch", "发运方式", "选择发运方式", "FrmFyfs",
     &TDM::fyfsCDataSet, &TDM::LoadFyfs, "发运方式", 400, "PickWayOfDispatch", false, false, false},
    {C::Zffs, "TFrmZffs", "TFrmGetZffs", "zffs", "WayOfPayment", "支付方式", "选择支付方式", "FrmZffs",
     &TDM::zffsCDataSet, &TDM::Loadzffs, "支付方式", 400, "PickWayOfPayment", false, false, false},
    {C::Jldw, "TFrmJldw", "TFrmGetJldw", "dw", "Unit", "计量单位", "请选择计量单位", "FrmJLDW", &TDM::UnitCDataSet,
     &TDM::LoadUnit, "计量单位", 88, "PickUnit", false, true, true},
};

QAction* NewAction(QObject* parent, const char* name, const QString& text) {
    auto* a = new QAction(text, parent);
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

const std::vector<TCodeTableDesc>& CodeTableDescs() { return kTables; }

const TCodeTableDesc& CodeTableDesc(TCodeTable AKind) { return kTables[static_cast<size_t>(AKind)]; }

TFrmCodeTable::TFrmCodeTable(const TCodeTableDesc& ADesc, QWidget* parent, bool APicker)
    : TBaseDataInputForm(parent), Desc(ADesc), FPicker(APicker) {
    // The object name is the class name without its leading T: "TFrmXsfs" gives "FrmXsfs", and its
    // picker "FrmGetxsfs". ListColumns uses it as the section of the column title.
    setObjectName(QLatin1String(APicker ? Desc.PickerClass : Desc.ListClass).mid(1));
    setWindowTitle(QString::fromUtf8(APicker ? Desc.PickerCaption : Desc.ListCaption));
    // The list shows the data module's cached set; its own statement is never run.
    if (DM) {
        (DM->*Desc.Loader)(false);
        // The loader and the data set are pointers to members of TDM, hence the ->* on the one
        // data module. The form keeps only the address of the set, which therefore has to outlive
        // it.
        SetDataSource(&(DM->*Desc.DataSet));
    }
    // Everything below is for the picker alone; in a list S1 and BtnSelect are not created.
    if (!APicker) return;

    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The picker must survive its closing: the caller may still read CurrentValue, and the
    // unique_ptr from CreateCodeTablePicker deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    S1 = NewAction(this, "S1", QStringLiteral("选择(&S)"));
    BtnSelect = new QPushButton(S1->text(), EditBtnsPanel);
    BtnSelect->setObjectName(QStringLiteral("BtnSelect"));
    // The button takes no focus when clicked, so the keyboard stays with the grid.
    BtnSelect->setFocusPolicy(Qt::NoFocus);
    auto* buttons = static_cast<QHBoxLayout*>(EditBtnsPanel->layout());
    buttons->insertWidget(buttons->indexOf(btnClose), BtnSelect);
    connect(BtnSelect, &QPushButton::clicked, this, [this] { accept(); });
    // Menu, double click and the Enter key all press the button, so there is one way to choose a
    // row.
    connect(S1, &QAction::triggered, BtnSelect, &QPushButton::click);
    // value(0) is null for an empty menu, and insertAction then appends instead of inserting in
    // front.
    PopupMenuEdit->insertAction(PopupMenuEdit->actions().value(0), S1);
    PopupMenuEdit->setDefaultAction(S1);
    // In the picker a double click chooses the row instead of editing it.
    disconnect(DBGrid1, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, BtnSelect, &QPushButton::click);
}

QString TFrmCodeTable::GetBaseSQLStr() { return QStringLiteral("select * from ") + QLatin1String(Desc.Table); }

// One column is described, the value. Its title comes from the language text of this window, with
// the title from kTables as the default.
std::vector<TListColumn> TFrmCodeTable::ListColumns() const {
    return {{QLatin1String(Desc.ValueField),
             ReadLangString(objectName(), QStringLiteral("DBGrid1.Columns[0].Title.Caption"),
                            QString::fromUtf8(Desc.ColumnTitle)),
             Desc.ColumnWidth}};
}

// The forced reload comes before the base search, so that the search works on the rows the
// database has now.
void TFrmCodeTable::DoSearch() {
    if (DM) {
        // Reloading builds the set's fields anew: the keyword filter, which holds the old
        // ones, is off until the search applies it again.
        (DM->*Desc.DataSet).SetFiltered(false);
        (DM->*Desc.Loader)(true);
    }
    TBaseDataInputForm::DoSearch();
}

// compare returns 0 for the value column, so the width of -1 goes to the other columns, such as
// the ID.
void TFrmCodeTable::FormShow() {
    TBaseDataInputForm::FormShow();
    // The value column alone is shown; the lists print nothing.
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        if (DBGrid1->Columns(i)->FieldName().compare(QLatin1String(Desc.ValueField), Qt::CaseInsensitive))
            DBGrid1->Columns(i)->SetWidth(-1);
    for (QPushButton* b : {BtnPrint, btnRepSetup, BtnPreview, BtnReportDesign}) b->hide();
}

// Gives an empty text when there is no data set, when it is closed or has no rows, or when it
// lacks the value field. A picker can be accepted on an empty table, so callers have to expect
// that.
QString TFrmCodeTable::CurrentValue() const {
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return {};
    const TField* f = ds->FindField(QLatin1String(Desc.ValueField));
    return f ? f->AsString() : QString();
}

// AValue goes in as the text to start from and comes back as the answer. The caption is looked up
// under LangSection rather than the object name, so list and picker ask with the same words.
bool TFrmCodeTable::AskValue(QString& AValue) {
    const QString caption = ReadLangString(QLatin1String(Desc.LangSection), QStringLiteral("Caption"), QString());
    const QString prompt = FormatLangText(GetLangString(QStringLiteral("plseinput")), {caption});
    // The numbers of a code table are rates: none below 0; the value's width as the database has
    // it now.
    const int width = TColumnLimits(QLatin1String(Desc.Table)).Width(QLatin1String(Desc.ValueField));
    return InputQueryEx(caption, prompt, AValue, QChar(), false, Desc.NumbersOnly, TNumberRule::NotNegative, width);
}

// The data set must already be in insert or edit state, which WriteValue sees to.
void TFrmCodeTable::SetValue(const QString& AValue) {
    TDataSet* ds = DataSource1();
    ds->FieldByName(QLatin1String(Desc.ValueField)).SetAsString(AValue);
    // Not each set has a _name field; where there is one, it is kept equal to the value.
    if (TField* name = ds->FindField(QStringLiteral("_name"))) name->SetAsString(AValue);
}

bool TFrmCodeTable::Action_NewExecute() {
    if (!TBaseDataInputForm::Action_NewExecute()) return false;
    QString value;
    // The row is appended only after the value was confirmed, so a cancelled question leaves the
    // shared data set untouched.
    return AskValue(value) && WriteValue(value, true);
}

bool TFrmCodeTable::Action_EditExecute() {
    if (!TBaseDataInputForm::Action_EditExecute()) return false;
    // The question starts with the present value, and the row is opened for editing only once it
    // is answered.
    QString value = CurrentValue();
    return AskValue(value) && WriteValue(value, false);
}

// Opens a new row or the current one, sets the value and posts it by the key ID. RowWritten runs
// only when PostRecord reports success.
bool TFrmCodeTable::WriteValue(const QString& AValue, bool AAppend) {
    TDataSet* ds = DataSource1();
    if (AAppend)
        ds->Append();
    else
        ds->Edit();
    // A value that the field cannot convert throws. The row is then cancelled before the message
    // appears, so the shared set does not stay in edit state while the box is open.
    try {
        SetValue(AValue);
    } catch (const std::exception& e) {
        // A tax rate that reads as no number (a lone "E").
        ds->Cancel();
        tarvik::ui::MessageBox(this, DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what()), tarvik::ui::TMsgCaption::Error,
                               tarvik::ui::TMsgIcon::Error);
        return false;
    }
    if (PostRecord(QLatin1String(Desc.Table), QStringLiteral("ID"))) RowWritten();
    return true;
}

bool TFrmCodeTable::Action_DeleteExecute() {
    TDataSet* ds = DataSource1();
    const TField* key = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("ID")) : nullptr;
    // The ID is read before the base action runs, because afterwards the current record may be a
    // different one. PostRecord receives this saved key; it is empty when there was no row.
    const QString id = key ? key->AsString() : QString();
    if (!TBaseDataInputForm::Action_DeleteExecute()) return false;
    if (PostRecord(QLatin1String(Desc.Table), QStringLiteral("ID"), id)) RowWritten();
    return true;
}

bool TFrmCodeTable::Action_ImportExecute() {
    // Tables with this flag skip the base form's import step and pass a column list with a single
    // pair of empty texts; the others go through the base step and can be stopped by it.
    if (Desc.EmptyImportColumn) {
        ImportFromExcel(QLatin1String(Desc.Table), {{QString(), QString()}});
    } else {
        if (!TBaseDataInputForm::Action_ImportExecute()) return false;
        ImportFromExcel(QLatin1String(Desc.Table));
    }
    // Reloads the cached set, so that imported rows appear.
    DoSearch();
    return true;
}

bool TFrmCodeTable::event(QEvent* e) {
    // A picker is a dialog of its caller, not a window of the main window: it has no tab.
    return FPicker ? TBaseForm::event(e) : TBaseDataInputForm::event(e);
}

bool TFrmCodeTable::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast to QKeyEvent, and FPicker before BtnSelect is used, since
    // a list has no such button.
    if (FPicker && watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BtnSelect->click();
            // True ends the handling here, so the grid does not act on the same key press.
            return true;
        }
    }
    return TBaseDataInputForm::eventFilter(watched, event);
}

void TFrmCodeTable::keyPressEvent(QKeyEvent* e) {
    // Only a picker is closed by Escape; in a list the key goes on to the base form.
    if (FPicker && e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TBaseDataInputForm::keyPressEvent(e);
}

// The picker class derives from the list class and passes true for APicker: TFrmGetxsfs calls
// TFrmXsfs(parent, true), which calls TFrmCodeTable with the Xsfs row.
#define TARVIK_CODE_TABLE(LIST, PICKER, KIND)                                                                    \
    LIST::LIST(QWidget* parent, bool APicker) : TFrmCodeTable(CodeTableDesc(TCodeTable::KIND), parent, APicker) {} \
    PICKER::PICKER(QWidget* parent) : LIST(parent, true) {}

// A further table needs a row in kTables at its enumerator's position, a line here and a case in
// CreateCodeTablePicker.
TARVIK_CODE_TABLE(TFrmXsfs, TFrmGetxsfs, Xsfs)
TARVIK_CODE_TABLE(TFrmRKFS, TFrmGetRKFS, Rkfs)
TARVIK_CODE_TABLE(TFrmckfs, TFrmGetCkfs, Ckfs)
TARVIK_CODE_TABLE(TFrmDhfs, TFrmGetDhfs, Dhfs)
TARVIK_CODE_TABLE(TfrmSCLX, TfrmGetSCLX, Sclx)
TARVIK_CODE_TABLE(TfrmSQLX, TfrmGetSQLX, Sqlx)
TARVIK_CODE_TABLE(TFrmTaxRate, TFrmGetTaxRate, TaxRate)
TARVIK_CODE_TABLE(TFrmCgfs, TFrmGetCgfs, Cgfs)
TARVIK_CODE_TABLE(TFrmThfs, TFrmGetThfs, Thfs)
TARVIK_CODE_TABLE(TFrmCurrency, TFrmGetCurrency, Currency)
TARVIK_CODE_TABLE(TFrmFyfs, TFrmGetFyfs, Fyfs)
TARVIK_CODE_TABLE(TFrmZffs, TFrmGetZffs, Zffs)
TARVIK_CODE_TABLE(TFrmJldw, TFrmGetJldw, Jldw)

std::unique_ptr<TFrmCodeTable> CreateCodeTablePicker(TCodeTable AKind) {
    // The pickers are created without a parent, so the returned pointer is their only owner. There
    // is no default label, which lets a compiler warn about an enumerator without a case.
    switch (AKind) {
    case C::Xsfs: return std::make_unique<TFrmGetxsfs>();
    case C::Rkfs: return std::make_unique<TFrmGetRKFS>();
    case C::Ckfs: return std::make_unique<TFrmGetCkfs>();
    case C::Dhfs: return std::make_unique<TFrmGetDhfs>();
    case C::Sclx: return std::make_unique<TfrmGetSCLX>();
    case C::Sqlx: return std::make_unique<TfrmGetSQLX>();
    case C::TaxRate: return std::make_unique<TFrmGetTaxRate>();
    case C::Cgfs: return std::make_unique<TFrmGetCgfs>();
    case C::Thfs: return std::make_unique<TFrmGetThfs>();
    case C::Currency: return std::make_unique<TFrmGetCurrency>();
    case C::Fyfs: return std::make_unique<TFrmGetFyfs>();
    case C::Zffs: return std::make_unique<TFrmGetZffs>();
    case C::Jldw: return std::make_unique<TFrmGetJldw>();
    }
    // Reached only with a value outside the listed enumerators; the result is then null.
    return {};
}
