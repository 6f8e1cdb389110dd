#pragma once
// The type faces packed with the program (":/Fonts/..."), registered with Qt once per process so that
// screens find them by family on any phone, whatever it has installed.

namespace Velkaro::UI
{

// Makes the packed pictures, sounds and fonts available and registers every packed font; later
// calls do nothing.
void RegisterPackedFonts();

} // namespace Velkaro::UI
