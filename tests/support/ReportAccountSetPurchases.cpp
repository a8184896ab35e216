// The purchase orders and the receipts drawn from them of the report account set.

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

// The rules of a month's documents over the sequence column ASeq (the document's number within
// its month), as SQL conditions and values.
struct TPurchaseRules {
    QString Seq;
    bool Settled = false;  // the month's orders are received in full
    QString Unposted() const { return QStringLiteral("%1 mod 50=7").arg(Seq); }
    QString Reversing() const { return QStringLiteral("%1 mod 100=3").arg(Seq); }
    QString Reversed() const { return QStringLiteral("%1 mod 100=2").arg(Seq); }
    QString Closed() const { return QStringLiteral("%1 mod 25=4").arg(Seq); }
    QString Foreign() const { return QStringLiteral("%1 mod 10=5").arg(Seq); }
    QString Partly() const { return Settled ? QStringLiteral("false") : QStringLiteral("%1 mod 4=1").arg(Seq); }
    QString Supplier() const { return QStringLiteral("if(%1 mod 2=0,'S1','S2')").arg(Seq); }
    // Whether receipt ASeq of the month is drawn from order ASeq: both posted, the receipt
    // neither reversing nor reversed.
    QString Drawn() const {
        return QStringLiteral("not (%1 or %2 or %3)").arg(Unposted(), Reversing(), Reversed());
    }
};

// A line's ordered quantity (line ALine from 0: 1 to 10) and the quantity its receipt takes:
// about half of it from a partly received order.
QString OrderedQty(const QString& ALine) { return QStringLiteral("(%1+1)").arg(ALine); }
QString ReceivedQty(const TPurchaseRules& R, const QString& ALine) {
    return QStringLiteral("if(%1,(%2+2) div 2,%2+1)").arg(R.Partly(), ALine);
}

// The priced columns of a line of quantity AQty at 5 without tax and 13 % tax, the first line
// with a discount rate of 10 % (its discount taken off the amounts): TaxRate, FCNoTaxCostPrice,
// TaxCostPrice, NoTaxCostPrice, DR, DA, NoTaxAmount, Tax, ActualAmount.
QString PricedColumns(const TPurchaseRules& R, const QString& ALine, const QString& AQty) {
    const QString discount = QStringLiteral("if(%1=0,0.1,0)").arg(ALine);
    return QStringLiteral("0.13,if(%1,5/7,5),5.65,5,if(%2=0,10,0),%3*5*%4,%3*5*(1-%4),%3*5*(1-%4)*0.13,"
                          "%3*5*(1-%4)*1.13")
        .arg(R.Foreign(), ALine, AQty, discount);
}

}  // namespace

QString TReportAccountSet::OrderNO(const QDate& AMonth, int ADoc) {
    return QStringLiteral("O%1%2").arg(AMonth.toString(QStringLiteral("yyMM"))).arg(ADoc, 5, 10, QLatin1Char('0'));
}

QString TReportAccountSet::ReceiptNO(const QDate& AMonth, int ADoc) {
    return QStringLiteral("P%1%2").arg(AMonth.toString(QStringLiteral("yyMM"))).arg(ADoc, 5, 10, QLatin1Char('0'));
}

