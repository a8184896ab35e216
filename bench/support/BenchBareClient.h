#pragma once
// A report's statement sent and every row fetched by the client library alone, over a
// connection set up as the program's: the baseline a report window's search is measured against.

#include "tests/support/ServerConnection.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <mysql.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

namespace tarvik::bench {

class TBareClient {
public:
    explicit TBareClient(const QString& ADatabase) : FDatabase(ADatabase) { Connect(); }
    ~TBareClient() { mysql_close(FMysql); }
    TBareClient(const TBareClient&) = delete;
    TBareClient& operator=(const TBareClient&) = delete;

    // The rows fetched; -1 on an error (printed).
    long long Run(const QByteArray& ASQL) {
        // Growing a set between phases keeps this connection idle for minutes: a lost
        // connection is opened again once. Only after such a pause is it asked whether it is
        // still there, so that a timed statement costs one round trip, as the window's does.
        if (FIdle.isValid() && FIdle.elapsed() > 5000 && mysql_ping(FMysql) != 0) {
            mysql_close(FMysql);
            Connect();
        }
        struct TTouch {
            QElapsedTimer& Idle;
            ~TTouch() { Idle.start(); }
        } touch{FIdle};
        if (mysql_real_query(FMysql, ASQL.constData(), ASQL.size()) != 0) {
            std::fprintf(stderr, "bare client: %s\n", mysql_error(FMysql));
            return -1;
        }
        MYSQL_RES* res = mysql_store_result(FMysql);
        if (!res) {
            std::fprintf(stderr, "bare client: %s\n", mysql_error(FMysql));
            return -1;
        }
        long long rows = 0;
        const unsigned fields = mysql_num_fields(res);
        unsigned long bytes = 0;
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long* lengths = mysql_fetch_lengths(res);
            for (unsigned i = 0; i < fields; ++i) bytes += row[i] ? lengths[i] : 0;
            ++rows;
        }
        benchmark::DoNotOptimize(bytes);
        mysql_free_result(res);
        return rows;
    }

private:
    void Connect() {
        const auto p = tarvik::test::connectionParams(FDatabase);
        FMysql = mysql_init(nullptr);
        mysql_options(FMysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        // The program's own connection speaks the compressed protocol: so does its baseline, or
        // the window would be charged for the protocol rather than its own work.
        mysql_options(FMysql, MYSQL_OPT_COMPRESS, nullptr);
        if (!mysql_real_connect(FMysql, p.Server.toUtf8().constData(), p.Username.toUtf8().constData(),
                                p.Password.toUtf8().constData(), p.Database.toUtf8().constData(), p.Port, nullptr,
                                CLIENT_COMPRESS))
            std::fprintf(stderr, "bare client: %s\n", mysql_error(FMysql));
        mysql_query(FMysql, "set sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'");
    }
    QString FDatabase;
    MYSQL* FMysql = nullptr;
    QElapsedTimer FIdle;  // since the last statement
};

}  // namespace tarvik::bench
