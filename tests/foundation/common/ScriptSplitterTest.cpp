/*
 * Feeds update scripts as bytes through SplitScript and single statements through AdaptWidths.
 * SplitScript cuts the script into statements, decodes them and fits their column widths to those
 * of the database, with a rule table passed in by the caller. The first tests leave the widths
 * unset to see the cutting and decoding alone, the middle ones call AdaptWidths directly, and the
 * last one runs both steps together.
 */
#include "foundation/common/ScriptSplitter.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace script_splitter_test {

namespace {

// With the default widths no column is changed, so a test can compare the statements as they were
// written. GB18030 is the code page tried for bytes that are not UTF-8.
QStringList Split(const QByteArray& script, const TScriptWidths& widths = {}) {
    return SplitScript(script, widths, UpdateWidthRules(), QByteArrayLiteral("GB18030"));
}

// The name is printed when a case fails, since the scripts hold control characters that are hard
// to read in a message.
struct SplitCase {
    const char* name;
    QByteArray script;
    QStringList expected;
};

// The closing semicolon is not part of the result, and text after the last valid end is dropped,
// so "select 1;\r\nselect 2" gives one statement. Between statements, lines starting with #, - or
// / are skipped whole, even when they hold a semicolon, and so are bytes before the first letter:
// "(1);" vanishes and the statement starts at "update". Once a statement has begun, the same
// comment signs are ordinary text.
TEST(ScriptSplitter, StatementsEndAtASemicolonFollowedOnlyBySpacesUpToCarriageReturnOrEnd) {
    const SplitCase cases[] = {
        {"semicolon, blanks, CR LF", "select 1;  \r\nselect 2;\r\n", {"select 1", "select 2"}},
        {"semicolon as last byte", "select 1;", {"select 1"}},
        {"semicolon and blanks at the end", "select 1;   ", {"select 1"}},
        {"bare line feed does not end", "select 1;\nselect 2;\r\n", {"select 1;\nselect 2"}},
        {"tab does not end", "select 1;\t\r\nselect 2;\r\n", {"select 1;\t\r\nselect 2"}},
        {"two statements on one line make one", "select 1; select 2;\r\n", {"select 1; select 2"}},
        {"no end takes nothing", "select 1;\r\nselect 2", {"select 1"}},
        {"comment lines", "# one\r\n-- two\r\n/* three; */\r\nselect 1;\r\n", {"select 1"}},
        {"comment bytes inside a statement stay", "select 2-1 # x;\r\n", {"select 2-1 # x"}},
        {"comments only run nothing", "# a;\r\n-- b;\r\n/ c;", {}},
        {"empty script", "", {}},
        {"leading bytes that are no letter", "\r\n  (1);\r\n  update t set a=1;\r\n", {"update t set a=1"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(Split(c.script), c.expected) << c.name;
}

// The same text must come out of both encodings. The GB18030 bytes of the two Chinese characters
// are not valid UTF-8, and this is what makes the splitter turn to the legacy code page.
TEST(ScriptSplitter, DecodesUtf8AndFallsBackToTheLegacyCodePage) {
    const QString text = QStringLiteral("insert into t values(\"注释\")");
    EXPECT_EQ(Split(text.toUtf8() + ";\r\n"), QStringList{text});
    QStringEncoder gb("GB18030");
    const QByteArray legacy = gb(text);
    EXPECT_EQ(Split(legacy + ";\r\n"), QStringList{text});
}

// Widths are given by name in each case; a width left out stays at its default, which leaves the
// matching columns as they are.
struct WidthCase {
    const char* statement;
    TScriptWidths widths;
    const char* expected;
};

// For the modify statements of certain tables the new width is the voucher width plus one: 20
// gives varchar(21), and 11 gives varchar(12), which looks unchanged but is 11 + 1. Elsewhere the
// width is used as it is, so 11 gives varchar(11). Names match without regard to letter case and
// the statement keeps its own case. Customer width unset leaves varchar(6) alone.
TEST(ScriptSplitter, UpdateTableKeepsTheModifyRowsOneWiderThanDocumentNumbers) {
    const WidthCase cases[] = {
        {"alter table qtskd modify `VoucherNO` varchar(12) not null", {.Voucher = 20},
         "alter table qtskd modify `VoucherNO` varchar(21) not null"},
        {"alter table qtskd modify `VoucherNO` varchar(12) not null", {.Voucher = 11},
         "alter table qtskd modify `VoucherNO` varchar(12) not null"},
        {"alter table qtfkdhz modify `OffsetedVoucherNO` varchar(12)", {.Voucher = 11},
         "alter table qtfkdhz modify `OffsetedVoucherNO` varchar(12)"},
        {"alter table attachments_voucher modify `VoucherNO` varchar(12)", {.Voucher = 20},
         "alter table attachments_voucher modify `VoucherNO` varchar(21)"},
        {"create table x (`VoucherNO` varchar(12), `OffsetedVoucherNO` varchar(12))", {.Voucher = 20},
         "create table x (`VoucherNO` varchar(20), `OffsetedVoucherNO` varchar(20))"},
        {"create table x (`VoucherNO` varchar(12), RelVoucherNO varchar(12))", {.Voucher = 11},
         "create table x (`VoucherNO` varchar(11), RelVoucherNO varchar(11))"},
        {"ALTER TABLE QTSKD MODIFY `voucherno` VARCHAR(12)", {.Voucher = 20},
         "ALTER TABLE QTSKD MODIFY `voucherno` VARCHAR(21)"},
        {"create table c (`CustomerNO` varchar(6))", {.Voucher = 20},
         "create table c (`CustomerNO` varchar(6))"},
        {"create table c (`CustomerNO` varchar(6), `SupplierNo` varchar(6))", {.Customer = 10, .Supplier = 8},
         "create table c (`CustomerNO` varchar(10), `SupplierNo` varchar(8))"},
        {"create table w (`PartNumber` varchar(13), PartNumberList varchar(13))", {.Part = 30},
         "create table w (`PartNumber` varchar(30), PartNumberList varchar(30))"},
        {"create table p (`handler` varchar(4), incharge varchar(4), `PRODDept` varchar(4), `Dept` varchar(2))",
         {.Department = 5, .Staff = 8},
         "create table p (`handler` varchar(8), incharge varchar(8), `PRODDept` varchar(5), `Dept` varchar(5))"},
        {"create table d (`DepartmentNO` varchar(2), `DepartmentPNO` varchar(2))", {.Department = 2},
         "create table d (`DepartmentNO` varchar(2), `DepartmentPNO` varchar(2))"},
    };
    for (const WidthCase& c : cases)
        EXPECT_EQ(AdaptWidths(QString::fromLatin1(c.statement), c.widths, UpdateWidthRules()),
                  QString::fromLatin1(c.expected))
            << c.statement;
}

// With these rules the qtskd statement gets the plain voucher width 20 instead of 21, and handler
// keeps varchar(4) although a staff width of 8 is given.
TEST(ScriptSplitter, DataManagerTableHasNoHandlerAndNoModifyRows) {
    const TScriptWidths widths{.Voucher = 20, .Staff = 8};
    EXPECT_EQ(AdaptWidths("alter table qtskd modify `VoucherNO` varchar(12), `handler` varchar(4)", widths,
                          DataManagerWidthRules()),
              "alter table qtskd modify `VoucherNO` varchar(20), `handler` varchar(4)");
    // The sizes and the three positions below pin the rule tables, so a rule added, removed or
    // moved shows up here. Index 27 is the last of the 28 update rules.
    EXPECT_EQ(DataManagerWidthRules().size(), 20u);
    EXPECT_EQ(UpdateWidthRules().size(), 28u);
    EXPECT_EQ(std::string(UpdateWidthRules()[6].Pattern), "qtfkd modify `VoucherNO` varchar(12)");
    EXPECT_EQ(std::string(UpdateWidthRules()[21].Pattern), "handler` varchar(4)");
    EXPECT_EQ(std::string(UpdateWidthRules()[27].Pattern), "DepartmentPNO` varchar(2)");
}

// Runs the whole path: the comment line is dropped, the script is cut in two, and each statement
// is then adapted. The qtskd row becomes 20 + 1 = 21, while rkdhz has no wider modify rule and
// gets 20.
TEST(ScriptSplitter, SplitStatementsGetTheDatabaseWidths) {
    const QByteArray script = "# widths\r\nalter table qtskd modify `VoucherNO` varchar(12);\r\n"
                              "alter table rkdhz modify `VoucherNO` varchar(12);\r\n";
    EXPECT_EQ(Split(script, {.Voucher = 20}),
              (QStringList{"alter table qtskd modify `VoucherNO` varchar(21)",
                           "alter table rkdhz modify `VoucherNO` varchar(20)"}));
}

} // namespace

} // namespace script_splitter_test
