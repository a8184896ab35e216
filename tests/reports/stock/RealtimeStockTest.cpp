// The real-time stock at a cut-off (its statement run on its own over documents saved by their
// writers and posted by the dispatcher, and the window opened from the tool bar), its display
// rules and masks; the stock ledger of any range over the monthly ledger's quarter.

#include "StockLedgerFixture.h"

#include "datamodule/DMCategory.h"
#include "foundation/common/Rounding.h"
#include "foundation/controls/TDBGridColumn.h"

#include "datamodule/storage/TradeVoucherRecords.h"
#include "reports/ReportIndexes.h"
#include "reports/stock/StockAtMoment.h"
#include "reports/stock/TFrmShowSSKC.h"
#include "posting/UndoPeriod.h"
#include "shell/BusinessClock.h"

#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>

namespace realtime_stock_test {

using namespace stockledgers;
using stockmoment::TStockQuestion;

namespace {

class RealtimeStock : public StockLedgers {
protected:
    // The business clock runs from the moment each step sets, one second per tick.
    void SetUp() override {
        StockLedgers::SetUp();
        DateFollowsClock = false;
    }
    void TearDown() override {
        DateFollowsClock = true;
        StockLedgers::TearDown();
    }
    // The cut-off is the business moment (which may have ticked on since).
    static bool AtBusinessMoment(TFrmShowSSKC* f) {
        const qint64 behind = f->FrameDateTimeSearch1->dtDateTimeTo().secsTo(BusinessDateTime);
        return behind >= 0 && behind <= 5;
    }
    // The stock's rows as "part|quantity|warehouse|position|waiting in", numbers to two decimals;
    // per goods the place is one of the merged ones and is left out ("-").
    QStringList StockRows(const TStockQuestion& q) {
        const stockmoment::TStockStatement s = stockmoment::RealtimeStockSQL(q);
        QStringList rows;
        for (const QStringList& r : db.rows("select PartNumber,round(Quantity,2)+0,WarehouseCode,PositionCode,"
                                            "round(WaitInQty,2)+0 from (" + s.Full() + ") x order by 1,3,4"))
            rows << QString("%1|%2|%3|%4|%5")
                        .arg(r[0])
                        .arg(r[1].toDouble() + 0.0, 0, 'f', 2)
                        .arg(q.View == 0 ? "-" : r[2], q.View < 2 ? "-" : r[3])
                        .arg(r[4].toDouble() + 0.0, 0, 'f', 2);
        return rows;
    }
    static TStockQuestion Ask(int basis, const QString& cutOff, int view, int state = 0) {
        TStockQuestion q;
        q.Basis = basis;
        q.CutOff = QDateTime::fromString(cutOff, "yyyy-MM-dd HH:mm:ss");
        q.View = view;
        q.State = state;
        q.LatestPeriod = stockmoment::LatestPeriod(DM->dmglobal);
        return q;
    }
    void SavePurchaseOrder(const QString& no, const QDate& date, const QString& part, double qty) {
        ACGDHD d;
        auto& h = d.CGDHDHZ;
        h.VoucherNo = no;
        h.SupplierNo = "S1";
        h.PODate = date.toString("yyyy-MM-dd");
        h.ArrivalsDate = date.addDays(5).toString("yyyy-MM-dd");
        h.OperatDate = date.toString("yyyy-MM-dd") + " 08:00:00";
        h._Operator = "Administrator";
        RecPURCHASEORDER l;
        l.VoucherNo = no;
        l.No = 1;
        l.PartNumber = part;
        l.Quantity = qty;
        l.NoTaxCostPrice = 1;
        l.TaxCostPrice = 1;
        l.NoTaxAmount = qty;
        l.ActualAmount = qty;
        l.RemainingQuantity = qty;
        h.TotalQuantity = qty;
        h.NoTaxTotalAmount = qty;
        h.TotalAmount = qty;
        h.TotalRemainingQty = qty;
        d.CGDHDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveCGDHD(d, true, error)) << error.toStdString();
    }
    void SaveTransfer(const QString& no, const QDate& date, const QString& part, double qty, const QString& fromPos,
                      const QString& toPos) {
        ADHD d;
        d.DHDHZ.VoucherNO = no;
        d.DHDHZ.TransferDate = date.toString("yyyy-MM-dd");
        d.DHDHZ.OperatDate = date.toString("yyyy-MM-dd") + " 09:00:00";
        d.DHDHZ._Operator = "Administrator";
        d.DHDHZ.TotalQuantity = qty;
        d.DHDHZ.TotalAmount = qty;
        RecDHD l;
        l.VoucherNO = no;
        l.NO = 1;
        l.PartNumber = part;
        l.UnitPrice = 1;
        l.Quantity = qty;
        l.Amount = qty;
        l.SourceWarehouse = "W1";
        l.SourcePosition = fromPos;
        l.TargetWarehouse = "W1";
        l.TargetPosition = toPos;
        d.DHDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveDHD(d, true, error)) << error.toStdString();
    }
    // A second warehouse W2 with its position P1, and the books opened in January 2025.
    void OpenJanuaryWithAnnex() {
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W2','Annex')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W2','P1','Floor')");
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
        TPostingContext ctx = Ctx();
        QString error;
        ASSERT_TRUE(posting::MakeBill(ctx, 2025, 1, error)) << error.toStdString();
    }
    // The cut-off example: a stock-in of 10 posted 2025-01-05 10:00, a stock-out of 3 dated and
    // posted 2025-01-20 12:00, an unposted stock-in of 5 dated 2025-01-18 and a posted purchase
    // order with 5 of A open.
    void SeedCutOffs() {
        db.exec("insert into gfdw (SupplierNo,CropName) values ('S1','Alpha Supply')");
        TPostingContext ctx = Ctx();
        QString error;
        ASSERT_TRUE(posting::MakeBill(ctx, 2025, 1, error)) << error.toStdString();
        At(2025, 1, 5, 10);
        SaveStockIn("RK1", QDate(2025, 1, 5), "A", 10, 1);
        Post("RK1", vtRKD);
        At(2025, 1, 20, 12);
        SaveStockOut("CK1", QDate(2025, 1, 20), "A", 3);
        Post("CK1", vtCKD);
        At(2025, 1, 18, 9);
        SaveStockIn("RK2", QDate(2025, 1, 18), "A", 5, 1);
        At(2025, 1, 6, 9);
        SavePurchaseOrder("PO1", QDate(2025, 1, 6), "A", 5);
        Post("PO1", vtCGDHD);
        At(2025, 1, 25, 9);
    }
    template <class T>
    T* OpenFromToolBar(const QString& AAction) {
        QAction* action = nullptr;
        for (QAction* a : FrmMain->ToolBarCommon->actions())
            if (a->objectName() == AAction) action = a;
        EXPECT_NE(action, nullptr);
        if (!action) return nullptr;
        QWidget* button = FrmMain->ToolBarCommon->widgetForAction(action);
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([] { return !Windows<T>().isEmpty(); }, 10000));
        QApplication::processEvents();
        return Windows<T>().isEmpty() ? nullptr : Windows<T>().back();
    }
    static QString Value(TBaseDataViewForm* f, const QString& name) {
        QVariant v;
        f->frxReport1GetValue(name, {}, v);
        return v.toString();
    }
};

