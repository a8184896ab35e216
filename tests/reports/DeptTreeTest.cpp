// The department pane of report windows over a fresh account set: levels loaded on expansion,
// "[code]name" in code order, codes holding quotes, the exact department and the root rule.

#include "foundation/controls/TKeyComboBox.h"
#include "foundation/lists/CategoryTree.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/TDeptTreeFLViewForm.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The smallest report that can carry the pane: the base class brings the tree and the filter, this
// one the statement to filter. Q_OBJECT in a source file is the reason for the moc include at the
// end.
class TTestDeptReport : public TDeptTreeFLViewForm {
    Q_OBJECT
public:
    using TDeptTreeFLViewForm::TDeptTreeFLViewForm;
    QString GetBaseSQLStr() override { return "select WorkingNO,Name,DepartmentNO from person"; }
};

class DeptTree : public mdtest::MasterDataTest {
protected:
    // Becomes null by itself if the form is deleted elsewhere, so the delete in TearDown cannot
    // hit it twice.
    QPointer<TBaseDataViewForm> form;

    static void SetUpTestSuite() {
        MasterDataTest::SetUpTestSuite();
        // D2 has a null parent and D1 an empty one, and both belong directly under the root. Below
        // D1 lie "1 and A1, and "2 lies below "1. E4 has no department. D2 is inserted before D1
        // so that code order differs from insertion order.
        suiteDb->exec(
            "update ourcompany set CropName='Acme works';"
            "insert into bm (DepartmentNO,DepartmentName,DepartmentPNO) values ('D2','Sales',null),"
            "('D1','Works',''),('\"1','Quoted','D1'),('\"2','Under quoted','\"1'),('A1','Assembly','D1');"
            "insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1'),('E2','Bob','\"1'),"
            "('E3','Cy','\"2'),('E4','Dee','')");
    }
    void TearDown() override {
        delete form.data();
        MasterDataTest::TearDown();
    }
    TTestDeptReport* Open() {
        ShowDataViewForm<TTestDeptReport>(form);
        EXPECT_TRUE(form);
        // A closed form stays alive, which leaves its deletion to TearDown.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        return static_cast<TTestDeptReport*>(form.data());
    }
    static QStringList Texts(QTreeWidgetItem* node) {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
        return texts;
    }
    QStringList Workers() {
        QStringList values;
        auto* ds = form->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            // Puts the dataset on record r, which is the record FieldByName then reads.
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            values << ds->FieldByName("WorkingNO").AsString();
        }
        // Sorted, so the tests do not depend on the order in which the report returns its rows.
        values.sort();
        return values;
    }
    static QTreeWidgetItem* Child(QTreeWidgetItem* node, const QString& text) {
        for (int i = 0; i < node->childCount(); ++i)
            if (node->child(i)->text(0) == text) return node->child(i);
        return nullptr;
    }
};

TEST_F(DeptTree, LevelsLoadOnExpansionInCodeOrderAndQuotedCodesExpandToo) {
    TTestDeptReport* f = Open();
    ASSERT_EQ(f->TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem* root = f->TreeView1->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Acme works");
    EXPECT_FALSE(f->cboTreeSearchKeyWord->isVisible());
    root->setExpanded(true);
    EXPECT_EQ(Texts(root), (QStringList{"[D1]Works", "[D2]Sales"}));
    QTreeWidgetItem* works = Child(root, "[D1]Works");
    ASSERT_NE(works, nullptr);
    EXPECT_EQ(Child(root, "[D2]Sales")->childCount(), 0);  // nothing below: cannot expand
    works->setExpanded(true);
    // The quote character sorts before the letter A, so "1 comes first.
    EXPECT_EQ(Texts(works), (QStringList{"[\"1]Quoted", "[A1]Assembly"}));
    QTreeWidgetItem* quoted = Child(works, "[\"1]Quoted");
    ASSERT_NE(quoted, nullptr);
    quoted->setExpanded(true);
    EXPECT_EQ(Texts(quoted), QStringList{"[\"2]Under quoted"});
}

TEST_F(DeptTree, ADepartmentKeepsItsOwnPeopleAndTheRootWithoutSubLevelsThoseWithoutDepartment) {
    TTestDeptReport* f = Open();
    QTreeWidgetItem* root = f->TreeView1->topLevelItem(0);
    root->setExpanded(true);
    EXPECT_EQ(Workers(), (QStringList{"E1", "E2", "E3", "E4"}));
    QTreeWidgetItem* works = Child(root, "[D1]Works");
    works->setExpanded(true);
    f->TreeView1->setCurrentItem(Child(works, "[\"1]Quoted"));
    // E3 works in "2, one level further down, and is not listed with its parent department.
    EXPECT_EQ(Workers(), QStringList{"E2"});
    f->TreeView1->setCurrentItem(works);
    // E2 and E3 belong to departments below D1 and are left out, although the button for
    // sub-levels has not been clicked yet.
    EXPECT_EQ(Workers(), QStringList{"E1"});
    f->TreeView1->setCurrentItem(root);
    EXPECT_EQ(Workers().size(), 4);
    // This click switches the sub-levels off. The root then narrows from all four people to E4,
    // the one without a department.
    QTest::mouseClick(f->btnContainChild, Qt::LeftButton);
    EXPECT_EQ(Workers(), QStringList{"E4"});
}

TEST(DeptTreeStatement, ACodeIsEscapedInTheLevelStatement) {
    // The code is the three characters a, quote and backslash. The statement must hold a backslash
    // before each of the last two, or the quote would end the SQL string early. The ifnull puts
    // null and empty parents on the same level.
    EXPECT_TRUE(DepartmentLevelSQL("a\"\\").contains("ifnull(b.DepartmentPNO,\"\")=\"a\\\"\\\\\""));
}

} // namespace

#include "DeptTreeTest.moc"
