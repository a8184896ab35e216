/*
 * Turns field definitions and records into one self-checking byte array and back. Encoding first
 * estimates the size, then writes a header with blank length and checksum, then the payload, and
 * finally fills in the blanks. Decoding checks the header and checksum before it parses any field,
 * and bounds every count by the bytes that remain. Writer and Reader carry the position, while
 * putValue and getValue mirror each other byte for byte, so a change to one needs the same change
 * in the other and a new kVersion.
 */
#include "platform/data/DataSetFile.h"

#include "platform/data/DataSetError.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QStringEncoder>
#include <QTime>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace tarvik::data {

namespace {

constexpr char kMagic[6] = {'T', 'V', 'K', 'C', 'D', 'S'};
constexpr quint16 kVersion = 1;
constexpr int kHashSize = 32;
// 6 + 2 + 8 + 32 = 48 bytes, which is also the offset at which the payload starts.
constexpr int kHeaderSize = 6 + 2 + 8 + kHashSize;
constexpr qint64 kMsecsPerDay = 86400000;

// Appends to one growing buffer; texts are encoded straight into it. A cache file of a large
// table is tens of megabytes, written on every load: no value goes through a temporary.
class Writer {
public:
    // Values are copied with memcpy because they land at arbitrary offsets, where a direct store
    // could be misaligned.
    template <typename T> void put(T value) {
        const T be = qToBigEndian(value);
        std::memcpy(room(sizeof be), &be, sizeof be);
        m_size += static_cast<qsizetype>(sizeof be);
    }
    void putBytes(QByteArrayView bytes) {
        put<quint32>(static_cast<quint32>(bytes.size()));
        // An empty value is just its four-byte zero length. The copy is skipped because an empty
        // view may hold a null pointer.
        if (!bytes.isEmpty())
            std::memcpy(room(static_cast<std::size_t>(bytes.size())), bytes.data(), static_cast<std::size_t>(bytes.size()));
        m_size += bytes.size();
    }
    void putText(QStringView text) {
        // Remembered as an offset, not a pointer, because room() may move the buffer before the
        // length is filled in. For "é" the length starts as 0 and becomes 2, the number of UTF-8
        // bytes and not of characters.
        const qsizetype at = m_size;
        put<quint32>(0); // the length, once known
        if (text.isEmpty())
            return;
        char* const begin = room(static_cast<std::size_t>(m_utf8.requiredSpace(text.size())));
        const qsizetype n = m_utf8.appendToBuffer(begin, text) - begin;
        m_size += n;
        const quint32 be = qToBigEndian(static_cast<quint32>(n));
        std::memcpy(m_out.data() + at, &be, sizeof be);
    }
    void putRaw(const char* data, std::size_t n) {
        std::memcpy(room(n), data, n);
        m_size += static_cast<qsizetype>(n);
    }
    // Enlarges the array itself and not just its capacity, since room() compares against its size.
    // The unused tail is cut off in take().
    void reserve(qsizetype bytes) {
        if (bytes > m_out.size())
            m_out.resize(bytes);
    }
    qsizetype size() const { return m_size; }
    // The pointer holds only until a later write makes the buffer grow.
    char* at(qsizetype offset) { return m_out.data() + offset; }
    QByteArray take() {
        m_out.truncate(m_size);
        return std::move(m_out);
    }

private:
    // Where the next n bytes go; the buffer grows by doubling.
    char* room(std::size_t n) {
        // Only makes space; the caller advances m_size by what it really wrote. A full buffer of
        // 4096 bytes that needs 8 more grows to 8192, so many small writes cause few copies.
        const qsizetype need = m_size + static_cast<qsizetype>(n);
        if (need > m_out.size())
            m_out.resize(std::max<qsizetype>(need, std::max<qsizetype>(4096, m_out.size() * 2)));
        return m_out.data() + m_size;
    }
    QByteArray m_out;
    qsizetype m_size = 0;
    // Stateless, so that each text is encoded on its own and nothing carries over from the one
    // before.
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

[[noreturn]] void damaged() { throw EDataSetError(QStringLiteral("The data set file is damaged")); }

class Reader {
public:
    // Reads the bytes in place: they must outlive the reader.
    explicit Reader(const QByteArray& in) : m_p(in.constData()), m_left(static_cast<std::size_t>(in.size())) {}
    template <typename T> T get() {
        need(sizeof(T));
        T be;
        std::memcpy(&be, m_p, sizeof be);
        skip(sizeof be);
        return qFromBigEndian(be);
    }
    QByteArray getBytes() {
        const quint32 n = get<quint32>();
        // The length is checked before the array is built, so a damaged length cannot cause a huge
        // allocation or a read past the end.
        need(n);
        QByteArray b(m_p, static_cast<qsizetype>(n));
        skip(n);
        return b;
    }
    QString getText() {
        const quint32 n = get<quint32>();
        need(n);
        QString s = QString::fromUtf8(m_p, static_cast<qsizetype>(n));
        skip(n);
        return s;
    }
    std::size_t left() const { return m_left; }

private:
    // Compares counts instead of advancing the pointer first, so even the largest length cannot
    // overflow. Each read must call this before skip(), which does not check.
    void need(std::size_t n) const {
        if (n > m_left)
            damaged();
    }
    void skip(std::size_t n) {
        m_p += n;
        m_left -= n;
    }
    const char* m_p;
    std::size_t m_left;
};

// At least the bytes putValue writes for the value, mostly exactly (texts in UTF-8 take at
// most three bytes per UTF-16 unit): sizing the buffer once spares copying it while it grows.
qsizetype valueRoom(const QVariant& v, TFieldType type) {
    if (!v.isValid())
        return 1;
    switch (type) {
    case TFieldType::String:
        // Flag, length and three bytes per unit: a text of 10 units reserves 1 + 4 + 30 = 35
        // bytes. A value that is not stored as QString counts as empty here, and room() grows the
        // buffer if its converted text needs more.
        return 1 + 4 + 3 * (v.metaType() == QMetaType::fromType<QString>() ? static_cast<const QString*>(v.constData())->size() : 0);
    case TFieldType::Blob:
        return 1 + 4 + (v.metaType() == QMetaType::fromType<QByteArray>() ? static_cast<const QByteArray*>(v.constData())->size() : 0);
    // 12 bytes fit the largest fixed-size value, a DateTime of 8 + 4. Smaller types reserve too
    // much, which take() trims.
    default: return 1 + 12;
    }
}

// The layout follows the field's type, not the variant's own, because the reader has only the
// field definitions to go by. A null is the flag byte alone.
void putValue(Writer& w, const QVariant& v, TFieldType type) {
    w.put<quint8>(v.isValid() ? 1 : 0);
    if (!v.isValid())
        return;
    switch (type) {
    case TFieldType::String:
        if (v.metaType() == QMetaType::fromType<QString>())
            w.putText(*static_cast<const QString*>(v.constData()));
        else
            w.putText(v.toString());
        break;
    case TFieldType::Integer: w.put<qint64>(v.toLongLong()); break;
    case TFieldType::Float: {
        const double d = v.toDouble();
        quint64 bits;
        // The bits travel as an integer so that they get the same byte order as other numbers and
        // the double comes back exactly.
        std::memcpy(&bits, &d, sizeof bits);
        w.put<quint64>(bits);
        break;
    }
    case TFieldType::Boolean: w.put<quint8>(v.toBool() ? 1 : 0); break;
    case TFieldType::Date: w.put<qint64>(v.toDate().toJulianDay()); break;
    case TFieldType::Time: w.put<qint32>(v.toTime().msecsSinceStartOfDay()); break;
    case TFieldType::DateTime: {
        // Wall-clock date and time, as the database gives them: independent of time zones.
        const QDateTime dt = v.toDateTime();
        w.put<qint64>(dt.date().toJulianDay());
        w.put<qint32>(dt.time().msecsSinceStartOfDay());
        break;
    }
    case TFieldType::Blob:
        if (v.metaType() == QMetaType::fromType<QByteArray>())
            w.putBytes(*static_cast<const QByteArray*>(v.constData()));
        else
            w.putBytes(v.toByteArray());
        break;
    }
}

QDate getDate(Reader& r) {
    const QDate d = QDate::fromJulianDay(r.get<qint64>());
    if (!d.isValid())
        damaged();
    return d;
}

QTime getTime(Reader& r) {
    const qint32 ms = r.get<qint32>();
    // 86399999 is the last millisecond of a day and is accepted; 86400000 is refused.
    if (ms < 0 || ms >= kMsecsPerDay)
        damaged();
    return QTime::fromMSecsSinceStartOfDay(ms);
}

QVariant getValue(Reader& r, TFieldType type) {
    switch (r.get<quint8>()) {
    case 0: return QVariant();
    case 1: break;
    default: damaged();
    }
    switch (type) {
    case TFieldType::String: return r.getText();
    case TFieldType::Integer: return r.get<qint64>();
    case TFieldType::Float: {
        const quint64 bits = r.get<quint64>();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    case TFieldType::Boolean: return r.get<quint8>() != 0;
    case TFieldType::Date: return getDate(r);
    case TFieldType::Time: return getTime(r);
    case TFieldType::DateTime: {
        // The date is read in a statement of its own. C++ does not fix the order in which
        // arguments are evaluated, so two reads inside one call could swap date and time.
        const QDate d = getDate(r);
        return QDateTime(d, getTime(r));
    }
    case TFieldType::Blob: return r.getBytes();
    }
    damaged();
}

} // namespace

// row is called twice for each record, once to estimate and once to write, and must give the same
// values both times. Each pointer must stay valid until that record has been handled.
QByteArray EncodeDataSetFile(const std::vector<TFieldDef>& defs, std::size_t rowCount,
                             const std::function<const QVariant*(std::size_t)>& row) {
    Writer file;
    qsizetype room = kHeaderSize + 4 + 8;
    // Per field: text length, name, type byte and size. A name of 4 characters reserves 4 + 12 + 1
    // + 4 = 21 bytes.
    for (const TFieldDef& d : defs)
        room += 4 + 3 * d.Name.size() + 1 + 4;
    for (std::size_t r = 0; r < rowCount; ++r) {
        const QVariant* values = row(r);
        for (std::size_t f = 0; f < defs.size(); ++f)
            room += valueRoom(values[f], defs[f].DataType);
    }
    file.reserve(room);
    file.putRaw(kMagic, sizeof kMagic);
    file.put<quint16>(kVersion);
    file.put<quint64>(0); // payload length and checksum, once the payload is written
    const qsizetype hashAt = file.size();
    const QByteArray noHash(kHashSize, '\0');
    file.putRaw(noHash.constData(), kHashSize);
    const qsizetype payloadAt = file.size();

    file.put<quint32>(static_cast<quint32>(defs.size()));
    for (const TFieldDef& d : defs) {
        file.putText(d.Name);
        file.put<quint8>(static_cast<quint8>(d.DataType));
        file.put<qint32>(d.Size);
    }
    file.put<quint64>(rowCount);
    for (std::size_t r = 0; r < rowCount; ++r) {
        const QVariant* values = row(r);
        for (std::size_t f = 0; f < defs.size(); ++f)
            putValue(file, values[f], defs[f].DataType);
    }

    const qsizetype payloadSize = file.size() - payloadAt;
    const quint64 lengthBe = qToBigEndian(static_cast<quint64>(payloadSize));
    // The length sits in the 8 bytes just before the checksum, at offset 8, with the checksum at
    // 16. Both are filled in last because they depend on the finished payload; the checksum does
    // not cover the header.
    std::memcpy(file.at(hashAt - 8), &lengthBe, sizeof lengthBe);
    const QByteArray hash = QCryptographicHash::hash(QByteArrayView(file.at(payloadAt), payloadSize),
                                                     QCryptographicHash::Sha256);
    std::memcpy(file.at(hashAt), hash.constData(), kHashSize);
    return file.take();
}

QByteArray EncodeDataSetFile(const TDataSetContent& content) {
    return EncodeDataSetFile(content.Defs, content.Rows.size(), [&](std::size_t r) { return content.Rows[r].data(); });
}

TDataSetContent DecodeDataSetFile(const QByteArray& bytes) {
    // The size is tested first, so the fixed header offsets used below lie within the bytes.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        throw EDataSetError(QStringLiteral("Not a data set file"));
    const QByteArray headerBytes = QByteArray::fromRawData(bytes.constData() + sizeof kMagic, 2 + 8);
    Reader header(headerBytes);
    const quint16 version = header.get<quint16>();
    // Tested before length and checksum, so a file of another version is reported as such and not
    // as damaged.
    if (version != kVersion)
        throw EDataSetError(QStringLiteral("Data set file of unsupported version %1").arg(version));
    const quint64 length = header.get<quint64>();
    if (length != static_cast<quint64>(bytes.size() - kHeaderSize))
        damaged();
    // Read in place: the payload is most of the file.
    const QByteArray payload = QByteArray::fromRawData(bytes.constData() + kHeaderSize, bytes.size() - kHeaderSize);
    if (QCryptographicHash::hash(QByteArrayView(payload), QCryptographicHash::Sha256) !=
        QByteArrayView(bytes.constData() + kHeaderSize - kHashSize, kHashSize))
        damaged();

    Reader r(payload);
    TDataSetContent content;
    const quint32 fieldCount = r.get<quint32>();
    // Zero fields are refused also because the row check below divides by this count. Each
    // definition takes at least one byte, so a larger count than the bytes left cannot be genuine.
    if (fieldCount == 0 || fieldCount > r.left())
        damaged();
    for (quint32 i = 0; i < fieldCount; ++i) {
        TFieldDef d;
        d.Name = r.getText();
        const quint8 type = r.get<quint8>();
        // Checked before the cast, so that getValue() gets only types its switch handles.
        if (type > static_cast<quint8>(TFieldType::Blob))
            damaged();
        d.DataType = static_cast<TFieldType>(type);
        d.Size = r.get<qint32>();
        if (d.Name.isEmpty() || d.Size < 0)
            damaged();
        content.Defs.push_back(std::move(d));
    }
    const quint64 rowCount = r.get<quint64>();
    // With 100 bytes left and 4 fields, at most 25 rows are possible. Dividing avoids the overflow
    // that multiplying the two counts could cause, and the limit keeps the reserve below in
    // proportion to the file.
    if (rowCount > r.left() / fieldCount) // every value takes at least its null flag
        damaged();
    content.Rows.reserve(rowCount);
    for (quint64 i = 0; i < rowCount; ++i) {
        std::vector<QVariant> row;
        row.reserve(fieldCount);
        for (const TFieldDef& d : content.Defs)
            row.push_back(getValue(r, d.DataType));
        content.Rows.push_back(std::move(row));
    }
    // Leftover bytes mean that the counts and the content disagree, even though the checksum
    // matched.
    if (r.left() != 0)
        damaged();
    return content;
}

} // namespace tarvik::data
