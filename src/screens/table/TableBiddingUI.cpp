/*
 * Shows the bid choice for both game modes and sends the local player's bid, or an automatic one
 * when time runs out. Session events, and Update while something is awaited, lead to Refresh,
 * which binds the panels, checks the phase and turn, reports the dealt hand and then sets the
 * buttons. Clicks and the timeout both end in SubmitBid, which passes the bid to the session. The
 * same steps serve the designed panels and the runtime panel; _usingDesignedUi decides which is
 * filled and shown.
 */
#include "screens/table/TableBiddingUI.h"

#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableChoiceLookups.h"
#include "screens/table/TableWaitingRoomUI.h"
#include "table/referee/TableAuthorityState.h"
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

namespace
{
// Bid buttons are bound with their bid as the tag, and those bids index arrays of 14, so 100
// cannot match one of them.
constexpr int PassHandlerTag = 100;

bool IsBiddingPhase(const TarneebGameState& game, bool& isClassic)
{
    // Written even when the result is false: a Classic game outside its bidding phase gives
    // isClassic = true and returns false. Use it only after a true result.
    isClassic = game.gameMode == TarneebGameMode::Classic;
    if (game.gameMode == TarneebGameMode::FortyOne)
        return game.IsPhase(GamePhase::Bidding);
    return isClassic && game.IsPhase(GamePhase::ClassicBidding);
}
} // namespace

TableBiddingUI* TableBiddingUI::EnsureInScene(Engine::Runtime& runtime)
{
    return &TableChoiceLookups::EnsureView<TableBiddingUI>(runtime);
}

bool TableBiddingUI::HasReadyBidHand(Engine::Runtime& runtime, const OstrelTableSession* session)
{
    if (!session || !session->State() || session->State()->localSeatIndex < 0)
        return false;
    // A partly dealt hand does not count, so the buttons stay disabled until the hand has its full
    // size and the waiting room no longer blocks bidding.
    return session->GetLocalHandCards().size() == std::size_t(OstrelTable::HandSize) &&
           !TableWaitingRoomUI::IsPreparationBlockingBid(runtime);
}

bool TableBiddingUI::TryExtractNumber(QStringView text, int& number)
{
    if (text.trimmed().isEmpty())
        return false;
    // Takes the first run of digits and ignores the rest: "BidButton_12" gives 12 and "7 of 13"
    // gives 7. A minus sign is skipped like any other character, so "-5" gives 5.
    qsizetype start = 0;
    while (start < text.size() && !text[start].isDigit())
        ++start;
    qsizetype end = start;
    while (end < text.size() && text[end].isDigit())
        ++end;
    if (end == start)
        return false;
    // Only 0 to 9 parse: a run of another script's digits is no number here.
    bool ok = false;
    const int value = text.mid(start, end - start).toString().toInt(&ok, 10);
    for (qsizetype i = start; ok && i < end; ++i)
        ok = text[i] >= u'0' && text[i] <= u'9';
    // A run too long for an int also ends here. The caller's number is left untouched on each
    // failure, which lets callers preset a default.
    if (!ok)
        return false;
    number = value;
    return true;
}

int TableBiddingUI::AutoBidFor(const TarneebGameState& game, int seat,
                               const std::vector<OstrelTable::TarneebCard>& hand)
{
    // The mirrored state holds no cards; the rule counts the seat's hearts, so give it the hand shown.
    TarneebGameState judged = game;
    // Works on a copy, so the session's mirrored state keeps its own hands. With an invalid seat
    // no hand is replaced, and the copy is judged as it is.
    if (OstrelTable::IsValidSeat(seat))
    {
        judged.hands[seat].Clear();
        for (const OstrelTable::TarneebCard& card : hand)
            judged.hands[seat].Add(card.Id());
    }
    return judged.ChooseAutoBid(seat);
}

void TableBiddingUI::Awake()
{
    // Binding comes first because it sets _usingDesignedUi, which decides whether the runtime
    // panel has to be built.
    BindDesignedUi();
    if (!_usingDesignedUi)
        BuildUi();
    Hide();
}

