#pragma once
// The wire form of an avatar name. A name of at most 36 UTF-8 bytes travels as itself; a longer one as
// "av1:" and the first 16 bytes of the SHA-256 of its UTF-8, in lower-case hexadecimal (36 characters),
// so that a seat row of the snapshot text stays within its byte budget. The receiver finds the avatar
// by hashing the names it knows.

#include <QString>
#include <QStringView>

namespace Velkaro::Backend
{

class AvatarNetworkKey
{
public:
    static constexpr int MaxUtf8Bytes = 36;

    // The empty text for a blank name; a hashed key or a short name unchanged; else the hashed key of
    // the name exactly as given (no trimming, no change of case).
    static QString ToNetworkKey(QStringView name);
    // A hashed key: 36 characters, "av1:" and 32 digits or letters a to f (upper case does not count).
    static bool IsNetworkKey(QStringView text);
};

} // namespace Velkaro::Backend
