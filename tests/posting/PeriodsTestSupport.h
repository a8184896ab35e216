/*
 * Lets the period tests fill a database by plain SQL, past the program's own posting. SetUp takes
 * the opened month out of what PostingTest prepares; the Add helpers then write opening rows and
 * unposted documents, and the tests run the operations themselves through Ctx(). At sets the
 * BusinessDateTime that these operations stamp, so it comes before them. Rows and Snapshot turn
 * the resulting tables into text that a test can compare in one step.
 */
#pragma once
// Account sets whose books are not open yet, with helpers to enter opening stock and saved
// documents of a given date, and a snapshot of everything the period operations move.

#include "PostingTestSupport.h"
#include "posting/AccountOpening.h"
#include "posting/CarryOver.h"
#include "posting/PeriodCheck.h"
#include "posting/PeriodLock.h"
#include "posting/ProfitLoss.h"
#include "posting/StockTake.h"
#include "posting/UndoPeriod.h"

namespace postingtest {

class PeriodsTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // Needs the base SetUp to have run: the drop would fail without the 202405 table.
        db.exec("delete from pdate; drop table `202405`");
        // Rights to post; with KeepingAccountsOfOutBill at 0 a shortage cannot be booked.
        ws->User.KeepingAccountsOfOutBill = ws->User.KeepingAccountsOfSBill = 1;
    }
    // Hands out the workstation's own context, so successive calls in a test share it and what it
    // keeps, such as DeadlockRetries.
    TPostingContext& Ctx() { return *ws->Ctx; }
    // A negative amount stands for quantity times price, so 10 at 2 stores 20, and -5 at 2 stores
    // -10. An amount of 0 is stored as it is, for openings that have to work it out.
    void AddOpening(const QString& part, const QString& wh, const QString& pos, double qty, double price,
                    double amount = -1, const QString& lot = {}) {
        db.exec(QString("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount,LotNO) values ('%1','%2','%3',%4,%5,%6,'%7')")
                    .arg(part, wh, pos).arg(qty).arg(price).arg(amount < 0 ? qty * price : amount).arg(lot));
    }
    // Saves a document as a row of the header table hz and rows of the table line. No
    // KeepingAccountDate is set, so it stays unposted until a test posts it. dateColumn names the
    // header's date field, which differs by kind of document.
    void AddDoc(const QString& hz, const QString& line, const QString& dateColumn, const QString& no,
                const QString& date, const std::vector<Line>& lines) {
        db.exec(QString("insert into %1 (VoucherNO,%2) values ('%3','%4')").arg(hz, dateColumn, no, date));
        int n = 1;
        // Lines are numbered from 1 in the order given. Each arg call fills the lowest
        // placeholders left, so the calls have to keep the order of the columns. Extra goes last
        // and brings its own pairs, such as MO_VoucherNO='M1',MO_NO=1.
        for (const auto& l : lines)
            db.exec(QString("insert into %1 set VoucherNO='%2',NO=%3,PartNumber='%4',WarehouseCode='%5',PositionCode='%6',Quantity=%7,UnitPrice=%8,Amount=%9%10")
                        .arg(line, no).arg(n++).arg(l.Part, l.Wh, l.Pos).arg(l.Qty).arg(l.Price).arg(l.Qty * l.Price)
                        .arg(l.Extra.isEmpty() ? QString() : "," + l.Extra));
    }
    void AddStockIn(const QString& no, const QString& date, const std::vector<Line>& lines) {
        AddDoc("rkdhz", "rkd", "WarehouseInDate", no, date, lines);
    }
    void AddStockOut(const QString& no, const QString& date, const std::vector<Line>& lines) {
        AddDoc("ckdhz", "ckd", "WarehouseOutDate", no, date, lines);
    }
    // A saved sales delivery at 13 percent tax, full rate; `header` adds "column=value" pairs.
    void AddDelivery(const QString& no, const QString& date, const std::vector<Line>& lines, const QString& header = {}) {
        db.exec(QString("insert into xsdhz set VoucherNO='%1',SaleDate='%2'%3").arg(no, date, header.isEmpty() ? QString() : "," + header));
        int n = 1;
        // Price includes the tax: 2 units at 11.30 give a net price of 10.00, a net amount of
        // 20.00 and an actual amount of 22.60.
        for (const auto& l : lines)
            db.exec(QString("insert into xsd set VoucherNO='%1',NO=%2,PartNumber='%3',WarehouseCode='%4',PositionCode='%5',Quantity=%6,SalePrice=%7,NoTaxSalePrice=%8,TaxRate=0.13,DR=100,NoTaxAmount=%9,ActualAmount=%10%11")
                        .arg(no).arg(n++).arg(l.Part, l.Wh, l.Pos).arg(l.Qty).arg(l.Price).arg(l.Price / 1.13).arg(l.Qty * l.Price / 1.13).arg(l.Qty * l.Price)
                        .arg(l.Extra.isEmpty() ? QString() : "," + l.Extra));
    }
    // A saved transfer of every line from its position to `target` ("warehouse/position").
    void AddTransfer(const QString& no, const QString& date, const QString& target, const std::vector<Line>& lines, const QString& offseted = {}) {
        db.exec(QString("insert into dhdhz (VoucherNO,TransferDate,OffsetedVoucherNO) values ('%1','%2','%3')").arg(no, date, offseted));
        int n = 1;
        // The target is split at its first slash, so A/P3 gives warehouse A and position P3.
        for (const auto& l : lines)
            db.exec(QString("insert into dhd set VoucherNO='%1',NO=%2,PartNumber='%3',SourceWarehouse='%4',SourcePosition='%5',TargetWarehouse='%6',TargetPosition='%7',Quantity=%8,UnitPrice=%9,Amount=%10")
                        .arg(no).arg(n++).arg(l.Part, l.Wh, l.Pos, target.section('/', 0, 0), target.section('/', 1))
                        .arg(l.Qty).arg(l.Price).arg(l.Qty * l.Price));
    }
    // Stays in force until the next call; without an hour it is 10:00.
    void At(int y, int m, int d, int h = 10) { BusinessDateTime = QDateTime(QDate(y, m, d), QTime(h, 0)); }
    // Sets the counted quantity (and amount at the row's unit cost) of one month-table row.
    void Count(const QString& T, const QString& part, const QString& wh, const QString& pos, double delta) {
        // Works from the Bill columns, so the stock-taking must have been generated before. With
        // 15 in the books a delta of 2 makes the count 17 and adds two unit costs to the amount.
        db.exec(QString("update `%1` set ActualQuantity=BillQuantity+%5,ActualAmount=BillAmount+%5*UnitPrice where PartNumber='%2' and WarehouseCode='%3' and PositionCode='%4'")
                    .arg(T, part, wh, pos).arg(delta));
    }
    // NULL comes out as empty text, and no rows give an empty string. Row order is the query's
    // own, so a query that can return several rows needs an order by.
    QString Rows(const QString& sql) {
        QStringList out;
        for (const auto& r : db.rows(sql)) out << r.join('|');
        return out.join('\n');
    }
    // Every figure a period operation moves, as text.
    QString Snapshot() {
        QString s;
        // Only months with a period row are read. The month is padded to two digits to match the
        // table name: 2024 and 5 give 202405.
        for (const auto& t : db.rows("select concat(system_year,if(system_month<10,'0',''),system_month) from pdate order by 1"))
            s += "table " + t[0] + "\n" + Rows(QString("select PartNumber,WarehouseCode,PositionCode,round(UnitPrice,4),round(FirstQuantity,2),round(FirstAmount,2),"
                                                        "round(InStockingQuantity,2),round(InStockingAmount,2),round(OutStockingQuantity,2),round(OutStockingAmount,2),"
                                                        "round(FinalQuantity,2),round(FinalAmount,2),round(ProfitAndLossQuantity,2),round(ProfitAndLossAmount,2),"
                                                        "round(BillQuantity,2),round(ActualQuantity,2) from `%1` order by 1,2,3").arg(t[0])) + "\n";
        // Takes every column, dates and document numbers included, so two snapshots agree only
        // when the business times were the same.
        s += "pdate\n" + Rows("select * from pdate order by 1,2") + "\n";
        s += "qckc\n" + Rows("select id,round(QuantityOut,2),DateTime from qckc order by id") + "\n";
        // The three kinds of line that bring stock to a position, with the quantity already drawn
        // from each.
        s += "layers\n" + Rows("select VoucherNO,NO,round(QuantityOut,2),NoGettingPrice from rkd order by 1,2") + "\n" +
             Rows("select VoucherNO,NO,round(QuantityOut,2),NoGettingPrice from pur_in order by 1,2") + "\n" +
             Rows("select VoucherNO,NO,round(QuantityOut,2),NoGettingPrice from dhd order by 1,2") + "\n";
        // The costing of posted documents' lines (an unposted line keeps what it was saved with).
        s += "draws\n" + Rows("select l.VoucherNO,l.NO,l.F_VoucherType,l.F_VoucherNO,l.F_NO,round(l.UnitPrice,4),round(l.Amount,2) from ckd l join ckdhz h using(VoucherNO) where h.KeepingAccountDate is not null order by 1,2") + "\n" +
             Rows("select l.VoucherNO,l.NO,l.F_VoucherType,l.F_VoucherNO,l.F_NO,round(l.CostPrice,4),round(l.CostAmount,2) from xsd l join xsdhz h using(VoucherNO) where h.KeepingAccountDate is not null order by 1,2") + "\n" +
             Rows("select l.VoucherNO,l.NO,l.F_VoucherType,l.F_VoucherNO,l.F_NO,round(l.UnitPrice,4),round(l.Amount,2) from dhd l join dhdhz h using(VoucherNO) where h.KeepingAccountDate is not null order by 1,2") + "\n";
        // The generated id is left out, as a repeated posting may give another; the long sort
        // fixes the order without it.
        s += "batches\n" + Rows("select LotNo,PartNumber,WarehouseCode,PositionCode,round(Quantity,2),StockingDate,VoucherName,InVoucherNO from kcmx order by StockingDate,LotNo,PartNumber,WarehouseCode,PositionCode,VoucherName,InVoucherNO,Quantity") + "\n";
        // Names the batch by lot and place, for example L1@AP0, instead of by its id, for the same
        // reason.
        s += "traces\n" + Rows("select OutVoucherNO,NO,(select concat(LotNo,'@',WarehouseCode,PositionCode) from kcmx where kcmx.id=batchtrace.ID),round(Quantity,2),VoucherName from batchtrace order by 1,2,3,4") + "\n";
        s += "returns\n" + Rows("select ReturnVoucherNO,OutVoucherNO,NO,(select concat(LotNo,'@',WarehouseCode,PositionCode) from kcmx where kcmx.id=batchreturn.ID),round(Quantity,2),VoucherName from batchreturn order by 1,2,3,4") + "\n";
        // Header totals and line quantities are both read, so an undo that reset only one of them
        // would show.
        s += "orders\n" + Rows("select VoucherNO,round(TotalInQty,2),round(TotalRemainingQty,2),KeepingAccountDate from purchaseorderhz order by 1") + "\n" +
             Rows("select VoucherNO,round(TotalInQty,2),round(TotalRemainingQty,2),KeepingAccountDate from productionorderhz order by 1") + "\n" +
             Rows("select VoucherNO,NO,round(InQuantity,2),round(RemainingQuantity,2) from productionorder order by 1,2") + "\n" +
             Rows("select VoucherNO,NO,round(InQuantity,2),round(RemainingQuantity,2) from purchaseorder order by 1,2") + "\n" +
             Rows("select VoucherNO,round(TotalInQty,2),round(TotalInAmount,2) from scpgdhz order by 1") + "\n" +
             Rows("select VoucherNO,round(TotalOutQty,2),round(TotalRemainingQty,2) from orderhz order by 1") + "\n" +
             Rows("select VoucherNO,NO,round(OutQuantity,2),round(RemainingQuantity,2) from `order` order by 1,2") + "\n" +
             Rows("select VoucherNO,round(TotalOutQty,2),round(TotalRemainingQty,2) from outreqhz order by 1") + "\n" +
             Rows("select VoucherNO,NO,round(OutQuantity,2),round(RemainingQuantity,2) from outreq order by 1,2") + "\n";
        s += "points\n" + Rows("select CustomerNO,PointsOnHand from customer order by 1") + "\n";
        // The closing order by sorts the whole union, so documents of all five kinds are mixed by
        // number.
        s += "stamps\n" + Rows("select VoucherNO,KeepingAccountDate from rkdhz union all select VoucherNO,KeepingAccountDate from ckdhz "
                               "union all select VoucherNO,KeepingAccountDate from pur_inhz union all select VoucherNO,KeepingAccountDate from xsdhz "
                               "union all select VoucherNO,KeepingAccountDate from dhdhz order by 1") + "\n";
        return s;
    }
};

}  // namespace postingtest