void TReportAccountSet::GrowPurchasesTo(tarvik::mysql::TMyConnection& AConn, int AMonths) {
    if (PurchaseMonths == 0) {
        AConn.ExecSQL(QStringLiteral("insert ignore into gfdw (SupplierNo,CropName,owner) values "
                                     "('S1','Works','Administrator'),('S2','Mills','someone')"));
        AConn.ExecSQL(QStringLiteral("insert ignore into bm (DepartmentNO,DepartmentName) values ('D1','Buying')"));
        AConn.ExecSQL(
            QStringLiteral("insert ignore into person (WorkingNO,Name,DepartmentNO) values ('E1','Buyer','D1')"));
    }
    const int docs = LinesPerMonth / kLinesPerDocument;
    for (; PurchaseMonths < AMonths; ++PurchaseMonths) {
        const QDate month = Month(PurchaseMonths);
        const QString yymm = month.toString(QStringLiteral("yyMM"));
        const TPurchaseRules H{QStringLiteral("seq"), Settled(PurchaseMonths)};
        const TPurchaseRules D{QStringLiteral("d.seq"), Settled(PurchaseMonths)};
        const QString date = DocDate(month, H.Seq);
        const QString lineDate = DocDate(month, D.Seq);
        const QString part =
            QStringLiteral("concat('G',lpad((%1*%2+l.seq) mod %3,5,'0'))").arg(D.Seq).arg(kLinesPerDocument).arg(kGoods);
        const QString posted = QStringLiteral("if(%1,null,%2)").arg(H.Unposted(), date);
        // Totals of a document: 55 ordered, the first line's discount of 0.5 taken off.
        const QString totals = QStringLiteral("55,0.5,274.5,274.5*0.13,274.5*1.13");

        AConn.ExecSQL(
            QStringLiteral(
                "insert into purchaseorderhz (VoucherNO,PODate,ContractNo,ArrivalsDate,PODepartment,SupplierNo,POType,"
                "REPS,Currency,ExchangeRate,TotalQuantity,TotalDA,NoTaxTotalAmount,TotalTax,TotalAmount,"
                "TotalRemainingQty,TotalInQty,Operator,OperatDate,KAName,KeepingAccountDate,`offset`) "
                "select concat('O','%1',lpad(seq,5,'0')),%2,concat('C',seq),%2 + interval 10 day,'D1',%3,'Normal',"
                "'E1',if(%4,'USD','RMB'),if(%4,7,1),%5,0,0,'Administrator',%2,if(%6,null,'Administrator'),%7,"
                "if(%8,1,0) from seq_0_to_%9")
                .arg(yymm, date, H.Supplier(), H.Foreign(), totals, H.Unposted(), posted, H.Closed())
                .arg(docs - 1));
        const QString ordered = OrderedQty(QStringLiteral("l.seq"));
        // In a settled month a posted order whose receipt was reversed was received by a later one.
        const QString inQty = D.Settled ? QStringLiteral("if(%1,0,%2)").arg(D.Unposted(), ordered)
                                        : QStringLiteral("if(%1,%2,0)").arg(D.Drawn(), ReceivedQty(D, QStringLiteral("l.seq")));
        AConn.ExecSQL(
            QStringLiteral(
                "insert into purchaseorder (VoucherNO,NO,PartNumber,TaxRate,FCNoTaxCostPrice,TaxCostPrice,"
                "NoTaxCostPrice,DR,DA,NoTaxAmount,Tax,ActualAmount,Quantity,InQuantity,RemainingQuantity) "
                "select concat('O','%1',lpad(d.seq,5,'0')),l.seq+1,%2,%3,%4,%5,%4-%5 "
                "from seq_0_to_%6 d,seq_0_to_%7 l")
                .arg(yymm, part, PricedColumns(D, QStringLiteral("l.seq"), ordered), ordered, inQty)
                .arg(docs - 1)
                .arg(kLinesPerDocument - 1));
        AConn.ExecSQL(QStringLiteral("update purchaseorderhz h join (select VoucherNO,sum(InQuantity) q from "
                                     "purchaseorder where VoucherNO like 'O%1%' group by VoucherNO) l on "
                                     "h.VoucherNO=l.VoucherNO set h.TotalInQty=l.q,h.TotalRemainingQty=55-l.q")
                          .arg(yymm));

        // Receipt N of the month takes what order N sends; a reversing receipt repeats the goods
        // of the one it reverses, negated.
        AConn.ExecSQL(
            QStringLiteral(
                "insert into pur_inhz (VoucherNO,WarehouseInDate,PODepartment,SupplierNo,POType,REPS,Currency,"
                "ExchangeRate,TotalQuantity,TotalDA,NoTaxTotalAmount,TotalTax,TotalAmount,OffsetedVoucherNO,Operator,"
                "OperatDate,KAName,KeepingAccountDate,ServerTimeOfKA) "
                "select concat('P','%1',lpad(seq,5,'0')),%2,'D1',%3,'Normal','E1',if(%4,'USD','RMB'),if(%4,7,1),"
                "0,0,0,0,0,if(%5,concat('P','%1',lpad(seq-1,5,'0')),''),'Administrator',%2,"
                "if(%6,null,'Administrator'),%7,%7 from seq_0_to_%8")
                .arg(yymm, date, H.Supplier(), H.Foreign(), H.Reversing(), H.Unposted(), posted)
                .arg(docs - 1));
        const QString sign = QStringLiteral("if(%1,-1,1)").arg(D.Reversing());
        // The quantity received of the reversed receipt's line, for the reversing one.
        const TPurchaseRules source{QStringLiteral("if(%1,d.seq-1,d.seq)").arg(D.Reversing()), D.Settled};
        const QString received = QStringLiteral("%1*cast(%2 as signed)").arg(sign, ReceivedQty(source, QStringLiteral("l.seq")));
        AConn.ExecSQL(
            QStringLiteral(
                "insert into pur_in (VoucherNO,NO,PartNumber,PO_VoucherNO,PO_NO,TaxRate,FCNoTaxCostPrice,TaxCostPrice,"
                "NoTaxCostPrice,DR,DA,NoTaxAmount,Tax,ActualAmount,Quantity,WarehouseCode,PositionCode,"
                "RemainingQuantity,RemainingUnitPrice,RemainingAmount,LotNO,ProductionDate) "
                "select concat('P','%1',lpad(d.seq,5,'0')),l.seq+1,%2,if(%3,concat('O','%1',lpad(d.seq,5,'0')),''),"
                "if(%3,l.seq+1,0),%4,%5,'W1',concat('P',lpad((d.seq+l.seq) mod %6+1,2,'0')),%5,5,%5*5,"
                "concat('L',d.seq),%7 - interval 3 day from seq_0_to_%8 d,seq_0_to_%9 l")
                .arg(yymm, part, D.Drawn(), PricedColumns(source, QStringLiteral("l.seq"), received), received)
                .arg(kPositions)
                .arg(lineDate)
                .arg(docs - 1)
                .arg(kLinesPerDocument - 1));
        AConn.ExecSQL(QStringLiteral("update pur_inhz h join (select VoucherNO,sum(Quantity) q,sum(DA) da,"
                                     "sum(NoTaxAmount) n,sum(Tax) t,sum(ActualAmount) a from pur_in where VoucherNO "
                                     "like 'P%1%' group by VoucherNO) l on h.VoucherNO=l.VoucherNO set "
                                     "h.TotalQuantity=l.q,h.TotalDA=l.da,h.NoTaxTotalAmount=l.n,h.TotalTax=l.t,"
                                     "h.TotalAmount=l.a")
                          .arg(yymm));
        // The lines carry their posted header's stamp, as the posting leaves them.
        posting::StampPostedLinesWhere(AConn, QStringLiteral("pur_in"), QStringLiteral("l.VoucherNO like 'P%1%'").arg(yymm));
    }
    AConn.ExecSQL(QStringLiteral("analyze table pur_in,pur_inhz,purchaseorder,purchaseorderhz,wz,gfdw,person,bm"));
}

}  // namespace tarvik::test
