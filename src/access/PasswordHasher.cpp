/*
 * Produces and checks the strings stored in USUARIO.PASSWORD with OpenSSL's PBKDF2-HMAC-SHA256.
 * hash draws a fresh random salt, derives a 32-byte key and joins scheme, iteration count, base64
 * salt and base64 key with '$'. verify splits such a string back, derives again with the same salt
 * and count, and compares in constant time. Both go through derive, which throws
 * std::runtime_error when OpenSSL reports failure.
 */
#include "access/PasswordHasher.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

// The salt is passed through at whatever length it has; the output is always kHashBytes long.
QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
            reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()), iterations,
            EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        throw std::runtime_error("No se pudo calcular la clave.");
    return out;
}

} // namespace

namespace PasswordHasher {

QString hash(const QString& password, int iterations)
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("No se pudo generar la sal de la clave.");
    const QByteArray digest = derive(password.toUtf8(), salt, iterations);
    return kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(digest.toBase64());
}

bool isHashed(const QString& stored) { return stored.startsWith(kScheme + QLatin1Char('$')); }

bool verify(const QString& stored, const QString& typed)
{
    // An empty password opens nothing, whatever the row holds: a user saved with no password (empty or
    // NULL in an older file) must not be one an empty box signs in as.
    if (typed.isEmpty() || stored.isEmpty())
        return false;
    // A value without the scheme prefix is compared as exact text.
    if (!isHashed(stored))
        return stored == typed;
    // Every malformed stored string yields false instead of throwing: a count that is not a
    // positive integer, or a key that does not decode to 32 bytes, fails its check.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (expected.size() != kHashBytes)
        return false;
    const QByteArray actual = derive(typed.toUtf8(), salt, iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(actual.constData(), expected.constData(), kHashBytes) == 0;
}

} // namespace PasswordHasher
