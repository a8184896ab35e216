#pragma once
// The document records a document editor holds, one per kind, and the reader of each kind as
// data: by number or by place in entry order, the number and reversal link of its header, and
// the lots of its lines for the kinds that issue stock.

#include "datamodule/storage/StockVoucherRecords.h"
#include "datamodule/storage/TradeVoucherRecords.h"
#include "foundation/common/VoucherType.h"

#include <QString>

class TDMStorage;

// One record per kind; an editor uses the one of its type and may use others as scratch.
struct TVoucherRecords {
    ACGSQD cgsqd;
    ACGDHD cgdhd;
    ACGRKD cgrkd;
    ASCDHD scdhd;
    ASCPGD scpgd;
    ARKD rkd;
    ACKSQD cksqd;
    ACKD ckd;
    ADHD dhd;
    AXSCKD xsckd;
    AXSDHD xsdhd;
    AQUOTATION quotation;
};

// Reads the document of the kind into its record: by number when AVoucherNO is not empty,
// else the document at ARecordNO in entry order. A document that is not found leaves the
// record as it was and answers false; a code without a reader answers false. Database errors
// propagate.
bool ReadVoucherRecord(TDMStorage& AStorage, TVoucherType AType, const QString& AVoucherNO, quint32 ARecordNO,
                       TVoucherRecords& ARecords);
// The trimmed number of the header held for the kind; empty for a code without a record.
QString VoucherNOOf(const TVoucherRecords& ARecords, TVoucherType AType);
// The header's reversal link for the kinds that can be reversed (1, 5, 6, 7, 13), else empty.
QString OffsetedVoucherNOOf(const TVoucherRecords& ARecords, TVoucherType AType);
// The kind has a reader.
bool HasVoucherReader(TVoucherType AType);
// The lots of every line of the kind's record flattened in line order (6, 7 and 13): each lot of
// a line one entry, a line without lots one entry with its quantity; Idx = AFixedRows + line.
TRecBatchs AllBatchsOf(const TVoucherRecords& ARecords, TVoucherType AType, int AFixedRows);
