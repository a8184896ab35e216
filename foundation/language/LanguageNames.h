#pragma once

#include <QString>

// What the language menu shows for a language file's name: the language's own name for itself
// ("English", "简体中文"), or the file's name where the system knows none.
QString LanguageMenuCaption(const QString& name);
