// Warehouses and positions as an operator keeps them: the list opened from its menu entry,
// warehouses through the tree menu, positions through the list's buttons, every dialog
// answered with real keys and clicks; the rows of kfm, hw and ourcompany and the data
// module's cache entries checked after each step.

#include "ColumnWidth.h"
#include "MasterWindowFixture.h"
#include "datamodule/DM.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TRadioGroup.h"
#include "foundation/language/Language.h"
#include "masterdata/TFrmHwInput.h"
#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFrmKfInput.h"
#include "masterdata/TFrmOurCompany.h"
#include "masterdata/TFrmkfhw.h"
#include "platform/data/Field.h"
#include "posting/MonthTable.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/WindowShot.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>
#include <thread>

namespace warehouse_list_test {

namespace {

using namespace mdwin;

class WarehouseList : public MasterWindowTest {
protected:
    // Null until Open() has run; Root(), SelectWarehouse(), GridCodes() and the row helpers
    // dereference it unchecked, so a test calls Open() before them.
    TFrmkfhw* list = nullptr;

    // Rows each test starts from (before the program starts and loads its caches).
    virtual void Seed() {}
    void SetUp() override {
        // Called from SetUp and not from a constructor, so the override of the derived fixture
        // runs. It writes through db before the base SetUp, so a Seed() can rely on the database
        // connection but not on the program's windows or caches.
        Seed();
        MasterWindowTest::SetUp();
    }
    TFrmkfhw* Open() {
        list = OpenList<TFrmkfhw>(QStringLiteral("kfwf"));
        return list;
    }
    QTreeWidgetItem* Root() const { return list->TreeView1->topLevelItem(0); }
    // The caption is the node's full text, code in brackets and then the name, as in "[01]First".
    // A missing node ends just this helper, as a fatal gtest assertion does; the test is marked
    // failed and goes on with its next line.
    void SelectWarehouse(const QString& ACaption) {
        QTreeWidgetItem* node = NodeByText(list->TreeView1, ACaption);
        ASSERT_NE(node, nullptr) << ACaption.toStdString();
        ClickNode(list->TreeView1, node);
    }
    // Reads the codes from the dataset behind the grid, in the dataset's row order and not sorted.
    // A keyword that filters the rows therefore shortens this list too.
    QStringList GridCodes() {
        QStringList codes;
        auto* ds = list->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            // The scope object lives for one pass of the loop, and the field is read while it
            // stands on row r.
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            codes << ds->FieldByName("PositionCode").AsString();
        }
        return codes;
    }
    // Selects the grid row of the position code with a click.
    void ClickRow(const QString& ACode) {
        // The position in GridCodes() serves as the row number of the grid's model, so both must
        // keep the same order. With the rows 001 and 003 the code "003" gives row 1; an absent
        // code gives -1 and stops here.
        const int row = GridCodes().indexOf(ACode);
        ASSERT_GE(row, 0) << ACode.toStdString();
        TDBGridH* grid = list->DBGrid1;
        const QModelIndex index = grid->model()->index(row, Column(grid, "PositionName"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    void DoubleClickRow(const QString& ACode) {
        ClickRow(ACode);
        TDBGridH* grid = list->DBGrid1;
        // The click has made the cell current, so the double click lands on the same PositionName
        // cell without looking the row up again.
        const QModelIndex index = grid->currentIndex();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
};

// --- warehouses -----------------------------------------------------------------------------

TEST_F(WarehouseList, NewWarehouseIsProposedStoredCachedAndShownInTheTree) {
    Open();
    QString proposed;
    // The answer is registered before the action that opens the dialog, because a modal dialog
    // runs its own event loop and the code after the action may not get its turn until the dialog
    // has closed. The other dialog tests follow the same order.
    WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
        proposed = d->DBEdit1->text();
        TypeInto(d->DBEdit2, "Main store");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // The next fresh warehouse is asked for until the operator cancels.
        WhenModal<TFrmKfInput>([](TFrmKfInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
    });
    TreeAction(list, list->NewWarehouse);
    // The new node can appear while the following fresh dialog is still up, so the end of the
    // modal dialogs is awaited separately before the table and the caches are read.
    ASSERT_TRUE(WaitFor([&] { return NodeByText(list->TreeView1, "[01]Main store") != nullptr; }));
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(proposed, "01");  // the shipped code column is 2 wide
    // MySQL's concat gives NULL as soon as one part is NULL, so ifnull turns a missing person in
    // charge into a readable word. The expected text shows that a field left alone is stored as
    // NULL and not as an empty string.
    EXPECT_EQ(Scalar("select concat(WarehouseName,'|',block,'|',ifnull(InCharge,'NULL')) from kfm where "
                     "WarehouseCode='01'"),
              "Main store|0|NULL");
    // The cache keeps the name under the plain code and the block flag under the code with
    // "_BLOCK" behind it.
    EXPECT_EQ(DM->WCache.Get("01").toString(), "Main store");
    EXPECT_EQ(DM->WCache.Get("01_BLOCK").toInt(), 0);
    EXPECT_EQ(list->TreeView1->currentItem()->text(0), "[01]Main store");
}

// Every text edit of the warehouse and position dialogs takes its column's live width: a line
// edit takes no more, the warehouse address (several lines) is refused on OK; what fits is
// stored exactly.
TEST_F(WarehouseList, EditsTakeTheLiveWidthsAndTextsAreStoredExactly) {
    // Each piece breaks a different careless step: %1 and %5 are placeholders of QString::arg, the
    // quotes and the backslash would end or change an SQL literal, and ;-- would close a statement
    // and comment out the rest.
    const QString odd = QStringLiteral("%1 %5 ' \" \\ ;--");
    Open();
    QStringList balloons;
    const int address = mdwidth::ColumnWidth(db, "kfm", "Address");
    WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
        const std::pair<QLineEdit*, const char*> edits[] = {{d->DBEdit1, "WarehouseCode"}, {d->DBEdit2, "WarehouseName"}};
        for (const auto& [edit, field] : edits) mdwidth::ExpectTakesItsWidth(db, edit, "kfm", field);
        TypeInto(d->DBEdit1, "09");
        TypeInto(d->DBEdit2, odd);
        d->DBMemo1->setFocus();
        // One character more than the column holds: a column 40 wide would get 41. The memo takes
        // them all, and the refusal comes with the click on OK.
        QTest::keyClicks(d->DBMemo1, QString(address + 1, QLatin1Char('a')));
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloons << BalloonTextOn(d->DBMemo1);
        EXPECT_TRUE(d->isVisible());
        // keyClicks adds at the cursor and replaces nothing, so the text that was too long is
        // removed first; otherwise the second OK would be refused as well.
        d->DBMemo1->selectAll();
        QTest::keyClick(d->DBMemo1, Qt::Key_Delete);
        QTest::keyClicks(d->DBMemo1, odd);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WhenModal<TFrmKfInput>([](TFrmKfInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
    });
    TreeAction(list, list->NewWarehouse);
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    // Comparing the whole list also proves that one balloon was read and that it names the width
    // taken from the server, not a number fixed in the test.
    EXPECT_EQ(balloons, QStringList{GetLangString("TextTooLong").replace("%s", QString::number(address))});
    EXPECT_EQ(db.rows("select WarehouseName,Address from kfm where WarehouseCode='09'"), (QList<QStringList>{{odd, odd}}));

    // A position of the new warehouse: its code, name and place.
    SelectWarehouse("[09]" + odd);
    // Set in the second dialog. Waiting just for no modal widget could end too early, in a gap
    // before that dialog is up, and the query below would miss position 002.
    bool entered = false;
    WhenModal<TFrmHwInput>([&](TFrmHwInput* d) {
        const std::pair<QLineEdit*, const char*> edits[] = {
            {d->DBEdit1, "PositionCode"}, {d->DBEdit2, "PositionName"}, {d->DBEdit3, "Address"}};
        for (const auto& [edit, field] : edits) mdwidth::ExpectTakesItsWidth(db, edit, "hw", field);
        TypeInto(d->DBEdit1, "001");
        TypeInto(d->DBEdit2, odd);
        TypeInto(d->DBEdit3, odd);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // The next position: a name with blanks around it and an address of blanks only, both kept.
        WhenModal<TFrmHwInput>([&](TFrmHwInput* next) {
            TypeInto(next->DBEdit1, "002");
            TypeInto(next->DBEdit2, " Bin  ");
            TypeInto(next->DBEdit3, "   ");
            QTest::mouseClick(next->BitBtn1, Qt::LeftButton);
            entered = true;
            WhenModal<TFrmHwInput>([](TFrmHwInput* last) { QTest::mouseClick(last->BitBtn2, Qt::LeftButton); });
        });
    });
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return entered && QApplication::activeModalWidget() == nullptr; }));
    // Quotes, percent signs and blanks come back character for character: " Bin  " keeps its one
    // leading and two trailing blanks, and the address of three blanks does not become empty or
    // NULL.
    EXPECT_EQ(db.rows("select PositionCode,PositionName,Address from hw where WarehouseCode='09' order by PositionCode"),
              (QList<QStringList>{{"001", odd, odd}, {"002", " Bin  ", "   "}}));
}

TEST_F(WarehouseList, WarehouseDialogRefusesAnExistingCodeAndEmptyFields) {
    // The test body runs after SetUp, so this row arrives when the program is already started, but
    // before the list is opened. It makes 01 a taken code, and the dialog proposes 02.
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('01','First')");
    Open();
    QStringList balloons;
    WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
        EXPECT_EQ(d->DBEdit1->text(), "02");
        TypeInto(d->DBEdit1, "01");
        TypeInto(d->DBEdit2, "Copy");
        // The same dialog is answered three times, and each balloon is read right after its click,
        // before the next input can replace it. The expected list below depends on this order.
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloons << BalloonTextOn(d->DBEdit1);
        TypeInto(d->DBEdit1, "");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloons << BalloonTextOn(d->DBEdit1);
        // 05 is free and not empty, so the name is the one thing left to refuse. Its two blanks
        // count as no name, whereas the address of a position may consist of blanks.
        TypeInto(d->DBEdit1, "05");
        TypeInto(d->DBEdit2, "  ");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloons << BalloonTextOn(d->DBEdit2);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    TreeAction(list, list->NewWarehouse);
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(balloons, (QStringList{GetLangString("WHExists").replace("%s", "01"), GetLangString("WarehouseCodeEmpty"),
                                     GetLangString("WarehouseNameEmpty")}));
    EXPECT_EQ(Scalar("select count(*) from kfm"), "1");
    // The cached dataset must match the table: the three refused attempts and the cancel leave no
    // half-entered row behind the seeded one.
    EXPECT_EQ(DM->WarehouseCDataSet.RecordCount(), 1);
}

class WarehouseWithPositions : public WarehouseList {
protected:
    // Warehouse 01 has a gap at 002 and two different costing methods, 3 and 0; warehouse 02 has
    // no position, so it can be deleted or given another code. Tests below count on these exact
    // rows.
    void Seed() override {
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('01','First'),('02','Empty');"
                "insert into hw (WarehouseCode,PositionCode,PositionName,PriceMode) values "
                "('01','001','Shelf A',3),('01','003','Shelf C',0)");
    }
};

TEST_F(WarehouseWithPositions, RootShowsNoPositionAndAWarehouseShowsItsOwn) {
    Open();
    EXPECT_EQ(list->TreeView1->currentItem(), Root());
    // The root carries the company's name from the database, so the test compares with the stored
    // value and needs no name of its own.
    EXPECT_EQ(Root()->text(0), Scalar("select CropName from ourcompany"));
    EXPECT_TRUE(GridCodes().isEmpty());
    EXPECT_FALSE(list->DelWarehouse->isEnabled());
    SelectWarehouse("[01]First");
    EXPECT_EQ(GridCodes(), (QStringList{"001", "003"}));
    EXPECT_TRUE(list->DelWarehouse->isEnabled());
    // The costing method shows as its name.
    ClickRow("003");
    // Row 1 is position 003, the second of the two rows. Its stored PriceMode is 0, which the grid
    // shows as the language text for FIFO.
    EXPECT_EQ(list->DBGrid1->model()->index(1, Column(list->DBGrid1, "PriceMode")).data().toString(),
              GetLangString("FIFO"));
}

TEST_F(WarehouseWithPositions, PositionCodesAreProposedFromTheFirstGap) {
    Open();
    QStringList proposed;
    auto cancel = [&](TFrmHwInput* d) {
        proposed << d->DBEdit1->text();
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    };
    SelectWarehouse("[01]First");
    WhenModal<TFrmHwInput>(cancel);
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    // The size of the list shows that the dialog really came up and was read; the missing modal
    // widget alone would also be true before it opened.
    ASSERT_TRUE(WaitFor([&] { return proposed.size() == 1 && !QApplication::activeModalWidget(); }));
    SelectWarehouse("[02]Empty");
    WhenModal<TFrmHwInput>(cancel);
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return proposed.size() == 2 && !QApplication::activeModalWidget(); }));
    // The shipped position code column is 3 wide.
    EXPECT_EQ(proposed, (QStringList{"002", "001"}));
}

