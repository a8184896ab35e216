#pragma once
// The main-window actions that open report windows, registered by each report folder's
// install routine at start-up; the main window binds its actions to them by name.

#include "foundation/lists/TBaseDataViewForm.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

struct TReportTarget {
    QString Name;  // the main window's action ("rkmx", "rkhz", ...)
    std::function<void()> Open;
    // A report that starts with a modal dialog (a classified summary's search): the main
    // window shows the dialog modally and frees it; Open is then unused.
    std::function<QDialog*(QWidget* AParent)> Dialog;
};

void RegisterReportTarget(const QString& AName, std::function<void()> AOpen);
void RegisterReportDialog(const QString& AName, std::function<QDialog*(QWidget*)> ACreate);
// The action opens a new report window of class T and runs its query.
template <class T>
void RegisterReportWindow(const QString& AName) {
    RegisterReportTarget(AName, [] {
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm<T>(form);
    });
}
const std::vector<TReportTarget>& ReportTargets();
