// SCAFFOLD: removed once the screens have tests of their own.
#include <gtest/gtest.h>
TEST(ScreensScaffold, Builds)
{
    SUCCEED();
}
