#pragma once
// The sales headers' columns as account sets of every version must have them.

#include "platform/mysql/MyConnection.h"

// The width of a contact line chosen from a customer (contact, address, mobile, telephone,
// e-mail and fax joined by " - "): up to 520 characters.
constexpr int kSalesContactWidth = 520;

// Account sets created with a narrower quotationhz.QuotationContact, orderhz.ArrivalsAddr or
// xsdhz.ArrivalsAddr get each widened to 520 (nullable, values kept), a wider column stays as
// it is; quotationhz gets its key on DeliveryTerm when it has none. A schema change, so never
// inside a transaction: run once when the program connects. Returns the statements run (0 on
// a set that has all of it); database errors propagate.
int UpgradeSalesHeadColumns(tarvik::mysql::TMyConnection& Connection);
