/*
 * Shows the four seats of a card table as rows of texts, a portrait and a turn ring, with data
 * flowing from the table session to the scene's elements. TableSeatsUI keeps the last table state,
 * turns a seat index into a view index relative to the local seat, builds a SeatDisplayData row
 * from table and game state, and lets the SeatView there draw it. Whose turn it is comes from the
 * game state after the rows are drawn, and a routine then shortens that seat's ring frame by
 * frame. Seats have to be bound before a state is applied, so Awake binds them and Start
 * subscribes. Portrait choices are remembered between redraws, so a seat keeps its picture.
 */
#include "screens/table/TableSeatsUI.h"

#include "engine/core/Runtime.h"
#include "engine/text/Blank.h"
#include "rules/Text.h"
#include "screens/common/InternalAvatarSelectorUI.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableBiddingUI.h"
#include "screens/table/TableViewLookup.h"
#include "table/session/OstrelTableSession.h"
#include "ui/ArabicText.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

using OstrelTable::GamePhase;
using OstrelTable::OstrelTableSession;
using OstrelTable::TarneebGameMode;
using OstrelTable::TarneebGameState;
using Table::TableSeatOccupantType;
using Table::TableSeatState;

const QColor SeatView::ScoreGreen = QColor::fromRgbF(0.22f, 1.0f, 0.36f, 1.0f);
const QColor SeatView::ScoreRed = QColor::fromRgbF(1.0f, 0.18f, 0.18f, 1.0f);

namespace
{
const QColor BotAvatarColor = QColor::fromRgbF(0.45f, 0.55f, 0.65f, 0.95f);
const QColor PlayerAvatarColor = QColor::fromRgbF(0.95f, 0.75f, 0.18f, 0.95f);
const QColor EmptyAvatarColor = QColor::fromRgbF(0.25f, 0.25f, 0.25f, 0.45f);

// The view borrows the string's own buffer without copying, so the QString has to outlive it and
// stay unchanged. ScoreColorOf therefore passes a named local, not a temporary kept for later.
std::u16string_view View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

using Engine::IsBlank;

// The element on the object itself, else the first one below it, inactive ones included.
template <class T>
T* ElementOn(Engine::Object* object)
{
    return object ? object->GetComponentInChildren<T>(true) : nullptr;
}

// The first object of the names, each followed by the side, by the table's lookup.
Engine::Object* FindSideObject(Engine::Runtime& runtime, std::initializer_list<const char*> prefixes,
                               const QString& side)
{
    // The order of the prefixes is their priority: with side "Left", "UI_PlayerName_Left" is
    // looked up before the other spellings, and the first hit ends the search.
    for (const char* prefix : prefixes)
        if (Engine::Object* found = FindTableObject(runtime, {QString::fromLatin1(prefix) + side}))
            return found;
    return nullptr;
}

// The first image at or below the object, inactive ones included, whose object's name has "Fill" in it.
Image* FillImageBelow(Engine::Object& object)
{
    // Depth first: the object itself is tested before its children, and one child's whole branch
    // before the next child.
    if (Image* image = object.GetComponent<Image>(); image && object.Name().contains(u"Fill", Qt::CaseInsensitive))
        return image;
    for (const auto& child : object.Children())
        if (Image* found = FillImageBelow(*child))
            return found;
    return nullptr;
}

void ShowImage(Image* image, bool shown)
{
    if (!image)
        return;
    // Both switches are set, because an enabled image on an inactive object, or a disabled image
    // on an active one, would not be drawn.
    image->SetEnabled(shown);
    image->GetObject().SetActive(shown);
}

void SetTextOf(Text* text, const QString& value)
{
    if (text)
        text->SetText(value);
}
} // namespace

// ---- One seat

