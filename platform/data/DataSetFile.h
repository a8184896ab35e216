#pragma once
// The local file format of client data sets (lookup caches): field definitions and records.
//
// Layout: the 8 bytes "TVKCDS" + format version (quint16), the payload length (quint64),
// the SHA-256 of the payload (32 bytes), then the payload. All numbers big-endian. A file
// whose header, length or checksum does not match is refused before any record is read,
// so a cut-off or damaged cache is never half loaded.

#include "platform/data/FieldDef.h"

#include <QByteArray>
#include <QVariant>
#include <functional>
#include <vector>

namespace tarvik::data {

struct TDataSetContent {
    std::vector<TFieldDef> Defs;
    std::vector<std::vector<QVariant>> Rows;
};

QByteArray EncodeDataSetFile(const TDataSetContent& content);
// The same for records held elsewhere: row(i) points at the first of the i-th record's values
// (one per field), so a data set is written without copying its records first.
QByteArray EncodeDataSetFile(const std::vector<TFieldDef>& defs, std::size_t rowCount,
                             const std::function<const QVariant*(std::size_t)>& row);
// Throws EDataSetError telling what was wrong (not a data set file, another version,
// damaged) and never reads outside the given bytes.
TDataSetContent DecodeDataSetFile(const QByteArray& bytes);

} // namespace tarvik::data