TEST_F(RealtimeStock, OpensFromTheToolBarAtTheBusinessMomentWithTheMonthTablesBalance) {
    TPostingContext ctx = Ctx();
    QString error;
    ASSERT_TRUE(posting::MakeBill(ctx, 2025, 1, error)) << error.toStdString();
    const double ins[] = {10, 5, 2.5};
    for (int i = 0; i < 3; ++i) {
        At(2025, 1, 5 + i);
        const QString no = QString("RK%1").arg(i + 1);
        SaveStockIn(no, QDate(2025, 1, 5 + i), "A", ins[i], 1);
        Post(no, vtRKD);
    }
    At(2025, 1, 9);
    SaveStockOut("CK1", QDate(2025, 1, 9), "A", 4);
    Post("CK1", vtCKD);
    BusinessDateTime = QDateTime(QDate(2025, 1, 20), QTime(15, 30, 12));

    TFrmShowSSKC* f = OpenFromToolBar<TFrmShowSSKC>("sskc");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cboQOHView->currentIndex(), 2);
    EXPECT_TRUE(AtBusinessMoment(f));
    EXPECT_TRUE(f->FrameDateTimeSearch1->dtpDateFrom->isHidden());
    EXPECT_FALSE(f->FrameDateTimeSearch1->dtpDateTo->isHidden());
    EXPECT_EQ(Rows(f, {"PartNumber", "Quantity", "WarehouseCode", "PositionCode"}),
              QStringList{"A|13.50|W1 - Main|P1 - Shelf"});
    EXPECT_EQ(db.scalar("select round(FinalQuantity,2) from `202501` where PartNumber='A'").value_or(""), "13.50");
    // The waiting columns mean nothing per place.
    EXPECT_EQ(Rows(f, {"WaitInQty", "WaitOutQty", "WaitProdQty", "LockQty"}), QStringList{"N/A|N/A|N/A|N/A"});
    EXPECT_EQ(Total(f, "PartNumber"), "Total(1)");
    EXPECT_EQ(Total(f, "Quantity"), "13.50");
    EXPECT_EQ(Value(f, "EndDate"), stockmoment::MomentText(f->FrameDateTimeSearch1->dtDateTimeTo()));
    EXPECT_TRUE(Value(f, "EndDate").startsWith("2025-01-20 15:30:"));

    // The refresh and the button move the cut-off to the business moment, not the computer's clock.
    f->FrameDateTimeSearch1->SetdtDateTimeTo(QDateTime(QDate(2025, 1, 5), QTime(12, 0)));
    EXPECT_EQ(Rows(f, {"PartNumber", "Quantity"}), QStringList{"A|10.00"});
    BusinessDateTime = QDateTime(QDate(2025, 1, 21), QTime(8, 0, 5));
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_TRUE(AtBusinessMoment(f));
    EXPECT_EQ(Rows(f, {"PartNumber", "Quantity"}), QStringList{"A|13.50"});
    f->FrameDateTimeSearch1->SetdtDateTimeTo(QDateTime(QDate(2025, 1, 6), QTime(12, 0)));
    BusinessDateTime = QDateTime(QDate(2025, 1, 22), QTime(8, 0, 7));
    QTest::mouseClick(f->btnDueDateNow, Qt::LeftButton);
    EXPECT_TRUE(AtBusinessMoment(f));
    EXPECT_EQ(Rows(f, {"PartNumber", "Quantity"}), QStringList{"A|13.50"});

    // Per goods: the places read "N/A"; every goods item not blocked is listed.
    f->cboQOHView->setCurrentIndex(0);
    EXPECT_FALSE(f->Engine().FrameWarehouseFilter1->cboKF->isEnabled());
    QStringList goods = Rows(f, {"PartNumber", "Quantity", "WarehouseCode", "PositionCode"});
    goods.sort();
    EXPECT_EQ(goods, (QStringList{"A|13.50|N/A|N/A", "B||N/A|N/A"}));
}

struct TCutOff {
    int Basis;
    const char* CutOff;
    int View;
    int State;
    QStringList Rows;  // part|quantity|warehouse|position|waiting in
};

