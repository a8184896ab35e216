#pragma once
// The account sets of stock.ini: section "Database" is the set the program opens, sections
// "Database1" … "Database<ConnCount>" the further ones. Passwords stay enciphered in the file
// and in these records; they are deciphered only to open a connection.

#include "foundation/common/ConnEntry.h"

#include <QString>

class TMemIniFile;
namespace tarvik::mysql {
class TMyConnection;
}

void WriteConnEntry(TMemIniFile& ini, const QString& section, const TConnEntry& entry);
// "ConnCount" of section "Database", 0 to the number of sections the file holds: every further
// set has a section of its own, so a damaged count never drives a loop past the file.
int ReadConnCount(const TMemIniFile& ini);
// stock.ini of the program folder; written with owner-only permissions (it holds passwords).
bool SaveStockIni(TMemIniFile& ini);

// A database name in back-quotes for a statement, every back-quote doubled.
QString QuoteIdent(const QString& AName);
// A name the server can hold as a database: 1 to 64 characters of the basic plane, no
// control characters, no "/", "\" or ".", not ending in a blank.
bool IsValidDatabaseName(const QString& AName);
// The default character set of a database as the server's catalogue records it; empty when
// the database does not exist. Errors propagate.
QString DatabaseCharset(tarvik::mysql::TMyConnection& conn, const QString& ADatabase);
// utf8, utf8mb3 and utf8mb4 hold every text of the system.
bool IsAcceptedCharset(const QString& ACharset);
