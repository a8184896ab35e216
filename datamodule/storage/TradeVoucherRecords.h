/*
 * Holds six document kinds as plain value records: a header, a vector of lines, and a document
 * struct joining them to the number it was loaded under. The records have no logic beyond
 * comparison; a TVoucherKind description points at their members, and ReadVoucher and SaveVoucher
 * move data to and from the tables through those pointers. Reading resets the header, then appends
 * lines in line-number order while adding their sizes to the header. Saving takes the document
 * const, so voucher and line numbers must be filled in beforehand.
 */
#pragma once
// Document records of the purchase and sales kinds: purchase requisition, purchase order,
// purchase receipt, quotation, sales order and sales delivery. Tax rates are fractions as the
// editors hold them (0.13); discount rates in the form the operator sees (see bdrat).

#include "datamodule/storage/VoucherRecordBase.h"

// ---- purchase requisition (code 21)
struct RecPRHZ : TVoucherHeaderSizes {
    QString VoucherNo, PRDate, Applicant, PrType;
    double TotalQuantity = 0;
    // AddPostingStamp finds KAName and KeepingAccountDate by these exact names and marks them
    // ReadOnly, so a value set here before a save does not reach the insert.
    QString _Operator, OperatDate, KAName, KeepingAccountDate, Memo;
    // AddReserved maps element i to column Reserved<i>: five elements mean Reserved0 to Reserved4.
    // Changing the size changes the column list of both the insert and the read.
    TReserved<5> Reserved;
    int offset = 0;  // 1: closed by the close-order action
    // The defaulted comparison includes the base, so records that differ only in the derived size
    // totals are unequal. Doubles compare exactly, with no tolerance.
    bool operator==(const RecPRHZ&) const = default;
};
struct RecPR : TVoucherLineGoods {
    // SaveVoucher does not copy the header's number into the lines; the reader overwrites this
    // field with the number it was asked for.
    QString VoucherNo;
    int No = 0;
    QString PartNumber;
    // Keep the = 0 on numeric fields: ReadDocument declares its line without braces, so a number
    // with no initialiser and no read column would be indeterminate.
    double Quantity = 0;
    QString InCharge, TimeLimit, SupplierNO, SupplierName, Memo;
    TReserved<35> Reserved;
    bool operator==(const RecPR&) const = default;
};
struct ACGSQD {
    // Set by the reader to the number loaded. If it is A1 and the header now says A2, SaveVoucher
    // first checks that A2 is free, then an edit deletes A1 before inserting A2.
    QString OldVoucherNO;
    RecPRHZ CGSQDHZ;
    std::vector<RecPR> CGSQDS;
    bool operator==(const ACGSQD&) const = default;
};

// ---- purchase order (code 0)
struct RecPURCHASEORDERHZ : TVoucherHeaderSizes {
    QString VoucherNo, ContractNo, PODate, ArrivalsDate, PODepartment, SupplierNo, POType;
    QString DispatchType, ArrivalsAddr, PayType, REPS;
    double ExchangeRate = 0;
    QString Currency;
    double TotalQuantity = 0, TotalDA = 0, NoTaxTotalAmount = 0, TotalTax = 0, TotalAmount = 0;
    double TotalRemainingQty = 0, TotalInQty = 0;
    QString _Operator, OperatDate, KAName, KeepingAccountDate, Memo;
    int offset = 0;  // 1: closed by the close-order action
    TReserved<5> Reserved;
    bool operator==(const RecPURCHASEORDERHZ&) const = default;
};
struct RecPURCHASEORDER : TVoucherLineGoods {
    QString VoucherNo;
    int No = 0;
    // MakeKind takes &Line::PartNumber and &Line::Quantity by name, so a line record needs both,
    // as QString and double. Voucher and line numbers are passed in as pointers, which is why
    // their spelling may vary between records.
    QString PartNumber;
    double TaxRate = 0, Quantity = 0;
    double TaxCostPrice = 0, NoTaxCostPrice = 0, FCNoTaxCostPrice = 0;
    double DR = 0;
    QString DRDesc;
    double DA = 0, NoTaxAmount = 0, Tax = 0, ActualAmount = 0, InQuantity = 0, RemainingQuantity = 0;
    QString Memo;
    TReserved<5> Reserved;
    QString SupplierNo;  // the goods' own supplier, filled by the editor for the supplier test
    QString Promotioned;
    bool operator==(const RecPURCHASEORDER&) const = default;
};
struct ACGDHD {
    QString OldVoucherNO;
    RecPURCHASEORDERHZ CGDHDHZ;
    // Lines come back ordered by No, not by their place here: lines saved as 2, 1 are read as 1,
    // 2, and the two documents then compare unequal.
    std::vector<RecPURCHASEORDER> CGDHDS;
    bool operator==(const ACGDHD&) const = default;
};

