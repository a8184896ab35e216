// The client-side record tests: keyword words with pinyin initials, and advanced conditions.

#include "tests/support/QtPrinters.h"
#include "foundation/lists/TConditions.h"
#include "foundation/lists/TKeyWordFilter.h"
#include "platform/data/DataSet.h"

#include <gtest/gtest.h>

namespace filter_test {

using tarvik::data::TDataSet;
using tarvik::data::TFieldType;

namespace {

// Runs keyword filters and advanced conditions over a small data set held in memory. Keyword and
// Conditions each build a filter from their input and give its Accept to Passing, which walks the
// records and returns the numbers of those let through. The filters read whatever record the data
// set stands on, so they work solely while that walk moves it. Tests compare lists of record
// numbers, which start at 1.
class RecordTests : public ::testing::Test {
protected:
    void SetUp() override {
        ds.SetFieldDefs({{"Name", TFieldType::String}, {"Quantity", TFieldType::Float},
                         {"Path", TFieldType::String}, {"Code", TFieldType::Integer}});
        // The gaps are deliberate: record 2 has no path and record 3 no quantity, which shows how
        // missing values compare.
        ds.LoadRows({{QString("北京仓库"), 8.0, QString("C:\\data\\a"), 10},
                     {QString("上海 O'Neil"), 3.0, QString(), 20},
                     {QString("widget"), QVariant(), QString("x"), 30}});
    }
    QList<int> Passing(const std::function<bool()>& accept) {
        QList<int> rows;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (accept()) rows << ds.RecNo();
        return rows;
    }
    // Takes the typed text through the same steps as the tests below: normalize, split into words,
    // filter. Code is not among the searched fields.
    QList<int> Keyword(const QString& typed) {
        TKeyWordFilter f;
        f.SetFields({&ds.Fields(0), &ds.Fields(1), &ds.Fields(2)});
        f.SetWords(KeyWordWords(NormalizeKeyWord(typed)));
        return Passing([&] { return f.Accept(); });
    }
    QList<int> Conditions(const TConditions& c) {
        TConditionsFields f(c, ds);
        return Passing([&] { return f.Accept(); });
    }
    // Builds a single condition. The parallel lists hold one entry per field, and a Logic of 0
    // means "and".
    static TConditions One(const QString& field, const QVariant& value, quint8 type) {
        TConditions c;
        c.KeyFields = field;
        c.KeyValues = value;
        c.MatchTypes = {type};
        c.Logic = {0};
        return c;
    }
    TDataSet ds;
};

} // namespace

TEST_F(RecordTests, KeywordMatchesTextAndPinyinInitialsWithoutRegardToCase) {
    // 北京 has the pinyin initials BJ, so Latin letters find a Chinese name.
    EXPECT_EQ(Keyword("bj"), QList<int>({1}));
    EXPECT_EQ(Keyword("北 京"), QList<int>({1}));
    EXPECT_EQ(Keyword("WIDG"), QList<int>({3}));
    // Both words must match: SH comes from the initials of 上海, O'NEIL from the text itself.
    EXPECT_EQ(Keyword("sh o'neil"), QList<int>({2}));
    // Numbers are searched as text, so "8" finds the quantity 8.0.
    EXPECT_EQ(Keyword("8"), QList<int>({1}));
}

TEST_F(RecordTests, KeywordIgnoresEmptyWordsBetweenBlanks) {
    // Runs of blanks leave no empty words behind, and blanks alone give an empty list.
    EXPECT_EQ(KeyWordWords(NormalizeKeyWord("  bj   ck ")), QStringList({"BJ", "CK"}));
    EXPECT_EQ(Keyword("bj  ck"), QList<int>({1}));
    EXPECT_TRUE(KeyWordWords(NormalizeKeyWord("   ")).isEmpty());
}

TEST_F(RecordTests, KeywordUpperCasesOnlyLatinLetters) {
    // The outer blanks go and a to z become capitals, while é and 北 stay as typed.
    EXPECT_EQ(NormalizeKeyWord(" abc-é北 "), QString("ABC-é北"));
}

TEST_F(RecordTests, KeywordLooksOnlyInTheSearchedFields) {
    TKeyWordFilter f;
    f.SetFields({&ds.Fields(0)});
    // An x occurs in the path of record 3, but the filter is given the name field alone.
    f.SetWords({"X"});
    EXPECT_TRUE(Passing([&] { return f.Accept(); }).isEmpty());
}

TEST_F(RecordTests, TextConditionsCompareThePlainValue) {
    EXPECT_EQ(Conditions(One("Name", "o'neil", mtContains)), QList<int>({2}));
    // Backslashes are compared as plain characters, and case does not matter.
    EXPECT_EQ(Conditions(One("Path", "c:\\data\\a", mtEqual)), QList<int>({1}));
    EXPECT_EQ(Conditions(One("Name", "北", mtNotContains)), QList<int>({2, 3}));
    EXPECT_EQ(Conditions(One("Name", "bjck", mtContains)), QList<int>({1}));
    EXPECT_EQ(Conditions(One("Name", "WID", mtBeginsWith)), QList<int>({3}));
    // Empty text is contained in every name, so this condition filters nothing out.
    EXPECT_EQ(Conditions(One("Name", "", mtContains)), QList<int>({1, 2, 3}));
    // A missing path equals empty text, so record 2 passes.
    EXPECT_EQ(Conditions(One("Path", "", mtEqual)), QList<int>({2}));
    EXPECT_EQ(Conditions(One("Name", "widget", mtNotEqual)), QList<int>({1, 2}));
    EXPECT_EQ(Conditions(One("Name", "a", mtGreater)), QList<int>({1, 2, 3}));
}

TEST_F(RecordTests, NumberConditionsCompareNumbersAndReadNoValueAsZero) {
    EXPECT_EQ(Conditions(One("Quantity", 5.0, mtGreater)), QList<int>({1}));
    // The missing quantity of record 3 counts as 0 and is below 5, so it passes beside the 3.0 of
    // record 2.
    EXPECT_EQ(Conditions(One("Quantity", 5, mtLess)), QList<int>({2, 3}));
    EXPECT_EQ(Conditions(One("Quantity", 0.0, mtEqual)), QList<int>({3}));
    EXPECT_EQ(Conditions(One("Code", 20, mtNotEqual)), QList<int>({1, 3}));
    // A text match on a number field sets no limit, and neither does a number comparison whose
    // value is the string "5".
    EXPECT_EQ(Conditions(One("Quantity", 5.0, mtContains)), QList<int>({1, 2, 3}));
    EXPECT_EQ(Conditions(One("Quantity", "5", mtGreater)), QList<int>({1, 2, 3}));
}

TEST_F(RecordTests, TwoConditionsJoinByAndOrOr) {
    TConditions c;
    c.KeyFields = "Quantity;Name";
    c.KeyValues = QVariantList{5.0, "上海"};
    c.MatchTypes = {mtGreater, mtContains};
    // The second entry joins the second condition to the first. Quantity above 5 passes record 1
    // and 上海 passes record 2, so "and" leaves none and "or" gives both.
    c.Logic = {0, 0};
    EXPECT_TRUE(Conditions(c).isEmpty());
    c.Logic = {0, 1};
    EXPECT_EQ(Conditions(c), QList<int>({1, 2}));
}

TEST_F(RecordTests, ConditionOnAMissingFieldFails) {
    // Even mtAny rejects all records when the field does not exist.
    EXPECT_TRUE(Conditions(One("Nope", "x", mtAny)).isEmpty());
}

} // namespace filter_test
