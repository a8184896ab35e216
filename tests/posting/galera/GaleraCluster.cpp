// The cluster every test of this binary runs on: started by scripts/galera in a temporary
// folder before the first test and stopped after the last. The tests' own connections go to
// node 1 (TARVIK_TEST_DB_PORT); the workstations' connections go round the nodes
// (TARVIK_TEST_DB_PORTS, tests/support/ServerConnection.h).

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class GaleraCluster : public ::testing::Environment {
public:
    void SetUp() override {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarvik-galera.XXXXXX"));
        const QString out = Run(QStringLiteral("start"));
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            QString key = line.section('=', 0, 0), value = line.section('=', 1);
            if (!key.startsWith(QLatin1String("TARVIK_DB_"))) continue;
            value.remove('"');
            key.replace(QLatin1String("TARVIK_DB_"), QLatin1String("TARVIK_TEST_DB_"));
            qputenv(key.toLatin1().constData(), value.toUtf8());
        }
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("TARVIK_TEST_DB_PORTS")) << out.toStdString();
        // The nodes' folders, for a test that kills one (their pid files).
        qputenv("TARVIK_TEST_GALERA_DIR", m_dir->path().toUtf8());
    }
    void TearDown() override {
        Run(QStringLiteral("stop"));
        m_dir.reset();
    }

private:
    QString Run(const QString& command) {
        QProcess script;
        script.setProcessChannelMode(QProcess::SeparateChannels);
        // Should this process die before TearDown, the script's watcher stops the cluster.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARVIK_GALERA_OWNER"), QString::number(QCoreApplication::applicationPid()));
        script.setProcessEnvironment(env);
        script.start(qEnvironmentVariable("TARVIK_SOURCE_DIR") + QStringLiteral("/scripts/galera"), {command, m_dir->path()});
        const bool finished = script.waitForFinished(600000);
        EXPECT_TRUE(finished && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
            << "scripts/galera " << command.toStdString() << ": " << script.readAllStandardError().toStdString();
        return QString::fromUtf8(script.readAllStandardOutput());
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

[[maybe_unused]] ::testing::Environment* const cluster = ::testing::AddGlobalTestEnvironment(new GaleraCluster);

}  // namespace
