// The stock-in editor on an account set reached through a relay of the test's own, which cuts
// the connection at the COMMIT of the save or of the posting: before it reaches the server
// (nothing stored) or after the server answered it (stored, the answer lost). The operator
// reads which it was; the editor goes to the state that is true, and Save or Post repeated
// stores and posts the document once.

#include "StockInFixture.h"
#include "BoxAnswers.h"

#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"
#include "tests/support/StockIni.h"
#include "tests/support/TcpRelay.h"

namespace stockintest {
namespace stock_in_in_doubt_test {
namespace {

using tarvik::test::TcpRelay;

struct TCutCase {
    const char* Name;
    TcpRelay::Cut Cut;
    bool Made;
};

class StockInInDoubt : public StockInNew, public ::testing::WithParamInterface<TCutCase> {
protected:
    TcpRelay relay{tarvik::test::serverParams().host, tarvik::test::serverParams().port};

    void SetUp() override {
        // The program's account set reached through the relay; the test's own reads go direct.
        dir.writeFile("stock.ini", tarvik::test::StockIniFor(tarvik::test::ThroughRelay(relay), db.name()).toUtf8());
        StockInNew::SetUp();
        OpenBooks();
    }
    QString Value(const QString& sql) { return db.scalar(sql).value_or("<NULL>"); }
    QString Stored(const QString& no) {
        return Value(QString("select concat((select count(*) from rkdhz where VoucherNO='%1'),'/',"
                             "(select count(*) from rkd where VoucherNO='%1'))")
                         .arg(no));
    }
    static QString Said(const char* key, const QString& no) { return FormatLangText(GetLangString(key), {no}); }
};

TEST_P(StockInInDoubt, SaveAndPostSayWhetherTheyWereMadeAndARepeatMakesThemOnce) {
    const bool made = GetParam().Made;
    OpenNew();
    const QString no = f->EdtDjbh->text();
    ASSERT_FALSE(no.isEmpty());
    TypeInCell(g, 1, 1, "A");
    PressEnter(g);
    ASSERT_EQ(g->Cells(2, 1), "Bolt");

    relay.arm(GetParam().Cut, tarvik::test::RowLockedIn(db, "rkdhz", no));
    {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolBtnSave);
        ASSERT_TRUE(relay.fired());
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, Said(made ? "commitstored" : "commitnotstored", no));
        EXPECT_EQ(boxes->Shown[0].Icon, made ? QMessageBox::Information : QMessageBox::Warning);
    }
    EXPECT_EQ(Stored(no), made ? "1/1" : "0/0");
    EXPECT_EQ(f->nowStatus, made ? TEditStatus::desBrow : TEditStatus::desAdd);
    EXPECT_EQ(f->EdtDjbh->text(), no);
    EXPECT_EQ(g->Cells(1, 1), "A");
    if (!made) {
        // Save again: the document is stored, once.
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolBtnSave);
        EXPECT_TRUE(boxes->Shown.empty()) << boxes->Shown.front().Text.toStdString();
        EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    }
    EXPECT_EQ(Stored(no), "1/1");

    const QString notPosted = f->lbKAName->text();  // what the editor shows of a document not posted
    relay.arm(GetParam().Cut, tarvik::test::RowLockedIn(db, "rkdhz", no));
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(f->btnKeepAccount);
        ASSERT_TRUE(relay.fired());
        ASSERT_EQ(boxes->Shown.size(), 2u);
        EXPECT_EQ(boxes->Shown[1].Text, Said(made ? "commitposted" : "commitnotposted", no));
        EXPECT_EQ(boxes->Shown[1].Icon, made ? QMessageBox::Information : QMessageBox::Warning);
    }
    EXPECT_EQ(f->lbKAName->text(), made ? QStringLiteral("Administrator") : notPosted);
    EXPECT_EQ(Value(QString("select count(*) from rkdhz where VoucherNO='%1' and KAName='Administrator'").arg(no)),
              made ? "1" : "0");
    {
        // Post again: refused when it was posted, posted when it was not.
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(f->btnKeepAccount);
        if (made) {
            ASSERT_EQ(boxes->Shown.size(), 1u);
            EXPECT_EQ(boxes->Shown[0].Text, "'" + no + "'" + GetLangString("VoucherKeepedAccount"));
        } else {
            EXPECT_EQ(boxes->Shown.size(), 1u) << "only the question";
        }
    }
    EXPECT_EQ(f->lbKAName->text(), "Administrator");
    EXPECT_EQ(Value("select concat(count(*),'|',round(sum(FinalQuantity),2)) from `202406` where PartNumber='A'"),
              "1|1.00");
    EXPECT_EQ(Stored(no), "1/1");
}

INSTANTIATE_TEST_SUITE_P(Cuts, StockInInDoubt,
                         ::testing::Values(TCutCase{"AfterTheAnswer", TcpRelay::Cut::AfterCommitAnswer, true},
                                           TCutCase{"BeforeTheCommit", TcpRelay::Cut::BeforeCommit, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace stock_in_in_doubt_test
} // namespace stockintest
