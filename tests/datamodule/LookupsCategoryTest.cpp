/*
 * Checks the caches that hold category trees, parts lists and unit conversions, and the functions
 * that walk or change them. Tests start from a small tree stored in wz_catg and loaded into the
 * data module's cache, so the same tree exists in two places. Loading also writes missing paths
 * back to the table; updCatgInCache and delCatgInCache are checked on the cache, and AddChildCatg
 * changes the table and leaves the cache to its caller. A path lists the ids from the root down,
 * as in /1/5/9/.
 */
#include "tests/datamodule/DMTestSupport.h"

#include "datamodule/CategoryRoots.h"
#include "datamodule/DMCategory.h"
#include "foundation/common/DBSettings.h"

namespace lookups_category_test {

using namespace dmtest;

namespace {

class LookupsCategory : public DMTest {
protected:
    // 1 (the account set's root, renamed) with 5 and 7 below it; 9 and 10 under 5; 12 under 9.
    // None of those below has a path yet.
    void SetUp() override {
        DMTest::SetUp();
        db.exec("update wz_catg set C_CATG_NAME='Tools' where I_CATG_ID=1;"
                "insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME) values (5,1,'Hand'),"
                "(7,1,'Power'),(9,5,'Saws'),(10,5,'Files'),(12,9,'Fine')");
        // Runs after the rows are in place, so that every test begins with a filled cache and with
        // paths already stored.
        LoadCatg(*dm, "wz_catg", false);
    }
    TCatgCache& Cache() { return *dm->WzCatgCache; }
    // Gives the children as "id=name" texts. An unknown parent gives an empty list, just as a
    // category without children does.
    QStringList Children(const QString& parent) {
        const TCatgCacheItem* item = Cache().Get(parent);
        return item ? item->Childs : QStringList();
    }
    // Reads the table and not the cache, to show what was really written.
    QString StoredPath(int id) {
        return dm->GetFieldValue("wz_catg", "C_CATG_PATH", "I_CATG_ID=" + QString::number(id)).toString();
    }
};

TEST_F(LookupsCategory, LoadBuildsNodesChildListsAndStoresMissingPaths) {
    // The key -1 stands above the tree and holds the top categories; it is no category itself.
    EXPECT_EQ(Children("-1"), QStringList({"1=Tools"}));
    EXPECT_EQ(Children("1"), QStringList({"5=Hand", "7=Power"}));
    EXPECT_EQ(Children("5"), QStringList({"9=Saws", "10=Files"}));
    ASSERT_NE(getCatg(Cache(), "9"), nullptr);
    EXPECT_EQ(getCatg(Cache(), "9")->FPath, "/1/5/9/");
    EXPECT_EQ(getCatg(Cache(), "1")->FPath, "/1/");
    EXPECT_EQ(StoredPath(1), "/1/");
    EXPECT_EQ(StoredPath(5), "/1/5/");
    // The path is built through every level: 12 lies under 9, 9 under 5 and 5 under 1.
    EXPECT_EQ(StoredPath(12), "/1/5/9/12/");
}

TEST_F(LookupsCategory, PathFunctionsWalkTheTree) {
    // Descendants come branch by branch with the starting code first: below 5, the walk goes to 9
    // and its child 12 before it reaches 10. The code -1 has neither parents nor title, but
    // everything lies below it.
    struct Case {
        QString code, parents, title, childs;
    } cases[] = {
        {"12", "1,5,9,12", "Tools - Hand - Saws - Fine", "12"},
        {"5", "1,5", "Tools - Hand", "5,9,12,10"},
        {"1", "1", "Tools", "1,5,9,12,10,7"},
        {"-1", "", "", "-1,1,5,9,12,10,7"},
        {"", "", "", ""},
        {"99", "99", "", "99"},  // a stale node: the walk stops at once
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getCatgParents(Cache(), c.code), c.parents) << c.code.toStdString();
        EXPECT_EQ(getCatgTitl(Cache(), c.code), c.title) << c.code.toStdString();
        EXPECT_EQ(getCatgChilds(Cache(), c.code), c.childs) << c.code.toStdString();
    }
}

// Another workstation moves a category in the second of the newest category the cache file
// holds (its clock held there): the reload takes the move.
TEST_F(LookupsCategory, AMoveInTheSecondOfTheCacheFileReachesTheReload) {
    LoadCatg(*dm, "wz_catg", true);  // the file now holds the stored paths
    const QString newest = db.scalar("select unix_timestamp(max(modi_time)) from wz_catg").value_or(QString());
    ASSERT_FALSE(newest.isEmpty());
    tarvik::mysql::TMyConnection other;
    other.Open(ParamsFor(db.name()));
    // Freezes the clock of this connection, so the update stamps its row with the second that is
    // already the newest. A reload that asked just for later times would miss the move.
    other.ExecSQL("set timestamp=" + newest);
    other.ExecSQL("update wz_catg set I_CATG_PID=7,C_CATG_PATH='/1/7/12/' where I_CATG_ID=12");
    // Makes sure the newest time did not change; otherwise the reload could notice the move by its
    // time alone and the test would prove nothing.
    ASSERT_EQ(db.scalar("select unix_timestamp(max(modi_time)) from wz_catg").value_or(QString()), newest);
    LoadCatg(*dm, "wz_catg", true);
    ASSERT_NE(getCatg(Cache(), "12"), nullptr);
    EXPECT_EQ(getCatg(Cache(), "12")->FPid, "7");
    EXPECT_EQ(getCatg(Cache(), "12")->FPath, "/1/7/12/");
    EXPECT_EQ(Children("7"), QStringList({"12=Fine"}));
}

TEST_F(LookupsCategory, RenameMoveAndDeleteKeepTheCacheInStep) {
    // The parent stays the same, so the name changes in the list above while the path remains.
    updCatgInCache(Cache(), "1", "-1", "Gear");
    EXPECT_EQ(getCatg(Cache(), "1")->FPath, "/1/");
    EXPECT_EQ(Children("-1"), QStringList({"1=Gear"}));

    // A move takes the category out of the old parent's list, adds it to the end of the new one
    // and rebuilds its path, here from /1/5/9/ to /1/9/.
    updCatgInCache(Cache(), "9", "1", "Saws");
    EXPECT_EQ(Children("5"), QStringList({"10=Files"}));
    EXPECT_EQ(Children("1"), QStringList({"5=Hand", "7=Power", "9=Saws"}));
    EXPECT_EQ(getCatg(Cache(), "9")->FPath, "/1/9/");

    // Removes the category, its own child list and its entry under the parent. Its child 10 stays
    // in the cache, so deleting a whole branch takes one call per category.
    delCatgInCache(Cache(), "5");
    EXPECT_EQ(Children("1"), QStringList({"7=Power", "9=Saws"}));
    EXPECT_EQ(getCatg(Cache(), "5"), nullptr);
    EXPECT_EQ(Cache().Get("5"), nullptr);
    EXPECT_NE(getCatg(Cache(), "10"), nullptr);
}

TEST_F(LookupsCategory, AddChildStoresTheNewCategoryWithItsPath) {
    const QString id = AddChildCatg(*dm, "wz_catg", "5", "");
    EXPECT_EQ(StoredPath(id.toInt()), "/1/5/" + id + "/");
    EXPECT_EQ(dm->GetFieldValue("wz_catg", "I_CATG_PID", "I_CATG_ID=" + id).toInt(), 5);
    // A parent of -1 makes a top category, whose path holds its own id alone. The quotes in the
    // name must come back from the table unchanged.
    const QString top = AddChildCatg(*dm, "wz_catg", "-1", "New \"top\"");
    EXPECT_EQ(StoredPath(top.toInt()), "/" + top + "/");
    EXPECT_EQ(dm->GetFieldValue("wz_catg", "C_CATG_NAME", "I_CATG_ID=" + top).toString(), "New \"top\"");
    EXPECT_EQ(getCatg(Cache(), id), nullptr);  // the caller adds it
}

// An account set made by an older release may lack even the root of a tree.
TEST_F(LookupsCategory, EmptyTableGivesAnEmptyCache) {
    db.exec("delete from cust_catg");
    // The cache object is created even when there are no rows, so lookups answer with a null node
    // or an empty title.
    LoadCatg(*dm, "cust_catg", false);
    ASSERT_NE(dm->CustCatgCache, nullptr);
    EXPECT_TRUE(dm->CustCatgCache->IsEmpty());
    EXPECT_EQ(getCatg(*dm->CustCatgCache, "1"), nullptr);
    EXPECT_EQ(getCatgTitl(*dm->CustCatgCache, "1"), "");
}

TEST_F(LookupsCategory, BillsAndUnitsAreGroupedByExactPartNumber) {
    db.exec("insert into wz (PartNumber,Name) values ('A','a'),('B','b'),('C','c'),('a-1','x')");
    // The lines are stored out of order to show that the list follows NO: B with 1 comes before C
    // with 2.
    db.exec("insert into bom (PartNumber,NO,PartNumberList,Quantity) values ('A',2,'C',0.5),('A',1,'B',2),"
            "('a-1',1,'B',1)");
    db.exec("insert into uomtrans (PartNumber,ID,MainUOM,MainDescUOM,UOMDescribe,TransRate) values "
            "('A',2,1,0,'pcs',1),('A',1,0,1,'box',12)");
    // Has to be set before loading, because the cache holds quantities as finished text: with two
    // decimals, 0.5 becomes "0.50".
    FormatQtyFloat = 2;
    LoadBomCache(*dm, false);
    ASSERT_NE(dm->BomCache->Get("A"), nullptr);
    EXPECT_EQ(*dm->BomCache->Get("A"), QStringList({"B = 2.00", "C = 0.50"}));
    EXPECT_NE(dm->BomCache->Get("a-1"), nullptr);
    // Part numbers match by exact case, so a-1 is found above and A-1 is not.
    EXPECT_EQ(dm->BomCache->Get("A-1"), nullptr);
    LoadUomTrans(*dm, false);
    const TUomTransList* units = dm->UomTransCache->Get("A");
    ASSERT_NE(units, nullptr);
    ASSERT_EQ(units->size(), 2u);
    // Units follow their ID and not the order of storing, nor does the main unit come first: box
    // has ID 1, pcs has ID 2.
    EXPECT_EQ((*units)[0].UOMDescribe, "box");
    EXPECT_DOUBLE_EQ((*units)[0].TransRate, 12);
    EXPECT_EQ((*units)[1].MainUOM, 1);
}

} // namespace

