// The batch stock report reached by its action and the stock age analysis reached by the
// dialog's OK, printed through their shipped templates into a PDF in both languages.

#include "BatchReportFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace batch_print_test {

using namespace batchreports;

namespace {

// The texts expected on the printed pages for one language; Total is joined directly to the row
// count, as in Total(2).
struct TPrintLanguage {
    const char* Name;
    const char* Total;
    const char* Batches;
    const char* Ages;
    const char* FirstBand;
};

const TPrintLanguage kLanguages[] = {
    {"ENGLISH", "Total", "Stock by batch", "Age of stock analysis", "1-30 days"},
    {"CHINESE_SIMPLIFIED", "合计", "库存批次数量明细帐", "库存物品库龄分析", "1-30天"}};

class BatchPrint : public BatchReports, public ::testing::WithParamInterface<TPrintLanguage> {
protected:
    QTemporaryDir out;

    // Replaces the fixture's own SetUp, which would open the books in English. The templates go in
    // after StartBooks, one for each of the two windows printed.
    void SetUp() override {
        StartBooks(GetParam().Name);
        for (const char* name : {"FrmShowKcpcslmx", "FrmShowKlfx"}) UseShippedTemplate(GetParam().Name, name);
    }
    QString Printed(TBaseDataViewForm* f) { return PrintedText(f, out.filePath(f->Section() + ".pdf")); }
    // True when the words stand in this order on one line with only white space between them. The
    // match may begin or end inside a longer word, so "5.00" is also found in "15.00".
    static bool HasLine(const QString& AText, const QStringList& AWords) {
        QStringList escaped;
        for (const QString& w : AWords) escaped << QRegularExpression::escape(w);
        const QRegularExpression re(escaped.join(QStringLiteral("\\s+")));
        // Lines are tested one at a time because \s+ also matches a line break and could join
        // words of two rows.
        for (const QString& line : AText.split('\n'))
            if (re.match(line).hasMatch()) return true;
        return false;
    }
};

// L3 is used up by the seeding, so the batch report lists L1 and L2, hence the count (2) and the
// quantity 5 + 3 = 8.00. The age analysis puts both lots into one row of goods B, hence its count
// (1).
TEST_P(BatchPrint, BothWindowsPrintTheirCaptionRowsAndTotals) {
    const TPrintLanguage& L = GetParam();
    SeedLots();
    TFrmShowKcpcslmx* f = OpenFromMenu<TFrmShowKcpcslmx>("kcslmx");
    ASSERT_NE(f, nullptr);
    QString text = Printed(f);
    EXPECT_TRUE(text.contains(L.Batches)) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {"L1"})) << text.toStdString();
    // (Right-aligned cells run into the next cell in the extracted text.)
    EXPECT_TRUE(HasLine(text, {"L1", D.addDays(-25).toString("yyyy-MM-dd")})) << text.toStdString();
    // Shelf life and expiry date run together in the extracted text: L1 was produced at D-25, and
    // 30 days on is D+5.
    EXPECT_TRUE(text.contains("30" + D.addDays(5).toString("yyyy-MM-dd"))) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {"B", "Nut", "pcs", "5.00"})) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {L.Total + QString("(2)")})) << text.toStdString();
    EXPECT_TRUE(text.contains("8.00")) << text.toStdString();

    // Taken before the dialog is worked, so that the wait below sees the window its OK opens.
    const qsizetype before = Windows<TFrmShowKlfx>().size();
    RunKlfx([](TFrmKlfx* dlg) {
        Click(dlg->rbProDate);
        QTest::mouseClick(dlg->BitBtn1, Qt::LeftButton);
    });
    ASSERT_TRUE(WaitFor([before] { return Windows<TFrmShowKlfx>().size() > before; }, 10000));
    TFrmShowKlfx* ages = Windows<TFrmShowKlfx>().back();
    text = Printed(ages);
    EXPECT_TRUE(text.contains(L.Ages)) << text.toStdString();
    EXPECT_TRUE(text.contains(L.FirstBand)) << text.toStdString();
    EXPECT_TRUE(text.contains(D.toString("yyyy-MM-dd"))) << text.toStdString();
    // B: L1 (D-25) in the first band, L2 (D-31) in the second.
    EXPECT_TRUE(HasLine(text, {"B", "Nut", "pcs", "5.00", "3.00"})) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {L.Total + QString("(1)")})) << text.toStdString();
}

// The language name becomes the suffix of the test's name in place of an index, so a failure shows
// its language.
INSTANTIATE_TEST_SUITE_P(Languages, BatchPrint, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

} // namespace batch_print_test
