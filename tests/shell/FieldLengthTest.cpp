// Widening the code, name and memo columns of an account set: every listed column at least as
// wide as asked, none narrower than before, the listed type, null rule and default on each,
// month tables where the kind lives in them, and the foreign-key checks on again afterwards.

#include "shell/FieldLengthBatches.h"
#include "tests/support/ShellTestSupport.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"

#include <QHash>
#include <QRegularExpression>
#include <cstdio>

namespace field_length_test {

namespace {

using namespace shelltest;

struct TColumnState {
    QString Type;      // "varchar(30)"
    QString Nullable;  // "YES" / "NO"
    QString Default;   // "-" for no default
};

class FieldLength : public ::testing::Test {
protected:
    tarvik::test::TestDatabase db;
    tarvik::mysql::TMyConnection conn;

    void SetUp() override {
        conn.Open(ServerParamsFor(db.name()));
        for (const char* month : {"202401", "202402"})
            posting::CreateMonthTable(conn, QLatin1String(month), 50);
    }
    // Every text column of the database: "table.column" → its state.
    QHash<QString, TColumnState> Columns() {
        QHash<QString, TColumnState> columns;
        for (const QStringList& r :
             db.rows("select lower(TABLE_NAME),lower(COLUMN_NAME),COLUMN_TYPE,IS_NULLABLE,ifnull(COLUMN_DEFAULT,'-') "
                     "from information_schema.COLUMNS where TABLE_SCHEMA=database() and CHARACTER_MAXIMUM_LENGTH "
                     "is not null"))
            columns.insert(r[0] + '.' + r[1], {r[2], r[3], r[4]});
        return columns;
    }
    int Width(const QString& key) {
        const QString type = Columns().value(key).Type;
        return type.mid(type.indexOf('(') + 1).chopped(1).toInt();
    }
    int ForeignKeyChecks() {
        tarvik::mysql::TMyQuery q(conn);
        q.Open("select @@foreign_key_checks");
        return q.Value(0, 0).AsString().toInt();
    }
    static const TWidenRow& Row(const char* spin) {
        const TWidenRow* row = FindWidenRow(QLatin1String(spin));
        EXPECT_NE(row, nullptr) << spin;
        return *row;
    }
    // The listed null rule and default as information_schema shows them.
    static void ExpectRule(const TWidenColumn& c, const TColumnState& s, const QString& where) {
        const QString tail = QString::fromLatin1(c.Tail);
        const bool notNull = tail.contains("not null", Qt::CaseInsensitive);
        EXPECT_EQ(s.Nullable, notNull ? "NO" : "YES") << where.toStdString();
        QString expected;
        if (tail.contains("default ''") || tail.contains("default \"\"")) expected = "''";
        else if (tail.contains("default NULL")) expected = "NULL";
        else if (notNull) expected = "-";
        if (!expected.isEmpty()) {
            EXPECT_EQ(s.Default, expected) << where.toStdString();
        }
    }
};

TEST_F(FieldLength, EveryRowRunsOnANewAccountSetAndNarrowsNothingAtTheCurrentWidth) {
    // Some columns start wider than their row's reference: a memo of 200, a month table's code.
    db.exec("alter table gfdw modify Memo varchar(200) default '';"
            "alter table `202401` modify Memo varchar(120) default ''");
    const QHash<QString, TColumnState> before = Columns();
    for (const TWidenRow& row : WidenRows()) {
        const int current = DataManagerFieldLength(conn, row.RefTable, row.RefColumn);
        EXPECT_EQ(current, row.Design) << row.SpinName;
        ASSERT_EQ(RunWidenBatch(conn, row, current), TWidenResult::Done) << row.SpinName;
        EXPECT_EQ(ForeignKeyChecks(), 1) << row.SpinName;
    }
    const QHash<QString, TColumnState> after = Columns();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QString was = it.value().Type, now = after.value(it.key()).Type;
        EXPECT_GE(now.mid(now.indexOf('(') + 1).chopped(1).toInt(), was.mid(was.indexOf('(') + 1).chopped(1).toInt())
            << it.key().toStdString();
    }
    EXPECT_EQ(after.value("gfdw.memo").Type, "varchar(200)");
    EXPECT_EQ(after.value("202401.memo").Type, "varchar(120)");
    for (const TWidenRow& row : WidenRows())
        for (const TWidenColumn& c : row.Columns)
            for (const QString& table : c.Table ? QStringList{c.Table} : QStringList{"202401", "202402"}) {
                const QString key = table.toLower() + '.' + QString(c.Column).toLower();
                ASSERT_TRUE(after.contains(key)) << key.toStdString();
                EXPECT_TRUE(after.value(key).Type.startsWith(QString(c.Type) + '(')) << key.toStdString();
                ExpectRule(c, after.value(key), key);
            }
}

TEST_F(FieldLength, DocumentNumbersGrowEverywhereTheyAreWrittenAndKeepTheirValues) {
    db.exec("alter table rkdhz modify VoucherNO varchar(20) NOT NULL default '';"
            "insert into batchreturn (ReturnVoucherNO,OutVoucherNO,NO,ID,Quantity,VoucherName) "
            "values ('TH2024010001','DH2024010001',1,7,2.5,'dhd')");
    const TWidenRow& row = Row("edtVoucherNOLen");
    EXPECT_EQ(DataManagerFieldLength(conn, row.RefTable, row.RefColumn), 20);
    EXPECT_EQ(RunWidenBatch(conn, row, 19), TWidenResult::Refused);
    EXPECT_EQ(Width("prhz.voucherno"), 12);
    ASSERT_EQ(RunWidenBatch(conn, row, 30), TWidenResult::Done);
    const QHash<QString, TColumnState> after = Columns();
    for (const TWidenColumn& c : row.Columns) {
        const QString key = QString(c.Table) + '.' + QString(c.Column).toLower();
        EXPECT_EQ(after.value(key).Type, "varchar(30)") << key.toStdString();
        ExpectRule(c, after.value(key), key);
    }
    EXPECT_EQ(after.value("batchreturn.returnvoucherno").Type, "varchar(30)");
    EXPECT_EQ(after.value("batchreturn.outvoucherno").Type, "varchar(30)");
    EXPECT_EQ(DataManagerFieldLength(conn, row.RefTable, row.RefColumn), 30);
    EXPECT_EQ(db.rows("select ReturnVoucherNO,OutVoucherNO,Quantity from batchreturn"),
              (QList<QStringList>{{"TH2024010001", "DH2024010001", "2.50000000"}}));
    EXPECT_EQ(ForeignKeyChecks(), 1);
}

TEST_F(FieldLength, MonthTablesBelongToTheGoodsWarehousePositionAndMemoBatchesOnly) {
    for (const TWidenRow& row : WidenRows()) {
        const QString text = WidenStatements(conn, row, row.Design).join('\n');
        const bool months = QStringList{"edtPartNumberLen", "edtWarehouseCodeLen", "edtPositionCodeLen", "edtMemoLen"}
                                .contains(row.SpinName);
        EXPECT_EQ(text.contains("`202401`"), months) << row.SpinName;
        EXPECT_EQ(text.contains("`202402`"), months) << row.SpinName;
    }
    EXPECT_EQ(MonthStockTables(conn), (QStringList{"202401", "202402"}));
}

TEST_F(FieldLength, CodesOfWarehousesAndPositionsBecomeFixedWidthAndGoodsKeepTheirRows) {
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('01','Main');"
            "insert into wz (PartNumber,Name) values ('P-0001','Bolt')");
    ASSERT_EQ(RunWidenBatch(conn, Row("edtWarehouseCodeLen"), 8), TWidenResult::Done);
    ASSERT_EQ(RunWidenBatch(conn, Row("edtPositionCodeLen"), 9), TWidenResult::Done);
    ASSERT_EQ(RunWidenBatch(conn, Row("edtPartNumberLen"), 40), TWidenResult::Done);
    const QHash<QString, TColumnState> after = Columns();
    for (const char* key : {"kfm.warehousecode", "202402.warehousecode", "dhd.targetwarehouse"})
        EXPECT_EQ(after.value(key).Type, "char(8)") << key;
    for (const char* key : {"hw.positioncode", "202401.positioncode", "kfm.defalutpositioncode"})
        EXPECT_EQ(after.value(key).Type, "char(9)") << key;
    for (const char* key : {"wz.partnumber", "202401.partnumber", "bom.partnumberlist", "scpgd.partnumber"})
        EXPECT_EQ(after.value(key).Type, "varchar(40)") << key;
    EXPECT_EQ(db.rows("select WarehouseCode,WarehouseName from kfm"), (QList<QStringList>{{"01", "Main"}}));
    EXPECT_EQ(db.rows("select PartNumber,Name from wz"), (QList<QStringList>{{"P-0001", "Bolt"}}));
}

