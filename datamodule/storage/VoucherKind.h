#pragma once
// A document kind described once: its tables, columns, checks and reader details. The save
// protocol, DeleteVoucher and the readers run any kind from its description.

#include "datamodule/storage/SaveContext.h"
#include "datamodule/storage/VoucherColumns.h"
#include "foundation/common/StockRecords.h"
#include "foundation/common/VoucherType.h"

#include <functional>
#include <vector>

template <class Hdr>
using THeaderCheck = std::function<QString(TSaveContext&, const Hdr&)>;

// Checks line `i` of `lines`; returns the message of the failure, empty when it passes.
template <class Hdr, class Line>
using TLineCheck = std::function<QString(TSaveContext&, const Hdr&, const std::vector<Line>&, std::size_t i)>;

template <class Doc, class Hdr, class Line>
struct TVoucherKind {
    TVoucherType Type = vtNoType;
    QString HeaderTable;  // as named in statements (back-quoted where the name is reserved)
    QString LineTable;
    Hdr Doc::*Header = nullptr;
    std::vector<Line> Doc::*Lines = nullptr;
    QString Hdr::*VoucherNO = nullptr;
    // The reversed document's number of a reversal (stock-moving kinds); unset for the others.
    QString Hdr::*OffsetedVoucherNO = nullptr;
    QString Line::*LineVoucherNO = nullptr;
    int Line::*NO = nullptr;
    QString Line::*PartNumber = nullptr;
    double Line::*Quantity = nullptr;
    TColumns<Hdr> HeaderColumns;
    TColumns<Line> LineColumns;
    // A line text reading "null" is stored as NULL (every kind but the purchase order lines).
    bool bLineNullWord = true;
    bool bWarehouses = false;  // the writeable-warehouse list is fetched for the line checks
    // The lines' (warehouse, position) fields whose rows the line checks look at: fetched with
    // one query before the lines are checked.
    std::vector<std::pair<QString Line::*, QString Line::*>> Positions;
    std::vector<THeaderCheck<Hdr>> DepartmentChecks;  // inside the transaction, before the delete
    std::vector<THeaderCheck<Hdr>> PartnerChecks;     // after the delete, before the header insert
    std::function<void(TSaveContext&, const Doc&)> BeforeLines;
    std::vector<TLineCheck<Hdr, Line>> LineChecks;

    // Reader: a database error gives false instead of reaching the caller.
    bool bReaderSwallowsErrors = false;
    // Reader: lines whose goods no longer exist are left out (the transfer).
    bool bSkipLinesWithoutGoods = false;
    // Reader: names and descriptions of goods marked "encrypt" read "***" for operators
    // with the HideEncryptGoods restriction (the transfer).
    bool bMaskEncryptGoods = false;
    // Reader: the lots posting drew, under this name, for each line of an issued document.
    QString LotsVoucherName;
    TRecBatchs Line::*Batchs = nullptr;
    // Reader: what follows the stored columns of a line (the supplier's name).
    std::function<void(class TDMStorage&, Line&)> ReadLineExtras;
};

// A kind's identity: its type code, tables, where header and lines sit in the document
// record, and the number fields of header and lines.
template <class Doc, class Hdr, class Line>
TVoucherKind<Doc, Hdr, Line> MakeKind(TVoucherType type, const char* headerTable, const char* lineTable,
                                      Hdr Doc::*header, std::vector<Line> Doc::*lines, QString Hdr::*voucherNO,
                                      QString Line::*lineVoucherNO, int Line::*lineNO) {
    TVoucherKind<Doc, Hdr, Line> k;
    k.Type = type;
    k.HeaderTable = QString::fromLatin1(headerTable);
    k.LineTable = QString::fromLatin1(lineTable);
    k.Header = header;
    k.Lines = lines;
    k.VoucherNO = voucherNO;
    k.LineVoucherNO = lineVoucherNO;
    k.NO = lineNO;
    k.PartNumber = &Line::PartNumber;
    k.Quantity = &Line::Quantity;
    return k;
}

// The posting stamp, which only posting writes: read back, never inserted.
template <class Hdr>
void AddPostingStamp(TColumns<Hdr>& columns) {
    columns.push_back(Col<Hdr>("KAName", TValueRule::KeptText, &Hdr::KAName, TColumnUse::ReadOnly));
    columns.push_back(
        Col<Hdr>("KeepingAccountDate", TValueRule::KeptText, &Hdr::KeepingAccountDate, TColumnUse::ReadOnly));
}
