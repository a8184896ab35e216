/*
 * Reads a dBase or FoxPro table and hands out each record that is not deleted as a row of optional
 * texts, null meaning no value. Open checks the header, builds the field list, opens the memo file
 * if a field needs one, and then decodes the whole table once, so a damaged value is reported
 * before any row is delivered. Next walks the file again through the same NextLive, ReadRecord and
 * Decode. Both passes share m_next, which Open sets back to 0, and Next stops at the count the
 * first pass found. Next gives rows only after Open has succeeded.
 */
#include "platform/import/DbfSource.h"

#include "platform/import/CellText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>

namespace tarvik::importing {

namespace dbf_source {

// Upper limit for the bytes of one memo, 16777216. A length found in a memo block is held against
// it before that many bytes are read, so a damaged length cannot ask for gigabytes.
constexpr qint64 kMaxMemo = 16 * 1024 * 1024;

// The casts matter where char is signed: bytes 0x90 0x01 give 0x0190, which is 400, while a
// sign-extended 0x90 would overwrite the high byte.
quint16 U16(const char* p) { return static_cast<quint16>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8); }
quint32 U32(const char* p) { return U16(p) | static_cast<quint32>(U16(p + 2)) << 16; }
// For the heads of FoxPro memo blocks, which are big-endian unlike the numbers in the table. The
// top byte is widened before its shift so that 0x80 and above do not run into the sign bit of an
// int.
quint32 U32BE(const char* p)
{
    return static_cast<quint32>(static_cast<unsigned char>(p[0])) << 24 | static_cast<unsigned char>(p[1]) << 16 |
           static_cast<unsigned char>(p[2]) << 8 | static_cast<unsigned char>(p[3]);
}

// Decides how Memo finds the end of a text: Dbase3 text runs to a 0x1A mark, while Dbase4 and Fox
// blocks open with eight bytes holding a length, little-endian in the first and big-endian in the
// second.
enum class MemoKind { None, Dbase3, Dbase4, Fox };

struct DbfField {
    QString name;
    char type = 'C';
    // Counted from the start of the record, whose byte 0 is the deletion mark. The first field is
    // therefore at 1, and after a field of 10 bytes the next is at 11.
    int offset = 0;
    int length = 0;
    int decimals = 0;
    bool hidden = false;   // Visual FoxPro's system fields (_NullFlags)
    int nullBit = -1;      // its bit in _NullFlags
};

// Records and memos are reached by absolute seeks, so the current position of either file carries
// no state from one call to the next.
class DbfTable : public ImportTable {
public:
    bool Open(const QString& path, const QByteArray& legacyEncoding, ImportError& error);
    bool Next(SourceRow& row, ImportError& error) override;

private:
    bool ReadRecord(qint64 index, QByteArray& record, ImportError& error);
    // The next record that is not deleted, decoded; false at the end or on an error.
    bool NextLive(SourceRow& row, ImportError& error);
    bool Decode(const QByteArray& record, SourceRow& row, ImportError& error);
    bool Memo(quint32 block, std::optional<QString>& value, ImportError& error);
    ImportError Damaged(const QString& detail) const { return {QStringLiteral("ImpDamagedFile"), m_display, detail}; }
    QString Text(QByteArrayView bytes) const
    {
        // A new decoder for each text, so a multi-byte character cut off at the end of one field
        // cannot spill into the next.
        QStringDecoder decoder(m_encoding.constData());
        return decoder.decode(bytes);
    }

