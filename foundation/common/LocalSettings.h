#pragma once
// The workstation's settings from stock.ini, one program-wide value per key and named after
// it. LoadLocalSettings reads them at start-up and again after a settings, numbering or label
// dialog closed with OK; everything else only reads them. The account set's own options are
// read elsewhere and are not touched here.

#include <QHash>
#include <QString>
#include <QStringList>

// GetExePath() + "stock.ini".
QString StockIniFileName();

void LoadLocalSettings();

// [Database]: the server for the status bar and the schema the data module queries.
struct TDatabaseSettings {
    QString host;
    QString DatabaseName;
};
extern TDatabaseSettings DatabaseSettings;

// [switch]
extern bool bAskExit;
extern int LockWaitMinutes;             // screen lock after minutes without input; 0 never
extern int AutoPartNumberMode;          // 0 none, 1 next in sequence, 2 EAN-13 sequence
extern int AutoPartNumberIncBy;         // 0 from the last row's code, 1 from the current row's
extern bool AutoCopyItem;
extern bool AutoSupplierNO;
extern int AutoSupplierNOMode;          // -1 none, 0 zero-padded serial, 1 last code counted up
extern bool AutoCustomerNO;
extern int AutoCustomerNOMode;
extern bool HideNavToolBar;
extern bool HideMenuBar;
extern bool bCopyVoucherTitle;
extern bool bmultwpinvoucher;           // warehouse and position per line
extern bool bmultbatch;                 // several lots per goods item
extern bool bAutoMatchWhse;
extern int DaysNoticeExpired;
extern bool bdrat;                      // discounts entered as percent off
extern bool bAutoShowHideByItem;
extern bool bShowUpdVoucherStylePanel;
extern bool bAutoNewVoucher;
extern bool bbarcode;
extern bool bqtyCRLF;
extern bool bReminderKATime;
extern bool bAutoRemindUpdate;
extern bool bAutoCompletePartNumber;

// [style]
extern QString windowcaption;

// [format]: tolerance of quantity x price against a line's amount.
extern double Deviation;

// [format]: numbering of one document kind (keys AutoVoucherNO_<kind> ...).
struct TAutoVoucherFormat {
    int AutoVoucherNO = 1;
    QString AutoVoucherPrefix;
    QString AutoVoucherPrefix1;
    int AutoVoucherSNLen = 4;
    int AutoVoucherSN1Len = 0;
    int AutoVoucherSN2Len = 0;
};
// The kind codes with numbering settings, in the order they are read.
const QStringList& AutoVoucherKinds();
// Kind code (CGSQD, RKD, ...) -> its numbering settings.
extern QHash<QString, TAutoVoucherFormat> AutoVoucherFormats;

// [barcodeprint]: the label printer, every value as text.
struct TBarcodePrintSettings {
    QString BarCodePrinter;
    QString LabelWidth = QStringLiteral("400");
    QString Column = QStringLiteral("10");
    QString Row = QStringLiteral("10");
    QString OutMode = QStringLiteral("1");
    QString PaperMode = QStringLiteral("1");
    QString PrintMode = QStringLiteral("1");
    QString Sensor = QStringLiteral("1");
    QString Darkness = QStringLiteral("0");
    QString SpeedPrint = QStringLiteral("0");
    QString BarcodeType = QStringLiteral("0");
    QString BarcodeHeight = QStringLiteral("80");
    QString StartX = QStringLiteral("50");
    QString StartY = QStringLiteral("50");
    QString Number = QStringLiteral("1");
    QString NumberBase = QStringLiteral("1");
};
extern TBarcodePrintSettings BarcodePrintSettings;
