// The screen lock after the configured idle minutes, and the operator's password change.

#include "SignedInFixture.h"
#include "shell/TFrmChangePasswd.h"
#include "shell/TFrmPassword.h"
#include "platform/os/IdleInputFilter.h"

#include <QPushButton>
#include <QTimer>

namespace {

using namespace shelltest;

class ScreenLock : public SignedIn {};

TEST_F(ScreenLock, LocksAfterTheIdleMinutesAndOpensOnlyWithTheChangedPassword) {
    IdleInputFilter::Install(*qApp);
    // The operator sets a password: the old one is not asked, since none was set.
    TFrmChangePasswd change;
    change.OldPasswd = CurrentUser.PassWord;
    bool oldFieldShown = true;
    QString emptyRefused;
    WhenModal<TFrmChangePasswd>([&](TFrmChangePasswd* d) {
        oldFieldShown = d->EdtOldPasswd->isVisible();
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);  // empty new password
        emptyRefused = BalloonTextOn(d->EdtNewPasswd);
        QTest::keyClicks(d->EdtNewPasswd, "s3cret");
        QTest::keyClicks(d->EdtConfirmNewPasswd, "s3cret");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    ASSERT_EQ(change.exec(), QDialog::Accepted);
    EXPECT_FALSE(oldFieldShown);
    EXPECT_EQ(emptyRefused, GetLangString("shouldsetpasswd"));
    StoreNewPassWord(CurrentUser.ID, change.EdtNewPasswd->text());

    // One lock minute of 1 second, ticks of 100 ms.
    TFrmMain::SecondsPerLockMinute = 1;
    LockWaitMinutes = 1;
    FrmMain->Timer1->setInterval(100);
    QString refusedOld;
    bool closedAfterRefusal = false;
    bool unlocked = false;
    WhenModal<TFrmPassword>([&](TFrmPassword* lock) {
        QTest::mouseClick(lock->OKBtn, Qt::LeftButton);  // the password before the change
        refusedOld = BalloonTextOn(lock->edtPassword);
        QTest::keyClick(lock, Qt::Key_Escape);
        closedAfterRefusal = !lock->isVisible();
        QTest::keyClicks(lock->edtPassword, "s3cret");
        QTest::keyClick(lock->edtPassword, Qt::Key_Return);
        unlocked = !lock->isVisible();
    });
    EXPECT_TRUE(WaitFor([&] { return unlocked; }, 15000));
    EXPECT_EQ(refusedOld, GetLangString("InvalidPassWord"));
    EXPECT_FALSE(closedAfterRefusal);
    LockWaitMinutes = 0;
    TFrmMain::SecondsPerLockMinute = 60;
}

TEST_F(ScreenLock, WrongOldPasswordKeepsTheChangeDialogOpen) {
    StoreNewPassWord(CurrentUser.ID, "first");
    TFrmChangePasswd change;
    change.OldPasswd = CurrentUser.PassWord;
    QString refused;
    WhenModal<TFrmChangePasswd>([&](TFrmChangePasswd* d) {
        EXPECT_TRUE(d->EdtOldPasswd->isVisible());
        QTest::keyClicks(d->EdtOldPasswd, "second");
        QTest::keyClicks(d->EdtNewPasswd, "x");
        QTest::keyClicks(d->EdtConfirmNewPasswd, "x");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        refused = BalloonTextOn(d->EdtOldPasswd);
        d->reject();
    });
    EXPECT_EQ(change.exec(), QDialog::Rejected);
    EXPECT_EQ(refused, GetLangString("incorrectOldPassword"));
}

} // namespace
