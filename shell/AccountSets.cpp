/*
 * Moves connection entries into the ini object and screens the database names and character sets
 * used with them. WriteConnEntry changes the ini object it is given, and SaveStockIni has to
 * follow for UpdateFile to run. QuoteIdent serves names used as identifiers, while DatabaseCharset
 * needs the name as a string value and escapes it instead.
 */
#include "shell/AccountSets.h"

#include "foundation/common/SqlText.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"

void WriteConnEntry(TMemIniFile& ini, const QString& section, const TConnEntry& entry) {
    ini.WriteString(section, "host", entry.host);
    ini.WriteString(section, "port", entry.port);
    ini.WriteString(section, "DatabaseName", entry.DatabaseName);
    ini.WriteString(section, "UserName", entry.UserName);
    ini.WriteString(section, "Password", entry.Password);
}

int ReadConnCount(const TMemIniFile& ini) {
    const int sections = static_cast<int>(ini.ReadSections().size());
    // With three sections in the file, a stored count of 10 gives 3, and -1 or no entry gives 0.
    return qBound(0, ini.ReadInteger("Database", "ConnCount", 0), sections);
}

bool SaveStockIni(TMemIniFile& ini) {
    ini.SetOwnerOnly(true);
    return ini.UpdateFile();
}

QString QuoteIdent(const QString& AName) {
    QString quoted = AName;
    // Has to come before the outer quotes are added, or those would be doubled as well.
    quoted.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

bool IsValidDatabaseName(const QString& AName) {
    if (AName.isEmpty() || AName.size() > 64 || AName.endsWith(QLatin1Char(' '))) return false;
    for (const QChar c : AName) {
        if (c.isSurrogate() || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('.')) return false;
    }
    return true;
}

QString DatabaseCharset(tarvik::mysql::TMyConnection& conn, const QString& ADatabase) {
    tarvik::mysql::TMyQuery q(conn);
    q.Open("select DEFAULT_CHARACTER_SET_NAME from information_schema.SCHEMATA where SCHEMA_NAME=\"" +
           EscapeSQLStr(ADatabase) + "\"");
    // No row gives an empty name, which IsAcceptedCharset refuses.
    return q.RecordCount() > 0 ? q.Value(0, 0).AsString() : QString();
}

bool IsAcceptedCharset(const QString& ACharset) {
    const QString cs = ACharset.toLower();
    return cs == QLatin1String("utf8") || cs == QLatin1String("utf8mb3") || cs == QLatin1String("utf8mb4");
}
