/*
 * Checks the customer price, discount and promotion lookups and the bill-of-materials functions
 * against a few rows in a test database. The fixture inserts goods and customer prices before each
 * test, and later tests add the rows their own case needs. The price lookups answer through
 * reference arguments, which start at marker values so that an untouched output can be told from a
 * written one. Globals such as bdrat steer the results and are set before the calls.
 */
#include "tests/datamodule/DMTestSupport.h"

#include "datamodule/DMPartnerPrices.h"
#include "foundation/common/LocalSettings.h"

namespace lookups_partner_prices_test {

using namespace dmtest;

namespace {

class LookupsPartnerPrices : public DMTest {
protected:
    void SetUp() override {
        DMTest::SetUp();
        bdrat = false;
        db.exec("insert into wz (PartNumber,Name,UnitPrice,encrypt) values ('X','Screw',1,0),('A','Frame',10,0),"
                "('B','Bench',20,0),('T','Table',30,0),('H','Hidden',5,1),('C1','Loop1',0,0),('C2','Loop2',0,0)");
        db.exec("insert into customer (CustomerNO,CropName,DR,DRDesc) values ('K1','Shop',90,'-10'),('K2','Mart',0,'')");
        db.exec("insert into cus_wz (CustomerNO,PartNumber,FCSalePrice,SalePrice,DR,DRDesc) values "
                "('K1','A',0,12,90,'-10'),('K1','B',0,0,90,'-10'),('K1','T',3,12,0,''),('K1','X',0,0,0,'')");
    }
};

TEST_F(LookupsPartnerPrices, CustomerPriceGivesOneOfForeignPricePriceOrDiscount) {
    struct Case {
        QString part;
        bool result;
        double fc, price, dr;
        QString desc;
    } cases[] = {
        {"A", true, 0, 12, -1, "unset"},
        {"B", true, 0, 0, 90, "-10"},
        {"T", true, 3, -1, -1, "unset"},
        {"X", false, 0, 0, -1, "unset"},
        {"Z", false, -1, -1, -1, "unset"},
    };
    // The figures are tried in the order foreign price, price, discount, and the first one filled
    // ends the search. A has no foreign price, so fc becomes 0, price 12 is taken and its discount
    // of 90 stays unread. X has a row with nothing filled, so fc and price become 0; Z has no row,
    // so all outputs keep their markers.
    for (const Case& c : cases) {
        double fc = -1, price = -1, dr = -1;
        QString desc = "unset";
        EXPECT_EQ(GetCus_Price(*dm, "K1", c.part, fc, price, dr, desc), c.result) << c.part.toStdString();
        EXPECT_DOUBLE_EQ(fc, c.fc) << c.part.toStdString();
        EXPECT_DOUBLE_EQ(price, c.price) << c.part.toStdString();
        EXPECT_DOUBLE_EQ(dr, c.dr) << c.part.toStdString();
        EXPECT_EQ(desc, c.desc) << c.part.toStdString();
    }
    double fc = -1, price = -1, dr = -1;
    QString desc;
    EXPECT_FALSE(GetCus_Price(*dm, "K1\" or \"\"=\"", "A", fc, price, dr, desc));
    // With bdrat set, the same row that gave 90 above comes back as 10.
    bdrat = true;
    EXPECT_TRUE(GetCus_Price(*dm, "K1", "B", fc, price, dr, desc));
    EXPECT_DOUBLE_EQ(dr, 10);
    bdrat = false;
}

TEST_F(LookupsPartnerPrices, GeneralDiscountAndWayOfSalePrice) {
    CurrentUser.CustomerInfo = 1;
    double dr = -1, fc = -1, price = -1;
    QString desc;
    EXPECT_TRUE(GetCus_DR(*dm, "K1", dr, desc));
    EXPECT_DOUBLE_EQ(dr, 90);
    EXPECT_EQ(desc, "-10");
    dr = -1;
    // K2's discount of 0 counts as none, and dr keeps the marker.
    EXPECT_FALSE(GetCus_DR(*dm, "K2", dr, desc));
    EXPECT_DOUBLE_EQ(dr, -1);

    db.exec("insert into xsfs_wz (PartNumber,WayOfSale,FCSalePrice,SalePrice) values ('A','Retail',0,11)");
    EXPECT_TRUE(GetSaleTypePrice(*dm, "A", "Retail", fc, price));
    EXPECT_DOUBLE_EQ(fc, 0);
    EXPECT_DOUBLE_EQ(price, 11);
    EXPECT_FALSE(GetSaleTypePrice(*dm, "A", "Retail\" or \"\"=\"", fc, price));
}

TEST_F(LookupsPartnerPrices, PromotionTakesTheLargestThresholdReachedToday) {
    // The dates are relative to curdate(), so the rows stay valid on whatever day the test runs.
    // The second row starts and ends today, which shows that both ends of the period are included.
    db.exec("insert into promotion_wz (PartNumber,issale,qty,fcprice,price,promotionfrom,promotionend,promotiontype) "
            "values ('A',1,10,0,9,curdate() - interval 1 day,curdate() + interval 1 day,'Retail'),"
            "('A',1,20,0,8,curdate(),curdate(),'Retail'),"
            "('A',0,1,0,7,curdate(),curdate(),'Retail'),"
            "('A',1,1,0,6,curdate() - interval 9 day,curdate() - interval 1 day,'Retail')");
    struct Case {
        double qty;
        int isSale;
        bool found;
        double price;
    } cases[] = {
        {10, 1, true, 9}, {15, 1, true, 9}, {9.99, 1, false, 0}, {25, 1, true, 8},
        {9.999, 1, true, 9},  // shown as 10.00, the quantity reaches the threshold
        {1, 0, true, 7},      // the purchase side
        {5, 1, false, 0},     // the promotion ending yesterday no longer applies
    };
    for (const Case& c : cases) {
        double fc = -1, price = 0;
        EXPECT_EQ(GetPromotionPrice(*dm, "A", "Retail", c.qty, fc, price, c.isSale), c.found) << c.qty;
        EXPECT_DOUBLE_EQ(price, c.price) << c.qty;
    }
    double fc = 0, price = 0;
    EXPECT_FALSE(GetPromotionPrice(*dm, "A", "Retail\" or \"\"=\"", 15, fc, price, 1));
}

TEST_F(LookupsPartnerPrices, BillsOfMaterialsUsesListsAndCost) {
    // X is used by A and B; A is used by T; H (hidden) uses B. C1 and C2 use each other.
    db.exec("insert into bom (PartNumber,NO,PartNumberList,Quantity) values ('A',1,'X',2),('B',1,'X',1),"
            "('T',1,'A',1),('H',1,'B',1),('C1',1,'C2',1),('C2',1,'C1',1),('C1',2,'X',3)");
    CurrentUser.HideEncryptGoods = 1;
    // Each chain runs from the outermost product down to the direct user, and '*' separates
    // chains. X is in Loop1, which is in Loop2; that one is in Loop1 again, so the chain stops
    // there.
    EXPECT_EQ(GetBOMDepDesc(*dm, "X"), "Table\\Frame*[H]\\Bench*Loop2\\Loop1");
    EXPECT_EQ(GetBOMDepDesc(*dm, "T"), "");
    EXPECT_EQ(GetBOMDepDesc(*dm, "C1"), "Loop1\\Loop2");
    QStringList list;
    EXPECT_TRUE(GetBOMGoodsList(*dm, list));
    // C1 has two rows but is listed once; in code order H is fifth, shown without its name because
    // it is encrypted.
    EXPECT_EQ(list.size(), 6);
    EXPECT_EQ(list[0], "A - Frame -  -  -  -  - ");
    EXPECT_EQ(list[4], "H");
    // The cost comes from the components: 2 of X at 1 gives 2, not A's own price of 10.
    EXPECT_DOUBLE_EQ(GetBOMTotalPrice(*dm, "A"), 2);
    EXPECT_DOUBLE_EQ(GetBOMTotalPrice(*dm, "C1"), 3);
    EXPECT_DOUBLE_EQ(GetBOMTotalPrice(*dm, "none"), 0);
}

} // namespace

} // namespace lookups_partner_prices_test
