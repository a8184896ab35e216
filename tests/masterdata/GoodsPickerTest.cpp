// The goods picker in a signed-in program: opened from the stock-in editor's part column and
// by SelectPartNumber, answered with the mouse and the keyboard. A keyword naming one goods
// item answers at once (its wildcards literal, encrypted goods by number only); the panes show
// the stock of readable warehouses, batches, and the newest receipts and deliveries; a stock
// row double-clicked hands its place and quantity over.

#include "tests/support/SignedInFixture.h"
#include "tests/masterdata/PickerTestSupport.h"

#include "datamodule/DMTitles.h"
#include "documents/inventory/InventoryDocuments.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/TFrmIN.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/CellNumbers.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TBaseDataForm.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/MasterDataModule.h"
#include "masterdata/CodeTables.h"
#include "masterdata/TFrameSelector.h"
#include "masterdata/TFrmGetWZ.h"
#include "masterdata/TFrmWzInput.h"
#include "masterdata/TFrmwz.h"
#include "platform/data/Field.h"
#include "posting/MonthTable.h"
#include "shell/DocumentActions.h"
#include "tests/support/WindowShot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace goods_picker_test {

namespace {

using namespace shelltest;
using mdtest::DoubleClickRow;
using mdtest::RowOf;
using mdtest::RowPoint;
using tarvik::data::TDataSet;

class GoodsPicker : public SignedIn {
protected:
    void RegisterTargets() override {
        InstallMasterData();
        InstallInventoryDocuments();
        RegisterDocumentActions();
    }
    void SetUp() override {
        SignedIn::SetUp();
        Prepare();
    }
    void Prepare() {
        bAutoCompletePartNumber = false;
        bAutoMatchWhse = false;
        bbarcode = false;
        itemssuppliers = 0;
        FormatQtyFloat = 2;
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Cold')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf'),('W2','C1','Rack')");
        db.exec("insert into gfdw (SupplierNo,CropName) values ('S1','Alpha Supply'),('S2','Beta Supply')");
        db.exec("insert into wz (PartNumber,Name,Unit,I_CATG_ID,SupplierNo,shelflife) values "
                "('A','Bolt','pcs',1,'S1',30),('B','Nut','pcs',1,'S1',0),('C','Washer','pcs',1,null,0)");
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
        DM->LoadWz(true);
    }
    void TearDown() override {
        bAutoCompletePartNumber = false;
        itemssuppliers = 0;
        CurrentUser.HideEncryptGoods = 0;
        CurrentUser.HideSellingPrice = 0;
        CurrentUser.HidePrice = 0;
        CurrentUser.ViewSelfCustomer = 0;
        SignedIn::TearDown();
    }
    // The books opened in May 2024 with its month table.
    void OpenBooks() {
        db.exec("insert into pdate (System_Year,System_Month) values (2024,5)");
        ASSERT_TRUE(posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(2024, 5), 255));
    }
    QString Scalar(const QString& sql) { return db.scalar(sql).value_or(QStringLiteral("<null>")); }

    static QList<TFrmIN*> Editors() {
        QList<TFrmIN*> editors;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* f = qobject_cast<TFrmIN*>(sub->widget())) editors << f;
        return editors;
    }
    // The stock-in editor from the main window's menu, a new document begun.
    TFrmIN* NewStockIn() {
        ClickMenuItem("crkgl", "rkd");
        EXPECT_TRUE(WaitFor([] { return !Editors().isEmpty(); }, 10000));
        QApplication::processEvents();
        if (Editors().isEmpty()) return nullptr;
        TFrmIN* f = Editors().front();
        QTest::mouseClick(f->ToolBtnNew, Qt::LeftButton);
        return f;
    }
    // Clicks the ellipsis of the part cell in row 1.
    static void ClickPartEllipsis(TFrmIN* f) {
        TImpStringgrid* g = f->sgVoucherDetail;
        g->MoveTo(1, 1);
        g->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->isVisible());
        QTest::mouseClick(g->InplaceEditor(), Qt::LeftButton, Qt::NoModifier, g->InplaceEditor()->ButtonRect().center());
    }
    // Clicks the goods row of the part number in the picker.
    static void ClickGoods(TFrmGetWZ* p, const QString& part, Qt::KeyboardModifiers mods = {}) {
        const int row = RowOf(*p->DataSource1(), "PartNumber", part);
        ASSERT_GE(row, 0) << part.toStdString();
        QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, mods, RowPoint(p->DBGrid1, row));
    }
    // Shows a pane's tab by clicking it.
    static void ClickTab(TFrmGetWZ* p, int tab) {
        QTabBar* bar = p->PageControlQOH->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
    // The stored values of a pane's column, row by row.
    static QStringList Values(TListQuery& q, const QString& field) {
        QStringList values;
        for (int r = 0; r < q.RecordCount(); ++r) {
            const TDataSet::TRecordScope at(q, r);
            values << q.FieldByName(field).AsString();
        }
        return values;
    }
    // The display texts of a pane's column, row by row.
    static QStringList Column(TListQuery& q, const QString& field) {
        QStringList texts;
        for (int r = 0; r < q.RecordCount(); ++r) {
            const TDataSet::TRecordScope at(q, r);
            texts << q.FieldByName(field).DisplayText();
        }
        return texts;
    }
};

