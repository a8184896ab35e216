#include "platform/import/XlsSource.h"

#include "platform/import/CellText.h"
#include "platform/import/GridTable.h"
#include "platform/import/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <freexl.h>

#include <cstring>

namespace tarvik::importing {

namespace xls_source {

constexpr char kCompoundSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

quint16 U16(const char* p) { return static_cast<quint16>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8); }
quint32 U32(const char* p) { return U16(p) | static_cast<quint32>(U16(p + 2)) << 16; }
double F64(const char* p)
{
    quint64 bits = U32(p) | static_cast<quint64>(U32(p + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

ImportError Damaged(const QString& display, const QString& detail)
{
    return {QStringLiteral("ImpDamagedFile"), display, detail};
}

// ---- Compound-file workbooks through FreeXL ---------------------------------------------

struct FreeXlHandle {
    const void* handle = nullptr;
    ~FreeXlHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

ImportError FreeXlError(int code, const QString& display, const QString& where)
{
    if (code == FREEXL_UNSUPPORTED_CHARSET || code == FREEXL_INVALID_CHARACTER)
        return {QStringLiteral("ImpBadCodePage"), display, where};
    if (code == FREEXL_INSUFFICIENT_MEMORY)
        return {QStringLiteral("ImpTooLarge"), display, where};
    return Damaged(display, QStringLiteral("FreeXL %1").arg(code));
}

bool OpenFreeXl(const QString& path, const QString& display, FreeXlHandle& xl, ImportError& error)
{
    const int rc = freexl_open(QFile::encodeName(path).constData(), &xl.handle);
    if (rc != FREEXL_OK) {
        if (xl.handle) {
            freexl_close(xl.handle);
            xl.handle = nullptr;
        }
        error = IsEncryptedPackage(path) ? ImportError{QStringLiteral("ImpEncryptedFile"), display, {}}
                                         : FreeXlError(rc, display, {});
        return false;
    }
    unsigned int password = 0;
    if (freexl_get_info(xl.handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
        error = {QStringLiteral("ImpEncryptedFile"), display, {}};
        return false;
    }
    return true;
}

class FreeXlSource : public ImportSource {
public:
    FreeXlSource(QString path, QString display, QStringList sheets)
        : m_path(std::move(path)), m_display(std::move(display)), m_sheets(std::move(sheets)) {}

    QStringList TableNames() const override { return m_sheets; }

    std::unique_ptr<ImportTable> OpenTable(const QString& name, ImportError& error) override
    {
        const int index = static_cast<int>(m_sheets.indexOf(name));
        if (index < 0) {
            error = {QStringLiteral("ImpNoTable"), m_display, name};
            return nullptr;
        }
        // A handle of its own: the library's active sheet is the handle's state.
        FreeXlHandle xl;
        if (!OpenFreeXl(m_path, m_display, xl, error))
            return nullptr;
        int rc = freexl_select_active_worksheet(xl.handle, static_cast<unsigned short>(index));
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (rc == FREEXL_OK)
            rc = freexl_worksheet_dimensions(xl.handle, &rows, &columns);
        if (rc != FREEXL_OK) {
            error = FreeXlError(rc, m_display, name);
            return nullptr;
        }
        if (rows > 1048576u) {
            error = Damaged(m_display, name);
            return nullptr;
        }
        std::vector<GridCell> cells;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value{};
                rc = freexl_get_cell_value(xl.handle, r, c, &value);
                if (rc != FREEXL_OK) {
                    error = FreeXlError(rc, m_display, name);
                    return nullptr;
                }
                QString text;
                switch (value.type) {
                case FREEXL_CELL_INT: text = QString::number(value.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = NumberText(value.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_TIME:
                    text = value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME: {
                    const QString stored = value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
                    const QDateTime at = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    text = at.isValid() ? DateTimeText(at) : stored;
                    break;
                }
                default: break;
                }
                if (!text.isEmpty())
                    cells.push_back({static_cast<int>(r), static_cast<int>(c), text});
            }
        }
        return std::make_unique<GridTable>(std::move(cells));
    }

private:
    QString m_path, m_display;
    QStringList m_sheets;
};

std::unique_ptr<ImportSource> OpenCompoundWorkbook(const QString& path, const QString& display, ImportError& error)
{
    FreeXlHandle xl;
    if (!OpenFreeXl(path, display, xl, error))
        return nullptr;
    unsigned int count = 0;
    int rc = freexl_get_info(xl.handle, FREEXL_BIFF_SHEET_COUNT, &count);
    QStringList sheets;
    for (unsigned int i = 0; rc == FREEXL_OK && i < count && i < 65536; ++i) {
        const char* name = nullptr;
        rc = freexl_get_worksheet_name(xl.handle, static_cast<unsigned short>(i), &name);
        if (rc == FREEXL_OK)
            sheets.append(name ? QString::fromUtf8(name) : QString());
    }
    if (rc != FREEXL_OK) {
        error = FreeXlError(rc, display, {});
        return nullptr;
    }
    return std::make_unique<FreeXlSource>(path, display, sheets);
}

// ---- Bare BIFF2–4 worksheet streams -----------------------------------------------------

class BiffSource : public ImportSource {
public:
    BiffSource(QString display, std::vector<GridCell> cells) : m_display(std::move(display)), m_cells(std::move(cells)) {}
    QStringList TableNames() const override { return {QStringLiteral("Sheet1")}; }
    std::unique_ptr<ImportTable> OpenTable(const QString& name, ImportError& error) override
    {
        if (name != QLatin1String("Sheet1")) {
            error = {QStringLiteral("ImpNoTable"), m_display, name};
            return nullptr;
        }
        return std::make_unique<GridTable>(m_cells);
    }

private:
    QString m_display;
    std::vector<GridCell> m_cells;
};

// The decoder name of a BIFF CODEPAGE value.
QByteArray BiffEncoding(quint16 codePage)
{
    if (codePage == 0x8000)
        return CodePageEncoding(10000);
    if (codePage == 0x8001 || codePage == 367)
        return CodePageEncoding(1252);
    return CodePageEncoding(codePage);
}

std::unique_ptr<ImportSource> OpenBareBiff(const QByteArray& data, const QString& display,
                                           const QByteArray& legacyEncoding, ImportError& error)
{
    const char* p = data.constData();
    const qsizetype size = data.size();
    qsizetype at = 0;
    QByteArray encoding = legacyEncoding;
    bool sawBof = false, sawEof = false;
    std::vector<GridCell> cells;
    auto label = [&](const QByteArray& bytes) -> std::optional<QString> {
        QStringDecoder decoder(encoding.constData());
        if (!decoder.isValid())
            return std::nullopt;
        return QString(decoder.decode(bytes));
    };
    while (at + 4 <= size && !sawEof) {
        const quint16 id = U16(p + at);
        const quint16 length = U16(p + at + 2);
        if (at + 4 + length > size) {
            error = Damaged(display, QStringLiteral("BIFF %1").arg(at));
            return nullptr;
        }
        const char* body = p + at + 4;
        const qsizetype recordAt = at;
        at += 4 + length;
        // BIFF2 cells carry three attribute bytes, BIFF3 and BIFF4 cells a format index.
        const int head = id < 0x100 ? 7 : 6;
        auto need = [&](int bytes) {
            if (length >= bytes)
                return true;
            error = Damaged(display, QStringLiteral("BIFF %1").arg(recordAt));
            return false;
        };
        auto add = [&](const QString& text) {
            if (!text.isEmpty())
                cells.push_back({U16(body), U16(body + 2), text});
        };
        if (!sawBof) {
            // 0x0809 (the BOF of later versions) opens the streams of the program's own export,
            // whose cells are BIFF2 records all the same.
            if ((id != 0x0009 && id != 0x0209 && id != 0x0409 && id != 0x0809) || length < 4) {
                error = Damaged(display, QStringLiteral("BOF"));
                return nullptr;
            }
            sawBof = true;
            continue;
        }
        switch (id) {
        case 0x000A:  // EOF
            sawEof = true;
            break;
        case 0x002F:  // FILEPASS
            error = {QStringLiteral("ImpEncryptedFile"), display, {}};
            return nullptr;
        case 0x0042: {  // CODEPAGE
            if (!need(2))
                return nullptr;
            encoding = BiffEncoding(U16(body));
            if (encoding.isEmpty()) {
                error = {QStringLiteral("ImpBadCodePage"), display, QStringLiteral("Sheet1: %1").arg(U16(body))};
                return nullptr;
            }
            break;
        }
        case 0x0002:  // INTEGER (BIFF2)
            if (!need(9))
                return nullptr;
            add(QString::number(U16(body + 7)));
            break;
        case 0x0003:  // NUMBER
        case 0x0203:
            if (!need(head + 8))
                return nullptr;
            add(NumberText(F64(body + head)));
            break;
        case 0x027E: {  // RK: a 30-bit integer or the high bits of a double, perhaps in hundredths
            if (!need(10))
                return nullptr;
            const quint32 rk = U32(body + 6);
            double value = 0;
            if (rk & 2) {
                value = static_cast<double>(static_cast<qint32>(rk) >> 2);
            } else {
                const quint64 bits = static_cast<quint64>(rk & 0xFFFFFFFC) << 32;
                std::memcpy(&value, &bits, sizeof value);
            }
            if (rk & 1)
                value /= 100;
            add(NumberText(value));
            break;
        }
        case 0x0004:  // LABEL
        case 0x0204: {
            const int lengthBytes = id == 0x0004 ? 1 : 2;
            if (!need(head + lengthBytes))
                return nullptr;
            const int count = lengthBytes == 1 ? static_cast<unsigned char>(body[head]) : U16(body + head);
            if (!need(head + lengthBytes + count))
                return nullptr;
            const std::optional<QString> text = label(QByteArray(body + head + lengthBytes, count));
            if (!text) {
                error = {QStringLiteral("ImpBadCodePage"), display, QStringLiteral("Sheet1")};
                return nullptr;
            }
            add(*text);
            break;
        }
        case 0x0005:  // BOOLERR: a Boolean, or an error value that holds none
        case 0x0205:
            if (!need(head + 2))
                return nullptr;
            if (body[head + 1] == 0)
                add(body[head] ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        default:
            break;  // formats, fonts, formulas, DIMENSIONS: the cells say where the values are
        }
    }
    if (!sawEof) {
        error = Damaged(display, QStringLiteral("EOF"));
        return nullptr;
    }
    return std::make_unique<BiffSource>(display, std::move(cells));
}

} // namespace xls_source

std::unique_ptr<ImportSource> OpenXlsSource(const QString& path, const QByteArray& legacyEncoding, ImportError& error)
{
    const QString display = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = {QStringLiteral("ImpCannotOpen"), display, file.errorString()};
        return nullptr;
    }
    if (file.size() > kMaxWorkbookFile) {
        error = {QStringLiteral("ImpTooLarge"), display, QString::number(file.size())};
        return nullptr;
    }
    const QByteArray head = file.peek(8);
    if (head.size() == 8 && std::memcmp(head.constData(), xls_source::kCompoundSignature, 8) == 0) {
        // FreeXL reads the sectors the header names: a file shorter than its header and one
        // sector is cut off, whatever the header says.
        if (file.size() < 1024) {
            error = xls_source::Damaged(display, QStringLiteral("OLE"));
            return nullptr;
        }
        file.close();
        return xls_source::OpenCompoundWorkbook(path, display, error);
    }
    const quint16 first = head.size() >= 4 ? xls_source::U16(head.constData()) : 0;
    if (first == 0x0009 || first == 0x0209 || first == 0x0409 || first == 0x0809) {
        return xls_source::OpenBareBiff(file.readAll(), display, legacyEncoding, error);
    }
    error = xls_source::Damaged(display, head.startsWith("PK") ? QStringLiteral("zip") : QStringLiteral("BIFF"));
    return nullptr;
}

} // namespace tarvik::importing
