/*
 * Keeps warehouses (table kfm) in a tree and storage positions (table hw) in a grid filtered by
 * the current tree node. Both work on the data module's cached sets: a change opens the row, runs
 * a modal dialog on it, writes it to the database, then renews the cache entries and calls
 * PlacesChanged. A tree node with a parent is a warehouse and carries its code in Qt::UserRole;
 * the top node is the company. RefreshTree must have built that top node before warehouses can be
 * added. Positions go through the list base's pending change and PostRecord, while warehouse rows
 * are written directly with the insert, update and delete helpers.
 */
#include "masterdata/TFrmkfhw.h"

#include "datamodule/DM.h"
#include "datamodule/PlacesChanged.h"
#include "datamodule/RecUSER.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/SqlValue.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/language/Language.h"
#include "masterdata/MasterTreeLists.h"
#include "masterdata/PositionUsage.h"
#include "masterdata/TFrmHwInput.h"
#include "masterdata/TFrmKfInput.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QToolButton>
#include <QTreeWidget>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace tfrmkfhw {

// Handed to AddCompanyRoot as the root's data. The root is recognised by its missing parent and
// not by this text, so a warehouse whose code is N/A is not taken for it.
constexpr auto kRootData = "N/A";

void Inform(QWidget* parent, const QString& AText) {
    MessageBox(parent, AText, TMsgCaption::Information, TMsgIcon::Information);
}

// Without a data module there is nothing to translate the database error, so the exception's own
// text is shown, read as UTF-8.
void ShowError(QWidget* parent, const std::exception& e) {
    MessageBox(parent, DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what()), TMsgCaption::Error, TMsgIcon::Error);
}

// Code 01 with name Main gives [01]Main. The caption is for display only; the code is read back
// from the node's data.
QString WarehouseCaption(const QString& ACode, const QString& AName) { return "[" + ACode + "]" + AName; }

} // namespace tfrmkfhw

TFrmkfhw::TFrmkfhw(QWidget* parent) : TBaseDataFLInputForm(parent) {
    setObjectName(QStringLiteral("Frmkfhw"));
    setWindowTitle(QStringLiteral("库房及货位信息"));
    // The sets are loaded before the grid is attached to the positions. With no data module the
    // form still opens, just without a data source from here.
    if (DM) {
        DM->LoadWarehouse(false);
        DM->LoadPosition(false);
        SetDataSource(&DM->PositionCDataSet);
    }
    // Positions change only through the dialog; the grid counts as editable for the write right.
    SetGridReadOnly(CurrentUser.WarehouseMaintenance == 0);
    HideListPrinting(*this);
    btnContainChild->hide();
    NewWarehouse = AddTreeAction(*this, "NewWarehouse", QStringLiteral("增加库房"));
    EditWarehouse = AddTreeAction(*this, "EditWarehouse", QStringLiteral("修改库房/公司"));
    DelWarehouse = AddTreeAction(*this, "DelWarehouse", QStringLiteral("删除库房"));
    connect(NewWarehouse, &QAction::triggered, this, &TFrmkfhw::NewWarehouseExecute);
    connect(EditWarehouse, &QAction::triggered, this, &TFrmkfhw::EditWarehouseExecute);
    connect(DelWarehouse, &QAction::triggered, this, &TFrmkfhw::DelWarehouseExecute);
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TFrmkfhw::DelWarehouseUpdate);
    // Goes through the action instead of calling the method, so a double click does nothing while
    // the action is disabled.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { EditWarehouse->trigger(); });
    // Expanding or collapsing a node also makes it current, because the position filter and the
    // commands read currentItem.
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { TreeView1->setCurrentItem(n); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* n) { TreeView1->setCurrentItem(n); });
    // Stays off until FormShow.
    NewWarehouse->setEnabled(false);
    // No selection change has been signalled yet, so the delete action's state is set once by
    // hand; with no current node it is disabled.
    DelWarehouseUpdate();
    FormCreate();
}

std::vector<TListColumn> TFrmkfhw::ListColumns() const {
    const QString s = QStringLiteral("Frmkfhw");
    return {{QStringLiteral("PositionCode"), ListColumnTitle(s, 0, QStringLiteral("货位代码")), 100},
            {QStringLiteral("PositionName"), ListColumnTitle(s, 1, QStringLiteral("货位名称")), 160},
            {QStringLiteral("Address"), ListColumnTitle(s, 2, QStringLiteral("位置")), 200},
            {QStringLiteral("PriceMode"), ListColumnTitle(s, 3, QStringLiteral("计价方式")), 180}};
}

