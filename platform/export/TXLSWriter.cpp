#include "platform/export/TXLSWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tarvik::exporting {

namespace {

constexpr std::uint16_t kBOF = 0x0809, kEOF = 0x000A, kCodePage = 0x0042, kWindow1 = 0x003D, kFont = 0x0031,
                        kXF = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085, kDimensions = 0x0200,
                        kWindow2 = 0x023E, kRK = 0x027E, kNumber = 0x0203, kLabel = 0x0204,
                        kBlank = 0x0201;
// Cells take the first cell format, after the fifteen style formats every workbook holds.
constexpr std::uint16_t kCellXF = 15;
constexpr int kMaxLabelChars = 255;

// Compound file: 512-byte sectors; streams shorter than the cutoff live in 64-byte mini
// sectors inside the root entry's stream.
constexpr int kSector = 512, kMiniSector = 64, kMiniCutoff = 4096, kFatPerSector = kSector / 4;
constexpr int kDifatInHeader = 109;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE, kFreeSect = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD,
                        kDifSect = 0xFFFFFFFC, kNoStream = 0xFFFFFFFF;

void Word(QByteArray& a, std::uint16_t v) {
    a.append(static_cast<char>(v & 0xff));
    a.append(static_cast<char>(v >> 8));
}

void DWord(QByteArray& a, std::uint32_t v) {
    Word(a, static_cast<std::uint16_t>(v & 0xffff));
    Word(a, static_cast<std::uint16_t>(v >> 16));
}

void PutDWord(QByteArray& a, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) a[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

void Record(QByteArray& a, std::uint16_t id, const QByteArray& body) {
    Word(a, id);
    Word(a, static_cast<std::uint16_t>(body.size()));
    a.append(body);
}

QByteArray Bof(std::uint16_t type) {
    QByteArray b;
    Word(b, 0x0600);  // BIFF8
    Word(b, type);
    Word(b, 0x0DBB);  // build
    Word(b, 0x07CC);  // year
    DWord(b, 0);
    DWord(b, 0x06);   // lowest version that reads it: Excel 97
    return b;
}

// A short Unicode string as names take it: one length byte, the flags, the characters.
QByteArray ShortName(const QString& AName) {
    QByteArray b;
    b.append(static_cast<char>(AName.size()));
    b.append('\0');  // Latin-1 characters, one byte each
    b.append(AName.toLatin1());
    return b;
}

QByteArray Font() {
    QByteArray b;
    Word(b, 200);     // 10 points, in twentieths
    Word(b, 0);
    Word(b, 0x7FFF);  // the window text colour
    Word(b, 400);     // normal weight
    Word(b, 0);
    b.append(QByteArray(4, '\0'));  // underline, family, character set, reserved
    b.append(ShortName(QStringLiteral("Arial")));
    return b;
}

QByteArray XF(bool AStyle) {
    QByteArray b;
    Word(b, 0);  // font
    Word(b, 0);  // number format General
    Word(b, AStyle ? 0xFFF5 : 0x0001);  // style (locked, no parent) or cell (locked, parent 0)
    b.append(static_cast<char>(0x20));  // aligned at the bottom
    b.append('\0');
    b.append('\0');
    b.append(static_cast<char>(AStyle ? 0xF4 : 0x00));
    DWord(b, 0);
    DWord(b, 0);
    Word(b, 0x20C0);  // pattern colours: window text and background
    return b;
}

// Globals of a workbook with one worksheet, whose BOF follows at the end of them.
QByteArray Globals() {
    QByteArray g;
    Record(g, kBOF, Bof(0x0005));
    QByteArray cp;
    Word(cp, 1200);  // the strings are UTF-16
    Record(g, kCodePage, cp);
    QByteArray w;
    for (std::uint16_t v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258}) Word(w, v);
    Record(g, kWindow1, w);
    // Five fonts: the index 4 is never used by the format.
    for (int i = 0; i < 5; ++i) Record(g, kFont, Font());
    for (int i = 0; i < 15; ++i) Record(g, kXF, XF(true));
    Record(g, kXF, XF(false));
    QByteArray style;
    Word(style, 0x8000);  // built-in style of format 0
    style.append('\0');   // Normal
    style.append(static_cast<char>(0xFF));
    Record(g, kStyle, style);
    QByteArray sheet;
    DWord(sheet, 0);  // the worksheet's position, filled in below
    sheet.append('\0');
    sheet.append('\0');
    sheet.append(ShortName(QStringLiteral("Sheet1")));
    const qsizetype position = g.size() + 4;
    Record(g, kBoundSheet, sheet);
    Record(g, kEOF, QByteArray());
    PutDWord(g, position, static_cast<std::uint32_t>(g.size()));
    return g;
}

QByteArray DirectoryEntry(const QString& AName, std::uint8_t AType, std::uint32_t AChild, std::uint32_t AStart,
                          std::uint32_t ASize) {
    QByteArray e;
    for (QChar c : AName) Word(e, c.unicode());
    e.append(QByteArray(64 - e.size(), '\0'));
    Word(e, AName.isEmpty() ? 0 : static_cast<std::uint16_t>((AName.size() + 1) * 2));
    e.append(static_cast<char>(AType));
    e.append(static_cast<char>(AType == 0 ? 0 : 1));  // black
    DWord(e, kNoStream);
    DWord(e, kNoStream);
    DWord(e, AChild);
    e.append(QByteArray(16 + 4 + 8 + 8, '\0'));  // class, state, times
    DWord(e, AStart);
    DWord(e, ASize);
    DWord(e, 0);
    return e;
}

} // namespace

