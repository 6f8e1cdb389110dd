#pragma once
// The four cards of the last complete trick, in a small panel of the table, each on the side of the
// seat that played it. The panel shows only while it has a card to show, and not during the Trix
// layout, whose cards lie on the board.

#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

#include <array>

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Image;

class TableLastTrickUI final : public Engine::Component
{
public:
    static constexpr int LastTrickSize = 4;
    static constexpr std::array<const char*, 4> Sides{"Bottom", "Left", "Top", "Right"};

    // The view in the scene, bound again; else, when the scene has "UI_LastTrickPanel", a new one;
    // else none.
    static TableLastTrickUI* EnsureInScene(Engine::Runtime& runtime);
    // Where a seat's card shows for the local seat: 0 Bottom, 1 Left, 2 Top, 3 Right.
    static int ToViewIndex(int seat, int localSeat);

    void ApplyGameState(const OstrelTable::TarneebGameState* gameState);
    Image* CardImage(int view) const { return _cardImages[view].Get(); }
    Engine::Object* Panel() const { return _panel.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindSceneUi();
    void OnGameStateChanged(const OstrelTable::TarneebGameState& gameState);
    void OnStateChanged(const Table::LocalTableState& state);
    void HideCards();

    Engine::Handle<Engine::Object> _panel;
    std::array<Engine::Handle<Image>, 4> _cardImages;
    Engine::Handle<OstrelTable::OstrelTableSession> _session;
};

} // namespace Velkaro::UI
