// The supplier and customer lists as an operator reaches them: from the basic-data menu of the
// signed-in program, in either language; a new supplier with the proposed number, its main
// contact and further contacts; the numbering rule's dialog behind the number's "...".

#include "tests/support/SignedInFixture.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TRadioGroup.h"
#include "foundation/forms/TFrmColumnProperty.h"
#include "masterdata/TFrmAutoCodeNumber.h"
#include "masterdata/TFrmPartner.h"
#include "masterdata/TFrmPartnerInput.h"
#include "platform/ui/BalloonTip.h"
#include "tests/support/WindowShot.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace partner_menu_test {

namespace {

using namespace shelltest;

// Drives the supplier and customer lists through the signed-in program's menu, once for each
// language given as the parameter. A test inserts its rows after the sign-in, loads the suppliers
// or customers again and then opens the list. The input dialog is worked by a function put into
// TFrmPartner::OnInputShown before the click or action that opens it; that function fills in,
// checks and closes the dialog. Control then returns to the test, which compares the captured
// values and the database.
class PartnerMenu : public ProgramFolderTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Must stay above dir: members are initialised in the order of declaration, and dir's ini text
    // needs the name of the database.
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    std::unique_ptr<TStartUp> start;

    void SetUp() override {
        UseFolder(dir, QString::fromLatin1(GetParam()));
        RegisterShellActions();
        StartSignedIn(start);
    }
    void TearDown() override {
        // The hook is static and its functions capture locals of the test by reference, so it is
        // emptied before the program ends and the next test starts.
        TFrmPartner::OnInputShown() = {};
        EndProgram(start);
        ProgramFolderTest::TearDown();
        LoadLocalSettings();
    }
    // The language comes first, for example "ENGLISH-partner-list", so the two runs do not
    // overwrite each other's pictures.
    QString Shot(const QString& what) const { return QString::fromLatin1(GetParam()) + "-partner-" + what; }
    // Gives null when no window became active or the active one is of another type. The failed
    // expectation does not stop the test, so callers assert on the pointer before using it.
    template <class T>
    T* OpenFromMenu(const char* action) {
        ClickMenuItem("jczlsz", action);
        EXPECT_TRUE(WaitFor([] { return FrmMain->MdiArea->activeSubWindow() != nullptr; }, 10000));
        QMdiSubWindow* sub = FrmMain->MdiArea->activeSubWindow();
        return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
    }
    // Finds the caption at whatever depth of the tree and scrolls to it first, since a click
    // outside the viewport would miss the node. The assertion leaves just this helper, not the
    // calling test.
    void ClickNode(TFrmPartner* w, const QString& caption) {
        QTreeWidget* tree = w->TreeView1;
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << caption.toStdString();
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }
    // A value that is absent becomes "<null>", so a comparison fails with a readable text instead
    // of reading an empty optional.
    QString Scalar(const QString& sql) const { return db.scalar(sql).value_or("<null>"); }
};

