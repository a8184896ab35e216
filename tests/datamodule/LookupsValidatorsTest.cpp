/*
 * Checks the lookups that validate codes, build titles and fill pick lists, together with the date
 * bounds taken from the accounting periods. Codes are answered from caches in dm, and a miss is
 * fetched from the database. The tests therefore insert rows after loading a cache and count the
 * statements sent through dm->dmglobal. Lists depend on the operator's rights, which take effect
 * once they are loaded. Filters, missing rows and quotes in a code are tried as well, since each
 * could change an answer unnoticed.
 */
#include "tests/datamodule/DMTestSupport.h"

#include "datamodule/VoucherReadRights.h"

#include "datamodule/DMPeriodBounds.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "datamodule/DMValueLists.h"

#include <functional>

namespace lookups_validators_test {

using namespace dmtest;

namespace {

// The rows come in contrasting pairs: an open and a blocked warehouse, an open and a blocked
// position, a current and a resigned employee.
class LookupsValidators : public DMTest {
protected:
    void SetUp() override {
        DMTest::SetUp();
        CurrentUser.CustomerInfo = 1;
        CurrentUser.SupplierInfo = 1;
        db.exec("insert into wz (PartNumber,Name,Unit,LowerLimit,UpperLimit) values ('P1','Bolt','pcs',5,50)");
        db.exec("insert into gfdw (SupplierNO,CropName) values ('S1','Steel')");
        db.exec("insert into customer (CustomerNO,CropName,block) values ('C1','Shop',0)");
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Sales'),('D2','Store')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO,ResignDate) values ('E3','Old','D1','2020-01-01')");
        db.exec("insert into kfm (WarehouseCode,WarehouseName,block) values ('W1','Main',0),('W2','Cold',1)");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName,block) values ('W1','P01','Shelf',0),"
                "('W1','P02','Floor',1)");
    }
    quint64 Statements() const { return dm->dmglobal.StatementCount(); }
    // Statements a call sends.
    quint64 Count(const std::function<void()>& call) {
        const quint64 before = Statements();
        call();
        return Statements() - before;
    }
};

// Each kind: a code created on another workstation after its cache was loaded is fetched with
// one statement and afterwards answered from the cache, in any letter case, without one.
TEST_F(LookupsValidators, MissFetchesOneRowOnceAndHitsQueryNothing) {
    // One entry per cache: load fills the cache, insert adds a row it does not know yet, and found
    // looks the code up and compares a text from the row, so an empty record does not pass as a
    // hit.
    struct Kind {
        const char* name;
        std::function<void()> load;
        const char* insert;
        std::function<bool(const QString&)> found;
    };
    // The employee entry also loads the departments, because an employee's record is completed
    // from them and that lookup must not add to the count.
    const Kind kinds[] = {
        {"goods", [&] { dm->LoadWz(false); }, "insert into wz (PartNumber,Name) values ('P9','Nut')",
         [&](const QString& c) { RecWZ w; return IsValidPartNumber(*dm, c, w) && w.Name == "Nut"; }},
        {"supplier", [&] { dm->LoadSupplier(false); }, "insert into gfdw (SupplierNO,CropName) values ('S9','Iron')",
         [&](const QString& c) { return GetSupplier(*dm, c).CropName == "Iron"; }},
        {"customer", [&] { dm->LoadCustomer(false); },
         "insert into customer (CustomerNO,CropName) values ('C9','Mart')",
         [&](const QString& c) { return GetCustomer(*dm, c).CropName == "Mart"; }},
        {"department", [&] { dm->LoadDept(false); },
         "insert into bm (DepartmentNO,DepartmentName) values ('D9','Plant')",
         [&](const QString& c) { return GetDept(*dm, c).DepartmentName == "Plant"; }},
        {"employee", [&] { dm->LoadEE(false); dm->LoadDept(false); },
         "insert into person (WorkingNO,Name,DepartmentNO) values ('E9','Bo','D1')",
         [&](const QString& c) { return GetEmployee(*dm, c).Name == "Bo"; }},
        {"warehouse", [&] { dm->LoadWarehouse(false); },
         "insert into kfm (WarehouseCode,WarehouseName) values ('W9','Far')",
         [&](const QString& c) { QString n; return IsValidWarehouse(*dm, c, n) && n == "Far"; }},
    };
    // These follow the order of the kinds above and match the codes in their insert statements.
    const QString codes[] = {"P9", "S9", "C9", "D9", "E9", "W9"};
    int i = 0;
    // The lower-case lookup comes first and must cost one statement; the same code in capitals
    // then costs none, so both spellings share one cache entry. ZZ exists in no table and still
    // costs one statement, because a miss is checked against the database.
    for (const Kind& k : kinds) {
        const QString code = codes[i++];
        k.load();
        db.exec(k.insert);
        bool found = false;
        EXPECT_EQ(Count([&] { found = k.found(code.toLower()); }), 1u) << k.name;
        EXPECT_TRUE(found) << k.name;
        EXPECT_EQ(Count([&] { found = k.found(code); }), 0u) << k.name;
        EXPECT_TRUE(found) << k.name;
        EXPECT_EQ(Count([&] { k.found("ZZ"); }), 1u) << k.name << ": a code that does not exist";
    }
    // The fetched supplier stands with its title in the supplier data set.
    EXPECT_TRUE(dm->SupplierCDataSet.Locate("SupplierNO", {"S9"}));
    EXPECT_EQ(dm->SupplierCDataSet.FieldByName("_name").AsString(), "S9 - Iron");
}

