/*
 * Builds the component tree of a product in memory from two lookups held in a TBOMSource: the
 * component lines of a part and its goods data. One source answers through the data module, the
 * other runs its own queries on a given connection and remembers the answers. BuildBOMTree works
 * against either, multiplying quantities from parent to child and stopping when a part turns up
 * below itself. The remaining functions walk a finished tree to set its expansion flags, or free
 * it.
 */
#include "datamodule/BOMTree.h"

#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/Rounding.h"
#include "foundation/common/SqlText.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"

#include <QHash>
#include <QLocale>
#include <optional>

using tarvik::mysql::TMyQuery;

namespace {

// Quantity is left unset, since it belongs to a place in the tree and not to the goods;
// BuildBOMTree fills it.
Goods GoodsFromWz(const RecWZ& w, const QString& DeptTitle) {
    Goods g;
    g.PartNumber = w.PartNumber;
    g.Name = w.Name;
    g.Specification = w.Specification;
    g.description1 = w.description1;
    g.description2 = w.description2;
    g.description3 = w.description3;
    g.producingarea = w.ProducingArea;
    g.sUnit = w.sUnit;
    g.UnitPrice = w.UnitPrice;
    g.ScrapRate = w.ScrapRate;
    g.SOQuotaLimit = w.SOQuotaLimit;
    g.ProdDept = DeptTitle;
    g.step = w.step;
    return g;
}

QString RootText(const Goods& g) { return "[" + g.PartNumber + "]" + g.Name + "," + g.Specification; }

// The walk starts at the parent, so the node's own number is not compared. If A lists A, a second
// A is first added under it, and the loop is found when that child's lines are read.
bool IsOnPathAbove(const TBOMNode& node, const QString& PartNumber) {
    for (const TBOMNode* a = node.Parent; a; a = a->Parent)
        if (a->Data.PartNumber == PartNumber) return true;
    return false;
}

void Visit(TBOMNode& node, const std::function<void(TBOMNode&)>& f) {
    f(node);
    for (auto& c : node.Children) Visit(*c, f);
}

// The connection source's memory of what it read.
struct TReadCache {
    // Held by reference, so the connection must outlive every copy of the source made on it.
    tarvik::mysql::TMyConnection& Conn;
    int FormatQtyFloat;
    // An entry holding no value means the part was looked up and nothing was found, which spares a
    // second query for it.
    QHash<QString, std::optional<QStringList>> Boms;
    QHash<QString, std::optional<Goods>> Goods_;
};

}  // namespace

TBOMSource BOMSourceOf(TDM& dm) {
    TBOMSource s;
    s.BomLines = [&dm](const QString& PartNumber) -> const QStringList* {
        LoadBomCache(dm, false);
        return dm.BomCache->Get(PartNumber);
    };
    s.GoodsOf = [&dm](const QString& PartNumber, Goods& Record) {
        RecWZ w;
        if (!IsValidPartNumber(dm, PartNumber, w)) return false;
        Record = GoodsFromWz(w, GetDeptTitl(dm, w.ProdDept));
        return true;
    };
    return s;
}

TBOMSource BOMSourceOn(tarvik::mysql::TMyConnection& Conn, int FormatQtyFloat) {
    // Both lookups share this one cache, as do copies of the source, and it lives as long as any
    // of them. Entries are never refreshed, so seeing later database changes takes a new source.
    auto cache = std::make_shared<TReadCache>(TReadCache{Conn, FormatQtyFloat, {}, {}});
    TBOMSource s;
    s.BomLines = [cache](const QString& PartNumber) -> const QStringList* {
        auto it = cache->Boms.find(PartNumber);
        if (it == cache->Boms.end()) {
            TMyQuery q(cache->Conn);
            q.Open(QStringLiteral("select PartNumberList,Quantity from bom where PartNumber=\"%1\" order by NO")
                       .arg(EscapeSQLStr(PartNumber)));
            std::optional<QStringList> lines;
            if (q.RecordCount() > 0) {
                lines.emplace();
                for (int r = 0; r < q.RecordCount(); ++r)
                    *lines << q.Value(r, 0).AsString() + " = " + FormatFloatFixed(q.Value(r, 1).AsFloat(), cache->FormatQtyFloat);
            }
            it = cache->Boms.insert(PartNumber, lines);
        }
        // The pointer reaches into the hash, and a later insert into Boms may invalidate it.
        // BuildBOMTree can hold it while looping over the lines because it calls only GoodsOf
        // there, which fills the other hash.
        return it->has_value() ? &**it : nullptr;
    };
    s.GoodsOf = [cache](const QString& PartNumber, Goods& Record) {
        auto it = cache->Goods_.find(PartNumber);
        if (it == cache->Goods_.end()) {
            TMyQuery q(cache->Conn);
            // The left join keeps goods whose department is not in bm, with an empty title. The
            // ifnull is needed because concat gives null as soon as one argument is null.
            q.Open(QStringLiteral("select w.PartNumber,w.Name,w.Specification,w.description1,w.description2,w.description3,"
                                  "w.ProducingArea,w.Unit,w.UnitPrice,w.ScrapRate,w.SOQuotaLimit,w.step,"
                                  "if(bm.DepartmentNO is null,'',concat(bm.DepartmentNO,' - ',ifnull(bm.DepartmentName,''))) "
                                  "from wz w left join bm on bm.DepartmentNO=w.ProdDept where w.PartNumber=\"%1\"")
                       .arg(EscapeSQLStr(PartNumber)));
            std::optional<Goods> found;
            if (q.RecordCount() > 0) {
                Goods g;
                g.PartNumber = q.Value(0, 0).AsString();
                g.Name = q.Value(0, 1).AsString();
                g.Specification = q.Value(0, 2).AsString();
                g.description1 = q.Value(0, 3).AsString();
                g.description2 = q.Value(0, 4).AsString();
                g.description3 = q.Value(0, 5).AsString();
                g.producingarea = q.Value(0, 6).AsString();
                g.sUnit = q.Value(0, 7).AsString();
                g.UnitPrice = q.Value(0, 8).AsFloat();
                g.ScrapRate = q.Value(0, 9).AsFloat();
                g.SOQuotaLimit = int(q.Value(0, 10).AsInteger());
                g.step = int(q.Value(0, 11).AsInteger());
                g.ProdDept = q.Value(0, 12).AsString();
                found = g;
            }
            it = cache->Goods_.insert(PartNumber, found);
        }
        if (!it->has_value()) return false;
        Record = **it;
        return true;
    };
    return s;
}

