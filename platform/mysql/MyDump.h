#pragma once
// Backup and restore of one database as an SQL file (TMyDump).
//
// The backup reads every table (structure and data), view, stored function and procedure and
// trigger of the connection's database from one consistent snapshot, so a posting committed
// meanwhile is in the file whole or not at all. Names are back-quoted, binary values written
// as hex literals, rows as multi-row inserts each well below the server's max_allowed_packet,
// without lock statements. The file is written under a temporary name and renamed only when
// complete, so a failed backup never leaves a truncated file in place of a good one.
//
// The restore runs such a file statement by statement with foreign-key checks off; every
// table is dropped and re-created, so restoring over an existing database replaces it.

#include <QString>
#include <functional>

namespace tarvik::mysql {

class TMyConnection;

class TMyDump {
public:
    explicit TMyDump(TMyConnection& connection);

    // Object n of count (1-based) after each object written.
    std::function<void(int n, int count)> OnBackupProgress;
    // Percent of the file's statements run, called when it changes.
    std::function<void(int percent)> OnRestoreProgress;

    // Both refuse (EMyTransactionError) while the connection has a transaction open; errors
    // of the server arrive as EMyError, of the file as EMyFileError.
    void BackupToFile(const QString& fileName);
    void RestoreFromFile(const QString& fileName);

private:
    TMyConnection& m_connection;
};

} // namespace tarvik::mysql