TEST_P(PartnerMenu, NewSupplierFromTheMenuTakesTheNextNumberAndItsContacts) {
    db.exec("insert into gfdw_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (5,1,\"North\",\"/1/5/\");"
            "insert into gfdw (SupplierNo,CropName,I_CATG_ID) values (\"S0099\",\"Old\",5)");
    // The rows went in after the sign-in, past the program, so the suppliers are loaded again
    // before the list opens.
    DM->LoadSupplier(true);
    // Mode 1 is the rule that the numbering dialog shows as item 2 of its radio group, checked
    // below.
    AutoSupplierNOMode = 1;
    auto* w = OpenFromMenu<TFrmGfdw>("Gfdw");
    ASSERT_NE(w, nullptr);
    // The chosen node decides the category of the new supplier: North has the ID 5, which the
    // saved row must carry.
    ClickNode(w, "North");
    tarvik::test::SaveWindowShot(FrmMain, Shot("list"));
    QString proposed;
    int shown = 0;
    TFrmPartner::OnInputShown() = [&](TFrmPartnerInput& d) {
        // If the dialog is shown again after OK, it is cancelled at once; otherwise proposed would
        // be overwritten and a second supplier entered.
        if (++shown > 1) return QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        proposed = d.DBEdit1->text();
        // The "..." beside the number opens the numbering rule; Cancel leaves it.
        WhenModal<TFrmAutoSupplierNO>([&](TFrmAutoSupplierNO* rule) {
            tarvik::test::SaveWindowShot(rule, Shot("numbering"));
            EXPECT_EQ(rule->RGAutoCode->ItemIndex(), 2);
            QTest::mouseClick(rule->BitBtn2, Qt::LeftButton);
        });
        // The answer for the rule's dialog is set up before this click, because the dialog is
        // modal and must be closed before the input can go on.
        QTest::mouseClick(d.btnAutoNO, Qt::LeftButton);
        d.DBEdit2->setFocus();
        QTest::keyClicks(d.DBEdit2, "Nord Metall");
        // Row 1 is the main contact, stored in gfdw itself; row 2 goes to other_contact_supplier.
        // The grid is enlarged to three rows before row 2 is filled.
        d.sgContact->SetCells(0, 1, "Anna");
        d.sgContact->SetRowCount(3);
        d.sgContact->SetCells(0, 2, "Bert");
        tarvik::test::SaveWindowShot(&d, Shot("input"));
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    };
    QTest::mouseClick(w->BtnAdd, Qt::LeftButton);
    // S0099 is the highest number present, so the count carries over into the third digit from the
    // right: S0100.
    EXPECT_EQ(proposed, "S0100");
    // concat gives NULL as soon as one part is NULL, so a column left unset shows up as "<null>"
    // here.
    EXPECT_EQ(Scalar("select concat(CropName,'|',Contact,'|',I_CATG_ID) from gfdw where SupplierNo=\"S0100\""),
              "Nord Metall|Anna|5");
    // Bert alone: the main contact must not be stored a second time among the further ones.
    EXPECT_EQ(Scalar("select group_concat(Contact) from other_contact_supplier where SupplierNO=\"S0100\""), "Bert");
    // The new supplier is in the cache without the test loading the suppliers again.
    EXPECT_NE(DM->SupCache.Get("S0100"), nullptr);
    // Chosen again, the menu brings the open list to the front.
    const int windows = FrmMain->MdiArea->subWindowList().size();
    EXPECT_EQ(OpenFromMenu<TFrmGfdw>("Gfdw"), w);
    EXPECT_EQ(FrmMain->MdiArea->subWindowList().size(), windows);
}

TEST_P(PartnerMenu, TheCustomerListOpensFromTheMenuWithItsDialog) {
    db.exec("insert into customer (CustomerNO,CropName,I_CATG_ID,DR,DRDesc) values (\"000001\",\"Shop\",1,90,\" -10%\")");
    DM->LoadCustomer(true);
    auto* w = OpenFromMenu<TFrmCustomer>("customer");
    ASSERT_NE(w, nullptr);
    // Makes the customer the current row, which Action_Edit then opens.
    ASSERT_TRUE(w->DataSource1()->Locate("CustomerNO", {"000001"}));
    tarvik::test::SaveWindowShot(FrmMain, Shot("customers"));
    // The expectations inside the two callbacks would be skipped silently if a dialog never came,
    // so both flags are checked at the end.
    bool opened = false, settings = false;
    TFrmPartner::OnInputShown() = [&](TFrmPartnerInput& d) {
        opened = true;
        tarvik::test::SaveWindowShot(&d, Shot("customer-input"));
        // "界面设置" sets the contacts grid's columns and the field panel's fields.
        WhenModal<TFrmColumnProperty>([&](TFrmColumnProperty* cp) {
            settings = true;
            // Compared as pointers: the settings must work on the grid and panel of this very
            // dialog.
            EXPECT_EQ(cp->ImpStringGrid(), d.sgContact);
            EXPECT_EQ(cp->FlowPanel(), d.FlowPanel1);
            EXPECT_EQ(cp->CheckListBoxColumns->count(), d.sgContact->ColCount());
            QStringList fields;
            for (int i = 0; i < cp->CheckListBoxUI->count(); ++i) fields << cp->CheckListBoxUI->item(i)->text();
            // The caption is taken from the label on the dialog, not written out, so the check
            // holds in both languages.
            EXPECT_TRUE(fields.contains(d.findChild<QLabel*>("LabelDR")->text())) << fields.join('|').toStdString();
            tarvik::test::SaveWindowShot(cp, Shot("customer-columns"));
            QTest::mouseClick(cp->BitBtn2, Qt::LeftButton);
        });
        QTest::mouseClick(d.btnColumnProperty, Qt::LeftButton);
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    };
    w->Action_Edit->trigger();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(settings);
}