// Goods with the units 箱 (100) and 个, kept in 个: 2860 个 in stock read "28箱60个" in the
// column of the quantity in units, shown in full; the quantity itself stays 2860.
TEST_F(RealtimeStock, TheQuantityInUnitsIsCombinedAndShownInFull) {
    db.exec("insert into uomtrans (PartNumber,ID,MainUOM,MainDescUOM,UOMDescribe,TransRate) values "
            "('A',1,0,0,'箱',100),('A',2,1,1,'个',1)");
    db.exec("update wz set Unit='个' where PartNumber='A'");
    DM->LoadWz(true);
    LoadUomTrans(*DM, true);
    TPostingContext ctx = Ctx();
    QString error;
    ASSERT_TRUE(posting::MakeBill(ctx, 2025, 1, error)) << error.toStdString();
    At(2025, 1, 5);
    SaveStockIn("RK1", QDate(2025, 1, 5), "A", 2860, 1);
    Post("RK1", vtRKD);
    BusinessDateTime = QDateTime(QDate(2025, 1, 20), QTime(15, 30, 12));

    TFrmShowSSKC* f = OpenFromToolBar<TFrmShowSSKC>("sskc");
    ASSERT_NE(f, nullptr);
    const QString combined =
        FormatFloatFixed(28, FormatQTYDESCFloat) + "箱" + FormatFloatFixed(60, FormatQTYDESCFloat) + "个";
    ASSERT_EQ(Rows(f, {"PartNumber", "QtyDesc"}), QStringList{"A|" + combined});
    EXPECT_EQ(db.scalar("select round(FinalQuantity,2) from `202501` where PartNumber='A'").value_or(""), "2860.00");
    // What the grid draws once the operator scrolled to the column, and room enough for it.
    TDBGridH* g = f->DBGrid1;
    TDBGridColumn* column = g->ToColumn("QtyDesc");
    ASSERT_NE(column, nullptr);
    g->scrollTo(g->model()->index(0, column->Logical()), QAbstractItemView::PositionAtCenter);
    (void)f->window()->grab();
    QApplication::processEvents();
    (void)f->window()->grab();
    const QString shown = g->model()->index(0, column->Logical()).data().toString();
    EXPECT_EQ(shown, combined);
    EXPECT_GE(column->Width(), g->fontMetrics().horizontalAdvance(shown)) << "the text is not cut";
}

TEST_F(RealtimeStock, TheCutOffsOfBothBasesAndViewsGiveTheStockOfThatMoment) {
    SeedCutOffs();
    db.exec("update wz set LowerLimit=8 where PartNumber='A'");
    const std::vector<TCutOff> cases = {
        {1, "2025-01-15 23:59:59", 2, 0, {"A|10.00|W1|P1|0.00"}},
        // A document posted exactly at the cut-off is taken back out.
        {1, "2025-01-20 12:00:00", 2, 0, {"A|10.00|W1|P1|0.00"}},
        {1, "2025-01-31 23:59:59", 2, 0, {"A|7.00|W1|P1|0.00"}},
        // The unposted stock-in counts by its date; the stock-out dated after the cut-off not.
        {0, "2025-01-19 23:59:59", 2, 0, {"A|15.00|W1|P1|0.00"}},
        {0, "2025-01-31 23:59:59", 2, 0, {"A|12.00|W1|P1|0.00"}},
        // Neither counts before the unposted one's date; the stock-out posted later is added back.
        {0, "2025-01-17 23:59:59", 2, 0, {"A|10.00|W1|P1|0.00"}},
        // Per goods: what the open purchase order still brings.
        {1, "2025-01-31 23:59:59", 0, 1, {"A|7.00|-|-|5.00"}},
        {1, "2025-01-05 09:00:00", 0, 1, {}},
        // Below the lower limit of 8: 7 is; 7 with the 5 expected is not.
        {1, "2025-01-31 23:59:59", 0, 2, {"A|7.00|-|-|5.00"}},
        {1, "2025-01-31 23:59:59", 0, 3, {}},
        {1, "2025-01-31 23:59:59", 1, 1, {"A|7.00|W1|-|0.00"}},
    };
    for (const TCutOff& c : cases) {
        SCOPED_TRACE(QString("basis %1 at %2 view %3 state %4").arg(c.Basis).arg(c.CutOff).arg(c.View).arg(c.State).toStdString());
        EXPECT_EQ(StockRows(Ask(c.Basis, c.CutOff, c.View, c.State)), c.Rows);
    }
    // The order branches read the open lines by their remaining quantity.
    const stockmoment::TStockStatement s = stockmoment::RealtimeStockSQL(Ask(1, "2025-01-31 23:59:59", 0, 1));
    EXPECT_TRUE(s.Base.contains("a.RemainingQuantity<>0 and b.offset=0 and b.KeepingAccountDate<=\"2025-01-31 23:59:59\""));
    for (const char* t : {"purchaseorder", "order", "outreq", "productionorder"})
        EXPECT_EQ(db.scalar(QString("select count(*) from information_schema.STATISTICS where TABLE_SCHEMA=database() and "
                                    "TABLE_NAME='%1' and COLUMN_NAME='RemainingQuantity' and SEQ_IN_INDEX=1")
                                .arg(t))
                      .value_or(""),
                  "1")
            << t;
}

TEST_F(RealtimeStock, AnOlderAccountSetGetsTheOpenLineKeysWhenTheProgramConnects) {
    const auto keyed = [this](const char* table) {
        return db.scalar(QString("select count(*) from information_schema.STATISTICS where TABLE_SCHEMA=database() and "
                                 "TABLE_NAME='%1' and COLUMN_NAME='RemainingQuantity' and SEQ_IN_INDEX=1")
                             .arg(table))
            .value_or("");
    };
    const char* const tables[] = {"purchaseorder", "order", "outreq", "productionorder"};
    for (const char* t : tables) db.exec(QString("alter table `%1` drop index RemainingQuantity").arg(t));
    for (const char* t : tables) EXPECT_EQ(keyed(t), "0") << t;
    AddReportIndexes(DM->dmglobal);
    for (const char* t : tables) EXPECT_EQ(keyed(t), "1") << t;
    // A second workstation connecting finds them there.
    AddReportIndexes(DM->dmglobal);
    for (const char* t : tables) EXPECT_EQ(keyed(t), "1") << t;
}

