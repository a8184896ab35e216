// What every document kind does the same way: stores and reads back every field, keeps its
// "null" rule, replaces, renumbers, refuses, deletes with attachments and reads by record number.

#include "tests/datamodule/storage/KindCases.h"
#include "tests/datamodule/storage/StorageTestSupport.h"

#include "foundation/language/Language.h"
#include "tests/support/PercentTexts.h"

namespace kind_protocol_test {

using namespace storagetest;

namespace {

// Runs one set of tests against every document kind, so a rule proved here holds for all of them
// alike. The parameter supplies the kind's type and its functions for saving, checking and finding
// a number, while the fixture derives the table names from the type. Tests usually store a
// document first, then change its state through plain SQL where no save can do so, and finally
// compare the error text and the rows left behind. Rights and the list of deleted files are shared
// state of the base fixture. A new kind joins by being added to KindCases().
class KindProtocol : public StorageTest, public ::testing::WithParamInterface<TKindCase> {
protected:
    const TKindCase& K() const { return GetParam(); }
    QString HzTable() const { return GetVoucherHzTable(K().Type); }
    // An empty oldNo with failIfExists true stores a new document; an oldNo with false replaces
    // that one. The default memo and reserved texts are the ones later checks compare with, so
    // change them together.
    bool Save(const QString& no, const QString& oldNo, bool failIfExists, QString& error,
              const QString& memo = "备注", const QString& reserved = "预留") {
        return K().Save(*st, no, oldNo, failIfExists, memo, reserved, error);
    }
    // Has to return void because ASSERT_TRUE returns without a value. A failure leaves only this
    // helper; the calling test goes on, already marked as failed.
    void SaveNew(const QString& no) {
        QString error;
        ASSERT_TRUE(Save(no, "", true, error)) << error.toStdString();
    }
    // Attachments belong to a header table name plus a number, since different kinds may use the
    // same number. The three-argument arg fills all places in one pass, so a percent sign in the
    // URL is left alone.
    void AddAttachment(const QString& no, const QString& url) {
        db.exec(QString("INSERT INTO attachments_voucher (TableName,VoucherNO,FileName,FileURL) "
                        "VALUES ('%1','%2','f.pdf','%3')").arg(HzTable(), no, url));
    }
    // The count comes back as text, hence the comparisons with "0" and "1". The number goes
    // between the quotes as it stands, so pass one without quotes or backslashes.
    QString Count(const QString& table, const QString& no) const {
        return Scalar(QString("select count(*) from %1 where VoucherNO='%2'").arg(table, no));
    }
};

TEST_P(KindProtocol, SavesANewDocumentAndReadsEveryFieldBack) {
    // A raw string, so the backslash and both kinds of quotes reach the save unchanged and test
    // its escaping.
    const QString memo = R"(中文 "quoted" 'single' back\slash; semi)";
    QString error;
    ASSERT_TRUE(Save("N-1", "", true, error, memo, R"(预留\"x;)")) << error.toStdString();
    EXPECT_EQ(K().Check(*st, "N-1", memo, R"(预留\"x;)"), "equal");
}

TEST_P(KindProtocol, MemoReadingNullIsStoredAsNullByTheKindsRule) {
    QString error;
    ASSERT_TRUE(Save("N-2", "", true, error, "nUlL")) << error.toStdString();
    EXPECT_EQ(Scalar(QString("select Memo from %1 where VoucherNO='N-2'").arg(HzTable())), "<NULL>");
    // In the header the word "null" in any letter case becomes a database NULL for every kind. On
    // lines this depends on the kind: without bLineNullWord the word is kept exactly as typed,
    // "nUlL".
    EXPECT_EQ(Scalar(K().LineMemoSql.arg("N-2")), K().bLineNullWord ? "<NULL>" : "nUlL");
}

TEST_P(KindProtocol, CraftedMemoIsStoredIntactAndRunsNoSql) {
    const QString memo = R"(see "NULL)";
    // Holds a quote, a closing bracket and a second statement. Pasted unescaped behind the memo it
    // would end the value list; it must come back as plain text instead.
    const QString crafted = R"(,1); delete from wz; -- ")";
    QString error;
    ASSERT_TRUE(Save("N-3", "", true, error, memo, crafted)) << error.toStdString();
    EXPECT_EQ(Scalar(QString("select Memo from %1 where VoucherNO='N-3'").arg(HzTable())), memo);
    EXPECT_EQ(Scalar(QString("select Reserved0 from %1 where VoucherNO='N-3'").arg(HzTable())), crafted);
    // The five goods of the fixture are still there, so the delete inside the text was not run.
    EXPECT_EQ(Scalar("select count(*) from wz"), "5");
    EXPECT_EQ(K().Check(*st, "N-3", memo, crafted), "equal");
}

