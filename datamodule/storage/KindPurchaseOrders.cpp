// Purchase requisition (what is to be bought; no prices) and purchase order. The order's
// lines are written without the "null" conversion: a line text reading NULL stays text.

#include "datamodule/storage/SharedChecks.h"
#include "datamodule/storage/VoucherRead.h"
#include "datamodule/storage/VoucherSave.h"

using R = TValueRule;
using U = TColumnUse;
using namespace checks;

namespace {

using TCGSQDKind = TVoucherKind<ACGSQD, RecPRHZ, RecPR>;
using TCGDHDKind = TVoucherKind<ACGDHD, RecPURCHASEORDERHZ, RecPURCHASEORDER>;

// Describes the requisition once and returns the same object on later calls. The static is shared
// by whichever TDMStorage asks for it, so nothing in it may hold on to a particular storage
// object.
const TCGSQDKind& CGSQDKind() {
    static const TCGSQDKind kind = [] {
        using H = RecPRHZ;
        using L = RecPR;
        auto k = MakeKind(vtCGSQD, "prhz", "pr", &ACGSQD::CGSQDHZ, &ACGSQD::CGSQDS, &H::VoucherNo, &L::VoucherNo, &L::No);
        // The header carries a total quantity but no amounts, and has no department column of its
        // own; the department check below therefore starts from Applicant.
        k.HeaderColumns = {
            Col<H>("VoucherNO", R::Text, &H::VoucherNo),       Col<H>("PRDate", R::Date, &H::PRDate),
            Col<H>("Applicant", R::OptionalCode, &H::Applicant), Col<H>("PrType", R::OptionalCode, &H::PrType),
            Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity), Col<H>("Operator", R::Text, &H::_Operator),
            Col<H>("OperatDate", R::Date, &H::OperatDate),     Col<H>("Memo", R::Text, &H::Memo),
        };
        // Appends to the list assigned above; placed before that assignment, its columns would be
        // overwritten.
        AddReserved(k.HeaderColumns, &H::Reserved);
        k.HeaderColumns.push_back(Col<H>("offset", &H::offset, U::ReadOnly));
        AddPostingStamp(k.HeaderColumns);
        k.LineColumns = {
            Col<L>("VoucherNo", R::Text, &L::VoucherNo),          Col<L>("No", &L::No),
            Col<L>("PartNumber", R::Text, &L::PartNumber),        Col<L>("Quantity", R::Qty, &L::Quantity),
            Col<L>("InCharge", R::OptionalCode, &L::InCharge),    Col<L>("TimeLimit", R::OptionalDate, &L::TimeLimit),
            Col<L>("SupplierNO", R::OptionalCode, &L::SupplierNO), Col<L>("Memo", R::Text, &L::Memo),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        // Goes through the applicant to reach a department, since the requisition names none
        // directly.
        k.DepartmentChecks = {EmployeeDepartmentWriteable(&H::Applicant)};
        // The applicant is used twice: above for the department, here for being blocked.
        k.PartnerChecks = {StaffNotBlocked(&H::Applicant)};
        const TLineKeys<L> keys{&L::No, &L::PartNumber, &L::Quantity};
        k.LineChecks = GoodsChecks<H>(keys);
        // Appended after the goods checks have been assigned, because that assignment replaces the
        // list.
        k.LineChecks.push_back(QuantityNotZero<H>(keys));
        // SupplierName is not among the line columns, so it is looked up from the supplier code.
        // SupplierNO must already be filled when this runs. The storage arrives as a parameter
        // instead of being captured, which keeps the shared description independent of it.
        k.ReadLineExtras = [](TDMStorage& st, L& l) { l.SupplierName = st.Lookups().SupplierName(l.SupplierNO); };
        return k;
    }();
    return kind;
}

// Describes the purchase order, adding to the requisition's pattern currency, tax and discount
// figures, received and remaining quantities, and a supplier in the header instead of one per
// line.
const TCGDHDKind& CGDHDKind() {
    static const TCGDHDKind kind = [] {
        using H = RecPURCHASEORDERHZ;
        using L = RecPURCHASEORDER;
        auto k = MakeKind(vtCGDHD, "purchaseorderhz", "purchaseorder", &ACGDHD::CGDHDHZ, &ACGDHD::CGDHDS, &H::VoucherNo, &L::VoucherNo, &L::No);
        // ExchangeRate has a value rule of its own, apart from those for quantities and amounts.
        k.HeaderColumns = {
            Col<H>("VoucherNO", R::Text, &H::VoucherNo),          Col<H>("ContractNo", R::Text, &H::ContractNo),
            Col<H>("PODate", R::Date, &H::PODate),                Col<H>("ArrivalsDate", R::Date, &H::ArrivalsDate),
            Col<H>("PODepartment", R::OptionalCode, &H::PODepartment),
            Col<H>("SupplierNo", R::OptionalCode, &H::SupplierNo), Col<H>("POType", R::Text, &H::POType),
            Col<H>("DispatchType", R::Text, &H::DispatchType),    Col<H>("ArrivalsAddr", R::Text, &H::ArrivalsAddr),
            Col<H>("PayType", R::Text, &H::PayType),              Col<H>("REPS", R::OptionalCode, &H::REPS),
            Col<H>("Currency", R::Text, &H::Currency),            Col<H>("ExchangeRate", R::ExchangeRate, &H::ExchangeRate),
            Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity),   Col<H>("TotalDA", R::Amount, &H::TotalDA),
            Col<H>("NoTaxTotalAmount", R::Amount, &H::NoTaxTotalAmount),
            Col<H>("TotalTax", R::Amount, &H::TotalTax),          Col<H>("TotalAmount", R::Amount, &H::TotalAmount),
            Col<H>("TotalRemainingQty", R::Qty, &H::TotalRemainingQty), Col<H>("TotalInQty", R::Qty, &H::TotalInQty),
            Col<H>("Operator", R::Text, &H::_Operator),           Col<H>("OperatDate", R::Date, &H::OperatDate),
            Col<H>("Memo", R::Text, &H::Memo),
        };
        AddReserved(k.HeaderColumns, &H::Reserved);
        k.HeaderColumns.push_back(Col<H>("offset", &H::offset, U::ReadOnly));
        AddPostingStamp(k.HeaderColumns);
        // Unit prices, amounts, tax rate and discount rate have separate rules; a new figure needs
        // the rule of its own sort. "PartNumber", "InQuantity" and "RemainingQuantity" are also
        // looked up by name in ReadRemain.
        k.LineColumns = {
            Col<L>("VoucherNo", R::Text, &L::VoucherNo),          Col<L>("No", &L::No),
            Col<L>("PartNumber", R::Text, &L::PartNumber),        Col<L>("TaxRate", R::TaxRate, &L::TaxRate),
            Col<L>("Quantity", R::Qty, &L::Quantity),             Col<L>("FCNoTaxCostPrice", R::Price, &L::FCNoTaxCostPrice),
            Col<L>("TaxCostPrice", R::Price, &L::TaxCostPrice),   Col<L>("NoTaxCostPrice", R::Price, &L::NoTaxCostPrice),
            Col<L>("DR", R::DiscountRate, &L::DR),                Col<L>("DA", R::Amount, &L::DA),
            Col<L>("NoTaxAmount", R::Amount, &L::NoTaxAmount),    Col<L>("Tax", R::Amount, &L::Tax),
            Col<L>("ActualAmount", R::Amount, &L::ActualAmount),  Col<L>("InQuantity", R::Qty, &L::InQuantity),
            Col<L>("RemainingQuantity", R::Qty, &L::RemainingQuantity), Col<L>("Memo", R::Text, &L::Memo),
            Col<L>("DRDesc", R::Text, &L::DRDesc),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        // Stands behind the reserved columns because it is pushed after AddReserved.
        k.LineColumns.push_back(Col<L>("Promotioned", R::Text, &L::Promotioned));
        // Applies to this kind alone; the requisition keeps the value MakeKind gives it.
        k.bLineNullWord = false;
        // Two checks apply: one on the order's own department, the other by way of the employee in
        // REPS.
        k.DepartmentChecks = {DepartmentWriteable(&H::PODepartment), EmployeeDepartmentWriteable(&H::REPS)};
        // Covers both parties named in the header, the supplier and the employee in REPS.
        k.PartnerChecks = {SupplierValid(&H::SupplierNo), StaffNotBlocked(&H::REPS)};
        const TLineKeys<L> keys{&L::No, &L::PartNumber, &L::Quantity};
        k.LineChecks = GoodsChecks<H>(keys);
        // SameSupplier compares through the line's SupplierNo, which is not in the line columns
        // above: the caller has to fill it before saving, as reading by these columns does not.
        // NetAmountMatches gets the quantity through keys and the price, DA and amount through the
        // pointers given here.
        Append(k.LineChecks, {QuantityNotZero<H>(keys), SameSupplier<H>(keys, &H::SupplierNo, &L::SupplierNo),
                              NetAmountMatches<H>(keys, &L::TaxCostPrice, &L::DA, &L::ActualAmount)});
        return k;
    }();
    return kind;
}

} // namespace

