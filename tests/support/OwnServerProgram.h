#pragma once
// The program signed in on an account set made by the shipped creation script on a private
// server of the test's own, which the test can stop and start under the running program.

#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyScript.h"
#include "tests/support/OwnServer.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/SignedInFixture.h"

#include <QFile>

#include <functional>
#include <memory>

namespace shelltest {

class OwnServerProgramTest : public ProgramFolderTest {
protected:
    explicit OwnServerProgramTest(QString ADatabase) : database(std::move(ADatabase)) {}

    const QString database;
    tarvik::test::OwnServer server;
    tarvik::test::ServerParams params;
    std::unique_ptr<tarvik::test::TempProgramDir> dir;
    std::unique_ptr<TStartUp> start;

    // Starts the server, makes the account set and the program folder; AInstall registers the
    // program's windows and actions before the program starts and signs in.
    void StartOnOwnServer(const std::function<void()>& AInstall) {
        params = server.start();
        ASSERT_GT(params.port, 0);
        ASSERT_NO_FATAL_FAILURE(CreateAccountSet());
        dir = std::make_unique<tarvik::test::TempProgramDir>(tarvik::test::StockIniFor(params, database));
        UseFolder(*dir);
        AInstall();
        StartSignedIn(start);
    }
    tarvik::mysql::TMyConnectionParams Params() const { return tarvik::test::connectionParams(params, database); }

private:
    void CreateAccountSet() {
        tarvik::mysql::TMyConnection conn;
        conn.Open(tarvik::test::connectionParams(params, QString()));
        conn.ExecSQL("create database `" + database + "` DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
        conn.Open(Params());
        QFile script(tarvik::test::resourcePath(QStringLiteral("dbSQL/CHINESE_SIMPLIFIED/stock.sql")));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        tarvik::mysql::TMyScript run(conn);
        run.SQL = QString::fromUtf8(script.readAll());
        run.Execute();
    }
};

} // namespace shelltest
