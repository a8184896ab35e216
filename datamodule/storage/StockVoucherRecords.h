/*
 * Holds whole documents in memory as plain values: a header struct and a vector of line structs,
 * joined by an outer struct. Nothing here calculates or validates, so totals, amounts and
 * remaining quantities are whatever the filling code put in. The defaulted comparisons run from
 * the outer struct down through header, lines and base structs, so a newly added field joins them
 * without further edits.
 */
#pragma once
// Document records of the stock and production kinds: stock-in, stock-out, out request,
// transfer, production order and job assignment. Each document record holds the number it
// is stored under (OldVoucherNO, empty for a new document), the header and the lines in line
// order. Dates travel as text in the fixed format ("yyyy-MM-dd" and " H:mm:ss" when the time
// is not midnight).

#include "datamodule/storage/VoucherRecordBase.h"

// ---- stock-in (code 5)
struct RecRKDHZ : TVoucherHeaderSizes {
    // Dates compare as text: "2024-05-01" and "2024-05-01 0:00:00" name the same moment but make
    // two headers unequal. Writers must therefore keep to the fixed format, which drops a midnight
    // time.
    QString VoucherNO, WarehouseInDate, OperatDate;
    double TotalQuantity = 0, TotalAmount = 0;
    QString SupplierNO, StockerNO, WayOfStock, _Operator, KAName, KeepingAccountDate;
    QString InvoiceDate, InvoiceType, InvoiceNO;
    double InvoiceAmount = 0;
    QString InvoiceMemo, Memo, OffsetedVoucherNO;
    TReserved<5> Reserved;
    bool operator==(const RecRKDHZ&) const = default;
};
struct RecRKD : TVoucherLineGoods {
    QString VoucherNO;
    int NO = 0;
    QString MO_VoucherNo;
    int MO_NO = 0;
    QString JA_VoucherNo;
    int JA_NO = 0;
    QString PartNumber;
    // Amount does not follow the other two: with Quantity 3 and UnitPrice 2.5 it stays 0 until
    // someone stores 7.5.
    double UnitPrice = 0, Quantity = 0, Amount = 0;
    QString WarehouseCode, PositionCode;
    // A double has no null state, so 0 means both "not filled in" and a true remainder of nothing.
    double QuantityOut = 0, RemainingQuantity = 0, RemainingUnitPrice = 0, RemainingAmount = 0;
    QString LotNo, ProductionDate, Memo;
    TReserved<5> Reserved;
    bool operator==(const RecRKD&) const = default;
};
// The stored number takes part in the comparison: a new document with an empty OldVoucherNO
// differs from a stored one even when header and lines agree.
struct ARKD {
    QString OldVoucherNO;
    RecRKDHZ RKDHZ;
    // Vectors are equal when size and sequence match, so the same lines in another order count as
    // a different document.
    std::vector<RecRKD> RKDS;
    bool operator==(const ARKD&) const = default;
};

// ---- stock-out (code 6)
struct RecCKDHZ : TVoucherHeaderSizes {
    QString VoucherNO, WarehouseOutDate, CustomerNO, OperatDate;
    double TotalQuantity = 0, TotalAmount = 0;
    QString ArrivalsAddr, _Operator, DrawerNO, WayOfWarehouseOut, KAName, KeepingAccountDate, Memo;
    QString InvoiceDate, InvoiceType, InvoiceNO;
    double InvoiceAmount = 0;
    QString InvoiceMemo, OffsetedVoucherNO;
    TReserved<5> Reserved;
    bool operator==(const RecCKDHZ&) const = default;
};
struct RecCKD : TVoucherLineGoods {
    QString VoucherNO;
    // Spelled No here and NO in the stock-in line. The shared checks reach it through the member
    // pointer TLineKeys::NO, so they work with either spelling.
    int No = 0;
    QString OR_VoucherNo;
    int OR_NO = 0;
    QString PartNumber;
    double UnitPrice = 0, Quantity = 0, Amount = 0;
    QString WarehouseCode, PositionCode, Memo;
    TReserved<5> Reserved;
    QString MOVoucherNO;
    double RemainingQuantity = 0, RemainingUnitPrice = 0, RemainingAmount = 0;
    QString F_VoucherNO;
    int F_NO = 0;
    QString F_VoucherType;  // source table name
    int PickMode = 0;       // carried for the editors; neither stored nor read
    TRecBatchs Batchs;      // lots drawn by posting; reader only
    // PickMode and Batchs count too: a line whose lots the reader has filled in is unequal to the
    // same line without them.
    bool operator==(const RecCKD&) const = default;
};
struct ACKD {
    QString OldVoucherNO;
    RecCKDHZ CKDHZ;
    std::vector<RecCKD> CKDS;
    bool operator==(const ACKD&) const = default;
};

