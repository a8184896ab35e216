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

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using tarvik::data::TDataSetState;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

const QString kPartnerMask = QStringLiteral("***");


void Inform(QWidget* AParent, const QString& AText) {
    MessageBox(AParent, AText, TMsgCaption::Information, TMsgIcon::Information);
}

bool AskSureDelete(QWidget* AParent) {
    return MessageBox(AParent, GetLangString(QStringLiteral("SureDelete")), TMsgCaption::Information,
                      TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void CopyFields(const tarvik::data::TDataSet& AFrom, tarvik::data::TDataSet& ATo) {
    for (int i = 0; i < AFrom.FieldCount(); ++i) {
        const tarvik::data::TField& from = AFrom.Fields(i);
        tarvik::data::TField* to = ATo.FindField(from.FieldName());
        if (!to) continue;
        if (from.IsNull()) to->Clear();
        else to->SetValue(from.Value());
    }
}

// Whether a list of the family (not a picker) is open: a picker then reads rows of its own.
bool FamilyListOpen(const TPartnerFamily& AFamily) {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* list = qobject_cast<TFrmPartner*>(w); list && &list->Family == &AFamily && !list->IsPicker())
            return true;
    return false;
}

// Seeks a code in the cached set whatever its filter: false when it has no such row.
bool LocateCached(tarvik::data::TDataSet& ASet, const QString& AKeyField, const QString& ANumber) {
    return ASet.Locate(AKeyField, {ANumber}, tarvik::data::TLocateOptions{true, false});
}

} // namespace

std::function<void(TFrmPartnerInput&)>& TFrmPartner::OnInputShown() {
    static std::function<void(TFrmPartnerInput&)> hook;
    return hook;
}

TFrmPartner::TFrmPartner(const TPartnerFamily& AFamily, QWidget* parent, bool APicker)
    : TBaseDataFLInputForm(parent), Family(AFamily), FPicker(APicker) {
    const QString base = Family.Customer ? QStringLiteral("Customer") : QStringLiteral("Gfdw");
    setObjectName((APicker ? QStringLiteral("FrmGet") : QStringLiteral("Frm")) + base);
    setWindowTitle(APicker ? (Family.Customer ? QStringLiteral("请选择客户") : QStringLiteral("请选择供应商"))
                           : (Family.Customer ? QStringLiteral("客户信息") : QStringLiteral("供应商信息")));
    if (DM) {
        (DM->*Family.Loader)(false);
        LoadCatg(*DM, Family.CatgTable, false);
    }
    // A picker opened while the list is open reads its own rows (the base search then runs
    // the family's statement with the conditions); otherwise the cached set is shown.
    if (DM && !(APicker && FamilyListOpen(Family))) SetDataSource(&Family.Cached(*DM));
    SetGridReadOnly(!Family.CanWrite());

    ActionNewNode = NamedAction(this, "ActionNewNode", QStringLiteral("新同级地区"));
    ActionNewSubNode = NamedAction(this, "ActionNewSubNode", QStringLiteral("新下级地区"));
    ActionDeleteNode = NamedAction(this, "ActionDeleteNode", QStringLiteral("删除地区"));
    M1 = NamedAction(this, "M1", QStringLiteral("重命名(&M)"));
    ActionDeleteAll = NamedAction(this, "ActionDeleteAll", Family.DeleteAllCaption);
    QMenu* menu = Tree->PopupMenu1;
    QAction* first = menu->actions().value(0);
    for (QAction* a : {ActionNewNode, ActionNewSubNode, ActionDeleteNode, M1}) menu->insertAction(first, a);
    menu->insertSeparator(first);
    menu->insertAction(first, ActionDeleteAll);
    menu->insertSeparator(first);
    connect(ActionNewNode, &QAction::triggered, this, [this] { ActionNewNodeExecute(); });
    connect(ActionNewSubNode, &QAction::triggered, this, [this] { ActionNewSubNodeExecute(); });
    connect(ActionDeleteNode, &QAction::triggered, this, [this] { ActionDeleteNodeExecute(); });
    connect(M1, &QAction::triggered, this, [this] { M1Click(); });
    connect(ActionDeleteAll, &QAction::triggered, this, [this] { ActionDeleteAllExecute(); });
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateNodeActions(); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { UpdateNodeActions(); });
    // Expanding or collapsing a region chooses it.
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { TreeView1->setCurrentItem(n); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* n) { TreeView1->setCurrentItem(n); });
    // A name typed into a region node is stored; only names the operator typed.
    connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n, int) {
        if (FEditingNewNode) TreeView1Edited(n);
    });
    connect(TreeView1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        QTimer::singleShot(0, this, [this] { FEditingNewNode = false; });
    });
    Tree->OnDrop = [this](QTreeWidgetItem* ATarget, QDropEvent* AEvent) { OnDrop(ATarget, AEvent); };
    // The current partner is dragged onto a region to move it there.
    if (Family.CanWrite()) {
        DBGrid1->setDragEnabled(true);
        DBGrid1->setDragDropMode(QAbstractItemView::DragOnly);
    }

    if (APicker) {
        setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        setAttribute(Qt::WA_DeleteOnClose, false);
        ActionSelect = NamedAction(this, "ActionSelect", QStringLiteral("选择(&S)"));
        btnSelect = new QPushButton(ActionSelect->text(), EditBtnsPanel);
        btnSelect->setObjectName(QStringLiteral("btnSelect"));
        btnSelect->setFocusPolicy(Qt::NoFocus);
        static_cast<QHBoxLayout*>(EditBtnsPanel->layout())->insertWidget(0, btnSelect);
        connect(btnSelect, &QPushButton::clicked, this, [this] { accept(); });
        connect(ActionSelect, &QAction::triggered, btnSelect, &QPushButton::click);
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
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i].Title =
            ReadLangString(objectName(), QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(i), columns[i].Title);
    return columns;
}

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

