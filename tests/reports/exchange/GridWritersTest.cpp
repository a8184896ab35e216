// The export's files as bytes and as read back: BIFF2 records under a Chinese and an English
// interface, comma-separated text through a strict reader, and workbooks through their XML.

#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpColumnTitle.h"
#include "foundation/controls/TImpGridColumns.h"
#include "foundation/controls/TListView.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/data/Field.h"
#include "tests/platform/export/ExportTestSupport.h"
#include "tests/reports/exchange/ExchangeTestSupport.h"
#include "tests/reports/exchange/XlsxReader.h"
#include "tests/support/TempProgramDir.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace grid_writers_test {

using namespace tarvik::exchange;
using namespace tarvik::exchange::test;
using tarvik::data::TFieldType;
using tarvik::exporting::test::BiffRecord;
using tarvik::exporting::test::BiffRecords;
using tarvik::exporting::test::ReadAll;
using tarvik::exporting::test::Word;

namespace {

using tarvik::exporting::test::kBiffBlank;
using tarvik::exporting::test::kBiffLabel;
using tarvik::exporting::test::kBiffNumber;
using tarvik::exporting::test::kBiffRK;

// The cell records of an .xls file by (row, column).
std::map<std::pair<int, int>, tarvik::exporting::test::BiffCell> CellsOf(const std::vector<BiffRecord>& ARecords) {
    // The map is ordered by row, then column, both from 0 as in the file. The tests read it with
    // at(), which throws for a cell the file does not hold, so a missing cell fails the test
    // instead of reading as an empty one.
    return tarvik::exporting::test::BiffCells(ARecords);
}

// Runs each TEST_P twice, once for every interface language named at the end of the file. A test
// expects the same result in both, so a writer that let the language change a cell would fail in
// one of the two runs.
class GridWriters : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        SetExePath(dir.path());
        SetInterfaceLanguage(QString::fromLatin1(GetParam()));
        // The default locale is fixed because the shown texts depend on it: "1,234.50" reads as
        // 1234.5 only where the comma groups and the dot is the decimal sign. Without this line
        // the results would follow the machine's region.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The three settings differ on purpose. A number format in a workbook then tells which
        // setting it came from: "0.000" is quantity, "0.0000" amount and "0.00" price.
        FormatQtyFloat = 3;
        FormatAmountFloat = 4;
        FormatPriceFloat = 2;
    }
    void TearDown() override {
        // The default locale belongs to the whole process, so it is put back for the tests that
        // run afterwards.
        QLocale::setDefault(QLocale::system());
        SetExePath(QString());
    }
    bool Chinese() const { return std::strcmp(GetParam(), "CHINESE_SIMPLIFIED") == 0; }
    QString File(const QString& AName) const { return out.filePath(AName); }

    tarvik::test::TempProgramDir dir;
    // Receives the exported files, apart from the program folder above. The directory deletes
    // itself with its contents when the fixture is destroyed, which is after TearDown.
    QTemporaryDir out;
};

const std::vector<TTestColumn> kGoods = {{"PartNumber", TFieldType::String, "Code"},
                                         {"Name", TFieldType::String, "Name"},
                                         {"Qty", TFieldType::Integer, "Qty", taRightJustify},
                                         {"Amount", TFieldType::Float, "Amount", taRightJustify}};

} // namespace

TEST_P(GridWriters, AnEmptyGridGivesItsHeadTitlesAndEndAsUnicodeInEveryLanguage) {
    TTestDataGrid g(kGoods, {});
    const auto result = WriteXls({g.Grid.get()}, File("e.xls"));
    ASSERT_TRUE(result.Written) << result.Error.toStdString();
    const auto records = BiffRecords(ReadAll(File("e.xls")));
    // Stops the test before records[1] and back() are used on a file too short to hold them.
    ASSERT_GT(records.size(), 8u);
    // In BIFF, 0x0042 is the code page record, and 1200 in it means UTF-16. It must come directly
    // after the opening record, and with the same value in both languages.
    EXPECT_EQ(records[1].id, 0x0042);
    EXPECT_EQ(Word(records[1].body, 0), 1200);
    const auto cells = CellsOf(records);
    // Four cells are the four titles. An empty grid adds no blank data row.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells.at({0, 1}).text, "Name");
    // 0x000A is the BIFF end-of-file record, and nothing may follow it.
    EXPECT_EQ(records.back().id, 0x000A);
    // The title row is not counted as written, and zero rows out of zero is a complete export.
    EXPECT_EQ(result.RowsWritten, 0);
    EXPECT_FALSE(result.Incomplete());
}

