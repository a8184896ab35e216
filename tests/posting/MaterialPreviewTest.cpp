/*
 * Checks the material list worked out from a bill-of-materials tree: which nodes are visible, how
 * much of each part is needed and how much was already issued to a production order. A test builds
 * the tree from order lines, sets which nodes are expanded, then compares the list as compact
 * strings. The expansion state has to be set before listing, because a collapsed node stands for
 * itself and an expanded one gives way to its children. The last tests look at the nodes
 * themselves, at a looping bill and at an unknown part.
 */
#include "MaterialTestSupport.h"

#include "foundation/common/Rounding.h"
#include "posting/MaterialPreview.h"

namespace material_preview_test {

using namespace materialtest;

namespace {

// "part:needed:issued" per row, needed at two decimals.
QStringList Rows(const std::vector<TMaterialRow>& rows) {
    QStringList out;
    // Issued is appended as the text it already is, so a part with nothing issued ends in a bare
    // colon.
    for (const auto& r : rows) out << r.Data.PartNumber + ":" + FormatFloatFixed(r.Data.Quantity, 2) + ":" + r.Issued;
    return out;
}

// Depth is counted up the Parent links, a root being 0, which tells apart a part that occurs on
// several levels. The first match in visiting order wins; without a match the result is null, and
// callers here dereference it unchecked. The node belongs to the tree.
TBOMNode* Find(const TBOMTree& tree, const QString& part, int depth) {
    TBOMNode* found = nullptr;
    ForEachBOMNode(tree, [&](TBOMNode& n) {
        int d = 0;
        for (auto* a = n.Parent; a; a = a->Parent) ++d;
        if (!found && d == depth && n.Data.PartNumber == part) found = &n;
    });
    return found;
}

class MaterialPreview : public MaterialTest {
protected:
    TBOMTree tree;
    QStringList loops;
    void Build(const std::vector<TMOBOMLine>& lines) { BuildMOBOMTree(tree, BOMSourceOn(Conn, 2), lines, loops); }
    QStringList List(const QString& order = "MO1") { return Rows(MaterialList(Conn, tree, order)); }
};

TEST_F(MaterialPreview, FirstLevelCountsEachDirectChildTimesTheOutstandingQuantity) {
    Build({{"X", 10}});
    ExpandFirstBOMLevel(tree);
    // The tool counts once whatever is made; the collapsed sub-assembly counts as one item.
    EXPECT_EQ(List(), (QStringList{"M:20.00:", "S:10.00:", "T:1.00:"}));
    EXPECT_TRUE(loops.isEmpty());
}

TEST_F(MaterialPreview, ExpandingASubAssemblyReplacesItByItsComponentsAndSumsRepeatedParts) {
    Build({{"X", 10}});
    ExpandFirstBOMLevel(tree);
    Find(tree, "S", 1)->Expanded = true;
    // M is 2 * 10 directly under X plus 3 * 10 through S, so 50; S itself drops out.
    EXPECT_EQ(List(), (QStringList{"M:50.00:", "N:10.00:", "T:1.00:"}));
}

TEST_F(MaterialPreview, TheTreeButtonsDecideWhatIsVisible) {
    struct Case {
        const char* name;
        void (*act)(TBOMTree&);
        QStringList rows;
    };
    const Case cases[] = {
        {"collapse all", CollapseAllBOMNodes, {}},
        {"expand all", ExpandAllBOMNodes, {"M:50.00:", "N:10.00:", "T:1.00:"}},
        {"first level after collapse", [](TBOMTree& t) { CollapseAllBOMNodes(t); ExpandFirstBOMLevel(t); },
         {"M:20.00:", "S:10.00:", "T:1.00:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's tree is shared by the cases, so the previous case's nodes go before the
        // next build.
        FreeBOMTree(tree);
        Build({{"X", 10}});
        // Starting fully expanded gives the collapsing cases something to undo.
        ExpandAllBOMNodes(tree);
        c.act(tree);
        EXPECT_EQ(List(), c.rows);
    }
}

TEST_F(MaterialPreview, JobAssignmentRootsShowNothingUntilANodeIsExpanded) {
    Build({{"X", 4}, {"S", 1}});
    EXPECT_EQ(List(), QStringList{});
    // Depth 0 picks the S root, not the S below X. X stays collapsed, so only 3 * 1 M and 1 * 1 N
    // appear.
    Find(tree, "S", 0)->Expanded = true;
    EXPECT_EQ(List(), (QStringList{"M:3.00:", "N:1.00:"}));
}

TEST_F(MaterialPreview, IssuedCountsStockOutsNotDrawnFromRequestsAndTheOrdersRequestLines) {
    Issue("C1", 1, "M", 4, "MO1");
    Issue("C1", 2, "M", 100, "MO1", "R9");  // counted through its request, not twice
    Issue("C2", 1, "M", 7, "MO2");          // another order
    RequestLine("R1", 1, "M", 1.5, "MO1");
    Build({{"X", 10}});
    ExpandFirstBOMLevel(tree);
    EXPECT_EQ(List(), (QStringList{"M:20.00:5.50000000", "S:10.00:", "T:1.00:"}));
}

TEST_F(MaterialPreview, PartNumbersAndTheOrderNumberAreEscapedInTheIssuedQuery) {
    db.exec("insert into wz (PartNumber,Name) values ('Q\"1\\\\',''),('P','');"
            "insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,'P','Q\"1\\\\',1);"
            "insert into productionorderhz (VoucherNO) values ('M\"O');");
    Issue("C1", 1, "Q\"1\\\\", 2, "M\"O");
    Build({{"P", 3}});
    ExpandFirstBOMLevel(tree);
    EXPECT_EQ(List("M\"O"), QStringList{"Q\"1\\:3.00:2.00000000"});
}

TEST_F(MaterialPreview, NodesCarryTheGoodsAndTheirUsageText) {
    Build({{"X", 5}});
    const TBOMNode& root = *tree.Roots.at(0);
    EXPECT_EQ(root.Text, "[X]Frame,F-1");
    EXPECT_EQ(root.Data.ProdDept, "D1 - Assembly");
    EXPECT_TRUE(root.Branch);
    // Depth 2 is the M below S: 3 per wheel times 5 wheels gives 15. The M directly below X would
    // have 10.
    const TBOMNode& m = *Find(tree, "M", 2);
    EXPECT_EQ(m.Text, "[M]Steel,ST  {" + GetLangString("Usage") + "3.00 * 5(kg)}");
    EXPECT_DOUBLE_EQ(m.Data.Quantity, 15);
    EXPECT_EQ(m.Data.description1, "rolled");
    EXPECT_DOUBLE_EQ(m.Data.ScrapRate, 10);
    EXPECT_FALSE(m.Branch);
}

TEST_F(MaterialPreview, APartRepeatedOnItsOwnPathStopsTheBuilding) {
    struct Case {
        const char* bom;
        const char* loopPart;
        int nodes;  // what was built before the loop was met
    };
    const Case cases[] = {
        {"(1,'A','B',1),(1,'B','A',1)", "A", 2},  // found when B's children are examined
        {"(1,'A','A',1)", "A", 2},                // one level deeper: the A below the first A
    };
    db.exec("insert into wz (PartNumber,Name) values ('A',''),('B','')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bom);
        // Both cases reuse part A, so the earlier bill lines must go or they would mix with the
        // new ones.
        db.exec(QString("delete from bom where PartNumber in ('A','B'); insert into bom (NO,PartNumber,PartNumberList,Quantity) values %1").arg(c.bom));
        TBOMTree t;
        QString msg;
        EXPECT_FALSE(BuildBOMTree(t, BOMSourceOn(Conn, 2), "A", 1, msg));
        EXPECT_EQ(msg, QString(GetLangString("bomloop")).replace("%s", c.loopPart));
        // The nodes built before the loop was met stay in the tree after the failure, so they can
        // be counted.
        int n = 0;
        ForEachBOMNode(t, [&](TBOMNode&) { ++n; });
        EXPECT_EQ(n, c.nodes);
    }
}

TEST_F(MaterialPreview, APartNumberThatIsNoGoodsItemAddsNoRoot) {
    Build({{"nope", 1}, {"N", 2}});
    // Stops the test here if the count is off, since the next lines index the first root.
    ASSERT_EQ(tree.Roots.size(), 1u);
    EXPECT_EQ(tree.Roots[0]->Data.PartNumber, "N");
    EXPECT_FALSE(tree.Roots[0]->Branch);
}

}  // namespace

} // namespace material_preview_test
