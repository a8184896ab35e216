// A new account set as its first operator meets it, in each language: the set is made by the
// creation script of that language, the goods, customer and supplier windows are opened from the
// basic-data menu, the first category is added under the tree's root from the tree's menu and
// named in place, and the first goods item, customer and supplier are entered through their
// dialogs. Also the windows on a set whose tree lacks its root, and the program adding missing
// roots when it connects to an account set of an earlier release.

#include "tests/support/SignedInFixture.h"

#include "datamodule/DMCategory.h"
#include "foundation/common/LangFormat.h"
#include "masterdata/TFrmPartner.h"
#include "masterdata/TFrmPartnerInput.h"
#include "masterdata/TFrmWzInput.h"
#include "masterdata/TFrmwz.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace first_categories_test {

namespace {

using namespace shelltest;

struct TRootCase {
    const char* Table;
    const char* Chinese;
    const char* English;
};
const TRootCase kRoots[] = {
    {"wz_catg", "所有物品", "All goods"},
    {"cust_catg", "所有客户", "All customers"},
    {"gfdw_catg", "所有供应商", "All suppliers"},
};

class FirstCategories : public ProgramFolderTest, public ::testing::WithParamInterface<const char*> {
protected:
    tarvik::test::TestDatabase db{tarvik::test::TestDatabase::Source::CreationScript, QString::fromLatin1(GetParam())};
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    std::unique_ptr<TStartUp> start;

    void SetUp() override { UseFolder(dir, Language()); }
    void TearDown() override {
        TFrmPartner::OnInputShown() = {};
        EndProgram(start);
        ProgramFolderTest::TearDown();
        LoadLocalSettings();
    }
    QString Language() const { return QString::fromLatin1(GetParam()); }
    bool English() const { return Language() == QLatin1String("ENGLISH"); }
    QString RootName(const TRootCase& c) const { return QString::fromUtf8(English() ? c.English : c.Chinese); }
    QString Scalar(const QString& sql) const { return db.scalar(sql).value_or(QStringLiteral("<null>")); }
    void SignIn() {
        RegisterShellActions();
        StartSignedIn(start);
    }

    // Opens the tree's menu with its button, as the operator does, and clicks the action's item.
    static void ChooseFromTreeMenu(TCategoryListForm* w, QAction* action) {
        QMenu* menu = w->Tree->PopupMenu1;
        QTest::mouseClick(w->btnTreeOP, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }, 5000));
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    // Types the name into the editor the new node opened, and Enter.
    static void NameNewNode(TCategoryListForm* w, const QString& name) {
        QLineEdit* editor = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (QLineEdit* e : w->TreeView1->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible()) editor = e;
            return editor != nullptr;
        }));
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // The tree shows the root alone, chosen, and a first category is added under it and named.
    void AddFirstCategory(TCategoryListForm* w, const TRootCase& root, const QString& name) {
        QTreeWidget* tree = w->TreeView1;
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), RootName(root));
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
        ChooseFromTreeMenu(w, w->ActionNewSubNode);
        NameNewNode(w, name);
        const QString table = QString::fromLatin1(root.Table);
        EXPECT_TRUE(WaitFor([&] {
            return Scalar("select concat(I_CATG_PID,'|',C_CATG_PATH) from " + table + " where C_CATG_NAME='" + name +
                          "'") == "1|/1/" + Scalar("select I_CATG_ID from " + table + " where C_CATG_NAME='" + name +
                                                   "'") + "/";
        })) << Scalar("select group_concat(concat_ws('|',I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH)) from " + table).toStdString();
        ASSERT_NE(tree->currentItem(), nullptr);
        EXPECT_EQ(tree->currentItem()->text(0), name);
        EXPECT_EQ(tree->currentItem()->parent(), tree->topLevelItem(0));
    }
    QString CategoryId(const char* table, const QString& name) const {
        return Scalar(QStringLiteral("select I_CATG_ID from %1 where C_CATG_NAME='%2'").arg(QLatin1String(table), name));
    }
    // Enters a partner through the list's dialog: the proposed number or the given one, the
    // name, OK; the next dialog of the list's New loop is cancelled.
    void AddPartner(TFrmPartner* w, const QString& number, const QString& name) {
        int shown = 0;
        TFrmPartner::OnInputShown() = [&](TFrmPartnerInput& d) {
            if (++shown > 1) return QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            if (d.DBEdit1->text().isEmpty()) {
                d.DBEdit1->setFocus();
                QTest::keyClicks(d.DBEdit1, number);
            }
            d.DBEdit2->setFocus();
            QTest::keyClicks(d.DBEdit2, name);
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        };
        QTest::mouseClick(w->BtnAdd, Qt::LeftButton);
        TFrmPartner::OnInputShown() = {};
        EXPECT_GE(shown, 1);
    }
};

