// The supplier and customer lists driven as an operator drives them: New with the proposed
// number, the input dialog's checks, the contacts, Edit by the old number, Delete with the
// usage checks, the regions, delete-all of a region, the owner filter, masking, the pickers,
// the customer's rate and the import.

#include "ColumnWidth.h"
#include "MasterDataFixture.h"
#include "PickerTestSupport.h"
#include "TreeDragSupport.h"
#include "datamodule/DMCategory.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/TFrmDRInput.h"
#include "foundation/lists/CategoryTree.h"
#include "foundation/lists/DataExchange.h"
#include "foundation/lists/TCategorySidePanel.h"
#include "masterdata/PartnerStore.h"
#include "masterdata/TFrmPartner.h"
#include "masterdata/TFrmPartnerInput.h"
#include "platform/data/Field.h"
#include "platform/ui/BalloonTip.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <deque>

namespace partner_list_test {

namespace {

using TAnswer = std::function<void(TFrmPartnerInput&)>;

// Returns the text of the balloon tip now on screen, taken from its label named Text. With no
// balloon, a hidden one or one without that label the result is empty, so a comparison with an
// expected message fails instead of crashing.
QString BalloonOn(QWidget* AEdit) {
    QWidget* balloon = tarvik::ui::ActiveBalloonTip();
    if (!balloon || !balloon->isVisible()) return QString();
    auto* text = balloon->findChild<QLabel*>(QStringLiteral("Text"));
    return text ? text->text() : QString();
    (void)AEdit;
}

void Type(QLineEdit* AEdit, const QString& AText) {
    AEdit->setFocus();
    AEdit->selectAll();
    // Deleting the selection first matters when AText is empty: keyClicks then sends nothing and
    // the edit must still end up blank, as the test of the blank rate needs.
    QTest::keyClick(AEdit, Qt::Key_Delete);
    QTest::keyClicks(AEdit, AText);
}

// Runs the answer on the next modal dialog of class T.
template <class T>
void WhenDialog(std::function<void(T*)> answer) {
    // The timer lives on the heap because it outlasts this call: the caller starts the poll first
    // and then makes the click that opens the dialog and blocks. Every 20 ms it looks whether the
    // active modal window is a T.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) return;
        // Stopped before the answer runs, since the answer handles events itself and a further
        // tick would answer the same dialog twice.
        poll->stop();
        // deleteLater, because the timer is still inside its own timeout signal here.
        poll->deleteLater();
        answer(w);
    });
    poll->start();
}

// Types into a cell of the contacts grid: a click on the cell, the keys, Enter.
void TypeCell(TImpStringgrid* g, int ACol, int ARow, const QString& AText) {
    // Grid rows include the fixed header rows and model rows do not: with one header row, grid row
    // 1 is model row 0.
    g->scrollTo(g->model()->index(ARow - g->FixedRows(), ACol));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(ACol, ARow).center());
    // Lets the in-place editor open before it is looked for.
    QApplication::processEvents();
    ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->isVisible()) << ACol << "," << ARow;
    // The keys replace the cell's old text, as when a fitting text is typed over one that was
    // refused for its length.
    g->InplaceEditor()->selectAll();
    QTest::keyClicks(g->InplaceEditor(), AText);
    QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
}

// Clicks OK as the operator would, so the dialog's checks run. If one refuses, the dialog stays
// open and the same answer can go on: read the balloon, correct the edit and click again.
void Ok(TFrmPartnerInput& d) { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); }
void Cancel(TFrmPartnerInput& d) { QTest::mouseClick(d.BitBtn2, Qt::LeftButton); }

void FullRights() {
    // Starting from an empty record also clears restrictions an earlier test may have set, such as
    // ViewSelfSupplier. A test for a lesser operator changes the record before it opens its
    // window.
    CurrentUser = RecUSER{};
    CurrentUser.UserName = "Administrator";
    CurrentUser.GoodsInfo = CurrentUser.SupplierInfo = CurrentUser.SupplierInfoRead = 1;
    CurrentUser.CustomerInfo = CurrentUser.CustomerInfoRead = 1;
}

// Drives the supplier and customer lists and their pickers. A test queues answers, then clicks;
// each input dialog that opens takes the next answer from the queue. Database, regions and rows
// are shared by the suite, so tests use codes of their own and undo changes to the common regions.
class Partners : public mdtest::MasterDataTest {
protected:
    std::unique_ptr<TFrmPartner> list;
    // Taken from the front, one for each input dialog. An empty queue means Cancel, and that is
    // what ends the loop of New, which goes on offering another partner after a stored one.
    std::deque<TAnswer> answers;
    // Counts the input dialogs shown, including those cancelled because no answer was left.
    int dialogs = 0;

    static void SetUpTestSuite() {
        // This function hides the base's one, so it has to call it; suiteDb is null until then.
        MasterDataTest::SetUpTestSuite();
        // Regions: Head(1) with Harbour(7), North(5) and Empty(9); customers: Town(1) with Suburb(2)
        // and Village(3). The roots (1) are the account set's own, renamed as an operator renames
        // a tree node.
        suiteDb->exec(
            "update gfdw_catg set C_CATG_NAME=\"Head\" where I_CATG_ID=1;"
            "insert into gfdw_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values "
            "(5,1,\"North\",\"/1/5/\"),(7,1,\"Harbour\",\"/1/7/\"),(9,1,\"Empty\",\"/1/9/\");"
            "update cust_catg set C_CATG_NAME=\"Town\" where I_CATG_ID=1;"
            "insert into cust_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values "
            "(2,1,\"Suburb\",\"/1/2/\"),(3,1,\"Village\",\"/1/3/\")");
    }
    void SetUp() override {
        MasterDataTest::SetUp();
        FullRights();
    }
    void TearDown() override {
        // The window shows data sets of the data module, so it is destroyed before the base
        // releases that module.
        list.reset();
        // The installed function captures this fixture object, and every test gets a new one.
        TFrmPartner::OnInputShown() = {};
        DataExchange() = TDataExchange();
        CurrentUser = RecUSER{};
        MasterDataTest::TearDown();
        // Runs after the base has emptied the program path, so the settings are read again without
        // this test's temporary folder.
        LoadLocalSettings();
    }
    template <class T>
    T& Open() {
        // Installed before the window exists, so that no input dialog can open without being
        // answered.
        TFrmPartner::OnInputShown() = [this](TFrmPartnerInput& d) {
            ++dialogs;
            if (answers.empty()) return Cancel(d);
            // The answer is copied and taken off the queue before it runs: its closure stays alive
            // during the call, and a dialog opened meanwhile finds the following answer at the
            // front.
            TAnswer a = answers.front();
            answers.pop_front();
            a(d);
        };
        auto* w = new T;
        // Destroys the window opened before, if there is one. A test that must not have two alive
        // at once resets list itself first.
        list.reset(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1100, 600);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return *w;
    }
    // Finds a region by its caption; the first match wins, so captions should be unique in the
    // tree. Returns null when there is none.
    QTreeWidgetItem* Node(const QString& caption) {
        // Expanded first, because a node inside a closed branch has no rectangle on screen to
        // click or drag.
        for (int i = 0; i < list->TreeView1->topLevelItemCount(); ++i) list->expandALL(list->TreeView1->topLevelItem(i));
        for (QTreeWidgetItem* n : AllTreeNodes(list->TreeView1))
            if (n->text(0) == caption) return n;
        return nullptr;
    }
    void ClickNode(const QString& caption) {
        QTreeWidgetItem* node = Node(caption);
        ASSERT_NE(node, nullptr) << caption.toStdString();
        QTreeWidget* tree = list->TreeView1;
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }
    // Drags the region onto another with the mouse.
    void DragNode(const QString& from, const QString& onto) {
        treedrag::DragNode(list->TreeView1, Node(from), Node(onto));
    }
    // Clicks the row of the code in the grid.
    void ClickRow(const QString& code) {
        auto* ds = list->DataSource1();
        // Locate finds the record whose position gives the grid row; the click then selects it the
        // way the operator does.
        ASSERT_TRUE(ds->Locate(list->Family.KeyField, {code}));
        TDBGridH* grid = list->DBGrid1;
        const QModelIndex index = grid->model()->index(ds->RecNo() - 1, 1);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // Answers the next message boxes: a question Yes, a note OK; records their texts.
    void AnswerBoxes(int ACount) {
        // Queued with a zero delay so that it starts inside the message box's own event loop. It
        // looks up to 300 times, 10 ms apart, about three seconds in all, then gives up without an
        // error; the tests notice from the texts in boxes.
        QTimer::singleShot(0, [this, ACount] {
            for (int i = 0; i < 300; ++i) {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
                    boxes << box->text();
                    // Tries Yes, then OK, then whatever button comes first, so one helper serves
                    // both questions and notes.
                    QAbstractButton* b = box->button(QMessageBox::Yes);
                    if (!b) b = box->button(QMessageBox::Ok);
                    if (!b) b = box->buttons().value(0);
                    QTest::mouseClick(b, Qt::LeftButton);
                    // The next box appears after this one has closed, so a new poll is queued for
                    // it, with the count one lower.
                    if (ACount > 1) AnswerBoxes(ACount - 1);
                    return;
                }
                QTest::qWait(10);
            }
        });
    }
    QStringList Codes() {
        QStringList codes;
        auto* ds = list->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            codes << ds->FieldByName(list->Family.KeyField).AsString();
        }
        // Sorted, so the result does not depend on the order of the grid.
        codes.sort();
        return codes;
    }
};

