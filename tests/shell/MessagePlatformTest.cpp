// The message platform as operators use it: the status bar's message button opens it; sending
// to everybody with attachments, reading, opening attachments from the cache, replying with a
// kept copy, deleting, sorting, and the compose dialog's checks.

#include "tests/support/SignedInFixture.h"
#include "datamodule/PassWordHash.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TListView.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LangFormat.h"
#include "shell/TFrmSendMsg.h"
#include "shell/TfrmMsgPlatform.h"
#include "tests/support/WindowShot.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

namespace {

using namespace shelltest;

// Receives what the desktop opener is handed.
class Opened : public QObject {
    Q_OBJECT
public:
    // Paths in the order they were opened, so a test can match them by index with the attachments
    // it clicked.
    QStringList Files;
public slots:
    // Found by its name, which setUrlHandler takes as text, so renaming it breaks the link at run
    // time and not when compiling. It must stay a slot taking one QUrl.
    void open(const QUrl& url) { Files << url.toLocalFile(); }
};

// The parameter is a language folder's name. UseFolder gets it in SetUp, and Shot puts it in front
// of the picture names, so the runs in two languages do not overwrite each other's pictures.
class MessagePlatform : public ProgramFolderTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Must be declared before dir, whose settings are made from this database's name. Members are
    // built in the order of declaration.
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    std::unique_ptr<TStartUp> start;
    QTemporaryDir files;
    // Numbers of the Administrator and of the operators B and C. SetUp reads all three from the
    // database, so the values given here do not last into a test.
    int A = 1, B = 0, C = 0;

    // The operators are inserted before the program starts, and the folder and the actions are set
    // up before the sign-in, because StartSignedIn runs the program on what it finds by then.
    void SetUp() override {
        for (const char* name : {"B", "C"})
            db.exec(QStringLiteral("insert into user (UserName,PassWord) values (\"%1\",\"%2\")").arg(QLatin1String(name), HashPassWord("pw")));
        A = db.scalar("select ID from user where UserName='Administrator'")->toInt();
        B = db.scalar("select ID from user where UserName='B'")->toInt();
        C = db.scalar("select ID from user where UserName='C'")->toInt();
        UseFolder(dir, QString::fromLatin1(GetParam()));
        RegisterShellActions();
        StartSignedIn(start);
    }
    // The program ends while the database and the folder it uses still exist; they are destroyed
    // later, with the fixture's members.
    void TearDown() override {
        EndProgram(start);
        ProgramFolderTest::TearDown();
    }
    QString Shot(const QString& what) const { return QString::fromLatin1(GetParam()) + "-messages-" + what; }

