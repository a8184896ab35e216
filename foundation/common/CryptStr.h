#pragma once
// The keyed string cipher of the database passwords in stock.ini. The format is read by both
// programs and by existing settings files: a random start value, then one value per code unit,
// each as two upper-case hexadecimal digits.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <stdexcept>

// A text that the cipher cannot carry: a code unit 0 or from 256 up, or a key character from
// 256 up. The message is the operator's text.
class ECryptError : public std::runtime_error {
public:
    explicit ECryptError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

// The key of the settings-file passwords, shared by both programs: the environment variable
// TARVIK_CIPHER_KEY, "47205163" when it is absent or empty. After a change of key the
// account-set passwords are entered again.
QString CipherKey();

// Enciphers (`encipher` true) or deciphers `text` with `key`; an empty text gives an empty
// result. An empty key stands for a key known only to the running program.
// Enciphering refuses, with ECryptError, a text that would not decipher to itself; it draws
// the start value at random unless `startValue` is given. Deciphering raises EConvertError on
// text that is not hexadecimal; another key gives garbage, not an error.
QString CryptStr(const QString& text, const QString& key, bool encipher,
                 std::optional<quint8> startValue = std::nullopt);
