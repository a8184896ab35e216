// The supplier and customer cards opened from a report row's shortcut: refused without the
// kind's rights and on another operator's partner under the own-only right, read-only with
// the read right, saved with its contacts in one transaction with the write right; a failure
// in the save is shown and leaves the stored row as it was.

#include "tests/masterdata/MasterDataFixture.h"
#include "tests/masterdata/PickerTestSupport.h"

#include "datamodule/DMTitles.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "masterdata/MasterDataModule.h"
#include "masterdata/QuickCards.h"
#include "masterdata/TFrmPartnerInput.h"
#include "masterdata/TFrmWzInput.h"
#include "tests/support/WindowShot.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

using namespace mdtest;
using tarvik::data::TDataSet;

namespace {

// Purchases by supplier: the row's supplier number offers the supplier card.
class TSupplierReport : public TBaseDataViewForm {
    Q_OBJECT
public:
    using TBaseDataViewForm::TBaseDataViewForm;
    QString GetBaseSQLStr() override { return "select SupplierNO, CropName from gfdw"; }
    std::vector<TListColumn> ListColumns() const override {
        return {{"SupplierNO", "Supplier", 90}, {"CropName", "Name", 160}};
    }
};

// Stock by goods: the row's part number offers the goods card.
class TGoodsReport : public TBaseDataViewForm {
    Q_OBJECT
public:
    using TBaseDataViewForm::TBaseDataViewForm;
    // The pattern limits the report to the part numbers QC1 and QC2 that the goods test inserts.
    QString GetBaseSQLStr() override { return "select PartNumber, Name from wz where PartNumber like 'QC%'"; }
    std::vector<TListColumn> ListColumns() const override {
        return {{"PartNumber", "Goods", 90}, {"Name", "Name", 160}};
    }
};

// Read, Write and OwnOnly are copied to the operator's supplier rights and Number is the row whose
// card is asked for. Opens and CanConfirm are the expected outcome; CanConfirm is false wherever
// no card opens, as there is no button to look at.
struct RightsCase {
    const char* Name;
    bool Read, Write, OwnOnly;
    const char* Number;
    bool Opens, CanConfirm;
};

class QuickCards : public MasterDataTest, public ::testing::WithParamInterface<RightsCase> {
protected:
    QMainWindow host;
    QToolBar* bar = nullptr;
    // Filled by ShowDataViewForm. As a QPointer it turns null if the form is destroyed elsewhere,
    // so the delete in TearDown cannot hit a form that is already gone.
    QPointer<TBaseDataViewForm> form;

    static void SetUpTestSuite() {
        MasterDataTest::SetUpTestSuite();
        // SetUp logs in as clerk, so under the own-only right S1 is the operator's own supplier
        // and S2, owned by boss, is another's.
        suiteDb->exec(R"(
insert into gfdw (SupplierNo, CropName, Owner) values ('S1','Alpha Supply','clerk'),('S2','Beta Supply','boss');
insert into customer (CustomerNO, CropName, Owner) values ('C1','Acme Trading','clerk');
)");
    }
    void SetUp() override {
        MasterDataTest::SetUp();
        InstallMasterData();
        // CurrentUser is shared by the whole program. Starting from a fresh record means a test
        // has just the rights it sets itself.
        CurrentUser = RecUSER();
        CurrentUser.UserName = "clerk";
        bar = host.addToolBar("reports");
        host.show();
    }
    void TearDown() override {
        delete form.data();
        // The row card routines and the user are global too and are put back to their defaults, so
        // the next test does not inherit them.
        RowCardRoutines() = TRowCardRoutines();
        CurrentUser = RecUSER();
        MasterDataTest::TearDown();
    }
    // Opens the supplier report by a real click on a tool bar button, so ShowDataViewForm runs
    // inside the action's triggered signal as it would for an operator.
    void OpenReport() {
        QAction* action = bar->addAction("purchases");
        QObject::connect(action, &QAction::triggered, [this] { ShowDataViewForm<TSupplierReport>(form); });
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
        ASSERT_TRUE(form);
        // Closing the form must not destroy it, because the tests go on using it and TearDown
        // deletes it.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->resize(800, 500);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
    }
    // The row of the number, then its card through the grid's popup item.
    void OpenCardOn(const QString& number) {
        TDataSet* ds = form->DataSource1();
        ASSERT_TRUE(ds->Locate("SupplierNO", {number}, {}));
        QAction* item = form->findChild<QAction*>("MenuItem_SupplierNO");
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(), GetLangString("SupplierProperty"));
        item->trigger();
    }
};

