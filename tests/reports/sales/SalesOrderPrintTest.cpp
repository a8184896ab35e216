// Each sales order, quotation and points report previewed into a PDF through its shipped
// template in both languages: caption, range, a row and the totals row where the window has one.

#include "SalesOrderReportFixture.h"

#include "foundation/language/Language.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace sales_order_print_test {

using namespace salesreports;

namespace {

// Runs every entry of kCases in both languages through one parameterised test. SetUp starts the
// program in the language and fills the master data, then the test seeds the documents chosen by
// TSeed, opens the report from its menu item, prints it and searches the text. Seeding comes
// before opening, so the window finds its rows at once. The expected figures follow from the
// fixture's seed methods and have to change with them.
enum class TSeed { Orders, Quotations, Points };

struct PrintCase {
    const char* Action;
    TSeed Seed;
    const char* English;
    const char* Chinese;
    const char* Row;     // a printed row
    const char* Totals;  // the totals row after its count text; none for the points statement
};

// The order lines are 5, 8, 3, 2 and 4, so 22 are ordered; DL1 delivers 5 + 3 = 8 and 14 remain.
// The quoted price is 5 * 1.13 = 5.65, and D2's 12 points raise K from 50 to 62.
const PrintCase kCases[] = {
    {"xsdhmx", TSeed::Orders, "Sales order details", "销售订货明细", R"(SO1\s+\S+\s+A\s+Bolt\s+pcs\s+8\.00\s+3\.00\s+5\.00)",
     R"(\(5\)\s+22\.00\s+8\.00\s+14\.00)"},
    {"xsdhhz", TSeed::Orders, "Sales order totals", "销售订货汇总", R"(A\s+Bolt\s+pcs\s+22\.00\s+8\.00\s+14\.00)",
     R"(\(1\)\s+22\.00\s+8\.00\s+14\.00)"},
    {"xsbjmx", TSeed::Quotations, "Sales quotation details", "销售报价明细",
     R"(QT1\s+\S+\s+A\s+Bolt\s+pcs\s+3\.00\s+5\.65\s+10\.00\s+15\.00)", R"(\(3\)\s+6\.00)"},
    {"points", TSeed::Points, "Points statement", "客户积分对帐单", R"(K\s+Kettle shop\s+D2\s+\S+\s+\S+\s+12\s+0\s+62)",
     nullptr},
};

class SalesOrderPrint : public SalesOrderReports,
                        public ::testing::WithParamInterface<std::tuple<PrintCase, const char*>> {
protected:
    QTemporaryDir out;
    void SetUp() override {
        // This override replaces the fixture's SetUp, so it has to call MasterData itself.
        StartIn(std::get<1>(GetParam()));
        MasterData();
    }
};

TEST_P(SalesOrderPrint, PrintsCaptionRangeARowAndTheTotals) {
    const auto& [c, language] = GetParam();
    switch (c.Seed) {
    case TSeed::Orders: SeedOrders(); break;
    case TSeed::Quotations: SeedQuotations(); break;
    case TSeed::Points: SeedPoints(); break;
    }
    // The list is in creation order, so once it has grown, its last entry is the report just
    // opened.
    const qsizetype before = FrmMain->MdiArea->subWindowList().size();
    ClickMenuItem("xsfx", c.Action);
    ASSERT_TRUE(WaitFor([&] { return FrmMain->MdiArea->subWindowList().size() > before; }, 10000));
    auto* f = qobject_cast<TBaseDataViewForm*>(FrmMain->MdiArea->subWindowList().back()->widget());
    ASSERT_NE(f, nullptr);
    UseShippedTemplate(language, f->Section());
    const QString text = PrintedText(f, out.filePath(f->Section() + ".pdf"));
    const bool chinese = QString(language) == "CHINESE_SIMPLIFIED";
    EXPECT_TRUE(text.contains(QString::fromUtf8(chinese ? c.Chinese : c.English))) << text.toStdString();
    const QDate last = thisMonth.addMonths(1).addDays(-1);
    EXPECT_TRUE(text.contains(thisMonth.toString("yyyy-MM-dd") + " - " + last.toString("yyyy-MM-dd") + " 23:59:59"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(c.Row))) << c.Row << "\n" << text.toStdString();
    // The translated word is matched literally, while the part after it is a pattern starting with
    // the bracketed count.
    if (c.Totals)
        EXPECT_TRUE(text.contains(QRegularExpression(QRegularExpression::escape(GetLangString("Total")) + c.Totals)))
            << c.Totals;
    else EXPECT_FALSE(text.contains(GetLangString("Total") + "(")) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, SalesOrderPrint,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED")),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, which
                             // gives names such as xsdhmx_ENGLISH.
                             return std::string(std::get<0>(info.param).Action) + "_" + std::get<1>(info.param);
                         });

}  // namespace

} // namespace sales_order_print_test
