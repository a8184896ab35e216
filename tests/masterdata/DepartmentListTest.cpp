// Departments and employees as an operator keeps them: the list opened from its menu entry,
// departments through the tree menu, employees through the list's buttons, dialogs answered
// with real keys and clicks; the rows of bm, person and attachments_person and the data
// module's cache records checked after each step.

#include "ColumnWidth.h"
#include "MasterWindowFixture.h"
#include "datamodule/DM.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "masterdata/TFrmBmYg.h"
#include "masterdata/TFrmBmwfInput.h"
#include "masterdata/TFrmPersonInput.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTreeWidgetItemIterator>

namespace department_list_test {

namespace {

using namespace mdwin;

// Fixture for the tests below. A test calls Open first, because Root, SelectDept, GridNumbers and
// ClickRow all go through the list it stores. The usual pattern is to arm WhenModal or a
// MessageAnswerer, trigger the action, wait for the outcome, and then compare rows, tree and
// caches.
class DepartmentList : public MasterWindowTest {
protected:
    // Null until Open has run; the helpers use it unchecked.
    TFrmBmYg* list = nullptr;

    // The rows go in before the base SetUp runs, so whatever that reads from the database already
    // includes them. Many expected values rest on these numbers: the next free department is 04,
    // the next free employee 0003.
    void SetUp() override {
        // Sales(01) with Sub(03) and the employee 0002; Stores(02) with the employee 0001.
        db.exec("insert into bm (DepartmentNO,DepartmentName,DepartmentPNO) values ('01','Sales',null),"
                "('02','Stores',null),('03','Sub','01');"
                "insert into person (WorkingNO,Name,DepartmentNO,RegularHourWage) values ('0001','Ann','02',12.5),"
                "('0002','Bob','01',10)");
        MasterWindowTest::SetUp();
    }
    void TearDown() override {
        // Import handlers set by a test may capture its local variables by reference, and those
        // are gone by now. The empty exchange keeps a later test from calling such a handler.
        DataExchange() = TDataExchange();
        MasterWindowTest::TearDown();
    }
    TFrmBmYg* Open() {
        list = OpenList<TFrmBmYg>(QStringLiteral("bmyg"));
        return list;
    }
    // The node above the departments. A department created while it is selected gets no parent
    // number and hangs directly beneath it.
    QTreeWidgetItem* Root() const { return list->TreeView1->topLevelItem(0); }
    // Selects the department's node, opening the levels above it.
    void SelectDept(const QString& ACaption) {
        QTreeWidget* tree = list->TreeView1;
        // Opening a node replaces its children: the walk starts again after each one.
        for (bool again = true; again;) {
            // Each pass opens at most one closed node that has children; the loop ends with a pass
            // that finds none. With the seeded rows the root has to open before Sales can be
            // found, and Sales before Sub.
            again = false;
            for (QTreeWidgetItemIterator it(tree); *it && !again; ++it)
                if ((*it)->childCount() > 0 && !(*it)->isExpanded()) {
                    (*it)->setExpanded(true);
                    again = true;
                }
        }
        QTreeWidgetItem* node = NodeByText(tree, ACaption);
        // A fatal assertion needs a function returning void, and it leaves only this helper, not
        // the test that called it.
        ASSERT_NE(node, nullptr) << ACaption.toStdString();
        ClickNode(tree, node);
    }
    // Reads the employee numbers from the data set behind the grid, in its record order, not from
    // painted cells. With Stores selected the seeded rows give just 0001.
    QStringList GridNumbers() {
        QStringList numbers;
        auto* ds = list->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            // The scope stands on record r while the field is read, so it has to be created anew
            // for each row.
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            numbers << ds->FieldByName("WorkingNO").AsString();
        }
        return numbers;
    }
    void ClickRow(int ARow) {
        TDBGridH* grid = list->DBGrid1;
        // The column is looked up by its field name, so the click still hits a cell of the row
        // when columns are reordered. The rectangle is in viewport coordinates, hence the click
        // goes to the viewport and not to the grid itself.
        const QModelIndex index = grid->model()->index(ARow, Column(grid, "Name"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // Static and without arguments, so it can be handed to WaitFor as it is. It counts message
    // boxes too, and it is also true before a dialog has opened, which is why most waits pair it
    // with a second condition.
    static bool NoDialog() { return QApplication::activeModalWidget() == nullptr; }
};

TEST_F(DepartmentList, NewSubDepartmentIsNumberedStoredAndShownUnderItsParent) {
    Open();
    ClickNode(list->TreeView1, Root());
    QString proposed;
    // The answer is armed before the action that opens the dialog, since a modal dialog holds up
    // the code that opened it. The same order is kept throughout.
    WhenModal<TFrmBmwfInput>([&](TFrmBmwfInput* d) {
        proposed = d->DBEdit1->text();
        TypeInto(d->DBEdit2, "Finance");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    TreeAction(list, list->NewSubDep);
    ASSERT_TRUE(WaitFor([&] { return NoDialog() && NodeByText(list->TreeView1, "[04]Finance"); }));
    EXPECT_EQ(proposed, "04");
    // The parent is stored as an empty string: a null would make the text read Finance|NULL. The
    // seeded top departments do have null there, so later queries fold both into an empty string.
    EXPECT_EQ(Scalar("select concat(DepartmentName,'|',ifnull(DepartmentPNO,'NULL')) from bm where DepartmentNO='04'"),
              "Finance|");
    EXPECT_NE(DM->DeptCache.Get("04"), nullptr);
    EXPECT_EQ(NodeByText(list->TreeView1, "[04]Finance")->parent(), Root());
}

// The department and employee dialogs' edits take their columns' live widths, the employee's
// memo (several lines) is refused on OK when its column cannot hold it; what fits is stored
// exactly.
TEST_F(DepartmentList, EditsTakeTheLiveWidthsAndTextsAreStoredExactly) {
    // Fifteen characters that go wrong if the text is pasted into a statement: place markers that
    // QString::arg would fill, both kinds of quotes, a backslash, and a statement end with a
    // comment start.
    const QString odd = QStringLiteral("%1 %5 ' \" \\ ;--");
    Open();
    ClickNode(list->TreeView1, Root());
    WhenModal<TFrmBmwfInput>([&](TFrmBmwfInput* d) {
        const std::pair<QLineEdit*, const char*> edits[] = {{d->DBEdit1, "DepartmentNO"}, {d->DBEdit2, "DepartmentName"}};
        // The width check leaves the edit full of sevens, so the values to be stored are typed
        // only afterwards.
        for (const auto& [edit, field] : edits) mdwidth::ExpectTakesItsWidth(db, edit, "bm", field);
        TypeInto(d->DBEdit1, "08");
        TypeInto(d->DBEdit2, odd);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    TreeAction(list, list->NewSubDep);
    ASSERT_TRUE(WaitFor([&] { return NoDialog() && Scalar("select count(*) from bm where DepartmentNO='08'") == "1"; }));
    EXPECT_EQ(Scalar("select DepartmentName from bm where DepartmentNO='08'"), odd);

    SelectDept("[02]Stores");
    const int memo = mdwidth::ColumnWidth(db, "person", "Memo");
    QString balloon;
    WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
        const std::pair<QLineEdit*, const char*> edits[] = {
            {d->DBEdit1, "WorkingNO"}, {d->DBEdit2, "Name"},   {d->DBEdit3, "Position"}, {d->DBEdit4, "addess"},
            {d->DBEdit5, "phone"},     {d->DBEdit6, "idcard"}, {d->DBEdit7, "email"}};
        for (const auto& [edit, field] : edits) {
            mdwidth::ExpectTakesItsWidth(db, edit, "person", field);
            // The number stays plain because the queries below find the row by it; the other edits
            // get the awkward text.
            TypeInto(edit, edit == d->DBEdit1 ? QStringLiteral("0009") : odd);
        }
        d->DBMemo1->setFocus();
        // One character too many. Unlike the line edits the memo accepts it, so the refusal can
        // only come at OK, and the dialog must then still be open for the text to be replaced.
        QTest::keyClicks(d->DBMemo1, QString(memo + 1, QLatin1Char('m')));
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloon = BalloonTextOn(d->DBMemo1);
        EXPECT_TRUE(d->isVisible());
        d->DBMemo1->selectAll();
        QTest::keyClick(d->DBMemo1, Qt::Key_Delete);
        QTest::keyClicks(d->DBMemo1, odd);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // The next employee: a name with blanks around it, the other texts only blanks; all kept.
        WhenModal<TFrmPersonInput>([](TFrmPersonInput* next) {
            TypeInto(next->DBEdit1, "0010");
            TypeInto(next->DBEdit2, " Ann  ");
            for (QLineEdit* e : {next->DBEdit3, next->DBEdit4, next->DBEdit5, next->DBEdit6, next->DBEdit7})
                TypeInto(e, "  ");
            next->DBMemo1->setFocus();
            QTest::keyClicks(next->DBMemo1, "   ");
            QTest::mouseClick(next->BitBtn1, Qt::LeftButton);
            // Storing a new employee brings up a fresh dialog for the next one. The last of them
            // has to be closed with BitBtn2, or NoDialog would never become true.
            WhenModal<TFrmPersonInput>([](TFrmPersonInput* last) { QTest::mouseClick(last->BitBtn2, Qt::LeftButton); });
        });
    });
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    // 0010 is the second employee stored, so once its row exists 0009 has been written as well.
    ASSERT_TRUE(WaitFor([&] { return NoDialog() && Scalar("select count(*) from person where WorkingNO='0010'") == "1"; }));
    EXPECT_EQ(balloon, GetLangString("TextTooLong").replace("%s", QString::number(memo)));
    EXPECT_EQ(db.rows("select Name,Position,addess,phone,idcard,email,Memo from person where WorkingNO='0009'"),
              (QList<QStringList>{{odd, odd, odd, odd, odd, odd, odd}}));
    EXPECT_EQ(db.rows("select Name,Position,addess,phone,idcard,email,Memo from person where WorkingNO='0010'"),
              (QList<QStringList>{{" Ann  ", "  ", "  ", "  ", "  ", "  ", "   "}}));
}

TEST_F(DepartmentList, DepartmentWithEmployeesGetsNoSubDepartmentAndIsNotDeleted) {
    Open();
    SelectDept("[02]Stores");
    // Answers Yes to the message boxes and keeps their texts in order. It has to exist before the
    // action that raises the first box.
    MessageAnswerer answers(QMessageBox::Yes);
    TreeAction(list, list->NewSubDep);
    ASSERT_TRUE(WaitFor([&] { return answers.Texts.size() == 1; }));
    TreeAction(list, list->DelDep);
    // Deleting adds two messages to the one from before: the question, answered with Yes, and then
    // the refusal because Stores still has the employee 0001.
    ASSERT_TRUE(WaitFor([&] { return answers.Texts.size() == 3; }));
    EXPECT_EQ(answers.Texts, (QStringList{GetLangString("moveygfirst"), GetLangString("SureDelete"),
                                          GetLangString("delygfirst")}));
    EXPECT_EQ(Scalar("select count(*) from bm"), "3");
}

TEST_F(DepartmentList, RenumberingCarriesTheNumberToEveryRowThatHoldsIt) {
    // The operator's read right on Sales, a goods item Sales produces, and a rights row that a
    // department 09 deleted long ago left behind.
    db.exec("insert into br (ID,DepartmentNO,`read`,`write`) select ID,'01',1,0 from user where UserName='Administrator';"
            "insert into br (ID,DepartmentNO,`read`,`write`) select ID,'09',0,1 from user where UserName='Administrator';"
            "insert into wz (PartNumber,Name,Unit,ProdDept) values ('G1','Gear','pcs','01')");
    Open();
    SelectDept("[01]Sales");
    // Fixes the starting point: 0002 belongs to Sales before the change, so finding it there
    // afterwards means it was carried along.
    ASSERT_EQ(GridNumbers(), QStringList{"0002"});
    WhenModal<TFrmBmwfInput>([&](TFrmBmwfInput* d) {
        EXPECT_EQ(d->DBEdit1->text(), "01");
        TypeInto(d->DBEdit1, "09");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    TreeAction(list, list->EditDep);
    ASSERT_TRUE(WaitFor([&] { return NoDialog() && NodeByText(list->TreeView1, "[09]Sales"); }));
    // Sales moves from 01 to 09 and therefore sorts last, while Sub keeps its own number 03 and
    // only its parent changes to 09.
    EXPECT_EQ(db.rows("select DepartmentNO,ifnull(DepartmentPNO,'') from bm order by 1"),
              (QList<QStringList>{{"02", ""}, {"03", "09"}, {"09", ""}}));
    EXPECT_EQ(db.rows("select WorkingNO,DepartmentNO from person order by 1"),
              (QList<QStringList>{{"0001", "02"}, {"0002", "09"}}));
    // Just one row may remain: the operator's right on 01, read 1 and write 0, now under 09. The
    // leftover row with read 0 and write 1 has to go, or the renumbered department would pick up a
    // right that was never given to it.
    EXPECT_EQ(db.rows("select DepartmentNO,`read`,`write` from br order by 1"), (QList<QStringList>{{"09", "1", "0"}}));
    EXPECT_EQ(Scalar("select ProdDept from wz where PartNumber='G1'"), "09");
    EXPECT_EQ(DM->DeptCache.Get("01"), nullptr);
    EXPECT_NE(DM->DeptCache.Get("09"), nullptr);
    // The employee stays under the department in the tree and the caches.
    EXPECT_EQ(GridNumbers(), QStringList{"0002"});
    ASSERT_NE(DM->PersonCache.Get("0002"), nullptr);
    EXPECT_EQ(DM->PersonCache.Get("0002")->DepartmentNO, "09");
    // The rights held by the data module must follow the new number as well, not only the rows in
    // br.
    EXPECT_TRUE(DM->IsDeptReadable("09"));
    EXPECT_FALSE(DM->IsDeptReadable("01"));
}

TEST_F(DepartmentList, RenumberingWhoseRowUpdateFailsLeavesEveryRowAsItWas) {
    Open();
    SelectDept("[01]Sales");
    MessageAnswerer answers;
    WhenModal<TFrmBmwfInput>([&](TFrmBmwfInput* d) {
        // The new number is typed before the row disappears, so the dialog holds a valid change
        // and the failure comes from the update finding no row 01.
        TypeInto(d->DBEdit1, "09");
        // Another workstation removes the department while the dialog is open.
        db.exec("delete from bm where DepartmentNO='01'");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    TreeAction(list, list->EditDep);
    // The message is awaited first, because NoDialog alone would also hold before the dialog has
    // come up.
    ASSERT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }));
    ASSERT_TRUE(WaitFor(NoDialog));
    EXPECT_EQ(answers.Texts, QStringList{GetLangString("RecordChangedElsewhere")});
    // The sub-department still names its old parent; nothing names 09.
    EXPECT_EQ(db.rows("select DepartmentNO,ifnull(DepartmentPNO,'') from bm order by 1"),
              (QList<QStringList>{{"02", ""}, {"03", "01"}}));
    // The tree keeps showing the department although its row is gone from the server: the failed
    // change must not relabel the node to 09.
    EXPECT_NE(NodeByText(list->TreeView1, "[01]Sales"), nullptr);
}

TEST_F(DepartmentList, NewEmployeeStoresUntickedDatesAsNullAndTheChosenDepartment) {
    Open();
    SelectDept("[03]Sub");
    QString proposed;
    WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
        proposed = d->DBEdit1->text();
        // The entry's text starts with the department number, followed by a dash between blanks,
        // so the first section is the number alone.
        EXPECT_EQ(d->cboDept->currentText().section(" - ", 0, 0), "03");
        TypeInto(d->DBEdit2, "Cid");
        TypeInto(d->DBEdit8, "20.5");
        // The click goes near the left edge, where the box itself is drawn; the middle of a wide
        // check box can lie outside the part that reacts. This one belongs to EntryDate, and the
        // other three dates stay unticked.
        QTest::mouseClick(d->Dates[2].Check, Qt::LeftButton, {}, QPoint(5, d->Dates[2].Check->height() / 2));
        d->cboSex->setFocus();
        QTest::keyClick(d->cboSex, Qt::Key_Down);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WhenModal<TFrmPersonInput>([](TFrmPersonInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
    });
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    // Sub had no employees, so the grid must hold exactly the new one.
    ASSERT_TRUE(WaitFor([&] { return NoDialog() && GridNumbers() == QStringList{"0003"}; }));
    EXPECT_EQ(proposed, "0003");
    // The wage and the entry date are compared inside the query, which returns 1 for a match, so
    // the result does not depend on how the server formats decimals or dates. The ticked date was
    // not edited and must be today.
    EXPECT_EQ(db.rows("select Name,DepartmentNO,Sex,RegularHourWage=20.5,ifnull(ContractCommencementDate,'NULL'),"
                      "ifnull(ContractDiscontinuationDate,'NULL'),date(EntryDate)=curdate(),ifnull(ResignDate,'NULL') "
                      "from person where WorkingNO='0003'"),
              (QList<QStringList>{{"Cid", "03", GetLangString("Male"), "1", "NULL", "NULL", "1", "NULL"}}));
    EXPECT_NE(DM->PersonCache.Get("0003"), nullptr);
}

TEST_F(DepartmentList, EmployeeDialogRefusesAnExistingNumberAndMissingEntries) {
    Open();
    SelectDept("[02]Stores");
    QStringList balloons;
    WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
        TypeInto(d->DBEdit1, "");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloons << BalloonTextOn(d->DBEdit1);
        // 0001 is already taken, but the name is still empty and that is reported first, so this
        // balloon sits on DBEdit2. Only with a name entered does the next OK get as far as the
        // duplicate number.
        TypeInto(d->DBEdit1, "0001");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloons << BalloonTextOn(d->DBEdit2);
        TypeInto(d->DBEdit2, "Dup");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloons << BalloonTextOn(d->DBEdit1);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor(NoDialog));
    EXPECT_EQ(balloons, (QStringList{GetLangString("WorkingNOEmpty"), GetLangString("NameEmpty"),
                                     GetLangString("PersonExists").replace("%s", "0001")}));
    EXPECT_EQ(Scalar("select count(*) from person"), "2");
}

// A number cannot be checked (its table renamed on the server while the dialog is open): the
// department's and the employee's dialog say why and nothing is stored.
TEST_F(DepartmentList, NumbersThatCannotBeCheckedAreRefused) {
    Open();
    // Only the fixed text before the place marker can be compared, as the rest is filled in at run
    // time. It must not be empty, because every text starts with an empty one and the checks below
    // would prove nothing.
    const QString refusal = GetLangString("CheckReadFailed").section("%s", 0, 0);
    ASSERT_FALSE(refusal.isEmpty());
    QString balloon;
    SelectDept("[01]Sales");
    WhenModal<TFrmBmwfInput>([&](TFrmBmwfInput* d) {
        TypeInto(d->DBEdit1, "09");
        // The table is away only while OK is handled. It gets its name back straight after the
        // click, so the later steps and queries find it again.
        db.exec("rename table bm to bm_kept");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        db.exec("rename table bm_kept to bm");
        balloon = BalloonTextOn(d->DBEdit1);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    TreeAction(list, list->EditDep);
    ASSERT_TRUE(WaitFor(NoDialog));
    EXPECT_TRUE(balloon.startsWith(refusal)) << balloon.toStdString();
    // The server's error quotes the table with its database in front. The dot and the closing
    // quote make sure that bm itself is meant and not a longer name.
    EXPECT_TRUE(balloon.contains(".bm'")) << balloon.toStdString();
    EXPECT_EQ(Scalar("select group_concat(DepartmentNO order by DepartmentNO) from bm"), "01,02,03");

    // Without this the department's balloon could pass for the employee's if the second dialog
    // showed none.
    balloon.clear();
    SelectDept("[02]Stores");
    WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
        TypeInto(d->DBEdit1, "0003");
        TypeInto(d->DBEdit2, "Cid");
        db.exec("rename table person to person_kept");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        db.exec("rename table person_kept to person");
        balloon = BalloonTextOn(d->DBEdit1);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor(NoDialog));
    EXPECT_TRUE(balloon.startsWith(refusal)) << balloon.toStdString();
    EXPECT_TRUE(balloon.contains(".person'")) << balloon.toStdString();
    EXPECT_EQ(Scalar("select count(*) from person"), "2");
}

// The wages are number edits: text that is no number, or a wage below 0, is refused with the
// balloon of every number edit when the edit is left and again at OK, which keeps the dialog
// open, the text as typed, until it is mended; then the wages are stored as typed.
TEST_F(DepartmentList, EmployeeWagesAreNumbersNotBelow0OrRefused) {
    Open();
    SelectDept("[02]Stores");
    using E = QLineEdit* TFrmPersonInput::*;
    // Pointers to members, because the dialog does not exist yet when the table is built. In the
    // first row 12.5.0 goes into DBEdit8, must bring up InvalidNumber, and is then replaced by
    // 12.75. The last mended values, 12.75 and 0, are the ones stored.
    const struct {
        E edit;
        const char* typed;
        const char* key;
        const char* mended;
    } cases[] = {{&TFrmPersonInput::DBEdit8, "12.5.0", "InvalidNumber", "12.75"},
                 {&TFrmPersonInput::DBEdit8, "-3", "NumberNegative", "12.75"},
                 {&TFrmPersonInput::DBEdit9, "1e", "InvalidNumber", "0"},
                 {&TFrmPersonInput::DBEdit9, "-0.5", "NumberNegative", "0"}};
    QStringList left, atOk, kept;
    QString letter;
    WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
        // The dialog's activation arrives from the window system after it is shown; a balloon
        // shown before it would be hidden by it.
        d->activateWindow();
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        // Gives late activation events time to pass before the first balloon is expected.
        QTest::qWait(50);
        TypeInto(d->DBEdit2, "Dora");
        for (const auto& c : cases) {
            QLineEdit* e = d->*c.edit;
            TypeInto(e, c.typed);
            // Tab leaves the edit, which triggers the first check. The result of the wait is not
            // tested: a missing balloon is recorded as an empty text and shows up in the
            // comparison of left with expected.
            QTest::keyClick(e, Qt::Key_Tab);
            WaitFor([&] { return !BalloonTextOn(e).isEmpty(); }, 2000);
            left << BalloonTextOn(e);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            atOk << BalloonTextOn(e);
            // If OK had closed the dialog, the word closed is recorded instead of the text, so the
            // comparison shows which case got through.
            kept << (d->isVisible() ? e->text() : QString("closed"));
            // The edit has to be valid again before the next case, or the next OK would also meet
            // the old error.
            TypeInto(e, c.mended);
        }
        // A letter is not taken: the balloon says what the text would have become.
        TypeInto(d->DBEdit9, "0x");
        // The x is refused and the 0 before it stays, so the OK that follows stores 0. An e is
        // different: it may begin an exponent, so 1e stays in the edit and is refused only on
        // leaving it.
        letter = BalloonTextOn(d->DBEdit9);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WhenModal<TFrmPersonInput>([](TFrmPersonInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
    });
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return NoDialog() && Scalar("select count(*) from person") == "3"; }));
    QStringList expected, typed;
    for (const auto& c : cases) {
        // These texts take the typed value through arg, unlike the ones above whose marker is %s
        // and is replaced by hand.
        expected << GetLangString(c.key).arg(c.typed);
        typed << c.typed;
    }
    EXPECT_EQ(letter, GetLangString("InvalidNumber").arg("0x"));
    EXPECT_EQ(left, expected);
    EXPECT_EQ(atOk, expected);
    EXPECT_EQ(kept, typed);
    // The cast to double drops trailing zeros, so the expected text does not depend on the number
    // of decimals the columns keep.
    EXPECT_EQ(Scalar("select concat(cast(RegularHourWage as double),'|',cast(OverTimeHourWage as double)) from person "
                     "where Name='Dora'"),
              "12.75|0");
}

TEST_F(DepartmentList, RootAndParentDepartmentsTakeNoEmployeesNorImport) {
    TDataExchange exchange;
    // A handler is installed so that an import that starts in spite of the refusal fails the test
    // visibly.
    exchange.ImportFromExcel = [](const QString&, QWidget*, const TFieldsEx&, const QStringList&, const QStringList&,
                                  std::vector<QVariantMap>*) { ADD_FAILURE() << "no import expected"; };
    DataExchange() = exchange;
    Open();
    ClickNode(list->TreeView1, Root());
    EXPECT_TRUE(GridNumbers().isEmpty());  // no employee is without a department
    MessageAnswerer answers;
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    // Each message is awaited before the next click, so the count tells which action raised it.
    ASSERT_TRUE(WaitFor([&] { return answers.Texts.size() == 1; }));
    QTest::mouseClick(list->btnImport, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return answers.Texts.size() == 2; }));
    // Sales has an employee of its own, but also the department Sub below it, and that is enough
    // to refuse a new employee.
    SelectDept("[01]Sales");
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return answers.Texts.size() == 3; }));
    EXPECT_EQ(answers.Texts, QStringList(3, GetLangString("plsseldep")));
}

