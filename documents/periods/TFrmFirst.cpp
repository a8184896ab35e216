/*
 * Lists the opening stock by warehouse and position and lets the operator enter quantities, prices
 * and amounts in the grid. The tree's choice filters the rows; cell editors, date control and
 * quantity dialog post into Query1, whose AfterPost refreshes the totals and queues a save.
 * SavePending is the one way from the pending changes to the database: timer, focus change,
 * search, import and closing all go through it to ApplyOpeningStock. FSaving, FSaveQueued and
 * FAppending keep these paths from running into one another. FBooksOpened ends all entry: once it
 * is set, the window is read-only.
 */
#include "documents/periods/TFrmFirst.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "datamodule/IsAdministrator.h"
#include "datamodule/PlacesChanged.h"
#include "datamodule/RecUSER.h"
#include "documents/periods/PeriodRowWriters.h"
#include "documents/periods/TDataCellEditing.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "foundation/lists/CategoryTree.h"
#include "foundation/lists/DataExchange.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/MasterTreeLists.h"
#include "platform/data/DataSetError.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyQuery.h"
#include "foundation/common/SqlText.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using tarvik::data::TDataSetState;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

const QString kSection = QStringLiteral("FrmFirst");
const QColor kShade(0xEC, 0xEC, 0xEC);

struct TColumnDesc {
    const char* Field;
    const char* Title;
    int Width;
};
// The first ten come from the tree position and the goods and are read-only.
const TColumnDesc kColumns[] = {
    {"WarehouseCode", "库房", 110},  {"PositionCode", "货位", 110},   {"PartNumber", "物资代码", 100},
    {"Name", "名称", 140},           {"Specification", "规格", 100},  {"description1", "型号1", 80},
    {"description2", "型号2", 80},   {"description3", "型号3", 80},  {"ProducingArea", "产地", 80},
    {"Unit", "单位", 50},            {"UnitPrice", "单价", 80},       {"OriginalQuantity", "期初数量", 90},
    {"OriginalAmount", "期初金额", 90}, {"lotNO", "批次号", 100},     {"ProductionDate", "生产日期", 100},
};
// Columns 0 to 9, up to Unit, are locked by position in kColumns; UnitPrice at index 10 is the
// first open one. Moving or inserting a column before it needs this number changed too.
constexpr int kDescriptiveColumns = 10;

bool Is(const QString& AName, const char* AField) { return AName.compare(QLatin1String(AField), Qt::CaseInsensitive) == 0; }

// Takes the part before the first " - ": "W01 - Main" gives "W01". A title without the separator
// is returned whole.
QString CodeOfTitle(const QString& ATitle) { return ATitle.section(QStringLiteral(" - "), 0, 0); }

void Inform(QWidget* parent, const QString& AKey) {
    MessageBox(parent, GetLangString(AKey), TMsgCaption::Information, TMsgIcon::Information);
}

// Without the data module the exception's own text is shown, read as UTF-8.
void ShowError(QWidget* parent, const std::exception& e) {
    MessageBox(parent, DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what()), TMsgCaption::Error, TMsgIcon::Error);
}

} // namespace

