#pragma once
// The operators window tests: a fresh account set with a second operator u2 (password "pw2",
// the right SystemSetup) and three warehouses, the program signed in as the Administrator;
// the window opened through the main window's action; answers to the message boxes it shows.

#include "tests/support/SignedInFixture.h"
#include "datamodule/PassWordHash.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/controls/TDBGridH.h"
#include "platform/data/DataSetModel.h"
#include "shell/TFrmChangePasswd.h"
#include "shell/TFrmUser.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace shelltest {

// Driving the operators window by mouse and keys.
struct OperatorsDriving {
    // The window as the main window's action opens it.
    static TFrmUser* OpenUsers() {
        FrmMain->Action("optinfo")->trigger();
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* w = qobject_cast<TFrmUser*>(sub->widget())) return w;
        return nullptr;
    }

    static void Click(QAbstractButton* AButton) { QTest::mouseClick(AButton, Qt::LeftButton); }
    // A check box or radio button clicked on its box (the row may be wider than its caption).
    static void Tick(QAbstractButton* AButton) {
        QTest::mouseClick(AButton, Qt::LeftButton, {}, QPoint(8, AButton->height() / 2));
    }

    // The button on the window that runs the action.
    static void Click(TFrmUser* w, QAction* AAction) {
        for (QToolButton* b : w->findChildren<QToolButton*>())
            if (b->defaultAction() == AAction) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button for " << AAction->objectName().toStdString();
    }

    // Clicks the operator's row in the list.
    static void SelectUser(TFrmUser* w, const QString& AName) {
        auto* users = w->Users();
        for (int row = 0; row < users->RecordCount(); ++row) {
            tarvik::data::TDataSet::TRecordScope scope(*users, row);
            if (users->FieldByName("UserName").AsString() != AName) continue;
            const QModelIndex index = w->DBGrid1->model()->index(row, 0);
            QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, w->DBGrid1->visualRect(index).center());
            return;
        }
        ADD_FAILURE() << "no operator " << AName.toStdString();
    }

    // Signs in again through the log-out action as the operator with the password.
    static void SignInAs(const QString& AName, const QString& APassWord) {
        IniWriteString(StockIniFileName(), "style", "lastloginuser", AName);
        WhenModal<TFrmLogin>([=](TFrmLogin* login) {
            QTest::keyClicks(login->EdtPassWord, APassWord);
            QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
        });
        FrmMain->ExecuteAction("Logout");
    }

    // Changes the password through the window's button, typing it twice.
    static void SetPassWord(TFrmUser* w, const QString& APassWord, bool* AOldFieldShown = nullptr,
                            const QString& AOldPassWord = QString()) {
        WhenModal<TFrmChangePasswd>([=](TFrmChangePasswd* d) {
            if (AOldFieldShown) *AOldFieldShown = d->EdtOldPasswd->isVisible();
            if (d->EdtOldPasswd->isVisible()) QTest::keyClicks(d->EdtOldPasswd, AOldPassWord);
            QTest::keyClicks(d->EdtNewPasswd, APassWord);
            QTest::keyClicks(d->EdtConfirmNewPasswd, APassWord);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
        Click(w->Button2);
    }
};

class OperatorsWindow : public SignedIn, public OperatorsDriving {
protected:
    int U2 = 0;

    void SetUp() override {
        db.exec(QStringLiteral("insert into user (UserName,PassWord,SystemSetup,POLimit) values (\"u2\",\"%1\",1,0)")
                    .arg(HashPassWord("pw2")));
        U2 = db.scalar("select ID from user where UserName='u2'")->toInt();
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Second'),('W\"','Quote');"
                "insert into bm (DepartmentNO,DepartmentName) values ('D1','Sales'),('D2','Stores')");
        SignedIn::SetUp();
    }

    int RightValue(const QString& AUser, const QString& AColumn) {
        return db.scalar(QStringLiteral("select `%1` from user where UserName=\"%2\"").arg(AColumn, AUser))->toInt();
    }
};

} // namespace shelltest
