// The stock-in editor as an operator sees it, in both languages: texts from the language
// files, and a screenshot when one is asked for (scripts/shots).

#include "StockInFixture.h"

#include "foundation/language/Language.h"
#include "foundation/forms/LangControls.h"
#include "tests/support/WindowShot.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>

namespace stockintest {
namespace inventory_stock_in_look_test {
namespace {

// Runs every test once per interface language and compares what the open editor shows with texts
// looked up in the language data at that moment, so few expected words are spelled out here. A
// test first stores its rows and sets the global switches that choose the editor's layout, then
// opens the editor from the menu, reads its widgets and finally discards it. That order matters,
// because rows and switches have to be in place when the editor opens.
class StockInLook : public StockIn, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { SetUpInLanguage(GetParam()); }
};

TEST_P(StockInLook, ShowsItsTextsInTheLanguage) {
    db.exec("update wz set Specification='M8 x 40' where PartNumber='A'");
    StoreStockIn("IN20240601", "2024-06-01 08:00:00", {"A", "B", "A"});
    bShowUpdVoucherStylePanel = true;
    db.exec("update rkdhz set Memo='Returned from the line', WayOfStock='Production' where VoucherNO='IN20240601'");
    FrmMain->resize(1280, 800);
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    const QStringList titles = FromCommaText(GetLangString("rkdcolumn"));
    // The size is asserted before titles[1] is read, so a short list ends the test instead of
    // indexing past its end.
    ASSERT_EQ(titles.size(), 32);
    EXPECT_EQ(f->sgVoucherDetail->Columns()->Items(1)->Title()->Caption(), titles[1]);
    EXPECT_EQ(f->LbKADate->text(), GetLangString("notka"));
    // The figure in brackets counts lines, not different goods: A, B and A give 3.
    EXPECT_EQ(f->sgTotal->Cells(1, 0), GetLangString("Total") + "(3)");
    EXPECT_FALSE(f->findChild<QLabel*>("lbKF")->text().isEmpty());
    // The style strip, import and export take the window's texts; the memo button its picture.
    for (QCheckBox* b : f->PanelVoucherStyle->findChildren<QCheckBox*>())
        EXPECT_EQ(b->text(), ReadLangString("FrmIN", b->objectName() + ".Caption", "?")) << b->objectName().toStdString();
    EXPECT_EQ(f->Action_Import->text(), ReadLangString("FrmIN", "Action_Import.Caption", "?"));
    EXPECT_EQ(f->Action_Outport->text(), ReadLangString("FrmIN", "Action_Outport.Caption", "?"));
    EXPECT_FALSE(f->findChild<QToolButton*>("btnMemo")->icon().isNull());
    // The language is part of the name, as in TFrmIN_browse_ENGLISH, so the two runs do not
    // overwrite each other's picture.
    tarvik::test::SaveWindowShot(FrmMain, QStringLiteral("TFrmIN_browse_") + GetParam());
    Click(f->ToolBtnNew);
    tarvik::test::SaveWindowShot(FrmMain, QStringLiteral("TFrmIN_new_") + GetParam());
    f->Discard();
}

// The tool bar shows the main window's document pictures, each command its own.
TEST_P(StockInLook, TheToolBarShowsTheMainWindowsDocumentPictures) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    // QIcon has no comparison of its own, so both icons are rendered at one size and in one pixel
    // format, and the images are compared.
    const auto pixels = [](const QIcon& i) { return i.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); };
    const struct {
        QToolButton* button;
        int picture;
    } cases[] = {
        {f->ToolBtnNew, 0},      {f->ToolBtnEdit, 1},     {f->ToolBtnDelete, 2}, {f->ToolBtnSave, 3},
        {f->ToolBtnUndo, 4},     {f->ToolBtnCopy, 5},     {f->ToolBtnPrint, 6},  {f->ToolBtnPreview, 7},
        {f->ToolBtnReportDesign, 8}, {f->ToolBtnTop, 9},  {f->ToolBtnPrior, 10}, {f->ToolBtnSearch, 11},
        {f->ToolBtnNext, 12},    {f->ToolBtnBottom, 13},  {f->ToolBtnExit, 14},  {f->ToolButtonRed, 17},
        {f->ToolBtnCloseOrder, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        // Two null icons would both render to empty images and compare as equal, so a missing
        // picture has to be caught first.
        ASSERT_FALSE(c.button->icon().isNull());
        EXPECT_EQ(pixels(c.button->icon()), pixels(FrmMain->ImageListVoucher.Icon(c.picture)));
    }
    // If the image list gave the same picture for every index, the loop above would still pass;
    // this line rules that out for New and Save.
    EXPECT_NE(pixels(f->ToolBtnNew->icon()), pixels(f->ToolBtnSave->icon()));
    f->Discard();
}

// The editors with a lot or a place per line: their own column lists, head and draw buttons.
TEST_P(StockInLook, TheVariantsShowTheirTextsInTheLanguage) {
    StoreStockIn("IN20240601", "2024-06-01 08:00:00", {"A", "B"});
    // There is no where clause, so both lines get the same lot and date.
    db.exec("update rkd set LotNO='L-7', ProductionDate='2024-05-30'");
    FrmMain->resize(1280, 800);
    struct Variant {
        bool wp, batch;
        const char *cls, *key;
        int cols;
    };
    // The plain editor has 32 columns; a lot per line adds two and a place per line adds two,
    // hence 34, 34 and 36.
    for (const Variant& v : {Variant{false, true, "TFrmIN_multbatch", "rkdcolumn_multbatch", 34},
                             Variant{true, false, "TFrmMultIN", "multrkdcolumn", 34},
                             Variant{true, true, "TFrmMultIN_multbatch", "multrkdcolumn_multbatch", 36}}) {
        SCOPED_TRACE(v.cls);
        bmultwpinvoucher = v.wp;
        bmultbatch = v.batch;
        TFrmIN* f = OpenFromMenu();
        ASSERT_NE(f, nullptr);
        QApplication::processEvents();
        // The language section is the class name without its leading T: TFrmMultIN reads from
        // FrmMultIN.
        const QString section = QString(v.cls).mid(1);
        const QStringList titles = FromCommaText(GetLangString(v.key));
        ASSERT_EQ(titles.size(), v.cols);
        // The companion list, whose key ends in an underscore, must have one entry per column too.
        ASSERT_EQ(FromCommaText(GetLangString(QString(v.key) + "_")).size(), v.cols);
        for (int c = 0; c < v.cols; ++c) EXPECT_EQ(f->sgVoucherDetail->Columns()->Items(c)->Title()->Caption(), titles[c]);
        EXPECT_EQ(f->windowTitle(), ReadLangString(section, "Caption", "?"));
        EXPECT_EQ(f->PanelTitle->text(), ReadLangString(section, "PanelTitle.Caption", "?"));
        EXPECT_EQ(f->btnMorePO->text(), ReadLangString(section, "Action_MoreMO.Caption", "?"));
        EXPECT_EQ(f->btnMoreJA->text(), ReadLangString(section, "Action_MoreJA.Caption", "?"));
        // The head carries this label only while the place is not kept per line; lbPc below
        // follows the lot switch in the same way.
        EXPECT_EQ(f->findChild<QLabel*>("lbKF") != nullptr, !v.wp);
        EXPECT_EQ(f->findChild<QLabel*>("lbPc") != nullptr, !v.batch);
        tarvik::test::SaveWindowShot(FrmMain, QStringLiteral("%1_browse_%2").arg(v.cls, GetParam()));
        Click(f->ToolBtnNew);
        tarvik::test::SaveWindowShot(FrmMain, QStringLiteral("%1_new_%2").arg(v.cls, GetParam()));
        Click(f->ToolBtnUndo);
        f->Discard();
        // The closed editor must be gone before the next pass, which opens another one under
        // different switches.
        ASSERT_TRUE(WaitFor([] { return Editors().isEmpty(); }, 5000));
    }
}

// The line grid's pop-up menu, opened with the mouse over the grid: its texts.
QStringList GridPopupTexts(TFrmIN* f) {
    TImpStringgrid* g = f->sgVoucherDetail;
    const QPoint at = g->CellRect(1, 1).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, g->viewport()->mapToGlobal(at));
    QApplication::sendEvent(g->viewport(), &event);
    QStringList texts;
    // If the menu never shows, the empty list makes the caller's comparison fail.
    if (!WaitFor([&] { return f->PopupMenuEdit->isVisible(); }, 5000)) return texts;
    for (QAction* a : f->PopupMenuEdit->actions())
        if (!a->isSeparator()) texts << a->text();
    QTest::keyClick(f->PopupMenuEdit, Qt::Key_Escape);
    // Waiting until the menu is hidden keeps a later call from taking this showing for its own.
    WaitFor([&] { return !f->PopupMenuEdit->isVisible(); }, 5000);
    return texts;
}

// The grid's own items of the pop-up menu (column properties, edit) speak the language chosen
// while the editor is open, as the editor's other items do.
TEST_P(StockInLook, TheGridsPopupItemsTakeTheLanguageChosenWhileOpen) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    // Five texts give mid(3), the last two; with fewer than two the start is held at 0 and the
    // whole list is returned.
    const auto lastTwo = [](const QStringList& texts) { return texts.mid(std::max<qsizetype>(0, texts.size() - 2)); };
    const QStringList before{GetLangString("columnproperty"), GetLangString("edit")};
    EXPECT_EQ(lastTwo(GridPopupTexts(f)), before);
    SwitchLanguage(QString::fromLatin1(GetParam()) == "ENGLISH" ? "CHINESE_SIMPLIFIED" : "ENGLISH");
    const QStringList after{GetLangString("columnproperty"), GetLangString("edit")};
    // Were the texts the same in both languages, the check below could not tell a refreshed menu
    // from a stale one.
    ASSERT_NE(after, before);
    EXPECT_EQ(lastTwo(GridPopupTexts(f)), after);
    f->Discard();
}

INSTANTIATE_TEST_SUITE_P(Languages, StockInLook, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace inventory_stock_in_look_test
} // namespace stockintest
