// The commands on a stored stock-in, driven through the editor opened from the menu: delete,
// post with its questions, reversal, memo, attachments and close order on the server.

#include "StockInFixture.h"
#include "BoxAnswers.h"

#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"
#include "documents/framework/TfrmAttachment_Voucher.h"
#include "foundation/lists/TFrameAttachs.h"
#include "foundation/lists/DataExchange.h"
#include "foundation/forms/TFrmColumnProperty.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace stockintest {
namespace stock_in_stored_commands_test {
namespace {

// Drives the stored stock-in, and two kinds of order, through the buttons a user clicks, then
// compares the message boxes, the widgets and the database rows left behind. The fixture fixes the
// business time at 15 June 2024 and prepares the period 2024-06, so that stamps, reversal numbers
// and stock figures can be expected as literals. Tests write their rows with plain SQL before the
// editor opens, because it shows what is stored at that moment. Answers to modal dialogs are armed
// before the click that raises them.
class StockInStored : public StockIn {
protected:
    void SetUp() override {
        StockIn::SetUp();
        DateFollowsClock = false;
        // The tests expect values derived from this moment: posting stamps that begin with
        // 2024-06-15 10:00: and a reversal numbered 202406150001.
        BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
        AutoVoucherFormats["RKD"].AutoVoucherNO = 1;
        // Four serial digits after the date: the first number of 15 June 2024 is 20240615 followed
        // by 0001.
        AutoVoucherFormats["RKD"].AutoVoucherSNLen = 4;
        bReminderKATime = true;
        // The posting question is expected to name this period as 2024/06, and the month table
        // created next belongs to the same period.
        db.exec("insert into pdate (System_Year,System_Month) values (2024,6)");
        // MonthRow reads `202406` directly, so the table has to exist before a test posts.
        posting::CreateMonthTable(DM->Connection(), "202406", 255);
    }

    // Answers the next text input dialog with the text (typed over the old one), OK or Cancel.
    // `whileOpen` runs before the button is clicked (another workstation's change meanwhile).
    static void AnswerInput(const QString& text, bool ok, QString* shownValue = nullptr,
                            std::function<void()> whileOpen = {}) {
        // The handler runs only later, inside the modal loop started by the caller's click, so it
        // captures its arguments by value. The string behind `shownValue` must still exist at that
        // time.
        WhenModal<QDialog>(
            [text, ok, shownValue, whileOpen](QDialog* d) {
                auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
                if (memo) {
                    // Read before the text is erased, so the caller learns what the dialog offered
                    // as the old value.
                    if (shownValue) *shownValue = memo->toPlainText();
                    memo->setFocus();
                    memo->selectAll();
                    QTest::keyClick(memo, Qt::Key_Delete);
                    QTest::keyClicks(memo, text);
                }
                // The text is typed but not yet confirmed, so a row deleted here is already gone
                // when the editor tries to store the answer.
                if (whileOpen) whileOpen();
                // Without the expected button the dialog is rejected, which ends its modal loop;
                // otherwise the click that opened it would not return.
                auto* b = d->findChild<QPushButton*>(ok ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2"));
                if (b) QTest::mouseClick(b, Qt::LeftButton);
                else d->reject();
            },
            QStringLiteral("FrmInputQuery"));
    }

    // Stock-in `no` at W1/P1 dated `date`: goods A 2 at 2.50 and goods B 3 at 4.00.
    void StoreTwoLineStockIn(const QString& no, const QString& date) {
        // The head totals agree with the lines: 2 + 3 = 5 pieces and 2 x 2.50 + 3 x 4.00 = 17. No
        // posting date is given, so the document starts unposted.
        db.exec(QString("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator) "
                        "values ('%1','%2','%2',5,17,'Administrator')")
                    .arg(no, date));
        // Both lines take the document number as their lot, so the document has a single lot and a
        // single position.
        db.exec(QString("insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode,"
                        "LotNO) values ('%1',1,'A',2.5,2,5,'W1','P1','%1'),('%1',2,'B',4,3,12,'W1','P1','%1')")
                    .arg(no));
    }
    // A missing value comes back as the text <NULL>, which tells an unposted document from one
    // whose date is an empty string.
    QString Value(const QString& sql) { return db.scalar(sql).value_or("<NULL>"); }
    // Joins the rounded quantity and amount into one string, so a single comparison covers both: 2
    // pieces worth 5 read as "2.00|5.00". The table name is fixed, so it suits only postings into
    // June 2024.
    QString MonthRow(const QString& part) {
        return Value(QString("select concat(round(FinalQuantity,2),'|',round(FinalAmount,2)) from `202406` "
                             "where PartNumber='%1' and WarehouseCode='W1' and PositionCode='P1'")
                         .arg(part));
    }
    // Posts the document shown, answering the confirmation with yes.
    void Post(TFrmIN* f) {
        const auto boxes = AnswerBoxes({QMessageBox::Yes});
        Click(f->btnKeepAccount);
        // Exactly one box is expected, so the document must not be dated after the business date,
        // which would raise a second question. A failed ASSERT leaves only this helper; the
        // calling test goes on.
        ASSERT_EQ(boxes->Shown.size(), 1u);
        ASSERT_EQ(boxes->Shown[0].Caption, GetLangString("MTWarn"));
    }
};

// Tries the deletion three times: without the right, declined, and confirmed. IN2 has the later
// date, so the editor opens on it and IN1 is the document left to show afterwards.
TEST_F(StockInStored, DeleteAsksFirstAndShowsThePriorDocument) {
    StoreStockIn("IN1", "2024-01-01 08:00:00");
    StoreStockIn("IN2", "2024-01-02 08:00:00");
    db.exec("insert into attachments_voucher (TableName,VoucherNO,FileName,FileBody) values ('rkdhz','IN2','a.txt','a')");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "IN2");