TEST_F(WarehouseWithPositions, NewPositionStoresTheChosenMethodAndTheLastInItemStoresFirstIn) {
    db.exec("insert into pdate (System_Year,System_Month) values (2024,5)");  // the books are opened
    Open();
    SelectWarehouse("[01]First");
    int round = 0;
    // The answer registers itself again for the next dialog, which needs a named std::function. It
    // is captured by reference, so it has to live until the last dialog is closed. Round 1 stores
    // 002 with item 4, round 2 stores 004 with item 1, round 3 cancels.
    std::function<void(TFrmHwInput*)> answer = [&](TFrmHwInput* d) {
        ++round;
        if (round == 3) return QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        // Checked in the second round too, after item 4 was chosen in the first: a fresh dialog
        // starts from the default and does not carry over the last choice.
        EXPECT_EQ(d->RadioGroup1->ItemIndex(), 3);  // moving weighted average for a new position
        TypeInto(d->DBEdit2, round == 1 ? "Planned" : "Last in");
        ClickRadio(d->RadioGroup1->Button(round == 1 ? 4 : 1));
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WhenModal<TFrmHwInput>(answer);
    };
    WhenModal<TFrmHwInput>(answer);
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return round == 3 && !QApplication::activeModalWidget(); }));
    // Item 4 is stored as 4, but item 1 is stored as 0, the value that shelf 003 already has. The
    // code 004 follows because 001 to 003 are taken by then.
    EXPECT_EQ(db.rows("select PositionCode,PositionName,PriceMode from hw where WarehouseCode='01' order by 1"),
              (QList<QStringList>{{"001", "Shelf A", "3"}, {"002", "Planned", "4"}, {"003", "Shelf C", "0"},
                                  {"004", "Last in", "0"}}));
    EXPECT_EQ(DM->PCache.Get("01/002").toString(), "Planned");
    EXPECT_EQ(DM->PCache.Get("01/002_PRICEMODE").toInt(), 4);
    // The query above sorts by code; the grid keeps the order of entry, so the new rows stand
    // behind the seeded ones and 002 comes after 003.
    EXPECT_EQ(GridCodes(), (QStringList{"001", "003", "002", "004"}));
}

