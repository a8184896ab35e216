#pragma once
// A program started on a fresh account set and signed in as the Administrator.

#include "shell/StartUp.h"
#include "shell/TFrmLogin.h"
#include "shell/TFrmMain.h"
#include "ShellTestSupport.h"

#include <QLineEdit>

namespace shelltest {

class SignedIn : public ProgramFolderTest {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    std::unique_ptr<TStartUp> start;

    // Targets to register before the main window builds its menus.
    virtual void RegisterTargets() {}

    void SetUp() override {
        UseFolder(dir);
        RegisterShellActions();
        RegisterTargets();
        WhenModal<TFrmLogin>([](TFrmLogin* login) { QTest::keyClick(login->EdtPassWord, Qt::Key_Return); });
        start = std::make_unique<TStartUp>();
        ASSERT_TRUE(start->Run());
        FrmMain->activateWindow();
        QApplication::setActiveWindow(FrmMain);
    }
    void TearDown() override {
        start.reset();
        CurrentUser = RecUSER{};
        ProgramFolderTest::TearDown();
    }
};

} // namespace shelltest
