#pragma once
// ODBC data sources (unixODBC): the data sources the driver manager knows, for the wizard's
// picker, and a source opened by an ODBC connection string: its tables and views, each read
// by "select *" with the driver's identifier quote. The connection is read-only. An error
// names the data source or driver only: a connection string may hold a password.

#include "platform/import/ImportSource.h"

namespace tarvik::importing {

// The names of the user's and the system's data sources.
QStringList OdbcDataSources();

std::unique_ptr<ImportSource> OpenOdbcSource(const QString& connectionString, ImportError& error);

} // namespace tarvik::importing