TEST_F(RealtimeStock, ACutOffAfterTheLatestPeriodReadsItsMonthTable) {
    SeedCutOffs();
    const TStockQuestion q = Ask(1, "2025-03-15 10:00:00", 2);
    EXPECT_EQ(q.LatestPeriod, 202501);
    EXPECT_TRUE(stockmoment::RealtimeStockSQL(q).Base.contains("from `202501`"));
    EXPECT_EQ(StockRows(q), QStringList{"A|7.00|W1|P1|0.00"});
}

TEST_F(RealtimeStock, BeforeTheBooksAreOpenedTheOpeningStockAndEveryDocumentCount) {
    db.exec("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) values "
            "('A','W1','P1',4,1,4)");
    At(2025, 1, 5);
    SaveStockIn("RK1", QDate(2025, 1, 5), "A", 10, 1);
    At(2025, 1, 20);
    SaveStockOut("CK1", QDate(2025, 1, 20), "A", 3);
    EXPECT_EQ(stockmoment::LatestPeriod(DM->dmglobal), 0);
    EXPECT_EQ(StockRows(Ask(1, "2025-01-19 23:59:59", 2, 1)), QStringList{"A|14.00|W1|P1|0.00"});
    EXPECT_EQ(StockRows(Ask(0, "2025-01-31 23:59:59", 2, 1)), QStringList{"A|11.00|W1|P1|0.00"});
    EXPECT_EQ(StockRows(Ask(1, "2025-01-04 23:59:59", 0, 1)), QStringList{"A|4.00|-|-|0.00"});
    // The last dates are read; the waiting columns stay empty.
    const auto rows = db.rows("select PartNumber,date(lastInDate),date(lastOutDate),WaitInQty,WaitOutQty from (" +
                              stockmoment::RealtimeStockSQL(Ask(1, "2025-01-31 23:59:59", 0, 1)).Full() + ") x");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{"A", "2025-01-05", "2025-01-20"}));
    EXPECT_EQ(rows[0][3].toDouble(), 0);
    EXPECT_EQ(rows[0][4].toDouble(), 0);
}

