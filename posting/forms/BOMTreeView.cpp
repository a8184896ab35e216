/*
 * Builds the widget items for a bill-of-materials tree in one walk over its nodes, and later
 * copies each node's open or closed state onto its item. The item-to-node map filled by the first
 * step is all the second step works from, so filling comes first.
 */
#include "posting/forms/BOMTreeView.h"

#include "foundation/forms/TImageList.h"

#include <QIcon>
#include <QTreeWidget>

namespace {

QIcon NodeIcon(const QString& ANormal, const QString& ASelected) {
    QIcon icon;
    if (const auto p = LoadResourceBitmap(ANormal)) icon.addPixmap(*p, QIcon::Normal);
    if (const auto p = LoadResourceBitmap(ASelected)) icon.addPixmap(*p, QIcon::Selected);
    return icon;
}

} // namespace

void FillBOMTreeView(QTreeWidget& AView, const TBOMTree& ATree, TBOMTreeItems& AItems) {
    const QIcon branch = NodeIcon(QStringLiteral("FolderClose"), QStringLiteral("FolderOpen"));
    const QIcon leaf = NodeIcon(QStringLiteral("jczl"), QStringLiteral("jczl"));
    QHash<const TBOMNode*, QTreeWidgetItem*> itemOf;
    // A child's item is created under its parent's item, looked up in itemOf, so the walk must
    // reach a parent before its children.
    ForEachBOMNode(ATree, [&](TBOMNode& node) {
        QTreeWidgetItem* item =
            node.Parent ? new QTreeWidgetItem(itemOf.value(node.Parent)) : new QTreeWidgetItem(&AView);
        item->setText(0, node.Text);
        item->setIcon(0, node.Branch ? branch : leaf);
        itemOf.insert(&node, item);
        AItems.insert(item, &node);
    });
}

void SyncBOMTreeView(const TBOMTreeItems& AItems) {
    for (auto it = AItems.cbegin(); it != AItems.cend(); ++it) it.key()->setExpanded(it.value()->Expanded);
}
