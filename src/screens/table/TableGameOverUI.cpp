/*
 * Redraws the end-of-game panel from the table session's current snapshots whenever one of its two
 * events fires. Awake binds the designed objects by name or builds a smaller panel, and Start
 * subscribes and draws once. A finished game fills the labels, shows the panel and starts one
 * return routine; any other snapshot hides the panel and cancels the routine. A tournament check
 * runs before the panel shows and again when the wait ends, and it can keep the player at the
 * table.
 */
#include "screens/table/TableGameOverUI.h"

#include "account/GameSession.h"
#include "realtime/NetworkSession.h"
#include "rules/PaidTableEconomy.h"
#include "screens/table/TableSceneObjects.h"
#include "screens/table/TableStandings.h"
#include "screens/table/TableViewLookup.h"
#include "screens/table/TournamentTableProgressUI.h"
#include "screens/tournament/TournamentClientContext.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"
#include "ui/ArabicText.h"
#include "ui/Text.h"

#include <QQuickItem>
#include <QStringList>

namespace Velkaro::UI
{

using OstrelTable::GamePhase;
using OstrelTable::OstrelTableSession;

namespace
{
// Needs no members: the address of the runtime's own instance serves as the identity of the
// scene-load handler.
struct Installed
{
};

const QColor WinnerColor = QColor::fromRgbF(1.0f, 0.77f, 0.18f, 1.0f);
constexpr int OverlaySortingOrder = 100;

// Reads the colour from the label's visual item. The result is empty while the label has no item
// or the item has no such property, which lets a later bind try again.
std::optional<QColor> ColorOf(const Text* text)
{
    const QQuickItem* item = text ? text->Item() : nullptr;
    if (!item)
        return std::nullopt;
    const QVariant color = item->property("color");
    return color.isValid() ? std::optional<QColor>(color.value<QColor>()) : std::nullopt;
}

void SetActive(Engine::Object* object, bool active)
{
    if (object)
        object->SetActive(active);
}
} // namespace

void TableGameOverUI::Install(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()), [](Engine::Scene& scene) {
        Engine::Runtime& device = scene.GetRuntime();
        if (!device.IsHeadless() && scene.Name() == TableSceneObjects::TableSceneName)
            EnsureInScene(device);
    });
}

TableGameOverUI* TableGameOverUI::EnsureInScene(Engine::Runtime& runtime)
{
    if (TableGameOverUI* view = runtime.ActiveScene().FindComponent<TableGameOverUI>(true))
        return view;
    Engine::Object* canvas = FindTableObject(runtime, {QStringLiteral("Canvas")});
    Engine::Object& host = canvas ? *canvas : EnsureOverlayCanvas(runtime, OverlaySortingOrder);
    return &host.CreateChild(QStringLiteral("TableGameOverUI")).AddComponent<TableGameOverUI>();
}

QString TableGameOverUI::FormatPrizeAmountText(Engine::Runtime& runtime, int payees)
{
    const QString key = TournamentClientContext::RunningTableKey(runtime);
    if (TournamentClientContext::IsFinal(runtime, key))
        return QStringLiteral("50 $");
    if (TournamentClientContext::IsPreliminary(runtime, key))
        return QString();
    const int fee = OstrelTableSession::SelectedEntryFee(runtime);
    const int prize = fee > 0 ? OstrelTable::PaidTableEconomy::GetPrizeOrDefault(fee) : 0;
    return QStringLiteral("%1 $").arg(TableStandings::ShareOfPrize(prize, payees));
}

void TableGameOverUI::Awake()
{
    // Binding comes first because the fallback panel is built only when the scene has no designed
    // one.
    BindSceneUi();
    if (!_panel)
        BuildRuntimePanel();
    Hide();
}

void TableGameOverUI::Start()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
        return;
    _session = session;
    session->StateChanged.Add(this, &TableGameOverUI::OnStateChanged);
    session->GameStateChanged.Add(this, &TableGameOverUI::OnGameStateChanged);
    // The game may already be over when the view subscribes, and no event would repeat that, so
    // the current state is drawn at once.
    Refresh();
}

void TableGameOverUI::OnDestroy()
{
    if (OstrelTableSession* session = _session.Get())
    {
        session->StateChanged.Remove(this, &TableGameOverUI::OnStateChanged);
        session->GameStateChanged.Remove(this, &TableGameOverUI::OnGameStateChanged);
    }
}

