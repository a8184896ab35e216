#pragma once
// A bill-of-materials tree shown in a tree widget: one item per node, a folder for a node with
// parts under it and the goods picture for a leaf, each item knowing its node.

#include "datamodule/BOMTree.h"

#include <QHash>

class QTreeWidget;
class QTreeWidgetItem;

using TBOMTreeItems = QHash<QTreeWidgetItem*, TBOMNode*>;

// Adds the tree's nodes to AView (under its top level, in the tree's order) and records each
// item's node in AItems.
void FillBOMTreeView(QTreeWidget& AView, const TBOMTree& ATree, TBOMTreeItems& AItems);
// Opens and closes every item as its node is.
void SyncBOMTreeView(const TBOMTreeItems& AItems);
