// The connection form by keyboard: Tab walks host, port, user, password and database in that
// order, and the port takes digits only.

#include "shell/TFrameConnect.h"
#include "shell/TFrmConnectMySQLDB.h"
#include "tests/support/ShellTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace connection_keys_test {

namespace {

using namespace shelltest;

// Drives the connection form with real key presses, using a stock.ini in a temporary folder. The
// form must be the active window first, since the keys go to whichever widget has the focus.
class ConnectionKeys : public ProgramFolderTest {};

TEST_F(ConnectionKeys, TabWalksTheFieldsInOrderAndThePortTakesDigitsOnly) {
    tarvik::test::TempProgramDir dir{"[Database]\nhost=localhost\nport=3306\nUserName=root\n"};
    UseFolder(dir);
    TFrmConnectMySQLDB form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TFrameConnect* f = form.FrameConnect1;

    f->EdtPort->setFocus();
    f->EdtPort->selectAll();
    // The letter and the plus sign are dropped, which leaves 3306. The old text was selected, so
    // typing replaces it.
    QTest::keyClicks(f->EdtPort, "33e0+6");
    EXPECT_EQ(f->EdtPort->text(), "3306");

    f->cboHostName->setFocus();
    const QWidget* order[] = {f->EdtPort, f->EdtUserName, f->EdtPassword, f->cboDatabaseName};
    for (const QWidget* next : order) {
        // Each Tab goes to the widget that has the focus now, so the loop follows the form's real
        // path from the host name onwards.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QWidget* now = QApplication::focusWidget();
        EXPECT_EQ(now, next) << (now ? now->objectName().toStdString() : "nothing") << " instead of "
                             << next->objectName().toStdString();
    }
    form.reject();
}

} // namespace

} // namespace connection_keys_test