    // This flag denies: 1 forbids deleting and 0 allows it. The order rights used further down
    // work the other way round.
    CurrentUser.NoDelVoucher = 1;
    {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolBtnDelete);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, GetLangString("NoRightPlsContactAdmin"));
    }
    CurrentUser.NoDelVoucher = 0;
    {
        const auto boxes = AnswerBoxes({QMessageBox::No});
        Click(f->ToolBtnDelete);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, GetLangString("SureDelete"));
        // With No preselected, pressing Enter without reading keeps the document.
        EXPECT_EQ(boxes->Shown[0].Default, QMessageBox::No);
    }
    EXPECT_EQ(Value("select count(*) from rkdhz where VoucherNO='IN2'"), "1");
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes});
        Click(f->ToolBtnDelete);
        EXPECT_EQ(boxes->Shown.size(), 1u);
    }
    // The head, its lines and the attachment rows all have to go, since the lines and attachments
    // refer to the document only by its number.
    EXPECT_EQ(Value("select count(*) from rkdhz where VoucherNO='IN2'"), "0");
    EXPECT_EQ(Value("select count(*) from rkd where VoucherNO='IN2'"), "0");
    EXPECT_EQ(Value("select count(*) from attachments_voucher where VoucherNO='IN2'"), "0");
    EXPECT_EQ(f->EdtDjbh->text(), "IN1");
}

