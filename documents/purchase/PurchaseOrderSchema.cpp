/*
 * Adds the arrival-address key by one statement that changes nothing when repeated.
 */
#include "documents/purchase/PurchaseOrderSchema.h"

void EnsurePurchaseOrderAddressKey(tarvik::mysql::TMyConnection& Connection) {
    Connection.ExecSQL(QStringLiteral("alter table purchaseorderhz add key if not exists ArrivalsAddr (ArrivalsAddr)"));
}
