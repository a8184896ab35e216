#pragma once
// Loading rows that a loader has already converted to the fields' canonical kinds (as
// NormalizeFieldValue leaves them): the data set skips its own pass over every value, which on
// a report's hundred thousand rows reads the whole result once more.

#include "platform/data/DataSet.h"

#include <vector>

namespace tarvik::data {

// TDataSet::LoadRows for rows whose every value is QVariant() or of its field's canonical kind
// and size; only the rows' width is checked.
void LoadCanonicalRows(TDataSet& dataSet, std::vector<TDataSet::TRow>&& rows);

} // namespace tarvik::data
