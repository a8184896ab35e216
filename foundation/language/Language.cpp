/*
 * Finds texts by layering the user's custom file over the shipped language file, both chosen by
 * the name in Lang/Lang.ini. The "strings" sections of both are held in one pair of tables, filled
 * on the first lookup and kept until they are reloaded or invalidated. Form sections are not held
 * there: ReadLangString asks the parsed files each time and turns to the tables only when neither
 * file has the text.
 */
#include "foundation/language/Language.h"
#include "foundation/language/LanguageFiles.h"

#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"

#include <QDir>
#include <QHash>

#include <memory>

namespace {

const QString kStrings = QStringLiteral("strings");

// A "strings" section in memory: lower-cased key -> text, first line of a key winning.
using StringTable = QHash<QString, QString>;

struct LanguageTables {
    bool loaded = false;
    StringTable langStrings;
    StringTable customLangStrings;
};

LanguageTables& Tables() {
    static LanguageTables tables;
    return tables;
}

// Splits at the first '=', so a text may contain more of them: "Rate=a=b" gives key "rate" and
// text "a=b".
StringTable ReadStrings(const QString& fileName) {
    StringTable table;
    for (const QString& line : ParsedLanguageFile(fileName)->ReadSectionValues(kStrings)) {
        const int eq = line.indexOf(QLatin1Char('='));
        table.insert(line.left(eq).toLower(), line.mid(eq + 1));
    }
    return table;
}

// The lookups go through here, not through Tables(), which may still be empty or stale.
LanguageTables& LoadedTables() {
    if (!Tables().loaded) LoadLanguageStrings();
    return Tables();
}

QString PointerFileName() { return GetExePath() + QStringLiteral("Lang/Lang.ini"); }

} // namespace

std::shared_ptr<const TMemIniFile> ParsedLanguageFile(const QString& fileName) { return TMemIniFile::Parsed(fileName); }

QString GetLanguageName() {
    const QString name =
        ParsedLanguageFile(PointerFileName())->ReadString(QStringLiteral("Default"), QStringLiteral("Language"), {}).toUpper();
    if (!name.isEmpty()) return name;

    const QString langFolder = GetExePath() + QStringLiteral("Lang");
    const QString derived = DefaultLanguageName(QLocale(), langFolder);
    // The first start decides once; a folder that cannot be written is ignored and the name
    // is derived again next time.
    QDir().mkpath(langFolder);
    // The parsed copy is shared and const, so the name is written through a separate object.
    TMemIniFile writable(PointerFileName());
    writable.WriteString(QStringLiteral("Default"), QStringLiteral("Language"), derived);
    writable.UpdateFile();
    return derived;
}

QString GetLanguageFileName() {
    return GetExePath() + QStringLiteral("Lang/") + GetLanguageName() + QStringLiteral(".ini");
}

QString GetCustomLanguageFileName() { return GetExePath() + GetLanguageName() + QStringLiteral(".ini"); }

// Finding the file name may itself derive the language and write Lang.ini on a first start. Both
// tables are replaced whole, so no text of the previous language remains.
void LoadLanguageStrings() {
    LanguageTables& t = Tables();
    t.langStrings = ReadStrings(GetLanguageFileName());
    t.customLangStrings = ReadStrings(GetCustomLanguageFileName());
    t.loaded = true;
}

void InvalidateLanguageStrings() {
    // The parsed files are dropped along with the tables, so that the next load does not refill
    // them from an earlier parse.
    TMemIniFile::ForgetParsed();
    Tables().loaded = false;
    Tables().langStrings.clear();
    Tables().customLangStrings.clear();
}

QString GetLangString(const QString& key) {
    const LanguageTables& t = LoadedTables();
    const QString k = key.toLower();
    // An empty custom text counts as absent: a bare "Save=" there still shows the language file's
    // text.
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
    // The tables keep the language they were loaded with, so after a language change this step
    // follows only once they are reloaded.
    if (text.isEmpty()) text = GetLangString(key);
    return text.isEmpty() ? defaultText : text;
}
