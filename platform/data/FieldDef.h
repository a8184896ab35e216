#pragma once
// Field types and field definitions of an in-memory data set.

#include <QString>

namespace tarvik::data {

// Value kinds a data set column can hold. Every non-null value is stored in one canonical
// form per kind: String QString, Integer qint64, Float double (database DECIMAL columns are
// read as Float), Boolean bool, Date QDate, Time QTime, DateTime QDateTime (wall-clock time
// as the database gives it), Blob QByteArray. NULL is an invalid QVariant.
enum class TFieldType : quint8 { String, Integer, Float, Boolean, Date, Time, DateTime, Blob };

struct TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::String;
    // Declared length of a String field in characters (longer texts are cut to it); 0 means
    // unlimited. Ignored for other kinds.
    int Size = 0;

    bool operator==(const TFieldDef&) const = default;
};

} // namespace tarvik::data