TEST_F(LookupsValidators, PositionMissFetchesThePair) {
    dm->LoadPosition(false);
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P09','Bin')");
    QString name;
    // A position code is unique only within its warehouse, so both parts are passed. The miss is
    // resolved in lower case and the next call finds the pair in capitals without a statement.
    EXPECT_EQ(Count([&] { EXPECT_TRUE(IsValidPosition(*dm, "w1", "p09", name)); }), 1u);
    EXPECT_EQ(name, "Bin");
    EXPECT_EQ(Count([&] { EXPECT_TRUE(IsPositionExists(*dm, "W1", "P09")); }), 0u);
    EXPECT_EQ(GetPositionTitl(*dm, "W1", "P09"), "P09 - Bin");
}

// A window shows the shared position set filtered to one warehouse (as the warehouse window
// does): the lists, a reload's caches and a code fetched on a miss still see every position,
// and the window's filter holds again afterwards.
TEST_F(LookupsValidators, AFilteredPositionSetHidesNothingFromTheLookups) {
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W5','New');"
            "insert into hw (WarehouseCode,PositionCode,PositionName) values ('W5','N1','Bay')");
    dm->LoadPosition(false);
    // A reference to the shared set, so the filter set here is the one the lookups meet.
    auto& positions = dm->PositionCDataSet;
    positions.OnFilterRecord = [](tarvik::data::TDataSet& ds, bool& accept) {
        accept = ds.FieldByName("WarehouseCode").AsString() == "W5";
    };
    positions.SetFiltered(true);
    // Confirms that the filter is active; otherwise the checks below would prove nothing.
    ASSERT_EQ(positions.RecordCount(), 1);
    QStringList list;
    GetPositionList(*dm, list, "W1");
    EXPECT_EQ(list, (QStringList{"P01 - Shelf", "P02 - Floor"}));
    // The reload a refresh of that window runs, then a position another workstation added.
    dm->LoadPosition(true);
    // PCache is keyed by warehouse and position joined with a slash. W1's entry shows that the
    // reload filled the cache from the unfiltered rows.
    EXPECT_EQ(dm->PCache.Get("W1/P01").toString(), "Shelf");
    EXPECT_EQ(dm->PCache.Get("W5/N1").toString(), "Bay");
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P07','Rack')");
    // P07 is missing from the cache and gets added to the filtered set; the count of 1 below shows
    // that the filter is back and hides it again.
    EXPECT_TRUE(IsPositionExists(*dm, "W1", "P07"));
    EXPECT_TRUE(IsPositionExists(*dm, "W1", "P01"));
    EXPECT_TRUE(positions.Filtered());
    EXPECT_EQ(positions.RecordCount(), 1);
    // The set belongs to dm, so the filter and its handler are taken off before the test ends.
    positions.SetFiltered(false);
    positions.OnFilterRecord = nullptr;
}

TEST_F(LookupsValidators, EmptyCodesAreNotFoundWithoutQuery) {
    dm->LoadWz(false);
    dm->LoadSupplier(false);
    RecWZ w;
    EXPECT_EQ(Count([&] {
                  // A code of blanks counts as empty and is refused before a query is sent.
                  EXPECT_FALSE(IsValidPartNumber(*dm, "  ", w));
                  EXPECT_TRUE(GetSupplier(*dm, "").SupplierNo.isEmpty());
              }),
              0u);
    // An empty partner code passes the existence check, unlike an unknown one such as C2 in the
    // next test. An unknown supplier is not reported as blocked, so a caller has to test for
    // existence separately.
    EXPECT_TRUE(IsSupplierExists(*dm, ""));
    EXPECT_TRUE(IsCustomerExists(*dm, ""));
    EXPECT_FALSE(IsSupplierBlocked(*dm, "NOPE"));
}

