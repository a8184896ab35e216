// The header and line checks of the kinds without warehouses on their lines (quotation,
// sales order, out request, production order, job assignment, requisition, purchase order)
// and of the transfer, by family, with the operator's words (English texts).

#include "tests/datamodule/storage/CheckCases.h"

namespace kind_own_checks_test {

using namespace storagetest;

namespace {

// Runs tables of single edits against otherwise valid sample documents and compares the outcome of
// saving with a fixed text. A wrapper such as this one pairs a kind's sample builder with its save
// method and turns an edit into a case action through SavedAfter. The edits run only when their
// case does, so they may also set global options such as Deviation or bsamevendor. In the tables
// an empty expected text means that the document must be stored, and other texts are the exact
// refusal. A case therefore shows one rule at a time, as long as the unedited sample passes the
// other checks.
auto QUOTATION(std::function<void(AQUOTATION&)> edit) {
    return SavedAfter(SampleQUOTATION, &TDMStorage::SaveQUOTATION, edit);
}
auto XSDHD(std::function<void(AXSDHD&)> edit) { return SavedAfter(SampleXSDHD, &TDMStorage::SaveXSDHD, edit); }
auto CKSQD(std::function<void(ACKSQD&)> edit) { return SavedAfter(SampleCKSQD, &TDMStorage::SaveCKSQD, edit); }
auto SCDHD(std::function<void(ASCDHD&)> edit) { return SavedAfter(SampleSCDHD, &TDMStorage::SaveSCDHD, edit); }
auto SCPGD(std::function<void(ASCPGD&)> edit) { return SavedAfter(SampleSCPGD, &TDMStorage::SaveSCPGD, edit); }
auto CGSQD(std::function<void(ACGSQD&)> edit) { return SavedAfter(SampleCGSQD, &TDMStorage::SaveCGSQD, edit); }
auto CGDHD(std::function<void(ACGDHD&)> edit) { return SavedAfter(SampleCGDHD, &TDMStorage::SaveCGDHD, edit); }
auto DHD(std::function<void(ADHD&)> edit) { return SavedAfter(SampleDHD, &TDMStorage::SaveDHD, edit); }
auto RKD(std::function<void(ARKD&)> edit) { return SavedAfter(SampleRKD, &TDMStorage::SaveRKD, edit); }
auto XSCKD(std::function<void(AXSCKD&)> edit) { return SavedAfter(SampleXSCKD, &TDMStorage::SaveXSCKD, edit); }

// Shared by the cases that name D2 outright and by those that reach it through employee E3, so
// both routes must end in the same words.
const QString NoRightD2 = "You have no right to work with department D2.";

// Partners named in the header: customers and suppliers must exist and not be blocked, and
// the employees the kind tests must not be blocked.
class PartnerChecks : public CheckCaseTest {};
TEST_P(PartnerChecks, RefusesWithTheOperatorsWordsOrStores) { RunCase(); }
// The same blocked employee E2 is refused as salesperson, buyer, applicant and transferist but
// accepted as the offerer of a quotation, so the block test on employees is chosen per kind. A
// quotation with an empty customer is stored too: the existence test applies to a code that is
// given, as C9 shows, and not to a blank one.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PartnerChecks,
    ::testing::ValuesIn(std::vector<TCheckCase>{
        {"QuotationOfAnUnknownCustomer", QUOTATION([](AQUOTATION& d) { d.QUOTATIONHZ.CustomerNo = "C9"; }),
         "Customer C9 does not exist."},
        {"QuotationOfABlockedCustomer", QUOTATION([](AQUOTATION& d) { d.QUOTATIONHZ.CustomerNo = "C2"; }),
         "Customer C2 is blocked."},
        {"QuotationWithoutCustomer", QUOTATION([](AQUOTATION& d) { d.QUOTATIONHZ.CustomerNo = ""; }), ""},
        {"QuotationOfferedByABlockedEmployee", QUOTATION([](AQUOTATION& d) { d.QUOTATIONHZ.OfferNO = "E2"; }), ""},
        {"SalesOrderOfAnUnknownCustomer", XSDHD([](AXSDHD& d) { d.XSDHDHZ.CustomerNo = "C9"; }),
         "Customer C9 does not exist."},
        {"SalesOrderOfABlockedCustomer", XSDHD([](AXSDHD& d) { d.XSDHDHZ.CustomerNo = "C2"; }),
         "Customer C2 is blocked."},
        {"SalesOrderOfABlockedSalesperson", XSDHD([](AXSDHD& d) { d.XSDHDHZ.REPS = "E2"; }), "Employee E2 is blocked."},
        {"OutRequestOfAnUnknownCustomer", CKSQD([](ACKSQD& d) { d.CKSQDHZ.CustomerNO = "C9"; }),
         "Customer C9 does not exist."},
        {"OutRequestOfABlockedCustomer", CKSQD([](ACKSQD& d) { d.CKSQDHZ.CustomerNO = "C2"; }),
         "Customer C2 is blocked."},
        {"PurchaseOrderOfAnUnknownSupplier", CGDHD([](ACGDHD& d) { d.CGDHDHZ.SupplierNo = "S9"; }),
         "Supplier S9 does not exist."},
        {"PurchaseOrderOfABlockedSupplier", CGDHD([](ACGDHD& d) { d.CGDHDHZ.SupplierNo = "S2"; }),
         "Supplier S2 is blocked."},
        {"PurchaseOrderOfABlockedBuyer", CGDHD([](ACGDHD& d) { d.CGDHDHZ.REPS = "E2"; }), "Employee E2 is blocked."},
        {"RequisitionOfABlockedApplicant", CGSQD([](ACGSQD& d) { d.CGSQDHZ.Applicant = "E2"; }),
         "Employee E2 is blocked."},
        {"TransferByABlockedTransferist", DHD([](ADHD& d) { d.DHDHZ.TransferistNO = "E2"; }),
         "Employee E2 is blocked."},
    }),
    CheckCaseName);

// Department rights: the kind's own department, or the department of the employee it names
// (an employee without a department names the empty code, which a restricted operator lacks).
class DepartmentRights : public CheckCaseTest {};
TEST_P(DepartmentRights, RefusesWithTheOperatorsWordsOrStores) { RunCase(); }
// An empty field and an empty department differ here. A blank OutReqDept or a blank OfferNO skips
// the right test and the document is stored. Salesperson E9 is a given code that leads to the
// empty department, which is tested and refused, so the message has nothing between "department"
// and the full stop. Purchase orders are tested twice, on PODepartment and on the department of
// REPS.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DepartmentRights,
    ::testing::ValuesIn(std::vector<TCheckCase>{
        {"OutRequestOfAReadOnlyDepartment", CKSQD([](ACKSQD& d) { d.CKSQDHZ.OutReqDept = "D2"; }), NoRightD2},
        {"OutRequestWithoutDepartment", CKSQD([](ACKSQD& d) { d.CKSQDHZ.OutReqDept = ""; }), ""},
        {"ProductionOrderOfAReadOnlyDepartment", SCDHD([](ASCDHD& d) { d.SCDHDHZ.PRODDept = "D2"; }), NoRightD2},
        {"JobAssignmentOfAReadOnlyDepartment", SCPGD([](ASCPGD& d) { d.SCPGDHZ.PRODDept = "D2"; }), NoRightD2},
        {"PurchaseOrderOfAReadOnlyDepartment", CGDHD([](ACGDHD& d) { d.CGDHDHZ.PODepartment = "D2"; }), NoRightD2},
        {"PurchaseOrderOfABuyerInAReadOnlyDepartment", CGDHD([](ACGDHD& d) { d.CGDHDHZ.REPS = "E3"; }), NoRightD2},
        {"QuotationOfAnOffererInAReadOnlyDepartment", QUOTATION([](AQUOTATION& d) { d.QUOTATIONHZ.OfferNO = "E3"; }),
         NoRightD2},
        {"QuotationWithoutOfferer", QUOTATION([](AQUOTATION& d) { d.QUOTATIONHZ.OfferNO = ""; }), ""},
        {"SalesOrderOfASalespersonInAReadOnlyDepartment", XSDHD([](AXSDHD& d) { d.XSDHDHZ.REPS = "E3"; }),
         NoRightD2},
        {"SalesOrderOfASalespersonWithoutDepartment", XSDHD([](AXSDHD& d) { d.XSDHDHZ.REPS = "E9"; }),
         "You have no right to work with department ."},
        {"RequisitionOfAnApplicantInAReadOnlyDepartment", CGSQD([](ACGSQD& d) { d.CGSQDHZ.Applicant = "E3"; }),
         NoRightD2},
        {"TransferByATransferistInAReadOnlyDepartment", DHD([](ADHD& d) { d.DHDHZ.TransferistNO = "E3"; }),
         NoRightD2},
    }),
    CheckCaseName);