// Appends one root to those already in Tree. An unknown PartNumber adds nothing and still returns
// true. On a loop it returns false with LoopMessage set, and the part built so far stays in Tree.
bool BuildBOMTree(TBOMTree& Tree, const TBOMSource& Source, const QString& PartNumber, double Quantity,
                  QString& LoopMessage) {
    Goods rootGoods;
    if (!Source.GoodsOf(PartNumber, rootGoods)) return true;
    auto root = std::make_unique<TBOMNode>();
    rootGoods.Quantity = Quantity;
    root->Data = rootGoods;
    root->Text = RootText(rootGoods);
    // The raw pointers stay valid while ownership moves into Tree and Children, because moving a
    // unique_ptr does not move the node it owns.
    std::vector<TBOMNode*> stack{root.get()};
    Tree.Roots.push_back(std::move(root));
    // Depth first: the stack decides only in which order branches are filled, not their places.
    while (!stack.empty()) {
        TBOMNode* node = stack.back();
        stack.pop_back();
        const QStringList* lines = Source.BomLines(node->Data.PartNumber);
        if (!lines) continue;
        node->Branch = true;
        for (const QString& line : *lines) {
            // "P2 = 1.5" splits into code P2 and usage text 1.5; a line without the separator is
            // taken whole as the code.
            const int at = line.indexOf(QStringLiteral(" = "));
            const QString code = at < 0 ? line : line.left(at);
            const QString usageText = at < 0 ? QString() : line.mid(at + 3);
            if (IsOnPathAbove(*node, code)) {
                LoopMessage = GetLangString(QStringLiteral("bomloop")).replace(QStringLiteral("%s"), code);
                return false;
            }
            double usage = 0;
            TryStrToFloat(usageText, usage, FixedFormatSettings);
            auto child = std::make_unique<TBOMNode>();
            Goods g;
            // A component missing from the goods stays in the tree, with blank data apart from its
            // number.
            if (!Source.GoodsOf(code, g)) g = Goods{};
            g.PartNumber = code;
            // A tool serves the whole job, whatever the quantity made.
            g.Quantity = g.step == 2 ? 1 : usage * node->Data.Quantity;
            child->Data = g;
            // Shows the factors and not the product: the usage, then the parent's quantity,
            // followed by the component's own unit.
            child->Text = RootText(g) + "  {" + GetLangString(QStringLiteral("Usage")) + usageText + " * " +
                          BOMNumberText(node->Data.Quantity) + "(" + g.sUnit + ")}";
            // Must be set before the child is expanded, since the loop check climbs these links.
            child->Parent = node;
            stack.push_back(child.get());
            node->Children.push_back(std::move(child));
        }
    }
    return true;
}

// Uses the default locale's decimal sign, no thousands separators and at most 15 significant
// digits, so 20.0 reads "20".
QString BOMNumberText(double Value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(Value, 'g', 15);
}

// The roots own their whole subtrees, so any node pointer kept elsewhere dangles after this.
void FreeBOMTree(TBOMTree& Tree) { Tree.Roots.clear(); }

// Visits each parent before its children. The const covers the list of roots only; f may change
// the nodes.
void ForEachBOMNode(const TBOMTree& Tree, const std::function<void(TBOMNode&)>& f) {
    for (auto& r : Tree.Roots) Visit(*r, f);
}

// Flags on deeper levels are left as they were.
void ExpandFirstBOMLevel(TBOMTree& Tree) {
    for (auto& r : Tree.Roots)
        if (!r->Children.empty()) r->Expanded = true;
}

void ExpandAllBOMNodes(TBOMTree& Tree) {
    ForEachBOMNode(Tree, [](TBOMNode& n) {
        if (!n.Children.empty()) n.Expanded = true;
    });
}

// Clears the flag at every level, so a root opened again shows its children closed.
void CollapseAllBOMNodes(TBOMTree& Tree) {
    ForEachBOMNode(Tree, [](TBOMNode& n) {
        if (!n.Children.empty()) n.Expanded = false;
    });
}
