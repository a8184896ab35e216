// A posting's statements do not grow with its document nor with a goods' drawn history: the
// cost layers are read through the index of open layers, and a document of many lines sends the
// statements of a document of one line.

#include "OutboundTestSupport.h"

#include "platform/mysql/MyQuery.h"
#include "posting/FifoLayers.h"
#include "posting/PostedLines.h"

namespace open_layers_test {

using namespace postingtest;

namespace {

// Statements sent and index and table rows read on a connection so far.
struct TWork {
    long long Statements = 0, RowsRead = 0;
};

TWork Work(tarvik::mysql::TMyConnection& c) {
    tarvik::mysql::TMyQuery q(c);
    q.Open("select sum(if(VARIABLE_NAME='QUESTIONS',VARIABLE_VALUE,0)),"
           "sum(if(VARIABLE_NAME in ('HANDLER_READ_FIRST','HANDLER_READ_KEY','HANDLER_READ_NEXT','HANDLER_READ_PREV',"
           "'HANDLER_READ_RND','HANDLER_READ_RND_NEXT'),VARIABLE_VALUE,0)) from information_schema.SESSION_STATUS");
    return {q.Value(0, 0).AsInteger(), q.Value(0, 1).AsInteger()};
}

class OpenLayers : public OutboundTest {
protected:
    // Goods `part` with `drawn` posted stock-ins at A/P0 drawn empty, then one of 5 at 2 still
    // open, and its balance.
    void Layers(const QString& part, int drawn) {
        db.exec(QString("insert into wz (PartNumber,Name) values ('%1','Layered')").arg(part));
        if (drawn > 0) {
            db.exec(QString("insert into rkdhz (VoucherNO,WarehouseInDate,KeepingAccountDate) select concat('%1-',seq),'2024-05-01',"
                            "'2024-05-01' + interval seq second from seq_1_to_%2").arg(part).arg(drawn));
            db.exec(QString("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount,QuantityOut) "
                            "select concat('%1-',seq),1,'%1','A','P0',2,1,2,2 from seq_1_to_%2").arg(part).arg(drawn));
        }
        db.exec(QString("insert into rkdhz (VoucherNO,WarehouseInDate,KeepingAccountDate) values ('%1-O','2024-05-10','2024-05-10')").arg(part));
        db.exec(QString("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount) values ('%1-O',1,'%1','A','P0',5,2,10)").arg(part));
        SetBalance(part, "A", "P0", 5, 10);
    }
    // The rows the server reads to find and lock the goods' oldest open layer.
    long long RowsToFindTheOpenLayer(const QString& part) {
        auto& c = ws->Conn;
        c.StartTransaction();
        const TWork before = Work(c);
        const auto layer = posting::FindOpenLayer(c, part, "A", "P0");
        const TWork after = Work(c);
        c.Rollback();
        EXPECT_TRUE(layer && layer->VoucherNo == part + "-O" && layer->Free() == 5) << part.toStdString();
        return after.RowsRead - before.RowsRead;
    }
    // Statements the posting of `no` sends.
    template <class Post>
    long long StatementsToPost(const QString& no, Post post) {
        const TWork before = Work(ws->Conn);
        QString err;
        EXPECT_TRUE(post(no, err)) << err.toStdString();
        return Work(ws->Conn).Statements - before.Statements;
    }
};

TEST_F(OpenLayers, FindingTheOpenLayerReadsNoMoreBehindAThousandDrawnOnes) {
    Layers("D1000", 1000);
    Layers("D0", 0);
    // Once first: the server reads what it keeps on the tables when it first opens them.
    RowsToFindTheOpenLayer("D0");
    const long long behindDrawn = RowsToFindTheOpenLayer("D1000"), alone = RowsToFindTheOpenLayer("D0");
    EXPECT_EQ(behindDrawn, alone);
}

// Lines that name one goods and position read its layers once: twenty lines of a tenth each
// read what one line of the same two units reads.
TEST_F(OpenLayers, LinesNamingOneGoodsAndPositionReadItsLayersOnce) {
    Layers("G5", 2);
    const auto rowsRead = [this](const std::vector<posting::TLayerNeed>& needs) {
        auto& c = ws->Conn;
        c.StartTransaction();
        const TWork before = Work(c);
        {
            posting::TDocumentLayers layers(c, needs);
            const posting::TCostLayer* front = layers.Front("G5", "A", "P0");
            EXPECT_TRUE(front && front->VoucherNo == "G5-O");
        }
        const TWork after = Work(c);
        c.Rollback();
        return after.RowsRead - before.RowsRead;
    };
    const std::vector<posting::TLayerNeed> one = {{"G5", "A", "P0", 2}};
    const std::vector<posting::TLayerNeed> twenty(20, posting::TLayerNeed{"g5", "A", "P0", 0.1});
    rowsRead(one);  // the server reads what it keeps on the tables when it first opens them
    EXPECT_EQ(rowsRead(twenty), rowsRead(one));
}

TEST_F(OpenLayers, AStockOutOfTwentyLinesSendsTheStatementsOfOneLine) {
    std::vector<Line> many;
    for (int i = 1; i <= 21; ++i) {
        const QString part = QString("M%1").arg(i);
        Layers(part, 2);
        // Each line draws 4 of its goods' open layer, behind two layers drawn empty.
        if (i > 1) many.push_back({part, "A", "P0", 4, 0});
    }
    AddCkd("C1", {{"M1", "A", "P0", 4, 0}});
    AddCkd("C20", many);
    const auto post = [this](const QString& no, QString& err) { return PostCkd(no, err); };
    EXPECT_EQ(StatementsToPost("C20", post), StatementsToPost("C1", post));
    EXPECT_EQ(Column("select concat(PartNumber,':',round(QuantityOut,2)) from rkd where VoucherNO like 'M1%-O' order by PartNumber"),
              "M1:4.00,M10:4.00,M11:4.00,M12:4.00,M13:4.00,M14:4.00,M15:4.00,M16:4.00,M17:4.00,M18:4.00,M19:4.00");
}

TEST_F(OpenLayers, AStockInOfTwentyLinesSendsTheStatementsOfOneLine) {
    std::vector<Line> many;
    for (int i = 1; i <= 21; ++i) {
        const QString part = QString("N%1").arg(i);
        db.exec(QString("insert into wz (PartNumber,Name) values ('%1','New')").arg(part));
        if (i > 1) many.push_back({part, "A", "P3", 2, 3});
    }
    AddRkd("R1", {{"N1", "A", "P3", 2, 3}});
    AddRkd("R20", many);
    const auto post = [this](const QString& no, QString& err) { return PostRkd(no, err); };
    EXPECT_EQ(StatementsToPost("R20", post), StatementsToPost("R1", post));
}

TEST_F(OpenLayers, AnOlderAccountSetGetsTheIndexAtConnectAndDrawsItsLayersMeanwhile) {
    const tarvik::test::TestDatabase fresh;
    const auto schema = [](const tarvik::test::TestDatabase& d) {
        return d.rows("select TABLE_NAME,COLUMN_NAME,ORDINAL_POSITION,COLUMN_TYPE,EXTRA,ifnull(GENERATION_EXPRESSION,'') from information_schema.COLUMNS "
                      "where TABLE_SCHEMA='" + d.name() + "' and TABLE_NAME in ('rkd','pur_in','dhd') order by TABLE_NAME,ORDINAL_POSITION") +
               d.rows("select TABLE_NAME,INDEX_NAME,SEQ_IN_INDEX,COLUMN_NAME from information_schema.STATISTICS where TABLE_SCHEMA='" + d.name() +
                      "' and TABLE_NAME in ('rkd','pur_in','dhd') order by TABLE_NAME,INDEX_NAME,SEQ_IN_INDEX");
    };
    // An older set lacks the posted lines' copies as well; the connect adds both, in this order.
    // A set of the release before has the copies, under a key without the places and figures.
    for (const char* t : {"rkd", "pur_in"})
        db.exec(QString("alter table `%1` drop index `OpenLayers`, drop column `LayerOpen`, drop index `LastDates`, drop column `PostedAt`, "
                        "drop column `DocDate`").arg(t));
    db.exec("alter table `dhd` drop index `LastDates`, add index `LastDates` (`PartNumber`,`DocDate`,`PostedAt`)");
    ASSERT_NE(schema(db), schema(fresh));
    Layers("G9", 3);
    // Without the index the layers are still found, through every layer of the goods.
    ws->Conn.StartTransaction();
    const auto layer = posting::FindOpenLayer(ws->Conn, "G9", "A", "P0");
    ws->Conn.Rollback();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->VoucherNo, "G9-O");

    posting::AddOpenLayerIndexes(ws->Conn);
    posting::AddPostedLineColumns(ws->Conn);
    EXPECT_EQ(schema(db), schema(fresh));
    posting::AddOpenLayerIndexes(ws->Conn);  // a second connect finds nothing to add
    posting::AddPostedLineColumns(ws->Conn);
    EXPECT_EQ(schema(db), schema(fresh));
    // The posted layers got their headers' stamps.
    EXPECT_EQ(Value("select count(*) from rkd l join rkdhz h using(VoucherNO) where PartNumber='G9' and h.KeepingAccountDate is not null "
                    "and l.PostedAt=h.KeepingAccountDate and l.DocDate=h.WarehouseInDate"),
              Value("select count(*) from rkd l join rkdhz h using(VoucherNO) where PartNumber='G9' and h.KeepingAccountDate is not null"));
    EXPECT_EQ(Value("select count(*) from rkd where LayerOpen=1 and PartNumber='G9'"), "1");
}

}  // namespace

} // namespace open_layers_test