// Quantity x price - discount against the amount with tax: only a difference greater than
// Deviation fails; the equation is shown with the display decimals.
template <class Doc, class Line>
std::function<void(Doc&)> LineAmounts(std::vector<Line> Doc::*lines, double Line::*price, std::size_t i, double qty,
                                      double unitPrice, double da, double actual) {
    // Captures by value, because the returned function runs long after the arguments of this call
    // are gone. The member pointers let one body serve line types whose price fields have
    // different names, while Quantity, DA and ActualAmount must be named alike in each of them.
    return [=](Doc& d) {
        Line& l = (d.*lines)[i];
        l.Quantity = qty;
        l.*price = unitPrice;
        l.DA = da;
        l.ActualAmount = actual;
    };
}
// The price compared for a quotation is SalePrice; the document and line types of the template
// follow from the two member pointers.
auto QuotationLine(std::size_t i, double qty, double price, double da, double actual) {
    return LineAmounts(&AQUOTATION::QUOTATIONS, &RecQUOTATION::SalePrice, i, qty, price, da, actual);
}
// Sales orders take SaleUnitPrice as the price in the equation.
auto SalesOrderLine(std::size_t i, double qty, double price, double da, double actual) {
    return LineAmounts(&AXSDHD::XSDHDS, &RecORDER::SaleUnitPrice, i, qty, price, da, actual);
}
// Purchase orders take TaxCostPrice, since the amount it is compared with includes tax.
auto PurchaseOrderLine(std::size_t i, double qty, double price, double da, double actual) {
    return LineAmounts(&ACGDHD::CGDHDS, &RecPURCHASEORDER::TaxCostPrice, i, qty, price, da, actual);
}
// Only the fixed start of the message; each case adds the line number, a carriage return and the
// equation with its figures.
const QString NoEqual = "Quantity × price does not equal the amount, line ";

