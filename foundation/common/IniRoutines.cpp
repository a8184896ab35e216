/*
 * Reads or writes one ini value per call through a TMemIniFile that lives only for that call. The
 * writers share Save, which skips an unmodified file and restricts stock.ini to its owner.
 */
#include "foundation/common/IniRoutines.h"

#include "foundation/common/LocalSettings.h"
#include "platform/ini/TMemIniFile.h"

#include <QFileInfo>

namespace {

// stock.ini holds the enciphered database password: only its owner may read it.
bool HoldsPasswords(const QString& fileName) {
    // Absolute paths are compared, so a relative name for stock.ini is recognised too.
    return QFileInfo(fileName).absoluteFilePath() == QFileInfo(StockIniFileName()).absoluteFilePath();
}

void Save(TMemIniFile& ini) {
    if (!ini.Modified()) return;
    // This has to be set before UpdateFile, which does the writing.
    ini.SetOwnerOnly(HoldsPasswords(ini.FileName()));
    ini.UpdateFile();
}

} // namespace

int IniReadInteger(const QString& fileName, const QString& section, const QString& key, int defaultValue) {
    return TMemIniFile(fileName).ReadInteger(section, key, defaultValue);
}

QString IniReadString(const QString& fileName, const QString& section, const QString& key,
                      const QString& defaultValue) {
    return TMemIniFile(fileName).ReadString(section, key, defaultValue);
}

bool IniReadBool(const QString& fileName, const QString& section, const QString& key, bool defaultValue) {
    return TMemIniFile(fileName).ReadBool(section, key, defaultValue);
}

void IniWriteInteger(const QString& fileName, const QString& section, const QString& key, int value) {
    TMemIniFile ini(fileName);
    // Without ValueExists, writing 0 to a missing key would be skipped, because the missing key
    // reads as 0 as well.
    if (ini.ValueExists(section, key) && ini.ReadInteger(section, key, 0) == value) return;
    ini.WriteInteger(section, key, value);
    Save(ini);
}

void IniWriteString(const QString& fileName, const QString& section, const QString& key, const QString& value) {
    TMemIniFile ini(fileName);
    ini.WriteString(section, key, value);  // unchanged text leaves the file unmodified
    Save(ini);
}

void IniWriteBool(const QString& fileName, const QString& section, const QString& key, bool value) {
    // Stored as an integer, so an existing 1 already counts as true and is not written again.
    IniWriteInteger(fileName, section, key, value ? 1 : 0);
}
