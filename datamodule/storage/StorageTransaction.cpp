#include "datamodule/storage/StorageTransaction.h"

#include "foundation/common/WriteLog.h"
#include "platform/mysql/MyConnection.h"

#include <exception>

TStorageTransaction::~TStorageTransaction() {
    if (!m_open)
        return;
    try {
        m_connection.Rollback();
    } catch (const std::exception& e) {
        // The operation is already failing with its own message; a lost connection has
        // ended the transaction on the server anyway.
        WriteLog(QStringLiteral("Rollback failed: ") + QString::fromUtf8(e.what()));
    }
}

void TStorageTransaction::Start() {
    if (!m_own)
        return;
    m_connection.StartTransaction();
    m_open = true;
}

void TStorageTransaction::Commit() {
    if (!m_open)
        return;
    m_connection.Commit();  // a failed commit leaves the guard to roll back
    m_open = false;
}
