/*
 * Computes stock figures for goods, open order quantities and the lots of a document line, and
 * proposes a place for a line without one. The stock figures build on each other: the balance of a
 * month stock table, then that balance plus unposted documents, then either of them limited to the
 * warehouses the operator may read, chosen by ShowQOH. Failures are handled by purpose:
 * GetQOHOrRaise passes errors on, GetQOH turns them into no stock, and the open-order sums refuse
 * with EReadRefused.
 */
#include "datamodule/DMStockFigures.h"
#include "datamodule/VoucherReadRights.h"

#include "datamodule/DMErrors.h"
#include "datamodule/DMPeriodBounds.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMSqlValue.h"
#include "datamodule/DMValidators.h"
#include "datamodule/DMTitles.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/Rounding.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/WriteLog.h"

#include <QTextStream>

using tarvik::mysql::TMyConnection;
using tarvik::mysql::TMyQuery;

namespace {

bool TableExists(TMyConnection& connection, const QString& table) {
    TMyQuery query(connection);
    query.Open("select 1 from information_schema.tables where table_schema=database() and table_name=" +
               SQLValue(table));
    return query.RecordCount() > 0;
}

// The conditions of one source narrowed by what is given: part number always, the warehouse
// when given, the position only together with a warehouse.
QString PlaceConditions(const QString& partColumn, const QString& warehouseColumn, const QString& positionColumn,
                        const QString& part, const QString& warehouse, const QString& position) {
    QString text = partColumn + "=" + SQLValue(part);
    if (warehouse.isEmpty()) return text;
    text += " and " + warehouseColumn + "=" + SQLValue(warehouse);
    if (!position.isEmpty()) text += " and " + positionColumn + "=" + SQLValue(position);
    return text;
}

// A sum over no rows still returns one row, holding null, so null has to count as 0 just as a
// missing row does.
double FirstNumber(TMyQuery& query) {
    if (query.RecordCount() == 0 || query.Value(0, 0).IsNull()) return 0;
    return query.Value(0, 0).AsFloat();
}

} // namespace

// Returns true when a balance row was found; otherwise the record holds its defaults. The place
// narrows the figure step by step: warehouse and position, the whole warehouse, or all warehouses.
// A position given without a warehouse is ignored.
bool GetQOHOrRaise(TMyConnection& Connection, RecRemain& ARecRemain, const QString& APartNumber,
                   const QString& AWarehouseCode, const QString& APositionCode, const QString& AStockTableName,
                   bool bForUpdate) {
    ARecRemain = RecRemain{};
    if (APartNumber.trimmed().isEmpty()) return false;
    QString table = AStockTableName;
    if (table.isEmpty()) {
        table = LatestStockTableName(Connection);
        // Before the books are opened the name is 999912, so the missing table is reported as no
        // stock instead of failing the query below. A table name passed in by the caller is not
        // checked, and a wrong one raises a database error.
        if (!TableExists(Connection, table)) return false;
    }
    const QString part = EscapeSQLStr(APartNumber);
    const QString warehouse = EscapeSQLStr(AWarehouseCode);
    QString sql;
    if (!AWarehouseCode.isEmpty() && !APositionCode.isEmpty()) {
        sql = QString("select UnitPrice,FinalQuantity,FinalAmount from `%1` where WarehouseCode='%2' and "
                      "PositionCode='%3' and PartNumber='%4'")
                  .arg(table, warehouse, EscapeSQLStr(APositionCode), part);
    } else if (!AWarehouseCode.isEmpty()) {
        // The "group by" matters even though a single group is expected: without it, goods that
        // have no rows would return one row of nulls and be reported as found.
        sql = QString("select UnitPrice,sum(FinalQuantity) as FinalQuantity,sum(FinalAmount) as FinalAmount from "
                      "`%1` where PartNumber=\"%2\" and warehousecode=\"%3\" group by partnumber,warehousecode")
                  .arg(table, part, warehouse);
    } else {
        sql = QString("select UnitPrice,sum(FinalQuantity) as FinalQuantity,sum(FinalAmount) as FinalAmount from "
                      "`%1` where PartNumber=\"%2\" group by partnumber")
                  .arg(table, part);
    }
    // The lock lasts until the caller's transaction ends, so it protects the balance only when the
    // caller has opened a transaction and writes within it.
    if (bForUpdate) sql += " for update";
    TMyQuery query(Connection);
    query.Open(sql);
    if (query.RecordCount() == 0) return false;
    ARecRemain.RemainingUnitPrice = query.Value(0, 0).AsFloat();
    ARecRemain.RemainingQuantity = query.Value(0, 1).AsFloat();
    ARecRemain.RemainingAmount = query.Value(0, 2).AsFloat();
    return true;
}

