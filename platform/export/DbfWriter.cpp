/*
 * Collects the cells as encoded bytes in m_records and writes the table in one go in End, because
 * the header and field descriptors state the record count and widths ahead of the records. Begin
 * fixes the number of fields and empties the store; WriteNumber formats its value and hands it to
 * WriteText, which encodes and cuts it. End measures the columns, gets the names from FieldNames
 * and fills the temporary file, which SheetWriter::Finish then puts in place.
 */
#include "platform/export/DbfWriter.h"

#include <QDate>
#include <QLocale>
#include <QFile>
#include <QSet>

#include <cctype>

namespace tarvik::exporting {

namespace {

constexpr int kMaxFieldLength = 254;
constexpr int kNameLength = 10;

void AppendWord(QByteArray& out, unsigned value)
{
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void AppendLong(QByteArray& out, unsigned value)
{
    AppendWord(out, value & 0xffff);
    AppendWord(out, value >> 16);
}

} // namespace

DbfWriter::DbfWriter(int codePage) : SheetWriter(Output::File), m_encoder(codePage) {}

std::uint8_t DbfWriter::LanguageDriver(int codePage)
{
    switch (codePage) {
    case 936: return 0x7A;
    case 1252: return 0x03;
    case 437: return 0x01;
    case 850: return 0x02;
    default: return 0x00;
    }
}

// Cleans each title, cuts it to ten bytes and then makes it unique. "Customer name" gives
// CUSTOMER_N; a following "Customer names" gives the same, so it is cut to eight bytes to make
// room for the suffix and becomes CUSTOMER_2.
QList<QByteArray> DbfWriter::FieldNames(const QStringList& titles, int columns, const CodePageEncoder& encoder)
{
    QList<QByteArray> names;
    QSet<QByteArray> used;
    for (int i = 0; i < columns; ++i) {
        // Letters, digits, the underscore and characters of the code page make a name; every
        // other character becomes an underscore.
        QString title = i < titles.size() ? titles[i].trimmed() : QString();
        // Stays false when the title is empty or every character was replaced, as in "***"; the
        // field is then named by its position.
        bool meaningful = false;
        for (QChar& c : title) {
            const char16_t u = c.unicode();
            if (u < 0x80 ? !(std::isalnum(u) || u == '_') : encoder.Encode(QStringView(&c, 1)) == "?")
                c = QLatin1Char('_');
            else {
                c = u < 0x80 ? QChar(std::toupper(u)) : c;
                meaningful = true;
            }
        }
        if (!meaningful)
            title = QStringLiteral("F%1").arg(i + 1);
        QByteArray name = encoder.Encode(title, kNameLength);
        for (int n = 2; used.contains(name); ++n) {
            const QByteArray suffix = "_" + QByteArray::number(n);
            name = encoder.Encode(title, kNameLength - static_cast<int>(suffix.size())) + suffix;
        }
        used.insert(name);
        names.append(name);
    }
    return names;
}

bool DbfWriter::Begin(int columns)
{
    // Even the default of 0 columns gives one field. WriteText drops cells at or beyond this
    // count, so the caller must pass the real width to Open.
    m_columns = std::max(columns, 1);
    m_records.clear();
    if (!m_encoder.IsValid()) {
        m_error = QStringLiteral("code page %1 is not available").arg(m_encoder.CodePage());
        return false;
    }
    return true;
}

void DbfWriter::WriteText(int row, int column, const QString& text)
{
    if (row < 0 || column < 0 || column >= m_columns)
        return;
    // Rows that were passed over become records of empty fields here, which End pads with blanks.
    if (static_cast<size_t>(row) >= m_records.size())
        m_records.resize(static_cast<size_t>(row) + 1, std::vector<QByteArray>(static_cast<size_t>(m_columns)));
    m_records[static_cast<size_t>(row)][static_cast<size_t>(column)] = m_encoder.Encode(text, kMaxFieldLength);
}

void DbfWriter::WriteNumber(int row, int column, double value)
{
    WriteText(row, column, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool DbfWriter::End()
{
    // A field is at least one byte wide even if all its values are empty; the cut in WriteText
    // keeps the width within the single byte that states it below.
    std::vector<int> lengths(static_cast<size_t>(m_columns), 1);
    for (const auto& record : m_records)
        for (size_t c = 0; c < record.size(); ++c)
            lengths[c] = std::max(lengths[c], static_cast<int>(record[c].size()));
    const QList<QByteArray> names = FieldNames(m_titles, m_columns, m_encoder);
    // Starts at 1 for the deletion flag in front of the fields: widths 5 and 10 give 16.
    int recordLength = 1;
    for (int length : lengths)
        recordLength += length;

    QByteArray out;
    const QDate today = QDate::currentDate();
    out.append(static_cast<char>(0x03));  // dBASE III without memo
    out.append(static_cast<char>(today.year() - 1900));
    out.append(static_cast<char>(today.month()));
    out.append(static_cast<char>(today.day()));
    AppendLong(out, static_cast<unsigned>(m_records.size()));
    // The header's size is 32 bytes, 32 more per field and the closing 0x0D: three fields give
    // 129.
    AppendWord(out, static_cast<unsigned>(32 + 32 * m_columns + 1));
    AppendWord(out, static_cast<unsigned>(recordLength));
    out.append(QByteArray(17, '\0'));
    out.append(static_cast<char>(LanguageDriver(m_encoder.CodePage())));
    out.append(QByteArray(2, '\0'));
    for (int c = 0; c < m_columns; ++c) {
        QByteArray name = names[c];
        // A descriptor must come to 32 bytes: 11 for the zero-padded name, 1 for the type, 4
        // zeros, 1 for the width and 15 zeros.
        name.append(QByteArray(11 - name.size(), '\0'));
        out.append(name);
        out.append('C');
        out.append(QByteArray(4, '\0'));
        out.append(static_cast<char>(lengths[static_cast<size_t>(c)]));
        out.append(QByteArray(15, '\0'));
    }
    out.append(static_cast<char>(0x0D));
    out.reserve(out.size() + static_cast<qsizetype>(m_records.size()) * recordLength + 1);
    for (const auto& record : m_records) {
        // A blank flag marks the record as not deleted.
        out.append(' ');
        for (size_t c = 0; c < record.size(); ++c) {
            out.append(record[c]);
            out.append(QByteArray(lengths[c] - record[c].size(), ' '));
        }
    }
    out.append(static_cast<char>(0x1A));
    m_records.clear();

    QFile file(TempPath());
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size() &&
                         file.flush();
    if (!written)
        m_error = file.errorString();
    return written;
}

} // namespace tarvik::exporting