// Fills just the handles that are still empty, so Refresh can call it on each draw and pick up
// objects that were not there before.
void TableGameOverUI::BindSceneUi()
{
    Engine::Runtime& runtime = GetRuntime();
    if (!_panel)
        _panel = FindTableObject(runtime, {QStringLiteral("UI_GameOverPanel")});
    if (!_winnerText)
        _winnerText = FindTableText(runtime, {QStringLiteral("UI_GameOverWinnerNameText")});
    if (!_prizeText)
        _prizeText = FindTableText(runtime, {QStringLiteral("UI_GameOverPrizeText")});
    if (!_winnerBackground)
        _winnerBackground = FindTableObject(runtime, {QStringLiteral("UI_GameOverBackgroundwin")});
    if (!_loserBackground)
        _loserBackground = FindTableObject(runtime, {QStringLiteral("UI_GameOverBackgroundloser")});
    for (int row = 0; row < 4; ++row)
    {
        if (!_nameTexts[row])
            _nameTexts[row] = FindTableText(runtime, {QStringLiteral("UI_GameOverName_%1").arg(row + 1)});
        if (!_scoreTexts[row])
            _scoreTexts[row] = FindTableText(runtime, {QStringLiteral("UI_GameOverScore_%1").arg(row + 1)});
        // The designed colour is taken once and kept. A label that has no item yet is asked again
        // at the next bind.
        if (!_hasDefaultNameColor[row])
            if (const auto color = ColorOf(_nameTexts[row].Get()))
            {
                _defaultNameColors[row] = *color;
                _hasDefaultNameColor[row] = true;
            }
        if (!_hasDefaultScoreColor[row])
            if (const auto color = ColorOf(_scoreTexts[row].Get()))
            {
                _defaultScoreColors[row] = *color;
                _hasDefaultScoreColor[row] = true;
            }
    }
}

// Binds a winner label and one label for all scores. The prize, row and background handles are not
// set here, which is why Refresh tests each one before using it.
void TableGameOverUI::BuildRuntimePanel()
{
    Engine::Object* panel = MakePanel(GetRuntime(), QStringLiteral("TableGameOverFallbackPanel"), &GetObject());
    if (!panel)
        return;
    _panel = panel;
    _winnerText = TextOn(FindUnder(*panel, "Winner"));
    _scoresText = TextOn(FindUnder(*panel, "Scores"));
}

void TableGameOverUI::Show()
{
    if (Engine::Object* panel = _panel.Get())
    {
        // Being the last sibling draws the panel over the other children of its parent.
        panel->SetAsLastSibling();
        panel->SetActive(true);
    }
}

void TableGameOverUI::Hide()
{
    SetActive(_panel.Get(), false);
    SetActive(_winnerBackground.Get(), false);
    SetActive(_loserBackground.Get(), false);
}

// Dropping the reference as well as stopping the routine lets a later Refresh start a new wait of
// full length.
void TableGameOverUI::CancelReturn()
{
    _returnToLobbyRoutine.Stop();
    _returnToLobbyRoutine = {};
}

void TableGameOverUI::HoldForTournamentFinal()
{
    CancelReturn();
    Hide();
}

void TableGameOverUI::Refresh()
{
    BindSceneUi();
    const OstrelTableSession* session = _session.Get();
    const Table::LocalTableState* state = session ? session->State() : nullptr;
    const OstrelTable::TarneebGameState* game = session ? session->GameState() : nullptr;
    // Covers a missing session as well as a game that is not over. A new game that starts within
    // the ten seconds therefore hides the panel and keeps the player at the table.
    if (!state || !game || game->gamePhase != GamePhase::GameOver)
    {
        Hide();
        CancelReturn();
        return;
    }

    const int winner = game->winningSeat;
    const bool localWon = TableStandings::LocalWon(*state, *game);
    SetActive(_winnerBackground.Get(), localWon);
    SetActive(_loserBackground.Get(), !localWon);

    // Names go in as plain text: the labels take no markup and nothing is read as a format. The
    // English line reads left to right around the isolated name.
    if (Text* text = _winnerText.Get())
        text->SetText(QStringLiteral("GAME OVER\n\u200E") +
                      ArabicTextLayout::Isolate(TableStandings::SeatName(state, winner)) + QStringLiteral(" Wins"));
    if (Text* text = _prizeText.Get())
    {
        // At least one payee is passed on even if the list is empty, so the prize is never shared
        // among zero players.
        const int payees = std::max<int>(1, int(TableStandings::Payees(*state, *game).size()));
        text->SetText(localWon ? FormatPrizeAmountText(GetRuntime(), payees) : QString());
    }

    // The loop below reads rows 0 to 3 of this ranking without a bounds check, so it must hold
    // four rows.
    const std::vector<TableStandings::Row> ranking = TableStandings::Ranking(state, *game);
    for (int row = 0; row < 4; ++row)
    {
        const QColor white = QColor::fromRgbF(1, 1, 1, 1);
        if (Text* text = _nameTexts[row].Get())
        {
            text->SetText(ranking[row].name);
            text->SetColor(row == 0 ? WinnerColor : _hasDefaultNameColor[row] ? _defaultNameColors[row] : white);
        }
        if (Text* text = _scoreTexts[row].Get())
        {
            text->SetText(QString::number(ranking[row].score));
            text->SetColor(row == 0 ? WinnerColor : _hasDefaultScoreColor[row] ? _defaultScoreColors[row] : white);
        }
    }
    if (Text* text = _scoresText.Get())
    {
        // The fallback list stays in seat order, unlike the ranked rows above.
        QStringList lines;
        for (int seat = 0; seat < 4; ++seat)
            lines << QStringLiteral("Seat %1: %2").arg(seat).arg(game->GetScore(seat));
        text->SetText(lines.join(u'\n'));
    }

    // Asked before Show, so a kept winner neither sees this panel nor gets a return routine.
    if (TryKeepTournamentWinner(*game, state->localSeatIndex))
        return;
    Show();
    // Later snapshots of the same finished game leave the running wait alone: one that arrives
    // after 4 s still lets the player go at 10 s.
    if (!_returnToLobbyRoutine.IsRunning())
        _returnToLobbyRoutine = StartRoutine(ReturnToLobbyAfterDelay(&GetRuntime(), this));
}

