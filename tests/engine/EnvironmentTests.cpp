/*
 * Checks how Environment answers for command-line arguments and variables, and how
 * LocateDataFolder turns a variable into a folder on disk. Apart from the process snapshot test,
 * which sets a real variable for a moment, the tests pass in made-up arguments and variables.
 * Their results therefore don't depend on how the test program was started.
 */
#include "engine/system/DataFolder.h"
#include "engine/system/Environment.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Velkaro::Engine
{
namespace
{

Environment WithArguments(QStringList arguments)
{
    // A real argument list begins with the program's path, so the cases need to list only what
    // follows it.
    arguments.prepend("/usr/bin/quenzal");
    return Environment(arguments, {});
}

TEST(Environment, AnOptionsValueIsTheFirstNonBlankArgumentAfterIt)
{
    struct Case
    {
        QStringList arguments;
        std::optional<QString> room;
    };
    // In the third row the first -vkrRoom is passed over because a blank follows it, and the
    // second one gives paid-3. In the fourth row the repeated option is itself taken as the value.
    // A longer name such as -vkrRoomName is no match.
    const Case cases[] = {
        {{"-vkrDedicatedServer", "-vkrRoom", "free-12"}, "free-12"},
        {{"-VKRROOM", "free-12"}, "free-12"},
        {{"-vkrRoom", " ", "-vkrRoom", "paid-3"}, "paid-3"},
        {{"-vkrRoom", "-vkrRoom"}, "-vkrRoom"},
        {{"-vkrRoom"}, std::nullopt},
        {{"-vkrRoom", ""}, std::nullopt},
        {{"-vkrRoomName", "x"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        EXPECT_EQ(WithArguments(row.arguments).ValueAfter(u"-vkrRoom"), row.room);
    }
}

TEST(Environment, AFlagIsFoundIgnoringCaseButOnlyAsAWholeArgument)
{
    const Environment environment = WithArguments({"-VkrDedicatedServer", "-vkrRoomX"});

    EXPECT_TRUE(environment.HasFlag(u"-vkrDedicatedServer"));
    // -vkrRoom is only the beginning of -vkrRoomX, and quenzal only the end of the program's path,
    // so neither is found.
    EXPECT_FALSE(environment.HasFlag(u"-vkrRoom"));
    EXPECT_FALSE(environment.HasFlag(u"quenzal"));
}

TEST(Environment, AVariableIsNoneWhenUnsetAndItsTextWhenSetEvenEmpty)
{
    const Environment environment({}, {{"VKR_RELAY_URL", "ws://127.0.0.1:9000"}, {"VKR_EMPTY", ""}});

    EXPECT_EQ(environment.Variable("VKR_RELAY_URL"), "ws://127.0.0.1:9000");
    EXPECT_EQ(environment.Variable("VKR_EMPTY"), "");
    // Unlike options, variable names must match in case.
    EXPECT_EQ(environment.Variable("vkr_relay_url"), std::nullopt);
    EXPECT_EQ(environment.Variable("VKR_DATA_DIR"), std::nullopt);
}

TEST(Environment, TheProcessSnapshotHoldsTheArgumentsGivenAndTheRealVariables)
{
    qputenv("VKR_ENVIRONMENT_TEST", "present");
    const Environment environment = Environment::OfProcess({"quenzal", "-vkrRoom", "A"}, true);
    // Unset before the checks, so the value can only come from the snapshot that OfProcess took.
    qunsetenv("VKR_ENVIRONMENT_TEST");

    EXPECT_EQ(environment.Variable("VKR_ENVIRONMENT_TEST"), "present");
    EXPECT_EQ(environment.ValueAfter(u"-vkrRoom"), "A");
    EXPECT_TRUE(environment.IsHeadless());
}

TEST(DataFolder, VkrDataDirNamesTheFolderWhichIsMadeForTheOwnerAlone)
{
    QTemporaryDir temporary;
    // Neither device nor data exists yet, so both levels have to be made.
    const QString folder = temporary.filePath("device/data");

    const QString located = LocateDataFolder(Environment({}, {{"VKR_DATA_DIR", " " + folder + " "}}));

    EXPECT_EQ(located, folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Qt reports the current user's rights in the User flags besides the Owner flags. With those
    // masked off, exactly the owner's three bits must remain, and none for group or others.
    EXPECT_EQ(QFileInfo(folder).permissions() &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
} // namespace Velkaro::Engine