void TFrmPartner::HookFieldEvents(TDataSet& ADataSet) {
    TBaseDataFLInputForm::HookFieldEvents(ADataSet);
    if (Family.CanRead()) return;
    // An operator without the family's rights meets partners in documents and pickers: he
    // sees which partner it is, nothing more.
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        TField& f = ADataSet.Fields(i);
        if (IsMaskedField(f)) f.OnGetText = [](TField&, QString& Text, bool) { Text = kPartnerMask; };
    }
}

bool TFrmPartner::IsMaskedField(TField& AField) {
    if (Family.CanRead()) return TBaseDataFLInputForm::IsMaskedField(AField);
    return AField.FieldName().compare(Family.KeyField, Qt::CaseInsensitive) != 0 &&
           AField.FieldName().compare(QLatin1String("CropName"), Qt::CaseInsensitive) != 0;
}

void TFrmPartner::OwnerFilterRecord(TDataSet& DataSet, bool& Accept) {
    const TField* owner = DataSet.FindField(QStringLiteral("Owner"));
    Accept = owner && owner->AsString() == CurrentUser.UserName;
}

void TFrmPartner::DoSearch() {
    if (DM && DataSource1() == &Family.Cached(*DM)) {
        // Reloading builds the set's fields anew: the keyword filter, which holds the old
        // ones, is off until the search applies it again.
        Family.Cached(*DM).SetFiltered(false);
        (DM->*Family.Loader)(true);
    }
    TBaseDataFLInputForm::DoSearch();
}

void TFrmPartner::FormShow() {
    TBaseDataFLInputForm::FormShow();
    UpdateNodeActions();
}

void TFrmPartner::UpdateNodeActions() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    ActionNewNode->setEnabled(node && node->parent());
    ActionNewSubNode->setEnabled(node != nullptr);
    ActionDeleteNode->setEnabled(node && node->childCount() == 0);
    ActionDeleteAll->setEnabled(node && node != TreeView1->topLevelItem(0) && IsAdministrator(CurrentUser.UserName));
}

bool TFrmPartner::eventFilter(QObject* watched, QEvent* event) {
    if (FPicker && watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnSelect->click();
            return true;
        }
    }
    return TBaseDataFLInputForm::eventFilter(watched, event);
}

