#include "platform/data/DataSetFile.h"

#include "platform/data/DataSetError.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtEndian>
#include <cstring>

namespace tarvik::data {

namespace {

constexpr char kMagic[6] = {'T', 'V', 'K', 'C', 'D', 'S'};
constexpr quint16 kVersion = 1;
constexpr int kHashSize = 32;
constexpr int kHeaderSize = 6 + 2 + 8 + kHashSize;
constexpr qint64 kMsecsPerDay = 86400000;

class Writer {
public:
    template <typename T> void put(T value) {
        const T be = qToBigEndian(value);
        m_out.append(reinterpret_cast<const char*>(&be), sizeof be);
    }
    void putBytes(const QByteArray& bytes) {
        put<quint32>(static_cast<quint32>(bytes.size()));
        m_out.append(bytes);
    }
    QByteArray& out() { return m_out; }

private:
    QByteArray m_out;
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

void putValue(Writer& w, const QVariant& v, TFieldType type) {
    w.put<quint8>(v.isValid() ? 1 : 0);
    if (!v.isValid())
        return;
    switch (type) {
    case TFieldType::String: w.putBytes(v.toString().toUtf8()); break;
    case TFieldType::Integer: w.put<qint64>(v.toLongLong()); break;
    case TFieldType::Float: {
        const double d = v.toDouble();
        quint64 bits;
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
    case TFieldType::Blob: w.putBytes(v.toByteArray()); break;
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
        const QDate d = getDate(r);
        return QDateTime(d, getTime(r));
    }
    case TFieldType::Blob: return r.getBytes();
    }
    damaged();
}

} // namespace

QByteArray EncodeDataSetFile(const TDataSetContent& content) {
    Writer payload;
    payload.put<quint32>(static_cast<quint32>(content.Defs.size()));
    for (const TFieldDef& d : content.Defs) {
        payload.putBytes(d.Name.toUtf8());
        payload.put<quint8>(static_cast<quint8>(d.DataType));
        payload.put<qint32>(d.Size);
    }
    payload.put<quint64>(content.Rows.size());
    for (const auto& row : content.Rows)
        for (std::size_t f = 0; f < content.Defs.size(); ++f)
            putValue(payload, row[f], content.Defs[f].DataType);

    Writer file;
    file.out().append(kMagic, sizeof kMagic);
    file.put<quint16>(kVersion);
    file.put<quint64>(static_cast<quint64>(payload.out().size()));
    file.out().append(QCryptographicHash::hash(payload.out(), QCryptographicHash::Sha256));
    file.out().append(payload.out());
    return file.out();
}

TDataSetContent DecodeDataSetFile(const QByteArray& bytes) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        throw EDataSetError(QStringLiteral("Not a data set file"));
    const QByteArray headerBytes = bytes.mid(sizeof kMagic, 2 + 8);
    Reader header(headerBytes);
    const quint16 version = header.get<quint16>();
    if (version != kVersion)
        throw EDataSetError(QStringLiteral("Data set file of unsupported version %1").arg(version));
    const quint64 length = header.get<quint64>();
    if (length != static_cast<quint64>(bytes.size() - kHeaderSize))
        damaged();
    const QByteArray payload = bytes.mid(kHeaderSize);
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != bytes.mid(kHeaderSize - kHashSize, kHashSize))
        damaged();

    Reader r(payload);
    TDataSetContent content;
    const quint32 fieldCount = r.get<quint32>();
    if (fieldCount == 0 || fieldCount > r.left())
        damaged();
    for (quint32 i = 0; i < fieldCount; ++i) {
        TFieldDef d;
        d.Name = r.getText();
        const quint8 type = r.get<quint8>();
        if (type > static_cast<quint8>(TFieldType::Blob))
            damaged();
        d.DataType = static_cast<TFieldType>(type);
        d.Size = r.get<qint32>();
        if (d.Name.isEmpty() || d.Size < 0)
            damaged();
        content.Defs.push_back(std::move(d));
    }
    const quint64 rowCount = r.get<quint64>();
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
    if (r.left() != 0)
        damaged();
    return content;
}

} // namespace tarvik::data
