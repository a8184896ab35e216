// The goods dialog's companion pages in a signed-in program, the dialog opened from the goods
// list of the basic-data menu and its grids driven with the mouse and the keyboard: units of
// measure, customer prices with the compound discount, sale-way prices, promotions and the
// opening stock with its rights and the books opened by another workstation.

#include "tests/support/SignedInFixture.h"

#include "datamodule/DMPartnerPrices.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMCategory.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/Rounding.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TPopupListbox.h"
#include "foundation/controls/TRadioGroup.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/TFrmDRInput.h"
#include "foundation/lists/TfrmSort.h"
#include "foundation/language/Language.h"
#include "masterdata/CodeTables.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/QuickCards.h"
#include "masterdata/TBOMTreeWidget.h"
#include "masterdata/TFrmWzInput.h"
#include "masterdata/TFrmkfhw.h"
#include "masterdata/TFrmwz.h"
#include "masterdata/TGoodsCompanionPage.h"
#include "platform/data/Field.h"
#include "platform/ui/BalloonTip.h"
#include "tests/support/PercentTexts.h"
#include "tests/support/PlacesThroughWindows.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/WindowShot.h"

#include <QComboBox>
#include <QLabel>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QDate>
#include <QRadioButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <thread>

namespace goods_companions_test {

namespace {

using shelltest::WaitFor;
using shelltest::WhenModal;

class GoodsCompanions : public shelltest::SignedIn {
protected:
    QStringList boxes;  // texts of the message boxes answered
    QString language = QStringLiteral("CHINESE_SIMPLIFIED");

    void SetUp() override {
        UseFolder(dir, language);
        RegisterShellActions();
        shelltest::StartSignedIn(start);
        db.exec("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (5,1,\"Hardware\",\"/1/5/\")");
        AutoCopyItem = false;
        bdrat = false;
        TFrmwz::OnGoodsDialog = nullptr;
    }
    void TearDown() override {
        TFrmwz::OnGoodsDialog = nullptr;
        AutoCopyItem = false;
        bAutoCompletePartNumber = false;
        shelltest::SignedIn::TearDown();
    }
    QString Scalar(const QString& sql) { return db.scalar(sql).value_or(QStringLiteral("<null>")); }

    TFrmwz* OpenFromMenu() { return shelltest::OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf"); }
    // Opens the goods dialog of the item from the list (Edit) and runs the handler in it; the
    // handler ends the dialog. Waits until the dialog and its boxes are gone.
    void EditItem(const QString& part, const std::function<void(TFrmWzInput*)>& handler) {
        TFrmwz* w = OpenFromMenu();
        ASSERT_NE(w, nullptr);
        QTreeWidget* tree = w->TreeView1;
        const auto found = tree->findItems("Hardware", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
        auto* ds = w->DataSource1();
        ASSERT_TRUE(ds->Locate("PartNumber", {part}));
        TDBGridH* grid = w->DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(ds->RecNo() - 1, 1)).center());
        bool done = false;
        WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
            d->activateWindow();
            QApplication::setActiveWindow(d);
            handler(d);
            done = true;
        });
        QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }, 20000));
    }
    // Answers the next message box with OK, recording its text.
    void AnswerBox() {
        WhenModal<QMessageBox>([this](QMessageBox* box) {
            boxes << box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
    }
    static void ShowPage(TFrmWzInput* d, QWidget* page) {
        QTabBar* bar = d->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(d->PageControl1->indexOf(page)).center());
        QApplication::processEvents();
    }
    static void ClickCell(TImpStringgrid* g, int col, int row) {
        g->scrollTo(g->model()->index(row - g->FixedRows(), col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        QApplication::processEvents();
    }
    // Clicks the cell and types the text into its editor (replacing what it held).
    static void Type(TImpStringgrid* g, int col, int row, const QString& text) {
        ClickCell(g, col, row);
        QWidget* target = g->InplaceEditor() && g->InplaceEditor()->isVisible() ? static_cast<QWidget*>(g->InplaceEditor())
                                                                               : static_cast<QWidget*>(g);
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 128) QTest::keyClick(target, c.toLatin1());
            else QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static void ClickOK(TFrmWzInput* d) { QTest::mouseClick(d->BitBtn1, Qt::LeftButton); }
    // The balloon's text, empty when none shows.
    static QString BalloonText() {
        QWidget* b = tarvik::ui::ActiveBalloonTip();
        auto* text = b && b->isVisible() ? b->findChild<QLabel*>(QStringLiteral("Text")) : nullptr;
        return text ? text->text() : QString();
    }
    static QString TabText(TFrmWzInput* d, QWidget* page) { return d->PageControl1->tabText(d->PageControl1->indexOf(page)); }
    // Replaces the edit's text with keys, as the operator does.
    static void TypeInto(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

// Units 箱 (10), 条 (10) and 包 made the main unit by its mark column: three rows numbered
// 1-3, the main mark on 包 and the dialog's main unit, and the quantity descriptions use them
// at once. Emptying every unit then marks the item as having none and removes the rows.
TEST_F(GoodsCompanions, UnitsAreStoredInOrderAndReachTheQuantityDescriptionsAtOnce) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,unit) values (\"U1\",\"smokes\",5,\"包\")");
    LoadUomTrans(*DM, true);
    EditItem("U1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetMUOM);
        tarvik::test::SaveWindowShot(d, "GoodsUnits_CHINESE_SIMPLIFIED");
        TImpStringgrid* g = d->sgUOMTrans;
        Type(g, 1, 1, "箱");
        Type(g, 2, 1, "10");
        Type(g, 1, 2, "条");
        Type(g, 2, 2, "10");
        Type(g, 1, 3, "包");
        Type(g, 2, 3, "1");
        ClickCell(g, 3, 3);
        EXPECT_EQ(d->edtUnit->text(), "包");
        EXPECT_EQ(g->Cells(0, 3), "3");
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select group_concat(concat(ID,UOMDescribe,cast(TransRate as double),MainUOM,MainDescUOM) "
                     "order by ID) from uomtrans where PartNumber='U1'"),
              "1箱1001,2条1000,3包110");
    const QString n2 = FormatFloatFixed(2, FormatQTYDESCFloat), n5 = FormatFloatFixed(5, FormatQTYDESCFloat);
    EXPECT_EQ(GetQtyDesc(*DM, "U1", 250, "包", 0), n2 + "箱" + n5 + "条");

    EditItem("U1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetMUOM);
        EXPECT_EQ(d->PageControl1->tabText(d->PageControl1->indexOf(d->TabSheetMUOM)), "多计量单位信息(3)");
        for (int i = 0; i < 3; ++i) {
            ClickCell(d->sgUOMTrans, 1, 1);
            QTest::mouseClick(d->TabSheetMUOM->btnDeleteRow, Qt::LeftButton);
        }
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select QtyDescMode from wz where PartNumber='U1'"), "-1");
    EXPECT_EQ(Scalar("select count(*) from uomtrans"), "0");
    EXPECT_EQ(GetQtyDesc(*DM, "U1", 250, "包", 0), FormatFloatFixed(250, FormatQTYDESCFloat) + "包");
}

// An item whose units were emptied (and so stored as having none) and then given units again
// in the same goods list describes its quantities combined again: 2860 个 with 箱 of 100 read
// 28箱60个, from the stored row as from the goods the program keeps in memory.
TEST_F(GoodsCompanions, UnitsGivenAgainAfterBeingEmptiedDescribeQuantitiesCombinedAgain) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,unit) values (\"U2\",\"screws\",5,\"个\")");
    LoadUomTrans(*DM, true);
    const auto giveUnits = [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetMUOM);
        TImpStringgrid* g = d->sgUOMTrans;
        Type(g, 1, 1, "箱");
        Type(g, 2, 1, "100");
        Type(g, 1, 2, "个");
        Type(g, 2, 2, "1");
        ClickCell(g, 3, 2);
        ClickOK(d);
    };
    EditItem("U2", giveUnits);
    EditItem("U2", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetMUOM);
        for (int i = 0; i < 2; ++i) {
            ClickCell(d->sgUOMTrans, 1, 1);
            QTest::mouseClick(d->TabSheetMUOM->btnDeleteRow, Qt::LeftButton);
        }
        ClickOK(d);
    });
    ASSERT_EQ(Scalar("select QtyDescMode from wz where PartNumber='U2'"), "-1");
    const QString plain = FormatFloatFixed(2860, FormatQTYDESCFloat) + "个";
    EXPECT_EQ(GetQtyDesc(*DM, "U2", 2860), plain);

    EditItem("U2", [&](TFrmWzInput* d) {
        EXPECT_EQ(d->DBRadioGroup1->ItemIndex(), 0) << "no further units shows as the combined text";
        giveUnits(d);
    });
    EXPECT_EQ(Scalar("select QtyDescMode from wz where PartNumber='U2'"), "0");
    const QString combined =
        FormatFloatFixed(28, FormatQTYDESCFloat) + "箱" + FormatFloatFixed(60, FormatQTYDESCFloat) + "个";
    EXPECT_EQ(GetQtyDesc(*DM, "U2", 2860), combined);
    // As another workstation, or the program started again, reads the goods.
    DM->LoadWz(true);
    LoadUomTrans(*DM, true);
    EXPECT_EQ(GetQtyDesc(*DM, "U2", 2860), combined);
}