TEST_F(StockInStored, PostAsksWithTheBusinessDateAndShowsThePostedDocument) {
    // 1 June lies before the business date of 15 June, so posting asks only the ordinary question.
    StoreTwoLineStockIn("IN1", "2024-06-01 08:00:00");
    // The period is written with the system's date separator.
    const QLocale before;
    // Fixes the format the expected text is built with: a slash in 2024/06 and a time such as
    // 10:00:00 AM. The previous default is put back after the question has been checked.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    {
        const auto boxes = AnswerBoxes({QMessageBox::No});
        Click(f->btnKeepAccount);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        // The short date and the long time of the regional settings, without a time zone. The
        // business clock ticks on by itself, so the question may name the second before this one.
        const auto asked = [&](const QDateTime& b) {
            const QString when = QLocale().toString(b.date(), QLocale::ShortFormat) + " " + b.time().toString("h:mm:ss AP");
            return FormatLangText(GetLangString("AskKA"), {when, "2024/06"});
        };
        // The clock is read after the box has closed and may have moved on since the question was
        // written. The check therefore also accepts the texts for one and two seconds earlier.
        const QDateTime b = BusinessDateTime;
        const QString& text = boxes->Shown[0].Text;
        EXPECT_TRUE(text == asked(b) || text == asked(b.addSecs(-1)) || text == asked(b.addSecs(-2)))
            << text.toStdString() << " / " << asked(b).toStdString();
        EXPECT_FALSE(boxes->Shown[0].Text.contains("UTC")) << boxes->Shown[0].Text.toStdString();
        EXPECT_EQ(boxes->Shown[0].Caption, GetLangString("MTWarn"));
        EXPECT_EQ(boxes->Shown[0].Default, QMessageBox::No);
        EXPECT_EQ(boxes->Shown[0].Icon, QMessageBox::Question);
    }
    QLocale::setDefault(before);
    // The declined question left the document unposted, so the posting that follows is the first
    // one.
    EXPECT_EQ(Value("select KeepingAccountDate from rkdhz"), "<NULL>");
    Post(f);
    // The business clock moves on by a second per tick.
    const QString stamp = Value("select KeepingAccountDate from rkdhz");
    // The seconds depend on how long the test has run, so only the stamp up to the minute is
    // compared.
    EXPECT_TRUE(stamp.startsWith("2024-06-15 10:00:")) << stamp.toStdString();
    EXPECT_EQ(Value("select KAName from rkdhz"), "Administrator");
    EXPECT_EQ(f->lbKAName->text(), "Administrator");
    // The label must show the very value read back from the server, seconds included.
    EXPECT_EQ(f->LbKADate->text(), stamp);
    EXPECT_EQ(MonthRow("A"), "2.00|5.00");

    // Posting it again is refused at once, without asking for the period first.
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes});
        Click(f->btnKeepAccount);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, "'IN1'" + GetLangString("VoucherKeepedAccount"));
        EXPECT_EQ(boxes->Shown[0].Icon, QMessageBox::Warning);
    }
    // The stamp and the stock are unchanged, so the refused attempt wrote nothing. A second
    // posting of goods A would have made the row 4.00|10.00.
    EXPECT_EQ(Value("select KeepingAccountDate from rkdhz"), stamp);
    EXPECT_EQ(MonthRow("A"), "2.00|5.00");

    // A new document that has not been saved cannot be posted: one message appears and the editor
    // stays in its adding state.
    Click(f->ToolBtnNew);
    const auto boxes = AnswerBoxes({QMessageBox::Ok});
    Click(f->btnKeepAccount);
    ASSERT_EQ(boxes->Shown.size(), 1u);
    EXPECT_EQ(boxes->Shown[0].Text, GetLangString("xbczjz"));
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
}

TEST_F(StockInStored, ADocumentDatedAfterTheBusinessDateAsksAgainAndNoPostsNothing) {
    // 20 June is five days after the business date, which brings up the second question. Yes
    // answers the ordinary one and No the warning about the dates.
    StoreTwoLineStockIn("IN9", "2024-06-20 08:00:00");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::No});
    Click(f->btnKeepAccount);
    // A third box would mean that declining is followed by a further message.
    ASSERT_EQ(boxes->Shown.size(), 2u) << "no message after the declined question";
    EXPECT_EQ(boxes->Shown[1].Text, FormatLangText(GetLangString("KATimeBeforeVoucherTime"), {"IN9"}));
    EXPECT_EQ(boxes->Shown[1].Default, QMessageBox::No);
    EXPECT_EQ(Value("select KeepingAccountDate from rkdhz"), "<NULL>");
    EXPECT_EQ(f->LbKADate->text(), GetLangString("notka"));
}

