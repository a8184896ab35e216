#pragma once
// The minimal worksheet writer in the BIFF2 record format (".xls") that needs no spreadsheet
// program: BOF, CODEPAGE, DIMENSIONS, cell records (INTEGER, NUMBER, LABEL) and EOF; every
// record a 16-bit identifier, a 16-bit body length and the body, little-endian; rows and
// columns from 0. No font, format or style records: cells take the reader's defaults.
//
// Labels are stored in the file's code page (936 under a Chinese interface, else 1252,
// written into CODEPAGE); a character the code page cannot hold becomes "?", and a label
// is cut to 255 bytes without splitting a character. Cells of rows beyond maxRows are not
// written but counted (SkippedRows). The file is written under a temporary name and
// appears under its own name only through Finish.

#include "platform/export/CodePage.h"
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
    TXLSWriter(const QString& fileName, int codePage);
    ~TXLSWriter();  // without Finish nothing is left on disk
    TXLSWriter(const TXLSWriter&) = delete;
    TXLSWriter& operator=(const TXLSWriter&) = delete;

    bool IsOpen() const { return m_out.IsOpen(); }
    QString ErrorString() const { return m_error; }

    std::uint16_t maxCols = 100;
    std::uint16_t maxRows = 65535;

    void WriteBOF();
    void WriteCodePage();
    void WriteDimensions();
    void WriteEOF();
    void CellWord(int row, int column, std::uint16_t value, TSetOfAtribut attributes = {});
    void CellDouble(int row, int column, double value, TSetOfAtribut attributes = {});
    void CellStr(int row, int column, const QString& value, TSetOfAtribut attributes = {});

    void WriteWord(std::uint16_t value);
    static std::array<std::uint8_t, 3> EncodeCellAttributes(TSetOfAtribut attributes);

    // Rows beyond maxRows whose cells were dropped.
    int SkippedRows() const { return m_skippedRows; }
    // Labels cut to 255 bytes.
    int CutLabels() const { return m_cutLabels; }
    int CodePage() const { return m_encoder.CodePage(); }

    // Writes what is buffered and puts the file under its name; false when anything failed.
    bool Finish();

private:
    bool CellStart(std::uint16_t id, std::uint16_t length, int row, int column, TSetOfAtribut attributes);

    CodePageEncoder m_encoder;
    ExportStream m_out;
    QByteArray& m_buffer;
    QString m_error;
    int m_skippedRows = 0;
    int m_lastSkipped = -1;
    int m_cutLabels = 0;
};

// A worksheet through TXLSWriter behind the common writer face: BOF, CODEPAGE, DIMENSIONS
// (maxCols grown to the column count plus one when it exceeds 100), the cells, EOF. Whole
// numbers from 0 to 65535 are INTEGER records, other numbers NUMBER records.
class XlsSheetWriter : public SheetWriter {
public:
    explicit XlsSheetWriter(int codePage);
    ~XlsSheetWriter() override;

    void WriteText(int row, int column, const QString& text) override;
    void WriteNumber(int row, int column, double value) override;

private:
    bool Begin(int columns) override;
    bool End() override;

    int m_codePage;
    std::unique_ptr<TXLSWriter> m_writer;
};

} // namespace tarvik::exporting