// Builds the controls first, then hooks the grid helpers and the events of Query1 to this form.
// The callbacks capture this, which is why the destructor has to undo them.
TFrmFirst::TFrmFirst(QWidget* parent) : TBaseDataFLInputForm(parent) {
    setObjectName(QStringLiteral("FrmFirst"));
    setWindowTitle(QStringLiteral("期初库存"));
    btnContainChild->hide();
    HideListPrinting(*this);
    // Rows are changed in the grid itself; there is no edit dialog.
    BtnEdit->hide();

    ActionDeleteAll = new QAction(QStringLiteral("删除此库房货位下的所有物品"), this);
    ActionDeleteAll->setObjectName(QStringLiteral("ActionDeleteAll"));
    Tree->PopupMenu1->addSeparator();
    Tree->PopupMenu1->addAction(ActionDeleteAll);
    connect(ActionDeleteAll, &QAction::triggered, this, &TFrmFirst::ActionDeleteAllExecute);
    // The action's state depends on the tree node, the user and the books, so it is worked out
    // anew when the menu opens and when another node becomes current.
    connect(Tree->PopupMenu1, &QMenu::aboutToShow, this, &TFrmFirst::ActionDeleteAllUpdate);
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TFrmFirst::ActionDeleteAllUpdate);

    MenuItem_ItemProperty = new QAction(GetLangString(QStringLiteral("ItemProperty")), this);
    MenuItem_ItemProperty->setObjectName(QStringLiteral("MenuItem_ItemProperty"));
    PopupMenuEdit->addSeparator();
    PopupMenuEdit->addAction(MenuItem_ItemProperty);
    connect(MenuItem_ItemProperty, &QAction::triggered, this, &TFrmFirst::MenuItem_ItemPropertyClick);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    for (QLabel* l : {StatusPanel0, StatusPanel1}) {
        // Room for 24 digits, so that the panels do not start out narrower than a usual total.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
        StatusBar1->addWidget(l);
    }
    // The cast is not checked: it relies on the base form having a QVBoxLayout as its layout.
    static_cast<QVBoxLayout*>(layout())->addWidget(StatusBar1);

    TimerAutoSave = new QTimer(this);
    TimerAutoSave->setObjectName(QStringLiteral("TimerAutoSave"));
    // One minute. The timer is started in FormShow while the books are not opened, and stopped by
    // SetBooksOpened.
    TimerAutoSave->setInterval(60000);
    connect(TimerAutoSave, &QTimer::timeout, this, [this] { SavePending(); });

    CellEditing = new TDataCellEditing(DBGrid1);
    for (int i = 0; i < kDescriptiveColumns; ++i) CellEditing->SetReadOnly(QLatin1String(kColumns[i].Field), kShade);
    // The production date has its own control laid over the cell.
    CellEditing->SetReadOnly(QStringLiteral("ProductionDate"));
    CellEditing->SetReadOnly(QStringLiteral("ID"));
    CellEditing->SetReadOnly(QStringLiteral("QuantityOut"));
    CellEditing->SetEllipsis(QStringLiteral("OriginalQuantity"));
    // The warehouse right is asked per row, since under the company root the list mixes rows of
    // several warehouses.
    CellEditing->CanEditRow = [this](int row) { return RowWritable(row); };
    CellEditing->AfterFieldSet = [this](TField& f) { AfterFieldSet(f); };
    CellEditing->OnEllipsis = [this](const QString& f) { DBGrid1EditButtonClick(f); };
    CellEditing->OnError = [this](const std::exception& e) { ShowError(this, e); };
    // The four callbacks tell the date control which column it serves, whether the current row
    // takes input, which date the row holds and how to store a new one. The last reports by its
    // result whether the date was posted.
    ProductionDateEditor = new TGridDateEditor(
        DBGrid1,
        [this](int column) {
            TDataSet* ds = DataSource1();
            return ds && column >= 0 && column < ds->FieldCount() && Is(ds->Fields(column).FieldName(), "ProductionDate");
        },
        [this] { return !GridReadOnly() && !FBooksOpened && RowWritable(DBGrid1->currentIndex().row()); },
        [this](int row) {
            TDataSet::TRecordScope scope(Query1, row);
            const TField* f = Query1.FindField(QStringLiteral("ProductionDate"));
            return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
        },
        [this](int row, const QDate& date) {
            try {
                // The control hands over a row counted from 0, while record numbers start at 1.
                // The date is stored with the time 00:00.
                Query1.SetRecNo(row + 1);
                if (Query1.State() == TDataSetState::Browse) Query1.Edit();
                Query1.FieldByName(QStringLiteral("ProductionDate")).SetAsDateTime(QDateTime(date, QTime(0, 0)));
                Query1.Post();
                return true;
            } catch (const std::exception& e) {
                if (Query1.State() != TDataSetState::Browse) Query1.Cancel();
                ShowError(this, e);
                return false;
            }
        });

    // The grid takes input (behind its lock) for the operator who may enter opening stock.
    SetGridReadOnly(false);
    // Query1BeforeInsert handles inserts that start elsewhere; Action_NewExecute sets FAppending
    // to get its own appended rows past it.
    Query1.BeforeInsert = [this](TDataSet& ds) {
        if (!FAppending) Query1BeforeInsert(ds);
    };
    // The totals follow every row entered, and the row is written once its entry is done.
    Query1.AfterPost = [this](TDataSet&) {
        RefreshTotals();
        QueueSave();
    };
    // No save is queued here: Action_DeleteExecute calls SavePending itself after the row is gone.
    Query1.AfterDelete = [this](TDataSet&) { RefreshTotals(); };
    // ApplyUpdates ends up here. An exception thrown by the writer travels back through it to
    // SavePending, which shows the message.
    Query1.OnApplyUpdates = [this](TDataSet& ds, const std::vector<tarvik::data::TUpdateRecord>& changes) {
        if (!DM) throw tarvik::data::EDataSetError(QStringLiteral("No connection"));
        const std::vector<tarvik::data::TUpdateRecord> pending = changes;
        periods::ApplyOpeningStock(DM->dmglobal, ds, pending,
                                   [](const QString& code) { return DM->IsWarehouseWriteable(code); });
    };
    // The lock says what it does; the operator's choice holds until he changes it.
    connect(btnLock, &QToolButton::clicked, this, [this] { ShowLockHint(); });
    FPlacesListener = ListenToPlaces([this] { FollowPlaces(); });
    FormCreate();
}

