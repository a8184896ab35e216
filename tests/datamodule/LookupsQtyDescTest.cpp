/*
 * Checks how a quantity is written out in the units of its goods, either split over several units
 * or converted to the display unit. The fixture sets two decimals and defines goods with two
 * units, three units and none besides their own.
 */
#include "tests/datamodule/DMTestSupport.h"

#include "datamodule/DMCategory.h"
#include "datamodule/DMQtyDesc.h"
#include "foundation/common/DBSettings.h"

namespace lookups_qty_desc_test {

using namespace dmtest;

namespace {

class LookupsQtyDesc : public DMTest {
protected:
    void SetUp() override {
        DMTest::SetUp();
        FormatQtyFloat = 2;
        FormatQTYDESCFloat = 2;
        db.exec("insert into wz (PartNumber,Name,Unit,QtyDescMode) values ('BX','Box goods','pcs',0),"
                "('CT','Carton goods','pcs',1),('PL','Plain','kg',0)");
        // BX: box of 12 pieces, pieces are the main unit, boxes the display unit.
        // CT: carton of 10 boxes of 12 pieces, boxes the main unit, pieces the display unit.
        db.exec("insert into uomtrans (PartNumber,ID,MainUOM,MainDescUOM,UOMDescribe,TransRate) values "
                "('BX',1,0,1,'box',12),('BX',2,1,0,'pcs',1),"
                "('CT',1,0,0,'ctn',10),('CT',2,1,0,'box',12),('CT',3,0,1,'pcs',1)");
    }
};

TEST_F(LookupsQtyDesc, TextsInSeveralUnits) {
    struct Case {
        QString part;
        double quantity;
        QString unit;
        int mode;
        QString text;
    } cases[] = {
        {"BX", 0, "pcs", 0, ""},
        {"BX", 27, "pcs", 0, "2.00box3.00pcs"},
        {"BX", 24, "pcs", 0, "2.00box"},
        {"BX", 5, "pcs", 0, "5.00pcs"},
        {"BX", -27, "pcs", 0, "-2.00box-3.00pcs"},
        {"BX", 27, "pcs", 1, "2.25box"},
        {"BX", -27, "pcs", 1, "-2.25box"},
        {"BX", -3.5, "pcs", -1, "-3.50pcs"},
        {"CT", 23, "box", 0, "2.00ctn3.00box"},
        {"CT", 2.5, "box", 0, "2.00box6.00pcs"},
        {"CT", 2.5, "box", 1, "30.00pcs"},
        {"PL", 12.5, "kg", 0, "12.50kg"},
        {"PL", 12.5, "kg", 1, "12.50kg"},
    };
    // Mode 0 splits from the largest unit down: 27 pcs is 2 boxes of 12 and 3 left over, and a
    // part that comes to zero is dropped. Mode 1 gives one figure in the display unit: 27 / 12 =
    // 2.25 boxes, or 2.5 boxes of CT times 12 = 30 pcs.
    for (const Case& c : cases)
        EXPECT_EQ(GetQtyDesc(*dm, c.part, c.quantity, c.unit, c.mode), c.text)
            << c.part.toStdString() << " " << c.quantity << " mode " << c.mode;
}

TEST_F(LookupsQtyDesc, GoodsOwnUnitAndModeAndNoQueryOnceLoaded) {
    // Without a unit and mode, CT's own QtyDescMode of 1 applies.
    EXPECT_EQ(GetQtyDesc(*dm, "CT", 2.5), "30.00pcs");
    const quint64 before = dm->dmglobal.StatementCount();
    // What the call for CT loaded also serves BX, so the counter must not move.
    EXPECT_EQ(GetQtyDesc(*dm, "BX", 27, "pcs", 0), "2.00box3.00pcs");
    EXPECT_EQ(dm->dmglobal.StatementCount(), before);
}

} // namespace

} // namespace lookups_qty_desc_test
