// The choices a player makes at the table, through real taps on a table that the world's backend plays:
// the bids of Tarneeb 41 and of Classic 61, the trump, the Trix contract, and the Trix board filling.

#include "rules/TrixRules.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableBiddingUI.h"
#include "screens/table/TableSceneBootstrap.h"
#include "screens/table/TableScreenFixture.h"
#include "screens/table/TableStandings.h"
#include "screens/table/TableTrixBoardUI.h"
#include "screens/table/TableTrixContractUI.h"
#include "ui/ArabicText.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Sound.h"
#include "ui/Text.h"

#include <bit>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::GamePhase;
using OstrelTable::TarneebCard;
using OstrelTable::TarneebGameMode;
using OstrelTable::TarneebGameState;
using OstrelTable::TarneebSuit;
using OstrelTable::TrixContract;
using UI::TableBiddingUI;
using UI::TableTrixBoardUI;
using UI::TableTrixContractUI;

// The search stops at the end of the first run, so "x12y3" gives 12 and neither 123 nor 3.
// Arabic-Indic digits do not count as digits here.
TEST(TableBidNumbers, AButtonsBidIsTheFirstRunOfDigitsOfItsCaptionOrName)
{
    struct Case
    {
        const char16_t* text;
        int number; // -1: none
    };
    for (const Case& c : {Case{u"10", 10}, Case{u"Bid_10_btn", 10}, Case{u"  7 ", 7}, Case{u"", -1}, Case{u"   ", -1},
                          Case{u"Pass", -1}, Case{u"١٠", -1}, Case{u"x12y3", 12}})
    {
        int number = -1;
        const bool found = TableBiddingUI::TryExtractNumber(QString::fromUtf16(c.text), number);
        // The number is compared when the call reports success. Otherwise -1 takes its place,
        // whatever the call left in the variable.
        EXPECT_EQ(found ? number : -1, c.number) << QString::fromUtf16(c.text).toStdString();
    }
}

// A deal of Tarneeb 41 in its bidding phase as a device mirrors it. Each seat has a count of 13
// but no cards to look at, which is what makes the automatic bid depend on the hand passed beside
// it.
TarneebGameState FortyOneBidding()
{
    TarneebGameState game;
    game.gameMode = TarneebGameMode::FortyOne;
    game.isDealt = true;
    game.gamePhase = GamePhase::Bidding;
    game.handCounts = {13, 13, 13, 13}; // the mirror of a published snapshot: counts, no cards
    return game;
}

TEST(TableAutoBid, TheBidForAPlayerWhoseTimeRanOutCountsTheHeartsOfTheHandShown)
{
    // Eight hearts make a bid of 5; the mirrored state alone, without cards, would always bid 2.
    std::vector<TarneebCard> hand;
    // Ranks 2 to 9 give eight hearts and ranks 2 to 6 give five clubs, a full hand of 13 that
    // agrees with the count in the mirrored state.
    for (int rank = 2; rank <= 9; ++rank)
        hand.push_back({TarneebSuit::Hearts, rank});
    for (int rank = 2; rank <= 6; ++rank)
        hand.push_back({TarneebSuit::Clubs, rank});
    const TarneebGameState game = FortyOneBidding();
    EXPECT_EQ(game.ChooseAutoBid(1), 2);
    EXPECT_EQ(TableBiddingUI::AutoBidFor(game, 1, hand), 5);
    // An empty hand adds nothing to the state, so the bid falls back to the 2 that the state gives
    // by itself.
    EXPECT_EQ(TableBiddingUI::AutoBidFor(game, 1, {}), 2);
}

