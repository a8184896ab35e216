// The operator's writable warehouses are a set of codes: a warehouse whose code is a piece of
// the list's text (the code "," lies between "01" and "02") is not in it.

#include "tests/datamodule/storage/KindCases.h"
#include "tests/datamodule/storage/StorageTestSupport.h"

namespace storage_warehouse_right_set_test {

using namespace storagetest;

namespace {

class WarehouseRightSetTest : public StorageTest {
protected:
    void SetUp() override {
        // The base class has already loaded the rights, before the new warehouse existed, so they
        // are loaded again after the insert.
        StorageTest::SetUp();
        db.exec("INSERT INTO kfm (WarehouseCode,WarehouseName,block) VALUES (',','逗号库',0);"
                "INSERT INTO hw (WarehouseCode,PositionCode,PriceMode) VALUES (',','001',3);"
                "INSERT INTO wr (id,WarehouseCode,`read`,`write`) VALUES (99,',',1,0);");
        dm->LoadWarehouseRights();
        dm->GetWriteableWarehouseList(true);
        dm->LoadPosition(true);
    }
};

TEST_F(WarehouseRightSetTest, AWarehouseCodedCommaIsRefusedOnSaveAndDelete) {
    // Even the quoted code, \",\" with its quotes, is a piece of this text: the closing quote of
    // 01, the comma and the opening quote of 02. A text search would therefore find it, although
    // its write right is 0.
    ASSERT_EQ(dm->GetWriteableWarehouseList(false), "\"01\",\"02\"");
    QString error;
    ARKD d = SampleRKD("W-1", "备注", "");
    d.RKDS[1].WarehouseCode = ",";
    EXPECT_FALSE(st->SaveRKD(d, true, error, false));
    EXPECT_EQ(error, "You have no right to work with warehouse ,.");
    EXPECT_EQ(Scalar("select count(*) from rkdhz"), "0");

    ASSERT_TRUE(st->SaveRKD(SampleRKD("W-1", "备注", ""), true, error, false)) << error.toStdString();
    // The storage refuses to save such a line, so the stored one is changed by SQL; the deletion
    // has to judge the warehouse found in the stored rows.
    db.exec("update rkd set WarehouseCode=',' where VoucherNO='W-1' and NO=2");
    EXPECT_FALSE(st->DeleteVoucher(vtRKD, "W-1", "", false, error));
    EXPECT_EQ(error, "You have no right to work with warehouse ,.");
    EXPECT_EQ(Scalar("select count(*) from rkd where VoucherNO='W-1'"), "2");
}

TEST_F(WarehouseRightSetTest, AWrittenCodeCountsWhateverItsLetterCaseAndTrailingBlanks) {
    db.exec("INSERT INTO kfm (WarehouseCode,WarehouseName,block) VALUES ('w1','小写库',0);"
            "INSERT INTO hw (WarehouseCode,PositionCode,PriceMode) VALUES ('w1','001',3);"
            "INSERT INTO wr (id,WarehouseCode,`read`,`write`) VALUES (99,'w1',1,1);");
    dm->LoadWarehouseRights();
    dm->GetWriteableWarehouseList(true);
    dm->LoadPosition(true);
    QString error;
    ARKD d = SampleRKD("W-2", "备注", "");
    // The right is recorded for w1, while this line differs by a capital letter and a trailing
    // blank; both spellings have to count as the one writable warehouse.
    d.RKDS[0].WarehouseCode = "W1 ";
    d.RKDS[1].WarehouseCode = "w1";
    EXPECT_TRUE(st->SaveRKD(d, true, error, false)) << error.toStdString();
}

} // namespace

} // namespace storage_warehouse_right_set_test