TEST_F(LookupsValidators, ExistenceBlockedAndTitles) {
    EXPECT_TRUE(IsWarehouseBlocked(*dm, "W2"));
    EXPECT_TRUE(IsWarehouseBlocked(*dm, "w2"));
    EXPECT_FALSE(IsWarehouseBlocked(*dm, "W1"));
    EXPECT_FALSE(IsWarehouseExists(*dm, "XX"));
    EXPECT_FALSE(IsWarehouseBlocked(*dm, "XX"));
    EXPECT_TRUE(IsPositionBlocked(*dm, "w1", "p02"));
    EXPECT_TRUE(IsSupplierExists(*dm, "s1"));
    EXPECT_FALSE(IsCustomerExists(*dm, "C2"));
    // An unknown warehouse keeps its code with an empty name, while an unknown customer gives an
    // empty title.
    EXPECT_EQ(GetWarehouseTitl(*dm, "XX"), "XX - ");
    EXPECT_EQ(GetWarehouseTitl(*dm, "W1"), "W1 - Main");
    EXPECT_EQ(GetPositionTitl(*dm, "W1", ""), "");
    // The title shows the code as stored, not as typed.
    EXPECT_EQ(GetSupplierTitl(*dm, "s1"), "S1 - Steel");
    EXPECT_EQ(GetCustomerTitl(*dm, "C2"), "");
    EXPECT_EQ(GetDeptTitl(*dm, "D1"), "D1 - Sales");
    EXPECT_EQ(GetEmployeeTitl(*dm, "E1"), "E1 - Ann - Sales");
    QString name, deptNO, deptName;
    EXPECT_TRUE(IsValidEE(*dm, "e1", name, deptNO, deptName));
    EXPECT_EQ(deptNO, "D1");
    // The three texts still hold E1's data from the call above, so the next check proves that a
    // failed lookup clears them.
    EXPECT_FALSE(IsValidEE(*dm, "E7", name, deptNO, deptName));
    EXPECT_TRUE(name.isEmpty() && deptNO.isEmpty() && deptName.isEmpty());
    EXPECT_EQ(GetDepartmentNOByWorkingNO(*dm, "E1"), "D1");
    EXPECT_DOUBLE_EQ(GetLowerLimit(*dm, "p1"), 5);
    EXPECT_DOUBLE_EQ(GetUpperLimit(*dm, "P1"), 50);
    EXPECT_DOUBLE_EQ(GetLowerLimit(*dm, "P7"), 0);
}

TEST_F(LookupsValidators, ListsFollowTheOperatorsRights) {
    QStringList list;
    // E3 belongs to D1 too but has a resignation date, so the list leaves that employee out even
    // with fNoFilter.
    GetEmployeeList(*dm, list, "D1", TFilter::fNoFilter);
    EXPECT_EQ(list, QStringList({"E1 - Ann - Sales"}));
    GetPositionList(*dm, list, "W1");
    EXPECT_EQ(list, QStringList({"P01 - Shelf", "P02 - Floor"}));
    // Unlike the single lookups, this list compares the warehouse code with its letter case, so w1
    // finds nothing.
    GetPositionList(*dm, list, "w1");
    EXPECT_TRUE(list.isEmpty());
    GetWarehouseList(*dm, list, TFilter::fNoFilter);
    EXPECT_EQ(list, QStringList({"W1 - Main", "W2 - Cold"}));
    // An operator with rights recorded only for D2 and W1.
    CurrentUser.ID = 7;
    db.exec("insert into br (ID,DepartmentNO,`read`,`write`) values (7,'D2',1,1)");
    db.exec("insert into wr (ID,WarehouseCode,`read`,`write`) values (7,'W1',1,1)");
    dm->LoadDeptRights();
    dm->LoadWarehouseRights();
    GetEmployeeList(*dm, list, "D1", TFilter::fFilter);
    EXPECT_TRUE(list.isEmpty());
    GetDepartmentList(*dm, list, TFilter::fFilter);
    EXPECT_EQ(list, QStringList({"D2 - Store"}));
    GetWarehouseList(*dm, list, TFilter::fFilter);
    EXPECT_EQ(list, QStringList({"W1 - Main"}));
    EXPECT_EQ(WriteableWarehouseTitles(*dm), QStringList({"W1 - Main"}));
    // W2 added for reading only: listed to read, not offered to change.
    db.exec("insert into wr (ID,WarehouseCode,`read`,`write`) values (7,'W2',1,0)");
    dm->LoadWarehouseRights();
    GetWarehouseList(*dm, list, TFilter::fFilter);
    EXPECT_EQ(list, QStringList({"W1 - Main", "W2 - Cold"}));
    EXPECT_EQ(WriteableWarehouseTitles(*dm), QStringList({"W1 - Main"}));
    // Rights that cannot be read offer nothing.
    db.exec("rename table wr to wr_kept");
    // The failed load must also drop the rights held before. Otherwise W1 would still be offered
    // below.
    EXPECT_THROW(dm->LoadWarehouseRights(), std::exception);
    // The table is back before the next check, so the empty list results from the failed load and
    // not from a table still missing.
    db.exec("rename table wr_kept to wr");
    EXPECT_TRUE(WriteableWarehouseTitles(*dm).isEmpty());
}

