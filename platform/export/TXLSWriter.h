#pragma once
// The minimal workbook writer of the ".xls" format (BIFF8 records in a compound file) that
// needs no spreadsheet program. The workbook stream holds the globals (BOF, CODEPAGE 1200,
// WINDOW1, the default fonts, cell formats and style, one BOUNDSHEET, EOF) and one worksheet
// (BOF, DIMENSIONS, WINDOW2, cell records RK, NUMBER, LABEL and BLANK for an empty text, EOF); every record a 16-bit
// identifier, a 16-bit body length and the body, little-endian; rows and columns from 0.
//
// Labels are Unicode strings: every character of the text is kept, whatever the interface
// language. A label holds at most 255 characters (the format's limit); a longer text is cut
// there, never inside a character, and counted (CutLabels). Cells of rows beyond maxRows are
// not written but counted (SkippedRows). The file is written under a temporary name and
// appears under its own name only through Finish.

#include "platform/export/ExportFile.h"
#include "platform/export/SheetWriter.h"

#include <QByteArray>
#include <QFlags>
#include <array>
#include <cstdint>
#include <memory>

namespace tarvik::exporting {

enum class TAtributCell : unsigned {
    acHidden = 1u << 0,
    acLocked = 1u << 1,
    acShaded = 1u << 2,
    acBottomBorder = 1u << 3,
    acTopBorder = 1u << 4,
    acRightBorder = 1u << 5,
    acLeftBorder = 1u << 6,
    acLeft = 1u << 7,
    acCenter = 1u << 8,
    acRight = 1u << 9,
    acFill = 1u << 10,
};
using TSetOfAtribut = QFlags<TAtributCell>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TSetOfAtribut)

class TXLSWriter {
public:
    // Creates the file (under its temporary name); IsOpen() tells whether that worked.
    explicit TXLSWriter(const QString& fileName);
    ~TXLSWriter();  // without Finish nothing is left on disk
    TXLSWriter(const TXLSWriter&) = delete;
    TXLSWriter& operator=(const TXLSWriter&) = delete;

    bool IsOpen() const { return m_out.IsOpen(); }
    QString ErrorString() const { return m_error; }

    std::uint16_t maxRows = 65535;

    // The workbook globals and the worksheet's BOF.
    void WriteBOF();
    // The worksheet's extent (filled in by Finish from the cells written) and window.
    void WriteDimensions();
    // The worksheet's end.
    void WriteEOF();
    void CellWord(int row, int column, std::uint16_t value);
    void CellDouble(int row, int column, double value);
    void CellStr(int row, int column, const QString& value);

    void WriteWord(std::uint16_t value);
    // The cell attribute bytes of the older BIFF2 records.
    static std::array<std::uint8_t, 3> EncodeCellAttributes(TSetOfAtribut attributes);

    // Rows beyond maxRows whose cells were dropped.
    int SkippedRows() const { return m_skippedRows; }
    // Labels cut to 255 characters.
    int CutLabels() const { return m_cutLabels; }

    // Puts the workbook stream into its compound file and the file under its name; false
    // when anything failed.
    bool Finish();

private:
    bool CellStart(std::uint16_t id, std::uint16_t length, int row, int column);
    void WriteDWord(std::uint32_t value);
    void WriteRecord(std::uint16_t id, const QByteArray& body);
    qint64 StreamSize() const;

    ExportStream m_out;
    QByteArray& m_buffer;
    QString m_error;
    qint64 m_dimensionsAt = -1;  // file offset of the DIMENSIONS body
    int m_lastRow = -1, m_lastCol = -1;
    int m_skippedRows = 0;
    int m_lastSkipped = -1;
    int m_cutLabels = 0;
};

// A worksheet through TXLSWriter behind the common writer face: the globals and BOF,
// DIMENSIONS, the cells, EOF. Whole numbers from 0 to 65535 are RK records, other numbers
// NUMBER records.
class XlsSheetWriter : public SheetWriter {
public:
    XlsSheetWriter();
    ~XlsSheetWriter() override;

    void WriteText(int row, int column, const QString& text) override;
    void WriteNumber(int row, int column, double value) override;
    int CutLabels() const { return m_writer ? m_writer->CutLabels() : m_cutLabels; }

private:
    bool Begin(int columns) override;
    bool End() override;

    std::unique_ptr<TXLSWriter> m_writer;
    int m_cutLabels = 0;
};

} // namespace tarvik::exporting
