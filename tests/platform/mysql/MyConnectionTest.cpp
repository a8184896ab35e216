/*
 * Runs the connection class against a real server and checks what a caller may rely on: session
 * settings, transaction state, hooks, error numbers and row counts, and above all what happens
 * when a session is lost. The fixture gives a test its own small database and two open
 * connections, so that one can lock, kill or observe the other. Losses are provoked by KILL from a
 * second session or by a relay that cuts the line around COMMIT. The results follow one rule:
 * outside a transaction a lost session may be replaced quietly, but inside one the caller must
 * call Rollback and repeat the work itself.
 */
#include "platform/mysql/CommitInDoubt.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "tests/platform/mysql/MyTestSupport.h"
#include "tests/support/TcpRelay.h"

#include <QTcpServer>
#include <gtest/gtest.h>
#include <future>
#include <thread>

namespace my_connection_test {

using namespace tarvik::mysql;
using tarvik::mysql::test::ParamsFor;
using tarvik::test::TestDatabase;

namespace {

// Gives the first column of the first row as text, so numbers are compared as strings such as
// "32". The query is local and gone on return, leaving the connection free for the next statement.
QString Scalar(TMyConnection& c, const QString& sql) {
    TMyQuery q(c);
    q.Open(sql);
    return q.Value(0, 0).AsString();
}

// Members are destroyed in reverse order, so both connections close before the database object
// they were opened on goes away. The table starts with v = 10 and v = 20, a sum of 30, which the
// tests use to see whether a change was kept or undone.
class MyConnectionTest : public ::testing::Test {
protected:
    // InnoDB is named because the tests depend on row locks, deadlock detection and rollback.
    TestDatabase db{QStringLiteral("CREATE TABLE acc (id INT PRIMARY KEY, v INT) ENGINE=InnoDB;"
                                   "INSERT INTO acc VALUES (1, 10), (2, 20)")};
    TMyConnection a, b;
    void SetUp() override {
        a.Open(ParamsFor(db.name()));
        b.Open(ParamsFor(db.name()));
    }
};

TEST_F(MyConnectionTest, SessionSettingsAreInForce) {
    TMyQuery q(a);
    q.Open(QStringLiteral("SELECT @@sql_mode, @@character_set_connection, @@character_set_client, "
                          "@@character_set_results, @@tx_isolation, @@innodb_lock_wait_timeout, DATABASE()"));
    // The whole string is compared, so an added mode fails the test just as a missing one does.
    EXPECT_EQ(q.Value(0, 0).AsString(),
              QStringLiteral("STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION"));
    EXPECT_EQ(q.Value(0, 1).AsString(), QStringLiteral("utf8mb4"));
    EXPECT_EQ(q.Value(0, 2).AsString(), QStringLiteral("utf8mb4"));
    EXPECT_EQ(q.Value(0, 3).AsString(), QStringLiteral("utf8mb4"));
    EXPECT_EQ(q.Value(0, 4).AsString(), QStringLiteral("REPEATABLE-READ"));
    // The client has to wait longer for an answer than the server waits for a lock. Otherwise a
    // blocked statement would look like a lost connection before the server could report error
    // 1205.
    EXPECT_GT(a.Params().ReadTimeout, q.Value(0, 5).AsInteger());
    EXPECT_EQ(q.Value(0, 6).AsString(), db.name());
    q.Open(QStringLiteral("SHOW SESSION STATUS LIKE 'Compression'"));
    EXPECT_EQ(q.Value(0, 1).AsString(), QStringLiteral("ON"));
    EXPECT_FALSE(a.ServerVersion().isEmpty());
}

TEST_F(MyConnectionTest, ConnectsWithoutDatabase) {
    TMyConnection c;
    // With an empty database name the session has no current database, which the server shows as
    // NULL and not as an empty text.
    c.Open(ParamsFor(QString()));
    TMyQuery q(c);
    q.Open(QStringLiteral("SELECT DATABASE()"));
    EXPECT_TRUE(q.Value(0, 0).IsNull());
}

TEST_F(MyConnectionTest, NestedStartTransactionIsRefusedAndLeavesTheOpenOneAlone) {
    a.StartTransaction();
    a.ExecSQL(QStringLiteral("UPDATE acc SET v = 11 WHERE id = 1"));
    // The refusal has to come before anything reaches the server, since a second START TRANSACTION
    // there would commit the open one. The value 10 read after the rollback shows that the 11 was
    // not committed.
    EXPECT_THROW(a.StartTransaction(), EMyTransactionError);
    EXPECT_TRUE(a.InTransaction());
    a.Rollback();
    EXPECT_FALSE(a.InTransaction());
    EXPECT_EQ(Scalar(a, QStringLiteral("SELECT v FROM acc WHERE id = 1")), QStringLiteral("10"));
    // The rollback ended the transaction, so a commit now has nothing to act on and is refused.
    EXPECT_THROW(a.Commit(), EMyTransactionError);
}

TEST_F(MyConnectionTest, DeadlockLeavesTheLoserAbortedAndRefusingUntilRollback) {
    a.StartTransaction();
    b.StartTransaction();
    a.ExecSQL(QStringLiteral("UPDATE acc SET v = v + 1 WHERE id = 1"));
    b.ExecSQL(QStringLiteral("UPDATE acc SET v = v + 1 WHERE id = 2"));
    // a waits for b's row; b then asks for a's row and one of them is chosen as the victim.
    auto waiting = std::async(std::launch::async, [&] {
        // The outcome is turned into a number, 0 for success, so that the main thread can add it
        // to the other side's result.
        try {
            a.ExecSQL(QStringLiteral("UPDATE acc SET v = v + 1 WHERE id = 2"));
            return 0;
        } catch (const EMyError& e) {
            return e.ErrorCode();
        }
    });
    // Gives the other thread time to block on row 2. Should it be late, b blocks first and a
    // closes the circle instead; the checks below hold in either case.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int bError = 0;
    try {
        b.ExecSQL(QStringLiteral("UPDATE acc SET v = v + 1 WHERE id = 1"));
    } catch (const EMyError& e) {
        bError = e.ErrorCode();
    }
    const int aError = waiting.get();
    // The winner contributes 0 and the loser 1213. Two losers would give 2426 and none would give
    // 0.
    ASSERT_EQ(aError + bError, 1213) << "exactly one connection loses";
    // The server picks the victim, so the roles are read from the results and not assumed.
    TMyConnection& loser = aError ? a : b;
    TMyConnection& winner = aError ? b : a;
    EXPECT_TRUE(loser.Aborted());
    EXPECT_TRUE(loser.InTransaction());
    // The server has already undone the loser's transaction. A statement let through now would run
    // and commit on its own, so the connection refuses work, Commit included, until the caller
    // acknowledges the loss with Rollback.
    EXPECT_THROW(loser.ExecSQL(QStringLiteral("SELECT 1")), EMyTransactionError);
    EXPECT_THROW(loser.Commit(), EMyTransactionError);
    winner.Commit();
    loser.Rollback();
    EXPECT_FALSE(loser.Aborted());
    // Only the winner's two updates remain: 11 + 21 = 32. The winner has to commit first, or this
    // read would not see them.
    EXPECT_EQ(Scalar(loser, QStringLiteral("SELECT SUM(v) FROM acc")), QStringLiteral("32"));
}

TEST_F(MyConnectionTest, LockWaitTimeoutKeepsTheTransactionWhenTheServerKeepsIt) {
    b.StartTransaction();
    b.ExecSQL(QStringLiteral("UPDATE acc SET v = 0 WHERE id = 1"));
    // Shortens the wait to one second for this session only, so that the blocked update fails
    // quickly.
    a.ExecSQL(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    a.StartTransaction();
    a.ExecSQL(QStringLiteral("UPDATE acc SET v = 5 WHERE id = 2"));
    try {
        a.ExecSQL(QStringLiteral("UPDATE acc SET v = 5 WHERE id = 1"));
        FAIL() << "the row is locked";
    } catch (const EMyError& e) {
        EXPECT_EQ(e.ErrorCode(), 1205);
    }
    EXPECT_FALSE(a.Aborted()); // innodb_rollback_on_timeout is off: only the statement was undone
    b.Rollback();
    a.Commit();
    // The 5 written before the timeout was still part of the open transaction and went in with the
    // commit.
    EXPECT_EQ(Scalar(a, QStringLiteral("SELECT v FROM acc WHERE id = 2")), QStringLiteral("5"));
}

TEST_F(MyConnectionTest, LostConnectionAbortsTheTransaction) {
    const QString id = Scalar(a, QStringLiteral("SELECT CONNECTION_ID()"));
    a.StartTransaction();
    a.ExecSQL(QStringLiteral("UPDATE acc SET v = 99 WHERE id = 1"));
    // The kill is issued from b because a has an open transaction that must be cut off from
    // outside.
    b.ExecSQL(QStringLiteral("KILL ") + id);
    try {
        a.ExecSQL(QStringLiteral("UPDATE acc SET v = 99 WHERE id = 2"));
        FAIL() << "the connection was killed";
    } catch (const EMyError& e) {
        // The client reports 2006 when it finds the connection already gone and 2013 when it
        // breaks during the exchange. Timing decides which, so both pass.
        EXPECT_TRUE(e.ErrorCode() == 2006 || e.ErrorCode() == 2013) << e.ErrorCode();
    }
    EXPECT_TRUE(a.Aborted());
    EXPECT_FALSE(a.Connected());
    EXPECT_THROW(a.ExecSQL(QStringLiteral("SELECT 1")), EMyTransactionError);
    a.Rollback();
    // The sum is read through b, as a has no session: 10 + 20 = 30, so the uncommitted 99 was
    // undone by the server.
    EXPECT_EQ(Scalar(b, QStringLiteral("SELECT SUM(v) FROM acc")), QStringLiteral("30"));
    a.Open(ParamsFor(db.name())); // a new connection applies every setting again
    EXPECT_EQ(Scalar(a, QStringLiteral("SELECT @@sql_mode")),
              QStringLiteral("STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION"));
}

TEST_F(MyConnectionTest, AfterCommitHooksRunOnlyAfterCommit) {
    QStringList log;
    a.StartTransaction();
    a.AddAfterCommitHook([&] { log << QStringLiteral("delete file 1"); });
    a.AddRollbackHook([&] { log << QStringLiteral("rolled back 1"); });
    a.AddAfterCommitHook([&] { log << QStringLiteral("delete file 2"); });
    a.ExecSQL(QStringLiteral("DELETE FROM acc WHERE id = 1"));
    // Registering a hook and running statements must not fire it: a file deleted here could not be
    // restored if the transaction were rolled back.
    EXPECT_TRUE(log.isEmpty());
    a.Commit();
    // The hooks run in the order they were added, and the rollback hook registered between them is
    // dropped.
    EXPECT_EQ(log, QStringList({QStringLiteral("delete file 1"), QStringLiteral("delete file 2")}));

    log.clear();
    a.StartTransaction();
    a.AddAfterCommitHook([&] { log << QStringLiteral("delete file 3"); });
    a.AddRollbackHook([&] { log << QStringLiteral("rolled back 2"); });
    a.Rollback();
    EXPECT_EQ(log, QStringList({QStringLiteral("rolled back 2")}));

    log.clear();
    a.StartTransaction();
    a.Commit(); // hooks of an earlier transaction never come back
    EXPECT_TRUE(log.isEmpty());
    // With no transaction open there is no commit to wait for, so the hook runs at once.
    a.AddAfterCommitHook([&] { log << QStringLiteral("no transaction"); });
    EXPECT_EQ(log, QStringList({QStringLiteral("no transaction")}));
}

TEST_F(MyConnectionTest, ServerErrorsCarryNumberAndExactText) {
    struct Case {
        QString sql;
        int code;
        QString text;
    };
    // One failure each for a duplicate key, an unknown table and a NULL in a key column. The
    // second text contains the database name, which differs from run to run and is filled in.
    const Case cases[] = {
        {QStringLiteral("INSERT INTO acc VALUES (1, 1)"), 1062,
         QStringLiteral("Duplicate entry '1' for key 'PRIMARY'")},
        {QStringLiteral("SELECT * FROM nosuch"), 1146,
         QStringLiteral("Table '%1.nosuch' doesn't exist").arg(db.name())},
        {QStringLiteral("INSERT INTO acc VALUES (NULL, 1)"), 1048, QStringLiteral("Column 'id' cannot be null")},
    };
    for (const Case& c : cases) {
        try {
            a.ExecSQL(c.sql);
            // Records the failure without leaving the loop, so the remaining cases are still
            // tried.
            ADD_FAILURE() << c.sql.toStdString();
        } catch (const EMyError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.sql.toStdString();
            // The message has to be the server's own words, with no prefix or number added.
            EXPECT_EQ(e.Message(), c.text);
        }
    }
}

TEST_F(MyConnectionTest, RefusedConnectionReportsTheClientNumber) {
    // Listening briefly makes the system hand out a free port; once closed, that port refuses
    // connections.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    TMyConnectionParams params = ParamsFor(QString());
    params.Port = probe.serverPort();
    probe.close(); // nothing listens there now
    TMyConnection c;
    try {
        c.Open(params);
        FAIL() << "nothing listens on the port";
    } catch (const EMyError& e) {
        EXPECT_TRUE(e.ErrorCode() == 2002 || e.ErrorCode() == 2003) << e.ErrorCode();
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Can't connect to"))) << e.what();
    }
    EXPECT_FALSE(c.Connected());
    // A connection that was never opened refuses statements and does not try to connect by itself.
    EXPECT_THROW(c.ExecSQL(QStringLiteral("SELECT 1")), EMyTransactionError);
}

TEST_F(MyConnectionTest, AffectedRowsLastInsertIdAndStatementCount) {
    a.ExecSQL(QStringLiteral("CREATE TABLE auto (id INT AUTO_INCREMENT PRIMARY KEY, s VARCHAR(5))"));
    // Creating the table has been counted by now, so the difference covers only what follows.
    const quint64 before = a.StatementCount();
    a.ExecSQL(QStringLiteral("INSERT INTO auto (s) VALUES ('a'), ('b'), ('c')"));
    EXPECT_EQ(a.AffectedRows(), 3u);
    EXPECT_EQ(a.LastInsertId(), 1u); // the first id of a multi-row insert
    a.ExecSQL(QStringLiteral("UPDATE acc SET v = v + 1"));
    EXPECT_EQ(a.AffectedRows(), 2u);
    a.StartTransaction();
    a.Commit();
    // The INSERT and the UPDATE make 2; starting and committing a transaction add nothing.
    EXPECT_EQ(a.StatementCount() - before, 2u);
}

// An update that writes the values already stored still matched its row; one whose condition
// names no row matched none. Transaction control afterwards leaves the count alone.
TEST_F(MyConnectionTest, MatchedRowsCountRowsTheConditionFound) {
    a.ExecSQL(QStringLiteral("UPDATE acc SET v = 10 WHERE id = 1"));
    // Row 1 already holds 10, so nothing changes and the affected count is 0 although one row was
    // found. A caller that took 0 affected rows for "no such record" would be wrong here, which is
    // what MatchedRows is for.
    EXPECT_EQ(a.AffectedRows(), 0u);
    EXPECT_EQ(a.MatchedRows(), 1u);
    a.StartTransaction();
    a.ExecSQL(QStringLiteral("UPDATE acc SET v = v WHERE id IN (1, 2)"));
    a.Commit();
    EXPECT_EQ(a.MatchedRows(), 2u);
    a.ExecSQL(QStringLiteral("UPDATE acc SET v = 5 WHERE id = 99"));
    EXPECT_EQ(a.MatchedRows(), 0u);
    a.ExecSQL(QStringLiteral("DELETE FROM acc WHERE id = 99"));
    EXPECT_EQ(a.MatchedRows(), 0u);
}

TEST_F(MyConnectionTest, TheInsertIdOutlivesTheCommit) {
    a.ExecSQL(QStringLiteral("CREATE TABLE auto2 (id INT AUTO_INCREMENT PRIMARY KEY, s VARCHAR(5))"));
    a.StartTransaction();
    a.ExecSQL(QStringLiteral("INSERT INTO auto2 (s) VALUES ('a')"));
    a.ExecSQL(QStringLiteral("INSERT INTO auto2 (s) VALUES ('b')"));
    a.Commit();
    // The two inserts get ids 1 and 2. The COMMIT that follows generates no id and must not
    // overwrite the last one.
    EXPECT_EQ(a.LastInsertId(), 2u);
}

TEST_F(MyConnectionTest, EveryOpenGivesANewSessionId) {
    const quint64 first = a.SessionId();
    EXPECT_NE(first, b.SessionId());
    a.Open(ParamsFor(db.name()));
    // The number grows with a new session, so a caller can compare a remembered value to learn
    // that session state such as variables is gone.
    EXPECT_GT(a.SessionId(), first);
}

// Ends the connection's session on the server, as a restart or an administrator does, and
// waits until the server has let it go.
void EndSession(TMyConnection& victim, TMyConnection& other) {
    const QString id = Scalar(victim, QStringLiteral("SELECT CONNECTION_ID()"));
    other.ExecSQL(QStringLiteral("KILL ") + id);
    // Polls for at most about two seconds, 200 rounds of 10 ms, because KILL returns before the
    // session has finished ending.
    for (int i = 0; i < 200; ++i) {
        if (Scalar(other, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=") + id) ==
            QStringLiteral("0"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The entry leaving the process list does not tell when the client's side sees the connection
    // close, so a little more time is left for that.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST_F(MyConnectionTest, ASessionTheServerEndedIsReplacedByTheNextStatementWithItsSettings) {
    const QString before = Scalar(a, QStringLiteral("SELECT CONNECTION_ID()"));
    const quint64 session = a.SessionId();
    EndSession(a, b);

    // No transaction is open, so nothing earlier can have been lost with the session and the
    // statement may be sent on a new one.
    a.ExecSQL(QStringLiteral("INSERT INTO acc VALUES (3, 30)"));
    EXPECT_TRUE(a.Connected());
    EXPECT_EQ(Scalar(b, QStringLiteral("SELECT COUNT(*) FROM acc WHERE id = 3")), QStringLiteral("1"));
    // The server's connection number differs, which proves that a new session was opened and not
    // the old one kept.
    EXPECT_NE(Scalar(a, QStringLiteral("SELECT CONNECTION_ID()")), before);
    EXPECT_GT(a.SessionId(), session);
    TMyQuery q(a);
    // A bare new session would have the server's defaults, so the settings made at the first Open
    // have to be made again.
    q.Open(QStringLiteral("SELECT @@sql_mode, @@tx_isolation, @@character_set_client, DATABASE()"));
    EXPECT_EQ(q.Value(0, 0).AsString(),
              QStringLiteral("STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION"));
    EXPECT_EQ(q.Value(0, 1).AsString(), QStringLiteral("REPEATABLE-READ"));
    EXPECT_EQ(q.Value(0, 2).AsString(), QStringLiteral("utf8mb4"));
    EXPECT_EQ(q.Value(0, 3).AsString(), db.name());
}

// The transaction went with the session: nothing of it is run again behind the caller's back,
// nothing of it is stored, and once rolled back the connection has a new session for the
// caller to repeat the whole.
TEST_F(MyConnectionTest, ATransactionLostWithItsSessionIsNotReplayedAndRollbackOpensANewSession) {
    a.StartTransaction();
    a.ExecSQL(QStringLiteral("INSERT INTO acc VALUES (3, 30)"));
    EndSession(a, b);
    try {
        // Sending this on a new session would store row 4 without row 3, half of what the caller
        // meant as one unit. It is therefore reported instead.
        a.ExecSQL(QStringLiteral("INSERT INTO acc VALUES (4, 40)"));
        FAIL() << "the session was ended";
    } catch (const EMyError& e) {
        EXPECT_TRUE(e.LostConnection()) << e.ErrorCode();
        EXPECT_FALSE(e.ReconnectFailed());
    }
    EXPECT_TRUE(a.Aborted());
    EXPECT_THROW(a.ExecSQL(QStringLiteral("SELECT 1")), EMyTransactionError);
    a.Rollback();
    // Rollback itself opened the new session; no statement has been sent in between.
    EXPECT_TRUE(a.Connected());
    EXPECT_EQ(Scalar(b, QStringLiteral("SELECT COUNT(*) FROM acc WHERE id > 2")), QStringLiteral("0"));

    // The caller's part: the whole transaction is repeated from its first statement, and now both
    // rows arrive.
    a.StartTransaction();
    a.ExecSQL(QStringLiteral("INSERT INTO acc VALUES (3, 30)"));
    a.ExecSQL(QStringLiteral("INSERT INTO acc VALUES (4, 40)"));
    a.Commit();
    EXPECT_EQ(Scalar(b, QStringLiteral("SELECT COUNT(*) FROM acc WHERE id > 2")), QStringLiteral("2"));
}

TEST_F(MyConnectionTest, WhileTheSessionIsHeldALostOneIsReportedNotReplaced) {
    {
        // The hold lasts until the end of this block, where its destructor releases the session.
        const TMySessionHold hold(a);
        // This setting lives only in the current session. Were the session replaced quietly, the
        // following INSERT would run with foreign key checks on, against what the caller arranged.
        a.ExecSQL(QStringLiteral("SET FOREIGN_KEY_CHECKS=0"));
        EndSession(a, b);
        try {
            a.ExecSQL(QStringLiteral("INSERT INTO acc VALUES (3, 30)"));
            FAIL() << "the session was ended";
        } catch (const EMyError& e) {
            EXPECT_TRUE(e.LostConnection()) << e.ErrorCode();
        }
        EXPECT_FALSE(a.Connected());
        EXPECT_EQ(Scalar(b, QStringLiteral("SELECT COUNT(*) FROM acc")), QStringLiteral("2"));
    }
    // Released: the next statement opens a new session, with the checks on again.
    EXPECT_EQ(Scalar(a, QStringLiteral("SELECT @@foreign_key_checks")), QStringLiteral("1"));
    EXPECT_TRUE(a.Connected());
}

// The session ends while the server works on a statement: a read is run again on a new
// session; a change may have been made, so it is reported and never made twice.
TEST_F(MyConnectionTest, AStatementCutOffWhileItRunsIsRunAgainOnlyWhenItReads) {
    // Kills the given session as soon as the server shows it executing a SLEEP. It uses a
    // connection of its own, because a is busy in the main thread meanwhile.
    const auto endWhileRunning = [this](const QString& id) {
        return std::async(std::launch::async, [this, id] {
            TMyConnection k;
            k.Open(ParamsFor(db.name()));
            for (int i = 0; i < 500; ++i) {
                // The polling query contains the word SLEEP itself, but the ID condition leaves
                // only the watched session. Killing before the SLEEP shows up would hit an idle
                // session, which is a different case.
                if (Scalar(k, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%1 AND "
                                             "INFO LIKE '%SLEEP%'")
                                  .arg(id)) == QStringLiteral("1"))
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            k.ExecSQL(QStringLiteral("KILL ") + id);
        });
    };
    // The connection number is read here, before the helper thread starts, so a is never used by
    // two threads at once.
    auto ended = endWhileRunning(Scalar(a, QStringLiteral("SELECT CONNECTION_ID()")));
    // SLEEP gives 0 when it runs its full time, so "0/7" shows that the read was completed on the
    // new session.
    EXPECT_EQ(Scalar(a, QStringLiteral("SELECT CONCAT(SLEEP(1), '/', 7)")), QStringLiteral("0/7"));
    ended.get();

    // The first half replaced the session, so its number has to be asked for again.
    ended = endWhileRunning(Scalar(a, QStringLiteral("SELECT CONNECTION_ID()")));
    try {
        // The term 0 * SLEEP(1) keeps the statement running without altering the result, which is
        // 10 + 1 = 11.
        a.ExecSQL(QStringLiteral("UPDATE acc SET v = v + 1 + 0 * SLEEP(1) WHERE id = 1"));
        ADD_FAILURE() << "the session was ended";
    } catch (const EMyError& e) {
        EXPECT_TRUE(e.LostConnection()) << e.ErrorCode();
    }
    ended.get();
    // 10 if the server undid the update, 11 if it was completed before the kill took effect. 12
    // would mean it had been run twice.
    EXPECT_LE(Scalar(a, QStringLiteral("SELECT v FROM acc WHERE id = 1")).toInt(), 11);
}

// COMMIT sent and its answer lost: the error says the commit is in doubt (the server made it
// here, or never got it), and the transaction is over. A session already gone before COMMIT
// was sent says it was lost, not in doubt: the server undid the transaction.
TEST_F(MyConnectionTest, ACommitWhoseAnswerIsLostIsInDoubtNotLost) {
    // Both cuts look the same to the client; only the row tells them apart afterwards.
    for (const auto cut : {tarvik::test::TcpRelay::Cut::AfterCommitAnswer, tarvik::test::TcpRelay::Cut::BeforeCommit}) {
        const bool made = cut == tarvik::test::TcpRelay::Cut::AfterCommitAnswer;
        tarvik::test::TcpRelay relay(tarvik::test::serverParams().host, tarvik::test::serverParams().port);
        const TMyConnectionParams through = tarvik::test::connectionParams(tarvik::test::ThroughRelay(relay), db.name());
        TMyConnection c;
        c.Open(through);
        c.StartTransaction();
        c.ExecSQL(QStringLiteral("UPDATE acc SET v = v + 1 WHERE id = 2"));
        // Armed only now, so that connecting and the UPDATE pass through untouched.
        relay.arm(cut);
        try {
            c.Commit();
            ADD_FAILURE() << "the commit's answer was lost";
        } catch (const EMyError& e) {
            EXPECT_TRUE(e.CommitInDoubt()) << e.ErrorCode();
            EXPECT_TRUE(e.LostConnection()) << e.ErrorCode();
        }
        // Makes sure that the error came from the cut and not from some other failure.
        EXPECT_TRUE(relay.fired());
        c.Rollback();
        EXPECT_TRUE(c.Connected());
        // With the answer cut off the server had committed, 20 + 1 = 21; with COMMIT never
        // delivered the row is still 20.
        EXPECT_EQ(Scalar(c, QStringLiteral("SELECT v FROM acc WHERE id = 2")), made ? QStringLiteral("21") : QStringLiteral("20"));
        // Puts the row back so that the second pass starts from the same 20.
        b.ExecSQL(QStringLiteral("UPDATE acc SET v = 20 WHERE id = 2"));
    }

    a.StartTransaction();
    a.ExecSQL(QStringLiteral("UPDATE acc SET v = 99 WHERE id = 1"));
    EndSession(a, b);
    try {
        a.Commit();
        ADD_FAILURE() << "the session was ended";
    } catch (const EMyError& e) {
        EXPECT_FALSE(e.CommitInDoubt());
        EXPECT_TRUE(e.LostConnection()) << e.ErrorCode();
    }
    a.Rollback();
    EXPECT_EQ(Scalar(a, QStringLiteral("SELECT v FROM acc WHERE id = 1")), QStringLiteral("10"));
}

// Which answers to COMMIT leave its outcome open. A single server cannot be made to fail a
// COMMIT with 1180 here (an engine's failure: the disk full), nor a cluster node (it must lose
// the cluster while it replicates), so the rule is read as a table.
TEST(CommitAnswers, OnlyALostSessionOrAClusterNodesFailedReplicationLeaveTheCommitInDoubt) {
    struct TCase {
        int Code;
        bool Cluster, InDoubt;
    };
    // Code 1180 is the one whose result turns on the cluster flag: in doubt on a cluster, a plain
    // failure on a single server. A deadlock, 1213, is a definite refusal on both.
    const TCase cases[] = {
        {2013, false, true},  {2006, false, true},  {1927, false, true},  {1053, false, true},
        {1047, true, false},  {1213, true, false},  {1213, false, false}, {1180, true, true},
        {1180, false, false}, {1205, true, false},  {1062, false, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CommitMayHaveBeenMade(c.Code, c.Cluster), c.InDoubt) << c.Code << " " << c.Cluster;
}

// The hooks of a transaction in doubt wait, through the rollback that opens the new session,
// until the caller says what it found: made, the after-commit hooks run (a deleted row's file
// goes); not made, the rollback hooks. The next transaction drops what was never settled.
TEST_F(MyConnectionTest, TheHooksOfACommitInDoubtWaitForItsOutcome) {
    // In both passes the server really commits. What differs is only what the caller reports, so
    // the false pass shows that the caller's word decides which hooks run.
    for (const bool made : {true, false}) {
        tarvik::test::TcpRelay relay(tarvik::test::serverParams().host, tarvik::test::serverParams().port);
        const TMyConnectionParams through = tarvik::test::connectionParams(tarvik::test::ThroughRelay(relay), db.name());
        TMyConnection c;
        c.Open(through);
        QStringList log;
        c.StartTransaction();
        c.AddAfterCommitHook([&] { log << QStringLiteral("delete file"); });
        c.AddRollbackHook([&] { log << QStringLiteral("rolled back"); });
        relay.arm(tarvik::test::TcpRelay::Cut::AfterCommitAnswer);
        EXPECT_THROW(c.Commit(), EMyError);
        c.Rollback();
        // Neither kind may run yet: deleting the file would be wrong if the commit had failed, and
        // undoing would be wrong if it had succeeded.
        EXPECT_TRUE(log.isEmpty()) << log.join(u',').toStdString();
        CommitOutcomeFound(c, made);
        EXPECT_EQ(log, QStringList{made ? QStringLiteral("delete file") : QStringLiteral("rolled back")});
        // The first answer used the hooks up, so even the opposite answer finds nothing left.
        CommitOutcomeFound(c, !made);
        EXPECT_EQ(log.size(), 1) << "the hooks run once";

        log.clear();
        c.StartTransaction();
        c.AddAfterCommitHook([&] { log << QStringLiteral("delete file"); });
        relay.arm(tarvik::test::TcpRelay::Cut::AfterCommitAnswer);
        EXPECT_THROW(c.Commit(), EMyError);
        c.Rollback();
        // Starting the next transaction discards the waiting hooks. The answer given afterwards
        // must not be applied to the new transaction or bring back the old ones.
        c.StartTransaction();
        c.Commit();
        CommitOutcomeFound(c, true);
        EXPECT_TRUE(log.isEmpty()) << "an outcome never looked into runs nothing";
    }
}

// Read once at connect, for the posting's choice of isolation level.
TEST_F(MyConnectionTest, KnowsWhetherTheServerLogsStatements) {
    TMyQuery q(a);
    q.Open(QStringLiteral("select @@log_bin=1 and @@binlog_format='STATEMENT'"));
    // The remembered value is compared with a fresh query, so the test holds whatever logging the
    // server is set to.
    EXPECT_EQ(a.LogsStatements(), q.Value(0, 0).AsInteger() == 1);
}

} // namespace

} // namespace my_connection_test