// The runtime panel, once, when the scene has neither designed panel; none on a device without a window.
void TableBiddingUI::BuildUi()
{
    if (_panel)
        return;
    Engine::Object* panel = MakePanel(GetRuntime(), QStringLiteral("TableBiddingFallbackPanel"), &GetObject());
    if (!panel)
        return;
    _panel = panel;
    _titleText = TextOn(FindUnder(*panel, "Title"));
    _statusText = TextOn(FindUnder(*panel, "Status"));
    for (int seat = 0; seat < 4; ++seat)
        _seatBidTexts[seat] = TextOn(FindUnder(*panel, QStringLiteral("SeatBid_%1").arg(seat)));
    for (int bid = RuntimeMinBid; bid <= TarneebGameState::MaxBid; ++bid)
    {
        Engine::Object* object = FindUnder(*panel, QStringLiteral("BidButton_%1").arg(bid));
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        // Slots count from RuntimeMinBid, so the lowest bid sits in slot 0. The designed arrays
        // differ: they are indexed by the bid itself.
        _bidButtons[bid - RuntimeMinBid] = button;
        TableChoiceLookups::Rebind(button, this, bid, [this, bid] { SubmitBid(bid); });
    }
}

void TableBiddingUI::Start()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
        return;
    // Subscribing and the first Refresh belong together: the events report only later changes, so
    // the state already present has to be read once by hand.
    _session = session;
    _sessionTaken = true;
    session->StateChanged.Add(this, &TableBiddingUI::OnStateChanged);
    session->GameStateChanged.Add(this, &TableBiddingUI::OnGameStateChanged);
    Refresh();
}

void TableBiddingUI::Update()
{
    if (_waitingForBidHand)
        Refresh();
}

void TableBiddingUI::OnDestroy()
{
    // The session may be gone before this view. The handle is then empty and there is nothing to
    // unsubscribe from.
    if (OstrelTableSession* session = _session.Get(); session && _sessionTaken)
    {
        session->StateChanged.Remove(this, &TableBiddingUI::OnStateChanged);
        session->GameStateChanged.Remove(this, &TableBiddingUI::OnGameStateChanged);
    }
}

void TableBiddingUI::OnStateChanged(const Table::LocalTableState&)
{
    Refresh();
}

void TableBiddingUI::OnGameStateChanged(const TarneebGameState&)
{
    Refresh();
}

void TableBiddingUI::SubmitBid(int bid)
{
    // A click ends the countdown first, so the timeout cannot send a second bid after the player's
    // own.
    StopLocalAutoBid();
    if (OstrelTableSession* session = _session.Get())
        session->RequestBid(bid);
}

void TableBiddingUI::SetWaiting(bool waiting)
{
    _waitingForBidHand = waiting;
    // Polls each frame only while it waits for the hand or the referee.
    WantUpdates(waiting);
}

void TableBiddingUI::BindDesignedUi()
{
    Engine::Runtime& runtime = GetRuntime();
    // Refresh comes through here each time, so a panel that was not found earlier is looked for
    // again, while one already held is kept.
    if (!_fortyOneBidPanel)
        _fortyOneBidPanel = TableChoiceLookups::FindSceneObject(runtime, {FortyOnePanelName});
    if (!_classicBidPanel)
        _classicBidPanel = TableChoiceLookups::FindSceneObject(runtime, {ClassicPanelName});
    if (!_classicPassButton)
        if (Engine::Object* pass = TableChoiceLookups::FindSceneObject(runtime, {PassButtonName}))
            _classicPassButton = pass->GetComponent<Button>();
    // Worked out anew on each call, so a designed panel that appears later takes over from the
    // runtime panel at the next Refresh.
    _usingDesignedUi = _fortyOneBidPanel || _classicBidPanel;
    BindPanelButtons(_fortyOneBidPanel.Get(), _fortyOneBidButtons, TarneebGameState::MinBid);
    BindPanelButtons(_classicBidPanel.Get(), _classicBidButtons, TarneebGameState::ClassicMinBid);
    TableChoiceLookups::Rebind(_classicPassButton.Get(), this, PassHandlerTag,
                               [this] { SubmitBid(TarneebGameState::ClassicPassBid); });
}