// A code widened in one table and not in another is cut or refused where it is copied to:
// every column of a new account set (month tables included) that holds a code of the row's
// kind takes the new width.
TEST_F(FieldLength, EveryColumnHoldingTheWidenedCodeFollows) {
    const struct {
        const char* Spin;
        const char* Columns;  // the names of the columns holding that kind of code
        int Width;
    } cases[] = {
        {"edtPartNumberLen", "partnumber(list)?$", 40},
        {"edtVoucherNOLen", "voucherno$", 30},
        {"edtWarehouseCodeLen", "warehousecode$", 8},
        {"edtWorkingNOLen", "^(workingno|incharge|offerno)$", 10},
        {"edtCustomerNOLen", "^customerno$", 16},
        {"edtSupplierNOLen", "^supplierno$", 16},
        {"edtDepNOLen", "^departmentno$", 6},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(RunWidenBatch(conn, Row(c.Spin), c.Width), TWidenResult::Done) << c.Spin;
        const QRegularExpression holds(QString::fromLatin1(c.Columns));
        const QHash<QString, TColumnState> after = Columns();
        int seen = 0;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (!holds.match(it.key().section('.', 1)).hasMatch()) continue;
            ++seen;
            EXPECT_EQ(it.value().Type.section('(', 1).chopped(1).toInt(), c.Width) << c.Spin << ": " << it.key().toStdString();
        }
        EXPECT_GT(seen, 1) << c.Spin;
    }
    EXPECT_EQ(Columns().value("mobomcost.partnumberlist").Type, "varchar(40)");
    EXPECT_EQ(Columns().value("wr.warehousecode").Type, "char(8)");
}

