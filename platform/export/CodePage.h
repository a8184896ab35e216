#pragma once
// Text in a Windows code page for the file formats that store no Unicode (BIFF2 labels,
// dBASE tables, delimited text in a code page): 936 (GBK) under a Chinese interface,
// 1252 otherwise; 65001 is UTF-8 and 1200 UTF-16 little-endian.

#include <QByteArray>
#include <QStringView>
#include <QHash>
#include <memory>

namespace tarvik::exporting {

// The code page of files written under a Chinese interface, and under every other one.
constexpr int kChineseCodePage = 936;
constexpr int kWesternCodePage = 1252;

class CodePageEncoder {
public:
    explicit CodePageEncoder(int codePage);
    ~CodePageEncoder();
    CodePageEncoder(const CodePageEncoder&) = delete;
    CodePageEncoder& operator=(const CodePageEncoder&) = delete;

    int CodePage() const { return m_codePage; }
    bool IsValid() const;

    // A character the code page cannot hold becomes "?". With maxBytes >= 0 the result is
    // cut to at most that many bytes, never inside a character.
    QByteArray Encode(QStringView text, int maxBytes = -1) const;

private:
    QByteArray EncodeOne(char32_t c) const;

    int m_codePage;
    struct Converter;
    std::unique_ptr<Converter> m_converter;
    mutable QHash<char32_t, QByteArray> m_cache;  // characters once looked up
};

} // namespace tarvik::exporting
