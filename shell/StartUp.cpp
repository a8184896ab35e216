#include "shell/StartUp.h"

#include "datamodule/DM.h"
#include "datamodule/files/UpdateCheck.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/common/ProcessMemory.h"
#include "foundation/forms/LanguageLocale.h"
#include "foundation/forms/ThemeIcons.h"
#include "foundation/language/Language.h"
#include "masterdata/PartnerStore.h"
#include "masterdata/PositionUsage.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyDump.h"
#include "platform/os/IdleInputFilter.h"
#include "reports/ReportIndexes.h"
#include "reports/sales/SalesTerminal.h"
#include "platform/ui/MessageBox.h"
#include "shell/AccountSets.h"
#include "shell/ProgramModules.h"
#include "shell/TFrmConnectMySQLDB.h"
#include "shell/TFrmConnections.h"
#include "shell/TFrmDataManager.h"
#include "shell/TFrmLogin.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmModiDoubleToDecimal.h"
#include "posting/BatchReturn.h"
#include "posting/PeriodLock.h"
#include "posting/PostedLines.h"
#include "posting/PostingTurn.h"
#include "datamodule/CategoryRoots.h"
#include "datamodule/GoodsColumns.h"
#include "datamodule/StockOutColumns.h"
#include "documents/purchase/PurchaseOrderSchema.h"
#include "documents/sales/SalesSchema.h"
#include "posting/FifoLayers.h"
#include "posting/RowKeys.h"
#include "foundation/common/WriteLog.h"
#include "platform/mysql/MyError.h"
#include "shell/TTarvikApplication.h"
#include "shell/TfrmExp.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

namespace {

// Qt aborts when no display can be reached; say so in one line instead.
bool HasDisplay() {
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

void ErrorLine(const QString& text) {
    const QByteArray line = text.simplified().toLocal8Bit() + '\n';
    std::fputs(line.constData(), stderr);
}

// stock.ini exists but cannot be read (no permission, or far too large for a settings file):
// the program goes on as without one, and says so.
QString UnreadableStockIni() {
    const QString fileName = StockIniFileName();
    return TMemIniFile(fileName).Unreadable() ? FormatLangText(GetLangString("stockiniunreadable"), {fileName}) : QString();
}

} // namespace

bool BackupDefaultAccountSet(const QString& AFileName, QString& AError) {
    try {
        AError = UnreadableStockIni();
        if (!AError.isEmpty()) return false;
        const TMemIniFile ini(StockIniFileName());
        const TConnEntry entry = ReadConnEntry(ini, "Database", QStringLiteral("root"));
        if (!IsValidDatabaseName(entry.DatabaseName)) {
            AError = FormatLangText(GetLangString("invaliddbname"), {entry.DatabaseName});
            return false;
        }
        tarvik::mysql::TMyConnection conn;
        conn.Open(ParamsOf(entry, true));
        // The connection talks utf8mb4 whatever the database's own set, so the file holds
        // every text as stored.
        tarvik::mysql::TMyDump dump(conn);
        dump.BackupToFile(AFileName);
        return true;
    } catch (const std::exception& e) {
        AError = QString::fromUtf8(e.what());
        return false;
    }
}

int TarvikQvtMain(int argc, char** argv) {
    PinLocalTimeZone();
    KeepFreedMemory();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("-bak")) {
        QCoreApplication app(argc, argv);
        if (argc < 3) {
            // A backup needs the file it writes: a script calling us wrongly must notice.
            ErrorLine(GetLangString("bakusage"));
            return 1;
        }
        QString error;
        if (BackupDefaultAccountSet(QString::fromLocal8Bit(argv[2]), error)) return 0;
        ErrorLine(GetLangString("bakfailed") + " " + error);
        return 1;
    }
    if (!HasDisplay()) {
        ErrorLine(QStringLiteral("TarvikQvt needs a display: set DISPLAY (for example run it under Xvfb)."));
        return 1;
    }
    TTarvikApplication app(argc, argv);
    if (mode == QLatin1String("-dm")) {
        try {
            InitProgramModules();
            return RunDataManager();
        } catch (const std::exception& e) {
            tarvik::ui::MessageBox(nullptr, FormatLangText(GetLangString("startfailed"), {QString::fromUtf8(e.what())}),
                                   tarvik::ui::TMsgCaption::Error, tarvik::ui::TMsgIcon::Error);
            return 1;
        }
    }
    TStartUp start;
    try {
        IdleInputFilter::Install(app);
        InitProgramModules();
        CreateUpdateServerList();
        RegisterShellActions();
        if (!start.Run()) return 0;
    } catch (const std::exception& e) {
        // Whatever the start meets (a damaged file, a failed allocation) ends it with the
        // reason instead of aborting the program without a word.
        tarvik::ui::MessageBox(nullptr, FormatLangText(GetLangString("startfailed"), {QString::fromUtf8(e.what())}),
                               tarvik::ui::TMsgCaption::Error, tarvik::ui::TMsgIcon::Error);
        return 1;
    }
    return app.exec();
}

int RunDataManager() {
    InstallToolkitTranslations();
    QApplication::setWindowIcon(ProgramIcon());
    TFrmDataManager form;
    form.exec();
    return 0;
}

TStartUp::TStartUp() = default;

TStartUp::~TStartUp() {
    // The check ends its transfer within a fraction of a second; nothing waits for a server.
    UpdateCheck.reset();
    Calculator.reset();
    MainWindow.reset();
    if (DM == DataModule.get()) DM = nullptr;
    DataModule.reset();
}

