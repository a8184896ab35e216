#pragma once
// Copying a fetched query result into an in-memory data set: the lookup data sets and the
// list windows hold their rows this way. Values go in as one batch, without change log and
// with one notification at the end.

#include "platform/data/FieldDef.h"

#include <vector>

namespace tarvik::data {
class TDataSet;
}

namespace tarvik::mysql {

class TMyQuery;

// The data set fields that hold the query's columns: same names, DECIMAL as Float, texts
// with their declared length.
std::vector<tarvik::data::TFieldDef> FieldDefsOf(const TMyQuery& query);

// Gives the data set the query's fields and loads every row.
void LoadIntoDataSet(const TMyQuery& query, tarvik::data::TDataSet& dataSet);

// Appends every row of the query to a data set that already has its fields, value by
// position (the delta of a cached lookup table: the same statement's newer rows).
void AppendIntoDataSet(const TMyQuery& query, tarvik::data::TDataSet& dataSet);

} // namespace tarvik::mysql