// ---- out request (code 14)
struct RecOutReqHZ : TVoucherHeaderSizes {
    QString VoucherNo, OutReqDate, OutReqDept;
    double TotalQuantity = 0, TotalAmount = 0, TotalRemainingQty = 0, TotalOutQty = 0;
    QString CustomerNO, _Operator, OperatDate, KAName, KeepingAccountDate;
    // A number here, so it cannot be the QString member that NegativeQuantity takes to tell
    // whether a header reverses a document.
    int offset = 0;
    int lockQOH = 0;  // 1: once posted, the remaining quantities are reserved
    QString Memo;
    TReserved<5> Reserved;
    bool operator==(const RecOutReqHZ&) const = default;
};
struct RecOutReq : TVoucherLineGoods {
    QString VoucherNo;
    int No = 0;
    QString PartNumber;
    double UnitPrice = 0, Quantity = 0, Amount = 0;
    QString TimeLimit;
    // Changing one of these leaves the other as it was, and the header's TotalOutQty and
    // TotalRemainingQty as well; whoever edits a line must update them together.
    double OutQuantity = 0, RemainingQuantity = 0;
    QString MOVoucherNO, Memo;
    TReserved<5> Reserved;
    bool operator==(const RecOutReq&) const = default;
};
struct ACKSQD {
    QString OldVoucherNO;
    RecOutReqHZ CKSQDHZ;
    std::vector<RecOutReq> CKSQDS;
    bool operator==(const ACKSQD&) const = default;
};

// ---- transfer (code 13)
struct RecDHDHZ : TVoucherHeaderSizes {
    QString VoucherNO, TransferDate;
    double TotalQuantity = 0, TotalAmount = 0;
    QString TransferistNO, WayOfTransfer, _Operator, OperatDate, KAName, KeepingAccountDate, Memo;
    QString OffsetedVoucherNO;
    TReserved<5> Reserved;
    bool operator==(const RecDHDHZ&) const = default;
};
struct RecDHD : TVoucherLineGoods {
    QString VoucherNO;
    int NO = 0;
    QString PartNumber;
    double UnitPrice = 0, Quantity = 0, Amount = 0;
    // A line names two positions, while checks::WarehouseChecks takes one warehouse and position
    // pair. Covering both ends needs one set of checks for the source pair and another for the
    // target pair.
    QString SourceWarehouse, TargetWarehouse, SourcePosition, TargetPosition;
    double SourceRemainingQuantity = 0, SourceRemainingUnitPrice = 0, SourceRemainingAmount = 0;
    double TargetRemainingQuantity = 0, TargetRemainingUnitPrice = 0, TargetRemainingAmount = 0;
    QString F_VoucherType, F_VoucherNO;
    int F_No = 0;
    QString Memo;
    TReserved<5> Reserved;
    int PickMode = 0;
    TRecBatchs Batchs;
    bool operator==(const RecDHD&) const = default;
};
struct ADHD {
    QString OldVoucherNO;
    RecDHDHZ DHDHZ;
    std::vector<RecDHD> DHDS;
    bool operator==(const ADHD&) const = default;
};

// ---- production order (code 22)
struct RecPRODHZ : TVoucherHeaderSizes {
    QString VoucherNo, PVoucherNo, OrderDate, PRODDept, WayOfProduction;
    double TotalQuantity = 0, TotalAmount = 0, TotalRemainingQty = 0, TotalInQty = 0;
    QString _Operator, OperatDate, KAName, KeepingAccountDate, Memo;
    int offset = 0;
    TReserved<5> Reserved;
    bool operator==(const RecPRODHZ&) const = default;
};
struct RecPROD : TVoucherLineGoods {
    QString VoucherNo;
    int No = 0;
    QString PartNumber;
    double UnitPrice = 0, Quantity = 0, Amount = 0, InQuantity = 0, RemainingQuantity = 0;
    QString TimeLimit, StartDate, Memo;
    // The size is part of the type: TReserved<70> is a different type from the TReserved<5> of the
    // header, so code handling both must be generic in the size.
    TReserved<70> Reserved;
    bool operator==(const RecPROD&) const = default;
};
struct ASCDHD {
    QString OldVoucherNO;
    RecPRODHZ SCDHDHZ;
    std::vector<RecPROD> SCDHDS;
    bool operator==(const ASCDHD&) const = default;
};

// ---- job assignment (code 23)
struct RecSCPGDHZ : TVoucherHeaderSizes {
    QString VoucherNo, AssignDate, PRODDept, WayOfProduction;
    // Totals compare exactly, without the Deviation that the amount checks allow: a sum of 0.1 and
    // 0.2 is unequal to a stored 0.3.
    double TotalQuantity = 0, TotalAmount = 0;
    double TotalManHours = 0, TotalRegularWage = 0, TotalManExtraHours = 0, TotalOverTimeWage = 0;
    double TotalInQty = 0, TotalInAmount = 0;
    QString _Operator, OperatDate, KAName, KeepingAccountDate, Memo;
    int offset = 0;
    TReserved<5> Reserved;
    bool operator==(const RecSCPGDHZ&) const = default;
};
struct RecSCPGD : TVoucherLineGoods {
    QString VoucherNo;
    int No = 0;
    QString MO_VoucherNo;
    int MO_NO = 0;
    QString PartNumber;
    double UnitPrice = 0, Quantity = 0, Amount = 0, InQuantity = 0, InAmount = 0;
    // Do not order these by comparing texts. The hour has no leading zero, so "2024-05-01 9:00:00"
    // sorts after "2024-05-01 10:00:00".
    QString StartDate, EndDate, ProdEE;
    double ManHours = 0, RegularHourWage = 0, RegularWage = 0;
    double ManExtraHours = 0, OverTimeHourWage = 0, OverTimeWage = 0;
    QString Memo;
    TReserved<30> Reserved;
    bool operator==(const RecSCPGD&) const = default;
};
struct ASCPGD {
    QString OldVoucherNO;
    RecSCPGDHZ SCPGDHZ;
    std::vector<RecSCPGD> SCPGDS;
    bool operator==(const ASCPGD&) const = default;
};
