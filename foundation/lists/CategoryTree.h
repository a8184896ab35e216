#pragma once
// The category tree of the goods, customer and supplier windows, loaded lazily from the data
// module's category cache: a node's caption is the category name, its data the category id;
// a node whose category has sub-categories carries one placeholder child (no data) until it is
// expanded. The filter by a category (with or without its sub-categories), the search by name
// or pinyin initials and the drag rules are the same for every window that shows the tree.
//
// A record or node whose category is no longer in the cache (deleted since the cache was
// built) has no path: it passes only where no category filter applies.

#include "datamodule/DMCategory.h"

#include <QString>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

constexpr int kCatgIdRole = Qt::UserRole;

// The category id of a node; empty for a placeholder or no node.
QString CatgNodeId(const QTreeWidgetItem* ANode);
// Every node of the tree, top down and depth first (the order of the tree's items).
QList<QTreeWidgetItem*> AllTreeNodes(QTreeWidget* ATree);

// Fills the children of ANode (nullptr: the top level, the tree cleared first) from the cache
// entry of its id: nothing when the node has no children or is loaded already. The whole tree
// is then sorted by caption.
void LoadCatgTreeLevel(QTreeWidget* ATree, QTreeWidgetItem* ANode, const TCatgCache& ACache, const QIcon& AClosed,
                       const QIcon& AOpen);
// Loads the whole subtree of a node.
void ExpandAllLevels(QTreeWidgetItem* ANode, const std::function<void(QTreeWidgetItem*)>& ALoadLevel);

// A node is selected, except the first node of the tree while sub-categories are included
// (the whole tree is chosen).
bool CatgFilterActive(QTreeWidget* ATree, bool AContainChild);
// The path of a category id; empty when the id is empty or not in the cache.
QString CatgPathOf(const TCatgCache* ACache, const QString& AId);
// The category test of one record's category id against the chosen path: a record without a
// category passes; one whose category is in the cache passes when its path begins with the
// chosen path (sub-categories included) or equals it; any other record does not pass.
bool CatgAccepts(const TCatgCache* ACache, const QString& ARecordCatgId, const QString& ACatgKey, bool AContainChild);

// The ids of the categories, in cache order, whose name contains the keyword or whose
// name's pinyin initials do (letter case ignored).
QStringList FindCatgIds(const TCatgCache& ACache, const QString& AKeyWord);
// Reveals the matches of a search: collapses every node but the first, then walks each
// match's ancestor chain from the match up to the top, expanding the nodes of the chain that
// are already loaded (one more level per search) and selecting (ASelect) the top-level
// ancestor of the first match. The first node of the tree is never matched.
void RevealCatgMatches(QTreeWidget* ATree, const TCatgCache& ACache, const QStringList& AIds,
                       const std::function<void(QTreeWidgetItem*)>& ASelect);

// Dragging a node over the tree: refused onto the dragged node itself, its parent or one of
// its descendants.
bool CatgDropAllowed(const QTreeWidgetItem* ADragged, const QTreeWidgetItem* ATarget);
