// Eight workstations, each an OS process of its own with its own connection, post fifty
// documents each at once: stock-ins, stock-outs, transfers and reversals of one FIFO goods
// item, one moving-average item and one item kept in batches, while the month is closed by a
// stock-take and carried over. Every posting goes through or is refused for a business reason
// (never for a deadlock), and what they leave equals a serial replay, in the order they
// committed, on a second account set with the same start. On a test cluster (label galera) the
// workstations go round its three nodes; the retries and the turns to run alone they used are
// printed with the wall time.

#include "PeriodsTestSupport.h"

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace multi_workstation_test {

using namespace postingtest;
using namespace posting;

namespace {

constexpr int kWorkstations = 8;
constexpr int kDocuments = 50;

struct TDocLine {
    QString Part, Wh, Pos, ToWh, ToPos, Lot;
    double Qty = 0, Price = 0;
};

struct TDoc {
    QString Kind;  // "rkd", "ckd", "dhd"
    QString No, Reverses;
    std::vector<TDocLine> Lines;
};

// The documents of one workstation, the same on every run.
std::vector<TDoc> DocumentsOf(int station) {
    std::mt19937 random(1000 + station);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::vector<TDoc> docs;
    for (int k = 0; k < kDocuments; ++k) {
        TDoc d;
        d.No = QString("W%1-%2").arg(station).arg(k, 2, 10, QChar('0'));
        const int r = pick(10);
        std::vector<int> posted;
        for (int j = 0; j < k; ++j)
            if (docs[j].Reverses.isEmpty()) posted.push_back(j);
        if (r == 9 && !posted.empty()) {
            const TDoc& original = docs[posted[pick(int(posted.size()))]];
            d.Kind = original.Kind;
            d.Reverses = original.No;
            d.Lines = original.Lines;
            for (auto& l : d.Lines) l.Qty = -l.Qty;
        } else if (r < 4) {
            d.Kind = "rkd";
            if (pick(3)) d.Lines.push_back({"F1", "A", "P0", {}, {}, {}, double(1 + pick(6)), double(2 + pick(4))});
            if (pick(3)) d.Lines.push_back({"M1", pick(2) ? "A" : "B", "P3", {}, {}, {}, double(1 + pick(6)), double(2 + pick(4))});
            if (pick(2) || d.Lines.empty())
                d.Lines.push_back({"L1", "A", "P3", {}, {}, QString("L%1-%2").arg(station).arg(k), double(1 + pick(4)), 1.5});
        } else if (r < 7) {
            d.Kind = "ckd";
            if (pick(3)) d.Lines.push_back({"F1", "A", "P0", {}, {}, {}, double(1 + pick(5)), 0});
            if (pick(3)) d.Lines.push_back({"M1", pick(2) ? "A" : "B", "P3", {}, {}, {}, double(1 + pick(5)), 0});
            if (pick(2) || d.Lines.empty()) d.Lines.push_back({"L1", "A", "P3", {}, {}, {}, double(1 + pick(3)), 0});
        } else {
            d.Kind = "dhd";
            if (pick(3)) d.Lines.push_back({"F1", "A", "P0", "A", "P5", {}, double(1 + pick(3)), 0});
            if (pick(3)) {
                const bool ab = pick(2);
                d.Lines.push_back({"M1", ab ? "A" : "B", "P3", ab ? "B" : "A", "P3", {}, double(1 + pick(3)), 0});
            }
            if (pick(2) || d.Lines.empty()) d.Lines.push_back({"L1", "A", "P3", "B", "P3", {}, double(1 + pick(2)), 0});
        }
        // A reversal matches its lines with the reversed document's by line number.
        if (d.Reverses.isEmpty()) std::shuffle(d.Lines.begin(), d.Lines.end(), random);
        docs.push_back(std::move(d));
    }
    return docs;
}

QString SaveSql(const TDoc& d) {
    const QString date = "2024-05-15";
    QString sql;
    if (d.Kind == "rkd")
        sql = QString("insert into rkdhz (VoucherNO,WarehouseInDate,OffsetedVoucherNO) values ('%1','%2','%3');").arg(d.No, date, d.Reverses);
    else if (d.Kind == "ckd")
        sql = QString("insert into ckdhz (VoucherNO,WarehouseOutDate,OffsetedVoucherNO) values ('%1','%2','%3');").arg(d.No, date, d.Reverses);
    else
        sql = QString("insert into dhdhz (VoucherNO,TransferDate,OffsetedVoucherNO) values ('%1','%2','%3');").arg(d.No, date, d.Reverses);
    int n = 1;
    for (const auto& l : d.Lines) {
        const QString common = QString("VoucherNO='%1',NO=%2,PartNumber='%3',Quantity=%4,UnitPrice=%5,Amount=%6")
                                   .arg(d.No).arg(n++).arg(l.Part).arg(l.Qty).arg(l.Price).arg(l.Qty * l.Price);
        if (d.Kind == "dhd")
            sql += QString("insert into dhd set %1,SourceWarehouse='%2',SourcePosition='%3',TargetWarehouse='%4',TargetPosition='%5';")
                       .arg(common, l.Wh, l.Pos, l.ToWh, l.ToPos);
        else
            sql += QString("insert into %1 set %2,WarehouseCode='%3',PositionCode='%4'%5;")
                       .arg(d.Kind, common, l.Wh, l.Pos, l.Lot.isEmpty() ? QString() : QString(",LotNO='%1'").arg(l.Lot));
    }
    return sql;
}

bool PostDoc(TPosting& p, const QString& kind, const QString& no, QString& err) {
    if (kind == "rkd") return p.KeepingAccount_RKD(no, err);
    if (kind == "ckd") return p.KeepingAccount_CKD(no, err);
    return p.KeepingAccount_DHD(no, err);
}

// One workstation process: posts its documents in order, a reversal only when the document it
// reverses was posted. A month closed for its stock-take is waited for; once it is carried over
// the operator moves the business date into the new month and posts again. Writes one line per
// document ("number<TAB>1 or 0<TAB>message") and last "retries<TAB>n" and "turns<TAB>n" to `fd`.
[[noreturn]] void RunWorkstation(const QString& database, int station, int fd) {
    int status = 0;
    // On a test cluster the workstations go round its nodes.
    const QStringList nodes = qEnvironmentVariable("TARVIK_TEST_DB_PORTS").split(' ', Qt::SkipEmptyParts);
    if (!nodes.isEmpty()) qputenv("TARVIK_TEST_DB_PORTS", nodes[station % nodes.size()].toUtf8());
    try {
        TWorkstation w(database);
        w.Conn.ExecSQL("set session innodb_lock_wait_timeout=30");
        BusinessDateTime = QDateTime(QDate(2024, 5, 20), QTime(10, 0));
        std::set<QString> posted;
        QString out;
        for (const TDoc& d : DocumentsOf(station)) {
            if (!d.Reverses.isEmpty() && !posted.count(d.Reverses)) continue;
            QString err;
            bool ok = false;
            for (int attempt = 0; attempt < 2000; ++attempt) {
                err.clear();
                TPosting p = w.Posting();
                ok = PostDoc(p, d.Kind, d.No, err);
                if (ok) break;
                if (err == FormatLang("IsOverStockTakeAndCarryover") && BusinessDateTime.date().month() == 5) {
                    BusinessDateTime = QDateTime(QDate(2024, 6, 10), QTime(10, 0));
                    continue;
                }
                if (err != FormatLang("InStockTaking") && err != FormatLang("IsOverStockTakeButNotCarryover")) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (ok) posted.insert(d.No);
            out += QString("%1\t%2\t%3\n").arg(d.No).arg(ok ? 1 : 0).arg(QString(err).replace('\n', ' ').replace('\r', ' '));
        }
        out += QString("retries\t%1\nturns\t%2\n").arg(w.Ctx->DeadlockRetries).arg(w.Ctx->TurnsTaken);
        const QByteArray bytes = out.toUtf8();
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0) break;
            done += n;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "workstation %d: %s\n", station, e.what());
        status = 1;
    }
    close(fd);
    _exit(status);
}

class MultiWorkstationTest : public PeriodsTest {
protected:
    // Positions: A/P0 and A/P5 first-in-first-out, A/P3 and B/P3 moving average.
    QString StartSql() {
        return "insert into hw (WarehouseCode,PositionCode,PriceMode) values ('A','P5',0);"
               "update hw set PriceMode=0 where WarehouseCode='A' and PositionCode='P0';"
               "insert into wz (PartNumber,Name,UnitPrice,PickMode) values ('F1','Fifo',2,0),('M1','Average',3,0),('L1','Lots',1,1);"
               "insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount,LotNO) values "
               "('F1','A','P0',100,2,200,''),('M1','A','P3',100,3,300,''),('M1','B','P3',100,3,300,''),('L1','A','P3',100,1,100,'L0');";
    }
    // The commit order: every posting stamp and every step of the period, in the order they were
    // written (a posting stamps its header once it holds every row it moves).
    QString LogSql() {
        QString sql = "create table poslog (id int auto_increment primary key,kind varchar(10),no varchar(12),biz datetime) engine=InnoDB;";
        for (const char* t : {"rkd", "ckd", "dhd"})
            sql += QString("create trigger %1_posted after update on %1hz for each row insert into poslog (kind,no,biz) "
                           "select '%1',NEW.VoucherNO,NEW.KeepingAccountDate from dual where OLD.KeepingAccountDate is null and NEW.KeepingAccountDate is not null;")
                       .arg(t);
        sql += "create trigger pdate_moved after update on pdate for each row insert into poslog (kind,no,biz) "
               "select 'stocktake','',NEW.StocktakingDate from dual where OLD.StocktakingDate is null and NEW.StocktakingDate is not null "
               "union all select 'carryover','',NEW.CarryoverDate from dual where OLD.CarryoverDate is null and NEW.CarryoverDate is not null;";
        return sql;
    }
    // Balances of both months, layers, costing of the issued lines, batches, withdrawals, stamps
    // and the goods' cost prices.
    static QString State(const tarvik::test::TestDatabase& d) {
        const auto rows = [&](const QString& sql) {
            QStringList out;
            for (const auto& r : d.rows(sql)) out << r.join('|');
            return out.join('\n') + '\n';
        };
        QString s;
        for (const char* t : {"202405", "202406"})
            s += rows(QString("select PartNumber,WarehouseCode,PositionCode,round(UnitPrice,4),round(FirstQuantity,4),round(FirstAmount,4),"
                              "round(InStockingQuantity,4),round(InStockingAmount,4),round(OutStockingQuantity,4),round(OutStockingAmount,4),"
                              "round(TranferQuantity,4),round(TransferAmount,4),round(FinalQuantity,4),round(FinalAmount,4) from `%1` order by 1,2,3").arg(t));
        s += rows("select id,round(QuantityOut,4) from qckc order by id");
        s += rows("select VoucherNO,NO,round(QuantityOut,4),NoGettingPrice from rkd order by 1,2");
        s += rows("select VoucherNO,NO,round(Quantity,4),round(UnitPrice,4),round(Amount,4),round(QuantityOut,4),NoGettingPrice,F_VoucherType,F_VoucherNO,F_NO from dhd order by 1,2");
        s += rows("select VoucherNO,NO,round(Quantity,4),round(UnitPrice,4),round(Amount,4),F_VoucherType,F_VoucherNO,F_NO from ckd order by 1,2");
        s += rows("select LotNO,PartNumber,WarehouseCode,PositionCode,round(Quantity,4),StockingDate,VoucherName,InVoucherNO from kcmx order by 1,2,3,4,5,6,7,8");
        s += rows("select t.OutVoucherNO,t.NO,k.LotNO,k.WarehouseCode,round(t.Quantity,4),t.VoucherName from batchtrace t join kcmx k on k.id=t.ID order by 1,2,3,4,5");
        s += rows("select VoucherNO,KeepingAccountDate from rkdhz union all select VoucherNO,KeepingAccountDate from ckdhz "
                  "union all select VoucherNO,KeepingAccountDate from dhdhz order by 1");
        s += rows("select PartNumber,round(UnitPrice,4) from wz where PartNumber in ('F1','M1','L1') order by 1");
        return s;
    }
    static qint64 ServerDeadlocks(const tarvik::test::TestDatabase& d) {
        return d.rows("show global status like 'Innodb_deadlocks'").value(0).value(1).toLongLong();
    }
};

TEST_F(MultiWorkstationTest, EightWorkstationsPostAtOnceAndEqualASerialReplay) {
    QString docsSql;
    for (int i = 0; i < kWorkstations; ++i)
        for (const TDoc& d : DocumentsOf(i)) docsSql += SaveSql(d);
    // The replay's account set starts with the same warehouses and positions.
    tarvik::test::TestDatabase replay;
    replay.exec("insert ignore into kfm select * from `" + db.name() + "`.kfm;"
                "insert ignore into hw select * from `" + db.name() + "`.hw;");
    for (const auto* d : {&db, &replay}) d->exec(StartSql() + docsSql);
    db.exec(LogSql());
    QString err;
    At(2024, 5, 1);
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    TWorkstation replayStation(replay.name());
    TPostingContext& rctx = *replayStation.Ctx;
    ASSERT_TRUE(MakeBill(rctx, 2024, 5, err)) << err.toStdString();

    const qint64 deadlocksBefore = ServerDeadlocks(db);
    QElapsedTimer clock;
    clock.start();
    std::vector<std::pair<pid_t, int>> children;
    for (int i = 0; i < kWorkstations; ++i) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWorkstation(db.name(), i, fds[1]);
        }
        close(fds[1]);
        children.emplace_back(pid, fds[0]);
    }
    // Meanwhile, once a third of the documents are posted, the month is closed and carried over.
    for (int wait = 0; wait < 3000 && Value("select count(*) from poslog").toInt() < kWorkstations * kDocuments / 3; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    At(2024, 5, 31, 22);
    EXPECT_TRUE(GenStockTakeTable(Ctx(), BusinessDateTime, true, err)) << err.toStdString();
    EXPECT_TRUE(CarryOver(Ctx(), err)) << err.toStdString();

    int retries = 0, turns = 0, postedCount = 0, refused = 0;
    for (auto& [pid, fd] : children) {
        QByteArray out;
        char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, n);
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (const QString& line : QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split('\t');
            if (f.value(0) == "retries" || f.value(0) == "turns") {
                (f.value(0) == "retries" ? retries : turns) += f.value(1).toInt();
                continue;
            }
            if (f.value(1) == "1") {
                ++postedCount;
                continue;
            }
            ++refused;
            const QString message = f.value(2);
            // Refusals for stock (layers, batches, a drawn layer or batch of the reversed
            // document) are the business's; a database error is not.
            EXPECT_FALSE(message.startsWith("ERROR") || message.contains("Deadlock") || message.contains("Lock wait"))
                << f.value(0).toStdString() << ": " << message.toStdString();
            std::printf("[ workstations ] %s refused: %s\n", qPrintable(f.value(0)), qPrintable(message));
        }
    }
    const qint64 elapsed = clock.elapsed();
    const qint64 deadlocks = ServerDeadlocks(db) - deadlocksBefore;
    const int afterCarryOver = Value("select count(*) from poslog where kind in ('rkd','ckd','dhd') and month(biz)=6").toInt();
    std::printf("[ workstations ] %d processes x %d documents: %d posted (%d after the carry-over), %d refused for stock, in %lld ms; "
                "deadlocks the server logged (server-wide): %lld; retries used: %d; turns taken: %d\n",
                kWorkstations, kDocuments, postedCount, afterCarryOver, refused, elapsed, deadlocks, retries, turns);
    EXPECT_GT(afterCarryOver, 0);
    EXPECT_GT(postedCount, kWorkstations * kDocuments / 2);

    // The serial replay in commit order.
    for (const auto& r : db.rows("select kind,no,biz from poslog order by id")) {
        BusinessDateTime = QDateTime::fromString(r.value(2), "yyyy-MM-dd HH:mm:ss");
        if (r.value(0) == "stocktake") {
            ASSERT_TRUE(GenStockTakeTable(rctx, BusinessDateTime, true, err)) << err.toStdString();
        } else if (r.value(0) == "carryover") {
            ASSERT_TRUE(CarryOver(rctx, err)) << err.toStdString();
        } else {
            TPosting p(rctx);
            ASSERT_TRUE(PostDoc(p, r.value(0), r.value(1), err)) << r.value(1).toStdString() << ": " << err.toStdString();
        }
    }
    const QStringList concurrent = State(db).split('\n'), serial = State(replay).split('\n');
    EXPECT_EQ(concurrent.size(), serial.size());
    int shown = 0;
    for (qsizetype i = 0; i < std::min(concurrent.size(), serial.size()) && shown < 10; ++i)
        if (concurrent[i] != serial[i]) {
            ++shown;
            ADD_FAILURE() << "concurrent: " << concurrent[i].toStdString() << "\nserial:     " << serial[i].toStdString();
        }
}

}  // namespace

} // namespace multi_workstation_test