TEST(TableKingdomName, NamesTheTrumpAndTheContractInArabic)
{
    struct Case
    {
        TarneebGameMode mode;
        GamePhase phase;
        int trump;
        TrixContract contract;
        const char16_t* word; // in reading order; empty: nothing shown
    };
    // Tarneeb 41 names hearts while the bidding still runs. Classic names its trump in the playing
    // phase alone: the rows for suit choosing and bidding have a suit set and still expect
    // nothing. The Trix rows take their word from the contract and expect none before one is
    // chosen.
    const Case cases[] = {
        {TarneebGameMode::FortyOne, GamePhase::Bidding, 0, TrixContract::None, u"كوبة"},
        {TarneebGameMode::Classic, GamePhase::Playing, int(TarneebSuit::Clubs), TrixContract::None, u"سبات"},
        {TarneebGameMode::Classic, GamePhase::Playing, int(TarneebSuit::Spades), TrixContract::None, u"بستون"},
        {TarneebGameMode::Classic, GamePhase::Playing, int(TarneebSuit::Diamonds), TrixContract::None, u"ديناري"},
        {TarneebGameMode::Classic, GamePhase::TarneebSuitChoosing, int(TarneebSuit::Clubs), TrixContract::None, u""},
        {TarneebGameMode::Classic, GamePhase::ClassicBidding, int(TarneebSuit::Hearts), TrixContract::None, u""},
        {TarneebGameMode::Trix, GamePhase::Playing, 0, TrixContract::SheikhKoba, u"ختيار"},
        {TarneebGameMode::TrixComplex, GamePhase::Playing, 0, TrixContract::Complex, u"كومبلكس"},
        {TarneebGameMode::Trix, GamePhase::TrixChoosing, 0, TrixContract::None, u""},
    };
    for (const Case& c : cases)
    {
        TarneebGameState game;
        game.gameMode = c.mode;
        game.isDealt = true;
        game.gamePhase = c.phase;
        game.selectedTrumpSuit = c.trump;
        game.trixCurrentContract = c.contract;
        // The name is compared as it is laid out for the screen. Right-to-left marks (U+200F) are
        // invisible and are removed first, so that the letters alone decide; a text of nothing but
        // marks would count as empty.
        QString shown = UI::ArabicTextLayout::Prepare(TableTrixContractUI::KingdomNameOf(&game));
        EXPECT_EQ(shown.remove(QChar(0x200F)), QString::fromUtf16(c.word)) << int(c.mode) << " " << c.trump;
    }
    EXPECT_TRUE(TableTrixContractUI::KingdomNameOf(nullptr).isEmpty());
}

// The program's installers with those of the table's way in and out, and these views.
std::span<const Engine::Installer> ChoiceInstallers()
{
    // The list is built on the first call and kept for the whole run. The returned span points
    // into this static vector, so it stays valid as long as nobody changes the vector afterwards.
    static const std::vector<Engine::Installer> installers = [] {
        std::vector<Engine::Installer> all(App::ProgramInstallers().begin(), App::ProgramInstallers().end());
        // This entry has to stay the last one: InstallersWithoutDesignedChoicePanels inserts its
        // own step directly before the end of the list and counts on finding the bootstrap there.
        all.push_back({Engine::LoadPoint::AfterSceneLoad, "TableSceneBootstrap.InstallForCurrentScene",
                       &UI::TableSceneBootstrap::InstallForCurrentScene});
        return all;
    }();
    return installers;
}

// The table scene without the designed bid and contract panels: they are taken away as it loads, before
// the table's views are made on its first frame, so that the views build their panels at run time.
void StripDesignedChoicePanels(Engine::Runtime& runtime)
{
    // The address of this static is the handler's identity. It is the same on every call, which
    // the address of an ordinary local variable would not be.
    static const int handler = 0;
    runtime.OnEverySceneLoad(Engine::HandlerId(&handler), [](Engine::Scene& scene) {
        if (scene.Name() != u"GameTableScene")
            return;
        // The runtime comes from the scene that loaded, so the handler captures nothing and holds
        // no reference that could outlive the installer's call.
        Engine::Runtime& device = scene.GetRuntime();
        // Names that the scene does not have are passed over. After this, a lookup such as the one
        // for "Tarnib N" finds nothing, and the tests of the runtime panels rest on that.
        for (const char16_t* name :
             {u"Tarnib N", u"Tarnib N 61", u"BTN_TarneebBid_Pass", u"banaltrix", u"banaltrix comblix", u"witngtrix"})
            if (Engine::Object* object = device.Find(QStringView(name), Engine::NameRule::Exact))
                device.Destroy(*object);
    });
}

std::span<const Engine::Installer> InstallersWithoutDesignedChoicePanels()
{
    static const std::vector<Engine::Installer> installers = [] {
        std::vector<Engine::Installer> all(ChoiceInstallers().begin(), ChoiceInstallers().end());
        // Inserting at end() - 1 turns [..., bootstrap] into [..., strip, bootstrap]. Appending
        // would put the stripping after the bootstrap that brings in the table's views.
        all.insert(all.end() - 1,
                   {Engine::LoadPoint::AfterSceneLoad, "StripDesignedChoicePanels", &StripDesignedChoicePanels});
        return all;
    }();
    return installers;
}

