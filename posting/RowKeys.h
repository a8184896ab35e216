#pragma once
// Tables without a natural key carry a surrogate one, `RowID`: a replicating server (a Galera
// cluster) refuses or crawls over rows it cannot tell apart by key.

#include "platform/mysql/MyConnection.h"

#include <QStringList>

namespace posting {

// The tables whose rows have no natural key and so carry `RowID`.
const QStringList& RowKeyTables();

// Account sets created before the surrogate keys get `RowID` on each such table that still
// has no primary key; rows are kept and numbered. Done when the program connects; statements
// that change the schema, so never inside a transaction.
void AddMissingRowKeys(tarvik::mysql::TMyConnection& conn);

}  // namespace posting
