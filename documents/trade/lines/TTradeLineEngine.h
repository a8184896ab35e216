#pragma once
// The line rules of the trade editors, on one line's cells as the grid holds them (texts by
// column). When the operator leaves a cell, its number is written back at its precision and,
// when its text changed, the cells that depend on it are recomputed: quantity description,
// promotion price, prices with and without tax, discount rate and amount, amounts and tax,
// line sizes and weights, and the stock on hand of a per-line place. Also here: the foreign-
// currency button's arithmetic, the key filter of the number cells, the rights that keep the
// cursor out of price and discount cells, the locked row and the tax-rate text. No window.
//
// Every result is written at once as rounded text of its kind; a later step that reads a cell
// reads that rounded value. A rule ends silently at its first failure: a divisor of 0 (never
// an infinite or undefined number in a cell) or a failed lookup; cells written before stay.

#include "documents/trade/lines/TradeLineMember.h"

#include <QString>
#include <QStringList>

// The lookups the rules make; the editors answer them from the data module, tests directly.
class ITradeLineLookups {
public:
    virtual ~ITradeLineLookups() = default;
    // The quantity in the goods' units of measure; empty for 0.
    virtual QString GetQtyDesc(const QString& APartNumber, double AQty) = 0;
    // The promotion of that type and side valid today with the largest threshold not above the
    // quantity: true with both prices set, else false with both untouched.
    virtual bool GetPromotionPrice(const QString& APartNumber, const QString& AType, double AQty,
                                   double& AFCPromotionPrice, double& APromotionPrice, int AIsSale) = 0;
    // The stock figure of the document screens for the place (codes may be empty).
    virtual double GetDocQOH(const QString& APartNumber, const QString& AWarehouseCode,
                             const QString& APositionCode) = 0;
    // Whether the position code is one of the warehouse's positions.
    virtual bool IsPositionOfWarehouse(const QString& AWarehouseCode, const QString& APositionCode) = 0;
    // The sales side's price lookups (the sales price chain): the price of a way of sale, the
    // customer's agreement on the part (a foreign-currency price, else a price, else a rate,
    // each set only when above 0) and the customer's general discount. Lookups that have no
    // sales side answer false with the outputs untouched.
    virtual bool GetSaleTypePrice(const QString& /*APartNumber*/, const QString& /*ASaleType*/,
                                  double& /*AFCSaleTypePrice*/, double& /*ASaleTypePrice*/) {
        return false;
    }
    virtual bool GetCus_Price(const QString& /*ACustomerNO*/, const QString& /*APartNumber*/, double& /*AFCPrice*/,
                              double& /*APrice*/, double& /*ADR*/, QString& /*ADRDesc*/) {
        return false;
    }
    virtual bool GetCus_DR(const QString& /*ACustomerNO*/, double& /*ADR*/, QString& /*ADRDesc*/) { return false; }
    // The sales order's figures for the quantity to produce: the stock of the place counting the
    // documents not yet posted, and the quantities still open on sales orders (OPD) and purchase
    // orders (OPA) that are not closed. Lookups without them answer 0.
    virtual double GetRealQOH(const QString& /*APartNumber*/, const QString& /*AWarehouseCode*/,
                              const QString& /*APositionCode*/) {
        return 0;
    }
    virtual double GetQOPD(const QString& /*APartNumber*/) { return 0; }
    virtual double GetQOPA(const QString& /*APartNumber*/) { return 0; }
};

// The settings the rules read: decimals of each kind, the meaning of the discount rate and
// which of rate and amount follows the other.
struct TTradeLineSettings {
    int QtyDecimals = 2;
    int PriceDecimals = 2;
    int AmountDecimals = 2;
    int DRDecimals = 2;
    int SizeDecimals = 2;
    int WeightDecimals = 2;
    bool bdrat = false;       // DR is the percentage taken off (else the percentage paid)
    int CalcDiscountBy = 1;   // not 0: the rate follows the amount; 0: the amount follows the rate

