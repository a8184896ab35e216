#pragma once
// A part number entered in a sales editor's line: the trade editors' part-number entry with the
// sales price chain and the customer's discounts as the line's fill (FillSalesLine). No stock
// check: the stock on hand is only shown.

#include <QString>

class QLineEdit;
class TTradeVoucherForm;

// The part number in the editor's current cell entered. AWarehouse and APosition are the head
// edits of an editor that keeps one place in its head (nullptr otherwise); AWayOfSale is the
// way of sale (the promotion type and the way-of-sale prices), ACustomerNO the customer code.
void SalesPartNumberEntered(TTradeVoucherForm& AForm, QLineEdit* AWarehouse, QLineEdit* APosition,
                            const QString& AWayOfSale, const QString& ACustomerNO);
