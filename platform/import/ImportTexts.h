#pragma once
// The import readers' error texts come from the program's language files through one lookup
// that the program installs; without one a reader's error shows the fallback text given here.

#include <QString>
#include <functional>

namespace tarvik::importing {

using ImportTextLookup = std::function<QString(const QString& key, const QString& fallback)>;

// Installs the lookup for every reader; an empty function restores the fallbacks.
void SetImportTextLookup(ImportTextLookup lookup);

// Every key a reader's error may carry, with its fallback text ("%s": the file, then the detail).
struct ImportTextKey {
    const char* key;
    const char* fallback;
};
const ImportTextKey* ImportTextKeys(int& count);

} // namespace tarvik::importing