class AmountTest : public CheckCaseTest {};
TEST_P(AmountTest, RefusesWithTheOperatorsWordsOrStores) { RunCase(); }
// With the default tolerance the purchase order passes at 2 * 10.5 - 1 = 20.00 against 20.03, a
// difference of 0.03, and fails against 20.06. The sales order fails at 29.97 against 30.03, also
// 0.06 apart. The default Deviation must therefore stay at 0.03 or more and below 0.06 for this
// table to hold.
INSTANTIATE_TEST_SUITE_P(
    TradeKinds, AmountTest,
    ::testing::ValuesIn(std::vector<TCheckCase>{
        {"QuotationWithinDeviation", QUOTATION(QuotationLine(0, 4, 2.5, 0.5, 9.5)), ""},
        {"QuotationBeyondDeviation", QUOTATION(QuotationLine(0, 4, 2.5, 0.5, 9.6)),
         NoEqual + "1\r4.00 * 2.50 - 0.50 = 9.50 <> 9.60"},
        {"QuotationExactlyAtALargerDeviation",
         QUOTATION([](AQUOTATION& d) {
             // Set inside the edit so that it takes effect when this case runs, before the save;
             // set while the table is built, it would not belong to this case alone. The
             // difference is 1 * 10 - 0 - 9.5 = 0.5, equal to the tolerance, and passes because
             // only a greater one is refused. These values are exact in binary, so rounding cannot
             // tip the comparison.
             Deviation = 0.5;
             // QuotationLine only builds an edit, so the result has to be called with the document
             // to change its second line.
             QuotationLine(1, 1, 10, 0, 9.5)(d);
         }),
         ""},
        {"SalesOrderWithinDeviation", XSDHD(SalesOrderLine(0, 3, 9.99, 0, 29.97)), ""},
        {"SalesOrderBeyondDeviation", XSDHD(SalesOrderLine(1, 3, 9.99, 0, 30.03)),
         NoEqual + "2\r3.00 * 9.99 - 0.00 = 29.97 <> 30.03"},
        {"PurchaseOrderWithinDeviation", CGDHD(PurchaseOrderLine(0, 2, 10.5, 1, 20.03)), ""},
        {"PurchaseOrderBeyondDeviation", CGDHD(PurchaseOrderLine(0, 2, 10.5, 1, 20.06)),
         NoEqual + "1\r2.00 * 10.50 - 1.00 = 20.00 <> 20.06"},
    }),
    CheckCaseName);