void TFrmkfhw::FormShow() {
    TBaseDataFLInputForm::FormShow();
    // From here on the action does not depend on the selection: a new warehouse goes under the
    // root whichever node is current.
    NewWarehouse->setEnabled(true);
}

QString TFrmkfhw::SelectedWarehouse() const {
    QTreeWidgetItem* node = TreeView1->currentItem();
    return node && node->parent() ? node->data(0, Qt::UserRole).toString() : QString();
}

// Appends the node as the root's last child, which also gives the tree ownership of it. The root
// must exist: with a null parent the node would belong to no tree.
QTreeWidgetItem* TFrmkfhw::AddWarehouseNode(const QString& ACode, const QString& AName) {
    QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    auto* node = new QTreeWidgetItem(root);
    node->setText(0, tfrmkfhw::WarehouseCaption(ACode, AName));
    node->setData(0, Qt::UserRole, ACode);
    node->setIcon(0, Tree->FolderClose);
    return node;
}

// Rebuilds the whole tree from freshly loaded warehouses. Node pointers held from before are
// invalid afterwards, and the earlier selection is not restored.
void TFrmkfhw::RefreshTree() {
    if (!DM) return;
    DM->LoadWarehouse(true);
    // Painting is held back while the tree is emptied and filled, and must be switched on again
    // below.
    TreeView1->setUpdatesEnabled(false);
    TreeView1->clear();
    QTreeWidgetItem* root = AddCompanyRoot(TreeView1, QLatin1String(tfrmkfhw::kRootData));
    tarvik::data::TDataSet& ws = DM->WarehouseCDataSet;
    for (int r = 0; r < ws.RecordCount(); ++r) {
        // Makes FieldByName read record r during this pass of the loop.
        const tarvik::data::TDataSet::TRecordScope scope(ws, r);
        AddWarehouseNode(ws.FieldByName(QStringLiteral("WarehouseCode")).AsString(),
                         ws.FieldByName(QStringLiteral("WarehouseName")).AsString());
    }
    TreeView1->setUpdatesEnabled(true);
    // The root becomes current only after the tree is filled. CategoryAcceptRecord refuses every
    // position at the root, so the grid shows none until a warehouse is chosen.
    TreeView1->setCurrentItem(root);
    root->setExpanded(true);
}

// Positions are read again before the base searches, so that the search and the filter work on
// current rows.
void TFrmkfhw::DoSearch() {
    if (DM) DM->LoadPosition(true);
    TBaseDataFLInputForm::DoSearch();
    ShowOnlyColumns(*this, {QStringLiteral("PositionCode"), QStringLiteral("PositionName"), QStringLiteral("Address"),
                            QStringLiteral("PriceMode")});
    if (TDBGridColumn* c = DBGrid1->ToColumn(QStringLiteral("PriceMode"))) c->SetAlignment(taRightJustify);
}

void TFrmkfhw::HookFieldEvents(TDataSet& ADataSet) {
    // The base hooks its handlers first, so the PriceMode handler set below is the one that
    // remains.
    TBaseDataFLInputForm::HookFieldEvents(ADataSet);
    if (TField* f = ADataSet.FindField(QStringLiteral("PriceMode")))
        f->OnGetText = [this](TField& s, QString& t, bool d) { Query1PriceModeGetText(s, t, d); };
}

// Turns the stored number into a translated costing method: 0 reads the key FIFO, 3 reads MWA, 4
// reads PP. Null becomes -1 and, like a number outside 0 to 4, gives an empty text. The range
// check guards the array index, so both change together when a method is added.
void TFrmkfhw::Query1PriceModeGetText(TField& Sender, QString& Text, bool) {
    static const char* const keys[] = {"FIFO", "LIFO", "WA", "MWA", "PP"};
    const qint64 v = Sender.IsNull() ? -1 : Sender.AsInteger();
    Text = v >= 0 && v <= 4 ? GetLangString(QLatin1String(keys[v])) : QString();
}

// The root counts as a filter too; it is CategoryAcceptRecord that then refuses all positions.
// Only a tree without a current node leaves the grid unfiltered by warehouse.
bool TFrmkfhw::IsCategoryFilterActive() { return TreeView1->currentItem() != nullptr; }

