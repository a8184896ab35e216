// The import wizard as an operator runs it from the goods list: the list's Import action, the
// open dialog answered, the mapping by the sheet's titles, overwrite by part number, the report;
// map files saved and loaded; the right to import.

#include "tests/support/SignedInFixture.h"

#include "datamodule/DM.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "masterdata/TFrmwz.h"
#include "platform/ui/MessageBox.h"
#include "platform/data/Field.h"
#include "reports/exchange/TFrmImportFromExcel.h"
#include "tests/reports/exchange/ExchangeTestSupport.h"
#include "tests/reports/exchange/ImportSheets.h"
#include "tests/platform/import/HostileFiles.h"
#include "tests/platform/import/ImportFixtures.h"
#include "tests/support/WindowShot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

namespace import_wizard_test {

namespace {

using shelltest::WaitFor;
using shelltest::WhenModal;
using tarvik::exchange::test::TSheetRow;
using tarvik::exchange::test::WriteSheet;

// Lets the brace lists of rows below mix texts with std::nullopt for absent cells.
std::optional<QString> C(const QString& AText) { return AText; }

// The four rows of the goods sheet: A (existing), NEW1, one without a part number, NEW2 with a
// name longer than the goods' name column.
QList<TSheetRow> GoodsRows() {
    return {{C("A"), C("Alpha"), C("1,234.5")},
            {C("NEW1"), C("First new"), C("2")},
            {std::nullopt, C("No key"), C("3")},
            {C("NEW2"), C(QString(60, QLatin1Char('n'))), C("4")}};
}
// The titles equal the column names of the goods table, and the wizard maps them by itself. The
// tests that compare the automatic mapping with this list rely on that.
const QStringList kGoodsHeader{"PartNumber", "Name", "UnitPrice"};

// Runs the wizard from the goods window of a signed-in shell, with the dialogs answered by
// callbacks. A test writes a sheet, opens the goods list, selects a category and passes its steps
// to RunWizard. Inside the steps it moves through source, mapping and report, and afterwards it
// checks the database. The wizard is modal, so what must happen while it is open has to be set up
// before it is opened.
class ImportWizard : public shelltest::SignedIn {
protected:
    void SetUp() override {
        UseFolder(dir, QStringLiteral("ENGLISH"));
        RegisterShellActions();
        shelltest::StartSignedIn(start);
        // The tests select Hardware, category 5, while the existing item lies in Paint, category
        // 9. That tells an inserted item, which takes the selected category, from an updated one,
        // which keeps its own.
        db.exec("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values "
                "(5,1,\"Hardware\",\"/1/5/\"),(9,1,\"Paint\",\"/1/9/\")");
        db.exec("insert into wz (PartNumber, Name, Specification, UnitPrice, I_CATG_ID) values "
                "('A', 'Old', 'Spec', 1, 9)");
        InstallImport();
        tarvik::ui::SetCaptionLookup([](const QString& AKey) { return GetLangString(AKey); });
        // The key values the goods list receives from the wizard.
        const auto installed = DataExchange().ImportFromExcel;
        // A fatal failure here keeps the test body from running, so no test goes on without an
        // import handler.
        ASSERT_TRUE(static_cast<bool>(installed));
        // Wraps the installed handler: it runs first and the keys it delivered are copied
        // afterwards. The old handler is captured by value, so the wrapper does not end up calling
        // itself. A caller that passes no list leaves keyValues as it was.
        DataExchange().ImportFromExcel = [this, installed](const QString& ATable, QWidget* AGrid, const TFieldsEx& AExtra,
                                                           const QStringList& AOuter, const QStringList& AKeys,
                                                           std::vector<QVariantMap>* AReceived) {
            installed(ATable, AGrid, AExtra, AOuter, AKeys, AReceived);
            if (AReceived) keyValues = *AReceived;
        };
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        // The wrapper holds a pointer to this fixture, so it is removed before the fixture goes
        // away.
        DataExchange() = TDataExchange();
        shelltest::SignedIn::TearDown();
    }