TEST_P(GridWriters, CellsAreDecidedFromTheShownTextAndLongTextsAreCutWholeCharacters) {
    TTestDataGrid g(kGoods, {{QString(300, QLatin1Char('a')), QString(150, QChar(0x4E2D)), -1, 12.5},
                             {"B", "Widget", 70000, 1234.5},
                             {"C", "Nut", 300, 7.0},
                             {"D", "=1+1", QVariant(), 99.0},
                             {"E", QString::fromUcs4(U"\u87ba\u4e1d \u0e01 \U0001F600 pcs"), 1, 1.0}});
    // Amounts the window masks show "*****": the file must not hold the value.
    g.DataSet->FieldByName("Amount").OnGetText = [](tarvik::data::TField& f, QString& t, bool) {
        // The mask is chosen by value, so only row 4, with 99.0, is hidden. The other amounts show
        // two decimals with grouping: 1234.5 is shown as "1,234.50" and still has to arrive in the
        // file as the number 1234.5.
        t = f.AsFloat() == 99.0 ? QStringLiteral("*****") : QLocale().toString(f.AsFloat(), 'f', 2);
    };
    const auto result = WriteXls({g.Grid.get()}, File("c.xls"));
    ASSERT_TRUE(result.Written);
    const auto cells = CellsOf(BiffRecords(ReadAll(File("c.xls"))));
    // 300 characters are cut to 255; 150 Chinese characters stay whole, in either interface.
    EXPECT_EQ(cells.at({1, 0}).text, QString(255, QLatin1Char('a')));
    // 150 Chinese characters would take 300 bytes at two bytes each. They stay whole because the
    // limit of 255 counts characters, not bytes.
    EXPECT_EQ(cells.at({1, 1}).text, QString(150, QChar(0x4E2D)));
    // The emoji is two UTF-16 units, so it comes back equal only if the pair is neither split nor
    // replaced on the way.
    EXPECT_EQ(cells.at({5, 1}).text, QString::fromUcs4(U"\u87ba\u4e1d \u0e01 \U0001F600 pcs"));
    // Counts the cells that lost text, here only the 300-letter code, and not the characters lost.
    EXPECT_EQ(result.LabelsCut, 1);
    struct Case { int row, col; std::uint16_t id; double number; };
    // The record type depends on both column and value. In the integer column 300 goes into an RK
    // record, while -1 and 70000, neither of which fits an unsigned 16-bit integer, go into NUMBER
    // records. In the float column even the whole 7 is a NUMBER.
    for (const Case& c : {Case{1, 2, kBiffNumber, -1}, Case{2, 2, kBiffNumber, 70000}, Case{3, 2, kBiffRK, 300},
                          Case{1, 3, kBiffNumber, 12.5}, Case{2, 3, kBiffNumber, 1234.5}, Case{3, 3, kBiffNumber, 7}}) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        EXPECT_EQ(cells.at({c.row, c.col}).id, c.id);
        EXPECT_EQ(cells.at({c.row, c.col}).number, c.number);
    }
    // The record has to be a label: a number record would carry the 99 behind the mask.
    EXPECT_EQ(cells.at({4, 3}).id, kBiffLabel);
    EXPECT_EQ(cells.at({4, 3}).text, "*****");
    EXPECT_EQ(cells.at({4, 1}).text, "=1+1");  // a text, never a formula
    EXPECT_EQ(cells.at({4, 2}).id, kBiffBlank);     // nothing shown: an empty cell
}