TEST_F(DepartmentList, ImportRunsOnPersonWithTheDepartmentFixed) {
    QString table;
    TFieldsEx extra;
    QStringList keys;
    TDataExchange exchange;
    // Imports nothing and only keeps its arguments: the target table, the fields with a fixed
    // value, and the key fields.
    exchange.ImportFromExcel = [&](const QString& t, QWidget*, const TFieldsEx& e, const QStringList&,
                                   const QStringList& k, std::vector<QVariantMap>*) {
        table = t;
        extra = e;
        keys = k;
    };
    DataExchange() = exchange;
    Open();
    SelectDept("[03]Sub");
    QTest::mouseClick(list->btnImport, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !table.isEmpty(); }));
    EXPECT_EQ(table, "person");
    // Fatal, because the next lines index the first entry.
    ASSERT_EQ(extra.size(), 1);
    EXPECT_EQ(extra[0].first, "DepartmentNO");
    EXPECT_EQ(extra[0].second.toString(), "03");
    EXPECT_EQ(keys, QStringList{"WorkingNO"});
}

// The offscreen platform runs no drag of its own: the drop handler is given the node the
// operator drops the row on.
TEST_F(DepartmentList, DroppingTheEmployeeOnADepartmentMovesIt) {
    Open();
    // Sub is visited while it is still empty. A list remembered from this visit would make the
    // final check fail.
    SelectDept("[03]Sub");
    SelectDept("[02]Stores");
    ClickRow(0);
    // Looked up only after the last SelectDept, since opening a node replaces its children and
    // would leave an earlier pointer dangling.
    QTreeWidgetItem* target = NodeByText(list->TreeView1, "[03]Sub");
    ASSERT_NE(target, nullptr);
    list->TreeView1DragDrop(target);
    EXPECT_EQ(Scalar("select DepartmentNO from person where WorkingNO='0001'"), "03");
    // Stores is still the selected department, so its list has to lose the row without another
    // click in the tree.
    EXPECT_TRUE(GridNumbers().isEmpty());
    SelectDept("[03]Sub");
    EXPECT_EQ(GridNumbers(), QStringList{"0001"});
}

