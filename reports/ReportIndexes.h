#pragma once
// Keys the reports read by: the reversal number of every stock document header (the
// summaries' reversal sub-select and the details' offset map look reversals up by it), the
// production date of stock-in and purchase receipt lines and the arrival date of purchase
// orders and the delivery date of sales orders (the fourth date basis of their details), the line dates of requisitions,
// production orders, out requests and job assignments (the planning reports' line bases), the remaining
// quantity of order and out-request lines (the real-time stock's open lines), the batch quantity and lot numbers
// (the batch report). Account sets created before them get them
// when the program connects.

namespace tarvik::mysql {
class TMyConnection;
}

// Adds the missing keys; a statement that changes the schema, so never inside a transaction.
// Two workstations connecting together: the second finds the key there and adds nothing.
void AddReportIndexes(tarvik::mysql::TMyConnection& AConn);
