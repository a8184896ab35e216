/*
 * Checks the settings read from stock.ini and the routines that read and write INI files. Each
 * Load builds a fresh temporary program folder, points the program path at it and then fills the
 * global settings, which the tests inspect directly. The language in Lang.ini matters too, since
 * it decides one default. The INI tests build on the same fixture and detect writes by the file's
 * modification time.
 */
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace local_settings_test {

namespace {

using tarvik::test::TempProgramDir;

// A program folder with the given stock.ini and language.
class LocalSettingsTest : public ::testing::Test {
protected:
    std::unique_ptr<TempProgramDir> dir;
    // Both files must exist and the path must be set before LoadLocalSettings runs, as it reads
    // them through that path. A further call in the same test replaces the folder, which lets the
    // loops below start afresh for each case.
    void Load(const QString& stockIni, const QString& language = QStringLiteral("CHINESE_SIMPLIFIED")) {
        dir = std::make_unique<TempProgramDir>(stockIni);
        dir->writeFile("Lang/Lang.ini", "[Default]\nLanguage=" + language.toUtf8() + "\n");
        SetExePath(dir->path());
        LoadLocalSettings();
    }
    // Runs before the folder object is destroyed, so the program path does not keep pointing at it
    // in later tests.
    void TearDown() override { SetExePath({}); }
};

TEST_F(LocalSettingsTest, AnEmptyFileGivesEveryDefault) {
    Load({});
    // The array copies the globals when it is built, so it has to come after Load. Boolean
    // settings turn into 0 or 1 here, which lets one table hold them together with the numbers.
    const struct {
        const char* key;
        int value;
        int expected;
    } cases[] = {
        {"bAskExit", bAskExit, 1}, {"LockWaitMinutes", LockWaitMinutes, 5},
        {"AutoPartNumberMode", AutoPartNumberMode, 1}, {"AutoPartNumberIncBy", AutoPartNumberIncBy, 0},
        {"AutoCopyItem", AutoCopyItem, 1}, {"AutoSupplierNO", AutoSupplierNO, 1},
        {"AutoSupplierNOMode", AutoSupplierNOMode, 1}, {"AutoCustomerNO", AutoCustomerNO, 1},
        {"AutoCustomerNOMode", AutoCustomerNOMode, 1}, {"HideNavToolBar", HideNavToolBar, 0},
        {"HideMenuBar", HideMenuBar, 0}, {"bCopyVoucherTitle", bCopyVoucherTitle, 1},
        {"bmultwpinvoucher", bmultwpinvoucher, 0}, {"bmultbatch", bmultbatch, 0},
        {"bAutoMatchWhse", bAutoMatchWhse, 1}, {"DaysNoticeExpired", DaysNoticeExpired, 7},
        {"bdrat", bdrat, 0}, {"bAutoShowHideByItem", bAutoShowHideByItem, 1},
        {"bShowUpdVoucherStylePanel", bShowUpdVoucherStylePanel, 1}, {"bAutoNewVoucher", bAutoNewVoucher, 0},
        {"bbarcode", bbarcode, 0}, {"bqtyCRLF", bqtyCRLF, 0}, {"bReminderKATime", bReminderKATime, 1},
        {"bAutoRemindUpdate", bAutoRemindUpdate, 1}, {"bAutoCompletePartNumber", bAutoCompletePartNumber, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.key;
    EXPECT_EQ(windowcaption, QString());
    EXPECT_DOUBLE_EQ(Deviation, 0.05);
    EXPECT_EQ(DatabaseSettings.host, QString());
    // Twelve voucher kinds are expected, and each must carry the same defaults: numbering mode 1,
    // a serial length of 4, and no prefixes or extra serial parts.
    ASSERT_EQ(AutoVoucherFormats.size(), 12);
    for (const QString& kind : AutoVoucherKinds()) {
        const TAutoVoucherFormat f = AutoVoucherFormats.value(kind);
        EXPECT_EQ(f.AutoVoucherNO, 1) << kind.toStdString();
        EXPECT_EQ(f.AutoVoucherSNLen, 4) << kind.toStdString();
        EXPECT_EQ(f.AutoVoucherSN1Len, 0) << kind.toStdString();
        EXPECT_EQ(f.AutoVoucherSN2Len, 0) << kind.toStdString();
        EXPECT_TRUE(f.AutoVoucherPrefix.isEmpty() && f.AutoVoucherPrefix1.isEmpty());
    }
    const TBarcodePrintSettings& b = BarcodePrintSettings;
    // These settings are kept as text, numbers included. The order of the members here must match
    // the order of the expected list below.
    const QStringList got{b.BarCodePrinter, b.LabelWidth, b.Column, b.Row, b.OutMode, b.PaperMode,
                          b.PrintMode, b.Sensor, b.Darkness, b.SpeedPrint, b.BarcodeType,
                          b.BarcodeHeight, b.StartX, b.StartY, b.Number, b.NumberBase};
    EXPECT_EQ(got, (QStringList{"", "400", "10", "10", "1", "1", "1", "1", "0", "0", "0", "80", "50", "50", "1", "1"}));
}

TEST_F(LocalSettingsTest, ValuesAreReadAndThePartNumberModeIsClamped) {
    const struct {
        const char* text;
        int expected;
    } modes[] = {{"7", 1}, {"-3", 0}, {"2", 2}, {"0", 0}, {"x", 1}};
    for (const auto& m : modes) {
        Load(QStringLiteral("[switch]\nAutoPartNumberMode=%1\nbAskExit=0\nbmultbatch=5\n"
                            "[Database]\nhost=db1\nDatabaseName=stock\n[style]\nwindowcaption=Branch A\n"
                            "[format]\nDeviation=0.5\nAutoVoucherNO_RKD=3\nAutoVoucherPrefix_XSCKD=XS\n"
                            "[barcodeprint]\nLabelWidth=600\n")
                 .arg(QLatin1String(m.text)));
        EXPECT_EQ(AutoPartNumberMode, m.expected) << m.text;
        EXPECT_FALSE(bAskExit);
        // The file holds 5, so a number other than 0 or 1 also switches the setting on.
        EXPECT_TRUE(bmultbatch);
        EXPECT_EQ(DatabaseSettings.host, "db1");
        EXPECT_EQ(DatabaseSettings.DatabaseName, "stock");
        EXPECT_EQ(windowcaption, "Branch A");
        EXPECT_DOUBLE_EQ(Deviation, 0.5);
        EXPECT_EQ(AutoVoucherFormats.value("RKD").AutoVoucherNO, 3);
        EXPECT_EQ(AutoVoucherFormats.value("XSCKD").AutoVoucherPrefix, "XS");
        EXPECT_EQ(BarcodePrintSettings.LabelWidth, "600");
    }
}

// The language only supplies the default, and its case does not matter. An explicit bdrat in
// stock.ini wins either way: 0 turns it off under ENGLISH, and 1 turns it on under Chinese.
TEST_F(LocalSettingsTest, TheDiscountSwitchDefaultsOnForEnglishOnly) {
    const struct {
        const char* language;
        const char* stock;
        bool expected;
    } cases[] = {
        {"ENGLISH", "", true},
        {"english", "", true},
        {"CHINESE_SIMPLIFIED", "", false},
        {"ENGLISH", "[switch]\nbdrat=0\n", false},
        {"CHINESE_SIMPLIFIED", "[switch]\nbdrat=1\n", true},
    };
    for (const auto& c : cases) {
        Load(QString::fromUtf8(c.stock), QString::fromUtf8(c.language));
        EXPECT_EQ(bdrat, c.expected) << c.language << " " << c.stock;
    }
}

class IniRoutinesTest : public LocalSettingsTest {
protected:
    QDateTime before;
    QString file;
    // Writes the file and sets its modification time back by an hour, so a later write shows up
    // however coarse the file system's clock is. The file must be open for setFileTime to work. A
    // failed ASSERT leaves only this method, not the calling test.
    void Prepare(const QByteArray& content) {
        Load({});
        file = dir->file("test.ini");
        dir->writeFile("test.ini", content);
        before = QDateTime::currentDateTime().addSecs(-3600);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(before, QFileDevice::FileModificationTime));
    }
    bool Touched() const { return QFileInfo(file).lastModified() != before; }
};

TEST_F(IniRoutinesTest, WritesOnlyWhenTheValueChanges) {
    // Key names are found regardless of case, but values are compared exactly, so "value" replaces
    // "Value". An integer write compares with the number read: "Value" reads as 0, so writing 0
    // leaves the text in place, whereas a missing key is written even for 0. The lambdas capture
    // nothing, as function pointers require, and get the file as an argument.
    const struct {
        const char* what;
        void (*write)(const QString&);
        bool touched;
    } cases[] = {
        {"same text", [](const QString& f) { IniWriteString(f, "s", "text", "Value"); }, false},
        {"text differing in case", [](const QString& f) { IniWriteString(f, "s", "TEXT", "value"); }, true},
        {"same number", [](const QString& f) { IniWriteInteger(f, "s", "num", 12); }, false},
        {"other number", [](const QString& f) { IniWriteInteger(f, "s", "num", 13); }, true},
        {"0 over a non-number", [](const QString& f) { IniWriteInteger(f, "s", "text", 0); }, false},
        {"0 for a missing key", [](const QString& f) { IniWriteInteger(f, "s", "absent", 0); }, true},
        {"same Boolean", [](const QString& f) { IniWriteBool(f, "s", "on", true); }, false},
        {"other Boolean", [](const QString& f) { IniWriteBool(f, "s", "on", false); }, true},
    };
    for (const auto& c : cases) {
        Prepare("[s]\ntext=Value\nnum=12\non=1\n");
        c.write(file);
        EXPECT_EQ(Touched(), c.touched) << c.what;
    }
    // The file now holds the result of the last case only, since Prepare rewrote it each time:
    // "on" is false and "num" is 12 again. The default true differs from the expected value, so
    // the read cannot pass by falling back.
    EXPECT_EQ(IniReadBool(file, "s", "on", true), false);
    EXPECT_EQ(IniReadInteger(file, "s", "num", 0), 12);
    EXPECT_EQ(IniReadString(file, "S", "Text", {}), "Value");
}

TEST_F(IniRoutinesTest, StockIniIsWrittenForItsOwnerOnly) {
    Load({});
    IniWriteString(StockIniFileName(), "Database", "host", "db1");
    const QFileDevice::Permissions perms = QFileInfo(StockIniFileName()).permissions();
    // The mask joins the group and other bits, so a single one of them left set fails the check.
    // The read below makes sure that the restricted file still received the value.
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther));
    EXPECT_EQ(IniReadString(StockIniFileName(), "Database", "host", {}), "db1");
}

} // namespace

} // namespace local_settings_test
