// The data manager: started from the main window as a process of its own ("-dm"), the window
// of that mode with its connection page, the hidden script, backup and restore pages driven as
// the program would, and the enlargement of field lengths, all through real key and mouse events.

#include "tests/support/SignedInFixture.h"
#include "datamodule/DMErrors.h"
#include "foundation/common/LangFormat.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"
#include "platform/ui/MessageBox.h"
#include "shell/FieldLengthBatches.h"
#include "shell/ProgramStart.h"
#include "shell/TFrameConnect.h"
#include "shell/TFrmDataManager.h"
#include "tests/support/OwnServer.h"
#include "tests/support/WindowShot.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace data_manager_test {

namespace {

using namespace shelltest;

// --- starting the data manager from the main window -----------------------------------------

class DataManagerStart : public SignedIn {
protected:
    // The hook that was in place before the test. The replacement installed below captures this
    // fixture, so it must not stay in the hook once the fixture is gone; TearDown puts this one
    // back.
    TStartProgram saved;
    // One entry for each start asked for, in order, with the program and its arguments. The test
    // waits on its size, so a start that comes twice for one click fails the test as well.
    QList<std::pair<QString, QStringList>> started;
    // Puts a recorder in place of the real start, so that no second process runs during the test.
    // It returns true, which tells the caller that the program started.
    void RegisterTargets() override {
        saved = StartProgramHook();
        StartProgramHook() = [this](const QString& program, const QStringList& arguments) {
            started.append({program, arguments});
            return true;
        };
    }
    // The hook is restored before the base class takes its part down, while this fixture is still
    // whole.
    void TearDown() override {
        StartProgramHook() = saved;
        SignedIn::TearDown();
    }
};

// Both ways must lead to the same start. The size is checked after each click, 1 and then 2, so
// each of the two is shown to start the program by itself.
TEST_F(DataManagerStart, TheHelpMenuItemAndTheStatusBarButtonStartTheProgramWithDm) {
    ClickMenuItem("help", "datamanager");
    ASSERT_TRUE(WaitFor([&] { return started.size() == 1; }, 5000));
    auto* button = FrmMain->findChild<QToolButton*>(QStringLiteral("btnDatamanager"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return started.size() == 2; }, 5000));
    // The data manager is the same executable as the running program, told apart by its single
    // argument, so the path must be that of this very process.
    for (const auto& [program, arguments] : started) {
        EXPECT_EQ(program, QApplication::applicationFilePath());
        EXPECT_EQ(arguments, QStringList{"-dm"});
    }
}

// --- the window --------------------------------------------------------------------------

// Answers the next message box: remembers its text and presses the button.
struct TAnswer {
    // Seen is kept apart from Text, since a box may come up with an empty text and that must not
    // look like no box at all.
    QString Text, Caption;
    bool Seen = false;
};
// Call this before the click that opens the box: the box runs its own event loop, so code after
// the click may not get its turn until the box is closed. The function returns at once and fills
// AAnswer later, through a reference, so the answer must outlive the box; follow the click with
// Answered before reading it.
void AnswerMessage(TAnswer& AAnswer, QMessageBox::StandardButton AButton = QMessageBox::Ok) {
    WhenModal<QMessageBox>([&AAnswer, AButton](QMessageBox* box) {
        AAnswer.Text = box->text();
        AAnswer.Caption = box->windowTitle();
        AAnswer.Seen = true;
        QAbstractButton* b = box->button(AButton);
        // A box without the asked button is closed with its first one, so that the test goes on to
        // compare the text instead of waiting on an open box.
        if (!b) b = box->buttons().value(0);
        QTest::mouseClick(b, Qt::LeftButton);
    });
}

