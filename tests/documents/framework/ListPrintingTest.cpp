/*
 * Prints a list window's rows through a template file and reads the result back as text from the
 * exported PDF, or inspects the preview. The fixture writes a language file and a template into a
 * temporary program folder, fills a two-row data set and opens the window over it. Some tests call
 * RunListReport with a callback that exports the report; others trigger the window's actions or
 * menu items. Where a modal window will come up, OnNextModal is called first, because the trigger
 * does not return until that window closes. The program path, CurrentUser and the two
 * TBaseDataForm hooks outlive a test, so TearDown resets them.
 */
#include "datamodule/RecUSER.h"
#include "documents/framework/ListPrinting.h"
#include "documents/framework/ReportFolder.h"
#include "documents/framework/ReportMenu.h"
#include "documents/framework/TFrmRepSetup.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataSet.h"
#include "platform/report/ReportPreview.h"
#include "tests/documents/framework/ModalWindows.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/documents/framework/TestListWindow.h"
#include "tests/support/TempProgramDir.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace list_printing_test {

using tarvik::data::TFieldType;

namespace {

// The angle brackets of a field reference are written as &lt; and &gt; because raw ones would be
// read as XML tags. Each of the two data bands walks a data set of its own, so both are checked by
// one print. The "P=" prefix ties the printed mask to the price cell.
const char* const kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<TarvikReport version="1">
  <Page width="210" height="297"/>
  <Band type="ReportTitle" height="10"><Text width="150">Stock list</Text></Band>
  <Band type="MasterData" height="7" dataSet="frxDBDataset1">
    <Text width="40">[&lt;frxDBDataset1."PartNumber"&gt;]</Text>
    <Text left="50" width="60">[&lt;frxDBDataset1."Name"&gt;]</Text>
    <Text left="120" width="40">P=[&lt;frxDBDataset1."Price"&gt;]</Text>
  </Band>
  <Band type="MasterData" height="7" dataSet="frxUserDataSet1">
    <Text width="80">Row [&lt;frxUserDataSet1."PartNumber"&gt;] Q=[&lt;frxUserDataSet1."Qty"&gt;]</Text>
  </Band>
</TarvikReport>
)";

class ListPrintingTest : public ::testing::Test {
protected:
    // Order matters here: Lang.ini has to exist and the program path has to point at it before the
    // strings are loaded. The language chosen there, ENGLISH, is also the folder name under report
    // where the template is written.
    void SetUp() override {
        m_dir.writeFile(QStringLiteral("Lang/Lang.ini"), "[Default]\nLanguage=ENGLISH\n");
        SetExePath(m_dir.path());
        LoadLanguageStrings();
        // CurrentUser is a global, so a right that another test changed must not reach this one.
        CurrentUser = RecUSER();
        InstallListReporting();
        m_dir.writeFile(QStringLiteral("report/ENGLISH/FrmTestList.fr3"), kTemplate);
        // The values in LoadRows follow the order of these definitions: A001, Screw, 12.5, 8.0 are
        // part number, name, price and quantity.
        m_rows.SetFieldDefs({{QStringLiteral("PartNumber"), TFieldType::String, 20},
                             {QStringLiteral("Name"), TFieldType::String, 40},
                             {QStringLiteral("Price"), TFieldType::Float, 0},
                             {QStringLiteral("Qty"), TFieldType::Float, 0}});
        m_rows.CreateDataSet();
        m_rows.LoadRows({{QStringLiteral("A001"), QStringLiteral("Screw"), 12.5, 8.0},
                         {QStringLiteral("A002"), QStringLiteral("Washer"), 3.25, 3.0}});
    }
    void TearDown() override {
        // The window goes first, while the data set it was given by pointer still exists.
        m_window.reset();
        TBaseDataForm::ReportMenuBuilder() = nullptr;
        TBaseDataForm::ReportPrinter() = nullptr;
        CurrentUser = RecUSER();
        SetExePath(QString());
    }
    // Returns a reference to the window m_window owns. A further call replaces that window, so
    // references from an earlier call are no longer valid afterwards, while the rows and their
    // order stay as they were.
    TFrmTestList& Open() {
        m_window = std::make_unique<TFrmTestList>();
        // The object name is the name used for the template file and for the folder of alternative
        // templates, so it has to match FrmTestList in the paths the tests write.
        m_window->setObjectName(QStringLiteral("FrmTestList"));
        m_window->SetDataSource(&m_rows);
        m_window->resize(800, 400);
        m_window->show();
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }
    // Finds an entry by its exact caption and returns null when there is none. The callers use the
    // result unchecked, so a missing entry crashes the test instead of failing it.
    QAction* MenuItem(const QString& caption) const {
        for (QAction* a : m_window->PopupMenuReport->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }

    tarvik::test::TempProgramDir m_dir;
    tarvik::data::TClientDataSet m_rows;
    // Declared after m_rows, so it is destroyed before it even when TearDown has not run.
    std::unique_ptr<TFrmTestList> m_window;
};

} // namespace