TFrmFirst::~TFrmFirst() {
    // The listener goes first, so that a change of places can no longer call into a form being
    // taken down.
    StopListeningToPlaces(FPlacesListener);
    // The grid's helpers ask this list; they go before it does.
    delete ProductionDateEditor;
    ProductionDateEditor = nullptr;
    // CellEditing belongs to the grid and is destroyed later with it; empty callbacks keep it from
    // calling this form after that point.
    CellEditing->CanEditRow = nullptr;
    CellEditing->AfterFieldSet = nullptr;
    CellEditing->OnEllipsis = nullptr;
    CellEditing->OnError = nullptr;
    // What was entered is not lost when the list closes.
    try {
        // An exception leaving a destructor would end the program, so it is swallowed here.
        SavePending();
    } catch (...) {
    }
}

// Titles are looked up by the running number within the section, so the order of kColumns must
// match the order of the titles stored under FrmFirst.
std::vector<TListColumn> TFrmFirst::ListColumns() const {
    std::vector<TListColumn> columns;
    int i = 0;
    for (const TColumnDesc& c : kColumns)
        columns.push_back({QLatin1String(c.Field), ListColumnTitle(kSection, i++, QString::fromUtf8(c.Title)), c.Width});
    return columns;
}

// The join leaves out opening-stock rows whose goods are not in wz. The wz columns are there for
// display: ApplyOpeningStock writes the columns of qckc alone.
QString TFrmFirst::GetBaseSQLStr() {
    return QStringLiteral(
        "select qckc.*,wz.Name,wz.Specification,wz.description1,wz.description2,wz.description3,wz.ProducingArea,"
        "wz.Unit,wz.encrypt,wz.hasAtch,wz.photograph_md5,wz.photograph_url from qckc,wz where "
        "qckc.partnumber=wz.partnumber");
}

// The tree choice and the lock state are read before the base shows the form and put back
// afterwards. On the first show wasOpen is false, so the grid ends up locked. FShowing keeps
// FollowLock from interfering while the base runs.
void TFrmFirst::FormShow() {
    // The lock starts locked and toggles: an empty list entered before it was shown must not
    // count as a grid without input. Shown again (back from behind another window), the lock
    // stays as the operator left it.
    const bool wasOpen = FShownOnce && btnLock->isChecked();
    const TTreeChoice chosen = CurrentChoice();
    SetGridReadOnly(false);
    FShowing = true;
    TBaseDataFLInputForm::FormShow();
    if (FShownOnce) Choose(chosen);
    FShowing = false;
    btnLock->show();
    FShownOnce = true;
    MenuItem_ItemProperty->setText(GetLangString(QStringLiteral("ItemProperty")));
    // A failed check is reported, and the window goes on as if the books were not opened; the
    // writer checks the period again at each save.
    try {
        CheckBooksOpened();
    } catch (const std::exception& e) {
        ShowError(this, e);
    }
    if (!FBooksOpened) {
        TimerAutoSave->start();
        SetLocked(!wasOpen);
    }
    ActionDeleteAllUpdate();
}

// A checked button means the grid is open, so isChecked() == ALocked says the button stands the
// wrong way. To lock (true) while it is checked (true), one click is needed; to lock while it is
// unchecked, none.
void TFrmFirst::SetLocked(bool ALocked) {
    // Through the lock's own click, so that leaving the grid keeps the new state.
    if (!FBooksOpened && btnLock->isChecked() == ALocked) btnLock->click();
    FollowLock();
    ShowLockHint();
}