TEST_F(StockInStored, ReversalStoresTheNegatedDocumentOnceAndItsPostingUndoesTheStock) {
    StoreTwoLineStockIn("A1", "2024-06-01 08:00:00");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Post(f);
    ASSERT_EQ(MonthRow("B"), "3.00|12.00");

    // This flag also denies: with 1 the reversal is refused and the editor stays in browsing
    // state.
    CurrentUser.NoOffSet = 1;
    {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolButtonRed);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, GetLangString("NoRightPlsContactAdmin"));
        EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    }
    CurrentUser.NoOffSet = 0;
    {
        // No answers are supplied because a permitted reversal is expected to run without any
        // question.
        const auto boxes = AnswerBoxes({});
        Click(f->ToolButtonRed);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(boxes->Shown.empty()) << boxes->Shown.front().Text.toStdString();
    }
    // The reversal is stored directly and shown for browsing; it does not wait in the editor for a
    // save.
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    const QString b = "202406150001";
    EXPECT_EQ(f->EdtDjbh->text(), b);
    EXPECT_EQ(f->TitleFontColor(), QColor(Qt::red));
    // The reversal names its original both in its own column and in the memo. Cutting the date to
    // 16 characters drops the seconds, which the running clock makes unpredictable.
    EXPECT_EQ(Value("select concat(OffsetedVoucherNO,'|',Memo,'|',left(WarehouseInDate,16)) from rkdhz where VoucherNO='" +
                    b + "'"),
              "A1|A1|2024-06-15 10:00");
    // Quantity and amount both change sign while the line order stays: 2 and 5 become -2 and -5, 3
    // and 12 become -3 and -12.
    EXPECT_EQ(Value("select group_concat(concat(round(Quantity,2),'@',round(Amount,2)) order by NO) from rkd "
                    "where VoucherNO='" + b + "'"),
              "-2.00@-5.00,-3.00@-12.00");

    Click(f->ToolBtnPrior);
    ASSERT_EQ(f->EdtDjbh->text(), "A1");
    // The title colour tells the documents apart: red for the reversal, green for the original
    // that has been reversed, and black for the copy made at the end.
    EXPECT_EQ(f->TitleFontColor(), QColor(0, 128, 0));
    {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolButtonRed);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, GetLangString("offsetexists"));
    }
    // Still the original and its one reversal; the refused second attempt stored no third
    // document.
    EXPECT_EQ(Value("select count(*) from rkdhz"), "2");

    Click(f->ToolBtnNext);
    ASSERT_EQ(f->EdtDjbh->text(), b);
    EXPECT_FALSE(f->Action_red->isEnabled()) << "a reversal is not reversed";
    // The reversal is posted like any document and adds its negative lines to the month: A gives 2
    // - 2 = 0 and 5 - 5 = 0, B gives 3 - 3 = 0 and 12 - 12 = 0.
    Post(f);
    EXPECT_EQ(MonthRow("A"), "0.00|0.00");
    EXPECT_EQ(MonthRow("B"), "0.00|0.00");

    // A copy of a reversal is an ordinary new document, so the red title must not carry over.
    Click(f->ToolBtnCopy);
    EXPECT_EQ(f->TitleFontColor(), QColor(Qt::black));
}

TEST_F(StockInStored, MemoIsStoredOnAPostedDocumentAndNotOnADeletedOne) {
    StoreTwoLineStockIn("IN1", "2024-06-01 08:00:00");
    // Marks the document as posted by SQL alone. The month table is left untouched, as the memo
    // checks don't look at it.
    db.exec("update rkdhz set KAName='Administrator',KeepingAccountDate='2024-06-02 08:00:00'");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    AnswerInput("checked; all there", true);
    Click(f->btnMemo);
    EXPECT_EQ(Value("select Memo from rkdhz"), "checked; all there");
    EXPECT_EQ(f->EdtBZ->toPlainText(), "checked; all there");

    // Another workstation deletes the document while the memo is being typed.
    AnswerInput("later", true, nullptr, [this] {
        // The row disappears between typing and OK, so the memo has no document left to be stored
        // in.
        db.exec("delete from rkd");
        db.exec("delete from rkdhz");
    });
    // Two answers are armed for one click: the input dialog takes the text, and the box that
    // follows takes this OK.
    const auto boxes = AnswerBoxes({QMessageBox::Ok});
    Click(f->btnMemo);
    ASSERT_EQ(boxes->Shown.size(), 1u);
    EXPECT_EQ(boxes->Shown[0].Text, FormatLangText(GetLangString("VoucherNoLongerExists"), {QStringLiteral("IN1")}));
    // The editor keeps the last memo that really was stored, and the document is not created again
    // by the failed attempt.
    EXPECT_EQ(f->EdtBZ->toPlainText(), "checked; all there");
    EXPECT_EQ(Value("select count(*) from rkdhz"), "0");
}

