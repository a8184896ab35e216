#pragma once
// Opening stock: the stock on hand before the books are opened, entered per warehouse
// position into qckc (goods, unit cost, quantity, amount, batch number and production date).
// The tree holds our company, the warehouses the operator may read and their positions, and
// follows at once what the warehouse window saves; goods are added at a position through the
// goods picker at their cost price. The grid takes input behind its lock: once the operator
// opened it (or added goods) it stays open while he enters, until he closes it. A row is
// written as soon as it is entered, and what is still pending when the grid is left and every
// minute, in one transaction that first checks that the books are still unopened (another
// workstation may have opened them), else the pending rows are dropped and the list turns
// read-only, as it is from the start once the books are opened. Rows are written only in
// warehouses the operator may write into.

#include "masterdata/TBaseDataFLInputForm.h"

class QAction;
class QLabel;
class QStatusBar;
class QTimer;
class TDataCellEditing;
class TGridDateEditor;

class TFrmFirst : public TBaseDataFLInputForm {
    Q_OBJECT
public:
    explicit TFrmFirst(QWidget* parent = nullptr);
    ~TFrmFirst() override;

    QAction* ActionDeleteAll;
    QAction* MenuItem_ItemProperty;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel0;  // total quantity
    QLabel* StatusPanel1;  // total amount
    QTimer* TimerAutoSave;
    TDataCellEditing* CellEditing;
    TGridDateEditor* ProductionDateEditor;

    // Posts the row being edited and writes the pending rows; false when nothing could be
    // written (the message was shown). Refused because the books were opened meanwhile, the
    // pending rows are dropped and the list turns read-only.
    bool SavePending();
    // Reads whether the books are opened (on this or another workstation) and turns the list
    // read-only when they are.
    void CheckBooksOpened();
    // The books are opened: the list only shows the opening stock.
    bool BooksOpened() const { return FBooksOpened; }
    // The selected tree node's codes: empty warehouse at the root, empty position at a warehouse.
    QString SelectedWarehouse() const;
    QString SelectedPosition() const;

    QString CatgTable() const override { return {}; }
    void LoadTreeLevel(QTreeWidgetItem*) override {}
    void RefreshTree() override;
    void SetCategoryFilter(const QString& AId) override { FCatgKey = AId; }
    bool IsCategoryFilterActive() override;
    void CategoryAcceptRecord(TDataSet& DataSet, bool& Accept) override;
    QString GetBaseSQLStr() override;
    void DoSearch() override;
    void DoFilter() override;
    void RefreshTotals() override;
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    std::vector<TListColumn> ListColumns() const override;
    void FormShow() override;
    void LanguageChanged(QObject* Sender) override;

    void Action_RefreshExecute() override;
    bool Action_NewExecute() override;
    bool Action_DeleteExecute() override;
    bool Action_ImportExecute() override;
    void ActionDeleteAllExecute();
    void ActionDeleteAllUpdate();
    void DBGrid1EditButtonClick(const QString& AFieldName);
    void MenuItem_ItemPropertyClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AfterFieldSet(TField& AField);
    bool RefuseWhenOpened();
    bool RefuseUnwritable(const QString& AWarehouseCode);
    void SetBooksOpened();
    bool RowWritable(int ARow) const;
    // Opens or closes the grid for input, the lock's glyph and hint following.
    void SetLocked(bool ALocked);
    // The grid takes input exactly when the lock is open: rows that arrive while the grid has
    // the focus (New, a refresh, a save that reads the rows again) find it as the operator left it.
    void FollowLock();
    void ShowLockHint();
    // Rebuilds the tree after warehouses or positions changed, keeping the chosen node.
    void FollowPlaces();
    struct TTreeChoice {
        bool Root = false;
        QString Key;  // the node's warehouse code, or warehouse code "," position code
    };
    TTreeChoice CurrentChoice() const;
    void Choose(const TTreeChoice& AChoice);
    // Writes the rows the operator just entered once the current event is done.
    void QueueSave();

    bool FBooksOpened = false;
    bool FSaving = false;
    bool FAppending = false;
    bool FSaveQueued = false;
    bool FShownOnce = false;
    bool FShowing = false;
    int FPlacesListener = 0;
};
