/*
 * Draws the last complete trick by turning the card id of each seat in the session's game state
 * into a sprite on one of four scene images. Waking binds the scene objects and starting
 * subscribes to the session; after that, both session events lead to ApplyGameState, which hides
 * all four images and shows again what the given state holds. Seats are turned around the local
 * seat, so the player's own card lies at the bottom. Panel, images and session are held by handle
 * and checked before use.
 */
#include "screens/table/TableLastTrickUI.h"

#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Image.h"
#include "ui/Resources.h"
#include "ui/TarneebCardSpriteResolver.h"

namespace Velkaro::UI
{

using OstrelTable::OstrelTableSession;
using OstrelTable::TarneebCard;
using OstrelTable::TarneebGameState;

// Without the panel in the scene no component is made and the caller gets null. A view that
// already exists is bound again, which fills only its empty handles.
TableLastTrickUI* TableLastTrickUI::EnsureInScene(Engine::Runtime& runtime)
{
    if (TableLastTrickUI* found = runtime.ActiveScene().FindComponent<TableLastTrickUI>(false))
    {
        found->BindSceneUi();
        return found;
    }
    Engine::Object* panel = FindInSceneOrder(runtime, u"UI_LastTrickPanel");
    if (!panel)
        return nullptr;
    // On an object that stays active: the panel itself is hidden while it has nothing to show.
    for (const char* host : {"UI_TableBackground", "UI_PlayAreaPanel", "Canvas"})
        if (Engine::Object* object = FindInSceneOrder(runtime, QString::fromLatin1(host)))
            return &object->AddComponent<TableLastTrickUI>();
    // Reached only when none of the three hosts is in the scene.
    return &panel->AddComponent<TableLastTrickUI>();
}

int TableLastTrickUI::ToViewIndex(int seat, int localSeat)
{
    // The remainder in C++ keeps the sign of the difference, so 4 is added before the second one.
    // Seat 0 seen from local seat 3: -3 % 4 is -3, plus 4 is 1, so Left; the local seat itself
    // gives 0, Bottom.
    return ((seat - localSeat) % 4 + 4) % 4;
}

void TableLastTrickUI::Awake()
{
    BindSceneUi();
    // Starts empty: with no game, the cards and the panel are hidden until Start finds a state to
    // draw.
    ApplyGameState(nullptr);
}

void TableLastTrickUI::Start()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
        return;
    _session = session;
    session->GameStateChanged.Add(this, &TableLastTrickUI::OnGameStateChanged);
    session->StateChanged.Add(this, &TableLastTrickUI::OnStateChanged);
    // A state set before the subscription raises no event for this view, so it is drawn here.
    if (session->GameState())
        ApplyGameState(session->GameState());
}

void TableLastTrickUI::OnDestroy()
{
    if (OstrelTableSession* session = _session.Get())
    {
        session->GameStateChanged.Remove(this, &TableLastTrickUI::OnGameStateChanged);
        session->StateChanged.Remove(this, &TableLastTrickUI::OnStateChanged);
    }
}

void TableLastTrickUI::OnGameStateChanged(const TarneebGameState&)
{
    const OstrelTableSession* session = _session.Get();
    // Draws from the session rather than from the event's argument, so the cards and the local
    // seat come from the same source.
    ApplyGameState(session ? session->GameState() : nullptr);
}

void TableLastTrickUI::OnStateChanged(const Table::LocalTableState&)
{
    // A table reset sends the seats without a game: the old deal's last trick goes with it.
    const OstrelTableSession* session = _session.Get();
    if (!session || !session->GameState())
        ApplyGameState(nullptr);
}

void TableLastTrickUI::BindSceneUi()
{
    Engine::Runtime& runtime = GetRuntime();
    if (!_panel)
        _panel = FindInSceneOrder(runtime, u"UI_LastTrickPanel");
    for (int view = 0; view < LastTrickSize; ++view)
    {
        // Bound images are kept, so a repeated call searches only for the missing ones.
        if (_cardImages[view])
            continue;
        const QString side = QString::fromLatin1(Sides[view]);
        // The names are tried in this order. For view 1: UI_LastTrickCard_Left, UI_LastTrick_Left,
        // UI_LastTrickPanel_Left, UI_LastTrickCard_1.
        for (const QString& name :
             {QStringLiteral("UI_LastTrickCard_") + side, QStringLiteral("UI_LastTrick_") + side,
              QStringLiteral("UI_LastTrickPanel_") + side, QStringLiteral("UI_LastTrickCard_%1").arg(view)})
            if (Engine::Object* object = FindInSceneOrder(runtime, name))
            {
                Image* image = object->GetComponent<Image>();
                _cardImages[view] = image ? image : object->GetComponentInChildren<Image>(true);
                // The first object found ends the search, even when it carries no image; the
                // handle then stays empty and the next bind tries again.
                break;
            }
    }
}

void TableLastTrickUI::HideCards()
{
    for (const auto& handle : _cardImages)
        if (Image* image = handle.Get())
        {
            image->SetEnabled(false);
            image->GetObject().SetActive(false);
        }
}

void TableLastTrickUI::ApplyGameState(const TarneebGameState* game)
{
    // Binding on each draw picks up scene objects that were not there before.
    BindSceneUi();
    Engine::Object* panel = _panel.Get();
    HideCards();
    if (game && game->IsTrixBoardContract())
    {
        if (panel)
            panel->SetActive(false);
        return;
    }
    const OstrelTableSession* session = _session.Get();
    const Table::LocalTableState* state = session ? session->State() : nullptr;
    // While the local seat is unknown, seat 0 stands in for it, so each seat number is its own
    // view index.
    const int local = state && state->localSeatIndex >= 0 ? state->localSeatIndex : 0;
    bool shown = false;
    for (int seat = 0; seat < LastTrickSize; ++seat)
    {
        // A negative id means no card. Without a game all four seats get -1, nothing is shown and
        // the panel is hidden below.
        const int cardId = game ? game->lastTrickCard[seat] : -1;
        Image* image = CardImage(ToViewIndex(seat, local));
        if (!image || cardId < 0)
            continue;
        const TarneebCard card = TarneebCard::FromId(cardId);
        const auto face = TarneebCardSpriteResolver::Resolve(GetRuntime(), card);
        if (!face)
        {
            GetRuntime().GetLog().Warning("[TableLastTrickUI] Missing sprite for last trick card {0}.",
                                          card.ShortName());
            // Only this card stays hidden; the others can still bring the panel up.
            continue;
        }
        // HideCards switched off both the object and its image, so both must be switched on again.
        image->GetObject().SetActive(true);
        image->SetEnabled(true);
        image->SetSprite(face->Name());
        image->SetColor(Qt::white);
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        shown = true;
    }
    if (panel)
        panel->SetActive(shown);
}

} // namespace Velkaro::UI
