#include "foundation/language/Language.h"
#include "foundation/language/LanguageFiles.h"

#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <memory>
#include <mutex>

namespace {

const QString kStrings = QStringLiteral("strings");

// A "strings" section in memory: lower-cased key -> text, first line of a key winning.
using StringTable = QHash<QString, QString>;

struct LanguageTables {
    bool loaded = false;
    StringTable langStrings;
    StringTable customLangStrings;
};

// Language files read whole once and kept: a window reads hundreds of captions. A copy is read
// again when its file changed on disk (size or time stamps), when that file was saved through
// this program, and when the language strings are invalidated. (The layouts and settings the
// windows save as they open and close are other files and leave the copies alone.)
struct CachedIni {
    qint64 size = -1;
    QDateTime modified, changed;
    quint64 generation = 0;
    std::shared_ptr<const TMemIniFile> ini;
};

std::mutex& IniCacheLock() {
    static std::mutex lock;
    return lock;
}

QHash<QString, CachedIni>& IniCache() {
    static QHash<QString, CachedIni> cache;
    return cache;
}

LanguageTables& Tables() {
    static LanguageTables tables;
    return tables;
}

StringTable ReadStrings(const QString& fileName) {
    StringTable table;
    for (const QString& line : ParsedLanguageFile(fileName)->ReadSectionValues(kStrings)) {
        const int eq = line.indexOf(QLatin1Char('='));
        table.insert(line.left(eq).toLower(), line.mid(eq + 1));
    }
    return table;
}

LanguageTables& LoadedTables() {
    if (!Tables().loaded) LoadLanguageStrings();
    return Tables();
}

QString PointerFileName() { return GetExePath() + QStringLiteral("Lang/Lang.ini"); }

} // namespace

std::shared_ptr<const TMemIniFile> ParsedLanguageFile(const QString& fileName) {
    const QFileInfo info(fileName);
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const QDateTime changed = info.exists() ? info.metadataChangeTime() : QDateTime();
    const quint64 generation = TMemIniFile::WriteGeneration(fileName);
    const std::lock_guard<std::mutex> guard(IniCacheLock());
    CachedIni& entry = IniCache()[fileName];
    if (!entry.ini || entry.size != size || entry.modified != modified || entry.changed != changed ||
        entry.generation != generation) {
        entry.ini = std::make_shared<const TMemIniFile>(fileName);
        entry.size = size;
        entry.modified = modified;
        entry.changed = changed;
        entry.generation = generation;
    }
    return entry.ini;
}

QString GetLanguageName() {
    const QString name =
        ParsedLanguageFile(PointerFileName())->ReadString(QStringLiteral("Default"), QStringLiteral("Language"), {}).toUpper();
    if (!name.isEmpty()) return name;

    const QString langFolder = GetExePath() + QStringLiteral("Lang");
    const QString derived = DefaultLanguageName(QLocale(), langFolder);
    // The first start decides once; a folder that cannot be written is ignored and the name
    // is derived again next time.
    QDir().mkpath(langFolder);
    TMemIniFile writable(PointerFileName());
    writable.WriteString(QStringLiteral("Default"), QStringLiteral("Language"), derived);
    writable.UpdateFile();
    return derived;
}

QString GetLanguageFileName() {
    return GetExePath() + QStringLiteral("Lang/") + GetLanguageName() + QStringLiteral(".ini");
}

QString GetCustomLanguageFileName() { return GetExePath() + GetLanguageName() + QStringLiteral(".ini"); }

void LoadLanguageStrings() {
    LanguageTables& t = Tables();
    t.langStrings = ReadStrings(GetLanguageFileName());
    t.customLangStrings = ReadStrings(GetCustomLanguageFileName());
    t.loaded = true;
}

void InvalidateLanguageStrings() {
    {
        const std::lock_guard<std::mutex> guard(IniCacheLock());
        IniCache().clear();
    }
    Tables().loaded = false;
    Tables().langStrings.clear();
    Tables().customLangStrings.clear();
}

QString GetLangString(const QString& key) {
    const LanguageTables& t = LoadedTables();
    const QString k = key.toLower();
    const QString custom = t.customLangStrings.value(k);
    return custom.isEmpty() ? t.langStrings.value(k) : custom;
}

QString GetLangFileString(const QString& key) { return LoadedTables().langStrings.value(key.toLower()); }

QString ReadLangString(const QString& section, const QString& key, const QString& defaultText) {
    const QString languageName = GetLanguageName();
    QString text = ParsedLanguageFile(GetExePath() + languageName + QStringLiteral(".ini"))->ReadString(section, key, {});
    if (text.isEmpty())
        text = ParsedLanguageFile(GetExePath() + QStringLiteral("Lang/") + languageName + QStringLiteral(".ini"))
                   ->ReadString(section, key, {});
    if (text.isEmpty()) text = GetLangString(key);
    return text.isEmpty() ? defaultText : text;
}