TEST_P(FirstCategories, TheFirstCategoryGoodsItemCustomerAndSupplierOfANewSet) {
    for (const TRootCase& r : kRoots)
        EXPECT_EQ(Scalar(QStringLiteral("select concat_ws('|',I_CATG_ID,ifnull(I_CATG_PID,'null'),C_CATG_NAME,"
                                        "C_CATG_PATH,(select count(*) from %1)) from %1").arg(QLatin1String(r.Table))),
                  "1|null|" + RootName(r) + "|/1/|1")
            << r.Table;
    SignIn();
    const QString fasteners = QStringLiteral("Fasteners");

    // Goods: not under the root itself, but in the first category added under it.
    auto* goods = OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf");
    ASSERT_NE(goods, nullptr);
    AddFirstCategory(goods, kRoots[0], fasteners);
    goods->TreeView1->setCurrentItem(goods->TreeView1->topLevelItem(0));
    {
        MessageAnswerer answers;
        QTest::mouseClick(goods->BtnAdd, Qt::LeftButton);
        EXPECT_EQ(answers.Texts, QStringList{GetLangString("PlsSelectClassBeforAddGoods")});
    }
    const QString fastenersId = CategoryId("wz_catg", fasteners);
    QTreeWidgetItem* node = goods->TreeView1->topLevelItem(0)->child(0);
    ASSERT_NE(node, nullptr);
    QTest::mouseClick(goods->TreeView1->viewport(), Qt::LeftButton, {}, goods->TreeView1->visualItemRect(node).center());
    ASSERT_EQ(goods->TreeView1->currentItem(), node);
    bool entered = false;
    QString part;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        WhenModal<TFrmWzInput>([](TFrmWzInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
        entered = true;
        if (d->DBEdit1->text().isEmpty()) {
            d->DBEdit1->setFocus();
            QTest::keyClicks(d->DBEdit1, "B-100");
        }
        part = d->DBEdit1->text();
        d->cboName->lineEdit()->setFocus();
        QTest::keyClicks(d->cboName->lineEdit(), "Bolt");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(goods->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return entered && !QApplication::activeModalWidget(); }));
    EXPECT_FALSE(part.isEmpty());
    EXPECT_EQ(Scalar("select concat(Name,'|',I_CATG_ID) from wz where PartNumber='" + part + "'"),
              "Bolt|" + fastenersId);

    // Customers and suppliers: a first region under the root, and the first partner in it.
    const QString north = QStringLiteral("North");
    auto* customers = OpenWindowFromMenu<TFrmCustomer>("jczlsz", "customer");
    ASSERT_NE(customers, nullptr);
    AddFirstCategory(customers, kRoots[1], north);
    AddPartner(customers, "000001", "First Shop");
    EXPECT_EQ(Scalar("select concat(CropName,'|',I_CATG_ID) from customer"),
              "First Shop|" + CategoryId("cust_catg", north));

    auto* suppliers = OpenWindowFromMenu<TFrmGfdw>("jczlsz", "Gfdw");
    ASSERT_NE(suppliers, nullptr);
    AddFirstCategory(suppliers, kRoots[2], north);
    AddPartner(suppliers, "S0001", "First Works");
    EXPECT_EQ(Scalar("select concat(CropName,'|',I_CATG_ID) from gfdw"),
              "First Works|" + CategoryId("gfdw_catg", north));
}