// The root of a tree is added where the tree holds nothing, in the interface language, and
// nowhere else: a tree with categories of its own, or with its root renamed, keeps them.
TEST_F(LookupsCategory, AMissingRootIsAddedOnlyToAnEmptyTree) {
    struct Case {
        const char* table;
        const char* rows;  // what the tree holds before; "" for nothing
        bool added;
        const char* after;
    };
    // The last case has no category 1 at all. Its tree starts at 4, and that is enough for it to
    // be left alone.
    const Case cases[] = {
        {"cust_catg", "", true, "1|null|所有客户|/1/"},
        {"gfdw_catg", "", true, "1|null|所有供应商|/1/"},
        {"gfdw_catg", "(1,null,'Regions','/1/')", false, "1|null|Regions|/1/"},
        {"gfdw_catg", "(4,null,'East','/4/'),(6,4,'Coast','/4/6/')", false, "4|null|East|/4/,6|4|Coast|/4/6/"},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        db.exec("delete from " + table);
        if (*c.rows) db.exec("insert into " + table + " (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values " +
                             QString::fromUtf8(c.rows));
        EXPECT_EQ(AddMissingCatgRoot(dm->dmglobal, table), c.added) << c.table << " " << c.rows;
        // After the first call the tree holds something in every case, so a second call must add
        // nothing.
        EXPECT_FALSE(AddMissingCatgRoot(dm->dmglobal, table)) << c.table << " " << c.rows;
        // Joins the tree into one text, a row as id|parent|name|path. The null parent is spelled
        // out because concat_ws skips nulls and would drop that column.
        EXPECT_EQ(db.scalar("select group_concat(concat_ws('|',I_CATG_ID,ifnull(I_CATG_PID,'null'),C_CATG_NAME,"
                            "C_CATG_PATH) order by I_CATG_ID) from " + table)
                      .value_or(QString()),
                  QString::fromUtf8(c.after))
            << c.table << " " << c.rows;
    }
    db.exec("delete from wz_catg");
    // The root's name is taken from the language in force when the row is added, so the switch
    // must come before the call.
    SetLanguage("ENGLISH");
    AddMissingCatgRoots(dm->dmglobal);
    EXPECT_EQ(db.scalar("select concat(C_CATG_NAME,C_CATG_PATH) from wz_catg"), QString("All goods/1/"));
    EXPECT_FALSE(AddMissingCatgRoot(dm->dmglobal, "bm"));
}

} // namespace lookups_category_test
