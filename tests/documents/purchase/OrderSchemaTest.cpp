// The key on the order header's arrival address: in a new account set, added to a set created
// without it when the program connects, and used for the editor's address list.

#include "OrderFixture.h"

#include "documents/purchase/PurchaseOrderSchema.h"

namespace purchasetest {
namespace order_schema_test {
namespace {

TEST_F(Order, TheArrivalAddressKeyIsCreatedAddedAtConnectAndReadForTheList) {
    const QString key = "select count(*) from information_schema.STATISTICS where TABLE_SCHEMA=database() and "
                        "TABLE_NAME='purchaseorderhz' and INDEX_NAME='ArrivalsAddr'";
    EXPECT_EQ(Value(key), "1") << "a new account set has it";
    db.exec("alter table purchaseorderhz drop key ArrivalsAddr");
    ASSERT_EQ(Value(key), "0");
    EnsurePurchaseOrderAddressKey(DM->Connection());
    EXPECT_EQ(Value(key), "1");
    EnsurePurchaseOrderAddressKey(DM->Connection());
    EXPECT_EQ(Value(key), "1") << "a set that has it keeps it";

    db.exec("insert into purchaseorderhz (VoucherNO,ArrivalsAddr) select concat('X',seq),concat('Dock ',seq mod 7) "
            "from seq_1_to_5000");
    db.exec("analyze table purchaseorderhz");
    const QList<QStringList> plan = db.rows("explain select distinct ArrivalsAddr from purchaseorderhz");
    ASSERT_EQ(plan.size(), 1);
    EXPECT_TRUE(plan[0].join('|').contains("Using index for group-by")) << plan[0].join('|').toStdString();

    ASSERT_NE(OpenOrder(), nullptr);
    EXPECT_EQ(o->EdtDhdz->count(), 7) << "each address once";
}

} // namespace

} // namespace order_schema_test
} // namespace purchasetest
