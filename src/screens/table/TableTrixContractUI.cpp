/*
 * Lets the king, the seat that picks the next Trix contract, choose one while everyone else sees
 * whom they are waiting for, and names the contract or trump suit in play. Every session event
 * leads to Refresh, which binds the scene's designed parts again, reads the published state and
 * decides which panels show. Designed panels are used when the scene has them; otherwise BuildUi
 * makes a plain runtime panel in Awake. A button press only sends a request to the session, so the
 * view changes when the session next reports a change.
 */
#include "screens/table/TableTrixContractUI.h"

#include "rules/TrixRules.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableChoiceLookups.h"
#include "table/session/OstrelTableSession.h"
#include "ui/ArabicText.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace Velkaro::UI
{

using OstrelTable::GamePhase;
using OstrelTable::OstrelTableSession;
using OstrelTable::TarneebGameMode;
using OstrelTable::TarneebGameState;
using OstrelTable::TarneebSuit;
using OstrelTable::TrixContract;
using OstrelTable::TrixRules;

namespace
{
// The names of the designed parts, each list compared trimmed and ignoring case.
constexpr QStringView ChoicePanelName = u"banaltrix";
// These must match the scene's object names letter for letter, apart from case and outer spaces.
// Without the waiting panel the view uses the runtime panel, even if a designed choice panel
// exists.
constexpr QStringView WaitingPanelName = u"witngtrix";
constexpr QStringView KingdomNamePanelName = u"Name of the Kingdom";

// The runtime panel's buttons, in three rows of two, each named "TrixContract_" and its contract.
struct RuntimeButton
{
    TrixContract contract;
    QStringView name;
};
// The position here is also the index into _contractButtons: BuildUi stores by it and
// FillRuntimePanel reads by it, so both must walk this same table.
constexpr RuntimeButton RuntimeButtons[] = {
    {TrixContract::Lootosh, u"TrixContract_Lootosh"}, {TrixContract::Dinari, u"TrixContract_Dinari"},
    {TrixContract::Banat, u"TrixContract_Banat"},     {TrixContract::SheikhKoba, u"TrixContract_SheikhKoba"},
    {TrixContract::Trix, u"TrixContract_Trix"},       {TrixContract::Complex, u"TrixContract_Complex"},
};
} // namespace

TableTrixContractUI* TableTrixContractUI::EnsureInScene(Engine::Runtime& runtime)
{
    return &TableChoiceLookups::EnsureView<TableTrixContractUI>(runtime);
}

// The letters are stored already shaped and last letter first, ready for a label that draws them
// as they stand. A number that is no suit gives an empty text, which makes UpdateKingdomNameText
// hide the name panel.
QString TableTrixContractUI::GetArabicReversedTarneebSuitName(int suit)
{
    switch (suit)
    {
    case int(TarneebSuit::Clubs): return QString::fromUtf16(u"ﺕﺎﺒﺳ");
    case int(TarneebSuit::Diamonds): return QString::fromUtf16(u"ﻱﺭﺎﻨﻳﺩ");
    case int(TarneebSuit::Hearts): return QString::fromUtf16(u"ﺔﺑﻮﻛ");
    case int(TarneebSuit::Spades): return QString::fromUtf16(u"ﻥﻮﺘﺴﺑ");
    }
    return {};
}

// Stored in the same display order as the suit names. None gives an empty text, so no name shows
// until a contract is chosen. There is no default case, which lets a compiler warn when a new
// contract has no name here.
QString TableTrixContractUI::GetArabicReversedKingdomName(TrixContract contract)
{
    switch (contract)
    {
    case TrixContract::Lootosh: return QString::fromUtf16(u"ﺵﻮﻄﻠﻟ");
    case TrixContract::Dinari: return QString::fromUtf16(u"ﻱﺭﺎﻨﻳﺩ");
    case TrixContract::Banat: return QString::fromUtf16(u"ﺕﺎﻨﺑ");
    case TrixContract::SheikhKoba: return QString::fromUtf16(u"ﺭﺎﻴﺘﺧ");
    case TrixContract::Trix: return QString::fromUtf16(u"ﺲﻛﺮﺗ");
    case TrixContract::Complex: return QString::fromUtf16(u"ﺲﻜﻟﺒﻣﻮﻛ");
    case TrixContract::None: break;
    }
    return {};
}

// The label's text for each mode: the current contract in Trix, the fixed trump in FortyOne, the
// chosen trump in Classic. Empty means there is nothing to name, and the panel is hidden.
QString TableTrixContractUI::KingdomNameOf(const TarneebGameState* game)
{
    if (!game)
        return {};
    if (game->IsTrixMode())
        return GetArabicReversedKingdomName(game->trixCurrentContract);
    if (game->gameMode == TarneebGameMode::FortyOne)
        return GetArabicReversedTarneebSuitName(int(TarneebGameState::FixedTrumpSuit));
    // Before the deal, during the bidding and while the trump is being chosen, selectedTrumpSuit
    // is not shown, as it is not settled for this round yet.
    if (game->gameMode == TarneebGameMode::Classic && game->isDealt && !game->IsPhase(GamePhase::TarneebSuitChoosing) &&
        !game->IsPhase(GamePhase::ClassicBidding))
        return GetArabicReversedTarneebSuitName(game->selectedTrumpSuit);
    return {};
}

void TableTrixContractUI::Awake()
{
    // Must come first: it sets _usingDesignedUi, which decides whether the runtime panel is
    // needed. Everything then stays hidden until Start has a session to read.
    BindDesignedUi();
    if (!_usingDesignedUi)
        BuildUi();
    HideAll();
}

// The runtime panel, once, when the designed choice and waiting panels are missing; none on a device
// without a window.
void TableTrixContractUI::BuildUi()
{
    if (_panel)
        return;
    Engine::Object* panel = MakePanel(GetRuntime(), QStringLiteral("TableTrixContractFallbackPanel"), &GetObject());
    if (!panel)
        return;
    _panel = panel;
    _titleText = TextOn(FindUnder(*panel, "Title"));
    _statusText = TextOn(FindUnder(*panel, "Status"));
    for (std::size_t index = 0; index < std::size(RuntimeButtons); ++index)
    {
        const TrixContract contract = RuntimeButtons[index].contract;
        Engine::Object* object = FindUnder(*panel, RuntimeButtons[index].name);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        // The name is passed with its length, because a view need not end in a null character. It
        // is read as Latin-1, so a display name in Arabic letters would come out garbled here.
        if (object)
            SetTextOn(FindUnder(*object, "Label"),
                      QString::fromLatin1(TrixRules::GetDisplayName(contract).data(),
                                          qsizetype(TrixRules::GetDisplayName(contract).size())));
        _contractButtons[index] = button;
        // The contract is captured by value, so each button keeps its own after the loop ends.
        TableChoiceLookups::Rebind(button, this, int(contract), [this, contract] { SubmitContract(contract); });
    }
}

void TableTrixContractUI::Start()
{
    // Without a session nothing is subscribed, and the panels stay hidden as Awake left them.
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
        return;
    _session = session;
    _sessionTaken = true;
    session->StateChanged.Add(this, &TableTrixContractUI::OnStateChanged);
    session->GameStateChanged.Add(this, &TableTrixContractUI::OnGameStateChanged);
    // Shows a choice that was already open before this view subscribed.
    Refresh();
}

void TableTrixContractUI::OnDestroy()
{
    // The session may be gone before this view; handlers are removed only if it still exists and
    // Start had added them.
    if (OstrelTableSession* session = _session.Get(); session && _sessionTaken)
    {
        session->StateChanged.Remove(this, &TableTrixContractUI::OnStateChanged);
        session->GameStateChanged.Remove(this, &TableTrixContractUI::OnGameStateChanged);
    }
}

void TableTrixContractUI::OnStateChanged(const Table::LocalTableState&)
{
    Refresh();
}

void TableTrixContractUI::OnGameStateChanged(const TarneebGameState&)
{
    Refresh();
}

// Neither checks the contract nor hides the panel. Which contracts can be pressed is settled by
// the buttons' interactable state, and the panel goes when a refresh finds the choosing phase
// over.
void TableTrixContractUI::SubmitContract(TrixContract contract)
{
    if (OstrelTableSession* session = _session.Get())
        session->RequestTrixContract(contract);
}

// Runs in Awake and on every Refresh, so designed parts that appear later are still found;
// _usingDesignedUi may then turn true after the runtime panel was built, and ShowDesigned hides
// that panel.
void TableTrixContractUI::BindDesignedUi()
{
    Engine::Runtime& runtime = GetRuntime();
    // The search is passed as a function so that it runs only for an empty field. A part the scene
    // lacks is therefore searched for again on every refresh.
    const auto keep = [&](auto& field, auto find) {
        if (!field)
            field = find();
    };
    keep(_designedChoicePanel, [&] { return TableChoiceLookups::FindSceneObject(runtime, {ChoicePanelName}); });
    keep(_designedFastChoicePanel, [&] {
        return TableChoiceLookups::FindSceneObject(runtime,
                                                   {u"banaltrix comblix", u"banaltrixcomblix", u"banaltrix-comblix",
                                                    u"banaltrix_complex", u"banaltrix complex"});
    });
    keep(_designedWaitingPanel, [&] { return TableChoiceLookups::FindSceneObject(runtime, {WaitingPanelName}); });
    keep(_designedKingdomNamePanel,
         [&] { return TableChoiceLookups::FindSceneObject(runtime, {KingdomNamePanelName}); });
    using L = TableChoiceLookups;
    // Each part is looked up under several names, English and Arabic, since designed scenes label
    // them differently.
    keep(_queenButton, [&] {
        return L::FindSceneComponent<Button>(runtime, {u"Queen", u"Qween", u"Coin", u"Koin", u"كوين", u"كويين"});
    });
    keep(_trixButton, [&] { return L::FindSceneComponent<Button>(runtime, {u"Trix", u"تركس"}); });
    keep(_kingButton, [&] {
        return L::FindSceneComponent<Button>(runtime,
                                             {u"King", u"كينج", u"ختيار", u"Sheikh", u"SheikhKoba", u"Sheikh_Koba"});
    });
    keep(_diamondButton, [&] {
        return L::FindSceneComponent<Button>(runtime, {u"Diamond", u"Diamonds", u"دايموند", u"ديناري", u"Dinari"});
    });
    keep(_lootoshButton, [&] {
        return L::FindSceneComponent<Button>(runtime, {u"Dishes", u"Dishos", u"ديشوس", u"لطوش", u"Lootosh"});
    });
    keep(_designedWaitingPlayerNameText, [&] {
        return L::FindSceneComponent<Text>(
            runtime, {u"Player Name", u"PlayerName", u"TXT_PlayerName", u"TXT_TrixWaitingPlayerName"});
    });
    keep(_designedKingdomNameText, [&] {
        return L::FindSceneComponent<Text>(
            runtime, {u"Text Name of the Kingdom", u"TXT_NameOfTheKingdom", u"NameOfTheKingdomText"});
    });
    if (_designedFastChoicePanel)
    {
        // Searched inside the fast panel only, so its Trix button is not mistaken for the one on
        // the ordinary choice panel.
        keep(_fastComplexButton, [&] {
            return L::FindChildComponent<Button>(_designedFastChoicePanel.Get(), {u"com", u"complex", u"comblix"});
        });
        keep(_fastTrixButton, [&] { return L::FindChildComponent<Button>(_designedFastChoicePanel.Get(), {u"trix"}); });
    }
    else if (_designedChoicePanel)
    {
        // A choice panel that holds both serves Trix complex too.
        Button* complex = L::FindChildComponent<Button>(_designedChoicePanel.Get(), {u"com", u"complex", u"comblix"});
        Button* trix = L::FindChildComponent<Button>(_designedChoicePanel.Get(), {u"trix"});
        if (complex && trix)
        {
            _designedFastChoicePanel = _designedChoicePanel;
            _fastComplexButton = complex;
            _fastTrixButton = trix;
        }
    }
    // Both sides are needed: a panel for the king and one for the waiting players. With only one
    // of them the runtime panel serves everybody.
    _usingDesignedUi = (_designedChoicePanel || _designedFastChoicePanel) && _designedWaitingPanel;
    if (!_usingDesignedUi)
        return;
    // The bindings for plain Trix. As they are set on every refresh, the Queen button is back on
    // Banat each time, and ShowDesigned has to bind it to Complex again for Trix complex.
    BindDesignedButton(_queenButton.Get(), TrixContract::Banat);
    BindDesignedButton(_trixButton.Get(), TrixContract::Trix);
    BindDesignedButton(_kingButton.Get(), TrixContract::SheikhKoba);
    BindDesignedButton(_diamondButton.Get(), TrixContract::Dinari);
    BindDesignedButton(_lootoshButton.Get(), TrixContract::Lootosh);
    BindDesignedButton(_fastComplexButton.Get(), TrixContract::Complex);
    BindDesignedButton(_fastTrixButton.Get(), TrixContract::Trix);
}

void TableTrixContractUI::BindDesignedButton(Button* button, TrixContract contract)
{
    TableChoiceLookups::Rebind(button, this, int(contract), [this, contract] { SubmitContract(contract); });
}

// Works through the cases from least to most to show: no state hides everything, FortyOne and
// Classic show only the trump name, other modes outside Trix hide everything, and Trix shows the
// contract name, adding the choice or waiting panel only in the choosing phase.
void TableTrixContractUI::Refresh()
{
    BindDesignedUi();
    const OstrelTableSession* session = _session.Get();
    const TarneebGameState* game = session ? session->GameState() : nullptr;
    // All three are needed below: the session for auto control, its table state for seats and
    // names, and the game state for the phase and the king.
    if (!session || !session->State() || !game)
    {
        HideAll();
        return;
    }
    if (game->gameMode == TarneebGameMode::FortyOne || game->gameMode == TarneebGameMode::Classic)
    {
        // In these two modes the kingdom label names the trump suit instead of a contract.
        UpdateKingdomNameText();
        HideChoiceAndWaitingPanels();
        return;
    }
    if (!game->IsTrixMode())
    {
        HideAll();
        return;
    }
    UpdateKingdomNameText();
    // Outside the choosing phase the contract name stays up during play, while the panels go.
    if (!game->IsPhase(GamePhase::TrixChoosing))
    {
        HideChoiceAndWaitingPanels();
        return;
    }
    const int king = game->trixKingSeat;
    QString kingName;
    // A blank display name is passed over, leaving the seat number to stand in: king 2 reads "Seat
    // 2", the index as it is, without adding one.
    for (const Table::TableSeatState& seat : session->State()->seats)
        if (seat.seatIndex == king && !seat.displayName.trimmed().isEmpty())
            kingName = seat.displayName;
    if (kingName.isEmpty())
        kingName = QStringLiteral("Seat %1").arg(king);
    const int localSeat = session->State()->localSeatIndex;
    // A viewer without a seat has a negative index; the first test stops it from matching a king
    // seat that is unset in the same way. A king under automatic control gets the waiting view, as
    // the choice is not theirs to make at that moment.
    const bool isChooser = localSeat >= 0 && localSeat == king && !session->IsLocalPlayerAutoControlled();
    // Switched on for the runtime case; ShowDesigned switches it off again before showing its own
    // panels.
    TableChoiceLookups::SetActive(_panel.Get(), true);
    // The completed mask is the king's own, so contracts that other seats have finished do not
    // block this choice.
    if (_usingDesignedUi)
        ShowDesigned(isChooser, kingName, game->GetTrixCompletedMask(king), game->gameMode);
    else
        FillRuntimePanel(isChooser, kingName, game->GetTrixCompletedMask(king), game->gameMode);
}

// One panel serves both roles, with different wording and buttons that only the king can press.
// The 20 seconds are fixed text: nothing in this view counts them down, so a different limit means
// changing the words too.
void TableTrixContractUI::FillRuntimePanel(bool isChooser, const QString& kingName, int completedMask,
                                           TarneebGameMode mode)
{
    if (Text* title = _titleText.Get())
        title->SetText(isChooser ? QStringLiteral("Choose Kingdom") : QStringLiteral("Waiting for Kingdom"));
    // The line reads left to right around the isolated name, Arabic or not.
    if (Text* status = _statusText.Get())
        status->SetText(isChooser ? QStringLiteral("Choose one contract. Auto pick after 20 seconds.")
                                  : QStringLiteral("\u200EWaiting for ") + ArabicTextLayout::Isolate(kingName) +
                                        QStringLiteral(" to choose."));
    // All six buttons stay visible; those that are used up or do not belong to the mode are only
    // disabled. The designed panel hides some of them instead.
    for (std::size_t index = 0; index < std::size(RuntimeButtons); ++index)
        if (Button* button = _contractButtons[index].Get())
            button->SetInteractable(
                isChooser && TrixRules::IsContractAvailable(mode, completedMask, RuntimeButtons[index].contract));
}

void TableTrixContractUI::ShowDesigned(bool isChooser, const QString& kingName, int completedMask, TarneebGameMode mode)
{
    TableChoiceLookups::SetActive(_panel.Get(), false);
    const bool complexMode = mode == TarneebGameMode::TrixComplex;
    // The fast panel counts only when it and both its buttons were found; a partly designed one
    // would leave the king without a contract to press.
    const bool useFast = complexMode && _designedFastChoicePanel && _fastComplexButton && _fastTrixButton;
    Engine::Object* choice = _designedChoicePanel.Get();
    Engine::Object* fast = _designedFastChoicePanel.Get();
    TableChoiceLookups::SetActive(choice, isChooser && !useFast);
    if (fast && fast != choice)
        TableChoiceLookups::SetActive(fast, isChooser && useFast);
    TableChoiceLookups::SetActive(_designedWaitingPanel.Get(), !isChooser);
    // The name is isolated so that its own direction, Arabic or Latin, does not reorder the text
    // around it.
    if (Text* name = _designedWaitingPlayerNameText.Get())
        ArabicTextLayout::Set(name, ArabicTextLayout::Isolate(kingName));
    if (!useFast && choice)
    {
        // On the ordinary panel Trix complex borrows the Queen button: it submits Complex there
        // and Banat in plain Trix. Binding, visibility and availability must all use this same
        // value.
        const TrixContract queen = complexMode ? TrixContract::Complex : TrixContract::Banat;
        BindDesignedButton(_queenButton.Get(), queen);
        const auto setVisible = [](Button* button, bool visible) {
            if (button)
                TableChoiceLookups::SetActive(&button->GetObject(), visible);
        };
        setVisible(_queenButton.Get(), true);
        setVisible(_trixButton.Get(), true);
        // Set both ways on purpose: a plain Trix game after a complex one needs these three
        // buttons shown again.
        setVisible(_kingButton.Get(), !complexMode);
        setVisible(_diamondButton.Get(), !complexMode);
        setVisible(_lootoshButton.Get(), !complexMode);
        SetDesignedButtonInteractable(_queenButton.Get(), isChooser, completedMask, queen, mode);
        SetDesignedButtonInteractable(_trixButton.Get(), isChooser, completedMask, TrixContract::Trix, mode);
        SetDesignedButtonInteractable(_kingButton.Get(), isChooser, completedMask, TrixContract::SheikhKoba, mode);
        SetDesignedButtonInteractable(_diamondButton.Get(), isChooser, completedMask, TrixContract::Dinari, mode);
        SetDesignedButtonInteractable(_lootoshButton.Get(), isChooser, completedMask, TrixContract::Lootosh, mode);
    }
    else if (useFast)
    {
        BindDesignedButton(_fastComplexButton.Get(), TrixContract::Complex);
        BindDesignedButton(_fastTrixButton.Get(), TrixContract::Trix);
        SetDesignedButtonInteractable(_fastComplexButton.Get(), isChooser, completedMask, TrixContract::Complex, mode);
        SetDesignedButtonInteractable(_fastTrixButton.Get(), isChooser, completedMask, TrixContract::Trix, mode);
    }
}

// Pressable only for the king, and only while the rules still offer the contract in this mode. A
// button the scene lacks is skipped.
void TableTrixContractUI::SetDesignedButtonInteractable(Button* button, bool isChooser, int completedMask,
                                                        TrixContract contract, TarneebGameMode mode)
{
    if (button)
        button->SetInteractable(isChooser && TrixRules::IsContractAvailable(mode, completedMask, contract));
}

// Without a label the name panel is left as it is. Otherwise an empty name hides the panel, so it
// never stands there blank.
void TableTrixContractUI::UpdateKingdomNameText()
{
    Text* label = _designedKingdomNameText.Get();
    if (!label)
        return;
    const OstrelTableSession* session = _session.Get();
    const QString text = KingdomNameOf(session ? session->GameState() : nullptr);
    TableChoiceLookups::SetActive(_designedKingdomNamePanel.Get(), !text.isEmpty());
    // Set directly, not through ArabicTextLayout as the player's name is, because these texts are
    // already shaped and in display order.
    label->SetText(text);
}

// Leaves the kingdom name alone, so Refresh can call it while a round is played and keep the name
// on the table.
void TableTrixContractUI::HideChoiceAndWaitingPanels()
{
    TableChoiceLookups::SetActive(_panel.Get(), false);
    TableChoiceLookups::SetActive(_designedChoicePanel.Get(), false);
    // Both handles may point to one panel, when the ordinary one holds the complex buttons too; it
    // is then already hidden.
    if (_designedFastChoicePanel != _designedChoicePanel.Get())
        TableChoiceLookups::SetActive(_designedFastChoicePanel.Get(), false);
    TableChoiceLookups::SetActive(_designedWaitingPanel.Get(), false);
}

// For the times when there is no game to describe: the kingdom name goes as well.
void TableTrixContractUI::HideAll()
{
    HideChoiceAndWaitingPanels();
    TableChoiceLookups::SetActive(_designedKingdomNamePanel.Get(), false);
}

} // namespace Velkaro::UI
