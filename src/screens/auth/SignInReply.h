#pragma once
// What the sign-in and the registration screens do with the backend's reply that signs a player in.

#include "backend/records/AccountRecords.h"

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::Auth
{

// Whether the reply carries a session: its user and a token that is not blank.
bool HoldsSession(const Backend::LoginResponseDto& reply);
// The reply's user and token, chest times and elite chest into the player's session, and the device's
// push token registered for the new sign-in. The reply must hold a session.
void TakeSession(Engine::Runtime& runtime, const Backend::LoginResponseDto& reply);

} // namespace Velkaro::Auth
