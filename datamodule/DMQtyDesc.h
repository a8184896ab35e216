#pragma once
// A quantity written in the goods' units of measure ("2.00box3.00pcs"), as the document lines
// and printed documents show it next to the quantity in the main unit.

#include "datamodule/DM.h"

#include <QString>

// AQtyDescMode -1: the number and the main unit; 1: converted to the goods' display unit; any
// other value: broken down over all units, largest first, units with nothing left omitted.
// Goods without units of measure are written plainly in every mode; zero is empty.
QString GetQtyDesc(TDM& dm, const QString& APartNumber, double AMainQty, const QString& AMainUnit,
                   int AQtyDescMode);
// The same with the goods' own main unit and text mode.
QString GetQtyDesc(TDM& dm, const QString& APartNumber, double AMainQty);
