/*
 * Adds category editing to a tree list: menu actions, in-place naming, and dropping categories or
 * grid records onto a node. An operation asks CanChangeCategories, or the Administrator check for
 * deleting all records, then writes the database, and only then changes the category cache and the
 * tree nodes. Moving a category is the exception: the cache takes the new parent first so that
 * paths can be built from it, and gets the old parent back when the write fails. FEditingNewNode
 * is shared by the naming steps and tells a typed name from other changes to a node.
 */
#include "masterdata/TCategoryListForm.h"

#include "datamodule/CategoryRoots.h"
#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "datamodule/IsAdministrator.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/NamedAction.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/language/Language.h"
#include "foundation/lists/CategoryTree.h"
#include "masterdata/PartnerStore.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemDelegate>
#include <QDropEvent>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace tcategory_list_form {

void Inform(QWidget* AParent, const QString& AText) {
    MessageBox(AParent, AText, TMsgCaption::Information, TMsgIcon::Information);
}

bool AskSureDelete(QWidget* AParent) {
    // No is passed as the default button, so a delete needs a deliberate Yes.
    return MessageBox(AParent, GetLangString(QStringLiteral("SureDelete")), TMsgCaption::Information,
                      TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace tcategory_list_form

TCategoryListForm::TCategoryListForm(const TCatgActionCaptions& ACaptions, QWidget* parent)
    : TBaseDataFLInputForm(parent) {
    ActionNewNode = NamedAction(this, "ActionNewNode", ACaptions.NewNode);
    ActionNewSubNode = NamedAction(this, "ActionNewSubNode", ACaptions.NewSubNode);
    ActionDeleteNode = NamedAction(this, "ActionDeleteNode", ACaptions.DeleteNode);
    M1 = NamedAction(this, "M1", QStringLiteral("重命名(&M)"));
    ActionDeleteAll = NamedAction(this, "ActionDeleteAll", ACaptions.DeleteAll);
    QMenu* menu = Tree->PopupMenu1;
    // The new entries go in front of what the menu already holds: four node actions, a separator,
    // ActionDeleteAll, a separator, then the old entries. On an empty menu first is null and Qt
    // appends instead, which keeps the same order.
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
    // Expanding or collapsing a category chooses it.
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { TreeView1->setCurrentItem(n); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* n) { TreeView1->setCurrentItem(n); });
    // A name typed into a node is stored; only names the operator typed.
    connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n, int) {
        // Qt emits itemChanged for icons, flags and data as well as for text. Without this guard,
        // loading or decorating nodes would send name updates to the database.
        if (FEditingNewNode) TreeView1Edited(n);
    });
    // Cancelling an edit closes the editor without an itemChanged, so the flag must be dropped
    // here too. The zero timer puts that off until the current event is done, so that a name being
    // committed still finds the flag set.
    connect(TreeView1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        QTimer::singleShot(0, this, [this] { FEditingNewNode = false; });
    });
    Tree->OnDrop = [this](QTreeWidgetItem* ATarget, QDropEvent* AEvent) { OnDrop(ATarget, AEvent); };
}

void TCategoryListForm::ShowCatgError(const QString& AText) {
    MessageBox(this, AText, TMsgCaption::Error, TMsgIcon::Error);
}

void TCategoryListForm::CopyFields(const TDataSet& AFrom, TDataSet& ATo) {
    for (int i = 0; i < AFrom.FieldCount(); ++i) {
        const TField& from = AFrom.Fields(i);
        TField* to = ATo.FindField(from.FieldName());
        if (!to) continue;
        // A null must be written as well: when an existing row is being edited, skipping it would
        // leave the old value standing.
        if (from.IsNull()) to->Clear();
        else to->SetValue(from.Value());
    }
}

bool TCategoryListForm::LocateCached(TDataSet& ASet, const QString& AKeyField, const QString& AKey) {
    return ASet.Locate(AKeyField, {AKey}, tarvik::data::TLocateOptions{true, false});
}

