/*
 * Reads the archive twice with libarchive. The first pass walks the headers and skips the data, so
 * a bad entry is found before the disk is touched; the second opens the file afresh and writes
 * entry by entry below the target folder. Both passes judge entries by the same function. A
 * failure fills the caller's message and yields false in one expression, so the first one ends the
 * run.
 */
#include "platform/archive/UnpackArchive.h"

#include "platform/archive/ArchivePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

// Freeing a reader also closes its file, so early returns need no cleanup of their own.
struct ReaderCleanup {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterCleanup {
    void operator()(archive* a) const { archive_write_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderCleanup>;
using Writer = std::unique_ptr<archive, WriterCleanup>;

constexpr size_t kBlockSize = 64 * 1024;

QString ErrorOf(archive* a) {
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown archive error");
}

// libarchive gives null for the UTF-8 form when a name is absent or cannot be converted; the raw
// bytes are then decoded as a local file name. Null for both yields an empty string, which is
// refused as an entry path and means "no hard link" for a link name.
QString Utf8OrLocal(const char* utf8, const char* local) {
    if (utf8) return QString::fromUtf8(utf8);
    return local ? QFile::decodeName(local) : QString();
}

QString EntryPath(archive_entry* entry) {
    return Utf8OrLocal(archive_entry_pathname_utf8(entry), archive_entry_pathname(entry));
}

QString HardlinkOf(archive_entry* entry) {
    return Utf8OrLocal(archive_entry_hardlink_utf8(entry), archive_entry_hardlink(entry));
}

QString SymlinkOf(archive_entry* entry) {
    return Utf8OrLocal(archive_entry_symlink_utf8(entry), archive_entry_symlink(entry));
}

// What is wrong with an entry; empty when it may be unpacked.
QString EntryFault(archive_entry* entry) {
    const QString path = EntryPath(entry);
    if (!IsSafeEntryPath(path)) return QStringLiteral("entry outside the target folder");
    const QString hardlink = HardlinkOf(entry);
    // libarchive marks a hard link by this name and not by a file type, so it is handled before
    // the switch. Its target counts from the top of the archive, like an entry path, whereas a
    // symbolic link's counts from the link's own folder.
    if (!hardlink.isEmpty()) return IsSafeEntryPath(hardlink) ? QString() : QStringLiteral("link outside the target folder");
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return {};
    case AE_IFLNK:
        return IsSafeLinkTarget(path, SymlinkOf(entry)) ? QString() : QStringLiteral("link outside the target folder");
    default:
        return QStringLiteral("neither a file, a folder nor a link");
    }
}

class Unpacker {
public:
    Unpacker(const QString& archiveFile, const UnpackProgress& progress, QString& errorMessage)
        : archiveFile_(archiveFile), progress_(progress), error_(errorMessage) {}

    bool Check();
    bool Extract(const QString& targetFolder, ExistingFiles existing);

private:
    Reader Open();
    bool Fail(const QString& entry, const QString& reason);
    bool CopyData(archive* reader, archive* writer, const QString& entry);
    // Filter -1 is the one nearest the file, so the count is in compressed bytes and comparable
    // with size_.
    void Report(archive* reader) const {
        if (progress_) progress_(archive_filter_bytes(reader, -1), size_);
    }

    // These refer to the caller's objects, so an Unpacker must not outlive them.
    const QString& archiveFile_;
    const UnpackProgress& progress_;
    QString& error_;
    // Members are initialised in order of declaration, so this must stay below archiveFile_.
    qint64 size_ = QFileInfo(archiveFile_).size();
};

bool Unpacker::Fail(const QString& entry, const QString& reason) {
    // The arg call with several values replaces the markers in one pass, so a file name that
    // contains %2 is not expanded again.
    error_ = entry.isEmpty() ? QStringLiteral("%1: %2").arg(archiveFile_, reason)
                             : QStringLiteral("%1: %2: %3").arg(archiveFile_, entry, reason);
    return false;
}

Reader Unpacker::Open() {
    Reader reader(archive_read_new());
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_all(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archiveFile_).constData(), kBlockSize) != ARCHIVE_OK) {
        // The message is fetched while the reader still exists; the return frees it.
        Fail({}, ErrorOf(reader.get()));
        return nullptr;
    }
    return reader;
}

