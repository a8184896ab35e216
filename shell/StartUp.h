#pragma once
// The main program from its first instruction to the running main window: the mode chosen by
// the first argument ("-bak <file>" dumps the default account set without any window, "-dm"
// the data manager, anything else a normal start), then account set, connection, amount-column
// upgrade and sign-in; after the first sign-in the background update check, stopped again
// when the program ends.

#include "shell/ShellMessages.h"

#include <QString>
#include <memory>

class TDM;
class TFrmMain;
class TfrmExp;
class TUpdateThread;

// The entry of TarvikQvt; the process's exit code.
int TarvikQvtMain(int argc, char** argv);

// The data manager alone, on the running application: shown modally, no data module and no
// sign-in; 0 when it closes.
int RunDataManager();

// The silent backup: the database of stock.ini [Database] into AFileName. The file appears
// only complete; false with the reason otherwise.
bool BackupDefaultAccountSet(const QString& AFileName, QString& AError);

// The shell's own windows and commands as action targets (calculator, about box, help,
// sign-in again, exit, support links, edit actions, period undo when installed).
void RegisterShellActions();

// The objects of a normal start, alive until the program ends.
class TStartUp {
public:
    TStartUp();
    ~TStartUp();
    // Steps up to a successful sign-in; false when the operator cancelled on the way (the
    // program then ends).
    bool Run();

    std::unique_ptr<TDM> DataModule;
    std::unique_ptr<TFrmMain> MainWindow;
    std::unique_ptr<TfrmExp> Calculator;
    // Asks UpdateServerList once after sign-in when the reminder is on; null otherwise.
    std::unique_ptr<TUpdateThread> UpdateCheck;

private:
    bool ChooseAccountSet();
    bool Connect();
    void StartUpdateCheck();
    TShellDMUi FUi;
};
