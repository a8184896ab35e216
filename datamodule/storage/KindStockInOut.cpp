// Stock-in and stock-out: goods received into and issued from warehouse positions. Both can
// run inside the caller's transaction (posting stores the documents it generates that way).

#include "datamodule/storage/SharedChecks.h"
#include "datamodule/storage/VoucherRead.h"
#include "datamodule/storage/VoucherSave.h"
#include "foundation/common/SqlText.h"

using R = TValueRule;
using U = TColumnUse;
using namespace checks;

namespace {

using TRKDKind = TVoucherKind<ARKD, RecRKDHZ, RecRKD>;
using TCKDKind = TVoucherKind<ACKD, RecCKDHZ, RecCKD>;

// Describes the stock-in, built once on first use and used by its save and read methods. A line
// carries its own lot number and production date as columns, so no Batchs pointer or lots name is
// set, in contrast to the stock-out below.
const TRKDKind& RKDKind() {
    static const TRKDKind kind = [] {
        using H = RecRKDHZ;
        using L = RecRKD;
        auto k = MakeKind(vtRKD, "rkdhz", "rkd", &ARKD::RKDHZ, &ARKD::RKDS, &H::VoucherNO, &L::VoucherNO, &L::NO);
        k.HeaderColumns = {
            Col<H>("VoucherNO", R::Text, &H::VoucherNO),          Col<H>("WarehouseInDate", R::Date, &H::WarehouseInDate),
            Col<H>("OperatDate", R::Date, &H::OperatDate),        Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity),
            Col<H>("TotalAmount", R::Amount, &H::TotalAmount),    Col<H>("SupplierNO", R::OptionalCode, &H::SupplierNO),
            Col<H>("StockerNO", R::OptionalCode, &H::StockerNO),  Col<H>("WayOfStock", R::Text, &H::WayOfStock),
            Col<H>("Operator", R::Text, &H::_Operator),           Col<H>("Memo", R::Text, &H::Memo),
            Col<H>("InvoiceDate", R::OptionalDate, &H::InvoiceDate), Col<H>("InvoiceType", R::Text, &H::InvoiceType),
            Col<H>("InvoiceNO", R::Text, &H::InvoiceNO),          Col<H>("InvoiceAmount", R::Amount, &H::InvoiceAmount),
            Col<H>("InvoiceMemo", R::Text, &H::InvoiceMemo),
            Col<H>("OffsetedVoucherNO", R::Text, &H::OffsetedVoucherNO),
        };
        // The member is also bound as an ordinary column above. This extra pointer gives the
        // shared code direct access to it without a search by column name, and NegativeQuantity
        // below receives the same member.
        k.OffsetedVoucherNO = &H::OffsetedVoucherNO;
        AddReserved(k.HeaderColumns, &H::Reserved);
        AddPostingStamp(k.HeaderColumns);

        // MO_VoucherNO and JA_VoucherNO are optional references, each paired with a line number of
        // its own. Keep number and line together when changing either, as the voucher number alone
        // does not single out a line.
        k.LineColumns = {
            Col<L>("VoucherNO", R::Text, &L::VoucherNO),           Col<L>("NO", &L::NO),
            Col<L>("MO_VoucherNO", R::OptionalCode, &L::MO_VoucherNo), Col<L>("MO_NO", &L::MO_NO),
            Col<L>("JA_VoucherNO", R::OptionalCode, &L::JA_VoucherNo), Col<L>("JA_NO", &L::JA_NO),
            Col<L>("PartNumber", R::Text, &L::PartNumber),         Col<L>("UnitPrice", R::Price, &L::UnitPrice),
            Col<L>("Quantity", R::Qty, &L::Quantity),              Col<L>("Amount", R::Amount, &L::Amount),
            Col<L>("RemainingQuantity", R::Qty, &L::RemainingQuantity),
            Col<L>("WarehouseCode", R::Text, &L::WarehouseCode),   Col<L>("PositionCode", R::Text, &L::PositionCode),
            Col<L>("lotNO", R::Text, &L::LotNo),                   Col<L>("ProductionDate", R::OptionalDate, &L::ProductionDate),
            Col<L>("Memo", R::Text, &L::Memo),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        // These three are ReadOnly, but RemainingQuantity above is not. The pushes must stay below
        // the assignment to LineColumns, which replaces everything in the list.
        k.LineColumns.push_back(Col<L>("QuantityOut", R::Qty, &L::QuantityOut, U::ReadOnly));
        k.LineColumns.push_back(Col<L>("RemainingUnitPrice", R::Price, &L::RemainingUnitPrice, U::ReadOnly));
        k.LineColumns.push_back(Col<L>("RemainingAmount", R::Amount, &L::RemainingAmount, U::ReadOnly));

        k.bWarehouses = true;
        k.bReaderSwallowsErrors = true;
        k.DepartmentChecks = {EmployeeDepartmentWriteable(&H::StockerNO)};
        // The header has no department column, so StockerNO supplies the department for the check
        // above and is tested here for a blocked employee.
        k.PartnerChecks = {SupplierValid(&H::SupplierNO), StaffNotBlocked(&H::StockerNO)};
        const TLineKeys<L> keys{&L::NO, &L::PartNumber, &L::Quantity};
        k.LineChecks = WarehouseChecks<H>(keys, &L::WarehouseCode, &L::PositionCode);
        k.Positions = {{&L::WarehouseCode, &L::PositionCode}};
        Append(k.LineChecks, GoodsChecks<H>(keys));
        // The null pointer is cast so that template deduction has a member type to work with.
        // AmountMatches takes only a price and an amount, as these lines have no discount column.
        // QuantityNotZero is not added here, though the stock-out adds it.
        Append(k.LineChecks,
               {SameSupplier<H>(keys, &H::SupplierNO, static_cast<QString L::*>(nullptr)),
                NegativeQuantity<H>(keys, "duetofifo", &H::OffsetedVoucherNO, &L::WarehouseCode, &L::PositionCode, false),
                LotNotRepeated<H>(keys, &L::LotNo, &L::WarehouseCode, &L::PositionCode),
                AmountMatches<H>(keys, &L::UnitPrice, &L::Amount)});
        return k;
    }();
    return kind;
}

// A stock-out line serving an out request: the request must be the drawer's department's.
TLineCheck<RecCKDHZ, RecCKD> RequestOfSameDepartment() {
    // Returns a check that gives an empty string when the line passes and a message when it fails.
    // A line without a request number passes at once. Otherwise the department of the request must
    // equal ctx.HeaderDept, which has to be filled before the line checks run. With header
    // department D1, a request from D1 passes and one from D2 is refused.
    return [](TSaveContext& ctx, const RecCKDHZ&, const std::vector<RecCKD>& ls, std::size_t i) {
        const RecCKD& l = ls[i];
        if (l.OR_VoucherNo.isEmpty())
            return QString();
        // Runs one query for each line that refers to a request, so ten such lines mean ten
        // queries even if they all name the same request. The number is escaped because it is
        // placed between quotes in the SQL text.
        tarvik::mysql::TMyQuery q(ctx.dm.Connection());
        q.Open(QStringLiteral("select OutReqDept from outreqhz where voucherno=\"%1\"").arg(EscapeSQLStr(l.OR_VoucherNo)));
        // A request that is not found counts as having an empty department. It is then refused,
        // unless the header department is empty as well, since the two strings would compare
        // equal.
        const QString reqDept = q.RecordCount() > 0 ? q.Value(0, 0).AsString() : QString();
        if (reqDept == ctx.HeaderDept)
            return QString();
        // Uses the line's own number, not the index i, so the message points to the line as it is
        // numbered in the document. The department appears both as code and as name.
        return MsgFormatted("reqdeptinvalid", {QString::number(l.No), reqDept, ctx.lookups.DepartmentName(reqDept)});
    };
}

// Describes the stock-out. Beyond the usual warehouse and goods rules it ties a line to an out
// request through OR_VoucherNo and OR_No, and it keeps lots in Batchs rather than in a line
// column. The department of the drawer matters twice: it is checked itself, and the requests
// served must belong to the header's department.
const TCKDKind& CKDKind() {
    static const TCKDKind kind = [] {
        using H = RecCKDHZ;
        using L = RecCKD;
        auto k = MakeKind(vtCKD, "ckdhz", "ckd", &ACKD::CKDHZ, &ACKD::CKDS, &H::VoucherNO, &L::VoucherNO, &L::No);
        k.HeaderColumns = {
            Col<H>("VoucherNO", R::Text, &H::VoucherNO),         Col<H>("WarehouseOutDate", R::Date, &H::WarehouseOutDate),
            Col<H>("OperatDate", R::Date, &H::OperatDate),       Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity),
            Col<H>("TotalAmount", R::Amount, &H::TotalAmount),   Col<H>("ArrivalsAddr", R::Text, &H::ArrivalsAddr),
            Col<H>("InvoiceDate", R::OptionalDate, &H::InvoiceDate), Col<H>("InvoiceType", R::Text, &H::InvoiceType),
            Col<H>("InvoiceNO", R::Text, &H::InvoiceNO),         Col<H>("InvoiceAmount", R::Amount, &H::InvoiceAmount),
            Col<H>("InvoiceMemo", R::Text, &H::InvoiceMemo),     Col<H>("CustomerNO", R::OptionalCode, &H::CustomerNO),
            Col<H>("DrawerNO", R::OptionalCode, &H::DrawerNO),   Col<H>("WayOfWarehouseOut", R::Text, &H::WayOfWarehouseOut),
            Col<H>("Operator", R::Text, &H::_Operator),          Col<H>("Memo", R::Text, &H::Memo),
            Col<H>("OffsetedVoucherNO", R::Text, &H::OffsetedVoucherNO),
        };
        k.OffsetedVoucherNO = &H::OffsetedVoucherNO;
        AddReserved(k.HeaderColumns, &H::Reserved);
        AddPostingStamp(k.HeaderColumns);

        // OR_VoucherNo uses OptionalCode because a line need not serve a request;
        // RequestOfSameDepartment skips the line when it is empty.
        k.LineColumns = {
            Col<L>("VoucherNO", R::Text, &L::VoucherNO),         Col<L>("NO", &L::No),
            Col<L>("OR_VoucherNo", R::OptionalCode, &L::OR_VoucherNo), Col<L>("OR_No", &L::OR_NO),
            Col<L>("PartNumber", R::Text, &L::PartNumber),       Col<L>("UnitPrice", R::Price, &L::UnitPrice),
            Col<L>("Quantity", R::Qty, &L::Quantity),            Col<L>("Amount", R::Amount, &L::Amount),
            Col<L>("RemainingQuantity", R::Qty, &L::RemainingQuantity),
            Col<L>("MOVoucherNO", R::OptionalCode, &L::MOVoucherNO),
            Col<L>("WarehouseCode", R::Text, &L::WarehouseCode), Col<L>("PositionCode", R::Text, &L::PositionCode),
            Col<L>("Memo", R::Text, &L::Memo),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        // The five columns pushed here are ReadOnly, so they differ from the list above in use,
        // not just in position. F_NO needs no value rule, like the other line numbers.
        k.LineColumns.push_back(Col<L>("RemainingUnitPrice", R::Price, &L::RemainingUnitPrice, U::ReadOnly));
        k.LineColumns.push_back(Col<L>("RemainingAmount", R::Amount, &L::RemainingAmount, U::ReadOnly));
        k.LineColumns.push_back(Col<L>("F_VoucherNO", R::Text, &L::F_VoucherNO, U::ReadOnly));
        k.LineColumns.push_back(Col<L>("F_NO", &L::F_NO, U::ReadOnly));
        k.LineColumns.push_back(Col<L>("F_VoucherType", R::Text, &L::F_VoucherType, U::ReadOnly));

        k.bWarehouses = true;
        k.bReaderSwallowsErrors = true;
        // No department column exists in this header, so the employee in DrawerNO leads to it.
        k.DepartmentChecks = {EmployeeDepartmentWriteable(&H::DrawerNO)};
        k.PartnerChecks = {CustomerValid(&H::CustomerNO), StaffNotBlocked(&H::DrawerNO)};
        const TLineKeys<L> keys{&L::No, &L::PartNumber, &L::Quantity};
        // Must remain an assignment at the head of the sequence; the two Append calls add to what
        // it creates.
        k.LineChecks = WarehouseChecks<H>(keys, &L::WarehouseCode, &L::PositionCode);
        k.Positions = {{&L::WarehouseCode, &L::PositionCode}};
        Append(k.LineChecks, GoodsChecks<H>(keys));
        // RequestOfSameDepartment takes no arguments because it is written for this header and
        // line type alone, while its neighbours are general and are told which members to look at.
        Append(k.LineChecks,
               {QuantityNotZero<H>(keys), RequestOfSameDepartment(),
                NegativeQuantity<H>(keys, "duetofifock", &H::OffsetedVoucherNO, &L::WarehouseCode, &L::PositionCode,
                                    false)});
        // Out names the lots of this document, and the pointer leads to them on the line record.
        // Set both or neither when adding a kind.
        k.LotsVoucherName = QStringLiteral("Out");
        k.Batchs = &L::Batchs;
        return k;
    }();
    return kind;
}

} // namespace

