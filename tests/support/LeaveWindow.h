#pragma once

// How a test leaves a window that showed on the way of an operator's action: the sign-in signs
// in once more and the screen lock is unlocked (the Administrator of a new account set has no
// password), a question is answered No, a dialog is cancelled, any other window is closed.

#include "shell/TFrmLogin.h"
#include "shell/TFrmPassword.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

namespace shelltest {

inline void LeaveWindow(QWidget* AWindow) {
    if (auto* login = qobject_cast<TFrmLogin*>(AWindow)) {
        QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
        return;
    }
    if (auto* lock = qobject_cast<TFrmPassword*>(AWindow)) {
        QTest::keyClick(lock->edtPassword, Qt::Key_Return);
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(AWindow)) {
        box->done(QMessageBox::No);
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(AWindow)) {
        dialog->reject();
        return;
    }
    AWindow->close();
}

} // namespace shelltest
