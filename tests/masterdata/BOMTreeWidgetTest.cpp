// The bill-of-materials tree widget over the stored bills: quantities down the levels, the
// tool counted once, the captions, the images, the first node expanded, and a bill that
// contains itself reported once.

#include "tests/masterdata/MasterDataFixture.h"
#include "tests/masterdata/PickerTestSupport.h"

#include "foundation/language/Language.h"
#include "masterdata/TBOMTreeWidget.h"
#include "tests/support/WindowShot.h"

namespace bom_tree_widget_test {

using namespace mdtest;

namespace {

// Seeds one suite-wide database with two small bills: A holds B, which holds C and the tool T,
// while L1 and L2 hold each other. The rows go in once for the suite, and both tests build their
// own widget from them through BuildBOMTree. Find then turns a goods code back into its node, so
// the checks don't depend on where a node sits.
class BOMTreeWidget : public MasterDataTest {
protected:
    static void SetUpTestSuite() {
        MasterDataTest::SetUpTestSuite();
        suiteDb->exec(R"(
insert into wz (PartNumber, Name, Specification, Unit, step) values
  ('A','Cart','big','pcs',0),('B','Wheel','20in','pcs',0),('C','Spoke','2mm','pcs',0),('T','Jig','j1','set',2),
  ('L1','Loop one','x','pcs',0),('L2','Loop two','y','pcs',0);
insert into bom (NO, PartNumber, PartNumberList, Quantity) values
  (1,'A','B',2),(1,'B','C',3),(2,'B','T',4),(1,'L1','L2',1),(1,'L2','L1',1);
)");
    }
};

// The closing bracket is part of the match, so "L1" finds "[L1]" but not "[L10]". The first hit
// from the top wins, and a code with no node gives null.
QTreeWidgetItem* Find(QTreeWidget& t, const QString& code) {
    for (QTreeWidgetItemIterator it(&t); *it; ++it)
        if ((*it)->text(0).startsWith("[" + code + "]")) return *it;
    return nullptr;
}

TEST_F(BOMTreeWidget, QuantitiesMultiplyDownTheLevelsAndAToolCountsOnce) {
    TBOMTreeWidget tree;
    LoadImageList(tree.Images, {"FolderClose", "FolderOpen", "FolderFile"});
    ASSERT_TRUE(BuildBOMTree(&tree, "A", 0, 5, 1, 2));
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* a = tree.topLevelItem(0);
    EXPECT_EQ(a->text(0), "[A]Cart,big");
    EXPECT_TRUE(a->isExpanded());
    // From 5 of A, B is 5 x 2 = 10 and C is 10 x 3 = 30; T stays 1 although its caption shows 4.00
    // * 10. "%12.00" is the mark %1 followed by 2.00: replace() fills it, whereas arg() would read
    // mark 12.
    const struct {
        const char* Code;
        double Quantity;
        const char* Caption;
    } cases[] = {{"B", 10, "[B]Wheel,20in  {%12.00 * 5(pcs)}"},
                 {"C", 30, "[C]Spoke,2mm  {%13.00 * 10(pcs)}"},
                 {"T", 1, "[T]Jig,j1  {%14.00 * 10(set)}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        QTreeWidgetItem* item = Find(tree, c.Code);
        ASSERT_TRUE(item);
        ASSERT_TRUE(tree.NodeGoods(item));
        EXPECT_DOUBLE_EQ(tree.NodeGoods(item)->Quantity, c.Quantity);
        // The usage as the bill stores it, after the language's word.
        EXPECT_EQ(item->text(0), QString(c.Caption).replace("%1", GetLangString("Usage")));
    }
    // Children in the order of their lines; B has a bill (branch image), C none (leaf).
    QTreeWidgetItem* b = Find(tree, "B");
    EXPECT_EQ(b->child(0), Find(tree, "C"));
    EXPECT_EQ(b->child(1), Find(tree, "T"));
    // Images are numbered in the order LoadImageList was given them: 0 is FolderClose, 2 is
    // FolderFile.
    EXPECT_EQ(b->icon(0).pixmap(16).toImage(), tree.Images.Image(0).toImage());
    EXPECT_EQ(Find(tree, "C")->icon(0).pixmap(16).toImage(), tree.Images.Image(2).toImage());
    tarvik::test::SaveWindowShot(&tree, "TBOMTreeWidget");
    FreeBOMTree(&tree);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_TRUE(tree.Tree().Roots.empty());
    // No goods item: nothing is drawn.
    EXPECT_TRUE(BuildBOMTree(&tree, "NOSUCH", 0, 1, 1, 2));
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(BOMTreeWidget, ABillContainingItselfIsReportedOnceAndNotExpanded) {
    TBOMTreeWidget tree;
    QStringList messages;
    // Installed before the build, because the message box blocks BuildBOMTree until Ok is clicked.
    QPointer<QTimer> first = WhenModal<QMessageBox>([&](QMessageBox* m) {
        messages << m->text();
        QTest::mouseClick(m->button(QMessageBox::Ok), Qt::LeftButton);
    });
    EXPECT_FALSE(BuildBOMTree(&tree, "L1", 0, 1, 1, 2));
    // A second watcher stays for 100 ms to catch a repeated report, which would add another entry
    // to messages.
    QPointer<QTimer> second = WhenModal<QMessageBox>([&](QMessageBox* m) {
        messages << m->text();
        QTest::mouseClick(m->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::qWait(100);
    delete second.data();
    EXPECT_EQ(messages, QStringList{GetLangString("bomloop").replace("%s", "L1")});
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_FALSE(tree.topLevelItem(0)->isExpanded());
    EXPECT_TRUE(Find(tree, "L2"));
}

} // namespace

} // namespace bom_tree_widget_test
