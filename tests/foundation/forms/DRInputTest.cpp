// The compound discount dialog: steps typed into its grid turn into one rate and a
// description; a stored description fills the steps again.

#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/TFrmDRInput.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/WindowShot.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace dr_input_test {

namespace {

// Tests the compound discount dialog along three paths: cells set directly from a table, stored
// descriptions loaded through SetDRS, and keys typed into the shown grid and confirmed with a
// button. Each path ends by reading GetDR for the rate or DRS for the description. The global
// bdrat chooses what the rate means, so the fixtures save it before a test and put it back
// afterwards. They also point the program folder at a temporary directory and drop the language
// strings on both sides of the test.
struct DRCase {
    const char* name;
    // Element i goes into column i of row 1, so an empty string here is a blank cell between two
    // steps, not the end of them.
    std::vector<const char*> steps;  // the data cells from the first column
    bool bdrat;
    // The steps multiply: -10 and -20 leave 100 * 0.9 * 0.8 = 72. With bdrat false that is the
    // rate; with bdrat true the rate is what was taken off, 100 - 72 = 28.
    double rate;
    // Each counted step gives a space, the step and a percent sign. With no steps the description
    // is empty.
    const char* description;
};

class DRInput : public ::testing::TestWithParam<DRCase> {
protected:
    void SetUp() override {
        SetExePath(dir.path());
        InvalidateLanguageStrings();
        saved = bdrat;
    }
    void TearDown() override {
        bdrat = saved;
        SetExePath(QString());
        InvalidateLanguageStrings();
    }
    // Outlives TearDown, so the program path is cleared while the directory object still exists.
    tarvik::test::TempProgramDir dir;
    bool saved = false;
};

TEST_P(DRInput, StepsGiveTheRateAndTheDescription) {
    const DRCase& c = GetParam();
    bdrat = c.bdrat;
    TFrmDRInput dialog;
    for (int i = 0; i < int(c.steps.size()); ++i) dialog.sgDR->SetCells(i, 1, QString::fromUtf8(c.steps[size_t(i)]));
    EXPECT_NEAR(dialog.GetDR(), c.rate, 1e-9);
    EXPECT_EQ(dialog.DRS(), QString::fromUtf8(c.description));
}

// Cells that are blank, zero or not a number add neither a factor nor text. " -10 " and " +5" give
// 100 * 0.9 * 1.05 = 94.5 and keep the plus sign in the description. A step of -150 gives 100 * (1
// - 1.5) = -50, so the rate can go below zero. Ten steps of -10 give 100 * 0.9^10.
INSTANTIATE_TEST_SUITE_P(
    Table, DRInput,
    ::testing::Values(DRCase{"TwoStepsPriceToPay", {"-10", "-20"}, false, 72, " -10% -20%"},
                      DRCase{"TwoStepsPercentOff", {"-10", "-20"}, true, 28, " -10% -20%"},
                      DRCase{"NoStepsPriceToPay", {}, false, 100, ""},
                      DRCase{"NoStepsPercentOff", {}, true, 0, ""},
                      DRCase{"ZeroStepIsDropped", {"-10", "0", "-20"}, false, 72, " -10% -20%"},
                      DRCase{"BlanksAroundAStepAreTrimmed", {" -10 ", "", " +5"}, false, 94.5, " -10% +5%"},
                      DRCase{"TextIsNoStep", {"abc", "-50"}, false, 50, " -50%"},
                      DRCase{"MinusHundredPaysNothing", {"-100"}, false, 0, " -100%"},
                      DRCase{"BelowMinusHundredIsNotRefused", {"-150"}, false, -50, " -150%"},
                      DRCase{"TenSteps", {"-10", "-10", "-10", "-10", "-10", "-10", "-10", "-10", "-10", "-10"},
                             false, 100 * 0.3486784401, " -10% -10% -10% -10% -10% -10% -10% -10% -10% -10%"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DRSCase {
    const char* stored;
    std::vector<const char*> cells;
    double rate;
};

// Borrows the fixture for plain TEST_F tests, where no parameter exists and GetParam must not be
// called. The expected 72 is the price-to-pay rate, so the test relies on bdrat being false on
// entry.
class DRDescription : public DRInput {};

TEST_F(DRDescription, AStoredDescriptionFillsTheStepsAndReadsBackTheSame) {
    const std::vector<DRSCase> cases{
        {" -10% -20%", {" -10", " -20"}, 72},
        // Text after the last "%" is no step.
        {" -10% -20% -30", {" -10", " -20"}, 72},
        {"-30", {}, 100},
        // Steps beyond the tenth are neither shown nor counted.
        {" -10% -10% -10% -10% -10% -10% -10% -10% -10% -10% -50%",
         {" -10", " -10", " -10", " -10", " -10", " -10", " -10", " -10", " -10", " -10"},
         100 * 0.3486784401},
    };
    for (const DRSCase& c : cases) {
        TFrmDRInput dialog;
        dialog.SetDRS(QString::fromUtf8(c.stored));
        // Goes through all the step columns, not just the expected ones, so text left in a later
        // cell fails as well. The cells keep the leading space of the description, which the rate
        // ignores.
        for (int i = 0; i < TFrmDRInput::StepCount; ++i)
            EXPECT_EQ(dialog.sgDR->Cells(i, 1), i < int(c.cells.size()) ? QString::fromUtf8(c.cells[size_t(i)]) : "")
                << c.stored << " column " << i;
        EXPECT_NEAR(dialog.GetDR(), c.rate, 1e-9) << c.stored;
    }
    TFrmDRInput dialog;
    dialog.SetDRS(" -10%");
    dialog.SetDRS(QString());  // an empty description leaves the steps alone
    EXPECT_EQ(dialog.DRS(), " -10%");
}

// The operator types the steps into the grid and confirms; the caller reads the result.
class DRTyping : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The language file must be in place before the program folder is set and the strings
        // dropped, so that the next lookup finds the language under test.
        dir.writeFile("Lang/Lang.ini", QString("[Default]\nLanguage=%1\n").arg(GetParam()).toUtf8());
        SetExePath(dir.path());
        InvalidateLanguageStrings();
        saved = bdrat;
        bdrat = false;
    }
    void TearDown() override {
        bdrat = saved;
        SetExePath(QString());
        InvalidateLanguageStrings();
    }
    tarvik::test::TempProgramDir dir;
    bool saved = false;
};

TEST_P(DRTyping, StepsTypedIntoTheGridAreReadAfterOK) {
    TFrmDRInput dialog;
    ASSERT_EQ(dialog.sgDR->ColCount(), 10);
    // The column titles come from one comma-separated string, so a translation must hold exactly
    // ten parts, one for each grid column.
    const QStringList titles = GetLangFileString("drcolumn").split(',');
    ASSERT_EQ(titles.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(dialog.sgDR->Columns()->Items(i)->Title()->Caption(), titles[i]);
        EXPECT_EQ(dialog.sgDR->Columns()->Items(i)->Alignment(), taRightJustify);
    }
    EXPECT_NE(dialog.windowTitle(), "");
    // exec() blocks in its own event loop, so the typing is queued beforehand and runs once that
    // loop has started.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.sgDR->setFocus();
        dialog.sgDR->MoveTo(0, 1);
        QApplication::processEvents();
        // Keys go to whatever has the focus, so it makes no difference whether the grid or an
        // editor inside it takes them.
        QTest::keyClicks(QApplication::focusWidget(), "-10");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "-20");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tarvik::test::SaveWindowShot(&dialog, QStringLiteral("FrmDRInput_") + GetParam());
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    // exec() returns Accepted only if the click accepted the dialog. The dialog lives on the
    // stack, so its steps can still be read afterwards.
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.DRS(), " -10% -20%");
    EXPECT_NEAR(dialog.GetDR(), 72, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Languages, DRTyping, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace dr_input_test
