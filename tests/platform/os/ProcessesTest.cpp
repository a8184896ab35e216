/*
 * Checks finding processes by name and by id, and starting a program that runs apart from the
 * caller.
 */
#include "platform/os/Processes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace processes_test {

TEST(IsProcessRunning, FindsThisProgramByItsFileNameIgnoringCase) {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(IsProcessRunning(name));
    EXPECT_TRUE(IsProcessRunning(name.toUpper()));
    // One extra letter shows that the whole file name is compared, not just its beginning.
    EXPECT_FALSE(IsProcessRunning(name + "x"));
    EXPECT_FALSE(IsProcessRunning(QString()));
}

TEST(IsProcessRunning, KnowsWhetherAProcessIdLives) {
    EXPECT_TRUE(IsProcessRunning(QCoreApplication::applicationPid()));
    QProcess finished;
    finished.start("true", {});
    ASSERT_TRUE(finished.waitForFinished(5000));
    EXPECT_FALSE(IsProcessRunning(finished.processId()));
    EXPECT_FALSE(IsProcessRunning(qint64(0)));
}

TEST(StartDetached, StartedProgramRunsOnItsOwnAndIsSeenRunning) {
    QTemporaryDir dir;
    qint64 pid = 0;
    // The script writes to a relative path, so finding the file in dir shows that the working
    // directory was applied. The sleep keeps the process alive for the check by id.
    ASSERT_TRUE(StartDetached("sh", {"-c", "echo started > out.txt; sleep 1"}, dir.path(), &pid));
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(IsProcessRunning(pid));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The shell writes the file in its own time, so the test polls for up to five seconds.
    while (!QFileInfo::exists(dir.filePath("out.txt")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("out.txt")));
}

TEST(StartDetached, MissingProgramFails) {
    EXPECT_FALSE(StartDetached("/nonexistent/program"));
}

} // namespace processes_test