TEST_F(RealtimeStock, PerGoodsEveryUnblockedItemIsListedButABlockedOneWithoutStockIsNot) {
    SeedCutOffs();
    db.exec("insert into wz (PartNumber,Name,Unit,block) values ('C','Clip','pcs',1)");
    EXPECT_EQ(StockRows(Ask(1, "2025-01-31 23:59:59", 0, 0)),
              (QStringList{"A|7.00|-|-|5.00", "B|0.00|-|-|0.00"}));
    // The last receipt and issue of the goods at the cut-off.
    const auto rows = db.rows("select date(lastInDate),date(lastOutDate) from (" +
                              stockmoment::RealtimeStockSQL(Ask(1, "2025-01-15 23:59:59", 0, 0)).Full() +
                              ") x where PartNumber='A'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{"2025-01-05", ""}));
}

// The real-time stock reading view 0's latest receipt and issue per goods item through the
// dates the posting copies to the lines, and both statements summing their branches per row
// before they meet the goods, against the statements meeting every line with its header and
// every branch row with the goods: documents dated before or after they were posted, unposted
// ones, a transfer, a delivery, a month carried over and one undone again; every cut-off of
// both bases and ranges from before the first document to after the last, in every view, with
// every warehouse readable and with some.
TEST_F(RealtimeStock, TheStatementsReadingTheLinesKeyAndSummingBeforeTheGoodsGiveTheEarlierRows) {
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P2','Rack')");
    db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice) values ('C','Clip','pcs',1),('D','Dowel','pcs',1)");
    OpenJanuaryWithAnnex();
    TPostingContext ctx = Ctx();
    QString error;
    // Each document saved on its date and posted on its posting day (0: left unposted).
    struct TDoc {
        TVoucherType Type;
        const char* No;
        QDate Dated;
        QDate Posted;
        const char* Part;
        double Qty;
        const char* Place = "W1";  // the stock-in's warehouse, the transfer's target position
    };
    const auto jan = [](int d) { return QDate(2025, 1, d); };
    const auto feb = [](int d) { return QDate(2025, 2, d); };
    const auto enter = [&](const TDoc& d) {
        At(d.Dated.year(), d.Dated.month(), d.Dated.day(), 8);
        if (d.Type == vtRKD) SaveStockIn(d.No, d.Dated, d.Part, d.Qty, 1, d.Place, "P1");
        if (d.Type == vtCKD) SaveStockOut(d.No, d.Dated, d.Part, d.Qty);
        if (d.Type == vtXSCKD) SaveDelivery(d.No, d.Dated, d.Part, d.Qty);
        if (d.Type == vtDHD) SaveTransfer(d.No, d.Dated, d.Part, d.Qty, "P1", d.Place);
        if (!d.Posted.isValid()) return;
        At(d.Posted.year(), d.Posted.month(), d.Posted.day(), 9);
        Post(d.No, d.Type);
    };
    const TDoc january[] = {
        {vtRKD, "RK1", jan(3), jan(8), "A", 50},
        {vtRKD, "RK2", jan(6), jan(6), "A", 20},     // dated after RK1, posted before it
        {vtRKD, "RK3", jan(10), {}, "A", 5},         // not posted
        {vtRKD, "RK4", jan(12), jan(4), "B", 30},    // dated after it was posted
        {vtRKD, "RK5", jan(15), {}, "C", 7},         // C has only an unposted receipt
        {vtRKD, "RK6", jan(9), jan(9), "D", 9, "W2"},  // D only in the second warehouse
        {vtCKD, "CK1", jan(11), jan(11), "A", 4},
        {vtCKD, "CK2", jan(5), jan(13), "B", 3},
        {vtXSCKD, "XS1", jan(16), jan(16), "A", 2},
        {vtDHD, "DH1", jan(14), jan(14), "B", 5, "P2"},
    };
    for (const TDoc& d : january) enter(d);
    CloseMonth(2025, 1);
    const TDoc february[] = {
        {vtCKD, "CK3", jan(30), feb(3), "A", 1},  // January's date, posted in February
        {vtXSCKD, "XS2", feb(5), feb(5), "B", 1},
        {vtDHD, "DH2", feb(6), feb(6), "A", 3, "P2"},
        {vtXSCKD, "XS3", feb(7), {}, "A", 1},     // not posted
    };
    for (const TDoc& d : february) enter(d);
    // February carried over and undone: its documents are posted again in February's books.
    CloseMonth(2025, 2);
    ASSERT_TRUE(posting::UnCarryOver(ctx, 2025, 2, true, error)) << error.toStdString();
    At(2025, 2, 8, 10);
    for (const auto& [no, type] : {std::pair{"CK3", vtCKD}, std::pair{"XS2", vtXSCKD}}) Post(no, type);
    At(2025, 2, 20, 10);

    // The places a view merges are left out: the window shows "N/A" for them.
    const auto places = [](int view) {
        return view == 0 ? QString() : view == 1 ? QString("WarehouseCode,") : QString("WarehouseCode,PositionCode,");
    };
    const auto stockRows = [&](TStockQuestion q, bool earlier) {
        q.LastDatesByKey = q.SumBeforeGoods = !earlier;
        QStringList out;
        for (const QStringList& r : db.rows("select PartNumber," + places(q.View) + "round(Quantity,4)+0,ifnull(lastInDate,'-'),"
                                            "ifnull(lastOutDate,'-'),round(WaitInQty,4)+0,round(WaitOutQty,4)+0,round(amount,4)+0,"
                                            "round(tcsize,4)+0 from (" + stockmoment::RealtimeStockSQL(q).Full() + ") x order by 1,2,3"))
            out << r.join('|');
        return out;
    };
    int compared = 0, withDates = 0;
    for (int day = 0; day <= 51; day += 3) {
        const QString cutOff = QDateTime(QDate(2025, 1, 1).addDays(day), QTime(day % 2 == 0 ? 9 : 12, 0)).toString("yyyy-MM-dd HH:mm:ss");
        for (int basis : {0, 1})
            for (int view : {0, 1, 2})
                for (int state : {0, 1}) {
                    SCOPED_TRACE(QString("basis %1 at %2 view %3 state %4").arg(basis).arg(cutOff).arg(view).arg(state).toStdString());
                    TStockQuestion q = Ask(basis, cutOff, view, state);
                    const QStringList expected = stockRows(q, true);
                    EXPECT_EQ(stockRows(q, false), expected);
                    q.AllWarehouses = false;
                    q.Readable = "'W1'";
                    EXPECT_EQ(stockRows(q, false), stockRows(q, true));
                    ++compared;
                    withDates += int(expected.filter(QRegularExpression("\\|\\d{4}-")).size());
                }
    }
    EXPECT_GT(withDates, compared / 3);  // the comparison met last dates, not only empty ones
    const auto ledgerRows = [&](stockmoment::TRangeQuestion q, bool earlier) {
        q.SumBeforeGoods = q.PostedLines = !earlier;
        QStringList figures;
        for (const char* f : {"FirstQuantity", "FirstAmount", "InStockingQuantity", "OutStockingQuantity", "SaleQuantity", "SaleAmount",
                              "TranferQuantity", "FinalQuantity", "FinalAmount", "FTCSize", "AverageAmountOfInventory"})
            figures << QString("round(%1,4)+0").arg(f);
        QStringList out;
        for (const QStringList& r : db.rows("select PartNumber," + places(q.View) + figures.join(',') + " from (" +
                                            stockmoment::StockRangeSQL(q).Full() + ") x order by 1,2,3"))
            out << r.join('|');
        return out;
    };
    for (const auto& [from, to] : {std::pair{QDate(2025, 1, 1), QDate(2025, 1, 15)}, std::pair{QDate(2025, 1, 10), QDate(2025, 2, 20)},
                                   std::pair{QDate(2025, 2, 1), QDate(2025, 2, 28)}, std::pair{QDate(2025, 2, 10), QDate(2025, 1, 5)}})
        for (int view : {0, 1, 2})
            for (int state : {0, 1}) {
                SCOPED_TRACE(QString("ledger %1 .. %2 view %3 state %4").arg(from.toString(), to.toString()).arg(view).arg(state).toStdString());
                stockmoment::TRangeQuestion q;
                q.From = QDateTime(from, QTime(0, 0));
                q.To = QDateTime(to, QTime(23, 59, 59));
                q.View = view;
                q.State = state;
                const QStringList expected = ledgerRows(q, true);
                EXPECT_FALSE(expected.isEmpty());
                EXPECT_EQ(ledgerRows(q, false), expected);
                q.AllWarehouses = false;
                q.Readable = "'W1'";
                EXPECT_EQ(ledgerRows(q, false), ledgerRows(q, true));
            }
    // Each last-date branch reads the lines through their key, not every line with its header.
    const stockmoment::TStockStatement s = stockmoment::RealtimeStockSQL(Ask(1, "2025-02-10 12:00:00", 0, 0));
    EXPECT_EQ(s.Full().count("force index (LastDates)"), 6);
    // So does each of the ledger's six, and none meets a header.
    const QString ledger = stockmoment::StockRangeSQL(stockmoment::TRangeQuestion{}).Full();
    EXPECT_EQ(ledger.count("force index (LastDates)"), 6);
    EXPECT_FALSE(ledger.contains("rkdhz"));
}

