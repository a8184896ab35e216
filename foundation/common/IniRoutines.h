#pragma once
// Single values of any ini file. Each call opens the file, reads or writes one value and
// closes it; a write saves the file only when the key is missing or holds another value, so
// settings written again and again on every click do not touch the file.

#include <QString>

int IniReadInteger(const QString& fileName, const QString& section, const QString& key, int defaultValue);
QString IniReadString(const QString& fileName, const QString& section, const QString& key,
                      const QString& defaultValue);
bool IniReadBool(const QString& fileName, const QString& section, const QString& key, bool defaultValue);

// Integers compare as numbers, a stored text that is not a number counting as 0.
void IniWriteInteger(const QString& fileName, const QString& section, const QString& key, int value);
// Texts compare exactly, with regard to case.
void IniWriteString(const QString& fileName, const QString& section, const QString& key, const QString& value);
// Written as 0 or 1.
void IniWriteBool(const QString& fileName, const QString& section, const QString& key, bool value);
