#pragma once
// The lots that posting drew for every line of one issued document, read with one statement
// for the whole document instead of one per line.

#include "foundation/common/StockRecords.h"

#include <QHash>
#include <QString>

class TDM;

// Line number -> the lots its line drew ("Out" stock-out, "Move" transfer, "Sale" sales
// delivery), each lot once with its summed quantity, in lot-number order; `Idx` stays 0.
// Lines that drew nothing are absent. Database errors propagate.
QHash<int, TRecBatchs> GetDocumentBatchs(TDM& dm, const QString& AOutvoucherno, const QString& AVoucherName);