// Brings the grid in line with the button and touches it just when the two differ.
void TFrmFirst::FollowLock() {
    // While the window shows, the base decides the lock from the grid as created.
    if (FBooksOpened || FShowing) return;
    const bool locked = !btnLock->isChecked();
    if (GridReadOnly() != locked) SetGridReadOnly(locked);
}

void TFrmFirst::ShowLockHint() {
    btnLock->setToolTip(GetLangString(btnLock->isChecked() ? QStringLiteral("FirstGridUnlocked")
                                                           : QStringLiteral("FirstGridLocked")));
}

void TFrmFirst::LanguageChanged(QObject* Sender) {
    TBaseDataFLInputForm::LanguageChanged(Sender);
    MenuItem_ItemProperty->setText(GetLangString(QStringLiteral("ItemProperty")));
    ShowLockHint();
}

// The one place that sets FBooksOpened. Entry, lock button and autosave are shut down together,
// and Place lets the date control notice that its cell no longer takes input.
void TFrmFirst::SetBooksOpened() {
    FBooksOpened = true;
    SetGridReadOnly(true);
    btnLock->hide();
    TimerAutoSave->stop();
    ActionDeleteAllUpdate();
    if (ProductionDateEditor) ProductionDateEditor->Place();
}

// --- tree ---------------------------------------------------------------------------------

void TFrmFirst::RefreshTree() {
    // Builds three levels: company root, warehouses, positions. The key of a warehouse node is its
    // code, "W01"; that of a position is both codes, "W01,P02". SelectedWarehouse,
    // SelectedPosition and CategoryAcceptRecord rely on this form.
    if (!DM) return;
    TreeView1->setUpdatesEnabled(false);
    TreeView1->clear();
    QTreeWidgetItem* root = AddCompanyRoot(TreeView1, QString());
    QStringList warehouses;
    GetWarehouseList(*DM, warehouses, TFilter::fFilter);
    const auto file = LoadResourceBitmap(QStringLiteral("FolderFile"));
    QTreeWidgetItem* firstWarehouse = nullptr;
    QTreeWidgetItem* firstPosition = nullptr;
    for (const QString& w : warehouses) {
        auto* node = new QTreeWidgetItem(root, {w});
        const QString code = CodeOfTitle(w);
        node->setData(0, kCatgIdRole, code);
        node->setIcon(0, Tree->FolderClose);
        if (!firstWarehouse) firstWarehouse = node;
        QStringList positions;
        GetPositionList(*DM, positions, code);
        for (const QString& p : positions) {
            auto* leaf = new QTreeWidgetItem(node, {p});
            leaf->setData(0, kCatgIdRole, code + u',' + CodeOfTitle(p));
            if (file) leaf->setIcon(0, QIcon(*file));
            if (!firstPosition) firstPosition = leaf;
        }
    }
    TreeView1->setUpdatesEnabled(true);
    root->setExpanded(true);
    if (firstWarehouse) firstWarehouse->setExpanded(true);
    // The first position is preferred because new rows and imports need one; without positions it
    // is the first warehouse, and without warehouses the root.
    TreeView1->setCurrentItem(firstPosition ? firstPosition : firstWarehouse ? firstWarehouse : root);
}

void TFrmFirst::FollowPlaces() {
    if (!FShownOnce) return;  // the tree is built when the window shows
    // The choice must be saved before RefreshTree, which clears the nodes and selects the first
    // position. If the chosen node has gone, that first position stays selected.
    const TTreeChoice chosen = CurrentChoice();
    RefreshTree();
    Choose(chosen);
}

// The root is kept as a flag and not by key; with no current node both parts are empty and Choose
// changes nothing.
TFrmFirst::TTreeChoice TFrmFirst::CurrentChoice() const {
    QTreeWidgetItem* node = TreeView1->currentItem();
    return {node && !node->parent(), node && node->parent() ? CatgNodeId(node) : QString()};
}

// The node chosen before the tree was built again, when it is still there.
void TFrmFirst::Choose(const TTreeChoice& AChoice) {
    if (AChoice.Root) TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    if (AChoice.Key.isEmpty()) return;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if ((*it)->parent() && CatgNodeId(*it) == AChoice.Key) {
            // Of the nodes reached here, a position alone has a grandparent: its warehouse is
            // opened so that it can be seen.
            if ((*it)->parent()->parent()) (*it)->parent()->setExpanded(true);
            TreeView1->setCurrentItem(*it);
            return;
        }
}

