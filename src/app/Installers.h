#pragma once
// The one readable list of what the program installs at start-up, in load order.

#include "engine/core/Runtime.h"

#include <span>

namespace Velkaro::App
{

std::span<const Engine::Installer> ProgramInstallers();

} // namespace Velkaro::App