// Texts that look like placeholders ("%5", "%2F", "%%") in the memo, a spare field and the
// document number are stored and read back byte for byte, header and lines.
TEST_P(KindProtocol, PercentTextsAreStoredByteForByte) {
    const QStringList texts = tarvik::test::PercentTexts();
    for (int i = 0; i < texts.size(); ++i) {
        const QString& t = texts[i];
        // The text is added with + after arg has run, so a marker inside it is not taken for a
        // place to fill. For i = 0 and "%5" the number is "P0-%5"; the index also keeps the
        // numbers distinct.
        const QString no = QString("P%1-").arg(i) + t;
        const QString memo = "m" + t + "|" + t;
        const QString reserved = t + "r";
        QString error;
        ASSERT_TRUE(Save(no, "", true, error, memo, reserved)) << t.toStdString() << ": " << error.toStdString();
        // Both values are filled in by a single arg call. A "%2" inside the number is then not
        // replaced again, and the query looks for exactly the number that was saved.
        EXPECT_EQ(Scalar(QString("select concat(VoucherNO,'|',Memo,'|',Reserved0) from %1 where VoucherNO='%2'")
                             .arg(HzTable(), no)),
                  no + "|" + memo + "|" + reserved)
            << t.toStdString();
        EXPECT_EQ(K().Check(*st, no, memo, reserved), "equal") << t.toStdString();
    }
    EXPECT_EQ(Scalar(QString("select count(*) from %1").arg(HzTable())), QString::number(texts.size()));
}

TEST_P(KindProtocol, RefusesANumberAlreadyStored) {
    SaveNew("N-4");
    QString error;
    EXPECT_FALSE(Save("N-4", "", true, error));
    EXPECT_EQ(error, GetLangString("VoucherAlreadyExist"));
    SaveNew("N-5");
    // Refused although failIfExists is false: that flag does not allow overwriting a document
    // other than the one being replaced.
    EXPECT_FALSE(Save("N-5", "N-4", false, error));  // renumbering onto a number in use
    EXPECT_EQ(error, GetLangString("VoucherAlreadyExist"));
}

TEST_P(KindProtocol, RefusesAnEmptyDocumentBeforeABlankNumber) {
    QString error;
    // Two spaces count as no number at all, and the refusal leaves no header row behind.
    EXPECT_FALSE(Save("  ", "", true, error));
    EXPECT_EQ(error, GetLangString("VoucherNOEmpty"));
    EXPECT_EQ(Count(HzTable(), "  "), "0");
}

TEST_P(KindProtocol, ReplacingUnderANewNumberTakesTheAttachmentsAlong) {
    SaveNew("OLD-1");
    AddAttachment("OLD-1", "http://files/a");
    QString error;
    ASSERT_TRUE(Save("NEW-1", "OLD-1", false, error, "改过")) << error.toStdString();
    EXPECT_EQ(Count(HzTable(), "OLD-1"), "0");
    // The lines must leave the old number as well, or they would remain without a header.
    EXPECT_EQ(Count(GetVoucherTable(K().Type), "OLD-1"), "0");
    EXPECT_EQ(Count("attachments_voucher", "NEW-1"), "1");
    EXPECT_EQ(K().Check(*st, "NEW-1", "改过", "预留"), "equal");
    // Replacing must not go through the file clean-up of a deletion: the attachment row now
    // belongs to NEW-1 and still needs its file.
    EXPECT_TRUE(DeletedFiles.isEmpty());
}

TEST_P(KindProtocol, ReplacingUnderTheSameNumberLeavesTheAttachmentsAlone) {
    SaveNew("S-1");
    AddAttachment("S-1", "http://files/kept");
    QString error;
    ASSERT_TRUE(Save("S-1", "S-1", false, error, "改过")) << error.toStdString();
    // Compares the URL itself, because a replace that removed the old document with its
    // attachments would lose this row even though the number stays the same.
    EXPECT_EQ(Scalar("select FileURL from attachments_voucher where VoucherNO='S-1'"), "http://files/kept");
    EXPECT_EQ(K().Check(*st, "S-1", "改过", "预留"), "equal");
    EXPECT_TRUE(DeletedFiles.isEmpty());
}

TEST_P(KindProtocol, APrintedDocumentIsNeitherEditedNorDeletedUnderTheRestriction) {
    SaveNew("PD-1");
    // The print date is written by SQL, so the lock is tested apart from any printing.
    db.exec(QString("update %1 set printdate='2024-03-06 10:11:12' where VoucherNO='PD-1'").arg(HzTable()));
    CurrentUser.NoEditAfterPrint = 1;
    const QString printed = "The document was printed on 2024-03-06 10:11:12 and can no longer be changed.";
    QString error;
    EXPECT_FALSE(Save("PD-1", "PD-1", false, error, "changed"));
    EXPECT_EQ(error, printed);
    EXPECT_FALSE(st->DeleteVoucher(K().Type, "PD-1", "", false, error));
    EXPECT_EQ(error, printed);
    // A refused save or deletion must leave no transaction open, or the next operation on this
    // connection would run inside it.
    EXPECT_FALSE(dm->dmglobal.InTransaction());
    EXPECT_EQ(Scalar(QString("select Memo from %1 where VoucherNO='PD-1'").arg(HzTable())), "备注");
    EXPECT_EQ(Count(GetVoucherTable(K().Type), "PD-1"), "2");
    CurrentUser.NoEditAfterPrint = 0;  // without the restriction printing locks nothing
    EXPECT_TRUE(Save("PD-1", "PD-1", false, error, "changed")) << error.toStdString();
    // Stamped again so that the deletion is tried on a printed document whatever the save above
    // did to the column.
    db.exec(QString("update %1 set printdate='2024-03-06 10:11:12' where VoucherNO='PD-1'").arg(HzTable()));
    EXPECT_TRUE(st->DeleteVoucher(K().Type, "PD-1", "", false, error)) << error.toStdString();
}

