#pragma once
// The cards that document editors and report rows open on one stored goods item, supplier or
// customer: the master-data dialog on the row, saved on OK. A card opens only with the
// kind's read or write right (and, for an operator who sees only his own partners, on his
// own partner); OK takes the write right. The row and its companion rows are written in one
// transaction; the caches follow after the commit; a failure is shown translated and leaves
// the stored rows as they were. Nothing happens for an empty or unknown number.

#include <QString>

// The goods card behind EditGoods; encrypted goods do not open for an operator who may not see
// them.
void RunEditGoods(const QString& APartNumber);
void EditSupplier(const QString& ASupplierNO);
void EditCustomer(const QString& ACustomerNO);

// Registers the cards with the report rows' shortcuts.
void RegisterQuickCards();
