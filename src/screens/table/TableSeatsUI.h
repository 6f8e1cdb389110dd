#pragma once
// The four seats round the felt, each where it sits for the local player (Bottom, Left, Top, Right):
// a name, a score, the cards held, a status word and a portrait, and a turn ring that runs down beside
// the seat whose move it is. The view only reads the table session. The ring is a display: when it
// runs out the view notes it in the log, since playing for a seat out of time is the referee's work.
//
// The bootstrap makes the view and hands it every table state; the hand moves the ring ahead at once
// after a play it sent. In the bidding phases the ring waits until the local hand has arrived.

#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"
#include "ui/AvatarSpriteResolver.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Image;
class Text;

// The finished row that one seat view shows.
struct SeatDisplayData
{
    QString PlayerName;
    QString Score;
    QString CardCount;
    QString Status;
    QColor AvatarColor; // the tint when the portrait has no picture
    bool ShowAvatar = true;
    std::optional<Avatar> AvatarSprite;
};

// The designed elements of one seat panel, and how a row, an empty seat and the ring are drawn on them.
class SeatView final : public Engine::Component
{
public:
    static const QColor ScoreGreen;
    static const QColor ScoreRed;

    int seatIndex = -1; // the view index, 0 to 3
    Engine::Handle<Text> nameText;
    Engine::Handle<Image> avatarImage;
    Engine::Handle<Text> scoreText;
    Engine::Handle<Text> cardCountText;
    Engine::Handle<Text> statusText;
    Engine::Handle<Image> turnTimerFillImage;
    Engine::Handle<Image> turnTimerGlowImage;

    // Keeps the elements, takes the portrait's picture and the score's colour as they are designed as
    // the defaults, and shows the seat empty.
    void Configure(int index, Text* nameLabel, Image* avatar, Text* statusLabel, Text* scoreLabel, Text* cardCountLabel,
                   Image* timerFill, Image* timerGlow);
    void Bind(const SeatDisplayData& display);
    void SetEmpty();
    // Shows the ring at a share of its length (clamped to 0..1) while active; hides it otherwise.
    void SetTurnTimer(double normalized, bool active);

    // The row of a free seat, or of a seat the state does not name.
    static SeatDisplayData EmptyRow();
    // Green above 0, red below 0 or for a text that starts with "-", the default otherwise: a blank
    // text, 0, or one that does not start with a number such as "(2/5)".
    static QColor ScoreColorOf(const QString& score, const QColor& defaultColor);

private:
    void SetAvatar(bool showAvatar, const QColor& color, const std::optional<Avatar>& sprite);

    QString _defaultAvatarSprite;
    bool _hasDefaultAvatarSprite = false;
    QColor _defaultScoreColor = Qt::white;
    bool _hasDefaultScoreColor = false;
};

class TableSeatsUI final : public Engine::Component
{
public:
    static constexpr double DefaultTurnSeconds = 10;
    static constexpr std::array<const char*, 4> SeatSides{"Bottom", "Left", "Top", "Right"};

    std::array<Engine::Handle<SeatView>, 4> seats;
    double turnSeconds = DefaultTurnSeconds;
    // Portraits for the house's players; the catalogue's choices when none are given.
    std::vector<Avatar> botAvatarSprites;
    QString designBotAvatarFolder = QStringLiteral("Avatars"); // where the design takes them from

    // The view in the scene, its seats bound again; else a new one on "UI_TableBackground",
    // "UI_PlayAreaPanel" or "Canvas"; else none, with a warning.
    static TableSeatsUI* EnsureInScene(Engine::Runtime& runtime);
    // Moves the ring of the scene's view to the seat foreseen to play next; -1 does nothing, and a
    // ring already running on that seat goes on.
    static void PreviewTurnAdvance(Engine::Runtime& runtime, int seatIndex);
    // Where a seat sits for the local seat (0 when the player holds none): 0 Bottom, 1 Left, 2 Top, 3 Right.
    static int ToViewIndex(int seatIndex, int localSeatIndex);

    // Redraws the four seats and then the ring; the handler of the session's table states.
    void ApplyState(Table::LocalTableState state);
    void StartTurnTimer(int seatIndex);
    void StartTurnTimer(int seatIndex, double seconds);
    void ClearTurnTimer();

    SeatView* Seat(int view) const { return view >= 0 && view < 4 ? seats[view].Get() : nullptr; }
    int ActiveTurnSeat() const { return _activeTurnSeat; }
    bool IsWaitingForBidHand() const { return _waitingForBidHand; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindSceneSeats();
    SeatView& BindSceneSeat(int view);
    void OnGameStateChanged(const OstrelTable::TarneebGameState& gameState);
    void ApplyTurnFromGameState(const OstrelTable::TarneebGameState* game);
    void SetWaitingForBidHand(bool waiting);
    const OstrelTable::TarneebGameState* CurrentGameState() const;
    int LatestLocalSeat() const { return _latestState ? _latestState->localSeatIndex : -1; }
    void SetOnlySeatTimer(int view, double value);

    SeatDisplayData BuildSeatDisplay(const Table::TableSeatState& seat);
    QString ScoreTextOf(int seatIndex) const;
    QString CardCountOf(int seatIndex) const;
    QString StatusOf(const Table::TableSeatState& seat) const;
    std::optional<Avatar> ResolveSeatAvatar(const Table::TableSeatState& seat);
    std::optional<Avatar> ResolveHumanAvatar(const QString& key);
    std::optional<Avatar> ResolveLocalAvatar();
    std::optional<Avatar> ResolveBotAvatar(const Table::TableSeatState& seat);

    static Engine::Routine TurnTimerRoutine(Engine::Handle<TableSeatsUI> self, int seatIndex, double seconds);

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    std::optional<Table::LocalTableState> _latestState;
    Engine::RoutineRef _turnTimerRoutine;
    int _activeTurnSeat = -1;
    bool _waitingForBidHand = false;
    QHash<QString, Avatar> _botAvatarBySeatKey;
    QHash<QString, Avatar> _humanAvatarByKey;
    std::map<int, QString> _missingAvatarKeyBySeat;
    bool _loadedBotAvatars = false;
    std::optional<Avatar> _localAvatarSprite;
    QString _localAvatarKey;
};

} // namespace Velkaro::UI
