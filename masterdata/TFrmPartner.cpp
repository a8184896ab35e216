/*
 * Runs one list window for two kinds of partner, told apart by the TPartnerFamily it holds, and
 * doubles as a modal picker. New and edit put a row in edit state, let TFrmPartnerInput collect
 * the values, then call ApplyToRecord and WriteWithContacts in that order; only a stored row goes
 * on to the shared cached set and the attachments. Delete passes a usage check and a transaction
 * before it removes files. The window shows either the cached set itself or rows of its own, and
 * the saving and import paths branch on which it is.
 */
#include "masterdata/TFrmPartner.h"

#include "datamodule/DMCategory.h"
#include "datamodule/IsAdministrator.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/DiscountRate.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/NamedAction.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/language/Language.h"
#include "foundation/lists/CategoryTree.h"
#include "foundation/lists/TCategorySidePanel.h"
#include "masterdata/PartnerStore.h"
#include "masterdata/TFrmPartnerInput.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using tarvik::data::TDataSetState;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace tfrm_partner {

const QString kPartnerMask = QStringLiteral("***");


void Inform(QWidget* AParent, const QString& AText) {
    MessageBox(AParent, AText, TMsgCaption::Information, TMsgIcon::Information);
}

// Whether a list of the family (not a picker) is open: a picker then reads rows of its own.
bool FamilyListOpen(const TPartnerFamily& AFamily) {
    // The family is compared by address, so the lists of one family have to be built with the same
    // TPartnerFamily object. allWidgets also returns hidden widgets: a list that exists counts as
    // open even while it is not visible. The picker under construction does not count itself,
    // since its FPicker is already set.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* list = qobject_cast<TFrmPartner*>(w); list && &list->Family == &AFamily && !list->IsPicker())
            return true;
    return false;
}

} // namespace tfrm_partner

// The hook is one static object shared by the windows of both families. It starts out empty, and
// RunInput tests it before use.
std::function<void(TFrmPartnerInput&)>& TFrmPartner::OnInputShown() {
    static std::function<void(TFrmPartnerInput&)> hook;
    return hook;
}

TFrmPartner::TFrmPartner(const TPartnerFamily& AFamily, QWidget* parent, bool APicker)
    : TCategoryListForm({QStringLiteral("新同级地区"), QStringLiteral("新下级地区"), QStringLiteral("删除地区"),
                         AFamily.DeleteAllCaption},
                        parent),
      Family(AFamily), FPicker(APicker) {
    const QString base = Family.Customer ? QStringLiteral("Customer") : QStringLiteral("Gfdw");
    // Gives FrmCustomer or FrmGfdw for a list and FrmGetCustomer or FrmGetGfdw for a picker. The
    // name is set before the data is attached because ListColumns uses it as the section of the
    // language file; under another name the titles would be looked up elsewhere.
    setObjectName((APicker ? QStringLiteral("FrmGet") : QStringLiteral("Frm")) + base);
    setWindowTitle(APicker ? (Family.Customer ? QStringLiteral("请选择客户") : QStringLiteral("请选择供应商"))
                           : (Family.Customer ? QStringLiteral("客户信息") : QStringLiteral("供应商信息")));
    if (DM) {
        (DM->*Family.Loader)(false);
        LoadCatg(*DM, Family.CatgTable, false);
    }
    // A picker opened while the list is open reads its own rows (the base search then runs
    // the family's statement with the conditions); otherwise the cached set is shown.
    if (DM && !(APicker && tfrm_partner::FamilyListOpen(Family))) SetDataSource(&Family.Cached(*DM));
    SetGridReadOnly(!Family.CanWrite());

    // The current partner is dragged onto a region to move it there.
    if (Family.CanWrite()) {
        DBGrid1->setDragEnabled(true);
        DBGrid1->setDragDropMode(QAbstractItemView::DragOnly);
    }

    if (APicker) {
        setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        // The picker has to survive its own closing, so that the caller can still read the chosen
        // row after exec returns.
        setAttribute(Qt::WA_DeleteOnClose, false);
        ActionSelect = NamedAction(this, "ActionSelect", QStringLiteral("选择(&S)"));
        btnSelect = new QPushButton(ActionSelect->text(), EditBtnsPanel);
        btnSelect->setObjectName(QStringLiteral("btnSelect"));
        // The button takes no focus from the grid, so Enter keeps reaching the event filter
        // installed on DBGrid1 below.
        btnSelect->setFocusPolicy(Qt::NoFocus);
        // The cast is unchecked: EditBtnsPanel must keep a QHBoxLayout.
        static_cast<QHBoxLayout*>(EditBtnsPanel->layout())->insertWidget(0, btnSelect);
        connect(btnSelect, &QPushButton::clicked, this, [this] { accept(); });
        connect(ActionSelect, &QAction::triggered, btnSelect, &QPushButton::click);
        // For an empty menu value(0) yields null, and insertAction then appends the action instead
        // of putting it first.
        PopupMenuEdit->insertAction(PopupMenuEdit->actions().value(0), ActionSelect);
        // A double click chooses rather than edits.
        disconnect(DBGrid1, &QAbstractItemView::doubleClicked, this, nullptr);
        connect(DBGrid1, &QAbstractItemView::doubleClicked, btnSelect, &QPushButton::click);
        DBGrid1->installEventFilter(this);
    }
}