void TFrmkfhw::CategoryAcceptRecord(TDataSet& DataSet, bool& Accept) {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || !node->parent()) {
        Accept = false;
        return;
    }
    // The comparison is exact, including case. A set without this field accepts no row.
    const TField* f = DataSet.FindField(QStringLiteral("warehousecode"));
    Accept = f && f->AsString() == FCatgKey;
}

void TFrmkfhw::DelWarehouseUpdate() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    // The company root can't be deleted; only nodes below it enable the action.
    DelWarehouse->setEnabled(node && node->parent());
}

// --- warehouses ------------------------------------------------------------------------

void TFrmkfhw::NewWarehouseExecute() {
    if (!DM) return;
    tarvik::data::TDataSet& ws = DM->WarehouseCDataSet;
    // A fresh warehouse on a fresh row until the operator cancels.
    while (CheckRight(CurrentUser.WarehouseMaintenance != 0)) {
        try {
            // The proposed code is built to the column's length, and is asked for again on each
            // pass of the loop.
            const int width = DM->GetFieldLength(QStringLiteral("kfm"), QStringLiteral("WarehouseCode"));
            const QString code = DM->GetNewNO(QStringLiteral("kfm"), QStringLiteral("WarehouseCode"), width, QString());
            ws.Append();
            ws.FieldByName(QStringLiteral("WarehouseCode")).SetAsString(code);
            ws.FieldByName(QStringLiteral("block")).SetAsInteger(0);
            TFrmKfInput dialog(this, ws);
            // Cancelling the dialog is the normal way out of the loop; the appended row is dropped
            // with it.
            if (dialog.exec() != QDialog::Accepted) {
                ws.Cancel();
                return;
            }
            // The database is written first and the cached row posted only after that succeeds, so
            // the set never keeps a warehouse the database refused. A refusal drops the row and
            // starts again with a fresh one, without the values just typed.
            if (!InsertRecordSQL(ws, QStringLiteral("kfm"), QString())) {
                ws.Cancel();
                continue;
            }
            ws.Post();
            DM->OnParseWarehouseRecord(DM->WarehouseCDataSet);
            QTreeWidgetItem* node = AddWarehouseNode(ws.FieldByName(QStringLiteral("WarehouseCode")).AsString(),
                                                     ws.FieldByName(QStringLiteral("WarehouseName")).AsString());
            TreeView1->setCurrentItem(node);
            PlacesChanged();
        } catch (const std::exception& e) {
            // The exception may come before Append or after Post, when the set is in Browse and
            // has nothing to cancel.
            if (ws.State() != tarvik::data::TDataSetState::Browse) ws.Cancel();
            tfrmkfhw::ShowError(this, e);
            return;
        }
    }
}

void TFrmkfhw::EditWarehouseExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || !DM) return;
    // The root is the company itself: it has its own editor, which is handed the right instead of
    // being checked here.
    if (!node->parent()) {
        EditOurCompany(this, CurrentUser.WarehouseMaintenance != 0, node);
        return;
    }
    if (!CheckRight(CurrentUser.WarehouseMaintenance != 0)) return;
    tarvik::data::TDataSet& ws = DM->WarehouseCDataSet;
    const QString oldCode = node->data(0, Qt::UserRole).toString();
    try {
        // Puts the set on the node's warehouse. If the row is no longer in the set, the command
        // ends silently.
        if (!ws.Locate(QStringLiteral("warehousecode"), {oldCode})) return;
        // The values are taken before Edit, because UpdateRecordSQL needs the row as it was to
        // compare with the row as edited.
        DM->DataSetToHasMap(ws, FOldWarehouseValue);
        ws.Edit();
        TFrmKfInput dialog(this, ws);
        // The dialog works on the live row, so the original code is given to it separately.
        dialog.FSaveWarehouseCode = oldCode;
        if (dialog.exec() != QDialog::Accepted) {
            ws.Cancel();
            return;
        }
        if (!UpdateRecordSQL(ws, QStringLiteral("kfm"), QStringLiteral("WarehouseCode"), QString(),
                             FOldWarehouseValue)) {
            ws.Cancel();
            return;
        }
        // Emptied between the database update and Post, so the cached row does not keep the value
        // from before the edit.
        ws.FieldByName(QStringLiteral("_name")).Clear();
        ws.Post();
        // The entries under the old code would still answer for a warehouse that is gone.
        DM->WCache.Remove(oldCode.toUpper());
        DM->WCache.Remove(oldCode.toUpper() + "_BLOCK");
        // Must follow the removals: when the code was not changed, removing afterwards would throw
        // out the entries just rebuilt.
        DM->OnParseWarehouseRecord(DM->WarehouseCDataSet);
        const QString code = ws.FieldByName(QStringLiteral("WarehouseCode")).AsString();
        node->setText(0, tfrmkfhw::WarehouseCaption(code, ws.FieldByName(QStringLiteral("WarehouseName")).AsString()));
        // Deleting and adding positions read the code from the node, so its data must follow a
        // changed code as well as its caption.
        node->setData(0, Qt::UserRole, code);
        PlacesChanged();
    } catch (const std::exception& e) {
        if (ws.State() != tarvik::data::TDataSetState::Browse) ws.Cancel();
        tfrmkfhw::ShowError(this, e);
    }
}

