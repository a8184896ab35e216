#pragma once
// Stock figures for the document editors: the posted balance from the month stock table, the
// "real" on-hand figure that also counts documents not yet posted, the figure the document
// screens show, the quantities still open on orders, the lots an issued line drew from and
// the warehouse and position proposed for an issue.

#include "datamodule/DM.h"
#include "foundation/common/StockRecords.h"

#include <QHash>
#include <QString>

#include <functional>

// Posted balance of goods at one position (warehouse and position given), in one warehouse
// (position empty) or everywhere (warehouse empty; a position alone is ignored), read from
// AStockTableName or, when that is empty, from the newest period's month table. False with
// zeros for an empty part number, a missing month table or no balance row.
//
// Posting's form: database errors (a lock-wait time-out, a lost connection) propagate as
// EMyError, so that they never read as "no stock". With bForUpdate the balance rows read are
// locked until the caller's transaction ends.
bool GetQOHOrRaise(tarvik::mysql::TMyConnection& Connection, RecRemain& ARecRemain, const QString& APartNumber,
                   const QString& AWarehouseCode, const QString& APositionCode, const QString& AStockTableName,
                   bool bForUpdate = false);
// The editors' form: any database error is swallowed and answers false with zeros, the figure
// on screen being advisory.
bool GetQOH(TDM& dm, RecRemain& ARecRemain, const QString& APartNumber, const QString& AWarehouseCode,
            const QString& APositionCode, const QString& AStockTableName);
RecRemain GetQOH(TDM& dm, const QString& APartNumber, const QString& AWarehouseCode, const QString& APositionCode,
                 const QString& AStockTableName);

// Posting's working copy of the month balances (a data set with the month table's columns and
// an index on WarehouseCode;PositionCode;PartNumber in force).
// Sum of every row of that part number (exact comparison); the unit price stays 0. The data
// set is left after its last row.
RecRemain GetQOH(tarvik::data::TDataSet& AQOHDataSet, const QString& APartNumber);
// The row of that place; a missing row is appended with only its key set and left being
// inserted for the caller to fill and post (ARecRemain then zero).
void GetQOH(tarvik::data::TDataSet& AQOHDataSet, const QString& AWarehouseCode, const QString& APositionCode,
            const QString& APartNumber, RecRemain& ARecRemain);

// Posted balance plus unposted receipts, stock-ins and transfers in, minus unposted deliveries,
// stock-outs and transfers out; before the books are opened the opening stock counts too. One
// statement; database errors propagate.
double GetRealQOH(TDM& dm, const QString& APartNumber, const QString& AWarehouseCode, const QString& APositionCode);
// The figure a warehouse shows the operator: AFigure of that warehouse, none of one he may not
// read; of every warehouse (empty code) the sum over those he may read.
double OverReadableWarehouses(TDM& dm, const QString& AWarehouseCode,
                              const std::function<double(const QString&)>& AFigure);
// The real figure of a line: GetRealQOH of the warehouses the operator may read (of every
// warehouse, AWarehouseCode empty, the sum over those; a position alone is ignored then).
double GetReadableRealQOH(TDM& dm, const QString& APartNumber, const QString& AWarehouseCode,
                          const QString& APositionCode);
// The figure of the document screens by the setting ShowQOH: 1 posted, 2 real, else 0; of the
// warehouses the operator may read only.
double GetDocQOH(TDM& dm, const QString& APartNumber, const QString& AWarehouseCode, const QString& APositionCode,
                 const QString& AStockTableName);

// Quantities still open on the purchase orders / sales orders the operator may read that are
// not closed. A failed read raises EReadRefused with its text (OpenOrdersReadFailed, or the
// rights' refusal).
double GetQOPA(TDM& dm, const QString& APartNumber);
double GetQOPD(TDM& dm, const QString& APartNumber);

// The lots one line of a posted issue drew from ("Out" stock-out, "Sale" sales delivery,
// "Move" transfer), in lot-number order. Text form: one "lot,quantity unit,quantity text"
// per lot, each followed by a carriage return. Database errors propagate.
QString GetBatchs(TDM& dm, const QString& AOutvoucherno, const QString& AVoucherName, int ANo);
int GetBatchs(TDM& dm, const QString& AOutvoucherno, const QString& AVoucherName, int ANo, TRecBatchs& ABatchs);
// The same text from the lots a line already holds (read with its document), without asking
// the server for them. AQtyDescModes keeps each goods' way of writing quantities between calls.
QString BatchsText(TDM& dm, const QString& APartNumber, const QString& AUnit, const TRecBatchs& ABatchs,
                   QHash<QString, int>& AQtyDescModes);

// Proposes the warehouse and position an issue of the goods takes from, by the goods' lot pick
// mode; true when it looked (see the settings switch bAutoMatchWhse). Database errors propagate.
bool MatchWarehousePosition(TDM& dm, const QString& APartNumber, QString& AWarehouse, QString& APosition);
// The first readable warehouse (when none is given) and its first position.
void getFirstWarehousePosition(TDM& dm, QString& AWarehouse, QString& APosition);