    TFrmwz* OpenGoods() { return shelltest::OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf"); }
    static void ClickNode(TFrmwz* w, const QString& caption) {
        QTreeWidget* tree = w->TreeView1;
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << caption.toStdString();
        // Brings the item into view first, because its rectangle is given in viewport coordinates
        // and a click outside the viewport would miss it. The click goes to the viewport, which is
        // the widget that receives a tree's mouse events.
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }
    static void Click(QWidget* AWidget) { QTest::mouseClick(AWidget, Qt::LeftButton); }
    static void ClickCheck(QAbstractButton* AButton) {
        // Clicks near the left edge, where the box or circle is. The centre of a wide button can
        // lie beyond its text, where a click does not toggle it. A button 20 pixels high is
        // clicked at (10, 10).
        QTest::mouseClick(AButton, Qt::LeftButton, {}, QPoint(AButton->height() / 2, AButton->height() / 2));
    }
    // Answers the next file dialog of that name with a file.
    void AnswerFile(const QString& AName, const QString& AFile) {
        // Must be called before the click that opens the dialog, because that click does not
        // return until the dialog has closed.
        WhenModal<QFileDialog>(
            [this, AFile](QFileDialog* d) {
                // The offered filters are kept so that a test can check them once the dialog is
                // gone.
                dialogFilters = d->nameFilters();
                dialogFilter = d->selectedNameFilter();
                // This is the name Qt gives the input line of its own file dialog; a native dialog
                // of the platform has no such child.
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                edit->setText(AFile);
                QTest::keyClick(edit, Qt::Key_Return);
            },
            AName);
    }
    // Opens the wizard from the list's Import action and runs `ASteps` on it once it shows.
    void RunWizard(TFrmwz* w, const std::function<void(TFrmImportFromExcel&)>& ASteps) {
        // Without this flag a wizard that did not open would skip the checks in the steps
        // unnoticed.
        bool shown = false;
        WhenModal<TFrmImportFromExcel>([&](TFrmImportFromExcel* f) {
            shown = true;
            ASteps(*f);
            // Closes a wizard that the steps left open, also when a failed ASSERT ended them
            // early. Otherwise the trigger below would not return.
            if (f->isVisible()) f->reject();
        });
        // Blocks until the wizard has closed, so the callback has to be registered beforehand.
        w->Action_Import->trigger();
        EXPECT_TRUE(shown);
    }
    // Step 0 with the file chosen in the open dialog: on to the mapping.
    void ChooseFile(TFrmImportFromExcel& f, const QString& AFile) {
        AnswerFile(QStringLiteral("OpenDialog1"), AFile);
        Click(f.btnNext);
        // A failure here leaves just this helper; the caller's steps go on.
        ASSERT_EQ(f.NowStep, 1);
    }
    // The map row of a target title.
    static int MapRow(TFrmImportFromExcel& f, const QString& ATitle) {
        TImpStringgrid* g = f.FrameImport_FieldMap1->ImpStringgrid1;
        // Cells takes the column first. Row 0 holds the headings, column 1 the titles of the
        // target and column 2 the mapped source field. The result is -1 if no title matches.
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->Cells(1, r) == ATitle) return r;
        return -1;
    }
    // A missing value becomes a visible text, so that a failed comparison shows what was found.
    QString Scalar(const QString& sql) { return db.scalar(sql).value_or(QStringLiteral("<null>")); }

