#pragma once
// Turning a part number typed, scanned or picked into a complete line, in the purchase-side
// trade editors: the goods are validated (the goods picker on a miss), the line takes the goods'
// data, tax rate, discount defaults, a default quantity and its price, the place comes from a
// stock row picked in the goods picker or from automatic matching, an empty row is kept at the
// bottom, the stock on hand shown and the totals recomputed. What the members do differently
// is data: the table below.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class ITradeLineLookups;
class QLineEdit;
class TTradeLineEngine;
class TTradeVoucherForm;
struct RecWZ;

// Where a member puts a place: in the head edits, in the line's own warehouse and position
// cells, or nowhere.
enum class TEntryPlace { Head, LineCells, None };

struct TPartEntryMember {
    const char* FormClass;
    // The goods picker's stock row (its place and quantity) is taken and consumed.
    TEntryPlace Picked;
    // Automatic matching with bAutoMatchWhse: the head's place, or the line's when one of its
    // cells is empty (else the line above's place).
    TEntryPlace Matched;
    // The new empty row takes the line's lot number and production date.
    bool CarryLot;
    // The stock on hand of the head's place, the line's, or over all warehouses (None).
    TEntryPlace QOHPlace;
    // The sales order: the stock shown counts the documents not yet posted, and the line's
    // quantity to produce follows from it.
    bool StockToProduce = false;
};

// The five purchase-side members, in the order of their editors, then the sales members that
// enter part numbers the same way with their own price step.
const std::vector<TPartEntryMember>& PartEntryMembers();
const TPartEntryMember* PartEntryMemberOf(const QString& AFormClass);

// The part number in the editor's current cell (iCol, iRow) entered. AWarehouse and APosition
// are the head edits of a member that keeps its place in the head (nullptr otherwise).
// AFill replaces the purchase side's fill of tax rate, discount, quantity, price and amounts
// (the line's cells, the line above or nullptr, the goods); empty: the purchase fill.
using TPartEntryFill = std::function<void(const TTradeLineEngine& AEngine, ITradeLineLookups& ALookups,
                                          QStringList& ARow, const QStringList* APrevRow, const RecWZ& AGoods)>;
void PurchasePartNumberEntered(TTradeVoucherForm& AForm, QLineEdit* AWarehouse, QLineEdit* APosition,
                               const TPartEntryFill& AFill = {});