// ---- purchase receipt (code 1)
struct RecPUR_INHZ : TVoucherHeaderSizes {
    QString VoucherNo, PODepartment, SupplierNo, REPS, POType;
    double ExchangeRate = 0;
    QString Currency;
    double TotalQuantity = 0, TotalDA = 0, NoTaxTotalAmount = 0, TotalTax = 0, TotalAmount = 0;
    QString WarehouseInDate, _Operator, OperatDate, KAName, KeepingAccountDate, Memo;
    // When the kind registers OffsetedVoucherNO, a non-empty value makes the save a reversal: it
    // is refused with "offsetexists" if another document already names the same number. The
    // document's own new and old numbers are left out of that search, so a reversal can be edited.
    QString OffsetedVoucherNO, InvoiceDate, InvoiceType, InvoiceNO;
    double InvoiceAmount = 0;
    QString InvoiceMemo;
    TReserved<5> Reserved;
    bool operator==(const RecPUR_INHZ&) const = default;
};
struct RecPUR_IN : TVoucherLineGoods {
    QString VoucherNO;
    int NO = 0;
    QString PO_VoucherNo;
    int PO_NO = 0;
    QString PartNumber;
    double TaxRate = 0, FCNoTaxCostPrice = 0, Quantity = 0, TaxCostPrice = 0, NoTaxCostPrice = 0;
    double DR = 0;
    QString DRDesc;
    double DA = 0, Tax = 0, NoTaxAmount = 0, ActualAmount = 0;
    QString WarehouseCode, PositionCode;
    double RemainingQuantity = 0, RemainingUnitPrice = 0, RemainingAmount = 0, QuantityOut = 0;
    QString ProductionDate, LotNo, Memo;
    TReserved<5> Reserved;
    QString Promotioned;
    bool operator==(const RecPUR_IN&) const = default;
};
struct ACGRKD {
    QString OldVoucherNO;
    RecPUR_INHZ CGRKDHZ;
    std::vector<RecPUR_IN> CGRKDS;
    bool operator==(const ACGRKD&) const = default;
};

// ---- quotation (code 9)
struct RecQUOTATIONHZ : TVoucherHeaderSizes {
    QString VoucherNo, QuotationDate, OperatDate, WayOfSale, ShipType, PayType, DeliveryTerm, OfferNO;
    double ExchangeRate = 0;
    QString Currency;
    double TotalQuantity = 0, TotalDA = 0, NoTaxTotalAmount = 0, TotalTax = 0, TotalAmount = 0;
    double TotalCostAmount = 0;
    QString CustomerNo, QuotationContact, _Operator, KAName, KeepingAccountDate, Memo;
    TReserved<5> Reserved;
    bool operator==(const RecQUOTATIONHZ&) const = default;
};
struct RecQUOTATION : TVoucherLineGoods {
    QString VoucherNO;
    int NO = 0;
    QString PartNumber;
    double TaxRate = 0, Quantity = 0, FCNoTaxSalePrice = 0, SalePrice = 0, NoTaxSalePrice = 0;
    double NoTaxAmount = 0, DR = 0;
    QString DRDesc;
    double DA = 0, Tax = 0, ActualAmount = 0;
    QString Memo;
    TReserved<5> Reserved;
    QString Promotioned;  // "*" when a promotion price applies
    bool operator==(const RecQUOTATION&) const = default;
};
struct AQUOTATION {
    QString OldVoucherNO;
    RecQUOTATIONHZ QUOTATIONHZ;
    // May not be empty on a save, which answers "RowEmpty"; likewise the reader returns false for
    // a header that has no line rows.
    std::vector<RecQUOTATION> QUOTATIONS;
    bool operator==(const AQUOTATION&) const = default;
};

