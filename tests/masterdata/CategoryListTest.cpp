// The category-tree list base over the goods of a fresh account set: lazy levels, the
// category filter with and without sub-categories, the tree search, the drag rules, and the
// photo and attachments of the current row from a file service on this machine.

#include "MasterDataFixture.h"
#include "datamodule/DMCategory.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TListView.h"
#include "foundation/lists/AttachmentItems.h"
#include "masterdata/TBaseDataFLInputForm.h"
#include "platform/data/Field.h"
#include "tests/datamodule/files/FilesTestSupport.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QImage>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

class TTestGoodsTreeList : public TBaseDataFLInputForm {
    Q_OBJECT
public:
    using TBaseDataFLInputForm::TBaseDataFLInputForm;
    QString GetBaseSQLStr() override {
        return "select PartNumber,Name,I_CATG_ID,Photograph_md5,Photograph_url,hasAtch from wz";
    }
    std::vector<TListColumn> ListColumns() const override {
        return {{"PartNumber", "Code", 80}, {"Name", "Name", 120}};
    }
};

// Receives what the window hands to the desktop.
class TOpened : public QObject {
    Q_OBJECT
public:
    QStringList Files;
public slots:
    void open(const QUrl& url) { Files << url.toLocalFile(); }
};

class CategoryList : public mdtest::MasterDataTest {
protected:
    std::unique_ptr<TTestGoodsTreeList> window;

