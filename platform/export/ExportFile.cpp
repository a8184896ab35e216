/*
 * Builds a file under a temporary name and moves it over the target at the end. ExportFile owns
 * the temporary file: Create makes it, Commit gives it up by renaming, and Discard, which the
 * destructor also calls, deletes it. ExportStream adds a buffer on top: Spill and Overwrite only
 * note a failure in m_failed, and Finish turns it into a discarded file and an error, so callers
 * have to check Finish.
 */
#include "platform/export/ExportFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarvik::exporting {

ExportFile::ExportFile(QString target) : m_target(std::move(target)) {}

ExportFile::ExportFile(ExportFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_temp(std::move(other.m_temp)), m_error(std::move(other.m_error))
{
    // The temporary file now belongs to the new object; a name left here would make the old one's
    // destructor delete it.
    other.m_temp.clear();
}

ExportFile::~ExportFile() { Discard(); }

bool ExportFile::Create()
{
    Discard();
    const QFileInfo info(m_target);
    if (m_target.isEmpty() || info.isDir()) {
        m_error = QStringLiteral("%1: not a file name").arg(m_target);
        return false;
    }
    // Staying in the target's folder keeps the rename in Commit within one file system, where it
    // can replace the target in one step.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // The local object ends with this method, and automatic removal would take the file with it.
    temp.setAutoRemove(false);
    if (!temp.open()) {
        m_error = QStringLiteral("%1: %2").arg(info.absolutePath(), temp.errorString());
        return false;
    }
    m_temp = temp.fileName();
    temp.close();
    return true;
}

bool ExportFile::Open(QFile& file)
{
    if (!Create())
        return false;
    file.setFileName(m_temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

bool ExportFile::Finish(bool written, const QString& writeError)
{
    if (written)
        return Commit();
    m_error = writeError.isEmpty() ? QStringLiteral("%1: not written").arg(m_target) : writeError;
    Discard();
    return false;
}

bool ExportFile::Commit()
{
    if (m_temp.isEmpty()) {
        m_error = QStringLiteral("%1: nothing written").arg(m_target);
        return false;
    }
    // A new file gets the usual permissions; a replaced one keeps its own.
    const QFileInfo old(m_target);
    // QTemporaryFile creates files that only the owner can access, so the permissions are set
    // before the file gets its final name.
    const QFile::Permissions permissions = old.exists() ? old.permissions()
                                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                              QFile::ReadOther;
    QFile::setPermissions(m_temp, permissions);
    if (std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0) {
        m_error = QStringLiteral("%1: %2").arg(m_target, QString::fromLocal8Bit(std::strerror(errno)));
        Discard();
        return false;
    }
    m_temp.clear();
    return true;
}

void ExportFile::Discard()
{
    if (!m_temp.isEmpty())
        QFile::remove(m_temp);
    m_temp.clear();
}

ExportStream::ExportStream(QString target) : m_target(std::move(target)), m_file(std::make_unique<QFile>()) {}

// Defined where QFile is a complete type. m_file is declared after m_target and so destroyed
// first: the file is closed before it is removed.
ExportStream::~ExportStream() = default;

bool ExportStream::Open()
{
    if (!m_target.Open(*m_file)) {
        m_error = m_target.ErrorString();
        return false;
    }
    return true;
}

bool ExportStream::IsOpen() const { return m_file->isOpen(); }

void ExportStream::Write()
{
    if (!data.isEmpty() && (!m_file->isOpen() || m_file->write(data) != data.size()))
        m_failed = true;
    m_written += data.size();
    data.clear();
}

void ExportStream::Overwrite(qint64 offset, const QByteArray& bytes)
{
    // Emptying the buffer first lets the offset reach bytes only just appended and makes m_written
    // the file's length; the last seek returns to that end for the next Write.
    Write();
    if (!m_file->isOpen() || offset < 0 || offset + bytes.size() > m_written || !m_file->seek(offset) ||
        m_file->write(bytes) != bytes.size() || !m_file->seek(m_written))
        m_failed = true;
}

void ExportStream::Spill()
{
    if (data.size() >= (1 << 20))
        Write();
}

bool ExportStream::Finish()
{
    if (!m_file->isOpen()) {
        m_error = m_error.isEmpty() ? QStringLiteral("%1: not open").arg(m_target.Target()) : m_error;
        return false;
    }
    Write();
    const bool written = !m_failed && m_file->flush();
    // Read before close, which resets the error text.
    const QString writeError = m_file->errorString();
    m_file->close();
    if (!m_target.Finish(written, writeError)) {
        m_error = m_target.ErrorString();
        return false;
    }
    return true;
}

} // namespace tarvik::exporting