// Types a file name into the next file dialog and confirms it with Enter.
void AnswerFileDialog(const QString& AFileName) {
    // The name is captured by value, because the dialog opens after this function has returned.
    WhenModal<QFileDialog>([AFileName](QFileDialog* dialog) {
        // This is the object name Qt gives the name field in its own file dialog. A native dialog
        // of the platform has no such child, so the dialog under test must be Qt's.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // Set at once: typed key by key, the name's completion list would take the Enter.
        edit->setText(AFileName);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// Goes through the tab bar as the operator does, so the window can refuse the change. It needs a
// visible tab with a place to click; the hidden pages are reached with ShowPage instead.
void ClickTab(TFrmDataManager& AForm, int AIndex) {
    QTabBar* bar = AForm.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(AIndex).center());
}

// Waits for the answered box and for the event loop to settle.
bool Answered(const TAnswer& AAnswer) { return WaitFor([&] { return AAnswer.Seen; }, 60000); }

// Common ground of the data manager tests: a database of the test's own and a program folder whose
// stock.ini the test chooses. The derived fixtures add what is done with the window.
class DataManagerWindow : public ProgramFolderTest {
protected:
    // Google Test builds a new fixture object for each test, so each one starts with its own
    // database and may alter tables or delete rows freely.
    tarvik::test::TestDatabase db;
    // Held by pointer because the folder is made inside the test and may be replaced, as the short
    // password test does once per account.
    std::unique_ptr<tarvik::test::TempProgramDir> dir;

    // A second call removes the earlier folder object, so a form that works in that folder must be
    // gone by then.
    void OpenFolder(const QString& AStockIni, const QString& ALanguage = "CHINESE_SIMPLIFIED") {
        dir = std::make_unique<tarvik::test::TempProgramDir>(AStockIni);
        UseFolder(*dir, ALanguage);
    }
    // The operator types the password, opens the database list and clicks the database.
    static void ConnectTo(TFrmDataManager& AForm, const QString& ADatabase) {
        // The password has to be typed before the list is opened, as the databases are read with
        // it. A failed ASSERT in here leaves this function but not the calling test, which then
        // goes on with a form that is not connected.
        TFrameConnect* frame = AForm.FrameConnect1;
        // A short stored password is filled in by the form; without the clearing, the typed one
        // would be added to it.
        frame->EdtPassword->clear();
        QTest::keyClicks(frame->EdtPassword, tarvik::test::serverParams().password);
        QTest::mouseClick(frame->cboDatabaseName, Qt::LeftButton);
        QAbstractItemView* view = frame->cboDatabaseName->view();
        ASSERT_TRUE(WaitFor([&] { return view->isVisible(); }, 5000));
        // The row is looked up after the list has opened, since the list may be empty until then:
        // the window test finds it with a count of 0 before the first click.
        const int row = frame->cboDatabaseName->findText(ADatabase);
        ASSERT_GE(row, 0);
        // Down the opened list to the database, and Enter.
        QTest::keyClick(view, Qt::Key_Home);
        // Home has put the list on row 0, so the number of Down keys equals the row: a database at
        // row 3 takes three of them.
        for (int i = 0; i < row; ++i) QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        // Connected alone would not show that the choice took effect, since the server can be
        // connected without this database. The name must match as well before a test goes on.
        ASSERT_TRUE(WaitFor([&] { return frame->MyConnection1.Connected() &&
                                         frame->MyConnection1.Params().Database == ADatabase; }, 10000));
    }
    // The setting belongs to the session, so it has to be asked over the form's own connection.
    // Another connection would report its own value and hide that the form left the checks off.
    int ForeignKeyChecks(TFrmDataManager& AForm) {
        tarvik::mysql::TMyQuery q(AForm.FrameConnect1->MyConnection1);
        q.Open("select @@foreign_key_checks");
        return q.Value(0, 0).AsString().toInt();
    }
    // The width in characters, not bytes, read from the server over the test's connection. A table
    // or column that does not exist gives 0, so a comparison fails with a plain number instead of
    // the test breaking off.
    int Width(const QString& ATable, const QString& AColumn) {
        return db.scalar(QString("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where "
                                 "TABLE_SCHEMA=database() and TABLE_NAME='%1' and COLUMN_NAME='%2'")
                             .arg(ATable, AColumn))
            .value_or("0")
            .toInt();
    }
};

// The stored database does not exist, so the window has to come up without one. The test then goes
// through refusal, connection and closing in that order, and looks at the files once the window is
// gone.
TEST_F(DataManagerWindow, TheDmEntryShowsTheWindowRefusesOtherPagesWithoutADatabaseAndClosingStoresTheChoice) {
    OpenFolder(tarvik::test::StockIniFor("tarvik_no_such_db"));
    dir->writeFile("HostList.txt", "hostA\r\nhostB\r\n");
    bool checked = false;
    // RunDataManager returns after its window is closed, so the checks are arranged beforehand and
    // run while the window is open. The flag checked shows that they got as far as the closing,
    // which a window that did not appear would leave false.
    WhenModal<TFrmDataManager>([&](TFrmDataManager* form) {
        EXPECT_EQ(form->windowTitle(), "后台数据管理系统");
        EXPECT_EQ(form->PageControl1->currentIndex(), 0);
        for (int page = 1; page <= 3; ++page) EXPECT_FALSE(form->PageControl1->isTabVisible(page));
        EXPECT_TRUE(form->PageControl1->isTabVisible(4));
        TFrameConnect* frame = form->FrameConnect1;
        EXPECT_EQ(frame->cboHostName->itemText(0), "hostA");
        EXPECT_EQ(frame->cboHostName->itemText(1), "hostB");
        // The host shown comes from stock.ini and not from the first line of the list, which is
        // hostA.
        EXPECT_EQ(frame->cboHostName->currentText(), tarvik::test::serverParams().host);
        // The stored password is long: the operator types it; nothing was listed.
        EXPECT_TRUE(frame->EdtPassword->text().isEmpty());
        EXPECT_EQ(frame->cboDatabaseName->count(), 0);
        TAnswer refused;
        AnswerMessage(refused);
        ClickTab(*form, 4);
        ASSERT_TRUE(Answered(refused));
        EXPECT_EQ(refused.Text, GetLangString("PlsSelDB"));
        // The refused click must leave the window on the connection page, not just show a message.
        // After ConnectTo the same click goes through.
        EXPECT_EQ(form->PageControl1->currentIndex(), 0);
        ConnectTo(*form, db.name());
        ClickTab(*form, 4);
        EXPECT_EQ(form->PageControl1->currentIndex(), 4);
        // There is one help button for all pages, and it is moved to the page being shown, so its
        // parent tells which page has it.
        EXPECT_EQ(form->BtnHelp->parentWidget(), form->PageControl1->widget(4));
        checked = true;
        // Escape ends the window's modal loop, and with it RunDataManager returns. What was chosen
        // before must be in the files although the window was left this way.
        QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_EQ(RunDataManager(), 0);
    EXPECT_TRUE(checked);
    const QString ini = QString::fromUtf8(dir->readFile("stock.ini"));
    EXPECT_TRUE(ini.contains("DatabaseName=" + db.name())) << ini.toStdString();
    // The host in use is added after the two lines already there, which keep their order, and each
    // line ends in a carriage return and a line feed.
    EXPECT_EQ(QString::fromUtf8(dir->readFile("HostList.txt")),
              "hostA\r\nhostB\r\n" + tarvik::test::serverParams().host + "\r\n");
}

// A server of the test's own, with an account whose password is short.
class DataManagerShortPassword : public DataManagerWindow {};

// Two accounts differ in the length of their password, 4 and 8 characters. The short one must be
// filled in and used at once, the long one must leave field, list and connection untouched until
// the operator types it.
TEST_F(DataManagerShortPassword, OnlyAShortStoredPasswordIsFilledInAndListsTheDatabases) {
    tarvik::test::OwnServer server;
    tarvik::test::ServerParams params = server.start();
    // The accounts are made with the command line client as root, through the settings file of the
    // test's own server. The client accepts --defaults-file only as its first option, so the order
    // of the arguments matters.
    QProcess root;
    root.start("mariadb", {"--defaults-file=" + server.folder() + "/my.cnf", "-uroot", "-e",
                           "CREATE USER 'dm4'@'127.0.0.1' IDENTIFIED BY 'abcd'; GRANT ALL ON *.* TO 'dm4'@'127.0.0.1';"
                           "CREATE DATABASE books_a; CREATE DATABASE books_b;"
                           "CREATE USER 'dm8'@'127.0.0.1' IDENTIFIED BY 'abcdefgh'; GRANT ALL ON *.* TO 'dm8'@'127.0.0.1';"});
    ASSERT_TRUE(root.waitForFinished(30000));
    ASSERT_EQ(root.exitCode(), 0) << root.readAllStandardError().toStdString();
    struct TCase {
        const char* User;
        const char* Password;
        bool Listed;
    };
    for (const TCase& c : {TCase{"dm4", "abcd", true}, TCase{"dm8", "abcdefgh", false}}) {
        params.user = c.User;
        params.password = c.Password;
        // Each round gets a stock.ini with its own account but the same database. books_a exists
        // beside it, so that the list can be told from a combo box holding just the stored name.
        OpenFolder(tarvik::test::StockIniFor(params, "books_b"));
        TFrmDataManager form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        TFrameConnect* frame = form.FrameConnect1;
        EXPECT_EQ(frame->EdtPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(frame->EdtPassword->text(), c.Listed ? QString(c.Password) : QString()) << c.User;
        if (c.Listed) {
            EXPECT_GE(frame->cboDatabaseName->findText("books_a"), 0);
            EXPECT_EQ(frame->cboDatabaseName->currentText(), "books_b");
            EXPECT_EQ(frame->MyConnection1.Params().Database, "books_b");
        } else {
            // An empty list and no connection together show that the long password was not tried
            // behind the operator's back.
            EXPECT_EQ(frame->cboDatabaseName->count(), 0);
            EXPECT_FALSE(frame->MyConnection1.Connected());
        }
        form.reject();
    }
}

// For the tests that work on a connected window. SetUp leaves the form shown and connected to the
// test's database, so each test begins with choosing its page.
class DataManagerPages : public DataManagerWindow {
protected:
    std::unique_ptr<TFrmDataManager> form;
    void SetUp() override {
        OpenFolder(tarvik::test::StockIniFor(db.name()));
        form = std::make_unique<TFrmDataManager>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ConnectTo(*form, db.name());
    }
    void TearDown() override {
        // The form holds a connection to the database and works in the program folder, so it goes
        // before the base class takes those down.
        form.reset();
        DataManagerWindow::TearDown();
    }
    // What nothing in the window offers: the tests go to the hidden pages themselves.
    void ShowPage(int AIndex) {
        form->PageControl1->setCurrentIndex(AIndex);
        ASSERT_EQ(form->PageControl1->currentIndex(), AIndex);
    }
    // Loads the script file through the page's button and runs it; the message at the end.
    TAnswer RunScript(const QByteArray& AScript, bool AQuiet) {
        // Goes through the whole course of a run: load, set quiet mode, confirm, wait for the
        // result. On return the page must be ready for the next script, so the method can be
        // called several times in one test.
        dir->writeFile("script.sql", AScript);
        AnswerFileDialog(dir->file("script.sql"));
        QTest::mouseClick(form->btnLoadScript, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return form->BtnExcuteScript->isEnabled(); }, 10000));
        // The space bar toggles the box, and the box keeps its state from the run before. It is
        // therefore pressed only when the state differs; pressing it each time would switch quiet
        // mode off on the second quiet script.
        if (form->chkQuiet->isChecked() != AQuiet) {
            form->chkQuiet->setFocus();
            QTest::keyClick(form->chkQuiet, Qt::Key_Space);
        }
        EXPECT_EQ(form->chkQuiet->isChecked(), AQuiet);
        TAnswer sure, result;
        // Two boxes follow one another. The answer to the second is arranged while the first is
        // already open, just before Yes is pressed: arranged earlier, it could be taken by the
        // confirmation, and arranged later, the result box might already be waiting.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            sure.Text = box->text();
            sure.Seen = true;
            AnswerMessage(result);
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        // Kept to check that the button shows its own caption again once the run is over.
        const QString caption = form->BtnExcuteScript->text();
        QTest::mouseClick(form->BtnExcuteScript, Qt::LeftButton);
        EXPECT_TRUE(Answered(result));
        EXPECT_EQ(sure.Text, GetLangString("SureExecSQL"));
        EXPECT_EQ(form->BtnExcuteScript->text(), caption);
        EXPECT_TRUE(form->BtnExcuteScript->isEnabled());
        EXPECT_FALSE(form->ProgressBar1->isVisible());
        return result;
    }
    // Ordered by ID, so the list shows which of the script's inserts ran and in what order.
    QStringList Payments() {
        QStringList list;
        for (const QStringList& r : db.rows("select WayOfPayment from zffs order by ID")) list << r[0];
        return list;
    }
};

// The column is 20 wide and the script asks for 12. In quiet mode the narrowing must neither
// happen nor count as a failure, so the message is the plain one and the width stays 20. Emptying
// zffs leaves in Payments just what the scripts insert.
TEST_F(DataManagerPages, QuietScriptsKeepTheWidthsOfTheDatabaseAndFollowTheSplitterRules) {
    db.exec("alter table rkdhz modify VoucherNO varchar(20) NOT NULL default ''; delete from zffs");
    ShowPage(1);
    TAnswer r = RunScript("alter table rkdhz modify VoucherNO varchar(12) NOT NULL default '';\r\n", true);
    EXPECT_EQ(r.Text, GetLangString("Finished"));
    EXPECT_EQ(r.Caption, GetLangString("Information"));
    EXPECT_EQ(Width("rkdhz", "VoucherNO"), 20);
    // Quiet mode stores the connection as the default account set first.
    EXPECT_TRUE(QString::fromUtf8(dir->readFile("stock.ini")).contains("DatabaseName=" + db.name()));

    // The first three lines contain semicolons but must not reach the server: a line such as "/
    // and one more;" would fail there and raise the count above 1. The insert of c has blanks
    // after its semicolon and must still run, which leaves c as the single row.
    r = RunScript("-- a comment; with a semicolon;\r\n"
                  "# another one;\r\n"
                  "/ and one more;\r\n"
                  "(  \r\n"
                  "insert into zffs (WayOfPayment) values ('a'); insert into zffs (WayOfPayment) values ('b');\r\n"
                  "insert into zffs (WayOfPayment) values ('c');   \r\n"
                  "insert into zffs (WayOfPayment) values ('d')",
                  true);
    // The two statements of one line went to the server as one and failed; the last one has
    // no ";" and did not run.
    EXPECT_EQ(Payments(), QStringList{"c"});
    EXPECT_EQ(r.Text, FormatLangText(GetLangString("dmscriptfailures"), {"1"}));

    // Nothing is left to run here, which counts as no failures and gives the ordinary closing
    // message.
    r = RunScript("-- nothing but comments\r\n# here\r\n", true);
    EXPECT_EQ(r.Text, GetLangString("Finished"));

    // Both statements fail and both are counted, so a quiet run goes on after an error. The
    // message gives just the number; the text of each error is looked for in the day's log file.
    r = RunScript("select * from tarvik_missing_one;\r\nselect * from tarvik_missing_two;\r\n", true);
    EXPECT_EQ(r.Text, FormatLangText(GetLangString("dmscriptfailures"), {"2"}));
    const QString log = QString::fromUtf8(dir->readFile("log/" + QDate::currentDate().toString("yyyyMMdd") + ".txt"));
    EXPECT_TRUE(log.contains("tarvik_missing_one")) << log.toStdString();
    EXPECT_TRUE(log.contains("tarvik_missing_two"));
}

// Here the middle statement fails. n1 stays, as nothing is rolled back, and n2 is missing, as the
// run ends there. A quiet run would have gone on to n2.
TEST_F(DataManagerPages, ANormalScriptStopsAtTheFirstErrorWithItsTranslatedText) {
    db.exec("delete from zffs");
    ShowPage(1);
    TAnswer r = RunScript("insert into zffs (WayOfPayment) values ('n1');\r\nselect * from tarvik_missing;\r\n"
                          "insert into zffs (WayOfPayment) values ('n2');\r\n",
                          false);
    EXPECT_EQ(Payments(), QStringList{"n1"});
    EXPECT_EQ(r.Caption, tarvik::ui::CaptionText(tarvik::ui::TMsgCaption::Error));
    EXPECT_TRUE(r.Text.contains("tarvik_missing")) << r.Text.toStdString();
}

// Follows one script through the page. The steps build on each other: the file named by New is
// edited and saved, and the saved text is what the later revert must leave in place.
TEST_F(DataManagerPages, TheScriptButtonsFollowLoadingEditingSavingAndReverting) {
    ShowPage(1);
    EXPECT_FALSE(form->BtnExcuteScript->isEnabled());
    AnswerFileDialog(dir->file("new.sql"));
    QTest::mouseClick(form->BtnNewScript, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return form->BtnEditScript->isEnabled(); }, 10000));
    EXPECT_EQ(form->edtScriptFile->text(), dir->file("new.sql"));
    // A script that has just been created holds no statement yet, so it can be edited but not run.
    EXPECT_FALSE(form->BtnExcuteScript->isEnabled());
    QTest::mouseClick(form->BtnEditScript, Qt::LeftButton);
    EXPECT_TRUE(form->MemoScript->isVisible());
    EXPECT_TRUE(form->BtnSaveScript->isVisible());
    EXPECT_FALSE(form->BtnEditScript->isVisible());
    // While the editor is open, the script cannot be run, nor can another file take its place;
    // saving or reverting comes first.
    for (QPushButton* b : {form->btnLoadScript, form->BtnNewScript, form->BtnExcuteScript}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(form->BtnRevertScript->isEnabled());
    QTest::keyClicks(form->MemoScript, "insert into zffs (WayOfPayment) values ('e');");
    QTest::mouseClick(form->BtnSaveScript, Qt::LeftButton);
    EXPECT_FALSE(form->MemoScript->isVisible());
    EXPECT_TRUE(form->BtnExcuteScript->isEnabled());
    EXPECT_FALSE(form->BtnRevertScript->isEnabled());
    // The file is compared byte for byte: saving adds neither a line end nor a mark at the
    // beginning.
    EXPECT_EQ(dir->readFile("new.sql"), "insert into zffs (WayOfPayment) values ('e');");
    QTest::mouseClick(form->BtnEditScript, Qt::LeftButton);
    EXPECT_EQ(form->MemoScript->toPlainText(), "insert into zffs (WayOfPayment) values ('e');");
    // This text is typed but not saved, so after the revert the file must hold the same bytes as
    // before.
    QTest::keyClicks(form->MemoScript, "xyz");
    QTest::mouseClick(form->BtnRevertScript, Qt::LeftButton);
    EXPECT_EQ(dir->readFile("new.sql"), "insert into zffs (WayOfPayment) values ('e');");
    EXPECT_TRUE(form->BtnEditScript->isVisible());
}

TEST_F(DataManagerPages, ARestoredBackupGivesTheSameRowsAndPhoto) {
    QByteArray photo;
    // A repeatable pattern in which each run of 256 bytes holds every byte value once, zero,
    // quotes, backslash and line ends included, as these are what a text file of SQL can spoil.
    // The term i / 256 shifts each run by one: position 0 gives 0, position 256 gives (1792 + 1) &
    // 255 = 1. With 70000 bytes the photo is also longer than 65535.
    for (int i = 0; i < 70000; ++i) photo.append(char((i * 7 + i / 256) & 0xff));
    db.exec("insert into wz (PartNumber,Name) values ('G1','Bolt'),('G2','Nut'),('G3','Washer');"
            "insert into zffs (WayOfPayment) values ('cash')");
    {
        tarvik::mysql::TMyConnection conn;
        conn.Open(ServerParamsFor(db.name()));
        // Written as a hexadecimal literal, two digits a byte, so that no byte of the photo needs
        // escaping in the statement.
        conn.ExecSQL("update wz set photograph=0x" + QString::fromLatin1(photo.toHex()) + " where PartNumber='G2'");
    }
    const auto counts = [&] {
        return db.rows("select (select count(*) from wz),(select count(*) from zffs),(select count(*) from kfm)");
    };
    // Taken after the inserts and before the backup, so it describes the state that the restore
    // has to bring back.
    const QList<QStringList> before = counts();
    ShowPage(2);
    const QString file = dir->file("backup.sql");
    AnswerFileDialog(file);
    QTest::mouseClick(form->btnSel, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return form->btnBak->isEnabled(); }, 10000));
    EXPECT_EQ(form->edtBakFile->text(), file);
    TAnswer done;
    AnswerMessage(done);
    const QString caption = form->btnBak->text();
    QTest::mouseClick(form->btnBak, Qt::LeftButton);
    ASSERT_TRUE(Answered(done));
    EXPECT_EQ(done.Text, GetLangString("Finished"));
    EXPECT_EQ(form->btnBak->text(), caption);
    // A progress bar whose minimum and maximum are both 0 shows a busy indicator instead of
    // progress, so the maximum must be at least 1.
    EXPECT_EQ(form->ProgressBar1->maximum() >= 1, true);

    // Differs from the backup in each direction: a row is missing, a value is lost and a row is
    // new. Comparing the counts afterwards shows that the restore also removes what was added
    // since, and does not merely insert the old rows.
    db.exec("delete from wz where PartNumber='G3'; update wz set photograph=NULL; insert into zffs (WayOfPayment) values ('card')");
    ShowPage(3);
    AnswerFileDialog(file);
    QTest::mouseClick(form->btnSel1, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return form->btnRestore->isEnabled(); }, 10000));
    TAnswer sure, restored;
    // As in RunScript, the answer to the closing message is arranged from within the confirmation,
    // so that each box gets its own.
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        sure.Text = box->text();
        AnswerMessage(restored);
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    QTest::mouseClick(form->btnRestore, Qt::LeftButton);
    ASSERT_TRUE(Answered(restored));
    EXPECT_EQ(sure.Text, GetLangString("SureRestore"));
    EXPECT_EQ(restored.Text, GetLangString("Finished"));
    EXPECT_EQ(counts(), before);
    // The server's hex() gives capital letters and toHex small ones, hence the conversion before
    // comparing.
    EXPECT_EQ(db.scalar("select hex(photograph) from wz where PartNumber='G2'"), QString::fromLatin1(photo.toHex()).toUpper());
}