void SeatView::Configure(int index, Text* nameLabel, Image* avatar, Text* statusLabel, Text* scoreLabel,
                         Text* cardCountLabel, Image* timerFill, Image* timerGlow)
{
    seatIndex = index;
    nameText = nameLabel;
    avatarImage = avatar;
    statusText = statusLabel;
    scoreText = scoreLabel;
    cardCountText = cardCountLabel;
    turnTimerFillImage = timerFill;
    turnTimerGlowImage = timerGlow;
    // The defaults are read before SetEmpty below, whose Bind writes a picture and a colour to
    // these same elements.
    _hasDefaultAvatarSprite = avatar != nullptr;
    _defaultAvatarSprite = avatar ? avatar->Sprite() : QString();
    // The colour is read from the label's item, so a label without one counts as having no
    // default, and white stands in.
    _hasDefaultScoreColor = scoreLabel && scoreLabel->Item();
    _defaultScoreColor = _hasDefaultScoreColor ? scoreLabel->Item()->property("color").value<QColor>() : Qt::white;
    // Comes last: it draws through the element handles and the defaults that the lines above fill
    // in.
    SetEmpty();
}

SeatDisplayData SeatView::EmptyRow()
{
    return {.PlayerName = QStringLiteral("Empty"),
            .Score = QStringLiteral("0"),
            .CardCount = QStringLiteral("0"),
            .Status = QStringLiteral("Empty"),
            .AvatarColor = EmptyAvatarColor,
            .ShowAvatar = true,
            .AvatarSprite = std::nullopt};
}

void SeatView::SetEmpty()
{
    // Bind does not touch the ring, so the ring is hidden separately.
    Bind(EmptyRow());
    SetTurnTimer(0, false);
}

void SeatView::Bind(const SeatDisplayData& display)
{
    SetTextOf(nameText.Get(), IsBlank(display.PlayerName) ? QStringLiteral("Empty") : display.PlayerName);
    if (Text* score = scoreText.Get())
    {
        score->SetText(display.Score);
        // The colour is worked out from the text as shown, not from a number passed along, so a
        // row only has to carry its score as a string.
        score->SetColor(ScoreColorOf(display.Score, _hasDefaultScoreColor ? _defaultScoreColor : QColor(Qt::white)));
    }
    SetTextOf(cardCountText.Get(), display.CardCount);
    SetTextOf(statusText.Get(), display.Status);
    SetAvatar(display.ShowAvatar, display.AvatarColor, display.AvatarSprite);
}

QColor SeatView::ScoreColorOf(const QString& score, const QColor& defaultColor)
{
    if (IsBlank(score))
        return defaultColor;
    const QString trimmed = score.trimmed();
    // Tested before any parsing, so "-3" is red, and so is "-0" or a lone "-", which would
    // otherwise count as zero or as no number.
    if (trimmed.startsWith(u'-'))
        return ScoreRed;
    // Takes the leading run of digits and signs. "12 pts" gives a run of 2 and the number "12",
    // which is green; "(2/5)" gives a run of 0 and an empty number, so the default colour stays.
    qsizetype run = 0;
    while (run < trimmed.size() && (trimmed[run].isDigit() || trimmed[run] == u'-' || trimmed[run] == u'+'))
        ++run;
    const QString number = trimmed.first(run);
    const auto value = OstrelTable::Text::ParseInteger<int>(View(number));
    if (!value || *value == 0)
        return defaultColor;
    return *value > 0 ? ScoreGreen : ScoreRed;
}

void SeatView::SetAvatar(bool showAvatar, const QColor& color, const std::optional<Avatar>& sprite)
{
    Image* image = avatarImage.Get();
    if (!image)
        return;
    // A row's own portrait goes first, then the default taken in Configure. Without the default a
    // picture from an earlier row would stay when the seat changes hands.
    if (sprite)
        image->SetSprite(InternalAvatarSelectorUI::SpriteNameOf(*sprite));
    else if (_hasDefaultAvatarSprite)
        image->SetSprite(_defaultAvatarSprite);
    // Read after the sprite is set, since the question is whether the new sprite gave the item a
    // picture.
    const PictureItem* item = image->Item();
    const bool hasPicture = item && item->HasPicture();
    // A request to show the portrait is not enough: the image stays disabled while it has no
    // picture.
    image->SetEnabled(showAvatar && hasPicture);
    // White leaves the picture's own colours as they are; the row's tint applies just when there
    // is no picture.
    image->SetColor(hasPicture ? QColor(Qt::white) : color);
    // A picture keeps its proportions. Without one, the flag keeps whatever value the item already
    // has.
    image->SetPreserveAspect(hasPicture || (item && item->PreserveAspect()));
}

