// The stock-in reports printed through their shipped templates in both languages, and saved
// through the data-exchange service.

#include "StockInReportFixture.h"

#include "foundation/lists/DataExchange.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace stockdocs_stock_in_print_test {

using namespace stockinreports;

namespace {

class StockInPrint : public StockInReports {
protected:
    QTemporaryDir out;
    TDataExchange keptExchange;

    void SetUp() override {}  // each test starts in its language
    // Has to come first in every test. Besides the language and templates it stores the present
    // exchange functions, which TearDown puts back; without this call TearDown would overwrite
    // them with an empty set.
    void Start(const char* ALanguage) {
        StartIn(ALanguage);
        keptExchange = DataExchange();
        for (const char* name : {"FrmShowRkmx", "FrmShowRkhz"}) UseShippedTemplate(ALanguage, name);
    }
    void TearDown() override {
        // A test may have installed a function that refers to its own local variables, so it must
        // not stay in place after the test has ended.
        DataExchange() = keptExchange;
        CurrentUser.HidePrice = 0;
        StockInReports::TearDown();
    }
    // The file is named after the window's section, so two windows printed in one test do not
    // overwrite each other's PDF.
    QString PrintedText(TBaseDataViewForm* f) { return StockInReports::PrintedText(f, out.filePath(f->Section() + ".pdf")); }
    // True when a line of the printed text matches the pattern.
    static bool HasLine(const QString& AText, const QString& APattern) {
        const QRegularExpression re(APattern);
        // Matching one line at a time lets ^ and $ in a pattern stand for the ends of a printed
        // line.
        for (const QString& line : AText.split('\n'))
            if (re.match(line).hasMatch()) return true;
        return false;
    }
    // The range the title band prints for this month.
    QString RangeText() const {
        // With thisMonth on the first of a month this gives that month's last day, whatever its
        // length: 2024-02-01 becomes 2024-03-01 and then 2024-02-29. The text is escaped because
        // callers build it into a pattern.
        const QDate last = thisMonth.addMonths(1).addDays(-1);
        return QRegularExpression::escape(thisMonth.toString("yyyy-MM-dd") + " - " + last.toString("yyyy-MM-dd") +
                                          " 23:59:59");
    }
    // Stock-in RK100 of ALines lines of goods A into W1/P1, saved by the writer.
    void SaveLong(int ALines) {
        ARKD d;
        d.RKDHZ.VoucherNO = "RK100";
        d.RKDHZ.WarehouseInDate = thisMonth.toString("yyyy-MM-dd");
        d.RKDHZ.OperatDate = thisMonth.toString("yyyy-MM-dd") + " 09:00:00";
        d.RKDHZ._Operator = "Administrator";
        for (int i = 1; i <= ALines; ++i) {
            RecRKD l;
            l.VoucherNO = "RK100";
            l.NO = i;
            l.PartNumber = "A";
            l.UnitPrice = 1;
            l.Quantity = 1;
            l.Amount = 1;
            l.WarehouseCode = "W1";
            l.PositionCode = "P1";
            // Only the first line gets a memo, so a single row has to grow while the other rows
            // keep their usual height.
            l.Memo = i == 1 ? QString("a memo long enough to wrap in its column") : QString();
            d.RKDS.push_back(l);
        }
        // Every line has quantity 1 and amount 1, so both header totals equal the number of lines.
        d.RKDHZ.TotalQuantity = d.RKDHZ.TotalAmount = ALines;
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveRKD(d, true, error, false)) << error.toStdString();
    }
};

