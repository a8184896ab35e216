#pragma once
// The routines that the selector frames' edit buttons run: each opens the full picker of its
// kind of master data (owner: the application), and on Select writes the chosen value into
// the edit. Nothing happens for a disabled edit; Cancel leaves the edit as it was. Choosing
// an employee, a customer or a supplier fires the edit's OnSetValue once.

#include <QString>

class QLineEdit;

void PickCustomer(QLineEdit* AEdit);
void PickSupplier(QLineEdit* AEdit);
void PickUnit(QLineEdit* AEdit);
void PickCurrency(QLineEdit* AEdit);
void PickTaxRate(QLineEdit* AEdit);
void PickWayOfSale(QLineEdit* AEdit);
void PickWayOfPurchase(QLineEdit* AEdit);
void PickProdType(QLineEdit* AEdit);
void PickPrType(QLineEdit* AEdit);
void PickWayOfWarehouseIn(QLineEdit* AEdit);
void PickWayOfWarehouseOut(QLineEdit* AEdit);
void PickWayOfWarehouseTransfer(QLineEdit* AEdit);
void PickWayOfDispatch(QLineEdit* AEdit);
void PickWayOfPayment(QLineEdit* AEdit);
void PickThfs(QLineEdit* AEdit);

// The customer a keyword names: without a dialog when exactly one customer's number-and-name
// text contains it (letter case counts); otherwise the customer picker opens, filtered by the
// keyword. After Cancel ACustomerNO keeps the value it came with. The cached customer set is
// left unfiltered.
void FindCustomerNO(const QString& AKeyWord, QString& ACustomerNO);

// Registers the routines under their names with the selectors' registry, the category
// picker and the quantity-by-unit dialog.
void RegisterPickerRoutines();
