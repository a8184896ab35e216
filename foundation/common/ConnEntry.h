#pragma once
// The connection entries of stock.ini, read by the main program and the update program:
// section "Database" is the set the program opens, sections "Database1" … "Database<ConnCount>"
// the further ones. Passwords stay enciphered in the file and in these records; they are
// deciphered only to open a connection.

#include <QString>

class TMemIniFile;
namespace tarvik::mysql {
struct TMyConnectionParams;
}

struct TConnEntry {
    QString host;
    QString port = QStringLiteral("3306");
    QString UserName;
    QString Password;  // enciphered with CryptStr under CipherKey()
    QString DatabaseName;
};

// The entry of a section; a missing user name reads as `defaultUser`.
TConnEntry ReadConnEntry(const TMemIniFile& ini, const QString& section, const QString& defaultUser);

// The port text as a number; 3306 when it is none.
int PortOf(const QString& portText);
// Connection parameters of an entry (password deciphered, host through HostToServer).
tarvik::mysql::TMyConnectionParams ParamsOf(const TConnEntry& entry, bool withDatabase);