TEST_F(Partners, NewProposesAfterTheLastRowAndTheFirstContactIsTheMainOne) {
    // The last number in the region is S0099, so the proposal must keep the prefix and carry over:
    // 99 + 1 gives S0100.
    db.exec("insert into gfdw (SupplierNo,CropName,I_CATG_ID) values (\"S0099\",\"Old\",5)");
    AutoSupplierNOMode = 1;
    auto& w = Open<TFrmGfdw>();
    ClickNode("North");
    QString proposed;
    answers.push_back([&](TFrmPartnerInput& d) {
        proposed = d.DBEdit1->text();
        Type(d.DBEdit2, "Bolt Works");
        EXPECT_EQ(d.edtCatg->text(), "Head - North");  // the region with its path from the root
        // Row 0 is the header, so row 1 is the first contact. Columns 0, 1, 2 and 6 hold the
        // contact, the mobile, the telephone and the city.
        d.sgContact->SetCells(0, 1, "Anna");
        d.sgContact->SetCells(1, 1, "139");
        d.sgContact->SetCells(6, 1, "Ningbo");
        // The header plus three rows. SetCells fills a cell without the typing that would add a
        // row, so row 2 is made by hand.
        d.sgContact->SetRowCount(4);
        d.sgContact->SetCells(0, 2, "Bert");
        d.sgContact->SetCells(2, 2, "0574");
        Ok(d);
    });
    QTest::mouseClick(w.BtnAdd, Qt::LeftButton);
    // The first dialog stores S0100; the second finds no answer and is cancelled.
    EXPECT_EQ(dialogs, 2);  // the New loop offers the next one until it is cancelled
    EXPECT_EQ(proposed, "S0100");
    // Owner and block were not entered in the dialog, so their values come from the save. If one
    // of the columns were null, concat would give null and the check would read "<null>".
    EXPECT_EQ(Scalar("select concat(CropName,'|',Contact,'|',Contact_Tel,'|',City,'|',I_CATG_ID,'|',Owner,'|',block) "
                     "from gfdw where SupplierNo=\"S0100\""),
              "Bolt Works|Anna|139|Ningbo|5|Administrator|0");
    // Bert alone: Anna, from the first row, is in the supplier's own row and must not be stored a
    // second time here.
    EXPECT_EQ(Scalar("select group_concat(concat(Contact,'/',Tel)) from other_contact_supplier where SupplierNO=\"S0100\""),
              "Bert/0574");
    // Both the record cache and the cached list must know the new supplier without being loaded
    // again.
    ASSERT_NE(dm->SupCache.Get("S0100"), nullptr);
    EXPECT_EQ(dm->SupCache.Get("S0100")->CropName, "Bolt Works");
    EXPECT_TRUE(dm->SupplierCDataSet.Locate("SupplierNo", {"S0100"}));
}

TEST_F(Partners, NumberChecksKeepTheDialogOpen) {
    db.exec("insert into gfdw (SupplierNo,CropName,I_CATG_ID) values (\"A0001\",\"Taken\",9)");
    // In this mode the number edit opens empty, and the test has to type one.
    AutoSupplierNOMode = -1;
    auto& w = Open<TFrmGfdw>();
    ClickNode("Empty");
    QStringList balloons;
    // Four clicks on OK show the order of the checks. No number: the number is asked for. A0001
    // without a name: the name is asked for, although the number is taken. A0001 with a name: the
    // duplicate is reported. A0002 goes through.
    answers.push_back([&](TFrmPartnerInput& d) {
        EXPECT_EQ(d.DBEdit1->text(), "");
        Ok(d);
        balloons << BalloonOn(d.DBEdit1);
        EXPECT_TRUE(d.isVisible());
        Type(d.DBEdit1, "A0001");
        Ok(d);
        balloons << BalloonOn(d.DBEdit2);
        Type(d.DBEdit2, "Second");
        Ok(d);
        balloons << BalloonOn(d.DBEdit1);
        Type(d.DBEdit1, "A0002");
        Ok(d);
    });
    QTest::mouseClick(w.BtnAdd, Qt::LeftButton);
    EXPECT_EQ(balloons, (QStringList{GetLangString("SupplierNoEmpty"), GetLangString("SupplierNameEmpty"),
                                     "The supplier number A0001 exists already."}));
    EXPECT_EQ(Scalar("select CropName from gfdw where SupplierNo=\"A0002\""), "Second");
    // The refused attempt must not have written over the supplier who holds the number.
    EXPECT_EQ(Scalar("select CropName from gfdw where SupplierNo=\"A0001\""), "Taken");
}

