// Tapped notifications and the messages that arrive in the foreground. A device of its own shows what a
// tap stores and that it acts once, however often the launch intent is read again; a test world shows
// each kind of tap reaching its table, its paid seat or the lobby, also when nobody is signed in and
// across a restart, and that a tap never takes the player off the table being played.

#include "account/GameSession.h"
#include "account/RuntimeLogFilter.h"
#include "app/Installers.h"
#include "backend/BackendClient.h"
#include "launch/OstrelTableLauncher.h"
#include "realtime/NetworkSession.h"
#include "screens/notices/PushNotificationManager.h"
#include "support/device/TestDevice.h"
#include "support/device/TestPushPlatform.h"
#include "support/realtime/World.h"
#include "support/ui/WindowedPhone.h"
#include "table/session/OstrelTableSession.h"
#include "ui/DeviceWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace Velkaro::UI
{
namespace
{

using namespace Qt::Literals::StringLiterals;
using OstrelTable::TarneebGameMode;
using Testing::TestPushPlatform;

// Where screenshots go to be looked at.
QString ShotPath(const QString& name)
{
    const QString folder = QDir::temp().filePath(u"quenzal-screens/notices"_s);
    QDir().mkpath(folder);
    return QDir(folder).filePath(u"push-"_s + name + u".png"_s);
}

// Push data as the platform hands it over.
Engine::PushData Data(std::initializer_list<std::pair<QString, QString>> pairs)
{
    return Engine::PushData(pairs);
}

// ---- What a notification's data says

TEST(TappedData, IntentDataIsReadAsEscapedPairsAndBadPiecesAreSkipped)
{
    EXPECT_TRUE(PushNotificationManager::ParseIntentData(u" "_s).IsEmpty());
    const PushRouteData data = PushNotificationManager::ParseIntentData(
        u"Type=table_started&table_key=free%2Dtrix%20complex&=orphan&novalue&x=1&x=2&a=b=c&mark=%E2%9C%93+"_s);
    EXPECT_EQ(data.Keys(), (QStringList{u"a"_s, u"mark"_s, u"table_key"_s, u"type"_s, u"x"_s}));
    EXPECT_EQ(data.Value(u"TYPE"), u"table_started");
    EXPECT_EQ(data.Value(u"table_key"), u"free-trix complex");
    EXPECT_EQ(data.Value(u"x"), u"2");     // a later pair wins
    EXPECT_EQ(data.Value(u"a"), u"b=c");   // only the first "=" splits
    EXPECT_EQ(data.Value(u"mark"), u"✓+"); // UTF-8 escapes, and a "+" stays a "+"
}

TEST(TappedData, TheLaunchSignatureIsThePushIdElseTheRouteElseNothing)
{
    struct Case
    {
        Engine::PushData data;
        QString signature;
    };
    const Case cases[] = {
        {Data({{u"push_id"_s, u" 42 "_s}, {u"type"_s, u"table_started"_s}}), u"push:42"_s},
        {Data({{u"type"_s, u" table_started"_s}, {u"table_key"_s, u"free-1 "_s}}), u"route:table_started:free-1::"_s},
        {Data({{u"push_id"_s, u"  "_s},
               {u"type"_s, u"paid_table_offer"_s},
               {u"room_name"_s, u"paid-7"_s},
               {u"game_mode"_s, u" Trix"_s},
               {u"entry_fee"_s, u"5 "_s}}),
         u"route:paid_table_offer:paid-7:Trix:5"_s},
        {Data({{u"type"_s, u"x"_s}, {u"table_key"_s, u"a"_s}, {u"room_name"_s, u"b"_s}}), u"route:x:a::"_s},
        {Data({{u"type"_s, u"table_started"_s}}), QString()},
        {Data({{u"table_key"_s, u"free-1"_s}}), QString()},
    };
    for (const Case& each : cases)
        EXPECT_EQ(PushNotificationManager::LaunchRouteSignature(PushRouteData(each.data)), each.signature)
            << each.signature.toStdString();
}

TEST(TappedData, KindsAreMatchedIgnoringCaseAndAKeylessModeComesFromTheTableKey)
{
    const auto of = [](const QString& type) { return PushRouteData(Data({{u"TYPE"_s, type}})); };
    EXPECT_TRUE(PushNotificationManager::IsTableStarted(of(u"Table_Started"_s)));
    EXPECT_TRUE(PushNotificationManager::IsPaidTableOffer(of(u"PAID_TABLE_OFFER"_s)));
    for (const QString& type :
         {u"paid_table_won"_s, u"Paid_Table_Settled"_s, u"table_finished"_s, u"TABLE_ENDED"_s, u"table_game_over"_s})
        EXPECT_TRUE(PushNotificationManager::IsTableFinishedNotification(of(type))) << type.toStdString();
    EXPECT_FALSE(PushNotificationManager::IsTableFinishedNotification(of(u"tournament_table_ready"_s)));

    EXPECT_EQ(PushNotificationManager::InferGameModeFromTableKey(u"free-Trix-COMPLEX-41"_s),
              TarneebGameMode::TrixComplex);
    EXPECT_EQ(PushNotificationManager::InferGameModeFromTableKey(u"paid-41-3"_s), TarneebGameMode::FortyOne);
    EXPECT_EQ(PushNotificationManager::InferGameModeFromTableKey(u"free-trix-abc"_s), TarneebGameMode::Trix);
}

// ---- One device: what a tap stores

class PushRouteDevice : public ::testing::Test
{
protected:
    PushRouteDevice() : device(1, false), push(TestPushPlatform::PlugInto(device.Runtime()))
    {
        Runtime().GetLog().SetFilter(Engine::LogLevel::Info);
        Runtime().GetLog().AddSink([this](const Engine::LogLine& line) { log << line.text; });
    }

    // Starts the program's notification half on the device, as the program does before its first scene.
    void Start(const QString& scene)
    {
        static constexpr Engine::Installer Installers[] = {
            {Engine::LoadPoint::BeforeSceneLoad, "GameSession.EnsureBeforeAnySceneLoads",
             &App::GameSession::EnsureBeforeAnySceneLoads},
            {Engine::LoadPoint::BeforeSceneLoad, "PushNotificationManager.Install", &PushNotificationManager::Install},
        };
        Runtime().Start(Installers, scene);
        device.RunFor(0.1);
        ASSERT_NE(PushNotificationManager::Instance(Runtime()), nullptr);
    }
    void SignIn()
    {
        App::GameSession::EnsureExists(Runtime()).SetLoginSession({u"7"_s, u"samer"_s, u"سامر"_s, u"player"_s},
                                                                  u"token-7"_s);
    }
    // The window loses the focus and gets it back, then the program is paused and resumed: the
    // launch intent is read twice more.
    void RefocusAndResume()
    {
        Runtime().SetFocused(false);
        Runtime().SetFocused(true);
        Runtime().SetPaused(true);
        Runtime().SetPaused(false);
        device.RunFor(0.1);
    }

    Engine::Runtime& Runtime() { return device.Runtime(); }
    PushNotificationManager& Manager() { return *PushNotificationManager::Instance(Runtime()); }
    QString Stored(const char* key) { return Runtime().GetSettings().GetString(QString::fromLatin1(key)); }
    bool IsStored(const char* key) { return Runtime().GetSettings().Has(QString::fromLatin1(key)); }
    QString Scene() { return Runtime().ActiveScene().Name(); }
    int CountLogged(QStringView text) const
    {
        return int(std::ranges::count_if(log, [&](const QString& line) { return line.contains(text); }));
    }

    Testing::TestDevice device;
    TestPushPlatform& push;
    QStringList log;
};

TEST_F(PushRouteDevice, CreationAsksForThePermissionOnceAndRegistersTheHeadsUpChannel)
{
    Start(u"GameScene"_s);
    EXPECT_EQ(push.permissionRequests, 1);
    EXPECT_EQ(CountLogged(u"[Push] Requesting Android notification permission."), 1);
    ASSERT_EQ(push.channels.size(), 1u);
    const Engine::NotificationChannel& channel = push.channels.front();
    EXPECT_EQ(channel.id, u"trix_heads_up_v2");
    EXPECT_EQ(channel.name, u"Trix Ombrels");
    EXPECT_EQ(channel.description, u"Game and wallet notifications");
    EXPECT_EQ(channel.importance, 4);
    EXPECT_TRUE(channel.vibration);
    EXPECT_EQ(channel.vibrationPatternMs, (std::vector<int>{0, 250, 120, 250}));
    EXPECT_EQ(channel.lockScreenVisibility, 1);
    EXPECT_TRUE(channel.group.isEmpty());
    EXPECT_FALSE(channel.bypassDoNotDisturb || channel.showBadge || channel.lights);

    Testing::TestDevice granted(2, false);
    TestPushPlatform& grantedPush = TestPushPlatform::PlugInto(granted.Runtime());
    grantedPush.permissionGranted = true;
    PushNotificationManager::Install(granted.Runtime());
    EXPECT_EQ(grantedPush.permissionRequests, 0);
    EXPECT_EQ(grantedPush.channels.size(), 1u);
}

// Signed out: the table route waits in the store and the sign-in shows; the same intent read at every
// focus and resume acts no more.
TEST_F(PushRouteDevice, ATappedTableRouteIsStoredOnceAndWaitsForTheSignIn)
{
    push.launchExtras = Data({{u"type"_s, u"table_started"_s},
                              {u"push_id"_s, u"p-1"_s},
                              {u"room_name"_s, u" free-41-a "_s},
                              {u"entry_fee"_s, u"9"_s},
                              {u"scene"_s, u"  "_s},
                              {u"unread"_s, u"x"_s}});
    Start(u"GameScene"_s);
    EXPECT_EQ(Scene(), u"Login");
    EXPECT_EQ(Stored(PushNotificationManager::PendingTypeKey), u"table_started");
    EXPECT_EQ(Stored(PushNotificationManager::PendingTableKey), u"free-41-a");
    EXPECT_TRUE(Stored(PushNotificationManager::PendingGameModeKey).isEmpty());
    EXPECT_FALSE(IsStored(PushNotificationManager::PendingEntryFeeKey)); // a table route has no fee
    EXPECT_EQ(Stored(PushNotificationManager::LastHandledLaunchSignatureKey), u"push:p-1");
    EXPECT_EQ(CountLogged(u"[Push] Explicit notification tap saved table route. Source=pulvane_launch_extras "
                          u"Signature=push:p-1"),
              1);

    RefocusAndResume();
    EXPECT_EQ(CountLogged(u"Reason=already_consumed Signature=push:p-1"), 2);
    EXPECT_EQ(CountLogged(u"saved table route"), 1);
    EXPECT_EQ(Scene(), u"Login");

    // Another scene while still signed out: the route sends the player back to the sign-in, but lets a
    // player without an account make one.
    Runtime().LoadScene(u"GameScene"_s);
    device.RunFor(0.1);
    EXPECT_EQ(Scene(), u"Login");
    Runtime().LoadScene(u"AuthRegisterScene"_s);
    device.RunFor(0.1);
    EXPECT_EQ(Scene(), u"AuthRegisterScene");
    EXPECT_EQ(Stored(PushNotificationManager::PendingTypeKey), u"table_started");
}

TEST_F(PushRouteDevice, OnlyAnExactRechargeOfferOpensTheDepositPanelAndOnlyOnce)
{
    SignIn();
    push.launchNotificationData = u"type=Recharge_offer&push_id=r-0"_s;
    Start(u"MainMenuScene"_s);
    EXPECT_EQ(CountLogged(u"deposit panel"), 0);
    EXPECT_FALSE(IsStored(PushNotificationManager::LastHandledLaunchSignatureKey));

    push.launchNotificationData = u"type=recharge_offer&push_id=r-1"_s;
    RefocusAndResume();
    EXPECT_EQ(CountLogged(u"[Push] Recharge offer tap opens the deposit panel. Source=android_local_notification"), 1);
    EXPECT_EQ(CountLogged(u"Kind=recharge_offer Reason=already_consumed"), 1);
    EXPECT_FALSE(IsStored(PushNotificationManager::PendingTypeKey));

    // No push id and no table key: nothing to tell one tap from the next, so nothing acts.
    push.launchNotificationData = u"type=paid_table_offer&game_mode=Trix"_s;
    Runtime().SetFocused(false);
    Runtime().SetFocused(true);
    EXPECT_EQ(CountLogged(u"Kind=table_route Reason=missing_signature"), 1);
    EXPECT_FALSE(IsStored(PushNotificationManager::PendingTypeKey));
}

TEST_F(PushRouteDevice, AnOfferTappedWhileSignedOutKeepsItsTextsForLater)
{
    push.launchNotificationData = u"type=PAID_TABLE_OFFER&push_id=o-1&game_mode=7&entry_fee=abc"_s;
    Start(u"GameScene"_s);
    EXPECT_EQ(Scene(), u"Login");
    EXPECT_EQ(Stored(PushNotificationManager::PendingTypeKey), u"paid_table_offer");
    EXPECT_TRUE(IsStored(PushNotificationManager::PendingTableKey));
    EXPECT_TRUE(Stored(PushNotificationManager::PendingTableKey).isEmpty());
    EXPECT_EQ(Stored(PushNotificationManager::PendingGameModeKey), u"7");
    EXPECT_EQ(Stored(PushNotificationManager::PendingEntryFeeKey), u"abc");
}

TEST_F(PushRouteDevice, AFailedReadOfTheLaunchExtrasIsOneWarning)
{
    push.failLaunchExtras = true;
    Start(u"GameScene"_s);
    EXPECT_EQ(CountLogged(u"[Push] Android launch intent extras read failed: the activity is gone"), 1);
    EXPECT_EQ(Scene(), u"GameScene");
}

// A message in the foreground never stores a route, a finished table forgets the saved one without a
// scene change, and the same push within ten seconds is shown once.
TEST_F(PushRouteDevice, ForegroundMessagesStoreNoRouteAndARepeatedPushIsShownOnce)
{
    SignIn();
    Start(u"MainMenuScene"_s);
    device.RunFor(0.5); // the push service is ready and its messages reach the manager
    App::GameSession& session = App::GameSession::EnsureExists(Runtime());

    const Engine::PushMessage started{
        .hasNotification = true,
        .title = u"Your table started"_s,
        .body = u"Join now"_s,
        .data = Data({{u"type"_s, u"table_started"_s}, {u"push_id"_s, u"m-1"_s}, {u"Table_Key"_s, u"free-1"_s}})};
    push.Deliver(started);
    EXPECT_EQ(CountLogged(u"[Push] PVN message received. HasNotification=True DataKeys=push_id,table_key,type"), 1);
    EXPECT_EQ(CountLogged(u"[Push] Table push received without explicit tap; not saving auto route."), 1);
    EXPECT_FALSE(IsStored(PushNotificationManager::PendingTypeKey));
    EXPECT_FALSE(IsStored(PushNotificationManager::LastHandledLaunchSignatureKey));
    device.RunFor(9);
    push.Deliver(started);
    EXPECT_EQ(CountLogged(u"[Push] Duplicate foreground push ignored."), 1);
    device.RunFor(1.5); // ten seconds after the first showing
    push.Deliver(started);
    EXPECT_EQ(CountLogged(u"[Push] Duplicate foreground push ignored."), 1);
    push.Deliver({.data = {}});
    EXPECT_EQ(CountLogged(u"HasNotification=False DataKeys=-"), 1);

    session.SetLastTable(TarneebGameMode::Trix, u"free-1"_s);
    Runtime().GetSettings().SetString(QString::fromLatin1(PushNotificationManager::PendingTypeKey), u"table_started"_s);
    Runtime().GetSettings().SetString(QString::fromLatin1(PushNotificationManager::PendingTableKey), u"free-1"_s);
    push.Deliver({.data = Data({{u"type"_s, u"Table_Finished"_s}, {u"push_id"_s, u"m-2"_s}})});
    EXPECT_TRUE(session.LastRoomName().isEmpty());
    EXPECT_FALSE(IsStored(PushNotificationManager::PendingTypeKey));
    EXPECT_EQ(CountLogged(u"[Push] Finished-table notification handled. Source=pvn_message OpenLobby=False"), 1);
    device.RunFor(0.1);
    EXPECT_EQ(Scene(), u"MainMenuScene");
    EXPECT_FALSE(IsStored(PushNotificationManager::LastHandledLaunchSignatureKey));
}

// ---- A test world: taps that reach tables

// The player's phones against the world's backend, which plays its tables on table servers. Phones
// made one after the other share their stored settings and protected store: a later phone is the same
// phone restarted. The push platform is plugged in before the program starts, so that a tap set on it
// is what opened the program.
class PushRoutes : public ::testing::Test
{
protected:
    struct Phone : Testing::WindowedPhone
    {
        TestPushPlatform* push = nullptr;

        App::GameSession& Session() { return App::GameSession::EnsureExists(Runtime()); }
        int HandSize()
        {
            const auto* table = OstrelTable::OstrelTableSession::Instance(Runtime());
            return table ? int(table->GetLocalHandCards().size()) : 0;
        }
        // The room of the running network session, if one runs.
        QString RunningRoom()
        {
            for (Realtime::NetworkSession* session : Realtime::NetworkSession::All(Runtime()))
                if (session->IsRunning() || session->IsStarting())
                    return session->SessionName();
            return {};
        }
        void RefocusAndResume()
        {
            Runtime().SetFocused(false);
            Runtime().SetFocused(true);
            Runtime().SetPaused(true);
            Runtime().SetPaused(false);
        }
    };

    PushRoutes() { world.PlayBackendTables(App::ProgramInstallers()); }

    // The phone, not started yet.
    Phone& MakePhone()
    {
        if (!phones.empty())
            phones.back()->window->Window().hide();
        Phone& phone = *phones.emplace_back(std::make_unique<Phone>());
        phone.Prepare(world.AddBackendDevice(false), folder.path());
        Engine::Runtime& runtime = phone.Runtime();
        runtime.GetSettings().SetInt(QString::fromLatin1(App::RuntimeLogFilter::VerboseLogsKey), 1); // every line
        phone.push = &TestPushPlatform::PlugInto(runtime);
        phone.push->token = QString(120, u'k');
        phone.OpenWindow();
        return phone;
    }
    void Start(Phone& phone, const QString& scene)
    {
        phone.Runtime().Start(App::ProgramInstallers(), scene);
        world.RunFor(0.5);
    }

    void SignIn(Phone& phone, const QString& username)
    {
        auto& client = Backend::BackendClient::Ensure(phone.Runtime());
        std::optional<Backend::LoginResponseDto> signedIn;
        client.StartRoutine(client.Register(
            username, username, Password, {}, "Android", "1.0", "device-" + username,
            [&](Backend::LoginResponseDto reply) { signedIn = std::move(reply); }, [](QString) {}));
        ASSERT_TRUE(world.RunUntil([&] { return signedIn.has_value(); }, 30));
        ASSERT_TRUE(signedIn->user.has_value());
        phone.Session().SetLoginSession(*signedIn->user, signedIn->accessToken);
    }
    // A free seat that the backend holds for the signed-in player at a table that its server plays, as
    // when the player queued and the table started while the program was away.
    QString TakeFreeSeat(Phone& phone)
    {
        auto& client = Backend::BackendClient::Ensure(phone.Runtime());
        std::optional<Backend::GameTableJoinResponseDto> joined;
        client.StartRoutine(client.JoinFreeTrixComplexTable(
            phone.Session().AccessToken(), [&](Backend::GameTableJoinResponseDto reply) { joined = std::move(reply); },
            [&](QString e) { ADD_FAILURE() << e.toStdString(); }));
        if (!world.RunUntil([&] { return joined.has_value(); }, 30) || joined->tableKey.isEmpty())
            return {};
        world.RunUntil([&] { return world.BackendTableServer(joined->tableKey) != nullptr; }, 10);
        return joined->tableKey;
    }
    int Wallet(Phone& phone)
    {
        auto& client = Backend::BackendClient::Ensure(phone.Runtime());
        std::optional<int> balance;
        client.StartRoutine(client.GetWallet(
            phone.Session().AccessToken(), [&](Backend::WalletDto wallet) { balance = wallet.balance.value_or(-1); },
            [&](QString) { balance = -1; }));
        EXPECT_TRUE(world.RunUntil([&] { return balance.has_value(); }, 10));
        return balance.value_or(-1);
    }
    // The player is at the table in this room, holding a dealt hand.
    bool ReachesTable(Phone& phone, const QString& room)
    {
        return world.RunUntil(
            [&] { return phone.Scene() == u"GameTableScene" && phone.RunningRoom() == room && phone.HandSize() > 0; },
            60);
    }

    void TearDown() override
    {
        if (!HasFailure())
            return;
        for (const auto& phone : phones)
            for (const QString& line : phone->log)
                std::fprintf(stderr, "  | %s\n", qPrintable(line));
    }

    static inline const QString Password = u"secret-pass-1"_s;
    QTemporaryDir folder;
    Testing::World world;
    std::vector<std::unique_ptr<Phone>> phones;
};

// A started table tapped in the lobby: its key says Trix complex, the saved table becomes it, the table
// scene opens and the launcher's one allowed re-entry takes the player to the seat; the intent read
// again on focus and resume acts no more.
TEST_F(PushRoutes, ATappedStartedTableTakesTheSignedInPlayerToItsSeatOnce)
{
    Phone& phone = MakePhone();
    SignIn(phone, u"nadia"_s);
    const QString table = TakeFreeSeat(phone);
    ASSERT_TRUE(table.contains(u"complex", Qt::CaseInsensitive)) << table.toStdString();
    phone.push->launchExtras =
        Data({{u"type"_s, u"table_started"_s}, {u"push_id"_s, u"s-1"_s}, {u"table_key"_s, table}});
    Start(phone, u"MainMenuScene"_s);
    EXPECT_EQ(phone.Session().LastRoomName(), table);
    EXPECT_EQ(phone.Session().TryGetLastGameMode(), TarneebGameMode::TrixComplex);
    EXPECT_FALSE(phone.Runtime().GetSettings().Has(QString::fromLatin1(PushNotificationManager::PendingTypeKey)));
    ASSERT_TRUE(ReachesTable(phone, table));

    phone.RefocusAndResume();
    world.RunFor(3);
    EXPECT_EQ(phone.CountLogged(u"Reason=already_consumed Signature=push:s-1"), 2);
    EXPECT_EQ(phone.CountLogged(u"saved table route"), 1);
    EXPECT_EQ(phone.Scene(), u"GameTableScene");
    EXPECT_EQ(phone.RunningRoom(), table);
}

// An offer without a table key or fee, for a mode that the lobby has not selected: the paid seat is
// bought in the offer's mode at the least fee, and charged once however often the intent is read.
TEST_F(PushRoutes, ATappedOfferBuysOneSeatInTheOffersModeAtTheDefaultFee)
{
    Phone& phone = MakePhone();
    SignIn(phone, u"karim"_s);
    phone.Session().SetSelectedGameMode(TarneebGameMode::FortyOne);
    phone.push->launchNotificationData = u"type=paid_table_offer&push_id=o-7&game_mode=TrixComplex"_s;
    Start(phone, u"MainMenuScene"_s);
    ASSERT_TRUE(world.RunUntil([&] { return phone.Scene() == u"GameTableScene"; }, 30));
    EXPECT_EQ(phone.CountLogged(u"[Push] Paid table offer accepted. Mode=TrixComplex Fee=3 PreferredTable="), 1);
    EXPECT_EQ(phone.Session().LastGameMode(), u"TrixComplex");
    phone.RefocusAndResume();
    world.RunFor(5);
    EXPECT_EQ(phone.CountLogged(u"Paid table offer accepted"), 1);
    EXPECT_EQ(Wallet(phone), 98); // charged once; the table of 2 takes a fee of 3, as at every paid start
}

// A recharge offer tapped as the program opens: the lobby's deposit panel, once.
TEST_F(PushRoutes, ATappedRechargeOfferOpensTheDepositPanelOnce)
{
    Phone& phone = MakePhone();
    SignIn(phone, u"hadi"_s);
    phone.push->launchNotificationData = u"type=recharge_offer&push_id=r-1"_s;
    Start(phone, u"MainMenuScene"_s);
    const auto shown = [&] {
        Engine::Object* panel = phone.Runtime().Find(u"RechargePanel", Engine::NameRule::Exact);
        return panel && panel->ActiveInHierarchy();
    };
    ASSERT_TRUE(world.RunUntil(shown, 10));
    phone.screen->Screenshot(ShotPath(u"recharge-panel"_s));
    ASSERT_TRUE(phone.screen->Tap(u"CloseRechargePanelButton"));
    world.RunFor(0.5);
    EXPECT_FALSE(shown());
    phone.RefocusAndResume();
    world.RunFor(5);
    EXPECT_FALSE(shown());
    EXPECT_EQ(phone.CountLogged(u"Recharge offer tap opens the deposit panel"), 1);
}

// At a table: an offer would give the seat to a bot and an old start notice would take the saved table,
// so both leave it; a finished notice of another table leaves it too, tapped or in the foreground. The
// finished notice of this table ends its session and shows the lobby.
TEST_F(PushRoutes, TapsAtATableLeaveItUnlessTheyNameItsEnd)
{
    Phone& phone = MakePhone();
    SignIn(phone, u"salma"_s);
    const QString table = TakeFreeSeat(phone);
    phone.push->launchExtras =
        Data({{u"type"_s, u"table_started"_s}, {u"push_id"_s, u"s-1"_s}, {u"table_key"_s, table}});
    Start(phone, u"MainMenuScene"_s);
    ASSERT_TRUE(ReachesTable(phone, table));
    const int wallet = Wallet(phone);

    struct Tap
    {
        const char* what;
        Engine::PushData extras;
    };
    const Tap taps[] = {
        {"an offer", Data({{u"type"_s, u"paid_table_offer"_s}, {u"push_id"_s, u"o-1"_s}, {u"entry_fee"_s, u"6"_s}})},
        {"an old start notice",
         Data({{u"type"_s, u"table_started"_s}, {u"push_id"_s, u"s-0"_s}, {u"table_key"_s, u"free-old-room"_s}})},
        {"another table's end",
         Data({{u"type"_s, u"table_finished"_s}, {u"push_id"_s, u"f-0"_s}, {u"table_key"_s, u"free-old-room"_s}})},
    };
    for (const Tap& tap : taps)
    {
        SCOPED_TRACE(tap.what);
        phone.push->launchExtras = tap.extras;
        phone.Runtime().SetFocused(false);
        phone.Runtime().SetFocused(true);
        world.RunFor(3);
        EXPECT_EQ(phone.Scene(), u"GameTableScene");
        EXPECT_EQ(phone.Session().LastRoomName(), table);
        EXPECT_EQ(phone.RunningRoom(), table);
        EXPECT_GT(phone.HandSize(), 0);
    }
    EXPECT_EQ(phone.CountLogged(u"[Push] Paid table offer dropped while a table is in progress."), 1);
    EXPECT_EQ(phone.CountLogged(u"Paid table offer accepted"), 0);
    EXPECT_EQ(Wallet(phone), wallet);
    phone.push->Deliver({.data = Data({{u"type"_s, u"table_ended"_s}, {u"table_key"_s, u"free-old-room"_s}})});
    EXPECT_EQ(phone.Session().LastRoomName(), table);

    phone.push->launchExtras =
        Data({{u"type"_s, u"paid_table_won"_s}, {u"push_id"_s, u"f-1"_s}, {u"table_key"_s, table}});
    phone.Runtime().SetPaused(true);
    phone.Runtime().SetPaused(false);
    ASSERT_TRUE(world.RunUntil([&] { return phone.Scene() == u"MainMenuScene"; }, 10));
    EXPECT_TRUE(phone.RunningRoom().isEmpty());
    EXPECT_TRUE(phone.Session().LastRoomName().isEmpty());
    world.RunFor(5); // no road takes the player back
    EXPECT_EQ(phone.Scene(), u"MainMenuScene");
    EXPECT_TRUE(phone.RunningRoom().isEmpty());
}

// Nobody is signed in when the started table is tapped: the sign-in shows and the route waits, also
// through a restart of the program; the player's own sign-in then leads to the seat.
TEST_F(PushRoutes, ATapWhileSignedOutWaitsThroughARestartForTheSignIn)
{
    Phone& first = MakePhone();
    SignIn(first, u"rania"_s);
    const QString table = TakeFreeSeat(first);
    ASSERT_FALSE(table.isEmpty());
    first.Session().Clear();
    first.push->launchNotificationData = u"type=table_started&push_id=s-9&table_key="_s + table;
    Start(first, u"GameScene"_s);
    EXPECT_EQ(first.Scene(), u"Login");
    EXPECT_EQ(first.Runtime().GetSettings().GetString(QString::fromLatin1(PushNotificationManager::PendingTableKey)),
              table);

    Phone& phone = MakePhone(); // the same phone, restarted from its icon
    Start(phone, u"GameScene"_s);
    EXPECT_EQ(phone.Scene(), u"Login");
    ASSERT_TRUE(phone.screen->Tap(u"UsernameInput"));
    phone.screen->Type(u"rania"_s);
    ASSERT_TRUE(phone.screen->Tap(u"PasswordInput"));
    phone.screen->Type(Password);
    ASSERT_TRUE(phone.screen->Tap(u"LoginButton"));
    ASSERT_TRUE(ReachesTable(phone, table));
    EXPECT_EQ(phone.Session().TryGetLastGameMode(), TarneebGameMode::TrixComplex);
    EXPECT_FALSE(phone.Runtime().GetSettings().Has(QString::fromLatin1(PushNotificationManager::PendingTypeKey)));
    EXPECT_EQ(phone.CountLogged(u"saved table route"), 0); // the route came from the store
}

} // namespace
} // namespace Velkaro::UI