TEST_P(QuickCards, SupplierCardFollowsTheRights) {
    const RightsCase c = GetParam();
    CurrentUser.SupplierInfoRead = c.Read;
    CurrentUser.SupplierInfo = c.Write;
    CurrentUser.ViewSelfSupplier = c.OwnOnly;
    OpenReport();
    // Both start as false and are set in the card's callback alone, so a refused card leaves them
    // as the refused cases expect.
    bool opened = false, confirmable = false;
    QString refusal;
    // Both answers are armed since either the refusal or the card may come up. The one that was
    // not needed is still waiting at the end and is deleted there.
    QPointer<QTimer> box = AnswerBox(QMessageBox::Ok, &refusal);
    QPointer<QTimer> card = WhenModal<TFrmPartnerInput>([&](TFrmPartnerInput* d) {
        opened = true;
        confirmable = d->BitBtn1->isEnabled();
        // This edit is disabled in each case that opens the card, with the write right as well.
        EXPECT_FALSE(d->DBEdit1->isEnabled());
        d->reject();
    });
    OpenCardOn(c.Number);
    EXPECT_EQ(opened, c.Opens);
    EXPECT_EQ(confirmable, c.CanConfirm);
    // An opened card must come without a message, so the text stays empty. A refused one must show
    // exactly the missing-right text.
    EXPECT_EQ(refusal, c.Opens ? QString() : GetLangString("NoRightPlsContactAdmin"));
    delete box.data();
    delete card.data();
}