// For a position node this gives the warehouse it lies in; for the root it is empty.
QString TFrmFirst::SelectedWarehouse() const {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || !node->parent()) return {};
    return CatgNodeId(node).section(u',', 0, 0);
}

// Empty unless a node of the third level is chosen, which callers use as the test for "no position
// selected". Everything after the first comma is taken, so "W01,P,2" gives the position "P,2".
QString TFrmFirst::SelectedPosition() const {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || !node->parent() || !node->parent()->parent()) return {};
    return CatgNodeId(node).section(u',', 1);
}

bool TFrmFirst::IsCategoryFilterActive() { return TreeView1->currentItem() != nullptr; }

// An empty key lets all rows through. "W01" accepts the rows of that warehouse in whatever
// position; "W01,P02" needs both codes to match. A row set without the warehouse field is not
// accepted under a key.
void TFrmFirst::CategoryAcceptRecord(TDataSet& DataSet, bool& Accept) {
    if (FCatgKey.isEmpty()) {
        Accept = true;
        return;
    }
    const TField* w = DataSet.FindField(QStringLiteral("WarehouseCode"));
    const TField* p = DataSet.FindField(QStringLiteral("PositionCode"));
    const QString warehouse = FCatgKey.section(u',', 0, 0);
    Accept = w && w->AsString() == warehouse;
    if (Accept && FCatgKey.contains(u',')) Accept = p && p->AsString() == FCatgKey.section(u',', 1);
}

// Needs a chosen position, an administrator and books not yet opened.
void TFrmFirst::ActionDeleteAllUpdate() {
    ActionDeleteAll->setEnabled(!SelectedPosition().isEmpty() && IsAdministrator(CurrentUser.UserName) && !FBooksOpened);
}

// --- rows ---------------------------------------------------------------------------------

bool TFrmFirst::RowWritable(int ARow) const {
    // ARow is a view row; -1, as given by a grid without a current cell, is refused, and so is a
    // missing data module.
    if (FBooksOpened || !DM || ARow < 0 || ARow >= Query1.RecordCount()) return false;
    TDataSet::TRecordScope scope(Query1, ARow);
    const TField* w = Query1.FindField(QStringLiteral("WarehouseCode"));
    return w && DM->IsWarehouseWriteable(w->AsString());
}

// A failed save stops the search just while changes are still pending. If the save failed because
// the books were opened, the changes have been dropped and the rows may be read again.
void TFrmFirst::DoSearch() {
    // Reading the rows again drops what is pending: it is written first, and stays on screen
    // when it could not be.
    if (!SavePending() && Query1.Active() && Query1.UpdatesPending()) return;
    TBaseDataFLInputForm::DoSearch();
}

// The totals cover the rows the filter lets through, so they are added up after the base has
// applied it. FollowLock then brings the grid back in line with the lock button.
void TFrmFirst::DoFilter() {
    TBaseDataFLInputForm::DoFilter();
    RefreshTotals();
    FollowLock();
}

void TFrmFirst::Action_RefreshExecute() {
    // Refresh reads the warehouses and positions again as well, another workstation's among
    // them; the tree follows.
    if (DM) {
        try {
            // A failed reload is shown, and the refresh goes on with the rows.
            DM->LoadWarehouse(true);
            DM->LoadPosition(true);
        } catch (const std::exception& e) {
            ShowError(this, e);
        }
    }
    TBaseDataFLInputForm::Action_RefreshExecute();
}

// Adds up the rows in view. With a closed query or a missing field both totals show 0.
void TFrmFirst::RefreshTotals() {
    double qty = 0, amount = 0;
    if (Query1.Active()) {
        const TField* q = Query1.FindField(QStringLiteral("OriginalQuantity"));
        const TField* a = Query1.FindField(QStringLiteral("OriginalAmount"));
        for (int r = 0; q && a && r < Query1.RecordCount(); ++r) {
            TDataSet::TRecordScope scope(Query1, r);
            qty += q->AsFloat();
            amount += a->AsFloat();
        }
    }
    StatusPanel0->setText(FormatLangText(GetLangString(QStringLiteral("totalqty")), {FormatQtyFloat, qty}));
    StatusPanel1->setText(FormatLangText(GetLangString(QStringLiteral("totalamount")), {FormatAmountFloat, amount}));
}

