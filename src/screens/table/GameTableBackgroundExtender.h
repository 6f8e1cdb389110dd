#pragma once
// Each table scene on a player's device gets one of the five table backgrounds, drawn at random when
// the scene loads, in place of the designed picture of "UI_TableBackground". Nothing else changes.

#include "engine/objects/Object.h"

#include <QString>
#include <QStringView>

namespace Velkaro::Engine
{
class Scene;
}

namespace Velkaro::UI
{

class GameTableBackgroundExtender final : public Engine::Component
{
public:
    static constexpr QStringView GameTableSceneName = u"GameTableScene";
    static constexpr int BackgroundCount = 5;

    // The installer after the first scene: every later table scene load, and the active one.
    static void Install(Engine::Runtime& runtime);
    static void EnsureForScene(Engine::Scene& scene);
    // The background resource of a number 1 to 5.
    static QString BackgroundName(int number) { return QStringLiteral("TableBackgrounds/T%1").arg(number); }

    // Draws a number 1 to 5 and takes the first packed background from it on, wrapping from 5 to 1.
    void ApplyRandomTableBackground();
    // The picture it took, empty when none.
    const QString& Applied() const { return _applied; }

protected:
    void Awake() override;

private:
    QString _applied;
};

} // namespace Velkaro::UI