    QFile m_file;
    QFile m_memo;
    QString m_display;
    QByteArray m_encoding;
    bool m_visualFox = false;
    MemoKind m_memoKind = MemoKind::None;
    qint64 m_memoBlock = 512;
    qint64 m_headerLength = 0, m_recordLength = 0, m_records = 0;
    QList<DbfField> m_all;
    int m_nullFlags = -1;  // index in m_all of _NullFlags
    qint64 m_next = 0;     // next record in the file
    // Counts rows handed out, so it falls behind m_next as soon as a deleted record has been
    // skipped.
    qint64 m_delivered = 0;
};

bool DbfTable::Open(const QString& path, const QByteArray& legacyEncoding, ImportError& error)
{
    m_display = QDir::toNativeSeparators(path);
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        error = {QStringLiteral("ImpCannotOpen"), m_display, m_file.errorString()};
        return false;
    }
    const QByteArray header = m_file.read(32);
    if (header.size() < 32) {
        error = Damaged(QStringLiteral("header"));
        return false;
    }
    const auto version = static_cast<unsigned char>(header[0]);
    static constexpr unsigned char kKnown[] = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43, 0x63,
                                               0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB};
    if (std::find(std::begin(kKnown), std::end(kKnown), version) == std::end(kKnown)) {
        error = Damaged(QStringLiteral("version %1").arg(version));
        return false;
    }
    m_visualFox = version >= 0x30 && version <= 0x32;
    m_records = U32(header.constData() + 4);
    m_headerLength = U16(header.constData() + 8);
    m_recordLength = U16(header.constData() + 10);
    const qint64 size = m_file.size();
    // 33 is the fixed 32 bytes plus at least the terminator. The product is at most 4294967295 *
    // 65535, which fits in qint64, so a false record count cannot wrap round and pass. Extra bytes
    // after the last record are accepted.
    if (m_headerLength < 33 || m_headerLength > size || m_recordLength < 1 ||
        m_headerLength + m_records * m_recordLength > size) {
        error = Damaged(QStringLiteral("header"));
        return false;
    }
    // The encoding must be settled before the descriptors are read, because Text decodes the field
    // names with it. When the driver byte names no page and the caller's encoding is unusable, the
    // error shows code page 0.
    const int codePage = DbfCodePage(static_cast<unsigned char>(header[29]));
    m_encoding = codePage ? CodePageEncoding(codePage) : legacyEncoding;
    if (m_encoding.isEmpty() || !QStringDecoder(m_encoding.constData()).isValid()) {
        error = {QStringLiteral("ImpBadCodePage"), m_display, QString::number(codePage)};
        return false;
    }

    // Field descriptors up to the terminator, each within the header and the record.
    const QByteArray descriptors = m_file.read(m_headerLength - 32);
    int offset = 1;
    int nextBit = 0;
    bool terminated = false;
    // The bound asks for one byte only, so that a lone terminator can end the list. A header of 97
    // bytes leaves 65 here: descriptors at 0 and 32, the terminator at 64.
    for (qsizetype at = 0; at + 1 <= descriptors.size(); at += 32) {
        if (descriptors[at] == '\x0D') {
            terminated = true;
            break;
        }
        if (at + 32 > descriptors.size())
            break;
        const char* d = descriptors.constData() + at;
        DbfField field;
        // A name may fill all 11 bytes without a closing NUL, so the search for its end is
        // bounded.
        const qsizetype nameLength = qstrnlen(d, 11);
        field.name = Text(QByteArrayView(d, nameLength)).trimmed();
        field.type = static_cast<char>(QChar::toUpper(static_cast<char32_t>(static_cast<unsigned char>(d[11]))));
        field.length = static_cast<unsigned char>(d[16]);
        // Where the decimals serve as the high byte, a length of 44 with decimals 1 becomes 44 +
        // 256 = 300.
        field.decimals = static_cast<unsigned char>(d[17]);
        // Character fields of FoxPro keep the high byte of their length in the decimals.
        if (field.type == 'C' && !m_visualFox && version != 0x03 && version != 0x83)
            field.length += field.decimals << 8, field.decimals = 0;
        const auto flags = static_cast<unsigned char>(d[18]);
        field.offset = offset;
        if (m_visualFox) {
            field.hidden = (flags & 0x01) != 0;
            // Bits are numbered across the whole table in field order, so a field left out of the
            // count would shift the null flag of those after it.
            if (flags & 0x02)
                field.nullBit = nextBit++;
            if (field.type == 'V' || field.type == 'Q')
                ++nextBit;  // the bit that says the value is shorter than the field
        }
        // Decode relies on this bound: it reads each field by offset and length without checking
        // them against the record again.
        if (field.length <= 0 || offset + field.length > m_recordLength) {
            error = Damaged(QStringLiteral("field %1").arg(field.name));
            return false;
        }
        offset += field.length;
        // Taken before the append, when the size of the list is still the index this field is
        // about to get.
        if (field.type == '0')
            m_nullFlags = static_cast<int>(m_all.size()), field.hidden = true;
        m_all.append(field);
    }
    if (!terminated || m_all.isEmpty()) {
        error = Damaged(QStringLiteral("fields"));
        return false;
    }
    // Nine bits need (9 + 7) / 8 = 2 bytes. With a shorter field Decode would take flag bits from
    // the bytes behind it.
    if (m_nullFlags >= 0 && (nextBit + 7) / 8 > m_all[m_nullFlags].length) {
        error = Damaged(QStringLiteral("_NullFlags"));
        return false;
    }

    // The memo file beside the table, when a field needs one.
    const bool needsMemo = std::any_of(m_all.begin(), m_all.end(), [](const DbfField& f) { return f.type == 'M'; });
    if (needsMemo) {
        const QFileInfo info(path);
        const QDir dir = info.dir();
        QString memoName;
        // The folder is listed rather than a name built, so an upper-case ending is found even
        // where file names are case-sensitive. The base name has to match exactly.
        for (const QString& entry : dir.entryList(QDir::Files))
            if (QFileInfo(entry).completeBaseName() == info.completeBaseName() &&
                (entry.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive) ||
                 entry.endsWith(QLatin1String(".dbt"), Qt::CaseInsensitive)))
                memoName = entry;
        m_memo.setFileName(dir.filePath(memoName));
        if (memoName.isEmpty() || !m_memo.open(QIODevice::ReadOnly)) {
            error = Damaged(info.completeBaseName() + (m_visualFox || version == 0xF5 ? u".fpt"_qs : u".dbt"_qs));
            return false;
        }
        const QByteArray memoHeader = m_memo.read(32);
        if (memoHeader.size() < 32) {
            error = Damaged(QFileInfo(memoName).fileName());
            return false;
        }
        // The ending of the memo file decides first and the table's version only after it, so a
        // .fpt file is read as Fox whatever the version byte says.
        if (memoName.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive)) {
            m_memoKind = MemoKind::Fox;
            m_memoBlock = static_cast<quint16>(static_cast<unsigned char>(memoHeader[6]) << 8 |
                                               static_cast<unsigned char>(memoHeader[7]));
        } else if (version == 0x83) {
            m_memoKind = MemoKind::Dbase3;
            m_memoBlock = 512;
        } else {
            m_memoKind = MemoKind::Dbase4;
            m_memoBlock = U16(memoHeader.constData() + 20);
            if (m_memoBlock == 0)
                m_memoBlock = 512;
        }
        // Only a .fpt header can bring a 0 this far, since the other kinds put 512 in its place. A
        // block size of 0 would put every memo at the start of the file.
        if (m_memoBlock <= 0) {
            error = Damaged(QFileInfo(memoName).fileName());
            return false;
        }
    }

    QStringList names;
    // Hidden fields are left out here just as Decode leaves them out, which keeps names and row
    // values in step.
    for (const DbfField& f : std::as_const(m_all))
        if (!f.hidden)
            names.append(f.name);
    m_fields = MakeFieldNames(names);

    // First pass: every record decoded; the deleted ones left out, the last with a value counted.
    SourceRow row;
    // Counts the records that are not deleted, and m_count takes its value at each one holding
    // something. If only the first and third of five hold values, m_count ends at 3: the empty
    // second is delivered, the last two are not.
    qint64 kept = 0;
    m_next = 0;
    while (NextLive(row, error)) {
        ++kept;
        if (std::any_of(row.begin(), row.end(), [](const std::optional<QString>& c) { return c.has_value(); }))
            m_count = kept;
    }
    // NextLive returns false both at the end and on a failure, so only the error tells the two
    // apart.
    if (error.Failed())
        return false;
    m_next = 0;
    return true;
}

