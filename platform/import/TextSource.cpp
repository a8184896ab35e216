#include "platform/import/TextSource.h"

#include "platform/import/CellText.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <cstring>

namespace tarvik::importing {

namespace text_source {

constexpr qint64 kChunk = 1 << 16;

enum class Encoding { Utf8, Utf16LE, Utf16BE, Legacy };

// Incremental check of UTF-8: lead bytes, continuation bytes, no overlong forms, no surrogates.
class Utf8Check {
public:
    // False at the first byte that cannot be UTF-8 (its index in `bad`).
    bool Feed(const char* data, qint64 size, qint64* bad = nullptr)
    {
        for (qint64 i = 0; i < size; ++i) {
            if (bad)
                *bad = i;
            const auto b = static_cast<unsigned char>(data[i]);
            if (m_need == 0) {
                if (b < 0x80)
                    continue;
                if (b >= 0xC2 && b <= 0xDF) {
                    m_need = 1;
                    m_low = 0x80, m_high = 0xBF;
                } else if (b >= 0xE0 && b <= 0xEF) {
                    m_need = 2;
                    m_low = b == 0xE0 ? 0xA0 : 0x80;
                    m_high = b == 0xED ? 0x9F : 0xBF;
                } else if (b >= 0xF0 && b <= 0xF4) {
                    m_need = 3;
                    m_low = b == 0xF0 ? 0x90 : 0x80;
                    m_high = b == 0xF4 ? 0x8F : 0xBF;
                } else {
                    return false;
                }
            } else {
                if (b < m_low || b > m_high)
                    return false;
                m_low = 0x80, m_high = 0xBF;
                --m_need;
            }
        }
        return true;
    }
    bool Complete() const { return m_need == 0; }
    void Reset() { m_need = 0; }

private:
    int m_need = 0;
    unsigned char m_low = 0x80, m_high = 0xBF;
};

class TextTable : public ImportTable {
public:
    bool Open(const QString& path, const QByteArray& legacyEncoding, ImportError& error);
    bool Next(SourceRow& row, ImportError& error) override;

private:
    bool Detect(ImportError& error);
    bool Rewind(ImportError& error);
    bool Fill(ImportError& error);
    bool ReadRecord(QList<std::optional<QString>>& fields, bool& got, ImportError& error);
    ImportError Fault(const char* key, const QString& detail) const { return {QLatin1String(key), m_display, detail}; }

    QFile m_file;
    QString m_display;
    QByteArray m_legacy;
    Encoding m_encoding = Encoding::Utf8;
    qint64 m_bom = 0;
    QStringDecoder m_decoder;
    Utf8Check m_utf8;  // UTF-8 is checked on the bytes: the decoder forgives a sequence cut at the end
    QString m_buf;
    qsizetype m_pos = 0;
    bool m_eof = false;
    qint64 m_line = 1;      // physical line of the next character
    qint64 m_delivered = 0;
    int m_columns = 0;
};

bool TextTable::Open(const QString& path, const QByteArray& legacyEncoding, ImportError& error)
{
    m_display = QDir::toNativeSeparators(path);
    m_legacy = legacyEncoding;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        error = Fault("ImpCannotOpen", m_file.errorString());
        return false;
    }
    if (!Detect(error) || !Rewind(error))
        return false;

    // First pass: every record parsed and checked; the header, the widest record and the last
    // record that holds a value.
    QList<std::optional<QString>> fields;
    QStringList header;
    bool got = false;
    if (!ReadRecord(fields, got, error))
        return false;
    if (got) {
        for (const auto& f : std::as_const(fields))
            header.append(f.value_or(QString()));
        m_columns = static_cast<int>(fields.size());
    }
    qint64 records = 0;
    while (got) {
        if (!ReadRecord(fields, got, error))
            return false;
        if (!got)
            break;
        ++records;
        m_columns = std::max(m_columns, static_cast<int>(fields.size()));
        for (const auto& f : std::as_const(fields))
            if (f) {
                m_count = records;
                break;
            }
    }
    while (header.size() < m_columns)
        header.append(QString());
    m_fields = MakeFieldNames(header);