// Rejects the dialog when an answer leaves it open (a failed check), so the test goes on.
struct CloseLeftOpen {
    QDialog* Dialog;
    ~CloseLeftOpen() {
        if (Dialog->isVisible()) Dialog->reject();
    }
};

// --- SelectPartNumber -----------------------------------------------------------------------

struct KeywordCase {
    const char* Name;
    const char* Keyword;
    bool Multi;
    bool HideEncrypt;
    const char* Answer;  // empty: the picker opened (and was cancelled)
};

class KeywordMatch : public GoodsPicker, public ::testing::WithParamInterface<KeywordCase> {};

TEST_P(KeywordMatch, OneMatchAnswersWithoutAWindow) {
    const KeywordCase& c = GetParam();
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,encrypt) values ('P-50%','Fifty',1,0),('P-500','Five hundred',1,0),"
            "('Q_1','Under',1,0),('Q11','Eleven',1,0),('ENC9','Secret widget',1,1)");
    CurrentUser.HideEncryptGoods = c.HideEncrypt ? 1 : 0;
    int opened = 0;
    QPointer<QTimer> watch = mdtest::WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) {
        const CloseLeftOpen close{p};
        ++opened;
        EXPECT_EQ(p->edtKeyWord->currentText(), QString::fromUtf8(c.Keyword));
        QTest::keyClick(p, Qt::Key_Escape);
    });
    const QString answer = SelectPartNumber(FrmMain, c.Multi, QString::fromUtf8(c.Keyword));
    EXPECT_EQ(answer, QString::fromUtf8(c.Answer));
    EXPECT_EQ(opened, QString::fromUtf8(c.Answer).isEmpty() ? 1 : 0);
    delete watch;
}

