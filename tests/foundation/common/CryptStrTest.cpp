/*
 * Pins down the text cipher CryptStr and its key source CipherKey. One function enciphers or
 * deciphers according to its third argument, and an optional fourth argument sets the start value
 * that is written in front as two hexadecimal digits. Deciphering takes the start value from the
 * text itself, so callers pass just the key. Fixed start values make the expected texts
 * repeatable.
 */
#include "foundation/common/ConvertError.h"
#include "foundation/common/CryptStr.h"

#include <QRegularExpression>
#include <cstdlib>
#include <gtest/gtest.h>

namespace crypt_str_test {

namespace {

const QString Key = QStringLiteral("47205163");

TEST(CryptStr, RoundTripsEverySingleByteCodeUnitAtEveryStartValue) {
    QString all;
    // Code unit 0 is left out because the cipher refuses it.
    for (int c = 1; c <= 255; ++c) all += QChar(c);
    for (int start = 0; start < 256; ++start) {
        const QString enciphered = CryptStr(all, Key, true, quint8(start));
        ASSERT_EQ(CryptStr(enciphered, Key, false), all) << "start " << start;
    }
}

TEST(CryptStr, WritesTheStartValueThenTwoUpperCaseDigitsPerCodeUnit) {
    const QString enciphered = CryptStr(QStringLiteral("secret"), Key, true, quint8(0x3C));
    EXPECT_EQ(enciphered.size(), 2 + 2 * 6);
    EXPECT_TRUE(enciphered.startsWith(QStringLiteral("3C")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(enciphered).hasMatch());
    // b = ((0x3C + 's') mod 255) xor '4' = (60 + 115) xor 52 = 155 = 0x9B
    EXPECT_EQ(enciphered.mid(2, 2), QStringLiteral("9B"));
}

TEST(CryptStr, DifferentStartValuesGiveDifferentTextsThatBothDecipher) {
    const QString a = CryptStr(QStringLiteral("pa55word"), Key, true, quint8(1));
    const QString b = CryptStr(QStringLiteral("pa55word"), Key, true, quint8(2));
    EXPECT_NE(a, b);
    EXPECT_EQ(CryptStr(a, Key, false), QStringLiteral("pa55word"));
    EXPECT_EQ(CryptStr(b, Key, false), QStringLiteral("pa55word"));
}

TEST(CryptStr, ChoosesAnotherStartValueWhenTheChainWouldLoseAByte255) {
    // Start 0xFF plus code unit 0xFF is 510, which is 0 mod 255, the same as for code unit 0, so
    // the byte would be lost. The requested start value may therefore be replaced.
    const QString text(QChar(0xFF));
    const QString enciphered = CryptStr(text, Key, true, quint8(0xFF));
    EXPECT_EQ(CryptStr(enciphered, Key, false), text);
    EXPECT_FALSE(enciphered.startsWith(QStringLiteral("FF")));
}

TEST(CryptStr, RefusesTextsTheCipherCannotCarry) {
    const QString refused[] = {QStringLiteral("ab") + QChar(0) + QStringLiteral("c"), QStringLiteral("密码"),
                               QStringLiteral("x") + QChar(0x100)};
    for (const QString& text : refused) EXPECT_THROW(CryptStr(text, Key, true), ECryptError);
    EXPECT_THROW(CryptStr(QStringLiteral("abc"), QStringLiteral("钥匙"), true), ECryptError);
}

TEST(CryptStr, EmptyTextGivesEmptyResultAndBadTextRaises) {
    EXPECT_EQ(CryptStr(QString(), Key, true), QString());
    EXPECT_EQ(CryptStr(QString(), Key, false), QString());
    // A start value with nothing after it and digits that are not hexadecimal raise EConvertError,
    // not the ECryptError of text that cannot be enciphered.
    EXPECT_THROW(CryptStr(QStringLiteral("3C"), Key, false), EConvertError);
    EXPECT_THROW(CryptStr(QStringLiteral("3CZZ"), Key, false), EConvertError);
}

TEST(CryptStr, AnotherKeyGivesGarbageNotAnError) {
    const QString enciphered = CryptStr(QStringLiteral("secret"), Key, true, quint8(7));
    // Nothing in the text reveals a wrong key: the result still has six code units, just different
    // ones.
    const QString read = CryptStr(enciphered, QStringLiteral("12345678"), false);
    EXPECT_EQ(read.size(), 6);
    EXPECT_NE(read, QStringLiteral("secret"));
}

TEST(CipherKey, ComesFromTheEnvironmentWithTheBuiltInDefault) {
    unsetenv("TARVIK_CIPHER_KEY");
    EXPECT_EQ(CipherKey(), QStringLiteral("47205163"));
    // An empty variable counts as unset. The last unsetenv keeps the site key from reaching later
    // tests in the same process.
    setenv("TARVIK_CIPHER_KEY", "", 1);
    EXPECT_EQ(CipherKey(), QStringLiteral("47205163"));
    setenv("TARVIK_CIPHER_KEY", "site-key-9", 1);
    EXPECT_EQ(CipherKey(), QStringLiteral("site-key-9"));
    unsetenv("TARVIK_CIPHER_KEY");
}

} // namespace

} // namespace crypt_str_test