    static void SetUpTestSuite() {
        MasterDataTest::SetUpTestSuite();
        // Apparel(1): Screws(5): Hex bolts(6); Apparel(1): 苹果(7); Hardware(2): Bolts(3): Hex nuts(4)
        suiteDb->exec(
            "update wz_catg set C_CATG_NAME=\"Apparel\" where I_CATG_ID=1;"
            "insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME) values (2,null,\"Hardware\"),"
            "(3,2,\"Bolts\"),(4,3,\"Hex nuts\"),(5,1,\"Screws\"),(6,5,\"Hex bolts\"),(7,1,\"苹果\");"
            "insert into wz (PartNumber,Name,I_CATG_ID) values (\"G1\",\"a\",1),(\"G2\",\"b\",5),(\"G3\",\"c\",2),"
            "(\"G4\",\"d\",3),(\"G5\",\"e\",4),(\"G6\",\"no category\",null),(\"G7\",\"gone category\",99)");
    }
    void TearDown() override {
        window.reset();
        MasterDataTest::TearDown();
    }
    TTestGoodsTreeList& Open() {
        window = std::make_unique<TTestGoodsTreeList>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1000, 600);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    QStringList Codes() {
        QStringList codes;
        auto* ds = window->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            codes << ds->FieldByName("PartNumber").AsString();
        }
        codes.sort();
        return codes;
    }
    QTreeWidgetItem* Node(const QString& caption) {
        const auto found = window->TreeView1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void ClickNode(QTreeWidgetItem* node) {
        QTreeWidget* tree = window->TreeView1;
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }
    void Search(const QString& text) {
        QLineEdit* edit = window->cboTreeSearchKeyWord->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(CategoryList, LevelsLoadWhenExpandedAndOnlyOnce) {
    auto& w = Open();
    QTreeWidget* tree = w.TreeView1;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Apparel");
    QTreeWidgetItem* hardware = tree->topLevelItem(1);
    ASSERT_EQ(hardware->childCount(), 1);
    EXPECT_FALSE(hardware->child(0)->data(0, kCatgIdRole).isValid());  // the placeholder
    ClickNode(hardware);
    QTest::keyClick(tree, Qt::Key_Right);  // expands the current node
    ASSERT_EQ(hardware->childCount(), 1);
    EXPECT_EQ(hardware->child(0)->text(0), "Bolts");
    EXPECT_EQ(CatgNodeId(hardware->child(0)), "3");
    QTest::keyClick(tree, Qt::Key_Left);
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_EQ(hardware->childCount(), 1);
}

TEST_F(CategoryList, ContainChildDecidesWhatTheFirstNodeAndOthersFilter) {
    auto& w = Open();
    // The first node with sub-categories included is the whole tree: no category filter.
    EXPECT_EQ(w.TreeView1->currentItem(), w.TreeView1->topLevelItem(0));
    EXPECT_FALSE(w.IsCategoryFilterActive());
    EXPECT_EQ(Codes(), (QStringList{"G1", "G2", "G3", "G4", "G5", "G6", "G7"}));
    // Without sub-categories the first node filters to its own records; a record without a
    // category passes, one whose category left the cache does not.
    QTest::mouseClick(w.btnContainChild, Qt::LeftButton);
    EXPECT_TRUE(w.IsCategoryFilterActive());
    EXPECT_EQ(Codes(), (QStringList{"G1", "G6"}));
    ClickNode(w.TreeView1->topLevelItem(1));
    EXPECT_EQ(Codes(), (QStringList{"G3", "G6"}));
    QTest::mouseClick(w.btnContainChild, Qt::LeftButton);
    EXPECT_EQ(Codes(), (QStringList{"G3", "G4", "G5", "G6"}));
}

// Each Enter reveals one more loaded level of the match's chain; the top-level ancestor is
// selected, never the tree's first node.
TEST_F(CategoryList, SearchRevealsOneLevelPerEnter) {
    auto& w = Open();
    QTreeWidget* tree = w.TreeView1;
    Search("hex nuts");
    QTreeWidgetItem* hardware = tree->topLevelItem(1);
    EXPECT_EQ(tree->currentItem(), hardware);
    EXPECT_TRUE(hardware->isExpanded());
    QTreeWidgetItem* bolts = Node("Bolts");
    ASSERT_NE(bolts, nullptr);
    EXPECT_FALSE(bolts->isExpanded());
    EXPECT_EQ(Node("Hex nuts"), nullptr);
    QTest::keyClick(w.cboTreeSearchKeyWord->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(bolts->isExpanded());
    EXPECT_NE(Node("Hex nuts"), nullptr);
    EXPECT_EQ(tree->currentItem(), hardware);
}

TEST_F(CategoryList, SearchByPinyinInitialsNeverSelectsTheFirstNode) {
    auto& w = Open();
    QTreeWidget* tree = w.TreeView1;
    ClickNode(tree->topLevelItem(1));
    Search("pg");  // 苹果 under Apparel, the first node
    EXPECT_EQ(FindCatgIds(*w.SearchCache(), "pg"), QStringList{"7"});
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
}

TEST_F(CategoryList, SearchWithMatchesUnderTwoTopLevelsSelectsTheFirstMatchsAncestor) {
    auto& w = Open();
    const QStringList ids = FindCatgIds(*w.SearchCache(), "HEX");
    ASSERT_EQ(ids.size(), 2);
    ClickNode(w.TreeView1->topLevelItem(0));
    Search("hex");
    // Hex bolts sits under Apparel (the first node, never matched); Hex nuts under Hardware.
    EXPECT_EQ(w.TreeView1->currentItem(), w.TreeView1->topLevelItem(1));
}

TEST_F(CategoryList, DropsOntoItselfItsParentOrADescendantAreRefused) {
    auto& w = Open();
    w.expandALL(w.TreeView1->topLevelItem(1));
    QTreeWidgetItem* hardware = w.TreeView1->topLevelItem(1);
    QTreeWidgetItem* bolts = Node("Bolts");
    QTreeWidgetItem* nuts = Node("Hex nuts");
    ASSERT_TRUE(bolts && nuts);
    EXPECT_FALSE(CatgDropAllowed(bolts, bolts));
    EXPECT_FALSE(CatgDropAllowed(bolts, hardware));
    EXPECT_FALSE(CatgDropAllowed(bolts, nuts));
    EXPECT_TRUE(CatgDropAllowed(bolts, w.TreeView1->topLevelItem(0)));
    EXPECT_TRUE(CatgDropAllowed(nuts, hardware));
}

// The photo and the attachments of the current goods: a photo and an attachment held in the
// database go to the file service; the attachment opens from the cache and moves once.
TEST_F(CategoryList, PhotoAndAttachmentsOfTheCurrentRow) {
    FileServiceServer service;
    db.exec("alter table ourcompany add uploadurl varchar(255) default null, add downloadurl varchar(255) default null");
    db.exec(QString("update ourcompany set uploadurl=\"%1\",downloadurl=\"%2\"")
                .arg(service.UploadUrl(), service.Base()));
    dm->LoadOurCompany(true);
    const QString png = QString::fromLatin1(filestest::PictureBytes("PNG").toHex());
    service.PutFile("/files/manual.txt", "manual");
    db.exec(QString("update wz set photograph=0x%1,photograph_md5=md5(0x%1),hasAtch=2 where PartNumber=\"G2\";"
                    "insert into attachments (PartNumber,FileName,FileBody,FileMd5) values (\"G2\",\"spec.txt\","
                    "\"specification\",md5(\"specification\"));"
                    "insert into attachments (PartNumber,FileName,FileURL) values (\"G2\",\"manual.txt\",\"/files/manual.txt\")")
                .arg(png));
    TOpened opened;
    QDesktopServices::setUrlHandler("file", &opened, "open");

    auto& w = Open();
    ASSERT_TRUE(w.DataSource1()->Locate("PartNumber", {"G1"}));
    EXPECT_TRUE(w.Tree->ScrollBox1->isHidden());
    EXPECT_TRUE(w.Tree->PanelAttachments->isHidden());
    ASSERT_TRUE(w.DataSource1()->Locate("PartNumber", {"G2"}));
    // The window found the photo in the database and moved it to the service on the way.
    EXPECT_FALSE(w.Tree->ScrollBox1->isHidden());
    EXPECT_FALSE(w.Tree->Image1->pixmap().isNull());
    EXPECT_EQ(Scalar("select photograph is null from wz where PartNumber=\"G2\""), "1");
    ASSERT_FALSE(w.Tree->PanelAttachments->isHidden());
    EXPECT_EQ(w.Tree->PanelAttachHeader->text(), "Attachments (2)");
    TListView* list = w.Tree->lvAttachments;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    QTreeWidgetItem* spec = list->topLevelItem(0)->text(0) == "spec.txt" ? list->topLevelItem(0) : list->topLevelItem(1);

    const auto uploads = [&] {
        int n = 0;
        for (const TReceived& r : service.Requests()) n += r.Method == "POST";
        return n;
    };
    const int before = uploads();
    const auto click = [&] {
        list->scrollToItem(spec);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(spec).center());
    };
    click();
    ASSERT_EQ(opened.Files.size(), 1);
    QFile first(opened.Files[0]);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "specification");
    EXPECT_EQ(uploads(), before + 1);
    const QString url = Scalar("select FileURL from attachments where FileName=\"spec.txt\"");
    EXPECT_TRUE(url.startsWith("/files/")) << url.toStdString();
    EXPECT_EQ(Scalar("select FileBody is null from attachments where FileName=\"spec.txt\""), "1");
    EXPECT_EQ(spec->text(atcFileURL), url);
    click();
    ASSERT_EQ(opened.Files.size(), 2);
    EXPECT_EQ(opened.Files[1], opened.Files[0]);
    EXPECT_EQ(uploads(), before + 1);
    QDesktopServices::unsetUrlHandler("file");
}

} // namespace

#include "CategoryListTest.moc"
