/*
 * Turns the table session's scores into at most one lit badge out of four. Awake finds the badges
 * and texts by name and hides the badges, Start subscribes to the session, and both session events
 * end in Refresh, which reads the session itself and not the event's argument. There the leading
 * seat becomes a view index relative to the local seat, and the prize is worked out anew. The
 * session handle taken in Start is the one OnDestroy unsubscribes from.
 */
#include "screens/table/TableWinnerPotUI.h"

#include "rules/PaidTableEconomy.h"
#include "screens/table/TableStandings.h"
#include "screens/table/TableViewLookup.h"
#include "screens/tournament/TournamentClientContext.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Text.h"

namespace Velkaro::UI
{

using OstrelTable::OstrelTableSession;

namespace
{
// Carries no data: the address of its instance, held by the runtime, identifies the scene-load
// handler.
struct Installed
{
};
} // namespace

void TableWinnerPotUI::Install(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()), &TableWinnerPotUI::EnsureForScene);
    // The active scene loaded before the handler was registered, so it is handled here by hand.
    EnsureForScene(runtime.ActiveScene());
}

void TableWinnerPotUI::EnsureForScene(Engine::Scene& scene)
{
    // A view that is already in the scene is kept, so a repeated call adds no second one.
    if (scene.Name() != QLatin1String(TableSceneName) || scene.FindComponent<TableWinnerPotUI>(true))
        return;
    Engine::Runtime& runtime = scene.GetRuntime();
    Engine::Object* host = FindTableObject(
        runtime, {QStringLiteral("UI_TableBackground"), QStringLiteral("UI_PlayAreaPanel"), QStringLiteral("Canvas")});
    if (!host)
    {
        runtime.GetLog().Warning("[TableWinnerPotUI] Could not find an existing scene object to host the binder.");
        return;
    }
    host->AddComponent<TableWinnerPotUI>();
}

void TableWinnerPotUI::Awake()
{
    BindSceneUi();
}

void TableWinnerPotUI::Start()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    // Without a session the handle stays empty: Refresh allows for that, and OnDestroy then has
    // nothing to unsubscribe.
    if (!session)
        return;
    _session = session;
    session->StateChanged.Add(this, &TableWinnerPotUI::OnStateChanged);
    session->GameStateChanged.Add(this, &TableWinnerPotUI::OnGameStateChanged);
    // Shows scores that were there before the subscription, without waiting for the next event.
    Refresh();
}

void TableWinnerPotUI::OnDestroy()
{
    if (OstrelTableSession* session = _session.Get())
    {
        session->StateChanged.Remove(this, &TableWinnerPotUI::OnStateChanged);
        session->GameStateChanged.Remove(this, &TableWinnerPotUI::OnGameStateChanged);
    }
}

void TableWinnerPotUI::BindSceneUi()
{
    Engine::Runtime& runtime = GetRuntime();
    for (int view = 0; view < 4; ++view)
    {
        const QString side = TableStandings::SideNames()[view];
        _badges[view] = FindTableObject(runtime, {QStringLiteral("UI_WinnerPotBadge_") + side});
        _texts[view] = FindTableText(runtime, {QStringLiteral("UI_WinnerPotText_") + side});
        if (Engine::Object* badge = _badges[view].Get())
            badge->SetActive(false);
    }
}

QString TableWinnerPotUI::ResolvePrizeText() const
{
    Engine::Runtime& runtime = GetRuntime();
    const QString key = TournamentClientContext::RunningTableKey(runtime);
    // The order decides: both tournament stages are settled before the entry fee is looked at, so
    // a preliminary gives an empty prize even with a fee selected.
    if (TournamentClientContext::IsFinal(runtime, key))
        return QStringLiteral("50");
    if (TournamentClientContext::IsPreliminary(runtime, key))
        return QString();
    if (const int fee = OstrelTableSession::SelectedEntryFee(runtime); fee > 0)
        return QString::number(OstrelTable::PaidTableEconomy::GetPrizeOrDefault(fee));
    if (isPaidTable && !paidTablePrizeText.trimmed().isEmpty())
        return paidTablePrizeText;
    return QString();
}

void TableWinnerPotUI::SetPaidPrizeText(const QString& prizeText)
{
    paidTablePrizeText = prizeText;
    // A text of spaces alone counts as no prize and makes the table unpaid.
    isPaidTable = !prizeText.trimmed().isEmpty();
    Refresh();
}

void TableWinnerPotUI::Refresh()
{
    const OstrelTableSession* session = _session.Get();
    const int leader = TableStandings::UniqueLeader(session ? session->GameState() : nullptr);
    const Table::LocalTableState* state = session ? session->State() : nullptr;
    // A view of -1 matches none of 0 to 3, which hides every badge. Until there is a table state,
    // seat 0 stands in for the local seat.
    const int leaderView = leader < 0 ? -1 : TableStandings::ViewIndex(leader, state ? state->localSeatIndex : 0);
    const QString prize = leader < 0 ? QString() : ResolvePrizeText();
    for (int view = 0; view < 4; ++view)
    {
        if (Engine::Object* badge = _badges[view].Get())
            badge->SetActive(view == leaderView);
        // With a sole leader the other three texts are emptied; without one the texts keep their
        // last value and just the badges go.
        if (Text* text = _texts[view].Get(); text && leader >= 0)
            text->SetText(view == leaderView ? prize : QString());
    }
}

} // namespace Velkaro::UI
