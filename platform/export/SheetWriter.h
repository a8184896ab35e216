#pragma once
// The common face of the table file writers (delimited text, BIFF2, xlsx, ods, XML
// spreadsheet, dBASE): cells arrive row by row, left to right, rows and columns counted from
// 0; a row or column left out stays empty. The file is written under a temporary name
// beside the target and appears under its name only when Finish succeeds; a writer destroyed
// before that leaves nothing behind and a file it would replace unchanged.

#include <QString>

namespace tarvik::exporting {

class SheetWriter {
public:
    virtual ~SheetWriter() = default;

    // `columns`: the most cells a row will hold (formats that state it up front use it).
    virtual bool Open(const QString& path, int columns) = 0;
    virtual void WriteText(int row, int column, const QString& text) = 0;
    virtual void WriteNumber(int row, int column, double value) = 0;
    virtual bool Finish() = 0;

    // Rows beyond the format's limit are counted here instead of being written.
    int SkippedRows() const { return m_skippedRows; }
    QString ErrorString() const { return m_error; }

protected:
    // Counts a row beyond the limit once, however many of its cells arrive.
    void SkipRow(int row)
    {
        if (row != m_lastSkipped) {
            m_lastSkipped = row;
            ++m_skippedRows;
        }
    }

    QString m_error;

private:
    int m_skippedRows = 0;
    int m_lastSkipped = -1;
};

} // namespace tarvik::exporting
