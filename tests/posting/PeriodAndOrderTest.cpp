/*
 * Checks when a posting is admitted or refused, and what it writes to order headers and lines.
 * Tests start from an open period 2024/5 and a business time of 2024-05-15 10:00:00, and change
 * the period, the document date or the user's limit to reach the case they need. Rows are prepared
 * through db, the posting runs through ws, and the result is judged by the returned bool, the text
 * in err and the tables afterwards.
 */
#include "PostingTestSupport.h"

#include "posting/PeriodCheck.h"

namespace period_and_order_test {

using namespace postingtest;

namespace {

// One state of the period table and the answer a stock-in dated in May 2024 must get in it.
struct PeriodCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* Name;
    const char* PdateSql;  // run after emptying pdate
    const char* Key;       // refusal key; empty: admitted
};

class PeriodAdmission : public PostingTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodAdmission, StockPostingFollowsTheCurrentPeriod) {
    // The fixture's open period has to go first. With an empty PdateSql nothing replaces it, which
    // is the state of books not yet opened.
    db.exec(QString("delete from pdate;") + GetParam().PdateSql);
    AddRkd("R1", {{"G1", "A", "P3", 1, 1}});
    QString err;
    const bool posted = PostRkd("R1", err);
    if (QString(GetParam().Key).isEmpty()) {
        EXPECT_TRUE(posted) << err.toStdString();
    } else {
        EXPECT_FALSE(posted);
        // Only the first eight characters are compared, so values filled in further along the
        // message do not matter.
        EXPECT_TRUE(err.startsWith(GetLangString(GetParam().Key).left(8))) << err.toStdString();
        // A refused posting must not leave a balance row behind in the month table.
        EXPECT_EQ(Value("select count(*) from `202405`"), "0");
    }
}

