#pragma once
// What the purchase requisition and the purchase order take from other documents: the lines of
// a posted sales order exploded one level down its bills of materials, and the stock rules by
// which a needed quantity becomes a quantity to buy.

#include <QString>

class TBaseVoucherForm;
class QWidget;

// How one editor fills itself from a sales order's bills of materials.
struct TSalesOrderBOMStyle {
    // The state the sales-order picker opens with.
    int PickerState = 3;
    // The purchase order's rules: the needed quantity by ProductPurQty, new component lines by
    // BOMPurQty, "asksouse" for an order used before, the order stamped as used, and every row
    // without a positive quantity dropped at the end. Otherwise the needed quantity is the
    // quantity left to deliver and a component line takes its exploded quantity.
    bool PurchaseRules = false;
    // A part already in the grid grows in its first row holding it (else in its last).
    bool FirstMatch = false;
};

// Picks a posted sales order and places, for each of its lines with something left to deliver,
// the direct components of the sold item (the item itself when it has no bill of materials).
void FillFromSalesOrderBOM(TBaseVoucherForm& AForm, const TSalesOrderBOMStyle& AStyle);

// A quantity less the stock on hand of the part over the warehouses the operator may read
// (mode 1) and plus its lower stock limit (mode 2); other modes give the quantity as it is.
double LessStockOnHand(int AMode, const QString& APartNumber, double AQuantity);

// The question before a document used before is used again: the key's text with the number and
// the date of the earlier use (read from the table's column), Yes and No, No the default.
// True when it was not used before or the operator answered Yes; false, with the refusal shown,
// when the date cannot be read.
bool UseAgain(QWidget* AParent, const char* AKey, const QString& ATable, const QString& AColumn,
              const QString& AVoucherNO);
// Stamps the document's column with the server time, in a transaction of its own; a failure is
// shown and the caller goes on.
void StampUsed(const QString& ATable, const QString& AColumn, const QString& AVoucherNO);