    // Second pass starts after the header.
    if (!Rewind(error))
        return false;
    if (m_columns > 0 && !ReadRecord(fields, got, error))
        return false;
    return true;
}

bool TextTable::Detect(ImportError& error)
{
    char head[3] = {};
    const qint64 n = m_file.read(head, 3);
    if (n >= 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0) {
        m_encoding = Encoding::Utf8;
        m_bom = 3;
        return true;
    }
    if (n >= 2 && std::memcmp(head, "\xFF\xFE", 2) == 0) {
        m_encoding = Encoding::Utf16LE;
        m_bom = 2;
        return true;
    }
    if (n >= 2 && std::memcmp(head, "\xFE\xFF", 2) == 0) {
        m_encoding = Encoding::Utf16BE;
        m_bom = 2;
        return true;
    }
    // Without a mark: NUL bytes are no text; valid UTF-8 is UTF-8, anything else the legacy
    // code page.
    m_file.seek(0);
    Utf8Check check;
    bool utf8 = true;
    qint64 line = 1;
    QByteArray chunk;
    while (!(chunk = m_file.read(kChunk)).isEmpty()) {
        if (const char* nul = static_cast<const char*>(std::memchr(chunk.constData(), 0, chunk.size()))) {
            line += QByteArrayView(chunk.constData(), nul - chunk.constData()).count('\n');
            error = Fault("ImpBadText", QString::number(line));
            return false;
        }
        line += chunk.count('\n');
        if (utf8)
            utf8 = check.Feed(chunk.constData(), chunk.size());
    }
    if (m_file.error() != QFileDevice::NoError) {
        error = Fault("ImpCannotOpen", m_file.errorString());
        return false;
    }
    m_encoding = utf8 && check.Complete() ? Encoding::Utf8 : Encoding::Legacy;
    if (m_encoding == Encoding::Legacy && !QStringDecoder(m_legacy.constData()).isValid()) {
        error = Fault("ImpBadCodePage", QString::fromLatin1(m_legacy));
        return false;
    }
    return true;
}

bool TextTable::Rewind(ImportError& error)
{
    if (!m_file.seek(m_bom)) {
        error = Fault("ImpCannotOpen", m_file.errorString());
        return false;
    }
    switch (m_encoding) {
    case Encoding::Utf8: m_decoder = QStringDecoder(QStringDecoder::Utf8); break;
    case Encoding::Utf16LE: m_decoder = QStringDecoder(QStringDecoder::Utf16LE); break;
    case Encoding::Utf16BE: m_decoder = QStringDecoder(QStringDecoder::Utf16BE); break;
    case Encoding::Legacy: m_decoder = QStringDecoder(m_legacy.constData()); break;
    }
    m_utf8.Reset();
    m_buf.clear();
    m_pos = 0;
    m_eof = false;
    m_line = 1;
    m_delivered = 0;
    return true;
}

bool TextTable::Fill(ImportError& error)
{
    m_buf.remove(0, m_pos);
    m_pos = 0;
    const QByteArray chunk = m_file.read(kChunk);
    if (m_file.error() != QFileDevice::NoError) {
        error = Fault("ImpCannotOpen", m_file.errorString());
        return false;
    }
    if (chunk.isEmpty()) {
        m_eof = true;
        // A sequence cut by the end of the file: a line feed after it cannot complete it, and
        // UTF-16 comes in pairs of bytes.
        bool cut = false;
        if (m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE)
            cut = (m_file.size() - m_bom) % 2 != 0;
        else if (m_encoding == Encoding::Utf8)
            cut = !m_utf8.Complete();
        else
            (void)m_decoder.decode(QByteArrayView("\n", 1));
        if (cut || m_decoder.hasError()) {
            error = Fault("ImpBadText", QString::number(m_line));
            return false;
        }
        return true;
    }
    qint64 bad = 0;
    if (m_encoding == Encoding::Utf8 && !m_utf8.Feed(chunk.constData(), chunk.size(), &bad)) {
        const qint64 line = m_line + QStringView(m_buf).mid(m_pos).count(u'\n') + QByteArrayView(chunk.constData(), bad).count('\n');
        error = Fault("ImpBadText", QString::number(line));
        return false;
    }
    const qsizetype before = m_buf.size();
    m_buf += m_decoder.decode(chunk);
    if (m_decoder.hasError()) {
        // The line of the first character that could not be decoded.
        qint64 line = m_line;
        const qsizetype bad = m_buf.indexOf(QChar::ReplacementCharacter, before);
        line += QStringView(m_buf).mid(0, bad < 0 ? m_buf.size() : bad).count(u'\n');
        error = Fault("ImpBadText", QString::number(line));
        return false;
    }
    return true;
}

bool TextTable::ReadRecord(QList<std::optional<QString>>& fields, bool& got, ImportError& error)
{
    fields.clear();
    got = false;
    enum class State { FieldStart, Plain, Quoted, QuoteSeen } state = State::FieldStart;
    QString field;
    qsizetype recordLength = 0;
    const qint64 startLine = m_line;
    auto endField = [&] {
        recordLength += field.size();
        fields.append(field.isEmpty() ? std::nullopt : std::optional<QString>(field));
        field.clear();
    };
    // CR LF, LF or a lone CR ends the record; false only when the text cannot be read on.
    auto endLine = [&](QChar c) {
        if (c == u'\r') {
            if (m_pos >= m_buf.size() && !m_eof && !Fill(error))
                return false;
            if (m_pos < m_buf.size() && m_buf[m_pos] == u'\n')
                ++m_pos;
        }
        ++m_line;
        endField();
        return true;
    };
    for (;;) {
        if (m_pos >= m_buf.size()) {
            if (m_eof || !Fill(error) || m_eof) {
                if (error.Failed())
                    return false;
                if (!got)
                    return true;
                if (state == State::Quoted) {
                    error = Fault("ImpDamagedFile", QStringLiteral("\" %1").arg(startLine));
                    return false;
                }
                endField();
                return true;
            }
            continue;
        }
        // The characters up to the next one that means something are taken at once.
        const QChar* data = m_buf.constData();
        const qsizetype size = m_buf.size();
        qsizetype i = m_pos;
        got = true;
        if (state == State::Plain || state == State::FieldStart) {
            while (i < size && data[i] != u',' && data[i] != u'\r' && data[i] != u'\n' &&
                   !(data[i] == u'"' && state == State::FieldStart))
                ++i;
            if (i > m_pos) {
                field.append(data + m_pos, i - m_pos);
                state = State::Plain;
                m_pos = i;
            }
        } else if (state == State::Quoted) {
            while (i < size && data[i] != u'"') {
                if (data[i] == u'\n')
                    ++m_line;
                ++i;
            }
            field.append(data + m_pos, i - m_pos);
            m_pos = i;
        }
        if (field.size() > kMaxTextField || recordLength + field.size() > kMaxTextField) {
            error = Fault("ImpLongField", QString::number(startLine));
            return false;
        }
        if (m_pos >= size)
            continue;
        const QChar c = data[m_pos++];
        switch (state) {
        case State::FieldStart:
        case State::Plain:
            if (c == u'"') {
                state = State::Quoted;
            } else if (c == u',') {
                endField();
                state = State::FieldStart;
            } else {
                return endLine(c);
            }
            break;
        case State::Quoted:
            state = State::QuoteSeen;  // c is the quote
            break;
        case State::QuoteSeen:
            if (c == u'"') {
                field.append(c);
                state = State::Quoted;
            } else {
                // Text after the closing quote belongs to the field, as it stands.
                --m_pos;
                state = State::Plain;
                if (c == u',' || c == u'\r' || c == u'\n') {
                    const QChar d = data[m_pos++];
                    if (d == u',') {
                        endField();
                        state = State::FieldStart;
                    } else {
                        return endLine(d);
                    }
                }
            }
            break;
        }
    }
}

bool TextTable::Next(SourceRow& row, ImportError& error)
{
    if (m_delivered >= m_count)
        return false;
    bool got = false;
    if (!ReadRecord(row, got, error))
        return false;
    if (!got) {
        error = Fault("ImpDamagedFile", QString::number(m_line));
        return false;
    }
    row.resize(m_columns); // missing trailing fields are empty (nullopt)
    ++m_delivered;
    return true;
}

} // namespace text_source

std::unique_ptr<ImportTable> OpenTextTable(const QString& path, const QByteArray& legacyEncoding, ImportError& error)
{
    auto table = std::make_unique<text_source::TextTable>();
    if (!table->Open(path, legacyEncoding, error))
        return nullptr;
    return table;
}

} // namespace tarvik::importing
