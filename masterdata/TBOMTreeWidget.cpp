/*
 * Draws bills of materials as tree items over nodes that FTree owns. Build appends roots to FTree,
 * makes one item per node and records the pair in FNodeOf, where NodeGoods looks up an item's
 * record. The map holds bare pointers, so Free empties it together with the items and the nodes.
 */
#include "masterdata/TBOMTreeWidget.h"

#include "datamodule/DM.h"
#include "platform/ui/MessageBox.h"

TBOMTreeWidget::TBOMTreeWidget(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("TreeViewBOM"));
    setHeaderHidden(true);
}

TBOMTreeWidget::~TBOMTreeWidget() { Free(); }

const Goods* TBOMTreeWidget::NodeGoods(const QTreeWidgetItem* AItem) const {
    const TBOMNode* node = FNodeOf.value(AItem);
    return node ? &node->Data : nullptr;
}

QIcon TBOMTreeWidget::NodeIcon(int AImage, int ASelectedImage) const {
    QIcon icon;
    // An index outside the image list, such as -1, adds no pixmap for that state.
    if (AImage >= 0 && AImage < Images.Count()) icon.addPixmap(Images.Image(AImage), QIcon::Normal);
    if (ASelectedImage >= 0 && ASelectedImage < Images.Count())
        icon.addPixmap(Images.Image(ASelectedImage), QIcon::Selected);
    return icon;
}

bool TBOMTreeWidget::Build(const QString& APartNumber, int ABranchImage, double AQuantity, int ASelectedImage,
                           int ALeafImage) {
    if (!DM) return true;
    // Roots of earlier calls already have their items. With two roots present this is 2, and the
    // loop below starts at index 2.
    const std::size_t before = FTree.Roots.size();
    QString loop;
    const bool whole = BuildBOMTree(FTree, BOMSourceOf(*DM), APartNumber, AQuantity, loop);
    const QIcon branch = NodeIcon(ABranchImage, ASelectedImage), leaf = NodeIcon(ALeafImage, ALeafImage);
    QHash<const TBOMNode*, QTreeWidgetItem*> itemOf;
    for (std::size_t i = before; i < FTree.Roots.size(); ++i) {
        // Depth first, a node before its children, children in line order.
        std::vector<const TBOMNode*> stack{FTree.Roots[i].get()};
        while (!stack.empty()) {
            const TBOMNode* node = stack.back();
            stack.pop_back();
            // The parent's item is already in itemOf, because a node's children are pushed after
            // its own item is made.
            auto* item = node->Parent ? new QTreeWidgetItem(itemOf.value(node->Parent)) : new QTreeWidgetItem(this);
            item->setText(0, node->Text);
            item->setIcon(0, node->Branch ? branch : leaf);
            itemOf.insert(node, item);
            FNodeOf.insert(item, node);
            // Pushed in reverse because the stack gives back the last one first: children A, B, C
            // go on as C, B, A and come off as A, B, C, each with its whole subtree before the
            // next.
            for (auto c = node->Children.crbegin(); c != node->Children.crend(); ++c) stack.push_back(c->get());
        }
    }
    if (!whole) {
        tarvik::ui::MessageBox(this, loop, tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Information);
        return false;
    }
    if (QTreeWidgetItem* first = topLevelItem(0)) first->setExpanded(true);
    return true;
}

void TBOMTreeWidget::Free() {
    FNodeOf.clear();
    clear();
    FreeBOMTree(FTree);
}

bool BuildBOMTree(TBOMTreeWidget* ATree, const QString& APartNumber, int ABranchImage, double AQuantity,
                  int ASelectedImage, int ALeafImage) {
    return ATree && ATree->Build(APartNumber, ABranchImage, AQuantity, ASelectedImage, ALeafImage);
}

void FreeBOMTree(TBOMTreeWidget* ATree) {
    if (ATree) ATree->Free();
}
