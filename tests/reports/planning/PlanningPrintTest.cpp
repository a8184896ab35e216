// Each planning report opened through its action on its default filter (this month, all
// states) and exported to PDF through its shipped template in both languages: the caption, a
// row and the totals row. The job assignment summary prints the department name the window
// shows.

#include "PlanningReportFixture.h"

#include "foundation/language/Language.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace planning_print_test {

using namespace planningreports;

namespace {

// The parameter is the language name, used both to start the program and to choose the templates.
class PlanningPrint : public PlanningReports, public ::testing::WithParamInterface<const char*> {
protected:
    // Replaces the fixture's own SetUp instead of extending it, so that the program starts in the
    // language under test. Common inserts into the database and therefore has to come after
    // StartIn. TearDown is still the inherited one.
    void SetUp() override {
        StartIn(GetParam());
        Common();
    }
};

TEST_P(PlanningPrint, EveryWindowPrintsItsCaptionARowAndTheTotals) {
    SeedRequisitions();
    SeedProductionOrders();
    SeedJobAssignments();
    SeedOutRequests();
    QTemporaryDir out;
    struct {
        const char* Action;
        const char* Section;
        const char* Row;     // a printed row
        const char* Totals;  // the totals row after its count
    } windows[] = {
        {"cgsqmx", "FrmShowPRMX", R"(PR2\s*\S+\s*1\s*Q"1\s*Quoted\s*bolt\s*pcs\s*4\.00\s*Paint\s*Bob\s*Rival\s*works)",
         R"(\(4\)\s*10\.00)"},
        {"cgsqhz", "FrmShowPRHZ", R"(Q"1\s*Quoted\s*bolt\s*pcs\s*4\.00\s*0\.40)", R"(\(2\)\s*10\.00\s*1\.00)"},
        {"scdhmx", "FrmShowPRODMX", R"(MO2\s*\S+\s*1\s*A\s*Bolt\s*pcs\s*10\.00\s*2\.00\s*20\.00\s*4\.00\s*6\.00\s*Works)",
         R"(\(5\)\s*29\.00\s*58\.00\s*9\.00\s*20\.00)"},
        {"scdhhz", "FrmShowPRODHz", R"(A\s*Bolt\s*pcs\s*29\.00\s*58\.00\s*9\.00\s*20\.00)", R"(\(1\)\s*29\.00\s*58\.00)"},
        {"scpgmx", "FrmShowScpgMX", R"(JA2\s*\S+\s*1\s*A\s*Bolt\s*4\.00\s*2\.00\s*4\.00\s*E1\s*Ann\s*Works\s*1\.00\s*10\.00)",
         R"(\(6\)\s*16\.00\s*5\.00\s*10\.00)"},
        {"scpggstj", "FrmShowScpgEEHz", R"(D1\s*Works\s*E1\s*Ann\s*10\.00\s*9\.00\s*90\.00\s*2\.00\s*30\.00\s*11\.00\s*120\.00)",
         R"(\(2\)\s*10\.00\s*15\.00\s*150\.00)"},
        {"cksqmx", "FrmShowOutReqMX", R"(R2\s*\S+\s*1\s*A\s*Bolt\s*pcs\s*2\.00\s*3\.00\s*6\.00\s*0\.00\s*2\.00\s*Paint\s*Own\s*works)",
         R"(\(5\)\s*15\.00\s*45\.00\s*5\.00\s*10\.00)"},
        {"cksqhz", "FrmShowOutReqHZ", R"(A\s*Bolt\s*pcs\s*15\.00\s*45\.00\s*5\.00\s*10\.00)", R"(\(1\)\s*15\.00\s*45\.00)"},
    };
    // Escaped because the translated label is joined to a pattern and must match literally.
    const QString total = QRegularExpression::escape(GetLangString("Total"));
    for (const auto& w : windows) {
        UseShippedTemplate(GetParam(), w.Section);
        // The same choice of menu as in OpenPlanning, which needs the window's type at compile
        // time and so does not fit this loop.
        const QString menu = QString(w.Action).startsWith("cgsq") ? "cgfx" : QString(w.Action).startsWith("cksq") ? "kcsjfx" : "scfx";
        // Windows of earlier rounds stay open, so a new one is recognised by the count growing.
        const qsizetype before = FrmMain->MdiArea->subWindowList().size();
        ClickMenuItem(menu, w.Action);
        ASSERT_TRUE(WaitFor([&] { return FrmMain->MdiArea->subWindowList().size() > before; }, 10000)) << w.Action;
        // Qt lists subwindows in order of creation by default, so the last is the one just opened.
        // The check of its section confirms it before anything is printed.
        auto* f = qobject_cast<TBaseDataViewForm*>(FrmMain->MdiArea->subWindowList().back()->widget());
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Section(), w.Section);
        // The expected counts depend on this default: unposted documents such as R4 and MO5 are
        // part of them.
        EXPECT_EQ(f->FrameDateTimeSearch1->StatIndex(), 0) << w.Section;
        // Each report gets its own file name, and the temporary directory is removed with its
        // contents when the test ends.
        const QString text = PrintedText(f, out.filePath(f->Section() + ".pdf"));
        EXPECT_TRUE(text.contains(f->windowTitle())) << w.Section << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(w.Row))) << w.Section << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(total + w.Totals))) << w.Section << "\n" << text.toStdString();
    }
}

// The language becomes the suffix of the test name, where only letters, digits and underscores are
// allowed.
INSTANTIATE_TEST_SUITE_P(BothLanguages, PlanningPrint, ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

} // namespace planning_print_test
