#pragma once
// Bringing the database of every account set of stock.ini to the schema of a new release by
// running the release's update.sql on it.
//
// Every statement of update.sql is written so that running it again changes nothing. A set
// that a run left incomplete (a statement failed, the operator cancelled, the program or the
// server stopped) is therefore finished by running the script again; each run reports per set
// what it achieved, and every failed statement is also written to the daily log.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tarvik::mysql {
class TMyConnection;
}

namespace tarvik::updater {

enum class TUpgradeOutcome {
    Upgraded,    // every statement ran or found its change already made
    Skipped,     // the set could not be reached or refused the sign-in
    Incomplete,  // some statements failed; they are in Failures
    Cancelled,   // the operator stopped the run before its end
};

struct TFailedStatement {
    QString Statement;
    int ErrorCode = 0;
    QString Message;
};

struct TSetResult {
    QString Section;       // "Database", "Database1", …
    QString DatabaseName;
    TUpgradeOutcome Outcome = TUpgradeOutcome::Upgraded;
    QString Reason;        // why a set was skipped: the server's text
    QList<TFailedStatement> Failures;
    int StatementCount = 0;
    int StatementsRun = 0; // ran or found already applied
};

// What the update window binds: the progress bar, its two status texts and the Cancel flag.
struct TUpgradeCallbacks {
    std::function<void(int maximum)> SetMaximum;
    // Position (the statement's index), the status text ("upddb" with the percentage) and the
    // statement that just ran.
    std::function<void(int position, const QString& status, const QString& statement)> Progress;
    // Asked before each statement; true stops the run there.
    std::function<bool()> Cancelled;
};

struct TUpgradeOptions {
    // Seconds a statement waits for a table or row another workstation holds before it fails
    // (the server's own default is a day, which would freeze the update window).
    int LockWaitSeconds = 60;
    // Servers asked for the address of a host given as a number (ResolveHostID).
    QStringList Servers;
};

// A connection to the set's database with the session rules of every connection; none when
// the server cannot be reached or refuses the sign-in (`error` gets the server's text).
std::unique_ptr<tarvik::mysql::TMyConnection> OpenDatabase(const QString& host, const QString& user, int port,
                                                           const QString& database, const QString& password,
                                                           QString* error = nullptr);

// Runs the script file on the connection (which it owns and closes). Statements are split and
// their widths adapted to the database's own, then run in order, each also after another one
// failed. Server errors meaning the change is already there count as applied.
TSetResult RunUpdateScript(std::unique_ptr<tarvik::mysql::TMyConnection> connection, const QString& scriptFile,
                           const TUpgradeCallbacks& callbacks, const TUpgradeOptions& options = {});

// The upgrade step: the script on "Database" and then on "Database1" … "Database<ConnCount>"
// of the given stock.ini, in order. A cancelled set ends the step; sets after it are not
// reported.
QList<TSetResult> UpgradeDatabases(const QString& stockIniFile, const QString& scriptFile,
                                   const TUpgradeCallbacks& callbacks, const TUpgradeOptions& options = {});

// Whether a server error means that the change a statement makes is already there (table,
// column, key or foreign key exists; the dropped column or key is gone).
bool IsAlreadyApplied(int errorCode);

} // namespace tarvik::updater