std::vector<TListColumn> TFrmPartner::ListColumns() const {
    // The built-in titles; the language file's title of each column wins. The section is the
    // window's name, also while the window is being built.
    std::vector<TListColumn> columns = BuiltInColumns();
    // Titles are found by position: column 0 reads DBGrid1.Columns[0].Title.Caption, column 1 the
    // next index. A column without an entry in the language file keeps its built-in title, which
    // is passed as the default.
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i].Title =
            ReadLangString(objectName(), QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(i), columns[i].Title);
    return columns;
}

// The order is part of the contract with the language file, because ListColumns numbers the titles
// by it. A column inserted in the middle shifts the titles of those behind it; one added at the
// end leaves them alone. The customer list has three columns more than the supplier list:
// UsePoints, DR and DRDesc.
std::vector<TListColumn> TFrmPartner::BuiltInColumns() const {
    if (Family.Customer)
        return {{"CustomerNO", "客户编号", 70},     {"CropName", "名称", 180},      {"Contact", "首要联系人", 80},
                {"Contact_Tel", "手机", 90},        {"Tel", "座机", 90},            {"Fax", "传真", 90},
                {"Address", "详细地址", 160},       {"Street", "县", 60},           {"City", "市", 60},
                {"State", "省", 60},                {"Country", "国家", 60},        {"ZIPCode", "邮编", 60},
                {"QQ", "QQ/Skype", 80},             {"Email", "电子邮件", 100},     {"BankOfDeposit", "首要开户银行", 100},
                {"AccountNO", "帐号", 100},         {"TaxNo", "税号", 100},         {"web", "官方网站", 100},
                {"Memo", "备注", 100},              {"Owner", "录入人", 70},        {"RegistDate", "登记日期", 120},
                {"UsePoints", "积分兑换", 60},      {"DR", "折扣率%", 60},          {"DRDesc", "折上折", 80},
                {"PayType", "付款方式", 80}};
    return {{"SupplierNo", "供方编号", 70},     {"CropName", "单位名", 180},    {"Contact", "首要联系人", 80},
            {"Contact_Tel", "手机", 90},        {"Tel", "座机", 90},            {"Fax", "传真", 90},
            {"Address", "送货地址", 160},       {"Street", "县", 60},           {"City", "市", 60},
            {"State", "省", 60},                {"Country", "国家", 60},        {"ZIPCode", "邮编", 60},
            {"QQ", "QQ/Skype", 80},             {"Email", "Email", 100},        {"BankOfDeposit", "首要开户银行", 100},
            {"AccountNo", "帐号", 100},         {"TaxNo", "税号", 100},         {"web", "官方网站", 100},
            {"Memo", "备注", 100},              {"Owner", "录入人", 70},        {"RegistDate", "登记日期", 120},
            {"PayType", "付款方式", 80}};
}

