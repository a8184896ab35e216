/*
 * Hashes and checks passwords with libsodium. The stored text carries the algorithm, its cost and
 * the salt, so a check needs only that text and the typed password.
 */
#include "datamodule/PassWordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void InitSodium() {
    // The static runs sodium_init once, on the first call; 1 (already initialised) counts as
    // ready. A failure is kept too, so later calls throw again.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium cannot be initialised");
}

} // namespace

QString HashPassWord(const QString& PassWord) {
    InitSodium();
    const QByteArray bytes = PassWord.toUtf8();
    // Filled as zero-terminated ASCII, which is how fromLatin1 below finds its end.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool IsPassWordHash(const QString& Stored) {
    return Stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)) ||
           Stored.startsWith(QLatin1String(crypto_pwhash_argon2i_STRPREFIX));
}

bool VerifyPassWordHash(const QString& Stored, const QString& PassWord) {
    if (!IsPassWordHash(Stored)) return false;
    InitSodium();
    const QByteArray hash = Stored.toLatin1();
    const QByteArray bytes = PassWord.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}
