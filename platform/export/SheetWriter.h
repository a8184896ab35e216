#pragma once
// The common face of the table file writers (delimited text, BIFF2, xlsx, ods, XML
// spreadsheet, dBASE): cells arrive row by row, left to right, rows and columns counted from
// 0; a row or column left out stays empty. The file is written under a temporary name
// beside the target and appears under its name only when Finish succeeds; a writer destroyed
// before that leaves nothing behind and a file it would replace unchanged.
//
// The temporary file, its completion and the errors are kept here; a format adds its cells
// and the start (Begin) and end (End) of its file.

#include <QByteArray>
#include <QString>
#include <memory>

namespace tarvik::exporting {

class ExportFile;
class ExportStream;

class SheetWriter {
public:
    virtual ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // Makes the temporary file and writes the format's start; `columns`: the most cells a row
    // will hold (formats that state it up front use it). False with ErrorString() when the
    // file cannot be made.
    bool Open(const QString& path, int columns = 0);
    virtual void WriteText(int row, int column, const QString& text) = 0;
    virtual void WriteNumber(int row, int column, double value) = 0;
    // Writes the format's end and puts the file under its name; false when anything failed.
    bool Finish();

    // Rows beyond the format's limit are counted here instead of being written.
    int SkippedRows() const { return m_skippedRows; }
    QString ErrorString() const { return m_error; }

protected:
    // How a format reaches its file: appended to a buffer that is streamed to the temporary
    // file (Out, Spill), written at the temporary path by the format itself at its end (zip
    // packages, libraries; TempPath), or through a file writer of the format's own (Path).
    enum class Output { Stream, File, Own };
    explicit SheetWriter(Output output, QString sheetName = QStringLiteral("Sheet1"));

    // The start of the file, once the temporary file exists; false with m_error set.
    virtual bool Begin(int columns) = 0;
    // The end of the file; false with m_error saying why it could not be written.
    virtual bool End() = 0;

    QByteArray& Out();
    void Spill();  // writes the buffer out once it holds a megabyte
    QString TempPath() const;
    QString Path() const { return m_path; }

    // Counts a row beyond the limit once, however many of its cells arrive.
    void SkipRow(int row);

    const QString m_sheetName;
    QString m_error;
    // The last cell written by formats that go row by row (-1: none yet).
    int m_row = -1, m_column = -1;

private:
    Output m_output;
    QString m_path;
    bool m_open = false;
    std::unique_ptr<ExportStream> m_stream;
    std::unique_ptr<ExportFile> m_file;
    int m_skippedRows = 0;
    int m_lastSkipped = -1;
};

} // namespace tarvik::exporting
