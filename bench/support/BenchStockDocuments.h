#pragma once
// The stock documents an editor's stock-on-hand figures read (1,000,000 line rows of stock-ins,
// stock-outs, sales deliveries and transfers over 5,000 goods in ten positions of two
// warehouses, 2 % unposted), the month table of 100,000 balance rows, and the timing of an
// editor pass beside its bare reader with the statements each pass sends.

#include "bench/support/BenchMedians.h"
#include "datamodule/DM.h"
#include "foundation/common/DBSettings.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace tarvik::bench {

constexpr int kStockGoods = 5000, kStockPositions = 10;
constexpr int kStockLinesPerDoc = 10;
// Documents per kind, 10 lines each: 1,000,000 line rows in all.
constexpr int kStockIns = 40000, kStockOuts = 30000, kDeliveries = 20000, kTransfers = 10000;

// Posted and unposted documents of one kind with 10 lines each over every goods item and
// position of W1; every 50th from the seventh unposted.
inline QString StockDocumentsOfKind(const QString& AHeader, const QString& ALines, const QString& APrefix, int ADocs,
                                    const QString& APlaceColumns, const QString& APlaceValues) {
    return QStringLiteral("insert into %1 (VoucherNO,KeepingAccountDate) select concat('%2',lpad(seq,7,'0')),"
                          "if(seq mod 50=7,null,'2024-05-01') from seq_0_to_%3;"
                          "insert into %4 (VoucherNO,NO,PartNumber,%5,Quantity) select concat('%2',lpad(d.seq,7,'0')),"
                          "l.seq+1,concat('G',lpad((d.seq*%6+l.seq) mod %7,5,'0')),%8,1 from seq_0_to_%9 d,"
                          "seq_0_to_%10 l;")
        .arg(AHeader, APrefix)
        .arg(ADocs - 1)
        .arg(ALines, APlaceColumns)
        .arg(kStockLinesPerDoc)
        .arg(kStockGoods)
        .arg(APlaceValues)
        .arg(ADocs - 1)
        .arg(kStockLinesPerDoc - 1);
}

// The warehouses, positions, goods, department D1 and the open period May 2024 (statements
// separated by ";", ending with one).
inline QString StockPlacesSQL() {
    return QStringLiteral(
               "insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Second');"
               "insert into hw (WarehouseCode,PositionCode,PositionName) select kfm.WarehouseCode,"
               "concat('P',lpad(seq,2,'0')),concat('Shelf ',seq) from kfm,seq_1_to_%1;"
               "insert into wz (PartNumber,Name,Unit,UnitPrice) select concat('G',lpad(seq,5,'0')),"
               "concat('Goods ',seq),'pcs',2 from seq_0_to_%2;"
               "insert into bm (DepartmentNO,DepartmentName) values ('D1','Stores');"
               "insert into pdate (System_Year,System_Month) values (2024,5);")
        .arg(kStockPositions)
        .arg(kStockGoods - 1);
}

// The places and goods above and the four kinds of documents.
inline QString StockDocumentsSQL() {
    const QString place = QStringLiteral("'W1',concat('P',lpad(l.seq mod %1+1,2,'0'))").arg(kStockPositions);
    const QString target = QStringLiteral("'W2',concat('P',lpad(l.seq mod %1+1,2,'0'))").arg(kStockPositions);
    return StockPlacesSQL() +
           StockDocumentsOfKind("rkdhz", "rkd", "R", kStockIns, "WarehouseCode,PositionCode", place) +
           StockDocumentsOfKind("ckdhz", "ckd", "C", kStockOuts, "WarehouseCode,PositionCode", place) +
           StockDocumentsOfKind("xsdhz", "xsd", "S", kDeliveries, "WarehouseCode,PositionCode", place) +
           StockDocumentsOfKind("dhdhz", "dhd", "D", kTransfers,
                                "SourceWarehouse,SourcePosition,TargetWarehouse,TargetPosition", place + "," + target);
}

// The month table of May 2024: every goods item in every position of both warehouses.
inline void FillStockBalances() {
    posting::CreateMonthTable(DM->dmglobal, QStringLiteral("202405"), 255);
    DM->dmglobal.ExecSQL(QStringLiteral("insert into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,"
                                        "FinalQuantity,FinalAmount) select PartNumber,WarehouseCode,PositionCode,2,"
                                        "10,20 from wz,hw"));
    DM->dmglobal.ExecSQL(QStringLiteral("analyze table `202405`"));
}

// The statements the data module's connection has sent so far.
inline double SessionStatements() {
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.Open(QStringLiteral("select VARIABLE_VALUE from information_schema.SESSION_STATUS where "
                          "VARIABLE_NAME='QUESTIONS'"));
    return q.Value(0, 0).AsFloat();
}

// With the stock display setting of the case's argument: one warm pass, then the timed ones;
// the median (beside ABaseline's, when given) and the statements per pass reported.
template <class Pass>
void MeasureWithShowQOH(benchmark::State& state, TMedianReport& AReport, const std::string& AKey,
                        const char* ABaseline, Pass APass) {
    ShowQOH = static_cast<int>(state.range(0));
    // The statements are counted from just before the first timed pass on.
    double before = 0;
    int prepared = 0;
    const std::vector<double> ms = TimedPasses(state, APass, [&before, &prepared] {
        if (prepared++ == 1) before = SessionStatements();
    });
    // The probe after the passes counts itself.
    state.counters["stmts"] = (SessionStatements() - before - 1) / double(state.iterations());
    AReport.Report(state, AKey + std::to_string(state.range(0)), ms,
                   ABaseline ? (std::string(ABaseline) + std::to_string(state.range(0))).c_str() : nullptr);
}

}  // namespace tarvik::bench