// For users barred from encrypted goods the descriptive fields show "***". The cell editor knows
// this text as hidden and starts empty.
void TFrmFirst::FormatStringText(TField& Sender, QString& Text, bool DisplayText) {
    if (CurrentUser.HideEncryptGoods) {
        for (const char* f : {"Name", "Specification", "description1", "description2", "description3", "ProducingArea"})
            if (Is(Sender.FieldName(), f)) {
                const TField* encrypt = Sender.DataSet().FindField(QStringLiteral("encrypt"));
                if (encrypt && encrypt->AsInteger() != 0) {
                    Text = QStringLiteral("***");
                    return;
                }
            }
    }
    TBaseDataFLInputForm::FormatStringText(Sender, Text, DisplayText);
}

// Amount and unit price follow each other: quantity or price typed gives the amount, an amount
// typed gives the price (while the quantity is not 0).
void TFrmFirst::AfterFieldSet(TField& AField) {
    // Works on the row being edited and does not post it; the caller does. With quantity 4, a
    // price of 2.5 gives the amount 10; typing the amount 12 then gives the price 3. With quantity
    // 0 a typed amount leaves the price alone, which avoids a division by zero. Setting the other
    // field from code does not call this method again.
    TDataSet& ds = AField.DataSet();
    TField& price = ds.FieldByName(QStringLiteral("UnitPrice"));
    TField& qty = ds.FieldByName(QStringLiteral("OriginalQuantity"));
    TField& amount = ds.FieldByName(QStringLiteral("OriginalAmount"));
    if (Is(AField.FieldName(), "UnitPrice") || Is(AField.FieldName(), "OriginalQuantity"))
        amount.SetAsFloat(qty.AsFloat() * price.AsFloat());
    else if (Is(AField.FieldName(), "OriginalAmount") && qty.AsFloat() != 0)
        price.SetAsFloat(amount.AsFloat() / qty.AsFloat());
}

// The quantity comes from the unit dialog instead of the cell, so AfterFieldSet is called by hand
// to bring the amount along. Leaving the dialog without a result changes nothing.
void TFrmFirst::DBGrid1EditButtonClick(const QString& AFieldName) {
    if (GridReadOnly() || FBooksOpened || !Query1.Active() || Query1.IsEmpty() || !Is(AFieldName, "OriginalQuantity")) return;
    double qty = 0;
    QString desc;
    if (!InputQtyByUOM(Query1.FieldByName(QStringLiteral("PartNumber")).AsString(), qty, desc)) return;
    try {
        if (Query1.State() == TDataSetState::Browse) Query1.Edit();
        TField& f = Query1.FieldByName(QStringLiteral("OriginalQuantity"));
        f.SetAsFloat(qty);
        AfterFieldSet(f);
        Query1.Post();
    } catch (const std::exception& e) {
        if (Query1.State() != TDataSetState::Browse) Query1.Cancel();
        ShowError(this, e);
    }
}

void TFrmFirst::MenuItem_ItemPropertyClick() {
    if (Query1.Active() && !Query1.IsEmpty()) EditGoods(Query1.FieldByName(QStringLiteral("PartNumber")).AsString());
}

bool TFrmFirst::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the grid writes what was entered; its cell editors and date control are part of it.
    if (watched == DBGrid1 && event->type() == QEvent::FocusOut) {
        // No focus widget means the focus left the application, which also counts as leaving the
        // grid. The zero timer lets the focus change finish before a save that may open a message
        // box.
        QWidget* to = QApplication::focusWidget();
        if (!to || !DBGrid1->isAncestorOf(to)) QTimer::singleShot(0, this, [this] { SavePending(); });
    }
    return TBaseDataFLInputForm::eventFilter(watched, event);
}

// Several posts in a row lead to one save: the first sets the flag and the rest return. During
// SavePending its own Post would otherwise queue another save.
void TFrmFirst::QueueSave() {
    if (FSaveQueued || FSaving || FAppending || FBooksOpened) return;
    FSaveQueued = true;
    QTimer::singleShot(0, this, [this] {
        FSaveQueued = false;
        SavePending();
    });
}

