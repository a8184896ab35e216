#pragma once
// A real deadlock that the server resolves against the work under test.
//
// Two rows of a probe table are taken on the work's path by triggers: the first at `first`, the
// second at `second` (trigger clauses such as "before insert on rkdhz for each row"). A rival
// connection has changed many rows and holds the second row; once the work waits for it, the
// rival asks for the first: the server ends the lighter transaction, the work's, with 1213,
// and the rival then commits, so that the work run again goes through. (The work must change no
// table outside transactions: the server never picks such a transaction as the victim.)
// Header only: the test that includes it links platform_mysql itself.

#include "platform/mysql/MyConnection.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/TestDatabase.h"

#include <QThread>

namespace tarvik::test {

class DeadlockProbe {
public:
    DeadlockProbe(const TestDatabase& db, const QString& first, const QString& second) : m_db(db) {
        QString fill = QStringLiteral("insert into probe_fill (n) values (0)");
        for (int i = 1; i < 200; ++i) fill += QStringLiteral(",(0)");
        db.exec(QStringLiteral(
                    "create table probe_rows (id int primary key, n int not null default 0) engine=InnoDB;"
                    "insert into probe_rows (id) values (1),(2);"
                    "create table probe_fill (id int auto_increment primary key, n int not null default 0) engine=InnoDB;"
                    "%1;"
                    "create trigger probe_first %2 update probe_rows set n=n+1 where id=1;"
                    "create trigger probe_second %3 update probe_rows set n=n+1 where id=2;")
                    .arg(fill, first, second));
        m_rival.Open(connectionParams(db.name()));
    }

    // The rival changes many rows and takes the second row.
    void Arm() {
        m_rival.StartTransaction();
        m_rival.ExecSQL(QStringLiteral("update probe_fill set n=n+1"));
        m_rival.ExecSQL(QStringLiteral("update probe_rows set n=n+1 where id=2"));
    }

    // Once the work waits for the second row the rival asks for the first (the server ends the
    // work's transaction to let it have it) and commits.
    // Throws when the server ended the rival instead.
    void Spring() {
        // A statement of another connection on this database that has run for a while waits.
        for (int i = 0; i < 600; ++i) {
            if (m_db.scalar(QStringLiteral("select count(*) from information_schema.PROCESSLIST where DB=database() and "
                                           "COMMAND='Query' and TIME_MS>300 and ID<>connection_id()"))
                    .value_or(QString()) != QLatin1String("0"))
                break;
            QThread::msleep(20);
        }
        m_rival.ExecSQL(QStringLiteral("update probe_rows set n=n+1 where id=1"));
        m_rival.Commit();
    }

    // Deadlocks the server has resolved since it started (on every database).
    qint64 ServerDeadlocks() const {
        return m_db.rows(QStringLiteral("show global status like 'Innodb_deadlocks'")).value(0).value(1).toLongLong();
    }

    // Both triggers out of the way of later work.
    void Disarm() const { m_db.exec(QStringLiteral("drop trigger probe_first; drop trigger probe_second")); }

private:
    const TestDatabase& m_db;
    tarvik::mysql::TMyConnection m_rival;
};

} // namespace tarvik::test