TEST_F(StockInPrint, BothWindowsPrintRowsTotalsStateRangeAndPageNumbersInEnglish) {
    Start("ENGLISH");
    SeedExamples();
    TFrmShowRkhz* s = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(s, nullptr);
    const QString summary = PrintedText(s);
    EXPECT_TRUE(summary.contains("Stock-ins by goods")) << summary.toStdString();
    // Each row on its own line: goods, quantity, amount, warehouse and position.
    EXPECT_TRUE(HasLine(summary, R"(^\s*A\s+Bolt\s+pcs\s+6\.00\s+30\.00\s*W1\s+P1\s*$)"));
    EXPECT_TRUE(HasLine(summary, R"(^\s*A\s+Bolt\s+pcs\s+6\.00\s+30\.00\s*W2\s+P2\s*$)"));
    // Two rows of 6.00 and 30.00 each, one per warehouse, make 12.00 and 60.00.
    EXPECT_TRUE(HasLine(summary, R"(^\s*Total\(2\)\s+12\.00\s+60\.00\s*$)"));
    EXPECT_TRUE(HasLine(summary, R"(^\s*State: Document state \| All\s+Range: )" + RangeText() + R"(\s*$)"));
    EXPECT_TRUE(HasLine(summary, R"(^\s*page 1 of 1\s*$)"));

    TFrmShowRkmx* d = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(d, nullptr);
    d->Engine().FrameWarehouseFilter1->cboKF->SetKeyText("W1");
    // The change handler is called directly, so the filter takes effect whether or not setting the
    // key raises the change itself.
    d->Engine().FrameWarehouseFilter1->cboKFChange(d->Engine().FrameWarehouseFilter1->cboKF);
    const QString detail = PrintedText(d);
    const QString day = QRegularExpression::escape(thisMonth.toString("yyyy-MM-dd"));
    EXPECT_TRUE(HasLine(detail, R"(^\s*RK001\s+)" + day + R"(\s+A\s+Bolt\s+pcs\s+10\.00\s+5\.00\s+50\.00\s*W1\s+P1\s*$)"))
        << detail.toStdString();
    // RK003 prints with a minus, and it lowers the total below: 10 - 4 = 6.00 and 50 - 20 = 30.00.
    EXPECT_TRUE(HasLine(detail, R"(^\s*RK003\s+)" + day + R"(\s+A\s+Bolt\s+pcs\s+-4\.00\s+5\.00\s+-20\.00\s*W1\s+P1\s*$)"));
    // RK004 lies in W2, so the warehouse filter must keep it out of the print as well.
    EXPECT_FALSE(detail.contains("RK004"));
    // The print names the chosen filter; filters left empty print their caption alone.
    EXPECT_TRUE(HasLine(detail, R"(^\s*Warehouse: W1 - Main\s+Position:\s+Department:\s+Employee:\s*$)"));
    EXPECT_TRUE(HasLine(detail, R"(^\s*Total\(2\)\s+6\.00\s+30\.00\s*$)"));
    EXPECT_TRUE(HasLine(detail, R"(^\s*page 1 of 1\s*$)"));
}

TEST_F(StockInPrint, ALongDetailEndsOnItsLastPageNumberAndHiddenPricesPrintMasked) {
    Start("ENGLISH");
    SeedExamples();
    // 70 lines on top of the three seeded ones give 73 rows, enough to fill three pages. The
    // quantities add up to 12 + 70 = 82.00.
    SaveLong(70);
    CurrentUser.HidePrice = 1;
    TFrmShowRkmx* d = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(d, nullptr);
    const QString text = PrintedText(d);
    EXPECT_TRUE(HasLine(text, R"(^\s*page 1 of 3\s*$)")) << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(^\s*page 3 of 3\s*$)"));
    EXPECT_FALSE(text.contains("page 4 of"));
    // Prices and amounts masked on every row, the quantities printed.
    const QString day = QRegularExpression::escape(thisMonth.toString("yyyy-MM-dd"));
    EXPECT_TRUE(HasLine(text, R"(^\s*RK001\s+)" + day + R"(\s+A\s+Bolt\s+pcs\s+10\.00\s+\*\*\*\*\*\s+\*\*\*\*\*\s*W1\s+P1\s*$)"));
    // 50.00 is the real amount of RK001, so it must not show up anywhere in the print.
    EXPECT_FALSE(text.contains("50.00"));
    // Counts over the whole text, across the page breaks. Together with the plain count of RK100
    // below, it shows that no line is lost, repeated or printed with its price.
    EXPECT_EQ(text.count(QRegularExpression(R"(RK100\s+\S+\s+A\s+Bolt\s+pcs\s+1\.00\s+\*\*\*\*\*\s+\*\*\*\*\*\s*W1)")), 70);
    // When prices are hidden, the totals row prints stars under the price as well as the amount;
    // with prices shown it prints only quantity and amount.
    EXPECT_TRUE(HasLine(text, R"(^\s*Total\(73\)\s+82\.00\s+\*\*\*\*\*\s+\*\*\*\*\*\s*$)"));
    EXPECT_EQ(text.count(QRegularExpression(R"(RK100\s)")), 70);
    // The long memo grows its row instead of being cut.
    EXPECT_TRUE(text.contains("a memo long")) << text.toStdString();
    // The wrapped memo is spread over several printed lines and cannot be searched as one text, so
    // its beginning and its last word are looked for separately.
    EXPECT_TRUE(text.contains("column"));
}

