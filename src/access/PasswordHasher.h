#pragma once

#include <QString>

// Passwords are kept as salted PBKDF2-HMAC-SHA256 hashes in USUARIO.PASSWORD:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>". A value without that prefix is a
// password stored as typed by an older version; it is compared as typed and rewritten on success.
namespace PasswordHasher {

constexpr int kDefaultIterations = 600000;

QString hash(const QString& password, int iterations = kDefaultIterations);
bool isHashed(const QString& stored);
// Exact comparison: the same characters, the same case, no trimming. An empty typed or stored password
// never matches.
bool verify(const QString& stored, const QString& typed);

} // namespace PasswordHasher
