// The planning reports of an operator limited to one department: requisitions, production
// orders, job assignments and out requests are kept in no warehouse, and each window keeps the
// documents of the departments he may read as their lists do.

#include "PlanningReportFixture.h"

namespace planning_rights_test {

using namespace planningreports;

namespace {

// An operator limited to department D1: every planning window opened from its menu item shows
// the rows of D1's documents (Ann's requisition, D1's orders, assignments and requests: goods A)
// and none of D2's (Bob's, goods Q"1). Before, every window listed both.
TEST_F(PlanningReports, EveryWindowKeepsTheRowsOfTheOperatorsDepartment) {
    SaveRequisition("PR11", "E1", {{"A", 3}});
    SaveRequisition("PR12", "E2", {{"Q\"1", 4}});
    SaveProductionOrder("MO11", "D1", {{"A", 10}});
    SaveProductionOrder("MO12", "D2", {{"Q\"1", 5}});
    SaveJobAssignment("JA11", {{"A", 5, "E1", 8, 10}}, "D1");
    SaveJobAssignment("JA12", {{"Q\"1", 1, "E2", 4, 10}}, "D2");
    SaveOutRequest("R11", "D1", "C2", false, {{"A", 2}});
    SaveOutRequest("R12", "D2", "C2", false, {{"Q\"1", 2}});
    PostNow("PR11", vtCGSQD);
    PostNow("PR12", vtCGSQD);
    PostNow("MO11", vtSCDHD);
    PostNow("MO12", vtSCDHD);
    PostNow("JA11", vtSCPGD);
    PostNow("JA12", vtSCPGD);
    PostNow("R11", vtCKSQD);
    PostNow("R12", vtCKSQD);
    ReadableDepartmentsOnly({"D1"});
    ExpectOwnRowsOnly({
        {"cgsqmx", [this] { return OpenPlanning<TFrmShowPRMX>("cgsqmx"); }, "VoucherNO", "PR11", "PR12"},
        {"cgsqhz", [this] { return OpenPlanning<TFrmShowPRHZ>("cgsqhz"); }, "PartNumber", "A", "Q\"1"},
        {"scdhmx", [this] { return OpenPlanning<TFrmShowPRODMX>("scdhmx"); }, "VoucherNO", "MO11", "MO12"},
        {"scdhhz", [this] { return OpenPlanning<TFrmShowPRODHz>("scdhhz"); }, "PartNumber", "A", "Q\"1"},
        {"scpgmx", [this] { return OpenPlanning<TFrmShowScpgMX>("scpgmx"); }, "VoucherNO", "JA11", "JA12"},
        {"scpggstj", [this] { return OpenPlanning<TFrmShowScpgEEHz>("scpggstj"); }, "ProdEE", "E1", "E2"},
        {"cksqmx", [this] { return OpenPlanning<TFrmShowOutReqMX>("cksqmx"); }, "VoucherNO", "R11", "R12"},
        {"cksqhz", [this] { return OpenPlanning<TFrmShowOutReqHZ>("cksqhz"); }, "PartNumber", "A", "Q\"1"},
    });
}

}  // namespace

} // namespace planning_rights_test