TEST_F(DataManagerPages, ADatabaseOfOneObjectBacksUpWithoutADivisionByZero) {
    tarvik::test::TestDatabase single("create table only_one (a int primary key); insert into only_one values (1)");
    // The form's connection is opened on the other database directly, past the list on the first
    // page. The backup page works with whatever database that connection has open.
    form->FrameConnect1->MyConnection1.Open(ServerParamsFor(single.name()));
    ShowPage(2);
    AnswerFileDialog(dir->file("single.sql"));
    QTest::mouseClick(form->btnSel, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return form->btnBak->isEnabled(); }, 10000));
    TAnswer done;
    AnswerMessage(done);
    QTest::mouseClick(form->btnBak, Qt::LeftButton);
    ASSERT_TRUE(Answered(done));
    EXPECT_EQ(done.Text, GetLangString("Finished"));
    EXPECT_TRUE(dir->readFile("single.sql").contains("only_one"));
}

TEST_F(DataManagerPages, MaintenanceWidensDocumentNumbersFromTheCurrentWidthAndKeepsTheChecksOn) {
    // Widened before the page is opened, so that the box must read its starting value from the
    // database: a fixed default would show as something other than 20.
    db.exec("alter table rkdhz modify VoucherNO varchar(20) NOT NULL default ''");
    {
        tarvik::mysql::TMyConnection conn;
        conn.Open(ServerParamsFor(db.name()));
        // Two month tables, so that the last part of the test can show the goods code growing in
        // each of them and not just in one.
        for (const char* month : {"202401", "202402"}) posting::CreateMonthTable(conn, QLatin1String(month), 50);
    }
    ClickTab(*form, 4);
    ASSERT_EQ(form->PageControl1->currentIndex(), 4);
    QSpinBox* spin = form->findChild<QSpinBox*>("edtVoucherNOLen");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), 20);
    // One below the current width goes down with the arrow key and is refused by the button.
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->value(), 19);
    TAnswer below;
    AnswerMessage(below);
    QTest::mouseClick(form->findChild<QPushButton*>("btnVoucherNOLen"), Qt::LeftButton);
    ASSERT_TRUE(Answered(below));
    // The message names the typed width first and the current one second. The column stays at 20
    // and the box keeps 19, so the operator can see what was refused.
    EXPECT_EQ(below.Text, FormatLangText(GetLangString("dmwidthbelow"), {QString("19"), QString("20")}));
    EXPECT_EQ(Width("rkdhz", "VoucherNO"), 20);
    EXPECT_EQ(spin->value(), 19);
    EXPECT_EQ(form->findChild<QSpinBox*>("edtPartNumberLen")->value(), 13);
    spin->setFocus();
    spin->selectAll();
    // With the old number selected, the typed digits replace it; otherwise they would be added to
    // 19.
    QTest::keyClicks(spin, "30");
    EXPECT_EQ(spin->value(), 30);
    TAnswer done;
    AnswerMessage(done);
    QTest::mouseClick(form->findChild<QPushButton*>("btnVoucherNOLen"), Qt::LeftButton);
    ASSERT_TRUE(Answered(done));
    EXPECT_EQ(done.Text, GetLangString("Finished"));
    // The document number is kept under several column names, and all of these must get the same
    // width, or a long number would fit in one table and not in another.
    for (const auto& [table, column] : std::initializer_list<std::pair<const char*, const char*>>{
             {"rkdhz", "VoucherNO"}, {"attachments_voucher", "VoucherNO"}, {"batchreturn", "ReturnVoucherNO"},
             {"batchreturn", "OutVoucherNO"}, {"pdate", "VoucherNO_Loss"}, {"xsdhz", "QuotationNo"}})
        EXPECT_EQ(Width(table, column), 30) << table << "." << column;
    EXPECT_EQ(spin->value(), 30);
    EXPECT_EQ(ForeignKeyChecks(*form), 1);

    // A failing statement: the translated error, what ran before stays, the checks are on.
    db.exec("alter table batchreturn drop column ReturnVoucherNO");
    // The second widening, from 30 to 34, meets the missing column. rkdhz is altered before
    // batchreturn and keeps 34, since the server commits each ALTER TABLE by itself and it cannot
    // be rolled back. The foreign key checks must be on again on this path too.
    spin->selectAll();
    QTest::keyClicks(spin, "34");
    TAnswer failed;
    AnswerMessage(failed);
    QTest::mouseClick(form->findChild<QPushButton*>("btnVoucherNOLen"), Qt::LeftButton);
    ASSERT_TRUE(Answered(failed));
    EXPECT_EQ(failed.Caption, tarvik::ui::CaptionText(tarvik::ui::TMsgCaption::Error));
    EXPECT_TRUE(failed.Text.contains("ReturnVoucherNO")) << failed.Text.toStdString();
    EXPECT_EQ(Width("rkdhz", "VoucherNO"), 34);
    EXPECT_EQ(ForeignKeyChecks(*form), 1);

    // The goods codes of both month tables grow with the goods code.
    QSpinBox* part = form->findChild<QSpinBox*>("edtPartNumberLen");
    part->selectAll();
    QTest::keyClicks(part, "24");
    TAnswer goods;
    AnswerMessage(goods);
    QTest::mouseClick(form->findChild<QPushButton*>("btnPartNumberLen"), Qt::LeftButton);
    ASSERT_TRUE(Answered(goods));
    EXPECT_EQ(goods.Text, GetLangString("Finished"));
    EXPECT_EQ(Width("202401", "PartNumber"), 24);
    EXPECT_EQ(Width("202402", "PartNumber"), 24);
    EXPECT_EQ(ForeignKeyChecks(*form), 1);
}

