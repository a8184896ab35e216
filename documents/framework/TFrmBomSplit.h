#pragma once
// The bill-of-materials explosion of one goods item for a quantity: the tree of its components
// over all levels, from which a document takes lines. Shown modally (the editors' b.o.m.
// command) or driven without showing: the caller sets the part number and the quantity, calls
// EdtQuantityChange and reads TreeView1 (after a rebuild only the first node is expanded).
// The tree's Goods records belong to the dialog and go with it.

#include "foundation/forms/TBaseModalInputForm.h"

#include <utility>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TBOMTreeWidget;
class TSelectorEdit;
class TVoucherWzSelector;

class TFrmBomSplit : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmBomSplit(QWidget* AOwner = nullptr);
    ~TFrmBomSplit() override;

    TSelectorEdit* EdtPartNumber;  // the assembly
    QLineEdit* EdtQuantity;        // the quantity to assemble
    QWidget* UpDown1;              // steps the quantity by whole units, not below 1
    QToolButton* btnMoreGoods;     // the goods picker
    TBOMTreeWidget* TreeView1;
    QPushButton *btnExpandALL, *btnCollapseALL;
    // Whether the lines taken get the assembly's part number in their memo; kept in the
    // layout file.
    QCheckBox* chkLinkMemo;
    // The goods selector over EdtPartNumber while part numbers are completed as typed.
    TVoucherWzSelector* FrameWzSelector = nullptr;

    void FormShow() override;
    // Rebuilds the tree for the part number and the quantity (1 when the text is no number).
    void EdtQuantityChange();
    void EdtPartNumberValidData();
    void btnMoreGoodsClick();
    void btnExpandALLClick();
    void btnCollapseALLClick();
    void chkLinkMemoClick();
    // The parts the tree gives lines for, with their exploded quantities, in tree order: below
    // the root, the nodes whose branches are open down to them and that have no components or
    // were left collapsed (a collapsed sub-assembly is one part). After a rebuild these are
    // the direct components.
    std::vector<std::pair<QString, double>> LineParts() const;
    // The number of nodes of the tree (0 when the part is no goods item).
    int NodeCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StepQuantity(int ADelta);
    void SetAllExpanded(bool AExpanded);
};