void TCategoryListForm::MergeImportedRows(TDM::TClientDataSet& ACached, const QString& ASelect,
                                          const std::vector<QVariantMap>& AReceived, const QString& AKeyField,
                                          const std::function<bool(const QString&)>& AKnown,
                                          const std::function<void(TDM::TClientDataSet&)>& AReparse) {
    // Collects the imported keys as quoted literals, matching the field name without regard to
    // case. Keys A1 and B2 end as in ("A1","B2"); with no key the list would be empty and the
    // statement invalid, hence the return below.
    QStringList keys;
    for (const QVariantMap& row : AReceived)
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it.key().compare(AKeyField, Qt::CaseInsensitive) == 0 && !it.value().toString().isEmpty())
                keys << "\"" + EscapeSQLStr(it.value().toString()) + "\"";
    if (keys.isEmpty()) return;
    try {
        const auto rows = DM->DataFrom(QStringLiteral("%1 where %2 in (%3)").arg(ASelect, AKeyField, keys.join(',')));
        // The order, filter hook and filter state are noted before the set is touched and put back
        // after the loop. Filtering is off meanwhile, so rows the list currently hides take part
        // in the merge.
        const QString index = ACached.IndexName();
        const auto filter = ACached.OnFilterRecord;
        const bool filtered = ACached.Filtered();
        ACached.DisableControls();
        // The destructor turns the controls back on however the block is left, including by an
        // exception, and does so before the handler shows the error.
        struct TRestore {
            TDM::TClientDataSet& Set;
            ~TRestore() { Set.EnableControls(); }
        } restore{ACached};
        ACached.SetFiltered(false);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const QString key = rows->FieldByName(AKeyField).AsString();
            // Both tests must hold to replace a row: a key the record cache knows but the cached
            // set lacks is appended, since there is no row to edit.
            if (AKnown(key) && LocateCached(ACached, AKeyField, key)) ACached.Edit();
            else ACached.Append();
            CopyFields(*rows, ACached);
            if (TField* title = ACached.FindField(QStringLiteral("_name"))) title->Clear();
            // Runs before Post, while the cursor is still on the row just filled, because AReparse
            // reads the current row.
            AReparse(ACached);
            ACached.Post();
        }
        ACached.SetIndexName(index);
        ACached.OnFilterRecord = filter;
        ACached.SetFiltered(filtered);
    } catch (const std::exception& e) {
        ShowCatgError(DM->ShowDbError(e));
    }
}

void TCategoryListForm::UpdateNodeActions() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    // A top-level node has no parent to hold a sibling, so it offers only a sub-category. Deleting
    // is offered for nodes without child nodes; ActionDeleteNodeExecute makes the stricter checks
    // against the database.
    ActionNewNode->setEnabled(node && node->parent());
    ActionNewSubNode->setEnabled(node != nullptr);
    ActionDeleteNode->setEnabled(node && node->childCount() == 0);
    ActionDeleteAll->setEnabled(node && node != TreeView1->topLevelItem(0) && IsAdministrator(CurrentUser.UserName));
}

void TCategoryListForm::RefreshTree() {
    TBaseDataFLInputForm::RefreshTree();
    if (TreeView1->topLevelItemCount() > 0 || !DM || CatgTable().isEmpty()) return;
    // The message names the table unless a database error gives a better reason. It is shown only
    // if the tree is still empty after the attempt to add the root and reload.
    QString reason = CatgTable();
    try {
        if (AddMissingCatgRoot(DM->dmglobal, CatgTable())) TBaseDataFLInputForm::RefreshTree();
    } catch (const std::exception& e) {
        reason = DM->ShowDbError(e);
    }
    if (TreeView1->topLevelItemCount() == 0)
        ShowCatgError(FormatLangText(GetLangString(QStringLiteral("CatgRootMissing")), {CatgRootName(CatgTable()), reason}));
}

// The path of a category as the cache builds it: the ids from the top down, "/1/3/7/".
QString TCategoryListForm::NodePath(const QString& AId) {
    const TCatgCache* cache = CatgCacheOf(*DM, CatgTable());
    const QString parents = cache ? getCatgParents(*cache, AId) : QString();
    // The cache lists the ids separated by commas: "1,3,7" becomes "/1/3/7/", with a slash at both
    // ends.
    return QStringLiteral("/") + parents.split(',', Qt::SkipEmptyParts).join('/') + QStringLiteral("/");
}

void TCategoryListForm::ActionNewNodeExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return tcategory_list_form::Inform(this, GetLangString(QStringLiteral("PlsSelectClassBeforAdd")));
    // A sibling is a child of the same parent, so the parent is selected and the sub-category
    // action does the work. The right is asked before the selection moves, so a refusal leaves the
    // chosen node as it was.
    if (!node->parent() || !CanChangeCategories(TCatgChange::Structure)) return;
    TreeView1->setCurrentItem(node->parent());
    ActionNewSubNodeExecute();
}