// A width above the row's maximum is refused and changes nothing; a reference column already
// wider than the maximum keeps its own width as the limit.
TEST_F(FieldLength, AWidthAboveTheMaximumIsRefused) {
    const TWidenRow& row = Row("edtPartNumberLen");
    EXPECT_EQ(WidenMaximum(row, 13), 254);
    EXPECT_EQ(RunWidenBatch(conn, row, 255), TWidenResult::AboveMaximum);
    EXPECT_EQ(Width("wz.partnumber"), 13);
    EXPECT_EQ(Width("mobomcost.partnumber"), 13);
    ASSERT_EQ(RunWidenBatch(conn, row, 254), TWidenResult::Done);
    EXPECT_EQ(Width("mobomcost.partnumber"), 254);
    db.exec("alter table wz modify Memo varchar(1100) default ''");
    const TWidenRow& memo = Row("edtMemoLen");
    EXPECT_EQ(RunWidenBatch(conn, memo, 1101), TWidenResult::AboveMaximum);
    EXPECT_EQ(RunWidenBatch(conn, memo, 1100), TWidenResult::Done);
    EXPECT_EQ(Width("gfdw.memo"), 1100);
}

TEST_F(FieldLength, AFailingStatementEndsTheBatchAndLeavesTheChecksOn) {
    // The document-number columns of the reversal table are gone: the batch stops there.
    db.exec("alter table batchreturn drop column ReturnVoucherNO");
    EXPECT_THROW(RunWidenBatch(conn, Row("edtVoucherNOLen"), 16), tarvik::mysql::EMyError);
    EXPECT_EQ(Width("prhz.voucherno"), 16);
    EXPECT_EQ(Width("scpgd.mo_voucherno"), 16);
    EXPECT_EQ(Width("batchreturn.outvoucherno"), 12);
    EXPECT_EQ(ForeignKeyChecks(), 1);

    // A direct row's second statement runs only after the first succeeded.
    db.exec("alter table gfdw drop column CropName");
    EXPECT_THROW(RunWidenBatch(conn, Row("edtCorpNameLen"), 150), tarvik::mysql::EMyError);
    EXPECT_EQ(Width("customer.cropname"), 100);
}

TEST_F(FieldLength, AnUnreadableWidthIsZeroAndTheColumnsKeepTheirOwn) {
    db.exec("drop table zffs");
    EXPECT_EQ(DataManagerFieldLength(conn, "zffs", "WayOfPayment"), 0);
    EXPECT_EQ(DataManagerFieldLength(conn, "wz", "Name"), 50);
    db.exec("create table zffs (WayOfPayment date)");
    EXPECT_EQ(DataManagerFieldLength(conn, "zffs", "WayOfPayment"), 0);  // a type without a width
    // The reference reads 0, so any width passes the check, yet no other column is narrowed.
    ASSERT_EQ(RunWidenBatch(conn, Row("edtPayTypeLen"), 5), TWidenResult::Done);
    EXPECT_EQ(Width("orderhz.paytype"), 20);
    EXPECT_EQ(Width("quotationhz.paytype"), 20);
}

} // namespace

namespace {

// A measurement, run by hand (--gtest_also_run_disabled_tests): the goods-code batch of an
// account set with two years of month tables of 50,000 balance rows each.
TEST_F(FieldLength, DISABLED_GoodsCodeBatchOverTwoYearsOfMonthTables) {
    QStringList fill{"SET FOREIGN_KEY_CHECKS=0"};
    for (int m = 1; m <= 24; ++m) {
        const QString table = posting::MonthTableName(2023 + (m - 1) / 12, (m - 1) % 12 + 1);
        posting::CreateMonthTable(conn, table, 50);
        fill << QString("insert into `%1` (PartNumber,WarehouseCode,PositionCode,FinalQuantity) "
                        "select concat('P',seq),'01','001',seq from seq_1_to_50000").arg(table);
    }
    for (const QString& s : fill) conn.ExecSQL(s);
    conn.ExecSQL("SET FOREIGN_KEY_CHECKS=1");
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(RunWidenBatch(conn, Row("edtPartNumberLen"), 30), TWidenResult::Done);
    std::printf("goods-code batch over 24 month tables of 50,000 rows: %lld ms\n", static_cast<long long>(t.elapsed()));
    EXPECT_EQ(Width("202412.partnumber"), 30);
    EXPECT_EQ(db.scalar("select count(*) from `202406`"), "50000");
}

} // namespace

} // namespace field_length_test