TEST_F(GoodsCompanions, AUnitWithoutRateIsRefusedOnItsPage) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"U2\",\"u\",5)");
    EditItem("U2", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetMUOM);
        Type(d->sgUOMTrans, 1, 1, "箱");
        Type(d->sgUOMTrans, 2, 1, "10");
        Type(d->sgUOMTrans, 1, 2, "条");
        d->PageControl1->setCurrentIndex(0);
        AnswerBox();
        ClickOK(d);
        ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1; }));
        EXPECT_EQ(boxes[0], FormatLangText(GetLangString("needtransrate"), {2}));
        EXPECT_EQ(d->PageControl1->currentWidget(), d->TabSheetMUOM);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(Scalar("select count(*) from uomtrans"), "0");
}

// Part numbers and unit names that look like placeholders ("%5", "%2F", "%%") are stored as
// typed under their own item, and the page shows them again when the item is opened.
TEST_F(GoodsCompanions, UnitsOfAPartNumberWithPercentTextsAreStoredAsTyped) {
    const QStringList texts = tarvik::test::PercentTexts();
    for (const QString& t : texts)
        db.exec(QString("insert into wz (PartNumber,Name,I_CATG_ID) values (\"%1\",\"u\",5)").arg("G" + t));
    for (int i = 0; i < texts.size(); ++i) {
        const QString& t = texts[i];
        const QString part = "G" + t;
        EditItem(part, [&](TFrmWzInput* d) {
            ShowPage(d, d->TabSheetMUOM);
            Type(d->sgUOMTrans, 1, 1, t);
            Type(d->sgUOMTrans, 2, 1, "10");
            Type(d->sgUOMTrans, 1, 2, "u" + t);
            Type(d->sgUOMTrans, 2, 2, "1");
            ClickOK(d);
        });
        EXPECT_EQ(Scalar("select group_concat(concat(ID,'|',UOMDescribe,'|',cast(TransRate as double)) order by ID "
                         "separator ';') from uomtrans where PartNumber='" + part + "'"),
                  "1|" + t + "|10;2|u" + t + "|1")
            << t.toStdString();
        EXPECT_EQ(Scalar("select count(*) from uomtrans"), QString::number(2 * (i + 1))) << t.toStdString();
        EditItem(part, [&](TFrmWzInput* d) {
            ShowPage(d, d->TabSheetMUOM);
            EXPECT_EQ(d->sgUOMTrans->Cells(1, 1), t);
            EXPECT_EQ(d->sgUOMTrans->Cells(1, 2), "u" + t);
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        });
    }
}

// A customer price with the discount steps -10 and -20 stores the rate paid, 72; the same
// customer on a second row is refused and the row gets its previous code back.
TEST_F(GoodsCompanions, CustomerPriceTakesTheCompoundDiscountAndRefusesARepeatedCustomer) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,SellingPrice) values (\"C1\",\"c\",5,10);"
            "insert into customer (CustomerNO,CropName) values (\"K1\",\"Kestrel\"),(\"K2\",\"Kite\")");
    EditItem("C1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetCusPrice);
        TImpStringgrid* g = d->sgCus_wz;
        Type(g, 0, 1, "K1");
        Type(g, 3, 1, "9.5");
        EXPECT_EQ(g->Cells(1, 1), "Kestrel");
        EXPECT_EQ(g->RowCount(), 3);  // titles, K1 and the empty row
        ClickCell(g, 4, 1);
        bool discounted = false;
        WhenModal<TFrmDRInput>([&](TFrmDRInput* dr) {
            dr->SetDRS(" -10% -20%");
            QTest::mouseClick(dr->BitBtn1, Qt::LeftButton);
            discounted = true;
        });
        QTest::mouseClick(g->InplaceEditor(), Qt::LeftButton, {}, g->InplaceEditor()->ButtonRect().center());
        ASSERT_TRUE(WaitFor([&] { return discounted; }));
        EXPECT_EQ(g->Cells(4, 1), FormatFloatFixed(72, FormatDRFloat));
        AnswerBox();
        Type(g, 0, 2, "K1");
        ClickCell(g, 3, 2);
        ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1; }));
        EXPECT_EQ(boxes[0], GetLangString("incus_wzlist"));
        EXPECT_EQ(g->Cells(0, 2), "");
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select concat(CustomerNO,'|',cast(SalePrice as double),'|',cast(DR as double),'|',DRDesc) "
                     "from cus_wz where PartNumber='C1'"),
              "K1|9.5|72| -10% -20%");
}

