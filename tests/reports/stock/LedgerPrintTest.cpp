// Every ledger opened through its action on its default, printed through its shipped template
// into a PDF in both languages: the caption, a row and the totals; the many-goods ledger with
// each goods-warehouse-position group and its own sums.

#include "StockLedgerFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace ledger_print_test {

using namespace stockledgers;

namespace {

// The test picks captions by position, so their order must stay the same in every language. The
// texts are UTF-8, which is how QString reads a plain char pointer.
struct TPrintLanguage {
    const char* Name;
    const char* Total;
    const char* Subtotal;
    const char* Captions[5];  // one-item, many-goods, monthly, category, stock-take
};

// Name selects the program's language and the templates and also ends the test's name, where
// GoogleTest accepts only letters, digits and underscores.
const TPrintLanguage kLanguages[] = {
    {"ENGLISH", "Total", "Subtotal",
     {"Receipts and issues (one item)", "Receipts and issues (several items)", "Stock ledger", "Stock ledger by class",
      "Stock-take differences"}},
    {"CHINESE_SIMPLIFIED", "合计", "小计", {"物品收发明细", "物品收发明细（多物品）", "库存明细帐(月报)", "库存分类帐(月报)", "盈亏明细表"}}};

// StockLedgers is already a test fixture, so only the parameter interface is added to it.
class LedgerPrint : public StockLedgers, public ::testing::WithParamInterface<TPrintLanguage> {
protected:
    // Holds the PDFs and is removed together with the test object.
    QTemporaryDir out;