void TCategoryListForm::ActionNewSubNodeExecute() {
    QTreeWidgetItem* parent = TreeView1->currentItem();
    if (!parent) return tcategory_list_form::Inform(this, GetLangString(QStringLiteral("PlsSelectClassBeforAdd")));
    if (!CanChangeCategories(TCatgChange::Structure)) return;
    const QString pid = CatgNodeId(parent);
    try {
        // The category is stored with an empty name first, because its id is needed for the node
        // and for the later rename. Cancelling the editor therefore does not remove it.
        const QString id = AddChildCatg(*DM, CatgTable(), pid, QString());
        if (TCatgCache* cache = CatgCacheOf(*DM, CatgTable())) updCatgInCache(*cache, id, pid, QString());
        // The parent's children are loaded before the new one joins them.
        LoadTreeLevel(parent);
        QTreeWidgetItem* item = nullptr;
        // Loading the level may already have built the node from the updated cache. Looking for
        // the id first avoids showing the category twice.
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
        // Set only after the node's data, icon and flags are in place, since each of those emits
        // itemChanged and would be taken for a typed name.
        FEditingNewNode = true;
        TreeView1->editItem(item);
    } catch (const std::exception& e) {
        ShowCatgError(DM->ShowDbError(e));
    }
}

void TCategoryListForm::M1Click() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || !CanChangeCategories(TCatgChange::Rename)) return;
    // The flags change before FEditingNewNode is set; the other way round, their itemChanged would
    // store the old name and end the edit before it began.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    FEditingNewNode = true;
    TreeView1->editItem(node);
}

void TCategoryListForm::TreeView1Edited(QTreeWidgetItem* ANode) {
    FEditingNewNode = false;
    const QString id = CatgNodeId(ANode);
    if (id.isEmpty()) return;
    const QString name = ANode->text(0);
    // The typed name is escaped for the quoted literal. The cache entry is renamed only after the
    // update succeeds and keeps its parent, which updCatgInCache takes along with the name.
    if (DM->ExecSQL(QString("update %1 set C_CATG_NAME=\"%2\" where I_CATG_ID=%3")
                        .arg(CatgTable(), EscapeSQLStr(name), id),
                    false)) {
        TCatgCache* cache = CatgCacheOf(*DM, CatgTable());
        if (TCatg* c = cache ? getCatg(*cache, id) : nullptr) updCatgInCache(*cache, id, c->FPid, name);
    }
}

void TCategoryListForm::ActionDeleteNodeExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return tcategory_list_form::Inform(this, GetLangString(QStringLiteral("PlsSelectNodeBeforDelete")));
    if (!CanChangeCategories(TCatgChange::Structure)) return;
    if (node->childCount() > 0) return tcategory_list_form::Inform(this, GetLangString(QStringLiteral("HasChildClass")));
    if (node == TreeView1->topLevelItem(0)) return tcategory_list_form::Inform(this, GetLangString(QStringLiteral("RootCannotBeDelete")));
    if (!tcategory_list_form::AskSureDelete(this)) return;
    const QString id = CatgNodeId(node);
    // A count that cannot be read is no answer: the category stays.
    QString error;
    // The tree may not have loaded this category's children, so the table itself is counted, and
    // after it the table of records. Either count above zero refuses the delete.
    const std::optional<quint32> children = DM->CheckedRecCount(CatgTable(), "I_CATG_PID=" + id, error);
    if (!children) return ShowCatgError(error);
    if (*children != 0) return tcategory_list_form::Inform(this, GetLangString(QStringLiteral("HasChildClass")));
    const std::optional<quint32> items = DM->CheckedRecCount(CatgItemTable(), "I_CATG_ID=" + id, error);
    if (!items) return ShowCatgError(error);
    if (*items != 0) return tcategory_list_form::Inform(this, GetLangString(CatgInUseKey()));
    if (!DM->ExecSQL(QString("delete from %1 where I_CATG_ID=%2").arg(CatgTable(), id), false)) return;
    if (TCatgCache* cache = CatgCacheOf(*DM, CatgTable())) delCatgInCache(*cache, id);
    delete node;
}

void TCategoryListForm::ActionDeleteAllExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || node == TreeView1->topLevelItem(0) || !CheckRight(IsAdministrator(CurrentUser.UserName))) return;
    if (!tcategory_list_form::AskSureDelete(this)) return;
    QStringList files;
    QString error;
    // The service files go only after the records are gone from the database: a refused or failed
    // delete returns here with the files untouched. DoSearch then renews the list.
    if (!DeleteCategoryRecords(CatgNodeId(node), files, error)) return ShowCatgError(error);
    DeleteServiceFiles(files);
    DoSearch();
}

