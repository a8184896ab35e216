/*
 * Ties eight action names to the report windows they open; the class is a template argument, so
 * two swapped names still compile and simply open each other's report.
 */
#include "reports/planning/PlanningReports.h"

#include "reports/ReportTargets.h"

void InstallPlanningReports() {
    RegisterReportWindow<TFrmShowPRMX>(QStringLiteral("cgsqmx"));
    RegisterReportWindow<TFrmShowPRHZ>(QStringLiteral("cgsqhz"));
    RegisterReportWindow<TFrmShowPRODMX>(QStringLiteral("scdhmx"));
    RegisterReportWindow<TFrmShowPRODHz>(QStringLiteral("scdhhz"));
    RegisterReportWindow<TFrmShowScpgMX>(QStringLiteral("scpgmx"));
    RegisterReportWindow<TFrmShowScpgEEHz>(QStringLiteral("scpggstj"));
    RegisterReportWindow<TFrmShowOutReqMX>(QStringLiteral("cksqmx"));
    RegisterReportWindow<TFrmShowOutReqHZ>(QStringLiteral("cksqhz"));
}