// The index counts deleted records too. With a header of 97 bytes and records of 20, index 2
// starts at byte 137, and an error names it as record 3.
bool DbfTable::ReadRecord(qint64 index, QByteArray& record, ImportError& error)
{
    if (!m_file.seek(m_headerLength + index * m_recordLength)) {
        error = Damaged(QString::number(index + 1));
        return false;
    }
    record = m_file.read(m_recordLength);
    if (record.size() != m_recordLength) {
        error = Damaged(QString::number(index + 1));
        return false;
    }
    return true;
}

// True with a null value means there is no text: block 0, a block of another type, or an empty
// memo. False means the error is filled and the table cannot be read on.
bool DbfTable::Memo(quint32 block, std::optional<QString>& value, ImportError& error)
{
    value.reset();
    if (block == 0)
        return true;
    // Block 3 with blocks of 512 bytes starts at byte 1536. The number is widened first, since a
    // large block number times the block size can exceed 32 bits.
    const qint64 at = static_cast<qint64>(block) * m_memoBlock;
    const qint64 size = m_memo.size();
    const QString memoName = QFileInfo(m_memo.fileName()).fileName();
    if (at >= size || !m_memo.seek(at)) {
        error = Damaged(memoName);
        return false;
    }
    QByteArray bytes;
    if (m_memoKind == MemoKind::Fox) {
        const QByteArray head = m_memo.read(8);
        // The length counts the text alone: 100 at byte 1536 needs a file of at least 1536 + 8 +
        // 100 = 1644 bytes. A head cut short becomes -1 and fails the same test.
        const qint64 length = head.size() == 8 ? U32BE(head.constData() + 4) : -1;
        if (length < 0 || length > kMaxMemo || at + 8 + length > size) {
            error = Damaged(memoName);
            return false;
        }
        if (U32BE(head.constData()) != 1)
            return true;  // a picture or an object: no text
        bytes = m_memo.read(length);
    } else if (m_memoKind == MemoKind::Dbase4) {
        const QByteArray head = m_memo.read(8);
        // Here the stored length includes the eight bytes of the head, so 108 means 100 bytes of
        // text, and a value below 8 turns negative and is refused.
        const qint64 length = head.size() == 8 ? static_cast<qint64>(U32(head.constData() + 4)) - 8 : -1;
        if (head.size() != 8 || head[0] != '\xFF' || head[1] != '\xFF' || length < 0 || length > kMaxMemo ||
            at + 8 + length > size) {
            error = Damaged(memoName);
            return false;
        }
        bytes = m_memo.read(length);
    } else {
        // dBase III: the text runs to the first end-of-file mark.
        while (bytes.size() <= kMaxMemo) {
            const QByteArray piece = m_memo.read(m_memoBlock);
            // The file ran out before a mark was found, which counts as damage rather than as the
            // end of the text.
            if (piece.isEmpty()) {
                error = Damaged(memoName);
                return false;
            }
            const qsizetype end = piece.indexOf('\x1A');
            if (end >= 0) {
                bytes += piece.left(end);
                break;
            }
            bytes += piece;
        }
        // Tested after the loop because both ways out can leave too much: the last piece, with or
        // without a mark, may carry the text past the limit.
        if (bytes.size() > kMaxMemo) {
            error = {QStringLiteral("ImpTooLarge"), m_display, memoName};
            return false;
        }
    }
    const QString text = Text(bytes);
    if (!text.isEmpty())
        value = text;
    return true;
}

