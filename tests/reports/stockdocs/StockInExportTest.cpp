// The stock-ins by goods saved as a workbook the way an English-speaking operator does it: the
// window's export button, the save dialog answered with a ".xlsx" name, and the cells read back.

#include "StockInReportFixture.h"

#include "foundation/lists/DataExchange.h"
#include "platform/report/ReportExport.h"
#include "reports/exchange/ExportGridsToFile.h"
#include "tests/reports/exchange/XlsxReader.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace stock_in_export_test {

using namespace stockinreports;
using namespace tarvik::exchange::test;

namespace {

class StockInExport : public StockInReports {
protected:
    QTemporaryDir out;
    TDataExchange keptExchange;
    std::function<bool(const QString&)> keptOpen;

    void SetUp() override {
        StockInReports::SetUp();
        keptExchange = DataExchange();
        InstallGridExport();
        keptOpen = ExportOpenFile();
        ExportOpenFile() = [](const QString&) { return true; };
    }
    void TearDown() override {
        ExportOpenFile() = keptOpen;
        DataExchange() = keptExchange;
        StockInReports::TearDown();
    }
    // Saves the window's grid through its export button under the name given.
    void SaveAs(TBaseDataForm& AWindow, const QString& AFile) {
        bool asked = false;
        WhenModal<QFileDialog>([&](QFileDialog* d) {
            asked = true;
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(AFile);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(AWindow.BtnSaveAs, Qt::LeftButton);
        EXPECT_TRUE(asked);
    }
    // The column letter of the title cell in row 1 that reads ATitle; empty when none does.
    static QString ColumnOf(const QMap<QString, TXlsxCell>& ACells, const QString& ATitle) {
        for (auto c = ACells.cbegin(); c != ACells.cend(); ++c)
            if (QRegularExpression(QStringLiteral("^[A-Z]+1$")).match(c.key()).hasMatch() && c.value().Value == ATitle)
                return c.key().chopped(1);
        return QString();
    }
};

// Amounts of a thousand and more are numbers in the file, and the totals row holds each total
// under the column it totals.
TEST_F(StockInExport, ThousandsAreNumbersAndTheTotalsStandUnderTheirColumns) {
    Save("RK001", thisMonth, "A", 300, 5, "W1", "P1");
    Save("RK002", thisMonth, "A", 250, 4.5, "W2", "P2");
    TFrmShowRkhz* s = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->BtnSaveAs->isVisible());
    const QString file = out.filePath("stockins.xlsx");
    SaveAs(*s, file);
    ASSERT_TRUE(QFile::exists(file));
    const auto cells = ReadXlsx(file).Cells(1);
    QStringList dump;
    for (auto c = cells.cbegin(); c != cells.cend(); ++c)
        dump << c.key() + "=" + c.value().Type + ":" + c.value().Value;
    const QString all = dump.join(' ');
    const QString qty = ColumnOf(cells, s->DBGrid1->ToColumn("Quantity")->TitleCaption());
    const QString amount = ColumnOf(cells, s->DBGrid1->ToColumn("Amount")->TitleCaption());
    ASSERT_FALSE(qty.isEmpty()) << all.toStdString();
    ASSERT_FALSE(amount.isEmpty()) << all.toStdString();
    // Rows 2 and 3 the two places, row 4 the totals.
    QStringList amounts;
    for (int row = 2; row <= 3; ++row) {
        const TXlsxCell cell = cells.value(amount + QString::number(row));
        EXPECT_EQ(cell.Type, "") << "a number: " << all.toStdString();
        amounts << cell.Value;
    }
    amounts.sort();
    EXPECT_EQ(amounts, QStringList({"1125", "1500"})) << all.toStdString();
    EXPECT_EQ(cells.value(qty + "4").Type, "") << all.toStdString();
    EXPECT_EQ(cells.value(qty + "4").Value, "550") << all.toStdString();
    EXPECT_EQ(cells.value(amount + "4").Type, "") << all.toStdString();
    EXPECT_EQ(cells.value(amount + "4").Value, "2625") << all.toStdString();
    EXPECT_EQ(cells.value("A4").Value, "Total(2)") << all.toStdString();
}

// The same list printed through its shipped English template and saved from the print as a
// workbook: the amounts the template prints as "1,500.00" are numbers, and the totals row's
// totals stand under the quantity and amount titles.
TEST_F(StockInExport, ThePrintedListSavedAsAWorkbookKeepsNumbersAndTotalsUnderTheirTitles) {
    UseShippedTemplate("ENGLISH", "FrmShowRkhz");
    Save("RK001", thisMonth, "A", 300, 5, "W1", "P1");
    Save("RK002", thisMonth, "A", 250, 4.5, "W2", "P2");
    TFrmShowRkhz* s = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(s, nullptr);
    const QString file = out.filePath("printed.xlsx");
    RunListReport(*s, StdReportFileName(s->Section()), [&file](tarvik::report::Report& r) {
        EXPECT_TRUE(r.Export(tarvik::report::ExportFormat::Xlsx, file)) << r.LastError().toStdString();
    });
    ASSERT_TRUE(QFile::exists(file));
    const auto cells = ReadXlsx(file).Cells(1);
    QStringList dump;
    for (auto c = cells.cbegin(); c != cells.cend(); ++c) dump << c.key() + "=" + c.value().Type + ":" + c.value().Value;
    const std::string all = dump.join(' ').toStdString();
    // The titles' row and columns, and the rows of the two places and of the totals.
    QString qty, amount;
    int titles = 0;
    for (auto c = cells.cbegin(); c != cells.cend(); ++c) {
        const QString column = c.key().section(QRegularExpression("[0-9]"), 0, 0);
        if (c.value().Value == "Quantity") {
            qty = column;
            titles = c.key().mid(column.size()).toInt();
        }
        if (c.value().Value == "Amount") amount = column;
    }
    ASSERT_GT(titles, 0) << all;
    ASSERT_FALSE(qty.isEmpty()) << all;
    ASSERT_FALSE(amount.isEmpty()) << all;
    int totalsRow = 0;
    QStringList amounts;
    for (auto c = cells.cbegin(); c != cells.cend(); ++c) {
        if (c.value().Value.startsWith("Total(")) totalsRow = c.key().mid(c.key().indexOf(QRegularExpression("[0-9]"))).toInt();
        if (c.key().startsWith(amount) && c.key().mid(amount.size()).toInt() > titles && c.value().Type == "") amounts << c.value().Value;
    }
    ASSERT_GT(totalsRow, titles + 2) << all;
    const TXlsxCell totalQty = cells.value(qty + QString::number(totalsRow));
    const TXlsxCell totalAmount = cells.value(amount + QString::number(totalsRow));
    EXPECT_EQ(totalQty.Type, "") << "a number: " << all;
    EXPECT_EQ(totalQty.Value, "550") << all;
    EXPECT_EQ(totalAmount.Type, "") << "a number: " << all;
    EXPECT_EQ(totalAmount.Value, "2625") << all;
    amounts.sort();
    EXPECT_EQ(amounts, QStringList({"1125", "1500", "2625"})) << all;
}

} // namespace

} // namespace stock_in_export_test
