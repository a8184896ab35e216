// The bill of materials printed from the goods dialog of a signed-in program through the
// shipped template of each language, to a PDF read back as text: the grid's lines with the
// masked columns as "***", the print right, and the template manager when no template is
// ticked.

#include "tests/support/SignedInFixture.h"

#include "foundation/common/DBSettings.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/ReportFolder.h"
#include "foundation/lists/TFrmRepSetup.h"
#include "masterdata/TFrmWzInput.h"
#include "masterdata/TFrmwz.h"
#include "masterdata/TGoodsCompanionPage.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace bom_print_test {

namespace {

using shelltest::MessageAnswerer;
using shelltest::WaitFor;
using shelltest::WhenModal;

// Drives the real goods dialog and reads what it printed, once per language. SetUp signs in, seeds
// item A with two bill lines and points the dialog's print output at a PDF in a temporary folder.
// EditItem opens the dialog on its bill page and runs a test's handler inside it, so the handlers
// click print while the dialog is still modal. The rights in CurrentUser and the output hook are
// shared program state: tests set the rights after SetUp, and TearDown puts them back.
class BomPrint : public shelltest::SignedIn, public ::testing::WithParamInterface<const char*> {
protected:
    QTemporaryDir out;
    // Must stay declared after out, since members are initialised in order and this path is built
    // from it. The folder is new for each test, so a PDF found there comes from that test.
    QString pdf = out.filePath(QStringLiteral("bill.pdf"));

    void SetUp() override {
        UseFolder(dir, QString::fromLatin1(GetParam()));
        RegisterShellActions();
        shelltest::StartSignedIn(start);
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
        FormatPriceFloat = 2;
        db.exec("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (5,1,\"Hardware\",\"/1/5/\")");
        db.exec("insert into wz (PartNumber,Name,Specification,I_CATG_ID,UnitPrice) values (\"A\",\"assembly\",\"big\",5,0),"
                "(\"K3\",\"three\",\"s3\",5,3),(\"K5\",\"five\",\"s5\",5,5)");
        // The amounts follow from quantity and price: 2 x 3 = 6 for K3 and 1 x 5 = 5 for K5.
        db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity,PartCostPrice,PartCostAmount) values "
                "(1,\"A\",\"K3\",2,3,6),(2,\"A\",\"K5\",1,5,5)");
        // The hook captures this fixture, so it must not outlive it; TearDown clears it before the
        // base teardown runs.
        TFrmWzInput::OnPrintOutput = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
    }
    void TearDown() override {
        TFrmWzInput::OnPrintOutput = nullptr;
        CurrentUser.HidePrice = 0;
        CurrentUser.CannotPrint = 0;
        shelltest::SignedIn::TearDown();
    }
    void EditItem(const QString& part, const std::function<void(TFrmWzInput*)>& handler) {
        auto* w = shelltest::OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf");
        ASSERT_NE(w, nullptr);
        QTreeWidget* tree = w->TreeView1;
        const auto found = tree->findItems("Hardware", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        // The goods were seeded under category 5, so its node is chosen before the item is
        // located.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
        auto* ds = w->DataSource1();
        ASSERT_TRUE(ds->Locate("PartNumber", {part}));
        TDBGridH* grid = w->DBGrid1;
        // RecNo counts from 1 and the grid's model rows from 0, hence the minus one.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(ds->RecNo() - 1, 1)).center());
        bool done = false;
        // Registered before BtnEdit is clicked, because the dialog runs modally and the handler
        // has to act from within it.
        WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
            QTabBar* bar = d->PageControl1->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->tabRect(d->PageControl1->indexOf(d->TabSheetBOM)).center());
            handler(d);
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            done = true;
        });
        QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
        // Waits for the handler to finish and for the last modal window to close. A failed ASSERT
        // leaves only this helper, not the calling test, so the callers check results that start
        // out empty or false.
        ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }, 20000));
    }
};

// The standard template prints the item and its lines; with HidePrice the cost columns read
// "***".
TEST_P(BomPrint, ThePrintCarriesTheLinesAndMasksHiddenColumns) {
    CurrentUser.HidePrice = 1;
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmWzInput")));
    QString text;
    EditItem("A", [&](TFrmWzInput* d) {
        EXPECT_EQ(d->BtnPrint->text(), QString::fromLatin1(GetParam()) == "ENGLISH" ? "&Print" : "打印(&P)");
        QTest::mouseClick(d->BtnPrint, Qt::LeftButton);
        // Read straight after the click, so the export has to be complete when the click returns.
        text = PdfText(pdf);
    });
    for (const char* part : {"assembly", "K3", "three", "s3", "K5", "five", "***"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    // 6.00 would be K3's amount, 2 x 3; its absence shows that the figure was masked and not
    // printed beside the "***".
    EXPECT_FALSE(text.contains("6.00")) << text.toStdString();
    EXPECT_LT(text.indexOf("K3"), text.indexOf("K5"));
}

// Without the print right the operator is told and nothing prints.
TEST_P(BomPrint, WithoutThePrintRightNothingPrints) {
    CurrentUser.CannotPrint = 1;
    MessageAnswerer answers;
    EditItem("A", [&](TFrmWzInput* d) {
        QTest::mouseClick(d->BtnPrint, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }, 5000));
    });
    // value(0) gives an empty string when no message came, which fails the comparison instead of
    // reading past the list.
    EXPECT_EQ(answers.Texts.value(0), GetLangString("NoRightPlsContactAdmin"));
    EXPECT_FALSE(QFile::exists(pdf));
}

// With an alternative template and none ticked, printing opens the template manager.
TEST_P(BomPrint, NoTickedTemplateOpensTheTemplateManager) {
    QDir().mkpath(ReportFilesDir("FrmWzInput"));
    // The copy makes a second template available without ticking either one, which is the state
    // that leads to the manager.
    QFile::copy(StdReportFileName("FrmWzInput"), ReportFilesDir("FrmWzInput") + "mine.fr3");
    bool managed = false;
    EditItem("A", [&](TFrmWzInput* d) {
        // Stays false if the manager never appears, so the check after EditItem covers both its
        // opening and its section.
        WhenModal<TFrmRepSetup>([&](TFrmRepSetup* s) {
            managed = s->OwnerSection() == "FrmWzInput" && s->FAction == 0;
            QTest::mouseClick(s->BitBtn2, Qt::LeftButton);
        });
        QTest::mouseClick(d->BtnPrint, Qt::LeftButton);
        // The manager has to be gone and the goods dialog active again before EditItem clicks the
        // dialog's own button.
        EXPECT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == d; }, 10000));
    });
    EXPECT_TRUE(managed);
    EXPECT_FALSE(QFile::exists(pdf));
}

INSTANTIATE_TEST_SUITE_P(Languages, BomPrint, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace bom_print_test