// A sale-way price typed while the cost is 0 leaves the profit rate; with a cost the rate
// follows the price.
TEST_F(GoodsCompanions, SaleWayPriceFollowsTheCostOnlyWhenThereIsOne) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,UnitPrice) values (\"S1\",\"s\",5,0);"
            "insert into xsfs (WayOfSale) values (\"retail\"),(\"online\")");
    EditItem("S1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetSaleTypePrice);
        TImpStringgrid* g = d->sgxsfs_wz;
        EXPECT_EQ(g->Columns()->Items(0)->PickList().value(0), GetLangString("zdy"));
        Type(g, 0, 1, "retail");
        Type(g, 3, 1, "7");
        Type(g, 2, 1, "50");
        ClickCell(g, 0, 2);
        EXPECT_EQ(g->Cells(3, 1), "7");
        d->DBEdit5->setFocus();
        d->DBEdit5->setText("40");
        QTest::keyClick(d->DBEdit5, Qt::Key_Tab);
        EXPECT_EQ(g->Cells(3, 1), "20.00");
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select concat(WayOfSale,'|',cast(SalePrice as double),'|',cast(ProfitRate as double)) from xsfs_wz"),
              "retail|50|20");
}

// "Custom..." chosen from the way-of-sale list opens the picker of the ways of sale; the way
// chosen there fills the cell.
TEST_F(GoodsCompanions, CustomFromTheWayOfSaleListOpensThePicker) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"Z1\",\"z\",5);"
            "insert into xsfs (WayOfSale) values (\"retail\"),(\"online\")");
    bool picked = false;
    EditItem("Z1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetSaleTypePrice);
        TImpStringgrid* g = d->sgxsfs_wz;
        ClickCell(g, 0, 1);
        TImpGridInplaceEdit* editor = g->InplaceEditor();
        ASSERT_NE(editor, nullptr);
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
        ASSERT_TRUE(editor->ListVisible());
        TPopupListbox* list = editor->PickListBox();
        ASSERT_EQ(list->item(0)->text(), GetLangString("zdy"));
        WhenModal<TFrmGetxsfs>([&](TFrmGetxsfs* p) {
            ASSERT_TRUE(p->DataSource1()->Locate(p->Desc.ValueField, {"online"}, {}));
            p->DBGrid1->setFocus();
            QTest::keyClick(p->DBGrid1, Qt::Key_Return);
            picked = true;
        });
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        ASSERT_TRUE(WaitFor([&] { return picked; }));
        EXPECT_EQ(g->Cells(0, 1), "online");
        Type(g, 2, 1, "8");
        ClickCell(g, 3, 1);
        ClickOK(d);
    });
    EXPECT_TRUE(picked);
    EXPECT_EQ(Scalar("select concat(WayOfSale,'|',cast(SalePrice as double)) from xsfs_wz where PartNumber='Z1'"),
              "online|8");
}

// A promotion of quantity 10 at 120 from today for 30 days is found for 12 and not for 5; a
// row of quantity 0 is dropped.
TEST_F(GoodsCompanions, PromotionIsFoundFromItsQuantityAndARowOfQuantityZeroIsDropped) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,SellingPrice) values (\"M1\",\"m\",5,150);"
            "insert into xsfs (WayOfSale) values (\"retail\")");
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString end = QDate::currentDate().addDays(30).toString("yyyy-MM-dd");
    EditItem("M1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetPromotion);
        TImpStringgrid* g = d->sgPromotion;
        Type(g, 0, 1, "10");
        Type(g, 2, 1, "120");
        Type(g, 4, 1, today);
        EXPECT_EQ(g->Cells(3, 1), "80.00");
        Type(g, 5, 1, end);
        Type(g, 6, 1, "retail");
        QTest::mouseClick(d->TabSheetPromotion->btnAddRow, Qt::LeftButton);
        Type(g, 0, 1, "0");
        Type(g, 2, 1, "99");
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select count(*) from promotion_wz"), "1");
    double fc = 0, price = 0;
    EXPECT_TRUE(GetPromotionPrice(*DM, "M1", "retail", 12, fc, price, 1));
    EXPECT_EQ(price, 120);
    EXPECT_FALSE(GetPromotionPrice(*DM, "M1", "retail", 5, fc, price, 1));
}

class OpeningStock : public GoodsCompanions {
protected:
    void SetUp() override {
        GoodsCompanions::SetUp();
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Cold'),('W3','Secret');"
                "insert into hw (WarehouseCode,PositionCode,PositionName) values "
                "('W1','P1','Shelf'),('W2','C1','Rack'),('W3','X1','Vault');"
                "insert into wz (PartNumber,Name,I_CATG_ID,UnitPrice) values (\"O1\",\"o\",5,4)");
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
    }
    // The operator reads and writes W1, reads W2 only and may not see W3.
    void LimitRights() {
        db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1),(%1,'W2',1,0),(%1,'W3',0,0)")
                    .arg(CurrentUser.ID));
        DM->LoadWarehouseRights();
    }
};

TEST_F(OpeningStock, AmountFollowsQuantityAndPriceAndAZeroPriceTakesTheCost) {
    EditItem("O1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetInv);
        tarvik::test::SaveWindowShot(d, "GoodsOpeningStock_CHINESE_SIMPLIFIED");
        TImpStringgrid* g = d->sgInv;
        Type(g, 0, 1, "W1 - Main");
        Type(g, 1, 1, "P1 - Shelf");
        Type(g, 4, 1, "3");
        ClickCell(g, 5, 1);
        EXPECT_EQ(g->Cells(5, 1), FormatFloatFixed(4, FormatPriceFloat));  // the cost, plain while selected
        Type(g, 5, 1, "2.5");
        ClickCell(g, 4, 1);
        EXPECT_EQ(g->Cells(6, 1), FormatFloatN(7.5, FormatAmountFloat));
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select concat(WarehouseCode,PositionCode,'|',cast(OriginalQuantity as double),'|',"
                     "cast(UnitPrice as double),'|',cast(OriginalAmount as double)) from qckc"),
              "W1P1|3|2.5|7.5");
}

// Rows of a warehouse the operator may not read are not shown and survive the save; a row
// of a warehouse he may only read is refused.
TEST_F(OpeningStock, RowsOutsideTheOperatorsWarehousesAreLeftAlone) {
    db.exec("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) values "
            "('O1','W1','P1',1,4,4),('O1','W3','X1',9,4,36)");
    LimitRights();
    EditItem("O1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetInv);
        TImpStringgrid* g = d->sgInv;
        EXPECT_EQ(g->RowCount(), 3);  // titles, W1 and the empty row
        Type(g, 4, 1, "5");
        Type(g, 0, 2, "W2 - Cold");
        Type(g, 1, 2, "C1 - Rack");
        Type(g, 4, 2, "1");
        AnswerBox();
        ClickOK(d);
        ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1; }));
        EXPECT_EQ(boxes[0], FormatLangText(GetLangString("nowarehouseright"), {"W2"}));
        ClickCell(g, 0, 2);
        QTest::mouseClick(d->TabSheetInv->btnDeleteRow, Qt::LeftButton);
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select group_concat(concat(WarehouseCode,':',cast(OriginalQuantity as double)) order by WarehouseCode) "
                     "from qckc"),
              "W1:5,W3:9");
}

// The refusals of the opening-stock rows, by their keys: a position that does not exist, a
// warehouse the operator may not write, a blocked warehouse, a blocked position. Nothing is
// written and the dialog stays open.
struct TInvRefusal {
    const char* Name;
    const char* Setup;     // statements run before the dialog opens
    const char* Position;  // typed into the first row under W2
    const char* Key;
    QStringList Args;
};

class OpeningStockRefusal : public OpeningStock, public ::testing::WithParamInterface<TInvRefusal> {};