INSTANTIATE_TEST_SUITE_P(
    Keywords, KeywordMatch,
    ::testing::Values(KeywordCase{"ByName", "Bolt", false, false, "A"},
                      KeywordCase{"ByNameMultiSelect", "Bolt", true, false, "A"},
                      KeywordCase{"PercentIsLiteral", "50%", false, false, "P-50%"},
                      KeywordCase{"UnderscoreIsLiteral", "Q_1", true, false, "Q_1"},
                      KeywordCase{"EncryptedByName", "Secret", false, false, "ENC9"},
                      KeywordCase{"EncryptedHiddenNotByName", "Secret", false, true, ""},
                      KeywordCase{"EncryptedHiddenByNumber", "ENC9", false, true, "ENC9"},
                      KeywordCase{"SeveralOpenThePicker", "P-5", false, false, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- from the stock-in editor ---------------------------------------------------------------

TEST_F(GoodsPicker, PartEllipsisOfTheStockInOpensThePickerAndAStockRowGivesPlaceAndQuantity) {
    OpenBooks();
    db.exec("insert into `202405` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values "
            "('W1','P1','A',7),('W2','C1','A',4),('W1','P1','B',0)");
    // The operator may read W1 only.
    db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1)").arg(CurrentUser.ID));
    DM->LoadWarehouseRights();
    TFrmIN* f = NewStockIn();
    ASSERT_NE(f, nullptr);
    QString caption;
    QStringList stockWarehouses;
    bool seen = false;
    WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) {
        const CloseLeftOpen close{p};
        seen = true;
        caption = p->windowTitle();
        tarvik::test::SaveWindowShot(p, "GoodsPicker_CHINESE_SIMPLIFIED");
        ClickGoods(p, "A");
        ClickTab(p, 0);
        stockWarehouses = Column(p->QueryQOH, "Warehousecode");
        ASSERT_EQ(p->QueryQOH.RecordCount(), 1);
        DoubleClickRow(p->DBGridQOH, 0);
        EXPECT_FALSE(p->isVisible()) << "the stock row chooses";
    });
    ClickPartEllipsis(f);
    ASSERT_TRUE(WaitFor([&] { return seen && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(caption.endsWith(GetLangString("ctrlshiftmultselect"))) << caption.toStdString();
    EXPECT_EQ(stockWarehouses, QStringList{GetWarehouseTitl(*DM, "W1")});
    QApplication::processEvents();
    TImpStringgrid* g = f->sgVoucherDetail;
    EXPECT_EQ(g->Cells(1, 1), "A");
    // The stock row's place goes to the head and its quantity to the line, taken once.
    EXPECT_EQ(f->edtKF->text(), GetWarehouseTitl(*DM, "W1"));
    EXPECT_EQ(f->edtHw->text(), GetPositionTitl(*DM, "W1", "P1"));
    EXPECT_EQ(g->Cells(f->Col(rkdcol::Quantity), 1), TBaseVoucherForm::FormatQty(7));
    EXPECT_TRUE(PickedPartNumber.isEmpty());
    ClearPickedGoods();
    f->Discard();
}

TEST_F(GoodsPicker, ThreeSelectedRowsComeBackEachFollowedByAComma) {
    QString answer;
    WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) {
        const CloseLeftOpen close{p};
        // The goods list's columns under their titles.
        QHeaderView* h = p->DBGrid1->horizontalHeader();
        EXPECT_EQ(p->DBGrid1->model()->headerData(h->logicalIndex(0), Qt::Horizontal).toString(),
                  LangColumnTitles("wzcolumns", 24).value(0));
        ClickGoods(p, "A");
        ClickGoods(p, "B", Qt::ControlModifier);
        ClickGoods(p, "C", Qt::ControlModifier);
        QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
    });
    answer = SelectPartNumber(FrmMain, true, QString());
    QStringList parts = answer.split(',');
    ASSERT_EQ(parts.size(), 4) << answer.toStdString();
    EXPECT_TRUE(parts.back().isEmpty());
    parts.removeLast();
    parts.sort();
    EXPECT_EQ(parts, (QStringList{"A", "B", "C"}));
}

TEST_F(GoodsPicker, ABatchRowGivesItsPlaceAndBatchQuantity) {
    OpenBooks();
    db.exec("insert into kcmx (LotNo,ProductionDate,StockingDate,PartNumber,WarehouseCode,PositionCode,Quantity) values "
            "('L1','2024-05-01','2024-05-02','A','W2','C1',3),('L2','2024-05-03','2024-05-04','A','W1','P1',0)");
    QStringList expiry;
    WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) {
        const CloseLeftOpen close{p};
        ClickGoods(p, "A");
        ClickTab(p, 1);
        ASSERT_EQ(p->QueryQOH_Batch.RecordCount(), 1);
        expiry = Column(p->QueryQOH_Batch, "EXPDate");
        DoubleClickRow(p->DBGridQOH_Batch, 0);
    });
    const QString answer = SelectPartNumber(FrmMain, false, QString());
    EXPECT_EQ(answer, "A");
    EXPECT_EQ(PickedPartNumber, "A");
    EXPECT_EQ(PickedWarehouseCode, "W2");
    EXPECT_EQ(PickedPositionCode, "C1");
    EXPECT_DOUBLE_EQ(PickedQuantity, 3);
    ASSERT_EQ(expiry.size(), 1);
    EXPECT_TRUE(expiry[0].startsWith("2024-05-31")) << expiry[0].toStdString();
    ClearPickedGoods();
}

// --- the purchase and sales panes -------------------------------------------------------------

// The day numbers expected in a pane of 120 dated rows (day 1 the oldest): the 99 newest first.
QStringList NewestDays() {
    QStringList days;
    for (int d = 120; d > 21; --d) days << QString::number(d);
    return days;
}

struct PurchaseCase {
    const char* Name;
    int ItemsSuppliers;
    quint8 HidePrice;
};

class PurchasePane : public GoodsPicker, public ::testing::WithParamInterface<PurchaseCase> {};