TEST_F(StockInStored, EnterInTheMemoMovesIntoTheLines) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    f->EdtBZ->setFocus();
    QTest::keyClicks(f->EdtBZ, "m");
    // In a plain text field Return would normally insert a line break. The text staying "m" shows
    // that the key was used for moving on instead.
    QTest::keyClick(f->EdtBZ, Qt::Key_Return);
    EXPECT_EQ(f->EdtBZ->toPlainText(), "m");
    // The focus may sit on the grid itself or on a child widget inside it, such as a cell editor;
    // both count.
    EXPECT_TRUE(f->sgVoucherDetail->hasFocus() || f->sgVoucherDetail->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(StockInStored, AttachmentsWaitForTheSaveAndCountWhatWasAdded) {
    StoreTwoLineStockIn("IN1", "2024-06-01 08:00:00");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnEdit);
    ASSERT_EQ(f->nowStatus, TEditStatus::desEdit);
    {
        // While the document is being edited the button only shows a message. Undo then returns to
        // browsing, where attachments can be added.
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->btnAttachment);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, GetLangString("qxbc"));
    }
    Click(f->ToolBtnUndo);
    const QString file = dir.path() + "/note.txt";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("note");
    }
    WhenModal<TfrmAttachment_Voucher>([file](TfrmAttachment_Voucher* d) {
        // The file choice is replaced by a callback that returns the prepared file, so no file
        // dialog has to be operated.
        d->FrameAttachs1->OnChooseFiles = [file] { return QStringList{file}; };
        QTest::mouseClick(d->FrameAttachs1->btnAtAdd, Qt::LeftButton);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    Click(f->btnAttachment);
    EXPECT_EQ(f->Action_Attachment->text(), FormatLangText(GetLangString("attach"), {1}));
    // The row is filed under the head table's name and the document number, and the file name is
    // stored without its folder.
    EXPECT_EQ(Value("select concat(TableName,'|',VoucherNO,'|',FileName) from attachments_voucher"), "rkdhz|IN1|note.txt");
}

// The document shown again (Undo of an edit) whose reversal or attachments cannot be looked up:
// the error is said, the title is not shown as "not reversed" nor the count as 0 in silence.
TEST_F(StockInStored, AReversalOrAttachmentCountThatCannotBeReadIsSaid) {
    StoreTwoLineStockIn("IN1", "2024-06-01 08:00:00");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    const QString counted = FormatLangText(GetLangString("attach"), {0});
    ASSERT_EQ(f->Action_Attachment->text(), counted);
    const struct {
        const char* Table;
        const char* Key;
    } cases[] = {{"rkdhz", "ReversalReadFailed"}, {"attachments_voucher", "AttachCountReadFailed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Table);
        Click(f->ToolBtnEdit);
        ASSERT_EQ(f->nowStatus, TEditStatus::desEdit);
        std::vector<TShownBox> shown;
        // With the table renamed the server really fails the lookup. The name is restored before
        // the assertions below, so a failing ASSERT cannot leave the table missing for the rest of
        // the test.
        db.exec(QString("rename table %1 to %1_kept").arg(c.Table));
        {
            const auto boxes = AnswerBoxes({QMessageBox::Ok});
            Click(f->ToolBtnUndo);
            // Copied out because the box record ends with this block, while the checks come after
            // the table has its name back.
            shown = boxes->Shown;
        }
        const QString attach = f->Action_Attachment->text();
        db.exec(QString("rename table %1_kept to %1").arg(c.Table));
        EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
        ASSERT_EQ(shown.size(), 1u);
        // Only the wording before the first %s is compared; the rest comes from the server. Its
        // error quotes the table as 'database.table', hence the search for a dot, the name and a
        // closing quote.
        EXPECT_TRUE(shown[0].Text.startsWith(GetLangString(c.Key).section("%s", 0, 0))) << shown[0].Text.toStdString();
        EXPECT_TRUE(shown[0].Text.contains(QString(".%1'").arg(c.Table))) << shown[0].Text.toStdString();
        // An unreadable attachment count shows a question mark in place of the number. When only
        // the reversal lookup fails, the count could still be read and stays 0.
        if (QLatin1String(c.Table) == QLatin1String("attachments_voucher"))
            EXPECT_EQ(attach, GetLangString("attach").replace("%d", "?"));
        else
            EXPECT_EQ(attach, counted);
    }
}

// The interface settings of the editor: a renamed title reaches the next stock-in, a shortcut
// given to Save is kept in the layout when the editor closes, masked prices stay masked.
TEST_F(StockInStored, InterfaceSettingsRenameAColumnAndGiveSaveAShortcut) {
    StoreTwoLineStockIn("IN1", "2024-06-01 08:00:00");
    // Set before the editor opens, so that its price columns are masked from the start and the
    // settings dialog works on a masked grid.
    CurrentUser.HidePrice = 1;
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    const QString save = f->Action_Save->text();
    bool acted = false;
    // The click on the settings button further down does not return while the dialog is open, so
    // the work is queued first and runs inside the dialog's event loop. It polls up to 300 times
    // with 10 ms pauses, about three seconds.
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < 300 && !acted; ++i) {
            if (auto* d = qobject_cast<TFrmColumnProperty*>(QApplication::activeModalWidget()); d && d->isVisible()) {
                acted = true;
                // Entry 13 of the list stands for grid column 13, whose title is checked in the
                // next editor.
                QListWidgetItem* item = d->CheckListBoxColumns->item(13);
                d->CheckListBoxColumns->scrollToItem(item);
                QTest::mouseClick(d->CheckListBoxColumns->viewport(), Qt::LeftButton, {},
                                  d->CheckListBoxColumns->visualItemRect(item).center());
                d->lbeColumnTitle->setFocus();
                d->lbeColumnTitle->selectAll();
                QTest::keyClicks(d->lbeColumnTitle, "Pieces");
                QTest::keyClick(d->lbeColumnTitle, Qt::Key_Return);
                QTest::mouseClick(d->PageControl1->tabBar(), Qt::LeftButton, {},
                                  d->PageControl1->tabBar()->tabRect(1).center());
                int row = -1;
                // Row 0 is skipped, and the row for Save is found by the action's caption read
                // earlier. If no row matches, -1 remains and the check below fails.
                for (int r = 1; r < d->sgHotKeys->RowCount(); ++r)
                    if (d->sgHotKeys->Cells(0, r) == save) row = r;
                EXPECT_GT(row, 0);
                d->sgHotKeys->setFocus();
                d->sgHotKeys->MoveTo(1, row);
                d->sgHotKeys->SetEditorMode(true);
                // Lets the cell editor appear and take the focus, since the keys are sent to
                // whichever widget has it.
                QApplication::processEvents();
                QTest::keyClicks(QApplication::focusWidget(), "Ctrl+Q");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
                // If OK left the dialog open, rejecting it lets the waiting click return, and the
                // checks below can report the failure.
                if (d->isVisible()) d->reject();
                return;
            }
            QTest::qWait(10);
        }
    });
    QTest::mouseClick(f->sbtnColumnProperty, Qt::LeftButton);
    ASSERT_TRUE(acted);
    EXPECT_EQ(f->Action_Save->shortcut(), QKeySequence("Ctrl+Q"));
    for (int c : {15, 16}) EXPECT_TRUE(f->sgVoucherDetail->Columns()->Items(c)->Masked()) << c;
    const QString section = f->Section();
    // The shortcut is looked for in the layout file only after the editor has gone, because
    // closing is what writes it. The section name is fetched first, while the editor still exists.
    f->close();
    ASSERT_TRUE(WaitFor([] { return Editors().isEmpty(); }, 5000));
    EXPECT_EQ(TMemIniFile(dir.file("ColWidth.ini")).ReadString(section, "Action_Save.ShortCut", "<none>"), "Ctrl+Q");
    TFrmIN* next = OpenFromMenu();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->sgVoucherDetail->Columns()->Items(13)->Title()->Caption(), "Pieces");
    for (int c : {15, 16}) EXPECT_TRUE(next->sgVoucherDetail->Columns()->Items(c)->Masked()) << c;
    CurrentUser.HidePrice = 0;
}

