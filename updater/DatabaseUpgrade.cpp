/*
 * Runs one SQL script against the database of each account set in an ini file and reports per set
 * how far it got. UpgradeDatabases walks the sections in order, resolves the host, signs in
 * through OpenDatabase and hands the open connection to RunUpdateScript, which splits the script
 * for that database and executes it piece by piece. A failed statement is recorded and logged, and
 * the run goes on with the next one. A set that cannot be opened is skipped, while a cancelled one
 * ends the whole walk. Connections, results and the script text are not shared between sets, so
 * the file is read and split anew for each.
 */
#include "updater/DatabaseUpgrade.h"

#include "foundation/common/ConnEntry.h"
#include "foundation/common/ScriptSplitter.h"
#include "foundation/common/ScriptWidths.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/Language.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyError.h"
#include "updater/ResolveHost.h"

#include <QFile>

namespace tarvik::updater {

namespace {

QString StatusText(const QString& database, int index, int count) {
    QString text = GetLangString(QStringLiteral("upddb"));
    text.replace(QLatin1String("%s"), database);
    // The product is widened to 64 bits before dividing, and the division drops the fraction:
    // index 5 of 8 gives 500 / 8 = 62%. The index starts at 0, so the last of 8 statements shows
    // 87%. The count must not be 0, which holds because the caller's loop does not run for an
    // empty script.
    return text + QString::number(qint64(index) * 100 / count) + QLatin1Char('%');
}

void LogFailure(const QString& database, const TFailedStatement& failure) {
    // One arg call with four strings fills the markers in a single pass, so a "%1" inside a
    // statement or server message stays as text. Chained calls would replace it.
    WriteLog(QStringLiteral("update.sql on %1: error %2 %3: %4")
                 .arg(database, QString::number(failure.ErrorCode), failure.Message, failure.Statement));
}

} // namespace

// A code listed here makes RunUpdateScript count the statement as run, with no entry in Failures
// and no log line. Add only codes that prove the wanted change is present.
bool IsAlreadyApplied(int errorCode) {
    switch (errorCode) {
    case 1050:  // table already exists
    case 1060:  // duplicate column name
    case 1061:  // duplicate key name
    case 1091:  // can't drop: column or key does not exist
    case 1826:  // duplicate foreign key constraint name
        return true;
    default:
        return false;
    }
}

std::unique_ptr<tarvik::mysql::TMyConnection> OpenDatabase(const QString& host, const QString& user, int port,
                                                           const QString& database, const QString& password,
                                                           QString* error) {
    tarvik::mysql::TMyConnectionParams params;
    params.Server = host;
    params.Port = port;
    params.Username = user;
    params.Password = password;
    params.Database = database;
    auto connection = std::make_unique<tarvik::mysql::TMyConnection>();
    try {
        connection->Open(params);
    } catch (const tarvik::mysql::EMyException& e) {
        // The caller's string is written only on failure, and a null pointer is accepted.
        // Exceptions of other kinds pass through to the caller.
        if (error) *error = e.Message();
        return nullptr;
    }
    return connection;
}

TSetResult RunUpdateScript(std::unique_ptr<tarvik::mysql::TMyConnection> connection, const QString& scriptFile,
                           const TUpgradeCallbacks& callbacks, const TUpgradeOptions& options) {
    TSetResult result;
    // A null or closed connection returns before the database name is known, so DatabaseName stays
    // empty here.
    if (!connection || !connection->Connected()) {
        result.Outcome = TUpgradeOutcome::Skipped;
        return result;
    }
    const QString database = connection->Params().Database;
    result.DatabaseName = database;

    QFile file(scriptFile);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Outcome = TUpgradeOutcome::Incomplete;
        // The script's path stands in for the statement, with error code 0 because no server was
        // involved. StatementCount stays 0.
        result.Failures.append({scriptFile, 0, file.errorString()});
        LogFailure(database, result.Failures.last());
        return result;
    }
    const QByteArray script = file.readAll();

    try {
        // Zero or a negative setting becomes 1 second. The single arg call below fills both "%1"
        // markers with it.
        const QString seconds = QString::number(qMax(1, options.LockWaitSeconds));
        connection->ExecSQL(QStringLiteral("set session lock_wait_timeout=%1, innodb_lock_wait_timeout=%1").arg(seconds));
    } catch (const tarvik::mysql::EMyException& e) {
        // Without the bound a statement may wait longer; the run itself still goes on.
        WriteLog(QStringLiteral("update.sql on %1: lock wait not bounded: %2").arg(database, e.Message()));
    }

