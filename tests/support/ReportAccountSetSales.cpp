// The sales orders, quotations and deliveries of the report account set.

#include "tests/support/ReportAccountSet.h"

#include "platform/mysql/MyConnection.h"
#include "posting/PostedLines.h"

namespace tarvik::test {

namespace {

// A document's date within its month: the month's first 28 days and its hours.
QString SaleDocDate(const QDate& AMonth, const QString& ASeq) {
    return QStringLiteral("'%1' + interval (%2 mod 28) day + interval (%2 mod 600) minute")
        .arg(AMonth.toString(QStringLiteral("yyyy-MM-dd")), ASeq);
}

// The rules of a month's sales documents over the sequence column ASeq (the document's number
// within its month), as SQL conditions and values.
struct TSaleRules {
    QString Seq;
    bool Settled = false;  // the month's orders are delivered in full
    QString Unposted() const { return QStringLiteral("%1 mod 50=7").arg(Seq); }
    QString Closed() const { return QStringLiteral("%1 mod 25=4").arg(Seq); }
    QString Reserving() const { return QStringLiteral("%1 mod 20=3").arg(Seq); }
    QString Foreign() const { return QStringLiteral("%1 mod 10=5").arg(Seq); }
    QString Partly() const { return Settled ? QStringLiteral("false") : QStringLiteral("%1 mod 4=1").arg(Seq); }
    QString Points() const { return QStringLiteral("%1 mod 10=3").arg(Seq); }
    QString Customer() const { return QStringLiteral("if(%1 mod 2=0,'K1','K2')").arg(Seq); }
};

// The priced columns of a sales line of quantity AQty at 8 without tax and 13 % tax, the first
// line at a discount rate of 10 % and the last at a promotion price: TaxRate, FCNoTaxSalePrice,
// the price with tax, NoTaxSalePrice, DR, DA, NoTaxAmount, Tax, ActualAmount, Promotioned.
QString SaleColumns(const TSaleRules& R, const QString& ALine, const QString& AQty) {
    const QString discount = QStringLiteral("if(%1=0,0.1,0)").arg(ALine);
    return QStringLiteral("0.13,if(%1,8/7,8),9.04,8,if(%2=0,10,0),%3*8*%4,%3*8*(1-%4),%3*8*(1-%4)*0.13,"
                          "%3*8*(1-%4)*1.13,if(%2=9,'*','')")
        .arg(R.Foreign(), ALine, AQty, discount);
}

}  // namespace

void TReportAccountSet::GrowSalesTo(tarvik::mysql::TMyConnection& AConn, int AMonths) {
    if (SaleMonths == 0) {
        AConn.ExecSQL(QStringLiteral("insert ignore into customer (CustomerNO,CropName,owner,UsePoints,PointsOnHand) "
                                     "values ('K1','Kettles','Administrator',1,0),('K2','Pots','someone',1,0)"));
        AConn.ExecSQL(QStringLiteral("insert ignore into bm (DepartmentNO,DepartmentName) values ('D2','Selling')"));
        AConn.ExecSQL(
            QStringLiteral("insert ignore into person (WorkingNO,Name,DepartmentNO) values ('E2','Seller','D2')"));
    }
    const int docs = LinesPerMonth / kLinesPerDocument;
    for (; SaleMonths < AMonths; ++SaleMonths) {
        const QDate month = Month(SaleMonths);
        const QString yymm = month.toString(QStringLiteral("yyMM"));
        const TSaleRules H{QStringLiteral("seq"), Settled(SaleMonths)};
        const TSaleRules D{QStringLiteral("d.seq"), Settled(SaleMonths)};
        const QString date = SaleDocDate(month, H.Seq);
        const QString part =
            QStringLiteral("concat('G',lpad((%1*%2+l.seq) mod %3,5,'0'))").arg(D.Seq).arg(kLinesPerDocument).arg(kGoods);
        const QString posted = QStringLiteral("if(%1,null,%2)").arg(H.Unposted(), date);
        const QString ordered = QStringLiteral("(l.seq+1)");
        // An order is delivered by the delivery of its number while both are posted: every
        // fourth partly (about half of each line), the others fully.
        const QString outQty =
            QStringLiteral("if(%1,0,if(%2,(l.seq+2) div 2,l.seq+1))").arg(D.Unposted(), D.Partly());

        AConn.ExecSQL(
            QStringLiteral(
                "insert into orderhz (VoucherNO,OrderDate,DeliveryDate,ContractNo,CustomerNo,REPS,SaleType,Currency,"
                "ExchangeRate,TotalQuantity,TotalRemainingQty,TotalOutQty,Operator,OperatDate,KAName,"
                "KeepingAccountDate,`offset`,lockQOH) "
                "select concat('SO','%1',lpad(seq,5,'0')),%2,%2 + interval 10 day,concat('C',seq),%3,'E2','Retail',"
                "if(%4,'USD','RMB'),if(%4,7,1),55,0,0,'Administrator',%2,if(%5,null,'Administrator'),%6,if(%7,1,0),"
                "if(%8,1,0) from seq_0_to_%9")
                .arg(yymm, date, H.Customer(), H.Foreign(), H.Unposted(), posted, H.Closed(), H.Reserving())
                .arg(docs - 1));
        AConn.ExecSQL(
            QStringLiteral(
                "insert into `order` (VoucherNO,NO,PartNumber,TaxRate,FCNoTaxSalePrice,SaleUnitPrice,NoTaxSalePrice,"
                "DR,DA,NoTaxAmount,Tax,ActualAmount,Promotioned,Quantity,OutQuantity,RemainingQuantity) "
                "select concat('SO','%1',lpad(d.seq,5,'0')),l.seq+1,%2,%3,%4,%5,%4-%5 "
                "from seq_0_to_%6 d,seq_0_to_%7 l")
                .arg(yymm, part, SaleColumns(D, QStringLiteral("l.seq"), ordered), ordered, outQty)
                .arg(docs - 1)
                .arg(kLinesPerDocument - 1));
        AConn.ExecSQL(QStringLiteral("update orderhz h join (select VoucherNO,sum(OutQuantity) q from `order` where "
                                     "VoucherNO like 'SO%1%' group by VoucherNO) l on h.VoucherNO=l.VoucherNO set "
                                     "h.TotalOutQty=l.q,h.TotalRemainingQty=55-l.q")
                          .arg(yymm));

        AConn.ExecSQL(
            QStringLiteral(
                "insert into quotationhz (VoucherNO,QuotationDate,CustomerNo,WayOfSale,Currency,ExchangeRate,"
                "TotalQuantity,Operator,OperatDate,KAName,KeepingAccountDate) "
                "select concat('QT','%1',lpad(seq,5,'0')),%2,%3,'Retail',if(%4,'USD','RMB'),if(%4,7,1),55,"
                "'Administrator',%2,if(%5,null,'Administrator'),%6 from seq_0_to_%7")
                .arg(yymm, date, H.Customer(), H.Foreign(), H.Unposted(), posted)
                .arg(docs - 1));
        AConn.ExecSQL(
            QStringLiteral(
                "insert into quotation (VoucherNO,NO,PartNumber,TaxRate,FCNoTaxSalePrice,SalePrice,NoTaxSalePrice,"
                "DR,DA,NoTaxAmount,Tax,ActualAmount,Promotioned,Quantity) "
                "select concat('QT','%1',lpad(d.seq,5,'0')),l.seq+1,%2,%3,%4 from seq_0_to_%5 d,seq_0_to_%6 l")
                .arg(yymm, part, SaleColumns(D, QStringLiteral("l.seq"), ordered), ordered)
                .arg(docs - 1)
                .arg(kLinesPerDocument - 1));

        // Delivery N of the month takes what order N sends; a tenth of the deliveries move points
        // (every third of those redeems 30), the balance counted on per customer in posting order.
        AConn.ExecSQL(
            QStringLiteral(
                "insert into xsdhz (VoucherNO,SaleDate,CustomerNo,Saler,WayOfSale,Currency,ExchangeRate,TotalQuantity,"
                "Operator,OperatDate,KAName,KeepingAccountDate,ServerTimeOfKA,IncPoints,RemainPoints) "
                "select concat('DL','%1',lpad(seq,5,'0')),%2,%3,'E2','Retail','RMB',1,55,'Administrator',%2,"
                "if(%4,null,'Administrator'),%5,%5,if(%4 or not (%6),0,if(seq mod 30=3,-30,52)),"
                "if(%4 or not (%6),0,seq) from seq_0_to_%7")
                .arg(yymm, date, H.Customer(), H.Unposted(), posted, H.Points())
                .arg(docs - 1));
        AConn.ExecSQL(
            QStringLiteral(
                "insert into xsd (VoucherNO,NO,SO_VoucherNO,SO_NO,PartNumber,TaxRate,FCNoTaxSalePrice,SalePrice,"
                "NoTaxSalePrice,DR,DA,NoTaxAmount,Tax,ActualAmount,Promotioned,Quantity,WarehouseCode,PositionCode) "
                "select concat('DL','%1',lpad(d.seq,5,'0')),l.seq+1,if(%2,'',concat('SO','%1',lpad(d.seq,5,'0'))),"
                "if(%2,0,l.seq+1),%3,%4,if(%2,1,%5),'W1',concat('P',lpad((d.seq+l.seq) mod %6+1,2,'0')) "
                "from seq_0_to_%7 d,seq_0_to_%8 l")
                .arg(yymm, D.Unposted(), part, SaleColumns(D, QStringLiteral("l.seq"), outQty), outQty)
                .arg(kPositions)
                .arg(docs - 1)
                .arg(kLinesPerDocument - 1));
        // The lines carry their posted header's stamp, as the posting leaves them.
        posting::StampPostedLinesWhere(AConn, QStringLiteral("xsd"), QStringLiteral("l.VoucherNO like 'DL%1%'").arg(yymm));
    }
    AConn.ExecSQL(QStringLiteral("analyze table `order`,orderhz,quotation,quotationhz,xsd,xsdhz,customer,wz,gfdw,person,bm"));
}

}  // namespace tarvik::test