    // Works for B and C, whose password SetUp stored as "pw". The answer to the login dialog has
    // to be arranged before Logout runs, because a modal dialog holds up the code that opens it.
    static void SignInAs(const QString& AName) {
        IniWriteString(StockIniFileName(), "style", "lastloginuser", AName);
        WhenModal<TFrmLogin>([](TFrmLogin* login) {
            QTest::keyClicks(login->EdtPassWord, "pw");
            QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
        });
        FrmMain->ExecuteAction("Logout");
    }
    // Writes the bytes under the given name in the test's temporary folder. The same name used
    // twice overwrites the earlier file. The QFile closes on return, so the bytes are on disk
    // before the caller uses the path.
    QString File(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Opens the platform with the status bar's button.
    TfrmMsgPlatform* OpenPlatform() {
        // The wait ends as soon as some sub-window is active, whichever it is. A window of another
        // type makes the cast give null, as does no window at all, so callers assert on the result
        // before they use it.
        QTest::mouseClick(FrmMain->btnMessageAlarm, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([] { return FrmMain->MdiArea->activeSubWindow() != nullptr; }, 10000));
        QMdiSubWindow* sub = FrmMain->MdiArea->activeSubWindow();
        return sub ? qobject_cast<TfrmMsgPlatform*>(sub->widget()) : nullptr;
    }
    // Sends a message from the signed-in operator, as the program stores it.
    void Send(int AReceiver, const QString& ATitle, const QStringList& AFiles = {}) {
        // No sender is passed: it is CurrentUser.ID at the moment of the call. Tests that need
        // another sender change that number around the call. The body is derived from the title,
        // so "from A" can later be recognised by "body of from A".
        TfrmMsgPlatform::SendToInbox(QString::number(AReceiver), ATitle, AFiles, "body of " + ATitle);
    }
    // Scrolling comes first because visualItemRect gives viewport coordinates, and the centre of a
    // line out of view would lie outside the area that takes the click.
    static void Click(QTreeWidget* AList, QTreeWidgetItem* AItem) {
        AList->scrollToItem(AItem);
        QTest::mouseClick(AList->viewport(), Qt::LeftButton, {}, AList->visualItemRect(AItem).center());
    }
    static QTreeWidgetItem* Line(TListView* AList, const QString& ATitle) {
        // Matches the whole title in the title column. With equal titles the first line found is
        // returned, with none null.
        const auto found = AList->findItems(ATitle, Qt::MatchExactly, TfrmMsgPlatform::mcTitle);
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_P(MessagePlatform, SendingToEverybodyWritesEachMessageWithItsOwnAttachments) {
    TfrmMsgPlatform* w = OpenPlatform();
    ASSERT_NE(w, nullptr);
    const QString one = File("one.txt", "first file");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end: three bytes and the seven of " second" make 10.
    const QString two = File("two.bin", QByteArray("\x00\x01\xff second", 10));
    bool shown = false;
    // Arranged before btnSend is clicked further down, since the dialog is modal and has to be
    // driven from inside its own run.
    WhenModal<TFrmSendMsg>([&](TFrmSendMsg* d) {
        shown = true;
        // Supplies the paths that the attach button would otherwise ask the operator for.
        d->OnChooseFiles = [&] { return QStringList{one, two}; };
        QTest::mouseClick(d->btnAttach, Qt::LeftButton, {}, QPoint(5, d->btnAttach->height() / 2));
        EXPECT_EQ(d->lvAttach->topLevelItemCount(), 2);
        // The title typed is x"y\z. A quote and a backslash both have a meaning inside an SQL
        // string, so the title arrives unchanged only if it is escaped on the way.
        QTest::keyClicks(d->edtTitle, "x\"y\\z");
        // A check box reacts on its indicator and caption, not over its full width, so the click
        // goes near the left edge instead of the centre.
        QTest::mouseClick(d->chkToAll, Qt::LeftButton, {}, QPoint(6, d->chkToAll->height() / 2));
        EXPECT_FALSE(d->cboReceiver->isEnabled());
        EXPECT_FALSE(d->chkKeepCopy->isEnabled());
        tarvik::test::SaveWindowShot(d, Shot("compose"));
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w->btnSend, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return shown; }));
    // One row for B and one for C, and none for A: the sender is left out of "everybody". The
    // expected order needs B's number to be below C's.
    EXPECT_EQ(db.rows("select OwnerID,SenderID,title from inbox order by OwnerID"),
              (QList<QStringList>{{QString::number(B), QString::number(A), "x\"y\\z"},
                                        {QString::number(C), QString::number(A), "x\"y\\z"}}));
    EXPECT_EQ(db.scalar("select count(*) from outbox"), "0");
    // Each message's two files carry that message's number.
    EXPECT_EQ(db.rows("select i.OwnerID,a.FileName,hex(a.FileBody) from attachments_inbox a join inbox i on i.ID=a.ID order by i.OwnerID,a.RowID"),
              (QList<QStringList>{{QString::number(B), "one.txt", QByteArray("first file").toHex().toUpper()},
                                        {QString::number(B), "two.bin", QByteArray("\x00\x01\xff second", 10).toHex().toUpper()},
                                        {QString::number(C), "one.txt", QByteArray("first file").toHex().toUpper()},
                                        {QString::number(C), "two.bin", QByteArray("\x00\x01\xff second", 10).toHex().toUpper()}}));
}

TEST_P(MessagePlatform, TheReceiverReadsTheFirstLineAndOpensAttachmentsFromTheCache) {
    Send(B, "from A", {File("report.txt", "A's report"), File("stock.ini", "not the settings")});
    // A stored name that points out of the cache.
    db.exec("update attachments_inbox set FileName='../../stock.ini' where FileName='stock.ini'");
    SignInAs("B");
    ASSERT_EQ(CurrentUser.ID, B);
    // The message was sent before B signed in and is still unread, so the button counts 1.
    FrmMain->RefreshMessagePlatform();
    EXPECT_EQ(FrmMain->btnMessageAlarm->text(), FormatLangText(GetLangString("messagealarm"), {"1"}));
    // Only the number is switched, so that the next message has C as its sender, and it is put
    // back before the platform opens on B's inbox.
    CurrentUser.ID = C;
    Send(B, "from C");
    CurrentUser.ID = B;

    TfrmMsgPlatform* w = OpenPlatform();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lstInBox->topLevelItemCount(), 2);
    QTreeWidgetItem* first = w->lstInBox->topLevelItem(0);
    QTreeWidgetItem* second = w->lstInBox->topLevelItem(1);
    // The lines stand in the order they were sent. Opening the platform also opens the first one,
    // which marks it as read in the list and in the table, while the second stays bold and unread.
    EXPECT_EQ(first->text(TfrmMsgPlatform::mcTitle), "from A");
    EXPECT_EQ(first->text(TfrmMsgPlatform::mcOperator), QString("%1 - Administrator").arg(A));
    EXPECT_FALSE(first->font(TfrmMsgPlatform::mcTitle).bold());
    EXPECT_TRUE(second->font(TfrmMsgPlatform::mcTitle).bold());
    EXPECT_EQ(db.rows("select title,`read` from inbox order by ID"), (QList<QStringList>{{"from A", "1"}, {"from C", "0"}}));
    EXPECT_EQ(w->MemoMsgView->toPlainText(), "body of from A");
    ASSERT_TRUE(w->PanelAttach->isVisible());
    EXPECT_EQ(w->lblAttachHeader->text(), FormatLangText(GetLangString("attach"), {"2"}));
    tarvik::test::SaveWindowShot(FrmMain, Shot("inbox"));

    Opened opened;
    // From here local files go to the recorder instead of a desktop program.
    QDesktopServices::setUrlHandler("file", &opened, "open");
    // The settings file as it is before the attachments are opened. It is compared at the end,
    // because one attachment carries the same file name.
    const QByteArray settings = [] {
        QFile f(StockIniFileName());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    for (int i = 0; i < 2; ++i) {
        QListWidgetItem* item = w->lvAttachments->item(i);
        QTest::mouseClick(w->lvAttachments->viewport(), Qt::LeftButton, {}, w->lvAttachments->visualItemRect(item).center());
    }
    // Taken off before the next ASSERT, which on failure leaves the test and destroys the recorder
    // while the handler would still point to it.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(opened.Files.size(), 2);
    EXPECT_EQ(opened.Files[0], GetCachePath() + "report.txt");
    // The stored name was '../../stock.ini'. Its folders are dropped and the last part, stock.ini,
    // is used inside the cache folder.
    EXPECT_EQ(opened.Files[1], GetCachePath() + "stock.ini");
    for (const auto& [file, bytes] : {std::pair{opened.Files[0], QByteArray("A's report")}, std::pair{opened.Files[1], QByteArray("not the settings")}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
    QFile ini(StockIniFileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), settings);

    // The second line, read now.
    Click(w->lstInBox, second);
    // Clicking the line marks it as read in the table too. This message has no files, so the
    // attachment panel left over from the first one must go.
    EXPECT_EQ(db.scalar("select count(*) from inbox where `read`=0"), "0");
    EXPECT_FALSE(w->PanelAttach->isVisible());
}

TEST_P(MessagePlatform, AReplyWithACopyGoesToTheSenderAndIntoTheOutbox) {
    SignInAs("B");
    // B stays signed in while A's number is borrowed for one message, so the question lies in B's
    // inbox with A as its sender.
    CurrentUser.ID = A;
    Send(B, "question");
    CurrentUser.ID = B;
    TfrmMsgPlatform* w = OpenPlatform();
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* line = Line(w->lstInBox, "question");
    ASSERT_NE(line, nullptr);
    bool shown = false;
    WhenModal<TFrmSendMsg>([&](TFrmSendMsg* d) {
        shown = true;
        EXPECT_EQ(d->edtTitle->text(), "Re:question");
        // The reply is addressed by the number of the question's sender, and sending to everybody
        // is switched off for it.
        EXPECT_EQ(d->cboReceiver->KeyText(), QString::number(A));
        EXPECT_FALSE(d->chkToAll->isEnabled());
        QTest::mouseClick(d->chkKeepCopy, Qt::LeftButton, {}, QPoint(6, d->chkKeepCopy->height() / 2));
        QTest::keyClicks(d->MemoBody, "answer");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    Click(w->lstInBox, line);
    // The single click before this selects the line; the double click on the same spot starts the
    // reply.
    QTest::mouseDClick(w->lstInBox->viewport(), Qt::LeftButton, {}, w->lstInBox->visualItemRect(line).center());
    ASSERT_TRUE(WaitFor([&] { return shown; }));
    EXPECT_EQ(db.rows(QStringLiteral("select SenderID,title,body from inbox where OwnerID=%1").arg(A)),
              (QList<QStringList>{{QString::number(B), "Re:question", "answer"}}));
    // OwnerID names whose box the row is in: the receiver A for the inbox row, the sender B for
    // the kept copy, which names A in ReceiverID.
    EXPECT_EQ(db.rows(QStringLiteral("select ReceiverID,title from outbox where OwnerID=%1").arg(B)),
              (QList<QStringList>{{QString::number(A), "Re:question"}}));

    // The outbox lists the copy under its receiver.
    QTest::mouseClick(w->btnOutbox, Qt::LeftButton);
    ASSERT_EQ(w->lstOutBox->topLevelItemCount(), 1);
    EXPECT_EQ(w->lstOutBox->topLevelItem(0)->text(TfrmMsgPlatform::mcOperator), QString("%1 - Administrator").arg(A));
    tarvik::test::SaveWindowShot(FrmMain, Shot("outbox"));
}

TEST_P(MessagePlatform, DeletingTickedLinesRemovesTheirAttachmentsToo) {
    // The signed-in operator writes to himself, which fills the inbox he is about to open without
    // changing CurrentUser.
    for (const char* title : {"one", "two", "three"}) Send(A, title, {File("f.txt", "x")});
    TfrmMsgPlatform* w = OpenPlatform();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lstInBox->topLevelItemCount(), 3);
    for (const char* title : {"one", "three"}) {
        QTreeWidgetItem* line = Line(w->lstInBox, title);
        ASSERT_NE(line, nullptr);
        // The ticks sit in the image column. Deleting goes by them and not by the selected line.
        line->setCheckState(TfrmMsgPlatform::mcImage, Qt::Checked);
    }
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    EXPECT_EQ(w->lstInBox->topLevelItemCount(), 1);
    EXPECT_EQ(db.rows("select title from inbox"), (QList<QStringList>{{"two"}}));
    // No attachment may be left without its message. The count after this shows the opposite
    // mistake is absent as well: the file of "two" is still there.
    EXPECT_EQ(db.scalar("select count(*) from attachments_inbox where ID not in (select ID from inbox)"), "0");
    EXPECT_EQ(db.scalar("select count(*) from attachments_inbox"), "1");

    QTest::mouseClick(w->btnSelectAll, Qt::LeftButton);
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    EXPECT_EQ(w->lstInBox->topLevelItemCount(), 0);
    EXPECT_EQ(db.scalar("select count(*) from attachments_inbox"), "0");
}

TEST_P(MessagePlatform, ClickingAColumnSortsAndClickingAgainReverses) {
    for (const char* title : {"beta", "Alpha", "gamma"}) Send(A, title);
    // Set before the platform opens and reads the rows. By date the order is Alpha, gamma, beta,
    // which differs from both the order of sending and the order of titles. The hour alone would
    // put gamma first, as 09:00 is before 10:00.
    db.exec("update inbox set datetime=case title when 'beta' then '2024-01-03 10:00:00' when 'Alpha' then '2024-01-01 10:00:00' "
            "else '2024-01-02 09:00:00' end");
    TfrmMsgPlatform* w = OpenPlatform();
    ASSERT_NE(w, nullptr);
    const auto titles = [w] {
        QStringList t;
        for (int i = 0; i < w->lstInBox->topLevelItemCount(); ++i) t << w->lstInBox->topLevelItem(i)->text(TfrmMsgPlatform::mcTitle);
        return t;
    };
    QHeaderView* header = w->lstInBox->header();
    const auto clickHeader = [header](int column) {
        // The middle of the column's section: its left edge as seen in the viewport, which allows
        // for sideways scrolling, plus half its width.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    };
    clickHeader(TfrmMsgPlatform::mcTitle);
    EXPECT_EQ(titles(), (QStringList{"Alpha", "beta", "gamma"}));
    clickHeader(TfrmMsgPlatform::mcTitle);
    EXPECT_EQ(titles(), (QStringList{"gamma", "beta", "Alpha"}));
    // The title column was last sorted downwards, yet a newly clicked column starts upwards.
    clickHeader(TfrmMsgPlatform::mcDate);
    EXPECT_EQ(titles(), (QStringList{"Alpha", "gamma", "beta"}));
}

TEST_P(MessagePlatform, TheComposeChecksComeInOrderAndAFileTooLargeSendsNothing) {
    TfrmMsgPlatform* w = OpenPlatform();
    ASSERT_NE(w, nullptr);
    // Larger than a statement the server takes in hexadecimal (sparse: it takes no disk).
    const QString big = files.filePath("big.bin");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each byte takes two hexadecimal digits. With a limit of 1000 the file would have 501
        // bytes and need 1002 digits, already too many before the rest of the statement.
        ASSERT_TRUE(f.resize(db.scalar("select @@max_allowed_packet")->toLongLong() / 2 + 1));
    }
    bool checked = false;
    // Collects the text of the message boxes in order. It has to exist before the first click that
    // raises one.
    MessageAnswerer answer;
    WhenModal<TFrmSendMsg>([&](TFrmSendMsg* d) {
        // Receiver and title are both empty here, and the complaint is about the receiver, so that
        // check comes first.
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(answer.Texts, QStringList{GetLangString("plsinputreceiver")});
        d->cboReceiver->SetKeyText(QString::number(B));
        // Blanks alone do not count as a title. This refusal appears as a balloon on the field, so
        // it adds nothing to answer.Texts.
        QTest::keyClicks(d->edtTitle, "   ");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(BalloonTextOn(d->edtTitle), GetLangString("plsinputtitle"));
        QTest::keyClicks(d->edtTitle, "big one");
        // The small file comes first and could be stored by itself. Together with the copy ticked
        // below, it makes the empty tables at the end tell that nothing was written in part.
        d->OnChooseFiles = [&] { return QStringList{File("small.txt", "small"), big}; };
        d->Action_Add->trigger();
        QTest::mouseClick(d->chkKeepCopy, Qt::LeftButton, {}, QPoint(6, d->chkKeepCopy->height() / 2));
        checked = true;
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w->btnSend, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return checked; }));
    // Two boxes in all, for the missing receiver and for the file; the blank title gave a balloon.
    ASSERT_EQ(answer.Texts.size(), 2);
    EXPECT_EQ(answer.Texts[1], FormatLangText(GetLangString("attachtoolarge"), {"big.bin"}));
    for (const char* table : {"inbox", "outbox", "attachments_inbox", "attachments_outbox"})
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), "0") << table;
}

TEST_P(MessagePlatform, AReceiverThatIsNotAnOperatorsNumberIsRefused) {
    // Text with a number in front, a number followed by a bracket, and empty text. Each has to
    // throw before a row is written, as the count afterwards confirms.
    for (const QString& receiver : {QStringLiteral("2 or 1=1"), QStringLiteral("1)"), QString()})
        EXPECT_THROW(TfrmMsgPlatform::SendToInbox(receiver, "t", {}, "b"), EMessageRefused) << receiver.toStdString();
    EXPECT_EQ(db.scalar("select count(*) from inbox"), "0");
}

// Messages that another operator sends while this one works raise the main window's notice at
// the timer's next poll; those waiting at sign-in are only counted on the button. Reading in the
// platform, opened from the notice, takes each read message off the button's count at once.
TEST_P(MessagePlatform, AMessageFromAnotherOperatorRaisesTheNoticeAndReadingTakesItOffTheCount) {
    // Each operator at his own workstation: a connection of his own sends as the program sends.
    const auto sendFrom = [&](int ASender, const QString& ATitle) {
        // Uses the fixture's connection and leaves CurrentUser alone. Titles go into the statement
        // unescaped, so they must hold no quote or backslash. The four texts are put in by one arg
        // call, so a percent sign in a title is not taken for a place marker.
        db.exec(QStringLiteral("insert into inbox (OwnerID,senderid,title,datetime,`read`,body) values "
                               "(%1,%2,\"%3\",now(),0,\"%4\")")
                    .arg(QString::number(B), QString::number(ASender), ATitle, "body of " + ATitle));
    };
    const auto count = [](int n) {
        // Zero has a text of its own, without a number.
        return n == 0 ? GetLangString("messagealarm1") : FormatLangText(GetLangString("messagealarm"), {QString::number(n)});
    };
    sendFrom(A, "waiting");
    SignInAs("B");
    ASSERT_EQ(CurrentUser.ID, B);
    EXPECT_EQ(FrmMain->btnMessageAlarm->text(), count(1));
    EXPECT_FALSE(FrmMain->PanelMessageNotice->isVisible());

    // Sixty ticks make a poll: a few seconds at this pace.
    FrmMain->Timer1->setInterval(30);
    sendFrom(C, "news");
    ASSERT_TRUE(WaitFor([] { return FrmMain->PanelMessageNotice->isVisible(); }, 15000));
    EXPECT_EQ(FrmMain->lbMessageNotice->text(), FormatLangText(GetLangString("newmsgnotice"), {QString("%1 - C").arg(C), "news"}));
    EXPECT_EQ(FrmMain->btnMessageAlarm->text(), count(2));
    tarvik::test::SaveWindowShot(FrmMain, Shot("notice"));
    // A later poll with nothing new leaves it as it is.
    QTest::qWait(2500);
    EXPECT_TRUE(FrmMain->PanelMessageNotice->isVisible());
    FrmMain->Timer1->stop();  // from here on only reading moves the count

    auto* read = FrmMain->PanelMessageNotice->findChild<QPushButton*>("btnReadMessage");
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->text().isEmpty());
    // The button in the notice opens the platform and hides the notice in one step.
    QTest::mouseClick(read, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return FrmMain->MdiArea->activeSubWindow() != nullptr; }, 10000));
    auto* w = qobject_cast<TfrmMsgPlatform*>(FrmMain->MdiArea->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(FrmMain->PanelMessageNotice->isVisible());
    // The first line was opened, and so read.
    EXPECT_EQ(w->MemoMsgView->toPlainText(), "body of waiting");
    // "waiting" was read by opening, which leaves "news". The timer is stopped, so the new count
    // comes from the reading itself and not from a poll.
    EXPECT_EQ(FrmMain->btnMessageAlarm->text(), count(1));
    QTreeWidgetItem* news = Line(w->lstInBox, "news");
    ASSERT_NE(news, nullptr);
    Click(w->lstInBox, news);
    EXPECT_EQ(w->MemoMsgView->toPlainText(), "body of news");
    EXPECT_EQ(FrmMain->btnMessageAlarm->text(), count(0));
    // At one tick a second, 60 ticks make a poll a minute.
    FrmMain->Timer1->setInterval(1000);
    FrmMain->Timer1->start();
}

// Runs every test of the fixture once with each language folder. Expected texts are fetched
// through GetLangString, so they follow the language in use.
INSTANTIATE_TEST_SUITE_P(Languages, MessagePlatform, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

#include "MessagePlatformTest.moc"