bool GetQOH(TDM& dm, RecRemain& ARecRemain, const QString& APartNumber, const QString& AWarehouseCode,
            const QString& APositionCode, const QString& AStockTableName) {
    try {
        return GetQOHOrRaise(dm.dmglobal, ARecRemain, APartNumber, AWarehouseCode, APositionCode, AStockTableName);
    } catch (const std::exception&) {
        // The editors' figure is advisory: a failed read shows no stock.
        ARecRemain = RecRemain{};
        return false;
    }
}

// This form drops the result flag: no row, a balance of zero and a failed read look the same to
// the caller.
RecRemain GetQOH(TDM& dm, const QString& APartNumber, const QString& AWarehouseCode, const QString& APositionCode,
                 const QString& AStockTableName) {
    RecRemain remain;
    GetQOH(dm, remain, APartNumber, AWarehouseCode, APositionCode, AStockTableName);
    return remain;
}

// Adds up the part's rows over every place in the dataset, so 5 in one position and 7 in another
// give 12. The unit price is not filled, since the prices of several rows do not add up. The scan
// moves the dataset's cursor to the end.
RecRemain GetQOH(tarvik::data::TDataSet& AQOHDataSet, const QString& APartNumber) {
    RecRemain remain;
    // The fields are fetched once before the loop and give the values of whichever row the cursor
    // stands on.
    auto& part = AQOHDataSet.FieldByName("PartNumber");
    auto& quantity = AQOHDataSet.FieldByName("FinalQuantity");
    auto& amount = AQOHDataSet.FieldByName("FinalAmount");
    for (AQOHDataSet.First(); !AQOHDataSet.Eof(); AQOHDataSet.Next()) {
        if (part.AsString() != APartNumber) continue;
        remain.RemainingQuantity += quantity.AsFloat();
        remain.RemainingAmount += amount.AsFloat();
    }
    return remain;
}

// Looks up one place and leaves the dataset on its row. The key values are passed as warehouse,
// position, part number, so the dataset's key has to have that order.
void GetQOH(tarvik::data::TDataSet& AQOHDataSet, const QString& AWarehouseCode, const QString& APositionCode,
            const QString& APartNumber, RecRemain& ARecRemain) {
    ARecRemain = RecRemain{};
    if (AQOHDataSet.FindKey({AWarehouseCode, APositionCode, APartNumber})) {
        ARecRemain.RemainingQuantity = AQOHDataSet.FieldByName("FinalQuantity").AsFloat();
        ARecRemain.RemainingUnitPrice = AQOHDataSet.FieldByName("UnitPrice").AsFloat();
        ARecRemain.RemainingAmount = AQOHDataSet.FieldByName("FinalAmount").AsFloat();
        return;
    }
    // A place without a row gets a new one with only its key filled, while ARecRemain keeps its
    // defaults. The row is not posted here: completing it is left to the caller.
    AQOHDataSet.Append();
    AQOHDataSet.FieldByName("WarehouseCode").SetAsString(AWarehouseCode);
    AQOHDataSet.FieldByName("PositionCode").SetAsString(APositionCode);
    AQOHDataSet.FieldByName("PartNumber").SetAsString(APartNumber);
}

