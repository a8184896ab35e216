#include "platform/export/TXLSWriter.h"

#include <cmath>
#include <cstring>

namespace tarvik::exporting {

namespace {
constexpr std::uint16_t kBOF = 0x0809, kCodePage = 0x0042, kDimensions = 0x0000, kInteger = 0x0002,
                        kNumber = 0x0003, kLabel = 0x0004, kEOF = 0x000A;
} // namespace

TXLSWriter::TXLSWriter(const QString& fileName, int codePage)
    : m_encoder(codePage), m_out(fileName), m_buffer(m_out.data)
{
    if (!m_out.Open())
        m_error = m_out.ErrorString();
}

TXLSWriter::~TXLSWriter() = default;

void TXLSWriter::WriteWord(std::uint16_t value)
{
    m_buffer.append(static_cast<char>(value & 0xff));
    m_buffer.append(static_cast<char>(value >> 8));
}

std::array<std::uint8_t, 3> TXLSWriter::EncodeCellAttributes(TSetOfAtribut a)
{
    std::array<std::uint8_t, 3> bytes{0, 0, 0};
    if (a & TAtributCell::acHidden)
        bytes[0] |= 0x80;
    if (a & TAtributCell::acLocked)
        bytes[0] |= 0x40;
    if (a & TAtributCell::acShaded)
        bytes[2] |= 0x80;
    if (a & TAtributCell::acBottomBorder)
        bytes[2] |= 0x40;
    if (a & TAtributCell::acTopBorder)
        bytes[2] |= 0x20;
    if (a & TAtributCell::acRightBorder)
        bytes[2] |= 0x10;
    if (a & TAtributCell::acLeftBorder)
        bytes[2] |= 0x08;
    if (a & TAtributCell::acLeft)
        bytes[2] |= 1;
    else if (a & TAtributCell::acCenter)
        bytes[2] |= 2;
    else if (a & TAtributCell::acRight)
        bytes[2] |= 3;
    else if (a & TAtributCell::acFill)
        bytes[2] |= 4;
    return bytes;
}

void TXLSWriter::WriteBOF()
{
    WriteWord(kBOF);
    WriteWord(6);
    WriteWord(0x0000);
    WriteWord(0x0010);
    WriteWord(0x0000);
}

void TXLSWriter::WriteCodePage()
{
    WriteWord(kCodePage);
    WriteWord(2);
    WriteWord(static_cast<std::uint16_t>(m_encoder.CodePage()));
}

void TXLSWriter::WriteDimensions()
{
    WriteWord(kDimensions);
    WriteWord(8);
    WriteWord(0);
    WriteWord(maxRows);
    WriteWord(0);
    WriteWord(maxCols);
}

void TXLSWriter::WriteEOF()
{
    WriteWord(kEOF);
    WriteWord(0);
}

bool TXLSWriter::CellStart(std::uint16_t id, std::uint16_t length, int row, int column, TSetOfAtribut attributes)
{
    if (row < 0 || row > maxRows || column < 0 || column > 0xffff) {
        if (row > maxRows && row != m_lastSkipped) {
            m_lastSkipped = row;
            ++m_skippedRows;
        }
        return false;
    }
    WriteWord(id);
    WriteWord(length);
    WriteWord(static_cast<std::uint16_t>(row));
    WriteWord(static_cast<std::uint16_t>(column));
    const auto bytes = EncodeCellAttributes(attributes);
    m_buffer.append(reinterpret_cast<const char*>(bytes.data()), 3);
    return true;
}

void TXLSWriter::CellWord(int row, int column, std::uint16_t value, TSetOfAtribut attributes)
{
    if (CellStart(kInteger, 9, row, column, attributes))
        WriteWord(value);
    m_out.Spill();
}

void TXLSWriter::CellDouble(int row, int column, double value, TSetOfAtribut attributes)
{
    if (CellStart(kNumber, 15, row, column, attributes)) {
        static_assert(sizeof(double) == 8);
        char bytes[8];
        std::memcpy(bytes, &value, 8);  // IEEE 754, little-endian on every machine we build for
        m_buffer.append(bytes, 8);
    }
    m_out.Spill();
}

void TXLSWriter::CellStr(int row, int column, const QString& value, TSetOfAtribut attributes)
{
    const QByteArray text = m_encoder.Encode(value, 255);
    // No code page here takes more than two bytes a character: a shorter text always fits.
    if (value.size() > 127 && m_encoder.Encode(value).size() > text.size())
        ++m_cutLabels;
    if (CellStart(kLabel, static_cast<std::uint16_t>(8 + text.size()), row, column, attributes)) {
        m_buffer.append(static_cast<char>(text.size()));
        m_buffer.append(text);
    }
    m_out.Spill();
}

bool TXLSWriter::Finish()
{
    if (!m_out.Finish()) {
        m_error = m_out.ErrorString();
        return false;
    }
    return true;
}

XlsSheetWriter::XlsSheetWriter(int codePage) : SheetWriter(Output::Own), m_codePage(codePage) {}

XlsSheetWriter::~XlsSheetWriter() = default;

bool XlsSheetWriter::Begin(int columns)
{
    m_writer = std::make_unique<TXLSWriter>(Path(), m_codePage);
    if (!m_writer->IsOpen()) {
        m_error = m_writer->ErrorString();
        m_writer.reset();
        return false;
    }
    if (columns > m_writer->maxCols)
        m_writer->maxCols = static_cast<std::uint16_t>(std::min(columns + 1, 0xffff));
    m_writer->WriteBOF();
    m_writer->WriteCodePage();
    m_writer->WriteDimensions();
    return true;
}

void XlsSheetWriter::WriteText(int row, int column, const QString& text)
{
    m_writer->CellStr(row, column, text);
    if (row > m_writer->maxRows)
        SkipRow(row);
}

void XlsSheetWriter::WriteNumber(int row, int column, double value)
{
    if (value >= 0 && value <= 65535 && std::floor(value) == value)
        m_writer->CellWord(row, column, static_cast<std::uint16_t>(value));
    else
        m_writer->CellDouble(row, column, value);
    if (row > m_writer->maxRows)
        SkipRow(row);
}

bool XlsSheetWriter::End()
{
    m_writer->WriteEOF();
    const bool written = m_writer->Finish();
    if (!written)
        m_error = m_writer->ErrorString();
    m_writer.reset();
    return written;
}

} // namespace tarvik::exporting