// 120 receipts of A, one a day, from S1 on odd days and S2 on even ones, the day's number as
// quantity and price; a newer receipt of B stays out of A's pane.
TEST_P(PurchasePane, ShowsThe99NewestReceiptsWithTheirSupplier) {
    const PurchaseCase& c = GetParam();
    itemssuppliers = c.ItemsSuppliers;
    CurrentUser.HidePrice = c.HidePrice;
    db.exec("insert into pur_inhz (VoucherNO,WarehouseInDate,SupplierNo) select concat('R',lpad(seq,3,'0')),"
            "'2024-01-01' + interval seq day,if(seq % 2 = 1,'S1','S2') from seq_1_to_120;"
            "insert into pur_in (VoucherNO,NO,PartNumber,Quantity,TaxCostPrice,ActualAmount) select "
            "concat('R',lpad(seq,3,'0')),1,'A',seq,seq,seq*seq from seq_1_to_120;"
            "insert into pur_inhz (VoucherNO,WarehouseInDate,SupplierNo) values ('RB','2024-12-31','S2');"
            "insert into pur_in (VoucherNO,NO,PartNumber,Quantity,TaxCostPrice) values ('RB',1,'B',999,1)");
    QStringList days, suppliers, names, prices, quantities, titles;
    WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) {
        const CloseLeftOpen close{p};
        ClickGoods(p, "A");
        ClickTab(p, 2);
        days = Values(p->QueryPur, "Quantity");
        suppliers = Values(p->QueryPur, "SupplierNO");
        names = Column(p->QueryPur, "CropName");
        prices = Column(p->QueryPur, "TaxCostPrice");
        quantities = Column(p->QueryPur, "Quantity");
        for (int i = 0; i < 3; ++i) titles << p->DBGridPur->Columns(i)->FieldName().toLower();
        QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
    });
    EXPECT_EQ(SelectPartNumber(FrmMain, false, QString()), "A");
    for (QString& d : days) d = QString::number(d.toDouble());
    EXPECT_EQ(days, NewestDays());
    EXPECT_EQ(titles, (QStringList{"supplierno", "cropname", "warehouseindate"}));
    ASSERT_EQ(suppliers.size(), 99);
    for (int i = 0; i < suppliers.size(); ++i) {
        const int day = days[i].toInt();
        // Several suppliers: each receipt its own; otherwise the goods' supplier on every row.
        const QString supplier = c.ItemsSuppliers ? (day % 2 ? "S1" : "S2") : "S1";
        EXPECT_EQ(suppliers[i], supplier) << day;
        EXPECT_EQ(names[i], supplier == "S1" ? "Alpha Supply" : "Beta Supply") << day;
        EXPECT_EQ(prices[i] == TBaseDataForm::MaskText, c.HidePrice != 0) << prices[i].toStdString();
        EXPECT_NE(quantities[i], TBaseDataForm::MaskText);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, PurchasePane,
                         ::testing::Values(PurchaseCase{"OneSupplierPerItem", 0, 0},
                                           PurchaseCase{"SeveralSuppliers", 1, 0},
                                           PurchaseCase{"SeveralSuppliersPricesHidden", 1, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct SaleCase {
    const char* Name;
    quint8 ViewSelfCustomer;
    quint8 HideSellingPrice;
};

class SalePane : public GoodsPicker, public ::testing::WithParamInterface<SaleCase> {};

// 120 deliveries of A, one a day: to the operator's own customer on days divisible by 3, to
// another operator's customer on the days after those, and to no customer on the rest.
TEST_P(SalePane, ShowsThe99NewestDeliveriesMaskedByTheOperatorsRights) {
    const SaleCase& c = GetParam();
    CurrentUser.ViewSelfCustomer = c.ViewSelfCustomer;
    CurrentUser.HideSellingPrice = c.HideSellingPrice;
    db.exec(QString("insert into customer (CustomerNO,CropName,Owner) values ('C1','Own Co','%1'),('C2','Other Co','someone')")
                .arg(CurrentUser.UserName.toUpper()));
    db.exec("insert into xsdhz (VoucherNO,SaleDate,CustomerNO) select concat('X',lpad(seq,3,'0')),"
            "'2024-01-01' + interval seq day,elt(seq % 3 + 1,'C1','C2','') from seq_1_to_120;"
            "insert into xsd (VoucherNO,NO,PartNumber,Quantity,SalePrice,NoTaxSalePrice,ActualAmount) select "
            "concat('X',lpad(seq,3,'0')),1,'A',seq,seq,seq,seq*seq from seq_1_to_120;"
            "insert into xsdhz (VoucherNO,SaleDate,CustomerNO) values ('XB','2024-12-31','C1');"
            "insert into xsd (VoucherNO,NO,PartNumber,Quantity,SalePrice) values ('XB',1,'B',999,1)");
    QStringList days, names, prices, amounts, quantities;
    WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) {
        const CloseLeftOpen close{p};
        ClickGoods(p, "A");
        ClickTab(p, 3);
        days = Values(p->QuerySale, "Quantity");
        names = Column(p->QuerySale, "CropName");
        prices = Column(p->QuerySale, "SalePrice");
        amounts = Column(p->QuerySale, "ActualAmount");
        quantities = Column(p->QuerySale, "Quantity");
        QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
    });
    EXPECT_EQ(SelectPartNumber(FrmMain, false, QString()), "A");
    for (QString& d : days) d = QString::number(d.toDouble());
    EXPECT_EQ(days, NewestDays());
    ASSERT_EQ(names.size(), 99);
    for (int i = 0; i < names.size(); ++i) {
        const int day = days[i].toInt();
        const QString name = day % 3 == 0 ? "Own Co" : day % 3 == 1 ? (c.ViewSelfCustomer ? "***" : "Other Co") : "";
        EXPECT_EQ(names[i], name) << day;
        EXPECT_EQ(prices[i] == TBaseDataForm::MaskText, c.HideSellingPrice != 0) << prices[i].toStdString();
        EXPECT_EQ(amounts[i] == TBaseDataForm::MaskText, c.HideSellingPrice != 0) << amounts[i].toStdString();
        EXPECT_NE(quantities[i], TBaseDataForm::MaskText);
    }
}

INSTANTIATE_TEST_SUITE_P(Rights, SalePane,
                         ::testing::Values(SaleCase{"Open", 0, 0}, SaleCase{"OwnCustomersOnly", 1, 0},
                                           SaleCase{"SellingPricesHidden", 0, 1}, SaleCase{"Both", 1, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The pane shown last is shown again when the same form calls, not when another one does.
TEST_F(GoodsPicker, TheActivePaneIsKeptPerCallingForm) {
    QWidget other;
    other.setObjectName("FrmOther");
    const auto open = [&](QWidget* owner, int click) {
        int shown = -1;
        WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) {
            const CloseLeftOpen close{p};
            shown = p->PageControlQOH->currentIndex();
            if (click >= 0) ClickTab(p, click);
            QTest::keyClick(p, Qt::Key_Escape);
        });
        SelectPartNumber(owner, false, QString());
        return shown;
    };
    // Before the books are opened the purchase pane is the first one shown.
    EXPECT_EQ(open(FrmMain, 3), 2);
    EXPECT_EQ(open(FrmMain, -1), 3);
    EXPECT_EQ(open(&other, -1), 2);
    EXPECT_EQ(open(FrmMain, -1), 3);
}

// --- beside the goods list window -----------------------------------------------------------

// Shows the goods dialog's page of the parent package by clicking its tab.
void ShowParentPage(TFrmWzInput* d) {
    QWidget* page = d->btnMoreItems;
    QTabWidget* pages = nullptr;
    for (; page && !pages; page = pages ? page : page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        pages = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    }
    ASSERT_NE(pages, nullptr);
    QTabBar* bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(page)).center());
    QApplication::processEvents();
}

