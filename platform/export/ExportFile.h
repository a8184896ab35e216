#pragma once
// A file written under a temporary name beside its target and renamed over the target only
// when it is complete: a failed or cancelled export leaves no partial file, and a file it
// would replace stays as it was until the new one is whole.

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;

namespace tarvik::exporting {

class ExportFile {
public:
    explicit ExportFile(QString target);
    ~ExportFile();  // removes the temporary file unless it was committed
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;
    ExportFile(ExportFile&& other) noexcept;
    ExportFile& operator=(ExportFile&&) = delete;

    // Creates the (empty) temporary file in the target's folder; false when the folder
    // cannot be written, with ErrorString() saying why.
    bool Create();
    QString TempPath() const { return m_temp; }
    QString Target() const { return m_target; }
    // Create, then opens the temporary file for writing.
    bool Open(QFile& file);
    // Renames the temporary file over the target, replacing an existing file at once.
    bool Commit();
    // The end of a writer: commits what was `written`, or discards it and keeps `writeError`.
    bool Finish(bool written, const QString& writeError);
    void Discard();
    QString ErrorString() const { return m_error; }

private:
    QString m_target;
    QString m_temp;
    QString m_error;
};

// A file written in pieces through a memory buffer: the writer appends to `data`, calls
// Spill() now and then, and Finish() puts the whole file under its name.
class ExportStream {
public:
    explicit ExportStream(QString target);
    ~ExportStream();

    bool Open();  // false with ErrorString() when the file cannot be made
    bool IsOpen() const;
    QByteArray data;
    void Spill();  // writes the buffer once it holds a megabyte
    // Bytes of the file so far, written and buffered.
    qint64 Size() const { return m_written + data.size(); }
    // Replaces bytes already in the file (a header whose figures are known only at the end);
    // what is buffered is written first.
    void Overwrite(qint64 offset, const QByteArray& bytes);
    bool Finish();
    QString ErrorString() const { return m_error; }

private:
    void Write();

    ExportFile m_target;
    std::unique_ptr<QFile> m_file;
    bool m_failed = false;
    qint64 m_written = 0;
    QString m_error;
};

} // namespace tarvik::exporting