// The folder is made on demand, and mkpath also succeeds when it already exists, so each shot can
// ask for its path without any setup.
QString ChoiceShotPath(const QString& name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quenzal-screens/table8"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

// Each test calls OpenAndSit first, since the helpers below read the session, window and driver it
// sets up. Taps go through the screen driver, Game() reads what the device holds, and ServerGame()
// reads the table server's side, so a test can follow a choice from the button to the referee.
class TableChoicesAtTable : public TableScreenTest
{
protected:
    // Brings a new player from the main menu to a dealt table. It returns void because the ASSERT
    // macros need that, and the installers are a parameter so that a test can start without the
    // designed panels.
    void OpenAndSit(TarneebGameMode mode, const QString& displayName,
                    std::span<const Engine::Installer> installers = ChoiceInstallers())
    {
        device = &world.AddBackendDevice(false);
        window = std::make_unique<UI::DeviceWindow>(Runtime());
        screen = std::make_unique<ScreenDriver>(*device, *window);
        window->Window().show();
        Runtime().Start(installers, QStringLiteral("MainMenuScene"));
        // The account name is built from the mode's number, while the Arabic display name is what
        // the table's panels are later expected to show.
        user = SignUp(Runtime(), QStringLiteral("player%1").arg(int(mode)), displayName);
        OstrelTable::OstrelTableLauncher::EnsureLauncher(Runtime()).StartOstrelTable(mode);
        // The hand comes first and the waiting room closes after it. Both waits are needed,
        // because a test that went on after the first could still find the waiting room over the
        // table.
        ASSERT_TRUE(world.RunUntil([&] { return Session().GetLocalHandCards().size() == 13; }, 60));
        ASSERT_TRUE(world.RunUntil([&] { return !IsShown(u"UI_FreeTableWaitingPanel"); }, 2));
        // The room can be asked for once the player sits in it. A table server must exist for it,
        // because the tests compare the device's state with the server's.
        table = LastRoom(Runtime());
        ASSERT_NE(world.BackendTableServer(table), nullptr);
    }
    int LocalSeat() { return Session().State() ? Session().State()->localSeatIndex : -1; }
    const TarneebGameState* Game() { return Session().GameState(); }
    // The server's state of the same deal. A bid or contract found here has left the device, which
    // a look at Game() alone could not show.
    const TarneebGameState* ServerGame() { return ServerSession().GameState(); }
    UI::Button* ButtonOf(const QString& name)
    {
        Engine::Object* object = Runtime().Find(name, Engine::NameRule::Exact);
        return object ? object->GetComponent<UI::Button>() : nullptr;
    }
    // A button counts as usable when it exists, is active together with its parents, and is
    // interactable. False therefore covers greyed, hidden and absent buttons alike.
    bool Usable(const QString& name)
    {
        UI::Button* button = ButtonOf(name);
        return button && button->GetObject().ActiveInHierarchy() && button->IsInteractable();
    }
    void Shot(const QString& name) { screen->Screenshot(ChoiceShotPath(name)); }
    // The text of the named object, below the named panel when one is given (other panels have their
    // own "Title").
    QString TextOf(QStringView name, QStringView panel = {})
    {
        Engine::Object* root = panel.isEmpty() ? nullptr : Runtime().Find(panel, Engine::NameRule::Exact);
        // The search below a panel matters for names that several panels share. Without a panel,
        // or when the named one is not found, the whole runtime is searched.
        const Engine::Object* object =
            root ? UI::FindUnder(*root, name) : Runtime().Find(name, Engine::NameRule::Exact);
        const UI::Text* text = object ? object->GetComponent<UI::Text>() : nullptr;
        return text ? text->Value() : QString();
    }

    // Plays on until the player is king and sees the choice panel. Until then the waiting panel must name
    // whoever is king. A player who lets the time run out is played by the referee and offered no
    // choice, so they come back to the table whenever asked.
    bool PlayUntilLocalKingChooses(QStringView choicePanel)
    {
        // The form for the designed panels: being shown is enough to know that the choice is open,
        // since other players get a separate waiting panel. The runtime panel needs the general
        // form below.
        return PlayUntilLocalKingChooses(
            [&] { return IsShown(choicePanel); },
            [&](const TarneebGameState& game) { ExpectDesignedWaiting(game, choicePanel); });
    }
    void ExpectDesignedWaiting(const TarneebGameState& game, QStringView choicePanel)
    {
        EXPECT_TRUE(IsShown(u"witngtrix"));
        EXPECT_FALSE(IsShown(choicePanel));
        const Engine::Object* name = Runtime().Find(u"TXT_TrixWaitingPlayerName", Engine::NameRule::Exact);
        for (const Table::TableSeatState& seat : Session().State()->seats)
        {
            // Just the king's seat is held to the label. With seat 2 as king, seats 0, 1 and 3
            // pass at once and seat 2 passes if the label contains its display name. A table
            // without the label passes too.
            const bool named = !name || seat.seatIndex != game.trixKingSeat ||
                               name->GetComponent<UI::Text>()->Value().contains(seat.displayName);
            EXPECT_TRUE(named) << seat.seatIndex;
        }
    }
    // Steps the world until the local seat is king, the phase is the contract choice and
    // choiceShown agrees. While another seat chooses, whileAnotherChooses runs once per step, so
    // it must bear being called many times for the same choice.
    bool PlayUntilLocalKingChooses(const std::function<bool()>& choiceShown,
                                   const std::function<void(const TarneebGameState&)>& whileAnotherChooses)
    {
        const int local = LocalSeat();
        // The order of the tests matters: the game may be null, and choiceShown is asked last,
        // when the state already says that the local seat is choosing.
        const auto kingChooses = [&] {
            const TarneebGameState* game = Game();
            return game && game->IsPhase(GamePhase::TrixChoosing) && game->trixKingSeat == local && choiceShown();
        };
        // The limit is 12000 steps of 0.5, or 6000 of world time, so a table that never makes the
        // player king ends the loop instead of hanging the test.
        for (int step = 0; step < 12000 && !kingChooses(); ++step)
        {
            // This comes before the game is read, because a seat that the referee plays would be
            // passed over when its turn as king comes.
            if (IsShown(u"UI_ReturnToTableButton"))
                screen->Tap(u"UI_ReturnToTableButton");
            // The pointer is fetched again in each step and not kept across RunFor, as the
            // session's state can change while the world runs.
            const TarneebGameState* game = Game();
            if (game && game->IsPhase(GamePhase::TrixChoosing) && game->trixKingSeat != local)
                whileAnotherChooses(*game);
            world.RunFor(0.5);
        }
        // The loop also ends when its steps run out, so the condition is asked once more to tell
        // success from running out of time.
        return kingChooses();
    }
};

TEST_F(TableChoicesAtTable, InTarneeb41ThePlayerBidsOnceAndEveryBidButtonThenGreys)
{
    OpenAndSit(TarneebGameMode::FortyOne, QStringLiteral("عبد الرحمن بن سلطان الهاشمي"));
    // The phase alone is not enough to tap: the view must also have made the button for 4 usable.
    ASSERT_TRUE(world.RunUntil(
        [&] { return Game() && Game()->IsPhase(GamePhase::Bidding) && Usable("BTN_TarneebBid41_4"); }, 30));
    EXPECT_TRUE(IsShown(u"Tarnib N"));
    EXPECT_FALSE(IsShown(u"Tarnib N 61"));
    Shot(QStringLiteral("bid-41"));
    const int local = LocalSeat();
    ASSERT_TRUE(screen->Tap(u"BTN_TarneebBid41_4"));
    // The other seats may finish the bidding right after this bid, and the deal may then have
    // moved on before the bid is seen. Either outcome ends the wait.
    ASSERT_TRUE(world.RunUntil([&] { return Game()->GetBid(local) == 4 || !Game()->IsPhase(GamePhase::Bidding); }, 2));
    // Greyed buttons can be checked only while the bidding lasts, so the loop is left out when the
    // phase has already changed.
    if (Game()->IsPhase(GamePhase::Bidding))
    {
        for (int bid = 2; bid <= 13; ++bid)
            EXPECT_FALSE(Usable(QStringLiteral("BTN_TarneebBid41_%1").arg(bid))) << bid;
    }
    // The bid reached the referee: it is on the table server's record of the deal, or the deal has moved on.
    EXPECT_TRUE(ServerGame()->GetBid(local) == 4 || !ServerGame()->IsPhase(GamePhase::Bidding));
}

TEST_F(TableChoicesAtTable, InClassic61ThePlayerOutbidsOnlyTheHighestBidThenNamesTheTrump)
{
    OpenAndSit(TarneebGameMode::Classic, QStringLiteral("نور الهدى"));
    const int local = LocalSeat();
    // The condition does two jobs: it waits for the local turn, and each time it finds another
    // seat's turn it checks that passing and the highest bid are closed to the player. EXPECT is
    // used because ASSERT cannot stand in a lambda that returns a value.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // Another seat's turn offers the player nothing.
            if (Game() && Game()->IsPhase(GamePhase::ClassicBidding) && Game()->currentTurnSeat != local)
            {
                EXPECT_FALSE(Usable("BTN_TarneebBid_Pass"));
                EXPECT_FALSE(Usable("BTN_TarneebBid61_13"));
            }
            return Game() && Game()->IsPhase(GamePhase::ClassicBidding) && Game()->currentTurnSeat == local &&
                   Usable("BTN_TarneebBid_Pass");
        },
        60));
    EXPECT_TRUE(IsShown(u"Tarnib N 61"));
    // Read before the tap, while it is still the local turn. If the highest bid is 8, the buttons
    // 7 and 8 must be greyed and 9 to 13 usable; if it is below 7, all seven are usable.
    const int highest = Game()->classicHighestBid;
    for (int bid = 7; bid <= 13; ++bid)
        EXPECT_EQ(Usable(QStringLiteral("BTN_TarneebBid61_%1").arg(bid)), bid > highest) << bid;
    Shot(QStringLiteral("bid-61"));
    ASSERT_TRUE(screen->Tap(u"BTN_TarneebBid61_13"));

    // Nobody beats 13: the player names the trump.
    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"PNL_TarneebSuitSelect"); }, 5));
    // The bid of 13 has won, so this seat and no other may name the trump.
    EXPECT_EQ(Game()->classicBidderSeat, local);
    EXPECT_FALSE(IsShown(u"Tarnib N 61"));
    Shot(QStringLiteral("trump-choice"));
    ASSERT_TRUE(screen->Tap(u"BTN_TarneebSuit_Spades"));
    ASSERT_TRUE(world.RunUntil([&] { return Game()->IsPhase(GamePhase::Playing); }, 3));
    // The game state keeps the trump as a plain number, hence the cast. It is read from the server
    // to prove that the tap on the suit arrived there.
    EXPECT_EQ(ServerGame()->selectedTrumpSuit, int(TarneebSuit::Spades));
    EXPECT_FALSE(IsShown(u"PNL_TarneebSuitSelect"));
}