// The number cannot be checked (the suppliers' table renamed on the server while the dialog is
// open): the dialog stays open and says why; nothing is stored.
TEST_F(Partners, ANumberThatCannotBeCheckedKeepsTheDialogOpen) {
    AutoSupplierNOMode = -1;
    auto& w = Open<TFrmGfdw>();
    ClickNode("Empty");
    QString balloon;
    answers.push_back([&](TFrmPartnerInput& d) {
        Type(d.DBEdit1, "A0009");
        Type(d.DBEdit2, "New");
        // The table is away during this one click, so the lookup of the number fails with a
        // database error instead of finding no row. It gets its name back at once, before anything
        // else needs it.
        db.exec("rename table gfdw to gfdw_kept");
        Ok(d);
        db.exec("rename table gfdw_kept to gfdw");
        balloon = BalloonOn(d.DBEdit1);
        EXPECT_TRUE(d.isVisible());
        Cancel(d);
    });
    QTest::mouseClick(w.BtnAdd, Qt::LeftButton);
    // The rest of the message is the server's own error text, so the fixed part before the
    // placeholder is compared here and the table name in the next check.
    EXPECT_TRUE(balloon.startsWith(GetLangString("CheckReadFailed").section("%s", 0, 0))) << balloon.toStdString();
    EXPECT_TRUE(balloon.contains(".gfdw'")) << balloon.toStdString();
    EXPECT_EQ(Scalar("select count(*) from gfdw where SupplierNo=\"A0009\""), "0");
}

TEST_F(Partners, CustomerSerialCountsOnlyCodesOfTheColumnsWidth) {
    // 000017 has six characters and counts; ZX9 is shorter and is passed over. The proposal is 17
    // + 1, filled up with zeros to six places: 000018.
    db.exec("insert into customer (CustomerNO,CropName,I_CATG_ID) values (\"000017\",\"a\",3),(\"ZX9\",\"b\",3)");
    AutoCustomerNOMode = 0;
    auto& w = Open<TFrmCustomer>();
    ClickNode("Village");
    QString proposed;
    answers.push_back([&](TFrmPartnerInput& d) {
        proposed = d.DBEdit1->text();
        Cancel(d);
    });
    QTest::mouseClick(w.BtnAdd, Qt::LeftButton);
    EXPECT_EQ(proposed, "000018");
    // Proposing a number reserves nothing: after Cancel there is no row with it.
    EXPECT_EQ(Scalar("select count(*) from customer where CustomerNO=\"000018\""), "0");
}

// The contacts are typed in the dialog's grid as an operator types them: the first row is the
// partner's main contact, the rows below its further contacts. All are stored, shown again when
// the partner is edited, and the main contact is in the record cache that documents print from.
TEST_F(Partners, ContactsAreTypedStoredReadBackAndKnownToPrinting) {
    struct TCase {
        bool Customer;
        const char* Region;
        const char* Number;
        const char* Others;
    };
    // Suppliers and customers run through the same steps, each with its own region, number and
    // table of further contacts.
    const TCase cases[] = {{false, "Empty", "T0001", "other_contact_supplier"},
                           {true, "Village", "K0001", "other_contact_customer"}};
    AutoSupplierNOMode = AutoCustomerNOMode = -1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Number);
        // The two windows are of different classes; casting one to the common base lets the
        // conditional give a TFrmPartner& for both.
        TFrmPartner& w = c.Customer ? static_cast<TFrmPartner&>(Open<TFrmCustomer>()) : Open<TFrmGfdw>();
        ClickNode(c.Region);
        bool editable = false;
        answers.push_back([&](TFrmPartnerInput& d) {
            Type(d.DBEdit1, c.Number);
            Type(d.DBEdit2, "Harbour Trading");
            TImpStringgrid* g = d.sgContact;
            // Noted inside the dialog and checked after it has closed.
            editable = (g->Options() & TImpStringgrid::goEditing) != 0;
            TypeCell(g, 0, 1, "Anna");
            TypeCell(g, 1, 1, "13900");
            TypeCell(g, 2, 1, "0574-1");
            // Reaching the last row with a contact in it offers the next row.
            ASSERT_EQ(g->RowCount(), 3);
            // Row 2 was not there at first. Typing Anna into row 1 added it, which makes three
            // rows: the header, Anna and a blank one.
            TypeCell(g, 0, 2, "Bert");
            TypeCell(g, 1, 2, "13800");
            Ok(d);
        });
        QTest::mouseClick(w.BtnAdd, Qt::LeftButton);
        EXPECT_TRUE(editable);
        // SupplierNo also serves for the table of further contacts, where other statements write
        // SupplierNO: column names are matched without regard to case.
        const QString table = c.Customer ? "customer" : "gfdw", key = c.Customer ? "CustomerNO" : "SupplierNo";
        EXPECT_EQ(Scalar(QString("select concat(Contact,'|',Contact_Tel,'|',Tel) from %1 where %2=\"%3\"")
                             .arg(table, key, c.Number)),
                  "Anna|13900|0574-1");
        // The same grid column goes to different fields: column 1 is Contact_Tel for the main
        // contact and Mobile for a further one.
        EXPECT_EQ(Scalar(QString("select group_concat(concat(Contact,'/',Mobile)) from %1 where %2=\"%3\"")
                             .arg(c.Others, key, c.Number)),
                  "Bert/13800");
        // What a document's print reads for the partner.
        if (c.Customer) {
            // Fatal when the entry is missing, since the next checks read through the pointer.
            ASSERT_NE(dm->CustCache.Get(c.Number), nullptr);
            EXPECT_EQ(dm->CustCache.Get(c.Number)->Contact, "Anna");
            EXPECT_EQ(dm->CustCache.Get(c.Number)->Contact_Tel, "13900");
        } else {
            ASSERT_NE(dm->SupCache.Get(c.Number), nullptr);
            EXPECT_EQ(dm->SupCache.Get(c.Number)->Contact, "Anna");
            EXPECT_EQ(dm->SupCache.Get(c.Number)->Contact_Tel, "13900");
        }

        // Opened again: the grid shows what was typed.
        ClickRow(c.Number);
        QStringList shown;
        answers.push_back([&](TFrmPartnerInput& d) {
            // Three rows are read: Anna, Bert without a telephone (so his text ends in a slash)
            // and the blank row offered for the next contact, which gives "//".
            for (int r = 1; r < d.sgContact->RowCount(); ++r)
                shown << d.sgContact->Cells(0, r) + "/" + d.sgContact->Cells(1, r) + "/" + d.sgContact->Cells(2, r);
            Cancel(d);
        });
        w.Action_Edit->trigger();
        EXPECT_EQ(shown, (QStringList{"Anna/13900/0574-1", "Bert/13800/", "//"}));
        list.reset();
    }
}