TEST_P(OpeningStockRefusal, RowIsRefusedWithItsText) {
    const TInvRefusal& c = GetParam();
    if (*c.Setup) db.exec(QString::fromUtf8(c.Setup).arg(CurrentUser.ID));
    DM->LoadWarehouse(true);
    DM->LoadPosition(true);
    DM->LoadWarehouseRights();
    EditItem("O1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetInv);
        TImpStringgrid* g = d->sgInv;
        Type(g, 0, 1, "W2 - Cold");
        Type(g, 1, 1, QString::fromUtf8(c.Position));
        Type(g, 4, 1, "2");
        ClickCell(g, 0, 1);
        AnswerBox();
        ClickOK(d);
        ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1; }));
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    ASSERT_EQ(boxes.size(), 1);
    QVariantList args;
    for (const QString& a : c.Args) args << (a == "1" ? QVariant(1) : QVariant(a));
    EXPECT_EQ(boxes[0], FormatLangText(GetLangString(QString::fromLatin1(c.Key)), args));
    EXPECT_EQ(Scalar("select count(*) from qckc"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OpeningStockRefusal,
    ::testing::Values(TInvRefusal{"NoPosition", "", "Z9 - Nowhere", "WarehouseNotExists", {"1"}},
                      TInvRefusal{"ReadOnly", "insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W2',1,0)",
                                  "C1 - Rack", "nowarehouseright", {"W2"}},
                      TInvRefusal{"WarehouseBlocked", "update kfm set block=1 where WarehouseCode='W2'", "C1 - Rack",
                                  "warehouseblocked", {"W2"}},
                      TInvRefusal{"PositionBlocked", "update hw set block=1 where PositionCode='C1'", "C1 - Rack",
                                  "positionblocked", {"W2", "C1"}}),
    [](const ::testing::TestParamInfo<TInvRefusal>& info) { return std::string(info.param.Name); });

// Another workstation opens the books between showing the dialog and OK: the save is
// refused and the opening stock stays as it was.
TEST_F(OpeningStock, BooksOpenedMeanwhileRefuseTheSave) {
    db.exec("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) values "
            "('O1','W1','P1',1,4,4)");
    EditItem("O1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetInv);
        Type(d->sgInv, 4, 1, "8");
        db.exec("insert into pdate (System_Year,System_Month) values (2026,1)");
        AnswerBox();
        ClickOK(d);
    });
    ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1; }));
    EXPECT_EQ(boxes[0], GetLangString("InvBooksOpened"));
    EXPECT_EQ(Scalar("select cast(OriginalQuantity as double) from qckc"), "1");
}

// A warehouse and a position the operator has just added in the warehouse window are offered
// on the page and take opening stock at once, without a restart, also while the warehouse
// window shows another part of the position set.
TEST_F(OpeningStock, PlacesAddedInThisSessionTakeOpeningStockAtOnce) {
    TFrmkfhw* places = shelltest::OpenWindowFromMenu<TFrmkfhw>("jczlsz", "kfwf");
    ASSERT_NE(places, nullptr);
    shelltest::AddPlaces(places, "W5", "New store", {{"N1", "Bay"}});
    // The warehouse window stays open on its root, which shows no position, and is refreshed:
    // its own filter on the shared position set hides nothing from the rest of the program.
    QTreeWidget* tree = places->TreeView1;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
    QTest::mouseClick(places->btnRefresh, Qt::LeftButton);
    QApplication::processEvents();
    QStringList offered;
    shelltest::MessageAnswerer answers;
    EditItem("O1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetInv);
        TImpStringgrid* g = d->sgInv;
        offered = g->Columns()->Items(0)->PickList();
        Type(g, 0, 1, "W5 - New store");
        Type(g, 1, 1, "N1 - Bay");
        Type(g, 4, 1, "6");
        ClickCell(g, 0, 1);
        ClickOK(d);
        if (d->isVisible()) QTest::mouseClick(d->BitBtn2, Qt::LeftButton);  // refused: nothing to keep
    });
    EXPECT_TRUE(offered.contains("W5 - New store")) << offered.join('|').toStdString();
    EXPECT_TRUE(answers.Texts.isEmpty()) << answers.Texts.join('|').toStdString();
    EXPECT_EQ(Scalar("select concat(WarehouseCode,'/',PositionCode,'|',cast(OriginalQuantity as double)) from qckc"),
              "W5/N1|6");
}

// Two workstations save the same page of one item at once: the second waits for the first
// and the page holds exactly one of the two versions.
TEST_F(GoodsCompanions, TwoSavesOfOnePageLeaveOneVersion) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"T1\",\"t\",5);"
            "insert into xsfs (WayOfSale) values (\"retail\"),(\"online\")");
    tarvik::mysql::TMyConnection other;
    other.Open(tarvik::test::connectionParams(db.name()));
    other.StartTransaction();
    other.ExecSQL("delete from xsfs_wz where PartNumber=\"T1\"");
    other.ExecSQL("insert into xsfs_wz (PartNumber,WayOfSale,SalePrice) values (\"T1\",\"online\",6),(\"T1\",\"x\",7)");
    std::thread committer;
    EditItem("T1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetSaleTypePrice);
        Type(d->sgxsfs_wz, 0, 1, "retail");
        Type(d->sgxsfs_wz, 2, 1, "5");
        // The other workstation commits while this save waits for its rows.
        committer = std::thread([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            other.Commit();
        });
        ClickOK(d);
    });
    if (committer.joinable()) committer.join();
    EXPECT_EQ(Scalar("select group_concat(concat(WayOfSale,cast(SalePrice as double)) order by WayOfSale) from xsfs_wz"),
              "retail5");
}

// --- bill of materials -------------------------------------------------------------------

class GoodsBom : public GoodsCompanions {
protected:
    void SetUp() override {
        GoodsCompanions::SetUp();
        FormatAmountFloat = 2;
        db.exec("insert into wz (PartNumber,Name,I_CATG_ID,UnitPrice) values (\"A\",\"assembly\",5,0),"
                "(\"B\",\"other assembly\",5,0),(\"K3\",\"three\",5,3),(\"K5\",\"five\",5,5),(\"K7\",\"seven\",5,7)");
    }
    QString Lines(const QString& part) {
        return Scalar("select group_concat(concat(NO,PartNumberList,'x',cast(Quantity as double)) order by NO) from bom "
                      "where PartNumber='" + part + "'");
    }
};

