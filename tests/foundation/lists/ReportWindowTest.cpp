// The report window bases over a fresh account set, opened through ShowDataViewForm from a
// tool-bar action as the main window's menus open them.

#include "datamodule/DMCategory.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/lists/TBaseDataFLViewForm.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/data/Field.h"
#include "platform/ini/TMemIniFile.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Stock-ins with their warehouse and position, hiding reversals on demand.
class TTestStockInReport : public TBaseDataViewForm {
    Q_OBJECT
public:
    using TBaseDataViewForm::TBaseDataViewForm;
    // Takes the voucher numbers from the table and gives each row the same constant warehouse,
    // position, type, goods and supplier, so the tests know the expected titles beforehand.
    QString GetBaseSQLStr() override {
        return "select VoucherNO,SourceWarehouse,PositionCode,F_VoucherType,PartNumber,SupplierNO from ("
               "select h.VoucherNO,\"W1\" SourceWarehouse,\"P1\" PositionCode,\"rkd\" F_VoucherType,"
               "\"G1\" PartNumber,\"S1\" SupplierNO from rkdhz h) r";
    }
    std::vector<TListColumn> ListColumns() const override {
        return {{"VoucherNO", "No.", 90}, {"SourceWarehouse", "Warehouse", 120}, {"PositionCode", "Position", 120},
                {"F_VoucherType", "Type", 80}, {"PartNumber", "Goods", 80}, {"SupplierNO", "Supplier", 80}};
    }
    // The box works in reverse: reversals are hidden while it is unchecked. It starts checked, so
    // the first click hides them.
    bool IsHideOffsetActive() override { return !chkHideOffset->isChecked(); }
    // The reversal map is loaded before the base class shows the report, so it is ready when the
    // rows are first filtered.
    void FormShow() override {
        chkHideOffset->show();
        LoadOffsetMap("rkdhz");
        TBaseDataViewForm::FormShow();
    }
};

// Its table does not exist, so the query fails while the window is being shown.
class TTestFailingReport : public TBaseDataViewForm {
    Q_OBJECT
public:
    using TBaseDataViewForm::TBaseDataViewForm;
    QString GetBaseSQLStr() override { return "select nothing from no_such_table"; }
};

class TTestGoodsReport : public TBaseDataFLViewForm {
    Q_OBJECT
public:
    using TBaseDataFLViewForm::TBaseDataFLViewForm;
    QString GetBaseSQLStr() override {
        return "select PartNumber,Name,I_CATG_ID,Photograph_md5,Photograph_url,hasAtch from wz";
    }
};

// Keeps a host window with a tool bar and the report opened from it. The form pointer is a
// QPointer, so it turns null by itself when the report is deleted, which the tests use to tell a
// failed opening from a good one.
class ReportWindow : public mdtest::MasterDataTest {
protected:
    QMainWindow host;
    QToolBar* bar = nullptr;
    QPointer<TBaseDataViewForm> form;

    static void SetUpTestSuite() {
        MasterDataTest::SetUpTestSuite();
        // The base suite has to run first, as it provides suiteDb. R3 reverses R2, while the empty
        // string on R1 and the null on R2 both mean no reversal. Position P1 exists in both
        // warehouses under different names, and G3 has no category.
        suiteDb->exec(
            "insert into kfm (WarehouseCode,WarehouseName) values (\"W1\",\"Main\"),(\"W2\",\"Annex\");"
            "insert into hw (WarehouseCode,PositionCode,PositionName) values (\"W1\",\"P1\",\"Shelf one\"),"
            "(\"W2\",\"P1\",\"Annex shelf\");"
            "insert into rkdhz (VoucherNO,OffsetedVoucherNO) values (\"R1\",\"\"),(\"R2\",null),(\"R3\",\"R2\");"
            "update wz_catg set C_CATG_NAME=\"All\" where I_CATG_ID=1;"
            "insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME) values (2,1,\"Bolts\");"
            "insert into wz (PartNumber,Name,I_CATG_ID) values (\"G1\",\"a\",1),(\"G2\",\"b\",2),(\"G3\",\"c\",null)");
    }
    void SetUp() override {
        MasterDataTest::SetUp();
        bar = host.addToolBar("reports");
        host.show();
    }
    void TearDown() override {
        // The report goes before the base fixture tears down what it works on; deleting a null
        // form does nothing. The card routines are global and may hold a lambda that refers to a
        // test's local variables, so they are reset here.
        delete form.data();
        RowCardRoutines() = TRowCardRoutines();
        MasterDataTest::TearDown();
    }
    // Registers an action that opens the report and clicks its tool-bar button.
    template <class T>
    void OpenByAction() {
        QAction* action = bar->addAction(T::staticMetaObject.className());
        QObject::connect(action, &QAction::triggered, [this] { ShowDataViewForm<T>(form); });
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
        // A report whose query failed has already been freed, so the pointer is null and there is
        // nothing to prepare.
        if (form) {
            // The fixture deletes the report itself, and some tests delete it earlier to see what
            // it writes at that point.
            form->setAttribute(Qt::WA_DeleteOnClose, false);
            form->resize(1000, 600);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form.data()));
        }
    }
    // Collects one field over the current rows, as stored or as displayed. The values are sorted,
    // so the expectations do not depend on the row order.
    QStringList Column(const QString& field, bool display = false) {
        QStringList values;
        auto* ds = form->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            values << (display ? ds->FieldByName(field).DisplayText() : ds->FieldByName(field).AsString());
        }
        values.sort();
        return values;
    }
};

