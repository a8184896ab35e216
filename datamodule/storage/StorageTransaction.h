#pragma once
// The transaction a storage operation owns: started on request, rolled back when the guard
// goes out of scope uncommitted. A guard that does not own the transaction (the caller's
// transaction is in force) never starts, commits nor rolls back.

namespace tarvik::mysql {
class TMyConnection;
}

class TStorageTransaction {
public:
    TStorageTransaction(tarvik::mysql::TMyConnection& connection, bool own) : m_connection(connection), m_own(own) {}
    ~TStorageTransaction();
    TStorageTransaction(const TStorageTransaction&) = delete;
    TStorageTransaction& operator=(const TStorageTransaction&) = delete;

    void Start();
    void Commit();

private:
    tarvik::mysql::TMyConnection& m_connection;
    bool m_own;
    bool m_open = false;
};
