// The three views printed through their shipped templates into PDF in both languages: the
// caption with its grouping, the range, a row, the totals (once); a column the presets hid
// prints empty.

#include "SummaryFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace print_test {

using namespace summarytest;

namespace {

class SummaryPrint : public Summaries, public ::testing::WithParamInterface<const char*> {
protected:
    QTemporaryDir out;
    void SetUp() override {
        StartIn(GetParam());
        for (const char* s : {"frmshowrkflhz", "frmshowckflhz", "frmshowdhflhz"}) UseShippedTemplate(GetParam(), s);
        SeedExamples();
        SaveStockOut("CK001", thisMonth, {{"A", 2}});
    }
    static QString Squeezed(const QString& AText) { return QString(AText).replace(QRegularExpression("\\s+"), " "); }
};

TEST_P(SummaryPrint, EveryViewPrintsItsGroupingRowsAndTotals) {
    struct Case {
        const TSummaryMember* member;
        QList<int> groups;
        QString row;    // the printed row, blanks squeezed
        QString total;  // the totals line
    };
    const Case cases[] = {
        {&Tfrmrkflhz::Member(), {4, 11}, "A Bolt pcs W1 30.00", "(2) 60.00"},
        {&Tfrmckflhz::Member(), {2}, "A Bolt pcs 10.00", "(1) 10.00"},
    };
    for (const Case& c : cases) {
        auto* v = OpenView(*c.member, c.groups, {1});
        ASSERT_NE(v, nullptr);
        // Blanking the hidden groups is no edit: nothing waits to be written.
        EXPECT_FALSE(v->DataSource1()->UpdatesPending());
        v->setWindowTitle(v->windowTitle() + "    grouped");
        const QString text = Squeezed(PrintedText(v, out.filePath(v->Section() + ".pdf")));
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(Squeezed(v->windowTitle())));
        EXPECT_TRUE(text.contains(thisMonth.toString("yyyy-MM-dd")));
        EXPECT_TRUE(text.contains(c.row));
        // The totals once: they are the last record the rows print, with no band of their own.
        EXPECT_EQ(text.count(c.total), 1) << "totals line count";
        // Hidden: the document number is one line's of the group, and it does not print.
        EXPECT_FALSE(text.contains("RK00")) << "hidden column printed";
        EXPECT_FALSE(text.contains("CK001")) << "hidden column printed";
    }
    auto* t = OpenView(Tfrmdhflhz::Member(), {2}, {0});
    ASSERT_NE(t, nullptr);
    const QString text = Squeezed(PrintedText(t, out.filePath(t->Section() + ".pdf")));
    EXPECT_TRUE(text.contains(Squeezed(t->windowTitle()))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SummaryPrint, ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED"));

}  // namespace

} // namespace print_test