void SeatView::SetTurnTimer(double normalized, bool active)
{
    // NaN is caught first because std::clamp would hand it back: both of its comparisons are false
    // for NaN.
    const double value = std::isnan(normalized) ? 0.0 : std::clamp(normalized, 0.0, 1.0);
    if (Image* fill = turnTimerFillImage.Get())
    {
        ShowImage(fill, active);
        // A ring drawn as a fill runs down its fill; any other picture shortens from its right.
        if (PictureItem* item = fill->Item(); item && item->FillMethod() != PictureItem::FillNone)
            item->SetFillAmount(value);
        else
            fill->SetFill(PictureItem::FillHorizontal, value);
    }
    // The glow is switched by the same flag as the fill. When both handles hold one image, the
    // second call repeats the first and changes nothing.
    ShowImage(turnTimerGlowImage.Get(), active);
}

// ---- The seats

TableSeatsUI* TableSeatsUI::EnsureInScene(Engine::Runtime& runtime)
{
    if (TableSeatsUI* found = runtime.ActiveScene().FindComponent<TableSeatsUI>(false))
    {
        // Binding again runs Configure on the seats, which shows them empty until the next table
        // state is applied.
        found->BindSceneSeats();
        return found;
    }
    // The names are given in order of preference. The new component's own Awake binds its seats,
    // so nothing is bound here.
    if (Engine::Object* host = FindTableObject(runtime, {QStringLiteral("UI_TableBackground"),
                                                         QStringLiteral("UI_PlayAreaPanel"), QStringLiteral("Canvas")}))
        return &host->AddComponent<TableSeatsUI>();
    runtime.GetLog().Warning("[TableSeatsUI] No host object was found for the seats view. None is created.");
    return nullptr;
}

void TableSeatsUI::PreviewTurnAdvance(Engine::Runtime& runtime, int seatIndex)
{
    if (seatIndex < 0)
        return;
    // Just the ring moves: the stored table state and the game state are left alone, and the next
    // state applied decides the turn again.
    if (TableSeatsUI* view = runtime.ActiveScene().FindComponent<TableSeatsUI>(false))
        view->StartTurnTimer(seatIndex, view->turnSeconds);
}

int TableSeatsUI::ToViewIndex(int seatIndex, int localSeatIndex)
{
    const int local = localSeatIndex >= 0 ? localSeatIndex : 0;
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // remainder. With seat 0 and local seat 3: -3 % 4 is -3, plus 4 is 1, which is Left.
    return ((seatIndex - local) % 4 + 4) % 4;
}

void TableSeatsUI::Awake()
{
    BindSceneSeats(); // configuring a seat shows it empty
}

void TableSeatsUI::Start()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
        return;
    _session = session;
    session->StateChanged.Add(this, &TableSeatsUI::ApplyState);
    session->GameStateChanged.Add(this, &TableSeatsUI::OnGameStateChanged);
    // A state published before this view subscribed would not be signalled again, so it is drawn
    // once by hand.
    if (session->HasState() && session->State())
        ApplyState(*session->State());
}

void TableSeatsUI::Update()
{
    // Polls while a bidding phase waits for the local hand. Once the hand is ready,
    // ApplyTurnFromGameState clears the flag, which also ends the updates.
    if (_waitingForBidHand)
        ApplyTurnFromGameState(CurrentGameState());
}

void TableSeatsUI::OnDestroy()
{
    // The session may be gone before this view, so it is reached through the handle and the
    // handlers are removed just when it still exists.
    if (OstrelTableSession* session = _session.Get())
    {
        session->StateChanged.Remove(this, &TableSeatsUI::ApplyState);
        session->GameStateChanged.Remove(this, &TableSeatsUI::OnGameStateChanged);
    }
}

void TableSeatsUI::BindSceneSeats()
{
    // Sides without a panel of their own share the view on this object; the last one configured
    // owns its elements.
    for (int view = 0; view < 4; ++view)
        seats[view] = &BindSceneSeat(view);
}