// Hiding removes both halves of a reversal, R2 and the R3 that cancels it, and leaves R1. A second
// click brings the three back.
TEST_F(ReportWindow, HidingReversalsDropsTheReversedAndTheReversingDocument) {
    OpenByAction<TTestStockInReport>();
    ASSERT_TRUE(form);
    EXPECT_EQ(Column("VoucherNO"), (QStringList{"R1", "R2", "R3"}));
    QTest::mouseClick(static_cast<TTestStockInReport*>(form.data())->chkHideOffset, Qt::LeftButton);
    EXPECT_EQ(Column("VoucherNO"), QStringList{"R1"});
    QTest::mouseClick(static_cast<TTestStockInReport*>(form.data())->chkHideOffset, Qt::LeftButton);
    EXPECT_EQ(Column("VoucherNO").size(), 3);
}

// P1 is Shelf one in W1 and Annex shelf in W2. The rows belong to W1, so a lookup by position code
// alone could give the wrong title.
TEST_F(ReportWindow, CodesShowTheirTitlesAPositionWithinItsRowsWarehouse) {
    OpenByAction<TTestStockInReport>();
    ASSERT_TRUE(form);
    EXPECT_EQ(Column("SourceWarehouse", true).value(0), "W1 - Main");
    EXPECT_EQ(Column("PositionCode", true).value(0), "P1 - Shelf one");
    EXPECT_EQ(Column("F_VoucherType", true).value(0), GetLangString("rkd"));
}

TEST_F(ReportWindow, ReportVariablesAnswerTheRangeAndStateByNameOrByTheirCaption) {
    OpenByAction<TTestStockInReport>();
    ASSERT_TRUE(form);
    // Each alias has the form name=caption. A variable is found by either side without regard to
    // letter case, so document STATE and vchrstat both give the state.
    const QStringList aliases = {"PartNumber=Goods", "VchrStat=Document state", "DateTimeFrom=From",
                                 "DateTimeTo="};
    struct Case {
        QString Name;
        bool Known;
        QString Expected;
    };
    const Case cases[] = {
        {"VchrStat", true, form->FrameDateTimeSearch1->btnStatFilter->text()},
        {"vchrstat", true, form->FrameDateTimeSearch1->btnStatFilter->text()},
        {"document STATE", true, form->FrameDateTimeSearch1->btnStatFilter->text()},
        {"From", true, form->FrameDateTimeSearch1->sDateTimeFrom()},
        {"DATETIMEFROM", true, form->FrameDateTimeSearch1->sDateTimeFrom()},
        {"DateTimeTo", true, form->FrameDateTimeSearch1->sDateTimeTo()},
        {"", false, "untouched"},  // an empty caption names nothing
        {"Goods", false, "untouched"},
        {"State", false, "untouched"},
    };
    for (const Case& c : cases) {
        // The starting text shows whether the call left the value alone. Goods is a caption, but
        // its field is neither the range nor the state, and State is just a part of a caption, so
        // both must stay unknown.
        QVariant value = QStringLiteral("untouched");
        EXPECT_EQ(form->frxReport1GetValue(c.Name, aliases, value), c.Known) << c.Name.toStdString();
        EXPECT_EQ(value.toString(), c.Expected) << c.Name.toStdString();
    }
    // Guards the cases above: with an empty start date, the comparisons for From would prove
    // little.
    EXPECT_FALSE(form->FrameDateTimeSearch1->sDateTimeFrom().isEmpty());
}

