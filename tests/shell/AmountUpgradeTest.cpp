// The amount-column upgrade converts an old database once and leaves an upgraded one alone.

#include "shell/TFrmModiDoubleToDecimal.h"
#include "tests/support/ShellTestSupport.h"

namespace amount_upgrade_test {

namespace {

using namespace shelltest;

// Runs the amount-column upgrade on a test database and compares the columns before and after.
// SetUp connects a TDM and publishes it through the global DM, and TearDown clears that pointer
// before destroying the object, so it never dangles. Each test then changes the schema, counts
// with GetColCount and converts with ConvertColumns.
class AmountUpgrade : public ProgramFolderTest {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    std::unique_ptr<TDM> dm;
    void SetUp() override {
        UseFolder(dir);
        dm = std::make_unique<TDM>();
        DM = dm.get();
        ASSERT_TRUE(dm->ConnectDB());
    }
    void TearDown() override {
        DM = nullptr;
        dm.reset();
        ProgramFolderTest::TearDown();
    }
    // Asks the server's catalogue directly, so the check does not rely on GetColCount.
    int DoubleColumns() {
        return db.scalar("select count(*) from information_schema.columns where table_schema=\"" + db.name() +
                         "\" and data_type=\"double\"")
            ->toInt();
    }
};

TEST_F(AmountUpgrade, ANewDatabaseNeedsNothing) {
    TFrmModiDoubleToDecimal w;
    EXPECT_EQ(w.GetColCount(), 0);
}

TEST_F(AmountUpgrade, AnUpgradedDatabaseCountsOnlyItsRemainingDoubleColumns) {
    // The two doubles are wz.UnitPrice and column c. The backtick and the space in the new names
    // make the conversion quote its identifiers.
    db.exec("alter table wz modify `UnitPrice` double; create table `odd``name` (`a b` decimal(10,2), `c` double)");
    TFrmModiDoubleToDecimal w;
    EXPECT_EQ(w.GetColCount(), 2);  // decimal columns without a default stay as they are
    w.ConvertColumns();
    EXPECT_EQ(DoubleColumns(), 0);
    EXPECT_EQ(w.GetColCount(), 0);
    EXPECT_EQ(*db.scalar("select data_type from information_schema.columns where table_schema=\"" + db.name() +
                         "\" and table_name=\"odd`name\" and column_name=\"c\""),
              "decimal");
}

TEST_F(AmountUpgrade, AnOldDatabaseConvertsDoublesAndDecimalsWithoutDefault) {
    // With xsdhz.TotalQuantity a double, decimals without a default count as well, so UnitPrice
    // goes from decimal(20,4) to decimal(48,8).
    db.exec("alter table xsdhz modify `TotalQuantity` double; alter table wz modify `UnitPrice` decimal(20,4)");
    db.exec("update wz set UnitPrice=NULL");
    TFrmModiDoubleToDecimal w;
    const int before = w.GetColCount();
    // Other columns of the schema may qualify too, so only a lower bound is checked.
    EXPECT_GE(before, 2);
    w.ConvertColumns();
    EXPECT_EQ(w.GetColCount(), 0);
    EXPECT_EQ(*db.scalar("select column_type from information_schema.columns where table_schema=\"" + db.name() +
                         "\" and table_name=\"wz\" and column_name=\"UnitPrice\""),
              "decimal(48,8)");
}

} // namespace

} // namespace amount_upgrade_test