TEST_F(TableChoicesAtTable, InTrixComplexTheKingChoosesTrixAndTheBoardFillsAsCardsAreLaid)
{
    OpenAndSit(TarneebGameMode::TrixComplex, QStringLiteral("سلمان"));
    ASSERT_TRUE(PlayUntilLocalKingChooses(u"banaltrix comblix"));
    // The king sees the choice and not the panel that tells the others to wait.
    EXPECT_FALSE(IsShown(u"witngtrix"));
    Shot(QStringLiteral("trix-contract"));
    ASSERT_TRUE(screen->Tap(u"Trix"));
    ASSERT_TRUE(world.RunUntil([&] { return Game()->IsTrixBoardContract(); }, 3));
    EXPECT_TRUE(IsShown(u"Panel_TrixPlaySlots"));

    // Every card laid shows in its row, at its rank's place.
    const auto shownCards = [&] {
        // Each child of a row is a card, and its active flag adds 0 or 1. Cards that are hidden in
        // the row are not counted, and a row that is not found adds nothing.
        int shown = 0;
        for (const QStringView row : TableTrixBoardUI::RowNames)
            if (const Engine::Object* object = Runtime().Find(row, Engine::NameRule::Exact))
                for (const auto& card : object->Children())
                    shown += card->ActiveSelf();
        return shown;
    };
    // Each suit has a mask with one bit per rank laid. A suit with its 10, jack and queen on the
    // board adds 3, and the sum over the four suits is what the view must show. std::popcount
    // takes unsigned types, hence the cast.
    const auto laid = [&] {
        int count = 0;
        for (int suit = 0; suit < 4; ++suit)
            count += std::popcount(unsigned(Game()->GetTrixBoardMask(TarneebSuit(suit))));
        return count;
    };
    // The contract is part of the condition so that the count is taken while the Trix board is in
    // play. The short run that follows lets the view draw the last card before the two counts are
    // compared.
    ASSERT_TRUE(world.RunUntil([&] { return Game()->IsTrixBoardContract() && laid() >= 10; }, 300));
    world.RunFor(0.05);
    EXPECT_EQ(shownCards(), laid());
    const Engine::Object* jack = Runtime().Find(u"TrixBoard_Hearts_11", Engine::NameRule::Exact);
    ASSERT_NE(jack, nullptr);
    // The jack rests at the zero offset of its place. The cast is needed because RectTransform::Of
    // takes a mutable object, while the lookup here is kept const.
    EXPECT_EQ(UI::RectTransform::Of(const_cast<Engine::Object&>(*jack)).AnchoredPosition(), QPointF(0, 0));
    Shot(QStringLiteral("trix-board"));

    // A card of the local hand that is not on the board: the preview shows it at once, and when the hand
    // takes it back (the referee refused it) it leaves the board again.
    TableTrixBoardUI* board = TableTrixBoardUI::Active(Runtime());
    ASSERT_NE(board, nullptr);
    // The loop keeps the last card of the hand whose rank bit is not set in its suit's mask. It
    // stays at -1 if every card is already on the board, and the assertion below then stops the
    // test.
    int cardId = -1;
    for (const TarneebCard& card : Session().GetLocalHandCards())
        if (!(Game()->GetTrixBoardMask(card.Suit) & TarneebGameState::TrixRankBit(card.NormalizedRank())))
            cardId = card.Id();
    ASSERT_GE(cardId, 0);
    const TarneebCard card = TarneebCard::FromId(cardId);
    // The name is made of the suit and the normalized rank, in the same form as
    // "TrixBoard_Hearts_11" for the jack of hearts.
    const QString cardName = QStringLiteral("TrixBoard_%1_%2")
                                 .arg(QString::fromLatin1(OstrelTable::SuitName(card.Suit).data()))
                                 .arg(card.NormalizedRank());
    // Looked up anew on each use, because the card's object is not known to exist until the
    // preview has been asked for.
    const auto cardObject = [&] { return Runtime().Find(cardName, Engine::NameRule::Exact); };
    const QPointF fromHand(0, -900);
    TableTrixBoardUI::PreviewLocalCard(Runtime(), cardId, fromHand);
    ASSERT_NE(cardObject(), nullptr);
    EXPECT_TRUE(cardObject()->ActiveSelf());
    // Taking the card back hides its object and does not destroy it, so the lookup in the next
    // line still finds it.
    TableTrixBoardUI::WithdrawLocalCard(Runtime(), cardId);
    EXPECT_FALSE(cardObject()->ActiveSelf());

    // A flight that the board's closing stops leaves its card in its place for the next Trix contract.
    TableTrixBoardUI::PreviewLocalCard(Runtime(), cardId, fromHand);
    // This reference is used again after the board has closed and so relies on the card's object
    // living on while it is hidden.
    UI::RectTransform& flying = UI::RectTransform::Of(*cardObject());
    // No world time has passed since the preview, so the card is still on its way from the hand
    // and not yet at its resting place.
    EXPECT_NE(flying.AnchoredPosition(), board->RestingOffset(card.NormalizedRank()));
    // A null game closes the board. The card must be both hidden and moved to its resting place,
    // or it would show up in mid-flight when the board opens again.
    board->ApplyGameState(nullptr);
    EXPECT_FALSE(cardObject()->ActiveSelf());
    EXPECT_EQ(flying.AnchoredPosition(), board->RestingOffset(card.NormalizedRank()));
    board->ApplyGameState(Game());
    EXPECT_TRUE(IsShown(u"Panel_TrixPlaySlots"));

    // After a table reset the next state comes without a game state, and the board closes.
    Session().ResetForFreshTable();
    // The event is raised by hand with an empty state, so the view has to react to the missing
    // game and not to a change in a running one.
    Session().StateChanged(Table::LocalTableState{});
    EXPECT_FALSE(IsShown(u"Panel_TrixPlaySlots"));
    EXPECT_FALSE(Runtime().Find(u"TrixBoard_Hearts_11", Engine::NameRule::Exact)->ActiveSelf());
}

