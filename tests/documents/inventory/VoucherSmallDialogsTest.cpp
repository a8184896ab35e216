// The editor's small dialogs: the numbering settings behind the "..." beside the stock-in's
// number, and the compound discount behind the ellipsis of a line's discount cell.

#include "StockInFixture.h"

#include "documents/framework/TFrmAutoVoucherNO.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/forms/TFrmDRInput.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "tests/support/WindowShot.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace stockintest {
namespace voucher_small_dialogs_test {
namespace {

// Answers the next modal window of the class with the steps once it is up.
template <class TDialog>
[[nodiscard]] std::unique_ptr<QTimer> WhenShown(std::function<void(TDialog*)> AAct, bool* AShown) {
    // The click that opens a modal dialog returns only once the dialog closes, so the steps must
    // run from a timer inside the dialog's own event loop. The caller has to keep the returned
    // timer alive across that click, because destroying it ends the polling, and AAct and AShown
    // must stay valid for as long.
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(20);
    QTimer* t = poll.get();
    QObject::connect(t, &QTimer::timeout, [t, AAct, AShown] {
        auto* d = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        // No modal window yet, one of another class or one not yet visible: look again at the next
        // tick, 20 ms later.
        if (!d || !d->isVisible()) return;
        // Stopped before the steps run, since they may process events themselves and a further
        // tick would start them a second time on the same dialog.
        t->stop();
        *AShown = true;
        // The steps have to close the dialog themselves, or the click that opened it never
        // returns.
        AAct(d);
    });
    poll->start();
    return poll;
}

// Stock-in window with the numbering of RKD and the business date set to known values, so that the
// numbers the tests expect are fixed.
class StockInNumbering : public StockIn {
protected:
    TFrmIN* f = nullptr;