TEST_F(LookupsValidators, AddressListAndValueLists) {
    db.exec("update customer set Contact='Li',Address='Road 1',Contact_Tel='110',Tel='120',Email='a@b',Fax='9' "
            "where CustomerNO='C1'");
    db.exec("insert into other_contact_customer (CustomerNO,Contact,Address,Mobile,Tel,Email,Fax) values "
            "('C1','Wu','Road 2','130','140','c@d','8')");
    QStringList list;
    GetAddressList(*dm, list, "C1");
    // The customer's own contact comes first, followed by the further contacts, each with its
    // fields joined by " - ".
    EXPECT_EQ(list, QStringList({"Li - Road 1 - 110 - 120 - a@b - 9", "Wu - Road 2 - 130 - 140 - c@d - 8"}));
    // Unescaped, the quotes in this code would make the condition true for all customers and list
    // their contacts.
    GetAddressList(*dm, list, "C1\" or \"1\"=\"1");
    EXPECT_TRUE(list.isEmpty());
    // A customer whose own contact texts are all empty offers no " -  -  -  -  - " line.
    db.exec("update customer set Contact=null,Address='',Contact_Tel=null,Tel=null,Email=null,Fax=null "
            "where CustomerNO='C1'");
    GetAddressList(*dm, list, "C1");
    EXPECT_EQ(list, QStringList({"Wu - Road 2 - 130 - 140 - c@d - 8"}));

    // The first call sends one statement. The same call repeated is answered without one and must
    // give the same list.
    EXPECT_EQ(Count([&] { GetFieldValueList(*dm, list, "kfm", "WarehouseCode", "block=0", "WarehouseCode", true); }),
              1u);
    EXPECT_EQ(list, QStringList({"W1"}));
    EXPECT_EQ(Count([&] { GetFieldValueList(*dm, list, "kfm", "WarehouseCode", "block=0", "WarehouseCode", true); }),
              0u);
    EXPECT_EQ(list, QStringList({"W1"}));
    GetFieldCodeValueList(*dm, list, "kfm", "WarehouseCode", "WarehouseName", "");
    EXPECT_EQ(list, QStringList({"W1 - Main", "W2 - Cold"}));
    // This form puts the code and an equals sign before the title, so the code can be read back
    // without splitting the title.
    GetFieldCodeCodeValueList(*dm, list, "kfm", "WarehouseCode", "WarehouseName", "block=1");
    EXPECT_EQ(list, QStringList({"W2=W2 - Cold"}));
}

TEST_F(LookupsValidators, PeriodBounds) {
    // Without a period the bounds are fixed far-off dates, so in practice they exclude nothing.
    EXPECT_EQ(GetMaxDate(*dm), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
    EXPECT_EQ(GetMinDate(*dm), QDateTime(QDate(1900, 1, 1), QTime(1, 1, 1, 1)));
    db.exec("insert into pdate (System_Year,System_Month) values (2024,1),(2024,2)");
    // The upper bound is the last millisecond of the latest period's month, here 29 February as
    // 2024 is a leap year. The lower bound is one second past midnight on the first day of the
    // earliest period.
    EXPECT_EQ(GetMaxDate(*dm), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));
    EXPECT_EQ(GetMinDate(*dm), QDateTime(QDate(2024, 1, 1), QTime(0, 0, 1)));
    // The name is formed from the latest period, year and two-digit month; this test creates no
    // such table.
    EXPECT_EQ(LatestStockTableName(dm->dmglobal), "202402");
}

} // namespace

namespace {

// A stock-in's head fills its position only when the warehouse has exactly one; the code is
// escaped, so a quote in it finds nothing instead of breaking the statement.
TEST_F(LookupsValidators, OnePositionTitleOnlyForAWarehouseWithOnePosition) {
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W3','Yard')");
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W3','Y1','Gate')");
    // W3 has exactly one position and gives its title. W1 has two, of which one is blocked, and
    // still gives nothing, so blocked positions count.
    const std::pair<QString, QString> cases[] = {
        {"W3", "Y1 - Gate"}, {"W1", ""}, {"XX", ""}, {"", ""}, {"W\"3", ""},
    };
    for (const auto& [code, title] : cases) EXPECT_EQ(GetOnePositionTitlByWarehouse(*dm, code), title) << code.toStdString();
}

} // namespace

} // namespace lookups_validators_test
