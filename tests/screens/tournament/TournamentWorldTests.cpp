// A whole tournament in the test world: sixteen players register (one of them by tapping through the
// lobby's dialog), the lobbies take them to the four preliminary tables by themselves, the four winners
// wait for the final behind the qualified panel and are moved into it, and the final's winner gets the
// prize. Players whose tournament is over reach the lobby.

#include "account/GameSession.h"
#include "app/Installers.h"
#include "backend/BackendClient.h"
#include "launch/OstrelTableLauncher.h"
#include "screens/table/TournamentTableProgressUI.h"
#include "support/realtime/World.h"
#include "support/ui/ScreenDriver.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Button.h"
#include "ui/DeviceWindow.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

namespace Velkaro::Testing
{
namespace
{

QString Shot(const QString& name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quenzal-screens/tournament"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("world-") + name + QStringLiteral(".png"));
}

struct Player
{
    TestDevice* device = nullptr;
    std::unique_ptr<UI::DeviceWindow> window;
    std::unique_ptr<ScreenDriver> screen;
    Backend::AuthUserDto user;

    Engine::Runtime& Runtime() { return device->Runtime(); }
    App::GameSession& Session() { return App::GameSession::EnsureExists(Runtime()); }
    bool InScene(QStringView scene) { return Runtime().ActiveScene().Name() == scene; }
    bool IsShown(QStringView name)
    {
        const Engine::Object* object = Runtime().Find(name, Engine::NameRule::Exact, true);
        return object && object->ActiveInHierarchy();
    }
};

class TournamentWorld : public ::testing::Test
{
protected:
    static constexpr int Field = 16;

    TournamentWorld() { world.PlayBackendTables(App::ProgramInstallers()); }

    Player& AddPlayer(const QString& name, bool withWindow)
    {
        auto& player = *players.emplace_back(std::make_unique<Player>());
        player.device = &world.AddBackendDevice(!withWindow);
        if (withWindow)
        {
            player.window = std::make_unique<UI::DeviceWindow>(player.Runtime());
            player.screen = std::make_unique<ScreenDriver>(*player.device, *player.window);
            player.window->Window().show();
        }
        auto& client = Backend::BackendClient::Ensure(player.Runtime());
        std::optional<Backend::LoginResponseDto> signedIn;
        client.StartRoutine(client.Register(
            name, name, QStringLiteral("secret-pass-1"), {}, "Android", "1.0", "device-" + name,
            [&](Backend::LoginResponseDto reply) { signedIn = std::move(reply); }, [](QString) {}));
        EXPECT_TRUE(world.RunUntil([&] { return signedIn.has_value(); }, 30));
        if (signedIn && signedIn->user)
        {
            player.user = *signedIn->user;
            player.Session().SetLoginSession(player.user, signedIn->accessToken);
        }
        player.Runtime().Start(App::ProgramInstallers(), QStringLiteral("MainMenuScene"));
        return player;
    }

    // The player's tournament as the backend tells it.
    std::optional<Backend::TournamentStateResponseDto> StateOf(Player& player)
    {
        auto& client = Backend::BackendClient::Ensure(player.Runtime());
        std::optional<Backend::TournamentStateResponseDto> state;
        client.StartRoutine(client.GetTournamentState(
            player.Session().AccessToken(),
            [&](Backend::TournamentStateResponseDto reply) { state = std::move(reply); }, [](QString) {}));
        world.RunUntil([&] { return state.has_value(); }, 10);
        return state;
    }

