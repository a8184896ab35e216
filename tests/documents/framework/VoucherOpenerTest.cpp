// The document opener's class choice: type code and the two workstation switches give the
// editor class, whose registered factory creates the editor.

#include "datamodule/RecUSER.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/LocalSettings.h"

#include <gtest/gtest.h>

namespace voucher_opener_test {

namespace {

struct ClassCase {
    TVoucherType type;
    bool wp, batch;
    const char* editor;  // nullptr: no editor, nothing opens
};

// Puts a recorder in place of the factory of each class in VoucherClassTable, so a test sees which
// class OpenVoucherForm chose, with which command and number, and no window is built.
class VoucherOpener : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CurrentUser;
        for (const TVoucherClassRow& row : VoucherClassTable()) {
            // Right points to a member of RecUSER; each one the table uses is set so that a
            // missing right does not stop the opening.
            CurrentUser.*(row.Right) = 1;
            const QString name = QString::fromLatin1(row.ClassName);
            // The recorder holds a pointer to this fixture, so TearDown must take it out of the
            // registry before the fixture is destroyed. An empty factory does that.
            RegisterVoucherEditor(name, [this, name](CMD cmd, const QString& no) {
                created << name;
                commands << cmd;
                numbers << no;
                return nullptr;
            });
        }
    }
    void TearDown() override {
        for (const TVoucherClassRow& row : VoucherClassTable()) RegisterVoucherEditor(QString::fromLatin1(row.ClassName), {});
        bmultwpinvoucher = bmultbatch = false;
        CurrentUser = saved;
    }
    RecUSER saved;
    QStringList created, numbers;
    QList<CMD> commands;
};

TEST_F(VoucherOpener, TypeAndSwitchesChooseTheEditorClass) {
    // For vtRKD each switch changes the class, giving four. vtCKD and vtDHD answer to
    // bmultwpinvoucher but keep their plain class when only bmultbatch is on, and vtCGDHD has no
    // variant even with both on.
    const ClassCase cases[] = {
        {vtRKD, false, false, "TFrmIN"},
        {vtRKD, true, false, "TFrmMultIN"},
        {vtRKD, false, true, "TFrmIN_multbatch"},
        {vtRKD, true, true, "TFrmMultIN_multbatch"},
        {vtCGRKD, false, false, "TFrmPur_in_multtaxrate"},
        {vtCGRKD, true, true, "TFrmMultPur_in_multbatch_multtaxrate"},
        {vtCKD, false, true, "TFrmOut"},
        {vtCKD, true, true, "TFrmMultOut"},
        {vtXSCKD, true, false, "TFrmMultSale_multtaxrate"},
        {vtDHD, false, true, "TFrmMove"},
        {vtDHD, true, false, "TFrmMultMove"},
        {vtCGDHD, true, true, "TFrmPurchaseOrder_multtaxrate"},
        {vtCGSQD, false, false, "TFrmPR"},
        {vtSCDHD, true, false, "TFrmPROD"},
        {vtSCPGD, false, true, "TFrmScpgd"},
        {vtCKSQD, false, false, "TFrmOutReq"},
        {vtQCKC, false, false, nullptr},
        {vtNoType, false, false, nullptr},
        {static_cast<TVoucherType>(2), false, false, nullptr},
        {static_cast<TVoucherType>(24), true, true, nullptr},
    };
    for (const ClassCase& c : cases) {
        // Only created is emptied; commands and numbers grow over the whole table, so back() after
        // the loop reads the last case that opened an editor.
        created.clear();
        bmultwpinvoucher = c.wp;
        bmultbatch = c.batch;
        OpenVoucherForm(c.type, CMD::cmdVIEW, QStringLiteral("N1"), false);
        if (c.editor) {
            EXPECT_EQ(created, QStringList{QString::fromLatin1(c.editor)}) << int(c.type) << c.wp << c.batch;
            EXPECT_TRUE(HasVoucherEditor(c.type));
        } else {
            EXPECT_TRUE(created.isEmpty()) << int(c.type);
            EXPECT_FALSE(HasVoucherEditor(c.type));
        }
    }
    EXPECT_EQ(commands.back(), CMD::cmdVIEW);
    EXPECT_EQ(numbers.back(), QStringLiteral("N1"));
}

// A row whose class has no factory opens nothing, without a question about rights.
TEST_F(VoucherOpener, AClassWithoutFactoryOpensNothing) {
    RegisterVoucherEditor(QStringLiteral("TFrmMultIN"), {});
    CurrentUser.DraftInBill = 0;
    bmultwpinvoucher = true;
    OpenVoucherForm(vtRKD, CMD::cmdNONE, QString(), true);
    EXPECT_TRUE(created.isEmpty());
    // With bmultwpinvoucher on, vtRKD needs TFrmMultIN. TFrmIN is still registered but does not
    // stand in for it, neither in opening nor in this answer.
    EXPECT_FALSE(HasVoucherEditor(vtRKD));
    EXPECT_EQ(VoucherActionName(vtRKD), QStringLiteral("rkd"));
    EXPECT_EQ(VoucherActionName(vtQCKC), QString());
}

} // namespace

} // namespace voucher_opener_test
