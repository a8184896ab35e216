// Out request (a department asks for goods, later served by stock-outs) and transfer (goods
// moved from a source position to a target position).

#include "datamodule/storage/SharedChecks.h"
#include "datamodule/storage/VoucherRead.h"
#include "datamodule/storage/VoucherSave.h"

using R = TValueRule;
using U = TColumnUse;
using namespace checks;

namespace {

using TCKSQDKind = TVoucherKind<ACKSQD, RecOutReqHZ, RecOutReq>;
using TDHDKind = TVoucherKind<ADHD, RecDHDHZ, RecDHD>;

// Describes the out request, built once on first use and shared by the save and read methods
// below. Its lines have no warehouse or position columns, so neither bWarehouses nor Positions is
// set and the line checks begin with the goods checks. The header table and its OutReqDept column
// are also named in the SQL text of the stock-out's RequestOfSameDepartment, so renaming either
// here means changing that query too.
const TCKSQDKind& CKSQDKind() {
    static const TCKSQDKind kind = [] {
        using H = RecOutReqHZ;
        using L = RecOutReq;
        auto k = MakeKind(vtCKSQD, "outreqhz", "outreq", &ACKSQD::CKSQDHZ, &ACKSQD::CKSQDS, &H::VoucherNo, &L::VoucherNo, &L::No);
        k.HeaderColumns = {
            Col<H>("VoucherNO", R::Text, &H::VoucherNo),          Col<H>("OutReqDate", R::Date, &H::OutReqDate),
            Col<H>("OutReqDept", R::OptionalCode, &H::OutReqDept), Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity),
            Col<H>("TotalAmount", R::Amount, &H::TotalAmount),
            Col<H>("TotalRemainingQty", R::Qty, &H::TotalRemainingQty), Col<H>("TotalOutQty", R::Qty, &H::TotalOutQty),
            Col<H>("CustomerNO", R::OptionalCode, &H::CustomerNO), Col<H>("Operator", R::Text, &H::_Operator),
            Col<H>("OperatDate", R::Date, &H::OperatDate),        Col<H>("Memo", R::Text, &H::Memo),
            Col<H>("lockQOH", &H::lockQOH),
        };
        AddReserved(k.HeaderColumns, &H::Reserved);
        // Marked ReadOnly, unlike the columns in the list above, which keep the default use. It is
        // pushed after the assignment because assigning the list would discard it.
        k.HeaderColumns.push_back(Col<H>("offset", &H::offset, U::ReadOnly));
        AddPostingStamp(k.HeaderColumns);
        k.LineColumns = {
            Col<L>("VoucherNo", R::Text, &L::VoucherNo),      Col<L>("No", &L::No),
            Col<L>("PartNumber", R::Text, &L::PartNumber),    Col<L>("UnitPrice", R::Price, &L::UnitPrice),
            Col<L>("Quantity", R::Qty, &L::Quantity),         Col<L>("Amount", R::Amount, &L::Amount),
            Col<L>("OutQuantity", R::Qty, &L::OutQuantity),   Col<L>("RemainingQuantity", R::Qty, &L::RemainingQuantity),
            Col<L>("TimeLimit", R::OptionalDate, &L::TimeLimit), Col<L>("MOVoucherNO", R::OptionalCode, &L::MOVoucherNO),
            Col<L>("Memo", R::Text, &L::Memo),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        // The header names the department itself, so it is checked directly. The transfer below
        // has no department column and goes through an employee instead.
        k.DepartmentChecks = {DepartmentWriteable(&H::OutReqDept)};
        k.PartnerChecks = {CustomerValid(&H::CustomerNO)};
        // These must be the same number, part and quantity members that the columns above bind;
        // this line type spells its number No, while the transfer's spells it NO.
        const TLineKeys<L> keys{&L::No, &L::PartNumber, &L::Quantity};
        k.LineChecks = GoodsChecks<H>(keys);
        k.LineChecks.push_back(QuantityNotZero<H>(keys));
        return k;
    }();
    return kind;
}

// Describes the transfer. What sets it apart from the other stock documents is that each line
// carries two warehouse and position pairs, source and target, so the checks and the Positions
// list have to cover both sides. A new rule about places usually needs one entry per side.
const TDHDKind& DHDKind() {
    static const TDHDKind kind = [] {
        using H = RecDHDHZ;
        using L = RecDHD;
        auto k = MakeKind(vtDHD, "dhdhz", "dhd", &ADHD::DHDHZ, &ADHD::DHDS, &H::VoucherNO, &L::VoucherNO, &L::NO);
        k.HeaderColumns = {
            Col<H>("VoucherNO", R::Text, &H::VoucherNO),          Col<H>("TransferDate", R::Date, &H::TransferDate),
            Col<H>("OperatDate", R::Date, &H::OperatDate),        Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity),
            Col<H>("TotalAmount", R::Amount, &H::TotalAmount),
            Col<H>("TransferistNO", R::OptionalCode, &H::TransferistNO),
            Col<H>("WayOfTransfer", R::Text, &H::WayOfTransfer),  Col<H>("Operator", R::Text, &H::_Operator),
            Col<H>("Memo", R::Text, &H::Memo),                    Col<H>("OffsetedVoucherNO", R::Text, &H::OffsetedVoucherNO),
        };
        k.OffsetedVoucherNO = &H::OffsetedVoucherNO;
        AddReserved(k.HeaderColumns, &H::Reserved);
        AddPostingStamp(k.HeaderColumns);
        k.LineColumns = {
            Col<L>("VoucherNO", R::Text, &L::VoucherNO),           Col<L>("NO", &L::NO),
            Col<L>("PartNumber", R::Text, &L::PartNumber),         Col<L>("UnitPrice", R::Price, &L::UnitPrice),
            Col<L>("Quantity", R::Qty, &L::Quantity),              Col<L>("Amount", R::Amount, &L::Amount),
            Col<L>("SourceRemainingQuantity", R::Qty, &L::SourceRemainingQuantity),
            Col<L>("SourceWarehouse", R::Text, &L::SourceWarehouse), Col<L>("TargetWarehouse", R::Text, &L::TargetWarehouse),
            Col<L>("SourcePosition", R::Text, &L::SourcePosition), Col<L>("TargetPosition", R::Text, &L::TargetPosition),
            Col<L>("Memo", R::Text, &L::Memo),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        // The loop needs all five pairs to have one type. The names differ in length, but
        // std::pair deduces const char* for each, and the five members must share one value type.
        // A field of another type cannot join this list and needs its own push_back.
        for (auto [name, field] : {std::pair{"SourceRemainingUnitPrice", &L::SourceRemainingUnitPrice},
                                   std::pair{"SourceRemainingAmount", &L::SourceRemainingAmount},
                                   std::pair{"TargetRemainingQuantity", &L::TargetRemainingQuantity},
                                   std::pair{"TargetRemainingUnitPrice", &L::TargetRemainingUnitPrice},
                                   std::pair{"TargetRemainingAmount", &L::TargetRemainingAmount}})
            k.LineColumns.push_back(Col<L>(name, R::Amount, field, U::ReadOnly));

        k.bWarehouses = true;
        // These three switches are not set for the out request above, which keeps what MakeKind
        // gives. They steer the shared save and read code, so copying this block to another kind
        // changes its behaviour without any other edit.
        k.bReaderSwallowsErrors = true;
        k.bSkipLinesWithoutGoods = true;
        k.bMaskEncryptGoods = true;
        k.DepartmentChecks = {EmployeeDepartmentWriteable(&H::TransferistNO)};
        k.PartnerChecks = {StaffNotBlocked(&H::TransferistNO)};
        const TLineKeys<L> keys{&L::NO, &L::PartNumber, &L::Quantity};
        // Spelled out rather than taken from WarehouseChecks, because that call accepts a single
        // warehouse and position pair. The tests for empty codes are listed ahead of
        // PositionExists, whose lookup needs both codes. Source and target share the same message
        // keys.
        k.LineChecks = {CodeNotEmpty<H>(keys, &L::SourceWarehouse, "WarehouseCodeEmpty"),
                        CodeNotEmpty<H>(keys, &L::TargetWarehouse, "WarehouseCodeEmpty"),
                        CodeNotEmpty<H>(keys, &L::SourcePosition, "PositionCodeEmpty"),
                        CodeNotEmpty<H>(keys, &L::TargetPosition, "PositionCodeEmpty"),
                        PositionExists<H>(keys, &L::SourceWarehouse, &L::SourcePosition),
                        PositionExists<H>(keys, &L::TargetWarehouse, &L::TargetPosition),
                        WarehouseWriteable<H, L>(&L::SourceWarehouse),  // moving in needs no write right
                        WarehouseNotBlocked<H, L>(&L::SourceWarehouse),
                        PositionNotBlocked<H, L>(&L::SourceWarehouse, &L::SourcePosition),
                        WarehouseNotBlocked<H, L>(&L::TargetWarehouse),
                        PositionNotBlocked<H, L>(&L::TargetWarehouse, &L::TargetPosition)};
        // Two pairs per line: goods that move from W1/P1 to W2/P2 touch both places, so leaving
        // out the second pair would hide the target from code that walks this list.
        k.Positions = {{&L::SourceWarehouse, &L::SourcePosition}, {&L::TargetWarehouse, &L::TargetPosition}};
        Append(k.LineChecks, GoodsChecks<H>(keys));
        // Only the source pair is handed over here, the side the goods leave. The final true
        // differs from the false that the receipt, the delivery, the stock-in and the stock-out
        // pass to the same check.
        Append(k.LineChecks, {QuantityNotZero<H>(keys),
                              NegativeQuantity<H>(keys, "duetofifock", &H::OffsetedVoucherNO, &L::SourceWarehouse,
                                                  &L::SourcePosition, true)});
        // Batchs is a member of the line record that no line column above holds, so the shared
        // code can reach it only through this pointer. The name Move goes with it, as Sale does
        // for deliveries and Out for stock-outs.
        k.LotsVoucherName = QStringLiteral("Move");
        k.Batchs = &L::Batchs;
        return k;
    }();
    return kind;
}

} // namespace

