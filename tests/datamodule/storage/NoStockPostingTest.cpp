// Quotations and requisitions are posted by a stamp only; requisitions can be un-posted.

#include "tests/datamodule/storage/KindCases.h"
#include "tests/datamodule/storage/StorageTestSupport.h"

#include "foundation/common/BusinessDateTime.h"

namespace no_stock_posting_test {

using namespace storagetest;

namespace {

// Checks the life of a document whose posting changes only its own header, and then special rules
// of transfers and job assignments. The fixture fixes the business time, grants both posting
// rights and stores one unposted document of each kind, which the first three tests carry through
// posting, refusal and un-posting. The later tests use the plain StorageTest fixture and start
// from a fresh sample for each document they save.
class NoStockPosting : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // A fixed clock makes the posting stamp predictable; the first test expects exactly this
        // time in the header.
        BusinessDateTime = QDateTime(QDate(2024, 3, 7), QTime(8, 5, 0));
        CurrentUser.KeepingAccountsOfQuotation = 1;
        CurrentUser.KeepingAccountsOfPRBill = 1;
        QString error;
        ASSERT_TRUE(st->SaveQUOTATION(SampleQUOTATION("Q-1", "m", ""), true, error)) << error.toStdString();
        ASSERT_TRUE(st->SaveCGSQD(SampleCGSQD("PR-1", "m", ""), true, error)) << error.toStdString();
    }
};

TEST_F(NoStockPosting, QuotationIsStampedOnceAndCannotBeEditedAfterwards) {
    QString error;
    ASSERT_TRUE(st->KeepingAccount_QUOTATION("Q-1", error)) << error.toStdString();
    EXPECT_EQ(Scalar("select concat(KAName,'|',KeepingAccountDate) from quotationhz where VoucherNO='Q-1'"),
              "tester|2024-03-07 08:05:00");
    // The second posting is refused instead of replacing the stamp, so the first name and time
    // stay.
    EXPECT_FALSE(st->KeepingAccount_QUOTATION("Q-1", error));
    EXPECT_EQ(error, "'Q-1': the document has already been posted.");
    AQUOTATION edit = SampleQUOTATION("Q-1", "edited", "");
    // Naming its own number as the old one makes this a replacement. The posted state is then the
    // reason for the refusal, not a number already in use.
    edit.OldVoucherNO = "Q-1";
    EXPECT_FALSE(st->SaveQUOTATION(edit, false, error));
    EXPECT_EQ(error, "'Q-1': the document has already been posted.");
}

TEST_F(NoStockPosting, PostingNeedsTheRightANumberStoredAndNoOpenTransaction) {
    QString error;
    // Only the quotation right is withdrawn. The requisition right stays, so the PR-9 call gets
    // past the right test and fails on the missing document.
    CurrentUser.KeepingAccountsOfQuotation = 0;
    EXPECT_FALSE(st->KeepingAccount_QUOTATION("Q-1", error));
    EXPECT_EQ(error, "You do not have the right to do this. Please contact the administrator.");
    EXPECT_FALSE(st->KeepingAccount_CGSQD("PR-9", error));
    EXPECT_EQ(error, "'PR-9': no such document.");
    // PR-1 exists and may be posted, so the open transaction is the only thing left to stop it.
    // Posting does not join a transaction of its caller.
    dm->dmglobal.StartTransaction();
    EXPECT_FALSE(st->KeepingAccount_CGSQD("PR-1", error));
    EXPECT_EQ(error, "Another transaction is in progress. Please try again later.");
    dm->dmglobal.Rollback();
}

TEST_F(NoStockPosting, RequisitionPostedUnpostedThenEditedAgain) {
    QString error;
    EXPECT_FALSE(st->UnKeepingAccount_CGSQD("PR-1", error));
    EXPECT_EQ(error, "'PR-1': the document has not been posted.");
    ASSERT_TRUE(st->KeepingAccount_CGSQD("PR-1", error)) << error.toStdString();
    ASSERT_TRUE(st->UnKeepingAccount_CGSQD("PR-1", error)) << error.toStdString();
    // Un-posting sets the date back to NULL, the state in which the edit below is accepted again.
    EXPECT_EQ(Scalar("select KeepingAccountDate from prhz where VoucherNO='PR-1'"), "<NULL>");
    ACGSQD edit = SampleCGSQD("PR-1", "edited", "");
    edit.OldVoucherNO = "PR-1";
    EXPECT_TRUE(st->SaveCGSQD(edit, false, error)) << error.toStdString();
}

