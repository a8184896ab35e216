// The planning documents of the report account set: purchase requisitions, production orders,
// job assignments and out requests.

#include "tests/support/ReportAccountSet.h"

#include "platform/mysql/MyConnection.h"

namespace tarvik::test {

namespace {

// A document's date within its month, as the stock-ins have it: the month's first 28 days and
// its hours.
QString DocDate(const QDate& AMonth, const QString& ASeq) {
    // Adding day and minute offsets apart spreads documents over the month: number 30 falls on day
    // offset 2 at 00:30. The minutes stay below 600, so the time never passes 09:59.
    return QStringLiteral("'%1' + interval (%2 mod 28) day + interval (%2 mod 600) minute")
        .arg(AMonth.toString(QStringLiteral("yyyy-MM-dd")), ASeq);
}

// The rules of a month's documents over the sequence column ASeq (the document's number within
// its month), as SQL conditions and values.
struct TPlanningRules {
    // Pasted into the SQL as text, so it must be a name valid in the statement that uses it: seq
    // or d.seq.
    QString Seq;
    bool Settled = false;  // the month's documents are done in full
    // True for documents 7, 57, 107 and so on. These leave remainder 7 on division by 25, so no
    // document is both unposted and closed.
    QString Unposted() const { return QStringLiteral("%1 mod 50=7").arg(Seq); }
    QString Closed() const { return QStringLiteral("%1 mod 25=4").arg(Seq); }
    // The header columns of posting and closing: Operator, OperatDate, KAName,
    // KeepingAccountDate, `offset`.
    QString Posting(const QString& ADate) const {
        // KAName and KeepingAccountDate turn null on the same condition, so a document has both or
        // neither. A posted one is dated as it was entered.
        return QStringLiteral("'Administrator',%1,if(%2,null,'Administrator'),if(%2,null,%1),if(%3,1,0)")
            .arg(ADate, Unposted(), Closed());
    }
    // What a line of quantity AQty has had done (produced, stocked in, issued): nothing, about
    // half or all of it, by the document's number; all of it in a settled month.
    QString Done(const QString& AQty) const {
        if (Settled) return AQty;
        // The half is rounded down: quantity 10 gives 5, quantity 1 gives 0. Over quantities 1 to
        // 10 the halves add up to 25, the figure doneTotal has for such a document; change both
        // together.
        return QStringLiteral("case %1 mod 3 when 0 then 0 when 1 then floor(%2/2) else %2 end").arg(Seq, AQty);
    }
};

}  // namespace

// Adds only the months from PlanningMonths up to AMonths, so repeated calls extend the set without
// inserting a month twice. A call with no new month still analyzes the tables.
void TReportAccountSet::GrowPlanningTo(tarvik::mysql::TMyConnection& AConn, int AMonths) {
    // The master rows go in once, ahead of the first month. With insert ignore, a row whose unique
    // key already exists keeps its present values.
    if (PlanningMonths == 0) {
        AConn.ExecSQL(QStringLiteral("insert ignore into gfdw (SupplierNo,CropName,owner) values "
                                     "('S1','Works','Administrator'),('S2','Mills','someone')"));
        AConn.ExecSQL(QStringLiteral("insert ignore into bm (DepartmentNO,DepartmentName,DepartmentPNO) values "
                                     "('D1','Works',''),('D2','Paint','D1')"));
        // E001 to E040 match the seq mod 40+1 that picks applicants and workers below; odd numbers
        // belong to D1, even ones to D2.
        AConn.ExecSQL(QStringLiteral("insert ignore into person (WorkingNO,Name,DepartmentNO) select "
                                     "concat('E',lpad(seq,3,'0')),concat('Worker ',seq),if(seq mod 2,'D1','D2') "
                                     "from seq_1_to_40"));
        AConn.ExecSQL(QStringLiteral("insert ignore into customer (CustomerNO,CropName,Owner) values "
                                     "('C1','Retail','Administrator'),('C2','Trade','someone')"));
    }
    // Whole documents only: a remainder of the division is dropped. The fixed totals of 55 hold
    // only for ten lines a document.
    const int docs = LinesPerMonth / kLinesPerDocument;
    // The join pairs each document with each line number. Sequence tables include both ends, hence
    // the minus one: 100 documents need seq_0_to_99, and docs must be at least 1.
    const QString lines = QStringLiteral("from seq_0_to_%1 d,seq_0_to_%2 l").arg(docs - 1).arg(kLinesPerDocument - 1);
    const QString heads = QStringLiteral("from seq_0_to_%1").arg(docs - 1);
    for (; PlanningMonths < AMonths; ++PlanningMonths) {
        const QDate month = Month(PlanningMonths);
        const QString yymm = month.toString(QStringLiteral("yyMM"));
        // Two copies of the rules, since the header inserts read one sequence table and the line
        // inserts join two, where a bare seq would be ambiguous.
        const TPlanningRules H{QStringLiteral("seq"), Settled(PlanningMonths)};
        const TPlanningRules D{QStringLiteral("d.seq"), Settled(PlanningMonths)};
        const QString date = DocDate(month, H.Seq);
        const QString lineDate = DocDate(month, D.Seq);
        // Goods run on from document to document: with ten lines each, document 3, line index 2
        // gives 32, so G00032, starting over at kGoods.
        const QString part =
            QStringLiteral("concat('G',lpad((%1*%2+l.seq) mod %3,5,'0'))").arg(D.Seq).arg(kLinesPerDocument).arg(kGoods);
        // The brackets matter where this is pasted into 2*%3: for l.seq 4 the amount is
        // 2*(4+1)=10, not 9.
        const QString qty = QStringLiteral("(l.seq+1)");
        const QString done = D.Done(qty);
        // Header and line inserts both build their numbers here, so they match. Since lpad cuts
        // longer values to five digits, numbers stay unique only up to 99999 within a month.
        const auto no = [&yymm](QChar AKind, const QString& ASeq) {
            return QStringLiteral("concat('%1','%2',lpad(%3,5,'0'))").arg(AKind).arg(yymm, ASeq);
        };
        // A document's header totals over its lines 1..10: 55 in all, what was done.
        const QString doneTotal =
            H.Settled ? QStringLiteral("55") : QStringLiteral("case seq mod 3 when 0 then 0 when 1 then 25 else 55 end");

        // Purchase requisitions.
        AConn.ExecSQL(QStringLiteral("insert into prhz (VoucherNO,PRDate,Applicant,PrType,TotalQuantity,usedate,"
                                     "Operator,OperatDate,KAName,KeepingAccountDate,`offset`) "
                                     "select %1,%2,concat('E',lpad(seq mod 40+1,3,'0')),'Normal',55,%2 + interval 14 "
                                     "day,%3 %4")
                          .arg(no('Q', H.Seq), date, H.Posting(date), heads));
        // The supplier follows the document number, so all lines of a requisition share one. The
        // time limit equals the header's usedate.
        AConn.ExecSQL(QStringLiteral("insert into pr (VoucherNO,NO,PartNumber,Quantity,InCharge,TimeLimit,SupplierNO) "
                                     "select %1,l.seq+1,%2,%3,'E001',%4 + interval 14 day,if(d.seq mod 2=0,'S1','S2') "
                                     "%5")
                          .arg(no('Q', D.Seq), part, qty, lineDate, lines));

        // Production orders.
        AConn.ExecSQL(QStringLiteral("insert into productionorderhz (VoucherNO,OrderDate,PRODDept,WayOfProduction,"
                                     "TotalQuantity,TotalAmount,TotalRemainingQty,TotalInQty,Operator,OperatDate,"
                                     "KAName,KeepingAccountDate,`offset`) "
                                     "select %1,%2,if(seq mod 2,'D1','D2'),'Assembly',55,110,55-(%3),%3,%4 %5")
                          .arg(no('M', H.Seq), date, doneTotal, H.Posting(date), heads));
        // Done and remaining add up to the quantity: in an unsettled month, document 1's line of
        // 10 has 5 in and 5 left. At price 2 the amounts sum to the header's 110.
        AConn.ExecSQL(QStringLiteral("insert into productionorder (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,"
                                     "InQuantity,RemainingQuantity,TimeLimit,StartDate) "
                                     "select %1,l.seq+1,%2,2,%3,2*%3,%4,%3-(%4),%5 + interval 20 day,%5 + interval 2 "
                                     "day %6")
                          .arg(no('M', D.Seq), part, qty, done, lineDate, lines));

        // Job assignments, one per production order, each line drawn from the order's line.
        AConn.ExecSQL(QStringLiteral("insert into scpgdhz (VoucherNO,AssignDate,PRODDept,WayOfProduction,TotalQuantity,"
                                     "TotalAmount,TotalInQty,TotalInAmount,TotalManHours,TotalRegularWage,"
                                     "TotalManExtraHours,TotalOverTimeWage,Operator,OperatDate,KAName,"
                                     "KeepingAccountDate,`offset`) "
                                     "select %1,%2,if(seq mod 2,'D1','D2'),'Assembly',55,110,%3,2*(%3),80,800,20,300,"
                                     "%4 %5")
                          .arg(no('J', H.Seq), date, doneTotal, H.Posting(date), heads));
        // Order number and line are rebuilt from the same d.seq and l.seq, which ties each line to
        // its order. Workers advance by line, so four ten-line documents use all 40. The header's
        // hours and wages are ten times these constants: 8 to 80, 80 to 800, 2 to 20, 30 to 300.
        AConn.ExecSQL(QStringLiteral("insert into scpgd (VoucherNO,NO,PartNumber,MO_VoucherNO,MO_NO,UnitPrice,Quantity,"
                                     "Amount,StartDate,EndDate,InQuantity,InAmount,ProdEE,ManHours,RegularHourWage,"
                                     "RegularWage,ManExtraHours,OverTimeHourWage,OverTimeWage) "
                                     "select %1,l.seq+1,%2,%3,l.seq+1,2,%4,2*%4,%5,%5 + interval 1 day,%6,2*(%6),"
                                     "concat('E',lpad((d.seq*%7+l.seq) mod 40+1,3,'0')),8,10,80,2,15,30 %8")
                          .arg(no('J', D.Seq), part, no('M', D.Seq), qty, lineDate, done)
                          .arg(kLinesPerDocument)
                          .arg(lines));

        // Out requests.
        AConn.ExecSQL(QStringLiteral("insert into outreqhz (VoucherNO,OutReqDate,OutReqDept,OutReqEE,CustomerNO,"
                                     "TotalQuantity,TotalAmount,TotalRemainingQty,TotalOutQty,lockQOH,Operator,"
                                     "OperatDate,KAName,KeepingAccountDate,`offset`) "
                                     "select %1,%2,if(seq mod 2,'D1','D2'),'E001',if(seq mod 2,'C1','C2'),55,110,"
                                     "55-(%3),%3,if(seq mod 5=0,1,0),%4 %5")
                          .arg(no('K', H.Seq), date, doneTotal, H.Posting(date), heads));
        // Uses the same done expression as the orders, so the issued quantities agree with the
        // header's doneTotal: document 0 of an unsettled month has nothing issued, document 2
        // everything.
        AConn.ExecSQL(QStringLiteral("insert into outreq (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,OutQuantity,"
                                     "RemainingQuantity,TimeLimit) "
                                     "select %1,l.seq+1,%2,2,%3,2*%3,%4,%3-(%4),%5 + interval 7 day %6")
                          .arg(no('K', D.Seq), part, qty, done, lineDate, lines));
    }
    // Refreshes the optimizer's statistics after the bulk inserts, so that query plans reflect the
    // grown tables.
    AConn.ExecSQL(QStringLiteral("analyze table pr,prhz,productionorder,productionorderhz,scpgd,scpgdhz,outreq,outreqhz,"
                                 "wz,gfdw,person,bm,customer"));
}

}  // namespace tarvik::test
