/*
 * Holds the workstation's settings as global variables and fills them from stock.ini.
 * LoadLocalSettings opens the file once and hands the same ini object to the readers for switches,
 * document numbering and label printing. Each reader supplies a default for a missing key, so a
 * repeated load also resets values whose keys have gone. The variables are plain globals without a
 * lock, so a load must not run while another thread reads them.
 */
#include "foundation/common/LocalSettings.h"

#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"

// These initial values hold until LoadLocalSettings runs. Those of the [switch] variables and
// Deviation are repeated as defaults in the reading code, so a change has to be made in both
// places; only bdrat's default there depends on the language.
TDatabaseSettings DatabaseSettings;
bool bAskExit = true;
int LockWaitMinutes = 5;
int AutoPartNumberMode = 1;
int AutoPartNumberIncBy = 0;
bool AutoCopyItem = true;
bool AutoSupplierNO = true;
int AutoSupplierNOMode = 1;
bool AutoCustomerNO = true;
int AutoCustomerNOMode = 1;
bool HideNavToolBar = false;
bool HideMenuBar = false;
bool bCopyVoucherTitle = true;
bool bmultwpinvoucher = false;
bool bmultbatch = false;
bool bAutoMatchWhse = true;
int DaysNoticeExpired = 7;
bool bdrat = false;
bool bAutoShowHideByItem = true;
bool bShowUpdVoucherStylePanel = true;
bool bAutoNewVoucher = false;
bool bbarcode = false;
bool bqtyCRLF = false;
bool bReminderKATime = true;
bool bAutoRemindUpdate = true;
bool bAutoCompletePartNumber = true;
QString windowcaption;
double Deviation = 0.05;
QHash<QString, TAutoVoucherFormat> AutoVoucherFormats;
TBarcodePrintSettings BarcodePrintSettings;