TXLSWriter::TXLSWriter(const QString& fileName) : m_out(fileName), m_buffer(m_out.data)
{
    if (!m_out.Open()) {
        m_error = m_out.ErrorString();
        return;
    }
    // The compound file's header, written once the sizes are known.
    m_buffer.append(QByteArray(kSector, '\0'));
}

TXLSWriter::~TXLSWriter() = default;

qint64 TXLSWriter::StreamSize() const { return m_out.Size() - kSector; }

void TXLSWriter::WriteWord(std::uint16_t value) { Word(m_buffer, value); }

void TXLSWriter::WriteDWord(std::uint32_t value) { DWord(m_buffer, value); }

void TXLSWriter::WriteRecord(std::uint16_t id, const QByteArray& body) { Record(m_buffer, id, body); }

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
    m_buffer.append(Globals());
    WriteRecord(kBOF, Bof(0x0010));
}

void TXLSWriter::WriteDimensions()
{
    m_dimensionsAt = m_out.Size() + 4;
    WriteRecord(kDimensions, QByteArray(14, '\0'));
    QByteArray w;
    for (std::uint16_t v : {0x06B6, 0, 0, 0x0040, 0, 0, 0, 0, 0}) Word(w, v);
    WriteRecord(kWindow2, w);
}

void TXLSWriter::WriteEOF() { WriteRecord(kEOF, QByteArray()); }

bool TXLSWriter::CellStart(std::uint16_t id, std::uint16_t length, int row, int column)
{
    if (row < 0 || row > maxRows || column < 0 || column > 0xffff) {
        if (row > maxRows && row != m_lastSkipped) {
            m_lastSkipped = row;
            ++m_skippedRows;
        }
        return false;
    }
    m_lastRow = std::max(m_lastRow, row);
    m_lastCol = std::max(m_lastCol, column);
    WriteWord(id);
    WriteWord(length);
    WriteWord(static_cast<std::uint16_t>(row));
    WriteWord(static_cast<std::uint16_t>(column));
    WriteWord(kCellXF);
    return true;
}

void TXLSWriter::CellWord(int row, int column, std::uint16_t value)
{
    // An RK number holding a whole number: the value shifted by two, flag 2.
    if (CellStart(kRK, 10, row, column))
        WriteDWord((static_cast<std::uint32_t>(value) << 2) | 0x2);
    m_out.Spill();
}

void TXLSWriter::CellDouble(int row, int column, double value)
{
    if (CellStart(kNumber, 14, row, column)) {
        static_assert(sizeof(double) == 8);
        char bytes[8];
        std::memcpy(bytes, &value, 8);  // IEEE 754, little-endian on every machine we build for
        m_buffer.append(bytes, 8);
    }
    m_out.Spill();
}

void TXLSWriter::CellStr(int row, int column, const QString& value)
{
    // An empty text is an empty cell: a label of no characters is one that readers refuse to
    // open the workbook for.
    if (value.isEmpty()) {
        CellStart(kBlank, 6, row, column);
        m_out.Spill();
        return;
    }
    qsizetype n = value.size();
    if (n > kMaxLabelChars) {
        n = kMaxLabelChars;
        if (value[n - 1].isHighSurrogate())
            --n;  // never half a character
        ++m_cutLabels;
    }
    const QStringView text = QStringView(value).left(n);
    const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xff; });
    const auto bytes = static_cast<std::uint16_t>(wide ? 2 * n : n);
    if (CellStart(kLabel, static_cast<std::uint16_t>(6 + 3 + bytes), row, column)) {
        WriteWord(static_cast<std::uint16_t>(n));
        m_buffer.append(static_cast<char>(wide ? 1 : 0));
        for (QChar c : text) {
            m_buffer.append(static_cast<char>(c.unicode() & 0xff));
            if (wide)
                m_buffer.append(static_cast<char>(c.unicode() >> 8));
        }
    }
    m_out.Spill();
}