    // Takes the place of the base fixture's SetUp, so the start happens here, in the language of
    // the parameter. The templates are put in place before a window is opened.
    void SetUp() override {
        StartIn(GetParam().Name);
        for (const char* name : {"FrmShowShpmx", "FrmShowShpmx_mult", "FrmShowKCMX", "FrmShowKCFL", "FrmShowyqmx"})
            UseShippedTemplate(GetParam().Name, name);
    }
    // The section names the PDF, so each ledger writes a file of its own.
    QString Printed(TBaseDataViewForm* f) { return PrintedText(f, out.filePath(f->Section() + ".pdf")); }
    // A line of the text holds the words in this order, whatever the blanks between them.
    static bool HasLine(const QString& AText, const QStringList& AWords) {
        // Escaping matters for words such as "Total(2)", whose brackets would otherwise form a
        // group and match "Total2". The pattern is not anchored, so a row may have more columns
        // before and after the words.
        QStringList escaped;
        for (const QString& w : AWords) escaped << QRegularExpression::escape(w);
        const QRegularExpression re(escaped.join(QStringLiteral("\\s+")));
        // Lines are tried one by one because the blanks in the pattern would also match a line
        // break and join two rows.
        for (const QString& line : AText.split('\n'))
            if (re.match(line).hasMatch()) return true;
        return false;
    }
};

TEST_P(LedgerPrint, EveryLedgerPrintsItsCaptionARowAndTheTotals) {
    const TPrintLanguage& L = GetParam();
    SeedBooks();
    At(2025, 3, 6);
    SaveStockIn("RK3", QDate(2025, 3, 6), "B", 5, 2);
    Post("RK3", vtRKD);
    // The clock is set before the monthly ledger opens on its default period, which the check for
    // 202503 below expects to be March.
    At(2025, 3, 20);

    TFrmShowKCMX* kcmx = OpenFromMenu<TFrmShowKCMX>("kcmx");
    ASSERT_NE(kcmx, nullptr);
    QString text = Printed(kcmx);
    EXPECT_TRUE(text.contains(L.Captions[2])) << text.toStdString();
    // Pairs of quantity and amount: opening 40, received 10, two unused pairs, closing 50.
    EXPECT_TRUE(HasLine(text, {"A", "Bolt", "pcs", "40.00", "40.00", "10.00", "10.00", "0.00", "0.00", "0.00", "0.00",
                               "50.00", "50.00"}))
        << text.toStdString();
    // B adds 5 pieces worth 10, so receipts come to 15 and 20 and the closing stock to 55 and 60.
    // Zero sums do not appear between them, unlike in the rows.
    EXPECT_TRUE(HasLine(text, {L.Total + QString("(2)"), "40.00", "40.00", "15.00", "20.00", "55.00", "60.00"}))
        << text.toStdString();
    EXPECT_TRUE(text.contains("202503")) << text.toStdString();

    TFrmShowKCFL* kcfl = OpenFromMenu<TFrmShowKCFL>("kcfl");
    ASSERT_NE(kcfl, nullptr);
    text = Printed(kcfl);
    EXPECT_TRUE(text.contains(L.Captions[3])) << text.toStdString();
    // These are A's figures alone, 40 + 10 = 50; the receipt of B does not enter them.
    EXPECT_TRUE(HasLine(text, {"Hardware", "40.00", "10.00", "0.00", "0.00", "0.00", "0.00", "50.00"})) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {L.Total + QString("(1)"), "40.00", "10.00", "50.00"})) << text.toStdString();

    TFrmShowShpmx* one = OpenFromMenu<TFrmShowShpmx>("shpmx");
    ASSERT_NE(one, nullptr);
    one->FrameDateTimeSearch1->SetDateRangeIndex(drAll);
    ChooseGoods(one, "A");
    text = Printed(one);
    EXPECT_TRUE(text.contains(L.Captions[0])) << text.toStdString();
    // The receipt columns the screen leaves blank are printed as 0.00. Then come 40 issued at 1.00
    // and 60 left.
    EXPECT_TRUE(HasLine(text, {"CK1", "0.00", "0.00", "0.00", "40.00", "1.00", "40.00", "60.00", "1.00", "60.00"}))
        << text.toStdString();
    // Received 100 + 10 = 110, issued 40 + 20 = 60, over four movements.
    EXPECT_TRUE(HasLine(text, {L.Total + QString("(4)"), "110.00", "110.00", "60.00", "60.00"})) << text.toStdString();

    TFrmShowShpmx_mult* many = OpenFromMenu<TFrmShowShpmx_mult>("shpmx_mult");
    ASSERT_NE(many, nullptr);
    // The range of the examples' last month (the default is the month of today).
    many->FrameDateTimeSearch1->SetDateRangeIndex(drBetween);
    many->FrameDateTimeSearch1->SetdtDateTimeFrom(QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    // The end is the last second of the day, so movements on the 31st still count.
    many->FrameDateTimeSearch1->SetdtDateTimeTo(QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59)));
    QTest::mouseClick(many->btnRefresh, Qt::LeftButton);
    text = Printed(many);
    EXPECT_TRUE(text.contains(L.Captions[1])) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {"RK2", "10.00", "1.00", "10.00"})) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {"RK3", "5.00", "2.00", "10.00"})) << text.toStdString();
    // Each group with its own sums, then the grand total.
    EXPECT_TRUE(HasLine(text, {L.Subtotal, "10.00", "10.00", "0.00", "0.00"})) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {L.Subtotal, "5.00", "10.00", "0.00", "0.00"})) << text.toStdString();
    // The grid's totals row closes the list as a group of its own.
    EXPECT_TRUE(text.contains(L.Total + QString("(2)"))) << text.toStdString();
    // The totals row is printed under the subtotal's word: 10 + 5 = 15 pieces and 10 + 10 = 20 in
    // amount.
    EXPECT_TRUE(HasLine(text, {L.Subtotal, "15.00", "20.00", "0.00", "0.00"})) << text.toStdString();
    EXPECT_TRUE(text.contains("Bolt") && text.contains("Nut")) << text.toStdString();

    // The count comes after the other four ledgers are printed, so their figures are those from
    // before it.
    CountMarch();
    TFrmShowyqmx* yqmx = OpenFromMenu<TFrmShowyqmx>("yqmx", "pdgl");
    ASSERT_NE(yqmx, nullptr);
    text = Printed(yqmx);
    EXPECT_TRUE(text.contains(L.Captions[4])) << text.toStdString();
    // 50 on the books against 47 counted gives -3, at a price of 1.00.
    EXPECT_TRUE(HasLine(text, {"A", "Bolt", "pcs", "1.00", "50.00", "50.00", "47.00", "47.00", "-3.00", "-3.00"}))
        << text.toStdString();
    EXPECT_TRUE(HasLine(text, {L.Total + QString("(1)"), "50.00", "50.00", "47.00", "47.00", "-3.00", "-3.00"}))
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, LedgerPrint, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

} // namespace ledger_print_test