// The base class hooks its events first, so that the mask assigned here replaces its OnGetText and
// is not overwritten by it. Only the text handed out is masked; the value in the field stays as it
// was read.
void TFrmPartner::HookFieldEvents(TDataSet& ADataSet) {
    TCategoryListForm::HookFieldEvents(ADataSet);
    if (Family.CanRead()) return;
    // An operator without the family's rights meets partners in documents and pickers: he
    // sees which partner it is, nothing more.
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        TField& f = ADataSet.Fields(i);
        if (IsMaskedField(f)) f.OnGetText = [](TField&, QString& Text, bool) { Text = tfrm_partner::kPartnerMask; };
    }
}

// With the read right the base class decides. Without it a column is masked unless it is the
// family's key or CropName, so Tel shows the mask. Case is ignored because the spelling of column
// names varies.
bool TFrmPartner::IsMaskedField(TField& AField) {
    if (Family.CanRead()) return TCategoryListForm::IsMaskedField(AField);
    return AField.FieldName().compare(Family.KeyField, Qt::CaseInsensitive) != 0 &&
           AField.FieldName().compare(QLatin1String("CropName"), Qt::CaseInsensitive) != 0;
}

// Serves both the supplier and the customer filter. A set without an Owner column shows no rows,
// and the comparison with the user name is case-sensitive.
void TFrmPartner::OwnerFilterRecord(TDataSet& DataSet, bool& Accept) {
    const TField* owner = DataSet.FindField(QStringLiteral("Owner"));
    Accept = owner && owner->AsString() == CurrentUser.UserName;
}

// Reloads the shared set only when this window shows it. A picker with rows of its own skips that
// step and leaves the reading to the base search.
void TFrmPartner::DoSearch() {
    if (DM && DataSource1() == &Family.Cached(*DM)) {
        // Reloading builds the set's fields anew: the keyword filter, which holds the old
        // ones, is off until the search applies it again.
        Family.Cached(*DM).SetFiltered(false);
        (DM->*Family.Loader)(true);
    }
    TCategoryListForm::DoSearch();
}

void TFrmPartner::FormShow() {
    TCategoryListForm::FormShow();
    UpdateNodeActions();
}

// Handles Enter on the grid of a picker; returning true keeps the key from the grid, which would
// otherwise act on it as well. Both the main Enter key and the one on the number pad choose the
// row.
bool TFrmPartner::eventFilter(QObject* watched, QEvent* event) {
    if (FPicker && watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnSelect->click();
            return true;
        }
    }
    return TCategoryListForm::eventFilter(watched, event);
}