// Passes a fixed false as the last argument, where SaveCGDHD leaves that choice to its caller.
bool TDMStorage::SaveCGSQD(const ACGSQD& AACGSQD, bool bFailIfExists, QString& ErrorMessage) {
    return SaveVoucher(*this, CGSQDKind(), AACGSQD, bFailIfExists, ErrorMessage, false);
}
bool TDMStorage::GetACGSQD(const QString& AVoucherNO, ACGSQD& AACGSQD) {
    return ReadVoucher(*this, CGSQDKind(), AVoucherNO, AACGSQD);
}
// Takes a record number, not a voucher number; the integer type alone selects this overload.
bool TDMStorage::GetACGSQD(quint32 RecordNO, ACGSQD& AACGSQD) {
    return ReadVoucherAt(*this, CGSQDKind(), RecordNO, AACGSQD);
}
// The one save here that forwards bTransactionOutSide, so a caller that handles the transaction
// itself can say so.
bool TDMStorage::SaveCGDHD(const ACGDHD& AACGDHD, bool bFailIfExists, QString& ErrorMessage, bool bTransactionOutSide) {
    return SaveVoucher(*this, CGDHDKind(), AACGDHD, bFailIfExists, ErrorMessage, bTransactionOutSide);
}
bool TDMStorage::GetACGDHD(const QString& AVoucherNO, ACGDHD& AACGDHD) {
    return ReadVoucher(*this, CGDHDKind(), AVoucherNO, AACGDHD);
}
bool TDMStorage::GetACGDHD(quint32 RecordNO, ACGDHD& AACGDHD) {
    return ReadVoucherAt(*this, CGDHDKind(), RecordNO, AACGDHD);
}
// Fills a header record alone, for callers that do not need the lines. It uses the same
// description as the full read, and the type of the output argument selects it.
bool TDMStorage::GetACGDHD(const QString& AVoucherNO, RecPURCHASEORDERHZ& ARecPURCHASEORDERHZ) {
    return storage_detail::ReadHeader(*this, CGDHDKind(), AVoucherNO, ARecPURCHASEORDERHZ);
}
