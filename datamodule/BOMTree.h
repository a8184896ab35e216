#pragma once
// A goods item's multi-level bill of materials as a tree: one root for the item with the
// quantity asked for, below it a node per bill-of-materials line, depth after depth. Every node
// carries a Goods record whose Quantity is the line's usage times the parent's quantity (a
// tool, step 2, always counts 1). The goods dialog draws it; the production-order material
// preview sums its visible components.

#include "foundation/common/MasterRecords.h"
#include "platform/mysql/MyConnection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDM;

struct TBOMNode {
    Goods Data;
    QString Text;
    // The item has a bill of materials (drawn with the folder image, else as a leaf).
    bool Branch = false;
    bool Expanded = false;
    TBOMNode* Parent = nullptr;
    std::vector<std::unique_ptr<TBOMNode>> Children;
};

struct TBOMTree {
    std::vector<std::unique_ptr<TBOMNode>> Roots;
};

// Where the tree takes its bills and goods from.
struct TBOMSource {
    // The "component = usage" lines of an assembly in line order; nullptr when it has no bill.
    std::function<const QStringList*(const QString& PartNumber)> BomLines;
    // The goods item's record (Quantity left 0); false when no goods item has that number.
    std::function<bool(const QString& PartNumber, Goods& Record)> GoodsOf;
};

// The data module's bill-of-materials cache (loaded once) and goods lookup.
TBOMSource BOMSourceOf(TDM& dm);
// Bills and goods read on demand over a connection (usage texts at FormatQtyFloat decimals, as
// the data module's cache writes them); the source keeps what it read. Database errors propagate.
TBOMSource BOMSourceOn(tarvik::mysql::TMyConnection& Conn, int FormatQtyFloat);

// Adds a root for the part with the quantity and builds its bill below it. Nothing is added
// for a part number that is no goods item. A part that occurs again below itself on its own
// path stops the building: the tree keeps what was built, and the result is false with the
// text of "bomloop" for that part in LoopMessage. Nothing is expanded.
bool BuildBOMTree(TBOMTree& Tree, const TBOMSource& Source, const QString& PartNumber, double Quantity,
                  QString& LoopMessage);
// Disposes every node with its record.
void FreeBOMTree(TBOMTree& Tree);

// Every node in tree order (a node before its children, children in line order).
void ForEachBOMNode(const TBOMTree& Tree, const std::function<void(TBOMNode&)>& Visit);
// The three tree buttons of the preview: every root with children expanded; every node with
// children expanded; every node with children collapsed.
void ExpandFirstBOMLevel(TBOMTree& Tree);
void ExpandAllBOMNodes(TBOMTree& Tree);
void CollapseAllBOMNodes(TBOMTree& Tree);

// A number as the operator's locale writes it plainly (no grouping, up to 15 digits): the
// parent quantity in a node's text, the scrap rate in the material list.
QString BOMNumberText(double Value);
