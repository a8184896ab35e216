/*
 * Keeps one process-wide list of report actions in order of first registration; registering a name
 * again updates its entry in place, and readers get the list itself, so a new registration may
 * move its entries.
 */
#include "reports/ReportTargets.h"

namespace {

// Built on the first call, so a registration works however early it runs.
std::vector<TReportTarget>& Targets() {
    static std::vector<TReportTarget> targets;
    return targets;
}

}  // namespace

void RegisterReportTarget(const QString& AName, std::function<void()> AOpen) {
    // Installing twice (a test that starts the program again) keeps one target per action.
    for (TReportTarget& t : Targets()) {
        if (t.Name != AName) continue;
        t.Open = std::move(AOpen);
        return;
    }
    Targets().push_back({AName, std::move(AOpen), nullptr});
}

void RegisterReportDialog(const QString& AName, std::function<QDialog*(QWidget*)> ACreate) {
    for (TReportTarget& t : Targets()) {
        if (t.Name != AName) continue;
        t.Open = nullptr;
        t.Dialog = std::move(ACreate);
        return;
    }
    Targets().push_back({AName, nullptr, std::move(ACreate)});
}

const std::vector<TReportTarget>& ReportTargets() { return Targets(); }