TEST_P(KindProtocol, RefusesToEditOrDeleteAPostedDocument) {
    SaveNew("P-1");
    db.exec(QString("update %1 set KeepingAccountDate='2024-03-06' where VoucherNO='P-1'").arg(HzTable()));
    QString error;
    EXPECT_FALSE(Save("P-1", "P-1", false, error, "changed"));
    // Editing and deleting a posted document are refused with different texts, and only the one
    // for editing names the number. No user restriction is needed for either.
    EXPECT_EQ(error, "'P-1'" + GetLangString("VoucherKeepedAccount"));
    EXPECT_FALSE(st->DeleteVoucher(K().Type, "P-1", "", false, error));
    EXPECT_EQ(error, GetLangString("VoucherCannotBeDelete"));
    EXPECT_EQ(Scalar(QString("select Memo from %1 where VoucherNO='P-1'").arg(HzTable())), "备注");
    EXPECT_FALSE(dm->dmglobal.InTransaction());
}

TEST_P(KindProtocol, DeletingRemovesRowsAttachmentsAndTheirFilesAfterCommit) {
    SaveNew("D-1");
    AddAttachment("D-1", "http://files/x");
    AddAttachment("D-1", "http://files/y");
    QString error;
    // The fourth argument is false because no transaction of the caller is open; the next test
    // passes true inside one.
    ASSERT_TRUE(st->DeleteVoucher(K().Type, "D-1", "", false, error)) << error.toStdString();
    EXPECT_EQ(Count(HzTable(), "D-1"), "0");
    EXPECT_EQ(Count(GetVoucherTable(K().Type), "D-1"), "0");
    EXPECT_EQ(Count("attachments_voucher", "D-1"), "0");
    EXPECT_EQ(DeletedFiles, QStringList({"http://files/x", "http://files/y"}));
}

TEST_P(KindProtocol, DeletionInsideACallersTransactionKeepsFilesUntilItCommits) {
    SaveNew("D-2");
    SaveNew("D-3");
    AddAttachment("D-2", "http://files/rolled");
    AddAttachment("D-3", "http://files/committed");
    QString error;
    dm->dmglobal.StartTransaction();
    ASSERT_TRUE(st->DeleteVoucher(K().Type, "D-2", "", true, error)) << error.toStdString();
    EXPECT_TRUE(DeletedFiles.isEmpty());
    // The rollback brings the attachment row back, so its file must not have been removed in the
    // meantime.
    dm->dmglobal.Rollback();
    EXPECT_TRUE(DeletedFiles.isEmpty());
    EXPECT_EQ(Count("attachments_voucher", "D-2"), "1");
    dm->dmglobal.StartTransaction();
    ASSERT_TRUE(st->DeleteVoucher(K().Type, "D-3", "", true, error)) << error.toStdString();
    dm->dmglobal.Commit();
    // The exact list also proves that the file of D-2 was dropped from the waiting deletions at
    // the rollback; otherwise this commit would remove it too.
    EXPECT_EQ(DeletedFiles, QStringList({"http://files/committed"}));
}

TEST_P(KindProtocol, AHeaderWithoutLinesReadsAsFalseWithTheHeaderFilled) {
    SaveNew("H-1");
    // Removes the line rows only. The reader then reports false but has still filled the header,
    // so callers cannot take false to mean an untouched document.
    db.exec(QString("delete from %1 where VoucherNO='H-1'").arg(GetVoucherTable(K().Type)));
    EXPECT_EQ(K().CheckHeaderOnly(*st, "H-1", "备注", "预留"), "header filled");
}

TEST_P(KindProtocol, ReadsByRecordNumberInAStableOrder) {
    for (const char* no : {"R-3", "R-1", "R-2"})
        SaveNew(no);  // all entered in the same second
    EXPECT_EQ(K().NumberAt(*st, 0), "R-1");
    EXPECT_EQ(K().NumberAt(*st, 1), "R-2");
    EXPECT_EQ(K().NumberAt(*st, 2), "R-3");
    EXPECT_EQ(K().NumberAt(*st, 3), "<none>");
}

// The kind's name becomes part of the test name, so it must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(EveryKind, KindProtocol, ::testing::ValuesIn(KindCases()),
                         [](const ::testing::TestParamInfo<TKindCase>& info) { return info.param.Name; });

} // namespace

} // namespace kind_protocol_test
