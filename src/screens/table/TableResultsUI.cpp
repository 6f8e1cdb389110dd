/*
 * Fills the designed result texts from the table session. The load handler puts the view in the
 * table scene, Awake looks the texts up, Start subscribes, and both session events lead to
 * Refresh, which reads state and game anew and writes each side. No score is kept here, so what is
 * drawn is what the session holds at that moment.
 */
#include "screens/table/TableResultsUI.h"

#include "screens/table/TableSceneObjects.h"
#include "screens/table/TableStandings.h"
#include "screens/table/TableViewLookup.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Text.h"

namespace Velkaro::UI
{

using OstrelTable::OstrelTableSession;

namespace
{
// An empty type whose instance on the device lends its address as the handler id, so no other
// installer shares that id.
struct Installed
{
};

QColor ScoreColor(int score)
{
    if (score > 0)
        return QColor::fromRgbF(0.22f, 1.0f, 0.36f, 1.0f);
    if (score < 0)
        return QColor::fromRgbF(1.0f, 0.18f, 0.18f, 1.0f);
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, 1.0f);
}
} // namespace

void TableResultsUI::Install(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()), [](Engine::Scene& scene) {
        Engine::Runtime& device = scene.GetRuntime();
        if (!device.IsHeadless() && scene.Name() == TableSceneObjects::TableSceneName)
            EnsureInScene(device);
    });
}

TableResultsUI* TableResultsUI::EnsureInScene(Engine::Runtime& runtime)
{
    TableResultsUI* view = runtime.ActiveScene().FindComponent<TableResultsUI>(true);
    if (!view)
    {
        // A canvas is enough to host the view, but BindSceneUi does not take it as the panel: the
        // texts then stay unbound until a lookup finds one of the two panel names.
        Engine::Object* host = FindTableObject(
            runtime, {QStringLiteral("Results"), QStringLiteral("UI_ResultsPanel"), QStringLiteral("Canvas")});
        if (!host)
        {
            runtime.GetLog().Warning("[TableResultsUI] Results panel was not found.");
            return nullptr;
        }
        view = &host->EnsureComponent<TableResultsUI>();
    }
    view->BindSceneUi();
    return view;
}

void TableResultsUI::Awake()
{
    BindSceneUi();
}

void TableResultsUI::Start()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
    {
        ClearTexts();
        return;
    }
    _session = session;
    session->StateChanged.Add(this, &TableResultsUI::OnStateChanged);
    session->GameStateChanged.Add(this, &TableResultsUI::OnGameStateChanged);
    // A state that came before the subscription sends no event to this view, so it is drawn here.
    Refresh();
}

void TableResultsUI::OnDestroy()
{
    // The handle yields null once the session is gone. While it lives, both handlers must go, or
    // it would call into a destroyed view.
    if (OstrelTableSession* session = _session.Get())
    {
        session->StateChanged.Remove(this, &TableResultsUI::OnStateChanged);
        session->GameStateChanged.Remove(this, &TableResultsUI::OnGameStateChanged);
    }
}

void TableResultsUI::BindSceneUi()
{
    Engine::Runtime& runtime = GetRuntime();
    if (!_panel)
        _panel = FindTableObject(runtime, {QStringLiteral("Results"), QStringLiteral("UI_ResultsPanel")});
    if (!_panel)
        return;
    bool missingScore = false;
    for (int view = 0; view < 4; ++view)
    {
        const QString side = TableStandings::SideNames()[view];
        // Only empty handles are looked up, so the repeated calls from Refresh leave bound texts
        // alone. For the side Bottom the names are TXT_Results_Bottom_Name and
        // Results_Bottom_Name.
        if (!_nameTexts[view])
            _nameTexts[view] = FindTableText(runtime, {QStringLiteral("TXT_Results_") + side + QStringLiteral("_Name"),
                                                       QStringLiteral("Results_") + side + QStringLiteral("_Name")});
        if (!_scoreTexts[view])
            _scoreTexts[view] =
                FindTableText(runtime, {QStringLiteral("TXT_Results_") + side + QStringLiteral("_Score"),
                                        QStringLiteral("Results_") + side + QStringLiteral("_Score")});
        missingScore = missingScore || !_scoreTexts[view];
    }
    // Refresh comes through here on each table event, so the flag limits the warning to one per
    // view. A missing name text alone does not raise it.
    if (missingScore && !_loggedMissingDesignedTexts)
    {
        runtime.GetLog().Warning("[TableResultsUI] Designed result texts are missing. Add "
                                 "TXT_Results_Bottom/Left/Top/Right_Name and _Score texts to the existing Results "
                                 "design.");
        _loggedMissingDesignedTexts = true;
    }
}

void TableResultsUI::ClearTexts()
{
    for (int view = 0; view < 4; ++view)
    {
        if (Text* name = _nameTexts[view].Get())
            name->SetText(QString());
        if (Text* score = _scoreTexts[view].Get())
            score->SetText(QString());
    }
}

void TableResultsUI::Refresh()
{
    BindSceneUi();
    const OstrelTableSession* session = _session.Get();
    const Table::LocalTableState* state = session ? session->State() : nullptr;
    const OstrelTable::TarneebGameState* game = session ? session->GameState() : nullptr;
    if (!state || !game || !game->isDealt)
    {
        ClearTexts();
        return;
    }
    for (int seat = 0; seat < 4; ++seat)
    {
        // Names and scores go by seat, the text arrays by side of the screen, so the index is
        // turned before either array is touched; it has to lie in 0 to 3.
        const int view = TableStandings::ViewIndex(seat, state->localSeatIndex);
        // Names go in as plain text (the designed labels take no markup); the layout isolates signed numbers.
        if (Text* name = _nameTexts[view].Get())
            name->SetText(TableStandings::SeatName(state, seat));
        if (Text* score = _scoreTexts[view].Get())
        {
            const int value = game->GetScore(seat);
            score->SetText(QString::number(value));
            score->SetColor(ScoreColor(value));
        }
    }
}

} // namespace Velkaro::UI
