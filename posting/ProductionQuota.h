#pragma once
// Issues to a production order are limited to the order's material quota: for goods marked
// SOQuotaLimit, everything issued to the order so far (saved stock-out lines not drawn from an
// out request, this document's among them, and the order's out-request lines) must stay within
// the material list's needed quantity plus its scrap allowance. Returns of material (lines of
// negative quantity) never count against the quota.

#include "platform/mysql/MyConnection.h"

#include <QString>
#include <vector>

// One stock-out line as the check sees it: the goods' ScrapRate and SOQuotaLimit joined in.
struct TQuotaLine {
    int NO = 0;
    QString PartNumber, MOVoucherNO;
    double Quantity = 0;
    double ScrapRate = 0;
    bool SOQuotaLimit = false;
};

// Checks the lines in order; false with "overquota" or "notneedquota" for the first line beyond
// its order's quota or not among its order's materials. A production order that cannot be read
// is not checked. Runs on the posting's connection (inside its transaction); database errors
// propagate as EMyError.
bool CheckProductionQuota(tarvik::mysql::TMyConnection& Conn, int FormatQtyFloat, const std::vector<TQuotaLine>& Lines,
                          QString& ErrorMessage);