bool TDMStorage::SaveRKD(const ARKD& AARKD, bool bFailIfExists, QString& ErrorMessage, bool bTransactionOutSide) {
    // Passes the caller's transaction flag through, so that documents generated during posting can
    // be stored within the transaction already open there.
    return SaveVoucher(*this, RKDKind(), AARKD, bFailIfExists, ErrorMessage, bTransactionOutSide);
}
bool TDMStorage::GetARKD(const QString& AVoucherNO, ARKD& AARKD) { return ReadVoucher(*this, RKDKind(), AVoucherNO, AARKD); }
bool TDMStorage::GetARKD(quint32 RecordNO, ARKD& AARKD) { return ReadVoucherAt(*this, RKDKind(), RecordNO, AARKD); }

bool TDMStorage::SaveCKD(const ACKD& AACKD, bool bFailIfExists, QString& ErrorMessage, bool bTransactionOutSide) {
    // Same arrangement as for the stock-in. A caller that passes true must end the transaction
    // itself, and should look at the result before it commits.
    return SaveVoucher(*this, CKDKind(), AACKD, bFailIfExists, ErrorMessage, bTransactionOutSide);
}
bool TDMStorage::GetACKD(const QString& AVoucherNO, ACKD& AACKD) { return ReadVoucher(*this, CKDKind(), AVoucherNO, AACKD); }
bool TDMStorage::GetACKD(quint32 RecordNO, ACKD& AACKD) { return ReadVoucherAt(*this, CKDKind(), RecordNO, AACKD); }
