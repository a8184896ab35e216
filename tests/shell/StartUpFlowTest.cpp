// The program's normal start against the private server, driven offscreen as an operator
// would: connection form, new account set, sign-in, main window with its tabs.

#include "shell/ActionRegistry.h"
#include "shell/StartUp.h"
#include "shell/TFrameConnect.h"
#include "shell/TFrmConnectMySQLDB.h"
#include "shell/TFrmLogin.h"
#include "shell/TFrmMain.h"
#include "tests/support/ShellTestSupport.h"
#include "foundation/forms/TBaseMDIChildForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include "foundation/controls/TDblClickTabControl.h"

class TFrmFlowSupplierList : public TBaseMDIChildForm {
    Q_OBJECT
public:
    TFrmFlowSupplierList() { setWindowTitle("供应商信息"); }
};

namespace {

using namespace shelltest;

class StartUpFlow : public ProgramFolderTest {
protected:
    const QString newDatabase = QString("tarvik_shell_flow_%1").arg(QCoreApplication::applicationPid());
    tarvik::test::TempProgramDir dir{QString()};

    void SetUp() override {
        UseFolder(dir);
        RegisterShellActions();
        RegisterActionTarget("Gfdw", [] {
            FrmMain->ShowMDIChild(&TFrmFlowSupplierList::staticMetaObject,
                                  [](QWidget*) { return new TFrmFlowSupplierList; });
        });
    }
    void TearDown() override {
        UnregisterActionTarget("Gfdw");
        tarvik::test::execOnServer(QString(), "drop database if exists `" + newDatabase + "`");
        ProgramFolderTest::TearDown();
    }
};

void TypeInto(QWidget* w, const QString& text) {
    w->setFocus();
    QTest::keyClicks(w, text);
}

TEST_F(StartUpFlow, EmptySettingsAskForAConnectionThenANewAccountSetSignsInTheAdministrator) {
    const auto server = tarvik::test::serverParams();
    // A database of the server's users, which the form must offer whatever else the server holds.
    const tarvik::test::TestDatabase offered(tarvik::test::TestDatabase::Source::Empty);
    QStringList messages;
    QStringList messagesBeforeTheForm;
    bool connectionFormShown = false;
    bool focusStartedOnTheHost = false;
    QStringList offeredDatabases;
    int progressSeen = -1;
    QString balloonAfterWrongPassword;
    bool dialogStayedOpen = false;

    // A first start has no settings: no attempt and no error box, the form comes first.
    auto* early = new QTimer;
    early->setInterval(10);
    QObject::connect(early, &QTimer::timeout, [&, early] {
        // Once the form is up, the boxes belong to the steps below (the form's answer runs in
        // nested event loops, where this timer still ticks).
        if (connectionFormShown || qobject_cast<TFrmConnectMySQLDB*>(QApplication::activeModalWidget())) {
            early->stop();
            early->deleteLater();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            messagesBeforeTheForm << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    early->start();
    WhenModal<TFrmConnectMySQLDB>([&](TFrmConnectMySQLDB* form) {
        connectionFormShown = true;
        TFrameConnect* f = form->FrameConnect1;
        QWidget* focused = form->focusWidget();
        focusStartedOnTheHost = focused == f->cboHostName || focused == f->cboHostName->lineEdit();
        TypeInto(f->cboHostName->lineEdit(), server.host);
        f->EdtPort->clear();
        TypeInto(f->EdtPort, QString::number(server.port));
        f->EdtUserName->clear();
        TypeInto(f->EdtUserName, server.user);
        TypeInto(f->EdtPassword, server.password);
        // Opening the database field lists the server's databases.
        QTest::mouseClick(f->cboDatabaseName, Qt::LeftButton);
        for (int i = 0; i < f->cboDatabaseName->count(); ++i) offeredDatabases << f->cboDatabaseName->itemText(i);
        f->cboDatabaseName->hidePopup();
        // While the creation script runs, its progress is on screen.
        auto* watch = new QTimer(form);
        watch->setInterval(0);
        QObject::connect(watch, &QTimer::timeout, [&] {
            for (auto* p : QApplication::topLevelWidgets())
                if (auto* bar = qobject_cast<QProgressDialog*>(p); bar && bar->isVisible())
                    progressSeen = std::max(progressSeen, bar->value());
        });
        watch->start();
        // The name dialog, then "Finished" once the creation script ran; Enter in the
        // password field then confirms the form.
        WhenModal<QDialog>([&](QDialog* ask) {
            auto* edit = ask->findChild<QLineEdit*>();
            TypeInto(edit, newDatabase);
            WhenModal<QMessageBox>([&, form, watch](QMessageBox* box) {
                messages << box->text();
                watch->stop();
                QTest::keyClick(box, Qt::Key_Return);
                QTimer::singleShot(0, form, [form] {
                    TypeInto(form->FrameConnect1->EdtPassword, QString());
                    QTest::keyClick(form->FrameConnect1->EdtPassword, Qt::Key_Return);
                });
            });
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClick(ask->findChild<QPushButton*>("BitBtn1"), Qt::Key_Space);
        }, "FrmInputQuery");
        QTest::mouseClick(f->BtnNewDatabase, Qt::LeftButton);
    });
    WhenModal<TFrmLogin>([&](TFrmLogin* login) {
        EXPECT_EQ(login->cboUserName->currentText(), "Administrator");
        TypeInto(login->EdtPassWord, "wrong");
        QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
        balloonAfterWrongPassword = BalloonTextOn(login->EdtPassWord);
        dialogStayedOpen = login->isVisible();
        QTest::keyClick(login->EdtPassWord, Qt::Key_Return);  // the empty password of a new set
    });

    TStartUp start;
    ASSERT_TRUE(start.Run()) << messages.join(" | ").toStdString();

    EXPECT_TRUE(connectionFormShown);
    EXPECT_TRUE(messagesBeforeTheForm.isEmpty()) << messagesBeforeTheForm.join(" | ").toStdString();
    EXPECT_TRUE(focusStartedOnTheHost);
    EXPECT_TRUE(offeredDatabases.contains(offered.name())) << offeredDatabases.join(" ").toStdString();
    for (const QString& name : offeredDatabases)
        for (const char* own : {"sys", "mysql", "information_schema", "performance_schema"})
            EXPECT_NE(name.compare(QLatin1String(own), Qt::CaseInsensitive), 0) << name.toStdString();
    EXPECT_EQ(progressSeen, 100);
    EXPECT_TRUE(messages.contains(GetLangString("Finished")));
    EXPECT_EQ(balloonAfterWrongPassword, GetLangString("InvalidPassWord"));
    EXPECT_TRUE(dialogStayedOpen);
    // The creation script made the account set, utf8mb4.
    EXPECT_EQ(DatabaseSettings.DatabaseName, newDatabase);
    EXPECT_TRUE(start.DataModule->IsTableExist("wz"));

    TFrmMain* main = start.MainWindow.get();
    ASSERT_TRUE(main->isVisible());
    EXPECT_EQ(main->PanelStatusOperator->text(), "Administrator");
    EXPECT_TRUE(main->PanelStatusDB->text().startsWith(newDatabase + " ("));
    EXPECT_EQ(main->PanelStatusPeriod->text(), GetLangString("xtqj").replace("%s", "N/A"));
    EXPECT_TRUE(main->btnLogout->isVisible());

    // The first sign-in shows the navigation page.
    ASSERT_TRUE(WaitFor([&] { return main->TabCtrlWindows->count() == 1; }, 5000));
    EXPECT_EQ(main->TabCtrlWindows->tabText(0), "业务导航    ");
    // A child window gets its tab; closing it through the tab's button removes the tab.
    ASSERT_TRUE(main->ExecuteAction("Gfdw"));
    ASSERT_TRUE(WaitFor([&] { return main->TabCtrlWindows->count() == 2; }, 5000));
    EXPECT_EQ(main->TabCtrlWindows->tabText(1), "供应商信息    ");
    main->ExecuteAction("Gfdw");  // brought to the front, not opened twice
    EXPECT_EQ(main->TabCtrlWindows->count(), 2);
    auto* close = qobject_cast<QAbstractButton*>(main->TabCtrlWindows->tabButton(1, QTabBar::RightSide));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return main->TabCtrlWindows->count() == 1; }, 5000));
    EXPECT_EQ(main->tsTabHandls.size(), 1);
}

} // namespace

#include "StartUpFlowTest.moc"
