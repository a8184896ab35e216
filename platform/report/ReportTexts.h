#pragma once
// Every text the report engine shows (messages, preview and designer captions) passes
// through one lookup that the program fills from its language files. Without one the
// engine shows the fallback text given at the call.

#include <QString>
#include <functional>

namespace tarvik::report {

using TextLookup = std::function<QString(const QString& key, const QString& fallback)>;

// Installs the lookup for the whole engine; an empty function restores the fallbacks.
void SetTextLookup(TextLookup lookup);

QString Text(const QString& key, const QString& fallback);

} // namespace tarvik::report
