// The purchase order reports of an operator limited to one department: orders are kept in no
// warehouse, and both windows keep the orders of the departments he may read as the orders'
// list does (the order's department and its buyer's).

#include "PurchaseReportFixture.h"

namespace purchase_order_rights_test {

using namespace purchasereports;

namespace {

// An operator limited to department D1: the order detail and summary opened from their menu
// items show the lines of D1's order (goods A) and none of D2's order (goods B, D2's buyer).
// Before, both windows listed both orders.
TEST_F(PurchaseReports, OrderWindowsKeepTheRowsOfTheOperatorsDepartment) {
    db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Buying'),('D2','Works')");
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1'),('E2','Bob','D2')");
    db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,SupplierNo) values ('B','Bracket','pcs',5,'S1')");
    OpenMonth(thisMonth);
    SaveOrder("PO11", thisMonth, "S1", {{"A", 3}}, "D1", "E1");
    SaveOrder("PO12", thisMonth, "S1", {{"B", 4}}, "D2", "E2");
    for (const char* no : {"PO11", "PO12"}) Post(no, QDateTime(thisMonth, QTime(9, 0)), vtCGDHD);
    ReadableDepartmentsOnly({"D1"});
    ExpectOwnRowsOnly({
        {"cgdhmx", [this] { return Open<TFrmShowPurchaseorderMx>("cgdhmx"); }, "VoucherNO", "PO11", "PO12"},
        {"cgdhhz", [this] { return Open<TFrmShowPurchaseorderHz>("cgdhhz"); }, "PartNumber", "A", "B"},
    });
}

}  // namespace

} // namespace purchase_order_rights_test