void TFrmPartner::keyPressEvent(QKeyEvent* e) {
    if (FPicker && e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TBaseDataFLInputForm::keyPressEvent(e);
}

// --- records --------------------------------------------------------------------------------

bool TFrmPartner::RunInput(TFrmPartnerInput& AInput) {
    BeforeInputShow(AInput);
    if (OnInputShown()) QTimer::singleShot(0, &AInput, [&AInput] { OnInputShown()(AInput); });
    return AInput.exec() == QDialog::Accepted;
}

void TFrmPartner::ReparseCached(const QString&) {
    TDM::TClientDataSet& cached = Family.Cached(*DM);
    if (TField* title = cached.FindField(QStringLiteral("_name"))) title->Clear();
    (DM->*Family.OnParse)(cached);
}

void TFrmPartner::CopyIntoCache(const QString& AOldNumber) {
    // The list reads its own rows: the change reaches the shared cached set as well.
    TDM::TClientDataSet& cached = Family.Cached(*DM);
    const bool filtered = cached.Filtered();
    cached.SetFiltered(false);
    if (!AOldNumber.isEmpty() && LocateCached(cached, Family.KeyField, AOldNumber)) cached.Edit();
    else cached.Append();
    CopyFields(*DataSource1(), cached);
    ReparseCached(QString());
    cached.Post();
    cached.SetFiltered(filtered);
}

bool TFrmPartner::Action_NewExecute() {
    if (!TBaseDataFLInputForm::Action_NewExecute()) return false;
    if (!CheckRight(Family.CanWrite())) return false;
    QTreeWidgetItem* node = TreeView1->currentItem();
    const QString catg = CatgNodeId(node);
    if (catg.isEmpty()) return false;
    TDataSet* ds = DataSource1();
    const bool cached = ds == &Family.Cached(*DM);
    for (;;) {
        ds->Last();
        const QString seed = ds->IsEmpty() ? QString() : ds->FieldByName(Family.KeyField).AsString();
        const QString number = ProposePartnerNO(*DM, Family.Numbering(), seed);
        ds->Append();
        ds->FieldByName(QStringLiteral("Owner")).SetValue(CurrentUser.UserName);
        ds->FieldByName(QStringLiteral("I_CATG_ID")).SetValue(catg.toLongLong());
        ds->FieldByName(QStringLiteral("block")).SetValue(0);
        if (Family.Customer) ds->FieldByName(QStringLiteral("UsePoints")).SetValue(0);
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
        input.ApplyToRecord();
        if (cached) ReparseCached(number);
        if (!PostRecord(Family.Table, Family.KeyField)) return false;
        if (!cached) CopyIntoCache(QString());
        input.SaveAttachmentList();
        input.SaveContactList();
    }
}

bool TFrmPartner::Action_EditExecute() {
    if (!TBaseDataFLInputForm::Action_EditExecute()) return false;
    TDataSet* ds = DataSource1();
    const bool cached = ds == &Family.Cached(*DM);
    const QString old = ds->FieldByName(Family.KeyField).AsString();
    ds->Edit();
    const auto dialog = TFrmPartnerInput::Create(Family, *ds, this);
    TFrmPartnerInput& input = *dialog;
    input.FSaveNumber = input.FNewNumber = old;
    const TField& regist = ds->FieldByName(QStringLiteral("RegistDate"));
    input.SetRegistDate(regist.IsNull() ? BusinessDateTime : regist.AsDateTime());
    input.SetCatg(ds->FieldByName(QStringLiteral("I_CATG_ID")).AsString());
    if (!RunInput(input)) {
        ds->Cancel();
        return false;
    }
    input.ApplyToRecord();
    Family.Uncache(*DM, old);
    if (cached) ReparseCached(input.FNewNumber);
    if (!PostRecord(Family.Table, Family.KeyField)) {
        // The record cache follows the cached row, which kept its old values.
        if (cached && LocateCached(*ds, Family.KeyField, old)) (DM->*Family.OnParse)(Family.Cached(*DM));
        return false;
    }
    if (!cached) CopyIntoCache(old);
    input.SaveAttachmentList();
    input.SaveContactList();
    return true;
}

bool TFrmPartner::Action_DeleteExecute() {
    if (!CheckRight(Family.CanWrite())) return false;
    TDataSet* ds = DataSource1();
    const QString number = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(Family.KeyField).AsString().trimmed()
                                                                : QString();
    if (!TBaseDataFLInputForm::Action_DeleteExecute()) return false;
    try {
        if (!number.isEmpty()) {
            const QString used = PartnerUsageKey(*DM, Family, number);
            if (!used.isEmpty()) {
                CancelPendingDelete();
                Inform(this, PartnerInUseText(used));
                return false;
            }
        }
        const QStringList files = PartnerFileURLs(*DM, Family, number);
        // The partner goes with its further contacts and its attachment rows, or not at all.
        if (DM->dmglobal.InTransaction()) {
            CancelPendingDelete();
            Inform(this, GetLangString(QStringLiteral("InTransaction")));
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

bool TFrmPartner::Action_ImportExecute() {
    if (!TBaseDataFLInputForm::Action_ImportExecute()) return false;
    if (!CheckRight(Family.CanWrite())) return false;
    const QString catg = CatgNodeId(TreeView1->currentItem());
    if (catg.isEmpty()) return false;
    std::vector<QVariantMap> received;
    QStringList excluded = {QStringLiteral("I_CATG_ID"), QStringLiteral("RegistDate"), QStringLiteral("Owner")};
    if (Family.Customer) excluded << QStringLiteral("DR") << QStringLiteral("DRDESC");
    ImportFromExcel(Family.Table,
                    {{QStringLiteral("I_CATG_ID"), catg},
                     {QStringLiteral("RegistDate"), BusinessDateTime.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"))},
                     {QStringLiteral("Owner"), CurrentUser.UserName}},
                    excluded, {Family.KeyField}, &received);
    TDM::TClientDataSet& cached = Family.Cached(*DM);
    if (DataSource1() != &cached) {
        DoSearch();
        return true;
    }
    QStringList numbers;
    for (const QVariantMap& row : received) {
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it.key().compare(Family.KeyField, Qt::CaseInsensitive) == 0 && !it.value().toString().isEmpty())
                numbers << "\"" + EscapeSQLStr(it.value().toString()) + "\"";
    }
    if (numbers.isEmpty()) return true;
    try {
        const auto rows =
            DM->DataFrom(QString("select * from %1 where %2 in (%3)").arg(Family.Table, Family.KeyField, numbers.join(',')));
        // The imported rows join the cached set in place: its order, filter and hooks stay.
        const QString index = cached.IndexName();
        const auto filter = cached.OnFilterRecord;
        const bool filtered = cached.Filtered();
        cached.DisableControls();
        cached.SetFiltered(false);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const QString number = rows->FieldByName(Family.KeyField).AsString();
            const bool known = Family.Customer ? DM->CustCache.ContainsKey(number.toUpper())
                                               : DM->SupCache.ContainsKey(number.toUpper());
            if (known && LocateCached(cached, Family.KeyField, number)) cached.Edit();
            else cached.Append();
            CopyFields(*rows, cached);
            ReparseCached(number);
            cached.Post();
        }
        cached.SetIndexName(index);
        cached.OnFilterRecord = filter;
        cached.SetFiltered(filtered);
        cached.EnableControls();
    } catch (const std::exception& e) {
        MessageBox(this, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
    }
    DoFilter();
    return true;
}

// --- regions --------------------------------------------------------------------------------

bool TFrmPartner::CanChangeRegions(bool AGoodsRight) {
    // Whoever may only read the partners does not reshape their regions either.
    return CheckRight(Family.CanWrite() && (!AGoodsRight || CurrentUser.GoodsInfo != 0));
}

QString TFrmPartner::NodePath(const QString& AId) {
    const TCatgCache* cache = CatgCacheOf(*DM, Family.CatgTable);
    const QString parents = cache ? getCatgParents(*cache, AId) : QString();
    return QStringLiteral("/") + parents.split(',', Qt::SkipEmptyParts).join('/') + QStringLiteral("/");
}

void TFrmPartner::ActionNewNodeExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return Inform(this, GetLangString(QStringLiteral("PlsSelectClassBeforAdd")));
    if (!node->parent() || !CanChangeRegions(true)) return;
    TreeView1->setCurrentItem(node->parent());
    ActionNewSubNodeExecute();
}

void TFrmPartner::ActionNewSubNodeExecute() {
    QTreeWidgetItem* parent = TreeView1->currentItem();
    if (!parent) return Inform(this, GetLangString(QStringLiteral("PlsSelectClassBeforAdd")));
    if (!CanChangeRegions(true)) return;
    const QString pid = CatgNodeId(parent);
    try {
        const QString id = AddChildCatg(*DM, Family.CatgTable, pid, QString());
        if (TCatgCache* cache = CatgCacheOf(*DM, Family.CatgTable)) updCatgInCache(*cache, id, pid, QString());
        // The parent's children are loaded before the new one joins them.
        LoadTreeLevel(parent);
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < parent->childCount() && !item; ++i)
            if (CatgNodeId(parent->child(i)) == id) item = parent->child(i);
        if (!item) {
            item = new QTreeWidgetItem(parent);
            item->setData(0, kCatgIdRole, id);
            item->setIcon(0, Tree->FolderClose);
        }
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        parent->setExpanded(true);
        TreeView1->setCurrentItem(item);
        FEditingNewNode = true;
        TreeView1->editItem(item);
    } catch (const std::exception& e) {
        ShowError(DM->ShowDbError(e));
    }
}

void TFrmPartner::M1Click() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || !CanChangeRegions(false)) return;
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    FEditingNewNode = true;
    TreeView1->editItem(node);
}