// Appends one entry for each visible field, in the order of the field names. A case that breaks
// without setting the value yields null, while bad() ends the reading with the field and record
// named.
bool DbfTable::Decode(const QByteArray& record, SourceRow& row, ImportError& error)
{
    row.clear();
    const char* r = record.constData();
    for (const DbfField& f : std::as_const(m_all)) {
        if (f.hidden)
            continue;
        std::optional<QString> value;
        const char* p = r + f.offset;
        const QByteArrayView raw(p, f.length);
        bool isNull = false;
        if (f.nullBit >= 0 && m_nullFlags >= 0) {
            const char* flags = r + m_all[m_nullFlags].offset;
            // Bit 10 is bit 2 of byte 1. A set bit means null, and the field's own bytes are then
            // not looked at.
            isNull = (static_cast<unsigned char>(flags[f.nullBit / 8]) >> (f.nullBit % 8)) & 1;
        }
        const auto bad = [&] {
            // NextLive has already moved m_next past this record, so the number shown counts from
            // 1.
            error = Damaged(QStringLiteral("%1: %2").arg(f.name, QString::number(m_next)));
            return false;
        };
        if (!isNull) {
            switch (f.type) {
            case 'C':
            case 'V': {
                // Padding is cut from the end only, so leading blanks stay part of the value. A
                // field of nothing but blanks or NULs stays null.
                qsizetype end = raw.size();
                while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\0'))
                    --end;
                if (end > 0)
                    value = Text(raw.first(end));
                break;
            }
            case 'N':
            case 'F': {
                const QByteArray text = raw.toByteArray().trimmed();
                if (text.isEmpty() || text.startsWith('*'))  // blank, or an overflow marker
                    break;
                bool ok = false;
                // QByteArray reads the point as the decimal sign whatever the user's locale.
                const double number = text.toDouble(&ok);
                if (!ok)
                    return bad();
                value = NumberText(number);
                break;
            }
            case 'D': {
                const QByteArray text = raw.toByteArray().trimmed();
                if (text.isEmpty() || text == "00000000")
                    break;
                const QDate date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
                if (!date.isValid())
                    return bad();
                value = DateText(date);
                break;
            }
            case 'L': {
                // Any other character, such as a blank or a question mark, leaves the value null
                // instead of 0 and is no error.
                const char c = raw[0];
                if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
                    value = QStringLiteral("1");
                else if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
                    value = QStringLiteral("0");
                break;
            }
            case 'M': {
                quint32 block = 0;
                // A field of four bytes holds the block number in binary, any other width holds it
                // as digits. Blank digits leave block 0, which Memo takes as no memo.
                if (f.length == 4) {
                    block = U32(p);
                } else {
                    const QByteArray text = raw.toByteArray().trimmed();
                    bool ok = text.isEmpty();
                    if (!text.isEmpty())
                        block = text.toUInt(&ok);
                    if (!ok)
                        return bad();
                }
                // Memo fills the error itself, naming the memo file, so bad() is not used here.
                if (!Memo(block, value, error))
                    return false;
                break;
            }
            case 'I':
                if (f.length != 4)
                    return bad();
                // The cast restores the sign: four bytes of 0xFF give -1, not 4294967295.
                value = QString::number(static_cast<qint32>(U32(p)));
                break;
            case 'B':
                if (m_visualFox) {
                    if (f.length != 8)
                        return bad();
                    double number;
                    // Copied byte by byte because a field may start at an address not aligned for
                    // a double.
                    std::memcpy(&number, p, 8);
                    value = NumberText(number);
                }
                break;  // dBase's binary memo holds no text
            case 'Y': {
                if (f.length != 8)
                    return bad();
                // A whole number of ten-thousandths: 123456 units give 12.3456. The upper half is
                // widened before its shift, or its bits would be lost.
                const qint64 units = static_cast<qint64>(U32(p) | static_cast<quint64>(U32(p + 4)) << 32);
                value = NumberText(static_cast<double>(units) / 10000.0);
                break;
            }
            case 'T': {
                if (f.length != 8)
                    return bad();
                // A day number followed by milliseconds since midnight; both zero means an empty
                // field.
                const qint64 julian = static_cast<qint32>(U32(p));
                const qint64 ms = static_cast<qint32>(U32(p + 4));
                if (julian == 0 && ms == 0)
                    break;
                const QDate date = QDate::fromJulianDay(julian);
                if (!date.isValid() || ms < 0 || ms >= 86400000)
                    return bad();
                // Fractions of a second are dropped: 3661500 ms becomes 3661000, which is
                // 01:01:01. The range test above keeps the cast to int from overflowing.
                value = DateTimeText(QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(ms / 1000 * 1000)), Qt::UTC));
                break;
            }
            default:
                break;  // general, picture, binary fields: no text
            }
        }
        row.append(value);
    }
    return true;
}

