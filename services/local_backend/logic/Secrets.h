#pragma once
// Passwords and access tokens at rest. A password is kept only as its Argon2id hash (with its own
// salt and cost inside the hash text); a token is 32 random bytes in base64url, and only its SHA-256
// is stored, so a copy of the database signs no one in.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

namespace Velkaro::Engine
{
class Random;
}

namespace Velkaro::LocalBackend
{

struct PasswordCost
{
    unsigned long long operations = 0;
    std::size_t memoryBytes = 0;

    // What the service uses: the interactive cost, about a tenth of a second.
    static PasswordCost Interactive();
    // The least the hash allows, for tests that make many accounts.
    static PasswordCost Least();
};

// The hash text of the password, or none when the hash could not be made (out of memory).
std::optional<QByteArray> HashPassword(const QString& password, PasswordCost cost);
bool VerifyPassword(const QString& password, const QByteArray& hash);

// A new token: 32 bytes of the random source in base64url without padding, 43 characters.
QString NewToken(Engine::Random& random);
// What is stored of a token: its SHA-256, 32 bytes.
QByteArray TokenDigest(QStringView token);

} // namespace Velkaro::LocalBackend