TEST_F(WarehouseWithPositions, MethodOfAStoredPositionIsRefusedOnceTheBooksAreOpened) {
    db.exec("insert into pdate (System_Year,System_Month) values (2024,5)");
    Open();
    SelectWarehouse("[01]First");
    // Must exist before OK is clicked: the message box is modal and opens inside that click, so
    // the click returns only when the box has been answered.
    MessageAnswerer answers;
    bool stillOpen = false;
    // Starts at a value other than the expected 3, so the check below also fails if the dialog
    // never opened.
    int itemAfter = -1;
    WhenModal<TFrmHwInput>([&](TFrmHwInput* d) {
        ClickRadio(d->RadioGroup1->Button(2));
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // State of the dialog is copied while the handler still has it, because the checks run
        // after it has closed.
        stillOpen = d->isVisible();
        itemAfter = d->RadioGroup1->ItemIndex();
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    DoubleClickRow("001");
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(itemAfter, 3);  // set back to what it was
    EXPECT_EQ(answers.Texts, QStringList{GetLangString("PriceModeCannotBeChangedAfterMakedBill")});
    EXPECT_EQ(Scalar("select PriceMode from hw where WarehouseCode='01' and PositionCode='001'"), "3");
}

TEST_F(WarehouseWithPositions, RenamedPositionIsWrittenAndItsCacheFollows) {
    Open();
    SelectWarehouse("[01]First");
    WhenModal<TFrmHwInput>([&](TFrmHwInput* d) {
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("货位信息 - ") + GetLangString("xg"));
        TypeInto(d->DBEdit1, "005");
        TypeInto(d->DBEdit2, "Shelf E");
        // An edit ends with this OK. Unlike a new position it brings no further dialog, so no
        // second answer is registered.
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    DoubleClickRow("003");
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(Scalar("select PositionName from hw where WarehouseCode='01' and PositionCode='005'"), "Shelf E");
    // Together with the row found under 005 this shows that the row was changed in place and not
    // copied. Both keys of the old code, the name and the block flag, must leave the cache as
    // well.
    EXPECT_EQ(Scalar("select count(*) from hw where PositionCode='003'"), "0");
    EXPECT_EQ(DM->PCache.Get("01/005").toString(), "Shelf E");
    EXPECT_FALSE(DM->PCache.Get("01/003").isValid());
    EXPECT_FALSE(DM->PCache.Get("01/003_BLOCK").isValid());
}

TEST_F(WarehouseWithPositions, TwoWorkstationsProposingOnePositionCodeOneInsertWins) {
    Open();
    SelectWarehouse("[01]First");
    // The other workstation has inserted 002 and not yet committed: this one proposes it too.
    tarvik::mysql::TMyConnection other;
    other.Open(tarvik::test::connectionParams(db.name()));
    other.StartTransaction();
    // Until the commit the row is invisible to the program's reads, so 002 still looks free, yet
    // its key is locked and a second insert of the same key has to wait.
    other.ExecSQL("insert into hw (WarehouseCode,PositionCode,PositionName) values ('01','002','Theirs')");
    MessageAnswerer answers;
    std::thread committer;
    QString proposed;
    WhenModal<TFrmHwInput>([&](TFrmHwInput* d) {
        proposed = d->DBEdit1->text();
        TypeInto(d->DBEdit2, "Mine");
        // The other commits while this insert waits for its row.
        committer = std::thread([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            other.Commit();
        });
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WhenModal<TFrmHwInput>([](TFrmHwInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
    });
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    // Joinable just when the handler has started the thread; join waits until the commit on the
    // other connection is through.
    if (committer.joinable()) committer.join();
    EXPECT_EQ(proposed, "002");
    ASSERT_EQ(answers.Texts.size(), 1);
    // The dialog's own check had found the code free, so the refusal must come from the insert and
    // read differently from the text for an existing code.
    EXPECT_NE(answers.Texts[0], GetLangString("WHExists").replace("%s", "002"));
    EXPECT_EQ(db.rows("select PositionName from hw where WarehouseCode='01' and PositionCode='002'"),
              (QList<QStringList>{{"Theirs"}}));
    // The cached row of the refused insert is gone again.
    EXPECT_EQ(GridCodes(), (QStringList{"001", "003"}));
}

// --- usage of positions ------------------------------------------------------------------

class PositionsInUse : public WarehouseWithPositions {
protected:
    void Seed() override {
        // The base rows go in first, since the transfer added here names position 003 of warehouse
        // 01 from them.
        WarehouseWithPositions::Seed();
        // Position 01/003 stands in the target columns alone, while the source is 02/009. A usage
        // check that looked just at the source columns would take 003 for unused.
        db.exec("insert into wz (PartNumber,Name) values ('G1','Goods');"
                "insert into dhd (VoucherNO,NO,PartNumber,SourceWarehouse,SourcePosition,TargetWarehouse,"
                "TargetPosition) values ('T1',1,'G1','02','009','01','003')");
    }
};

TEST_F(PositionsInUse, PositionUsedOnlyAsATransferTargetIsNotDeletedNorRecoded) {
    Open();
    SelectWarehouse("[01]First");
    {
        // The block ends the answerer before the dialog part begins. The first text is the
        // question, answered with yes; the second is the refusal naming the transfer table.
        MessageAnswerer answers(QMessageBox::Yes);
        ClickRow("003");
        QTest::mouseClick(list->BtnDelete, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return answers.Texts.size() == 2; }));
        EXPECT_EQ(answers.Texts[1], GetLangString("DeleteTigerError").replace("%s", GetLangString("dhd")));
    }
    EXPECT_EQ(Scalar("select count(*) from hw where WarehouseCode='01'"), "2");
    EXPECT_EQ(GridCodes(), (QStringList{"001", "003"}));
    QString balloon;
    WhenModal<TFrmHwInput>([&](TFrmHwInput* d) {
        TypeInto(d->DBEdit1, "007");
        // The same usage check guards the code: changing 003 to 007 would leave the transfer
        // pointing at a position that no longer exists. Here the refusal is a balloon on the code
        // edit and not a message box.
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloon = BalloonTextOn(d->DBEdit1);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    DoubleClickRow("003");
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(balloon, GetLangString("PositionInUseNoChange").replace("%s", GetLangString("dhd")));
    EXPECT_EQ(Scalar("select count(*) from hw where PositionCode='003'"), "1");
}

TEST_F(PositionsInUse, PositionThatOnlyAMonthTableNamesIsRefusedByTheDatabase) {
    // The table is made by the posting code itself, so it has the keys of a real month table. Year
    // 2024 and month 5 give the name 202405 used in the insert.
    posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(2024, 5), 255);
    // The seeded transfer names 003 and not 001, so this row is the one use of 001.
    db.exec("insert into `202405` (PartNumber,WarehouseCode,PositionCode) values ('G1','01','001')");
    Open();
    SelectWarehouse("[01]First");
    MessageAnswerer answers(QMessageBox::Yes);
    ClickRow("001");
    QTest::mouseClick(list->BtnDelete, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return answers.Texts.size() == 2; }));
    EXPECT_EQ(answers.Texts[0], GetLangString("SureDelete"));
    // The server's refusal, as the error translator words it.
    EXPECT_NE(answers.Texts[1], GetLangString("SureDelete"));
    // The wording depends on the translator, so the test asks just for a second text that is
    // neither empty nor the question again.
    EXPECT_FALSE(answers.Texts[1].isEmpty());
    EXPECT_EQ(Scalar("select count(*) from hw where WarehouseCode='01' and PositionCode='001'"), "1");
    EXPECT_EQ(GridCodes(), (QStringList{"001", "003"}));
}

TEST_F(WarehouseWithPositions, UnusedPositionIsDeletedWithItsCacheEntries) {
    Open();
    SelectWarehouse("[01]First");
    MessageAnswerer answers(QMessageBox::Yes);
    ClickRow("003");
    QTest::mouseClick(list->BtnDelete, Qt::LeftButton);
    // This fixture has no transfer, so 003, refused in the tests above, can go here.
    ASSERT_TRUE(WaitFor([&] { return GridCodes() == QStringList{"001"}; }));
    EXPECT_EQ(Scalar("select count(*) from hw where WarehouseCode='01'"), "1");
    EXPECT_FALSE(DM->PCache.Get("01/003").isValid());
}

TEST_F(WarehouseWithPositions, WarehouseWithPositionsIsNotDeletedAlsoWhileTheKeywordHidesThem) {
    Open();
    SelectWarehouse("[01]First");
    QComboBox* keyword = list->edtKeyWord;
    keyword->setFocus();
    QTest::keyClicks(keyword->lineEdit(), "nothing like it");
    QTest::keyClick(keyword->lineEdit(), Qt::Key_Return);
    // With the grid empty, a check that counted the visible rows would take the warehouse for
    // empty and delete it together with the use of its two positions.
    ASSERT_TRUE(WaitFor([&] { return GridCodes().isEmpty(); }));
    MessageAnswerer answers(QMessageBox::Yes);
    TreeAction(list, list->DelWarehouse);
    ASSERT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }));
    // A single text means the refusal comes before any question about deleting, although the
    // answerer would have said yes.
    EXPECT_EQ(answers.Texts, QStringList{GetLangString("delhwfirst")});
    EXPECT_EQ(Scalar("select count(*) from kfm where WarehouseCode='01'"), "1");
    ASSERT_NE(NodeByText(list->TreeView1, "[01]First"), nullptr);
}

