#pragma once
// Text lookup: every text the operator sees comes from the language files under
// GetExePath() + "Lang/", named after the current language (ENGLISH.ini, ...), and from the
// custom text file of the same name next to the program, which holds only what the user
// renamed and wins over the language file.

#include <QLocale>
#include <QString>

// The current language: "Default"/"Language" of Lang/Lang.ini, upper-cased. When empty, the
// locale decides (DefaultLanguageName) and the name is written back to Lang/Lang.ini.
// Reads the pointer file on every call.
QString GetLanguageName();

// GetExePath() + "Lang/" + GetLanguageName() + ".ini".
QString GetLanguageFileName();
// GetExePath() + GetLanguageName() + ".ini".
QString GetCustomLanguageFileName();

// (Re)reads section "strings" of the language file and of the custom file. Runs once at
// start-up, after the language changed and after the custom file was written; the lookups
// below also load the tables on first use.
void LoadLanguageStrings();
// Marks the tables stale so that the next lookup reloads them (program folder changed).
void InvalidateLanguageStrings();

// A message or caption text: the custom "strings" text when not empty, else the language
// file's; empty when neither has one. Keys compare without regard to case.
QString GetLangString(const QString& key);
// The language file's own "strings" text, ignoring the custom file.
QString GetLangFileString(const QString& key);
// A text of a form section: custom file, language file, then GetLangString, then ADefault;
// the first non-empty text wins. Re-reads the files on every call.
QString ReadLangString(const QString& section, const QString& key, const QString& defaultText);

// The names the language menu offers (compared without regard to case; the empty name too).
bool IsKnownLanguage(const QString& name);

// The language name the system's language table gives for a locale (may be empty or name a
// language without a file, such as GERMAN).
QString SystemLanguageName(const QLocale& locale);
// The language taken when Lang.ini names none: SystemLanguageName when a language file of that
// name exists in `langFolder`, else CHINESE_SIMPLIFIED for a Chinese locale and ENGLISH
// otherwise.
QString DefaultLanguageName(const QLocale& locale, const QString& langFolder);
