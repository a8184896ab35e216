#pragma once
// Conversion of values to a field's canonical form, default texts, and ordering of values.

#include "platform/data/FieldDef.h"

#include <QVariant>

namespace tarvik::data {

// The value in the field kind's canonical form (see TFieldType); texts are cut to the
// declared size. Throws EDataSetError naming the field when the value does not convert.
QVariant NormalizeFieldValue(const QVariant& value, const TFieldDef& def);
// The same, converting the value where it stands; a value already in canonical form is left
// untouched (no copy), which is what batch loads of fetched rows almost always meet.
void NormalizeFieldValueInPlace(QVariant& value, const TFieldDef& def);

// The value as text: dates "yyyy-MM-dd", times "HH:mm:ss", floats with up to 15
// significant digits, booleans "True"/"False", NULL as "".
QString FieldValueText(const QVariant& value, TFieldType type);

// Three-way order of two canonical values of one kind; NULL sorts before every value.
int CompareFieldValues(const QVariant& a, const QVariant& b, TFieldType type, bool caseInsensitive);

} // namespace tarvik::data
