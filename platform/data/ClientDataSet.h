#pragma once
// A data set without a query behind it: created empty from field definitions, filled in code
// or in batches, and saved to and loaded from a local file (the lookup caches).

#include "platform/data/DataSet.h"

#include <QString>

namespace tarvik::data {

class TClientDataSet : public TDataSet {
public:
    // Opens empty with the field definitions in force (dropping records of an open set).
    void CreateDataSet();
    // Writes the field definitions and the current records (pending changes included) in
    // natural order; the file is replaced only when written whole and only its owner may
    // read it. EDataSetError on failure.
    void SaveToFile(const QString& fileName);
    // Replaces structure and records by the file's and opens, with an empty change log and
    // no index definitions. A file that is missing, of another version or damaged is
    // refused with EDataSetError and the data set stays as it was.
    void LoadFromFile(const QString& fileName);
};

} // namespace tarvik::data