// The number's checks in the dialogs of both lists: no proposal under "不自动生成" and OK
// refused without a number, a number that exists refused, and the customers' serial rule
// counting only codes of the column's width.
TEST_P(PartnerMenu, TheNumberChecksOfBothDialogs) {
    db.exec("insert into gfdw_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (5,1,\"North\",\"/1/5/\");"
            "insert into gfdw (SupplierNo,CropName,I_CATG_ID) values (\"A0001\",\"Taken\",5);"
            "insert into cust_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (2,1,\"Town\",\"/1/2/\");"
            "insert into customer (CustomerNO,CropName,I_CATG_ID) values (\"000017\",\"a\",2),(\"ZX9\",\"b\",2)");
    DM->LoadSupplier(true);
    DM->LoadCustomer(true);
    // Suppliers get no proposal with -1; customers use the serial rule with 0.
    AutoSupplierNOMode = -1;
    AutoCustomerNOMode = 0;
    // Gives an empty string when no balloon is visible, so a missing refusal appears as an empty
    // entry in said.
    const auto balloon = [] {
        QWidget* tip = tarvik::ui::ActiveBalloonTip();
        auto* text = tip && tip->isVisible() ? tip->findChild<QLabel*>(QStringLiteral("Text")) : nullptr;
        return text ? text->text() : QString();
    };
    auto* suppliers = OpenFromMenu<TFrmGfdw>("Gfdw");
    ASSERT_NE(suppliers, nullptr);
    ClickNode(suppliers, "North");
    QStringList said;
    // A value that no dialog proposes, so that an empty proposal can be told from a dialog that
    // never opened.
    QString proposed = "?";
    TFrmPartner::OnInputShown() = [&](TFrmPartnerInput& d) {
        proposed = d.DBEdit1->text();
        // The name is filled in first, which leaves the number as the thing to object to.
        d.DBEdit2->setFocus();
        QTest::keyClicks(d.DBEdit2, "Second");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        // Read right after the click, before the next entry can change or hide the balloon.
        said << balloon();
        d.DBEdit1->setFocus();
        QTest::keyClicks(d.DBEdit1, "A0001");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        said << balloon();
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    };
    QTest::mouseClick(suppliers->BtnAdd, Qt::LeftButton);
    EXPECT_EQ(proposed, "");
    // In order: OK without a number, then OK with the number that the supplier "Taken" already
    // has.
    EXPECT_EQ(said, (QStringList{GetLangString("SupplierNoEmpty"),
                                 FormatLangText(GetLangString("SupplierExists"), {"A0001"})}));
    EXPECT_EQ(Scalar("select group_concat(SupplierNo) from gfdw"), "A0001");
    auto* customers = OpenFromMenu<TFrmCustomer>("customer");
    ASSERT_NE(customers, nullptr);
    ClickNode(customers, "Town");
    TFrmPartner::OnInputShown() = [&](TFrmPartnerInput& d) {
        proposed = d.DBEdit1->text();
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    };
    QTest::mouseClick(customers->BtnAdd, Qt::LeftButton);
    // "000017" has the column's six characters and counts; "ZX9" has three and is passed over, so
    // the next is 17 + 1 padded to six.
    EXPECT_EQ(proposed, "000018");
    EXPECT_EQ(Scalar("select count(*) from customer"), "2");
}

// Runs the three tests above once in each language, six runs in all.
INSTANTIATE_TEST_SUITE_P(Languages, PartnerMenu, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace partner_menu_test
