// What each operator profile may do in the warehouse and the department lists: with the write
// right everything; with the read right alone the lists open but New, Delete and Import are
// refused and the dialogs' OK (our company's too) stays disabled; with neither right and
// "hide what is prohibited" the menu entry is not offered at all.

#include "MasterWindowFixture.h"
#include "datamodule/RecUSER.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "masterdata/TFrmBmYg.h"
#include "masterdata/TFrmHwInput.h"
#include "masterdata/TFrmOurCompany.h"
#include "masterdata/TFrmPersonInput.h"
#include "masterdata/TFrmkfhw.h"

#include <QPushButton>

namespace rights_profiles_test {

namespace {

using namespace mdwin;

struct TProfile {
    const char* Name;
    bool Write, Read, HideProhibited;
};

const TProfile kProfiles[] = {{"write", true, true, false}, {"readonly", false, true, false}, {"neither", false, false, true}};

struct TListCase {
    const char* Action;
    quint8 RecUSER::*WriteRight;
    quint8 RecUSER::*ReadRight;
    const char* DataNode;      // a node whose rows the grid shows
    const char* VisibleField;  // a column the grid shows
};

const TListCase kLists[] = {
    {"kfwf", &RecUSER::WarehouseMaintenance, &RecUSER::WarehouseMaintenanceRead, "[01]Main", "PositionName"},
    {"bmyg", &RecUSER::DeptEEInfo, &RecUSER::DeptEEInfoRead, "[01]Sales", "Name"},
};

class RightsProfiles : public MasterWindowTest,
                       public ::testing::WithParamInterface<std::tuple<TProfile, TListCase>> {
protected:
    int imports = 0;

    void SetUp() override {
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('01','Main');"
                "insert into hw (WarehouseCode,PositionCode,PositionName) values ('01','001','Shelf');"
                "insert into bm (DepartmentNO,DepartmentName) values ('01','Sales');"
                "insert into person (WorkingNO,Name,DepartmentNO) values ('0001','Ann','01')");
        TDataExchange exchange;
        exchange.ImportFromExcel = [this](const QString&, QWidget*, const TFieldsEx&, const QStringList&,
                                          const QStringList&, std::vector<QVariantMap>*) { ++imports; };
        DataExchange() = exchange;
        MasterWindowTest::SetUp();
        const auto& [profile, list] = GetParam();
        CurrentUser.*list.WriteRight = profile.Write;
        CurrentUser.*list.ReadRight = profile.Read;
        CurrentUser.HideProhibited = profile.HideProhibited;
        FrmMain->UpdateActions();
    }
    void TearDown() override {
        MasterWindowTest::TearDown();
        DataExchange() = TDataExchange();
    }
};

TEST_P(RightsProfiles, NewDeleteImportAndOkFollowTheRights) {
    const auto& [profile, listCase] = GetParam();
    QAction* action = FrmMain->Action(listCase.Action);
    ASSERT_NE(action, nullptr);
    if (!profile.Read) {
        EXPECT_FALSE(action->isVisible());
        EXPECT_FALSE(FrmMain->ExecuteAction(listCase.Action));
        return;
    }
    TBaseDataFLInputForm* list = QString(listCase.Action) == "kfwf"
                                     ? static_cast<TBaseDataFLInputForm*>(OpenList<TFrmkfhw>("kfwf"))
                                     : OpenList<TFrmBmYg>("bmyg");
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* root = list->TreeView1->topLevelItem(0);
    root->setExpanded(true);
    ClickNode(list->TreeView1, NodeByText(list->TreeView1, listCase.DataNode));
    const QString noRight = GetLangString("NoRightPlsContactAdmin");

    // New: a fresh dialog for the writer, the refusal for the reader.
    MessageAnswerer answers(QMessageBox::No);
    bool dialogShown = false;
    if (profile.Write)
        WhenModal<QDialog>([&](QDialog* d) {
            dialogShown = true;
            d->reject();
        });
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return dialogShown || !answers.Texts.isEmpty(); }));
    EXPECT_EQ(dialogShown, profile.Write);

    // Delete of the first row: the question for the writer (answered No), the refusal else.
    TDBGridH* grid = list->DBGrid1;
    const QRect cell = grid->visualRect(grid->model()->index(0, Column(grid, listCase.VisibleField)));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    const int before = answers.Texts.size();
    QTest::mouseClick(list->BtnDelete, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return answers.Texts.size() > before; }));
    EXPECT_EQ(answers.Texts.last(), profile.Write ? GetLangString("SureDelete") : noRight);

    // Import: the wizard for the writer only.
    const int beforeImport = answers.Texts.size();
    QTest::mouseClick(list->btnImport, Qt::LeftButton);
    if (profile.Write) {
        EXPECT_TRUE(WaitFor([&] { return imports == 1; }));
    } else {
        ASSERT_TRUE(WaitFor([&] { return answers.Texts.size() > beforeImport; }));
        EXPECT_EQ(answers.Texts.last(), noRight);
        EXPECT_EQ(imports, 0);
    }

    // The record's dialog and our company's: OK only for the writer.
    bool okEnabled = !profile.Write;
    WhenModal<QDialog>([&](QDialog* d) {
        okEnabled = d->findChild<QPushButton*>("BitBtn1")->isEnabled();
        d->reject();
    });
    const QRect row = grid->visualRect(grid->model()->index(0, Column(grid, listCase.VisibleField)));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(okEnabled, profile.Write);
    okEnabled = !profile.Write;
    WhenModal<TFrmOurCompany>([&](TFrmOurCompany* d) {
        okEnabled = d->BitBtn1->isEnabled();
        d->reject();
    });
    ClickNode(list->TreeView1, root);
    QTest::mouseDClick(list->TreeView1->viewport(), Qt::LeftButton, {}, list->TreeView1->visualItemRect(root).center());
    if (QString(listCase.Action) == "bmyg") TreeAction(list, static_cast<TFrmBmYg*>(list)->EditCorp);
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(okEnabled, profile.Write);
}

INSTANTIATE_TEST_SUITE_P(Profiles, RightsProfiles, ::testing::Combine(::testing::ValuesIn(kProfiles),
                                                                      ::testing::ValuesIn(kLists)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Action;
                         });

} // namespace

} // namespace rights_profiles_test
