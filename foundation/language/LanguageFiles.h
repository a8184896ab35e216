#pragma once

#include <QString>

#include <memory>

class TMemIniFile;

// A language file (the shipped one or the operator's own) parsed once and shared by every
// window that reads captions from it; parsed again when the file changed on disk or was saved
// through this program, and after the language strings are invalidated.
std::shared_ptr<const TMemIniFile> ParsedLanguageFile(const QString& fileName);
