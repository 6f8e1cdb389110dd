#include "app/Installers.h"

#include "ui/FixedAspectViewport.h"

#include <array>

namespace Velkaro::App
{

namespace
{
using Engine::LoadPoint;

// Parts that only draw skip themselves on a headless device; parts that act as a player skip
// themselves in the table server.
constexpr std::array Installers = {
    Engine::Installer{LoadPoint::AfterSceneLoad, "FixedAspectViewport.Install", &UI::FixedAspectViewport::Install},
};
} // namespace

std::span<const Engine::Installer> ProgramInstallers()
{
    return Installers;
}

} // namespace Velkaro::App
