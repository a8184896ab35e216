#pragma once
// The figures of one source line that a drawn line refers to (a purchase order, sales order,
// out-request, production order or job-assignment line). Posting reads them to refuse drawing
// more than remains and to update the source.

#include "foundation/common/VoucherType.h"

#include <QString>

class TDM;

struct RecInOutRemain {
    double UnitPrice = 0;          // job assignments only
    double InQuantity = 0;         // received so far: purchase, production, job lines
    double OutQuantity = 0;        // delivered or issued so far: sales order, out request
    double RemainingQuantity = 0;  // still open on the line
};

// Reads the source line `AVoucherNO`/`ANO` of the kind `AVoucherType` and fills the fields
// that kind calls for (the others keep their values). False with "noorderinpo" when there is
// no such line, "nowzinpo" when it holds other goods (codes compared ignoring letter case),
// or the translated database error.
bool GetInOutRemainQuantity(TDM& dm, TVoucherType AVoucherType, const QString& AVoucherNO,
                            int ANO, const QString& APartNumber, RecInOutRemain& ARemain,
                            QString& ErrorMessage);

// The same inside the caller's posting transaction: the source line is read FOR UPDATE, so
// two postings drawing on one order line take turns and each sees the other's remainder.
// Database errors (lock-wait time-out, deadlock) are reported as text and false; the caller
// then rolls back.
bool GetInOutRemainQuantityForUpdate(TDM& dm, TVoucherType AVoucherType, const QString& AVoucherNO,
                                     int ANO, const QString& APartNumber, RecInOutRemain& ARemain,
                                     QString& ErrorMessage);
