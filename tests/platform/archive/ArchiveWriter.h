#pragma once

// Builds small archives for the unpacking tests with libarchive's writer.

#include <QByteArray>
#include <QString>

#include <vector>

enum class ArchiveKind { Zip, TarGz };

struct ArchiveItem {
    QString path;
    QByteArray content;
    unsigned type = 0100000; // regular file; 040000 folder, 0120000 link, 010000 fifo
    unsigned permissions = 0644;
    QString linkTarget;
};

void WriteArchive(const QString& fileName, ArchiveKind kind, const std::vector<ArchiveItem>& items);
