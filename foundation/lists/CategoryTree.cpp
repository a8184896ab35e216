/*
 * Builds a category tree level by level from a cache, and filters, searches and moves within it. A
 * node whose children are not loaded yet holds one placeholder child without an ID, which gives it
 * an expand arrow; loading the level swaps the placeholder for the real children. The cache is
 * asked with two kinds of key: a plain ID gives the entries below a category, and "_" plus the ID
 * gives the category itself. Search yields IDs, and revealing them depends on the tree's expand
 * handling to load each level on the way down.
 */
#include "foundation/lists/CategoryTree.h"

#include "foundation/common/PYCode.h"

#include <QTreeWidget>

QString CatgNodeId(const QTreeWidgetItem* ANode) {
    return ANode ? ANode->data(0, kCatgIdRole).toString() : QString();
}

QList<QTreeWidgetItem*> AllTreeNodes(QTreeWidget* ATree) {
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(ATree); *it; ++it) nodes << *it;
    return nodes;
}

void LoadCatgTreeLevel(QTreeWidget* ATree, QTreeWidgetItem* ANode, const TCatgCache& ACache, const QIcon& AClosed,
                       const QIcon& AOpen) {
    // "-1" is the key of the top level, used when no node is given; the whole tree is then
    // rebuilt.
    QString parentKey = QStringLiteral("-1");
    if (ANode) {
        // A first child with an ID means the level is already loaded, and no child at all means a
        // leaf. Returning here makes repeated expanding harmless.
        if (ANode->childCount() == 0 || ANode->child(0)->data(0, kCatgIdRole).isValid()) return;
        parentKey = CatgNodeId(ANode);
        delete ANode->takeChild(0);
    } else {
        ATree->clear();
    }
    const TCatgCacheItem* level = ACache.Get(parentKey);
    ATree->setUpdatesEnabled(false);
    if (level) {
        for (const QString& entry : level->Childs) {
            // An entry reads "id=name": "12=Tools" gives ID "12" and the text "Tools".
            const qsizetype eq = entry.indexOf(u'=');
            const QString id = entry.left(eq);
            auto* node = ANode ? new QTreeWidgetItem(ANode) : new QTreeWidgetItem(ATree);
            node->setText(0, entry.mid(eq + 1));
            node->setData(0, kCatgIdRole, id);
            // The open picture is tied to the selected state, so selecting a node changes its
            // picture without further code.
            QIcon icon;
            icon.addPixmap(AClosed.pixmap(16), QIcon::Normal, QIcon::Off);
            icon.addPixmap(AOpen.pixmap(16), QIcon::Selected, QIcon::Off);
            node->setIcon(0, icon);
            const TCatgCacheItem* childs = ACache.Get(id);
            // The placeholder. It must stay without a kCatgIdRole value, as that is how an
            // unloaded level is recognised.
            if (childs && !childs->Childs.isEmpty()) new QTreeWidgetItem(node);
        }
    }
    ATree->sortItems(0, Qt::AscendingOrder);
    ATree->setUpdatesEnabled(true);
}

// ALoadLevel must run before the loop: it replaces the placeholder, and the recursion then visits
// the real children.
void ExpandAllLevels(QTreeWidgetItem* ANode, const std::function<void(QTreeWidgetItem*)>& ALoadLevel) {
    if (!ANode || ANode->childCount() == 0) return;
    ALoadLevel(ANode);
    for (int i = 0; i < ANode->childCount(); ++i) ExpandAllLevels(ANode->child(i), ALoadLevel);
}

bool CatgFilterActive(QTreeWidget* ATree, bool AContainChild) {
    QTreeWidgetItem* selected = ATree->currentItem();
    if (!selected) return false;
    // With children included, the first top-level node stands for everything, so selecting it
    // filters nothing.
    return !(AContainChild && selected == ATree->topLevelItem(0));
}

QString CatgPathOf(const TCatgCache* ACache, const QString& AId) {
    if (!ACache || AId.isEmpty()) return {};
    const TCatgCacheItem* item = ACache->Get(QStringLiteral("_") + AId);
    return item && item->Catg ? item->Catg->FPath : QString();
}

// A record without a category passes under any key. Otherwise paths are compared: with children
// included, the key need only begin the record's path; without them both must be equal.
bool CatgAccepts(const TCatgCache* ACache, const QString& ARecordCatgId, const QString& ACatgKey, bool AContainChild) {
    if (ARecordCatgId.isEmpty()) return true;
    const QString path = CatgPathOf(ACache, ARecordCatgId);
    if (path.isEmpty() || ACatgKey.isEmpty()) return false;
    return AContainChild ? path.startsWith(ACatgKey) : path == ACatgKey;
}

QStringList FindCatgIds(const TCatgCache& ACache, const QString& AKeyWord) {
    const QString key = AKeyWord.toUpper();
    QStringList ids;
    for (const TCatgCacheItem* item : ACache.Values()) {
        if (!item->Catg) continue;
        const QString& name = item->Catg->FName;
        // Matches the name or its GetPYCode form, both in upper case; an empty keyword matches
        // each item that has a category.
        if (name.toUpper().contains(key) || GetPYCode(name).toUpper().contains(key)) ids << item->Catg->FId;
    }
    return ids;
}

void RevealCatgMatches(QTreeWidget* ATree, const TCatgCache& ACache, const QStringList& AIds,
                       const std::function<void(QTreeWidgetItem*)>& ASelect) {
    const QList<QTreeWidgetItem*> nodes = AllTreeNodes(ATree);
    // Index 0, the first node of the tree, is left as it is here and in the search below.
    for (int i = 1; i < nodes.size(); ++i)
        if (nodes[i]->childCount() > 0) nodes[i]->setExpanded(false);
    bool selected = false;
    for (const QString& id : AIds) {
        const QStringList chain = getCatgParents(ACache, id).split(u',', Qt::SkipEmptyParts);
        // The chain is walked from its end, so upper levels open before lower nodes are looked up.
        // With "9,5,1", node 1 is expanded, then 5, and 9 comes last.
        for (qsizetype k = chain.size() - 1; k >= 0; --k) {
            // Expanding a node replaces its placeholder: the matches are taken first.
            QList<QTreeWidgetItem*> matches;
            // Read again at each step, because the expansion before it may have created new nodes.
            const QList<QTreeWidgetItem*> now = AllTreeNodes(ATree);
            for (int i = 1; i < now.size(); ++i)
                if (CatgNodeId(now[i]) == chain[k]) matches << now[i];
            for (QTreeWidgetItem* node : matches) {
                // Entry 0 is the one to select, and only the first hit over all IDs is selected;
                // later ones are just opened.
                if (!selected && k == 0) {
                    selected = true;
                    ASelect(node);
                }
                if (node->childCount() > 0) node->setExpanded(true);
            }
        }
    }
}

bool CatgDropAllowed(const QTreeWidgetItem* ADragged, const QTreeWidgetItem* ATarget) {
    if (!ADragged || !ATarget) return false;
    // Dropping on the present parent would change nothing.
    if (ATarget == ADragged->parent()) return false;
    // Walks from the target up to the root. Meeting the dragged node means the target is that node
    // or lies below it, and the move would make a cycle.
    for (const QTreeWidgetItem* n = ATarget; n; n = n->parent())
        if (n == ADragged) return false;
    return true;
}
