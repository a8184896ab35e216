// The settings dialog: this workstation's options for every operator with the right, the
// account set's options for the Administrator alone (in force from the next sign-in), the
// window caption, and Cancel writing nothing. The online-users list.

#include "OperatorsTestSupport.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/TLabeledEdit.h"
#include "foundation/controls/TRadioGroup.h"
#include "shell/TFrmAskExit.h"
#include "shell/TFrmSetup.h"
#include "shell/TFrmUserManage.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/TFrmColumnProperty.h"
#include "foundation/language/Language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace setup_test {

namespace {

using namespace shelltest;

// These tests open the settings and online-users dialogs through the main window's actions and
// compare what the dialogs show with three places: the settings table, stock.ini and the values in
// memory. RunSetup carries the settings tests: it arms the handler, triggers the action, lets the
// caller's function edit the fields and then presses OK or Cancel. Since the dialog is modal, the
// action returns after it has closed, and the stored results can be read straight away. The two
// online-users tests arm their own handlers in the same order.
class Setup : public OperatorsWindow {
protected:
    // Opens the dialog through the main window's action and lets `fill` work in it; then OK
    // (or Cancel).
    void RunSetup(const std::function<void(TFrmSetup*)>& fill, bool AOK = true) {
        // Stays false if the action opens no such dialog, so a test cannot pass with its `fill`
        // never run.
        bool shown = false;
        WhenModal<TFrmSetup>([&](TFrmSetup* d) {
            shown = true;
            fill(d);
            QTest::mouseClick(AOK ? d->BitBtn1 : d->BitBtn2, Qt::LeftButton);
        });
        FrmMain->Action("setup")->trigger();
        EXPECT_TRUE(shown);
    }

    static void Retype(QSpinBox* AEdit, const QString& AText) {
        AEdit->setFocus();
        // Selecting first makes the typed text replace the old number: "3" typed over 2 gives 3,
        // not 23 or 32.
        AEdit->selectAll();
        QTest::keyClicks(AEdit, AText);
    }
};

TEST_F(Setup, AnotherOperatorChangesOnlyThisWorkstation) {
    SignInAs("u2", "pw2");
    ASSERT_EQ(CurrentUser.UserName, "u2");
    // A snapshot of the whole table, ordered by key so that the later comparison does not depend
    // on the order in which the server returns rows.
    const auto settings = db.rows("select * from settings order by k");
    ASSERT_TRUE(bAskExit);
    RunSetup([](TFrmSetup* d) {
        for (QWidget* w : std::initializer_list<QWidget*>{d->edtFormatQtyFloat, d->CheckBoxReprint, d->cboQOH,
                                                          d->rbProductNeed, d->rbDA, d->CheckBoxSameVendor,
                                                          d->edtUseMoney})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(d->chkAskExit->isEnabled());
        // Tick must start from a checked box to end at 0. A failed ASSERT leaves only this lambda,
        // so RunSetup still presses its button and the dialog does not stay open.
        ASSERT_TRUE(d->chkAskExit->isChecked());
        Tick(d->chkAskExit);
    });
    // The default of 1 is the opposite of the expected value, so 0 can only come from a key that
    // was really written.
    EXPECT_EQ(IniReadInteger(StockIniFileName(), "switch", "bAskExit", 1), 0);
    EXPECT_FALSE(bAskExit);
    EXPECT_EQ(db.rows("select * from settings order by k"), settings);

    // The program now ends without asking.
    bool asked = false;
    // The poll serves the failing case: if the question did appear, close() would wait in its
    // modal loop. The timer still ticks there, notes the dialog and rejects it, so the test fails
    // instead of hanging.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* ask = qobject_cast<TFrmAskExit*>(QApplication::activeModalWidget())) {
            asked = true;
            ask->reject();
        }
    });
    poll.start();
    FrmMain->close();
    EXPECT_FALSE(asked);
    EXPECT_FALSE(FrmMain->isVisible());
}

TEST_F(Setup, TheAdministratorsAccountSetOptionsApplyFromTheNextSignIn) {
    // The starting value matters: 2 must differ from the 3 typed below, or the checks before and
    // after the next sign-in would prove nothing.
    ASSERT_EQ(FormatQtyFloat, 2);
    RunSetup([](TFrmSetup* d) {
        EXPECT_TRUE(d->edtFormatQtyFloat->isEnabled());
        EXPECT_EQ(d->edtFormatQtyFloat->value(), 2);
        Retype(d->edtFormatQtyFloat, "3");
        // One supplier per item: the same-vendor check may be set; several: not.
        d->PageControl1->setCurrentIndex(3);
        EXPECT_TRUE(d->CheckBoxSameVendor->isEnabled());
        Tick(d->rb_ItemsSuppliers1n);
        EXPECT_FALSE(d->CheckBoxSameVendor->isEnabled());
        d->lbedtWindowCaption->setFocus();
        QTest::keyClicks(d->lbedtWindowCaption, "Shop A");
    });
    EXPECT_EQ(*db.scalar("select v from settings where k='FormatQtyFloat'"), "3");
    EXPECT_EQ(*db.scalar("select v from settings where k='itemssuppliers'"), "1");
    // Every key is written.
    for (const char* key : {"CalcDiscountBy", "bReprint", "bNoZeroQty", "bchangeprice", "itemssuppliers", "bsamevendor",
                            "bAutoCusPrice", "ProductPurQty", "BOMPurQty", "FormatPriceFloat", "FormatQtyFloat",
                            "FormatQTYDESCFloat", "FormatAmountFloat", "FormatExchangeRateFloat", "FormatSizeFloat",
                            "FormatWeightFloat", "FormatDRFloat", "UseMoney", "GetPoints", "UsePoints", "GetGoods",
                            "bCopyLastTaxRate", "ShowQOH"})
        EXPECT_TRUE(db.scalar(QStringLiteral("select v from settings where k='%1'").arg(key)).has_value()) << key;
    EXPECT_EQ(FormatQtyFloat, 2);  // until the next sign-in
    // Unlike the number format, which is still 2 in memory although the table already holds "3",
    // the caption takes effect as soon as the dialog is confirmed.
    EXPECT_EQ(FrmMain->windowTitle(), "Shop A");
    EXPECT_EQ(QApplication::applicationName(), "Shop A");

    // In force from the next sign-in.
    SignInAs("Administrator", "");
    ASSERT_EQ(CurrentUser.UserName, "Administrator");
    EXPECT_EQ(FormatQtyFloat, 3);
    EXPECT_EQ(itemssuppliers, 1);

    // An empty caption leaves the title.
    RunSetup([](TFrmSetup* d) {
        EXPECT_EQ(d->edtFormatQtyFloat->value(), 3);
        EXPECT_EQ(d->lbedtWindowCaption->text(), "Shop A");
        d->lbedtWindowCaption->setFocus();
        d->lbedtWindowCaption->selectAll();
        QTest::keyClick(d->lbedtWindowCaption, Qt::Key_Delete);
    });
    EXPECT_EQ(FrmMain->windowTitle(), "Shop A");
    // The default "x" would come back if the key were missing, so this also shows that the cleared
    // caption was written.
    EXPECT_EQ(IniReadString(StockIniFileName(), "style", "windowcaption", "x"), "");
}