// A goods-code width above the largest one is kept as typed and refused with its message,
// nothing altered; a width within it widens the goods code wherever it is kept, the
// production orders' costed materials too.
TEST_F(DataManagerPages, AGoodsCodeWidthAboveTheMaximumIsRefusedAndTheCostedMaterialsFollow) {
    // The box has to accept 300 as typed, so its own range must reach beyond 254; the limit is
    // applied by the button. With a range ending at 254 the box would not take the third digit,
    // and the message could not name what the operator typed.
    ClickTab(*form, 4);
    ASSERT_EQ(form->PageControl1->currentIndex(), 4);
    QSpinBox* part = form->findChild<QSpinBox*>("edtPartNumberLen");
    ASSERT_NE(part, nullptr);
    part->setFocus();
    part->selectAll();
    QTest::keyClicks(part, "300");
    EXPECT_EQ(part->text(), "300");
    TAnswer refused;
    AnswerMessage(refused);
    QTest::mouseClick(form->findChild<QPushButton*>("btnPartNumberLen"), Qt::LeftButton);
    ASSERT_TRUE(Answered(refused));
    EXPECT_EQ(refused.Text, FormatLangText(GetLangString("dmwidthabove"), {QString("300"), QString("254")}));
    EXPECT_NE(refused.Text, GetLangString("Finished"));
    EXPECT_EQ(part->value(), 300);
    // All three columns must still be at their starting width of 13, so the refusal comes before
    // the first statement and not halfway through.
    for (const char* table : {"wz", "mobomcost"}) EXPECT_EQ(Width(table, "PartNumber"), 13) << table;
    EXPECT_EQ(Width("mobomcost", "PartNumberList"), 13);

    part->setFocus();
    part->selectAll();
    // 40 lies between the current 13 and the largest 254, so the same button now carries the
    // change out.
    QTest::keyClicks(part, "40");
    TAnswer done;
    AnswerMessage(done);
    QTest::mouseClick(form->findChild<QPushButton*>("btnPartNumberLen"), Qt::LeftButton);
    ASSERT_TRUE(Answered(done));
    EXPECT_EQ(done.Text, GetLangString("Finished"));
    for (const auto& [table, column] : std::initializer_list<std::pair<const char*, const char*>>{
             {"wz", "PartNumber"}, {"bom", "PartNumberList"}, {"mobomcost", "PartNumber"},
             {"mobomcost", "PartNumberList"}})
        EXPECT_EQ(Width(table, column), 40) << table << "." << column;
    EXPECT_EQ(part->value(), 40);
}