void TFrmkfhw::DelWarehouseExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!DM || !node || !node->parent()) return;
    if (!CheckRight(CurrentUser.WarehouseMaintenance != 0)) return;
    tarvik::data::TDataSet& ws = DM->WarehouseCDataSet;
    if (ws.IsEmpty()) return;
    const QString code = node->data(0, Qt::UserRole).toString();
    try {
        // The database decides, not the grid: the keyword or a filter may hide positions that
        // would be left without their warehouse.
        if (CountRows(QStringLiteral("hw"), "WarehouseCode=" + QuotedSQLStr(code)) > 0) {
            tfrmkfhw::Inform(this, GetLangString(QStringLiteral("delhwfirst")));
            return;
        }
        // No is the default button, so a hasty Enter deletes nothing.
        if (MessageBox(this, GetLangString(QStringLiteral("SureDelete")), TMsgCaption::Information, TMsgIcon::Question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        // The database row goes first. If that fails, the cached set, the cache entries and the
        // tree are left as they were.
        if (!DeleteRecordSQL(QStringLiteral("kfm"), QStringLiteral("warehousecode"), code, QString(), QString())) return;
        if (ws.Locate(QStringLiteral("warehousecode"), {code})) ws.Delete();
        DM->WCache.Remove(code.toUpper());
        DM->WCache.Remove(code.toUpper() + "_BLOCK");
        // Deleting the item takes it out of the tree and moves the selection; node must not be
        // used after this.
        delete node;
        PlacesChanged();
    } catch (const std::exception& e) {
        tfrmkfhw::ShowError(this, e);
    }
}

// --- positions -------------------------------------------------------------------------

void TFrmkfhw::RemovePositionKeys(const QString& AWarehouseCode, const QString& APositionCode) {
    // Warehouse a1 with position 01 is cached under A1/01, A1/01_BLOCK and A1/01_PRICEMODE. All
    // three go together, or a renamed or deleted position would still answer for its block or
    // price mode.
    const QString key = (AWarehouseCode + "/" + APositionCode).toUpper();
    DM->PCache.Remove(key);
    DM->PCache.Remove(key + "_BLOCK");
    DM->PCache.Remove(key + "_PRICEMODE");
}

bool TFrmkfhw::WarehouseForPositions(QString& ACode) {
    QTreeWidgetItem* node = TreeView1->currentItem();
    // No current node gives false without a message. ACode is written only when the result is
    // true.
    if (!node) return false;
    if (!node->parent()) {
        tfrmkfhw::Inform(this, GetLangString(QStringLiteral("plsselwarehouse")));
        return false;
    }
    ACode = node->data(0, Qt::UserRole).toString();
    return true;
}

bool TFrmkfhw::Action_NewExecute() {
    if (!TBaseDataFLInputForm::Action_NewExecute() || !DM) return false;
    if (!CheckRight(CurrentUser.WarehouseMaintenance != 0)) return false;
    QString warehouse;
    if (!WarehouseForPositions(warehouse)) return false;
    tarvik::data::TDataSet& ps = DM->PositionCDataSet;
    for (;;) {
        try {
            // Numbers are proposed within the chosen warehouse, so the same position code can
            // occur in several warehouses.
            const QString code = DM->GetNewSubNO(QStringLiteral("hw"), QStringLiteral("WarehouseCode"),
                                                 QStringLiteral("PositionCode"), warehouse);
            ps.Append();
            ps.FieldByName(QStringLiteral("WarehouseCode")).SetAsString(warehouse);
            ps.FieldByName(QStringLiteral("PositionCode")).SetAsString(code);
            // New positions start with 3, which Query1PriceModeGetText shows as MWA.
            ps.FieldByName(QStringLiteral("PriceMode")).SetAsInteger(3);
            ps.FieldByName(QStringLiteral("block")).SetAsInteger(0);
            TFrmHwInput dialog(this, ps);
            if (dialog.exec() != QDialog::Accepted) {
                ps.Cancel();
                // Cancelling ends the series of new positions and counts as a normal finish,
                // unlike the refusals and errors that return false.
                return true;
            }
            // A false result skips the cache step, and the loop goes on to propose another
            // position.
            if (PostRecord(QStringLiteral("hw"))) {
                DM->OnParsePositionRecord(DM->PositionCDataSet);
                PlacesChanged();
            }
        } catch (const std::exception& e) {
            if (ps.State() != tarvik::data::TDataSetState::Browse) ps.Cancel();
            tfrmkfhw::ShowError(this, e);
            return false;
        }
    }
}

bool TFrmkfhw::Action_EditExecute() {
    if (!TBaseDataFLInputForm::Action_EditExecute() || !DM) return false;
    tarvik::data::TDataSet& ps = DM->PositionCDataSet;
    // Both codes come from the saved old values, since the row's own may be changed in the dialog
    // and the old cache keys are needed afterwards.
    const QString warehouse = FOldValue.Get(QStringLiteral("WarehouseCode")).toString();
    const QString oldCode = FOldValue.Get(QStringLiteral("PositionCode")).toString();
    try {
        ps.Edit();
        TFrmHwInput dialog(this, ps);
        dialog.FSavePositionNO = oldCode;
        if (dialog.exec() != QDialog::Accepted) {
            ps.Cancel();
            return false;
        }
        ps.FieldByName(QStringLiteral("_name")).Clear();
        if (!PostRecord(QStringLiteral("hw"), QStringLiteral("WarehouseCode"), QString(), QStringLiteral("PositionCode")))
            return false;
        // The old keys go before the row is parsed again; the other way round, an edit that keeps
        // the code would lose its new entries.
        RemovePositionKeys(warehouse, oldCode);
        DM->OnParsePositionRecord(DM->PositionCDataSet);
        PlacesChanged();
        return true;
    } catch (const std::exception& e) {
        if (ps.State() != tarvik::data::TDataSetState::Browse) ps.Cancel();
        tfrmkfhw::ShowError(this, e);
        return false;
    }
}

bool TFrmkfhw::Action_DeleteExecute() {
    TDataSet* ds = DataSource1();
    if (!DM || !ds || !ds->Active() || ds->IsEmpty()) return false;
    if (!CheckRight(CurrentUser.WarehouseMaintenance != 0)) return false;
    // Read before the base method starts the delete, after which the row can no longer be relied
    // on for its codes.
    const QString warehouse = ds->FieldByName(QStringLiteral("WarehouseCode")).AsString();
    const QString code = ds->FieldByName(QStringLiteral("PositionCode")).AsString();
    if (!TBaseDataFLInputForm::Action_DeleteExecute()) return false;
    try {
        if (!code.trimmed().isEmpty()) {
            // The delete is still pending here, so a position in use is kept by
            // CancelPendingDelete before the message names where it is used. A blank code skips
            // this check.
            const QString usedIn = PositionUsedIn(DM->dmglobal, warehouse, code);
            if (!usedIn.isEmpty()) {
                CancelPendingDelete();
                tfrmkfhw::Inform(this, FormatLangText(GetLangString(QStringLiteral("DeleteTigerError")), {GetLangString(usedIn)}));
                return false;
            }
        }
        if (!PostRecord(QStringLiteral("hw"), QStringLiteral("WarehouseCode"), warehouse, QStringLiteral("PositionCode"),
                        code))
            return false;
        RemovePositionKeys(warehouse, code);
        PlacesChanged();
        return true;
    } catch (const std::exception& e) {
        CancelPendingDelete();
        tfrmkfhw::ShowError(this, e);
        return false;
    }
}

bool TFrmkfhw::Action_ImportExecute() {
    if (!TBaseDataFLInputForm::Action_ImportExecute()) return false;
    if (!CheckRight(CurrentUser.WarehouseMaintenance != 0)) return false;
    QString warehouse;
    if (!WarehouseForPositions(warehouse)) return false;
    // Every imported row is given the chosen warehouse. PositionCode is passed as the key column
    // and _name is kept out of the import.
    ImportFromExcel(QStringLiteral("hw"), {{QStringLiteral("WarehouseCode"), warehouse}},
                    {QStringLiteral("_name")}, {QStringLiteral("PositionCode")});
    // The import goes to the table, so the positions are read again to bring the new rows into the
    // grid.
    DoSearch();
    return true;
}
