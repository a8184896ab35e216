#pragma once
// The stock-out header's columns as account sets of every version must have them.

#include "platform/mysql/MyConnection.h"

// The width of the stock-out's arrival address: a customer's address line (contact, address,
// mobile, telephone, e-mail and fax joined by " - ") is up to 520 characters.
constexpr int kArrivalsAddrWidth = 520;

// Account sets created with a narrower ckdhz.ArrivalsAddr get it widened to 520 (nullable,
// values kept) when the program connects; a wider column stays as it is. A schema change, so
// never inside a transaction; database errors propagate.
void WidenStockOutAddress(tarvik::mysql::TMyConnection& Connection);