// Components of cost 3 and 5 at quantities 2 and 1: material 6 and 5, the item's cost 11, the
// shares 54.55 and 45.45.
TEST_F(GoodsBom, CostRollUpGivesAmountsSumAndShares) {
    EditItem("A", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBOM);
        TImpStringgrid* g = d->sgBOM;
        Type(g, 1, 1, "K3");
        Type(g, 8, 1, "2");
        Type(g, 1, 2, "K5");
        ClickCell(g, 8, 2);
        EXPECT_EQ(g->Cells(2, 2), "five");
        EXPECT_EQ(g->Cells(0, 2), "2");
        tarvik::test::SaveWindowShot(d, "GoodsBom_CHINESE_SIMPLIFIED");
        QTest::mouseClick(d->btnGetPartPrice, Qt::LeftButton);
        EXPECT_EQ(g->Cells(11, 1), FormatFloatN(6, 2));
        EXPECT_EQ(g->Cells(11, 2), FormatFloatN(5, 2));
        EXPECT_EQ(g->Cells(12, 1), "54.55");
        EXPECT_EQ(g->Cells(12, 2), "45.45");
        EXPECT_EQ(d->dbeBOMCostPrice->text(), FormatFloatFixed(11, FormatPriceFloat));
        ClickOK(d);
    });
    EXPECT_EQ(Lines("A"), "1K3x2,2K5x1");
    EXPECT_EQ(Scalar("select cast(BOMCostPrice as double) from wz where PartNumber='A'"), "11");
    EXPECT_EQ(Scalar("select group_concat(cast(PartCostRate as double) order by NO) from bom"), "54.55,45.45");
}

// The item itself is refused as a component; a replaced component's quantity 2.5 becomes 1.
TEST_F(GoodsBom, SelfIsRefusedAndAReplacedComponentStartsAtOne) {
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,\"A\",\"K3\",2.5)");
    EditItem("A", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBOM);
        TImpStringgrid* g = d->sgBOM;
        AnswerBox();
        Type(g, 1, 1, "a");
        ClickCell(g, 8, 1);
        ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1; }));
        EXPECT_EQ(boxes[0], GetLangString("self"));
        EXPECT_EQ(g->Cells(1, 1), "K3");
        Type(g, 1, 1, "K5");
        ClickCell(g, 16, 1);
        EXPECT_EQ(g->Cells(8, 1), FormatFloatN(1, FormatQtyFloat));
        ClickOK(d);
    });
    EXPECT_EQ(Lines("A"), "1K5x1");
}

// A bill confirmed unchanged keeps its rows; swapping two lines rewrites it.
TEST_F(GoodsBom, AnUnchangedBillIsNotRewrittenASwapIs) {
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,\"A\",\"K3\",1),(2,\"A\",\"K5\",2)");
    const QString ids = Scalar("select group_concat(ID order by NO) from bom");
    EditItem("A", [&](TFrmWzInput* d) { ClickOK(d); });
    EXPECT_EQ(Scalar("select group_concat(ID order by NO) from bom"), ids);
    EditItem("A", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBOM);
        ClickCell(d->sgBOM, 16, 1);
        QTest::mouseClick(d->sbtnDown, Qt::LeftButton);
        EXPECT_EQ(d->sgBOM->Row(), 2);
        ClickOK(d);
    });
    EXPECT_EQ(Lines("A"), "1K5x2,2K3x1");
    EXPECT_NE(Scalar("select group_concat(ID order by NO) from bom"), ids);
}

// A new item copied from one with a bill of three lines stores the lines under its own number
// without the page being touched.
TEST_F(GoodsBom, ACopiedItemStoresTheBillUnderItsOwnNumber) {
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values "
            "(1,\"A\",\"K3\",1),(2,\"A\",\"K5\",2),(3,\"A\",\"K7\",3);"
            "insert into uomtrans (PartNumber,ID,MainUOM,MainDescUOM,UOMDescribe,TransRate) values (\"A\",1,1,1,\"box\",1)");
    AutoCopyItem = true;
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    QTreeWidget* tree = w->TreeView1;
    const auto found = tree->findItems("Hardware", Qt::MatchExactly | Qt::MatchRecursive);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    auto* ds = w->DataSource1();
    ASSERT_TRUE(ds->Locate("PartNumber", {"A"}));
    bool done = false;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        WhenModal<TFrmWzInput>([&](TFrmWzInput* next) {
            QTest::mouseClick(next->BitBtn2, Qt::LeftButton);
            done = true;
        });
        d->DBEdit1->setFocus();
        d->DBEdit1->selectAll();
        QTest::keyClicks(d->DBEdit1, "A2");
        ClickOK(d);
    });
    QTest::mouseClick(w->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_EQ(Lines("A2"), "1K3x1,2K5x2,3K7x3");
    EXPECT_EQ(Lines("A"), "1K3x1,2K5x2,3K7x3");
    EXPECT_EQ(Scalar("select UOMDescribe from uomtrans where PartNumber='A2'"), "box");
}

// Emptying the bill deletes its rows and the item's cache entry.
TEST_F(GoodsBom, AnEmptiedBillLeavesNoRowsAndNoCacheEntry) {
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,\"A\",\"K3\",1)");
    LoadBomCache(*DM, true);
    ASSERT_NE(DM->BomCache->Get("A"), nullptr);
    EditItem("A", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBOM);
        ClickCell(d->sgBOM, 16, 1);
        QTest::mouseClick(d->TabSheetBOM->btnDeleteRow, Qt::LeftButton);
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select count(*) from bom"), "0");
    EXPECT_EQ(DM->BomCache->Get("A"), nullptr);
}

// A bill that makes the item its own descendant (A -> B -> A) is refused at OK; the cache then
// holds the saved bill of the next item at once.
TEST_F(GoodsBom, ALoopThroughAnotherAssemblyIsRefused) {
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,\"B\",\"A\",1)");
    LoadBomCache(*DM, true);
    EditItem("A", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBOM);
        Type(d->sgBOM, 1, 1, "B");
        ClickCell(d->sgBOM, 16, 1);
        AnswerBox();
        ClickOK(d);
        ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1; }));
        EXPECT_EQ(boxes[0], FormatLangText(GetLangString("bomloop"), {"A"}));
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(Scalar("select count(*) from bom where PartNumber='A'"), "0");
    EditItem("A", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBOM);
        Type(d->sgBOM, 1, 1, "K3");
        ClickCell(d->sgBOM, 16, 1);
        ClickOK(d);
    });
    ASSERT_NE(DM->BomCache->Get("A"), nullptr);
    EXPECT_EQ(DM->BomCache->Get("A")->join("|"), "K3 = " + FormatFloatFixed(1, FormatQtyFloat));
}

// The sort compares the cells as texts: quantity "10" comes before "9".
TEST_F(GoodsBom, SortComparesTexts) {
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,\"A\",\"K3\",9),(2,\"A\",\"K5\",10)");
    const int decimals = FormatQtyFloat;
    FormatQtyFloat = 0;
    EditItem("A", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBOM);
        bool sorted = false;
        WhenModal<TfrmSort>([&](TfrmSort* sort) {
            QComboBox* key = sort->cboFields(0);
            key->setFocus();
            QTest::keyClick(key, Qt::Key_Home);
            for (int i = 0; i < 8; ++i) QTest::keyClick(key, Qt::Key_Down);  // the quantity column
            QTest::mouseClick(sort->rbAsc(0), Qt::LeftButton);
            QTest::mouseClick(sort->BitBtn1, Qt::LeftButton);
            sorted = true;
        });
        QTest::mouseClick(d->btnSort, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return sorted; }));
        EXPECT_EQ(d->sgBOM->Cells(1, 1), "K5");
        EXPECT_EQ(d->sgBOM->Cells(1, 2), "K3");
        ClickOK(d);
    });
    FormatQtyFloat = decimals;
    EXPECT_EQ(Lines("A"), "1K5x10,2K3x9");
}

