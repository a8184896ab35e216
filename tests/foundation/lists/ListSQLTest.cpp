// The list statement: base, condition slotTexts, group, having and order, and the wrapped form.

#include "tests/support/QtPrinters.h"
#include "foundation/lists/ListSQL.h"

#include <gtest/gtest.h>

namespace list_sql_test {

namespace {

// Builds list statements from a base and numbered condition slots and compares the resulting SQL
// to the last blank. This helper fills the slots, BuildListSQL joins them, and HasTopLevelWhere is
// checked on its own because it matches the choice between "where" and "and". Tests with grouping
// or a wrapped statement add those parts to the returned value before building.
TListStatement Statement(const QString& base, std::initializer_list<std::pair<int, QString>> slotTexts) {
    TListStatement s;
    s.Base = base;
    // Slots not named stay empty. The index must lie within the condition array, since operator[]
    // does not check it.
    for (const auto& [i, text] : slotTexts) s.Conditions[size_t(i)] = text;
    return s;
}

} // namespace

TEST(ListSQL, SlotsJoinWithWhereWhenTheBaseHasNoFilter) {
    const auto s = Statement("select * from wz", {{1, "a=1"}, {3, "b=2"}});
    // Empty slots 0 and 2 leave no stray "and". The three blanks at the end are the separators
    // before the empty group, having and order parts.
    EXPECT_EQ(BuildListSQL(s), "select * from wz  where a=1 and b=2   ");
}

TEST(ListSQL, SlotsJoinWithAndAfterTheBaseFilter) {
    const auto s = Statement("select * from wz where Qty>0", {{0, "a=1"}});
    EXPECT_EQ(BuildListSQL(s), "select * from wz where Qty>0  and a=1   ");
}

TEST(ListSQL, NoSlotNoWhere) {
    // Without conditions the separators remain, so four blanks follow the base.
    EXPECT_EQ(BuildListSQL(Statement("select * from wz", {})), "select * from wz    ");
}

TEST(ListSQL, GroupHavingAndOrderFollowInThisOrder) {
    auto s = Statement("select Dept, sum(Amount) s from ckd", {{2, "Dept<>\"\""}});
    s.GroupStr = "group by Dept";
    s.HavingStr = "having s>0";
    s.OrderStr = "order by Dept";
    EXPECT_EQ(BuildListSQL(s), "select Dept, sum(Amount) s from ckd  where Dept<>\"\" group by Dept having s>0 order by Dept");
}

struct WhereCase {
    const char* sql;
    bool hasWhere;
};

class TopLevelWhere : public ::testing::TestWithParam<WhereCase> {};

// The statement is added to the message, so a failure names the row that broke.
TEST_P(TopLevelWhere, IsFoundWithoutRegardToCaseAndOnlyAtTopLevel) {
    EXPECT_EQ(HasTopLevelWhere(GetParam().sql), GetParam().hasWhere) << GetParam().sql;
}

// A where counts as a whole word outside brackets, quotes, backticks and comments. In 'it''s
// where' the doubled quote does not end the literal, so the word stays inside it. The last row
// counts because its where stands before the bracket.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopLevelWhere,
    ::testing::Values(WhereCase{"select * from wz where a=1", true}, WhereCase{"SELECT * FROM wz WHERE a=1", true},
                      WhereCase{"select * from wz\nWhere a=1", true},
                      WhereCase{"select somewhere, whereabouts from wz", false},
                      WhereCase{"select * from (select * from wz where a=1) t", false},
                      WhereCase{"select \"where\" as w, 'it''s where' from wz", false},
                      WhereCase{"select `where` from wz", false},
                      WhereCase{"select a from wz /* where */ -- where\n", false},
                      WhereCase{"select a from wz where a in (select b from c)", true}));

TEST(ListSQL, UpperCaseWhereInTheBaseStillGetsAnd) {
    const auto s = Statement("SELECT * FROM wz WHERE Qty>0", {{4, "a=1"}});
    // The base keeps its own spelling; the added "and" is in lower case.
    EXPECT_EQ(BuildListSQL(s), "SELECT * FROM wz WHERE Qty>0  and a=1   ");
}

TEST(ListSQL, SubSelectFilterDoesNotCountForTheOuterStatement) {
    const auto s = Statement("select * from wz where PartNumber in (select PartNumber from kc)", {{0, "a=1"}});
    // The where inside the brackets belongs to the inner select, so the outer statement still
    // needs its own.
    EXPECT_EQ(BuildListSQL(Statement("select * from (select * from kc where q>0) t", {{0, "a=1"}})),
              "select * from (select * from kc where q>0) t  where a=1   ");
    EXPECT_EQ(BuildListSQL(s), "select * from wz where PartNumber in (select PartNumber from kc)  and a=1   ");
}

TEST(ListSQL, WrappedConditionsStandAtTheEndOfTheOuterStatement) {
    auto s = Statement("select * from kc", {{0, "a=1"}});
    // The callback rewrites the finished inner statement in place, so that statement arrives with
    // its conditions and trailing blanks.
    s.WrappedSQL = [](QString& sql) { sql = "select * from (" + sql + ") x"; };
    s.WrappedConditions[2] = "x.q>0";
    s.WrappedConditions[5] = "x.r<1";
    // Slot 0 filters inside the brackets, while the wrapped slots 2 and 5 follow the alias x,
    // which they refer to.
    EXPECT_EQ(BuildListSQL(s), "select * from (select * from kc  where a=1   ) x where x.q>0 and x.r<1");

    // Now the wrapper brings its own where in capitals, so the first wrapped condition is joined
    // with "and" as well.
    s.WrappedSQL = [](QString& sql) { sql = "SELECT * FROM (" + sql + ") x WHERE 1=1"; };
    EXPECT_EQ(BuildListSQL(s), "SELECT * FROM (select * from kc  where a=1   ) x WHERE 1=1 and x.q>0 and x.r<1");
}

} // namespace list_sql_test