    // The program's current settings.
    static TTradeLineSettings Current();
};

// The operator's rights that keep the cursor out of cells.
struct TTradeLineRights {
    bool NoEditPrice = false;  // NoEditCostPrice in purchase editors, NoEditSalePrice in sales
    bool NoEditDR = false;
};

enum class TCellLeft {
    Unchanged,          // the text equals the one the cell had when entered: no rule ran
    Recomputed,         // the column's rule ran to its end (or the column has none)
    Stopped,            // the rule ended early at a zero divisor or a failed lookup
    PartNumberEntered,  // a part number was entered: the editor fills the line
};

class TTradeLineEngine {
public:
    TTradeLineEngine(const TTradeLineMember& AMember, const TTradeLineSettings& ASettings,
                     ITradeLineLookups& ALookups);

    const TTradeLineMember& Member() const { return FMember; }
    const TTradeLineSettings& Settings() const { return FSettings; }
    int Col(TTradeField AField) const { return FMember.Col(AField); }

    // Quantity, the three prices, DA, NoTaxAmount, Tax and ActualAmount (and the sales order's
    // quantity to produce): written back at their precision when left, edited without grouping
    // separators.
    bool IsNumberCell(int ACol) const;
    // The text a number cell is written back with when left; other cells unchanged.
    QString Reformat(int ACol, const QString& AText) const;
    // Leaving the cell ACol of the line: reformats it, compares its trimmed text with
    // AOldValue and runs the column's rule when they differ. APromotionType is the whole text
    // of the member's promotion-type edit. A failed lookup of the rule stops it (Stopped); a
    // failed read of the open orders that decide the quantity to produce propagates.
    TCellLeft LeaveCell(QStringList& ARow, int ACol, const QString& AOldValue, const QString& APromotionType) const;

    // The cursor may not enter the column under these rights.
    bool IsRefused(int ACol, const TTradeLineRights& ARights) const;
    // The key filter: the columns where only number keys may be typed.
    bool FiltersKeys(int ACol) const;
    // Backspace, Enter, signs, digits, E, e and the locale's decimal separator.
    static bool IsNumberKey(QChar AKey);
    // A line drawn from a source document keeps its part number (the purchase order locks none).
    bool IsRowEditable(const QStringList& ARow) const;
    // The foreign-currency button on one line: prices from the foreign-currency price and the
    // exchange rate, then the amounts; the discount stays. False when the line is skipped
    // (no foreign-currency price or no exchange rate) or ended early.
    bool CalcFc(QStringList& ARow, double AExchangeRate) const;
    // The quantity to produce of a member that has the cell (the sales order): Q − (S − OPD +
    // OPA), S being the line's stock cell, at the quantity's precision; "0" when below 0, the
    // quantity's own text when above Q. Nothing for a member without the cell. A failed read of
    // the open orders propagates (the cell is left as it was).
    void FillProductQty(QStringList& ARow) const;
    // A line drawn from a source document with only its open quantity (written in the
    // quantity cell): the amounts from that quantity q, the price without tax p, the rate r and
    // the source line's whole discount amount d, which is deducted from the open part and not
    // prorated: NoTaxAmount = q*p - d/(1+r), Tax = r*NoTaxAmount, ActualAmount = q*p*(1+r) - d;
    // the line sizes and weights are the unit figures times q. False (cells written before
    // kept) at a tax rate of -1.
    bool RecalcDrawnLine(QStringList& ARow) const;

    // A rate as the shortest plain number text (0.17), with the locale's decimal separator.
    static QString TaxRateText(double ARate);
    // The code of a "code - name" title: the text before the first " - " (all of it without).
    static QString TitleCode(const QString& ATitle);

private:
    class TLine;
    void RunRule(TLine& ALine, TTradeField AField, const QString& AOldValue, const QString& APromotionType) const;

    const TTradeLineMember& FMember;
    TTradeLineSettings FSettings;
    ITradeLineLookups& FLookups;
};
