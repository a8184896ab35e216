/*
 * Writes the given items to a zip or a gzipped tar, a header for each and a body where there is
 * content. Paths and link targets are stored as given, so tests can build archives that an
 * unpacker must refuse. A failed assertion ends only this function, not the calling test.
 */
#include "ArchiveWriter.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <memory>

void WriteArchive(const QString& fileName, ArchiveKind kind, const std::vector<ArchiveItem>& items) {
    const std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), &archive_write_free);
    if (kind == ArchiveKind::Zip) {
        archive_write_set_format_zip(writer.get());
    } else {
        archive_write_set_format_pax_restricted(writer.get());
        archive_write_add_filter_gzip(writer.get());
    }
    ASSERT_EQ(archive_write_open_filename(writer.get(), QFile::encodeName(fileName).constData()), ARCHIVE_OK);
    for (const ArchiveItem& item : items) {
        const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), &archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), item.path.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), item.type);
        archive_entry_set_perm(entry.get(), item.permissions);
        // The size goes into the header, so it has to be set before archive_write_header.
        archive_entry_set_size(entry.get(), item.content.size());
        if (!item.linkTarget.isEmpty()) archive_entry_set_symlink_utf8(entry.get(), item.linkTarget.toUtf8().constData());
        ASSERT_EQ(archive_write_header(writer.get(), entry.get()), ARCHIVE_OK) << archive_error_string(writer.get());
        if (!item.content.isEmpty())
            archive_write_data(writer.get(), item.content.constData(), static_cast<size_t>(item.content.size()));
    }
    // Closing writes the end of the archive. It is done explicitly because the deleter would
    // discard the result of a failed close.
    ASSERT_EQ(archive_write_close(writer.get()), ARCHIVE_OK);
}
