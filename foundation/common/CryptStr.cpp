#include "foundation/common/CryptStr.h"

#include "foundation/common/ConvertError.h"
#include "foundation/language/Language.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

const char DefaultCipherKey[] = "47205163";

// Walks the key as K[1], K[2], ..., K[n], K[1], ... one step per code unit.
class KeyCursor {
public:
    explicit KeyCursor(const QString& key) : m_key(key) {}
    int Next() {
        m_pos = m_pos < m_key.size() ? m_pos + 1 : 1;
        return m_key.at(m_pos - 1).unicode();
    }

private:
    const QString& m_key;
    qsizetype m_pos = 0;
};

QString EffectiveKey(const QString& key) {
    // The main window handle of the original program: readable only by the same running program.
    return key.isEmpty() ? QString::number(QCoreApplication::applicationPid()) : key;
}

QString Hex2(int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

int HexValue(const QString& digits) {
    bool ok = false;
    const int value = digits.isEmpty() ? 0 : digits.toInt(&ok, 16);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid hexadecimal value").arg(digits));
    return value;
}

QString Encipher(const QString& text, const QString& key, int start) {
    KeyCursor cursor(key);
    int b = start;
    QString result = Hex2(b);
    for (const QChar ch : text) {
        b = ((b + ch.unicode()) % 255) ^ cursor.Next();
        result += Hex2(b);
    }
    return result;
}

QString Decipher(const QString& text, const QString& key) {
    KeyCursor cursor(key);
    int b = HexValue(text.left(2));
    QString result;
    qsizetype pos = 3;  // one-based position of the next pair
    do {
        const int v = HexValue(text.mid(pos - 1, 2));
        const int d = v ^ cursor.Next();
        const int c = b < d ? d - b : d - b + 255;
        result += QChar(static_cast<char16_t>(c & 0xFFFF));
        b = v;
        pos += 2;
    } while (pos < text.size());
    return result;
}

bool SingleByte(const QString& text, bool allowZero) {
    for (const QChar ch : text)
        if (ch.unicode() > 255 || (!allowZero && ch.unicode() == 0)) return false;
    return true;
}

[[noreturn]] void Refuse() { throw ECryptError(GetLangString(QStringLiteral("CryptCharNotSupported"))); }

} // namespace

QString CipherKey() {
    const QString key = qEnvironmentVariable("TARVIK_CIPHER_KEY");
    return key.isEmpty() ? QString::fromLatin1(DefaultCipherKey) : key;
}

QString CryptStr(const QString& text, const QString& key, bool encipher, std::optional<quint8> startValue) {
    if (text.isEmpty()) return {};
    const QString k = EffectiveKey(key);
    if (!encipher) return Decipher(text, k);

    // Code units 0 and from 256 up come back as something else, and a wide key character
    // makes values that no longer fit two digits: such a password would be lost when stored.
    if (!SingleByte(text, false) || !SingleByte(k, true)) Refuse();
    // A value of 255 followed by the code unit 255 deciphers to 0; another start value gives
    // another chain, so the first start value whose result reads back is taken.
    const int first = startValue ? *startValue : static_cast<int>(QRandomGenerator::global()->bounded(256));
    for (int step = 0; step < 256; ++step) {
        const QString result = Encipher(text, k, (first + step) % 256);
        if (Decipher(result, k) == text) return result;
    }
    Refuse();
}