// An item used by two assemblies shows the count 2 and a chain per assembly.
TEST_F(GoodsBom, WhereUsedShowsEveryAssembly) {
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,\"A\",\"K3\",1),(1,\"B\",\"K3\",2)");
    EditItem("K3", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBOMRela);
        QTreeWidget* t = d->TreeViewBOMRela;
        ASSERT_EQ(t->topLevelItemCount(), 1);
        EXPECT_EQ(t->topLevelItem(0)->text(0), FormatLangText(GetLangString("dep"), {2}));
        ASSERT_EQ(t->topLevelItem(0)->childCount(), 2);
        EXPECT_EQ(t->topLevelItem(0)->child(0)->child(0)->text(0), "[K3]three,,,,");
        tarvik::test::SaveWindowShot(d, "GoodsWhereUsed_CHINESE_SIMPLIFIED");
        ShowPage(d, d->TabSheetBOMPreview);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    // The where-used lookup reads the component index, not the whole table.
    const QList<QStringList> plan = db.rows("explain select distinct partnumber from bom where partnumberlist=\"K3\"");
    ASSERT_EQ(plan.size(), 1);
    EXPECT_EQ(plan[0].value(5), "PartNumberList");
}

// The preview tree's popup item "物品属性" opens the goods card of the node the operator
// right-clicks; the card is the component's, not the assembly's.
TEST_F(GoodsBom, ThePreviewsItemPropertyOpensTheNodesGoodsCard) {
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,\"A\",\"K3\",2),(2,\"A\",\"K5\",1)");
    // The cards the program registers at start-up.
    RegisterQuickCards();
    const auto unregister = qScopeGuard([] {
        RegisterEditGoods({});
        RowCardRoutines() = TRowCardRoutines();
    });
    QString card, caption;
    EditItem("A", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBOMPreview);
        QTreeWidget* t = d->TreeViewBOMPreview;
        const auto found = t->findItems("[K5]", Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        t->scrollToItem(found.first());
        const QPoint at = t->visualItemRect(found.first()).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, t->viewport()->mapToGlobal(at));
        QApplication::sendEvent(t->viewport(), &menu);
        ASSERT_TRUE(WaitFor([&] { return d->PopupMenuBOMPreview->isVisible(); }));
        caption = d->MenuItem_ItemProperty->text();
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* other = qobject_cast<TFrmWzInput*>(QApplication::activeModalWidget());
            if (!other || other == d || !other->isVisible()) return;
            poll.stop();
            card = other->DBEdit1->text();
            QTest::mouseClick(other->BitBtn2, Qt::LeftButton);
        });
        poll.start();
        QTest::mouseClick(d->PopupMenuBOMPreview, Qt::LeftButton, {},
                          d->PopupMenuBOMPreview->actionGeometry(d->MenuItem_ItemProperty).center());
        ASSERT_TRUE(WaitFor([&] { return !card.isEmpty() && QApplication::activeModalWidget() == d; }));
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(caption, GetLangString("ItemProperty"));
    EXPECT_EQ(card, "K5");
}

// The main unit typed on the first page stays the main unit: a first unit row 箱 = 100 neither
// replaces 个 nor takes the main mark, the mark goes to the row of 个 once there is one; rows
// deleted later leave the main unit as typed, and the page's count follows them.
TEST_F(GoodsCompanions, TheTypedMainUnitStaysMainAndTheMarkFollowsIt) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"U3\",\"u\",5)");
    EditItem("U3", [&](TFrmWzInput* d) {
        TypeInto(d->edtUnit, "个");
        ShowPage(d, d->TabSheetMUOM);
        TImpStringgrid* g = d->sgUOMTrans;
        Type(g, 1, 1, "箱");
        Type(g, 2, 1, "100");
        ClickCell(g, 1, 2);
        EXPECT_EQ(d->edtUnit->text(), "个");
        EXPECT_EQ(g->Cells(3, 1), "");
        Type(g, 1, 2, "个");
        Type(g, 2, 2, "1");
        ClickCell(g, 1, 3);
        EXPECT_EQ(g->Cells(3, 1), "");
        EXPECT_EQ(g->Cells(3, 2), "*");
        EXPECT_TRUE(TabText(d, d->TabSheetMUOM).endsWith("(2)")) << TabText(d, d->TabSheetMUOM).toStdString();
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select group_concat(concat(ID,UOMDescribe,cast(TransRate as double),MainUOM,MainDescUOM) "
                     "order by ID) from uomtrans where PartNumber='U3'"),
              "1箱10001,2个110");
    EXPECT_EQ(Scalar("select Unit from wz where PartNumber='U3'"), "个");

    EditItem("U3", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetMUOM);
        TImpStringgrid* g = d->sgUOMTrans;
        ClickCell(g, 1, 2);
        QTest::mouseClick(d->TabSheetMUOM->btnDeleteRow, Qt::LeftButton);
        EXPECT_EQ(TabText(d, d->TabSheetMUOM), "多计量单位信息(1)");
        EXPECT_EQ(g->Cells(1, 1), "箱");
        EXPECT_EQ(g->Cells(3, 1), "");
        EXPECT_EQ(d->edtUnit->text(), "个");
        ClickCell(g, 1, 1);
        QTest::mouseClick(d->TabSheetMUOM->btnDeleteRow, Qt::LeftButton);
        EXPECT_EQ(TabText(d, d->TabSheetMUOM), "多计量单位信息");
        EXPECT_EQ(d->edtUnit->text(), "个");
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select count(*) from uomtrans"), "0");
    EXPECT_EQ(Scalar("select concat(Unit,'|',QtyDescMode) from wz where PartNumber='U3'"), "个|-1");
}

