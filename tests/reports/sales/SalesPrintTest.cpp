// Each sales delivery and period report previewed into a PDF through its shipped template in
// both languages: caption, range, a row and the totals row.

#include "SalesDeliveryFixture.h"

#include "foundation/language/Language.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace sales_print_test {

using namespace salesreports;

namespace {

// Row is used as a regular expression as it stands, while Totals is appended to the escaped word
// for the total in the current language, so it has to begin with the count in brackets, such as
// \(2\).
struct PrintCase {
    const char* Action;
    const char* English;
    const char* Chinese;
    QString Row;     // a printed row
    QString Totals;  // the totals row after its count text
};

// The parameter is the language name. SetUp starts the program in it before the sales data is
// prepared, so the same test body serves both languages.
class SalesPrint : public SalesReports, public ::testing::WithParamInterface<const char*> {
protected:
    QTemporaryDir out;
    void SetUp() override {
        StartIn(GetParam());
        SalesSetUp();
    }
};

TEST_P(SalesPrint, EveryWindowPrintsCaptionRangeARowAndTheTotals) {
    const QString language = GetParam();
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('S1','Sam','')");
    // The figures are chosen so that every sum differs: 10 at cost 9 and 90 at cost 7 make 90 +
    // 630 = 720, sold at 10 for 100 + 900 = 1,000. The profit is 280 and the overall rate 28 %,
    // where an average of the two rows' rates (10 and 30) would give 20.
    Stock("RK01", "A", 10, 9, "W1", "P1");
    Stock("RK02", "A", 90, 7, "W2", "P2");
    // Both deliveries bear the same date and customer, so the customer, employee, month and day
    // reports each come to one row, counted (1), while the detail and the summary per warehouse
    // keep two, counted (2).
    Deliver("D1", thisMonth, "K1", {{"A", 10, 10, "W1", "P1"}}, "S1");
    Deliver("D2", thisMonth, "K1", {{"A", 90, 10, "W2", "P2"}}, "S1");
    const QString month = thisMonth.toString("yyyy-MM");
    const QString day = thisMonth.toString("yyyy-MM-dd");
    const PrintCase cases[] = {
        {"xsckmx", "Sales delivery details", "销售出库明细", R"(D1\s+\S+\s+(00:00:00\s+)?A\s+Bolt\s+pcs\s+10\.00\s+10\.00\s+100\.00\s+90\.00\s+10\.00\s+10\.00\s*First buyer\s+Sam)",
         R"(\(2\)\s+100\.00\s+1,000\.00\s+720\.00\s+280\.00)"},
        {"xsckhz", "Sales delivery totals", "销售出库汇总", R"(A\s+Bolt\s+pcs\s+90\.00\s+900\.00\s.*630\.00\s+270\.00\s+30\.00\s*W2)",
         R"(\(2\)\s+100\.00\s+1,000\.00\s.*720\.00\s+280\.00)"},
        {"xskfwzhz", "Sales deliveries by customer and goods", "销售汇总 客户+物品", R"(K1\s+First buyer\s+A\s+Bolt\s+pcs\s+100\.00\s+1,000\.00\s.*720\.00\s+280\.00\s+28\.00)",
         R"(\(1\)\s+100\.00\s+1,000\.00\s.*720\.00\s+280\.00)"},
        {"ygxsyj", "Sales by employee", "员工销售业绩", R"(S1\s+Sam\s+1,000\.00\s.*720\.00\s+280\.00\s+28\.00)",
         R"(\(1\)\s+1,000\.00\s.*720\.00\s+280\.00)"},
        {"monthsaleroom", "Sales by month", "每月销售额", month + R"(\s+1,000\.00\s+720\.00\s+280\.00\s+28\.00\s+.*D1\s+D2)",
         R"(\(1\)\s+1,000\.00\s+720\.00\s+280\.00\s+28\.00)"},
        {"dailysale", "Sales by day", "每日销售额", day + R"(\s+1,000\.00\s+720\.00\s+280\.00\s+28\.00\s+.*D1\s+D2)",
         R"(\(1\)\s+1,000\.00\s+720\.00\s+280\.00\s+28\.00)"},
    };
    const bool chinese = language == "CHINESE_SIMPLIFIED";
    // Gives the last day of the month as long as thisMonth is its first day: 1 March becomes 1
    // April, then 31 March.
    const QDate last = thisMonth.addMonths(1).addDays(-1);
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.Action);
        // Windows of earlier cases stay open, so a new one is recognised by the count growing past
        // this value; it is then the last of the list, which is in creation order.
        const qsizetype before = FrmMain->MdiArea->subWindowList().size();
        ClickMenuItem("xsfx", c.Action);
        ASSERT_TRUE(WaitFor([&] { return FrmMain->MdiArea->subWindowList().size() > before; }, 10000));
        auto* f = qobject_cast<TBaseDataViewForm*>(FrmMain->MdiArea->subWindowList().back()->widget());
        ASSERT_NE(f, nullptr);
        UseShippedTemplate(language, f->Section());
        const QString text = PrintedText(f, out.filePath(f->Section() + ".pdf"));
        EXPECT_TRUE(text.contains(QString::fromUtf8(chinese ? c.Chinese : c.English))) << text.toStdString();
        // The printed range carries a time only at its end, so that the whole last day is
        // included.
        EXPECT_TRUE(text.contains(thisMonth.toString("yyyy-MM-dd") + " - " + last.toString("yyyy-MM-dd") + " 23:59:59"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(c.Row))) << c.Row.toStdString() << "\n" << text.toStdString();
        // The total's label is escaped because it is text, not a pattern; c.Totals stays a
        // pattern.
        EXPECT_TRUE(text.contains(QRegularExpression(QRegularExpression::escape(GetLangString("Total")) + c.Totals)))
            << c.Totals.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SalesPrint, ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED"));

}  // namespace

} // namespace sales_print_test
