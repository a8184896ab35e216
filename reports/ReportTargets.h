#pragma once
// The main-window actions that open report windows, registered by each report folder's
// install routine at start-up; the main window binds its actions to them by name.

#include <QString>

#include <functional>
#include <vector>

struct TReportTarget {
    QString Name;  // the main window's action ("rkmx", "rkhz", ...)
    std::function<void()> Open;
};

void RegisterReportTarget(const QString& AName, std::function<void()> AOpen);
const std::vector<TReportTarget>& ReportTargets();