TEST_F(StockInPrint, BothWindowsPrintInChinese) {
    Start("CHINESE_SIMPLIFIED");
    SeedExamples();
    TFrmShowRkhz* s = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(s, nullptr);
    const QString summary = PrintedText(s);
    EXPECT_TRUE(summary.contains("入库汇总")) << summary.toStdString();
    EXPECT_TRUE(HasLine(summary, R"(^\s*A\s+Bolt\s+pcs\s+6\.00\s+30\.00\s*W1\s+P1\s*$)"));
    // The word for the total is read from the language texts and escaped, so that it is matched
    // literally inside the pattern.
    EXPECT_TRUE(HasLine(summary, "^\\s*" + QRegularExpression::escape(GetLangString("Total")) + R"(\(2\)\s+12\.00\s+60\.00\s*$)"));
    EXPECT_TRUE(HasLine(summary, RangeText()));
    EXPECT_TRUE(HasLine(summary, R"(^\s*第 1 页，共 1 页\s*$)"));
    TFrmShowRkmx* d = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(d, nullptr);
    const QString detail = PrintedText(d);
    EXPECT_TRUE(detail.contains("入库明细")) << detail.toStdString();
    EXPECT_TRUE(HasLine(detail, R"(^\s*RK004\s+.*\s6\.00\s+5\.00\s+30\.00\s*W2\s+P2)"));
    // Without a warehouse filter all three documents count: 10 - 4 + 6 = 12.00 and 50 - 20 + 30 =
    // 60.00.
    EXPECT_TRUE(HasLine(detail, "^\\s*" + QRegularExpression::escape(GetLangString("Total")) + R"(\(3\)\s+12\.00\s+60\.00\s*$)"));
    EXPECT_TRUE(HasLine(detail, R"(^\s*第 1 页，共 1 页\s*$)"));
}

TEST_F(StockInPrint, SaveAsHandsTheGridAndTotalsToTheServiceAndIsHiddenWithoutOne) {
    Start("ENGLISH");
    SeedExamples();
    QList<QWidget*> grids;
    TImpStringgrid* totals = nullptr;
    // Installed before the window is opened, since the button is expected to be visible right
    // after opening. The function writes no file; it only records what it was handed.
    DataExchange().ExportGridsToFile = [&](const QList<QWidget*>& AGrids, TImpStringgrid* ATotals) {
        grids = AGrids;
        totals = ATotals;
    };
    TFrmShowRkhz* s = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->BtnSaveAs->isVisible());
    QTest::mouseClick(s->BtnSaveAs, Qt::LeftButton);
    // The pointers are compared, so the service must get the window's own grid and totals grid,
    // not copies of them.
    EXPECT_EQ(grids, QList<QWidget*>{s->DBGrid1});
    EXPECT_EQ(totals, s->sgTotal);

    // Cleared before the next window is opened, so the detail starts with no export service and
    // has to hide its button.
    DataExchange().ExportGridsToFile = nullptr;
    TFrmShowRkmx* d = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->BtnSaveAs->isVisible());
}

}  // namespace

} // namespace stockdocs_stock_in_print_test