TEST_F(Setup, CancelWritesNothing) {
    RunSetup([](TFrmSetup*) {});  // OK once, so that the file holds every key
    // Both snapshots are taken after the first OK, whose own writes would otherwise count as
    // differences. Comparing the raw bytes also catches a file rewritten with the same values in
    // another form.
    const QByteArray before = dir.readFile("stock.ini");
    const auto settings = db.rows("select * from settings order by k");
    RunSetup(
        [](TFrmSetup* d) {
            // The three edits cover both stores: the exit question and the caption belong to
            // stock.ini, the price format to the settings table.
            Tick(d->chkAskExit);
            Retype(d->edtFormatPriceFloat, "5");
            QTest::keyClicks(d->lbedtWindowCaption, "Other");
        },
        false);
    EXPECT_EQ(dir.readFile("stock.ini"), before);
    EXPECT_EQ(db.rows("select * from settings order by k"), settings);
}

TEST_F(Setup, OnlineUsersListEveryOperatorAndRefresh) {
    int before = 0, after = 0;
    WhenModal<TFrmUserManage>([&](TFrmUserManage* d) {
        before = d->Users()->RecordCount();
        // The row is added behind the open window's back, so the count can go from 2 to 3 only if
        // the menu item reads the table again.
        db.exec("insert into user (UserName) values ('u3')");
        const QPoint at(5, 5);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, d->DBGrid1->viewport()->mapToGlobal(at));
        QApplication::sendEvent(d->DBGrid1->viewport(), &menu);
        // The menu has to be on screen before the click, which is aimed at the centre of the
        // item's rectangle inside it.
        EXPECT_TRUE(WaitFor([&] { return d->PopupMenu1->isVisible(); }));
        QTest::mouseClick(d->PopupMenu1, Qt::LeftButton, {}, d->PopupMenu1->actionGeometry(d->N1).center());
        after = d->Users()->RecordCount();
        d->reject();
    });
    FrmMain->Action("usermanagement")->trigger();
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 3);
}

// The grid's pop-up item "columnproperty" opens the interface settings through the main
// window; a column unticked there is hidden once the dialog is confirmed.
TEST_F(Setup, TheGridsSettingsItemOpensTheInterfaceSettings) {
    bool shown = false;
    bool hidden = false;
    WhenModal<TFrmUserManage>([&](TFrmUserManage* d) {
        // The inner handler is armed before the menu click that opens its dialog, because that
        // click does not return until the dialog has closed.
        WhenModal<TFrmColumnProperty>([&](TFrmColumnProperty* settings) {
            shown = true;
            QListWidget* list = settings->CheckListBoxColumns;
            ASSERT_EQ(list->count(), d->DBGrid1->ColumnCount());
            ASSERT_TRUE(d->DBGrid1->Columns(0)->Visible());
            // The click makes the first row current, and Space then toggles its check mark. Row 0
            // stands for column 0, the one examined afterwards.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            QTest::keyClick(list, Qt::Key_Space);
            QTest::mouseClick(settings->BitBtn1, Qt::LeftButton);
        });
        const QPoint at(5, 5);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, d->DBGrid1->viewport()->mapToGlobal(at));
        QApplication::sendEvent(d->DBGrid1->viewport(), &menu);
        EXPECT_TRUE(WaitFor([&] { return d->PopupMenu1->isVisible(); }));
        QAction* item = nullptr;
        for (QAction* a : d->PopupMenu1->actions())
            if (a->text() == GetLangString("columnproperty")) item = a;
        // If no item carries the text, the pointer stays null: the test fails here and the click
        // is skipped.
        EXPECT_TRUE(item);
        if (item) QTest::mouseClick(d->PopupMenu1, Qt::LeftButton, {}, d->PopupMenu1->actionGeometry(item).center());
        hidden = !d->DBGrid1->Columns(0)->Visible();
        d->reject();
    });
    FrmMain->Action("usermanagement")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hidden);
}

} // namespace

} // namespace setup_test
