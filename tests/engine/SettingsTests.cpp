/*
 * Tests the settings store against real files in the fixture's folder: what a save keeps, how a
 * value reads as another type, and what is left on disk after a failed save or a damaged file.
 * Changes stay in memory until Save(), so tests often open a second store on the same folder to
 * see what reached the disk. The fixture's clock and log make the names of files set aside and the
 * number of warnings predictable.
 */
#include "engine/settings/Settings.h"

#include "engine/DataFolderFixture.h"

#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <variant>

namespace Velkaro::Engine
{
namespace
{

class SettingsTest : public Testing::DataFolderFixture
{
protected:
    Settings Open() { return Settings(Folder(), log, clock); }
};

// Files written by this process may grow to the given size only, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &_old);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is
        // ignored the write fails with an error instead, and Save() can report it.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit and the signal handler apply to the whole process, so both must be put back before
    // other code writes files.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

TEST_F(SettingsTest, SavedValuesAreReadBackByTheNextInstanceAndUnsavedOnesAreNot)
{
    {
        Settings settings = Open();
        settings.SetString("tarneeb.display_name", QString::fromUtf8("أبو علي \"٧\""));
        settings.SetInt("tarneeb.balance", std::numeric_limits<int>::min());
        settings.SetReal("tarneeb.elite_chest_star_progress", 2.75);
        settings.SetString("tarneeb.role", "player");
        // Set and deleted before the same save, so the key must not reach the file at all.
        settings.Delete("tarneeb.role");
        ASSERT_TRUE(settings.Save());
        // Comes after the save and is followed by no other, so the next instance must not know it.
        settings.SetInt("tarneeb.unsaved", 1);
    }

    const Settings settings = Open();
    EXPECT_EQ(settings.GetString("tarneeb.display_name"), QString::fromUtf8("أبو علي \"٧\""));
    EXPECT_EQ(settings.GetInt("tarneeb.balance"), std::numeric_limits<int>::min());
    EXPECT_EQ(settings.GetReal("tarneeb.elite_chest_star_progress"), 2.75);
    EXPECT_FALSE(settings.Has("tarneeb.role"));
    EXPECT_FALSE(settings.Has("tarneeb.unsaved"));
    EXPECT_EQ(settings.GetInt("tarneeb.missing", 5), 5);
    // Only the owner may read and write the file.
    EXPECT_EQ(Mode(Settings::FileName), 0600);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SettingsTest, AValueReadsAsAnotherTypeByWholeLocaleFreeRulesBeforeAndAfterASave)
{
    using Stored = std::variant<QString, int, double>;
    struct Case
    {
        Stored stored;
        // Without a value here, the stored one cannot be read as that type and the getter must
        // return the caller's fallback.
        std::optional<int> asInt;
        std::optional<double> asReal;
        QString asString;
    };
    // No row holds either of these fallbacks, so a failed reading cannot be taken for a converted
    // value.
    const int none = -7;
    const double noReal = -0.5;
    // An int reading needs a whole number within int's range: 5.0 gives 5, while 2.5 and 3e9 do
    // not fit. Text may have a sign and spaces around it, so " -17 " gives -17, but "1e3" reads
    // only as a real, and "2,5", "12abc" and Arabic digits as no number. The text itself comes
    // back unchanged, spaces included.
    const Case cases[] = {
        {42, 42, 42.0, "42"},
        {5.0, 5, 5.0, "5"},
        {100.0, 100, 100.0, "100"},
        {2.5, {}, 2.5, "2.5"},
        {-0.1, {}, -0.1, "-0.1"},
        {3e9, {}, 3e9, "3000000000"},
        {-2147483648.0, std::numeric_limits<int>::min(), -2147483648.0, "-2147483648"},
        {QString("17"), 17, 17.0, "17"},
        {QString(" -17 "), -17, -17.0, " -17 "},
        {QString("+8"), 8, 8.0, "+8"},
        {QString("2147483647"), 2147483647, 2147483647.0, "2147483647"},
        {QString("2147483648"), {}, 2147483648.0, "2147483648"},
        {QString("99999999999999999999"), {}, 1e20, "99999999999999999999"},
        {QString("2.5"), {}, 2.5, "2.5"},
        {QString("1e3"), {}, 1000.0, "1e3"},
        {QString("2,5"), {}, {}, "2,5"},
        {QString("12abc"), {}, {}, "12abc"},
        {QString::fromUtf8("١٢"), {}, {}, QString::fromUtf8("١٢")},
        {QString("nan"), {}, {}, "nan"},
        {QString(""), {}, {}, ""},
    };
    // Used on the store in memory and again on one read from disk, so the way a number is written
    // to the file must not change how it reads.
    auto ExpectReadings = [&](const Settings& settings, const char* when) {
        for (std::size_t index = 0; index < std::size(cases); ++index)
        {
            const Case& row = cases[index];
            const QString key = QString::number(index);
            SCOPED_TRACE(std::string(when) + ", case " + key.toStdString());
            EXPECT_EQ(settings.GetInt(key, none), row.asInt.value_or(none));
            EXPECT_EQ(settings.GetReal(key, noReal), row.asReal.value_or(noReal));
            EXPECT_EQ(settings.GetString(key, "fallback"), row.asString);
        }
    };
    {
        Settings settings = Open();
        for (std::size_t index = 0; index < std::size(cases); ++index)
        {
            const QString key = QString::number(index);
            // Picks the setter by the type the row holds, so the value is stored as that type and
            // converted only when it is read.
            std::visit(
                [&](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, QString>)
                        settings.SetString(key, value);
                    else if constexpr (std::is_same_v<T, int>)
                        settings.SetInt(key, value);
                    else
                        settings.SetReal(key, value);
                },
                cases[index].stored);
        }
        ExpectReadings(settings, "in memory");
        ASSERT_TRUE(settings.Save());
    }
    ExpectReadings(Open(), "read back");
}

TEST_F(SettingsTest, ARealThatIsNotFiniteIsRefusedAndTheOldValueStays)
{
    Settings settings = Open();
    settings.SetReal("speed", 1.5);
    settings.SetReal("speed", std::numeric_limits<double>::infinity());
    settings.SetReal("speed", std::numeric_limits<double>::quiet_NaN());

    EXPECT_EQ(settings.GetReal("speed"), 1.5);
    // One warning for the infinity and one for the NaN.
    EXPECT_EQ(Warnings(), 2);
}

TEST_F(SettingsTest, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFileBehind)
{
    Settings settings = Open();
    settings.SetString("tarneeb.username", "sami");
    ASSERT_TRUE(settings.Save());
    const QByteArray before = Contents(Settings::FileName);

    // 64 KiB is far above the 4096 bytes allowed below, so this save cannot be completed.
    settings.SetString("tarneeb.last_table_backup_payload", QString(qsizetype{64} * 1024, 'b'));
    bool saved = true;
    {
        // The block limits the save alone; the checks after it run with the old limit back in
        // place.
        const FileSizeLimit limit(4096);
        saved = settings.Save();
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(Contents(Settings::FileName), before);
    // The list is compared whole, so a temporary file left by the failed save would show here.
    EXPECT_EQ(Files(), QStringList{"settings.json"});
    EXPECT_TRUE(Logged(u"[Settings] Settings not saved."));
    EXPECT_EQ(Open().GetString("tarneeb.username"), "sami");
}

TEST_F(SettingsTest, ADamagedFileIsSetAsideAndTheSettingsStartEmpty)
{
    // Among these are JSON that breaks off and valid JSON that is an array and not an object. The
    // last one is given its length of 10 because it contains a zero byte, at which the array would
    // otherwise end.
    for (const QByteArray& damaged : {QByteArray("{\"tarneeb.balance\": 1"), QByteArray("[1, 2]"), QByteArray(""),
                                      QByteArray("\xFF\xFE\x00garbage", 10)})
    {
        SCOPED_TRACE(damaged.toHex().toStdString());
        // Each round needs an empty folder: the clock gives the same time again, so the name of
        // the file set aside would already be taken.
        QDir(Folder()).removeRecursively();
        QDir().mkpath(Folder());
        lines.clear();
        Write(Settings::FileName, damaged);

        Settings settings = Open();

        EXPECT_FALSE(settings.Has("tarneeb.balance"));
        EXPECT_EQ(Warnings(), 1);
        EXPECT_TRUE(Logged(u"settings.json.20260301T183005Z.damaged"));
        EXPECT_EQ(Files(), QStringList{"settings.json.20260301T183005Z.damaged"});
        // The damaged file is renamed with its bytes unchanged, so its content can still be looked
        // at.
        EXPECT_EQ(Contents(u"settings.json.20260301T183005Z.damaged"), damaged);

        // The usual name is free again, so the store can save and be read back as if it were new.
        settings.SetInt("tarneeb.balance", 3);
        ASSERT_TRUE(settings.Save());
        EXPECT_EQ(Open().GetInt("tarneeb.balance"), 3);
    }
}

TEST_F(SettingsTest, AnotherDamagedFileInTheSameSecondIsKeptBesideTheFirst)
{
    Write(Settings::FileName, "{");
    // Opening is enough to set the file aside; the store itself is thrown away.
    Open();
    Write(Settings::FileName, "}");
    Open();

    // Both files get the same second in their name, so the later one is told apart by -2. It
    // stands first because "-" sorts before ".".
    EXPECT_EQ(Files(),
              (QStringList{"settings.json.20260301T183005Z-2.damaged", "settings.json.20260301T183005Z.damaged"}));
}

TEST_F(SettingsTest, WithoutAFolderTheSettingsLiveInMemoryOnly)
{
    Settings settings(QString(), log, clock);
    settings.SetInt("a", 1);

    // Saving reports success although there is no file to write, so a caller needs no special case
    // for this mode.
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(settings.GetInt("a"), 1);
    EXPECT_TRUE(Files().isEmpty());
}

} // namespace
} // namespace Velkaro::Engine
