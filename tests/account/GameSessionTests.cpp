/*
 * Drives a GameSession on a device started by the fixture and compares what the session reports
 * with what SavedSettings() reads back from storage. A second StartDevice() in one test plays a
 * restart: its session has to find what the first one left. Tests of loading work the other way
 * round, so they write and Save() the settings before the device starts. The access token takes a
 * separate path, through the protected store, and is expected to stay out of the plain settings.
 * The remaining tests watch the balance event, the diagnostic lines and the rule of one session
 * per runtime.
 */
#include "account/AccountFixture.h"

#include "account/ClientDebugLogger.h"

namespace Velkaro::Testing
{
namespace
{

using App::GameSession;
using OstrelTable::TarneebGameMode;

class GameSessionTest : public AccountFixture
{
};

// The cases run in order on one session and lean on each other. "forget table" proves a removal
// only because "last table" and "backup" have stored those keys, and "mode" has to come before
// them because choosing a mode drops the last table.
TEST_F(GameSessionTest, EveryChangeIsSavedInTheSameCall)
{
    GameSession& session = StartDevice().Session();
    struct Case
    {
        const char* what;
        std::function<void()> change;
        std::function<void(const Engine::Settings&)> check;
    };
    const std::vector<Case> cases = {
        {"sign-in", [&] { session.SetLoginSession(User("u1"), "tok-1"); },
         [](const Engine::Settings& s) {
             EXPECT_EQ(s.GetString(GameSession::UserIdKey), "u1");
             EXPECT_EQ(s.GetString(GameSession::UsernameKey), "layla");
             // Both names are written twice, under the current and the legacy key. The legacy pair
             // is what loading falls back on when the current name is empty.
             EXPECT_EQ(s.GetString(GameSession::LegacyUsernameKey), "layla");
             EXPECT_EQ(s.GetString(GameSession::DisplayNameKey), "layla K");
             EXPECT_EQ(s.GetString(GameSession::LegacyDisplayNameKey), "layla K");
             EXPECT_EQ(s.GetString(GameSession::RoleKey), "player");
             // No case has set a chest state yet, so this 5 is stored by the sign-in itself.
             EXPECT_EQ(s.GetInt(GameSession::EliteChestRequiredWinsKey), 5);
             EXPECT_EQ(s.GetInt(GameSession::DeviceHasAccountKey), 1);
             EXPECT_EQ(s.GetString(GameSession::DeviceAccountUserIdKey), "u1");
         }},
        {"balance", [&] { session.SetWalletBalance(1200); },
         [](const Engine::Settings& s) { EXPECT_EQ(s.GetInt(GameSession::BalanceKey), 1200); }},
        {"weekly chest", [&] { session.SetWeeklyChestTimes("2026-03-01T18:00:00Z", "2026-03-08T00:00:00Z"); },
         [](const Engine::Settings& s) {
             EXPECT_EQ(s.GetString(GameSession::WeeklyChestServerNowKey), "2026-03-01T18:00:00Z");
             EXPECT_EQ(s.GetString(GameSession::WeeklyChestNextAtKey), "2026-03-08T00:00:00Z");
         }},
        {"elite chest", [&] { session.SetEliteChestState(9, 5, 1, 7.5f); },
         [](const Engine::Settings& s) {
             // Both progress values are capped at the required wins before they are saved: with 5
             // required, 7.5 becomes 5.0 and 9 becomes 5.
             EXPECT_EQ(s.GetReal(GameSession::EliteChestStarProgressKey), 5.0);
             EXPECT_EQ(s.GetInt(GameSession::EliteChestProgressKey), 5);
             EXPECT_EQ(s.GetInt(GameSession::EliteChestRequiredWinsKey), 5);
             EXPECT_EQ(s.GetInt(GameSession::EliteChestReadyCountKey), 1);
         }},
        {"mode", [&] { session.SetSelectedGameMode(TarneebGameMode::Trix); },
         [](const Engine::Settings& s) { EXPECT_EQ(s.GetString(GameSession::SelectedGameModeKey), "Trix"); }},
        {"last table", [&] { session.SetLastTable(TarneebGameMode::Concan, "room-7"); },
         [](const Engine::Settings& s) {
             EXPECT_EQ(s.GetString(GameSession::LastGameModeKey), "Concan");
             EXPECT_EQ(s.GetString(GameSession::LastRoomNameKey), "room-7");
         }},
        {"backup", [&] { session.SetLastTableBackupPayload("bk1|abc"); },
         [](const Engine::Settings& s) { EXPECT_EQ(s.GetString(GameSession::LastTableBackupPayloadKey), "bk1|abc"); }},
        {"forget table", [&] { session.ClearLastTable(); },
         [](const Engine::Settings& s) {
             // Has() is asked, not GetString(), because the keys must be gone and not merely hold
             // empty text.
             EXPECT_FALSE(s.Has(GameSession::LastGameModeKey));
             EXPECT_FALSE(s.Has(GameSession::LastRoomNameKey));
             EXPECT_FALSE(s.Has(GameSession::LastTableBackupPayloadKey));
         }},
    };
    for (const Case& c : cases)
    {
        // The expectations sit in lambdas away from this loop, so the trace tells which case a
        // failure belongs to.
        SCOPED_TRACE(c.what);
        c.change();
        // The settings are fetched anew straight after the change, with no frame and no explicit
        // save between, so a change that put off its saving would fail here.
        c.check(*SavedSettings());
    }
}

// The first session is neither cleared nor asked to save, so all that the second one knows must
// have been stored by the setters. The inner block ends the first reference before the restart,
// which keeps later lines from reading the old session.
TEST_F(GameSessionTest, ARestartedDeviceFindsThePlayerSignedInAtTheLastTable)
{
    {
        GameSession& session = StartDevice().Session();
        session.SetLoginSession(User("u1"), "tok-restart");
        session.SetWalletBalance(300);
        session.SetLastTable(TarneebGameMode::FortyOne, "room-9");
        session.SetEliteChestState(2, 6, 3, 2.5f);
    }
    GameSession& restarted = StartDevice().Session();
    EXPECT_TRUE(restarted.IsLoggedIn());
    EXPECT_EQ(restarted.AccessToken(), "tok-restart");
    EXPECT_EQ(restarted.UserId(), "u1");
    EXPECT_EQ(restarted.DisplayName(), "layla K");
    EXPECT_EQ(restarted.Balance(), 300);
    EXPECT_EQ(restarted.LastRoomName(), "room-9");
    // The optional is compared with a plain value, so an empty result fails as well as a wrong
    // mode.
    EXPECT_EQ(restarted.TryGetLastGameMode(), TarneebGameMode::FortyOne);
    // The fractional progress comes back, not the whole 2 passed beside it. 2.5 has an exact
    // binary form, so comparing for equality is sound after the trip through storage.
    EXPECT_EQ(restarted.EliteChestProgress(), 2.5f);
    EXPECT_EQ(restarted.EliteChestRequiredWins(), 6);
    EXPECT_EQ(restarted.EliteChestReadyCount(), 3);
}

// Clear() has to wipe the session both in memory and in storage, yet leave the mark that an
// account was used here. The restart at the end shows that both halves hold beyond the running
// session.
TEST_F(GameSessionTest, LogoutForgetsTheSessionButTheDeviceKeepsItsAccountMark)
{
    {
        GameSession& session = StartDevice().Session();
        session.SetLoginSession(User("u1"), "tok-1");
        session.SetLastTable(TarneebGameMode::Trix, "room-1");
        session.SetWalletBalance(50);
        session.Clear();
        EXPECT_FALSE(session.IsLoggedIn());
        EXPECT_TRUE(session.HasUsedAccountOnThisDevice());
        EXPECT_EQ(session.Balance(), 0);
        EXPECT_TRUE(session.LastRoomName().isEmpty());
    }
    const auto saved = SavedSettings();
    // The required wins are listed although no chest state is set here, because signing in stores
    // that key too.
    for (const char* key :
         {GameSession::UserIdKey, GameSession::UsernameKey, GameSession::BalanceKey, GameSession::LastRoomNameKey,
          GameSession::EliteChestRequiredWinsKey, GameSession::LegacyUsernameKey, GameSession::LegacyDisplayNameKey})
        EXPECT_FALSE(saved->Has(key)) << key;
    EXPECT_EQ(saved->GetString(GameSession::DeviceAccountUserIdKey), "u1");
    AccountDevice& restarted = StartDevice();
    EXPECT_FALSE(restarted.Session().IsLoggedIn());
    // The token is looked up in the protected store because that is where a sign-in keeps it; a
    // leftover there could sign the player in again at the next start.
    EXPECT_FALSE(restarted.Runtime().GetProtectedStore().Get(GameSession::AccessTokenKey).has_value());
    EXPECT_TRUE(restarted.Session().HasUsedAccountOnThisDevice());
}

TEST_F(GameSessionTest, WithVerboseLogsTheTokenIsInNoLogAndNotInThePlainSettings)
{
    const QString token = "tok-SECRET-9f2c";
    {
        AccountDevice& phone = StartDevice();
        // File logging is switched on before the sign-in, so that whatever the sign-in logs can
        // reach the file searched at the end.
        Backend::ClientDebugLogger::SetFileEnabled(phone.Runtime(), true);
        GameSession& session = phone.Session();
        session.SetLoginSession(User("u1"), token);
        session.SetLastTable(TarneebGameMode::Classic, "room-2");
        session.SetSelectedGameMode(TarneebGameMode::Classic);
        session.ClearLastTable();
        EXPECT_FALSE(phone.AllLog().contains(token));
    }
    AccountDevice& restarted = StartDevice();
    Backend::ClientDebugLogger::SetFileEnabled(restarted.Runtime(), true);
    // The token must still load after the restart. Without this, the searches below would also
    // pass if it had simply been lost.
    EXPECT_EQ(restarted.Session().AccessToken(), token);
    EXPECT_FALSE(restarted.AllLog().contains(token));
    // The raw bytes are searched so that the token is found under whatever key it might have been
    // written; the next line then checks its own key.
    EXPECT_FALSE(SettingsFileBytes().contains(token.toUtf8()));
    EXPECT_FALSE(SavedSettings()->Has(GameSession::AccessTokenKey));
    QFile diagnostics(Backend::ClientDebugLogger::LogFilePath(restarted.Runtime()));
    // This has to stop the test: a file that did not open reads as empty, and the search after it
    // would pass without having looked at anything.
    ASSERT_TRUE(diagnostics.open(QIODevice::ReadOnly));
    EXPECT_FALSE(diagnostics.readAll().contains(token.toUtf8()));
}

// The plain settings are prepared as if the token had been kept there, and saved before the device
// starts, since the move is seen as soon as the session has loaded.
TEST_F(GameSessionTest, AnOldPlainTokenIsMovedIntoTheProtectedStore)
{
    {
        auto old = SavedSettings();
        old->SetString(GameSession::AccessTokenKey, "tok-old");
        old->SetString(GameSession::UserIdKey, "u1");
        old->Save();
    }
    AccountDevice& phone = StartDevice();
    EXPECT_EQ(phone.Session().AccessToken(), "tok-old");
    EXPECT_EQ(phone.Runtime().GetProtectedStore().Get(GameSession::AccessTokenKey), "tok-old");
    EXPECT_FALSE(SettingsFileBytes().contains("tok-old"));
    // The plain copy is gone by now, so this further start can be signed in only from the
    // protected store.
    EXPECT_TRUE(StartDevice().Session().IsLoggedIn());
}

// The pair "u1" and "U1" shows that user ids are compared with regard to case: they count as two
// users, and the table is dropped.
TEST_F(GameSessionTest, OnlyASignInByTheSameUserKeepsTheLastTable)
{
    struct Case
    {
        const char* before; // the user signed in before, or none
        const char* now;
        bool keepsTable;
    };
    for (const Case c : {Case{nullptr, "u1", false}, Case{"u1", "u1", true}, Case{"u1", "U1", false}})
    {
        SCOPED_TRACE(c.now);
        GameSession& session = StartDevice().Session();
        // Each start finds the storage of the round before, so without this the later cases would
        // begin signed in with that round's user.
        session.Clear();
        if (c.before)
            session.SetLoginSession(User(c.before), "tok-a");
        // The table is set after the first sign-in, so the second sign-in alone decides whether it
        // stays.
        session.SetLastTable(TarneebGameMode::Trix, "room-3");
        session.SetLastTableBackupPayload("bk1|x");
        session.SetLoginSession(User(c.now), "tok-b");
        EXPECT_EQ(session.LastRoomName() == "room-3", c.keepsTable);
        EXPECT_EQ(session.TryGetLastTableBackupPayload().has_value(), c.keepsTable);
        EXPECT_EQ(SavedSettings()->GetString(GameSession::LastRoomNameKey) == "room-3", c.keepsTable);
    }
}

TEST_F(GameSessionTest, TheBalanceEventIsRaisedOnlyForARealChange)
{
    GameSession& session = StartDevice().Session();
    session.SetWalletBalance(10);
    std::vector<std::pair<int, int>> raised;
    // The handler is added after the balance is already 10, so the first change goes unrecorded.
    // Setting 10 again must add nothing, and 25 must add the single pair {10, 25}.
    session.WalletBalanceChanged.Add(Engine::HandlerId(this), [&](int old, int now) { raised.emplace_back(old, now); });
    session.SetWalletBalance(10);
    session.SetWalletBalance(25);
    EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{{10, 25}}));
}

