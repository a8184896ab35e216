/*
 * Fills a database with generated stock data, using statements that expand the server's sequence
 * tables, so that no row is built on the client. Master data must go in first, because the month
 * tables and the opening stock select from the goods and positions. Growing then works backwards
 * from LastMonth, one month at a time, and writes the month table, the period row, the document
 * headers and their lines.
 */
#include "tests/support/ReportAccountSet.h"

#include "platform/mysql/MyConnection.h"
#include "posting/MonthTable.h"
#include "posting/PostedLines.h"

namespace tarvik::test {

namespace {

// A document's date within its month: spread over the month's first 28 days and its hours.
QString DocDate(const QDate& AMonth, const QString& ASeq) {
    // Gives an SQL expression, not a date; ASeq is itself SQL text. With month 2024-03-01 and
    // number 30 it yields 3 March 00:30. AMonth must be the first of its month, or late numbers
    // would spill into the next.
    return QStringLiteral("'%1' + interval (%2 mod 28) day + interval (%2 mod 600) minute")
        .arg(AMonth.toString(QStringLiteral("yyyy-MM-dd")), ASeq);
}

}  // namespace

// Document 7 of March 2024 is R240300007. GrowTo builds the same number in SQL with lpad, so the
// two must change together.
QString TReportAccountSet::VoucherNO(const QDate& AMonth, int ADoc) {
    return QStringLiteral("R%1%2").arg(AMonth.toString(QStringLiteral("yyMM"))).arg(ADoc, 5, 10, QLatin1Char('0'));
}

void TReportAccountSet::SeedMasterData(tarvik::mysql::TMyConnection& AConn) const {
    AConn.ExecSQL(QStringLiteral("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main')"));
    AConn.ExecSQL(QStringLiteral("insert into hw (WarehouseCode,PositionCode,PositionName) "
                                 "select 'W1',concat('P',lpad(seq,2,'0')),concat('Shelf ',seq) from seq_1_to_%1")
                      .arg(kPositions));
    AConn.ExecSQL(QStringLiteral("insert into gfdw (SupplierNo,CropName,owner) values ('S1','Works','Administrator')"));
    AConn.ExecSQL(QStringLiteral("insert into wz (PartNumber,Name,Specification,Unit,UnitPrice,csize,SupplierNo) "
                                 "select concat('G',lpad(seq,5,'0')),concat('Goods ',seq),'M8','pcs',5,0.1,'S1' "
                                 "from seq_0_to_%1")
                      .arg(kGoods - 1));
    // Opening stock: every goods item in its first position.
    AConn.ExecSQL(QStringLiteral("insert into qckc (PartNumber,DateTime,OriginalQuantity,UnitPrice,OriginalAmount,"
                                 "WarehouseCode,PositionCode) select PartNumber,'%1',100,5,500,'W1','P01' from wz")
                      .arg(LastMonth.addMonths(-24).toString(QStringLiteral("yyyy-MM-dd"))));
}

// Months counts the months already written, so a later call goes on with the next earlier one, and
// an AMonths already reached adds none.
void TReportAccountSet::GrowTo(tarvik::mysql::TMyConnection& AConn, TReportKind AKind, int AMonths) {
    // Rounds down: 166,666 lines give 16,666 documents. LinesPerMonth must be at least
    // kLinesPerDocument, since docs - 1 ends the sequence table's name.
    const int docs = LinesPerMonth / kLinesPerDocument;
    for (; Months < AMonths; ++Months) {
        const QDate month = Month(Months);
        const QString yymm = month.toString(QStringLiteral("yyMM"));
        const QString table = posting::MonthTableName(month);
        posting::CreateMonthTable(AConn, table, 255);
        // Joins every goods item with every position of W1. The figures are constants, not sums of
        // the documents: 10 + 30 = 40 pieces, 50 + 150 = 200 at price 5.
        AConn.ExecSQL(QStringLiteral("insert into `%1` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FirstQuantity,"
                                     "FirstAmount,InStockingQuantity,InStockingAmount,FinalQuantity,FinalAmount) "
                                     "select PartNumber,hw.WarehouseCode,hw.PositionCode,5,10,50,30,150,40,200 "
                                     "from wz,hw where hw.WarehouseCode='W1'")
                          .arg(table));
        AConn.ExecSQL(QStringLiteral("insert ignore into pdate (System_Year,System_Month) values (%1,%2)")
                          .arg(month.year())
                          .arg(month.month()));
        if (AKind != TReportKind::StockIn) continue;
        // Every 100 documents the third reverses the second; every 50th from the seventh is not
        // posted.
        const QString date = DocDate(month, QStringLiteral("seq"));
        // Document 3 names document 2 as reversed, and 7 and 57 stay unposted; the remainders
        // never meet, so both halves of a pair are posted. The totals 55 and 275 are 1+...+10 and
        // that times the price 5, so they rely on ten lines per document.
        AConn.ExecSQL(
            QStringLiteral(
                "insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,KeepingAccountDate,ServerTimeOfKA,KAName,"
                "Operator,SupplierNO,StockerNO,WayOfStock,OffsetedVoucherNO,TotalQuantity,TotalAmount) "
                "select concat('R','%1',lpad(seq,5,'0')),%2,%2,if(seq mod 50=7,null,%2),if(seq mod 50=7,null,%2),"
                "if(seq mod 50=7,null,'Administrator'),'Administrator','S1','E1','Production',"
                "if(seq mod 100=3,concat('R','%1',lpad(seq-1,5,'0')),''),55,275 from seq_0_to_%3")
                .arg(yymm, date)
                .arg(docs - 1));
        // A reversing document repeats the goods of the one it reverses, negated.
        const QString source = QStringLiteral("if(d.seq mod 100=3,d.seq-1,d.seq)");
        // Document 2 takes goods G00020 to G00029 from position P03 on, and document 3 the same
        // through the source expression, with quantities -1 to -10. The cast is needed because seq
        // is unsigned and a negative product would be out of range. Each single arg fills the
        // lowest marker left, so the calls must keep their order.
        AConn.ExecSQL(
            QStringLiteral(
                "insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode,LotNO,"
                "ProductionDate,RemainingQuantity,RemainingUnitPrice,RemainingAmount) "
                "select concat('R','%1',lpad(d.seq,5,'0')),l.seq+1,concat('G',lpad((%2*%3+l.seq) mod %4,5,'0')),5,"
                "if(d.seq mod 100=3,-1,1)*cast(l.seq+1 as signed),if(d.seq mod 100=3,-5,5)*cast(l.seq+1 as signed),'W1',"
                "concat('P',lpad((%2+l.seq) mod %5+1,2,'0')),concat('L',d.seq),%6 - interval 3 day,10,5,50 "
                "from seq_0_to_%7 d,seq_0_to_%8 l")
                .arg(yymm, source)
                .arg(kLinesPerDocument)
                .arg(kGoods)
                .arg(kPositions)
                .arg(DocDate(month, QStringLiteral("d.seq")))
                .arg(docs - 1)
                .arg(kLinesPerDocument - 1));
        // The lines carry their posted header's stamp, as the posting leaves them.
        posting::StampPostedLinesWhere(AConn, QStringLiteral("rkd"), QStringLiteral("l.VoucherNO like 'R%1%'").arg(yymm));
    }
    // Refreshes the optimizer's statistics after the bulk inserts, so that query plans fit the
    // grown tables.
    AConn.ExecSQL(QStringLiteral("analyze table rkd,rkdhz,wz,gfdw,person,bm"));
}

}  // namespace tarvik::test
