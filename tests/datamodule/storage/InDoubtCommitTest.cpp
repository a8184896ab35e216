// A save whose connection breaks at COMMIT: through a relay of the test's own that cuts the
// connection before COMMIT reaches the server (nothing stored) or after the server answered it
// (stored, the answer lost). The save looks on its new session and says which it was; a repeat
// stores nothing twice.

#include "tests/datamodule/storage/KindCases.h"
#include "tests/datamodule/storage/StorageTestSupport.h"
#include "tests/support/StockIni.h"
#include "tests/support/TcpRelay.h"

#include "datamodule/storage/StorageMessages.h"


using namespace storagetest;
using tarvik::test::TcpRelay;

namespace {

struct TCutCase {
    const char* Name;
    TcpRelay::Cut Cut;
    bool Stored;
};

class InDoubtSave : public StorageTest, public ::testing::WithParamInterface<TCutCase> {
protected:
    TcpRelay relay{tarvik::test::serverParams().host, tarvik::test::serverParams().port};

    void SetUp() override {
        // The program's account set reached through the relay.
        tarvik::test::ServerParams through = tarvik::test::serverParams();
        through.host = QStringLiteral("127.0.0.1");
        through.port = relay.port();
        dir.writeFile("stock.ini", tarvik::test::StockIniFor(through, db.name()).toUtf8());
        StorageTest::SetUp();
    }
    // The COMMITs a save sends (the lookups' snapshot reads commit too; the save's own is last).
    int CommitsOf(const ARKD& doc, bool bFailIfExists) {
        const int before = relay.commits();
        QString error;
        EXPECT_TRUE(st->SaveRKD(doc, bFailIfExists, error, false)) << error.toStdString();
        return relay.commits() - before;
    }
    QString Stored(const QString& no) {
        return Scalar(QStringLiteral("select concat((select count(*) from rkdhz where VoucherNO='%1'),'/',"
                                     "(select count(*) from rkd where VoucherNO='%1'))").arg(no));
    }
};

TEST_P(InDoubtSave, TheOperatorReadsWhetherTheSaveWasStoredAndARepeatStoresItOnce) {
    const ARKD doc = SampleRKD("IN-DOUBT", "first", "");
    CommitsOf(SampleRKD("WARM-1", "first", ""), true);  // the first save also loads what the next ones reuse
    relay.arm(GetParam().Cut, CommitsOf(SampleRKD("WARM-2", "first", ""), true));
    QString error;
    const bool saved = st->SaveRKD(doc, true, error, false);
    ASSERT_TRUE(relay.fired());
    EXPECT_EQ(saved, GetParam().Stored) << error.toStdString();
    EXPECT_EQ(error, MsgFormatted(GetParam().Stored ? "commitstored" : "commitnotstored", {"IN-DOUBT"}));
    EXPECT_EQ(st->TakeNotice(), GetParam().Stored ? error : QString());
    EXPECT_EQ(Stored("IN-DOUBT"), GetParam().Stored ? "1/2" : "0/0");
    EXPECT_FALSE(dm->dmglobal.InTransaction());

    // The same Save again: a stored document is not stored a second time, one not stored is.
    QString again;
    EXPECT_EQ(st->SaveRKD(doc, true, again, false), !GetParam().Stored) << again.toStdString();
    EXPECT_EQ(again, GetParam().Stored ? MsgPlain("VoucherAlreadyExist") : QString());
    EXPECT_EQ(Stored("IN-DOUBT"), "1/2");
    EXPECT_EQ(Scalar("select Memo from rkd where VoucherNO='IN-DOUBT' and NO=1"), "first");
}

// An edit whose COMMIT is cut: the old version stays or the new one is there, as the message says.
TEST_P(InDoubtSave, AnEditedDocumentIsFoundAsItWasToBeStored) {
    QString error;
    ASSERT_TRUE(st->SaveRKD(SampleRKD("IN-EDIT", "old", ""), true, error, false)) << error.toStdString();
    ARKD same = SampleRKD("IN-EDIT", "old", "");
    same.OldVoucherNO = "IN-EDIT";
    ARKD edited = SampleRKD("IN-EDIT", "new", "");
    edited.OldVoucherNO = "IN-EDIT";
    relay.arm(GetParam().Cut, CommitsOf(same, false));
    EXPECT_EQ(st->SaveRKD(edited, false, error, false), GetParam().Stored) << error.toStdString();
    EXPECT_TRUE(relay.fired());
    EXPECT_EQ(error, MsgFormatted(GetParam().Stored ? "commitstored" : "commitnotstored", {"IN-EDIT"}));
    EXPECT_EQ(Scalar("select Memo from rkd where VoucherNO='IN-EDIT' and NO=1"), GetParam().Stored ? "new" : "old");
    EXPECT_EQ(Stored("IN-EDIT"), "1/2");
}

INSTANTIATE_TEST_SUITE_P(Cuts, InDoubtSave,
                         ::testing::Values(TCutCase{"AfterTheAnswer", TcpRelay::Cut::AfterCommitAnswer, true},
                                           TCutCase{"BeforeTheCommit", TcpRelay::Cut::BeforeCommit, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