// Purchase-order lines carry their goods' supplier: with one supplier per goods item and
// "same vendor" on, it must be the order's (letter case ignored).
class PurchaseOrderLineSupplier : public CheckCaseTest {};
TEST_P(PurchaseOrderLineSupplier, RefusesWithTheOperatorsWordsOrStores) { RunCase(); }
// Builds an order on which the supplier test is active and passes, so that each case needs to
// state only its departure from that.
auto SameVendorOrder(std::function<void(ACGDHD&)> edit) {
    return CGDHD([edit](ACGDHD& d) {
        bsamevendor = true;
        // Gives every line the supplier of the sample's header, S1. Without this a case could be
        // refused for a line it did not mean to test.
        for (auto& l : d.CGDHDS)
            l.SupplierNo = "S1";
        // Runs last so that a case can override what was prepared above, for example switch
        // bsamevendor off again or put S2 on one line.
        edit(d);
    });
}
// A blank supplier counts differently on the two sides. Blank on a line, it is a mismatch and is
// refused with an empty name in the text; blank in the header, there is nothing to compare with
// and a line of S2 is stored. The last two cases keep the mismatching S2 line and change one
// option each, which shows that either option alone turns the test off.
INSTANTIATE_TEST_SUITE_P(
    SameVendor, PurchaseOrderLineSupplier,
    ::testing::ValuesIn(std::vector<TCheckCase>{
        {"LinesOfTheOrdersSupplierInAnyLetterCase", SameVendorOrder([](ACGDHD& d) { d.CGDHDS[1].SupplierNo = "s1"; }),
         ""},
        {"LineOfAnotherSupplier", SameVendorOrder([](ACGDHD& d) { d.CGDHDS[1].SupplierNo = "S2"; }),
         "Line 2: the supplier of goods item P1 is S2, not the document's supplier S1."},
        {"LineWithoutSupplier", SameVendorOrder([](ACGDHD& d) { d.CGDHDS[0].SupplierNo = ""; }),
         "Line 1: the supplier of goods item P1 is , not the document's supplier S1."},
        {"OrderWithoutSupplierSkipsTheTest",
         SameVendorOrder([](ACGDHD& d) { d.CGDHDHZ.SupplierNo = ""; d.CGDHDS[0].SupplierNo = "S2"; }), ""},
        {"SeveralSuppliersPerGoodsSkipsTheTest",
         SameVendorOrder([](ACGDHD& d) { itemssuppliers = 1; d.CGDHDS[0].SupplierNo = "S2"; }), ""},
        {"SameVendorOffSkipsTheTest",
         SameVendorOrder([](ACGDHD& d) { bsamevendor = false; d.CGDHDS[0].SupplierNo = "S2"; }), ""},
    }),
    CheckCaseName);

// A negative quantity of goods picked by lot names the goods' pick mode.
class LotPickModes : public CheckCaseTest {
protected:
    // The base class must run first, since the insert needs the database it sets up.
    void SetUp() override {
        CheckCaseTest::SetUp();
        // P5 gets pick mode 2 and P6 pick mode 3, the modes that the messages below call "Last in,
        // first out" and "Picked lot". The goods must be stored before the save, which looks up
        // their mode by part number.
        db.exec("INSERT INTO wz (PartNumber,Name,Unit,PickMode) VALUES ('P5','胶带','卷',2),('P6','电池','节',3)");
    }
};
TEST_P(LotPickModes, RefusesWithTheOperatorsWordsOrStores) { RunCase(); }
// Where a line has an amount it changes along with the quantity: -1 goes with -2.5 and -2 with -5,
// both 2.5 a piece. That keeps the sign of the amount in line with the quantity, so the pick mode
// is what decides the case.
INSTANTIATE_TEST_SUITE_P(
    NegativeQuantities, LotPickModes,
    ::testing::ValuesIn(std::vector<TCheckCase>{
        {"StockInOfLastInFirstOutGoods",
         RKD([](ARKD& d) { d.RKDS[0].PartNumber = "P5"; d.RKDS[0].Quantity = -1; d.RKDS[0].Amount = -2.5; }),
         "Line 1: goods item P5 is picked by \"Last in, first out\"; the quantity cannot be negative."},
        {"StockInOfPickedLotGoods",
         RKD([](ARKD& d) { d.RKDS[1].PartNumber = "P6"; d.RKDS[1].Quantity = -2; d.RKDS[1].Amount = -5; }),
         "Line 2: goods item P6 is picked by \"Picked lot\"; the quantity cannot be negative."},
        {"StockInReversalOfLotGoods",
         RKD([](ARKD& d) {
             // Naming an offset voucher marks the stock-in as a reversal. The same kind of line
             // that is refused above, a negative quantity of P6, is then stored.
             d.RKDHZ.OffsetedVoucherNO = "R-0";
             d.RKDS[0].PartNumber = "P6"; d.RKDS[0].Quantity = -1; d.RKDS[0].Amount = -2.5;
         }),
         ""},
        {"DeliveryReturnOfPickedLotGoods",
         XSCKD([](AXSCKD& d) { d.XSDS[0].PartNumber = "P6"; d.XSDS[0].Quantity = -1; d.XSDS[0].ActualAmount = -11; }),
         "Line 1: goods item P6 is picked by \"Picked lot\"; the quantity cannot be negative."},
        {"TransferReversalOfLastInFirstOutGoods",
         DHD([](ADHD& d) {
             // A transfer gets no such exemption: it names the voucher it offsets and is still
             // refused for the negative quantity. Do not carry the stock-in rule over to
             // transfers.
             d.DHDHZ.OffsetedVoucherNO = "T-0";
             d.DHDS[1].PartNumber = "P5"; d.DHDS[1].Quantity = -1;
         }),
         "Line 2: goods item P5 is picked by \"Last in, first out\"; the quantity cannot be negative."},
    }),
    CheckCaseName);

} // namespace

} // namespace kind_own_checks_test