    void SetUp() override {
        StockIn::SetUp();
        // Back to the default format, as a test that confirms the dialog changes it. With the
        // default, the first number is the date and four digits, 202406150001 for the day set
        // below.
        AutoVoucherFormats["RKD"] = TAutoVoucherFormat{};
        DateFollowsClock = false;
        BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
        f = OpenFromMenu();
        ASSERT_NE(f, nullptr);
    }
    // Opens the dialog with the button and chooses mode 3 with the prefix and the digits.
    void ChooseMode3(bool AOk, QString* ASample) {
        bool shown = false;
        // Armed before the click below, which blocks until the steps have pressed OK or Cancel.
        const auto act = WhenShown<TFrmAutoVoucherNO>(
            [&](TFrmAutoVoucherNO* d) {
                // The dialog opens on the mode in force, so the second call in a test also checks
                // that Cancel left it alone.
                EXPECT_EQ(d->RGAutoCode->ItemIndex(), AutoVoucherFormats["RKD"].AutoVoucherNO);
                // Clicked near the left edge, on the indicator: a radio button ignores clicks
                // beside its indicator and text, where the centre of a wide one may lie.
                QTest::mouseClick(d->RGAutoCode->Button(3), Qt::LeftButton, {}, QPoint(4, 4));
                QTest::keyClicks(d->edtPrefix, "RK");
                d->SpinEditSN1Len->setFocus();
                // Selects the old digit count so that the typed 3 replaces it instead of being
                // added to it.
                QTest::keyClick(d->SpinEditSN1Len, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(d->SpinEditSN1Len, "3");
                *ASample = d->lbeg->text();
                QTest::mouseClick(AOk ? d->BitBtn1 : d->BitBtn2, Qt::LeftButton);
            },
            &shown);
        Click(f->btnMoreAutoVoucherNO);
        ASSERT_TRUE(shown);
    }
};

TEST_F(StockInNumbering, CancelKeepsTheOldModeAndOKWritesTheKind) {
    QString sample;
    ChooseMode3(false, &sample);
    // The prefix RK and the first number, 1, padded to three digits. The sample follows the typing
    // even when the dialog is then cancelled.
    EXPECT_EQ(sample, "RK001");
    Click(f->ToolBtnNew);
    EXPECT_EQ(f->EdtDjbh->text(), "202406150001") << "Cancel leaves the mode of before";
    Click(f->ToolBtnUndo);

    ChooseMode3(true, &sample);
    EXPECT_EQ(sample, "RK001");
    // Created after OK, so that it reads the file as the dialog left it.
    const TMemIniFile ini(StockIniFileName());
    EXPECT_EQ(ini.ReadString("format", "AutoVoucherNO_RKD", ""), "3");
    EXPECT_EQ(ini.ReadString("format", "AutoVoucherPrefix_RKD", ""), "RK");
    EXPECT_EQ(ini.ReadString("format", "AutoVoucherSN1Len_RKD", ""), "3");
    Click(f->ToolBtnNew);
    EXPECT_EQ(f->EdtDjbh->text(), "RK001");
    Click(f->ToolBtnUndo);
}

TEST_F(StockInNumbering, ModesWithoutANumberShowAnEmptySample) {
    bool shown = false;
    // The question marks show that an empty text really came from the label and is not just the
    // starting value.
    QString mode2 = "?", mode0 = "?", mode1;
    const auto act = WhenShown<TFrmAutoVoucherNO>(
        [&](TFrmAutoVoucherNO* d) {
            mode1 = d->lbeg->text();
            QTest::mouseClick(d->RGAutoCode->Button(2), Qt::LeftButton, {}, QPoint(4, 4));
            mode2 = d->lbeg->text();
            QTest::mouseClick(d->RGAutoCode->Button(0), Qt::LeftButton, {}, QPoint(4, 4));
            mode0 = d->lbeg->text();
            tarvik::test::SaveWindowShot(d, "TFrmAutoVoucherNO");
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        },
        &shown);
    Click(f->btnMoreAutoVoucherNO);
    ASSERT_TRUE(shown);
    EXPECT_EQ(mode1, "202406150001");
    EXPECT_EQ(mode2, "") << "no stock-in is stored yet";
    EXPECT_EQ(mode0, "");
}

// The dialog in each language, with the controls in the items' gaps.
class NumberingLook : public StockIn, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { SetUpInLanguage(GetParam()); }
};

TEST_P(NumberingLook, ShowsItsTextsInTheLanguage) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    bool shown = false;
    QString caption;
    const auto act = WhenShown<TFrmAutoVoucherNO>(
        [&](TFrmAutoVoucherNO* d) {
            // Taken while the dialog is up; the comparison waits until it has closed.
            caption = d->windowTitle();
            tarvik::test::SaveWindowShot(d, QStringLiteral("TFrmAutoVoucherNO_") + GetParam());
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        },
        &shown);
    Click(f->btnMoreAutoVoucherNO);
    ASSERT_TRUE(shown);
    EXPECT_EQ(caption, ReadLangString("FrmAutoVoucherNO", "Caption", "?"));
}

INSTANTIATE_TEST_SUITE_P(Languages, NumberingLook, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

// A line grid with a discount column and its description, as the trade editors have them.
class TDiscountLines : public TBaseVoucherForm {
public:
    // Row 0 holds the headings and row 1 the single line. The field names go to the columns by
    // index, so their order must match the headings: column 3 is DR and column 4 DRDesc, the
    // indexes the tests use.
    TDiscountLines() : TBaseVoucherForm(vtXSDHD, CMD::cmdNONE, QString()) {
        sgVoucherDetail->SetColCount(5);
        sgVoucherDetail->SetRowCount(2);
        sgVoucherDetail->InitGrid({"No.", "Part", "Quantity", "DR", "DRDesc"}, {0, 1, 1, 1, 0},
                                  QVector<TAlignment>(5, taLeftJustify));
        const char* fields[] = {"NO", "PartNumber", "Quantity", "DR", "DRDesc"};
        for (int c = 0; c < 5; ++c) sgVoucherDetail->Columns()->Items(c)->SetFieldName(QLatin1String(fields[c]));
        InitTotalGrid();
        SetEditing(false);
    }
    // Reports success without storing anything.
    bool SaveVoucher() override { return true; }
};

class DiscountColumn : public StockIn {
protected:
    TDiscountLines* f = nullptr;
    void SetUp() override {
        StockIn::SetUp();
        bdrat = false;
        FormatDRFloat = 2;
        f = new TDiscountLines;
        FrmMain->MdiArea->addSubWindow(f)->show();
        QApplication::processEvents();
        Click(f->ToolBtnNew);
        ASSERT_EQ(f->nowStatus, TEditStatus::desAdd);
        // The description starts empty and its column hidden by a negative width, so a test can
        // see whether the dialog brings it up.
        f->sgVoucherDetail->SetCells(4, 1, "");
        f->sgVoucherDetail->SetColWidths(4, -1);
    }
    void TearDown() override {
        f->Discard();
        StockIn::TearDown();
    }
    // The ellipsis of the discount cell, with the steps typed into the dialog.
    void Ellipsis(const QStringList& steps, bool ok) {
        TImpStringgrid* g = f->sgVoucherDetail;
        // The main window is active again after a dialog, as the window system makes it.
        QApplication::setActiveWindow(FrmMain);
        g->MoveTo(3, 1);
        g->setFocus();
        QApplication::processEvents();
        // The ellipsis belongs to the in-place editor, so the cell must be in edit mode before its
        // button can be clicked.
        ASSERT_TRUE(g->EditorMode());
        bool shown = false;
        const auto act = WhenShown<TFrmDRInput>(
            [&](TFrmDRInput* d) {
                // Step i goes into column i of the dialog's row 1. Events are processed after each
                // move so that the editor stands at the new cell before the keys arrive.
                for (int i = 0; i < steps.size(); ++i) {
                    d->sgDR->MoveTo(i, 1);
                    d->sgDR->setFocus();
                    QApplication::processEvents();
                    QTest::keyClicks(d->sgDR->InplaceEditor(), steps[i]);
                }
                QTest::mouseClick(ok ? d->BitBtn1 : d->BitBtn2, Qt::LeftButton);
            },
            &shown);
        TImpGridInplaceEdit* e = g->InplaceEditor();
        QTest::mouseClick(e, Qt::LeftButton, {}, e->ButtonRect().center());
        ASSERT_TRUE(shown);
    }
};

// The steps compound: 100 less 10% is 90, and 90 less 20% is 72, not the 70 that adding the steps
// would give. Cancel is tried first, while the cells are still empty and the description column
// hidden, so any change it made would show.
TEST_F(DiscountColumn, TheStepsGiveTheDescriptionAndTheRate) {
    TImpStringgrid* g = f->sgVoucherDetail;
    Ellipsis({"-10", "-20"}, false);
    EXPECT_EQ(g->Cells(3, 1), "");
    EXPECT_EQ(g->Cells(4, 1), "") << "Cancel changes nothing";
    EXPECT_LT(g->ColWidths(4), 0);
    Ellipsis({"-10", "-20"}, true);
    EXPECT_EQ(g->Cells(4, 1), " -10% -20%");
    EXPECT_EQ(g->ColWidths(4), 50);
    EXPECT_EQ(g->Cells(3, 1), "72.00");
}

} // namespace

} // namespace voucher_small_dialogs_test
} // namespace stockintest
