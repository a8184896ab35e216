#pragma once
// Which warehouse a position field of a record belongs to, for reading the position's name.

#include "platform/data/DataSet.h"

#include <QString>

// A transfer's source position belongs to its source warehouse, its target position to its
// target warehouse, "...PositionCode" to the "...WarehouseCode" beside it; where the record
// has no such field, the record's first warehouse field. Empty when the record has none.
QString PositionWarehouseCode(const tarvik::data::TDataSet& ADataSet, const QString& APositionField);