TEST_F(TableChoicesAtTable, InTrixTheKingSeesTheContractsAlreadyPlayedGreyedAndChoosesAnother)
{
    OpenAndSit(TarneebGameMode::Trix, QStringLiteral("محمد بن عبد الله الطويل"));
    const int local = LocalSeat();
    struct Choice
    {
        const char16_t* button;
        TrixContract contract;
    };
    // The pairs link each button of the designed panel to the contract it must send. The order
    // also decides which one is picked, since the first open entry is taken.
    const Choice choices[] = {{u"King", TrixContract::SheikhKoba},
                              {u"Queen", TrixContract::Banat},
                              {u"Diamond", TrixContract::Dinari},
                              {u"Lootosh", TrixContract::Lootosh},
                              {u"Trix", TrixContract::Trix}};
    // The king chooses twice, so that the second time one contract is greyed.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(PlayUntilLocalKingChooses(u"banaltrix"))
            << "round " << round << " phase " << int(Game()->gamePhase) << " king " << Game()->trixKingSeat << " local "
            << local << " auto " << Session().IsLocalPlayerAutoControlled();
        EXPECT_FALSE(IsShown(u"banaltrix comblix"));
        // Read again in each round, because the contract chosen in the first one has been added to
        // the player's completed ones by the second.
        const int completed = Game()->GetTrixCompletedMask(local);
        const Choice* open = nullptr;
        for (const Choice& choice : choices)
        {
            // The expected state comes from the rules and the player's completed contracts, not
            // from a fixed list, so it also holds if the referee chose for this seat in between.
            const bool available =
                OstrelTable::TrixRules::IsContractAvailable(TarneebGameMode::Trix, completed, choice.contract);
            EXPECT_EQ(Usable(QString::fromUtf16(choice.button)), available) << round;
            // Takes the first open contract other than Trix. With nothing completed, round 0 picks
            // King; with just that one completed, round 1 finds King greyed and picks Queen.
            if (available && !open && choice.contract != TrixContract::Trix)
                open = &choice;
        }
        ASSERT_NE(open, nullptr);
        if (round == 1)
            Shot(QStringLiteral("trix-contract-full"));
        ASSERT_TRUE(screen->Tap(QString::fromUtf16(open->button)));
        ASSERT_TRUE(world.RunUntil([&] { return !Game()->IsPhase(GamePhase::TrixChoosing); }, 3));
        // The phase has changed on the device, and the contract is now compared on the server,
        // which shows that the right button was tied to the right contract.
        EXPECT_EQ(ServerGame()->trixCurrentContract, open->contract);
        EXPECT_FALSE(IsShown(u"banaltrix"));
    }
}