// Every text edit of the supplier and customer dialogs takes its column's live width; a contact
// cell, or the memo typed through its button, whose column cannot hold the text is refused on OK
// with the width, the text kept; what fits is stored exactly: the partner's fields and its main
// contact (the grid's first row) in the partner's row, the second row as a further contact.
TEST_F(Partners, EditsAndContactCellsTakeTheLiveWidthsAndTextsAreStoredExactly) {
    // Holds what commonly breaks when text is pasted into statements: the place marks %1 and %5,
    // both kinds of quote, a backslash and the signs that end a statement or start a comment. It
    // must come back unchanged.
    const QString odd = QStringLiteral("%1 %5 ' \" \\ ;--");
    // The partner's columns of the main contact, in the order of the grid's columns.
    const QStringList mainFields = {"Contact", "Contact_Tel", "Tel",     "Fax",     "Address", "Street",
                                    "City",    "State",       "Country", "ZIPCode", "QQ",      "Email"};
    const QString tooLong = GetLangString("TextTooLong");
    AutoSupplierNOMode = AutoCustomerNOMode = -1;
    for (const bool customer : {false, true}) {
        SCOPED_TRACE(customer ? "customer" : "supplier");
        TFrmPartner& w = customer ? static_cast<TFrmPartner&>(Open<TFrmCustomer>()) : Open<TFrmGfdw>();
        ClickNode(customer ? "Village" : "Empty");
        // The description of the partner kind: its table, key column and contact table. It belongs
        // to the window, so it is used until list.reset() at the end of the round.
        const TPartnerFamily& family = w.Family;
        const QString number = customer ? "K0001" : "T0001";
        // Filled side by side, one entry for each refusal, and compared once after the dialogs
        // have closed.
        QStringList refusals, expected;
        answers.push_back([&](TFrmPartnerInput& d) {
            const std::pair<QLineEdit*, QString> edits[] = {
                {d.DBEdit1, family.KeyField},          {d.DBEdit2, "CropName"}, {d.edtBank, "BankOfDeposit"},
                {d.edtAccount, "AccountNo"},           {d.edtTaxNo, "TaxNo"},   {d.edtWeb, "web"},
                {d.edtMemo, "Memo"}};
            for (const auto& [edit, field] : edits) {
                // Checked while the edit is still untouched, before a text is typed into it.
                mdwidth::ExpectTakesItsWidth(db, edit, family.Table, field);
                // The key edit gets a plain number, because the rows are looked up by it
                // afterwards.
                Type(edit, edit == d.DBEdit1 ? number : odd);
            }
            TImpStringgrid* g = d.sgContact;
            for (int row : {1, 2}) {
                for (int col = 0; col < ContactColumns().size(); ++col) {
                    // The width depends on the row: row 1 is stored in the partner's own columns,
                    // row 2 in the contact table, and the two need not be equally wide.
                    const int width = row == 1 ? mdwidth::ColumnWidth(db, family.Table, mainFields[col])
                                               : mdwidth::ColumnWidth(db, family.ContactTable, ContactColumns()[col]);
                    SCOPED_TRACE(QString("%1,%2").arg(QString::number(col), QString::number(row)).toStdString());
                    ASSERT_GT(width, 0);
                    // One character more than fits, the shortest text that must be refused: for a
                    // width of 20 that is 21 characters.
                    const QString long_(width + 1, QLatin1Char('c'));
                    TypeCell(g, col, row, long_);
                    Ok(d);
                    refusals << BalloonOn(g);
                    expected << FormatLangText(tooLong, {width});
                    EXPECT_TRUE(d.isVisible());
                    EXPECT_EQ(g->Cells(col, row), long_);
                    // The refusal must also leave the grid on the cell that is at fault.
                    EXPECT_EQ(std::make_pair(g->Col(), g->Row()), std::make_pair(col, row));
                    // The cell gets a text that fits before the next one is tried; otherwise the
                    // next OK would be refused for this cell again.
                    TypeCell(g, col, row, odd);
                }
            }
            // The memo through its button: the several-line input refuses what its column cannot hold.
            const int memo = mdwidth::ColumnWidth(db, family.Table, "Memo");
            // Set up before the click on the memo button, which returns only when the memo dialog
            // has closed. Inside, the first OK is refused and the second, with the odd text,
            // closes it.
            mdtest::WhenModalNamed("FrmInputQuery", [&](QWidget* q) {
                auto* m = q->findChild<QPlainTextEdit*>("Memo1");
                m->setFocus();
                m->selectAll();
                QTest::keyClicks(m, QString(memo + 1, QLatin1Char('m')));
                QTest::mouseClick(q->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
                refusals << BalloonOn(m);
                expected << FormatLangText(tooLong, {memo});
                EXPECT_TRUE(q->isVisible());
                m->selectAll();
                QTest::keyClick(m, Qt::Key_Delete);
                QTest::keyClicks(m, odd);
                QTest::mouseClick(q->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
            });
            QTest::mouseClick(d.btnMemo, Qt::LeftButton);
            EXPECT_EQ(d.edtMemo->text(), odd);
            Ok(d);
        });
        // The next partner of the New loop: a name of blanks only names nobody and is refused; the
        // blanks around a name and a contact and texts of blanks only are stored as typed. A row
        // of blank cells below the main contact is no further contact.
        const QString second = customer ? "K0002" : "T0002";
        // Blanks at both ends and two in the middle, so that trimming or joining blanks would show
        // in the stored text.
        const QString padded = QStringLiteral("  Ann  Lee ");
        const QString blanks = QStringLiteral("   ");
        // Queued before the click on New, because both dialogs run within that one click. A third
        // one finds no answer and is cancelled.
        answers.push_back([&](TFrmPartnerInput& d) {
            Type(d.DBEdit1, second);
            Type(d.DBEdit2, blanks);
            Ok(d);
            refusals << BalloonOn(d.DBEdit2);
            expected << GetLangString(family.NameEmpty);
            EXPECT_TRUE(d.isVisible());
            Type(d.DBEdit2, padded);
            for (QLineEdit* e : {d.edtBank, d.edtAccount, d.edtTaxNo, d.edtWeb, d.edtMemo}) Type(e, blanks);
            // Row 1 gets the padded text in its cells and row 2 blanks. Row 2 thus has been typed
            // into and still must not be stored as a contact.
            for (int row : {1, 2})
                for (int col = 0; col < ContactColumns().size(); ++col)
                    TypeCell(d.sgContact, col, row, row == 1 ? padded : blanks);
            Ok(d);
        });
        QTest::mouseClick(w.BtnAdd, Qt::LeftButton);
        EXPECT_EQ(refusals, expected);
        QStringList partnerFields = {"CropName", "BankOfDeposit", "AccountNo", "TaxNo", "web", "Memo"};
        partnerFields << mainFields;
        // One row is expected, with the odd text in all 18 columns: six of the partner and twelve
        // of its main contact.
        EXPECT_EQ(db.rows(QString("select %1 from %2 where %3=\"%4\"")
                              .arg(partnerFields.join(','), family.Table, family.KeyField, number)),
                  (QList<QStringList>{QStringList(QList<QString>(partnerFields.size(), odd))}));
        EXPECT_EQ(db.rows(QString("select %1 from %2 where %3=\"%4\"")
                              .arg(ContactColumns().join(','), family.ContactTable, family.KeyField, number)),
                  (QList<QStringList>{QStringList(QList<QString>(ContactColumns().size(), odd))}));
        // Follows the order of partnerFields: the padded name, five fields of blanks, then the
        // twelve main contact columns with the padded text.
        QStringList secondRow = {padded, blanks, blanks, blanks, blanks, blanks};
        secondRow << QStringList(QList<QString>(mainFields.size(), padded));
        EXPECT_EQ(db.rows(QString("select %1 from %2 where %3=\"%4\"")
                              .arg(partnerFields.join(','), family.Table, family.KeyField, second)),
                  (QList<QStringList>{secondRow}));
        EXPECT_EQ(Scalar(QString("select count(*) from %1 where %2=\"%3\"").arg(family.ContactTable, family.KeyField, second)),
                  "0");
        list.reset();
    }
}

TEST_F(Partners, EditKeysByTheOldNumberAndAnEmptyGridDeletesEveryFurtherContact) {
    // The main contact is null while two further contacts are stored, a state in which the dialog
    // has to fill its first row from somewhere else.
    db.exec("insert into gfdw (SupplierNo,CropName,I_CATG_ID,Contact) values (\"B0001\",\"Edit me\",9,null);"
            "insert into other_contact_supplier (SupplierNO,Contact) values (\"B0001\",\"First\"),(\"B0001\",\"Second\")");
    auto& w = Open<TFrmGfdw>();
    ClickRow("B0001");
    // The main contact was empty: the first further contact is promoted and no longer stored
    // as a further one.
    answers.push_back([&](TFrmPartnerInput& d) {
        EXPECT_EQ(d.windowTitle(), "Supplier - Modify");
        EXPECT_EQ(d.sgContact->Cells(0, 1), "First");
        EXPECT_EQ(d.sgContact->Cells(0, 2), "Second");
        Type(d.DBEdit1, "B0002");
        Ok(d);
    });
    // ClickRow has made the row current, so the double click on the current cell opens this
    // supplier.
    QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                       w.DBGrid1->visualRect(w.DBGrid1->currentIndex()).center());
    // Looked up by the name, since the number is what changes. If the save searched by the new
    // number, it would find no row to update.
    EXPECT_EQ(Scalar("select concat(SupplierNo,'|',Contact) from gfdw where CropName=\"Edit me\""), "B0002|First");
    EXPECT_EQ(Scalar("select group_concat(Contact) from other_contact_supplier where SupplierNO=\"B0002\""), "Second");
    // The cache is keyed by number, so the entry under the old one has to go as well.
    EXPECT_EQ(dm->SupCache.Get("B0001"), nullptr);
    EXPECT_NE(dm->SupCache.Get("B0002"), nullptr);
    ClickRow("B0002");
    answers.push_back([&](TFrmPartnerInput& d) {
        // Emptied from row 1 on, the main contact included; row 0 is the header and stays.
        for (int r = 1; r < d.sgContact->RowCount(); ++r)
            for (int c = 0; c < d.sgContact->ColCount(); ++c) d.sgContact->SetCells(c, r, "");
        Ok(d);
    });
    w.Action_Edit->trigger();
    EXPECT_EQ(Scalar("select count(*) from other_contact_supplier where SupplierNO=\"B0002\""), "0");
    // A cleared main contact is stored as null, not as an empty text.
    EXPECT_EQ(Scalar("select Contact from gfdw where SupplierNo=\"B0002\""), "<null>");
}

// A new number takes the further contacts and the attachment rows with it, in the write of
// the row: a write that the database refuses (the row deleted meanwhile on another workstation)
// moves nothing and leaves the record cache as stored; a number given later inherits nothing.
TEST_F(Partners, RenumberingCarriesContactsAndAttachmentsAndARefusedWriteChangesNoCache) {
    // One supplier with a main contact, one further contact and one attachment: three tables that
    // hold the number and must change together.
    db.exec("insert into gfdw (SupplierNo,CropName,I_CATG_ID,Contact) values (\"B0011\",\"Renumber me\",9,\"Main\");"
            "insert into other_contact_supplier (SupplierNO,Contact) values (\"B0011\",\"Carried\");"
            "insert into attachments_supplier (SupplierNo,FileName) values (\"B0011\",\"terms.txt\")");
    auto& w = Open<TFrmGfdw>();
    ClickRow("B0011");
    answers.push_back([&](TFrmPartnerInput& d) {
        Type(d.DBEdit1, "B0012");
        // Another workstation deletes the supplier while the dialog is open.
        db.exec("delete from gfdw where SupplierNo=\"B0011\"");
        Ok(d);
    });
    w.Action_Edit->trigger();
    EXPECT_TRUE(ui.Messages.contains(GetLangString("RecordChangedElsewhere"))) << ui.Messages.join('|').toStdString();
    // The contact and the attachment still carry the old number. Had they been moved ahead of the
    // supplier's row, they would now belong to B0012, which was never stored.
    EXPECT_EQ(Scalar("select group_concat(SupplierNO) from other_contact_supplier where Contact=\"Carried\""), "B0011");
    EXPECT_EQ(Scalar("select group_concat(SupplierNo) from attachments_supplier where FileName=\"terms.txt\""), "B0011");
    EXPECT_EQ(dm->SupCache.Get("B0012"), nullptr) << "no record cached that was never stored";

    // Stored again, the renumbering goes through with its companions.
    db.exec("insert into gfdw (SupplierNo,CropName,I_CATG_ID,Contact) values (\"B0011\",\"Renumber me\",9,\"Main\")");
    // The list has not been opened again: the row outlived the refused write and can be edited a
    // second time.
    ClickRow("B0011");
    answers.push_back([&](TFrmPartnerInput& d) {
        // Row 2, because the main contact takes row 1.
        EXPECT_EQ(d.sgContact->Cells(0, 2), "Carried");
        Type(d.DBEdit1, "B0012");
        Ok(d);
    });
    w.Action_Edit->trigger();
    EXPECT_EQ(Scalar("select SupplierNo from gfdw where CropName=\"Renumber me\""), "B0012");
    EXPECT_EQ(Scalar("select group_concat(SupplierNO) from other_contact_supplier where Contact=\"Carried\""), "B0012");
    EXPECT_EQ(Scalar("select group_concat(SupplierNo) from attachments_supplier where FileName=\"terms.txt\""), "B0012");
    EXPECT_EQ(dm->SupCache.Get("B0011"), nullptr);
    EXPECT_NE(dm->SupCache.Get("B0012"), nullptr);
}

TEST_F(Partners, DeleteIsRefusedWhileAPartnerIsNamedAndTakesItsCompanionsOtherwise) {
    // C0001 is named by a goods item and so cannot go. C0002 is not, but has a contact and an
    // attachment that must disappear with it.
    db.exec("insert into gfdw (SupplierNo,CropName,I_CATG_ID) values (\"C0001\",\"Used\",9),(\"C0002\",\"Free\",9);"
            "insert into wz (PartNumber,Name,SupplierNO) values (\"GC1\",\"bolt\",\"C0001\");"
            "insert into other_contact_supplier (SupplierNO,Contact) values (\"C0002\",\"x\");"
            "insert into attachments_supplier (SupplierNo,FileName,FileBody) values (\"C0002\",\"a.txt\",\"a\")");
    auto& w = Open<TFrmGfdw>();
    ClickRow("C0001");
    // Two boxes are expected: the question whether to delete, then the note that says why not.
    AnswerBoxes(2);
    QTest::mouseClick(w.BtnDelete, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], "This record is used in goods; it cannot be deleted.");
    EXPECT_EQ(Scalar("select count(*) from gfdw where SupplierNo=\"C0001\""), "1");
    EXPECT_TRUE(w.DataSource1()->Locate("SupplierNo", {"C0001"}));
    w.PostRecord();  // nothing pending: the refused row stays
    EXPECT_TRUE(w.DataSource1()->Locate("SupplierNo", {"C0001"}));
    ClickRow("C0002");
    // One box this time, as nothing uses C0002.
    AnswerNextBox(QMessageBox::Yes);
    QTest::mouseClick(w.BtnDelete, Qt::LeftButton);
    EXPECT_EQ(Scalar("select count(*) from gfdw where SupplierNo=\"C0002\""), "0");
    EXPECT_EQ(Scalar("select count(*) from other_contact_supplier where SupplierNO=\"C0002\""), "0");
    EXPECT_EQ(Scalar("select count(*) from attachments_supplier where SupplierNo=\"C0002\""), "0");
    EXPECT_EQ(dm->SupCache.Get("C0002"), nullptr);
}