bool TXLSWriter::Finish()
{
    if (!m_out.IsOpen()) {
        m_out.Finish();
        if (m_error.isEmpty())
            m_error = m_out.ErrorString();
        return false;
    }
    if (m_dimensionsAt >= 0) {
        QByteArray d;
        DWord(d, 0);
        DWord(d, static_cast<std::uint32_t>(m_lastRow + 1));
        Word(d, 0);
        Word(d, static_cast<std::uint16_t>(m_lastCol + 1));
        Word(d, 0);
        m_out.Overwrite(m_dimensionsAt, d);
    }
    const qint64 size = StreamSize();
    if (size % kSector)
        m_buffer.append(QByteArray(kSector - size % kSector, '\0'));
    const auto dataSectors = static_cast<std::uint32_t>((size + kSector - 1) / kSector);
    const bool mini = size < kMiniCutoff;
    const std::uint32_t dirSector = dataSectors;
    const std::uint32_t miniFatSector = dataSectors + 1;
    const std::uint32_t fixed = dataSectors + 1 + (mini ? 1 : 0);
    std::uint32_t fatSectors = 1, difatSectors = 0;
    for (;;) {
        const std::uint32_t total = fixed + fatSectors + difatSectors;
        const std::uint32_t f = (total + kFatPerSector - 1) / kFatPerSector;
        const std::uint32_t x = f > kDifatInHeader ? (f - kDifatInHeader + kFatPerSector - 2) / (kFatPerSector - 1) : 0;
        if (f == fatSectors && x == difatSectors)
            break;
        fatSectors = f;
        difatSectors = x;
    }
    const std::uint32_t firstFat = fixed, firstDifat = fixed + fatSectors;

    QByteArray dir;
    const auto miniStreamSize = static_cast<std::uint32_t>((size + kMiniSector - 1) / kMiniSector * kMiniSector);
    dir.append(DirectoryEntry(QStringLiteral("Root Entry"), 5, 1, mini ? 0 : kEndOfChain, mini ? miniStreamSize : 0));
    dir.append(DirectoryEntry(QStringLiteral("Workbook"), 2, kNoStream, 0, static_cast<std::uint32_t>(size)));
    dir.append(DirectoryEntry(QString(), 0, kNoStream, 0, 0));
    dir.append(DirectoryEntry(QString(), 0, kNoStream, 0, 0));
    m_buffer.append(dir);
    if (mini) {
        QByteArray miniFat;
        const std::uint32_t miniSectors = miniStreamSize / kMiniSector;
        for (std::uint32_t i = 0; i < kFatPerSector; ++i)
            DWord(miniFat, i + 1 < miniSectors ? i + 1 : i + 1 == miniSectors ? kEndOfChain : kFreeSect);
        m_buffer.append(miniFat);
    }
    std::vector<std::uint32_t> fat(static_cast<size_t>(fatSectors) * kFatPerSector, kFreeSect);
    for (std::uint32_t i = 0; i < dataSectors; ++i)
        fat[i] = i + 1 < dataSectors ? i + 1 : kEndOfChain;
    fat[dirSector] = kEndOfChain;
    if (mini)
        fat[miniFatSector] = kEndOfChain;
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSect;
    for (std::uint32_t i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifSect;
    for (std::uint32_t v : fat)
        WriteDWord(v);
    // The FAT sectors beyond the header's 109 are listed in DIFAT sectors, 127 to a sector
    // and the last word pointing to the next.
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        for (std::uint32_t i = 0; i < kFatPerSector - 1; ++i) {
            const std::uint32_t k = kDifatInHeader + d * (kFatPerSector - 1) + i;
            WriteDWord(k < fatSectors ? firstFat + k : kFreeSect);
        }
        WriteDWord(d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }

    QByteArray h;
    h.append(QByteArray::fromHex("d0cf11e0a1b11ae1"));
    h.append(QByteArray(16, '\0'));
    for (std::uint16_t v : {0x003E, 0x0003, 0xFFFE, 9, 6, 0, 0, 0}) Word(h, v);
    DWord(h, 0);  // directory sectors (none counted in version 3)
    DWord(h, fatSectors);
    DWord(h, dirSector);
    DWord(h, 0);
    DWord(h, kMiniCutoff);
    DWord(h, mini ? miniFatSector : kEndOfChain);
    DWord(h, mini ? 1 : 0);
    DWord(h, difatSectors ? firstDifat : kEndOfChain);
    DWord(h, difatSectors);
    for (std::uint32_t i = 0; i < kDifatInHeader; ++i)
        DWord(h, i < fatSectors ? firstFat + i : kFreeSect);
    m_out.Overwrite(0, h);
    if (!m_out.Finish()) {
        m_error = m_out.ErrorString();
        return false;
    }
    return true;
}

XlsSheetWriter::XlsSheetWriter() : SheetWriter(Output::Own) {}

XlsSheetWriter::~XlsSheetWriter() = default;

bool XlsSheetWriter::Begin(int)
{
    m_writer = std::make_unique<TXLSWriter>(Path());
    if (!m_writer->IsOpen()) {
        m_error = m_writer->ErrorString();
        m_writer.reset();
        return false;
    }
    m_writer->WriteBOF();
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
    m_cutLabels = m_writer->CutLabels();
    m_writer.reset();
    return written;
}

} // namespace tarvik::exporting