// An account set of an earlier release has empty category trees: the program adds each root, in
// its language, as it connects; a tree that holds categories, or a renamed root, is left as it is.
TEST_P(FirstCategories, ConnectingAddsTheRootsAnEarlierSetLacks) {
    db.exec("delete from wz_catg; delete from cust_catg;"
            "update gfdw_catg set C_CATG_NAME='Regions' where I_CATG_ID=1;"
            "insert into gfdw_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (4,1,'East','/1/4/')");
    SignIn();
    const auto all = [&](const char* table) {
        return Scalar(QStringLiteral("select group_concat(concat_ws('|',I_CATG_ID,ifnull(I_CATG_PID,'null'),"
                                     "C_CATG_NAME,C_CATG_PATH) order by I_CATG_ID) from %1")
                          .arg(QLatin1String(table)));
    };
    EXPECT_EQ(all("wz_catg"), "1|null|" + RootName(kRoots[0]) + "|/1/");
    EXPECT_EQ(all("cust_catg"), "1|null|" + RootName(kRoots[1]) + "|/1/");
    EXPECT_EQ(all("gfdw_catg"), "1|null|Regions|/1/,4|1|East|/1/4/");
    // Signing in again changes nothing.
    EndProgram(start);
    SignIn();
    EXPECT_EQ(all("wz_catg"), "1|null|" + RootName(kRoots[0]) + "|/1/");
    EXPECT_EQ(all("gfdw_catg"), "1|null|Regions|/1/,4|1|East|/1/4/");
}

// A tree emptied while the program runs: the window adds the root when it opens, so that
// categories can be added at once; a tree whose rows hang under no root cannot take one, and the
// window says so instead of showing an empty tree whose actions are all greyed.
TEST_P(FirstCategories, TheWindowAddsAMissingRootOrSaysWhyItCannot) {
    SignIn();
    db.exec("delete from cust_catg");
    auto* customers = OpenWindowFromMenu<TFrmCustomer>("jczlsz", "customer");
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(Scalar("select concat_ws('|',I_CATG_ID,ifnull(I_CATG_PID,'null'),C_CATG_NAME,C_CATG_PATH) from cust_catg"),
              "1|null|" + RootName(kRoots[1]) + "|/1/");
    AddFirstCategory(customers, kRoots[1], QStringLiteral("West"));

    db.exec("delete from gfdw_catg; insert into gfdw_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values "
            "(8,3,'Lost','/3/8/')");
    TFrmGfdw* suppliers = nullptr;
    {
        MessageAnswerer answers;
        suppliers = OpenWindowFromMenu<TFrmGfdw>("jczlsz", "Gfdw");
        ASSERT_NE(suppliers, nullptr);
        ASSERT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }));
        EXPECT_EQ(answers.Texts.value(0),
                  FormatLangText(GetLangString("CatgRootMissing"), {RootName(kRoots[2]), QStringLiteral("gfdw_catg")}));
    }
    EXPECT_EQ(suppliers->TreeView1->topLevelItemCount(), 0);
    EXPECT_EQ(Scalar("select count(*) from gfdw_catg"), "1");
    // Adding a supplier without a category says what to choose first.
    MessageAnswerer answers;
    QTest::mouseClick(suppliers->BtnAdd, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }));
    EXPECT_EQ(answers.Texts.value(0), GetLangString("PlsSelectClassBeforAdd"));
    EXPECT_EQ(Scalar("select count(*) from gfdw"), "0");
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstCategories, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace

} // namespace first_categories_test