// The posted balance plus everything entered but not yet posted: 100 posted, an unposted pur_in
// line of 20 and an unposted xsd line of 5 give 100 + 20 - 5 = 115.
double GetRealQOH(TDM& dm, const QString& APartNumber, const QString& AWarehouseCode, const QString& APositionCode) {
    const double posted = GetQOH(dm, APartNumber, AWarehouseCode, APositionCode, QString()).RemainingQuantity;

    struct TSource {
        const char* Sum;     // the summed expression
        const char* Lines;   // line table
        const char* Header;  // header table
        const char* Warehouse;
        const char* Position;
    };
    // Unposted documents that move stock into (+) or out of (-) a place.
    static const TSource Sources[] = {
        {"sum(pur_in.Quantity)", "pur_in", "pur_inhz", "WarehouseCode", "PositionCode"},
        {"sum(xsd.Quantity)*-1", "xsd", "xsdhz", "WarehouseCode", "PositionCode"},
        {"sum(rkd.Quantity)", "rkd", "rkdhz", "WarehouseCode", "PositionCode"},
        {"sum(ckd.Quantity)*-1", "ckd", "ckdhz", "WarehouseCode", "PositionCode"},
        {"sum(dhd.Quantity)*-1", "dhd", "dhdhz", "SourceWarehouse", "SourcePosition"},
        {"sum(dhd.Quantity)", "dhd", "dhdhz", "TargetWarehouse", "TargetPosition"},
    };
    QStringList parts;
    // Until the first period is opened there is no month stock table and the posted part is 0, so
    // the original quantities in qckc take its place. Once a period exists they must stay out, or
    // they would count on top of the balance.
    if (!dm.IsMakedBill())
        parts << "select sum(OriginalQuantity) as qty from qckc where " +
                     PlaceConditions("PartNumber", "WarehouseCode", "PositionCode", APartNumber, AWarehouseCode,
                                     APositionCode);
    // Only headers without a KeepingAccountDate count, because posted documents are already in the
    // balance. A dhd line enters twice, minus at its source and plus at its target: a quantity of
    // 10 gives -10 for the source warehouse alone, and -10 + 10 = 0 over all warehouses.
    for (const TSource& s : Sources) {
        const QString lines = QLatin1String(s.Lines);
        parts << QString("select %1 as qty from %2 join %3 on %2.voucherno=%3.voucherno and %3.KeepingAccountDate "
                         "is null and ")
                         .arg(QLatin1String(s.Sum), lines, QLatin1String(s.Header)) +
                     PlaceConditions(lines + ".PartNumber", lines + "." + QLatin1String(s.Warehouse),
                                     lines + "." + QLatin1String(s.Position), APartNumber, AWarehouseCode,
                                     APositionCode);
    }
    // It has to be "union all": a plain union merges equal rows, so two sources that both give 5
    // would add 5 instead of 10. Sources without lines give null, which the outer sum skips.
    const QString sql = "select sum(qty) from (" + parts.join(" union all ") + ") v";
    WriteLog(sql);
    TMyQuery query(dm.dmglobal);
    query.Open(sql);
    return posted + FirstNumber(query);
}

// Applies a figure to the warehouses the operator may read. A given warehouse is either computed
// or answered with 0. Without one, an unrestricted operator gets a single call with an empty code,
// which AFigure has to take as all warehouses; any other operator gets one call for each readable
// code, and the results are added. A failed count of the rights raises, so it never passes as full
// access.
double OverReadableWarehouses(TDM& dm, const QString& AWarehouseCode,
                              const std::function<double(const QString&)>& AFigure) {
    if (!AWarehouseCode.isEmpty()) return dm.IsWarehouseReadable(AWarehouseCode) ? AFigure(AWarehouseCode) : 0;
    if (dm.HasAllWarehouseRights()) return AFigure(QString());
    double sum = 0;
    for (const QString& code : ReadableWarehouseCodes(dm)) sum += AFigure(code);
    return sum;
}