SeatView& TableSeatsUI::BindSceneSeat(int view)
{
    Engine::Runtime& runtime = GetRuntime();
    const QString side = QString::fromLatin1(SeatSides[view]);
    Engine::Object* panel = FindSideObject(runtime, {"UI_PlayerPanel_"}, side);
    // A side without a panel falls back to this component's own object. EnsureComponent lets a
    // repeated binding work on the same SeatView.
    SeatView& seat = (panel ? *panel : GetObject()).EnsureComponent<SeatView>();

    Text* name =
        ElementOn<Text>(FindSideObject(runtime, {"UI_PlayerName_", "UI_PlayernameText_", "UI_PlayerNameText_"}, side));
    Text* score = ElementOn<Text>(
        FindSideObject(runtime, {"UI_PlayerScoreText_", "UI_PlayerScore_", "UI_ScoreText_", "UI_Score_"}, side));
    Text* cardCount = ElementOn<Text>(FindSideObject(runtime, {"UI_CardCountText_"}, side));
    Text* status = ElementOn<Text>(FindSideObject(runtime, {"UI_SeatStatus_"}, side));
    Image* avatar = ElementOn<Image>(FindSideObject(runtime, {"UI_PlayerAvatar_", "UI_PlayerAvatarFrame_"}, side));
    Engine::Object* glowObject = FindSideObject(runtime, {"UI_TurnTimerGlow_"}, side);
    Image* glow = ElementOn<Image>(glowObject);
    Image* fill = ElementOn<Image>(FindSideObject(runtime, {"UI_TurnTimerFill_"}, side));
    // Without a named fill, an image with "Fill" in its object's name at or below the glow serves,
    // and failing that the glow's own image. Fill and glow can then be one and the same image.
    if (!fill && glowObject)
    {
        fill = FillImageBelow(*glowObject);
        if (!fill)
            fill = glowObject->GetComponent<Image>();
    }
    seat.Configure(view, name, avatar, status, score, cardCount, fill, glow);
    return seat;
}

const TarneebGameState* TableSeatsUI::CurrentGameState() const
{
    // Null until Start has found a session, and while the session has no game. Callers pass the
    // null on or test for it.
    const OstrelTableSession* session = _session.Get();
    return session ? session->GameState() : nullptr;
}

void TableSeatsUI::ApplyState(Table::LocalTableState state)
{
    // The state comes in by value so that OnGameStateChanged can pass *_latestState itself: the
    // parameter is a separate copy, and moving it back is not a move onto itself.
    _latestState = std::move(state);
    if (_latestState->seats.empty())
    {
        for (const auto& seat : seats)
            if (SeatView* view = seat.Get())
                view->SetEmpty();
        return;
    }
    // Walks the seat numbers and not the records, so a seat the state leaves out is redrawn as
    // empty and keeps no old row. If two records name one seat, the first is used.
    for (int seatIndex = 0; seatIndex < 4; ++seatIndex)
    {
        // The view changes with the local seat: when the local player is in seat 2, seat 2 is
        // drawn at view 0, Bottom, and seat 3 at view 1, Left.
        SeatView* view = Seat(ToViewIndex(seatIndex, _latestState->localSeatIndex));
        if (!view)
            continue;
        const auto& records = _latestState->seats;
        const auto found = std::ranges::find(records, seatIndex, &TableSeatState::seatIndex);
        const TableSeatState record = found != records.end() ? *found : TableSeatState::Empty(seatIndex);
        view->Bind(BuildSeatDisplay(record));
    }
    // Null is passed on when there is no game, which takes the ring away.
    ApplyTurnFromGameState(CurrentGameState());
}

void TableSeatsUI::OnGameStateChanged(const TarneebGameState& gameState)
{
    // Without a table state the local seat and the occupants are unknown, so there is no row to
    // draw yet.
    if (!_latestState)
        return;
    // The rows show scores, tricks and card counts from the game, so a game change redraws them
    // all, not just the ring.
    ApplyState(*_latestState);
    // ApplyState has already set the turn from the session's game; this call gives the state
    // delivered with the signal the last word.
    ApplyTurnFromGameState(&gameState);
}

void TableSeatsUI::SetWaitingForBidHand(bool waiting)
{
    _waitingForBidHand = waiting;
    // The flag and the request for updates change together, so Update is not asked for outside the
    // wait.
    WantUpdates(waiting);
}

