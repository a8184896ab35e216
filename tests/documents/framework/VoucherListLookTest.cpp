// The stock-in list and its picker in each language: texts from the language files, the lines
// below the headers, a screenshot for the developer.

#include "VoucherListFixture.h"

#include "tests/support/WindowShot.h"

namespace listtest {
namespace voucher_list_look_test {
namespace {

// Compares captions of the live windows with the entries ReadLangString finds for the case's
// language. The list is opened from the menu and checked first, then SelectVoucherNO opens the
// picker, which is checked from a callback while it is modal. SetUp replaces the one of
// VoucherList and so fixes the business date again, while the inherited TearDown clears the picker
// hook.
class VoucherListLook : public VoucherList, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SetUpInLanguage(GetParam());
        DateFollowsClock = false;
        BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
    }
    // A missing key yields "?", which does not match a real caption, so the comparison fails
    // instead of passing on two empty texts.
    QString Lang(const QString& section, const QString& key) { return ReadLangString(section, key, "?"); }
};

TEST_P(VoucherListLook, TheListAndItsPickerShowTheirTextsInTheLanguage) {
    StoreIn("IN1", {"W1", "W2"});
    // An amount of -10 that names IN1 as the document it offsets.
    StoreIn("IN2", {"W1"}, -10, "IN1");
    auto* f = OpenList<TFrmRkdgl>("rkdgl");
    ASSERT_NE(f, nullptr);
    ClickRow(f, "IN1");
    EXPECT_EQ(f->windowTitle(), Lang("FrmRkdgl", "Caption"));
    EXPECT_EQ(f->BtnNew->text(), Lang("FrmRkdgl", "BtnNew.Caption"));
    EXPECT_EQ(f->DBGrid1->ToColumn("VoucherNO")->TitleCaption(), Lang("FrmRkdgl", "DBGrid1.Columns[0].Title.Caption"));
    EXPECT_EQ(f->DBGridDetail->ToColumn("PartNumber")->TitleCaption(),
              Lang("FrmRkdgl", "DBGridDetail.Columns[7].Title.Caption"));
    // The entry is a comma-separated list; only its first part is compared, and the button may
    // show other text before it.
    EXPECT_TRUE(f->FrameDateTimeSearch1->btnStatFilter->text().endsWith(Lang("FrmRkdgl", "VchrStat_").section(',', 0, 0)));
    tarvik::test::SaveWindowShot(FrmMain, QString("StockInList_%1").arg(GetParam()));

    bool shown = false;
    VoucherPickerCreated() = [&](TBaseVoucherGLForm& picker) {
        WhenModal<TBaseVoucherGLForm>([&](TBaseVoucherGLForm* p) {
            shown = true;
            EXPECT_EQ(p->windowTitle(), Lang("FrmGetRkdgl", "Caption"));
            EXPECT_EQ(p->BtnSelect->text(), Lang("FrmGetRkdgl", "BtnSelect.Caption"));
            tarvik::test::SaveWindowShot(p, QString("StockInPicker_%1").arg(GetParam()));
            p->reject();
        });
        (void)picker;
    };
    QString no;
    SelectVoucherNO(vtRKD, no);
    // Without this, a picker that never appeared would skip the checks in the callback unnoticed.
    EXPECT_TRUE(shown);
    EXPECT_EQ(no, QString());
}

INSTANTIATE_TEST_SUITE_P(Languages, VoucherListLook, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace voucher_list_look_test
} // namespace listtest
