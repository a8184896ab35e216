// The program on a server of its own that goes away and comes back while the main window is
// open: the period command says what happened and what to do, signing in again goes on
// without a restart, and the connection dialog finds the server once its port is right.

#include "platform/mysql/MyScript.h"
#include "platform/ui/MessageBox.h"
#include "posting/forms/TFrmPeriod.h"
#include "shell/PeriodActions.h"
#include "shell/TFrameConnect.h"
#include "shell/TFrmConnectMySQLDB.h"
#include "shell/TFrmLogin.h"
#include "tests/support/OwnServerProgram.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

namespace lost_server_test {

namespace {

using namespace shelltest;
using tarvik::test::ServerParams;

// What a modal window showed before it was closed by its own key.
struct TShown {
    QString Class, Text, Caption;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// Records and closes the next modal window, whatever it is.
void RecordNextModal(TShown& shown) {
    WhenModal<QDialog>([&shown](QDialog* d) {
        shown.Class = QString::fromLatin1(d->metaObject()->className());
        shown.Caption = d->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            shown.Text = box->text();
            shown.Icon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            QTest::keyClick(d, Qt::Key_Escape);
        }
    });
}

class LostServer : public OwnServerProgramTest {
protected:
    LostServer() : OwnServerProgramTest(QStringLiteral("tarvik_lost")) {}

    void SetUp() override {
        StartOnOwnServer([] {
            InstallPeriodActions();
            RegisterShellActions();
        });
    }
    void TearDown() override {
        EndProgram(start);
        RemovePeriodActions();
        ProgramFolderTest::TearDown();
    }
};

TEST_F(LostServer, PeriodCommandReportsTheLossSigningInAgainGoesOnAndTheDialogFindsTheServer) {
    const QString errorCaption = tarvik::ui::CaptionText(tarvik::ui::TMsgCaption::Error);
    server.stop();

    // A period command while the server is away: it tries to connect again, and says what to
    // do when that fails, in an error box.
    TShown lost;
    RecordNextModal(lost);
    ClickMenuItem("pdgl", "genpdb");
    ASSERT_TRUE(WaitFor([&] { return !lost.Class.isEmpty(); }, 30000));
    const QString reconnectFailed = GetLangString("dbreconnectfailed");
    ASSERT_TRUE(reconnectFailed.contains("%s"));
    EXPECT_TRUE(lost.Text.startsWith(reconnectFailed.section("%s", 0, 0)) &&
                lost.Text.endsWith(reconnectFailed.section("%s", 1)))
        << lost.Text.toStdString();
    EXPECT_EQ(lost.Caption, errorCaption);
    EXPECT_EQ(lost.Icon, QMessageBox::Critical);
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));

    // The server comes back on its port; signing in again (the operator panel's button) opens
    // the connection anew.
    EXPECT_EQ(server.start().port, params.port);
    bool signedIn = false;
    WhenModal<TFrmLogin>([&](TFrmLogin* login) {
        QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
        signedIn = !login->isVisible() && login->result() == QDialog::Accepted;
    });
    QTest::mouseClick(FrmMain->btnLogout, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return signedIn; }, 30000));
    EXPECT_TRUE(FrmMain->isVisible());
    EXPECT_EQ(CurrentUser.UserName, "Administrator");

    // A period window opens on the new connection.
    TShown period;
    RecordNextModal(period);
    ClickMenuItem("jczlsz", "PeriodInfo");
    ASSERT_TRUE(WaitFor([&] { return !period.Class.isEmpty(); }, 30000));
    EXPECT_EQ(period.Class, "TFrmPeriod") << period.Text.toStdString();
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));

    // The connection dialog with a port nobody listens on: the server cannot be reached, when
    // the dialog opens and when the list is opened; with the port corrected the list shows the
    // account set.
    ServerParams wrong = params;
    wrong.port = 1;
    dir->writeFile("stock.ini", tarvik::test::StockIniFor(wrong, database).toUtf8());
    const QString unreachable = GetLangString("cannotconnmysql").section("%s", 0, 0);
    ASSERT_FALSE(unreachable.isEmpty());
    QStringList errors, listed;
    const auto recordError = [&] {
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            errors << box->windowTitle() + "|" + box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    recordError();
    WhenModal<TFrmConnectMySQLDB>([&](TFrmConnectMySQLDB* form) {
        TFrameConnect* f = form->FrameConnect1;
        const auto openList = [&] {
            QTest::mouseClick(f->cboDatabaseName, Qt::LeftButton);
            QStringList items;
            for (int i = 0; i < f->cboDatabaseName->count(); ++i) items << f->cboDatabaseName->itemText(i);
            if (items.isEmpty()) return items;  // an empty list opens no popup
            EXPECT_TRUE(WaitFor([&] { return f->cboDatabaseName->view()->isVisible(); }, 5000));
            QTest::keyClick(f->cboDatabaseName->view(), Qt::Key_Escape);
            EXPECT_TRUE(WaitFor([&] { return !f->cboDatabaseName->view()->isVisible(); }, 5000));
            return items;
        };
        recordError();
        EXPECT_TRUE(openList().isEmpty());
        f->EdtPort->setFocus();
        f->EdtPort->selectAll();
        QTest::keyClicks(f->EdtPort, QString::number(params.port));
        listed = openList();
        QTest::keyClick(form, Qt::Key_Escape);
    });
    TFrmConnectMySQLDB form(FrmMain);
    form.exec();

    ASSERT_EQ(errors.size(), 2) << errors.join(" / ").toStdString();
    for (const QString& e : errors) EXPECT_TRUE(e.startsWith(errorCaption + "|" + unreachable)) << e.toStdString();
    EXPECT_TRUE(listed.contains(database)) << listed.join(",").toStdString();
}

} // namespace

} // namespace lost_server_test
