// Automatic unpacking and packing on a bottle / carton / pallet chain, run by the stock-out and
// sales-delivery postings of a workstation whose posting runs on the data module's connection.

#include "OutboundTestSupport.h"

#include "datamodule/DM.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"

#include <barrier>
#include <thread>

namespace auto_unpack_test {

using namespace postingtest;

namespace {

// A bottle (BOT) comes 12 to a carton (CAR), a carton 10 to a pallet (PAL); a half carton
// (HLF) is a second kind of unit, 2 to a carton.
class AutoUnpackTest : public OutboundTest {
protected:
    std::unique_ptr<TDM> dm;
    RecUSER user = PostingOperator();
    std::unique_ptr<TPostingContext> ctx;

    void SetUp() override {
        OutboundTest::SetUp();
        db.exec("insert into wz (PartNumber,Name,ParentPartNumber,PackageQty) values ('BOT','Bottle','CAR',12),"
                "('CAR','Carton','PAL',10),('PAL','Pallet',NULL,0),('HLF','Half carton','CAR',2)");
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
        Deviation = 0.05;
        dm = std::make_unique<TDM>();
        dm->dmglobal.Open(ParamsFor(db.name()));
        DM = dm.get();
        CurrentUser = user;
        dm->LoadWarehouseRights();
        ctx = std::make_unique<TPostingContext>(TPostingContext{dm->dmglobal, user, {}, nullptr});
        ctx->DataModule = dm.get();
    }
    void TearDown() override {
        ctx.reset();
        DM = nullptr;
        dm.reset();
        OutboundTest::TearDown();
    }
    // Balances at A/P3 (moving average) at 1 a bottle.
    void Stock(double bot, double car, double pal, double hlf, const QString& pos = "P3") {
        SetBalance("BOT", "A", pos, bot, bot * 1);
        SetBalance("CAR", "A", pos, car, car * 12);
        SetBalance("PAL", "A", pos, pal, pal * 120);
        SetBalance("HLF", "A", pos, hlf, hlf * 6);
    }
    bool Post(TVoucherType type, const QString& no, QString& err) {
        TPosting posting(*ctx);
        return type == vtCKD ? posting.KeepingAccount_CKD(no, err) : posting.KeepingAccount_XSCKD(no, err);
    }
    // The generated stock-outs, then the generated stock-ins (numbered by the business day), each
    // "goods:quantity".
    QString Generated() {
        return Column("select concat(PartNumber,':',round(Quantity,2)) from ckd where VoucherNO like '2024%' order by VoucherNO,NO") + " => " +
               Column("select concat(PartNumber,':',round(Quantity,2)) from rkd order by VoucherNO");
    }
    QString Balances(const QString& pos = "P3") {
        return Column(QString("select concat(PartNumber,':',round(FinalQuantity,2)) from `202405` where WarehouseCode='A' and PositionCode='%1' and PartNumber in ('BOT','CAR','PAL','HLF') order by PartNumber").arg(pos));
    }
};

struct UnpackCase {
    const char* Name;
    double Bot, Car, Pal, Hlf;
    const char* Part;
    double Quantity;
    const char* Generated;
    const char* Balances;  // after the stock-out
};

class AutoUnpackCases : public AutoUnpackTest, public ::testing::WithParamInterface<UnpackCase> {};

TEST_P(AutoUnpackCases, StockOutCoversItsShortageFromOtherPackageLevels) {
    const auto& c = GetParam();
    Stock(c.Bot, c.Car, c.Pal, c.Hlf);
    AddCkd("C1", {{c.Part, "A", "P3", c.Quantity, 0}});
    QString err;
    ASSERT_TRUE(Post(vtCKD, "C1", err)) << err.toStdString();
    EXPECT_EQ(Generated(), c.Generated);
    EXPECT_EQ(Balances(), c.Balances);
    EXPECT_EQ(Value("select count(*) from ckdhz where KeepingAccountDate is null") + "/" +
                  Value("select count(*) from rkdhz where KeepingAccountDate is null"),
              "0/0");
}

INSTANTIATE_TEST_SUITE_P(
    Chain, AutoUnpackCases,
    ::testing::Values(
        UnpackCase{"TwoCartonsBroken", 5, 2, 0, 0, "BOT", 20, "CAR:2.00 => BOT:24.00", "BOT:9.00,CAR:0.00,HLF:0.00,PAL:0.00"},
        UnpackCase{"OneCartonLeavesThreeShort", 5, 1, 0, 0, "BOT", 20, "CAR:1.00 => BOT:12.00", "BOT:-3.00,CAR:0.00,HLF:0.00,PAL:0.00"},
        UnpackCase{"PalletStraightIntoBottles", 0, 0, 1, 0, "BOT", 20, "PAL:1.00 => BOT:120.00", "BOT:100.00,CAR:0.00,HLF:0.00,PAL:0.00"},
        UnpackCase{"PalletLevelCountsWhatIsStillMissing", 0, 1, 5, 0, "BOT", 130, "CAR:1.00,PAL:1.00 => BOT:12.00,BOT:120.00",
                   "BOT:2.00,CAR:0.00,HLF:0.00,PAL:4.00"},
        UnpackCase{"ThirtyBottlesPackTwoCartons", 30, 0, 0, 0, "CAR", 2, "BOT:24.00 => CAR:2.00", "BOT:6.00,CAR:0.00,HLF:0.00,PAL:0.00"},
        UnpackCase{"TwentyFourBottlesPackOneCarton", 24, 0, 0, 0, "CAR", 2, "BOT:12.00 => CAR:1.00", "BOT:12.00,CAR:-1.00,HLF:0.00,PAL:0.00"},
        UnpackCase{"TwelveBottlesPackNothing", 12, 0, 0, 0, "CAR", 2, " => ", "BOT:12.00,CAR:-2.00,HLF:0.00,PAL:0.00"},
        UnpackCase{"SiblingKeepsItsOwnFactor", 0, 0, 0, 5, "CAR", 1, "HLF:2.00 => CAR:1.00", "BOT:0.00,CAR:0.00,HLF:3.00,PAL:0.00"},
        UnpackCase{"GrandchildrenPackAPallet", 130, 0, 0, 0, "PAL", 1, "BOT:120.00 => PAL:1.00", "BOT:10.00,CAR:0.00,HLF:0.00,PAL:0.00"},
        UnpackCase{"ZeroLine", 0, 2, 0, 0, "BOT", 0, " => ", "BOT:0.00,CAR:2.00,HLF:0.00,PAL:0.00"},
        UnpackCase{"NegativeLine", 0, 2, 0, 0, "BOT", -5, " => ", "BOT:5.00,CAR:2.00,HLF:0.00,PAL:0.00"},
        UnpackCase{"GoodsWithoutPackages", 0, 2, 0, 0, "G1", 20, " => ", "BOT:0.00,CAR:2.00,HLF:0.00,PAL:0.00"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Two cartons from layers of 120 and 144: the bottles come in at 264 / 24 = 11 each.
TEST_F(AutoUnpackTest, UnpackedStockInTakesTheAverageCostOfWhatWasConsumed) {
    Stock(0, 1, 0, 0, "P0");
    AddOpening("CAR", "A", "P0", 1, 12);
    AddRkd("R1", {{"CAR", "A", "P0", 1, 14.4}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err)) << err.toStdString();
    AddCkd("C1", {{"BOT", "A", "P0", 20, 0}});
    ASSERT_TRUE(Post(vtCKD, "C1", err)) << err.toStdString();
    EXPECT_EQ(Column("select concat(round(Quantity,2),'|',round(UnitPrice,2),'|',round(Amount,2)) from rkd where VoucherNO<>'R1'"),
              "24.00|1.10|26.40");
    EXPECT_EQ(Column("select concat(round(Quantity,2),'|',round(UnitPrice,2),'|',round(Amount,2)) from ckd where VoucherNO='C1'"),
              "20.00|1.10|22.00");
    EXPECT_EQ(Balances("P0"), "BOT:4.00,CAR:0.00,HLF:0.00,PAL:0.00");
}

// A monthly-average position books the generated stock-out at its saved price, none.
TEST_F(AutoUnpackTest, ConversionAtAPositionKeepingSavedPricesIsBookedAtZeroCost) {
    Stock(5, 2, 0, 0, "P2");
    AddCkd("C1", {{"BOT", "A", "P2", 20, 1}});
    QString err;
    ASSERT_TRUE(Post(vtCKD, "C1", err)) << err.toStdString();
    EXPECT_EQ(Column("select concat(round(Quantity,2),'|',round(UnitPrice,2),'|',round(Amount,2)) from rkd"), "24.00|0.00|0.00");
    EXPECT_EQ(Value("select round(TotalAmount,2) from ckdhz where VoucherNO like '2024%'"), "0.00");
    EXPECT_EQ(Balances("P2"), "BOT:9.00,CAR:0.00,HLF:0.00,PAL:0.00");
}

TEST_F(AutoUnpackTest, SalesDeliveryUnpacksToo) {
    Stock(5, 2, 0, 0);
    AddXsd("X1", {{"BOT", "A", "P3", 20, 3}});
    QString err;
    ASSERT_TRUE(Post(vtXSCKD, "X1", err)) << err.toStdString();
    EXPECT_EQ(Generated(), "CAR:2.00 => BOT:24.00");
    EXPECT_EQ(Balances(), "BOT:9.00,CAR:0.00,HLF:0.00,PAL:0.00");
}

TEST_F(AutoUnpackTest, PostedStockOutPostedAgainConvertsNothing) {
    Stock(5, 2, 0, 0);
    AddCkd("C1", {{"BOT", "A", "P3", 20, 0}});
    db.exec("update ckdhz set KeepingAccountDate='2024-05-15 09:00:00' where VoucherNO='C1'");
    QString err;
    EXPECT_FALSE(Post(vtCKD, "C1", err));
    EXPECT_EQ(err, VoucherMsg("C1", "VoucherKeepedAccount"));
    EXPECT_EQ(Generated(), " => ");
    EXPECT_EQ(Balances(), "BOT:5.00,CAR:2.00,HLF:0.00,PAL:0.00");
}

// The conversion happened inside the posting; the refusal takes it back with everything else.
TEST_F(AutoUnpackTest, PostingRefusedLaterLeavesNoConversion) {
    user.No_INV = 1;
    Stock(5, 1, 0, 0);
    AddCkd("C1", {{"BOT", "A", "P3", 20, 0}});
    QString err;
    EXPECT_FALSE(Post(vtCKD, "C1", err));
    const QString CR = "\r";
    EXPECT_EQ(err, FormatLang("KAAbnormalNO_INV", {CR, "A", "P3", CR, "BOT", "17.00", CR, "C1", 1, "20.00", CR}));
    EXPECT_EQ(Generated(), " => ");
    EXPECT_EQ(Balances(), "BOT:5.00,CAR:1.00,HLF:0.00,PAL:0.00");
    EXPECT_EQ(Value("select count(*) from ckdhz where KeepingAccountDate is not null"), "0");
}

// An operator who may not post stock-ins: the generated stock-out was already posted when the
// stock-in was refused; the conversion is undone to its savepoint and the stock-out goes on.
TEST_F(AutoUnpackTest, FailedConversionIsUndoneAndThePostingGoesOn) {
    user.KeepingAccountsOfInBill = 0;
    Stock(5, 2, 0, 0);
    AddCkd("C1", {{"BOT", "A", "P3", 20, 0}});
    QString err;
    ASSERT_TRUE(Post(vtCKD, "C1", err)) << err.toStdString();
    EXPECT_EQ(Generated(), " => ");
    EXPECT_EQ(Value("select count(*) from ckdhz"), "1");
    EXPECT_EQ(Balances(), "BOT:-15.00,CAR:2.00,HLF:0.00,PAL:0.00");
}

// The carton level converts; the pallet is blocked, so its stock-out cannot be saved: the
// carton conversion stays, the pallet's is undone.
TEST_F(AutoUnpackTest, ConversionsBeforeAFailedOneStay) {
    db.exec("update wz set block=1 where PartNumber='PAL'");
    Stock(0, 1, 5, 0);
    AddCkd("C1", {{"BOT", "A", "P3", 130, 0}});
    QString err;
    ASSERT_TRUE(Post(vtCKD, "C1", err)) << err.toStdString();
    EXPECT_EQ(Generated(), "CAR:1.00 => BOT:12.00");
    EXPECT_EQ(Balances(), "BOT:-118.00,CAR:0.00,HLF:0.00,PAL:5.00");
}

// One carton, two workstations: one breaks it for its bottles while the other issues the
// carton itself. Whoever comes second finds no carton, and the carton is used once.
TEST_F(AutoUnpackTest, CartonBrokenOnOneWorkstationIsNotIssuedOnAnother) {
    user.No_INV = 1;
    Stock(0, 1, 0, 0);
    AddCkd("C1", {{"BOT", "A", "P3", 10, 0}});
    AddCkd("C2", {{"CAR", "A", "P3", 1, 0}});
    TWorkstation other(db.name());
    other.User.No_INV = 1;
    std::barrier start(2);
    bool ok[2] = {};
    QString err[2];
    std::thread unpacking([&] {
        start.arrive_and_wait();
        ok[0] = Post(vtCKD, "C1", err[0]);
    });
    std::thread issuing([&] {
        TPosting posting = other.Posting();
        start.arrive_and_wait();
        ok[1] = posting.KeepingAccount_CKD("C2", err[1]);
    });
    unpacking.join();
    issuing.join();
    ASSERT_NE(ok[0], ok[1]) << err[0].toStdString() << " / " << err[1].toStdString();
    EXPECT_EQ(Balances(), ok[0] ? "BOT:2.00,CAR:0.00,HLF:0.00,PAL:0.00" : "BOT:0.00,CAR:0.00,HLF:0.00,PAL:0.00");
    EXPECT_EQ(Generated(), ok[0] ? "CAR:1.00 => BOT:12.00" : " => ");
}

// A transfer unpacks at its source (moving average W1/P1): bottles BT, 6 to a box BX, 4 boxes
// to a carton CT; 2 bottles worth 1.00, 1 box worth 3.60 and 2 cartons worth 12.00 each in
// stock; 20 bottles go to W1/A. The box gives 6 bottles at 0.60, one carton 24 at 0.50: the
// source then holds 32 bottles worth 16.60 and moves 20 of them at 0.51875.
TEST_F(AutoUnpackTest, TransferUnpacksAtItsSource) {
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Depot');"
            "insert into hw (WarehouseCode,PositionCode,PriceMode) values ('W1','P1',3),('W1','A',3);"
            "insert into wz (PartNumber,Name,ParentPartNumber,PackageQty) values ('BT','Bottle','BX',6),"
            "('BX','Box','CT',4),('CT','Carton',NULL,0);"
            "insert into dhdhz (VoucherNO,TransferDate) values ('T1','2024-05-15');"
            "insert into dhd (VoucherNO,NO,PartNumber,Quantity,SourceWarehouse,SourcePosition,TargetWarehouse,TargetPosition) "
            "values ('T1',1,'BT',20,'W1','P1','W1','A')");
    SetBalance("BT", "W1", "P1", 2, 1);
    SetBalance("BX", "W1", "P1", 1, 3.6);
    SetBalance("CT", "W1", "P1", 2, 24);
    QString err;
    ASSERT_TRUE(TPosting(*ctx).KeepingAccount_DHD("T1", err)) << err.toStdString();
    EXPECT_EQ(Generated(), "BX:1.00,CT:1.00 => BT:6.00,BT:24.00");
    EXPECT_EQ(Column("select concat(round(UnitPrice,2),'|',round(Amount,2)) from rkd order by VoucherNO"), "0.60|3.60,0.50|12.00");
    const auto month = [&](const QString& part, const QString& pos) {
        return Value(QString("select concat(round(UnitPrice,5),'|',round(FinalQuantity,2),'|',round(FinalAmount,3)) from `202405` "
                             "where PartNumber='%1' and WarehouseCode='W1' and PositionCode='%2'").arg(part, pos));
    };
    EXPECT_EQ(month("BT", "P1"), "0.51875|12.00|6.225");
    EXPECT_EQ(month("BT", "A"), "0.51875|20.00|10.375");
    EXPECT_EQ(month("CT", "P1"), "12.00000|1.00|12.000");
    EXPECT_EQ(month("BX", "P1"), "3.60000|0.00|0.000");
    EXPECT_EQ(Value("select concat(round(UnitPrice,5),'|',round(Amount,3)) from dhd where VoucherNO='T1'"), "0.51875|10.375");
    EXPECT_EQ(Value("select count(*) from ckdhz where KeepingAccountDate is null") + "/" +
                  Value("select count(*) from rkdhz where KeepingAccountDate is null"),
              "0/0");
}

// A conversion that cannot be posted ends the transfer: nothing of either remains.
TEST_F(AutoUnpackTest, TransferWhoseUnpackingFailsLeavesNothing) {
    user.KeepingAccountsOfInBill = 0;
    Stock(5, 2, 0, 0);
    db.exec("insert into dhdhz (VoucherNO,TransferDate) values ('T1','2024-05-15');"
            "insert into dhd (VoucherNO,NO,PartNumber,Quantity,SourceWarehouse,SourcePosition,TargetWarehouse,TargetPosition) "
            "values ('T1',1,'BOT',20,'A','P3','B','P3')");
    QString err;
    EXPECT_FALSE(TPosting(*ctx).KeepingAccount_DHD("T1", err));
    EXPECT_EQ(err, GetLangString("NoRightPlsContactAdmin"));
    EXPECT_EQ(Generated(), " => ");
    EXPECT_EQ(Balances(), "BOT:5.00,CAR:2.00,HLF:0.00,PAL:0.00");
    EXPECT_EQ(Value("select ifnull(KeepingAccountDate,'-') from dhdhz where VoucherNO='T1'"), "-");
}

}  // namespace

} // namespace auto_unpack_test
