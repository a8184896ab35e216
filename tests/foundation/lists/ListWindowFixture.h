/*
 * Gives the list window tests a concrete list and the life cycle around it. The suite creates one
 * database with four goods rows; for each test the fixture makes a program folder, opens a data
 * module on that database, publishes it through DM and fixes the display decimals. Open shows the
 * list, the test acts on it, and Codes reads the part numbers back in their current order. Reopen
 * closes and recreates the window, so a test can see what was kept in the program folder.
 * WhenModal has to be called before the step that opens a dialog, because that step blocks.
 */
#pragma once
// A list window over goods rows of the private server, in a temporary program folder.

#include "tests/support/QtPrinters.h"
#include "datamodule/DM.h"
#include "foundation/common/DBSettings.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/Field.h"
#include "tests/platform/mysql/MyTestSupport.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

class TGoodsList : public TBaseDataForm {
    Q_OBJECT
public:
    using TBaseDataForm::TBaseDataForm;
    bool MaskPrices = false;
    bool Extra1 = false;

    QString GetBaseSQLStr() override { return QStringLiteral("select PartNumber, Name, SalePrice, SaleQty, Amount from wz"); }
    std::vector<TListColumn> ListColumns() const override {
        return {{"PartNumber", "Code", 90}, {"Name", "Name", 120}, {"SalePrice", "Price", 80},
                {"SaleQty", "Quantity", 80}, {"Amount", "Amount", 80}};
    }
    void FormatStringText(TField& Sender, QString& Text, bool) override { Text = Sender.AsString(); }
    // A masked price is replaced before the base formatting runs, so its number never reaches
    // Text; other float fields keep the base rules.
    void FormatFloatText(TField& Sender, QString& Text, bool DisplayText) override {
        if (MaskPrices && Sender.FieldName() == QLatin1String("SalePrice")) Text = MaskText;
        else TBaseDataForm::FormatFloatText(Sender, Text, DisplayText);
    }
    void RefreshTotals() override { ShowTotals({"PartNumber"}, {"SaleQty", "Amount", "SalePrice"}); }
    bool IsExtra1FilterActive() override { return Extra1; }
    // Keeps rows with a quantity of 5 or more: A001 (8) and B002 (6) pass, A002 (3) and B001 (0)
    // do not.
    void Extra1FilterRecord(TDataSet& DataSet, bool& Accept) override {
        Accept = DataSet.FieldByName("SaleQty").AsFloat() >= 5;
    }
};

class ListWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new tarvik::test::TestDatabase(QStringLiteral(
            "CREATE TABLE wz (PartNumber VARCHAR(13) PRIMARY KEY, Name VARCHAR(60), SalePrice DECIMAL(18,4), "
            "SaleQty DECIMAL(18,4), Amount DECIMAL(18,2), FirstAmount DECIMAL(18,2), FinalAmount DECIMAL(18,2), "
            "SaleAmount DECIMAL(18,2), OutAmount DECIMAL(18,2)) ENGINE=InnoDB;"
            "INSERT INTO wz VALUES ('A001','北京仓库螺丝',12.5,8,100,400,1000,1500,0),"
            "('A002','上海 O''Neil 垫片',3.25,3,9.75,600,2000,2500,0),"
            "('B001','Widget',77.7,0,0,0,0,0,0),"
            "('B002','长沙把手 special edition with a very long name indeed',1,6,6,0,0,0,0)"));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void SetUp() override {
        dir = std::make_unique<tarvik::test::TempProgramDir>();
        SetExePath(dir->path());
        dm = std::make_unique<TDM>();
        dm->dmglobal.Open(tarvik::mysql::test::ParamsFor(db->name()));
        DM = dm.get();
        // These decimals are globals, so they are set again for each test; the expected texts such
        // as 8.000 and 12.50 depend on them.
        FormatQtyFloat = 3;
        FormatAmountFloat = 2;
        FormatPriceFloat = 2;
    }
    // The window goes first, while DM still points to a live data module; DM is cleared before
    // that module is freed.
    void TearDown() override {
        window.reset();
        DM = nullptr;
        dm.reset();
        SetExePath(QString());
    }
    TGoodsList& Open() {
        window = std::make_unique<TGoodsList>();
        // The unique_ptr owns the window. With delete-on-close set, the close() in Reopen would
        // free it and the reset after it would free it again.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(900, 500);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    // A reference returned by an earlier Open dangles after this call, so callers go on through
    // window.
    void Reopen() {
        window->close();
        window.reset();
        Open();
    }
    QStringList Codes() {
        QStringList codes;
        auto* ds = window->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            codes << ds->FieldByName("PartNumber").AsString();
        }
        return codes;
    }
    // Answers the next modal dialog of type T once it shows.
    template <typename T, typename F>
    void WhenModal(F answer) {
        // The timer fires inside the dialog's own event loop. It looks up to 100 times, 20 ms
        // apart, so about two seconds, and then gives up without calling answer or failing the
        // test.
        QTimer::singleShot(0, [answer] {
            for (int i = 0; i < 100; ++i) {
                if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
                    answer(*d);
                    return;
                }
                QTest::qWait(20);
            }
        });
    }

    static inline tarvik::test::TestDatabase* db = nullptr;
    std::unique_ptr<tarvik::test::TempProgramDir> dir;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TGoodsList> window;
};