void TFrmPartner::TreeView1Edited(QTreeWidgetItem* ANode) {
    FEditingNewNode = false;
    const QString id = CatgNodeId(ANode);
    if (id.isEmpty()) return;
    const QString name = ANode->text(0);
    if (DM->ExecSQL(QString("update %1 set C_CATG_NAME=\"%2\" where I_CATG_ID=%3")
                        .arg(Family.CatgTable, EscapeSQLStr(name), id),
                    false)) {
        TCatgCache* cache = CatgCacheOf(*DM, Family.CatgTable);
        if (TCatg* c = cache ? getCatg(*cache, id) : nullptr) updCatgInCache(*cache, id, c->FPid, name);
    }
}

void TFrmPartner::ActionDeleteNodeExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return Inform(this, GetLangString(QStringLiteral("PlsSelectNodeBeforDelete")));
    if (!CanChangeRegions(true)) return;
    if (node->childCount() > 0) return Inform(this, GetLangString(QStringLiteral("HasChildClass")));
    if (node == TreeView1->topLevelItem(0)) return Inform(this, GetLangString(QStringLiteral("RootCannotBeDelete")));
    if (!AskSureDelete(this)) return;
    const QString id = CatgNodeId(node);
    if (DM->GetRecCount(Family.CatgTable, "I_CATG_PID=" + id) != 0)
        return Inform(this, GetLangString(QStringLiteral("HasChildClass")));
    if (DM->GetRecCount(Family.Table, "I_CATG_ID=" + id) != 0) return Inform(this, GetLangString(Family.AreaInUse));
    if (!DM->ExecSQL(QString("delete from %1 where I_CATG_ID=%2").arg(Family.CatgTable, id), false)) return;
    if (TCatgCache* cache = CatgCacheOf(*DM, Family.CatgTable)) delCatgInCache(*cache, id);
    delete node;
}