// ---- sales order (code 8)
struct RecORDERHZ : TVoucherHeaderSizes {
    QString VoucherNo, ContractNo, CustomerNo, REPS, SaleType, DeliveryType, PayType, ShipType;
    QString ArrivalsAddr, OrderDate, DeliveryDate;
    double ExchangeRate = 0;
    QString Currency;
    double TotalQuantity = 0, TotalDA = 0, NoTaxTotalAmount = 0, TotalTax = 0, TotalAmount = 0;
    double TotalRemainingQty = 0, TotalOutQty = 0;
    QString _Operator, OperatDate, KAName, KeepingAccountDate, Memo;
    // A NULL in an integer column reads back as 0, so it cannot be told apart from a stored 0.
    int offset = 0;
    int lockQOH = 0;
    TReserved<5> Reserved;
    bool operator==(const RecORDERHZ&) const = default;
};
struct RecORDER : TVoucherLineGoods {
    QString VoucherNO;
    int NO = 0;
    QString PartNumber;
    double TaxRate = 0, Quantity = 0, ProductQty = 0;
    double FCNoTaxSalePrice = 0, SaleUnitPrice = 0, NoTaxSalePrice = 0, NoTaxAmount = 0, DR = 0;
    QString DRDesc;
    double DA = 0, Tax = 0, ActualAmount = 0, OutQuantity = 0, RemainingQuantity = 0;
    QString Memo;
    TReserved<5> Reserved;
    QString Promotioned;
    bool operator==(const RecORDER&) const = default;
};
struct AXSDHD {
    QString OldVoucherNO;
    RecORDERHZ XSDHDHZ;
    std::vector<RecORDER> XSDHDS;
    bool operator==(const AXSDHD&) const = default;
};

// ---- sales delivery (code 7)
struct RecXSDHZ : TVoucherHeaderSizes {
    QString VoucherNo, ArrivalsAddr, QuotationNo, SaleDate, OperatDate, ShipType;
    double ExchangeRate = 0;
    QString Currency;
    double TotalQuantity = 0, TotalDA = 0, NoTaxTotalAmount = 0, TotalTax = 0, TotalAmount = 0;
    double TotalCostAmount = 0;  // set by posting
    QString CustomerNo, Saler, WayOfSale, _Operator, KAName, KeepingAccountDate, Memo;
    QString OffsetedVoucherNO, InvoiceDate, InvoiceType, InvoiceNO;
    double InvoiceAmount = 0;
    QString InvoiceMemo;
    int TotalPoints = 0;
    // Through the bool form of Col this is stored as 1 or 0; NULL reads as false and any non-zero
    // number as true.
    bool UsePoints = false;  // a points redemption
    TReserved<5> Reserved;
    bool operator==(const RecXSDHZ&) const = default;
};
struct RecXSD : TVoucherLineGoods {
    QString VoucherNO;
    int NO = 0;
    QString SO_VoucherNo;
    int SO_NO = 0;
    QString PartNumber;
    double TaxRate = 0, FCNoTaxSalePrice = 0, Quantity = 0, CostPrice = 0, SalePrice = 0;
    double NoTaxSalePrice = 0, NoTaxAmount = 0, DR = 0;
    QString DRDesc;
    double DA = 0, Tax = 0, ActualAmount = 0, CostAmount = 0;
    QString WarehouseCode, PositionCode;
    double RemainingQuantity = 0, RemainingUnitPrice = 0, RemainingAmount = 0;
    QString F_VoucherType, F_VoucherNO;
    int F_No = 0;
    int PickMode = 0;
    // If the kind registers this field, the reader replaces it with the lots found under the
    // line's NO, or an empty value when there are none. Lines sharing a NO would therefore receive
    // the same lots.
    TRecBatchs Batchs;
    QString Memo;
    TReserved<5> Reserved;
    QString Promotioned;
    bool operator==(const RecXSD&) const = default;
};
struct AXSCKD {
    QString OldVoucherNO;
    RecXSDHZ XSDHZ;
    std::vector<RecXSD> XSDS;
    bool operator==(const AXSCKD&) const = default;
};
