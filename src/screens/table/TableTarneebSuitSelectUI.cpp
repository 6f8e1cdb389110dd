/*
 * Shows the suit panel to the seat that must choose and passes the tapped suit to the session.
 * Both session events lead to Refresh, which binds what the scene offers, tests the state and sets
 * the panel and its buttons together. A tap changes nothing on screen by itself: the panel stays
 * until a later state fails the test.
 */
#include "screens/table/TableTarneebSuitSelectUI.h"

#include "screens/table/TableChoiceLookups.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Button.h"

namespace Velkaro::UI
{

using OstrelTable::GamePhase;
using OstrelTable::OstrelTableSession;
using OstrelTable::TarneebGameMode;
using OstrelTable::TarneebSuit;

namespace
{
struct SuitButtonName
{
    TarneebSuit suit;
    QStringView name;
};
// Bound in this order.
constexpr SuitButtonName SuitButtons[] = {
    {TarneebSuit::Hearts, u"BTN_TarneebSuit_Hearts"},
    {TarneebSuit::Diamonds, u"BTN_TarneebSuit_Diamonds"},
    {TarneebSuit::Clubs, u"BTN_TarneebSuit_Clubs"},
    {TarneebSuit::Spades, u"BTN_TarneebSuit_Spades"},
};
} // namespace

TableTarneebSuitSelectUI* TableTarneebSuitSelectUI::EnsureInScene(Engine::Runtime& runtime)
{
    return &TableChoiceLookups::EnsureView<TableTarneebSuitSelectUI>(runtime);
}

void TableTarneebSuitSelectUI::Awake()
{
    // Binding comes first, because Hide acts on the panel handle that it fills.
    BindDesignedUi();
    Hide();
}

void TableTarneebSuitSelectUI::Start()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
        return;
    _session = session;
    _sessionTaken = true;
    session->StateChanged.Add(this, &TableTarneebSuitSelectUI::OnStateChanged);
    session->GameStateChanged.Add(this, &TableTarneebSuitSelectUI::OnGameStateChanged);
    // Draws the state that is already there; the events bring only later ones.
    Refresh();
}

void TableTarneebSuitSelectUI::OnDestroy()
{
    // Handlers are removed only when Start got as far as adding them and the session still exists.
    if (OstrelTableSession* session = _session.Get(); session && _sessionTaken)
    {
        session->StateChanged.Remove(this, &TableTarneebSuitSelectUI::OnStateChanged);
        session->GameStateChanged.Remove(this, &TableTarneebSuitSelectUI::OnGameStateChanged);
    }
}

void TableTarneebSuitSelectUI::OnStateChanged(const Table::LocalTableState&)
{
    Refresh();
}

void TableTarneebSuitSelectUI::OnGameStateChanged(const OstrelTable::TarneebGameState&)
{
    Refresh();
}

// Neither the suit nor the turn is checked here; without a session the tap is dropped.
void TableTarneebSuitSelectUI::SubmitSuit(TarneebSuit suit)
{
    if (OstrelTableSession* session = _session.Get())
        session->RequestTarneebSuit(suit);
}

// Runs again at each refresh, so a panel or button that was not in the scene earlier is picked up
// later, while found ones are kept.
void TableTarneebSuitSelectUI::BindDesignedUi()
{
    Engine::Runtime& runtime = GetRuntime();
    if (!_panel)
        _panel = TableChoiceLookups::FindSceneObject(runtime, {PanelName});
    for (const SuitButtonName& each : SuitButtons)
    {
        // The slot goes by the suit's value, not by its place in SuitButtons: Hearts is bound
        // first but lands at index 2.
        Engine::Handle<Button>& slot = _suitButtons[int(each.suit)];
        if (!slot)
            if (Engine::Object* object = TableChoiceLookups::FindSceneObject(runtime, {each.name}))
                slot = object->GetComponent<Button>();
        const TarneebSuit suit = each.suit;
        TableChoiceLookups::Rebind(slot.Get(), this, int(suit), [this, suit] { SubmitSuit(suit); });
    }
}

void TableTarneebSuitSelectUI::Refresh()
{
    BindDesignedUi();
    const OstrelTableSession* session = _session.Get();
    const OstrelTable::TarneebGameState* game = session ? session->GameState() : nullptr;
    // The panel is part of the test, so everything after this block can rely on the states, the
    // Classic mode and the choosing phase.
    if (!session || !session->State() || !game || !_panel || game->gameMode != TarneebGameMode::Classic ||
        !game->IsPhase(GamePhase::TarneebSuitChoosing))
    {
        Hide();
        return;
    }
    const int localSeat = session->State()->localSeatIndex;
    // The test for a seat of 0 or more keeps a player without a seat from matching a bidder seat
    // that is negative too.
    const bool chooses =
        localSeat >= 0 && localSeat == game->classicBidderSeat && !session->IsLocalPlayerAutoControlled();
    TableChoiceLookups::SetActive(_panel.Get(), chooses);
    SetButtonsInteractable(chooses);
}

// Buttons that were not found are skipped, so a panel with fewer than four still works.
void TableTarneebSuitSelectUI::SetButtonsInteractable(bool interactable)
{
    for (const Engine::Handle<Button>& button : _suitButtons)
        if (button)
            button->SetInteractable(interactable);
}

void TableTarneebSuitSelectUI::Hide()
{
    TableChoiceLookups::SetActive(_panel.Get(), false);
}

} // namespace Velkaro::UI
