#pragma once
// A program started on a fresh account set and signed in as the Administrator.

#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"
#include "shell/StartUp.h"
#include "shell/TFrmLogin.h"
#include "shell/TFrmMain.h"
#include "tests/support/ShellTestSupport.h"

#include <QLineEdit>

namespace shelltest {

// Starts the program on the account set of the program folder's stock.ini and signs the
// Administrator in with the empty password of a new set; the main window is the active one.
// The navigation page that a sign-in opens by default stays closed unless the test's own
// stock.ini asks for it.
inline void StartSignedIn(std::unique_ptr<TStartUp>& start) {
    if (IniReadString(StockIniFileName(), "style", "Navigation", QString()).isEmpty())
        IniWriteInteger(StockIniFileName(), "style", "Navigation", 0);
    WhenModal<TFrmLogin>([](TFrmLogin* login) { QTest::keyClick(login->EdtPassWord, Qt::Key_Return); });
    start = std::make_unique<TStartUp>();
    ASSERT_TRUE(start->Run());
    FrmMain->activateWindow();
    QApplication::setActiveWindow(FrmMain);
}

// Ends the program that StartSignedIn started.
inline void EndProgram(std::unique_ptr<TStartUp>& start) {
    start.reset();
    CurrentUser = RecUSER{};
}

class SignedIn : public ProgramFolderTest {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    std::unique_ptr<TStartUp> start;

    // Targets to register before the main window builds its menus.
    virtual void RegisterTargets() {}
    // The language the program starts in.
    virtual QString Language() const { return QStringLiteral("CHINESE_SIMPLIFIED"); }

    void SetUp() override {
        UseFolder(dir, Language());
        RegisterShellActions();
        RegisterTargets();
        StartSignedIn(start);
    }
    void TearDown() override {
        EndProgram(start);
        ProgramFolderTest::TearDown();
    }
};

} // namespace shelltest
