// A posting whose connection breaks at COMMIT: through a relay of the test's own that cuts the
// connection before COMMIT reaches the server (nothing posted) or after the server answered it
// (posted, the answer lost). The posting looks on its new session for its stamp and says which
// it was; posting again moves the stock once.

#include "PostingTestSupport.h"

#include "tests/support/TcpRelay.h"

namespace in_doubt_posting_test {

using namespace postingtest;
using tarvik::test::TcpRelay;

namespace {

struct TCutCase {
    const char* Name;
    TcpRelay::Cut Cut;
    bool Posted;
};

class InDoubtPosting : public PostingTest, public ::testing::WithParamInterface<TCutCase> {
protected:
    TcpRelay relay{tarvik::test::serverParams().host, tarvik::test::serverParams().port};
    tarvik::mysql::TMyConnection conn;
    RecUSER user = PostingOperator();
    std::unique_ptr<TPostingContext> ctx;

    void SetUp() override {
        PostingTest::SetUp();
        conn.Open(tarvik::test::connectionParams(tarvik::test::ThroughRelay(relay), db.name()));
        ctx = std::make_unique<TPostingContext>(TPostingContext{conn, user, {}, nullptr});
    }
    void TearDown() override {
        ctx.reset();
        conn.Close();
        PostingTest::TearDown();
    }
};

TEST_P(InDoubtPosting, TheOperatorReadsWhetherThePostingWasMadeAndPostingAgainMovesTheStockOnce) {
    AddRkd("R1", {{"G1", "A", "P3", 4, 2.5}});
    relay.arm(GetParam().Cut);
    QString err;
    const bool posted = TPosting(*ctx).KeepingAccount_RKD("R1", err);
    ASSERT_TRUE(relay.fired());
    EXPECT_EQ(posted, GetParam().Posted);
    EXPECT_EQ(err, FormatLang(GetParam().Posted ? "commitposted" : "commitnotposted", {"R1"}));
    EXPECT_EQ(Row("G1", "A", "P3"), GetParam().Posted ? "2.50|4.00|10.00|4.00|10.00" : "none");
    EXPECT_FALSE(conn.InTransaction());

    QString again;
    EXPECT_EQ(TPosting(*ctx).KeepingAccount_RKD("R1", again), !GetParam().Posted) << again.toStdString();
    EXPECT_EQ(again, GetParam().Posted ? "'R1'" + GetLangString("VoucherKeepedAccount") : QString());
    EXPECT_EQ(Row("G1", "A", "P3"), "2.50|4.00|10.00|4.00|10.00");
    EXPECT_EQ(Value("select concat(KAName,'|',KeepingAccountDate) from rkdhz where VoucherNO='R1'"),
              "Ann \"A\"|2024-05-15 10:00:00");
}

// An un-posting whose COMMIT is cut: the operator reads whether the stamp came off; un-posting
// again is refused once it did, and takes it off when it did not.
TEST_P(InDoubtPosting, TheOperatorReadsWhetherTheUnpostingWasMade) {
    db.exec("insert into orderhz (VoucherNO) values ('S\"1');"
            "insert into `order` (VoucherNO,NO,PartNumber,Quantity) values ('S\"1',1,'G1',3)");
    QString err;
    ASSERT_TRUE(TPosting(*ctx).KeepingAccount_XSDHD("S\"1", err)) << err.toStdString();
    relay.arm(GetParam().Cut, tarvik::test::RowLockedIn(db, "orderhz", "S\"1"));
    const bool unposted = TPosting(*ctx).UnKeepingAccount_XSDHD("S\"1", err);
    ASSERT_TRUE(relay.fired());
    EXPECT_EQ(unposted, GetParam().Posted);
    EXPECT_EQ(err, FormatLang(GetParam().Posted ? "commitunposted" : "commitnotunposted", {"S\"1"}));
    EXPECT_EQ(Value("select ifnull(KAName,'none') from orderhz"), GetParam().Posted ? "none" : "Ann \"A\"");
    EXPECT_FALSE(conn.InTransaction());

    QString again;
    EXPECT_EQ(TPosting(*ctx).UnKeepingAccount_XSDHD("S\"1", again), !GetParam().Posted) << again.toStdString();
    EXPECT_EQ(again, GetParam().Posted ? "'S\"1'" + GetLangString("VoucherNotKeepedAccount") : QString());
    EXPECT_EQ(Value("select ifnull(KAName,'none') from orderhz"), "none");
}

INSTANTIATE_TEST_SUITE_P(Cuts, InDoubtPosting,
                         ::testing::Values(TCutCase{"AfterTheAnswer", TcpRelay::Cut::AfterCommitAnswer, true},
                                           TCutCase{"BeforeTheCommit", TcpRelay::Cut::BeforeCommit, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

} // namespace in_doubt_posting_test