// Returns true when nothing is left to do, including a call made while a save is already running,
// and false when the save was refused or failed. After an ordinary error or a missing warehouse
// right the changes stay pending, and the next timer tick, post or focus change tries them again.
bool TFrmFirst::SavePending() {
    if (FSaving || !Query1.Active()) return true;
    FSaving = true;
    // Clears FSaving on each way out, the exceptions and early returns included.
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{FSaving};
    try {
        // A row still being edited is not among the changes until it is posted.
        if (Query1.State() == TDataSetState::Edit || Query1.State() == TDataSetState::Insert) Query1.Post();
        if (!Query1.UpdatesPending()) return true;
        bool inserted = false;
        // Looked up before ApplyUpdates, while the changes are still listed as pending.
        for (const auto& c : Query1.Changes()) inserted = inserted || c.Kind == tarvik::data::TUpdateKind::Insert;
        Query1.ApplyUpdates();
        // Rows the database numbered are read again with their numbers.
        if (inserted) {
            // The base's DoSearch is called directly, since the form's own would start with
            // SavePending again. FSaving is lifted first because the save itself is finished.
            FSaving = false;
            TBaseDataFLInputForm::DoSearch();
        }
        return true;
    } catch (const periods::EPeriodRefused& r) {
        if (r.PeriodClosed) {
            // The books were opened meanwhile: what is pending here is not in them.
            Query1.CancelUpdates();
            SetBooksOpened();
        }
        MessageBox(this, r.Text, TMsgCaption::Error, TMsgIcon::Error);
    } catch (const std::exception& e) {
        ShowError(this, e);
    }
    return false;
}

// --- actions ------------------------------------------------------------------------------

void TFrmFirst::CheckBooksOpened() {
    // Once the books are known to be opened, the database is not asked again. Errors of the query
    // go to the caller.
    if (!FBooksOpened && DM && DM->IsMakedBill()) SetBooksOpened();
}

// True means stop. A failed check also refuses, since the state of the books is then unknown.
bool TFrmFirst::RefuseWhenOpened() {
    try {
        CheckBooksOpened();
    } catch (const std::exception& e) {
        ShowError(this, e);
        return true;
    }
    if (!FBooksOpened) return false;
    MessageBox(this, GetLangString(QStringLiteral("MakedBill")), TMsgCaption::Error, TMsgIcon::Information);
    return true;
}

// Refuses as well when there is no data module to ask.
bool TFrmFirst::RefuseUnwritable(const QString& AWarehouseCode) {
    if (DM && DM->IsWarehouseWriteable(AWarehouseCode)) return false;
    MessageBox(this, FormatLangText(GetLangString(QStringLiteral("nowarehouseright")), {AWarehouseCode}),
               TMsgCaption::Error, TMsgIcon::Information);
    return true;
}

// Goods are added to the one position chosen in the tree; with the root or a warehouse selected
// there is no place to put them. An empty pick counts as done and returns true.
bool TFrmFirst::Action_NewExecute() {
    if (!TBaseDataFLInputForm::Action_NewExecute()) return false;
    if (RefuseWhenOpened()) return false;
    const QString warehouse = SelectedWarehouse(), position = SelectedPosition();
    if (position.isEmpty()) {
        Inform(this, QStringLiteral("warehousetolarge"));
        return false;
    }
    if (RefuseUnwritable(warehouse)) return false;
    const QStringList chosen = SelectPartNumber(this, true, QString()).split(u',', Qt::SkipEmptyParts);
    if (chosen.isEmpty()) return true;
    try {
        // The goods as the database holds them now, in the order picked: goods deleted since
        // the picker listed them are skipped, and each comes at its current cost price.
        QStringList quoted;
        for (const QString& part : chosen) quoted << "\"" + EscapeSQLStr(part.trimmed()) + "\"";
        tarvik::mysql::TMyQuery goods(DM->dmglobal);
        goods.Open("select PartNumber,Name,Specification,description1,description2,description3,ProducingArea,Unit,"
                   "UnitPrice from wz where PartNumber in (" + quoted.join(u',') + ")");
        for (const QString& part : chosen) {
            int row = -1;
            // Query rows need not come in the order picked, so each part number is searched for,
            // trimmed and without regard to case as in the list sent to the database.
            for (int r = 0; r < goods.RecordCount() && row < 0; ++r)
                if (goods.Value(r, 0).AsString().compare(part.trimmed(), Qt::CaseInsensitive) == 0) row = r;
            if (row < 0) continue;
            // FAppending is lifted right after Append, so the later Post runs the normal handlers.
            FAppending = true;
            Query1.Append();
            FAppending = false;
            // Values are carried over by field name; UnitPrice of the goods thereby becomes the
            // first price of the opening row.
            for (int c = 0; c < goods.FieldCount(); ++c) {
                TField* f = Query1.FindField(goods.Field(c).Name);
                if (!f) continue;
                const auto v = goods.Value(row, c);
                if (v.IsNull()) f->Clear();
                else if (f->DataType() == tarvik::data::TFieldType::Float) f->SetAsFloat(v.AsFloat());
                else f->SetAsString(v.AsString());
            }
            Query1.FieldByName(QStringLiteral("WarehouseCode")).SetAsString(warehouse);
            Query1.FieldByName(QStringLiteral("PositionCode")).SetAsString(position);
            // Starting at 0 instead of null gives the amount calculation and the totals real
            // numbers.
            for (const char* zero : {"QuantityOut", "OriginalQuantity", "OriginalAmount"})
                if (TField* f = Query1.FindField(QLatin1String(zero))) f->SetAsFloat(0);
            Query1.Post();
        }
    } catch (const std::exception& e) {
        // An exception in Append would leave FAppending set and block later saves. Rows posted
        // before the error stay pending and are saved below.
        FAppending = false;
        if (Query1.State() != TDataSetState::Browse) Query1.Cancel();
        ShowError(this, e);
    }
    // Must be read before SavePending, which empties the pending changes when it succeeds.
    const bool added = Query1.UpdatesPending();
    SavePending();
    // Goods were added to be entered: the grid opens for them.
    if (added) SetLocked(false);
    DBGrid1->viewport()->update();
    return true;
}