bool TStartUp::ChooseAccountSet() {
    if (IniReadInteger(StockIniFileName(), "Database", "MoreConnections", 0) != 1) return true;
    TFrmConnections chooser;
    return chooser.exec() == QDialog::Accepted;
}

bool TStartUp::Connect() {
    // Without a stored account set there is nothing to try yet: the first start asks for the
    // server at once.
    bool tryStored = !TMemIniFile(StockIniFileName()).ReadString("Database", "DatabaseName", QString()).isEmpty();
    for (;;) {
        bool ok = false;
        try {
            ok = tryStored && DataModule->ConnectDB() && DataModule->IsTARVIKStockDB();
        } catch (const std::exception& e) {
            tarvik::ui::MessageBox(nullptr, DataModule->ShowDbError(e), tarvik::ui::TMsgCaption::Error,
                                   tarvik::ui::TMsgIcon::Error);
        }
        if (ok) return true;
        TFrmConnectMySQLDB form;
        if (form.exec() != QDialog::Accepted) return false;
        tryStored = true;
    }
}

bool TStartUp::Run() {
    QApplication::setApplicationName(ReadLangString("FrmMain", "caption", QString()));
    InstallToolkitTranslations();
    QApplication::setWindowIcon(ProgramIcon());
    const QString unreadable = UnreadableStockIni();
    if (!unreadable.isEmpty())
        tarvik::ui::MessageBox(nullptr, unreadable, tarvik::ui::TMsgCaption::Warning, tarvik::ui::TMsgIcon::Warning);
    if (!ChooseAccountSet()) return false;
    DataModule = std::make_unique<TDM>();
    DataModule->Ui = &FUi;
    DM = DataModule.get();
    if (!Connect()) return false;
    try {
        posting::CreateBatchReturnTable(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // Without it only the undo of a period loses track of returned batches; the rest works.
        WriteLog(QStringLiteral("batchreturn could not be created: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        AddMissingCatgRoots(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // The category windows add the root themselves, or say why they cannot.
        WriteLog(QStringLiteral("category roots could not be added: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        RenameGoodsModelColumn(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // The goods lists and readers would fail on every read: the operator learns why now.
        tarvik::ui::MessageBox(nullptr, DM->ShowDbError(e), tarvik::ui::TMsgCaption::Error, tarvik::ui::TMsgIcon::Error);
    }
    try {
        UpgradeSalesHeadColumns(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // Only a quotation or order with a long contact line is refused until it is widened.
        WriteLog(QStringLiteral("sales contact columns could not be upgraded: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        WidenStockOutAddress(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // Only a stock-out with a long arrival address is refused until it is widened.
        WriteLog(QStringLiteral("ckdhz.ArrivalsAddr could not be widened: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        EnsurePurchaseOrderAddressKey(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // The order editor then reads its address list from every header: slower, not wrong.
        WriteLog(QStringLiteral("purchaseorderhz.ArrivalsAddr key could not be added: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        posting::CreatePeriodClaimTable(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // The first period operation makes it (or reports why it cannot).
        WriteLog(QStringLiteral("periodclaim could not be created: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        posting::CreatePostingTurnTable(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // The first posting that claims the turn makes it (or runs without it).
        WriteLog(QStringLiteral("postingturn could not be created: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        posting::AddMissingRowKeys(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // The program works without them; only a replicating server needs every row keyed.
        WriteLog(QStringLiteral("row keys could not be added: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        posting::AddOpenLayerIndexes(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // Postings then read every layer of a goods, drawn or open: slower, not wrong.
        WriteLog(QStringLiteral("open-layer indexes could not be added: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        posting::AddPostedLineColumns(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // The history reports then meet every line with its header: slower, not wrong.
        WriteLog(QStringLiteral("posted line columns could not be added: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        AddPartnerUsageIndexes(*DM);
    } catch (const tarvik::mysql::EMyException& e) {
        // Deleting a partner then reads the document headers whole: slower, not wrong.
        WriteLog(QStringLiteral("partner usage indexes could not be added: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        AddPlaceIndexes(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // The usage checks of positions then read whole line tables: slower, not wrong.
        WriteLog(QStringLiteral("place indexes could not be added: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        AddReportIndexes(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // The reports then read every document header for their reversals: slower, not wrong.
        WriteLog(QStringLiteral("report indexes could not be added: %1").arg(QString::fromUtf8(e.what())));
    }
    try {
        AddSalesTerminalColumn(DM->dmglobal);
    } catch (const tarvik::mysql::EMyException& e) {
        // The sales reports then fail only while a cashier terminal is chosen.
        WriteLog(QStringLiteral("xsdhz.posno could not be added: %1").arg(QString::fromUtf8(e.what())));
    }
    BusinessDateTime = QDateTime::currentDateTime();
    LoadLocalSettings();
    MainWindow = std::make_unique<TFrmMain>();
    MainWindow->showMaximized();
    Calculator = std::make_unique<TfrmExp>();
    {
        TFrmModiDoubleToDecimal upgrade(MainWindow.get());
        if (upgrade.GetColCount() > 0) upgrade.exec();
    }
    TFrmLogin login(MainWindow.get());
    if (login.exec() != QDialog::Accepted) return false;
    StartUpdateCheck();
    return true;
}

void TStartUp::StartUpdateCheck() {
    if (!bAutoRemindUpdate) return;
    TFrmMain* main = MainWindow.get();
    // The notice runs on the main thread and never after the main window is gone.
    UpdateCheck = std::make_unique<TUpdateThread>(TUpdateThread::TParams{}, main, [main] { main->ShowUpdateNotice(); });
    UpdateCheck->start();
}
