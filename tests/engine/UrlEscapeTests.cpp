/*
 * Checks EscapeUrlValue against a table of inputs and their exact escaped text; a failing case
 * prints its unescaped input.
 */
#include "engine/http/UrlEscape.h"

#include <gtest/gtest.h>

namespace Velkaro::Engine
{
namespace
{

TEST(UrlEscape, AQueryValueKeepsOnlyUnreservedCharactersAndEncodesTheRestAsUtf8)
{
    // The four Arabic letters take two UTF-8 bytes each, hence eight escapes.
    const std::pair<QString, QString> cases[] = {
        {"Trix-1.0_beta~", "Trix-1.0_beta~"},
        {"a b", "a%20b"},
        {"a+b&c=d", "a%2Bb%26c%3Dd"},
        {"/?#%", "%2F%3F%23%25"},
        {QString::fromUtf8("سلام"), "%D8%B3%D9%84%D8%A7%D9%85"},
        {"", ""},
    };
    for (const auto& [value, escaped] : cases)
        EXPECT_EQ(EscapeUrlValue(value), escaped) << value.toStdString();
}

} // namespace
} // namespace Velkaro::Engine