// Books and warehouse right are checked before the base's own part, so a row that cannot be
// deleted is refused early.
bool TFrmFirst::Action_DeleteExecute() {
    if (RefuseWhenOpened()) return false;
    if (!Query1.Active() || Query1.IsEmpty()) return false;
    if (RefuseUnwritable(Query1.FieldByName(QStringLiteral("WarehouseCode")).AsString())) return false;
    if (!TBaseDataFLInputForm::Action_DeleteExecute()) return false;
    PostRecord();  // the confirmed row leaves the data set; the delete is written with the rest
    SavePending();
    return true;
}

bool TFrmFirst::Action_ImportExecute() {
    if (!TBaseDataFLInputForm::Action_ImportExecute()) return false;
    if (!TreeView1->currentItem()) return false;
    if (RefuseWhenOpened()) return false;
    const QString warehouse = SelectedWarehouse(), position = SelectedPosition();
    if (position.isEmpty()) {
        Inform(this, QStringLiteral("warehousetolarge"));
        return false;
    }
    if (RefuseUnwritable(warehouse)) return false;
    // Pending entries are written before the import, because the search afterwards reads the rows
    // again.
    if (!SavePending()) return false;
    // Warehouse and position are given by the tree choice for the imported rows.
    ImportFromExcel(QStringLiteral("qckc"),
                    {{QStringLiteral("WarehouseCode"), warehouse}, {QStringLiteral("PositionCode"), position}},
                    {QStringLiteral("WarehouseCode"), QStringLiteral("PositionCode"), QStringLiteral("Name"),
                     QStringLiteral("Specification"), QStringLiteral("description1"), QStringLiteral("description2"),
                     QStringLiteral("description3"), QStringLiteral("ProducingArea"), QStringLiteral("Unit")});
    DoSearch();
    return true;
}

// The state is worked out again first, because the action may have been enabled before the books
// were opened or the choice changed. The question has No as its default button.
void TFrmFirst::ActionDeleteAllExecute() {
    ActionDeleteAllUpdate();
    if (!ActionDeleteAll->isEnabled() || RefuseWhenOpened()) return;
    const QString warehouse = SelectedWarehouse(), position = SelectedPosition();
    if (RefuseUnwritable(warehouse)) return;
    if (MessageBox(this, GetLangString(QStringLiteral("SureDelete")), TMsgCaption::Information, TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Rows still pending for this position must be in the table to be caught by the delete, and
    // those of other positions would be lost by the search that follows.
    if (!SavePending()) return;
    try {
        periods::DeleteOpeningStockAt(DM->dmglobal, warehouse, position,
                                      [](const QString& code) { return DM->IsWarehouseWriteable(code); });
    } catch (const periods::EPeriodRefused& r) {
        // The rows stay as they are; the window just turns read-only.
        if (r.PeriodClosed) SetBooksOpened();
        MessageBox(this, r.Text, TMsgCaption::Error, TMsgIcon::Error);
        return;
    } catch (const std::exception& e) {
        ShowError(this, e);
        return;
    }
    DoSearch();
}
