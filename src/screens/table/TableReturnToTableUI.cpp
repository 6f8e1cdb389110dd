/*
 * Shows or hides one panel from the session's current state. Awake finds the designed objects,
 * Start subscribes to the session, and from then on both events lead to Refresh, which decides
 * anew from the local seat and the game phase. A click passes the request to the session and hides
 * the panel; whether it comes back is up to the next Refresh.
 */
#include "screens/table/TableReturnToTableUI.h"

#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableSceneObjects.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace Velkaro::UI
{

using OstrelTable::OstrelTableSession;

namespace
{
// Names the device's one scene-loaded handler of this installer.
struct Installed
{
};
} // namespace

void TableReturnToTableUI::Install(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureForScene(scene); });
}

void TableReturnToTableUI::EnsureForScene(Engine::Scene& scene)
{
    TableSceneObjects::EnsureOnTableScene<TableReturnToTableUI>(scene, ObjectName);
}

void TableReturnToTableUI::Awake()
{
    BindUi();
    // BindUi has to come first, as Hide works through the panel handle. The panel stays hidden
    // until Start has a session to judge by.
    Hide();
}

void TableReturnToTableUI::BindUi()
{
    Engine::Runtime& runtime = GetRuntime();
    _panel = FindInSceneOrder(runtime, QString::fromLatin1(PanelName));
    _button = FindComponentNamed<Button>(runtime, QString::fromLatin1(ButtonName));
    _messageText = FindComponentNamed<Text>(runtime, QString::fromLatin1(MessageTextName));
    if (Button* button = _button.Get())
    {
        // Removing first keeps a repeated BindUi from adding the handler twice, which would send
        // two requests per click.
        button->onClick.Remove(this, &TableReturnToTableUI::OnClickReturnToTable);
        button->onClick.Add(this, &TableReturnToTableUI::OnClickReturnToTable);
    }
    // A text set in the design wins; the default fills only a blank one.
    if (Text* message = _messageText.Get(); message && message->Value().trimmed().isEmpty())
        message->SetText(QStringLiteral("Auto play is active. Return to table to play manually."));
}

void TableReturnToTableUI::Start()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
        session = &OstrelTableSession::Ensure(GetRuntime());
    _session = session;
    session->StateChanged.Add(this, &TableReturnToTableUI::OnStateChanged);
    session->GameStateChanged.Add(this, &TableReturnToTableUI::OnGameStateChanged);
    Refresh();
}

void TableReturnToTableUI::OnDestroy()
{
    if (OstrelTableSession* session = _session.Get())
    {
        session->StateChanged.Remove(this, &TableReturnToTableUI::OnStateChanged);
        session->GameStateChanged.Remove(this, &TableReturnToTableUI::OnGameStateChanged);
    }
    if (Button* button = _button.Get())
        button->onClick.Remove(this, &TableReturnToTableUI::OnClickReturnToTable);
}

void TableReturnToTableUI::OnStateChanged(const Table::LocalTableState&)
{
    Refresh();
}

void TableReturnToTableUI::OnGameStateChanged(const OstrelTable::TarneebGameState&)
{
    Refresh();
}

const Table::TableSeatState* TableReturnToTableUI::FindLocalSeat() const
{
    const OstrelTableSession* session = _session.Get();
    const Table::LocalTableState* state = session ? session->State() : nullptr;
    if (!state || state->localSeatIndex < 0)
        return nullptr;
    // Seats are matched by their own index, not by their position in the list. The pointer leads
    // into the session's state, so use it at once and do not keep it past a state change.
    for (const Table::TableSeatState& seat : state->seats)
        if (seat.seatIndex == state->localSeatIndex)
            return &seat;
    return nullptr;
}

void TableReturnToTableUI::Refresh()
{
    const Table::TableSeatState* local = FindLocalSeat();
    // Once the game is over there is nothing left to play by hand, and the panel would stand over the
    // game's end (or a finalist's wait).
    const OstrelTableSession* session = _session.Get();
    const OstrelTable::TarneebGameState* game = session ? session->GameState() : nullptr;
    const bool over = game && game->gamePhase == OstrelTable::GamePhase::GameOver;
    // A human at local seat 2 under auto control in a running game sees the panel; a bot there, or
    // the same human once the game is over, does not. Without a game state the game counts as not
    // over.
    if (_panel && local && local->occupantType == Table::TableSeatOccupantType::Human && local->isAutoControlled &&
        !over)
        Show();
    else
        Hide();
}

void TableReturnToTableUI::Show()
{
    if (Engine::Object* panel = _panel.Get())
    {
        panel->SetActive(true);
        if (Button* button = _button.Get())
            button->SetInteractable(true);
    }
}

void TableReturnToTableUI::Hide()
{
    if (Engine::Object* panel = _panel.Get())
        panel->SetActive(false);
}

void TableReturnToTableUI::OnClickReturnToTable()
{
    if (OstrelTableSession* session = _session.Get())
        session->RequestReturnToTable();
    // Hides without waiting for an answer. If the seat is still auto controlled at the next event,
    // Refresh shows the panel again.
    Hide();
}

} // namespace Velkaro::UI
