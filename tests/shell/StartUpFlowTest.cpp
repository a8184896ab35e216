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
    QStringList messages;
    bool connectionFormShown = false;
    QString balloonAfterWrongPassword;
    bool dialogStayedOpen = false;

    // Listing the databases of the empty settings fails: one error box, then the form.
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        messages << box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    WhenModal<TFrmConnectMySQLDB>([&](TFrmConnectMySQLDB* form) {
        connectionFormShown = true;
        TFrameConnect* f = form->FrameConnect1;
        f->cboHostName->lineEdit()->clear();
        TypeInto(f->cboHostName->lineEdit(), server.host);
        f->EdtPort->clear();
        TypeInto(f->EdtPort, QString::number(server.port));
        f->EdtUserName->clear();
        TypeInto(f->EdtUserName, server.user);
        TypeInto(f->EdtPassword, server.password);
        // The name dialog, then "Finished" once the creation script ran.
        WhenModal<QDialog>([&](QDialog* ask) {
            auto* edit = ask->findChild<QLineEdit*>();
            TypeInto(edit, newDatabase);
            WhenModal<QMessageBox>([&, form](QMessageBox* box) {
                messages << box->text();
                QTest::keyClick(box, Qt::Key_Return);
                QTimer::singleShot(0, form, [form] { QTest::mouseClick(form->BitBtn1, Qt::LeftButton); });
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
