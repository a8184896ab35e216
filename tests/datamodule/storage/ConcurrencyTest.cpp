// Two workstations on one account set: a number taken at the same moment, and a save that
// waits on a posting of the same document.

#include "tests/datamodule/storage/KindCases.h"
#include "tests/datamodule/storage/StorageTestSupport.h"

#include "datamodule/storage/StorageMessages.h"
#include "platform/mysql/MyQuery.h"

#include <QThread>
#include <thread>

namespace concurrency_test {

using namespace storagetest;

namespace {

class StorageConcurrency : public StorageTest {
protected:
    // A second workstation with its own data module and connection.
    std::unique_ptr<TDM> dmB;
    std::unique_ptr<TDMStorage> stB;
    void SetUp() override {
        StorageTest::SetUp();
        dmB = std::make_unique<TDM>();
        ASSERT_TRUE(dmB->ConnectDB());
        dmB->LoadWarehouseRights();
        dmB->LoadDeptRights();
        stB = std::make_unique<TDMStorage>(*dmB);
        // Warm what both threads share, so the workstations race only in the database.
        GetLangString("lineno");
        dm->GetWriteableWarehouseList(false);
        dmB->GetWriteableWarehouseList(false);
    }
    void TearDown() override {
        stB.reset();
        dmB.reset();
        StorageTest::TearDown();
    }
};

TEST_F(StorageConcurrency, TwoWorkstationsSavingOneNewNumberStoreItOnce) {
    QString errorA, errorB;
    dm->dmglobal.StartTransaction();
    ARKD a = SampleRKD("SAME-1", "workstation A", "");
    ASSERT_TRUE(st->SaveRKD(a, true, errorA, true)) << errorA.toStdString();  // A holds the new number
    bool okB = true;
    std::thread b([&] { okB = stB->SaveRKD(SampleRKD("SAME-1", "workstation B", ""), true, errorB, false); });
    QThread::msleep(500);  // B now waits on A's new header row
    dm->dmglobal.Commit();
    b.join();
    EXPECT_FALSE(okB);
    EXPECT_EQ(Scalar("select Memo from rkdhz where VoucherNO='SAME-1'"), "workstation A");
    EXPECT_EQ(Scalar("select count(*) from rkd where VoucherNO='SAME-1'"), "2");
    // B met A's number at its insert: the program's own refusal, as had it met it before.
    EXPECT_EQ(errorB, MsgPlain("VoucherAlreadyExist"));
    EXPECT_FALSE(dmB->dmglobal.InTransaction());
}

TEST_F(StorageConcurrency, ASaveWaitingOnAPostingSeesItPostedAndRefuses) {
    QString error;
    ASSERT_TRUE(st->SaveRKD(SampleRKD("POST-1", "before", ""), true, error, false)) << error.toStdString();
    auto posting = OtherConnection();
    posting->StartTransaction();
    {
        tarvik::mysql::TMyQuery lock(*posting);
        lock.Open("select KeepingAccountDate from rkdhz where VoucherNO='POST-1' for update");
    }
    ARKD edit = SampleRKD("POST-1", "edited", "");
    edit.OldVoucherNO = "POST-1";
    bool ok = true;
    std::thread save([&] { ok = st->SaveRKD(edit, false, error, false); });
    QThread::msleep(500);  // the save now waits on the posting's lock
    posting->ExecSQL("update rkdhz set KAName='poster',KeepingAccountDate='2024-03-06 10:00:00' "
                     "where VoucherNO='POST-1'");
    posting->Commit();
    save.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "'POST-1': the document has already been posted.");
    EXPECT_EQ(Scalar("select Memo from rkdhz where VoucherNO='POST-1'"), "before");
}

TEST_F(StorageConcurrency, APostingWaitingOnAnotherPostingOfTheSameQuotationRefuses) {
    CurrentUser.KeepingAccountsOfQuotation = 1;
    QString error;
    ASSERT_TRUE(st->SaveQUOTATION(SampleQUOTATION("QP-1", "m", ""), true, error)) << error.toStdString();
    auto other = OtherConnection();  // the other workstation's posting, holding the header row
    other->StartTransaction();
    {
        tarvik::mysql::TMyQuery lock(*other);
        lock.Open("select KeepingAccountDate from quotationhz where VoucherNO='QP-1' for update");
    }
    bool ok = true;
    std::thread posting([&] { ok = st->KeepingAccount_QUOTATION("QP-1", error); });
    QThread::msleep(500);  // this posting now waits on the other's lock
    other->ExecSQL("update quotationhz set KAName='other',KeepingAccountDate='2024-03-06 10:00:00' "
                   "where VoucherNO='QP-1'");
    other->Commit();
    posting.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "'QP-1': the document has already been posted.");
    EXPECT_EQ(Scalar("select concat(KAName,'|',KeepingAccountDate) from quotationhz where VoucherNO='QP-1'"),
              "other|2024-03-06 10:00:00");
    EXPECT_FALSE(dm->dmglobal.InTransaction());
}

TEST_F(StorageConcurrency, OnlyTheLockingRemainReadHoldsTheSourceLineForThePostingsTransaction) {
    db.exec("INSERT INTO purchaseorder (VoucherNo,No,PartNumber,Quantity,InQuantity,RemainingQuantity) "
            "VALUES ('PO-1',1,'P1',10,4,6)");
    auto other = OtherConnection();  // another workstation's posting, drawing on the same line
    other->ExecSQL("SET SESSION innodb_lock_wait_timeout=1");
    const auto otherDraws = [&other] {
        try {
            other->ExecSQL("update purchaseorder set RemainingQuantity=RemainingQuantity-1 "
                           "where VoucherNo='PO-1' and No=1");
            return true;
        } catch (const std::exception&) {
            other->Rollback();  // a lock-wait time-out; the other workstation starts afresh
            return false;
        }
    };
    for (const bool locking : {false, true}) {
        SCOPED_TRACE(locking ? "locking read" : "plain read");
        QString error;
        RecInOutRemain remain;
        dm->dmglobal.StartTransaction();
        const bool read = locking ? GetInOutRemainQuantityForUpdate(*dm, vtCGDHD, "PO-1", 1, "P1", remain, error)
                                  : st->GetInOutRemainQuantity(vtCGDHD, "PO-1", 1, "P1", remain, error);
        ASSERT_TRUE(read) << error.toStdString();
        other->StartTransaction();
        EXPECT_EQ(otherDraws(), !locking);
        if (other->InTransaction())
            other->Commit();
        dm->dmglobal.Commit();
    }
    other->StartTransaction();
    EXPECT_TRUE(otherDraws());  // the posting's commit released the line
    other->Commit();
    EXPECT_EQ(Scalar("select RemainingQuantity from purchaseorder where VoucherNo='PO-1'"), "4.00000000");
}

} // namespace

} // namespace concurrency_test