// Import and export reach the data-exchange service with the line grid; import starts a new
// document first. Without the service's entry the button is not offered.
TEST_F(StockInStored, ImportAndExportGoThroughTheDataExchangeService) {
    StoreTwoLineStockIn("IN1", "2024-06-01 08:00:00");
    // A copy of the whole service record. It is put back at the end because the callbacks set here
    // refer to local variables of this test and must not outlive it.
    const TDataExchange saved = DataExchange();
    QList<QWidget*> exported;
    TImpStringgrid* imported = nullptr;
    DataExchange().ExportGridsToFile = [&](const QList<QWidget*>& grids, TImpStringgrid* totals) {
        exported = grids;
        // The stock-in hands over its line grid alone, without a totals grid.
        EXPECT_EQ(totals, nullptr);
    };
    DataExchange().ImportToGrid = [&](TImpStringgrid* grid) { imported = grid; };
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->btnOutport);
    EXPECT_EQ(exported, QList<QWidget*>{f->sgVoucherDetail});
    Click(f->btnImport);
    EXPECT_EQ(imported, f->sgVoucherDetail);
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    // Import has started a new unsaved document, so the editor is discarded. Waiting for it to
    // close makes the next opening build a new editor, which then meets the missing import entry.
    f->Discard();
    ASSERT_TRUE(WaitFor([] { return Editors().isEmpty(); }, 5000));

    DataExchange().ImportToGrid = nullptr;
    TFrmIN* without = OpenFromMenu();
    ASSERT_NE(without, nullptr);
    EXPECT_FALSE(without->Action_Import->isVisible());
    EXPECT_TRUE(without->Action_Outport->isVisible());
    DataExchange() = saved;
}