TEST_F(Partners, ACustomerWithPricesIsNotDeleted) {
    // The price row alone makes the customer count as used; no goods item GX is inserted.
    db.exec("insert into customer (CustomerNO,CropName,I_CATG_ID) values (\"C1\",\"Priced\",3);"
            "insert into cus_wz (CustomerNO,PartNumber) values (\"C1\",\"GX\")");
    auto& w = Open<TFrmCustomer>();
    ClickRow("C1");
    AnswerBoxes(2);
    QTest::mouseClick(w.BtnDelete, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], "This record is used in customer prices; it cannot be deleted.");
    EXPECT_EQ(Scalar("select count(*) from customer where CustomerNO=\"C1\""), "1");
}

TEST_F(Partners, RegionsAreDeletedOnlyWhenEmptyAndMoveWithTheirPaths) {
    db.exec("insert into gfdw (SupplierNo,CropName,I_CATG_ID) values (\"D0001\",\"In north\",5)");
    auto& w = Open<TFrmGfdw>();
    // Answers two boxes, the question and the expected refusal. The texts add up in boxes, so it
    // is cleared before the next comparison.
    const auto deleteNode = [&](const QString& caption) {
        ClickNode(caption);
        AnswerBoxes(2);
        w.ActionDeleteNode->trigger();
    };
    deleteNode("North");
    EXPECT_EQ(boxes, (QStringList{GetLangString("SureDelete"), GetLangString("AreaCannnotBeDeleteForSupplier")}));
    // A region with sub-regions offers no delete; one whose sub-region another workstation
    // added since the tree was read is refused by the database's rows.
    ClickNode("Head");
    EXPECT_FALSE(w.ActionDeleteNode->isEnabled());
    ClickNode("North");
    // Added behind the open tree's back: North still looks childless there and its delete stays
    // enabled, so the refusal has to come from a look at the database.
    db.exec("insert into gfdw_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (30,5,\"Late\",\"/1/5/30/\")");
    boxes.clear();
    AnswerBoxes(2);
    w.ActionDeleteNode->trigger();
    EXPECT_EQ(boxes, (QStringList{GetLangString("SureDelete"), GetLangString("HasChildClass")}));
    db.exec("delete from gfdw_catg where I_CATG_ID=30");
    // The roots and regions other tests rely on are still there after the refused deletes.
    EXPECT_EQ(Scalar("select count(*) from gfdw_catg where I_CATG_ID in (1,5,9)"), "3");
    // Harbour(7) dragged onto North(5) with the mouse.
    DragNode("Harbour", "North");
    // The new path is that of the new parent with the region's own id added: /1/5/ and 7 give
    // /1/5/7/.
    EXPECT_EQ(Scalar("select concat(I_CATG_PID,'|',C_CATG_PATH) from gfdw_catg where I_CATG_ID=7"), "5|/1/5/7/");
    // The cached region must follow the move too, not just the stored row.
    TCatg* cached = getCatg(*CatgCacheOf(*dm, "gfdw_catg"), "7");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->FPath, "/1/5/7/");
    EXPECT_EQ(cached->FPid, "5");
    EXPECT_EQ(Node("Harbour")->parent(), Node("North"));
    // Put back for the other tests of the suite.
    db.exec("update gfdw_catg set I_CATG_PID=1,C_CATG_PATH=\"/1/7/\" where I_CATG_ID=7");
}

