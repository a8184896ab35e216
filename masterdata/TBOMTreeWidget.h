#pragma once
// A goods item's multi-level bill of materials drawn in a tree widget: the goods bill's
// preview and the explosion dialog draw with it. Each node shows "[code]name,specification"
// and, below the root, the usage times the parent's quantity with the unit; each carries its
// Goods record. An item with a bill of its own has the branch images, a component without
// one the leaf image. A bill that contains itself is reported once ("bomloop"); the tree then
// keeps what was built and is not expanded.

#include "datamodule/BOMTree.h"
#include "foundation/forms/TImageList.h"

#include <QHash>
#include <QTreeWidget>

class TBOMTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit TBOMTreeWidget(QWidget* parent = nullptr);
    ~TBOMTreeWidget() override;

    // The images the node image indexes name.
    TImageList Images;

    // The record of a node; nullptr for none.
    const Goods* NodeGoods(const QTreeWidgetItem* AItem) const;
    TBOMTree& Tree() { return FTree; }

    // Adds the part's tree for the quantity below what the widget shows; nothing for a part
    // number that is no goods item. The first node of the widget is expanded. False after a
    // loop (reported to the operator).
    bool Build(const QString& APartNumber, int ABranchImage, double AQuantity, int ASelectedImage, int ALeafImage);
    // Disposes every node's record and clears the widget.
    void Free();

private:
    QIcon NodeIcon(int AImage, int ASelectedImage) const;

    TBOMTree FTree;
    QHash<const QTreeWidgetItem*, const TBOMNode*> FNodeOf;
};

// The routines under the names the goods windows use.
bool BuildBOMTree(TBOMTreeWidget* ATree, const QString& APartNumber, int ABranchImage, double AQuantity,
                  int ASelectedImage, int ALeafImage);
void FreeBOMTree(TBOMTreeWidget* ATree);