    // The probe needs the open connection and must come before the split, because the statements
    // are fitted to the widths found in this database.
    const TScriptWidths widths = ProbeScriptWidths(*connection);
    const QStringList statements = SplitScript(script, widths, UpdateWidthRules(), LegacyScriptEncoding());
    result.StatementCount = int(statements.size());
    if (callbacks.SetMaximum) callbacks.SetMaximum(result.StatementCount);

    for (int i = 0; i < statements.size(); ++i) {
        // Cancelling takes effect only between statements. Those already executed stay counted,
        // and earlier failures remain in the result although the outcome is Cancelled.
        if (callbacks.Cancelled && callbacks.Cancelled()) {
            result.Outcome = TUpgradeOutcome::Cancelled;
            return result;
        }
        const QString& statement = statements[i];
        try {
            connection->ExecSQL(statement);
            ++result.StatementsRun;
        } catch (const tarvik::mysql::EMyError& e) {
            // Running the script a second time ends here for changes already made: creating an
            // existing table gives 1050, which counts as run.
            if (IsAlreadyApplied(e.ErrorCode())) {
                ++result.StatementsRun;
            } else {
                result.Failures.append({statement, e.ErrorCode(), e.Message()});
                LogFailure(database, result.Failures.last());
            }
        } catch (const tarvik::mysql::EMyException& e) {
            // This exception is recorded with code 0, and the loop still continues with the next
            // statement.
            result.Failures.append({statement, 0, e.Message()});
            LogFailure(database, result.Failures.last());
        }
        // Reported after a failed statement too, so the position keeps moving whatever the
        // outcome.
        if (callbacks.Progress) callbacks.Progress(i, StatusText(database, i, result.StatementCount), statement);
    }
    result.Outcome = result.Failures.isEmpty() ? TUpgradeOutcome::Upgraded : TUpgradeOutcome::Incomplete;
    return result;
}

QList<TSetResult> UpgradeDatabases(const QString& stockIniFile, const QString& scriptFile,
                                   const TUpgradeCallbacks& callbacks, const TUpgradeOptions& options) {
    QList<TSetResult> results;
    const TMemIniFile ini(stockIniFile);
    const int count = ini.ReadInteger(QStringLiteral("Database"), QStringLiteral("ConnCount"), 0);
    // The bound is inclusive because the unnumbered section comes on top of the count: ConnCount 2
    // visits "Database", "Database1" and "Database2". A missing ConnCount reads as 0 and leaves
    // just "Database".
    for (int n = 0; n <= count; ++n) {
        const QString section = n == 0 ? QStringLiteral("Database") : QStringLiteral("Database%1").arg(n);
        const TConnEntry entry = ReadConnEntry(ini, section, QStringLiteral("root"));
        TSetResult result;
        QString error;
        std::unique_ptr<tarvik::mysql::TMyConnection> connection;
        try {
            TConnEntry resolved = entry;
            resolved.host = ResolveHostID(entry.host, options.Servers);
            const tarvik::mysql::TMyConnectionParams p = ParamsOf(resolved, true);
            connection = OpenDatabase(p.Server, p.Username, p.Port, p.Database, p.Password, &error);
        } catch (const std::exception& e) {
            // A password that does not decipher: the set cannot be signed in to.
            error = QString::fromUtf8(e.what());
        }
        if (connection) {
            result = RunUpdateScript(std::move(connection), scriptFile, callbacks, options);
        } else {
            result.Outcome = TUpgradeOutcome::Skipped;
            result.Reason = error;
            WriteLog(QStringLiteral("update.sql: %1 (%2) skipped: %3").arg(section, entry.DatabaseName, error));
        }
        // Set after the branches, because the result of RunUpdateScript replaces the whole
        // structure and carries no section.
        result.Section = section;
        result.DatabaseName = entry.DatabaseName;
        results.append(result);
        // The append comes first, so the cancelled set itself is still reported.
        if (result.Outcome == TUpgradeOutcome::Cancelled) break;
    }
    return results;
}

} // namespace tarvik::updater