TEST_F(ListPrintingTest, ListPrintsItsRowsThroughItsTemplateWithTheMaskForHiddenPrices) {
    TFrmTestList& w = Open();
    // The window stands on the last row when printing starts. A001 must still be printed, which
    // shows that the report walks the list from its first row and not from the current one.
    m_rows.Last();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("list.pdf"));
    RunListReport(w, StdReportFileName(QStringLiteral("FrmTestList")), [&pdf](tarvik::report::Report& r) {
        EXPECT_TRUE(r.ExportToPdf(pdf));
    });
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Stock list"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("A001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Washer"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("P=") + TBaseDataForm::MaskText)) << text.toStdString();
    // 12.5 is the real price of A001, so finding it anywhere on the page would mean the mask was
    // bypassed.
    EXPECT_FALSE(text.contains(QStringLiteral("12.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Row A002 Q=3"))) << text.toStdString();
}

// A text the grid hides in one row prints hidden as well; the other rows print theirs.
TEST_F(ListPrintingTest, ATextHiddenInOneRowPrintsHidden) {
    TFrmTestList& w = Open();
    // Only the name cell of the Washer row matches. Screw in the same column has to print as it
    // is.
    w.RowHidden = [](auto& f) {
        return f.FieldName() == QLatin1String("Name") && f.AsString() == QLatin1String("Washer");
    };
    w.HookFieldEvents(m_rows);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("list.pdf"));
    RunListReport(w, StdReportFileName(QStringLiteral("FrmTestList")), [&pdf](tarvik::report::Report& r) {
        EXPECT_TRUE(r.ExportToPdf(pdf));
    });
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Screw"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Washer"))) << text.toStdString();
    // The blanks allowed after A002 cover the padding that the layout mode of pdftotext puts
    // between columns. The lookahead rejects a fourth star, so exactly three pass and a longer
    // mask does not.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("A002\\s*\\*{3}(?!\\*)")))) << text.toStdString();
}