TEST_F(GameSessionTest, EliteChestValuesAreBoundedAsTheyAreSet)
{
    GameSession& session = StartDevice().Session();
    // Zero required wins turn into 5 and a ready count of -1 into 0. With a star progress of 0,
    // the whole progress of 2 is reported instead.
    session.SetEliteChestState(2, 0, -1, 0);
    EXPECT_EQ(session.EliteChestRequiredWins(), 5);
    EXPECT_EQ(session.EliteChestReadyCount(), 0);
    EXPECT_EQ(session.EliteChestProgress(), 2.0f);
    session.SetEliteChestState(9, 5, 1, 7.5f);
    EXPECT_EQ(session.EliteChestProgress(), 5.0f);
}

// The text is placed in storage directly, as no setter taking a mode could write such values.
// "trix" differs from a mode name only in case and still reads as no mode.
TEST_F(GameSessionTest, OnlyAnExactMemberNameReadsAsAMode)
{
    for (const auto& [stored, expected] :
         std::vector<std::pair<QString, std::optional<TarneebGameMode>>>{{"trix", std::nullopt},
                                                                         {"", std::nullopt},
                                                                         {"  ", std::nullopt},
                                                                         {"TrixComplex", TarneebGameMode::TrixComplex},
                                                                         {"FortyOne", TarneebGameMode::FortyOne}})
    {
        SCOPED_TRACE(stored.toStdString());
        auto settings = SavedSettings();
        settings->SetString(GameSession::SelectedGameModeKey, stored);
        settings->Save();
        EXPECT_EQ(StartDevice().Session().TryGetSelectedGameMode(), expected);
    }
}