// Write alone is enough to open the card and confirm it. The last two cases have the same rights
// and differ in the supplier: S1 belongs to clerk and opens, S2 belongs to boss and is refused.
// The Name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rights, QuickCards,
    ::testing::Values(RightsCase{"NoRight", false, false, false, "S1", false, false},
                      RightsCase{"ReadOnly", true, false, false, "S1", true, false},
                      RightsCase{"Write", false, true, false, "S1", true, true},
                      RightsCase{"OwnOnlyOwnPartner", true, true, true, "S1", true, true},
                      RightsCase{"OwnOnlyOtherPartner", true, true, true, "S2", false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Reuses the fixture for plain TEST_F tests. No parameter is supplied here, so GetParam must not
// be called in them.
class QuickCardSave : public QuickCards {};

TEST_F(QuickCardSave, ChangesAreStoredAndCachedAndAFailedSaveLeavesTheRow) {
    CurrentUser.SupplierInfo = 1;
    // The suppliers are loaded before the change, so the title checked after the save shows
    // whether the loaded data followed the new name.
    DM->LoadSupplier(false);
    OpenReport();
    // Builds the callback that types a new name with real key strokes and presses the confirm
    // button. The name is captured by value because the callback runs after this lambda has
    // returned.
    const auto rename = [](const QString& name) {
        return [name](TFrmPartnerInput* d) {
            d->DBEdit2->setFocus();
            d->DBEdit2->selectAll();
            QTest::keyClicks(d->DBEdit2, name);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        };
    };
    WhenModal<TFrmPartnerInput>(rename("Alpha Renamed"));
    OpenCardOn("S1");
    EXPECT_EQ(Scalar("select CropName from gfdw where SupplierNo='S1'"), "Alpha Renamed");
    EXPECT_EQ(GetSupplierTitl(*DM, "S1"), "S1 - Alpha Renamed");

    // The contacts fail after the row was written: the whole save goes back.
    db.exec("create trigger refuse_contacts before delete on other_contact_supplier for each row "
            "signal sqlstate '45000' set message_text = 'contacts refused'");
    // A row trigger fires per deleted row, so without a stored contact the delete would touch
    // nothing and the save would not fail.
    db.exec("insert into other_contact_supplier (SupplierNo, Contact) values ('S1','Old contact')");
    QString error;
    QPointer<QTimer> box = AnswerBox(QMessageBox::Ok, &error);
    WhenModal<TFrmPartnerInput>(rename("Never Stored"));
    OpenCardOn("S1");
    // The trigger is part of the schema and would otherwise stay on the table for later tests.
    db.exec("drop trigger refuse_contacts");
    EXPECT_TRUE(error.contains("contacts refused")) << error.toStdString();
    // The name is still that of the first save, in the table and in the title: the failed one
    // reached neither.
    EXPECT_EQ(Scalar("select CropName from gfdw where SupplierNo='S1'"), "Alpha Renamed");
    EXPECT_EQ(GetSupplierTitl(*DM, "S1"), "S1 - Alpha Renamed");
    delete box.data();
}

TEST_F(QuickCardSave, CustomerCardAndUnknownNumbers) {
    // Both write rights are on, so a card that stays shut below is due to the number and not to a
    // refusal.
    CurrentUser.CustomerInfo = 1;
    CurrentUser.SupplierInfo = 1;
    QString shown;
    WhenModal<TFrmPartnerInput>([&](TFrmPartnerInput* d) {
        shown = d->DBEdit2->text();
        tarvik::test::SaveWindowShot(d, "CustomerCard");
        d->reject();
    });
    EditCustomer("C1");
    EXPECT_EQ(shown, "Acme Trading");
    // An empty or unknown number opens nothing.
    bool opened = false;
    // This one is expected never to fire, so it is deleted by hand before the variables it refers
    // to go out of scope.
    QPointer<QTimer> card = WhenModal<TFrmPartnerInput>([&](TFrmPartnerInput* d) {
        opened = true;
        d->reject();
    });
    EditSupplier("");
    EditSupplier("NOSUCH");
    EditCustomer("NOSUCH");
    EXPECT_FALSE(opened);
    delete card.data();
}

// A report row's "ItemProperty" opens the goods card of its part number; for an encrypted
// item an operator under HideEncryptGoods gets nothing.
TEST_F(QuickCardSave, TheGoodsItemOfAReportRowOpensItsCardButNotAnEncryptedOneUnderTheMask) {
    db.exec("insert into wz (PartNumber,Name,Unit,encrypt) values ('QC1','Plain bolt','pcs',0),"
            "('QC2','Secret bolt','pcs',1)");
    CurrentUser.GoodsInfoRead = 1;
    QAction* bar2 = bar->addAction("stock");
    QObject::connect(bar2, &QAction::triggered, [this] { ShowDataViewForm<TGoodsReport>(form); });
    QTest::mouseClick(bar->widgetForAction(bar2), Qt::LeftButton);
    ASSERT_TRUE(form);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    QAction* item = form->findChild<QAction*>("MenuItem_PartNumber");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), GetLangString("ItemProperty"));
    struct {
        const char* Part;
        int Hide;
        const char* Shown;  // the card's name, or empty: no card
    } cases[] = {{"QC1", 1, "Plain bolt"}, {"QC2", 0, "Secret bolt"}, {"QC2", 1, ""}};
    // It takes both flags to block the card: QC1 is not encrypted and opens under the mask, QC2 is
    // encrypted and opens without it, and only QC2 with Hide at 1 stays shut.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Part) + " " + std::to_string(c.Hide));
        CurrentUser.HideEncryptGoods = c.Hide;
        ASSERT_TRUE(form->DataSource1()->Locate("PartNumber", {QString(c.Part)}, {}));
        QString shown;
        bool opened = false;
        QPointer<QTimer> card = WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
            opened = true;
            shown = d->cboName->currentText();
            d->reject();
        });
        item->trigger();
        // Events still pending are handled before the outcome is judged, so a card opened by one
        // of them would be noticed.
        QApplication::processEvents();
        EXPECT_EQ(opened, QString(c.Shown) != "");
        if (opened) {
            EXPECT_EQ(shown, c.Shown);
        }
        // In the blocked case the timer is still waiting and refers to this round's shown and
        // opened, so it must go before they do.
        delete card.data();
    }
    CurrentUser.HideEncryptGoods = 0;
}

} // namespace

#include "QuickCardTest.moc"