TEST_P(GridWriters, RowsStopAt65535AndTheResultTellsHowManyOfHowMany) {
    std::vector<std::vector<QVariant>> rows;
    // Row numbers in the file run from 0 to 65535 and the titles take row 0, which leaves room for
    // 65535 data rows. Of these 65600 the last 65 do not fit.
    for (int i = 0; i < 65600; ++i) rows.push_back({QStringLiteral("P%1").arg(i), QString(), i, 1.0});
    TTestDataGrid g(kGoods, std::move(rows));
    const auto result = WriteXls({g.Grid.get()}, File("big.xls"));
    ASSERT_TRUE(result.Written);
    int last = 0;
    // The first word of a cell record is its row. Blank cells are passed over, which loses nothing
    // because each row here has a code and two numbers.
    for (const auto& r : BiffRecords(ReadAll(File("big.xls"))))
        if (r.id == kBiffLabel || r.id == kBiffNumber || r.id == kBiffRK) last = std::max<int>(last, Word(r.body, 0));
    EXPECT_EQ(last, 65535);
    // The result is checked beside the file because a 16-bit row number can never read higher than
    // 65535, however many rows were written.
    EXPECT_EQ(result.RowsWritten, 65535);
    EXPECT_EQ(result.RowsTotal, 65600);
    EXPECT_TRUE(result.Incomplete());
}

TEST_P(GridWriters, StringGridRightAlignedNumbersAreNumbersAndOthersLabels) {
    TImpStringgrid grid;
    grid.setObjectName(QStringLiteral("sgLines"));
    grid.SetColCount(3);
    grid.SetFixedRows(1);
    grid.SetRowCount(3);
    grid.InitGrid({"Amount", "Code", "Hidden"}, {0, 0, 0}, {taRightJustify, taLeftJustify, taLeftJustify});
    // The width of -1 is what hides column 2, and the last check of this test rests on it.
    grid.SetColWidths(2, -1);
    // SetCells takes the column first and then the row, while the cells read back are keyed by row
    // and then column. This text is therefore found at {1, 0}.
    grid.SetCells(0, 1, QStringLiteral("1,234.50"));
    grid.SetCells(1, 1, QStringLiteral("12"));
    grid.SetCells(0, 2, QStringLiteral("n/a"));
    const auto result = WriteXls({&grid}, File("s.xls"));
    ASSERT_TRUE(result.Written);
    const auto cells = CellsOf(BiffRecords(ReadAll(File("s.xls"))));
    EXPECT_EQ(cells.at({0, 0}).text, "Amount");
    // Alignment decides first and the text second. "1,234.50" in the right-aligned column becomes
    // a number, "12" in the left-aligned one stays a label, and "n/a" is right-aligned but does
    // not read as a number, so it is a label too.
    EXPECT_EQ(cells.at({1, 0}).id, kBiffNumber);
    EXPECT_EQ(cells.at({1, 0}).number, 1234.5);
    EXPECT_EQ(cells.at({1, 1}).id, kBiffLabel);
    EXPECT_EQ(cells.at({1, 1}).text, "12");
    EXPECT_EQ(cells.at({2, 0}).text, "n/a");
    EXPECT_EQ(cells.count({0, 2}), 0u);  // the hidden column takes no place
}

TEST_P(GridWriters, DetailRowsFollowTheirMasterAndAnEmptyRowEndsEachBlock) {
    TTestDataGrid master({{"BillNO", TFieldType::String}}, {{"M1"}, {"M2"}, {"M3"}}, "DBGrid1");
    TTestDataGrid detail({{"Line", TFieldType::String}}, {}, "DBGrid2");
    const std::map<QString, QStringList> lines{{"M1", {"a", "b", "c"}}, {"M2", {}}, {"M3", {"d"}}};
    // The detail follows its master through the refill routine, not through data-set events.
    const auto refill = [&] {
        // Loads the lines of whichever master record is current, so the writer has to move the
        // master first and call this afterwards, once for each record. In the other order a master
        // would get its neighbour's lines.
        std::vector<std::vector<QVariant>> rows;
        for (const QString& l : lines.at(master.DataSet->FieldByName("BillNO").AsString())) rows.push_back({l});
        // The old lines go first, so that M2, which has none, does not keep those of M1.
        detail.DataSet->EmptyDataSet();
        detail.DataSet->LoadRows(std::move(rows));
    };
    const auto result = WriteXls({master.Grid.get(), detail.Grid.get()}, File("md.xls"), nullptr, {refill});
    ASSERT_TRUE(result.Written);
    const auto cells = CellsOf(BiffRecords(ReadAll(File("md.xls"))));
    std::map<std::pair<int, int>, QString> texts;
    for (const auto& [at, c] : cells) texts[at] = c.text;
    // A master's row plus its number of lines plus one gives the next master's row. M1 at 1 with
    // three lines puts M2 at 5, leaving row 4 empty; M2 without lines puts M3 at 6. Comparing
    // whole maps also proves that no other cell was written.
    const std::map<std::pair<int, int>, QString> expected{{{0, 0}, "BillNO"}, {{0, 1}, "Line"}, {{1, 0}, "M1"},
                                                             {{1, 1}, "a"},      {{2, 1}, "b"},    {{3, 1}, "c"},
                                                             {{5, 0}, "M2"},     {{6, 0}, "M3"},   {{6, 1}, "d"}};
    EXPECT_EQ(texts, expected);
    // Counts the master records, not the worksheet rows they spread over.
    EXPECT_EQ(result.RowsWritten, 3);
}

