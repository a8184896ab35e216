/*
 * Runs an export from start to end for the format classes: Open prepares the kind of output the
 * format asked for and calls Begin, the cells follow, and Finish calls End and puts the file in
 * place. m_stream or m_file owns the temporary file, so resetting it abandons an unfinished
 * export.
 */
#include "platform/export/SheetWriter.h"

#include "platform/export/ExportFile.h"

namespace tarvik::exporting {

SheetWriter::SheetWriter(Output output, QString sheetName) : m_sheetName(std::move(sheetName)), m_output(output) {}

SheetWriter::~SheetWriter() = default;

bool SheetWriter::Open(const QString& path, int columns)
{
    m_path = path;
    m_open = false;
    m_row = -1;
    m_column = -1;
    m_stream.reset();
    m_file.reset();
    if (m_output == Output::Stream) {
        m_stream = std::make_unique<ExportStream>(path);
        if (!m_stream->Open()) {
            m_error = m_stream->ErrorString();
            m_stream.reset();
            return false;
        }
    } else if (m_output == Output::File) {
        m_file = std::make_unique<ExportFile>(path);
        if (!m_file->Create()) {
            m_error = m_file->ErrorString();
            m_file.reset();
            return false;
        }
    }
    if (!Begin(columns)) {
        m_stream.reset();  // the temporary file goes with them
        m_file.reset();
        return false;
    }
    m_open = true;
    return true;
}

bool SheetWriter::Finish()
{
    if (!m_open) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1: not open").arg(m_path);
        return false;
    }
    // Cleared before End runs, so a second Finish fails instead of writing the end twice.
    m_open = false;
    const bool written = End();
    if (m_output == Output::Stream) {
        // If End failed, the stream is not finished and the m_error from End stands; the reset
        // below removes the temporary file.
        const bool finished = written && m_stream->Finish();
        if (written && !finished)
            m_error = m_stream->ErrorString();
        m_stream.reset();
        return finished;
    }
    if (m_output == Output::File) {
        const bool finished = m_file->Finish(written, m_error);
        if (!finished)
            m_error = m_file->ErrorString();
        m_file.reset();
        return finished;
    }
    return written;
}

// Usable only with Output::Stream and from Begin to End, while m_stream exists.
QByteArray& SheetWriter::Out() { return m_stream->data; }

void SheetWriter::Spill() { m_stream->Spill(); }

QString SheetWriter::TempPath() const { return m_file ? m_file->TempPath() : QString(); }

void SheetWriter::SkipRow(int row)
{
    // Comparing with the last row is enough because cells arrive row by row: cells in rows 9, 9
    // and 10 count as 2.
    if (row != m_lastSkipped) {
        m_lastSkipped = row;
        ++m_skippedRows;
    }
}

} // namespace tarvik::exporting
