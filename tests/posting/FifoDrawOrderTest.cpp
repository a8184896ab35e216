#include "OutboundTestSupport.h"
#include "RaceSupport.h"

#include "datamodule/DM.h"
#include "datamodule/storage/TDMStorage.h"
#include "foundation/common/DBSettings.h"

namespace fifo_draw_order_test {

using namespace postingtest;

namespace {

class FifoDraw : public OutboundTest {
protected:
    // A stock-in, purchase receipt or transfer line of G1 received at A/P0, posted at `posted`
    // (an empty time leaves it unposted).
    void Receipt(const QString& kind, const QString& no, double qty, double price, const QString& posted,
                 const QString& extra = {}) {
        // One call of arg() for all values: a number may hold a percent sign.
        const QString at = kind == "dhd" ? "SourceWarehouse='B',SourcePosition='P3',TargetWarehouse='A',TargetPosition='P0'"
                                         : "WarehouseCode='A',PositionCode='P0'";
        const QString cost = kind == "pur_in" ? "NoTaxAmount" : "UnitPrice";
        db.exec(QString("insert into %1hz (VoucherNO,KeepingAccountDate) values ('%2',%3);"
                        "insert into %1 set VoucherNO='%2',NO=1,PartNumber='G1',%4,Quantity=%5,%6=%7%8")
                    .arg(kind, no, posted.isEmpty() ? "null" : "'" + posted + "'", at, QString::number(qty), cost,
                         QString::number(kind == "pur_in" ? qty * price : price), extra.isEmpty() ? QString() : "," + extra));
    }
    // NO|Quantity|UnitPrice|F_VoucherType|F_VoucherNO|Memo of every line of the stock-out.
    QList<QStringList> Pieces(const QString& no) {
        return db.rows(QString("select NO,round(Quantity,2),round(UnitPrice,2),F_VoucherType,ifnull(F_VoucherNO,''),Memo "
                               "from ckd where VoucherNO='%1' order by NO").arg(no));
    }
    QString Drawn(const QString& table) {
        return Column(QString("select concat(VoucherNO,':',round(QuantityOut,2)) from %1 order by VoucherNO").arg(table));
    }
};

TEST_F(FifoDraw, LinesDrawOpeningStockFirstThenReceiptsOfEveryKindByPostingTime) {
    SetBalance("G1", "A", "P0", 100, 300);
    db.exec("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,QuantityOut,UnitPrice) values "
            "('G1','A','P0',3,1,1),('G1','A','P0',2,0,2),('G1','A','P3',9,0,9)");
    Receipt("rkd", "R1", 4, 3, "2024-05-02 09:00:00");
    Receipt("pur_in", "P1", 1, 4, "2024-05-02 08:00:00");
    Receipt("dhd", "T1", 2, 5, "2024-05-02 09:00:00");
    Receipt("pur_in", "P2", 1, 6, "2024-05-02 09:00:00");
    Receipt("rkd", "R2", 5, 9, "2024-05-01 07:00:00", "NoGettingPrice=1");  // reversed: no layer
    Receipt("rkd", "R3", 5, 9, "");                                          // not posted
    AddCkd("C1", {{"G1", "A", "P0", 6, 0, "Memo='a'"}, {"G1", "A", "P0", 2, 0, "Memo='b'"}, {"G1", "A", "P0", 3, 0, "Memo='c'"}});
    QString err;
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();

    // The pieces of a split line come after the document's lines and draw where the pass is.
    const QString split = GetLangString("SplitFrom");
    EXPECT_EQ(Pieces("C1"), (QList<QStringList>{{"1", "2.00", "1.00", "qckc", "", "a"},
                                                {"2", "2.00", "2.00", "qckc", "", "b"},
                                                {"3", "1.00", "4.00", "pur_in", "P1", "c"},
                                                {"4", "4.00", "3.00", "rkd", "R1", split + "1"},
                                                {"5", "1.00", "6.00", "pur_in", "P2", split + "3"},
                                                {"6", "1.00", "5.00", "dhd", "T1", split + "5"}}));
    EXPECT_EQ(Column("select F_NO from ckd where NO<=2 order by NO"), Column("select ID from qckc where PositionCode='P0' order by ID"));
    EXPECT_EQ(Column("select round(QuantityOut,2) from qckc order by ID"), "3.00,2.00,0.00");
    EXPECT_EQ(Drawn("rkd"), "R1:4.00,R2:0.00,R3:0.00");
    EXPECT_EQ(Drawn("pur_in"), "P1:1.00,P2:1.00");
    EXPECT_EQ(Drawn("dhd"), "T1:1.00");
}

// More layers than one read brings: every layer is drawn once, in posting order across kinds.
TEST_F(FifoDraw, ALineAcrossManyLayersTakesThemAllInPostingOrder) {
    SetBalance("G1", "A", "P0", 1000, 3000);
    QStringList expected;
    for (int k = 0; k < 90; ++k) {
        const QString kind = k % 9 < 5 ? "rkd" : k % 9 < 8 ? "pur_in" : "dhd";
        const QString no = QString("V%1").arg(k, 3, 10, QChar('0'));
        // Posting times run backwards against the numbers within each ten, so that number
        // order is not posting order.
        const int minute = (k / 10) * 10 + (9 - k % 10);
        Receipt(kind, no, 1, 1 + k % 7, QDateTime(QDate(2024, 5, 2), QTime(10, 0)).addSecs(60 * minute).toString("yyyy-MM-dd hh:mm:ss"));
        expected << QString("%1:%2").arg(minute, 2, 10, QChar('0')).arg(kind + "/" + no);
    }
    expected.sort();
    for (auto& e : expected) e = e.section(':', 1);
    AddCkd("C1", {{"G1", "A", "P0", 89.5, 0}});
    QString err;
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    EXPECT_EQ(Column("select concat(F_VoucherType,'/',F_VoucherNO) from ckd order by NO"), expected.join(","));
    EXPECT_EQ(Value("select concat(count(*),'|',round(sum(Quantity),2)) from ckd"), "90|89.50");
    const QString last = expected.last().section('/', 1);
    EXPECT_EQ(Value(QString("select concat(count(*),'|',round(sum(QuantityOut),2)) from (select VoucherNO,QuantityOut from rkd "
                            "union all select VoucherNO,QuantityOut from pur_in union all select VoucherNO,QuantityOut from dhd) l "
                            "where VoucherNO<>'%1' and QuantityOut=1").arg(last)),
              "89|89.00");
    EXPECT_EQ(Value(QString("select round(QuantityOut,2) from (select VoucherNO,QuantityOut from rkd union all select VoucherNO,"
                            "QuantityOut from pur_in union all select VoucherNO,QuantityOut from dhd) l where VoucherNO='%1'").arg(last)),
              "0.50");
}

// A free quantity that prints like the line's quantity takes the line whole and stays open
// with what is left; the next line draws that rest before the next layer (the lines are
// written at the quantity precision, two decimals here).
TEST_F(FifoDraw, ARestBelowThePrecisionStaysOpenForTheNextLine) {
    SetBalance("G1", "A", "P0", 100, 300);
    Receipt("rkd", "R1", 5.004, 2, "2024-05-02 09:00:00");
    Receipt("rkd", "R2", 10, 3, "2024-05-02 10:00:00");
    AddCkd("C1", {{"G1", "A", "P0", 5, 0}, {"G1", "A", "P0", 1, 0}});
    QString err;
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    EXPECT_EQ(db.rows("select NO,round(Quantity,4),F_VoucherNO from ckd order by NO"),
              (QList<QStringList>{{"1", "5.0000", "R1"}, {"2", "0.0000", "R1"}, {"3", "1.0000", "R2"}}));
    EXPECT_EQ(Column("select round(QuantityOut,4) from rkd order by VoucherNO"), "5.0040,1.0000");
}

// Numbers are the operator's text: a percent sign in them is written as it stands.
TEST_F(FifoDraw, LayerNumbersWithPercentSignsAreDrawnAsWritten) {
    SetBalance("G1", "A", "P0", 100, 300);
    Receipt("rkd", "R%2", 2, 3, "2024-05-02 09:00:00");
    Receipt("pur_in", "P%1", 4, 5, "2024-05-02 10:00:00");
    AddCkd("C1", {{"G1", "A", "P0", 3, 0}});
    QString err;
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    EXPECT_EQ(Column("select concat(F_VoucherNO,':',round(Quantity,2)) from ckd order by NO"), "R%2:2.00,P%1:1.00");
    EXPECT_EQ(Drawn("rkd") + "," + Drawn("pur_in"), "R%2:2.00,P%1:1.00");
}

// Quotes, backslashes and characters beyond three-byte UTF-8 in layer numbers: each layer is
// found and drawn by its own number, one partly and one whole, whichever list form carries them.
TEST_F(FifoDraw, LayerNumbersWithQuotesBackslashesAndWideCharactersAreDrawnAsWritten) {
    const QStringList numbers = {QStringLiteral("R\"1"), QStringLiteral("R\\1"), QStringLiteral("R'1"), QStringLiteral("收\U0001F4E6"),
                                 QStringLiteral("库中")};
    for (const QString& number : numbers) {
        SCOPED_TRACE(number.toStdString());
        db.exec("delete from rkd; delete from rkdhz; delete from ckd; delete from ckdhz; delete from pur_in; delete from pur_inhz; delete from `202405`");
        SetBalance("G1", "A", "P0", 100, 300);
        const QString escaped = QString(number).replace("\\", "\\\\").replace("'", "\\'");
        Receipt("rkd", escaped, 2, 3, "2024-05-02 09:00:00");
        Receipt("pur_in", escaped + "x", 4, 5, "2024-05-02 10:00:00");
        AddCkd("C1", {{"G1", "A", "P0", 3, 0}});
        QString err;
        ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
        EXPECT_EQ(Column("select concat(F_VoucherNO,':',round(Quantity,2)) from ckd order by NO"),
                  number + ":2.00," + number + "x:1.00");
        EXPECT_EQ(Drawn("rkd") + "," + Drawn("pur_in"), number + ":2.00," + number + "x:1.00");
    }
}

// Stock-ins saved and posted by the program at one business moment: their layers are drawn by
// number as the account set compares numbers, whatever the letter case ("b2" between "A1" and
// "C3"), not by the order they were saved or posted in.
TEST_F(FifoDraw, ReceiptsPostedAtTheSameMomentAreDrawnByNumberWhateverTheCase) {
    FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
    TDM dm;
    dm.dmglobal.Open(ParamsFor(db.name()));
    DM = &dm;
    struct TDataModuleGone {
        ~TDataModuleGone() { DM = nullptr; }
    } gone;
    CurrentUser = ws->User;
    dm.LoadWarehouseRights();
    TDMStorage storage(dm);
    QString err;
    const auto stockIn = [&](const QString& no, double price) {
        ARKD d;
        d.RKDHZ.VoucherNO = no;
        d.RKDHZ.WarehouseInDate = "2024-05-15";
        d.RKDHZ.OperatDate = "2024-05-15 09:00:00";
        d.RKDHZ._Operator = "Ann";
        d.RKDHZ.TotalQuantity = 2;
        d.RKDHZ.TotalAmount = 2 * price;
        RecRKD l;
        l.VoucherNO = no;
        l.NO = 1;
        l.PartNumber = "G1";
        l.WarehouseCode = "A";
        l.PositionCode = "P0";
        l.Quantity = 2;
        l.UnitPrice = price;
        l.Amount = 2 * price;
        d.RKDS.push_back(l);
        ASSERT_TRUE(storage.SaveRKD(d, true, err, false)) << err.toStdString();
        ASSERT_TRUE(PostRkd(no, err)) << err.toStdString();
    };
    // Saved and posted in an order that is neither the numbers' nor their binary order.
    stockIn("C3", 3);
    stockIn("b2", 2);
    stockIn("A1", 1);
    EXPECT_EQ(Value("select count(distinct KeepingAccountDate) from rkdhz"), "1");

    ACKD out;
    out.CKDHZ.VoucherNO = "O1";
    out.CKDHZ.WarehouseOutDate = "2024-05-15";
    out.CKDHZ.OperatDate = "2024-05-15 11:00:00";
    out.CKDHZ._Operator = "Ann";
    out.CKDHZ.TotalQuantity = 5;
    RecCKD line;
    line.VoucherNO = "O1";
    line.No = 1;
    line.PartNumber = "G1";
    line.WarehouseCode = "A";
    line.PositionCode = "P0";
    line.Quantity = 5;
    line.Memo = "out";
    out.CKDS.push_back(line);
    ASSERT_TRUE(storage.SaveCKD(out, true, err, false)) << err.toStdString();
    ASSERT_TRUE(PostCkd("O1", err)) << err.toStdString();

    const QString split = GetLangString("SplitFrom");
    EXPECT_EQ(Pieces("O1"), (QList<QStringList>{{"1", "2.00", "1.00", "rkd", "A1", "out"},
                                                {"2", "2.00", "2.00", "rkd", "b2", split + "1"},
                                                {"3", "1.00", "3.00", "rkd", "C3", split + "2"}}));
    EXPECT_EQ(Column("select concat(VoucherNO,':',round(QuantityOut,2)) from rkd order by binary VoucherNO"), "A1:2.00,C3:1.00,b2:2.00");
}

using ConcurrentFifoDraw = Racing<FifoDraw>;

TEST_F(ConcurrentFifoDraw, TwoLongDrawsShareTheLayersWithoutTakingAnyTwice) {
    SetBalance("G1", "A", "P0", 1000, 3000);
    for (int k = 0; k < 60; ++k)
        Receipt(k % 2 ? "rkd" : "pur_in", QString("V%1").arg(k, 3, 10, QChar('0')), 1, 1 + k % 5,
                QString("2024-05-02 10:%1:00").arg(k, 2, 10, QChar('0')));
    AddCkd("C1", {{"G1", "A", "P0", 30, 0}});
    AddCkd("C2", {{"G1", "A", "P0", 30, 0}});
    Race([&](TPosting& p, int i, QString& e) { return p.KeepingAccount_CKD(i ? "C2" : "C1", e); });
    ASSERT_TRUE(ok[0] && ok[1]) << err[0].toStdString() << " / " << err[1].toStdString();
    EXPECT_EQ(Value("select concat(count(*),'|',round(sum(Quantity),2),'|',round(sum(Amount),2)) from ckd"), "60|60.00|180.00");
    EXPECT_EQ(Value("select count(distinct F_VoucherNO) from ckd"), "60");
    EXPECT_EQ(Value("select count(*) from (select QuantityOut from rkd union all select QuantityOut from pur_in) l where QuantityOut<>1"), "0");
}

}  // namespace

} // namespace fifo_draw_order_test