    // Plays on for a while with every player bidding and taking a turn at once, with a card that follows
    // the lead: the table's timers would play for them later, and a whole tournament of waiting takes hours.
    void PlayFor(double seconds)
    {
        for (double played = 0; played < seconds; played += TurnLookSeconds)
        {
            world.RunFor(TurnLookSeconds);
            for (auto& player : players)
                PlayTurn(*player);
        }
    }
    // About as many tricks as the hand should take: its hearts, the aces and the guarded kings.
    static int HonestBid(const std::vector<OstrelTable::TarneebCard>& hand)
    {
        double tricks = 0;
        for (const OstrelTable::TarneebCard& card : hand)
            if (card.Suit == OstrelTable::TarneebSuit::Hearts)
                tricks += card.Rank == 1 || card.Rank >= 12 ? 1 : 0.55;
            else if (card.Rank == 1)
                tricks += 1;
            else if (card.Rank == 13)
                tricks += 0.5;
        return std::clamp(int(std::lround(tricks)), 2, 13);
    }
    // A card that follows the lead: the highest when it beats the trick, else the lowest; void of the
    // lead, the lowest heart, else the lowest card.
    static int ChooseCard(const OstrelTable::TarneebGameState& game, const std::vector<OstrelTable::TarneebCard>& hand)
    {
        const auto power = [](const OstrelTable::TarneebCard& card) { return card.Rank == 1 ? 14 : card.Rank; };
        const auto lowest = [&](auto suitTest) -> std::optional<OstrelTable::TarneebCard> {
            std::optional<OstrelTable::TarneebCard> found;
            for (const auto& card : hand)
                if (suitTest(card) && (!found || power(card) < power(*found)))
                    found = card;
            return found;
        };
        const std::optional<OstrelTable::TarneebSuit> lead = game.TryGetLeadSuit();
        if (!lead)
        {
            std::optional<OstrelTable::TarneebCard> best;
            for (const auto& card : hand)
                if (!best || power(card) > power(*best))
                    best = card;
            return best->Id();
        }
        std::optional<OstrelTable::TarneebCard> highest;
        for (const auto& card : hand)
            if (card.Suit == *lead && (!highest || power(card) > power(*highest)))
                highest = card;
        if (highest)
            return (power(*highest) > game.CurrentHighestLeadRank(*lead) ? *highest : *lowest([&](const auto& card) {
                       return card.Suit == *lead;
                   }))
                .Id();
        if (const auto heart = lowest([](const auto& card) { return card.Suit == OstrelTable::TarneebSuit::Hearts; }))
            return heart->Id();
        return lowest([](const auto&) { return true; })->Id();
    }
    static void PlayTurn(Player& player)
    {
        auto* table = OstrelTable::OstrelTableSession::Instance(player.Runtime());
        const Table::LocalTableState* state = table ? table->State() : nullptr;
        const OstrelTable::TarneebGameState* game = table ? table->GameState() : nullptr;
        if (!state || !game || state->localSeatIndex < 0)
            return;
        const int seat = state->localSeatIndex;
        const std::vector<OstrelTable::TarneebCard> hand = table->GetLocalHandCards();
        if (game->gamePhase == OstrelTable::GamePhase::Bidding && game->GetBid(seat) < 0 && hand.size() == 13)
        {
            table->RequestBid(HonestBid(hand));
            return;
        }
        if (game->gamePhase != OstrelTable::GamePhase::Playing || game->isCollectingTrick || hand.empty() ||
            game->currentTurnSeat != seat || game->GetTrickCardForSeat(seat) >= 0)
            return;
        table->RequestPlayCard(ChooseCard(*game, hand));
    }

    static constexpr double TurnLookSeconds = 0.25;
    World world;
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(TournamentWorld, SixteenPlayersPlayThroughThePreliminariesAndTheFinalToThePrize)
{
    Player& salma = AddPlayer(QStringLiteral("salma"), true);
    Player& karim = AddPlayer(QStringLiteral("karim"), true);
    for (int i = 2; i < Field; ++i)
        AddPlayer(QStringLiteral("player%1").arg(i), false);
    world.RunFor(1);

    // Salma registers as a player does: the carousel brings the tournaments in, the dialog confirms.
    const UI::Button* tournaments =
        salma.Runtime().Find(u"BTN_Tournaments", Engine::NameRule::Exact)->GetComponent<UI::Button>();
    if (!tournaments->CanBeUsed())
    {
        ASSERT_TRUE(salma.screen->Drag(u"PNL_LobbyFeatureCarousel", QPointF(420, 0)));
        world.RunFor(0.5);
    }
    ASSERT_TRUE(salma.screen->Tap(u"BTN_Tournaments"));
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return salma.Runtime()
                .Find(u"Confirm", Engine::NameRule::Exact)
                ->GetComponent<UI::Button>()
                ->IsInteractable();
        },
        10));
    salma.screen->Screenshot(Shot(QStringLiteral("confirm")));
    ASSERT_TRUE(salma.screen->Tap(u"Confirm"));
    ASSERT_TRUE(world.RunUntil([&] { return salma.IsShown(u"UI_TournamentLobbyPanel"); }, 10));
    EXPECT_EQ(salma.Session().Balance(), 95);
    salma.screen->Screenshot(Shot(QStringLiteral("registered")));

    // The others register through their clients; the sixteenth starts the tournament.
    for (auto& player : players)
    {
        if (player.get() == &salma)
            continue;
        auto& client = Backend::BackendClient::Ensure(player->Runtime());
        bool answered = false;
        client.StartRoutine(client.JoinTournament(
            player->Session().AccessToken(), [&](Backend::TournamentStateResponseDto) { answered = true; },
            [&](QString error) { ADD_FAILURE() << error.toStdString(); }));
        ASSERT_TRUE(world.RunUntil([&] { return answered; }, 10));
    }

    // Every lobby takes its player to a preliminary table by itself.
    ASSERT_TRUE(world.RunUntil(
        [&] { return std::ranges::all_of(players, [](const auto& p) { return p->InScene(u"GameTableScene"); }); },
        120));
    salma.screen->Screenshot(Shot(QStringLiteral("preliminary")));