// The business month is 2024/5, so a current period of 2024/4 or 2024/6 is refused, each with its
// own key. Within the month the dates decide: a stocktaking date refuses, with another key once
// KeepingAccountDate is set too, while a period with its CarryoverDate set admits postings again.
INSTANTIATE_TEST_SUITE_P(
    States, PeriodAdmission,
    ::testing::Values(
        PeriodCase{"BooksNotOpen", "", "NotMakedBill"},
        PeriodCase{"Open", "insert into pdate (System_Year,System_Month) values (2024,5)", ""},
        PeriodCase{"InStockTaking", "insert into pdate (System_Year,System_Month,StocktakingDate) values (2024,5,'2024-05-31')", "InStockTaking"},
        PeriodCase{"StockTakePosted", "insert into pdate (System_Year,System_Month,StocktakingDate,KeepingAccountDate) values (2024,5,'2024-05-31','2024-05-31')", "IsOverStockTakeButNotCarryover"},
        PeriodCase{"CarriedOver", "insert into pdate (System_Year,System_Month,KeepingAccountDate,CarryoverDate) values (2024,5,'2024-05-31','2024-05-31')", ""},
        PeriodCase{"PeriodBeforeBusinessMonth", "insert into pdate (System_Year,System_Month) values (2024,4)", "dateerror"},
        PeriodCase{"PeriodAfterBusinessMonth", "insert into pdate (System_Year,System_Month) values (2024,6)", "IsOverStockTakeAndCarryover"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PostingTest, PeriodQueriesNameTheCurrentPeriod) {
    EXPECT_EQ(posting::GetCurrentQJ(ws->Conn), "2024/5");
    EXPECT_FALSE(posting::IsInStockTaking(ws->Conn, BusinessDateTime));
    // StocktakingDate alone puts the period into stocktaking; the overload taking a date and the
    // one taking year and month must agree on it.
    db.exec("update pdate set StocktakingDate=now()");
    EXPECT_TRUE(posting::IsInStockTaking(ws->Conn, BusinessDateTime));
    EXPECT_TRUE(posting::IsInStockTaking(ws->Conn, 2024, 5));
    db.exec("delete from pdate");
    // Without a period row the name is the text N/A, not an empty string.
    EXPECT_EQ(posting::GetCurrentQJ(ws->Conn), "N/A");
}

// Plays the user at the prompt: it keeps each question's text and gives the preset answer, which
// is no until a test changes it.
class TAnswering : public TPostingUi {
public:
    bool Answer = false;
    QStringList Asked;
    bool ConfirmPostingAfterBusinessDate(const QString&, const QString& Text) override {
        Asked << Text;
        return Answer;
    }
};

TEST_F(PostingTest, DocumentDatedAfterTheBusinessDateAsksFirst) {
    TAnswering ui;
    // The context keeps a pointer to this local object, so `ui` must outlive the postings made
    // here.
    ws->Ctx->Ui = &ui;
    AddRkd("R1", {{"G1", "A", "P3", 1, 1}});
    // One second after the business time, the smallest step that must raise the question.
    db.exec("update rkdhz set WarehouseInDate='2024-05-15 10:00:01'");
    QString err = "untouched";
    // Declining is not an error: the posting returns false and leaves err as it was, which the
    // preset text makes visible.
    EXPECT_FALSE(ws->Posting().KeepingAccount(vtRKD, "R1", err));
    EXPECT_EQ(err, "untouched");
    EXPECT_EQ(ui.Asked, QStringList{FormatLang("KATimeBeforeVoucherTime", {"R1"})});
    ui.Answer = true;
    EXPECT_TRUE(ws->Posting().KeepingAccount(vtRKD, "R1", err)) << err.toStdString();

    AddRkd("R2", {{"G1", "A", "P3", 1, 1}});
    // A document dated exactly at the business time is not after it, so no question may come. The
    // where clause leaves the posted R1 alone.
    db.exec("update rkdhz set WarehouseInDate='2024-05-15 10:00:00' where VoucherNO='R2'");
    ui.Asked.clear();
    EXPECT_TRUE(ws->Posting().KeepingAccount(vtRKD, "R2", err));
    EXPECT_TRUE(ui.Asked.isEmpty());
    EXPECT_FALSE(ws->Posting().KeepingAccount(TVoucherType(19), "R2", err));
}

TEST_F(PostingTest, PurchaseOrderPostingResetsProgressAndHonoursTheLimit) {
    // The first line carries progress of 4 in and 6 remaining, which posting must overwrite. The
    // amounts add up to 6000 + 4000 = 10000, the figure held against the limit. The double quote
    // in the number must come through both SQL and messages intact.
    db.exec("insert into purchaseorderhz (VoucherNO) values ('O\"1');"
            "insert into purchaseorder (VoucherNO,NO,PartNumber,Quantity,ActualAmount,InQuantity,RemainingQuantity) values "
            "('O\"1',1,'G1',10,6000,4,6),('O\"1',2,'G2',5,4000,0,0)");
    ws->User.poLimit = 5000;
    QString err;
    EXPECT_FALSE(ws->Posting().KeepingAccount_CGDHD("O\"1", err));
    EXPECT_EQ(err, FormatLang("outofpolimit", {"O\"1", 2, 10000.0, "Ann \"A\"", 2, 5000.0}));
    // A total equal to the limit is still admitted; only a higher one is refused.
    ws->User.poLimit = 10000;
    ASSERT_TRUE(ws->Posting().KeepingAccount_CGDHD("O\"1", err)) << err.toStdString();
    // Nothing counts as received after posting, so each line's remaining quantity is its full
    // quantity again, and the header sums them: 10 + 5 = 15.
    EXPECT_EQ(db.rows("select round(InQuantity,2),round(RemainingQuantity,2) from purchaseorder order by NO"),
              (QList<QStringList>{{"0.00", "10.00"}, {"0.00", "5.00"}}));
    EXPECT_EQ(Value("select concat(round(TotalRemainingQty,2),'|',round(TotalInQty,2),'|',KAName) from purchaseorderhz"),
              "15.00|0.00|Ann \"A\"");
    EXPECT_FALSE(ws->Posting().KeepingAccount_CGDHD("O\"1", err));
    EXPECT_EQ(err, "'O\"1'" + GetLangString("VoucherKeepedAccount"));
}

TEST_F(PostingTest, OrdersAndRequestsPostWhateverTheBooks) {
    // Emptying pdate gives the state in which a stock-in is refused, yet these documents must
    // still post.
    db.exec("delete from pdate;"
            "insert into outreqhz (VoucherNO) values ('Q1');"
            "insert into outreq (VoucherNO,NO,PartNumber,Quantity,OutQuantity) values ('Q1',1,'G1',5,1),('Q1',2,'G1',7,0),('Q1',3,'G1',0,0);"
            "insert into orderhz (VoucherNO) values ('S1');"
            "insert into `order` (VoucherNO,NO,PartNumber,Quantity) values ('S1',1,'G1',3);"
            "insert into quotationhz (VoucherNO) values ('QT1'); insert into prhz (VoucherNO) values ('PR1');");
    QString err;
    ASSERT_TRUE(ws->Posting().KeepingAccount(vtCKSQD, "Q1", err)) << err.toStdString();
    EXPECT_EQ(Value("select concat(round(TotalRemainingQty,2),'|',round(TotalOutQty,2)) from outreqhz"), "12.00|0.00");
    ASSERT_TRUE(ws->Posting().KeepingAccount(vtXSDHD, "S1", err)) << err.toStdString();
    EXPECT_EQ(Value("select concat(round(TotalRemainingQty,2),'|',round(TotalOutQty,2)) from orderhz"), "3.00|0.00");
    ASSERT_TRUE(ws->Posting().KeepingAccount(vtQUOTATION, "QT1", err)) << err.toStdString();
    ASSERT_TRUE(ws->Posting().KeepingAccount(vtCGSQD, "PR1", err)) << err.toStdString();
    // The posting stamp is the business time, not the server's clock.
    EXPECT_EQ(Value("select count(*) from quotationhz where KeepingAccountDate='2024-05-15 10:00:00'"), "1");
}

TEST_F(PostingTest, UnPostingAnOrderNeedsItPostedAndNothingDrawnFromIt) {
    db.exec("insert into purchaseorderhz (VoucherNO) values ('O1');"
            "insert into purchaseorder (VoucherNO,NO,PartNumber,Quantity) values ('O1',1,'G1',10)");
    QString err;
    EXPECT_FALSE(ws->Posting().UnKeepingAccount(vtCGDHD, "O1", err));
    EXPECT_EQ(err, "'O1'" + GetLangString("VoucherNotKeepedAccount"));
    ASSERT_TRUE(ws->Posting().KeepingAccount(vtCGDHD, "O1", err));
    // The PO_ columns tie a purchase receipt line to the order line it draws from. Such lines
    // block unposting even though this test makes no call to post P1 or P2.
    AddPurIn("P1", {{"G1", "A", "P3", 1, 1, "PO_VoucherNO='O1',PO_NO=1"}});
    AddPurIn("P2", {{"G1", "A", "P3", 1, 1, "PO_VoucherNO='O1',PO_NO=1"}});
    EXPECT_FALSE(ws->Posting().UnKeepingAccount(vtCGDHD, "O1", err));
    // The refusal lists every receipt that draws on the order, with a comma after the last one
    // too.
    EXPECT_EQ(err, GetLangString("RelaPO") + "\rP1,P2,");
    // Removing the receipt lines is enough to release the order.
    db.exec("delete from pur_in");
    ASSERT_TRUE(ws->Posting().UnKeepingAccount(vtCGDHD, "O1", err)) << err.toStdString();
    // Two dashes mean both columns are null again, so unposting clears the name as well as the
    // date.
    EXPECT_EQ(Value("select concat(ifnull(KAName,'-'),ifnull(KeepingAccountDate,'-')) from purchaseorderhz"), "--");
}

}  // namespace

} // namespace period_and_order_test
