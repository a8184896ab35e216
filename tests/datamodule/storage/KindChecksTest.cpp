// Each kind's own checks, with the operator's words they fail with (English texts).

#include "tests/datamodule/storage/CheckCases.h"

namespace kind_checks_test {

using namespace storagetest;

namespace {

// These helpers fix a kind's sample and writer, so a case states just how it departs from a valid
// document.
auto RKD(std::function<void(ARKD&)> edit) { return SavedAfter(SampleRKD, &TDMStorage::SaveRKD, edit); }
auto CKD(std::function<void(ACKD&)> edit) { return SavedAfter(SampleCKD, &TDMStorage::SaveCKD, edit); }
auto XSCKD(std::function<void(AXSCKD&)> edit) { return SavedAfter(SampleXSCKD, &TDMStorage::SaveXSCKD, edit); }
auto CGRKD(std::function<void(ACGRKD&)> edit) { return SavedAfter(SampleCGRKD, &TDMStorage::SaveCGRKD, edit); }

// A case without a message is one that must be stored. An edit should keep the rules it is not
// about, or a different message may come first: where a quantity turns to -1 the amount follows,
// as in -1 × 2.5 = -2.5 or, for a delivery, -1 × 10.5 - 0.5 = -11.
std::vector<TCheckCase> Cases() {
    return {
        {"NoLinesComesFirst", RKD([](ARKD& d) { d.RKDS.clear(); d.RKDHZ.VoucherNO = ""; }),
         "The document has no lines and cannot be saved."},
        {"EmptyWarehouse", RKD([](ARKD& d) { d.RKDS[1].WarehouseCode = " "; }), "The warehouse must not be empty, line 2"},
        {"EmptyPosition", RKD([](ARKD& d) { d.RKDS[0].PositionCode = ""; }), "The position must not be empty, line 1"},
        {"UnknownPosition", RKD([](ARKD& d) { d.RKDS[0].PositionCode = "999"; }),
         "The warehouse or position of line 1 does not exist."},
        {"WarehouseWithoutWriteRight", RKD([](ARKD& d) { d.RKDS[0].WarehouseCode = "03"; }),
         "You have no right to work with warehouse 03."},
        {"BlockedWarehouse", RKD([](ARKD& d) { d.RKDS[0].WarehouseCode = "02"; }), "Warehouse 02 is blocked."},
        {"BlockedPosition", RKD([](ARKD& d) { d.RKDS[0].PositionCode = "003"; }), "Warehouse 01, position 003 is blocked."},
        {"UnknownGoods", RKD([](ARKD& d) { d.RKDS[0].PartNumber = "NOPE"; }), "The goods code does not exist, line 1"},
        {"BlockedGoods", RKD([](ARKD& d) { d.RKDS[0].PartNumber = "P3"; }), "Line 1: goods item P3 is blocked."},
        {"UnknownSupplier", RKD([](ARKD& d) { d.RKDHZ.SupplierNO = "S9"; }), "Supplier S9 does not exist."},
        {"BlockedSupplier", RKD([](ARKD& d) { d.RKDHZ.SupplierNO = "S2"; }), "Supplier S2 is blocked."},
        {"BlockedEmployee", RKD([](ARKD& d) { d.RKDHZ.StockerNO = "E2"; }), "Employee E2 is blocked."},
        {"DepartmentWithoutWriteRight", RKD([](ARKD& d) { d.RKDHZ.StockerNO = "E3"; }),
         "You have no right to work with department D2."},
        {"NegativeStockInInFifoPosition",
         RKD([](ARKD& d) { d.RKDS[0].PositionCode = "002"; d.RKDS[0].Quantity = -1; d.RKDS[0].Amount = -2.5; }),
         "Line 1: warehouse 01, position 002 is costed first in, first out; a stock-in quantity cannot be negative."},
        {"NegativeStockInOfAReversal",
         RKD([](ARKD& d) {
             // Marks the document as a reversal. The line is the same as in the case before, which
             // is refused, so this number alone must make the negative quantity acceptable.
             d.RKDHZ.OffsetedVoucherNO = "R-0";
             d.RKDS[0].PositionCode = "002";
             d.RKDS[0].Quantity = -1;
             d.RKDS[0].Amount = -2.5;
         }),
         ""},
        {"NegativeLotGoods", RKD([](ARKD& d) { d.RKDS[0].PartNumber = "P2"; d.RKDS[0].Quantity = -1; d.RKDS[0].Amount = -2.5; }),
         "Line 1: goods item P2 is picked by \"First expiry, first out\"; the quantity cannot be negative."},
        {"SameLotTwice",
         RKD([](ARKD& d) {
             for (auto& l : d.RKDS) {
                 l.PartNumber = "P2";
                 l.LotNo = "L1";
             }
         }),
         "Lines 1 and 2 have the same goods, warehouse, position and lot."},
        {"AmountWithinDeviation",
         RKD([](ARKD& d) { d.RKDS[0].Quantity = 3; d.RKDS[0].UnitPrice = 3.333; d.RKDS[0].Amount = 10; }), ""},
        {"AmountBeyondDeviation",
         RKD([](ARKD& d) { d.RKDS[0].Quantity = 3; d.RKDS[0].UnitPrice = 3.333; d.RKDS[0].Amount = 10.10; }),
         "Quantity × price does not equal the amount, line 1\r3.00 * 3.33 = 10.00 <> 10.10"},
        {"ZeroStockInIsStored", RKD([](ARKD& d) { d.RKDS[0].Quantity = 0; d.RKDS[0].Amount = 99; }), ""},
        {"ZeroStockOutRefused", CKD([](ACKD& d) { d.CKDS[1].Quantity = 0; }), "Please enter a quantity, line 2"},
        {"BlockedCustomer", CKD([](ACKD& d) { d.CKDHZ.CustomerNO = "C2"; }), "Customer C2 is blocked."},
        {"RequestOfAnotherDepartment", CKD([](ACKD& d) { d.CKDS[0].OR_VoucherNo = "REQ-D2"; }),
         "Line 1: the requesting department D2 (销售部) is not valid."},
        {"RequestOfTheDrawersDepartment", CKD([](ACKD& d) { d.CKDS[0].OR_VoucherNo = "REQ-D1"; }), ""},
        {"DeliveryFromAnotherCustomersOrder", XSCKD([](AXSCKD& d) { d.XSDS[1].SO_VoucherNo = "SO-C2"; }),
         "The customer differs from the source order's, line 2"},
        {"DeliveryFromTheCustomersOrder", XSCKD([](AXSCKD& d) { d.XSDS[1].SO_VoucherNo = "SO-C1"; }), ""},
        {"DeliveryReturnInFifoPosition",
         XSCKD([](AXSCKD& d) { d.XSDS[0].PositionCode = "002"; d.XSDS[0].Quantity = -1; d.XSDS[0].ActualAmount = -11; }),
         "Line 1: warehouse 01, position 002 is costed first in, first out; a stock-out quantity cannot be negative."},
        {"DeliveryNetAmountBeyondDeviation", XSCKD([](AXSCKD& d) { d.XSDS[0].ActualAmount = 10.06; }),
         "Quantity × price does not equal the amount, line 1\r1.00 * 10.50 - 0.50 = 10.00 <> 10.06"},
        {"ReceiptFromAnotherSuppliersOrder", CGRKD([](ACGRKD& d) { d.CGRKDS[0].PO_VoucherNo = "po-s1"; }),
         "The supplier differs from the source order's, line 1"},
        {"ReceiptFromTheSuppliersOrder", CGRKD([](ACGRKD& d) { d.CGRKDS[0].PO_VoucherNo = "PO-S1"; }), ""},
        {"ReceiptDepartmentWithoutWriteRight", CGRKD([](ACGRKD& d) { d.CGRKDHZ.PODepartment = "D2"; }),
         "You have no right to work with department D2."},
    };
}

class KindChecks : public CheckCaseTest {
protected:
    void SetUp() override {
        CheckCaseTest::SetUp();
        // Source documents the cases refer to. Headers are enough, since the rules tested compare
        // the department, customer or supplier held there.
        db.exec("INSERT INTO outreqhz (VoucherNO,OutReqDept) VALUES ('REQ-D2','D2'),('REQ-D1','D1');"
                "INSERT INTO orderhz (VoucherNo,CustomerNo) VALUES ('SO-C1','C1'),('SO-C2','C2');"
                "INSERT INTO purchaseorderhz (VoucherNO,SupplierNo) VALUES ('PO-S1','S1')");
    }
};

TEST_P(KindChecks, RefusesWithTheOperatorsWordsOrStores) { RunCase(); }

// googletest needs the generated names to be unique and made of letters, digits and underscores,
// so keep to that when naming a case.
INSTANTIATE_TEST_SUITE_P(StockAndTradeKinds, KindChecks, ::testing::ValuesIn(Cases()), CheckCaseName);

TEST_F(StorageTest, GoodsOfTheHeadersSupplierOnlyWhenSameVendorIsOn) {
    bsamevendor = true;
    ARKD d = SampleRKD("V-1", "m", "");
    d.RKDS[1].PartNumber = "P4";  // S1's goods
    QString error;
    EXPECT_FALSE(st->SaveRKD(d, true, error, false));
    EXPECT_EQ(error, "Line 1: the supplier of goods item P1 is , not the document's supplier S1.");
    // Now both lines hold S1's goods, and the lower-case p4 must be recognised as P4. The save
    // again forbids an existing V-1, so it also shows that the refused one stored nothing under
    // that number.
    d.RKDS[0].PartNumber = "p4";
    EXPECT_TRUE(st->SaveRKD(d, true, error, false)) << error.toStdString();
}

TEST_F(StorageTest, WriterRefusesWhileATransactionIsOpenUnlessTheCallerOwnsIt) {
    QString error;
    // Opened by the test while the first save says the caller owns none, so the writer has to
    // refuse instead of joining it.
    dm->dmglobal.StartTransaction();
    EXPECT_FALSE(st->SaveCKD(SampleCKD("T-1", "m", ""), true, error, false));
    EXPECT_EQ(error, "Another transaction is in progress. Please try again later.");
    ACKD bad = SampleCKD("T-1", "m", "");
    bad.CKDS[1].Quantity = 0;
    // With true the writer works inside this transaction. Even when it refuses the line with
    // quantity 0 it must leave the transaction open, because a rollback by the writer would also
    // undo the caller's other work.
    EXPECT_FALSE(st->SaveCKD(bad, true, error, true));
    EXPECT_TRUE(dm->dmglobal.InTransaction());  // the caller ends it
    dm->dmglobal.Rollback();
    dm->dmglobal.StartTransaction();
    EXPECT_TRUE(st->SaveCKD(SampleCKD("T-1", "m", ""), true, error, true)) << error.toStdString();
    // Success must not commit either; the two lines are counted after the caller's own commit.
    EXPECT_TRUE(dm->dmglobal.InTransaction());
    dm->dmglobal.Commit();
    EXPECT_EQ(Scalar("select count(*) from ckd where VoucherNO='T-1'"), "2");
}

TEST_F(StorageTest, AFailingThirdLineLeavesTheOldVersionStored) {
    ARKD d = SampleRKD("F-1", "old", "");
    d.RKDS.push_back(d.RKDS[1]);
    d.RKDS[2].NO = 3;
    QString error;
    ASSERT_TRUE(st->SaveRKD(d, true, error, false)) << error.toStdString();
    d.OldVoucherNO = "F-1";
    d.RKDHZ.Memo = "new";
    d.RKDS[2].PartNumber = "P3";
    EXPECT_FALSE(st->SaveRKD(d, false, error, false));
    EXPECT_EQ(error, "Line 3: goods item P3 is blocked.");
    EXPECT_EQ(Scalar("select Memo from rkdhz where VoucherNO='F-1'"), "old");
    EXPECT_EQ(Scalar("select count(*) from rkd where VoucherNO='F-1'"), "3");
}

TEST_F(StorageTest, WritersNeverChangeTheCallersRecord) {
    bdrat = true;
    AXSCKD d = SampleXSCKD("C-1", "m", "");
    // With bdrat on the writer stores 100 - 95 = 5 for DR. Converting in the caller's record would
    // leave 5 there, and a second save would then store 95; comparing with this copy reveals such
    // a change.
    const AXSCKD before = d;
    QString error;
    ASSERT_TRUE(st->SaveXSCKD(d, true, error, false)) << error.toStdString();
    EXPECT_TRUE(d == before);
    EXPECT_EQ(Scalar("select DR from xsd where VoucherNO='C-1' and No=1"), "5.00000000");
    AXSCKD back;
    ASSERT_TRUE(st->GetAXSCKD("C-1", back));
    // The reader has to undo the conversion: 5 in the table, 95 in the document.
    EXPECT_EQ(back.XSDS[0].DR, 95);
    EXPECT_EQ(Scalar("select TaxRate from xsd where VoucherNO='C-1' and No=1"), "0.06500000");
}

TEST_F(StorageTest, RemainingQuantityOfASourceLine) {
    db.exec("INSERT INTO purchaseorder (VoucherNo,No,PartNumber,Quantity,InQuantity,RemainingQuantity) "
            "VALUES ('PO-1',1,'P1',10,4,6);"
            "INSERT INTO scpgd (VoucherNo,No,PartNumber,UnitPrice,Quantity,InQuantity) "
            "VALUES ('JA-1',1,'P1',2.5,10,4)");
    RecInOutRemain r;
    // Set beforehand to show that the call leaves OutQuantity alone.
    r.OutQuantity = 7;
    QString error;
    ASSERT_TRUE(st->GetInOutRemainQuantity(vtCGDHD, "PO-1", 1, "p1", r, error)) << error.toStdString();
    EXPECT_EQ(r.InQuantity, 4);
    EXPECT_EQ(r.RemainingQuantity, 6);
    EXPECT_EQ(r.OutQuantity, 7);
    EXPECT_EQ(r.UnitPrice, 0);
    RecInOutRemain j;
    ASSERT_TRUE(GetInOutRemainQuantityForUpdate(*dm, vtSCPGD, "JA-1", 1, "P1", j, error)) << error.toStdString();
    // The inserted job assignment gives no RemainingQuantity, so the 6 expected here is 10 - 4;
    // the purchase order's row holds its 6 itself.
    EXPECT_EQ(j.RemainingQuantity, 6);
    EXPECT_EQ(j.UnitPrice, 2.5);
    // A missing line and a line of other goods both give false, each with its own message. Case
    // does not count as a difference in goods, as p1 above shows.
    EXPECT_FALSE(st->GetInOutRemainQuantity(vtCGDHD, "PO-1", 2, "P1", r, error));
    EXPECT_EQ(error, "Document PO-1 has no line 2.");
    EXPECT_FALSE(st->GetInOutRemainQuantity(vtCGDHD, "PO-1", 1, "P4", r, error));
    EXPECT_EQ(error, "Document PO-1, line 1 holds goods item P1, not P4.");
}

} // namespace

} // namespace kind_checks_test