void TableBiddingUI::BindPanelButtons(Engine::Object* panel, std::array<Engine::Handle<Button>, 14>& target, int minBid)
{
    if (!panel)
        return;
    const auto visit = [&](auto& self, Engine::Object& object) -> void {
        // The pass button may lie inside the panel. Leaving it out keeps a digit in its label or
        // name from turning it into a bid button.
        if (Button* button = object.GetComponent<Button>(); button && button != _classicPassButton.Get())
        {
            int bid = -1;
            // The range check also guards the array index below. A button whose number is outside
            // the mode's range keeps whatever handler it had.
            if (TryResolveBidNumber(*button, bid) && bid >= minBid && bid <= TarneebGameState::MaxBid)
            {
                target[bid] = button;
                TableChoiceLookups::Rebind(button, this, bid, [this, bid] { SubmitBid(bid); });
            }
        }
        for (const auto& child : object.Children())
            if (!child->IsDestroyed())
                self(self, *child);
    };
    visit(visit, *panel);
}

bool TableBiddingUI::TryResolveBidNumber(Button& button, int& bid) const
{
    Engine::Object& object = button.GetObject();
    // The label wins over the object name, and inactive labels count too. A button labelled "8"
    // but named "BidButton_7" bids 8; with a label that has no digits it bids 7.
    if (const Text* text = object.GetComponentInChildren<Text>(true); text && TryExtractNumber(text->Value(), bid))
        return true;
    return TryExtractNumber(object.Name(), bid);
}

void TableBiddingUI::Refresh()
{
    BindDesignedUi();
    OstrelTableSession* session = _session.Get();
    const TarneebGameState* game = session ? session->GameState() : nullptr;
    // The waiting flag is left as it is here, so polling that is already under way goes on until
    // the state arrives.
    if (!session || !session->State() || !game)
    {
        Hide();
        return;
    }
    bool isClassic = false;
    if (!IsBiddingPhase(*game, isClassic))
    {
        SetWaiting(false);
        Hide();
        return;
    }
    const int localSeat = session->State()->localSeatIndex;
    // Classic bidding goes by turns and a seat that passed is out; in the other mode a seat may
    // bid as long as its own bid is still negative. The seat is tested first, so that a negative
    // one is not looked up.
    const bool mayBid =
        localSeat >= 0 && (isClassic ? localSeat == game->currentTurnSeat && !game->HasClassicPassed(localSeat)
                                     : game->GetBid(localSeat) < 0);
    // Has to be set before Show, which activates only the panel that equals it.
    _activeDesignedBidPanel = isClassic ? _classicBidPanel : _fortyOneBidPanel;
    Show();

    // Bidding opens in two steps: the hand must be complete, then the authority state must accept
    // the report of it. If either is lacking, waiting stays on and Update comes back next frame.
    SetWaiting(!HasReadyBidHand(GetRuntime(), session));
    if (!_waitingForBidHand)
    {
        if (session->AuthorityState())
            ReportHandIfDue();
        else
            SetWaiting(true);
    }
    // Read only now because ReportHandIfDue may have switched waiting on again.
    const bool canBid = mayBid && !_waitingForBidHand;
    UpdateLocalAutoBid(canBid, isClassic, localSeat, game);
    if (_usingDesignedUi)
        RefreshDesignedButtons(canBid, isClassic);
    else
        FillRuntimePanel(canBid, isClassic, *game);
}

