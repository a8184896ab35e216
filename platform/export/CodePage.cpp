/*
 * Turns text into the bytes of one code page. Encode builds UTF-8 and UTF-16 whole and then cuts
 * the finished bytes; for other code pages it goes character by character, copying ASCII and
 * passing the rest to EncodeOne, which asks iconv and remembers the answer in m_cache. These const
 * calls change the cache and the iconv state, so two threads must not share an encoder.
 */
#include "platform/export/CodePage.h"

#include <iconv.h>

namespace tarvik::exporting {

// Holds the iconv handle; -1 is what iconv_open returns on failure, so it also stands for "no
// converter" and must not be closed.
struct CodePageEncoder::Converter {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    ~Converter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

CodePageEncoder::CodePageEncoder(int codePage) : m_codePage(codePage), m_converter(std::make_unique<Converter>())
{
    if (codePage != 65001 && codePage != 1200) {
        const QByteArray name = "CP" + QByteArray::number(codePage);
        m_converter->cd = iconv_open(name.constData(), "UTF-32LE");
    }
}

CodePageEncoder::~CodePageEncoder() = default;

bool CodePageEncoder::IsValid() const
{
    return m_codePage == 65001 || m_codePage == 1200 || m_converter->cd != reinterpret_cast<iconv_t>(-1);
}

QByteArray CodePageEncoder::EncodeOne(char32_t c) const
{
    if (const auto it = m_cache.constFind(c); it != m_cache.constEnd())
        return *it;
    QByteArray result("?");
    if (m_converter->cd != reinterpret_cast<iconv_t>(-1)) {
        char in[4] = {static_cast<char>(c & 0xff), static_cast<char>((c >> 8) & 0xff),
                      static_cast<char>((c >> 16) & 0xff), static_cast<char>((c >> 24) & 0xff)};
        char out[16];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = sizeof in, outLeft = sizeof out;
        // Puts the converter back into its initial state, so that a character that failed earlier
        // cannot affect this one.
        iconv(m_converter->cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_converter->cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0 &&
            outPtr > out)
            result = QByteArray(out, static_cast<int>(outPtr - out));
    }
    m_cache.insert(c, result);
    return result;
}

QByteArray CodePageEncoder::Encode(QStringView text, int maxBytes) const
{
    if (m_codePage == 65001 || m_codePage == 1200) {
        QByteArray all;
        if (m_codePage == 65001) {
            all = text.toUtf8();
        } else {
            all.resize(text.size() * 2);
            for (qsizetype i = 0; i < text.size(); ++i) {
                all[2 * i] = static_cast<char>(text[i].unicode() & 0xff);
                all[2 * i + 1] = static_cast<char>(text[i].unicode() >> 8);
            }
        }
        if (maxBytes < 0 || all.size() <= maxBytes)
            return all;
        // Cut before the character the limit falls into.
        qsizetype end = maxBytes;
        if (m_codePage == 65001) {
            // With maxBytes 4, the bytes 61 C3 A9 E2 82 AC have the continuation byte 82 at index
            // 4; end steps back to 3 and the two whole characters before it remain.
            while (end > 0 && (static_cast<unsigned char>(all[end]) & 0xc0) == 0x80)
                --end;
        } else {
            // An odd limit is rounded down to whole units; a high surrogate left at the end has
            // lost its partner and goes too.
            end &= ~qsizetype(1);
            if (end >= 2 && QChar::isHighSurrogate(static_cast<char16_t>(
                                (static_cast<unsigned char>(all[end - 1]) << 8) | static_cast<unsigned char>(all[end - 2]))))
                end -= 2;
        }
        return all.left(end);
    }
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            if (maxBytes >= 0 && result.size() + 1 > maxBytes)
                break;
            result.append(static_cast<char>(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        const QByteArray bytes = EncodeOne(c);
        // Stops at the first character that does not fit, even if a shorter one follows, so the
        // result stands for an unbroken start of the text.
        if (maxBytes >= 0 && result.size() + bytes.size() > maxBytes)
            break;
        result.append(bytes);
    }
    return result;
}

} // namespace tarvik::exporting