// Without the designed bid panels the view builds its English panel: the game's line, each seat's bid,
// and the bids 7 to 13, which a tap sends like any other.
TEST_F(TableChoicesAtTable, WithoutTheDesignedBidPanelsThePlayerBidsOnTheRuntimePanel)
{
    OpenAndSit(TarneebGameMode::FortyOne, QStringLiteral("فاطمة الزهراء"), InstallersWithoutDesignedChoicePanels());
    EXPECT_EQ(Runtime().Find(u"Tarnib N", Engine::NameRule::Exact), nullptr);
    // The runtime panel's bids start at 7, so its first button stands for the panel being ready.
    // The designed panel of the same game starts at 2.
    ASSERT_TRUE(world.RunUntil(
        [&] { return Game() && Game()->IsPhase(GamePhase::Bidding) && Usable(QStringLiteral("BidButton_7")); }, 30));
    const QStringView panel = TableBiddingUI::RuntimePanelName;
    EXPECT_TRUE(IsShown(panel));
    const int local = LocalSeat();
    EXPECT_EQ(TextOf(u"Title", panel), u"Choose Your Bid");
    // The total between these two ends depends on which seats have bid by now, so the start and
    // the end of the line are checked separately.
    EXPECT_TRUE(TextOf(u"Status", panel).startsWith(u"Trump: Hearts   Total: "))
        << TextOf(u"Status", panel).toStdString();
    EXPECT_TRUE(TextOf(u"Status", panel).endsWith(u" / Min 11"));
    EXPECT_TRUE(TextOf(QStringLiteral("SeatBid_%1").arg(local), panel).contains(QStringLiteral("فاطمة الزهراء")));
    // The dots stand for a seat that has not bid yet. After the tap the same line must end in the
    // bid itself, ": 8".
    EXPECT_TRUE(TextOf(QStringLiteral("SeatBid_%1").arg(local), panel).endsWith(u": ..."));
    for (int bid = 7; bid <= 13; ++bid)
        EXPECT_TRUE(Usable(QStringLiteral("BidButton_%1").arg(bid))) << bid;
    Shot(QStringLiteral("bid-41-runtime"));

    ASSERT_TRUE(screen->Tap(u"BidButton_8"));
    ASSERT_TRUE(world.RunUntil([&] { return Game()->GetBid(local) == 8 || !Game()->IsPhase(GamePhase::Bidding); }, 2));
    EXPECT_TRUE(ServerGame()->GetBid(local) == 8 || !ServerGame()->IsPhase(GamePhase::Bidding));
    // As on the designed panel, the seat's line and the greyed buttons can be checked only if the
    // others have not ended the bidding in the meantime.
    if (Game()->IsPhase(GamePhase::Bidding))
    {
        EXPECT_TRUE(TextOf(QStringLiteral("SeatBid_%1").arg(local), panel).endsWith(u": 8"));
        for (int bid = 7; bid <= 13; ++bid)
            EXPECT_FALSE(Usable(QStringLiteral("BidButton_%1").arg(bid))) << bid;
    }
    // Play goes on without the panel.
    ASSERT_TRUE(world.RunUntil([&] { return !Game()->IsPhase(GamePhase::Bidding); }, 30));
    EXPECT_FALSE(IsShown(TableBiddingUI::RuntimePanelName));
}