// The goods dialog's parent-package "..." opens the picker over the open goods list: the picker
// reads and filters its own goods, the list keeps its rows, and the goods-cache setting is back
// afterwards; the chosen item and its texts land in the dialog and are stored.
TEST_F(GoodsPicker, ParentPackageButtonPicksOnItsOwnBesideTheOpenGoodsList) {
    bAutoCompletePartNumber = true;
    DM->LoadWz(true);
    TFrmwz* w = OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->DataSource1()->Locate("PartNumber", {QString("B")}));
    bool pickerOwnSet = false, settingOffInside = false;
    int pickerRows = -1, listRows = -1;
    QString parent, parentName;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        const CloseLeftOpen close{d};
        ShowParentPage(d);
        ASSERT_TRUE(d->btnMoreItems->isVisible());
        WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) {
            const CloseLeftOpen closePicker{p};
            pickerOwnSet = p->DataSource1() != &DM->WzCDataSet;
            settingOffInside = !bAutoCompletePartNumber;
            QLineEdit* edit = p->edtKeyWord->lineEdit();
            edit->setFocus();
            QTest::keyClicks(edit, "Washer");
            QTest::keyClick(edit, Qt::Key_Return);
            pickerRows = p->DataSource1()->RecordCount();
            listRows = w->DataSource1()->RecordCount();
            ClickGoods(p, "C");
            QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
        });
        QTest::mouseClick(d->btnMoreItems, Qt::LeftButton);
        parent = d->EdtParentPartNumber->text();
        parentName = d->EdtParentName->text();
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(pickerOwnSet);
    EXPECT_TRUE(settingOffInside);
    EXPECT_EQ(pickerRows, 1);
    EXPECT_EQ(listRows, 3);
    EXPECT_TRUE(bAutoCompletePartNumber);
    EXPECT_EQ(parent, "C");
    EXPECT_EQ(parentName, "Washer");
    EXPECT_EQ(Scalar("select ParentPartNumber from wz where PartNumber='B'"), "C");
}

