#pragma once
// The goods picker ("请选择物品"): the goods list in a modal dialog with a Select button, one or
// several rows to choose, and under the list a pane for the current goods row: its stock per
// warehouse and position, its stock per batch, its last purchases or its last sales. A double
// click on a stock or batch row chooses the goods with that place and quantity (the Picked*
// hand-over of GoodsRoutines.h).
//
// With the goods list window open, the picker reads its own goods query instead of the
// shared cached goods set the window shows; the goods-cache setting is given back when the
// picker goes.

#include "foundation/common/VoucherType.h"
#include "foundation/lists/TListQuery.h"
#include "masterdata/TFrmwz.h"

class QCheckBox;
class QPushButton;
class QSplitter;
class QTabWidget;
class TDBGridH;

class TFrmGetWZ : public TFrmwz {
    Q_OBJECT
public:
    explicit TFrmGetWZ(QWidget* AOwner = nullptr);
    ~TFrmGetWZ() override;

    QPushButton* BtnSelect;
    QAction* S1;
    QSplitter* Splitter3;
    QTabWidget* PageControlQOH;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4;
    TDBGridH *DBGridQOH, *DBGridQOH_Batch, *DBGridPur, *DBGridSale;
    TListQuery QueryQOH, QueryQOH_Batch, QueryPur, QuerySale;
    QWidget* PanelLeftBottom;
    QCheckBox* CheckBoxHideNOQOH;

    // The stock table of the current period ("yyyymm"); empty before the books are opened.
    QString sStockTableName;
    bool FSavedAutoCompletePartNumber = false;

    // The statements of the panes for a goods row (part number and supplier as stored).
    QString StockSQL(const QString& APartNumber) const;
    QString BatchSQL(const QString& APartNumber) const;
    QString PurchaseSQL(const QString& APartNumber, const QString& ASupplierNO) const;
    QString SaleSQL(const QString& APartNumber) const;
    static QString ReadRights(TVoucherType AType, const QString& AHeader, const QString& ALines);

    // Closes and reloads the pane of the active tab for the current goods row.
    void RefreshPane();
    // The chosen part numbers: with multi-select and a selection each selected row's followed
    // by ","; otherwise the current row's, trimmed. Empty without a current row.
    QString ChosenPartNumbers() const;
    void CheckBoxHideNOQOHClick();
    void DBGridQOHDblClick();
    void DBGridQOH_BatchDblClick();

    void FormShow() override;

private:
    void GoodsRowChanged();
    void HookPane(TListQuery& AQuery);
    void ShowPaneColumns(TDBGridH* AGrid, const QString& AGridName);
    void ChooseFromPane(TListQuery& AQuery, const QString& AQtyField);
    QString GoodsField(const QString& AName) const;
    QString LayoutTabKey() const;
    void ReadPaneLayout();
    void WritePaneLayout();

    QString FOwnerName;
    QString FPaneGoods;  // the part number whose pane is shown
    int FPaneTab = -1;
    int FObserver = 0;
    tarvik::data::TDataSet* FWatched = nullptr;
    bool FLayoutRead = false;
};

// The goods picker behind SelectPartNumber: owner, multi-select, keyword; out: the chosen part
// numbers. A keyword naming exactly one goods item gives it without a window (also with
// multi-select); "%" and "_" of the keyword match only themselves, and an operator who may not
// see encrypted goods finds them by their part number only.
void RunSelectPartNumber(QWidget* AOwner, bool AMultiSelect, const QString& AKeyword, QString& APartNumbers);
// The part numbers a keyword matches, at most ALimit of them.
QStringList PartNumbersMatching(const QString& AKeyword, int ALimit);