// A width typed below the current one, or above the largest one, stays as typed and is refused
// by the button with its message; no column changes.
TEST_F(DataManagerPages, ATypedWidthBelowTheCurrentOrAboveTheLargestIsRefusedAsTyped) {
    // One refusal: the box, what is typed into it, the message expected and the width that message
    // names as its limit.
    struct TCase {
        const char* Spin;
        const char* Typed;
        const char* Key;
        const char* Shown;  // the current or the largest width the message names
    };
    // The cases lie on both sides of the allowed range. For document numbers 11 is just under the
    // current 12 and 99999 is far above 254; for the memo 1025 is one above 1024. Since each case
    // is refused, the current widths stay valid for the cases after it.
    const TCase cases[] = {
        {"edtVoucherNOLen", "11", "dmwidthbelow", "12"}, {"edtVoucherNOLen", "0", "dmwidthbelow", "12"},
        {"edtPartNumberLen", "1", "dmwidthbelow", "13"}, {"edtWarehouseCodeLen", "1", "dmwidthbelow", "2"},
        {"edtMemoLen", "1025", "dmwidthabove", "1024"},  {"edtVoucherNOLen", "99999", "dmwidthabove", "254"},
    };
    ClickTab(*form, 4);
    ASSERT_EQ(form->PageControl1->currentIndex(), 4);
    for (const TCase& c : cases) {
        // The columns come from the program's own table of widenings, found by the name of the
        // box, so a column added to a row there is checked here as well.
        const TWidenRow* row = FindWidenRow(c.Spin);
        ASSERT_NE(row, nullptr) << c.Spin;
        // Every column the row widens, as it is before the click.
        std::vector<int> before;
        for (const TWidenColumn& column : row->Columns) {
            // An entry without a table names no column and is skipped. The loop after the click
            // must skip the same entries, or the widths would be compared with those of other
            // columns.
            if (column.Table) before.push_back(Width(column.Table, column.Column));
        }
        QSpinBox* spin = form->findChild<QSpinBox*>(c.Spin);
        ASSERT_NE(spin, nullptr) << c.Spin;
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, c.Typed);
        EXPECT_EQ(spin->text(), c.Typed) << c.Spin;
        TAnswer refused;
        AnswerMessage(refused);
        // A box and its button share a name but for the prefix, so edtMemoLen leads to btnMemoLen.
        // A box added to the cases needs a button named in the same way.
        QTest::mouseClick(form->findChild<QPushButton*>(QString(c.Spin).replace("edt", "btn")), Qt::LeftButton);
        ASSERT_TRUE(Answered(refused)) << c.Spin << " " << c.Typed;
        EXPECT_EQ(refused.Text, FormatLangText(GetLangString(c.Key), {QString(c.Typed), QString(c.Shown)}))
            << c.Spin << " " << c.Typed;
        EXPECT_EQ(spin->text(), c.Typed) << c.Spin;
        std::size_t at = 0;
        for (const TWidenColumn& column : row->Columns) {
            if (!column.Table) continue;
            // The index moves on only for entries that name a column, in the order in which the
            // widths were stored.
            EXPECT_EQ(Width(column.Table, column.Column), before[at++])
                << c.Typed << " " << column.Table << "." << column.Column;
        }
    }
}

} // namespace