// Every number edit of the goods dialog takes a number its field allows or refuses it with the
// balloon of the grids: on leaving it and again at OK, which stays refused (the edit given the
// focus, its page shown) until the text is mended. The pre-filled price with a second one
// appended ("0.20.35") is no number. Mended, each field stores exactly what was typed.
TEST_F(GoodsCompanions, EveryNumberEditOfTheGoodsDialogRefusesWhatItsFieldDoesNotTake) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,UnitPrice) values (\"N1\",\"n\",5,0.2);"
            "insert into wz (PartNumber,Name,I_CATG_ID) values (\"P1\",\"pack\",5)");
    using E = QLineEdit* TFrmWzInput::*;
    const struct {
        E edit;
        const char* typed;  // typed after the text the edit holds when it ends with "+"
        const char* shown;
        const char* key;
        const char* mended;
        const char* field;
    } cases[] = {
        {&TFrmWzInput::dbedtProfitRate, "1.1.1", "1.1.1", "InvalidNumber", "-20", "ProfitRate"},
        {&TFrmWzInput::DBEdit5, "0.35+", "0.20.35", "InvalidNumber", "0.35", "UnitPrice"},
        {&TFrmWzInput::DBEdit4, "-1", "-1", "NumberNegative", "0.5", "SellingPrice"},
        {&TFrmWzInput::dbedtFCPrice, "1..2", "1..2", "InvalidNumber", "1.2", "FCPrice"},
        {&TFrmWzInput::dbedtProcessingPrice, "-0.5", "-0.5", "NumberNegative", "0", "ProcessingPrice"},
        {&TFrmWzInput::DBEdit6, "1e", "1e", "InvalidNumber", "100", "UpperLimit"},
        {&TFrmWzInput::DBEdit7, "-3", "-3", "NumberNegative", "3", "LowerLimit"},
        {&TFrmWzInput::DBEdit2, "--1", "--1", "InvalidNumber", "30", "ShelfLife"},
        {&TFrmWzInput::dbeScrapRate, "-1", "-1", "NumberNegative", "1.5", "ScrapRate"},
        {&TFrmWzInput::DBEdit11, "-2", "-2", "NumberNegative", "2", "RoyaltyRate"},
        {&TFrmWzInput::DBEdit3, "1.2.3", "1.2.3", "InvalidNumber", "2", "L"},
        {&TFrmWzInput::DBEdit8, "-1", "-1", "NumberNegative", "3", "W"},
        {&TFrmWzInput::DBEdit9, "+-4", "+-4", "InvalidNumber", "4", "H"},
        {&TFrmWzInput::DBEdit10, "-5", "-5", "NumberNegative", "5", "BL"},
        {&TFrmWzInput::DBEdit15, "2.2.", "2.2.", "InvalidNumber", "7.25", "GrossWeight"},
        {&TFrmWzInput::DBEdit16, "-7", "-7", "NumberNegative", "6.5", "NetWeight"},
        {&TFrmWzInput::edtPackageQty, "0", "0", "NumberNotPositive", "12", "PackageQty"},
        {&TFrmWzInput::edtPackageQty, "-12", "-12", "NumberNotPositive", "12", "PackageQty"},
        {&TFrmWzInput::dbeBOMCostPrice, "-1", "-1", "NumberNegative", "11", "BOMCostPrice"},
        {&TFrmWzInput::dbeBOMProcessPrice, "1.1.", "1.1.", "InvalidNumber", "2.5", "BOMProcessPrice"},
    };
    EditItem("N1", [&](TFrmWzInput* d) {
        // A letter is not taken, and the balloon says what the text would have become.
        TypeInto(d->DBEdit6, "1x");
        EXPECT_EQ(d->DBEdit6->text(), "1");
        EXPECT_EQ(BalloonText(), GetLangString("InvalidNumber").arg("1x"));
        ShowPage(d, d->TabSheetBox);
        TypeInto(d->EdtParentPartNumber, "P1");
        QTest::keyClick(d->EdtParentPartNumber, Qt::Key_Tab);
        for (const auto& c : cases) {
            QLineEdit* e = d->*c.edit;
            ShowPage(d, d->TabSheetBox->isAncestorOf(e)   ? static_cast<QWidget*>(d->TabSheetBox)
                        : d->TabSheetBOM->isAncestorOf(e) ? static_cast<QWidget*>(d->TabSheetBOM)
                                                          : d->TabSheetCommon);
            QString typed = c.typed;
            if (typed.endsWith('+')) {
                e->setFocus();
                QTest::keyClick(e, Qt::Key_End);
                for (const QChar ch : typed.chopped(1))
                    QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            } else {
                TypeInto(e, typed);
            }
            EXPECT_EQ(e->text(), c.shown) << c.field;
            // Leaving it says so at once.
            QTest::keyClick(e, Qt::Key_Tab);
            ASSERT_TRUE(WaitFor([&] { return !BalloonText().isEmpty(); }, 2000)) << c.field;
            EXPECT_EQ(BalloonText(), GetLangString(c.key).arg(c.shown)) << c.field;
            ShowPage(d, d->TabSheetAttach);
            ClickOK(d);
            EXPECT_TRUE(d->isVisible()) << c.field;
            EXPECT_EQ(QApplication::focusWidget(), e) << c.field;
            EXPECT_EQ(d->PageControl1->currentWidget()->isAncestorOf(e), true) << c.field;
            EXPECT_EQ(shelltest::BalloonTextOn(e), GetLangString(c.key).arg(c.shown)) << c.field;
            EXPECT_EQ(e->text(), c.shown) << c.field;
            TypeInto(e, c.mended);
        }
        ClickOK(d);
    });
    // The profit rate follows the selling price typed after it (the dialog shows it so).
    for (const auto& c : cases)
        EXPECT_EQ(Scalar(QString("select cast(%1 as double) from wz where PartNumber='N1'").arg(c.field)),
                  QString(c.field) == "ProfitRate" ? QString("30") : QString(c.mended))
            << c.field;
    EXPECT_EQ(Scalar("select ParentPartNumber from wz where PartNumber='N1'"), "P1");
}

// A number typed with more decimal places than its column keeps (the server would store it
// rounded) is refused by the edit on leaving and at OK, naming the places the column keeps as
// the database has them when the dialog opens (the lower limit narrowed to two places here).
// Trailing zeros and an exponent count as the number's value has them. Mended, each field
// stores what was typed.
TEST_F(GoodsCompanions, ANumberWithMoreDecimalPlacesThanItsColumnKeepsIsRefused) {
    db.exec("alter table wz modify LowerLimit decimal(48,2) DEFAULT 0");
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"D1\",\"d\",5),(\"P1\",\"pack\",5)");
    using E = QLineEdit* TFrmWzInput::*;
    const struct {
        E edit;
        const char* typed;
        const char* places;  // the places the column keeps
        const char* mended;
        const char* field;
        const char* stored;
    } cases[] = {
        {&TFrmWzInput::DBEdit5, "1.123456789", "8", "1.12345678", "UnitPrice", "1.12345678"},
        {&TFrmWzInput::DBEdit6, "1e-9", "8", "1.5e-7", "UpperLimit", "0.00000015"},
        {&TFrmWzInput::DBEdit7, "3.125", "2", "3.1200000", "LowerLimit", "3.12"},
        {&TFrmWzInput::DBEdit15, "0.000000001", "8", "7.25", "GrossWeight", "7.25"},
        {&TFrmWzInput::edtPackageQty, "0.000000005", "8", "125e-2", "PackageQty", "1.25"},
    };
    EditItem("D1", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBox);
        TypeInto(d->EdtParentPartNumber, "P1");
        QTest::keyClick(d->EdtParentPartNumber, Qt::Key_Tab);
        for (const auto& c : cases) {
            QLineEdit* e = d->*c.edit;
            ShowPage(d, d->TabSheetBox->isAncestorOf(e) ? static_cast<QWidget*>(d->TabSheetBox) : d->TabSheetCommon);
            TypeInto(e, c.typed);
            EXPECT_EQ(e->text(), c.typed) << c.field;
            const QString refusal = GetLangString("NumberTooManyDecimals").arg(QString(c.typed), QString(c.places));
            QTest::keyClick(e, Qt::Key_Tab);
            ASSERT_TRUE(WaitFor([&] { return !BalloonText().isEmpty(); }, 2000)) << c.field;
            EXPECT_EQ(BalloonText(), refusal) << c.field;
            ShowPage(d, d->TabSheetAttach);
            ClickOK(d);
            EXPECT_TRUE(d->isVisible()) << c.field;
            EXPECT_EQ(QApplication::focusWidget(), e) << c.field;
            EXPECT_EQ(shelltest::BalloonTextOn(e), refusal) << c.field;
            EXPECT_EQ(e->text(), c.typed) << c.field;
            TypeInto(e, c.mended);
        }
        ClickOK(d);
        EXPECT_FALSE(d->isVisible());
    });
    for (const auto& c : cases)
        EXPECT_EQ(Scalar(QString("select trim(trailing '.' from trim(trailing '0' from %1)) from wz where "
                                 "PartNumber='D1'")
                             .arg(c.field)),
                  QString(c.stored))
            << c.field;
}

