/*
 * Checks the stock figures: posted balances, real stock including unposted documents, open order
 * quantities, lots drawn and the proposed warehouse place. The tests open the books by adding a
 * period and its monthly balance table, then add documents, orders or lots and compare the sums
 * with figures worked out by hand. Several tests run the same lookup for an operator with recorded
 * rights, which have to be inserted first and then loaded into dm. ShowQOH and bAutoMatchWhse are
 * globals, so the tests that change them set them back at the end.
 */
#include "tests/datamodule/DMTestSupport.h"

#include "datamodule/DMErrors.h"
#include "datamodule/DMStockFigures.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "platform/mysql/MyError.h"

namespace lookups_stock_figures_test {

using namespace dmtest;

namespace {

// Provides goods with different pick modes, one of them with a quote in its code, and two
// warehouses with three positions between them. The books stay closed until a test calls
// OpenBooks, because some tests check the figures before that.
class LookupsStockFigures : public DMTest {
protected:
    void SetUp() override {
        DMTest::SetUp();
        db.exec("insert into wz (PartNumber,Name,Unit,PickMode) values ('P1','Bolt','pcs',0),('L1','Lot','pcs',1),"
                "('L2','New','pcs',2),('Q''1','Quote','pcs',0)");
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('A','North'),('B','South')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('A','01','Front'),"
                "('A','02','Back'),('B','01','Dock')");
    }
    // Opens the books for May 2024 with the month's balances.
    void OpenBooks(const QString& rows) {
        // The period row and the table belong together: the lookups called with an empty table
        // name take the balance table of this period, 202405. The name consists of digits only, so
        // MySQL accepts it only in backticks.
        db.exec("insert into pdate (System_Year,System_Month) values (2024,5)");
        db.exec("create table `202405` (PartNumber varchar(13) not null, WarehouseCode char(2) not null, "
                "PositionCode char(3) not null, UnitPrice decimal(48,8) default 0, FinalQuantity decimal(48,8) "
                "default 0, FinalAmount decimal(48,8) default 0, primary key (PartNumber,WarehouseCode,PositionCode))");
        // The rows arrive as ready SQL value lists; with an empty text the books are open but hold
        // no balances.
        if (!rows.isEmpty())
            db.exec("insert into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) "
                    "values " + rows);
    }
    // Adds one voucher as a header row and its line rows. A NULL KeepingAccountDate marks it as
    // unposted, which decides whether the real stock counts it. The argument for the lines holds
    // the table name together with its column list, since the transfer table names its places
    // differently.
    void Document(const QString& header, const QString& lines, const QString& no, bool posted, const QString& values) {
        db.exec(QString("insert into %1 (VoucherNO,KeepingAccountDate) values ('%2',%3)")
                    .arg(header, no, posted ? "'2024-05-02'" : "NULL"));
        db.exec(QString("insert into %1 values %2").arg(lines, values));
    }
};

TEST_F(LookupsStockFigures, PostedBalanceAtAPlaceAWarehouseOrEverywhere) {
    RecRemain r;
    EXPECT_FALSE(GetQOH(*dm, r, "P1", "A", "01", ""));  // books not opened
    OpenBooks("('P1','A','01',2,10,20),('P1','A','02',2,5,10),('P1','B','01',2,1,2)");
    struct Case {
        QString part, warehouse, position;
        bool found;
        double quantity, amount;
    } cases[] = {
        {"P1", "A", "01", true, 10, 20}, {"P1", "A", "", true, 15, 30}, {"P1", "", "", true, 16, 32},
        {"P1", "", "02", true, 16, 32},  {" ", "A", "01", false, 0, 0}, {"P2", "A", "01", false, 0, 0},
        {"Q'1", "A", "", false, 0, 0},
    };
    // Without a warehouse the position is ignored: "02" alone gives 10 + 5 + 1 = 16, the sum of
    // all places, not the 5 at A/02. The record is reused from case to case, so the zeros expected
    // for goods not found prove that the lookup clears the earlier figures.
    for (const Case& c : cases) {
        EXPECT_EQ(GetQOH(*dm, r, c.part, c.warehouse, c.position, ""), c.found) << c.part.toStdString();
        EXPECT_DOUBLE_EQ(r.RemainingQuantity, c.quantity);
        EXPECT_DOUBLE_EQ(r.RemainingAmount, c.amount);
    }
    // This form returns the record and is given the balance table by name.
    EXPECT_DOUBLE_EQ(GetQOH(*dm, "P1", "A", "01", "202405").RemainingUnitPrice, 2);
}

TEST_F(LookupsStockFigures, PostingsFormReportsDatabaseErrorsTheEditorsFormShowsZero) {
    OpenBooks("('P1','A','01',2,10,20)");
    RecRemain r;
    // Both forms read a table that does not exist. The first passes the database error on, so a
    // posting cannot mistake it for zero stock, while the second answers false.
    EXPECT_THROW(GetQOHOrRaise(dm->dmglobal, r, "P1", "A", "01", "no_such_table"), tarvik::mysql::EMyError);
    EXPECT_FALSE(GetQOH(*dm, r, "P1", "A", "01", "no_such_table"));
    EXPECT_TRUE(GetQOHOrRaise(dm->dmglobal, r, "P1", "A", "01", ""));
    EXPECT_DOUBLE_EQ(r.RemainingQuantity, 10);

    // A balance row locked by another workstation's posting: the lock-wait time-out is an
    // error, never "no stock".
    tarvik::mysql::TMyConnection other;
    // A second connection is needed because a transaction does not block on its own row locks.
    other.Open(ParamsFor(db.name()));
    other.StartTransaction();
    other.ExecSQL("select * from `202405` where PartNumber='P1' for update");
    // Cuts the lock wait to one second so that the test does not sit through the server's usual
    // time-out.
    dm->dmglobal.ExecSQL("set session innodb_lock_wait_timeout=1");
    dm->dmglobal.StartTransaction();
    // The last argument asks for a locking read; a plain InnoDB read would not wait for the other
    // transaction and would return the balance.
    EXPECT_THROW(GetQOHOrRaise(dm->dmglobal, r, "P1", "A", "01", "", true), tarvik::mysql::EMyError);
    dm->dmglobal.Rollback();
    other.Rollback();
}

TEST_F(LookupsStockFigures, PreloadedBalancesSumOrSeekAndAppend) {
    TDM::TClientDataSet qoh;
    qoh.SetFieldDefs({{"PartNumber", tarvik::data::TFieldType::String, 13},
                      {"WarehouseCode", tarvik::data::TFieldType::String, 2},
                      {"PositionCode", tarvik::data::TFieldType::String, 3},
                      {"UnitPrice", tarvik::data::TFieldType::Float, 0},
                      {"FinalQuantity", tarvik::data::TFieldType::Float, 0},
                      {"FinalAmount", tarvik::data::TFieldType::Float, 0}});
    qoh.CreateDataSet();
    // The third row differs from P1 only in letter case, and it must stay out of the sum below.
    qoh.LoadRows({{"P1", "A", "01", 2.0, 10.0, 20.0}, {"P1", "B", "01", 3.0, 4.0, 12.0}, {"p1", "A", "02", 1.0, 1.0, 1.0}});
    // The seek below passes warehouse, position and part in the order of this index, so the index
    // has to be active before the call.
    qoh.AddIndex("Place", "WarehouseCode;PositionCode;PartNumber");
    qoh.SetIndexName("Place");
    // Sums P1 over its places: 10 + 4 = 14 and 20 + 12 = 32. The unit price stays 0, as the two
    // places have different prices, and the data set is left at its end.
    const RecRemain sum = GetQOH(qoh, "P1");
    EXPECT_DOUBLE_EQ(sum.RemainingQuantity, 14);
    EXPECT_DOUBLE_EQ(sum.RemainingAmount, 32);
    EXPECT_DOUBLE_EQ(sum.RemainingUnitPrice, 0);
    EXPECT_TRUE(qoh.Eof());
    RecRemain row;
    GetQOH(qoh, "B", "01", "P1", row);
    EXPECT_DOUBLE_EQ(row.RemainingUnitPrice, 3);
    // No row exists for B/02, so the call starts a new one with the place filled in and leaves it
    // in insert state. The zero quantity also shows that the figures of the previous seek are gone
    // from the record.
    GetQOH(qoh, "B", "02", "P1", row);
    EXPECT_DOUBLE_EQ(row.RemainingQuantity, 0);
    EXPECT_EQ(qoh.State(), tarvik::data::TDataSetState::Insert);
    EXPECT_EQ(qoh.FieldByName("PositionCode").AsString(), "02");
}

TEST_F(LookupsStockFigures, RealFigureCountsUnpostedDocuments) {
    // This opening stock of 7 is the whole figure until a period exists; afterwards the monthly
    // balance takes its place, and adding both would count it twice.
    db.exec("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity) values ('P1','A','01',7)");
    // Before the books are opened the opening stock counts.
    EXPECT_DOUBLE_EQ(GetRealQOH(*dm, "P1", "A", "01"), 7);
    OpenBooks("('P1','A','01',2,10,20),('P1','B','01',2,1,2)");
    // Goods received under pur_in and rkd add to the stock, those under xsd and ckd reduce it, and
    // a dhd transfer takes from the source and adds to the target. The 100 of PI2 must not appear,
    // because a posted document is taken to be in the balance already.
    Document("pur_inhz", "pur_in (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity)", "PI1", false,
             "('PI1',1,'P1','A','01',3)");
    Document("pur_inhz", "pur_in (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity)", "PI2", true,
             "('PI2',1,'P1','A','01',100)");
    Document("xsdhz", "xsd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity)", "SD1", false,
             "('SD1',1,'P1','A','01',2)");
    Document("rkdhz", "rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity)", "RK1", false,
             "('RK1',1,'P1','A','02',4)");
    Document("ckdhz", "ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity)", "CK1", false,
             "('CK1',1,'P1','A','01',1)");
    Document("dhdhz", "dhd (VoucherNO,NO,PartNumber,SourceWarehouse,SourcePosition,TargetWarehouse,TargetPosition,Quantity)",
             "DH1", false, "('DH1',1,'P1','A','01','B','01',5)");
    struct Case {
        QString warehouse, position;
        double figure;
    } cases[] = {
        {"A", "01", 10 + 3 - 2 - 1 - 5},  // the opening stock no longer counts
        {"A", "02", 4},
        {"A", "", 10 + 3 - 2 + 4 - 1 - 5},
        {"B", "01", 1 + 5},
        {"", "", 11 + 3 - 2 + 4 - 1},  // the transfer cancels out
    };
    // For A/01 this gives 10 + 3 - 2 - 1 - 5 = 5, and B/01 gets the transferred 5 on top of its 1.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GetRealQOH(*dm, "P1", c.warehouse, c.position), c.figure)
            << c.warehouse.toStdString() << "/" << c.position.toStdString();

    // ShowQOH selects what a document line shows: 0 gives no figure, 1 the posted balance of 10,
    // and 2 the real stock of 5.
    ShowQOH = 0;
    EXPECT_DOUBLE_EQ(GetDocQOH(*dm, "P1", "A", "01", ""), 0);
    ShowQOH = 1;
    EXPECT_DOUBLE_EQ(GetDocQOH(*dm, "P1", "A", "01", ""), 10);
    ShowQOH = 2;
    EXPECT_DOUBLE_EQ(GetDocQOH(*dm, "P1", "A", "01", ""), 5);
    ShowQOH = 1;
}

// The line's stock of an operator limited to warehouse A: the figure of A's place, nothing of
// B, and without a warehouse (a document whose head has none yet, a line without its own) A's
// stock at every position, a position given alone included; posted and real alike. For an
// operator who reads every warehouse the figures are those of every warehouse, as before.
TEST_F(LookupsStockFigures, TheLinesStockIsThatOfTheWarehousesTheOperatorMayRead) {
    OpenBooks("('P1','A','01',2,10,20),('P1','A','02',2,5,10),('P1','B','01',2,100,200)");
    Document("pur_inhz", "pur_in (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity)", "PI1", false,
             "('PI1',1,'P1','A','02',3)");
    Document("xsdhz", "xsd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity)", "SD1", false,
             "('SD1',1,'P1','B','01',7)");
    // The transfer of 20 from B to A tells the two kinds of operator apart: over both warehouses
    // it cancels out, but one who reads only A sees just the arriving half. His total is 15 + 3 +
    // 20 = 38, against 115 + 3 - 7 = 111 for both.
    Document("dhdhz", "dhd (VoucherNO,NO,PartNumber,SourceWarehouse,SourcePosition,TargetWarehouse,TargetPosition,Quantity)",
             "DH1", false, "('DH1',1,'P1','B','01','A','01',20)");
    struct Case {
        QString warehouse, position;
        double posted, real;            // every warehouse readable
        double postedOfA, realOfA;      // warehouse A only
    } cases[] = {
        {"A", "01", 10, 10 + 20, 10, 10 + 20},
        {"A", "02", 5, 5 + 3, 5, 5 + 3},
        {"A", "", 15, 15 + 3 + 20, 15, 15 + 3 + 20},
        {"B", "01", 100, 100 - 7 - 20, 0, 0},
        {"B", "", 100, 100 - 7 - 20, 0, 0},
        {"", "", 115, 115 + 3 - 7, 15, 15 + 3 + 20},
        {"", "01", 115, 115 + 3 - 7, 15, 15 + 3 + 20},
        {"", "02", 115, 115 + 3 - 7, 15, 15 + 3 + 20},
    };
    // Runs the same table for either operator. The real figure is read in two ways, through
    // GetDocQOH with ShowQOH at 2 and through GetReadableRealQOH, and both must agree.
    const auto check = [&](bool AOfA) {
        for (const Case& c : cases) {
            SCOPED_TRACE((c.warehouse + "/" + c.position + (AOfA ? " of A" : " of all")).toStdString());
            ShowQOH = 1;
            EXPECT_DOUBLE_EQ(GetDocQOH(*dm, "P1", c.warehouse, c.position, ""), AOfA ? c.postedOfA : c.posted);
            ShowQOH = 2;
            EXPECT_DOUBLE_EQ(GetDocQOH(*dm, "P1", c.warehouse, c.position, ""), AOfA ? c.realOfA : c.real);
            EXPECT_DOUBLE_EQ(GetReadableRealQOH(*dm, "P1", c.warehouse, c.position), AOfA ? c.realOfA : c.real);
        }
    };
    check(false);
    // The first pass ran without recorded rights, where both warehouses count. From here the
    // operator has a row for A alone, and the rights must be loaded after that row is inserted to
    // take effect.
    CurrentUser.ID = 7;
    db.exec("insert into wr (ID,WarehouseCode,`read`,`write`) values (7,'A',1,1)");
    dm->LoadWarehouseRights();
    check(true);
    ShowQOH = 1;
}

TEST_F(LookupsStockFigures, OpenOrdersCountEveryOrderThatIsNotReversed) {
    // PO2 is reversed, so its 50 is left out and 4 + 1.5 = 5.5 remains. The sales order below has
    // a KeepingAccountDate and still counts, so posting does not close an order.
    db.exec("insert into purchaseorderhz (VoucherNO,`offset`) values ('PO1',0),('PO2',1),('PO3',0)");
    db.exec("insert into purchaseorder (VoucherNO,NO,PartNumber,RemainingQuantity) values ('PO1',1,'P1',4),"
            "('PO2',1,'P1',50),('PO3',1,'P1',1.5)");
    db.exec("insert into orderhz (VoucherNO,`offset`,KeepingAccountDate) values ('SO1',0,'2024-01-01')");
    db.exec("insert into `order` (VoucherNO,NO,PartNumber,RemainingQuantity) values ('SO1',1,'P1',3)");
    EXPECT_DOUBLE_EQ(GetQOPA(*dm, "P1"), 5.5);
    EXPECT_DOUBLE_EQ(GetQOPD(*dm, "P1"), 3);
    EXPECT_DOUBLE_EQ(GetQOPD(*dm, "P\"1"), 0);
}

// The open quantities shown to an operator limited to department D1 count only the orders he
// may read: those of D1's buyers (or of D1) and those naming no one.
TEST_F(LookupsStockFigures, OpenOrdersCountOnlyTheOrdersTheOperatorMayRead) {
    db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Sales'),('D2','Works')");
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1'),('E2','Bob','D2')");
    db.exec("insert into purchaseorderhz (VoucherNO,`offset`,PODepartment,REPS) values ('PO1',0,'D1','E1'),"
            "('PO2',0,'D2',NULL),('PO3',0,NULL,'E2'),('PO4',0,NULL,NULL)");
    // Each quantity fills its own decimal digit, so a sum shows which orders went into it: 4321
    // means all four, 4001 means PO1 and PO4.
    db.exec("insert into purchaseorder (VoucherNO,NO,PartNumber,RemainingQuantity) values ('PO1',1,'P1',1),"
            "('PO2',1,'P1',20),('PO3',1,'P1',300),('PO4',1,'P1',4000)");
    db.exec("insert into orderhz (VoucherNO,`offset`,REPS) values ('SO1',0,'E1'),('SO2',0,'E2'),('SO3',0,NULL)");
    db.exec("insert into `order` (VoucherNO,NO,PartNumber,RemainingQuantity) values ('SO1',1,'P1',1),"
            "('SO2',1,'P1',20),('SO3',1,'P1',300)");
    EXPECT_DOUBLE_EQ(GetQOPA(*dm, "P1"), 4321);
    EXPECT_DOUBLE_EQ(GetQOPD(*dm, "P1"), 321);
    CurrentUser.ID = 7;
    db.exec("insert into br (ID,DepartmentNO,`read`,`write`) values (7,'D1',1,1)");
    dm->LoadDeptRights();
    // PO2 drops out by its department and PO3 by its buyer E2, who belongs to D2. PO4 names
    // neither and stays.
    EXPECT_DOUBLE_EQ(GetQOPA(*dm, "P1"), 4001);
    EXPECT_DOUBLE_EQ(GetQOPD(*dm, "P1"), 301);
    // Rights or orders that cannot be read are no sum of 0: the read refuses with the server's
    // error, which names the table.
    const struct {
        const char* Table;
        const char* Key;
    } cases[] = {{"br", "RightsReadFailed"}, {"purchaseorderhz", "OpenOrdersReadFailed"}, {"orderhz", "OpenOrdersReadFailed"}};
    for (const auto& c : cases) {
        const QString table = c.Table;
        SCOPED_TRACE(c.Table);
        // The message has a placeholder for the server's text, so only the part before it can be
        // compared. An empty part would make startsWith true for whatever was thrown, hence the
        // assertion.
        const QString refusal = GetLangString(c.Key).section("%s", 0, 0);
        ASSERT_FALSE(refusal.isEmpty());
        // Renaming the table makes the read fail on the server while keeping its rows for the
        // later checks.
        db.exec(QString("rename table %1 to %1_kept").arg(table));
        QString said;
        try {
            (void)(table == "orderhz" ? GetQOPD(*dm, "P1") : GetQOPA(*dm, "P1"));
            ADD_FAILURE() << "summed without its rows";
        } catch (const EReadRefused& e) {
            said = QString::fromUtf8(e.what());
        }
        // The table gets its name back before the message is checked, since the next case and the
        // final sum need it.
        db.exec(QString("rename table %1_kept to %1").arg(table));
        EXPECT_TRUE(said.startsWith(refusal)) << said.toStdString();
        // MySQL names a missing table as 'database.table', so the text must hold a dot, the table
        // name and the closing quote.
        EXPECT_TRUE(said.contains(QString(".%1'").arg(table))) << said.toStdString();
    }
    EXPECT_DOUBLE_EQ(GetQOPA(*dm, "P1"), 4001);
}

TEST_F(LookupsStockFigures, LotsDrawnByAnIssuedLine) {
    FormatQtyFloat = 2;
    // Lot 1 has nothing left in stock but must still be reported, because the issued line drew
    // from it.
    db.exec("insert into kcmx (id,LotNo,ProductionDate,PartNumber,WarehouseCode,PositionCode,Quantity) values "
            "(1,'L0512','2024-05-12','P1','A','01',0),(2,'L0401','2024-04-01','P1','A','01',3)");
    db.exec("insert into batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) values ('CK1',1,1,5,'Out'),"
            "('CK1',1,2,2,'Out'),('CK1',2,2,9,'Out'),('CK1',1,2,9,'Sale')");
    // The lot produced earlier comes first although its id is higher. Each entry ends with a
    // carriage return.
    EXPECT_EQ(GetBatchs(*dm, "CK1", "Out", 1), QString("L0401,2.00pcs,2.00pcs\rL0512,5.00pcs,5.00pcs\r"));
    TRecBatchs batchs;
    // Stops the test on a wrong count, because the next lines index the second lot.
    ASSERT_EQ(GetBatchs(*dm, "CK1", "Out", 1, batchs), 2);
    EXPECT_EQ(batchs[1].LotNO, "L0512");
    EXPECT_DOUBLE_EQ(batchs[1].Quantity, 5);
    EXPECT_TRUE(batchs[1].ProductionDate.startsWith("2024-05-12"));
    EXPECT_EQ(GetBatchs(*dm, "CK1\" or \"\"=\"", "Out", 1), QString());
}

TEST_F(LookupsStockFigures, WarehouseProposalByPickMode) {
    bAutoMatchWhse = true;
    QString w, p;
    // Before the books are opened: the first readable warehouse and its first position.
    EXPECT_TRUE(MatchWarehousePosition(*dm, "P1", w, p));
    EXPECT_EQ(w + "/" + p, "A/01");

    // P1 holds the most at B/01 with 20; within A, position 02 with 8 beats 01 with 3.
    OpenBooks("('P1','A','01',2,3,6),('P1','A','02',2,8,16),('P1','B','01',2,20,40)");
    // L1's lot of 2023 is the oldest by date but has quantity 0, so it must not be proposed.
    db.exec("insert into kcmx (PartNumber,WarehouseCode,PositionCode,StockingDate,Quantity) values "
            "('L1','B','01','2024-01-01',1),('L1','A','02','2024-02-01',1),('L1','A','01','2024-03-01',1),"
            "('L1','A','01','2023-01-01',0),"
            "('L2','B','01','2024-01-01',1),('L2','A','02','2024-02-01',1),('L2','A','01','2024-03-01',1)");
    struct Case {
        QString part, warehouse, position, proposal;
        bool result;
    } cases[] = {
        {"P1", "", "", "B/01", true},     // mode 0: the place holding the most
        {"P1", "A", "", "A/02", true},    // ... in the warehouse given
        {"L1", "", "", "B/01", true},     // mode 1: the oldest lot in stock
        {"L1", "A", "", "A/02", true},
        {"L2", "", "", "B/01", true},     // mode 2 without a warehouse: the oldest lot as well
        {"L2", "A", "", "A/01", true},    // ... with one: the newest lot there
        {"P9", "", "", "/", false},       // unknown goods
        {"P1", "A", "02", "A/02", false}, // both given: nothing changes
        {"P1", "Z", "", "Z/", false},     // a warehouse the operator may not write
    };
    for (const Case& c : cases) {
        // The call reads the given place from w and p and writes its proposal into them, so both
        // are set anew for each case.
        w = c.warehouse;
        p = c.position;
        EXPECT_EQ(MatchWarehousePosition(*dm, c.part, w, p), c.result) << c.part.toStdString();
        EXPECT_EQ(w + "/" + p, c.proposal) << c.part.toStdString() << " " << c.warehouse.toStdString();
    }
    // With matching switched off, even goods with stock get no proposal and the empty codes stay
    // empty.
    bAutoMatchWhse = false;
    w.clear();
    p.clear();
    EXPECT_FALSE(MatchWarehousePosition(*dm, "P1", w, p));
    EXPECT_TRUE(w.isEmpty());
    bAutoMatchWhse = true;
}

} // namespace

} // namespace lookups_stock_figures_test