    QTemporaryDir files;
    std::vector<QVariantMap> keyValues;
    QStringList dialogFilters;
    QString dialogFilter;
};

// The parameter is the file extension, and WriteSheet picks the format by it.
class ImportWizardFormats : public ImportWizard, public ::testing::WithParamInterface<const char*> {};

// One sheet in five formats must give the same result: A updated, NEW1 inserted, the record
// without a part number skipped and the long name refused. The steps gather texts in local
// variables, which are checked after the wizard has closed.
TEST_P(ImportWizardFormats, TheGoodsSheetUpdatesInsertsSkipsAndReportsAsMapped) {
    // Each format gets a folder of its own, so the goods file has no neighbours in it.
    const QString folder = files.filePath(GetParam());
    QDir().mkpath(folder);
    const QString file = folder + "/goods." + GetParam();
    WriteSheet(file, kGoodsHeader, GoodsRows());
    // Numbers in the sheet keep their "." whatever the workstation's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TFrmwz* w = OpenGoods();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    QString report, nameTitle;
    QStringList mapped;
    RunWizard(w, [&](TFrmImportFromExcel& f) {
        EXPECT_FALSE(f.btnBack->isEnabled());
        EXPECT_FALSE(f.btnFinished->isEnabled());
        EXPECT_TRUE(f.FrameImport_SelectFile1->rbOpenFile->isChecked());
        ChooseFile(f, file);
        // The dialog must open with its first filter selected.
        EXPECT_EQ(dialogFilter, dialogFilters.value(0));
        EXPECT_TRUE(f.FrameImport_SelectFile1->MemoConnStr->toPlainText().contains(QFileInfo(file).fileName()) ||
                    f.FrameImport_SelectFile1->MemoConnStr->toPlainText().contains(folder));
        TFrameImport_FieldMap* map = f.FrameImport_FieldMap1;
        EXPECT_TRUE(map->Panel2->isVisible());
        // Gathers the fields the wizard mapped by itself, in grid order, before anything is
        // changed. The title beside "Name" is kept because the report names the column by that
        // title.
        for (int r = 1; r < map->ImpStringgrid1->RowCount(); ++r) {
            if (!map->ImpStringgrid1->Cells(2, r).isEmpty()) mapped << map->ImpStringgrid1->Cells(2, r);
            if (map->ImpStringgrid1->Cells(2, r) == "Name") nameTitle = map->ImpStringgrid1->Cells(1, r);
        }
        // Overwriting is off until ticked. Without it the sheet's A would fail as an existing key
        // and not update the item.
        ClickCheck(map->chkUpdate);
        EXPECT_TRUE(map->chkUpdate->isChecked());
        Click(f.btnNext);
        EXPECT_EQ(f.NowStep, 2);
        EXPECT_TRUE(f.btnFinished->isEnabled());
        report = f.FrameImport_Report1->MemoReport->toPlainText();
        Click(f.btnFinished);
    });
    EXPECT_EQ(mapped, kGoodsHeader);
    const QStringList lines = report.split('\n');
    // Two records fail but just one line names a row, as the record without a part number shows up
    // in the summary's count alone.
    EXPECT_EQ(lines.filter(QRegularExpression("^Row ")).size(), 1) << report.toStdString();
    // The name too long for its column is refused by the program, naming the row, the column
    // as the mapping shows it and the column's width (the server would say "at row 1").
    ASSERT_FALSE(nameTitle.isEmpty());
    // NEW2 is the fourth record and the header is row 1, hence row 5. Its name has 60 characters
    // against a width of 50.
    EXPECT_TRUE(lines.contains(FormatLangText(
        GetLangString("lineerr"), {5, FormatLangText(GetLangString("ImpTextTooLong"), {nameTitle, 60, 50})})))
        << report.toStdString();
    // 1406 is the server's own error number for data too long for a column. It must not show up,
    // since the record is to be refused before it is sent.
    EXPECT_FALSE(report.contains("1406")) << report.toStdString();
    EXPECT_TRUE(lines.contains("Records in the source: 4, inserted: 1, updated: 1, failed: 2.")) << report.toStdString();
    // A takes the new name and price but keeps "Spec" and category 9, which the sheet does not
    // give. NEW1 lands in category 5, the selected Hardware.
    EXPECT_EQ(db.rows("select PartNumber, Name, Specification, cast(UnitPrice as double), I_CATG_ID from wz "
                      "order by PartNumber"),
              QList<QStringList>({{"A", "Alpha", "Spec", "1234.5", "9"}, {"NEW1", "First new", "", "2", "5"}}));
    // One entry per record of the sheet, with the two failed ones included.
    EXPECT_EQ(keyValues.size(), 4u);
    // The goods the selectors offer include the new item.
    EXPECT_TRUE(DM->WzCDataSet.Locate("PartNumber", {QStringLiteral("NEW1")}));
}

INSTANTIATE_TEST_SUITE_P(Formats, ImportWizardFormats, ::testing::Values("xlsx", "xls", "csv", "dbf", "mdb"));

// A text file shares its folder with others: the one chosen in the open dialog is the one the
// mapping step shows and reads. The dialog first lists every kind the wizard reads, and the
// operator sees the file he chose, not the reader's connection string.
TEST_F(ImportWizard, TheChosenTextFileIsTheOneReadAndShownByItsName) {
    // The folder holds a second text file whose name sorts first and a workbook, both with other
    // titles. A reader that took the folder's first table would show and map the wrong one.
    const QString folder = files.filePath("texts");
    QDir().mkpath(folder);
    WriteSheet(folder + "/a_prices.csv", {"Code", "Price"}, {{C("X"), C("1")}});
    WriteSheet(folder + "/b_prices.xlsx", {"Code", "Price"}, {{C("X"), C("1")}});
    const QString file = folder + "/import_goods.csv";
    WriteSheet(file, kGoodsHeader, GoodsRows());
    TFrmwz* w = OpenGoods();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    QString shown, sheet;
    QStringList mapped;
    RunWizard(w, [&](TFrmImportFromExcel& f) {
        // The open dialog as the operator sees it at first.
        WhenModal<QFileDialog>(
            [&](QFileDialog* d) {
                // The filters are read before the file name is entered, so they are those the
                // operator meets when the dialog opens.
                dialogFilters = d->nameFilters();
                dialogFilter = d->selectedNameFilter();
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                edit->setText(file);
                QTest::keyClick(edit, Qt::Key_Return);
            },
            QStringLiteral("OpenDialog1"));
        Click(f.btnNext);
        ASSERT_EQ(f.NowStep, 1);
        shown = f.FrameImport_SelectFile1->MemoConnStr->toPlainText();
        TFrameImport_FieldMap* map = f.FrameImport_FieldMap1;
        // For a text file the sheet list shows the file's own name.
        sheet = map->cboSheetList->currentText();
        for (int r = 1; r < map->ImpStringgrid1->RowCount(); ++r)
            if (!map->ImpStringgrid1->Cells(2, r).isEmpty()) mapped << map->ImpStringgrid1->Cells(2, r);
        Click(f.btnNext);
        Click(f.btnFinished);
    });
    EXPECT_EQ(sheet, "import_goods.csv");
    EXPECT_EQ(mapped, kGoodsHeader);
    EXPECT_EQ(Scalar("select Name from wz where PartNumber=\"NEW1\""), "First new");
    EXPECT_EQ(shown, QDir::toNativeSeparators(file));
    EXPECT_FALSE(shown.contains("Provider", Qt::CaseInsensitive));
    EXPECT_EQ(dialogFilter, dialogFilters.value(0));
    // One filter has to cover all the kinds, so that the operator sees every readable file without
    // switching.
    for (const char* kind : {"*.xlsx", "*.xls", "*.csv", "*.txt", "*.mdb", "*.dbf"})
        EXPECT_TRUE(dialogFilter.contains(QLatin1String(kind))) << dialogFilter.toStdString();
}

// Goods exported from the list to a workbook or a text file come back the same through the
// wizard into an emptied goods table: texts with quotes, commas and line breaks, Chinese
// names, empty values and prices at their shown decimals.
class ImportRoundTrip : public ImportWizard, public ::testing::WithParamInterface<const char*> {};

// Writes 1000 varied goods, exports them from the list, empties the table and imports the file
// again. The rows before and after must be equal column by column.
TEST_P(ImportRoundTrip, ExportedGoodsComeBackEqual) {
    QString values;
    for (int i = 0; i < 1000; ++i) {
        // Each fifth memo is NULL. The others hold a comma, double quotes and a line break; the
        // doubled backslash leaves \n in the statement, and the server turns it into the break.
        const QString memo = i % 5 == 0 ? "NULL" : QString("'备注 %1, \"引号\"\\n第二行'").arg(i);
        const QString spec = i % 7 == 0 ? "NULL" : QString("'M%1x%2, \"std\"'").arg(i % 40).arg(i % 9);
        // Each arg call fills the lowest number still open, so the calls must stay in the order of
        // the marks. For i = 8 they give part number G00008, specification M8x8, prices 8.25 and
        // 9.50 and a profit rate of 8.00. The doubled quote before %5 is stored as one apostrophe.
        values += QString("%1('G%2','螺丝 %3 号',%4,'型号''%5',NULL,'d3','个',%6,%7,%8,0.13,%9,0,%10,%11,%12,'产地 %13',%14,5)")
                      .arg(i ? "," : "")
                      .arg(i, 5, 10, QLatin1Char('0'))
                      .arg(i)
                      .arg(spec)
                      .arg(i % 3)
                      .arg(QString::number(i % 997 + 0.25, 'f', 2))
                      .arg(QString::number(i % 991 + 1.5, 'f', 2))
                      .arg(QString::number(i % 50, 'f', 2))
                      .arg(QString::number((i % 13) * 1.1, 'f', 2))
                      .arg(i % 100)
                      .arg(i % 10)
                      .arg(i % 365)
                      .arg(i % 4)
                      .arg(memo);
    }
    db.exec("insert into wz (PartNumber,Name,Specification,description1,description2,description3,Unit,UnitPrice,"
            "SellingPrice,ProfitRate,TaxRate,FCPrice,ProcessingPrice,UpperLimit,LowerLimit,ShelfLife,ProducingArea,"
            "Memo,I_CATG_ID) values " + values);
    // Removes the item from SetUp, so that the table holds exactly the 1000 rows written here.
    db.exec("delete from wz where PartNumber='A'");
    // Both reads use this one list, so the rows can be compared cell by cell. The casts compare
    // the numbers by value and not by their stored decimals.
    const QString columns = "PartNumber,Name,Specification,description1,description2,description3,Unit,"
                            "cast(UnitPrice as double),cast(SellingPrice as double),cast(ProfitRate as double),"
                            "cast(TaxRate as double),cast(FCPrice as double),cast(ProcessingPrice as double),"
                            "cast(UpperLimit as double),cast(LowerLimit as double),cast(ShelfLife as double),"
                            "ProducingArea,Memo,I_CATG_ID";
    const QList<QStringList> before = db.rows("select " + columns + " from wz order by PartNumber");
    ASSERT_EQ(before.size(), 1000);
    TFrmwz* w = OpenGoods();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    w->DoSearch();
    // The export writes what the list holds, so the list must have all the rows loaded before the
    // file is written.
    ASSERT_EQ(w->DataSource1()->RecordCount(), 1000);
    const QString file = files.filePath(QString("goods.") + GetParam());
    const auto result = QString(GetParam()) == "csv" ? tarvik::exchange::test::WriteCsv({w->DBGrid1}, file)
                                                     : tarvik::exchange::test::WriteXlsx({w->DBGrid1}, file);
    ASSERT_TRUE(result.Written) << result.Error.toStdString();
    // With the table empty, what is found afterwards can come from the file alone, and no key
    // exists that would need overwriting. All rows were in category 5, and the selected Hardware
    // gives the imported ones the same.
    db.exec("delete from wz");
    QString report;
    RunWizard(w, [&](TFrmImportFromExcel& f) {
        ChooseFile(f, file);
        Click(f.btnNext);
        report = f.FrameImport_Report1->MemoReport->toPlainText();
        Click(f.btnFinished);
    });
    EXPECT_TRUE(report.contains("Records in the source: 1000, inserted: 1000, updated: 0, failed: 0.")) << report.toStdString();
    const QList<QStringList> after = db.rows("select " + columns + " from wz order by PartNumber");
    ASSERT_EQ(after.size(), before.size());
    // Stops at the first row that differs, so that one systematic error does not print a thousand
    // failures.
    for (int r = 0; r < before.size(); ++r) ASSERT_EQ(after[r], before[r]) << r;
}

INSTANTIATE_TEST_SUITE_P(Forms, ImportRoundTrip, ::testing::Values("xlsx", "csv"));

// Takes the whole way from file to table: the file format must carry these characters unchanged
// and the statement must escape them. The lone quote and the lone backslash are the hard cases,
// since each could end or extend a literal.
TEST_F(ImportWizard, ACellWithSemicolonQuoteOrBackslashIsStoredAsTyped) {
    const QString file = files.filePath("cells.csv");
    WriteSheet(file, kGoodsHeader, {{C("S1"), C("a;b"), C("1")}, {C("S2"), C("\""), C("1")}, {C("S3"), C("\\"), C("1")}});
    TFrmwz* w = OpenGoods();
    ClickNode(w, "Hardware");
    RunWizard(w, [&](TFrmImportFromExcel& f) {
        ChooseFile(f, file);
        Click(f.btnNext);
        Click(f.btnFinished);
    });
    EXPECT_EQ(db.rows("select Name from wz where PartNumber like 'S%' order by PartNumber"),
              QList<QStringList>({{"a;b"}, {"\""}, {"\\"}}));
}

// The width is the column's own in characters as the database has it now: a name of 50
// Chinese characters, or of 49 and one beyond the basic plane, fits the goods' name; one of 51
// is refused by name and stored once the column was widened.
TEST_F(ImportWizard, ATextLongerThanItsColumnIsRefusedByNameAndAWidenedColumnTakesIt) {
    // This character takes three bytes in UTF-8, so the name is 150 bytes long and fits just
    // because the width counts characters.
    const QString fits = QString(50, QChar(0x540D));
    // The last character is a surrogate pair, so the string has 51 UTF-16 units but 50 characters.
    // A check by QString's size would wrongly refuse it.
    const QString astral = QString(49, QChar(0x540D)) + QString::fromUcs4(U"\U0001F600");
    const QString longer = QString(51, QChar(0x540D));
    const QString file = files.filePath("names.xlsx");
    WriteSheet(file, kGoodsHeader, {{C("L1"), C(fits), C("1")}, {C("L2"), C(longer), C("2")}, {C("L3"), C(astral), C("3")}});
    TFrmwz* w = OpenGoods();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    QString nameTitle;
    // Used twice on the same file, before and after the column is widened. It also notes the title
    // under which the mapping shows the name column, which the expected message needs.
    const auto import = [&] {
        QString report;
        RunWizard(w, [&](TFrmImportFromExcel& f) {
            ChooseFile(f, file);
            TImpStringgrid* g = f.FrameImport_FieldMap1->ImpStringgrid1;
            for (int r = 1; r < g->RowCount(); ++r)
                if (g->Cells(2, r) == "Name") nameTitle = g->Cells(1, r);
            Click(f.btnNext);
            report = f.FrameImport_Report1->MemoReport->toPlainText();
            Click(f.btnFinished);
        });
        return report;
    };
    const QString report = import();
    ASSERT_FALSE(nameTitle.isEmpty());
    // L2 is the second record and so row 3. The message gives the text's 51 characters and the
    // column's 50.
    EXPECT_EQ(report.split('\n').filter(QRegularExpression("^Row ")),
              QStringList({FormatLangText(GetLangString("lineerr"),
                                          {3, FormatLangText(GetLangString("ImpTextTooLong"), {nameTitle, 51, 50})})}))
        << report.toStdString();
    EXPECT_TRUE(report.contains("Records in the source: 3, inserted: 2, updated: 0, failed: 1.")) << report.toStdString();
    // Comparing the stored bytes in hex shows that each character arrived whole, the one beyond
    // the basic plane included.
    EXPECT_EQ(db.rows("select PartNumber, hex(Name) from wz where PartNumber like 'L%' order by PartNumber"),
              QList<QStringList>({{"L1", fits.toUtf8().toHex().toUpper()}, {"L3", astral.toUtf8().toHex().toUpper()}}));

    // The name column widened (as the data manager does): the same sheet stores the long name.
    db.exec("alter table wz modify Name varchar(51) default NULL");
    // Overwriting is not ticked, so L1 and L3 from the first run would fail as existing keys if
    // they stayed.
    db.exec("delete from wz where PartNumber like 'L%'");
    const QString again = import();
    // All three go in during the same session, so the width is read again for each import and not
    // kept from the first.
    EXPECT_TRUE(again.contains("inserted: 3, updated: 0, failed: 0.")) << again.toStdString();
    EXPECT_EQ(db.rows("select hex(Name) from wz where PartNumber='L2'"),
              QList<QStringList>({{longer.toUtf8().toHex().toUpper()}}));
}

// Imported prices give the profit rate the goods card computes from them (the rate of the
// selling price without tax above the cost, to hundredths): for new goods and for goods the
// import overwrites. Without a selling price the rate stays; a rate the sheet gives is stored
// as given.
TEST_F(ImportWizard, ImportedPricesGiveTheGoodsCardsProfitRate) {
    const QString priced = files.filePath("priced.xlsx");
    // P1 shows the sum: 113 / 1.13 = 100 net, and (100 - 80) / 100 = 20 percent. A has no tax and
    // gives (1.5 - 1.2) / 1.5 = 20, P2 gives 33.33, and P3, sold below cost, gives -48.40. P4 has
    // no selling price, so its rate stays 0.
    WriteSheet(priced, {"PartNumber", "Name", "UnitPrice", "SellingPrice", "TaxRate"},
               {{C("A"), C("Alpha"), C("1.2"), C("1.5"), C("0")},
                {C("P1"), C("Taxed"), C("80"), C("113"), C("0.13")},
                {C("P2"), C("Third"), C("2"), C("3"), C("0")},
                {C("P3"), C("Below cost"), C("7"), C("5"), C("0.06")},
                {C("P4"), C("No selling price"), C("7"), C(""), C("0.13")}});
    const QString rated = files.filePath("rated.xlsx");
    // The prices alone would give (100 - 80) / 100 = 20, so the 5 found later can come from the
    // sheet alone.
    WriteSheet(rated, {"PartNumber", "Name", "UnitPrice", "SellingPrice", "ProfitRate"},
               {{C("R1"), C("Given"), C("80"), C("100"), C("5")}});
    TFrmwz* w = OpenGoods();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    // Two files are needed because the rate is computed for a sheet without a ProfitRate column
    // and taken over from one that has it. Overwriting is ticked so that the existing A gets its
    // rate too.
    for (const QString& file : {priced, rated})
        RunWizard(w, [&](TFrmImportFromExcel& f) {
            ChooseFile(f, file);
            ClickCheck(f.FrameImport_FieldMap1->chkUpdate);
            Click(f.btnNext);
            Click(f.btnFinished);
        });
    // The values are read without a cast, so they show all eight stored decimals.
    EXPECT_EQ(db.rows("select PartNumber, UnitPrice, SellingPrice, TaxRate, ProfitRate from wz order by PartNumber"),
              QList<QStringList>({{"A", "1.20000000", "1.50000000", "0.00000000", "20.00000000"},
                                  {"P1", "80.00000000", "113.00000000", "0.13000000", "20.00000000"},
                                  {"P2", "2.00000000", "3.00000000", "0.00000000", "33.33000000"},
                                  {"P3", "7.00000000", "5.00000000", "0.06000000", "-48.40000000"},
                                  {"P4", "7.00000000", "0.00000000", "0.13000000", "0.00000000"},
                                  {"R1", "80.00000000", "100.00000000", "0.00000000", "5.00000000"}}));
}

// Follows one mapping through its changes: automatic, edited and saved, reset, loaded back, partly
// replaced by a shorter map, and kept on going back and forth. Nothing is imported.
TEST_F(ImportWizard, AMapFileIsSavedAsUtf8LinesChoosingTheSheetResetsAndLoadingRestoresIt) {
    const QString file = files.filePath("goods.xlsx");
    WriteSheet(file, kGoodsHeader, GoodsRows());
    TFrmwz* w = OpenGoods();
    ClickNode(w, "Hardware");
    RunWizard(w, [&](TFrmImportFromExcel& f) {
        ChooseFile(f, file);
        TFrameImport_FieldMap* map = f.FrameImport_FieldMap1;
        TImpStringgrid* g = map->ImpStringgrid1;
        // Kept to compare with the mapping after the sheet is chosen again.
        const QStringList automatic = map->Mapping();
        // The operator maps the name column to the price field and saves the map.
        const int nameRow = MapRow(f, "Name");
        // Row 0 is the heading and -1 means not found, so a usable row is above 0.
        ASSERT_GT(nameRow, 0);
        g->SetCells(2, nameRow, "UnitPrice");
        const QStringList edited = map->Mapping();
        // The name is given without an extension, and the file must still be saved as goods.map.
        AnswerFile(QStringLiteral("SaveDialog1"), files.filePath("goods"));
        Click(map->btnSaveMap);
        QFile saved(files.filePath("goods.map"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // One line per map row, in UTF-8, and CR LF after the last line too.
        EXPECT_EQ(saved.readAll(), (edited.join("\r\n") + "\r\n").toUtf8());
        // Choosing the sheet again maps by title anew.
        QComboBox* sheets = map->cboSheetList;
        Click(sheets);
        // The key goes to the popup list, so the list has to be showing first. Return then picks
        // the entry that is already current, which must count as a new choice.
        ASSERT_TRUE(WaitFor([&] { return sheets->view()->isVisible(); }, 5000));
        QTest::keyClick(sheets->view(), Qt::Key_Return);
        EXPECT_EQ(map->Mapping(), automatic);
        AnswerFile(QStringLiteral("OpenDialog1"), files.filePath("goods.map"));
        Click(map->btnLoadMap);
        EXPECT_EQ(map->Mapping(), edited);
        // A shorter map, of an older installation's code page, sets its rows only.
        QFile shorter(files.filePath("short.map"));
        ASSERT_TRUE(shorter.open(QIODevice::WriteOnly));
        // An E9 byte followed by a letter is not valid UTF-8, so the loader has to read the line
        // in a single-byte code page, where E9 is é.
        shorter.write("Pr\xE9is\r\n");
        shorter.close();
        AnswerFile(QStringLiteral("OpenDialog1"), shorter.fileName());
        Click(map->btnLoadMap);
        QStringList expected = edited;
        // The file has one line, so just the first row changes. The rows below keep the edited
        // mapping, with the name column still on UnitPrice.
        expected[0] = QString::fromUtf8("Pr\xC3\xA9is");
        EXPECT_EQ(map->Mapping(), expected);
        // Back to the source, on again with the same source: the mapping stays.
        Click(f.btnBack);
        EXPECT_EQ(f.NowStep, 0);
        // No file dialog is answered here: the source is already chosen, and Next must go on
        // without asking again.
        Click(f.btnNext);
        EXPECT_EQ(f.NowStep, 1);
        EXPECT_EQ(map->Mapping(), expected);
    });
    // The steps end without an import and RunWizard closes the wizard, so the table still holds
    // the one item from SetUp.
    EXPECT_EQ(Scalar("select count(*) from wz"), "1");
}

TEST_F(ImportWizard, NothingMappedSaysSoAndABadSourceStaysAtTheFirstStep) {
    const QString file = files.filePath("other.csv");
    // Neither title belongs to a goods column, so the automatic mapping leaves every row empty.
    WriteSheet(file, {"Alpha", "Beta"}, {{C("1"), C("2")}});
    const QString broken = files.filePath("broken.xlsx");
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // Starts with the signature of a zip archive, as a real .xlsx does, so it can be refused just
    // when its content is read.
    b.write("PK\x03\x04 this is no workbook");
    b.close();
    TFrmwz* w = OpenGoods();
    ClickNode(w, "Hardware");
    // Created before the wizard opens, because the message boxes appear while the steps are
    // running and would otherwise wait for an answer.
    shelltest::MessageAnswerer boxes;
    RunWizard(w, [&](TFrmImportFromExcel& f) {
        AnswerFile(QStringLiteral("OpenDialog1"), broken);
        Click(f.btnNext);
        EXPECT_EQ(f.NowStep, 0);
        // A source that could not be opened must leave no connection behind for the mapping step.
        EXPECT_TRUE(f.FrameImport_FieldMap1->ConnectionString.isEmpty());
        // Another file.
        AnswerFile(QStringLiteral("OpenDialog1"), file);
        Click(f.FrameImport_SelectFile1->btnSelect);
        Click(f.btnNext);
        ASSERT_EQ(f.NowStep, 1);
        // The second Next finds nothing mapped: it shows a message and stays at the mapping.
        Click(f.btnNext);
        EXPECT_EQ(f.NowStep, 1);
    });
    // The boxes are checked in the order they came: first the refused file, then the missing
    // mapping. The size is asserted before the list is indexed.
    ASSERT_EQ(boxes.Texts.size(), 2);
    EXPECT_TRUE(boxes.Texts[0].startsWith(GetLangString("failimportselfile"))) << boxes.Texts[0].toStdString();
    EXPECT_TRUE(boxes.Texts[0].contains("broken.xlsx")) << boxes.Texts[0].toStdString();
    EXPECT_EQ(boxes.Captions[0], GetLangString("MTInformation"));
    EXPECT_TRUE(boxes.Texts[1].startsWith("Choose the source field")) << boxes.Texts[1].toStdString();
    EXPECT_EQ(Scalar("select count(*) from wz"), "1");
}

// A data source of the driver manager, chosen in the wizard's list of data sources instead of a
// file: the goods sheet as a table of another database on the server, read through the MariaDB
// ODBC driver, maps and imports as the file does; the connection's password is never shown.
TEST_F(ImportWizard, AnOdbcDataSourceChosenFromTheDriverManagersListImportsLikeAFile) {
    // All three columns are text, so the price "1,234.5" reaches the import as it is written in
    // the sheets of the other tests.
    QString sql = QStringLiteral("create table goods (PartNumber varchar(20), Name varchar(100), UnitPrice varchar(20)) "
                                 "character set utf8mb4;");
    for (const TSheetRow& row : GoodsRows()) {
        QStringList values;
        // An absent cell becomes null, so the record without a part number is there in this source
        // too.
        for (const auto& cell : row) values << (cell ? "'" + *cell + "'" : QStringLiteral("null"));
        sql += "insert into goods values (" + values.join(',') + ");";
    }
    // A second database beside the fixture's db; it has to live until the import has read from it.
    tarvik::test::TestDatabase source(sql);
    const tarvik::test::ServerParams p = tarvik::test::serverParams();
    const QString ini = files.filePath("odbc.ini");
    tarvik::test::importing::WriteFile(
        ini, QStringLiteral("[TarvikGoods]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so\nSERVER=%1\nPORT=%2\n"
                            "DATABASE=%3\nUSER=%4\nPASSWORD=%5\nCHARSET=utf8mb4\n")
                 .arg(p.host)
                 .arg(p.port)
                 .arg(source.name(), p.user, p.password)
                 .toUtf8());
    // unixODBC looks for the user's data sources in the file this variable names, so it must be
    // set before the wizard lists them.
    qputenv("ODBCINI", ini.toLocal8Bit());
    TFrmwz* w = OpenGoods();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    QStringList offered;
    QString connection, sheet, report;
    RunWizard(w, [&](TFrmImportFromExcel& f) {
        TFrameImport_SelectFile* select = f.FrameImport_SelectFile1;
        // Choosing the option opens the list of data sources at once.
        WhenModal<QInputDialog>(
            [&](QInputDialog* d) {
                offered = d->comboBoxItems();
                d->setTextValue("TarvikGoods");
                d->accept();
            },
            QStringLiteral("OdbcDataSourcePicker"));
        // The click opens the picker and returns once it is closed, which is why the answer is
        // registered above it.
        ClickCheck(select->rbDataLinkWizard);
        ASSERT_TRUE(select->rbDataLinkWizard->isChecked());
        // Read right after the choice. It must name the data source alone, since user and password
        // stay in the ini file.
        connection = select->MemoConnStr->toPlainText();
        Click(f.btnNext);
        ASSERT_EQ(f.NowStep, 1);
        TFrameImport_FieldMap* map = f.FrameImport_FieldMap1;
        sheet = map->cboSheetList->currentText();
        ClickCheck(map->chkUpdate);
        Click(f.btnNext);
        ASSERT_EQ(f.NowStep, 2);
        report = f.FrameImport_Report1->MemoReport->toPlainText();
        Click(f.btnFinished);
    });
    // The variable belongs to the whole process, so later tests must not find it pointing into
    // this test's temporary folder.
    qunsetenv("ODBCINI");
    EXPECT_TRUE(offered.contains("TarvikGoods")) << offered.join(',').toStdString();
    EXPECT_EQ(connection, "DSN=TarvikGoods;");
    EXPECT_EQ(sheet, "goods");
    EXPECT_TRUE(report.contains("Records in the source: 4, inserted: 1, updated: 1, failed: 2.")) << report.toStdString();
    // Every string contains the empty string, so on a server without a password this check would
    // fail for no reason.
    if (!p.password.isEmpty()) {
        EXPECT_FALSE(report.contains(p.password));
    }
    EXPECT_EQ(db.rows("select PartNumber, Name, Specification, cast(UnitPrice as double), I_CATG_ID from wz "
                      "order by PartNumber"),
              QList<QStringList>({{"A", "Alpha", "Spec", "1234.5", "9"}, {"NEW1", "First new", "", "2", "5"}}));
}

TEST_F(ImportWizard, WithoutTheRightToImportNoWizardOpens) {
    TFrmwz* w = OpenGoods();
    ClickNode(w, "Hardware");
    // Taken away after the goods window is open, so the import action itself must look at the
    // right when it is triggered.
    CurrentUser.NoImporting = 1;
    int wizards = 0;
    // A wizard that opened by mistake would block the trigger below for good. Its event loop would
    // run this timer, which counts the wizard and closes it, so that the test fails instead of
    // hanging.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (qobject_cast<TFrmImportFromExcel*>(QApplication::activeModalWidget())) {
            ++wizards;
            QApplication::activeModalWidget()->close();
        }
    });
    watch.start();
    shelltest::MessageAnswerer boxes;
    w->Action_Import->trigger();
    EXPECT_EQ(wizards, 0);
    EXPECT_EQ(boxes.Texts, QStringList({GetLangString("NoRightPlsContactAdmin")}));
}

// Every damaged, disguised or encrypted file of the readers' tests, through the wizard: refused
// when it is chosen, or reported in one line when the import reads it; the goods unchanged.
TEST_F(ImportWizard, AHostileFileWritesNothingAndIsNamed) {
    TFrmwz* w = OpenGoods();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    // One value over the whole table, so a single comparison shows whether any of the goods
    // changed.
    const QString checksum = "checksum table wz";
    const auto before = db.rows(checksum);
    int cases = 0;
    for (const auto& c : tarvik::test::importing::HostileCases()) {
        QTemporaryDir folder;
        const QString path = folder.filePath(c.fileName);
        c.write(path);
        ++cases;
        shelltest::MessageAnswerer boxes;
        QString report;
        // If the steps do not run, the value stays -1. The case then goes to the checks on the
        // report, which is empty, and fails.
        int step = -1;
        RunWizard(w, [&](TFrmImportFromExcel& f) {
            AnswerFile(QStringLiteral("OpenDialog1"), path);
            Click(f.btnNext);
            step = f.NowStep;
            // A file refused on choice leaves the wizard at the first step, where there is no
            // report to read.
            if (step != 1) return;
            Click(f.btnNext);
            report = f.FrameImport_Report1->MemoReport->toPlainText();
        });
        const QString name = QFileInfo(path).fileName();
        // Refused at once: one message box gives the general text and names the file.
        if (step == 0) {
            ASSERT_EQ(boxes.Texts.size(), 1) << c.name;
            EXPECT_TRUE(boxes.Texts[0].startsWith(GetLangString("failimportselfile"))) << c.name;
            EXPECT_TRUE(boxes.Texts[0].contains(name)) << c.name << ": " << boxes.Texts[0].toStdString();
        } else {
            // Passed the choice but failed on reading: exactly one line of the report names the
            // file, and the summary counts no stored record.
            EXPECT_EQ(report.split('\n').filter(name).size(), 1) << c.name << ": " << report.toStdString();
            EXPECT_TRUE(report.contains("inserted: 0, updated: 0")) << c.name << ": " << report.toStdString();
        }
        // Checked after each case, so a change is laid to the file that caused it.
        EXPECT_EQ(db.rows(checksum), before) << c.name;
    }
    // Guards against a shortened or empty list of cases, with which the loop would pass without
    // checking much.
    EXPECT_GT(cases, 30);
}

// The three steps as they look, in both languages.
TEST_F(ImportWizard, StepsRenderInBothLanguages) {
    const QString file = files.filePath("goods.xlsx");
    WriteSheet(file, kGoodsHeader, GoodsRows());
    for (const QString language : {"ENGLISH", "CHINESE_SIMPLIFIED"}) {
        // The language comes from this file, and the strings already loaded are dropped and read
        // again. The goods window is opened after that, so that it and the wizard take their
        // captions in the new language.
        dir.writeFile("Lang/Lang.ini", QString("[Default]\nLanguage=%1\n").arg(language).toUtf8());
        InvalidateLanguageStrings();
        LoadLanguageStrings();
        TFrmwz* w = OpenGoods();
        ClickNode(w, "Hardware");
        RunWizard(w, [&](TFrmImportFromExcel& f) {
            // One picture per step and language, such as import_wizard_0_ENGLISH, taken before the
            // click that leaves the step.
            tarvik::test::SaveWindowShot(&f, QString("import_wizard_0_%1").arg(language));
            ChooseFile(f, file);
            tarvik::test::SaveWindowShot(&f, QString("import_wizard_1_%1").arg(language));
            Click(f.btnNext);
            tarvik::test::SaveWindowShot(&f, QString("import_wizard_2_%1").arg(language));
            Click(f.btnFinished);
        });
        // Removes what the first pass imported. Otherwise NEW1 would fail as an existing key in
        // the second language, and the two report pictures would differ in more than their
        // wording.
        db.exec("delete from wz where PartNumber<>'A'");
    }
}

} // namespace

} // namespace import_wizard_test
