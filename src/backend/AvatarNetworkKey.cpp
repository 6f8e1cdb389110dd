/*
 * Turns avatar names into short wire keys and recognises keys already made. Blank names, existing
 * keys and short names leave early, so the hash is computed just for the long ones.
 */
#include "backend/AvatarNetworkKey.h"

#include "rules/Text.h"

#include <sodium.h>

#include <array>
#include <string_view>

namespace Velkaro::Backend
{

namespace
{
constexpr QStringView KeyPrefix = u"av1:";
constexpr qsizetype HashedBytes = 16;
} // namespace

QString AvatarNetworkKey::ToNetworkKey(QStringView name)
{
    const std::u16string_view view(name.utf16(), std::size_t(name.size()));
    if (OstrelTable::Text::IsBlank(view))
        return QStringLiteral("");
    if (IsNetworkKey(name))
        return name.toString();
    const QByteArray bytes = name.toUtf8();
    // The limit counts bytes, not characters: 20 Arabic letters at two bytes each make 40 bytes
    // and are hashed.
    if (bytes.size() <= MaxUtf8Bytes)
        return name.toString();

    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()));
    constexpr std::string_view Hex = "0123456789abcdef";
    QString key;
    key.reserve(KeyPrefix.size() + 2 * HashedBytes);
    key.append(KeyPrefix);
    for (int index = 0; index < HashedBytes; ++index)
    {
        // High half first: a byte of 0xA7 gives "a", then "7". Sixteen bytes give 32 digits.
        key.append(QLatin1Char(Hex[digest[std::size_t(index)] >> 4]));
        key.append(QLatin1Char(Hex[digest[std::size_t(index)] & 0xF]));
    }
    return key;
}

bool AvatarNetworkKey::IsNetworkKey(QStringView text)
{
    // The length and prefix are settled first, so the loop sees exactly the 32 digits.
    if (text.size() != KeyPrefix.size() + 2 * HashedBytes || !text.startsWith(KeyPrefix))
        return false;
    for (const QChar c : text.sliced(KeyPrefix.size()))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

} // namespace Velkaro::Backend