double GetReadableRealQOH(TDM& dm, const QString& APartNumber, const QString& AWarehouseCode,
                          const QString& APositionCode) {
    // A position names a place only together with its warehouse: without a warehouse every
    // position of each warehouse counts, as it does for an operator who reads them all.
    const QString position = AWarehouseCode.isEmpty() ? QString() : APositionCode;
    return OverReadableWarehouses(dm, AWarehouseCode, [&](const QString& AWarehouse) {
        return GetRealQOH(dm, APartNumber, AWarehouse, position);
    });
}

// ShowQOH chooses the figure: 2 gives the posted balance plus unposted documents, 1 the posted
// balance alone, and any other value gives 0 without reading anything. AStockTableName matters
// only for 1; the figure for 2 is based on the newest period.
double GetDocQOH(TDM& dm, const QString& APartNumber, const QString& AWarehouseCode, const QString& APositionCode,
                 const QString& AStockTableName) {
    if (ShowQOH == 2) return GetReadableRealQOH(dm, APartNumber, AWarehouseCode, APositionCode);
    if (ShowQOH != 1) return 0;
    // What the screen shows is the stock of the warehouses the operator may read; a position
    // without its warehouse is no place (see GetReadableRealQOH).
    const QString position = AWarehouseCode.isEmpty() ? QString() : APositionCode;
    return OverReadableWarehouses(dm, AWarehouseCode, [&](const QString& AWarehouse) {
        return GetQOH(dm, APartNumber, AWarehouse, position, AStockTableName).RemainingQuantity;
    });
}

namespace {
// An open-order sum of the orders the operator may read. The quantity to produce is decided
// from it: a failed read is no sum of 0, it refuses with its error (rights that cannot be read
// with theirs, said already).
double OpenOrderSum(TDM& dm, const std::function<QString()>& AStatement) {
    try {
        TMyQuery query(dm.dmglobal);
        // The statement is built inside the try because building it reads the rights and can fail
        // too. A refusal raised there passes through unchanged, and other errors are turned into
        // one.
        query.Open(AStatement());
        return FirstNumber(query);
    } catch (const EReadRefused&) {
        throw;
    } catch (const std::exception& e) {
        throw EReadRefused(ReadFailedText(e, QStringLiteral("OpenOrdersReadFailed")));
    }
}

// The orders' own condition on the header: those the operator may read (empty: all). Rights
// that cannot be read raise their refusal.
QString OrderRights(TDM& dm, TVoucherType AType, const QString& AHeader) {
    const QString rights = VoucherReadCondition(dm, AType, AHeader);
    // The text starts with " and ", so it can only be appended to a statement that already has a
    // condition.
    return rights.isEmpty() ? QString() : " and " + rights;
}
} // namespace

// The open orders counted are those the operator may read, as his lists of orders show them.
double GetQOPA(TDM& dm, const QString& APartNumber) {
    // Sums what remains on the purchase order lines whose header has offset 0. The header name
    // handed to OrderRights has to be the one used in the from list, as the rights condition is
    // part of the same statement.
    return OpenOrderSum(dm, [&] {
        return "select sum(RemainingQuantity) from purchaseorder,purchaseorderhz where "
               "purchaseorder.voucherno=purchaseorderhz.voucherno and purchaseorderhz.offset=0 and partnumber=" +
               SQLValue(APartNumber) + OrderRights(dm, vtCGDHD, QStringLiteral("purchaseorderhz"));
    });
}

double GetQOPD(TDM& dm, const QString& APartNumber) {
    // The sales counterpart of GetQOPA. The table name "order" is a reserved word in SQL and needs
    // its backquotes wherever it appears.
    return OpenOrderSum(dm, [&] {
        return "select sum(RemainingQuantity) from `order`,`orderhz` where `order`.voucherno=orderhz.voucherno and "
               "orderhz.offset=0 and partnumber=" +
               SQLValue(APartNumber) + OrderRights(dm, vtXSDHD, QStringLiteral("orderhz"));
    });
}