void TFrmPartner::keyPressEvent(QKeyEvent* e) {
    if (FPicker && e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TCategoryListForm::keyPressEvent(e);
}

// --- records --------------------------------------------------------------------------------

bool TFrmPartner::RunInput(TFrmPartnerInput& AInput) {
    BeforeInputShow(AInput);
    // The timer is queued before exec and fires once the dialog's own event loop runs. With AInput
    // as its context, the call is dropped if the dialog is destroyed earlier.
    if (OnInputShown()) QTimer::singleShot(0, &AInput, [&AInput] { OnInputShown()(AInput); });
    return AInput.exec() == QDialog::Accepted;
}

// Clears _name, where the set has it, and then runs the family's OnParse on the current row. It
// changes fields and so needs the set in edit or append state; ReparseStored and CopyIntoCache
// open that state and post it around the call.
void TFrmPartner::ReparseCached(const QString&) {
    TDM::TClientDataSet& cached = Family.Cached(*DM);
    if (TField* title = cached.FindField(QStringLiteral("_name"))) title->Clear();
    (DM->*Family.OnParse)(cached);
}

void TFrmPartner::ReparseStored() {
    // The list shows the cached set itself: its current row is the one just stored.
    TDM::TClientDataSet& cached = Family.Cached(*DM);
    cached.Edit();
    ReparseCached(QString());
    cached.Post();
}

// Carries the current row of the window into the shared set. An empty AOldNumber means a new
// partner and appends a row; otherwise the row under the old number is changed, since the shared
// set does not know a new number yet.
void TFrmPartner::CopyIntoCache(const QString& AOldNumber) {
    // The list reads its own rows: the change reaches the shared cached set as well.
    TDM::TClientDataSet& cached = Family.Cached(*DM);
    const bool filtered = cached.Filtered();
    // A row hidden by the filter could not be located and would be appended a second time. The
    // former filter state is put back after the post.
    cached.SetFiltered(false);
    if (!AOldNumber.isEmpty() && LocateCached(cached, Family.KeyField, AOldNumber)) cached.Edit();
    else cached.Append();
    CopyFields(*DataSource1(), cached);
    ReparseCached(QString());
    cached.Post();
    cached.SetFiltered(filtered);
}

// Keeps opening fresh dialogs until the operator cancels one, so several partners can be entered
// in a row. Cancel drops the appended row and returns true; a refused right, no chosen region or a
// failed write returns false.
bool TFrmPartner::Action_NewExecute() {
    if (!TCategoryListForm::Action_NewExecute()) return false;
    if (!CheckRight(Family.CanWrite())) return false;
    QTreeWidgetItem* node = TreeView1->currentItem();
    const QString catg = CatgNodeId(node);
    if (catg.isEmpty()) {
        tfrm_partner::Inform(this, GetLangString(QStringLiteral("PlsSelectClassBeforAdd")));
        return false;
    }
    TDataSet* ds = DataSource1();
    const bool cached = ds == &Family.Cached(*DM);
    for (;;) {
        ds->Last();
        // The key of the last row seeds the proposal; an empty list passes an empty seed.
        const QString seed = ds->IsEmpty() ? QString() : ds->FieldByName(Family.KeyField).AsString();
        const QString number = ProposePartnerNO(*DM, Family.Numbering(), seed);
        ds->Append();
        ds->FieldByName(QStringLiteral("Owner")).SetValue(CurrentUser.UserName);
        ds->FieldByName(QStringLiteral("I_CATG_ID")).SetValue(catg.toLongLong());
        ds->FieldByName(QStringLiteral("block")).SetValue(0);
        if (Family.Customer) ds->FieldByName(QStringLiteral("UsePoints")).SetValue(0);
        // Without a proposal the key stays unset, and the dialog then insists on a number before
        // it accepts.
        if (!number.isEmpty()) ds->FieldByName(Family.KeyField).SetValue(number);
        const auto dialog = TFrmPartnerInput::Create(Family, *ds, this);
        TFrmPartnerInput& input = *dialog;
        input.FNewNumber = number;
        input.SetRegistDate(BusinessDateTime);
        input.SetCatg(catg);
        if (!RunInput(input)) {
            ds->Cancel();
            return true;
        }
        // Has to come before WriteWithContacts: it fills the row and takes the main contact out of
        // the grid, from which the contact statements are then built.
        input.ApplyToRecord();
        if (!WriteWithContacts(input, QString())) return false;
        // The record cache takes the row once it is stored.
        if (cached) ReparseStored();
        else CopyIntoCache(QString());
        // Attachments are saved under the final number and only after the row is stored; a failed
        // write has returned before this.
        input.SaveAttachmentList();
    }
}

// Sends the companion statements and the row through one transaction of DM->dmglobal. It expects
// ApplyToRecord to have run, so that the row is filled and FNewNumber is final. AOldNumber is
// empty for a new partner.
bool TFrmPartner::WriteWithContacts(TFrmPartnerInput& AInput, const QString& AOldNumber) {
    TDataSet* ds = DataSource1();
    auto& conn = DM->dmglobal;
    // A transaction someone else has open must not be committed or rolled back here, so the edit
    // is cancelled and the operator told.
    if (conn.InTransaction()) {
        ds->Cancel();
        tfrm_partner::Inform(this, GetLangString(QStringLiteral("InTransaction")));
        return false;
    }
    // The contacts and, under a new number, the attachment rows of the old one go with the row,
    // or nothing is written: no partner given the old number later inherits them.
    const bool renumbered = !AOldNumber.isEmpty() && AOldNumber.compare(AInput.FNewNumber, Qt::CaseInsensitive) != 0;
    // Editing S001 into S002 puts the renumbering statements first and the contact list of S002
    // behind them. Changing s001 to S001 differs in case only and sends the contact list alone.
    QString companions;
    if (renumbered) companions = PartnerRenumberSQL(Family, AOldNumber, AInput.FNewNumber) + ";";
    companions += AInput.ContactListStatements();
    bool ok = false;
    try {
        conn.StartTransaction();
        ok = DM->ExecSQL(companions, true);
        if (!ok) ds->Cancel();
        // The row last: a refused write cancels the edit of the data set itself.
        ok = ok && PostRecord(Family.Table, Family.KeyField, {}, {}, {}, true);
        if (ok) conn.Commit();
        else conn.Rollback();
    } catch (const std::exception& e) {
        // The exception can arrive with the transaction still open or already aborted, and both
        // cases need the rollback.
        if (conn.InTransaction() || conn.Aborted()) conn.Rollback();
        // A failed post may have left the row in edit or append state; it is cancelled only if it
        // has not returned to browsing yet.
        if (ds->State() != TDataSetState::Browse) ds->Cancel();
        MessageBox(this, DM->ShowDbError(e), TMsgCaption::Information, TMsgIcon::Warning);
        return false;
    }
    return ok;
}

// The old number is read before the dialog opens, because ApplyToRecord overwrites the key field
// and the old value is still needed for renumbering and for the caches.
bool TFrmPartner::Action_EditExecute() {
    if (!TCategoryListForm::Action_EditExecute()) return false;
    TDataSet* ds = DataSource1();
    const bool cached = ds == &Family.Cached(*DM);
    const QString old = ds->FieldByName(Family.KeyField).AsString();
    ds->Edit();
    const auto dialog = TFrmPartnerInput::Create(Family, *ds, this);
    TFrmPartnerInput& input = *dialog;
    // Set before RunInput: FormShow loads the contacts and attachments by FSaveNumber, and the OK
    // check skips the duplicate search while both numbers are equal.
    input.FSaveNumber = input.FNewNumber = old;
    const TField& regist = ds->FieldByName(QStringLiteral("RegistDate"));
    input.SetRegistDate(regist.IsNull() ? BusinessDateTime : regist.AsDateTime());
    input.SetCatg(ds->FieldByName(QStringLiteral("I_CATG_ID")).AsString());
    if (!RunInput(input)) {
        ds->Cancel();
        return false;
    }
    input.ApplyToRecord();
    if (!WriteWithContacts(input, old)) return false;
    // The record cache changes only once the database took the row.
    Family.Uncache(*DM, old);
    if (cached) ReparseStored();
    else CopyIntoCache(old);
    input.SaveAttachmentList();
    return true;
}

bool TFrmPartner::Action_DeleteExecute() {
    if (!CheckRight(Family.CanWrite())) return false;
    TDataSet* ds = DataSource1();
    // Read before the base class does its part of the delete, as the current row may be a
    // different one afterwards. From that point on, a refusal goes through CancelPendingDelete to
    // take the delete back.
    const QString number = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(Family.KeyField).AsString().trimmed()
                                                                : QString();
    if (!TCategoryListForm::Action_DeleteExecute()) return false;
    try {
        if (!number.isEmpty()) {
            // A non-empty key names where the partner is still used, and PartnerInUseText turns it
            // into the message. The check runs before the transaction, so a partner in use costs
            // no rollback.
            const QString used = PartnerUsageKey(*DM, Family, number);
            if (!used.isEmpty()) {
                CancelPendingDelete();
                tfrm_partner::Inform(this, PartnerInUseText(used));
                return false;
            }
        }
        // The file addresses are collected while their rows still exist; after the commit they
        // could no longer be read.
        const QStringList files = PartnerFileURLs(*DM, Family, number);
        // The partner goes with its further contacts and its attachment rows, or not at all.
        if (DM->dmglobal.InTransaction()) {
            CancelPendingDelete();
            tfrm_partner::Inform(this, GetLangString(QStringLiteral("InTransaction")));
            return false;
        }
        DM->dmglobal.StartTransaction();
        bool ok = false;
        try {
            ok = DM->ExecSQL(PartnerCompanionsDeleteSQL(Family, number), true) &&
                 PostRecord(Family.Table, Family.KeyField, number, {}, {}, true);
            if (ok) DM->dmglobal.Commit();
            else DM->dmglobal.Rollback();
        } catch (...) {
            // Ends the transaction and passes the exception on to the outer handler, which takes
            // the pending delete back, shows the error and reloads the list.
            if (DM->dmglobal.InTransaction()) DM->dmglobal.Rollback();
            throw;
        }
        if (!ok) {
            CancelPendingDelete();
            return false;
        }
        // The file service's copies only once the rows that name them are gone.
        DeleteServiceFiles(files);
        Family.Uncache(*DM, number);
        return true;
    } catch (const std::exception& e) {
        CancelPendingDelete();
        MessageBox(this, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
        // The cached set is read again: it shows what the database holds.
        DoSearch();
        return false;
    }
}

// Imports rows into the region selected in the tree, so a region is required first. Region,
// registration time and owner are supplied by the call, and the same three columns are excluded
// from the sheet; for customers the two rate columns are excluded too.
bool TFrmPartner::Action_ImportExecute() {
    if (!TCategoryListForm::Action_ImportExecute()) return false;
    if (!CheckRight(Family.CanWrite())) return false;
    const QString catg = CatgNodeId(TreeView1->currentItem());
    if (catg.isEmpty()) {
        tfrm_partner::Inform(this, GetLangString(QStringLiteral("PlsSelectClassBeforAdd")));
        return false;
    }
    std::vector<QVariantMap> received;
    QStringList excluded = {QStringLiteral("I_CATG_ID"), QStringLiteral("RegistDate"), QStringLiteral("Owner")};
    if (Family.Customer) excluded << QStringLiteral("DR") << QStringLiteral("DRDESC");
    ImportFromExcel(Family.Table,
                    {{QStringLiteral("I_CATG_ID"), catg},
                     {QStringLiteral("RegistDate"), BusinessDateTime.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"))},
                     {QStringLiteral("Owner"), CurrentUser.UserName}},
                    excluded, {Family.KeyField}, &received);
    TDM::TClientDataSet& cached = Family.Cached(*DM);
    // A window with rows of its own simply runs its search again. The shared set is instead merged
    // with the received rows, which avoids a full reload.
    if (DataSource1() != &cached) {
        DoSearch();
        return true;
    }
    MergeImportedRows(
        cached, "select * from " + Family.Table, received, Family.KeyField,
        [this](const QString& ANumber) {
            return Family.Customer ? DM->CustCache.ContainsKey(ANumber.toUpper())
                                   : DM->SupCache.ContainsKey(ANumber.toUpper());
        },
        [this](TDM::TClientDataSet&) { ReparseCached(QString()); });
    DoFilter();
    return true;
}

// --- regions --------------------------------------------------------------------------------

bool TFrmPartner::CanChangeCategories(TCatgChange AChange) {
    // Whoever may only read the partners does not reshape their regions either; new and
    // deleted regions need the goods right besides.
    return CheckRight(Family.CanWrite() && (AChange != TCatgChange::Structure || CurrentUser.GoodsInfo != 0));
}

bool TFrmPartner::DeleteCategoryRecords(const QString& AId, QStringList& AFiles, QString& AError) {
    return DeleteRegionPartners(*DM, Family, AId, AFiles, AError);
}

// --- the two families -----------------------------------------------------------------------

TFrmGfdw::TFrmGfdw(QWidget* parent, bool APicker) : TFrmPartner(SupplierFamily(), parent, APicker) {}

TFrmCustomer::TFrmCustomer(QWidget* parent, bool APicker) : TFrmPartner(CustomerFamily(), parent, APicker) {}

// A positive DR is converted and printed with FormatDRFloat decimals: with 2 decimals a converted
// 10 reads 10.00. A rate of 0 or below, and the other columns, go to the base class.
void TFrmCustomer::FormatFloatText(TField& Sender, QString& Text, bool DisplayText) {
    if (Sender.FieldName().compare(QLatin1String("DR"), Qt::CaseInsensitive) == 0 && Sender.AsFloat() > 0) {
        Text = QString::asprintf("%.*f", FormatDRFloat, ConvertDiscountRate(Sender.AsFloat()));
        return;
    }
    TFrmPartner::FormatFloatText(Sender, Text, DisplayText);
}

// Passing true is what turns the list into a picker; family and columns come from the parent
// class.
TFrmGetGfdw::TFrmGetGfdw(QWidget* parent) : TFrmGfdw(parent, true) {}

TFrmGetCustomer::TFrmGetCustomer(QWidget* parent) : TFrmCustomer(parent, true) {}
