#pragma once
// The goods table's columns as account sets of every version must have them.

#include "platform/mysql/MyConnection.h"

// Account sets created while the goods' specification column was called `Model` get it
// renamed to `Specification` (type, default and values kept) when the program connects;
// reports, templates and imports name the column `Specification`. Does nothing when the
// column already has its name. A schema change, so never inside a transaction; database
// errors propagate.
void RenameGoodsModelColumn(tarvik::mysql::TMyConnection& Connection);