TEST_F(StorageTest, TransferChecksTheSourceForRightsAndBothEndsForBlocks) {
    QString error;
    ADHD d = SampleDHD("T-1", "m", "");
    // The line leaves warehouse 03 for 01, and the refusal names 03, the source.
    d.DHDS[0].SourceWarehouse = "03";
    d.DHDS[0].TargetWarehouse = "01";
    EXPECT_FALSE(st->SaveDHD(d, true, error));
    EXPECT_EQ(error, "You have no right to work with warehouse 03.");
    // Starts again from the sample, or the source 03 set above would still cause the refusal. This
    // time the target is at fault, with a blocked position in a warehouse that is otherwise
    // usable.
    d = SampleDHD("T-1", "m", "");
    d.DHDS[1].TargetWarehouse = "01";
    d.DHDS[1].TargetPosition = "003";
    EXPECT_FALSE(st->SaveDHD(d, true, error));
    EXPECT_EQ(error, "Warehouse 01, position 003 is blocked.");
    d = SampleDHD("T-1", "m", "");
    // Marked as a reversal, yet the negative quantity of P2 is refused, so "First expiry, first
    // out" goods get no exemption on transfers either.
    d.DHDHZ.OffsetedVoucherNO = "T-0";
    d.DHDS[0].PartNumber = "P2";
    d.DHDS[0].Quantity = -1;
    EXPECT_FALSE(st->SaveDHD(d, true, error));
    EXPECT_EQ(error, "Line 1: goods item P2 is picked by \"First expiry, first out\"; the quantity cannot be negative.");
}

TEST_F(StorageTest, TransferReaderLeavesOutRemovedGoodsAndMasksEncryptedOnes) {
    db.exec("INSERT INTO wz (PartNumber,Name,encrypt) VALUES ('PX','秘密',1)");
    QString error;
    ADHD d = SampleDHD("T-2", "m", "");
    d.DHDS[1].PartNumber = "PX";
    ASSERT_TRUE(st->SaveDHD(d, true, error)) << error.toStdString();
    // Switched on after the save, since masking concerns reading: the line stays in the result and
    // only its name is replaced by asterisks.
    CurrentUser.HideEncryptGoods = 1;
    ADHD back;
    ASSERT_TRUE(st->GetADHD("T-2", back));
    ASSERT_EQ(back.DHDS.size(), 2u);
    EXPECT_EQ(back.DHDS[1].Name, "***");
    // The stored transfer still refers to PX, so foreign key checks must be off for the goods row
    // to go. The reader then returns one line instead of two.
    db.exec("SET FOREIGN_KEY_CHECKS=0; DELETE FROM wz WHERE PartNumber='PX'");
    ASSERT_TRUE(st->GetADHD("T-2", back));
    EXPECT_EQ(back.DHDS.size(), 1u);
}

TEST_F(StorageTest, JobAssignmentEmployeeAndTwoDecimalHours) {
    QString error;
    ASCPGD d = SampleSCPGD("J-1", "m", "");
    // An employee field of blanks only is stored as NULL and not refused as unknown, so a line may
    // do without an employee.
    d.SCPGDS[1].ProdEE = "  ";
    d.SCPGDS[0].ManHours = 7.456;
    ASSERT_TRUE(st->SaveSCPGD(d, true, error)) << error.toStdString();
    EXPECT_EQ(Scalar("select ProdEE from scpgd where VoucherNo='J-1' and No=2"), "<NULL>");
    // Hours are rounded to two decimals on saving: 7.456 becomes 7.46. The zeros after it come
    // from the column's eight decimals.
    EXPECT_EQ(Scalar("select ManHours from scpgd where VoucherNo='J-1' and No=1"), "7.46000000");
    d = SampleSCPGD("J-2", "m", "");
    d.SCPGDS[1].ProdEE = "E9";
    EXPECT_FALSE(st->SaveSCPGD(d, true, error));
    EXPECT_EQ(error, "The employee of line 2 does not exist.");
    d.SCPGDS[1].ProdEE = "E2";
    EXPECT_FALSE(st->SaveSCPGD(d, true, error));
    // The text for a blocked employee is a full sentence to which the line is added, hence the
    // full stop before the comma. An unknown employee has a text of its own with the line inside.
    EXPECT_EQ(error, "Employee E2 is blocked., line 2");
}

} // namespace

} // namespace no_stock_posting_test
