// A save whose connection breaks at COMMIT: through a relay of the test's own that cuts the
// connection before COMMIT reaches the server (nothing stored) or after the server answered it
// (stored, the answer lost). The save looks on its new session and says which it was; a repeat
// stores nothing twice.

#include "tests/datamodule/storage/KindCases.h"
#include "tests/datamodule/storage/StorageTestSupport.h"
#include "tests/support/StockIni.h"
#include "tests/support/TcpRelay.h"

#include "datamodule/storage/StorageMessages.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"


namespace in_doubt_commit_test {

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
        dir.writeFile("stock.ini", tarvik::test::StockIniFor(tarvik::test::ThroughRelay(relay), db.name()).toUtf8());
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

// A delete whose COMMIT is cut: the operator reads whether the document is gone, and its
// attachment files go only when it is.
TEST_P(InDoubtSave, ADeleteSaysWhetherTheDocumentIsGoneAndItsFilesGoWithIt) {
    QString error;
    ASSERT_TRUE(st->SaveRKD(SampleRKD("IN-DEL", "m", ""), true, error, false)) << error.toStdString();
    db.exec("insert into attachments_voucher (TableName,VoucherNO,FileName,FileURL) values "
            "('rkdhz','IN-DEL','a.txt','http://files/a')");
    const bool made = GetParam().Stored;
    relay.arm(GetParam().Cut, tarvik::test::RowLockedIn(db, "rkdhz", "IN-DEL"));
    EXPECT_EQ(st->DeleteVoucher(vtRKD, "IN-DEL", QString(), false, error), made) << error.toStdString();
    ASSERT_TRUE(relay.fired());
    EXPECT_EQ(error, MsgFormatted(made ? "commitdeleted" : "commitnotdeleted", {"IN-DEL"}));
    EXPECT_EQ(st->TakeNotice(), made ? error : QString());
    EXPECT_EQ(Stored("IN-DEL"), made ? "0/0" : "1/2");
    EXPECT_EQ(DeletedFiles, made ? QStringList{"http://files/a"} : QStringList{});
    EXPECT_FALSE(dm->dmglobal.InTransaction());

    // Deleting again: one kept is deleted with its file; of one gone no file goes twice.
    QString again;
    const bool repeated = st->DeleteVoucher(vtRKD, "IN-DEL", QString(), false, again);
    EXPECT_TRUE(made || repeated) << again.toStdString();
    EXPECT_EQ(Stored("IN-DEL"), "0/0");
    EXPECT_EQ(DeletedFiles, QStringList{"http://files/a"});
}

// A requisition's stamp put on and taken off with the COMMIT cut: the operator reads whether
// it was, and posting or un-posting again does it once.
TEST_P(InDoubtSave, ARequisitionsStampSaysWhetherItWasPutOnOrTakenOff) {
    const bool made = GetParam().Stored;
    BusinessDateTime = QDateTime(QDate(2024, 3, 7), QTime(8, 5, 0));
    CurrentUser.KeepingAccountsOfPRBill = 1;
    QString error;
    ASSERT_TRUE(st->SaveCGSQD(SampleCGSQD("PR-1", "m", ""), true, error)) << error.toStdString();
    const auto stamp = [&] { return Scalar("select concat(KAName,'|',KeepingAccountDate) from prhz"); };

    relay.arm(GetParam().Cut, tarvik::test::RowLockedIn(db, "prhz", "PR-1"));
    EXPECT_EQ(st->KeepingAccount_CGSQD("PR-1", error), made) << error.toStdString();
    ASSERT_TRUE(relay.fired());
    EXPECT_EQ(error, FormatLangText(GetLangString(made ? "commitposted" : "commitnotposted"), {"PR-1"}));
    EXPECT_EQ(stamp(), made ? "tester|2024-03-07 08:05:00" : "<NULL>");
    QString again;
    EXPECT_EQ(st->KeepingAccount_CGSQD("PR-1", again), !made) << again.toStdString();
    EXPECT_EQ(stamp(), "tester|2024-03-07 08:05:00");

    relay.arm(GetParam().Cut, tarvik::test::RowLockedIn(db, "prhz", "PR-1"));
    EXPECT_EQ(st->UnKeepingAccount_CGSQD("PR-1", error), made) << error.toStdString();
    ASSERT_TRUE(relay.fired());
    EXPECT_EQ(error, FormatLangText(GetLangString(made ? "commitunposted" : "commitnotunposted"), {"PR-1"}));
    EXPECT_EQ(stamp(), made ? "<NULL>" : "tester|2024-03-07 08:05:00");
    EXPECT_EQ(st->UnKeepingAccount_CGSQD("PR-1", again), !made) << again.toStdString();
    EXPECT_EQ(again, made ? MsgQuoted("PR-1", "VoucherNotKeepedAccount") : QString());
    EXPECT_EQ(stamp(), "<NULL>");
    EXPECT_FALSE(dm->dmglobal.InTransaction());
}

INSTANTIATE_TEST_SUITE_P(Cuts, InDoubtSave,
                         ::testing::Values(TCutCase{"AfterTheAnswer", TcpRelay::Cut::AfterCommitAnswer, true},
                                           TCutCase{"BeforeTheCommit", TcpRelay::Cut::BeforeCommit, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

} // namespace in_doubt_commit_test