// An order editor as the order kinds build it: nothing of its own but the kind.
class TOrderEditor : public TBaseVoucherForm {
public:
    TOrderEditor(TVoucherType AType, const QString& ANO) : TBaseVoucherForm(AType, CMD::cmdVIEW, ANO) {}
    // Nothing is saved through this editor; closing an order has to write its own changes.
    bool SaveVoucher() override { return true; }
    void ShowVoucher() override {
        // Chooses the loaded head by kind. Anything other than vtSCDHD falls to the requisition
        // head, which is enough for the two kinds used here.
        if (nowVoucherType == vtSCDHD) Show(Records.scdhd.SCDHDHZ);
        else Show(Records.cgsqd.CGSQDHZ);
        TBaseVoucherForm::ShowVoucher();
    }
    // A template because the two heads are different types that share the field names read here.
    template <class Hdr>
    void Show(const Hdr& h) {
        EdtDjbh->setText(GetVoucherNO());
        EdtBZ->setPlainText(h.Memo);
        lbKAName->setText(h.KAName);
        LbKADate->setText(h.KeepingAccountDate);
    }
};

// One order kind to run the closing test with: its head and line tables, and a pointer to the
// member of CurrentUser that grants the right. The pointer lets one test body switch a different
// right for each kind.
struct CloseCase {
    const char* Name;
    TVoucherType Type;
    const char* Header;
    const char* Lines;
    quint8 RecUSER::*Right;
};

// Joins the database fixture with a parameter, so that the test body runs once for each CloseCase
// listed at the end.
class OrderClose : public StockInStored, public ::testing::WithParamInterface<CloseCase> {};

