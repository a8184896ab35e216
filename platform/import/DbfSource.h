#pragma once
// dBase and FoxPro tables (".dbf"): dBase III and IV, FoxPro 2 and Visual FoxPro. Fields C, N,
// F, D, L, M (memo text from the ".dbt" or ".fpt" file beside the table), I, B, Y, T and
// Visual FoxPro's null flags; general, picture and binary fields are null. Deleted records
// are left out. The text code page comes from the header's language driver byte (the legacy
// code page when it names none). The header, every field, every record and every memo
// block are checked against the files' sizes before they are read.

#include "platform/import/ImportSource.h"

namespace tarvik::importing {

std::unique_ptr<ImportTable> OpenDbfTable(const QString& path, const QByteArray& legacyEncoding, ImportError& error);

// The Windows code page a language driver byte names; 0 when it names none.
int DbfCodePage(unsigned char languageDriver);

} // namespace tarvik::importing
