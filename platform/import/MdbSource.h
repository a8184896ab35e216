#pragma once
// Access databases (".mdb", Jet 3 and Jet 4) through mdbtools' libmdb: the user tables (no
// "MSys" table, none flagged as a system table), their columns and their rows through bound
// columns; Jet 3 text in the legacy code page; OLE objects and binary columns null. libmdb
// trusts the file it reads, so the file's signature, version, size and catalogue page are
// checked before it is handed over.

#include "platform/import/ImportSource.h"

namespace tarvik::importing {

std::unique_ptr<ImportSource> OpenMdbSource(const QString& path, const QByteArray& legacyEncoding, ImportError& error);

} // namespace tarvik::importing
