#pragma once
// Operator passwords are stored as salted slow hashes (argon2id); the typed password is kept
// no longer than the check.

#include <QString>

// A new hash of the password in the text form stored in user.PassWord.
QString HashPassWord(const QString& PassWord);
// The stored value is such a hash (anything else is a legacy password kept in clear).
bool IsPassWordHash(const QString& Stored);
// The typed password matches the stored hash; false for a value that is no hash.
bool VerifyPassWordHash(const QString& Stored, const QString& PassWord);