void TableBiddingUI::FillRuntimePanel(bool canBid, bool isClassicBidding, const TarneebGameState& game)
{
    if (!_panel)
        return;
    if (Text* title = _titleText.Get())
        title->SetText(isClassicBidding ? QStringLiteral("Tarneeb 61 Bid") : QStringLiteral("Choose Your Bid"));
    if (Text* status = _statusText.Get())
        status->SetText(
            isClassicBidding
                ? QStringLiteral("Highest: %1").arg(game.classicHighestBid)
                : QStringLiteral("Trump: Hearts   Total: %1 / Min %2").arg(game.BidTotal()).arg(FortyOneMinTotal));
    const Table::LocalTableState* state = _session ? _session->State() : nullptr;
    for (int seat = 0; seat < 4; ++seat)
    {
        Text* line = _seatBidTexts[seat].Get();
        if (!line)
            continue;
        QString name;
        if (state)
            for (const Table::TableSeatState& each : state->seats)
                if (each.seatIndex == seat)
                {
                    name = each.displayName;
                    break;
                }
        // A seat without a usable name still gets a line: seat 2 with no name and no bid reads
        // "Seat 2: ...".
        if (name.trimmed().isEmpty())
            name = QStringLiteral("Seat %1").arg(seat);
        const int bid = game.GetBid(seat);
        // The line reads left to right around the isolated name, Arabic or not.
        line->SetText(QStringLiteral("\u200E") + ArabicTextLayout::Isolate(name) + QStringLiteral(": ") +
                      (bid < 0 ? QStringLiteral("...") : QString::number(bid)));
    }
    for (const Engine::Handle<Button>& handle : _bidButtons)
        if (Button* button = handle.Get())
        {
            int bid = 2; // a button without a number bids as low as can be
            TryResolveBidNumber(*button, bid);
            // A classic bid has to beat the highest one: at 8, button 8 is disabled and 9 is
            // enabled.
            button->SetInteractable(canBid && (!isClassicBidding || bid > game.classicHighestBid));
        }
}

void TableBiddingUI::ReportHandIfDue()
{
    // Refresh calls this only after it has checked the session, its game state and its authority
    // state, so none is tested here.
    OstrelTableSession* session = _session.Get();
    const TarneebGameState* game = session->GameState();
    quint64 mask = 0;
    // One bit for each card id, so the order of the hand does not matter: ids 0, 3 and 5 give 1 +
    // 8 + 32 = 41. Ids must stay below 64.
    for (const OstrelTable::TarneebCard& card : session->GetLocalHandCards())
        mask |= quint64(1) << card.Id();
    const QString key =
        QStringLiteral("%1:%2:%3").arg(QString::fromStdString(game->tableId)).arg(game->dealSeed).arg(mask);
    // Refresh runs often, but a hand is reported once. A new table, deal seed or set of cards
    // changes the key and makes a report due again.
    if (_reportedReadyKey == key)
        return;
    if (session->AuthorityState()->ReportBidHandReady(game->dealSeed, mask))
        _reportedReadyKey = key;
    else
        SetWaiting(true); // tried again on the next frame
}

void TableBiddingUI::RefreshDesignedButtons(bool canBid, bool isClassicBidding)
{
    const OstrelTableSession* session = _session.Get();
    const TarneebGameState* game = session ? session->GameState() : nullptr;
    const int highest = game ? game->classicHighestBid : 0;
    const auto& buttons = isClassicBidding ? _classicBidButtons : _fortyOneBidButtons;
    const int from = isClassicBidding ? TarneebGameState::ClassicMinBid : TarneebGameState::MinBid;
    for (int bid = from; bid <= TarneebGameState::MaxBid; ++bid)
        if (Button* button = buttons[bid].Get())
            button->SetInteractable(canBid && (!isClassicBidding || bid > highest));
    // Passing exists only in classic bidding, so the button is disabled in the other mode even
    // when the seat may bid.
    if (Button* pass = _classicPassButton.Get())
        pass->SetInteractable(isClassicBidding && canBid);
}