void TableSeatsUI::ApplyTurnFromGameState(const TarneebGameState* game)
{
    // The ring of a bid waits for the hand to bid with, and for the waiting room to step aside.
    const bool bidding =
        game && ((game->gameMode == TarneebGameMode::FortyOne && game->IsPhase(GamePhase::Bidding)) ||
                 (game->gameMode == TarneebGameMode::Classic && game->IsPhase(GamePhase::ClassicBidding)));
    if (bidding)
    {
        const bool ready = TableBiddingUI::HasReadyBidHand(GetRuntime(), _session.Get());
        // Set before the early return, since this is what keeps Update polling until the hand is
        // ready.
        SetWaitingForBidHand(!ready);
        if (!ready)
        {
            ClearTurnTimer();
            return;
        }
    }
    else
        SetWaitingForBidHand(false);

    // Tarneeb 41 bids all at once: the local player's ring runs until they have bid.
    const int local = LatestLocalSeat();
    // A bid below 0 means none placed yet. With local seat 2 and a bid of -1 the ring runs on seat
    // 2; once the bid is 5, the next branch follows currentTurnSeat, and a value of -1 there
    // clears the ring.
    if (game && game->isDealt && game->gameMode == TarneebGameMode::FortyOne && game->IsPhase(GamePhase::Bidding) &&
        local >= 0 && game->GetBid(local) < 0)
        StartTurnTimer(local);
    else if (game && game->isDealt && game->currentTurnSeat >= 0)
        StartTurnTimer(game->currentTurnSeat);
    else
        ClearTurnTimer();
}

void TableSeatsUI::StartTurnTimer(int seatIndex)
{
    StartTurnTimer(seatIndex, turnSeconds);
}

void TableSeatsUI::StartTurnTimer(int seatIndex, double seconds)
{
    // States can arrive many times within one turn. Going on with a ring already running for this
    // seat keeps them from refilling it.
    if (_turnTimerRoutine.IsRunning() && seatIndex == _activeTurnSeat)
        return;
    _turnTimerRoutine.Stop();
    _activeTurnSeat = seatIndex;
    // At least one second, so the routine's division by seconds cannot be by zero. The old routine
    // is stopped first, so two never draw at once.
    _turnTimerRoutine = StartRoutine(TurnTimerRoutine(this, seatIndex, std::max(seconds, 1.0)));
}

void TableSeatsUI::ClearTurnTimer()
{
    // Stopped before the rings are hidden, so the routine does not draw its ring again on the next
    // frame.
    _turnTimerRoutine.Stop();
    _turnTimerRoutine = {};
    _activeTurnSeat = -1;
    // View -1 matches none of the four, so every ring is hidden.
    SetOnlySeatTimer(-1, 0);
}

void TableSeatsUI::SetOnlySeatTimer(int view, double value)
{
    const bool running = value > 0; // a value that is no number is not above 0
    for (int each = 0; each < 4; ++each)
        if (SeatView* seat = Seat(each))
        {
            // At most one view index is active; the others are switched off in the same pass, so a
            // ring that moves leaves nothing behind at its old place.
            const bool active = running && each == view;
            seat->SetTurnTimer(active ? value : 0, active);
        }
}

Engine::Routine TableSeatsUI::TurnTimerRoutine(Engine::Handle<TableSeatsUI> self, int seatIndex, double seconds)
{
    Engine::Runtime& runtime = self->GetRuntime();
    const Engine::Clock& clock = runtime.GetClock();
    const double startedAt = clock.Time();
    // Elapsed time is taken from the start time on each pass instead of adding up frames, so
    // errors do not pile up. Of 10 seconds, 2.5 elapsed gives a share of 0.75.
    for (double elapsed = 0; elapsed < seconds; elapsed = clock.Time() - startedAt)
    {
        // Found each frame: a player who takes a seat while the ring runs sees it move with the seat.
        self->SetOnlySeatTimer(ToViewIndex(seatIndex, self->LatestLocalSeat()), 1 - elapsed / seconds);
        co_await Engine::NextFrame();
    }
    // Resets the same fields as ClearTurnTimer but without its Stop, which would act on the
    // routine now executing.
    self->SetOnlySeatTimer(-1, 0);
    self->_turnTimerRoutine = {};
    self->_activeTurnSeat = -1;
    runtime.GetLog().Info("[TableSeatsUI] Auto play placeholder for seat {0} after {1} seconds.", seatIndex,
                          int(std::lround(seconds)));
}

