// The usage check of a warehouse position: each table that names the position refuses it, a
// transfer at either end; every probe reads through the place indexes; an account set created
// without those indexes gets them at connect, once.

#include "MasterDataFixture.h"
#include "masterdata/PositionUsage.h"
#include "platform/mysql/MyQuery.h"

namespace position_usage_test {

namespace {

class PositionUsage : public mdtest::MasterDataTest {
protected:
    static void SetUpTestSuite() {
        MasterDataTest::SetUpTestSuite();
        // Each insert of the use cases below names this part number. The row is added once per
        // suite, after the base set-up has made the suite's connection usable.
        suiteDb->exec("insert into wz (PartNumber,Name) values ('G1','Goods')");
    }
};

// Table is the exact answer expected from PositionUsedIn once Insert has run. The table dhd
// appears twice, once per end of a transfer, so failures print the insert and not the table name.
struct TUseCase {
    const char* Table;
    const char* Insert;  // the row that names warehouse 'W1', position 'P1'
};

TEST_F(PositionUsage, EveryTableThatNamesThePositionIsFound) {
    const TUseCase cases[] = {
        {"qckc", "insert into qckc (PartNumber,WarehouseCode,PositionCode) values ('G1','W1','P1')"},
        {"rkd", "insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode) values ('R',1,'G1','W1','P1')"},
        {"ckd", "insert into ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode) values ('C',1,'G1','W1','P1')"},
        {"dhd", "insert into dhd (VoucherNO,NO,PartNumber,SourceWarehouse,SourcePosition) values ('D',1,'G1','W1','P1')"},
        {"dhd", "insert into dhd (VoucherNO,NO,PartNumber,TargetWarehouse,TargetPosition) values ('E',1,'G1','W1','P1')"},
        {"xsd", "insert into xsd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode) values ('X',1,'G1','W1','P1')"},
        {"pur_in", "insert into pur_in (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode) values ('P',1,'G1','W1','P1')"},
        {"kcmx", "insert into kcmx (PartNumber,WarehouseCode,PositionCode) values ('G1','W1','P1')"},
    };
    // With no row naming the position the answer is an empty string, so a name returned later is
    // due to the inserted row.
    EXPECT_EQ(PositionUsedIn(dm->dmglobal, "W1", "P1"), "");
    for (const TUseCase& c : cases) {
        // All seven tables are emptied before each case, so just one row names the position.
        // Otherwise the qckc row of the first case could still answer when rkd is tried.
        db.exec("delete from qckc;delete from rkd;delete from ckd;delete from dhd;delete from xsd;delete from pur_in;"
                "delete from kcmx");
        db.exec(QString::fromLatin1(c.Insert));
        EXPECT_EQ(PositionUsedIn(dm->dmglobal, "W1", "P1"), QLatin1String(c.Table)) << c.Insert;
        // Warehouse and position must both match: the row holds W1/P1, so W1/P2 and W2/P1 each
        // share one half with it and must still count as unused.
        EXPECT_EQ(PositionUsedIn(dm->dmglobal, "W1", "P2"), "") << c.Insert;
        EXPECT_EQ(PositionUsedIn(dm->dmglobal, "W2", "P1"), "") << c.Insert;
    }
}

TEST_F(PositionUsage, EveryProbeReadsThroughAnIndex) {
    tarvik::mysql::TMyQuery q(dm->dmglobal);
    // The quote in the warehouse code makes explain fail on a statement that does not escape its
    // values.
    for (const QString& statement : PositionUsageStatements("W\"1", "P1")) {
        q.Open("explain " + statement);
        const QString type = q.Value(0, q.FieldByName("type")).AsString();
        // In MySQL's plan ref and range are index lookups, while ALL reads the whole table and
        // index the whole index.
        EXPECT_TRUE(type == "ref" || type == "range") << statement.toStdString() << ": " << type.toStdString();
        EXPECT_FALSE(q.Value(0, q.FieldByName("key")).AsString().isEmpty()) << statement.toStdString();
    }
}

TEST_F(PositionUsage, OlderAccountSetsGetThePlaceIndexesOnce) {
    // STATISTICS has one row per indexed column, so SEQ_IN_INDEX=1 counts an index over several
    // columns once.
    const QString indexes = "select count(*) from information_schema.STATISTICS where TABLE_SCHEMA=database() and "
                            "INDEX_NAME in ('Place','SourcePlace','TargetPlace') and SEQ_IN_INDEX=1";
    EXPECT_EQ(Scalar(indexes), "8");
    // Dropping three of the eight indexes imitates an older account set, hence the 5 that follows.
    db.exec("alter table rkd drop index Place;alter table dhd drop index TargetPlace;alter table kcmx drop index Place");
    EXPECT_EQ(Scalar(indexes), "5");
    AddPlaceIndexes(dm->dmglobal);
    EXPECT_EQ(Scalar(indexes), "8");
    AddPlaceIndexes(dm->dmglobal);  // a second connect finds nothing to add
    EXPECT_EQ(Scalar(indexes), "8");
}

} // namespace

} // namespace position_usage_test