TEST_F(WarehouseWithPositions, EmptyWarehouseIsDeletedFromTableCacheAndTree) {
    Open();
    SelectWarehouse("[02]Empty");
    MessageAnswerer answers(QMessageBox::Yes);
    TreeAction(list, list->DelWarehouse);
    ASSERT_TRUE(WaitFor([&] { return NodeByText(list->TreeView1, "[02]Empty") == nullptr; }));
    // One question and nothing after it: an empty warehouse is deleted without a further message.
    EXPECT_EQ(answers.Texts, QStringList{GetLangString("SureDelete")});
    EXPECT_EQ(Scalar("select count(*) from kfm where WarehouseCode='02'"), "0");
    EXPECT_FALSE(DM->WCache.Get("02").isValid());
}

// The positions cannot be counted (their table renamed on the server while the dialog is
// open): the code is kept and the dialog says why.
TEST_F(WarehouseWithPositions, PositionsThatCannotBeCountedKeepTheCode) {
    Open();
    QString balloon;
    WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
        // A changed code is what makes the dialog count the positions.
        TypeInto(d->DBEdit1, "09");
        db.exec("rename table hw to hw_kept");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // Renamed back straight after the click, inside the handler, so the list and the queries
        // below find the table again.
        db.exec("rename table hw_kept to hw");
        balloon = BalloonTextOn(d->DBEdit1);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    SelectWarehouse("[01]First");
    TreeAction(list, list->EditWarehouse);
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    // section with "%s" as separator and 0,0 gives the part of the message before the placeholder:
    // "Failed: %s" would give "Failed: ". What follows is the server's own text and is not
    // compared.
    EXPECT_TRUE(balloon.startsWith(GetLangString("CheckReadFailed").section("%s", 0, 0))) << balloon.toStdString();
    EXPECT_EQ(Scalar("select count(*) from kfm where WarehouseCode='01'"), "1");
    EXPECT_EQ(Scalar("select count(*) from kfm where WarehouseCode='09'"), "0");
}

