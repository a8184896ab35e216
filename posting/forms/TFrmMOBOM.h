#pragma once
// The material preview of a production order or a job assignment ("生产订单用料预览"): the
// bills of materials of the document's lines as a tree on the left, and the material list of
// the visible components on the right (sgBOM), with what was already issued to the order.
// The editors show it modally to plan materials and read sgBOM on OK.

#include "datamodule/BOMTree.h"
#include "datamodule/storage/StockVoucherRecords.h"
#include "foundation/forms/TBaseModalInputForm.h"
#include "posting/MaterialPreview.h"

#include <QHash>

class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TDM;
class TImpStringgrid;

class TFrmMOBOM : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmMOBOM(TDM& dm, QWidget* parent = nullptr);
    ~TFrmMOBOM() override;

    // A root per order line with its outstanding quantity; the first level is expanded.
    void ShowMOBOM(const ASCDHD& AASCDHD, quint8 AVoucherType);
    // A root per job line with its quantity; nothing is expanded.
    void ShowMOBOM(const ASCPGD& AASCPGD, quint8 AVoucherType);
    void FormShow() override;

    QString VoucherNo() const { return FVoucherNo; }
    // The document kind the list is meant for (6 stock-out, 14 out request, 21 purchase
    // requisition); the figures do not depend on it.
    quint8 VoucherType() const { return FVoucherType; }

    QSplitter* Splitter;
    QTreeWidget* TreeViewBOM;
    TImpStringgrid* sgBOM;
    QPushButton* btnExpandLevel1;
    QPushButton* btnExpandAll;
    QPushButton* btnCollapseAll;
    QPushButton* btnExcel;

private:
    void SetRoots(const std::vector<TMOBOMLine>& Lines, const QString& AVoucherNo, quint8 AVoucherType);
    // The three tree buttons: the node states change quietly, the grid is rebuilt once.
    void ApplyToTree(void (*Change)(TBOMTree&));
    void NodeToggled(QTreeWidgetItem* Item, bool Expanded);
    void RefreshMaterialGrid();
    void LoadTreeWidth();
    void StoreTreeWidth();

    TDM& FDM;
    TBOMTree FTree;
    QHash<QTreeWidgetItem*, TBOMNode*> FNodeOf;
    QString FVoucherNo;
    quint8 FVoucherType = 0;
    bool FTreeEventsOff = false;
    bool FShown = false;
    int FTreeWidth = 0;  // as restored or designed, to write back only a change
};
