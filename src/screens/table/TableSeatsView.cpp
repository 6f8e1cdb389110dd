/*
 * Fills the scene's named seat elements with Arabic texts, scores, card counts, a turn glow and
 * portraits. Install hooks scene loading, through which EnsureForScene places the view on table
 * scenes; Start then subscribes to the session and draws once. Both session signals end in
 * Refresh, which reads the session's current state afresh and redraws all four seats. Nothing
 * drawn is remembered: elements are found by prefix and side on each pass, so a change of local
 * seat needs no rebinding.
 */
#include "screens/table/TableSeatsView.h"

#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableSceneObjects.h"
#include "table/session/OstrelTableSession.h"
#include "ui/ArabicText.h"
#include "ui/AvatarSpriteResolver.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace Velkaro::UI
{

using OstrelTable::OstrelTableSession;
using Table::TableSeatOccupantType;

namespace
{
// Names the device's one scene-loaded handler of this installer.
struct Installed
{
};

// Stands in the name's place for a free seat and for an occupied one whose name is blank.
const QString WaitingForPlayer = QStringLiteral("بانتظار لاعب…");

// Automatic play is tested before the local seat, so a local player who is being played for sees
// that word and not "أنت". Another human gets an empty text, which makes ShowSeat hide the label.
QString StatusOf(const Table::TableSeatState& seat, bool local)
{
    switch (seat.occupantType)
    {
    case TableSeatOccupantType::Bot: return QStringLiteral("آلي");
    case TableSeatOccupantType::Disconnected: return QStringLiteral("غائب");
    case TableSeatOccupantType::Human:
        return seat.isAutoControlled ? QStringLiteral("تلقائي") : local ? QStringLiteral("أنت") : QString();
    case TableSeatOccupantType::Empty: return QString();
    }
    return QString();
}

template <class T>
T* Part(Engine::Runtime& runtime, const char* prefix, const QString& side)
{
    return FindComponentNamed<T>(runtime, QString::fromLatin1(prefix) + side);
}

void SetActive(Engine::Runtime& runtime, const char* prefix, const QString& side, bool active)
{
    // An element the scene does not have is passed over, so a scene may leave some of them out.
    if (Engine::Object* object = FindInSceneOrder(runtime, QString::fromLatin1(prefix) + side))
        object->SetActive(active);
}
} // namespace

void TableSeatsView::Install(Engine::Runtime& runtime)
{
    // The address of the runtime's Installed object serves as the handler's id, so it stays the
    // same however often Install runs on that runtime.
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureForScene(scene); });
}

void TableSeatsView::EnsureForScene(Engine::Scene& scene)
{
    // A device without a window draws nothing, and a table server publishes often.
    if (!scene.GetRuntime().IsHeadless())
        TableSceneObjects::EnsureOnTableScene<TableSeatsView>(scene, ObjectName);
}

QString TableSeatsView::SideOf(int seat, int localSeat)
{
    static const QString Sides[] = {QStringLiteral("Bottom"), QStringLiteral("Left"), QStringLiteral("Top"),
                                    QStringLiteral("Right")};
    // A local seat outside 0 to 3 counts as 0. For seat 1 and local seat 3: -2 % 4 is -2, plus 4
    // is 2, which is Top.
    const int from = localSeat >= 0 && localSeat < 4 ? localSeat : 0;
    return Sides[((seat - from) % 4 + 4) % 4];
}

void TableSeatsView::Start()
{
    Engine::Runtime& runtime = GetRuntime();
    OstrelTableSession& session = OstrelTableSession::Ensure(runtime);
    // Set before Refresh, which reads the session through this handle; without it the seats would
    // be drawn as free.
    _session = &session;
    session.StateChanged.Add(this, &TableSeatsView::OnStateChanged);
    session.GameStateChanged.Add(this, &TableSeatsView::OnGameStateChanged);
    Refresh();
}

void TableSeatsView::OnDestroy()
{
    if (OstrelTableSession* session = _session.Get())
    {
        session->StateChanged.Remove(this, &TableSeatsView::OnStateChanged);
        session->GameStateChanged.Remove(this, &TableSeatsView::OnGameStateChanged);
    }
}

void TableSeatsView::OnStateChanged(Table::LocalTableState)
{
    // The state delivered is ignored, since Refresh takes table and game from the session
    // together.
    Refresh();
}

void TableSeatsView::OnGameStateChanged(OstrelTable::TarneebGameState)
{
    Refresh();
}

void TableSeatsView::Refresh()
{
    const OstrelTableSession* session = _session.Get();
    // Either pointer may be null; ShowSeat then draws free seats, zero scores and no glow.
    const Table::LocalTableState* state = session ? session->State() : nullptr;
    const OstrelTable::TarneebGameState* game = session ? session->GameState() : nullptr;
    for (int seat = 0; seat < 4; ++seat)
        ShowSeat(seat, state, game);
}

void TableSeatsView::ShowSeat(int seat, const Table::LocalTableState* state, const OstrelTable::TarneebGameState* game)
{
    Engine::Runtime& runtime = GetRuntime();
    const int localSeat = state ? state->localSeatIndex : -1;
    const QString side = SideOf(seat, localSeat);
    const Table::TableSeatState* row = nullptr;
    // The loop does not stop at a match, so of two rows for one seat the last is used.
    if (state)
        for (const Table::TableSeatState& each : state->seats)
            if (each.seatIndex == seat)
                row = &each;
    const bool occupied = row && row->IsOccupied();
    const bool local = seat == localSeat && localSeat >= 0;

    // Trimming serves the blank test alone; a name that passes is shown with its spaces.
    const QString name = occupied && !row->displayName.trimmed().isEmpty() ? row->displayName : WaitingForPlayer;
    ArabicTextLayout::Set(Part<Text>(runtime, "UI_PlayerName_", side), name);

    const QString status = occupied ? StatusOf(*row, local) : QString();
    ArabicTextLayout::Set(Part<Text>(runtime, "UI_SeatStatus_", side), status);
    // An empty status hides its object, and a later one that is not empty brings it back.
    SetActive(runtime, "UI_SeatStatus_", side, !status.isEmpty());

    const bool dealt = game && game->isDealt;
    ArabicTextLayout::Set(Part<Text>(runtime, "UI_PlayerScoreText_", side),
                          QString::number(game ? game->GetScore(seat) : 0));
    // The score is written for a free seat too, but its object is hidden there.
    SetActive(runtime, "UI_PlayerScoreText_", side, occupied);
    ArabicTextLayout::Set(Part<Text>(runtime, "UI_CardCountText_", side),
                          QString::number(dealt ? game->GetCardCount(seat) : 0));
    // Counts appear after the deal and for the other seats alone.
    SetActive(runtime, "UI_CardCountText_", side, dealt && !local);

    SetActive(runtime, "UI_TurnTimerGlow_", side, dealt && game->currentTurnSeat == seat);

    // The test for an occupied seat also guards row, which is null when the state has no such
    // seat.
    if (Image* avatar = Part<Image>(runtime, "UI_PlayerAvatar_", side); avatar && occupied)
        if (const auto resolved = AvatarSpriteResolver::Resolve(runtime, row->avatarKey);
            resolved && resolved->path.startsWith(u":/Avatars/"))
            avatar->SetSprite(QStringLiteral("Avatars/") + resolved->name);
}

} // namespace Velkaro::UI
