/*
 * Wraps libsodium for two kinds of secret. Passwords go through a slow, salted hash whose text
 * carries all that verification needs; tokens are random already, so one fast unsalted digest is
 * enough and lets a session be found by it.
 */
#include "local_backend/logic/Secrets.h"

#include "engine/core/Random.h"

#include <sodium.h>

#include <array>

namespace Velkaro::LocalBackend
{

namespace
{

// libsodium must be initialised before its other calls, so this runs during static initialisation;
// the variable exists only for that effect.
[[maybe_unused]] const int SodiumReady = sodium_init();

constexpr std::size_t TokenBytes = 32;

} // namespace

PasswordCost PasswordCost::Interactive()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::Least()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::optional<QByteArray> HashPassword(const QString& password, PasswordCost cost)
{
    const QByteArray utf8 = password.toUtf8();
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str_alg(hash.data(), utf8.constData(), std::size_t(utf8.size()), cost.operations,
                              cost.memoryBytes, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    // The buffer is zero-padded and this constructor stops at the first NUL, so only the text is
    // stored.
    return QByteArray(hash.data());
}

bool VerifyPassword(const QString& password, const QByteArray& hash)
{
    // A valid hash text leaves room for its NUL within STRBYTES, so anything this long cannot be
    // one.
    if (hash.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), std::size_t(utf8.size())) == 0;
}

QString NewToken(Engine::Random& random)
{
    std::array<std::uint8_t, TokenBytes> bytes{};
    random.Fill(bytes);
    const QByteArray raw(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    sodium_memzero(bytes.data(), bytes.size());
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray TokenDigest(QStringView token)
{
    const QByteArray utf8 = token.toUtf8();
    // Left uninitialised because the hash fills all 32 bytes.
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                       reinterpret_cast<const unsigned char*>(utf8.constData()),
                       static_cast<unsigned long long>(utf8.size()));
    return digest;
}

} // namespace Velkaro::LocalBackend