// The window says which documents its figures count. By business date (the first basis) the
// saved stock-in of 5 that is not posted yet counts with the posted 10 - 3; by posting date,
// chosen with the mouse from the date-type button, only the posted 7.
TEST_F(RealtimeStock, TheWindowSaysWhetherSavedDocumentsNotYetPostedAreCounted) {
    SeedCutOffs();
    TFrmShowSSKC* f = OpenFromMenu<TFrmShowSSKC>("sskc");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->FrameDateTimeSearch1->DateByIndex(), 0);
    EXPECT_EQ(Rows(f, {"PartNumber", "Quantity"}), QStringList{"A|12.00"});
    EXPECT_TRUE(f->lbCounted->isVisible());
    EXPECT_EQ(f->lbCounted->text(), "Counted: posted documents and saved documents not yet posted, by document date up to the cut-off");

    QToolButton* by = f->FrameDateTimeSearch1->btnDateByFilter;
    QTimer pick;  // clicks the second item once the button's menu is up
    QObject::connect(&pick, &QTimer::timeout, [&pick] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || menu->actions().size() < 2) return;
        pick.stop();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(1)).center());
    });
    pick.start(50);
    QTest::mouseClick(by, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return f->FrameDateTimeSearch1->DateByIndex() == 1; }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(by->text(), "By posting date");
    EXPECT_EQ(Rows(f, {"PartNumber", "Quantity"}), QStringList{"A|7.00"});
    EXPECT_EQ(f->lbCounted->text(), "Counted: posted documents only, by posting date up to the cut-off");
}

TEST_F(RealtimeStock, PricesAreMaskedAndTheSellingPricesAnswerStarsUnderEitherRight) {
    SeedCutOffs();
    db.exec("update wz set FCPrice=4.5,SellingPrice=6 where PartNumber='A'");
    TFrmShowSSKC* f = OpenFromMenu<TFrmShowSSKC>("sskc");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->DataSource1()->RecordCount(), 1);
    // By business date (the first basis): the unposted stock-in of 5 counts.
    EXPECT_EQ(f->FrameDateTimeSearch1->DateByIndex(), 0);
    EXPECT_EQ(Rows(f, {"UnitPrice", "Amount"}), QStringList{"1.00|12.00"});
    EXPECT_EQ(Value(f, "FCPrice").toDouble(), 4.5);
    EXPECT_EQ(Value(f, "SellingPrice").toDouble(), 6);
    QStringList fields;
    f->DefineReportFields(fields);
    EXPECT_TRUE(fields.contains("FCPrice=Foreign currency price")) << fields.join(';').toStdString();
    EXPECT_TRUE(fields.contains("SellingPrice=Selling price")) << fields.join(';').toStdString();

    CurrentUser.HidePrice = 1;
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Rows(f, {"UnitPrice", "Amount"}), QStringList{"*****|*****"});
    EXPECT_EQ(Value(f, "FCPrice"), "***");
    EXPECT_EQ(Value(f, "SellingPrice"), "***");
    CurrentUser.HidePrice = 0;
    CurrentUser.HideSellingPrice = 1;
    EXPECT_EQ(Value(f, "SellingPrice"), "***");
    EXPECT_EQ(Value(f, "FCPrice"), "***");
    CurrentUser.HideSellingPrice = 0;
}

// --- the stock ledger of any range ---------------------------------------------------------------

const QStringList kFigures = {"PartNumber",       "FirstQuantity",       "FirstAmount",       "InStockingQuantity",
                              "InStockingAmount", "OutStockingQuantity", "OutStockingAmount", "SaleQuantity",
                              "SaleAmount",       "TranferQuantity",     "FinalQuantity",     "FinalAmount"};