// The plain getter returns the three spaces as they were set, while the Try getter and the storage
// both treat blank text as no backup.
TEST_F(GameSessionTest, ABlankBackupDeletesItsKeyButStaysInMemory)
{
    GameSession& session = StartDevice().Session();
    session.SetLastTableBackupPayload("bk1|y");
    session.SetLastTableBackupPayload("   ");
    EXPECT_EQ(session.LastTableBackupPayload(), "   ");
    EXPECT_FALSE(session.TryGetLastTableBackupPayload());
    EXPECT_FALSE(SavedSettings()->Has(GameSession::LastTableBackupPayloadKey));
}

TEST_F(GameSessionTest, ChoosingAModeForgetsTheLastTable)
{
    GameSession& session = StartDevice().Session();
    session.SetLastTable(TarneebGameMode::Trix, "room-4");
    // The mode chosen is the one the last table had, so the table is forgotten even when the mode
    // stays the same.
    session.SetSelectedGameMode(TarneebGameMode::Trix);
    EXPECT_TRUE(session.LastRoomName().isEmpty());
    EXPECT_FALSE(SavedSettings()->Has(GameSession::LastRoomNameKey));
    EXPECT_EQ(session.TryGetSelectedGameMode(), TarneebGameMode::Trix);
}

TEST_F(GameSessionTest, AnEmptyUserNameLoadsTheLegacyOne)
{
    auto settings = SavedSettings();
    // The key is present but empty, which must count as having no name. The display name is never
    // written under its current key here, so that one tests the absent case.
    settings->SetString(GameSession::UsernameKey, "");
    settings->SetString(GameSession::LegacyUsernameKey, "omar");
    settings->SetString(GameSession::LegacyDisplayNameKey, "Omar");
    settings->Save();
    GameSession& session = StartDevice().Session();
    EXPECT_EQ(session.Username(), "omar");
    EXPECT_EQ(session.DisplayName(), "Omar");
}