bool TDMStorage::SaveCKSQD(const ACKSQD& AACKSQD, bool bFailIfExists, QString& ErrorMessage) {
    return SaveVoucher(*this, CKSQDKind(), AACKSQD, bFailIfExists, ErrorMessage, false);
}
bool TDMStorage::GetACKSQD(const QString& AVoucherNO, ACKSQD& AACKSQD) {
    return ReadVoucher(*this, CKSQDKind(), AVoucherNO, AACKSQD);
}
bool TDMStorage::GetACKSQD(quint32 RecordNO, ACKSQD& AACKSQD) {
    return ReadVoucherAt(*this, CKSQDKind(), RecordNO, AACKSQD);
}
bool TDMStorage::SaveDHD(const ADHD& AADHD, bool bFailIfExists, QString& ErrorMessage) {
    // Both save methods in this file pass false for the outside transaction, so their callers
    // cannot place them in a transaction of their own through this interface.
    return SaveVoucher(*this, DHDKind(), AADHD, bFailIfExists, ErrorMessage, false);
}
bool TDMStorage::GetADHD(const QString& AVoucherNO, ADHD& AADHD) { return ReadVoucher(*this, DHDKind(), AVoucherNO, AADHD); }
bool TDMStorage::GetADHD(quint32 RecordNO, ADHD& AADHD) { return ReadVoucherAt(*this, DHDKind(), RecordNO, AADHD); }