TEST_F(Partners, DeleteAllOfARegionIsRefusedWhileOnePartnerIsInUse) {
    // E2 is named by a quotation and E1 by nothing. One partner in use is enough to stop the
    // delete for the whole region.
    db.exec("insert into cust_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (8,1,\"Zone\",\"/1/8/\");"
            "insert into customer (CustomerNO,CropName,I_CATG_ID) values (\"E1\",\"a\",8),(\"E2\",\"b\",8);"
            "insert into other_contact_customer (CustomerNO,Contact) values (\"E1\",\"c\");"
            "insert into quotationhz (VoucherNO,CustomerNO) values (\"Q-E2\",\"E2\")");
    auto& w = Open<TFrmCustomer>();
    ClickNode("Zone");
    EXPECT_TRUE(w.ActionDeleteAll->isEnabled());
    AnswerBoxes(2);
    w.ActionDeleteAll->trigger();
    ASSERT_EQ(boxes.size(), 2);
    // With several partners at stake, the note starts with the number of the one that is in use.
    EXPECT_EQ(boxes[1], "'E2'This record is used in sales quotation; it cannot be deleted.");
    // Both are still there: E1, which could have been deleted, was not taken on the way.
    EXPECT_EQ(Scalar("select count(*) from customer where I_CATG_ID=8"), "2");
    db.exec("delete from quotationhz where VoucherNO=\"Q-E2\"");
    AnswerNextBox(QMessageBox::Yes);
    w.ActionDeleteAll->trigger();
    EXPECT_EQ(Scalar("select count(*) from customer where I_CATG_ID=8"), "0");
    EXPECT_EQ(Scalar("select count(*) from other_contact_customer where CustomerNO=\"E1\""), "0");
    EXPECT_FALSE(w.DataSource1()->Locate("CustomerNO", {"E1"}));
}

