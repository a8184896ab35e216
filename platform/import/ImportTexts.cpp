/*
 * Turns an import error into the sentence the operator reads. SetImportTextLookup stores the
 * program's lookup in one function-local object; ImportError::Text finds the key's fallback in
 * kKeys, offers it to that lookup on each call and fills in the file and the detail.
 */
#include "platform/import/ImportTexts.h"

#include "platform/import/ImportSource.h"

namespace tarvik::importing {

namespace {
// Built on first use, so a lookup can be installed even from another file's static initialiser.
ImportTextLookup& CurrentLookup()
{
    static ImportTextLookup lookup;
    return lookup;
}

constexpr ImportTextKey kKeys[] = {
    {"ImpCannotOpen", "The file %s cannot be opened: %s"},
    {"ImpDamagedFile", "The file %s is damaged or is not a file of its kind (%s)."},
    {"ImpEncryptedFile", "The file %s is protected by a password and cannot be read."},
    {"ImpTooLarge", "The file %s holds more than can be read at once (%s)."},
    {"ImpBadText", "The file %s holds text that is not in a readable encoding (line %s)."},
    {"ImpLongField", "The file %s holds a field or line longer than 16 MB (line %s)."},
    {"ImpBadCodePage", "The file %s uses a code page that cannot be read (%s)."},
    {"ImpNoTable", "The source %s has no table named %s."},
    {"ImpOdbcError", "The ODBC data source %s cannot be read: %s"},
};
} // namespace

void SetImportTextLookup(ImportTextLookup lookup) { CurrentLookup() = std::move(lookup); }

const ImportTextKey* ImportTextKeys(int& count)
{
    count = static_cast<int>(std::size(kKeys));
    return kKeys;
}

QString ImportError::Text() const
{
    if (key.isEmpty())
        return {};
    // A key missing from kKeys shows as itself.
    QString fallback = key;
    for (const ImportTextKey& k : kKeys)
        if (key == QLatin1String(k.key))
            fallback = QString::fromUtf8(k.fallback);
    const ImportTextLookup& lookup = CurrentLookup();
    QString pattern = lookup ? lookup(key, fallback) : fallback;
    if (pattern.isEmpty())
        pattern = fallback;
    // "%s" in order: the file, then the detail; the values are never read as patterns.
    QString text;
    // ImpNoTable with shop.mdb and Orders gives "The source shop.mdb has no table named Orders.";
    // ImpEncryptedFile has one "%s", so its detail is not shown. A third "%s" would be dropped.
    const QString values[] = {file, detail};
    int next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's') {
            if (next < 2)
                text += values[next++];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace tarvik::importing
