/*
 * Writes stock-outs, sales deliveries, opening stock and batches straight into the tables, so a
 * test decides exactly what a posting finds. Tests add their rows through db, post through ws,
 * then compare batches, traces or a month row as short rounded strings. Document dates are fixed
 * in May 2024 and month rows are read from `202405`, so the helpers fit only tests posting in that
 * period.
 */
#pragma once
// Saved stock-outs, sales deliveries and batches for the outgoing postings' tests.

#include "PostingTestSupport.h"

namespace postingtest {

class OutboundTest : public PostingTest {
protected:
    // A saved stock-out; `Extra` of a line adds "column=value" pairs.
    void AddCkd(const QString& no, const std::vector<Line>& lines, const QString& offseted = {}) {
        // Without `offseted` the column holds an empty string, not null.
        db.exec(QString("insert into ckdhz (VoucherNO,WarehouseOutDate,OffsetedVoucherNO) values ('%1','2024-05-15','%2')").arg(no, offseted));
        int n = 1;
        // Lines are numbered from 1 in the order given, and 4 at 2.5 stores an amount of 10. Extra
        // goes in as further assignments, so it may name only columns the statement does not set
        // already.
        for (const auto& l : lines)
            db.exec(QString("insert into ckd set VoucherNO='%1',NO=%2,PartNumber='%3',WarehouseCode='%4',PositionCode='%5',Quantity=%6,UnitPrice=%7,Amount=%8%9")
                        .arg(no).arg(n++).arg(l.Part, l.Wh, l.Pos).arg(l.Qty).arg(l.Price).arg(l.Qty * l.Price)
                        .arg(l.Extra.isEmpty() ? QString() : "," + l.Extra));
    }
    // A saved sales delivery: price is the tax-inclusive sale price at 13 percent, full rate.
    void AddXsd(const QString& no, const std::vector<Line>& lines, const QString& header = {}) {
        db.exec(QString("insert into xsdhz set VoucherNO='%1',SaleDate='2024-05-15'%2").arg(no, header.isEmpty() ? QString() : "," + header));
        int n = 1;
        for (const auto& l : lines) {
            // A price of 11.3 gives 10 without tax, so two units store 20 and 22.6 as their
            // amounts. QString::arg writes six significant digits: 10 / 1.13 enters the SQL as
            // 8.84956.
            const double noTax = l.Price / 1.13;
            db.exec(QString("insert into xsd set VoucherNO='%1',NO=%2,PartNumber='%3',WarehouseCode='%4',PositionCode='%5',Quantity=%6,SalePrice=%7,NoTaxSalePrice=%8,TaxRate=0.13,DR=100,NoTaxAmount=%9,ActualAmount=%10%11")
                        .arg(no).arg(n++).arg(l.Part, l.Wh, l.Pos).arg(l.Qty).arg(l.Price).arg(noTax).arg(l.Qty * noTax).arg(l.Qty * l.Price)
                        .arg(l.Extra.isEmpty() ? QString() : "," + l.Extra));
        }
    }
    // Opening stock with nothing drawn from it yet; no batch or balance row is written along with
    // it.
    void AddOpening(const QString& part, const QString& wh, const QString& pos, double qty, double price) {
        db.exec(QString("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,QuantityOut,UnitPrice) values ('%1','%2','%3',%4,0,%5)")
                    .arg(part, wh, pos).arg(qty).arg(price));
    }
    // A batch received on the given day.
    void AddLot(const QString& lot, const QString& part, const QString& wh, const QString& pos, double qty, const QString& day) {
        db.exec(QString("insert into kcmx (LotNo,PartNumber,WarehouseCode,PositionCode,Quantity,StockingDate,VoucherName) values ('%1','%2','%3','%4',%5,'%6','In')")
                    .arg(lot, part, wh, pos).arg(qty).arg(day));
    }
    // The first column of every row, comma-joined.
    QString Column(const QString& sql) {
        // Rows keep the query's order, so a query that can return several needs its own order by.
        // No rows give an empty string.
        QStringList out;
        for (const auto& r : db.rows(sql)) out << r.value(0);
        return out.join(",");
    }
    QString Lots() { return Column("select concat(LotNo,':',round(Quantity,2)) from kcmx order by id"); }
    // A trace's ID is the id of its batch in kcmx; showing the lot number instead keeps row ids
    // out of the expected text.
    QString Traces() {
        return Column("select concat(OutVoucherNO,'/',NO,'/',(select LotNo from kcmx where kcmx.id=batchtrace.ID),':',round(Quantity,2),':',VoucherName) from batchtrace order by OutVoucherNO,NO,ID");
    }
    // UnitPrice|FinalQuantity|FinalAmount|OutStockingQuantity|OutStockingAmount.
    QString OutRow(const QString& part, const QString& wh, const QString& pos, const QString& pair = "OutStocking") {
        // `pair` is the prefix of the last two columns, so another movement's quantity and amount
        // can be read the same way. concat_ws skips nulls, so a null figure shortens the text
        // rather than emptying it.
        return db.scalar(QString("select concat_ws('|',round(UnitPrice,2),round(FinalQuantity,2),round(FinalAmount,2),"
                                 "round(%4Quantity,2),round(%4Amount,2)) from `202405` where "
                                 "PartNumber='%1' and WarehouseCode='%2' and PositionCode='%3'").arg(part, wh, pos, pair))
            .value_or("none");
    }
    bool PostCkd(const QString& no, QString& err) { return ws->Posting().KeepingAccount_CKD(no, err); }
    bool PostXsd(const QString& no, QString& err) { return ws->Posting().KeepingAccount_XSCKD(no, err); }
};

}  // namespace postingtest