// Who may do what: the list's write right for every change (new, delete, import, a region's
// name), the goods right besides for new and deleted regions, the Administrator for
// delete-all; the dialog's OK only with the write right.
TEST_F(Partners, OperatorProfiles) {
    // The first columns are the rights given, the bool columns the outcome expected. The two clerk
    // rows differ in the goods right alone, which shows what hangs on it: new and deleted regions.
    const struct {
        const char* name;
        quint8 write, read, goods;
        bool newOk, okEnabled, changes, regionNew, deleteAll;
    } table[] = {
        {"Administrator", 1, 1, 1, true, true, true, true, true},
        {"clerk", 1, 0, 1, true, true, true, true, false},
        {"clerk", 1, 0, 0, true, true, true, false, false},
        {"reader", 0, 1, 1, false, false, false, false, false},
    };
    const QString noRight = GetLangString("NoRightPlsContactAdmin");
    bool imported = false;
    DataExchange().ImportFromExcel = [&](const QString&, QWidget*, const TFieldsEx&, const QStringList&,
                                         const QStringList&, std::vector<QVariantMap>*) { imported = true; };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        CurrentUser = RecUSER{};
        CurrentUser.UserName = row.name;
        CurrentUser.SupplierInfo = row.write;
        CurrentUser.SupplierInfoRead = row.read;
        CurrentUser.GoodsInfo = row.goods;
        // Made anew for each operator, because some of them delete these rows and others are
        // refused; the end of the round removes what is left.
        db.exec("insert into gfdw (SupplierNo,CropName,I_CATG_ID) values (\"Z0001\",\"Spare\",9);"
                "insert into gfdw_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) "
                "values (40,1,\"Spare\",\"/1/40/\")");
        boxes.clear();
        dialogs = 0;
        auto& w = Open<TFrmGfdw>();
        ClickNode("Empty");
        bool okEnabled = false;
        answers.push_back([&](TFrmPartnerInput& d) {
            okEnabled = d.BitBtn1->isEnabled();
            Cancel(d);
        });
        // Armed only where a refusal is expected, so that no poll is left waiting for a box that
        // will not come.
        if (!row.newOk) AnswerNextBox(QMessageBox::Ok);
        QTest::mouseClick(w.BtnAdd, Qt::LeftButton);
        // The answer cancels the dialog, so the loop of New ends after the first one: one dialog
        // with the right, none without.
        EXPECT_EQ(dialogs == 1, row.newOk);
        if (row.newOk) EXPECT_EQ(okEnabled, row.okEnabled);
        else EXPECT_EQ(boxes.value(0), noRight);
        // A refused operator saw no dialog, so the answer is still queued and would go to a later
        // one.
        answers.clear();
        // Delete: asked first, then refused or done.
        ClickRow("Z0001");
        boxes.clear();
        AnswerBoxes(1);
        QTest::mouseClick(w.BtnDelete, Qt::LeftButton);
        EXPECT_EQ(boxes.value(0), row.changes ? GetLangString("SureDelete") : noRight);
        // Checked on the server as well: the question alone does not prove that the row went, nor
        // the refusal that it stayed.
        EXPECT_EQ(Scalar("select count(*) from gfdw where SupplierNo=\"Z0001\""), row.changes ? "0" : "1");
        // Import.
        ClickNode("Empty");
        imported = false;
        boxes.clear();
        if (!row.changes) AnswerNextBox(QMessageBox::Ok);
        QTest::mouseClick(w.btnImport, Qt::LeftButton);
        EXPECT_EQ(imported, row.changes);
        if (!row.changes) {
            EXPECT_EQ(boxes.value(0), noRight);
        }
        // A region's name: the editor opens on it, or the refusal shows.
        ClickNode("Spare");
        boxes.clear();
        if (!row.changes) AnswerNextBox(QMessageBox::Ok);
        w.M1->trigger();
        QLineEdit* editor = nullptr;
        // The tree puts its name editor into the viewport as a line edit; a visible one means that
        // the region's name is open for change.
        for (QLineEdit* e : w.TreeView1->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        EXPECT_EQ(editor != nullptr, row.changes);
        // Escape leaves the name as it was, so the next step still finds the region under Spare.
        if (editor) QTest::keyClick(editor, Qt::Key_Escape);
        else EXPECT_EQ(boxes.value(0), noRight);
        // Deleting a region needs the goods right besides.
        ClickNode("Spare");
        boxes.clear();
        AnswerBoxes(1);
        w.ActionDeleteNode->trigger();
        EXPECT_EQ(boxes.value(0), row.regionNew ? GetLangString("SureDelete") : noRight);
        EXPECT_EQ(Scalar("select count(*) from gfdw_catg where I_CATG_ID=40"), row.regionNew ? "0" : "1");
        // A new region.
        ClickNode("Empty");
        // The test does not know which id a new region will get, so it compares the number of
        // regions before and after.
        const QString before = Scalar("select count(*) from gfdw_catg");
        boxes.clear();
        if (!row.regionNew) AnswerNextBox(QMessageBox::Ok);
        w.ActionNewSubNode->trigger();
        EXPECT_EQ(Scalar("select count(*) from gfdw_catg") != before, row.regionNew);
        if (!row.regionNew) {
            EXPECT_EQ(boxes.value(0), noRight);
        }
        // Brings the enabled state of the actions up to date for the region now selected, before
        // it is read.
        w.UpdateNodeActions();
        EXPECT_EQ(w.ActionDeleteAll->isEnabled(), row.deleteAll);
        list.reset();
        // Removes region 40 and those the round added, and keeps the suite's own, whose ids end at
        // 9.
        db.exec("delete from gfdw_catg where I_CATG_ID>9; delete from gfdw where SupplierNo=\"Z0001\"");
    }
}