// The quantity cell of a bill line takes a number above 0: a goods code typed into it has its
// letters refused key by key with the balloon, and what remains ("-8"), zero, a negative number
// or a number with two points keep the cursor in the cell, unformatted, with the balloon; OK is
// refused the same way. Mended, the line is stored with the quantity the grid shows.
TEST_F(GoodsBom, AQuantityIsANumberAbove0OrRefusedInItsCell) {
    const struct {
        const char* typed;
        const char* kept;
        const char* key;
    } cases[] = {{"BOLT-M8", "-8", "NumberNotPositive"},
                 {"0", "0", "NumberNotPositive"},
                 {"-2.5", "-2.5", "NumberNotPositive"},
                 {"1.2.3", "1.2.3", "InvalidNumber"}};
    EditItem("A", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBOM);
        TImpStringgrid* g = d->sgBOM;
        Type(g, 1, 1, "K3");
        Type(g, 8, 1, "B");
        EXPECT_EQ(BalloonText(), GetLangString("InvalidNumber").arg("B"));
        for (const auto& c : cases) {
            Type(g, 8, 1, c.typed);
            EXPECT_EQ(g->Cells(8, 1), c.kept) << c.typed;
            ClickCell(g, 16, 1);
            EXPECT_EQ(g->Col(), 8) << c.typed;
            EXPECT_EQ(BalloonText(), GetLangString(c.key).arg(c.kept)) << c.typed;
            EXPECT_EQ(g->Cells(8, 1), c.kept) << c.typed;
        }
        ShowPage(d, d->TabSheetCommon);
        ClickOK(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->PageControl1->currentWidget(), d->TabSheetBOM);
        EXPECT_EQ(BalloonText(), GetLangString("InvalidNumber").arg("1.2.3"));
        Type(g, 8, 1, "2.5");
        ClickCell(g, 16, 1);
        EXPECT_EQ(g->Cells(8, 1), FormatFloatN(2.5, FormatQtyFloat));
        ClickOK(d);
    });
    EXPECT_EQ(Lines("A"), "1K3x2.5");
}

// "Delete row" deletes the row of the cursor and no other, also while its quantity is refused
// (a goods code typed into it): the grid then shows what is stored, the page's count with it.
TEST_F(GoodsBom, DeleteRowDeletesTheCursorsRowAndNoOther) {
    for (const int deleted : {1, 2}) {
        db.exec("delete from bom");
        EditItem("A", [&](TFrmWzInput* d) {
            ShowPage(d, d->TabSheetBOM);
            TImpStringgrid* g = d->sgBOM;
            Type(g, 1, 1, "K3");
            Type(g, 8, 1, "4");
            Type(g, 1, 2, "K5");
            Type(g, 8, 2, "2");
            Type(g, 8, deleted, "BOLT-M8");
            QTest::mouseClick(d->TabSheetBOM->btnDeleteRow, Qt::LeftButton);
            const QString kept = deleted == 1 ? "K5" : "K3";
            EXPECT_EQ(g->Cells(1, 1), kept) << deleted;
            EXPECT_EQ(g->Cells(8, 1), FormatFloatN(deleted == 1 ? 2 : 4, FormatQtyFloat)) << deleted;
            EXPECT_EQ(g->Cells(1, 2), "") << deleted;
            EXPECT_TRUE(TabText(d, d->TabSheetBOM).endsWith("(1)")) << TabText(d, d->TabSheetBOM).toStdString();
            ClickOK(d);
        });
        EXPECT_EQ(Lines("A"), deleted == 1 ? "1K5x2" : "1K3x4") << deleted;
    }
}

// Enter in a bill line moves as in every line grid: to the next cell the operator can type in,
// passing the goods texts, unit and costs the line shows, and from the last such cell to the
// next line's component. A component typed and entered leaves its quantity 1 for the next Enter.
TEST_F(GoodsBom, EnterMovesToTheNextEditableCellAndOnToTheNextLine) {
    EditItem("A", [&](TFrmWzInput* d) {
        ShowPage(d, d->TabSheetBOM);
        TImpStringgrid* g = d->sgBOM;
        QList<int> editable;
        for (int c = g->FixedCols(); c < g->ColCount(); ++c)
            if (!g->Columns()->Items(c)->ReadOnly() && g->ColWidths(c) >= 0) editable << c;
        ASSERT_EQ(editable.first(), 1);
        ASSERT_EQ(editable.value(1), 8);
        Type(g, 1, 1, "K3");
        QList<QPair<int, int>> path;
        for (int i = 0; i < editable.size(); ++i) {
            QWidget* target = g->InplaceEditor() && g->InplaceEditor()->isVisible()
                                  ? static_cast<QWidget*>(g->InplaceEditor())
                                  : static_cast<QWidget*>(g);
            QTest::keyClick(target, Qt::Key_Return);
            QApplication::processEvents();
            path << qMakePair(g->Col(), g->Row());
        }
        QList<QPair<int, int>> expected;
        for (int i = 1; i < editable.size(); ++i) expected << qMakePair(editable[i], 1);
        expected << qMakePair(1, 2);
        EXPECT_EQ(path, expected);
        EXPECT_EQ(g->Cells(2, 1), "three");
        EXPECT_EQ(g->Cells(8, 1), FormatFloatN(1, FormatQtyFloat));
        EXPECT_EQ(g->RowCount(), 3) << "the component added its empty line";
        EXPECT_TRUE(g->hasFocus() || (g->InplaceEditor() && g->InplaceEditor()->hasFocus()));
        ClickOK(d);
    });
    EXPECT_EQ(Lines("A"), "1K3x1");
}

class GoodsCompanionsEnglish : public GoodsCompanions {
protected:
    void SetUp() override {
        language = QStringLiteral("ENGLISH");
        GoodsCompanions::SetUp();
    }
};

TEST_F(GoodsCompanionsEnglish, PagesShowTheirEnglishTexts) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"E1\",\"e\",5)");
    EditItem("E1", [&](TFrmWzInput* d) {
        EXPECT_EQ(d->PageControl1->tabText(d->PageControl1->indexOf(d->TabSheetMUOM)), "Units of measure");
        EXPECT_EQ(d->sgCus_wz->Columns()->Items(0)->Title()->Caption(), "Customer code");
        for (QWidget* page : {static_cast<QWidget*>(d->TabSheetBOM), static_cast<QWidget*>(d->TabSheetMUOM),
                              static_cast<QWidget*>(d->TabSheetCusPrice),
                              static_cast<QWidget*>(d->TabSheetInv), static_cast<QWidget*>(d->TabSheetPromotion)}) {
            ShowPage(d, page);
            tarvik::test::SaveWindowShot(d, "Goods" + page->objectName() + "_ENGLISH");
        }
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
}

} // namespace

} // namespace goods_companions_test