void TCategoryListForm::OnDrop(QTreeWidgetItem* ATarget, QDropEvent* AEvent) {
    if (!ATarget) return;
    // The drag source decides the meaning: from a grid it is the current record, otherwise the
    // tree's current category, which must pass CatgDropAllowed. A drop that is not allowed is left
    // unaccepted.
    const bool records = qobject_cast<TDBGridH*>(AEvent->source()) != nullptr;
    if (!records && !CatgDropAllowed(TreeView1->currentItem(), ATarget)) return;
    AEvent->acceptProposedAction();
    TreeView1DragDrop(ATarget, records);
}

void TCategoryListForm::TreeView1DragDrop(QTreeWidgetItem* ATarget, bool ARecords) {
    if (!CanChangeCategories(ARecords ? TCatgChange::MoveRecord : TCatgChange::MoveCategory)) return;
    const QString target = CatgNodeId(ATarget);
    if (target.isEmpty()) return;
    if (ARecords) {
        TDataSet* ds = DataSource1();
        if (!ds || !ds->Active() || ds->IsEmpty()) return;
        // The snapshot is taken before Edit and the new category, so FOldValue holds the row as it
        // was when PostRecord writes the update.
        DM->DataSetToHasMap(*ds, FOldValue);
        ds->Edit();
        ds->FieldByName(QStringLiteral("I_CATG_ID")).SetValue(target.toLongLong());
        if (PostRecord(CatgItemTable(), CatgItemKeyField())) RecordMovedToCategory();
        return;
    }
    QTreeWidgetItem* moved = TreeView1->currentItem();
    const QString id = CatgNodeId(moved);
    TCatgCache* cache = CatgCacheOf(*DM, CatgTable());
    const TCatg* entry = cache ? getCatg(*cache, id) : nullptr;
    if (id.isEmpty() || !entry || !CatgDropAllowed(moved, ATarget)) return;
    // Copies are taken because entry points into the cache, which the next call changes; the old
    // parent is needed to undo it.
    const QString oldParent = entry->FPid, name = entry->FName;
    // The cache takes the new parent to build the paths of the moved category and of every
    // category below it; they are written with the move, or the cache goes back.
    updCatgInCache(*cache, id, target, name);
    // One statement sets the parent, then one per category sets its path. Moving 7, with child 9,
    // from "/1/3/" to 5 under 1 gives "/1/5/7/" and "/1/5/7/9/". They are sent together in a
    // single call.
    QStringList statements{QString("update %1 set I_CATG_PID=%2 where I_CATG_ID=%3").arg(CatgTable(), target, id)};
    std::vector<std::pair<QString, QString>> paths;
    for (const QString& child : getCatgChilds(*cache, id).split(',', Qt::SkipEmptyParts)) {
        paths.emplace_back(child, NodePath(child));
        statements << QString("update %1 set C_CATG_PATH=\"%2\" where I_CATG_ID=%3")
                          .arg(CatgTable(), EscapeSQLStr(paths.back().second), child);
    }
    if (!DM->ExecSQL(statements.join(';'), false)) {
        updCatgInCache(*cache, id, oldParent, name);
        return;
    }
    // The target's children are loaded first (which may read the cache again), then the
    // cache takes the move as written.
    LoadTreeLevel(ATarget);
    cache = CatgCacheOf(*DM, CatgTable());
    if (!cache) return;
    updCatgInCache(*cache, id, target, name);
    for (const auto& [child, path] : paths)
        if (TCatg* c = getCatg(*cache, child)) c->FPath = path;
    // The node becomes the last child of the target.
    QTreeWidgetItem* holder = moved->parent();
    if (holder) holder->removeChild(moved);
    else TreeView1->takeTopLevelItem(TreeView1->indexOfTopLevelItem(moved));
    // If the target's level was loaded just now from the cache, it may already show the moved
    // category. The old node is then deleted, otherwise it is attached, so the id appears once.
    bool present = false;
    for (int i = 0; i < ATarget->childCount(); ++i) present = present || CatgNodeId(ATarget->child(i)) == id;
    if (present) delete moved;
    else ATarget->addChild(moved);
    ATarget->setExpanded(true);
}