TEST_F(Partners, OwnOnlyOperatorsSeeTheirOwnSuppliersAlsoInThePicker) {
    // Two suppliers in the same region that differ in their owner, so the owner filter is what
    // separates them.
    db.exec("insert into gfdw (SupplierNo,CropName,I_CATG_ID,Owner) values (\"F0001\",\"Mine\",9,\"clerk\"),"
            "(\"F0002\",\"Theirs\",9,\"other\")");
    CurrentUser.UserName = "clerk";
    CurrentUser.ViewSelfSupplier = 1;
    Open<TFrmGfdw>();
    // Asks for single codes rather than the whole list, because suppliers of other tests may be in
    // the table too.
    EXPECT_TRUE(Codes().contains("F0001"));
    EXPECT_FALSE(Codes().contains("F0002"));
    list.reset();
    auto& picker = Open<TFrmGetGfdw>();
    EXPECT_TRUE(Codes().contains("F0001"));
    EXPECT_FALSE(Codes().contains("F0002"));
    ClickRow("F0001");
    QTest::keyClick(picker.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    // The caller of a picker reads the choice from the current record, so the cursor must still
    // stand on it after the dialog has been accepted.
    EXPECT_EQ(picker.DataSource1()->FieldByName("SupplierNo").AsString(), "F0001");
    EXPECT_EQ(picker.DataSource1()->FieldByName("CropName").AsString(), "Mine");
}

TEST_F(Partners, WithoutThePartnerRightsThePickerShowsOnlyNumberAndName) {
    db.exec("insert into customer (CustomerNO,CropName,I_CATG_ID,Tel,DR) values (\"G1\",\"Masked\",3,\"555\",90)");
    // An empty record gives no partner rights at all; the name is set afterwards.
    CurrentUser = RecUSER{};
    CurrentUser.UserName = "seller";
    auto& picker = Open<TFrmGetCustomer>();
    ASSERT_TRUE(picker.DataSource1()->Locate("CustomerNO", {"G1"}));
    auto* ds = picker.DataSource1();
    EXPECT_EQ(ds->FieldByName("CustomerNO").DisplayText(), "G1");
    EXPECT_EQ(ds->FieldByName("CropName").DisplayText(), "Masked");
    // The mask is checked on the display text. Tel and DR hold real values in this row, 555 and
    // 90, and must be covered as well as the owner and the date.
    for (const char* field : {"Tel", "DR", "Owner", "RegistDate"})
        EXPECT_EQ(ds->FieldByName(field).DisplayText(), "***") << field;
    EXPECT_TRUE(picker.IsMaskedField(ds->FieldByName("Tel")));
}

// The picker of a family whose list is open reads rows of its own: the list's rows stay.
TEST_F(Partners, APickerBesideTheOpenListReadsItsOwnRows) {
    db.exec("insert into gfdw (SupplierNo,CropName,I_CATG_ID) values (\"H0001\",\"Beside\",9)");
    Open<TFrmGfdw>();
    // Built here and not through Open, which would destroy the list that has to stay open beside
    // it.
    TFrmGetGfdw picker;
    // With the list open, the picker must work on its own query, so that searching or moving in it
    // does not disturb the list.
    EXPECT_EQ(picker.DataSource1(), &picker.Query1);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_TRUE(picker.DataSource1()->Locate("SupplierNo", {"H0001"}));
    QTest::mouseClick(picker.btnSelect, Qt::LeftButton);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST_F(Partners, TheCustomersRateFollowsTheDiscountSwitch) {
    db.exec("insert into customer (CustomerNO,CropName,I_CATG_ID,DR) values (\"K1\",\"Rated\",3,0),(\"K2\",\"Kept\",3,85)");
    // Discounts of 10 and 20 percent leave 100 × 0.9 × 0.8 = 72. With the switch on, the edit
    // shows the part taken off, 100 - 72 = 28, while the stored rate is 72 in both cases.
    const struct {
        bool bdrat;
        const char* shown;
        const char* stored;
    } table[] = {{false, "72.00", "72.00000000"}, {true, "28.00", "72.00000000"}};
    for (const auto& row : table) {
        bdrat = row.bdrat;
        auto& w = Open<TFrmCustomer>();
        ClickRow("K1");
        QString shown;
        answers.push_back([&](TFrmPartnerInput& d) {
            // Prepared before the button is clicked, because the discount dialog is modal and the
            // click waits for it.
            WhenDialog<TFrmDRInput>([](TFrmDRInput* dr) {
                dr->sgDR->SetCells(0, 1, "-10");
                dr->sgDR->SetCells(1, 1, "-20");
                QTest::mouseClick(dr->BitBtn1, Qt::LeftButton);
            });
            QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
            shown = d.edtDR->text();
            Ok(d);
        });
        w.Action_Edit->trigger();
        EXPECT_EQ(shown, row.shown);
        // The second round starts from a stored 72 and ends at 72 again, so the steps are applied
        // to 100 and not to the rate already there.
        EXPECT_EQ(Scalar("select DR from customer where CustomerNO=\"K1\""), row.stored);
        // Each step is written with a blank in front, so the text begins with one.
        EXPECT_EQ(Scalar("select DRDesc from customer where CustomerNO=\"K1\""), " -10% -20%");
        list.reset();
    }
    // The switch is a global variable and is on after the last round; K2's rate is to be shown as
    // stored.
    bdrat = false;
    auto& w = Open<TFrmCustomer>();
    ClickRow("K2");
    // The rate edit is a number edit: what is no number, or a rate below 0, is refused at OK
    // with the balloon of every number edit, the text kept; blank keeps the stored rate.
    const struct {
        const char* typed;
        const char* key;
    } refused[] = {{"1.2.3", "InvalidNumber"}, {"-5", "NumberNegative"}, {"8.5.", "InvalidNumber"}};
    QStringList balloons;
    answers.push_back([&](TFrmPartnerInput& d) {
        EXPECT_EQ(d.edtDR->text(), "85.00");
        // The three refusals happen in one open dialog; each text is typed over the one before.
        for (const auto& r : refused) {
            Type(d.edtDR, r.typed);
            Ok(d);
            balloons << BalloonOn(d.edtDR);
            EXPECT_TRUE(d.isVisible()) << r.typed;
            EXPECT_EQ(d.edtDR->text(), r.typed);
        }
        // A blank edit is accepted, and the 85 read at the end shows that it does not turn into a
        // rate of 0.
        Type(d.edtDR, "");
        Ok(d);
    });
    w.Action_Edit->trigger();
    QStringList expected;
    // The messages have a place for the refused text, which is filled in the same order as the
    // entries were typed.
    for (const auto& r : refused) expected << GetLangString(r.key).arg(r.typed);
    EXPECT_EQ(balloons, expected);
    EXPECT_EQ(Scalar("select DR from customer where CustomerNO=\"K2\""), "85.00000000");
}

// The import wizard is answered by a recorder: what the list hands it, and the rows it
// "imported" joining the cached set.
TEST_F(Partners, ImportHandsTheFixedColumnsAndMergesTheImportedRows) {
    db.exec("insert into gfdw (SupplierNo,CropName,I_CATG_ID) values (\"M0001\",\"Before\",9)");
    QString table;
    TFieldsEx extra;
    QStringList excluded, keys;
    DataExchange().ImportFromExcel = [&](const QString& ATable, QWidget*, const TFieldsEx& AExtra,
                                         const QStringList& ANotImported, const QStringList& AKeyFields,
                                         std::vector<QVariantMap>* AReceived) {
        table = ATable;
        extra = AExtra;
        excluded = ANotImported;
        keys = AKeyFields;
        // Stands in for the wizard's own writing: one supplier changed and one added on the
        // server, without the list's knowledge.
        db.exec("update gfdw set CropName=\"After\" where SupplierNo=\"M0001\";"
                "insert into gfdw (SupplierNo,CropName,I_CATG_ID) values (\"M0002\",\"New\",9)");
        // Just the keys are reported back, so the list has to read the other columns of these rows
        // from the database.
        AReceived->push_back({{"SupplierNo", "M0001"}});
        AReceived->push_back({{"SupplierNo", "M0002"}});
    };
    auto& w = Open<TFrmGfdw>();
    ASSERT_FALSE(w.btnImport->isHidden());
    ClickNode("Empty");
    // Counted after the list has loaded, so the difference comes from the import alone.
    const int rows = dm->SupplierCDataSet.RecordCount();
    QTest::mouseClick(w.btnImport, Qt::LeftButton);
    EXPECT_EQ(table, "gfdw");
    ASSERT_EQ(extra.size(), 3);
    EXPECT_EQ(extra[0].first, "I_CATG_ID");
    // The region chosen in the tree, Empty with id 9, becomes the region of the imported
    // suppliers.
    EXPECT_EQ(extra[0].second.toString(), "9");
    EXPECT_EQ(extra[1].first, "RegistDate");
    EXPECT_EQ(extra[2].first, "Owner");
    EXPECT_EQ(extra[2].second.toString(), "Administrator");
    // The fields the list fills in itself are at the same time barred from the import, so a column
    // of the sheet cannot override them.
    EXPECT_EQ(excluded, (QStringList{"I_CATG_ID", "RegistDate", "Owner"}));
    EXPECT_EQ(keys, QStringList{"SupplierNo"});
    // Two rows were reported but the set grows by one: M0001 is replaced in place and M0002 is
    // added.
    EXPECT_EQ(dm->SupplierCDataSet.RecordCount(), rows + 1);
    ASSERT_TRUE(dm->SupplierCDataSet.Locate("SupplierNo", {"M0001"}));
    EXPECT_EQ(dm->SupplierCDataSet.FieldByName("CropName").AsString(), "After");
    ASSERT_NE(dm->SupCache.Get("M0002"), nullptr);
    EXPECT_EQ(dm->SupCache.Get("M0001")->CropName, "After");
}

// Every usage check is one probe of an index on the partner column; an account set made
// before those indexes gets them at connect.
TEST_F(Partners, UsageChecksProbeAnIndexAlsoOnOlderAccountSets) {
    // Puts the account set into the state of one made without these two indexes.
    db.exec("alter table rkdhz drop index SupplierNO; alter table quotationhz drop index CustomerNo");
    AddPartnerUsageIndexes(*dm);
    AddPartnerUsageIndexes(*dm);  // a second workstation finds them there
    for (const TPartnerFamily* family : {&SupplierFamily(), &CustomerFamily()})
        for (const TPartnerUsage& usage : family->Usage) {
            // Asks the server how it would run the lookup. The type "ref" means that the rows are
            // found through an index by equal value; a scan of the whole table would be "ALL" and
            // get slower as the vouchers grow.
            const auto plan = dm->DataFrom(QString("explain select 1 from %1 where %2=\"X1\" limit 1")
                                               .arg(usage.Table, family->KeyField));
            EXPECT_EQ(plan->FieldByName("type").AsString(), "ref") << usage.Table.toStdString();
            EXPECT_FALSE(plan->FieldByName("key").AsString().isEmpty()) << usage.Table.toStdString();
        }
    // A partner that no table names gives an empty key, which is the answer that lets a delete go
    // ahead.
    EXPECT_EQ(PartnerUsageKey(*dm, SupplierFamily(), "NOBODY"), "");
}

} // namespace

} // namespace partner_list_test

