/*
 * Builds a small database file in memory, byte by byte, from column lists and rows of values.
 * WriteJet4Database turns values into records with Row, packs them into pages with DataPage and
 * puts a page from Tdef before each table's data. Layout is shared by Tdef and Row, so a column's
 * description and its bytes in a record agree. Pages refer to each other by number, and those
 * numbers are worked out from the table index rather than from the bytes written so far. The pages
 * must therefore be appended in exactly the order the formulas assume.
 */
#include "MdbWriter.h"

#include <cstring>

namespace tarvik::test::importing {

// The file's own helpers: a unity batch puts this file beside others of the same namespace
// (ImportFixtures.cpp has its own Put16 of another signature).
namespace mdb_writer {
namespace {

// A page number times this size is its offset in the file, so each builder has to return exactly
// one page.
constexpr int kPage = 4096;

// Low byte first: 0x0409 is stored as 09 04. The two bytes must already exist in the array, since
// the write is in place.
void Put16(QByteArray& b, int at, int v)
{
    b[at] = static_cast<char>(v & 0xff);
    b[at + 1] = static_cast<char>((v >> 8) & 0xff);
}
void Put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
QByteArray Le16(int v)
{
    QByteArray b(2, '\0');
    Put16(b, 0, v);
    return b;
}
// The size counts UTF-16 units, so it is doubled to get bytes; a character outside the basic plane
// takes two units, four bytes. The units are copied in the host's byte order, which must be
// little-endian to match Put16.
QByteArray Ucs2(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// RC4 over data[from, from + length) in place; bytes outside that range keep their values. XOR
// with the same key stream undoes itself, so a reader decodes with the same operation. The key
// must not be empty, as its size is a divisor.
void Rc4(QByteArray& data, int from, int length, const QByteArray& key)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xff;
        std::swap(s[i], s[j]);
    }
    // The permutation carries on from the key setup, but both indexes start again at 0, as RC4
    // requires.
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        data[from + n] = static_cast<char>(data[from + n] ^ s[(s[i] + s[j]) & 0xff]);
    }
}

// Where a column's value lies in a record. fixedOffset counts from the end of the leading column
// count and has meaning only when fixed is set; varIndex has meaning only when it is not.
struct ColumnLayout {
    int type = 0;
    int length = 0;
    bool fixed = false;
    int fixedOffset = 0;
    int varIndex = 0;
};

int TypeCode(MdbColumn::Type t)
{
    switch (t) {
    case MdbColumn::Type::Text: return 0x0A;
    case MdbColumn::Type::Memo: return 0x0C;
    case MdbColumn::Type::Ole: return 0x0B;
    case MdbColumn::Type::LongInt: return 0x04;
    case MdbColumn::Type::Byte: return 0x02;
    case MdbColumn::Type::Double: return 0x07;
    case MdbColumn::Type::DateTime: return 0x08;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new type is left out.
    return 0x0A;
}

// Fixed and variable columns are numbered separately, in column order. For LongInt, Text, Byte,
// Memo the fixed offsets are 0 and 4 with fixedSize 5, and the variable indexes are 0 and 1 with
// varCount 2.
QList<ColumnLayout> Layout(const QList<MdbColumn>& columns, int& fixedSize, int& varCount)
{
    QList<ColumnLayout> layout;
    fixedSize = 0;
    varCount = 0;
    for (const MdbColumn& c : columns) {
        ColumnLayout l;
        l.type = TypeCode(c.type);
        switch (c.type) {
        // Bytes, not characters: 255 UTF-16 units.
        case MdbColumn::Type::Text: l.length = 510; break;
        case MdbColumn::Type::Memo:
        case MdbColumn::Type::Ole: l.length = 0; break;
        case MdbColumn::Type::LongInt: l.length = 4, l.fixed = true; break;
        case MdbColumn::Type::Byte: l.length = 1, l.fixed = true; break;
        case MdbColumn::Type::Double:
        case MdbColumn::Type::DateTime: l.length = 8, l.fixed = true; break;
        }
        if (l.fixed) {
            l.fixedOffset = fixedSize;
            fixedSize += l.length;
        } else {
            l.varIndex = varCount++;
        }
        layout.append(l);
    }
    return layout;
}

// The definition is a 63-byte head, 25 bytes for each column, then all the names and an end mark.
// It has to fit on one page. usedPages and freePages each point to a usage map row: the page
// number above the low byte, the row number in it.
QByteArray Tdef(const QList<MdbColumn>& columns, int rows, bool system, quint32 usedPages, quint32 freePages)
{
    int fixedSize = 0, varCount = 0;
    const QList<ColumnLayout> layout = Layout(columns, fixedSize, varCount);
    QByteArray block(63, '\0');
    Put32(block, 16, static_cast<quint32>(rows));
    block[40] = system ? 0x53 : 0x4E;
    Put16(block, 41, static_cast<int>(columns.size()));
    Put16(block, 43, varCount);
    Put16(block, 45, static_cast<int>(columns.size()));
    Put32(block, 55, usedPages);
    Put32(block, 59, freePages);
    for (int i = 0; i < columns.size(); ++i) {
        QByteArray d(25, '\0');
        const ColumnLayout& l = layout[i];
        d[0] = static_cast<char>(l.type);
        Put16(d, 5, i);
        Put16(d, 7, l.fixed ? 0 : l.varIndex);
        Put16(d, 9, i);
        if (l.type == 0x0A || l.type == 0x0C)
            Put16(d, 11, 0x409);
        d[15] = static_cast<char>((l.fixed ? 0x01 : 0x00) | 0x02);
        Put16(d, 21, l.fixed ? l.fixedOffset : 0);
        Put16(d, 23, l.length);
        block += d;
    }
    // Names come after all the column entries, in the same order, each led by its length in bytes:
    // "Name" is 08 00 and then eight bytes.
    for (const MdbColumn& c : columns)
        block += Le16(static_cast<int>(c.name.size() * 2)) + Ucs2(c.name);
    block += Le16(0xFFFF);
    // The block is the page from its start: type, free space, next page, then the definition.
    block[0] = 0x02;
    block[1] = 0x01;
    // Filled in last because both sizes need the finished block. The catalogue's six columns give
    // 63 + 150 + 70 + 2 = 285 bytes, leaving 3811 free.
    Put16(block, 2, kPage - static_cast<int>(block.size()));
    Put32(block, 8, static_cast<quint32>(block.size()));
    QByteArray page = block + QByteArray(kPage - block.size(), '\0');
    return page;
}

// A record is the column count, the fixed area, the variable data, the offsets that locate that
// data, and the null mask. Values missing at the end count as null, which is how the catalogue
// rows leave out LvProp.
QByteArray Row(const QList<MdbColumn>& columns, const QList<MdbValue>& values)
{
    int fixedSize = 0, varCount = 0;
    const QList<ColumnLayout> layout = Layout(columns, fixedSize, varCount);
    const int n = static_cast<int>(columns.size());
    QByteArray row = Le16(n) + QByteArray(fixedSize, '\0');
    QByteArray nullMask((n + 7) / 8, '\0');
    QList<int> varOffsets(varCount, 0);
    for (int i = 0; i < n; ++i) {
        const MdbValue& v = i < values.size() ? values[i] : MdbValue{};
        const ColumnLayout& l = layout[i];
        // A set bit means the value is present, so nulls keep the 0 the mask starts with.
        if (v)
            nullMask[i / 8] = static_cast<char>(nullMask[i / 8] | (1 << (i % 8)));
        if (l.fixed) {
            if (!v)
                continue;
            const double number = std::holds_alternative<double>(*v) ? std::get<double>(*v) : 0;
            const int at = 2 + l.fixedOffset;
            // The step through qint32 keeps negative numbers defined, since converting a negative
            // double straight to an unsigned type is not: -1 becomes FF FF FF FF.
            if (l.type == 0x04)
                Put32(row, at, static_cast<quint32>(static_cast<qint32>(number)));
            else if (l.type == 0x02)
                row[at] = static_cast<char>(static_cast<int>(number));
            else
                std::memcpy(row.data() + at, &number, 8);
        }
    }
    // A second pass, because variable data may start only after the whole fixed area, whatever the
    // column order.
    for (int i = 0; i < n; ++i) {
        const ColumnLayout& l = layout[i];
        if (l.fixed)
            continue;
        // Recorded before the null check, so a null column still gets an offset; it equals the
        // start of whatever follows and so spans no bytes.
        varOffsets[l.varIndex] = static_cast<int>(row.size());
        const MdbValue& v = i < values.size() ? values[i] : MdbValue{};
        if (!v)
            continue;
        // A variable column accepts only text; a number here makes std::get throw.
        const QByteArray text = Ucs2(std::get<QString>(*v));
        if (l.type == 0x0C) {
            QByteArray head(12, '\0');
            // The length goes in first and its top byte is then replaced by the flag, which leaves
            // 24 bits for the length. Five characters give 0A 00 00 80.
            Put32(head, 0, static_cast<quint32>(text.size()));
            head[3] = static_cast<char>(0x80);  // the memo follows in the row
            row += head;
        }
        row += text;
    }
    // The end of the data comes first, then the offsets from last column to first. In the
    // MSysObjects row the fixed area ends at 18 and the 22-byte name at 40, so the tail is 40, 40,
    // 18, count 2, and the mask 0x1F makes the row 49 bytes.
    QByteArray tail = Le16(static_cast<int>(row.size()));
    for (int i = varCount - 1; i >= 0; --i)
        tail += Le16(varOffsets[i]);
    tail += Le16(varCount);
    return row + tail + nullMask;
}

// Rows fill the page from its end downwards while their 2-byte offsets grow upwards from byte 14.
// A single 49-byte row starts at 4047 and leaves 4031 bytes free.
QByteArray DataPage(quint32 tdefPage, const QList<QByteArray>& rows)
{
    QByteArray page(kPage, '\0');
    page[0] = 0x01;
    page[1] = 0x01;
    Put32(page, 4, tdefPage);
    Put16(page, 12, static_cast<int>(rows.size()));
    int end = kPage;
    for (int i = 0; i < rows.size(); ++i) {
        end -= static_cast<int>(rows[i].size());
        // The rows must not run down into the offset table; a table has no second data page to
        // continue on.
        Q_ASSERT(end > 14 + 2 * rows.size());
        page.replace(end, static_cast<int>(rows[i].size()), rows[i]);
        Put16(page, 14 + 2 * i, end);
    }
    Put16(page, 2, end - 14 - 2 * static_cast<int>(rows.size()));
    return page;
}

// A usage map row of type 0: the pages from 0 on, one bit each.
QByteArray UsageMap(const QList<int>& pages)
{
    // A type byte, a zero start page and 64 bytes of bits cover pages 0 to 511. Page 6 sets bit 6
    // of byte 5, page 8 bit 0 of byte 6.
    QByteArray map(1 + 4 + 64, '\0');
    for (int p : pages)
        map[5 + p / 8] = static_cast<char>(map[5 + p / 8] | (1 << (p % 8)));
    return map;
}

} // namespace
} // namespace mdb_writer