bool DbfTable::NextLive(SourceRow& row, ImportError& error)
{
    QByteArray record;
    while (m_next < m_records) {
        if (!ReadRecord(m_next, record, error))
            return false;
        ++m_next;
        // A deleted record is passed over undecoded, so a bad value in it does not fail the table.
        if (record[0] != '*')
            return Decode(record, row, error);
    }
    return false;
}

bool DbfTable::Next(SourceRow& row, ImportError& error)
{
    // The count is tested first, so the empty records at the end are not read again.
    if (m_delivered >= m_count || !NextLive(row, error))
        return false;
    ++m_delivered;
    return true;
}

} // namespace dbf_source

// Several driver bytes may share a page, as 0x4D and 0x7A do with 936. The 0 for an unlisted byte
// is no error: Open then uses the legacy encoding.
int DbfCodePage(unsigned char languageDriver)
{
    switch (languageDriver) {
    case 0x01: return 437;
    case 0x02: return 850;
    case 0x03: return 1252;
    case 0x57: return 1252;
    case 0x4D: return 936;
    case 0x7A: return 936;
    case 0x78: return 950;
    case 0x4F: return 950;
    case 0x13: return 932;
    case 0x7B: return 932;
    case 0x4E: return 949;
    case 0x79: return 949;
    case 0x64: return 852;
    case 0x65: return 866;
    case 0xC8: return 1250;
    case 0xC9: return 1251;
    case 0xCA: return 1254;
    case 0xCB: return 1253;
    case 0x7D: return 1255;
    case 0x7E: return 1256;
    case 0x58: return 1252;
    case 0x59: return 1252;
    default: return 0;
    }
}

// Returns only after the first full pass, so opening a large table takes as long as reading it
// once. On failure the half-opened table is destroyed here, which closes its files.
std::unique_ptr<ImportTable> OpenDbfTable(const QString& path, const QByteArray& legacyEncoding, ImportError& error)
{
    auto table = std::make_unique<dbf_source::DbfTable>();
    if (!table->Open(path, legacyEncoding, error))
        return nullptr;
    return table;
}

} // namespace tarvik::importing
