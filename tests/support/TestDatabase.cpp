/*
 * Gives each test a database of its own on the server named by the environment, and runs SQL text
 * in it. Every exec, scalar or rows call opens a Conn, runs the whole text and closes the
 * connection again, so session variables, temporary tables and open transactions do not carry over
 * from one call to the next. The constructors create the database before they run any script in
 * it, and the destructor drops it. Server errors come out as std::runtime_error.
 */
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <atomic>
#include <mysql.h>
#include <stdexcept>
#include <unistd.h>

namespace tarvik::test {
namespace {

struct Conn {
    MYSQL* m = nullptr;
    explicit Conn(const QString& database) {
        const ServerParams p = serverParams();
        m = mysql_init(nullptr);
        const QByteArray host = p.host.toUtf8(), user = p.user.toUtf8(), pass = p.password.toUtf8(),
                         db = database.toUtf8();
        mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (!mysql_real_connect(m, host.constData(), user.constData(), pass.constData(),
                                database.isEmpty() ? nullptr : db.constData(), p.port, nullptr,
                                CLIENT_MULTI_STATEMENTS)) {
            // The message is copied first because it lives in the handle that mysql_close frees.
            // The destructor does not run when a constructor throws, so the handle is closed here.
            const std::string err = mysql_error(m);
            mysql_close(m);
            throw std::runtime_error("test server: " + err);
        }
        // On a test cluster the test's own reads see every transaction a node committed
        // before them, wherever the workstations under test wrote.
        if (!qEnvironmentVariableIsEmpty("TARVIK_TEST_DB_PORTS")) run(QStringLiteral("set session wsrep_sync_wait=1"));
    }
    ~Conn() { mysql_close(m); }

    // Runs a multi-statement text and drains every result.
    void run(const QString& sql, QList<QStringList>* out = nullptr) {
        // The text may hold several statements, and each result must be fetched before the
        // connection can take another query. Only the first result set goes to out; statements
        // without one, such as an INSERT before a SELECT, do not use up that place. An error in a
        // later statement throws after the earlier ones have already run.
        const QByteArray text = sql.toUtf8();
        if (mysql_real_query(m, text.constData(), text.size()) != 0)
            throw std::runtime_error(std::string("test server: ") + mysql_error(m));
        bool first = true;
        do {
            MYSQL_RES* res = mysql_store_result(m);
            if (res) {
                if (out && first) {
                    const unsigned n = mysql_num_fields(res);
                    while (MYSQL_ROW row = mysql_fetch_row(res)) {
                        unsigned long* len = mysql_fetch_lengths(res);
                        QStringList cols;
                        for (unsigned i = 0; i < n; ++i)
                        {
                            QString v;
                            if (row[i]) {
                                v = QString::fromUtf8(row[i], qsizetype(len[i]));
                                // A null QString stands for SQL NULL, so an empty value is made
                                // non-null: a row of '' and NULL gives an empty string and a null
                                // one.
                                if (v.isNull()) v = QStringLiteral("");
                            }
                            cols << v;
                        }
                        out->append(cols);
                    }
                }
                first = false;
                mysql_free_result(res);
            } else if (mysql_field_count(m) != 0) {
                throw std::runtime_error(std::string("test server: ") + mysql_error(m));
            }
            // 0 means another result follows, -1 that there are no more, and a positive value is
            // an error.
            const int next = mysql_next_result(m);
            if (next > 0) throw std::runtime_error(std::string("test server: ") + mysql_error(m));
            if (next < 0) break;
        } while (true);
    }
};

QString env(const char* name) { return qEnvironmentVariable(name); }

} // namespace

ServerParams serverParams() {
    ServerParams p;
    p.host = env("TARVIK_TEST_DB_HOST");
    if (p.host.isEmpty())
        throw std::runtime_error("TARVIK_TEST_DB_HOST is not set: run the tests through scripts/test");
    p.port = env("TARVIK_TEST_DB_PORT").toInt();
    p.user = env("TARVIK_TEST_DB_USER");
    p.password = env("TARVIK_TEST_DB_PASSWORD");
    return p;
}

QString resourcePath(const QString& relative) {
    QString base = env("TARVIK_RESOURCE_DIR");
    // The variable takes precedence; without it the resources are expected beside the executable.
    if (base.isEmpty()) base = QCoreApplication::applicationDirPath();
    return base + QLatin1Char('/') + relative;
}

void execOnServer(const QString& database, const QString& sql) { Conn(database).run(sql); }

TestDatabase::TestDatabase(Source source, const QString& language) {
    create();
    if (source == Source::CreationScript) {
        QFile f(resourcePath(QStringLiteral("dbSQL/%1/stock.sql").arg(language)));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("creation script missing: " + f.fileName().toStdString());
        exec(QString::fromUtf8(f.readAll()));
    }
}

TestDatabase::TestDatabase(const QString& sqlText) {
    create();
    // The server rejects an empty query as an error, so blank text leaves the database empty.
    if (!sqlText.trimmed().isEmpty()) exec(sqlText);
}

void TestDatabase::create() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once and the counter the databases within
    // one, as in t_4711_2. A process id can come round again, so a database left under the same
    // name is dropped first. The connection names no database, as this one does not exist yet.
    m_name = QStringLiteral("t_%1_%2").arg(::getpid()).arg(++counter);
    execOnServer(QString(), QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` "
                                           "CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                                .arg(m_name));
}

TestDatabase::~TestDatabase() {
    // An exception leaving a destructor would end the whole test program.
    try {
        execOnServer(QString(), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
    } catch (...) {
        // The server may already be gone at the end of a failed run.
    }
}

void TestDatabase::exec(const QString& sql) const { Conn(m_name).run(sql); }

std::optional<QString> TestDatabase::scalar(const QString& sql) const {
    QList<QStringList> out;
    Conn(m_name).run(sql, &out);
    // No rows and a NULL in the first column both give nullopt, while an empty string is returned
    // as a value.
    if (out.isEmpty() || out.first().isEmpty() || out.first().first().isNull()) return std::nullopt;
    return out.first().first();
}

QList<QStringList> TestDatabase::rows(const QString& sql) const {
    QList<QStringList> out;
    Conn(m_name).run(sql, &out);
    return out;
}

} // namespace tarvik::test