TEST_F(DepartmentList, DeletedEmployeeTakesItsAttachmentsAlong) {
    // Two attachments, so that removing just the first one would be noticed.
    db.exec("insert into attachments_person (WorkingNO,FileName,FileBody,FileMd5,FileSize) values "
            "('0001','a.txt',0x41,md5(0x41),1),('0001','b.txt',0x42,md5(0x42),1)");
    Open();
    SelectDept("[02]Stores");
    ClickRow(0);
    MessageAnswerer answers(QMessageBox::Yes);
    QTest::mouseClick(list->BtnDelete, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return GridNumbers().isEmpty(); }));
    EXPECT_EQ(Scalar("select count(*) from person where WorkingNO='0001'"), "0");
    EXPECT_EQ(Scalar("select count(*) from attachments_person"), "0");
    EXPECT_EQ(DM->PersonCache.Get("0001"), nullptr);
}

// The employee record cache changes only with a stored row: a write refused because another
// workstation deleted the employee meanwhile caches nothing of the dialog's values; a stored
// change is cached under its number.
TEST_F(DepartmentList, TheEmployeeCacheChangesOnlyWithAStoredRow) {
    Open();
    SelectDept("[02]Stores");
    ClickRow(0);
    WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
        TypeInto(d->DBEdit1, "0009");
        TypeInto(d->DBEdit2, "Annie");
        // The row vanishes after the new values are typed, so OK tries to write 0009 and Annie to
        // a record that no longer exists.
        db.exec("delete from person where WorkingNO='0001'");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    {
        // Lives only for this block. In the second half no message is expected, and one that came
        // up would stay open and fail the wait for NoDialog.
        MessageAnswerer answers(QMessageBox::Ok);
        QTest::mouseClick(list->BtnEdit, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return NoDialog() && !answers.Texts.isEmpty(); }));
        EXPECT_EQ(answers.Texts.value(0), GetLangString("RecordChangedElsewhere"));
    }
    EXPECT_EQ(DM->PersonCache.Get("0009"), nullptr);
    // The old entry may be gone or still there; both are accepted, as long as it does not carry
    // the name Annie from the refused dialog.
    if (const RecPerson* p = DM->PersonCache.Get("0001")) {
        EXPECT_EQ(p->Name, "Ann");
    }

    // The row is put back so that the second edit finds it. The list is not opened again, and row
    // 0 of the grid is clicked as before.
    db.exec("insert into person (WorkingNO,Name,DepartmentNO,RegularHourWage) values ('0001','Ann','02',12.5)");
    ClickRow(0);
    WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
        TypeInto(d->DBEdit2, "Annie");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(list->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor(NoDialog));
    EXPECT_EQ(Scalar("select Name from person where WorkingNO='0001'"), "Annie");
    // Fetched again after the change, so the check sees what the cache holds now and not the entry
    // from before.
    const RecPerson* stored = DM->PersonCache.Get("0001");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Name, "Annie");
}

TEST_F(DepartmentList, HiddenWagesReadAsStars) {
    // Set before the list is opened, so the columns are built with the restriction already in
    // force.
    CurrentUser.HideWage = 1;
    Open();
    SelectDept("[02]Stores");
    TDBGridH* grid = list->DBGrid1;
    // The stars do not depend on the value: the seeded regular wage is 12.5, while the overtime
    // wage was not given at all, and both cells must read the same.
    EXPECT_EQ(grid->model()->index(0, Column(grid, "RegularHourWage")).data().toString(), "*****");
    EXPECT_EQ(grid->model()->index(0, Column(grid, "OverTimeHourWage")).data().toString(), "*****");
}

} // namespace

} // namespace department_list_test
