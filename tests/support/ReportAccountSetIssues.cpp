// The issues of the report account set: stock-outs, sales deliveries and transfers.

#include "tests/support/ReportAccountSet.h"

#include "platform/mysql/MyConnection.h"
#include "posting/PostedLines.h"

namespace tarvik::test {

namespace {

// A document's date within its month, as the stock-ins have it: the month's first 28 days and
// its hours.
QString DocDate(const QDate& AMonth, const QString& ASeq) {
    return QStringLiteral("'%1' + interval (%2 mod 28) day + interval (%2 mod 600) minute")
        .arg(AMonth.toString(QStringLiteral("yyyy-MM-dd")), ASeq);
}

// One kind of issue: its header and line tables, the number's letter, the header's own date
// and type columns with their values, and the line's place and balance columns.
struct TIssueKind {
    QString Header, Lines;
    QChar Letter;
    QString HeadColumns, HeadValues;  // after VoucherNO, before the posting columns
    QString LineColumns, LineValues;  // after Quantity
};

}  // namespace

void TReportAccountSet::GrowIssuesTo(tarvik::mysql::TMyConnection& AConn, int AMonths) {
    if (IssueMonths == 0) {
        AConn.ExecSQL(QStringLiteral("insert ignore into bm (DepartmentNO,DepartmentName) values ('D1','Works')"));
        AConn.ExecSQL(
            QStringLiteral("insert ignore into person (WorkingNO,Name,DepartmentNO) values ('E1','Keeper','D1')"));
        AConn.ExecSQL(QStringLiteral("insert ignore into customer (CustomerNO,CropName,Owner) values "
                                     "('C1','Retail','Administrator')"));
    }
    const int docs = LinesPerMonth / kLinesPerDocument;
    const QString position = QStringLiteral("concat('P',lpad((d.seq+l.seq) mod %1+1,2,'0'))").arg(kPositions);
    const QString next = QStringLiteral("concat('P',lpad((d.seq+l.seq+1) mod %1+1,2,'0'))").arg(kPositions);
    const QString balance = QStringLiteral("10,5,50");
    const std::vector<TIssueKind> kinds = {
        {"ckdhz", "ckd", 'C', "WarehouseOutDate,WayOfWarehouseOut,DrawerNO", "%1,'Production','E1'",
         "UnitPrice,Amount,WarehouseCode,PositionCode,RemainingQuantity,RemainingUnitPrice,RemainingAmount",
         "5,5*%1,'W1'," + position + "," + balance},
        {"xsdhz", "xsd", 'S', "SaleDate,WayOfSale,Saler,CustomerNo", "%1,'Retail','E1','C1'",
         "SalePrice,NoTaxSalePrice,NoTaxAmount,ActualAmount,CostPrice,CostAmount,WarehouseCode,PositionCode,"
         "RemainingQuantity,RemainingUnitPrice,RemainingAmount",
         "8,8,8*%1,8*%1,5,5*%1,'W1'," + position + "," + balance},
        {"dhdhz", "dhd", 'T', "TransferDate,WayOfTransfer,TransferistNO", "%1,'Move','E1'",
         "UnitPrice,Amount,SourceWarehouse,SourcePosition,TargetWarehouse,TargetPosition,SourceRemainingQuantity,"
         "SourceRemainingUnitPrice,SourceRemainingAmount,TargetRemainingQuantity,TargetRemainingUnitPrice,"
         "TargetRemainingAmount",
         "5,5*%1,'W1'," + position + ",'W1'," + next + "," + balance + "," + balance}};
    for (; IssueMonths < AMonths; ++IssueMonths) {
        const QDate month = Month(IssueMonths);
        const QString yymm = month.toString(QStringLiteral("yyMM"));
        const QString date = DocDate(month, QStringLiteral("seq"));
        const QString part =
            QStringLiteral("concat('G',lpad((d.seq*%1+l.seq) mod %2,5,'0'))").arg(kLinesPerDocument).arg(kGoods);
        const QString qty = QStringLiteral("(l.seq+1)");
        for (const TIssueKind& k : kinds) {
            // Every 50th document from the seventh is not posted.
            AConn.ExecSQL(QStringLiteral("insert into %1 (VoucherNO,%2,TotalQuantity,TotalAmount,Operator,OperatDate,"
                                         "KAName,KeepingAccountDate,ServerTimeOfKA) "
                                         "select concat('%3','%4',lpad(seq,5,'0')),%5,55,275,'Administrator',%6,"
                                         "if(seq mod 50=7,null,'Administrator'),if(seq mod 50=7,null,%6),"
                                         "if(seq mod 50=7,null,%6) from seq_0_to_%7")
                              .arg(k.Header, k.HeadColumns)
                              .arg(k.Letter)
                              .arg(yymm, k.HeadValues.arg(date), date)
                              .arg(docs - 1));
            AConn.ExecSQL(QStringLiteral("insert into %1 (VoucherNO,NO,PartNumber,Quantity,%2) "
                                         "select concat('%3','%4',lpad(d.seq,5,'0')),l.seq+1,%5,%6,%7 "
                                         "from seq_0_to_%8 d,seq_0_to_%9 l")
                              .arg(k.Lines, k.LineColumns)
                              .arg(k.Letter)
                              .arg(yymm, part, qty, k.LineValues.arg(qty))
                              .arg(docs - 1)
                              .arg(kLinesPerDocument - 1));
            // The lines carry their posted header's stamp, as the posting leaves them.
            posting::StampPostedLinesWhere(AConn, k.Lines, QStringLiteral("l.VoucherNO like '%1%2%'").arg(QString(k.Letter), yymm));
        }
    }
    AConn.ExecSQL(QStringLiteral("analyze table ckd,ckdhz,xsd,xsdhz,dhd,dhdhz,wz,person,bm,customer"));
}

}  // namespace tarvik::test