// ---- One seat's row

SeatDisplayData TableSeatsUI::BuildSeatDisplay(const TableSeatState& seat)
{
    // Free seats leave here, so the score, count and portrait lookups below run for occupied seats
    // only.
    if (!seat.IsOccupied())
        return SeatView::EmptyRow();
    return {.PlayerName = IsBlank(seat.displayName) ? QStringLiteral("Player") : seat.displayName,
            .Score = ScoreTextOf(seat.seatIndex),
            .CardCount = CardCountOf(seat.seatIndex),
            .Status = StatusOf(seat),
            .AvatarColor = seat.occupantType == TableSeatOccupantType::Bot ? BotAvatarColor : PlayerAvatarColor,
            .ShowAvatar = true,
            .AvatarSprite = ResolveSeatAvatar(seat)};
}

QString TableSeatsUI::ScoreTextOf(int seatIndex) const
{
    const TarneebGameState* game = CurrentGameState();
    if (!game)
        return QStringLiteral("0");
    // A bid of 0 counts as placed. Two tricks on a bid of 5 read "(2/5)", which ScoreColorOf
    // leaves in the default colour.
    if (game->gameMode == TarneebGameMode::FortyOne && game->GetBid(seatIndex) >= 0)
        return QStringLiteral("(%1/%2)").arg(game->GetTricksWon(seatIndex)).arg(game->GetBid(seatIndex));
    // While a Classic round is played the tricks won are shown; in its other phases the round
    // score is.
    if (game->gameMode == TarneebGameMode::Classic && game->IsPhase(GamePhase::Playing))
        return QString::number(game->GetTricksWon(seatIndex));
    return QString::number(game->GetRoundScore(seatIndex));
}

QString TableSeatsUI::CardCountOf(int seatIndex) const
{
    const OstrelTableSession* session = _session.Get();
    const TarneebGameState* game = CurrentGameState();
    // Before the deal the count reads 0, whatever the session would answer.
    if (!session || !game || !game->isDealt)
        return QStringLiteral("0");
    return QString::number(session->GetCardCountForSeat(seatIndex));
}

QString TableSeatsUI::StatusOf(const TableSeatState& seat) const
{
    const int local = LatestLocalSeat();
    // Tested before the occupant type, so the local player's seat reads "You" even while it is
    // played automatically.
    if (local >= 0 && seat.seatIndex == local)
        return QStringLiteral("You");
    switch (seat.occupantType)
    {
    case TableSeatOccupantType::Human: return seat.isAutoControlled ? QStringLiteral("Auto") : QStringLiteral("Player");
    case TableSeatOccupantType::Bot: return QStringLiteral("Bot");
    case TableSeatOccupantType::Disconnected: return QStringLiteral("Disconnected");
    case TableSeatOccupantType::Empty: break;
    }
    return QStringLiteral("Empty");
}

// ---- Portraits

std::optional<Avatar> TableSeatsUI::ResolveSeatAvatar(const TableSeatState& seat)
{
    std::optional<Avatar> avatar;
    if (seat.occupantType == TableSeatOccupantType::Bot)
        avatar = ResolveBotAvatar(seat);
    else
    {
        avatar = ResolveHumanAvatar(seat.avatarKey);
        // A second try for the local seat: when its key is blank or finds nothing, the portrait
        // selected in this device's settings is used.
        if (!avatar && LatestLocalSeat() >= 0 && seat.seatIndex == LatestLocalSeat())
            avatar = ResolveLocalAvatar();
    }
    if (avatar)
    {
        // Forgets the earlier report, so a portrait that goes missing again later is logged again.
        _missingAvatarKeyBySeat.erase(seat.seatIndex);
        return avatar;
    }
    Engine::Runtime& runtime = GetRuntime();
    const std::vector<Avatar>& choices = AvatarSpriteResolver::LoadChoices(runtime);
    const QString& key = seat.avatarKey; // none reads as the empty text
    // One warning per seat and key: redraws are frequent, and the same missing portrait would
    // otherwise fill the log.
    if (const auto reported = _missingAvatarKeyBySeat.find(seat.seatIndex);
        reported == _missingAvatarKeyBySeat.end() || reported->second != key)
    {
        _missingAvatarKeyBySeat[seat.seatIndex] = key;
        runtime.GetLog().Warning(
            "[TableAvatars] Missing portrait seat={0} key='{1}' catalogCount={2}; using default portrait.",
            seat.seatIndex, key, int(choices.size()));
    }
    // The first portrait of the catalogue stands in; with an empty catalogue, SetAvatar falls back
    // on the seat's default.
    return choices.empty() ? std::nullopt : std::optional<Avatar>(choices.front());
}