    // The preliminaries and the final are played out; a qualifier with a window waits behind the panel.
    bool qualifiedShown = false;
    QString finished;
    for (int look = 0; look < 400 && finished.isEmpty(); ++look)
    {
        PlayFor(15);
        for (Player* each : {&salma, &karim})
            if (!qualifiedShown && each->IsShown(u"UI_TournamentQualifiedPanel"))
            {
                qualifiedShown = true;
                each->screen->Screenshot(Shot(QStringLiteral("qualified")));
            }
        // Whoever still has the tournament to show tells how far it is.
        for (auto& player : players)
            if (const auto state = StateOf(*player); state && state->active && state->tournament)
            {
                if (state->tournament->status == u"FINISHED")
                    finished = state->tournament->winnerUserId;
                break;
            }
    }
    ASSERT_FALSE(finished.isEmpty()) << "the tournament did not finish";

    // The winner holds the prize: 100 coins at sign-up, less the fee, and the prize.
    const auto winner = std::ranges::find_if(players, [&](const auto& p) { return p->user.id == finished; });
    ASSERT_NE(winner, players.end());
    ASSERT_TRUE(world.RunUntil([&] { return (*winner)->Session().Balance() == 145; }, 30))
        << (*winner)->Session().Balance();

    // A player with a window who did not win is out of the tournament, and back in the lobby.
    Player* out = salma.user.id == finished ? &karim : &salma;
    ASSERT_TRUE(world.RunUntil([&] { return out->InScene(u"MainMenuScene"); }, 120));
    EXPECT_TRUE(out->Session().LastRoomName().isEmpty());
    EXPECT_FALSE(UI::TournamentTableProgressUI::IsWinnerWaiting(out->Runtime()));
    out->screen->Screenshot(Shot(QStringLiteral("eliminated-lobby")));
}

// A player who leaves its preliminary for good hands its seat to a bot, which keeps it: the table turns
// every return away. The backend is not told of the leave, so the lobby still sees the match playing and
// sends the player there. Each return reloads the table scene, whose view would try again at once, and
// every join and leave makes the table's other clients answer, until the relay closes their links for
// flooding. After a few refusals the device stays in the lobby.
TEST_F(TournamentWorld, APlayerWhoLeftItsPreliminaryIsNotSentBackToItForEver)
{
    Player& nadia = AddPlayer(QStringLiteral("nadia"), true);
    nadia.Runtime().GetLog().SetFilter(Engine::LogLevel::Info);
    int joins = 0;
    nadia.Runtime().GetLog().AddSink([&joins](const Engine::LogLine& line) {
        if (line.text.startsWith(u"[NetworkSession] Starting. Mode=client"))
            ++joins;
    });
    auto& client = Backend::BackendClient::Ensure(nadia.Runtime());
    bool registered = false;
    client.StartRoutine(client.JoinTournament(
        nadia.Session().AccessToken(), [&](Backend::TournamentStateResponseDto) { registered = true; },
        [](QString error) { ADD_FAILURE() << error.toStdString(); }));
    ASSERT_TRUE(world.RunUntil([&] { return registered; }, 10));

    // House accounts fill the field; the lobby takes her to her preliminary, where the cards are dealt.
    const auto dealtToHer = [&] {
        const auto* table = OstrelTable::OstrelTableSession::Instance(nadia.Runtime());
        return nadia.InScene(u"GameTableScene") && table && table->State() && table->State()->localSeatIndex >= 0 &&
               table->GameState() && table->GameState()->isDealt;
    };
    ASSERT_TRUE(world.RunUntil(dealtToHer, 240));
    const QString preliminary = nadia.Session().LastRoomName();

    world.RunFor(3); // the overlay of her arrival gives way to the table
    ASSERT_TRUE(nadia.screen->Tap(u"UI_LeaveTableConfirmPanel"));
    world.RunFor(0.1);
    ASSERT_TRUE(nadia.screen->Tap(u"UI_LeaveTableYesButton"));
    ASSERT_TRUE(world.RunUntil([&] { return nadia.InScene(u"MainMenuScene"); }, 10));
    const int joinsBefore = joins;

    world.RunFor(120);
    const auto state = StateOf(nadia);
    ASSERT_TRUE(state && state->match);
    ASSERT_EQ(state->match->roomName, preliminary) << "the preliminary ended too soon to show anything";
    EXPECT_LE(joins - joinsBefore, OstrelTable::OstrelTableLauncher::RefusalsBeforeLeaving + 1);
    EXPECT_TRUE(nadia.InScene(u"MainMenuScene"));
    nadia.screen->Screenshot(Shot(QStringLiteral("left-preliminary-lobby")));
}

} // namespace
} // namespace Velkaro::Testing
