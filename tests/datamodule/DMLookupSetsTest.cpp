/*
 * Checks how the lookup sets (customers, goods, warehouses, positions, own company) are loaded and
 * kept current. A load first asks the server for the state of the table and compares it with the
 * count, newest time and program version noted in stock.ini; then it keeps the open rows, reads
 * the cache file, adds the new rows or fetches everything. The data set, the in-memory cache, the
 * file and the notes must agree afterwards. Many tests tell these paths apart by the number of
 * statements sent: one for the check alone, two when rows are fetched as well.
 */
#include "tests/datamodule/DMTestSupport.h"

#include "foundation/common/SqlText.h"
#include "platform/ini/TMemIniFile.h"

#include <QFile>

namespace dm_lookup_sets_test {

using namespace dmtest;

namespace {

class DMLookupSets : public DMTest {
protected:
    void SetUp() override {
        DMTest::SetUp();
        CurrentUser.CustomerInfo = 1;
        // C3 is the newest row, and its time 11:00:00 is the mark that later changes are measured
        // against. The blanks around Paris are there to be trimmed when the city map is filled.
        db.exec("insert into customer (CustomerNO, CropName, City, modi_time) values "
                "('C1','One',' Paris ','2024-01-01 10:00:00'),('C2','Two','Rome','2024-01-01 10:00:00'),"
                "('C3','Three','Oslo','2024-01-01 11:00:00')");
    }
    // File name and ini keys share this prefix. The database name in it keeps the notes of several
    // databases apart, and its hex form keeps special characters out of the file name.
    QString Prefix() const { return StrToHex(db.name()) + ".customer"; }
    QString CacheFile() const { return dir.path() + "cache/" + Prefix() + ".dat"; }
    // -99 stands for a missing entry and can never equal a real count.
    int BookCount() const { return TMemIniFile(dir.file("stock.ini")).ReadInteger("cache", Prefix() + "_count", -99); }
    QStringList Codes() {
        QStringList codes;
        auto& ds = dm->CustomerCDataSet;
        // The rows are read in the data set's own order, so comparisons check the order too. The
        // cursor ends behind the last row, and a test that reads a field next has to move it
        // first.
        for (ds.First(); !ds.Eof(); ds.Next()) codes << ds.FieldByName("CustomerNO").AsString();
        return codes;
    }
    quint64 Statements() const { return dm->dmglobal.StatementCount(); }
};

TEST_F(DMLookupSets, ColdLoadFillsDataSetCachesFileAndBookkeeping) {
    dm->LoadCustomer(false);
    EXPECT_EQ(Codes(), QStringList({"C1", "C2", "C3"}));
    dm->CustomerCDataSet.First();
    EXPECT_EQ(dm->CustomerCDataSet.FieldByName("_name").AsString(), "C1 - One");
    ASSERT_NE(dm->CustCache.Get("C2"), nullptr);
    EXPECT_EQ(dm->CustCache.Get("C2")->CropName, "Two");
    EXPECT_TRUE(dm->mapCity.ContainsKey("Paris"));
    EXPECT_TRUE(QFile::exists(CacheFile()));
    EXPECT_EQ(BookCount(), 3);
    const TMemIniFile ini(dir.file("stock.ini"));
    EXPECT_GT(ini.ReadFloat("cache", Prefix() + "_max_time", 0), 45000.0);
}

TEST_F(DMLookupSets, UnchangedTableLoadsFromTheFileOnly) {
    dm->LoadCustomer(false);
    const quint64 before = Statements();
    dm->LoadCustomer(true);  // open with rows and nothing changed: the count alone
    EXPECT_EQ(Statements() - before, 1u);
    // With the rows closed and the cache emptied, whatever appears next must come from the file.
    // The total then rises from 1 to 2, the check alone.
    dm->CustomerCDataSet.Close();
    dm->CustCache.Clear();
    dm->LoadCustomer(false);
    EXPECT_EQ(Statements() - before, 2u);
    EXPECT_EQ(Codes(), QStringList({"C1", "C2", "C3"}));
    EXPECT_NE(dm->CustCache.Get("C3"), nullptr);
    EXPECT_EQ(BookCount(), 3);
}

TEST_F(DMLookupSets, InsertedRowsAreAppendedOnceUpdatedRowsReloadAll) {
    dm->LoadCustomer(false);
    // C0 is newer than the mark but sorts before C1, so an added row has to be placed by code and
    // not just put at the end.
    db.exec("insert into customer (CustomerNO, CropName, modi_time) values ('C0','Zero','2024-01-02 10:00:00')");
    const quint64 before = Statements();
    dm->LoadCustomer(true);
    EXPECT_EQ(Statements() - before, 2u);  // the count and the new rows
    EXPECT_EQ(Codes(), QStringList({"C0", "C1", "C2", "C3"}));
    EXPECT_EQ(BookCount(), 4);
    // A load without a change must not add C0 a second time.
    dm->LoadCustomer(true);
    EXPECT_EQ(dm->CustomerCDataSet.RecordCount(), 4);

    // The count stays 4 although one row is newer than the mark. Adding that row would list C1
    // twice, so everything is fetched again.
    db.exec("update customer set CropName='Uno', modi_time='2024-01-03 10:00:00' where CustomerNO='C1'");
    dm->LoadCustomer(true);
    EXPECT_EQ(Codes(), QStringList({"C0", "C1", "C2", "C3"}));
    EXPECT_EQ(dm->CustCache.Get("C1")->CropName, "Uno");
}

TEST_F(DMLookupSets, RowInsertedDuringTheReloadComesExactlyOnce) {
    dm->LoadCustomer(false);
    db.exec("insert into customer (CustomerNO, modi_time) values ('C4','2024-01-02 10:00:00')");
    tarvik::mysql::TMyConnection other;
    other.Open(ParamsFor(db.name()));
    // The hook runs between the count and the fetching of rows, the moment when another
    // workstation can slip in a row. C5 must stay out of this load: the note says 4, and a fifth
    // row in the set would no longer match it.
    dm->OnLookupCounted = [&other] {
        other.ExecSQL("insert into customer (CustomerNO, modi_time) values ('C5','2024-01-02 12:00:00')");
    };
    dm->LoadCustomer(true);
    // The hook holds a reference to a local connection and would insert C5 again, so it is removed
    // before the next load.
    dm->OnLookupCounted = nullptr;
    EXPECT_EQ(Codes(), QStringList({"C1", "C2", "C3", "C4"}));
    EXPECT_EQ(BookCount(), 4);
    dm->LoadCustomer(true);
    EXPECT_EQ(Codes(), QStringList({"C1", "C2", "C3", "C4", "C5"}));
    EXPECT_EQ(BookCount(), 5);
}

// Another workstation changes the customers in the second of the newest row the cache file
// holds (its clock held there): the next load sees the change, whatever the count says.
struct TSameSecondCase {
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    const char* Name;
    // Statements separated by semicolons. They are split without regard to quotes, so no value
    // here may contain one.
    const char* Change;
    QStringList Codes;
    const char* Name3;  // CropName of C3 afterwards
};

class SameSecondChange : public DMLookupSets, public ::testing::WithParamInterface<TSameSecondCase> {};

TEST_P(SameSecondChange, ReachesTheNextLoad) {
    const TSameSecondCase& c = GetParam();
    dm->LoadCustomer(false);
    dm->LoadCustomer(true);  // from the file alone
    tarvik::mysql::TMyConnection other;
    other.Open(ParamsFor(db.name()));
    // This fixes the clock of the other session, so rows written without a modi_time get exactly
    // the second of C3.
    other.ExecSQL("set timestamp=unix_timestamp('2024-01-01 11:00:00')");
    for (const QString& statement : QString(c.Change).split(';')) other.ExecSQL(statement);
    dm->LoadCustomer(true);
    EXPECT_EQ(Codes(), c.Codes);
    ASSERT_NE(dm->CustCache.Get("C3"), nullptr);
    EXPECT_EQ(dm->CustCache.Get("C3")->CropName, c.Name3);
    // The in-memory cache must lose deleted customers as well: C2 is gone in the first case and
    // present in the others.
    EXPECT_EQ(dm->CustCache.Get("C2") != nullptr, c.Codes.contains("C2"));
    // The book now matches the table: the next load reads the file alone.
    dm->CustomerCDataSet.Close();
    const quint64 before = Statements();
    dm->LoadCustomer(false);
    EXPECT_EQ(Statements() - before, 1u);
    EXPECT_EQ(Codes(), c.Codes);
}

// Each case leaves three rows and the newest time at 11:00:00. Neither the count nor the newest
// time gives the change away, so a load that compared only these two would keep the old rows.
INSTANTIATE_TEST_SUITE_P(
    DMLookupSets, SameSecondChange,
    ::testing::Values(
        TSameSecondCase{"DeleteAndInsert", "delete from customer where CustomerNO='C2';"
                                           "insert into customer (CustomerNO,CropName) values ('C9','Nine')",
                        {"C1", "C3", "C9"}, "Three"},
        TSameSecondCase{"SameKeyWrittenAgain", "delete from customer where CustomerNO='C3';"
                                               "insert into customer (CustomerNO,CropName) values ('C3','Drei')",
                        {"C1", "C2", "C3"}, "Drei"},
        TSameSecondCase{"RowChangedInPlace", "update customer set CropName='Tre' where CustomerNO='C3'",
                        {"C1", "C2", "C3"}, "Tre"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DMLookupSets, DamagedCacheFileFallsBackToAFullLoad) {
    dm->LoadCustomer(false);
    dm->CustomerCDataSet.Close();
    // The notes in stock.ini still fit the table, so the damage shows only when the file is read.
    QFile file(CacheFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a data set");
    file.close();
    dm->LoadCustomer(false);
    EXPECT_EQ(Codes(), QStringList({"C1", "C2", "C3"}));
    dm->CustomerCDataSet.Close();
    dm->LoadCustomer(false);  // the rewritten file reads again
    EXPECT_EQ(Codes(), QStringList({"C1", "C2", "C3"}));
}

TEST_F(DMLookupSets, FailedReloadLeavesBookkeepingThatForcesAFullLoad) {
    dm->LoadCustomer(false);
    db.exec("insert into customer (CustomerNO, modi_time) values ('C4','2024-01-02 10:00:00')");
    // The failure strikes after the count and before the rows arrive.
    dm->OnLookupCounted = [] { throw std::runtime_error("connection lost"); };
    EXPECT_ANY_THROW(dm->LoadCustomer(true));
    dm->OnLookupCounted = nullptr;
    // Neither the old count nor the new one may stand in the notes. With 4 noted, the next load
    // would match the table and take the old file, which lacks C4.
    EXPECT_NE(BookCount(), 3);
    EXPECT_NE(BookCount(), 4);
    dm->CustomerCDataSet.Close();
    dm->LoadCustomer(false);
    EXPECT_EQ(Codes(), QStringList({"C1", "C2", "C3", "C4"}));
    EXPECT_EQ(BookCount(), 4);
}

TEST_F(DMLookupSets, NewProgramVersionReloadsInFull) {
    dm->LoadCustomer(false);
    dm->FileVersion = "2.0.0.1";
    const quint64 before = Statements();
    dm->LoadCustomer(true);
    EXPECT_EQ(Statements() - before, 2u);
    EXPECT_EQ(TMemIniFile(dir.file("stock.ini")).ReadInteger("cache", Prefix() + "_ver", 0), 2001);
}

TEST_F(DMLookupSets, OperatorMaskingOfGoodsAndCustomers) {
    // The masking is done while loading, so the operator's flags must be set before LoadWz and
    // LoadCustomer run.
    CurrentUser.HideEncryptGoods = 1;
    CurrentUser.ViewSelfCustomer = 1;
    CurrentUser.UserName = "ann";
    db.exec("insert into wz (PartNumber, Name, encrypt) values ('P1','Bolt',1),('P2','螺丝',0);"
            "update customer set Owner='bob', DR=5 where CustomerNO='C1';"
            "update customer set Owner='ann' where CustomerNO='C2'");
    dm->LoadWz(false);
    // P1 is masked for its encrypt mark, and C1 below because its owner is bob while ann is signed
    // in. Codes and numbers such as DR stay readable; only texts turn into stars.
    EXPECT_EQ(dm->WzCache.Get("P1")->Name, "***");
    EXPECT_EQ(dm->WzCache.Get("P2")->Name, "螺丝");
    ASSERT_TRUE(dm->WzCDataSet.Locate("PartNumber", {"P1"}));
    EXPECT_EQ(dm->WzCDataSet.FieldByName("_name").AsString(), "P1 *** *** *** *** *** *** *** *** *** ***");
    ASSERT_TRUE(dm->WzCDataSet.Locate("PartNumber", {"P2"}));
    // LS are the pinyin initials of 螺丝, added so that the goods can be found by typing letters.
    // Empty fields leave only their blanks.
    EXPECT_EQ(dm->WzCDataSet.FieldByName("_name").AsString(), "P2 螺丝     LS    ");
    dm->LoadCustomer(false);
    EXPECT_EQ(dm->CustCache.Get("C1")->CropName, "***");
    EXPECT_EQ(dm->CustCache.Get("C1")->CustomerNO, "C1");
    EXPECT_DOUBLE_EQ(dm->CustCache.Get("C1")->DR, 5);
    EXPECT_EQ(dm->CustCache.Get("C2")->CropName, "Two");
}

TEST_F(DMLookupSets, OwnCompanyPostWritesEmptyAsNull) {
    dm->LoadOurCompany(false);
    auto& ds = dm->OurCompanyCDataSet;
    ds.Edit();
    // An empty text is stored as NULL, while the word "null" typed by an operator stays a text.
    // The quotes and the semicolon in Memo must neither end the value nor split the statement.
    ds.FieldByName("Fax").SetAsString("");
    ds.FieldByName("Tel").SetAsString("null");
    ds.FieldByName("Memo").SetAsString("a\"b';c");
    ds.Post();
    EXPECT_EQ(db.scalar("select Fax from ourcompany"), std::nullopt);
    EXPECT_EQ(db.scalar("select Tel from ourcompany"), "null");
    EXPECT_EQ(db.scalar("select Memo from ourcompany"), "a\"b';c");
}

TEST_F(DMLookupSets, CodeTablesAndWarehouseRightsFollowTheirLoads) {
    db.exec("insert into xsfs (WayOfSale) values ('Retail'),('Web');"
            "insert into kfm (WarehouseCode, WarehouseName, block) values ('A','Main',1);"
            "insert into hw (WarehouseCode, PositionCode, PositionName) values ('A','001','Shelf')");
    QStringList ways;
    dm->GetXsfsList(ways);
    EXPECT_EQ(ways, QStringList({"Retail", "Web"}));
    dm->LoadWarehouse(false);
    dm->LoadPosition(false);
    EXPECT_EQ(dm->WCache.Get("A").toString(), "Main");
    // One map holds two kinds of entries: the name under the code, and the block flag under the
    // code with _BLOCK. Positions are keyed by warehouse and position together, as in A/001.
    EXPECT_EQ(dm->WCache.Get("A_BLOCK").toInt(), 1);
    EXPECT_EQ(dm->PCache.Get("A/001").toString(), "Shelf");
    EXPECT_TRUE(dm->WarehouseRightCache.IsEmpty());
    // Nobody has signed in, so the row is written for ID 0 and is found under that ID below.
    db.exec("insert into wr (ID, WarehouseCode, `read`) values (0,'A',1)");
    dm->LoadWarehouse(true);  // unchanged table, open with rows: rights stay
    EXPECT_TRUE(dm->WarehouseRightCache.IsEmpty());
    // The rights are read again only when the warehouses themselves are reloaded, so a change in
    // wr alone shows no effect until kfm gets a newer modi_time.
    db.exec("update kfm set WarehouseName='Main 2', modi_time='2030-01-01' where WarehouseCode='A'");
    dm->LoadWarehouse(true);
    EXPECT_EQ(dm->WarehouseRightCache.Get("A").toString(), "2");
}

} // namespace

namespace {

// A cache file that reads well but holds another table's columns (the customers' file under
// the warehouses' name): the warehouses are fetched in full and their caches hold nothing of
// the customers.
TEST_F(DMLookupSets, CacheFileWithForeignColumnsFallsBackToAFullLoad) {
    db.exec("insert into kfm (WarehouseCode, WarehouseName, block) values ('A','Main',0)");
    dm->LoadCustomer(false);
    dm->LoadWarehouse(false);
    dm->WarehouseCDataSet.Close();
    quint64 before = Statements();
    dm->LoadWarehouse(false);
    // The cost of a load from a good file, kept as the measure for the last load of this test.
    const quint64 fromFile = Statements() - before;
    dm->WarehouseCDataSet.Close();
    const QString warehouses = dir.path() + "cache/" + StrToHex(db.name()) + ".kfm.dat";
    // QFile::copy does not overwrite, so the old file has to go first. The notes for kfm stay
    // valid, and only the columns can reveal the wrong file.
    ASSERT_TRUE(QFile::remove(warehouses));
    ASSERT_TRUE(QFile::copy(CacheFile(), warehouses));
    dm->WCache.Clear();

    dm->LoadWarehouse(false);
    EXPECT_EQ(dm->GetWriteableWarehouseList(false), "\"A\"");
    EXPECT_EQ(dm->WCache.Get("A").toString(), "Main");
    // An empty key would come from reading a WarehouseCode that the customers' rows do not have,
    // and C1 from taking their first column for it.
    EXPECT_FALSE(dm->WCache.ContainsKey(""));
    EXPECT_FALSE(dm->WCache.ContainsKey("C1"));
    dm->WarehouseCDataSet.Close();
    before = Statements();
    dm->LoadWarehouse(false);  // the rewritten file reads again
    EXPECT_EQ(Statements() - before, fromFile);
    EXPECT_EQ(dm->WarehouseCDataSet.FieldByName("WarehouseCode").AsString(), "A");
}

} // namespace

} // namespace dm_lookup_sets_test