std::optional<Avatar> TableSeatsUI::ResolveHumanAvatar(const QString& key)
{
    if (IsBlank(key))
        return std::nullopt;
    if (const auto cached = _humanAvatarByKey.constFind(key); cached != _humanAvatarByKey.constEnd())
        return *cached;
    std::optional<Avatar> resolved = AvatarSpriteResolver::Resolve(GetRuntime(), key);
    // Successes alone are kept, so a key that found nothing is looked up again on the next redraw.
    if (resolved)
        _humanAvatarByKey.insert(key, *resolved);
    return resolved;
}

std::optional<Avatar> TableSeatsUI::ResolveLocalAvatar()
{
    Engine::Runtime& runtime = GetRuntime();
    // The setting is read on each call, so a newly selected portrait shows at the next redraw
    // without a signal.
    const QString key = runtime.GetSettings().GetString(AvatarSpriteResolver::SelectedAvatarKey.toString(), QString());
    if (IsBlank(key))
    {
        _localAvatarSprite.reset();
        _localAvatarKey.clear();
        return std::nullopt;
    }
    // Resolves again when the key has changed, and also while the last attempt found nothing.
    if (!_localAvatarSprite || _localAvatarKey != key)
    {
        _localAvatarKey = key;
        _localAvatarSprite = AvatarSpriteResolver::Resolve(runtime, key);
    }
    return _localAvatarSprite;
}

std::optional<Avatar> TableSeatsUI::ResolveBotAvatar(const TableSeatState& seat)
{
    Engine::Runtime& runtime = GetRuntime();
    if (!_loadedBotAvatars)
    {
        // A flag and not a test for an empty list, so an empty catalogue is not loaded again for
        // each bot.
        _loadedBotAvatars = true;
        if (botAvatarSprites.empty())
            botAvatarSprites = AvatarSpriteResolver::LoadChoices(runtime);
        // Sorted by name so that an index stands for the same portrait whatever order the list
        // came in.
        std::ranges::stable_sort(botAvatarSprites, {}, &Avatar::name);
    }
    if (botAvatarSprites.empty())
        return std::nullopt;

    const QString tableId =
        _latestState && !IsBlank(_latestState->tableId) ? _latestState->tableId : QStringLiteral("table");
    const QChar colon(u':');
    // Table, seat, name, user and player number together identify a bot. If one of them changes,
    // the key is new and a portrait is drawn afresh; otherwise the bot keeps its own through
    // redraws.
    const QString key = tableId + colon + QString::number(seat.seatIndex) + colon + seat.displayName + colon +
                        seat.userId + colon + QString::number(seat.playerRefId);
    if (const auto chosen = _botAvatarBySeatKey.constFind(key); chosen != _botAvatarBySeatKey.constEnd())
        return *chosen;

    // A picture no other bot shows yet; once every one is taken, any of them.
    const QList<Avatar> taken = _botAvatarBySeatKey.values();
    // Entries are not removed from the map, so portraits given to earlier bots count as taken too.
    // With portraits A, B and C and A and B taken, C is the sole candidate.
    std::vector<Avatar> candidates;
    std::ranges::copy_if(botAvatarSprites, std::back_inserter(candidates),
                         [&](const Avatar& avatar) { return !taken.contains(avatar); });
    if (candidates.empty())
        candidates = botAvatarSprites;
    // The candidates cannot be empty here: an empty portrait list has returned above, and an empty
    // selection was replaced by the full list.
    const Avatar& picked = candidates[std::size_t(runtime.GetRandom().Next(int(candidates.size())))];
    _botAvatarBySeatKey.insert(key, picked);
    runtime.GetLog().Info("[TableSeatsUI] Bot avatar selected. Seat={0}, Avatar={1}", seat.seatIndex, picked.name);
    return picked;
}

} // namespace Velkaro::UI