void TableBiddingUI::UpdateLocalAutoBid(bool canBid, bool isClassicBidding, int localSeat, const TarneebGameState* game)
{
    if (localSeat < 0 || !canBid || !game)
    {
        StopLocalAutoBid();
        return;
    }
    // The key describes the situation the countdown belongs to. A Refresh with an equal key leaves
    // the timer running; a changed one restarts it, for example when another seat's bid moves
    // BidTotal from 5 to 9.
    const QString key =
        isClassicBidding
            ? QStringLiteral("classic:%1:%2:%3:%4")
                  .arg(localSeat)
                  .arg(game->currentTurnSeat)
                  .arg(game->classicHighestBid)
                  .arg(game->GetBid(localSeat))
            : QStringLiteral("41:%1:%2:%3").arg(localSeat).arg(game->GetBid(localSeat)).arg(game->BidTotal());
    if (_localAutoBidKey == key)
        return;
    StopLocalAutoBid();
    // Stopping clears the key, so the new one is stored after that, and before the routine starts,
    // because the routine compares its own copy with it.
    _localAutoBidKey = key;
    _localAutoBidRoutine = StartRoutine(LocalAutoBidAfterDelay(this, key, localSeat, isClassicBidding));
}

Engine::Routine TableBiddingUI::LocalAutoBidAfterDelay(Engine::Handle<TableBiddingUI> self, QString key, int localSeat,
                                                       bool isClassicBidding)
{
    co_await Engine::WaitRealtime(AutoBidSeconds);
    // During the wait the view may have been destroyed, or the countdown replaced or cancelled;
    // either ends the routine without a bid.
    TableBiddingUI* view = self.Get();
    if (!view || view->_localAutoBidKey != key)
        co_return;
    OstrelTableSession* session = view->_session.Get();
    const TarneebGameState* game = session ? session->GameState() : nullptr;
    if (!game)
        co_return;
    // The key only shows that no Refresh has replaced the countdown. Mode, phase and turn are
    // therefore read again from the current game before a bid is made for the player.
    const bool stillDue =
        isClassicBidding ? game->gameMode == TarneebGameMode::Classic && game->IsPhase(GamePhase::ClassicBidding) &&
                               game->currentTurnSeat == localSeat && !game->HasClassicPassed(localSeat)
                         : game->gameMode == TarneebGameMode::FortyOne && game->IsPhase(GamePhase::Bidding) &&
                               game->GetBid(localSeat) < 0;
    if (!stillDue)
        co_return;
    const int bid = AutoBidFor(*game, localSeat, session->GetLocalHandCards());
    view->GetRuntime().GetLog().Info("[TableBiddingUI] Local auto bid after timeout. Seat={0}, Bid={1}, Classic={2}",
                                     localSeat, bid, isClassicBidding);
    // Keep this last: SubmitBid calls StopLocalAutoBid, which stops this very routine.
    view->SubmitBid(bid);
}

void TableBiddingUI::StopLocalAutoBid()
{
    _localAutoBidRoutine.Stop();
    _localAutoBidRoutine = {};
    // With the key gone, the next Refresh that still allows a bid starts a full new countdown,
    // even if the situation is unchanged.
    _localAutoBidKey.reset();
}

void TableBiddingUI::Show()
{
    for (Engine::Object* panel : {_fortyOneBidPanel.Get(), _classicBidPanel.Get()})
        TableChoiceLookups::SetActive(panel, _usingDesignedUi && panel == _activeDesignedBidPanel.Get());
    if (Engine::Object* panel = _panel.Get())
    {
        // Moved to the front only when it goes from hidden to shown, so repeated calls to Show
        // leave the order of the siblings alone.
        if (!_usingDesignedUi && !panel->ActiveSelf())
            panel->SetAsLastSibling();
        TableChoiceLookups::SetActive(panel, !_usingDesignedUi);
    }
}

void TableBiddingUI::Hide()
{
    TableChoiceLookups::SetActive(_fortyOneBidPanel.Get(), false);
    TableChoiceLookups::SetActive(_classicBidPanel.Get(), false);
    TableChoiceLookups::SetActive(_panel.Get(), false);
    // A hidden panel must not bid, so hiding also cancels a countdown under way.
    StopLocalAutoBid();
}

} // namespace Velkaro::UI