void TFrmPartner::ActionDeleteAllExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || node == TreeView1->topLevelItem(0) || !CheckRight(IsAdministrator(CurrentUser.UserName))) return;
    if (!AskSureDelete(this)) return;
    QStringList files;
    QString error;
    if (!DeleteRegionPartners(*DM, Family, CatgNodeId(node), files, error)) return ShowError(error);
    DeleteServiceFiles(files);
    DoSearch();
}

void TFrmPartner::OnDrop(QTreeWidgetItem* ATarget, QDropEvent* AEvent) {
    if (!ATarget) return;
    const bool records = qobject_cast<TDBGridH*>(AEvent->source()) != nullptr;
    if (!records && !CatgDropAllowed(TreeView1->currentItem(), ATarget)) return;
    AEvent->acceptProposedAction();
    TreeView1DragDrop(ATarget, records);
}

void TFrmPartner::TreeView1DragDrop(QTreeWidgetItem* ATarget, bool ARecords) {
    if (!CheckRight(Family.CanWrite())) return;
    const QString target = CatgNodeId(ATarget);
    if (target.isEmpty()) return;
    if (ARecords) {
        TDataSet* ds = DataSource1();
        if (!ds || !ds->Active() || ds->IsEmpty()) return;
        DM->DataSetToHasMap(*ds, FOldValue);
        ds->Edit();
        ds->FieldByName(QStringLiteral("I_CATG_ID")).SetValue(target.toLongLong());
        PostRecord(Family.Table, Family.KeyField);
        return;
    }
    QTreeWidgetItem* moved = TreeView1->currentItem();
    const QString id = CatgNodeId(moved);
    if (id.isEmpty()) return;
    if (!DM->ExecSQL(QString("update %1 set I_CATG_PID=%2 where I_CATG_ID=%3").arg(Family.CatgTable, target, id), false))
        return;
    TCatgCache* cache = CatgCacheOf(*DM, Family.CatgTable);
    if (!cache) return;
    if (TCatg* c = getCatg(*cache, id)) updCatgInCache(*cache, id, target, c->FName);
    // The moved region and every region below it take their new paths.
    for (const QString& child : getCatgChilds(*cache, id).split(',', Qt::SkipEmptyParts)) {
        const QString path = NodePath(child);
        if (TCatg* c = getCatg(*cache, child)) c->FPath = path;
        if (!DM->ExecSQL(QString("update %1 set C_CATG_PATH=\"%2\" where I_CATG_ID=%3")
                             .arg(Family.CatgTable, EscapeSQLStr(path), child),
                         false))
            return;
    }
    // The node becomes the last child of the target.
    LoadTreeLevel(ATarget);
    QTreeWidgetItem* holder = moved->parent();
    if (holder) holder->removeChild(moved);
    else TreeView1->takeTopLevelItem(TreeView1->indexOfTopLevelItem(moved));
    bool present = false;
    for (int i = 0; i < ATarget->childCount(); ++i) present = present || CatgNodeId(ATarget->child(i)) == id;
    if (present) delete moved;
    else ATarget->addChild(moved);
    ATarget->setExpanded(true);
}

void TFrmPartner::ShowError(const QString& AText) { MessageBox(this, AText, TMsgCaption::Error, TMsgIcon::Error); }

// --- the two families -----------------------------------------------------------------------

TFrmGfdw::TFrmGfdw(QWidget* parent, bool APicker) : TFrmPartner(SupplierFamily(), parent, APicker) {}

TFrmCustomer::TFrmCustomer(QWidget* parent, bool APicker) : TFrmPartner(CustomerFamily(), parent, APicker) {}

void TFrmCustomer::FormatFloatText(TField& Sender, QString& Text, bool DisplayText) {
    if (Sender.FieldName().compare(QLatin1String("DR"), Qt::CaseInsensitive) == 0 && Sender.AsFloat() > 0) {
        Text = QString::asprintf("%.*f", FormatDRFloat, ConvertDiscountRate(Sender.AsFloat()));
        return;
    }
    TFrmPartner::FormatFloatText(Sender, Text, DisplayText);
}

TFrmGetGfdw::TFrmGetGfdw(QWidget* parent) : TFrmGfdw(parent, true) {}

TFrmGetCustomer::TFrmGetCustomer(QWidget* parent) : TFrmCustomer(parent, true) {}