namespace {

using namespace shelltest;

// The parameter is the language. DataManagerWindow is a test fixture already, so the parameter
// interface is added beside it and not through a second fixture base.
class DataManagerLook : public DataManagerWindow, public ::testing::WithParamInterface<const char*> {};

// Every page, connected, as the operator (or, for the hidden ones, the program) shows it; the
// texts are the chosen language's.
TEST_P(DataManagerLook, EveryPageSpeaksTheChosenLanguage) {
    const QString language = QString::fromLatin1(GetParam());
    OpenFolder(tarvik::test::StockIniFor(db.name()), language);
    TFrmDataManager form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ConnectTo(form, db.name());
    const bool english = language == "ENGLISH";
    EXPECT_EQ(form.windowTitle(), english ? "Data manager" : "后台数据管理系统");
    EXPECT_EQ(form.PageControl1->tabText(4), english ? "Maintenance" : "数据维护");
    // The ampersand marks the shortcut letter and is part of the button's text, so a translation
    // has to carry one too.
    EXPECT_EQ(form.findChild<QPushButton*>("btnMemoLen")->text(), english ? "&Apply" : "立即更新(&A)");
    for (int page = 0; page < form.PageControl1->count(); ++page) {
        // Set directly rather than clicked, because this loop also visits the pages whose tabs are
        // hidden.
        form.PageControl1->setCurrentIndex(page);
        // Delivers the layout requests that the page change has queued, so that the sizes measured
        // below are those of the new page.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(form.BtnHelp->parentWidget(), form.PageControl1->widget(page));
        // Every control fits: the window grows (as the window system applies it) to what its layout asks.
        EXPECT_TRUE(WaitFor([&] { return form.width() >= form.minimumSizeHint().width() &&
                                         form.height() >= form.minimumSizeHint().height(); }, 3000))
            << form.height() << " < " << form.minimumSizeHint().height();
        // One picture for each page and language, named for instance
        // ENGLISH-TFrmDataManager-page0, so the two languages do not overwrite each other.
        tarvik::test::SaveWindowShot(&form, QStringLiteral("%1-TFrmDataManager-page%2").arg(language).arg(page));
    }
    form.reject();
}

// The language becomes the ending of the test's name in place of a number. Such names may hold
// just letters, digits and underscores, which a further language has to respect.
INSTANTIATE_TEST_SUITE_P(BothLanguages, DataManagerLook, ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace

} // namespace data_manager_test