TEST_F(RealtimeStock, TheLedgerOfAnyRangeGivesTheQuartersFiguresFromThePostedLines) {
    SeedBooks();
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P2','Rack')");
    DM->LoadPosition(true);
    At(2025, 3, 7);
    SaveTransfer("DH1", QDate(2025, 3, 7), "A", 5, "P1", "P2");
    Post("DH1", vtDHD);
    // Never posted: never counted.
    SaveStockIn("RK9", QDate(2025, 2, 3), "A", 7, 1);
    At(2025, 3, 20);

    TFrmShowdiyKCMX* f = OpenFromMenu<TFrmShowdiyKCMX>("diykcmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FrameDateTimeSearch1->StatIndex(), 1);
    EXPECT_EQ(f->FrameDateTimeSearch1->DateByIndex(), 1);
    EXPECT_TRUE(f->FrameDateTimeSearch1->btnDateByFilter->isHidden());
    EXPECT_EQ(f->cboQOHView->currentIndex(), 2);
    f->cboQOHView->setCurrentIndex(0);
    f->FrameDateTimeSearch1->SetDateRangeIndex(drBetween);
    f->FrameDateTimeSearch1->SetdtDateTimeFrom(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    f->FrameDateTimeSearch1->SetdtDateTimeTo(QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59)));
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(f->FDays, 89);
    ASSERT_EQ(Rows(f, kFigures), QStringList{"A|||110.00|110.00|40.00|40.00|20.00|20.00||50.00|50.00"});
    EXPECT_NEAR(Total(f, "AverageAmountOfInventory").toDouble(), 25, 1e-9);
    EXPECT_NEAR(Total(f, "InventoryTurnaroundTimes").toDouble(), 2.4, 0.005);
    EXPECT_NEAR(Total(f, "InventoryTurnaroundDays").toDouble(), 37.08, 0.005);
    EXPECT_EQ(Total(f, "InStockingQuantity"), "110.00");
    // No month table is read, nor any header: the lines carry their posting moments.
    EXPECT_FALSE(f->Query1.SQL.contains("`2025"));
    for (const char* header : {"pur_inhz", "rkdhz", "ckdhz", "xsdhz", "dhdhz"}) EXPECT_FALSE(f->Query1.SQL.contains(header)) << header;

    // Per warehouse the transfer between two of its positions moves nothing.
    f->cboQOHView->setCurrentIndex(1);
    EXPECT_EQ(Rows(f, {"PartNumber", "TranferQuantity", "FinalQuantity", "WarehouseCode", "PositionCode"}),
              QStringList{"A||50.00|W1 - Main|N/A"});
    f->cboQOHView->setCurrentIndex(2);
    QStringList places = Rows(f, {"PositionCode", "TranferQuantity", "FinalQuantity"});
    places.sort();
    EXPECT_EQ(places, (QStringList{"P1 - Shelf|5.00|45.00", "P2 - Rack|-5.00|5.00"}));

    // The row of a position opens the one-item ledger of the range on that place; the state
    // stays the operator's.
    DoubleClickRow(f, RowOf(f, "PositionCode", "P2"));
    ASSERT_EQ(Windows<TFrmShowShpmx>().size(), 1);
    TFrmShowShpmx* d = Windows<TFrmShowShpmx>().front();
    EXPECT_TRUE(d->FrameDateTimeSearch1->btnStatFilter->isEnabled());
    EXPECT_EQ(d->FrameDateTimeSearch1->dtDateTimeFrom().toString(Qt::ISODate), "2025-01-01T00:00:00");
    EXPECT_EQ(d->EdtPartNumber->text(), "A");
    EXPECT_EQ(d->Engine().FrameWarehouseFilter1->cboKF->KeyText(), "W1");
    EXPECT_EQ(d->Engine().FrameWarehouseFilter1->cboHw->KeyText(), "P2");
}

TEST_F(RealtimeStock, ARowThatSumsPositionsHandsNoPositionToTheOneItemLedger) {
    SeedBooks();
    TFrmShowdiyKCMX* f = OpenFromMenu<TFrmShowdiyKCMX>("diykcmx");
    ASSERT_NE(f, nullptr);
    f->cboQOHView->setCurrentIndex(1);
    ASSERT_EQ(f->DataSource1()->RecordCount(), 1);
    DoubleClickRow(f, 0);
    ASSERT_EQ(Windows<TFrmShowShpmx>().size(), 1);
    TFrmShowShpmx* d = Windows<TFrmShowShpmx>().front();
    EXPECT_EQ(d->Engine().FrameWarehouseFilter1->cboKF->KeyText(), "W1");
    EXPECT_TRUE(d->Engine().FrameWarehouseFilter1->cboHw->KeyText().isEmpty());
}

struct TRange {
    const char* From;
    const char* To;
    QString Figures;  // first, in, out, sale, final quantities
};

TEST_F(RealtimeStock, TheRangesEndsAreMovementsAndOnePassGivesTheFiguresOfThree) {
    SeedBooks();
    // RK1 was posted 2025-01-10 10:00, CK1 2025-01-15 10:00, XS1 2025-02-12 10:00, RK2 2025-03-05 10:00.
    const std::vector<TRange> ranges = {
        {"2025-01-10 10:00:00", "2025-01-15 10:00:00", "0|100|40|0|60"},
        {"2025-01-10 10:00:01", "2025-01-15 09:59:59", "100|0|0|0|100"},
        {"2025-01-01 00:00:00", "2025-03-31 23:59:59", "0|110|40|20|50"},
        {"2025-02-01 00:00:00", "2025-02-28 23:59:59", "60|0|0|20|40"},
        // From after To: no movements; the opening up to From, the closing up to To.
        {"2025-03-31 00:00:00", "2025-01-31 00:00:00", "50|0|0|0|60"},
    };
    for (const TRange& r : ranges) {
        SCOPED_TRACE(QString("%1 .. %2").arg(r.From, r.To).toStdString());
        // From the lines' own posting moments or from their headers'.
        for (const bool postedLines : {true, false})
            for (const bool onePass : {false, true})
                for (const int view : {0, 2}) {
                    stockmoment::TRangeQuestion q;
                    q.From = QDateTime::fromString(r.From, "yyyy-MM-dd HH:mm:ss");
                    q.To = QDateTime::fromString(r.To, "yyyy-MM-dd HH:mm:ss");
                    q.View = view;
                    q.State = 0;
                    q.OnePass = onePass;
                    q.PostedLines = postedLines;
                    const auto rows = db.rows("select round(FirstQuantity,2)+0,round(InStockingQuantity,2)+0,"
                                              "round(OutStockingQuantity,2)+0,round(SaleQuantity,2)+0,round(FinalQuantity,2)+0 "
                                              "from (" + stockmoment::StockRangeSQL(q).Full() + ") x where PartNumber='A'");
                    ASSERT_EQ(rows.size(), 1) << postedLines << onePass << view;
                    QStringList figures;
                    for (const QString& v : rows[0]) figures << QString::number(v.toDouble() + 0.0);
                    EXPECT_EQ(figures.join('|'), r.Figures) << "posted lines " << postedLines << " one pass " << onePass << " view " << view;
                }
    }
}