TEST_F(ListPrintingTest, PreviewOpensFromThePreviewActionAndASecondPrintMeanwhileDoesNothing) {
    TFrmTestList& w = Open();
    // Row 2 is chosen so that the last check can tell a restored position from a cursor left on
    // the first row.
    m_rows.SetRecNo(2);
    int pages = 0;
    bool secondShowedAWindow = false;
    // The handler runs inside the preview's event loop, while the trigger below is still waiting.
    // That is why it can capture the test's locals by reference and try a second print during the
    // first.
    OnNextModal([&](QWidget* modal) {
        auto* preview = qobject_cast<tarvik::report::ReportPreview*>(modal);
        ASSERT_NE(preview, nullptr);
        pages = preview->PageCount();
        QWidget* before = QApplication::activeModalWidget();
        w.Action_Print->trigger();
        secondShowedAWindow = QApplication::activeModalWidget() != before;
        // Closing the preview ends its modal loop and lets the first trigger return.
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    w.Action_Preview->trigger();
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(secondShowedAWindow);
    EXPECT_EQ(m_rows.RecNo(), 2);  // the window's row is where it was
}

TEST_F(ListPrintingTest, WithAlternativesAndNoChoicePrintOpensTheTemplateManager) {
    // With this file there is a second template besides the standard one. It is written before the
    // window opens.
    m_dir.writeFile(QStringLiteral("report/ENGLISH/FrmTestList/Wide.fr3"), kTemplate);
    TFrmTestList& w = Open();
    // Starts at a value the test does not expect, so a handler that never ran cannot pass for
    // action 0.
    int action = -2;
    OnNextModal([&action](QWidget* modal) {
        auto* setup = qobject_cast<TFrmRepSetup*>(modal);
        ASSERT_NE(setup, nullptr);
        action = setup->FAction;
        QTest::mouseClick(setup->BitBtn2, Qt::LeftButton);
    });
    w.Action_Print->trigger();
    EXPECT_EQ(action, 0);
}

TEST_F(ListPrintingTest, ChoosingAnAlternativeIsRememberedAndCheckedAgainOnReopening) {
    m_dir.writeFile(QStringLiteral("report/ENGLISH/FrmTestList/Wide.fr3"), kTemplate);
    Open();
    QStringList names;
    for (QAction* a : m_window->PopupMenuReport->actions()) names << a->objectName();
    // The number at the end of CustmizeReport0 counts the alternatives from 0. The names are
    // compared as they are spelled in the program.
    EXPECT_EQ(names, (QStringList{"StdReport", "CustmizeReport0", "devider", "SetReport"}));
    MenuItem(QStringLiteral("Wide"))->trigger();
    EXPECT_EQ(DefaultReportName(QStringLiteral("FrmTestList")), QStringLiteral("Wide"));
    // A new window replaces the first one, so the check mark can only come from the remembered
    // choice and not from the state of the old menu.
    Open();
    EXPECT_TRUE(MenuItem(QStringLiteral("Wide"))->isChecked());
    EXPECT_EQ(ReportMenuTemplateFile(*m_window->PopupMenuReport, *m_window),
              ReportFilesDir(QStringLiteral("FrmTestList")) + QStringLiteral("Wide.fr3"));
}

TEST_F(ListPrintingTest, WithoutThePrintRightTheOperatorIsToldAndNothingOpens) {
    // Set after SetUp has reset the user and before the window opens.
    CurrentUser.CannotPrint = 1;
    TFrmTestList& w = Open();
    QString shown;
    OnNextModal([&shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    w.Action_Preview->trigger();
    EXPECT_EQ(shown, GetLangString(QStringLiteral("NoRightPlsContactAdmin")));
}

namespace {

// The row the window stands on, each row of the list, then the totals data set.
const char* const kTotalsTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<TarvikReport version="1">
  <Band type="MasterData" height="7" dataSet="frxUserDataSet_CurrentRow">
    <Text width="180">Current [&lt;frxUserDataSet_CurrentRow."PartNumber"&gt;]</Text>
  </Band>
  <Band type="MasterData" height="7" dataSet="frxDBDataset1">
    <Text width="180">Line [&lt;frxDBDataset1."PartNumber"&gt;] Q=[&lt;frxDBDataset1."Qty"&gt;] P=[&lt;frxDBDataset1."Price"&gt;] U=[&lt;frxUserDataSet1."Qty"&gt;]</Text>
  </Band>
  <Band type="MasterData" height="7" dataSet="frxUserDataSet_Total">
    <Text width="180">Totals Q=[&lt;frxUserDataSet_Total."Qty"&gt;] P=[&lt;frxUserDataSet_Total."Price"&gt;] N=[&lt;frxUserDataSet_Total."PartNumber"&gt;]</Text>
  </Band>
</TarvikReport>
)";

// The printed lines that start with "Current", "Line" or "Totals", blanks squeezed.
QStringList PrintedLines(const QString& text) {
    // Lines keep their order on the page, so comparing the list also checks the sequence of the
    // bands. A line such as "Line A002   Q=3" becomes "Line A002 Q=3", free of layout padding.
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString l = line.simplified();
        if (l.startsWith(QLatin1String("Current")) || l.startsWith(QLatin1String("Line")) ||
            l.startsWith(QLatin1String("Totals")))
            lines << l;
    }
    return lines;
}

} // namespace

// The current row and the totals each print once in a band of their own.
TEST_F(ListPrintingTest, TotalsRowPrintsAsTheLastRecordAndAsTheTotalsDataSetWhileItIsShown) {
    // Overwrites the template SetUp wrote, under the same name, so the standard report file now
    // has the three bands.
    m_dir.writeFile(QStringLiteral("report/ENGLISH/FrmTestList.fr3"), kTotalsTemplate);
    struct Case {
        bool totalsShown;
        QStringList expected;  // %1: the text of the totals cell of Qty
    };
    const QString mask = TBaseDataForm::MaskText;
    // Sorted by quantity, A002 with 3 comes before A001 with 8, and the totals record follows with
    // 3 + 8 = 11. Row 2 in that order is A001, hence "Current A001". With the totals hidden the
    // extra line is gone and the totals band prints once with an empty quantity and label.
    const Case cases[] = {
        {true,
         {"Current A001", "Line A002 Q=3 P=" + mask + " U=3", "Line A001 Q=8 P=" + mask + " U=8",
          "Line Total(2) Q=11 P=" + mask + " U=11", "Totals Q=%1 P=" + mask + " N=Total(2)"}},
        {false, {"Current A001", "Line A002 Q=3 P=" + mask + " U=3", "Line A001 Q=8 P=" + mask + " U=8", "Totals Q= P=" + mask + " N="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalsShown);
        TFrmTestList& w = Open();
        // The button toggles, so it is clicked only when its state differs from the wanted one.
        if (w.sbtnTotal->isChecked() != c.totalsShown) QTest::mouseClick(w.sbtnTotal, Qt::LeftButton);
        ASSERT_EQ(w.sgTotal->isHidden(), !c.totalsShown);
        m_rows.SortBy(QStringLiteral("Qty ASC"));  // the totals record stays last in any order
        m_rows.SetRecNo(2);
        // The part number column carries the label with the record count, Total(2), while price
        // and quantity are the columns to be summed.
        w.ShowTotals({QStringLiteral("PartNumber")}, {QStringLiteral("Price"), QStringLiteral("Qty")});
        // Taken from the totals grid itself, so the printed figure is compared with the text the
        // operator sees, formatting included.
        const QString qtyTotal = c.totalsShown ? w.sgTotal->Cells(w.DBGrid1->ToColIdx(QStringLiteral("Qty")), 0) : QString();

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("totals.pdf"));
        QStringList totalFields;
        RunListReport(w, StdReportFileName(QStringLiteral("FrmTestList")), [&](tarvik::report::Report& r) {
            // The field names are copied out inside the callback, while the report and its data
            // sets are at hand.
            for (const auto* ds : r.DataSets())
                if (ds->UserName() == QLatin1String("frxUserDataSet_Total")) totalFields = ds->FieldNames();
            EXPECT_TRUE(r.ExportToPdf(pdf));
        });
        QStringList expected = c.expected;
        // Only the last expected line can hold %1. In the case without totals there is no
        // placeholder and arg returns the text unchanged.
        expected.last() = expected.last().arg(qtyTotal);
        EXPECT_EQ(PrintedLines(PdfText(pdf)), expected);
        // Only numeric columns with a figure are offered; the masked price has none.
        EXPECT_EQ(totalFields, c.totalsShown ? QStringList{"Qty"} : QStringList{});
        EXPECT_EQ(m_rows.RecordCount(), 2);  // the grid keeps its rows
    }
}

} // namespace list_printing_test