// True means the tournament view has the player and the return to the lobby is off. That holds
// when a winner's wait is already running, or when the local seat has just won a preliminary, in
// which case the wait begins here.
bool TableGameOverUI::TryKeepTournamentWinner(const OstrelTable::TarneebGameState& game, int localSeat)
{
    Engine::Runtime& runtime = GetRuntime();
    if (TournamentTableProgressUI::IsWinnerWaiting(runtime))
    {
        HoldForTournamentFinal();
        return true;
    }
    // A blank session name falls back on the saved room, as the tournament context does.
    const QString key = TournamentTableProgressUI::CurrentRoomName(runtime);
    // The test for a seat of 0 or more keeps a viewer with seat -1 from matching a winning seat
    // that is also negative.
    if (game.gamePhase == GamePhase::GameOver && localSeat >= 0 && localSeat == game.winningSeat &&
        TournamentClientContext::IsPreliminary(runtime, key))
    {
        HoldForTournamentFinal();
        // The tournament view shows the qualified player the wait for the final.
        TournamentTableProgressUI::BeginWinnerWait(runtime);
        return true;
    }
    return false;
}

// The view is held by handle because it can be destroyed during the wait. After the shutdown is
// awaited, just the runtime is used.
Engine::Routine TableGameOverUI::ReturnToLobbyAfterDelay(Engine::Runtime* runtime, Engine::Handle<TableGameOverUI> self)
{
    runtime->GetLog().Info("[GameOver] Returning to lobby in {0:0} seconds.", ReturnToLobbyDelaySeconds);
    co_await Engine::WaitRealtime(ReturnToLobbyDelaySeconds);
    TableGameOverUI* view = self.Get();
    if (!view)
        co_return;
    // The routine lets go of its own reference first. The tournament check below may call
    // CancelReturn, which would otherwise stop the routine it is being called from.
    view->_returnToLobbyRoutine = {};
    const OstrelTable::TarneebGameState* game = view->_session ? view->_session->GameState() : nullptr;
    const Table::LocalTableState* state = view->_session ? view->_session->State() : nullptr;
    // Asked again because the game or the tournament state may have changed during the wait.
    // Without a table state the seat counts as -1, which cannot win.
    if (game && view->TryKeepTournamentWinner(*game, state ? state->localSeatIndex : -1))
        co_return;

    if (App::GameSession* session = App::GameSession::Instance(*runtime))
        session->ClearLastTable(QStringLiteral("ReturnToLobbyAfterDelay"), QStringLiteral(__FILE__), __LINE__);
    co_await Realtime::ShutdownAllSessions(runtime);

    // The referee's registration and the table session are cleared after the network sessions have
    // ended, not while they are still shutting down.
    OstrelTable::TableAuthorityState::RegisterInstance(*runtime, nullptr);
    OstrelTableSession::Ensure(*runtime).ResetForFreshTable();
    // The lobby may have become the active scene during the waits above; it is not loaded a second
    // time.
    if (runtime->ActiveScene().Name() != QLatin1String(MainMenuSceneName))
        runtime->LoadScene(QLatin1String(MainMenuSceneName));
}

} // namespace Velkaro::UI
