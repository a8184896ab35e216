/*
 * Runs scripts/dbserver on a temporary folder and turns the lines it prints into connection
 * parameters. Starting and stopping share one helper, which waits for the script, keeps its error
 * output until the next run and reports a bad exit as a non-fatal test failure.
 */
#include "tests/support/OwnServer.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace tarvik::test {

OwnServer::OwnServer() : m_dir(QDir::tempPath() + QStringLiteral("/tarvik-ownserver.XXXXXX")) {}

OwnServer::~OwnServer() {
    // Happens before m_dir is destroyed, so the script still finds its folder.
    if (m_started) stop();
}

QString OwnServer::run(const QString& command) {
    QProcess script;
    script.start(qEnvironmentVariable("TARVIK_SOURCE_DIR") + QStringLiteral("/scripts/dbserver"),
                 {command, m_dir.path()});
    const bool finished = script.waitForFinished(180000);
    m_messages = QString::fromUtf8(script.readAllStandardError());
    EXPECT_TRUE(finished && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
        << "scripts/dbserver " << command.toStdString() << ": " << m_messages.toStdString();
    return QString::fromUtf8(script.readAllStandardOutput());
}

ServerParams OwnServer::start() {
    ServerParams p;
    const QString out = run(QStringLiteral("start"));
    // Set even after a failed start, so that the destructor still runs the stop command.
    m_started = true;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        // Only the first = splits the line; a value may contain more.
        const QString key = line.section('=', 0, 0), value = line.section('=', 1);
        if (key == QLatin1String("TARVIK_DB_HOST")) p.host = value;
        else if (key == QLatin1String("TARVIK_DB_PORT")) p.port = value.toInt();
        else if (key == QLatin1String("TARVIK_DB_USER")) p.user = value;
        else if (key == QLatin1String("TARVIK_DB_PASSWORD")) p.password = value;
    }
    EXPECT_FALSE(p.host.isEmpty()) << out.toStdString();
    return p;
}

void OwnServer::stop() {
    run(QStringLiteral("stop"));
    m_started = false;
}

} // namespace tarvik::test
