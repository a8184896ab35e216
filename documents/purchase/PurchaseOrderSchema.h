#pragma once
// The purchase order header's keys as account sets of every version must have them.

#include "platform/mysql/MyConnection.h"

// The order editor offers every arrival address used so far (select distinct ArrivalsAddr):
// account sets created without the key on purchaseorderhz.ArrivalsAddr get it when the program
// connects, so that the list is read from the key instead of every header. A schema change,
// so never inside a transaction; database errors propagate.
void EnsurePurchaseOrderAddressKey(tarvik::mysql::TMyConnection& Connection);
