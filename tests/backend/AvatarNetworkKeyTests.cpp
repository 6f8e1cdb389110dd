/*
 * Checks how a name becomes a key of bounded length: a name of up to 36 UTF-8 bytes passes
 * through, a longer one becomes "av1:" and 32 lower-case hex digits, and a blank one gives an
 * empty text. ToNetworkKey does the turning and IsNetworkKey recognises the hashed form. The
 * hashed keys are written out here, so a change to the hash or to its input fails the tests.
 */
#include "backend/AvatarNetworkKey.h"

#include <gtest/gtest.h>

namespace Velkaro::Backend
{
namespace
{

TEST(AvatarNetworkKey, ANameOfAtMost36Utf8BytesIsItsOwnKey)
{
    const QString ascii36 = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    // The limit counts bytes, not characters: this name has only 20 characters yet fills all 36
    // bytes.
    const QString arabic36 = QStringLiteral("صقر_الصحراء_الذهبي_1"); // 16 letters of two bytes, four of one
    ASSERT_EQ(arabic36.toUtf8().size(), 36);
    EXPECT_EQ(AvatarNetworkKey::ToNetworkKey(ascii36), ascii36);
    EXPECT_EQ(AvatarNetworkKey::ToNetworkKey(arabic36), arabic36);
}

TEST(AvatarNetworkKey, ALongerNameIsHashedFromItsExactUtf8)
{
    struct Case
    {
        QString name;
        QString key;
    };
    // The last name has 38 bytes; without its two outer spaces it would have 36 and come back
    // unhashed, so trimming first would show at once.
    const Case cases[] = {
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789X"),
         QStringLiteral("av1:f37cbb883d50f8b16337c3c70c76b436")},
        {QStringLiteral("صقر_الصحراء_الذهبي_12"), QStringLiteral("av1:773ac8e104b9898f4d5c07e39dd5a2ac")},
        // Neither trimmed nor folded in case.
        {QStringLiteral(" Falcon Of The Golden Desert Sands 22 "),
         QStringLiteral("av1:62a30a169b5edfb0bbe9fe09ac5ebf4f")},
    };
    for (const auto& [name, key] : cases)
    {
        EXPECT_EQ(AvatarNetworkKey::ToNetworkKey(name), key) << name.toStdString();
        EXPECT_TRUE(AvatarNetworkKey::IsNetworkKey(key));
    }
}

TEST(AvatarNetworkKey, AKeyIsKeptAndABlankNameHasTheEmptyKey)
{
    // The prefix of four and the 32 digits make exactly 36 bytes, so a finished key can pass
    // through again without being hashed twice.
    const QString key = QStringLiteral("av1:f37cbb883d50f8b16337c3c70c76b436");
    EXPECT_EQ(AvatarNetworkKey::ToNetworkKey(key), key);
    for (const QString& blank : {QString(), QStringLiteral(""), QStringLiteral(" \t\u00A0\u3000")})
    {
        const QString result = AvatarNetworkKey::ToNetworkKey(blank);
        EXPECT_TRUE(result.isEmpty());
        // QString compares null and empty as equal, so the rule that the result is not null needs
        // a check of its own.
        EXPECT_FALSE(result.isNull());
    }
}

TEST(AvatarNetworkKey, OnlyLowerCaseHexAfterTheExactPrefixMakesAKey)
{
    EXPECT_TRUE(AvatarNetworkKey::IsNetworkKey(u"av1:0123456789abcdef0123456789abcdef"));
    // In order: upper-case digits, an upper-case prefix, 31 digits, 33 digits, a digit beyond f,
    // and another number in the prefix.
    for (const QStringView notKey : {u"av1:0123456789ABCDEF0123456789abcdef", u"AV1:0123456789abcdef0123456789abcdef",
                                     u"av1:0123456789abcdef0123456789abcde", u"av1:0123456789abcdef0123456789abcdef0",
                                     u"av1:0123456789abcdef0123456789abcdeg", u"av2:0123456789abcdef0123456789abcdef"})
        EXPECT_FALSE(AvatarNetworkKey::IsNetworkKey(notKey)) << notKey.toString().toStdString();
}

} // namespace
} // namespace Velkaro::Backend