namespace {
// The caller's columns come first and shift the fixed ones: after one column the part number is at
// 1 and the quantity at 3, after two they are at 2 and 4. Readers of the result have to change
// together with the columns they ask for. Grouping by LotNo merges stock rows of the same lot, so
// 3 and 4 taken from lot A come back as one row of 7.
QString BatchStatement(const QString& columns, const QString& outVoucherNO, const QString& voucherName, int no) {
    return QString("select %1,kcmx.partnumber,wz.Unit,sum(batchtrace.Quantity) as Quantity,wz.QtyDescMode from "
                   "batchtrace,kcmx,wz where batchtrace.id=kcmx.id and kcmx.partnumber=wz.partnumber and "
                   "batchtrace.outvoucherno=%2 and batchtrace.VoucherName=%3 and batchtrace.no=%4 group by kcmx.LotNo")
        .arg(columns, SQLValue(outVoucherNO), SQLValue(voucherName), QString::number(no));
}
} // namespace

QString GetBatchs(TDM& dm, const QString& AOutvoucherno, const QString& AVoucherName, int ANo) {
    TMyQuery query(dm.dmglobal);
    query.Open(BatchStatement("kcmx.LotNo", AOutvoucherno, AVoucherName, ANo));
    QString result;
    for (int row = 0; row < query.RecordCount(); ++row) {
        const QString part = query.Value(row, 1).AsString();
        const QString unit = query.Value(row, 2).AsString();
        const double quantity = query.Value(row, 3).AsFloat();
        const int mode = static_cast<int>(query.Value(row, 4).AsInteger());
        // One line per lot, ended by a carriage return: lot, quantity with unit, quantity in words
        // of the goods' units. All texts go into a single arg call, which replaces the markers in
        // one pass, so a lot number containing "%2" is left as it is.
        result += QString("%1,%2%3,%4")
                      .arg(query.Value(row, 0).AsString(), FormatFloatFixed(quantity, FormatQtyFloat), unit,
                           GetQtyDesc(dm, part, quantity, unit, mode)) +
                  QChar(13);
    }
    return result;
}

// Gives the same line layout as the text form of GetBatchs, but from lots already in memory. The
// goods' text mode is looked up once and kept in AQtyDescModes, so a caller that passes the same
// hash for many lines causes one lookup per part number. A change to the layout has to be made in
// both routines.
QString BatchsText(TDM& dm, const QString& APartNumber, const QString& AUnit, const TRecBatchs& ABatchs,
                   QHash<QString, int>& AQtyDescModes) {
    auto mode = AQtyDescModes.constFind(APartNumber);
    if (mode == AQtyDescModes.constEnd()) {
        RecWZ goods;
        IsValidPartNumber(dm, APartNumber, goods);
        mode = AQtyDescModes.insert(APartNumber, goods.QtyDescMode);
    }
    QString text;
    for (const TRecBatch& b : ABatchs)
        text += QStringLiteral("%1,%2%3,%4")
                    .arg(b.LotNO, FormatFloatFixed(b.Quantity, FormatQtyFloat), AUnit,
                         GetQtyDesc(dm, APartNumber, b.Quantity, AUnit, *mode)) +
                QChar(13);
    return text;
}

int GetBatchs(TDM& dm, const QString& AOutvoucherno, const QString& AVoucherName, int ANo, TRecBatchs& ABatchs) {
    TMyQuery query(dm.dmglobal);
    query.Open(BatchStatement("kcmx.LotNo,kcmx.ProductionDate", AOutvoucherno, AVoucherName, ANo));
    // Cleared only after the query has succeeded, so a database error leaves the caller's lots as
    // they were.
    ABatchs.clear();
    for (int row = 0; row < query.RecordCount(); ++row) {
        TRecBatch batch;
        batch.LotNO = query.Value(row, 0).AsString();
        batch.ProductionDate = query.Value(row, 1).AsString();
        batch.Quantity = query.Value(row, 4).AsFloat();
        ABatchs.push_back(batch);
    }
    return static_cast<int>(ABatchs.size());
}