bool Unpacker::Check() {
    const Reader reader = Open();
    if (!reader) return false;
    archive_entry* entry = nullptr;
    int rc = ARCHIVE_OK;
    // After ARCHIVE_WARN the entry is still usable. Other codes end the loop, and the return below
    // tells the normal end from an error.
    while ((rc = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
        if (const QString fault = EntryFault(entry); !fault.isEmpty()) return Fail(EntryPath(entry), fault);
        // The codes fall with gravity: OK is 0, WARN -20, FAILED -25, FATAL -30. Below WARN
        // therefore means the entry or the archive is lost.
        if (archive_read_data_skip(reader.get()) < ARCHIVE_WARN) return Fail(EntryPath(entry), ErrorOf(reader.get()));
    }
    return rc == ARCHIVE_EOF || Fail({}, ErrorOf(reader.get()));
}

bool Unpacker::CopyData(archive* reader, archive* writer, const QString& entry) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    int rc = ARCHIVE_OK;
    // Each block comes with its offset, which is passed on so that gaps in a sparse file stay in
    // place. Unlike in the header loops, a warning ends the copy as a failure.
    while ((rc = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK) {
        if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_OK) return Fail(entry, ErrorOf(writer));
        Report(reader);
    }
    return rc == ARCHIVE_EOF || Fail(entry, ErrorOf(reader));
}

bool Unpacker::Extract(const QString& targetFolder, ExistingFiles existing) {
    if (!QDir().mkpath(targetFolder)) return Fail({}, QStringLiteral("cannot create %1").arg(targetFolder));
    // Resolved, so that the check against links on the way does not trip over the folder's own path.
    const QString root = QFileInfo(targetFolder).canonicalFilePath() + '/';
    const Reader reader = Open();
    if (!reader) return false;
    const Writer writer(archive_write_disk_new());
    // The name checks cannot see links on the disk, so the writer itself has to refuse them.
    // ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS cannot be added here, because the paths handed over
    // below are absolute.
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                     ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    archive_entry* entry = nullptr;
    int rc = ARCHIVE_OK;
    while ((rc = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
        const QString path = EntryPath(entry);
        // Checked before, but the archive is read again from the file.
        if (const QString fault = EntryFault(entry); !fault.isEmpty()) return Fail(path, fault);
        const QString target = root + path;
        const QFileInfo onDisk(target);
        // exists() follows a link and is false when its target is missing, hence the second test
        // for the link itself.
        if (existing == ExistingFiles::Keep && archive_entry_filetype(entry) != AE_IFDIR &&
            (onDisk.exists() || onDisk.isSymLink())) {
            archive_read_data_skip(reader.get());
            continue;
        }
        archive_entry_set_pathname_utf8(entry, target.toUtf8().constData());
        // Without the root the writer would look for the hard link's target from the current
        // directory. A symbolic link keeps its text, as the system resolves it from the link's
        // folder.
        if (const QString hardlink = HardlinkOf(entry); !hardlink.isEmpty())
            archive_entry_set_hardlink_utf8(entry, (root + hardlink).toUtf8().constData());
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN) return Fail(path, ErrorOf(writer.get()));
        if (!CopyData(reader.get(), writer.get(), path)) return false;
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN) return Fail(path, ErrorOf(writer.get()));
        Report(reader.get());
    }
    if (rc != ARCHIVE_EOF) return Fail({}, ErrorOf(reader.get()));
    // Closing still does work: folder times and permissions are applied now, since writing files
    // into the folders would have changed them. The destructor would close too, but lose the
    // error.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) return Fail({}, ErrorOf(writer.get()));
    if (progress_) progress_(size_, size_);
    return true;
}

} // namespace

bool UnpackArchive(const QString& archiveFile, const QString& targetFolder, ExistingFiles existing,
                   const UnpackProgress& progress, QString& errorMessage) {
    errorMessage.clear();
    Unpacker unpacker(archiveFile, progress, errorMessage);
    return unpacker.Check() && unpacker.Extract(targetFolder, existing);
}
