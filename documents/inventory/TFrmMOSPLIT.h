#pragma once
// The sub-order dialog of a production order ("将自产配件按生产部门生成生产子订单"): the bills of
// materials of the order's lines as a tree, and every self-made sub-assembly in the grid with
// what is needed, what stock, locked out requests and open production and purchase orders
// already cover, its production department and its net requirement. The operator may change
// department and quantity per row; on OK the production-order editor makes one sub-order per
// department from the grid. The grid can be exported with the net requirement spread into one
// column per department.

#include "datamodule/BOMTree.h"
#include "datamodule/storage/StockVoucherRecords.h"
#include "foundation/forms/TBaseModalInputForm.h"

#include <QHash>

class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TDM;
class TImpStringgrid;

// The grid's columns.
namespace mosplitcol {
enum : int {
    PartNumber = 1, Unit = 7, Needed = 8, ScrapRate = 9, Stock = 10, LockedOutReq = 11, OpenProduction = 12,
    OpenPurchase = 13, Department = 14, Net = 15, Count = 16
};
}

class TFrmMOSPLIT : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmMOSPLIT(TDM& dm, QWidget* parent = nullptr);
    ~TFrmMOSPLIT() override;

    QSplitter* Splitter1;
    QTreeWidget* TreeViewBOM;
    TImpStringgrid* sgBOM;
    QPushButton* btnExpandFirst;
    QPushButton* btnExpandALL;
    QPushButton* btnCollapseALL;
    QPushButton* btnExport;
    QString FVoucherNo;

    // The tree of the order's lines (each with its remaining quantity) and the grid.
    void ShowMOBOM(const ASCDHD& AASCDHD);
    // The sub-assemblies of the tree with their figures from the database (four statements,
    // one for all parts each).
    void CalcNetRequirement();
    void FormShow() override;

    // The tree buttons change only the tree.
    void btnExpandFirstClick();
    void btnExpandALLClick();
    void btnCollapseALLClick();
    // The grid to the data-exchange service with one net-requirement column per department.
    void btnExportClick();

    // The department code of a grid row (the part of column 14 before " - ").
    QString DepartmentCode(int ARow) const;

private:
    void StoreTreeWidth();

    TDM& FDM;
    TBOMTree FTree;
    QHash<QTreeWidgetItem*, TBOMNode*> FNodeOf;
    bool FShown = false;
};