// A new position's code cannot be checked (the positions' table renamed on the server while
// the dialog is open): the dialog says why and nothing is stored.
TEST_F(WarehouseWithPositions, APositionCodeThatCannotBeCheckedIsRefused) {
    Open();
    SelectWarehouse("[01]First");
    QString balloon;
    WhenModal<TFrmHwInput>([&](TFrmHwInput* d) {
        // The code stays as proposed and the name is filled in, so the failing lookup of the code
        // is the one reason left to refuse.
        TypeInto(d->DBEdit2, "Planned");
        db.exec("rename table hw to hw_kept");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        db.exec("rename table hw_kept to hw");
        balloon = BalloonTextOn(d->DBEdit1);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(balloon.startsWith(GetLangString("CheckReadFailed").section("%s", 0, 0))) << balloon.toStdString();
    // MySQL names a missing table in quotes with its database before it, as in 'somedb.hw'. This
    // tail shows that the server's reason reached the operator, whatever the test database is
    // called.
    EXPECT_TRUE(balloon.contains(".hw'")) << balloon.toStdString();
    EXPECT_EQ(Scalar("select count(*) from hw where WarehouseCode='01'"), "2");
}

TEST_F(WarehouseWithPositions, WarehouseWithPositionsKeepsItsCodeAndAnEmptyOneIsRecoded) {
    Open();
    QString balloon;
    WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
        TypeInto(d->DBEdit1, "09");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloon = BalloonTextOn(d->DBEdit1);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    SelectWarehouse("[01]First");
    TreeAction(list, list->EditWarehouse);
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(balloon, GetLangString("WHHasPositionsNoChange").replace("%s", "01"));
    // The same change to 09 now goes through, because warehouse 02 has no position. The first
    // attempt was refused and cancelled, so 09 is still free.
    WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
        TypeInto(d->DBEdit1, "09");
        TypeInto(d->DBEdit2, "Ninth");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    SelectWarehouse("[02]Empty");
    TreeAction(list, list->EditWarehouse);
    ASSERT_TRUE(WaitFor([&] { return NodeByText(list->TreeView1, "[09]Ninth") != nullptr; }));
    EXPECT_EQ(Scalar("select WarehouseName from kfm where WarehouseCode='09'"), "Ninth");
    EXPECT_EQ(Scalar("select count(*) from kfm where WarehouseCode='02'"), "0");
    EXPECT_EQ(DM->WCache.Get("09").toString(), "Ninth");
    EXPECT_FALSE(DM->WCache.Get("02").isValid());
    // The flag has its own cache key, so it must be dropped along with the name when the code
    // changes.
    EXPECT_FALSE(DM->WCache.Get("02_BLOCK").isValid());
}

// A person in charge typed who is no employee is refused with a word and nothing is stored;
// an employee's number is stored and shown with the employee's name when the warehouse is
// edited again.
class WarehouseWithStaff : public WarehouseList {
protected:
    void Seed() override {
        // The department is there so that the employee can be shown with its name; the person row
        // holds just the number D1.
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Stores');"
                "insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1')");
    }
};

TEST_F(WarehouseWithStaff, InChargeMustBeAnEmployeeAndIsShownAgain) {
    Open();
    QString balloon;
    bool stillOpen = false;
    WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
        TypeInto(d->DBEdit2, "Main store");
        TypeInto(d->edtEE, "Dan Price");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloon = BalloonTextOn(d->edtEE);
        stillOpen = d->isVisible();
        // Typed as the bare number into the same open dialog; the name typed before was refused
        // and nothing had been stored.
        TypeInto(d->edtEE, "E1");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WhenModal<TFrmKfInput>([](TFrmKfInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
    });
    TreeAction(list, list->NewWarehouse);
    ASSERT_TRUE(WaitFor([&] { return NodeByText(list->TreeView1, "[01]Main store") != nullptr; }));
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(balloon, GetLangString("InChargeNotEmployee").replace("%s", "Dan Price"));
    EXPECT_EQ(Scalar("select ifnull(InCharge,'NULL') from kfm where WarehouseCode='01'"), "E1");

    QString shown;
    WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
        shown = d->edtEE->text();
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    SelectWarehouse("[01]Main store");
    TreeAction(list, list->EditWarehouse);
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    // The table holds just E1; the dialog builds the rest from the person's name and the name of
    // department D1.
    EXPECT_EQ(shown, "E1 - Ann - Stores");
}

// --- our company ---------------------------------------------------------------------------

TEST_F(WarehouseList, CompanyFromTheRootStoresAClearedFaxAsNullAndRenamesTheRoot) {
    db.exec("update ourcompany set Fax='123'");
    // The data module was started before this update, so it loads the company again; the dialog is
    // expected to show the new fax number.
    DM->LoadOurCompany(true);
    Open();
    WhenModal<TFrmOurCompany>([&](TFrmOurCompany* d) {
        EXPECT_EQ(d->edtFax->text(), "123");
        EXPECT_TRUE(d->BitBtn1->isEnabled());
        TypeInto(d->edtFax, "");
        TypeInto(d->DBEdit1, "Acme Trading");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    ClickNode(list->TreeView1, Root());
    QTest::mouseDClick(list->TreeView1->viewport(), Qt::LeftButton, {},
                       list->TreeView1->visualItemRect(Root()).center());
    // Root() is asked again on each try, so the wait still holds if the tree replaces its nodes
    // when the name changes.
    ASSERT_TRUE(WaitFor([&] { return Root()->text(0) == "Acme Trading"; }));
    // ifnull tells a real NULL from an empty text, which would come back as an empty string here.
    EXPECT_EQ(Scalar("select ifnull(Fax,'NULL') from ourcompany"), "NULL");
    EXPECT_EQ(Scalar("select CropName from ourcompany"), "Acme Trading");
}

} // namespace

} // namespace warehouse_list_test
