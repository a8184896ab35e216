/*
 * Builds a throwaway program folder out of the shipped resources and the texts a test supplies.
 * The constructor copies the resource trees first and then writes the ini files over them, through
 * the same writeFile that tests use later. The folder belongs to a QTemporaryDir member and goes
 * away with the object.
 */
#include "tests/support/TempProgramDir.h"

#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace tarvik::test {

bool copyTree(const QString& from, const QString& to) {
    QDir src(from);
    if (!src.exists()) return false;
    QDir().mkpath(to);
    // Only files are visited, and their folders are made on the way, so an empty source folder is
    // not recreated.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString dst = to + QLatin1Char('/') + src.relativeFilePath(f);
        QDir().mkpath(QFileInfo(dst).absolutePath());
        // QFile::copy refuses to overwrite an existing file.
        QFile::remove(dst);
        if (!QFile::copy(f, dst)) return false;
        // The copy takes over the source's permissions, and a read-only resource could not be
        // rewritten by a test.
        QFile(dst).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return true;
}

TempProgramDir::TempProgramDir(const QString& stockIni, bool withReports) {
    if (!m_dir.isValid()) throw std::runtime_error("cannot create a temporary program folder");
    copyTree(resourcePath(QStringLiteral("Lang")), m_dir.filePath(QStringLiteral("Lang")));
    // The language pointer as shipped (naming none), whatever a program run beside the built
    // files left in theirs.
    writeFile(QStringLiteral("Lang/Lang.ini"), QByteArrayLiteral("\xEF\xBB\xBF[Default]\r\nLanguage=\r\n"));
    // Copied for every test; only the reports depend on the flag.
    copyTree(resourcePath(QStringLiteral("dbSQL")), m_dir.filePath(QStringLiteral("dbSQL")));
    if (withReports)
        copyTree(resourcePath(QStringLiteral("report")), m_dir.filePath(QStringLiteral("report")));
    writeFile(QStringLiteral("ColWidth.ini"), QByteArray());
    writeFile(QStringLiteral("stock.ini"), stockIni.toUtf8());
}

QString TempProgramDir::path() const { return m_dir.path() + QLatin1Char('/'); }

void TempProgramDir::writeFile(const QString& relative, const QByteArray& content) const {
    const QString f = path() + relative;
    QDir().mkpath(QFileInfo(f).absolutePath());
    QFile out(f);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + f.toStdString());
    out.write(content);
}

// A file that cannot be opened reads as empty, the same as an empty one.
QByteArray TempProgramDir::readFile(const QString& relative) const {
    QFile in(path() + relative);
    if (!in.open(QIODevice::ReadOnly)) return QByteArray();
    return in.readAll();
}

} // namespace tarvik::test