TEST_F(ReportWindow, RowShortcutsOnlyForRegisteredCards) {
    QStringList opened;
    // Just the goods card is registered. The report also has a supplier column, yet its menu must
    // not offer the supplier card.
    RowCardRoutines().EditGoods = [&](const QString& code) { opened << code; };
    OpenByAction<TTestStockInReport>();
    ASSERT_TRUE(form);
    QAction* goods = nullptr;
    int separators = 0;
    bool supplier = false;
    const QList<QAction*> items = form->PopupMenuEdit->actions();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->text() == GetLangString("ItemProperty")) {
            goods = items[i];
            // Counts goods entries that come directly after a separator, so the 1 expected below
            // means the entry is set off from the items before it.
            separators += items[i - 1]->isSeparator();
        }
        supplier = supplier || items[i]->text() == GetLangString("SupplierProperty");
    }
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(separators, 1);
    EXPECT_FALSE(supplier);
    // Triggering the entry must pass the goods code of the current row, which is G1 throughout
    // this report.
    goods->trigger();
    EXPECT_EQ(opened, QStringList{"G1"});
}

TEST_F(ReportWindow, AFailingQueryOnShowIsLoggedShownAndTheWindowFreed) {
    // The answer is prepared first, because the error box is modal and appears while the report is
    // still opening.
    AnswerNextBox(QMessageBox::Ok);
    OpenByAction<TTestFailingReport>();
    // The failed window frees itself, so the pointer is null. The user sees one message, and one
    // log file holds the server's text with the name of the table.
    EXPECT_TRUE(form.isNull());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_FALSE(boxes[0].isEmpty());
    const QStringList logs = QDir(dir.path() + "log").entryList(QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(dir.readFile("log/" + logs[0]).contains("no_such_table"));
}

TEST_F(ReportWindow, TheGoodsTreeFiltersTheReportAndTheLayoutIsWrittenOnlyWhenChanged) {
    OpenByAction<TTestGoodsReport>();
    ASSERT_TRUE(form);
    auto* report = static_cast<TTestGoodsReport*>(form.data());
    EXPECT_EQ(Column("PartNumber"), (QStringList{"G1", "G2", "G3"}));
    // At first the root category takes in its child categories, so the three goods show. Without
    // children, G2 in category 2 drops out, while G3 stays although it has no category.
    QTest::mouseClick(report->btnContainChild, Qt::LeftButton);
    EXPECT_EQ(Column("PartNumber"), (QStringList{"G1", "G3"}));
    report->Splitter1->setSizes({150, 850});
    // A window that is not active gets no focus events, and the keyword is kept only when the box
    // loses focus.
    report->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(report));
    QLineEdit* search = report->cboTreeSearchKeyWord->lineEdit();
    search->setFocus();
    QTest::keyClicks(search, "bol");
    QTest::keyClick(search, Qt::Key_Return);
    report->TreeView1->setFocus();  // leaving the box keeps the keyword in its history
    // Deleting the report writes its layout, so the file is read after this line. The section is
    // the class name without its first letter.
    delete form.data();
    const TMemIniFile ini(dir.file("ColWidth.ini"));
    EXPECT_EQ(ini.ReadInteger("TestGoodsReport", "Panelleft.Width", -1), 150);
    EXPECT_EQ(ini.ReadString("TestGoodsReport", "TreeSearch", ""), "bol");
    // Kept as raw bytes: opening and closing the report again without a change must leave the file
    // exactly as it is.
    const QByteArray stored = dir.readFile("ColWidth.ini");

    OpenByAction<TTestGoodsReport>();
    ASSERT_TRUE(form);
    EXPECT_EQ(static_cast<TTestGoodsReport*>(form.data())->Splitter1->sizes().value(0), 150);
    delete form.data();
    EXPECT_EQ(dir.readFile("ColWidth.ini"), stored);
}

} // namespace

#include "ReportWindowTest.moc"