QByteArray WriteJet4Database(const QList<MdbTableData>& tables)
{
    // Pages: 0 header, 1 free, 2 catalogue definition, 3 catalogue rows, 4 usage maps, then
    // for each table its definition and its rows.
    QList<QByteArray> maps;
    // Row order matters: rows 0 and 1 are the catalogue's used and free maps, and table t has rows
    // 2 + 2t and 3 + 2t, which the Tdef calls below point to. At 69 bytes a map plus its 2-byte
    // offset, one page holds the maps of 27 tables at most.
    maps.append(mdb_writer::UsageMap({3}));
    maps.append(mdb_writer::UsageMap({}));
    for (int t = 0; t < tables.size(); ++t) {
        maps.append(mdb_writer::UsageMap({6 + 2 * t}));
        maps.append(mdb_writer::UsageMap({}));
    }
    const QList<MdbColumn> catalogue = {{u"Id"_qs, MdbColumn::Type::LongInt},
                                        {u"ParentId"_qs, MdbColumn::Type::LongInt},
                                        {u"Name"_qs, MdbColumn::Type::Text},
                                        {u"Type"_qs, MdbColumn::Type::LongInt},
                                        {u"Flags"_qs, MdbColumn::Type::LongInt},
                                        {u"LvProp"_qs, MdbColumn::Type::Ole}};
    QList<QByteArray> catalogueRows;
    catalogueRows.append(mdb_writer::Row(catalogue, {2.0, 0.0, u"MSysObjects"_qs, 1.0, static_cast<double>(static_cast<qint32>(0x80000002))}));
    // The Id is the page of the table's definition: 5 for the first table, 7 for the second, with
    // their rows on 6 and 8.
    for (int t = 0; t < tables.size(); ++t)
        catalogueRows.append(mdb_writer::Row(catalogue, {static_cast<double>(5 + 2 * t), 0.0, tables[t].name, 1.0, 0.0}));
    catalogueRows.append(mdb_writer::Row(catalogue, {99.0, 0.0, u"qParts"_qs, 5.0, 0.0}));  // a query: no table

    QByteArray header(mdb_writer::kPage, '\0');
    header[1] = 0x01;
    std::memcpy(header.data() + 4, "Standard Jet DB", 15);
    header[0x14] = 0x01;
    mdb_writer::Put16(header, 0x3C, 1252);
    mdb_writer::Put16(header, 0x6E, 0x409);
    // Must follow the writes at 0x3C and 0x6E, which lie in the encoded range 0x18 to 0x97; the
    // signature and the byte at 0x14 lie before it and stay readable.
    mdb_writer::Rc4(header, 0x18, 128, QByteArray("\xC7\xDA\x39\x6B", 4));

    QByteArray file = header + QByteArray(mdb_writer::kPage, '\0');
    file += mdb_writer::Tdef(catalogue, static_cast<int>(catalogueRows.size()), true, (4u << 8) | 0, (4u << 8) | 1);
    file += mdb_writer::DataPage(2, catalogueRows);
    file += mdb_writer::DataPage(2, maps);
    for (int t = 0; t < tables.size(); ++t) {
        QList<QByteArray> rows;
        for (const auto& values : tables[t].rows)
            rows.append(mdb_writer::Row(tables[t].columns, values));
        file += mdb_writer::Tdef(tables[t].columns, static_cast<int>(rows.size()), false, (4u << 8) | static_cast<quint32>(2 + 2 * t),
                     (4u << 8) | static_cast<quint32>(3 + 2 * t));
        file += mdb_writer::DataPage(static_cast<quint32>(5 + 2 * t), rows);
    }
    return file;
}

} // namespace tarvik::test::importing
