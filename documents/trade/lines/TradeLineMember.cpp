/*
 * Translates between a field of a trade line and its grid column for each editor, and holds the
 * table describing those editors. Col looks first at the member's own columns, then at its lot and
 * place columns, and last at the receipt layout moved by the shift. FieldAt goes the other way by
 * asking Col about one field after another, so both directions rest on the same rules. Callers
 * usually start from TradeLineMemberOf, which finds the description by form class.
 */
#include "documents/trade/lines/TradeLineMember.h"

namespace {

using F = TTradeField;

// Columns of the purchase receipt, from which every member's columns follow by its shift.
int ReceiptCol(F AField) {
    switch (AField) {
    case F::NO: return 0;
    case F::PartNumber: return 1;
    case F::CSize: return 7;
    case F::BSize: return 8;
    case F::GrossWeight: return 9;
    case F::NetWeight: return 10;
    case F::Quantity: return 13;
    case F::QtyDesc: return 14;
    case F::TaxRate: return 15;
    case F::FCPrice: return 16;
    case F::Price: return 17;
    case F::NoTaxPrice: return 18;
    case F::DR: return 19;
    case F::DRDesc: return 20;
    case F::DA: return 21;
    case F::NoTaxAmount: return 22;
    case F::Tax: return 23;
    case F::ActualAmount: return 24;
    case F::QOH: return 25;
    case F::Source: return 26;
    case F::TCSize: return 29;
    case F::TBSize: return 30;
    case F::TGrossWeight: return 31;
    case F::TNetWeight: return 32;
    // These fields have no place in the receipt layout, so they yield -1 unless Col finds them in
    // OwnColumns or in the member's lot and place columns.
    case F::RemainingQty:
    case F::ProductQty:
    case F::LotNo:
    case F::ProductionDate:
    case F::Warehouse:
    case F::Position: break;
    }
    return -1;
}

// The fields FieldAt tries after lot, date, warehouse and position. A new field must be added here
// too, or Col would know its column while FieldAt would not find it.
constexpr F kShifted[] = {F::NO,         F::PartNumber, F::CSize,        F::BSize,   F::GrossWeight, F::NetWeight,
                          F::Quantity,   F::QtyDesc,    F::TaxRate,      F::FCPrice, F::Price,       F::NoTaxPrice,
                          F::DR,         F::DRDesc,     F::DA,           F::NoTaxAmount, F::Tax,     F::ActualAmount,
                          F::QOH,        F::Source,     F::TCSize,       F::TBSize,  F::TGrossWeight, F::TNetWeight,
                          F::RemainingQty, F::ProductQty};

} // namespace

int TTradeLineMember::Col(TTradeField AField) const {
    // An own column wins over everything below, even when it is -1, which is how a member drops a
    // cell the receipt has.
    if (OwnColumns)
        for (const auto& [field, col] : *OwnColumns)
            if (field == AField) return col;
    switch (AField) {
    case F::LotNo: return LotNoCol;
    case F::ProductionDate: return ProductionDateCol;
    case F::Warehouse: return WarehouseCol;
    case F::Position: return PositionCol;
    // The row number stays in front of the inserted columns, so it must not reach the shift below.
    case F::NO: return 0;
    default: break;
    }
    const int c = ReceiptCol(AField);
    // The test comes before the addition because -1 plus a shift of 2 would give column 1, a real
    // cell. With shift 4, Quantity is 13 + 4 = 17.
    return c < 0 ? -1 : c + Shift;
}

bool TTradeLineMember::FieldAt(int ACol, TTradeField& AField) const {
    // Col answers -1 for a missing cell, so a negative column would otherwise match the first
    // field the member lacks.
    if (ACol < 0) return false;
    for (F f : {F::LotNo, F::ProductionDate, F::Warehouse, F::Position})
        if (Col(f) == ACol) {
            AField = f;
            return true;
        }
    for (F f : kShifted)
        if (Col(f) == ACol) {
            AField = f;
            return true;
        }
    return false;
}

QString TTradeLineMember::PriceFieldName(TTradeField AField) const {
    const bool sales = Side == TTradeSide::Sales;
    switch (AField) {
    case F::FCPrice: return sales ? QStringLiteral("FCNoTaxSalePrice") : QStringLiteral("FCNoTaxCostPrice");
    case F::Price: return sales ? QStringLiteral("SalePrice") : QStringLiteral("TaxCostPrice");
    case F::NoTaxPrice: return sales ? QStringLiteral("NoTaxSalePrice") : QStringLiteral("NoTaxCostPrice");
    default: return QString();
    }
}

const char* TTradeLineMember::PriceRight() const {
    return Side == TTradeSide::Sales ? "NoEditSalePrice" : "NoEditCostPrice";
}

const std::vector<TTradeLineMember>& TradeLineMembers() {
    constexpr auto P = TTradeSide::Purchase;
    constexpr auto S = TTradeSide::Sales;
    // Built on the first call and kept until the program ends, so pointers and references into it
    // stay valid. OwnColumns is left at nullptr in these rows.
    static const std::vector<TTradeLineMember> members = {
        // class, shift, side, promotion type, lot, date, warehouse, position, purchase order
        {"TFrmPur_in_multtaxrate", 0, P, "edtCglx", -1, -1, -1, -1, false},
        {"TFrmPur_in_multbatch_multtaxrate", 2, P, "edtCglx", 1, 2, -1, -1, false},
        {"TFrmMultPur_in_multtaxrate", 2, P, "edtCglx", -1, -1, 1, 2, false},
        {"TFrmMultPur_in_multbatch_multtaxrate", 4, P, "edtCglx", 1, 2, 3, 4, false},
        {"TFrmPurchaseOrder_multtaxrate", 0, P, "edtCglx", -1, -1, -1, -1, true},
        {"TFrmSale_multtaxrate", 0, S, "edtXsfs", -1, -1, -1, -1, false},
        {"TFrmMultSale_multtaxrate", 2, S, "edtXsfs", -1, -1, 1, 2, false},
    };
    return members;
}

// The class name must match exactly, including case; the pointer refers into the shared table and
// is not the caller's to delete.
const TTradeLineMember* TradeLineMemberOf(const QString& AFormClass) {
    for (const TTradeLineMember& m : TradeLineMembers())
        if (AFormClass == QLatin1String(m.FormClass)) return &m;
    return nullptr;
}
