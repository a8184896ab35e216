// Taking a stored document away gives its goods back to (or takes them out of) the warehouses
// of its lines, so the operator needs the write right over every one of them; editing is a
// delete and insert and is refused the same way.

#include "tests/datamodule/storage/KindCases.h"
#include "tests/datamodule/storage/StorageTestSupport.h"

namespace delete_warehouse_right_test {

using namespace storagetest;

namespace {

const TKindCase& KindOf(TVoucherType type) {
    for (const TKindCase& k : KindCases())
        if (k.Type == type)
            return k;
    throw std::logic_error("no such kind");
}

TEST_F(StorageTest, DeletingOrEditingNeedsTheRightOverEveryStoredLinesWarehouse) {
    const struct {
        TVoucherType Type;
        const char* Column;  // the stored line column naming the warehouse
    } kinds[] = {{vtRKD, "WarehouseCode"},  {vtCKD, "WarehouseCode"}, {vtXSCKD, "WarehouseCode"},
                 {vtCGRKD, "WarehouseCode"}, {vtDHD, "SourceWarehouse"}};
    for (const auto& kind : kinds) {
        const TKindCase& k = KindOf(kind.Type);
        SCOPED_TRACE(k.Name);
        const QString lineTable = GetVoucherTable(kind.Type);
        QString error;
        ASSERT_TRUE(k.Save(*st, "W-1", "", true, "备注", "", error)) << error.toStdString();
        // Line 2 now lies in warehouse 03, which this operator may read but not write.
        db.exec(QString("update %1 set %2='03' where VoucherNO='W-1' and NO=2").arg(lineTable, kind.Column));

        EXPECT_FALSE(k.Save(*st, "W-1", "W-1", false, "改过", "", error));
        EXPECT_EQ(error, "You have no right to work with warehouse 03.");
        EXPECT_FALSE(st->DeleteVoucher(kind.Type, "W-1", "", false, error));
        EXPECT_EQ(error, "You have no right to work with warehouse 03.");
        EXPECT_FALSE(dm->dmglobal.InTransaction());
        EXPECT_EQ(Scalar(QString("select Memo from %1 where VoucherNO='W-1'").arg(GetVoucherHzTable(kind.Type))),
                  "备注");
        EXPECT_EQ(Scalar(QString("select count(*) from %1 where VoucherNO='W-1'").arg(lineTable)), "2");

        db.exec(QString("update %1 set %2='01' where VoucherNO='W-1'").arg(lineTable, kind.Column));
        EXPECT_TRUE(st->DeleteVoucher(kind.Type, "W-1", "", false, error)) << error.toStdString();
    }
}

} // namespace

} // namespace delete_warehouse_right_test
