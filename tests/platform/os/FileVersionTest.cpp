/*
 * Reads the version out of the running test program, out of a renamed copy of it, and out of files
 * that have none, where the result is an empty string and not an error.
 */
#include "platform/os/FileVersion.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace file_version_test {

TEST(GetFileVersion, ProgramFileCarriesTheVersionOfItsBuild) {
    EXPECT_EQ(GetFileVersion(QCoreApplication::applicationFilePath()), TARVIK_EXPECTED_VERSION);
}

TEST(GetFileVersion, CopyOfAProgramFileKeepsItsVersion) {
    QTemporaryDir dir;
    const QString copy = dir.filePath("TarvikQvt");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    EXPECT_EQ(GetFileVersion(copy), TARVIK_EXPECTED_VERSION);
}

TEST(GetFileVersion, FileWithoutVersionOrMissingGivesEmpty) {
    QTemporaryDir dir;
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Writes 3 MiB of one letter (3 << 20 is 3145728 bytes), so a large file must also give an
    // empty result.
    text.write(QByteArray(3 << 20, 'v'));
    text.close();
    EXPECT_EQ(GetFileVersion(text.fileName()), QString());
    EXPECT_EQ(GetFileVersion(dir.filePath("missing")), QString());
}

} // namespace file_version_test