// Cancelling the parent-package picker leaves the parent package as it was.
TEST_F(GoodsPicker, CancelledParentPackagePickerKeepsTheParent) {
    db.exec("update wz set ParentPartNumber='A' where PartNumber='B'");
    DM->LoadWz(true);
    TFrmwz* w = OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->DataSource1()->Locate("PartNumber", {QString("B")}));
    QString parent;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        const CloseLeftOpen close{d};
        ShowParentPage(d);
        WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) { QTest::keyClick(p, Qt::Key_Escape); });
        QTest::mouseClick(d->btnMoreItems, Qt::LeftButton);
        parent = d->EdtParentPartNumber->text() + "|" + d->EdtParentName->text();
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(parent, "A|Bolt");
}

// --- the edit buttons of the goods dialog's selectors ------------------------------------------

struct CodeButtonCase {
    const char* Name;
    TSelectorEdit* TFrmWzInput::*Edit;
    const char* Picker;
    const char* Field;   // the picker's column the row is found by
    const char* Choose;  // not the first row, nor the row of the item's own value
    const char* Shown;   // what the edit then holds
};

class GoodsDialogCodeButton : public GoodsPicker, public ::testing::WithParamInterface<CodeButtonCase> {};

// The edit button under the dropped-down list opens the kind's picker; the row chosen there
// (clicked, then Enter) lands in the dialog's edit, and the list does not drop down again when
// the dialog is back: the shared set stays on the chosen row.
TEST_P(GoodsDialogCodeButton, OpensItsPickerAndTheChosenValueLandsInTheEdit) {
    const CodeButtonCase& c = GetParam();
    db.exec("insert into taxrate (TaxRate) values (0.13),(0.06);insert into dw (Unit) values ('pcs'),('box')");
    db.exec("update wz set TaxRate=0.13 where PartNumber='B'");
    DM->LoadWz(true);
    TFrmwz* w = OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->DataSource1()->Locate("PartNumber", {QString("B")}));
    QString picker, shown, chosenInPicker;
    bool droppedAfter = true;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        const CloseLeftOpen close{d};
        TSelectorEdit* edit = d->*c.Edit;
        TFrameSelector* sel = mdtest::SelectorOf(edit);
        ASSERT_NE(sel, nullptr);
        WhenModal<TBaseDataForm>([&](TBaseDataForm* p) {
            const CloseLeftOpen closePicker{p};
            picker = p->metaObject()->className();
            TDataSet& ds = *p->DataSource1();
            const QString wanted = QString::fromUtf8(c.Choose);
            int row = -1;
            for (int r = 0; r < ds.RecordCount() && row < 0; ++r) {
                const TDataSet::TRecordScope at(ds, r);
                const QString v = ds.FieldByName(QLatin1String(c.Field)).AsString().trimmed();
                if (v == wanted || (v.toDouble() != 0 && v.toDouble() == wanted.toDouble())) row = r;
            }
            ASSERT_GT(row, 0);
            QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {}, RowPoint(p->DBGrid1, row));
            chosenInPicker = ds.FieldByName(QLatin1String(c.Field)).AsString().trimmed();
            QTest::keyClick(p->DBGrid1, Qt::Key_Return);
        });
        const mdtest::TPickedIntoEdit picked = mdtest::PickIntoEdit(edit, QString());
        ASSERT_TRUE(picked.Opened);
        EXPECT_TRUE(picked.Stayed);
        shown = picked.Shown;
        droppedAfter = sel->DroppedDown();
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(picker, QString::fromUtf8(c.Picker));
    EXPECT_EQ(chosenInPicker.toDouble() != 0 ? QString::number(chosenInPicker.toDouble()) : chosenInPicker,
              QString::fromUtf8(c.Choose));
    EXPECT_EQ(shown.toDouble() != 0 ? QString::number(shown.toDouble()) : shown.trimmed(), QString::fromUtf8(c.Shown));
    EXPECT_FALSE(droppedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, GoodsDialogCodeButton,
    ::testing::Values(CodeButtonCase{"TaxRate", &TFrmWzInput::edtTaxRate, "TFrmGetTaxRate", "TaxRate", "0.06", "0.06"},
                      CodeButtonCase{"Unit", &TFrmWzInput::edtUnit, "TFrmGetJldw", "Unit", "box", "box"},
                      CodeButtonCase{"Supplier", &TFrmWzInput::edtGfdw, "TFrmGetGfdw", "SupplierNo", "S2",
                                     "S2 - Beta Supply"}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- a value added in a picker of the goods dialog --------------------------------------------

struct AddedValueCase {
    const char* Name;
    const char* Language;
    TSelectorEdit* TFrmWzInput::*Edit;
    const char* Picker;
    const char* Caption;
    const char* Refused;       // typed first: a text that reads as no value; empty: none
    const char* RefusedTyped;  // what the input took of those keys
    const char* Keys;          // then typed as the new value
    const char* Typed;         // what the input took of them
    const char* Chosen;        // the value added, chosen and shown in the edit
    const char* Rows;          // the code table's values afterwards
    const char* RowsStored;
    const char* Goods;         // the goods row's value after OK
    const char* GoodsStored;
};

class GoodsDialogAddedValue : public GoodsPicker, public ::testing::WithParamInterface<AddedValueCase> {
protected:
    QString Language() const override { return QString::fromUtf8(GetParam().Language); }
};

// The edit button opens the table's picker; the keys of the new value are typed into the
// input dialog (for tax rates number keys only), the value is added, written and chosen; it
// lands in the dialog's edit and OK stores it with the goods row.
TEST_P(GoodsDialogAddedValue, AddedInThePickerIsStoredChosenAndKeptWithTheGoods) {
    const AddedValueCase& c = GetParam();
    db.exec("insert into taxrate (TaxRate) values (0.13),(0.06);insert into dw (Unit) values ('pcs'),('box')");
    TFrmwz* w = OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->DataSource1()->Locate("PartNumber", {QString("B")}));
    QString picker, caption, refusedTyped, refusal, typed, chosen;
    mdtest::TPickedIntoEdit picked;
    bool updatedByRefused = true, updated = false;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        const CloseLeftOpen close{d};
        TSelectorEdit* edit = d->*c.Edit;
        WhenModal<TFrmCodeTable>([&](TFrmCodeTable* p) {
            const CloseLeftOpen closePicker{p};
            picker = p->metaObject()->className();
            caption = p->windowTitle();
            tarvik::test::SaveWindowShot(p, QString("GoodsDialogPicker_%1_%2").arg(c.Name, c.Language));
            if (*c.Refused) {
                // OK on the refused text leaves the input open with a balloon on its edit;
                // the new value is then typed over it.
                mdtest::WhenModalNamed(QStringLiteral("FrmInputQuery"), [&](QWidget* in) {
                    auto* edit = in->findChild<QLineEdit*>(QStringLiteral("Edit1"));
                    edit->setFocus();
                    for (const QChar k : QString::fromUtf8(c.Refused)) QTest::keyClicks(edit, QString(k));
                    refusedTyped = edit->text();
                    QTest::mouseClick(in->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
                    updatedByRefused = !in->isVisible();
                    refusal = BalloonTextOn(edit);
                    edit->selectAll();
                    QTest::keyClick(edit, Qt::Key_Delete);
                    for (const QChar k : QString::fromUtf8(c.Keys)) QTest::keyClicks(edit, QString(k));
                    typed = edit->text();
                    QTest::mouseClick(in->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
                });
            } else {
                mdtest::AnswerInput(QString::fromUtf8(c.Keys), true, &typed);
            }
            QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
            updated = p->bUpdate;
            chosen = p->CurrentValue();
            QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
        });
        picked = mdtest::PickIntoEdit(edit, QString("GoodsDialog_%1_%2").arg(c.Name, c.Language));
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(picked.Opened);
    EXPECT_TRUE(picked.Stayed) << "choosing in the picker does not close the dialog";
    EXPECT_EQ(picker, QString::fromUtf8(c.Picker));
    EXPECT_EQ(caption, QString::fromUtf8(c.Caption));
    if (*c.Refused) {
        EXPECT_EQ(refusedTyped, QString::fromUtf8(c.RefusedTyped));
        EXPECT_FALSE(refusal.isEmpty());
        EXPECT_EQ(refusal, NumberRefusal(QString::fromUtf8(c.RefusedTyped), TNumberRule::NotNegative));
        EXPECT_FALSE(updatedByRefused) << "a refused value leaves the input open";
    }
    EXPECT_EQ(typed, QString::fromUtf8(c.Typed));
    EXPECT_TRUE(updated);
    EXPECT_EQ(chosen, QString::fromUtf8(c.Chosen));
    EXPECT_EQ(picked.Shown, QString::fromUtf8(c.Chosen));
    EXPECT_EQ(Scalar(QString::fromUtf8(c.Rows)), QString::fromUtf8(c.RowsStored));
    EXPECT_EQ(Scalar(QString::fromUtf8(c.Goods)), QString::fromUtf8(c.GoodsStored));
}

INSTANTIATE_TEST_SUITE_P(
    Values, GoodsDialogAddedValue,
    ::testing::Values(
        AddedValueCase{"TaxRate", "CHINESE_SIMPLIFIED", &TFrmWzInput::edtTaxRate, "TFrmGetTaxRate", "选择税率",
                       "xQ0.1zE", "0.1E", "ab0.q1Z7", "0.17", "0.17",
                       "select group_concat(TaxRate+0e0 order by ID separator '|') from taxrate", "0.13|0.06|0.17",
                       "select TaxRate+0e0 from wz where PartNumber='B'", "0.17"},
        AddedValueCase{"TaxRateEnglish", "ENGLISH", &TFrmWzInput::edtTaxRate, "TFrmGetTaxRate", "Choose a tax rate",
                       "", "", "1.7e-1", "1.7e-1", "0.17",
                       "select group_concat(TaxRate+0e0 order by ID separator '|') from taxrate", "0.13|0.06|0.17",
                       "select TaxRate+0e0 from wz where PartNumber='B'", "0.17"},
        AddedValueCase{"UnitWithQuotes", "ENGLISH", &TFrmWzInput::edtUnit, "TFrmGetJldw", "Choose a unit of measure", "",
                       "", "Box \"L\" 'x'", "Box \"L\" 'x'", "Box \"L\" 'x'",
                       "select group_concat(Unit order by ID separator '|') from dw", "pcs|box|Box \"L\" 'x'",
                       "select Unit from wz where PartNumber='B'", "Box \"L\" 'x'"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The picker and its panes in English.
class GoodsPickerEnglish : public GoodsPicker {
protected:
    QString Language() const override { return QStringLiteral("ENGLISH"); }
};

TEST_F(GoodsPickerEnglish, PickerAndPanesShowTheirEnglishTexts) {
    db.exec("insert into pur_inhz (VoucherNO,WarehouseInDate,SupplierNo) values ('R1','2024-05-02','S2')");
    db.exec("insert into pur_in (VoucherNO,NO,PartNumber,Quantity,TaxCostPrice,ActualAmount) values ('R1',1,'A',5,2,10)");
    QString caption, tab, hide;
    QStringList titles;
    WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) {
        const CloseLeftOpen close{p};
        caption = p->windowTitle();
        tab = p->PageControlQOH->tabText(2);
        hide = p->CheckBoxHideNOQOH->text();
        ClickGoods(p, "A");
        ClickTab(p, 2);
        for (int i = 0; i < 3; ++i) titles << p->DBGridPur->Columns(i)->TitleCaption();
        tarvik::test::SaveWindowShot(p, "GoodsPicker_ENGLISH");
        QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
    });
    EXPECT_EQ(SelectPartNumber(FrmMain, false, QString()), "A");
    EXPECT_EQ(caption, "Choose goods");
    EXPECT_EQ(tab, "Purchases");
    EXPECT_EQ(hide, "Hide goods without stock in my warehouses");
    EXPECT_EQ(titles, (QStringList{"Supplier no.", "Supplier", "Received on"}));
}

} // namespace

} // namespace goods_picker_test
