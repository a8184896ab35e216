/*
 * Runs the period and business date dialogs with simulated clicks and keys, then checks both the
 * widgets and the database. The fixture prepares May 2024 with stock on hand and moves the
 * business time to 21:00 on the 31st, so the month can be closed and carried over. Modal windows
 * block the click that opens them, so the reaction is armed beforehand with OnNextModal and runs
 * inside the window's own event loop.
 */
#include "tests/posting/PeriodsTestSupport.h"

#include "posting/forms/TFrmAdjustDateTime.h"
#include "posting/forms/TFrmGenPDB.h"
#include "posting/forms/TFrmJzxy.h"
#include "posting/forms/TFrmPeriod.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <functional>

namespace period_dialogs_test {

using namespace postingtest;
using namespace posting;

namespace {

// Acts on the next modal window that opens (a message box or a dialog) from inside its loop.
void OnNextModal(std::function<void(QWidget*)> act) {
    // Polls every 20 ms, since the caller is stuck in the modal loop. The "seen" mark stops a
    // later call from acting on the same window while it is still closing. The timer is stopped
    // before act runs, because act may process events itself. Arm it just before the click.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w->property("seen").toBool()) return;
        w->setProperty("seen", true);
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start(20);
}

class PeriodDialogs : public PeriodsTest {
protected:
    void SetUp() override {
        PeriodsTest::SetUp();
        AddOpening("G1", "A", "P3", 10, 2);
        QString err;
        ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
        At(2024, 5, 31, 21);
    }
};

}  // namespace

TEST_F(PeriodDialogs, SkippedStockTakeOpensTheCarryOverOnlyWithItsRight) {
    // The order matters: the run with the right creates table 202406, which would break the other
    // run's check that it does not exist.
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right);
        // Opens the month again, since the first pass has closed it.
        db.exec("update pdate set StocktakingDate=null,KeepingAccountDate=null");
        ws->User.GoToNextMonth = right ? 1 : 0;
        TFrmGenPDB dlg(Ctx());
        dlg.show();
        ASSERT_TRUE(dlg.CheckBox1->isChecked());
        QString seen;
        OnNextModal([&](QWidget* w) {
            seen = w->objectName();
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                seen += ":" + box->text();
                box->accept();
                return;
            }
            auto* jzxy = static_cast<TFrmJzxy*>(w);
            EXPECT_TRUE(jzxy->CheckBox1->isHidden());  // the month is closed already
            QTest::mouseClick(jzxy->BitBtn1, Qt::LeftButton);
            seen += ":" + jzxy->LbState->text();
            // The dialog stays open after the carry-over, so it must be closed here or the click
            // below would never return.
            jzxy->reject();
        });
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        // The month is closed in both passes; the missing right stops only the carry-over.
        EXPECT_EQ(Value("select KeepingAccountDate from pdate where system_month=5"), "2024-05-31 21:00:00");
        if (right) {
            EXPECT_EQ(seen, "FrmJzxy:" + GetLangString("Finished"));
            EXPECT_TRUE(IsTableExist(ws->Conn, "202406"));
        } else {
            EXPECT_EQ(seen, "MessageBox:" + GetLangString("NoRightPlsContactAdmin"));
            EXPECT_FALSE(IsTableExist(ws->Conn, "202406"));
        }
    }
}

TEST_F(PeriodDialogs, CarryOverOfAnOpenMonthNeedsTheBoxTicked) {
    TFrmJzxy dlg(Ctx());
    dlg.show();
    EXPECT_EQ(dlg.lbdqqj->text(), "2024/5");
    ASSERT_FALSE(dlg.CheckBox1->isHidden());
    EXPECT_FALSE(dlg.BitBtn1->isEnabled());
    // Clicks near the left edge, because the default click at the widget's centre can miss the box
    // and its label when the widget is wide.
    QTest::mouseClick(dlg.CheckBox1, Qt::LeftButton, {}, QPoint(5, dlg.CheckBox1->height() / 2));
    EXPECT_TRUE(dlg.BitBtn1->isEnabled());
    QTest::mouseClick(dlg.CheckBox1, Qt::LeftButton, {}, QPoint(5, dlg.CheckBox1->height() / 2));
    EXPECT_FALSE(dlg.BitBtn1->isEnabled());
    QTest::mouseClick(dlg.CheckBox1, Qt::LeftButton, {}, QPoint(5, dlg.CheckBox1->height() / 2));
    QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dlg.LbState->text(), GetLangString("Finished"));
    EXPECT_FALSE(dlg.BitBtn1->isEnabled());
    EXPECT_EQ(dlg.BitBtn2->text(), GetLangString("Finished"));
    // The carry-over adds the next period beside May.
    EXPECT_EQ(Value("select count(*) from pdate"), "2");
}

TEST_F(PeriodDialogs, PeriodListShowsEveryPeriodWithTheNewestSelected) {
    db.exec("update pdate set CarryoverDate=now(); insert into pdate (System_Year,System_Month) values (2024,6)");
    TFrmPeriod dlg(ws->Conn);
    dlg.show();
    EXPECT_EQ(dlg.DBGrid1->rowCount(), 2);
    EXPECT_EQ(dlg.DBGrid1->columnCount(), 7);
    // Row 1 is June, so the list runs from oldest to newest.
    EXPECT_EQ(dlg.DBGrid1->currentRow(), 1);
}

TEST_F(PeriodDialogs, BusinessDateDialogKeepsTheClockFlagUntilThePickersChange) {
    bool follows = true;
    {
        TFrmAdjustDateTime dlg(follows);
        dlg.show();
        const QDateTime shown(dlg.dtpDate->date(), dlg.dtpTime->time());
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        // Confirming without an edit leaves the flag set but still takes over the time shown.
        EXPECT_TRUE(follows);
        EXPECT_EQ(BusinessDateTime.toString("yyyyMMddHHmmss"), shown.toString("yyyyMMddHHmmss"));
    }
    TFrmAdjustDateTime dlg(follows);
    dlg.show();
    dlg.activateWindow();
    dlg.dtpTime->setFocus();
    // Puts the typed digits into the hour; both possible values have two digits and fill the
    // section.
    dlg.dtpTime->setSelectedSection(QDateTimeEdit::HourSection);
    // An hour other than the one shown, so that typing it is a change at any time of day.
    const int hour = dlg.dtpTime->time().hour() == 23 ? 22 : 23;
    QTest::keyClicks(dlg.dtpTime, QString::number(hour));
    // Checked before the button is clicked: the edit itself clears the flag, not the confirmation.
    EXPECT_FALSE(follows);
    QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(BusinessDateTime.time().hour(), hour);
}

} // namespace period_dialogs_test