// Fills in the first warehouse of the list when none is given, then the first position of that
// warehouse. A given warehouse is kept, but a given position is replaced as soon as the warehouse
// has any. Without warehouses both stay as they are, and without positions only the position does.
void getFirstWarehousePosition(TDM& dm, QString& AWarehouse, QString& APosition) {
    if (AWarehouse.isEmpty()) {
        QStringList warehouses;
        GetWarehouseList(dm, warehouses, TFilter::fFilter);
        if (warehouses.isEmpty()) return;
        // List entries have the form "code - name", so "W1 - Main" gives "W1".
        AWarehouse = warehouses.first().section(" - ", 0, 0);
    }
    QStringList positions;
    GetPositionList(dm, positions, AWarehouse);
    if (!positions.isEmpty()) APosition = positions.first().section(" - ", 0, 0);
}

// Proposes a place for a line that lacks its warehouse, its position or both; a position given
// without a warehouse is replaced. False means that nothing was changed: matching is switched off,
// the place is complete, the warehouse is not writeable or the goods are not valid. True means
// that the search was made, even if it found no place to fill in.
bool MatchWarehousePosition(TDM& dm, const QString& APartNumber, QString& AWarehouse, QString& APosition) {
    if (!bAutoMatchWhse) return false;
    if (!AWarehouse.isEmpty() && !APosition.isEmpty()) return false;
    const QString writeable = dm.GetWriteableWarehouseList(false);
    // A given warehouse is checked here because the statements below then filter by that code
    // alone and no longer by the writeable list.
    if (!AWarehouse.isEmpty() && !IsCodeInSQLList(writeable, AWarehouse)) return false;
    RecWZ goods;
    if (!IsValidPartNumber(dm, APartNumber, goods)) return false;
    // Before the first period is opened there is no month stock table to rank places by, so the
    // first place in the lists is taken whatever the pick mode.
    if (!dm.IsMakedBill()) {
        getFirstWarehousePosition(dm, AWarehouse, APosition);
        return true;
    }
    const QString part = SQLValue(APartNumber);
    // The writeable list arrives quoted and escaped, so it goes between the brackets as it is;
    // SQLValue would turn it into one single text.
    const QString place = AWarehouse.isEmpty() ? " and WarehouseCode in (" + writeable + ")"
                                                : " and WarehouseCode=" + SQLValue(AWarehouse);
    QString sql;
    // The pick mode decides how places are ranked: 1 and 2 by the stocking date of the lots, 0 and
    // 3 by the balance of the place.
    switch (goods.PickMode) {
    case 1:
    case 2: {
        // Without a warehouse the oldest lot of any writeable warehouse is proposed, newest-first
        // goods included.
        const bool newest = goods.PickMode == 2 && !AWarehouse.isEmpty();
        // Used-up lots are left out by the quantity test. With lots stocked on 1 March and 5
        // March, mode 1 proposes the place of the 1 March lot, and mode 2 with a given warehouse
        // that of the 5 March lot.
        sql = "select WarehouseCode,PositionCode,StockingDate,Quantity from kcmx where partnumber=" + part +
              " and Quantity>0" + place + " order by StockingDate" + (newest ? " desc " : " asc ") + "limit 0,1";
        break;
    }
    case 0:
    case 3:
        // The place with the largest balance in the newest period comes first: of two positions
        // holding 5 and 12, the one with 12 is proposed.
        sql = QString("select WarehouseCode,PositionCode,FinalQuantity from `%1` where partnumber=")
                  .arg(LatestStockTableName(dm.dmglobal)) +
              part + place + " order by FinalQuantity desc limit 0,1";
        break;
    default: break;  // no rule for other pick modes: the first place is proposed
    }
    if (!sql.isEmpty()) {
        TMyQuery query(dm.dmglobal);
        query.Open(sql);
        if (query.RecordCount() > 0) {
            AWarehouse = query.Value(0, 0).AsString();
            APosition = query.Value(0, 1).AsString();
            return true;
        }
    }
    // Reached when the pick mode has no statement or the statement found no row, so goods that
    // were never stocked still get a proposal.
    getFirstWarehousePosition(dm, AWarehouse, APosition);
    return true;
}
