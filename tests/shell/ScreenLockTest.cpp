// The screen lock after the configured idle minutes, and the operator's password change.

#include "tests/support/SignedInFixture.h"
#include "shell/TFrmChangePasswd.h"
#include "shell/TFrmPassword.h"
#include "platform/os/IdleInputFilter.h"
#include "platform/ui/BalloonTip.h"

#include <QPushButton>
#include <QTimer>

#include <memory>

namespace screen_lock_test {

namespace {

using namespace shelltest;

// Three tests drive the password dialogs of a signed-in program. Each arms a WhenModal handler
// first and only then opens the dialog or waits for it; the handler types and clicks while the
// dialog is modal and keeps what it saw in locals, which are checked once the dialog has ended.
// The lock delay and the timer interval are changed on the running program, so both tests that
// turn the delay on set it to 0 before they end.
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
    // Accepting the dialog is not relied on to save anything: the caller stores the new password,
    // read from the field of the dialog object, which outlives exec().
    StoreNewPassWord(CurrentUser.ID, change.EdtNewPasswd->text());

    // One lock minute of 1 second, ticks of 100 ms.
    TFrmMain::SecondsPerLockMinute = 1;
    // 1 lock minute x 1 second makes the lock due after about 1 second, or 10 ticks.
    LockWaitMinutes = 1;
    FrmMain->Timer1->setInterval(100);
    QString refusedOld;
    bool closedAfterRefusal = false;
    bool unlocked = false;
    WhenModal<TFrmPassword>([&](TFrmPassword* lock) {
        QTest::mouseClick(lock->OKBtn, Qt::LeftButton);  // the password before the change
        refusedOld = BalloonTextOn(lock->edtPassword);
        QTest::keyClick(lock, Qt::Key_Escape);
        // Escape is tried before the right password, because after unlocking the window is hidden
        // whatever Escape does.
        closedAfterRefusal = !lock->isVisible();
        QTest::keyClicks(lock->edtPassword, "s3cret");
        QTest::keyClick(lock->edtPassword, Qt::Key_Return);
        unlocked = !lock->isVisible();
    });
    // Nothing here opens the lock; the timer must do it while WaitFor waits. The flag is set by
    // the handler's last step, so the other results are filled in by then.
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
        // Both new entries match, which leaves the old password, "second" against the stored
        // "first", as the reason for the refusal.
        QTest::keyClicks(d->EdtNewPasswd, "x");
        QTest::keyClicks(d->EdtConfirmNewPasswd, "x");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        refused = BalloonTextOn(d->EdtOldPasswd);
        d->reject();
    });
    EXPECT_EQ(change.exec(), QDialog::Rejected);
    EXPECT_EQ(refused, GetLangString("incorrectOldPassword"));
}

// Records, in order, which of the watched windows were raised.
class RaiseOrder : public QObject {
public:
    QStringList Raised;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::ZOrderChange) Raised << AWatched->objectName();
        // Returning false passes the event on, so watching does not change how the windows behave.
        return false;
    }
};

TEST_F(ScreenLock, TheLocksOwnErrorStaysAboveItWhileTheTimerKeepsTheLockOnTop) {
    StoreNewPassWord(CurrentUser.ID, "s3cret");
    LockWaitMinutes = 1;
    FrmMain->Timer1->setInterval(50);
    QString refused;
    QStringList raised;
    bool balloonStillShown = false;
    bool unlocked = false;
    WhenModal<TFrmPassword>([&](TFrmPassword* lock) {
        QTest::keyClicks(lock->edtPassword, "wrong");
        QTest::keyClick(lock->edtPassword, Qt::Key_Return);
        refused = BalloonTextOn(lock->edtPassword);
        QWidget* balloon = tarvik::ui::ActiveBalloonTip();
        if (balloon) {
            RaiseOrder order;
            lock->installEventFilter(&order);
            balloon->installEventFilter(&order);
            QTest::qWait(300);  // several ticks of the timer that keeps the lock on top
            lock->removeEventFilter(&order);
            // The balloon may have gone during the wait, so its pointer is compared with the
            // active one before it is used again.
            if (tarvik::ui::ActiveBalloonTip() == balloon) {
                balloon->removeEventFilter(&order);
                balloonStillShown = balloon->isVisible();
            }
            raised = order.Raised;
        }
        // Without this the next keys would be added to the refused text, giving "wrongs3cret".
        lock->edtPassword->clear();
        QTest::keyClicks(lock->edtPassword, "s3cret");
        QTest::keyClick(lock->edtPassword, Qt::Key_Return);
        unlocked = !lock->isVisible();
    });
    FrmMain->ShowScreenLock();
    LockWaitMinutes = 0;
    FrmMain->Timer1->setInterval(1000);
    EXPECT_EQ(refused, GetLangString("InvalidPassWord"));
    EXPECT_TRUE(balloonStillShown);
    // Each tick raises the lock and then its balloon, so the last window raised is the balloon.
    ASSERT_FALSE(raised.isEmpty());
    // The lock itself must appear in the list; otherwise a balloon raised alone would satisfy the
    // next check.
    EXPECT_TRUE(raised.contains(QStringLiteral("FrmPassword")));
    EXPECT_EQ(raised.last(), QStringLiteral("BalloonTip"));
    EXPECT_TRUE(unlocked);
}

} // namespace

} // namespace screen_lock_test
