/*
 * Checks how the data module draws the next voucher number or code, finds a document's place in
 * entry order, and answers questions about posting, price mode and settings. A test stores rows
 * through the fixture's database, sets a numbering rule where it needs one, then compares what the
 * data module returns with worked values. The rule travels through stock.ini into global settings,
 * so the file has to be written and loaded before a number is drawn. Today's date comes from the
 * global BusinessDateTime, which the fixture holds at 5 March 2024.
 */
#include "tests/datamodule/DMTestSupport.h"

#include "datamodule/DMVoucherPlace.h"
#include "datamodule/LoadDBSettings.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/ConvertError.h"
#include "foundation/common/DBSettings.h"
#include "platform/mysql/MyError.h"

#include <QElapsedTimer>

#include <functional>

namespace dm_numbering_test {

using namespace dmtest;

namespace {

class DMNumbering : public DMTest {
protected:
    void SetUp() override {
        DMTest::SetUp();
        // Holds the business date still, so that numbers with a date in them begin with 20240305
        // whatever day the tests run.
        BusinessDateTime = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    }
    // Stores one header row per number, all with the same entry date. Backslashes are doubled
    // before quotes are escaped, otherwise the backslash put before a quote would itself be
    // doubled and the quote would end the SQL string. Both values go into one arg call, which does
    // not look for placeholders inside them, so a number such as A%107 arrives unchanged.
    void Documents(const QStringList& numbers, const QString& operatDate = "2024-03-05 09:00:00") {
        for (const QString& n : numbers)
            db.exec(QString("insert into rkdhz (VoucherNO, OperatDate) values ('%1','%2')")
                        .arg(QString(n).replace("\\", "\\\\").replace("'", "\\'"), operatDate));
    }
    // Appends a [format] section to stock.ini and reloads the settings. A second call in one test
    // would append a second section, so tests that change the rule put the saved file back first.
    // The later arg calls scan the text already filled in, so a prefix with % and a digit cannot
    // go through here; the test with prefix A%1 calls GetNewNO directly.
    void Rule(int mode, const QString& prefix, const QString& prefix1, int len, int len1, int len2) {
        dir.writeFile("stock.ini", dir.readFile("stock.ini") +
                                       QString("[format]\nAutoVoucherNO_RKD=%1\nAutoVoucherPrefix_RKD=%2\n"
                                               "AutoVoucherPrefix1_RKD=%3\nAutoVoucherSNLen_RKD=%4\n"
                                               "AutoVoucherSN1Len_RKD=%5\nAutoVoucherSN2Len_RKD=%6\n")
                                           .arg(mode)
                                           .arg(prefix, prefix1)
                                           .arg(len)
                                           .arg(len1)
                                           .arg(len2)
                                           .toUtf8());
        LoadLocalSettings();
    }
};

TEST_F(DMNumbering, DateAndSerial) {
    Rule(1, "", "", 4, 0, 0);
    EXPECT_EQ(dm->GetNewDJBH(vtRKD), "202403050001");
    // Of these, 202403050007 alone counts: 202403040099 belongs to the day before and 20240305007
    // has three serial digits where the rule asks for four. So the next serial is 7 + 1, padded to
    // 0008.
    Documents({"202403050007", "202403040099", "20240305007"});
    EXPECT_EQ(dm->GetNewDJBH(vtRKD), "202403050008");
    // The rule is still in force here, yet a second argument of 0 gives an empty string instead of
    // 202403050008.
    EXPECT_EQ(dm->GetNewDJBH(vtRKD, 0), "");
    EXPECT_EQ(dm->GetNewDJBH(vtQCKC, -1), "");
}

TEST_F(DMNumbering, PrefixAndSerialWithoutLength) {
    // Mode 3 takes its length from len1, not from the 4 in len. A length of 0 means no padding, so
    // the first number is PO1 and serials of different widths count together.
    Rule(3, "PO", "", 4, 0, 0);
    EXPECT_EQ(dm->GetNewDJBH(vtRKD), "PO1");
    // The highest serial is found by value: 12 beats 7, although PO7 sorts after PO12 as text. POX
    // has no digits after the prefix and is passed over.
    Documents({"PO7", "PO12", "POX"});
    EXPECT_EQ(dm->GetNewDJBH(vtRKD), "PO13");
}

TEST_F(DMNumbering, PrefixDateAndSerial) {
    // Mode 4 puts prefix1 before the date and takes the serial length from len2. With three digits
    // asked for, the 99 in I2024030599 is too short to count, so 009 leads to 010.
    Rule(4, "", "I", 4, 0, 3);
    Documents({"I20240305009", "I2024030599"});
    EXPECT_EQ(dm->GetNewDJBH(vtRKD), "I20240305010");
}

TEST_F(DMNumbering, TypedPrefixIsNeitherSqlNorAWildcard) {
    Rule(3, "A'\"%_", "", 4, 2, 0);
    // If % and _ worked as wildcards, A'"xy08 would match the prefix and push the next serial to
    // 09. Taken literally, the prefix matches the first number alone, and 07 gives 08.
    Documents({"A'\"%_07", "AXYZW09", "A'\"xy08"});
    EXPECT_EQ(dm->GetNewDJBH(vtRKD), "A'\"%_08");
    // The same stored 07 read without a length is the value 7, so the next number ends in a bare
    // 8.
    EXPECT_EQ(dm->GetNewNO("rkdhz", "VoucherNO", 0, "A'\"%_"), "A'\"%_8");
}

TEST_F(DMNumbering, PrefixLookingLikeAPlaceholderIsTakenAsWritten) {
    // After the prefix A%1, the first number leaves the serial 07 and the second leaves x9, which
    // is not a number. The third has another prefix, so its 09 must not raise the result.
    Documents({"A%107", "A%1x9", "B%109"});
    EXPECT_EQ(dm->GetNewNO("rkdhz", "VoucherNO", 2, "A%1"), "A%108");
    EXPECT_EQ(dm->GetNewNO("rkdhz", "VoucherNO", 0, "A%1"), "A%18");
}

// The second prefix is two characters to MySQL but three UTF-16 units in a QString, because its
// first character is a surrogate pair. A length measured on one side and used on the other would
// cut the serial at the wrong place.
TEST_F(DMNumbering, NonAsciiPrefixesCountInCharacters) {
    // Chinese prefixes take three bytes a character, the last one four (outside the BMP).
    const struct {
        const char* Prefix;
        const char* First;
        const char* Second;
    } cases[] = {{"入库", "入库0001", "入库0002"}, {"\xF0\xA0\x80\x80库", "\xF0\xA0\x80\x80库0001", "\xF0\xA0\x80\x80库0002"}};
    const QByteArray settings = dir.readFile("stock.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Prefix);
        db.exec("delete from rkdhz");
        // Puts back the file as it was before the previous case, since Rule adds to whatever it
        // finds.
        dir.writeFile("stock.ini", settings);
        Rule(3, QString::fromUtf8(c.Prefix), "", 0, 4, 0);
        const QString first = dm->GetNewDJBH(vtRKD);
        EXPECT_EQ(first, QString::fromUtf8(c.First));
        Documents({first});
        EXPECT_EQ(dm->GetNewDJBH(vtRKD), QString::fromUtf8(c.Second));
        EXPECT_EQ(dm->GetNewNO("rkdhz", "VoucherNO", 0, QString::fromUtf8(c.Prefix)), QString::fromUtf8(c.Prefix) + "2");
    }
}

TEST_F(DMNumbering, LastNumberIncrementedTakesTheNewestWithTies) {
    Rule(2, "", "", 4, 0, 0);
    // This rule has no starting number of its own: with no document to follow, the result is
    // empty.
    EXPECT_EQ(dm->GetNewDJBH(vtRKD), "");
    Documents({"ABC-0098"}, "2024-03-04 09:00:00");
    // Two documents share the newest date, and the higher number wins although it was not stored
    // last. Raising 0099 carries into 0100 and keeps the four digits.
    Documents({"ABC-0099", "ABC-0097"}, "2024-03-05 09:00:00");
    EXPECT_EQ(dm->GetNewDJBH(vtRKD), "ABC-0100");
}

// A run of numbers drawn at once is the run drawn one by one, each document stored before the
// next is drawn: serials that grow, one that outgrows its length (drawn again and again), a
// column too narrow for the serial. The newest-number rule gives its first number only.
TEST_F(DMNumbering, NumbersDrawnAtOnceAreTheNumbersDrawnOneByOne) {
    // In the third case P9 is followed by P10, whose serial has two digits where the rule asks for
    // one. Once stored, P10 does not count, P9 stays the highest and P10 is drawn again. The last
    // case does the same after 999, with 1000 repeating.
    const struct {
        int Mode;
        const char* Prefix;
        int Len;
        const char* Stored;
        QStringList Drawn;
    } cases[] = {
        {1, "", 4, "202403050007", {"202403050008", "202403050009", "202403050010", "202403050011"}},
        {3, "PO", 0, "PO12", {"PO13", "PO14", "PO15", "PO16"}},
        {3, "P", 1, "P7", {"P8", "P9", "P10", "P10"}},
        {3, "", 2, "97", {"98", "99", "100", "100"}},
        {4, "I", 3, "I20240305998", {"I20240305999", "I202403051000", "I202403051000", "I202403051000"}},
    };
    const QByteArray settings = dir.readFile("stock.ini");
    // Draws and stores in turn, so that a draw sees the numbers before it. The insert ignores
    // errors because a serial that has outgrown its length comes up again, and a second P10 would
    // otherwise fail on a duplicate key.
    const auto oneByOne = [this](int count, const std::function<QString()>& draw, const QString& table,
                                 const QString& field) {
        QStringList drawn;
        for (int i = 0; i < count; ++i) {
            drawn << draw();
            db.exec(QString("insert ignore into %1 (%2) values ('%3')").arg(table, field, drawn.back()));
        }
        return drawn;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        db.exec("delete from rkdhz");
        dir.writeFile("stock.ini", settings);
        // Modes 3 and 4 read different prefix settings, and modes 1, 3 and 4 read different
        // lengths. The prefix therefore goes to the slot of its mode, and the length to all three.
        Rule(c.Mode, c.Mode == 3 ? c.Prefix : "", c.Mode == 4 ? c.Prefix : "", c.Len, c.Len, c.Len);
        Documents({c.Stored});
        // The run drawn at once has to come first: it stores nothing, while the loop below fills
        // the table and would move the starting serial.
        const QStringList atOnce = dm->GetNewDJBHs(vtRKD, 4);
        EXPECT_EQ(atOnce, c.Drawn);
        EXPECT_EQ(oneByOne(4, [this] { return dm->GetNewDJBH(vtRKD); }, "rkdhz", "VoucherNO"), atOnce);
    }
    // Five digits are asked for but the code comes out as 01. Stored in that form it is no
    // five-digit serial, so the next draw begins at 01 again.
    EXPECT_EQ(dm->GetNewNOs("kfm", "WarehouseCode", 5, "", 3), QStringList({"01", "01", "01"}));
    EXPECT_EQ(oneByOne(3, [this] { return dm->GetNewNO("kfm", "WarehouseCode", 5, ""); }, "kfm", "WarehouseCode"),
              QStringList({"01", "01", "01"}));

    db.exec("delete from rkdhz");
    dir.writeFile("stock.ini", settings);
    Rule(2, "", "", 4, 0, 0);
    Documents({"ABC-0099"});
    EXPECT_EQ(dm->GetNewDJBHs(vtRKD, 3), QStringList{"ABC-0100"});
    EXPECT_EQ(dm->GetNewDJBHs(vtRKD, 0), QStringList());
}

TEST_F(DMNumbering, RecordNumbersFollowEntryOrderWithTiesByNumber) {
    Documents({"B2", "B1"}, "2024-03-05 09:00:00");
    Documents({"A9"}, "2024-03-06 09:00:00");
    Documents({"Z0"}, "2024-03-01 09:00:00");
    QStringList order;
    // Record numbers start at 0. Z0 was stored last but has the earliest date, so it is record 0;
    // B1 comes before B2 by number, and record 4 lies past the end and gives an empty string.
    for (int i = 0; i < 5; ++i) order << dm->GetVoucherNOByRecordNO(i, vtRKD);
    EXPECT_EQ(order, QStringList({"Z0", "B1", "B2", "A9", ""}));
}

// Places read from either end of the entry order or from a place, one of them no longer stored
// ("B15", between B1 and B2): documents of one date by number, undated ones first. A read
// names the document found, its date ("null" when it has none) and "+" when another one lies
// beyond it the way the read went.
TEST_F(DMNumbering, PlacesInEntryOrderWithTiesByNumberAndUndatedFirst) {
    Documents({"B2", "B1"}, "2024-03-05 09:00:00");
    Documents({"A9"}, "2024-03-06 09:00:00");
    Documents({"Z0"}, "2024-03-01 09:00:00");
    Documents({"N\"1", "N2"});
    // Documents writes a date into every row, so the undated ones are made afterwards.
    db.exec("update rkdhz set OperatDate=null where VoucherNO like 'N%'");
    // A null date gives an empty date string with NoDate set, which keeps an undated place apart
    // from a dated one.
    const auto place = [](const char* no, const char* date) {
        return TVoucherPlace{no, date ? QString(date) : QString(), date == nullptr};
    };
    const std::optional<TVoucherPlace> none;
    const auto forward = TPlaceDirection::Forward, backward = TPlaceDirection::Backward;
    // The whole order is N"1, N2, Z0, B1, B2, A9. Skip counts documents passed over before the one
    // read: forward from the start, 5 reaches A9 with nothing beyond, and 6 finds nothing. From
    // B1, a Skip of 1 passes B2 and reads A9.
    const struct {
        TPlaceDirection Direction;
        std::optional<TVoucherPlace> From;
        int Skip;
        // Lets the read return the starting place itself when it is stored, so B1 gives B1. B15 is
        // not stored, and the read goes on to B2 as it would without the flag.
        bool Include;
        const char* Read;
    } cases[] = {
        {forward, none, 0, false, "N\"1 null +"},
        {forward, none, 4, false, "B2 2024-03-05 09:00:00 +"},
        {forward, none, 5, false, "A9 2024-03-06 09:00:00"},
        {forward, none, 6, false, "-"},
        {backward, none, 0, false, "A9 2024-03-06 09:00:00 +"},
        {backward, none, 5, false, "N\"1 null"},
        {forward, place("B1", "2024-03-05 09:00:00"), 0, false, "B2 2024-03-05 09:00:00 +"},
        {forward, place("B1", "2024-03-05 09:00:00"), 1, false, "A9 2024-03-06 09:00:00"},
        {forward, place("B2", "2024-03-05 09:00:00"), 0, false, "A9 2024-03-06 09:00:00"},
        {forward, place("A9", "2024-03-06 09:00:00"), 0, false, "-"},
        {backward, place("B2", "2024-03-05 09:00:00"), 0, false, "B1 2024-03-05 09:00:00 +"},
        {backward, place("B1", "2024-03-05 09:00:00"), 0, false, "Z0 2024-03-01 09:00:00 +"},
        {backward, place("Z0", "2024-03-01 09:00:00"), 0, false, "N2 null +"},
        {backward, place("N2", nullptr), 0, false, "N\"1 null"},
        {backward, place("N\"1", nullptr), 0, false, "-"},
        {forward, place("N\"1", nullptr), 0, false, "N2 null +"},
        {forward, place("N2", nullptr), 0, false, "Z0 2024-03-01 09:00:00 +"},
        {forward, place("B15", "2024-03-05 09:00:00"), 0, false, "B2 2024-03-05 09:00:00 +"},
        {backward, place("B15", "2024-03-05 09:00:00"), 0, false, "B1 2024-03-05 09:00:00 +"},
        {forward, place("B15", "2024-03-05 09:00:00"), 0, true, "B2 2024-03-05 09:00:00 +"},
        {forward, place("B1", "2024-03-05 09:00:00"), 0, true, "B1 2024-03-05 09:00:00 +"},
        {forward, place("A9", "2024-03-06 09:00:00"), 0, true, "A9 2024-03-06 09:00:00"},
    };
    int i = 0;
    for (const auto& c : cases) {
        const TVoucherPlaceRead read = ReadVoucherPlace(*dm, vtRKD, c.Direction, c.From, c.Skip, c.Include);
        QString text = "-";
        if (read.Found)
            text = read.Found->VoucherNO + ' ' + (read.Found->NoDate ? QString("null") : read.Found->OperatDate) +
                   (read.More ? " +" : "");
        EXPECT_EQ(text, QString(c.Read)) << "case " << i;
        ++i;
    }
    // With no documents left, a read finds nothing, whether it starts at an end or at a place that
    // was stored before.
    db.exec("delete from rkdhz");
    EXPECT_FALSE(ReadVoucherPlace(*dm, vtRKD, forward).Found);
    EXPECT_FALSE(ReadVoucherPlace(*dm, vtRKD, backward, place("B1", "2024-03-05 09:00:00")).Found);
}

TEST_F(DMNumbering, CodesOfFullWidth) {
    // A code counts when it has the full six characters and all are digits. That leaves 000007;
    // 12345 and 7 are too short and ABCDEF is no number.
    db.exec("insert into gfdw (SupplierNo) values ('12345'),('000007'),('ABCDEF'),('7')");
    EXPECT_EQ(dm->GetNewNO("gfdw", "SupplierNo", 6, ""), "000008");
    db.exec("delete from gfdw");
    EXPECT_EQ(dm->GetNewNO("gfdw", "SupplierNo", 6, ""), "000001");
    EXPECT_EQ(dm->GetNewNO("kfm", "WarehouseCode", 5, ""), "01");
}

// The last run of digits is raised by one and the text around it stays: A12B keeps its B, and
// 12-34 changes after the dash. Leading zeros hold the width, 999 grows to 1000, and a seed
// without digits gives an empty string.
TEST_F(DMNumbering, NextSerialOfASeed) {
    const std::pair<const char*, const char*> cases[] = {
        {"A12B", "A13B"}, {"12-34", "12-35"}, {"ABC", ""}, {"", ""}, {"X999", "X1000"}, {"ABC-0099", "ABC-0100"}};
    for (const auto& [seed, next] : cases) EXPECT_EQ(TDM::GetNewSN(seed), next) << seed;
    // The digits exceed a signed 64-bit integer, and the call throws instead of wrapping round to
    // a wrong number.
    EXPECT_THROW(TDM::GetNewSN("A99999999999999999999"), EConvertError);
}

TEST_F(DMNumbering, SmallestFreeSubCode) {
    db.exec("insert into kfm (WarehouseCode) values ('W\"'),('V');"
            "insert into hw (WarehouseCode, PositionCode) values ('W\"','001'),('W\"','002'),('W\"','004'),('V','003')");
    // The gap is filled before the end is extended: 001, 002 and 004 are taken, so 003 comes next,
    // not 005. The 003 under V belongs to another warehouse and does not block it.
    EXPECT_EQ(dm->GetNewSubNO("hw", "WarehouseCode", "PositionCode", "W\""), "003");
    EXPECT_EQ(dm->GetNewSubNO("hw", "WarehouseCode", "PositionCode", "X"), "001");
}

TEST_F(DMNumbering, PostingDateReminderData) {
    db.exec("insert into rkdhz (VoucherNO, WarehouseInDate) values ('T1','2024-03-06'),('T0','2024-03-04')");
    QDateTime date;
    // The business date is 5 March, so a document dated the 6th gives true and hands back its
    // date. One dated the 4th, or one that is not stored, gives false.
    EXPECT_TRUE(dm->IsKATimeBeforeVoucherTime(vtRKD, "T1", date));
    EXPECT_EQ(date.date(), QDate(2024, 3, 6));
    EXPECT_FALSE(dm->IsKATimeBeforeVoucherTime(vtRKD, "T0", date));
    EXPECT_FALSE(dm->IsKATimeBeforeVoucherTime(vtRKD, "none", date));
    // The answer changes the running setting and is also written to stock.ini, so it outlasts this
    // session.
    dm->TaskDialogABTimeVerificationClicked(false);
    EXPECT_FALSE(bReminderKATime);
    EXPECT_TRUE(dir.readFile("stock.ini").contains("bReminderKATime=0"));
}

TEST_F(DMNumbering, PostedStateAndPriceModeAndOpenedBooks) {
    db.exec("insert into rkdhz (VoucherNO, KeepingAccountDate) values ('K1','2024-03-05'),('K\"2',NULL);"
            "insert into kfm (WarehouseCode) values ('w1');"
            "insert into hw (WarehouseCode, PositionCode, PriceMode) values ('w1','p1',2)");
    EXPECT_TRUE(dm->IsVoucherKeepedAccount(vtRKD, "K1"));
    EXPECT_FALSE(dm->IsVoucherKeepedAccount(vtRKD, "K\"2"));
    EXPECT_FALSE(dm->IsVoucherKeepedAccount(vtRKD, "none"));
    // The codes are stored in lower case and still match. A position that is not stored falls back
    // to FIFO instead of failing.
    EXPECT_EQ(dm->GetPriceMode("W1", "P1"), TPriceMode::pmWA);
    EXPECT_EQ(dm->GetPriceMode("W1", "P9"), TPriceMode::pmFIFO);
    EXPECT_FALSE(dm->IsMakedBill());
    db.exec("insert into pdate (system_year, system_month) values (2024, 3)");
    EXPECT_TRUE(dm->IsMakedBill());
}

TEST_F(DMNumbering, PostedCheckWaitsForTheSaversLockAndFailsOnTimeOut) {
    db.exec("insert into rkdhz (VoucherNO) values ('L1')");
    TDM other;
    ASSERT_TRUE(other.ConnectDB());
    dm->dmglobal.StartTransaction();
    EXPECT_FALSE(dm->IsVoucherKeepedAccount(vtRKD, "L1"));  // the saver holds the header row
    // Shortens the wait for this session, as InnoDB would otherwise wait 50 seconds by default.
    other.dmglobal.ExecSQL("set session innodb_lock_wait_timeout=1");
    other.dmglobal.StartTransaction();
    QElapsedTimer waited;
    waited.start();
    try {
        other.IsVoucherKeepedAccount(vtRKD, "L1");
        ADD_FAILURE() << "a locked header must not read as not posted";
    } catch (const tarvik::mysql::EMyError& e) {
        // 1205 is MySQL's lock wait timeout. It must reach the caller, because an answer of false
        // would let a document be treated as not posted while another session is still saving it.
        EXPECT_EQ(e.ErrorCode(), 1205);
    }
    // Shows that the call really waited for the lock; the bound sits a little under the one-second
    // timeout to allow for timer differences.
    EXPECT_GE(waited.elapsed(), 900);
    other.dmglobal.Rollback();
    dm->dmglobal.Rollback();
}

TEST_F(DMNumbering, AccountSetOptionsWinOverTheWorkstation) {
    dir.writeFile("stock.ini", dir.readFile("stock.ini") + "[switch]\nbchangeprice=0\nCalcDiscountBy=0\n"
                                                           "[format]\nFormatQtyFloat=4\nFormatPriceFloat=3\nShowQOH=2\n");
    // The table's 1 overrides the workstation's 4 for quantities, while a price format of -1
    // leaves the workstation's 3 in force.
    db.exec("insert into settings (k,v) values ('FormatQtyFloat',1),('FormatPriceFloat',-1),('Bchangeprice',1),"
            "('UsePoints',50)");
    LoadDBSettings();
    EXPECT_EQ(FormatQtyFloat, 1);
    EXPECT_EQ(FormatPriceFloat, 3);   // -1 counts as no row
    EXPECT_FALSE(bchangeprice);       // the key's case differs: not found
    EXPECT_EQ(CalcDiscountBy, 0);
    EXPECT_EQ(ShowQOH, 2);
    EXPECT_EQ(UsePoints, 50);
    // Neither the table nor the lines added above name these two, so they show the defaults.
    EXPECT_EQ(GetGoods, 0);
    EXPECT_TRUE(bCopyLastTaxRate);
    // Loading again without the rows and the added lines must return to the defaults: UsePoints
    // falls from 50 to 0 and does not keep its earlier value.
    db.exec("delete from settings");
    dir.writeFile("stock.ini", StockIniFor(db.name(), "").toUtf8());
    LoadDBSettings();
    EXPECT_EQ(FormatQtyFloat, 2);
    EXPECT_TRUE(bchangeprice);
    EXPECT_EQ(UsePoints, 0);
}

} // namespace

} // namespace dm_numbering_test