// Closing a posted order: its kind's right, the reason into the memo, offset 1 and the button
// pressed; a closed order asks nothing more.
TEST_P(OrderClose, ClosesOncePerKindRight) {
    const CloseCase& c = GetParam();
    // The order is stored as already posted, with a memo that the reason dialog must offer for
    // change.
    db.exec(QString("insert into %1 (VoucherNO,OperatDate,KAName,KeepingAccountDate,Memo) values "
                    "('O1','2024-06-01 08:00:00','Administrator','2024-06-02 08:00:00','old')")
                .arg(c.Header));
    db.exec(QString("insert into %1 (VoucherNO,NO,PartNumber,Quantity) values ('O1',1,'A',1)").arg(c.Lines));
    auto* f = new TOrderEditor(c.Type, "O1");
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    QApplication::processEvents();
    ASSERT_EQ(f->GetVoucherNO(), "O1");
    EXPECT_TRUE(f->Action_CloseOrder->isVisible());
    EXPECT_TRUE(f->Action_CloseOrder->isEnabled());
    EXPECT_FALSE(f->ToolBtnCloseOrder->isChecked());

    // Here 0 refuses and 1 allows, unlike the denying flags for deletion and reversal.
    CurrentUser.*(c.Right) = 0;
    {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolBtnCloseOrder);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, GetLangString("NoRightPlsContactAdmin"));
    }
    EXPECT_EQ(Value(QString("select `offset` from %1").arg(c.Header)), "0");
    CurrentUser.*(c.Right) = 1;
    QString shown;
    AnswerInput("supplier gone", true, &shown);
    Click(f->ToolBtnCloseOrder);
    EXPECT_EQ(shown, "old");
    // The reason has replaced the old memo because AnswerInput types over the whole text.
    EXPECT_EQ(Value(QString("select concat(`offset`,'|',Memo) from %1").arg(c.Header)), "1|supplier gone");
    EXPECT_EQ(f->EdtBZ->toPlainText(), "supplier gone");
    EXPECT_TRUE(f->ToolBtnCloseOrder->isChecked());

    // Shown again from the server, the order is closed; the command asks nothing.
    f->LoadVoucher("O1");
    EXPECT_TRUE(f->IsOrderClosed());
    bool asked = false;
    QTimer watch;
    // No dialog is expected. Should one open, the timer notes it and rejects it, so the test fails
    // on the flag and does not hang in the modal loop.
    QObject::connect(&watch, &QTimer::timeout, [&asked] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            asked = true;
            d->reject();
        }
    });
    watch.start(20);
    Click(f->ToolBtnCloseOrder);
    // Leaves 100 ms, about five ticks of the watcher, for a dialog that opens only after the click
    // has returned.
    QTest::qWait(100);
    watch.stop();
    EXPECT_FALSE(asked);
    // The extra click must not release the button, since the order is still closed.
    EXPECT_TRUE(f->ToolBtnCloseOrder->isChecked());
    f->close();
}

// The order is deleted on another workstation while the reason is being typed: it is not
// reported closed, and the command says why.
TEST_F(StockInStored, AnOrderDeletedWhileTheReasonIsTypedIsNotReportedClosed) {
    db.exec("insert into productionorderhz (VoucherNO,OperatDate,KAName,KeepingAccountDate,Memo) values "
            "('O1','2024-06-01 08:00:00','Administrator','2024-06-02 08:00:00','old')");
    db.exec("insert into productionorder (VoucherNO,NO,PartNumber,Quantity) values ('O1',1,'A',1)");
    auto* f = new TOrderEditor(vtSCDHD, "O1");
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    QApplication::processEvents();
    ASSERT_EQ(f->GetVoucherNO(), "O1");
    // The right is granted, so the missing order is the only reason left for the command to fail.
    CurrentUser.KeepingAccountsOfPRODBill = 1;
    AnswerInput("supplier gone", true, nullptr, [this] {
        db.exec("delete from productionorder where VoucherNO='O1'");
        db.exec("delete from productionorderhz where VoucherNO='O1'");
    });
    const auto boxes = AnswerBoxes({QMessageBox::Ok});
    Click(f->ToolBtnCloseOrder);
    ASSERT_EQ(boxes->Shown.size(), 1u);
    EXPECT_EQ(boxes->Shown[0].Text, FormatLangText(GetLangString("VoucherNoLongerExists"), {QStringLiteral("O1")}));
    // The editor must not run ahead of the server: the order is not closed, the button is up again
    // and the old memo stays.
    EXPECT_FALSE(f->IsOrderClosed());
    EXPECT_FALSE(f->ToolBtnCloseOrder->isChecked());
    EXPECT_EQ(f->EdtBZ->toPlainText(), "old");
    // Closing also deletes the editor because of WA_DeleteOnClose, so `f` must not be used
    // afterwards.
    f->close();
}

// The last argument takes the test names from CloseCase::Name. GoogleTest requires them to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, OrderClose,
                         ::testing::Values(CloseCase{"ProductionOrder", vtSCDHD, "productionorderhz", "productionorder",
                                                     &RecUSER::KeepingAccountsOfPRODBill},
                                           CloseCase{"PurchaseRequisition", vtCGSQD, "prhz", "pr",
                                                     &RecUSER::KeepingAccountsOfPRBill}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace stock_in_stored_commands_test
} // namespace stockintest