TEST_F(GameSessionTest, ForgettingTheTableNamesTheCallSiteInTheDiagnosticLine)
{
    AccountDevice& phone = StartDevice();
    Backend::ClientDebugLogger::SetFileEnabled(phone.Runtime(), true);
    phone.Session().ClearLastTable("LeaveTable", "/src/launch/TableLauncher.cpp", 42);
    // Called with no arguments, the method reports the place of this call. The function name is
    // TestBody because GoogleTest puts the body of each test in a method of that name.
    phone.Session().ClearLastTable();
    QFile file(Backend::ClientDebugLogger::LogFilePath(phone.Runtime()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Only the last part of the path is logged. The closing newline makes sure that nothing
    // follows the line number.
    EXPECT_TRUE(text.contains("session_clear_last_table caller=LeaveTable file=TableLauncher.cpp line=42\n"));
    EXPECT_TRUE(text.contains("caller=TestBody file=GameSessionTests.cpp line=")) << text.toStdString();
}

TEST_F(GameSessionTest, ASecondSessionObjectDestroysItselfAndTheFirstStays)
{
    AccountDevice& phone = StartDevice();
    GameSession& first = phone.Session();
    Engine::Object& designed = phone.Runtime().CreateObject("Designed");
    designed.AddComponent<GameSession>();
    // The duplicate is given one frame to go away before the checks.
    phone.device.Frame();
    EXPECT_EQ(GameSession::Instance(phone.Runtime()), &first);
    EXPECT_EQ(&GameSession::EnsureExists(phone.Runtime()), &first);
    // The whole object has to disappear, not only the component added to it.
    EXPECT_EQ(phone.Runtime().Find(u"Designed", Engine::NameRule::Exact), nullptr);
}

TEST_F(GameSessionTest, TheInstallerMakesOnePersistentSessionThatSurvivesSceneLoads)
{
    AccountDevice& phone = StartDevice();
    GameSession::EnsureBeforeAnySceneLoads(phone.Runtime());
    GameSession* made = GameSession::Instance(phone.Runtime());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObject().Name(), "GameSession");
    phone.Runtime().LoadScene("Lobby");
    phone.device.Frame();
    // Pointers are compared because a session rebuilt after the scene change would carry the same
    // name.
    EXPECT_EQ(GameSession::Instance(phone.Runtime()), made);
}

} // namespace
} // namespace Velkaro::Testing