namespace {

// One [switch] key: a Boolean or an integer variable with its default.
struct SwitchKey {
    // Each row sets exactly one of flag and number and leaves the other null; ReadSwitches writes
    // through number without a further check whenever flag is null.
    const char* key;
    bool* flag;
    int* number;
    int defaultValue;
};

// Reads the [switch] keys through a table that ties each key to its variable, so a new switch
// needs a variable and a row here. Afterwards AutoPartNumberMode is brought into 0 to 2: a stored
// 5 becomes 1 and a stored -3 becomes 0. The other numbers are kept as read.
void ReadSwitches(const TMemIniFile& ini) {
    // The language only picks the default: a bdrat stored in the file wins over it.
    const bool english = GetLanguageName().compare(QLatin1String("ENGLISH"), Qt::CaseInsensitive) == 0;
    const SwitchKey keys[] = {
        {"bAskExit", &bAskExit, nullptr, 1},
        {"LockWaitMinutes", nullptr, &LockWaitMinutes, 5},
        {"AutoPartNumberMode", nullptr, &AutoPartNumberMode, 1},
        {"AutoPartNumberIncBy", nullptr, &AutoPartNumberIncBy, 0},
        {"AutoCopyItem", &AutoCopyItem, nullptr, 1},
        {"AutoSupplierNO", &AutoSupplierNO, nullptr, 1},
        {"AutoSupplierNOMode", nullptr, &AutoSupplierNOMode, 1},
        {"AutoCustomerNO", &AutoCustomerNO, nullptr, 1},
        {"AutoCustomerNOMode", nullptr, &AutoCustomerNOMode, 1},
        {"HideNavToolBar", &HideNavToolBar, nullptr, 0},
        {"HideMenuBar", &HideMenuBar, nullptr, 0},
        {"bCopyVoucherTitle", &bCopyVoucherTitle, nullptr, 1},
        {"bmultwpinvoucher", &bmultwpinvoucher, nullptr, 0},
        {"bmultbatch", &bmultbatch, nullptr, 0},
        {"bAutoMatchWhse", &bAutoMatchWhse, nullptr, 1},
        {"DaysNoticeExpired", nullptr, &DaysNoticeExpired, 7},
        // Percent off is how English-speaking operators state a discount.
        {"bdrat", &bdrat, nullptr, english ? 1 : 0},
        {"bAutoShowHideByItem", &bAutoShowHideByItem, nullptr, 1},
        {"bShowUpdVoucherStylePanel", &bShowUpdVoucherStylePanel, nullptr, 1},
        {"bAutoNewVoucher", &bAutoNewVoucher, nullptr, 0},
        {"bbarcode", &bbarcode, nullptr, 0},
        {"bqtyCRLF", &bqtyCRLF, nullptr, 0},
        {"bReminderKATime", &bReminderKATime, nullptr, 1},
        {"bAutoRemindUpdate", &bAutoRemindUpdate, nullptr, 1},
        {"bAutoCompletePartNumber", &bAutoCompletePartNumber, nullptr, 1},
    };
    const QString section = QStringLiteral("switch");
    for (const SwitchKey& k : keys) {
        const int value = ini.ReadInteger(section, QLatin1String(k.key), k.defaultValue);
        // Any number other than 0 switches a flag on, so 2 counts as true.
        if (k.flag) *k.flag = value != 0;
        else *k.number = value;
    }
    // An unknown mode above the known ones means "next in sequence"; a negative one "none".
    if (AutoPartNumberMode > 2) AutoPartNumberMode = 1;
    else if (AutoPartNumberMode < 0) AutoPartNumberMode = 0;
}

void ReadNumbering(const TMemIniFile& ini) {
    const QString section = QStringLiteral("format");
    // The table is rebuilt from nothing, so references into it do not outlive a reload. Afterwards
    // every kind in AutoVoucherKinds has an entry, even when the file holds none of its keys.
    AutoVoucherFormats.clear();
    for (const QString& kind : AutoVoucherKinds()) {
        const TAutoVoucherFormat defaults;
        TAutoVoucherFormat f;
        // The kind completes the key, as in "AutoVoucherNO_RKD"; a missing key takes the struct's
        // own initial value, here 1.
        f.AutoVoucherNO = ini.ReadInteger(section, "AutoVoucherNO_" + kind, defaults.AutoVoucherNO);
        f.AutoVoucherPrefix = ini.ReadString(section, "AutoVoucherPrefix_" + kind, {});
        f.AutoVoucherPrefix1 = ini.ReadString(section, "AutoVoucherPrefix1_" + kind, {});
        f.AutoVoucherSNLen = ini.ReadInteger(section, "AutoVoucherSNLen_" + kind, defaults.AutoVoucherSNLen);
        f.AutoVoucherSN1Len = ini.ReadInteger(section, "AutoVoucherSN1Len_" + kind, defaults.AutoVoucherSN1Len);
        f.AutoVoucherSN2Len = ini.ReadInteger(section, "AutoVoucherSN2Len_" + kind, defaults.AutoVoucherSN2Len);
        AutoVoucherFormats.insert(kind, f);
    }
}

void ReadBarcodePrint(const TMemIniFile& ini) {
    // Defaults come from a fresh struct and not from the current settings; otherwise a key deleted
    // from the file would keep its previously loaded value after a reload.
    const TBarcodePrintSettings d;
    TBarcodePrintSettings& s = BarcodePrintSettings;
    const struct {
        const char* key;
        // A pointer to member lets one row name the same field in both the defaults and the live
        // settings.
        QString TBarcodePrintSettings::*field;
    } keys[] = {
        {"BarCodePrinter", &TBarcodePrintSettings::BarCodePrinter},
        {"LabelWidth", &TBarcodePrintSettings::LabelWidth},
        {"Column", &TBarcodePrintSettings::Column},
        {"Row", &TBarcodePrintSettings::Row},
        {"OutMode", &TBarcodePrintSettings::OutMode},
        {"PaperMode", &TBarcodePrintSettings::PaperMode},
        {"PrintMode", &TBarcodePrintSettings::PrintMode},
        {"Sensor", &TBarcodePrintSettings::Sensor},
        {"Darkness", &TBarcodePrintSettings::Darkness},
        {"SpeedPrint", &TBarcodePrintSettings::SpeedPrint},
        {"BarcodeType", &TBarcodePrintSettings::BarcodeType},
        {"BarcodeHeight", &TBarcodePrintSettings::BarcodeHeight},
        {"StartX", &TBarcodePrintSettings::StartX},
        {"StartY", &TBarcodePrintSettings::StartY},
        {"Number", &TBarcodePrintSettings::Number},
        {"NumberBase", &TBarcodePrintSettings::NumberBase},
    };
    // Without a LabelWidth key, for example, "400" is copied over from the defaults.
    for (const auto& k : keys)
        s.*k.field = ini.ReadString(QStringLiteral("barcodeprint"), QLatin1String(k.key), d.*k.field);
}

} // namespace

// Nothing is put between folder and name, so GetExePath has to end with a separator.
QString StockIniFileName() { return GetExePath() + QStringLiteral("stock.ini"); }

// The list is built on the first call and lives until the program ends, so the returned reference
// may be kept. A kind left out of it gets no entry in AutoVoucherFormats.
const QStringList& AutoVoucherKinds() {
    static const QStringList kinds{"CGSQD", "CGDHD", "CGRKD", "SCDHD", "SCPGD", "RKD",
                                   "CKSQD", "CKD",   "DHD",   "XSCKD", "XSDHD", "QUOTATION"};
    return kinds;
}

void LoadLocalSettings() {
    // A missing or unreadable file reads as empty: every value takes its default.
    const TMemIniFile ini(StockIniFileName());
    DatabaseSettings.host = ini.ReadString(QStringLiteral("Database"), QStringLiteral("host"), {});
    DatabaseSettings.DatabaseName = ini.ReadString(QStringLiteral("Database"), QStringLiteral("DatabaseName"), {});
    ReadSwitches(ini);
    windowcaption = ini.ReadString(QStringLiteral("style"), QStringLiteral("windowcaption"), {});
    Deviation = ini.ReadFloat(QStringLiteral("format"), QStringLiteral("Deviation"), 0.05);
    ReadNumbering(ini);
    ReadBarcodePrint(ini);
}
