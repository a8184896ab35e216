/*
 * Reads a settings section into a connection record and turns such a record into parameters for
 * opening a MySQL connection.
 */
#include "foundation/common/ConnEntry.h"

#include "foundation/common/CryptStr.h"
#include "foundation/common/SqlText.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyConnection.h"

TConnEntry ReadConnEntry(const TMemIniFile& ini, const QString& section, const QString& defaultUser) {
    TConnEntry e;
    e.host = ini.ReadString(section, "host", QString());
    e.port = ini.ReadString(section, "port", QStringLiteral("3306"));
    e.UserName = ini.ReadString(section, "UserName", defaultUser);
    e.Password = ini.ReadString(section, "Password", QString());
    e.DatabaseName = ini.ReadString(section, "DatabaseName", QString());
    return e;
}

// Surrounding blanks are ignored: " 3307 " gives 3307, while an empty text or "abc" gives 3306.
int PortOf(const QString& portText) {
    bool ok = false;
    const int port = portText.trimmed().toInt(&ok);
    return ok ? port : 3306;
}

tarvik::mysql::TMyConnectionParams ParamsOf(const TConnEntry& entry, bool withDatabase) {
    tarvik::mysql::TMyConnectionParams p;
    p.Server = HostToServer(entry.host);
    p.Port = PortOf(entry.port);
    p.Username = entry.UserName;
    // An empty password stays empty; one that is not hexadecimal raises EConvertError, which
    // passes through to the caller.
    p.Password = CryptStr(entry.Password, CipherKey(), false);
    if (withDatabase) p.Database = entry.DatabaseName;
    return p;
}