// Without the designed contract panels the view builds its English panel, the same for everyone: the
// others read who chooses and can tap nothing; the king taps one of the contracts that Trix complex
// still offers, the four of plain Trix greyed.
TEST_F(TableChoicesAtTable, WithoutTheDesignedContractPanelsTheKingChoosesOnTheRuntimePanel)
{
    OpenAndSit(TarneebGameMode::TrixComplex, QStringLiteral("ياسمين"), InstallersWithoutDesignedChoicePanels());
    const QStringView panel = TableTrixContractUI::RuntimePanelName;
    const QString runtimePanel = panel.toString();
    // The order must follow the values of TrixContract from 1 upwards, because the loop over the
    // buttons turns an index into a contract by adding 1: index 3 becomes contract 4 and must be
    // SheikhKoba.
    const char16_t* buttons[] = {u"TrixContract_Lootosh",    u"TrixContract_Dinari", u"TrixContract_Banat",
                                 u"TrixContract_SheikhKoba", u"TrixContract_Trix",   u"TrixContract_Complex"};
    // Both waits of this test share this flag through expectWaiting: it limits the screenshot to
    // the first sighting and later ends the search for another king's choice.
    bool sawWaiting = false;
    const auto expectWaiting = [&](const TarneebGameState& game) {
        // The phase can change before the panel has been drawn. Such a moment is passed over and
        // does not count as having seen the panel.
        if (!IsShown(runtimePanel))
            return;
        if (!sawWaiting)
            Shot(QStringLiteral("trix-contract-runtime-waiting"));
        sawWaiting = true;
        EXPECT_EQ(TextOf(u"Title", panel), u"Waiting for Kingdom");
        const QString king = UI::TableStandings::SeatName(Session().State(), game.trixKingSeat);
        EXPECT_TRUE(TextOf(u"Status", panel).contains(u"Waiting for ") && TextOf(u"Status", panel).contains(king))
            << TextOf(u"Status", panel).toStdString();
        for (const char16_t* button : buttons)
            EXPECT_FALSE(Usable(QString::fromUtf16(button)));
    };
    // The panel looks alike for everyone, so its being shown does not prove that the choice is
    // open. The title tells the king's view from the waiting one.
    ASSERT_TRUE(PlayUntilLocalKingChooses(
        [&] { return IsShown(runtimePanel) && TextOf(u"Title", panel) == u"Choose Kingdom"; }, expectWaiting));
    EXPECT_EQ(TextOf(u"Status", panel), u"Choose one contract. Auto pick after 20 seconds.");
    const int completed = Game()->GetTrixCompletedMask(LocalSeat());
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(Usable(QString::fromUtf16(buttons[index])),
                  OstrelTable::TrixRules::IsContractAvailable(TarneebGameMode::TrixComplex, completed,
                                                              TrixContract(index + 1)))
            << index;
    const Engine::Object* caption = Runtime().Find(u"TrixContract_SheikhKoba", Engine::NameRule::Exact);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponentInChildren<UI::Text>(true)->Value(), u"King of Hearts");
    Shot(QStringLiteral("trix-contract-runtime"));

    // Complex is taken while it is still open. Once it has been completed, Trix is the other
    // contract that this mode offers, so one of the two buttons can be tapped.
    const TrixContract chosen =
        Usable(QStringLiteral("TrixContract_Complex")) ? TrixContract::Complex : TrixContract::Trix;
    ASSERT_TRUE(screen->Tap(chosen == TrixContract::Complex ? u"TrixContract_Complex" : u"TrixContract_Trix"));
    ASSERT_TRUE(world.RunUntil([&] { return !Game()->IsPhase(GamePhase::TrixChoosing); }, 3));
    EXPECT_EQ(ServerGame()->trixCurrentContract, chosen);
    EXPECT_FALSE(IsShown(runtimePanel));

    // The player was the first king: the next king's choice shows the others who chooses.
    const int local = LocalSeat();
    // If another king was already seen before the player's own choice, the flag is set and the
    // wait ends at once. Otherwise the player's contract has to be played out first, hence the
    // long limit.
    const bool another = world.RunUntil(
        [&] {
            const TarneebGameState* game = Game();
            if (game && game->IsPhase(GamePhase::TrixChoosing) && game->trixKingSeat != local)
                expectWaiting(*game);
            return sawWaiting;
        },
        3000);
    EXPECT_TRUE(another);
}

