// Each purchase report previewed into a PDF through its shipped template in both languages:
// caption, range, a row and the totals row.

#include "PurchaseReportFixture.h"

#include "foundation/language/Language.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace purchase_print_test {

using namespace purchasereports;

namespace {

// One report to print: the menu action that opens it, which examples it needs, its caption in each
// language, and two regular expressions for the text of the PDF.
struct PrintCase {
    const char* Action;
    bool Orders;  // the orders' examples, else the receipts'
    const char* English;
    const char* Chinese;
    const char* Row;     // a printed row
    const char* Totals;  // the totals row after its count text
};

// The patterns allow any white space between columns, because text taken from a PDF doesn't keep
// exact spacing. In the first row 6.00 at 5.00 gives 30.00; its totals start with the row count,
// (4), and the quantity 14.00, and skip to 74.10.
const PrintCase kCases[] = {
    {"cgrkmx", false, "Purchase receipt details", "采购入库明细", R"(PI04\s+\S+\s+A\s+Bolt\s+pcs\s+6\.00\s+5\.00\s+30\.00)",
     R"(\(4\)\s+14\.00\s.*74\.10)"},
    {"cgrkhz", false, "Purchase receipt totals", "采购入库汇总", R"(A\s+Bolt\s+pcs\s+8\.00\s.*W2\s+P2)",
     R"(\(2\)\s+14\.00\s.*74\.10)"},
    {"cggfwzhz", false, "Purchase receipts by supplier and goods", "采购入库按供应商物资汇总",
     R"(S1\s+Own works\s+A\s+Bolt\s+pcs\s+14\.00)", R"(\(1\)\s+14\.00\s.*74\.10)"},
    {"cgdhmx", true, "Purchase order details", "采购订货明细", R"(PO1\s+\S+\s+A\s+Bolt\s+pcs\s+8\.00\s+5\.00)",
     R"(\(3\)\s+16\.00\s.*8\.00\s+8\.00)"},
    {"cgdhhz", true, "Purchase order totals", "采购订货汇总", R"(A\s+Bolt\s+pcs\s+16\.00\s+8\.00\s+8\.00)",
     R"(\(1\)\s+16\.00\s+8\.00\s+8\.00)"},
};

// Each test is given a report and a language. The program is started in that language by StartIn,
// which is why SetUp doesn't go through the base SetUp.
class PurchasePrint : public PurchaseReports, public ::testing::WithParamInterface<std::tuple<PrintCase, const char*>> {
protected:
    QTemporaryDir out;
    void SetUp() override {
        StartIn(std::get<1>(GetParam()));
        Suppliers();
    }
};

TEST_P(PurchasePrint, PrintsCaptionRangeARowAndTheTotals) {
    const auto& [c, language] = GetParam();
    if (c.Orders) SeedOrders();
    else SeedReceipts();
    // The windows are counted before the click, so the wait ends only when a new one has been
    // added. The list is in order of creation, which puts that window at the back.
    const qsizetype before = FrmMain->MdiArea->subWindowList().size();
    ClickMenuItem("cgfx", c.Action);
    ASSERT_TRUE(WaitFor([&] { return FrmMain->MdiArea->subWindowList().size() > before; }, 10000));
    auto* f = qobject_cast<TBaseDataViewForm*>(FrmMain->MdiArea->subWindowList().back()->widget());
    ASSERT_NE(f, nullptr);
    // The template is chosen by the window's own section, so this has to come after the window is
    // open and before it is printed.
    UseShippedTemplate(language, f->Section());
    const QString text = PrintedText(f, out.filePath(f->Section() + ".pdf"));
    const bool chinese = QString(language) == "CHINESE_SIMPLIFIED";
    EXPECT_TRUE(text.contains(QString::fromUtf8(chinese ? c.Chinese : c.English))) << text.toStdString();
    const QDate last = thisMonth.addMonths(1).addDays(-1);
    // The range starts with a bare date but ends with a time, so the last day of the month is
    // covered to 23:59:59.
    EXPECT_TRUE(text.contains(thisMonth.toString("yyyy-MM-dd") + " - " + last.toString("yyyy-MM-dd") + " 23:59:59"));
    EXPECT_TRUE(text.contains(QRegularExpression(c.Row))) << c.Row;
    // The translated word is escaped because it is plain text, while the rest stays a pattern.
    EXPECT_TRUE(text.contains(QRegularExpression(QRegularExpression::escape(GetLangString("Total")) + c.Totals)))
        << c.Totals;
}

INSTANTIATE_TEST_SUITE_P(Windows, PurchasePrint,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED")),
                         [](const auto& info) {
                             // Names each test after its action and language, such as
                             // cgrkmx_ENGLISH; five reports in two languages make ten tests.
                             return std::string(std::get<0>(info.param).Action) + "_" + std::get<1>(info.param);
                         });

}  // namespace

} // namespace purchase_print_test
