// The sales order and quotation reports of an operator limited to one department: orders and
// quotations are kept in no warehouse, and each window keeps the documents whose salesman (the
// quotation's offering employee) belongs to a department he may read, as their lists do.

#include "SalesOrderReportFixture.h"

namespace sales_order_rights_test {

using namespace salesreports;

namespace {

// An operator limited to department D1: the order detail and summary and the quotation detail
// opened from their menu items show the lines of Seller's documents (D1, goods A) and none of
// Bob's (D2, goods B). Before, every window listed both.
TEST_F(SalesOrderReports, OrderAndQuotationWindowsKeepTheRowsOfTheOperatorsDepartment) {
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E2','Bob','D2')");
    db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,SupplierNo) values ('B','Bracket','pcs',5,'S1')");
    SaveOrder("SO11", "K", {{"A", 3}}, 0, "E1");
    SaveOrder("SO12", "K", {{"B", 4}}, 0, "E2");
    SaveQuotation("QU11", "K", {{"A", 1}}, "E1");
    SaveQuotation("QU12", "K", {{"B", 2}}, "E2");
    for (const char* no : {"SO11", "SO12"}) PostSale(no, At(1), vtXSDHD);
    ReadableDepartmentsOnly({"D1"});
    ExpectOwnRowsOnly({
        {"xsdhmx", [this] { return Open<TFrmShowOrderMx>("xsdhmx"); }, "VoucherNO", "SO11", "SO12"},
        {"xsdhhz", [this] { return Open<TFrmShowOrderHz>("xsdhhz"); }, "PartNumber", "A", "B"},
        {"xsbjmx", [this] { return Open<TFrmShowQuotationMx>("xsbjmx"); }, "VoucherNO", "QU11", "QU12"},
    });
}

}  // namespace

} // namespace sales_order_rights_test