// The coins sit in the bar along the top: no panel of the game's choices covers them, whichever shows.
TEST_F(TableChoicesAtTable, TheWalletLiesClearOfEveryChoicePanel)
{
    OpenAndSit(TarneebGameMode::Trix, QStringLiteral("ريم"));
    // Maps the node's own rectangle into scene coordinates, so that items with different parents
    // can be compared. A missing object or node gives an empty rectangle.
    const auto sceneRect = [&](QStringView name) {
        Engine::Object* object = Runtime().Find(name, Engine::NameRule::Exact);
        UI::Node* node = object ? UI::RectTransform::Of(*object).GetNode() : nullptr;
        return node ? node->mapRectToScene(QRectF(0, 0, node->width(), node->height())) : QRectF();
    };
    const QRectF wallet = sceneRect(u"coins");
    // An empty rectangle intersects nothing, so without this check and the one on each panel a
    // wrong name would make the test pass.
    ASSERT_FALSE(wallet.isEmpty());
    for (const QStringView panel : {u"banaltrix", u"banaltrix comblix", u"witngtrix", u"Tarnib N", u"Tarnib N 61",
                                    u"PNL_TarneebSuitSelect", u"PNL_TableHud"})
    {
        const QRectF rect = sceneRect(panel);
        ASSERT_FALSE(rect.isEmpty()) << panel.toString().toStdString();
        // The bar that holds the coins is in the list on purpose as the one that must overlap
        // them, which shows that the rectangles are measured in the same space.
        EXPECT_EQ(rect.intersects(wallet), panel == u"PNL_TableHud") << panel.toString().toStdString();
    }
    // Inside the bar, clear of the contract's name and the way out.
    for (const QStringView part : {u"Name of the Kingdom", u"UI_LeaveTableConfirmPanel"})
        EXPECT_FALSE(sceneRect(part).intersects(wallet)) << part.toString().toStdString();
}

} // namespace
} // namespace Velkaro::Testing