// An operator who reads only some warehouses sees the stock and the ledger of those alone, in
// every view: the rows outside them are left out before the figures are summed per goods.
TEST_F(RealtimeStock, OnlyTheReadableWarehousesAreSummedInEveryView) {
    OpenJanuaryWithAnnex();
    At(2025, 1, 5, 10);
    SaveStockIn("RK1", QDate(2025, 1, 5), "A", 10, 1);
    Post("RK1", vtRKD);
    SaveStockIn("RK2", QDate(2025, 1, 5), "A", 7, 1, "W2", "P1");
    Post("RK2", vtRKD);
    At(2025, 1, 20, 10);
    for (const int view : {0, 1, 2})
        for (const bool readsAll : {true, false}) {
            SCOPED_TRACE(QString("view %1, every warehouse %2").arg(view).arg(readsAll).toStdString());
            TStockQuestion stock = Ask(1, "2025-01-31 23:59:59", view, 1);
            stockmoment::TRangeQuestion ledger;
            ledger.From = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
            ledger.To = QDateTime(QDate(2025, 1, 31), QTime(23, 59, 59));
            ledger.View = view;
            stock.AllWarehouses = ledger.AllWarehouses = readsAll;
            stock.Readable = ledger.Readable = "'W1'";
            const QString expected = readsAll && view == 0 ? "17" : "10";
            const auto quantity = [this](const QString& sql, const char* column) {
                QStringList q;
                for (const QStringList& r : db.rows(QString("select round(sum(%1),2)+0 from (%2) x where PartNumber='A' "
                                                            "and (WarehouseCode='W1' or WarehouseCode='N/A')").arg(column, sql)))
                    q << QString::number(r[0].toDouble() + 0.0);
                return q.join('|');
            };
            EXPECT_EQ(quantity(stockmoment::RealtimeStockSQL(stock).Full(), "Quantity"), expected);
            EXPECT_EQ(quantity(stockmoment::StockRangeSQL(ledger).Full(), "FinalQuantity"), expected);
            EXPECT_EQ(quantity(stockmoment::StockRangeSQL(ledger).Full(), "InStockingQuantity"), expected);
        }
}

}  // namespace

namespace {

struct TStockPrint {
    const char* Name;
    const char* Total;
    const char* Captions[2];  // real-time stock, ledger of a range
    const char* CutOff;
    const char* Range;
};

const TStockPrint kStockPrints[] = {
    {"ENGLISH", "Total", {"Stock on hand", "Moving stock ledger"}, "Cut-off: 2025-03-20 10:00:00",
     "Range: 2025-01-01 - 2025-03-31 23:59:59"},
    {"CHINESE_SIMPLIFIED", "合计", {"实时库存", "移动库存明细帐"}, "截止日期：2025-03-20 10:00:00",
     "期间：2025-01-01 - 2025-03-31 23:59:59"}};

class StockPrint : public RealtimeStock, public ::testing::WithParamInterface<TStockPrint> {
protected:
    QTemporaryDir out;

    void SetUp() override {
        StartIn(GetParam().Name);
        for (const char* name : {"FrmShowSSKC", "FrmShowdiyKCMX"}) UseShippedTemplate(GetParam().Name, name);
    }
    static bool HasLine(const QString& AText, const QStringList& AWords) {
        QStringList escaped;
        for (const QString& w : AWords) escaped << QRegularExpression::escape(w);
        const QRegularExpression re(escaped.join(QStringLiteral("\\s+")));
        for (const QString& line : AText.split('\n'))
            if (re.match(line).hasMatch()) return true;
        return false;
    }
};

TEST_P(StockPrint, BothWindowsPrintTheirCaptionMomentsARowAndTheTotals) {
    const TStockPrint& L = GetParam();
    SeedBooks();
    At(2025, 3, 6);
    SaveStockIn("RK3", QDate(2025, 3, 6), "B", 5, 2);
    Post("RK3", vtRKD);
    At(2025, 3, 20);

    TFrmShowSSKC* sskc = OpenFromMenu<TFrmShowSSKC>("sskc");
    ASSERT_NE(sskc, nullptr);
    QString text = PrintedText(sskc, out.filePath("sskc.pdf"));
    EXPECT_TRUE(text.contains(L.Captions[0])) << text.toStdString();
    EXPECT_TRUE(text.contains(L.CutOff)) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {"A", "Bolt", "pcs", "50.00"})) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {"B", "Nut", "pcs", "5.00"})) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {L.Total + QString("(2)"), "55.00"})) << text.toStdString();

    TFrmShowdiyKCMX* diy = OpenFromMenu<TFrmShowdiyKCMX>("diykcmx");
    ASSERT_NE(diy, nullptr);
    diy->cboQOHView->setCurrentIndex(0);
    diy->FrameDateTimeSearch1->SetDateRangeIndex(drBetween);
    diy->FrameDateTimeSearch1->SetdtDateTimeFrom(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    diy->FrameDateTimeSearch1->SetdtDateTimeTo(QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59)));
    QTest::mouseClick(diy->btnRefresh, Qt::LeftButton);
    text = PrintedText(diy, out.filePath("diykcmx.pdf"));
    EXPECT_TRUE(text.contains(L.Captions[1])) << text.toStdString();
    EXPECT_TRUE(text.contains(L.Range)) << text.toStdString();
    EXPECT_TRUE(HasLine(text, {"A", "Bolt", "pcs", "0.00", "0.00", "110.00", "110.00", "40.00", "40.00", "20.00", "20.00",
                               "0.00", "50.00", "50.00"}))
        << text.toStdString();
    EXPECT_TRUE(HasLine(text, {L.Total + QString("(2)"), "115.00", "120.00", "40.00", "40.00", "20.00", "20.00", "55.00",
                               "60.00"}))
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, StockPrint, ::testing::ValuesIn(kStockPrints),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

} // namespace realtime_stock_test
