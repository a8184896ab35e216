// Purchase receipt: goods received from a supplier into warehouse positions, with prices,
// tax and discount per line, lots, and optional references to the supplier's purchase orders.

#include "datamodule/storage/SharedChecks.h"
#include "datamodule/storage/VoucherRead.h"
#include "datamodule/storage/VoucherSave.h"

using R = TValueRule;
using U = TColumnUse;
using namespace checks;

namespace {

using TCGRKDKind = TVoucherKind<ACGRKD, RecPUR_INHZ, RecPUR_IN>;

// Builds the description of the purchase receipt on the first call, by running the lambda on the
// spot, and returns the same object on later calls. Initialisation of a local static is
// thread-safe, so two simultaneous first callers cannot build it twice; if the build throws, the
// next call tries again. The save and read methods at the end of the file pass this one
// description on, so a change to a column here touches writing as well as reading.
const TCGRKDKind& CGRKDKind() {
    static const TCGRKDKind kind = [] {
        using H = RecPUR_INHZ;
        using L = RecPUR_IN;
        // The last three members are the voucher number in the header, the voucher number in the
        // line and the line number. The two record types spell the number differently, VoucherNo
        // and VoucherNO, so take care when copying this call.
        auto k = MakeKind(vtCGRKD, "pur_inhz", "pur_in", &ACGRKD::CGRKDHZ, &ACGRKD::CGRKDS, &H::VoucherNo, &L::VoucherNO, &L::NO);
        // Each entry ties a database column, given as text, to a record member. The compiler
        // rejects a wrong member but not a wrong column name, which only shows once the SQL runs.
        k.HeaderColumns = {
            Col<H>("VoucherNo", R::Text, &H::VoucherNo),
            Col<H>("PODepartment", R::OptionalCode, &H::PODepartment),
            Col<H>("SupplierNo", R::OptionalCode, &H::SupplierNo), Col<H>("POType", R::Text, &H::POType),
            Col<H>("REPS", R::OptionalCode, &H::REPS),             Col<H>("Currency", R::Text, &H::Currency),
            Col<H>("ExchangeRate", R::ExchangeRate, &H::ExchangeRate),
            Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity),    Col<H>("TotalDA", R::Amount, &H::TotalDA),
            Col<H>("NoTaxTotalAmount", R::Amount, &H::NoTaxTotalAmount),
            Col<H>("TotalTax", R::Amount, &H::TotalTax),           Col<H>("TotalAmount", R::Amount, &H::TotalAmount),
            Col<H>("InvoiceDate", R::OptionalDate, &H::InvoiceDate), Col<H>("InvoiceType", R::Text, &H::InvoiceType),
            Col<H>("InvoiceNO", R::Text, &H::InvoiceNO),           Col<H>("InvoiceAmount", R::Amount, &H::InvoiceAmount),
            Col<H>("InvoiceMemo", R::Text, &H::InvoiceMemo),
            Col<H>("WarehouseInDate", R::Date, &H::WarehouseInDate), Col<H>("Operator", R::Text, &H::_Operator),
            Col<H>("OperatDate", R::Date, &H::OperatDate),         Col<H>("Memo", R::Text, &H::Memo),
            Col<H>("OffsetedVoucherNO", R::Text, &H::OffsetedVoucherNO),
        };
        k.OffsetedVoucherNO = &H::OffsetedVoucherNO;
        // Has to follow the assignment above, which replaces the whole list and would drop columns
        // added earlier.
        AddReserved(k.HeaderColumns, &H::Reserved);
        AddPostingStamp(k.HeaderColumns);

        k.LineColumns = {
            Col<L>("VoucherNo", R::Text, &L::VoucherNO),           Col<L>("No", &L::NO),
            Col<L>("PO_VoucherNO", R::OptionalCode, &L::PO_VoucherNo), Col<L>("PO_NO", &L::PO_NO),
            Col<L>("PartNumber", R::Text, &L::PartNumber),         Col<L>("TaxRate", R::TaxRate, &L::TaxRate),
            Col<L>("Quantity", R::Qty, &L::Quantity),              Col<L>("FCNoTaxCostPrice", R::Price, &L::FCNoTaxCostPrice),
            Col<L>("TaxCostPrice", R::Price, &L::TaxCostPrice),    Col<L>("NoTaxCostPrice", R::Price, &L::NoTaxCostPrice),
            Col<L>("DR", R::DiscountRate, &L::DR),                 Col<L>("DA", R::Amount, &L::DA),
            Col<L>("NoTaxAmount", R::Amount, &L::NoTaxAmount),     Col<L>("Tax", R::Amount, &L::Tax),
            Col<L>("ActualAmount", R::Amount, &L::ActualAmount),
            Col<L>("WarehouseCode", R::Text, &L::WarehouseCode),   Col<L>("PositionCode", R::Text, &L::PositionCode),
            Col<L>("RemainingQuantity", R::Qty, &L::RemainingQuantity), Col<L>("lotNO", R::Text, &L::LotNo),
            Col<L>("ProductionDate", R::OptionalDate, &L::ProductionDate), Col<L>("Memo", R::Text, &L::Memo),
            Col<L>("DRDesc", R::Text, &L::DRDesc),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        k.LineColumns.push_back(Col<L>("Promotioned", R::Text, &L::Promotioned));

        k.bWarehouses = true;
        k.DepartmentChecks = {DepartmentWriteable(&H::PODepartment), EmployeeDepartmentWriteable(&H::REPS)};
        k.PartnerChecks = {SupplierValid(&H::SupplierNo), StaffNotBlocked(&H::REPS)};
        // Collects the order numbers of all lines so that suppliers can be fetched through an in
        // (...) list instead of line by line. Nothing is filtered here: lines referring to A, A
        // and no order give the list A, A and an empty string.
        k.BeforeLines = [](TSaveContext& ctx, const ACGRKD& d) {
            QStringList orders;
            for (const L& l : d.CGRKDS)
                orders << l.PO_VoucherNo;
            LoadOrderPartners(ctx, orders,
                              QStringLiteral("select VoucherNO,SupplierNO from purchaseorderhz where voucherno in (%1)"));
        };
        const TLineKeys<L> keys{&L::NO, &L::PartNumber, &L::Quantity};
        // This assignment starts the list and the Append calls below extend it, so it must stay
        // first. H is spelled out because keys only carries the line type.
        k.LineChecks = WarehouseChecks<H>(keys, &L::WarehouseCode, &L::PositionCode);
        k.Positions = {{&L::WarehouseCode, &L::PositionCode}};
        Append(k.LineChecks, GoodsChecks<H>(keys));
        // The cast gives the null pointer a member type, since template deduction cannot get one
        // from a bare nullptr. NetAmountMatches works on TaxCostPrice, not on either of the two
        // prices without tax.
        Append(k.LineChecks,
               {QuantityNotZero<H>(keys), SameSupplier<H>(keys, &H::SupplierNo, static_cast<QString L::*>(nullptr)),
                NegativeQuantity<H>(keys, "duetofifo", &H::OffsetedVoucherNO, &L::WarehouseCode, &L::PositionCode,
                                    false),
                LotNotRepeated<H>(keys, &L::LotNo, &L::WarehouseCode, &L::PositionCode),
                NetAmountMatches<H>(keys, &L::TaxCostPrice, &L::DA, &L::ActualAmount),
                SamePartnerAsOrder<H>(keys, &L::PO_VoucherNo, &H::SupplierNo, "notsamesupwithorder")});
        return k;
    }();
    return kind;
}

} // namespace

bool TDMStorage::SaveCGRKD(const ACGRKD& AACGRKD, bool bFailIfExists, QString& ErrorMessage) {
    // The final false fills the argument that says whether the caller already holds a transaction;
    // a receipt gives its callers no choice there.
    return SaveVoucher(*this, CGRKDKind(), AACGRKD, bFailIfExists, ErrorMessage, false);
}
bool TDMStorage::GetACGRKD(const QString& AVoucherNO, ACGRKD& AACGRKD) {
    return ReadVoucher(*this, CGRKDKind(), AVoucherNO, AACGRKD);
}
bool TDMStorage::GetACGRKD(quint32 RecordNO, ACGRKD& AACGRKD) {
    return ReadVoucherAt(*this, CGRKDKind(), RecordNO, AACGRKD);
}
bool TDMStorage::GetACGRKD(const QString& AVoucherNO, RecPUR_INHZ& ARecPUR_INHZ) {
    // Fills a header record only. The type of the second argument selects this overload.
    return storage_detail::ReadHeader(*this, CGRKDKind(), AVoucherNO, ARecPUR_INHZ);
}
