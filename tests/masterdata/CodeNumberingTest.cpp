// The codes proposed for new goods, customers and suppliers, and the three dialogs that
// choose the workstation's rule in stock.ini.

#include "MasterDataFixture.h"
#include "foundation/controls/TRadioGroup.h"
#include "masterdata/CodeNumbering.h"
#include "masterdata/TFrmAutoCodeNumber.h"
#include "platform/ini/TMemIniFile.h"

#include <QAbstractButton>

namespace code_numbering_test {

namespace {

// A radio button reacts to a click on its circle or its text.
void ClickItem(TRadioGroup* AGroup, int AItem) {
    // Items count from 0.
    QAbstractButton* b = AGroup->Button(AItem);
    // Half the height is used for x as well, which lands on the circle at the left edge: a button
    // 20 high is clicked at (10, 10). The middle of a wide button could lie beyond its text.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2));
}

// Mode 2 on 6902000000414 drops the last digit, counts 690200000041 up to 690200000042 and appends
// check digit 1. Otherwise the last run of digits is counted up, keeping its zeros (0099 to 0100)
// and growing when it must (999 to 1000). Mode 0 or a seed without digits proposes nothing.
TEST(PartNumberProposal, FollowsTheModeAndTheSeed) {
    const struct {
        const char* seed;
        int mode;
        const char* code;
    } table[] = {
        {"6902000000414", 2, "6902000000421"},  // twelve digits counted up, check digit appended
        {"6902000000414", 1, "6902000000415"},
        {"A1001", 1, "A1002"},
        {"A1001", 2, "A1002"},
        {"69020000004", 2, "69020000005"},  // eleven digits: the mode 1 rule
        {"ABC0099", 2, "ABC0100"},
        {"A-999-X", 1, "A-1000-X"},
        {"NODIGIT", 1, ""},
        {"NODIGIT", 2, ""},
        {"A1001", 0, ""},
    };
    for (const auto& row : table)
        EXPECT_EQ(ProposePartNumber(row.seed, row.mode), QString::fromLatin1(row.code)) << row.seed << " mode " << row.mode;
}

TEST(PartNumberProposal, EAN13CheckDigit) {
    // Digits in even places weigh 3: 20 + 3 * 23 = 89, and 1 more reaches the next multiple of
    // ten.
    EXPECT_EQ(EAN13CheckDigit("400638133393"), 1);
    EXPECT_EQ(EAN13CheckDigit("690200000042"), 1);
    EXPECT_EQ(EAN13CheckDigit("978030640615"), 7);
}

class Numbering : public mdtest::MasterDataTest {
protected:
    // The modes are globals, so they are loaded again to replace what this test left in them.
    void TearDown() override {
        MasterDataTest::TearDown();
        LoadLocalSettings();
    }
    QString Switch(const QString& key) {
        return TMemIniFile(dir.file("stock.ini")).ReadString("switch", key, "<none>");
    }
};

TEST_F(Numbering, PartnerCodesByMode) {
    db.exec("delete from customer; insert into customer (CustomerNO,CropName) values (\"000017\",\"a\"),(\"ZX9\",\"b\")");
    // Mode 0 builds codes of this width, so ZX9 with three characters is passed over and 000017
    // leads to 000018.
    EXPECT_EQ(dm->GetFieldLength("customer", "CustomerNO"), 6);
    TPartnerNumbering rule = CustomerNumbering();
    // Mode 0 ignores the seed and mode 1 counts it up. A mode outside these, or Auto switched off,
    // gives an empty code.
    const struct {
        bool on;
        int mode;
        const char* seed;
        const char* code;
    } table[] = {
        {true, 0, "ZX9", "000018"},  // codes of another width do not count
        {true, 1, "ZX9", "ZX10"},
        {true, 1, "S0099", "S0100"},
        {true, -1, "S0099", ""},
        {true, 5, "S0099", ""},
        {false, 0, "S0099", ""},
        {false, 1, "S0099", ""},
    };
    for (const auto& row : table) {
        rule.Auto = row.on;
        rule.Mode = row.mode;
        EXPECT_EQ(ProposePartnerNO(*dm, rule, row.seed), QString::fromLatin1(row.code)) << row.mode << row.seed;
    }
    // With no supplier left, numbering starts at 1, padded to the field's width.
    db.exec("delete from gfdw");
    TPartnerNumbering first = SupplierNumbering();
    first.Auto = true;
    first.Mode = 0;
    EXPECT_EQ(ProposePartnerNO(*dm, first, ""), "000001");
}

TEST_F(Numbering, HandEditedGoodsModesAreClamped) {
    // A mode too high falls back to 1, not to the highest mode 2; a negative one becomes 0.
    const struct {
        const char* stored;
        int read;
    } table[] = {{"7", 1}, {"-3", 0}, {"2", 2}, {"0", 0}};
    for (const auto& row : table) {
        // The whole file is replaced, so the database's own settings are written back ahead of the
        // switch section.
        dir.writeFile("stock.ini", (tarvik::test::StockIniFor(db.name()) + "[switch]\nAutoPartNumberMode=" + row.stored + "\n").toUtf8());
        LoadLocalSettings();
        EXPECT_EQ(AutoPartNumberMode, row.read) << row.stored;
    }
}

// The operator's choice as the dialogs store it: the customer and supplier items are the mode
// plus one; "不自动生成" is -1.
TEST_F(Numbering, PartnerDialogsStoreTheModeOnOKOnly) {
    // Shown without exec, so the clicks can follow in plain order and result() be read afterwards.
    const auto choose = [](TFrmAutoPartnerNO& dialog, int item, bool ok) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ClickItem(dialog.RGAutoCode, item);
        QTest::mouseClick(ok ? dialog.BitBtn1 : dialog.BitBtn2, Qt::LeftButton);
    };
    // The whole file is compared, so Cancel may not touch any other key either.
    const QByteArray before = dir.readFile("stock.ini");
    {
        TFrmAutoCustomerNO dialog;
        // Mode 1 stands on item 2, because item 0 is taken by -1.
        EXPECT_EQ(dialog.RGAutoCode->ItemIndex(), AutoCustomerNOMode + 1);
        choose(dialog, 0, false);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(dir.readFile("stock.ini"), before);
    EXPECT_EQ(AutoCustomerNOMode, 1);
    {
        TFrmAutoCustomerNO dialog;
        choose(dialog, 0, true);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Switch("AutoCustomerNOMode"), "-1");
    EXPECT_EQ(AutoCustomerNOMode, -1);
    // C001 could be counted up, so the empty answer comes from the stored mode.
    EXPECT_EQ(ProposePartnerNO(*dm, CustomerNumbering(), "C001"), "");
    {
        TFrmAutoSupplierNO dialog;
        EXPECT_EQ(dialog.windowTitle(), "Numbering of new suppliers");
        choose(dialog, 1, true);
    }
    EXPECT_EQ(Switch("AutoSupplierNOMode"), "0");
    EXPECT_EQ(AutoSupplierNOMode, 0);
    // Storing the supplier's mode leaves the customer's key as it was.
    EXPECT_EQ(Switch("AutoCustomerNOMode"), "-1");
}

TEST_F(Numbering, GoodsDialogEnablesTheSeedOnlyForASequence) {
    TFrmAutoPartNumber dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Here the item index is the mode itself, without the partner dialogs' shift by one.
    EXPECT_EQ(dialog.RGAutoCode->ItemIndex(), 1);
    EXPECT_TRUE(dialog.RGIncBy->isEnabled());
    ClickItem(dialog.RGAutoCode, 0);
    EXPECT_FALSE(dialog.RGIncBy->isEnabled());
    ClickItem(dialog.RGAutoCode, 2);
    EXPECT_TRUE(dialog.RGIncBy->isEnabled());
    ClickItem(dialog.RGIncBy, 1);
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(Switch("AutoPartNumberMode"), "2");
    EXPECT_EQ(Switch("AutoPartNumberIncBy"), "1");
    EXPECT_EQ(AutoPartNumberMode, 2);
    EXPECT_EQ(AutoPartNumberIncBy, 1);
}

} // namespace

} // namespace code_numbering_test
