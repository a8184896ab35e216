/*
 * Turns a header and rows of optional texts into a file whose format follows from the extension,
 * whatever its case. A .dbf is laid out byte by byte here and a .mdb by the Jet 4 writer, and both
 * reach the disk through WriteBytes. The other extensions go through an in-memory grid to the
 * export writers, with CSV for any that is not named. A failed step is a fatal gtest failure,
 * which leaves the helper but does not by itself stop the test that called it.
 */
#include "tests/reports/exchange/ImportSheets.h"

#include "tests/platform/import/MdbWriter.h"
#include "tests/reports/exchange/ExchangeTestSupport.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

namespace tarvik::exchange::test {

namespace {

// Returns void because gtest's ASSERT macros need it.
void WriteBytes(const QString& AFile, const QByteArray& ABytes) {
    QFile f(AFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << AFile.toStdString();
    ASSERT_EQ(f.write(ABytes), ABytes.size());
}

// dBase III: every column a character field as wide as its longest text (at least 1).
QByteArray Dbase3(const QStringList& AHeader, const QList<TSheetRow>& ARows) {
    QList<int> widths;
    for (int c = 0; c < AHeader.size(); ++c) {
        int w = 1;
        // The width counts UTF-8 bytes, not characters, because the records are laid out in bytes.
        // A row shorter than the header reads as absent cells.
        for (const TSheetRow& r : ARows)
            if (r.value(c)) w = std::max(w, int(r.value(c)->toUtf8().size()));
        widths << w;
    }
    // Starts at 1 for the deletion mark in front of each record. The goods sheet has widths 4, 60
    // and 7, so its records take 72 bytes.
    int recordSize = 1;
    for (int w : widths) recordSize += w;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    const QDate today = QDate::currentDate();
    out[1] = char(today.year() - 1900);
    out[2] = char(today.month());
    out[3] = char(today.day());
    qToLittleEndian<quint32>(quint32(ARows.size()), out.data() + 4);
    // The header is 32 bytes, plus 32 per column, plus the end mark: 129 for three columns.
    // Readers find the first record by this number.
    qToLittleEndian<quint16>(quint16(32 + 32 * AHeader.size() + 1), out.data() + 8);
    qToLittleEndian<quint16>(quint16(recordSize), out.data() + 10);
    for (int c = 0; c < AHeader.size(); ++c) {
        QByteArray field(32, '\0');
        // A name takes at most 10 bytes and a zero must follow it; "PartNumber" just fits.
        const QByteArray name = AHeader[c].toLatin1().left(10);
        field.replace(0, name.size(), name);
        field[11] = 'C';
        // The width is stored in one byte, so a column can hold at most 255 bytes.
        field[16] = char(widths[c]);
        out += field;
    }
    out += '\x0D';
    for (const TSheetRow& r : ARows) {
        // A blank marks the record as not deleted.
        out += ' ';
        for (int c = 0; c < AHeader.size(); ++c) {
            QByteArray text = r.value(c) ? r.value(c)->toUtf8() : QByteArray();
            // Pads to the full width, which is never less than the text. An absent cell and an
            // empty one therefore look the same in a .dbf.
            text += QByteArray(widths[c] - text.size(), ' ');
            out += text;
        }
    }
    out += '\x1A';
    return out;
}

} // namespace

void WriteSheet(const QString& AFile, const QStringList& AHeader, const QList<TSheetRow>& ARows) {
    const QString suffix = QFileInfo(AFile).suffix().toLower();
    if (suffix == QLatin1String("dbf")) {
        WriteBytes(AFile, Dbase3(AHeader, ARows));
        return;
    }
    if (suffix == QLatin1String("mdb")) {
        using tarvik::test::importing::MdbColumn;
        tarvik::test::importing::MdbTableData table;
        table.name = QStringLiteral("goods");
        for (const QString& h : AHeader) table.columns.push_back({h, MdbColumn::Type::Text});
        for (const TSheetRow& r : ARows) {
            QList<tarvik::test::importing::MdbValue> values;
            // An absent cell stays null here, apart from an empty text.
            for (int c = 0; c < AHeader.size(); ++c)
                values.push_back(r.value(c) ? tarvik::test::importing::MdbValue(*r.value(c)) : std::nullopt);
            table.rows.push_back(values);
        }
        WriteBytes(AFile, tarvik::test::importing::WriteJet4Database({table}));
        return;
    }
    std::vector<TTestColumn> columns;
    // The columns are given bare pointers into these arrays, so names is kept alive beside them.
    std::vector<QByteArray> names;
    for (const QString& h : AHeader) names.push_back(h.toUtf8());
    for (const QByteArray& n : names) columns.emplace_back(n.constData());
    std::vector<std::vector<QVariant>> rows;
    for (const TSheetRow& r : ARows) {
        std::vector<QVariant> row;
        for (int c = 0; c < AHeader.size(); ++c) row.push_back(r.value(c) ? QVariant(*r.value(c)) : QVariant());
        rows.push_back(row);
    }
    TTestDataGrid grid(columns, rows);
    TExportResult result;
    if (suffix == QLatin1String("xls"))
        result = WriteXls({grid.Grid.get()}, AFile);
    else if (suffix == QLatin1String("xlsx"))
        result = WriteXlsx({grid.Grid.get()}, AFile);
    else
        result = WriteCsv({grid.Grid.get()}, AFile);
    ASSERT_TRUE(result.Written) << result.Error.toStdString();
}

} // namespace tarvik::exchange::test