TEST_P(GridWriters, CsvQuotesWhatWouldBreakItsLineAndAStrictReaderGetsItBack) {
    TTestDataGrid g({{"Code", TFieldType::String}, {"Note", TFieldType::String}, {"Qty", TFieldType::Float}},
                    {{"A", "say \"hi\", ok", 1.5}, {"B", "two\r\nlines", 2.0}, {"C", "plain \"quote\"", 3.0}});
    const auto result = WriteCsv({g.Grid.get()}, File("t.csv"));
    ASSERT_TRUE(result.Written);
    const QByteArray bytes = ReadAll(File("t.csv"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    std::vector<QStringList> rows;
    QString why;
    // The strict reader is given the text after the three bytes of the UTF-8 byte order mark,
    // which would otherwise become part of the first title.
    ASSERT_TRUE(ReadStrictCsv(bytes.mid(3), rows, why)) << why.toStdString();
    // One title row and three records, although the line break inside a quoted note makes the file
    // one physical line longer.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], QStringList({"Code", "Note", "Qty"}));
    EXPECT_EQ(rows[1], QStringList({"A", "say \"hi\", ok", "1.5"}));
    EXPECT_EQ(rows[2][1], "two\r\nlines");
    EXPECT_EQ(rows[3][1], "plain \"quote\"");
}

TEST_P(GridWriters, ATreeViewHasNoTextFormAndWritesNoFile) {
    QTreeWidget tree;
    tree.setObjectName(QStringLiteral("tvClass"));
    // Each item belongs to its parent and goes with the tree, so nothing here is deleted by hand.
    auto* root = new QTreeWidgetItem(&tree, QStringList{"root"});
    new QTreeWidgetItem(root, QStringList{"child"});
    const auto result = WriteCsv({&tree}, File("tree.csv"));
    // NoFile sets this case apart from a failed write: the grid simply has nothing to give in this
    // form.
    EXPECT_TRUE(result.NoFile);
    EXPECT_FALSE(QFile::exists(File("tree.csv")));
    // As a worksheet each node sits in the column of its level.
    ASSERT_TRUE(WriteXls({&tree}, File("tree.xls")).Written);
    const auto cells = CellsOf(BiffRecords(ReadAll(File("tree.xls"))));
    // Nodes take one row each, a parent before its children, and this tree has no title row. The
    // child is second and one level down, hence {1, 1}.
    EXPECT_EQ(cells.at({0, 0}).text, "root");
    EXPECT_EQ(cells.at({1, 1}).text, "child");
}

TEST_P(GridWriters, WorkbookTitlesFormatsMaskedTextsMasterDetailAndTotals) {
    TTestDataGrid master({{"BillNO", TFieldType::String, "No"},
                          {"SaleQty", TFieldType::Float, "Qty", taRightJustify},
                          {"TaxRate", TFieldType::Float, "Tax", taRightJustify},
                          {"Weight", TFieldType::Float, "Weight", taRightJustify},
                          {"BillDate", TFieldType::Date, "Date"},
                          {"SalePrice", TFieldType::Float, "Price", taRightJustify}},
                         {{"M1", 2.5, 0.13, 1.25, QDate(2026, 3, 5), 10.0}, {"M2", 1.0, 0.0, 0.0, QDate(2026, 3, 6), 11.0}});
    master.DataSet->FieldByName("SalePrice").OnGetText = [](tarvik::data::TField&, QString& t, bool) { t = QStringLiteral("*****"); };
    master.DataSet->FieldByName("BillDate").OnGetText = [](tarvik::data::TField& f, QString& t, bool) {
        t = f.AsDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    };
    TTestDataGrid detail({{"Line", TFieldType::String, "Line"}}, {}, "DBGrid2");
    const auto refill = [&] {
        std::vector<std::vector<QVariant>> rows;
        // Only M1 has lines. For M2 the rows stay empty, which tests a master that stands alone
        // just before the totals.
        if (master.DataSet->FieldByName("BillNO").AsString() == QLatin1String("M1"))
            rows = {{"a"}, {"b"}, {"c"}};
        detail.DataSet->EmptyDataSet();
        detail.DataSet->LoadRows(std::move(rows));
    };
    QWidget panel;  // the totals grid sits under the data grid, not hidden
    // The panel owns the grid as its parent, so the reference needs no delete.
    TImpStringgrid& totals = *new TImpStringgrid(&panel);
    totals.SetFixedRows(0);
    totals.SetFixedCols(0);
    // One column for each of the master's six. Column 1 of the totals therefore lands under the
    // quantity in B, and column 5 under the price in F.
    totals.SetColCount(6);
    totals.SetRowCount(1);
    totals.SetCells(1, 0, QStringLiteral("3.500"));
    totals.SetCells(5, 0, QString());
    const auto result = WriteXlsx({master.Grid.get(), detail.Grid.get()}, File("w.xlsx"), &totals, {refill});
    ASSERT_TRUE(result.Written) << result.Error.toStdString();
    totals.hide();  // a hidden totals grid adds no row
    ASSERT_TRUE(WriteXlsx({master.Grid.get(), detail.Grid.get()}, File("w2.xlsx"), &totals, {refill}).Written);
    // The map is constant, so [] gives an empty cell for an address that is not there. Absence is
    // therefore checked with contains().
    EXPECT_FALSE(ReadXlsx(File("w2.xlsx")).Cells(1).contains("B7"));
    ASSERT_TRUE(result.Written) << result.Error.toStdString();
    const TXlsxBook book = ReadXlsx(File("w.xlsx"));
    const auto cells = book.Cells(1);
    EXPECT_TRUE(book.Bold(cells["A1"].Style));
    EXPECT_EQ(cells["A1"].Value, "No");
    EXPECT_EQ(cells["G1"].Value, "Line");
    EXPECT_EQ(book.NumberFormat(cells["B2"].Style), "0.000_)");   // quantity: FormatQtyFloat 3
    EXPECT_EQ(book.NumberFormat(cells["C2"].Style), "0.0000_)");  // tax rate: the amount decimals
    EXPECT_EQ(book.NumberFormat(cells["D2"].Style), "0.00_)");    // weight: two
    EXPECT_EQ(book.NumberFormat(cells["E2"].Style), "yyyy-mm-dd;@");
    EXPECT_EQ(cells["E2"].Type, "");  // a date is a number with a date format
    EXPECT_EQ(cells["F2"].Type, "inlineStr");
    EXPECT_EQ(cells["F2"].Value, "*****");
    // Rows 2 to 4 the first block, 5 empty, 6 the second master, 7 the totals.
    EXPECT_EQ(cells["A2"].Value, "M1");
    EXPECT_EQ(cells["G2"].Value, "a");
    EXPECT_EQ(cells["G4"].Value, "c");
    // Master values stand only in the first row of their block, so A3 and A4 stay free beside the
    // lines b and c. Rows count from 1 here with the titles in row 1: M1 at 2 with three lines
    // puts M2 at 6, and the totals follow at 7.
    for (const char* empty : {"A5", "G5", "A3", "A4"}) EXPECT_FALSE(cells.contains(empty)) << empty;
    EXPECT_EQ(cells["A6"].Value, "M2");
    EXPECT_FALSE(cells.contains("G6"));
    // The total is stored as a number, so the trailing zeros of "3.500" are gone. The empty total
    // in column 5 makes no cell at all.
    EXPECT_EQ(cells["B7"].Value, "3.5");
    EXPECT_FALSE(cells.contains("F7"));
}

TEST_P(GridWriters, StringGridsAndListViewsGoOnSheetsNamedByTheirComponent) {
    TImpStringgrid lines, more;
    for (auto [g, name] : {std::pair{&lines, "sgLines"}, std::pair{&more, "sgMore"}}) {
        g->setObjectName(QString::fromLatin1(name));
        g->SetColCount(2);
        g->SetFixedRows(1);
        g->SetRowCount(2);
        g->InitGrid({"Amount", "Code"}, {0, 0}, {taRightJustify, taLeftJustify});
        g->SetCells(0, 1, QStringLiteral("1,234.50"));
        // A text that begins like a formula must come back as an inline string with no formula,
        // just as it was typed.
        g->SetCells(1, 1, QStringLiteral("=cmd|' /C calc'!A0"));
    }
    ASSERT_TRUE(WriteXlsx({&lines, &more}, File("sg.xlsx")).Written);
    const TXlsxBook book = ReadXlsx(File("sg.xlsx"));
    EXPECT_EQ(book.SheetNames, QStringList({"sgLines", "sgMore"}));
    // Sheets are numbered from 1 in the order the grids were passed.
    for (int sheet : {1, 2}) {
        const auto cells = book.Cells(sheet);
        EXPECT_EQ(cells["A2"].Value, "1234.5");
        // Two decimals, although the column is titled Amount and FormatAmountFloat is 4: a string
        // grid's column does not take that setting from its title.
        EXPECT_EQ(book.NumberFormat(cells["A2"].Style), "0.00_)");
        EXPECT_EQ(cells["B2"].Type, "inlineStr");
        EXPECT_TRUE(cells["B2"].Formula.isEmpty());
    }
    TListView view;
    view.setObjectName(QStringLiteral("lvItems"));
    view.setHeaderLabels({"Name", "Count"});
    new QTreeWidgetItem(&view, QStringList{"x", "3"});
    ASSERT_TRUE(WriteXlsx({&view}, File("lv.xlsx")).Written);
    const TXlsxBook lv = ReadXlsx(File("lv.xlsx"));
    EXPECT_EQ(lv.SheetNames, QStringList({"lvItems"}));
    EXPECT_EQ(lv.Cells(1)["B2"].Value, "3");
    // A list view's "3" stays text, unlike a right-aligned number in a string grid.
    EXPECT_EQ(lv.Cells(1)["B2"].Type, "inlineStr");
}

TEST_P(GridWriters, AFolderThatCannotBeWrittenLeavesNoFileAndSaysWhy) {
    TTestDataGrid g(kGoods, {{"A", "B", 1, 2.0}});
    // Both writers are called through one function pointer type, so their signatures must stay the
    // same. Default arguments do not pass through a pointer, which is why the call spells out the
    // last two.
    for (const auto& write : {WriteXls, WriteXlsx}) {
        // The folder "missing" is never created, so the file cannot be opened for writing.
        const auto result = write({g.Grid.get()}, out.filePath("missing/x.xls"), nullptr, {});
        EXPECT_FALSE(result.Written);
        EXPECT_FALSE(result.Error.isEmpty());
    }
}

// The export's number reading gives what the general routines give, in locales with other
// separators too.
TEST(ShownNumbers, ReadAsTheGeneralRoutinesRead) {
    const QStringList texts = {"1,234.50", "1.234,50", "12", "-3.5", "+7", "1 234,5", QString::fromUtf8("1\u202F234,5"),
                               "1e5", "*****", "", " 12", "1.2.3", "12-", "--1", ".5", "5.", ",", "1,2,3", "0x10",
                               QString::fromUtf8("１２"), "inf", "nan", "99999999999999999999999"};
    for (const char* name : {"en_US", "de_DE", "fr_FR", "zh_CN", "de_CH"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        // Made anew after each change of the default locale, so no reader from the previous locale
        // is used.
        const TShownNumbers numbers;
        for (const QString& text : texts) {
            double general = 0, fast = 0;
            // The conversion runs only when IsFloatStr accepts the text, and the finite check
            // turns away infinities and NaN. Otherwise general stays 0 and is not compared.
            const bool generalOk = IsFloatStr(text) && std::isfinite(general = StringToFloatDefSkipping(text, 0));
            const bool fastOk = numbers.Read(text, fast);
            EXPECT_EQ(fastOk, generalOk) << name << " '" << text.toStdString() << "'";
            if (fastOk && generalOk) {
                // Compared without a tolerance: both ways must give the very same double.
                EXPECT_EQ(fast, general) << name << " '" << text.toStdString() << "'";
            }
        }
    }
    // This test has no fixture, so it puts the default locale back itself.
    QLocale::setDefault(QLocale::system());
}

// The names go to SetInterfaceLanguage as they stand. A language added here runs through every
// TEST_P above, but not through ShownNumbers, which is a plain TEST.
INSTANTIATE_TEST_SUITE_P(Interfaces, GridWriters, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace grid_writers_test
