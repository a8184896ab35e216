// The stock-in editor as an operator sees it, in both languages: texts from the language
// files, and a screenshot when one is asked for (scripts/shots).

#include "StockInFixture.h"

#include "foundation/language/Language.h"
#include "foundation/forms/LangControls.h"
#include "tests/support/WindowShot.h"

#include <QLabel>

namespace stockintest {
namespace {

class StockInLook : public StockIn, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { SetUpInLanguage(GetParam()); }
};

TEST_P(StockInLook, ShowsItsTextsInTheLanguage) {
    db.exec("update wz set Specification='M8 x 40' where PartNumber='A'");
    StoreStockIn("IN20240601", "2024-06-01 08:00:00", {"A", "B", "A"});
    db.exec("update rkdhz set Memo='Returned from the line', WayOfStock='Production' where VoucherNO='IN20240601'");
    FrmMain->resize(1280, 800);
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    const QStringList titles = FromCommaText(GetLangString("rkdcolumn"));
    ASSERT_EQ(titles.size(), 32);
    EXPECT_EQ(f->sgVoucherDetail->Columns()->Items(1)->Title()->Caption(), titles[1]);
    EXPECT_EQ(f->LbKADate->text(), GetLangString("notka"));
    EXPECT_EQ(f->sgTotal->Cells(1, 0), GetLangString("Total") + "(3)");
    EXPECT_FALSE(f->findChild<QLabel*>("lbKF")->text().isEmpty());
    tarvik::test::SaveWindowShot(FrmMain, QStringLiteral("TFrmIN_browse_") + GetParam());
    Click(f->ToolBtnNew);
    tarvik::test::SaveWindowShot(FrmMain, QStringLiteral("TFrmIN_new_") + GetParam());
    f->Discard();
}

INSTANTIATE_TEST_SUITE_P(Languages, StockInLook, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace
} // namespace stockintest
