#pragma once
// The editors with a tax rate on every line (purchase receipts in four styles, the purchase
// order, sales deliveries in two styles) share one set of line rules. What sets them apart is
// described once per editor here: the shift of their columns, the names of their price
// columns, the side and source of the promotion type, the price right, and the purchase
// order's own behaviour. The line engine addresses a cell by field through this description.

#include <QString>

#include <utility>
#include <vector>

// The cells of a trade line the rules and grid aids address. Columns are those of the purchase
// receipt; a member with per-line lots or places has every column from PartNumber on Shift
// places further right.
enum class TTradeField {
    NO,            // row number, "*" in front after a promotion price
    PartNumber,
    CSize,
    BSize,
    GrossWeight,
    NetWeight,
    Quantity,      // Q
    QtyDesc,
    TaxRate,       // r, a fraction
    FCPrice,       // F: foreign-currency price without tax
    Price,         // P: unit price with tax
    NoTaxPrice,    // N: unit price without tax
    DR,            // d: discount rate in percent
    DRDesc,
    DA,            // A: discount amount
    NoTaxAmount,   // NA
    Tax,           // T
    ActualAmount,  // AA: amount with tax
    QOH,           // stock on hand (purchase order: InQuantity)
    Source,        // PO / SO link (purchase order: RemainingQuantity)
    TCSize,
    TBSize,
    TGrossWeight,
    TNetWeight,
    RemainingQty,  // the sales order's quantity still to deliver (follows the quantity typed)
    ProductQty,    // the sales order's quantity to produce
    LotNo,
    ProductionDate,
    Warehouse,
    Position,
};

enum class TTradeSide { Purchase = 0, Sales = 1 };

struct TTradeLineMember {
    const char* FormClass;
    int Shift;                 // columns inserted after the row number (0, 2 or 4)
    TTradeSide Side;           // price names, promotion side, price right
    const char* PromotionTypeEdit;  // the head edit whose whole text is the promotion type
    // Absolute columns of the per-line lot, production date, warehouse and position; -1 none.
    int LotNoCol;
    int ProductionDateCol;
    int WarehouseCol;
    int PositionCol;
    // The purchase order: leaving the quantity copies it into RemainingQuantity; a price with
    // tax runs the discount step before the price without tax; the tax-rate cell takes number
    // keys only; no row is locked by a source document; no unsettled amount in the foot.
    bool IsPurchaseOrder;
    // Fields whose column is not the receipt's column plus the shift (-1: the member has no such
    // cell); nullptr when every field follows the shift.
    const std::vector<std::pair<TTradeField, int>>* OwnColumns = nullptr;

    // The column of a field in this member; -1 when the member has no such cell.
    int Col(TTradeField AField) const;
    // The field in a column; false when the column is none of the fields.
    bool FieldAt(int ACol, TTradeField& AField) const;
    // The field name of the price columns (FCNoTaxCostPrice / FCNoTaxSalePrice and so on).
    QString PriceFieldName(TTradeField AField) const;
    // The operator's right that protects the prices: "NoEditCostPrice" or "NoEditSalePrice".
    const char* PriceRight() const;
    bool HasPlaces() const { return WarehouseCol >= 0; }
    bool HasLots() const { return LotNoCol >= 0; }
};

// The seven members, in the order of their editors.
const std::vector<TTradeLineMember>& TradeLineMembers();
// The member of an editor class; nullptr for a class that is none.
const TTradeLineMember* TradeLineMemberOf(const QString& AFormClass);
